// What the device module asks of the operating system.
#pragma once

#include <string>
#include <vector>

#include "platform/device.h"

namespace ws::device_detail {

/// Offset of local time from UTC at `unixSeconds`, minutes, from the machine's time zone.
int localUtcOffsetMinutes(double unixSeconds);
/// The system clock, seconds since 1970-01-01 UTC.
double systemUnixTime();
/// Starts `program` (looked up in PATH) with `args` as its argument vector, no shell; the
/// child's id, or -1 with the reason in `error`.
int spawnDetached(const char* program, const std::vector<std::string>& args, std::string& error);
/// Collects the children that have ended; keeps the ids of those still running.
void reapChildren(std::vector<int>& children);

} // namespace ws::device_detail
