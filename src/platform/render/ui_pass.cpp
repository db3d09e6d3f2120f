// The UI pass (ui_pass.h). Text layout comes from text_layout.cpp, so what is drawn is what
// the overlap checks measure.
#include "platform/render/ui_pass.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/render/shader_files.h"
#include "platform/render/shader_program.h"
#include "platform/render/text_layout.h"
#include "platform/ui.h"
#include "platform/utf8.h"

namespace ws::render {

namespace {

// Compares raw memory, so T must be plain data. The empty test keeps a possibly null data() away
// from memcmp.
template <class T> bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

} // namespace

bool UiPass::init(bool es, std::string& why) {
    program_ = linkProgram(es, {shaders::ui_vert}, {shaders::ui_frag}, why);
    if (!program_) return false;
    uScreen_ = glGetUniformLocation(program_.id(), "uScreen");
    uAtlas_ = glGetUniformLocation(program_.id(), "uAtlas");
    vao_ = GlVertexArray::make();
    vbo_ = GlBuffer::make();
    ibo_ = GlBuffer::make();
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    // This binding is recorded in the vertex array, unlike the array buffer's, so it must be made
    // while vao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVert), (void*)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVert), (void*)(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    // The colour follows four floats, at byte 16, and is normalised: byte 255 arrives in the
    // shader as 1.0. These offsets must match UiVert's layout.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVert), (void*)(4 * sizeof(float)));
    glBindVertexArray(0);

    std::vector<std::filesystem::path> fontDirs;
    // Without a current engine there is no asset directory, and the system fonts are the one place
    // searched.
    if (Engine* w = Engine::current()) fontDirs.push_back(w->config().assetDir / "fonts");
    fontDirs.push_back("/usr/share/fonts/truetype/dejavu");
    s_.font.build(fontDirs);
    s_.atlas = GlTexture::make();
    glBindTexture(GL_TEXTURE_2D, s_.atlas.id());
    // The atlas may be sent as one byte a pixel, where GL's default of four-byte row alignment
    // would misread widths that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The glyph atlas reads as white with its coverage as alpha, so one shader serves all.
#ifdef __EMSCRIPTEN__ // WebGL 2 has no swizzle: white texels carrying the coverage as alpha
    std::vector<uint8_t> atlasRgba(s_.font.pixels().size() * 4, 255);
    // The other three bytes keep the 255 they were filled with, so a texel reads as white at the
    // glyph's coverage.
    for (size_t i = 0; i < s_.font.pixels().size(); ++i) atlasRgba[i * 4 + 3] = s_.font.pixels()[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, FontAtlas::kWidth, FontAtlas::kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlasRgba.data());
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kWidth, FontAtlas::kHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 s_.font.pixels().data());
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#ifndef __EMSCRIPTEN__
    // Sampling gives (1, 1, 1, coverage), so the vertex colour alone decides the glyph's colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
    batches_.reserve(64);
    verts_.reserve(4096);
    indices_.reserve(8192);
    return true;
}

// Call it before adding indices, since a batch is a range of indices_. With 12 indices under
// texture A, switching to B closes A at count 12 and opens B at first 12. The newest batch keeps
// count 0 until the next switch, flush or addWorldCanvas closes it.
void UiPass::useTexture(GLuint tex) {
    auto n = uint32_t(indices_.size());
    if (!batches_.empty()) {
        Batch& b = batches_.back();
        if (b.texture == tex) return;
        b.count = n - b.first;
        // Nothing was drawn with the open batch, so it is given the new texture instead of leaving
        // an empty one behind.
        if (b.count == 0) {
            b.texture = tex;
            return;
        }
    }
    batches_.push_back({tex, n, 0});
}

