#include "platform/store.h"

#include "platform/log.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h> // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>
#include <system_error>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ws {
namespace fs = std::filesystem;

namespace {

// Values of the `kind` column. Never renumber: they are in players' files.
constexpr int kKindInt = 0;
constexpr int kKindString = 1;

// Long enough to ride out a second instance of the game committing, short enough that a
// stuck lock costs one slow frame rather than a hang.
constexpr int kBusyTimeoutMs = 500;

// A file with thousands of broken rows should not bury the rest of the log.
constexpr int kMaxRowWarnings = 10;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value" // no type affinity: the string "007" must stay a string
    ") WITHOUT ROWID";

// SQLite's own companions of a database file; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

uintmax_t sizeOr0(const fs::path& p) {
    std::error_code ec;
    uintmax_t n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

// A new or renamed directory entry is only durable once its folder is synced.
void syncFolder(const fs::path& folder) {
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string localStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// rename() that refuses to replace an existing target, so two moves in the same second can
// never overwrite an earlier moved-aside file.
bool renameNoReplace(const fs::path& from, const fs::path& to, std::error_code& ec) {
#ifdef __EMSCRIPTEN__
    // The browser's file system has no renameat2; the page runs on one thread, so the check
    // below holds until the rename.
    errno = ENOSYS;
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        ec.clear();
        return true;
    }
#endif
    if (errno == EINVAL || errno == ENOSYS) { // file system without RENAME_NOREPLACE
        if (pathExists(to)) {
            ec = std::make_error_code(std::errc::file_exists);
            return false;
        }
        fs::rename(from, to, ec);
        return !ec;
    }
    ec = std::error_code(errno, std::generic_category());
    return false;
}

// Moves `file` (when present) and its companions to "<file>.corrupt-<stamp>[-n]".
// Returns the new name of the file, or an error text.
struct MoveResult {
    fs::path target;
    std::string error; // empty on success
};

MoveResult moveAside(const fs::path& file, bool moveMain) {
    const std::string base = file.string() + ".corrupt-" + localStamp();
    MoveResult result;
    std::error_code ec;
    bool mainMoved = false;
    for (int n = 1; n < 1000; ++n) {
        fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        bool taken = pathExists(target);
        for (const char* c : kCompanions) taken = taken || pathExists(withSuffix(target, c));
        if (taken) continue;
        result.target = target;
        if (!moveMain) break;
        if (renameNoReplace(file, target, ec)) {
            mainMoved = true;
            break;
        }
        if (ec != std::errc::file_exists) break;
    }
    if (result.target.empty() || (moveMain && !mainMoved)) {
        result.error = ec ? ec.message() : "no free name to move it to";
        return result;
    }
    for (const char* c : kCompanions) {
        fs::path from = withSuffix(file, c);
        if (!pathExists(from)) continue;
        if (!renameNoReplace(from, withSuffix(result.target, c), ec)) {
            // A stale -wal beside a fresh database would be replayed into it: the caller must
            // not start a store at this path.
            result.error = "could not move " + quoted(from) + ": " + ec.message();
            return result;
        }
    }
    syncFolder(file.parent_path());
    return result;
}

enum class Failure { None, BadContent, NoAccess };

// False when a non-empty file does not start like an SQLite database. Checked before SQLite
// opens it, so a stray file is moved aside exactly as it was.
bool looksLikeDatabase(const fs::path& file) {
    std::error_code ec;
    uintmax_t size = fs::file_size(file, ec);
    if (ec || size == 0) return true; // unreadable: SQLite says why; empty: a new store
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return true;
    char header[16] = {};
    size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    return size >= 100 && got == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

uint32_t bigEndian(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

// A file cut short (a copy that stopped early, a torn sync) reads as zeros past its end, which
// SQLite's own checks take for valid empty space: 777 would read as 768 or 0. The header says
// how long the file must be. Only a checkpointed file (no -wal with frames in it) must match
// exactly; with frames waiting in the -wal the file may still be short, but it always holds
// whole pages. Returns the reason, or empty when the size fits.
std::string sizeProblem(const fs::path& file) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec || size < 100) return {};
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return {};
    unsigned char h[100] = {};
    const size_t got = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    if (got != sizeof h) return {};
    uint32_t pageSize = bigEndian(h + 16, 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return "its header names no valid page size";
    const uint32_t changeCounter = bigEndian(h + 24, 4), pageCount = bigEndian(h + 28, 4);
    const uint32_t validFor = bigEndian(h + 92, 4);
    // A -wal holds frames after its 32-byte header.
    const bool walHasFrames = sizeOr0(withSuffix(file, "-wal")) > 32;
    const uintmax_t expected = uintmax_t(pageCount) * pageSize;
    if (!walHasFrames && pageCount > 0 && validFor == changeCounter && size < expected) {
        return "it is " + std::to_string(size) + " bytes long but its header says " + std::to_string(pageCount) +
               " pages of " + std::to_string(pageSize) + " bytes (" + std::to_string(expected) + "): it was cut short";
    }
    if (size % pageSize != 0) {
        return "it is " + std::to_string(size) + " bytes long, not a whole number of " + std::to_string(pageSize) +
               "-byte pages: it was cut short";
    }
    return {};
}

struct OpenProblem {
    Failure kind = Failure::None;
    std::string why;
};

Failure classify(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return Failure::BadContent;
    default:
        return Failure::NoAccess; // locked, read-only, out of memory, I/O: the file may be fine
    }
}

struct Entry {
    enum class State : uint8_t { Int, String, Absent };
    // Absent entries are deletions waiting for the commit, or rows of the file that could not
    // be read (kept so that deleteKey() can still remove them).
    State state = State::Absent;
    bool pending = false;
    int32_t number = 0;
    std::string text;
};

using Cache = std::unordered_map<std::string, Entry>;

} // namespace

struct SettingsStore::Impl {
    fs::path file; // empty while the store lives in memory only
    bool durable = true; // false: a throwaway folder, commits are not synced to disk
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;

