// Scene and template files: what they build, and what bad data does (a message naming
// file, object and field; never a crash).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/loader.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/scenes.h"

using namespace ws;

namespace {

// A plain record, not a component, that the loader can fill inside a list field. Members a file
// leaves out keep the defaults given here.
struct Wave {
    int count = 1;
    float delay = 0;
    Ref<GameObject> spawn;
    // Ties the JSON names to the members. A name not listed here is reported as an unknown member,
    // so a new member has to be added here before a file can set it.
    static void describe(RecordBuilder<Wave>& b) {
        b.field("count", &Wave::count).field("delay", &Wave::delay).field("spawn", &Wave::spawn);
    }
};

// A component with one field for each kind of value these tests load: numbers, text, vectors,
// colours, references, lists and records. The defaults matter, because tests check that a rejected
// value leaves them alone.
class Holder : public Behaviour {
public:
    std::vector<Wave> waves;
    Color tint;
    int count = 3;
    float speed = 1.5f;
    bool on = false;
    std::string label;
    Vec3 offset;
    Ref<GameObject> target;
    Ref<Holder> other;
    std::vector<Ref<GameObject>> list;
    std::vector<int> numbers;
    // Has the same type as target, but is filled from a {"template": ...} object instead of a
    // path.
    Ref<GameObject> prefab;
};

// Gives each test a fresh world over the test assets, with the Holder type known to the loader.
class LoaderTest : public ::testing::Test {
protected:
    // Holder is registered before a test can load anything, since files name components and fields
    // by these strings. A member missing from this chain would be rejected as an unknown field.
    void SetUp() override {
        Registry::get()
            .type<Holder>("Holder")
            .field("count", &Holder::count)
            .field("speed", &Holder::speed)
            .field("on", &Holder::on)
            .field("label", &Holder::label)
            .field("offset", &Holder::offset)
            .field("target", &Holder::target)
            .field("other", &Holder::other)
            .field("list", &Holder::list)
            .field("numbers", &Holder::numbers)
            .field("prefab", &Holder::prefab)
            .field("waves", &Holder::waves)
            .field("tint", &Holder::tint);
        setLogQuiet(true);
        EngineConfig c;
        c.assetDir = std::string(WS_TEST_DATA_DIR) + "/assets";
        world = std::make_unique<Engine>(c);
        // Taken last, so logged() does not count lines written while the world was being set up.
        mark = logNextSeq();
    }
    void TearDown() override {
        // The world goes first, so whatever it logs while closing is still kept quiet.
        world.reset();
        setLogQuiet(false);
    }
    // Parses text without placing anything in the world; the result owns the objects. "test.json"
    // is only the name that messages give as their source, and no such file is read.
    LoadedFile load(const std::string& text) { return loadSceneText(text, "test.json", world->templates()); }
    bool logged(const std::string& s) { return logContainsSince(mark, s); }

    std::unique_ptr<Engine> world;
    uint64_t mark = 0;
};

// Covers the path forms a reference can take: "B/C" starts at the file's top objects, "./Kid"
// starts at the object holding the component, and "." is that object itself. A points to B, which
// comes later in the text, so references can only be resolved once all objects exist.
TEST_F(LoaderTest, BuildsObjectsComponentsAndReferences) {
    LoadedFile f = load(R"({"name": "T", "objects": [
        {"name": "A", "tag": "Enemy", "layer": 3, "position": [1, 2, 3], "components": [
            {"type": "Holder", "count": 7, "speed": 2, "on": true, "label": "hi", "offset": [0, 1, 0],
             "target": "B/C", "other": "B", "list": ["A", "./Kid", "."], "numbers": [1, 2],
             "prefab": {"template": "animals/deer"}}],
         "children": [{"name": "Kid", "active": false}]},
        {"name": "B", "components": [{"type": "Holder"}], "children": [{"name": "C"}]}
    ]})");
    ASSERT_EQ(f.problems, 0);
    ASSERT_EQ(f.roots.size(), 2u);
    GameObject* a = f.roots[0].get();
    auto* h = a->getComponent<Holder>();
    ASSERT_TRUE(h);
    EXPECT_EQ(a->tag(), "Enemy");
    EXPECT_EQ(a->layer, 3);
    EXPECT_FLOAT_EQ(a->localPosition().y, 2);
    EXPECT_EQ(h->count, 7);
    EXPECT_FLOAT_EQ(h->speed, 2);
    EXPECT_TRUE(h->on);
    EXPECT_EQ(h->label, "hi");
    EXPECT_EQ(h->target.get(), f.roots[1]->findChild("C"));
    // The path names an object, but the field wants a Holder, so the reference goes to the
    // component on B.
    EXPECT_EQ(h->other.get(), f.roots[1]->getComponent<Holder>());
    ASSERT_EQ(h->list.size(), 3u);
    EXPECT_EQ(h->list[1].get(), a->findChild("Kid"));
    EXPECT_EQ(h->list[2].get(), a);
    EXPECT_FALSE(a->findChild("Kid")->activeSelf());
    ASSERT_TRUE(h->prefab);
    // The name comes from the template file's own root object, not from the path "animals/deer".
    EXPECT_EQ(h->prefab->name, "Deer");
}

