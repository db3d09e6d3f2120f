// The kill replay's x-ray: the whole animal turns to a see-through shell, the one part the
// round struck gets a solid red marker of the zone's shape and place, and hiding it gives
// every shape its own colour back.
#include <gtest/gtest.h>

#include <memory>

#include "app/game.h"
#include "hunt/kill_xray.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

using namespace ws;

namespace {

class KillXRayTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        world = std::make_unique<Engine>(EngineConfig{});
        animal = world->createObject("Stag");
        // Facing +z: head in front, a torso 1.5 m long, two legs under its front.
        head = part("Head", "hit_head", {0, 1.6f, 1.0f}, {0.3f, 0.3f, 0.4f});
        body = part("Body", "hit_body", {0, 1.1f, 0}, {0.6f, 0.7f, 1.5f});
        legL = part("FrontLeft", "hit_arm", {-0.2f, 0.4f, 0.6f}, {0.15f, 0.8f, 0.15f});
        legR = part("FrontRight", "hit_arm", {0.2f, 0.4f, 0.6f}, {0.15f, 0.8f, 0.15f});
        // Antlers are drawn but no round stops in them.
        GameObject* antlers = world->createObject("Antlers", head);
        antlers->addComponent<ShapeRenderer>()->color = {0.8f, 0.7f, 0.5f, 1};
        world->runFrame();
    }
    void TearDown() override {
        world.reset();
        setLogQuiet(false);
    }
    GameObject* part(const char* name, const char* tag, Vec3 at, Vec3 size) {
        GameObject* o = world->createObject(name, animal);
        o->setTag(tag);
        o->setLocalPosition(at);
        o->addComponent<BoxCollider>()->setSize(size);
        auto* sr = o->addComponent<ShapeRenderer>();
        sr->shape = ShapeKind::Mesh;
        sr->mesh = "animals/stag_body";
        sr->size = size;
        sr->color = {0.5f, 0.35f, 0.2f, 1};
        return o;
    }
    std::unique_ptr<Engine> world;
    GameObject *animal = nullptr, *head = nullptr, *body = nullptr, *legL = nullptr, *legR = nullptr;
    KillXRay xray;
};

TEST_F(KillXRayTest, TheStruckPartAloneGetsASolidMarkerOfItsZoneInsideASeeThroughShell) {
    struct Case {
        const char* what;
        rules::HitZone zone;
        Vec3 point;          // where the round struck (world)
        const char* inPart;  // the part the marker must sit in
        ShapeKind shape;
        Vec3 localAt;        // the marker's place in the part, metres
        Vec3 size;           // and its size: 0.75 of the zone's box for a ball, 0.9 for a box
    } cases[] = {
        {"head", rules::HitZone::Head, {0.15f, 1.6f, 1.0f}, "Head", ShapeKind::Sphere, {0, 0, 0}, {0.225f, 0.225f, 0.3f}},
        {"heart: the torso's front third", rules::HitZone::Heart, {0.3f, 1.1f, 0.5f}, "Body", ShapeKind::Sphere,
         {0, 0, 0.5f}, {0.45f, 0.525f, 0.375f}},
        {"body: the torso's rear two thirds", rules::HitZone::Body, {0.3f, 1.1f, -0.4f}, "Body", ShapeKind::Box,
         {0, 0, -0.25f}, {0.54f, 0.63f, 0.9f}},
        {"the right leg, not the left", rules::HitZone::Leg, {0.28f, 0.4f, 0.6f}, "FrontRight", ShapeKind::Box,
         {0, 0, 0}, {0.135f, 0.72f, 0.135f}},
        {"the left leg, not the right", rules::HitZone::Leg, {-0.28f, 0.3f, 0.6f}, "FrontLeft", ShapeKind::Box,
         {0, 0, 0}, {0.135f, 0.72f, 0.135f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xray.show(*world, *animal, c.zone, c.point, c.point + Vec3{40, 0, 0});
        GameObject* marker = xray.zoneMarker();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->parent()->name, c.inPart);
        int markers = 0;
        for (GameObject* p : {head, body, legL, legR})
            for (const auto& ch : p->children()) markers += ch->name == "XRayZone";
        EXPECT_EQ(markers, 1) << "one zone marked";
        auto* m = marker->getComponent<ShapeRenderer>();
        EXPECT_EQ(m->shape, c.shape);
        EXPECT_EQ(m->color, KillXRay::kStruck);
        EXPECT_NEAR(marker->localPosition().z, c.localAt.z, 1e-5f);
        EXPECT_NEAR(m->size.x, c.size.x, 1e-5f);
        EXPECT_NEAR(m->size.y, c.size.y, 1e-5f);
        EXPECT_NEAR(m->size.z, c.size.z, 1e-5f);
        // Every other shape of the animal is the faint shell, the antlers too.
        std::vector<ShapeRenderer*> shapes;
        animal->getComponentsInChildren<ShapeRenderer>(shapes);
        for (ShapeRenderer* sr : shapes) {
            if (sr == m) continue;
            EXPECT_EQ(sr->color, KillXRay::kShell) << sr->gameObject()->name;
            EXPECT_EQ(sr->shape, sr->gameObject()->name == "Antlers" ? ShapeKind::Box : ShapeKind::Mesh)
                << "the body keeps its own shape";
        }
        xray.hide(*world);
        world->runFrame();
        EXPECT_EQ(xray.zoneMarker(), nullptr);
        EXPECT_EQ(world->findAny("XRayTrace"), nullptr) << "the round's path is gone";
        for (GameObject* p : {head, body, legL, legR}) {
            EXPECT_EQ(p->getComponent<ShapeRenderer>()->color, (Color{0.5f, 0.35f, 0.2f, 1})) << p->name;
            for (const auto& ch : p->children()) EXPECT_NE(ch->name, "XRayZone") << "the marker went";
        }
        EXPECT_EQ(head->findChild("Antlers")->getComponent<ShapeRenderer>()->color, (Color{0.8f, 0.7f, 0.5f, 1}));
    }
}

TEST_F(KillXRayTest, AnAnimalWithoutHitPartsStillTurnsToAShellAndShowsTheRoundsPath) {
    GameObject* plain = world->createObject("Boar");
    auto* sr = plain->addComponent<ShapeRenderer>();
    world->runFrame();
    xray.show(*world, *plain, rules::HitZone::Heart, {0, 1, 0}, {0, 1, -30});
    EXPECT_TRUE(xray.showing());
    EXPECT_EQ(xray.zoneMarker(), nullptr) << "no part, no marker";
    EXPECT_EQ(sr->color, KillXRay::kShell);
    ASSERT_NE(world->findAny("XRayTrace"), nullptr);
    xray.hide(*world);
    EXPECT_EQ(sr->color, (Color{0.6f, 0.6f, 0.6f, 1}));
}

} // namespace