// (u0, v0) belongs to the corner (x0, y0), the lower left as y runs up. `base` is read before the
// pushes, so the six indices name these four vertices; the two triangles share the diagonal.
void UiPass::addQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color32 c) {
    auto base = uint32_t(verts_.size());
    verts_.push_back({x0, y0, u0, v0, c.r, c.g, c.b, c.a});
    verts_.push_back({x1, y0, u1, v0, c.r, c.g, c.b, c.a});
    verts_.push_back({x1, y1, u1, v1, c.r, c.g, c.b, c.a});
    verts_.push_back({x0, y1, u0, v1, c.r, c.g, c.b, c.a});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

// Returns the pen's x after the last glyph so calls can be chained, as drawConsole does for
// prompt, input and caret. The font atlas must be the current texture.
float UiPass::addLine(std::string_view text, float x, float y, float px, Color32 c) {
    const FontAtlas& font = s_.font;
    if (!font.hasGlyphs()) return x;
    float k = px / FontAtlas::kBakePx;
    for (size_t i = 0; i < text.size();) {
        const auto& g = font.glyph(FontStyle::Normal, nextCodePoint(text, i));
        // Glyphs without width, such as spaces, only move the pen. Glyph y is subtracted from the
        // baseline, so the y1 edge ends up lower on screen and takes v1.
        if (g.x1 > g.x0) addQuad(x + g.x0 * k, y - g.y1 * k, x + g.x1 * k, y - g.y0 * k, g.u0, g.v1, g.u1, g.v0, c);
        x += g.advance * k;
    }
    return x;
}

// Expects the caller to have chosen the atlas with useTexture. Size and top come from layoutText,
// so the glyphs fill the box it measures.
void UiPass::addText(const Text& t, float scale) {
    const FontAtlas& font = s_.font;
    if (t.text.empty() || !font.hasGlyphs()) return;
    const TextLayout L = layoutText(t, font, scale);
    const Rect r = t.screenRect();
    const FontStyle st = t.fontStyle;
    const float k = L.k;
    Color32 c = Color32::from(t.color);
    size_t start = 0;
    for (int li = 0; li < L.lines; ++li) {
        size_t end = t.text.find('\n', start);
        if (end == std::string::npos) end = t.text.size();
        // Each line is placed by its own width, so centred and right-aligned lines start at
        // different x.
        float x = lineStart(t, r, advanceOf(font, st, t.text, start, end) * k);
        // With top 100, a scaled ascent of 16 and a line height of 24, the baselines fall at 84,
        // 60 and so on.
        float baseline = L.top - font.ascent(st) * k - li * L.lineHeight;
        // Cut at the line's end but not at its start, so `i` stays an index into the whole text.
        const std::string_view line = std::string_view(t.text).substr(0, end);
        for (size_t i = start; i < line.size();) {
            const auto& g = font.glyph(st, nextCodePoint(line, i));
            if (g.x1 > g.x0)
                addQuad(x + g.x0 * k, baseline - g.y1 * k, x + g.x1 * k, baseline - g.y0 * k, g.u0, g.v1, g.u1, g.v0, c);
            x += g.advance * k;
        }
        start = end + 1;
    }
}

// Run before the canvas trees are built, because tintOf reads this list for each graphic that is
// not a Text.
void UiPass::collectControlTints(Engine& world) {
    controlTints_.clear();
    world.findAllOfType(registeredTypeOf(typeid(Selectable)), controlScratch_);
    for (Component* c : controlScratch_) {
        auto* s = static_cast<Selectable*>(c);
        Graphic* g = s->targetGraphic.get();
        // A control without a target graphic tints the Graphic on its own object, if there is one.
        if (!g && s->gameObject()) g = s->gameObject()->getComponent<Graphic>();
        if (!g) continue;
        Color t = s->stateColor();
        // White changes nothing and is what tintOf returns for a graphic not listed, so leaving it
        // out keeps the search short.
        if (t == Color{1, 1, 1, 1}) continue;
        controlTints_.emplace_back(g, t);
    }
}

// If two controls share a graphic, the first one collected decides its tint.
Color UiPass::tintOf(const Graphic* g) const {
    for (const auto& [graphic, tint] : controlTints_)
        if (graphic == g) return tint;
    return {1, 1, 1, 1};
}

// Adds an object's graphics before its children's, so children cover their parent and later
// siblings cover earlier ones. An inactive object hides its whole subtree.
void UiPass::addGraphicTree(const GameObject& o, float scale) {
    if (!o.activeInHierarchy()) return;
    const float wu = s_.font.whiteU(), wv = s_.font.whiteV();
    for (const auto& comp : o.components()) {
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<Text*>(g)) {
            useTexture(s_.atlas.id());
            addText(*t, scale);
            continue;
        }
        const TextureCache::Entry* tex = nullptr;
        auto* img = dynamic_cast<Image*>(g);
        if (img && !img->sprite.empty()) tex = s_.textures.get(s_.gui, img->sprite, o.name);
        // A graphic without a usable sprite samples the atlas's white texel, so it shows its plain
        // colour and can share a batch with text.
        useTexture(tex ? tex->id() : s_.atlas.id());
        // Mesh vertices are in the local rectangle's units and the screen rectangle is in pixels;
        // subtracting lr's corner, scaling and adding sr's corner carries one to the other.
        Rect sr = g->screenRect(), lr = g->localRect();
        const UiMeshBuilder& m = g->mesh();
        float ox = sr.x, oy = sr.y, kx = scale, ky = scale;
        if (tex && img->preserveAspect && tex->width > 0 && tex->height > 0 && lr.width > 0 && lr.height > 0) {
            // Shrink the drawn quad about the rectangle's centre to the sprite's proportions.
            float want = float(tex->width) / float(tex->height), have = lr.width / lr.height;
            // A square sprite (want 1) in a 200 by 100 rectangle (have 2) gives fx 0.5 and fy 1:
            // the quad becomes 100 wide and moves in by a quarter of the rectangle's width on each
            // side.
            float fx = want < have ? want / have : 1, fy = want < have ? 1 : have / want;
            ox += sr.width * (1 - fx) * 0.5f;
            oy += sr.height * (1 - fy) * 0.5f;
            kx *= fx;
            ky *= fy;
        }
        Color tint = tintOf(g);
        bool tinted = tint != Color{1, 1, 1, 1};
        auto base = uint32_t(verts_.size());
        bool seen = false;
        for (const UiVertex& v : m.vertices()) {
            Color32 c = v.color;
            if (tinted) {
                // Multiplies the vertex colour: 200 under a tint of 0.5 becomes 100. The clamp
                // keeps the product within a byte.
                c.r = uint8_t(std::lround(c.r * clampf(tint.r, 0, 1)));
                c.g = uint8_t(std::lround(c.g * clampf(tint.g, 0, 1)));
                c.b = uint8_t(std::lround(c.b * clampf(tint.b, 0, 1)));
                c.a = uint8_t(std::lround(c.a * clampf(tint.a, 0, 1)));
            }
            seen = seen || c.a > 0;
            // Sprite rows run from the top; UI v runs up.
            verts_.push_back({ox + (v.position.x - lr.x) * kx, oy + (v.position.y - lr.y) * ky, tex ? v.u : wu,
                              tex ? 1 - v.v : wv, c.r, c.g, c.b, c.a});
        }
        if (!seen) { // clear all over (a look pad): blending it would only cost fill
            // Works because no index refers to these vertices yet; the indices are added below.
            verts_.resize(base);
            continue;
        }
        const auto& idx = m.indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            // An index past the mesh would, once `base` is added, reach into another graphic's
            // vertices, so that triangle is dropped. One or two indices left over at the end are
            // ignored by the loop's bound.
            if (idx[i] >= m.vertexCount() || idx[i + 1] >= m.vertexCount() || idx[i + 2] >= m.vertexCount()) continue;
            indices_.insert(indices_.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
        }
    }
    for (const auto& ch : o.children()) addGraphicTree(*ch, scale);
}

