/*
 * Runs one state machine for each Animator. ensure() turns the shared controller into a private
 * Runtime with its own parameters, playing states, behaviours and pose targets, and the parameter
 * and state methods reach their data through it. Setters and play() only record what is wanted;
 * step() acts on it in a fixed order: entry of the default state, a pending jump, time, clip
 * events, the end of a blend, transitions, update callbacks and finally the pose. Callbacks and
 * events may call the same Animator in the middle of a step, so a change of controller waits until
 * that step is over.
 */
#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/animation/clip.h"
#include "platform/animation/controller.h"
#include "platform/animation/pose.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace ws {

// Everything that belongs to one run of one controller. Dropping it is how the machine restarts:
// parameters return to their defaults, states and blends are forgotten, and so is the list of
// warnings already given.
struct Animator::Runtime {
    // One slot per controller parameter, at the same index as in def->params. Only the member that
    // fits the parameter's type is used; triggers share b with bools.
    struct Param {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Layer {
        int state = -1;
        // Never wrapped here: a looping state of length 1 that has run for two and a half passes
        // holds 2.5. Exit times and normalized times rely on this; only the pose wraps it.
        float time = 0; // seconds in the state
    };

    // Null until a controller is found. Methods that need one test this and otherwise do nothing
    // or return an empty result.
    const ControllerDef* def = nullptr;
    // Set once binding was tried in a world, even when the controller could not be read.
    bool bound = false;
    bool entered = false; // the default state's entry callbacks have run
    // True while step() runs; ensure() must not replace the Runtime then, because step() holds
    // references into it.
    bool updating = false;
    std::vector<Param> params;
    // During a blend this is the state being left, and it keeps advancing until the blend ends.
    Layer current;
    Layer next;            // state == -1: no blend
    // Seconds of blend so far, scaled by the machine's speed, so a frozen machine also freezes its
    // blend.
    float blendElapsed = 0;
    float blendDuration = 0;
    // State index requested by play(), or -1 for none. There is one slot, so the last request
    // before a step wins.
    int pendingPlay = -1;
    float pendingPlayTime = 0;
    std::vector<std::unique_ptr<StateBehaviour>> behaviours;
    // Half-open index ranges into behaviours. States with 1, 0 and 2 behaviours get {0,1}, {1,1}
    // and {1,3}.
    std::vector<std::pair<uint32_t, uint32_t>> behaviourRange; // per state
    PoseMixer pose;
    uint32_t epoch = 0; // moves on whenever the playing states change
    std::vector<std::string> warned;

    // Takes any layer, also one with state -1, and answers with an empty info, so callers need not
    // test for a blend first. With a length of 2 and a time of 3, normalizedTime is 1.5. A length
    // of 0 gives 0 instead of a division by zero.
    AnimatorStateInfo info(const Layer& l, float machineSpeed) const {
        AnimatorStateInfo s;
        if (!def || l.state < 0 || size_t(l.state) >= def->states.size()) return s;
        const StateDef& d = def->states[size_t(l.state)];
        s.name = d.name;
        s.tag = d.tag;
        s.length = d.length;
        s.normalizedTime = d.length > 0 ? l.time / d.length : 0;
        s.speed = d.speed * machineSpeed;
        s.loop = d.wrap == ClipWrap::Loop || d.wrap == ClipWrap::PingPong;
        return s;
    }
};

namespace {

// Infinity counts as 0 too, so no state time can become infinite or NaN through the machine's
// speed.
float safeSpeed(float s) { return std::isfinite(s) && s > 0 ? s : 0; }

// Catches std::exception around each single call, so a failing behaviour is logged and the state's
// other behaviours, the transitions and the pose still get their turn.
template <class F>
void guardedCall(const char* what, const StateBehaviour& b, const Animator& a, std::string_view state, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        logError(std::string("ANIM: ") + b.typeName() + " in state '" + std::string(state) + "' of '" +
                 (a.gameObject() ? a.gameObject()->path() : "?") + "' stopped in " + what + ": " + e.what());
    }
}

} // namespace

// ---- ParameterOnEnter ------------------------------------------------------------------

