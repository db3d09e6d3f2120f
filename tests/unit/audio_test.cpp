// Audio: the synthesised bank, sources (play, one-shot, pause, pitch, loop), the global
// pause, the mixer's output and what bad designer values do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <span>
#include <vector>

#include "app/game.h"
#include "platform/audio.h"
#include "platform/data/loader.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/registry.h"
#include "platform/scenes.h"

using namespace ws;

namespace {

/// A behaviour with a designer list of clips, as the hunting controller has.
class ClipList : public Behaviour {
public:
    std::vector<AudioClip> clips;
    AudioClip one;
};

class AudioTest : public ::testing::Test {
protected:
    // Runs before each test, so a test starts with its own engine, no sounds playing and no clips
    // made. The types are registered before the world is built.
    void SetUp() override {
        registerAllTypes();
        // Scene text refers to this class as "ClipListProbe" and sets its members through the keys
        // "clips" and "one"; SourcesAndClipListsComeFromSceneFiles depends on these spellings.
        Registry::get().type<ClipList>("ClipListProbe").field("clips", &ClipList::clips).field("one", &ClipList::one);
        setLogQuiet(true);
        world = makeWorld();
        // Taken last, so logged() ignores whatever building the world wrote to the log.
        mark = logNextSeq();
    }
    void TearDown() override {
        // The world goes first, while the log is still quiet, so anything it says on shutdown
        // stays out of the test output.
        world.reset();
        setLogQuiet(false);
    }
    static std::unique_ptr<Engine> makeWorld() {
        EngineConfig c;
        c.assetDir = std::string(WS_TEST_DATA_DIR) + "/assets";
        return std::make_unique<Engine>(c);
    }
    // Makes a source that stays silent until the test plays it: playOnAwake is cleared before the
    // clip is named. The object is called "Src " plus the clip, which the bad-values test looks
    // for in the log.
    AudioSource* source(const char* clip, bool loop = false) {
        GameObject* o = world->createObject(std::string("Src ") + clip);
        auto* s = o->addComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        s->loop = loop;
        return s;
    }
    /// Frames run until the source's clip stops, in seconds of real time (-1: it did not).
    double secondsUntilSilent(AudioSource* s, double limit) {
        // Measured in real time because sound ignores timeScale. A source that is already stopped
        // or paused gives 0, since isPlaying() is then false from the start.
        double start = world->time().realTime;
        while (s->isPlaying()) {
            // Checked before each frame, so a clip that never ends costs at most about one frame
            // beyond the limit instead of hanging the test.
            if (world->time().realTime - start > limit) return -1;
            world->runFrame();
        }
        return world->time().realTime - start;
    }
    // Headless, a frame moves sound on by dt, so frames(30) is half a second of sound.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->runFrame();
    }
    bool logged(const std::string& s) { return logContainsSince(mark, s); }
    Audio& audio() { return world->module<Audio>(); }

    std::unique_ptr<Engine> world;
    uint64_t mark = 0;
    // Length of one frame in seconds. Ends and positions move in whole frames, so the timing
    // checks allow two of them, about 0.033 s.
    const double dt = 1.0 / 60.0;
};

