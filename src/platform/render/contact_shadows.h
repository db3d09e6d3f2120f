// Contact shadows: a soft blob on the ground under each ContactShadow object and each
// object with a box collider walking a path (animals), so what stands on the ground sits on it. Gathered every
// frame (animals move), added to the frame's ground decals.
#pragma once

#include <vector>

#include "platform/math.h"

namespace ws {
class Component;
class Engine;
} // namespace ws

namespace ws::render {

class GroundDecals;
class GroundProbe;
struct FrameView;

/// The blob under an object: radius in metres and darkness in the middle, 0..1.
struct ShadowBlob {
    float radius = 0;
    float alpha = 0;
};

/// The blob for a footprint of `footprint` metres radius whose base is `height` metres above
/// the ground: a little wider than the footprint, as dark as `strength` on the ground and
/// gone at `fadeHeight`. A base below the ground counts as on it; unusable numbers give
/// no blob (alpha 0).
ShadowBlob contactShadowBlob(float footprint, float height, float strength, float fadeHeight);

class ContactShadows {
public:
    /// Adds the blobs `cullingMask` sees in `view` to `decals`.
    void collect(Engine& world, int cullingMask, const FrameView& view, const GroundProbe& ground,
                 GroundDecals& decals);

private:
    std::vector<Component*> found_;
};

} // namespace ws::render
