// Physics on Bullet: colliders, rigid bodies, a character mover, ray casts and contacts.
//
// Every collider of a world belongs to its Physics module (Engine::module<Physics>()).
// - A collider with no rigid body above it is static: its object's placement (and lossy
//   scale) drives it.
// - Non-trigger colliders on a rigid body's object and on its descendants (down to the next
//   rigid body) are that body's shape. Dynamic bodies write their placement back to their
//   object after each physics step; kinematic bodies follow their object.
// - Triggers are volumes of their own that move with their object; a trigger below a rigid
//   body counts as part of that body for contacts.
// Ray casts and physics steps first bring every collider whose placement changed up to date,
// so a placement set by a behaviour is seen by the very next ray cast. Placements reach Bullet
// composed from the local placements in its own quaternion arithmetic.
//
// Whether a ray meets a shape is Bullet's own ray test: triangle meshes and height fields
// exactly; convex shapes (boxes, balls, capsules, cylinders, hulls) by its convex cast, which
// finds every shape a ray crosses but may also count a ray passing within about a centimetre
// of a box's or cylinder's edge (a few centimetres on rays of hundreds of metres), and does
// not report a shape the ray starts inside. Where a ray crosses a box, ball, capsule or
// cylinder, its point, distance and normal are exact.
//
// Layers: a collider is on its object's layer (0..31). A ray with layer mask M hits it when
// (1 << layer) & M != 0 (game masks such as -738197525 are the same bits as an int). Two
// colliders touch in the physics step unless their layers were set to ignore each other.
//
// Contacts go, after each step, to the behaviours of each collider's object and, when the
// collider belongs to a rigid body on another object, to that object's behaviours too:
// trigger Enter/Stay/Exit when either collider is a trigger (at least one of the two must
// move: a rigid body or a character mover), collision Enter/Stay/Exit when both are solid
// and one is a dynamic body.
//
// Units: metres, seconds, kilograms, newtons; angles in degrees; the game's left-handed
// axes (y up, z forward).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace ws {

class Registry;
class Physics;
class RigidBody;
class CharacterMover;

namespace physics_detail {
struct Proxy;
struct BodyState;
struct World;
} // namespace physics_detail

/// Bits of layers: bit L stands for layer L.
using LayerMask = uint32_t;
/// Every layer.
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
/// The mask of one layer (0 for a layer outside 0..31).
constexpr LayerMask layerBit(int layer) { return layer >= 0 && layer < 32 ? LayerMask(1u) << layer : 0u; }
/// An unlimited ray length.
inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    /// Half the size along each axis, metres.
    Vec3 extents;
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(Vec3 p) const;
};

/// Base of every collider. Its layer is its object's layer; `enabled` switches it out of
/// physics, as switching its object off does.
class Collider : public Behaviour {
public:
    /// Shape kinds, for the physics internals and the log.
    enum class Kind { Box, Sphere, Capsule, Mesh, Terrain, Mover };

    explicit Collider(Kind kind) : kind_(kind) { physicsRole_ = PhysicsRole::Collider; }
    /// Copies designer state only; the copy is in no physics world until enabled.
    Collider(const Collider& o);
    ~Collider() override;

    Kind kind() const { return kind_; }

    /// Offset of the shape in the object's own axes (scaled with it), metres; typically (0, 0.8, 0).
    Vec3 center() const { return center_; }
    /// Rejects non-finite offsets with a log line and keeps the old one.
    void setCenter(Vec3 c);
    /// A volume that reports overlaps instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);

    /// The rigid body this collider is part of (on its object or above it), or null.
    RigidBody* attachedRigidbody() const;
    /// World-space box around the collider; a zero box at the object when it is in no world.
    Bounds bounds() const;
    /// Whether the collider takes part in physics now (enabled, active, with a valid shape).
    bool inWorld() const;

