/*
 * Checks account storage from the bottom up: name and password rules, hash strings and files are
 * tested directly, then the Register and Login screens run in a small engine on a temporary data
 * folder. A screen test opens a scene, fills its fields, presses the button and judges the result
 * by the log, the form, the files and the active scene. Where log text matters, the log position
 * is noted just before the press, so earlier messages cannot satisfy the check.
 */
#include "menu/accounts.h"

#include "app/game.h"
#include "menu/account_screens.h"
#include "platform/data/loader.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/scenes.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace ws;

namespace {

// Binary mode keeps line endings as they are, which the byte-for-byte comparisons need. A file
// that cannot be opened reads as an empty string, the same as an empty file.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes the parent folders first, so a test can plant an account before any screen has created the
// folder. The temporary stream closes at the end of the statement, so the content is written out
// before the next call reads it.
void writeAll(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
}

// A missing folder counts as 0, so an expectation of no entries holds whether the folder was never
// made or is merely empty.
size_t entries(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) return 0;
    return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

} // namespace

// Dots are refused only when they form the whole name "." or "..", so "a..b" and "..." pass.
// Blanks are allowed inside a name but not at its ends, and the length limit lies between 200 and
// 201 bytes.
TEST(AccountsNames, OnlyPlainFileNamesAreAccounts) {
    // The literal with a zero byte is given its length, or it would end at the zero. Another is
    // split after \x7f because the b that follows is a hex digit and would be read as part of the
    // escape.
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"ann", true},          {"Ann Lee", true},     {"a..b", true},     {"...", true},
        {"", false},            {".", false},          {"..", false},      {"../ann", false},
        {"a/b", false},         {"a\\b", false},       {"/etc/passwd", false},
        {std::string("a\0b", 3), false},              {"a\nb", false},    {std::string(201, 'x'), false},
        {std::string(200, 'x'), true},
        {" ann", false},        {"ann ", false},       {" ", false},       {"a\tb", false},
        {"a\x7f" "b", false},
        {"ann\xE2\x80\xAE" "txt.exe", false},           // U+202E right-to-left override
        {"\xE2\x81\xA6" "ann", false},                 // U+2066 left-to-right isolate
        {"ann\xE2\x80\x8F", false},                     // U+200F right-to-left mark
        {"\xD8\x9C" "ann", false},                      // U+061C Arabic letter mark
        {"J\xC3\xB6rg", true},                          // letters beyond ASCII stay welcome
        {"\xE5\x90\x8D\xE5\x89\x8D", true},
    };
    for (const auto& c : cases) EXPECT_EQ(accounts::isValidUserName(c.name), c.valid) << "'" << c.name << "'";
}

// The length is neither bytes nor characters: a two-byte letter plus "bcde" is 5 units, while a
// four-byte emoji plus "abcd" is 2 + 4 = 6.
TEST(AccountsNames, PasswordLengthCountsUtf16Units) {
    struct Case {
        std::string text;
        size_t units;
    } cases[] = {
        {"", 0}, {"abcde", 5}, {"\xC3\xA4" "bcde", 5}, {"\xE2\x82\xAC" "bcdef", 6},
        {"\xF0\x9F\x98\x80" "abcd", 6}, // beyond the basic plane: two units
        {"\xFF\xFE" "abc", 5},          // stray bytes count one each
        {"\xE2\x82", 2},                // a cut sequence too
    };
    for (const auto& c : cases) EXPECT_EQ(accounts::utf16Length(c.text), c.units) << c.text;
}

