// Names a scene file binds by (a button's operation and its command word, a message a bullet
// sends, an animation event) are checked as the file loads: a bad one is a load problem naming
// file, object and field, and it is left out; every shipped scene and template loads clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game.h"
#include "platform/animation/clip.h"
#include "platform/data/loader.h"
#include "platform/log.h"
#include "platform/scenes.h"
#include "platform/ui.h"

using namespace ws;
namespace fs = std::filesystem;

namespace {

// The game's own assets, not the test data: the last test walks them, and the fixture takes its
// templates from here.
const fs::path kAssets = WS_ASSET_DIR;

/// A pause button on a panel and the objects its bindings may name.
std::string sceneWith(const std::string& bindings) {
    // Pastes the bindings into the onClick array as they stand, so several need commas between
    // them. The root order matters, since resume() takes Canvas as the third, and GameManager's
    // two components are the ones the expected messages list.
    return R"({"name": "T", "objects": [
        {"name": "GameManager", "components": [{"type": "gameManager"}, {"type": "Image"}]},
        {"name": "Menu", "components": [{"type": "MainMenu"}]},
        {"name": "Canvas", "children": [{"name": "Pause", "children": [
            {"name": "Resume", "components": [{"type": "Button", "onClick": [)" +
           bindings + R"(]}]}]}]}]})";
}

class BindingCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any load, because the loader checks operation names against the
        // registered types.
        registerAllTypes();
        setLogQuiet(true);
        mark = logNextSeq();
    }
    void TearDown() override { setLogQuiet(false); }
    // The file name is only a label for the messages; the text comes from the caller, not from a
    // file of that name.
    LoadedFile load(const std::string& text) { return loadSceneText(text, "hunt_forest.json", templates); }
    static Button* resume(const LoadedFile& f) {
        // findChild searches below Canvas, so the path leaves Canvas out. With too few roots the
        // result is null, which lets a test fail on its assertion instead of reading past the end.
        return f.roots.size() < 3 ? nullptr : f.roots[2]->findChild("Pause/Resume")->getComponent<Button>();
    }

    TemplateLibrary templates{kAssets / "templates"};
    uint64_t mark = 0;
};

TEST_F(BindingCheck, ABadBindingFailsTheLoadNamingFileObjectAndField) {
    struct Case {
        const char* binding;
        // Any part of the logged line will do. The first case spells out the prefix, file and
        // object path; others give just the end that differs.
        const char* message;
    };
    // Command words are case-sensitive: "Pause" is refused here while "pause" is accepted in the
    // next test. An operation may carry a type name before a dot, and then an unknown type, a
    // component the target lacks and an operation the type lacks each have their own message.
    const Case cases[] = {
        {R"({"target": "GameManager", "op": "Resme"})",
         "LOADER: hunt_forest.json: Canvas/Pause/Resume: Button.onClick[0].op: no operation 'Resme' on its "
         "components (gameManager, Image)"},
        {R"({"target": "GameManager", "op": "ButtonsArgs", "arg": "Pause"})",
         "Canvas/Pause/Resume: Button.onClick[0].arg: ButtonsArgs knows no command \"Pause\""},
        {R"({"target": "GameManager", "op": "gameManager.Command", "arg": "resum"})",
         "Button.onClick[0].arg: Command knows no command \"resum\""},
        {R"({"target": "Menu", "op": "ButtonsArgument", "arg": "Play"})",
         "Button.onClick[0].arg: ButtonsArgument knows no command \"Play\""},
        {R"({"target": "Menu", "op": "modeSelection", "arg": "two"})",
         "Button.onClick[0].arg: the operation takes a whole number, got \"two\""},
        {R"({"target": "Menu", "op": "modeSelection", "number": 2.5})",
         "Button.onClick[0].arg: the operation takes a whole number, got 2.5"},
        {R"({"target": "GameManager", "op": "SetActive", "arg": "maybe"})",
         "Button.onClick[0].arg: the operation takes true or false, got \"maybe\""},
        {R"({"op": "ButtonsArgs", "arg": "pause"})", "Button.onClick[0].target: no target object"},
        {R"({"target": null, "op": "ButtonsArgs", "arg": "pause"})", "Button.onClick[0].target: no target object"},
        {R"({"target": "GameManager", "op": "MainMenu.BackOperation"})",
         "Button.onClick[0].op: 'GameManager' has no MainMenu (gameManager, Image)"},
        {R"({"target": "GameManager", "op": "Menu.BackOperation"})", "Button.onClick[0].op: unknown type 'Menu'"},
        {R"({"target": "GameManager", "op": "GameObject.SetActiv"})",
         "Button.onClick[0].op: GameObject has no operation 'SetActiv' (it has SetActive)"},
        {R"({"target": "GameManager"})", "Button.onClick[0].op: no operation named"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        // Moved on for each case, so that a message from an earlier one cannot satisfy this one;
        // the two cases without a target expect the same text.
        mark = logNextSeq();
        LoadedFile f = load(sceneWith(c.binding));
        // Exactly one: a bad binding must not be counted again by a later check.
        EXPECT_EQ(f.problems, 1);
        EXPECT_TRUE(logContainsSince(mark, c.message));
        // The button itself must survive; only its binding is dropped.
        Button* b = resume(f);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->onClick.empty()) << "a binding that can never run is left out";
    }
}

TEST_F(BindingCheck, GoodBindingsLoadCleanAndABadOneLeavesItsNeighboursBound) {
    // Covers operations with and without a type name, and SetActive given both as the text "false"
    // and as the number 1. The whole number 3 is accepted where 2.5 was refused.
    LoadedFile good = load(sceneWith(R"(
        {"target": "GameManager", "op": "ButtonsArgs", "arg": "resume"},
        {"target": "GameManager", "op": "gameManager.Command", "arg": "pause"},
        {"target": "Menu", "op": "MainMenu.modeSelection", "number": 3},
        {"target": "Menu", "op": "ButtonsArgument", "arg": "play"},
        {"target": "Canvas/Pause", "op": "SetActive", "arg": "false"},
        {"target": "Canvas", "op": "GameObject.SetActive", "number": 1})"));
    EXPECT_EQ(good.problems, 0);
    EXPECT_FALSE(logContainsSince(mark, "LOADER:"));
    ASSERT_NE(resume(good), nullptr);
    EXPECT_EQ(resume(good)->onClick.size(), 6u);

    LoadedFile mixed = load(sceneWith(R"(
        {"target": "GameManager", "op": "ButtonsArgs", "arg": "resume"},
        {"target": "GameManager", "op": "ButtonsArgs", "arg": "resme"},
        {"target": "Menu", "op": "BackOperation"})"));
    EXPECT_EQ(mixed.problems, 1);
    // The index is the place in the file. After the bad entry is dropped, the third binding moves
    // up to index 1, as checked below.
    EXPECT_TRUE(logContainsSince(mark, "Button.onClick[1].arg: ButtonsArgs knows no command \"resme\""));
    ASSERT_NE(resume(mixed), nullptr);
    ASSERT_EQ(resume(mixed)->onClick.size(), 2u);
    EXPECT_EQ(resume(mixed)->onClick[0].arg, "resume");
    EXPECT_EQ(resume(mixed)->onClick[1].op, "BackOperation");
}

TEST_F(BindingCheck, AnEventThatPassesItsOwnValueIsNotHeldToTheFixedArgument) {
    // A slider hands its value to the operation, so the empty fixed argument is no fault.
    LoadedFile f = load(R"({"name": "T", "objects": [
        {"name": "Menu", "components": [{"type": "MainMenu"}]},
        {"name": "Zoom", "components": [{"type": "Slider", "onValueChanged": [
            {"target": "Menu", "op": "modeSelection"}, {"target": "Menu", "op": "modeSelectio"}]}]}]})");
    // One problem, not two: the operation's name is still checked for such events, so the misspelt
    // second binding is the one that fails.
    EXPECT_EQ(f.problems, 1);
    EXPECT_TRUE(logContainsSince(mark, "Zoom: Slider.onValueChanged[1].op: no operation 'modeSelectio'"));
}

TEST_F(BindingCheck, MessageNamesAndAnimationEventsMustBeReceivable) {
    LoadedFile f = load(R"({"name": "T", "objects": [
        {"name": "Round", "components": [{"type": "AS_Bullet", "DamageMethodName": "ApplyDamag",
                                          "DoHitMethodName": ""}]}]})");
    EXPECT_EQ(f.problems, 1);
    // A message name comes without a target object, so it is looked up among the operations of all
    // types.
    EXPECT_TRUE(logContainsSince(mark, "Round: AS_Bullet.DamageMethodName: no type has an operation 'ApplyDamag'"));

    // The last argument is the file name that the messages show.
    auto clip = parseClip(R"({"duration": 1, "events": [{"time": 0.5, "function": "startgameend"},
                                                      {"time": 0.9, "function": "startgamend"}]})",
                          "t", "endless_start.json");
    // A bad event does not cost the clip: it still parses and keeps its good event.
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->events.size(), 1u);
    EXPECT_EQ(clip->events[0].function, "startgameend");
    EXPECT_TRUE(logContainsSince(mark, "endless_start.json: event 1: \"function\": no type has an operation 'startgamend'"));
}

