#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/font.h"
#include "platform/utf8.h"

using namespace ws;

namespace {

// Every code point the drawing loop reads from `s`, replacements included.
std::vector<char32_t> codePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) out.push_back(nextCodePoint(s, i));
    return out;
}

struct Case {
    const char* what;
    std::string bytes;
    std::vector<char32_t> expected;
};

} // namespace

TEST(Utf8, DecodesWholeLettersAndReplacesEachBadByte) {
    const char32_t R = 0xFFFD;
    const std::vector<Case> cases = {
        {"ascii", "Ann", {'A', 'n', 'n'}},
        {"two bytes", "Zo\xC3\xAB", {'Z', 'o', 0xEB}},
        {"three bytes", "\xE2\x82\xAC" "5", {0x20AC, '5'}},
        {"four bytes", "\xF0\x9F\xA6\x8C", {0x1F98C}},
        {"highest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"truncated at the end", "Zo\xC3", {'Z', 'o', R}},
        {"truncated three-byte", "\xE2\x82", {R, R}},
        {"lead then ascii", "\xC3" "A", {R, 'A'}},
        {"stray continuation", "\x80" "a", {R, 'a'}},
        {"overlong two-byte slash", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four-byte", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead", "\xFF" "x", {R, 'x'}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(codePoints(c.bytes), c.expected) << c.what;
}

TEST(Utf8, ReadsNothingPastTheEnd) {
    char32_t cp = 0;
    size_t len = 0;
    EXPECT_FALSE(decodeUtf8("ab", 2, cp, len));
    EXPECT_EQ(len, 1u);
    // A view that stops inside a letter does not borrow the bytes after it.
    const std::string s = "o\xC3\xAB";
    EXPECT_EQ(codePoints(std::string_view(s).substr(0, 2)), (std::vector<char32_t>{'o', 0xFFFD}));
}

TEST(FontAtlasLetters, NamesBeyondAsciiHaveTheirOwnGlyphsAndTheRestAReplacement) {
    render::FontAtlas font;
    font.build({"/usr/share/fonts/truetype/dejavu"});
    if (!font.hasGlyphs()) GTEST_SKIP() << "no DejaVu fonts on this machine";
    const FontStyle N = FontStyle::Normal;
    for (char32_t c : {U'A', U'~', U'é', U'ë', U'ß', U'ñ', U'Ł', U'ő', U'ž', U'–', U'’', U'€'}) {
        EXPECT_TRUE(render::FontAtlas::baked(c)) << unsigned(c);
        // A letter of its own, not the replacement's.
        EXPECT_NE(font.glyph(N, c).u0, font.glyph(N, 0xFFFD).u0) << unsigned(c);
        EXPECT_GT(font.glyph(N, c).advance, 0.0f) << unsigned(c);
    }
    // Letters no name list needs, control bytes and an emoji all draw the visible replacement.
    for (char32_t c : {char32_t(0x3042), char32_t(0x1F98C), char32_t(7), char32_t(0x7F), char32_t(0x9F)}) {
        EXPECT_FALSE(render::FontAtlas::baked(c)) << unsigned(c);
        EXPECT_EQ(font.glyph(N, c).u0, font.glyph(N, 0xFFFD).u0) << unsigned(c);
        EXPECT_GT(font.glyph(N, c).x1, font.glyph(N, c).x0) << unsigned(c);
    }
    // Bold has its own half of the atlas.
    EXPECT_GE(font.glyph(FontStyle::Bold, U'ë').u0, 0.5f);
}
