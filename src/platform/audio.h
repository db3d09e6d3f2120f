// Audio: the synthesised clip bank, audio sources, the global pause and the mixer.
//
// Every sound of the game is made by code when it is first heard (rifle shot, bolt,
// reload, roar, six animal death cries, the civilian's scream, the music loop, the UI
// click, and the ambient loops of the three hunting places: mountain forest, snowy
// highlands, savanna water hole): no sound files to ship or load, and the same samples on
// every machine. Clips are mono, 44100 or 48000 samples per second; scene files name them
// ("clip": "roar").
//
// Playback follows real time as a listener hears it: the time scale does not slow sounds
// down (the rifle lowers its source's pitch for slow motion), and the global pause stops
// every source where it is, one-shots included, until it is lifted.
//
// The mixer produces interleaved stereo float frames at 48000 Hz on demand through
// Audio::render(), shaped as an audio device callback. Headless (the default output) each
// frame moves the sounds on by its own duration without mixing them, and a clip no one has
// heard is not even made; the window switches the output to External (which makes the clips
// of the sounds already playing) and lets its audio device pull instead.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace ws {

class Registry;

/// A clip of the bank by name ("rifle_shot"); empty for none. Scene files write the name.
struct AudioClip {
    std::string name;

    AudioClip() = default;
    AudioClip(std::string n) : name(std::move(n)) {}
    AudioClip(const char* n) : name(n) {}
    bool empty() const { return name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

namespace detail {
template <> struct FieldTraits<AudioClip> {
    static FieldType type() { return {ValueKind::String}; }
    static Value to(const AudioClip& c) { return Value(c.name); }
    static void from(const Value& v, AudioClip& out) { out.name = v.asString(); }
};
} // namespace detail

/// What the bank knows of a clip without making it.
struct ClipInfo {
    /// Name as scene files write it.
    std::string_view name;
    /// Samples per second: 44100 or 48000.
    int sampleRate = 44100;
    /// Length in samples (mono).
    int64_t frames = 0;
    /// Whether the clip is made to repeat seamlessly (the music loop).
    bool seamlessLoop = false;
    /// Length in seconds (a rifle shot is about 0.9).
    double seconds() const { return double(frames) / double(sampleRate); }
};

class AudioSource;

namespace audio_detail {
class Mixer;
struct VoiceStart;
}

/// The world's audio: clip bank, sources, global pause, master volume and the mixer.
class Audio : public FrameService {
public:
    /// Output sample rate of the mixer, frames per second.
    static constexpr int kOutputRate = 48000;
    /// Interleaved channels of the mixer's output (left, right).
    static constexpr int kOutputChannels = 2;
    /// Sounds that can play at once; a one-shot beyond that replaces the oldest one-shot.
    static constexpr int kMaxVoices = 48;

    /// Where the mixed frames go.
    enum class Output {
        Null,     ///< headless: every frame pulls and drops its own duration of frames
        External, ///< an audio device pulls through render(); the frame loop does not
    };

    explicit Audio(Engine& world);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // ---- the clip bank -----------------------------------------------------------------
    /// Every clip name of the bank, in a fixed order.
    static const std::vector<std::string>& clipNames();
    /// The clip's facts, or null for a name the bank does not have. Makes nothing.
    static const ClipInfo* clipInfo(std::string_view name);
    /// The clip's mono samples in [-1, 1], made on first use; empty for an unknown name.
    std::span<const float> clipSamples(std::string_view name);
    /// How many clips have been made so far in this world (they are made lazily).
    int clipsMade() const;

    // ---- global state ------------------------------------------------------------------
    /// Pauses (true) or resumes every sound; paused sounds keep their place.
    void setPaused(bool paused);
    bool paused() const;
    /// Gain applied to the whole mix, 0..1 (default 1); NaN or out of range is clamped.
    void setMasterVolume(float volume);
    float masterVolume() const;

    // ---- output ------------------------------------------------------------------------
    /// Chooses who pulls the mixer (Null by default). Stop the device before the world goes.
    /// Leaving Null makes the clips of the sounds already playing, which no one heard yet.
    void setOutput(Output o);
    Output output() const { return output_; }
    /// Writes `frames` interleaved stereo frames at kOutputRate into `out` (overwriting it)
    /// and advances every sound by that much. Safe to call from an audio device's thread.
    void render(float* out, int frames);
    /// Largest absolute sample of the last render (0 when it was silent, and with the null
    /// output, which advances the sounds without mixing them).
    float lastPeak() const;
    /// Sounds currently held by the mixer (playing or paused).
    int activeVoices() const;

    /// The bus volumes in force, 0..1: the stored "MusicVolume" and "EffectsVolume" percent
    /// (stored_setting.h), read at the start of every frame.
    float musicGain() const { return musicGain_; }
    float effectsGain() const { return effectsGain_; }

    // ---- frame hooks -------------------------------------------------------------------
    /// Pushes the sources' volume, pitch, mute and loop to their sounds; headless, mixes
    /// this frame's unscaled duration.
    void frameBegin() override;

private:
    friend class AudioSource;
    struct Bank;

    uint32_t enroll(AudioSource* s);
    void withdraw(AudioSource* s);
    /// The clip's facts for playing from `who`, and in `samples` what it plays: made on first
    /// use while someone listens; with the null output only what this world made already, else
    /// null. Null with a warning naming the source when the name is unknown.
    const ClipInfo* samplesFor(const AudioClip& clip, const AudioSource* who, const std::vector<float>** samples);

    Engine& world_;
    std::unique_ptr<Bank> bank_;
    std::unique_ptr<audio_detail::Mixer> mixer_;
    std::vector<AudioSource*> sources_;
    double owedFrames_ = 0;
    uint32_t nextSourceId_ = 1;
    Output output_ = Output::Null;
    bool toldBusy_ = false;
    float musicGain_ = 1, effectsGain_ = 1; // the stored bus volumes, 0..1, read each frame
};

/// A sound source on a scene object: plays its clip, one-shots on top, pause and pitch.
/// Sounds stop when the source is switched off or destroyed.
class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    /// Copies designer state only; a copy plays nothing until told.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    /// The clip play() plays.
    AudioClip clip;
    /// Loudness, 0..1 (typical 1).
    float volume = 1;
    /// Playback speed and pitch together, 0..3 (1 is as recorded; 0.5 an octave lower).
    float pitch = 1;
    /// Whether play() repeats the clip until stopped.
    bool loop = false;
    /// Whether the clip starts by itself each time the source is switched on.
    bool playOnAwake = true;
    /// Silences the source without stopping it.
    bool mute = false;
    /// Plays on the music bus (the stored music volume) rather than the effects bus.
    bool music = false;
    /// The volume of this source's bus in force, 0..1 (1 outside a world).
    float busGain() const;

    /// Starts the clip from its beginning (restarts it when it already plays).
    void play();
    /// Plays `c` once on top of whatever plays, at `volumeScale` times the source volume.
    void playOneShot(const AudioClip& c, float volumeScale = 1);
    /// Holds the clip and the one-shots where they are.
    void pause();
    /// Resumes what pause() held.
    void unPause();
    /// Stops the clip and the one-shots.
    void stop();
    /// The clip started by play() is sounding: not finished, not stopped, not paused by
    /// pause(). The global pause does not change it. One-shots do not count.
    bool isPlaying() const;
    /// Position of the clip started by play(), seconds from its start; 0 when none.
    double time() const;
    /// Sounds of this source held by the mixer, the clip and one-shots.
    int voiceCount() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void bind(Registry& r);

private:
    friend class Audio;
    Audio* audio();

    /// Fills the common part of a sound's start (samples, rate, owner, gain, pitch); false
    /// when the clip cannot be had.
    bool voiceFor(Audio& a, const AudioClip& c, float volumeScale, audio_detail::VoiceStart& v);
    void playOneShotNamed(std::string name) { playOneShot(AudioClip(std::move(name))); }

    Audio* audio_ = nullptr;
    uint32_t id_ = 0;       // the mixer's owner id; 0 until enrolled
    size_t slot_ = 0;       // position in Audio::sources_
    uint32_t mainVoice_ = 0; // the mixer's handle of the clip started by play()
    bool pausedBySource_ = false;
    bool sounding_ = false; // may hold voices, so the frame pushes its settings to them
    bool warnedVolume_ = false, warnedPitch_ = false; // bad values are reported once per source
};

/// Registers AudioSource.
void registerAudioTypes(Registry& r);

} // namespace ws
