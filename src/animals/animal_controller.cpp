/*
 * Moves one animal per frame, choosing the step from its type, its Animator's flags and an alert
 * shared by the whole herd. start() caches the components and gathers start points, the civilian
 * or walk points, so it must run before update(). update() then settles death, wounded flight,
 * alert and calm behaviour in that order, and the first branch that applies usually ends the
 * frame. The Animator's booleans link code and animation: the code writes "alert" and "walk", and
 * movement waits for flags such as "isRun" that animation states set. Missing scene objects are
 * logged once per kind and leave the animal standing.
 */
#include "animals/animal_controller.h"

#include <algorithm>

#include "animals/bite.h"
#include "animals/damage_manager.h"
#include "animals/walking.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths_follow.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "state/hunt_board.h"

using namespace ws;

// Static, so one write reaches every animal; each copies it into its own Animator in update() or
// lane().
bool Animal_Controller::isAlert = false;

namespace {

// Dereferences the current engine without a check, so call it only while an engine is running.
Engine& world() { return *Engine::current(); }
float frameTime() { return float(world().time().deltaTime); }

// Names are matched to enum values by position: "jump" sits at 5 because AnimalType::jump is 5.
// bind() passes these lists by address, so they have to live as long as the registration.
const std::vector<std::string> kTypeNames = {"Attack", "Run", "AttackCivilian", "EndlessMode", "DoNothing", "jump"};
const std::vector<std::string> kStateNames = {"Idle", "Walk", "run"};

} // namespace

// Each kind is a single bit in warned_. With warned_ at 32 (kFewWalk), a kNoPath warning (8) still
// logs and leaves 40, while a second kFewWalk is dropped even if its text differs. This lets the
// per-frame steps report a problem without flooding the log.
void Animal_Controller::warnOnce(Warn kind, const std::string& why) {
    if (warned_ & kind) return;
    warned_ |= kind;
    logWarning("ANIMALS: Animal_Controller on '" + gameObject()->path() + "': " + why);
}

// The random draws run in a fixed order (index, walk points, then redraws of index), so moving one
// changes the sequence that later draws get.
void Animal_Controller::start() {
    Random& rnd = world().random();
    index = rnd.range(0, 2);
    GameObject* self = gameObject();
    // Detached so the animal moves on its own, wherever its group sits.
    self->setParent(nullptr, true);
    // Attack() puts the animal back here after it has emptied the hunter's health.
    startSpot_ = self->position();
    // The flag is static, so every animal that starts clears the alert for the whole herd.
    isAlert = false;
    anim_ = self->getComponent<Animator>();
    follower_ = self->getComponent<PathFollower>();
    if (!anim_) warnOnce(kNoAnimator, "no Animator on the object; the animal stands");

    // Only these two types call Run(), which needs the start points. assign() replaces whatever
    // the scene had put in Points.
    if (animalType == AnimalType::Run || animalType == AnimalType::jump) {
        std::vector<GameObject*> found;
        world().findAllWithTag("startPoint", found);
        Points.assign(found.begin(), found.end());
    } else if (animalType == AnimalType::AttackCivilian) {
        if (anim_) anim_->setBool("walk", true);
        // Looked up once; if nothing carries the tag now, AttackCivilian() warns and the animal
        // stays where it is.
        Civillians = world().findWithTag("civillian");
    }
    // The points are appended, not replaced. If the scene already supplied three, the new ones
    // land at 3-5 and the scene's own stay the walk targets.
    if (animalState == AnimalState::Walk && animalType != AnimalType::AttackCivilian) {
        if (anim_) anim_->setBool("walk", true);
        animals::appendWalkPoints(walkPos, self->position(), rnd);
    }
    // The first leg never aims at the spot the animal stands on.
    while (index == 0) index = rnd.range(0, 2);
}

// Does the walking part of start() on demand, with points drawn around the present position.
// update() looks at AnimalState::Walk only while "alert" is off, so an alerted animal does not
// begin to walk because of this call.
void Animal_Controller::isactiveessse() {
    animalState = AnimalState::Walk;
    Random& rnd = world().random();
    if (animalType != AnimalType::AttackCivilian) {
        if (anim_) anim_->setBool("walk", true);
        animals::appendWalkPoints(walkPos, gameObject()->position(), rnd);
    }
    while (index == 0) index = rnd.range(0, 2);
}

