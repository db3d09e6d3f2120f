// Small JSON helpers shared by every data file reader (scenes, templates, animation, paths).
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/math.h"

namespace ws {

/// Parses `text`; on failure logs "<prefix><label>:LINE:COL: malformed JSON (...)" and returns false.
bool parseJsonText(const std::string& text, const std::string& label, nlohmann::json& out,
                   const char* prefix = "ANIM: ");
/// Reads a whole file; false with the reason in `why`.
bool readTextFile(const std::filesystem::path& file, std::string& text, std::string& why);
/// [x, y, z] of finite numbers.
bool readVec3(const nlohmann::json& j, Vec3& out);
/// Whether a data name stays inside its folder: no "..", no absolute path, no backslash.
bool isSafeDataName(std::string_view name);

} // namespace ws
