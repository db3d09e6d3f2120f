// Physics placement sync and terrain heights: colliders are brought up to date from the
// objects the engine queued as moved (each once, however often it moved), and the terrain
// height query reads the same surface a ray straight down meets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

using namespace ws;

namespace {

// Builds a small world for a test, changes it through the ordinary object and collider calls, and
// checks that the next physics query already sees the change, mostly with no frame run in between.
// The two placement tests are tables of cases that run in order on one world, so a case starts
// from whatever the earlier ones left behind, and reordering them changes the expected distances.
// A case acts through the engine and a name-to-object map, then its rays are cast and compared.
// The terrain tests ask for a height and cast a ray down at the same point, so two separate
// answers must agree.
class PhysicsSyncTest : public ::testing::Test {
protected:
    // Types are registered before the engine is built. The physics pointer is borrowed from the
    // engine, so it is good only until TearDown resets the world.
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        EngineConfig c;
        c.assetDir = std::string(WS_TEST_DATA_DIR) + "/assets";
        world = std::make_unique<Engine>(c);
        physics = &world->module<Physics>();
    }
    // The engine goes first, while the log is still quiet, so anything it logs on its way out
    // stays hidden.
    void TearDown() override {
        world.reset();
        setLogQuiet(false);
    }
    // The position is a world one even with a parent, so callers that want an offset call
    // setLocalPosition afterwards. The 1 m cube puts the near face 0.5 m before the centre, which
    // is where the halves in the expected distances come from. A second box of the same name would
    // replace the first in the map.
    GameObject* box(const char* name, Vec3 at, GameObject* parent = nullptr) {
        GameObject* o = world->createObject(name, parent);
        o->setPosition(at);
        o->addComponent<BoxCollider>()->setSize({1, 1, 1});
        objects[name] = o;
        return o;
    }
    // Heights are listed row by row along x, sx × sz of them, and the field is centred on its
    // object. The sample counts are set before the heights that have to match them. The object is
    // not entered in the map.
    GameObject* terrain(const char* name, int sx, int sz, float spacing, std::vector<float> heights, int layer = 0) {
        GameObject* o = world->createObject(name);
        o->layer = layer;
        auto* t = o->addComponent<TerrainCollider>();
        t->setSamplesX(sx);
        t->setSamplesZ(sz);
        t->setSpacing(spacing);
        t->setHeights(std::move(heights));
        return o;
    }
    // Looks only between y = 100 and y = -100, so a surface outside that band would read as a
    // miss. A miss comes back as nullopt, which keeps it apart from a height of 0.
    std::optional<float> downRay(float x, float z, LayerMask mask = kAllLayers) {
        auto hit = physics->linecast({x, 100, z}, {x, -100, z}, mask, false);
        if (!hit) return std::nullopt;
        return hit->point.y;
    }

    std::unique_ptr<Engine> world;
    Physics* physics = nullptr;
    // Does not own the objects and is not told when one is destroyed: a case that destroys
    // something must also erase its entry and those of its children.
    std::map<std::string, GameObject*> objects;
};

// ---- the moved-object list -------------------------------------------------------------

