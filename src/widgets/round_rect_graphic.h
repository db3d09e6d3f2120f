// A flat-coloured panel with rounded corners, built as its own UI mesh: four quarter
// circles of 20 points each around the corner centres, bands between them, 92 vertices in all.
#pragma once

#include "platform/ui.h"

namespace ws {

class RoundRectGraphic : public Graphic {
public:
    RoundRectGraphic() = default;
    RoundRectGraphic(const RoundRectGraphic&) = default;

    /// Corner radius in canvas units (typical 12). A radius past half the width or height
    /// makes the bands overlap; a negative one is drawn as 0 with a "UI: " log line.
    int radius = 0;
    /// False keeps the top edge straight: square top corners, only the bottom ones round
    /// (a tab or a sheet rising from the bottom).
    bool hasTop = false;

    /// The vertex count of every mesh it builds.
    static constexpr int kVertexCount = 92;

protected:
    void onPopulateMesh(UiMeshBuilder& out) override;
    uint64_t meshKey() const override { return (uint64_t(uint32_t(radius)) << 1) | (hasTop ? 1u : 0u); }

private:
    bool warnedNegative_ = false;
};

} // namespace ws
