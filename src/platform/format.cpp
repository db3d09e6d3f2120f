/*
 * Turns numbers into text by format strings, fills patterns with numeric arguments, and converts
 * dates between fields, round-trip text and Unix seconds. A formatted number is first broken into
 * a Decimal, a digit string with a decimal exponent, so that scaling and rounding act on decimal
 * digits rather than on binary fractions. The format is then tried as a standard one, a letter
 * with an optional precision, and otherwise read as a custom layout. The decimal point and group
 * separator are process-wide state that the formatting functions read at the moment of each call.
 * The date half is separate integer arithmetic on day counts and shares just the logging and the
 * plain number text with the rest.
 */
#include "platform/format.h"

#include "platform/log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

namespace ws::fmt {
namespace {

// Bounds a careless "F1000000" to something that still fits on a screen many times over.
constexpr int kMaxPrecision = 1000;
// Caps the padding in composite(), whose parser alone would let through widths of up to seven
// digits.
constexpr int kMaxAlignment = 1000;

// The separators on screen; plain() keeps the point so logs and scripts read the same.
char gPoint = '.';
char gGroup = ',';

// Expects text whose only '.' is the decimal point, as general() writes it.
std::string withPoint(std::string s) {
    if (gPoint != '.') std::replace(s.begin(), s.end(), '.', gPoint);
    return s;
}

// A format used every frame must not log every frame: each bad text is reported once.
void warnOnce(std::string_view key, const std::string& message) {
    // The transparent comparator lets find() take the string_view without building a string on
    // each call. The set stops growing at 256 texts, and from then on new bad texts go unreported.
    static std::set<std::string, std::less<>> seen;
    if (seen.size() >= 256 || seen.find(key) != seen.end()) return;
    seen.emplace(key);
    logWarning(message);
}

// value = 0.d1d2d3... x 10^point. Digits carry no leading or trailing zeros; zero has none.
struct Decimal {
    std::string digits;
    // 123.45 is digits "12345" with point 3, and 0.05 is digits "5" with point -1.
    int point = 0;
    // May be set on a zero too (-0.0); signed_() and general() drop the sign there.
    bool negative = false;
    bool zero() const { return digits.empty(); }
};

// The digits stand after an implied point, so zeros at the end carry no value and `point` needs no
// change: 1200 is "12" with point 4.
void trimTrailingZeros(std::string& s) {
    while (!s.empty() && s.back() == '0') s.pop_back();
}

// Reads "d.ddde+XX" as printed by to_chars in scientific form.
Decimal fromScientific(std::string_view text, bool negative) {
    Decimal d;
    d.negative = negative;
    size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') d.digits += c;
    }
    int exponent = 0;
    std::string_view ex = text.substr(e + 1);
    // from_chars accepts a leading '-' but not a '+', so the plus sign has to go first.
    if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
    std::from_chars(ex.data(), ex.data() + ex.size(), exponent);
    // The text has one digit before its point and Decimal has none, hence the one extra: 2.5e+01
    // becomes "25" with point 2.
    d.point = exponent + 1;
    trimTrailingZeros(d.digits);
    // A nonzero value starts with a nonzero digit in scientific form, so finding none means zero,
    // which is returned in its one agreed shape: no digits, point 0.
    size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) return Decimal{{}, 0, negative};
    return d;
}

// How many significant digits the exact decimal value of `a` (> 0, finite) has, or a little
// more. A double is m * 2^k; with k < 0 it ends exactly -k digits after the point.
int exactDigits(double a) {
    int e2 = 0;
    const double f = std::frexp(a, &e2);
    auto m = static_cast<uint64_t>(std::ldexp(f, 53)); // a = m * 2^(e2 - 53), exactly
    int lsb = e2 - 53;
    // Dropping the zero bits at the low end makes lsb the weight of the lowest bit in use. For
    // 0.75, m ends as 3 and lsb as -2, so there are two decimals; the leading part is 0 and the
    // spare digit makes the result 3.
    while (m != 0 && (m & 1) == 0) {
        m >>= 1;
        ++lsb;
    }
    const int decimals = lsb < 0 ? -lsb : 0;
    const int leading = int(std::floor(std::log10(a))) + 1; // digits before the point, or minus the zeros after it
    return std::clamp(leading + decimals + 1, 1, 767);      // +1: log10 may land one low
}

// The exact value of a finite double, so rounding can be done on the true digits: printing
// every digit it has loses nothing (at most 767 of them, for the smallest subnormals).
Decimal exactDecimal(double v) {
    const double a = std::fabs(v);
    if (a == 0) return Decimal{{}, 0, std::signbit(v)};
    char buf[800];
    // Scientific precision counts the digits after the point, one fewer than the significant ones.
    // The buffer holds the 767-digit maximum together with the point and the exponent.
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, exactDigits(a) - 1);
    return fromScientific(std::string_view(buf, size_t(r.ptr - buf)), std::signbit(v));
}

