/*
 * Exercises SettingsStore, a key-value store of integers and strings kept in a SQLite file, from
 * simple reads and writes up to damaged files, full disks and a killed process. Most tests follow
 * one path: prepare a file, open the store on it, change values, commit through flush(),
 * endFrame() or destruction, then reopen and compare. The StoreTest fixture gives each test its
 * own temporary folder and quiets the log. RawDb looks at the file from outside, and log sequence
 * numbers limit a search to lines written after a chosen moment. Stores are closed before their
 * file's bytes are read or cut, so that the data has reached the main file.
 */
#include "platform/store.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/notices.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using ws::SettingsStore;

namespace {

// Binary mode and raw stream iterators keep NUL bytes and line ends as they are. A file that
// cannot be opened reads as an empty string.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream closes when the function returns, so a store opened
// next sees all the bytes.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// std::mt19937 yields the same sequence for a given seed on every platform, so a damaged file
// built from these bytes is the same in each run.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(rng() & 0xff);
    return s;
}

// A full disk: while on, no file of the process may grow past 64 KiB, so a commit that
// needs more fails with a write error (the signal that would end the process is ignored).
class FullDisk {
public:
    // Remembers the old limit and signal action before changing either, since the destructor needs
    // both to put the process back as it was.
    FullDisk() {
        ok_ = getrlimit(RLIMIT_FSIZE, &old_) == 0;
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previous_);
        tight_ = old_;
        // Lowers the soft limit alone. The hard limit stays as copied from old_, which lets a
        // process without privileges raise the soft one again later.
        tight_.rlim_cur = 64 * 1024;
        set(true);
    }
    // Lifts the limit before giving the signal its old action back. In the other order, a large
    // write in between could end the process.
    ~FullDisk() {
        set(false);
        sigaction(SIGXFSZ, &previous_, nullptr);
    }
    // A copy's destructor would lift the process-wide limit while the first object still relies on
    // it.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    /// Fills or frees the disk; false when the limit could not be set.
    bool set(bool full) {
        // A failure sticks: once ok_ is false, && skips setrlimit, and this and later calls return
        // false.
        ok_ = ok_ && setrlimit(RLIMIT_FSIZE, full ? &tight_ : &old_) == 0;
        return ok_;
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    struct rlimit old_{}, tight_{};
    struct sigaction previous_{};
};

