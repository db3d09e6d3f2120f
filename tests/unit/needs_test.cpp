// A command that finds a designer reference empty changes nothing and says so once: the hunt's
// pause on the shipped forest scene, and the helper on a small fixture.
#include <gtest/gtest.h>

#include "app/game.h"
#include "hunt/game_manager.h"
#include "menu/main_menu.h"
#include "state/carry_over.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/scenes.h"
#include "platform/time.h"

using namespace ws;

namespace {

/// Two panels a command switches together.
class PanelPair : public Behaviour {
public:
    Ref<GameObject> first, second;
    std::vector<Ref<GameObject>> extras;
    // Counts the swaps that got past the check.
    int applied = 0;
    void swap() {
        // The references are checked together before the first change, so a gap in the last one
        // cannot leave the panels half switched. The 1 asks for the element at index 1, so the
        // list needs at least two entries.
        if (!allPresent(*this, "swap", {need("first", first), need("second", second), needAt("extras", extras, 1)}))
            return;
        first->setActive(false);
        second->setActive(true);
        ++applied;
    }
};

// Runs the command through three states of the same component: one gap, two gaps, then none. The
// log is counted from one mark throughout, so the totals add up from step to step.
TEST(MissingReference, TheCommandChangesNothingAndNamesTheReferenceOnce) {
    setLogQuiet(true);
    Engine world{EngineConfig{}};
    GameObject* owner = world.createObject("Panels");
    auto* p = owner->addComponent<PanelPair>();
    GameObject* a = world.createObject("A");
    p->first = a;
    // Two entries fill index 1, which leaves 'second' as the one gap in the first round.
    p->extras = {Ref<GameObject>(a), Ref<GameObject>(a)};
    const uint64_t mark = logNextSeq();
    for (int i = 0; i < 3; ++i) p->swap();
    EXPECT_EQ(p->applied, 0);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(logCountSince(mark, "MISSING:"), 1u);
    EXPECT_TRUE(logContainsSince(mark, "on 'Panels': \"swap\" needs 'second', which the scene leaves empty"));

    // A second gap is news and is said once more; the first is not repeated.
    p->extras.pop_back();
    // The message lists the gaps of the moment together, so the changed set makes a second line.
    // The repeat adds none.
    p->swap();
    p->swap();
    EXPECT_EQ(logCountSince(mark, "MISSING:"), 2u);
    EXPECT_TRUE(logContainsSince(mark, "\"swap\" needs 'second', 'extras[1]'"));

    GameObject* b = world.createObject("B");
    // Starts hidden, so that finding it active later proves the swap ran to its end.
    b->setActive(false);
    p->second = b;
    p->extras.push_back(Ref<GameObject>(a));
    p->swap();
    EXPECT_EQ(p->applied, 1);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(logCountSince(mark, "MISSING:"), 2u);
    setLogQuiet(false);
}

// The shipped forest scene, level 1, its brief closed: the hunt a player is in.
gameManager* startForestHunt(Engine& world) {
    // Set before the load, so the scene's objects find the mode and level from their first frame
    // on.
    carry::currentMode = 0;
    carry::currentLevel = 1;
    if (!world.scenes().load(3)) return nullptr;
    world.runFrame();
    gameManager* gm = gameManager::instance.get();
    // A null return covers both a failed load and a scene with no manager. Callers must assert on
    // it before use.
    if (!gm) return nullptr;
    gm->ButtonsArgs("info");
    world.runFrame();
    return gm;
}

TEST(MissingReference, PauseWithoutOneOfItsPanelsLeavesTheHuntAsItWas) {
    registerAllTypes();
    setLogQuiet(true);
    EngineConfig c;
    c.assetDir = WS_ASSET_DIR;
    Engine world(c);
    gameManager* gm = startForestHunt(world);
    ASSERT_NE(gm, nullptr);
    // The starting state is asserted because the test is about nothing changing: a HUD already
    // hidden would make the later checks meaningless. The reference must be filled at first, so
    // that clearing it is the only gap.
    ASSERT_TRUE(gm->HUD->activeSelf());
    ASSERT_TRUE(gm->Player->activeSelf());
    ASSERT_TRUE(gm->ispannelendless2cgf);
    gm->ispannelendless2cgf = nullptr;

    const uint64_t mark = logNextSeq();
    // A frame follows each press, so an effect put off to the next frame would show as well.
    for (int i = 0; i < 3; ++i) {
        gm->ButtonsArgs("pause");
        world.runFrame();
    }
    EXPECT_TRUE(gm->HUD->activeSelf());
    EXPECT_TRUE(gm->Player->activeSelf());
    EXPECT_FALSE(gm->LevelPausePanel->activeSelf());
    // Stopping the clock with no pause panel up would leave the player no button to resume with.
    EXPECT_FALSE(world.time().paused());
    EXPECT_EQ(logCountSince(mark, "MISSING:"), 1u);
    EXPECT_TRUE(logContainsSince(mark, "gameManager on '"));
    EXPECT_TRUE(logContainsSince(mark, "\"pause\" needs 'ispannelendless2cgf'"));
    setLogQuiet(false);
}

TEST(MissingReference, AFailureWithoutItsPanelChangesNothingAndSaysSoOnce) {
    // Before, the failure hid the HUD and the hunter, then threw at the empty panel: a hunt
    // with no controls and no panel.
    registerAllTypes();
    setLogQuiet(true);
    EngineConfig c;
    c.assetDir = WS_ASSET_DIR;
    Engine world(c);
    gameManager* gm = startForestHunt(world);
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->HUD->activeSelf());
    gm->LevelFailPanel = nullptr;