// The shortest digits that read back as the same double.
Decimal shortestDecimal(double v) {
    char buf[64];
    // Without a precision argument to_chars picks the shortest text that reads back exactly. The
    // sign is taken from the value itself, which also keeps it for -0.0.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    return fromScientific(std::string_view(buf, size_t(r.ptr - buf)), std::signbit(v));
}

Decimal integerDecimal(int64_t v) {
    Decimal d;
    d.negative = v < 0;
    // Negating in unsigned arithmetic is defined for the smallest int64_t as well, whose magnitude
    // does not fit the signed type.
    uint64_t magnitude = d.negative ? 0 - uint64_t(v) : uint64_t(v);
    if (magnitude == 0) return d;
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    d.digits.assign(buf, r.ptr);
    // Must be taken before the zeros are trimmed, since it counts all whole digits.
    d.point = int(d.digits.size());
    trimTrailingZeros(d.digits);
    return d;
}

// Keeps the first `keep` digits, rounding the rest half away from zero.
void roundAt(Decimal& d, int keep) {
    if (keep >= int(d.digits.size())) return;
    // The value is below a tenth of the last kept place, so it cannot round up: 0.004 to one
    // decimal has point -2 and keep -1, and becomes zero. With keep at 0 the first digit still
    // decides, so 0.5 to no decimals becomes 1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') d.digits[size_t(i--)] = '0';
        // Every kept digit was a 9, or none was kept, so the carry makes a new leading digit. 9.97
        // to one decimal goes from "997" to "100" and point moves from 1 to 2, giving 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[size_t(i)];
        }
    }
    // Restores the rule of no trailing zeros, and leaves the digits empty when everything rounded
    // away, which is what zero() tests.
    trimTrailingZeros(d.digits);
}

// Decimals become a count of significant digits by adding the point: 123.456 has point 3, so two
// decimals keep five digits.
void roundDecimals(Decimal& d, int decimals) {
    if (!d.zero()) roundAt(d, d.point + decimals);
}

// Whole-number digits, "" below one.
std::string integerPart(const Decimal& d) {
    if (d.point <= 0) return {};
    // The digits may be fewer than the whole places because zeros were trimmed; "12" with point 4
    // is filled up again to "1200".
    std::string s = d.digits.substr(0, size_t(d.point));
    s.append(size_t(d.point) - s.size(), '0');
    return s;
}

// The first `count` digits after the decimal point, zero-filled.
std::string fractionPart(const Decimal& d, int count) {
    std::string s(size_t(count), '0');
    for (int k = 0; k < count; ++k) {
        // Negative while still in the zeros between the point and the first digit. 0.05 has point
        // -1, so three places read indexes -1, 0 and 1 and give "050".
        int index = d.point + k;
        if (index >= 0 && index < int(d.digits.size())) s[size_t(k)] = d.digits[size_t(index)];
    }
    return s;
}

// A separator follows a digit when a nonzero multiple of three digits remains, which counts the
// groups from the right: "1234567" becomes "1,234,567" in the point style.
std::string grouped(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        out += digits[i];
        size_t rest = digits.size() - 1 - i;
        if (rest > 0 && rest % 3 == 0) out += gGroup;
    }
    return out;
}

// A rounded zero never shows a minus sign.
std::string signed_(const Decimal& d, std::string body) { return d.negative && !d.zero() ? "-" + body : body; }

std::string exponentText(char letter, int exponent, bool alwaysSign, int minDigits) {
    std::string out(1, letter);
    if (exponent < 0) out += '-';
    else if (alwaysSign) out += '+';
    // Widened before negating so that even the smallest int has a magnitude. The padding counts
    // digits without the sign: exponent 5 with three digits and a forced sign is "E+005".
    std::string digits = std::to_string(exponent < 0 ? -int64_t(exponent) : int64_t(exponent));
    if (int(digits.size()) < minDigits) out.append(size_t(minDigits) - digits.size(), '0');
    return out + digits;
}

// Takes its own copy because rounding changes it. Rounding comes before the split, so a carry out
// of the fraction reaches the whole part: 9.97 to one decimal gives "10.0".
std::string fixed(Decimal d, int decimals, bool groups) {
    roundDecimals(d, decimals);
    std::string whole = integerPart(d);
    if (whole.empty()) whole = "0";
    std::string body = groups ? grouped(whole) : whole;
    if (decimals > 0) body += gPoint + fractionPart(d, decimals);
    return signed_(d, body);
}

