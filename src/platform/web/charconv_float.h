// Floating-point to_chars / from_chars for the browser build, whose libc++ (clang 14) has
// only the integer ones. Forced into every browser translation unit by cmake/web.cmake;
// the desktop builds use the standard library's. Only the overloads the engine calls are
// here, with the results the standard gives: shortest round-trip digits when no precision
// is asked, "d.ddde+XX" in scientific form, strict parsing (no leading spaces, no '+', no hex).
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

namespace ws_web_detail {

inline to_chars_result put(char* first, char* last, const char* text) {
    size_t n = strlen(text);
    if (n > size_t(last - first)) return {last, errc::value_too_large};
    memcpy(first, text, n);
    return {first + n, errc()};
}

/// The fewest significant digits (1..17) that read back as `v` with `style` ('e' or 'g').
template <class T> inline void shortest(char* buf, size_t size, T v, char style) {
    char fmtText[8];
    for (int digits = 1; digits <= 17; ++digits) {
        snprintf(fmtText, sizeof fmtText, "%%.%d%c", style == 'e' ? digits - 1 : digits, style);
        snprintf(buf, size, fmtText, double(v));
        if (T(strtod(buf, nullptr)) == v) return;
    }
}

} // namespace ws_web_detail

inline to_chars_result to_chars(char* first, char* last, double v, chars_format f, int precision) {
    char buf[1100];
    const char* style = f == chars_format::fixed ? "%.*f" : f == chars_format::scientific ? "%.*e" : "%.*g";
    snprintf(buf, sizeof buf, style, precision, v);
    return ws_web_detail::put(first, last, buf);
}

inline to_chars_result to_chars(char* first, char* last, double v, chars_format f) {
    char buf[64];
    if (!isfinite(v)) {
        snprintf(buf, sizeof buf, "%g", v);
    } else if (f == chars_format::scientific) {
        ws_web_detail::shortest(buf, sizeof buf, v, 'e');
    } else {
        ws_web_detail::shortest(buf, sizeof buf, v, 'g');
    }
    return ws_web_detail::put(first, last, buf);
}

inline to_chars_result to_chars(char* first, char* last, double v) {
    return to_chars(first, last, v, chars_format::general);
}

inline to_chars_result to_chars(char* first, char* last, float v) {
    char buf[64];
    if (!isfinite(v))
        snprintf(buf, sizeof buf, "%g", double(v));
    else
        ws_web_detail::shortest(buf, sizeof buf, v, 'g');
    return ws_web_detail::put(first, last, buf);
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // What strtod would take but from_chars does not: spaces, '+', a hex prefix.
    if (p == last || !(isdigit((unsigned char)*p) || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
        return {first, errc::invalid_argument};
    string text(first, last);
    size_t skip = size_t(p - first);
    if (text.size() >= skip + 2 && text[skip] == '0' && (text[skip + 1] == 'x' || text[skip + 1] == 'X'))
        text.resize(skip + 1); // from_chars reads the "0" and stops at the 'x'
    char* end = nullptr;
    errno = 0;
    double v = strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = v;
    return {stop, errc()};
}

} // namespace std
