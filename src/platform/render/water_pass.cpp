/*
 * Draws the frame's water surfaces with geometry kept by the shape pass: init links the program
 * and looks up its uniforms once, then draw fills them from the shared view and sky and has
 * ShapePass draw each surface.
 */
#include "platform/render/water_pass.h"

#include <cmath>

#include "platform/render/shader_files.h"
#include "platform/render/shape_pass.h"

namespace ws::render {

bool WaterPass::init(bool es, std::string& why) {
    program_ = linkProgram(es, {shaders::instance_glsl, shaders::water_vert}, {shaders::water_frag}, why);
    if (!program_) return false;
    const GLuint p = program_.id();
    // A uniform the linker dropped yields -1, which the glUniform calls silently ignore.
    uViewProj_ = glGetUniformLocation(p, "uViewProj");
    uEye_ = glGetUniformLocation(p, "uEye");
    uSunDir_ = glGetUniformLocation(p, "uSunDir");
    uFogColor_ = glGetUniformLocation(p, "uFogColor");
    uFogDensity_ = glGetUniformLocation(p, "uFogDensity");
    uZenith_ = glGetUniformLocation(p, "uZenith");
    uHorizon_ = glGetUniformLocation(p, "uHorizon");
    uTime_ = glGetUniformLocation(p, "uTime");
    return true;
}

void WaterPass::draw(Shared& shared, ShapePass& shapes, Vec3 sun) {
    // Without water this frame, the previously bound program stays current.
    if (shapes.waters().empty()) return;
    const FrameView& v = shared.view;
    const SkyLook& sky = shared.sky;
    // Must precede the glUniform calls, which write to the bound program.
    glUseProgram(program_.id());
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, v.viewProj.m);
    glUniform3f(uEye_, v.eye.x, v.eye.y, v.eye.z);
    glUniform3f(uSunDir_, sun.x, sun.y, sun.z);
    glUniform3f(uFogColor_, sky.horizon.r, sky.horizon.g, sky.horizon.b);
    glUniform1f(uFogDensity_, sky.fog());
    glUniform3f(uZenith_, sky.zenith.r, sky.zenith.g, sky.zenith.b);
    glUniform3f(uHorizon_, sky.horizon.r, sky.horizon.g, sky.horizon.b);
    // Wrapped so single precision keeps the ripple smooth however long the game runs (one
    // small twitch at each wrap, every 105 minutes).
    glUniform1f(uTime_, float(std::fmod(shared.time, 6283.185307)));
    // drawOne is handed no program, so the surfaces rely on the one bound above.
    for (const ShapePass::Shell& w : shapes.waters()) shapes.drawOne(w.kind, w.in, shared);
}

} // namespace ws::render
