/*
 * Connects audio sources on scene objects to the mixer, which holds the actual voices. A source
 * enrolls on first use and gets an owner id; play() and playOneShot() describe a voice and start
 * it under that id. At the start of a frame, sources that may be sounding push their current
 * settings to their voices. With the null output the frame also advances the voices by elapsed
 * time, and samples are made only when asked for directly or when an output is listening.
 */
#include "platform/audio.h"
#include "platform/store.h"
#include "platform/stored_setting.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_set>

#include "platform/audio/clips.h"
#include "platform/audio/mixer.h"
#include "platform/log.h"

namespace ws {

using audio_detail::Mixer;
using audio_detail::VoiceStart;

struct Audio::Bank {
    // By recipe index; empty until first played here. The samples are shared by the process.
    std::vector<std::shared_ptr<const std::vector<float>>> made;
    // Counts the clips this world has taken, including ones the process had already made for
    // another world.
    int count = 0;
    std::unordered_set<std::string> warned; // unknown names already reported
};

namespace {
std::string where(const Component* c) { return c->describe(); }
} // namespace

// The table gets one empty slot per recipe, so a recipe index can be used on it directly.
Audio::Audio(Engine& world)
    : world_(world), bank_(std::make_unique<Bank>()), mixer_(std::make_unique<Mixer>(kOutputRate)) {
    bank_->made.resize(audio_detail::clipRecipes().size());
}

// Sources can outlive the module. With audio_ null their calls return early and their destructors
// do not try to withdraw.
Audio::~Audio() {
    for (AudioSource* s : sources_) {
        s->audio_ = nullptr;
        s->id_ = 0;
        s->mainVoice_ = 0;
    }
}

// Built once, on the first call, in recipe order.
const std::vector<std::string>& Audio::clipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& r : audio_detail::clipRecipes()) n.emplace_back(r.info.name);
        return n;
    }();
    return names;
}

const ClipInfo* Audio::clipInfo(std::string_view name) {
    int i = audio_detail::clipIndex(name);
    return i < 0 ? nullptr : &audio_detail::clipRecipes()[size_t(i)].info;
}

std::span<const float> Audio::clipSamples(std::string_view name) {
    int i = audio_detail::clipIndex(name);
    if (i < 0) return {};
    auto& slot = bank_->made[size_t(i)];
    if (!slot) {
        slot = audio_detail::sharedSamples(i);
        ++bank_->count;
    }
    return *slot;
}

int Audio::clipsMade() const { return bank_->count; }

// Null means an unknown name, warned about once per name and world. For a known clip the facts are
// returned even when samples is set to null: the length alone is enough to time a sound nobody
// hears.
const ClipInfo* Audio::samplesFor(const AudioClip& clip, const AudioSource* who, const std::vector<float>** samples) {
    const int i = audio_detail::clipIndex(clip.name);
    if (i < 0) {
        if (bank_->warned.insert(clip.name).second)
            logWarning("AUDIO: no clip named '" + clip.name + "' (asked for by " + where(who) + "); it stays silent");
        return nullptr;
    }
    // With no one listening a sound is only timed: it is made when it is first heard.
    if (output_ != Output::Null) clipSamples(clip.name);
    *samples = bank_->made[size_t(i)].get();
    return &audio_detail::clipRecipes()[size_t(i)].info;
}

void Audio::setOutput(Output o) {
    // Voices started under the null output may have no samples, so these are supplied before the
    // output changes. The mask has one bit per clip index, and unmade & (unmade - 1) drops the
    // lowest one: binary 10100 gives index 2, then 4, then ends.
    if (o != Output::Null)
        for (uint64_t unmade = mixer_->unsampledClips(); unmade; unmade &= unmade - 1) {
            const int i = std::countr_zero(unmade);
            const std::span<const float> s = clipSamples(audio_detail::clipRecipes()[size_t(i)].info.name);
            mixer_->giveSamples(i, s.data(), int64_t(s.size()));
        }
    output_ = o;
}

void Audio::setPaused(bool paused) { mixer_->setPaused(paused); }
bool Audio::paused() const { return mixer_->paused(); }

void Audio::setMasterVolume(float volume) {
    // std::clamp does not turn a NaN into a number, so non-finite values are refused here and the
    // old volume stays.
    if (!std::isfinite(volume)) {
        logWarning("AUDIO: master volume must be a number from 0 to 1; it stays " + std::to_string(masterVolume()));
        return;
    }
    mixer_->setMasterVolume(std::clamp(volume, 0.0f, 1.0f));
}
float Audio::masterVolume() const { return mixer_->masterVolume(); }

void Audio::render(float* out, int frames) { mixer_->mix(out, frames); }
float Audio::lastPeak() const { return mixer_->lastPeak(); }
int Audio::activeVoices() const { return mixer_->activeVoices(); }

uint32_t Audio::enroll(AudioSource* s) {
    s->slot_ = sources_.size();
    sources_.push_back(s);
    // Ids start at 1 and are not handed out again when a source withdraws, leaving 0 to mean not
    // enrolled.
    return nextSourceId_++;
}

