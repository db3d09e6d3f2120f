/*
 * Keeps player accounts as small text files, with libsodium doing the password hashing. A new
 * account passes from the name checks through hashPassword and accountText to writeNew, which
 * publishes the finished file under its name; a login reads it back with readLines and gives the
 * hash line to verifyPassword. Failures come back as return values, with the reason in a log line
 * or in `why`. The settings shared between calls are the configured folder and the once-only start
 * of the library.
 */
#include "menu/accounts.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/no_replace.h"

namespace fs = std::filesystem;

namespace accounts {

std::string configuredFolder;

// Looked up afresh on each call, so a changed setting counts from the next one. Check the result
// for empty before passing it to accountFile: an empty path joined with "ann.txt" would name a
// file in the working directory.
fs::path folder() {
    if (!configuredFolder.empty()) return fs::path(configuredFolder);
    ws::Engine* w = ws::Engine::current();
    if (w && !w->config().dataDir.empty()) return w->config().dataDir / "accounts";
    ws::logWarning("ACCOUNTS: no data folder and no accounts folder configured; accounts are off");
    return {};
}

bool isValidUserName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters, refusing every name with a non-ASCII letter.
        auto b = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F) return false;
    }
    // The bidirectional controls, as UTF-8.
    static constexpr std::string_view kBidi[] = {
        "\xD8\x9C",                                                                 // U+061C
        "\xE2\x80\x8E", "\xE2\x80\x8F",                                           // U+200E, U+200F
        "\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE", // U+202A-U+202E
        "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9",         // U+2066-U+2069
    };
    // A plain byte search is enough: in valid UTF-8 one character's bytes never match in the
    // middle of others.
    for (std::string_view b : kBidi)
        if (name.find(b) != std::string_view::npos) return false;
    return true;
}

size_t utf16Length(std::string_view s) {
    size_t units = 0;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length; 0 marks a stray continuation byte or an
        // impossible lead. "a", "é" and an emoji take 1, 2 and 4 bytes and count 1 + 1 + 2 = 4
        // units.
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        // Steps over one byte only, so a valid character right after a broken one is still
        // recognised. A three-byte character cut to two bytes counts 2.
        if (!ok) { ++units; ++i; continue; }
        units += len == 4 ? 2 : 1; // beyond the basic plane: a surrogate pair
        i += len;
    }
    return units;
}

static bool sodiumReady() {
    // The static runs sodium_init once, even with several threads; a failure is remembered and not
    // retried. The library returns 1 when it was already started, hence >= 0.
    static const bool ok = sodium_init() >= 0;
    if (!ok) ws::logError("ACCOUNTS: the password library could not start");
    return ok;
}

std::optional<std::string> hashPassword(std::string_view password) {
    if (!sodiumReady()) return std::nullopt;
    char out[crypto_pwhash_STRBYTES];
    // Each call draws a new random salt, so the same password gives a different string every time.
    // Compare through verifyPassword, never with ==.
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        ws::logError("ACCOUNTS: the password could not be hashed (out of memory)");
        return std::nullopt;
    }
    return std::string(out);
}

namespace {

// Reads "NAME=DIGITS" at the front of `s` into `value` and drops it; false when it is not there
// or does not fit.
bool takeNumber(std::string_view& s, std::string_view name, unsigned long long& value) {
    // After a false return `s` may already have lost its "NAME=", so the caller has to give up, as
    // hashDamage does.
    if (s.substr(0, name.size()) != name || s.size() <= name.size() || s[name.size()] != '=') return false;
    s.remove_prefix(name.size() + 1);
    size_t n = 0;
    value = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9') {
        // Tested before multiplying: a value up to 2^40 times ten plus a digit stays far below 64
        // bits, so it cannot wrap around into the accepted range.
        if (value > (1ULL << 40)) return false; // far past any bound
        value = value * 10 + unsigned(s[n] - '0');
        ++n;
    }
    // Leading zeros are refused, so each number has one spelling: "065536" fails here, while a
    // lone "0" passes and is left to the range checks.
    if (n == 0 || (n > 1 && s[0] == '0')) return false;
    s.remove_prefix(n);
    return true;
}

