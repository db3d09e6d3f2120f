// Where a Text's glyphs land on the screen: the size bestFit picks, the lines' pens and the
// box they fill. The renderer draws from it and the layout check measures with it, so a
// check sees the text the player sees.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/font.h"
#include "platform/ui.h"

namespace ws::render {

struct TextLayout {
    /// Screen pixels per baked pixel of the font.
    float k = 0;
    /// Top of the first line and the line height, screen pixels (y up).
    float top = 0, lineHeight = 0;
    int lines = 0;
    /// The lines' advance widths by their line heights, screen pixels; empty for no text.
    Rect box{};
};

/// The layout of `t` at `scale` pixels per canvas unit (its canvas's scale).
TextLayout layoutText(const Text& t, const FontAtlas& font, float scale);
/// Left pen position of a line `width` pixels wide in the text's rectangle `r`.
float lineStart(const Text& t, const Rect& r, float width);
/// Advance width of text[begin, end) in baked pixels (UTF-8 continuation bytes skipped).
float advanceOf(const FontAtlas& font, FontStyle st, const std::string& s, size_t begin, size_t end);

/// One pair of drawn texts whose boxes cross, by object path.
struct TextOverlap {
    std::string first, second;
};
/// Pairs of texts a player sees whose boxes cross (by more than a pixel each way), in drawing
/// order. Seen: active, enabled, not empty, on a screen-space canvas, and not covered by a
/// nearly opaque (alpha 0.9 or more) ModalPanel drawn after it.
std::vector<TextOverlap> findTextOverlaps(Engine& world, const FontAtlas& font);
/// Paths of the texts a player sees whose boxes leave the screen (by more than a pixel).
std::vector<std::string> findTextsOffScreen(Engine& world, const FontAtlas& font);
/// A thing on screen that an overlay must leave uncovered: a text the player sees (its glyph
/// box) or a control they can reach (its rectangle), screen pixels.
struct ScreenItem {
    const GameObject* object;
    Rect rect;
    bool control;
};
/// The working lists of the layout walks, kept by a caller that measures every frame so the
/// walk allocates nothing once they have grown.
struct LayoutScratch {
    struct Drawn {
        const GameObject* object;
        Rect box;
        size_t order; // drawing order
        bool control;
    };
    struct Cover {
        Rect rect;
        size_t order;
    };
    std::vector<Component*> found;
    std::vector<Canvas*> canvases;
    std::vector<Drawn> texts, drawn;
    std::vector<Cover> covers;
    std::vector<ScreenItem> items;
};
/// The seen texts (as findTextOverlaps) and the reachable controls: active, enabled
/// Selectables (buttons, sliders, input fields) and TouchButtons on screen-space canvases, not
/// under a later nearly opaque ModalPanel that contains them. TouchPads and tap-anywhere
/// controls (90 % of the screen or more) are look pads, not targets, and are left out, and so
/// is every canvas `skip` names.
std::vector<ScreenItem> findScreenItems(Engine& world, const FontAtlas& font,
                                        const std::function<bool(const Canvas&)>& skip = {});
/// The same into `scratch`'s storage; the list lives until the next call with it.
const std::vector<ScreenItem>& findScreenItems(Engine& world, const FontAtlas& font, LayoutScratch& scratch,
                                               const std::function<bool(const Canvas&)>& skip = {});
/// The font the layout checks measure with: the game's fonts (then DejaVu), as the window
/// bakes them, baked once a process.
const FontAtlas& layoutFont(Engine& world);
/// The box of one text (empty when it draws nothing).
Rect textBox(const Text& t, const FontAtlas& font);

} // namespace ws::render
