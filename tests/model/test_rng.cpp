// The game's random source: its engine must draw exactly what the standard 64-bit Mersenne
// Twister draws from the same seed, or every seeded game, fight and flight would change.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "model/rng.h"

TEST(Rng, DrawsWhatTheStandardEngineDraws) {
    // Zero, the standard default, one bit set at either end, all bits set, a game's seed.
    const uint64_t seeds[] = {0u, 5489u, 1u, 1ull << 63, UINT64_MAX, 12345u};
    for (uint64_t seed : seeds) {
        SCOPED_TRACE(seed);
        Mt19937_64 ours(seed);
        std::mt19937_64 standard(seed);
        // Past three refills of the state, so each of the refill's three parts runs more than once.
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(ours(), standard()) << "draw " << i;
        // Seeding again starts over, partway through a state as well.
        ours.seed(seed ^ 0x9E3779B97F4A7C15ull);
        standard.seed(seed ^ 0x9E3779B97F4A7C15ull);
        for (int i = 0; i < 400; ++i) ASSERT_EQ(ours(), standard()) << "draw " << i << " reseeded";
    }
    // The game's Rng draws from it.
    Rng rng(777);
    std::mt19937_64 standard(777);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(rng.next(), standard());
}
