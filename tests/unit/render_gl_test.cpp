// The renderer's GL plumbing: owners that free their objects, shader errors that name the
// file and line, textures freed when their definition goes.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/gl_objects.h"
#include "platform/render/shader_program.h"
#include "platform/render/textures.h"
#include "platform/ui.h"
#include "platform/window.h"

using namespace ws;
using namespace ws::render;

namespace {

/// A current offscreen GL context; skips where this machine cannot make one.
class GlTest : public ::testing::Test {
protected:
    // gtest calls this once for the suite, so its tests share one context and whatever a test
    // leaves bound reaches the next. If opening fails, window_ stays null and why_ holds the
    // reason that SetUp prints.
    static void SetUpTestSuite() {
        WindowConfig wc;
        wc.width = 64;
        wc.height = 64;
        wc.offscreen = true;
        window_ = Window::open(wc, why_).release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }
    void SetUp() override {
        // The skip returns from SetUp, so the test body does not run; gtest still calls TearDown.
        if (!window_) GTEST_SKIP() << "no GL context offscreen here: " << why_;
        setLogQuiet(true);
    }
    void TearDown() override { setLogQuiet(false); }
    static bool es() { return !epoxy_is_desktop_gl(); }

    static inline Window* window_ = nullptr;
    static inline std::string why_;
};

// Binding once makes a generated name an object, so glIs* can see it.
template <class Owner> struct Kind {
    const char* what;
    void (*bind)(GLuint);
    GLboolean (*exists)(GLuint);
};

// Takes one owner type through both kinds of move: construction in the inner scope, then
// assignment onto an owner that already holds an object. A failed ASSERT leaves only this
// function, so the caller still checks the other kinds.
template <class Owner> void checkOwner(const Kind<Owner>& k) {
    SCOPED_TRACE(k.what);
    GLuint id = 0;
    {
        Owner a = Owner::make();
        id = a.id();
        ASSERT_NE(id, 0u);
        k.bind(id);
        EXPECT_TRUE(k.exists(id));
        Owner b = std::move(a);
        EXPECT_EQ(a.id(), 0u) << "a moved-from owner holds nothing";
        EXPECT_EQ(b.id(), id);
        EXPECT_TRUE(k.exists(id)) << "moving does not delete";
    }
    // Both a and b are destroyed by now. a held 0, so it was b's destructor that deleted the
    // object.
    EXPECT_FALSE(k.exists(id)) << "the last owner deleted it on going";

    Owner first = Owner::make(), second = Owner::make();
    // Saved first, because after the assignment first.id() is the number that second had.
    GLuint old = first.id();
    k.bind(old);
    k.bind(second.id());
    first = std::move(second);
    EXPECT_FALSE(k.exists(old)) << "an owner assigned over deletes what it held";
    EXPECT_TRUE(k.exists(first.id()));
    first.reset();
    EXPECT_EQ(first.id(), 0u);
}

TEST_F(GlTest, OwnersDeleteTheirObjectOnceAndMovesLeaveNothingBehind) {
    checkOwner<GlBuffer>({"buffer", [](GLuint i) { glBindBuffer(GL_ARRAY_BUFFER, i); }, glIsBuffer});
    checkOwner<GlVertexArray>({"vertex array", [](GLuint i) { glBindVertexArray(i); }, glIsVertexArray});
    checkOwner<GlTexture>({"texture", [](GLuint i) { glBindTexture(GL_TEXTURE_2D, i); }, glIsTexture});
    checkOwner<GlFramebuffer>({"framebuffer", [](GLuint i) { glBindFramebuffer(GL_FRAMEBUFFER, i); }, glIsFramebuffer});
    checkOwner<GlRenderbuffer>(
        {"renderbuffer", [](GLuint i) { glBindRenderbuffer(GL_RENDERBUFFER, i); }, glIsRenderbuffer});
    // glCreateProgram makes the object at once, so glIsProgram sees it without any bind.
    checkOwner<GlProgram>({"program", [](GLuint) {}, glIsProgram});
    // The context outlives this test, so no binding is left for the next one.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GlOwner, AnEmptyOwnerTouchesNoGl) {
    // No context is needed: nothing is deleted for an owner that holds 0.
    GlBuffer none;
    GlBuffer moved(std::move(none));
    EXPECT_EQ(none.id(), 0u);
    EXPECT_EQ(moved.id(), 0u);
    EXPECT_FALSE(moved);
}

// The smallest stages that link. Each broken case below uses them for its other sources, so the
// error can come only from the one under test.
const char* kPlainVert = "void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
const char* kPlainFrag = "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n";

TEST_F(GlTest, ABrokenShaderNamesItsFileAndLine) {
    struct Case {
        const char* what;
        // These lists only refer to their arrays. Brace initialization keeps the arrays alive as
        // long as `cases`; a Case copied out of it would not.
        std::initializer_list<ShaderFile> vertex, fragment;
        const char* named;
    } cases[] = {
        {"a fragment stage", {{"plain.vert", kPlainVert}},
         {{"broken.frag", "out vec4 fragColor;\n// the next line is wrong\nvoid main() { fragColor = nope; }\n"}},
         "broken.frag:3"},
        {"a shared snippet before the stage's own file",
         {{"snippet.glsl", "float fine() { return 1.0; }\nfloat bad() { return undefinedThing; }\n"},
          {"plain.vert", kPlainVert}},
         {{"plain.frag", kPlainFrag}}, "snippet.glsl:2"},
        {"the stage's own file after a snippet",
         {{"snippet.glsl", "float fine() { return 1.0; }\n"}, {"after.vert", "void main() {\n  gl_Position = x;\n}\n"}},
         {{"plain.frag", kPlainFrag}}, "after.vert:2"},
    };
    // Lines count within the named file, not within the joined stage: in the last case the snippet
    // takes one line, so the error on the third line of the two together must read after.vert:2.
    for (const Case& c : cases) {
        std::string why;
        GlProgram p = linkProgram(es(), c.vertex, c.fragment, why);
        EXPECT_FALSE(p) << c.what;
        EXPECT_NE(why.find(c.named), std::string::npos) << c.what << ": " << why;
        EXPECT_NE(why.find("does not compile"), std::string::npos) << c.what << ": " << why;
    }
    std::string why;
    // The control: the plain pair links, so the failures above come from the broken sources and
    // not from the context.
    GlProgram good = linkProgram(es(), {{"plain.vert", kPlainVert}}, {{"plain.frag", kPlainFrag}}, why);
    EXPECT_TRUE(good) << why;
}

TEST_F(GlTest, AProgramThatDoesNotLinkNamesBothStages) {
    std::string why;
    // Each stage compiles by itself; the missing main only shows when the two are linked, so the
    // message names the pair instead of a line.
    GlProgram p = linkProgram(es(), {{"plain.vert", kPlainVert}},
                              {{"nomain.frag", "out vec4 fragColor;\nvoid notMain() { fragColor = vec4(1.0); }\n"}}, why);
    EXPECT_FALSE(p);
    EXPECT_NE(why.find("plain.vert + nomain.frag does not link"), std::string::npos) << why;
}

TEST(ShaderLog, LineMarksNameTheFileAndItsOwnLine) {
    // One version line, then a.vert (lines 2..4), then b.glsl (lines 5..).
    const std::initializer_list<ShaderFile> files{{"a.vert", "x\ny\nz\n"}, {"b.glsl", "w\nv"}};
    struct Case {
        const char* log;
        const char* named;
    } cases[] = {
        {"0:3(5): error: `nope' undeclared", "a.vert:2(5): error: `nope' undeclared"},
        {"0:6(1): error: x\n0:2(2): warning: y\n", "b.glsl:2(1): error: x\na.vert:1(2): warning: y"},
        {"ERROR: 0:5: 'x' : undeclared identifier", "ERROR: b.glsl:1: 'x' : undeclared identifier"},
        {"0(4) : error C1008: undefined variable", "a.vert(3) : error C1008: undefined variable"},
        {"0:1(10): error: bad version", "(version lines):1(10): error: bad version"},
        {"error: 12 is not a line mark", "error: 12 is not a line mark"},
    };
    for (const Case& c : cases) EXPECT_EQ(nameLinesInLog(c.log, 1, files), c.named) << c.log;
}

TEST_F(GlTest, ATextureWhoseDefinitionWentIsFreed) {
    // Before, the cache forgot such an entry but kept its GL texture for the whole run.
    EngineConfig config;
    Engine world(config);
    Gui& gui = world.module<Gui>();
    TextureCache cache;
    ASSERT_TRUE(gui.defineTexture("scratch_dot", 1, 1, {1, 2, 3, 4}));
    const TextureCache::Entry* e = cache.get(&gui, "scratch_dot", "Test");
    ASSERT_NE(e, nullptr);
    // Copied out, because the next get drops the entry that e points to.
    const GLuint id = e->id();
    EXPECT_TRUE(glIsTexture(id));
    // A null Gui stands for a world that is gone. The lookup itself finds the definition missing
    // and frees the texture, so the cache is still alive when the id is checked.
    EXPECT_EQ(cache.get(nullptr, "scratch_dot", "Test"), nullptr) << "its world went, and no file has it";
    EXPECT_FALSE(glIsTexture(id));
}

} // namespace
