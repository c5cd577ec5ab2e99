#pragma once
// A recording of what the game plays, as a plain 16-bit PCM WAV file that any player or sox can
// open. The header's sizes are written again on every append, so a file cut short by a crash
// still opens with what was written.

#include <cstdint>
#include <cstdio>
#include <string>

namespace audio {

class WavWriter {
  public:
    // Opens (replacing) the file; `ok()` is false when it could not be.
    WavWriter(const std::string& path, int rate, int channels);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool ok() const { return file_ != nullptr; }
    // Appends `frames` frames of interleaved floats in [-1, 1].
    void write(const float* samples, int frames);
    int64_t frames() const { return frames_; }

  private:
    void _header();
    std::FILE* file_ = nullptr;
    int rate_, channels_;
    int64_t frames_ = 0;
};

}  // namespace audio
