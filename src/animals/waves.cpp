/*
 * Copies templates into the level in two independent ways. One is a routine: SpawnLoop walks the
 * authored waves, waits out each action's delay, calls spawnAction, then rescales the delays and
 * begins again. The other runs from update, which makes at most one copy per frame and decides
 * from a few counters whether spawnEnemy may run. Deaths lower the alive count through killEnemy,
 * and the id drawn at start ties a report to its spawner.
 */
#include "animals/waves.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/value.h"

using namespace ws;

namespace {

// Position equals enum value, so entry 2, "Wave", stands for SpawnTypes::Wave; both lists must
// keep the order of their enums.
const std::vector<std::string> kSpawnTypeNames = {"Normal", "Once", "Wave", "TimedWave"};
const std::vector<std::string> kEnemyLevelNames = {"Easy", "Medium", "Hard", "Boss"};

Engine& world() { return *Engine::current(); }

} // namespace

void WaveAction::describe(RecordBuilder<WaveAction>& b) {
    b.field("name", &WaveAction::name)
        .field("delay", &WaveAction::delay)
        .field("prefab", &WaveAction::prefab)
        .field("spawnCount", &WaveAction::spawnCount)
        .field("message", &WaveAction::message);
}

void Wave::describe(RecordBuilder<Wave>& b) { b.field("name", &Wave::name).field("actions", &Wave::actions); }

// ---- Wavegenerater ----------------------------------------------------------------------

void Wavegenerater::start() {
    // Zero passes this check and cuts each wait to 0 s from the second pass on; a factor above 1
    // makes the waits longer.
    if (!std::isfinite(difficultyFactor) || difficultyFactor < 0) {
        logWarning("WAVES: " + describe() + ": difficultyFactor " + std::to_string(difficultyFactor) +
                   " is not a factor; using 0.9");
        difficultyFactor = 0.9f;
    }
    startRoutine(SpawnLoop());
}

void Wavegenerater::spawnAction(const WaveAction& a, size_t wave, size_t action) {
    if (!a.prefab || a.spawnCount <= 0) return;
    // The caller has already waited out the delay, so a missing spawnee leaves the timing of the
    // schedule unchanged.
    if (!spawnee) {
        if (!warnedNoSpawnee_)
            logWarning("WAVES: " + describe() + " has no spawnee; its actions wait but copy nothing");
        warnedNoSpawnee_ = true;
        return;
    }
    int count = a.spawnCount;
    if (count > kMaxSpawnCount) {
        logWarning("WAVES: " + describe() + ": action " + std::to_string(action) + " of wave " +
                   std::to_string(wave) + " asks for " + std::to_string(count) + " copies; making " +
                   std::to_string(kMaxSpawnCount));
        count = kMaxSpawnCount;
    }
    GameObject* at = spawnPos ? spawnPos.get() : gameObject();
    // The pose is read once before the loop, so all copies of one action get the same place and
    // heading.
    const Vec3 p = at->position();
    const Quat q = at->rotation();
    for (int i = 0; i < count; ++i) {
        world().instantiate(*spawnee, p, q);
        ++spawned_;
    }
}