// Borrows the screen lists as working space, moves the result into `out`, and cuts the lists back
// to their old sizes so that flush does not draw it on the screen too.
void UiPass::addWorldCanvas(Canvas& cv, SpriteList& out) {
    // Build the tree as on the screen at one unit a pixel, then carry each vertex from the
    // canvas's rectangle onto the canvas object's plane.
    GameObject& o = *cv.gameObject();
    size_t v0 = verts_.size(), b0 = batches_.size();
    size_t i0 = indices_.size();
    addGraphicTree(o, 1.0f);
    // The last batch is still open with count 0, and the loop below would skip its triangles.
    if (!batches_.empty()) batches_.back().count = uint32_t(indices_.size()) - batches_.back().first;
    Rect r = UiRect::screenRectOf(o);
    // Starts at b0, so the tree must have opened a batch of its own, as it does when the lists are
    // empty on entry.
    for (size_t b = b0; b < batches_.size(); ++b) {
        const Batch& batch = batches_[b];
        for (uint32_t i = batch.first; i + 2 < batch.first + batch.count; i += 3) {
            // Each triangle as a degenerate quad keeps the sprite path one kind of primitive.
            const UiVert* t[3] = {&verts_[indices_[i]], &verts_[indices_[i + 1]], &verts_[indices_[i + 2]]};
            // The rectangle's centre becomes the object's origin: with the rectangle at x 0 and
            // 200 wide, a vertex at x 150 goes to local x 50. Local z is 0, so the canvas lies
            // flat in the object's plane.
            Vec3 w[3];
            for (int k = 0; k < 3; ++k)
                w[k] = o.transformPoint({t[k]->x - r.x - r.width * 0.5f, t[k]->y - r.y - r.height * 0.5f, 0});
            out.useTexture(batch.texture);
            auto base = uint32_t(out.verts.size());
            for (int k = 0; k < 3; ++k)
                out.verts.push_back({w[k].x, w[k].y, w[k].z, t[k]->u, t[k]->v, t[k]->r, t[k]->g, t[k]->b, t[k]->a});
            out.indices.insert(out.indices.end(), {base, base + 1, base + 2});
        }
    }
    verts_.resize(v0);
    indices_.resize(i0);
    batches_.resize(b0);
}