TEST(AccountsHash, StoresOnlyASaltedArgon2idString) {
    auto a = accounts::hashPassword("secret1");
    auto b = accounts::hashPassword("secret1");
    ASSERT_TRUE(a && b);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(a->rfind("$argon2id$", 0), 0u) << *a;
    EXPECT_EQ(a->find("secret1"), std::string::npos);
    // Equal passwords give different strings, so a login cannot compare hashes as text and has to
    // go through `verifyPassword`.
    EXPECT_NE(*a, *b) << "each hash has its own salt";
    EXPECT_TRUE(accounts::isHashString(*a));
    EXPECT_TRUE(accounts::verifyPassword(*a, "secret1"));
    EXPECT_FALSE(accounts::verifyPassword(*a, "secret2"));
    EXPECT_FALSE(accounts::verifyPassword(*a, ""));
    // Records that are not hash strings never verify, not even against themselves.
    for (const std::string& rec : std::vector<std::string>{"secret1", "", "$argon2id$", "$argon2i$v=19$m=4096,t=3,p=1$abc$def", *a + "\n"}) {
        EXPECT_FALSE(accounts::verifyPassword(rec, rec)) << rec;
    }
    EXPECT_FALSE(accounts::isHashString("secret1"));
}

// A real hash string with one piece replaced: "$argon2id$v=19$m=65536,t=2,p=1$SALT$HASH".
std::string withPiece(const std::string& hash, const std::string& from, const std::string& to) {
    std::string out = hash;
    size_t at = out.find(from);
    // EXPECT is used because an ASSERT cannot return from a function that gives back a value. The
    // check below then keeps `replace` from throwing when the piece was not found.
    EXPECT_NE(at, std::string::npos) << from << " in " << hash;
    if (at != std::string::npos) out.replace(at, from.size(), to);
    return out;
}

// Both ends of each cost range are accepted: memory 8192 and 262144, time up to 4. A number that
// can be read but lies outside gets a range message, as 4294967295 does, while one too long to
// hold, a negative one or one with a leading zero counts as unreadable.
TEST(AccountsHash, CostsOutsideTheGameBoundsMeanADamagedFile) {
    const std::optional<std::string> real = accounts::hashPassword("secret1");
    ASSERT_TRUE(real);
    // The replacements below search for pieces of this prefix, so a change of the default costs
    // stops the test here instead of producing a row of confusing failures.
    ASSERT_EQ(real->substr(0, 31), "$argon2id$v=19$m=65536,t=2,p=1$");
    const std::string h = *real;
    struct Case {
        std::string record;
        // The exact message expected from `hashDamage`; empty means the record is accepted.
        std::string damage;
    } cases[] = {
        {h, ""},
        {withPiece(h, "t=2,", "t=4,"), ""},
        {withPiece(h, "m=65536,", "m=262144,"), ""},
        {withPiece(h, "m=65536,", "m=8192,"), ""},
        {withPiece(h, "t=2,", "t=4294967295,"), "asks for a time cost t=4294967295 outside 1-4"},
        {withPiece(h, "t=2,", "t=99999999999999999999,"), "has unreadable parameters"},
        {withPiece(h, "t=2,", "t=5,"), "asks for a time cost t=5 outside 1-4"},
        {withPiece(h, "t=2,", "t=0,"), "asks for a time cost t=0 outside 1-4"},
        {withPiece(h, "m=65536,", "m=4194304,"), "asks for a memory cost m=4194304 outside 8192-262144"},
        {withPiece(h, "m=65536,", "m=4096,"), "asks for a memory cost m=4096 outside 8192-262144"},
        {withPiece(h, "p=1$", "p=4$"), "asks for parallelism p=4, not 1"},
        {withPiece(h, "v=19", "v=16"), "has a version other than 19"},
        {withPiece(h, "t=2,", "t=-2,"), "has unreadable parameters"},
        {withPiece(h, "t=2,", "t=02,"), "has unreadable parameters"},
        {h.substr(0, h.size() - 3), "is cut short (40 of 43 hash characters)"},
        {h.substr(0, h.size() - 43), "is cut short (0 of 43 hash characters)"},
        {h.substr(0, 40), "is cut short before its hash"},
        {h.substr(0, 20), "has unreadable parameters"},
        {h + "A", "is longer than a hash string"},
        {h.substr(0, h.size() - 1) + "*", "holds characters a hash never has"},
        {withPiece(h, "p=1$", "p=1$$"), "has a damaged salt"},
        {"$argon2i$v=19$m=65536,t=2,p=1$abc$def", "is not a password hash"},
        {"secret1", "is not a password hash"},
    };
    // Both functions are asked about each record, so they cannot drift apart: a string counts as a
    // hash exactly when no damage is reported.
    for (const Case& c : cases) {
        EXPECT_EQ(accounts::hashDamage(c.record), c.damage) << c.record;
        EXPECT_EQ(accounts::isHashString(c.record), c.damage.empty()) << c.record;
    }
    // Refused before any hashing: this would otherwise not end.
    EXPECT_FALSE(accounts::verifyPassword(withPiece(h, "t=2,", "t=4294967295,"), "secret1"));
    // The untouched hash still verifies, so the refusal above comes from the altered cost and not
    // from the password.
    EXPECT_TRUE(accounts::verifyPassword(h, "secret1"));
}

