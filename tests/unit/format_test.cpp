/*
 * Checks how ws::fmt turns numbers and dates into text and back: standard, custom and sectioned
 * number formats, the plain round-trip form, patterns with numbered items, and dates as text or
 * Unix seconds. Most tests loop over a table of inputs and expected results, so a new case is
 * usually a new row. Tests of bad input take the next log number first and search only the lines
 * logged after it. The quiet flag and the number style outlive a test, so a test that changes
 * either must set it back before it ends.
 */
#include "platform/format.h"

#include "platform/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using ws::fmt::DateTime;

// The value is the double nearest to the decimal in the source, and the expected text follows that
// double, not the decimal as typed.
struct DoubleCase {
    double value;
    const char* format;
    const char* expected;
};

// A mismatch names the value and format and the loop goes on, so one run shows every failing row.
void expectAll(const std::vector<DoubleCase>& cases) {
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(ws::fmt::number(c.value, c.format), c.expected) << "number(" << c.value << ", \"" << c.format << "\")";
    }
}

// Rounding looks at the exact binary value. 0.125 and 2.5 are held exactly, so they are true
// halves and move away from zero. 1.005 is held as slightly less than that, so two decimals give
// 1.00.
TEST(FormatNumber, HalvesRoundAwayFromZeroOnTheExactValue) {
    // A carry can lengthen the text, and grouping has to come after it: 999.5 has three digits
    // before the point but becomes 1,000 with its comma.
    expectAll({
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.5, "0", "1"},
        {-0.5, "0", "-1"},
        {1.5, "F0", "2"},
        {-3.5, "F0", "-4"},
        {0.125, "F2", "0.13"},
        {-0.125, "F2", "-0.13"},
        {0.375, "0.00", "0.38"},
        {1.25, "0.0", "1.3"},
        {-1.25, "0.0", "-1.3"},
        {2.5, "D2", "03"},
        {-2.5, "D3", "-003"},
        {1250.0, "N0", "1,250"},
        {-2.5, "#", "-3"},
        // Doubles just below a printed half stay below, however close.
        {1.005, "F2", "1.00"},
        {-1.005, "F2", "-1.00"},
        {2.675, "F2", "2.67"},
        {9.995, "F2", "9.99"},
        {45.55, "0.0", "45.5"},
        {1.005, "0.##", "1"},
        // Here 17 significant digits print a half that is not there.
        {4.6315, "F3", "4.631"},
        {0.105, "F2", "0.10"},
        {6030.1025, "F3", "6030.102"},
        {42269072364180.555, "F2", "42269072364180.55"},
        // Carries run through every digit.
        {9.9951, "F2", "10.00"},
        {999.5, "N0", "1,000"},
        {-999.5, "#,##0", "-1,000"},
        {99.96, "0.0", "100.0"},
        {0.96, "#.#", "1"},
    });
}

// The sign is decided after rounding: -0.4 without decimals is 0, so the minus goes, and -0.04 to
// one decimal is 0.0. The format # requires no digit at all, so there a rounded zero leaves an
// empty text.
TEST(FormatNumber, ZeroAfterRoundingHasNoMinusSign) {
    expectAll({
        {-0.4, "0", "0"},
        {-0.4, "F0", "0"},
        {-0.004, "F2", "0.00"},
        {-0.0, "F1", "0.0"},
        {-0.0, "0", "0"},
        {-0.4, "D2", "00"},
        {-0.04, "0.0", "0.0"},
        {-0.4, "N0", "0"},
        {-0.4, "#", ""},
        {-1e-9, "G3", "-1E-09"}, // not zero: keeps its sign
        {-0.0, "G", "0"},
    });
}

