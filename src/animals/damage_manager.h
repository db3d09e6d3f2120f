// An animal's hit points, its wounds and its death: a rifle hit takes what its zone, the rifle
// and the bullet deal (state/damage_rules.h); a leg hit that leaves it alive wounds it, so it
// runs slowed and bleeds a trail (blood_trail.h). The death retags the animal (unless it is
// the last target), fires its death animation (the animal falls on its side) and removes
// the animal a few seconds on, leaving its body lying in its place (carcass.h).
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "state/damage_rules.h"

namespace ws {
class Registry;
}

class DamageManager : public ws::Behaviour {
public:
    /// Dead-body variants; only their count is used (it bounds the death variant index).
    std::vector<ws::Ref<ws::GameObject>> deadbody;
    /// Not read by the death.
    std::vector<ws::AudioClip> hitsound;
    /// Hit points; 0 or less is dead. Typical 100.
    int hp = 100;
    /// Points of the kill (five times as many for death variant 2). Typical 10.
    int Score = 10;
    /// Hit distance handed with the points, units; nothing sets it, so 0.
    float distancedamage = 0;

    /// Hit by a leg and still alive: slowed, fleeing, bleeding.
    bool wounded = false;

    /// The message a script or clip sends: it kills a live animal, whatever `damage` says;
    /// a dead one is left alone. Rifle hits go through TakeHit.
    void ApplyDamage(int damage);
    /// A rifle hit in `zone` from `distanceM` metres, with the rifle and bullet in use
    /// (carry::currentGun, carry::currentbullet): takes its damage and wounds on a leg.
    rules::HitOutcome TakeHit(rules::HitZone zone, float distanceM);
    /// The wound: run speed halved (once), the herd alerted, the blood trail started.
    void Wound();
    /// Runs the death once hp has reached 0.
    void update() override;
    /// The death: retag, death trigger after 0.1 s, removal after 2.0 s (modes above 3) or
    /// 4.3 s, then the points.
    void Dead(int suffix);
    /// Hands the points to the scene's ScoreKeeper, when it has one.
    void AfterDead(int suffix);
    /// Delayed call "DEATTT": the trigger "die" on the animal's own Animator, switched back on
    /// when the rifle had stopped it.
    void DEATTT();
    /// Delayed call "LeaveBody", just before the removal: the carcass that stays.
    void LeaveBody();

    /// The death step has run.
    bool deathDone() const { return deathDone_; }

    static void bind(ws::Registry& r);

private:
    bool deathDone_ = false;
};
