// Application log.
//
// Every subsystem reports through here, with a short prefix naming the kind of thing
// ("SCENE:", "STORE:", "LOADER:"). Warnings and errors also go to standard error; the
// console's `expect-log` reads the recent lines back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ws {

enum class LogLevel { Info, Warning, Error };

/// Appends one line to the log. Never throws.
void logMessage(LogLevel level, std::string_view text);
inline void logInfo(std::string_view text) { logMessage(LogLevel::Info, text); }
inline void logWarning(std::string_view text) { logMessage(LogLevel::Warning, text); }
inline void logError(std::string_view text) { logMessage(LogLevel::Error, text); }

/// Whether info lines are echoed to standard error too (off by default, on with --verbose).
void setLogEcho(bool infoToStderr);
/// Silences the standard-error echo entirely (tests that provoke errors on purpose).
void setLogQuiet(bool quiet);

/// Sequence number the next line will get; lines are numbered from 0 for the whole process.
uint64_t logNextSeq();
/// True when a line numbered at least `fromSeq` contains `needle`. Only the most recent
/// few thousand lines are kept.
bool logContainsSince(uint64_t fromSeq, std::string_view needle);
/// How many lines numbered at least `fromSeq` contain `needle` (a warning said once, not twice).
size_t logCountSince(uint64_t fromSeq, std::string_view needle);

} // namespace ws
