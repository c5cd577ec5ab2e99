#pragma once
// The ground of the planet map: a coherent gradient noise of our own and the 192 x 192 picture of
// a planet's terrain coloured from it. Everything here is plain arithmetic on integers and
// doubles with no library noise or random source, so a planet has the same dunes, forests and ice
// on every machine and in every run: the seed is a fixed hash of the planet id.

#include <QColor>
#include <QImage>
#include <cstdint>
#include <string_view>

// Gradient noise on the integer lattice with a fractal sum of octaves. Values lie in about
// [-1, 1]; each octave doubles the frequency, halves the weight and takes the next seed.
class GradientNoise {
  public:
    static constexpr int DEFAULT_OCTAVES = 3;
    static constexpr double LACUNARITY = 2.0;
    static constexpr double GAIN = 0.5;

    GradientNoise(uint32_t seed, double frequency, int octaves = DEFAULT_OCTAVES);
    double at(double x, double y) const;

    // One octave at unit frequency.
    static double single(uint32_t seed, double x, double y);
    // FNV-1a over the bytes of a planet id: fixed by the bytes alone, unlike std::hash.
    static uint32_t hash_id(std::string_view id);

  private:
    uint32_t _seed;
    double _frequency;
    int _octaves;
    double _norm;
};

class TerrainImage {
  public:
    TerrainImage() = delete;
    static constexpr int SIZE = 192;

    // The planet's ground, stretched later over the map square. `tint` is the planet's identity
    // colour; every pixel leans a little toward it.
    static QImage make(std::string_view planet, const QColor& tint);
    // The mixed height e at pixel (x, y) of a planet's picture, about -1 to 1.
    static double elevation(uint32_t seed, int x, int y);
};
