// What a shot tells the player: the zone word of a hit, "MISS", the species' kill line, how
// long each stays up and what hides it; and the layout check that finds texts crossing.
#include <gtest/gtest.h>

#include <vector>

#include "animals/damage_manager.h"
#include "app/game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render/text_layout.h"
#include "platform/ui.h"
#include "weapon/bullet.h"
#include "widgets/shot_feedback.h"

using namespace ws;

namespace {

class ShotFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        AS_Bullet::isheadshot = false;
        world = std::make_unique<Engine>(EngineConfig{});
        GameObject* ui = world->createObject("UI");
        ui->addComponent<Canvas>();
        GameObject* m = world->createObject("HitMarker", ui);
        marker = m->addComponent<Text>();
        lines = world->createObject("HitFeedback", ui);
        kills = world->createObject("KillPanels", ui);
        for (const char* t : {"STAG DOWN", "WOLF DOWN"})
            world->createObject(t, kills)->addComponent<Text>()->text = t;
        GameObject* f = world->createObject("ShotFeedback", ui);
        fb = f->addComponent<ShotFeedback>();
        fb->marker = marker;
        fb->hitLines = lines;
        fb->killPanels = kills;
        frames(1);
    }
    void TearDown() override {
        world.reset();
        setLogQuiet(false);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->runFrame();
    }

    /// A stag standing at the origin facing +z: a torso box 1.6 m long, a head in front, a leg.
    GameObject* stag(const char* title = "STAG") {
        GameObject* a = world->createObject("Stag");
        a->setTag("Enemy");
        a->addComponent<DamageManager>();
        a->addComponent<SpeciesLabel>()->title = title;
        auto part = [&](const char* tag, Vec3 at, Vec3 size, bool head) {
            GameObject* p = world->createObject(tag, a);
            p->setTag(tag);
            p->setLocalPosition(at);
            p->addComponent<BoxCollider>()->setSize(size);
            if (head) p->addComponent<Hit_Head>();
            else p->addComponent<Hit_Body>();
        };
        part("hit_body", {0, 1.2f, 0}, {0.5f, 0.7f, 1.6f}, false);
        part("hit_head", {0, 1.8f, 1.1f}, {0.3f, 0.35f, 0.45f}, true);
        part("hit_arm", {0.2f, 0.45f, 0.6f}, {0.14f, 0.9f, 0.14f}, false);
        return a;
    }
    /// A round flying along +x from 5 m left of the point (y, z).
    void shootAcross(float y, float z) {
        GameObject* b = world->createObject("Bullet");
        b->setPosition({-5, y, z});
        b->setRotation(Quat::lookRotation({1, 0, 0}));
        b->addComponent<RigidBody>()->setUseGravity(false);
        b->addComponent<AS_Bullet>();
        frames(2);
    }
    GameObject* killLine(size_t i) { return kills->children()[i].get(); }

    std::unique_ptr<Engine> world;
    Text* marker = nullptr;
    GameObject *lines = nullptr, *kills = nullptr;
    ShotFeedback* fb = nullptr;
};

TEST_F(ShotFeedbackTest, EachZoneReadsItsWordAndTheChestsFrontThirdReadsHeart) {
    struct Case {
        float y, z;
        const char* word;
    };
    // Torso from z -0.8 to 0.8: its front third begins at z 0.27. A leg hit leaves the stag
    // (100 hp) alive and wounded.
    const Case cases[] = {{1.8f, 1.2f, "HEADSHOT"}, {1.2f, 0.55f, "HEART"}, {1.2f, 0.0f, "BODY"},
                          {1.2f, -0.6f, "BODY"},    {0.3f, 0.6f, "LEG WOUNDED"}};
    for (const Case& c : cases) {
        GameObject* a = stag();
        shootAcross(c.y, c.z);
        EXPECT_EQ(marker->text, c.word) << c.y << " " << c.z;
        EXPECT_TRUE(marker->gameObject()->activeSelf());
        EXPECT_TRUE(lines->activeSelf()) << "a hit shows its score lines";
        world->destroyImmediate(a);
        frames(1);
    }
}

