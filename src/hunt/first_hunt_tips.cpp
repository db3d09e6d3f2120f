#include "hunt/first_hunt_tips.h"

#include <cmath>

#include "hunt/game_manager.h"
#include "platform/adsdk.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/needs.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "platform/stored_setting.h"
#include "state/carry_over.h"
#include "state/hunt_board.h"
#include "state/hunt_rules.h"
#include "state/stored_keys.h"
#include "weapon/fps_controller.h"
#include "weapon/gun.h"
#include "weapon/slow_motion.h"
#include "widgets/shot_feedback.h"

using namespace ws;

namespace {

Engine& world() { return *Engine::current(); }

bool up(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

/// The last shot's slow-motion flight is on screen, not yet handed over to the death camera.
bool flightOnScreen() {
    const stopCam* flight = stopCam::instance.get();
    return flight && !flight->handedOver() && flight->isActiveAndEnabled();
}

void setActive(const Ref<GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

} // namespace

int FirstHuntTips::firstStep(const SettingsStore& store, int level, int mode) {
    if (!modes::isCampaign(modes::of(mode))) return -1;
    const int done = storedSetting(store, keys::FirstHuntTips, 0, kSteps, 0);
    if (done >= kSteps) return -1;
    if (done >= BulletCamStep) return BulletCamStep;
    return level == 1 ? LookStep : -1;
}

void FirstHuntTips::start() {
    for (int i = 0; i < kSteps; ++i) {
        setActive(i < int(Steps.size()) ? Steps[size_t(i)] : Ref<GameObject>{}, false);
    }
    const int first = firstStep(world().store(), carry::currentLevel, carry::currentMode);
    if (first < 0) return;
    if (!allPresent(*this, "show the first hunt's hints",
                    {needAt("Steps", Steps, LookStep), needAt("Steps", Steps, ScopeStep), needAt("Steps", Steps, ZoomStep),
                     needAt("Steps", Steps, FireStep), needAt("Steps", Steps, BulletCamStep), needAt("Lines", Lines, LookStep),
                     needAt("Lines", Lines, ScopeStep), needAt("Lines", Lines, ZoomStep), needAt("Lines", Lines, FireStep),
                     needAt("Lines", Lines, BulletCamStep), needAt("PadLines", PadLines, LookStep),
                     needAt("PadLines", PadLines, ScopeStep), needAt("PadLines", PadLines, ZoomStep),
                     needAt("PadLines", PadLines, FireStep), needAt("PadLines", PadLines, BulletCamStep), need("Look", Look),
                     need("ZoomSlider", ZoomSlider), need("Feedback", Feedback)}))
        return;
    step_ = first;
    rebase();
}

bool FirstHuntTips::covered() const {
    const gameManager* gm = gameManager::instance.get();
    if (!gm) return true;
    if (up(gm->infoPanel) || up(gm->LevelPausePanel) || up(gm->LevelCompletePanel) || up(gm->LevelFailPanel) ||
        up(gm->revivepannel) || up(gm->NEtworkerrorpannel) || up(gm->loadingPanal))
        return true;
    if (const AdSdk* ads = world().findModule<AdSdk>(); ads && ads->showing().has_value()) return true;
    if (step_ == BulletCamStep) return !flightOnScreen();
    // The HUD's controls are what these cards point at: while the last shot holds the screen
    // (or the intro, before the HUD comes up) there is nothing to point at.
    return !up(gm->HUD) || slowMotionBulletImpact::lastShotOnScreen();
}

void FirstHuntTips::rebase() {
    if (Look) {
        baseX_ = Look->rotationX();
        baseY_ = Look->rotationY();
    }
    if (ZoomSlider) baseZoom_ = ZoomSlider->value();
    baseAmmo_ = HuntBoard::ammo;
}

bool FirstHuntTips::stepDone() const {
    switch (step_) {
    case LookStep:
        return Look && (std::fabs(Look->rotationX() - baseX_) >= LookDegrees ||
                        std::fabs(Look->rotationY() - baseY_) >= LookDegrees);
    case ScopeStep:
        return Gun::ins && Gun::ins->Zooming;
    case ZoomStep:
        return ZoomSlider && std::fabs(ZoomSlider->value() - baseZoom_) >= 0.5f;
    case FireStep:
        return HuntBoard::ammo < baseAmmo_;
    default:
        return false;
    }
}

void FirstHuntTips::lateUpdate() {
    if (step_ < 0) return;
    // The last target's flight can come before the steps run out (a first shot that was the
    // last): the bullet camera is taught where it happens.
    if (step_ < BulletCamStep && flightOnScreen()) step_ = BulletCamStep;
    if (step_ == BulletCamStep) {
        const gameManager* gm = gameManager::instance.get();
        if (flightOnScreen())
            bulletCamSeen_ = true;
        else if (bulletCamSeen_)
            return finish(kSteps);
        else if (gm && up(gm->LevelCompletePanel))
            return finish(BulletCamStep); // no bullet camera here: the next one teaches it
    }
    if (covered()) {
        // What the player does while the card is away is not what it asked for.
        hide();
        rebase();
        return;
    }
    if (HuntBoard::ammo > baseAmmo_) baseAmmo_ = HuntBoard::ammo; // a revive's rounds are no shot
    if (stepDone()) {
        step_ += 1;
        rebase();
        hide();
        if (step_ == BulletCamStep) {
            world().store().setInt(keys::FirstHuntTips, BulletCamStep);
            if (!flightOnScreen()) return;
        }
    }
    // A shot's feedback has the middle of the screen for a moment: the card steps aside, and
    // what the player does meanwhile still counts.
    if (step_ < BulletCamStep && Feedback && Feedback->showing()) return hide();
    const bool pad = world().module<Input>().padConnected();
    if (shown_ != step_ || shownPad_ != pad) show(step_, pad);
}

void FirstHuntTips::show(int step, bool pad) {
    if (shown_ != step) hide();
    const size_t i = size_t(step);
    setActive(Lines[i], !pad);
    setActive(PadLines[i], pad);
    setActive(Steps[i], true);
    shown_ = step;
    shownPad_ = pad;
}

void FirstHuntTips::hide() {
    if (shown_ < 0) return;
    setActive(Steps[size_t(shown_)], false);
    shown_ = -1;
}

void FirstHuntTips::finish(int done) {
    hide();
    step_ = -1;
    SettingsStore& store = world().store();
    if (storedSetting(store, keys::FirstHuntTips, 0, kSteps, 0) < done) store.setInt(keys::FirstHuntTips, done);
}

void FirstHuntTips::Skip() {
    if (step_ >= 0) finish(kSteps);
}

void FirstHuntTips::bind(Registry& r) {
    r.type<FirstHuntTips>("FirstHuntTips")
        .field("Steps", &FirstHuntTips::Steps)
        .field("Lines", &FirstHuntTips::Lines)
        .field("PadLines", &FirstHuntTips::PadLines)
        .field("Look", &FirstHuntTips::Look)
        .field("ZoomSlider", &FirstHuntTips::ZoomSlider)
        .field("Feedback", &FirstHuntTips::Feedback)
        .field("LookDegrees", &FirstHuntTips::LookDegrees)
        .property<int>(
            "step", [](const FirstHuntTips& t) { return t.step(); }, nullptr)
        .property<bool>(
            "showing", [](const FirstHuntTips& t) { return t.showing(); }, nullptr)
        .op("Skip", &FirstHuntTips::Skip);
}