// The order of the branches is the priority: death blocks every movement step below, wounded
// flight beats the alert, and the alert beats walking.
void Animal_Controller::update() {
    Animator* a = anim_.get();
    if (!a) return;
    // Placed before the search for the hunter, so this type can start its path even when no
    // "Player" exists. Later calls return early once isRunning is set.
    if (animalType == AnimalType::jump) Run();
    // The search repeats each frame until it succeeds, and until then nothing below runs, walking
    // included.
    if (!target) {
        target = world().findWithTag("Player");
        if (!target) return;
    }
    // An EndlessMode animal copies the alert here only within 100 units of the hunter; at 120
    // units its flag keeps the last value. AttackCivilian and DoNothing are left out, so the
    // herd's alert does not reach them.
    const bool copiesAlert = animalType == AnimalType::Attack || animalType == AnimalType::Run ||
                             animalType == AnimalType::jump ||
                             (animalType == AnimalType::EndlessMode &&
                              distance(target->position(), gameObject()->position()) <= 100.0f);
    if (copiesAlert) a->setBool("alert", isAlert);

    // A shot animal stops at once, even before its death state is entered (the last target's
    // machine is frozen for the bullet camera and may never get there): a body must not run
    // on into an exit and fail a level that was won.
    const bool dead = a->getBool("isDead") || shot();
    const bool alert = a->getBool("alert");
    // Covers the cases in which Attack() will not be called this frame and so could not end a bite
    // itself. It costs nothing when no bite is on.
    if (dead || !alert || animalType != AnimalType::Attack) stopBiting();
    // Must come before the alert branch: fleeWounded() sets "alert" itself, and a DoNothing animal
    // entering that branch would return without moving.
    if (!dead && fleesWounded()) {
        fleeWounded();
        return;
    }
    if (!dead && alert && animalType != AnimalType::EndlessMode) {
        // The flight waits for "isRun", which AnimationScript sets when a state with the keyword
        // "run" is entered, so the body does not slide off before the run animation.
        if (animalType == AnimalType::Run) {
            if (a->getBool("isRun")) Run();
        } else if (animalType == AnimalType::Attack) {
            Attack();
        }
        return;
    }
    if (!dead && animalType == AnimalType::AttackCivilian) {
        AttackCivilian();
        return;
    }
    // An EndlessMode animal in the Walk state also passes here while calm; it reaches lane() below
    // only once alerted.
    if (!dead && animalState == AnimalState::Walk && !alert) {
        walk();
        return;
    }
    // Reached by dead animals and by those with no step of their own this frame. For types other
    // than DoNothing a dead animal ends in the last branch, where a path already under way is
    // stopped.
    if (animalType == AnimalType::EndlessMode && !dead) {
        lane();
    } else if (animalType == AnimalType::DoNothing) {
        a->setBool("alert", false);
    } else if (PathFollower* f = follower_.get()) {
        f->stop();
    }
}

// The distance limit makes this a single flight: woundedFled only grows in this class, so once it
// reaches 25 a wound no longer sends the animal running.
bool Animal_Controller::fleesWounded() const {
    if (animalType != AnimalType::DoNothing || woundedFled >= kWoundedFleeMetres) return false;
    const DamageManager* d = gameObject()->getComponent<DamageManager>();
    return d && d->wounded;
}

