// What the player feels of the world: one survey of a spawn (81 readings of its concentration
// field, each thinned by the nearby settlements), and the spawn check that replaces every spawn of
// every planet at once, as after a long absence.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "model/db.h"
#include "model/game.h"

namespace {

const DB& bench_db() {
    static const DB db;
    return db;
}

struct WorldGame {
    WorldGame() {
        dir = std::filesystem::temp_directory_path() / "ferrovane_bench_world";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        GameOptions o;
        o.save_path = (dir / Game::SAVE_NAME).string();
        o.seed = 11;
        o.clock = [] { return 1.8e9; };
        o.log = [](const std::string&, const std::string&) {};
        game = std::make_unique<Game>(bench_db(), o);
    }
    ~WorldGame() {
        game.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<Game> game;
};

void BM_Survey9x9(benchmark::State& st) {
    WorldGame w;
    Game& g = *w.game;
    // Between Port Halvek and Dustwell, so both towns thin the readings.
    g.set_pos({-1800, 1400});
    const std::string id = g.active_spawns("kessra", "mineral").front().id;
    for (auto _ : st) benchmark::DoNotOptimize(g.survey(id, static_cast<int>(st.range(0))));
}
BENCHMARK(BM_Survey9x9)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_EnsureSpawnsAfterAllEnded(benchmark::State& st) {
    WorldGame w;
    Game& g = *w.game;
    for (auto& [id, sp] : g.s.spawns) sp.end = g.gt() - 1.0;
    const auto ended = g.s.spawns;
    const auto names = g.s.names;
    std::size_t made = 0;
    for (auto _ : st) {
        st.PauseTiming();
        g.s.spawns = ended;
        g.s.names = names;
        st.ResumeTiming();
        benchmark::DoNotOptimize(g.ensure_spawns(false));
        made = g.s.spawns.size() - ended.size();
    }
    st.SetLabel(std::to_string(made) + " spawns made");
}
BENCHMARK(BM_EnsureSpawnsAfterAllEnded)->Unit(benchmark::kMicrosecond);

}  // namespace