void UiPass::flush(int width, int height) {
    // Batches opened without any index are dropped here, so they do not reach the next frame.
    if (indices_.empty()) {
        batches_.clear();
        return;
    }
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.id());
    // A still interface sends nothing: the buffers keep what an earlier frame sent.
    if (!sameBytes(verts_, sentVerts_) || !sameBytes(indices_, sentIndices_)) {
        uploadGrowing(GL_ARRAY_BUFFER, verts_, vboCap_);
        uploadGrowing(GL_ELEMENT_ARRAY_BUFFER, indices_, iboCap_);
        // Kept for the next comparison. draw and drawConsole both end in flush and share these
        // copies, so when their contents differ and they take turns, each one uploads.
        sentVerts_ = verts_;
        sentIndices_ = indices_;
        ++s_.stats.interfaceUploads;
    }
    glUseProgram(program_.id());
    // The size is a uniform and not part of the compared data.
    glUniform2f(uScreen_, float(width), float(height));
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(uAtlas_, 0);
    // Nothing else closes the newest batch, so without this the last texture's triangles would not
    // be drawn.
    if (!batches_.empty()) batches_.back().count = uint32_t(indices_.size()) - batches_.back().first;
    for (const Batch& b : batches_) {
        if (!b.count) continue;
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // The offset is in bytes into the index buffer: a batch starting at index 12 begins at
        // byte 48.
        glDrawElements(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT, (void*)(sizeof(uint32_t) * size_t(b.first)));
        ++s_.stats.drawCalls;
    }
    s_.stats.triangles += int64_t(indices_.size() / 3);
    // Clearing keeps the storage, so later frames of similar size need no new allocation.
    verts_.clear();
    indices_.clear();
    batches_.clear();
}

void UiPass::addImmediate() {
    // Immediate-mode textures (crosshair, scope) go over the canvases.
    if (!s_.gui) return;
    const float wu = s_.font.whiteU(), wv = s_.font.whiteV();
    for (const GuiDraw& d : s_.gui->draws()) {
        // A NaN or infinite rectangle has no place on screen, so the draw is dropped.
        if (!d.rect.isFinite()) continue;
        const TextureCache::Entry* tex = s_.textures.get(s_.gui, s_.gui->textureName(d.texture), {});
        useTexture(tex ? tex->id() : s_.atlas.id());
        Rect r = d.rect;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (tex && tex->width > 0 && tex->height > 0 && r.width > 0 && r.height > 0 &&
            d.scaleMode != GuiScaleMode::StretchToFill) {
            float want = float(tex->width) / float(tex->height), have = r.width / r.height;
            if (d.scaleMode == GuiScaleMode::ScaleToFit) {
                // Keeps the texture's proportions inside the rectangle. A square texture in 1280
                // by 720 becomes 720 by 720 and starts 280 pixels in from the left.
                float w = want < have ? r.height * want : r.width, h = want < have ? r.height : r.width / want;
                r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
            } else { // ScaleAndCrop: fill the rectangle, cut the texture's overhang evenly
                // Here the quad stays and the texture range shrinks. The same square texture in
                // 1280 by 720 keeps its full width and shows 0.5625 of its height, v from about
                // 0.22 to 0.78.
                float cu = want > have ? have / want : 1, cv = want > have ? 1 : want / have;
                u0 = (1 - cu) * 0.5f;
                u1 = 1 - u0;
                v0 = (1 - cv) * 0.5f;
                v1 = 1 - v0;
            }
        }
        // Texture rows start at the top, so the quad's lower edge takes the larger v. Without a
        // texture the four corners sample the white texel and show the tint alone.
        if (tex)
            addQuad(r.x, r.y, r.xMax(), r.yMax(), u0, v1, u1, v0, Color32::from(d.tint));
        else
            addQuad(r.x, r.y, r.xMax(), r.yMax(), wu, wv, wu, wv, Color32::from(d.tint));
    }
}