    void onEnable() override;
    void onDisable() override;

protected:
    /// The shape's dimensions changed: physics rebuilds it before its next query or step.
    void shapeChanged();
    /// Logs a rejected value: "PHYSICS: <Type> on '<path>': <what>".
    void reject(const std::string& what) const;

private:
    friend class Physics;
    friend class CharacterMover;
    friend struct physics_detail::World;
    Kind kind_;
    Vec3 center_{};
    bool isTrigger_ = false;
    physics_detail::Proxy* proxy_ = nullptr; // set while in a physics world
    Physics* physics_ = nullptr;
};

/// A box of `size` metres along the object's axes.
class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    /// Full size along x, y, z in metres; typically (1, 1, 1). Negative or non-finite parts are rejected.
    Vec3 size() const { return size_; }
    void setSize(Vec3 s);

private:
    Vec3 size_{1, 1, 1};
};

/// A ball; scaled by the largest part of its object's scale.
class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    /// Radius in metres; typically 0.5. Negative or non-finite values are rejected.
    float radius() const { return radius_; }
    void setRadius(float r);

private:
    float radius_ = 0.5f;
};

/// A capsule: a cylinder with half-ball ends, along one of the object's axes.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    /// Radius in metres; typically 0.5.
    float radius() const { return radius_; }
    void setRadius(float r);
    /// Total height including both ends, metres; typically 2. Below 2 × radius it is a ball.
    float height() const { return height_; }
    void setHeight(float h);
    /// Axis of the capsule: 0 x, 1 y (default), 2 z.
    int direction() const { return direction_; }
    void setDirection(int axis);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

/// A triangle mesh: a primitive by name ("cube" 1 m, "cylinder" 1 m wide and 2 m tall,
/// "plane" 10 × 10 m facing up, "quad" 1 × 1 m facing −z) or inline vertices and
/// triangles. Under a rigid body, or with `convex`, it collides as its convex hull.
class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(Kind::Mesh) {}
    /// Primitive name; empty uses `vertices` and `triangles`.
    const std::string& mesh() const { return mesh_; }
    void setMesh(const std::string& name);
    /// Vertices in the object's own axes, metres.
    const std::vector<Vec3>& vertices() const { return vertices_; }
    void setVertices(std::vector<Vec3> v);
    /// Three vertex indices per triangle.
    const std::vector<int>& triangles() const { return triangles_; }
    void setTriangles(std::vector<int> t);
    /// Collide as the convex hull of the vertices.
    bool convex() const { return convex_; }
    void setConvex(bool on);

private:
    std::string mesh_;
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

/// A height field centred on its object: samplesX × samplesZ heights, `spacing` metres apart.
/// The sample (i, j) lies at x = (i − (samplesX − 1) / 2) · spacing, z likewise, and is stored
/// at index j · samplesX + i; its height is heights[..] · heightScale above the object. The
/// heights come from `heights` (none: flat) or, when `heightFunction` names one, from that
/// function of the sample's local x and z.
class TerrainCollider final : public Collider {
public:
    /// A height in metres at local x, z (metres).
    using HeightFunction = float (*)(float x, float z);

    TerrainCollider() : Collider(Kind::Terrain) {}
    /// Samples along x and z; at least 2 each, typically 257.
    int samplesX() const { return samplesX_; }
    int samplesZ() const { return samplesZ_; }
    void setSamplesX(int n);
    void setSamplesZ(int n);
    /// Metres between neighbouring samples; typically 2.
    float spacing() const { return spacing_; }
    void setSpacing(float s);
    /// Multiplies every height; typically 1.
    float heightScale() const { return heightScale_; }
    void setHeightScale(float s);
    /// samplesX × samplesZ heights, row by row (z), metres before heightScale.
    const std::vector<float>& heights() const { return heights_; }
    void setHeights(std::vector<float> h);
    /// A registered function name ("flat" is built in); empty uses `heights`.
    const std::string& heightFunction() const { return heightFunction_; }
    void setHeightFunction(const std::string& name);

    /// Makes a function available to `heightFunction` by name (process-wide, like types).
    static void registerHeightFunction(const std::string& name, HeightFunction fn);
    /// The function of that name, or null.
    static HeightFunction findHeightFunction(const std::string& name);

private:
    int samplesX_ = 2;
    int samplesZ_ = 2;
    float spacing_ = 1.0f;
    float heightScale_ = 1.0f;
    std::vector<float> heights_;
    std::string heightFunction_;
};

