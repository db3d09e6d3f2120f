// Component lookup by type: derived types, interfaces beside Component, the list's order,
// components on their way out, and the same answers whichever type was asked for first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"

using namespace ws;

namespace {

struct Named {
    virtual ~Named() = default;
    virtual std::string label() const = 0;
};
class Animal : public Behaviour {};
class Deer : public Animal {};
class Stag : public Deer {};
class Rock : public Behaviour {};
/// Component first, the interface second: the interface sits at an offset inside.
class Sign : public Behaviour, public Named {
public:
    std::string label() const override { return "sign"; }
};
/// The interface first: the Component part is the one at an offset.
class Flag : public Named, public Behaviour {
public:
    std::string label() const override { return "flag"; }
};

Deer* g_seenWhileDying = nullptr;
/// Looks for a Deer on its own object while it is being destroyed.
class DyingStag : public Stag {
public:
    void onDestroy() override { g_seenWhileDying = gameObject()->getComponent<Deer>(); }
};

class ComponentLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogQuiet(true);
        EngineConfig c;
        c.assetDir = "/nonexistent";
        world = std::make_unique<Engine>(c);
    }
    void TearDown() override {
        world.reset();
        setLogQuiet(false);
    }
    std::unique_ptr<Engine> world;
};

/// Index of the found component in `list`, -1 for none, -2 for a pointer not in the list.
template <class T>
int indexOf(GameObject* o, const std::vector<Component*>& list) {
    T* t = o->getComponent<T>();
    if (!t) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (dynamic_cast<T*>(list[i]) == t) return static_cast<int>(i);
    return -2;
}

TEST_F(ComponentLookupTest, FirstComponentOfTheTypeOrDerivedFromItInListOrder) {
    // Asked twice over, in both orders of objects, so an answer learnt on one object's
    // components cannot leak into another's.
    GameObject* herd = world->createObject("herd");
    std::vector<Component*> h{herd->addComponent<Rock>(), herd->addComponent<Stag>(), herd->addComponent<Deer>(),
                              herd->addComponent<Sign>(), herd->addComponent<Flag>()};
    GameObject* lone = world->createObject("lone");
    std::vector<Component*> l{lone->addComponent<Deer>()};

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round == 1) {
            EXPECT_EQ(indexOf<Stag>(lone, l), -1) << "lone first this time";
        }
        EXPECT_EQ(indexOf<Component>(herd, h), 0);
        EXPECT_EQ(indexOf<Behaviour>(herd, h), 0);
        EXPECT_EQ(indexOf<Rock>(herd, h), 0);
        EXPECT_EQ(indexOf<Animal>(herd, h), 1) << "a Stag is an Animal, and comes before the Deer";
        EXPECT_EQ(indexOf<Deer>(herd, h), 1);
        EXPECT_EQ(indexOf<Stag>(herd, h), 1);
        EXPECT_EQ(indexOf<Sign>(herd, h), 3);
        EXPECT_EQ(indexOf<Flag>(herd, h), 4) << "found though its Component part is not at its start";
        EXPECT_EQ(indexOf<Named>(herd, h), 3) << "an interface beside Component";
        EXPECT_EQ(indexOf<Stag>(lone, l), -1) << "a Deer is not a Stag";
        EXPECT_EQ(indexOf<Deer>(lone, l), 0);
        EXPECT_EQ(indexOf<Animal>(lone, l), 0);
        EXPECT_EQ(indexOf<Rock>(lone, l), -1);
        EXPECT_EQ(indexOf<Named>(lone, l), -1);
    }
    // The pointers come back adjusted to the asked-for part, as a cast gives them.
    EXPECT_EQ(herd->getComponent<Named>()->label(), "sign");
    EXPECT_EQ(herd->getComponent<Flag>()->label(), "flag");
    EXPECT_EQ(static_cast<Component*>(herd->getComponent<Flag>()), h[4]);
}

TEST_F(ComponentLookupTest, AComponentOnItsWayOutIsPassedOver) {
    GameObject* o = world->createObject("o");
    auto* stag = o->addComponent<DyingStag>();
    Deer* deer = o->addComponent<Deer>();
    EXPECT_EQ(o->getComponent<Deer>(), stag);
    world->destroy(stag);
    EXPECT_EQ(o->getComponent<Deer>(), stag) << "a destroy waits for the frame's end";
    world->runFrame(1.0 / 60.0);
    EXPECT_EQ(g_seenWhileDying, deer) << "its own onDestroy no longer finds it";
    EXPECT_EQ(o->getComponent<Deer>(), deer);
    EXPECT_EQ(o->getComponent<Stag>(), nullptr);
    EXPECT_EQ(o->components().size(), 1u);
    world->destroy(deer);
    world->runFrame(1.0 / 60.0);
    EXPECT_EQ(o->getComponent<Animal>(), nullptr);
    EXPECT_EQ(o->getComponent<Component>(), nullptr);
}

TEST_F(ComponentLookupTest, SearchesInChildrenAndParentsKeepTheirOrder) {
    GameObject* root = world->createObject("root");
    GameObject* a = world->createObject("a", root);
    GameObject* b = world->createObject("b", root);
    GameObject* off = world->createObject("off", root);
    Rock* rootRock = root->addComponent<Rock>();
    Deer* aDeer = a->addComponent<Deer>();
    Stag* bStag = b->addComponent<Stag>();
    Deer* bDeer = b->addComponent<Deer>();
    Stag* offStag = off->addComponent<Stag>();
    off->setActive(false);

    EXPECT_EQ(root->getComponentInChildren<Deer>(), aDeer);
    EXPECT_EQ(root->getComponentInChildren<Stag>(), bStag);
    EXPECT_EQ(root->getComponentInChildren<Behaviour>(), rootRock);
    EXPECT_EQ(b->getComponentInParent<Rock>(), rootRock);
    EXPECT_EQ(b->getComponentInParent<Deer>(), bStag);
    EXPECT_EQ(a->getComponentInParent<Stag>(), nullptr);

    std::vector<Deer*> active, all;
    root->getComponentsInChildren<Deer>(active);
    root->getComponentsInChildren<Deer>(all, true);
    EXPECT_EQ(active, (std::vector<Deer*>{aDeer, bStag, bDeer}));
    EXPECT_EQ(all, (std::vector<Deer*>{aDeer, bStag, bDeer, offStag}));
}

} // namespace