// A leftover is a regular file named ".account-" plus exactly six characters that is no longer
// fresh. Each surviving name misses one condition: "short" has five characters, "toolong1" eight,
// "account-Ab3xYz" lacks the dot, "fresh1" is new, and "folder" has six letters but is a
// directory.
TEST(AccountsFiles, InterruptedWritesAreRemovedAndNothingElse) {
    TempDir tmp("ws-accounts");
    const fs::path dir = tmp.path();
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const char* name : {".account-Ab3xYz", ".account-000000", ".account-fresh1", ".account-short", "ann.txt",
                             ".account-toolong1", "account-Ab3xYz"}) {
        writeAll(dir / name, "x");
        // The fresh file keeps its current time, standing for a write that may still be going on
        // and must not lose its file.
        if (std::string(name) != ".account-fresh1") fs::last_write_time(dir / name, old);
    }
    fs::create_directories(dir / ".account-folder");
    fs::last_write_time(dir / ".account-folder", old);
    EXPECT_EQ(accounts::removeInterruptedWrites(dir), 2);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".account-folder", ".account-fresh1", ".account-short",
                                              ".account-toolong1", "account-Ab3xYz", "ann.txt"}));
    EXPECT_EQ(accounts::removeInterruptedWrites(tmp.path() / "missing"), 0);
}

TEST(AccountsFiles, WritesOnceAtomicallyAndNeverReplaces) {
    TempDir tmp("ws-accounts");
    fs::path dir = tmp.path() / "accounts";
    // The accounts folder does not exist yet, so the first write also has to create it.
    fs::path file = accounts::accountFile(dir, "ann");
    std::string why;
    // The third line is not a complete hash, which shows that `writeNew` stores the text as given.
    // The text has no newline after its last line.
    ASSERT_TRUE(accounts::writeNew(file, accounts::accountText("ann", "ann@example.com", "$argon2id$x"), why)) << why;
    EXPECT_EQ(readAll(file), "ann\nann@example.com\n$argon2id$x");
    EXPECT_FALSE(accounts::writeNew(file, "other", why));
    EXPECT_EQ(why, "the account exists already");
    EXPECT_EQ(readAll(file), "ann\nann@example.com\n$argon2id$x");
    // Counted after the refused second write too, so neither the success nor the refusal may leave
    // a temporary file.
    EXPECT_EQ(entries(dir), 1u) << "no temporary file is left behind";

    // A folder that cannot be made: a plain file stands where it should be.
    writeAll(tmp.path() / "blocked", "x");
    EXPECT_FALSE(accounts::writeNew(tmp.path() / "blocked" / "ann.txt", "x", why));
    EXPECT_NE(why.find("cannot make the folder"), std::string::npos) << why;
}