// Every hit on an animal is handed once to the shot hook with what it dealt.
TEST_F(ShotFeedbackTest, EachHitIsRecordedOnceWithItsZoneAndDamage) {
    static std::vector<ShotRecord> got;
    got.clear();
    AS_Bullet::onShotRecord = [](const ShotRecord& r) { got.push_back(r); };
    GameObject* a = stag();
    shootAcross(1.2f, 0); // the torso's middle, from 5 m
    shootAcross(1.2f, 0.55f); // the heart
    AS_Bullet::onShotRecord = nullptr;
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].animal, a);
    EXPECT_EQ(got[0].zone, rules::HitZone::Body);
    EXPECT_EQ(got[0].hpBefore, 100);
    EXPECT_EQ(got[0].outcome.damage, 45);
    EXPECT_FALSE(got[0].kills);
    EXPECT_NEAR(got[0].distance, 4.75f, 0.01f); // to the torso's near face
    EXPECT_EQ(got[1].zone, rules::HitZone::Heart);
    EXPECT_EQ(got[1].hpBefore, 55);
    EXPECT_EQ(got[1].outcome.damage, 55);
    EXPECT_TRUE(got[1].kills);
}

// A round from straight behind enters the torso's rear but runs on through to the heart.
TEST_F(ShotFeedbackTest, ARoundAlongTheBodyFromBehindReachesTheHeart) {
    GameObject* a = stag();
    GameObject* b = world->createObject("Bullet");
    b->setPosition({0, 1.2f, -5});
    b->setRotation(Quat::lookRotation({0, 0, 1}));
    b->addComponent<RigidBody>()->setUseGravity(false);
    b->addComponent<AS_Bullet>();
    frames(2);
    EXPECT_EQ(marker->text, "HEART");
    EXPECT_TRUE(killLine(0)->activeSelf());
    world->destroyImmediate(a);
}

TEST_F(ShotFeedbackTest, AKillShowsTheSpeciesLineOnceAndEverythingHidesAfterASecondAndAHalf) {
    stag();
    shootAcross(1.2f, 0.55f); // the heart
    EXPECT_TRUE(killLine(0)->activeSelf());
    EXPECT_FALSE(killLine(1)->activeSelf());
    frames(80); // 1.33 s
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_TRUE(killLine(0)->activeSelf());
    frames(12);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_FALSE(lines->activeSelf());
    EXPECT_FALSE(killLine(0)->activeSelf());
    // The body is hit again: a zone word, no second kill line.
    shootAcross(1.2f, 0);
    EXPECT_EQ(marker->text, "BODY");
    EXPECT_FALSE(killLine(0)->activeSelf());
}

TEST_F(ShotFeedbackTest, ARoundThatFindsNoAnimalIsAMissAndShowsNoScoreLines) {
    // Into the ground (no receiver) and into nothing at all (its life runs out).
    GameObject* ground = world->createObject("Ground");
    ground->setTag("scene");
    ground->setPosition({2, 1, 0});
    ground->addComponent<BoxCollider>()->setSize({1, 4, 4});
    lines->setActive(true);
    shootAcross(1, 0);
    EXPECT_EQ(marker->text, "MISS");
    EXPECT_FALSE(lines->activeSelf());
    frames(100);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    world->destroyImmediate(ground);
    shootAcross(1, 0);
    frames(70); // the round's life is 1 s
    EXPECT_EQ(marker->text, "MISS");
    EXPECT_TRUE(marker->gameObject()->activeSelf());
}

TEST_F(ShotFeedbackTest, OnlyTheNewestKillLineStaysEvenOneSwitchedOnElsewhere) {
    fb->showKill("STAG");
    frames(30);
    killLine(1)->setActive(true); // as the controller does
    frames(1);
    EXPECT_FALSE(killLine(0)->activeSelf());
    EXPECT_TRUE(killLine(1)->activeSelf());
    frames(85); // timed from when it came up
    EXPECT_TRUE(killLine(1)->activeSelf());
    frames(6);
    EXPECT_FALSE(killLine(1)->activeSelf());
    // A species without a line shows none and hides nothing new.
    fb->showKill("DODO");
    frames(1);
    EXPECT_FALSE(killLine(0)->activeSelf());
    EXPECT_FALSE(killLine(1)->activeSelf());
}

