/*
 * Builds two hint shapes from the local rectangle: the ring is a closed strip of outer and inner
 * vertex pairs, the arrow a single triangle. Each `meshKey` is made from the fields that, besides
 * rectangle and colour, decide the shape.
 */
#include "widgets/tip_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/registry.h"

namespace ws {

namespace {
// Listed in the order of TipArrow::Direction, so a name's position matches its enum value.
const std::vector<std::string> kDirectionNames = {"Up", "Down", "Left", "Right"};

uint64_t bitsOf(float f) {
    // Copies the raw bits, so 5.0 and 5.25 stay different where a cast to integer would merge
    // them.
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
} // namespace

uint64_t TipRing::meshKey() const { return (bitsOf(radius) << 32) | bitsOf(thickness); }

void TipRing::onPopulateMesh(UiMeshBuilder& out) {
    out.clear();
    const Rect lr = localRect();
    if (lr.width <= 0 || lr.height <= 0) return;
    const float half = std::min(lr.width, lr.height) * 0.5f;
    const float w = std::clamp(thickness, 1.0f, half);
    // The width is settled first because it is the radius's lower bound. In a 100 x 60 rectangle
    // with thickness 5 and radius 50, half is 30, w is 5 and r is 30, leaving an inner radius of
    // 25.
    const float r = std::clamp(radius, w, half);
    const Color32 c = Color32::from(color);
    // Corner centres, counter-clockwise from the bottom left; each corner sweeps a quarter.
    const float cx[4] = {lr.x + r, lr.x + lr.width - r, lr.x + lr.width - r, lr.x + r};
    const float cy[4] = {lr.y + r, lr.y + r, lr.y + lr.height - r, lr.y + lr.height - r};
    const float halfPi = 1.5707964f;
    uint32_t n = 0;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i < kArcPoints; ++i) {
            // Corner 0 sweeps 180 to 270 degrees, corner 1 270 to 360, and so on. Dividing by
            // kArcPoints - 1 includes both ends, so the straight sides need no vertices of their
            // own.
            const float a = halfPi * (float(corner) + 2.0f) + halfPi * float(i) / float(kArcPoints - 1);
            const float ca = std::cos(a), sa = std::sin(a);
            out.addVertex({cx[corner] + r * ca, cy[corner] + r * sa, 0}, c);
            out.addVertex({cx[corner] + (r - w) * ca, cy[corner] + (r - w) * sa, 0}, c);
            n += 2;
        }
    }
    for (uint32_t k = 0; k < n; k += 2) {
        // The remainder closes the ring: with 96 vertices, the last pair, 94 and 95, joins 0 and
        // 1.
        const uint32_t o0 = k, i0 = k + 1, o1 = (k + 2) % n, i1 = (k + 3) % n;
        out.addTriangle(o0, o1, i1);
        out.addTriangle(i1, i0, o0);
    }
}

void TipArrow::onPopulateMesh(UiMeshBuilder& out) {
    out.clear();
    const Rect lr = localRect();
    const float L = lr.x, R = lr.x + lr.width, B = lr.y, T = lr.y + lr.height;
    const float mx = (L + R) * 0.5f, my = (B + T) * 0.5f;
    const Color32 c = Color32::from(color);
    // Each case lists its corners counter-clockwise, so one triangle call serves all four
    // directions.
    switch (direction) {
    case Direction::Up:
        out.addVertex({L, B, 0}, c), out.addVertex({R, B, 0}, c), out.addVertex({mx, T, 0}, c);
        break;
    case Direction::Down:
        out.addVertex({L, T, 0}, c), out.addVertex({mx, B, 0}, c), out.addVertex({R, T, 0}, c);
        break;
    case Direction::Left:
        out.addVertex({R, B, 0}, c), out.addVertex({R, T, 0}, c), out.addVertex({L, my, 0}, c);
        break;
    case Direction::Right:
        out.addVertex({L, B, 0}, c), out.addVertex({R, my, 0}, c), out.addVertex({L, T, 0}, c);
        break;
    }
    out.addTriangle(0, 1, 2);
}

void TipRing::bind(Registry& r) {
    r.type<TipRing>("TipRing")
        .inherits<Graphic>("Graphic")
        .field("radius", &TipRing::radius)
        .field("thickness", &TipRing::thickness);
}

void TipArrow::bind(Registry& r) {
    r.type<TipArrow>("TipArrow")
        .inherits<Graphic>("Graphic")
        .enumField("direction", &TipArrow::direction, &kDirectionNames);
}

} // namespace ws
