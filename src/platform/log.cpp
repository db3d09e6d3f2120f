/*
 * Keeps the latest log lines in memory under running sequence numbers and echoes some to standard
 * error. A caller takes logNextSeq() before an action and later searches from that number. The
 * state is shared by the whole process and has no locking.
 */
#include "platform/log.h"

#include <cstdio>
#include <deque>

namespace ws {
namespace {

constexpr size_t kKeptLines = 4096;

struct LogState {
    std::deque<std::string> lines; // lines[0] has sequence number `firstSeq`
    uint64_t firstSeq = 0;
    bool echoInfo = false;
    bool quiet = false;
};

// Built on first use, so logging also works from other files' static initialisers.
LogState& state() {
    static LogState s;
    return s;
}

} // namespace

void logMessage(LogLevel level, std::string_view text) {
    LogState& s = state();
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::string line = std::string(prefix) + std::string(text);
    if (!s.quiet && (level != LogLevel::Info || s.echoInfo)) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    s.lines.push_back(std::move(line));
    // Dropping the oldest line moves `firstSeq` along, so numbers stay stable: after 4097 lines it
    // is 1, and the next number is still 4097.
    if (s.lines.size() > kKeptLines) {
        s.lines.pop_front();
        ++s.firstSeq;
    }
}

void setLogEcho(bool infoToStderr) { state().echoInfo = infoToStderr; }
void setLogQuiet(bool quiet) { state().quiet = quiet; }

uint64_t logNextSeq() {
    const LogState& s = state();
    return s.firstSeq + s.lines.size();
}

bool logContainsSince(uint64_t fromSeq, std::string_view needle) {
    const LogState& s = state();
    // A number already dropped starts at the oldest kept line; 4100 with `firstSeq` 4000 starts at
    // index 100. One past the end finds nothing.
    size_t start = fromSeq > s.firstSeq ? size_t(fromSeq - s.firstSeq) : 0;
    for (size_t i = start; i < s.lines.size(); ++i) {
        if (s.lines[i].find(needle) != std::string::npos) return true;
    }
    return false;
}

size_t logCountSince(uint64_t fromSeq, std::string_view needle) {
    const LogState& s = state();
    size_t start = fromSeq > s.firstSeq ? size_t(fromSeq - s.firstSeq) : 0, n = 0;
    for (size_t i = start; i < s.lines.size(); ++i)
        if (s.lines[i].find(needle) != std::string::npos) ++n;
    return n;
}

} // namespace ws
