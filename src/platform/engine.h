// The world: the objects of the running scene, time, the frame loop, delayed calls,
// routines, lookups, the scene manager, the settings store and the random source.
//
// The frame, in order (each step is one function of the loop):
//   1. pending scene load      2. start callbacks          3. physics steps
//   4. frame callbacks          5. delayed calls, routines  6. animation
//   7. late-frame callbacks     8. destruction              9. render (windowed)
// and then the settings store commits the frame's writes.
//
// Game code reaches the running world through Engine::current(). Exactly one world runs
// at a time; tests make and drop their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/time.h"

namespace ws {

class SettingsStore;
class SceneManager;
class TemplateLibrary;
struct TypeInfo;
struct Value;

struct EngineConfig {
    /// Folder of the game's data (scenes/, templates/).
    std::filesystem::path assetDir;
    /// Folder of the settings store and accounts; empty keeps the store in memory.
    std::filesystem::path dataDir;
    /// False for a throwaway data folder (validate's, a script's temporary one): commits are
    /// not synced to disk. Never false for the player's folder.
    bool durableStore = true;
    /// A store kept open by the caller across several worlds (validate opens one a run and
    /// empties it between levels); it must outlive the world. Null: the world opens its own
    /// in dataDir (or in memory).
    SettingsStore* store = nullptr;
    /// Seed of the run's random source.
    uint64_t seed = 1;
    /// Headless frame duration in seconds.
    double frameDt = 1.0 / 60.0;
    /// Screen size in pixels (the window's, or the headless stand-in's).
    int screenWidth = 1280;
    int screenHeight = 720;
};

/// A hook for engine services that take part in the frame (physics, animation, render).
/// Services made through Engine::module<T>() are owned by the world and outlive its objects.
class FrameService {
public:
    virtual ~FrameService() = default;
    /// Start of every frame, before step 1 (input edges, device events).
    virtual void frameBegin() {}
    /// Step 3, after the physics-step callbacks: advance by `dt` game seconds.
    virtual void physicsStep(double dt) {}
    /// Step 3, after the physics world: deliver contact callbacks.
    virtual void contacts() {}
    /// Step 6.
    virtual void animate(double dt) {}
    /// Step 9.
    virtual void render() {}
    /// Right before a scene's objects are removed on a load.
    virtual void sceneUnloading() {}
    /// A load, after the old scene's objects went and before the new one's are made: the
    /// state the new scene starts from (the input tape notes or puts it back here).
    virtual void sceneLoading(int /*index*/) {}
};

/// Decides what a frame of the loop runs: the input tape while it replays a record (fed
/// frames, several at once when fast, or the picture held). Without one a frame simulates
/// the real frame time.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    /// One frame of the loop, `realDt` real seconds; calls Engine::simulateFrame or
    /// Engine::presentOnly as it sees fit.
    virtual void drive(Engine& world, double realDt) = 0;
    /// Inside a simulated frame, once every service's frameBegin has run: the axes the
    /// frame's code will read are set by now (a service may have set them).
    virtual void servicesBegun(Engine& /*world*/) {}
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running world, or null.
    static Engine* current();