TEST_F(AudioTest, EveryClipIsMadeOnFirstUseTheSameEachTimeAndSounds) {
    // Must come before the loop, because asking for a clip's samples makes the clip.
    EXPECT_EQ(audio().clipsMade(), 0) << "nothing is made before it is needed";
    ASSERT_GE(Audio::clipNames().size(), 15u);
    std::vector<std::vector<float>> first;
    for (const std::string& name : Audio::clipNames()) {
        const ClipInfo* info = Audio::clipInfo(name);
        ASSERT_TRUE(info) << name;
        EXPECT_TRUE(info->sampleRate == 44100 || info->sampleRate == 48000) << name;
        EXPECT_GT(info->seconds(), 0.02) << name;
        EXPECT_LE(info->seconds(), info->seamlessLoop ? 16.0 : 10.0) << name; // ambient loops run longest
        auto s = audio().clipSamples(name);
        // The static clip info states a length without making the clip; this holds it to the
        // samples really made. Durations elsewhere in these tests are computed from that info.
        ASSERT_EQ(int64_t(s.size()), info->frames) << name;
        float peak = 0;
        bool finite = true;
        for (float x : s) {
            // Tracked apart from the peak because std::max(peak, NaN) returns peak: a NaN sample
            // would otherwise go unnoticed.
            finite = finite && std::isfinite(x);
            peak = std::max(peak, std::fabs(x));
        }
        EXPECT_TRUE(finite) << name;
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.3f) << name << " is (nearly) silent";
        // Copied because the span does not own its samples, and the world they came from is
        // destroyed before the comparison below.
        first.emplace_back(s.begin(), s.end());
    }
    // One clip made per name. Counted before the lookups of an unknown name below.
    EXPECT_EQ(audio().clipsMade(), int(Audio::clipNames().size()));
    EXPECT_TRUE(Audio::clipInfo("music_loop")->seamlessLoop);
    EXPECT_FALSE(Audio::clipInfo("nope"));
    EXPECT_TRUE(audio().clipSamples("nope").empty());

    // Reset first, so the old engine is gone before the new one is built; assignment alone would
    // have both alive for a moment.
    world.reset();
    world = makeWorld(); // another world makes them afresh, sample for sample
    for (size_t i = 0; i < Audio::clipNames().size(); ++i) {
        auto s = audio().clipSamples(Audio::clipNames()[i]);
        // The form of std::equal with four iterators also compares the lengths, so a shorter or
        // longer clip fails too.
        EXPECT_TRUE(std::equal(s.begin(), s.end(), first[i].begin(), first[i].end())) << Audio::clipNames()[i];
    }
}

TEST_F(AudioTest, PitchSetsHowLongAClipLasts) {
    const double len = Audio::clipInfo("rifle_shot")->seconds();
    // Pitch is playback speed: at 2 the clip must last half its length, at 0.5 twice its length.
    for (float pitch : {1.0f, 2.0f, 0.5f}) {
        AudioSource* s = source("rifle_shot");
        s->pitch = pitch;
        s->play();
        EXPECT_TRUE(s->isPlaying());
        double took = secondsUntilSilent(s, 10);
        // If the clip outlasts the 10 s limit, took is -1 and this check fails as well.
        EXPECT_NEAR(took, len / pitch, 2 * dt) << "pitch " << pitch;
    }
    // A 48000 Hz clip lasts its own length too (no drift from the rates differing).
    AudioSource* roar = source("roar");
    roar->play();
    EXPECT_NEAR(secondsUntilSilent(roar, 10), Audio::clipInfo("roar")->seconds(), 2 * dt);
}

TEST_F(AudioTest, PausesHoldTheirPlaceAndTimeScaleDoesNotSlowSound) {
    AudioSource* music = source("music_loop", true);
    music->play();
    frames(30);
    // 30 frames at 1/60 s each put the music at about 0.5 s.
    double t1 = music->time();
    EXPECT_NEAR(t1, 0.5, 2 * dt);

    music->pause(); // the source's own pause
    frames(30);
    // Compared without a frame's tolerance: a paused source must not creep forward at all.
    EXPECT_DOUBLE_EQ(music->time(), t1);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->voiceCount(), 1) << "paused, not stopped";
    music->unPause();
    frames(30);
    // Half a second past t1, not a whole one: the 30 frames spent paused do not count.
    EXPECT_NEAR(music->time(), t1 + 0.5, 2 * dt);

    // The global pause holds everything, one-shots too, and the mix is silent.
    audio().setPaused(true);
    double t2 = music->time();
    // Started during the pause, the click takes a voice at once but makes no progress until the
    // pause is lifted.
    music->playOneShot("ui_click");
    frames(30);
    EXPECT_DOUBLE_EQ(music->time(), t2);
    EXPECT_TRUE(music->isPlaying()) << "the global pause does not change isPlaying";
    EXPECT_EQ(music->voiceCount(), 2) << "the click waits";
    EXPECT_EQ(audio().lastPeak(), 0.0f);
    audio().setPaused(false);
    // 6 frames are 0.1 s, enough for the 0.06 s click to finish, while the looping music keeps its
    // voice.
    frames(6);
    EXPECT_EQ(music->voiceCount(), 1) << "the click played out after the pause";
    EXPECT_EQ(audio().lastPeak(), 0.0f) << "headless, nothing is mixed";

    // Sound follows real time: a frozen game still hears the music move on.
    world->time().timeScale = 0;
    double t3 = music->time();
    frames(30);
    EXPECT_NEAR(music->time(), t3 + 0.5, 2 * dt);
}

