#include "platform/render/upscale_pass.h"

#include <algorithm>

#include "platform/render/shader_files.h"
#include "platform/render/shader_program.h"

namespace ws::render {

bool UpscalePass::init(bool es, std::string& why) {
    program_ = linkProgram(es, {shaders::upscale_vert}, {shaders::upscale_frag}, why);
    if (!program_) return false;
    uSrc_ = glGetUniformLocation(program_.id(), "uSrc");
    return true;
}

GLuint UpscalePass::begin(int w, int h, int width, int height) {
    picture_.ensure(std::min(w, width), std::min(h, height), true);
    return picture_.fbo.id();
}

void UpscalePass::finish(int width, int height, Shared& shared) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Every window pixel is written: the window needs no clear of its own.
    glDepthMask(GL_FALSE);
    glUseProgram(program_.id());
    glUniform1i(uSrc_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture_.color.id());
    // A whole-number stretch (or none) repeats texels exactly (and llvmpipe fills nearest
    // samples a good deal faster); an uneven one is filtered so no texel shows wider than the
    // next.
    const bool whole = width % picture_.w == 0 && height % picture_.h == 0;
    const GLint filter = whole ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindVertexArray(shared.emptyVao.id());
    // A quad, not one triangle past the corners: the software renderer's fast path takes
    // axis-aligned rectangles.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDepthMask(GL_TRUE);
    ++shared.stats.drawCalls;
    shared.stats.triangles += 2;
}

} // namespace ws::render
