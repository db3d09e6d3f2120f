#include "weapon/bullet_cam_skip.h"

#include "state/hunt_rules.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "state/carry_over.h"
#include "state/hunt_board.h"
#include "weapon/slow_motion.h"

using namespace ws;

namespace {
Engine& world() { return *Engine::current(); }
bool up(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
} // namespace

bool BulletCamSkip::skippable() const {
    // The arena and the modes past versus have no hand-over to skip to.
    if (!modes::lastShotHandsOver(modes::of(carry::currentMode))) return false;
    stopCam* flight = stopCam::instance.get();
    if (!flight || flight == skipped_.get() || flight->handedOver() || !flight->isActiveAndEnabled()) return false;
    const auto* cam = flight->gameObject()->getComponent<Camera>();
    if (cam && !cam->enabled()) return false;
    const HuntBoard* gm = HuntBoard::live();
    // Under the pause panel the buttons there take the taps.
    if (!gm || world().time().paused() || up(gm->LevelPausePanel)) return false;
    // Handed over (the death camera) or done: nothing left to skip.
    return !up(gm->isdeathcam) && !up(gm->LevelCompletePanel) && !up(gm->ismultiplayercomplete) &&
           !up(gm->ismultiplayerlevelfail);
}

void BulletCamSkip::lateUpdate() {
    const bool on = skippable();
    if (Control && Control->activeSelf() != on) Control->setActive(on);
}

void BulletCamSkip::Skip() {
    if (!skippable()) return;
    stopCam* flight = stopCam::instance.get();
    skipped_ = flight;
    if (Control) Control->setActive(false);
    HuntBoard* gm = HuntBoard::live();
    gm->isactionwa();
    // The flight ends here: left running, its later events would slow time again and bring
    // the death camera back over the complete panel.
    GameObject* rig = flight->gameObject();
    while (rig->parent()) rig = rig->parent();
    if (rig != gm->gameObject() && rig != gm->Player.get()) world().destroy(rig);
}

void BulletCamSkip::bind(Registry& r) {
    r.type<BulletCamSkip>("BulletCamSkip")
        .field("Control", &BulletCamSkip::Control)
        .property<bool>("skippable", [](const BulletCamSkip& s) { return s.skippable(); }, nullptr)
        .op("Skip", &BulletCamSkip::Skip);
}
