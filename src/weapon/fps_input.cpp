#include "weapon/fps_input.h"

#include <algorithm>
#include <cmath>

#include "animals/animal_controller.h"
#include "animals/damage_manager.h"
#include "state/hunt_rules.h"
#include "platform/animation.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "state/carry_over.h"
#include "state/damage_rules.h"
#include "state/hunt_board.h"
#include "weapon/bullet.h"
#include "weapon/fps_controller.h"
#include "weapon/gun.h"
#include "weapon/slow_motion.h"

using namespace ws;

bool FPSInputController::isLast = false;
Ref<GameObject> FPSInputController::pos;
bool FPSInputController::islookAt = false;
Ref<FPSInputController> FPSInputController::ins;
bool MouseLock::mouseLocked = false;

namespace {
Engine& world() { return *Engine::current(); }
void setOutline(GameObject* o, bool on) {
    if (!o) return;
    if (auto* ol = o->getComponentInChildren<Outline>(true); ol && ol->enabled() != on) ol->setEnabled(on);
}
} // namespace

// ---- MouseLock ------------------------------------------------------------------------------

void MouseLock::MouseLocked(bool value) {
    mouseLocked = value;
    Engine* w = Engine::current();
    if (!w) return;
    Input& in = w->module<Input>();
    in.setCursorLockState(in.cursorVisible() ? CursorLock::None : CursorLock::Locked);
}

// ---- GunHanddle -----------------------------------------------------------------------------

void GunHanddle::start() {
    if (Guns.empty()) {
        std::vector<Gun*> found;
        for (const auto& ch : gameObject()->children())
            if (ch->activeSelf()) ch->getComponentsInChildren<Gun>(found, false);
        for (Gun* g : found) Guns.push_back(g);
    }
    if (!FPScamera)
        logWarning("WEAPON: GunHanddle on '" + gameObject()->path() +
                   "': no FPScamera; the rifles keep their own cameras");
    for (auto& g : Guns) {
        if (!g) continue;
        if (FPScamera) {
            g->NormalCamera = FPScamera;
            g->fovTemp = FPScamera->fieldOfView();
        }
    }
    SwitchGun(carry::currentGun);
}

void GunHanddle::SwitchGun(int index) {
    if (FPScamera && !FPScamera->enabled()) return;
    for (auto& g : Guns)
        if (g) g->SetActive(false);
    if (!Guns.empty() && index >= 0 && index < int(Guns.size())) {
        GunIndex = index;
        CurrentGun = Guns[size_t(index)];
        if (CurrentGun) {
            CurrentGun->SetActive(true);
            // The controller resets the zoom of Gun.ins: that must be the rifle in hand,
            // not merely the last one created.
            Gun::ins = CurrentGun.get();
        }
    } else {
        logWarning("WEAPON: GunHanddle on '" + gameObject()->path() + "': rifle " + fmt::plain(int64_t(index)) +
                   " is out of range (" + fmt::plain(int64_t(Guns.size())) + " rifles); none is active");
    }
}

void GunHanddle::SwitchGun() {
    int next = GunIndex + 1;
    if (next >= int(Guns.size())) next = 0;
    SwitchGun(next);
}

void GunHanddle::Zoom1() {
    if (CurrentGun) CurrentGun->ZoomFromHand();
}
void GunHanddle::Zoom() {
    if (CurrentGun) CurrentGun->Zoom();
}
void GunHanddle::TrueZoom() {
    if (CurrentGun) CurrentGun->TrueZoom();
}
void GunHanddle::ZoomToggle() {
    if (CurrentGun) CurrentGun->ZoomToggle();
}
void GunHanddle::Reload() {
    if (CurrentGun) CurrentGun->Reload();
}
void GunHanddle::ZoomAdjust(int delta) {
    if (CurrentGun) CurrentGun->ZoomDelta(delta);
}
void GunHanddle::OffsetAdjust(Vec3 delta) {
    if (CurrentGun) CurrentGun->OffsetAdjust(delta);
}
void GunHanddle::Shoot() {
    if (CurrentGun) CurrentGun->Shoot();
}
void GunHanddle::HoldBreath(int noiseMult) {
    if (CurrentGun && CurrentGun->FPSmotor) CurrentGun->FPSmotor->Holdbreath(float(noiseMult));
}

