/*
 * Turns command-line text into numbers that are within range, or refuses it with a message. The
 * validators and the render-scale option share one strict reader and then test their own limits,
 * while seeds take a separate integer path. A validator leaves the text as it was and answers with
 * an empty string when it passes.
 */
#include "app/cli_checks.h"

#include <charconv>
#include <cmath>

#include "platform/format.h"

namespace ws {
namespace {

// The whole text has to be read: 5x stops at the x and is refused, as are 1e400, which overflows,
// and nan, which parses but is not finite.
bool readFinite(const std::string& text, double& v) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(v);
}

} // namespace

CLI::Validator finiteRange(double lo, double hi) {
    std::string range = fmt::plain(lo) + " to " + fmt::plain(hi);
    return CLI::Validator(
        [lo, hi, range](std::string& text) {
            double v;
            if (!readFinite(text, v) || v < lo || v > hi)
                return "expects a finite number from " + range + ", got '" + text + "'";
            return std::string();
        },
        "NUMBER in " + range);
}

CLI::Validator finitePositive(double hi) {
    std::string range = "above 0 and at most " + fmt::plain(hi);
    return CLI::Validator(
        [hi, range](std::string& text) {
            double v;
            if (!readFinite(text, v) || !(v > 0) || v > hi) return "expects a finite number " + range + ", got '" + text + "'";
            return std::string();
        },
        "NUMBER " + range);
}

bool parseSeed(const std::string& text, uint64_t& out) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false; // from_chars takes no sign, but be plain
    const char* end = text.data() + text.size();
    // A value past 2^64 - 1 sets an error code instead of wrapping, and the e in 1e3 leaves ptr
    // short of end.
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

void addRenderScaleOption(CLI::App& cmd, std::optional<float>& scale, const std::string& defaultText) {
    cmd.add_option_function<std::string>(
        "--render-scale",
        [&scale](const std::string& text) {
            if (text == "auto") {
                scale.reset();
                return;
            }
            double v = 0;
            if (!readFinite(text, v) || v < 0.25 || v > 1)
                throw CLI::ValidationError("--render-scale", "expects auto or a number from 0.25 to 1, got '" + text + "'");
            scale = float(v);
        },
        "3D picture size over the window's: auto or 0.25 to 1 " + defaultText);
}

} // namespace ws
