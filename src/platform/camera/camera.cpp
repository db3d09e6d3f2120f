// Cameras, the audio listener, full-screen passes and the world's camera services.
#include "platform/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"

namespace ws {

namespace {

std::string where(const Component* c) { return c->describe(); }

std::string num(float v) { return Value(detail::widenFloat(v)).toText(); }

} // namespace

const std::vector<std::string>& enumNames(CameraClear) {
    // The order must follow the values of CameraClear, from 0 for Skybox to 3 for Nothing. The
    // vector is static because NamedEnumTraits keeps a pointer to it in the field's type.
    static const std::vector<std::string> names{"Skybox", "SolidColor", "Depth", "Nothing"};
    return names;
}

void Rect::describe(RecordBuilder<Rect>& b) {
    b.field("x", &Rect::x).field("y", &Rect::y).field("width", &Rect::width).field("height", &Rect::height);
}
void EffectFloat::describe(RecordBuilder<EffectFloat>& b) {
    b.field("name", &EffectFloat::name).field("value", &EffectFloat::value);
}
void EffectColor::describe(RecordBuilder<EffectColor>& b) {
    b.field("name", &EffectColor::name).field("value", &EffectColor::value);
}
void EffectTexture::describe(RecordBuilder<EffectTexture>& b) {
    b.field("name", &EffectTexture::name).field("texture", &EffectTexture::texture);
}

// ---- designer values, checked where they enter --------------------------------------------

void Camera::setFieldOfView(float degrees) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(degrees > 0 && degrees < 180)) {
        logWarning("CAMERA: " + where(this) + ": fieldOfView must be above 0 and below 180 degrees, got " +
                   num(degrees) + "; kept " + num(fieldOfView_));
        return;
    }
    fieldOfView_ = degrees;
}

void Camera::setNearClipPlane(float d) {
    // The first test catches NaN, 0 and negatives, the second infinity. The far plane is not
    // compared, so the two planes can be set in either order.
    if (!(d > 0) || !std::isfinite(d)) {
        logWarning("CAMERA: " + where(this) + ": nearClipPlane must be a distance above 0, got " + num(d) + "; kept " +
                   num(near_));
        return;
    }
    near_ = d;
}

void Camera::setFarClipPlane(float d) {
    if (!(d > 0) || !std::isfinite(d)) {
        logWarning("CAMERA: " + where(this) + ": farClipPlane must be a distance above 0, got " + num(d) + "; kept " +
                   num(far_));
        return;
    }
    far_ = d;
}

void Camera::setDepth(float d) {
    // Negative depths are fine, but NaN would break the comparisons that Cameras::all() sorts by.
    if (!std::isfinite(d)) {
        logWarning("CAMERA: " + where(this) + ": depth must be a finite number; kept " + num(depth_));
        return;
    }
    depth_ = d;
}

void Camera::setOrthographicSize(float s) {
    // worldToViewportPoint() divides by this size in an orthographic view, so 0 must not get in.
    if (!(s > 0) || !std::isfinite(s)) {
        logWarning("CAMERA: " + where(this) + ": orthographicSize must be above 0, got " + num(s) + "; kept " +
                   num(orthoSize_));
        return;
    }
    orthoSize_ = s;
}

void Camera::setRect(Rect r) {
    // The position may lie off the screen, but the size must be above 0 because the screen
    // conversions divide by it.
    if (!r.isFinite() || !(r.width > 0) || !(r.height > 0)) {
        logWarning("CAMERA: " + where(this) +
                   ": rect needs finite numbers and a width and height above 0; kept the old one");
        return;
    }
    rect_ = r;
}

// ---- screen-space conversions -------------------------------------------------------------

void Camera::screenSize(float& w, float& h) const {
    // These stand in for a camera that is not in a world, so its conversions still work.
    w = 1280;
    h = 720;
    if (const GameObject* o = gameObject(); o && o->world()) {
        Cameras& c = o->world()->module<Cameras>();
        w = float(c.screenWidth());
        h = float(c.screenHeight());
    }
}

