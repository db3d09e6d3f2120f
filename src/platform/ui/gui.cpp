// Immediate-mode drawing: the frame's list of textures, with names interned so that a
// crosshair drawn every frame costs no allocation.
#include "platform/log.h"
#include "platform/ui.h"

namespace ws {

Gui::Gui(Engine& world) : world_(world) { draws_.reserve(16); }

uint32_t Gui::intern(std::string_view name) {
    auto it = ids_.find(name);
    if (it != ids_.end()) return it->second;
    uint32_t id = uint32_t(names_.size());
    names_.emplace_back(name);
    sizes_.push_back({-1, -1});
    ids_.emplace(std::string(name), id);
    return id;
}

void Gui::drawTexture(Rect r, std::string_view texture, Color tint, GuiScaleMode mode) {
    if (texture.empty()) {
        if (!warnedEmpty_) logWarning("GUI: drawTexture without a texture name; skipped (said once)");
        warnedEmpty_ = true;
        return;
    }
    if (!r.isFinite()) {
        logWarning("GUI: drawTexture of '" + std::string(texture) + "' with a rectangle that is not finite; skipped");
        return;
    }
    draws_.push_back({r, intern(texture), tint, mode});
}

std::string_view Gui::textureName(uint32_t id) const {
    return id < names_.size() ? std::string_view(names_[id]) : std::string_view();
}

void Gui::setTextureSize(std::string_view texture, int width, int height) {
    if (texture.empty() || width < 0 || height < 0) {
        logWarning("GUI: texture size " + std::to_string(width) + " x " + std::to_string(height) + " for '" +
                   std::string(texture) + "' refused");
        return;
    }
    sizes_[intern(texture)] = {width, height};
}

bool Gui::textureSize(std::string_view texture, int& width, int& height) const {
    auto it = ids_.find(texture);
    if (it == ids_.end() || sizes_[it->second].first < 0) return false;
    width = sizes_[it->second].first;
    height = sizes_[it->second].second;
    return true;
}

int Gui::screenWidth() const { return world_.module<Cameras>().screenWidth(); }
int Gui::screenHeight() const { return world_.module<Cameras>().screenHeight(); }

} // namespace ws
