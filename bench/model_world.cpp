// What the player feels of the world: one survey of a spawn (81 readings of its concentration
// field, each thinned by the nearby settlements), and the spawn check that replaces every spawn of
// every planet at once, as after a long absence.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench_fixture.h"

namespace {

// The world of a new game at a fixed wall-clock time.
struct WorldGame : BenchGame {
    WorldGame() : BenchGame("world", 11) {}
};

void BM_Survey9x9(benchmark::State& st) {
    WorldGame w;
    Game& g = *w.game;
    // Between Port Halvek and Dustwell, so both towns thin the readings.
    g.world.set_pos({-1800, 1400});
    const std::string id = g.world.active_spawns("kessra", "mineral").front().id;
    for (auto _ : st) benchmark::DoNotOptimize(g.world.survey(id, static_cast<int>(st.range(0))));
}
BENCHMARK(BM_Survey9x9)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_EnsureSpawnsAfterAllEnded(benchmark::State& st) {
    WorldGame w;
    Game& g = *w.game;
    for (auto& [id, sp] : state_of(g).spawns) sp.end = g.gt() - 1.0;
    const auto ended = state_of(g).spawns;
    const auto names = state_of(g).names;
    std::size_t made = 0;
    for (auto _ : st) {
        st.PauseTiming();
        state_of(g).spawns = ended;
        state_of(g).names = names;
        st.ResumeTiming();
        benchmark::DoNotOptimize(g.world.ensure_spawns(false));
        made = state_of(g).spawns.size() - ended.size();
    }
    st.SetLabel(std::to_string(made) + " spawns made");
}
BENCHMARK(BM_EnsureSpawnsAfterAllEnded)->Unit(benchmark::kMicrosecond);

}  // namespace
