// Grass tufts around the camera on terrains with a GrassField: a few blades a tuft, baked
// into one mesh in world space, square by square of the ground, and drawn with the lit
// program as the squares in view only (most of the field lies behind or beside the camera).
// The tufts come from a hash of their place on a 1 m grid, so the same ground grows the same
// grass; the mesh is built again only when the camera moves to another 4 m cell or the field
// changes.
#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/render/draw_runs.h"
#include "platform/render/render_core.h"

namespace ws {
class Engine;
class GrassField;
} // namespace ws

namespace ws::render {

class GroundProbe;

/// A GrassField's settings, clamped to what can be drawn.
struct GrassSettings {
    Vec3 color{0.32f, 0.48f, 0.2f};
    /// Tufts per square metre near the centre, 0..4.
    float density = 1;
    /// Metres from the centre to the last tufts, 5..80.
    float radius = 50;
    /// Height of a full tuft, metres, 0.05..2.
    float height = 0.45f;
};
GrassSettings grassSettings(const GrassField& f);

/// Share of the near density at `d` metres from the centre of a field of `radius`: whole to
/// a quarter of the radius, thinning evenly to none at the radius.
float grassDensityAt(float d, float radius);
/// Share of a full tuft's size at `d` metres: whole to 70 % of the radius, shrinking evenly to
/// nothing at the radius.
float grassSizeAt(float d, float radius);

/// One tuft: its root on the ground, the ground's normal, size share, turn (radians) and a
/// brightness of its own (0.88..1.12).
struct Tuft {
    Vec3 at;
    Vec3 normal;
    float size;
    float yaw;
    float shade;
};

/// The tufts of `s` around `center` (world metres) on `ground`: none within 2 m of the centre
/// (the hunter's feet), none on faces steeper than about 40 degrees or off the terrain.
void placeGrass(const GroundProbe& ground, Vec3 center, const GrassSettings& s, std::vector<Tuft>& out);

/// The tufts as lit triangles (three blades each), world-space, in `out` (cleared first).
void buildGrassMesh(const std::vector<Tuft>& tufts, const GrassSettings& s, std::vector<MeshVertex>& out);

/// Orders `tufts` by the square of `cell` metres they stand in, row by row (within a square
/// they keep their order), and gives one run per square in `runs` (cleared first): the
/// square's vertices in the mesh buildGrassMesh makes of the tufts (nine a tuft), and a
/// sphere around its blades for tufts whose full height is `height` metres. `order` is
/// scratch that keeps its storage.
void groupGrassBySquare(std::vector<Tuft>& tufts, float cell, float height, std::vector<DrawRun>& runs,
                        std::vector<uint64_t>& order, std::vector<Tuft>& scratch);

class GrassPass {
public:
    /// Draws the grass of the fields `cullingMask` sees around the camera, with `shared.lit`
    /// bound; fields gone since the last frame are freed.
    void draw(Engine& world, int cullingMask, Shared& shared, const GroundProbe& ground);

private:
    /// The tufts placed around one spot, as a buffer of their own.
    struct Placement {
        GlVertexArray vao;
        GlBuffer vbo;
        size_t capacity = 0;
        GLsizei count = 0;
        std::vector<DrawRun> runs;
        uint64_t key = 0;
        /// The draw that last used it (`draws_`), to give the least recent away first.
        uint64_t used = 0;
    };
    /// A few placements a field: each camera that sees it from its own spot (the view, the
    /// scope's) keeps its own, instead of placing the grass again for every camera, every frame.
    static constexpr int kPlacements = 3;
    struct Field {
        std::array<Placement, kPlacements> placements;
        bool seen = false;
    };
    std::unordered_map<const Component*, Field> fields_;
    uint64_t draws_ = 0;
    std::vector<Tuft> tufts_, sorted_;
    std::vector<uint64_t> order_;
    std::vector<DrawRange> ranges_;
    std::vector<MeshVertex> vertices_;
    std::vector<Component*> found_;
};

} // namespace ws::render