void GunHanddle::bind(Registry& r) {
    r.type<GunHanddle>("GunHanddle")
        .field("FPScamera", &GunHanddle::FPScamera)
        .field("Guns", &GunHanddle::Guns)
        .field("GunIndex", &GunHanddle::GunIndex)
        .field("CurrentGun", &GunHanddle::CurrentGun)
        .overloadedOp("SwitchGun", static_cast<void (GunHanddle::*)()>(&GunHanddle::SwitchGun),
                      static_cast<void (GunHanddle::*)(int)>(&GunHanddle::SwitchGun))
        .op("Zoom1", &GunHanddle::Zoom1)
        .op("Zoom", &GunHanddle::Zoom)
        .op("TrueZoom", &GunHanddle::TrueZoom)
        .op("ZoomToggle", &GunHanddle::ZoomToggle)
        .op("Reload", &GunHanddle::Reload)
        .op("ZoomAdjust", &GunHanddle::ZoomAdjust)
        .op("OffsetAdjust", &GunHanddle::OffsetAdjust)
        .op("Shoot", &GunHanddle::Shoot)
        .op("HoldBreath", &GunHanddle::HoldBreath);
}

// ---- FPSInputController ---------------------------------------------------------------------

void FPSInputController::awake() {
    FPSmotor_ = gameObject()->getComponent<FPSController>();
    gunHanddle_ = gameObject()->getComponent<GunHanddle>();
    ins = this;
    enemies_.reserve(64);
}

void FPSInputController::start() {
    world().time().targetFrameRate = 60;
    MouseLock::MouseLocked(true);
    islookAt = false;
    world().module<Cameras>().setAimHandler(this, [this](Vec3 p, std::string& why) {
        if (!FPSmotor_) {
            why = "the player has no FPSController";
            return false;
        }
        return FPSmotor_->aimAt(p, why);
    });
}

void FPSInputController::viewRay() {
    hitObject_ = {};
    if (!mainCamera) return;
    Input& in = world().module<Input>();
    Ray ray = mainCamera->screenPointToRay(in.mousePosition());
    auto h = world().module<Physics>().raycast(ray.origin, mainCamera->gameObject()->forward(), kUnlimited, kAllLayers,
                                               false);
    HuntBoard* gm = HuntBoard::live();
    // The distance reads only while an animal is under the crosshair: a stale one misleads.
    auto clearDistance = [gm] {
        if (gm && gm->indicatortext && !gm->indicatortext->text.empty()) gm->indicatortext->text.clear();
    };
    if (!h || !h->object) return clearDistance();
    hit = *h;
    hitObject_ = h->object;
    GameObject* R = animalOf(hit.object);
    int level = world().store().getInt("SelectedLevel");
    bool enemy = R->compareTag("Enemy");
    if (enemy) {
        dist_ = (hit.object->position() - gameObject()->position()).length();
        if (gm && gm->indicatortext) {
            std::string s = fmt::number(double(dist_), "00") + " m";
            if (gm->indicatortext->text != s) gm->indicatortext->text = s;
        }
        if (level <= 39) setOutline(R, true);
    } else {
        clearDistance();
        world().findAllWithTag("Enemy", enemies_);
        for (GameObject* e : enemies_) setOutline(e, level >= 40);
    }
    if (dist_ > 33 && gm && gm->totalTarget <= 1 && modes::of(carry::currentMode) != Mode::Endless && enemy) {
        isLast = true;
        if (!gm->animalkillcominpannel.empty() && gm->animalkillcominpannel[0])
            gm->animalkillcominpannel[0]->setActive(false);
        // Held still for the long shot; once dead it is left to fall (its death turns it on),
        // and a wounded one runs on, for the scope to follow.
        const auto* dm = R->getComponent<DamageManager>();
        if (auto* a = R->getComponent<Animator>(); a && !(dm && dm->hp <= 0)) {
            const bool hold = !(dm && dm->wounded);
            if (a->enabled() == hold) a->setEnabled(!hold);
        }
        if (auto* rb = R->getComponent<RigidBody>()) {
            rb->setKinematic(true);
            rb->setUseGravity(false);
        }
        gm->CurrentEnemy = R;
    } else {
        isLast = false;
    }
}

bool FPSInputController::viewShotKills() const {
    GameObject* part = hitObject_.get();
    if (!part || !mainCamera) return false;
    GameObject* animal = animalOf(part);
    const DamageManager* dm = animal ? animal->getComponent<DamageManager>() : nullptr;
    if (!dm || dm->hp <= 0) return false;
    const Vec3 from = mainCamera->gameObject()->position();
    const rules::HitZone zone = zoneOf(hit, *part, mainCamera->gameObject()->forward());
    return rules::resolveHit(zone, rules::riflePower(carry::currentGun), rules::rifleRange(carry::currentGun),
                             rules::bulletDamage(carry::currentbullet), (hit.point - from).length(), dm->hp)
        .kills;
}