struct BadCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores; hence the separate text in what.
    const char* name; // test name
    const char* what;
    const char* json;
    const char* message; // must appear in the log
};

// GoogleTest finds this by its name and argument type when it prints a parameter. Without it, a
// failing case would be shown as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class LoaderBadInput : public LoaderTest, public ::testing::WithParamInterface<BadCase> {};

// Runs once for each BadCase. The message is matched as a part of a log line, so a case can give
// just the piece that matters, such as the object and the field.
TEST_P(LoaderBadInput, NamesWhatAndWhereAndKeepsTheRest) {
    LoadedFile f = load(GetParam().json);
    EXPECT_TRUE(logged(GetParam().message)) << GetParam().what;
    EXPECT_TRUE(logged("test.json")) << "the file is named";
}

// Each JSON text has one thing wrong, so the expected message can have only one cause. List
// elements are counted from 0: in [1, "2"] the text is element 1. The function at the end takes
// the test name from the case, so names must not repeat.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderBadInput,
    ::testing::Values(
        BadCase{"malformed", "malformed", R"({"objects": [ {"name": "A", } ]})", "test.json:1:"},
        BadCase{"unknown_field", "unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "cuont": 1}]}]})",
                "A: Holder.cuont: unknown field"},
        BadCase{"unknown_type", "unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "A: unknown component type 'Nope'"},
        BadCase{"wrong_type", "wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": "x"}]}]})",
                "A: Holder.count: expects int, got string"},
        BadCase{"fraction_into_int", "fraction into int", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": 1.5}]}]})",
                "Holder.count: expects a whole number"},
        BadCase{"missing_reference", "missing reference", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "Nobody/Here"}]}]})",
                "A: Holder.target: no object at path 'Nobody/Here'"},
        BadCase{"reference_without_the_component", "reference without the component",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "other": "B"}]}, {"name": "B"}]})",
                "Holder.other: 'B' has no component"},
        BadCase{"missing_template", "missing template", R"({"objects": [{"name": "A", "template": "animals/unicorn"}]})",
                "A: missing template 'animals/unicorn'"},
        BadCase{"template_escaping_its_folder", "template escaping its folder", R"({"objects": [{"name": "A", "template": "../../etc/passwd"}]})",
                "not a plain relative name"},
        BadCase{"NaN_like_placement", "NaN-like placement", R"({"objects": [{"name": "A", "position": [1, "two", 3]}]})",
                "A: \"position\" must be [x, y, z]"},
        BadCase{"bad_list_element", "bad list element", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "numbers": [1, "2"]}]}]})",
                "Holder.numbers: element 1"},
        BadCase{"unknown_object_key", "unknown object key", R"({"objects": [{"name": "A", "colour": "red"}]})", "A: unknown key \"colour\""},
        BadCase{"objects_not_a_list", "objects not a list", R"({"name": "X", "objects": 5})", "a scene needs an \"objects\" list"}),
    [](const auto& param) { return std::string(param.param.name); });