TEST_F(PhysicsSyncTest, RaysSeeEveryPlacementChangeWhateverMovedItAndWhenever) {
    // Three boxes on the z axis, a kinematic animal with a hit zone, an empty parent.
    box("A", {0, 0, 10});
    box("B", {0, 0, 20});
    GameObject* animal = world->createObject("Animal");
    animal->addComponent<RigidBody>()->setKinematic(true);
    objects["Animal"] = animal;
    box("Zone", {0, 0, 0}, animal);
    objects["Zone"]->setLocalPosition({0, 0, 30});
    objects["Holder"] = world->createObject("Holder");
    // A ray along +z from the origin, and one along +z from x = 5.
    struct Ray {
        float x;
        const char* hit; // nearest object, or null
        // From the ray's start to the near face: A centred at z = 10 gives 10 - 0.5 = 9.5. Not
        // read when no hit is expected.
        float distance;
    };
    struct Case {
        const char* what;
        // A failed ASSERT in here leaves only the lambda; the case's rays are still cast
        // afterwards.
        std::function<void(Engine&, std::map<std::string, GameObject*>&)> act;
        std::vector<Ray> rays;
    } cases[] = {
        {"nothing moved", [](Engine&, auto&) {}, {{0, "A", 9.5f}, {5, nullptr, 0}}},
        {"moved twice before one ray: the last place counts",
         [](Engine&, auto& o) {
             o["A"]->setPosition({5, 0, 10});
             // Only this place may count: 12 - 0.5 = 11.5, where the first move would have given
             // 9.5.
             o["A"]->setPosition({5, 0, 12});
         },
         {{0, "B", 19.5f}, {5, "A", 11.5f}}},
        {"moved away and back inside one frame",
         [](Engine&, auto& o) {
             o["B"]->setPosition({5, 0, 20});
             o["B"]->setPosition({0, 0, 20});
         },
         {{0, "B", 19.5f}, {5, "A", 11.5f}}},
        {"moved, read, moved again (queued once, both moves seen)",
         [](Engine&, auto& o) {
             o["A"]->setPosition({5, 0, 8});
             (void)o["A"]->position();
             // Three times as deep, A reaches 1.5 m before its centre: 8 - 1.5 = 6.5. Had the
             // scale been missed after the read, the ray would report 7.5.
             o["A"]->setLocalScale({1, 1, 3});
         },
         {{5, "A", 6.5f}}},
        {"a ray between moves sees the first, the next ray the second",
         [](Engine& e, auto& o) {
             o["A"]->setPosition({5, 0, 4});
             // This ray makes physics take in the first move, at 4 - 1.5 = 2.5, so the second one
             // has to be noticed afresh: 14 - 1.5 = 12.5.
             auto first = e.module<Physics>().raycast({5, 0, 0}, {0, 0, 1});
             ASSERT_TRUE(first);
             EXPECT_NEAR(first->distance, 2.5f, 1e-4f);
             o["A"]->setPosition({5, 0, 14});
         },
         {{5, "A", 12.5f}}},
        {"a hit zone follows its body's object",
         [](Engine&, auto& o) { o["Animal"]->setPosition({5, 0, -25}); },
         {{5, "Zone", 4.5f}, {0, "B", 19.5f}}},
        {"the body's object moved and turned half round in a frame with a step",
         [](Engine& e, auto& o) {
             o["Animal"]->setPosition({5, 0, 0});
             o["Animal"]->setRotation(Quat::angleAxis(180, Vec3::up()));
             // Turned half round, the zone's local z of 30 points backwards: 40 - 30 = 10, near
             // face at 9.5. That is closer than A, whose face is at 12.5.
             o["Animal"]->setPosition({5, 0, 40});
             e.runFrame(0.02);
         },
         {{5, "Zone", 9.5f}}},
        {"re-parented under a moved object, keeping its world place",
         [](Engine&, auto& o) {
             o["Holder"]->setPosition({5, 0, 0});
             // Keeping the world place gives B the local position (-5, 0, 20) under the holder.
             // When the holder later goes to z = -17, B lands at z = 3 and is hit at 2.5.
             o["B"]->setParent(o["Holder"], true);
         },
         {{0, "B", 19.5f}}},
        {"then the new parent moves: the child goes with it",
         [](Engine&, auto& o) { o["Holder"]->setPosition({5, 0, -17}); },
         {{0, "B", 2.5f}}},
        {"re-parented into the kinematic body: it is a part of it now",
         [](Engine&, auto& o) {
             // With false the world place is not kept; the local position set next decides it: 40
             // - 35 = 5, hit at 4.5, in front of the zone at 9.5.
             o["B"]->setParent(o["Animal"], false);
             o["B"]->setLocalPosition({0, 0, 35}); // the body is turned half round at z 40
         },
         {{0, nullptr, 0}, {5, "B", 4.5f}}},
        {"a moved object destroyed before the next ray",
         [](Engine& e, auto& o) {
             o["A"]->setPosition({0, 0, 1});
             e.destroyImmediate(o["A"]);
             o.erase("A");
         },
         {{0, nullptr, 0}, {5, "B", 4.5f}}},
        {"the body moved and then destroyed with its parts in one frame",
         [](Engine& e, auto& o) {
             o["Animal"]->setPosition({0, 0, 50});
             e.destroy(o["Animal"]);
             // The frame carries out the destroy. Zone and B are children of the animal by now and
             // go with it, hence three erased names. Left behind at the new place, B would be hit
             // on x = 0 at 50 - 35 - 0.5 = 14.5.
             e.runFrame(0.02);
             o.erase("Animal");
             o.erase("Zone");
             o.erase("B");
         },
         {{0, nullptr, 0}, {5, nullptr, 0}}},
        {"a collider switched off, moved while off, then on again",
         [](Engine& e, auto& o) {
             GameObject* c = e.createObject("C");
             c->setPosition({0, 0, 6});
             c->addComponent<BoxCollider>();
             o["C"] = c;
             // Makes sure the collider was known at its first place before it is switched off;
             // otherwise a stale placement could not show up at x = 0.
             ASSERT_TRUE(e.module<Physics>().raycast({0, 0, 0}, {0, 0, 1}));
             c->setActive(false);
             c->setPosition({5, 0, 6});
             c->setActive(true);
         },
         {{0, nullptr, 0}, {5, "C", 5.5f}}},
    };
    for (const Case& c : cases) {
        c.act(*world, objects);
        for (const Ray& r : c.rays) {
            auto hit = physics->raycast({r.x, 0, 0}, {0, 0, 1});
            if (!r.hit) {
                // The message is built only when the check fails, so hit holds a value whenever
                // its name is read.
                EXPECT_FALSE(hit) << c.what << ", ray at x " << r.x << " hit " << hit->object->name;
                continue;
            }
            // Ends the whole test on a miss, since the next checks read the hit.
            ASSERT_TRUE(hit) << c.what << ", ray at x " << r.x;
            EXPECT_EQ(hit->object->name, r.hit) << c.what << ", ray at x " << r.x;
            EXPECT_NEAR(hit->distance, r.distance, 1e-4f) << c.what << ", ray at x " << r.x;
        }
    }
}

