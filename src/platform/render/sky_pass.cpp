// The sky pass (sky_pass.h): shaders/sky.vert works the gradient out on a vertex grid over
// the camera's view, drawn at the far plane so only what the scene left shows it.
#include "platform/render/sky_pass.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render/shader_files.h"
#include "platform/render/shader_program.h"

namespace ws::render {

bool SkyPass::init(bool es, std::string& why) {
    program_ = linkProgram(es, {shaders::sky_vert}, {shaders::sky_frag}, why);
    if (!program_) return false;
    auto U = [&](const char* n) { return glGetUniformLocation(program_.id(), n); };
    uForward_ = U("uForward");
    uRight_ = U("uRight");
    uUp_ = U("uUp");
    uTanHalf_ = U("uTanHalf");
    uZenith_ = U("uZenith");
    uHorizon_ = U("uHorizon");
    uGround_ = U("uGround");
    uGrid_ = U("uGrid");
    return true;
}

void SkyPass::pick(Engine& world, Shared& shared) {
    shared.sky = SkyLook();
    shared.found.clear();
    world.findAllOfType(registeredTypeOf(typeid(Sky)), shared.found);
    for (Component* c : shared.found)
        if (auto* s = static_cast<const Sky*>(c); s->isActiveAndEnabled()) {
            shared.sky = {s->zenith, s->horizon, s->ground, s->fogDensity};
            break;
        }
}

void SkyPass::draw(Shared& shared, const Camera& cam) const {
    const FrameView& v = shared.view;
    const SkyLook& sky = shared.sky;
    const Vec3 fwd = cam.gameObject()->rotation() * Vec3::forward();
    glUseProgram(program_.id());
    float ty = std::tan(cam.drawnFieldOfView() * kDeg2Rad * 0.5f);
    glUniform3f(uForward_, fwd.x, fwd.y, fwd.z);
    glUniform3f(uRight_, v.right.x, v.right.y, v.right.z);
    glUniform3f(uUp_, v.up.x, v.up.y, v.up.z);
    glUniform2f(uTanHalf_, ty * cam.aspect(), ty);
    glUniform3f(uZenith_, sky.zenith.r, sky.zenith.g, sky.zenith.b);
    glUniform3f(uHorizon_, sky.horizon.r, sky.horizon.g, sky.horizon.b);
    glUniform3f(uGround_, sky.ground.r, sky.ground.g, sky.ground.b);
    glUniform2i(uGrid_, kCols, kRows);
    // At the far plane with LEQUAL: shaded only where the scene left the cleared depth.
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(shared.emptyVao.id());
    glDrawArrays(GL_TRIANGLES, 0, 6 * kCols * kRows);
    glDepthMask(GL_TRUE);
    ++shared.stats.drawCalls;
    shared.stats.triangles += 2 * kCols * kRows;
}

} // namespace ws::render
