// The translucent pass: shapes asking to be seen through (a ShapeRenderer colour with alpha
// below 1), drawn after the opaque world and the sky, blended, far to near, with the depth
// test on and depth writes off, so what is solid inside them shows through and they never
// hide one another. The shape pass hands them over instead of drawing them; a frame with
// none costs one empty check.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/render_core.h"

namespace ws::render {

class ShapePass;

class TranslucentPass {
public:
    /// Compiles its program; false with the reason in `why`.
    bool init(bool es, std::string& why);
    /// Forgets the last camera's shapes (keeping their storage).
    void clear() { items_.clear(); }
    /// One see-through shape: a primitive `kind`, or mesh file `slot` (>= 0) of the shape
    /// pass, placed by `in`, its centre `at` (metres, world), opacity `alpha` (0..1).
    void add(int kind, int slot, const Instance& in, Vec3 at, float alpha, bool mirrored, const FrameView& view);
    /// Draws the shapes added since the last clear, far to near, and clears them.
    void draw(Shared& shared, ShapePass& shapes);
    size_t size() const { return items_.size(); }

private:
    struct Item {
        Instance in;
        float depth, alpha;
        int kind, slot;
        uint32_t order;
        bool mirrored;
    };
    std::vector<Item> items_;
    LitProgram lit_;
    GLint uAlpha_ = -1;
};

} // namespace ws::render
