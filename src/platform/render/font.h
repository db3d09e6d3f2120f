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
    static constexpr int kWidth = 1024, kHeight = 512;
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
    /// The glyph of a byte (printable ASCII; others draw '?') in the face of the style.
    const Glyph& glyph(FontStyle style, unsigned char c) const;
    /// Ascent and line height in baked pixels.
    float ascent(FontStyle style) const { return face(style).ascent; }
    float lineHeight(FontStyle style) const { return face(style).lineHeight; }

private:
    struct Face {
        bool ok = false;
        float ascent = 0, lineHeight = kBakePx;
        Glyph glyphs[96]{};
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
