// Checks shared by the configuration file reader and AdSdk::configure.
#pragma once

#include <string>

#include "platform/adsdk.h"

namespace ws {

/// Why `c` cannot be used, naming the field ("" when it can).
std::string adConfigProblem(const AdConfig& c);

} // namespace ws
