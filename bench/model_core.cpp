// What the player feels of the game core: saving and loading a new game, a three-day absence
// replayed at start-up, and one frame of the running game.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_fixture.h"

namespace {

void BM_SaveNewGame(benchmark::State& st) {
    BenchGame b("core");
    for (auto _ : st) benchmark::DoNotOptimize(b.game->save_game());
    st.SetLabel(std::to_string(std::filesystem::file_size(b.game->save_path())) + " bytes");
}
BENCHMARK(BM_SaveNewGame)->Unit(benchmark::kMicrosecond);

void BM_LoadNewGame(benchmark::State& st) {
    BenchGame b("core");
    b.game->save_game();
    for (auto _ : st) {
        // Loading within five seconds of the save replays no absence: this is the load alone.
        benchmark::DoNotOptimize(b.game->load_game());
    }
}
BENCHMARK(BM_LoadNewGame)->Unit(benchmark::kMicrosecond);

void BM_CatchUpThreeDays(benchmark::State& st) {
    BenchGame b("core");
    for (auto _ : st) {
        st.PauseTiming();
        b.state().last_real = b.clock - Game::MAX_OFFLINE_REAL;
        st.ResumeTiming();
        b.game->catch_up(false);
    }
}
BENCHMARK(BM_CatchUpThreeDays)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTick(benchmark::State& st) {
    BenchGame b("core");
    for (auto _ : st) {
        b.clock += 1.0;
        GameTestAccess::hold_autosave(*b.game);  // the autosave is measured on its own above
        b.game->frame(1.0);  // a frame that gathers a whole game second: one tick
    }
}
BENCHMARK(BM_FrameWithTick)->Unit(benchmark::kMicrosecond);

}  // namespace
