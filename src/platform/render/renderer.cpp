// The renderer's core: the types it registers, making a renderer for a context, and the
// frame: for each camera its viewport, clear and view, then the passes in order (see
// render_core.h for the map of the passes and what they share).
#include "platform/render.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/page.h"
#endif

#include <epoxy/gl.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render/contact_shadows.h"
#include "platform/render/effect_pass.h"
#include "platform/render/grass.h"
#include "platform/render/ground.h"
#include "platform/render/ground_decals.h"
#include "platform/render/render_core.h"
#include "platform/render/upscale_pass.h"
#include "platform/render_scale.h"
#include "platform/store.h"
#include "platform/render/screen_effect_pass.h"
#include "platform/render/shape_pass.h"
#include "platform/render/sky_pass.h"
#include "platform/render/terrain_pass.h"
#include "platform/render/translucent_pass.h"
#include "platform/render/ui_pass.h"
#include "platform/render/water_pass.h"

namespace ws {

const std::vector<std::string>& enumNames(ShapeKind) {
    static const std::vector<std::string> names{"Box", "Sphere", "Cylinder", "Cone", "Plane", "Mesh"};
    return names;
}

void registerRenderTypes(Registry& r) {
    auto shape = r.type<ShapeRenderer>("ShapeRenderer");
    shape.field("shape", &ShapeRenderer::shape)
        .field("mesh", &ShapeRenderer::mesh)
        .field("size", &ShapeRenderer::size)
        .field("center", &ShapeRenderer::center)
        .field("color", &ShapeRenderer::color)
        .field("material", &ShapeRenderer::material);
    MaterialParams::describe(shape);
    r.type<Sky>("Sky")
        .field("zenith", &Sky::zenith)
        .field("horizon", &Sky::horizon)
        .field("ground", &Sky::ground)
        .field("fogDensity", &Sky::fogDensity);
    r.type<TerrainPaint>("TerrainPaint")
        .field("low", &TerrainPaint::low)
        .field("high", &TerrainPaint::high)
        .field("steep", &TerrainPaint::steep)
        .field("peak", &TerrainPaint::peak)
        .field("highAt", &TerrainPaint::highAt)
        .field("peakLine", &TerrainPaint::peakLine)
        .field("peakBlend", &TerrainPaint::peakBlend)
        .field("variation", &TerrainPaint::variation);
    r.type<ContactShadow>("ContactShadow")
        .field("radius", &ContactShadow::radius)
        .field("strength", &ContactShadow::strength)
        .field("fadeHeight", &ContactShadow::fadeHeight);
    r.type<GrassField>("GrassField")
        .field("color", &GrassField::color)
        .field("density", &GrassField::density)
        .field("radius", &GrassField::radius)
        .field("height", &GrassField::height);
}

namespace {

bool drawsSomething(const Camera& cam) { return cam.farClipPlane() > cam.nearClipPlane(); }

/// Whether a camera drawn after `cams[i]` paints every pixel of its viewport: one that clears
/// the colour (the sky fills what its scene leaves) over a viewport holding this one's. A
/// level's spare camera under the player's costs a software renderer a whole second world.
bool hiddenByLater(const std::vector<Camera*>& cams, size_t i) {
    const Rect r = cams[i]->pixelRect();
    for (size_t j = i + 1; j < cams.size(); ++j) {
        const Camera& c = *cams[j];
        if (!drawsSomething(c) || (c.clearFlags != CameraClear::Skybox && c.clearFlags != CameraClear::SolidColor))
            continue;
        const Rect o = c.pixelRect();
        if (o.x <= r.x && o.y <= r.y && o.xMax() >= r.xMax() && o.yMax() >= r.yMax()) return true;
    }
    return false;
}

} // namespace

struct Renderer::Impl {
    std::string glRenderer, glVersion;
    // Declared first, so it goes last: the passes' objects are freed before the shared ones.
    render::Shared shared;
    render::SkyPass sky;
    render::TerrainPass terrain;
    render::GrassPass grass;
    render::ShapePass shapes;
    render::WaterPass water;
    render::GroundProbe ground;
    render::GroundDecals decals;
    render::ContactShadows contactShadows;
    render::OutlinePass outlines;
    render::TransparentPass transparent;
    render::TranslucentPass translucent;
    render::ScreenEffectPass screenEffects;
    render::UiPass ui{shared};
    std::vector<Camera*> cameras;
    render::UpscalePass upscale;
    bool fixedScale = false;
    float scale = 1, chosenScale = 1;
    // The stored choice last read (raw, so a change is seen without parsing every frame).
    const std::string scaleKey = kRenderScaleKey;
    int32_t storedRaw = INT32_MIN;
    float storedScale = 1;

