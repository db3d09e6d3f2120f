// The autoplayer: plays a hunt with the input a person has (the look axes, fire, the scope,
// taps on on-screen buttons). It may know where the animals are, but it never sets game
// state: every effect it has goes through the touch controls and the UI's buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace ws {

class GameObject;

/// Where the autoplayer puts its rounds.
enum class AimStyle {
    /// Every round at the heart, which kills at once.
    Heart,
    /// As a new player aims, the same every run: in each ten rounds six at the middle of the
    /// body, one at the heart, two at a leg and one over the back (a miss).
    Body,
};

/// The part of an animal a round is aimed at.
enum class AimSpot { Heart, Body, Leg, Miss };

/// The spot of the `shot`th round (0 first) for `style`.
AimSpot aimSpotOf(AimStyle style, int shot);

/// What the autoplayer has done since it was switched on.
struct AutoplayStats {
    /// Presses of fire that the rifle could take (ammunition left, not reloading).
    int shots = 0;
    /// Shots after which the aimed animal lost health.
    int hits = 0;
    /// On-screen buttons it tapped.
    int taps = 0;
};

/// A world module; inert until switched on. Decides at the end of each frame (step 9) what
/// to feed for the next: look axes toward the chosen target, the scope for distant ones,
/// a fire press once the crosshair rests on it, and a tap on any active button that moves
/// the hunt forward (see kProgressCommands in autoplay.cpp).
class Autoplayer : public FrameService {
public:
    explicit Autoplayer(Engine& world);

    /// Switches the autoplayer on or off. Off, it lets go of the axes it fed.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    /// Also taps buttons that move on to the next level ("next"); off for `validate`, which
    /// plays one level at a time.
    bool advanceLevels = true;
    /// Where it aims (validate --aim).
    AimStyle aimStyle = AimStyle::Heart;
    /// More commands whose buttons it taps (validate's versus run takes the smallest bet, "one").
    std::vector<std::string> extraCommands;

    const AutoplayStats& stats() const { return stats_; }
    /// The animal it aims at now, or null.
    GameObject* target() const { return target_.get(); }

    void frameBegin() override;
    void render() override;

private:
    void feed(float x, float y);
    void aimAndFire();
    void tapButtons();
    GameObject* chooseTarget(Vec3 eye, Vec3 forward);
    bool aimPoint(GameObject* animal, Vec3& point, AimSpot spot = AimSpot::Heart) const;

    Engine& world_;
    bool enabled_ = false;
    // The look axes it holds, fed again at every frame's start.
    float feedX_ = 0, feedY_ = 0;
    AutoplayStats stats_;
    Ref<GameObject> target_;
    Vec3 lastTargetPos_;
    // The target's velocity, smoothed: animals move at the physics steps, not every frame.
    Vec3 targetVel_;
    double velSamples_ = 0;
    bool haveLastPos_ = false;
    // The view's direction a frame ago: a round leaves only once the view has come to rest
    // (a semi-automatic's next round is ready before its kick has settled).
    Vec3 lastForward_;
    double lastShot_ = -1e9;
    double lastTap_ = -1e9;
    double lastScope_ = -1e9;
    double lastSeen_ = 0;
    // The animal shot at and its health then, to count the hit when it drops.
    Ref<GameObject> shotAt_;
    int shotAtHp_ = 0;
    double shotTime_ = 0;
    std::vector<GameObject*> enemies_;
    // An animal it may choose: its score (lower is better), distance and direction from the eye.
    struct Candidate {
        float score;
        float dist;
        Vec3 dir;
        GameObject* animal;
    };
    std::vector<Candidate> candidates_;
};

} // namespace ws