/// How a force is applied (the values the game's data uses).
enum class ForceMode {
    Force = 0,          ///< newtons, over the next physics step
    Impulse = 1,        ///< newton-seconds, at once
    VelocityChange = 2, ///< metres per second, at once, whatever the mass
    Acceleration = 5,   ///< metres per second², over the next step, whatever the mass
};

/// Axes a rigid body may not move or turn along (bit flags; the game's values).
enum RigidbodyConstraints : int {
    kConstraintsNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

/// A simulated body. Dynamic bodies move under gravity, forces and contacts and write their
/// placement back to their object after each step; kinematic bodies follow their object (or
/// movePosition/moveRotation) and push dynamic ones. Its shape is the non-trigger colliders on
/// its object and below it.
class RigidBody final : public Behaviour {
public:
    RigidBody() { physicsRole_ = PhysicsRole::Body; }
    RigidBody(const RigidBody& o);
    ~RigidBody() override;

    /// Kilograms, > 0; typically 1. Non-positive or non-finite values are rejected.
    float mass() const { return mass_; }
    void setMass(float kg);
    /// Linear drag per second (0 none; 10000 all but stops it); typically 0.
    float drag() const { return drag_; }
    void setDrag(float d);
    /// Angular drag per second; typically 0.05.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    /// Whether the world's gravity pulls it.
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    /// Moved by its object (and movePosition/moveRotation) instead of by forces.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    /// Contacts do not turn it (the same as constraints with kFreezeRotation).
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);
    /// RigidbodyConstraints bits.
    int constraints() const { return constraints_; }
    void setConstraints(int bits);

    /// Metres per second. Set on a dynamic body it takes effect at once.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    /// Degrees per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);

    /// Pushes the body's centre; see ForceMode. Ignored while kinematic or not in a world.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Turns the body (N·m, or degrees per second² or per second for the mass-free modes).
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Moves the body to `p` at the next physics step (kinematic: with the velocity that
    /// takes it there, so it pushes what is in the way; dynamic: a teleport). Until then rays
    /// find it where it was; its object takes the new placement after the step.
    void movePosition(Vec3 p);
    /// Turns the body to `q` at the next physics step (a rotation of unit length is kept as
    /// given, any other is normalised).
    void moveRotation(Quat q);
    /// Resting bodies sleep until something touches or moves them.
    bool isSleeping() const;
    void wakeUp();
    void sleep();

    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics;
    friend struct physics_detail::World;
    bool reject(const char* field, float v) const;
    void settingsChanged(); // pushes the settings into the body, if it is in a world

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    int constraints_ = kConstraintsNone;
    Vec3 velocity_{};        // kept while not in a world
    Vec3 angularVelocity_{}; // degrees per second
    physics_detail::BodyState* state_ = nullptr;
    Physics* physics_ = nullptr;
};

/// Sides a character mover touched during its last move (bit flags).
enum CollisionFlags : int { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

/// An upright capsule moved by move(): it slides along what it meets, climbs steps up to
/// stepOffset and walks slopes up to slopeLimit. Physics never pushes it; rigid bodies meet
/// it as a wall; triggers see it.
class CharacterMover final : public Collider {
public:
    CharacterMover() : Collider(Kind::Mover) {}

    /// Metres; typically 0.5.
    float radius() const { return radius_; }
    void setRadius(float r);
    /// Total height, metres; typically 2.
    float height() const { return height_; }
    void setHeight(float h);
    /// Highest step it climbs, metres; typically 0.3.
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float s);
    /// Steepest slope it stands on, degrees; typically 45.
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float deg);
    /// Gap kept between it and what it touches, metres; typically 0.01.
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float s);

    /// Moves by `motion` metres at once, sliding along obstacles; returns CollisionFlags.
    int move(Vec3 motion);
    /// Whether the last move touched ground below.
    bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
    /// The last move's actual displacement over the frame time, metres per second.
    Vec3 velocity() const { return velocity_; }
    /// CollisionFlags of the last move.
    int collisionFlags() const { return flags_; }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.01f;
    int flags_ = kCollidedNone;
    Vec3 velocity_{};
};

