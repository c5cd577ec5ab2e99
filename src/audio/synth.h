#pragma once
// The game's sounds are made, not shipped: each is a few numbers (a waveform, a pitch that slides,
// an envelope, a filter, a few notes) rendered into a buffer of samples. Plain C++ with no window
// or device behind it, and deterministic: the same recipe gives the same samples on every machine,
// so a test can hold a sound to account and a recording of play can be compared.
//
// Buffers are mono floats at RATE samples a second, peaking at the recipe's level and never past
// full scale; they begin and end at silence and carry no offset.

#include <cstdint>
#include <string_view>
#include <vector>

namespace audio {

inline constexpr int RATE = 48000;

enum class Wave : uint8_t { sine, square, saw, triangle, noise };

// One sound as one line of numbers.
struct Recipe {
    Wave wave = Wave::sine;
    // Pitch in Hz at the start and at the end, slid evenly in octaves between them. Noise has no
    // pitch: for it the slide moves the low-pass cutoff instead (a falling sweep is a whoosh).
    float f0 = 440.0f, f1 = 440.0f;
    float dur = 0.2f;       // seconds
    float attack = 0.005f;  // seconds to full level
    float curve = 2.0f;     // how fast it falls away after the attack: 1 evenly, higher sooner
    float cutoff = 0.0f;    // low-pass cutoff for tones, Hz; 0 leaves the tone open
    float res = 0.0f;       // filter resonance, 0 to 0.9
    float noise = 0.0f;     // white noise mixed into a tone, 0 to 1 (grit, breath)
    float gain = 0.5f;      // peak level, 0 to 1
    // Semitone steps played one after another over the length, each note struck anew ("0 4 7"
    // is a rising chord); empty for a single note.
    std::string_view notes = {};
    float cooldown = 0.06f;  // seconds before the same sound may start again
};

// A small, seeded noise source: the same seed gives the same noise everywhere.
class Noise {
  public:
    explicit Noise(uint32_t seed) : x_(seed ? seed : 0x9E3779B9u) {}
    // White noise in [-1, 1).
    float next() {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 17;
        x_ ^= x_ << 5;
        return static_cast<float>(static_cast<int32_t>(x_)) * (1.0f / 2147483648.0f);
    }

  private:
    uint32_t x_;
};

// A state-variable filter (Chamberlin's), stable for cutoffs up to about a sixth of the rate,
// which is all the game asks of it.
class Filter {
  public:
    float lowpass(float in, float cutoff, float res);
    float bandpass(float in, float cutoff, float res);
    float highpass(float in, float cutoff, float res);

  private:
    void _run(float in, float cutoff, float res);
    float low_ = 0.0f, band_ = 0.0f, high_ = 0.0f;
};

// One sample of a waveform at `phase` (0 to 1) with `inc` the phase step per sample; square and
// saw round their edges off so high notes do not alias into whistles.
float oscillator(Wave w, float phase, float inc, Noise& noise);

// Renders a recipe. `seed` fixes its noise.
std::vector<float> render(const Recipe& r, uint32_t seed);

// Takes the offset out, fades the last few milliseconds to silence and scales the peak to `gain`:
// what every rendered buffer goes through last.
void finish(std::vector<float>& buf, float gain);

// A seed from a name, so each named sound has noise of its own.
constexpr uint32_t seed_of(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

}  // namespace audio