TEST_F(AudioTest, LoopsRepeatAndStopSwitchOffAndDestroySilence) {
    AudioSource* music = source("music_loop", true);
    music->play();
    // About 540 frames. After 9 s an 8 s loop has wrapped once and stands near 1 s.
    frames(int(9.0 / dt)); // past the 8 s loop
    EXPECT_TRUE(music->isPlaying());
    // time() is the place within the clip, not the total time played, so it stays below the clip's
    // length.
    EXPECT_LT(music->time(), 8.0);
    music->loop = false; // picked up by the next frame: it ends at its next end
    // Greater than 0 rules out two failures at once: stopping the moment loop is cleared (0) and
    // never stopping (-1). From near 1 s about 7 s remain, inside the limit of 10.
    EXPECT_GT(secondsUntilSilent(music, 10), 0);

    AudioSource* a = source("roar");
    a->play();
    a->playOneShot("bolt_start");
    // The source's own clip and its one-shot each hold a voice, and stop() must end both.
    EXPECT_EQ(a->voiceCount(), 2);
    a->stop();
    EXPECT_EQ(a->voiceCount(), 0);
    EXPECT_FALSE(a->isPlaying());

    // playOnAwake: every switch-on starts the clip; every switch-off stops it.
    a->playOnAwake = true;
    // The object is already active, so it has to be switched off before setActive(true) counts as
    // a switch-on.
    a->gameObject()->setActive(false);
    a->gameObject()->setActive(true);
    EXPECT_TRUE(a->isPlaying());
    a->gameObject()->setActive(false);
    // Counts voices over all sources. The music above has ended by now, so 0 shows that the roar
    // is gone.
    EXPECT_EQ(audio().activeVoices(), 0);
    // Switched on again so that there is a playing voice for the destruction to end.
    a->gameObject()->setActive(true);
    world->destroyImmediate(a->gameObject());
    EXPECT_EQ(audio().activeVoices(), 0);
}

// Headless no one hears a sound: it keeps its time, but its clip is made only once someone
// listens, and is then heard from where the sound has got to.
TEST_F(AudioTest, UnheardSoundsKeepTimeAndAreMadeWhenFirstHeard) {
    AudioSource* music = source("music_loop", true);
    AudioSource* click = source("ui_click");
    music->play();
    click->play();
    frames(30);
    EXPECT_EQ(audio().clipsMade(), 0) << "nothing heard, nothing made";
    EXPECT_NEAR(music->time(), 0.5, 2 * dt);
    EXPECT_FALSE(click->isPlaying()) << "the 0.06 s click ended on time";
    // Started while still headless, the roar is one of the two sounds that must be made when the
    // output changes below.
    music->playOneShot("roar");

    audio().setOutput(Audio::Output::External);
    EXPECT_EQ(audio().clipsMade(), 2) << "the music and the roar, still playing, are made; the click is not";
    // The mix is interleaved stereo, two floats per frame, so 1000 frames need 2000 floats. Other
    // buffers in these tests are sized the same way.
    std::vector<float> out(2 * 1000);
    audio().render(out.data(), 1000);
    EXPECT_GT(audio().lastPeak(), 0.01f) << "the sounds are heard, not silent";
    // 1000 frames at 48000 per second add about 0.021 s, giving about 0.521 s. Music that
    // restarted on being first heard would stand near 0.021 s and fail.
    EXPECT_NEAR(music->time(), 0.5 + 1000.0 / 48000, 2 * dt) << "from where they had got to";
    click->play();
    EXPECT_EQ(audio().clipsMade(), 3) << "with a listener a clip is made when it is played";
    EXPECT_TRUE(click->isPlaying());
}

