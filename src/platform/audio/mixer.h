// The mixer behind Audio: a fixed set of voices, each a clip being played with its own
// position, pitch and gain, summed into interleaved stereo frames. Every call takes the
// mixer's lock, so an audio device thread may pull frames while the game thread starts and
// stops sounds. Nothing here allocates after construction.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

namespace ws::audio_detail {

/// What a new voice plays.
struct VoiceStart {
    const float* samples = nullptr; // mono, owned by the clip bank for the world's life
    int64_t frames = 0;
    /// The bank's index of the clip; with `samples` null the voice only keeps time until
    /// giveSamples() hands it what it plays (no one has heard it yet). -1: none.
    int clip = -1;
    int sampleRate = 48000;
    uint32_t owner = 0;      // the source's id; group operations act on it
    float gain = 1;          // source volume times the one-shot's scale, mute applied
    float oneShotScale = 1;  // kept so later volume changes keep the one-shot's scale
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    bool paused = false;     // started held (the source is paused)
};

class Mixer {
public:
    static constexpr int kVoices = 48;

    explicit Mixer(int outputRate) : outputRate_(outputRate) {}

    /// Starts a voice; returns its handle (never 0). When every voice is taken, the oldest
    /// one-shot gives way; a clip started by play() when all voices hold such clips gets 0.
    uint32_t start(const VoiceStart& v, bool* stoleOne);
    void stop(uint32_t handle);
    void stopOwner(uint32_t owner);
    void pauseOwner(uint32_t owner, bool paused);
    /// Source settings for every voice of `owner`. `loop` applies to its play() clip only.
    void setOwnerParams(uint32_t owner, float volume, float pitch, bool loop, uint32_t mainHandle);
    bool isActive(uint32_t handle) const;
    bool isPaused(uint32_t handle) const;
    /// Position of a voice in seconds of its clip; 0 for a voice that is gone.
    double positionSeconds(uint32_t handle) const;
    int ownerVoices(uint32_t owner) const;
    int activeVoices() const;

    void setPaused(bool p);
    bool paused() const;
    void setMasterVolume(float v);
    float masterVolume() const;
    float lastPeak() const;

    /// Bank indices (bit i: clip i, below 64) of the active voices that have no samples yet.
    uint64_t unsampledClips() const;
    /// Hands every active voice of `clip` that has no samples yet its samples (`frames` long,
    /// which must be the length it was started with).
    void giveSamples(int clip, const float* samples, int64_t frames);

    /// Overwrites `frames` stereo frames of `out`, advancing every unpaused voice (one without
    /// samples moves on silently).
    void mix(float* out, int frames);
    /// Advances every unpaused voice by `frames` output frames as mix() would, without
    /// making a sample (no one listens: the null output). The peak reads 0.
    void advance(int64_t frames);

private:
    struct Voice {
        VoiceStart s;
        double pos = 0;   // in clip frames
        double step = 1;  // clip frames per output frame at pitch 1
        uint32_t generation = 0;
        uint64_t order = 0; // start order, for giving way
        bool active = false;
    };
    /// Moves `v` on by `frames` output frames without making a sample.
    static void skip(Voice& v, int64_t frames);
    Voice* find(uint32_t handle);
    const Voice* find(uint32_t handle) const;
    static uint32_t handleOf(int index, uint32_t generation) { return (generation << 8) | uint32_t(index + 1); }

    mutable std::mutex lock_;
    std::array<Voice, kVoices> voices_{};
    int outputRate_;
    uint64_t order_ = 0;
    bool paused_ = false;
    float master_ = 1;
    float peak_ = 0;
};

} // namespace ws::audio_detail
