/*
 * Runs a world of objects: it owns the object tree, advances the clock and calls behaviours in a
 * fixed order. simulateFrame takes one frame through loading, start, fixed steps, update, delayed
 * calls, routines, animation, late update, destruction and rendering. Creation and destruction
 * keep the tag, type, behaviour and step lists in line with the tree; lookups by tag or type read
 * those lists, lookups by name walk the tree. Callbacks may change the lists during a walk, so the
 * walks rely on cursors, null holes and scratch lists.
 */
#include "platform/engine.h"
#include "platform/input_tape.h"
#include "platform/stored_setting.h"

#include <algorithm>
#include <atomic>

#include "platform/detail/copier.h"
#include "platform/log.h"
#include "platform/notices.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/store.h"

namespace ws {

// One queued delayed call. scheduled_ holds these as a binary heap with the earliest at the front.
// Cancelling only sets the flag, since erasing from the middle would break the heap; stepDelayed
// drops the entry when it comes up.
struct Engine::Scheduled {
    Ref<Component> target;
    const std::string* op; // interned in opNames_
    double due;
    double rate; // <= 0: once
    // Breaks ties between equal due times and lets stepDelayed tell calls made during its own pass
    // from older ones.
    uint64_t seq;
    bool cancelled = false;
};

// A coroutine and its owner. An empty handle marks a routine that finished or was stopped;
// stepRoutines erases such slots after its loop, so that indexes stay right during it.
struct Engine::RoutineSlot {
    Ref<Component> owner;
    Routine::Handle handle;
    uint64_t id;
    int64_t lastFrame; // frame in which it last ran, so a wait never ends in that frame
};

namespace {
// The constructor sets this and the destructor puts the previous value back, so nested engines
// must be destroyed in reverse order of creation.
Engine* g_current = nullptr;

// Game time is a sum of frame times; a due time reached up to rounding counts as reached.
constexpr double kTimeEpsilon = 1e-9;

// The standard heap functions keep the greatest element in front, so ordering by "later" puts the
// earliest there. With equal due times the lower seq wins: of seq 5 and 7, both due at 2.0, 5 runs
// first.
struct ScheduledLater {
    template <class S>
    bool operator()(const S& a, const S& b) const {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};

// Runs a callback and turns a std::exception into a log line, so one failing component does not
// end the frame for the others. Exceptions of other types pass through.
template <class F>
void guard(const char* where, const Component* c, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        std::string who = c ? c->describe() : "engine";
        std::string line = std::string("SCENE: ") + who + " stopped in " + where + ": " + e.what();
        // A broken reference in a frame callback fails every frame: say it at 1, 10, 100... times.
        static std::unordered_map<std::string, uint64_t> seen;
        // The whole message is the key, so a new error text starts again at 1. As a static in a
        // template, the map exists once for each callable type F.
        uint64_t n = ++seen[line];
        if (n == 1) logError(line);
        else if (n == 10 || n == 100 || n == 1000 || n == 10000 || n % 100000 == 0)
            logError(line + " (" + std::to_string(n) + " times)");
    }
}
} // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    previous_ = g_current;
    // Set before the members below are built, so that code run by their constructors can already
    // reach this engine through current().
    g_current = this;
    // A store given in the config is only borrowed. Otherwise the engine owns one, kept in memory
    // when no data directory is set.
    if (config_.store) store_ = config_.store;
    else {
        ownStore_ = config_.dataDir.empty() ? SettingsStore::openInMemory()
                                            : SettingsStore::open(config_.dataDir / "settings.db", config_.durableStore);
        store_ = ownStore_.get();
    }
    templates_ = std::make_unique<TemplateLibrary>(config_.assetDir / "templates");
    scenes_ = std::make_unique<SceneManager>(*this, config_.assetDir / "scenes");
    module<InputTape>(); // records from the first load on, so any level can be replayed
}

size_t Engine::nextModuleSlot() {
    // One counter for the whole process, so a slot number means the same in each engine; atomic,
    // so two threads cannot draw the same one.
    static std::atomic<size_t> next{0};
    return next++;
}

Engine::~Engine() {
    // Callbacks of the last objects still see a whole world, modules included.
    while (!roots_.empty()) destroyNow(roots_.back().get());
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    reapRoutines();
    services_.clear();
    // Modules go in reverse of moduleOrder_, so a module's destructor can still use those listed
    // before it.
    for (auto it = moduleOrder_.rbegin(); it != moduleOrder_.rend(); ++it) {
        moduleBySlot_[*it] = nullptr; // gone for the modules dropped after it, as before
        modules_.erase(*it);
    }
    // Flushed after the modules are gone, so settings written by their destructors are included.
    store_->flush();
    g_current = previous_;
}

Engine* Engine::current() { return g_current; }

void Engine::removeService(FrameService* s) {
    services_.erase(std::remove(services_.begin(), services_.end(), s), services_.end());
}

void Engine::guarded(const char* where, const Component* c, const std::function<void()>& fn) { guard(where, c, fn); }

// ---- the frame --------------------------------------------------------------------------

void Engine::runFrame(double realDt) {
    // With a driver set, nothing is simulated here; the driver decides whether and how the frame
    // runs.
    if (driver_) driver_->drive(*this, realDt);
    else simulateFrame(realDt);
}

void Engine::presentOnly() {
    // Draws again without moving the clock or calling behaviours.
    for (FrameService* s : services_) s->render();
}

void Engine::rewindClock(const Clock& c) {
    // Delayed calls keep their remaining wait: going from game time 50 to 20 shifts by -30, so a
    // call due at 53 becomes due at 23, still 3 seconds away.
    const double shift = c.time.gameTime - time_.gameTime;
    for (Scheduled& s : scheduled_) s.due += shift; // the same shift for all keeps the heap a heap
    // These two must not go back: real-time waits compare their due time with realTime, and
    // routines compare lastFrame with frameCount.
    const double realTime = time_.realTime;
    const int64_t frames = time_.frameCount;
    time_ = c.time;
    time_.realTime = realTime;
    time_.frameCount = frames;
    fixedAccumulator_ = c.fixedAccumulator;
}