// Silences the source and forgets it. The voices are stopped first, while the id is still known.
// Clearing audio_ is what lets onDestroy() and the destructor both ask for this without doing it
// twice.
void Audio::withdraw(AudioSource* s) {
    mixer_->stopOwner(s->id_);
    size_t i = s->slot_;
    if (i < sources_.size() && sources_[i] == s) {
        // The last source fills the gap and learns its new slot; when the source is itself the
        // last, this changes nothing before the pop.
        sources_[i] = sources_.back();
        sources_[i]->slot_ = i;
        sources_.pop_back();
    }
    s->audio_ = nullptr;
    s->id_ = 0;
    s->mainVoice_ = 0;
}

namespace {
// Designer values can be anything a scene file or a script wrote; the mixer gets sane ones.
float saneVolume(AudioSource& s, bool& warned) {
    // The flag belongs to the source, so a bad value that is read again every frame is reported
    // once.
    float v = s.volume;
    if (!std::isfinite(v)) {
        if (!warned) logWarning("AUDIO: " + where(&s) + " has volume " + std::to_string(v) + "; playing at 1");
        warned = true;
        v = 1;
    }
    // The clamp comes before the bus gain: volume 2 on a bus at 0.5 gives 0.5, not 1. Mute gives 0
    // while the voice keeps running.
    return s.mute ? 0.0f : std::clamp(v, 0.0f, 1.0f) * s.busGain();
}
float sanePitch(AudioSource& s, bool& warned) {
    float p = s.pitch;
    if (!std::isfinite(p)) {
        if (!warned) logWarning("AUDIO: " + where(&s) + " has pitch " + std::to_string(p) + "; playing at 1");
        warned = true;
        p = 1;
    }
    // A negative pitch becomes 0; sounds are not played backwards.
    return std::clamp(p, 0.0f, 3.0f);
}
} // namespace

void Audio::frameBegin() {
    const SettingsStore& st = world_.store();
    // Both bus gains are refreshed before the loop, since saneVolume() reads them through
    // busGain(). A stored 80 becomes 0.8.
    musicGain_ = float(storedSetting(st, kMusicVolumeKey, 0, 100, 100)) / 100.0f;
    effectsGain_ = float(storedSetting(st, kEffectsVolumeKey, 0, 100, 100)) / 100.0f;
    for (AudioSource* s : sources_) {
        if (!s->sounding_) continue;
        mixer_->setOwnerParams(s->id_, saneVolume(*s, s->warnedVolume_), sanePitch(*s, s->warnedPitch_), s->loop,
                               s->mainVoice_);
        // A clip that has run out gives up its handle here. Once no one-shots remain either, the
        // source is skipped in later frames until it plays again.
        if (s->mainVoice_ && !mixer_->isActive(s->mainVoice_)) s->mainVoice_ = 0;
        if (!s->mainVoice_ && mixer_->ownerVoices(s->id_) == 0) s->sounding_ = false;
    }
    // With an external output the device moves the sounds on through render(); advancing here as
    // well would run them too fast.
    if (output_ != Output::Null) return;
    // The mixer takes whole frames, so the fraction is carried over to avoid drift. At 333.3
    // frames per call it advances 333, 333, 333 and then 334.
    owedFrames_ += world_.time().unscaledDeltaTime * kOutputRate;
    int n = int(owedFrames_);
    owedFrames_ -= n;
    mixer_->advance(n); // no one hears it: the voices move on, nothing is mixed
}

// ---- AudioSource ------------------------------------------------------------------------

float AudioSource::busGain() const {
    if (!audio_) return 1;
    return music ? audio_->musicGain_ : audio_->effectsGain_;
}

// The link to the module, the id, the voice handle and the pause state keep their defaults, so a
// copy enrolls by itself and does not control the original's sounds.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o), clip(o.clip), volume(o.volume), pitch(o.pitch), loop(o.loop), playOnAwake(o.playOnAwake), mute(o.mute),
      music(o.music) {}

AudioSource::~AudioSource() {
    if (audio_) audio_->withdraw(this);
}

// Enrolls the source on first use. Returns null while it has no object or the object has no world,
// and callers then do nothing.
Audio* AudioSource::audio() {
    if (audio_) return audio_;
    GameObject* o = gameObject();
    Engine* w = o ? o->world() : nullptr;
    if (!w) return nullptr;
    audio_ = &w->module<Audio>();
    id_ = audio_->enroll(this);
    return audio_;
}