    Cache cache;
    // While a replay runs: the values it sees and writes (sandbox()); never committed.
    std::optional<Cache> sandbox;
    Cache& live() { return sandbox ? *sandbox : cache; }
    const Cache& live() const { return sandbox ? *sandbox : cache; }
    // Nodes of `cache` with a write waiting; node addresses survive rehashing.
    std::vector<Cache::value_type*> pending;
    std::string lastCommitError; // non-empty while commits keep failing
    // Non-empty while writes cannot reach the file; for a store that fell back to memory, for
    // the whole run.
    std::string saveProblem;
    // A store that fell back to memory: the keys changed this session, none of them saved.
    std::unordered_set<std::string> unsavedInMemory;

    ~Impl() { close(); }

    void close() {
        for (sqlite3_stmt** s : {&begin, &commit, &rollback, &upsert, &erase}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string dbError() const {
        if (!db) return "out of memory";
        return std::string(sqlite3_errmsg(db)) + " (code " + std::to_string(sqlite3_extended_errcode(db)) + ")";
    }

    Entry& touch(const std::string& key) {
        if (sandbox) return (*sandbox)[key];
        auto [it, inserted] = cache.try_emplace(key);
        if (!it->second.pending) {
            it->second.pending = true;
            pending.push_back(&*it);
        }
        return it->second;
    }

    const Entry* find(const std::string& key) const {
        auto it = live().find(key);
        return it == live().end() || it->second.state == Entry::State::Absent ? nullptr : &it->second;
    }

    // Everything pending is now where it belongs; forget it.
    void settlePending() {
        for (Cache::value_type* node : pending) {
            node->second.pending = false;
            if (node->second.state == Entry::State::Absent) {
                auto it = cache.find(node->first);
                if (it != cache.end()) cache.erase(it);
            }
        }
        pending.clear();
    }

    std::optional<OpenProblem> attach(const fs::path& path, bool readOnly);
    bool checkSchema(OpenProblem& problem, bool& haveTable);
    bool loadRows(OpenProblem& problem);
    bool commitPending();
};

namespace {

bool execOne(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string columnText(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, size_t(sqlite3_column_bytes(s, col))) : std::string();
}

} // namespace

// Checks that the file holds a store we can use: a readable database whose `settings` table
// (if any) has our columns. Sets `haveTable`.
bool SettingsStore::Impl::checkSchema(OpenProblem& problem, bool& haveTable) {
    haveTable = false;
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &s, nullptr);
    std::vector<std::string> otherTables;
    bool settingsIsNotATable = false;
    while (s && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string type = columnText(s, 0), name = columnText(s, 1);
        if (sqlite3_stricmp(name.c_str(), "settings") == 0) {
            if (type == "table") haveTable = true;
            else settingsIsNotATable = true;
        } else if (type == "table" && sqlite3_strnicmp(name.c_str(), "sqlite_", 7) != 0) {
            otherTables.push_back(name);
        }
    }
    if (rc != SQLITE_DONE) {
        problem = {classify(rc), "cannot read it: " + dbError()};
        sqlite3_finalize(s);
        return false;
    }
    sqlite3_finalize(s);

    // quick_check reads every page, so a torn or truncated file shows here rather than later.
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
    std::string verdict;
    if (s && (rc = sqlite3_step(s)) == SQLITE_ROW) verdict = columnText(s, 0);
    if (rc != SQLITE_ROW) {
        problem = {classify(rc), "cannot check it: " + dbError()};
        sqlite3_finalize(s);
        return false;
    }
    sqlite3_finalize(s);
    if (verdict != "ok") {
        problem = {Failure::BadContent, "integrity check failed: " + verdict};
        return false;
    }

    if (settingsIsNotATable) {
        problem = {Failure::BadContent, "\"settings\" is not a table"};
        return false;
    }
    if (!haveTable) {
        if (otherTables.empty()) return true;
        std::string list;
        for (const std::string& t : otherTables) list += (list.empty() ? "" : ", ") + t;
        problem = {Failure::BadContent, "it is a database of something else (tables: " + list + ")"};
        return false;
    }

    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(settings)", -1, &s, nullptr);
    bool key = false, kind = false, value = false;
    int primaryColumns = 0;
    std::string blocking; // a column of theirs our INSERT cannot fill
    while (s && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string name = columnText(s, 1);
        bool notNull = sqlite3_column_int(s, 3) != 0;
        bool hasDefault = sqlite3_column_type(s, 4) != SQLITE_NULL;
        bool pk = sqlite3_column_int(s, 5) != 0;
        primaryColumns += pk ? 1 : 0;
        if (name == "key") key = pk;
        else if (name == "kind") kind = true;
        else if (name == "value") value = true;
        else if (notNull && !hasDefault) blocking = name;
    }
    if (rc != SQLITE_DONE) {
        problem = {classify(rc), "cannot read its settings table: " + dbError()};
        sqlite3_finalize(s);
        return false;
    }
    sqlite3_finalize(s);
    if (!key || !kind || !value || primaryColumns != 1 || !blocking.empty()) {
        problem = {Failure::BadContent,
                   "its settings table has an incompatible layout (want key as the primary key, kind, value" +
                       (blocking.empty() ? std::string() : "; cannot fill required column " + blocking) + ")"};
        return false;
    }
    return true;
}

bool SettingsStore::Impl::loadRows(OpenProblem& problem) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &s, nullptr);
    int skipped = 0;
    while (s && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            // Not a key we could ever ask for; leave the row alone.
            if (++skipped <= kMaxRowWarnings) logWarning("STORE: " + quoted(file) + ": ignoring a row whose key is not text");
            continue;
        }
        std::string key = columnText(s, 0);
        int kindType = sqlite3_column_type(s, 1);
        int64_t kind = sqlite3_column_int64(s, 1);
        int valueType = sqlite3_column_type(s, 2);
        Entry e;
        if (kindType == SQLITE_INTEGER && kind == kKindInt && valueType == SQLITE_INTEGER) {
            int64_t v = sqlite3_column_int64(s, 2);
            if (v >= INT32_MIN && v <= INT32_MAX) {
                e.state = Entry::State::Int;
                e.number = int32_t(v);
            }
        } else if (kindType == SQLITE_INTEGER && kind == kKindString &&
                   (valueType == SQLITE_TEXT || valueType == SQLITE_BLOB)) {
            const void* p = valueType == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(s, 2))
                                                     : sqlite3_column_blob(s, 2);
            int n = sqlite3_column_bytes(s, 2);
            e.state = Entry::State::String;
            if (p && n > 0) e.text.assign(static_cast<const char*>(p), size_t(n));
        }
        if (e.state == Entry::State::Absent && ++skipped <= kMaxRowWarnings) {
            logWarning("STORE: " + quoted(file) + ": ignoring unreadable entry \"" + key + "\" (kind " +
                       columnText(s, 1) + ", value " + columnText(s, 2).substr(0, 40) + "); it stays in the file");
        }
        cache[std::move(key)] = std::move(e);
    }
    if (skipped > kMaxRowWarnings) {
        logWarning("STORE: " + quoted(file) + ": " + std::to_string(skipped - kMaxRowWarnings) +
                   " more unreadable entries ignored");
    }
    if (rc != SQLITE_DONE) {
        problem = {classify(rc), "cannot read its settings: " + dbError()};
        sqlite3_finalize(s);
        cache.clear();
        return false;
    }
    sqlite3_finalize(s);
    return true;
}