void Engine::simulateFrame(double realDt, bool present) {
    // The negated test also turns NaN into 0, which a plain "realDt < 0" would let through.
    if (!(realDt >= 0)) realDt = 0;
    // The cut applies to game time only. With maxFrameTime 0.1 and a scale of 1, a frame of 0.5 s
    // moves gameTime by 0.1 but realTime by the full 0.5.
    time_.unscaledDeltaTime = std::min(realDt, time_.maxFrameTime);
    if (!(time_.timeScale >= 0)) time_.timeScale = 0; // NaN or negative scales freeze time
    time_.deltaTime = time_.unscaledDeltaTime * time_.scale();
    time_.realTime += realDt;
    if (!time_.paused()) time_.liveTime += realDt;
    time_.gameTime += time_.deltaTime;
    ++time_.frameCount;
    followStoredNumberStyle(*store_);
    // By index, so the loop stays valid if frameBegin adds a service.
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->frameBegin();
    if (driver_) driver_->servicesBegun(*this);

    // Loading comes before start, so behaviours of a new scene can start in the frame that loads
    // it. Destruction comes before rendering, so objects due to go this frame are no longer drawn.
    stepLoad();
    stepStart();
    stepFixed();
    stepUpdate();
    stepDelayed();
    stepRoutines();
    stepAnimate();
    stepLateUpdate();
    stepDestroy();
    stepRender(present);
    store_->endFrame();
    watchSaving();
}

void Engine::watchSaving() {
    // Once per run of failures: a full disk must not put the notice up every frame.
    const bool failing = !store_->saveProblem().empty();
    // Acts only on a change of state: frames that go good, failing, failing, good post two
    // notices, one at the first failure and one at the recovery.
    if (failing == toldCannotSave_) return;
    toldCannotSave_ = failing;
    module<Notices>().post(failing ? kCannotSaveNotice : kSavingAgainNotice);
}

void Engine::stepLoad() {
    // The pause panel and the offers go with their scene, and so do their pauses.
    if (scenes_->hasPending()) {
        // Released before the load is applied, so the new scene does not begin under the old pause
        // and a pause taken by its own callbacks is kept.
        time_.release(kPauseByPlayer);
        time_.release(kPauseByOffer);
    }
    scenes_->applyPending();
}

void Engine::stepStart() {
    if (pendingStart_.empty()) return;
    // Swap with a kept buffer: a start callback may queue more behaviours.
    startScratch_.clear();
    startScratch_.swap(pendingStart_);
    for (Behaviour* b : startScratch_) {
        // destroyComponentNow nulls entries in this buffer when a start callback destroys a
        // behaviour further down the list.
        if (!b) continue;
        // Cleared even if the start is skipped below; otherwise a behaviour that was disabled in
        // the meantime could not be queued again when it is enabled.
        b->startQueued_ = false;
        if (b->startDone_ || !b->isActiveAndEnabled()) continue;
        // Set before the call, so a start that throws is not tried again.
        b->startDone_ = true;
        guard("start", b, [b] { b->start(); });
    }
    startScratch_.clear(); // keeps its capacity; a stale list would slow every destroy
}

// Calls one kind of callback on the behaviours in its step list. The cursor is kept in the engine
// rather than in a local variable, so that joinSteps and leaveStep can move it when the list
// changes during the walk; without that, entries would be skipped or called twice.
template <class F>
void Engine::forEachStarted(const char* where, int list, uint8_t idleBit, F&& call) {
    // Behaviours made during the walk wait for their start at the next frame; one switched on
    // during it is called this frame when it comes after the one being called, as it would be
    // in a walk of every behaviour.
    std::vector<Behaviour*>& v = stepLists_[list];
    size_t& i = stepCursor_[list];
    stepWalking_[list] = true;
    for (i = 0; i < v.size(); ++i) {
        Behaviour* b = v[i];
        if (!b->startDone_ || !b->isActiveAndEnabled()) continue;
        guard(where, b, [&] { call(b); });
        if (b->idleSteps_ & idleBit) leaveStep(list, b); // the base version ran: never again
    }
    stepWalking_[list] = false;
}

// Enters a behaviour in the step lists it is not in yet, leaving out callbacks already marked
// idle. The order of kIdle must match the list numbers used with forEachStarted: 0 update, 1
// fixedUpdate, 2 lateUpdate, 3 onGui.
void Engine::joinSteps(Behaviour* b) {
    static constexpr uint8_t kIdle[4] = {Behaviour::kIdleUpdate, Behaviour::kIdleFixedUpdate, Behaviour::kIdleLateUpdate,
                                         Behaviour::kIdleOnGui};
    for (int k = 0; k < 4; ++k) {
        const uint8_t bit = uint8_t(1u << k);
        if ((b->inSteps_ & bit) || (b->idleSteps_ & kIdle[k])) continue;
        std::vector<Behaviour*>& v = stepLists_[k];
        // Sorted by creation (the slot in behaviours_, whose compaction keeps the order).
        auto at = v.end();
        // The newest behaviour goes to the end without a search. An older one that is enabled
        // again gets its place back: into slots 2, 5, 9, slot 4 is inserted at position 1.
        if (!v.empty() && v.back()->listSlot_ > b->listSlot_)
            at = std::lower_bound(v.begin(), v.end(), b->listSlot_,
                                  [](const Behaviour* x, size_t slot) { return x->listSlot_ < slot; });
        const size_t pos = size_t(at - v.begin());
        v.insert(at, b);
        b->inSteps_ |= bit;
        // The insertion pushed the behaviour now being called one place on; the cursor follows, or
        // that behaviour would be called a second time.
        if (stepWalking_[k] && pos <= stepCursor_[k]) ++stepCursor_[k];
    }
}

