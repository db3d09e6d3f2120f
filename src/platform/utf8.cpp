/*
 * Strict decoding of one UTF-8 sequence: the lead byte fixes the length, each continuation byte
 * adds six bits, and the finished value is checked before it is handed out.
 */
#include "platform/utf8.h"

namespace ws {

bool decodeUtf8(std::string_view s, size_t i, char32_t& cp, size_t& len) {
    len = 1;
    if (i >= s.size()) return false;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        cp = c;
        return true;
    }
    // 0xC0 and 0xC1 could only start an overlong two-byte form; 0xF5 on lie past U+10FFFF.
    const size_t n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return false;
    // Keeps the lead byte's payload bits. E2 82 AC gives 2, then 0x82, then 0x20AC, the euro sign.
    char32_t v = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < n; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return false;
        v = (v << 6) | (d & 0x3F);
    }
    // Checked only now, as these forms have well-formed bytes: E0 80 80 would decode to 0. On
    // failure cp is left untouched.
    const bool overlong = (n == 3 && v < 0x800) || (n == 4 && v < 0x10000);
    if (overlong || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    cp = v;
    len = n;
    return true;
}

} // namespace ws
