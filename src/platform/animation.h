// Animation: state machines driven by named parameters (Animator) and a clip player with
// play, queue and cross-fade by clip name (ClipPlayer). Both move the children of their
// object (legs, heads, a rifle's bolt) by keyframed clips, at step 6 of the frame in game
// time; state-entry callbacks and clip events run there too.
//
// Data, under the asset folder, each file read once per world and shared:
//
//   animation/controllers/<name>.json  a state machine
//     { "parameters": [ {"name": "walk", "type": "bool"},            bool | int | float | trigger
//                       {"name": "speed", "type": "float", "default": 1} ],
//       "defaultState": "Idle",                                        (default: the first state)
//       "states": [ {"name": "Idle", "clip": "stag_idle", "tag": "calm", "speed": 1,
//                    "loop": true,                                     (optional: overrides the clip)
//                    "length": 1,                                      (seconds, states without a clip)
//                    "behaviours": [ {"type": "AnimationScript", "args": "dead"} ] } ],
//       "transitions": [ {"from": "Idle", "to": "Walk",                "*" is any state
//                         "conditions": [ {"parameter": "walk", "mode": "If"},
//                                         {"parameter": "speed", "mode": "Greater", "threshold": 0.5} ],
//                         "exitTime": 0.9,                             (optional, normalized)
//                         "duration": 0.25,                            (blend, seconds; default 0.25)
//                         "offset": 0,                                 (normalized start in the target)
//                         "canTransitionToSelf": false } ] }           (any-state transitions only)
//     Modes: If / IfNot on bools and triggers; Greater, Less, Equals and NotEqual on ints
//     and floats (floats compare exactly: set them to the very value). A transition fires when all its conditions hold and, when it has an
//     exit time, the state's normalized time has reached it. Any-state transitions are tried
//     first, then those of the current state in file order; the first that holds wins and
//     consumes the triggers it tested. Only one transition starts per step.
//
//   animation/clips/<name>.json  a clip
//     { "duration": 1.0,                        (default: the last key's time)
//       "wrap": "loop",                         once | loop | pingpong | clamp
//       "interpolation": "linear",              linear | smooth (eases in and out of every key)
//       "tracks": [ {"path": "Legs/FrontLeft",  child path below the animated object; "" is itself
//                    "position": [ {"time": 0, "value": [0, 0, 0]} ],
//                    "rotation": [ {"time": 0, "euler": [0, 0, 0]}, {"time": 0.5, "quat": [0, 0, 0, 1]} ] } ],
//       "events": [ {"time": 0.5, "function": "Footstep", "argument": 1} ] }
//     An event calls the named operation, with its argument, on the components of the
//     animated object when the playhead crosses its time.
//
// Anything wrong in a file is reported when it is read (ANIM: lines naming the file and the
// entry) and left out; missing children are reported when an object first binds its clips.
// At run time unknown names and wrong parameter types log once per object and do nothing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/value.h"

namespace ws {

class Animator;
class ClipPlayer;
class Registry;
struct ClipDef;
struct ControllerDef;

/// How a clip's time runs past its end.
enum class ClipWrap {
    Once,     ///< stops at the end (a clip player stops it; a state holds the last pose)
    Loop,     ///< starts again from the beginning
    PingPong, ///< runs back and forth
    Clamp,    ///< holds the last pose and keeps playing
};

/// What an Animator reports about a state. The texts point into the controller, which
/// lives as long as the world.
struct AnimatorStateInfo {
    /// State name ("Walk"); empty when there is no such state (no controller, no transition).
    std::string_view name;
    /// State tag ("calm"); empty when the state has none.
    std::string_view tag;
    /// Time in the state over its length; the whole part counts the loops done (1.5 is
    /// halfway through the second pass). Typical 0..1.
    float normalizedTime = 0;
    /// Length of one pass in seconds at speed 1 (the clip's duration). Typical 1.
    float length = 0;
    /// The state's speed times the machine's speed. Typical 1.
    float speed = 1;
    /// Whether the state's clip loops.
    bool loop = false;

    bool valid() const { return !name.empty(); }
    bool isName(std::string_view n) const { return !name.empty() && name == n; }
    bool isTag(std::string_view t) const { return !name.empty() && tag == t; }
};

/// Base of the behaviours that controller files attach to states. Register a subclass like
/// any component (Registry::get().type<AnimationScript>("AnimationScript").field(...));
/// every Animator makes its own instance per state and sets the designer fields given in
/// the controller. Instances belong to no object: use the Animator they are handed.
class StateBehaviour : public Component {
public:
    /// The state was entered (the first frame of the transition into it).
    virtual void onStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    /// Every animation step while the state plays, including during a blend.
    virtual void onStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    /// The state was left (the end of the transition out of it).
    virtual void onStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) {}
};