void Engine::leaveStep(int k, Behaviour* b) {
    const uint8_t bit = uint8_t(1u << k);
    if (!(b->inSteps_ & bit)) return;
    b->inSteps_ &= uint8_t(~bit);
    std::vector<Behaviour*>& v = stepLists_[k];
    // The binary search relies on the list being sorted by listSlot_. Compaction in stepDestroy
    // renumbers the slots but keeps their order, so the list stays sorted.
    auto at = std::lower_bound(v.begin(), v.end(), b->listSlot_,
                               [](const Behaviour* x, size_t slot) { return x->listSlot_ < slot; });
    if (at == v.end() || *at != b) at = std::find(v.begin(), v.end(), b); // never expected
    if (at == v.end()) return;
    const size_t pos = size_t(at - v.begin());
    v.erase(at);
    // If the entry at the cursor leaves, its successor moves into that position, and stepping back
    // lets the walk's ++ land on it. From 0 the unsigned cursor wraps to its maximum and ++
    // returns it to 0.
    if (stepWalking_[k] && pos <= stepCursor_[k]) --stepCursor_[k]; // wraps below 0, as the walk's ++ expects
}

void Engine::leaveSteps(Behaviour* b) {
    for (int k = 0; k < 4; ++k) leaveStep(k, b);
}

void Engine::stepFixed() {
    // The lower bound keeps a zero or negative setting from making the loop below endless.
    double step = std::max(time_.fixedDeltaTime, 1e-5);
    // Time left over is carried to the next frame. With a step of 0.02 and a frame of 0.05, two
    // steps run and 0.01 remains.
    fixedAccumulator_ += time_.deltaTime;
    const double frameDelta = time_.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ >= step - 1e-12) {
        // After 1000 steps in one frame the remaining backlog is dropped, so slow callbacks cannot
        // pile up ever more steps.
        if (++steps > 1000) { fixedAccumulator_ = 0; break; } // never spiral
        fixedAccumulator_ -= step;
        time_.inFixedStep = true;
        // During a fixed step callbacks read the step length as deltaTime; the frame's own value
        // is put back below for the later steps.
        time_.deltaTime = step;
        forEachStarted("fixedUpdate", 1, Behaviour::kIdleFixedUpdate, [](Behaviour* b) { b->fixedUpdate(); });
        // All services move their physics before the first one reports contacts, and fixedUpdate
        // has run before both.
        for (FrameService* s : services_) s->physicsStep(step);
        for (FrameService* s : services_) s->contacts();
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        step = std::max(time_.fixedDeltaTime, 1e-5); // a callback may have changed it
    }
    // The tolerance in the loop test can let a step run a hair early, which leaves a tiny negative
    // rest.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Engine::stepUpdate() {
    forEachStarted("update", 0, Behaviour::kIdleUpdate, [](Behaviour* b) { b->update(); });
}

void Engine::stepDelayed() {
    if (time_.paused()) return; // a call due at this very game time waits for the resume too
    // Sequence numbers from here on belong to calls made during this pass. Without this mark, a
    // callback that schedules itself again with no delay would keep the loop running forever.
    const uint64_t firstNew = scheduleSeq_;
    std::vector<Scheduled>& deferred = deferredScratch_;
    deferred.clear();
    while (!scheduled_.empty() && scheduled_.front().due <= time_.gameTime + kTimeEpsilon) {
        std::pop_heap(scheduled_.begin(), scheduled_.end(), ScheduledLater{});
        Scheduled s = std::move(scheduled_.back());
        scheduled_.pop_back();
        if (s.cancelled) continue;
        if (s.seq >= firstNew) { deferred.push_back(std::move(s)); continue; } // made this step: next frame
        Component* c = s.target.get();
        // A call whose target is gone is dropped here, before the repeat is queued, so a repeating
        // call ends with its component.
        if (!c) continue;
        // The repeat is queued before the call, so the operation can cancel it. Its time builds on
        // the old due time, not on the current one: due 1.0 at rate 0.5 and run at 1.1 gives 1.5,
        // so lateness does not add up. Its new seq also means it runs at most once in a pass.
        if (s.rate > 0) {
            Scheduled again = s;
            again.due = s.due + s.rate;
            again.seq = scheduleSeq_++;
            scheduled_.push_back(std::move(again));
            std::push_heap(scheduled_.begin(), scheduled_.end(), ScheduledLater{});
        }
        callOperation(c, *s.op, Value());
    }
    // Put back only after the loop, which would otherwise pop the same entries again and again.
    for (auto& s : deferred) {
        scheduled_.push_back(std::move(s));
        std::push_heap(scheduled_.begin(), scheduled_.end(), ScheduledLater{});
    }
    deferred.clear();
}

// Runs a routine up to its next wait and settles the result: true while it lives on, false once it
// has finished or was stopped. It takes the handle by value because the routine may start others,
// which can make routines_ reallocate.
bool Engine::resumeRoutine(Behaviour* owner, Routine::Handle h, uint64_t id) {
    // While the depth is above zero, stopRoutine only collects handles: destroying a coroutine
    // that is still running is undefined behaviour. The counter allows for routines that start
    // routines.
    ++resumingDepth_;
    h.resume();
    --resumingDepth_;
    reapRoutines();
    // The list may have grown while it ran: find the slot again by id.
    RoutineSlot* slot = nullptr;
    for (auto& r : routines_)
        if (r.id == id) slot = &r;
    // Must come before h is used again, because reapRoutines may just have destroyed it.
    if (!slot || !slot->handle) return false; // stopped from inside
    auto& p = h.promise();
    if (p.error) {
        // The stored exception is thrown again inside guard, so routine errors are logged and
        // counted like those of other callbacks.
        guard("routine", owner, [&] { std::rethrow_exception(p.error); });
        p.error = nullptr;
    }
    if (h.done()) {
        h.destroy();
        slot->handle = {};
        return false;
    }
    // A wait in seconds counts from the moment it was asked for.
    RoutineWait& w = p.wait;
    // With gameTime at 12, a wait of 3 becomes due at 15.
    if (w.kind == RoutineWait::Kind::GameSeconds) w.due = time_.gameTime + w.amount;
    if (w.kind == RoutineWait::Kind::RealSeconds) w.due = time_.realTime + w.amount;
    return true;
}

