/*
 * Plays levels headless with the autoplayer and turns each run into one LevelRun. playLevel does
 * the work: it builds a world on the emptied store, loads the scene, switches the bot on and steps
 * frames until a goal, a failure or a time limit ends its loop. validateLevel gives it a data
 * folder for a single run, and playHeadlessDemo goes through that with a hook that takes a
 * picture. runValidate shares one folder between its runs and prints a row for each. The hunt is
 * read through statics (gameManager::instance, the carry values), so runs follow one another and
 * do not overlap.
 */
#include "app/validate.h"

#include "app/offscreen.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/autoplay.h"
#include "app/throwaway_data.h"
#include "hunt/game_manager.h"
#include "platform/object.h"
#include "platform/paths.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/window.h"
#include "state/carry_over.h"
#include "state/levels.h"
#include "widgets/brief_rule.h"

namespace ws {

namespace {

// An unset reference counts as down, and so does a panel whose own parent is hidden.
bool panelUp(const Ref<GameObject>& p) { return p && p->activeInHierarchy(); }

// Heap in use, large blocks (their own mappings) included; 0 where the allocator does not
// report it (a sanitizer's).
double heapInUseKb() {
#ifdef __EMSCRIPTEN__ // the browser's allocator reports through the older call
    const struct mallinfo m = mallinfo();
#else
    const struct mallinfo2 m = mallinfo2();
#endif
    return double(m.uordblks + m.hblkhd) / 1024.0;
}

// The high-water mark of the whole process: it covers every run so far and does not fall between
// levels.
double peakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Plays the launch from the splash until the menu is up (at most a minute of game time).
bool reachMenu(Engine& world) {
    world.scenes().load(levels::kSplashScene);
    for (int frame = 0; frame < 3600; ++frame) {
        world.runFrame();
        // The index alone is not enough: the menu scene must also have loaded without error.
        if (world.scenes().activeIndex() == levels::kMenuScene && world.scenes().lastLoadOk()) return true;
    }
    return false;
}

// Problems come back as text in `outcome` with `ok` left false. A run that ends before the bot
// starts keeps the defaults, such as -1 for `rounds`. `data` must outlive the call, since the
// world works on its store.
LevelRun playLevel(ThrowawayData& data, const RunOptions& run, const ValidateOptions& v, int level, int mode,
                   ValidateGoal goal, const std::function<void(Engine&)>& afterFrame) {
    LevelRun r;
    r.level = level;
    r.scene = levels::sceneForLevel(level, true);
    r.environment = levels::environmentForScene(r.scene);
    if (r.scene < 0) {
        r.outcome = "broken: no scene holds this level";
        return r;
    }
    EngineConfig config = worldConfig(run, data.path(), 1);
    config.durableStore = false; // the folder goes with the run
    // Emptied before the world is built, so nothing the previous level saved reaches this one.
    config.store = &data.fresh();
    Engine world(config);
    if (r.scene >= world.scenes().sceneCount()) {
        r.outcome = "broken: the build list has no scene " + std::to_string(r.scene);
        return r;
    }
    // The arena and versus runs take the offers a player of those modes takes (revive
    // videos): they start at launch, so the ad manager is up, and go in from the menu.
    if (goal != ValidateGoal::Complete && !reachMenu(world)) {
        r.outcome = "broken: the launch did not reach the menu (see the log)";
        return r;
    }
    // What the menu writes when a level button starts a hunt.
    carry::currentMode = mode;
    carry::currentLevel = level;
    // Raised but not lowered: starting level 12 with 1 unlocked gives 12, while a higher value
    // stays.
    carry::UnlockLevels = std::max(carry::UnlockLevels, level);
    // The default kit of -1 clamps to 0 here, so the first load runs with kit 0 until the level's
    // own rule can be asked below.
    carry::currentGun = carry::currentbullet = std::clamp(v.kit, 0, 10);
    world.scenes().load(r.scene);
    world.runFrame();
    if (!world.scenes().lastLoadOk()) {
        r.outcome = "broken: the scene could not be read (see the log)";
        return r;
    }
    // Each level is hunted with the kit its rounds expect: the hunt is entered again with it.
    if (const LevelRule* rule = liveLevelRule(); rule && v.kit < 0 && rule->kit > 0) {
        // With no kit chosen and a rule that asks for 3, this writes 3 and loads the scene a
        // second time. A rule of 0 needs no second load, because kit 0 is already in place.
        carry::currentGun = carry::currentbullet = std::clamp(rule->kit, 0, 10);
        world.scenes().load(r.scene);
        world.runFrame();
    }
    // Read back from the carry-over state, so the report shows the clamped kit that was really
    // used.
    r.kit = carry::currentGun;
    Autoplayer& bot = world.module<Autoplayer>();
    bot.advanceLevels = false;
    bot.aimStyle = v.aim;
    // A versus match starts on the bets: the player takes the smallest.
    if (goal == ValidateGoal::VersusResult) bot.extraCommands = {"one"};
    // The arena's wave panels start and continue the waves; a revive is watched for.
    if (goal == ValidateGoal::ArenaWave) bot.extraCommands = {"Wavepannelshow", "revivewatch"};
    bot.setEnabled(true);
    world.runFrame();
    gameManager* gm = gameManager::instance.get();
    if (!gm) {
        r.outcome = "broken: the scene has no gameManager";
        return r;
    }
    // Taken before the hunt, because totalTarget counts down to 0 as animals are killed.
    r.targets = gm->totalTarget;
    r.rounds = gameManager::ammo;
    double start = world.time().gameTime;
    double frozenSince = world.time().realTime;
    double lastGame = start;
    // -1 stands for a missing manager or slider, so that it is not mistaken for a health of 0.
    auto healthNow = [](gameManager* m) { return m && m->PLAYERHEALTH ? double(m->PLAYERHEALTH->value()) : -1.0; };
    double lastHealth = healthNow(gm);
    const double wallLimit = v.maxWallSeconds >= 0 ? v.maxWallSeconds : v.maxSeconds;
    const auto wallStart = std::chrono::steady_clock::now();
    // The checks come before the next frame, and the goals before the time limits: a goal met on
    // the frame that also passes the limit still counts. A broken manager is caught first, so it
    // cannot pass as a success.
    while (true) {
        gm = gameManager::instance.get();
        if (!gm) {
            r.outcome = "broken: the gameManager went away";
            break;
        }
        if (gm->broken()) {
            r.outcome = "broken: see the log";
            break;
        }
        r.peakAnimals = std::max(r.peakAnimals, world.countTag("Enemy"));
        // Sampled once, and ahead of the goal check, so a goal of wave 5 still gets both heap
        // figures. With a goal of 3 the run ends first and sawWave5 stays false.
        if (goal == ValidateGoal::ArenaWave && gameManager::Wavescount >= 5 && !r.sawWave5) {
            r.sawWave5 = true;
            r.heapAtWave5Kb = heapInUseKb();
        }
        if (goal == ValidateGoal::ArenaWave && gameManager::Wavescount >= v.arenaWave) {
            r.heapAtGoalKb = heapInUseKb();
            r.outcome = "reached wave " + std::to_string(gameManager::Wavescount);
            r.ok = true;
            break;
        }
        if (goal == ValidateGoal::VersusResult &&
            (panelUp(gm->ismultiplayercomplete) || panelUp(gm->ismultiplayerlevelfail))) {
            r.outcome = panelUp(gm->ismultiplayercomplete) ? "won" : "lost";
            r.ok = true;
            break;
        }
        if (goal == ValidateGoal::Complete && panelUp(gm->LevelCompletePanel)) {
            r.outcome = "completed";
            r.ok = true;
            break;
        }
        // Ends the run whatever the goal is, with `ok` still false.
        if (panelUp(gm->LevelFailPanel)) {
            r.outcome = goal == ValidateGoal::ArenaWave ? "failed at wave " + std::to_string(gameManager::Wavescount)
                                                         : "failed";
            // The fail panel's own line says why.
            if (gm->failReasonText && !gm->failReasonText->text.empty()) r.outcome += ": " + gm->failReasonText->text;
            break;
        }
        double t = world.time().gameTime;
        if (t - start > v.maxSeconds) {
            r.outcome = "timed out";
            break;
        }
        // A level whose frames crawl hardly moves game time, so the limit above would take far too
        // long to end it.
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count() > wallLimit) {
            r.outcome = "timed out (wall time)";
            break;
        }
        // Frozen game time (a pause nobody lifts) must not hang the run.
        if (t != lastGame) {
            // Each frame that moves game time restarts the count, so several short pauses do not
            // add up to the 60 seconds.
            lastGame = t;
            frozenSince = world.time().realTime;
        } else if (world.time().realTime - frozenSince > 60) {
            r.outcome = "timed out (game time frozen)";
            break;
        }
        world.runFrame();
        if (afterFrame) afterFrame(world);
        // Fetched again, since the frame just run may have removed the manager that gm points to.
        const double health = healthNow(gameManager::instance.get());
        // Only falls are added: 2000 to 1500, a refill to 2000, then 1800 gives 500 + 200 = 700.
        if (health >= 0 && lastHealth >= 0 && health < lastHealth) r.healthLost += lastHealth - health;
        lastHealth = health;
    }
    // Every way out of the loop arrives here, even with no manager left, so nothing below goes
    // through gm.
    r.gameSeconds = world.time().gameTime - start;
    r.roundsLeft = gameManager::ammo;
    r.shots = bot.stats().shots;
    r.hits = bot.stats().hits;
    return r;
}

} // namespace

