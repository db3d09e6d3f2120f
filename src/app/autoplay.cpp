#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "animals/animal_controller.h"
#include "animals/attack_ai.h"
#include "animals/damage_manager.h"
#include "hunt/game_manager.h"
#include "platform/adsdk.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "weapon/bullet.h"
#include "weapon/fps_controller.h"
#include "weapon/fps_input.h"
#include "weapon/gun.h"

namespace ws {

namespace {

// Buttons a player taps to get on with the hunt: the intro's start and skip ("info" is the
// intro panel's start in the hunting scenes), "continue" after a panel. Offers (revive,
// videos, bets) are left alone: validate plays levels as someone who never watches an
// advertisement.
constexpr std::string_view kProgressCommands[] = {"continue", "start", "skip", "play", "TAPTOSKIP", "info"};

// Share of the angular error fed per frame: the look controller eases toward what it is fed,
// so feeding the whole error each frame would overshoot.
constexpr float kGain = 0.35f;
// The scope goes up for targets farther than this, metres.
constexpr float kScopeDistance = 28;
// A charging predator nearer than this is shot before anything else, nearest first, metres.
constexpr float kChargerFirst = 35;

bool isProgressCommand(const std::string& s, bool advanceLevels) {
    if (advanceLevels && (s == "next" || s == "nextt")) return true;
    for (std::string_view c : kProgressCommands)
        if (s == c) return true;
    return false;
}

// The first object below `o` (itself included) with the tag, depth first.
GameObject* findTagged(GameObject* o, std::string_view tag) {
    if (o->compareTag(tag) && o->activeInHierarchy()) return o;
    for (const auto& c : o->children())
        if (GameObject* f = findTagged(c.get(), tag)) return f;
    return nullptr;
}

// An alerted predator coming at the hunter (what a person sees: it runs at him).
bool charging(GameObject* e) {
    if (e->getComponent<Attack_AI>()) return Attack_AI::isAlert;
    const auto* c = e->getComponent<Animal_Controller>();
    if (!c || c->animalType != Animal_Controller::AnimalType::Attack) return false;
    const auto* a = e->getComponent<Animator>();
    return a && a->getBool("alert");
}

} // namespace

Autoplayer::Autoplayer(Engine& world) : world_(world) {
    enemies_.reserve(64);
    candidates_.reserve(64);
}

void Autoplayer::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    feed(0, 0);
    if (on) stats_ = {};
}

AimSpot aimSpotOf(AimStyle style, int shot) {
    if (style == AimStyle::Heart) return AimSpot::Heart;
    static constexpr AimSpot kTen[] = {AimSpot::Body, AimSpot::Body, AimSpot::Heart, AimSpot::Body, AimSpot::Leg,
                                       AimSpot::Body, AimSpot::Miss, AimSpot::Body, AimSpot::Body, AimSpot::Leg};
    return kTen[((shot % 10) + 10) % 10];
}

bool Autoplayer::aimPoint(GameObject* animal, Vec3& point, AimSpot spot) const {
    // The heart, in the torso's front third, kills at once and sits in the largest zone; a
    // head shot kills too but is easy to miss on the move. The other spots are a new player's.
    if (spot == AimSpot::Leg)
        if (GameObject* z = findTagged(animal, "hit_arm")) {
            auto* box = z->getComponent<BoxCollider>();
            point = box ? z->transformPoint(box->center()) : z->position();
            return true;
        }
    for (std::string_view tag : {"hit_body", "hit_head", "hit_arm"}) {
        if (GameObject* z = findTagged(animal, tag)) {
            point = z->position();
            if (auto* box = z->getComponent<BoxCollider>()) {
                Vec3 local = box->center();
                if (tag == "hit_body" && spot == AimSpot::Heart) local.z += box->size().z / 3;
                // A metre clear over the back.
                if (tag == "hit_body" && spot == AimSpot::Miss) local.y += box->size().y * 0.5f + 1.0f;
                point = z->transformPoint(local);
            }
            return true;
        }
    }
    point = animal->position() + Vec3(0, 1, 0);
    return true;
}

