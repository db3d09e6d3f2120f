// Culling a static buffer piece by piece: a mesh built as runs of vertices that lie together,
// each with a sphere around it, is drawn as only the runs the camera may see, neighbouring
// runs joined so a view across many of them stays a handful of draws.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace ws::render {

struct FrameView;

/// Vertices [first, first + count) of a buffer and a sphere around them (world metres).
struct DrawRun {
    uint32_t first = 0, count = 0;
    Vec3 center;
    float radius = 0;
};

/// Vertices [first, first + count) to draw in one call.
struct DrawRange {
    uint32_t first = 0, count = 0;
};

/// The runs `view` may show, in their order, each range as long as the runs it joins lie end
/// to end in the buffer; empty runs are left out. `out` is cleared first.
void visibleRanges(const std::vector<DrawRun>& runs, const FrameView& view, std::vector<DrawRange>& out);

} // namespace ws::render
