// Hostile data files: numbers past a double, nesting thousands deep. Every reader reports the
// file, the place and what is wrong, builds nothing half, and the game goes on.
#include <gtest/gtest.h>

#include <fstream>

#include "app/game.h"
#include "platform/adsdk.h"
#include "platform/animation.h"
#include "platform/animation/clip.h"
#include "platform/animation/controller.h"
#include "platform/data/loader.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/scenes.h"
#include "state/store_links.h"

using namespace ws;

namespace {

// Feeds malformed or oversized text to the scene loader and to the clip, controller, advertisement
// and store-link readers, and checks what each one reports and what it leaves behind. The fixture
// builds an engine on the test assets and then notes the log position, so that a test searches
// just the lines logged after it. Most tests pass the text straight from memory; the advertisement
// test writes a real file and starts a second engine on it. Several go on to feed good input,
// which shows that a refusal leaves the reader usable.
class HostileData : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        EngineConfig c;
        c.assetDir = std::string(WS_TEST_DATA_DIR) + "/assets";
        world = std::make_unique<Engine>(c);
        // Taken after the engine is built, so its start-up messages cannot satisfy a later search.
        // An engine built inside a test comes after the mark, and its messages do count.
        mark = logNextSeq();
    }
    void TearDown() override {
        // The engine goes first, while the log is still quiet, so that anything it logs on the way
        // out falls under the same setting.
        world.reset();
        setLogQuiet(false);
    }
    bool logged(const std::string& s) { return logContainsSince(mark, s); }

    std::unique_ptr<Engine> world;
    uint64_t mark = 0;
};

/// `levels` objects, each the only child of the one before: {"objects": [{"name": "L", "children": [...]}]}.
std::string nestedScene(int levels) {
    // One level gives {"objects": [{"name": "L", "children": []}]}. The innermost list is empty
    // and the brackets balance at any depth, so depth is the one thing a reader can object to.
    std::string s = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) s += R"({"name": "L", "children": [)";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s + "]}";
}

struct NumberCase {
    const char* kind;
    const char* text;
    const char* message; // logged in full
};

TEST_F(HostileData, ANumberPastADoubleIsReportedWithFileAndPlaceInEveryReader) {
    // Columns count from 1 and point at the first character of the number, its sign included: in
    // the template text 33 characters stand before -1e400, hence 1:34. List positions in the path
    // count from 0.
    const NumberCase cases[] = {
        {"scene", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "speed": 1e400}]}]})",
         "LOADER: test.json:1:71: the number 1e400 at /objects/0/components/0/speed is beyond the range of a double"},
        {"template", R"({"name": "Deer", "position": [0, -1e400, 0]})",
         "LOADER: test.json:1:34: the number -1e400 at /position/1 is beyond the range of a double"},
        {"clip", R"({"wrap": "loop", "tracks": [{"path": "", "position": [{"time": 1e400, "value": [0, 0, 0]}]}]})",
         "ANIM: clip.json:1:64: the number 1e400 at /tracks/0/position/0/time is beyond the range of a double"},
        {"controller", R"({"parameters": [{"name": "speed", "type": "float", "default": 1e400}], "states": [{"name": "Idle"}]})",
         "ANIM: controller.json:1:63: the number 1e400 at /parameters/0/default is beyond the range of a double"},
        {"ads", R"({"sdkKey": "k", "standIn": {"latency": 1E+400}})",
         "ADS: ads.json: not readable as JSON (1:40: the number 1E+400 at /standIn/latency is beyond the range of a "
         "double); advertisements are off"},
    };
    for (const NumberCase& c : cases) {
        // Moved forward for each case, so a message logged by an earlier reader cannot pass for
        // this one's.
        mark = logNextSeq();
        std::string kind = c.kind;
        if (kind == "scene" || kind == "template") {
            LoadedFile f = loadSceneText(c.text, "test.json", world->templates());
            EXPECT_TRUE(f.roots.empty()) << kind;
        } else if (kind == "clip") {
            EXPECT_FALSE(parseClip(c.text, "c", "clip.json")) << kind;
        } else if (kind == "controller") {
            // The lookup finds no clip at all; the controller must be refused for its number, as
            // the message check below confirms.
            EXPECT_FALSE(parseController(c.text, "m", "controller.json", [](const std::string&) { return nullptr; }));
        } else {
            AdConfig out;
            // The text holds a readable sdkKey, "k", ahead of the bad number. A reader that filled
            // the result as it went would have replaced this value before it failed.
            out.sdkKey = "kept";
            EXPECT_FALSE(parseAdConfig(c.text, "ads.json", out));
            EXPECT_EQ(out.sdkKey, "kept") << "nothing is written on failure";
        }
        EXPECT_TRUE(logged(c.message)) << kind << ": " << c.message;
    }
}

