// wildscope: play the game, or run it headless from a console script.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>

#include "app/bench_sim.h"
#include "app/cli_checks.h"
#include "app/console.h"
#include "app/data_folder.h"
#include "app/game.h"
#include "app/gallery.h"
#include "app/journal_cli.h"
#include "app/shot.h"
#include "app/validate.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/scenes.h"

using namespace ws;

namespace {

// Called for the program itself and again for script, shot, gallery and validate, each time bound
// to the same RunOptions, so these options may stand before or after the name of such a
// subcommand. The options keep references to `o`, which therefore has to outlive the parse.
void addWorldOptions(CLI::App& app, RunOptions& o) {
    app.add_option("--data-dir", o.dataDir, "Folder of the settings store and accounts");
    app.add_option_function<std::string>(
           "--seed",
           [&o](const std::string& s) {
               // The parsed number goes through a local because o.seed is an optional that stays
               // empty when the option is absent. That is how later code tells a missing seed from
               // an explicit 0.
               uint64_t v;
               if (!parseSeed(s, v))
                   throw CLI::ValidationError("--seed", "expects a whole number from 0 to 18446744073709551615, got '" + s + "'");
               o.seed = v;
           },
           "Seed of the run's random draws")
        ->type_name("UINT64");
    app.add_option("--frame-dt", o.frameDt, "Headless frame duration in seconds")->check(finiteRange(1e-4, 1.0));
    app.add_option("--assets", o.assets, "The game's data folder");
    app.add_flag("--verbose", o.verbose, "Echo every log line to standard error");
}

void addScreenOption(CLI::App& app, RunOptions& o, const char* help) {
    // CLI11 hands over the raw strings and treats a false result as a failed conversion, which
    // ends the parse with an error.
    app.add_option("--screen", [&o](const CLI::results_t& r) {
        if (r.size() != 2) return false;
        try {
            size_t usedW = 0, usedH = 0;
            o.screenW = std::stoi(r[0], &usedW);
            o.screenH = std::stoi(r[1], &usedH);
            // std::stoi stops at the first character that is not part of the number: "720p" gives
            // 720 with 3 of 4 characters used, and the comparison refuses it.
            if (usedW != r[0].size() || usedH != r[1].size()) return false;
        } catch (...) {
            // std::stoi throws for text without a number and for one too large for an int; both
            // become the same refusal as any other bad size.
            return false;
        }
        return o.screenW > 0 && o.screenH > 0 && o.screenW <= 16384 && o.screenH <= 16384;
    }, help)->expected(2)->type_name("W H");
}

EngineConfig worldConfig(const RunOptions& o, const std::filesystem::path& dataDir) {
    EngineConfig c;
    c.assetDir = findAssetDir(o.assets);
    c.dataDir = dataDir;
    // The optional is tested and not its value, so a seed of 0 from the command line is kept.
    c.seed = o.seed ? *o.seed : std::random_device{}();
    c.frameDt = o.frameDt;
    c.screenWidth = o.screenW;
    c.screenHeight = o.screenH;
    return c;
}

// Runs the script on a fresh world and returns the status that saveAtQuit makes of the script's
// own. With no data folder named it works in a temporary one, which needs no lock; a named folder
// must be held first, or nothing is run.
int runScript(const RunOptions& o, const std::string& file) {
    // A script never touches the player's own progress unless it names a folder.
    std::unique_ptr<TempDir> temp;
    // Declared outside the inner block, so a named folder stays held until the world has been
    // saved and destroyed.
    std::unique_ptr<InstanceLock> lock;
    std::filesystem::path dataDir = o.dataDir;
    if (dataDir.empty()) {
        temp = std::make_unique<TempDir>("wildscope-script");
        dataDir = temp->path();
    } else if (!holdDataFolder(dataDir, "wildscope script", lock)) {
        return kAlreadyRunningStatus;
    }
    RunOptions withSeed = o;
    // A fixed default seed makes repeated runs of one script draw the same random numbers.
    if (!withSeed.seed) withSeed.seed = 1;
    int status;
    {
        // The block destroys the console and then the world before the function returns, while the
        // temporary folder and the lock still exist.
        EngineConfig config = worldConfig(withSeed, dataDir);
        config.durableStore = !temp; // a temporary folder is thrown away at the end
        Engine world(config);
        // The script starts in the first scene of the build; with an empty scene list it starts
        // with none loaded.
        if (world.scenes().sceneCount() > 0) world.scenes().load(0);
        Console console(world);
        status = runConsoleScript(console, file);
        status = saveAtQuit(world, status, "wildscope script");
    }
    return status;
}

int play(const RunOptions& o) { return playWindowed(o); }

} // namespace