// Builds the whole interface into the shared lists in painting order and sends it with one flush.
// It works with depth testing off, so the order of the add calls is what decides which thing lies
// on top.
void UiPass::draw(Engine& world, int width, int height) {
    s_.found.clear();
    canvases_.clear();
    world.findAllOfType(registeredTypeOf(typeid(Canvas)), s_.found);
    for (Component* c : s_.found) {
        auto* cv = static_cast<Canvas*>(c);
        if (cv->renderMode == CanvasRenderMode::WorldSpace) continue; // drawn in the world
        // A nested canvas is drawn by the walk from its root; listing it here would draw it twice.
        if (Canvas::rootOf(*cv->gameObject()) != cv) continue;
        canvases_.push_back(cv);
    }
    // Insertion sort: stable, and unlike stable_sort it needs no buffer each frame.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortOrder > canvases_[j]->sortOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends by the source's alpha, while the alpha channel adds up coverage with a factor
    // of ONE, so a translucent quad over an opaque target leaves it opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    collectControlTints(world);
    // While this object is active its subtree replaces the rest: markers, other canvases, the
    // focus ring and immediate draws are all left out. When it is unset or inactive, the normal
    // path runs.
    GameObject* sole = s_.gui ? s_.gui->soleInterface.get() : nullptr;
    if (sole && sole->activeInHierarchy()) {
        if (Canvas* cv = Canvas::rootOf(*sole)) addGraphicTree(*sole, cv->scale());
    } else {
        // Markers come first and so lie under the canvases; the focus ring goes over the controls,
        // and immediate draws over everything.
        addMarkers(world, width, height);
        for (Canvas* cv : canvases_) addGraphicTree(*cv->gameObject(), cv->scale());
        addPadFocus(world, height);
        addImmediate();
    }
    flush(width, height);
    glDisable(GL_BLEND);
}

// Draws nothing when the world has no UiEvents module or no control holds the pad's focus.
void UiPass::addPadFocus(Engine& world, int height) {
    const UiEvents* ev = world.findModule<UiEvents>();
    const Selectable* s = ev ? ev->padFocus() : nullptr;
    if (!s) return;
    Rect r = UiRect::screenRectOf(*s->gameObject());
    // A ring 4 pixels thick at 720 lines, just outside the control.
    const float t = std::max(2.0f, 4.0f * float(height) / 720.0f), m = t;
    // Leaves a gap of `m` between control and ring. At 1080 lines t and m are both 6, so the
    // ring's outer edge is 12 pixels out and its inner edge 6.
    const float x0 = r.x - m - t, y0 = r.y - m - t, x1 = r.xMax() + m + t, y1 = r.yMax() + m + t;
    const float wu = s_.font.whiteU(), wv = s_.font.whiteV();
    const Color32 c = Color32::from(Color{1.0f, 0.86f, 0.35f, 1.0f});
    useTexture(s_.atlas.id());
    addQuad(x0, y0, x1, y0 + t, wu, wv, wu, wv, c);
    addQuad(x0, y1 - t, x1, y1, wu, wv, wu, wv, c);
    // The side bars stop where the top and bottom bars begin, so no corner is drawn twice.
    addQuad(x0, y0 + t, x0 + t, y1 - t, wu, wv, wu, wv, c);
    addQuad(x1 - t, y0 + t, x1, y1 - t, wu, wv, wu, wv, c);
}

