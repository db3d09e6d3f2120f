/*
 * Small per-object behaviours driven by the platform's update and collision callbacks, holding
 * their state in their own fields. The pointer feeds three of them: an aimed 2D figure, a
 * draggable model and an outline highlighter that casts a ray and passes the result on to the
 * controller of the animal it meets. The two spinners turn by a fixed step per frame, and one of
 * them also reacts to what it strikes. Component references are held as Refs and tested before
 * use, because scenes may leave them empty.
 */
#include "weapon/aim_scripts.h"

#include <cmath>

#include "platform/animation.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "state/hunt_board.h"
#include "widgets/pixel_rotation.h"

using namespace ws;
using PixelArtRotation::PixelRotation;

// ---- AimAndShoot ------------------------------------------------------------------------------

void AimAndShoot::awake() {
    // The animators and the pixel rotation are looked up once, here, while update reads Weapon
    // itself each frame. A Weapon assigned after awake therefore gives the aim its origin, but its
    // animator and rotation are not picked up.
    GameObject* w = Weapon.get();
    _weaponAnimator = w ? w->getComponent<Animator>() : nullptr;
    _copAnimator = gameObject()->getComponent<Animator>();
    _weaponRotation = w ? w->getComponent<PixelRotation>() : nullptr;
    angle_ = 0;
}

// A missing animator counts as not shooting, so a figure without one can still aim and fire.
bool AimAndShoot::shooting(const Animator* a) { return a && a->currentStateInfo(0).isTag("shooting"); }

// Aims first and fires second, so a release shoots along the angle of the same frame. The aim is
// measured on the screen, from the weapon's projected position to the pointer.
void AimAndShoot::update() {
    Engine& world = *gameObject()->world();
    Input& in = world.module<Input>();
    Animator* weaponAnim = _weaponAnimator.get();
    Animator* copAnim = _copAnimator.get();
    GameObject* w = Weapon.get();
    if (!w) {
        if (!warnedNoWeapon_) logWarning("AIM: " + describe() + " has no Weapon; it neither aims nor fires");
        warnedNoWeapon_ = true;
        return;
    }
    // The aim stands still while the weapon plays its shot; angle_ keeps its last value, also when
    // there is no main camera.
    if (!shooting(weaponAnim)) {
        if (Camera* cam = Camera::main(world)) {
            const Vec3 at = cam->worldToScreenPoint(w->position());
            const Vec3 d = in.mousePosition() - at;
            // Halves go to the even neighbour, as the game's whole-degree rounding does.
            const int a = int(std::nearbyint(std::atan2(d.y, d.x) * kRad2Deg));
            // With limits 60 and -45, a pointer at 75 degrees gives 60 and one at -170 gives -45.
            // Angles run from -180 to 180, so a pointer straight left (180) ends at the upper
            // limit.
            angle_ = a > MaxAngle ? MaxAngle : (a < MinAngle ? MinAngle : a);
            if (PixelRotation* rot = _weaponRotation.get()) rot->Angle = angle_;
        }
    }
    // A release during either animation is dropped, not queued for later. Both animators get the
    // trigger in the same frame, which keeps figure and weapon in step.
    if (in.getMouseButtonUp(0) && !shooting(weaponAnim) && !shooting(copAnim)) {
        if (weaponAnim) weaponAnim->setTrigger("shoot");
        if (copAnim) copAnim->setTrigger("shoot");
    }
}

// An Angle set from outside lasts until the next update that aims, which overwrites it.
void AimAndShoot::bind(Registry& r) {
    r.type<AimAndShoot>("AimAndShoot")
        .field("Weapon", &AimAndShoot::Weapon)
        .field("MaxAngle", &AimAndShoot::MaxAngle)
        .field("MinAngle", &AimAndShoot::MinAngle)
        .property<int>(
            "Angle", [](const AimAndShoot& s) { return s.Angle(); }, [](AimAndShoot& s, int a) { s.setAngle(a); });
}

// ---- MouseDragRotate --------------------------------------------------------------------------

void MouseDragRotate::start() {
    // No return is pending at the start, so the model keeps its pose until a first drag has ended.
    flag = false;
    // The rest roll is the object's own z angle in degrees (taking the rotation's raw z
    // component as degrees would lose any roll the model was set up with).
    z = gameObject()->localEulerAngles().z;
}

