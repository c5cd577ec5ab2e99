#pragma once
// One way for every benchmark to make a Game, as the tests have one: the shared tables, a scratch
// save folder removed afterwards, a fixed seed, a wall clock the benchmark moves by hand and a log
// that keeps quiet. The mutable state is reached through the tests' access struct.

#include <filesystem>
#include <memory>
#include <string>

#include "../tests/model/game_access.h"
#include "model/db.h"
#include "model/game.h"

inline const DB& bench_db() {
    static const DB db;
    return db;
}

struct BenchGame {
    // `wall_clock` keeps the real clock, for benchmarks of a running window.
    explicit BenchGame(const std::string& name, uint64_t seed = 7, bool wall_clock = false) {
        dir = std::filesystem::temp_directory_path() / ("ferrovane_bench_" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        opts.save_path = (dir / Game::SAVE_NAME).string();
        opts.seed = seed;
        if (!wall_clock) opts.clock = [this] { return clock; };
        opts.log = [](const std::string&, const std::string&) {};
        game = std::make_unique<Game>(bench_db(), opts);
    }
    ~BenchGame() {
        game.reset();
        std::filesystem::remove_all(dir);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    Game& g() { return *game; }
    GameState& state() { return state_of(*game); }

    std::filesystem::path dir;
    double clock = 1.8e9;
    GameOptions opts;
    std::unique_ptr<Game> game;
};
