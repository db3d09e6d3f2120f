/*
 * Builds the panel's mesh in a fixed vertex order that the triangle lists depend on: 0-3 the main
 * band, 4-7 the top strip, 8-11 the bottom strip, 12-91 the arcs. The vertices are the same in
 * number whatever `hasTop` says; it decides which triangles are added.
 */
#include "widgets/round_rect_graphic.h"

#include <cmath>

#include "platform/log.h"

namespace ws {

void RoundRectGraphic::onPopulateMesh(UiMeshBuilder& out) {
    out.clear();
    int rr = radius;
    if (rr < 0) {
        // A negative radius would turn the arcs inside out over the bands.
        if (!warnedNegative_) {
            warnedNegative_ = true;
            logWarning("UI: RoundRectGraphic on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                       "' has radius " + std::to_string(rr) + "; drawn with square corners");
        }
        rr = 0;
    }
    const Rect lr = localRect();
    const float L = lr.x, R = lr.x + lr.width, B = lr.y, T = lr.y + lr.height;
    // With `hasTop` off, t is 0, so the main band reaches up to T and the top corners come out
    // square without the strip or the arcs.
    const float r = float(rr), t = hasTop ? r : 0.0f;
    const Color32 c = Color32::from(color);
    const float halfPi = 1.5707964f;

    out.addVertex({L, B + r, 0}, c);
    out.addVertex({L, T - t, 0}, c);
    out.addVertex({R, T - t, 0}, c);
    out.addVertex({R, B + r, 0}, c);
    out.addVertex({L + r, T - r, 0}, c);
    out.addVertex({L + r, T, 0}, c);
    out.addVertex({R - r, T, 0}, c);
    out.addVertex({R - r, T - r, 0}, c);
    out.addVertex({L + r, B + r, 0}, c);
    out.addVertex({L + r, B, 0}, c);
    out.addVertex({R - r, B, 0}, c);
    out.addVertex({R - r, B + r, 0}, c);
    auto arc = [&](float cx, float cy, float turn, float sign) {
        for (int i = 1; i <= 20; ++i) {
            // Dividing by 21 leaves out both ends of the quarter, 0 and 90 degrees, since the
            // bands already have vertices there. Top right runs from about 4.3 to 85.7 degrees.
            float a = (float(i) / 21.0f + turn) * (sign * halfPi);
            out.addVertex({cx + r * std::cos(a), cy + r * std::sin(a), 0}, c);
        }
    };
    arc(L + r, B + r, 1, -1); // 12-31 bottom left
    arc(R - r, B + r, 0, -1); // 32-51 bottom right
    arc(L + r, T - r, 1, 1);  // 52-71 top left
    arc(R - r, T - r, 0, 1);  // 72-91 top right

    out.addTriangle(0, 1, 2);
    out.addTriangle(2, 3, 0);
    if (hasTop) {
        out.addTriangle(4, 5, 6);
        out.addTriangle(6, 7, 4);
    }
    out.addTriangle(8, 9, 10);
    out.addTriangle(10, 11, 8);
    // Vertex 8 is the fan's centre. These 19 triangles join the arc's own points, and the next two
    // tie its ends to band corners 9 and 0.
    for (uint32_t k = 13; k <= 31; ++k) out.addTriangle(8, k - 1, k);
    out.addTriangle(8, 9, 12);
    out.addTriangle(8, 0, 31);
    for (uint32_t k = 32; k <= 50; ++k) out.addTriangle(11, k, k + 1);
    out.addTriangle(11, 3, 32);
    out.addTriangle(11, 10, 51);
    if (hasTop) {
        for (uint32_t k = 52; k <= 70; ++k) out.addTriangle(4, k, k + 1);
        out.addTriangle(4, 5, 52);
        out.addTriangle(4, 1, 71);
        for (uint32_t k = 72; k <= 90; ++k) out.addTriangle(7, k, k + 1);
        out.addTriangle(7, 2, 72);
        out.addTriangle(7, 6, 91);
    }
}

} // namespace ws
