#include "hunt/kill_replay.h"

#include "hunt/hunt_checksum.h"
#include "hunt/kill_xray.h"
#include "platform/camera.h"
#include "platform/input_tape.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "state/hunt_board.h"
#include "state/levels.h"
#include "weapon/bullet.h"

using namespace ws;

namespace {

const char* zoneWordOf(rules::HitZone z) {
    switch (z) {
    case rules::HitZone::Head: return "HEAD";
    case rules::HitZone::Heart: return "HEART";
    case rules::HitZone::Body: return "BODY";
    case rules::HitZone::Leg: return "LEG";
    }
    return "BODY";
}

/// The scene's replay caption and zone line ("UI/KillReplayView"), or null.
GameObject* view(Engine& world) { return world.findAny("UI/KillReplayView"); }

void showView(Engine& world, bool on, const std::string& zoneLine) {
    GameObject* v = view(world);
    if (!v) return;
    v->setActive(on);
    if (GameObject* z = v->findChild("Zone")) {
        z->setActive(!zoneLine.empty());
        if (auto* t = z->getComponent<Text>()) t->text = zoneLine;
    }
}

} // namespace

KillReplay::KillReplay(Engine& world) : world_(world), xray_(std::make_unique<KillXRay>()) {}

KillReplay::~KillReplay() = default;

const char* KillReplay::phaseName(Phase p) {
    switch (p) {
    case Phase::None: return "none";
    case Phase::Ready: return "ready";
    case Phase::Fast: return "fast";
    case Phase::Shot: return "shot";
    case Phase::XRay: return "xray";
    case Phase::Done: return "done";
    }
    return "none";
}

bool KillReplay::available() {
    const InputTape& tape = world_.module<InputTape>();
    return killSeen_ && panelFrame_ > 0 && panelFrame_ <= tape.framesRecorded() &&
           tape.record().start.scene == world_.scenes().activeIndex();
}

void KillReplay::levelStarted() {
    if (world_.module<InputTape>().replaying()) return; // the replayed level keeps the marks
    phase_ = Phase::None;
    shots_ = 0;
    shotFrame_ = hitFrame_ = candidateHit_ = panelFrame_ = killFrame_ = 0;
    killSeen_ = false;
    killChecksum_ = replayChecksum_ = 0;
    replayKillTaken_ = false;
    zoneWord_.clear();
    panel_ = nullptr;
}

void KillReplay::huntFrame(int shots) {
    InputTape& tape = world_.module<InputTape>();
    if (tape.phase() == InputTape::Phase::Recording && shots != shots_) shotFrame_ = tape.framesRecorded();
    shots_ = shots;
}

void KillReplay::shotRecorded(const ShotRecord& rec) {
    if (!rec.kills || !rec.animal) return;
    InputTape& tape = world_.module<InputTape>();
    if (tape.phase() == InputTape::Phase::Recording) {
        candidateHit_ = tape.framesRecorded();
        candidateZone_ = rec.zone;
        return;
    }
    if (tape.phase() == InputTape::Phase::Playing && tape.framesPlayed() == hitFrame_ && !xray_->showing()) {
        xray_->show(world_, *rec.animal, rec.zone, rec.point, rec.muzzle);
        // Beside the animal, on the hunter's side of it, a little above: the whole body and
        // the struck zone in view.
        Vec3 side = rec.animal->right();
        Vec3 toHunter = rec.muzzle - rec.point;
        toHunter.y = 0;
        if (toHunter.lengthSquared() > 1e-6f) toHunter = toHunter.normalized();
        if (side.x * toHunter.x + side.z * toHunter.z < 0) side = side * -1.0f;
        const Vec3 middle = rec.animal->position() + Vec3{0, 0.9f, 0};
        xrayAt_ = (rec.point + middle) * 0.5f;
        xrayEye_ = xrayAt_ + side * 4.6f + toHunter * 1.6f + Vec3{0, 0.9f, 0};
        showView(world_, true, KillXRay::title(rec.zone));
        tape.hold(kXRaySeconds);
        phase_ = Phase::XRay;
    }
}

void KillReplay::killed() {
    InputTape& tape = world_.module<InputTape>();
    // The latest kill that emptied the tally counts (a wave level empties it once a wave).
    if (tape.phase() == InputTape::Phase::Recording && (!killSeen_ || candidateHit_ != hitFrame_)) {
        killSeen_ = true;
        killChecksum_ = huntChecksum(world_);
        killFrame_ = tape.framesRecorded();
        hitFrame_ = candidateHit_;
        zone_ = candidateZone_;
        zoneWord_ = zoneWordOf(zone_);
    } else if (tape.replaying() && tape.framesPlayed() == killFrame_ && !replayKillTaken_) {
        replayKillTaken_ = true;
        replayChecksum_ = huntChecksum(world_);
        if (replayChecksum_ != killChecksum_)
            logWarning("REPLAY: the replayed kill's state differs from the hunt's (checksum " +
                       std::to_string(replayChecksum_) + ", the hunt had " + std::to_string(killChecksum_) + ")");
    }
}

