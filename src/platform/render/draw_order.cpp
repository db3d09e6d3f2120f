// Near-to-far order of instances (draw_order.h).
#include "platform/render/draw_order.h"

#include <algorithm>

namespace ws::render {

void NearToFar::sort(std::vector<Instance>& list, Vec3 eye) {
    if (list.size() < 2) return;
    keys_.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        const float* t = list[i].model + 12;
        const float dx = t[0] - eye.x, dy = t[1] - eye.y, dz = t[2] - eye.z;
        keys_.emplace_back(dx * dx + dy * dy + dz * dz, uint32_t(i));
    }
    // The index breaks ties, so the order never depends on the sort's whims.
    std::sort(keys_.begin(), keys_.end());
    sorted_.clear();
    for (const auto& k : keys_) sorted_.push_back(list[k.second]);
    // Copied back, not swapped: each list keeps its own storage, so none shrinks and regrows.
    std::copy(sorted_.begin(), sorted_.end(), list.begin());
}

} // namespace ws::render
