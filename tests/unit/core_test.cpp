// Small engine pieces: the random source, rotations, handles, value conversion and the
// console's words.
#include <gtest/gtest.h>

#include <map>

#include "app/console.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/registry.h"

using namespace ws;

// The range is closed at both ends, and its bounds may come in either order: {4, 1} draws from 1
// to 4, and {5, 5} gives 5 each time.
TEST(Random, WholeRangesIncludeBothEndsAndRepeatForASeed) {
    struct Case { int lo, hi; };
    for (Case c : {Case{0, 2}, Case{-3, 3}, Case{5, 5}, Case{4, 1}}) {
        Random r(40);
        std::map<int, int> seen;
        // The widest case, -3 to 3, has seven values, so 3000 draws give each about 430 hits. The
        // seed is fixed, so a run gives the same result each time.
        for (int i = 0; i < 3000; ++i) seen[r.range(c.lo, c.hi)]++;
        int lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
        // The map sorts its keys, so its first and last entries are the smallest and largest
        // draws. The size check then rules out gaps: -3 to 3 must give 7 keys.
        EXPECT_EQ(seen.begin()->first, lo);
        EXPECT_EQ(seen.rbegin()->first, hi);
        EXPECT_EQ(int(seen.size()), hi - lo + 1) << "every value drawn";
    }
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 10; ++i) {
        uint32_t x = a.nextU32();
        EXPECT_EQ(x, b.nextU32());
        // c is drawn in each round because |= does not short-circuit, which keeps the three
        // sources in step. One differing draw out of ten is enough.
        differs |= x != c.nextU32();
    }
    EXPECT_TRUE(differs);
    Random full(1);
    for (int i = 0; i < 100; ++i) {
        float v = full.value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST(Rotation, EulerAppliesZThenXThenY) {
    // z 90 turns right into up; x 90 then turns up into back... check against explicit steps.
    Vec3 e{30, 60, 90};
    Quat q = Quat::euler(e);
    Vec3 v{0.3f, -0.2f, 1.0f};
    // The innermost product acts first, so this reads from the inside out: 90 about z, then 30
    // about x, then 60 about y.
    Vec3 stepwise = Quat::angleAxis(60, Vec3::up()) * (Quat::angleAxis(30, Vec3::right()) * (Quat::angleAxis(90, Vec3::forward()) * v));
    Vec3 direct = q * v;
    EXPECT_NEAR(direct.x, stepwise.x, 1e-5);
    EXPECT_NEAR(direct.y, stepwise.y, 1e-5);
    EXPECT_NEAR(direct.z, stepwise.z, 1e-5);
    // Getting the same angles back works because x is 30. At 90 either way, y and z turn about the
    // same axis and many pairs describe one rotation.
    Vec3 back = q.eulerAngles();
    EXPECT_NEAR(back.x, 30, 1e-3);
    EXPECT_NEAR(back.y, 60, 1e-3);
    EXPECT_NEAR(back.z, 90, 1e-3);
    // Left-handed, y up: yaw 90 turns forward (+z) to the right (+x).
    Vec3 f = Quat::euler(0, 90, 0) * Vec3::forward();
    EXPECT_NEAR(f.x, 1, 1e-6);
    EXPECT_NEAR(f.z, 0, 1e-6);
    // The direction has length √2, not 1; the turned forward must still be a unit vector, with
    // 0.7071 on both x and z.
    Quat look = Quat::lookRotation({1, 0, 1});
    Vec3 lf = look * Vec3::forward();
    EXPECT_NEAR(lf.x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(lf.z, std::sqrt(0.5f), 1e-5);
}

TEST(Handles, ReadEmptyOnceTheirTargetIsGoneEvenWhenTheSlotIsReused) {
    auto a = std::make_unique<GameObject>("a");
    Ref<GameObject> ra(a.get());
    EXPECT_EQ(ra.get(), a.get());
    // Read before the reset, since the object cannot be asked for its slot afterwards.
    uint32_t slot = a->slotIndex();
    a.reset();
    EXPECT_FALSE(ra);
    auto b = std::make_unique<GameObject>("b");
    EXPECT_EQ(b->slotIndex(), slot) << "slot reused";
    // Both objects had the same slot, so a handle must rest on more than the slot index to stay
    // empty here.
    EXPECT_FALSE(ra) << "but the old handle stays empty";
    EXPECT_THROW(ra->name, MissingReference);
    Ref<GameObject> none;
    EXPECT_TRUE(none == nullptr);
}

TEST(Values, ConvertTheWayAssignmentsDo) {
    struct Case {
        Value in;
        FieldType to;
        bool ok;
        std::string text; // converted value as text
    };
    static const std::vector<std::string> modes{"Walk", "Run"};
    FieldType enumType{ValueKind::Int};
    // The type holds a pointer to the names, so the list has to outlive each use of enumType.
    enumType.enumNames = &modes;
    // Whole doubles become Int, but 2.5 does not, and Bool and Int do not mix. An enum takes a
    // name and gives its index, so "Run" is 1; the number 7 is refused with two names.
    std::vector<Case> cases{
        {Value(3), FieldType{ValueKind::Float}, true, "3"},
        {Value(2.0), FieldType{ValueKind::Int}, true, "2"},
        {Value(2.5), FieldType{ValueKind::Int}, false, ""},
        {Value("x"), FieldType{ValueKind::Int}, false, ""},
        {Value(true), FieldType{ValueKind::Int}, false, ""},
        {Value(1), FieldType{ValueKind::Bool}, false, ""},
        {Value("Run"), enumType, true, "1"},
        {Value("Fly"), enumType, false, ""},
        {Value(7), enumType, false, ""},
        {Value(Value::List{Value(1), Value(2.5), Value(3)}), FieldType{ValueKind::Vec3}, true, "(1, 2.5, 3)"},
        {Value(Value::List{Value(1), Value(2)}), FieldType{ValueKind::Vec3}, false, ""},
        {Value(std::nan("")), FieldType{ValueKind::Float}, false, ""},
        {Value(), FieldType{ValueKind::Object}, true, "none"},
    };
    for (const Case& c : cases) {
        Value out;
        std::string err;
        bool ok = convertValue(c.in, c.to, out, err);
        EXPECT_EQ(ok, c.ok) << c.in.toText() << " to " << kindName(c.to.kind) << ": " << err;
        if (ok) EXPECT_EQ(out.toText(), c.text);
        else EXPECT_FALSE(err.empty());
    }
}

TEST(ConsoleWords, SplitQuoteAndComment) {
    struct Case {
        const char* line;
        bool ok;
        std::vector<std::string> words;
    };
    // Quotes around a whole word are dropped, while those inside an @"..." word stay, as does the
    // space between them. A quote in the middle of a plain word is refused.
    std::vector<Case> cases{
        {"expect MainMenu.currentCash == 1000", true, {"expect", "MainMenu.currentCash", "==", "1000"}},
        {"  print   \"a b\"  # trailing", true, {"print", "a b"}},
        {"print \"say \\\"hi\\\" \\\\ ok\"", true, {"print", "say \"hi\" \\ ok"}},
        {"# only a comment", true, {}},
        {"print \"# not a comment\"", true, {"print", "# not a comment"}},
        {"expect @\"Main Camera\".tag == \"x\"", true, {"expect", "@\"Main Camera\".tag", "==", "x"}},
        {"print \"open", false, {}},
        // \n is a line break (texts of several lines); any other letter is refused.
        {"print \"two\\nlines\"", true, {"print", "two\nlines"}},
        {"print \"bad \\t escape\"", false, {}},
        {"print ab\"c\"", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<ConsoleToken> out;
        std::string err;
        bool ok = tokenizeConsoleLine(c.line, out, err);
        EXPECT_EQ(ok, c.ok) << c.line << ": " << err;
        // A refused line has no words to compare; what is left in out is not checked.
        if (!ok) continue;
        std::vector<std::string> words;
        for (auto& t : out) words.push_back(t.text);
        EXPECT_EQ(words, c.words) << c.line;
    }
}
