// A dangerous animal: once the attackers' alert is raised it walks at the hunter and, in
// reach, attacks, draining the health slider of the hunting controller by its damage per
// second of game time. An empty health bar sends it back to its start spot.
//
// The object also carries an Animator (parameters "alert", "Attack", "walk", "isDead", the
// triggers "attack" and "die"), a DamageManager and the body-part colliders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/math.h"
#include "platform/physics.h"

namespace ws {
class Animator;
class Registry;
}
class DamageManager;

class Attack_AI : public ws::Behaviour {
public:
    enum class AnimalTypeenemy : int32_t { E1 = 0, E2 = 1, E3 = 2 };
    enum class AnimalState : int32_t { Idle = 0, Walk = 1, isRun = 2 };
    enum class AnimalType : int32_t {
        Attack = 0, ///< the attack step acts
        Run = 1, AttackCivilian = 2, EndlessMode = 3, DoNothing = 4, Attackmode = 5, Endlessmodes = 6,
        Timeattack = 7, ///< labels: the attacker stands until the alert
        walks = 8,      ///< walks between its walk points
        loin = 9, bear = 10, rino = 11,
    };

    // ---- fields, in declaration order ------------------------------------------------
    /// Any of the three lets the alert start the attack.
    AnimalTypeenemy enemystate = AnimalTypeenemy::E1;
    /// Not read.
    AnimalState animalState = AnimalState::Idle;
    /// Changed at run time: Attack once alerted, walks after the health bar emptied.
    AnimalType animalType = AnimalType::Attack;
    /// The hunter; looked up by the tag "Player" while empty.
    ws::Ref<ws::GameObject> player1;
    /// Not read.
    ws::Ref<ws::GameObject> player2, player3;
    /// Last direction from the animal to its goal.
    ws::Vec3 targetPoint;
    /// Heading that looks along targetPoint.
    ws::Quat targetRotation;
    /// Not read.
    std::vector<ws::Ref<ws::GameObject>> Points;
    /// Index of the current walk target in walkPos, 0-2.
    int index = 1;
    /// Walking and approach speed, units per second. Typical 2.
    float walkSpeed = 2;
    /// Walk points; a walks attacker appends three on its first frame.
    std::vector<ws::Vec3> walkPos;
    /// See walkAnim.
    bool IdleWhileWalking = true;
    /// The attacker created last; other parts re-arm its focus circle.
    static ws::Ref<Attack_AI> ins;
    /// Attack reach in units along the ground, bound included. Typical 2.
    int AttackAnimalMinDistance = 2;
    /// Health taken from the hunter while attacking, units per second of game time (the
    /// health slider holds 2000). Set per species.
    float AttackDamagePerSecond = 300;
    /// The attackers' alert (separate from Animal_Controller's).
    static bool isAlert;
    /// Not read.
    int animalcheck = 0;
    /// Not read.
    ws::Vec3 temmp;
    /// Where the attacker started.
    ws::Vec3 temmp1;
    /// Not read.
    ws::Ref<ws::Camera> mainCamera;
    /// Not read.
    ws::RayHit hit;
    /// Not read. 3.
    static float timeLeft;
    /// The next attack plays in slow motion.
    bool isattackslow = true;
    /// Cleared by the first attack; the death-screen flow re-arms it. The focus circle itself
    /// shows while any attacker is on the hunter.
    bool isattackslowaaa = true;

    // ---- callbacks and operations ----------------------------------------------------
    void awake() override;
    void start() override;
    void update() override;

    /// Attack step: approach, or attack while in range.
    void Attackplayer();
    /// Walk step (walks attackers only).
    void Walk();
    /// Delayed call "walkAnim".
    void walkAnim();
    /// Delayed call "isslowattack": the slow motion ends (animation speed 0.8).
    void isslowattack();
    /// Attacking the hunter now (alive, "Attack" set).
    bool onHunter() const;
    void onDisable() override;
    /// Raises the attackers' alert.
    void Runnfunction();

    static void bind(ws::Registry& r);

private:
    enum Warn : uint32_t { kNoAnimator = 1, kFewWalk = 2, kNoManager = 4, kNoHealth = 8, kNoPlayer = 16 };
    void warnOnce(Warn kind, const std::string& why);
    /// Hit or already in its death state.
    bool killed() const;
    /// Ends an attack: "Attack" cleared, the warning circle follows the others.
    void stopBiting();

    ws::Ref<ws::Animator> anim_;
    ws::Ref<DamageManager> damage_;
    uint32_t warned_ = 0;
};