void Engine::stepRoutines() {
    // Taken before the loop: routines started during it are appended and have already run their
    // first part in startRoutine.
    const size_t n = routines_.size();
    bool finishedAny = false;
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& slot = routines_[i];
        if (!slot.handle) { finishedAny = true; continue; }
        if (slot.lastFrame == time_.frameCount) continue;
        auto* owner = static_cast<Behaviour*>(slot.owner.get());
        // An inactive object ends its routines for good; activating it again does not resume them.
        // Disabling only the behaviour does not end them here.
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            slot.handle.destroy();
            slot.handle = {};
            finishedAny = true;
            continue;
        }
        RoutineWait& w = slot.handle.promise().wait;
        // Routines go by game time and stand during a pause; only a real-time wait (an
        // advert's countdown) runs on.
        if (time_.paused() && w.kind != RoutineWait::Kind::RealSeconds) continue;
        bool ready = false;
        switch (w.kind) {
        case RoutineWait::Kind::NextFrame: ready = true; break;
        case RoutineWait::Kind::GameSeconds: ready = time_.gameTime + kTimeEpsilon >= w.due; break;
        case RoutineWait::Kind::RealSeconds: ready = time_.realTime + kTimeEpsilon >= w.due; break;
        case RoutineWait::Kind::Condition: {
            bool ok = false;
            // A missing condition counts as met. One that throws counts as not met and is asked
            // again next frame.
            guard("routine condition", owner, [&] { ok = !w.condition || w.condition(); });
            ready = ok;
            break;
        }
        }
        if (!ready) continue;
        // Copied out first, because resuming may grow routines_ and leave the slot reference
        // dangling.
        Routine::Handle h = slot.handle;
        uint64_t id = slot.id;
        slot.lastFrame = time_.frameCount;
        if (!resumeRoutine(owner, h, id)) finishedAny = true;
    }
    if (finishedAny)
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& r) { return !r.handle; }),
                        routines_.end());
}

void Engine::stepAnimate() {
    for (FrameService* s : services_) s->animate(time_.deltaTime);
}

void Engine::stepLateUpdate() {
    forEachStarted("lateUpdate", 2, Behaviour::kIdleLateUpdate, [](Behaviour* b) { b->lateUpdate(); });
}

void Engine::stepDestroy() {
    if (!pendingDestroy_.empty()) {
        std::vector<PendingDestroy> due;
        // Requests not yet due are gathered at the front and stay. The due ones move to a list of
        // their own, as callbacks below may add to pendingDestroy_; those new requests wait for
        // the next frame.
        auto it = std::partition(pendingDestroy_.begin(), pendingDestroy_.end(),
                                 [&](const PendingDestroy& p) { return p.due > time_.gameTime + kTimeEpsilon; });
        due.assign(std::make_move_iterator(it), std::make_move_iterator(pendingDestroy_.end()));
        pendingDestroy_.erase(it, pendingDestroy_.end());
        for (auto& p : due) {
            // The references are looked up one at a time because an earlier entry may have
            // destroyed this target already, for instance when the same object was queued twice.
            if (GameObject* o = p.object.get()) destroyNow(o);
            else if (Component* c = p.component.get()) destroyComponentNow(c);
        }
    }
    // Closes the holes left by destroyed behaviours. The order is kept, as the step lists are
    // sorted by it: A, null, C becomes A in slot 0 and C in slot 1.
    if (behaviourHoles_ > 0) {
        size_t w = 0;
        for (size_t r = 0; r < behaviours_.size(); ++r) {
            if (Behaviour* b = behaviours_[r]) {
                b->listSlot_ = w;
                behaviours_[w++] = b;
            }
        }
        behaviours_.resize(w);
        behaviourHoles_ = 0;
    }
}

void Engine::stepRender(bool present) {
    // onGui is called even for frames that are not presented; only the drawing by the services is
    // left out.
    forEachStarted("onGui", 3, Behaviour::kIdleOnGui, [](Behaviour* b) { b->onGui(); });
    if (!present) return;
    for (FrameService* s : services_) s->render();
}

void Engine::forEachActiveBehaviour(const std::function<void(Behaviour&)>& fn) {
    // Behaviours that fn adds lie beyond n and are not visited. Those it destroys leave a null
    // entry instead of shifting the rest, which is why the index stays good.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->isActiveAndEnabled()) guard("event", b, [&] { fn(*b); });
    }
}

// ---- objects ----------------------------------------------------------------------------

GameObject* Engine::createObject(std::string name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(std::move(name));
    GameObject* p = o.get();
    o->world_ = this;
    // A parent that belongs to another engine is ignored, and the object becomes a root.
    if (parent && parent->world_ == this) {
        o->parent_ = parent;
        o->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(o));
    } else {
        roots_.push_back(std::move(o));
    }
    registerObject(p);
    // Woken only once it is in the tree and the indexes, so its callbacks can already be found by
    // lookups and can look around themselves.
    awakeTree(p);
    return p;
}

GameObject* Engine::instantiate(const GameObject& source, GameObject* parent) {
    // Copying, remapping, attaching and only then adopting matters: awake callbacks run last, on a
    // copy that is complete and in its place in the tree.
    ObjectCopier copier;
    std::unique_ptr<GameObject> root = copier.copy(source, parent && parent->world_ == this ? parent : nullptr);
    copier.remapTree(root.get());
    GameObject* p = root.get();
    if (p->parent_) p->parent_->children_.push_back(std::move(root));
    else roots_.push_back(std::move(root));
    adopt(p);
    return p;
}

