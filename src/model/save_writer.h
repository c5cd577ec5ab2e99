#pragma once
// Writes the save on a thread of its own, so that the autosave of a large game costs the frame only
// a copy of the state. The writer turns the copy into the save's text and hands it to the save
// file, which keeps every guarantee it has on the game thread (a temporary file, flushed to the
// disk, the previous save kept as the backup, the rename, the folder flushed). Writes run one after
// another in the order they were handed over; a copy still waiting when a newer one arrives is
// replaced by it, so the file always ends with the newest state and no write overtakes another.
//
// The save a start makes of the game it has just loaded is written here too, so the window opens
// without waiting for it. It is never replaced by a later copy: it lands first, and makes the
// loaded file the backup, before any state the player has touched is written.
//
// Only the writer touches the save file while it is busy: the game waits for it (`wait`) before
// it writes, reads, removes or moves a save itself, and before it closes. Failures are kept for the
// game thread, which logs them: nothing from here calls back into the game.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/game_state.h"
#include "model/save_file.h"

// The state as the save file's text: compact JSON, one object, written straight from the records
// (game_state.cpp).
std::string save_text(const GameState& s);

class SaveWriter {
  public:
    explicit SaveWriter(SaveFile& file) : file_(file) {}
    // Finishes the write under way and the one waiting: quitting never cuts a save short.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Hands a copy of the state over to be written.
    void submit(GameState snapshot);
    // Hands over the copy of a game a start has just loaded: written before anything handed over
    // later.
    void submit_loaded(GameState snapshot);
    // Returns once nothing is being written or waiting.
    void wait();
    // How each write since the last call ended, oldest first: why it failed, or "" when it
    // landed.
    std::vector<std::string> take_results();
    // Why the writes since the last call failed, oldest first.
    std::vector<std::string> take_errors();

  private:
    struct Job {
        GameState state;
        bool loaded = false;
    };
    void _queue(Job job);
    void _run();

    SaveFile& file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // At most two: a start's copy, which is never replaced, and the newest copy after it.
    std::deque<Job> waiting_;
    bool busy_ = false;
    bool stop_ = false;
    std::vector<std::string> results_;
    // Started with the first write, so a game that never saves in the background has no thread.
    std::thread thread_;
};