GameObject* Autoplayer::chooseTarget(Vec3 eye, Vec3 forward) {
    world_.findAllWithTag("Enemy", enemies_);
    candidates_.clear();
    for (GameObject* e : enemies_) {
        if (!e->activeInHierarchy()) continue;
        if (auto* dm = e->getComponent<DamageManager>(); dm && dm->hp <= 0) continue;
        Vec3 p;
        aimPoint(e, p);
        Vec3 d = p - eye;
        float dist = d.length();
        if (dist < 1e-3f) continue;
        // A predator about to reach the hunter first; else prefer what the view already
        // points at, then the nearer one.
        float angle = std::acos(std::clamp(dot(forward, d * (1 / dist)), -1.f, 1.f));
        float score = angle * 100 + dist * 0.1f;
        if (e == target_.get()) score *= 0.5f;
        if (dist < kChargerFirst && charging(e)) score = dist - (e == target_.get() ? 3.0f : 0.0f) - 1e6f;
        candidates_.push_back({score, dist, d * (1 / dist), e});
    }
    // The best score in sight wins, the first in the tag's order among equals: look at them
    // best first and stop at the first one in sight, rather than casting a ray at every one.
    auto better = [](const Candidate& a, const Candidate& b) {
        if (std::isnan(a.score)) return false;
        return std::isnan(b.score) || a.score < b.score;
    };
    std::stable_sort(candidates_.begin(), candidates_.end(), better);
    Physics& physics = world_.module<Physics>();
    bool cast = false;
    for (const Candidate& c : candidates_) {
        // What no score beats is never chosen; one ray is still cast, as it brings the
        // physics up to date with what moved (as every look did before).
        const bool choosable = c.score < 1e30f;
        if (!choosable && cast) break;
        auto h = physics.raycast(eye, c.dir, c.dist + 1, kAllLayers, false);
        cast = true;
        if (choosable && h && h->object && animalOf(h->object) == c.animal) return c.animal;
    }
    return nullptr;
}

void Autoplayer::feed(float x, float y) {
    feedX_ = x;
    feedY_ = y;
    Input& in = world_.module<Input>();
    in.setAxis("Mouse X", x);
    in.setAxis("Mouse Y", y);
}

void Autoplayer::frameBegin() {
    // The window sets the look axes from the real mouse before each frame; the autoplayer's
    // hand is on them instead.
    if (!enabled_) return;
    Input& in = world_.module<Input>();
    in.setAxis("Mouse X", feedX_);
    in.setAxis("Mouse Y", feedY_);
}

void Autoplayer::render() {
    if (!enabled_) return;
    tapButtons();
    aimAndFire();
}

void Autoplayer::tapButtons() {
    double now = world_.time().realTime;
    if (now - lastTap_ < 0.5) return;
    static const TypeInfo* buttonType = Registry::get().find("Button");
    if (!buttonType) return;
    // An advertisement covers everything: wait for its close control, then close it.
    AdSdk* ads = world_.findModule<AdSdk>();
    const bool adUp = ads && ads->showing();
    std::vector<Component*> buttons;
    world_.findAllOfType(buttonType, buttons);
    for (Component* c : buttons) {
        auto* b = static_cast<Button*>(c);
        if (!b->isActiveAndEnabled() || !b->interactable) continue;
        bool tap = false;
        for (const UiCall& call : b->onClick) {
            if (adUp) tap = tap || call.op == "AdPanel.Close";
            else
                tap = tap || isProgressCommand(call.arg, advanceLevels) ||
                      std::find(extraCommands.begin(), extraCommands.end(), call.arg) != extraCommands.end();
        }
        if (!tap) continue;
        Rect r = UiRect::screenRectOf(*b->gameObject());
        if (!r.isFinite() || r.width <= 0 || r.height <= 0) continue;
        Input& in = world_.module<Input>();
        in.setMousePosition(r.center());
        in.pressKey(Key::Mouse0);
        lastTap_ = now;
        ++stats_.taps;
        return;
    }
}