// Opens `path` and loads it into the cache. On failure leaves nothing open and says why.
std::optional<OpenProblem> SettingsStore::Impl::attach(const fs::path& path, bool readOnly) {
    file = path;
    OpenProblem problem;
    auto fail = [&](Failure kind, std::string why) {
        problem = {kind, std::move(why)};
        close();
        cache.clear();
        file.clear();
        return problem;
    };
    int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Where SQLite is built to read URIs, a name starting with "file:" would be taken for one.
    std::string name = path.string();
    if (name.rfind("file:", 0) == 0) name = "./" + name;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) return fail(classify(rc), "cannot open it: " + dbError());
    sqlite3_extended_result_codes(db, 1);
    // SQLite quietly opens a file it may not write read-only; every commit would then fail.
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1)
        return fail(Failure::NoAccess, "the file or its folder is read-only");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A throwaway folder (validate's, a test's) need not survive a power cut: from the
    // first write on, nothing is synced.
    if (!readOnly && !durable && !execOne(db, "PRAGMA synchronous=OFF"))
        return fail(Failure::NoAccess, "cannot set synchronous=OFF: " + dbError());
    // Closing normally folds the -wal into the file and deletes it; a file that fails the
    // checks below must keep its -wal to move aside with it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    bool haveTable = false;
    if (!checkSchema(problem, haveTable)) return fail(problem.kind, problem.why);

    if (!readOnly) {
        // WAL + FULL: a commit is on disk when it returns, and a reader never blocks the frame.
        sqlite3_stmt* s = nullptr;
        std::string mode;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            mode = columnText(s, 0);
        }
        sqlite3_finalize(s);
        if (mode != "wal") {
            if (mode.empty()) return fail(Failure::NoAccess, "cannot switch it to WAL mode: " + dbError());
            logWarning("STORE: " + quoted(path) + " cannot use WAL mode (got " + mode +
                       "); commits stay durable but slower");
        }
        const char* sync = durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF";
        if (!execOne(db, sync)) return fail(Failure::NoAccess, std::string("cannot set ") + (sync + 7) + ": " + dbError());
        if (!haveTable && !execOne(db, kCreateTable))
            return fail(classify(sqlite3_errcode(db)), "cannot create the settings table: " + dbError());
        haveTable = true;
    }

    if (haveTable && !loadRows(problem)) return fail(problem.kind, problem.why);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (readOnly) {
        close();
        file.clear();
        return std::nullopt;
    }

    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&upsert, "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3)"
                  " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&erase, "DELETE FROM settings WHERE key = ?1"},
    };
    for (auto& st : statements) {
        if (sqlite3_prepare_v3(db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.stmt, nullptr) != SQLITE_OK)
            return fail(Failure::NoAccess, std::string("cannot prepare \"") + st.sql + "\": " + dbError());
    }
    return std::nullopt;
}

