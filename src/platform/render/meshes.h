// Flat-shaded meshes of the primitives, as triangle lists, and smooth meshes of height fields.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace ws {
class TerrainCollider;
}

namespace ws::render {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec3 color{1, 1, 1};
};

/// A unit primitive (extent 1 on each axis, centred on the origin) in white. `coarse` builds
/// the round ones (sphere, cylinder, cone) with half the sides, for shapes a few pixels wide.
void buildPrimitive(ShapeKind kind, std::vector<MeshVertex>& out, bool coarse = false);
/// Whether a round primitive `radius` metres across its axis, `distance` metres from the eye,
/// is small enough on screen (`pixelsPerMetre` at one metre's distance) for its coarse mesh:
/// under kCoarsePixels pixels of radius, where half the sides still bend its outline by less
/// than half a pixel.
bool coarsePrimitive(float radius, float distance, float pixelsPerMetre);
constexpr float kCoarsePixels = 3;
/// Levels of detail of a terrain chunk: level L draws cells of 2^L samples a side.
constexpr int kTerrainLevels = 3;

/// A run of the terrain's triangles that lie together, for culling: indices
/// [first, first + count) at full detail, `levels[L]` at level L (level 0 the same run), and
/// a sphere around them in the object's axes.
struct MeshChunk {
    struct Run {
        int first = 0, count = 0;
    };
    int first = 0, count = 0;
    Run levels[kTerrainLevels];
    /// Side of one cell in the object's axes, metres (the terrain's spacing).
    float cell = 1;
    Vec3 center;
    float radius = 0;
};

/// The terrain in its object's axes (centred as physics centres it), tinted by height and
/// slope in the colours of `paint` (null: the defaults of TerrainPaint), in square chunks.
/// Indexed, one vertex per sample with the ground's smooth normal and colour (worked out on
/// the whole field, so the samples two chunks share are alike and no chunk edge shows). The
/// coarser levels of a chunk index the same samples and keep every sample along the chunk's
/// border, so chunks drawn at different levels meet without cracks; a chunk whose side does
/// not divide by a level's step keeps the finer level there. False with a "RENDER: " log
/// line when its samples cannot be drawn.
bool buildTerrainMesh(const TerrainCollider& t, const TerrainPaint* paint, std::vector<MeshVertex>& out,
                      std::vector<uint32_t>& indices, std::vector<MeshChunk>& chunks);

} // namespace ws::render
