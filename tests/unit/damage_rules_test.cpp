// The damage of a rifle hit by zone, rifle, bullet and distance, and what it leaves of an
// animal; the armory's figures as the armory scene prints them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "state/damage_rules.h"

using rules::HitZone;

TEST(DamageRules, BodyDamageIsPowerAndBulletInFullThenFallsToHalf) {
    struct Case {
        int power, range, bullet;
        float distance;
        int damage;
    };
    const Case cases[] = {
        {25, 30, 20, 40, 45},     // the starting rifle and bullet, well within 60 m
        {25, 30, 20, 60, 45},     // the edge of full damage: twice the range figure
        {25, 30, 20, 90, 34},     // half way to four times: three quarters of 45, 33.75
        {25, 30, 20, 120, 23},    // four times the range: half, 22.5 rounded away from zero
        {25, 30, 20, 500, 23},    // never below half
        {100, 95, 100, 150, 200}, // the best rifle and bullet within 190 m
        {62, 62, 44, 100, 106},   // a middle rifle with a middle bullet
        {25, 30, 20, 0, 45},      // point blank
        {25, 30, 20, -5, 45},     // a negative distance reads as 0
        {25, 30, 20, NAN, 45},    // so does a broken one
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::bodyDamage(c.power, c.range, c.bullet, c.distance), c.damage)
            << c.power << "/" << c.range << "/" << c.bullet << " at " << c.distance << " m";
}

TEST(DamageRules, ZonesAgainstTheSpeciesHealth) {
    struct Case {
        HitZone zone;
        int power, bullet, hp;
        int damage, hpLeft;
        bool kills, wounds;
    };
    // All at 40 m with a range figure of 30: full damage.
    const Case cases[] = {
        {HitZone::Head, 25, 20, 100, 100, 0, true, false},    // a stag, head: dead at once
        {HitZone::Heart, 25, 20, 400, 400, 0, true, false},   // even a triceratops, heart
        {HitZone::Body, 25, 20, 100, 45, 55, false, false},   // a stag's body takes 45
        {HitZone::Body, 25, 20, 40, 40, 0, true, false},      // ... and dies on the third
        {HitZone::Body, 62, 44, 300, 106, 194, false, false}, // an elephant, middle kit
        {HitZone::Leg, 25, 20, 100, 15, 85, false, true},     // a leg: a third, and a wound
        {HitZone::Leg, 62, 44, 300, 35, 265, false, true},    // 106 / 3 rounded down
        {HitZone::Leg, 25, 20, 10, 10, 0, true, false},       // a leg that kills does not wound
        {HitZone::Head, 25, 20, 0, 0, 0, false, false},       // already dead: nothing
        {HitZone::Leg, 25, 20, -3, 0, 0, false, false},       // below zero too
    };
    for (const Case& c : cases) {
        const rules::HitOutcome o = rules::resolveHit(c.zone, c.power, 30, c.bullet, 40, c.hp);
        const std::string what = "zone " + std::to_string(int(c.zone)) + " hp " + std::to_string(c.hp);
        EXPECT_EQ(o.damage, c.damage) << what;
        EXPECT_EQ(o.hpLeft, c.hpLeft) << what;
        EXPECT_EQ(o.kills, c.kills) << what;
        EXPECT_EQ(o.wounds, c.wounds) << what;
    }
}

TEST(DamageRules, ArmoryIndexOutsideTheTableReadsAsTheStartingOne) {
    EXPECT_EQ(rules::riflePower(0), 25);
    EXPECT_EQ(rules::riflePower(10), 100);
    EXPECT_EQ(rules::rifleRange(3), 50);
    EXPECT_EQ(rules::bulletDamage(10), 100);
    EXPECT_EQ(rules::riflePower(11), 25);
    EXPECT_EQ(rules::riflePower(-1), 25);
    EXPECT_EQ(rules::rifleRange(99), 30);
    EXPECT_EQ(rules::bulletDamage(-7), 20);
}

namespace {
// The text of `child` under the first object named `parent` in the menu scene.
std::string armoryText(const nlohmann::json& scene, const std::string& parent, const std::string& child) {
    std::string found;
    std::function<void(const nlohmann::json&, bool)> walk = [&](const nlohmann::json& o, bool inParent) {
        if (!found.empty() || !o.is_object()) return;
        const std::string name = o.value("name", "");
        if (inParent && name == child)
            for (const auto& c : o.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "Text") found = c.value("text", "");
        for (const auto& ch : o.value("children", nlohmann::json::array())) walk(ch, inParent || name == parent);
    };
    for (const auto& o : scene.value("objects", nlohmann::json::array())) walk(o, false);
    return found;
}
} // namespace

// The armory prints the very figures the hunt deals damage with.
TEST(DamageRules, ArmoryShowsTheHuntsFigures) {
    std::ifstream in(std::string(WS_TEST_DATA_DIR) + "/../../assets/scenes/menu.json");
    ASSERT_TRUE(in) << "assets/scenes/menu.json";
    const nlohmann::json scene = nlohmann::json::parse(in);
    for (int i = 0; i < 11; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(armoryText(scene, "Power" + n, "PowerValue"), std::to_string(rules::riflePower(i))) << "rifle " << i;
        EXPECT_EQ(armoryText(scene, "Power" + n, "RangeValue"), std::to_string(rules::rifleRange(i))) << "rifle " << i;
        EXPECT_EQ(armoryText(scene, "BulletPower" + n, "PowerValue"), std::to_string(rules::bulletDamage(i)))
            << "bullet " << i;
    }
    // Spot checks against the printed bars.
    EXPECT_EQ(armoryText(scene, "Power0", "PowerValue"), "25");
    EXPECT_EQ(armoryText(scene, "BulletPower10", "PowerValue"), "100");
}
