// The terrain pass: every enabled TerrainCollider drawn as its height field, coloured by its
// object's TerrainPaint, with the smooth lit program; meshes are built once and rebuilt when the
// heights or the paint change. Far chunks are drawn at a coarser level of detail
// (meshes.h), chosen each frame from the size of their cells on screen.
#pragma once

#include <unordered_map>

#include "platform/render/ground.h"
#include "platform/render/render_core.h"

namespace ws {
class Engine;
}

namespace ws::render {

class TerrainPass {
public:
    /// Draws the terrains `cullingMask` sees, chunk by chunk where the camera looks, with
    /// `shared.terrainLit` bound; meshes of terrains gone since the last frame are freed. `ground`
    /// is left holding the terrains drawn, for what lies on them.
    void draw(Engine& world, int cullingMask, Shared& shared, GroundProbe& ground);

private:
    struct Terrain {
        GpuMesh mesh;
        std::vector<MeshChunk> chunks;
        uint64_t signature = 0;
        bool seen = false;
    };
    std::unordered_map<const Component*, Terrain> terrains_;
    /// This frame's chunks in view, drawn nearest first: index range and distance (metres).
    struct ChunkDraw {
        float gap;
        int first, count;
    };
    std::vector<ChunkDraw> chunkDraws_;
    std::vector<MeshVertex> vertexScratch_;
    std::vector<uint32_t> indexScratch_;
};

} // namespace ws::render
