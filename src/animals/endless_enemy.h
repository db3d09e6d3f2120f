// Opponents put into a running level outside the authored herds.
//
// ENEMYBorn is the spawner the hunting controller uses in the endless mode (one spawn per
// wave after the twelve authored ones) and in the versus mode (one spawn each time the targets
// run out). Generateenemy, Enemy and EnemyCounter make a simple enemy field a scene may hold:
// ten wanderers dropped ten seconds after the start, and a counter panel that completes the
// level at zero.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/math.h"

namespace ws {
class CharacterMover;
class Registry;
class Text;
}

class ENEMYBorn : public ws::Behaviour {
public:
    /// Animals for the endless waves beyond the authored ones (templates).
    std::vector<ws::Ref<ws::GameObject>> objects;
    /// Attacking animals (templates).
    std::vector<ws::Ref<ws::GameObject>> objectsAtack;
    /// Ordinary animals for the versus mode (templates).
    std::vector<ws::Ref<ws::GameObject>> objectsnormal;
    /// Not read. 6.
    float spawnTime = 6;
    /// Where every copy is placed, world units.
    ws::Vec3 spawnPosition;
    /// The spawner of the current scene.
    static ws::Ref<ENEMYBorn> ins;

    void awake() override;
    void onDestroy() override;
    /// One copy from `objects`; null entries and an empty list are logged and skipped.
    void Spawn();
    /// One copy from `objectsAtack`.
    void SpawnAtack();
    /// One copy from `objectsnormal`.
    void Spawnnormal();

    static void bind(ws::Registry& r);

private:
    /// The copy, or null (logged) when the list has nothing to copy.
    ws::GameObject* spawnFrom(const std::vector<ws::Ref<ws::GameObject>>& list, const char* listName);
};

class Generateenemy : public ws::Behaviour {
public:
    /// Template dropped.
    ws::Ref<ws::GameObject> theenemy;
    /// The last drop spot, 1-49 and 1-30.
    int Xpos = 0;
    int zpos = 0;
    /// Enemies dropped so far; the drop stops at 10.
    int enemycount = 0;

    void start() override;
    /// Drops enemies until ten are down, each at (1-49, 8, 1-30).
    void EnemyDrop();

    static void bind(ws::Registry& r);
};

class Enemy : public ws::Behaviour {
public:
    /// Gravity factor. 1.
    float GravityMult = 1;
    /// How fast the running direction follows the target direction. 10.
    float Slip = 10;
    /// Vertical speed factor; falls at 90 × GravityMult per second² in the air.
    float fallvelocity = 0;
    ws::Vec3 moveDirection;
    /// The object whose clip player is driven (its own when empty).
    ws::Ref<ws::GameObject> Myself;
    /// Units per second. 3.
    float Speed = 3;
    /// Not read.
    std::vector<ws::AudioClip> footstepSound;
    /// Current wander target, -200 to 199 on x and z.
    ws::Vec3 targetPosition;
    /// Frames left until the next decision.
    int timethink = 0;
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    /// 0 running to the target, 1 standing.
    int state = 0;
    /// The character mover on the same object.
    ws::Ref<ws::CharacterMover> characterController;
    /// Ground probe length less 0.1, units. 0.1.
    float DistanceToGround = 0.1f;
    bool isGrounded = false;

    void start() override;
    void update() override;
    bool GroundChecking();

    static void bind(ws::Registry& r);

private:
    bool warnedNoMover_ = false;
};

class EnemyCounter : public ws::Behaviour {
public:
    /// Enemies left.
    int TotalEnemies = 0;
    ws::Ref<ws::GameObject> CompletePanel;
    /// Its Canvas is switched on at completion.
    ws::Ref<ws::GameObject> MainCanvas;
    /// Counting is active.
    bool flag = false;
    /// The starting count for each stored level number.
    std::vector<int> LevelEnemies;
    int SelectedLevel = 0;
    ws::Ref<ws::Text> EnemyCountText;

    void start() override;
    void update() override;
    /// The completion, 3.5 s after the count reached 0.
    void CompleteFun();

    static void bind(ws::Registry& r);
};
