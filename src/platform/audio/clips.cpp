#include "platform/audio/clips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ws::audio_detail {
namespace {

constexpr double kTau = 6.283185307179586;

/// Noise that depends on the clip alone (not on the run's random source).
struct Noise {
    uint32_t s;
    explicit Noise(std::string_view name) : s(2166136261u) {
        for (char c : name) s = (s ^ uint8_t(c)) * 16777619u;
        if (s == 0) s = 1;
    }
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s) / 2147483648.0f - 1.0f;
    }
};

/// One-pole low-pass: `a` near 1 keeps only the low rumble.
struct LowPass {
    float a, y = 0;
    float operator()(float x) { return y += (1 - a) * (x - y); }
};

double decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }

double attackRelease(double t, double len, double attack, double release) {
    if (t < attack) return t / attack;
    if (t > len - release) return std::max(0.0, (len - t) / release);
    return 1;
}

void normalise(std::vector<float>& v, float peak) {
    float m = 0;
    for (float x : v) m = std::max(m, std::fabs(x));
    if (m > 0)
        for (float& x : v) x *= peak / m;
}

/// A short metallic click at `at` seconds: a noise tick and a ringing tone.
void click(std::vector<float>& out, int rate, double at, double ringHz, float level, Noise& n) {
    for (size_t i = size_t(at * rate); i < out.size(); ++i) {
        double t = double(i) / rate - at;
        if (t > 0.06) break;
        out[i] += level * float(n.next() * decay(t, 0.003) + 0.6 * std::sin(kTau * ringHz * t) * decay(t, 0.012));
    }
}

void rifleShot(std::vector<float>& out, int rate) {
    Noise n("rifle_shot");
    LowPass boom{0.97f}, tail{0.995f};
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        float w = n.next();
        double crack = w * decay(t, 0.010);
        double body = boom(w) * 6.0 * decay(t, 0.12);
        double thump = std::sin(kTau * 55 * t) * decay(t, 0.08);
        double echo = tail(w) * 18.0 * decay(t, 0.35) * std::min(1.0, t / 0.05);
        out[i] = float(crack + body + thump + echo);
    }
    normalise(out, 0.9f);
}

void boltStart(std::vector<float>& out, int rate) {
    Noise n("bolt_start");
    click(out, rate, 0.0, 2800, 1.0f, n);
    click(out, rate, 0.12, 2300, 0.8f, n);
    normalise(out, 0.8f);
}

void boltEnd(std::vector<float>& out, int rate) {
    Noise n("bolt_end");
    click(out, rate, 0.0, 3400, 0.9f, n);
    click(out, rate, 0.09, 3000, 1.0f, n);
    normalise(out, 0.8f);
}

void reloadStart(std::vector<float>& out, int rate) {
    Noise n("reload_start");
    LowPass slide{0.8f};
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        out[i] = float(slide(n.next()) * attackRelease(t - 0.05, 0.25, 0.03, 0.08) * (t > 0.05 && t < 0.3) * 0.6);
    }
    click(out, rate, 0.34, 1900, 1.0f, n);
    normalise(out, 0.8f);
}

void reloadEnd(std::vector<float>& out, int rate) {
    Noise n("reload_end");
    click(out, rate, 0.0, 2500, 0.7f, n);
    click(out, rate, 0.15, 1800, 1.0f, n);
    normalise(out, 0.8f);
}

/// A voiced call: a tone of `harmonics` partials gliding from f0 to f1, with tremolo and
/// breath noise. The animals' cries, the roar and the scream are all made from it.
void voiced(std::vector<float>& out, int rate, std::string_view name, double f0, double f1, int harmonics,
            double noise, double wobbleHz, double wobbleDepth, double attack, double release) {
    Noise n(name);
    LowPass breath{0.9f};
    const double len = double(out.size()) / rate;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double u = t / len;
        double f = f0 + (f1 - f0) * u * u * (3 - 2 * u); // smooth glide
        f *= 1 + wobbleDepth * std::sin(kTau * wobbleHz * t);
        phase += kTau * f / rate;
        double s = 0;
        for (int k = 1; k <= harmonics; ++k) s += std::sin(phase * k) / k;
        s += noise * breath(n.next()) * 3;
        out[i] = float(s * attackRelease(t, len, attack, release));
    }
    normalise(out, 0.9f);
}