TEST_F(BindingCheck, EveryShippedSceneAndTemplateLoadsWithoutAProblem) {
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(kAssets / "scenes")) {
        // build.json lies among the scenes but is not loaded as one.
        if (e.path().extension() != ".json" || e.path().filename() == "build.json") continue;
        SCOPED_TRACE(e.path().string());
        // Uses the fixture's template library, so a scene is checked together with the shipped
        // templates it draws on.
        LoadedFile f = loadSceneFile(e.path(), templates);
        EXPECT_TRUE(f.readable);
        EXPECT_EQ(f.problems, 0);
        ++files;
    }
    for (const auto& e : fs::recursive_directory_iterator(kAssets / "templates")) {
        if (e.path().extension() != ".json") continue;
        // Templates are known by their path below the folder, without extension and with forward
        // slashes on every platform: templates/a/b.json is "a/b".
        std::string name = fs::relative(e.path(), kAssets / "templates").replace_extension().generic_string();
        SCOPED_TRACE(name);
        EXPECT_NE(templates.get(name), nullptr);
        ++files;
    }
    for (const auto& e : fs::recursive_directory_iterator(kAssets / "animation" / "clips")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        std::stringstream text;
        // parseClip takes text and not a path, so the file is read whole first.
        text << in.rdbuf();
        EXPECT_NE(parseClip(text.str(), e.path().stem().string(), e.path().string()), nullptr) << e.path();
        ++files;
    }
    EXPECT_GT(files, 100u) << "the walk must reach the shipped files";
    // Needed besides the pointer checks: a clip with a dropped event still parses, so a non-null
    // result does not show that it loaded without complaint. The mark dates from SetUp, so all
    // three walks are covered.
    EXPECT_FALSE(logContainsSince(mark, "LOADER:"));
    EXPECT_FALSE(logContainsSince(mark, "ANIM:"));
}

} // namespace
