#include "audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace audio {

float limit(float x) {
    // Straight up to 0.8, then a curve that reaches full scale only at infinity.
    const float a = std::fabs(x);
    if (a <= 0.8f) return x;
    const float over = (a - 0.8f) / 0.2f;
    const float bent = 0.8f + 0.2f * over / (1.0f + over);
    return x < 0.0f ? -bent : bent;
}

bool Mixer::play(Sound s, float delay) {
    if (!bank_.ready()) return false;
    const size_t i = static_cast<size_t>(s);
    const int64_t cooldown = static_cast<int64_t>(recipe_of(s).cooldown * RATE);
    if (started_[i] && time_ - last_start_[i] < cooldown) return false;
    started_[i] = true;
    last_start_[i] = time_;
    const std::vector<float>& buf = bank_.sound(s);
    // A free voice, else the one furthest through its sound, which is the quietest by now.
    Voice* v = &voices_[0];
    for (Voice& c : voices_) {
        if (!c.data) {
            v = &c;
            break;
        }
        if (static_cast<double>(c.pos) / c.len > static_cast<double>(v->pos) / v->len) v = &c;
    }
    const int wait = static_cast<int>(std::clamp(delay, 0.0f, 10.0f) * RATE);
    *v = {buf.data(), static_cast<int>(buf.size()), -wait};
    return true;
}

void Mixer::set_bed(std::optional<Bed> b) {
    if (bed_[0].bed == b) return;
    if (bed_[1].bed == b && b) {
        // Turning back to the bed that is fading out: it comes back from where it was.
        std::swap(bed_[0], bed_[1]);
        return;
    }
    // The bed that was asked for fades out from wherever its fade-in had got to.
    if (bed_[0].bed) bed_[1] = bed_[0];
    bed_[0] = {b, 0, 0.0f};
}

int Mixer::voices() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.data != nullptr;
    return n;
}

void Mixer::mix(float* out, int frames, int channels) {
    // In pieces no longer than the scratch block; each piece glides its gains on its own.
    while (frames > 0) {
        const int n = std::min(frames, CHUNK);
        _mix(out, n, channels);
        out += static_cast<ptrdiff_t>(n) * channels;
        frames -= n;
    }
}

void Mixer::_mix(float* out, int frames, int channels) {
    const bool ready = bank_.ready();
    const float master = levels_.mute ? 0.0f : std::clamp(levels_.master, 0.0f, 1.0f);
    const float fx_to = master * std::clamp(levels_.effects, 0.0f, 1.0f);
    const float bed_to = master * std::clamp(levels_.ambience, 0.0f, 1.0f);
    const float inv = 1.0f / static_cast<float>(frames);
    const float fade_step = 1.0f / (CROSSFADE * RATE);
    float* acc = scratch_.data();
    std::fill(acc, acc + frames, 0.0f);

    for (int slot = 0; slot < 2 && ready; ++slot) {
        BedSlot& b = bed_[static_cast<size_t>(slot)];
        if (!b.bed) continue;
        const std::vector<float>& buf = bank_.bed(*b.bed);
        const int len = static_cast<int>(buf.size());
        if (slot == 0 && b.level >= 1.0f && bed_gain_ == bed_to) {
            // Settled, as it is nearly always: one gain over the whole piece.
            for (int f = 0; f < frames;) {
                const int n = std::min(frames - f, len - b.pos);
                const float* src = buf.data() + b.pos;
                for (int k = 0; k < n; ++k) acc[f + k] += src[k] * bed_to;
                f += n;
                b.pos += n;
                if (b.pos >= len) b.pos = 0;
            }
            continue;
        }
        const float dir = slot == 0 ? fade_step : -fade_step;
        for (int f = 0; f < frames; ++f) {
            b.level = std::clamp(b.level + dir, 0.0f, 1.0f);
            const float g = bed_gain_ + (bed_to - bed_gain_) * static_cast<float>(f) * inv;
            acc[f] += buf[static_cast<size_t>(b.pos)] * b.level * g;
            if (++b.pos >= len) b.pos = 0;
        }
        if (slot == 1 && b.level <= 0.0f) b = {};
    }
    bed_gain_ = bed_to;

    const bool steady = fx_gain_ == fx_to;
    for (Voice& v : voices_) {
        if (!v.data) continue;
        const int from = std::min(frames, std::max(0, -v.pos));
        v.pos += from;
        if (v.pos < 0) continue;
        const int n = std::min(frames - from, v.len - v.pos);
        const float* src = v.data + v.pos - from;
        if (steady) {
            for (int f = from; f < from + n; ++f) acc[f] += src[f] * fx_to;
        } else {
            for (int f = from; f < from + n; ++f)
                acc[f] += src[f] * (fx_gain_ + (fx_to - fx_gain_) * static_cast<float>(f) * inv);
        }
        v.pos += n;
        if (v.pos >= v.len) v = {};
    }
    fx_gain_ = fx_to;

    for (int f = 0; f < frames; ++f, out += channels) {
        const float x = limit(acc[f]);
        for (int c = 0; c < channels; ++c) out[c] = x;
    }
    time_ += frames;
}

}  // namespace audio
