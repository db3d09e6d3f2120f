// Bullet flight and hits: the bullet sweeps what it covered since the last physics step,
// resolves hits nearest first (push, civilian failure, the shot's one score, the zone's
// damage, the hit receiver, the damage message for parts that deal none), and tells the
// action camera's preset what it will reach.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/physics.h"
#include "state/damage_rules.h"

namespace ws {
class Registry;
}

class AS_BulletHiter;
class DamageManager;

/// The animal a part belongs to: the nearest object upward (itself included) that carries a
/// DamageManager, else the top of its hierarchy. Level groups hold the animals, so "the root"
/// of a part would be the group rather than the animal.
ws::GameObject* animalOf(ws::GameObject* part);

/// The zone a hit on an animal part reads as, for a round flying along `dir` (world, unit
/// length): the part's tag, and for the torso whether the round's path through its box
/// reaches the front third (heart and lungs) or not.
rules::HitZone zoneOf(const ws::RayHit& hit, ws::GameObject& part, ws::Vec3 dir);

/// One round's hit on an animal, as it was dealt: handed to `AS_Bullet::onShotRecord` once
/// for every animal part a round strikes.
struct ShotRecord {
    ws::GameObject* animal = nullptr;
    rules::HitZone zone = rules::HitZone::Body;
    /// From the muzzle to the hit, metres.
    float distance = 0;
    /// Where the round struck, and where it left the muzzle (world).
    ws::Vec3 point, muzzle;
    /// Hit points before the hit.
    int hpBefore = 0;
    /// What the hit dealt (all zero for a part that deals no damage).
    rules::HitOutcome outcome;
    /// This hit took the animal's last hit points.
    bool kills = false;
};

/// What the bullet-follow camera presets hear of a bullet. The action camera implements it;
/// a bullet with no action camera in its world makes none of these calls.
class BulletPresetHooks {
public:
    virtual ~BulletPresetHooks() = default;
    virtual void Shoot(ws::GameObject* bullet) = 0;
    virtual void FirstDetected(ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) = 0;
    virtual void TargetDetected(ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) = 0;
    virtual void TargetHited(ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) = 0;
    virtual void OnBulletDestroy() = 0;
};

/// The world's link to its action camera: the camera sets `presets` to its current preset
/// (and clears it when it goes); bullets read it once when they are made.
class ActionCameraLink {
public:
    explicit ActionCameraLink(ws::Engine&) {}
    /// The component that owns the preset (its lifetime guards `presets`).
    ws::Ref<ws::Component> owner;
    BulletPresetHooks* presets = nullptr;
    /// The current preset, or null when there is no action camera.
    BulletPresetHooks* GetPresets() const { return owner ? presets : nullptr; }
};

/// One hit of a sweep, for the ordering.
struct casthit {
    int index = 0;
    float distance = 0;
    std::string name;
};

class AS_Bullet : public ws::Behaviour {
public:
    /// The next scoring hit zone is scored (armed by every shot, cleared by the first score).
    static bool isheadshot;
    /// Told of every hit on an animal, when set (a journal, a test); null by default.
    static void (*onShotRecord)(const ShotRecord&);
    /// The kill replay's ear for the same records (set when the hunt registers).
    static inline void (*onShotForReplay)(const ShotRecord&) = nullptr;
    /// Layer mask of the sweep: every layer but 2, 4, 26, 27 and 29.
    static constexpr int ignoreWalkThru = -738197525;

    /// Impact effect where the bullet strikes something without a receiver.
    ws::Ref<ws::GameObject> ParticleHit;
    /// Parent the impact effect to the struck collider.
    bool ParticleSticky = false;
    /// Steer toward a locked target while flying.
    bool Homing = true;
    /// Damage carried. Typical 10.
    int Damage = 10;
    std::string DamageMethodName = "ApplyDamage";
    /// Sent up from the bullet's own object on every hit; empty sends nothing (no part of the
    /// game listens for it today).
    std::string DoHitMethodName;
    /// Speed, units per second. Typical 100.
    float MuzzleVelocity = 100;
    /// Seconds before the bullet goes in any case.
    float LifeTime = 1;
    /// Delay of the destruction once spent, seconds.
    float DestroyDuration = 2;
    /// Force pushed into a struck rigid body, newtons.
    int HitForce = 500;
    int HitCountMax = 10;
    bool DestroyWhenHit = true;
    /// Look-ahead ray during flight, units.
    float RunningRaylength = 40;
    /// Sweep length of the first sweep, units.
    float FirstRaylength = 20;
    /// Straight look-ahead length at launch, and the steps of the ballistic look-ahead.
    float DetectorLength = 2000;
    std::vector<std::string> IgnoreTag{"Player"};
    std::vector<std::string> DestroyerTag{"scene"};
    float HitDistance = 0;
    int layer = 0;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    /// A fired round that struck no animal shows "MISS" (when spent, or at the latest here).
    void onDestroy() override;