/// Sets a parameter of its Animator when its state is entered: chains states and marks
/// them without code ("parameter": "isDead", "value": 1). Bools and triggers take any
/// value but 0 as true.
class ParameterOnEnter : public StateBehaviour {
public:
    /// Name of the parameter to set.
    std::string parameter;
    /// Value to set it to. Typical 1.
    float value = 1;

    void onStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
    /// Registers the type and its designer fields (scene files use these names).
    static void bind(Registry& r);
};

/// A state machine on an object, driven by named parameters. Layer 0 only.
class Animator : public Behaviour {
public:
    Animator();
    /// Copies the designer fields (controller, speed) only; a copy starts afresh.
    Animator(const Animator& o);
    ~Animator() override;

    /// Machine speed factor: 1 plays as authored, 0.2 is slow motion, 0 freezes the
    /// states (conditions-only transitions still fire). Negative or NaN counts as 0.
    float speed = 1;

    /// Name of the controller file (animation/controllers/<name>.json), e.g. "animals/stag".
    const std::string& controller() const { return controllerName_; }
    /// Switches to another controller; the machine starts again in its default state.
    void setController(std::string name);
    /// Whether the controller was found and read.
    bool hasController() const;

    // ---- parameters (unknown names and wrong types log once and do nothing) ------------
    void setBool(std::string_view name, bool value);
    void setInteger(std::string_view name, int value);
    void setFloat(std::string_view name, float value);
    /// Sets a trigger: it stays set until a transition that tests it fires.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    /// A bool, or whether a trigger is set; false when unknown.
    bool getBool(std::string_view name) const;
    /// 0 when unknown.
    int getInteger(std::string_view name) const;
    /// 0 when unknown.
    float getFloat(std::string_view name) const;
    bool hasParameter(std::string_view name) const;
    /// Sets a parameter of any type from a number: bools and triggers take any value but 0
    /// as true (0 resets a trigger), ints are rounded.
    void setParameter(std::string_view name, float value);
    /// The parameter's value (bool for bools and triggers, int, float); none when unknown.
    Value parameterValue(std::string_view name) const;

    // ---- states ---------------------------------------------------------------------------
    /// The state playing on `layer` (0); during a blend, the one being left.
    AnimatorStateInfo currentStateInfo(int layer = 0) const;
    /// During a blend, the state being entered; otherwise an empty info.
    AnimatorStateInfo nextStateInfo(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    bool hasState(std::string_view name) const;
    /// Jumps to a state at the given normalized time at the next animation step (step 6 of
    /// this frame when called from a frame callback), without a blend.
    void play(std::string_view state, float normalizedTime = 0);

    /// Advances the machine by `dt` game seconds (the Animation module calls it at step 6).
    void step(double dt);

    void onEnable() override;
    void onDisable() override;


    /// Registers the type and its designer fields (scene files use these names).
    static void bind(Registry& r);

    struct Runtime;

private:
    friend class Animation;
    Runtime* ensure() const;
    bool firstWarning(std::string_view what) const;
    void warn(const std::string& message) const;
    void opSetTrigger(std::string n);
    void opResetTrigger(std::string n);
    void opPlay(std::string n);

    std::string controllerName_;
    mutable std::unique_ptr<Runtime> rt_;
    mutable bool rebind_ = false;
    size_t moduleSlot_ = SIZE_MAX;
};

/// Per-clip state of a ClipPlayer.
class ClipState {
public:
    const std::string& name() const { return name_; }
    /// Seconds into the clip (past the end for looping and clamped clips). Typical 0..1.
    float time = 0;
    /// Playback speed factor; negative plays backwards. Typical 1.
    float speed = 1;
    /// How time runs past the end; starts as the clip file says.
    ClipWrap wrap = ClipWrap::Once;

    /// Clip duration in seconds. Typical 1.
    float length() const;
    /// time / length. A clip that played once to its end holds 1 until it is played again.
    float normalizedTime() const;
    void setNormalizedTime(float t);
    /// Blend weight 0..1 (fades move it).
    float weight() const { return weight_; }
    bool playing() const { return playing_; }

private:
    friend class ClipPlayer;
    std::string name_;
    const ClipDef* def_ = nullptr;
    std::vector<int> trackTarget_;
    float weight_ = 0;
    float targetWeight_ = 0;
    float fadeRate_ = 0; // weight per second; 0: no fade
    bool playing_ = false;
    bool stopWhenFaded_ = false;
};

/// Plays clips by name on an object: play, queue, cross-fade, stop.
class ClipPlayer : public Behaviour {
public:
    ClipPlayer();
    /// Copies the designer fields only.
    ClipPlayer(const ClipPlayer& o);
    ~ClipPlayer() override;

