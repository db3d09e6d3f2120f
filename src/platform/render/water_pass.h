// The water pass: shapes with the "Water" material (a pond's surface) drawn after the
// terrain and the other shapes, with their own per-pixel program (shaders/water.*).
#pragma once

#include <string>
#include <vector>

#include "platform/render/render_core.h"

namespace ws::render {

class ShapePass;

class WaterPass {
public:
    bool init(bool es, std::string& why);
    /// Draws `shapes`' water surfaces of this frame; leaves the water program bound.
    void draw(Shared& shared, ShapePass& shapes, Vec3 sun);

private:
    GlProgram program_;
    GLint uViewProj_ = -1, uEye_ = -1, uSunDir_ = -1, uFogColor_ = -1, uFogDensity_ = -1, uZenith_ = -1,
          uHorizon_ = -1, uTime_ = -1;
};

} // namespace ws::render
