/*
 * Simulates particles on the CPU. awake corrects the fields, reserves storage and seeds the random
 * source; onEnable joins the Effects list and, the first time, may start playing. Each step ages
 * and moves the live particles, then turns the elapsed time into a whole number of new ones for
 * spawn, which emit also calls directly. play and stop switch only the emission, so live particles
 * move on after a stop. Storage grows in awake, play and emit but not in spawn, which keeps the
 * frame step free of allocation.
 */
#include <algorithm>
#include <cmath>

#include "platform/effects.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace ws {

namespace {
constexpr int kParticleLimit = 100000;
constexpr int kDefaultMax = 1000;

// The silent partner of checkFields: fields can change after awake, so values are checked again
// where they are used, and the field itself is left as it is.
float finiteAtLeast(float v, float lo, float fallback) { return std::isfinite(v) && v >= lo ? v : fallback; }
} // namespace

ParticleSystem::ParticleSystem() = default;

// Particles, random state, the started flag and slot_ keep their initial values. A copied slot_
// would make addTo believe the copy is already listed.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Behaviour(o),
      duration(o.duration),
      looping(o.looping),
      playOnAwake(o.playOnAwake),
      rate(o.rate),
      maxParticles(o.maxParticles),
      lifetime(o.lifetime),
      speedMin(o.speedMin),
      speedMax(o.speedMax),
      size(o.size),
      coneAngle(o.coneAngle),
      gravity(o.gravity),
      localSpace(o.localSpace),
      seed(o.seed),
      color(o.color) {}

// Writes the corrected values back into the fields, with a warning for each one out of range; the
// cone limit and the speed swap are silent.
void ParticleSystem::checkFields() {
    std::string where = "EFFECTS: ParticleSystem on '" + gameObject()->path() + "': ";
    auto fix = [&](float& v, float lo, float fallback, const char* name) {
        if (std::isfinite(v) && v >= lo) return;
        logWarning(where + name + " " + std::to_string(v) + " is out of range; " + std::to_string(fallback) + " is used");
        v = fallback;
    };
    fix(duration, 0, 5, "duration");
    fix(rate, 0, 10, "rate");
    fix(lifetime, 0, 1, "lifetime");
    fix(speedMin, 0, 1, "speedMin");
    fix(speedMax, 0, 2, "speedMax");
    fix(size, 0, 0.1f, "size");
    fix(coneAngle, 0, 25, "coneAngle");
    if (!std::isfinite(gravity)) {
        logWarning(where + "gravity is not a number; 0 is used");
        gravity = 0;
    }
    if (coneAngle > 180) coneAngle = 180;
    // Comes after both speeds are made finite: 3 and NaN become 3 and 2, then swap to 2..3.
    if (speedMax < speedMin) std::swap(speedMin, speedMax);
    if (maxParticles < 0 || maxParticles > kParticleLimit) {
        logWarning(where + "maxParticles " + std::to_string(maxParticles) + " is out of range 0.." +
                   std::to_string(kParticleLimit) + "; " + std::to_string(kDefaultMax) + " is used");
        maxParticles = kDefaultMax;
    }
}

void ParticleSystem::awake() {
    checkFields();
    particles_.reserve(size_t(std::clamp(maxParticles, 0, kParticleLimit)));
    if (!seeded_) {
        // The world's source is drawn from only when seed is 0, so a fixed seed leaves the world's
        // sequence untouched.
        uint32_t s = seed != 0 ? uint32_t(seed) : gameObject()->world()->random().nextU32();
        rng_.reseed(s);
        seeded_ = true;
    }
}

void ParticleSystem::onEnable() {
    if (Engine* w = gameObject()->world()) Effects::addTo(w->module<Effects>().systems_, this);
    // playOnAwake counts for the first enabling only. Later ones resume whatever state the system
    // was in when disabled.
    if (!started_) {
        started_ = true;
        if (playOnAwake) play();
    }
}

// Off the list the system gets no steps from Effects, so its particles and cycle time freeze
// rather than reset.
void ParticleSystem::onDisable() {
    if (Engine* w = gameObject()->world())
        if (auto* e = w->findModule<Effects>()) Effects::removeFrom(e->systems_, this);
}

void ParticleSystem::play() {
    const size_t cap = size_t(std::clamp(maxParticles, 0, kParticleLimit));
    if (particles_.capacity() < cap) particles_.reserve(cap); // raised at run time: grow once here, not per frame
    // Calling play on a running system does not restart its cycle.
    if (!playing_) {
        time_ = 0;
        emitCarry_ = 0;
    }
    playing_ = true;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int n) {
    if (n <= 0) return;
    const size_t cap = size_t(std::clamp(maxParticles, 0, kParticleLimit));
    if (particles_.capacity() < cap) particles_.reserve(cap);
    spawn(n);
}