// The number after the letter is a least digit count for D, which pads but never cuts (123 with D2
// stays 123), decimals for F, N, P and E, and significant digits for G. F and N without a number
// give two decimals. P multiplies by 100 first. The case of E, G and their lower-case forms
// carries over to the exponent letter, which has at least three digits after its sign with E and
// two with G.
TEST(FormatNumber, StandardFormats) {
    // The last rows need exact decimal expansion, not 17 digits padded with zeros: 0.1 really has
    // 55 decimals, and F60 adds only the final five zeros. The smallest doubles are included
    // because they carry fewer significant bits.
    expectAll({
        {7, "D2", "07"},
        {123, "D2", "123"},
        {0, "D", "0"},
        {-7, "D", "-7"},
        {1234.5678, "F", "1234.57"},
        {1234.5678, "F0", "1235"},
        {1234.5678, "F3", "1234.568"},
        {5, "F2", "5.00"},
        {5, "f1", "5.0"},
        {0.001, "F10", "0.0010000000"},
        {1234567.891, "N2", "1,234,567.89"},
        {-1234.5, "N0", "-1,235"},
        {999, "N0", "999"},
        {1000, "N0", "1,000"},
        {0.5, "N", "0.50"},
        {-1234567, "N1", "-1,234,567.0"},
        {1.5, "G", "1.5"},
        {100, "G", "100"},
        {123456789, "G3", "1.23E+08"},
        {0.000123456, "G3", "0.000123"},
        {2.5, "G1", "3"},
        {1.25, "G2", "1.3"},
        {-1.25, "G2", "-1.3"},
        {1234.5, "g2", "1.2e+03"},
        {1.5, "G5", "1.5"},
        {0.256, "P1", "25.6 %"},
        {12.3456, "P0", "1,235 %"},
        {1234.5678, "E2", "1.23E+003"},
        {0.00048828125, "e3", "4.883e-004"},
        {0, "E1", "0.0E+000"},
        {1.5, "R", "1.5"},
        // Every digit a double really has, at both ends of the range.
        {0.1, "F60", "0.100000000000000005551115123125782702118158340454101562500000"},
        {1e23, "F0", "99999999999999991611392"},
        {0x1p-1074, "E3", "4.941E-324"},
        {0x1.fffffffffffffp-1023, "G20", "2.2250738585072013831E-308"},
        {0x1p-1022 * 0.75, "E25", "1.6688053938804010373176745E-308"},
    });
}

// A 0 always writes a digit, a # only a significant one. Placeholders fill from the right, and
// digits left over go in at the first, so 12345 with 0-00 gives 123-45. Each comma directly after
// the last digit place divides by 1000: 1234567890 with two of them is 1234.56789, written 1235. A
// percent sign multiplies by 100 unless it is escaped.
TEST(FormatNumber, CustomFormats) {
    // Quoted characters are plain text even when they look like placeholders, and a quote left
    // open runs to the end of the format. The minus sign goes before any leading text, so -5 with
    // x0 is -x5.
    expectAll({
        {3, "00", "03"},
        {123, "00", "123"},
        {0.05, "0.0", "0.1"},
        {1.5, "00.00", "01.50"},
        {1.5, "0.##", "1.5"},
        {1.0, "0.##", "1"},
        {1.006, "0.##", "1.01"},
        {0, "#", ""},
        {0.6, "#", "1"},
        {0.5, "#.##", ".5"},
        {0.04, "#0.#", "0"},
        {12.345, ".00", "12.35"},
        {1234567, "#,0", "1,234,567"},
        {1234.5, "#,##0.00", "1,234.50"},
        {12, "#,##0", "12"},
        {1234567890, "0,,", "1235"},
        {1234567, "#,##0,", "1,235"},
        {12.4, "0' m'", "12 m"},
        {12.4, "0\" m\"", "12 m"},
        {42, "'Score: '0", "Score: 42"},
        {42, "'#0.'0", "#0.42"},
        {5, "x0", "x5"},
        {-5, "x0", "-x5"},
        {5, "0\\%", "5%"},
        {0.256, "0%", "26%"},
        {0.1234, "0.0%", "12.3%"},
        {0.0123, "0\xE2\x80\xB0", "12\xE2\x80\xB0"},
        {5551234567, "(###) ###-####", "(555) 123-4567"},
        {12345, "0-00", "123-45"},
        {5, "00-00", "00-05"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012, "0.0e0", "1.2e-4"},
        {1500, "0.0E+0", "1.5E+3"},
        {7, "0 'kg' 'x'", "7 kg x"},
        {7, "'unclosed 0", "unclosed 0"},
    });
}

