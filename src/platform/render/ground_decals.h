// Ground decals: soft round marks lying on the ground (contact shadows; anything else that
// marks the ground, such as a blood trail, can add its own). Collected each frame, then
// drawn in one instanced call, blended over the terrain and not writing depth.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/gl_objects.h"

namespace ws::render {

struct FrameView;
struct SkyLook;
struct Shared;

/// One mark: a quad centred on a ground point, spanned by two half-extent vectors in the
/// ground's plane (metres), in a colour whose alpha is the darkness in the middle.
struct GroundDecal {
    float center[3];
    float axisU[3];
    float axisV[3];
    float color[4];
};

/// A round decal of `radius` metres on ground of unit `normal` at `at`, lifted a little
/// off the ground so it does not flicker into it.
GroundDecal roundDecal(Vec3 at, Vec3 normal, float radius, Color color);

class GroundDecals {
public:
    bool init(bool es, std::string& why);
    /// Forgets the last frame's decals (keeps the storage).
    void clear() { decals_.clear(); }
    void add(const GroundDecal& d) { decals_.push_back(d); }
    size_t size() const { return decals_.size(); }
    /// Draws this frame's decals; leaves the lit program unbound.
    void draw(Shared& shared);

private:
    GlProgram program_;
    GLint uViewProj_ = -1, uEye_ = -1, uFogDensity_ = -1;
    GlVertexArray vao_;
    GlBuffer corners_, instances_;
    size_t capacity_ = 0;
    std::vector<GroundDecal> decals_;
};

} // namespace ws::render