void ParameterOnEnter::onStateEnter(Animator& a, const AnimatorStateInfo&, int) {
    // When a transition enters the state, the transitions of that step are already decided, so the
    // new value is first tested in the next step. On entry to the default state or after play() it
    // is set before the tests and counts in the same step.
    if (!parameter.empty()) a.setParameter(parameter, value);
}

// ---- Animator --------------------------------------------------------------------------

Animator::Animator() = default;
// The runtime and the module slot keep their initial values, so the copy is not registered and
// binds for itself on first use.
Animator::Animator(const Animator& o) : Behaviour(o), speed(o.speed), controllerName_(o.controllerName_) {}
// Objects can go away without a world or after the module, hence the tests on the way to remove().
// Without the removal the module would keep a pointer to a destroyed Animator.
Animator::~Animator() {
    if (moduleSlot_ != SIZE_MAX && gameObject() && gameObject()->world())
        if (auto* m = gameObject()->world()->findModule<Animation>()) m->remove(this);
}

void Animator::setController(std::string name) {
    // Naming the controller already in use leaves the machine running, with its state and
    // parameters untouched.
    if (name == controllerName_) return;
    controllerName_ = std::move(name);
    // The old machine is simply discarded at the next ensure() outside a step; its states get no
    // exit callbacks.
    rebind_ = true; // not at once: a state behaviour may be calling from inside step()
}

bool Animator::hasController() const {
    Runtime* rt = ensure();
    return rt && rt->def;
}

void Animator::onEnable() {
    if (Engine* w = gameObject()->world()) w->module<Animation>().add(this);
}

// The Runtime is kept, so an Animator enabled again goes on in the same state with the same
// parameters.
void Animator::onDisable() {
    if (Engine* w = gameObject()->world())
        if (auto* m = w->findModule<Animation>()) m->remove(this);
}

// Keys of all kinds share one list: a parameter name that has warned as unknown stays silent
// afterwards for other problems reported under that name. Keys beginning with # stand for the
// machine itself. Without a Runtime nothing can be remembered, so the answer is always true.
bool Animator::firstWarning(std::string_view what) const {
    Runtime* rt = rt_.get();
    if (!rt) return true;
    for (const auto& w : rt->warned)
        if (w == what) return false;
    rt->warned.emplace_back(what);
    return true;
}

void Animator::warn(const std::string& message) const {
    logWarning("ANIM: '" + (gameObject() ? gameObject()->path() : std::string("?")) + "': " + message);
}

// The message is only built the first time: a script that asks every frame costs nothing after.
#define WS_WARN_ONCE(KEY, MESSAGE)                                                                                      \
    do {                                                                                                                \
        if (firstWarning(KEY)) warn(MESSAGE);                                                                           \
    } while (0)

// Const because getters may be the first call on an Animator; that is why the runtime and the
// rebind flag are mutable. Returns the bound runtime at once on later calls. The result can have a
// null def, which callers must test.
Animator::Runtime* Animator::ensure() const {
    // While a step runs, callers keep getting the old runtime even after setController(); the flag
    // stays set and the exchange happens on the first call afterwards.
    if (rebind_ && !(rt_ && rt_->updating)) {
        rt_.reset();
        rebind_ = false;
    }
    if (rt_ && rt_->bound) return rt_.get();
    if (!rt_) rt_ = std::make_unique<Runtime>();
    Runtime& rt = *rt_;
    GameObject* o = gameObject();
    Engine* w = o ? o->world() : nullptr;
    if (!w) return &rt; // a prototype: binds once it is in a world
    // Set before the lookup, so a missing controller is asked for once and not in every frame.
    // Another attempt needs a new runtime, which a different controller name brings.
    rt.bound = true;
    if (controllerName_.empty()) {
        WS_WARN_ONCE("#controller", "Animator has no controller; it does nothing");
        return &rt;
    }
    Animation& anim = w->module<Animation>();
    rt.def = anim.controller(controllerName_);
    if (!rt.def) {
        WS_WARN_ONCE("#controller", "controller '" + controllerName_ + "' cannot be found or read; the Animator does nothing");
        return &rt;
    }
    const ControllerDef& d = *rt.def;
    rt.params.resize(d.params.size());
    for (size_t i = 0; i < d.params.size(); ++i) {
        rt.params[i].b = d.params[i].defaultBool;
        rt.params[i].i = d.params[i].defaultInt;
        rt.params[i].f = d.params[i].defaultFloat;
    }
    rt.behaviourRange.resize(d.states.size());
    for (size_t s = 0; s < d.states.size(); ++s) {
        // The range is measured on the vector and not on the controller's list, because a
        // behaviour that could not be made is left out and would shift the indices of those after
        // it.
        uint32_t begin = uint32_t(rt.behaviours.size());
        for (const StateBehaviourDef& bd : d.states[s].behaviours)
            if (auto b = makeStateBehaviour(bd)) rt.behaviours.push_back(std::move(b));
        rt.behaviourRange[s] = {begin, uint32_t(rt.behaviours.size())};
    }
    rt.pose.bind(o, d.targetPaths, d.targetClips, anim);
    // Only the state is set here. Its entry callbacks wait for the first step(), since a plain
    // getter may have caused the binding.
    if (!d.states.empty()) rt.current = {d.defaultState, 0};
    return &rt;
}

