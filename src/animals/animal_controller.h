// A hunted animal's movement: walking about, fleeing along a named path, charging the
// hunter and biting him once it reaches him, running an endless-mode lane or hunting the
// level's civilian, and the herd-wide alert that the first shot raises.
//
// The animal object also carries an Animator (the parameters "walk", "alert", "isRun",
// "isDead", "Attack", the triggers "attack" and "die"), a DamageManager, a PathFollower when it
// flees, a kinematic RigidBody with a trigger collider (so that "endPoint" volumes see it)
// and body-part colliders tagged "hit_head", "hit_body" and "hit_arm".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace ws {
class Animator;
class Collider;
class PathFollower;
class Registry;
}

class Animal_Controller : public ws::Behaviour {
public:
    enum class AnimalType : int32_t {
        Attack = 0,         ///< alerted: turns to the hunter, charges while running, bites in reach
        Run = 1,            ///< alerted and running: flees along the path of the nearer start point
        AttackCivilian = 2, ///< walks to the civilian and kills it; ignores the alert
        EndlessMode = 3,    ///< walks while calm, then runs straight ahead in a lane
        DoNothing = 4,      ///< walks or stands; never takes the alert
        jump = 5,           ///< follows the path of its nearer start point from its first frame
    };
    enum class AnimalState : int32_t {
        Idle = 0, ///< stands
        Walk = 1, ///< walks between its walk points while calm
        run = 2,  ///< stands, as Idle does
    };

    // ---- fields, in declaration order ------------------------------------------------
    /// Whether the animal walks about before the alert.
    AnimalState animalState = AnimalState::Idle;
    /// Selects the behaviour.
    AnimalType animalType = AnimalType::Attack;
    /// Walk points; the first frame appends three. Only entries 0-2 are walk targets.
    std::vector<ws::Vec3> walkPos;
    /// Index of the current walk target in walkPos, 0-2.
    int index = 1;
    /// The hunter; looked up by the tag "Player" while empty.
    ws::Ref<ws::GameObject> target;
    /// The civilian an AttackCivilian animal hunts (tag "civillian").
    ws::Ref<ws::GameObject> Civillians;
    /// Last direction from the animal to its goal, world units.
    ws::Vec3 targetPoint;
    /// Heading that looks along targetPoint.
    ws::Quat targetRotation;
    /// Every object tagged "startPoint" (Run and jump animals); each one's parent names a path.
    std::vector<ws::Ref<ws::GameObject>> Points;
    /// The path run has been started (once per animal).
    bool isRunning = false;
    /// The herd-wide alert, raised by the shot. Shared by every animal.
    static bool isAlert;
    /// Walking speed in units per second (typical 2); also the turn rate of a charge.
    float walkSpeed = 2;
    /// Flee path speed and endless lane speed, units per second (typical 5).
    float runSpeed = 5;
    /// Not read by any behaviour; kept for the scenes that set it.
    ws::Ref<ws::GameObject> playssss;
    /// See walkAnim.
    bool IdleWhileWalking = true;
    /// Reach in units (bound included): an AttackCivilian animal strikes the civilian, an
    /// Attack animal the hunter (measured along the ground) from this distance. Typical 2.
    int AttackAnimalMinDistance = 2;
    /// Health an Attack animal takes from the hunter while it bites him, units per second of
    /// game time (the health slider holds 2000). Set per species.
    float AttackDamagePerSecond = 200;

    // ---- callbacks and operations ----------------------------------------------------
    void start() override;
    void update() override;
    void onTriggerEnter(ws::Collider& other) override;

    /// Walk step: toward walkPos[index]; a fresh target within 2 units of it.
    void walk();
    /// Flee step: starts the path of the nearer start point once.
    void Run();
    /// Charge step: turns to the hunter and runs at 4 units per second while "isRun" is set;
    /// within reach it stops and bites, draining the health slider by AttackDamagePerSecond.
    /// An empty health bar sends it back to where it started, to charge again.
    void Attack();
    /// Civilian-attack step.
    void AttackCivilian();
    /// Endless-mode lane step: x pulled to -7 or +7, straight ahead along +z.
    void lane();
    /// Delayed call "walkAnim": the next walk leg.
    void walkAnim();
    /// Delayed call "Ondeads": the civilian's trigger "dead".
    void Ondeads();
    /// Wakes an idle animal: it starts walking about where it stands.
    void isactiveessse();
    /// Flight of a wounded animal with no flight path (a calm one): straight away from the
    /// hunter at its run speed (the wound has halved it) for kWoundedFleeMetres, then it
    /// walks about again where it stopped.
    void fleeWounded();

    /// Metres a wounded calm animal runs before it walks again.
    static constexpr float kWoundedFleeMetres = 25;
    /// Metres it has run since its wound.
    float woundedFled = 0;

    /// Biting the hunter now (alive, in reach).
    bool onHunter() const { return biting_; }

    static void bind(ws::Registry& r);
    void onDisable() override;
    void onDestroy() override;

private:
    enum Warn : uint32_t {
        kNoAnimator = 1, kFewPoints = 2, kNoFollower = 4, kNoPath = 8, kNoCivilian = 16, kFewWalk = 32,
        kNoManager = 64, kCivilianNoAnimator = 128, kNoStartParent = 256, kNoHealth = 512,
    };
    /// Logs `why` once per animal for that kind of problem.
    void warnOnce(Warn kind, const std::string& why);
    bool walkable();
    /// Wounded, of the calm kind, and not yet as far as its flight goes.
    bool fleesWounded() const;
    /// Its DamageManager's health is gone (dead, whether or not the death state was entered).
    bool shot() const;
    /// Ends a bite: the attack state goes and the warning circle follows the others.
    void stopBiting();

    /// Where the animal stood at its first frame.
    ws::Vec3 startSpot_;
    bool biting_ = false;

    ws::Ref<ws::Animator> anim_;
    ws::Ref<ws::PathFollower> follower_;
    uint32_t warned_ = 0;
};
