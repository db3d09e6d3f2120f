/*
 * Turns the JSON text of an animation clip into a ClipDef and answers the time and value questions
 * asked while it plays. parseClip wraps readClip, which reads tracks first, then the duration,
 * then the events, because the later stages check themselves against the earlier ones. A faulty
 * key, track or event is logged and dropped by itself, while text that cannot be parsed or a root
 * that is not an object gives null. wrapTime and the two sampleKeys overloads keep no state;
 * sampling relies on keys being in time order, which the reader ensures.
 */
#include "platform/animation/clip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/data/json_util.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace ws {

using json = nlohmann::json;

namespace {

bool readInterp(const json& j, const std::string& where, Interp& out) {
    if (!j.is_string()) {
        logWarning("ANIM: " + where + ": \"interpolation\" must be \"linear\" or \"smooth\"; linear is used");
        return false;
    }
    std::string s = j.get<std::string>();
    if (s == "linear") out = Interp::Linear;
    else if (s == "smooth") out = Interp::Smooth;
    else {
        logWarning("ANIM: " + where + ": unknown interpolation \"" + s + "\"; linear is used");
        return false;
    }
    return true;
}

// Tests the order first so that a well-ordered list costs one pass and logs nothing. The sort is
// stable: two keys with the same time keep their file order, which decides the value that holds
// after a sudden jump.
template <class K>
void sortKeys(std::vector<K>& keys, const std::string& where) {
    bool sorted = std::is_sorted(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
    if (!sorted) {
        logWarning("ANIM: " + where + ": keys out of time order; they are sorted");
        std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
    }
}

// Writes t only when it returns true. The range test runs on the double, and time 0 is accepted;
// the caller just skips the key on false, as the reason is already logged.
bool keyTime(const json& k, const std::string& where, float& t) {
    auto it = k.find("time");
    if (it == k.end() || !it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0) {
        logWarning("ANIM: " + where + ": a key needs a \"time\" of at least 0; the key is left out");
        return false;
    }
    t = it->get<float>();
    return true;
}

} // namespace

// Gives null only for unusable text or a root that is not an object; lesser problems leave a
// smaller clip. The JSON library may throw from here, so callers go through parseClip.
static std::unique_ptr<ClipDef> readClip(const std::string& text, const std::string& name, const std::string& label) {
    json j;
    if (!parseJsonText(text, label, j)) return nullptr;
    if (!j.is_object()) {
        logError("ANIM: " + label + ": a clip must be a JSON object");
        return nullptr;
    }
    auto clip = std::make_unique<ClipDef>();
    clip->name = name;
    Interp clipInterp = Interp::Linear;
    if (auto it = j.find("interpolation"); it != j.end()) readInterp(*it, label, clipInterp);
    if (auto it = j.find("wrap"); it != j.end()) {
        // A value that is not text becomes "", which matches no mode and so ends in the same
        // warning as an unknown word, with the ClipDef default left in place.
        std::string w = it->is_string() ? it->get<std::string>() : "";
        if (w == "once") clip->wrap = ClipWrap::Once;
        else if (w == "loop") clip->wrap = ClipWrap::Loop;
        else if (w == "pingpong") clip->wrap = ClipWrap::PingPong;
        else if (w == "clamp") clip->wrap = ClipWrap::Clamp;
        else logWarning("ANIM: " + label + ": \"wrap\" must be once, loop, pingpong or clamp; once is used");
    }

    // Latest key time over the tracks that are kept. With tracks ending at 0.5 and 2 it becomes 2
    // and serves as the duration when the file gives none.
    float lastKey = 0;
    if (auto it = j.find("tracks"); it != j.end()) {
        if (!it->is_array()) logWarning("ANIM: " + label + ": \"tracks\" must be a list");
        else
            for (size_t i = 0; i < it->size(); ++i) {
                const json& tj = (*it)[i];
                std::string where = label + ": track " + std::to_string(i);
                // The order of these tests matters: indexing a const JSON object needs the key to
                // exist, so contains must come before the brackets.
                if (!tj.is_object() || !tj.contains("path") || !tj["path"].is_string()) {
                    logWarning("ANIM: " + where + ": a track needs a \"path\" (\"\" for the object itself); left out");
                    continue;
                }
                TrackDef t;
                t.path = tj["path"].get<std::string>();
                // Both spellings of the object itself become "", because the player merges tracks
                // of different clips by comparing path strings.
                if (t.path == ".") t.path.clear();
                where += " (" + (t.path.empty() ? std::string("the object itself") : "'" + t.path + "'") + ")";
                t.interp = clipInterp;
                if (auto ij = tj.find("interpolation"); ij != tj.end()) readInterp(*ij, where, t.interp);
                if (auto pj = tj.find("position"); pj != tj.end()) {
                    if (!pj->is_array()) logWarning("ANIM: " + where + ": \"position\" must be a list of keys");
                    else
                        for (const json& k : *pj) {
                            float time;
                            Vec3 v;
                            if (!k.is_object() || !keyTime(k, where, time)) continue;
                            if (!k.contains("value") || !readVec3(k["value"], v)) {
                                logWarning("ANIM: " + where + ": a position key needs a \"value\" [x, y, z] of finite numbers; left out");
                                continue;
                            }
                            t.position.push_back({time, v});
                        }
                }
                if (auto rj = tj.find("rotation"); rj != tj.end()) {
                    if (!rj->is_array()) logWarning("ANIM: " + where + ": \"rotation\" must be a list of keys");
                    else
                        for (const json& k : *rj) {
                            float time;
                            if (!k.is_object() || !keyTime(k, where, time)) continue;
                            Vec3 e;
                            Quat q;
                            // Euler angles win when both forms are present and readable; an
                            // unreadable "euler" still falls through to "quat".
                            if (k.contains("euler") && readVec3(k["euler"], e)) {
                                q = Quat::euler(e);
                            } else if (k.contains("quat") && k["quat"].is_array() && k["quat"].size() == 4 &&
                                       std::all_of(k["quat"].begin(), k["quat"].end(), [](const json& n) { return n.is_number(); })) {
                                q = Quat(k["quat"][0].get<float>(), k["quat"][1].get<float>(), k["quat"][2].get<float>(),
                                         k["quat"][3].get<float>());
                                // A squared length under 1e-8 means a length under 0.0001, too
                                // short to give a dependable direction. Any other length is
                                // accepted and scaled: (0, 0, 0, 2) has a squared length of 4 and
                                // becomes (0, 0, 0, 1).
                                float len2 = dot(q, q);
                                if (!q.isFinite() || len2 < 1e-8f) {
                                    logWarning("ANIM: " + where + ": a rotation key has a zero or non-finite quaternion; left out");
                                    continue;
                                }
                                q = q.normalized();
                            } else {
                                logWarning("ANIM: " + where +
                                           ": a rotation key needs \"euler\" [x, y, z] or \"quat\" [x, y, z, w] of finite numbers; left out");
                                continue;
                            }
                            t.rotation.push_back({time, q});
                        }
                }
                // Sorting comes before back() is read below, since only then is the last element
                // also the latest key.
                sortKeys(t.position, where);
                sortKeys(t.rotation, where);
                if (t.position.empty() && t.rotation.empty()) {
                    logWarning("ANIM: " + where + ": no usable keys; left out");
                    continue;
                }
                if (!t.position.empty()) lastKey = std::max(lastKey, t.position.back().time);
                if (!t.rotation.empty()) lastKey = std::max(lastKey, t.rotation.back().time);
                clip->tracks.push_back(std::move(t));
            }
    }

    // An explicit duration may be longer than the keys, in which case sampling holds the last
    // key's value for the rest of the clip.
    clip->duration = lastKey;
    if (auto it = j.find("duration"); it != j.end()) {
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0)
            logWarning("ANIM: " + label + ": \"duration\" must be a number of at least 0; the last key's time is used");
        else
            clip->duration = it->get<float>();
    }
    if (lastKey > clip->duration + 1e-4f)
        logWarning("ANIM: " + label + ": keys run past the duration; they are never reached");
    // A single-pose clip gets a length of 1 so that dividing by the length stays finite. Its
    // duration stays as it was, so its events are still clamped against that.
    clip->length = clip->duration > 1e-4f ? clip->duration : 1.0f;

    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) logWarning("ANIM: " + label + ": \"events\" must be a list");
        else
            for (size_t i = 0; i < it->size(); ++i) {
                const json& ej = (*it)[i];
                std::string where = label + ": event " + std::to_string(i);
                if (!ej.is_object() || !ej.contains("function") || !ej["function"].is_string() ||
                    ej["function"].get<std::string>().empty()) {
                    logWarning("ANIM: " + where + ": an event needs a \"function\" (an operation name); left out");
                    continue;
                }
                EventDef e;
                e.function = ej["function"].get<std::string>();
                // The receiver is whatever sits on the animated object at run time; a name no
                // type has can never be received.
                if (!Registry::get().anyTypeHasOp(e.function)) {
                    logWarning("ANIM: " + where + ": \"function\": no type has an operation '" + e.function +
                               "'; left out");
                    continue;
                }
                e.time = 0;
                if (auto tj = ej.find("time"); tj != ej.end()) {
                    if (!tj->is_number() || !std::isfinite(tj->get<double>())) {
                        logWarning("ANIM: " + where + " '" + e.function + "': \"time\" must be a number; left out");
                        continue;
                    }
                    e.time = tj->get<float>();
                }
                // Needs the final duration, which is why events are read last. In a clip of 2
                // seconds an event at 2.5 moves to 2 and one at -1 moves to 0; an event without a
                // time stays at 0.
                if (e.time < 0 || e.time > clip->duration) {
                    logWarning("ANIM: " + where + " '" + e.function + "': time " + std::to_string(e.time) +
                               " lies outside the clip; it is moved to the nearest end");
                    e.time = std::clamp(e.time, 0.0f, clip->duration);
                }
                if (auto aj = ej.find("argument"); aj != ej.end() && !aj->is_null()) {
                    // Integers are tested before numbers in general because is_number is true for
                    // both. So 3 is passed as an integer and 3.5 as a double.
                    if (aj->is_boolean()) e.argument = Value(aj->get<bool>());
                    else if (aj->is_number_integer()) e.argument = Value(aj->get<int64_t>());
                    else if (aj->is_number()) e.argument = Value(aj->get<double>());
                    else if (aj->is_string()) e.argument = Value(aj->get<std::string>());
                    else logWarning("ANIM: " + where + " '" + e.function + "': the argument must be a number, text or true/false; none is passed");
                }
                clip->events.push_back(std::move(e));
            }
        // Stable, so events that share a time keep the order they have in the file.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const EventDef& a, const EventDef& b) { return a.time < b.time; });
    }
    // Unknown top-level keys are only reported, which brings misspellings such as "track" to light
    // without rejecting the clip.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "duration" && k != "wrap" && k != "interpolation" && k != "tracks" && k != "events")
            logWarning("ANIM: " + label + ": unknown key \"" + k + "\"");
    }
    return clip;
}

