/*
 * Turns the text of data files into JSON trees, vectors and checked names, and refuses what the
 * readers could not handle. Text to be parsed goes through a lexical scan first and through
 * nlohmann's parser second; in both steps an empty string means success and any other is the
 * reason. Nothing is kept between calls, so they can come in any order.
 */
#include "platform/data/json_util.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/log.h"

namespace ws {
namespace {

// Columns count bytes, so a multi-byte UTF-8 letter moves the column by more than one. With a,
// newline, b, c and byte 3, the walk passes the first three and gives 2:2.
std::string lineCol(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') { ++line; col = 1; } else ++col;
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

/// What the DOM parser would not say before it is too late: nesting past the limit (the readers
/// walk the tree recursively) and numbers past a double (nlohmann throws out_of_range, not a
/// parse error, and cannot say where). One lexical pass; malformed text is left to the parser.
std::string preScan(const std::string& text) {
    struct Frame {
        bool array;
        bool expectKey;
        size_t index;
        std::string key;
    };
    std::vector<Frame> frames;
    auto pointer = [&] {
        std::string p;
        for (const Frame& f : frames) p += "/" + (f.array ? std::to_string(f.index) : f.key);
        return p.empty() ? std::string("the top level") : p;
    };
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '"') {
            // An escape skips two characters, which can carry i past n when the text ends in a
            // backslash; hence the std::min below.
            size_t start = ++i;
            while (i < n && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            // Only the first string after an opening brace or a comma is a key; clearing expectKey
            // keeps a string value from replacing it.
            if (!frames.empty() && !frames.back().array && frames.back().expectKey) {
                frames.back().key = text.substr(start, std::min(i, n) - start);
                frames.back().expectKey = false;
            }
        } else if (c == '[' || c == '{') {
            // Tested before the push, so 256 levels pass and the bracket that opens the 257th is
            // refused.
            if (int(frames.size()) >= kMaxJsonDepth)
                return lineCol(text, i) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            frames.push_back({c == '[', c == '{', 0, {}});
        } else if (c == ']' || c == '}') {
            if (!frames.empty()) frames.pop_back();
        } else if (c == ',') {
            if (!frames.empty()) {
                if (frames.back().array) ++frames.back().index;
                else frames.back().expectKey = true;
            }
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t start = i;
            while (i < n && ((text[i] >= '0' && text[i] <= '9') || text[i] == '-' || text[i] == '+' || text[i] == '.' ||
                              text[i] == 'e' || text[i] == 'E'))
                ++i;
            std::string token = text.substr(start, i - start);
            // The inner loop stopped one past the number; without this step the for's own ++i
            // would skip the comma or bracket there.
            --i;
            // In {"a":[1,1e999]} the last number becomes infinity and the comma has moved the
            // index to 1, so the message says 1:9 and /a/1. A tiny 1e-999 stays finite and passes.
            if (!std::isfinite(std::strtod(token.c_str(), nullptr))) {
                std::string shown = token.size() > 24 ? token.substr(0, 24) + "..." : token;
                return lineCol(text, start) + ": the number " + shown + " at " + pointer() +
                       " is beyond the range of a double";
            }
        }
    }
    return "";
}

} // namespace

std::string parseJsonChecked(const std::string& text, nlohmann::json& out) {
    if (std::string why = preScan(text); !why.empty()) return why;
    try {
        out = nlohmann::json::parse(text);
        return "";
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
        // The parser counts bytes from 1 and lineCol from 0; a byte of 0 falls back to the start
        // of the text.
        return lineCol(text, e.byte ? e.byte - 1 : 0) + ": malformed JSON (" + what + ")";
    } catch (const nlohmann::json::exception& e) {
        return "1:1: unreadable JSON (" + std::string(e.what()) + ")";
    } catch (const std::exception& e) { // out of memory, say
        return "1:1: unreadable JSON (" + std::string(e.what()) + ")";
    }
}

bool parseJsonText(const std::string& text, const std::string& label, nlohmann::json& out, const char* prefix) {
    std::string why = parseJsonChecked(text, out);
    if (why.empty()) return true;
    // A failed parse leaves the caller's old value in place, so it is cleared here.
    out = nullptr;
    logError(std::string(prefix) + label + ":" + why);
    return false;
}

bool readTextFile(const std::filesystem::path& file, std::string& text, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "no such file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be opened";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

bool readVec3(const nlohmann::json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    // The check comes after narrowing: 1e300 passes the scan as a double but has no finite float.
    return out.isFinite();
}

bool isSafeDataName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The <= lets a trailing slash through to one more round: "a/" ends with start at 2, an empty
    // part, and is refused.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return name.find('\0') == std::string_view::npos;
}

} // namespace ws
