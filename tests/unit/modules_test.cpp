// The world's modules: one per type and world, made on first use, dropped in reverse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"

using namespace ws;

namespace {

// Filled by the destructors below. It is global because the modules and their world are already
// gone when the test reads it.
std::vector<std::string> g_events;

struct Older;
struct Younger;

/// Each says, as it goes, which of the two modules its world still has.
struct Older {
    // A module is built from the world that owns it, and keeps a reference for its destructor to
    // ask about the other module.
    explicit Older(Engine& e) : world(e) {}
    ~Older() {
        g_events.push_back(std::string("older goes; younger ") + (world.findModule<Younger>() ? "here" : "gone"));
    }
    Engine& world;
};
struct Younger {
    explicit Younger(Engine& e) : world(e) {}
    ~Younger() {
        g_events.push_back(std::string("younger goes; older ") + (world.findModule<Older>() ? "here" : "gone"));
    }
    Engine& world;
};

// These modules need no assets, so the folder may be missing.
EngineConfig quiet() {
    EngineConfig c;
    c.assetDir = "/nonexistent";
    return c;
}

TEST(Modules, OnePerWorldMadeOnFirstUseDroppedInReverse) {
    setLogQuiet(true);
    g_events.clear();
    {
        Engine a(quiet());
        EXPECT_EQ(a.findModule<Older>(), nullptr) << "looking does not make one";
        Older& first = a.module<Older>();
        EXPECT_EQ(&a.module<Older>(), &first);
        EXPECT_EQ(a.findModule<Older>(), &first);
        {
            // The inner world ends at its brace while the outer one lives on. It is asked for
            // Older twice but makes one, hence a single event.
            Engine b(quiet());
            EXPECT_EQ(b.findModule<Older>(), nullptr) << "another world has its own";
            EXPECT_NE(&b.module<Older>(), &first);
            EXPECT_EQ(&b.module<Older>().world, &b);
        }
        EXPECT_EQ(g_events, (std::vector<std::string>{"older goes; younger gone"}));
        g_events.clear();
        EXPECT_EQ(a.findModule<Older>(), &first) << "the other world's end leaves this one's";
        // Made second, so dropped first: Younger can still find Older in its destructor, but Older
        // no longer finds Younger.
        a.module<Younger>();
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"younger goes; older here", "older goes; younger gone"}));
    setLogQuiet(false);
}

} // namespace