void UiPass::addMarkers(Engine& world, int width, int height) {
    Effects* fx = world.findModule<Effects>();
    if (!fx || fx->markers().empty()) return;
    Camera* cam = Camera::main(world);
    if (!cam) return;
    const NavSystem* nav = fx->navSystem();
    // A fraction of the view, used when there is no navigation system to ask.
    float border = nav ? nav->border() : 0.08f;
    // Icons of 40 pixels at 720 lines, as the canvases scale.
    const float size = 40.0f * float(height) / 720.0f, half = size * 0.5f;
    const float wu = s_.font.whiteU(), wv = s_.font.whiteV();
    for (NavMarker* mk : fx->markers()) {
        if (!mk->isActiveAndEnabled()) continue;
        Vec3 v = cam->worldToViewportPoint(mk->markedPoint());
        // A negative z means that the point is behind the camera, which x and y alone do not tell.
        MarkerPlacement pl = placeMarker(v.x, v.y, v.z < 0, border);
        if (!pl.onScreen && !mk->showOffscreen) continue;
        float x = pl.x * float(width), y = pl.y * float(height);
        // A marker without an icon of its own uses "nav_marker". The object's name is passed so
        // that a failed lookup can be logged against it.
        const TextureCache::Entry* icon =
            s_.textures.get(s_.gui, mk->icon.empty() ? std::string_view("nav_marker") : std::string_view(mk->icon),
                            mk->gameObject()->name);
        useTexture(icon ? icon->id() : s_.atlas.id());
        Color32 c = Color32::from(mk->color);
        if (icon)
            addQuad(x - half, y - half, x + half, y + half, 0, 1, 1, 0, c);
        else
            addQuad(x - half, y - half, x + half, y + half, wu, wv, wu, wv, c);
        if (pl.onScreen) continue;
        // Held at the border: an arrow beside the icon pointing the way to the target.
        const TextureCache::Entry* arrow = s_.textures.get(s_.gui, "nav_arrow", {});
        useTexture(arrow ? arrow->id() : s_.atlas.id());
        float a = pl.angle * kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
        // At 720 lines the arrow's centre lies 34 pixels from the icon's centre, and the arrow is
        // 24 pixels across.
        float ax = x + ca * size * 0.85f, ay = y + sa * size * 0.85f, h = half * 0.6f;
        // Turns a corner about the arrow's centre: at 90 degrees the offset (h, 0) becomes (0, h).
        // The drawn wedge points right, so an angle of 0 needs no turn.
        auto corner = [&](float px, float py, float u, float vv) {
            verts_.push_back({ax + px * ca - py * sa, ay + px * sa + py * ca, arrow ? u : wu, arrow ? vv : wv, c.r, c.g,
                              c.b, c.a});
        };
        // Must be read before the corner calls, which push the four vertices the indices name.
        auto base = uint32_t(verts_.size());
        corner(-h, -h, 0, 1);
        corner(h, -h, 1, 1);
        corner(h, h, 1, 0);
        corner(-h, h, 0, 0);
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
}

// Builds a panel at the top of the screen and flushes it by itself. It shares the lists with draw,
// so they must have been flushed before this is called.
void UiPass::drawConsole(const ConsoleOverlay& console, int width, int height) {
    if (!console.open || width <= 0 || height <= 0) return;
    // Sized by the screen's height, as the canvases are: 18 pixels of text at 720.
    const float px = std::max(12.0f, height / 40.0f), line = px * 1.3f, pad = px * 0.5f;
    const int shown = std::max(3, int(height * 0.4f / line) - 1);
    const float panelH = (shown + 1) * line + 2 * pad, top = float(height);
    const float wu = s_.font.whiteU(), wv = s_.font.whiteV();
    useTexture(s_.atlas.id());
    addQuad(0, top - panelH, float(width), top, wu, wv, wu, wv, Color32{10, 14, 18, 215});
    addQuad(0, top - panelH, float(width), top - panelH + 2, wu, wv, wu, wv, Color32{230, 160, 40, 255});
    // Shows the newest lines. The comparison comes first because the sizes are unsigned and the
    // subtraction would wrap with a short log.
    size_t first = console.lines.size() > size_t(shown) ? console.lines.size() - size_t(shown) : 0;
    float y = top - pad - px;
    for (size_t i = first; i < console.lines.size(); ++i, y -= line) {
        const std::string& l = console.lines[i];
        // Lines starting with "> " look like typed input and get the bluish colour.
        bool echo = l.size() >= 2 && l[0] == '>' && l[1] == ' ';
        addLine(l, pad, y, px, echo ? Color32{150, 200, 255, 255} : Color32{225, 225, 225, 255});
    }
    y = top - panelH + pad + px * 0.25f;
    // The pen passes from prompt to input to caret, so the caret sits just after the typed text
    // whatever its width.
    float end = addLine("> ", pad, y, px, Color32{230, 160, 40, 255});
    end = addLine(console.input, end, y, px, Color32{255, 255, 255, 255});
    addQuad(end + 1, y - px * 0.2f, end + 1 + px * 0.5f, y + px * 0.85f, wu, wv, wu, wv, Color32{230, 160, 40, 200});
    // Sets the state it needs itself, scissor included, and so does not depend on what was drawn
    // before it.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    flush(width, height);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace ws::render
