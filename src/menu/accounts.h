// Local player accounts: one small text file per account in one folder.
//
// A file is "<folder>/<user name>.txt" with three lines joined by "\n" and no line break
// after the last: the user name, the e-mail address, and the password's Argon2id hash
// string (libsodium crypto_pwhash_str, interactive limits: salt and parameters included).
// The plain password is never written. A file is written to a temporary file in the same
// folder, flushed to the disk and then linked into place, so a crash leaves either no
// account or the whole account, and an existing account is never replaced.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace accounts {

/// The configured accounts folder; empty: "accounts/" inside the game's data folder.
/// Set by tests and by Register.accountsFolder.
extern std::string configuredFolder;

/// The folder account files go to: the configured one, else the world's data folder +
/// "accounts/". Empty (with a log line) when neither is known.
std::filesystem::path folder();

/// A user name may name a file and reads as what it is: not empty, not "." or "..", no "/",
/// "\", control character (NUL, line breaks, tabs), no space at either end, no bidirectional
/// control (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069: they make one name look like
/// another), and at most 200 bytes (the file name keeps within the system's limit).
bool isValidUserName(std::string_view name);

/// Length in UTF-16 code units, as the password rule counts them; a byte that is not part
/// of valid UTF-8 counts as one unit.
size_t utf16Length(std::string_view text);

/// The Argon2id hash string of a password ("$argon2id$v=19$m=65536,t=2,p=1$..."), or
/// nullopt (with a log line) when hashing failed (out of memory).
std::optional<std::string> hashPassword(std::string_view password);
/// The bounds of the hash strings the game accepts: what it writes (m=65536, t=2, p=1) with room
/// for a stronger setting, never a cost that would stall the game. Memory in KiB.
inline constexpr unsigned long long kMinMemoryKiB = 8192, kMaxMemoryKiB = 262144;
inline constexpr unsigned long long kMinPasses = 1, kMaxPasses = 4;
/// What is wrong with a password line, as words that follow "its password line" ("is cut short
/// (40 of 43 hash characters)"); empty when it is a whole Argon2id hash string within the bounds
/// above: "$argon2id$v=19$m=M,t=T,p=1$" + 22 characters of salt + "$" + 43 of hash.
std::string hashDamage(std::string_view record);
/// Whether the text is a whole hash string within the game's bounds (hashDamage() is empty).
bool isHashString(std::string_view record);
/// Whether `password` matches the hash string `record`; false for anything not a hash string
/// within the bounds, without spending any time on it.
bool verifyPassword(std::string_view record, std::string_view password);

/// The file of a user name inside `dir` (the name must be valid).
std::filesystem::path accountFile(const std::filesystem::path& dir, std::string_view userName);

/// Whether an account file exists; an error reading the folder counts as "no" and is logged.
bool exists(const std::filesystem::path& file);

/// Whether `dir` holds an account whose name differs from `userName` only in the case of
/// its ASCII letters ("Ann" beside "ann"): two such names read alike on every screen, and a
/// folder that ignores case would take them for one file.
bool takenIgnoringCase(const std::filesystem::path& dir, std::string_view userName);

/// Temporary files of writes that never finished (".account-XXXXXX", left by a crash during a
/// registration) older than `minAgeSeconds`: removed, each with a log line. Returns how many.
int removeInterruptedWrites(const std::filesystem::path& dir, double minAgeSeconds = 60);

/// Writes `content` as a new file `file`, atomically; false (and `why`) when the folder
/// cannot be made or written, or the file already exists (nothing is replaced).
bool writeNew(const std::filesystem::path& file, std::string_view content, std::string& why);

/// Reads the lines of a file (at most 64 KiB; "\r\n" or "\n" endings); false and `why` when
/// it cannot be read or is larger.
bool readLines(const std::filesystem::path& file, std::vector<std::string>& lines, std::string& why);

/// The three-line content of an account file.
std::string accountText(std::string_view userName, std::string_view email, std::string_view hash);

} // namespace accounts
