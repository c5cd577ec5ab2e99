#pragma once
// The game model's core: the one GameState, its save file, the clock that drives every rule, the
// change notices, the player and developer settings, levels and the shared formatters. Each family
// of rules lives in a subsystem object held here (`game.world`, `game.harvesting`, ...); screens
// call those operations, which change the state, return a message for the player and announce what
// changed. Nothing here knows about the window.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/change.h"
#include "model/crafting.h"
#include "model/db.h"
#include "model/dev.h"
#include "model/factories.h"
#include "model/game_event.h"
#include "model/game_state.h"
#include "model/gear.h"
#include "model/guide.h"
#include "model/harvesting.h"
#include "model/hunting.h"
#include "model/items.h"
#include "model/market.h"
#include "model/rng.h"
#include "model/save_file.h"
#include "model/save_writer.h"
#include "model/signal.h"
#include "model/space.h"
#include "model/stats.h"
#include "model/world.h"

// How a Game is made. The app passes the real save path and clock; tests pass a temporary folder,
// a fixed seed and a clock they can move.
struct GameOptions {
    std::string save_path = "ferrovane_save.json";
    std::optional<uint64_t> seed;
    // Wall-clock seconds since the Unix epoch; the system clock when empty.
    std::function<double()> clock;
    // Receives the two log lines of the game ("warning" or "info", and the text). Standard error
    // when empty.
    std::function<void(const std::string& level, const std::string& line)> log;
    // Start up at once: load the save (or begin a new game). Off only in tests that need to
    // listen before start-up.
    bool start = true;
    // Told the planet of a save being loaded as soon as its text is parsed, on the thread that
    // loads it, well before the game is made of it: the window's side can get ready to draw that
    // planet meanwhile. Only a likely planet: the file may yet turn out unusable, and the
    // catch-up may land the player elsewhere.
    std::function<void(std::string_view planet)> planet_read;
    // Reads the bytes of a save or backup being loaded, under its load mark; SaveFile::read_text
    // when empty. The start hands the load the bytes it read ahead of the mark through this.
    std::function<std::optional<std::string>(const std::string& path)> read_text;
};

class Game {
  public:
    explicit Game(const DB& db, GameOptions opts = {});
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    const DB& db;

  private:
    // Declared before the subsystems, which keep references to them.
    GameState s_;
    Rng rng_;

  public:
    // ---- the subsystems, each with the operations of its family ----
    World world;
    Items items;
    Gear gear;
    Harvesting harvesting;
    Crafting crafting;
    Factories factories;
    Market market;
    Hunting hunting;
    Space space;
    Dev dev;
    Stats stats;
    Guide guide;

    // ---- notices ----
    Signal<Change> changed;
    Signal<> ticked;
    Signal<const std::string&> notify;
    // What just happened, as it happens (game_event.h).
    Signal<GameEvent> events;

    // The whole state, for reading. Only the subsystems change it.
    const GameState& state() const { return s_; }
    // Grows each time the state is replaced whole (a new game, a load). A screen that keeps an id
    // from the state compares it, since a new game hands out the same ids again.
    int generation() const { return generation_; }
    // Texts the main screen shows as dialogs when it starts (the welcome note, the away report);
    // handing them over empties the list.
    std::vector<std::string> take_pending_notes();
    const std::vector<std::string>& pending_notes() const { return pending_notes_; }

    // ---- state, save file, settings (game.cpp) ----
    static constexpr int SAVE_VERSION = 1;
    static constexpr const char* SAVE_NAME = "ferrovane_save.json";
    static constexpr const char* SAVE_WORKS_AGAIN = "Saving works again: your game is saved.";
    // Loads the save, or starts a new game when there is no usable one. The loaded game is saved
    // again on the writer's thread: it may still be under way when this returns.
    void start();
    void new_game();
    // Writes the state; false (and a logged warning) when the file could not be written. Waits for
    // a save under way in the background first.
    bool save_game();
    // Saves without holding up the frame: the state is copied here and written on the writer's
    // thread. A failure is logged at a later frame, or by the next save_game.
    void save_in_background();
    bool load_game();
    void reset_game();
    bool setting(const std::string& name) const;
    void set_setting(const std::string& name, bool on);
    SoundSettings sound_settings() const { return s_.sound.value_or(SoundSettings{}); }
    void set_sound_settings(const SoundSettings& v);
    // How the game is shown; the defaults until the player changes them. Setting keeps the text
    // size in its range and an unknown palette as the standard one, and announces "settings".
    ViewSettings view_settings() const;
    void set_view_settings(ViewSettings v);
    double dev_f(DevKey key) const;
    bool dev_on(DevKey key) const;
    void dev_set(DevKey key, DevValue value);
    bool dev_active() const;
    void dev_reset();
    // The next id with a one-letter prefix, from the one counter all ids share.
    std::string new_id(const std::string& prefix);
    const std::string& save_path() const { return save_.path(); }
    // Where tests make a save fail on purpose. No background save is under way once it returns.
    SaveFile& save_file() {
        writer_.wait();
        return save_;
    }