TEST_F(ShotFeedbackTest, AModalPanelHidesTheFeedbackAndTheCrosshair) {
    fb->showHit(ShotFeedback::Zone::Head);
    fb->showKill("WOLF");
    GameObject* pause = world->createObject("Pause");
    pause->addComponent<ModalPanel>();
    Gui& gui = world->module<Gui>();
    EXPECT_TRUE(gui.modalShowing());
    gui.drawTexture({0, 0, 64, 64}, "crosshair");
    EXPECT_TRUE(gui.draws().empty());
    frames(1);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_FALSE(killLine(1)->activeSelf());
    pause->setActive(false);
    EXPECT_FALSE(gui.modalShowing());
    gui.drawTexture({0, 0, 64, 64}, "crosshair");
    EXPECT_EQ(gui.draws().size(), 1u);
}

// ---- the layout check ---------------------------------------------------------------------

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        EngineConfig c;
        c.screenWidth = 1280;
        c.screenHeight = 720;
        world = std::make_unique<Engine>(c);
        font.build({"/usr/share/fonts/truetype/dejavu"});
        if (!font.hasGlyphs()) GTEST_SKIP() << "no DejaVu fonts on this machine";
        canvas = world->createObject("UI");
        canvas->addComponent<Canvas>();
    }
    void TearDown() override {
        world.reset();
        setLogQuiet(false);
    }
    /// A text centred at (x, y) canvas units from the screen's centre, in a wide box.
    Text* text(const char* name, const char* s, float x, float y, GameObject* parent = nullptr) {
        GameObject* o = world->createObject(name, parent ? parent : canvas);
        auto* r = o->addComponent<UiRect>();
        r->anchoredPosition = {x, y, 0};
        r->sizeDelta = {600, 40, 0};
        auto* t = o->addComponent<Text>();
        t->text = s;
        t->setFontSize(30);
        t->alignment = TextAnchor::MiddleCenter;
        return t;
    }
    std::string overlaps() {
        std::string s;
        for (const auto& o : render::findTextOverlaps(*world, font)) s += o.first + "&" + o.second + ";";
        return s;
    }
    std::unique_ptr<Engine> world;
    render::FontAtlas font;
    GameObject* canvas = nullptr;
};

TEST_F(TextLayoutTest, TextsCrossByTheirGlyphsNotTheirBoxes) {
    // Wide boxes that cross, short words that do not: no overlap.
    text("Left", "AMMO", -120, 0);
    text("Right", "CASH", 120, 0);
    EXPECT_EQ(overlaps(), "");
    // A longer word reaches the other.
    Text* longer = text("Long", "TRICERATOPS DOWN", 0, 20);
    EXPECT_EQ(overlaps(), "UI/Left&UI/Long;UI/Right&UI/Long;");
    // Hidden or empty texts are not seen.
    longer->text = "";
    EXPECT_EQ(overlaps(), "");
}

TEST_F(TextLayoutTest, ATextUnderAnOpaqueModalPanelIsNotSeenButOneOnItIs) {
    text("Hud", "TARGET: STAG", 0, 0);
    GameObject* panel = world->createObject("Panel", canvas);
    auto* r = panel->addComponent<UiRect>();
    r->anchorMin = {0, 0, 0};
    r->anchorMax = {1, 1, 0};
    r->sizeDelta = {0, 0, 0};
    auto* shade = panel->addComponent<Image>();
    shade->color = {0, 0, 0, 0.93f};
    panel->addComponent<ModalPanel>();
    text("Heading", "HUNTING BRIEF", 0, 10, panel);
    EXPECT_EQ(overlaps(), "");
    // A see-through panel hides nothing.
    shade->color.a = 0.5f;
    EXPECT_EQ(overlaps(), "UI/Hud&UI/Panel/Heading;");
}

TEST_F(TextLayoutTest, TextsLeavingTheScreenAreNamed) {
    text("Inside", "LEVEL 30", 0, 0);
    text("Outside", "DIAMONDS", 700, 0);
    std::vector<std::string> off = render::findTextsOffScreen(*world, font);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0], "UI/Outside");
}

} // namespace
