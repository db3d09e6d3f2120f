// The 3D scale's pass: when the world is drawn below the window's size, it goes into an
// offscreen picture of that size, which is then stretched over the window (one full-window
// triangle; llvmpipe's scaled framebuffer blit costs several times more), before the
// interface is drawn at full size on top.
#pragma once

#include "platform/render/render_core.h"
#include "platform/render/render_target.h"

namespace ws::render {

class UpscalePass {
public:
    bool init(bool es, std::string& why);
    /// The framebuffer the world is drawn into this frame: the picture of `w` x `h` when it is
    /// below `width` x `height`, else 0 (the window). 0 too when the picture cannot be made.
    GLuint begin(int w, int h, int width, int height);
    /// Stretches the picture over the `width` x `height` window (after begin gave a picture).
    void finish(int width, int height, Shared& shared);

private:
    RenderTarget picture_;
    GlProgram program_;
    GLint uSrc_ = -1;
};

} // namespace ws::render