    /// Sweeps the stretch covered; true when a hit was resolved.
    bool sweep(bool first);
    /// The launch look-aheads.
    void straightLookAhead();
    void ballisticLookAhead();
    void runningLookAhead();

    bool destroyed() const { return destroyed_; }
    bool hited() const { return hited_; }
    bool firsthited() const { return firsthited_; }
    int hitcount() const { return hitcount_; }
    ws::GameObject* targetLocked() const { return targetLocked_.get(); }
    float runningmMagnitude() const { return runningmMagnitude_; }

    static void bind(ws::Registry& r);

private:
    bool passesTags(const ws::Collider* c) const;
    void resolve(const ws::RayHit& hit, ws::Vec3 dir, bool first);
    void tellMiss();

    bool hited_ = false, firsthited_ = false, destroyed_ = false;
    bool fired_ = false, struckAnimal_ = false, missTold_ = false; // started; hit an animal; said MISS
    BulletPresetHooks* actionPreset_ = nullptr;
    ws::Ref<ws::Component> presetOwner_;
    ws::Vec3 pointShoot_{}, initialPosition_{}, initialVelocity_{}, initialDirection_{};
    std::vector<ws::Ref<ws::Collider>> hittedList_;
    ws::Ref<ws::GameObject> targetLocked_;
    ws::Vec3 targetLockedOffset_{};
    float runningmMagnitude_ = 0.2f;
    ws::Vec3 latestPosition_{};
    int hitcount_ = 0;
    bool targetdetected_ = false;
    // Reused every step: no allocation while flying.
    std::vector<ws::RayHit> hits_;
    std::vector<casthit> casts_;
    ws::Ref<ws::RigidBody> body_;
    BulletPresetHooks* preset() const;
};

/// A shootable part of an animal.
class AS_BulletHiter : public ws::Behaviour {
public:
    /// When set, a scoring hit shows the score-bonus panel.
    ws::Ref<ws::GameObject> ParticleHit;
    ws::Ref<ws::GameObject> ParticleFlow;
    float ParticleLifeTime = 2;
    float ParticleParticleFlowLifeTime = 2;
    /// The animal; the root of the part's hierarchy when empty.
    ws::Ref<ws::GameObject> RootObject;
    /// Wound effect.
    ws::Ref<ws::GameObject> DecayFX;
    float DecayDuration = 5;
    std::vector<ws::AudioClip> Sounds;

    void awake() override;
    /// The hit: the wound effect along the bullet's path.
    virtual void OnHit(const ws::RayHit& hit, AS_Bullet& bullet);
    /// The animal's keeper this part deals the rifle's damage to; null for a part that
    /// deals none.
    virtual DamageManager* damageKeeper() const { return nullptr; }

    static void bind(ws::Registry& r);
};

class Hit_Head : public AS_BulletHiter {
public:
    int Suffix = 0;
    /// Kept for the scenes that set it; the zone decides the damage (state/damage_rules.h).
    float DamageMult = 1;
    ws::Ref<DamageManager> damageManage;
    int layer = 0;
    bool isonetime = false;
    void start() override;
    void OnHit(const ws::RayHit& hit, AS_Bullet& bullet) override;
    DamageManager* damageKeeper() const override;
    static void bind(ws::Registry& r);
};

class Hit_Body : public AS_BulletHiter {
public:
    int Suffix = 0;
    /// Kept for the scenes that set it; the zone decides the damage (state/damage_rules.h).
    float DamageMult = 1;
    ws::Ref<DamageManager> damageManage;
    void start() override;
    void OnHit(const ws::RayHit& hit, AS_Bullet& bullet) override;
    DamageManager* damageKeeper() const override;
    /// Hides the score-bonus panel.
    void AAsa();
    static void bind(ws::Registry& r);
};

class Hit_Normal : public AS_BulletHiter {
public:
    static void bind(ws::Registry& r);
};
