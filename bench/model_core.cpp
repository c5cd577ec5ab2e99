// What the player feels of the game core: saving and loading a new game, a three-day absence
// replayed at start-up, and one frame of the running game.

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

struct BenchGame {
    BenchGame() {
        dir = std::filesystem::temp_directory_path() / "ferrovane_bench_core";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        GameOptions o;
        o.save_path = (dir / Game::SAVE_NAME).string();
        o.seed = 7;
        o.clock = [this] { return clock; };
        o.log = [](const std::string&, const std::string&) {};
        opts = o;
        game = std::make_unique<Game>(bench_db(), opts);
    }
    ~BenchGame() {
        game.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    double clock = 1.8e9;
    GameOptions opts;
    std::unique_ptr<Game> game;
};

void BM_SaveNewGame(benchmark::State& st) {
    BenchGame b;
    for (auto _ : st) benchmark::DoNotOptimize(b.game->save_game());
    st.SetLabel(std::to_string(std::filesystem::file_size(b.game->save_path())) + " bytes");
}
BENCHMARK(BM_SaveNewGame)->Unit(benchmark::kMicrosecond);

void BM_LoadNewGame(benchmark::State& st) {
    BenchGame b;
    b.game->save_game();
    for (auto _ : st) {
        // Loading within five seconds of the save replays no absence: this is the load alone.
        benchmark::DoNotOptimize(b.game->load_game());
    }
}
BENCHMARK(BM_LoadNewGame)->Unit(benchmark::kMicrosecond);

void BM_CatchUpThreeDays(benchmark::State& st) {
    BenchGame b;
    for (auto _ : st) {
        st.PauseTiming();
        b.game->s.last_real = b.clock - Game::MAX_OFFLINE_REAL;
        st.ResumeTiming();
        b.game->_catch_up(false);
    }
}
BENCHMARK(BM_CatchUpThreeDays)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTick(benchmark::State& st) {
    BenchGame b;
    for (auto _ : st) {
        b.clock += 1.0;
        b.game->_save_accum = 0.0;  // the autosave is measured on its own above
        b.game->frame(1.0);         // a frame that gathers a whole game second: one tick
    }
}
BENCHMARK(BM_FrameWithTick)->Unit(benchmark::kMicrosecond);

}  // namespace