    /// This frame's 3D scale: the fixed one, else the stored choice (read again when it changed).
    float frameScale(Engine& world) {
        if (fixedScale) return chosenScale;
        SettingsStore& st = world.store();
        const int32_t raw = st.hasKey(scaleKey) ? st.getInt(scaleKey, INT32_MIN + 1) : INT32_MIN + 2;
        if (raw != storedRaw) {
            storedRaw = raw;
            storedScale = renderScaleFor(storedRenderScale(st), glRenderer);
        }
        return storedScale;
    }

    bool init(std::string& why) {
        const bool es = shared.es;
        if (!shared.lit.init(es, why) || !shared.terrainLit.init(es, why, true) || !sky.init(es, why) || !ui.init(es, why) || !outlines.init(es, why) ||
            !transparent.init(es, why) || !screenEffects.init(es, why) || !upscale.init(es, why) ||
            !water.init(es, why) || !decals.init(es, why))
            return false;
        shared.emptyVao = render::GlVertexArray::make();
        if (!shapes.init(es, why) || !translucent.init(es, why)) return false;
        shapes.sendTranslucentTo(&translucent);
        glBindVertexArray(0);
        if (Engine* w = Engine::current()) shared.textures.setAssetDir(w->config().assetDir);
        glFrontFace(render::kFrontFace);
        cameras.reserve(8);
        shared.found.reserve(1024);
        return true;
    }

