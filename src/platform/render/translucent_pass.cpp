// The translucent pass (translucent_pass.h).
#include "platform/render/translucent_pass.h"

#include <algorithm>

#include "platform/render/shader_files.h"
#include "platform/render/shader_program.h"
#include "platform/render/shape_pass.h"

namespace ws::render {

bool TranslucentPass::init(bool es, std::string& why) {
    program_ = linkProgram(es, {shaders::instance_glsl, shaders::translucent_vert}, {shaders::translucent_frag}, why);
    if (!program_) return false;
    uViewProj_ = glGetUniformLocation(program_.id(), "uViewProj");
    uEye_ = glGetUniformLocation(program_.id(), "uEye");
    uSunDir_ = glGetUniformLocation(program_.id(), "uSunDir");
    uFogColor_ = glGetUniformLocation(program_.id(), "uFogColor");
    uFogDensity_ = glGetUniformLocation(program_.id(), "uFogDensity");
    uAlpha_ = glGetUniformLocation(program_.id(), "uAlpha");
    items_.reserve(64);
    return true;
}

void TranslucentPass::add(int kind, int slot, const Instance& in, Vec3 at, float alpha, bool mirrored,
                          const FrameView& view) {
    items_.push_back({in, view.depthOf(at), std::clamp(alpha, 0.0f, 1.0f), kind, slot, uint32_t(items_.size()), mirrored});
}

void TranslucentPass::draw(Shared& shared, ShapePass& shapes) {
    if (items_.empty()) return;
    // Far to near; equal depths keep the order they came in, so a frame draws as the last.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    const FrameView& v = shared.view;
    const Vec3 sun = shared.lit.sun;
    glUseProgram(program_.id());
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, v.viewProj.m);
    glUniform3f(uEye_, v.eye.x, v.eye.y, v.eye.z);
    glUniform3f(uSunDir_, sun.x, sun.y, sun.z);
    glUniform3f(uFogColor_, shared.sky.horizon.r, shared.sky.horizon.g, shared.sky.horizon.b);
    glUniform1f(uFogDensity_, shared.sky.fog());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    for (const Item& it : items_) {
        // Only the near side of a closed shape: one layer of shell, not two.
        const bool closed = !it.mirrored && (it.slot >= 0 || ShapeKind(it.kind) != ShapeKind::Plane);
        if (closed) glEnable(GL_CULL_FACE);
        glUniform1f(uAlpha_, it.alpha);
        if (it.slot >= 0) shapes.drawMeshOne(it.slot, it.in, shared);
        else shapes.drawOne(it.kind, it.in, shared);
        if (closed) glDisable(GL_CULL_FACE);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(shared.lit.program.id());
    items_.clear();
}

} // namespace ws::render