// ---- parameters ---------------------------------------------------------------------------

#define WS_PARAM(NAME, TYPES, VERB)                                                                                     \
    Runtime* rt = ensure();                                                                                             \
    if (!rt || !rt->def) return VERB;                                                                                   \
    int idx = rt->def->param(NAME);                                                                                     \
    if (idx < 0) {                                                                                                      \
        WS_WARN_ONCE(NAME, "controller '" + controllerName_ + "' has no parameter '" + std::string(NAME) + "'");           \
        return VERB;                                                                                                    \
    }                                                                                                                   \
    ParamType pt = rt->def->params[size_t(idx)].type;                                                                   \
    if (!(TYPES)) {                                                                                                     \
        WS_WARN_ONCE(NAME, "parameter '" + std::string(NAME) + "' of controller '" + controllerName_ + "' is of type " +  \
                           paramTypeName(pt) + "; it is not read or written that way");                                 \
        return VERB;                                                                                                    \
    }                                                                                                                   \
    Runtime::Param& p = rt->params[size_t(idx)];

// WS_PARAM returns from the method when there is no controller, the name is unknown or the type
// does not fit; past it, p is the parameter's slot. The empty last argument is the return value of
// a void method.
void Animator::setBool(std::string_view name, bool v) {
    WS_PARAM(name, pt == ParamType::Bool, )
    p.b = v;
}
void Animator::setInteger(std::string_view name, int v) {
    WS_PARAM(name, pt == ParamType::Int, )
    p.i = v;
}
void Animator::setFloat(std::string_view name, float v) {
    WS_PARAM(name, pt == ParamType::Float, )
    if (!std::isfinite(v)) {
        // The check keeps NaN and infinity out of the slot, so transition conditions always
        // compare a finite number and the previous value stands.
        WS_WARN_ONCE(name, "parameter '" + std::string(name) + "' was given a value that is not a number; it keeps " +
                           std::to_string(p.f));
        return;
    }
    p.f = v;
}
// Setting a trigger twice before it is consumed is the same as setting it once; there is no count.
void Animator::setTrigger(std::string_view name) {
    WS_PARAM(name, pt == ParamType::Trigger, )
    p.b = true;
}
void Animator::resetTrigger(std::string_view name) {
    WS_PARAM(name, pt == ParamType::Trigger, )
    p.b = false;
}
bool Animator::getBool(std::string_view name) const {
    WS_PARAM(name, pt == ParamType::Bool || pt == ParamType::Trigger, false)
    return p.b;
}
// Types are not converted: asking for a float parameter this way warns once and gives 0.
int Animator::getInteger(std::string_view name) const {
    WS_PARAM(name, pt == ParamType::Int, 0)
    return p.i;
}
float Animator::getFloat(std::string_view name) const {
    WS_PARAM(name, pt == ParamType::Float, 0.0f)
    return p.f;
}
#undef WS_PARAM

