#include "platform/audio/clips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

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

// ---- ambient loops ---------------------------------------------------------------------
// An ambient loop has no seam because every part of it repeats in the clip's length: each
// place on the ring has its own fixed noise value, and the filters run over the end of the
// ring before the kept lap so they reach the start in the state they leave the end in; slow
// swells and pulse trains make whole cycles per loop; a call that runs past the end carries
// on at the start.

/// The clip being made, seen as a ring of samples.
struct Ring {
    std::vector<float>& out;
    int rate;
    size_t n;
    Ring(std::vector<float>& o, int r) : out(o), rate(r), n(o.size()) {}
    double seconds() const { return double(n) / rate; }
    /// Where a bed's filters start: far enough before the end for the slowest of them (a
    /// 1.8 Hz flutter, 0.09 s to fall by 1/e) to forget its zero state.
    size_t settleFrom() const { return n - std::min(n, size_t(rate)); }
};

/// Walks a bed from settleFrom() to the end, then once round the ring with keep() true.
/// Beds are plain loops over it, so their filters stay in registers.
struct Walk {
    size_t i, n, from, left;
    explicit Walk(const Ring& r) : i(r.settleFrom()), n(r.n), from(i), left(n - from + n) {}
    explicit operator bool() const { return left > 0; }
    bool keep() const { return left <= n; }
    /// The kept lap has come round to where the walk began: noise starts over, so each place
    /// hears the value it had on the first visit.
    bool replay() const { return i == from && left <= n; }
    void operator++() {
        --left;
        if (++i == n) i = 0;
    }
};

/// A bed's noise stream, seeded by its own name, that Walk::replay() starts over.
struct BedNoise {
    std::string_view name;
    Noise z;
    explicit BedNoise(std::string_view n) : name(n), z(n) {}
    float next() { return z.next(); }
    void replay() { z = Noise(name); }
};

/// A phase 0..1 making a whole number of cycles per loop (the nearest to `hz`), stepped once
/// per step of a Walk; kept as an exact fraction so the last cycle ends on the first.
struct Phasor {
    uint64_t cycles, n, acc;
    Phasor(const Ring& r, double hz)
        : cycles(uint64_t(std::max(1.0, std::round(hz * r.seconds())))), n(r.n), acc(uint64_t(r.settleFrom()) * cycles % n) {}
    double next() {
        double p = double(acc) * (1.0 / double(n));
        acc += cycles;
        if (acc >= n) acc -= n;
        return p;
    }
};

/// One-pole coefficient for a low-pass at `hz`.
float pole(double hz, int rate) { return float(std::exp(-kTau * hz / rate)); }

/// Two-pole state-variable filter; band() has unit gain at its centre whatever its Q.
struct Svf {
    float low = 0, bandOut = 0;
    /// `f` is 2 sin(pi fc / rate) (tune()), `q` is 1/Q.
    float band(float x, float f, float q) {
        low += f * bandOut;
        float high = x - low - q * bandOut;
        bandOut += f * high;
        return bandOut * q;
    }
};
float tune(double hz, int rate) { return float(2 * std::sin(kTau / 2 * hz / rate)); }

/// A slow control (swell, gust) worked out every kStep samples and read in between: it
/// changes far slower than the samples do, and sines per sample would cost the most.
struct Slow {
    static constexpr size_t kStep = 64;
    std::vector<float> v;
    size_t n;
    template <class F> Slow(const Ring& r, F&& f) : n(r.n) {
        size_t m = (n + kStep - 1) / kStep;
        v.resize(m + 1);
        for (size_t k = 0; k < m; ++k) v[k] = float(f(double(k * kStep) / double(n)));
        v[m] = v[0];
    }
    float operator()(size_t i) const {
        size_t k = i / kStep, at = k * kStep;
        float frac = at + kStep <= n ? float(i - at) * (1.0f / kStep) : float(i - at) / float(n - at);
        return v[k] + (v[k + 1] - v[k]) * frac;
    }
};

/// A smooth swell in 0..1 from whole cycles per loop: {cycles, weight, phase} each.
struct Wave { int cycles; double weight, phase; };
template <size_t N> double swell(double u, const Wave (&waves)[N]) {
    double s = 0, w = 0;
    for (const Wave& x : waves) {
        s += x.weight * std::sin(kTau * x.cycles * u + x.phase);
        w += x.weight;
    }
    return 0.5 + 0.5 * s / w;
}

