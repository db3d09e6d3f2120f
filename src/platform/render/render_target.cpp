/*
 * Builds an RGBA8 texture, with an optional 24-bit depth renderbuffer, behind one framebuffer. A
 * change of size or of the need for depth releases everything and builds it anew. An incomplete
 * framebuffer is released too, so callers test fbo before drawing.
 */
#include "platform/render/render_target.h"

#include <string>

#include "platform/log.h"

namespace ws::render {

void RenderTarget::ensure(int width, int height, bool withDepth) {
    // After a failure fbo is empty, so the next call tries again.
    if (fbo && w == width && h == height && bool(depth) == withDepth) return;
    release();
    w = width;
    h = height;
    fbo = GlFramebuffer::make();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.id());
    color = GlTexture::make();
    glBindTexture(GL_TEXTURE_2D, color.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has one level, and the default minifying filter expects mipmaps, without which
    // it would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.id(), 0);
    if (withDepth) {
        depth = GlRenderbuffer::make();
        glBindRenderbuffer(GL_RENDERBUFFER, depth.id());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.id());
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Logged before release, which resets w and h to 0.
        logWarning("RENDER: a " + std::to_string(w) + " x " + std::to_string(h) + " image target cannot be made");
        release();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace ws::render
