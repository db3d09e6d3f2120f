#include "animals/damage_manager.h"

#include "animals/animal_controller.h"
#include "animals/attack_ai.h"
#include "animals/blood_trail.h"
#include "animals/carcass.h"
#include "platform/paths_follow.h"
#include "state/hunt_rules.h"
#include "platform/animation.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "state/carry_over.h"
#include "state/hunt_board.h"

using namespace ws;

void DamageManager::ApplyDamage(int) {
    if (hp >= 1) hp = 0;
}

rules::HitOutcome DamageManager::TakeHit(rules::HitZone zone, float distanceM) {
    const rules::HitOutcome out =
        rules::resolveHit(zone, rules::riflePower(carry::currentGun), rules::rifleRange(carry::currentGun),
                          rules::bulletDamage(carry::currentbullet), distanceM, hp);
    if (hp <= 0) return out;
    hp = out.hpLeft;
    if (out.wounds) Wound();
    return out;
}

void DamageManager::Wound() {
    GameObject* self = gameObject();
    if (!wounded) {
        wounded = true;
        // A broken leg: half speed, on the flight path and on a charge alike.
        if (auto* ac = self->getComponent<Animal_Controller>()) {
            ac->runSpeed *= 0.5f;
            ac->walkSpeed *= 0.5f;
            if (auto* f = self->getComponent<PathFollower>(); f && ac->isRunning) f->speed *= 0.5f;
        }
        if (auto* ai = self->getComponent<Attack_AI>()) ai->walkSpeed *= 0.5f;
    }
    Animal_Controller::isAlert = true;
    Attack_AI::isAlert = true;
    BloodTrail* trail = self->getComponent<BloodTrail>();
    if (!trail) trail = self->addComponent<BloodTrail>();
    trail->drop();
}

void DamageManager::update() {
    if (hp > 0 || deathDone_) return;
    deathDone_ = true;
    const int n = int(deadbody.size());
    // No variants: variant 0 (a draw from 0 to -1 would give -1).
    Dead(n > 0 ? Engine::current()->random().range(0, n - 1) : 0);
}

void DamageManager::Dead(int suffix) {
    Engine& w = *Engine::current();
    deathDone_ = true;
    hp = 0;
    GameObject* self = gameObject();
    int targets;
    if (HuntBoard* gm = HuntBoard::live()) {
        targets = gm->totalTarget;
    } else {
        // Without a hunting controller the live count stands in for its tally.
        logWarning("ANIMALS: DamageManager on '" + self->path() + "': no gameManager; the live targets are counted instead");
        targets = w.countTag("Enemy");
    }
    // The last target keeps "Enemy" until its body goes, which gives the death camera time.
    if (targets >= 2) self->setTag("DeadEnemy");
    invoke("DEATTT", 0.1);
    const double removal = modes::isCampaign(modes::of(carry::currentMode)) ? 4.3 : 2.0;
    // The body it leaves takes its place a moment before it goes, lying as the clip left it.
    invoke("LeaveBody", removal - 0.05);
    w.destroy(self, removal);
    AfterDead(suffix);
}

void DamageManager::AfterDead(int suffix) {
    const int points = suffix == 2 ? Score * 5 : Score;
    if (ScoreKeeper* k = Engine::current()->findObjectOfType<ScoreKeeper>()) k->add(points, distancedamage);
}

void DamageManager::DEATTT() {
    if (Animator* a = gameObject()->getComponent<Animator>()) {
        // The rifle holds a far last target still for its long shot (its Animator off); it
        // falls all the same, also under the death camera.
        if (!a->enabled()) a->setEnabled(true);
        a->setTrigger("die");
    } else logWarning("ANIMALS: DamageManager on '" + gameObject()->path() + "': no Animator to play the death; the kill is not counted");
}

void DamageManager::LeaveBody() { leaveCarcass(*Engine::current(), *gameObject()); }

void DamageManager::bind(Registry& r) {
    r.type<DamageManager>("DamageManager")
        .field("deadbody", &DamageManager::deadbody)
        .field("hitsound", &DamageManager::hitsound)
        .field("hp", &DamageManager::hp)
        .field("Score", &DamageManager::Score)
        .field("distancedamage", &DamageManager::distancedamage)
        .field("wounded", &DamageManager::wounded)
        .op("ApplyDamage", &DamageManager::ApplyDamage)
        .op("Wound", &DamageManager::Wound)
        .op("Dead", &DamageManager::Dead)
        .op("AfterDead", &DamageManager::AfterDead)
        .op("DEATTT", &DamageManager::DEATTT)
        .op("LeaveBody", &DamageManager::LeaveBody);
}
