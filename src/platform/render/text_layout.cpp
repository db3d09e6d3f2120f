/*
 * Measures how large a text comes out on screen and finds which texts and controls are left in
 * view. layoutText turns font advances into one scale and one box; walk records boxes, controls
 * and covering panels under a single running drawing order; collect then drops what a later panel
 * covers, and the finders compare, test or copy what remains. They share a LayoutScratch whose
 * lists are refilled on each call, so a new call overwrites the results of the last one made with
 * it.
 */
#include "platform/render/text_layout.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/camera.h"
#include "platform/utf8.h"

namespace ws::render {

// nextCodePoint moves `i` on, so the loop has no step of its own. `end` is cut to the string's
// size, and begin == end, as for the empty line after a final newline, gives 0.
float advanceOf(const FontAtlas& font, FontStyle st, const std::string& s, size_t begin, size_t end) {
    float w = 0;
    const std::string_view line = std::string_view(s).substr(0, std::min(end, s.size()));
    for (size_t i = begin; i < line.size();) w += font.glyph(st, nextCodePoint(line, i)).advance;
    return w;
}

// The alignment value counts a 3 by 3 grid row by row: % 3 is the column here and / 3 the row in
// layoutText, so 5 means middle row, right column. Reordering the enum would break both.
float lineStart(const Text& t, const Rect& r, float width) {
    int col = int(t.alignment) % 3;
    return col == 0 ? r.x : col == 1 ? r.x + (r.width - width) * 0.5f : r.xMax() - width;
}

// Lines break at '\n' alone, never at the rectangle's edge. Empty text or a font without glyphs
// returns the zeroed layout, whose empty box callers read as nothing drawn.
TextLayout layoutText(const Text& t, const FontAtlas& font, float scale) {
    TextLayout out;
    if (t.text.empty() || !font.hasGlyphs()) return out;
    const Rect r = t.screenRect();
    const FontStyle st = t.fontStyle;
    // Measure at the baked size: widest line and line count.
    float widest = 0;
    int lines = 0;
    size_t start = 0;
    // With <= a trailing newline still counts a line: "a\n" has size 2, start reaches 2 and an
    // empty second line is measured. UiPass::addText steps through the string the same way and
    // relies on this count.
    while (start <= t.text.size()) {
        size_t end = t.text.find('\n', start);
        if (end == std::string::npos) end = t.text.size();
        widest = std::max(widest, advanceOf(font, st, t.text, start, end));
        ++lines;
        start = end + 1;
    }
    // Zero, negative, NaN and infinite spacings all fall back to 1.
    float spacing = t.lineSpacing > 0 && std::isfinite(t.lineSpacing) ? t.lineSpacing : 1.0f;
    float units = float(t.fontSize());
    if (t.bestFit && widest > 0) {
        float perUnitW = widest / FontAtlas::kBakePx, perUnitH = lines * font.lineHeight(st) * spacing / FontAtlas::kBakePx;
        // Both limits are in font units. A line five times kBakePx wide needs 5 canvas units of
        // width per font unit, so a rectangle 200 canvas units wide allows 40. The tighter of
        // width and height wins, is rounded down, and is then held to the text's limits, so at
        // minSize the text may still overflow.
        float fit = std::min(r.width / scale / perUnitW, r.height / scale / perUnitH);
        units = std::clamp(std::floor(fit), float(t.minSize()), float(t.maxSize()));
    }
    out.k = units * scale / FontAtlas::kBakePx;
    out.lineHeight = font.lineHeight(st) * spacing * out.k;
    out.lines = lines;
    const float total = lines * out.lineHeight;
    const int row = int(t.alignment) / 3;
    // y runs up. For a rectangle from 0 to 100 and a block 40 high, the top lies at 100, 70 or 40
    // for the upper, middle and lower rows.
    out.top = row == 0 ? r.yMax() : row == 1 ? r.y + r.height * 0.5f + total * 0.5f : r.y + total;
    const float w = widest * out.k;
    if (w > 0) out.box = {lineStart(t, r, w), out.top - total, w, total};
    return out;
}

namespace {
using Drawn = LayoutScratch::Drawn;
using Cover = LayoutScratch::Cover;

// Looks at the root canvas alone; whether the object itself is active is not asked here.
Canvas* drawnCanvas(const GameObject& o) {
    Canvas* cv = Canvas::rootOf(o);
    if (!cv || !cv->isActiveAndEnabled() || cv->renderMode == CanvasRenderMode::WorldSpace) return nullptr;
    return cv;
}


// Each side may fall short by a pixel and the panel still counts as covering.
bool contains(const Rect& outer, const Rect& r) {
    return r.x >= outer.x - 1 && r.y >= outer.y - 1 && r.xMax() <= outer.xMax() + 1 && r.yMax() <= outer.yMax() + 1;
}

// Walks the screen canvases as the renderer draws them: by sort order, then tree order.
void walk(const GameObject& o, float scale, const FontAtlas& font, bool controls, float screenArea,
          std::vector<Drawn>& texts, std::vector<Cover>& covers, size_t& order) {
    // Stops the whole subtree, since the children are reached from the end of this call.
    if (!o.activeInHierarchy()) return;
    for (const auto& comp : o.components()) {
        if (controls) {
            auto* sel = dynamic_cast<Selectable*>(comp.get());
            auto* touch = dynamic_cast<TouchButton*>(comp.get());
            if ((sel && sel->isActiveAndEnabled()) || (touch && touch->isActiveAndEnabled())) {
                Rect r = UiRect::screenRectOf(o);
                // A tap-anywhere area (a skip control over the whole screen) is no target to keep clear.
                if (r.width > 0 && r.height > 0 && r.width * r.height < 0.9f * screenArea)
                    texts.push_back({&o, r, ++order, true});
                // Leaves this component only: a Text on the same object is a component of its own
                // and still gets its turn.
                continue;
            }
        }
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        // Counted before the filters below, so numbers may have gaps; just their order matters.
        ++order;
        if (auto* t = dynamic_cast<Text*>(g)) {
            if (t->text.empty() || t->color.a <= 0.01f) continue;
            Rect b = layoutText(*t, font, scale).box;
            if (b.width > 0 && b.height > 0) texts.push_back({&o, b, order, false});
        } else if (g->color.a >= 0.9f && o.getComponent<ModalPanel>()) {
            // The panel is numbered before its children are walked, so its own contents get higher
            // numbers and collect keeps them.
            covers.push_back({g->screenRect(), order}); // a panel nearly opaque hides what lies under it
        }
    }
    for (const auto& ch : o.children()) walk(*ch, scale, font, controls, screenArea, texts, covers, order);
}

// What a player can see (and, with `controls`, reach): drawn, and not under a later modal
// panel that covers it. Works in `w`'s lists, which keep their storage between calls.
void collect(Engine& world, const FontAtlas& font, LayoutScratch& w, bool controls = false,
             const std::function<bool(const Canvas&)>& skip = {}) {
    w.drawn.clear();
    world.findAllOfType(registeredTypeOf(typeid(Canvas)), w.found);
    w.canvases.clear();
    for (Component* c : w.found) {
        auto* cv = static_cast<Canvas*>(c);
        // A nested canvas is left out because the walk from its root reaches it; listing it too
        // would record its texts twice.
        if (cv->renderMode != CanvasRenderMode::WorldSpace && Canvas::rootOf(*cv->gameObject()) == cv &&
            !(skip && skip(*cv)))
            w.canvases.push_back(cv);
    }
    // A stable insertion sort: a handful of canvases, and std::stable_sort takes a buffer each call.
    for (size_t i = 1; i < w.canvases.size(); ++i)
        for (size_t j = i; j > 0 && w.canvases[j]->sortOrder < w.canvases[j - 1]->sortOrder; --j)
            std::swap(w.canvases[j], w.canvases[j - 1]);
    auto& cams = world.module<Cameras>();
    const float area = float(cams.screenWidth()) * float(cams.screenHeight());
    w.texts.clear();
    w.covers.clear();
    // One counter runs across the canvases, so a panel on a higher canvas can hide a text on a
    // lower one.
    size_t order = 0;
    for (Canvas* cv : w.canvases) walk(*cv->gameObject(), cv->scale(), font, controls, area, w.texts, w.covers, order);
    for (const Drawn& d : w.texts) {
        bool hidden = false;
        // One panel must hold the whole box; two that each cover half do not hide it.
        for (const Cover& c : w.covers) hidden = hidden || (c.order > d.order && contains(c.rect, d.box));
        if (!hidden) w.drawn.push_back(d);
    }
}
} // namespace

Rect textBox(const Text& t, const FontAtlas& font) {
    Canvas* cv = drawnCanvas(*t.gameObject());
    return cv ? layoutText(t, font, cv->scale()).box : Rect{};
}

std::vector<TextOverlap> findTextOverlaps(Engine& world, const FontAtlas& font) {
    LayoutScratch scratch;
    collect(world, font, scratch);
    const std::vector<Drawn>& d = scratch.drawn;
    std::vector<TextOverlap> out;
    constexpr float kSlack = 1; // pixels: boxes that only touch do not count
    for (size_t i = 0; i < d.size(); ++i)
        for (size_t j = i + 1; j < d.size(); ++j) {
            const Rect &a = d[i].box, &b = d[j].box;
            // The shared extent is negative when the boxes lie apart. Spans 0..100 and 98..200
            // share 2 pixels and count if the heights also share more than one.
            float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
            float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
            if (w > kSlack && h > kSlack) out.push_back({d[i].object->path(), d[j].object->path()});
        }
    return out;
}

std::vector<std::string> findTextsOffScreen(Engine& world, const FontAtlas& font) {
    LayoutScratch w;
    collect(world, font, w);
    const std::vector<Drawn>& d = w.drawn;
    auto& cams = world.module<Cameras>();
    const float W = float(cams.screenWidth()), H = float(cams.screenHeight());
    constexpr float kSlack = 1;
    std::vector<std::string> out;
    for (const Drawn& x : d)
        if (x.box.x < -kSlack || x.box.y < -kSlack || x.box.xMax() > W + kSlack || x.box.yMax() > H + kSlack)
            out.push_back(x.object->path());
    return out;
}

} // namespace ws::render

namespace ws::render {

// Built on the first call from that world's asset directory; later calls return the same atlas
// whichever world they pass.
const FontAtlas& layoutFont(Engine& world) {
    static std::unique_ptr<FontAtlas> font; // the window bakes its own once too
    if (!font) {
        font = std::make_unique<FontAtlas>();
        font->build({world.config().assetDir / "fonts", "/usr/share/fonts/truetype/dejavu"});
    }
    return *font;
}

const std::vector<ScreenItem>& findScreenItems(Engine& world, const FontAtlas& font, LayoutScratch& scratch,
                                               const std::function<bool(const Canvas&)>& skip) {
    collect(world, font, scratch, true, skip);
    scratch.items.clear();
    for (const Drawn& x : scratch.drawn) scratch.items.push_back({x.object, x.box, x.control});
    return scratch.items;
}

// The list is copied into the returned vector, since `w` and its items end with this call.
std::vector<ScreenItem> findScreenItems(Engine& world, const FontAtlas& font, const std::function<bool(const Canvas&)>& skip) {
    LayoutScratch w;
    return findScreenItems(world, font, w, skip);
}

} // namespace ws::render
