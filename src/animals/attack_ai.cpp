/*
 * Drives an attacker that wanders until a shared alert turns it on the hunter. Each frame update()
 * runs the attack step, then drains health while the Animator's "Attack" flag is set, then runs
 * the walk step, which acts only for the type walks. That flag is the sole record of a bite in
 * progress: Attackplayer() raises it and stopBiting() clears it. When the hunter's health runs
 * out, the attacker returns to its start spot as a walker, and a standing alert sends it out
 * again.
 */
#include "animals/attack_ai.h"

#include "animals/bite.h"
#include "animals/damage_manager.h"
#include "animals/walking.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "state/hunt_board.h"

using namespace ws;

ws::Ref<Attack_AI> Attack_AI::ins;
// Shared by all attackers but separate from Animal_Controller::isAlert; raising one does not raise
// the other.
bool Attack_AI::isAlert = false;
float Attack_AI::timeLeft = 3;

namespace {

Engine& world() { return *Engine::current(); }

const std::vector<std::string> kEnemyNames = {"E1", "E2", "E3"};
const std::vector<std::string> kStateNames = {"Idle", "Walk", "isRun"};
const std::vector<std::string> kTypeNames = {"Attack",     "Run",        "AttackCivilian", "EndlessMode",
                                             "DoNothing",  "Attackmode", "Endlessmodes",   "Timeattack",
                                             "walks",      "loin",       "bear",           "rino"};

// Accepts an empty reference, so optional scene objects need no check by the caller.
void show(const Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

} // namespace

void Attack_AI::warnOnce(Warn kind, const std::string& why) {
    if (warned_ & kind) return;
    warned_ |= kind;
    logWarning("ANIMALS: Attack_AI on '" + gameObject()->path() + "': " + why);
}

// With several attackers, ins refers to the one that woke last.
void Attack_AI::awake() { ins = this; }

bool Attack_AI::killed() const {
    // Dead from the hit on, not only once the death animation has begun.
    if (anim_ && anim_->getBool("isDead")) return true;
    const DamageManager* dm = damage_.get();
    return dm && dm->hp <= 0;
}

void Attack_AI::start() {
    GameObject* self = gameObject();
    // The spot to which update() returns the attacker after the hunter goes down.
    temmp1 = self->position();
    self->setParent(nullptr, true);
    // Static, so each attacker that starts calms all the others too.
    isAlert = false;
    Random& rnd = world().random();
    index = rnd.range(0, 2);
    isattackslowaaa = true;
    anim_ = self->getComponent<Animator>();
    damage_ = self->getComponent<DamageManager>();
    if (!anim_) warnOnce(kNoAnimator, "no Animator on the object; the attacker stands");
    // Other types get no walk points here; update() adds them if such an attacker ever has to
    // walk.
    if (animalType == AnimalType::walks) {
        if (anim_) anim_->setBool("walk", true);
        animals::appendWalkPoints(walkPos, self->position(), rnd);
    }
    while (index == 0) index = rnd.range(0, 2);
}

void Attack_AI::update() {
    Animator* a = anim_.get();
    if (!a) return;
    const int state = int(enemystate);
    // The type is switched after the attack step, so a walker spends its first alerted frame
    // changing type and charges from the next one. An enemystate outside 0-2 ignores the alert.
    if (isAlert && state >= 0 && state <= 2) {
        Attackplayer();
        animalType = AnimalType::Attack;
    }
    // Attackplayer() may have raised the flag a moment ago, so the first drain falls in the same
    // frame as the start of the attack. Death is tested before the slider, so that a dead
    // attacker's bite ends even when there is no health bar.
    if (a->getBool("Attack")) {
        HuntBoard* gm = HuntBoard::live();
        Slider* health = gm ? gm->PLAYERHEALTH.get() : nullptr;
        if (killed()) {
            // A dead attacker bites no more: its attack ends with its life, not with its body.
            stopBiting();
        } else if (!health) {
            warnOnce(gm ? kNoHealth : kNoManager,
                     gm ? "the gameManager has no PLAYERHEALTH slider to drain" : "no gameManager to drain health from");
        } else if (animals::bite(*health, AttackDamagePerSecond, float(world().time().deltaTime))) {
            // The hunter is down: back to the start spot; the alert sends it at him again.
            GameObject* self = gameObject();
            // Clearing "Attack" along with the move makes the next arrival count as a new attack.
            // As the type is now walks, Walk() below already takes a step this frame.
            self->setPosition(temmp1);
            animalType = AnimalType::walks;
            a->setBool("walk", true);
            stopBiting();
            // An attacker that never walked has no walk points: it walks about its start spot.
            if (walkPos.size() < animals::kWalkPoints) animals::appendWalkPoints(walkPos, temmp1, world().random());
        }
    }
    // Comes after the attack step, so a hunter found here is first attacked in the next frame.
    if (!player1) player1 = world().findWithTag("Player");
    Walk();
}

// "alert" is set before the hunter is looked for, so the animation reacts even when there is
// nobody to charge. Killed attackers and types other than Attack leave at once.
void Attack_AI::Attackplayer() {
    Animator* a = anim_.get();
    if (!a || animalType != AnimalType::Attack || killed()) return;
    a->setBool("alert", true);
    GameObject* hunter = player1.get();
    if (!hunter) {
        warnOnce(kNoPlayer, "no object tagged \"Player\" to attack; the attacker stands");
        return;
    }
    GameObject& self = *gameObject();
    if (animals::inReach(self.position(), hunter->position(), float(AttackAnimalMinDistance))) {
        // Only the transition into reach runs this block; the "attack" trigger below it is set on
        // every frame in reach.
        if (!a->getBool("Attack")) {
            // The attack begins: its first one plays in slow motion for five seconds.
            HuntBoard* gm = HuntBoard::live();
            invoke("isslowattack", 5.0);
            isattackslowaaa = false;
            // At speed 0.2 a one-second animation takes five seconds. isslowattack() later clears
            // isattackslow, so further attacks do not drop to this speed.
            if (isattackslow) a->speed = 0.2f;
            a->setBool("Attack", true);
            if (gm) show(gm->isdeathefect, true);
            else warnOnce(kNoManager, "no gameManager to show the attack on");
            animals::refreshAttackWarning();
        }
        a->setTrigger("attack");
        return;
    }
    Vec3 goal = hunter->position();
    goal.y = self.position().y;
    const float dt = float(world().time().deltaTime);
    animals::turnToward(self, goal, 2.0f * dt, targetPoint, targetRotation);
    // Moves at walkSpeed without waiting for "isRun", unlike the charge in Animal_Controller.
    self.setPosition(self.position() + self.forward() * (dt * walkSpeed));
}

// Ends the slow motion at 0.8, not at full speed, and the Animator stays there for later attacks.
void Attack_AI::isslowattack() {
    if (Animator* a = anim_.get()) a->speed = 0.8f;
    isattackslow = false;
}

bool Attack_AI::onHunter() const { return anim_ && anim_->getBool("Attack") && !killed(); }

// The flag is cleared before the warning is refreshed because onHunter() reads it. With no bite
// on, the call does nothing.
void Attack_AI::stopBiting() {
    Animator* a = anim_.get();
    if (!a || !a->getBool("Attack")) return;
    a->setBool("Attack", false);
    a->resetTrigger("attack");
    animals::refreshAttackWarning();
}

// No update will follow to notice the end of the bite, so it is closed here.
void Attack_AI::onDisable() { stopBiting(); }

void Attack_AI::Walk() {
    if (animalType != AnimalType::walks) return;
    Animator* a = anim_.get();
    if (!a) return;
    if (walkPos.size() < animals::kWalkPoints) {
        warnOnce(kFewWalk, "walkPos holds " + std::to_string(walkPos.size()) +
                               " points, fewer than the three a walk needs; the attacker stands");
        return;
    }
    // index is a registered field, so a scene can set it outside the three walk targets.
    if (index < 0 || index >= int(animals::kWalkPoints)) {
        warnOnce(kFewWalk, "index " + std::to_string(index) + " is not a walk target (0-2); the attacker stands");
        return;
    }
    animals::walkStep({*gameObject(), *a, *this, walkPos, index, targetPoint, targetRotation, walkSpeed},
                      float(world().time().deltaTime), world().random());
}

void Attack_AI::walkAnim() {
    Animator* a = anim_.get();
    if (!a) return;
    // Both branches end with "walk" set; the setting only decides whether a random number is drawn
    // on the way.
    if (!IdleWhileWalking) {
        // The game draws a pause it never waits for; the draw stays so runs repeat.
        a->setBool("walk", false);
        (void)world().random().range(3, 5);
    }
    a->setBool("walk", true);
}

// Alerts every attacker at once; each reacts in its own next update().
void Attack_AI::Runnfunction() { isAlert = true; }

// invoke("isslowattack") uses the same text as the operation registered here, so the two have to
// change together.
void Attack_AI::bind(Registry& r) {
    r.type<Attack_AI>("Attack_AI")
        .instanceField("ins", &Attack_AI::ins)
        .enumField("enemystate", &Attack_AI::enemystate, &kEnemyNames)
        .enumField("animalState", &Attack_AI::animalState, &kStateNames)
        .enumField("animalType", &Attack_AI::animalType, &kTypeNames)
        .field("player1", &Attack_AI::player1)
        .field("player2", &Attack_AI::player2)
        .field("player3", &Attack_AI::player3)
        .field("targetPoint", &Attack_AI::targetPoint)
        .field("Points", &Attack_AI::Points)
        .field("index", &Attack_AI::index)
        .field("walkSpeed", &Attack_AI::walkSpeed)
        .field("walkPos", &Attack_AI::walkPos)
        .field("IdleWhileWalking", &Attack_AI::IdleWhileWalking)
        .field("AttackAnimalMinDistance", &Attack_AI::AttackAnimalMinDistance)
        .field("AttackDamagePerSecond", &Attack_AI::AttackDamagePerSecond)
        .staticField("isAlert", &Attack_AI::isAlert)
        .field("animalcheck", &Attack_AI::animalcheck)
        .field("temmp", &Attack_AI::temmp)
        .field("temmp1", &Attack_AI::temmp1)
        .field("mainCamera", &Attack_AI::mainCamera)
        .staticField("timeLeft", &Attack_AI::timeLeft)
        .field("isattackslow", &Attack_AI::isattackslow)
        .field("isattackslowaaa", &Attack_AI::isattackslowaaa)
        .op("Attackplayer", &Attack_AI::Attackplayer)
        .op("Walk", &Attack_AI::Walk)
        .op("walkAnim", &Attack_AI::walkAnim)
        .op("isslowattack", &Attack_AI::isslowattack)
        .op("Runnfunction", &Attack_AI::Runnfunction);
}
