// The screen effect pass (screen_effect_pass.h): full-screen triangles
// (shaders/fullscreen.vert) with copy.frag, thermal.frag and blur.frag.
#include "platform/render/screen_effect_pass.h"

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/render/shader_files.h"
#include "platform/render/shader_program.h"

namespace ws::render {

// Each program is linked only if the one before it succeeded, so testing blur_ covers all three
// and the first failure ends the chain.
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

// Gathers the camera's active effects and redirects its drawing into the first target. On false
// the framebuffer to draw into is still the caller's concern, and finish has nothing to run.
bool ScreenEffectPass::begin(const Camera& cam, int x, int y, int w, int h, int width, int height, GLuint output) {
    effects_.clear();
    for (const auto& comp : cam.gameObject()->components())
        if (auto* e = dynamic_cast<ScreenEffect*>(comp.get()); e && e->isActiveAndEnabled() && !e->passes.empty())
            effects_.push_back(e);
    if (effects_.empty()) return false;
    // Only the first target receives the scene and needs depth; the second only takes full-screen
    // passes. Both have the size of the whole output, so the camera's viewport coordinates hold in
    // each.
    targets_[0].ensure(width, height, true);
    targets_[1].ensure(width, height, false);
    if (!targets_[0].fbo || !targets_[1].fbo) {
        effects_.clear();
        return false;
    }
    output_ = output;
    glBindFramebuffer(GL_FRAMEBUFFER, targets_[0].fbo.id());
    if (cam.clearFlags == CameraClear::Depth || cam.clearFlags == CameraClear::Nothing) {
        // Drawn over the cameras before it: their picture goes through the passes too.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, output);
        glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Binding GL_FRAMEBUFFER sets the read and draw bindings together, which undoes the read
        // binding made for the blit.
        glBindFramebuffer(GL_FRAMEBUFFER, targets_[0].fbo.id());
    }
    return true;
}

// Runs the passes by alternating between the two targets, each reading what the previous one
// wrote. With three passes the picture goes from target 0 to 1, back to 0, then to the output
// given to begin.
void ScreenEffectPass::finish(int x, int y, int w, int h, Shared& shared) {
    // Counted ahead so that the loop can recognise the last pass and send it to the output.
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
            // The destination is the target not being sampled, since reading a texture while
            // rendering into it is undefined.
            glBindFramebuffer(GL_FRAMEBUFFER, last ? output_ : targets_[1 - src].fbo.id());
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
                // With the defaults, amount is 0.5 * 8 = 4 and each step is 0.5 * 4 = 2. The clamp
                // below keeps both steps between 0 and 64.
                float amount = e->getFloat("_BlurAmount", 0.5f) * 8.0f;
                glUniform2f(uStep_, clampf(d.r * amount, 0, 64), clampf(d.g * amount, 0, 64));
            } else {
                // Other materials and pass numbers copy the picture unchanged, so the chain still
                // reaches the output.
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
    // Depth clears obey the write mask, so a later camera's clear would do nothing if it stayed
    // off.
    glDepthMask(GL_TRUE);
}

} // namespace ws::render
