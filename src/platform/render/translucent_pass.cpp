// The translucent pass (translucent_pass.h).
#include "platform/render/translucent_pass.h"

#include <algorithm>

#include "platform/render/shader_files.h"
#include "platform/render/shader_program.h"
#include "platform/render/shape_pass.h"

namespace ws::render {

bool TranslucentPass::init(bool es, std::string& why) {
    if (!lit_.adopt(linkProgram(es, {shaders::instance_glsl, shaders::translucent_vert}, {shaders::translucent_frag}, why)))
        return false;
    uAlpha_ = glGetUniformLocation(lit_.program.id(), "uAlpha");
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
    // Lit by the opaque world's sun.
    lit_.use(shared.view, shared.lit.sun, shared.sky);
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
