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

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace ws;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
}

size_t entries(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) return 0;
    return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

} // namespace

TEST(AccountsNames, OnlyPlainFileNamesAreAccounts) {
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"ann", true},          {"Ann Lee", true},     {"a..b", true},     {"...", true},
        {"", false},            {".", false},          {"..", false},      {"../ann", false},
        {"a/b", false},         {"a\\b", false},       {"/etc/passwd", false},
        {std::string("a\0b", 3), false},              {"a\nb", false},    {std::string(201, 'x'), false},
        {std::string(200, 'x'), true},
    };
    for (const auto& c : cases) EXPECT_EQ(accounts::isValidUserName(c.name), c.valid) << "'" << c.name << "'";
}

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
    EXPECT_EQ(a->rfind("$argon2id$", 0), 0u) << *a;
    EXPECT_EQ(a->find("secret1"), std::string::npos);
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

TEST(AccountsFiles, WritesOnceAtomicallyAndNeverReplaces) {
    TempDir tmp("ws-accounts");
    fs::path dir = tmp.path() / "accounts";
    fs::path file = accounts::accountFile(dir, "ann");
    std::string why;
    ASSERT_TRUE(accounts::writeNew(file, accounts::accountText("ann", "ann@example.com", "$argon2id$x"), why)) << why;
    EXPECT_EQ(readAll(file), "ann\nann@example.com\n$argon2id$x");
    EXPECT_FALSE(accounts::writeNew(file, "other", why));
    EXPECT_EQ(why, "the account exists already");
    EXPECT_EQ(readAll(file), "ann\nann@example.com\n$argon2id$x");
    EXPECT_EQ(entries(dir), 1u) << "no temporary file is left behind";

    // A folder that cannot be made: a plain file stands where it should be.
    writeAll(tmp.path() / "blocked", "x");
    EXPECT_FALSE(accounts::writeNew(tmp.path() / "blocked" / "ann.txt", "x", why));
    EXPECT_NE(why.find("cannot make the folder"), std::string::npos) << why;
}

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
        registerAllTypes();
        setLogQuiet(true);
        EngineConfig c;
        c.assetDir = std::string(WS_TEST_DATA_DIR) + "/accounts";
        c.dataDir = data.path();
        world = std::make_unique<Engine>(c);
        accounts::configuredFolder.clear();
    }
    void TearDown() override {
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
        for (uint64_t s = logNextSeq(); s-- > from;)
            if (logContainsSince(s, needle)) return int64_t(s);
        return -1;
    }
    fs::path dir() const { return data.path() / "accounts"; }

    TempDir data{"ws-accounts"};
    std::unique_ptr<Engine> world;
};

TEST_F(AccountScreens, EmptyFormWarnsFourTimesInOrder) {
    open("Register");
    uint64_t mark = logNextSeq();
    screen<Register>()->RegisterButton();
    const char* order[] = {"Username field Empty", "Email Field Empty", "Password Field Empty",
                           "Confirm Password Field Empty"};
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
        fill({{"Username", name}, {"Email", "ann@example.com"}, {"Password", "secret1"}, {"ConfPassword", "secret1"}});
        screen<Register>()->RegisterButton();
        EXPECT_EQ(screen<Register>()->form, "") << name;
    }
    EXPECT_FALSE(fs::exists(dir())) << "not even the folder is made";
    EXPECT_FALSE(fs::exists(data.path() / "ann.txt"));
}

TEST_F(AccountScreens, RegisterThenLogInWithAWrongPasswordFirst) {
    open("Register");
    fill({{"Username", "ann"}, {"Email", "ann@example.com"}, {"Password", "pässwörd"}, {"ConfPassword", "pässwörd"}});
    screen<Register>()->RegisterButton();
    const std::string written = readAll(dir() / "ann.txt");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written, screen<Register>()->form);
    EXPECT_EQ(written.find("pässwörd"), std::string::npos) << "no plain password on disk";
    EXPECT_EQ(field("Username")->text(), "");

    // Taken: the file stays byte for byte.
    fill({{"Username", "ann"}, {"Email", "eve@example.com"}, {"Password", "another1"}, {"ConfPassword", "another1"}});
    uint64_t mark = logNextSeq();
    screen<Register>()->RegisterButton();
    EXPECT_GE(lineOf(mark, "ACCOUNTS: Username Taken"), 0);
    EXPECT_EQ(readAll(dir() / "ann.txt"), written);

    open("Login");
    fill({{"Username", "ann"}, {"Password", "password"}});
    screen<Login>()->LoginButton();
    world->runFrame();
    EXPECT_EQ(world->scenes().activeName(), "Login");
    EXPECT_EQ(field("Username")->text(), "ann") << "a failed login keeps the screen as it was";
    fill({{"Password", "pässwörd"}});
    screen<Login>()->LoginButton();
    world->runFrame();
    EXPECT_EQ(world->scenes().activeName(), "Start Menu");
}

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

TEST_F(AccountScreens, UnwritableFolderStopsWithAnErrorAndKeepsTheForm) {
    writeAll(data.path() / "blocked", "a file, not a folder");
    accounts::configuredFolder = (data.path() / "blocked" / "accounts").string() + "/";
    open("Register");
    fill({{"Username", "ann"}, {"Email", "ann@example.com"}, {"Password", "secret1"}, {"ConfPassword", "secret1"}});
    uint64_t mark = logNextSeq();
    screen<Register>()->RegisterButton();
    EXPECT_GE(lineOf(mark, "ACCOUNTS: registration of 'ann' failed"), 0);
    EXPECT_EQ(screen<Register>()->form, "");
    EXPECT_EQ(field("Username")->text(), "ann");
    EXPECT_EQ(field("Password")->text(), "secret1");
}

TEST_F(AccountScreens, LongAndOddInputIsHandled) {
    const std::string odd[] = {std::string(10000, 'a'), std::string("\x01\x02\x1b[31m\x7f", 7),
                               std::string("\xff\xfe\xc3", 3), std::string("a\0b", 3), "\t\r\n"};
    open("Register");
    for (const std::string& s : odd) {
        fill({{"Username", s}, {"Email", s}, {"Password", s.substr(0, 5)}, {"ConfPassword", s}});
        screen<Register>()->RegisterButton();
        world->runFrame();
    }
    EXPECT_EQ(entries(dir()), 0u);
    open("Login");
    for (const std::string& s : odd) {
        fill({{"Username", s}, {"Password", s}});
        screen<Login>()->LoginButton();
        world->runFrame();
        EXPECT_EQ(world->scenes().activeName(), "Login");
    }
}