void roar(std::vector<float>& out, int rate) { voiced(out, rate, "roar", 95, 70, 9, 0.35, 6, 0.12, 0.25, 0.6); }
void deathDeer(std::vector<float>& out, int rate) { voiced(out, rate, "death_deer", 700, 360, 4, 0.08, 9, 0.05, 0.03, 0.3); }
void deathLion(std::vector<float>& out, int rate) { voiced(out, rate, "death_lion", 170, 90, 8, 0.4, 5, 0.1, 0.08, 0.5); }
void deathBear(std::vector<float>& out, int rate) { voiced(out, rate, "death_bear", 125, 70, 8, 0.35, 4, 0.08, 0.1, 0.6); }
void deathWolf(std::vector<float>& out, int rate) { voiced(out, rate, "death_wolf", 620, 420, 3, 0.05, 3, 0.02, 0.15, 0.6); }
void deathElephant(std::vector<float>& out, int rate) { voiced(out, rate, "death_elephant", 460, 300, 10, 0.1, 7, 0.03, 0.05, 0.4); }
void deathCrocodile(std::vector<float>& out, int rate) { voiced(out, rate, "death_crocodile", 90, 60, 5, 0.9, 11, 0.15, 0.05, 0.5); }
void scream(std::vector<float>& out, int rate) { voiced(out, rate, "civilian_scream", 900, 1150, 4, 0.12, 7, 0.04, 0.05, 0.35); }

void uiClick(std::vector<float>& out, int rate) {
    Noise n("ui_click");
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        out[i] = float((std::sin(kTau * 1500 * t) + 0.2 * n.next()) * decay(t, 0.008));
    }
    normalise(out, 0.7f);
}

/// Eight seconds at 120 beats a minute: A minor, F, C, G; bass on the beats, arpeggio on the
/// eighths. The end of the loop meets its start on a beat, as any two bars meet.
void musicLoop(std::vector<float>& out, int rate) {
    static const double roots[4] = {220.0, 174.61, 261.63, 196.0};
    static const double chord[3] = {1.0, 1.2599, 1.4983}; // minor-ish third and fifth above
    const double beat = 0.5, eighth = 0.25;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        int bar = int(t / 2.0) % 4;
        double root = roots[bar];
        double tb = std::fmod(t, beat), te = std::fmod(t, eighth);
        int step = int(t / eighth) % 8;
        double bass = std::sin(kTau * root * 0.5 * tb) * decay(tb, 0.18) * std::min(1.0, tb / 0.004);
        double note = root * chord[step % 3] * (step >= 4 ? 2.0 : 1.0);
        double tri = 2 / kTau * std::asin(std::sin(kTau * note * te));
        double arp = tri * decay(te, 0.07) * std::min(1.0, te / 0.003);
        out[i] = float(0.6 * bass + 0.35 * arp);
    }
    normalise(out, 0.6f);
}

ClipRecipe recipe(const char* name, int rate, double seconds, void (*make)(std::vector<float>&, int),
                  bool loops = false) {
    ClipRecipe r;
    r.info.name = name;
    r.info.sampleRate = rate;
    r.info.frames = int64_t(std::llround(seconds * rate));
    r.info.seamlessLoop = loops;
    r.make = make;
    return r;
}

} // namespace

const std::vector<ClipRecipe>& clipRecipes() {
    static const std::vector<ClipRecipe> all = {
        recipe("rifle_shot", 44100, 0.9, rifleShot),
        recipe("bolt_start", 48000, 0.3, boltStart),
        recipe("bolt_end", 48000, 0.25, boltEnd),
        recipe("reload_start", 44100, 0.5, reloadStart),
        recipe("reload_end", 44100, 0.35, reloadEnd),
        recipe("roar", 48000, 2.0, roar),
        recipe("death_deer", 44100, 0.9, deathDeer),
        recipe("death_lion", 44100, 1.4, deathLion),
        recipe("death_bear", 44100, 1.5, deathBear),
        recipe("death_wolf", 48000, 1.6, deathWolf),
        recipe("death_elephant", 48000, 1.3, deathElephant),
        recipe("death_crocodile", 44100, 1.0, deathCrocodile),
        recipe("civilian_scream", 44100, 1.3, scream),
        recipe("music_loop", 44100, 8.0, musicLoop, true),
        recipe("ui_click", 48000, 0.06, uiClick),
    };
    return all;
}

int clipIndex(std::string_view name) {
    const auto& all = clipRecipes();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].info.name == name) return int(i);
    return -1;
}

std::vector<float> synthesise(int index) {
    const ClipRecipe& r = clipRecipes()[size_t(index)];
    std::vector<float> out(size_t(r.info.frames), 0.0f);
    r.make(out, r.info.sampleRate);
    return out;
}

} // namespace ws::audio_detail
