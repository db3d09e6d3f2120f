// Number and date formatting, in one place, so every text on screen agrees.
//
// The game writes numbers with short format strings: "0", "00", "0.0", "F0", "F2", "D2",
// "N0" and composite patterns such as "{0:00}:{1:00}". Halves round away from zero
// (2.5 -> "3", -2.5 -> "-3"), the way the game's texts always have.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace ws::fmt {

/// Formats `value` with a numeric format string:
///  - standard: "D<n>" (integer, zero-padded to n digits), "F<n>" (fixed, n decimals,
///    default 2), "N<n>" (fixed with thousands separators ","), "G" or "" (shortest text
///    that reads back the same, "1.5", "100", "1E-05");
///  - custom: "0", "00", "0.0", "0.##", "#", "#,0" and their combinations with literal
///    text, as in "0' m'" or "x0".
/// A format it cannot read writes the plain number.
std::string number(double value, std::string_view format);
std::string number(int64_t value, std::string_view format);

/// How numbers on screen separate thousands and decimals: Point writes "1,234.5", Comma
/// writes "1.234,5". number() and composite() follow it; plain() always writes a point.
enum class NumberStyle { Point, Comma };
void setNumberStyle(NumberStyle style);
NumberStyle numberStyle();

/// The plain text of a whole number ("-12") and of a float (shortest round-trip, "0.1").
std::string plain(int64_t value);
std::string plain(double value);

/// Fills a composite pattern: "{0:00}:{1:00}" with {3, 7} gives "03:07"; "{1}" takes
/// argument 1 in plain form; "{{" and "}}" are literal braces. A bad index writes nothing.
std::string composite(std::string_view pattern, std::initializer_list<double> args);

/// A moment as local calendar fields plus its offset from UTC in minutes.
struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int64_t ticks100ns = 0; // fraction of the second, 0..9,999,999
    int offsetMinutes = 0;
};

/// Round-trip text, "2026-12-23T02:11:49.0000000+00:00".
std::string roundTripDate(const DateTime& t);
/// Reads round-trip text back; nullopt for text that is not one.
std::optional<DateTime> parseRoundTripDate(std::string_view text);
/// Seconds since 1970-01-01 UTC of a DateTime (its offset applied), and back.
double toUnixSeconds(const DateTime& t);
DateTime fromUnixSeconds(double seconds, int offsetMinutes);

} // namespace ws::fmt
