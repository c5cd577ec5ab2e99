// What the sound costs: rendering every recipe and bed once (done on a thread of its own at
// start), and the mixer's work for each second of audio with the ambient bed and four effects
// playing, beside a limit that does the same sums in one plain loop and is checked to produce the
// same samples. Run pinned to one core:  taskset -c 2 build/release/bench_audio

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "audio/bank.h"
#include "audio/mixer.h"

using namespace audio;

namespace {

const Bank& bank() {
    static Bank b;
    b.render_all();
    return b;
}

void BM_RenderEffects(benchmark::State& state) {
    for (auto _ : state)
        for (size_t i = 0; i < SOUND_COUNT; ++i)
            benchmark::DoNotOptimize(render_sound(static_cast<Sound>(i)).data());
    state.counters["sounds"] = static_cast<double>(SOUND_COUNT);
}
BENCHMARK(BM_RenderEffects)->Unit(benchmark::kMillisecond);

void BM_RenderBeds(benchmark::State& state) {
    for (auto _ : state)
        for (size_t i = 0; i < BED_COUNT; ++i)
            benchmark::DoNotOptimize(render_bed(static_cast<Bed>(i)).data());
    state.counters["beds"] = static_cast<double>(BED_COUNT);
}
BENCHMARK(BM_RenderBeds)->Unit(benchmark::kMillisecond);

// Four effects that each last at least a second, so all four play through the timed second.
constexpr Sound FOUR[] = {Sound::boss_arrives, Sound::flight_lost, Sound::fight_lost,
                          Sound::flight_won};
constexpr int BLOCK = 512;
constexpr int SECOND = RATE;
const Levels LEVELS{0.9f, 0.8f, 0.6f, false};

// A mixer whose bed has faded in fully, with the four effects just started.
struct Playing {
    Mixer mixer{bank()};
    Playing() {
        mixer.set_levels(LEVELS);
        mixer.set_bed(Bed::flight);
        std::vector<float> warm(std::size_t{2} * BLOCK);
        for (int done = 0; done < static_cast<int>(Mixer::CROSSFADE * RATE) + BLOCK; done += BLOCK)
            mixer.mix(warm.data(), BLOCK, 2);
        for (Sound s : FOUR)
            if (!mixer.play(s)) std::abort();
    }
    // Where the bed stands when the effects start.
    int bed_pos() const { return static_cast<int>(mixer.time() % bank().bed(Bed::flight).size()); }
};

// The same second of audio as plain sums: the bed times its gain plus each effect times the
// effects' gain, bent by the same limiter, written to both channels.
void plain_second(int bed_at, float* out) {
    const std::vector<float>& bed = bank().bed(Bed::flight);
    const float g_bed = LEVELS.master * LEVELS.ambience, g_fx = LEVELS.master * LEVELS.effects;
    const float* fx[4];
    for (int k = 0; k < 4; ++k) fx[k] = bank().sound(FOUR[k]).data();
    size_t b = static_cast<size_t>(bed_at);
    for (int i = 0; i < SECOND; ++i) {
        float s = bed[b] * g_bed;
        if (++b == bed.size()) b = 0;
        for (int k = 0; k < 4; ++k) s += fx[k][i] * g_fx;
        s = limit(s);
        out[std::size_t{2} * i] = s;
        out[2 * i + 1] = s;
    }
}

void check_same(const std::vector<float>& a, const std::vector<float>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-5f) {
            std::fprintf(stderr, "the limit and the mixer differ at %zu: %f %f\n", i, a[i], b[i]);
            std::abort();
        }
}

using Clock = std::chrono::steady_clock;

// The share of one core a second of audio takes: seconds of work per second heard, in percent.
void core_share(benchmark::State& state, Clock::duration spent) {
    state.counters["core_%"] = 100.0 * std::chrono::duration<double>(spent).count() /
                               static_cast<double>(state.iterations());
}

void BM_MixOneSecondBedAndFourEffects(benchmark::State& state) {
    std::vector<float> out(std::size_t{2} * SECOND);
    Clock::duration spent{};
    for (auto _ : state) {
        state.PauseTiming();
        Playing p;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        for (int done = 0; done < SECOND; done += BLOCK)
            p.mixer.mix(out.data() + std::ptrdiff_t{2} * done, std::min(BLOCK, SECOND - done), 2);
        benchmark::DoNotOptimize(out.data());
        spent += Clock::now() - t0;
        state.PauseTiming();
        // The two longest effects are still playing; the two of exactly a second just ended.
        if (p.mixer.voices() != 2) std::abort();
        state.ResumeTiming();
    }
    core_share(state, spent);
}
BENCHMARK(BM_MixOneSecondBedAndFourEffects)->Unit(benchmark::kMicrosecond);

void BM_MixLimitPlainSums(benchmark::State& state) {
    std::vector<float> out(std::size_t{2} * SECOND), mixed(std::size_t{2} * SECOND);
    {
        Playing p;
        const int at = p.bed_pos();
        for (int done = 0; done < SECOND; done += BLOCK)
            p.mixer.mix(mixed.data() + std::ptrdiff_t{2} * done, std::min(BLOCK, SECOND - done), 2);
        plain_second(at, out.data());
        check_same(out, mixed);
    }
    Clock::duration spent{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        plain_second(7, out.data());
        benchmark::DoNotOptimize(out.data());
        spent += Clock::now() - t0;
    }
    core_share(state, spent);
}
BENCHMARK(BM_MixLimitPlainSums)->Unit(benchmark::kMicrosecond);

}  // namespace