    const uint64_t mark = logNextSeq();
    // The panel is looked for after the delay, not at the call, so the frames must outlast it: at
    // 60 frames a second, 150 frames are 2.5 s. The second failure shows that the message is not
    // repeated.
    for (int i = 0; i < 2; ++i) {
        gm->LevelFail();
        for (int f = 0; f < 150; ++f) world.runFrame(); // the panel comes 2 s after the failure
    }
    EXPECT_TRUE(gm->HUD->activeSelf());
    EXPECT_TRUE(gm->Player->activeSelf());
    EXPECT_FALSE(gm->CanvasCamera->activeSelf());
    EXPECT_EQ(logCountSince(mark, "MISSING:"), 1u);
    // The name in quotes is the command's own word, "failed", not the name of the method called.
    EXPECT_TRUE(logContainsSince(mark, "\"failed\" needs 'LevelFailPanel'"));
    setLogQuiet(false);
}

TEST(MissingReference, TheMenusPlayWithoutTheLevelListLeavesTheMainPanelUp) {
    registerAllTypes();
    setLogQuiet(true);
    EngineConfig c;
    c.assetDir = WS_ASSET_DIR;
    Engine world(c);
    ASSERT_TRUE(world.scenes().load("Start Menu"));
    world.runFrame();
    MainMenu* menu = MainMenu::instance.get();
    // The menu, its list and the first entry are checked in turn, as each is needed to reach the
    // next.
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->Mainpanel.empty());
    GameObject* main = menu->Mainpanel[0].get();
    ASSERT_NE(main, nullptr);
    // Both panels are put up by hand, so the test does not depend on what the menu shows at first,
    // and either one being hidden by the command would be noticed.
    main->setActive(true);
    menu->ModesSelection->setActive(true);
    menu->LevelSelection = nullptr;

    const uint64_t mark = logNextSeq();
    menu->ButtonsArgument("play");
    menu->ButtonsArgument("play");
    EXPECT_TRUE(main->activeSelf());
    EXPECT_TRUE(menu->ModesSelection->activeSelf());
    EXPECT_EQ(logCountSince(mark, "MISSING:"), 1u);
    EXPECT_TRUE(logContainsSince(mark, "\"play\" needs 'LevelSelection'"));
    setLogQuiet(false);
}

} // namespace
