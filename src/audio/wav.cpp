/*
 * Converts float samples to 16-bit PCM and appends them to a WAV file. The constructor writes a
 * header for zero frames, which holds the first 44 bytes; each non-empty write then adds its
 * samples, raises the frame count and rewrites the header from it. Without an open file, writes do
 * nothing.
 */
#include "audio/wav.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace audio {

namespace {

// Low byte first, as WAV requires, whatever the machine's own byte order.
void put16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v & 0xff);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xff);
}
void put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
}

}  // namespace

WavWriter::WavWriter(const std::string& path, int rate, int channels)
    : rate_(rate), channels_(channels) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_) _header();
}

WavWriter::~WavWriter() {
    if (file_) std::fclose(file_);
}

void WavWriter::_header() {
    // Capped so that 36 + data still fits the 32-bit RIFF size instead of wrapping.
    const uint32_t data =
        static_cast<uint32_t>(std::min<int64_t>(frames_ * channels_ * 2, int64_t{0xFFFFFFFF} - 36));
    unsigned char h[44] = {'R', 'I', 'F', 'F', 0,  0, 0,   0,   'W', 'A', 'V', 'E', 'f', 'm', 't',
                           ' ', 16,  0,   0,   0,  1, 0,   0,   0,   0,   0,   0,   0,   0,   0,
                           0,   0,   0,   0,   16, 0, 'd', 'a', 't', 'a', 0,   0,   0,   0};
    put32(h + 4, 36 + data);
    put16(h + 22, static_cast<uint32_t>(channels_));
    put32(h + 24, static_cast<uint32_t>(rate_));
    put32(h + 28, static_cast<uint32_t>(rate_ * channels_ * 2));
    put16(h + 32, static_cast<uint32_t>(channels_ * 2));
    put32(h + 40, data);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file_);
    // Back to the end, or the next samples would overwrite those just after the header.
    std::fseek(file_, 0, SEEK_END);
}

void WavWriter::write(const float* samples, int frames) {
    if (!file_ || frames <= 0) return;
    std::vector<unsigned char> bytes(static_cast<size_t>(frames) * channels_ * 2);
    for (size_t i = 0; i < static_cast<size_t>(frames) * channels_; ++i) {
        const float x = std::clamp(samples[i], -1.0f, 1.0f);
        // Full scale is symmetric: -1 gives -32767, 1 gives 32767, and 0.5 gives 16384 (16383.5
        // rounded away from zero).
        const auto v = static_cast<int16_t>(std::lround(x * 32767.0f));
        put16(&bytes[2 * i], static_cast<uint16_t>(v));
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    frames_ += frames;
    _header();
    std::fflush(file_);
}

}  // namespace audio
