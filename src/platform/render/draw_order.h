// Opaque draws near to far: a software rasterizer (llvmpipe, SwiftShader) tests depth before
// it shades, so whatever a nearer shape already hides costs it almost nothing, while the same
// pixel drawn far first is shaded twice.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/render/render_core.h"

namespace ws::render {

/// Reorders instance lists nearest first by their origin's distance from the eye; its
/// scratch storage only grows, so a steady scene allocates nothing.
class NearToFar {
public:
    /// Sorts `list` by the squared distance of each instance's origin (its model matrix's
    /// translation) from `eye`; equal distances keep their order.
    void sort(std::vector<Instance>& list, Vec3 eye);

private:
    std::vector<std::pair<float, uint32_t>> keys_;
    std::vector<Instance> sorted_;
};

} // namespace ws::render
