// The world's picture: the world is drawn into an offscreen picture at the 3D scale (the
// window's size at scale 1) with its own depth buffer, which is then laid over the window,
// stretched when smaller, before the interface is drawn at full size on top. The window
// itself has no depth buffer: a software renderer lays an axis-aligned quad over a window
// without one on a fast path (several times cheaper than a triangle over one with depth; its
// filtered framebuffer blit cost twice the triangle).
#pragma once

#include "platform/render/render_core.h"
#include "platform/render/render_target.h"

namespace ws::render {

class UpscalePass {
public:
    bool init(bool es, std::string& why);
    /// The framebuffer the world is drawn into this frame: the picture of `w` x `h` (at most
    /// the window's `width` x `height`), or 0 (the window) when it cannot be made.
    GLuint begin(int w, int h, int width, int height);
    /// Lays the picture over the `width` x `height` window (after begin gave a picture).
    void finish(int width, int height, Shared& shared);

private:
    RenderTarget picture_;
    GlProgram program_;
    GLint uSrc_ = -1;
};

} // namespace ws::render