// A line ending at the end of the file yields one more, empty line, and an empty file yields a
// single empty line. Code that counts lines has to allow for both.
TEST(AccountsFiles, ReadsLinesOfEitherEnding) {
    TempDir tmp("ws-accounts");
    struct Case {
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"ann\nann@x.io\n$h", {"ann", "ann@x.io", "$h"}},
        {"ann\r\nann@x.io\r\n$h\r\n", {"ann", "ann@x.io", "$h", ""}},
        {"", {""}},
        {"only one", {"only one"}},
    };
    for (const auto& c : cases) {
        writeAll(tmp.path() / "a.txt", c.content);
        std::vector<std::string> lines;
        std::string why;
        ASSERT_TRUE(accounts::readLines(tmp.path() / "a.txt", lines, why)) << why;
        EXPECT_EQ(lines, c.lines);
    }
    // Far larger than an account file needs to be; the reader has to refuse it rather than return
    // 70000 characters.
    writeAll(tmp.path() / "big.txt", std::string(70000, 'x'));
    std::vector<std::string> lines;
    std::string why;
    EXPECT_FALSE(accounts::readLines(tmp.path() / "big.txt", lines, why));
    EXPECT_FALSE(accounts::readLines(tmp.path() / "missing.txt", lines, why));
}

// The two screens in a small world of their own, on a fresh data folder.
class AccountScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // Types are registered before any scene is loaded, because a scene refers to its
        // components by their registered names.
        registerAllTypes();
        setLogQuiet(true);
        EngineConfig c;
        c.assetDir = std::string(WS_TEST_DATA_DIR) + "/accounts";
        c.dataDir = data.path();
        world = std::make_unique<Engine>(c);
        // The configured folder outlives a single test, so it is cleared here and again in
        // `TearDown`; a path left over would send the next test's accounts elsewhere.
        accounts::configuredFolder.clear();
    }
    void TearDown() override {
        // The engine goes first, while the log is still quiet and the temporary data folder still
        // exists.
        world.reset();
        accounts::configuredFolder.clear();
        setLogQuiet(false);
    }
    void open(const char* scene) {
        ASSERT_TRUE(world->scenes().load(scene));
        world->runFrame();
        world->runFrame();
    }
    InputField* field(const std::string& name) {
        GameObject* o = world->findAny("Canvas/Panel/" + name);
        return o ? o->getComponent<InputField>() : nullptr;
    }
    // A failed ASSERT in here leaves only this helper, and the calling test carries on. Fields not
    // named keep their text, which the login test uses to retype just the password.
    void fill(std::initializer_list<std::pair<const char*, std::string>> values) {
        for (auto& [name, text] : values) {
            InputField* f = field(name);
            ASSERT_NE(f, nullptr) << name;
            f->setText(text);
        }
    }
    template <class T>
    T* screen() {
        GameObject* o = world->findAny("Canvas/Panel");
        return o ? o->getComponent<T>() : nullptr;
    }
    /// Log line of the last line containing `needle` since `from`, or -1.
    static int64_t lineOf(uint64_t from, const std::string& needle) {
        // Walks back from the newest line. The search covers everything from s onwards, so the
        // first s that matches is the last matching line itself: with the needle at 12 and the log
        // ending at 14, 14 and 13 fail and 12 is returned. Comparing before the decrement includes
        // `from` and ends correctly when it is 0.
        for (uint64_t s = logNextSeq(); s-- > from;)
            if (logContainsSince(s, needle)) return int64_t(s);
        return -1;
    }
    fs::path dir() const { return data.path() / "accounts"; }

    // Declared before `world`, so it is destroyed after it and the folder outlasts the engine.
    TempDir data{"ws-accounts"};
    std::unique_ptr<Engine> world;
};

TEST_F(AccountScreens, EmptyFormWarnsFourTimesInOrder) {
    open("Register");
    uint64_t mark = logNextSeq();
    screen<Register>()->RegisterButton();
    const char* order[] = {"Username field Empty", "Email Field Empty", "Password Field Empty",
                           "Confirm Password Field Empty"};
    // Starts below any real log position, so the first warning passes and each later one has to
    // come strictly after the one before.
    int64_t last = -1;
    for (const char* w : order) {
        int64_t at = lineOf(mark, std::string("ACCOUNTS: ") + w);
        ASSERT_GE(at, 0) << w;
        EXPECT_GT(at, last) << w << " out of order";
        last = at;
    }
    EXPECT_EQ(entries(dir()), 0u);
}

