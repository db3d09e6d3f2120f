// Heap allocations made by this thread, so a benchmark can report them per iteration.
#pragma once

#include <cstdint>

namespace wsbench {
uint64_t allocationCount();
}