// The world exists only inside playLevel, so `afterFrame` must not keep the Engine it is handed.
LevelRun validateLevel(const RunOptions& run, const ValidateOptions& v, int level, int mode, ValidateGoal goal,
                       const std::function<void(Engine&)>& afterFrame) {
    ThrowawayData data;
    return playLevel(data, run, v, level, mode, goal, afterFrame);
}

int playHeadlessDemo(const RunOptions& run, const std::string& picture) {
    std::printf("Playing level 1 headless with the autoplayer...\n");
    std::fflush(stdout);
    // An offscreen context for the picture; without one the level is still played.
    std::string why;
    OffscreenView view = openOffscreen(run.screenW, run.screenH, why);
    Window* window = view.window.get();
    Renderer* renderer = view.renderer.get();
    if (!renderer) std::printf("(no picture: %s)\n", why.c_str());
    bool shot = false;
    // The picture needs a step from above 0 down to 0: counts of 2, 1, 0 trigger it on the last.
    // Starting at -1 keeps a level that opens with no targets from triggering it.
    int lastTargets = -1;
    auto afterFrame = [&](Engine& world) {
        gameManager* gm = gameManager::instance.get();
        if (!gm || !renderer || shot) return;
        // The last kill is counted when its death begins: the death camera is on the animal.
        if (lastTargets > 0 && gm->totalTarget == 0) {
            renderer->draw(world, window->width(), window->height());
            std::vector<uint8_t> pixels;
            std::string err;
            if (renderer->readPixels(window->width(), window->height(), pixels) &&
                writePng(picture, window->width(), window->height(), pixels, err))
                shot = true;
            else
                std::printf("(the picture could not be written: %s)\n", err.empty() ? "read-back failed" : err.c_str());
        }
        // Updated after a failed write too, so the next frame does not try again while the count
        // stays at 0.
        lastTargets = gm->totalTarget;
    };
    ValidateOptions v;
    RunOptions seeded = run;
    // Gives a run without a seed a fixed one, so the demo does not vary by seed from one start to
    // the next.
    if (!seeded.seed) seeded.seed = 1;
    LevelRun r = validateLevel(seeded, v, 1, 0, ValidateGoal::Complete, afterFrame);
    std::printf("Level 1: %s in %.1f game s, %d targets, %d shots, %d hits\n", r.outcome.c_str(), r.gameSeconds,
                r.targets, r.shots, r.hits);
    if (shot) std::printf("The last kill: %s\n", picture.c_str());
    // The status follows the level alone; a missing picture does not change it.
    return r.completed() ? 0 : 1;
}

