/*
 * Plays clips on a game object: keeps a time, speed and weight per clip, sends the events that
 * come due and blends the playing clips into one pose. The working state is a Runtime that
 * ensure() builds on first use, so queries and play calls work before the first step. Play, fade
 * and stop calls only change states; step() advances them, mixes the pose, retires clips that
 * ended or faded out and then starts the next queued one. States are addressed by index, which
 * holds because the list is not resized once binding is committed.
 */
#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/animation/clip.h"
#include "platform/animation/pose.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace ws {

struct ClipPlayer::Runtime {
    // The transparent hash, with equal_to<>, lets the index be searched by string_view without
    // building a string.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // False until an engine was available to load clips; until then the state list is empty.
    bool bound = false;
    std::vector<ClipState> states;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> index;
    std::vector<uint8_t> finished; // per state: reached its end in this step
    std::vector<int> queue;
    PoseMixer pose;
    // Keys of warnings already logged. The "speed|" and "event|" prefixes keep those apart from
    // plain clip names, and "" stands for play() without a default clip.
    std::vector<std::string> warned;

    // True the first time a key is seen, so it can guard a log call that step() would otherwise
    // repeat every frame.
    bool warnOnce(std::string_view what) {
        for (const auto& w : warned)
            if (w == what) return false;
        warned.emplace_back(what);
        return true;
    }
};

namespace {
constexpr size_t kQueueLimit = 8;
}

// ---- ClipState ----------------------------------------------------------------------------

float ClipState::length() const { return def_ ? def_->length : 1.0f; }

// Uses the running time, not the wrapped one, so a looping clip passes 1: time 5 in a clip of
// length 2 gives 2.5.
float ClipState::normalizedTime() const { return time / length(); }

// Ignores values that are not finite. The jump fires no events by itself, since step() measures
// its window from the time it finds there.
void ClipState::setNormalizedTime(float t) {
    if (std::isfinite(t)) time = t * length();
}

// ---- ClipPlayer ---------------------------------------------------------------------------

ClipPlayer::ClipPlayer() = default;
// Copies only the authored fields. Runtime state stays behind, so the copy binds and starts on its
// own object.
ClipPlayer::ClipPlayer(const ClipPlayer& o)
    : Behaviour(o), clips(o.clips), clip(o.clip), playAutomatically(o.playAutomatically) {}
// Leaves the module's list while the pointer is still valid; SIZE_MAX marks a player that is not
// in it.
ClipPlayer::~ClipPlayer() {
    if (moduleSlot_ != SIZE_MAX && gameObject() && gameObject()->world())
        if (auto* m = gameObject()->world()->findModule<Animation>()) m->remove(this);
}

void ClipPlayer::onEnable() {
    if (Engine* w = gameObject()->world()) w->module<Animation>().add(this);
    // The first binding starts it; a later enable may replay it, decided at the next step so
    // that what a sibling plays in its own onEnable wins.
    if (rt_ && rt_->bound && playAutomatically && !clip.empty()) replayPending_ = true;
}

void ClipPlayer::onDisable() {
    if (Engine* w = gameObject()->world())
        if (auto* m = w->findModule<Animation>()) m->remove(this);
}

// Const because queries bind too. Without an engine it hands back an empty, unbound Runtime and
// tries again on the next call, so callers must expect a player with no states.
ClipPlayer::Runtime* ClipPlayer::ensure() const {
    if (rt_ && rt_->bound) return rt_.get();
    if (!rt_) rt_ = std::make_unique<Runtime>();
    GameObject* o = gameObject();
    Engine* w = o ? o->world() : nullptr;
    if (!w) return rt_.get();
    // Built aside and committed whole: a clip that cannot be read never leaves a half-bound player.
    auto fresh = std::make_unique<Runtime>();
    // Carries over what was already reported, so binding does not cause the same warning twice.
    fresh->warned = std::move(rt_->warned);
    Runtime& rt = *fresh;
    Animation& anim = w->module<Animation>();
    std::vector<std::string> names = clips;
    // The default clip need not be listed in clips; it is added here so that it can be played by
    // name.
    if (!clip.empty() && std::find(names.begin(), names.end(), clip) == names.end()) names.push_back(clip);
    std::vector<std::string> paths, clipsOfPath;
    for (const std::string& n : names) {
        // A name listed twice gets one state, at its first place.
        if (rt.index.count(n)) continue;
        const ClipDef* def = n.empty() ? nullptr : anim.clip(n);
        if (!def) {
            logWarning("ANIM: ClipPlayer on '" + o->path() + "': clip '" + n + "' cannot be found or read; it is not played");
            continue;
        }
        ClipState st;
        st.name_ = n;
        st.def_ = def;
        st.wrap = def->wrap;
        // Clips that move the same path share one target, so their values can be blended. If the
        // first clip moves "a" and "b" and the second only "b", paths is [a, b] and the targets
        // are 0, 1 for the first clip and 1 for the second.
        for (const TrackDef& tr : def->tracks) {
            int idx = -1;
            for (size_t k = 0; k < paths.size(); ++k)
                if (paths[k] == tr.path) { idx = int(k); break; }
            if (idx < 0) {
                idx = int(paths.size());
                paths.push_back(tr.path);
                clipsOfPath.push_back(n);
            } else if (clipsOfPath[size_t(idx)].find(n) == std::string::npos) {
                clipsOfPath[size_t(idx)] += ", " + n;
            }
            st.trackTarget_.push_back(idx);
        }
        rt.index.emplace(n, int(rt.states.size()));
        rt.states.push_back(std::move(st));
    }
    rt.finished.assign(rt.states.size(), 0);
    rt.queue.reserve(kQueueLimit);
    rt.pose.bind(o, paths, clipsOfPath, anim);
    rt.bound = true;
    // The commit has to come before the automatic start, because startClip works on rt_.
    rt_ = std::move(fresh);
    if (playAutomatically && !clip.empty() && rt_->index.count(clip)) const_cast<ClipPlayer*>(this)->startClip(rt_->index[clip]);
    return rt_.get();
}

