// Where the ground is: the height and slope of the drawn terrain under a point, for what
// lies on it (contact shadows, grass). Heights follow the drawn triangles, not a smooth
// surface, so nothing floats over or sinks into a flat face.
#pragma once

#include <vector>

#include "platform/math.h"

namespace ws {
class TerrainCollider;
}

namespace ws::render {

/// The ground under a point: world height (metres) and the face's unit normal.
struct GroundPoint {
    float y = 0;
    Vec3 normal = Vec3::up();
};

/// The height of terrain `t` at local x, z (metres, the object's axes, centred as its mesh
/// is), on the same two triangles a cell is drawn with. False outside the samples, or when
/// the samples cannot be drawn.
bool terrainHeightAt(const TerrainCollider& t, float x, float z, GroundPoint& out);

/// The frame's terrains, asked for the ground under world points. Keeps its storage.
class GroundProbe {
public:
    /// Forgets the last frame's terrains.
    void clear() { terrains_.clear(); }
    void add(const TerrainCollider* t) { terrains_.push_back(t); }
    /// The highest terrain under world `p` (its x, z); false when no terrain lies under it.
    bool at(Vec3 p, GroundPoint& out) const;

private:
    std::vector<const TerrainCollider*> terrains_;
};

} // namespace ws::render
