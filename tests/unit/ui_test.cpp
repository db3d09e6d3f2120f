// The UI model: bindings from scene files, whole-number sliders, input fields and focus,
// anchored layout, pointer hits and presses, meshes, copies, and immediate-mode drawing.
#include <gtest/gtest.h>

#include "app/console.h"
#include "app/game.h"
#include "platform/data/loader.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scenes.h"
#include "platform/ui.h"

using namespace ws;

namespace {

// Where note() writes. It is a global because the scene loader creates the probes and Shout is
// static, so no constructor argument could hand them a list. It points at the fixture's calls from
// SetUp to TearDown and is null otherwise.
std::vector<std::string>* g_calls = nullptr;
// Adds one line to the current list, or does nothing when no list is attached, so a probe that
// runs outside a test's window cannot write to a list that is gone.
void note(const std::string& s) {
    if (g_calls) g_calls->push_back(s);
}

/// Writes every operation a binding calls, with the argument it got.
class UiProbe : public Behaviour {
public:
    void Say(std::string s) { note("Say " + s); }
    void Count(int n) { note("Count " + std::to_string(n)); }
    // Goes through Value so that 2.5 is noted as "2.5"; std::to_string would give "2.500000" and
    // the expected texts below would not match.
    void Level(float f) { note("Level " + Value(f).toText()); }
    void Flag(bool b) { note(std::string("Flag ") + (b ? "true" : "false")); }
    void Offset(Vec3 v) {
        note("Offset " + Value(v.x).toText() + " " + Value(v.y).toText() + " " + Value(v.z).toText());
    }
    // An empty reference is noted as "none" and not followed, so a binding that passes no object
    // still leaves a line to compare.
    void Pick(Ref<GameObject> o) { note("Pick " + (o ? o->name : std::string("none"))); }
    void Ping() { note("Ping"); }
    /// Empties the clicked button's bindings while they run.
    void Unbind() {
        // Noted before the list is cleared, so the record shows that this operation ran even if
        // clearing disturbs the click. The button is found by name, so a scene that uses this
        // operation must call its button "Button".
        note("Unbind");
        if (GameObject* b = Engine::current()->find("Button")) b->getComponent<Button>()->onClick.clear();
    }
    // Registered with staticOp, so it runs without a component instance, though its binding still
    // names a target object.
    static void Shout(std::string s) { note("Shout " + s); }
};

/// Moves the edit from field to field on Tab, written as the account screens write it:
/// one `if` after another in the same frame.
class TabChain : public Behaviour {
public:
    // Filled from the scene by the field names registered in SetUp. update() follows these
    // references without checking them, so a scene that uses TabChain must set a, b and c.
    Ref<InputField> a, b, c;
    void update() override {
        Input& in = Engine::current()->module<Input>();
        if (!in.getKeyDown(Key::Tab)) return;
        // If activate() gave b the focus at once, the next test would be true in this same frame
        // and one Tab would carry the edit from a to c. The chain works because an activated field
        // is focused from the next frame on.
        if (a->isFocused()) b->activate();
        if (b->isFocused()) c->activate();
    }
};

/// Draws the crosshair centred on the screen at its own pixel size, every frame.
class Crosshair : public Behaviour {
public:
    void onGui() override {
        Gui& gui = Engine::current()->module<Gui>();
        int w = 0, h = 0;
        // The size is unknown until setTextureSize has been called for this name. Without it there
        // is nothing to centre, so the frame goes by with no draw.
        if (!gui.textureSize("crosshair", w, h)) return;
        // Half of what the screen leaves over goes on either side. For a 64 x 32 texture on 1280 x
        // 720: (1280 - 64) / 2 = 608 and (720 - 32) / 2 = 344, the rectangle the drawing test
        // expects.
        float x = (gui.screenWidth() - w) * 0.5f, y = (gui.screenHeight() - h) * 0.5f;
        gui.drawTexture({x, y, float(w), float(h)}, "crosshair", {1, 1, 1, 0.8f});
    }
};

/// A widget that fills its own mesh: a triangle, and (when broken) a triangle past its
/// last vertex.
class Wedge : public Graphic {
public:
    // Switches on the bad triangle. It must be part of meshKey(), or changing it would not lead to
    // a new mesh.
    bool broken = false;
    // Counts the calls of onPopulateMesh, which is how the test tells a rebuilt mesh from one that
    // was kept.
    int builds = 0;

protected:
    // Clears the builder before adding, so a rebuild replaces the earlier triangle and does not
    // add to it. The corners come from localRect(), so the mesh is laid out around the pivot and
    // not in screen coordinates.
    void onPopulateMesh(UiMeshBuilder& out) override {
        ++builds;
        out.clear();
        Rect r = localRect();
        Color32 c = Color32::from(color);
        out.addVertex({r.x, r.y, 0}, c);
        out.addVertex({r.xMax(), r.y, 0}, c);
        out.addVertex({r.x, r.yMax(), 0}, c);
        out.addTriangle(0, 1, 2);
        // Three vertices exist, numbered 0 to 2, so index 7 points past the end. The good triangle
        // is added first to show that it survives when this one is dropped.
        if (broken) out.addTriangle(0, 2, 7);
    }
    // Gives 0 or 1 for the state that Graphic cannot know about. Colour and size are left out
    // because changing them leads to a rebuild without the key's help, as the builds count in the
    // mesh test shows.
    uint64_t meshKey() const override { return broken; }
};

// Gives each test a fresh world of 1280 x 720, a console to drive it and a list of what the
// probe's operations were called with. A test builds objects from scene text, acts through run(),
// tap() or the components, then compares take() and logged().
class UiTest : public ::testing::Test {
protected:
    // Types come first, because scene text names components and operations by their registered
    // names and can be built as soon as make() has run. The log is quiet on the terminal but can
    // still be searched by logged().
    void SetUp() override {
        registerAllTypes();
        Registry& r = Registry::get();
        // These strings are what the bindings write, either alone ("Say") or after the type
        // ("UiProbe.Say"). An operation missing here would be refused at the click even though the
        // method exists.
        r.type<UiProbe>("UiProbe")
            .op("Say", &UiProbe::Say)
            .op("Count", &UiProbe::Count)
            .op("Level", &UiProbe::Level)
            .op("Flag", &UiProbe::Flag)
            .op("Offset", &UiProbe::Offset)
            .op("Pick", &UiProbe::Pick)
            .op("Ping", &UiProbe::Ping)
            .op("Unbind", &UiProbe::Unbind)
            .staticOp("Shout", &UiProbe::Shout);
        r.type<TabChain>("TabChain").field("a", &TabChain::a).field("b", &TabChain::b).field("c", &TabChain::c);
        r.type<Crosshair>("Crosshair");
        setLogQuiet(true);
        make(1280, 720);
        g_calls = &calls;
    }
    // The console goes before the world it was built on. g_calls is cleared after both, so
    // anything noted while the world is torn down still lands in calls, which lives as long as the
    // fixture.
    void TearDown() override {
        console.reset();
        world.reset();
        g_calls = nullptr;
        setLogQuiet(false);
    }
    // Replaces the world and the console, old console first because it refers to the old world.
    // Tests call this in loops to start each case clean; pointers to objects or components of the
    // former world are dead afterwards. It does not empty calls, so a case should take() what it
    // caused.
    void make(int w, int h) {
        console.reset();
        world.reset();
        EngineConfig c;
        c.assetDir = std::string(WS_TEST_DATA_DIR) + "/ui";
        c.screenWidth = w;
        c.screenHeight = h;
        world = std::make_unique<Engine>(c);
        console = std::make_unique<Console>(*world);
        // Read last, so that what the new world and console log while starting is not counted by
        // logged(). In a loop it also keeps one case's messages from satisfying the next case.
        mark = logNextSeq();
    }
    /// Builds objects from scene text into the world; the text must load cleanly.
    void build(const std::string& objects) {
        // The caller passes a comma-separated run of objects and the list is wrapped around it
        // here. A load problem is an EXPECT, so the test goes on and its later checks show what is
        // missing.
        LoadedFile f = loadSceneText("{\"objects\": [" + objects + "]}", "ui.json", world->templates());
        EXPECT_EQ(f.problems, 0) << "the fixture itself must load cleanly";
        world->instantiateAll(f.roots);
    }
    // Runs one console line and returns its status: the tests see 0 for a command that worked and
    // 2 for one that was refused. The message is copied out only when the caller passes a place
    // for it.
    int run(const std::string& line, std::string* msg = nullptr) {
        std::string m;
        int s = console->run(line, m);
        if (msg) *msg = m;
        return s;
    }
    // Hands over the list and leaves it empty, so each check sees the calls since the check before
    // and an empty result means that nothing ran in between.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    bool logged(const std::string& s) { return logContainsSince(mark, s); }
    // Gives null both for a path that leads nowhere and for an object without the component. It
    // looks up with findAny, which also finds objects that are switched off.
    template <class T> T* get(const std::string& path) {
        GameObject* o = world->findAny(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    // A full press and release at one spot. The position is set before the press so the first
    // frame already sees the pointer there, and pressKey lets go by itself. A test that must hold
    // or drag uses setKey instead.
    void tap(Vec3 p) {
        Input& in = world->module<Input>();
        in.setMousePosition(p);
        in.pressKey(Key::Mouse0);
        world->runFrame(); // down
        world->runFrame(); // up
    }

    // Declared before console so that, members being destroyed in reverse order, the console would
    // still go first if TearDown had not emptied both.
    std::unique_ptr<Engine> world;
    std::unique_ptr<Console> console;
    std::vector<std::string> calls;
    // Log sequence number taken at the end of make(); logged() looks at lines from here on.
    uint64_t mark = 0;
};

// ---- bindings ---------------------------------------------------------------------------------

TEST_F(UiTest, ButtonBindingsCallTheirOperationsWithConvertedArguments) {
    struct Case {
        const char* binding;
        const char* call;
    };
    // Covers an operation with and without its type name, an argument given as text or as a
    // number, and missing parts: no argument is an empty string for Say, and the two numbers of "0
    // -1" leave the third component at 0.
    const Case cases[] = {
        {R"("op": "UiProbe.Say", "arg": "pause")", "Say pause"},
        {R"("op": "Say", "arg": "home")", "Say home"},
        {R"("op": "Say")", "Say "},
        {R"("op": "Count", "number": 3)", "Count 3"},
        {R"("op": "Count", "arg": "7")", "Count 7"},
        {R"("op": "Level", "number": 2.5)", "Level 2.5"},
        {R"("op": "Level", "arg": "-0.25")", "Level -0.25"},
        {R"("op": "Flag", "arg": "true")", "Flag true"},
        {R"("op": "Flag", "number": 0)", "Flag false"},
        {R"("op": "Offset", "arg": "0 -1")", "Offset 0 -1 0"},
        {R"("op": "Pick", "object": "Canvas")", "Pick Canvas"},
        {R"("op": "Ping")", "Ping"},
        {R"("op": "UiProbe.Shout", "arg": "static")", "Shout static"},
    };
    std::string list;
    for (const Case& c : cases)
        list += std::string(list.empty() ? "" : ", ") + R"({"target": "Probe", )" + c.binding + "}";
    // The bindings all hang on one button, so a single click shows the order too: the calls must
    // come out in the order of the list, with none lost after another.
    build(R"({"name": "Probe", "components": [{"type": "UiProbe"}]},
             {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
               {"name": "Button", "components": [{"type": "Button", "onClick": [)" +
          list + "]}]}]}");
    ASSERT_EQ(run("click @Button"), 0);
    std::vector<std::string> want;
    for (const Case& c : cases) want.push_back(c.call);
    EXPECT_EQ(take(), want);
}

// A scene file's bindings are checked as it loads (bindings_test.cpp); these are made in code,
// as the daily rewards make theirs, and the click still refuses what cannot run.
TEST_F(UiTest, ABindingThatCannotRunIsNamedAndSkippedAndTheRestRun) {
    // targeted false leaves the binding's target empty; message is a piece of the log line the
    // refusal must produce.
    struct Case {
        const char* op;
        const char* arg;
        double number;
        bool targeted;
        const char* message;
    };
    const Case cases[] = {
        {"Count", "", 2.5, true, "onClick 0 (Count): the operation takes a whole number, got 2.5"},
        {"Count", "many", 0, true, "takes a whole number, got \"many\""},
        {"Flag", "yes", 0, true, "takes true or false, got \"yes\""},
        {"Offset", "1 2 3 4", 0, true, "takes a vector"},
        {"Nope", "", 0, true, "no component on 'Probe' has an operation 'Nope'"},
        {"Slider.SetValue", "", 0, true, "'Probe' has no Slider"},
        {"Ghost.Do", "", 0, true, "unknown type 'Ghost'"},
        {"UiProbe.Fly", "", 0, true, "UiProbe has no operation 'Fly'"},
        {"GameObject.Explode", "", 0, true, "GameObject has no operation 'Explode'"},
        {"", "", 0, true, "no operation named"},
        {"Ping", "", 0, false, "the target is empty or destroyed"},
    };
    for (const Case& c : cases) {
        // A new world for each case moves the log mark, so the shared start "onClick 0" has to be
        // logged again by this case and cannot be left over from the one before.
        make(1280, 720);
        build(R"({"name": "Probe", "components": [{"type": "UiProbe"}]},
                 {"name": "Button", "components": [{"type": "Button", "onClick": [{"target": "Probe", "op": "Ping"}]}]})");
        UiCall bad;
        if (c.targeted) bad.target = world->find("Probe");
        bad.op = c.op;
        bad.arg = c.arg;
        bad.number = c.number;
        auto* button = world->find("Button")->getComponent<Button>();
        // Put in front of the Ping from the scene, which makes it binding 0 in the log and leaves
        // Ping behind it to prove that the click went on.
        button->onClick.insert(button->onClick.begin(), bad);
        // The command reports success even though a binding is refused: the button was pressed,
        // and the refusal shows in the log.
        ASSERT_EQ(run("click @Button"), 0) << c.op;
        EXPECT_EQ(take(), std::vector<std::string>{"Ping"}) << c.op << ": the next binding still runs";
        EXPECT_TRUE(logged("UI: Button on 'Button': onClick 0")) << c.op;
        EXPECT_TRUE(logged(c.message)) << c.op;
    }
}

// Unbind empties onClick while the click is still going through it. Ping is noted all the same, so
// a running click must not read from the live list; walking that list directly would lose Ping or
// use freed elements.
TEST_F(UiTest, ACallThatChangesTheButtonDoesNotDisturbTheClickInProgress) {
    build(R"({"name": "Probe", "components": [{"type": "UiProbe"}]},
             {"name": "Button", "components": [{"type": "Button", "onClick": [
               {"target": "Probe", "op": "Unbind"}, {"target": "Probe", "op": "Ping"}]}]})");
    ASSERT_EQ(run("click @Button"), 0);
    EXPECT_EQ(take(), (std::vector<std::string>{"Unbind", "Ping"}));
    ASSERT_EQ(run("click @Button"), 0);
    EXPECT_TRUE(take().empty()) << "the next click sees the emptied list";
}

TEST_F(UiTest, ClickRefusesButtonsThePlayerCouldNotPress) {
    build(R"({"name": "Probe", "components": [{"type": "UiProbe"}]},
             {"name": "Plain"},
             {"name": "Locked", "components": [{"type": "Button", "interactable": false, "onClick": [{"target": "Probe", "op": "Ping"}]}]},
             {"name": "Off", "components": [{"type": "Button", "enabled": false, "onClick": [{"target": "Probe", "op": "Ping"}]}]},
             {"name": "Hidden", "active": false, "components": [{"type": "Button", "onClick": [{"target": "Probe", "op": "Ping"}]}]})");
    struct Case {
        const char* line;
        const char* message;
    };
    // The quotes in the fifth line make "Locked" a text and not an object, so it fails for its
    // kind before a button is looked for. The refusals share status 2, so the message is what
    // tells the cases apart.
    for (Case c :
         {Case{"click @Plain", "click: 'Plain' has no Button"},
          Case{"click @Locked", "click: the Button on 'Locked' is not interactable"},
          Case{"click @Off", "click: the Button on 'Off' is not active or not enabled"},
          Case{"click @Hidden", "click: the Button on 'Hidden' is not active or not enabled"},
          Case{"click \"Locked\"", "click: expects an object"}, Case{"click @Nobody", "no object named 'Nobody'"}}) {
        std::string msg;
        EXPECT_EQ(run(c.line, &msg), 2) << c.line;
        EXPECT_NE(msg.find(c.message), std::string::npos) << c.line << ": " << msg;
    }
    EXPECT_TRUE(take().empty());
    // press() obeys the same conditions as a player's tap and says so by returning false, while
    // invokeOnClick() skips the interactable check and runs the bindings directly.
    EXPECT_FALSE(get<Button>("Locked")->press());
    get<Button>("Locked")->invokeOnClick();
    EXPECT_EQ(take(), std::vector<std::string>{"Ping"}) << "code may still run the bindings of a locked button";
}

TEST_F(UiTest, BindingsInACopyPointIntoTheCopy) {
    build(R"({"name": "Panel", "components": [{"type": "Canvas"}], "children": [
               {"name": "Label", "components": [{"type": "Text", "text": "?"}]},
               {"name": "Button", "components": [{"type": "Button", "onClick": [
                 {"target": "Panel/Label", "op": "Text.SetText", "arg": "pressed"}]}]}]})");
    GameObject* original = world->find("Panel");
    // The binding names its target by the path "Panel/Label", which fits the original and the copy
    // alike. Copying must redirect the reference to the label inside the copy; otherwise pressing
    // the copied button would write into the original panel.
    GameObject* copy = world->instantiate(*original);
    copy->findChild("Button")->getComponent<Button>()->press();
    EXPECT_EQ(copy->findChild("Label")->getComponent<Text>()->text, "pressed");
    EXPECT_EQ(original->findChild("Label")->getComponent<Text>()->text, "?") << "the original is untouched";
}

// ---- sliders --------------------------------------------------------------------------------------

TEST_F(UiTest, WholeNumberSliderRoundsClampsAndReportsChanges) {
    // The bindings carry no argument of their own, so the slider's new value is passed to them:
    // Count takes it as a whole number and Say as text, which shows both conversions for one
    // change.
    build(R"({"name": "Probe", "components": [{"type": "UiProbe"}]},
             {"name": "Zoom", "components": [{"type": "Slider", "minValue": 0, "maxValue": 5, "wholeNumbers": true,
               "onValueChanged": [{"target": "Probe", "op": "Count"}, {"target": "Probe", "op": "Say"}]}]})");
    Slider* s = get<Slider>("Zoom");
    ASSERT_TRUE(s);
    struct Case {
        float set, value;
        bool event;
    };
    // Run in order on one slider, because the event depends on the value before. 2.5 rounds up to
    // 3; 3.2 also rounds to 3, so nothing changed and no binding runs. -1 and 7 are held to 0 and
    // 5, and NAN leaves the 5 in place without an event.
    for (Case c : {Case{2.6f, 3, true}, Case{2.4f, 2, true}, Case{2.5f, 3, true}, Case{3.2f, 3, false},
                   Case{-1, 0, true}, Case{7, 5, true}, Case{5, 5, false}, Case{NAN, 5, false}}) {
        s->setValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.value) << c.set;
        std::vector<std::string> want;
        if (c.event) want = {"Count " + std::to_string(int(c.value)), "Say " + std::to_string(int(c.value))};
        EXPECT_EQ(take(), want) << c.set << ": the bindings get the new value";
    }
    EXPECT_TRUE(logged("UI: Slider on 'Zoom': value must be a number; kept 5"));
    // Moving a bound re-clamps the value and says so.
    s->setMaxValue(4);
    EXPECT_FLOAT_EQ(s->value(), 4);
    EXPECT_EQ(take(), (std::vector<std::string>{"Count 4", "Say 4"}));
    s->setWholeNumbers(false);
    s->setValue(2.6f);
    EXPECT_FLOAT_EQ(s->value(), 2.6f);
    // (2.6 - 0) / (4 - 0) = 0.65, measured against the maximum lowered to 4 above.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.65f);
    // Both bindings are tried with 2.6. Count refuses it and logs, and Say still gets it.
    EXPECT_EQ(take(), std::vector<std::string>{"Say 2.6"}) << "a fraction is not passed to a whole-number operation";
    EXPECT_TRUE(logged("takes a whole number, got 2.6"));
}

TEST_F(UiTest, SliderValueFromTheSceneDoesNotDependOnFieldOrder) {
    // A scene is read before the object is in a world; the value must survive bounds that
    // arrive after it.
    auto proto = std::make_unique<GameObject>("Zoom");
    // The setters run in an awkward order on purpose. A fresh slider reaches up to 1, so clamping
    // at setValue(4) would leave 1 for good. The value is kept as given and checked against 1 to
    // 10 when instantiate() brings the object into the world, where 4 fits.
    Slider* s = proto->addComponent<Slider>();
    s->setValue(4);
    s->setMaxValue(10);
    s->setWholeNumbers(true);
    s->setMinValue(1);
    GameObject* live = world->instantiate(*proto);
    EXPECT_FLOAT_EQ(live->getComponent<Slider>()->value(), 4);
    // Out-of-range designer values are constrained once live.
    auto proto2 = std::make_unique<GameObject>("Zoom2");
    // No bounds are set here, so 14.4 meets the default maximum and comes out as 1.
    proto2->addComponent<Slider>()->setValue(14.4f);
    EXPECT_FLOAT_EQ(world->instantiate(*proto2)->getComponent<Slider>()->value(), 1);
}

TEST_F(UiTest, SliderMovesItsFillAndHandle) {
    build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
               {"name": "Health", "components": [{"type": "UiRect", "sizeDelta": [400, 20, 0]},
                 {"type": "Slider", "maxValue": 2000, "value": 500, "fillRect": "Canvas/Health/Fill", "handleRect": "Canvas/Health/Handle"}],
                "children": [{"name": "Fill", "components": [{"type": "UiRect", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "sizeDelta": [0, 0, 0]}]},
                             {"name": "Handle", "components": [{"type": "UiRect", "sizeDelta": [10, 20, 0]}]}]}]})");
    // 500 of 2000 is a quarter, so the fill ends and the handle sits at anchor 0.25 as soon as the
    // scene is built, before a value has been set from code.
    auto* fill = get<UiRect>("Canvas/Health/Fill");
    auto* handle = get<UiRect>("Canvas/Health/Handle");
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.25f);
    get<Slider>("Canvas/Health")->setValue(1500);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.75f);
    // The fill has no size of its own, so its width is purely its share of the 400-wide parent:
    // 0.75 x 400 = 300.
    EXPECT_FLOAT_EQ(fill->screenRect().width, 300);
}