/// A bump around `centre` (0..1 of the loop) that wraps round; `sharp` 10 is a few seconds wide.
double bump(double u, double centre, double sharp) { return std::exp(sharp * (std::cos(kTau * (u - centre)) - 1)); }

/// Adds `voice(t)` (t seconds into the call) from `at` seconds into the loop for `seconds`;
/// what runs past the end is heard at the start.
template <class Voice> void place(Ring& r, double at, double seconds, float level, Voice&& voice) {
    const long long n = (long long)r.n, first = std::llround(at * r.rate) % n;
    size_t i = size_t(first < 0 ? first + n : first); // a call may start before the loop's start
    const size_t len = std::min(r.n, size_t(seconds * r.rate));
    const double dt = 1.0 / r.rate;
    for (size_t k = 0; k < len; ++k) {
        r.out[i] += level * float(voice(double(k) * dt));
        if (++i == r.n) i = 0;
    }
}

/// sin(2 pi x) for x in turns, within 4e-6: the library sine per sample of every call would
/// be most of a loop's making.
double sinTurns(double x) {
    double t = x - std::floor(x + 0.5); // -0.5..0.5
    if (t > 0.25) t = 0.5 - t;
    else if (t < -0.25) t = -0.5 - t;
    const double y = kTau * t, y2 = y * y;
    return y * (1 + y2 * (-1.0 / 6 + y2 * (1.0 / 120 + y2 * (-1.0 / 5040 + y2 * (1.0 / 362880)))));
}

/// How a caller's notes sound: overtones, vibrato, hoarseness, and how far away it is.
struct Timbre {
    double h2 = 0.1, h3 = 0;            // second and third partial, relative to the first
    double vibratoHz = 0, vibrato = 0;  // rate and depth (0.03 is 3 % of the pitch)
    double rough = 0;                   // noise in the amplitude, 0..1
    double farHz = 8000;                // air and trees take the top off distant calls
    double attack = 0.3, release = 0.3; // of each note, as parts of its length
};

/// One note of a call: from `at` seconds into the loop, `len` long, gliding f0 to f1 (Hz).
struct Note { double at, len, f0, f1; float level; };

void sing(Ring& r, const Note& n, const Timbre& tb, Noise& z) {
    LowPass far{pole(tb.farHz, r.rate)}, hoarse{pole(300, r.rate)};
    double ph = 0; // turns
    const double perSample = 1.0 / r.rate;
    place(r, n.at, n.len, n.level, [&](double t) {
        double u = t / n.len;
        double f = n.f0 + (n.f1 - n.f0) * u;
        if (tb.vibrato > 0) f *= 1 + tb.vibrato * sinTurns(tb.vibratoHz * t);
        ph += f * perSample;
        if (ph >= 1) ph -= 1;
        double s1 = sinTurns(ph), c1 = sinTurns(ph + 0.25); // the overtones from these
        double s = s1 * (1 + tb.h2 * 2 * c1 + tb.h3 * (3 - 4 * s1 * s1));
        if (tb.rough > 0) s *= 1 + tb.rough * 4 * hoarse(z.next());
        double e = std::min({1.0, u / tb.attack, (1 - u) / tb.release});
        return far(float(s * e * e * (3 - 2 * e))); // smoothstep: no click at either end
    });
}

/// `count` notes from `at`, one every `every` seconds, each gliding f0 to f1; each note is
/// `pitchStep` times the pitch and `levelStep` times the level of the one before.
void series(Ring& r, double at, int count, double every, double len, double f0, double f1, float level,
            const Timbre& tb, Noise& z, double pitchStep = 1, double levelStep = 1) {
    for (int k = 0; k < count; ++k) {
        double p = std::pow(pitchStep, k);
        sing(r, {at + k * every, len, f0 * p, f1 * p, level * float(std::pow(levelStep, k))}, tb, z);
    }
}