// Tries the colliders through the cameras first, then the UI rectangle. canBeHit records whether
// there was anything to press at all, so a plain miss stays silent and only an object with neither
// draws the warning.
bool MouseDragRotate::pressedOnMe() const {
    GameObject* me = gameObject();
    Engine& world = *me->world();
    const Vec3 p = world.module<Input>().mousePosition();
    bool canBeHit = false;
    std::vector<Collider*> colliders;
    me->getComponentsInChildren<Collider>(colliders);
    if (!colliders.empty()) {
        canBeHit = true;
        if (Physics* physics = world.findModule<Physics>()) {
            std::vector<Camera*> cams;
            Camera::allCameras(world, cams);
            // Topmost camera first: it is the one the player sees at that point.
            for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
                Camera* cam = *it;
                // The viewport test keeps a camera that does not draw at the pointer from casting
                // a ray there.
                if (!cam->pixelRect().contains(p)) continue;
                const Ray ray = cam->screenPointToRay(p);
                auto hit = physics->raycast(ray.origin, ray.direction, cam->farClipPlane(), cam->cullingMask);
                if (!hit) continue;
                // The first thing struck decides: the walk up the parents accepts a collider on a
                // child, and any other object ends the search, so a covered model takes no press.
                // A camera whose ray strikes nothing passes the question to the one below it.
                for (GameObject* o = hit->object; o; o = o->parent())
                    if (o == me) return true;
                break;
            }
        }
    }
    // A viewer drawn as UI takes presses inside its own rectangle.
    if (me->getComponent<UiRect>() && Canvas::rootOf(*me)) {
        canBeHit = true;
        if (UiRect::screenRectOf(*me).contains(p)) return true;
    }
    if (!canBeHit && !warnedNoTarget_) {
        logWarning("AIM: " + describe() + " has no collider or UI rectangle, so it cannot be dragged");
        // The method is const, yet the warning must be remembered, or each press would log it
        // again.
        const_cast<MouseDragRotate*>(this)->warnedNoTarget_ = true;
    }
    return false;
}

void MouseDragRotate::OnMouseDrag() {
    GameObject* o = gameObject();
    // An axis value of 2 at rotationSpeed 5 turns the model by 10 degrees in this call.
    const float amount = o->world()->module<Input>().getAxis("Mouse X") * rotationSpeed;
    // Multiplying from the left turns the model about the world's axis, whatever its present tilt.
    // A non-finite amount would spoil the rotation for good, so it is skipped.
    if (std::isfinite(amount) && amount != 0)
        o->setRotation(Quat::angleAxis(amount, Vec3{0, -1, 0}) * o->rotation());
    flag = false;
}

void MouseDragRotate::OnMouseUp() { flag = true; }

void MouseDragRotate::update() {
    GameObject* o = gameObject();
    Engine& world = *o->world();
    Input& in = world.module<Input>();
    // The hit test runs only on the press. Once begun, a drag goes on until the button is up, even
    // when the pointer leaves the model.
    if (!dragging_ && in.getMouseButtonDown(0) && pressedOnMe()) dragging_ = true;
    if (dragging_) {
        // Polling the held state rather than the release event ends the drag even if the frame
        // with the release was missed.
        if (in.getMouseButton(0)) {
            OnMouseDrag();
        } else {
            dragging_ = false;
            OnMouseUp();
        }
    }
    if (!flag) return;
    // Eases by a share of the remaining way each frame, so the return looks the same however
    // long the scene has been running (a factor from the time since the scene started would
    // turn it into a jump after the first few seconds).
    const float t = clampf(float(world.time().deltaTime) * ReverseSpeed, 0.0f, 1.0f);
    // A stopped clock or a ReverseSpeed of zero leaves nothing to do. At 0.02 s and speed 5, t is
    // 0.1: a tenth of the remaining way.
    if (!(t > 0)) return;
    const Quat rest = Quat::euler(x, y, z);
    const Quat now = o->localRotation();
    // Easing by shares never quite arrives, so the last 0.01 is a snap to rest. The flag stays set
    // afterwards, which holds the model at rest until the next drag clears it.
    o->setLocalRotation(angleBetween(now, rest) < 0.01f ? rest : slerp(now, rest, t));
}

void MouseDragRotate::bind(Registry& r) {
    r.type<MouseDragRotate>("MouseDragRotate")
        .field("rotationSpeed", &MouseDragRotate::rotationSpeed)
        .field("ReverseSpeed", &MouseDragRotate::ReverseSpeed)
        .field("GunsObject", &MouseDragRotate::GunsObject)
        .field("x", &MouseDragRotate::x)
        .field("y", &MouseDragRotate::y)
        .field("z", &MouseDragRotate::z)
        .property<bool>("flag", [](const MouseDragRotate& m) { return m.returning(); }, nullptr)
        .property<bool>("dragging", [](const MouseDragRotate& m) { return m.dragging(); }, nullptr)
        .op("OnMouseDrag", &MouseDragRotate::OnMouseDrag)
        .op("OnMouseUp", &MouseDragRotate::OnMouseUp);
}

// ---- AS_rotation ------------------------------------------------------------------------------

void AS_rotation::update() { gameObject()->rotate(Speed); }

// An "Enemy" or a "Wall" ends the object without a mark. A head or body part gets a mark and
// leaves the object alive; with no live board or no effect set, nothing happens.
void AS_rotation::onCollisionEnter(const Collision& c) {
    GameObject* other = c.gameObject;
    if (!other) return;
    Engine& world = *gameObject()->world();
    if (other->compareTag("Enemy") || other->compareTag("Wall")) {
        world.destroy(gameObject());
        return;
    }
    const bool head = other->compareTag("hit_head");
    if (!head && !other->compareTag("hit_body")) return;
    HuntBoard* gm = HuntBoard::live();
    if (!gm) return;
    const Ref<GameObject>& fx = head ? gm->ishead : gm->islungs;
    if (!fx) return;
    // At the point struck, as the bullet places the same marks.
    const Vec3 at = c.contactCount > 0 ? c.contacts[0].point : gameObject()->position();
    world.instantiate(*fx, at, Quat());
}

