// Checks on command-line numbers: CLI11's own ranges let NaN through (every comparison with it
// is false) and read "-1" or 2^64 into an unsigned seed by wrapping it.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace ws {

/// A finite number from `lo` to `hi` (inclusive); "nan", "inf" and "1e400" are refused with
/// "expects a finite number from LO to HI, got 'TEXT'".
CLI::Validator finiteRange(double lo, double hi);
/// A finite number above 0 and at most `hi`.
CLI::Validator finitePositive(double hi);
/// A whole number from 0 to 2^64 - 1 written in decimal digits only; false for "-1", "1e3",
/// "18446744073709551616" and anything else.
bool parseSeed(const std::string& text, uint64_t& out);
/// Adds --render-scale to `cmd`: "auto" (empty: the stored choice, Auto unless the player
/// picked one) or a number from 0.25 to 1, the 3D picture's size over the window's.
void addRenderScaleOption(CLI::App& cmd, std::optional<float>& scale, const std::string& defaultText);

} // namespace ws
