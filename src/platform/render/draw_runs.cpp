/*
 * Turns the runs a view may see into few draw ranges, kept in buffer order.
 */
#include "platform/render/draw_runs.h"

#include "platform/render/render_core.h"

namespace ws::render {

void visibleRanges(const std::vector<DrawRun>& runs, const FrameView& view, std::vector<DrawRange>& out) {
    out.clear();
    for (const DrawRun& r : runs) {
        if (!r.count || !view.visible(r.center, r.radius)) continue;
        // First 0, count 30, then first 30, count 12 join into 0, 42.
        if (!out.empty() && out.back().first + out.back().count == r.first)
            out.back().count += r.count;
        else
            out.push_back({r.first, r.count});
    }
}

} // namespace ws::render