float wrapTime(float t, float length, ClipWrap wrap) {
    // Written as a negation so that a length that is not a number is caught along with zero and
    // negative ones.
    if (!(length > 0)) return 0;
    switch (wrap) {
    case ClipWrap::Loop: {
        // fmod keeps the sign of t, so negative times need the extra length: with length 2, -0.5
        // becomes 1.5. A time of exactly 2 gives 0, the start of the next pass.
        float r = std::fmod(t, length);
        return r < 0 ? r + length : r;
    }
    case ClipWrap::PingPong: {
        // One period is a pass forward and a pass back. With length 2, t = 3 lies in the second
        // half and gives 4 - 3 = 1; t = -1 is first shifted to 3 and gives 1 too.
        float r = std::fmod(t, 2 * length);
        if (r < 0) r += 2 * length;
        return r <= length ? r : 2 * length - r;
    }
    // Both modes hold the ends here; they differ in the player, which ends a Once clip when it
    // gets there.
    case ClipWrap::Once:
    case ClipWrap::Clamp: return std::clamp(t, 0.0f, length);
    }
    return 0;
}

namespace {

// Index of the last key at or before t (keys not empty, t inside the key range).
template <class K>
size_t segmentOf(const std::vector<K>& keys, float t) {
    // Finds the first key strictly later than t and steps back one. With keys at 0, 1, 1 and 2, t
    // = 1 gives index 2, the later of the equal pair.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    return size_t(it - keys.begin()) - 1;
}

// Position of t between two key times, from 0 to 1. Keys that practically coincide give 1, the
// later key, instead of dividing by almost nothing. Smooth eases both ends: 0.25 becomes 0.0625 *
// 2.5 = 0.15625, while 0.5 stays 0.5.
float fraction(float t, float a, float b, Interp interp) {
    float span = b - a;
    float f = span > 1e-9f ? (t - a) / span : 1.0f;
    f = clampf(f, 0, 1);
    if (interp == Interp::Smooth) f = f * f * (3 - 2 * f);
    return f;
}

} // namespace