GameObject* Engine::instantiate(const GameObject& source, Vec3 position, Quat rotation, GameObject* parent) {
    ObjectCopier copier;
    std::unique_ptr<GameObject> root = copier.copy(source, parent && parent->world_ == this ? parent : nullptr);
    copier.remapTree(root.get());
    GameObject* p = root.get();
    if (p->parent_) p->parent_->children_.push_back(std::move(root));
    else roots_.push_back(std::move(root));
    // Unlike in the overload above, the object is placed before it is adopted, so awake callbacks
    // already see the final position and rotation. world_ is set early so that the setters work on
    // an object belonging to this engine.
    p->world_ = this;
    p->setPosition(position);
    p->setRotation(rotation);
    adopt(p);
    return p;
}

void Engine::instantiateAll(const std::vector<std::unique_ptr<GameObject>>& sources) {
    // One copier serves all sources, and remapping waits for the last copy, so that references
    // between separate roots can be resolved. In the same way all roots are registered before the
    // first one wakes.
    ObjectCopier copier;
    // Plain pointers are kept because awake callbacks may add roots and make roots_ reallocate;
    // the objects themselves do not move.
    std::vector<GameObject*> made;
    made.reserve(sources.size());
    for (const auto& s : sources) {
        roots_.push_back(copier.copy(*s, nullptr));
        made.push_back(roots_.back().get());
    }
    for (GameObject* o : made) copier.remapTree(o);
    for (GameObject* o : made) registerObject(o);
    for (GameObject* o : made) awakeTree(o);
}

void Engine::adopt(GameObject* root) {
    registerObject(root);
    awakeTree(root);
}

void Engine::registerObject(GameObject* o) {
    o->world_ = this;
    auto& list = tagIndex_[o->tag_];
    // Remembers the position in the tag list, so that dropFromTagIndex needs no search.
    o->tagSlot_ = list.size();
    list.push_back(o);
    // Passing no object holds back the waking that onComponentAttached does for live objects; the
    // caller wakes the tree once all of it is registered.
    for (auto& c : o->components_) onComponentAttached(nullptr, c.get());
    for (auto& ch : o->children_) registerObject(ch.get());
}

void Engine::onComponentAttached(GameObject* o, Component* c) {
    const TypeInfo* t = c->typeInfo();
    if (t) {
        typeIndex_[t].push_back(c);
        // Also listed under its base types, so a search for a base finds derived components.
        for (const TypeInfo* b : t->bases) typeIndex_[b].push_back(c);
    }
    if (auto* b = c->as<Behaviour>()) {
        // New behaviours go to the end, so the slot number doubles as the creation order by which
        // the step lists are sorted.
        b->listSlot_ = behaviours_.size();
        behaviours_.push_back(b);
    }
    // Added to a live object after its creation: bring it up to date at once.
    if (o && o->activeInHierarchy_) awakeTree(o);
}

// Takes an object out of a tag's list by its stored slot. Dropping A from A, B, C leaves C, B,
// with C's slot set to 0, so a tag list does not keep its order. If the slot does not hold this
// object, nothing changes.
void Engine::dropFromTagIndex(GameObject* o, const std::string& tag) {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return;
    auto& list = it->second;
    const size_t i = o->tagSlot_;
    if (i >= list.size() || list[i] != o) return;
    // The last entry takes its slot: removal stays constant time.
    list[i] = list.back();
    list[i]->tagSlot_ = i;
    list.pop_back();
}

void Engine::takeMovedObjects(std::vector<GameObject*>& out) {
    // Swapping hands the queue over without copying and leaves the caller's old buffer for the
    // next moves. The flags must mirror membership in the queue, so they are cleared with it.
    out.clear();
    out.swap(movedObjects_);
    for (GameObject* o : out) o->placementQueued_ = false;
}

void Engine::unregisterObject(GameObject* o, bool inDyingTree) {
    // The flag spares a search for objects that are not queued. A pointer left in the queue would
    // dangle once the object is freed.
    if (o->placementQueued_) {
        std::erase(movedObjects_, o);
        o->placementQueued_ = false;
    }
    dropFromTagIndex(o, o->tag_);
    for (auto& c : o->components_) destroyComponentNow(c.get(), inDyingTree);
    o->world_ = nullptr;
}

void Engine::onTagChanged(GameObject* o, const std::string& oldTag) {
    // tag_ already holds the new tag here. The drop has to come first, as it needs the old
    // tagSlot_ that is overwritten below.
    dropFromTagIndex(o, oldTag);
    auto& nl = tagIndex_[o->tag_];
    o->tagSlot_ = nl.size();
    nl.push_back(o);
}

// Brings an active subtree up to date: awake once, onEnable on each change to active, and start
// queued if it has not run. Flags record what has been done, so calling it again runs only what is
// outstanding.
void Engine::awakeTree(GameObject* o) {
    if (!o->activeInHierarchy_ || o->world_ != this) return;
    o->awakened_ = true;
    // By index: a callback may add components or children.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        auto* b = o->components_[i]->as<Behaviour>();
        if (!b || b->destroyPending_) continue;
        if (!b->awakeDone_) {
            // Set before the callback: adding a component inside awake leads back into awakeTree
            // for the same object, and awake must not run twice.
            b->awakeDone_ = true;
            guard("awake", b, [b] { b->awake(); });
        }
        // Checked after awake, which may itself have disabled the behaviour or deactivated the
        // object.
        if (b->enabled_ && o->activeInHierarchy_ && !b->enabledCallbackState_) {
            b->enabledCallbackState_ = true;
            joinSteps(b);
            guard("onEnable", b, [b] { b->onEnable(); });
            if (!b->startDone_ && !b->startQueued_) {
                b->startQueued_ = true;
                pendingStart_.push_back(b);
            }
        }
    }
    for (size_t i = 0; i < o->children_.size(); ++i) awakeTree(o->children_[i].get());
}

