// An offscreen picture: a colour texture and, when asked, a depth buffer, kept at one size
// until a different size is asked for.
#pragma once

#include "platform/render/gl_objects.h"

namespace ws::render {

struct RenderTarget {
    GlFramebuffer fbo;
    GlTexture color;
    GlRenderbuffer depth;
    /// Size in pixels; 0 while none is made.
    int w = 0, h = 0;
    /// Makes (or keeps) a `width` x `height` target, sampled linearly. Left empty (fbo 0) with
    /// a "RENDER: " log line when the GL cannot make it; the framebuffer binding is 0 after.
    void ensure(int width, int height, bool withDepth);
    void release() { *this = RenderTarget(); }
};

} // namespace ws::render