int ClipPlayer::indexOf(std::string_view name) const {
    Runtime* rt = ensure();
    if (!rt) return -1;
    auto it = rt->index.find(name);
    return it == rt->index.end() ? -1 : it->second;
}

// Like indexOf, but logs an unknown name once, with the names that do exist. An unbound player
// stays quiet, since it has no list to judge the name by.
int ClipPlayer::require(std::string_view name, const char* what) const {
    int i = indexOf(name);
    if (i < 0 && rt_ && rt_->bound && rt_->warnOnce(name)) {
        std::string known;
        for (const ClipState& s : rt_->states) known += (known.empty() ? "" : ", ") + s.name();
        logWarning("ANIM: ClipPlayer on '" + (gameObject() ? gameObject()->path() : std::string("?")) + "': " + what +
                   " of unknown clip '" + std::string(name) + "' (clips: " + (known.empty() ? "none" : known) + ")");
    }
    return i;
}

// A clip that is already playing keeps its time, so calling play each frame does not restart it.
// One that has stopped begins at 0, or at its end when its speed is negative. Any fade in progress
// is cancelled and full weight applies at once. Needs a bound Runtime and a valid index.
void ClipPlayer::startClip(int i) {
    ClipState& s = rt_->states[size_t(i)];
    if (!s.playing_) s.time = s.speed < 0 ? s.length() : 0;
    s.playing_ = true;
    s.weight_ = 1;
    s.targetWeight_ = 1;
    s.fadeRate_ = 0;
    s.stopWhenFaded_ = false;
}

bool ClipPlayer::play() {
    if (clip.empty()) {
        Runtime* rt = ensure();
        if (rt && rt->warnOnce("")) logWarning("ANIM: ClipPlayer on '" + gameObject()->path() + "': play() without a default clip");
        return false;
    }
    return play(clip);
}

// Stops and rewinds the other clips at once, without a fade. The queue is left alone, and step()
// depends on that: it starts a queued clip through this method, and the entries behind it must
// survive.
bool ClipPlayer::play(std::string_view name) {
    replayPending_ = false;
    int i = require(name, "play");
    if (i < 0) return false;
    for (size_t j = 0; j < rt_->states.size(); ++j) {
        if (int(j) == i) continue;
        ClipState& s = rt_->states[j];
        s.playing_ = false;
        s.time = 0;
        s.weight_ = s.targetWeight_ = s.fadeRate_ = 0;
    }
    startClip(i);
    return true;
}

bool ClipPlayer::playQueued(std::string_view name) {
    replayPending_ = false;
    int i = require(name, "playQueued");
    if (i < 0) return false;
    // With nothing playing there is nothing to wait for. Otherwise the clip waits until no clip
    // plays at all, so a looping one holds the queue back until it is stopped.
    if (!isPlaying()) return play(name);
    if (rt_->queue.size() >= kQueueLimit) {
        logWarning("ANIM: ClipPlayer on '" + gameObject()->path() + "': more than " + std::to_string(kQueueLimit) +
                   " clips queued; '" + std::string(name) + "' is dropped");
        return false;
    }
    rt_->queue.push_back(i);
    return true;
}