/// A mountain forest: wind in the trees, birdsong, a woodpecker and a cuckoo far off.
void ambientForest(std::vector<float>& out, int rate) {
    Ring r(out, rate);
    static const Wave windWaves[] = {{1, 1.0, 0.3}, {2, 0.6, 2.1}, {3, 0.35, 4.0}, {5, 0.2, 1.2}};
    Slow wind(r, [](double u) { return swell(u, windWaves); });
    // A low breath under a leafy rustle that rises with the swell and flutters on its own.
    BedNoise breath("ambient_forest/wind"), leaves("ambient_forest/leaves");
    LowPass lo1{pole(380, rate)}, lo2 = lo1, leafLo{pole(1800, rate)}, leafTop{pole(7000, rate)}, flutter{pole(2.5, rate)};
    for (Walk k(r); k; ++k) {
        const size_t i = k.i;
        if (k.replay()) breath.replay(), leaves.replay();
        float low = lo2(lo1(breath.next()));
        float w = leaves.next();
        float rustle = leafTop(w - leafLo(w));
        float f = flutter(w);
        if (!k.keep()) continue;
        float s = wind(i);
        float leafGain = std::clamp(0.45f + 70 * f, 0.1f, 1.4f) * s * s;
        out[i] = 2.2f * low * (0.45f + 0.55f * s) + 0.55f * rustle * leafGain;
    }

    // Birdsong: a handful of callers, each its own song, at fixed uneven times.
    Noise z("ambient_forest/birds");
    const Timbre chirp{.h2 = 0.15, .attack = 0.2, .release = 0.5};
    const Timbre whistle{.h2 = 0.05, .vibratoHz = 28, .vibrato = 0.01, .attack = 0.15, .release = 0.3};
    const Timbre trill{.h2 = 0.2, .farHz = 9000, .attack = 0.3, .release = 0.4};
    const Timbre cuckoo{.h2 = 0.12, .h3 = 0.04, .farHz = 1400, .attack = 0.12, .release = 0.35};
    series(r, 0.55, 3, 0.11, 0.06, 3200, 4700, 0.5f, chirp, z);                 // quick rising chirps
    series(r, 1.9, 3, 0.42, 0.17, 2950, 2850, 0.35f, whistle, z);               // "tee-chu" x3
    series(r, 2.1, 3, 0.42, 0.2, 2350, 2250, 0.32f, whistle, z);
    series(r, 3.35, 2, 0.75, 0.2, 690, 670, 0.28f, cuckoo, z);                  // distant cuckoo
    series(r, 3.6, 2, 0.75, 0.3, 575, 545, 0.28f, cuckoo, z);
    series(r, 5.2, 16, 0.052, 0.038, 4100, 3500, 0.36f, trill, z, 0.992, 0.97); // falling trill
    series(r, 6.95, 2, 0.13, 0.07, 5200, 3900, 0.42f, chirp, z);                // falling pair
    // Knocks on hollow wood far off, quickening and fading.
    LowPass far{pole(2500, rate)};
    double at = 8.15;
    for (int k = 0; k < 14; ++k, at += 0.058 - 0.0012 * k) {
        place(r, at, 0.03, float(std::pow(0.93, k)), [&, ph = 0.0](double t) mutable {
            ph += kTau * 1150 / rate;
            return far(float(z.next() * decay(t, 0.0012) + 0.7 * std::sin(ph) * decay(t, 0.005)));
        });
    }
    series(r, 9.6, 2, 0.5, 0.19, 3350, 3200, 0.33f, whistle, z);
    series(r, 9.82, 2, 0.5, 0.22, 2650, 2550, 0.3f, whistle, z);
    series(r, 10.9, 9, 0.06, 0.045, 3300, 2900, 0.3f, trill, z, 0.985, 0.95);
    series(r, 12.3, 4, 0.14, 0.07, 4600, 3300, 0.42f, chirp, z, 0.97, 0.9);
    series(r, 13.75, 3, 0.11, 0.06, 3400, 4800, 0.4f, chirp, z); // the last one runs over the end into the start
    normalise(out, 0.35f);
}

