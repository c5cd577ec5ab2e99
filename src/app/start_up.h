#pragma once
// The start of the program, up to the point where the window can be built. Making the tables,
// reading a large save and catching up an absence of days take about as long as starting Qt and
// loading the fonts, and neither needs the other: the model is made on a thread of its own while
// the window's side starts, and the window is built once both are ready. The model has no tie to
// the thread it was made on, and the window only touches it once that thread is done.
//
// The save is only read once the application exists: a program that cannot open its window (no
// display) ends there without having touched the save folder. The tables need nothing
// and are made meanwhile, and so are the save's bytes read, on a thread of their own: reading
// needs no mark, and the load, under its mark, takes them if the file is still the one read.
//
// The program and the start-up benchmark both start this way, so the benchmark times the start a
// player waits for.

#include <QSize>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "model/db.h"
#include "model/game.h"
#include "model/save_file.h"

class StartUp {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts making the tables on the start's own thread.
    explicit StartUp(GameOptions opts);
    // Waits for the start's thread; a game that was never let load is not made. The game goes
    // with this object.
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    // Lets the start's thread go on to the game, once the tables are made: loaded, caught up,
    // its save under way. Called once the application exists.
    void load();

    // What the window's side gets ready while the model is made: the sky of the save's planet
    // for a window of this size, on a thread of its own as soon as the save names it (the sky is
    // most of the first frame's paint, and the save is read long before the game is made of
    // it); here, the bundled fonts, which the first measuring of any text would otherwise load,
    // and then, for as long as the model or its sky is not ready, the faces the window's bars
    // are drawn in at their sizes (each is set up once, and drawing takes that from the first
    // frame). Needs the application. The sky is handed over with the game (game()).
    void prepare_window(const QSize& window, qreal dpr);

    // Waits for the game; what making it threw is thrown here.
    Game& game();

    // When the tables and the game were ready, for the benchmark's milestones.
    Clock::time_point tables_ready() const { return tables_ready_; }
    Clock::time_point game_ready() const { return game_ready_; }

  private:
    void _keep_off_this_core(std::thread& thread);
    void _let(bool load);
    void _join();

    std::optional<DB> db_;
    // Made after the tables it reads and gone before them.
    std::optional<Game> game_;
    std::exception_ptr error_;
    std::atomic<bool> done_{false};
    Clock::time_point tables_ready_, game_ready_;

    std::mutex mutex_;
    std::condition_variable let_;
    // Told when the save's planet is read and when the start's thread is done.
    std::condition_variable read_;
    std::optional<std::string> planet_;
    // Unset until load() (true) or the end of the start without it (false).
    std::optional<bool> load_;

    std::thread thread_;
    // Reads the save's bytes while the tables are made; joined by the load, which alone takes
    // them, or at the end.
    std::thread ahead_;
    SaveFile::TextAhead text_ahead_;
    // Makes the sky of the save's planet once the save names it (prepare_window).
    std::thread sky_;
    std::atomic<bool> sky_done_{false};
};