// General form: plain digits, or scientific when the point lies far outside them.
std::string general(const Decimal& d, int maxDigits, char expLetter) {
    if (d.zero()) return "0";
    std::string body;
    // 0.0001 has point -3 and stays plain, while 0.00001 has point -4 and becomes "1E-05". The
    // text is written with '.' whatever the style; callers that need the screen's point pass it
    // through withPoint().
    if (d.point > maxDigits || d.point < -3) {
        body = d.digits.substr(0, 1);
        if (d.digits.size() > 1) body += "." + d.digits.substr(1);
        body += exponentText(expLetter, d.point - 1, true, 2);
    } else if (d.point <= 0) {
        body = "0." + std::string(size_t(-d.point), '0') + d.digits;
    } else {
        body = integerPart(d);
        if (int(d.digits.size()) > d.point) body += "." + d.digits.substr(size_t(d.point));
    }
    return signed_(d, body);
}

std::string shortestText(double v) {
    Decimal d = shortestDecimal(v);
    // The floor of 15 keeps round numbers readable though they have few digits: 1e14 has point 15
    // and is written in full, 1e15 has point 16 and becomes "1E+15".
    return general(d, std::max(int(d.digits.size()), 15), 'E');
}

std::string nonFinite(double v) {
    // Tested first because NaN compares false with everything and would otherwise come out as
    // "Infinity".
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// ---- custom formats ("0.0", "#,##0", "0' m'", "+0;-0;zero") ----

bool isPerMille(std::string_view s, size_t i) { return s.compare(i, 3, "\xE2\x80\xB0") == 0; }

// Length of an exponent marker at s[i] ("E0", "e+00", "E-0"), 0 when s[i] is a plain letter.
size_t exponentMarker(std::string_view s, size_t i) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    // At least one zero is required, so an E in ordinary text is not taken for an exponent. The
    // returned length covers letter, sign and zeros: 4 for "E+00".
    if (j >= s.size() || s[j] != '0') return 0;
    while (j < s.size() && s[j] == '0') ++j;
    return j - i;
}

// Index just past a quoted literal that opens at s[i].
size_t skipQuoted(std::string_view s, size_t i) {
    // Only the same kind of quote closes the literal, so the other kind can stand inside it. An
    // unclosed one runs to the end of the text.
    size_t close = s.find(s[i], i + 1);
    return close == std::string_view::npos ? s.size() : close + 1;
}

// Semicolons inside quotes or after a backslash do not split. The result has at least one section,
// possibly empty, which lets custom() index section 0 unchecked; those past the third are dropped.
std::vector<std::string_view> splitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    size_t start = 0, i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '\'' || c == '"') {
            i = skipQuoted(format, i);
        } else if (c == '\\') {
            i += 2;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = ++i;
        } else {
            ++i;
        }
    }
    // A backslash at the very end moves i one past the text, hence the min.
    sections.push_back(format.substr(start, std::min(i, format.size()) - start));
    if (sections.size() > 3) sections.resize(3);
    return sections;
}

// What analyse() learns from a section before customSection() writes it. "#,##0.0#" gives four
// whole and two fraction placeholders, minInt 1, minFrac 1 and groups on.
struct Layout {
    int intPlaceholders = 0;
    int fracPlaceholders = 0;
    int minInt = 0;  // integer digits always shown (from the first '0')
    int minFrac = 0; // fraction digits always shown (up to the last '0')
    bool groups = false;
    int shift = 0; // powers of ten: % and per mille scale up, commas before the point scale down
    bool scientific = false;
};

Layout analyse(std::string_view s) {
    Layout l;
    // `point` and `commaAt` are positions measured in placeholders seen so far, not in characters,
    // so literals between them do not matter. -1 means not met yet.
    int count = 0, point = -1, firstZero = -1, commaAt = -1, commas = 0;
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        if (c == '#' || c == '0') {
            if (c == '0' && point < 0 && firstZero < 0) firstZero = count;
            ++count;
            // Overwritten by each later zero, so the last one decides and a '#' before it counts
            // as shown too: ".0#0" always shows three decimals.
            if (c == '0' && point >= 0) l.minFrac = count - point;
        } else if (c == '.') {
            if (point < 0) point = count;
        } else if (c == ',') {
            if (count > 0 && point < 0) {
                if (commaAt == count) {
                    ++commas;
                } else {
                    // A comma at a new position proves that the earlier one stood between digits,
                    // which means grouping. Only the latest run can still turn out to be scaling.
                    if (commaAt >= 0) l.groups = true;
                    commaAt = count;
                    commas = 1;
                }
            }
        } else if (c == '%') {
            l.shift += 2;
        } else if (isPerMille(s, i)) {
            l.shift += 3;
            // This 3 is the length of the sign in UTF-8 bytes, while the 3 added to the shift is a
            // power of ten.
            i += 3;
            continue;
        } else if (c == '\'' || c == '"') {
            i = skipQuoted(s, i);
            continue;
        } else if (c == '\\') {
            i += 2;
            continue;
        } else if ((c == 'E' || c == 'e') && exponentMarker(s, i) > 0) {
            l.scientific = true;
            i += exponentMarker(s, i);
            continue;
        }
        ++i;
    }
    if (point < 0) point = count;
    if (commaAt >= 0) {
        // Commas right before the point, or after the last placeholder, divide by a thousand each:
        // "0,," writes 12000000 as "12". "#,##0," does both, so 1234567 becomes 1,235.
        if (commaAt == point) l.shift -= 3 * commas;
        else l.groups = true;
    }
    l.intPlaceholders = point;
    l.fracPlaceholders = count - point;
    l.minInt = firstZero >= 0 ? point - firstZero : 0;
    return l;
}

