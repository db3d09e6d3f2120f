// Cameras: the views the renderer draws, their screen-space conversions, the audio
// listener and full-screen image passes.
//
// Screen coordinates are pixels with the origin at the bottom-left corner of the screen and
// y up, (0, 0) to (width, height); this is the game's convention everywhere (pointer, UI,
// immediate-mode drawing). A camera looks along its object's forward axis (+z), with its
// object's up as the top of the picture. The vertical field of view is in degrees.
//
// Everything here is plain data for the renderer of the window build; headless, the same
// numbers serve ray casts, aiming and tests.
//
//   Camera* cam = Camera::main(world);            // enabled, on an active "MainCamera" object
//   Ray r = cam->screenPointToRay(input.mousePosition());
//   Vec3 muzzleView = cam->screenToWorldPoint({w * 0.5f, h * 0.5f, 0});  // depth 0: the camera
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace ws {

class Engine;

/// An axis-aligned rectangle: (x, y) is its bottom-left corner. Screen rectangles are in
/// pixels; a camera's viewport rectangle is in fractions of the screen (0..1).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec3 center() const { return {x + width * 0.5f, y + height * 0.5f, 0}; }
    /// Whether the point (x, y) lies inside, edges included.
    bool contains(Vec3 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool isFinite() const {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height);
    }
    bool operator==(const Rect&) const = default;

    static void describe(RecordBuilder<Rect>& b);
};

/// A half-line: `origin` and a unit `direction`.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    /// The point `distance` units along the ray.
    Vec3 point(float distance) const { return origin + direction * distance; }
};

namespace detail {
/// Field traits of an enumeration whose member names scene files and the console may write
/// ("SolidColor"); `enumNames(E)` lists them in value order. The names travel with the
/// field's type, so a record member or a list of the enumeration reads names too.
template <class E> struct NamedEnumTraits {
    static FieldType type() {
        FieldType t{ValueKind::Int};
        t.enumNames = &enumNames(E{});
        return t;
    }
    static Value to(E e) { return Value(int64_t(e)); }
    static void from(const Value& v, E& out) { out = E(v.asInt()); }
};
} // namespace detail

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };
const std::vector<std::string>& enumNames(CameraClear);
namespace detail {
template <> struct FieldTraits<CameraClear> : NamedEnumTraits<CameraClear> {};
} // namespace detail

/// A view of the scene. Enabled through Behaviour::setEnabled; a disabled camera draws
/// nothing and is neither the main camera nor in allCameras.
class Camera : public Behaviour {
public:
    Camera() = default;
    Camera(const Camera&) = default;

    /// Vertical field of view, degrees (typical 60; a scope zooms to 5-20). Values outside
    /// (0, 180) are refused with a log line and the old value kept.
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees);
    /// Width over height below which the camera keeps its horizontal view instead of its
    /// vertical one (typical 16/9; 0, the default, always keeps the vertical view): on a
    /// narrower screen the drawn vertical view widens, so what a 16:9 screen shows edge to edge
    /// stays in view, as the interface does.
    float fitAspect = 0;
    /// The vertical field of view the camera draws and casts rays with, degrees: fieldOfView,
    /// widened as fitAspect asks.
    float drawnFieldOfView() const;
    /// Nearest distance drawn, world units (typical 0.3); must be above 0.
    float nearClipPlane() const { return near_; }
    void setNearClipPlane(float d);
    /// Farthest distance drawn, world units (typical 1000); must be above 0. The renderer
    /// draws nothing while it is not beyond the near plane.
    float farClipPlane() const { return far_; }
    void setFarClipPlane(float d);
    /// Drawing order: cameras with a higher depth draw later, over the others (typical -1..1).
    float depth() const { return depth_; }
    void setDepth(float d);
    /// Half the height of the view in world units when orthographic (typical 5); above 0.
    float orthographicSize() const { return orthoSize_; }
    void setOrthographicSize(float s);
    /// Part of the screen the camera draws into, fractions of the screen (default the whole
    /// screen, {0, 0, 1, 1}); width and height must be above 0.
    Rect rect() const { return rect_; }
    void setRect(Rect r);

    /// Layers drawn: bit n stands for layer n; -1 draws every layer.
    int cullingMask = -1;
    /// Parallel projection instead of perspective.
    bool orthographic = false;
    /// What the camera clears before drawing.
    CameraClear clearFlags = CameraClear::Skybox;
    /// Clear colour for SolidColor.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    /// The viewport in screen pixels.
    Rect pixelRect() const;
    /// Width over height of the viewport in pixels.
    float aspect() const;

    /// The ray from the near plane through a screen point (x, y in pixels; z ignored),
    /// pointing away from the camera.
    Ray screenPointToRay(Vec3 screen) const;
    /// The same for a viewport point (0..1 across the camera's viewport).
    Ray viewportPointToRay(Vec3 viewport) const;
    /// Screen pixels (x, y) of a world point, and in z its distance in front of the camera
    /// along the view axis (negative behind it).
    Vec3 worldToScreenPoint(Vec3 world) const;
    /// The world point at screen pixels (x, y) and z world units in front of the camera;
    /// z = 0 gives the camera's own position for a perspective camera.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    /// Viewport fractions (x, y) of a world point; z as for worldToScreenPoint.
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;

    /// The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main(Engine& world);
    /// Every enabled camera on an active object, lowest depth first (drawing order).
    static void allCameras(Engine& world, std::vector<Camera*>& out);