/// What a ray met. Pointers stay valid until the collider is destroyed.
struct RayHit {
    /// World point on the surface, metres.
    Vec3 point;
    /// Unit surface normal at the point, facing the ray's origin side.
    Vec3 normal;
    /// From the ray's origin to the point, metres.
    float distance = 0;
    Collider* collider = nullptr;
    /// The collider's object.
    GameObject* object = nullptr;
    /// The collider's rigid body, or null.
    RigidBody* rigidbody = nullptr;
};

/// One point of a contact between two colliders.
struct ContactPoint {
    /// World point, metres.
    Vec3 point;
    /// Unit normal pointing from the other collider towards this one.
    Vec3 normal;
    /// Distance between the surfaces (negative when they overlap), metres.
    float separation = 0;
};

/// A solid contact as one of its colliders sees it.
struct Collision {
    /// The other collider, its object and its rigid body (or null).
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    RigidBody* rigidbody = nullptr;
    /// The collider of the object receiving the callback.
    Collider* thisCollider = nullptr;
    /// This side's velocity minus the other's before the step, metres per second (the speed
    /// of impact on Enter).
    Vec3 relativeVelocity;
    /// Up to four contact points (none in Exit).
    int contactCount = 0;
    ContactPoint contacts[4];
};

/// The physics world of an Engine: made on first use, stepped at the loop's physics step.
class Physics final : public FrameService {
public:
    explicit Physics(Engine& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    Engine& engine() const { return engine_; }

    /// Metres per second²; typically (0, −9.81, 0).
    Vec3 gravity() const;
    void setGravity(Vec3 g);

    /// The closest hit along the ray, or none. `direction` need not be unit length (zero is
    /// refused with a log line); `maxDistance` may be kUnlimited. Triggers count when
    /// `includeTriggers`. A ray that starts inside a shape does not hit it (see the top of
    /// this header for how near a convex shape's edge counts).
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                  LayerMask mask = kAllLayers, bool includeTriggers = true);
    /// The closest hit on the segment from `from` to `to` (line of sight), or none.
    std::optional<RayHit> linecast(Vec3 from, Vec3 to, LayerMask mask = kAllLayers, bool includeTriggers = true);
    /// Every collider the ray meets, each once (its nearest point), nearest first, into `out`
    /// (cleared first; its storage is reused). Returns the count.
    int raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, bool includeTriggers,
                   std::vector<RayHit>& out);
    /// The same into a fresh list.
    std::vector<RayHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                   LayerMask mask = kAllLayers, bool includeTriggers = true);

    /// The world height (metres) of the highest terrain collider on a layer of `mask` at world
    /// (x, z), read from its height samples with the same split of each cell into two
    /// triangles as its collision shape, so it answers as a ray straight down onto the
    /// terrain does (triggers left out); empty off every such terrain. A terrain that is not
    /// upright is asked with a ray.
    std::optional<float> terrainHeight(float x, float z, LayerMask mask = kAllLayers);

    /// Lets layers a and b (0..31) pass through each other in the physics step, or not.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool layerCollisionIgnored(int a, int b) const;

    /// Brings every collider whose object moved up to date (queries and steps do it first).
    void syncPlacements();

    /// Counts, for tests and benchmarks (brought up to date first).
    struct Stats {
        int colliders = 0;   ///< colliders in the world
        int bodies = 0;      ///< rigid bodies in the world
        int touching = 0;    ///< pairs in contact after the last step
        int overlapping = 0; ///< pairs the step's broadphase keeps for contact work
        int64_t steps = 0;   ///< physics steps run
    };
    Stats stats();

    // ---- frame hooks ----------------------------------------------------------------------
    void physicsStep(double dt) override;
    void contacts() override;

private:
    friend class Collider;
    friend class RigidBody;
    friend class CharacterMover;
    Engine& engine_;
    std::unique_ptr<physics_detail::World> w_;
};

/// Registers the colliders, RigidBody and CharacterMover (their names are what scene files use).
void registerPhysicsTypes(Registry& r);

} // namespace ws