void Animal_Controller::fleeWounded() {
    Animator* a = anim_.get();
    if (!a || !target) return;
    GameObject& self = *gameObject();
    // Into the run state; the calm kind copies no herd alert, so this one is its own.
    a->setBool("alert", true);
    // Flattened to the ground so that a height difference does not tilt the heading. If both stand
    // within about 0.001 units of each other there is no direction to normalise, and the animal
    // keeps its own.
    Vec3 away = self.position() - target->position();
    away.y = 0;
    if (away.lengthSquared() < 1e-6f) away = self.forward();
    const float dt = frameTime();
    // The goal is a point 10 units ahead on the escape line. The turn amount is 4 times the frame
    // time, capped at 1: a 0.02 s frame gives 0.08, and a 0.5 s stall gives 1 instead of 2.
    animals::turnToward(self, self.position() + away.normalized() * 10.0f, std::min(1.0f, 4.0f * dt), targetPoint,
                        targetRotation);
    // It already turns while the run animation is pending, but neither moves nor counts distance
    // until then.
    if (!a->getBool("isRun")) return;
    // At a runSpeed of 2.5 and 0.02 s frames a step is 0.05, so the 25 metres take about 500
    // frames.
    const float step = dt * runSpeed;
    self.setPosition(self.position() + self.forward() * step);
    woundedFled += step;
    if (woundedFled < kWoundedFleeMetres) return;
    // Far enough: it walks about where it stopped, still at the wound's pace.
    a->setBool("alert", false);
    // Cleared first so that the fresh points become entries 0-2; appended behind the old ones they
    // would not be walk targets, and the animal would head back to where it was shot.
    walkPos.clear();
    animals::appendWalkPoints(walkPos, self.position(), world().random());
    index = 1;
    a->setBool("walk", true);
}

// Guards the use of walkPos[index]: both are registered fields, so a scene can set them to
// anything. The two warnings share one kind, so only the first is logged.
bool Animal_Controller::walkable() {
    if (walkPos.size() < animals::kWalkPoints) {
        warnOnce(kFewWalk, "walkPos holds " + std::to_string(walkPos.size()) +
                               " points, fewer than the three a walk needs; the animal stands");
        return false;
    }
    if (index < 0 || index >= int(animals::kWalkPoints)) {
        warnOnce(kFewWalk, "index " + std::to_string(index) + " is not a walk target (0-2); the animal stands");
        return false;
    }
    return true;
}

// The step itself is animals::walkStep, which Attack_AI uses too; this method supplies the
// animal's own fields, speed and frame time.
void Animal_Controller::walk() {
    Animator* a = anim_.get();
    if (!a || !walkable()) return;
    animals::walkStep({*gameObject(), *a, *this, walkPos, index, targetPoint, targetRotation, walkSpeed}, frameTime(),
                      world().random());
}

void Animal_Controller::walkAnim() {
    Animator* a = anim_.get();
    if (!a) return;
    // Without IdleWhileWalking the game draws a pause of 3-5 s that it never waits for; the
    // draw is kept so runs stay repeatable, the walk goes straight on as players know it.
    if (!IdleWhileWalking && animalType != AnimalType::AttackCivilian) {
        a->setBool("walk", false);
        (void)world().random().range(3, 5);
    }
    a->setBool("walk", true);
}

// Only the first two start points are compared, however many carry the tag. Missing points are
// checked again on each call, since isRunning is still false then; a missing follower, parent or
// path is final.
void Animal_Controller::Run() {
    if (Points.size() < 2) {
        warnOnce(kFewPoints, "found " + std::to_string(Points.size()) +
                                 " objects tagged \"startPoint\", fewer than the two a flight needs; the animal stands");
        return;
    }
    GameObject* p0 = Points[0].get();
    GameObject* p1 = Points[1].get();
    if (!p0 || !p1) {
        warnOnce(kFewPoints, "a start point is gone; the animal stands");
        return;
    }
    const Vec3 at = gameObject()->position();
    const float d0 = distance(at, p0->position());
    const float d1 = distance(at, p1->position());
    if (isRunning) return;
    isRunning = true; // tried once, whatever comes of it: no retry every frame
    PathFollower* f = follower_.get();
    if (!f) {
        warnOnce(kNoFollower, "no PathFollower on the object; the animal stands");
        return;
    }
    // With distances of 10 and 30 the first point is chosen.
    GameObject* chosen = d0 < d1 ? p0 : p1; // a tie takes the second
    GameObject* pathObject = chosen->parent();
    if (!pathObject) {
        warnOnce(kNoStartParent, "start point '" + chosen->path() + "' has no parent to name its path; the animal stands");
        return;
    }
    const std::string& name = pathObject->name;
    if (!world().module<PathRegistry>().has(name)) {
        warnOnce(kNoPath, "the path '" + name + "' of start point '" + chosen->path() +
                              "' is not registered; the animal stands");
        return;
    }
    // runSpeed is handed over once; as later calls return at isRunning, a change to it afterwards
    // is not passed on from here.
    f->moveToFirstPointFirst = true;
    f->speed = runSpeed;
    f->follow(name);
}