// Lays out one section. `rounded` reports whether the number became zero.
std::string customSection(std::string_view s, Decimal d, bool ownSign, bool& roundedToZero) {
    Layout l = analyse(s);
    // Scaling comes before rounding, so 0.256 in "0%" rounds as 25.6 and gives "26%". Zero must
    // keep point 0, or integerPart() would turn the shift into extra zeros.
    if (!d.zero()) d.point += l.shift;
    std::string whole, frac;
    int exponent = 0;
    if (l.scientific) {
        int significant = std::max(1, l.intPlaceholders + l.fracPlaceholders);
        if (!d.zero()) roundAt(d, significant);
        if (d.zero()) {
            whole.assign(size_t(std::max(l.minInt, 1)), '0');
        } else {
            std::string m = d.digits;
            if (int(m.size()) < significant) m.append(size_t(significant - int(m.size())), '0');
            whole = m.substr(0, size_t(l.intPlaceholders));
            frac = m.substr(size_t(l.intPlaceholders), size_t(l.fracPlaceholders));
            // The mantissa takes as many whole digits as there are whole placeholders, and the
            // exponent makes up the rest. 1234 in "0.0E0" keeps "12" with point 4, so the exponent
            // is 3 and the text "1.2E3".
            exponent = d.point - l.intPlaceholders;
        }
    } else {
        roundDecimals(d, l.fracPlaceholders);
        whole = integerPart(d);
        frac = fractionPart(d, l.fracPlaceholders);
    }
    // Read after scaling and rounding, so custom() learns when a nonzero value would show as zero.
    roundedToZero = d.zero();
    // Forced zeros are added in front, 7 in "000" being "007". The loop after it then removes
    // fraction zeros that only a '#' asked for: 1.5 in "0.0##" keeps just the 5.
    if (int(whole.size()) < l.minInt) whole.insert(0, size_t(l.minInt) - whole.size(), '0');
    while (int(frac.size()) > l.minFrac && frac.back() == '0') frac.pop_back();

    std::string out;
    const int extra = int(whole.size()) - l.intPlaceholders; // digits beyond the placeholders
    bool leadingDone = false, pastPoint = false, exponentDone = false;
    int intSeen = 0, fracSeen = 0;
    auto emitWhole = [&](int j) {
        out += whole[size_t(j)];
        int rest = int(whole.size()) - 1 - j;
        if (l.groups && rest > 0 && rest % 3 == 0) out += gGroup;
    };
    // Writes the digits that have no placeholder of their own, before the first placeholder is
    // filled: 12345 in "0" puts out 1234 here and the 5 there. It also runs at the point, so ".00"
    // still shows the whole part of 12.5.
    auto emitLeading = [&] {
        if (leadingDone) return;
        leadingDone = true;
        for (int j = 0; j < extra; ++j) emitWhole(j);
    };
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        if (c == '#' || c == '0') {
            if (!pastPoint) {
                emitLeading();
                // Negative while the number is shorter than its placeholders; those write nothing.
                // 7 in "###" gives -2, -1 and then 0.
                int j = intSeen++ + extra;
                if (j >= 0 && j < int(whole.size())) emitWhole(j);
            } else if (fracSeen < int(frac.size())) {
                out += frac[size_t(fracSeen++)];
            }
        } else if (c == '.') {
            if (!pastPoint) {
                emitLeading();
                pastPoint = true;
                // The point appears only when fraction digits are left, so 5 in "0.##" is "5".
                if (!frac.empty()) out += gPoint;
            }
        } else if (c == ',') {
            // placement only
        } else if (isPerMille(s, i)) {
            out += s.substr(i, 3);
            i += 3;
            continue;
        } else if (c == '\'' || c == '"') {
            size_t close = s.find(c, i + 1);
            if (close == std::string_view::npos) close = s.size(); // unclosed: the rest is text
            out += s.substr(i + 1, close - i - 1);
            i = close + 1;
            continue;
        } else if (c == '\\') {
            if (i + 1 < s.size()) out += s[i + 1];
            i += 2;
            continue;
        } else if ((c == 'E' || c == 'e') && l.scientific && !exponentDone && exponentMarker(s, i) > 0) {
            size_t len = exponentMarker(s, i);
            bool plus = s[i + 1] == '+';
            int zeros = int(len) - 1 - ((s[i + 1] == '+' || s[i + 1] == '-') ? 1 : 0);
            // The marker's zeros set the least number of exponent digits, held to 10.
            out += exponentText(c, exponent, plus, std::min(zeros, 10));
            exponentDone = true;
            i += len;
            continue;
        } else {
            out += c;
        }
        ++i;
    }
    // The minus goes in front of everything, literals included: -5 in "'$'0" is "-$5".
    if (ownSign && d.negative && !d.zero()) out.insert(0, "-");
    return out;
}

