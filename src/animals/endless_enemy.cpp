/*
 * Holds four behaviours for enemies: one spawns a random template when asked, one drops a batch
 * after a delay, one wanders, and one turns an enemy count into level completion. They don't call
 * each other. The wanderer redraws its goal and its run or idle state when a frame countdown ends,
 * then turns, moves and falls in every update. The counter loads its number from the stored level
 * at start and, once that number is 0, schedules the completion that writes progress and reward to
 * the store.
 */
#include "animals/endless_enemy.h"

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "state/hunt_rules.h"
#include "state/stored_keys.h"

using namespace ws;

namespace {
Engine& world() { return *Engine::current(); }
} // namespace

// ---- ENEMYBorn --------------------------------------------------------------------------

Ref<ENEMYBorn> ENEMYBorn::ins;

void ENEMYBorn::awake() { ins = this; }

void ENEMYBorn::onDestroy() {
    // The last one to awake holds ins, so an older spawner destroyed later must not clear the
    // newer one's entry.
    if (ins.get() == this) ins = nullptr;
}

// Shared by the three spawn operations, which differ only in their list. It draws one entry with
// equal chance and places the copy unrotated at spawnPosition; an empty list or an empty entry
// logs a warning and returns null.
GameObject* ENEMYBorn::spawnFrom(const std::vector<Ref<GameObject>>& list, const char* listName) {
    if (list.empty()) {
        logWarning(std::string("ENEMIES: ") + describe() + " has no templates in " + listName + "; nothing spawned");
        return nullptr;
    }
    // Both bounds can be drawn, hence size minus 1. An empty list has returned already, as it
    // would give the index -1.
    const int i = world().random().range(0, int(list.size()) - 1);
    const GameObject* t = list[size_t(i)].get();
    if (!t) {
        logWarning(std::string("ENEMIES: ") + describe() + ": entry " + std::to_string(i) + " of " + listName +
                   " is empty; nothing spawned");
        return nullptr;
    }
    return world().instantiate(*t, spawnPosition, Quat::identity());
}

void ENEMYBorn::Spawn() { spawnFrom(objects, "objects"); }
void ENEMYBorn::SpawnAtack() { spawnFrom(objectsAtack, "objectsAtack"); }
void ENEMYBorn::Spawnnormal() { spawnFrom(objectsnormal, "objectsnormal"); }

void ENEMYBorn::bind(Registry& r) {
    r.type<ENEMYBorn>("ENEMYBorn")
        .field("objects", &ENEMYBorn::objects)
        .field("objectsAtack", &ENEMYBorn::objectsAtack)
        .field("objectsnormal", &ENEMYBorn::objectsnormal)
        .field("spawnTime", &ENEMYBorn::spawnTime)
        .field("spawnPosition", &ENEMYBorn::spawnPosition)
        .instanceField("ins", &ENEMYBorn::ins)
        .op("Spawn", &ENEMYBorn::Spawn)
        .op("SpawnAtack", &ENEMYBorn::SpawnAtack)
        .op("Spawnnormal", &ENEMYBorn::Spawnnormal);
}

// ---- Generateenemy ----------------------------------------------------------------------

void Generateenemy::start() { invoke("EnemyDrop", 10); }

void Generateenemy::EnemyDrop() {
    // The loop below runs its body before testing, so without this check a full count of 10 would
    // still get an eleventh.
    if (enemycount > 9) return;
    if (!theenemy) {
        logWarning("ENEMIES: " + describe() + " has no enemy template (theenemy); nothing dropped");
        return;
    }
    // Fills up to 10 in a single call: starting from enemycount 7, it drops three. Each lands on
    // its own random whole-number spot at height 8, and two may share one.
    do {
        Xpos = world().random().range(1, 49);
        zpos = world().random().range(1, 30);
        world().instantiate(*theenemy, Vec3{float(Xpos), 8, float(zpos)}, Quat::identity());
        ++enemycount;
    } while (enemycount < 10);
}

void Generateenemy::bind(Registry& r) {
    r.type<Generateenemy>("Generateenemy")
        .field("theenemy", &Generateenemy::theenemy)
        .field("Xpos", &Generateenemy::Xpos)
        .field("zpos", &Generateenemy::zpos)
        .field("enemycount", &Generateenemy::enemycount)
        .op("EnemyDrop", &Generateenemy::EnemyDrop);
}

// ---- Enemy ------------------------------------------------------------------------------

void Enemy::start() {
    // Clips are played on Myself, which may be another object such as a separate model, while
    // movement and collision stay on this one.
    if (!Myself) Myself = gameObject();
    characterController = gameObject()->getComponent<CharacterMover>();
    if (auto* clips = Myself->getComponent<ClipPlayer>()) clips->playQueued(IdlePose);
}

// Asks the mover first and falls back to a short ray straight down. Without a collider the answer
// is false, even when a mover is present.
bool Enemy::GroundChecking() {
    Collider* c = gameObject()->getComponent<Collider>();
    if (!c) return false;
    if (characterController && characterController->isGrounded()) return true;
    const Bounds b = c->bounds();
    // The ray starts at the middle of the collider, not at its feet, so DistanceToGround has to
    // cover half the height; 0.1 is slack for small gaps.
    return bool(world().module<Physics>().raycast(b.center, Vec3{0, -1, 0}, DistanceToGround + 0.1f));
}