bool SettingsStore::Impl::commitPending() {
    if (pending.empty()) return saveProblem.empty();
    if (!db) {
        if (!saveProblem.empty())
            for (Cache::value_type* node : pending) unsavedInMemory.insert(node->first);
        settlePending();
        return saveProblem.empty();
    }
    auto run = [](sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE;
    };
    bool ok = run(begin);
    std::string why = ok ? std::string() : dbError();
    for (size_t i = 0; ok && i < pending.size(); ++i) {
        const std::string& key = pending[i]->first;
        const Entry& e = pending[i]->second;
        sqlite3_stmt* s = e.state == Entry::State::Absent ? erase : upsert;
        // A value SQLite refuses to bind (too big) must fail the commit, not store a NULL.
        int rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (rc == SQLITE_OK && e.state == Entry::State::Int) {
            rc = sqlite3_bind_int(s, 2, kKindInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 3, e.number);
        } else if (rc == SQLITE_OK && e.state == Entry::State::String) {
            rc = sqlite3_bind_int(s, 2, kKindString);
            if (rc == SQLITE_OK) rc = sqlite3_bind_text64(s, 3, e.text.data(), e.text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        ok = rc == SQLITE_OK && run(s);
        if (!ok) why = "\"" + key.substr(0, 60) + "\": " + dbError();
        sqlite3_clear_bindings(s);
    }
    if (ok) {
        ok = run(commit);
        if (!ok) why = dbError();
    }
    if (!ok) {
        if (!sqlite3_get_autocommit(db)) run(rollback);
        // Once per run of failures: a full disk must not flood the log every frame.
        if (why != lastCommitError) {
            logError("STORE: could not save " + std::to_string(pending.size()) + " change(s) to " + quoted(file) +
                     ": " + why + "; keeping them for the next try");
        }
        lastCommitError = why;
        saveProblem = "could not save to " + quoted(file) + ": " + why;
        return false;
    }
    if (!lastCommitError.empty()) logInfo("STORE: saving to " + quoted(file) + " works again");
    lastCommitError.clear();
    saveProblem.clear();
    settlePending();
    return true;
}

namespace {

// A store in WAL mode cannot be read in place without making its -shm, which a read-only
// folder refuses. A private copy of the file and its -wal reads every committed value, and the
// player's files stay exactly as they are.
std::optional<OpenProblem> readUnwritable(SettingsStore::Impl& impl, const fs::path& file) {
    std::error_code ec;
    TempDir copy("wildscope-store-copy");
    if (!copy.path().empty()) {
        const fs::path target = copy.path() / "settings.db";
        bool copied = fs::copy_file(file, target, ec);
        const fs::path wal = withSuffix(file, "-wal");
        if (copied && pathExists(wal)) copied = fs::copy_file(wal, withSuffix(target, "-wal"), ec);
        if (copied) {
            std::optional<OpenProblem> read = impl.attach(target, true);
            if (!read) return std::nullopt;
        }
        impl.cache.clear();
    }
    return impl.attach(file, true); // a rollback-journal store reads in place
}

std::unique_ptr<SettingsStore::Impl> openImpl(const fs::path& file, bool durable) {
    auto impl = std::make_unique<SettingsStore::Impl>();
    impl->durable = durable;
    const std::string name = quoted(file);
    auto inMemory = [&](const std::string& why) {
        logError("STORE: " + name + ": " + why + "; settings changed in this session will not be saved");
        impl->saveProblem = "cannot save to " + name + ": " + why;
        return std::move(impl);
    };
    if (file.empty()) return inMemory("no file name given");

    // Create the missing folders, and sync each one into its parent.
    std::error_code ec;
    fs::path folder = file.parent_path();
    std::vector<fs::path> created;
    for (fs::path p = folder; !p.empty() && !pathExists(p); p = p.parent_path()) {
        created.push_back(p);
        if (p == p.parent_path()) break;
    }
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder, ec))
            return inMemory("cannot create the folder " + quoted(folder) + ": " + (ec ? ec.message() : "not a folder"));
        if (durable)
            for (const fs::path& p : created) syncFolder(p.parent_path());
    }

    // A file we merely may not stat is left to SQLite to report; only a folder, pipe or
    // device in its place counts as something to move aside.
    auto type = fs::status(file, ec).type();
    const bool existed = type != fs::file_type::not_found;
    const bool notAFile = existed && type != fs::file_type::regular && type != fs::file_type::none &&
                          type != fs::file_type::unknown;
    std::optional<OpenProblem> problem;
    std::vector<fs::path> createdCompanions; // made by our own look at the file, not the player's
    if (notAFile) {
        problem = OpenProblem{Failure::BadContent,
                              type == fs::file_type::directory ? "it is a folder" : "it is not a regular file"};
    } else if (existed && !looksLikeDatabase(file)) {
        problem = OpenProblem{Failure::BadContent, "file is not a database (no SQLite header)"};
    } else if (std::string cut = existed ? sizeProblem(file) : std::string(); !cut.empty()) {
        problem = OpenProblem{Failure::BadContent, cut};
    } else {
        // A -wal without its database is a leftover SQLite would quietly delete; keep it.
        fs::path wal = withSuffix(file, "-wal");
        if ((!existed || sizeOr0(file) == 0) && sizeOr0(wal) > 0) {
            MoveResult moved = moveAside(file, false);
            if (!moved.error.empty()) return inMemory("found a leftover " + quoted(wal) + " and " + moved.error);
            logWarning("STORE: found " + quoted(wal) + " without its database; moved it to " +
                       quoted(withSuffix(moved.target, "-wal")));
        }
        for (const char* c : kCompanions) {
            if (!pathExists(withSuffix(file, c))) createdCompanions.push_back(withSuffix(file, c));
        }
        problem = impl->attach(file, false);
    }

    if (!problem) {
        if (!existed && durable) syncFolder(folder);
        logInfo("STORE: using " + name + " (" + std::to_string(impl->cache.size()) + " entries)");
        return impl;
    }

    if (problem->kind == Failure::NoAccess) {
        // Perhaps the file can still be read: start from its settings, keep changes in memory.
        std::optional<OpenProblem> ro = readUnwritable(*impl, file);
        return inMemory("cannot open it for writing (" + problem->why + ")" +
                        (ro ? "; cannot read it either (" + ro->why + ")"
                            : "; read its " + std::to_string(impl->cache.size()) + " entries"));
    }

    for (const fs::path& p : createdCompanions) fs::remove(p, ec);
    MoveResult moved = moveAside(file, true);
    if (!moved.error.empty())
        return inMemory("not a usable settings store (" + problem->why + ") and it cannot be moved aside (" +
                        moved.error + ")");
    logError("STORE: " + name + " is not a usable settings store (" + problem->why + "); moved it to " +
             quoted(moved.target) + " and started a fresh store");
    std::optional<OpenProblem> again = impl->attach(file, false);
    if (again) return inMemory("cannot start a fresh store (" + again->why + ")");
    if (durable) syncFolder(folder);
    return impl;
}

} // namespace

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file, bool durable) {
    std::unique_ptr<Impl> impl;
    try {
        impl = openImpl(file, durable);
    } catch (const std::exception& e) {
        logError("STORE: " + quoted(file) + ": " + e.what() + "; settings will not be saved");
        impl = std::make_unique<Impl>();
    }
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

std::unique_ptr<SettingsStore> SettingsStore::openReadOnly(const fs::path& file) {
    auto impl = std::make_unique<Impl>();
    try {
        if (pathExists(file)) {
            if (std::optional<OpenProblem> p = readUnwritable(*impl, file)) {
                logError("STORE: cannot read " + quoted(file) + ": " + p->why);
                impl = std::make_unique<Impl>();
            }
        }
    } catch (const std::exception& e) {
        logError("STORE: cannot read " + quoted(file) + ": " + e.what());
        impl = std::make_unique<Impl>();
    }
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::make_unique<Impl>()));
}

