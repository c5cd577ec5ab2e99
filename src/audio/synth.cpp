#include "audio/synth.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

constexpr float PI = 3.14159265358979f;

// The correction that rounds a jump in a waveform over one sample on either side.
float poly_blep(float t, float dt) {
    if (dt <= 0.0f) return 0.0f;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

std::vector<int> parse_notes(std::string_view notes) {
    std::vector<int> out;
    size_t i = 0;
    while (i < notes.size()) {
        while (i < notes.size() && notes[i] == ' ') ++i;
        if (i >= notes.size()) break;
        int sign = 1;
        if (notes[i] == '-') {
            sign = -1;
            ++i;
        }
        int v = 0;
        while (i < notes.size() && notes[i] >= '0' && notes[i] <= '9')
            v = v * 10 + (notes[i++] - '0');
        out.push_back(sign * v);
        while (i < notes.size() && notes[i] != ' ') ++i;
    }
    if (out.empty()) out.push_back(0);
    return out;
}

}  // namespace

void Filter::_run(float in, float cutoff, float res) {
    // 2 sin(pi fc / rate), by its series: a swept filter asks for it every sample, and below a
    // sixth of the rate the three terms are within 2e-5 of it.
    const float x = PI * std::clamp(cutoff, 10.0f, RATE / 6.0f) / RATE;
    const float x2 = x * x;
    const float f = 2.0f * x * (1.0f - x2 / 6.0f * (1.0f - x2 / 20.0f));
    const float q = 1.0f - std::clamp(res, 0.0f, 0.9f);
    low_ += f * band_;
    high_ = in - low_ - q * band_;
    band_ += f * high_;
}

float Filter::lowpass(float in, float cutoff, float res) {
    _run(in, cutoff, res);
    return low_;
}
float Filter::bandpass(float in, float cutoff, float res) {
    _run(in, cutoff, res);
    return band_;
}
float Filter::highpass(float in, float cutoff, float res) {
    _run(in, cutoff, res);
    return high_;
}

float oscillator(Wave w, float phase, float inc, Noise& noise) {
    switch (w) {
        case Wave::sine:
            return std::sin(2.0f * PI * phase);
        case Wave::square: {
            float v = phase < 0.5f ? 1.0f : -1.0f;
            v += poly_blep(phase, inc);
            float p2 = phase + 0.5f;
            if (p2 >= 1.0f) p2 -= 1.0f;
            v -= poly_blep(p2, inc);
            return v;
        }
        case Wave::saw:
            return 2.0f * phase - 1.0f - poly_blep(phase, inc);
        case Wave::triangle:
            return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Wave::noise:
            return noise.next();
    }
    return 0.0f;
}

std::vector<float> render(const Recipe& r, uint32_t seed) {
    const int n = std::max(1, static_cast<int>(std::lround(std::max(r.dur, 0.0f) * RATE)));
    std::vector<float> out(static_cast<size_t>(n));
    const std::vector<int> steps = parse_notes(r.notes);
    const int k = static_cast<int>(steps.size());
    const float f0 = std::max(r.f0, 1.0f);
    const float octaves = std::log2(std::max(r.f1, 1.0f) / f0);
    const float attack = std::max(r.attack, 0.0005f);
    Noise noise(seed);
    Filter filter;
    float phase = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n);
        const int note = std::min(static_cast<int>(u * static_cast<float>(k)), k - 1);
        const float f = f0 * std::exp2(octaves * u + static_cast<float>(steps[note]) / 12.0f);
        const float inc = std::min(f / RATE, 0.5f);
        float v = oscillator(r.wave, phase, inc, noise);
        phase += inc;
        if (phase >= 1.0f) phase -= 1.0f;
        if (r.noise > 0.0f && r.wave != Wave::noise)
            v = (1.0f - r.noise) * v + r.noise * noise.next();
        if (r.wave == Wave::noise)
            v = filter.lowpass(v, f, r.res);
        else if (r.cutoff > 0.0f)
            v = filter.lowpass(v, r.cutoff, r.res);

        // The whole sound rises over the attack and falls away by its curve; with several notes,
        // each is struck again so they are heard apart.
        const float t = static_cast<float>(i) / RATE;
        float env = std::min(1.0f, t / attack) * std::pow(1.0f - u, r.curve);
        if (k > 1) {
            const float nu = u * static_cast<float>(k) - static_cast<float>(note);
            const float nt = nu * r.dur / static_cast<float>(k);
            env *= std::min(1.0f, nt / attack) * (1.0f - 0.6f * nu);
        }
        out[static_cast<size_t>(i)] = v * env;
    }
    finish(out, r.gain);
    return out;
}

void finish(std::vector<float>& buf, float gain) {
    if (buf.empty()) return;
    // A one-pole high-pass at about 20 Hz takes the offset out (a rising chirp of noise or an
    // uneven square leaves some), then the mean left over is subtracted under a window so the
    // ends stay at zero.
    const float a = 1.0f - 2.0f * PI * 20.0f / RATE;
    float prev_in = 0.0f, prev_out = 0.0f;
    for (float& x : buf) {
        const float y = x - prev_in + a * prev_out;
        prev_in = x;
        prev_out = y;
        x = y;
    }
    const size_t n = buf.size();
    const size_t fade = std::min<size_t>(n / 2, RATE / 200);  // 5 ms
    for (size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        buf[i] *= g;
        buf[n - 1 - i] *= g;
    }
    double sum = 0.0, wsum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double w = std::sin(PI * (static_cast<double>(i) + 0.5) / static_cast<double>(n));
        sum += buf[i];
        wsum += w;
    }
    const float mean = wsum > 0.0 ? static_cast<float>(sum / wsum) : 0.0f;
    float peak = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float w = std::sin(PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(n));
        buf[i] -= mean * w;
        peak = std::max(peak, std::fabs(buf[i]));
    }
    if (peak > 0.0f) {
        const float g = std::clamp(gain, 0.0f, 1.0f) / peak;
        for (float& x : buf) x *= g;
    }
    buf[n - 1] = 0.0f;
    buf[0] = 0.0f;
}

}  // namespace audio