TEST_F(AudioTest, ExternalOutputIsPulledByTheDeviceAndScalesWithVolume) {
    audio().setOutput(Audio::Output::External);
    AudioSource* s = source("ui_click");
    s->play();
    // One second of frames, far longer than the click, which would have ended headless. Here only
    // render() moves it on.
    frames(60);
    EXPECT_TRUE(s->isPlaying()) << "with an external output the frame loop does not advance sound";

    std::vector<float> loud(2 * 1000), quiet(2 * 1000);
    audio().render(loud.data(), 1000);
    // Even indices are left and odd ones right; each pair must match exactly.
    for (size_t i = 0; i < loud.size(); i += 2) ASSERT_EQ(loud[i], loud[i + 1]) << "mono clips sound the same left and right";
    float peak = audio().lastPeak();
    EXPECT_GT(peak, 0.1f);

    s->volume = 0.5f;
    // Playing again starts the clip from its beginning, so the same 1000 frames are measured as
    // before and the two peaks can be compared.
    s->play();
    world->runFrame(); // volume changes reach the sound at the next frame
    audio().render(quiet.data(), 1000);
    EXPECT_NEAR(audio().lastPeak(), peak * 0.5f, 1e-4f);

    s->mute = true;
    s->play();
    world->runFrame();
    audio().render(quiet.data(), 1000);
    EXPECT_EQ(audio().lastPeak(), 0.0f);

    // Until it has pulled the whole clip, the clip plays on.
    s->mute = false;
    s->play();
    // Counted in frames of the output rate, not of the clip's own rate, and rounded up. A clip of
    // 0.06 s at 48000 frames per second needs 2880.
    int need = int(std::ceil(Audio::clipInfo("ui_click")->seconds() * Audio::kOutputRate));
    std::vector<float> rest(2 * size_t(need));
    audio().render(loud.data(), 1000);
    EXPECT_TRUE(s->isPlaying());
    // With the 1000 frames already pulled this makes need + 1 in total, one past the end, so
    // rounding cannot leave the clip just short of finished.
    audio().render(rest.data(), need - 1000 + 1);
    EXPECT_FALSE(s->isPlaying());
}

// The stored music and effects volumes scale the two buses apart, from the next frame on.
TEST_F(AudioTest, MusicAndEffectsBusesFollowTheirStoredVolumes) {
    audio().setOutput(Audio::Output::External);
    AudioSource* s = source("ui_click");
    std::vector<float> buf(2 * 1000);
    // Replays the click on one of the two buses and returns its peak. The order matters: the frame
    // has to run between play() and render() for the bus choice and stored volumes to reach the
    // sound.
    auto peakOf = [&](bool music) {
        s->music = music;
        s->play();
        world->runFrame();
        audio().render(buf.data(), 1000);
        return audio().lastPeak();
    };
    const float full = peakOf(false);
    ASSERT_GT(full, 0.1f);
    // The store holds whole percentages: 25 becomes a gain of 0.25.
    world->store().setInt("MusicVolume", 25);
    EXPECT_NEAR(peakOf(true), full * 0.25f, 1e-4f);
    // The effects bus still gives its full peak, so the music setting has not leaked into it; the
    // zero below checks the other direction.
    EXPECT_NEAR(peakOf(false), full, 1e-4f);
    world->store().setInt("EffectsVolume", 0);
    EXPECT_EQ(peakOf(false), 0.0f);
    EXPECT_NEAR(peakOf(true), full * 0.25f, 1e-4f);
    // The gains are those taken up by the last frame that peakOf ran, so they match the stored 25
    // and 0.
    EXPECT_FLOAT_EQ(audio().musicGain(), 0.25f);
    EXPECT_FLOAT_EQ(audio().effectsGain(), 0.0f);
}

