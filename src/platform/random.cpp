/*
 * Expands a 64-bit seed into four 32-bit state words and steps them once per raw draw. The integer
 * and float draws all build on that step, so the order of calls decides the sequence. A rejected
 * integer draw uses up extra steps.
 */
#include "platform/random.h"

#include <utility>

namespace ws {

static uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Random::reseed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = splitmix(x), b = splitmix(x);
    s_[0] = uint32_t(a); s_[1] = uint32_t(a >> 32); s_[2] = uint32_t(b); s_[3] = uint32_t(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

static inline uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t Random::nextU32() {
    uint32_t result = rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0]; s_[3] ^= s_[1]; s_[1] ^= s_[2]; s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int Random::range(int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    // Widened to 64 bits so the full int range gives 2^32 instead of overflowing.
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    // Lemire's multiply-shift with rejection keeps every value equally likely.
    uint64_t m = uint64_t(nextU32()) * span;
    uint32_t low = uint32_t(m);
    if (low < span) {
        // For 1 to 6 the span is 6 and the threshold 2^32 % 6 = 4, so low words 0 to 3 are
        // redrawn.
        uint32_t threshold = uint32_t((uint64_t(1) << 32) % span);
        while (low < threshold) {
            m = uint64_t(nextU32()) * span;
            low = uint32_t(m);
        }
    }
    return int(int64_t(lo) + int64_t(m >> 32));
}

// Keeps 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1.0 reachable.
float Random::value() { return float(nextU32() >> 8) / float((1u << 24) - 1); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

} // namespace ws
