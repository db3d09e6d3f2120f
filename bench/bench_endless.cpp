// The endless arena played headless to wave 30: the game's own arena and spawner templates,
// the hunting controller with its wave panel timer, and a shooter that does what the
// console's `aim` and `press Fire1` do when the shot lands: every 0.8 s of game time the
// nearest live "Enemy" takes a hit. Reports game seconds per real second, the peak number of
// live animals, and heap in use and allocations per frame at waves 5 and 30.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <limits>

#include "alloc_count.h"
#include "animals/damage_manager.h"
#include "app/game.h"
#include "hunt/game_manager.h"
#include "hunt/level_up_closer.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "state/carry_over.h"

namespace wsbench {
namespace {

using ws::GameObject;

double heapInUseKb() { return double(mallinfo2().uordblks) / 1024.0; }

/// A hunting controller for the arena with every panel and text it touches.
gameManager* makeController(ws::Engine& world, GameObject* player) {
    GameObject* ui = world.createObject("UI");
    GameObject* host = world.createObject("GameManager");
    host->setActive(false); // wired first, woken after
    auto* gm = host->addComponent<gameManager>();
    const ws::TypeInfo* t = ws::Registry::get().find("gameManager");
    for (const ws::FieldInfo& f : t->fields) {
        if (f.isStatic) continue;
        std::string err;
        if (f.type.kind == ws::ValueKind::Object) {
            GameObject* o = world.createObject(f.name, ui);
            o->setActive(false);
            f.set(gm, ws::Value(ws::Ref<GameObject>(o)), err);
        } else if (f.type.kind == ws::ValueKind::Component && f.name != "PLAYERHEALTH" && f.name != "audio_") {
            GameObject* o = world.createObject(f.name, ui);
            f.set(gm, ws::Value(ws::Ref<ws::Component>(o->addComponent<ws::Text>())), err);
        }
    }
    gm->HUD->setActive(true);
    auto* health = world.createObject("Health", gm->HUD.get())->addComponent<ws::Slider>();
    health->setMaxValue(2000);
    health->setValue(2000);
    gm->PLAYERHEALTH = health;
    gm->Player = player;
    gm->waveshowpannel->addComponent<LevelUpCloser>();
    GameObject* animals = world.createObject("Animals");
    for (int i = 0; i <= 41; ++i) {
        GameObject* g = world.createObject("Group" + std::to_string(i), animals);
        g->setActive(false);
        gm->ANIMALS.push_back(g);
    }
    const GameObject* arena = world.templates().get("endless/arena");
    const GameObject* spawner = world.templates().get("endless/spawner");
    if (!arena || !spawner) return nullptr;
    GameObject* placed = world.instantiate(*arena);
    world.instantiate(*spawner);
    GameObject* waves = placed->findChild("Waves");
    for (size_t k = 0; waves && k < waves->childCount(); ++k) gm->Waves.push_back(waves->child(k));
    host->setActive(true);
    return gm;
}

void BM_EndlessToWave30(benchmark::State& state) {
    ws::registerAllTypes();
    for (auto _ : state) {
        ws::EngineConfig c;
        c.assetDir = WS_ASSET_DIR;
        ws::Engine world(c);
        carry::currentMode = 4;
        carry::currentLevel = 41;
        carry::currentCash = 1000;
        GameObject* player = world.createObject("Player");
        player->setTag("Player");
        gameManager* gm = makeController(world, player);
        if (!gm) {
            state.SkipWithError("the arena templates are missing");
            return;
        }
        constexpr double kDt = 1.0 / 60.0;
        constexpr double kShotEvery = 0.8;
        std::vector<GameObject*> live;
        live.reserve(256);
        int peak = 0;
        double nextShot = 0;
        double memW5 = 0, memW30 = 0;
        double allocsW5 = 0, allocsW30 = 0;
        uint64_t allocMark = 0;
        int markFrames = 0;
        const auto t0 = std::chrono::steady_clock::now();
        const double g0 = world.time().gameTime;
        while (gameManager::Wavescount < 30 && world.time().gameTime - g0 < 7200) {
            const int wave = gameManager::Wavescount;
            world.runFrame(kDt);
            gm->PLAYERHEALTH->setValue(2000);
            gameManager::ammo = 100;
            if (gm->isstartcamtrue->activeSelf()) gm->startendlesswave(); // the intro's end event
            world.findAllWithTag("Enemy", live);
            peak = std::max(peak, int(live.size()));
            // The hunter shoots only while he is in the hunt (not behind the wave panel).
            if (player->activeSelf() && world.time().gameTime >= nextShot && !live.empty()) {
                GameObject* nearest = nullptr;
                float best = std::numeric_limits<float>::max();
                for (GameObject* o : live)
                    if (float d = ws::distance(o->position(), player->position()); d < best) best = d, nearest = o;
                if (auto* dm = nearest->getComponent<DamageManager>()) dm->ApplyDamage(100);
                else world.destroy(nearest);
                nextShot = world.time().gameTime + kShotEvery;
            }
            // Allocations per frame over the first 300 frames of waves 5 and 29.
            if ((wave == 5 || wave == 29) && markFrames < 300) {
                if (markFrames == 0) allocMark = allocationCount();
                if (++markFrames == 300) {
                    const double perFrame = double(allocationCount() - allocMark) / 300.0;
                    (wave == 5 ? allocsW5 : allocsW30) = perFrame;
                }
            } else if (wave != 5 && wave != 29) {
                markFrames = 0;
            }
            if (wave == 5 && memW5 == 0) memW5 = heapInUseKb();
            if (gameManager::Wavescount == 30) memW30 = heapInUseKb();
        }
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double game = world.time().gameTime - g0;
        if (gameManager::Wavescount < 30) {
            state.SkipWithError("the arena did not reach wave 30");
            return;
        }
        state.counters["game_s"] = game;
        state.counters["game_s_per_real_s"] = game / real;
        state.counters["peak_live_animals"] = peak;
        state.counters["heap_kB_wave5"] = memW5;
        state.counters["heap_kB_wave30"] = memW30;
        state.counters["heap_growth_pct"] = memW5 > 0 ? 100.0 * (memW30 - memW5) / memW5 : 0;
        state.counters["allocs_per_frame_wave5"] = allocsW5;
        state.counters["allocs_per_frame_wave29"] = allocsW30;
    }
    state.SetLabel("arena to wave 30, shot every 0.8 s");
}
BENCHMARK(BM_EndlessToWave30)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wsbench
