// A GL context without a display and a renderer on it: what pictures made from the command
// line (shot, gallery, validate's last moment, the render bench) all start from.
#pragma once

#include <memory>
#include <string>

#include "platform/render.h"
#include "platform/window.h"

namespace ws {

struct OffscreenView {
    std::unique_ptr<Window> window;     // declared first: the renderer goes before its context
    std::unique_ptr<Renderer> renderer; // null when either could not be made
    explicit operator bool() const { return window && renderer; }
};

/// An offscreen context of `width` x `height` pixels (0 for the default size) and its
/// renderer; on failure `why` says what was missing.
OffscreenView openOffscreen(int width, int height, std::string& why);

} // namespace ws