Routine Wavegenerater::SpawnLoop() {
    m_DelayFactor = 1;
    while (true) {
        if (waves.empty() && !warnedEmpty_) {
            logWarning("WAVES: " + describe() + " has no waves; it waits and copies nothing");
            warnedEmpty_ = true;
        }
        // Indices, not iterators: the console or a panel may edit the list while a wait runs.
        for (size_t w = 0; w < waves.size(); ++w) {
            // A copy is played, so edits to the list during a wait leave the running wave alone
            // and count from the next time it is reached.
            m_CurrentWave = waves[w];
            if (m_CurrentWave.actions.empty()) {
                // The flags are kept by position and grown on demand, as waves may be added while
                // the routine runs; each position is logged once.
                if (warnedWave_.size() <= w) warnedWave_.resize(w + 1, false);
                if (!warnedWave_[w])
                    logWarning("WAVES: " + describe() + ": wave " + std::to_string(w) + " \"" + m_CurrentWave.name +
                               "\" has no actions; skipped");
                warnedWave_[w] = true;
            }
            for (size_t i = 0; i < m_CurrentWave.actions.size(); ++i) {
                const WaveAction& a = m_CurrentWave.actions[i];
                // With a factor of 0.9, a delay of 2 s lasts 2 s on the first pass, 1.8 s on the
                // second and 1.62 s on the third.
                if (a.delay > 0) co_await seconds(double(a.delay) * double(m_DelayFactor));
                spawnAction(m_CurrentWave.actions[i], w, i);
            }
            co_await nextFrame();
        }
        m_DelayFactor *= difficultyFactor;
        ++passes_;
        // With an empty list the inner loop never suspends, so this is the only wait; without it
        // the outer loop would spin forever inside one frame.
        co_await nextFrame();
    }
}

void Wavegenerater::bind(Registry& r) {
    r.type<Wavegenerater>("Wavegenerater")
        .field("difficultyFactor", &Wavegenerater::difficultyFactor)
        .field("waves", &Wavegenerater::waves)
        .field("m_CurrentWave", &Wavegenerater::m_CurrentWave)
        .field("m_DelayFactor", &Wavegenerater::m_DelayFactor)
        .field("spawnPos", &Wavegenerater::spawnPos)
        .field("spawnee", &Wavegenerater::spawnee)
        .op("SpawnLoop", &Wavegenerater::SpawnLoop);
}

// ---- Wavwww -----------------------------------------------------------------------------

void Wavwww::start() {
    // Replaces whatever SpawnID the scene had stored.
    SpawnID = world().random().range(1, 499);
    // The templates are taken over once here, so changing EasyEnemy and its siblings later has no
    // effect, while enemyLevel is read again at each spawn.
    Enemies[size_t(EnemyLevels::Easy)] = EasyEnemy;
    Enemies[size_t(EnemyLevels::Boss)] = BossEnemy;
    Enemies[size_t(EnemyLevels::Medium)] = MediumEnemy;
    Enemies[size_t(EnemyLevels::Hard)] = HardEnemy;
    // The clamp keeps a negative total from turning into a huge size; it limits only the
    // reservation, not the list.
    if (reportDeaths) live_.reserve(size_t(std::clamp(totalEnemy, 0, 1000)));
}

void Wavwww::collectDeaths() {
    size_t kept = 0;
    for (size_t i = 0; i < live_.size(); ++i) {
        GameObject* o = live_[i].get();
        if (o && !o->destroyPending() && !o->compareTag("DeadEnemy")) {
            // Survivors are packed to the front in place; kept never passes i, so no unread entry
            // is overwritten. Lost copies fall off in the resize and are thus reported once.
            live_[kept++] = live_[i];
        } else {
            killEnemy(SpawnID);
        }
    }
    live_.resize(kept);
}

void Wavwww::update() {
    // Runs before the Spawn test so that deaths still count while the spawner is off, and before
    // the switch so that a freed place can be refilled in the same frame.
    if (reportDeaths) collectDeaths();
    if (!Spawn) return;
    switch (spawnType) {
    case SpawnTypes::Normal:
        if (numEnemy < totalEnemy) spawnEnemy();
        break;
    case SpawnTypes::Once:
        // With a total of 10, ten updates make one copy each and the eleventh switches the spawner
        // off. Deaths play no part, since spawnedEnemy never goes down.
        if (spawnedEnemy < totalEnemy) spawnEnemy();
        else Spawn = false;
        break;
    case SpawnTypes::Wave:
        if (numWaves < totalWaves + 1) {
            if (waveSpawn) spawnEnemy();
            // Must come after the spawn above. With totalWaves 5, the end of the fifth wave raises
            // numWaves to 6 and closes the outer test before another copy is made; checked first,
            // it would let one extra copy through.
            if (numEnemy == 0) {
                waveSpawn = true;
                ++numWaves;
            }
            if (numEnemy == totalEnemy) waveSpawn = false;
        }
        break;
    case SpawnTypes::TimedWave:
        // Wave 5 of 5 still has its full interval: the next expiry raises numWaves to 6, and the
        // update after it ends here before spawning.
        if (numWaves > totalWaves) {
            Spawn = false;
            break;
        }
        timeTillWave += float(world().time().deltaTime);
        if (waveSpawn) spawnEnemy();
        if (timeTillWave >= waveTimer) {
            timeTillWave = 0;
            waveSpawn = true;
            // Survivors of the previous wave take no room in the new one, which gets its own full
            // count.
            numEnemy = 0;
            ++numWaves;
        }
        if (numEnemy >= totalEnemy) waveSpawn = false;
        break;
    }
}