Rect Camera::pixelRect() const {
    float w, h;
    screenSize(w, h);
    // A rect of {0.5, 0, 0.5, 1} on a 1280 x 720 screen gives {640, 0, 640, 720}, the right half.
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

float Camera::drawnFieldOfView() const {
    const float a = aspect();
    // The negated test also turns a NaN fitAspect into no widening; the field can be written
    // directly, so it is checked here.
    if (!(fitAspect > 0) || !std::isfinite(fitAspect) || a >= fitAspect || orthographic) return fieldOfView_;
    // Scales the half-height so that half-height times aspect, the half-width, stays what it is at
    // fitAspect. With 60 degrees and a fitAspect of 16/9, a 4:3 screen gives 0.577 * 1.333 =
    // 0.770, a drawn view of about 75.2 degrees.
    const float t = std::tan(fieldOfView_ * 0.5f * kDeg2Rad) * fitAspect / a;
    // The cap keeps the angle away from 180 degrees, where the tangent the callers take grows
    // without bound. Once it applies, the full width no longer fits.
    return std::min(170.0f, 2 * std::atan(t) / kDeg2Rad);
}

// Camera-space point (x right, y up, z forward) under viewport point (0..1) at `distance`.
Vec3 Camera::viewportToLocal(Vec3 v, float distance) const {
    // Moves the origin from the corner to the middle of the view: 0..1 becomes -1..1, and (0.5,
    // 0.5) lands on the view axis.
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    if (orthographic) return {nx * orthoSize_ * aspect(), ny * orthoSize_, distance};
    float t = std::tan(drawnFieldOfView() * 0.5f * kDeg2Rad);
    // The offsets grow with distance. At 60 degrees, aspect 1 and distance 10, the viewport point
    // (1, 0.5) gives about (5.77, 0, 10); at distance 0 all three are 0, the camera's own
    // position.
    return {nx * t * aspect() * distance, ny * t * distance, distance};
}

Ray Camera::viewportPointToRay(Vec3 viewport) const {
    const GameObject* o = gameObject();
    Vec3 pos = o ? o->position() : Vec3{};
    Quat rot = o ? o->rotation() : Quat{};
    Ray r;
    r.origin = pos + rot * viewportToLocal(viewport, near_);
    // Orthographic rays are parallel. Perspective rays fan out from the camera, so the point at
    // distance 1, seen from there, is the direction, whatever the near plane is.
    r.direction = orthographic ? rot * Vec3::forward() : (rot * viewportToLocal(viewport, 1)).normalized();
    return r;
}

Ray Camera::screenPointToRay(Vec3 screen) const {
    Rect p = pixelRect();
    // Measured from the viewport's own corner: with a viewport covering the right half of a
    // 1280-pixel screen, x = 960 gives (960 - 640) / 640 = 0.5. Points outside the viewport fall
    // outside 0..1 and still give a ray.
    return viewportPointToRay({(screen.x - p.x) / p.width, (screen.y - p.y) / p.height, 0});
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const GameObject* o = gameObject();
    Vec3 pos = o ? o->position() : Vec3{};
    Quat rot = o ? o->rotation() : Quat{};
    // Undoes the camera's position and then its rotation, so l.z is the distance along the view
    // axis.
    Vec3 l = rot.inverse() * (world - pos);
    float halfW, halfH;
    if (orthographic) {
        halfH = orthoSize_;
        halfW = orthoSize_ * aspect();
    } else {
        // A point in the camera's own plane has no screen position; keep the numbers finite.
        float z = std::fabs(l.z) < 1e-6f ? std::copysign(1e-6f, l.z) : l.z;
        float t = std::tan(drawnFieldOfView() * 0.5f * kDeg2Rad);
        // Behind the camera z is negative and so are both half sizes, which mirrors x and y.
        // Callers must check the sign of the returned z before using such a point.
        halfH = t * z;
        halfW = t * aspect() * z;
    }
    // Reverses viewportToLocal(): a point at the right edge has l.x equal to halfW and gives (1 +
    // 1) * 0.5 = 1. The z returned is the true one, not the value nudged away from 0 for the
    // division.
    return {(l.x / halfW + 1) * 0.5f, (l.y / halfH + 1) * 0.5f, l.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 v = worldToViewportPoint(world);
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    const GameObject* o = gameObject();
    Vec3 pos = o ? o->position() : Vec3{};
    Quat rot = o ? o->rotation() : Quat{};
    return pos + rot * viewportToLocal(viewport, viewport.z);
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Rect p = pixelRect();
    // Only x and y are scaled; z is already in world units and becomes the distance from the
    // camera.
    return viewportToWorldPoint({(screen.x - p.x) / p.width, (screen.y - p.y) / p.height, screen.z});
}

Camera* Camera::main(Engine& world) { return world.module<Cameras>().main(); }
void Camera::allCameras(Engine& world, std::vector<Camera*>& out) { world.module<Cameras>().all(out); }

AudioListener* AudioListener::active(Engine& world) { return world.findObjectOfType<AudioListener>(); }

// ---- full-screen passes -------------------------------------------------------------------

namespace {

// Checks for finite numbers but not for a 0..1 range, since setVector() keeps arbitrary 4-vectors
// as colours.
bool finite(Color c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a); }

// `kind` is the log prefix of the parameter lists, such as "CAMERA: ". A null owner means the
// lists do not belong to a component.
void refuse(const Component* owner, std::string_view kind, std::string_view name) {
    logWarning(std::string(kind) + (owner ? owner->describe() : std::string("a material")) + ": " + std::string(name) +
               " given a value that is not finite; kept the old one");
}

// Replaces the value in place, so an entry keeps its position, or appends a new one. The entry
// type must declare its name first and then a member called `value`; EffectTexture has no such
// member, so setTexture() has its own loop.
template <class List, class V> void put(List& list, std::string_view name, V value) {
    for (auto& e : list)
        if (e.name == name) {
            e.value = value;
            return;
        }
    list.push_back({std::string(name), value});
}

// The pointer leads into the list itself, so it holds only until the list is next changed.
template <class List> const auto* entry(const List& list, std::string_view name) {
    for (const auto& e : list)
        if (e.name == name) return &e;
    // The cast gives both returns the same pointer type, which the deduced return type requires; a
    // bare nullptr would not compile.
    return static_cast<const typename List::value_type*>(nullptr);
}

} // namespace

void MaterialParams::setFloat(std::string_view name, float value) {
    // MaterialParams is not a component itself. The cast crosses over to the Component side of an
    // object that is both, such as ScreenEffect, and yields null for others.
    if (!std::isfinite(value)) return refuse(dynamic_cast<const Component*>(this), logPrefix_, name);
    put(floats, name, value);
}

void MaterialParams::setColor(std::string_view name, Color value) {
    if (!finite(value)) return refuse(dynamic_cast<const Component*>(this), logPrefix_, name);
    put(colors, name, value);
}

void MaterialParams::setTexture(std::string_view name, std::string_view texture) {
    for (auto& t : textures)
        if (t.name == name) {
            t.texture = texture;
            return;
        }
    textures.push_back({std::string(name), std::string(texture)});
}

float MaterialParams::getFloat(std::string_view name, float fallback) const {
    const auto* e = entry(floats, name);
    return e ? e->value : fallback;
}

Color MaterialParams::getColor(std::string_view name, Color fallback) const {
    const auto* e = entry(colors, name);
    return e ? e->value : fallback;
}

// The view refers to the stored string, so copy it if it must outlast a change to the parameter.
// An unset name and one set to an empty texture look the same.
std::string_view MaterialParams::getTexture(std::string_view name) const {
    const auto* e = entry(textures, name);
    return e ? std::string_view(e->texture) : std::string_view();
}

// ---- the world's camera services ----------------------------------------------------------

Cameras::Cameras(Engine& world)
    : world_(world), width_(std::max(1, world.config().screenWidth)),
      height_(std::max(1, world.config().screenHeight)) {}

bool Cameras::setScreenSize(int width, int height) {
    // One bad side refuses both, so 1920 x 0 leaves the old width too. Sizes of at least 1 keep
    // the aspect and screen divisions away from 0.
    if (width < 1 || height < 1) {
        logWarning("CAMERA: screen size " + std::to_string(width) + " x " + std::to_string(height) + " refused; kept " +
                   std::to_string(width_) + " x " + std::to_string(height_));
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

Camera* Cameras::main() {
    // Searched afresh on each call, so switching off, retagging or destroying a camera needs no
    // notice here. The scratch list is a member so that its storage is reused.
    world_.findAllWithTag("MainCamera", tagScratch_);
    for (GameObject* o : tagScratch_)
        for (const auto& c : o->components())
            if (auto* cam = c->as<Camera>(); cam && cam->isActiveAndEnabled() && !o->destroyPending())
                return cam;
    return nullptr;
}

void Cameras::all(std::vector<Camera*>& out) {
    out.clear();
    world_.findAllOfType(registeredTypeOf(typeid(Camera)), typeScratch_);
    // The cast is unchecked and relies on the search having asked for Camera.
    for (Component* c : typeScratch_) out.push_back(static_cast<Camera*>(c));
    // Few cameras, and a stable order for equal depths; no buffer to allocate.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j - 1]->depth() > out[j]->depth(); --j) std::swap(out[j - 1], out[j]);
}

void Cameras::setAimHandler(Component* owner, AimHandler handler) {
    aimOwner_ = owner;
    aim_ = std::move(handler);
}

bool Cameras::aim(Vec3 worldPoint, std::string& why) {
    if (!worldPoint.isFinite()) {
        why = "the aim point is not finite";
        return false;
    }
    // A live owner's handler decides alone: its result and reason go straight back, with no
    // fall-back to the main camera when it fails.
    if (aim_ && aimOwner_) return aim_(worldPoint, why);
    // Dropping the handler also releases what it captured. This happens at the first aim after the
    // owner is gone, not at the moment of its destruction.
    aim_ = nullptr; // its owner is gone
    Camera* cam = main();
    if (!cam) {
        why = "no main camera (an enabled Camera on an active object tagged \"MainCamera\")";
        return false;
    }
    GameObject* o = cam->gameObject();
    // The limit is on the squared length, so it means 0.00001 units; nearer than that there is no
    // usable direction to turn to.
    if ((worldPoint - o->position()).lengthSquared() < 1e-10f) {
        why = "the point is where the main camera is";
        return false;
    }
    o->lookAt(worldPoint);
    return true;
}

// ---- registration -------------------------------------------------------------------------

void registerCameraTypes(Registry& r) {
    // Values with rules are registered as properties, so scene files and the console pass through
    // the checking setters. The plain fields are written directly, without a check.
    r.type<Camera>("Camera")
        .property(
            "fieldOfView", +[](const Camera& c) { return c.fieldOfView(); },
            +[](Camera& c, float v) { c.setFieldOfView(v); })
        .field("fitAspect", &Camera::fitAspect)
        .property(
            "nearClipPlane", +[](const Camera& c) { return c.nearClipPlane(); },
            +[](Camera& c, float v) { c.setNearClipPlane(v); })
        .property(
            "farClipPlane", +[](const Camera& c) { return c.farClipPlane(); },
            +[](Camera& c, float v) { c.setFarClipPlane(v); })
        .property(
            "depth", +[](const Camera& c) { return c.depth(); }, +[](Camera& c, float v) { c.setDepth(v); })
        .property(
            "orthographicSize", +[](const Camera& c) { return c.orthographicSize(); },
            +[](Camera& c, float v) { c.setOrthographicSize(v); })
        .property(
            "rect", +[](const Camera& c) { return c.rect(); }, +[](Camera& c, Rect v) { c.setRect(v); })
        .field("cullingMask", &Camera::cullingMask)
        .field("orthographic", &Camera::orthographic)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor);
    r.type<AudioListener>("AudioListener");
    // The builder is kept in a variable because MaterialParams::describe() adds the three
    // parameter lists to the same type.
    auto effect = r.type<ScreenEffect>("ScreenEffect");
    effect.field("material", &ScreenEffect::material).field("passes", &ScreenEffect::passes);
    MaterialParams::describe(effect);
}

} // namespace ws