SettingsStore::~SettingsStore() {
    try {
        flush();
        if (impl_->db && !impl_->pending.empty()) {
            logError("STORE: closing " + quoted(impl_->file) + " with " + std::to_string(impl_->pending.size()) +
                     " unsaved change(s)");
        }
    } catch (...) {
        // Nothing left to report with; the file itself is consistent either way.
    }
}

int32_t SettingsStore::getInt(const std::string& key) const { return getInt(key, 0); }

int32_t SettingsStore::getInt(const std::string& key, int32_t fallback) const {
    const Entry* e = impl_->find(key);
    return e && e->state == Entry::State::Int ? e->number : fallback;
}

void SettingsStore::setInt(const std::string& key, int32_t value) {
    auto it = impl_->live().find(key);
    if (it != impl_->live().end() && it->second.state == Entry::State::Int && it->second.number == value) return;
    Entry& e = impl_->touch(key);
    e.state = Entry::State::Int;
    e.number = value;
    e.text.clear();
}

std::string SettingsStore::getString(const std::string& key) const {
    const Entry* e = impl_->find(key);
    return e && e->state == Entry::State::String ? e->text : std::string();
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    auto it = impl_->live().find(key);
    if (it != impl_->live().end() && it->second.state == Entry::State::String && it->second.text == value) return;
    Entry& e = impl_->touch(key);
    e.state = Entry::State::String;
    e.text = value;
    e.number = 0;
}

