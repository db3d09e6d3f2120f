// Physics internals: the Bullet world and what it keeps per collider and per rigid body.
// Only src/platform/physics/*.cpp include this (and with it Bullet's headers).
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics.h"

namespace ws::physics_detail {

/// Tag in btCollisionObject::getUserIndex(): what getUserPointer() points at.
enum OwnerTag : int { kOwnsProxy = 1, kOwnsBody = 2 };

/// A placement as a rotation and a position, composed the way Bullet composes quaternions
/// (rotation products and quatRotate, never renormalised) so that a shape placed by offsets
/// gets the very bits a program on Bullet gives it: the convex ray test is sensitive to the
/// last bit for rays that graze a shape.
struct Frame {
    btQuaternion rot = btQuaternion::getIdentity();
    btVector3 pos{0, 0, 0};
    /// `local` placed in this frame.
    Frame operator*(const Frame& local) const { return {rot * local.rot, pos + quatRotate(rot, local.pos)}; }
    btTransform transform() const { return btTransform(rot, pos); }
};

/// Bullet's height field, which our own ray walk over its samples can read. The walk gives
/// Bullet's answer to the last bit (its triangles, their order and its triangle test) but
/// skips the cells the ray passes above or below, which Bullet tests triangle by triangle.
struct HeightField final : btHeightfieldTerrainShape {
    using btHeightfieldTerrainShape::btHeightfieldTerrainShape;
    /// Whether `firstHit` can answer for this field (the layout our terrains are built with).
    bool walkable() const;
    /// The first crossing of the segment from → to (in the shape's own frame): the fraction
    /// of the way (0..1) and the face normal turned towards `from`, in the shape's frame.
    bool firstHit(const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) const;
};

/// Bullet's shape of one collider plus the data it points into.
struct ShapeData {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh; // triangle meshes
    std::vector<btVector3> points;                    // mesh vertices, scaled
    std::vector<int> indices;                         // mesh indices
    std::vector<float> heights;                       // height field samples, scaled
    int samplesX = 0, samplesZ = 0;                   // height field size
    /// The shape's frame in the collider's frame (the terrain's height offset).
    btVector3 offset{0, 0, 0};
    bool concave = false;
};

/// One collider in the world.
struct Proxy {
    uint32_t id = 0;             // never reused in a world: contact pairs key on it
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    ShapeData shape;
    Vec3 builtScale{1, 1, 1};     // object scale the shape was built for
    BodyState* body = nullptr;   // the rigid body it belongs to (compound child or attached trigger)
    int childIndex = -1;         // in body->compound when a compound child
    Frame inBody;                // its shape frame in the body's frame, when a compound child
    std::unique_ptr<btCollisionObject> own; // own collision object (static, trigger, mover, or not in a body)
    uint32_t seenVersion = 0;    // the object's placementVersion when last synced
    int seenLayer = -1;
    const GameObject* seenParent = nullptr;
    size_t slot = 0;             // index in World::proxies
    bool shapeDirty = false;
    bool builtConvexOnly = false; // built as a convex hull for a dynamic body
    bool valid = false;          // has a usable shape
    bool outOfRange = false;     // left out while its placement is absurd

    bool isTrigger() const { return collider->isTrigger(); }
    bool isMover() const { return collider->kind() == Collider::Kind::Mover; }
    /// In a body's compound (solid part of a rigid body).
    bool inCompound() const { return childIndex >= 0; }
};

/// One rigid body in the world.
struct BodyState {
    RigidBody* body = nullptr;
    GameObject* object = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<Proxy*> children; // by compound child index
    std::vector<Proxy*> attached; // triggers below it
    btQuaternion rotation = btQuaternion::getIdentity(); // as given: the basis of rb's transform is made from it
    uint32_t seenVersion = 0;
    int seenLayer = -1;
    size_t slot = 0;
    bool inWorld = false;
    bool shapeEmpty = true;
    bool compoundDirty = false;    // child transforms changed: AABB and mass to refresh
    btVector3 stepVelocity{0, 0, 0}; // before the last step
    bool pendingMove = false;
    bool pendingTurn = false;
    Vec3 movePosition{};
    Quat moveRotation{};
};

/// A contact pair between two proxies seen in a step (ids ordered a < b).
struct Pair {
    enum Phase : uint8_t { Stay, Enter, Exit };
    uint32_t a = 0, b = 0;
    bool trigger = false;
    Phase phase = Stay;
    Ref<Collider> ca, cb;
    int count = 0;
    ContactPoint points[4]; // normals point from b to a
    Vec3 va, vb;            // body velocities before the step
};

/// One collider a ray met, at its nearest point along the ray.
struct RayFound {
    Proxy* proxy;
    btScalar fraction;
    btVector3 normal;
};

/// Rate limit for repeated run-time complaints (a bad ray cast every frame).
struct Complaints {
    int left = 20;
    bool allow() {
        if (left > 0) { --left; return true; }
        return false;
    }
};

/// Decides which broadphase pairs the step considers.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const World& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    const World& world;
};

