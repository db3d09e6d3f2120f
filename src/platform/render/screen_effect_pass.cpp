// The screen effect pass (screen_effect_pass.h): full-screen triangles
// (shaders/fullscreen.vert) with copy.frag, thermal.frag and blur.frag.
#include "platform/render/screen_effect_pass.h"

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/render/shader_files.h"
#include "platform/render/shader_program.h"

namespace ws::render {

void ScreenEffectPass::Target::ensure(int width, int height, bool withDepth) {
    if (fbo && w == width && h == height) return;
    release();
    w = width;
    h = height;
    fbo = GlFramebuffer::make();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.id());
    color = GlTexture::make();
    glBindTexture(GL_TEXTURE_2D, color.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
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
        logWarning("RENDER: a " + std::to_string(w) + " x " + std::to_string(h) +
                   " image target cannot be made; screen effects are skipped");
        release();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool ScreenEffectPass::init(bool es, std::string& why) {
    copy_ = linkProgram(es, {shaders::fullscreen_vert}, {shaders::copy_frag}, why);
    if (copy_) thermal_ = linkProgram(es, {shaders::fullscreen_vert}, {shaders::thermal_frag}, why);
    if (thermal_) blur_ = linkProgram(es, {shaders::fullscreen_vert}, {shaders::blur_frag}, why);
    if (!blur_) return false;
    uCopySrc_ = glGetUniformLocation(copy_.id(), "uSrc");
    uThermalSrc_ = glGetUniformLocation(thermal_.id(), "uSrc");
    uHot_ = glGetUniformLocation(thermal_.id(), "uHot");
    uRnd_ = glGetUniformLocation(thermal_.id(), "uRnd");
    uBlurSrc_ = glGetUniformLocation(blur_.id(), "uSrc");
    uStep_ = glGetUniformLocation(blur_.id(), "uStep");
    return true;
}

bool ScreenEffectPass::begin(const Camera& cam, int x, int y, int w, int h, int width, int height) {
    effects_.clear();
    for (const auto& comp : cam.gameObject()->components())
        if (auto* e = dynamic_cast<ScreenEffect*>(comp.get()); e && e->isActiveAndEnabled() && !e->passes.empty())
            effects_.push_back(e);
    if (effects_.empty()) return false;
    targets_[0].ensure(width, height, true);
    targets_[1].ensure(width, height, false);
    if (!targets_[0].fbo || !targets_[1].fbo) {
        effects_.clear();
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, targets_[0].fbo.id());
    if (cam.clearFlags == CameraClear::Depth || cam.clearFlags == CameraClear::Nothing) {
        // Drawn over the cameras before it: their picture goes through the passes too.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, targets_[0].fbo.id());
    }
    return true;
}

void ScreenEffectPass::finish(int x, int y, int w, int h, Shared& shared) {
    int passes = 0;
    for (ScreenEffect* e : effects_) passes += int(e->passes.size());
    int src = 0;
    int done = 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(shared.emptyVao.id());
    glActiveTexture(GL_TEXTURE0);
    for (ScreenEffect* e : effects_) {
        const bool thermalBlur = e->material == "ThermalBlur";
        for (int pass : e->passes) {
            ++done;
            bool last = done == passes;
            glBindFramebuffer(GL_FRAMEBUFFER, last ? 0 : targets_[1 - src].fbo.id());
            glViewport(x, y, w, h);
            glScissor(x, y, w, h);
            if (thermalBlur && pass == 0) {
                glUseProgram(thermal_.id());
                glUniform1i(uThermalSrc_, 0);
                glUniform1f(uHot_, e->getFloat("_HotLight", 0.3f));
                Color rnd = e->getColor("_Rnd");
                glUniform2f(uRnd_, rnd.r, rnd.g);
            } else if (thermalBlur && pass == 1) {
                glUseProgram(blur_.id());
                glUniform1i(uBlurSrc_, 0);
                Color d = e->getColor("_Dimensions", Color{0.5f, 0.5f, 0, 0});
                float amount = e->getFloat("_BlurAmount", 0.5f) * 8.0f;
                glUniform2f(uStep_, clampf(d.r * amount, 0, 64), clampf(d.g * amount, 0, 64));
            } else {
                glUseProgram(copy_.id());
                glUniform1i(uCopySrc_, 0);
            }
            glBindTexture(GL_TEXTURE_2D, targets_[src].color.id());
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++shared.stats.drawCalls;
            ++shared.stats.triangles;
            src = 1 - src;
        }
    }
    glDepthMask(GL_TRUE);
}

} // namespace ws::render