/// Snowy highlands: strong cold gusts whistling over rock, a raven and an eagle, far apart.
void ambientHighlands(std::vector<float>& out, int rate) {
    Ring r(out, rate);
    // Uneven gusts round the loop over a steady base, each a couple of seconds long.
    struct Gust { double centre, strength, sharp; };
    static const Gust gusts[] = {{0.04, 0.75, 14}, {0.25, 0.45, 30}, {0.43, 0.9, 9}, {0.66, 0.55, 22}, {0.84, 0.65, 16}};
    Slow gust(r, [](double u) {
        double g = 0.22;
        for (const Gust& x : gusts) g += x.strength * bump(u, x.centre, x.sharp);
        return std::min(g, 1.0);
    });
    // Two narrow bands make the hollow whistle, their pitch rising with the wind, over a low
    // roar and a cold hiss that only the strong gusts bring.
    BedNoise air("ambient_highlands/air"), edge("ambient_highlands/edge");
    LowPass lo1{pole(140, rate)}, lo2 = lo1, hissLo{pole(2500, rate)}, hissTop{pole(8000, rate)}, flutter{pole(1.8, rate)};
    Svf w1, w2;
    const float q1 = 1.0f / 14, q2 = 1.0f / 20, perHz = float(kTau / rate); // tune() is 2 pi f / rate this low
    for (Walk k(r); k; ++k) {
        const size_t i = k.i;
        if (k.replay()) air.replay(), edge.replay();
        float a = air.next(), e = edge.next();
        float g = std::min(1.0f, gust(i) * std::clamp(1 + 90 * flutter(e), 0.6f, 1.4f));
        float fc = 470 + 430 * g;
        float whistle = w1.band(a, fc * perHz, q1) + 0.6f * w2.band(a, 2.07f * fc * perHz, q2);
        float rumble = lo2(lo1(a));
        float hiss = hissTop(e - hissLo(e));
        if (!k.keep()) continue;
        out[i] = 2.6f * rumble * (0.35f + 0.9f * g) + 3.2f * whistle * g * std::sqrt(g) + 0.22f * hiss * g * g;
    }

    // A raven croaking far down the slope, an eagle crying high up; sparse.
    Noise z("ambient_highlands/birds");
    const Timbre raven{.h2 = 0.9, .h3 = 0.7, .vibratoHz = 35, .vibrato = 0.04, .rough = 0.6, .farHz = 2200,
                       .attack = 0.1, .release = 0.45};
    const Timbre eagle{.h2 = 0.25, .h3 = 0.05, .vibratoHz = 11, .vibrato = 0.025, .rough = 0.1, .farHz = 3800,
                       .attack = 0.08, .release = 0.5};
    auto caw = [&](double at, double pitch, float level) {
        sing(r, {at, 0.3, 440 * pitch, 380 * pitch, level}, raven, z);
        sing(r, {at, 0.3, 880 * pitch, 760 * pitch, 0.4f * level}, raven, z); // the croak's rasp
    };
    caw(3.6, 1.0, 0.2f);
    caw(4.17, 0.98, 0.2f);
    caw(4.8, 0.95, 0.18f);
    sing(r, {10.2, 1.0, 2350, 1650, 0.2f}, eagle, z);
    series(r, 11.45, 3, 0.26, 0.16, 2150, 1900, 0.15f, eagle, z, 0.98, 0.85);
    caw(13.5, 0.96, 0.15f);
    normalise(out, 0.35f);
}

