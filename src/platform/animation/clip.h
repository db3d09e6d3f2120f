// Clips as read from animation/clips/*.json: keyframe tracks on child paths and events.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/math.h"
#include "platform/value.h"

namespace ws {

enum class Interp { Linear, Smooth };

struct Vec3Key {
    float time;
    Vec3 value;
};
struct QuatKey {
    float time;
    Quat value;
};

struct TrackDef {
    std::string path; // below the animated object; "" is the object itself
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    Interp interp = Interp::Linear;
};

struct EventDef {
    float time;
    std::string function;
    Value argument;
};

struct ClipDef {
    std::string name;
    /// Seconds; 0 for a single-pose clip.
    float duration = 0;
    /// Seconds used for timing: the duration, or 1 for a single-pose clip, so normalized
    /// time stays finite.
    float length = 1;
    ClipWrap wrap = ClipWrap::Once;
    std::vector<TrackDef> tracks;
    std::vector<EventDef> events; // sorted by time
};

/// Reads a clip; null when the text is not usable at all. Problems go to the log naming
/// `label`.
std::unique_ptr<ClipDef> parseClip(const std::string& text, const std::string& name, const std::string& label);

/// Clip time for a running time `t` under `wrap`.
float wrapTime(float t, float length, ClipWrap wrap);

Vec3 sampleKeys(const std::vector<Vec3Key>& keys, float t, Interp interp);
Quat sampleKeys(const std::vector<QuatKey>& keys, float t, Interp interp);

/// Calls `fn(event)` for every event whose running time lies in the half-open window from
/// `from` to `to` (either direction), loops and back-and-forth passes included. A clip that
/// does not repeat also fires events at its very end when the window reaches it.
template <class F>
void forEachEvent(const ClipDef& clip, ClipWrap wrap, float from, float to, F&& fn) {
    if (clip.events.empty() || from == to) return;
    const float len = clip.length;
    const bool repeats = wrap == ClipWrap::Loop || wrap == ClipWrap::PingPong;
    const float lo = from < to ? from : to;
    const float hi = from < to ? to : from;
    auto inWindow = [&](float g) { return from < to ? (g >= from && g < to) : (g <= from && g > to); };
    if (!repeats) {
        const bool forward = from < to;
        for (const EventDef& e : clip.events) {
            bool edge = forward ? (e.time >= clip.duration && to >= clip.duration && from < clip.duration)
                                : (e.time <= 0 && to <= 0 && from > 0);
            if (inWindow(e.time) || edge) fn(e);
        }
        return;
    }
    const float period = wrap == ClipWrap::PingPong ? 2 * len : len;
    long first = long(std::floor(lo / period)) - 1;
    long last = long(std::floor(hi / period));
    if (last - first > 64) first = last - 64; // a very short clip in a long frame: the latest passes only
    for (long k = first; k <= last; ++k) {
        float base = float(k) * period;
        for (const EventDef& e : clip.events) {
            if (inWindow(base + e.time)) fn(e);
            if (wrap == ClipWrap::PingPong && e.time < len && e.time > 0 && inWindow(base + 2 * len - e.time)) fn(e);
        }
    }
}

} // namespace ws