// Chooses the setter by the parameter's declared type, for callers that only have a number, such
// as ParameterOnEnter.
void Animator::setParameter(std::string_view name, float value) {
    Runtime* rt = ensure();
    if (!rt || !rt->def) return;
    int idx = rt->def->param(name);
    if (idx < 0) {
        WS_WARN_ONCE(name, "controller '" + controllerName_ + "' has no parameter '" + std::string(name) + "'");
        return;
    }
    switch (rt->def->params[size_t(idx)].type) {
    case ParamType::Bool: setBool(name, value != 0); break;
    case ParamType::Trigger: value != 0 ? setTrigger(name) : resetTrigger(name); break;
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3. NaN and infinity have no
    // integer and give 0, while a float parameter would keep its old value.
    case ParamType::Int: setInteger(name, std::isfinite(value) ? int(std::lround(value)) : 0); break;
    case ParamType::Float: setFloat(name, value); break;
    }
}

// Unlike the typed getters, this stays silent about an unknown name and returns an empty Value.
Value Animator::parameterValue(std::string_view name) const {
    Runtime* rt = ensure();
    if (!rt || !rt->def) return Value();
    int idx = rt->def->param(name);
    if (idx < 0) return Value();
    const Runtime::Param& p = rt->params[size_t(idx)];
    switch (rt->def->params[size_t(idx)].type) {
    case ParamType::Bool:
    case ParamType::Trigger: return Value(p.b);
    case ParamType::Int: return Value(p.i);
    case ParamType::Float: return Value(double(p.f));
    }
    return Value();
}

bool Animator::hasParameter(std::string_view name) const {
    Runtime* rt = ensure();
    return rt && rt->def && rt->def->param(name) >= 0;
}

// ---- states -------------------------------------------------------------------------------

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
    // Called before the layer test so that a runtime exists to remember the warning; otherwise it
    // would be logged on every call.
    Runtime* rt = ensure();
    if (layer != 0) {
        WS_WARN_ONCE("#layer", "only layer 0 exists; layer " + std::to_string(layer) + " was asked for");
        return {};
    }
    return rt ? rt->info(rt->current, safeSpeed(speed)) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::nextStateInfo(int layer) const {
    Runtime* rt = ensure();
    if (layer != 0) {
        WS_WARN_ONCE("#layer", "only layer 0 exists; layer " + std::to_string(layer) + " was asked for");
        return {};
    }
    return rt ? rt->info(rt->next, safeSpeed(speed)) : AnimatorStateInfo{};
}

// Other layers answer false without a warning.
bool Animator::isInTransition(int layer) const {
    Runtime* rt = ensure();
    return layer == 0 && rt && rt->next.state >= 0;
}

bool Animator::hasState(std::string_view name) const {
    Runtime* rt = ensure();
    return rt && rt->def && rt->def->state(name) >= 0;
}

// Only notes the request; step() carries it out. A negative or non-finite time becomes 0, and an
// unknown state leaves an earlier request in place.
void Animator::play(std::string_view state, float normalizedTime) {
    Runtime* rt = ensure();
    if (!rt || !rt->def) return;
    int s = rt->def->state(state);
    if (s < 0) {
        WS_WARN_ONCE(state, "controller '" + controllerName_ + "' has no state '" + std::string(state) + "' to play");
        return;
    }
    rt->pendingPlay = s;
    rt->pendingPlayTime = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0;
}

namespace {

enum CallbackKind { Enter, Update, Exit };

// Clears the flag however the step ends.
struct UpdatingScope {
    bool& flag;
    explicit UpdatingScope(bool& f) : flag(f) { flag = true; }
    ~UpdatingScope() { flag = false; }
};

// If and IfNot read the flag that bools and triggers share; the other modes compare as float, so
// an int of 1 is Greater than a threshold of 0.5.
bool conditionHolds(const ConditionDef& c, const Animator::Runtime::Param& p, ParamType t) {
    switch (c.mode) {
    case CondMode::If: return p.b;
    case CondMode::IfNot: return !p.b;
    case CondMode::Greater: return t == ParamType::Int ? float(p.i) > c.threshold : p.f > c.threshold;
    case CondMode::Less: return t == ParamType::Int ? float(p.i) < c.threshold : p.f < c.threshold;
    case CondMode::Equals: return (t == ParamType::Int ? float(p.i) : p.f) == c.threshold;
    case CondMode::NotEqual: return (t == ParamType::Int ? float(p.i) : p.f) != c.threshold;
    }
    return false;
}

} // namespace

