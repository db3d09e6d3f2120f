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

    /// The generator's whole state, so a recorded level can start from the same draws.
    struct State {
        uint32_t s[4];
    };
    State state() const { return {{s_[0], s_[1], s_[2], s_[3]}}; }
    /// Puts a state back; an all-zero one (which would only ever draw 0) is refused.
    bool restore(const State& st) {
        if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) return false;
        for (int i = 0; i < 4; ++i) s_[i] = st.s[i];
        return true;
    }

private:
    uint32_t s_[4];
};

} // namespace ws