// Here the colliders hang below objects that have none of their own, so a move, turn or scale
// higher up has to reach them through the hierarchy. Rays run along +x.
TEST_F(PhysicsSyncTest, DeepCollidersFollowEveryAncestorsPlacement) {
    // Root > Arm (10 m ahead, turned a quarter to face +x) > Hand, a 1 m box 5 m along the
    // arm: at (5, 0, 10). A kinematic body turned the same way with a part 4 m along it.
    GameObject* root = world->createObject("Root");
    GameObject* arm = world->createObject("Arm", root);
    arm->setLocalPosition({0, 0, 10});
    arm->setLocalRotation(Quat::angleAxis(90, Vec3::up()));
    box("Hand", {0, 0, 0}, arm)->setLocalPosition({0, 0, 5});
    GameObject* body = world->createObject("Body");
    body->setPosition({0, 0, -20});
    body->setRotation(Quat::angleAxis(90, Vec3::up()));
    body->addComponent<RigidBody>()->setKinematic(true);
    // The quarter turn makes the body's local z point along world x, so the part is at (4, 0, -20)
    // and its near face is 3.5 m from the ray's start.
    box("Part", {0, 0, 0}, body)->setLocalPosition({0, 0, 4});
    objects["Root"] = root;
    objects["Arm"] = arm;
    objects["Body"] = body;
    struct Ray {
        Vec3 from;
        const char* hit; // nearest object along +x, or null
        float distance;
    };
    struct Case {
        const char* what;
        std::function<void(Engine&, std::map<std::string, GameObject*>&)> act;
        std::vector<Ray> rays;
    } cases[] = {
        {"as built", [](Engine&, auto&) {}, {{{0, 0, 10}, "Hand", 4.5f}, {{0, 0, -20}, "Part", 3.5f}}},
        {"the grandparent moved",
         [](Engine&, auto& o) { o["Root"]->setPosition({0, 0, 5}); },
         {{{0, 0, 15}, "Hand", 4.5f}, {{0, 0, 10}, nullptr, 0}}},
        {"the grandparent doubled in size: the hand is 2 m wide, 10 m along the arm",
         [](Engine&, auto& o) { o["Root"]->setLocalScale({2, 2, 2}); },
         {{{0, 0, 25}, "Hand", 9.0f}}},
        {"the arm turned back and the grandparent moved in one frame",
         [](Engine&, auto& o) {
             o["Arm"]->setLocalRotation(Quat::identity());
             // The root is still doubled: arm 10 × 2 plus hand 5 × 2 puts the hand at z = 30. Its
             // near face is at x = -31, 9 m from the ray's start at -40. Both changes must arrive
             // together for this to come out.
             o["Root"]->setPosition({-30, 0, 0});
         },
         // The hand now lies on the arm's line, at (-30, 0, 30): 2 m wide.
         {{{-40, 0, 30}, "Hand", 9.0f}, {{0, 0, 25}, nullptr, 0}}},
        {"the hand re-parented to the world, keeping its place, then its old parent destroyed",
         [](Engine& e, auto& o) {
             // Has to come before the destroy, or the hand would go with its old root. It keeps
             // its doubled size as well as its place, so the distance stays 9.
             o["Hand"]->setParent(nullptr, true);
             e.destroyImmediate(o["Root"]);
             o.erase("Root");
             o.erase("Arm");
         },
         {{{-40, 0, 30}, "Hand", 9.0f}}},
        {"the body moved with a step: its part goes along",
         [](Engine& e, auto& o) {
             o["Body"]->setPosition({0, 0, -30});
             e.runFrame(0.02);
         },
         {{{0, 0, -30}, "Part", 3.5f}, {{0, 0, -20}, nullptr, 0}}},
        {"the part moved in the body, then the body destroyed in the same frame",
         [](Engine& e, auto& o) {
             o["Part"]->setLocalPosition({0, 0, 8});
             (void)e.module<Physics>().raycast({0, 0, -30}, {1, 0, 0});
             // The ray above has taken in the first move, so this second one is still waiting when
             // the body and its part are destroyed.
             o["Part"]->setLocalPosition({0, 0, 6});
             e.destroyImmediate(o["Body"]);
             o.erase("Body");
             o.erase("Part");
         },
         {{{0, 0, -30}, nullptr, 0}, {{-40, 0, 30}, "Hand", 9.0f}}},
    };
    for (const Case& c : cases) {
        c.act(*world, objects);
        for (const Ray& r : c.rays) {
            auto hit = physics->raycast(r.from, {1, 0, 0});
            if (!r.hit) {
                EXPECT_FALSE(hit) << c.what << ", ray at z " << r.from.z << " hit " << hit->object->name;
                continue;
            }
            ASSERT_TRUE(hit) << c.what << ", ray at z " << r.from.z;
            EXPECT_EQ(hit->object->name, r.hit) << c.what << ", ray at z " << r.from.z;
            EXPECT_NEAR(hit->distance, r.distance, 1e-4f) << c.what << ", ray at z " << r.from.z;
        }
    }
}

