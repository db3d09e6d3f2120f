// GL textures by name for the UI and materials: the game's own (Gui::defineTexture) first,
// then PNG files under assets/textures/, then the few drawn here (crosshair, scope).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/gl_objects.h"

namespace ws {
class Gui;
struct TextureData;
} // namespace ws

namespace ws::render {

/// Pixels of the textures drawn in code when no file or definition provides them:
/// "crosshair" (64 x 64), "scope_overlay" (512 x 512, the lens ring and reticle),
/// "particle" (a soft dot), "nav_marker" and "nav_arrow" (HUD markers), "coin" and "gem"
/// (64 x 64 reward icons). False for others.
bool builtinTexture(std::string_view name, int& width, int& height, std::vector<uint8_t>& rgba);

class TextureCache {
public:
    struct Entry {
        GlTexture texture;
        GLuint id() const { return texture.id(); }
        int width = 0, height = 0;
        const TextureData* source = nullptr;
        uint32_t version = 0;
        bool fromFile = false;
    };
    void setAssetDir(const std::filesystem::path& dir) {
        if (dir != assets_) assets_ = dir;
    }
    /// The texture of a name, uploading it on first use or after a new definition; null
    /// when there is none (logged once per name, naming the object `user`, or a drawTexture
    /// call when empty).
    const Entry* get(Gui* gui, std::string_view name, std::string_view user);
    /// Frees every texture (needs the context current).
    void release();

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static void upload(Entry& e, int w, int h, const uint8_t* rgba, bool smooth);
    std::filesystem::path assets_;
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
    std::unordered_set<std::string, Hash, std::equal_to<>> missing_;
};

} // namespace ws::render
