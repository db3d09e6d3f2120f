// Physics: ray casts (order, masks, exactness, placement changes), contacts, rigid bodies,
// the character mover, and bad data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/data/loader.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scenes.h"

using namespace ws;

namespace {

/// Counts the contact callbacks its object gets, by kind, and who the other side was.
class ContactProbe : public Behaviour {
public:
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    std::vector<std::string> others;
    Collision lastCollision;
    void onTriggerEnter(Collider& c) override { ++triggerEnter; others.push_back(c.gameObject()->name); }
    void onTriggerStay(Collider&) override { ++triggerStay; }
    void onTriggerExit(Collider&) override { ++triggerExit; }
    void onCollisionEnter(const Collision& c) override {
        ++collisionEnter;
        lastCollision = c;
        others.push_back(c.gameObject->name);
    }
    void onCollisionStay(const Collision&) override { ++collisionStay; }
    void onCollisionExit(const Collision&) override { ++collisionExit; }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        EngineConfig c;
        c.assetDir = std::string(WS_TEST_DATA_DIR) + "/assets";
        world = std::make_unique<Engine>(c);
        physics = &world->module<Physics>();
    }
    void TearDown() override {
        world.reset();
        setLogQuiet(false);
    }

    GameObject* box(const char* name, Vec3 at, Vec3 size = {1, 1, 1}, int layer = 0, GameObject* parent = nullptr) {
        GameObject* o = world->createObject(name, parent);
        o->layer = layer;
        o->setPosition(at);
        o->addComponent<BoxCollider>()->setSize(size);
        return o;
    }
    GameObject* sphere(const char* name, Vec3 at, float r, int layer = 0, bool trigger = false) {
        GameObject* o = world->createObject(name);
        o->layer = layer;
        o->setPosition(at);
        auto* s = o->addComponent<SphereCollider>();
        s->setRadius(r);
        s->setTrigger(trigger);
        return o;
    }
    GameObject* floor(float top = 0) { return box("Floor", {0, top - 0.5f, 0}, {40, 1, 40}); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world->runFrame(world->time().fixedDeltaTime);
    }
    std::vector<std::string> names(const std::vector<RayHit>& hits) {
        std::vector<std::string> out;
        for (const RayHit& h : hits) out.push_back(h.object->name);
        return out;
    }

    std::unique_ptr<Engine> world;
    Physics* physics = nullptr;
};

// ---- ray casts -------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastAllSortsByDistanceAndHonoursMasksAndTriggers) {
    // Made far to near on purpose, on layers 1, 2, 3 and a trigger on layer 1.
    box("Far", {0, 0, 15}, {1, 1, 1}, 3);
    box("Mid", {0, 0, 10}, {1, 1, 1}, 2);
    sphere("Zone", {0, 0, 7}, 0.5f, 1, true);
    box("Near", {0, 0, 5}, {1, 1, 1}, 1);
    struct Case {
        const char* what;
        LayerMask mask;
        bool triggers;
        std::vector<std::string> expect;
    } cases[] = {
        {"every layer", kAllLayers, true, {"Near", "Zone", "Mid", "Far"}},
        {"triggers left out", kAllLayers, false, {"Near", "Mid", "Far"}},
        {"layers 2 and 3", layerBit(2) | layerBit(3), true, {"Mid", "Far"}},
        // The game writes masks as ints: every layer but 2.
        {"negative int mask", LayerMask(int32_t(~(1 << 2))), true, {"Near", "Zone", "Far"}},
        {"no layer", 0, true, {}},
    };
    for (const Case& c : cases) {
        std::vector<RayHit> hits;
        physics->raycastAll({0, 0, 0}, {0, 0, 1}, kUnlimited, c.mask, c.triggers, hits);
        EXPECT_EQ(names(hits), c.expect) << c.what;
        for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance) << c.what;
    }
    std::vector<RayHit> hits = physics->raycastAll({0, 0, 0}, {0, 0, 2}, 100);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hits[0].point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-5f);
    EXPECT_NEAR(hits[1].distance, 6.5f, 1e-4f); // the sphere's near side
    EXPECT_EQ(hits[0].collider, hits[0].object->getComponent<BoxCollider>());
    // The closest hit skips what the mask leaves out.
    auto first = physics->raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, layerBit(2) | layerBit(3));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->object->name, "Mid");
    EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1}, 4.0f)); // too short to reach Near
}