TEST_F(PhysicsSyncTest, ACollidersCentreChangedWithoutAMoveIsSeen) {
    GameObject* a = box("A", {0, 0, 10});
    // The object stays where it is and only the shape shifts, so this change cannot arrive as a
    // move: 10 + 2 - 0.5 = 11.5.
    a->getComponent<BoxCollider>()->setCenter({0, 0, 2});
    auto hit = physics->raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 11.5f, 1e-4f);
    // Changed and destroyed before any query: nothing is left waiting on it.
    a->getComponent<BoxCollider>()->setCenter({0, 0, -2});
    // A collider left behind with the last centre would be hit at 10 - 2 - 0.5 = 7.5.
    world->destroyImmediate(a);
    EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1}));
}

// ---- terrain heights -------------------------------------------------------------------

// 4 × 3 samples 2 m apart, centred on the origin: x -3..3, z -2..2. Row by row (z).
const std::vector<float> kField = {
    0, 0, 1, 3,  // z = -2
    0, 4, 2, 0,  // z =  0
    2, 1, 5, -1, // z =  2
};

// The points pin down which way a cell is split. In the cell with x -1..1 and z 0..2 the fold
// joins the samples 2 and 1, so its middle is 1.5; the other pair, 4 and 5, would give 4.5.
TEST_F(PhysicsSyncTest, TerrainHeightIsTheSurfaceARayStraightDownMeets) {
    terrain("Ground", 4, 3, 2, kField);
    struct Point {
        const char* where;
        float x, z;
        // No value means the point is off the field, where both the query and the ray must find
        // nothing.
        std::optional<float> height; // worked out by hand from the samples
        bool rayFindsIt = true;      // on the far edges a ray down meets no cell; the samples answer
    } points[] = {
        {"a sample", -1, 0, 4.0f},
        {"first cell, below its diagonal", -2.5f, -1.5f, 0.0f},
        {"first cell, on its diagonal (the other split gives 2)", -2, -1, 0.0f},
        {"first cell, above its diagonal", -1.5f, -0.5f, 2.0f},
        {"on the edge between two cells", -1, -1, 2.0f},
        {"a sample at a corner of a diagonal", 1, -2, 1.0f},
        {"mid-diagonal of a warped cell (the other split gives 4.5)", 0, 1, 1.5f},
        {"the far corner", 3, 2, -1.0f, false},
        {"the near border", -3, 0.5f, 0.5f},
        {"the far border on z", 2, 2, 2.0f, false},
        {"just off the border", 3.01f, 0, std::nullopt},
        {"off the side", 0, -2.5f, std::nullopt},
    };
    for (const Point& p : points) {
        auto h = physics->terrainHeight(p.x, p.z);
        auto ray = downRay(p.x, p.z);
        if (!p.height) {
            EXPECT_FALSE(h) << p.where;
            EXPECT_FALSE(ray) << p.where;
            continue;
        }
        ASSERT_TRUE(h) << p.where;
        EXPECT_NEAR(*h, *p.height, 1e-4f) << p.where;
        if (!p.rayFindsIt) continue;
        ASSERT_TRUE(ray) << p.where;
        EXPECT_NEAR(*h, *ray, 1e-4f) << p.where;
    }
}