// ---- input fields ---------------------------------------------------------------------------------

TEST_F(UiTest, TypingKeepsWhatTheFieldTakes) {
    struct Case {
        const char* content;
        int limit;
        std::string typed, kept;
    };
    // Typed characters are judged one by one: a minus counts only at the start, a second decimal
    // point or @ is dropped, and a double space in a name becomes one. A character that does not
    // fit is skipped and later ones may still fit, hence "ab". That literal is split in two
    // because b is a hex digit and would be read as part of the \x80 escape.
    const Case cases[] = {
        {"Standard", 0, "ann smith", "ann smith"},
        {"Standard", 0, "two\nlines\t", "twolines"},
        {"IntegerNumber", 0, "-12a-3", "-123"},
        {"DecimalNumber", 0, "3.1.4x", "3.14"},
        {"Pin", 0, "12 34", "1234"},
        {"Alphanumeric", 0, "R2-D2!", "R2D2"},
        {"Name", 0, "ann  o'neil 2", "ann o'neil "},
        {"EmailAddress", 0, "a@b@c..d", "a@bc.d"},
        {"Standard", 3, "h\xc3\xa9llo", "h\xc3\xa9l"}, // é is one character
        {"Standard", 2,
         "a\xf0\x9f\x98\x80"
         "b",
         "ab"},                                // the emoji takes two of the two
        {"Standard", 0, "ok\xff\xfe!", "ok!"}, // bytes that are no text
        {"Password", 0, "s3cret", "s3cret"},
    };
    for (const Case& c : cases) {
        make(1280, 720);
        build(std::string(R"({"name": "Field", "components": [{"type": "InputField", "contentType": ")") + c.content +
              R"(", "characterLimit": )" + std::to_string(c.limit) + "}]}");
        InputField* f = get<InputField>("Field");
        std::string why;
        // typeText carries out a whole edit in one call, so no frame has to run before it for the
        // field to take focus or after it to end the edit.
        ASSERT_TRUE(f->typeText(c.typed, why)) << why;
        EXPECT_EQ(f->text(), c.kept) << c.content << " " << c.typed;
        EXPECT_FALSE(f->isFocused()) << "typing ends with the edit ended";
    }
}

