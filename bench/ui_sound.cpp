// The delay from an action to its sound: from the moment the game asks for a sound to the moment
// the block holding its first sample is handed to the device. Measured through the real output
// (SDL2, the 512-frame blocks the game asks for) on SDL's timed silent device, which calls for
// blocks at the pace of a real one; a desktop's sound server adds its own buffer after that
// hand-over, which no game can shorten. Actions come at random moments against the device's
// rhythm, so the figure is spread over a whole block.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>

#include "app/sound_output.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_ActionToFirstSampleHandedToTheDevice(benchmark::State& state) {
    // The timed silent device unless another driver is named (SDL_AUDIODRIVER=pulseaudio ...).
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::atomic<int64_t> heard_at{0};
    std::atomic<bool> waiting{false};
    std::atomic<int> blocks{0};
    SoundOutput out([](const std::string&) {});
    out.on_block([&](const float* block, int frames) {
        ++blocks;
        if (!waiting.load()) return;
        for (int i = 0; i < 2 * frames; ++i)
            if (block[i] != 0.0f) {
                heard_at.store(Clock::now().time_since_epoch().count());
                waiting.store(false);
                return;
            }
    });
    if (!out.wait_started()) {
        state.SkipWithError("no device, not even SDL's silent one");
        return;
    }
    out.set_levels({1.0f, 1.0f, 0.0f, false});
    // A sound server takes a moment to settle into its rhythm after a stream opens (a second of
    // PulseAudio's null sink); the game opens its device long before the first action.
    for (int i = 0; i < 300 && blocks.load() < 100; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::mt19937 rng(7);
    double worst = 0.0;
    for (auto _ : state) {
        // A random moment in the device's rhythm, past the last sound's cooldown.
        std::this_thread::sleep_for(std::chrono::microseconds(120000 + rng() % 12000));
        waiting.store(true);
        const auto asked = Clock::now();
        out.play(audio::Sound::hit, 0.0f);
        while (waiting.load()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        const double s = std::chrono::duration<double>(Clock::duration(heard_at.load()) -
                                                       asked.time_since_epoch())
                             .count();
        worst = std::max(worst, s);
        state.SetIterationTime(s);
    }
    state.counters["worst_ms"] = 1000.0 * worst;
    unsetenv("SDL_AUDIODRIVER");
}
BENCHMARK(BM_ActionToFirstSampleHandedToTheDevice)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