void Autoplayer::aimAndFire() {
    Input& in = world_.module<Input>();
    FPSInputController* fps = FPSInputController::ins.get();
    gameManager* gm = gameManager::instance.get();
    if (!fps || !fps->mainCamera || !gm || !fps->isActiveAndEnabled()) {
        feed(0, 0);
        return;
    }
    FPSController* look = fps->gameObject()->getComponent<FPSController>();
    GameObject* eyeObject = fps->mainCamera->gameObject();
    Vec3 eye = eyeObject->position();
    Quat view = eyeObject->rotation();
    Vec3 forward = eyeObject->forward();
    const Vec3 lastForward = lastForward_;
    lastForward_ = forward;
    double now = world_.time().gameTime;

    // Count the hit of the last shot once its animal has lost health.
    if (shotAt_) {
        if (auto* dm = shotAt_->getComponent<DamageManager>(); dm && dm->hp < shotAtHp_) {
            ++stats_.hits;
            shotAt_ = {};
        } else if (now - shotTime_ > 3) {
            shotAt_ = {};
        }
    }

    GameObject* t = chooseTarget(eye, forward);
    if (t != target_.get()) haveLastPos_ = false;
    target_ = t;
    float feedX = 0, feedY = 0;
    if (!t) {
        // Nothing in sight: turn slowly to look for it.
        if (now - lastSeen_ > 1.5 && look) feedX = 0.6f / std::max(0.05f, look->sensitivityX * look->sensitivityXMult);
        feed(feedX, 0);
        return;
    }
    lastSeen_ = now;

    const AimSpot spot = aimSpotOf(aimStyle, stats_.shots);
    Vec3 p;
    aimPoint(t, p, spot);
    // Lead a moving animal by the bullet's flight time.
    float dt = float(world_.time().deltaTime);
    if (!haveLastPos_) {
        targetVel_ = Vec3{0, 0, 0};
        velSamples_ = 0;
    } else if (dt > 0) {
        // Averaged over about a fifth of a second; the first samples count in full.
        Vec3 seen = (t->position() - lastTargetPos_) * (1 / dt);
        velSamples_ += dt;
        float k = float(std::min(1.0, std::max(double(dt) / 0.2, double(dt) / velSamples_)));
        targetVel_ = targetVel_ + (seen - targetVel_) * k;
    }
    lastTargetPos_ = t->position();
    haveLastPos_ = true;
    Vec3 vel = targetVel_;
    float speed = 100;
    if (Gun* g = Gun::ins.get(); g && g->bullet)
        if (auto* b = g->bullet->getComponent<AS_Bullet>(); b && b->MuzzleVelocity > 1) speed = b->MuzzleVelocity;
    float dist = (p - eye).length();
    // The press is read next frame; the bullet starts from the view and flies straight.
    p = p + vel * (dist / speed + dt);

    Vec3 local = view.inverse() * (p - eye);
    float yawErr = std::atan2(local.x, local.z) * kRad2Deg;
    float pitchErr = std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)) * kRad2Deg;
    if (look) {
        float sx = look->lookDegreesX();
        float sy = look->lookDegreesY();
        if (std::fabs(sx) > 1e-4f) feedX = kGain * yawErr / sx;
        if (std::fabs(sy) > 1e-4f) feedY = kGain * pitchErr / sy;
    }
    feed(feedX, feedY);
    // Up with the scope for a far target; the rifle takes the button once a second.
    if (dist > kScopeDistance && !Gun::isZooming && fps->iszonm && now - lastScope_ > 1.2 && !Gun::isReloading) {
        in.pressButton("Fire2");
        lastScope_ = now;
        return;
    }
    if (Gun::isReloading || gameManager::ammo < 1) return;
    // Fire once the crosshair rests on the lead point, with the remaining error a small share
    // of the animal's apparent size. The view ray must not end on something nearer than the
    // animal: on a runner the lead point is empty ground ahead of it.
    float tolerance = std::max(0.15f, std::atan2(0.25f, dist) * kRad2Deg);
    // Cast from the view as it is now (the look controller's own ray is from its step).
    auto ray = world_.module<Physics>().raycast(eye, forward, 2000, kAllLayers, false);
    bool onTarget = ray && ray->object && animalOf(ray->object) == t;
    bool clear = onTarget || !ray || ray->distance > dist - 1.5f;
    // A round meant to miss leaves only with nothing under the crosshair but what lies beyond.
    if (spot == AimSpot::Miss) clear = !ray || !ray->object || (!onTarget && ray->distance > dist + 2.0f);
    const float turned = std::acos(std::clamp(dot(forward, lastForward), -1.f, 1.f)) * kRad2Deg;
    if (!clear || std::fabs(yawErr) > tolerance || std::fabs(pitchErr) > tolerance || turned > tolerance * 0.5f) return;
    // Wait for the rifle to come back from its bolt, as a player watches it.
    if (Gun* g = Gun::ins.get(); g && !g->readyToFire(now)) return;
    if (now - lastShot_ < 0.3) return;
    // A person waits to see what the last round did to this animal before the next one.
    if (shotAt_.get() == t && now - shotTime_ < dist / speed + 0.25) return;
    in.pressButton("Fire1");
    lastShot_ = now;
    ++stats_.shots;
    if (auto* dm = t->getComponent<DamageManager>()) {
        shotAt_ = t;
        shotAtHp_ = dm->hp;
        shotTime_ = now;
    }
}

} // namespace ws
