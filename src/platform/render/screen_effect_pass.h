// The screen effect pass: a camera's enabled ScreenEffect components (camera.h) as image
// passes over its picture. The camera draws into a screen-sized target first; each pass
// reads one target and writes the other, the last one the screen. "ThermalBlur" is the
// thermal look (pass 0) and a box blur (pass 1); any other pass copies the picture through.
#pragma once

#include "platform/render/render_core.h"

namespace ws {
class Camera;
class ScreenEffect;
} // namespace ws

namespace ws::render {

class ScreenEffectPass {
public:
    bool init(bool es, std::string& why);
    /// Gathers `cam`'s enabled effects and, when there are any, binds the target the camera
    /// draws into (copying what earlier cameras drew there when it does not clear). False
    /// when the camera draws straight to the screen.
    bool begin(const Camera& cam, int x, int y, int w, int h, int width, int height);
    /// Runs the gathered passes over the viewport (x, y, w, h) onto the screen.
    void finish(int x, int y, int w, int h, Shared& shared);

private:
    /// A colour texture (and, for the camera's picture, a depth buffer) of the screen's size.
    struct Target {
        GlFramebuffer fbo;
        GlTexture color;
        GlRenderbuffer depth;
        int w = 0, h = 0;
        void ensure(int width, int height, bool withDepth);
        void release() { *this = Target(); }
    };
    GlProgram copy_, thermal_, blur_;
    GLint uCopySrc_ = -1, uThermalSrc_ = -1, uHot_ = -1, uRnd_ = -1, uBlurSrc_ = -1, uStep_ = -1;
    Target targets_[2];
    std::vector<ScreenEffect*> effects_;
};

} // namespace ws::render