std::string custom(std::string_view format, const Decimal& value) {
    std::vector<std::string_view> sections = splitSections(format);
    // An empty section counts as absent, so "0;;none" writes negative numbers with the first
    // section and its automatic minus.
    auto has = [&](size_t i) { return sections.size() > i && !sections[i].empty(); };
    const size_t zeroSection = has(2) ? 2 : 0;
    size_t section = 0;
    bool ownSign = true;
    if (value.zero()) {
        section = zeroSection;
    } else if (value.negative && has(1)) {
        section = 1;
        ownSign = false; // the section writes its own sign, if any
    }
    bool roundedToZero = false;
    std::string out = customSection(sections[section], value, ownSign, roundedToZero);
    // The section was chosen from the exact value, but what is shown is zero, so the text is laid
    // out again as a true zero. 0.2 in "0;-0;none" therefore gives "none".
    if (roundedToZero && !value.zero() && section != zeroSection) {
        out = customSection(sections[zeroSection], Decimal{}, true, roundedToZero);
    }
    return out;
}

// ---- standard formats ("F2", "N0", "D3", "G") ----

struct Standard {
    char letter = 0; // upper case
    bool lower = false;
    int precision = -1; // -1: none given
};

std::optional<Standard> parseStandard(std::string_view format) {
    // Ten characters leave at most nine digits of precision, which keeps the sum below within int.
    if (format.empty() || format.size() > 10) return std::nullopt;
    char c = format[0];
    char upper = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    if (std::string_view("DEFGNPRC").find(upper) == std::string_view::npos) return std::nullopt;
    Standard st{upper, c != upper, -1};
    if (format.size() > 1) {
        int p = 0;
        for (char d : format.substr(1)) {
            if (d < '0' || d > '9') return std::nullopt; // "F2x" is a custom format
            p = p * 10 + (d - '0');
        }
        st.precision = p;
    }
    if (st.precision > kMaxPrecision) {
        warnOnce(format, "FORMAT: precision of \"" + std::string(format) + "\" capped at " +
                             std::to_string(kMaxPrecision));
        st.precision = kMaxPrecision;
    }
    return st;
}

std::string scientific(Decimal d, int decimals, char letter) {
    if (d.zero()) return "0" + (decimals > 0 ? std::string(1, gPoint) + std::string(size_t(decimals), '0') : "") + exponentText(letter, 0, true, 3);
    roundAt(d, decimals + 1);
    std::string m = d.digits;
    // Trimmed zeros are put back so that the mantissa has its full width. The min stops the
    // unsigned subtraction from wrapping.
    m.append(size_t(decimals + 1) - std::min(m.size(), size_t(decimals + 1)), '0');
    std::string body = m.substr(0, 1);
    if (decimals > 0) body += gPoint + m.substr(1);
    return signed_(d, body + exponentText(letter, d.point - 1, true, 3));
}

// plainText is supplied by the caller because doubles and integers write their plain form
// differently; it is called only when the format falls back to it.
std::string standard(const Standard& st, const Decimal& d, std::string_view format,
                     const std::function<std::string()>& plainText) {
    switch (st.letter) {
    case 'D': {
        // Rounded to a whole number first, then padded without counting the sign: -5 in "D3" is
        // "-005".
        Decimal r = d;
        roundDecimals(r, 0);
        std::string digits = integerPart(r);
        int width = std::max(st.precision, 1);
        if (int(digits.size()) < width) digits.insert(0, size_t(width) - digits.size(), '0');
        return signed_(r, digits);
    }
    case 'F':
        return fixed(d, st.precision < 0 ? 2 : st.precision, false);
    case 'N':
        return fixed(d, st.precision < 0 ? 2 : st.precision, true);
    case 'E':
        return scientific(d, st.precision < 0 ? 6 : st.precision, st.lower ? 'e' : 'E');
    case 'P': {
        Decimal r = d;
        // Moving the point two places multiplies by 100 exactly, with no binary rounding: 0.125
        // becomes "12.50 %".
        if (!r.zero()) r.point += 2;
        return fixed(r, st.precision < 0 ? 2 : st.precision, true) + " %";
    }
    case 'G':
        // "G" and "G0" fall through to the plain text. "G3" of 1234.5 keeps "123" with point 4,
        // beyond three digits, and so gives "1.23E+03".
        if (st.precision > 0) {
            Decimal r = d;
            roundAt(r, st.precision);
            return withPoint(general(r, st.precision, st.lower ? 'e' : 'E'));
        }
        [[fallthrough]];
    case 'R':
        return plainText();
    default:
        warnOnce(format, "FORMAT: number format \"" + std::string(format) + "\" is not supported; writing the plain number");
        return plainText();
    }
}

