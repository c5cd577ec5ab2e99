#pragma once
// Integers that never wrap. Counts, units, credits, experience and ids only ever grow by adding
// to what the player already has, and a save can hold any number at all, so every sum and product
// of them saturates at the ends of its type instead of wrapping (which for signed integers is also
// undefined behaviour). Reals become integers through one checked conversion: a hopper of 1e300
// units or a NaN from a broken save turns into the nearest integer the type can hold, never into
// whatever the processor makes of an out-of-range conversion.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

// `x` cut toward zero as an I: NaN is 0, and a value beyond I's range is the nearest end of it.
template <std::integral I>
constexpr I real_to_int(double x) {
    if (std::isnan(x)) return 0;
    // The limits as reals: an I's lowest value is a power of two and exact, its highest value
    // may round up to the next power of two (as 2^63 - 1 does), which is out of range either way.
    constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<I>::max());
    if (x <= lo) return std::numeric_limits<I>::min();
    if (x >= hi) return std::numeric_limits<I>::max();
    return static_cast<I>(x);
}

// An integer of one type held in another, the nearest end of its range when it does not fit.
template <std::integral To, std::integral From>
constexpr To clamp_int(From v) {
    if (std::cmp_less(v, std::numeric_limits<To>::min())) return std::numeric_limits<To>::min();
    if (std::cmp_greater(v, std::numeric_limits<To>::max())) return std::numeric_limits<To>::max();
    return static_cast<To>(v);
}

template <std::integral I>
constexpr I sat_add(I a, I b) {
    I r;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
}

template <std::integral I>
constexpr I sat_sub(I a, I b) {
    I r;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    return b < 0 ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
}

template <std::integral I>
constexpr I sat_mul(I a, I b) {
    I r;
    if (!__builtin_mul_overflow(a, b, &r)) return r;
    return (a < 0) != (b < 0) ? std::numeric_limits<I>::min() : std::numeric_limits<I>::max();
}

// The largest amounts the game keeps. Far beyond anything a game reaches, and small enough that
// the sum of two never overflows its type and that each is exact as a real. A save holding more
// loads with the limit (the key tables in save_table.h), and the rules add up to it and no further,
// so a game that is saved and loaded again comes back the same.
constexpr int MAX_COUNT = 1'000'000'000;                // items of one entry, units of one stack
constexpr int64_t MAX_CREDITS = 1'000'000'000'000'000;  // credits, 1e15
constexpr int MAX_XP = 1'000'000'000;                   // experience of any kind, kills, scores
constexpr int64_t MAX_ID = 1'000'000'000'000'000;       // the id counter
constexpr int MAX_CREATURE_LEVEL = 1000;                // a creature's level
constexpr double MAX_GAME_TIME = 1e13;                  // game seconds, some 300 000 years
constexpr double MAX_VITAL = 1e6;                       // health and action, and their maxima

// a + b, no higher than `hi` and no lower than 0: how counts, units, credits and experience grow.
template <std::integral I>
constexpr I add_capped(I a, I b, I hi) {
    const I sum = sat_add(a, b);
    return sum > hi ? hi : (sum < 0 ? 0 : sum);
}

// Experience of any line, kills and scores moved by `delta`, and the items of one entry and units
// of one stack: within what a load keeps.
constexpr int add_xp_points(int have, int64_t delta) {
    return static_cast<int>(add_capped<int64_t>(have, delta, MAX_XP));
}
constexpr int add_count(int have, int64_t delta) {
    return static_cast<int>(add_capped<int64_t>(have, delta, MAX_COUNT));
}

// A balance moved by `delta` credits: never below 0 and never past the largest balance a save
// keeps, however often it is paid or charged.
constexpr int64_t add_credits(int64_t have, int64_t delta) {
    return add_capped(have, delta, MAX_CREDITS);
}
