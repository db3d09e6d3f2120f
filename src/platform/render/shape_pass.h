// The shape pass: every ShapeRenderer a camera sees, one instanced draw per primitive kind
// (box, sphere, cylinder, cone, plane) with the lit program, and one more for the round
// kinds' far shapes, a few pixels wide, drawn with half the sides, one per mesh file with the
// smooth program (mesh_cache.h), outline hulls drawn just before
// their kind's shapes. Shapes with the Explosion material are set aside as shells for the
// effect pass, which draws them through drawOne; "Water" ones for the water pass; see-through
// ones (alpha below 1) for the translucent pass.
#pragma once

#include <unordered_set>

#include "platform/render/mesh_cache.h"
#include "platform/render/render_core.h"

namespace ws {
class Engine;
}

namespace ws::render {

class OutlinePass;
class TranslucentPass;

/// Places one shape, grown by `grow` metres on every side: its instance, the centre and
/// radius of a sphere around it.
void placeShape(const ShapeRenderer& sr, float grow, Instance& in, Vec3& at, float& radius);

class ShapePass {
public:
    /// Uploads the primitive meshes, makes their instance buffers and the mesh files' program;
    /// false with the reason in `why`.
    bool init(bool es, std::string& why);
    /// Draws the shapes `cullingMask` sees with `shared.lit` bound, and `outlines`' hulls.
    void draw(Engine& world, int cullingMask, Shared& shared, OutlinePass& outlines);

    /// An Explosion-material shape of this frame's camera.
    struct Shell {
        int kind;
        Instance in;
        const ShapeRenderer* shape;
    };
    const std::vector<Shell>& shells() const { return shells_; }
    /// The frame's "Water" shapes, for the water pass.
    const std::vector<Shell>& waters() const { return waters_; }
    /// Draws one instance of a primitive kind with the program bound.
    void drawOne(int kind, const Instance& in, Shared& shared);
    /// Draws one instance of a mesh file's slot with the program bound.
    void drawMeshOne(int slot, const Instance& in, Shared& shared) { meshFiles_.drawOne(slot, in, shared); }
    /// Where shapes with alpha below 1 go instead of the opaque lists (none: drawn opaque).
    void sendTranslucentTo(TranslucentPass* pass) { translucent_ = pass; }

private:
    GpuMesh meshes_[kShapeKinds];
    /// The round kinds with half the sides (count 0 for the others).
    GpuMesh coarse_[kShapeKinds];
    GlBuffer instanceVbo_[kShapeKinds];
    size_t instanceCap_[kShapeKinds] = {};
    std::vector<Instance> instances_[kShapeKinds];
    /// Outline hulls, per primitive, uploaded after the plain instances.
    std::vector<Instance> hulls_[kShapeKinds];
    /// Far shapes of the round kinds, uploaded after the hulls and drawn with coarse_.
    std::vector<Instance> far_[kShapeKinds];
    /// A mirrored shape (an odd number of negative scale axes) turns its faces inside out:
    /// its primitive kind is drawn without back-face culling that frame.
    bool mirrored_[kShapeKinds] = {};
    std::vector<Shell> shells_;
    std::vector<Shell> waters_;
    /// The mesh files Mesh shapes name.
    MeshCache meshFiles_;
    std::unordered_set<const Component*> warnedShapes_, warnedMaterials_;
    TranslucentPass* translucent_ = nullptr;
};

} // namespace ws::render