    const EngineConfig& config() const { return config_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    SettingsStore& store() { return *store_; }
    SceneManager& scenes() { return *scenes_; }
    TemplateLibrary& templates() { return *templates_; }

    // ---- the loop ----------------------------------------------------------------------
    /// Runs one frame of `realDt` real seconds (headless: the configured frame duration).
    void runFrame(double realDt);
    void runFrame() { runFrame(config_.frameDt); }
    /// One simulated frame of `realDt` real seconds (steps 1 to 9); `present` false leaves
    /// the services' drawing out (a fast replay's skipped frames).
    void simulateFrame(double realDt, bool present = true);
    /// A frame that moves nothing: game, real time and the world stand, the picture is drawn
    /// again as it is.
    void presentOnly();
    /// Hands the loop's frames to `d` (null gives them back); `d` outlives its use.
    void setFrameDriver(FrameDriver* d) { driver_ = d; }
    FrameDriver* frameDriver() const { return driver_; }
    /// The world's clock: time, and what of the frame time the physics has not stepped yet.
    struct Clock {
        Time time;
        double fixedAccumulator = 0;
    };
    Clock clock() const { return {time_, fixedAccumulator_}; }
    /// Puts game time, unpaused time, the frame times, the scale, the pause holds, the physics
    /// step and its accumulator back to `c`; real time and the frame count run on. Delayed
    /// calls already scheduled keep their distance to game time.
    void rewindClock(const Clock& c);
    void addService(FrameService* s) { services_.push_back(s); }
    void removeService(FrameService* s);
    /// The world's one instance of service T (made on first use with T(Engine&), joined to
    /// the frame as a FrameService when it is one). Physics, input, audio and the rest.
    template <class T>
    T& module() {
        // Asked for many times a frame: a slot per type, not a hash of its name.
        const size_t slot = moduleSlot<T>();
        if (slot < moduleBySlot_.size() && moduleBySlot_[slot]) return *static_cast<T*>(moduleBySlot_[slot]);
        auto made = std::make_unique<T>(*this);
        T* p = made.get();
        modules_.emplace(slot, std::move(made));
        moduleOrder_.push_back(slot);
        if (slot >= moduleBySlot_.size()) moduleBySlot_.resize(slot + 1, nullptr);
        moduleBySlot_[slot] = p;
        if constexpr (std::is_base_of_v<FrameService, T>) addService(p);
        return *p;
    }
    /// The module if it exists, else null (nothing is made).
    template <class T>
    T* findModule() const {
        const size_t slot = moduleSlot<T>();
        return slot < moduleBySlot_.size() ? static_cast<T*>(moduleBySlot_[slot]) : nullptr;
    }

    // ---- objects -----------------------------------------------------------------------
    /// A new empty object in the world (under `parent` when given).
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    /// A deep copy of `source` (a template or a live object) in the world; references
    /// inside the copy point into the copy. Creation callbacks run at once.
    GameObject* instantiate(const GameObject& source, GameObject* parent = nullptr);
    GameObject* instantiate(const GameObject& source, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    /// Copies several roots at once (a scene), so references between them are remapped
    /// too; every copy is created before any creation callback runs.
    void instantiateAll(const std::vector<std::unique_ptr<GameObject>>& sources);
    /// Marks an object (with its children) for destruction after `delay` game seconds;
    /// it goes at step 8 of the frame in which the delay has passed.
    void destroy(GameObject* o, double delay = 0);
    void destroy(Component* c, double delay = 0);
    /// Destroys at once (scene unloading, tests). Not for use inside callbacks.
    void destroyImmediate(GameObject* o);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // ---- lookups (active objects only, unless said otherwise) --------------------------
    GameObject* find(std::string_view nameOrPath) const;
    /// Any object by name or path, active or not, an active one first (the console).
    GameObject* findAny(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    /// Number of active objects with the tag; costs O(objects with that tag).
    int countTag(std::string_view tag) const;
    /// Live components of a registered type (active and enabled ones unless `includeInactive`).
    void findAllOfType(const TypeInfo* t, std::vector<Component*>& out, bool includeInactive = false) const;
    Component* findOfType(const TypeInfo* t, bool includeInactive = false) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    /// The registered instance of a type: the one its instance field points at
    /// ("instance", "ins"), else the only live one (active or not); null when there is none
    /// or several. `liveCount` (optional) receives how many live ones there are.
    Component* registeredInstance(const TypeInfo* t, size_t* liveCount = nullptr) const;
    /// Calls `op` on the registered instance of the type named `typeName` (or the static
    /// operation); false, and nothing happens, when there is no such type, instance or
    /// operation. Lets game code reach parts of the game that a scene may lack.
    bool callRegistered(std::string_view typeName, std::string_view op, const Value& arg);

    // ---- delayed calls and routines (used through Behaviour) ---------------------------
    void schedule(Behaviour* b, std::string_view op, double delay, double rate);
    void cancel(const Behaviour* b, std::string_view op); // empty op: all
    bool isScheduled(const Behaviour* b, std::string_view op) const;
    uint64_t startRoutine(Behaviour* owner, Routine r);
    void stopRoutine(const Behaviour* owner, uint64_t id); // id 0: all of the owner's
    /// Calls a registered operation on a component; false when its type has none or the
    /// argument cannot be converted to what it takes (logged).
    bool callOperation(Component* c, std::string_view op, const Value& arg);

    /// Calls `fn` on every live behaviour that is active and enabled (focus events, quit).
    void forEachActiveBehaviour(const std::function<void(Behaviour&)>& fn);

    /// Runs `fn` and turns an escaping exception into a log line naming `where`.
    void guarded(const char* where, const Component* c, const std::function<void()>& fn);

    // ---- bookkeeping called by objects -------------------------------------------------
    void onTagChanged(GameObject* o, const std::string& oldTag);
    void onActiveChanged(GameObject* o);
    void onComponentAttached(GameObject* o, Component* c);
    void behaviourEnabledChanged(Behaviour* b);
    /// Hands over the objects whose placement changed since the last call, each once and
    /// only those watched (GameObject::watchPlacement); `out` is cleared first.
    void takeMovedObjects(std::vector<GameObject*>& out);

private:
    friend class SceneManager;
    friend class GameObject;
    struct Scheduled;
    struct RoutineSlot;

    template <class F>
    void forEachStarted(const char* where, int list, uint8_t idleBit, F&& call);
    /// A behaviour switched on joins the step lists (those it may use), switched off leaves them.
    void joinSteps(Behaviour* b);
    void leaveSteps(Behaviour* b);
    void leaveStep(int list, Behaviour* b);
    void stepLoad();
    void stepStart();
    void stepFixed();
    void stepUpdate();
    void stepDelayed();
    void stepRoutines();
    void stepAnimate();
    void stepLateUpdate();
    void stepDestroy();
    void stepRender(bool present = true);
    /// Tells the player (Notices) when the store stops saving, and when it saves again.
    void watchSaving();

    void adopt(GameObject* root);          // registers a freshly copied subtree
    void registerObject(GameObject* o);
    void unregisterObject(GameObject* o, bool inDyingTree = false);
    void awakeTree(GameObject* o);
    void destroyNow(GameObject* o);
    /// `inDyingTree`: its object is being destroyed, and the type lists are swept once for
    /// the whole tree afterwards instead of per component.
    void destroyComponentNow(Component* c, bool inDyingTree = false);
    void purgeRoutines(const Behaviour* owner);
    /// Takes `o` out of the index of `tag`, when it is listed there.
    void dropFromTagIndex(GameObject* o, const std::string& tag);
    void reapRoutines();
    /// Runs a routine of `owner` up to its next wait: logs what it threw, destroys it when it
    /// ended and arms its next wait; false when it is gone (ended, or stopped from inside).
    bool resumeRoutine(Behaviour* owner, Routine::Handle h, uint64_t id);
    void disableTree(GameObject* o);

    EngineConfig config_;
    Time time_;
    Random random_;
    std::unique_ptr<SettingsStore> ownStore_; // null while the world uses config_.store
    SettingsStore* store_ = nullptr;
    bool toldCannotSave_ = false;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::vector<FrameService*> services_;
    /// Anything the world owns for a module; the deleter knows the real type.
    struct ModuleBox {
        void* ptr = nullptr;
        void (*destroy)(void*) = nullptr;
        ModuleBox() = default;
        template <class T>
        ModuleBox(std::unique_ptr<T> p) : ptr(p.release()), destroy([](void* q) { delete static_cast<T*>(q); }) {}
        ModuleBox(ModuleBox&& o) noexcept : ptr(std::exchange(o.ptr, nullptr)), destroy(o.destroy) {}
        ModuleBox& operator=(ModuleBox&&) = delete;
        ~ModuleBox() { if (ptr) destroy(ptr); }
        void* get() const { return ptr; }
    };
    std::unordered_map<size_t, ModuleBox> modules_; // by slot
    std::vector<size_t> moduleOrder_;  // slots, made in this order, dropped in reverse
    std::vector<void*> moduleBySlot_;  // by moduleSlot<T>(): the module, or null
    /// A small number per module type, the same in every world of the process.
    static size_t nextModuleSlot();
    template <class T>
    static size_t moduleSlot() {
        static const size_t slot = nextModuleSlot();
        return slot;
    }

    std::vector<std::unique_ptr<GameObject>> roots_;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> tagIndex_;
    std::unordered_map<const TypeInfo*, std::vector<Component*>> typeIndex_;
    std::vector<GameObject*> movedObjects_; // watched objects moved since the last take
    std::vector<Behaviour*> behaviours_;   // creation order; null holes compacted at step 8
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> startScratch_;
    size_t behaviourHoles_ = 0;
    /// Per step (update, fixedUpdate, lateUpdate, onGui), in creation order, the switched-on
    /// behaviours that may override it: one whose base version ran leaves that list for good,
    /// a switched-off one until it is switched on again.
    std::vector<Behaviour*> stepLists_[4];
    size_t stepCursor_[4] = {};  // where the walk of each list is, while one runs
    bool stepWalking_[4] = {};

    std::vector<Scheduled> scheduled_;     // min-heap on (due, sequence)
    std::vector<Scheduled> deferredScratch_;
    std::unordered_set<std::string, NameHash, std::equal_to<>> opNames_; // interned: a Scheduled copies a pointer
    uint64_t scheduleSeq_ = 0;
    std::vector<RoutineSlot> routines_;
    uint64_t routineSeq_ = 0;
    std::vector<Routine::Handle> deadHandles_; // stopped routines, destroyed once suspended
    int resumingDepth_ = 0;

    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    double fixedAccumulator_ = 0;
    FrameDriver* driver_ = nullptr;
    Engine* previous_ = nullptr;
};

const TypeInfo* registeredTypeOf(const std::type_info& t);

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    return static_cast<T*>(findOfType(registeredTypeOf(typeid(T)), includeInactive));
}

} // namespace ws