void ParticleSystem::spawn(int n) {
    // Reached when particles are emitted before awake. Seed 0 then means the fixed seed 1, and
    // awake keeps it because seeded_ is set.
    if (!seeded_) {
        rng_.reseed(seed != 0 ? uint32_t(seed) : 1u);
        seeded_ = true;
    }
    // Bounded by the capacity too, so push_back never reallocates. A maxParticles raised while
    // playing takes effect at the next play or emit.
    const size_t cap = std::min(size_t(std::clamp(maxParticles, 0, kParticleLimit)), particles_.capacity());
    // maxParticles may have been lowered below the live count; the test stops the unsigned
    // subtraction from wrapping.
    const size_t room = particles_.size() < cap ? cap - particles_.size() : 0;
    const size_t count = std::min(size_t(n), room);
    if (count == 0) return;
    GameObject* o = gameObject();
    const Vec3 origin = localSpace || !o ? Vec3{} : o->position();
    const Quat rot = localSpace || !o ? Quat{} : o->rotation();
    const float cone = clampf(finiteAtLeast(coneAngle, 0, 25), 0, 180) * kDeg2Rad;
    const float cosCone = std::cos(cone);
    // Here a maximum below the minimum is raised, not swapped: 5 and 2 give 5..5.
    const float lo = finiteAtLeast(speedMin, 0, 1), hi = std::max(lo, finiteAtLeast(speedMax, 0, 2));
    const float life = finiteAtLeast(lifetime, 0, 1);
    const float sz = finiteAtLeast(size, 0, 0.1f);
    // Equal steps of the cosine cover equal areas of the sphere, while drawing the angle itself
    // would crowd the axis. With a cone of 90 degrees a draw of 0.5 gives cosT = 0.5, 60 degrees
    // off forward.
    for (size_t k = 0; k < count; ++k) {
        // Uniform over the cap of the cone around forward (z).
        float cosT = 1 - rng_.value() * (1 - cosCone);
        float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        float phi = rng_.value() * 2 * kPi;
        Vec3 dir{sinT * std::cos(phi), sinT * std::sin(phi), cosT};
        Particle p;
        p.position = origin;
        p.velocity = rot * dir * rng_.range(lo, hi);
        p.age = 0;
        p.lifetime = life;
        p.size = sz;
        particles_.push_back(p);
    }
}

void ParticleSystem::step(float dt) {
    if (dt <= 0) return;
    const Vec3 g = Vec3{0, -9.81f, 0} * (std::isfinite(gravity) ? gravity : 0);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays, so the moved one still gets its turn in
            // this step. The order of particles is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_) return;
    const float dur = finiteAtLeast(duration, 0, 5);
    float active = dt;
    time_ += dt;
    // With duration 5, time_ 4.9 and dt 0.3, a looping system wraps to 0.2 and emits for the whole
    // step. A one-shot stops at 5 and emits for 0.1 s only. A zero duration ends at once even when
    // looping, since fmod by 0 gives NaN.
    if (time_ >= dur) {
        if (looping && dur > 0) {
            time_ = std::fmod(time_, dur);
        } else {
            active = std::max(0.0f, dt - (time_ - dur)); // emit only up to the end of the cycle
            time_ = dur;
            playing_ = false;
        }
    }
    // Carries fractions between frames: at rate 10 and dt 0.016 each step adds 0.16, so the
    // seventh reaches 1.12, spawns one and keeps 0.12.
    emitCarry_ += finiteAtLeast(rate, 0, 0) * active;
    // A hair of slack: sums of frame times land just below whole counts.
    if (emitCarry_ >= 1 - 1e-3f) {
        // Limited before the cast so that a huge rate still fits an int.
        int n = int(std::min(emitCarry_ + 1e-3f, float(kParticleLimit)));
        // Deducted even when spawn finds no room, so dropped particles do not burst out later. The
        // slack can leave the carry slightly below zero.
        emitCarry_ -= float(n);
        spawn(n);
    }
}

// ---- registry -----------------------------------------------------------------------------

namespace {
int systemCount(const ParticleSystem& p) { return p.particleCount(); }
bool systemPlaying(const ParticleSystem& p) { return p.isPlaying(); }
} // namespace

// particleCount and isPlaying have a getter and no setter, as they report running state rather
// than design.
void ParticleSystem::bind(Registry& r) {
    r.type<ParticleSystem>("ParticleSystem")
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("rate", &ParticleSystem::rate)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speedMin", &ParticleSystem::speedMin)
        .field("speedMax", &ParticleSystem::speedMax)
        .field("size", &ParticleSystem::size)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("gravity", &ParticleSystem::gravity)
        .field("localSpace", &ParticleSystem::localSpace)
        .field("seed", &ParticleSystem::seed)
        .field("color", &ParticleSystem::color)
        .property<int>("particleCount", &systemCount, nullptr)
        .property<bool>("isPlaying", &systemPlaying, nullptr)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop)
        .op("Clear", &ParticleSystem::clear)
        .op("Emit", &ParticleSystem::emit);
}

} // namespace ws
