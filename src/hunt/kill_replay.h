// The kill replay: the complete panel's REPLAY plays the level's last kill again from the
// input tape (platform/input_tape.h): the level reloads, the recorded frames run fast and
// silent up to shortly before the kill shot, the shot itself at normal speed (the bullet
// camera follows it as it did), and at the impact the picture holds on the x-ray cut-away
// (kill_xray.h) with the struck zone named. The replay ends where the complete panel came up,
// with the reward view on it; the store is sandboxed throughout, so nothing is paid twice and
// the journal and stars never see the replay.
//
// The hunting controller tells it what happened: the level's start, every frame, the kill
// that emptied the tally, the complete panel. The hunt's state checksum is taken at that
// kill, in the hunt and in its replay, so a test can see that the replay came out the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "state/damage_rules.h"

namespace ws {
class GameObject;
}
struct ShotRecord;
class KillXRay;

class KillReplay : public ws::FrameService {
public:
    enum class Phase { None, Ready, Fast, Shot, XRay, Done };
    /// Real seconds of the kill shot played at normal speed before the round leaves.
    static constexpr double kLeadSeconds = 1.5;
    /// Real seconds the x-ray holds the impact.
    static constexpr double kXRaySeconds = 3.0;

    explicit KillReplay(ws::Engine& world);
    ~KillReplay() override;
    static KillReplay& of(ws::Engine& world) { return world.module<KillReplay>(); }

    // ---- what the hunt tells it -----------------------------------------------------------
    void levelStarted();
    /// Every frame of the hunting controller.
    void huntFrame(int shots);
    /// A round struck an animal part (the rifle's shot record).
    void shotRecorded(const ShotRecord& rec);
    /// The tally found no target left.
    void killed();
    /// The complete panel came up (`panel` is it).
    void completePanelShown(ws::GameObject* panel);

    /// The REPLAY button: false (and why) when there is no kill of this level to replay.
    bool start(std::string& why);

    Phase phase() const { return phase_; }
    static const char* phaseName(Phase p);
    /// Whether REPLAY would play the kill: one was recorded, up to its complete panel, in this scene.
    bool available();
    /// The checksums at the kill, in the hunt and in its latest replay (0 until taken).
    uint64_t killChecksum() const { return killChecksum_; }
    uint64_t replayChecksum() const { return replayChecksum_; }
    /// The struck zone's word of the kill shot ("HEAD", "HEART", "LUNGS", "LEG"), "" before one.
    const std::string& zoneWord() const { return zoneWord_; }

    void frameBegin() override;
    /// Places the replay's own camera beside the animal while the x-ray holds the picture;
    /// drawing only (the simulation never looks through it).
    void render() override;

private:
    void tidyPanel();
    void dropCamera();

    ws::Engine& world_;
    Phase phase_ = Phase::None;
    int shots_ = 0;
    // Frames of the record (InputTape::framesRecorded at the time).
    size_t shotFrame_ = 0, hitFrame_ = 0, candidateHit_ = 0, killFrame_ = 0, panelFrame_ = 0, fastUntil_ = 0;
    bool viewShown_ = false, afterXRay_ = false;
    bool killSeen_ = false;
    rules::HitZone zone_ = rules::HitZone::Body, candidateZone_ = rules::HitZone::Body;
    uint64_t killChecksum_ = 0, replayChecksum_ = 0;
    bool replayKillTaken_ = false;
    // Whether the replayed level reached its complete panel again (it drifted if not).
    bool replayReachedPanel_ = false;
    std::string zoneWord_;
    ws::Ref<ws::GameObject> panel_;
    ws::Ref<ws::GameObject> camera_;
    ws::Vec3 xrayEye_, xrayAt_;
    std::unique_ptr<KillXRay> xray_;
};
