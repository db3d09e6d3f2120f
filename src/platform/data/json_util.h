// Small JSON helpers shared by every data file reader (scenes, templates, animation, paths, ads).
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/math.h"

namespace ws {

/// Deepest nesting of arrays and objects a data file may have; real scenes stay under 40.
inline constexpr int kMaxJsonDepth = 256;

/// Parses `text`; "" on success, otherwise "LINE:COL: why" (malformed text, nesting deeper than
/// kMaxJsonDepth, a number beyond the range of a double, naming its place as a JSON pointer).
/// Never throws.
std::string parseJsonChecked(const std::string& text, nlohmann::json& out);
/// Parses `text`; on failure logs "<prefix><label>:LINE:COL: <why>" and returns false. Never throws.
bool parseJsonText(const std::string& text, const std::string& label, nlohmann::json& out,
                   const char* prefix = "ANIM: ");
/// Reads a whole file; false with the reason in `why`.
bool readTextFile(const std::filesystem::path& file, std::string& text, std::string& why);
/// [x, y, z] of finite numbers.
bool readVec3(const nlohmann::json& j, Vec3& out);
/// Whether a data name stays inside its folder: no "..", no absolute path, no backslash.
bool isSafeDataName(std::string_view name);

} // namespace ws
