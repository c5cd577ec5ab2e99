#pragma once
// The game's own random source. The standard distributions differ between standard libraries, so
// the conversions to reals and bounded integers are written out here: a seeded fight or flight
// replays the same on every platform.

#include <cstdint>
#include <random>
#include <vector>

class Rng {
  public:
    explicit Rng(uint64_t seed = 0) : eng_(seed) {}

    void seed(uint64_t s) { eng_.seed(s); }

    // A real in [0, 1) with 53 random bits.
    double random() { return static_cast<double>(eng_() >> 11) * (1.0 / 9007199254740992.0); }

    // A real in [a, b).
    double uniform(double a, double b) { return a + (b - a) * random(); }

    // An integer in [a, b], both ends included, without modulo bias.
    int64_t randint(int64_t a, int64_t b) {
        if (b <= a) return a;
        const uint64_t span = static_cast<uint64_t>(b - a) + 1;
        if (span == 0) return static_cast<int64_t>(eng_());  // the whole 64-bit range
        const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        uint64_t v;
        do {
            v = eng_();
        } while (v >= limit);
        return a + static_cast<int64_t>(v % span);
    }

    bool chance(double p) { return random() < p; }

    // A uniformly chosen position of a non-empty list.
    template <class T>
    const T& choice(const std::vector<T>& v) {
        return v[static_cast<size_t>(randint(0, static_cast<int64_t>(v.size()) - 1))];
    }

    uint64_t next() { return eng_(); }

  private:
    std::mt19937_64 eng_;
};