TEST_F(AccountScreens, NamesThatLeaveTheFolderNeverTouchTheDisk) {
    open("Register");
    for (std::string name : {"../ann", "..", "a\\b", "x/../../y"}) {
        // The other fields are filled in properly, so the name is what stops the registration.
        fill({{"Username", name}, {"Email", "ann@example.com"}, {"Password", "secret1"}, {"ConfPassword", "secret1"}});
        screen<Register>()->RegisterButton();
        EXPECT_EQ(screen<Register>()->form, "") << name;
    }
    EXPECT_FALSE(fs::exists(dir())) << "not even the folder is made";
    // This is where "../ann" would have landed, one level above the accounts folder.
    EXPECT_FALSE(fs::exists(data.path() / "ann.txt"));
}

TEST_F(AccountScreens, RegisterThenLogInWithAWrongPasswordFirst) {
    open("Register");
    fill({{"Username", "ann"}, {"Email", "ann@example.com"}, {"Password", "pässwörd"}, {"ConfPassword", "pässwörd"}});
    screen<Register>()->RegisterButton();
    const std::string written = readAll(dir() / "ann.txt");
    ASSERT_FALSE(written.empty());
    // `form` holds the text that was saved, so an empty form in the other tests means that nothing
    // was registered.
    EXPECT_EQ(written, screen<Register>()->form);
    EXPECT_EQ(written.find("pässwörd"), std::string::npos) << "no plain password on disk";
    EXPECT_EQ(field("Username")->text(), "");

    // Taken: the file stays byte for byte.
    fill({{"Username", "ann"}, {"Email", "eve@example.com"}, {"Password", "another1"}, {"ConfPassword", "another1"}});
    uint64_t mark = logNextSeq();
    screen<Register>()->RegisterButton();
    EXPECT_GE(lineOf(mark, "ACCOUNTS: Username Taken"), 0);
    EXPECT_EQ(readAll(dir() / "ann.txt"), written);

    // The same world and data folder are kept, so the login reads the file the registration has
    // just written.
    open("Login");
    fill({{"Username", "ann"}, {"Password", "password"}});
    screen<Login>()->LoginButton();
    // The failed login also gets a frame, so a scene change requested by mistake would have time
    // to show.
    world->runFrame();
    EXPECT_EQ(world->scenes().activeName(), "Login");
    EXPECT_EQ(field("Username")->text(), "ann") << "a failed login keeps the screen as it was";
    fill({{"Password", "pässwörd"}});
    screen<Login>()->LoginButton();
    world->runFrame();
    EXPECT_EQ(world->scenes().activeName(), "Start Menu");
}

// The binary case has two newlines among its seven bytes, hence three lines: it passes the line
// count and is refused at the hash. The other short files stop at the count.
TEST_F(AccountScreens, DamagedAccountFilesRefuseTheLogin) {
    struct Case {
        const char* what;
        std::string content;
        const char* logged;
    } cases[] = {
        {"two lines", "ann\nann@example.com", "fewer than three lines"},
        {"plain password", "ann\nann@example.com\nsecret1", "is not a password hash"},
        {"empty", "", "fewer than three lines"},
        {"binary", std::string("\0\xff\n\x01\n\x80\x80", 7), "is not a password hash"},
    };
    open("Login");
    for (const auto& c : cases) {
        writeAll(dir() / "ann.txt", c.content);
        fill({{"Username", "ann"}, {"Password", "secret1"}});
        uint64_t mark = logNextSeq();
        screen<Login>()->LoginButton();
        world->runFrame();
        EXPECT_EQ(world->scenes().activeName(), "Login") << c.what;
        EXPECT_GE(lineOf(mark, c.logged), 0) << c.what;
        EXPECT_EQ(readAll(dir() / "ann.txt"), c.content) << "the file is only read";
    }
}