TEST_F(HostileData, TheStoreConfigurationKeepsTheShippedAddressesOnAHostileFile) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {R"({"host": "https://example.org", "appId": 2e999})", "1:42: the number 2e999 at /appId is beyond the range of a double"},
        {R"({"host": "https://example.org", "appId": 7})", " \"appId\" must be text"},
        {R"([1, 2])", " the file must hold one object"},
        {R"({"host": "http://example.org"})", " the host must start with https:// and the identifiers be plain names"},
    };
    for (const Case& c : cases) {
        // Fresh links in each round hold the built-in values. The first two cases carry an
        // acceptable host beside a bad appId, so an unchanged host shows that nothing is taken
        // over from a refused file.
        storelinks::Links links;
        std::string why;
        EXPECT_FALSE(storelinks::parseLinks(c.text, links, why)) << c.text;
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(links.appId, "com.wildscope.sniperhunt");
        EXPECT_EQ(links.host, "https://play.google.com");
    }
    storelinks::Links links;
    std::string why;
    // The good file gives no developerId, so that field keeps its built-in value while the other
    // two are replaced.
    ASSERT_TRUE(storelinks::parseLinks(R"({"host": "https://example.org", "appId": "org.example.game"})", links, why)) << why;
    EXPECT_EQ(links.host, "https://example.org");
    EXPECT_EQ(links.appId, "org.example.game");
    EXPECT_EQ(links.developerId, "Wildscope+Games");
}

TEST_F(HostileData, NestingPastTheLimitIsRefusedNamingTheFileAndTheRealDepthStillLoads) {
    // 14,500 levels of children overflowed the stack; 2 JSON levels per object level.
    LoadedFile deep = loadSceneText(nestedScene(14500), "deep.json", world->templates());
    // The column follows from the text: 13 characters open the file and each object adds 27, so
    // 127 objects end at 13 + 127 * 27 = 3442. The next character, 3443, opens the 128th object,
    // which would be level 257.
    EXPECT_TRUE(deep.roots.empty());
    EXPECT_FALSE(deep.readable);
    // 1 level for the file, 1 for "objects", then the 127th object's "children" list is level 256.
    EXPECT_TRUE(logged("LOADER: deep.json:1:3443: nested deeper than 256 levels"));

    // 100 objects need 2 + 2 * 100 = 202 JSON levels, which is under the limit of 256.
    LoadedFile ok = loadSceneText(nestedScene(100), "ok.json", world->templates());
    ASSERT_EQ(ok.roots.size(), 1u);
    const GameObject* o = ok.roots[0].get();
    // Counting starts at 1 for the root. The walk ends at the innermost object, whose list of
    // children is empty.
    int depth = 1;
    while (o->childCount() == 1) {
        o = o->child(0);
        ++depth;
    }
    EXPECT_EQ(depth, 100);
    EXPECT_EQ(ok.problems, 0);
}

TEST_F(HostileData, AProblemDeepInATreeNamesTheWholeObjectPath) {
    // Three faults in one text, two on C and one on D, a sibling of B. All three must be logged by
    // a single load, so reading has to go on after each fault.
    LoadedFile f = loadSceneText(
        R"({"objects": [{"name": "A", "children": [{"name": "B", "children": [{"name": "C", "colour": 1,
            "components": [{"type": "Transform2"}]}]}, {"name": "D", "active": 3}]}]})",
        "paths.json", world->templates());
    EXPECT_TRUE(logged("LOADER: paths.json: A/B/C: unknown key \"colour\""));
    EXPECT_TRUE(logged("LOADER: paths.json: A/B/C: unknown component type 'Transform2'"));
    EXPECT_TRUE(logged("LOADER: paths.json: A/D: \"active\" must be true or false"));
}

TEST_F(HostileData, AClipPlayerWhoseClipCannotBeReadStaysWholeAndPlaysTheRest) {
    Animation& anim = world->module<Animation>();
    EXPECT_FALSE(anim.addClipText("bad", R"({"tracks": [{"path": "", "position": [{"time": 0, "value": [1e400, 0, 0]}]}]})"));
    ASSERT_TRUE(anim.addClipText("good", R"({"wrap": "once", "tracks": [{"path": "", "position": [
        {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 4, 0]}]}]})"));
    GameObject* o = world->createObject("Rig");
    auto* p = o->addComponent<ClipPlayer>();
    p->clips = {"bad", "good"};
    p->clip = "bad";
    // Frames for the player to start on its chosen clip, fail to find it and log that; the other
    // clip must still be playable afterwards.
    for (int i = 0; i < 3; ++i) world->runFrame();
    EXPECT_TRUE(logged("ANIM: ClipPlayer on 'Rig': clip 'bad' cannot be found or read; it is not played"));
    EXPECT_FALSE(p->play("bad"));
    ASSERT_TRUE(p->play("good"));
    // Two quarter seconds put the clip at 0.5 of its 1 second, halfway from y 0 to y 4, hence
    // about 2.
    world->runFrame(0.25);
    world->runFrame(0.25);
    EXPECT_NEAR(o->localPosition().y, 2.0f, 0.1f);
}

TEST_F(HostileData, AnAdFileWithANumberPastADoubleSwitchesAdsOffUntilAGoodFileComes) {
    TempDir dir("wildscope-hostile");
    {
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before the engine below reads it.
        std::ofstream(dir.path() / "ads.json") << R"({"sdkKey": "x", "standIn": {"fill": 1e400}})";
    }
    EngineConfig c;
    c.assetDir = WS_ASSET_DIR;
    c.dataDir = dir.path();
    // This engine has the bad file in its data folder and a good one among its assets.
    // Advertisements must stay off until the good one is loaded by an explicit call.
    Engine w(c);
    AdSdk& ads = w.module<AdSdk>();
    EXPECT_FALSE(ads.enabled());
    EXPECT_TRUE(logged("ads.json: not readable as JSON (1:37: the number 1e400 at /standIn/fill is beyond the range of a double)"));
    EXPECT_TRUE(ads.configureFromFile(std::string(WS_ASSET_DIR) + "/config/ads.json"));
    EXPECT_TRUE(ads.enabled());
}

} // namespace