// Sections stand for positive, negative and zero, in that order. The choice is made again once the
// value is rounded, which is why 0.4 lands in the zero section. A negative section writes the
// magnitude without a minus, since it brings its own marking: -1.25 becomes [1.3].
TEST(FormatNumber, SectionsForPositiveNegativeAndZero) {
    expectAll({
        {5, "+0;-0;zero", "+5"},
        {-5, "+0;-0;zero", "-5"},
        {0, "+0;-0;zero", "zero"},
        {0.4, "+0;-0;zero", "zero"},  // rounds to zero: third section
        {-0.4, "+0;-0;zero", "zero"},
        {-5, "0;(0)", "(5)"},
        {-0.4, "0;(0)", "0"},          // rounds to zero: first section, no sign
        {-5, "0;;zero", "-5"},         // empty second section: the first one, signed
        {5, "0';'", "5;"},             // quoted ';' is text
        {-1.25, "0.0;[0.0]", "[1.3]"},
    });
}

// Values that are not finite skip the format altogether: no decimals, padding or grouping, only
// the word, with a minus for negative infinity.
TEST(FormatNumber, NonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    expectAll({
        {std::nan(""), "F2", "NaN"},
        {inf, "0", "Infinity"},
        {-inf, "N0", "-Infinity"},
        {inf, "", "Infinity"},
    });
}

// Each bad text is logged once per process; a run counter keeps repeated runs honest.
int nextRun() {
    // The count lasts as long as the process and is shared by the tests that call this, so a
    // repeated run in the same process gets a text the log has not yet seen, such as C1 and then
    // C2.
    static int run = 0;
    return ++run;
}

// An unknown format letter must not lose the number: it is written plainly, and the log quotes the
// format.
TEST(FormatNumber, UnsupportedFormatWritesPlainNumberAndSaysSo) {
    ws::setLogQuiet(true);
    const std::string format = "C" + std::to_string(nextRun());
    const uint64_t from = ws::logNextSeq();
    EXPECT_EQ(ws::fmt::number(2.5, format), "2.5");
    EXPECT_TRUE(ws::logContainsSince(from, "\"" + format + "\""));
    // Only the text is checked here, for the same format was already reported by the call above
    // and is not logged twice.
    EXPECT_EQ(ws::fmt::number(int64_t(7), format), "7");
    ws::setLogQuiet(false);
}

