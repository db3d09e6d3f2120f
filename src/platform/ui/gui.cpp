// Immediate-mode drawing: the frame's list of textures, with names interned so that a
// crosshair drawn every frame costs no allocation.
#include "platform/log.h"
#include "platform/ui.h"

namespace ws {

// Collects the textures to be drawn and keeps a table of their names, sizes and pixels. intern
// gives each name a number that indexes names_, sizes_ and data_ alike, so the three must grow
// together and keep their order. Draws carry that number instead of the name. A size can be given
// alone through setTextureSize or together with pixels through defineTexture.
Gui::Gui(Engine& world) : world_(world) { draws_.reserve(16); }

uint32_t Gui::intern(std::string_view name) {
    auto it = ids_.find(name);
    if (it != ids_.end()) return it->second;
    uint32_t id = uint32_t(names_.size());
    names_.emplace_back(name);
    // A negative width marks a size not yet known, for which textureSize returns false.
    sizes_.push_back({-1, -1});
    data_.emplace_back();
    ids_.emplace(std::string(name), id);
    return id;
}

void Gui::drawTexture(Rect r, std::string_view texture, Color tint, GuiScaleMode mode) {
    if (texture.empty()) {
        if (!warnedEmpty_) logWarning("GUI: drawTexture without a texture name; skipped (said once)");
        warnedEmpty_ = true;
        return;
    }
    // Tested before intern, so a refused draw does not add its name to the table.
    if (!r.isFinite()) {
        logWarning("GUI: drawTexture of '" + std::string(texture) + "' with a rectangle that is not finite; skipped");
        return;
    }
    if (modalShowing()) return; // a panel covers the view: no crosshair over it
    draws_.push_back({r, intern(texture), tint, mode});
}

bool Gui::modalShowing() const {
    return world_.findOfType(registeredTypeOf(typeid(ModalPanel))) != nullptr;
}

std::string_view Gui::textureName(uint32_t id) const {
    // A number that was never given out yields an empty name.
    return id < names_.size() ? std::string_view(names_[id]) : std::string_view();
}

void Gui::setTextureSize(std::string_view texture, int width, int height) {
    // Zero is accepted here, while defineTexture needs at least 1 each way.
    if (texture.empty() || width < 0 || height < 0) {
        logWarning("GUI: texture size " + std::to_string(width) + " x " + std::to_string(height) + " for '" +
                   std::string(texture) + "' refused");
        return;
    }
    // intern may grow sizes_, but it finishes before the element is looked up.
    sizes_[intern(texture)] = {width, height};
}

bool Gui::textureSize(std::string_view texture, int& width, int& height) const {
    auto it = ids_.find(texture);
    if (it == ids_.end() || sizes_[it->second].first < 0) return false;
    width = sizes_[it->second].first;
    height = sizes_[it->second].second;
    return true;
}

bool Gui::defineTexture(std::string_view name, int width, int height, std::vector<uint8_t> rgba, bool smooth) {
    constexpr int kMax = 8192;
    std::string why;
    if (name.empty())
        why = "without a name";
    else if (width < 1 || height < 1 || width > kMax || height > kMax)
        why = "with a size of " + std::to_string(width) + " x " + std::to_string(height) +
              " (1 to 8192 pixels each way)";
    else if (rgba.size() != size_t(width) * size_t(height) * 4)
        why = "with " + std::to_string(rgba.size()) + " bytes of pixels where " + std::to_string(width) + " x " +
              std::to_string(height) + " RGBA needs " + std::to_string(size_t(width) * size_t(height) * 4);
    // Every check comes before the table is touched, so a refused definition leaves an earlier
    // texture of that name as it was. A size of 2 x 3 needs 24 bytes.
    if (!why.empty()) {
        logWarning("GUI: texture '" + std::string(name) + "' defined " + why + "; refused");
        return false;
    }
    uint32_t id = intern(name);
    auto& d = data_[id];
    // Defining a name again fills the same object, so pointers handed out by textureData still
    // point at the current pixels.
    if (!d) d = std::make_unique<TextureData>();
    d->width = width;
    d->height = height;
    d->rgba = std::move(rgba);
    d->smooth = smooth;
    // Goes up with each definition, so a holder of the pointer can tell that the pixels changed.
    ++d->version;
    sizes_[id] = {width, height};
    return true;
}

// Null both for an unknown name and for one that was only drawn or given a size.
const TextureData* Gui::textureData(std::string_view name) const {
    auto it = ids_.find(name);
    return it == ids_.end() ? nullptr : data_[it->second].get();
}

int Gui::screenWidth() const { return world_.module<Cameras>().screenWidth(); }
int Gui::screenHeight() const { return world_.module<Cameras>().screenHeight(); }

} // namespace ws