TEST_F(UiTest, TypeFiresValueChangedThenEndEditAndShowsStarsForPasswords) {
    // onValueChanged has one binding and onEndEdit two, the second of which must refuse the text.
    // The path in textComponent leads to a child that is created along with the field.
    build(R"({"name": "Probe", "components": [{"type": "UiProbe"}]},
             {"name": "Password", "components": [{"type": "InputField", "contentType": "Password",
               "textComponent": "Password/Shown", "placeholder": "Password/Hint",
               "onValueChanged": [{"target": "Probe", "op": "Say"}],
               "onEndEdit": [{"target": "Probe", "op": "Say"}, {"target": "Probe", "op": "Count"}]}],
              "children": [{"name": "Shown", "components": [{"type": "Text"}]}, {"name": "Hint"}]})");
    EXPECT_TRUE(world->findAny("Password/Hint")->activeSelf()) << "empty: the hint shows";
    ASSERT_EQ(run("type @Password \"h\xc3\xa9llo1\""), 0);
    auto got = take();
    // Guards the two index reads below; with fewer entries they would read past the end of the
    // vector.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "Say h\xc3\xa9llo1") << "value changed first";
    EXPECT_EQ(got[1], "Say h\xc3\xa9llo1") << "then end edit";
    EXPECT_TRUE(logged("takes a whole number, got \"h\xc3\xa9llo1\"")) << "the text is no number for Count";
    // Six stars for six characters, although the text is seven bytes long because é takes two.
    EXPECT_EQ(get<Text>("Password/Shown")->text, "******") << "one star a character";
    EXPECT_FALSE(world->findAny("Password/Hint")->activeSelf());
    // The same text again: nothing changed, but editing still ends.
    ASSERT_EQ(run("type @Password \"h\xc3\xa9llo1\""), 0);
    EXPECT_EQ(take().front(), "Say h\xc3\xa9llo1");
    // Setting the text from the console must refresh the field's view as typing does: once the
    // text is empty, the hint comes back.
    EXPECT_EQ(run("set @Password.InputField.text \"\""), 0);
    EXPECT_TRUE(world->findAny("Password/Hint")->activeSelf());
}