/// Savanna by a water hole: a warm breeze, cicadas and crickets, hornbills and a dove, water.
void ambientSavanna(std::vector<float>& out, int rate) {
    Ring r(out, rate);
    static const Wave breezeWaves[] = {{1, 1.0, 1.7}, {2, 0.5, 0.4}, {4, 0.3, 2.9}};
    Slow breeze(r, [](double u) { return swell(u, breezeWaves); });
    // The cicadas' chorus swells and fades a few times a loop but never quite stops.
    static const Wave chorusWaves[] = {{5, 1.0, 0.0}, {3, 0.4, 1.3}};
    Slow chorus(r, [](double u) {
        double s = swell(u, chorusWaves);
        return 0.3 + 0.7 * s * s;
    });
    // A tymbal pulse: a short rounded burst at the start of each cycle.
    auto pulse = [](double ph, double width) {
        double x = ph / width;
        return x < 1 ? float(16 * x * x * (1 - x) * (1 - x)) : 0.0f;
    };
    BedNoise air("ambient_savanna/breeze"), bugs("ambient_savanna/cicada");
    LowPass lo1{pole(260, rate)}, lo2 = lo1;
    Svf cicada, cricketBand;
    Phasor tymbal(r, 135), cricket(r, 32), chirps(r, 2.3);
    const float fCicada = tune(4700, rate), qCicada = 1.0f / 5, fCricket = tune(6300, rate), qCricket = 1.0f / 40;
    for (Walk k(r); k; ++k) {
        const size_t i = k.i;
        if (k.replay()) air.replay(), bugs.replay();
        float warm = lo2(lo1(air.next()));
        float b = bugs.next();
        float buzz = cicada.band(b, fCicada, qCicada);
        float ring = cricketBand.band(b, fCricket, qCricket);
        float beat = pulse(tymbal.next(), 0.45), chirp = pulse(cricket.next(), 0.5);
        bool chirping = chirps.next() < 0.25; // a cricket's chirp: three or four pulses
        if (!k.keep()) continue;
        out[i] = warm * (0.4f + 0.6f * breeze(i)) + 0.9f * buzz * chorus(i) * (0.35f + beat) +
                  1.6f * ring * (chirping ? chirp : 0.0f);
    }

    Noise z("ambient_savanna/calls");
    // Hornbill hoots far across the plain, quickening; a dove's soft "coo-COO-coo" nearer.
    const Timbre hoot{.h2 = 0.45, .h3 = 0.15, .farHz = 1200, .attack = 0.25, .release = 0.5};
    const Timbre dove{.h2 = 0.06, .vibratoHz = 22, .vibrato = 0.006, .farHz = 1800, .attack = 0.2, .release = 0.45};
    double at = 1.3;
    for (int k = 0; k < 5; ++k, at += 0.55 - 0.06 * k) sing(r, {at, 0.2, 240, 205, 0.3f * float(1 - 0.08 * k)}, hoot, z);
    at = 7.7;
    for (int k = 0; k < 4; ++k, at += 0.5 - 0.07 * k) sing(r, {at, 0.2, 215, 185, 0.27f}, hoot, z);
    for (double start : {4.4, 11.2}) {
        sing(r, {start, 0.24, 540, 525, 0.2f}, dove, z);
        sing(r, {start + 0.34, 0.42, 600, 555, 0.24f}, dove, z);
        sing(r, {start + 0.84, 0.3, 520, 495, 0.18f}, dove, z);
    }
    // Water lapping at the edge of the hole: soft low splashes at uneven times, now and then a drip.
    const double fallSplash = std::exp(-1 / (0.11 * rate)), fallDrip = std::exp(-1 / (0.012 * rate));
    for (double t = 0.2; t < r.seconds() - 0.3; t += 0.85) {
        double when = t + 0.3 * z.next();
        double centre = 420 + 160 * z.next();
        float level = 0.4f + 0.12f * z.next();
        // The splash settles lower as the ripple runs out.
        place(r, when, 0.45, level, [&, lap = Svf{}, e = 1.0](double s) mutable {
            double env = s < 0.03 ? s / 0.03 : (e *= fallSplash);
            float f = float(kTau * centre * (1 - 0.5 * s) / rate);
            return lap.band(z.next(), f, 1.0f / 3) * float(env) * 2.5f;
        });
        if (z.next() > 0.4f)
            place(r, when + 0.12, 0.04, 0.05f, [&, ph = 0.0, e = 1.0](double s) mutable {
                ph += (900 + 9000 * s) / rate;
                return float(sinTurns(ph) * std::min(1.0, s / 0.003) * (e *= fallDrip));
            });
    }
    normalise(out, 0.35f);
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
        recipe("ambient_forest", 44100, 14.0, ambientForest, true),
        recipe("ambient_highlands", 44100, 15.0, ambientHighlands, true),
        recipe("ambient_savanna", 44100, 13.0, ambientSavanna, true),
    };
    return all;
}

int clipIndex(std::string_view name) {
    const auto& all = clipRecipes();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].info.name == name) return int(i);
    return -1;
}

std::shared_ptr<const std::vector<float>> sharedSamples(int index) {
    static std::mutex lock;
    static std::vector<std::shared_ptr<const std::vector<float>>> made(clipRecipes().size());
    std::lock_guard<std::mutex> hold(lock);
    auto& slot = made[size_t(index)];
    if (!slot) slot = std::make_shared<const std::vector<float>>(synthesise(index));
    return slot;
}

std::vector<float> synthesise(int index) {
    const ClipRecipe& r = clipRecipes()[size_t(index)];
    std::vector<float> out(size_t(r.info.frames), 0.0f);
    r.make(out, r.info.sampleRate);
    return out;
}

} // namespace ws::audio_detail