    void drawCamera(Engine& world, Camera& cam, int width, int height, float s, GLuint output);
};

// `width` x `height` is the target drawn into (the window, or the scaled picture), `s` its
// size over the window's.
void Renderer::Impl::drawCamera(Engine& world, Camera& cam, int width, int height, float s, GLuint output) {
    Rect px = cam.pixelRect();
    int x = int(std::floor(px.x * s)), y = int(std::floor(px.y * s));
    int w = std::min(int(std::ceil((px.x + px.width) * s)), width) - x;
    int h = std::min(int(std::ceil((px.y + px.height) * s)), height) - y;
    if (w <= 0 || h <= 0) return;
    // Enabled image passes on the camera draw its picture into a target-sized image first.
    const bool effects = screenEffects.begin(cam, x, y, w, h, width, height, output);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    GameObject& o = *cam.gameObject();
    Quat q = o.rotation();
    Vec3 eye = o.position();
    switch (cam.clearFlags) {
    case CameraClear::Skybox:
        glClear(GL_DEPTH_BUFFER_BIT); // the sky goes in after the scene, where nothing was drawn
        break;
    case CameraClear::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Nothing:
        break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    render::FrameView& v = shared.view;
    v.view = render::viewMatrix(eye, q);
    v.cull = !cam.orthographic;
    v.tanY = std::tan(cam.drawnFieldOfView() * kDeg2Rad * 0.5f);
    v.tanX = v.tanY * cam.aspect();
    v.nearZ = cam.nearClipPlane();
    v.farZ = cam.farClipPlane();
    v.viewProj = render::projection(cam.orthographic, cam.drawnFieldOfView(), cam.aspect(), cam.nearClipPlane(),
                                    cam.farClipPlane(), cam.orthographicSize()) *
                 v.view;
    v.eye = eye;
    v.right = q * Vec3::right();
    v.up = q * Vec3::up();
    v.viewportH = float(h);
    const Vec3 sun = Vec3{-0.35f, 0.8f, -0.45f}.normalized();
    outlines.beginCamera(shared);
    shared.terrainLit.use(v, sun, shared.sky);
    terrain.draw(world, cam.cullingMask, shared, ground);
    shared.lit.use(v, sun, shared.sky);
    grass.draw(world, cam.cullingMask, shared, ground);
    shapes.draw(world, cam.cullingMask, shared, outlines);
    water.draw(shared, shapes, sun);
    // Over the ground and water, under nothing: drawn last of the opaque world.
    decals.clear();
    contactShadows.collect(world, cam.cullingMask, shared.view, ground, decals);
    decals.draw(shared);
    if (cam.clearFlags == CameraClear::Skybox) sky.draw(shared, cam);
    translucent.draw(shared, shapes); // over the sky: it fills only where no depth was written
    transparent.draw(world, cam.cullingMask, shared, shapes, ui);
    if (effects) screenEffects.finish(x, y, w, h, shared);
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glDisable(GL_SCISSOR_TEST);
    ++shared.stats.cameras;
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// The passes free their GL objects here: callers destroy the renderer before its window.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create(std::string& why) {
    const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* ren = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!ver) {
        why = "no GL context is current";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->glVersion = ver;
    impl->glRenderer = ren ? ren : "unknown";
#ifdef __EMSCRIPTEN__
    // WebGL calls itself "WebKit WebGL"; the Auto 3D scale needs to know a software renderer.
    if (std::string real = web::unmaskedGlRenderer(); !real.empty()) impl->glRenderer = real;
#endif
    impl->shared.es = !epoxy_is_desktop_gl();
    int glv = epoxy_gl_version();
    if ((impl->shared.es && glv < 30) || (!impl->shared.es && glv < 33)) {
        why = "OpenGL " + std::string(impl->shared.es ? "ES 3.0" : "3.3") + " is needed, the context offers " +
              impl->glVersion;
        return nullptr;
    }
    if (!impl->init(why)) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::draw(Engine& world, int width, int height) {
    Impl& m = *impl_;
    render::Shared& s = m.shared;
    s.stats = {};
    s.gui = world.findModule<Gui>();
    s.textures.setAssetDir(world.config().assetDir);
    s.time = world.time().gameTime;
    // The world at the frame's scale; the interface always at the window's size.
    float scale = m.frameScale(world);
    const int sw = std::max(1, int(std::lround(float(width) * scale)));
    const int sh = std::max(1, int(std::lround(float(height) * scale)));
    const GLuint out = m.upscale.begin(sw, sh, width, height);
    if (!out) scale = 1;
    m.scale = scale;
    const int tw = out ? sw : width, th = out ? sh : height;
    glBindFramebuffer(GL_FRAMEBUFFER, out);
    glViewport(0, 0, tw, th);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    m.cameras.clear();
    Camera::allCameras(world, m.cameras);
    render::SkyPass::pick(world, s);
    for (size_t i = 0; i < m.cameras.size(); ++i)
        if (drawsSomething(*m.cameras[i]) && !hiddenByLater(m.cameras, i))
            m.drawCamera(world, *m.cameras[i], tw, th, scale, out);
    if (out) m.upscale.finish(width, height, s);
    m.ui.draw(world, width, height);
    glBindVertexArray(0);
}

void Renderer::drawConsole(const ConsoleOverlay& console, int width, int height) {
    impl_->ui.drawConsole(console, width, height);
}

bool Renderer::readPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    if (width <= 0 || height <= 0) return false;
    rgba.resize(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows run from the bottom; images from the top.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int yy = 0; yy < height / 2; ++yy) {
        uint8_t* a = rgba.data() + size_t(yy) * row;
        uint8_t* b = rgba.data() + size_t(height - 1 - yy) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return true;
}

void Renderer::setRenderScale(float scale) {
    impl_->fixedScale = true;
    impl_->chosenScale = std::isfinite(scale) && scale > 0 && scale <= 1 ? scale : 1.0f;
}

void Renderer::followStoredRenderScale() {
    impl_->fixedScale = false;
    impl_->storedRaw = INT32_MIN; // read at the next frame
}

float Renderer::renderScale() const { return impl_->scale; }

const std::string& Renderer::glRenderer() const { return impl_->glRenderer; }
const std::string& Renderer::glVersion() const { return impl_->glVersion; }
const RenderStats& Renderer::stats() const { return impl_->shared.stats; }

} // namespace ws
