// What the renderer's passes share: the camera being drawn, the frame's sky, counts, the
// texture cache and font, the lit programs that terrain and shapes are drawn with, and the
// small vertex types and helpers several passes use.
//
// A frame (renderer.cpp) runs the passes in this order for each camera: terrain
// (terrain_pass), grass around the camera (grass), shapes with their outline hulls
// (shape_pass; the hulls come from effect_pass's OutlinePass), water (water_pass), ground
// decals such as contact shadows (ground_decals, contact_shadows), sky (sky_pass), see-through
// shapes far to near (translucent_pass), explosion shells, particles and world-space
// canvases (effect_pass), the camera's image passes
// (screen_effect_pass); then, once, the canvases, HUD markers and immediate-mode layer
// (ui_pass), and the developer console over everything. Within the terrain and each
// instanced draw of shapes the nearest go first (draw_order), so a software rasterizer's
// depth test skips shading what they hide.
//
// Nothing here allocates per frame: every list is a member that keeps its storage.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/render/font.h"
#include "platform/render/gl_math.h"
#include "platform/render/gl_objects.h"
#include "platform/render/meshes.h"
#include "platform/render/textures.h"

namespace ws {
class Gui;
} // namespace ws

namespace ws::render {

/// The primitives wind clockwise seen from outside once the game's left-handed axes are
/// projected (the conversion flips handedness).
constexpr GLenum kFrontFace = GL_CW;
/// Number of primitive ShapeKind values (all but Mesh): one mesh and one instance list each.
constexpr int kShapeKinds = 5;

/// Whether a camera with `cullingMask` sees objects of `o`'s layer.
inline bool seenBy(int cullingMask, const GameObject& o) { return (cullingMask & (1 << (o.layer & 31))) != 0; }

/// Gives the bound buffer fresh storage of `capacity` bytes before it is written again
/// (orphaning): the draws already issued keep the old storage, so the driver neither waits
/// for them nor copies behind them (ANGLE's Vulkan backend, as WebGL in Chromium has it,
/// would otherwise end its render pass at every such write; llvmpipe would flush its scene).
inline void freshStorage(GLenum target, size_t capacity) {
    glBufferData(target, GLsizeiptr(capacity), nullptr, GL_DYNAMIC_DRAW);
}

/// Streams a frame's vertices or indices into the bound buffer, into fresh storage of a size
/// that only grows (to twice what was asked), so a frame the size of the last one asks the
/// same again.
template <class T> void uploadGrowing(GLenum target, const std::vector<T>& data, size_t& capacity) {
    const size_t bytes = data.size() * sizeof(T);
    if (bytes > capacity) capacity = bytes * 2;
    freshStorage(target, capacity);
    glBufferSubData(target, 0, GLsizeiptr(bytes), data.data());
}

/// Rotation times inverse scale, column-major 3 x 3: keeps normals right under uneven scale.
void normalMatrix(Quat q, Vec3 s, float out[9]);

/// One shape drawn by an instanced call: model matrix, normal matrix, tint (attributes 3..10
/// of the instanced shaders, see shaders/instance.glsl).
struct Instance {
    float model[16];
    float normal[9];
    float tint[3];
};

/// A static mesh of MeshVertex (attributes 0..2), drawn indexed when it has indices.
struct GpuMesh {
    GlVertexArray vao;
    GlBuffer vbo, ibo;
    GLsizei count = 0;
    void upload(const std::vector<MeshVertex>& v);
    void uploadIndices(const std::vector<uint32_t>& idx);
};

/// A run of triangles sharing a texture, in drawing order.
struct Batch {
    GLuint texture;
    uint32_t first, count;
};

/// A screen-space UI vertex: pixels from the bottom-left, texture coordinates, colour.
struct UiVert {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

/// A world-space textured vertex: particles, world-space canvases.
struct SpriteVert {
    float x, y, z, u, v;
    uint8_t r, g, b, a;
};

/// The frame's world-space textured triangles, batched by texture.
struct SpriteList {
    std::vector<SpriteVert> verts;
    std::vector<uint32_t> indices;
    std::vector<Batch> batches;
    void clear() {
        verts.clear();
        indices.clear();
        batches.clear();
    }
    /// Makes the next triangles sample `tex`.
    void useTexture(GLuint tex) {
        auto n = uint32_t(indices.size());
        if (batches.empty() || batches.back().texture != tex) {
            if (!batches.empty()) batches.back().count = n - batches.back().first;
            batches.push_back({tex, n, 0});
        }
    }
    /// Closes the last batch; call before drawing.
    void close() {
        if (!batches.empty()) batches.back().count = uint32_t(indices.size()) - batches.back().first;
    }
};

/// The camera being drawn, for transforms and for culling spheres against its frustum.
struct FrameView {
    Mat4 view, viewProj;
    Vec3 eye, right, up;
    /// Tangents of the half field of view, clip planes in metres, viewport height in pixels.
    float tanX = 1, tanY = 1, nearZ = 0.3f, farZ = 1000, viewportH = 720;
    /// Perspective cameras cull; orthographic ones draw everything.
    bool cull = false;
    /// Distance of a world point in front of the camera, metres.
    float depthOf(Vec3 p) const {
        return view.at(2, 0) * p.x + view.at(2, 1) * p.y + view.at(2, 2) * p.z + view.at(2, 3);
    }
    /// Whether a sphere around `c` of radius `r` may show.
    bool visible(Vec3 c, float r) const {
        if (!cull) return true;
        float x = view.at(0, 0) * c.x + view.at(0, 1) * c.y + view.at(0, 2) * c.z + view.at(0, 3);
        float y = view.at(1, 0) * c.x + view.at(1, 1) * c.y + view.at(1, 2) * c.z + view.at(1, 3);
        float z = view.at(2, 0) * c.x + view.at(2, 1) * c.y + view.at(2, 2) * c.z + view.at(2, 3);
        if (z < nearZ - r || z > farZ + r) return false;
        if (std::fabs(x) > z * tanX + r * std::sqrt(1 + tanX * tanX)) return false;
        if (std::fabs(y) > z * tanY + r * std::sqrt(1 + tanY * tanY)) return false;
        return true;
    }
};

/// This frame's sky: the world's first enabled Sky, else a Sky's defaults.
struct SkyLook {
    Color zenith{0.24f, 0.45f, 0.78f, 1}, horizon{0.74f, 0.84f, 0.92f, 1}, ground{0.46f, 0.50f, 0.44f, 1};
    float fogDensity = 0.0035f;
    /// Fog per metre to draw with: 0 for a negative or non-finite density.
    float fog() const { return std::isfinite(fogDensity) && fogDensity > 0 ? fogDensity : 0.0f; }
};

/// The lit program (shaders/scene.*) that flat shapes are drawn with, or its smooth variant
/// for the terrain (shaders/terrain.*): the same light and fog.
struct LitProgram {
    GlProgram program;
    GLint uViewProj = -1, uEye = -1, uSunDir = -1, uFogColor = -1, uFogDensity = -1;
    /// The sun direction last given to `use` (unit, towards the sun): kept here so that other
    /// passes light alike without reading the uniform back, which waits for the GPU (in a
    /// browser, for its GPU process).
    mutable Vec3 sun{0, 1, 0};
    /// `smooth` builds the terrain's variant.
    bool init(bool es, std::string& why, bool smooth = false);
    /// Takes a program linked elsewhere with the same uniforms (false for an empty one).
    bool adopt(GlProgram linked);
    /// Binds the program with the camera's view, the sun and the fog.
    void use(const FrameView& v, Vec3 sun, const SkyLook& sky) const;
};

/// What all passes share.
struct Shared {
    /// OpenGL ES 3.0 rather than desktop 3.3 core.
    bool es = false;
    RenderStats stats;
    TextureCache textures;
    /// The world's immediate-mode layer and texture definitions (null without one).
    Gui* gui = nullptr;
    /// Game time of the frame, seconds.
    double time = 0;
    FrameView view;
    SkyLook sky;
    LitProgram lit;
    LitProgram terrainLit;
    /// The UI fonts and their texture; its white texel colours plain shapes.
    FontAtlas font;
    GlTexture atlas;
    /// Bound for draws without vertex attributes (the sky grid, full-screen passes).
    GlVertexArray emptyVao;
    /// Scratch for findAllOfType, reused by every pass.
    std::vector<Component*> found;
};

} // namespace ws::render