// The counterpart of awakeTree. awakeDone_ and startDone_ stay set, so activating the tree again
// calls onEnable but repeats neither awake nor a start that has run.
void Engine::disableTree(GameObject* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
        auto* b = o->components_[i]->as<Behaviour>();
        if (!b) continue;
        if (b->enabledCallbackState_) {
            b->enabledCallbackState_ = false;
            leaveSteps(b);
            guard("onDisable", b, [b] { b->onDisable(); });
        }
        // Also reached by behaviours that were already disabled, since their routines may still be
        // running.
        purgeRoutines(b);
    }
    for (size_t i = 0; i < o->children_.size(); ++i) disableTree(o->children_[i].get());
}

void Engine::onActiveChanged(GameObject* o) {
    if (o->activeInHierarchy_) awakeTree(o);
    else disableTree(o);
}

// Compares the wanted state with the one last reported. Setting the same value twice calls
// nothing, and enabling a behaviour on an inactive object waits until awakeTree runs for it.
// Routines are left running here, unlike in disableTree.
void Engine::behaviourEnabledChanged(Behaviour* b) {
    GameObject* o = b->gameObject();
    if (!o || o->world_ != this) return;
    bool want = b->enabled_ && o->activeInHierarchy_;
    if (want && !b->enabledCallbackState_) {
        if (!b->awakeDone_) {
            b->awakeDone_ = true;
            guard("awake", b, [b] { b->awake(); });
        }
        b->enabledCallbackState_ = true;
        joinSteps(b);
        guard("onEnable", b, [b] { b->onEnable(); });
        if (!b->startDone_ && !b->startQueued_) {
            b->startQueued_ = true;
            pendingStart_.push_back(b);
        }
    } else if (!want && b->enabledCallbackState_) {
        b->enabledCallbackState_ = false;
        leaveSteps(b);
        guard("onDisable", b, [b] { b->onDisable(); });
    }
}

// Only queues the request; stepDestroy carries it out. The delay counts in game time, so at
// gameTime 10 a delay of 2.5 is due at 12.5 and stands still while game time does. Negative delays
// count as 0.
void Engine::destroy(GameObject* o, double delay) {
    if (!o || o->world_ != this) return;
    pendingDestroy_.push_back({Ref<GameObject>(o), {}, time_.gameTime + std::max(0.0, delay)});
}

void Engine::destroy(Component* c, double delay) {
    if (!c || !c->gameObject() || c->gameObject()->world_ != this) return;
    pendingDestroy_.push_back({{}, Ref<Component>(c), time_.gameTime + std::max(0.0, delay)});
}

void Engine::destroyImmediate(GameObject* o) {
    if (o && o->world_ == this) destroyNow(o);
}

// Marks the whole tree, runs its callbacks, removes it from the indexes and only then frees it.
// The callbacks can therefore still reach parents, children and sibling components.
void Engine::destroyNow(GameObject* o) {
    // Ends the recursion when a callback destroys the same object, or one of its children, again.
    if (o->destroyPending_) return;
    o->destroyPending_ = true;
    // Every callback first, while the whole tree is still in place.
    std::vector<GameObject*> tree;
    // An explicit stack instead of recursion; a parent is listed before its children, so its
    // callbacks run first.
    std::vector<GameObject*> stack{o};
    while (!stack.empty()) {
        GameObject* cur = stack.back();
        stack.pop_back();
        tree.push_back(cur);
        cur->destroyPending_ = true;
        for (auto& ch : cur->children_) stack.push_back(ch.get());
    }
    for (GameObject* cur : tree) {
        for (auto& c : cur->components_) {
            auto* b = c->as<Behaviour>();
            if (!b) continue;
            if (b->enabledCallbackState_) {
                b->enabledCallbackState_ = false;
                leaveSteps(b);
                guard("onDisable", b, [b] { b->onDisable(); });
            }
            // Behaviours that never woke get no onDestroy, so the two callbacks stay paired.
            if (b->awakeDone_) guard("onDestroy", b, [b] { b->onDestroy(); });
        }
    }
    // The type lists are swept once per type for the whole tree.
    std::vector<const TypeInfo*> types;
    // Collects the distinct types and bases first, so a tree with 100 components of one type
    // causes one sweep of that list instead of 100 searches.
    for (GameObject* cur : tree)
        for (auto& c : cur->components_)
            if (const TypeInfo* t = c->typeInfo()) {
                if (std::find(types.begin(), types.end(), t) == types.end()) types.push_back(t);
                for (const TypeInfo* b : t->bases)
                    if (std::find(types.begin(), types.end(), b) == types.end()) types.push_back(b);
            }
    for (GameObject* cur : tree) unregisterObject(cur, true);
    // Has to run before the objects are freed, because the test reads the owner's destroyPending_
    // flag.
    for (const TypeInfo* t : types)
        if (auto it = typeIndex_.find(t); it != typeIndex_.end())
            std::erase_if(it->second, [](Component* c) { return c->owner_->destroyPending_; });

    // The object is moved out before its entry is erased, so its destructor runs when the list is
    // whole again.
    auto removeFrom = [o](std::vector<std::unique_ptr<GameObject>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == o) { std::unique_ptr<GameObject> dead = std::move(*it); list.erase(it); return; }
    };
    if (o->parent_) removeFrom(o->parent_->children_);
    else removeFrom(roots_);
}