TEST_F(AudioTest, BadDesignerValuesAreLoggedAndPlaySafely) {
    AudioSource* unknown = source("no_such_clip");
    unknown->play();
    EXPECT_FALSE(unknown->isPlaying());
    EXPECT_TRUE(logged("AUDIO: no clip named 'no_such_clip'"));
    EXPECT_TRUE(logged("Src no_such_clip")) << "the message names the object";

    AudioSource* none = source("");
    none->play();
    EXPECT_TRUE(logged("has no clip to play"));

    AudioSource* nan = source("ui_click");
    nan->pitch = std::nanf("");
    nan->volume = std::numeric_limits<float>::infinity();
    nan->play();
    EXPECT_TRUE(logged("has pitch nan; playing at 1"));
    // With pitch replaced by 1 the clip must last its own length. The infinite volume must not
    // upset the timing either.
    EXPECT_NEAR(secondsUntilSilent(nan, 5), Audio::clipInfo("ui_click")->seconds(), 2 * dt);

    AudioSource* off = source("roar");
    // Switches off the component alone; its object stays active, and play() must still refuse.
    off->setEnabled(false);
    off->play();
    EXPECT_FALSE(off->isPlaying());
    EXPECT_TRUE(logged("is switched off and cannot play"));

    nan->playOneShot("ui_click", -3);
    EXPECT_TRUE(logged("one-shot volume"));

    audio().setMasterVolume(std::nanf(""));
    // A NaN never gets into the master volume, where it would spread to every sample multiplied by
    // it.
    EXPECT_EQ(audio().masterVolume(), 1.0f);
}

TEST_F(AudioTest, ManyOneShotsGiveWayOldestFirstAndPlayStillGetsAVoice) {
    AudioSource* gun = source("roar");
    // No frame runs in this test, so no shot can finish by itself: the voice count is kept down
    // only by newer shots replacing older ones.
    for (int i = 0; i < 100; ++i) gun->playOneShot("rifle_shot");
    EXPECT_EQ(audio().activeVoices(), Audio::kMaxVoices);
    gun->play();
    EXPECT_TRUE(gun->isPlaying()) << "the clip takes the place of the oldest one-shot";
    // The total has not grown: the clip was given the voice of a one-shot instead of an extra one.
    EXPECT_EQ(audio().activeVoices(), Audio::kMaxVoices);
}

TEST_F(AudioTest, SourcesAndClipListsComeFromSceneFiles) {
    LoadedFile f = loadSceneText(R"({"objects": [
        {"name": "Roar", "components": [{"type": "AudioSource", "clip": "roar", "volume": 0.8, "loop": true}]},
        {"name": "Manager", "components": [{"type": "ClipListProbe", "one": "ui_click",
            "clips": ["death_deer", "death_lion", "death_bear", "death_wolf", "death_elephant", "death_crocodile"]}]}
    ]})", "audio.json", world->templates());
    // Checked before anything is instantiated, so a mistake in the scene text shows up as that and
    // not as missing objects below.
    ASSERT_EQ(f.problems, 0);
    // Loading only yields the descriptions in roots; the live objects, and with them playOnAwake,
    // come from this call.
    world->instantiateAll(f.roots);
    auto* roar = world->find("Roar")->getComponent<AudioSource>();
    ASSERT_TRUE(roar);
    EXPECT_TRUE(roar->isPlaying()) << "playOnAwake is on unless the file says otherwise";
    EXPECT_FLOAT_EQ(roar->volume, 0.8f);
    auto* list = world->find("Manager")->getComponent<ClipList>();
    ASSERT_EQ(list->clips.size(), 6u);
    // A clip field holds a name, so a misspelt one would still load. Looking each up shows that
    // the bank knows it.
    for (const AudioClip& c : list->clips) EXPECT_TRUE(Audio::clipInfo(c.name)) << c.name;
    EXPECT_EQ(list->one.name, "ui_click");

    // The copy of a playing source plays only when told.
    GameObject* copy = world->instantiate(*world->find("Roar"));
    auto* again = copy->getComponent<AudioSource>();
    EXPECT_EQ(again->clip.name, "roar");
    EXPECT_TRUE(again->isPlaying()) << "its own playOnAwake started it";
    // The copy has voices of its own, so stopping them must not reach the original's.
    again->stop();
    EXPECT_TRUE(roar->isPlaying()) << "stopping the copy leaves the original";
}

