// Small components of the hunt's look and tally: the outline highlight on an aimed animal,
// the HUD navigation markers that point at targets, particle systems (muzzle flash, dust)
// and the score keeper that adds up the points of kills.
//
// Nothing here draws. The renderer reads what to draw from the Effects module each frame:
// the enabled outlines, the enabled markers with the navigation settings, and the live
// particles of every system. Particles step at step 6 of the frame in game time, so slow
// motion slows them too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/random.h"

namespace ws {

class Registry;
class Outline;
class NavMarker;
class NavSystem;
class ParticleSystem;

/// An outline drawn around the object's meshes while the component is enabled.
class Outline : public Behaviour {
public:
    /// Outline colour. Typical orange (1, 0.6, 0, 1).
    Color color{1.0f, 0.6f, 0.0f, 1.0f};
    /// Width in pixels. Typical 4; negative or NaN draws nothing.
    float width = 4;

    /// The width the renderer should use: `width` when it is a finite number of at least 0, else 0.
    float drawWidth() const;

    Outline() = default;
    Outline(const Outline& o) : Behaviour(o), color(o.color), width(o.width) {}
    void onEnable() override;
    void onDisable() override;
    /// Registers the type and its designer fields (scene files use these names).
    static void bind(Registry& r);

private:
    friend class Effects;
    size_t slot_ = SIZE_MAX;
};

/// Settings of the HUD navigation: where markers of targets off screen are held.
class NavSystem : public Behaviour {
public:
    /// Inset of the off-screen markers from the screen edge, as a fraction of half the
    /// screen: 0 holds them at the edge, 1 at the centre. Typical 0.08; 0.95 while the scope
    /// covers the edges.
    float offscreenBorder = 0.08f;

    /// `offscreenBorder` limited to 0..1 (NaN counts as 0.08).
    float border() const;

    NavSystem() = default;
    NavSystem(const NavSystem& o) : Behaviour(o), offscreenBorder(o.offscreenBorder) {}
    /// Registers the type and its designer fields (scene files use these names).
    static void bind(Registry& r);
};

/// A HUD marker that points at its object while enabled.
class NavMarker : public Behaviour {
public:
    /// Icon to draw, by texture name. E.g. "marker_deer".
    std::string icon;
    /// World offset from the object's position to the point marked, units. Typical (0, 2, 0).
    Vec3 offset{0, 2, 0};
    /// Also shown, held at the border, while the object is off screen.
    bool showOffscreen = true;
    /// Icon tint.
    Color color{1, 1, 1, 1};

    /// The world point the marker points at.
    Vec3 markedPoint() const;

    NavMarker() = default;
    NavMarker(const NavMarker& o)
        : Behaviour(o), icon(o.icon), offset(o.offset), showOffscreen(o.showOffscreen), color(o.color) {}
    void onEnable() override;
    void onDisable() override;
    /// Registers the type and its designer fields (scene files use these names).
    static void bind(Registry& r);

private:
    friend class Effects;
    size_t slot_ = SIZE_MAX;
};

/// Where a marker goes on the screen, in normalized coordinates: (0, 0) bottom left, (1, 1)
/// top right.
struct MarkerPlacement {
    float x = 0.5f, y = 0.5f;
    /// The point itself is visible; otherwise the marker is held at the border.
    bool onScreen = true;
    /// For a held marker: the direction to the point, degrees anticlockwise from the right.
    float angle = 0;
};

/// Places a marker for a point that projects to (x, y) in normalized screen coordinates
/// (`behind` when it lies behind the camera). Points inside the screen are used as they
/// are; others are held on the rectangle inset by `border` (see NavSystem), along the line
/// from the centre.
MarkerPlacement placeMarker(float x, float y, bool behind, float border);

/// One particle, in world space (or in the system's space when it simulates locally).
struct Particle {
    Vec3 position;
    Vec3 velocity;
    /// Seconds lived and seconds it lives in all.
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
};

/// A CPU particle system: emits from its object along a cone around its forward axis.
class ParticleSystem : public Behaviour {
public:
    /// Seconds one cycle of emission lasts. Typical 5.
    float duration = 5;
    /// Starts a new cycle when one ends.
    bool looping = true;
    /// Starts playing when enabled.
    bool playOnAwake = true;
    /// Particles per second while playing. Typical 10; 0 for bursts by emit() only.
    float rate = 10;
    /// Cap on live particles; emission beyond it is dropped. Typical 1000.
    int maxParticles = 1000;
    /// Seconds a particle lives. Typical 1.
    float lifetime = 1;
    /// Start speed, units per second, drawn between the two. Typical 1..2.
    float speedMin = 1;
    float speedMax = 2;
    /// Particle size, units. Typical 0.1.
    float size = 0.1f;
    /// Half angle of the emission cone around the forward axis, degrees. Typical 25.
    float coneAngle = 25;
    /// Multiplies the gravity (0, -9.81, 0). Typical 0 for smoke, 1 for sparks.
    float gravity = 0;
    /// Particles move with the object (positions relative to it) instead of staying in the world.
    bool localSpace = false;
    /// Seed of the system's own random draws; 0 draws one from the world's random source
    /// when the system starts, so a run repeats for a given world seed.
    int seed = 0;
    /// Particle tint.
    Color color{1, 1, 1, 1};

