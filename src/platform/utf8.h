// UTF-8 decoding shared by text entry and text drawing.
#pragma once

#include <cstddef>
#include <string_view>

namespace ws {

/// Drawn in place of a malformed sequence or a letter no font has.
inline constexpr char32_t kReplacementChar = 0xFFFD;

/// Decodes the code point starting at byte `i` of `s` into `cp`, its byte count into `len`.
/// False for a malformed sequence (a stray continuation byte, a truncated or overlong one, a
/// surrogate, past U+10FFFF); then `len` is 1, so a reader skips just that byte.
bool decodeUtf8(std::string_view s, size_t i, char32_t& cp, size_t& len);

/// The code point at byte `i`, moving `i` past it; kReplacementChar for a malformed byte.
inline char32_t nextCodePoint(std::string_view s, size_t& i) {
    char32_t cp = 0;
    size_t len = 1;
    if (!decodeUtf8(s, i, cp, len)) cp = kReplacementChar;
    i += len;
    return cp;
}

} // namespace ws