// In reach, it turns, opens the bite on the first frame and drains health on each one; out of
// reach, it ends the bite and charges.
void Animal_Controller::Attack() {
    Animator* a = anim_.get();
    if (!a || !target) return;
    GameObject& self = *gameObject();
    Vec3 goal = target->position();
    // The goal takes the animal's own height, so it turns level even when the hunter stands higher
    // or lower.
    goal.y = self.position().y;
    const float dt = frameTime();
    if (animals::inReach(self.position(), target->position(), float(AttackAnimalMinDistance))) {
        animals::turnToward(self, goal, dt * walkSpeed, targetPoint, targetRotation);
        // Runs on the first frame of a bite only. biting_ is set before the warning is refreshed
        // because onHunter() returns it and should already give the new answer.
        if (!biting_) {
            biting_ = true;
            a->setBool("Attack", true);
            a->setTrigger("attack");
            animals::refreshAttackWarning();
        }
        HuntBoard* gm = HuntBoard::live();
        Slider* health = gm ? gm->PLAYERHEALTH.get() : nullptr;
        if (!health) {
            warnOnce(gm ? kNoHealth : kNoManager,
                     gm ? "the gameManager has no PLAYERHEALTH slider to bite" : "no gameManager to bite the hunter of");
            return;
        }
        // At 200 per second a 0.02 s frame takes 4 units, so a full bar of 2000 lasts about 10
        // seconds.
        if (animals::bite(*health, AttackDamagePerSecond, dt)) {
            // The hunter is down: back to where it started, to charge again after a revive.
            stopBiting();
            self.setPosition(startSpot_);
        }
        return;
    }
    stopBiting();
    animals::turnToward(self, goal, dt * walkSpeed, targetPoint, targetRotation);
    // The charge runs at a fixed 4 units per second, whatever walkSpeed and runSpeed say.
    if (a->getBool("isRun")) self.setPosition(self.position() + self.forward() * (dt * 4.0f));
}

// Can be called at any time, as it returns at once when no bite is on. The trigger is reset as
// well, so a strike still pending does not play after the bite has ended.
void Animal_Controller::stopBiting() {
    if (!biting_) return;
    biting_ = false;
    if (Animator* a = anim_.get()) {
        a->setBool("Attack", false);
        a->resetTrigger("attack");
    }
    animals::refreshAttackWarning();
}

// A disabled animal gets no more updates, so the bite has to end here or the attack warning would
// still count it.
void Animal_Controller::onDisable() { stopBiting(); }

void Animal_Controller::onDestroy() { stopBiting(); }

void Animal_Controller::lane() {
    Animator* a = anim_.get();
    if (!a) return;
    a->setBool("alert", isAlert);
    GameObject& self = *gameObject();
    const Vec3 p = self.position();
    // The side follows the current sign of x: -3 is pulled to -7, while 3 and exactly 0 go to +7.
    const float laneX = p.x < 0 ? -7.0f : 7.0f;
    const float dt = frameTime();
    // Closes half the remaining gap per second, not a fixed distance: from x = 3 with a 0.02 s
    // frame it moves 1% of 4 units, to 3.04.
    self.setPosition(lerp(p, Vec3(laneX, p.y, p.z), 0.5f * dt));
    self.setRotation(Quat::identity());
    // Reads the position again instead of using p, which would undo the sideways pull just made.
    // The identity rotation makes forward() point along +z.
    self.setPosition(self.position() + self.forward() * (dt * runSpeed));
}

