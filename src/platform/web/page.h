// The browser's side of the platform: what the page offers the game that a desktop gets
// from its operating system. Only the browser build compiles page.cpp.
#pragma once

#include <filesystem>
#include <string>

namespace ws::web {

/// Whether the browser believes it is online (navigator.onLine).
bool online();
/// Opens an address in a new tab, as a link the player followed; false when the browser
/// refused (a pop-up blocker).
bool openInNewTab(const std::string& url);
/// True once the player has touched, clicked or typed on the page: sound may start.
bool playerGestured();
/// Width and height of the canvas on the page, CSS pixels.
void canvasCssSize(int& width, int& height);
/// The renderer behind the page's WebGL context as the browser names it to pages that ask
/// (WEBGL_debug_renderer_info: "ANGLE (Google, Vulkan 1.3.0 (SwiftShader ...))"), or "" where
/// it will not say. Plain GL_RENDERER is "WebKit WebGL" in most browsers.
std::string unmaskedGlRenderer();

/// Copies the player's folder (IDBFS at `dir`) to IndexedDB whenever a file in it changed.
/// Cheap to call every frame: it compares sizes and modification times of the few files there.
class PersistWatch {
public:
    explicit PersistWatch(std::filesystem::path dir) : dir_(std::move(dir)) {}
    /// Starts a copy when something changed since the last look; true when it did.
    bool poll();
    /// Copies now, whatever changed.
    static void syncNow();

private:
    std::filesystem::path dir_;
    std::string last_;
};

} // namespace ws::web
