/*
 * Logs each posted line and stores it twice: take() empties waiting_, while history_ keeps its
 * copy.
 */
#include "platform/notices.h"

#include "platform/log.h"

#include <utility>

namespace ws {

void Notices::post(std::string line) {
    logInfo("NOTICE: " + line);
    history_.push_back(line);
    waiting_.push_back(std::move(line));
}

std::vector<std::string> Notices::take() { return std::exchange(waiting_, {}); }

} // namespace ws
