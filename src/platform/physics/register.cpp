// Registry entries of the physics components: the names scene files and the console use.
// Every designer value goes through its setter, so bad data is refused where it enters.
#include "platform/physics.h"
#include "platform/registry.h"

namespace ws {

// Tells the registry, type by type, which names can be read, written or called on the physics
// components and which functions do the work. Collider comes first with the settings common to
// colliders; the box, sphere, capsule, mesh, terrain and mover entries then name it as their base
// by the same string, while RigidBody stands alone. A property pairs a getter with a setter, and a
// null setter marks a value that has no write path here. The unary plus turns each lambda into a
// plain function pointer, which works only as long as the lambda captures nothing.
void registerPhysicsTypes(Registry& r) {
    // A new setting placed here belongs to the entries that inherit from Collider, so it must make
    // sense for a mover and a terrain as well as for a box. The string "Collider" is repeated in
    // their inherits calls and has to change together with this one.
    r.type<Collider>("Collider")
        .property("center", +[](const Collider& c) { return c.center(); }, +[](Collider& c, Vec3 v) { c.setCenter(v); })
        .property("isTrigger", +[](const Collider& c) { return c.isTrigger(); }, +[](Collider& c, bool v) { c.setTrigger(v); });

    // The size is the full edge lengths before the object's scale; buildShape halves it for
    // Bullet, so a size of 2 reaches 1 to each side of the centre.
    r.type<BoxCollider>("BoxCollider")
        .inherits<Collider>("Collider")
        .property("size", +[](const BoxCollider& c) { return c.size(); }, +[](BoxCollider& c, Vec3 v) { c.setSize(v); });

    r.type<SphereCollider>("SphereCollider")
        .inherits<Collider>("Collider")
        .property("radius", +[](const SphereCollider& c) { return c.radius(); },
                  +[](SphereCollider& c, float v) { c.setRadius(v); });

    // The direction is an axis number: buildShape takes 0 as x, 2 as z and anything else as y. The
    // height is the whole length with both round ends, so radius 0.5 and height 2 leave a straight
    // part of 1.
    r.type<CapsuleCollider>("CapsuleCollider")
        .inherits<Collider>("Collider")
        .property("radius", +[](const CapsuleCollider& c) { return c.radius(); },
                  +[](CapsuleCollider& c, float v) { c.setRadius(v); })
        .property("height", +[](const CapsuleCollider& c) { return c.height(); },
                  +[](CapsuleCollider& c, float v) { c.setHeight(v); })
        .property("direction", +[](const CapsuleCollider& c) { return c.direction(); },
                  +[](CapsuleCollider& c, int v) { c.setDirection(v); });

    // A mesh name takes precedence: buildShape looks at vertices and triangles only when it is
    // empty. The two lists arrive by value and are moved on to the setter, which spares a second
    // copy of large meshes.
    r.type<MeshCollider>("MeshCollider")
        .inherits<Collider>("Collider")
        .property("mesh", +[](const MeshCollider& c) { return c.mesh(); },
                  +[](MeshCollider& c, std::string v) { c.setMesh(v); })
        .property("vertices", +[](const MeshCollider& c) { return c.vertices(); },
                  +[](MeshCollider& c, std::vector<Vec3> v) { c.setVertices(std::move(v)); })
        .property("triangles", +[](const MeshCollider& c) { return c.triangles(); },
                  +[](MeshCollider& c, std::vector<int> v) { c.setTriangles(std::move(v)); })
        .property("convex", +[](const MeshCollider& c) { return c.convex(); }, +[](MeshCollider& c, bool v) { c.setConvex(v); });

    // These values depend on one another, and buildTerrain compares them when the shape is made: 3
    // by 2 samples need exactly 6 heights, with x running fastest. A non-empty heightFunction is
    // used instead of the heights list.
    r.type<TerrainCollider>("TerrainCollider")
        .inherits<Collider>("Collider")
        .property("samplesX", +[](const TerrainCollider& c) { return c.samplesX(); },
                  +[](TerrainCollider& c, int v) { c.setSamplesX(v); })
        .property("samplesZ", +[](const TerrainCollider& c) { return c.samplesZ(); },
                  +[](TerrainCollider& c, int v) { c.setSamplesZ(v); })
        .property("spacing", +[](const TerrainCollider& c) { return c.spacing(); },
                  +[](TerrainCollider& c, float v) { c.setSpacing(v); })
        .property("heightScale", +[](const TerrainCollider& c) { return c.heightScale(); },
                  +[](TerrainCollider& c, float v) { c.setHeightScale(v); })
        .property("heights", +[](const TerrainCollider& c) { return c.heights(); },
                  +[](TerrainCollider& c, std::vector<float> v) { c.setHeights(std::move(v)); })
        .property("heightFunction", +[](const TerrainCollider& c) { return c.heightFunction(); },
                  +[](TerrainCollider& c, std::string v) { c.setHeightFunction(v); });

    // There is no inherits call, so a body has no center or isTrigger of its own. Whether it
    // sleeps can be read but not assigned; the change goes through the wakeUp and sleep
    // operations. The null setter is cast because a bare nullptr carries no function type.
    r.type<RigidBody>("RigidBody")
        .property("mass", +[](const RigidBody& b) { return b.mass(); }, +[](RigidBody& b, float v) { b.setMass(v); })
        .property("drag", +[](const RigidBody& b) { return b.drag(); }, +[](RigidBody& b, float v) { b.setDrag(v); })
        .property("angularDrag", +[](const RigidBody& b) { return b.angularDrag(); },
                  +[](RigidBody& b, float v) { b.setAngularDrag(v); })
        .property("useGravity", +[](const RigidBody& b) { return b.useGravity(); },
                  +[](RigidBody& b, bool v) { b.setUseGravity(v); })
        .property("isKinematic", +[](const RigidBody& b) { return b.isKinematic(); },
                  +[](RigidBody& b, bool v) { b.setKinematic(v); })
        .property("freezeRotation", +[](const RigidBody& b) { return b.freezeRotation(); },
                  +[](RigidBody& b, bool v) { b.setFreezeRotation(v); })
        .property("constraints", +[](const RigidBody& b) { return b.constraints(); },
                  +[](RigidBody& b, int v) { b.setConstraints(v); })
        .property("velocity", +[](const RigidBody& b) { return b.velocity(); }, +[](RigidBody& b, Vec3 v) { b.setVelocity(v); })
        .property("angularVelocity", +[](const RigidBody& b) { return b.angularVelocity(); },
                  +[](RigidBody& b, Vec3 v) { b.setAngularVelocity(v); })
        .property("isSleeping", +[](const RigidBody& b) { return b.isSleeping(); },
                  static_cast<void (*)(RigidBody&, bool)>(nullptr))
        .op("movePosition", &RigidBody::movePosition)
        .op("wakeUp", &RigidBody::wakeUp)
        .op("sleep", &RigidBody::sleep);

    // As an heir of Collider the mover also answers to center and isTrigger. Its radius and height
    // describe an upright capsule, with no direction to choose. The grounded state, collision
    // flags and velocity have null setters, so unlike a RigidBody's velocity this one can only be
    // read; motion is requested through move.
    r.type<CharacterMover>("CharacterMover")
        .inherits<Collider>("Collider")
        .property("radius", +[](const CharacterMover& m) { return m.radius(); },
                  +[](CharacterMover& m, float v) { m.setRadius(v); })
        .property("height", +[](const CharacterMover& m) { return m.height(); },
                  +[](CharacterMover& m, float v) { m.setHeight(v); })
        .property("stepOffset", +[](const CharacterMover& m) { return m.stepOffset(); },
                  +[](CharacterMover& m, float v) { m.setStepOffset(v); })
        .property("slopeLimit", +[](const CharacterMover& m) { return m.slopeLimit(); },
                  +[](CharacterMover& m, float v) { m.setSlopeLimit(v); })
        .property("skinWidth", +[](const CharacterMover& m) { return m.skinWidth(); },
                  +[](CharacterMover& m, float v) { m.setSkinWidth(v); })
        .property("isGrounded", +[](const CharacterMover& m) { return m.isGrounded(); },
                  static_cast<void (*)(CharacterMover&, bool)>(nullptr))
        .property("collisionFlags", +[](const CharacterMover& m) { return m.collisionFlags(); },
                  static_cast<void (*)(CharacterMover&, int)>(nullptr))
        .property("velocity", +[](const CharacterMover& m) { return m.velocity(); },
                  static_cast<void (*)(CharacterMover&, Vec3)>(nullptr))
        .op("move", &CharacterMover::move);
}

} // namespace ws