TEST_F(PhysicsSyncTest, TerrainHeightFollowsPlacementScaleLayersAndTheHighestTerrain) {
    GameObject* g = terrain("Ground", 4, 3, 2, kField, 2);
    g->setPosition({100, 10, 50});
    g->setRotation(Quat::angleAxis(90, Vec3::up()));
    // Sample heights are tripled and raised by 10. The doubled x, 6 m either way, lies along world
    // z after the turn, and the unscaled z, 2 m either way, along world x.
    g->setLocalScale({2, 3, 1});
    // A grid of points over the moved, turned, stretched field (12 m along z, 4 m along x),
    // crossing its diagonals and its edges but never exactly on them.
    int compared = 0;
    for (float dx = -6.625f; dx <= 6.625f; dx += 0.75f)
        for (float dz = -6.625f; dz <= 6.625f; dz += 0.75f) {
            auto h = physics->terrainHeight(100 + dx, 50 + dz, layerBit(2));
            auto ray = downRay(100 + dx, 50 + dz, layerBit(2));
            // Both must also agree on where the field ends, so points outside it are part of the
            // comparison.
            ASSERT_EQ(bool(h), bool(ray)) << dx << ", " << dz;
            if (!h) continue;
            EXPECT_NEAR(*h, *ray, 1e-3f) << dx << ", " << dz;
            ++compared;
        }
    // Guards against a loop that passes because nothing was hit. Of the 18 × 18 points, 5 × 16 =
    // 80 lie over the field.
    EXPECT_GT(compared, 50);
    EXPECT_FALSE(physics->terrainHeight(100, 50, layerBit(0))); // another layer only
    // Turned 90 degrees: world x runs along the field's z. Local (-1, 0), the 4 m sample, is
    // 3 m up: world (100, 50 + 2) at 10 + 12.
    auto peak = physics->terrainHeight(100, 52);
    ASSERT_TRUE(peak);
    EXPECT_NEAR(*peak, 22.0f, 1e-4f);
    // A second, higher terrain over part of it wins there; a trigger terrain does not count.
    GameObject* shelf = terrain("Shelf", 2, 2, 1, {30, 30, 30, 30});
    // Two samples 1 m apart cover half a metre around the object, enough to include the peak. The
    // shelf's 30 beats the field's 22 there.
    shelf->setPosition({100, 0, 52});
    GameObject* ghost = terrain("Ghost", 2, 2, 1, {90, 90, 90, 90});
    ghost->setPosition({100, 0, 52});
    // Without this the ghost's 90 would be the highest answer.
    ghost->getComponent<TerrainCollider>()->setTrigger(true);
    peak = physics->terrainHeight(100, 52);
    ASSERT_TRUE(peak);
    EXPECT_NEAR(*peak, 30.0f, 1e-4f);
    // Moving the field is seen by the next query.
    g->setPosition({0, 0, 0});
    // This point was over the field before the move. The turn and scale are kept, so the field now
    // lies around the origin.
    EXPECT_FALSE(physics->terrainHeight(100, 48, layerBit(2)));
    EXPECT_TRUE(physics->terrainHeight(0, 0, layerBit(2)));
}

TEST_F(PhysicsSyncTest, ATiltedTerrainIsAskedWithARay) {
    GameObject* g = terrain("Ground", 4, 3, 2, kField);
    // Tilted, the samples no longer stand straight above their own x and z, so a height cannot be
    // read from the cell under the point as on a level field.
    g->setRotation(Quat::angleAxis(20, Vec3::right()));
    for (const auto& [x, z] : std::vector<std::pair<float, float>>{{0, 0}, {-2, -1}, {1.5f, 0.5f}, {2.5f, -1}}) {
        auto h = physics->terrainHeight(x, z);
        auto ray = downRay(x, z);
        ASSERT_TRUE(h) << x << ", " << z;
        ASSERT_TRUE(ray) << x << ", " << z;
        EXPECT_NEAR(*h, *ray, 1e-3f) << x << ", " << z;
    }
    EXPECT_FALSE(physics->terrainHeight(NAN, 0));
    // The same point gave a height above, so it is the empty mask that leaves nothing to find.
    EXPECT_FALSE(physics->terrainHeight(0, 0, 0));
}

} // namespace