TEST_F(PhysicsTest, AllHitsCountsAColliderOnceWhereItIsNearest) {
    // A ray that crosses a hill of the height field twice reports the field once, at the
    // first crossing.
    TerrainCollider::registerHeightFunction("test-ridge", [](float x, float) { return std::fabs(x) < 3 ? 2.0f : 0.0f; });
    GameObject* ground = world->createObject("Ground");
    auto* t = ground->addComponent<TerrainCollider>();
    t->setSamplesX(21);
    t->setSamplesZ(21);
    t->setSpacing(1);
    t->setHeightFunction("test-ridge");
    std::vector<RayHit> hits = physics->raycastAll({-9, 1, 0}, {1, 0, 0}, 18);
    ASSERT_EQ(names(hits), std::vector<std::string>{"Ground"});
    EXPECT_LT(hits[0].point.x, -2.0f);
    EXPECT_GT(hits[0].point.x, -4.0f);
    // Heights are heights: a ray down at a sample lands on it.
    auto down = physics->raycast({1, 10, 5}, {0, -1, 0});
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->point.y, 2.0f, 1e-4f);
    EXPECT_NEAR(down->normal.y, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, LongRaysHitWhatTheyCrossAndMissWhatTheyPassBeside) {
    // A shape of radius (or half size) 0.3 m at 120 m, rays from 200 m away. The physics
    // library's convex ray test is exact to about a centimetre there: a ray 5 mm inside the
    // side always counts, one 5 cm outside never does (in between is the library's call).
    struct Case {
        const char* what;
        float edge; // the shape's extent across the ray, metres
    } cases[] = {{"box", 0.3f}, {"sphere", 0.3f}, {"capsule", 0.3f}, {"cylinder", 0.3f}};
    int n = 0;
    for (const Case& c : cases) {
        float x = float(n++) * 10;
        GameObject* o = world->createObject(c.what);
        o->setPosition({x, 1, 120});
        if (std::string(c.what) == "box") o->addComponent<BoxCollider>()->setSize({0.6f, 0.6f, 0.6f});
        if (std::string(c.what) == "sphere") o->addComponent<SphereCollider>()->setRadius(0.3f);
        if (std::string(c.what) == "capsule") {
            auto* k = o->addComponent<CapsuleCollider>();
            k->setRadius(0.3f);
            k->setHeight(2);
        }
        if (std::string(c.what) == "cylinder") {
            o->setLocalScale({0.6f, 1, 0.6f});
            o->addComponent<MeshCollider>()->setMesh("cylinder");
        }
        for (float off : {-0.005f, 0.05f}) {
            Vec3 from{x + c.edge + off, 1, -80};
            auto hit = physics->raycast(from, {0, 0, 1}, 400);
            EXPECT_EQ(bool(hit), off < 0) << c.what << " ray " << off * 1000 << " mm from its side";
        }
    }
}

TEST_F(PhysicsTest, PlacementsChangedByBehavioursAreSeenByTheNextRay) {
    GameObject* target = box("Target", {0, 0, 10});
    ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}));
    target->setPosition({5, 0, 10});
    EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1}));
    auto hit = physics->raycast({5, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
    // Scale follows too.
    target->setLocalScale({1, 1, 4});
    hit = physics->raycast({5, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.0f, 1e-4f);
    // So does a hit zone below a kinematic body when the body's object moves.
    GameObject* animal = world->createObject("Animal");
    animal->addComponent<RigidBody>()->setKinematic(true);
    GameObject* head = box("Head", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 3, animal);
    head->setLocalPosition({0, 1.5f, 0});
    animal->setPosition({-20, 0, 30});
    hit = physics->raycast({-20, 1.5f, 0}, {0, 0, 1}, kUnlimited, layerBit(3));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, head);
    EXPECT_EQ(hit->rigidbody, animal->getComponent<RigidBody>());
    EXPECT_NEAR(hit->distance, 29.75f, 1e-4f);
    // And a change of the collider itself.
    head->getComponent<BoxCollider>()->setCenter({0, 0, -1});
    hit = physics->raycast({-20, 1.5f, 0}, {0, 0, 1}, kUnlimited, layerBit(3));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 28.75f, 1e-4f);
}