void AS_rotation::bind(Registry& r) { r.type<AS_rotation>("AS_rotation").field("Speed", &AS_rotation::Speed); }

// ---- RotateObject -----------------------------------------------------------------------------

void RotateObject::update() {
    // The string is compared each frame, so a changed axis takes effect on the next one.
    const std::string& a = AxisToBeRotate;
    if (a == "x" || a == "X") gameObject()->rotate({Speed, 0, 0});
    if (a == "y" || a == "Y") gameObject()->rotate({0, Speed, 0});
    if (a == "z" || a == "Z") gameObject()->rotate({0, 0, Speed});
}

void RotateObject::bind(Registry& r) {
    r.type<RotateObject>("RotateObject")
        .field("Speed", &RotateObject::Speed)
        .field("AxisToBeRotate", &RotateObject::AxisToBeRotate);
}

// ---- Outline_LookAt ---------------------------------------------------------------------------

void Outline_LookAt::hidePrevious() {
    // Forgetting the controller after hiding it makes a repeated call harmless, which update
    // relies on while nothing is under the pointer.
    if (Outloine_Controller* p = prevController.get()) p->HideOutline();
    prevController.reset();
}

void Outline_LookAt::showCurrent() {
    if (Outloine_Controller* c = currentController.get()) c->ShowOutline();
}

// Acts only on a change of controller, so a steadily watched animal is not shown anew each frame.
void Outline_LookAt::update() {
    Camera* c = cam.get();
    Engine& world = *gameObject()->world();
    if (!c) {
        hidePrevious();
        return;
    }
    const Ray ray = c->screenPointToRay(world.module<Input>().mousePosition());
    // A negative, infinite or NaN length becomes 0, and then no ray is cast and the old highlight
    // goes out.
    const float length = std::isfinite(dist) && dist > 0 ? dist : 0;
    std::optional<RayHit> hit;
    if (length > 0) hit = world.module<Physics>().raycast(ray.origin, ray.direction, length);
    if (hit && hit->object && hit->object->compareTag("Enemy")) {
        // An "Enemy" without a controller leaves this empty: the previous outline is hidden,
        // showCurrent does nothing and prevController becomes empty too.
        currentController = hit->object->getComponentInParent<Outloine_Controller>();
        if (currentController != prevController) {
            hidePrevious();
            showCurrent();
        }
        prevController = currentController;
    } else {
        // currentController keeps its old value here. As prevController is cleared, looking back
        // at the same animal still counts as a change and shows it again.
        hidePrevious();
    }
}

void Outline_LookAt::bind(Registry& r) {
    r.type<Outline_LookAt>("Outline_LookAt")
        .field("cam", &Outline_LookAt::cam)
        .field("dist", &Outline_LookAt::dist)
        .field("prevController", &Outline_LookAt::prevController)
        .field("currentController", &Outline_LookAt::currentController);
}

// ---- Outloine_Controller ----------------------------------------------------------------------

void Outloine_Controller::take() {
    // Prefers an outline on the object itself, then one on a child, and adds one last. The callers
    // use _Renderer without a null test, so it must be set on leaving.
    GameObject* me = gameObject();
    Outline* o = me->getComponent<Outline>();
    if (!o) o = me->getComponentInChildren<Outline>(true);
    if (!o) {
        // No outline set up: give the animal one, off until it is looked at.
        o = me->addComponent<Outline>();
        o->width = 0;
        o->setEnabled(false);
    }
    _Renderer = o;
}

void Outloine_Controller::start() { take(); }

void Outloine_Controller::ShowOutline() {
    // A highlighter may call before start has run, so the outline is fetched on demand;
    // HideOutline does the same.
    if (!_Renderer) take();
    Outline* o = _Renderer.get();
    // An outline shell on a child object is switched on; our own object always stays on.
    if (o->gameObject() != gameObject()) o->gameObject()->setActive(true);
    o->setEnabled(true);
    o->width = maxOutlineWidth;
    o->color = OutlineColor;
}

void Outloine_Controller::HideOutline() {
    if (!_Renderer) take();
    Outline* o = _Renderer.get();
    // Only a separate shell object is switched off. Doing that to our own object would switch off
    // the whole animal.
    if (o->gameObject() != gameObject()) o->gameObject()->setActive(false);
    o->setEnabled(false);
    o->width = 0;
}

void Outloine_Controller::bind(Registry& r) {
    r.type<Outloine_Controller>("Outloine_Controller")
        .field("maxOutlineWidth", &Outloine_Controller::maxOutlineWidth)
        .field("OutlineColor", &Outloine_Controller::OutlineColor)
        .op("ShowOutline", &Outloine_Controller::ShowOutline)
        .op("HideOutline", &Outloine_Controller::HideOutline);
}
