// The pointers of a hint card: a ring drawn round the control it teaches, and an arrowhead
// aimed at it. Both are outlines of plain colour that never catch a tap, so the control
// inside the ring stays reachable.
#pragma once

#include "platform/ui.h"

namespace ws {

class Registry;

/// A rounded-rectangle outline: with `radius` at half the side it is a circle round a round
/// button, with a smaller one a frame round a slider.
class TipRing : public Graphic {
public:
    TipRing() { raycastTarget = false; }
    TipRing(const TipRing&) = default;

    /// Corner radius, canvas units; clamped to half the shorter side.
    float radius = 0;
    /// Width of the outline, canvas units (typical 5); at least 1.
    float thickness = 5;

    /// Points on each quarter circle.
    static constexpr int kArcPoints = 12;

    static void bind(Registry& r);

protected:
    void onPopulateMesh(UiMeshBuilder& out) override;
    uint64_t meshKey() const override;
};

/// A solid triangle filling its rectangle, its tip in the middle of the side it points to.
class TipArrow : public Graphic {
public:
    enum class Direction { Up, Down, Left, Right };

    TipArrow() { raycastTarget = false; }
    TipArrow(const TipArrow&) = default;

    Direction direction = Direction::Down;

    static void bind(Registry& r);

protected:
    void onPopulateMesh(UiMeshBuilder& out) override;
    uint64_t meshKey() const override { return uint64_t(direction); }
};

} // namespace ws