TEST_F(UiTest, TypeRefusesFieldsThePlayerCouldNotTypeInto) {
    build(R"({"name": "Plain"},
             {"name": "Locked", "components": [{"type": "InputField", "interactable": false}]},
             {"name": "Shown", "components": [{"type": "InputField", "readOnly": true, "text": "fixed"}]},
             {"name": "Hidden", "active": false, "components": [{"type": "InputField"}]},
             {"name": "Field", "components": [{"type": "InputField"}]})");
    struct Case {
        const char* line;
        const char* message;
    };
    // Without quotes, 12 is read as a number, and type accepts nothing but text. The last line
    // stops short of its text and gets the usage message.
    for (Case c : {Case{"type @Plain \"x\"", "type: 'Plain' has no InputField"},
                   Case{"type @Locked \"x\"", "the InputField on 'Locked' is not interactable"},
                   Case{"type @Shown \"x\"", "the InputField on 'Shown' is read-only"},
                   Case{"type @Hidden \"x\"", "the InputField on 'Hidden' is not active"},
                   Case{"type @Field 12", "type: the text must be text"}, Case{"type @Field", "usage: type OBJECT"}}) {
        std::string msg;
        EXPECT_EQ(run(c.line, &msg), 2) << c.line;
        EXPECT_NE(msg.find(c.message), std::string::npos) << c.line << ": " << msg;
    }
    EXPECT_EQ(get<InputField>("Shown")->text(), "fixed");
}