void KillReplay::completePanelShown(GameObject* panel) {
    panel_ = panel;
    InputTape& tape = world_.module<InputTape>();
    if (tape.replaying()) replayReachedPanel_ = true;
    if (tape.phase() == InputTape::Phase::Recording && killSeen_ && panelFrame_ == 0) {
        panelFrame_ = tape.framesRecorded();
        phase_ = Phase::Ready;
    }
    if (!tape.replaying() && panel)
        if (GameObject* b = panel->findChild("RewardView/KillReplay")) b->setActive(available());
}

bool KillReplay::start(std::string& why) {
    InputTape& tape = world_.module<InputTape>();
    if (tape.replaying()) {
        why = "a replay is already running";
        return false;
    }
    if (!available()) {
        why = killSeen_ ? "the level's record is not whole" : "no kill of this level has been recorded";
        return false;
    }
    // The shot itself plays at normal speed from shortly before the round left.
    const auto& frames = tape.record().frames;
    size_t fastUntil = std::min(shotFrame_, frames.size());
    double lead = 0;
    while (fastUntil > 0 && lead < kLeadSeconds) lead += frames[--fastUntil].realDt;
    if (!tape.play(panelFrame_, fastUntil, why)) return false;
    replayKillTaken_ = false;
    replayReachedPanel_ = false;
    replayChecksum_ = 0;
    fastUntil_ = fastUntil;
    viewShown_ = false;
    afterXRay_ = false;
    phase_ = Phase::Fast;
    logInfo("REPLAY: the kill of scene " + std::to_string(tape.record().start.scene) + " replays (" +
            std::to_string(panelFrame_) + " frames, fast up to " + std::to_string(fastUntil) + ")");
    world_.scenes().load(tape.record().start.scene);
    return true;
}

void KillReplay::tidyPanel() {
    // Back on the complete panel as the player left it: the reward view, no second offer.
    GameObject* p = panel_.get();
    if (!p) return;
    if (GameObject* view = p->child(0)) view->setActive(true);
    if (GameObject* offer = p->child(1)) offer->setActive(false);
    if (GameObject* b = p->findChild("RewardView/KillReplay")) b->setActive(available());
}

void KillReplay::dropCamera() {
    if (GameObject* c = camera_.get()) {
        c->setActive(false); // gone for every lookup at once, before anything runs again
        world_.destroy(c);
    }
    camera_ = nullptr;
    world_.module<Gui>().soleInterface = nullptr;
}

void KillReplay::render() {
    // The flight itself is the scene's own: the rifle's action camera rides the round as it
    // did in the hunt. Only the held impact gets a camera of the replay's, made and gone while
    // nothing runs, so no game code ever sees it.
    if (phase_ != Phase::XRay) {
        if (camera_) dropCamera();
        return;
    }
    if (!camera_) {
        GameObject* o = world_.createObject("ReplayCamera");
        auto* cam = o->addComponent<Camera>();
        cam->setDepth(50); // over every camera of the scene
        cam->setFieldOfView(42);
        cam->setNearClipPlane(0.05f);
        cam->setFarClipPlane(1500);
        camera_ = o;
        if (GameObject* v = view(world_)) world_.module<Gui>().soleInterface = v;
    }
    camera_->setPosition(xrayEye_);
    camera_->lookAt(xrayAt_);
}

void KillReplay::frameBegin() {
    InputTape& tape = world_.module<InputTape>();
    if (phase_ == Phase::XRay && tape.phase() == InputTape::Phase::Playing) {
        // The hold is over: the scene's own cameras show the rest up to the panel.
        xray_->hide(world_);
        dropCamera();
        showView(world_, true, "");
        phase_ = Phase::Shot;
        afterXRay_ = true;
    }
    if (phase_ == Phase::Fast && tape.phase() == InputTape::Phase::Playing) {
        if (!viewShown_) showView(world_, true, ""); // the reloaded scene's caption
        viewShown_ = true;
        if (tape.framesPlayed() > fastUntil_) phase_ = Phase::Shot;
    }
    if ((phase_ == Phase::Fast || phase_ == Phase::Shot || phase_ == Phase::XRay) && !tape.replaying()) {
        if (xray_->showing()) xray_->hide(world_);
        dropCamera();
        showView(world_, false, "");
        phase_ = Phase::Done;
        tidyPanel();
        // A replay that drifted (a frame the record could not reproduce) leaves a live hunt of
        // a level already paid: never hand that over, go back to the menu and say so.
        if (!replayReachedPanel_) {
            logWarning("REPLAY: the replay did not reach the level's end as the hunt did; back to the menu");
            world_.time().timeScale = 1;
            world_.scenes().load(levels::kMenuScene);
        }
    }
}
