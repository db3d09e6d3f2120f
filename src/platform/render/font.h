// Baked glyph atlas of the UI fonts (stb_truetype), with one white texel for plain shapes,
// so that the whole UI draws from one texture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace ws::render {

class FontAtlas {
public:
    static constexpr int kWidth = 1024, kHeight = 1024;
    /// Pixel height the glyphs are baked at; drawn sizes scale from it.
    static constexpr float kBakePx = 40.0f;

    /// Bakes the regular and bold faces found in `dirs` (the first that has the file).
    /// A missing face falls back to the other with a log line; with neither, texts are
    /// not drawn (logged once) and only the white texel is usable.
    void build(const std::vector<std::filesystem::path>& dirs);
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool hasGlyphs() const { return faces_[0].ok || faces_[1].ok; }

    /// Texture coordinates of the white texel.
    float whiteU() const { return (kWidth - 1.5f) / kWidth; }
    float whiteV() const { return (kHeight - 1.5f) / kHeight; }

    struct Glyph {
        float x0, y0, x1, y1; // quad relative to the pen, baked pixels, y down
        float u0, v0, u1, v1;
        float advance;
    };
    /// The glyph of a code point in the face of the style: printable ASCII, Latin-1, Latin
    /// Extended-A and a few marks (dashes, quotes, the euro); any other draws U+FFFD.
    const Glyph& glyph(FontStyle style, char32_t c) const;
    /// Whether the code point has a glyph of its own (not the replacement).
    static bool baked(char32_t c) { return slotOf(c) != kReplacementSlot; }
    /// Ascent and line height in baked pixels.
    float ascent(FontStyle style) const { return face(style).ascent; }
    float lineHeight(FontStyle style) const { return face(style).lineHeight; }

private:
    /// 32-126, 160-383, then the marks; the replacement character is the last slot.
    static constexpr int kSlots = 95 + 224 + 9;
    static constexpr int kReplacementSlot = kSlots - 1;
    static int slotOf(char32_t c);
    struct Face {
        bool ok = false;
        float ascent = 0, lineHeight = kBakePx;
        Glyph glyphs[kSlots]{};
    };
    const Face& face(FontStyle s) const {
        bool bold = s == FontStyle::Bold || s == FontStyle::BoldAndItalic;
        if (bold && faces_[1].ok) return faces_[1];
        return faces_[0].ok ? faces_[0] : faces_[1];
    }
    bool bake(const std::filesystem::path& file, int xOffset, Face& out);
    std::vector<uint8_t> pixels_;
    Face faces_[2];
};

} // namespace ws::render
