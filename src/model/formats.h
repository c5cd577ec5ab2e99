#pragma once
// Rounding lives here so every rule rounds the same way.

#include <cmath>
#include <cstdint>

#include "model/numbers.h"

// Halves go away from zero: 2.5 -> 3, -2.5 -> -3.
inline double round_half_away(double x) {
    return std::round(x);
}

// Out of range, the nearest end of int64_t; NaN is 0.
inline int64_t round_int(double x) {
    return real_to_int<int64_t>(std::round(x));
}

// The nearest multiple of step; halves go away from zero.
inline double snap(double x, double step) {
    if (step <= 0.0) return x;
    return std::round(x / step) * step;
}

// Drops the fraction toward zero; out of range, the nearest end of int64_t; NaN is 0.
inline int64_t cut(double x) {
    return real_to_int<int64_t>(x);
}

inline double clampd(double x, double lo, double hi) {
    return x < lo ? lo : (x > hi ? hi : x);
}
