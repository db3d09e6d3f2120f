/*
 * Binds the hunt's component types to the registry and connects the bullet's shot hook to the kill
 * replay, so each shot record passed to the hook reaches KillReplay::shotRecorded.
 */
#include "hunt/register.h"

#include "hunt/environment_placer.h"
#include "hunt/first_hunt_tips.h"
#include "hunt/game_manager.h"
#include "hunt/kill_replay.h"
#include "platform/engine.h"
#include "weapon/bullet.h"
#include "hunt/scene_flow.h"
#include "hunt/level_up_closer.h"
#include "hunt/pause_key.h"
#include "hunt/versus_clock.h"
#include "hunt/versus_ghost_rival.h"
#include "hunt/spawners.h"

void registerHuntTypes(ws::Registry& r) {
    // The hook is static and captures nothing: it looks up the current engine at each shot, so it
    // holds no engine pointer that could go stale. With no engine, the record is dropped.
    AS_Bullet::onShotForReplay = [](const ShotRecord& rec) {
        if (ws::Engine* w = ws::Engine::current()) KillReplay::of(*w).shotRecorded(rec);
    };
    gameManager::bind(r);
    enviornmentinstieaiate::bind(r);
    testsplash::bind(r);
    LevelLoad::bind(r);
    destroy::bind(r);
    ADDNEWW::bind(r);
    ADSPANNELSHOW::bind(r);
    Additional_Ads_Scripts::bind(r);
    LevelManager::bind(r);
    LevelUpCloser::bind(r);
    PauseKey::bind(r);
    FirstHuntTips::bind(r);
    VersusMatchClock::bind(r);
    VersusGhostRival::bind(r);
    SuperRandomSpawner::bind(r);
    TimedSpawn::bind(r);
    TEstinstieanieate::bind(r);
    spawner::bind(r);
    carScript::bind(r);
    movableScripts::bind(r);
    TIMERANDOM::bind(r);
    Randomscore::bind(r);
    randomAnimalsCavas::bind(r);
    DestroyAfterSomeTime::bind(r);
}