TEST_F(PhysicsTest, SwitchedOffDisabledAndDestroyedCollidersLeaveTheQueries) {
    struct Case {
        const char* what;
        void (*off)(Engine&, GameObject*);
        void (*on)(Engine&, GameObject*);
    } cases[] = {
        {"object switched off", [](Engine&, GameObject* o) { o->setActive(false); },
         [](Engine&, GameObject* o) { o->setActive(true); }},
        {"parent switched off", [](Engine&, GameObject* o) { o->parent()->setActive(false); },
         [](Engine&, GameObject* o) { o->parent()->setActive(true); }},
        {"collider disabled", [](Engine&, GameObject* o) { o->getComponent<BoxCollider>()->setEnabled(false); },
         [](Engine&, GameObject* o) { o->getComponent<BoxCollider>()->setEnabled(true); }},
        {"collider destroyed", [](Engine& e, GameObject* o) { e.destroy(o->getComponent<BoxCollider>()); e.runFrame(); },
         nullptr},
    };
    for (const Case& c : cases) {
        GameObject* holder = world->createObject("Holder");
        GameObject* o = box("Box", {0, 0, 10}, {1, 1, 1}, 0, holder);
        ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1})) << c.what;
        c.off(*world, o);
        EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1})) << c.what;
        if (c.on) {
            c.on(*world, o);
            EXPECT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1})) << c.what << ", back on";
        }
        world->destroyImmediate(holder);
        EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1})) << c.what << ", object destroyed";
    }
    EXPECT_EQ(physics->stats().colliders, 0);
}

