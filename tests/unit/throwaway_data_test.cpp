// validate's throwaway data folder: one store for the run, emptied for every level so each
// level starts as a first start would, and a world that uses it without owning it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game.h"
#include "app/throwaway_data.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"

using namespace ws;

TEST(ThrowawayDataTest, EveryLevelFindsTheStoreAsAFirstStartDoes) {
    registerAllTypes();
    setLogQuiet(true);
    std::filesystem::path folder;
    {
        ThrowawayData data("wildscope-throwaway-test");
        folder = data.path();
        SettingsStore& store = data.fresh();
        // What one level leaves: progress on disk, a replay's sandbox, a write still pending.
        store.setInt("Cash", 5000);
        store.setString("LastAccount", "ann");
        ASSERT_TRUE(store.flush());
        store.enterSandbox(store.values());
        store.setInt("Cash", 1);

        SettingsStore& next = data.fresh();
        EXPECT_EQ(&next, &store) << "one store for the whole run";
        EXPECT_TRUE(next.keys().empty());
        EXPECT_FALSE(next.hasKey("Cash"));
        EXPECT_FALSE(next.sandboxed());
        EXPECT_FALSE(next.dirty());
        EXPECT_TRUE(SettingsStore::openReadOnly(folder / "settings.db")->keys().empty())
            << "the file holds nothing of the last level either";

        // A world given the store reads and writes it, and leaves it open when it goes.
        {
            EngineConfig c;
            c.assetDir = std::string(WS_TEST_DATA_DIR) + "/assets";
            c.dataDir = folder;
            c.store = &next;
            Engine world(c);
            EXPECT_EQ(&world.store(), &next);
            world.store().setInt("MusicVolume", 40);
            world.runFrame();
        }
        EXPECT_EQ(next.getInt("MusicVolume"), 40);
        EXPECT_FALSE(next.dirty()) << "the frame committed it";
        EXPECT_TRUE(next.saveProblem().empty());
        EXPECT_EQ(SettingsStore::openReadOnly(folder / "settings.db")->getInt("MusicVolume"), 40);
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the folder goes with the run";
    setLogQuiet(false);
}