void Wavwww::spawnEnemy() {
    const size_t level = size_t(enemyLevel);
    // A negative level becomes a very large size_t, so this one comparison covers both ends of the
    // range.
    GameObject* t = level < Enemies.size() ? Enemies[level].get() : nullptr;
    if (!t) {
        // Without a template the spawner could only fail every frame: it stops, once, loudly.
        logWarning("WAVES: " + describe() + " has no template for enemy level " +
                   (level < kEnemyLevelNames.size() ? kEnemyLevelNames[level] : std::to_string(level)) +
                   "; the spawner stops");
        Spawn = false;
        return;
    }
    GameObject* copy = world().instantiate(*t, gameObject()->position(), Quat::identity());
    // Gives the copy the id that killEnemy compares, so its death can be reported to this spawner.
    copy->sendMessage("setName", Value(int64_t(SpawnID)));
    if (reportDeaths) live_.push_back(copy);
    ++numEnemy;
    ++spawnedEnemy;
}

void Wavwww::killEnemy(int sID) {
    // Reports carrying another id are ignored. With reportDeaths on, collectDeaths already calls
    // this for each lost copy, so an outside report of the same death would lower the count twice.
    if (sID == SpawnID) --numEnemy;
}

void Wavwww::enableSpawner(int sID) {
    // Counters are not reset: a Once spawner that has made its total switches itself off again at
    // the next update.
    if (sID == SpawnID) Spawn = true;
}

void Wavwww::disableSpawner(int sID) {
    if (sID == SpawnID) Spawn = false;
}

void Wavwww::enableTrigger() { Spawn = true; }

void Wavwww::bind(Registry& r) {
    r.type<Wavwww>("Wavwww")
        .field("gizmoColor", &Wavwww::gizmoColor)
        .enumField("enemyLevel", &Wavwww::enemyLevel, &kEnemyLevelNames)
        .field("EasyEnemy", &Wavwww::EasyEnemy)
        .field("MediumEnemy", &Wavwww::MediumEnemy)
        .field("HardEnemy", &Wavwww::HardEnemy)
        .field("BossEnemy", &Wavwww::BossEnemy)
        .field("totalEnemy", &Wavwww::totalEnemy)
        .field("numEnemy", &Wavwww::numEnemy)
        .field("spawnedEnemy", &Wavwww::spawnedEnemy)
        .field("SpawnID", &Wavwww::SpawnID)
        .field("waveSpawn", &Wavwww::waveSpawn)
        .field("Spawn", &Wavwww::Spawn)
        .enumField("spawnType", &Wavwww::spawnType, &kSpawnTypeNames)
        .field("waveTimer", &Wavwww::waveTimer)
        .field("timeTillWave", &Wavwww::timeTillWave)
        .field("totalWaves", &Wavwww::totalWaves)
        .field("numWaves", &Wavwww::numWaves)
        .field("reportDeaths", &Wavwww::reportDeaths)
        .op("spawnEnemy", &Wavwww::spawnEnemy)
        .op("killEnemy", &Wavwww::killEnemy)
        .op("enableSpawner", &Wavwww::enableSpawner)
        .op("disableSpawner", &Wavwww::disableSpawner)
        .op("enableTrigger", &Wavwww::enableTrigger);
}