// A hash line damaged in place is said to be damaged at once, never taken for a wrong
// password, and never hashed with the cost it names.
TEST_F(AccountScreens, DamagedHashLinesSayTheFileIsDamaged) {
    // The typed password is the right one for this hash, so the damage is the only reason left for
    // refusing the login.
    const std::optional<std::string> real = accounts::hashPassword("secret1");
    ASSERT_TRUE(real);
    const std::string file = (dir() / "ann.txt").string();
    struct Case {
        std::string hash;
        std::string logged;
    } cases[] = {
        {withPiece(*real, "t=2,", "t=4294967295,"),
         "the account file " + file + " of 'ann' is damaged: its password line asks for a time cost t=4294967295 outside 1-4; login refused"},
        {real->substr(0, real->size() - 5),
         "the account file " + file + " of 'ann' is damaged: its password line is cut short (38 of 43 hash characters); login refused"},
    };
    open("Login");
    for (const auto& c : cases) {
        writeAll(dir() / "ann.txt", accounts::accountText("ann", "ann@example.com", c.hash));
        fill({{"Username", "ann"}, {"Password", "secret1"}});
        uint64_t mark = logNextSeq();
        screen<Login>()->LoginButton();
        world->runFrame();
        EXPECT_EQ(world->scenes().activeName(), "Login");
        EXPECT_GE(lineOf(mark, c.logged), 0) << c.logged;
        // A result below 0 means the text was not logged: the player must not be told the password
        // was wrong when the file is at fault.
        EXPECT_LT(lineOf(mark, "wrong password"), 0);
    }
}

TEST_F(AccountScreens, OpeningAScreenRemovesWhatInterruptedRegistrationsLeft) {
    writeAll(dir() / ".account-k3J9aQ", "ann\nann@example.com\n$argon2id$v=19$m=655");
    // Five minutes is already old enough for removal, and the six characters after the prefix fit
    // the temporary name pattern.
    fs::last_write_time(dir() / ".account-k3J9aQ", fs::file_time_type::clock::now() - std::chrono::minutes(5));
    writeAll(dir() / "bob.txt", "bob");
    open("Register");
    EXPECT_FALSE(fs::exists(dir() / ".account-k3J9aQ"));
    EXPECT_EQ(readAll(dir() / "bob.txt"), "bob");
}

TEST_F(AccountScreens, UnwritableFolderStopsWithAnErrorAndKeepsTheForm) {
    writeAll(data.path() / "blocked", "a file, not a folder");
    // The path runs through a plain file, so the folder cannot be created. It is set before the
    // screen opens, so the scene starts with it.
    accounts::configuredFolder = (data.path() / "blocked" / "accounts").string() + "/";
    open("Register");
    fill({{"Username", "ann"}, {"Email", "ann@example.com"}, {"Password", "secret1"}, {"ConfPassword", "secret1"}});
    uint64_t mark = logNextSeq();
    screen<Register>()->RegisterButton();
    EXPECT_GE(lineOf(mark, "ACCOUNTS: registration of 'ann' failed"), 0);
    EXPECT_EQ(screen<Register>()->form, "");
    // The fields are cleared after a success but kept here, so the player can try again without
    // retyping.
    EXPECT_EQ(field("Username")->text(), "ann");
    EXPECT_EQ(field("Password")->text(), "secret1");
}

TEST_F(AccountScreens, LongAndOddInputIsHandled) {
    // Explicit lengths keep the bytes after a zero and fix where each literal ends. The first
    // input is far past the 200-byte name limit.
    const std::string odd[] = {std::string(10000, 'a'), std::string("\x01\x02\x1b[31m\x7f", 7),
                               std::string("\xff\xfe\xc3", 3), std::string("a\0b", 3), "\t\r\n"};
    open("Register");
    for (const std::string& s : odd) {
        // The password is cut to five bytes, so it differs from its confirmation for the two
        // inputs longer than that and equals it for the rest.
        fill({{"Username", s}, {"Email", s}, {"Password", s.substr(0, 5)}, {"ConfPassword", s}});
        screen<Register>()->RegisterButton();
        world->runFrame();
    }
    // Checked once after the whole loop, since a file left by any of the inputs would still be
    // there.
    EXPECT_EQ(entries(dir()), 0u);
    open("Login");
    for (const std::string& s : odd) {
        fill({{"Username", s}, {"Password", s}});
        screen<Login>()->LoginButton();
        world->runFrame();
        EXPECT_EQ(world->scenes().activeName(), "Login");
    }
}