bool SettingsStore::hasKey(const std::string& key) const { return impl_->find(key) != nullptr; }

std::vector<std::string> SettingsStore::keys() const {
    std::vector<std::string> out;
    for (const auto& [key, entry] : impl_->live())
        if (entry.state != Entry::State::Absent) out.push_back(key);
    std::sort(out.begin(), out.end());
    return out;
}

void SettingsStore::deleteKey(const std::string& key) {
    auto it = impl_->live().find(key);
    if (it == impl_->live().end() || (it->second.state == Entry::State::Absent && it->second.pending)) return;
    Entry& e = impl_->touch(key);
    e.state = Entry::State::Absent;
    e.number = 0;
    e.text.clear();
}

SettingsStore::Values SettingsStore::values() const {
    Values out;
    for (const auto& [key, e] : impl_->live()) {
        if (e.state == Entry::State::Absent) continue;
        out.emplace(key, Stored{e.state == Entry::State::String, e.number, e.text});
    }
    return out;
}

void SettingsStore::enterSandbox(Values start) {
    Cache c;
    for (auto& [key, v] : start) {
        Entry& e = c[key];
        e.state = v.isText ? Entry::State::String : Entry::State::Int;
        e.number = v.isText ? 0 : v.number;
        e.text = v.isText ? std::move(v.text) : std::string();
    }
    impl_->sandbox = std::move(c);
}

void SettingsStore::leaveSandbox() { impl_->sandbox.reset(); }

bool SettingsStore::sandboxed() const { return impl_->sandbox.has_value(); }

bool SettingsStore::flush() {
    try {
        return impl_->commitPending();
    } catch (const std::exception& e) {
        logError("STORE: could not save to " + quoted(impl_->file) + ": " + e.what());
        impl_->saveProblem = "could not save to " + quoted(impl_->file) + ": " + e.what();
        return false;
    }
}

const std::string& SettingsStore::saveProblem() const { return impl_->saveProblem; }

size_t SettingsStore::unsavedChanges() const {
    size_t n = impl_->unsavedInMemory.size();
    for (const Cache::value_type* node : impl_->pending)
        if (!impl_->unsavedInMemory.count(node->first)) ++n;
    return n;
}

bool SettingsStore::dirty() const { return !impl_->pending.empty(); }

const fs::path& SettingsStore::path() const { return impl_->file; }

} // namespace ws