    /// Names of the clip files it can play (animation/clips/<name>.json), read at first use.
    std::vector<std::string> clips;
    /// The default clip: what play() plays and what starts on its own. E.g. "Idle".
    std::string clip;
    /// Starts the default clip when the player first runs. Enabled again with nothing
    /// playing (a one-shot rig switched off and on), it plays the default clip from its
    /// beginning at its next step, unless something has played or stopped a clip by then;
    /// a clip still playing goes on where it was.
    bool playAutomatically = true;

    /// Plays the default clip.
    bool play();
    /// Plays `name` at full weight and stops every other clip. A clip that is still playing
    /// goes on from where it is; a stopped one starts from its beginning. False (and a log
    /// line, once) for an unknown clip.
    bool play(std::string_view name);
    /// Plays `name` once every clip now playing has stopped (at once when none plays).
    bool playQueued(std::string_view name);
    /// Fades `name` in over `fade` seconds; with `stopOthers` every other clip fades out
    /// and stops, otherwise they play on beneath it.
    bool crossFade(std::string_view name, float fade = 0.3f, bool stopOthers = true);
    /// Stops and rewinds every clip and drops the queue.
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    bool hasClip(std::string_view name) const;
    /// The state of a clip, or null when it is not one of `clips`.
    ClipState* state(std::string_view name);
    const ClipState* state(std::string_view name) const;
    /// Normalized time of a clip, 0 when unknown.
    float normalizedTime(std::string_view name) const;
    /// The playing clip with the largest weight, or empty.
    std::string_view current() const;

    /// Advances by `dt` game seconds (the Animation module calls it at step 6).
    void step(double dt);

    void onEnable() override;
    void onDisable() override;


    /// Registers the type and its designer fields (scene files use these names).
    static void bind(Registry& r);

    struct Runtime;

private:
    friend class Animation;
    Runtime* ensure() const;
    int indexOf(std::string_view name) const;
    int require(std::string_view name, const char* what) const;
    void startClip(int i);
    void opPlay(std::string n);
    void opPlayQueued(std::string n);
    void opCrossFade(std::string n);
    void opStop();

    mutable std::unique_ptr<Runtime> rt_;
    size_t moduleSlot_ = SIZE_MAX;
    bool replayPending_ = false; // enabled again: replay the default clip at the next step
};

/// The world's animation service: shared controllers and clips, and the step of every
/// enabled Animator and ClipPlayer at step 6 of the frame.
class Animation : public FrameService {
public:
    explicit Animation(Engine& world);
    ~Animation() override;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    /// A controller by name, read on first use; null when missing or unreadable (the log
    /// says why, once).
    const ControllerDef* controller(std::string_view name);
    /// A clip by name, read on first use; null when missing or unreadable.
    const ClipDef* clip(std::string_view name);
    /// Adds a controller from JSON text (tests, benchmarks) under `name`; false when the text
    /// cannot be read at all. One of the same name is replaced for objects that bind later.
    bool addControllerText(const std::string& name, const std::string& json);
    /// Adds a clip from JSON text, as above. Add clips before the controllers that use them.
    bool addClipText(const std::string& name, const std::string& json);
    /// The data folder (<assets>/animation).
    const std::filesystem::path& folder() const { return folder_; }

    /// Logs `message` once per world for `key` (missing children of many copies of one animal).
    void warnOncePerWorld(const std::string& key, const std::string& message);

    void animate(double dt) override;

private:
    friend class Animator;
    friend class ClipPlayer;
    void add(Animator* a);
    void remove(Animator* a);
    void add(ClipPlayer* p);
    void remove(ClipPlayer* p);
    void compact();

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class T>
    using ByName = std::unordered_map<std::string, std::unique_ptr<T>, StringHash, std::equal_to<>>;

    Engine& world_;
    std::filesystem::path folder_;
    ByName<ControllerDef> controllers_;
    ByName<ClipDef> clips_;
    std::unordered_set<std::string, StringHash, std::equal_to<>> failed_;
    std::unordered_set<std::string> warned_;
    std::vector<std::unique_ptr<ControllerDef>> retiredControllers_; // replaced, still bound
    std::vector<std::unique_ptr<ClipDef>> retiredClips_;
    std::vector<Animator*> animators_;
    std::vector<ClipPlayer*> players_;
    size_t holes_ = 0;
    bool stepping_ = false;
};

/// Registers Animator, ClipPlayer ("ClipPlayer") and ParameterOnEnter.
void registerAnimationTypes(Registry& r);

} // namespace ws