bool ClipPlayer::crossFade(std::string_view name, float fade, bool stopOthers) {
    replayPending_ = false;
    int i = require(name, "crossFade");
    if (i < 0) return false;
    // A fade that is zero, negative or not finite has no usable rate, so the switch happens at
    // once.
    if (!(std::isfinite(fade) && fade > 0)) {
        if (stopOthers) return play(name);
        startClip(i);
        return true;
    }
    ClipState& s = rt_->states[size_t(i)];
    // A clip that is already playing keeps its time and fades on from its present weight, which
    // avoids a visible jump.
    if (!s.playing_) {
        s.time = s.speed < 0 ? s.length() : 0;
        s.weight_ = 0;
        s.playing_ = true;
    }
    s.targetWeight_ = 1;
    // Weight change per second: a fade of 0.25 seconds gives 4, so a step of 0.05 seconds moves
    // the weight by 0.2.
    s.fadeRate_ = 1 / fade;
    s.stopWhenFaded_ = false;
    if (stopOthers)
        for (size_t j = 0; j < rt_->states.size(); ++j) {
            ClipState& o = rt_->states[j];
            // Clips that are not playing are passed over; those that are fade from whatever weight
            // they have, so one at 0.5 is gone in half the fade time. step() stops and rewinds
            // them when they reach 0.
            if (int(j) == i || !o.playing_) continue;
            o.targetWeight_ = 0;
            o.fadeRate_ = 1 / fade;
            o.stopWhenFaded_ = true;
        }
    return true;
}

void ClipPlayer::stop() {
    replayPending_ = false;
    Runtime* rt = ensure();
    if (!rt) return;
    for (ClipState& s : rt->states) {
        s.playing_ = false;
        s.time = 0;
        s.weight_ = s.targetWeight_ = s.fadeRate_ = 0;
    }
    // Without this the next step would find nothing playing and start the first queued clip.
    rt->queue.clear();
}

// Stops one clip and keeps the queue, so if it was the last one playing, the next step starts a
// queued clip.
void ClipPlayer::stop(std::string_view name) {
    replayPending_ = false;
    int i = require(name, "stop");
    if (i < 0) return;
    ClipState& s = rt_->states[size_t(i)];
    s.playing_ = false;
    s.time = 0;
    s.weight_ = s.targetWeight_ = s.fadeRate_ = 0;
}

// The first call may bind the player and start its default clip, and then already answers true.
bool ClipPlayer::isPlaying() const {
    Runtime* rt = ensure();
    if (!rt) return false;
    for (const ClipState& s : rt->states)
        if (s.playing_) return true;
    return false;
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    int i = indexOf(name);
    return i >= 0 && rt_->states[size_t(i)].playing_;
}

bool ClipPlayer::hasClip(std::string_view name) const { return indexOf(name) >= 0; }

// Points into the player's own state list; changes made through it take effect at the next step.
ClipState* ClipPlayer::state(std::string_view name) {
    int i = indexOf(name);
    return i < 0 ? nullptr : &rt_->states[size_t(i)];
}

const ClipState* ClipPlayer::state(std::string_view name) const {
    int i = indexOf(name);
    return i < 0 ? nullptr : &rt_->states[size_t(i)];
}

float ClipPlayer::normalizedTime(std::string_view name) const {
    const ClipState* s = state(name);
    return s ? s->normalizedTime() : 0.0f;
}

// Picks the playing clip with the greatest weight; on a tie the one listed first wins, as the
// comparison is strict. The view refers to the name stored in the state and must not outlive the
// player.
std::string_view ClipPlayer::current() const {
    Runtime* rt = ensure();
    const ClipState* best = nullptr;
    if (rt)
        for (const ClipState& s : rt->states)
            if (s.playing_ && (!best || s.weight_ > best->weight_)) best = &s;
    return best ? std::string_view(best->name()) : std::string_view();
}

