// The effect pass (effect_pass.h): outline hulls, explosion shells, particles and
// world-space canvases.
#include "platform/render/effect_pass.h"

#include <algorithm>

#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/render/shader_files.h"
#include "platform/render/shader_program.h"
#include "platform/render/shape_pass.h"
#include "platform/render/ui_pass.h"
#include "platform/ui.h"

namespace ws::render {

bool OutlinePass::init(bool es, std::string& why) {
    program_ = linkProgram(es, {shaders::instance_glsl, shaders::outline_vert}, {shaders::outline_frag}, why);
    if (!program_) return false;
    // A uniform the linked shaders do not use gives location -1, which the glUniform calls ignore.
    uViewProj_ = glGetUniformLocation(program_.id(), "uViewProj");
    uEye_ = glGetUniformLocation(program_.id(), "uEye");
    uFogColor_ = glGetUniformLocation(program_.id(), "uFogColor");
    uFogDensity_ = glGetUniformLocation(program_.id(), "uFogDensity");
    return true;
}

// Uniform values stay with the program object, so one call serves all hulls of the camera.
// glUseProgram comes first because glUniform acts on the program in use.
void OutlinePass::beginCamera(const Shared& shared) const {
    const FrameView& v = shared.view;
    glUseProgram(program_.id());
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, v.viewProj.m);
    glUniform3f(uEye_, v.eye.x, v.eye.y, v.eye.z);
    glUniform3f(uFogColor_, shared.sky.horizon.r, shared.sky.horizon.g, shared.sky.horizon.b);
    glUniform1f(uFogDensity_, shared.sky.fog());
}

// Walks each active outline's shapes, its own and its children's, and appends one grown instance
// per shape to the list of its kind. Nothing is cleared here, so the caller hands in lists that
// are ready to be added to.
void OutlinePass::collect(Engine& world, int cullingMask, const FrameView& view,
                          std::vector<Instance> (&hulls)[kShapeKinds]) {
    Effects* fx = world.findModule<Effects>();
    if (!fx || fx->outlines().empty()) return;
    for (Outline* ol : fx->outlines()) {
        float px = ol->drawWidth();
        // Written as a negated comparison so that a NaN width is refused too.
        if (!(px > 0) || !ol->isActiveAndEnabled()) continue;
        shapeScratch_.clear();
        ol->gameObject()->getComponentsInChildren<ShapeRenderer>(shapeScratch_);
        for (ShapeRenderer* sr : shapeScratch_) {
            // Shapes with a named material get no hull; a size that is not finite would spoil the
            // matrix and the depth.
            if (!sr->isActiveAndEnabled() || !sr->material.empty() || !sr->size.isFinite() ||
                !seenBy(cullingMask, *sr->gameObject()))
                continue;
            // The outline's width in pixels, as metres at the shape's distance.
            Vec3 at = sr->gameObject()->transformPoint(sr->center);
            float z = view.depthOf(at);
            // The view's height in metres at depth z, divided by its height in pixels: z 20, tanY
            // 0.5 and 1000 pixels give 0.02 m, so a 3 pixel outline grows the shape by 0.06 m. The
            // near plane bounds z from below, since a centre beside or behind the eye would give a
            // zero or negative width. Without culling a pixel counts as 0.01 m.
            float perPixel = view.cull ? 2 * std::max(z, view.nearZ) * view.tanY / std::max(1.0f, view.viewportH) : 0.01f;
            Instance in;
            float radius;
            placeShape(*sr, px * perPixel, in, at, radius);
            // Must follow placeShape, which sets the radius for the grown shape.
            if (!view.visible(at, radius)) continue;
            in.tint[0] = ol->color.r;
            in.tint[1] = ol->color.g;
            in.tint[2] = ol->color.b;
            // A mesh is ringed by the box around it.
            hulls[sr->shape == ShapeKind::Mesh ? 0 : std::clamp(int(sr->shape), 0, kShapeKinds - 1)].push_back(in);
        }
    }
}

