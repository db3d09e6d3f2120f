// The sky pass: the gradient behind everything, from the world's first enabled Sky.
#pragma once

#include "platform/render/render_core.h"

namespace ws {
class Camera;
class Engine;
} // namespace ws

namespace ws::render {

class SkyPass {
public:
    bool init(bool es, std::string& why);
    /// Sets `shared.sky` to the world's first enabled Sky, else a Sky's defaults.
    static void pick(Engine& world, Shared& shared);
    /// Fills what the scene left at the cleared depth with the gradient seen by `cam`.
    void draw(Shared& shared, const Camera& cam) const;

private:
    // A coarse grid of vertices: the gradient is smooth, so pixels only interpolate.
    static constexpr int kCols = 8, kRows = 48;
    GlProgram program_;
    GLint uForward_ = -1, uRight_ = -1, uUp_ = -1, uTanHalf_ = -1, uZenith_ = -1, uHorizon_ = -1, uGround_ = -1,
          uGrid_ = -1;
};

} // namespace ws::render