/// Bullet's world, with the step's pair search left out while no two colliders in it are on
/// layers that may touch (boxes are still brought up to date for the ray casts).
struct StepWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    bool pairsPossible = true;
    void performDiscreteCollisionDetection() override {
        if (pairsPossible) {
            btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
            return;
        }
        updateAabbs();
        // The broadphase's own upkeep still runs: resting colliders leave the tree of moving
        // ones and both trees are rebalanced, which keeps rays and moves cheap. Without
        // deferred collision its collide() searches no pairs.
        auto& bp = static_cast<btDbvtBroadphase&>(*getBroadphase());
        const bool deferred = bp.m_deferedcollide;
        bp.m_deferedcollide = false;
        bp.collide(getDispatcher());
        bp.m_deferedcollide = deferred;
    }
};

struct World {
    explicit World(Physics& owner);
    ~World();

    Physics& physics;
    Engine& engine;
    /// Bullet's pools hold 4,096 contact manifolds and pair algorithms up front (4 MiB); a
    /// hunting scene has a few dozen, and beyond the pools Bullet takes memory as it goes.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo i;
        i.m_defaultMaxPersistentManifoldPoolSize = 256;
        i.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return i;
    }
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    StepWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter{*this};
    btEmptyShape emptyShape;

    std::vector<std::unique_ptr<Proxy>> proxies;
    /// Objects the engine queued as moved since the last sync (scratch, kept for its capacity).
    std::vector<GameObject*> moved;
    std::vector<Proxy*> rebuild; // colliders whose definition changed
    std::vector<Proxy*> terrains; // terrain colliders, for height queries
    std::vector<Proxy*> stale;   // colliders whose offset in their object changed
    std::vector<BodyState*> reshaped; // bodies with compoundDirty set, refreshed at the sync's end
    std::vector<std::unique_ptr<BodyState>> bodies;
    uint32_t nextId = 1;
    LayerMask collidesWith[32]; // layer matrix: bit j of entry i = layers i and j touch
    Vec3 gravity{0, -9.81f, 0};
    int64_t steps = 0;

    // Contacts: this step's pairs and the previous step's, sorted by (a, b).
    std::vector<Pair> pairs, previous;
    std::vector<Pair> events; // scratch for delivery
    std::vector<RayFound> found; // scratch of raycastAll
    Complaints badRay, badPlacement, badForce;

    // ---- membership ----------------------------------------------------------------------
    void addCollider(Collider* c);
    void removeCollider(Collider* c);
    void addBody(RigidBody* b);
    void removeBody(RigidBody* b);
    /// The registered body that a collider on `o` belongs to, or null.
    BodyState* bodyAbove(const GameObject* o) const;
    /// Puts a proxy where it belongs now (a body's compound, attached, or on its own).
    void place(Proxy* p);
    void detach(Proxy* p);
    /// Re-places every proxy on `root` and below.
    void replaceSubtree(GameObject* root);
    void rebuildShape(Proxy* p, bool convexOnly);
    /// The collider's definition changed: rebuild it before the next query or step.
    void markShapeDirty(Proxy* p);
    /// The collider's place in its object changed (its centre): place it again at the next sync.
    void markPlacementStale(Proxy* p);
    void refreshBodyShape(BodyState* b);
    void applySettings(BodyState* b);

    // ---- placement ------------------------------------------------------------------------
    /// Brings what moved since the last sync up to date (only the objects the engine queued).
    void sync();
    void syncProxy(Proxy* p);
    void syncBody(BodyState* b);
    /// The collider's shape frame in world space, from its object's cached world placement.
    Frame shapeWorld(const Proxy* p) const;
    /// The collider's shape frame in its body's frame.
    Frame shapeInBody(const Proxy* p) const;
    /// A compound child's shape frame in world space.
    btTransform childWorld(const Proxy* p) const;
    /// Puts a body at a placement (its transform and the rotation it was made from).
    void setBodyFrame(BodyState* b, const Frame& f, bool teleport);
    void filterOf(const Proxy* p, int& group, int& mask) const;
    void refreshFilter(btCollisionObject* co);
    void refilterAll();

    // ---- step -----------------------------------------------------------------------------
    void step(double dt);
    void writeBack();
    void gatherContacts();
    void deliverContacts();
};

/// The proxy a hit on `co` means (`part` is Bullet's compound child index, −1 if none).
Proxy* proxyOf(const btCollisionObject* co, int part);
/// Where the segment from → to (world) first enters `shape` placed at `placed`: the
/// fraction of the way (0..1) and the world normal. `owner` is the collision object the shape
/// belongs to (for Bullet's own tests).
bool rayShape(const btVector3& from, const btVector3& to, const btCollisionShape* shape, const btTransform& placed,
              btCollisionObject* owner, btScalar& fraction, btVector3& normal);
/// Builds the Bullet shape of a collider for an object scale; false (with a log line) when
/// the collider is degenerate. `convexOnly` asks for a shape a moving body can use.
bool buildShape(const Collider& c, Vec3 scale, bool convexOnly, ShapeData& out);

inline btVector3 toBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 fromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.x(), q.y(), q.z(), q.w()); }

/// Log prefix plus where: "PHYSICS: BoxCollider on 'Herd/Deer'".
std::string logName(const Collider& c);

} // namespace ws::physics_detail