bool TransparentPass::init(bool es, std::string& why) {
    explosion_ = linkProgram(es, {shaders::instance_glsl, shaders::explosion_vert}, {shaders::explosion_frag}, why);
    if (!explosion_) return false;
    sprite_ = linkProgram(es, {shaders::sprite_vert}, {shaders::sprite_frag}, why);
    if (!sprite_) return false;
    auto U = [](const GlProgram& p, const char* n) { return glGetUniformLocation(p.id(), n); };
    uExViewProj_ = U(explosion_, "uViewProj");
    uExEye_ = U(explosion_, "uEye");
    uExTime_ = U(explosion_, "uTime");
    uExRamp_ = U(explosion_, "uRamp");
    uExSphere_ = U(explosion_, "uSphere");
    uExRadius_ = U(explosion_, "uRadius");
    uSpViewProj_ = U(sprite_, "uViewProj");
    uSpTex_ = U(sprite_, "uTex");

    spriteVao_ = GlVertexArray::make();
    spriteVbo_ = GlBuffer::make();
    spriteIbo_ = GlBuffer::make();
    glBindVertexArray(spriteVao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_.id());
    // The vertex array records this binding, so it must be made while spriteVao_ is bound. The
    // GL_ARRAY_BUFFER binding is not recorded; only the attribute pointers remember their buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_.id());
    glEnableVertexAttribArray(0);
    // The three attributes mirror SpriteVert: position at byte 0, texture coordinates at 12,
    // colour at 20. The colour bytes are normalized, so 255 reads as 1. A change to the struct
    // must be made here and in addQuad.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVert), (void*)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVert), (void*)(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVert), (void*)(5 * sizeof(float)));
    glBindVertexArray(0);

    // Red rises first, then green, then blue. Entry 0 is black, which adds nothing under the
    // additive blend; entry 32 is (255, 118, 0), an orange; the last is (255, 255, 204).
    uint8_t ramp[64 * 4];
    for (int i = 0; i < 64; ++i) {
        float t = float(i) / 63.0f;
        ramp[i * 4 + 0] = uint8_t(std::lround(255 * clampf(t * 2.2f, 0, 1)));
        ramp[i * 4 + 1] = uint8_t(std::lround(255 * clampf(t * 1.6f - 0.35f, 0, 1)));
        ramp[i * 4 + 2] = uint8_t(std::lround(255 * clampf(t * 2.0f - 1.2f, 0, 1)));
        ramp[i * 4 + 3] = 255;
    }
    defaultRamp_ = GlTexture::make();
    glBindTexture(GL_TEXTURE_2D, defaultRamp_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, ramp);
    // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Corners run around the quad: a takes (u0, v0), b (u1, v0), c (u1, v1), d (u0, v1). The texture
// is chosen before anything is appended, so the indices fall into its batch.
void TransparentPass::addQuad(GLuint tex, Vec3 a, Vec3 b, Vec3 c, Vec3 d, float u0, float v0, float u1, float v1,
                              Color32 col) {
    sprites_.useTexture(tex);
    auto base = uint32_t(sprites_.verts.size());
    sprites_.verts.push_back({a.x, a.y, a.z, u0, v0, col.r, col.g, col.b, col.a});
    sprites_.verts.push_back({b.x, b.y, b.z, u1, v0, col.r, col.g, col.b, col.a});
    sprites_.verts.push_back({c.x, c.y, c.z, u1, v1, col.r, col.g, col.b, col.a});
    sprites_.verts.push_back({d.x, d.y, d.z, u0, v1, col.r, col.g, col.b, col.a});
    // Two triangles sharing the a-c diagonal; with four vertices already in the list they are 4,
    // 5, 6 and 6, 7, 4.
    sprites_.indices.insert(sprites_.indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

void TransparentPass::drawShells(Shared& shared, ShapePass& shapes) {
    const FrameView& v = shared.view;
    // Light is added to what is behind, so the order among shells does not matter. The function
    // stays set afterwards; draw picks another for the sprites.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glUseProgram(explosion_.id());
    glUniformMatrix4fv(uExViewProj_, 1, GL_FALSE, v.viewProj.m);
    glUniform3f(uExEye_, v.eye.x, v.eye.y, v.eye.z);
    // Wrapped while still a double: a float near 86400 s moves in steps of about 0.008 s, but
    // below 1000 s in steps finer than 0.0001 s.
    glUniform1f(uExTime_, float(std::fmod(shared.time, 1000.0)));
    glUniform1i(uExRamp_, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const ShapePass::Shell& sh : shapes.shells()) {
        const TextureCache::Entry* ramp = nullptr;
        std::string_view rampName = sh.shape->getTexture("_RampTex");
        if (!rampName.empty()) ramp = shared.textures.get(shared.gui, rampName, sh.shape->gameObject()->name);
        glBindTexture(GL_TEXTURE_2D, ramp ? ramp->id() : defaultRamp_.id());
        // A vector parameter travels as a colour, x, y, z in r, g, b. Without one the glow is
        // centred on the instance's origin, the translation in its model matrix.
        Color c = sh.shape->getColor("_SpherePos", Color{sh.in.model[12], sh.in.model[13], sh.in.model[14], 0});
        glUniform3f(uExSphere_, c.r, c.g, c.b);
        glUniform1f(uExRadius_, sh.shape->getFloat("_Radius", 1));
        shapes.drawOne(sh.kind, sh.in, shared);
    }
}

void TransparentPass::addParticles(Engine& world, int cullingMask, Shared& shared) {
    Effects* fx = world.findModule<Effects>();
    if (!fx) return;
    const TextureCache::Entry* dot = shared.textures.get(shared.gui, "particle", {});
    GLuint tex = dot ? dot->id() : shared.atlas.id();
    const FrameView& v = shared.view;
    for (ParticleSystem* ps : fx->particleSystems()) {
        const GameObject& po = *ps->gameObject();
        if (!seenBy(cullingMask, po)) continue;
        for (const Particle& p : ps->particles()) {
            Vec3 at = ps->localSpace ? po.transformPoint(p.position) : p.position;
            float h = std::max(0.0f, p.size) * 0.5f;
            if (!(h > 0) || !v.visible(at, h)) continue;
            // Opacity falls in a straight line with age: 1 s into a 4 s life leaves 0.75. A
            // lifetime of 0 or less gives 0 and avoids the division.
            float life = p.lifetime > 0 ? clampf(1 - p.age / p.lifetime, 0, 1) : 0;
            Color c = ps->color;
            c.a *= life;
            // Built from the camera's own axes, so the quad faces it. The bottom corners take v 1
            // and the top ones v 0, as image rows run from the top.
            Vec3 rx = v.right * h, uy = v.up * h;
            addQuad(tex, at - rx - uy, at + rx - uy, at + rx + uy, at - rx + uy, 0, 1, 1, 0, Color32::from(c));
        }
    }
}

// Shells are drawn at once; particles and then canvases are gathered into sprites_ and drawn
// together afterwards, blending in the order they were added.
void TransparentPass::draw(Engine& world, int cullingMask, Shared& shared, ShapePass& shapes, UiPass& ui) {
    glEnable(GL_BLEND);
    // Depth is tested but not written: opaque shapes still hide what lies behind them, while
    // blended quads do not cut holes in one another.
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (!shapes.shells().empty()) drawShells(shared, shapes);
    sprites_.clear();
    addParticles(world, cullingMask, shared);
    shared.found.clear();
    world.findAllOfType(registeredTypeOf(typeid(Canvas)), shared.found);
    for (Component* c : shared.found) {
        auto* cv = static_cast<Canvas*>(c);
        if (cv->renderMode != CanvasRenderMode::WorldSpace || !cv->isActiveAndEnabled()) continue;
        // Only a root canvas is handed on, so a nested one is not added a second time on its own.
        if (Canvas::rootOf(*cv->gameObject()) != cv || !seenBy(cullingMask, *cv->gameObject())) continue;
        ui.addWorldCanvas(*cv, sprites_);
    }
    if (!sprites_.indices.empty()) {
        sprites_.close();
        // Alpha has its own factors so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
        // 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(spriteVao_.id());
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_.id());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_.id());
        uploadGrowing(GL_ARRAY_BUFFER, sprites_.verts, spriteVboCap_);
        uploadGrowing(GL_ELEMENT_ARRAY_BUFFER, sprites_.indices, spriteIboCap_);
        glUseProgram(sprite_.id());
        glUniformMatrix4fv(uSpViewProj_, 1, GL_FALSE, shared.view.viewProj.m);
        glUniform1i(uSpTex_, 0);
        glActiveTexture(GL_TEXTURE0);
        for (const Batch& b : sprites_.batches) {
            if (!b.count) continue;
            glBindTexture(GL_TEXTURE_2D, b.texture);
            // With an index buffer bound the last argument is a byte offset: first 6 means byte
            // 24.
            glDrawElements(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT, (void*)(sizeof(uint32_t) * size_t(b.first)));
            ++shared.stats.drawCalls;
        }
        shared.stats.triangles += int64_t(sprites_.indices.size() / 3);
    }
    // Depth writes must come back on, because glClear leaves the depth buffer alone while the mask
    // is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace ws::render
