// The 3D resolution scale: the world is drawn into a picture of scale x the window's size
// and stretched over it, while the interface stays drawn at full size. The player's choice
// is the stored integer "RenderScale": 0 (or no key) for Auto, else 100, 75 or 50 percent.
// Auto draws at full size on a graphics card and lower on a software renderer, which
// spends most of its frame filling pixels.
#pragma once

#include <cstdint>
#include <string_view>

namespace ws {

class SettingsStore;

inline constexpr const char* kRenderScaleKey = "RenderScale";
/// The stored value of Auto.
inline constexpr int32_t kRenderScaleAuto = 0;

/// The player's stored choice: kRenderScaleAuto, 100, 75 or 50. Anything else (a text, another
/// number) reads as Auto, with a "SETTINGS: " log line naming the value; the stored value is
/// left as it is until the player picks again.
int32_t storedRenderScale(const SettingsStore& store);
/// Stores `choice` (kRenderScaleAuto, 100, 75 or 50; anything else stores Auto) and returns what was stored.
int32_t storeRenderScale(SettingsStore& store, int32_t choice);
/// The choice after `choice` in the settings panel's order: Auto, 100, 75, 50, Auto...
int32_t nextRenderScale(int32_t choice);
/// What the settings panel shows for a choice: "AUTO", "100 %", "75 %", "50 %".
std::string_view renderScaleLabel(int32_t choice);

/// Whether a GL_RENDERER string names a renderer that draws on the processor (Mesa's
/// llvmpipe and softpipe, SwiftShader).
bool isSoftwareRenderer(std::string_view glRenderer);
/// The scale Auto picks for a renderer: 1 on a graphics card, lower on a software renderer.
float autoRenderScale(std::string_view glRenderer);
/// The scale of a stored choice on a renderer, 0 < scale <= 1.
float renderScaleFor(int32_t choice, std::string_view glRenderer);

} // namespace ws
