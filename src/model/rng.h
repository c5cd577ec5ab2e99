#pragma once
// The game's own random source. The standard distributions differ between standard libraries, so
// the conversions to reals and bounded integers are written out here: a seeded fight or flight
// replays the same on every platform.

#include <cstddef>
#include <cstdint>
#include <vector>

// The 64-bit Mersenne Twister, draw for draw the standard library's std::mt19937_64 from the same
// seed. Written out because the library's refill picks the twist constant with a branch that goes
// either way at random, which costs more than the arithmetic: here it is a mask. The refill also
// tempers the whole new state into the outputs at once, in a loop of independent words the
// compiler turns into vector code, so that a draw is one load: a catch-up draws thousands.
class Mt19937_64 {
  public:
    explicit Mt19937_64(uint64_t s = 5489u) { seed(s); }

    void seed(uint64_t s) {
        x_[0] = s;
        for (std::size_t i = 1; i < N; ++i)
            x_[i] = 6364136223846793005ull * (x_[i - 1] ^ (x_[i - 1] >> 62)) + i;
        at_ = N;
    }

    uint64_t operator()() {
        if (at_ >= N) refill();
        return out_[at_++];
    }

  private:
    static constexpr std::size_t N = 312, M = 156;
    static constexpr uint64_t UPPER = 0xFFFFFFFF80000000ull, LOWER = 0x7FFFFFFFull;
    static constexpr uint64_t A = 0xB5026F5AA96619E9ull;

    static uint64_t twist(uint64_t far, uint64_t hi, uint64_t lo) {
        const uint64_t y = (hi & UPPER) | (lo & LOWER);
        return far ^ (y >> 1) ^ ((0 - (y & 1)) & A);
    }

    // Once in 312 draws: kept out of line so that a draw inlines to a load wherever it is made.
    [[gnu::noinline]] void refill() {
        std::size_t k = 0;
        for (; k < N - M; ++k) x_[k] = twist(x_[k + M], x_[k], x_[k + 1]);
        for (; k < N - 1; ++k) x_[k] = twist(x_[k + M - N], x_[k], x_[k + 1]);
        x_[N - 1] = twist(x_[M - 1], x_[N - 1], x_[0]);
        for (std::size_t i = 0; i < N; ++i) {
            uint64_t z = x_[i];
            z ^= (z >> 29) & 0x5555555555555555ull;
            z ^= (z << 17) & 0x71D67FFFEDA60000ull;
            z ^= (z << 37) & 0xFFF7EEE000000000ull;
            z ^= z >> 43;
            out_[i] = z;
        }
        at_ = 0;
    }

    uint64_t x_[N];
    // The tempered draws of the current state, handed out in order.
    uint64_t out_[N] = {};
    std::size_t at_ = N;
};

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
        // A draw in the last run of `span` values, the one cut short by the top of the range
        // (or, for a power of two, ending exactly there), is drawn again: that is every draw at
        // or past UINT64_MAX - UINT64_MAX % span. The run a draw falls in starts at v - v % span,
        // so the one division that gives the result also tells whether to keep it; working out
        // the cut-off first took a second division for every draw.
        uint64_t v, r;
        do {
            v = eng_();
            r = v % span;
        } while (v - r > UINT64_MAX - span);
        return a + static_cast<int64_t>(r);
    }

    bool chance(double p) { return random() < p; }

    // A uniformly chosen position of a non-empty list.
    template <class T>
    const T& choice(const std::vector<T>& v) {
        return v[static_cast<size_t>(randint(0, static_cast<int64_t>(v.size()) - 1))];
    }

    uint64_t next() { return eng_(); }

  private:
    Mt19937_64 eng_;
};
