// The game's random source: its engine must draw exactly what the standard 64-bit Mersenne
// Twister draws from the same seed, or every seeded game, fight and flight would change.

#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

// The bounded draw as first written: the cut-off worked out with a division of its own, then the
// draw reduced. Every seeded game drew its numbers this way, so the draw must keep matching it.
int64_t plain_randint(Mt19937_64& eng, int64_t a, int64_t b) {
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(b - a) + 1;
    if (span == 0) return static_cast<int64_t>(eng());
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do {
        v = eng();
    } while (v >= limit);
    return a + static_cast<int64_t>(v % span);
}

}  // namespace

TEST(Rng, BoundedDrawsMatchThePlainCutOff) {
    // Small spans as the game draws them, powers of two (whose last run ends exactly at the top
    // and is drawn again all the same), spans so wide that many draws are drawn again (up to the
    // widest whose width an int64_t holds), one value and an empty range.
    const struct {
        int64_t a, b;
    } ranges[] = {
        {2, 3},
        {4, 8},
        {0, 9999},
        {0, 31},
        {-5, 5},
        {0, 1023},
        {0, INT64_MAX},
        {INT64_MIN, -1},
        {0, (INT64_C(1) << 62) + 12345},
        {INT64_MIN / 3, INT64_MAX / 3 * 2},
        {7, 7},
        {9, 3},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << "[" << r.a << ", " << r.b << "]");
        Rng rng(4242);
        Mt19937_64 plain(4242);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(rng.randint(r.a, r.b), plain_randint(plain, r.a, r.b));
        // Both took the same number of draws from the engine.
        ASSERT_EQ(rng.next(), plain());
    }
    // Spans picked at random, of every width.
    Rng rng(99), pick(7);
    Mt19937_64 plain(99);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t width = pick.next() >> (pick.next() % 64);
        const int64_t a = static_cast<int64_t>(pick.next() >> 2) - (INT64_C(1) << 61);
        const int64_t b = a + static_cast<int64_t>(std::min<uint64_t>(width >> 2, INT64_MAX / 2));
        ASSERT_EQ(rng.randint(a, b), plain_randint(plain, a, b)) << a << ", " << b;
    }
    ASSERT_EQ(rng.next(), plain());
}