bool isBase64(std::string_view s) {
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'))
            return false;
    return true;
}

bool skip(std::string_view& s, std::string_view what) {
    if (s.substr(0, what.size()) != what) return false;
    s.remove_prefix(what.size());
    return true;
}

} // namespace

// Parses from left to right and reports the first problem found. Each helper drops what it has
// matched, so `s` always begins at the next part.
std::string hashDamage(std::string_view record) {
    // Base64 carries 6 bits a character: 128 bits need 22 characters, 256 bits need 43.
    constexpr size_t kSaltChars = 22, kHashChars = 43; // 16 and 32 bytes, unpadded
    std::string_view s = record;
    if (!skip(s, "$argon2id$")) return "is not a password hash";
    if (!skip(s, "v=19$")) return "has a version other than 19";
    unsigned long long m = 0, t = 0, p = 0;
    if (!takeNumber(s, "m", m) || !skip(s, ",") || !takeNumber(s, "t", t) || !skip(s, ",") || !takeNumber(s, "p", p) ||
        !skip(s, "$"))
        return "has unreadable parameters";
    auto range = [](unsigned long long lo, unsigned long long hi) {
        return std::to_string(lo) + "-" + std::to_string(hi);
    };
    // Verification takes its costs from the record itself, so these bounds are what limits the
    // memory and time a login can use.
    if (m < kMinMemoryKiB || m > kMaxMemoryKiB)
        return "asks for a memory cost m=" + std::to_string(m) + " outside " + range(kMinMemoryKiB, kMaxMemoryKiB);
    if (t < kMinPasses || t > kMaxPasses)
        return "asks for a time cost t=" + std::to_string(t) + " outside " + range(kMinPasses, kMaxPasses);
    if (p != 1) return "asks for parallelism p=" + std::to_string(p) + ", not 1";
    // Splits at the first "$"; a further one ends up in the hash part and fails isBase64.
    const size_t dollar = s.find('$');
    if (dollar == std::string_view::npos) return "is cut short before its hash";
    std::string_view salt = s.substr(0, dollar), hash = s.substr(dollar + 1);
    if (salt.size() != kSaltChars || !isBase64(salt)) return "has a damaged salt";
    if (!isBase64(hash)) return "holds characters a hash never has";
    if (hash.size() < kHashChars)
        return "is cut short (" + std::to_string(hash.size()) + " of " + std::to_string(kHashChars) +
               " hash characters)";
    if (hash.size() > kHashChars) return "is longer than a hash string";
    return {};
}

bool isHashString(std::string_view record) { return hashDamage(record).empty(); }

bool verifyPassword(std::string_view record, std::string_view password) {
    if (!isHashString(record) || !sodiumReady()) return false;
    std::string rec(record); // the library wants it NUL-terminated
    return crypto_pwhash_str_verify(rec.c_str(), password.data(), password.size()) == 0;
}

fs::path accountFile(const fs::path& dir, std::string_view userName) {
    // Appending to the string keeps dots in the name: "a.b" becomes "a.b.txt". A name starting
    // with "/" would make the path join discard `dir`, hence the need for a valid one.
    return dir / (std::string(userName) + ".txt");
}

bool exists(const fs::path& file) {
    std::error_code ec;
    bool there = fs::exists(file, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        ws::logWarning("ACCOUNTS: cannot look for " + file.string() + ": " + ec.message());
        return false;
    }
    return there;
}

// An identical name counts as taken too. An error while listing ends the scan, and the answer then
// rests on the names seen so far.
bool takenIgnoringCase(const fs::path& dir, std::string_view userName) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return false;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // Also passes over the temporary files of writeNew, which have no extension.
        if (p.extension() != ".txt") continue;
        const std::string stem = p.stem().string();
        // The sizes must be compared first, as std::equal reads as many characters of userName as
        // the stem has.
        if (stem.size() == userName.size() &&
            std::equal(stem.begin(), stem.end(), userName.begin(),
                       [&](char a, char b) { return lower(static_cast<unsigned char>(a)) == lower(static_cast<unsigned char>(b)); }))
            return true;
    }
    return false;
}

