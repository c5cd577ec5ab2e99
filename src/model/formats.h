#pragma once
// Rounding lives here so every rule rounds the same way.

#include <cmath>
#include <cstdint>

// Halves go away from zero: 2.5 -> 3, -2.5 -> -3.
inline double round_half_away(double x) {
    return std::round(x);
}

inline int64_t round_int(double x) {
    if (!std::isfinite(x)) return 0;
    return static_cast<int64_t>(std::llround(x));
}

// The nearest multiple of step; halves go away from zero.
inline double snap(double x, double step) {
    if (step <= 0.0) return x;
    return std::round(x / step) * step;
}

// Drops the fraction toward zero.
inline int64_t cut(double x) {
    if (!std::isfinite(x)) return 0;
    return static_cast<int64_t>(std::trunc(x));
}

inline double clampd(double x, double lo, double hi) {
    return x < lo ? lo : (x > hi ? hi : x);
}
