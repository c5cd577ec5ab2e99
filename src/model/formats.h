#pragma once
// Rounding and printf-style text live here so every rule rounds and writes numbers the same way.

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "model/numbers.h"

// printf-style text of any length: names in it come from crafts and saves, so no fixed buffer.
// The C formatting rounds "%.1f" the same way on every platform the game runs on.
[[gnu::format(printf, 1, 2)]] inline std::string strf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, again);
    va_end(again);
    return out;
}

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
