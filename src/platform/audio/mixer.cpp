/*
 * Plays clips through a fixed pool of kVoices slots and sums them into interleaved stereo.
 * Starting a sound claims a slot and returns a handle, and later calls find the voice by that
 * handle or by its owner number. Either mix() renders the voices, or advance() moves them through
 * the same time with no output. A voice may start before its samples exist: unsampledClips()
 * reports such clips, giveSamples() attaches the data, and meanwhile the voice keeps time
 * silently. Public calls hold lock_ throughout, so control calls and mixing never see a
 * half-changed voice.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace ws::audio_detail {

// The low byte of a handle is the slot plus one, so handle 0 gives index -1 and finds nothing.
// Comparing the whole handle also rejects one whose slot has since been reused. It takes no lock
// itself: callers must already hold lock_.
Mixer::Voice* Mixer::find(uint32_t handle) {
    int index = int(handle & 0xff) - 1;
    if (index < 0 || index >= kVoices) return nullptr;
    Voice& v = voices_[size_t(index)];
    return v.active && handleOf(index, v.generation) == handle ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(uint32_t handle) const { return const_cast<Mixer*>(this)->find(handle); }

uint32_t Mixer::start(const VoiceStart& s, bool* stoleOne) {
    std::lock_guard g(lock_);
    if (stoleOne) *stoleOne = false;
    int slot = -1;
    for (int i = 0; i < kVoices; ++i)
        if (!voices_[size_t(i)].active) { slot = i; break; }
    if (slot < 0) {
        // The oldest one-shot gives way: a late crack of a rifle matters more than an old one.
        uint64_t oldest = UINT64_MAX;
        for (int i = 0; i < kVoices; ++i) {
            const Voice& v = voices_[size_t(i)];
            if (v.s.oneShot && v.order < oldest) { oldest = v.order; slot = i; }
        }
        // When every slot holds a voice that is not a one-shot, nothing is displaced and the
        // caller gets 0.
        if (slot < 0) return 0;
        if (stoleOne) *stoleOne = true;
    }
    Voice& v = voices_[size_t(slot)];
    v.s = s;
    v.pos = 0;
    // Source frames per output frame at pitch 1: a 44100 Hz clip on a 48000 Hz output steps
    // 0.91875.
    v.step = double(s.sampleRate) / double(outputRate_);
    // A new generation makes handles from the slot's previous use stale. It wraps at 24 bits and
    // skips 0.
    v.generation = (v.generation + 1) & 0xffffff;
    if (v.generation == 0) v.generation = 1;
    v.order = ++order_;
    v.active = s.frames > 0 && (s.samples || s.clip >= 0);
    return v.active ? handleOf(slot, v.generation) : 0;
}

void Mixer::stop(uint32_t handle) {
    std::lock_guard g(lock_);
    if (Voice* v = find(handle)) v->active = false;
}

void Mixer::stopOwner(uint32_t owner) {
    std::lock_guard g(lock_);
    for (Voice& v : voices_)
        if (v.active && v.s.owner == owner) v.active = false;
}

void Mixer::pauseOwner(uint32_t owner, bool paused) {
    std::lock_guard g(lock_);
    for (Voice& v : voices_)
        if (v.active && v.s.owner == owner) v.s.paused = paused;
}

// Volume and pitch reach all of the owner's active voices, but the loop flag changes only on the
// main one, so overlapping one-shots still end. A stale mainHandle leaves every loop flag alone.
void Mixer::setOwnerParams(uint32_t owner, float volume, float pitch, bool loop, uint32_t mainHandle) {
    std::lock_guard g(lock_);
    Voice* main = find(mainHandle);
    for (Voice& v : voices_) {
        if (!v.active || v.s.owner != owner) continue;
        v.s.gain = volume * v.s.oneShotScale;
        v.s.pitch = pitch;
        if (&v == main) v.s.loop = loop;
    }
}

bool Mixer::isActive(uint32_t handle) const {
    std::lock_guard g(lock_);
    return find(handle) != nullptr;
}

bool Mixer::isPaused(uint32_t handle) const {
    std::lock_guard g(lock_);
    const Voice* v = find(handle);
    return v && v->s.paused;
}

double Mixer::positionSeconds(uint32_t handle) const {
    std::lock_guard g(lock_);
    const Voice* v = find(handle);
    // Measured in the clip's own time, so at pitch 2 it runs twice as fast as the clock.
    return v ? v->pos / double(v->s.sampleRate) : 0.0;
}

int Mixer::ownerVoices(uint32_t owner) const {
    std::lock_guard g(lock_);
    int n = 0;
    for (const Voice& v : voices_) n += v.active && v.s.owner == owner;
    return n;
}

int Mixer::activeVoices() const {
    std::lock_guard g(lock_);
    int n = 0;
    for (const Voice& v : voices_) n += v.active;
    return n;
}

void Mixer::setPaused(bool p) {
    std::lock_guard g(lock_);
    paused_ = p;
}

bool Mixer::paused() const {
    std::lock_guard g(lock_);
    return paused_;
}

void Mixer::setMasterVolume(float v) {
    std::lock_guard g(lock_);
    master_ = v;
}

float Mixer::masterVolume() const {
    std::lock_guard g(lock_);
    return master_;
}

float Mixer::lastPeak() const {
    std::lock_guard g(lock_);
    return peak_;
}

// Moves a voice on without reading samples; the caller holds lock_. With 100 frames, position 90
// and an advance of 30, a looping voice lands on 20 and any other ends.
void Mixer::skip(Voice& v, int64_t frames) {
    if (!v.active || v.s.paused) return;
    const double inc = v.step * double(v.s.pitch);
    if (!(inc > 0)) return;
    const double n = double(v.s.frames);
    v.pos += inc * double(frames);
    if (v.pos < n) return;
    if (v.s.loop && n > 0) v.pos = std::fmod(v.pos, n);
    else v.active = false;
}

void Mixer::advance(int64_t frames) {
    if (frames <= 0) return;
    std::lock_guard g(lock_);
    peak_ = 0;
    if (paused_) return;
    for (Voice& v : voices_) skip(v, frames);
}

uint64_t Mixer::unsampledClips() const {
    std::lock_guard g(lock_);
    uint64_t clips = 0;
    // One bit per clip index, hence the limit of 64.
    for (const Voice& v : voices_)
        if (v.active && !v.s.samples && v.s.clip >= 0 && v.s.clip < 64) clips |= uint64_t(1) << v.s.clip;
    return clips;
}

// Stores the pointer without copying, so the samples must outlive the voices using them. The frame
// count must match because mix() reads up to the voice's own length.
void Mixer::giveSamples(int clip, const float* samples, int64_t frames) {
    std::lock_guard g(lock_);
    for (Voice& v : voices_)
        if (v.active && !v.s.samples && v.s.clip == clip && v.s.frames == frames) v.s.samples = samples;
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0 || !out) return;
    std::lock_guard g(lock_);
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    peak_ = 0;
    if (paused_) return; // everything holds its place
    for (Voice& v : voices_) {
        if (!v.active || v.s.paused) continue;
        if (!v.s.samples) { // not made yet: it keeps its time, silent
            skip(v, frames);
            continue;
        }
        const double inc = v.step * double(v.s.pitch);
        if (!(inc > 0)) continue; // pitch 0 holds the voice still
        const float gain = v.s.gain * master_;
        const float* x = v.s.samples;
        const int64_t n = v.s.frames;
        for (int i = 0; i < frames; ++i) {
            // Tested before each read, since the last step of an earlier block may have left the
            // position past the end.
            if (v.pos >= double(n)) {
                if (!v.s.loop) break;
                v.pos = std::fmod(v.pos, double(n));
            }
            const int64_t i0 = int64_t(v.pos);
            const float frac = float(v.pos - double(i0));
            const float a = x[i0];
            // Position 2.25 gives three quarters of x[2] plus a quarter of x[3]. After the last
            // frame a loop blends into its first sample, while other voices blend to silence.
            const float b = i0 + 1 < n ? x[i0 + 1] : (v.s.loop ? x[0] : 0.0f);
            const float s = (a + (b - a) * frac) * gain;
            out[2 * i] += s;
            out[2 * i + 1] += s;
            v.pos += inc;
        }
        // Frees the slot in the block where the clip ends, so start() can reuse it straight away.
        if (!v.s.loop && v.pos >= double(n)) v.active = false;
    }
    // Clamping waits until all voices are summed, so the peak is that of the final output and
    // never exceeds 1.
    float peak = 0;
    for (size_t i = 0; i < size_t(frames) * 2; ++i) {
        float s = std::clamp(out[i], -1.0f, 1.0f);
        out[i] = s;
        peak = std::max(peak, std::fabs(s));
    }
    peak_ = peak;
}

} // namespace ws::audio_detail