// Needs an enrolled source, because id_ goes into the voice as its owner; both callers go through
// audio() first.
bool AudioSource::voiceFor(Audio& a, const AudioClip& c, float volumeScale, VoiceStart& v) {
    const std::vector<float>* samples = nullptr;
    const ClipInfo* info = a.samplesFor(c, this, &samples);
    if (!info) return false;
    // May be null under the null output; the frame count still lets the voice run its length.
    v.samples = samples ? samples->data() : nullptr;
    v.frames = info->frames;
    v.clip = audio_detail::clipIndex(c.name);
    v.sampleRate = info->sampleRate;
    v.owner = id_;
    v.gain = saneVolume(*this, warnedVolume_) * volumeScale;
    v.pitch = sanePitch(*this, warnedPitch_);
    return true;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        logWarning("AUDIO: " + where(this) + " is switched off and cannot play");
        return;
    }
    Audio* a = audio();
    if (!a) return;
    // Only the previous run of the main clip is stopped; one-shots go on.
    if (mainVoice_) a->mixer_->stop(mainVoice_);
    mainVoice_ = 0;
    pausedBySource_ = false;
    // The pause applies to the whole owner, so starting the clip also releases one-shots that
    // pause() was holding.
    a->mixer_->pauseOwner(id_, false);
    if (clip.empty()) {
        logWarning("AUDIO: " + where(this) + " has no clip to play");
        return;
    }
    VoiceStart v;
    if (!voiceFor(*a, clip, 1, v)) return;
    v.loop = loop;
    mainVoice_ = a->mixer_->start(v, nullptr);
    // Stays set when no voice was free, because earlier one-shots may still need their settings
    // pushed.
    sounding_ = mainVoice_ != 0 || sounding_;
    if (!mainVoice_) logWarning("AUDIO: every voice is busy; " + where(this) + " cannot play '" + clip.name + "'");
}

// Starts an extra voice and leaves mainVoice_ alone, so isPlaying() and time() do not notice it.
void AudioSource::playOneShot(const AudioClip& c, float volumeScale) {
    if (!isActiveAndEnabled()) {
        logWarning("AUDIO: " + where(this) + " is switched off and cannot play '" + c.name + "'");
        return;
    }
    Audio* a = audio();
    if (!a) return;
    if (c.empty()) {
        logWarning("AUDIO: " + where(this) + " was asked for a one-shot without a clip");
        return;
    }
    // Scales above 1 are let through: source volume 0.5 with scale 2 gives gain 1 on a full bus.
    if (!std::isfinite(volumeScale) || volumeScale < 0) {
        logWarning("AUDIO: one-shot volume " + std::to_string(volumeScale) + " on " + where(this) + "; playing at 1");
        volumeScale = 1;
    }
    VoiceStart v;
    if (!voiceFor(*a, c, volumeScale, v)) return;
    // Passed apart from the gain, because frameBegin() later pushes the source volume without this
    // scale.
    v.oneShotScale = volumeScale;
    v.oneShot = true;
    // A one-shot asked for while the source is paused starts held, and unPause() releases it with
    // the others.
    v.paused = pausedBySource_;
    bool stole = false;
    uint32_t h = a->mixer_->start(v, &stole);
    sounding_ = sounding_ || h != 0;
    if (!h || stole) {
        // A busy moment, not a fault of any one source: said once per world.
        if (!a->toldBusy_) logInfo("AUDIO: more than " + std::to_string(Audio::kMaxVoices) + " sounds at once; the oldest one-shots give way");
        a->toldBusy_ = true;
    }
}

// A source that never enrolled has no voices to hold, so the call does nothing and is not
// remembered.
void AudioSource::pause() {
    if (!audio_) return;
    pausedBySource_ = true;
    audio_->mixer_->pauseOwner(id_, true);
}

void AudioSource::unPause() {
    if (!audio_) return;
    pausedBySource_ = false;
    audio_->mixer_->pauseOwner(id_, false);
}

// sounding_ is left as it is; the next frameBegin() clears it when it finds no voices.
void AudioSource::stop() {
    if (!audio_) return;
    audio_->mixer_->stopOwner(id_);
    mainVoice_ = 0;
    pausedBySource_ = false;
}

// mainVoice_ is cleared only in frameBegin() after a clip runs out, so the mixer is asked whether
// the voice is still alive.
bool AudioSource::isPlaying() const {
    return audio_ && mainVoice_ && !pausedBySource_ && audio_->mixer_->isActive(mainVoice_);
}

double AudioSource::time() const { return audio_ && mainVoice_ ? audio_->mixer_->positionSeconds(mainVoice_) : 0.0; }

int AudioSource::voiceCount() const { return audio_ ? audio_->mixer_->ownerVoices(id_) : 0; }

// Switching off stops the sounds, so switching on again starts the clip from its beginning instead
// of resuming it.
void AudioSource::onEnable() {
    if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    if (audio_) audio_->withdraw(this);
}

namespace {
bool isPlayingOf(const AudioSource& s) { return s.isPlaying(); }
double timeOf(const AudioSource& s) { return s.time(); }
} // namespace

// PlayOneShot is bound to the variant that takes a plain name, wraps it in an AudioClip and plays
// it at the default scale of 1.
void AudioSource::bind(Registry& r) {
    r.type<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("music", &AudioSource::music)
        .property<bool>("isPlaying", &isPlayingOf, nullptr)
        .property<double>("time", &timeOf, nullptr)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op("Pause", &AudioSource::pause)
        .op("UnPause", &AudioSource::unPause)
        .op("PlayOneShot", &AudioSource::playOneShotNamed);
}

void registerAudioTypes(Registry& r) { AudioSource::bind(r); }

} // namespace ws