TEST_F(AudioTest, OperationsThroughTheRegistry) {
    AudioSource* s = source("roar");
    // Operations are called by name with one Value; an empty Value stands for no argument.
    EXPECT_TRUE(world->callOperation(s, "Play", Value()));
    // Reads the playing state by field name through the type information instead of calling
    // isPlaying() directly.
    EXPECT_EQ(s->typeInfo()->field("isPlaying")->get(s).asBool(), true);
    world->callOperation(s, "Pause", Value());
    EXPECT_FALSE(s->isPlaying());
    world->callOperation(s, "UnPause", Value());
    world->callOperation(s, "PlayOneShot", Value("ui_click"));
    EXPECT_EQ(s->voiceCount(), 2);
    world->callOperation(s, "Stop", Value());
    EXPECT_EQ(s->voiceCount(), 0);
}

// ---- ambient loops of the hunting places ----------------------------------------------

const char* const kAmbientLoops[] = {"ambient_forest", "ambient_highlands", "ambient_savanna"};

// Root mean square, the average level of a stretch of sound. For samples 0.3 and -0.4 the squares
// sum to 0.25, their mean is 0.125 and the result about 0.354.
double rms(std::span<const float> s) {
    double e = 0;
    // Summed in double because half a second is already 22050 terms, over which float rounding
    // would build up.
    for (float x : s) e += double(x) * x;
    // An empty span gives 0 instead of the NaN of 0/0.
    return s.empty() ? 0 : std::sqrt(e / double(s.size()));
}

/// What a listener roughly hears of a clip: its spectrum frame by frame (2048 samples, Hann).
class Hearing {
public:
    // Cuts the clip into frames that do not overlap and keeps only their power spectra, so the
    // span need not outlive the constructor. The clip must hold at least 2048 samples, because
    // both measures need one frame or more.
    Hearing(std::span<const float> s, int rate) : rate_(rate) {
        // A last piece shorter than a frame is dropped. 12 s at 44100 Hz is 529200 samples, which
        // gives 258 whole frames.
        for (size_t at = 0; at + kFrame <= s.size(); at += kFrame) {
            std::vector<std::complex<double>> a(kFrame);
            // The Hann window is 0 at the frame's start and 1 at its middle. Without this fade the
            // cut edges would smear energy into bands where the clip has none.
            for (size_t i = 0; i < kFrame; ++i) a[i] = s[at + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kFrame));
            fft(a);
            std::vector<double>& power = frames_.emplace_back(kFrame / 2);
            // For real samples the upper half of the spectrum mirrors the lower, so 1024 bins are
            // enough. std::norm is the squared magnitude, that is, energy and not amplitude.
            for (size_t k = 0; k < kFrame / 2; ++k) power[k] = std::norm(a[k]);
        }
    }
    /// Share of the clip's energy between lo and hi Hz.
    double share(double lo, double hi) const {
        double in = 0, all = 0;
        // The kept bins all lie below half the rate, so the band from 0 to rate_ takes in every
        // one that band() counts. A completely silent clip would give 0/0.
        for (const auto& f : frames_) in += band(f, lo, hi), all += band(f, 0, rate_);
        return in / all;
    }
    /// How much a band's energy comes in bursts: its loudest frames (95th percentile) over
    /// its typical frame (the median). Steady sound is near 1.
    double burstiness(double lo, double hi) const {
        std::vector<double> e;
        for (const auto& f : frames_) e.push_back(band(f, lo, hi));
        std::sort(e.begin(), e.end());
        // With 258 sorted frames this divides entry 245 by entry 129. Using the 95th percentile
        // instead of the maximum keeps one stray frame from deciding the result.
        return e[e.size() * 95 / 100] / e[e.size() / 2];
    }

