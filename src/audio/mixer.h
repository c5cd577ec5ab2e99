#pragma once
// Mixes the effects that are playing and the ambient bed into what the device plays. A few voices
// at most sound at once (a new one takes the place of the one furthest along); the same sound
// does not start again within its cooldown, so fifty factory items landing in one tick are heard
// once; the bed crossfades when it changes. Volumes for effects, ambience and the whole, and a
// mute, glide over one block so a slider moved does not click.
//
// Plain and single-threaded: the caller that feeds a device from another thread holds a lock
// around `mix` and the calls that change what plays. Time here is the samples mixed so far, so a
// cooldown is as long on every machine and in a recording.

#include <array>
#include <cstdint>
#include <optional>

#include "audio/bank.h"

namespace audio {

struct Levels {
    float master = 0.8f;
    float effects = 0.8f;
    float ambience = 0.5f;
    bool mute = false;
    bool operator==(const Levels&) const = default;
};

class Mixer {
  public:
    static constexpr int MAX_VOICES = 8;
    static constexpr float CROSSFADE = 1.5f;  // seconds

    explicit Mixer(const Bank& bank) : bank_(bank) {}

    void set_levels(const Levels& l) { levels_ = l; }
    const Levels& levels() const { return levels_; }

    // Starts a sound, `delay` seconds from now; false when it is held back (still within its
    // cooldown, or the bank not yet rendered). A mute mixer still counts the start, so unmuting
    // does not bring a burst back.
    bool play(Sound s, float delay = 0.0f);
    // The bed to play, or none; the old one fades out as the new one fades in.
    void set_bed(std::optional<Bed> b);
    std::optional<Bed> bed() const { return bed_[0].bed; }

    // Adds `frames` frames of `channels` interleaved floats to nothing: `out` is overwritten.
    void mix(float* out, int frames, int channels = 2);

    int voices() const;
    int64_t time() const { return time_; }

  private:
    static constexpr int CHUNK = 512;
    void _mix(float* out, int frames, int channels);

    struct Voice {
        const float* data = nullptr;
        int len = 0;
        int pos = 0;  // below 0 while it waits for its delay
    };
    struct BedSlot {
        std::optional<Bed> bed;
        int pos = 0;
        float level = 0.0f;  // 0 to 1 of the crossfade
    };

    const Bank& bank_;
    Levels levels_;
    std::array<Voice, MAX_VOICES> voices_{};
    std::array<int64_t, SOUND_COUNT> last_start_{};
    std::array<bool, SOUND_COUNT> started_{};
    // [0] is the bed asked for, [1] the one fading out.
    std::array<BedSlot, 2> bed_{};
    int64_t time_ = 0;
    // Gains at the end of the last block, where the next block's glide starts.
    float fx_gain_ = 0.0f, bed_gain_ = 0.0f;
    std::array<float, CHUNK> scratch_{};
};

// The level a mixer's output is kept under: sums that would pass it are bent softly towards it.
float limit(float x);

}  // namespace audio
