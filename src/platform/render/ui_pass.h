// The UI pass: the screen-space canvases in sort order (images, rounded panels, texts with
// stb_truetype glyphs from the font atlas, control state tints), the HUD markers under
// them, the immediate-mode layer's textures (crosshair, scope) over them, and the developer
// console over everything. All of it is batched into one vertex list by texture and drawn
// with shaders/ui.*; world-space canvases are built the same way and handed to the effect
// pass in the world's coordinates.
#pragma once

#include <string_view>
#include <utility>

#include "platform/render/render_core.h"

namespace ws {
class Canvas;
class Engine;
class Graphic;
class Text;
} // namespace ws

namespace ws::render {

class UiPass {
public:
    explicit UiPass(Shared& shared) : s_(shared) {}
    /// Bakes the font atlas (fonts under the world's assets, then the system's) and makes the
    /// UI program and buffers.
    bool init(bool es, std::string& why);
    /// Draws the screen-space canvases, markers and immediate-mode textures over the frame.
    void draw(Engine& world, int width, int height);
    /// Draws the developer console over the frame when it is open.
    void drawConsole(const ConsoleOverlay& console, int width, int height);
    /// Adds a world-space canvas's triangles, carried onto its object's plane, to `out`.
    void addWorldCanvas(Canvas& cv, SpriteList& out);

private:
    /// Makes the next triangles sample `tex` (the atlas for text and plain shapes).
    void useTexture(GLuint tex);
    void addQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color32 c);
    /// One line of text with its baseline at y, glyphs `px` pixels high; returns the pen's end.
    float addLine(std::string_view text, float x, float y, float px, Color32 c);
    void addText(const Text& t, float scale);
    void addGraphicTree(const GameObject& o, float scale);
    /// The pad's focus ring around the control it moved to.
    void addPadFocus(Engine& world, int height);
    void addMarkers(Engine& world, int width, int height);
    void addImmediate();
    void collectControlTints(Engine& world);
    Color tintOf(const Graphic* g) const;
    void flush(int width, int height);

    Shared& s_;
    GlProgram program_;
    GLint uScreen_ = -1, uAtlas_ = -1;
    GlVertexArray vao_;
    GlBuffer vbo_, ibo_;
    size_t vboCap_ = 0, iboCap_ = 0;
    std::vector<UiVert> verts_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
    // What the buffers hold: the last vertices and indices sent.
    std::vector<UiVert> sentVerts_;
    std::vector<uint32_t> sentIndices_;
    std::vector<Canvas*> canvases_;
    /// Tints of the graphics of controls in their hover / pressed / disabled state.
    std::vector<std::pair<const Graphic*, Color>> controlTints_;
    std::vector<Component*> controlScratch_;
};

} // namespace ws::render
