#include "platform/render_scale.h"

#include <string>

#include "platform/log.h"
#include "platform/store.h"

namespace ws {

namespace {

bool isChoice(int32_t v) { return v == kRenderScaleAuto || v == 100 || v == 75 || v == 50; }

// Two llvmpipe threads drew the bench hunt at 1280 x 720 near 80 frames a second at full
// size; half size in each direction is what clears 120 with room for a busy machine.
constexpr float kSoftwareScale = 0.5f;

} // namespace

int32_t storedRenderScale(const SettingsStore& store) {
    const std::string key = kRenderScaleKey;
    if (!store.hasKey(key)) return kRenderScaleAuto;
    const std::string text = store.getString(key);
    const int32_t v = store.getInt(key, -1);
    if (text.empty() && isChoice(v)) return v;
    // One line per bad value, not one per read.
    static std::string warned;
    std::string what = text.empty() ? std::to_string(v) : "the text \"" + text + "\"";
    if (what != warned) {
        warned = what;
        logWarning("SETTINGS: stored '" + key + "' is " + what + ", not Auto (0), 100, 75 or 50; the 3D picture uses Auto");
    }
    return kRenderScaleAuto;
}

int32_t storeRenderScale(SettingsStore& store, int32_t choice) {
    const int32_t v = isChoice(choice) ? choice : kRenderScaleAuto;
    store.setInt(kRenderScaleKey, v);
    return v;
}

int32_t nextRenderScale(int32_t choice) {
    switch (choice) {
    case kRenderScaleAuto: return 100;
    case 100: return 75;
    case 75: return 50;
    default: return kRenderScaleAuto;
    }
}

std::string_view renderScaleLabel(int32_t choice) {
    switch (choice) {
    case 100: return "100 %";
    case 75: return "75 %";
    case 50: return "50 %";
    default: return "AUTO";
    }
}

bool isSoftwareRenderer(std::string_view r) {
    for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "swiftshader"})
        if (r.find(name) != std::string_view::npos) return true;
    return false;
}

float autoRenderScale(std::string_view glRenderer) { return isSoftwareRenderer(glRenderer) ? kSoftwareScale : 1.0f; }

float renderScaleFor(int32_t choice, std::string_view glRenderer) {
    return isChoice(choice) && choice != kRenderScaleAuto ? float(choice) / 100.0f : autoRenderScale(glRenderer);
}

} // namespace ws