    ParticleSystem();
    /// Copies the designer fields only.
    ParticleSystem(const ParticleSystem& o);

    /// Starts (or restarts a finished) emission cycle.
    void play();
    /// Stops emitting; live particles play out.
    void stop();
    /// Removes every live particle.
    void clear();
    /// Emits `n` particles at once, playing or not. Negative counts do nothing.
    void emit(int n);
    /// Emitting now.
    bool isPlaying() const { return playing_; }
    /// Emitting, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds into the current cycle.
    float time() const { return time_; }

    /// Advances by `dt` game seconds (the Effects module calls it at step 6).
    void step(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    /// Registers the type and its designer fields (scene files use these names).
    static void bind(Registry& r);

private:
    friend class Effects;
    void checkFields();
    void spawn(int n);

    std::vector<Particle> particles_;
    Random rng_;
    bool seeded_ = false;
    bool playing_ = false;
    bool started_ = false;
    float time_ = 0;
    float emitCarry_ = 0; // fractional particles owed by `rate`
    size_t slot_ = SIZE_MAX;
};

/// Adds up the points of kills. DamageManager hands each kill here when the scene has one.
class ScoreKeeper : public Behaviour {
public:
    /// Sum of all points, held within the 32-bit range. Typical 0..100000.
    int total = 0;
    /// Kills counted.
    int kills = 0;
    /// Points and distance (units) of the last kill.
    int lastPoints = 0;
    float lastDistance = 0;
    /// Longest kill distance so far, units.
    float longestDistance = 0;
    /// A stored integer that also receives every kill's points (e.g. "Score"); empty for none.
    std::string storeKey;

    /// Counts a kill worth `points` made from `distance` units (0 when unknown).
    void add(int points, float distance = 0);
    /// Back to zero (a new level).
    void reset();

    ScoreKeeper() = default;
    ScoreKeeper(const ScoreKeeper& o)
        : Behaviour(o), total(o.total), kills(o.kills), lastPoints(o.lastPoints), lastDistance(o.lastDistance),
          longestDistance(o.longestDistance), storeKey(o.storeKey) {}
    /// Registers the type and its designer fields (scene files use these names).
    static void bind(Registry& r);

private:
    void opAddPoints(int points) { add(points); }
};

/// The world's list of what to draw for the components above, and the particle step.
class Effects : public FrameService {
public:
    explicit Effects(Engine& world);
    ~Effects() override;
    Effects(const Effects&) = delete;
    Effects& operator=(const Effects&) = delete;

    /// Outlines to draw this frame (enabled, on active objects), in no particular order.
    const std::vector<Outline*>& outlines() const { return outlines_; }
    /// Markers to draw this frame.
    const std::vector<NavMarker*>& markers() const { return markers_; }
    /// Enabled particle systems on active objects (each one's particles() is what to draw).
    const std::vector<ParticleSystem*>& particleSystems() const { return systems_; }
    /// The scene's navigation settings: the first enabled NavSystem, or null.
    const NavSystem* navSystem() const;

    void animate(double dt) override;

private:
    friend class Outline;
    friend class NavMarker;
    friend class ParticleSystem;
    template <class T>
    static void addTo(std::vector<T*>& list, T* c);
    template <class T>
    static void removeFrom(std::vector<T*>& list, T* c);

    Engine& world_;
    std::vector<Outline*> outlines_;
    std::vector<NavMarker*> markers_;
    std::vector<ParticleSystem*> systems_;
};

template <class T>
void Effects::addTo(std::vector<T*>& list, T* c) {
    if (c->slot_ != SIZE_MAX) return;
    c->slot_ = list.size();
    list.push_back(c);
}

template <class T>
void Effects::removeFrom(std::vector<T*>& list, T* c) {
    size_t i = c->slot_;
    if (i == SIZE_MAX || i >= list.size() || list[i] != c) return;
    list[i] = list.back();
    list[i]->slot_ = i;
    list.pop_back();
    c->slot_ = SIZE_MAX;
}

/// Registers Outline, NavSystem, NavMarker, ParticleSystem and ScoreKeeper.
void registerEffectsTypes(Registry& r);

} // namespace ws