    // ---- clock: frames, ticks and the catch-up (game_clock.cpp) ----
    static constexpr double MAX_OFFLINE_REAL = 259200.0;
    static constexpr double MIN_TIME_SCALE = ::MIN_TIME_SCALE;
    static constexpr double MAX_TIME_SCALE = ::MAX_TIME_SCALE;
    static constexpr double AUTOSAVE_REAL = 20.0;
    // A frame that finds the last tick older than this many real seconds catches up instead.
    static constexpr double STALL_REAL = 5.0;
    double now() const;
    static double wall_now();
    double gt() const { return s_.game_time; }
    void set_time_scale(double scale);
    // Real seconds that `game_seconds` of game time take at the current time scale.
    double real_seconds(double game_seconds) const;
    // One displayed frame, `delta` real seconds after the previous one.
    void frame(double delta);
    void advance(double dt);
    void catch_up(bool report);
    // True while a catch-up replays an absence: steps skip what only a watching player needs.
    bool quiet() const { return quiet_; }
    // What the last catch-up did, for the developer menu and the tests.
    int catch_up_steps() const { return catch_up_steps_; }
    double catch_up_step() const { return catch_up_step_; }
    // What the clock's steps keep from one tick to the next (the harvesters' links to their
    // deposits, the player's maximum vitals, where the demand values lie) is read afresh after
    // this. Every change notice but the market's calls it, and so does replacing the state whole
    // (a new game, a load); a write that sends no notice drops what it touches itself.
    void forget_kept();

    // ---- levels and formatters (game_levels.cpp) ----
    static const std::array<int, 10> LEVEL_XP;
    static int level_for(int64_t xp);
    static int next_level_xp(int64_t xp);
    int survey_level() const;
    int hunt_level() const;
    int pilot_level() const;
    int craft_level() const;
    std::string add_xp(const std::string& key, int64_t amount);
    static std::string fmt_time(double seconds);
    static std::string fmt_num(int64_t n);
    static std::string compass(Vec2 d);
    static std::string fmt_dist(double metres);

  private:
    friend class Subsystem;
    friend struct GameTestAccess;

    // Sends a change notice. Only the model announces: a screen asks for a change through an
    // operation, and the operation says what changed.
    void announce(Change kind) {
        // Re-rolled demand is nothing a step keeps between ticks, and a catch-up rolls it often.
        if (kind != Change::market) forget_kept();
        if (hold_ > 0)
            held_.add(kind);
        else
            changed.emit(kind);
    }
    // A long run of ticks on the player's behalf (a fast-forward) would send the same notices
    // thousands of times and have every screen rebuild for each. While held, notices are only
    // gathered; the last release sends each gathered kind once, in the order of Change, with
    // "all" (when it was among them) last.
    void hold_notices() { ++hold_; }
    // Tells the listeners of `events` what just happened; nothing while a catch-up replays an
    // absence.
    void raise(GameEvent e) const {
        if (!quiet_) events.emit(e);
    }
    void release_notices();

    void _migrate();
    const DevValue& _dev_value(DevKey key) const;
    void _log(const char* level, const std::string& line) const;

    GameOptions opts_;
    SaveFile save_;
    // Declared after the file it writes to, so it finishes before the file goes.
    SaveWriter writer_{save_};
    void _log_background_failures();
    // Logs a failed save, and tells the player when saving stops working and when it works
    // again; `error` is "" for a save that landed.
    void _saved(const std::string& error);
    bool save_failing_ = false;
    std::string save_failure_note_;
    std::vector<std::string> pending_notes_;
    int generation_ = 0;
    // Frame time gathered towards the next tick and the next autosave.
    double accum_ = 0.0;
    double save_accum_ = 0.0;
    bool quiet_ = false;
    int hold_ = 0;
    ChangeSet held_;
    int catch_up_steps_ = 0;
    double catch_up_step_ = 0.0;
    // Keys the loaded file (or the new-game map) did not hold. Migration adds exactly these and
    // never touches a key that exists.
    std::set<std::string> missing_;
    bool has(const std::string& key) const { return missing_.count(key) == 0; }
    void mark_present(const std::string& key) { missing_.erase(key); }
};
