#include "screens/terrain_noise.h"

#include <algorithm>
#include <cmath>

// A fused multiply-add rounds once where a multiply and an add round twice; a compiler that
// fused some of these sums on one machine and not on another would shift the ground by a pixel.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace {

// Mixes a lattice point and a seed into 32 well-spread bits (a multiply-xorshift finaliser).
uint32_t lattice_hash(uint32_t seed, int32_t x, int32_t y) {
    uint32_t h = seed;
    h ^= static_cast<uint32_t>(x) * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Eight unit gradients at 45-degree steps: a small set keeps the lattice free of a favoured
// direction without any trigonometry.
constexpr double D = 0.70710678118654752;
constexpr double GRAD[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                               {D, D}, {-D, D}, {D, -D}, {-D, -D}};

double grad_dot(uint32_t seed, int32_t ix, int32_t iy, double dx, double dy) {
    const double* g = GRAD[lattice_hash(seed, ix, iy) & 7u];
    return g[0] * dx + g[1] * dy;
}

// The quintic fade: its first and second derivatives vanish at the lattice, so no creases show.
double fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

struct Rgb {
    double r, g, b;  // 0 to 255
};

Rgb mix(Rgb a, Rgb b, double t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t)};
}

// The ground colours of each world, before the tint and the darkening.
constexpr Rgb DEEP_WATER{26, 52, 96}, SHALLOW_WATER{62, 118, 168}, SHORE{112, 110, 58},
    DARK_FOREST{24, 58, 30}, MID_FOREST{78, 128, 60};
constexpr Rgb SNOW{236, 242, 248}, SLATE_ICE{88, 104, 122}, PALE_ICE{176, 192, 208};
constexpr Rgb DARK_BROWN{84, 54, 32}, SAND{200, 152, 92}, PALE_SAND{255, 244, 214};

Rgb ground(std::string_view planet, double e, int x) {
    if (planet == "valun") {
        if (e < -0.28) return mix(DEEP_WATER, SHALLOW_WATER, clamp01((e + 0.6) * 2.5));
        if (e < -0.22) return SHORE;
        return mix(DARK_FOREST, MID_FOREST, clamp01((e + 0.2) * 1.6));
    }
    if (planet == "orrin") {
        if (e > 0.25) return SNOW;
        return mix(SLATE_ICE, PALE_ICE, clamp01((e + 0.5) * 1.3));
    }
    // The dune world, and any planet without a look of its own: ridges run north to south,
    // bent by the terrain.
    const double dune = 0.5 + 0.5 * std::sin(0.35 * x + 9.0 * e);
    const Rgb base = mix(DARK_BROWN, SAND, clamp01((e + 0.5) * 1.1));
    return mix(base, PALE_SAND, dune * 0.18);
}

int channel(double v) {
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

}  // namespace

GradientNoise::GradientNoise(uint32_t seed, double frequency, int octaves)
    : _seed(seed), _frequency(frequency), _octaves(std::max(1, octaves)), _norm(0.0) {
    double amp = 1.0;
    for (int i = 0; i < _octaves; ++i) {
        _norm += amp;
        amp *= GAIN;
    }
}

double GradientNoise::single(uint32_t seed, double x, double y) {
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const double dx = x - fx, dy = y - fy;
    const double n00 = grad_dot(seed, ix, iy, dx, dy);
    const double n10 = grad_dot(seed, ix + 1, iy, dx - 1.0, dy);
    const double n01 = grad_dot(seed, ix, iy + 1, dx, dy - 1.0);
    const double n11 = grad_dot(seed, ix + 1, iy + 1, dx - 1.0, dy - 1.0);
    const double u = fade(dx), v = fade(dy);
    // Unit gradients reach at most sqrt(1/2) in the middle of a cell: stretch that to 1.
    return 1.4142135623730951 * lerp(lerp(n00, n10, u), lerp(n01, n11, u), v);
}

double GradientNoise::at(double x, double y) const {
    double sum = 0.0, amp = 1.0, f = _frequency;
    for (int i = 0; i < _octaves; ++i) {
        sum += amp * single(_seed + static_cast<uint32_t>(i), x * f, y * f);
        amp *= GAIN;
        f *= LACUNARITY;
    }
    return sum / _norm;
}

uint32_t GradientNoise::hash_id(std::string_view id) {
    uint32_t h = 2166136261u;
    for (unsigned char c : id) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

double TerrainImage::elevation(uint32_t seed, int x, int y) {
    const GradientNoise main(seed, 0.018, 4);
    const GradientNoise detail(seed + 1u, 0.09);
    return 0.8 * main.at(x, y) + 0.2 * detail.at(x, y);
}

QImage TerrainImage::make(std::string_view planet, const QColor& tint) {
    const uint32_t seed = GradientNoise::hash_id(planet);
    const GradientNoise main(seed, 0.018, 4);
    const GradientNoise detail(seed + 1u, 0.09);
    const Rgb t{double(tint.red()), double(tint.green()), double(tint.blue())};
    QImage img(SIZE, SIZE, QImage::Format_RGB32);
    for (int y = 0; y < SIZE; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < SIZE; ++x) {
            const double e = 0.8 * main.at(x, y) + 0.2 * detail.at(x, y);
            const Rgb c = mix(ground(planet, e, x), t, 0.12);
            row[x] = qRgb(channel(c.r * 0.75), channel(c.g * 0.75), channel(c.b * 0.75));
        }
    }
    return img;
}