// Checks the timing TabChain depends on: activate() selects a field at once and ends the edit of
// the field being left, but the new field is focused from the next frame.
TEST_F(UiTest, TabMovesTheEditOneFieldAtATime) {
    build(R"({"name": "A", "components": [{"type": "InputField"}]},
             {"name": "B", "components": [{"type": "InputField"}]},
             {"name": "C", "components": [{"type": "InputField"}]},
             {"name": "Form", "components": [{"type": "TabChain", "a": "A", "b": "B", "c": "C"}]})");
    InputField *a = get<InputField>("A"), *b = get<InputField>("B"), *c = get<InputField>("C");
    a->activate();
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(a->isFocused()) << "editing starts at the next frame";
    world->runFrame();
    EXPECT_TRUE(a->isFocused());
    ASSERT_EQ(run("press Tab"), 0);
    // In this frame update() finds A focused and activates B. B is selected but not yet focused,
    // so the second test in TabChain fails and C is left alone.
    world->runFrame();
    EXPECT_FALSE(a->isFocused()) << "leaving A ends its edit at once";
    EXPECT_TRUE(b->isSelected());
    world->runFrame();
    EXPECT_TRUE(b->isFocused()) << "one Tab, one field";
    EXPECT_FALSE(c->isFocused());
    ASSERT_EQ(run("press Tab"), 0);
    // Two frames per Tab: the first moves the selection from B to C, the second starts the edit in
    // C.
    world->runFrame();
    world->runFrame();
    EXPECT_TRUE(c->isFocused());
}

TEST_F(UiTest, LeavingAFieldEndsItsEditOnceAndSwitchingItOffEndsItSilently) {
    build(R"({"name": "Probe", "components": [{"type": "UiProbe"}]},
             {"name": "Name", "components": [{"type": "InputField", "text": "ann", "onEndEdit": [{"target": "Probe", "op": "Say"}]}]},
             {"name": "Go", "components": [{"type": "Button"}]})");
    InputField* f = get<InputField>("Name");
    f->activate();
    world->runFrame();
    ASSERT_TRUE(f->isFocused());
    // Selecting another control takes the selection from the field, which ends its edit and runs
    // onEndEdit once, without a frame in between.
    get<Button>("Go")->select();
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(take(), std::vector<std::string>{"Say ann"});
    // The edit is already over, so this must not run onEndEdit a second time.
    f->deactivate();
    EXPECT_TRUE(take().empty()) << "not being edited: nothing more ends";

    f->activate();
    world->runFrame();
    ASSERT_TRUE(f->isFocused());
    // Switching the object off drops the focus but does not run onEndEdit, so a form that is
    // hidden in the middle of an edit does not submit what was typed.
    f->gameObject()->setActive(false);
    EXPECT_FALSE(f->isFocused());
    EXPECT_TRUE(take().empty());
}

TEST_F(UiTest, KeyboardTextGoesIntoTheFieldBeingEdited) {
    build(R"({"name": "Probe", "components": [{"type": "UiProbe"}]},
             {"name": "Ammo", "components": [{"type": "InputField", "contentType": "IntegerNumber", "characterLimit": 4,
               "onValueChanged": [{"target": "Probe", "op": "Count"}]}]},
             {"name": "Note", "components": [{"type": "InputField"}]})");
    InputField* ammo = get<InputField>("Ammo");
    EXPECT_FALSE(ammo->insert("12")) << "not being edited";
    EXPECT_EQ(ammo->text(), "");
    ammo->activate();
    world->runFrame();
    EXPECT_TRUE(ammo->insert("12"));
    // The field holds "12" and takes four characters. The a and x are no digits, 3 and 4 fill it
    // up, and 5 has no room. The call returns false although part of the text went in, so false
    // does not mean unchanged.
    EXPECT_FALSE(ammo->insert("a3x45"));
    EXPECT_EQ(ammo->text(), "1234");
    ammo->backspace();
    EXPECT_EQ(ammo->text(), "123");
    // One report per change of the text, not per character: 12 and then 1234, though two digits
    // were added. The refused insert before the edit began reported nothing.
    EXPECT_EQ(take(), (std::vector<std::string>{"Count 12", "Count 1234", "Count 123"}));

    InputField* note = get<InputField>("Note");
    note->activate();
    world->runFrame();
    ASSERT_TRUE(note->insert("a\xc3\xa9"));
    note->backspace();
    EXPECT_EQ(note->text(), "a") << "a whole character goes, not one byte of it";
    note->backspace();
    // The text is already empty here, so this second call must do nothing and must not reach
    // before the start of the string.
    note->backspace();
    EXPECT_EQ(note->text(), "");
}