// A line break inside a part would push the hash off the third line. isValidUserName rules that
// out for the name; the caller has to for the e-mail.
std::string accountText(std::string_view userName, std::string_view email, std::string_view hash) {
    std::string s;
    s.reserve(userName.size() + email.size() + hash.size() + 2);
    s.append(userName).append("\n").append(email).append("\n").append(hash);
    return s;
}

// The minimum age protects a registration that is still running, whose temporary file looks just
// like an abandoned one.
int removeInterruptedWrites(const fs::path& dir, double minAgeSeconds) {
    constexpr std::string_view prefix = ".account-";
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return 0;
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // mkstemp's "XXXXXX": six letters or digits.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        // Separate from `ec`, so trouble with one file skips that file and does not end the loop.
        std::error_code fileEc;
        // is_regular_file follows links, so links need their own test.
        if (!it->is_regular_file(fileEc) || it->is_symlink(fileEc)) continue;
        const auto written = fs::last_write_time(it->path(), fileEc);
        // A file dated in the future has a negative age and is kept.
        if (fileEc || std::chrono::duration<double>(now - written).count() < minAgeSeconds) continue;
        if (fs::remove(it->path(), fileEc)) {
            ++removed;
            ws::logInfo("ACCOUNTS: removed " + it->path().string() + ", left by a registration that never finished");
        }
    }
    return removed;
}

bool writeNew(const fs::path& file, std::string_view content, std::string& why) {
    const fs::path dir = file.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) { why = "cannot make the folder " + dir.string() + ": " + ec.message(); return false; }
    std::string tmp = (dir / ".account-XXXXXX").string();
    // mkstemp creates the file under an unused name, open to its owner only, and writes that name
    // over the X's in `tmp`.
    int fd = mkstemp(tmp.data());
    if (fd < 0) { why = "cannot write in " + dir.string() + ": " + std::strerror(errno); return false; }
    bool ok = true;
    // write may take only part of the data: with 130 bytes, 100 may go first and 30 on the next
    // round. An interrupted call is repeated.
    for (size_t done = 0; ok && done < content.size();) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += size_t(n);
    }
    // Flushed before publishing; otherwise a crash could leave the account's name on a file with
    // missing content.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Saved at once, since close and unlink may overwrite errno before the message is built.
    int err = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(tmp.c_str());
        why = "cannot write " + file.string() + ": " + std::strerror(err);
        return false;
    }
    // Never replaces: an account that appeared meanwhile stays as it was.
    if ((err = ws::publishNoReplace(tmp.c_str(), file.c_str())) != 0) {
        ::unlink(tmp.c_str());
        // EEXIST can occur even after exists() said no, when another registration took the name in
        // between.
        why = err == EEXIST ? "the account exists already" : "cannot write " + file.string() + ": " + std::strerror(err);
        return false;
    }
    ::unlink(tmp.c_str());
    // A failure here is ignored, because the account is already in place.
    if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); dfd >= 0) {
        ::fsync(dfd); // the new name survives a power loss too
        ::close(dfd);
    }
    return true;
}

bool readLines(const fs::path& file, std::vector<std::string>& lines, std::string& why) {
    constexpr std::uintmax_t kMax = 64 * 1024;
    std::error_code ec;
    // The size is checked before reading, so a huge file is never loaded; `lines` stays untouched
    // on each failure.
    auto size = fs::file_size(file, ec);
    if (ec) { why = "cannot read " + file.string() + ": " + ec.message(); return false; }
    if (size > kMax) { why = file.string() + " is too large for an account file"; return false; }
    std::ifstream in(file, std::ios::binary);
    if (!in) { why = "cannot read " + file.string(); return false; }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    lines.clear();
    size_t start = 0;
    // With <=, text ending in "\n" yields a last empty line and an empty file yields one empty
    // line, so `lines` is never empty after success.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return true;
}

} // namespace accounts
