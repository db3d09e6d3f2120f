/*
 * Opens an offscreen window and then a renderer on it, dropping the window if the renderer fails,
 * so callers get both or neither.
 */
#include "app/offscreen.h"

namespace ws {

OffscreenView openOffscreen(int width, int height, std::string& why) {
    WindowConfig wc;
    if (width > 0) wc.width = width;
    if (height > 0) wc.height = height;
    wc.offscreen = true;
    OffscreenView v;
    v.window = Window::open(wc, why);
    if (v.window) v.renderer = Renderer::create(why);
    if (!v.renderer) v.window.reset();
    return v;
}

} // namespace ws
