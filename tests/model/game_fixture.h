#pragma once
// One way for every model test to make a Game: a fixed seed, a fresh save folder that is removed
// afterwards, and a wall clock the test moves by hand.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game_access.h"
#include "model/db.h"
#include "model/game.h"

// Every change notice a game sends, in order.
struct Kinds {
    explicit Kinds(Game& g)
        : conn(g.changed.connect(
              [this](Change k) { list.push_back(std::string(change_name(k))); })) {}
    int count(const std::string& k) const {
        return static_cast<int>(std::count(list.begin(), list.end(), k));
    }
    std::vector<std::string> list;
    Connection conn;
};

inline const DB& shared_db() {
    static const DB db;
    return db;
}

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        dir = std::filesystem::temp_directory_path() /
              ("ferrovane_test_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }

    void TearDown() override {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Forgets every file of the save folder, for a table of cases that each start from nothing.
    void fresh_dir() {
        game.reset();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }

    std::string save_path() const { return (dir / Game::SAVE_NAME).string(); }

    GameOptions options(bool start = true) {
        GameOptions o;
        o.save_path = save_path();
        o.seed = seed;
        o.clock = [this] { return clock; };
        o.log = [this](const std::string& level, const std::string& line) {
            logs.emplace_back(level, line);
        };
        o.start = start;
        return o;
    }

    // Starts (or restarts, as after closing the program) a game on the fixture's save folder. A
    // start saves what it loaded on the writer's thread; the test goes on once that has landed,
    // since what most tests look at next is the folder a start leaves.
    Game& start_game(bool start = true) {
        game.reset();
        game = std::make_unique<Game>(shared_db(), options(start));
        GameTestAccess::finish_saves(*game);
        return *game;
    }

    // Stops the game, lets `seconds` of real time pass and starts it again.
    Game& restart_after(double seconds) {
        game.reset();
        clock += seconds;
        return start_game();
    }

    std::filesystem::path dir;
    double clock = 1.8e9;
    uint64_t seed = 12345;
    std::vector<std::pair<std::string, std::string>> logs;
    std::unique_ptr<Game> game;
};