// Follows a reference that sits inside a record inside a list, first as loaded and then in a copy
// placed in the world.
TEST_F(LoaderTest, RecordsLoadAndTheirReferencesFollowCopies) {
    LoadedFile f = load(R"({"objects": [{"name": "A", "components": [{"type": "Holder", "tint": [1, 0.5, 0],
        "waves": [{"count": 3, "delay": 1.5, "spawn": "A/Gate"}, {"count": 5}]}],
        "children": [{"name": "Gate"}]}]})");
    ASSERT_EQ(f.problems, 0);
    auto* h = f.roots[0]->getComponent<Holder>();
    ASSERT_EQ(h->waves.size(), 2u);
    EXPECT_EQ(h->waves[0].count, 3);
    EXPECT_FLOAT_EQ(h->waves[0].delay, 1.5f);
    EXPECT_EQ(h->waves[0].spawn.get(), f.roots[0]->findChild("Gate"));
    EXPECT_EQ(h->waves[1].count, 5);
    // The second wave gives no spawn, so its reference stays empty and nothing is logged as a
    // problem.
    EXPECT_FALSE(h->waves[1].spawn);
    EXPECT_FLOAT_EQ(h->tint.g, 0.5f);
    // The file gives three numbers for the colour, which leaves the alpha at 1.
    EXPECT_FLOAT_EQ(h->tint.a, 1.0f);

    world->instantiateAll(f.roots);
    GameObject* copy = world->find("A");
    ASSERT_TRUE(copy);
    auto* hc = copy->getComponent<Holder>();
    // The copy's wave has to point to the copy's own Gate. Pointing to the one in f.roots would
    // tie the world to objects owned by the loaded file.
    EXPECT_EQ(hc->waves[0].spawn.get(), copy->findChild("Gate")) << "a reference inside a record is remapped";

    // A misspelt member is reported with the field and the element's index, since one list can
    // hold many records.
    LoadedFile bad = load(R"({"objects": [{"name": "B", "components": [{"type": "Holder", "waves": [{"cuont": 3}]}]}]})");
    EXPECT_TRUE(logged("B: Holder.waves: element 0: unknown member \"cuont\""));
}

// The bad "count" comes before "speed", so this also shows that the loader goes on after a
// rejected field. Count keeps its default of 3 and speed becomes 4.
TEST_F(LoaderTest, BadFieldLeavesTheDefaultAndTheOtherFields) {
    LoadedFile f = load(R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": "x", "speed": 4}]}]})");
    ASSERT_EQ(f.roots.size(), 1u);
    auto* h = f.roots[0]->getComponent<Holder>();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->count, 3);
    EXPECT_FLOAT_EQ(h->speed, 4);
}

// The scene names a Holder that the template has too. Its values are laid over the template's
// component, so count becomes 9 while label and target stay as the template set them.
TEST_F(LoaderTest, TemplateCopyInSceneTakesOverrides) {
    LoadedFile f = load(R"({"objects": [{"name": "Deer7", "template": "animals/deer", "position": [5, 0, 0],
        "components": [{"type": "Holder", "count": 9}]}]})");
    ASSERT_EQ(f.problems, 0);
    GameObject* d = f.roots[0].get();
    EXPECT_EQ(d->name, "Deer7");
    EXPECT_EQ(d->tag(), "Enemy");
    auto* h = d->getComponent<Holder>();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->count, 9);
    EXPECT_EQ(h->label, "deer") << "fields the scene does not set come from the template";
    EXPECT_EQ(h->target.get(), d->findChild("Head")) << "template-internal reference remapped";
}

TEST_F(LoaderTest, MissingSceneFileKeepsTheWorldRunning) {
    // True means only that the scene was accepted for loading. Whether its file was good is known
    // after a frame has run, through lastLoadOk().
    EXPECT_TRUE(world->scenes().load("Broken"));
    world->runFrame();
    EXPECT_FALSE(world->scenes().lastLoadOk());
    EXPECT_TRUE(logged("malformed JSON"));
    world->runFrame();
    // A good scene must still load after the failed one, and lastLoadOk() must turn true again.
    EXPECT_TRUE(world->scenes().load("Fixture"));
    world->runFrame();
    EXPECT_TRUE(world->scenes().lastLoadOk());
    EXPECT_NE(world->find("Spot"), nullptr);
}

// Uses three loads: Fixture, then scene 0, then Fixture again, with one object marked to outlive
// them.
TEST_F(LoaderTest, SceneLoadReplacesObjectsButKeepsThoseMarked) {
    ASSERT_TRUE(world->scenes().load("Fixture"));
    world->runFrame();
    GameObject* keeper = world->createObject("Keeper");
    keeper->setKeepOnLoad(true);
    // A Ref turns empty when its object is destroyed, so it can be tested after the load, where a
    // plain pointer would dangle.
    Ref<GameObject> spot(world->find("Spot"));
    ASSERT_TRUE(spot);
    world->scenes().load(0);
    world->runFrame();
    EXPECT_FALSE(spot) << "objects of the old scene are gone";
    EXPECT_EQ(world->find("Keeper"), keeper);
    world->scenes().load("Fixture");
    world->runFrame();
    EXPECT_NE(world->find("Spot"), nullptr) << "a scene loads again from its parsed copy";
}

} // namespace

