// What the player feels of the world: one survey of a spawn (81 readings of its concentration
// field, each thinned by the nearby settlements), and the spawn check that replaces every spawn of
// every planet at once, as after a long absence. The spawn check runs beside its limit: the same
// draws made into plain records, which is what drawing the deposits costs before any container.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_fixture.h"
#include "model/formats.h"
#include "plain_world.h"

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

// ---- the limit: the same draws into plain records ----------------------------------------------

void BM_EnsureSpawnsAfterAllEndedLimit(benchmark::State& st) {
    WorldGame w;
    Game& g = *w.game;
    const PlainWorld plain(g.db);
    if (!plain.fits) {
        st.SkipWithError("a class or a name part no longer fits the plain records");
        return;
    }
    for (auto& [id, sp] : state_of(g).spawns) sp.end = g.gt() - 1.0;
    const auto names = state_of(g).names;
    const std::size_t spawns = state_of(g).spawns.size();
    const Rng start = GameTestAccess::rng(g);
    const int64_t next_id = state_of(g).next_id;

    // The game's own check from the same draws, to show the limit makes the same deposits: the
    // name is a deposit's last draw, so the same names in the same order mean the same draws.
    g.world.ensure_spawns(false);
    const auto& made = state_of(g).names;
    std::vector<PlainDeposit> out(plain.deposits());
    PlainRecent recent;
    Rng rng = start;
    const std::vector<int> none(plain.tops.size(), 0);
    plain.top_up(g.db, rng, names, g.gt(), next_id, false, none, recent, out);
    bool same = state_of(g).spawns.size() - spawns == out.size() && made.size() >= out.size();
    for (std::size_t i = 0; same && i < out.size(); ++i)
        same = packed(made[made.size() - out.size() + i]) == out[i].name;
    if (!same) {
        st.SkipWithError("the plain records drew other deposits than the game");
        return;
    }

    for (auto _ : st) {
        rng = start;
        plain.top_up(g.db, rng, names, g.gt(), next_id, false, none, recent, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    st.SetLabel(std::to_string(out.size()) + " spawns made, named as the game names them");
}
BENCHMARK(BM_EnsureSpawnsAfterAllEndedLimit)->Unit(benchmark::kMicrosecond);

}  // namespace
