/*
 * Bakes a regular and a bold face into one shared atlas and looks glyphs up by character. build
 * clears the pixels and tries each directory per face; bake packs a face into its own half and
 * records its metrics and glyph boxes. slotOf numbers the slots in the order bake packs them, so
 * the two must change together. build has to run before glyph gives anything useful.
 */
#include "platform/render/font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/log.h"

namespace ws::render {

namespace {
// Beyond Latin-1 and Extended-A: the marks names and typed texts commonly carry.
constexpr int kMarks[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026, 0x20AC, 0xFFFD};
} // namespace

// Slots 0 to 94 hold 32..126, 95 to 318 hold 160..383, and the marks follow from 319. So 65 lands
// in slot 33, 233 in 168 and 0x2026 in 325. Anything else takes the replacement slot.
int FontAtlas::slotOf(char32_t c) {
    if (c >= 32 && c <= 126) return int(c) - 32;
    if (c >= 160 && c <= 383) return 95 + int(c) - 160;
    for (int i = 0; i < int(std::size(kMarks)); ++i)
        if (char32_t(kMarks[i]) == c) return 95 + 224 + i;
    return kReplacementSlot;
}

bool FontAtlas::bake(const std::filesystem::path& file, int xOffset, Face& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The empty test comes first, as the offset lookup already reads the file's bytes.
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        logWarning("RENDER: font file '" + file.string() + "' cannot be read as TrueType");
        return false;
    }
    const int half = kWidth / 2;
    std::vector<unsigned char> bitmap(size_t(half) * kHeight);
    std::vector<stbtt_packedchar> packed(kSlots);
    // The packer takes a pointer to non-const int, hence the copy of the constant table.
    int marks[std::size(kMarks)];
    std::copy(std::begin(kMarks), std::end(kMarks), marks);
    stbtt_pack_range ranges[3] = {};
    ranges[0].font_size = ranges[1].font_size = ranges[2].font_size = kBakePx;
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = 95;
    ranges[0].chardata_for_range = packed.data();
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = 224;
    ranges[1].chardata_for_range = packed.data() + 95;
    ranges[2].array_of_unicode_codepoints = marks;
    ranges[2].num_chars = int(std::size(kMarks));
    ranges[2].chardata_for_range = packed.data() + 95 + 224;
    stbtt_pack_context pc;
    // Stride 0 means tightly packed rows; the one pixel of padding keeps filtering from picking up
    // a neighbouring glyph.
    bool fits = stbtt_PackBegin(&pc, bitmap.data(), half, kHeight, 0, 1, nullptr) != 0;
    if (fits) {
        fits = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges, 3) != 0;
        stbtt_PackEnd(&pc);
    }
    if (!fits) {
        logWarning("RENDER: glyphs of '" + file.string() + "' do not fit the atlas");
        return false;
    }
    // Reached only once all glyphs are packed, so a failed bake leaves the atlas and the face
    // untouched.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < half; ++x) pixels_[size_t(y) * kWidth + xOffset + x] = bitmap[size_t(y) * half + x];
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    float s = stbtt_ScaleForPixelHeight(&info, kBakePx);
    out.ascent = asc * s;
    // The descent is negative in font units, so subtracting it adds the part below the baseline.
    out.lineHeight = (asc - desc + gap) * s;
    for (int i = 0; i < kSlots; ++i) {
        const auto& b = packed[size_t(i)];
        // Offsets and advance stay in pixels at the bake size. The packer's x counts from the
        // half's own edge, so xOffset is added before dividing by the full width.
        out.glyphs[i] = {b.xoff,
                         b.yoff,
                         b.xoff2,
                         b.yoff2,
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
        // The first directory whose file bakes wins; an unreadable file there lets the next one
        // try.
        for (const auto& d : dirs)
            if (bake(d / files[f], f * (kWidth / 2), faces_[f])) break;
        if (!faces_[f].ok) logWarning(std::string("RENDER: font '") + files[f] + "' not found; another face stands in");
    }
    if (!hasGlyphs()) logError("RENDER: no UI font could be loaded; texts are not drawn");
    // The white texel sits in the corner, away from the glyphs (the bake fills from the top).
    for (int y = kHeight - 3; y < kHeight; ++y)
        for (int x = kWidth - 3; x < kWidth; ++x) pixels_[size_t(y) * kWidth + x] = 255;
}

const FontAtlas::Glyph& FontAtlas::glyph(FontStyle style, char32_t c) const {
    return face(style).glyphs[slotOf(c)];
}

} // namespace ws::render