void Animator::step(double dtSeconds) {
    Runtime* rt = ensure();
    if (!rt || !rt->def || rt->def->states.empty()) return;
    Runtime& r = *rt;
    const ControllerDef& d = *r.def;
    // Read once, so a callback that changes speed affects time only from the next step on.
    const float machine = safeSpeed(speed);
    if (!(std::isfinite(speed) && speed >= 0)) WS_WARN_ONCE("#speed", "speed " + std::to_string(speed) + " is taken as 0");
    // A bad or negative dt becomes 0 and the step still runs: transitions without an exit time can
    // fire although no time passes.
    const float dt = std::isfinite(dtSeconds) && dtSeconds > 0 ? float(dtSeconds) : 0;
    // From here on setController() cannot free the runtime under r and d.
    UpdatingScope updating(r.updating);

    // State and time are passed in, not read from the layers, because exit callbacks run after the
    // layers have already been overwritten.
    auto callbacks = [&](int state, float time, int kind) {
        if (state < 0) return;
        auto [b, e] = r.behaviourRange[size_t(state)];
        if (b == e) return;
        AnimatorStateInfo info = r.info({state, time}, machine);
        for (uint32_t i = b; i < e && i < r.behaviours.size(); ++i) {
            StateBehaviour& sb = *r.behaviours[i];
            const char* what = kind == Enter ? "onStateEnter" : kind == Update ? "onStateUpdate" : "onStateExit";
            guardedCall(what, sb, *this, info.name, [&] {
                if (kind == Enter) sb.onStateEnter(*this, info, 0);
                else if (kind == Update) sb.onStateUpdate(*this, info, 0);
                else sb.onStateExit(*this, info, 0);
            });
        }
    };

    // Comes before the pending jump, so after a play() ahead of the first step the default state
    // is entered, left at once, and then the requested state is entered. Enter and exit callbacks
    // therefore stay paired.
    if (!r.entered) {
        r.entered = true;
        ++r.epoch;
        callbacks(r.current.state, r.current.time, Enter);
    }
    if (r.pendingPlay >= 0) {
        int s = r.pendingPlay;
        // Cleared before the callbacks run, so a play() made from one of them is kept for the next
        // step.
        r.pendingPlay = -1;
        int oldNext = r.next.state;
        int oldCur = r.current.state;
        float oldCurTime = r.current.time, oldNextTime = r.next.time;
        // The layers change first, so callbacks that ask for the current state already see the new
        // one. A jump in the middle of a blend leaves two states, and both get their exit
        // callback. Jumping to the playing state leaves and enters it again.
        r.next = {-1, 0};
        // Normalized to seconds: 0.5 in a state of length 2 starts at 1 second, and this step's dt
        // is then added.
        r.current = {s, r.pendingPlayTime * d.states[size_t(s)].length};
        ++r.epoch;
        callbacks(oldCur, oldCurTime, Exit);
        callbacks(oldNext, oldNextTime, Exit);
        callbacks(s, r.current.time, Enter);
    }

    // Time.
    const float mdt = dt * machine;
    // The times before the advance are kept because events are looked for in the span between old
    // and new time.
    const float curFrom = r.current.time;
    r.current.time += mdt * d.states[size_t(r.current.state)].speed;
    float nextFrom = 0;
    if (r.next.state >= 0) {
        nextFrom = r.next.time;
        r.next.time += mdt * d.states[size_t(r.next.state)].speed;
        r.blendElapsed += mdt;
    }

    // Events of the state that leads: the one being entered during a blend.
    {
        // Only one state sends events. The entered state leads before the blend ends and becomes
        // the current one with the same time afterwards, so the handover neither repeats nor drops
        // a span.
        const Runtime::Layer& lead = r.next.state >= 0 ? r.next : r.current;
        const float from = r.next.state >= 0 ? nextFrom : curFrom;
        const StateDef& sd = d.states[size_t(lead.state)];
        if (sd.clip && !sd.clip->events.empty() && lead.time != from) {
            // Compared for each event, so the remaining events of this span are dropped once the
            // playing states have changed.
            const uint32_t epoch = r.epoch;
            GameObject* o = gameObject();
            forEachEvent(*sd.clip, sd.wrap, from, lead.time, [&](const EventDef& e) {
                if (r.epoch != epoch || !o) return; // an event moved the machine on
                if (o->sendMessage(e.function, e.argument) == 0)
                    WS_WARN_ONCE(e.function, "clip '" + sd.clip->name + "' event '" + e.function + "': no component takes it");
            });
        }
    }

    // End of a blend.
    if (r.next.state >= 0 && r.blendElapsed >= r.blendDuration) {
        // The left state's exit callback comes here, at the end of the blend, while the entered
        // state had its entry callback at the start. With the blend over, the state's own
        // transitions can be tested in this same step.
        int left = r.current.state;
        float leftTime = r.current.time;
        r.current = r.next;
        r.next = {-1, 0};
        ++r.epoch;
        callbacks(left, leftTime, Exit);
    }

    // Transitions: any state first, then the current state's own (not during a blend).
    auto holds = [&](const TransitionDef& t) {
        for (const ConditionDef& c : t.conditions)
            if (!conditionHolds(c, r.params[size_t(c.param)], d.params[size_t(c.param)].type)) return false;
        // The unwrapped time makes an exit time a threshold: 0.9 with a length of 2 is reached at
        // 1.8 seconds and holds in every later loop as well. A state without length never reaches
        // one.
        if (t.hasExitTime) {
            const StateDef& sd = d.states[size_t(r.current.state)];
            if (sd.length <= 0 || r.current.time / sd.length < t.exitTime) return false;
        }
        return true;
    };
    const TransitionDef* chosen = nullptr;
    // A blend is already on its way to its target, so that state counts as the present one.
    // Without this, an any-state transition whose conditions stay true would restart its own blend
    // in every step.
    const int heading = r.next.state >= 0 ? r.next.state : r.current.state;
    for (int ti : d.anyTransitions) {
        const TransitionDef& t = d.transitions[size_t(ti)];
        if (t.to == heading && !t.canTransitionToSelf) continue;
        bool ok = true;
        for (const ConditionDef& c : t.conditions)
            if (!conditionHolds(c, r.params[size_t(c.param)], d.params[size_t(c.param)].type)) { ok = false; break; }
        // Measured on the leading state, the one being entered during a blend, whereas the state's
        // own transitions always look at the current one.
        if (ok && t.hasExitTime) {
            const Runtime::Layer& l = r.next.state >= 0 ? r.next : r.current;
            const StateDef& sd = d.states[size_t(l.state)];
            ok = sd.length > 0 && l.time / sd.length >= t.exitTime;
        }
        if (ok) { chosen = &t; break; }
    }
    // An any-state match takes precedence, and a blend blocks the current state's own transitions
    // until it ends.
    if (!chosen && r.next.state < 0)
        for (int ti : d.states[size_t(r.current.state)].transitions)
            if (holds(d.transitions[size_t(ti)])) { chosen = &d.transitions[size_t(ti)]; break; }
    if (chosen) {
        // Cleared before the callbacks, so a trigger set again by one of them survives for a later
        // step. Triggers tested only by transitions that were not chosen stay set.
        for (int p : chosen->triggers) r.params[size_t(p)].b = false;
        const StateDef& target = d.states[size_t(chosen->to)];
        // The offset is normalized: 0.25 in a target of length 2 starts at 0.5 seconds.
        const float startTime = chosen->offset * target.length;
        ++r.epoch;
        // Without a duration the change is complete at once: every playing state is left before
        // the target is entered.
        if (chosen->duration <= 0) {
            int oldCur = r.current.state, oldNext = r.next.state;
            float oldCurTime = r.current.time, oldNextTime = r.next.time;
            r.current = {chosen->to, startTime};
            r.next = {-1, 0};
            callbacks(oldCur, oldCurTime, Exit);
            callbacks(oldNext, oldNextTime, Exit);
        } else {
            if (r.next.state >= 0) {
                // Interrupted blend: the state being entered becomes the one being left.
                int left = r.current.state;
                float leftTime = r.current.time;
                // The new blend starts from this state at full weight; the mix with the older
                // state is not kept. Only the older one is left now, as the other still plays.
                r.current = r.next;
                callbacks(left, leftTime, Exit);
            }
            r.next = {chosen->to, startTime};
            // The first pose of a blend has weight 0 for the target. With a duration of 0.25 and
            // steps of 0.05 the next ones are about 0.2, 0.4, 0.6 and 0.8, and then the blend
            // ends.
            r.blendElapsed = 0;
            r.blendDuration = chosen->duration;
        }
        callbacks(chosen->to, startTime, Enter);
    }

    // Runs after the transitions, so a state just entered gets its entry and its first update in
    // the same step.
    callbacks(r.current.state, r.current.time, Update);
    if (r.next.state >= 0) callbacks(r.next.state, r.next.time, Update);

    // Pose.
    if (r.pose.size() > 0) {
        r.pose.begin();
        // A state without a clip adds nothing to the mix. Here the running time is mapped into the
        // clip according to the state's wrap.
        auto addState = [&](const Runtime::Layer& l, float w) {
            const StateDef& sd = d.states[size_t(l.state)];
            if (sd.clip) r.pose.add(*sd.clip, sd.trackTarget, wrapTime(l.time, sd.length, sd.wrap), w);
        };
        if (r.next.state < 0) {
            addState(r.current, 1);
        } else {
            // The two weights add up to 1: 0.1 seconds into a blend of 0.25 gives the target 0.4
            // and the state being left 0.6.
            float w = r.blendDuration > 0 ? clampf(r.blendElapsed / r.blendDuration, 0, 1) : 1;
            addState(r.current, 1 - w);
            addState(r.next, w);
        }
        r.pose.apply();
    }
}

