#include "platform/render/font.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/log.h"

namespace ws::render {

bool FontAtlas::bake(const std::filesystem::path& file, int xOffset, Face& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        logWarning("RENDER: font file '" + file.string() + "' cannot be read as TrueType");
        return false;
    }
    const int half = kWidth / 2;
    std::vector<unsigned char> bitmap(size_t(half) * kHeight);
    stbtt_bakedchar baked[96];
    int rows = stbtt_BakeFontBitmap(ttf.data(), 0, kBakePx, bitmap.data(), half, kHeight, 32, 96, baked);
    if (rows <= 0) {
        logWarning("RENDER: glyphs of '" + file.string() + "' do not fit the atlas");
        return false;
    }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < half; ++x) pixels_[size_t(y) * kWidth + xOffset + x] = bitmap[size_t(y) * half + x];
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    float s = stbtt_ScaleForPixelHeight(&info, kBakePx);
    out.ascent = asc * s;
    out.lineHeight = (asc - desc + gap) * s;
    for (int i = 0; i < 96; ++i) {
        const auto& b = baked[i];
        out.glyphs[i] = {b.xoff,
                         b.yoff,
                         b.xoff + float(b.x1 - b.x0),
                         b.yoff + float(b.y1 - b.y0),
                         float(b.x0 + xOffset) / kWidth,
                         float(b.y0) / kHeight,
                         float(b.x1 + xOffset) / kWidth,
                         float(b.y1) / kHeight,
                         b.xadvance};
    }
    out.ok = true;
    return true;
}

void FontAtlas::build(const std::vector<std::filesystem::path>& dirs) {
    pixels_.assign(size_t(kWidth) * kHeight, 0);
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    for (int f = 0; f < 2; ++f) {
        for (const auto& d : dirs)
            if (bake(d / files[f], f * (kWidth / 2), faces_[f])) break;
        if (!faces_[f].ok) logWarning(std::string("RENDER: font '") + files[f] + "' not found; another face stands in");
    }
    if (!hasGlyphs()) logError("RENDER: no UI font could be loaded; texts are not drawn");
    // The white texel sits in the corner, away from the glyphs (the bake fills from the top).
    for (int y = kHeight - 3; y < kHeight; ++y)
        for (int x = kWidth - 3; x < kWidth; ++x) pixels_[size_t(y) * kWidth + x] = 255;
}

const FontAtlas::Glyph& FontAtlas::glyph(FontStyle style, unsigned char c) const {
    if (c < 32 || c >= 128) c = '?';
    return face(style).glyphs[c - 32];
}

} // namespace ws::render