// Holds the first value before the first key and the last value after the last one. These early
// returns also guarantee that segmentOf finds a key on each side, so keys[i + 1] exists.
Vec3 sampleKeys(const std::vector<Vec3Key>& keys, float t, Interp interp) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = segmentOf(keys, t);
    const Vec3Key& a = keys[i];
    const Vec3Key& b = keys[i + 1];
    return lerp(a.value, b.value, fraction(t, a.time, b.time, interp));
}

Quat sampleKeys(const std::vector<QuatKey>& keys, float t, Interp interp) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = segmentOf(keys, t);
    const QuatKey& a = keys[i];
    const QuatKey& b = keys[i + 1];
    // A normalized blend along the shorter arc: for keys a fraction of a turn apart it
    // differs from a true slerp by well under a degree, at a fraction of its cost.
    float f = fraction(t, a.time, b.time, interp);
    Quat q = b.value;
    // q and -q are the same rotation. A negative dot product means the stored signs would blend
    // the long way round, so one end is flipped.
    if (dot(a.value, q) < 0) q = Quat(-q.x, -q.y, -q.z, -q.w);
    return Quat(a.value.x + (q.x - a.value.x) * f, a.value.y + (q.y - a.value.y) * f, a.value.z + (q.z - a.value.z) * f,
                a.value.w + (q.w - a.value.w) * f)
        .normalized();
}

// Keeps JSON exceptions from reaching the caller. A clip that was partly filled when one is thrown
// is freed by its unique_ptr.
std::unique_ptr<ClipDef> parseClip(const std::string& text, const std::string& name, const std::string& label) {
    try {
        return readClip(text, name, label);
    } catch (const json::exception& e) { // a value the checks above missed: the clip is not used
        logError("ANIM: " + label + ": cannot be read (" + e.what() + ")");
        return nullptr;
    }
}

} // namespace ws