void Engine::destroyComponentNow(Component* c, bool inDyingTree) {
    // Removes a component from every index; when it is not part of a dying object it is
    // also deleted.
    const TypeInfo* t = inDyingTree ? nullptr : c->typeInfo();
    auto dropFrom = [c](std::vector<Component*>& list) {
        auto it = std::find(list.begin(), list.end(), c);
        // Filled from the back instead of shifting, so type lists do not keep creation order.
        if (it != list.end()) { *it = list.back(); list.pop_back(); }
    };
    if (t) {
        if (auto it = typeIndex_.find(t); it != typeIndex_.end()) dropFrom(it->second);
        for (const TypeInfo* b : t->bases)
            if (auto it = typeIndex_.find(b); it != typeIndex_.end()) dropFrom(it->second);
    }
    if (auto* b = c->as<Behaviour>()) {
        if (b->listSlot_ < behaviours_.size() && behaviours_[b->listSlot_] == b) {
            // Leaves a hole rather than erasing: the others find themselves by listSlot_, and
            // loops over behaviours_ may be running. stepDestroy closes it later.
            behaviours_[b->listSlot_] = nullptr;
            ++behaviourHoles_;
        }
        leaveSteps(b);
        if (b->startQueued_) { // only then can it be in either list
            // Nulled, not erased, because stepStart may be walking the scratch list right now.
            std::replace(pendingStart_.begin(), pendingStart_.end(), b, static_cast<Behaviour*>(nullptr));
            std::replace(startScratch_.begin(), startScratch_.end(), b, static_cast<Behaviour*>(nullptr));
        }
        purgeRoutines(b);
    }
    GameObject* o = c->gameObject();
    // Skipped in a dying tree, where destroyNow has already run the callbacks and the object frees
    // its components. For a single component the callbacks run after it has left the lists, so
    // searches by type no longer find it then.
    if (o && !o->destroyPending_ && !c->destroyPending_) {
        c->destroyPending_ = true;
        if (auto* b = c->as<Behaviour>()) {
            if (b->enabledCallbackState_) {
                b->enabledCallbackState_ = false;
                leaveSteps(b);
                guard("onDisable", b, [b] { b->onDisable(); });
            }
            if (b->awakeDone_) guard("onDestroy", b, [b] { b->onDestroy(); });
        }
        auto& comps = o->components_;
        for (auto it = comps.begin(); it != comps.end(); ++it)
            if (it->get() == c) { std::unique_ptr<Component> dead = std::move(*it); comps.erase(it); break; }
    }
}

// ---- lookups ----------------------------------------------------------------------------

static GameObject* findIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name, bool activeOnly) {
    // Searches depth first, an object before its children. With activeOnly an inactive object
    // hides its whole subtree.
    for (auto& o : list) {
        if (activeOnly && !o->activeInHierarchy()) continue;
        if (o->name == name && !o->destroyPending()) return o.get();
        if (GameObject* hit = findIn(o->children(), name, activeOnly)) return hit;
    }
    return nullptr;
}

static GameObject* findPath(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view path, bool activeOnly) {
    // The leading slash is optional: "/Level/Door/Handle" looks for a root named "Level" and asks
    // it for the child path "Door/Handle".
    if (!path.empty() && path[0] == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots) {
        if (r->name != first || r->destroyPending()) continue;
        GameObject* hit = slash == std::string_view::npos ? r.get() : r->findChild(path.substr(slash + 1));
        // If this root lacks the rest of the path, the search goes on, as several roots may share
        // a name.
        if (hit && (!activeOnly || hit->activeInHierarchy())) return hit;
    }
    return nullptr;
}

GameObject* Engine::find(std::string_view n) const {
    // A name with a slash is a path from a root; a plain name may match at any depth.
    if (n.find('/') != std::string_view::npos) return findPath(roots_, n, true);
    return findIn(roots_, n, true);
}

GameObject* Engine::findAny(std::string_view n) const {
    // Where names repeat (every level group names its first animal alike), the live one wins.
    if (GameObject* live = find(n)) return live;
    if (n.find('/') != std::string_view::npos) return findPath(roots_, n, false);
    return findIn(roots_, n, false);
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return nullptr;
    // Returns the first match in list order, which removals change, so with several matches
    // callers cannot count on a particular one.
    for (GameObject* o : it->second)
        if (o->activeInHierarchy() && !o->destroyPending()) return o;
    return nullptr;
}

void Engine::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy() && !o->destroyPending()) out.push_back(o);
}

int Engine::countTag(std::string_view tag) const {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return 0;
    int n = 0;
    for (const GameObject* o : it->second) n += o->activeInHierarchy() && !o->destroyPending();
    return n;
}

void Engine::findAllOfType(const TypeInfo* t, std::vector<Component*>& out, bool includeInactive) const {
    out.clear();
    if (!t) return;
    auto it = typeIndex_.find(t);
    if (it == typeIndex_.end()) return;
    for (Component* c : it->second) {
        if (c->destroyPending_) continue;
        // Without includeInactive, components on inactive objects and disabled behaviours are left
        // out. Components that are not behaviours have no enabled state to check.
        if (!includeInactive) {
            if (!c->gameObject()->activeInHierarchy()) continue;
            if (auto* b = c->as<Behaviour>(); b && !b->enabled()) continue;
        }
        out.push_back(c);
    }
}

Component* Engine::findOfType(const TypeInfo* t, bool includeInactive) const {
    if (!t) return nullptr;
    auto it = typeIndex_.find(t);
    if (it == typeIndex_.end()) return nullptr;
    for (Component* c : it->second) {
        if (c->destroyPending_) continue;
        if (!includeInactive) {
            if (!c->gameObject()->activeInHierarchy()) continue;
            if (auto* b = c->as<Behaviour>(); b && !b->enabled()) continue;
        }
        return c;
    }
    return nullptr;
}