TEST_F(PhysicsTest, UnlimitedRaysReachFarAndBadRaysHitNothing) {
    box("Distant", {0, 0, 5000}, {10, 10, 10});
    auto far = physics->raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(far);
    EXPECT_NEAR(far->distance, 4995.0f, 0.01f);
    EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, -1})); // away from everything
    EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
    EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1}, 0.0f));

    uint64_t mark = logNextSeq();
    EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_TRUE(logContainsSince(mark, "PHYSICS: ray cast from (0, 0, 0) with a zero-length direction"));
    mark = logNextSeq();
    EXPECT_FALSE(physics->raycast({NAN, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(physics->raycastAll({0, 0, 0}, {0, INFINITY, 0}).size(), 0u);
    EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1}, NAN));
    EXPECT_TRUE(logContainsSince(mark, "not finite numbers"));
    // A ray starting inside a solid does not hit it from within.
    EXPECT_FALSE(physics->raycast({0, 0, 5000}, {0, 0, 1}, 4.0f));
    // An absurd placement leaves the collider out, with a word, until it comes back.
    GameObject* lost = world->find("Distant");
    mark = logNextSeq();
    lost->setPosition({0, 0, 3e9f});
    EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(logContainsSince(mark, "PHYSICS: BoxCollider on 'Distant': placed at (0, 0, 3000000000)"));
    steps(2);
    lost->setPosition({0, 0, 5000});
    EXPECT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsTest, ARayAtATargetAbsurdlyFarCrossesTheTerrainOnlyWhereItLies) {
    // The height field was walked cell by cell along the whole segment: 1e19 m froze the frame.
    TerrainCollider::registerHeightFunction("test-flat", [](float, float) { return 0.0f; });
    GameObject* ground = world->createObject("Ground");
    auto* t = ground->addComponent<TerrainCollider>();
    t->setSamplesX(257);
    t->setSamplesZ(257);
    t->setSpacing(2);
    t->setHeightFunction("test-flat");
    // Falling 1 m per 10 m: down on the flat ground 100 m out.
    auto hit = physics->linecast({0, 10, 0}, {1e19f, -1e18f, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "Ground");
    EXPECT_NEAR(hit->point.x, 100.0f, 0.01f);
    EXPECT_NEAR(hit->point.y, 0.0f, 0.01f);
    // Level with the ground and above it, the same ray meets nothing.
    EXPECT_FALSE(physics->linecast({0, 10, 0}, {1e19f, 10, 1e19f}));
    auto all = physics->raycastAll({0, 10, 0}, {1, -0.1f, 0}, 1e19f);
    ASSERT_EQ(names(all), std::vector<std::string>{"Ground"});
    EXPECT_NEAR(all[0].point.x, 100.0f, 0.01f);
}

// ---- contacts --------------------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerEnterStayAndExitReachBothSidesAndTheBodyObject) {
    GameObject* gate = box("endPoint", {0, 0, 10}, {4, 4, 1});
    gate->getComponent<BoxCollider>()->setTrigger(true);
    auto* gateProbe = gate->addComponent<ContactProbe>();
    // An animal: a kinematic body whose trigger is on a child.
    GameObject* animal = world->createObject("Animal");
    auto* animalProbe = animal->addComponent<ContactProbe>();
    animal->addComponent<RigidBody>()->setKinematic(true);
    GameObject* sense = sphere("Sense", {0, 0, 0}, 0.5f, 0, true);
    sense->setParent(animal);
    auto* senseProbe = sense->addComponent<ContactProbe>();
    // A static trigger that overlaps the gate never reports: neither side moves.
    GameObject* still = box("Still", {1.8f, 0, 10}, {0.4f, 1, 1});
    still->getComponent<BoxCollider>()->setTrigger(true);
    auto* stillProbe = still->addComponent<ContactProbe>();

    steps(3);
    EXPECT_EQ(gateProbe->triggerEnter, 0);
    animal->setPosition({0, 0, 10});
    steps(1);
    EXPECT_EQ(gateProbe->triggerEnter, 1);
    EXPECT_EQ(senseProbe->triggerEnter, 1);
    EXPECT_EQ(animalProbe->triggerEnter, 1);
    EXPECT_EQ(animalProbe->others, std::vector<std::string>{"endPoint"});
    EXPECT_EQ(gateProbe->others, std::vector<std::string>{"Sense"});
    steps(3);
    EXPECT_EQ(gateProbe->triggerEnter, 1);
    EXPECT_EQ(gateProbe->triggerStay, 3);
    animal->setPosition({0, 0, 30});
    steps(1);
    EXPECT_EQ(gateProbe->triggerExit, 1);
    EXPECT_EQ(animalProbe->triggerExit, 1);
    EXPECT_EQ(stillProbe->triggerEnter + stillProbe->collisionEnter, 0);
    // Switching the trigger off while inside ends the overlap.
    animal->setPosition({0, 0, 10});
    steps(1);
    EXPECT_EQ(gateProbe->triggerEnter, 2);
    sense->getComponent<SphereCollider>()->setEnabled(false);
    steps(1);
    EXPECT_EQ(gateProbe->triggerExit, 2);
}

TEST_F(PhysicsTest, AFallingBodyReportsItsLanding) {
    GameObject* ground = floor();
    auto* groundProbe = ground->addComponent<ContactProbe>();
    GameObject* crate = box("Crate", {0, 2, 0});
    auto* body = crate->addComponent<RigidBody>();
    auto* probe = crate->addComponent<ContactProbe>();
    for (int i = 0; i < 100 && probe->collisionEnter == 0; ++i) steps(1);
    ASSERT_EQ(probe->collisionEnter, 1);
    EXPECT_EQ(groundProbe->collisionEnter, 1);
    EXPECT_EQ(probe->others, std::vector<std::string>{"Floor"});
    const Collision& c = probe->lastCollision;
    EXPECT_EQ(c.thisCollider, crate->getComponent<BoxCollider>());
    EXPECT_GT(c.contactCount, 0);
    EXPECT_GT(c.contacts[0].normal.y, 0.9f); // from the floor up to the crate
    EXPECT_LT(c.relativeVelocity.y, -1.0f);
    steps(100);
    EXPECT_EQ(probe->collisionEnter, 1);
    EXPECT_GT(probe->collisionStay, 50);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.02f); // resting on the floor
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, AHerdOnOneSpotCostsNoContactWorkButATriggerAndAFallingCrateStillCount) {
    floor();
    // 200 kinematic animals (two parts each) on one spot: they touch the floor and each other,
    // which no one is told, so the step keeps no pair for them.
    for (int i = 0; i < 200; ++i) {
        GameObject* a = world->createObject("Animal");
        a->setPosition({0.01f * float(i % 7), 0.6f, 0.01f * float(i % 5)});
        a->addComponent<RigidBody>()->setKinematic(true);
        box("Body", {0.01f * float(i % 7), 0.6f, 0.01f * float(i % 5)}, {1.2f, 1, 2}, 0, a);
        box("Head", {0.01f * float(i % 7), 1.3f, 1.1f}, {0.4f, 0.4f, 0.4f}, 0, a);
    }
    steps(3);
    EXPECT_EQ(physics->stats().overlapping, 0);
    // An exit trigger under the herd still tells every animal that enters it, and a crate
    // dropped on the herd still lands.
    GameObject* exit = sphere("Exit", {0, 0.6f, 0}, 0.5f, 0, true);
    auto* exitProbe = exit->addComponent<ContactProbe>();
    GameObject* crate = box("Crate", {1.0f, 4, 0}); // clear of the exit, over the herd's backs
    crate->addComponent<RigidBody>();
    auto* crateProbe = crate->addComponent<ContactProbe>();
    for (int i = 0; i < 120 && crateProbe->collisionEnter == 0; ++i) steps(1);
    EXPECT_EQ(exitProbe->triggerEnter, 200);
    EXPECT_GE(crateProbe->collisionEnter, 1);
    EXPECT_GT(physics->stats().overlapping, 200);
}