// A second, plain SQLite connection to look at the file from outside the store.
class RawDb {
public:
    // sqlite3_open creates a missing file, which is what lets makeDb() build a database from
    // nothing.
    explicit RawDb(const fs::path& p) {
        if (sqlite3_open(p.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << p;
        // A statement that meets a lock held by the store waits up to 2000 ms before it fails.
        sqlite3_busy_timeout(db_, 2000);
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool exec(const std::string& sql) {
        // SQLite allocates this message and the caller must release it. sqlite3_free accepts null,
        // so success and failure share the same cleanup below.
        char* err = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) ADD_FAILURE() << sql << ": " << (err ? err : "?");
        sqlite3_free(err);
        return rc == SQLITE_OK;
    }
    // First column of the first row as text; "<none>" when there is no row.
    std::string text(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        std::string out = "<none>";
        // When preparing fails, s stays null, so the early return has no statement to finalize.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return out;
        }
        if (sqlite3_step(s) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            // Copies the text into out before the statement is finalized, because SQLite's pointer
            // dies with it. An SQL NULL becomes "<null>", which keeps it apart from a missing row.
            out = t ? reinterpret_cast<const char*>(t) : "<null>";
        }
        sqlite3_finalize(s);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Runs the SQL and closes the connection on return, so the caller can read the file's bytes or
// open a store on it straight away.
void makeDb(const fs::path& p, const std::string& sql) {
    RawDb raw(p);
    raw.exec(sql);
}

// Lists what was moved away from the given file, in path order, so a moved database comes before
// its own "-shm" and "-wal". A folder that cannot be opened gives an empty list.
std::vector<fs::path> movedAside(const fs::path& file) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(file.parent_path(), ec)) {
        std::string name = e.path().filename().string();
        // rfind with start position 0 can match only at the beginning, which makes this a prefix
        // test.
        if (name.rfind(file.filename().string() + ".corrupt-", 0) == 0) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Gives each test a new folder and a quiet log. Locals of a test body are destroyed before
// TearDown runs, so their stores are closed by the time the folder is deleted.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "ws_store_XXXXXX").string();
        // mkdtemp writes the chosen name over the six X characters in the string itself, so
        // pattern holds the real folder afterwards. The assertion stops the test before it could
        // work in a folder that does not exist.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "settings.db";
        ws::setLogQuiet(true); // many of these provoke errors on purpose
    }
    void TearDown() override {
        ws::setLogQuiet(false);
        // With an error code, a failed deletion does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    fs::path file_;
};

// ---- operation semantics ----

struct Op {
    enum Kind { SetInt, SetString, Delete } kind;
    std::string key;
    // Used for SetInt alone; text below is used for SetString alone. apply() picks by kind, so the
    // builder functions leave the other field at zero or empty.
    int32_t number = 0;
    std::string text;
};
Op setI(std::string k, int32_t v) { return {Op::SetInt, std::move(k), v, {}}; }
Op setS(std::string k, std::string v) { return {Op::SetString, std::move(k), 0, std::move(v)}; }
Op del(std::string k) { return {Op::Delete, std::move(k), 0, {}}; }

struct Seen {
    std::string key;
    bool has;
    int32_t asInt;        // getInt(key)
    // A stored 0 and a missing key both read as 0 through getInt(key). Asking again with fallback
    // 77 separates them: the stored 0 still gives 0, the missing key gives 77.
    int32_t withFallback; // getInt(key, 77)
    std::string asString;
};
Seen absent(std::string k) { return {std::move(k), false, 0, 77, ""}; }
// Reading across kinds counts as having no value: getString on an integer is expected to give an
// empty string, and getInt on a string (next function) gives its fallback, 0 or 77.
Seen isInt(std::string k, int32_t v) { return {std::move(k), true, v, v, ""}; }
Seen isString(std::string k, std::string v) { return {std::move(k), true, 0, 77, std::move(v)}; }

struct SemanticsCase {
    const char* name;
    std::vector<Op> ops;
    std::vector<Seen> expect;
};

// The explicit length of 3 keeps the NUL and the b. Built from the literal alone the key would
// stop at the NUL and equal "a", which the "odd keys" case stores separately.
const std::string kNul("a\0b", 3);

// Each case starts from an empty store, applies its operations in order and lists the final
// readings. Four tests share the table and differ in when they commit. In "zero after a delete",
// key a goes 3, gone, 0 and must end as present with 0, while b goes "y", gone, "" and must end as
// a present empty string.
std::vector<SemanticsCase> semanticsCases() {
    return {
        {"absent key", {}, {absent("missing")}},
        {"int", {setI("a", 42)}, {isInt("a", 42)}},
        {"zero is a value, not a fallback", {setI("a", 0)}, {isInt("a", 0)}},
        {"string", {setS("a", "hi")}, {isString("a", "hi")}},
        {"empty string is present", {setS("a", "")}, {isString("a", ""), absent("b")}},
        {"string replaces int", {setI("a", 5), setS("a", "x")}, {isString("a", "x")}},
        {"int replaces string", {setS("a", "x"), setI("a", 5)}, {isInt("a", 5)}},
        {"zero replaces a string", {setS("a", "x"), setI("a", 0)}, {isInt("a", 0)}},
        {"zero after a delete", {setI("a", 3), del("a"), setI("a", 0), setS("b", "y"), del("b"), setS("b", "")},
         {isInt("a", 0), isString("b", "")}},
        {"last int wins", {setI("a", 1), setI("a", 2)}, {isInt("a", 2)}},
        {"string that looks like a number stays a string", {setS("a", "007"), setS("b", "12")},
         {isString("a", "007"), isString("b", "12")}},
        {"delete", {setI("a", 1), setS("b", "x"), del("a")}, {absent("a"), isString("b", "x")}},
        {"delete a string", {setS("a", "x"), del("a")}, {absent("a")}},
        {"set after delete", {setI("a", 1), del("a"), setS("a", "back")}, {isString("a", "back")}},
        {"delete of an absent key is harmless", {setI("b", 3), del("a")}, {absent("a"), isInt("b", 3)}},
        {"int32 extremes",
         {setI("min", INT32_MIN), setI("max", INT32_MAX), setI("minus", -1)},
         {isInt("min", INT32_MIN), isInt("max", INT32_MAX), isInt("minus", -1)}},
        {"odd keys",
         {setI("it's", 1), setI("say \"hi\"", 2), setS("\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", "\xF0\x9F\xA6\x8C"),
          setI("a'); DROP TABLE settings; --", 4), setI("", 5), setI(kNul, 6), setI("a", 7), setI(" a ", 8)},
         {isInt("it's", 1), isInt("say \"hi\"", 2), isString("\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", "\xF0\x9F\xA6\x8C"),
          isInt("a'); DROP TABLE settings; --", 4), isInt("", 5), isInt(kNul, 6), isInt("a", 7), isInt(" a ", 8),
          absent("A")}},
        {"strings with NUL bytes and length", {setS("nul", std::string("x\0y", 3)), setS("long", std::string(100000, 'q'))},
         {isString("nul", std::string("x\0y", 3)), isString("long", std::string(100000, 'q'))}},
    };
}

// Does not commit, which leaves the moment of the commit to the caller.
void apply(SettingsStore& store, const std::vector<Op>& ops) {
    for (const Op& op : ops) {
        switch (op.kind) {
        case Op::SetInt: store.setInt(op.key, op.number); break;
        case Op::SetString: store.setString(op.key, op.text); break;
        case Op::Delete: store.deleteKey(op.key); break;
        }
    }
}

// Checks presence and all three readings for each expected key. The trace adds case, moment and
// key to a failure, since the same lines run for many cases.
void expectSeen(const SettingsStore& store, const SemanticsCase& c, const char* when) {
    for (const Seen& s : c.expect) {
        SCOPED_TRACE(std::string(c.name) + ", " + when + ", key \"" + s.key + "\"");
        EXPECT_EQ(store.hasKey(s.key), s.has);
        EXPECT_EQ(store.getInt(s.key), s.asInt);
        EXPECT_EQ(store.getInt(s.key, 77), s.withFallback);
        EXPECT_EQ(store.getString(s.key), s.asString);
    }
}

TEST_F(StoreTest, OperationsInMemory) {
    for (const SemanticsCase& c : semanticsCases()) {
        auto store = SettingsStore::openInMemory();
        apply(*store, c.ops);
        expectSeen(*store, c, "before flush");
        // An in-memory store has no file to write to, yet a flush must not change what it reads
        // back. Its empty path is how callers recognise it.
        store->flush();
        expectSeen(*store, c, "after flush");
        EXPECT_TRUE(store->path().empty());
    }
}

TEST_F(StoreTest, OperationsOnDiskSurviveReopenAfterFlush) {
    int n = 0;
    for (const SemanticsCase& c : semanticsCases()) {
        const fs::path file = dir_ / ("flush" + std::to_string(n++) + ".db");
        {
            auto store = SettingsStore::open(file);
            // A store that could not use the file would fall back to memory with an empty path,
            // and the checks before the reopen would still pass there.
            ASSERT_EQ(store->path(), file);
            apply(*store, c.ops);
            expectSeen(*store, c, "before flush");
            store->flush();
            EXPECT_FALSE(store->dirty());
            expectSeen(*store, c, "after flush");
        }
        auto reopened = SettingsStore::open(file);
        expectSeen(*reopened, c, "reopened");
    }
}

TEST_F(StoreTest, OperationsOnDiskSurviveReopenAfterDestructionWithoutFlush) {
    int n = 0;
    for (const SemanticsCase& c : semanticsCases()) {
        const fs::path file = dir_ / ("close" + std::to_string(n++) + ".db");
        {
            auto store = SettingsStore::open(file);
            apply(*store, c.ops);
        }
        auto reopened = SettingsStore::open(file);
        expectSeen(*reopened, c, "reopened");
    }
}

// Flushing after every operation exercises the paths where the file, not the cache, already
// holds the other kind or the deleted key.
TEST_F(StoreTest, OperationsSurviveWhenEachStepIsCommitted) {
    int n = 0;
    for (const SemanticsCase& c : semanticsCases()) {
        const fs::path file = dir_ / ("steps" + std::to_string(n++) + ".db");
        for (const Op& op : c.ops) {
            // Opening a new store for each operation empties the cache, so every step works on
            // what the file gave back. Setting "x" over a stored 5, for example, has to replace a
            // row of the other kind on disk.
            auto store = SettingsStore::open(file);
            apply(*store, {op});
            store->flush();
        }
        auto reopened = SettingsStore::open(file);
        expectSeen(*reopened, c, "reopened after each step");
    }
}

// Random writes, deletes, commits and reopens against a plain map: whatever the order, the
// store reads back what the map holds, before and after every reopen.
TEST_F(StoreTest, RandomOperationsMatchAPlainMap) {
    // The reference copy of one stored value. isInt decides which of the two other fields counts.
    struct Value {
        bool isInt;
        int32_t number;
        std::string text;
    };
    std::map<std::string, Value> model;
    // The fixed seed repeats the same sequence of operations, so a failing step number can be
    // reproduced.
    std::mt19937 rng(4242);
    auto store = SettingsStore::open(file_);
    // Compares all twelve possible keys, not just the one last changed, so that an operation that
    // disturbs a neighbour is noticed. A key holding a string must read as the fallback -7, and
    // one holding an integer as an empty string.
    auto check = [&](const char* when, int step) {
        for (int k = 0; k < 12; ++k) {
            const std::string key = "key" + std::to_string(k);
            SCOPED_TRACE(std::string(when) + " at step " + std::to_string(step) + ", " + key);
            auto it = model.find(key);
            // A failed ASSERT inside a lambda leaves the lambda but not the test, which is why the
            // loop asks HasFailure() after each step.
            ASSERT_EQ(store->hasKey(key), it != model.end());
            EXPECT_EQ(store->getInt(key, -7), it != model.end() && it->second.isInt ? it->second.number : -7);
            EXPECT_EQ(store->getString(key), it != model.end() && !it->second.isInt ? it->second.text : "");
        }
    };
    for (int step = 0; step < 1500; ++step) {
        const std::string key = "key" + std::to_string(rng() % 12);
        // Out of ten draws, three store an integer, three a string, two delete, one ends a frame
        // and one reopens the file. Twelve keys over 1500 steps mean that keys keep changing kind
        // and coming back after deletion.
        switch (rng() % 10) {
        case 0: case 1: case 2: {
            auto v = int32_t(rng());
            store->setInt(key, v);
            model[key] = {true, v, {}};
            break;
        }
        case 3: case 4: case 5: {
            // About one string in four is forced to be empty, because an empty string must still
            // count as present.
            std::string v(rng() % 4 == 0 ? 0 : rng() % 300, char('a' + rng() % 26));
            store->setString(key, v);
            model[key] = {false, 0, v};
            break;
        }
        case 6: case 7:
            store->deleteKey(key);
            model.erase(key);
            break;
        case 8:
            store->endFrame();
            EXPECT_FALSE(store->dirty());
            break;
        default:
            // Roughly one reopen in three flushes first; the others depend on the destructor to
            // commit.
            if (rng() % 3 == 0) store->flush();
            // The old store must be gone before the file is opened again. With the assignment
            // alone, open() would run first and read the file while the old store still held
            // pending writes.
            store.reset();
            store = SettingsStore::open(file_);
            check("reopened", step);
            break;
        }
        check("live", step);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST_F(StoreTest, WritesReachTheFileOnlyWhenCommitted) {
    auto store = SettingsStore::open(file_);
    // Opened after the store, which has created the settings table by then; the count below needs
    // that table.
    RawDb raw(file_);
    store->setInt("volume", 7);
    store->setString("name", "Ann");
    EXPECT_TRUE(store->dirty());
    // Both writes are still in the store's memory, so a second connection sees an empty table
    // until endFrame() commits.
    EXPECT_EQ(raw.text("SELECT count(*) FROM settings"), "0");
    store->endFrame();
    EXPECT_FALSE(store->dirty());
    EXPECT_EQ(raw.text("SELECT value FROM settings WHERE key = 'volume'"), "7");
    EXPECT_EQ(raw.text("SELECT value FROM settings WHERE key = 'name'"), "Ann");
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
}

TEST_F(StoreTest, WritesThatChangeNothingLeaveNothingPending) {
    auto store = SettingsStore::open(file_);
    store->setInt("a", 1);
    store->setString("b", "x");
    store->flush();
    ASSERT_FALSE(store->dirty());
    // Writes the stored values again and deletes a key that was never there. All three leave the
    // contents as they are, so the store must not count them as pending.
    store->setInt("a", 1);
    store->setString("b", "x");
    store->deleteKey("never-written");
    EXPECT_FALSE(store->dirty());
    store->setString("a", "1"); // same text, other kind: a real change
    EXPECT_TRUE(store->dirty());
}

// ---- endFrame with nothing pending ----

struct FileStamp {
    // -1 in both fields stands for a file that cannot be examined, so two stamps of a missing file
    // compare equal.
    off_t size = -1;
    long long mtimeNs = -1;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const fs::path& p) {
    struct stat st{};
    if (::stat(p.c_str(), &st) != 0) return {};
    // Seconds and nanoseconds are joined into one number, so two writes within the same second can
    // still give different stamps.
    return {st.st_size, (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

TEST_F(StoreTest, IdleEndFrameWritesNothing) {
    auto store = SettingsStore::open(file_);
    store->setInt("a", 1);
    store->flush();
    RawDb raw(file_);
    // SQLite changes this number on a connection when a different connection commits, so raw can
    // notice a commit by the store without comparing any rows.
    const std::string version = raw.text("PRAGMA data_version");
    // Both files are stamped because in WAL mode a commit goes to the "-wal" first and may leave
    // the main file unchanged.
    const FileStamp db = stampOf(file_), wal = stampOf(fs::path(file_.string() + "-wal"));
    for (int i = 0; i < 50; ++i) store->endFrame();
    EXPECT_EQ(raw.text("PRAGMA data_version"), version);
    EXPECT_EQ(stampOf(file_), db);
    EXPECT_EQ(stampOf(fs::path(file_.string() + "-wal")), wal);
    // The probe itself works: a real commit moves it.
    store->setInt("a", 2);
    store->endFrame();
    EXPECT_NE(raw.text("PRAGMA data_version"), version);
}

// While another connection holds the write lock, any attempt to write fails; an idle frame
// must not even try. The same lock then shows that a failed commit keeps its writes.
TEST_F(StoreTest, IdleEndFrameDoesNotTouchTheDatabaseAndFailedCommitsKeepTheirWrites) {
    auto store = SettingsStore::open(file_);
    store->setInt("a", 1);
    store->flush();
    RawDb raw(file_);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. From here until ROLLBACK the store cannot commit.
    ASSERT_TRUE(raw.exec("BEGIN IMMEDIATE"));

    uint64_t from = ws::logNextSeq();
    store->endFrame();
    // With nothing pending, neither call may log a "STORE:" line; an attempt to write under the
    // lock would fail and be logged.
    store->flush();
    EXPECT_FALSE(ws::logContainsSince(from, "STORE:")) << "an idle commit went to the database";

    store->setInt("a", 2);
    store->setString("b", "kept");
    from = ws::logNextSeq();
    store->endFrame();
    EXPECT_TRUE(ws::logContainsSince(from, "could not save")) << "the lock did not block the commit";
    EXPECT_TRUE(ws::logContainsSince(from, file_.string()));
    // The failed commit must leave both changes pending and readable from memory, so that the same
    // endFrame() call can succeed once the lock is gone.
    EXPECT_TRUE(store->dirty());
    EXPECT_EQ(store->getInt("a"), 2);

    ASSERT_TRUE(raw.exec("ROLLBACK"));
    store->endFrame();
    EXPECT_FALSE(store->dirty());
    // Closing the store and opening another one proves that the values come from the file and not
    // from the old cache.
    store.reset();
    auto reopened = SettingsStore::open(file_);
    EXPECT_EQ(reopened->getInt("a"), 2);
    EXPECT_EQ(reopened->getString("b"), "kept");
}

// A full disk: the file may not grow past a limit, so the commit fails with a write error.
TEST_F(StoreTest, CommitThatCannotWriteKeepsItsWritesForTheNextTry) {
    auto store = SettingsStore::open(file_);
    store->setInt("small", 1);
    store->flush();

    // The limit starts after the first flush, so the database and its table already exist and the
    // failure falls on the commit under test.
    FullDisk disk;
    ASSERT_TRUE(disk.ok());

    // 1 << 20 bytes is 1 MiB, sixteen times the 64 KiB limit, so this commit cannot fit.
    const std::string big(1 << 20, 'z');
    store->setString("big", big);
    store->setInt("small", 2);
    const uint64_t from = ws::logNextSeq();
    // Results go into locals and are checked after the limit is lifted. The limit holds for the
    // whole process, so it would also apply to a file that receives the test's own output.
    const bool flushed = store->flush();
    const bool stillDirty = store->dirty();
    const std::string problem = store->saveProblem();
    const bool flushedAgain = store->flush(); // the retry while the disk is still full
    ASSERT_TRUE(disk.set(false));

    EXPECT_FALSE(flushed) << "a failed commit was reported as saved";
    EXPECT_FALSE(flushedAgain);
    EXPECT_TRUE(stillDirty);
    // Compares the beginning of the message only, up to the colon after the path. The reason that
    // follows is left open.
    EXPECT_EQ(problem.rfind("could not save to \"" + file_.string() + "\": ", 0), 0u) << problem;
    // Two keys wait, "big" and "small". The two failed flushes neither dropped a change nor
    // counted one twice.
    EXPECT_EQ(store->unsavedChanges(), 2u);
    EXPECT_TRUE(ws::logContainsSince(from, "could not save"));
    EXPECT_TRUE(ws::logContainsSince(from, file_.string()));
    EXPECT_EQ(store->getString("big"), big);

    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->saveProblem(), "");
    EXPECT_EQ(store->unsavedChanges(), 0u);
    EXPECT_FALSE(store->dirty());
    store.reset();
    auto reopened = SettingsStore::open(file_);
    EXPECT_EQ(reopened->getString("big"), big);
    EXPECT_EQ(reopened->getInt("small"), 2);
    // A failed write must not be taken for a damaged file, so nothing may have been moved aside.
    EXPECT_TRUE(movedAside(file_).empty());
}

// The frame loop retries a failing commit every frame: the log says so once per run of
// failures, says once when saving works again, and speaks again when a new run starts.
TEST_F(StoreTest, AFailingDiskIsLoggedOncePerRunOfFailures) {
    auto store = SettingsStore::open(file_);
    store->setInt("small", 1);
    ASSERT_TRUE(store->flush());

    FullDisk disk;
    ASSERT_TRUE(disk.ok());
    // Starts the first run of failures. Each stage below takes a new sequence number, so its
    // answer covers the log lines of that stage alone.
    store->setString("big", std::string(1 << 20, 'a'));
    const uint64_t first = ws::logNextSeq();
    store->endFrame();
    const bool saidFirst = ws::logContainsSince(first, "could not save");
    const uint64_t repeats = ws::logNextSeq();
    for (int i = 0; i < 10; ++i) store->endFrame();
    store->setInt("small", 2); // a new write while still full: the same failure, no new line
    for (int i = 0; i < 10; ++i) store->endFrame();
    const bool saidAgain = ws::logContainsSince(repeats, "could not save");

    ASSERT_TRUE(disk.set(false));
    const uint64_t healed = ws::logNextSeq();
    // The first commit after the limit is lifted should succeed and say so once; the five idle
    // frames after it check that the message does not come back.
    store->endFrame();
    const bool saidWorks = ws::logContainsSince(healed, "works again");
    const bool cleanAfterHeal = !store->dirty();
    const uint64_t quiet = ws::logNextSeq();
    for (int i = 0; i < 5; ++i) store->endFrame();
    const bool saidWorksTwice = ws::logContainsSince(quiet, "works again");

    ASSERT_TRUE(disk.set(true));
    // The letter changes from a to b because writing the same value again would leave nothing
    // pending, and no second failure could happen.
    store->setString("big", std::string(1 << 20, 'b'));
    const uint64_t second = ws::logNextSeq();
    store->endFrame();
    store->endFrame();
    const bool saidSecondRun = ws::logContainsSince(second, "could not save");
    ASSERT_TRUE(disk.set(false));

    EXPECT_TRUE(saidFirst) << "the first failure of a run is not logged";
    EXPECT_FALSE(saidAgain) << "a failing commit is logged again every frame";
    EXPECT_TRUE(saidWorks);
    EXPECT_TRUE(cleanAfterHeal);
    EXPECT_FALSE(saidWorksTwice);
    EXPECT_TRUE(saidSecondRun) << "a new run of failures after a good save is not logged";
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->getInt("small"), 2);
}

// One write the file refuses (here a CHECK of the player's older table) fails the whole
// commit: nothing of the batch lands half-way, and all of it waits for the next try.
TEST_F(StoreTest, AWriteTheFileRefusesKeepsTheWholeBatchPending) {
    // The CHECK accepts values shorter than 100 characters, so the 200-character string is refused
    // while the integer 1 beside it would pass on its own.
    makeDb(file_, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value,"
                  " CHECK (length(value) < 100));");
    auto store = SettingsStore::open(file_);
    ASSERT_EQ(store->path(), file_);
    store->setInt("ok", 1);
    store->setString("long", std::string(200, 'x'));
    const uint64_t from = ws::logNextSeq();
    store->flush();
    EXPECT_TRUE(store->dirty());
    EXPECT_TRUE(ws::logContainsSince(from, "could not save 2 change(s)"));
    {
        RawDb raw(file_);
        // "ok" was valid but shared a commit with the refused row, so it must not be in the file
        // either.
        EXPECT_EQ(raw.text("SELECT count(*) FROM settings"), "0");
    }
    // Replaces the pending value under the same key. The next commit then carries "ok" = 1 and
    // "long" = "short", and both pass the CHECK.
    store->setString("long", "short");
    store->flush();
    EXPECT_FALSE(store->dirty());
    RawDb raw(file_);
    EXPECT_EQ(raw.text("SELECT value FROM settings WHERE key = 'ok'"), "1");
    EXPECT_EQ(raw.text("SELECT value FROM settings WHERE key = 'long'"), "short");
}

// ---- files that are not a usable store ----

// A real store file, then cut short.
std::string truncatedStore(const fs::path& scratch, size_t keep) {
    {
        auto store = SettingsStore::open(scratch);
        // 300 strings of 200 characters are at least 60,000 bytes, more than fourteen pages of
        // 4096, so a cut at half the file removes real content.
        for (int i = 0; i < 300; ++i) store->setString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
    }
    // Read after the inner scope has closed the store, when its data is in the main file.
    std::string bytes = readBytes(scratch);
    // A keep of 0 stands for half the file; other values are the number of bytes to keep, such as
    // 4096 for the first page or 10 for a piece of the header.
    return bytes.substr(0, keep == 0 ? bytes.size() / 2 : keep);
}

// A real, checkpointed store whose last bytes are gone: the last key "last" holds 777.
std::string storeCutBy(const fs::path& scratch, size_t cut) {
    {
        auto store = SettingsStore::open(scratch);
        // Forty strings of 200 characters take more than 8000 bytes, so even a cut of 4096 leaves
        // the beginning of the database in place.
        for (int i = 0; i < 40; ++i) store->setString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
        store->setInt("zz last", 777);
    }
    std::string bytes = readBytes(scratch);
    // The cut must not exceed the file size, because the subtraction is unsigned and would wrap
    // round.
    return bytes.substr(0, bytes.size() - cut);
}

// A store with one page in its middle overwritten by random bytes.
std::string storeWithGarbagePage(const fs::path& scratch) {
    {
        auto store = SettingsStore::open(scratch);
        for (int i = 0; i < 300; ++i) store->setString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
    }
    std::string bytes = readBytes(scratch);
    // Integer division rounds down to a page boundary. A file of 20 pages gives page index 10 and
    // offset 40960. The replacement is as long as the page, so the file keeps its size and the
    // damage is in the content alone.
    const size_t page = 4096, at = (bytes.size() / page / 2) * page;
    bytes.replace(at, page, randomBytes(page, 9));
    return bytes;
}

// A store in WAL mode whose last commit (b = 5) is still only in its -wal, as a crash leaves it.
void makeStoreWithWalFrames(const fs::path& file) {
    {
        auto store = SettingsStore::open(file);
        store->setInt("a", 777);
        store->setString("name", "Ann");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally copies the "-wal" into the database and deletes it.
    // This switch turns that off, so the new row stays in the "-wal" as it would after a crash.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; INSERT INTO settings VALUES ('b', 0, 5);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // A "-wal" begins with a header of 32 bytes, so a larger file holds at least part of a
    // committed frame.
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 32u) << "the commit should wait in the -wal";
}

// Our table intact, another table's page overwritten: only the integrity check can tell.
std::string storeWithBrokenPage(const fs::path& scratch) {
    // The junk table gets 300 rows of 200 characters, far more than one page holds, while the
    // settings table stays small and readable.
    makeDb(scratch, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                    "INSERT INTO settings VALUES ('a', 0, 1);"
                    "CREATE TABLE junk (x);"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                    " INSERT INTO junk SELECT printf('%0200d', i) FROM n;");
    int root = 0;
    {
        RawDb raw(scratch);
        // SQLite records the page on which each table's tree starts, so the damage can be aimed at
        // junk without touching settings.
        root = std::stoi(raw.text("SELECT rootpage FROM sqlite_schema WHERE name = 'junk'"));
    }
    std::string bytes = readBytes(scratch);
    // Page numbers start at 1, so a root page of 4, for example, begins at byte 3 * 4096 = 12288.
    // The first 8 bytes of the page are left alone and the rest is overwritten.
    const size_t page = 4096, at = size_t(root - 1) * page;
    for (size_t i = 8; i < page && at + i < bytes.size(); ++i) bytes[at + i] = char(0xA5);
    return bytes;
}

struct CorruptCase {
    const char* name;
    // Creates the unusable file at the first path. The second is a place to build a real store
    // first, for cases that damage one.
    std::function<void(const fs::path& file, const fs::path& scratch)> make;
    const char* reason; // expected in the log line
};

// The cases go from files that are not SQLite at all, through damaged stores, to sound databases
// whose tables do not fit. Each names the words the log must give as the reason, so a file
// rejected on other grounds fails the test.
std::vector<CorruptCase> corruptCases() {
    return {
        {"random bytes", [](const fs::path& f, const fs::path&) { writeBytes(f, randomBytes(4096, 1)); },
         "not a database"},
        {"text", [](const fs::path& f, const fs::path&) { writeBytes(f, "volume=7\nname=Ann\n"); }, "not a database"},
        {"database magic then garbage",
         [](const fs::path& f, const fs::path&) {
             // The header text is 16 bytes including its final NUL. The explicit length keeps that
             // byte, so the file starts like a real database and random bytes follow.
             writeBytes(f, std::string("SQLite format 3\0", 16) + randomBytes(8192, 2));
         },
         "not a usable settings store"},
        {"truncated store", [](const fs::path& f, const fs::path& s) { writeBytes(f, truncatedStore(s, 0)); },
         "not a usable settings store"},
        {"store cut to its first page", [](const fs::path& f, const fs::path& s) { writeBytes(f, truncatedStore(s, 4096)); },
         "not a usable settings store"},
        {"store cut inside its header", [](const fs::path& f, const fs::path& s) { writeBytes(f, truncatedStore(s, 10)); },
         "not a database"},
        {"store cut by 1 byte", [](const fs::path& f, const fs::path& s) { writeBytes(f, storeCutBy(s, 1)); }, "cut short"},
        {"store cut by 7 bytes", [](const fs::path& f, const fs::path& s) { writeBytes(f, storeCutBy(s, 7)); }, "cut short"},
        {"store cut by 9 bytes", [](const fs::path& f, const fs::path& s) { writeBytes(f, storeCutBy(s, 9)); }, "cut short"},
        {"store cut by a page", [](const fs::path& f, const fs::path& s) { writeBytes(f, storeCutBy(s, 4096)); },
         "but its header says"},
        {"garbage page", [](const fs::path& f, const fs::path& s) { writeBytes(f, storeWithGarbagePage(s)); },
         "not a usable settings store"},
        {"failing integrity check", [](const fs::path& f, const fs::path& s) { writeBytes(f, storeWithBrokenPage(s)); },
         "integrity check failed"},
        {"settings table of another layout",
         [](const fs::path& f, const fs::path&) { makeDb(f, "CREATE TABLE settings (a, b); INSERT INTO settings VALUES (1, 2);"); },
         "incompatible layout"},
        {"settings table without a primary key",
         [](const fs::path& f, const fs::path&) {
             // The column names fit, but nothing makes the key unique.
             makeDb(f, "CREATE TABLE settings (key TEXT, kind INTEGER, value); INSERT INTO settings VALUES ('a', 0, 1);");
         },
         "incompatible layout"},
        {"settings table with a column we cannot fill",
         [](const fs::path& f, const fs::path&) {
             // "owner" may not be null and has no default, so an insert that fills just key, kind
             // and value would be refused. The extra column in UsableFilesAreNotMovedAside has a
             // default and is accepted.
             makeDb(f, "CREATE TABLE settings (key TEXT PRIMARY KEY, kind INTEGER, value, owner TEXT NOT NULL);");
         },
         "owner"},
        {"settings is a view",
         [](const fs::path& f, const fs::path&) { makeDb(f, "CREATE VIEW settings AS SELECT 1 AS key, 0 AS kind, 1 AS value;"); },
         "is not a table"},
        {"someone else's database",
         [](const fs::path& f, const fs::path&) { makeDb(f, "CREATE TABLE scores (x); INSERT INTO scores VALUES (99);"); },
         "something else"},
    };
}

// "settings.db.corrupt-YYYYMMDD-HHMMSS"
bool isMovedAsideName(const std::string& name) {
    const std::string prefix = "settings.db.corrupt-";
    // The stamp has 15 characters: eight digits of date, a dash at index 8 and six digits of time.
    // A numbered name such as one ending in "-2" is longer and does not match.
    if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = 0; i < 15; ++i) {
        char c = name[prefix.size() + i];
        if (i == 8 ? c != '-' : (c < '0' || c > '9')) return false;
    }
    return true;
}

TEST_F(StoreTest, UnusableFilesAreMovedAsideWithTheirBytesAndAFreshStoreStarts) {
    int n = 0;
    for (const CorruptCase& c : corruptCases()) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / ("case" + std::to_string(n++));
        fs::create_directories(folder);
        const fs::path file = folder / "settings.db";
        // The scratch file lies outside the case's folder, so neither the store nor movedAside()
        // comes across it there.
        c.make(file, dir_ / ("scratch" + std::to_string(n) + ".db"));
        // Taken before the store opens the path, as the reference for the bytes that must turn up
        // under the new name.
        const std::string original = readBytes(file);

        const uint64_t from = ws::logNextSeq();
        {
            auto store = SettingsStore::open(file);
            EXPECT_EQ(store->path(), file) << "did not start a fresh store on disk";
            EXPECT_TRUE(ws::logContainsSince(from, "STORE: \"" + file.string() + "\""));
            EXPECT_TRUE(ws::logContainsSince(from, c.reason));
            EXPECT_TRUE(ws::logContainsSince(from, "moved it to \"" + file.string() + ".corrupt-"));
            // Several of the unusable files hold a key "a"; none of their contents may leak into
            // the fresh store.
            EXPECT_FALSE(store->hasKey("a"));
            store->setInt("fresh", 1);
        }
        std::vector<fs::path> moved = movedAside(file);
        // Asserted before moved[0] is used, and it also shows that the file was moved once and not
        // split into several copies.
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(isMovedAsideName(moved[0].filename().string())) << moved[0];
        EXPECT_EQ(readBytes(moved[0]), original);

        // The second open must find a sound store: the value is there, no complaint is logged, and
        // the number of moved files stays at one.
        const uint64_t again = ws::logNextSeq();
        auto reopened = SettingsStore::open(file);
        EXPECT_EQ(reopened->getInt("fresh"), 1);
        EXPECT_FALSE(ws::logContainsSince(again, "not a usable"));
        EXPECT_EQ(movedAside(file).size(), 1u);
    }
}

TEST_F(StoreTest, AFolderInPlaceOfTheFileIsMovedAsideWhole) {
    // A folder with a nested file occupies the path. It has to be renamed as a whole, so the inner
    // file is looked for at the same relative place under the new name.
    fs::create_directories(file_ / "inner");
    writeBytes(file_ / "inner" / "keep.txt", "precious");
    const uint64_t from = ws::logNextSeq();
    {
        auto store = SettingsStore::open(file_);
        EXPECT_EQ(store->path(), file_);
        EXPECT_TRUE(ws::logContainsSince(from, "it is a folder"));
        store->setInt("a", 3);
    }
    std::vector<fs::path> moved = movedAside(file_);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(readBytes(moved[0] / "inner" / "keep.txt"), "precious");
    EXPECT_EQ(SettingsStore::open(file_)->getInt("a"), 3);
}

TEST_F(StoreTest, CompanionFilesMoveWithTheDatabase) {
    struct Case {
        const char* name;
        std::function<std::string(const fs::path& scratch)> main;
    };
    const Case cases[] = {
        {"garbage", [](const fs::path&) { return randomBytes(4096, 3); }},
        {"truncated store", [](const fs::path& scratch) { return truncatedStore(scratch, 0); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / ("case" + std::to_string(n++));
        fs::create_directories(folder);
        const fs::path file = folder / "settings.db";
        const std::string main = c.main(dir_ / ("scratch" + std::to_string(n) + ".db"));
        const std::string wal = randomBytes(5000, 4);
        // All three files are put in place by hand, so the "-wal" and "-shm" do not belong to a
        // live connection. They must leave with the database, or the fresh store would start
        // beside a foreign log.
        writeBytes(file, main);
        writeBytes(file.string() + "-wal", wal);
        writeBytes(file.string() + "-shm", randomBytes(100, 5));
        {
            auto store = SettingsStore::open(file);
            EXPECT_EQ(store->path(), file);
            store->setInt("a", 1);
        }
        std::vector<fs::path> moved = movedAside(file);
        ASSERT_EQ(moved.size(), 3u); // sorted: the file, then -shm, then -wal
        EXPECT_EQ(readBytes(moved[0]), main);
        EXPECT_EQ(moved[1].string(), moved[0].string() + "-shm"); // an index SQLite may rebuild
        EXPECT_EQ(moved[2].string(), moved[0].string() + "-wal");
        // The database and the "-wal" can both hold data and are compared byte for byte; the
        // "-shm" above is checked by name alone.
        EXPECT_EQ(readBytes(moved[2]), wal);
        EXPECT_EQ(SettingsStore::open(file)->getInt("a"), 1);
    }
}

TEST_F(StoreTest, AWriteAheadLogWithoutItsDatabaseIsKept) {
    const std::string wal = randomBytes(5000, 6);
    // Creates the log alone. A new database under this name would otherwise stand beside a log
    // that is not its own, so the store has to move the log first and then start.
    writeBytes(file_.string() + "-wal", wal);
    const uint64_t from = ws::logNextSeq();
    {
        auto store = SettingsStore::open(file_);
        EXPECT_EQ(store->path(), file_);
        EXPECT_TRUE(ws::logContainsSince(from, "without its database"));
        store->setInt("a", 1);
    }
    std::vector<fs::path> moved = movedAside(file_);
    ASSERT_EQ(moved.size(), 1u);
    // The last four characters show that the moved log keeps its "-wal" ending after the time
    // stamp.
    EXPECT_EQ(moved[0].string().substr(moved[0].string().size() - 4), "-wal");
    EXPECT_EQ(readBytes(moved[0]), wal);
    EXPECT_EQ(SettingsStore::open(file_)->getInt("a"), 1);
}

// Names already taken, by an earlier move in the same second or by anything else, are never
// overwritten: the move picks a numbered name instead.
TEST_F(StoreTest, MovingAsideNeverOverwritesAnEarlierMove) {
    std::map<fs::path, std::string> placeholders;
    const std::time_t now = std::time(nullptr);
    // Occupies the names for the current second and the two after it, since the clock may tick
    // between here and the move. Whichever of these seconds the move falls in, its plain name is
    // taken.
    for (int s = 0; s < 3; ++s) {
        std::time_t t = now + s;
        std::tm tm{};
        localtime_r(&t, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        fs::path p = file_.string() + ".corrupt-" + stamp;
        placeholders[p] = "earlier " + std::to_string(s);
        writeBytes(p, placeholders[p]);
    }
    const std::string garbage = randomBytes(2048, 7);
    writeBytes(file_, garbage);
    // The returned store is dropped at once; opening it is enough to cause the move.
    SettingsStore::open(file_);
    for (const auto& [p, bytes] : placeholders) EXPECT_EQ(readBytes(p), bytes) << p;
    std::vector<fs::path> moved = movedAside(file_);
    // The three placeholders plus the garbage file. Fewer would mean that one had been
    // overwritten.
    ASSERT_EQ(moved.size(), 4u);
    bool found = false;
    for (const fs::path& p : moved) {
        if (readBytes(p) == garbage) {
            found = true;
            // The first free name after the plain one ends in "-2".
            EXPECT_EQ(p.string().substr(p.string().size() - 2), "-2") << p;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(StoreTest, UsableFilesAreNotMovedAside) {
    struct Case {
        const char* name;
        // make builds the file; check reads the store and runs twice, once on the first open and
        // again after a write and a reopen, so a value that was lost on saving is noticed.
        std::function<void(const fs::path&)> make;
        std::function<void(const SettingsStore&)> check;
    };
    const Case cases[] = {
        {"zero-length file", [](const fs::path& f) { writeBytes(f, ""); }, [](const SettingsStore&) {}},
        {"database without tables", [](const fs::path& f) { makeDb(f, "PRAGMA user_version = 3;"); },
         [](const SettingsStore&) {}},
        {"our table with an extra column of theirs",
         [](const fs::path& f) {
             // The extra column has a default, so the store can insert rows without knowing about
             // it.
             makeDb(f, "CREATE TABLE settings (key TEXT PRIMARY KEY, kind INTEGER, value, note TEXT DEFAULT 'x');"
                       "INSERT INTO settings (key, kind, value) VALUES ('a', 0, 5), ('b', 1, 'bee');");
         },
         [](const SettingsStore& s) {
             EXPECT_EQ(s.getInt("a"), 5);
             EXPECT_EQ(s.getString("b"), "bee");
         }},
        {"a store whose last commit waits in its -wal",
         [](const fs::path& f) { makeStoreWithWalFrames(f); },
         [](const SettingsStore& s) {
             // 777 comes from the main file and 5 from the commit waiting in the "-wal", so both
             // must have been read.
             EXPECT_EQ(s.getInt("a"), 777);
             EXPECT_EQ(s.getInt("b"), 5);
         }},
        {"our table in a rollback-journal database beside other tables",
         [](const fs::path& f) {
             makeDb(f, "PRAGMA journal_mode = DELETE; CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                       "NOT NULL, value); CREATE TABLE later_feature (x); INSERT INTO settings VALUES ('a', 0, -9);");
         },
         [](const SettingsStore& s) { EXPECT_EQ(s.getInt("a"), -9); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / ("ok" + std::to_string(n++) + ".db");
        c.make(file);
        const uint64_t from = ws::logNextSeq();
        {
            auto store = SettingsStore::open(file);
            EXPECT_EQ(store->path(), file);
            c.check(*store);
            // Shows that the store can also write to the file it accepted, not just read it.
            store->setInt("new", 4);
        }
        EXPECT_FALSE(ws::logContainsSince(from, "not a usable"));
        EXPECT_TRUE(movedAside(file).empty());
        auto reopened = SettingsStore::open(file);
        c.check(*reopened);
        EXPECT_EQ(reopened->getInt("new"), 4);
    }
}

// Rows we cannot read are skipped with a warning, and left in the file untouched.
TEST_F(StoreTest, UnreadableRowsAreSkippedButKept) {
    // Of the eight rows, three can be read: "good", "str" and "blob str", whose bytes 68 69 are
    // "hi". The others have an unknown kind, a value that does not fit their kind, or 5000000000,
    // which is above the int32 maximum of 2147483647.
    makeDb(file_, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                  "INSERT INTO settings VALUES ('good', 0, 5), ('strange kind', 7, 1), ('too large', 0, 5000000000),"
                  " ('text as int', 0, 'abc'), ('null', 0, NULL), ('str', 1, 'text'), ('blob str', 1, x'6869'),"
                  " ('int as str', 1, 12);");
    const uint64_t from = ws::logNextSeq();
    {
        auto store = SettingsStore::open(file_);
        EXPECT_EQ(store->path(), file_);
        EXPECT_TRUE(ws::logContainsSince(from, "strange kind"));
        EXPECT_TRUE(ws::logContainsSince(from, "too large"));
        EXPECT_EQ(store->getInt("good"), 5);
        EXPECT_EQ(store->getString("str"), "text");
        EXPECT_EQ(store->getString("blob str"), "hi");
        for (const char* key : {"strange kind", "too large", "text as int", "null", "int as str"}) {
            EXPECT_FALSE(store->hasKey(key)) << key;
            EXPECT_EQ(store->getInt(key, 77), 77) << key;
        }
        // Changes a readable key, so the store does commit to this table. The count of 8 below
        // then shows that saving rewrote single rows and left the skipped ones alone.
        store->setInt("good", 6);
    }
    EXPECT_TRUE(movedAside(file_).empty());
    {
        RawDb raw(file_);
        EXPECT_EQ(raw.text("SELECT count(*) FROM settings"), "8");
        EXPECT_EQ(raw.text("SELECT value FROM settings WHERE key = 'too large'"), "5000000000");
    }
    // They can still be replaced or deleted on purpose.
    {
        auto store = SettingsStore::open(file_);
        // The key reads as absent, yet deleting it must still remove the row from the file. A
        // delete dropped because the cache has no such key would leave the row behind.
        store->deleteKey("strange kind");
        store->setInt("too large", 1);
    }
    RawDb raw(file_);
    EXPECT_EQ(raw.text("SELECT count(*) FROM settings WHERE key = 'strange kind'"), "0");
    EXPECT_EQ(raw.text("SELECT value FROM settings WHERE key = 'too large'"), "1");
}

TEST_F(StoreTest, MissingFoldersAreCreated) {
    const fs::path file = dir_ / "a" / "b" / "c" / "settings.db";
    {
        auto store = SettingsStore::open(file);
        EXPECT_EQ(store->path(), file);
        store->setInt("x", 9);
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(SettingsStore::open(file)->getInt("x"), 9);
}

TEST_F(StoreTest, AnUnusableLocationRunsInMemoryAndSaysWhy) {
    // A plain file stands where a folder is needed, so the path below it cannot be created by any
    // user, root included.
    writeBytes(dir_ / "plain-file", "not a folder");
    const fs::path file = dir_ / "plain-file" / "settings.db";
    const uint64_t from = ws::logNextSeq();
    auto store = SettingsStore::open(file);
    EXPECT_TRUE(store->path().empty());
    EXPECT_TRUE(ws::logContainsSince(from, file.string()));
    EXPECT_TRUE(ws::logContainsSince(from, "will not be saved"));
    store->setInt("a", 1);
    store->setString("b", "x");
    EXPECT_EQ(store->getInt("a"), 1);
    store->endFrame();
    // In memory, a finished frame counts as committed. If the writes stayed pending, the frame
    // loop would try to save them again each frame.
    EXPECT_FALSE(store->dirty());
    EXPECT_EQ(store->getString("b"), "x");
    EXPECT_EQ(readBytes(dir_ / "plain-file"), "not a folder");
}

TEST_F(StoreTest, EmptyPathRunsInMemory) {
    auto store = SettingsStore::open(fs::path());
    EXPECT_TRUE(store->path().empty());
    store->setInt("a", 1);
    store->flush();
    EXPECT_EQ(store->getInt("a"), 1);
}

// ---- a store that cannot be written ----

std::map<std::string, std::string> folderBytes(const fs::path& folder) {
    // Maps each file name to its contents, so one comparison finds added, removed and changed
    // files alike. It does not go into subfolders.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out[e.path().filename().string()] = readBytes(e.path());
    return out;
}

// Runs `body` in a child process that cannot write into `folder` (root may write anywhere, so a
// root child becomes "nobody"; anyone else loses the folder's write bit) and returns what it said.
std::string inReadOnlyChild(const fs::path& folder, const std::function<std::string()>& body) {
    // Permission bits do not stop root, so the root case has to change the user instead of the
    // folder's mode.
    const bool root = geteuid() == 0;
    if (root) {
        for (fs::path p = folder; p.has_parent_path() && p != p.root_path(); p = p.parent_path()) {
            // Walks up from the folder and stops at the test's temporary directory, so no folder
            // above it has its mode changed. The step is needed because mkdtemp creates folders
            // that their owner alone may enter.
            if (p.string().size() <= fs::path(::testing::TempDir()).string().size()) break;
            chmod(p.c_str(), 0755); // nobody may look in, not write
        }
    } else {
        chmod(folder.c_str(), 0555);
    }
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The group ids change first, because once the user id is no longer root the process may
        // not change its groups. Exit code 7 reports that the switch failed.
        if (root && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)) _exit(7);
        std::string said = body();
        ssize_t w = ::write(fds[1], said.data(), said.size());
        // _exit skips the exit handlers and static destructors copied from the parent, so the
        // child does not run the test program's shutdown.
        _exit(w == ssize_t(said.size()) ? 0 : 8);
    }
    // The parent must close its own write end, or the read loop below would never see the end of
    // the pipe.
    close(fds[1]);
    std::string said;
    char buf[512];
    // Reads to the end before waiting for the child, so a long message cannot leave the child
    // blocked on a full pipe while the parent waits for it.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Gives the write bit back so that TearDown can delete the folder's contents.
    if (!root) chmod(folder.c_str(), 0755);
    // A child that crashed or exited with a code adds its status to the text, which makes the
    // caller's comparison fail and shows why.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) said += " (child status " + std::to_string(status) + ")";
    return said;
}

TEST_F(StoreTest, AReadOnlyFolderShowsTheStoredProgressAndLeavesTheFilesAlone) {
    const fs::path folder = dir_ / "readonly";
    fs::create_directories(folder);
    const fs::path file = folder / "settings.db";
    makeStoreWithWalFrames(file);
    const auto before = folderBytes(folder);
    ASSERT_EQ(before.size(), 3u); // the file, its -wal and its -shm, as a crash leaves them

    const std::string said = inReadOnlyChild(folder, [&] {
        ws::setLogQuiet(true);
        auto store = SettingsStore::open(file);
        std::string out = std::to_string(store->getInt("a")) + " " + store->getString("name") + " " +
                          std::to_string(store->getInt("b", -1));
        // The problem must be known right after opening, before anything is written.
        out += store->saveProblem().find("cannot save to \"" + file.string() + "\"") == 0 ? " problem-said" : " no-problem";
        store->setInt("a", 800);
        out += store->flush() ? " saved" : " not-saved";
        out += " unsaved=" + std::to_string(store->unsavedChanges()) + " a=" + std::to_string(store->getInt("a"));
        return out;
    });
    // 777 and Ann come from the main file and 5 from the "-wal". The new value 800 cannot be
    // saved, so one change stays unsaved while getInt already returns 800.
    EXPECT_EQ(said, "777 Ann 5 problem-said not-saved unsaved=1 a=800");
    EXPECT_EQ(folderBytes(folder), before) << "a read-only store changed or added files";
}

TEST_F(StoreTest, TheWorldTellsThePlayerOnceWhenProgressCannotBeSavedAndWhenItCanAgain) {
    ws::EngineConfig c;
    c.assetDir = "/nonexistent";
    c.dataDir = dir_ / "data";
    ws::Engine world(c);
    auto notices = [&] {
        // The module may not exist as long as nothing has been announced; that counts as an empty
        // history.
        const ws::Notices* n = world.findModule<ws::Notices>();
        return n ? n->history() : std::vector<std::string>{};
    };
    world.store().setInt("cash", 200);
    // A frame that saves normally must announce nothing. It also gets the database created before
    // the disk fills up.
    world.runFrame();
    EXPECT_EQ(notices(), std::vector<std::string>{});

    // Held by pointer so that reset() can free the disk in the middle of the test.
    auto disk = std::make_unique<FullDisk>();
    ASSERT_TRUE(disk->ok());
    world.store().setString("big", std::string(1 << 20, 'z'));
    world.store().setInt("cash", 300);
    for (int i = 0; i < 5; ++i) world.runFrame();
    // Five frames failed to save, yet the history must hold one notice. It is copied now and
    // checked after the limit is gone.
    const std::vector<std::string> whileFull = notices();
    const bool dirtyWhileFull = world.store().dirty();
    disk.reset();

    EXPECT_EQ(whileFull, std::vector<std::string>{"PROGRESS CANNOT BE SAVED RIGHT NOW"});
    EXPECT_TRUE(dirtyWhileFull);
    // This frame retries the pending writes, succeeds and adds the second notice.
    world.runFrame();
    EXPECT_EQ(notices(), (std::vector<std::string>{"PROGRESS CANNOT BE SAVED RIGHT NOW", "PROGRESS IS SAVED AGAIN"}));
    EXPECT_FALSE(world.store().dirty());
    RawDb raw(c.dataDir / "settings.db");
    EXPECT_EQ(raw.text("SELECT value FROM settings WHERE key = 'cash'"), "300");
}

// ---- the crash test ----

// One batch: every key written in batch n holds a value derived from n, so any mix of two
// batches on disk shows.
const int kBatchInts = 16;

// Repeats the number until the text has at least 3000 characters: for n = 7 the unit "7;" is
// repeated 1500 times. A value of this size makes each commit write more than a few bytes.
std::string blobFor(int64_t n) {
    std::string unit = std::to_string(n) + ";";
    std::string s;
    while (s.size() < 3000) s += unit;
    return s;
}

// Besides plain overwrites, the batches change a key's kind and delete one. Batch 6 stores
// "toggle" as the integer 6 and deletes "gone"; batch 7 stores "toggle" as the text "7" and sets
// "gone" to 7.
void writeBatch(SettingsStore& store, int64_t n) {
    const auto v = int32_t(n);
    for (int k = 0; k < kBatchInts; ++k) store.setInt("k" + std::to_string(k), v);
    store.setString("s", "batch-" + std::to_string(n));
    if (n % 2 == 0) store.setInt("toggle", v);
    else store.setString("toggle", std::to_string(n));
    if (n % 3 == 0) store.deleteKey("gone");
    else store.setInt("gone", v);
    store.setString("blob", blobFor(n));
}

// The store must hold exactly batch n (0: nothing written yet).
void expectBatch(const SettingsStore& store, int64_t n) {
    const auto v = int32_t(n);
    if (n == 0) {
        for (const char* key : {"k0", "k15", "s", "toggle", "gone", "blob"}) EXPECT_FALSE(store.hasKey(key)) << key;
        return;
    }
    // The fallback of -1 is never a batch number, so a missing key cannot pass for a stored one.
    for (int k = 0; k < kBatchInts; ++k) EXPECT_EQ(store.getInt("k" + std::to_string(k), -1), v) << "k" << k;
    EXPECT_EQ(store.getString("s"), "batch-" + std::to_string(n));
    if (n % 2 == 0) {
        EXPECT_EQ(store.getInt("toggle", -1), v);
    } else {
        EXPECT_EQ(store.getString("toggle"), std::to_string(n));
    }
    EXPECT_EQ(store.hasKey("gone"), n % 3 != 0);
    if (n % 3 != 0) {
        EXPECT_EQ(store.getInt("gone", -1), v);
    }
    EXPECT_EQ(store.getString("blob"), blobFor(n));
}

// Writes batches until killed; reports each batch on the pipe once endFrame() has returned.
[[noreturn]] void crashChild(const fs::path& file, int64_t first, int ackFd) {
    // Asks the kernel to kill this process if its parent dies, so an aborted test run does not
    // leave a child writing on.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto store = SettingsStore::open(file);
    // Each way of stopping by itself has its own code: 3 no store on disk, 4 a failed commit, 5 a
    // failed report, 6 out of time. The parent expects death by signal and prints the code
    // otherwise.
    if (store->path().empty()) _exit(3);
    for (int64_t n = first;; ++n) {
        writeBatch(*store, n);
        store->endFrame();
        // A batch is reported only when nothing is left pending, so a number on the pipe stands
        // for a finished commit.
        if (store->dirty()) _exit(4);
        ssize_t w;
        do w = ::write(ackFd, &n, sizeof n);
        while (w < 0 && errno == EINTR);
        // Eight bytes are within the size a pipe writes in one piece, so a kill cannot leave half
        // a number behind.
        if (w != ssize_t(sizeof n)) _exit(5);
        if (std::chrono::steady_clock::now() > giveUp) _exit(6);
    }
}

// Does one read and turns complete 8-byte numbers into entries of acks. After 20 bytes, two
// numbers are taken and 4 bytes wait in buffer for the next call. At the end of the pipe both stay
// unchanged.
void readAcks(int fd, std::string& buffer, std::vector<int64_t>& acks) {
    char chunk[4096];
    ssize_t r = ::read(fd, chunk, sizeof chunk);
    if (r > 0) buffer.append(chunk, size_t(r));
    while (buffer.size() >= sizeof(int64_t)) {
        int64_t n;
        // Copied byte by byte because the string's data need not be aligned for a 64-bit integer.
        std::memcpy(&n, buffer.data(), sizeof n);
        acks.push_back(n);
        buffer.erase(0, sizeof n);
    }
}

TEST_F(StoreTest, AcknowledgedWritesSurviveSigkill) {
    const fs::path file = dir_ / "crash" / "settings.db";
    std::mt19937 rng(20261223);
    // Delays of 2 to 100 ms let the kill land at different stages, from opening the store to the
    // middle of a later commit.
    std::uniform_int_distribution<int> delayMs(2, 100);
    const auto started = std::chrono::steady_clock::now();
    // The batch known to be in the file after the last round. All rounds use the same file, so
    // each child continues from what the previous one left.
    int64_t onDisk = 0;
    int64_t totalAcks = 0;
    int killsBeforeFirstAck = 0;

    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            crashChild(file, onDisk + 1, fds[1]);
        }
        ::close(fds[1]);

        std::string buffer;
        std::vector<int64_t> acks;
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(rng));
        for (auto now = std::chrono::steady_clock::now(); now < killAt; now = std::chrono::steady_clock::now()) {
            pollfd p{fds[0], POLLIN, 0};
            // The cast drops fractions of a millisecond, so 0.4 ms would become 0 and poll would
            // spin; adding 1 makes it wait.
            int wait = int(std::chrono::duration_cast<std::chrono::milliseconds>(killAt - now).count()) + 1;
            // Reading while waiting keeps the pipe from filling up, which would block the child. A
            // hang-up without data means that the child has already ended, and the loop stops
            // early.
            if (::poll(&p, 1, wait) > 0 && (p.revents & POLLIN)) readAcks(fds[0], buffer, acks);
            else if (p.revents & POLLHUP) break;
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        for (;;) { // the pipe keeps what the child wrote before it died
            // Counts the bytes received so far, both loose and already turned into numbers. When a
            // read leaves the total unchanged, the pipe is empty, since the writer is dead.
            size_t before = buffer.size() + acks.size() * sizeof(int64_t);
            readAcks(fds[0], buffer, acks);
            if (buffer.size() + acks.size() * sizeof(int64_t) == before) break;
        }
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself, status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        EXPECT_TRUE(buffer.empty()) << "half an acknowledgement";
        // The numbers must run on without a gap from the last known batch: with onDisk at 10 they
        // have to be 11, 12, 13 and so on.
        for (size_t i = 0; i < acks.size(); ++i) ASSERT_EQ(acks[i], onDisk + 1 + int64_t(i));
        totalAcks += int64_t(acks.size());
        killsBeforeFirstAck += acks.empty() ? 1 : 0;

        // Everything acknowledged is there; at most the one batch in flight got further.
        const int64_t acknowledged = acks.empty() ? onDisk : acks.back();
        // A kill must look like an ordinary restart to the store: no complaint about the file and
        // nothing moved aside.
        const uint64_t from = ws::logNextSeq();
        auto store = SettingsStore::open(file);
        ASSERT_EQ(store->path(), file);
        EXPECT_FALSE(ws::logContainsSince(from, "not a usable")) << "the store was moved aside";
        EXPECT_TRUE(movedAside(file).empty());
        const int64_t found = store->hasKey("k0") ? store->getInt("k0") : 0;
        // One more than acknowledged is allowed, because the kill can fall between the commit and
        // its report. With 13 reported, 13 or 14 may be found; 12 would be a lost commit and 15 an
        // impossible one.
        ASSERT_TRUE(found == acknowledged || found == acknowledged + 1)
            << "acknowledged " << acknowledged << ", found " << found;
        expectBatch(*store, found);
        if (::testing::Test::HasFailure()) return;
        // Takes what was found, not what was acknowledged, so the next child does not write a
        // batch that is already there.
        onDisk = found;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("acknowledged_batches", std::to_string(totalAcks));
    std::printf("crash test: 25 kills, %lld acknowledged batches, %d kills before any, %.2f s\n",
                static_cast<long long>(totalAcks), killsBeforeFirstAck, seconds);
    // Without this check, a run in which each child died before its first commit would pass
    // without testing anything.
    EXPECT_GT(totalAcks, 0) << "no round got as far as a commit";
}

} // namespace