private:
    void screenSize(float& w, float& h) const;
    Vec3 viewportToLocal(Vec3 viewport, float distance) const;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    float depth_ = 0;
    float orthoSize_ = 5;
    Rect rect_{0, 0, 1, 1};
};

/// Where the scene is heard from; the audio output uses the first enabled one on an
/// active object.
class AudioListener : public Behaviour {
public:
    /// The listener in use, or null.
    static AudioListener* active(Engine& world);
};

/// A named float parameter of a material ("_BlurAmount" 0.5).
struct EffectFloat {
    std::string name;
    float value = 0;
    static void describe(RecordBuilder<EffectFloat>& b);
};
/// A named colour or 4-vector parameter ("_Dimensions" (0.5, 0.5, 0, 0)).
struct EffectColor {
    std::string name;
    Color value;
    static void describe(RecordBuilder<EffectColor>& b);
};
/// A named texture parameter ("_RampTex" "explosion_ramp").
struct EffectTexture {
    std::string name;
    std::string texture;
    static void describe(RecordBuilder<EffectTexture>& b);
};

/// The named parameter lists of a material, carried by ScreenEffect and ShapeRenderer alike:
/// floats ("_Radius" 3), colours and 4-vectors ("_SpherePos" (x, y, z, 0)), textures
/// ("_RampTex" "explosion_ramp"). Materials hold few parameters, so a linear search beats
/// any index.
class MaterialParams {
public:
    virtual ~MaterialParams() = default;

    std::vector<EffectFloat> floats;
    std::vector<EffectColor> colors;
    std::vector<EffectTexture> textures;

    /// Sets a parameter, adding it on first use. A value that is not finite is refused with
    /// a log line.
    void setFloat(std::string_view name, float value);
    void setColor(std::string_view name, Color value);
    /// A 4-vector parameter, kept as a colour (x, y, z, w in r, g, b, a).
    void setVector(std::string_view name, float x, float y, float z, float w) { setColor(name, {x, y, z, w}); }
    void setTexture(std::string_view name, std::string_view texture);
    /// The parameter's value, or `fallback` when it is not set.
    float getFloat(std::string_view name, float fallback = 0) const;
    Color getColor(std::string_view name, Color fallback = {}) const;
    std::string_view getTexture(std::string_view name) const;

    /// Registers the three lists as the fields "floats", "colors" and "textures" of `T`.
    template <class T> static void describe(TypeBuilder<T>& b) {
        b.field("floats", &MaterialParams::floats)
            .field("colors", &MaterialParams::colors)
            .field("textures", &MaterialParams::textures);
    }

protected:
    /// `logPrefix` starts the line of a refused value ("CAMERA: ", "RENDER: ").
    explicit MaterialParams(const char* logPrefix) : logPrefix_(logPrefix) {}
    MaterialParams(const MaterialParams&) = default;
    MaterialParams& operator=(const MaterialParams&) = default;

private:
    const char* logPrefix_;
};

/// A full-screen image pass on a camera's object: the renderer draws the camera's picture
/// through each pass of the material in turn. Several on one camera apply in component
/// order. Disabled, the picture goes through unchanged.
class ScreenEffect : public Behaviour, public MaterialParams {
public:
    ScreenEffect() : MaterialParams("CAMERA: ") {}

    /// Material (shader) name, "ThermalBlur".
    std::string material;
    /// Passes of the material, in drawing order (default {0}).
    std::vector<int> passes{0};
};

/// The world's camera services: screen size, the main camera, and the hook the `aim`
/// console command turns the hunter's view through.
class Cameras {
public:
    explicit Cameras(Engine& world);

    /// Screen size in pixels (the window's; headless, EngineConfig's, default 1280 x 720).
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    /// The window reports a new size; false (and a log line) for a size below 1 pixel.
    bool setScreenSize(int width, int height);

    /// Turns the hunter's view so that its centre ray passes through `worldPoint`; false
    /// with the reason in `why` when it cannot.
    using AimHandler = std::function<bool(Vec3 worldPoint, std::string& why)>;
    /// Replaces the default (which turns the main camera's object). The handler lives as long
    /// as `owner`; once the owner is destroyed the default comes back.
    void setAimHandler(Component* owner, AimHandler handler);
    bool aim(Vec3 worldPoint, std::string& why);

    Camera* main();
    void all(std::vector<Camera*>& out);

private:
    Engine& world_;
    int width_, height_;
    Ref<Component> aimOwner_;
    AimHandler aim_;
    std::vector<GameObject*> tagScratch_;
    std::vector<Component*> typeScratch_;
};

/// Registers Camera, AudioListener and ScreenEffect.
void registerCameraTypes(Registry& r);

} // namespace ws
