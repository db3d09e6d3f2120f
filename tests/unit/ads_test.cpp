// The ad manager's retry rule and the launch data it runs on: the game's own ad
// configuration, the splash and loading scenes and the intro rig of the hunting scenes.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ads/google_ads.h"
#include "app/game.h"
#include "platform/adsdk.h"
#include "platform/data/loader.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scenes.h"

using namespace ws;

TEST(AdManager, RetryDelayDoublesUpToSixtyFourSeconds) {
    struct Case {
        int failures;
        double seconds;
    };
    // The wait is two to the power of the failure count: 3 failures give 8 seconds and 6 give 64,
    // where it stops growing. The rows for 1000 and INT_MAX make sure a huge count still lands on
    // 64 instead of overflowing on the way.
    for (Case c : {Case{1, 2}, Case{2, 4}, Case{3, 8}, Case{4, 16}, Case{5, 32}, Case{6, 64}, Case{7, 64},
                   Case{1000, 64}, Case{INT_MAX, 64}})
        EXPECT_EQ(adRetryDelay(c.failures), c.seconds) << c.failures << " failures";
}

namespace {
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
const std::filesystem::path kAssets = WS_ASSET_DIR;
} // namespace

TEST(AdManager, GameConfigurationIsUsableAndWarnsAboutNothing) {
    // Taken before the parse, so the log search below sees only what this parse wrote.
    const uint64_t mark = logNextSeq();
    AdConfig c;
    ASSERT_TRUE(parseAdConfig(readFile(kAssets / "config" / "ads.json"), "config/ads.json", c));
    EXPECT_FALSE(logContainsSince(mark, "ADS: "));
    // The file is read again as plain JSON to look at one raw setting. The setting has to be there
    // and be false: a missing key gives null, which does not equal false.
    auto j = nlohmann::json::parse(readFile(kAssets / "config" / "ads.json"));
    EXPECT_EQ(j["splash"]["requireConnection"], false);
}

TEST(AdManager, LaunchScenesAndIntroRigLoadCleanly) {
    registerAllTypes();
    setLogQuiet(true);
    TemplateLibrary templates(kAssets / "templates");
    for (const char* scene : {"splash.json", "loading.json"}) {
        LoadedFile f = loadSceneFile(kAssets / "scenes" / scene, templates);
        EXPECT_TRUE(f.readable) << scene;
        EXPECT_EQ(f.problems, 0) << scene;
    }
    // Loaded once more because the result in the loop above dies with its iteration, and the
    // checks below need the scene's roots.
    LoadedFile splash = loadSceneFile(kAssets / "scenes" / "splash.json", templates);
    int managers = 0;
    for (auto& root : splash.roots)
        if (auto* m = root->getComponent<GoogleAdsNewHunting>()) {
            ++managers;
            EXPECT_TRUE(root->keepOnLoad());
            ASSERT_TRUE(m->loadingPanel);
            EXPECT_EQ(m->loadingPanel->parent(), root.get()) << "the overlay is the manager's child";
            EXPECT_FALSE(m->loadingPanel->activeSelf());
        }
    // Without this count the checks inside the loop would pass on a splash scene that has no
    // manager, since they would never run.
    EXPECT_EQ(managers, 1);

    // The intro's behaviour sits two levels below the rig's root: "info" removes the root.
    LoadedFile intro = loadTemplateFile(kAssets / "templates" / "hunt" / "intro.json", templates);
    setLogQuiet(false);
    ASSERT_EQ(intro.roots.size(), 1u);
    EXPECT_EQ(intro.problems, 0);
    const TypeInfo* destroyType = Registry::get().find("destroy");
    ASSERT_NE(destroyType, nullptr);
    GameObject* rig = intro.roots[0].get();
    ASSERT_NE(rig->child(0), nullptr);
    GameObject* camera = rig->child(0)->child(0);
    ASSERT_NE(camera, nullptr);
    bool found = false;
    // The type is known here by its registered name alone, so each component is tested through the
    // registry's type information.
    for (auto& comp : camera->components()) found = found || destroyType->isInstance(comp.get());
    EXPECT_TRUE(found);
}