namespace {
// A stick held fully over turns the view as a mouse moved 80 pixels a second would: 120
// degrees a second at the default look speed. Either stick looks; the hunter stands still.
constexpr float kPadLookUnitsPerSecond = 8.0f;

Vec3 padLook(const Input& in, float dt) {
    float x = std::clamp(in.padAxis(PadAxis::RightX) + in.padAxis(PadAxis::LeftX), -1.0f, 1.0f);
    float y = std::clamp(in.padAxis(PadAxis::RightY) + in.padAxis(PadAxis::LeftY), -1.0f, 1.0f);
    return Vec3(x, y, 0) * (kPadLookUnitsPerSecond * dt);
}
} // namespace

void FPSInputController::update() {
    viewRay();
    Input& in = world().module<Input>();
    HuntBoard* gm = HuntBoard::live();
    GunHanddle* gh = gunHanddle_.get();

    if (FPSController* m = FPSmotor_.get()) {
        m->Aim(Vec3(in.getAxis("Mouse X"), in.getAxis("Mouse Y"), 0) + padLook(in, float(world().time().unscaledDeltaTime)));
        m->Move(Vec3(in.getAxis("Horizontal"), 0, in.getAxis("Vertical")));
        m->Jump(in.getButton("Jump"));
        bool shift = in.getKey(Key::LeftShift);
        if (shift) m->Boost(1.7f);
        m->Holdbreath(1);
        if (shift) m->Holdbreath(0);
    }

    Gun* gun = gh ? gh->CurrentGun.get() : nullptr;
    // Once the bullet-time shot is away the rifle rests: another press would fly a second one.
    const bool lastShotAway = isLast && gun && !gun->isrunagain;
    const bool firePress = in.getButtonDown("Fire1") || in.padButtonDown(PadButton::RightTrigger);
    if (firePress && HuntBoard::ammo >= 1 && !Gun::isReloading && !lastShotAway) {
        // The last target's slow motion comes with a shot the rifle really fires: a press while
        // its bolt works is refused like any early press, with the view and cameras left be.
        bool lastShot = isLast && gun && gun->readyToFire(world().time().gameTime);
        if (lastShot && !viewShotKills()) {
            // The film is the level's finish: a round that would not kill flies as any other and
            // wounds by the same rules; the target held still for the long shot moves again.
            lastShot = false;
            isLast = false;
            if (GameObject* held = hitObject_ ? animalOf(hitObject_.get()) : nullptr)
                if (auto* a = held->getComponent<Animator>(); a && !a->enabled()) a->setEnabled(true);
        }
        if (shootButton) shootButton->setActive(false);
        invoke("EnableShot", 2.6);
        if (modes::isCampaign(modes::of(carry::currentMode)) && Gun::isZooming && !isLast) invoke("cancelZoom", 1);
        if (lastShot) {
            // Without a bullet-time director on the rig the shot is an ordinary one.
            slowMotionBulletImpact::isSloMotionStart = true;
            if (auto* director = gameObject()->getComponent<slowMotionBulletImpact>()) director->InstantiateCamera();
            pos = world().findWithTag("Enemy");
            if (gh && modes::isCampaign(modes::of(carry::currentMode)) && gh->CurrentGun && gh->CurrentGun->Zooming) gh->CurrentGun->Zoom();
            if (GameObject* mz = world().findWithTag("muzzle"))
                if (auto* ps = mz->getComponent<ParticleSystem>()) ps->emit(1);
        }
        if (gh) gh->Shoot();
    }
    (void)gm;

    // The SCOPE button and the right mouse button raise the scope and lower it again, at any
    // moment of the hunt. (A right click holds both: one toggle.)
    const bool scopePress =
        in.getButtonDown("Fire2") || in.getMouseButtonDown(1) || in.padButtonDown(PadButton::LeftTrigger);
    if (Gun::isReloading && modes::isCampaign(modes::of(carry::currentMode)) && gh) {
        // The scope is down while the rifle reloads; a press meanwhile decides how it comes back.
        if (!reloadSeen_) {
            reloadSeen_ = true;
            // The rifle raises its flag as the reload starts; tempZoom holds the state before.
            scopeAfterReload_ = gh->CurrentGun ? gh->CurrentGun->tempZoom : false;
        }
        if (scopePress) {
            playerTakesScope();
            scopeAfterReload_ = !scopeAfterReload_;
        }
        if (scopeUp()) gh->Zoom();
    } else {
        if (reloadSeen_) {
            reloadSeen_ = false;
            if (gh && scopeUp() != scopeAfterReload_) gh->Zoom();
        }
        if (scopePress && gh) {
            playerTakesScope();
            gh->Zoom();
        }
    }

    // One wheel notch is a tenth of a unit (see the window): one zoom step.
    // The shoulder buttons are a notch each: RB zooms in, LB out.
    float scroll = in.getAxis("Mouse ScrollWheel") + (in.padButtonDown(PadButton::RightShoulder) ? 0.1f : 0.0f) -
                   (in.padButtonDown(PadButton::LeftShoulder) ? 0.1f : 0.0f);
    if (gh) {
        if (scroll != 0 && gh->CurrentGun) {
            long notches = std::lround(scroll * 10);
            if (notches == 0) notches = scroll > 0 ? 1 : -1;
            playerTakesScope();
            gh->CurrentGun->ZoomStep(int(std::clamp(notches, -64L, 64L)));
        }
        if (in.getKeyDown(Key::R)) gh->Reload();
        if (in.getKeyDown(Key::Q)) gh->SwitchGun();
        if (in.getKeyDown(Key::Z)) gh->OffsetAdjust(Vec3(0, -1, 0));
        if (in.getKeyDown(Key::X)) gh->OffsetAdjust(Vec3(0, 1, 0));
        if (in.getKeyDown(Key::C)) gh->OffsetAdjust(Vec3(-1, 0, 0));
        if (in.getKeyDown(Key::V)) gh->OffsetAdjust(Vec3(1, 0, 0));
    }
}