TEST_F(UiTest, CharacterLimitCutsTextSetFromCodeAtAWholeCharacter) {
    build(R"({"name": "Field", "components": [{"type": "InputField", "text": "abcdefgh", "characterLimit": 4}]})");
    InputField* f = get<InputField>("Field");
    EXPECT_EQ(f->text(), "abcd") << "the limit holds whatever order the scene gives them in";
    // Five characters in ten bytes. Four are kept, which is eight bytes; a limit counted in bytes
    // would have kept two.
    f->setText("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
    EXPECT_EQ(f->text(), "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
    // A negative limit is refused and logged, and the former limit of 4 stays in force.
    f->setCharacterLimit(-2);
    EXPECT_EQ(f->characterLimit(), 4);
    EXPECT_TRUE(logged("characterLimit must be 0 (no limit) or more, got -2"));
}

// ---- layout -------------------------------------------------------------------------------------

TEST_F(UiTest, AnchoredRectanglesOnTheScreen) {
    struct Case {
        const char* what;
        const char* fields;
        Rect screen;
    };
    // y grows upwards from the bottom left. The corner box has its pivot at (1280 - 20, 720 - 20)
    // = (1260, 700), and less its size of 120 x 60 it starts at (1140, 640). Where the anchors are
    // apart, sizeDelta is added to the span between them: 1280 - 40 = 1240, which leaves 20 on
    // each side. The strip is 0.1 x 720 = 72 high.
    const Case cases[] = {
        {"default: 100 x 100 centred", "", {590, 310, 100, 100}},
        {"top-right corner, inset",
         R"(, "anchorMin": [1, 1, 0], "anchorMax": [1, 1, 0], "pivot": [1, 1, 0],
            "anchoredPosition": [-20, -20, 0], "sizeDelta": [120, 60, 0])",
         {1140, 640, 120, 60}},
        {"stretched with margins",
         R"(, "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "sizeDelta": [-40, -20, 0])",
         {20, 10, 1240, 700}},
        {"bottom strip",
         R"(, "anchorMin": [0, 0, 0], "anchorMax": [1, 0.1, 0], "pivot": [0.5, 0, 0], "sizeDelta": [0, 0, 0])",
         {0, 0, 1280, 72}},
    };
    for (const Case& c : cases) {
        make(1280, 720);
        build(std::string(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                 {"name": "Box", "components": [{"type": "UiRect")") +
              c.fields + R"(}, {"type": "Image"}]}]})");
        EXPECT_EQ(get<UiRect>("Canvas/Box")->screenRect(), c.screen) << c.what;
    }
    // Nested: a child's anchors are fractions of its parent, and an object without a UiRect
    // fills its parent.
    make(1280, 720);
    // Left covers half the width, 640, and Group passes that on unchanged. Top hangs from the
    // upper edge: 720 - 100 = 620. Its local rectangle is measured from its pivot at the top
    // centre, so it runs from -320 in x and from -100 in y.
    build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
               {"name": "Left", "components": [{"type": "UiRect", "anchorMin": [0, 0, 0], "anchorMax": [0.5, 1, 0], "sizeDelta": [0, 0, 0]}],
                "children": [{"name": "Group", "children": [
                  {"name": "Top", "components": [{"type": "UiRect", "anchorMin": [0, 1, 0], "anchorMax": [1, 1, 0],
                    "pivot": [0.5, 1, 0], "sizeDelta": [0, 100, 0]}]}]}]}]})");
    EXPECT_EQ(UiRect::screenRectOf(*world->findAny("Canvas/Left/Group")), (Rect{0, 0, 640, 720}));
    EXPECT_EQ(get<UiRect>("Canvas/Left/Group/Top")->screenRect(), (Rect{0, 620, 640, 100}));
    EXPECT_EQ(get<UiRect>("Canvas/Left/Group/Top")->localRect(), (Rect{-320, -100, 640, 100}));
}

TEST_F(UiTest, TheCanvasScalesWithTheScreen) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    // Match 0 follows the width (2560 / 1280 = 2), and 1 follows the height (720 / 720 = 1). In
    // between, the two ratios are blended by their powers and not averaged: the square root of 2 x
    // 1 is 1.414, where an average would give 1.5.
    for (Case c : {Case{1280, 720, 0, 1}, Case{2560, 1440, 0, 2}, Case{2560, 720, 0, 2}, Case{2560, 720, 1, 1},
                   Case{2560, 720, 0.5f, 1.41421356f}, Case{640, 360, 0.5f, 0.5f}}) {
        make(c.w, c.h);
        build(R"({"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": )" +
              Value(c.match).toText() +
              R"(}], "children": [{"name": "Plus", "components": [{"type": "UiRect", "anchorMin": [1, 1, 0],
                 "anchorMax": [1, 1, 0], "pivot": [1, 1, 0], "anchoredPosition": [-20, -20, 0], "sizeDelta": [120, 60, 0]}]}]})");
        Canvas* canvas = get<Canvas>("Canvas");
        EXPECT_NEAR(canvas->scale(), c.scale, 1e-5) << c.w << "x" << c.h << " match " << c.match;
        Rect r = get<UiRect>("Canvas/Plus")->screenRect();
        // The inset of 20 is in canvas units, so on screen it grows with the scale: at scale 2 the
        // button ends 40 pixels from the edge.
        EXPECT_NEAR(r.xMax(), c.w - 20 * c.scale, 1e-3) << "kept in the corner";
        EXPECT_NEAR(r.yMax(), c.h - 20 * c.scale, 1e-3);
        EXPECT_NEAR(r.width, 120 * c.scale, 1e-3);
    }
    // Scaled to fit, the whole 1280 x 720 layout is on screen whatever the shape of the screen.
    for (Case c : {Case{2400, 1080, 0, 1.5f}, Case{1024, 768, 0, 0.8f}, Case{2560, 1440, 0, 2}}) {
        // Fitting takes the smaller of the two ratios. 2400 / 1280 = 1.875 and 1080 / 720 = 1.5
        // give 1.5; 1024 / 1280 = 0.8 and 768 / 720 = 1.07 give 0.8. The match of 0.5 in the scene
        // must have no effect in this mode.
        make(c.w, c.h);
        build(R"({"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "ScaleToFit", "matchWidthOrHeight": 0.5}]})");
        EXPECT_NEAR(get<Canvas>("Canvas")->scale(), c.scale, 1e-5) << c.w << "x" << c.h << " scaled to fit";
    }
    make(1280, 720);
    // A constant pixel size takes the scale straight from scaleFactor. The reference resolution
    // with a width of 0 is refused as a whole, so its valid height is not taken over either.
    build(R"({"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize", "scaleFactor": 3,
              "referenceResolution": [0, 720, 0]}]})");
    EXPECT_FLOAT_EQ(get<Canvas>("Canvas")->scale(), 3);
    EXPECT_EQ(get<Canvas>("Canvas")->referenceResolution(), (Vec3{1280, 720, 0}));
    EXPECT_TRUE(logged("UI: Canvas on 'Canvas': referenceResolution needs a width and height above 0"));
}