void Animal_Controller::AttackCivilian() {
    Animator* a = anim_.get();
    if (!a) return;
    // Once the fail panel is showing the level is lost, so the animal neither walks nor strikes.
    if (HuntBoard* gm = HuntBoard::live())
        if (gm->LevelFailPanel && gm->LevelFailPanel->activeInHierarchy()) return;
    GameObject* civ = Civillians.get();
    if (!civ) {
        warnOnce(kNoCivilian, "no object tagged \"civillian\" to attack; the animal stands");
        return;
    }
    GameObject& self = *gameObject();
    // This is the full distance, height included, unlike the ground distance used against the
    // hunter.
    if (distance(civ->position(), self.position()) <= float(AttackAnimalMinDistance)) {
        a->setTrigger("attack");
        // The half second lets the strike be seen before the civilian falls. The text must match
        // the operation name registered in bind().
        invoke("Ondeads", 0.5);
        return;
    }
    const Vec3 goal(civ->position().x, self.position().y, civ->position().z);
    const float dt = frameTime();
    animals::turnToward(self, goal, 2.0f * dt, targetPoint, targetRotation);
    if (a->getBool("walk")) self.setPosition(self.position() + self.forward() * (dt * walkSpeed));
}

// Fetches the civilian again because it may have gone during the delay. The level is not failed
// here; AnimationScript does that for the keyword "girlDead".
void Animal_Controller::Ondeads() {
    GameObject* civ = Civillians.get();
    if (!civ) return; // already reported by the attack step
    Animator* ca = civ->getComponent<Animator>();
    if (!ca) {
        warnOnce(kCivilianNoAnimator, "the civilian '" + civ->path() + "' has no Animator to die with");
        return;
    }
    ca->setTrigger("dead");
    if (auto* cry = civ->getComponent<AudioSource>()) cry->play();
}

// Without a DamageManager this is false, and death then depends on the Animator's "isDead" alone.
bool Animal_Controller::shot() const {
    const DamageManager* d = gameObject()->getComponent<DamageManager>();
    return d && d->hp <= 0;
}

void Animal_Controller::onTriggerEnter(Collider& other) {
    if (!other.gameObject() || !other.gameObject()->compareTag("endPoint")) return;
    // A body that still slides or falls into the exit does not count as an escape.
    if (shot()) return;
    HuntBoard* gm = HuntBoard::live();
    if (!gm) {
        warnOnce(kNoManager, "reached an \"endPoint\" but the scene has no gameManager to fail the level");
        return;
    }
    gm->failLevel(HuntBoard::FailReason::TargetEscaped);
}

// The strings are the names by which scenes and delayed calls reach these members, so renaming a
// C++ member must leave its string alone.
void Animal_Controller::bind(Registry& r) {
    r.type<Animal_Controller>("Animal_Controller")
        .enumField("animalState", &Animal_Controller::animalState, &kStateNames)
        .enumField("animalType", &Animal_Controller::animalType, &kTypeNames)
        .field("walkPos", &Animal_Controller::walkPos)
        .field("index", &Animal_Controller::index)
        .field("target", &Animal_Controller::target)
        .field("Civillians", &Animal_Controller::Civillians)
        .field("targetPoint", &Animal_Controller::targetPoint)
        .field("Points", &Animal_Controller::Points)
        .field("isRunning", &Animal_Controller::isRunning)
        .staticField("isAlert", &Animal_Controller::isAlert)
        .field("walkSpeed", &Animal_Controller::walkSpeed)
        .field("runSpeed", &Animal_Controller::runSpeed)
        .field("woundedFled", &Animal_Controller::woundedFled)
        .field("playssss", &Animal_Controller::playssss)
        .field("IdleWhileWalking", &Animal_Controller::IdleWhileWalking)
        .field("AttackAnimalMinDistance", &Animal_Controller::AttackAnimalMinDistance)
        .field("AttackDamagePerSecond", &Animal_Controller::AttackDamagePerSecond)
        .op("walk", &Animal_Controller::walk)
        .op("Run", &Animal_Controller::Run)
        .op("Attack", &Animal_Controller::Attack)
        .op("AttackCivilian", &Animal_Controller::AttackCivilian)
        .op("walkAnim", &Animal_Controller::walkAnim)
        .op("Ondeads", &Animal_Controller::Ondeads)
        .op("isactiveessse", &Animal_Controller::isactiveessse);
}
