// The integers that never wrap: the checked real-to-integer conversion and the saturating
// arithmetic every count, unit, credit, experience figure and id goes through.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/formats.h"
#include "model/numbers.h"

namespace {

constexpr int64_t I64_MAX = std::numeric_limits<int64_t>::max();
constexpr int64_t I64_MIN = std::numeric_limits<int64_t>::min();
constexpr int I_MAX = std::numeric_limits<int>::max();
constexpr int I_MIN = std::numeric_limits<int>::min();
const double INF = std::numeric_limits<double>::infinity();

}  // namespace

// Conversion drops the fraction toward zero, so 12.7 gives 12 and -12.7 gives -12; values past
// either end clamp to that end, and NaN becomes 0.
TEST(Numbers, RealsBecomeTheNearestIntegerTheTypeCanHold) {
    struct Case {
        double x;
        int as_int;
        int64_t as_int64;
    };
    // The literal 9223372036854775807.0 has no double of its own and rounds to 2^63, one past
    // I64_MAX, so its row checks the clamp; -2^63 is exact and equals I64_MIN.
    const Case cases[] = {
        {12.7, 12, 12},
        {-12.7, -12, -12},
        {1e300, I_MAX, I64_MAX},
        {-1e300, I_MIN, I64_MIN},
        {INF, I_MAX, I64_MAX},
        {-INF, I_MIN, I64_MIN},
        {std::nan(""), 0, 0},
        // Just inside and just outside each range.
        {2147483647.9, I_MAX, 2147483647},
        {2147483648.0, I_MAX, 2147483648},
        {-2147483648.9, I_MIN, -2147483648},
        {-2147483649.0, I_MIN, -2147483649},
        {9223372036854775807.0, I_MAX, I64_MAX},
        {-9223372036854775808.0, I_MIN, I64_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(real_to_int<int>(c.x), c.as_int);
        EXPECT_EQ(real_to_int<int64_t>(c.x), c.as_int64);
    }
    // The rounding helpers go through the same conversion.
    EXPECT_EQ(cut(1e300), I64_MAX);
    EXPECT_EQ(round_int(-1e308), I64_MIN);
    // A half goes up here; rounding halves to even would give 2.
    EXPECT_EQ(round_int(2.5), 3);
    EXPECT_EQ(round_int(std::nan("")), 0);
}

TEST(Numbers, SumsAndProductsStopAtTheEndsOfTheirType) {
    // The true sum, 2147483651, is four past I_MAX.
    EXPECT_EQ(sat_add(2147483646, 5), I_MAX);
    EXPECT_EQ(sat_add(I_MAX, 1), I_MAX);
    EXPECT_EQ(sat_add(I_MIN, -1), I_MIN);
    EXPECT_EQ(sat_add(40, -2), 38);
    EXPECT_EQ(sat_add<int64_t>(I64_MAX, 1), I64_MAX);
    EXPECT_EQ(sat_sub(I_MIN, 1), I_MIN);
    EXPECT_EQ(sat_sub(I_MAX, -1), I_MAX);
    EXPECT_EQ(sat_sub(5, 7), -2);
    // The product is 2^32, whose low 32 bits are all zero, so a wrapped result would be 0.
    EXPECT_EQ(sat_mul(65536, 65536), I_MAX);
    EXPECT_EQ(sat_mul(-65536, 65536), I_MIN);
    // Negating I64_MIN gives 2^63, one more than int64_t can hold.
    EXPECT_EQ(sat_mul<int64_t>(I64_MIN, -1), I64_MAX);
    EXPECT_EQ(sat_mul(-6, 7), -42);
    EXPECT_EQ(clamp_int<int>(int64_t{1} << 31), I_MAX);
    // Narrowing before the range check would keep only the low 32 bits and give 1.
    EXPECT_EQ(clamp_int<int>((int64_t{1} << 32) + 1), I_MAX);
    EXPECT_EQ(clamp_int<int>(-(int64_t{1} << 40)), I_MIN);
    // Read as signed, this value would be -1 and pass for one in range.
    EXPECT_EQ(clamp_int<int64_t>(std::numeric_limits<uint64_t>::max()), I64_MAX);
    EXPECT_EQ(clamp_int<int>(int64_t{-7}), -7);
}
