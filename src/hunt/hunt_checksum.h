// One number over the hunt's state: the animals (place, facing, health), the rifle (rounds,
// scope, zoom step), the hunter's view and health, the board's counters, the balances and the
// game time. Two runs that reach the same state give the same number, bit for bit; a replay
// is checked with it.
#pragma once

#include <cstdint>

namespace ws {
class Engine;
}

/// The hunt's state checksum of `world` now (64-bit FNV-1a over the values' bytes).
uint64_t huntChecksum(ws::Engine& world);
