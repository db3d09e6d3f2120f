// The effect pass: what is drawn in the world besides the plain shapes. Outline hulls (each
// outlined shape grown by the outline's width in pixels, drawn by the shape pass in the
// outline's colour underneath it), then, blended over the opaque scene, explosion shells
// (the Explosion material, added onto what is behind them), particles facing the camera
// and world-space canvases lying in their object's plane.
#pragma once

#include "platform/render/render_core.h"

namespace ws {
class Engine;
}

namespace ws::render {

class ShapePass;
class UiPass;

/// Outline hulls: shaders/outline.* in flat colour, fogged half as much as the shapes.
class OutlinePass {
public:
    bool init(bool es, std::string& why);
    /// Sets the camera's view and fog; call once per camera before the shape pass.
    void beginCamera(const Shared& shared) const;
    /// Adds the hulls of the outlined shapes `cullingMask` sees, per primitive kind.
    void collect(Engine& world, int cullingMask, const FrameView& view, std::vector<Instance> (&hulls)[kShapeKinds]);
    GLuint program() const { return program_.id(); }

private:
    GlProgram program_;
    GLint uViewProj_ = -1, uEye_ = -1, uFogColor_ = -1, uFogDensity_ = -1;
    std::vector<ShapeRenderer*> shapeScratch_;
};

/// Explosion shells, particles and world-space canvases, blended after the opaque scene.
class TransparentPass {
public:
    bool init(bool es, std::string& why);
    void draw(Engine& world, int cullingMask, Shared& shared, ShapePass& shapes, UiPass& ui);

private:
    void drawShells(Shared& shared, ShapePass& shapes);
    void addParticles(Engine& world, int cullingMask, Shared& shared);
    void addQuad(GLuint tex, Vec3 a, Vec3 b, Vec3 c, Vec3 d, float u0, float v0, float u1, float v1, Color32 col);

    GlProgram explosion_;
    GLint uExViewProj_ = -1, uExEye_ = -1, uExTime_ = -1, uExRamp_ = -1, uExSphere_ = -1, uExRadius_ = -1;
    /// The explosion's ramp when its material names none: embers to white heat.
    GlTexture defaultRamp_;
    GlProgram sprite_;
    GLint uSpViewProj_ = -1, uSpTex_ = -1;
    GlVertexArray spriteVao_;
    GlBuffer spriteVbo_, spriteIbo_;
    size_t spriteVboCap_ = 0, spriteIboCap_ = 0;
    SpriteList sprites_;
};

} // namespace ws::render
