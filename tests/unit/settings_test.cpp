// Stored settings read with a safe fallback, and the reset of progress that keeps them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "menu/progress_reset.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/stored_setting.h"

using namespace ws;

namespace {

// Reads one setting in three states: absent, in range, then unusable in three ways. Each unusable
// value must give the fallback of 100 and one explanatory log line, which must not come back on
// the next read.
TEST(StoredSetting, BadValuesFallBackWithOneLogLine) {
    setLogQuiet(true);
    auto store = SettingsStore::openInMemory();
    EXPECT_EQ(storedSetting(*store, "MusicVolume", 0, 100, 100), 100); // absent: silent
    store->setInt("MusicVolume", 35);
    EXPECT_EQ(storedSetting(*store, "MusicVolume", 0, 100, 100), 35);
    struct Case {
        bool text;
        int32_t number;
        const char* said;
    };
    // 101 and -1 sit one step outside the allowed 0 to 100, so they test both ends of the range.
    // The number in the text row is ignored, because that row goes through setString.
    const Case cases[] = {
        {false, 101, "stored 'MusicVolume' is 101, not a whole number from 0 to 100; using 100"},
        {false, -1, "stored 'MusicVolume' is -1"},
        {true, 0, "stored 'MusicVolume' is the text \"quiet\""},
    };
    for (const Case& c : cases) {
        if (c.text)
            store->setString("MusicVolume", "quiet");
        else
            store->setInt("MusicVolume", c.number);
        // Taken after the write and just before the read, so the search covers nothing logged by
        // an earlier case.
        uint64_t from = logNextSeq();
        EXPECT_EQ(storedSetting(*store, "MusicVolume", 0, 100, 100), 100) << c.said;
        EXPECT_TRUE(logContainsSince(from, c.said)) << c.said;
        // Read again every frame: not said again.
        from = logNextSeq();
        EXPECT_EQ(storedSetting(*store, "MusicVolume", 0, 100, 100), 100);
        // Searches for the bare key rather than the full sentence, so a differently worded repeat
        // would fail too.
        EXPECT_FALSE(logContainsSince(from, "MusicVolume")) << c.said;
    }
    setLogQuiet(false);
}

TEST(ProgressReset, ErasesProgressAndKeepsSettings) {
    setLogQuiet(true);
    // The process id keeps test processes running at the same time out of each other's folder;
    // remove_all then clears whatever an earlier run with the same id left.
    const auto dir = std::filesystem::temp_directory_path() / ("ws_reset_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        auto store = SettingsStore::open(dir / "settings.db");
        for (const char* k : {"levelsUnlock", "reward", "_Diamonds", "gun4", "levels2", "FirstTime", "LastReward"})
            store->setInt(k, 9);
        store->setString("NAME", "Ada");
        store->setInt("LookSensitivity", 150);
        store->setInt("InvertLook", 1);
        store->setInt("MusicVolume", 20);
        store->setInt("EffectsVolume", 80);
        store->setInt("NumberStyle", 1);
        store->setInt("RenderScale", 50);
        store->setInt("sound", 1);
        store->setInt("music", 1);
        store->setString("LoggedInUser", "ada");
        // Eight keys go: the seven integers set in the loop above plus "NAME".
        EXPECT_EQ(progress::eraseProgress(*store), 8);
        EXPECT_FALSE(store->dirty()); // on disk at once
    }
    auto reopened = SettingsStore::open(dir / "settings.db");
    // The expected list is in byte order, where capitals sort before small letters, so "music" and
    // "sound" come last.
    EXPECT_EQ(reopened->keys(), (std::vector<std::string>{"EffectsVolume", "InvertLook", "LoggedInUser", "LookSensitivity",
                                                         "MusicVolume", "NumberStyle", "RenderScale", "music", "sound"}));
    EXPECT_EQ(reopened->getInt("LookSensitivity"), 150);
    EXPECT_EQ(reopened->getString("LoggedInUser"), "ada");
    // Closes the store before its folder is deleted.
    reopened.reset();
    std::filesystem::remove_all(dir);
    setLogQuiet(false);
}

} // namespace