// ---- rigid bodies -----------------------------------------------------------------------------

TEST_F(PhysicsTest, SwitchingABodyKinematicStopsItAndBackLetsItFall) {
    GameObject* ball = sphere("Ball", {0, 50, 0}, 0.5f);
    auto* body = ball->addComponent<RigidBody>();
    steps(10);
    float y = ball->position().y;
    EXPECT_LT(y, 49.9f);
    EXPECT_LT(body->velocity().y, -1.0f);
    body->setKinematic(true);
    EXPECT_EQ(body->velocity(), Vec3());
    steps(10);
    EXPECT_FLOAT_EQ(ball->position().y, y);
    // A kinematic body follows its object, and rays find it there.
    ball->setPosition({3, 40, 0});
    steps(1);
    EXPECT_FLOAT_EQ(ball->position().y, 40);
    auto hit = physics->raycast({3, 40, -10}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, body);
    body->setKinematic(false);
    steps(10);
    EXPECT_LT(ball->position().y, 39.9f);
    EXPECT_NEAR(ball->position().x, 3.0f, 1e-4f);

    // A body that enters the world kinematic (as scene data has it) falls once let go.
    GameObject* held = world->createObject("Held");
    held->setActive(false);
    held->setPosition({10, 50, 0});
    held->addComponent<SphereCollider>();
    held->addComponent<RigidBody>()->setKinematic(true);
    held->setActive(true);
    steps(10);
    EXPECT_FLOAT_EQ(held->position().y, 50);
    held->getComponent<RigidBody>()->setKinematic(false);
    steps(10);
    EXPECT_LT(held->position().y, 49.9f);
}