// Writes its own small asset folder, so it can change files between worlds, and then runs four
// worlds over it. Templates are shared by the worlds as read-only prototypes, and each world
// changes only its copies.
TEST_F(LoaderTest, FilesAreParsedOncePerProcessAndEveryWorldGetsItsOwnCopies) {
    TempDir assets("ws-parse-once");
    std::filesystem::create_directories(assets.path() / "templates");
    std::filesystem::create_directories(assets.path() / "scenes");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    auto write = [](const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; };
    // Inside a template, a path starts with the root's own name, "Crate". The scene's copy is
    // called "Pile", and its target still has to lead to its own Lid.
    write(assets.path() / "templates/crate.json",
          R"({"name": "Crate", "components": [{"type": "Holder", "count": 7, "target": "Crate/Lid"}],
              "children": [{"name": "Lid", "position": [0, 1, 0]}]})");
    write(assets.path() / "templates/broken.json", R"({"name": "Broken", "components": [{"type": "Holder", "count": "x"}]})");
    write(assets.path() / "scenes/build.json", R"({"scenes": [{"name": "Yard", "file": "yard.json"}]})");
    write(assets.path() / "scenes/yard.json", R"({"objects": [{"name": "Pile", "template": "crate"}]})");
    EngineConfig c;
    c.assetDir = assets.path();
    // The fixture's world is not used here, as it reads other assets. TearDown can reset the empty
    // pointer again without effect.
    world.reset();

    // Loads the only scene and runs one frame, after which the pile can be found.
    auto play = [&](Engine& e) {
        e.scenes().load(0);
        e.runFrame();
        return e.find("Pile");
    };
    Engine first(c);
    // Kept to compare addresses later: getting the same pointer from another world shows that the
    // file was not parsed again.
    const GameObject* proto = first.templates().get("crate");
    ASSERT_NE(proto, nullptr);
    GameObject* pile = play(first);
    ASSERT_NE(pile, nullptr);
    // The first world changes its copies, and its copy's reference points into the copy.
    Holder* h = pile->getComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->target.get(), pile->findChild("Lid"));
    // This change and the two after it touch the first world's copies alone. Had any of them
    // reached the prototype, the second world would see 99 or 42 instead of 7, or a Lid at (5, 5,
    // 5).
    h->count = 99;
    pile->findChild("Lid")->setLocalPosition({5, 5, 5});
    GameObject* extra = first.instantiate(*proto);
    extra->getComponent<Holder>()->count = 42;

    {
        // Made while the first world is still alive, so both use the prototype at the same time.
        Engine second(c);
        EXPECT_EQ(second.templates().get("crate"), proto) << "parsed once for the process";
        GameObject* again = play(second);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getComponent<Holder>()->count, 7);
        EXPECT_EQ(again->findChild("Lid")->localPosition(), Vec3(0, 1, 0));
        EXPECT_EQ(again->getComponent<Holder>()->target.get(), again->findChild("Lid"));
        // A direct copy starts from 7 too, although the first world set its own extra crate to 42.
        EXPECT_EQ(second.instantiate(*proto)->getComponent<Holder>()->count, 7);
        // A file with a problem is read again by every world, which says the problem again.
        uint64_t m = logNextSeq();
        // A template with a bad field still yields an object; only the field is refused.
        EXPECT_NE(second.templates().get("broken"), nullptr);
        EXPECT_TRUE(logContainsSince(m, "count")) << "its first read";
    }
    {
        Engine third(c);
        uint64_t m = logNextSeq();
        EXPECT_NE(third.templates().get("broken"), nullptr);
        EXPECT_TRUE(logContainsSince(m, "count")) << "said again in a new world";
    }
    // A file rewritten on disk is read afresh.
    write(assets.path() / "templates/crate.json", R"({"name": "Crate", "components": [{"type": "Holder", "count": 12}]})");
    // A new world is what notices the rewritten file, since the first one has already read its
    // crate.
    Engine fourth(c);
    const GameObject* fresh = fourth.templates().get("crate");
    ASSERT_NE(fresh, nullptr);
    // 12 comes from the new text; 7 would mean the earlier parse was handed out again.
    EXPECT_EQ(fresh->getComponent<Holder>()->count, 12);
    // The worlds before it keep what they read.
    EXPECT_EQ(proto->getComponent<Holder>()->count, 7);
    EXPECT_EQ(pile->getComponent<Holder>()->count, 99);
}