std::string formatDecimal(const Decimal& d, std::string_view format, const std::function<std::string()>& plainText) {
    if (format.empty()) return plainText();
    if (std::optional<Standard> st = parseStandard(format)) return standard(*st, d, format, plainText);
    return custom(format, d);
}

} // namespace

std::string number(double value, std::string_view format) {
    // Must come first: the digit count in exactDigits() holds for finite values only.
    if (!std::isfinite(value)) return nonFinite(value);
    // Formats round the exact binary value, so 2.675 in "F2" gives 2.67, the stored double being
    // slightly below 2.675. An empty format uses the shortest digits instead, so 0.1 stays "0.1".
    return formatDecimal(exactDecimal(value), format, [value] { return withPoint(shortestText(value)); });
}

// Integers skip double altogether and so keep every digit beyond 2^53.
std::string number(int64_t value, std::string_view format) {
    return formatDecimal(integerDecimal(value), format, [value] { return plain(value); });
}

std::string plain(int64_t value) { return std::to_string(value); }

// Both separators change together, so they never coincide, and numberStyle() can tell the style
// from the point alone.
void setNumberStyle(NumberStyle style) {
    gPoint = style == NumberStyle::Comma ? ',' : '.';
    gGroup = style == NumberStyle::Comma ? '.' : ',';
}

NumberStyle numberStyle() { return gPoint == ',' ? NumberStyle::Comma : NumberStyle::Point; }

std::string plain(double value) {
    if (!std::isfinite(value)) return nonFinite(value);
    return shortestText(value);
}