TEST_F(PhysicsTest, ForcesDragGravityAndFrozenAxes) {
    auto make = [&](const char* name, float x) {
        GameObject* o = sphere(name, {x, 10, 0}, 0.5f);
        auto* b = o->addComponent<RigidBody>();
        b->setMass(2);
        b->setUseGravity(false);
        return b;
    };
    RigidBody* impulse = make("Impulse", 0);
    impulse->addForce({4, 0, 0}, ForceMode::Impulse); // 4 N·s on 2 kg
    EXPECT_NEAR(impulse->velocity().x, 2.0f, 1e-5f);
    RigidBody* change = make("Change", 3);
    change->addForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_NEAR(change->velocity().z, 3.0f, 1e-5f);
    RigidBody* pushed = make("Pushed", 6);
    pushed->addForce({10, 0, 0}); // 10 N on 2 kg over one 0.02 s step: +0.1 m/s
    RigidBody* braked = make("Braked", 9);
    braked->setVelocity({5, 0, 0});
    braked->setDrag(10000);
    RigidBody* pinned = make("Pinned", 12);
    pinned->setUseGravity(true);
    pinned->setConstraints(kFreezePositionY);
    RigidBody* floating = make("Floating", 15);
    steps(1);
    EXPECT_NEAR(pushed->velocity().x, 0.1f, 1e-4f);
    EXPECT_LT(braked->velocity().x, 0.01f);
    steps(20);
    EXPECT_NEAR(pushed->velocity().x, 0.1f, 1e-4f); // a force lasts one step
    EXPECT_NEAR(impulse->gameObject()->position().x, 2.0f * 21 * 0.02f, 1e-3f);
    EXPECT_FLOAT_EQ(pinned->gameObject()->position().y, 10);
    EXPECT_FLOAT_EQ(floating->gameObject()->position().y, 10); // no gravity, no fall

    uint64_t mark = logNextSeq();
    impulse->addForce({NAN, 0, 0});
    impulse->setMass(-1);
    EXPECT_NEAR(impulse->velocity().x, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(impulse->mass(), 2);
    EXPECT_TRUE(logContainsSince(mark, "PHYSICS: RigidBody on 'Impulse': force (NaN, 0, 0) is not finite"));
    EXPECT_TRUE(logContainsSince(mark, "mass -1 is not allowed"));
}

TEST_F(PhysicsTest, ABodyFlungOutOfTheWorldIsStoppedAndPutBack) {
    GameObject* rock = sphere("Rock", {1, 2, 3}, 0.5f);
    auto* body = rock->addComponent<RigidBody>();
    body->setUseGravity(false);
    body->setVelocity({0, 1e30f, 0});
    uint64_t mark = logNextSeq();
    steps(1);
    EXPECT_TRUE(logContainsSince(mark, "PHYSICS: RigidBody on 'Rock' left the physics world's range"));
    EXPECT_EQ(rock->position(), Vec3(1, 2, 3));
    EXPECT_EQ(body->velocity(), Vec3());
    steps(3);
    EXPECT_EQ(rock->position(), Vec3(1, 2, 3));
    EXPECT_TRUE(physics->raycast({1, 2, -5}, {0, 0, 1}));
}

TEST_F(PhysicsTest, AKinematicBodyMovedByMovePositionGetsThereAtTheNextStep) {
    // A 4 m long box (along z) whose object a behaviour never places: it moves with the body.
    GameObject* log = world->createObject("Log");
    auto* body = log->addComponent<RigidBody>();
    body->setKinematic(true);
    auto* shape = log->addComponent<BoxCollider>();
    shape->setSize({1, 1, 4});
    shape->setCenter({0, 0.5f, 0});
    // A hit zone on a child follows the body's object.
    GameObject* knot = box("Knot", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, 3, log);
    knot->setLocalPosition({0, 2, 0});
    auto along = [&](Vec3 from, Vec3 dir, LayerMask mask = layerBit(0)) {
        auto hit = physics->raycast(from, dir, 100, mask);
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(along({-10, 0.5f, 0}, {1, 0, 0}), 9.5f, 1e-3f);

    body->movePosition({0, 0, 20});
    body->moveRotation(Quat::angleAxis(90, Vec3::up()));
    EXPECT_NEAR(along({-10, 0.5f, 0}, {1, 0, 0}), 9.5f, 1e-3f) << "before the step it is where it was";
    EXPECT_LT(along({-10, 0.5f, 20}, {1, 0, 0}), 0) << "and not yet where it goes";
    steps(1);
    EXPECT_LT(along({-10, 0.5f, 0}, {1, 0, 0}), 0);
    // Turned a quarter about y, the log lies along x: a ray along x meets its end 2 m out.
    EXPECT_NEAR(along({-10, 0.5f, 20}, {1, 0, 0}), 8.0f, 1e-3f);
    EXPECT_NEAR(distance(log->position(), Vec3(0, 0, 20)), 0.0f, 1e-4f);
    EXPECT_NEAR(along({0, 2, 10}, {0, 0, 1}, layerBit(3)), 9.9f, 1e-3f) << "the child went with it";
    // A rotation that is not of unit length turns it all the same.
    body->moveRotation(Quat(0, 0, 0, 2));
    steps(1);
    EXPECT_NEAR(along({-10, 0.5f, 20}, {1, 0, 0}), 9.5f, 1e-3f);
}

TEST_F(PhysicsTest, ADynamicBodyCarriesItsChildCollidersAndWritesItsPlacementBack) {
    floor();
    GameObject* cart = world->createObject("Cart");
    cart->setPosition({0, 3, 0});
    auto* body = cart->addComponent<RigidBody>();
    GameObject* wheel = box("Wheel", {0, 0, 0}, {1, 1, 1}, 4, cart);
    wheel->setLocalPosition({2, 0, 0});
    auto* probe = cart->addComponent<ContactProbe>();
    EXPECT_EQ(wheel->getComponent<BoxCollider>()->attachedRigidbody(), body);
    steps(150);
    // The child's box is the body's shape: the cart rests on it, tilted onto the floor.
    EXPECT_GE(probe->collisionEnter, 1);
    EXPECT_LT(cart->position().y, 2.9f);
    Bounds b = wheel->getComponent<BoxCollider>()->bounds();
    EXPECT_GT(b.min().y, -0.05f);
    EXPECT_LT(b.min().y, 0.1f);
    auto hit = physics->raycast(wheel->position() + Vec3(0, 5, 0), {0, -1, 0}, kUnlimited, layerBit(4));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, wheel);
}

// ---- the character mover ---------------------------------------------------------------------------

TEST_F(PhysicsTest, TheMoverWalksClimbsStepsStopsAtWallsAndKnowsTheGround) {
    floor();
    box("Step", {0, 0.1f, 6}, {4, 0.2f, 4});  // 0.2 m: climbable
    box("Ledge", {0, 0.5f, 9}, {4, 1, 2});    // 1 m: a wall
    GameObject* hunter = world->createObject("Hunter");
    hunter->setPosition({0, 1.05f, 0});
    auto* mover = hunter->addComponent<CharacterMover>();
    mover->setRadius(0.4f);
    mover->setHeight(2);
    mover->setStepOffset(0.3f);

    EXPECT_FALSE(mover->isGrounded());
    int flags = mover->move({0, -0.2f, 0});
    EXPECT_TRUE(flags & kCollidedBelow);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(hunter->position().y, 1.0f, 0.02f);
    for (int i = 0; i < 40; ++i) {
        world->runFrame();
        mover->move({0, -0.1f, 0.2f});
    }
    // Up the step, then stopped by the ledge with its side touching it.
    EXPECT_NEAR(hunter->position().y, 1.2f, 0.03f);
    EXPECT_NEAR(hunter->position().z, 8 - 0.4f, 0.03f);
    EXPECT_TRUE(mover->collisionFlags() & kCollidedSides);
    EXPECT_TRUE(mover->isGrounded());
    // Velocity: what it really moved over the frame time.
    mover->move({0.1f, -0.01f, 0});
    EXPECT_NEAR(mover->velocity().x, 0.1f * 60, 0.1f);
    EXPECT_NEAR(mover->velocity().z, 0.0f, 0.01f);
    // Rays see it where it went.
    auto hit = physics->raycast(hunter->position() + Vec3(-5, 0, 0), {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, hunter);
}

// ---- bad data ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, BadColliderDataIsRefusedWithItsPlaceNamed) {
    const char* scene = R"({ "name": "Bad", "objects": [
        { "name": "NegativeBox", "components": [ { "type": "BoxCollider", "size": [-1, 1, 1] } ] },
        { "name": "Herd", "children": [ { "name": "Flat", "components": [ { "type": "SphereCollider", "radius": 0 } ] } ] },
        { "name": "Field", "position": [50, 0, 0], "components": [ { "type": "TerrainCollider", "samplesX": 3, "samplesZ": 3, "heights": [0, 1, 2] } ] },
        { "name": "Sliver", "components": [ { "type": "MeshCollider", "vertices": [[0,0,0],[1,0,0],[2,0,0]], "triangles": [0, 1, 2] } ] },
        { "name": "OutOfRange", "components": [ { "type": "MeshCollider", "vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 1, 7] } ] },
        { "name": "Capsule", "components": [ { "type": "CapsuleCollider", "direction": 4, "radius": 0.5 } ] },
        { "name": "Good", "position": [0, 0, 10], "components": [ { "type": "BoxCollider", "size": [1, 1, 1] } ] }
    ] })";
    uint64_t mark = logNextSeq();
    LoadedFile f = loadSceneText(scene, "bad.json", world->templates());
    ASSERT_EQ(f.roots.size(), 7u);
    EXPECT_TRUE(logContainsSince(mark, "PHYSICS: BoxCollider on 'NegativeBox': size (-1, 1, 1) must be finite and not negative"));
    EXPECT_TRUE(logContainsSince(mark, "PHYSICS: CapsuleCollider on 'Capsule': direction 4 must be 0 (x), 1 (y) or 2 (z)"));
    world->instantiateAll(f.roots);
    EXPECT_TRUE(logContainsSince(mark, "PHYSICS: SphereCollider on 'Herd/Flat': the sphere has no radius; it takes no part"));
    EXPECT_TRUE(logContainsSince(mark, "PHYSICS: TerrainCollider on 'Field': 3 heights for 3 × 3 samples"));
    EXPECT_TRUE(logContainsSince(mark, "PHYSICS: MeshCollider on 'Sliver': the mesh has no triangle with an area"));
    EXPECT_TRUE(logContainsSince(mark, "PHYSICS: MeshCollider on 'OutOfRange': triangle index 7 is outside the 3 vertices"));
    // What was refused keeps its default; the rest of the scene works.
    EXPECT_EQ(world->find("NegativeBox")->getComponent<BoxCollider>()->size(), Vec3(1, 1, 1));
    EXPECT_FALSE(world->find("Field")->getComponent<TerrainCollider>()->inWorld());
    EXPECT_EQ(physics->raycastAll({0, 0, 5}, {0, 0, 1}).size(), 1u);
    steps(5); // stepping a world with refused colliders is harmless
    // Mending the data brings the collider in.
    auto* t = world->find("Field")->getComponent<TerrainCollider>();
    t->setHeights(std::vector<float>(9, 1.0f));
    auto hit = physics->raycast({50, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "Field");
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, CopiesOfATemplateEachGetTheirOwnColliders) {
    const char* animal = R"({ "name": "Stag", "tag": "Enemy", "components": [
            { "type": "RigidBody", "isKinematic": true },
            { "type": "CapsuleCollider", "center": [0, 0.8, 0], "radius": 0.5, "height": 1.6 } ],
        "children": [ { "name": "Head", "layer": 3, "position": [0, 1.35, 0.55],
                        "components": [ { "type": "SphereCollider", "radius": 0.25 } ] } ] })";
    LoadedFile f = loadSceneText(animal, "stag.json", world->templates());
    ASSERT_EQ(f.roots.size(), 1u);
    GameObject* a = world->instantiate(*f.roots[0], Vec3(0, 0, 10), Quat());
    GameObject* b = world->instantiate(*f.roots[0], Vec3(0, 0, 20), Quat());
    std::vector<RayHit> hits = physics->raycastAll({0, 1.35f, 0}, {0, 0, 1}, 30, layerBit(3));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->parent(), a);
    EXPECT_EQ(hits[1].object->parent(), b);
    EXPECT_NEAR(hits[0].distance, 10 + 0.55f - 0.25f, 1e-4f);
    EXPECT_EQ(hits[0].rigidbody, a->getComponent<RigidBody>());
    world->destroyImmediate(a);
    hits = physics->raycastAll({0, 1.35f, 0}, {0, 0, 1}, 30);
    ASSERT_EQ(hits.size(), 2u); // b's capsule and head
    EXPECT_EQ(hits[0].rigidbody, b->getComponent<RigidBody>());
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughEachOther) {
    floor(); // layer 0
    GameObject* ghost = box("Ghost", {0, 2, 0}, {1, 1, 1}, 7);
    ghost->addComponent<RigidBody>();
    GameObject* crate = box("Crate", {5, 2, 0}, {1, 1, 1}, 6);
    crate->addComponent<RigidBody>();
    physics->ignoreLayerCollision(7, 0);
    EXPECT_TRUE(physics->layerCollisionIgnored(0, 7));
    steps(60);
    EXPECT_LT(ghost->position().y, -1.0f);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);
    // Rays still see what the step ignores.
    EXPECT_TRUE(physics->raycast(ghost->position() + Vec3(0, 0, -5), {0, 0, 1}));
}

} // namespace