// Declares the options and subcommands, parses once, then runs the first subcommand found in the
// parse. The options write straight into locals of this function, so those are declared before the
// parse and read only after it.
int main(int argc, char** argv) {
    CLI::App app{"Wildscope: a sniper hunting game"};
    app.set_version_flag("--version", std::string("wildscope ") + WS_VERSION);
    RunOptions opts;
    addWorldOptions(app, opts);
    app.add_flag("--headless", opts.headless, "Run without a window");
    app.add_flag("--autoplay", opts.autoplay, "In the window: the autoplayer plays the campaign from level 1");
    app.add_flag("--time-startup", opts.timeStartup,
                 "In the window: print the time from process start to the first frame shown, then quit");

    std::string scriptFile;
    auto* script = app.add_subcommand("script", "Run a console script headless ('-' reads standard input)");
    script->add_option("file", scriptFile, "Script file")->required();
    addScreenOption(*script, opts, "Screen size in pixels (default 1280 720)");
    addWorldOptions(*script, opts);

    ShotOptions shotOptions;
    auto* shot = app.add_subcommand("shot", "Render a moment of a scene offscreen to a PNG file");
    shot->add_option("--scene", shotOptions.scene, "Build index of the scene")->required()->check(CLI::NonNegativeNumber);
    shot->add_option("--level", shotOptions.level, "Level written to the carry-over state before the load");
    shot->add_option("--mode", shotOptions.mode, "Mode written to the carry-over state before the load");
    // At the default frame time of 1/60 s the upper bound of 216000 frames is one hour of game
    // time.
    shot->add_option("--frames", shotOptions.frames, "Frames run before the picture (default 1)")->check(CLI::Range(1, 216000));
    shot->add_option("--script", shotOptions.script, "Console script run after the load");
    shot->add_option("--out", shotOptions.out, "PNG file written")->required();
    addRenderScaleOption(*shot, shotOptions.renderScale, "(default 1)");
    addScreenOption(*shot, opts, "Picture size in pixels (default 1280 720)");
    addWorldOptions(*shot, opts);

    GalleryOptions galleryOptions;
    auto* gallery = app.add_subcommand("gallery", "Render a contact sheet of every species, rifle and hunting ground");
    gallery->add_option("--out", galleryOptions.out, "PNG file written")->required();
    gallery->add_option("--columns", galleryOptions.columns, "Tiles per row (default 6)")->check(CLI::Range(1, 32));
    addWorldOptions(*gallery, opts);

    ValidateOptions validateOptions;
    auto* journalCmd = app.add_subcommand("journal", "Print the hunting journal: kills, longest shot, accuracy, best results");
    std::string journalDir;
    bool journalJsonOut = false;
    journalCmd->add_option("--data-dir", journalDir, "Folder of the settings store (default: the player's)");
    journalCmd->add_flag("--json", journalJsonOut, "Print a JSON document");
    auto* validate = app.add_subcommand("validate", "Play campaign levels headless with the autoplayer and print a table");
    validate->add_option_function<std::string>("--levels", [&validateOptions](const std::string& s) {
        int a = 0, b = 0;
        char dash = 0;
        std::istringstream in(s);
        if (!(in >> a)) throw CLI::ValidationError("--levels", "expects A-B or N, got '" + s + "'");
        // A lone number is a range of one level: for "7" the next read meets the end of the text
        // and b stays 7. For "3-9" dash takes '-' and b becomes 9.
        b = a;
        // Text after the number must begin with a dash and a second number, so "3-" and "3:9" are
        // refused.
        if (in >> dash && (dash != '-' || !(in >> b))) throw CLI::ValidationError("--levels", "expects A-B or N, got '" + s + "'");
        // Refuses "0" and reversed ranges such as "9-3"; validateOptions is written only after
        // this check.
        if (a < 1 || b < a) throw CLI::ValidationError("--levels", "expects 1 <= A <= B, got '" + s + "'");
        validateOptions.first = a;
        validateOptions.last = b;
    }, "Levels to play, A-B or N (default 1-40)");
    validate->add_option("--max-seconds", validateOptions.maxSeconds,
                         "Game seconds a level may take, and wall seconds too (default 900)")
        ->check(finitePositive(86400));
    validate->add_option("--mode", validateOptions.mode, "Mode written to the carry-over state (default 0)");
    validate->add_option("--arena", validateOptions.arenaWave, "Also play the endless arena until this wave")
        ->check(CLI::Range(1, 1000));
    validate->add_flag("--versus", validateOptions.versus, "Also play one versus match to its result");
    validate->add_flag("--extras-only", validateOptions.extrasOnly, "Play only --arena and --versus, no campaign levels");
    validate->add_option("--aim", validateOptions.aim,
                         "heart (default) or body (a new player's mix of body, heart, leg and missed rounds)")
        ->transform(CLI::CheckedTransformer(std::map<std::string, AimStyle>{{"heart", AimStyle::Heart},
                                                                            {"body", AimStyle::Body}}));
    validate->add_option("--kit", validateOptions.kit,
                         "Rifle and bullet (armory index) every level is played with (default: the kit each level "
                         "expects)")
        ->check(CLI::Range(0, 10));
    addWorldOptions(*validate, opts);

    SimBenchOptions simOptions;
    auto* bench = app.add_subcommand("bench", "Run a benchmark workload headless");
    // Plain `bench` is a parse error, which is why the dispatch below tests only its two children.
    bench->require_subcommand(1);
    auto* sim = bench->add_subcommand("sim", "W40 hunting scene: ray-hit checksum, game seconds per wall second, peak memory");
    sim->add_option("--seconds", simOptions.seconds, "Game seconds to simulate (default 600)")->check(finitePositive(86400));
    double renderSeconds = 10;
    auto* renderBench = bench->add_subcommand("render", "Bench hunting scene rendered offscreen at 1280 x 720: frames per second");
    renderBench->add_option("--seconds", renderSeconds, "Wall seconds to render (default 10)")->check(finitePositive(3600));
    std::optional<float> benchScale; // the automatic one
    addRenderScaleOption(*renderBench, benchScale, "(default auto)");
    std::string benchShot;
    renderBench->add_option("--shot", benchShot, "PNG file of the first frame, for comparing pictures");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Requests for help and for the version arrive here as exceptions too; exit prints the
        // fitting text and returns 0 for them and an error code for a real mistake.
        return app.exit(e);
    }
    // Set ahead of the registration and the commands, so that their log lines are echoed as well.
    setLogEcho(opts.verbose);
    // Has to precede the commands, since the worlds they build rely on the registered component
    // types.
    registerAllTypes();
    // A CLI11 subcommand converts to true when it occurred on the command line.
    if (*script) return runScript(opts, scriptFile);
    if (*shot) return runShot(opts, shotOptions);
    if (*gallery) return runGallery(opts, galleryOptions);
    // An empty journalDir makes runJournal take the player's folder.
    if (*journalCmd) return runJournal(journalDir, journalJsonOut, stdout);
    if (*validate) return runValidate(opts, validateOptions, stdout);
    if (*renderBench) {
        RenderBenchResult r;
        std::string why;
        if (!runRenderBench(renderSeconds, benchScale, benchShot, r, why)) {
            // The reason goes to standard error, which leaves standard output to the results.
            std::fprintf(stderr, "wildscope bench render: cannot render here (%s)\n", why.c_str());
            return kNoRenderStatus;
        }
        std::printf("render: %d frames, median %.1f fps, 5th percentile %.1f fps, %d draw calls, %lld triangles, "
                    "3D scale %.2f\n"
                    "renderer: %s, %s\n",
                    r.frames, r.medianFps, r.p5Fps, r.drawCalls, r.triangles, double(r.renderScale),
                    r.glRenderer.c_str(), r.glVersion.c_str());
        return 0;
    }
    if (*sim) {
        printSimBench(runSimBench(simOptions), stdout);
        return 0;
    }
    // Reached when no subcommand was given: the plain program opens the game.
    return play(opts);
}
