#pragma once
// The start of the program, up to the point where the window can be built. Making the tables,
// reading a large save and catching up an absence of days take about as long as starting Qt and
// loading the fonts, and neither needs the other: the model is made on a thread of its own while
// the window's side starts, and the window is built once both are ready. The model has no tie to
// the thread it was made on, and the window only touches it once that thread is done.
//
// The program and the start-up benchmark both start this way, so the benchmark times the start a
// player waits for.

#include <atomic>
#include <chrono>
#include <exception>
#include <optional>
#include <thread>

#include "model/db.h"
#include "model/game.h"

class StartUp {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts making the tables and the game (loaded, caught up, its save under way) on the
    // start's own thread.
    explicit StartUp(GameOptions opts);
    // Waits for the start's thread if nothing has yet; the game goes with this object.
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    // What the window's side gets ready while the model is made: the bundled fonts, which the
    // first measuring of any text would otherwise load, and then, for as long as the model is
    // not ready, the faces the window's bars are drawn in at their sizes (each is set up once,
    // and drawing takes that from the first frame). Needs the application.
    void prepare_window();

    // Waits for the game; what making it threw is thrown here.
    Game& game();

    // When the tables and the game were ready, for the benchmark's milestones.
    Clock::time_point tables_ready() const { return tables_ready_; }
    Clock::time_point game_ready() const { return game_ready_; }

  private:
    void _join();

    std::optional<DB> db_;
    // Made after the tables it reads and gone before them.
    std::optional<Game> game_;
    std::exception_ptr error_;
    std::atomic<bool> done_{false};
    Clock::time_point tables_ready_, game_ready_;
    std::thread thread_;
};