TEST(FormatNumber, Integers) {
    struct Case {
        // The type picks the integer overload, which must not pass through a double: the largest
        // int64_t, ending in 807, has no exact double and would come out ending in 808. The
        // smallest is there because its magnitude does not fit in an int64_t, so it cannot simply
        // be negated.
        int64_t value;
        const char* format;
        const char* expected;
    };
    // Scaling can still produce a fraction, which is rounded as for doubles: 1500 with one
    // trailing comma is 1.5, written 2, and -1500 gives -2.
    const Case cases[] = {
        {5, "D3", "005"},
        {-5, "D3", "-005"},
        {std::numeric_limits<int64_t>::min(), "D", "-9223372036854775808"},
        {std::numeric_limits<int64_t>::max(), "N0", "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "#,##0", "-9,223,372,036,854,775,808"},
        {1234, "F2", "1234.00"},
        {1234567, "G", "1234567"},
        {1234567, "", "1234567"},
        {1234567, "G3", "1.23E+06"},
        {15, "0.0", "15.0"},
        {-15, "00000", "-00015"},
        {0, "#", ""},
        {0, "0", "0"},
        {1500, "#,##0", "1,500"},
        {1500, "0,", "2"},
        {-1500, "0,", "-2"},
        {1000000000000000000, "G", "1000000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ws::fmt::number(c.value, c.format), c.expected) << "number(" << c.value << ", \"" << c.format << "\")";
    }
}

// The text has just enough digits to read back as the same double: 0.1 needs one,
// 0.30000000000000004 needs seventeen. When an exponent is used depends on the digits as well as
// the size: 1e15 gets one, yet the longer 12345678901234568 is written out in full. On the small
// side 0.0001 is written out and 1e-5 is not. Negative zero loses its sign.
TEST(FormatPlain, ShortestRoundTripText) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {100, "100"},
        {-12, "-12"},
        {1e-5, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {0.0001, "0.0001"},
        {1e20, "1E+20"},
        {1e15, "1E+15"},
        {1e14, "100000000000000"},
        {123456789012345680.0, "1.2345678901234568E+17"},
        {12345678901234568.0, "12345678901234568"},
        {0.30000000000000004, "0.30000000000000004"},
        {-2.5, "-2.5"},
        {-0.0, "0"},
        {5e-324, "5E-324"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(ws::fmt::plain(c.value), c.expected) << c.expected;
    // Integers have their own overload, so the smallest int64_t keeps all its digits.
    EXPECT_EQ(ws::fmt::plain(int64_t(-12)), "-12");
    EXPECT_EQ(ws::fmt::plain(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

// Checks the promise behind plain() without fixed texts: strtod must return the very same double,
// so the comparison has no tolerance. The values include a repeating fraction, the smallest
// magnitude a double can hold and a whole number beyond 2^53.
TEST(FormatPlain, ReadsBackAsTheSameDouble) {
    const double values[] = {0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-300, 6.02214076e23, -4.9e-324, 123.456, 1e22, 9007199254740993.0};
    for (double v : values) {
        std::string text = ws::fmt::plain(v);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    }
}

// An item is an index, then optionally a comma with a width, then a colon with a number format. A
// positive width pads on the left and a negative one on the right, so 42 in five places is three
// spaces and 42, or the reverse. Doubled braces write one brace, so {{{0}}} puts 8 between braces.
TEST(FormatComposite, FillsPatterns) {
    struct Case {
        const char* pattern;
        std::vector<double> args;
        const char* expected;
    };
    const Case cases[] = {
        {"{0:00}:{1:00}", {3, 7}, "03:07"},
        {"{1}", {1, 2.5}, "2.5"},
        {"{0} and {0}", {4}, "4 and 4"},
        {"{{0}}", {1}, "{0}"},
        {"{0}}}", {1}, "1}"},
        {"{{{0}}}", {8}, "{8}"},
        {"{0:F1} m", {12.25}, "12.3 m"},
        {"{0,5}|", {42}, "   42|"},
        {"{0,-5}|", {42}, "42   |"},
        {"{0,6:0.0}|", {-1.25}, "  -1.3|"},
        {"no args", {}, "no args"},
        {"{0:0.0}%", {45.55}, "45.5%"},
    };
    for (const Case& c : cases) {
        std::string got;
        // A braced argument list has its length fixed in the source, so the size of the vector has
        // to choose between written-out calls. The default passes exactly two values; a row with
        // three would need its own case.
        switch (c.args.size()) {
        case 0: got = ws::fmt::composite(c.pattern, {}); break;
        case 1: got = ws::fmt::composite(c.pattern, {c.args[0]}); break;
        default: got = ws::fmt::composite(c.pattern, {c.args[0], c.args[1]}); break;
        }
        EXPECT_EQ(got, c.expected) << c.pattern;
    }
}

// An item with an index that is too large, negative, missing or not a number is dropped, and the
// text around it stays. A brace that is never closed or never opened is no item and is written as
// it stands. The eleven-digit index checks that reading it does not overflow.
TEST(FormatComposite, BadItemsWriteNothingOrThemselvesAndAreLogged) {
    ws::setLogQuiet(true);
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"a{5}b", "ab"},
        {"a{-1}b", "ab"},
        {"a{x}b", "ab"},
        {"a{}b", "ab"},
        {"a{99999999999}b", "ab"},
        {"a{0 ", "a{0 "},
        {"a}b", "a}b"},
    };
    const std::string run = " run" + std::to_string(nextRun());
    for (const Case& c : cases) {
        // The run suffix makes the pattern new to the log and must come through unchanged in the
        // result. It has no braces, so an open item stays open.
        const std::string pattern = c.pattern + run;
        // Marked anew for each case, so an earlier case's line cannot satisfy this one's check.
        const uint64_t from = ws::logNextSeq();
        EXPECT_EQ(ws::fmt::composite(pattern, {1.0}), c.expected + run) << pattern;
        EXPECT_TRUE(ws::logContainsSince(from, pattern)) << pattern;
    }
    ws::setLogQuiet(false);
}

// Compares the fields, offset included, rather than the instant: 02:11 at +01:00 and 01:11 at
// +00:00 are the same point in time but count as different here.
bool sameMoment(const DateTime& a, const DateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.ticks100ns == b.ticks100ns && a.offsetMinutes == b.offsetMinutes;
}

std::string describe(const DateTime& t) {
    char buf[96];
    // snprintf cuts text that does not fit, so the buffer cannot overrun. The cast makes the tick
    // count match %lld whatever its own integer type is.
    std::snprintf(buf, sizeof buf, "%d-%d-%d %d:%d:%d +%lld ticks, offset %d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, static_cast<long long>(t.ticks100ns), t.offsetMinutes);
    return buf;
}

// The fields run from year to second, then ticks of 100 ns and the offset in minutes. Ticks fill
// seven decimals, so 1 is .0000001, and -330 minutes is written -05:30. The rows reach both ends
// of the calendar and of the offsets, which stop at 14 hours either way.
TEST(FormatDate, RoundTripTextBothWays) {
    struct Case {
        DateTime t;
        const char* text;
    };
    const Case cases[] = {
        {{2026, 12, 23, 2, 11, 49, 0, 60}, "2026-12-23T02:11:49.0000000+01:00"},
        {{2026, 12, 23, 2, 11, 49, 0, 0}, "2026-12-23T02:11:49.0000000+00:00"},
        {{1999, 1, 2, 3, 4, 5, 1234567, -330}, "1999-01-02T03:04:05.1234567-05:30"},
        {{1, 1, 1, 0, 0, 0, 0, 840}, "0001-01-01T00:00:00.0000000+14:00"},
        {{9999, 12, 31, 23, 59, 59, 9999999, -840}, "9999-12-31T23:59:59.9999999-14:00"},
        {{2024, 2, 29, 12, 0, 0, 1, 45}, "2024-02-29T12:00:00.0000001+00:45"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ws::fmt::roundTripDate(c.t), c.text);
        std::optional<DateTime> back = ws::fmt::parseRoundTripDate(c.text);
        // ASSERT leaves the test here, because reading an empty optional on the next line would be
        // undefined.
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_TRUE(sameMoment(*back, c.t)) << c.text << " read as " << describe(*back);
    }
    // Z is accepted for offset 0 on reading, although the writer produces +00:00.
    std::optional<DateTime> utc = ws::fmt::parseRoundTripDate("2026-12-23T02:11:49.5000000Z");
    ASSERT_TRUE(utc.has_value());
    EXPECT_TRUE(sameMoment(*utc, {2026, 12, 23, 2, 11, 49, 5000000, 0})) << describe(*utc);
}

// The reader takes one fixed layout and nothing near it: exactly seven decimals, a capital T and
// Z, a colon in the offset, no spaces around. Days are checked against the month and year, second
// 60 is refused, and an offset of 14:01 is already too far.
TEST(FormatDate, MalformedTextIsRejected) {
    const char* bad[] = {
        "",
        "2026-12-23",
        "2026-13-01T00:00:00.0000000+00:00", // month 13
        "2026-00-01T00:00:00.0000000+00:00",
        "2026-04-31T00:00:00.0000000+00:00", // April has 30 days
        "2026-01-32T00:00:00.0000000+00:00",
        "2026-01-00T00:00:00.0000000+00:00",
        "2025-02-29T00:00:00.0000000+00:00", // not a leap year
        "1900-02-29T00:00:00.0000000+00:00", // centuries are not, unless divisible by 400
        "0000-01-01T00:00:00.0000000+00:00",
        "2026-12-23T24:00:00.0000000+00:00",
        "2026-12-23T23:60:00.0000000+00:00",
        "2026-12-23T23:59:60.0000000+00:00",
        "2026-12-23 02:11:49.0000000+01:00",
        "2026-12-23T02:11:49+01:00",
        "2026-12-23T02:11:49.000000+01:00",
        "2026-12-23T02:11:49.00000000+01:00",
        "2026-12-23T02:11:49.0000000+1:00",
        "2026-12-23T02:11:49.0000000+0100",
        "2026-12-23T02:11:49.0000000+15:00",
        "2026-12-23T02:11:49.0000000+14:01",
        "2026-12-23T02:11:49.0000000+01:60",
        "2026-12-23T02:11:49.0000000*01:00",
        "2026-1a-23T02:11:49.0000000+01:00",
        "2026-12-23T02:11:49.00000x0+01:00",
        "2026-12-23T02:11:49.0000000+01:0x",
        "+026-12-23T02:11:49.0000000+01:00",
        "2026-12-23T02:11:49.0000000z",
        "2026-12-23T02:11:49.0000000+01:00 ",
        " 2026-12-23T02:11:49.0000000+01:00",
        "2026/12/23T02:11:49.0000000+01:00",
    };
    for (const char* text : bad) EXPECT_FALSE(ws::fmt::parseRoundTripDate(text).has_value()) << '"' << text << '"';
    // The counterpart to 1900 above: 2000 is divisible by 400, so it does have a 29 February.
    EXPECT_TRUE(ws::fmt::parseRoundTripDate("2000-02-29T00:00:00.0000000+00:00").has_value());
}

// Fields are held to their range, not carried into the next one: month 13 becomes December of the
// same year, hour 25 becomes 23 and negative ticks become 0. The day's limit depends on the month
// and year, so 30 February 2025 becomes the 28th.
TEST(FormatDate, OutOfRangeFieldsAreClampedAndLogged) {
    ws::setLogQuiet(true);
    const uint64_t from = ws::logNextSeq();
    EXPECT_EQ(ws::fmt::roundTripDate({2026, 13, 31, 25, 0, 0, -5, 0}), "2026-12-31T23:00:00.0000000+00:00");
    EXPECT_TRUE(ws::logContainsSince(from, "month"));
    EXPECT_EQ(ws::fmt::roundTripDate({2025, 2, 30, 0, 0, 0, 0, 0}), "2025-02-28T00:00:00.0000000+00:00");
    ws::setLogQuiet(false);
}

// The offset is taken off to reach UTC: 02:11:49 at +01:00 counts as 01:11:49, and noon at -05:00
// as 17:00. Moments before 1970 are negative, and their ticks still count forwards, so half a
// second before the epoch is 23:59:59 plus 5000000 ticks.
TEST(FormatDate, UnixSecondsOfKnownMoments) {
    struct Case {
        DateTime t;
        double seconds;
    };
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0, 0, 0}, 0},
        {{2026, 12, 23, 2, 11, 49, 0, 60}, 1797988309},
        {{2000, 3, 1, 0, 0, 0, 0, 0}, 951868800},
        {{2024, 2, 29, 12, 0, 0, 0, -300}, 1709226000},
        {{1900, 3, 1, 0, 0, 0, 0, 0}, -2203891200},
        {{1600, 2, 29, 0, 0, 0, 0, 0}, -11670998400},
        {{1, 1, 1, 0, 0, 0, 0, 0}, -62135596800},
        {{9999, 12, 31, 23, 59, 59, 0, 0}, 253402300799},
        {{1969, 12, 31, 23, 59, 59, 5000000, 0}, -0.5},
    };
    for (const Case& c : cases) {
        // Exact comparison is fair here, as whole and half seconds of this size have exact
        // doubles.
        EXPECT_EQ(ws::fmt::toUnixSeconds(c.t), c.seconds) << describe(c.t);
        // Seconds carry no offset, so it has to be handed back in to get the same fields.
        DateTime back = ws::fmt::fromUnixSeconds(c.seconds, c.t.offsetMinutes);
        EXPECT_TRUE(sameMoment(back, c.t)) << c.seconds << " gave " << describe(back);
    }
}

// Walks the calendar one day at a time with the plainest rules there are and checks both
// conversions against it; any slip in the leap-year arithmetic shows as a wrong day.
TEST(FormatDate, EveryDayFrom1600To2400) {
    auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y = 1600, m = 1, d = 1;
    // The start comes from the function under test, so this walk proves the steps from day to day;
    // the fixed moments in the test above pin where the count begins.
    double seconds = ws::fmt::toUnixSeconds({1600, 1, 1, 0, 0, 0, 0, 0});
    int failures = 0;
    // The limit keeps a single slip in the arithmetic from being reported for each of the nearly
    // 300,000 days.
    while (y <= 2400 && failures < 5) {
        // A time within the day, 23415 seconds after midnight, so that days and time of day have
        // to be separated correctly.
        DateTime t{y, m, d, 6, 30, 15, 0, 0};
        if (ws::fmt::toUnixSeconds(t) != seconds + 6 * 3600 + 30 * 60 + 15) {
            ADD_FAILURE() << "toUnixSeconds " << describe(t);
            ++failures;
        }
        DateTime back = ws::fmt::fromUnixSeconds(seconds + 6 * 3600 + 30 * 60 + 15, 0);
        if (!sameMoment(back, t)) {
            ADD_FAILURE() << "fromUnixSeconds " << describe(back) << " for " << describe(t);
            ++failures;
        }
        // Unix time has no leap seconds, so every day is 86400 long.
        seconds += 86400;
        // February gets its extra day only in a leap year: the 29th passes in 2000, while in 1900
        // it rolls over to 1 March.
        if (++d > lengths[m - 1] + (m == 2 && leap(y) ? 1 : 0)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
    // Shows that the walk got past 31 December 2400 and was not cut short by the failure limit.
    EXPECT_EQ(y, 2401);
}

TEST(FormatDate, FromUnixSecondsFractionsAndOffsets) {
    // A fraction that rounds up to a whole second carries into the seconds.
    DateTime carry = ws::fmt::fromUnixSeconds(59.99999999, 0);
    // 59.99999999 s is 59 s and 9999999.9 ticks, which round to 10000000, a full second. That
    // second must run on into the minute, giving 00:01:00 and not second 60.
    EXPECT_TRUE(sameMoment(carry, {1970, 1, 1, 0, 1, 0, 0, 0})) << describe(carry);
    DateTime east = ws::fmt::fromUnixSeconds(0, 90);
    EXPECT_TRUE(sameMoment(east, {1970, 1, 1, 1, 30, 0, 0, 90})) << describe(east);
    // One minute west of UTC is enough to move the epoch back over midnight into the previous day,
    // month and year.
    DateTime west = ws::fmt::fromUnixSeconds(0, -1);
    EXPECT_TRUE(sameMoment(west, {1969, 12, 31, 23, 59, 0, 0, -1})) << describe(west);
    // 0.25 has an exact double. At this size neighbouring doubles lie more than two ticks apart,
    // so an arbitrary fraction would not give exact ticks.
    DateTime quarter = ws::fmt::fromUnixSeconds(1797988309.25, 60);
    EXPECT_EQ(ws::fmt::roundTripDate(quarter), "2026-12-23T02:11:49.2500000+01:00");
}

// Seconds this large fit no integer type, so they have to be caught before any conversion to one.
// They end at the last whole second of year 9999 or the first of year 1, and NaN gives the epoch.
TEST(FormatDate, FromUnixSecondsOutsideTheCalendarIsClamped) {
    ws::setLogQuiet(true);
    const uint64_t from = ws::logNextSeq();
    EXPECT_EQ(ws::fmt::roundTripDate(ws::fmt::fromUnixSeconds(1e300, 0)), "9999-12-31T23:59:59.0000000+00:00");
    EXPECT_EQ(ws::fmt::roundTripDate(ws::fmt::fromUnixSeconds(-1e300, 0)), "0001-01-01T00:00:00.0000000+00:00");
    EXPECT_EQ(ws::fmt::roundTripDate(ws::fmt::fromUnixSeconds(std::nan(""), 0)), "1970-01-01T00:00:00.0000000+00:00");
    // One matching line is enough; the test does not ask for one per call.
    EXPECT_TRUE(ws::logContainsSince(from, "fromUnixSeconds"));
    ws::setLogQuiet(false);
}

// The comma style swaps both separators wherever a number is written for the screen, and
// leaves plain() (logs, scripts) on the point.
TEST(FormatStyle, CommaStyleSwapsSeparatorsOnScreenOnly) {
    struct Case {
        double value;
        const char* format;
        const char* point;
        const char* comma;
    };
    // Grouping and decimal separators trade places, so 1,234.5 becomes 1.234,5. Quoted text and
    // formats without separators, such as D3, read the same in both styles.
    const Case cases[] = {
        {1234.5, "N1", "1,234.5", "1.234,5"},
        {1234567, "N0", "1,234,567", "1.234.567"},
        {2.25, "F2", "2.25", "2,25"},
        {0.5, "0.0", "0.5", "0,5"},
        {12345.678, "#,0.00' m'", "12,345.68 m", "12.345,68 m"},
        {1.5, "", "1.5", "1,5"},
        {0.125, "P1", "12.5 %", "12,5 %"},
        {7, "D3", "007", "007"},
    };
    for (const Case& c : cases) {
        // The style is set anew for both halves of every row, since the row before leaves it on
        // Comma.
        ws::fmt::setNumberStyle(ws::fmt::NumberStyle::Point);
        EXPECT_EQ(ws::fmt::number(c.value, c.format), c.point) << c.format;
        ws::fmt::setNumberStyle(ws::fmt::NumberStyle::Comma);
        EXPECT_EQ(ws::fmt::number(c.value, c.format), c.comma) << c.format;
    }
    ws::fmt::setNumberStyle(ws::fmt::NumberStyle::Comma);
    // Items follow the style with or without a format of their own, while plain() below keeps the
    // point.
    EXPECT_EQ(ws::fmt::composite("{0} / {1:N0}", {2.5, 40000}), "2,5 / 40.000");
    EXPECT_EQ(ws::fmt::plain(2.5), "2.5");
    EXPECT_EQ(ws::fmt::number(int64_t(1234567), "N0"), "1.234.567");
    // The style is shared by the whole process, and the other tests here expect points. The checks
    // above are all EXPECT, which do not leave the test, so a failure still gets to this line.
    ws::fmt::setNumberStyle(ws::fmt::NumberStyle::Point);
    EXPECT_EQ(ws::fmt::numberStyle(), ws::fmt::NumberStyle::Point);
}

} // namespace