// ---- registry -----------------------------------------------------------------------------

namespace {
std::string animatorController(const Animator& a) { return a.controller(); }
void setAnimatorController(Animator& a, std::string n) { a.setController(std::move(n)); }
// Copies the name, because the info only holds a view into the controller's text.
std::string animatorState(const Animator& a) { return std::string(a.currentStateInfo().name); }
std::string animatorNext(const Animator& a) { return std::string(a.nextStateInfo().name); }
double animatorTime(const Animator& a) { return a.currentStateInfo().normalizedTime; }
bool animatorInTransition(const Animator& a) { return a.isInTransition(); }
} // namespace

void Animator::opSetTrigger(std::string n) { setTrigger(n); }
void Animator::opResetTrigger(std::string n) { resetTrigger(n); }
void Animator::opPlay(std::string n) { play(n); }

// The controller is a property so that writing it goes through setController() and restarts the
// machine; speed is a plain field that step() reads each time. The state properties have no
// setter: states change through Play or through transitions.
void Animator::bind(Registry& r) {
    r.type<Animator>("Animator")
        .property<std::string>("controller", &animatorController, &setAnimatorController)
        .field("speed", &Animator::speed)
        .property<std::string>("state", &animatorState, nullptr)
        .property<std::string>("nextState", &animatorNext, nullptr)
        .property<double>("normalizedTime", &animatorTime, nullptr)
        .property<bool>("inTransition", &animatorInTransition, nullptr)
        .op("SetTrigger", &Animator::opSetTrigger)
        .op("ResetTrigger", &Animator::opResetTrigger)
        .op("Play", &Animator::opPlay);
}

void ParameterOnEnter::bind(Registry& r) {
    r.type<ParameterOnEnter>("ParameterOnEnter")
        .field("parameter", &ParameterOnEnter::parameter)
        .field("value", &ParameterOnEnter::value);
}

} // namespace ws

#undef WS_WARN_ONCE