// Finds the single instance of a type, first through the type's instance field and then through
// the type list, where it must be the only one. Inactive instances count too. liveCount tells the
// null results apart: 0 means none, 3 means too many to choose from.
Component* Engine::registeredInstance(const TypeInfo* t, size_t* liveCount) const {
    if (liveCount) *liveCount = 0;
    if (!t) return nullptr;
    if (!t->instanceField.empty())
        if (const FieldInfo* f = t->field(t->instanceField))
            if (Component* c = f->get(nullptr).asComponent(); c && !c->destroyPending_) {
                if (liveCount) *liveCount = 1;
                return c;
            }
    auto it = typeIndex_.find(t);
    if (it == typeIndex_.end()) return nullptr;
    Component* only = nullptr;
    size_t n = 0;
    for (Component* c : it->second) {
        if (c->destroyPending_) continue;
        only = c;
        ++n;
    }
    if (liveCount) *liveCount = n;
    return n == 1 ? only : nullptr;
}

bool Engine::callRegistered(std::string_view typeName, std::string_view opName, const Value& arg) {
    const TypeInfo* t = Registry::get().find(typeName);
    if (!t) return false;
    const OpInfo* op = t->op(opName);
    if (!op) return false;
    if (op->isStatic) {
        Value conv;
        std::string err;
        // A failed conversion only returns false; the error text is dropped, whereas callOperation
        // logs it.
        if (op->arg != ValueKind::None && !convertValue(arg, FieldType{op->arg}, conv, err)) return false;
        guard(op->name.c_str(), nullptr, [&] { op->call(nullptr, conv); });
        return true;
    }
    Component* c = registeredInstance(t);
    return c && callOperation(c, opName, arg);
}

// ---- delayed calls, routines, operations -------------------------------------------------

void Engine::schedule(Behaviour* b, std::string_view op, double delay, double rate) {
    if (!b) return;
    // The negated tests turn NaN into 0 as well; a rate of 0 means the call runs once.
    if (!(delay >= 0)) delay = 0;
    if (!(rate >= 0)) rate = 0;
    // The name is interned because op may view text that is gone by the time the call is due.
    // Entries hold a pointer to it, so opNames_ must keep its elements in place.
    auto name = opNames_.find(op);
    if (name == opNames_.end()) name = opNames_.emplace(op).first;
    scheduled_.push_back({Ref<Component>(b), &*name, time_.gameTime + delay, rate, scheduleSeq_++});
    std::push_heap(scheduled_.begin(), scheduled_.end(), ScheduledLater{});
}

void Engine::cancel(const Behaviour* b, std::string_view op) {
    // An empty op matches all calls of this behaviour. Entries are only marked, which leaves the
    // heap order intact.
    for (auto& s : scheduled_)
        if (s.target.get() == b && (op.empty() || *s.op == op)) s.cancelled = true;
}

bool Engine::isScheduled(const Behaviour* b, std::string_view op) const {
    for (auto& s : scheduled_)
        if (!s.cancelled && s.target.get() == b && (op.empty() || *s.op == op)) return true;
    return false;
}

// Takes over the coroutine and runs its first part before returning, so it may already have
// finished when the caller gets the id. 0 means it was not started.
uint64_t Engine::startRoutine(Behaviour* owner, Routine r) {
    if (!owner || !r.valid()) return 0;
    if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        logWarning(std::string("SCENE: routine not started: '") + (owner->gameObject() ? owner->gameObject()->path() : "?") +
                   "' is inactive");
        return 0;
    }
    Routine::Handle h = r.release();
    uint64_t id = ++routineSeq_;
    // Recording the current frame keeps stepRoutines from resuming it a second time in this frame.
    routines_.push_back({Ref<Component>(owner), h, id, time_.frameCount});
    resumeRoutine(owner, h, id);
    return id;
}

void Engine::stopRoutine(const Behaviour* owner, uint64_t id) {
    for (auto& s : routines_) {
        // An id of 0 matches all routines of the owner, which is how purgeRoutines uses it.
        if (!s.handle || s.owner.get() != owner || (id != 0 && s.id != id)) continue;
        // A routine may stop itself while it runs: only mark it, the loop destroys it.
        if (s.handle.done() || id == 0 || true) {
            Routine::Handle h = s.handle;
            s.handle = {};
            deadHandles_.push_back(h);
        }
    }
    // Destroys the collected handles at once, unless a routine is running; then resumeRoutine does
    // it after the outermost one returns.
    reapRoutines();
}

void Engine::purgeRoutines(const Behaviour* owner) { stopRoutine(owner, 0); }

void Engine::reapRoutines() {
    if (resumingDepth_ > 0) return;
    // The list is taken out first: destroying a coroutine runs the destructors of its locals, and
    // these may stop further routines and add to deadHandles_.
    auto dead = std::move(deadHandles_);
    deadHandles_.clear();
    for (auto h : dead) h.destroy();
}

// Calls a registered operation by name. False means nothing was called: no type, an unknown name
// or an argument that does not convert. An operation that throws still gives true, as guard has
// logged it.
bool Engine::callOperation(Component* c, std::string_view name, const Value& arg) {
    if (!c || !c->typeInfo()) return false;
    const OpInfo* op = c->typeInfo()->op(name);
    if (!op) return false;
    Value conv;
    if (op->arg != ValueKind::None) {
        std::string err;
        FieldType ft{op->arg};
        // An argument of none is let through unconverted, so the operation receives an empty
        // Value.
        if (!arg.isNone() && !convertValue(arg, ft, conv, err)) {
            logWarning("SCENE: " + std::string(c->typeName()) + "." + op->name + " " + err);
            return false;
        }
    }
    if (op->returnsRoutine) {
        auto* b = c->as<Behaviour>();
        if (!b) return true;
        Routine r;
        // If this throws, r keeps its default state, and startRoutine checks valid() before using
        // it.
        guard(op->name.c_str(), c, [&] { r = op->makeRoutine(c, conv); });
        startRoutine(b, std::move(r));
        return true;
    }
    guard(op->name.c_str(), c, [&] { op->call(c, conv); });
    return true;
}

} // namespace ws