private:
    // Must be a power of two for fft(). At 44100 Hz it makes bins about 21.5 Hz wide.
    static constexpr size_t kFrame = 2048;
    double band(const std::vector<double>& f, double lo, double hi) const {
        double e = 0;
        // Starts at 1 because bin 0 is the constant offset, which no one hears.
        for (size_t k = 1; k < f.size(); ++k) {
            double hz = double(k) * rate_ / kFrame;
            // The lower edge counts and the upper does not, so neighbouring bands never share a
            // bin.
            if (hz >= lo && hz < hi) e += f[k];
        }
        return e;
    }
    // In-place radix-2 transform: first the samples are put in bit-reversed order, then ever
    // longer blocks are combined. The size must be a power of two.
    static void fft(std::vector<std::complex<double>>& a) {
        const size_t n = a.size();
        for (size_t i = 1, j = 0; i < n; ++i) {
            size_t bit = n >> 1;
            // Adds one to j from its top bit downwards, so that j is i with its bits reversed. For
            // n = 8, i = 1, 2, 3 give j = 4, 2, 6.
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            // Each pair is met twice, as (i, j) and as (j, i); swapping only when i < j keeps the
            // second meeting from undoing the first.
            if (i < j) std::swap(a[i], a[j]);
        }
        // Each pass merges pairs of finished transforms of len / 2 into one of len, so the passes
        // must run from short to long.
        for (size_t len = 2; len <= n; len <<= 1) {
            const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
            for (size_t i = 0; i < n; i += len) {
                std::complex<double> wk = 1;
                for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                    // Both inputs are copied before either is written, because the next line
                    // overwrites a[i + k].
                    auto u = a[i + k], v = a[i + k + len / 2] * wk;
                    a[i + k] = u + v;
                    a[i + k + len / 2] = u - v;
                }
            }
        }
    }
    int rate_;
    // One entry per frame, each with the power of 1024 bins; bin k lies at k * rate_ / 2048 Hz.
    std::vector<std::vector<double>> frames_;
};

