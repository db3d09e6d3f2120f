// Wave generation: two scene behaviours that copy animal templates into a running level.
//
// Wavegenerater plays an authored list of waves (each a list of timed actions) over and over;
// after every full pass its delays shrink by `difficultyFactor`. Wavwww is a spawn point with
// a spawn type (keep a number alive, once, waves on deaths, timed waves) and an enemy level
// that picks the template it copies. Both start on their first frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace ws {
class Registry;
template <class S>
class RecordBuilder;
}

/// One timed step of a wave.
struct WaveAction {
    /// Designer label.
    std::string name;
    /// Seconds to wait before the step, scaled by the delay factor; 0 or less: no wait. E.g. 2.
    float delay = 0;
    /// Must be set for the step to spawn (the copy is always the generator's spawnee).
    ws::Ref<ws::GameObject> prefab;
    /// Copies made by the step; at most kMaxSpawnCount. E.g. 3.
    int spawnCount = 0;
    /// Designer label; no effect.
    std::string message;

    static void describe(ws::RecordBuilder<WaveAction>& b);
};

/// A named list of actions, played in order.
struct Wave {
    std::string name;
    std::vector<WaveAction> actions;

    static void describe(ws::RecordBuilder<Wave>& b);
};

class Wavegenerater : public ws::Behaviour {
public:
    /// Copies one action may make at once; more is cut down with a log line.
    static constexpr int kMaxSpawnCount = 100;

    /// Multiplies the delay factor after every full pass; 0.9 shortens delays by 10 %.
    /// Negative or not a number: 0.9, with a log line.
    float difficultyFactor = 0.9f;
    /// The schedule.
    std::vector<Wave> waves;
    /// The wave being played.
    Wave m_CurrentWave;
    /// Factor on every action delay; 1 on the first pass.
    float m_DelayFactor = 1;
    /// Position and rotation of every copy (its own object when empty).
    ws::Ref<ws::GameObject> spawnPos;
    /// What every spawning action copies.
    ws::Ref<ws::GameObject> spawnee;

    const Wave& CurrentWave() const { return m_CurrentWave; }

    void start() override;
    /// The never-ending schedule routine.
    ws::Routine SpawnLoop();

    /// Full passes over the waves completed so far.
    int passes() const { return passes_; }
    /// Copies made so far.
    int spawned() const { return spawned_; }

    static void bind(ws::Registry& r);

private:
    void spawnAction(const WaveAction& a, size_t wave, size_t action);
    int passes_ = 0;
    int spawned_ = 0;
    bool warnedEmpty_ = false;
    bool warnedNoSpawnee_ = false;
    std::vector<bool> warnedWave_;
};

class Wavwww : public ws::Behaviour {
public:
    enum class SpawnTypes : int32_t { Normal = 0, Once = 1, Wave = 2, TimedWave = 3 };
    enum class EnemyLevels : int32_t { Easy = 0, Medium = 1, Hard = 2, Boss = 3 };

    // ---- fields, in declaration order ------------------------------------------------
    /// Colour of the 0.5-unit marker cube an editor view draws.
    ws::Color gizmoColor{1, 0, 0, 1};
    /// Picks the template copied.
    EnemyLevels enemyLevel = EnemyLevels::Easy;
    ws::Ref<ws::GameObject> EasyEnemy;
    ws::Ref<ws::GameObject> MediumEnemy;
    ws::Ref<ws::GameObject> HardEnemy;
    ws::Ref<ws::GameObject> BossEnemy;
    /// Filled at start: the template of each level.
    std::array<ws::Ref<ws::GameObject>, 4> Enemies;
    /// Copies per wave (or alive at once, or in all, by type). Typical 10.
    int totalEnemy = 10;
    /// Copies counted as alive (or made in the current timed wave).
    int numEnemy = 0;
    /// Copies made in all.
    int spawnedEnemy = 0;
    /// This spawner's identity, 1-499, drawn at start.
    int SpawnID = 0;
    /// The current wave is still being spawned.
    bool waveSpawn = false;
    /// The spawner is active.
    bool Spawn = true;
    SpawnTypes spawnType = SpawnTypes::Normal;
    /// Seconds between timed waves. Typical 30.
    float waveTimer = 30;
    /// Seconds since the last timed wave.
    float timeTillWave = 0;
    /// Waves for Wave and TimedWave. Typical 5.
    int totalWaves = 5;
    /// Waves started so far.
    int numWaves = 0;
    /// Whether the spawner watches its own copies and reports each death (a copy destroyed or
    /// retagged "DeadEnemy") through killEnemy. Without it, only outside reports count.
    bool reportDeaths = false;

    float TimeTillWave() const { return timeTillWave; }

    void start() override;
    void update() override;
    /// Copies the template of the current level at the spawner, identity rotation.
    void spawnEnemy();
    /// A copy of spawner `sID` has died.
    void killEnemy(int sID);
    void enableSpawner(int sID);
    void disableSpawner(int sID);
    void enableTrigger();

    static void bind(ws::Registry& r);

private:
    void collectDeaths();
    std::vector<ws::Ref<ws::GameObject>> live_;
};