namespace {

size_t codePoints(std::string_view s) {
    size_t n = 0;
    // Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so an accented letter of
    // two bytes counts once.
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

bool parseInt(std::string_view s, int& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // Seven characters fit an int with room to spare, so neither the parse nor a later abs() can
    // overflow.
    if (s.empty() || s.size() > 7) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

} // namespace

std::string composite(std::string_view pattern, std::initializer_list<double> args) {
    std::string out;
    const double* argv = args.begin();
    auto bad = [&](const std::string& why) {
        // The key is the whole pattern, so after its first problem has been logged, further ones
        // in the same pattern stay silent.
        warnOnce(pattern, "FORMAT: pattern \"" + std::string(pattern) + "\": " + why);
    };
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '}') {
            if (i + 1 >= pattern.size() || pattern[i + 1] != '}') bad("a lone '}' is written as it is");
            out += '}';
            i += (i + 1 < pattern.size() && pattern[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The first '}' ends the item, even inside quotes, so an item's format cannot contain one.
        size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) {
            bad("unclosed '{' is written as it is");
            out += pattern.substr(i);
            break;
        }
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        std::string_view fmt;
        // The colon is split off before the comma is looked for, since the format may hold commas
        // itself, as in "{0:#,##0}".
        if (size_t colon = item.find(':'); colon != std::string_view::npos) {
            fmt = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (size_t comma = item.find(','); comma != std::string_view::npos) {
            if (!parseInt(item.substr(comma + 1), alignment)) {
                bad("bad alignment in {" + std::string(item) + "}");
                alignment = 0;
            }
            item = item.substr(0, comma);
        }
        int index = -1;
        // An item without a valid argument is logged and leaves nothing in the output, not even
        // its padding.
        if (!parseInt(item, index) || index < 0 || size_t(index) >= args.size()) {
            bad("no argument for {" + std::string(pattern.substr(i + 1, close - i - 1)) + "}");
        } else {
            double v = argv[index];
            std::string text = fmt.empty() ? withPoint(plain(v)) : number(v, fmt);
            int width = std::min(std::abs(alignment), kMaxAlignment);
            // Padding goes by code points rather than bytes, so a per mille sign takes one column.
            // 42 gets three spaces in front with {0,5} and three behind with {0,-5}.
            size_t shown = codePoints(text);
            std::string pad = shown < size_t(width) ? std::string(size_t(width) - shown, ' ') : std::string();
            out += alignment < 0 ? text + pad : pad + text;
        }
        i = close + 1;
    }
    return out;
}

// ---- dates ----

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int kMaxOffsetMinutes = 14 * 60;

// Rounds towards minus infinity where plain division rounds towards zero. Dates before 1970 depend
// on it: second -1 belongs to day -1, not day 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool isLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be within 1..12, as it indexes the table; both the writer and the parser
// make sure of that before they call.
int daysInMonth(int64_t y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 to the given date. Counting years from March makes the leap day the
// last day of its year, so whole 400-year cycles (146097 days) and a month table do the rest.
int64_t daysFromCivil(int64_t y, int m, int d) {
    // January and February count as the last months of the previous March-based year. 1970-01-01
    // becomes year 1969 and month 10, which is cycle 4 and day 135080 of it: 584388 + 135080 -
    // 719468 = 0.
    if (m <= 2) --y;
    const int64_t cycle = floorDiv(y, 400);
    const int64_t yearOfCycle = y - cycle * 400;                     // 0..399
    const int64_t monthFromMarch = m > 2 ? m - 3 : m + 9;            // 0..11
    const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + d - 1; // 0..365
    const int64_t dayOfCycle = yearOfCycle * 365 + yearOfCycle / 4 - yearOfCycle / 100 + dayOfYear;
    return cycle * 146097 + dayOfCycle - 719468; // 719468: days from 0000-03-01 to 1970-01-01
}

void civilFromDays(int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const int64_t cycle = floorDiv(days, 146097);
    const int64_t dayOfCycle = days - cycle * 146097; // 0..146096
    // The divisions take out the leap days passed so far, so that 365 divides evenly; the last one
    // keeps day 146096, the cycle's closing leap day, in year 399.
    const int64_t yearOfCycle = (dayOfCycle - dayOfCycle / 1460 + dayOfCycle / 36524 - dayOfCycle / 146096) / 365;
    const int64_t dayOfYear = dayOfCycle - (365 * yearOfCycle + yearOfCycle / 4 - yearOfCycle / 100);
    // Inverts the month formula of daysFromCivil(); the two must change together.
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    year = int(yearOfCycle + cycle * 400 + (month <= 2 ? 1 : 0));
}

// The range the round-trip text can hold: 0001-01-01 to 9999-12-31.
const int64_t kMinSeconds = daysFromCivil(1, 1, 1) * kSecondsPerDay;
const int64_t kMaxSeconds = daysFromCivil(9999, 12, 31) * kSecondsPerDay + kSecondsPerDay - 1;

template <typename T>
T clampField(T value, T lo, T hi, const char* name, bool& clamped) {
    if (value < lo || value > hi) {
        clamped = true;
        logWarning(std::string("FORMAT: date field ") + name + " = " + std::to_string(value) + " is out of range " +
                   std::to_string(lo) + ".." + std::to_string(hi) + "; written as " +
                   std::to_string(value < lo ? lo : hi));
        return value < lo ? lo : hi;
    }
    return value;
}

// Does no bounds check, so the caller must know that the range lies inside the text. Signs and
// spaces are refused, which keeps the result from being negative.
bool digitsAt(std::string_view s, size_t at, size_t count, int& out) {
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

} // namespace

std::string roundTripDate(const DateTime& t) {
    bool clamped = false;
    const int year = clampField(t.year, 1, 9999, "year", clamped);
    const int month = clampField(t.month, 1, 12, "month", clamped);
    // Comes after year and month because its limit depends on their clamped values: day 30 in
    // February 2023 is written as 28.
    const int day = clampField(t.day, 1, daysInMonth(year, month), "day", clamped);
    const int hour = clampField(t.hour, 0, 23, "hour", clamped);
    const int minute = clampField(t.minute, 0, 59, "minute", clamped);
    const int second = clampField(t.second, 0, 59, "second", clamped);
    const long long ticks = clampField<long long>(t.ticks100ns, 0, kTicksPerSecond - 1, "ticks", clamped);
    const int offset = clampField(t.offsetMinutes, -kMaxOffsetMinutes, kMaxOffsetMinutes, "offset", clamped);
    // The sign is written separately, since / and % on a negative offset would put a minus in both
    // parts; -90 minutes is "-01:30".
    const int absOffset = offset < 0 ? -offset : offset;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02d:%02d", year, month, day, hour, minute,
                  second, ticks, offset < 0 ? '-' : '+', absOffset / 60, absOffset % 60);
    return buf;
}

std::optional<DateTime> parseRoundTripDate(std::string_view s) {
    // yyyy-MM-ddTHH:mm:ss.fffffff then +hh:mm, -hh:mm or Z
    if (s.size() != 33 && s.size() != 28) return std::nullopt;
    // The fixed positions are indexed unchecked from here on, which the length test above makes
    // possible: 33 characters with an offset, 28 with Z.
    const size_t at[] = {4, 7, 10, 13, 16, 19};
    const char expect[] = {'-', '-', 'T', ':', ':', '.'};
    for (size_t i = 0; i < 6; ++i) {
        if (s[at[i]] != expect[i]) return std::nullopt;
    }
    DateTime t;
    int ticks = 0;
    if (!digitsAt(s, 0, 4, t.year) || !digitsAt(s, 5, 2, t.month) || !digitsAt(s, 8, 2, t.day) ||
        !digitsAt(s, 11, 2, t.hour) || !digitsAt(s, 14, 2, t.minute) || !digitsAt(s, 17, 2, t.second) ||
        !digitsAt(s, 20, 7, ticks)) {
        return std::nullopt;
    }
    t.ticks100ns = ticks;
    if (s.size() == 28) {
        if (s[27] != 'Z') return std::nullopt;
    } else {
        int oh = 0, om = 0;
        if ((s[27] != '+' && s[27] != '-') || s[30] != ':' || !digitsAt(s, 28, 2, oh) || !digitsAt(s, 31, 2, om))
            return std::nullopt;
        if (om > 59 || oh * 60 + om > kMaxOffsetMinutes) return std::nullopt;
        // The sign covers hours and minutes together, so "-01:30" is -90.
        t.offsetMinutes = (s[27] == '-' ? -1 : 1) * (oh * 60 + om);
    }
    // The month is tested before daysInMonth() uses it as an index. Hour, minute and second need
    // no lower bound, as digits alone cannot be negative.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) ||
        t.hour > 23 || t.minute > 59 || t.second > 59) {
        return std::nullopt;
    }
    return t;
}

double toUnixSeconds(const DateTime& t) {
    // Fields past their range carry over (month 13 is January of the next year).
    const int64_t months = int64_t(t.year) * 12 + (t.month - 1);
    // Floor division handles months below 1 as well: month 0 of 2024 is 24287 months, which gives
    // year 2023 and month 12.
    const int64_t year = floorDiv(months, 12);
    const int month = int(months - year * 12) + 1;
    // Counting from the first of the month lets any day carry over; day 0 is the last day of the
    // month before.
    const int64_t days = daysFromCivil(year, month, 1) + (int64_t(t.day) - 1);
    // Local time runs ahead of UTC by the offset, so it is subtracted: 12:00 at +60 minutes is
    // 11:00 UTC.
    const int64_t seconds = days * kSecondsPerDay + int64_t(t.hour) * 3600 + int64_t(t.minute) * 60 + t.second -
                            int64_t(t.offsetMinutes) * 60;
    // Whole seconds are exact up to here. Around 1.7e9 neighbouring doubles lie about 0.24
    // microseconds apart, so a single tick may not survive the trip.
    return double(seconds) + double(t.ticks100ns) / double(kTicksPerSecond);
}

DateTime fromUnixSeconds(double seconds, int offsetMinutes) {
    if (!std::isfinite(seconds)) {
        logWarning("FORMAT: fromUnixSeconds got " + plain(seconds) + "; using 1970-01-01");
        seconds = 0;
    }
    bool clamped = false;
    offsetMinutes = clampField(offsetMinutes, -kMaxOffsetMinutes, kMaxOffsetMinutes, "offset", clamped);
    double local = seconds + double(offsetMinutes) * 60.0;
    // Checked with the offset applied, since the local fields are what must fit years 1 to 9999,
    // and before the cast to int64_t, which is undefined for values out of its range.
    if (local < double(kMinSeconds) || local >= double(kMaxSeconds + 1)) {
        logWarning("FORMAT: fromUnixSeconds(" + plain(seconds) + ") is outside years 1..9999; clamped");
        local = local < double(kMinSeconds) ? double(kMinSeconds) : double(kMaxSeconds);
    }
    // Floor keeps the fraction positive before 1970 too: -0.25 is second -1 plus 7500000 ticks.
    const double whole = std::floor(local);
    int64_t s = int64_t(whole);
    int64_t ticks = std::llround((local - whole) * double(kTicksPerSecond));
    // Rounding the fraction can reach a full second, which carries into the seconds. At the last
    // second of year 9999 there is nowhere to carry, so the highest tick is kept.
    if (ticks >= kTicksPerSecond) {
        if (s < kMaxSeconds) {
            ++s;
            ticks = 0;
        } else {
            ticks = kTicksPerSecond - 1;
        }
    }
    const int64_t days = floorDiv(s, kSecondsPerDay);
    // Lies within 0..86399 even for negative s, thanks to floorDiv: -1 gives day -1 and 86399,
    // which is 23:59:59 on 1969-12-31.
    const int64_t inDay = s - days * kSecondsPerDay;
    DateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = int(inDay / 3600);
    t.minute = int(inDay / 60 % 60);
    t.second = int(inDay % 60);
    t.ticks100ns = ticks;
    t.offsetMinutes = offsetMinutes;
    return t;
}

} // namespace ws::fmt
