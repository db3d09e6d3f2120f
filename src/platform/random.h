// The one seeded random source of a run. Every draw the game makes goes through it, so a
// run is repeatable for a given seed. Ranges are inclusive at both ends for whole numbers.
#pragma once

#include <cstdint>

namespace ws {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);

    /// Next raw 32 bits (xoshiro128**).
    uint32_t nextU32();
    /// A whole number from `lo` to `hi`, both included; `hi < lo` swaps them.
    int range(int lo, int hi);
    /// A float in [lo, hi] (both reachable up to rounding).
    float range(float lo, float hi);
    /// A float in [0, 1].
    float value();

private:
    uint32_t s_[4];
};

} // namespace ws
