// The screen effect pass: a camera's enabled ScreenEffect components (camera.h) as image
// passes over its picture. The camera draws into a screen-sized target first; each pass
// reads one target and writes the other, the last one the screen. "ThermalBlur" is the
// thermal look (pass 0) and a box blur (pass 1); any other pass copies the picture through.
#pragma once

#include "platform/render/render_core.h"
#include "platform/render/render_target.h"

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
    /// when the camera draws straight to `output` (0 the screen, else the scaled 3D target of
    /// `width` x `height`).
    bool begin(const Camera& cam, int x, int y, int w, int h, int width, int height, GLuint output);
    /// Runs the gathered passes over the viewport (x, y, w, h) onto `output`.
    void finish(int x, int y, int w, int h, Shared& shared);

private:
    GlProgram copy_, thermal_, blur_;
    GLint uCopySrc_ = -1, uThermalSrc_ = -1, uHot_ = -1, uRnd_ = -1, uBlurSrc_ = -1, uStep_ = -1;
    RenderTarget targets_[2];
    GLuint output_ = 0;
    std::vector<ScreenEffect*> effects_;
};

} // namespace ws::render