// ---- pointer hits and presses -------------------------------------------------------------------

TEST_F(UiTest, TheTopmostControlTakesThePointer) {
    // Over lies inside Wide, and Glass covers both but does not take the pointer. Corner sits on
    // its own canvas with a higher sort order and has no button, so an image alone is enough to be
    // hit.
    build(R"({"name": "Back", "components": [{"type": "Canvas", "sortOrder": 0}], "children": [
               {"name": "Wide", "components": [{"type": "UiRect", "sizeDelta": [600, 600, 0]}, {"type": "Image"}, {"type": "Button"}]},
               {"name": "Over", "components": [{"type": "UiRect", "sizeDelta": [200, 200, 0]}, {"type": "Image"}, {"type": "Button"}]},
               {"name": "Glass", "components": [{"type": "UiRect", "sizeDelta": [800, 800, 0]}, {"type": "Image", "raycastTarget": false}]}]},
             {"name": "Front", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
               {"name": "Corner", "components": [{"type": "UiRect", "anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "pivot": [0, 0, 0],
                 "anchoredPosition": [600, 330, 0], "sizeDelta": [20, 20, 0]}, {"type": "Image"}]}]})");
    auto at = [&](float x, float y) {
        GameObject* o = world->module<UiEvents>().raycast({x, y, 0});
        return o ? o->name : std::string("none");
    };
    EXPECT_EQ(at(640, 360), "Over") << "later in the hierarchy is drawn over, glass lets it through";
    EXPECT_EQ(at(450, 360), "Wide");
    EXPECT_EQ(at(610, 340), "Corner") << "a higher sort order is on top";
    EXPECT_EQ(at(20, 20), "none");
    std::vector<GameObject*> all;
    // The list runs from the top down: Corner, Over, Wide. Glass also covers the point but is left
    // out, which is why there are three and not four.
    world->module<UiEvents>().raycastAll({610, 340, 0}, all);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2]->name, "Wide");
    get<Canvas>("Front")->setEnabled(false);
    EXPECT_EQ(at(610, 340), "Over") << "a disabled canvas is not hit";
    world->findAny("Back/Over")->setActive(false);
    EXPECT_EQ(at(640, 360), "Wide");
}

TEST_F(UiTest, ATapOnAButtonClicksItWhenItIsReleasedOverIt) {
    world->scenes().load("Controls");
    world->runFrame();
    Input& in = world->module<Input>();
    // Plus is 120 x 60 in the top-right corner, 20 units in.
    tap({1200, 670, 0});
    EXPECT_FLOAT_EQ(get<Slider>("Canvas/Zoom")->value(), 3);
    EXPECT_EQ(get<Text>("Canvas/ZoomLabel")->text, "3");
    EXPECT_TRUE(get<Button>("Canvas/Plus")->isSelected());

    // Pressed on it, lifted beside it: no click.
    get<Slider>("Canvas/Zoom")->setValue(1);
    in.setMousePosition({1200, 670, 0});
    // setKey holds the button down until it is told otherwise, so the pointer can move between
    // press and release. pressKey would release it by itself.
    in.setKey(Key::Mouse0, true);
    world->runFrame();
    in.setMousePosition({900, 670, 0});
    in.setKey(Key::Mouse0, false);
    world->runFrame();
    // One more frame, so a click that arrived late would show in the value below.
    world->runFrame();
    EXPECT_FLOAT_EQ(get<Slider>("Canvas/Zoom")->value(), 1);

    // A locked button swallows the tap.
    tap({80, 50, 0});
    EXPECT_TRUE(world->findAny("Canvas/Panel")->activeSelf());
    tap({80, 670, 0});
    EXPECT_FALSE(world->findAny("Canvas/Panel")->activeSelf());
    EXPECT_EQ(get<Text>("Canvas/Greeting")->text, "closed");

    // A tap beside every control clears the selection.
    tap({640, 250, 0});
    EXPECT_EQ(world->module<UiEvents>().selected(), nullptr);
}

TEST_F(UiTest, DraggingASliderAndTappingAField) {
    world->scenes().load("Controls");
    world->runFrame();
    Input& in = world->module<Input>();
    // The value follows the pointer's share of the width: at 445, 5 / 400 x 5 = 0.06 rounds to 0;
    // at 760, 320 / 400 x 5 = 4. At 1000 the pointer is beyond the right end at 840 and the value
    // stays at the maximum of 5.
    Slider* zoom = get<Slider>("Canvas/Zoom"); // 400 wide from x 440, whole numbers 0..5
    in.setMousePosition({445, 40, 0});
    in.setKey(Key::Mouse0, true);
    world->runFrame();
    EXPECT_FLOAT_EQ(zoom->value(), 0);
    in.setMousePosition({760, 40, 0});
    world->runFrame();
    EXPECT_FLOAT_EQ(zoom->value(), 4);
    in.setMousePosition({2000 / 2.0f, 200, 0}); // off the slider: the drag goes on
    world->runFrame();
    EXPECT_FLOAT_EQ(zoom->value(), 5);
    in.setKey(Key::Mouse0, false);
    world->runFrame();

    tap({640, 560, 0}); // the name field
    world->runFrame();
    EXPECT_TRUE(get<InputField>("Canvas/Name")->isFocused());
}

TEST_F(UiTest, TheOnScreenFireButtonHoldsFire1AndLetsGoOnASceneChange) {
    world->scenes().load("Controls");
    world->runFrame();
    Input& in = world->module<Input>();
    // The finger stays down for the rest of the test, across the scene change, so what ends Fire1
    // is the loss of the button and not a release.
    in.setMousePosition({1180, 90, 0});
    in.setKey(Key::Mouse0, true);
    world->runFrame(); // the finger lands
    world->runFrame(); // Fire1 is down from this frame
    EXPECT_TRUE(in.getButtonDown("Fire1"));
    world->runFrame();
    // From the second frame on the button is held but no longer newly pressed, so getButton stays
    // true while getButtonDown is true for one frame.
    EXPECT_TRUE(in.getButton("Fire1"));
    EXPECT_FALSE(in.getButtonDown("Fire1"));
    world->scenes().load("Empty");
    world->runFrame();
    world->runFrame();
    EXPECT_FALSE(in.getButton("Fire1")) << "a finger on the old scene's button does not fire in the new one";
}