TEST_F(AudioTest, AmbientLoopsRepeatWithoutASeamAndStayGentle) {
    float riflePeak = 0;
    // The yardstick for all three loops: a backdrop peaking at 0.4 passes only if the rifle peaks
    // above 0.8.
    for (float x : audio().clipSamples("rifle_shot")) riflePeak = std::max(riflePeak, std::fabs(x));
    for (const char* name : kAmbientLoops) {
        SCOPED_TRACE(name);
        const ClipInfo* info = Audio::clipInfo(name);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->sampleRate, 44100);
        EXPECT_TRUE(info->seamlessLoop);
        EXPECT_GE(info->seconds(), 12.0);
        EXPECT_LE(info->seconds(), 16.0);
        auto s = audio().clipSamples(name);
        ASSERT_EQ(int64_t(s.size()), info->frames);
        const size_t n = s.size(), rate = size_t(info->sampleRate);

        float peak = 0;
        for (float x : s) peak = std::max(peak, std::fabs(x));
        EXPECT_GE(peak, 0.3f);
        EXPECT_LE(peak, 0.4f);
        EXPECT_LT(peak, 0.5f * riflePeak) << "a backdrop, well below the rifle";
        // The place never falls silent: its quietest half second is still heard.
        double quietest = 1;
        // Steps through half seconds of 22050 samples; a shorter remainder is left out. Starting
        // from 1 is high enough, since no clip peaks above 0.4 here.
        for (size_t at = 0; at + rate / 2 <= n; at += rate / 2) quietest = std::min(quietest, rms(s.subspan(at, rate / 2)));
        EXPECT_GT(quietest, 0.01);

        // Across the seam the clip moves as it does either side of it: no jump bigger than the
        // steps of the 50 ms around it, and no bigger change of level than anywhere inside.
        const size_t near = rate / 20;
        double stepEnergy = 0;
        // The seam's own step, from s[n - 1] to s[0], is in neither loop, so a click there cannot
        // raise the limit it is judged by.
        for (size_t i = n - near; i + 1 < n; ++i) stepEnergy += std::pow(s[i + 1] - s[i], 2);
        for (size_t i = 0; i + 1 < near; ++i) stepEnergy += std::pow(s[i + 1] - s[i], 2);
        // Each loop adds near - 1 steps, hence 2 * near - 2: with near = 2205 that is 4408. The
        // result is the root mean square step.
        const double typicalStep = std::sqrt(stepEnergy / double(2 * near - 2));
        EXPECT_LE(std::fabs(s[0] - s[n - 1]), 4 * typicalStep);
        const size_t w = rate / 10;
        // The logarithm treats rising and falling alike: twice the level and half the level both
        // give about 0.69.
        auto levelChange = [&](std::span<const float> a, std::span<const float> b) { return std::fabs(std::log(rms(a) / rms(b))); };
        double insideWorst = 0;
        // Compares neighbouring windows of 100 ms, moving on by a quarter window so that a change
        // between two window edges is caught too. Starting at w leaves room for the first
        // left-hand window.
        for (size_t at = w; at + w <= n; at += w / 4) insideWorst = std::max(insideWorst, levelChange(s.subspan(at - w, w), s.subspan(at, w)));
        // The same comparison across the seam, where the clip's last window is followed by its
        // first.
        EXPECT_LE(levelChange(s.last(w), s.first(w)), insideWorst);
    }
}

TEST_F(AudioTest, AmbientLoopsEachSoundLikeTheirOwnPlace) {
    struct Character {
        const char* clip;
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        double (*measure)(const Hearing&);
    };
    const Character table[] = {
        {"ambient_forest", "birdsong comes and goes at 2.4-5 kHz", [](const Hearing& h) { return h.burstiness(2400, 5000); }},
        {"ambient_highlands", "the wind whistles at 0.6-2.4 kHz", [](const Hearing& h) { return h.share(600, 2400); }},
        {"ambient_savanna", "insects buzz above 3.6 kHz", [](const Hearing& h) { return h.share(3600, 22050); }},
    };
    std::vector<std::pair<std::string, Hearing>> heard;
    // Each clip is analysed once and reused by all the rows; analysing inside the loops below
    // would repeat the transforms for each comparison.
    for (const char* name : kAmbientLoops) heard.emplace_back(name, Hearing(audio().clipSamples(name), Audio::clipInfo(name)->sampleRate));
    for (const Character& c : table) {
        SCOPED_TRACE(std::string(c.clip) + ": " + c.what);
        // h.first is a std::string, so this compares the text of the names and not pointers.
        auto own = std::find_if(heard.begin(), heard.end(), [&](const auto& h) { return h.first == c.clip; });
        ASSERT_NE(own, heard.end());
        const double mine = c.measure(own->second);
        for (const auto& [name, other] : heard) {
            if (name == c.clip) continue;
            // A clear margin instead of a bare win: a share of 0.3 passes only against rivals
            // below 0.2.
            EXPECT_GT(mine, 1.5 * c.measure(other)) << "than " << name;
        }
    }
}

} // namespace