int runValidate(const RunOptions& run, const ValidateOptions& v, std::FILE* out) {
    std::fprintf(out, "aim: %s; kit: %s\n", v.aim == AimStyle::Body ? "body (a new player's mix)" : "heart",
                 v.kit < 0 ? "each level's expected one" : std::to_string(v.kit).c_str());
    std::fprintf(out, "%5s %5s %4s %3s %7s %6s %5s %4s %10s %4s %8s %7s  %s\n", "level", "scene", "env", "kit", "targets",
                 "rounds", "shots", "hits", "shots/kill", "left", "game s", "hp lost", "outcome");
    int failures = 0;
    double gameTotal = 0;
    auto wall0 = std::chrono::steady_clock::now();
    int runs = 0;
    ThrowawayData data;
    auto play = [&](int level, int mode, ValidateGoal goal) { return playLevel(data, run, v, level, mode, goal, {}); };
    auto report = [&](const LevelRun& r) {
        ++runs;
        gameTotal += r.gameSeconds;
        // Runs that broke before the hunt count as failures too, adding 0 game seconds.
        if (!r.completed()) ++failures;
        // Rounds fired for each target of a completed level (all of them are down then).
        char perKill[16] = "-";
        // 9 shots at 6 targets print as 1.50; a run that missed its goal or had no targets keeps
        // the dash.
        if (r.completed() && r.targets > 0) std::snprintf(perKill, sizeof perKill, "%.2f", double(r.shots) / r.targets);
        std::fprintf(out, "%5d %5d %4d %3d %7d %6d %5d %4d %10s %4d %8.1f %7.0f  %s\n", r.level, r.scene, r.environment,
                     r.kit, r.targets, r.rounds, r.shots, r.hits, perKill, r.roundsLeft, r.gameSeconds, r.healthLost,
                     r.outcome.c_str());
        if (r.level == levels::kEndlessArena && r.ok) {
            std::fprintf(out, "      arena: peak %d live animals; ", r.peakAnimals);
            // A heap figure of 0 means no reading, so both must be above 0 to be worth printing.
            if (r.sawWave5 && r.heapAtWave5Kb > 0 && r.heapAtGoalKb > 0)
                std::fprintf(out, "heap in use %.0f kB at wave 5, %.0f kB at wave %d\n", r.heapAtWave5Kb,
                             r.heapAtGoalKb, v.arenaWave);
            else
                std::fprintf(out, "heap in use n/a (%s)\n",
                             r.sawWave5 ? "the allocator does not report it" : "wave 5 not reached");
        }
        // Flushed after each run, so a long table can be followed as it grows.
        std::fflush(out);
    };
    if (!v.extrasOnly)
        for (int level = v.first; level <= v.last; ++level) report(play(level, v.mode, ValidateGoal::Complete));
    if (v.arenaWave > 0) report(play(levels::kEndlessArena, 4, ValidateGoal::ArenaWave));
    // The menu's versus entry plays on level 1's ground.
    if (v.versus) report(play(1, 6, ValidateGoal::VersusResult));
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    // 900 game seconds in 30 wall seconds print as 30 x real time.
    std::fprintf(out, "%d of %d runs reached their goal; %.0f game s in %.1f wall s (%.0f x real time), peak memory %.1f MiB\n",
                 runs - failures, runs, gameTotal, wall, wall > 0 ? gameTotal / wall : 0.0, peakResidentMiB());
    // With nothing selected to play there are no failures, and the status is 0.
    return failures ? 1 : 0;
}

} // namespace ws