TEST_F(UiTest, ATouchPadTurnsADragIntoAxes) {
    build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
               {"name": "Look", "components": [{"type": "UiRect", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "sizeDelta": [0, 0, 0]},
                 {"type": "Image", "color": [1, 1, 1, 0]}, {"type": "TouchPad", "sensitivity": 0.5}]}]})");
    world->module<UiEvents>();
    Input& in = world->module<Input>();
    in.setMousePosition({600, 300, 0});
    in.setKey(Key::Mouse0, true);
    world->runFrame();
    in.setMousePosition({610, 296, 0});
    world->runFrame();
    // Movement since the last frame times the sensitivity: (610 - 600) x 0.5 = 5 and (296 - 300) x
    // 0.5 = -2. The first frame after the finger lands just sets the starting point.
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 5);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -2);
    world->runFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0) << "a resting finger turns nothing";
    in.setKey(Key::Mouse0, false);
    world->runFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), 0);
}

// ---- meshes and drawing -------------------------------------------------------------------------

TEST_F(UiTest, AGraphicRebuildsItsMeshOnlyWhenItsShapeChanged) {
    build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
               {"name": "Bar", "components": [{"type": "UiRect", "pivot": [0, 0, 0], "sizeDelta": [200, 20, 0]},
                 {"type": "Image", "color": [1, 0, 0, 0.5], "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25}]}]})");
    Image* bar = get<Image>("Canvas/Bar");
    const UiMeshBuilder& m = bar->mesh();
    ASSERT_EQ(m.vertexCount(), 4u);
    // A quarter of 200 is 50. The pivot is the lower left corner, so the mesh starts at (0, 0) and
    // vertex 2 is the corner opposite. The alpha of 0.5 becomes 127.5 and is rounded to 128.
    EXPECT_EQ(m.vertices()[2].position, (Vec3{50, 20, 0})) << "filled to a quarter, around the pivot";
    EXPECT_EQ(m.vertices()[0].color, (Color32{255, 0, 0, 128}));
    EXPECT_EQ(m.indices(), (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));
    ASSERT_EQ(run("set @Canvas/Bar.Image.fillAmount 2"), 0);
    // mesh() is asked again because that is the call that notices a change and rebuilds.
    EXPECT_EQ(bar->mesh().vertices()[2].position, (Vec3{200, 20, 0})) << "clamped to 1 and rebuilt";

    GameObject* o = world->createObject("Wedge", world->find("Canvas"));
    o->addComponent<UiRect>();
    Wedge* w = o->addComponent<Wedge>();
    w->mesh();
    w->mesh();
    EXPECT_EQ(w->builds, 1) << "unchanged: not rebuilt";
    w->color = {0, 1, 0, 1};
    w->mesh();
    o->getComponent<UiRect>()->sizeDelta = {10, 10, 0};
    w->mesh();
    // One build at the start, one for the colour and one for the size. The rebuild happens on the
    // mesh() call, so two changes made before one call would cost a single build.
    EXPECT_EQ(w->builds, 3);
    w->broken = true;
    // The bad triangle is dropped by itself; the good one still gives its three indices, and the
    // log names the problem.
    EXPECT_EQ(w->mesh().indices().size(), 3u) << "the triangle past the last vertex is left out";
    EXPECT_TRUE(logged("UI: Wedge on 'Wedge': its mesh named vertices it does not have") ||
                logged("its mesh named vertices it does not have"));
}

TEST_F(UiTest, GuiHoldsTheFramesDrawsAndNothingElse) {
    build(R"({"name": "Rifle", "components": [{"type": "Crosshair"}]})");
    Gui& gui = world->module<Gui>();
    world->runFrame();
    EXPECT_TRUE(gui.draws().empty()) << "size unknown: the behaviour draws nothing";
    gui.setTextureSize("crosshair", 64, 32);
    // Each frame starts with an empty list, so onGui has to draw again every frame and the count
    // stays at 1.
    for (int f = 0; f < 3; ++f) {
        world->runFrame();
        ASSERT_EQ(gui.draws().size(), 1u) << "one frame's draws, not an ever-growing list";
    }
    const GuiDraw& d = gui.draws()[0];
    EXPECT_EQ(d.rect, (Rect{608, 344, 64, 32}));
    EXPECT_EQ(gui.textureName(d.texture), "crosshair");
    EXPECT_FLOAT_EQ(d.tint.a, 0.8f);
    // Called from outside onGui, these would add to the frame's list if they were accepted. A
    // rectangle with NAN is skipped and logged, and an empty texture name adds no draw either, so
    // the crosshair is still the one entry.
    gui.drawTexture({0, 0, NAN, 1}, "crosshair");
    gui.drawTexture({0, 0, 1, 1}, "");
    gui.drawTexture({0, 0, 1, 1}, "");
    EXPECT_EQ(gui.draws().size(), 1u);
    EXPECT_TRUE(logged("GUI: drawTexture of 'crosshair' with a rectangle that is not finite; skipped"));
    get<Crosshair>("Rifle")->setEnabled(false);
    // The list still holds the last crosshair until a frame runs. That frame empties it, and the
    // disabled behaviour does not fill it again.
    world->runFrame();
    EXPECT_TRUE(gui.draws().empty());
}

// ---- the fixture scene ----------------------------------------------------------------------------

TEST_F(UiTest, TheControlsSceneIsBuiltFromItsFile) {
    world->scenes().load("Controls");
    world->runFrame();
    ASSERT_TRUE(world->scenes().lastLoadOk());
    // Counts from the mark set in make(), so it covers the loading of this scene and nothing from
    // earlier tests.
    EXPECT_FALSE(logged("LOADER:")) << "the fixture loads without a problem";
    Slider* zoom = get<Slider>("Canvas/Zoom");
    ASSERT_TRUE(zoom);
    EXPECT_TRUE(zoom->wholeNumbers());
    EXPECT_FLOAT_EQ(zoom->value(), 1);
    ASSERT_EQ(run("click @Canvas/Plus"), 0);
    EXPECT_FLOAT_EQ(zoom->value(), 3) << "2.6 on a whole-number slider";
    EXPECT_EQ(get<Text>("Canvas/ZoomLabel")->text, "3");
    // The double space becomes one and the digit is dropped, leaving "Ann Lee " with its trailing
    // space: exactly 8 characters. The bindings then pass the same text on to the greeting.
    ASSERT_EQ(run("type @Canvas/Name \"Ann  Lee 3\""), 0);
    EXPECT_EQ(get<InputField>("Canvas/Name")->text(), "Ann Lee ") << "a name, within 8 characters";
    EXPECT_EQ(get<Text>("Canvas/Greeting")->text, "Ann Lee ");
    EXPECT_EQ(get<Text>("Canvas/Name/Shown")->text, "Ann Lee ");
    ASSERT_EQ(run("type @Canvas/Pin \"12345\""), 0);
    // Four stars for five typed digits: the field keeps four characters and shows them hidden.
    EXPECT_EQ(get<Text>("Canvas/Pin/Shown")->text, "****");
}

} // namespace