void ClipPlayer::step(double dtSeconds) {
    Runtime* rt = ensure();
    if (!rt || rt->states.empty()) return;
    // Play, fade and stop calls clear this flag, so an explicit request made after enabling takes
    // precedence over the replay.
    if (replayPending_) {
        replayPending_ = false;
        if (!isPlaying())
            if (auto it = rt->index.find(clip); it != rt->index.end()) play(clip);
    }
    // A negative or non-finite step counts as 0: no time passes, yet the pose is still mixed.
    const float dt = std::isfinite(dtSeconds) && dtSeconds > 0 ? float(dtSeconds) : 0;
    GameObject* o = gameObject();
    for (size_t i = 0; i < rt->states.size(); ++i) {
        ClipState& s = rt->states[i];
        rt->finished[i] = 0;
        if (!s.playing_) continue;
        if (!std::isfinite(s.speed)) {
            if (rt->warnOnce("speed|" + s.name()))
                logWarning("ANIM: ClipPlayer on '" + o->path() + "': clip '" + s.name() + "' has a speed that is not a number; 0 is used");
            s.speed = 0;
        }
        if (!std::isfinite(s.time)) s.time = 0;
        const float from = s.time;
        s.time += dt * s.speed;
        // min and max keep the weight from overshooting its target. At rate 4 with steps of 0.1
        // seconds it runs 0, 0.4, 0.8, 1.
        if (s.fadeRate_ > 0) {
            float d = s.fadeRate_ * dt;
            if (s.weight_ < s.targetWeight_) s.weight_ = std::min(s.targetWeight_, s.weight_ + d);
            else s.weight_ = std::max(s.targetWeight_, s.weight_ - d);
            if (std::fabs(s.weight_ - s.targetWeight_) < 1e-5f) { // sums of frame times never land exactly
                s.weight_ = s.targetWeight_;
                s.fadeRate_ = 0;
            }
        }
        const float len = s.length();
        // Only Once ends by itself. Under the other modes the time runs on, and wrapTime folds or
        // holds it when the pose is sampled.
        if (s.wrap == ClipWrap::Once) {
            if (s.speed >= 0 && s.time >= len) { s.time = len; rt->finished[i] = 1; }
            else if (s.speed < 0 && s.time <= 0) { s.time = 0; rt->finished[i] = 1; }
        }
        // A clip that is fading out has a target weight of 0 and sends no more events, and one
        // whose time did not move has none due.
        if (s.targetWeight_ > 0 && s.def_ && !s.def_->events.empty() && s.time != from) {
            forEachEvent(*s.def_, s.wrap, from, s.time, [&](const EventDef& e) {
                if (!s.playing_) return; // an earlier event of this step stopped it
                if (o->sendMessage(e.function, e.argument) == 0 && rt->warnOnce("event|" + e.function))
                    logWarning("ANIM: ClipPlayer on '" + o->path() + "': clip '" + s.name() + "' event '" + e.function +
                               "': no component takes it");
            });
        }
    }

    if (rt->pose.size() > 0) {
        float total = 0;
        for (const ClipState& s : rt->states)
            if (s.playing_) total += s.weight_;
        // Weights are scaled down only when they add up to more than 1: 1 and 0.5 become about
        // 0.67 and 0.33. A single clip at 0.3 stays at 0.3 and is not raised to full strength.
        const float norm = total > 1 ? 1 / total : 1;
        rt->pose.begin();
        for (const ClipState& s : rt->states)
            if (s.playing_ && s.def_) rt->pose.add(*s.def_, s.trackTarget_, wrapTime(s.time, s.length(), s.wrap), s.weight_ * norm);
        rt->pose.apply();
    }

    // Runs after the pose is applied, so a clip that ended in this step still shows its last frame
    // at its weight before that is cleared. Clips that faded out are rewound instead of holding
    // their end.
    for (size_t i = 0; i < rt->states.size(); ++i) {
        ClipState& s = rt->states[i];
        if (!s.playing_) continue;
        if (rt->finished[i]) { // holds its end: normalized time stays 1 until it is played again
            s.playing_ = false;
            s.weight_ = s.targetWeight_ = s.fadeRate_ = 0;
        } else if (s.stopWhenFaded_ && s.weight_ <= 0) {
            s.playing_ = false;
            s.time = 0;
            s.stopWhenFaded_ = false;
        }
    }
    // The entry is removed before play() runs. The new clip first contributes to the pose in the
    // next step.
    if (!rt->queue.empty() && !isPlaying()) {
        int next = rt->queue.front();
        rt->queue.erase(rt->queue.begin());
        play(rt->states[size_t(next)].name());
    }
}

// ---- registry -----------------------------------------------------------------------------

namespace {
// Plain functions for the registry: this one returns an owned string instead of a view, and the
// next settles which isPlaying overload is meant.
std::string playerCurrent(const ClipPlayer& p) { return std::string(p.current()); }
bool playerPlaying(const ClipPlayer& p) { return p.isPlaying(); }
} // namespace

// An empty name stands for the default clip.
void ClipPlayer::opPlay(std::string n) { n.empty() ? play() : play(n); }
void ClipPlayer::opPlayQueued(std::string n) { playQueued(n); }
void ClipPlayer::opCrossFade(std::string n) { crossFade(n); }
void ClipPlayer::opStop() { stop(); }

// current and isPlaying are registered without a setter. The operation names also count for the
// check readClip makes on an event's function, so a clip may name "Stop" there.
void ClipPlayer::bind(Registry& r) {
    r.type<ClipPlayer>("ClipPlayer")
        .field("clips", &ClipPlayer::clips)
        .field("clip", &ClipPlayer::clip)
        .field("playAutomatically", &ClipPlayer::playAutomatically)
        .property<std::string>("current", &playerCurrent, nullptr)
        .property<bool>("isPlaying", &playerPlaying, nullptr)
        .op("Play", &ClipPlayer::opPlay)
        .op("PlayQueued", &ClipPlayer::opPlayQueued)
        .op("CrossFade", &ClipPlayer::opCrossFade)
        .op("Stop", &ClipPlayer::opStop);
}

} // namespace ws