void FPSInputController::playerTakesScope() {
    cancelInvoke("cancelZoom");
    cancelInvoke("EnableZoom");
    iszonm = true;
}

bool FPSInputController::scopeUp() const {
    return gunHanddle_ && gunHanddle_->CurrentGun && gunHanddle_->CurrentGun->Zooming;
}

void FPSInputController::SliderValueForZoom() {
    playerTakesScope();
    if (gunHanddle_) gunHanddle_->Zoom1();
}
void FPSInputController::Killpanel() {
    HuntBoard* gm = HuntBoard::live();
    if (!gm) return;
    for (size_t i = 0; i <= 8 && i < gm->animalkillcominpannel.size(); ++i)
        if (gm->animalkillcominpannel[i]) gm->animalkillcominpannel[i]->setActive(false);
}
void FPSInputController::EnableShot() {
    if (allPresent(*this, "EnableShot", {need("shootButton", shootButton)})) shootButton->setActive(true);
}
void FPSInputController::cancelZoom() {
    if (modes::isCampaign(modes::of(carry::currentMode))) {
        // Lowered, whatever happened since the shot (a toggle could raise it).
        if (gunHanddle_ && scopeUp()) gunHanddle_->Zoom();
        iszonm = false;
        invoke("EnableZoom", 1);
    }
}
void FPSInputController::EnableZoom() {
    if (modes::isCampaign(modes::of(carry::currentMode)) && gunHanddle_) gunHanddle_->TrueZoom();
    iszonm = true;
}
void FPSInputController::alert() { Animal_Controller::isAlert = true; }

void FPSInputController::bind(Registry& r) {
    r.type<FPSInputController>("FPSInputController")
        .staticField("isLast", &FPSInputController::isLast)
        .staticField("pos", &FPSInputController::pos)
        .staticField("islookAt", &FPSInputController::islookAt)
        .instanceField("ins", &FPSInputController::ins)
        .field("shootButton", &FPSInputController::shootButton)
        .field("mainCamera", &FPSInputController::mainCamera)
        .field("zoomSlider", &FPSInputController::zoomSlider)
        .field("iszonm", &FPSInputController::iszonm)
        .property<float>(
            "dist", [](const FPSInputController& c) { return c.dist_; }, nullptr)
        .op("SliderValueForZoom", &FPSInputController::SliderValueForZoom)
        .op("Killpanel", &FPSInputController::Killpanel)
        .op("EnableShot", &FPSInputController::EnableShot)
        .op("cancelZoom", &FPSInputController::cancelZoom)
        .op("EnableZoom", &FPSInputController::EnableZoom)
        .op("alert", &FPSInputController::alert);
}