void Enemy::update() {
    Random& rnd = world().random();
    // The countdown is in updates, not seconds: a draw of 300 lasts about 5 s at 60 frames per
    // second and longer at a lower rate.
    if (timethink <= 0) {
        targetPosition = Vec3{float(rnd.range(-200, 199)), 0, float(rnd.range(-200, 199))};
        timethink = rnd.range(100, 499);
        state = rnd.range(0, 1);
    } else {
        --timethink;
    }
    isGrounded = GroundChecking();
    GameObject* self = gameObject();
    const float dt = float(world().time().deltaTime);
    const Vec3 here = self->position();
    // Goal and enemy share one height, so the heading stays level and the body doesn't tilt.
    targetPosition.y = here.y;
    const Vec3 toTarget = (targetPosition - here).normalized();
    // Standing exactly on the goal leaves no direction to look along, so the rotation is kept.
    if (toTarget.lengthSquared() > 0) {
        const Quat look = Quat::lookRotation(toTarget);
        // Turns by a share of the remaining angle: a tenth at 0.02 s. The clamp keeps a frame
        // longer than 0.2 s from turning past the goal.
        self->setRotation(slerp(self->rotation(), look, clampf(5 * dt, 0, 1)));
    }
    ClipPlayer* clips = Myself ? Myself->getComponent<ClipPlayer>() : nullptr;
    if (state == 0) {
        if (clips) clips->crossFade(RunPose, 0.3f);
        moveDirection = lerp(moveDirection, toTarget, clampf(dt * Slip, 0, 1));
    } else {
        if (clips) clips->crossFade(IdlePose, 0.3f);
        // Idling stops at once, whereas running eases in through Slip.
        moveDirection = Vec3::zero();
    }
    // Set after the blend so that falling is not smoothed by Slip, and applied in both states, so
    // an idle enemy falls too.
    moveDirection.y = fallvelocity;
    const Vec3 motion = moveDirection * Speed * dt;
    if (characterController) {
        characterController->move(motion);
    } else {
        // No mover to slide along the ground: move the object itself so it still wanders.
        if (!warnedNoMover_)
            logWarning("ENEMIES: " + describe() + " has no CharacterMover; it moves without collisions");
        warnedNoMover_ = true;
        self->setPosition(here + motion);
    }
    // Added after the move, so this frame's gain acts from the next one. With GravityMult 1, a
    // 0.02 s frame adds -1.8.
    if (!isGrounded) fallvelocity += GravityMult * -90.0f * dt;
}

void Enemy::bind(Registry& r) {
    r.type<Enemy>("Enemy")
        .field("GravityMult", &Enemy::GravityMult)
        .field("Slip", &Enemy::Slip)
        .field("fallvelocity", &Enemy::fallvelocity)
        .field("moveDirection", &Enemy::moveDirection)
        .field("Myself", &Enemy::Myself)
        .field("Speed", &Enemy::Speed)
        .field("footstepSound", &Enemy::footstepSound)
        .field("targetPosition", &Enemy::targetPosition)
        .field("timethink", &Enemy::timethink)
        .field("RunPose", &Enemy::RunPose)
        .field("IdlePose", &Enemy::IdlePose)
        .field("state", &Enemy::state)
        .field("characterController", &Enemy::characterController)
        .field("DistanceToGround", &Enemy::DistanceToGround)
        .field("isGrounded", &Enemy::isGrounded)
        .op("GroundChecking", &Enemy::GroundChecking);
}

// ---- EnemyCounter -----------------------------------------------------------------------

void EnemyCounter::start() {
    SelectedLevel = world().store().getInt(keys::Selected_Level);
    // The stored level is used directly as a zero-based index: with three entries, levels 0 to 2
    // are valid.
    if (SelectedLevel < 0 || size_t(SelectedLevel) >= LevelEnemies.size()) {
        // Counting from a made-up number would complete the level at once or never: stay off.
        logWarning("ENEMIES: " + describe() + ": no enemy count for stored level " + std::to_string(SelectedLevel) +
                   " (LevelEnemies has " + std::to_string(LevelEnemies.size()) + "); the counter stays off");
        flag = false;
        return;
    }
    flag = true;
    TotalEnemies = LevelEnemies[size_t(SelectedLevel)];
}

void EnemyCounter::update() {
    if (!flag) return;
    if (EnemyCountText) EnemyCountText->text = std::to_string(TotalEnemies);
    if (TotalEnemies == 0) {
        invoke("CompleteFun", 3.5);
        // Cleared at once, so the 3.5 s wait doesn't queue a further completion in every frame.
        // The text has already been set to 0 by then.
        flag = false;
    }
}

void EnemyCounter::CompleteFun() {
    if (CompletePanel) CompletePanel->setActive(true);
    SettingsStore& s = world().store();
    // Progress moves only when the level played is the one stored as reached: finishing level 5
    // with 5 stored writes 6, while replaying level 2 leaves it at 5. The 1000 below is added in
    // both cases.
    if (SelectedLevel == s.getInt(keys::Completed_Level)) s.setInt(keys::Completed_Level, SelectedLevel + 1);
    s.setInt(keys::Score, rules::addToBalance(s.getInt(keys::Score), 1000));
    if (MainCanvas)
        if (auto* c = MainCanvas->getComponent<Canvas>()) c->setEnabled(true);
}

void EnemyCounter::bind(Registry& r) {
    r.type<EnemyCounter>("EnemyCounter")
        .field("TotalEnemies", &EnemyCounter::TotalEnemies)
        .field("CompletePanel", &EnemyCounter::CompletePanel)
        .field("MainCanvas", &EnemyCounter::MainCanvas)
        .field("flag", &EnemyCounter::flag)
        .field("LevelEnemies", &EnemyCounter::LevelEnemies)
        .field("SelectedLevel", &EnemyCounter::SelectedLevel)
        .field("EnemyCountText", &EnemyCounter::EnemyCountText)
        .op("CompleteFun", &EnemyCounter::CompleteFun);
}
