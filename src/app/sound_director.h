#pragma once
// What the game sounds like, decided in one place: the model's events (a sale, a hit, a placed
// harvester), the operations' results (a refusal buzzes), the window's own moves (a tab, a modal)
// and where the player is (the planet's bed, the flight's) become sounds here, and nowhere else.
// Screens never ask for a sound by name.
//
// The director plays through a SoundSink: the device output in the game, a recorder in tests, or
// nothing at all.

#include <optional>

#include "audio/recipes.h"
#include "model/game_event.h"
#include "model/result.h"
#include "model/signal.h"

class Game;
namespace audio {
struct Levels;
}

class SoundSink {
  public:
    virtual ~SoundSink() = default;
    // `delay` in seconds from now.
    virtual void play(audio::Sound s, float delay) = 0;
    virtual void set_bed(std::optional<audio::Bed> b) = 0;
    virtual void set_levels(const audio::Levels& l) = 0;
    // Paused while the window is in the background or has lost the focus.
    virtual void set_paused(bool paused) = 0;
    // Asked now and then whether the device is still there.
    virtual void check() {}
    // The window's first frame is on the screen: time to get the sounds ready.
    virtual void start() {}
};

// The sound of a game event; none for an event the ear need not hear.
std::optional<audio::Sound> sound_for(GameEvent e);
// The sound of an operation's result shown as a notice; none for a plain "done".
std::optional<audio::Sound> sound_for(ResultKind k);

class SoundDirector {
  public:
    explicit SoundDirector(Game& game);
    SoundDirector(const SoundDirector&) = delete;
    SoundDirector& operator=(const SoundDirector&) = delete;

    // Plays through `sink` from now on (none: silent). The sink is told the levels and the bed
    // at once.
    void set_sink(SoundSink* sink);

    // The window's own moves.
    void result_shown(ResultKind k);
    // A note shown in a dialog at start (the away report, the welcome).
    void note_shown();
    void tab_switched();
    void modal_opened();
    void flight_opened(bool open);
    void set_active(bool active);
    // The first frame is painted; the sink may begin its work now without slowing the start.
    void window_shown();

  private:
    void _play(audio::Sound s, float delay = 0.0f);
    void _follow();

    Game& game_;
    SoundSink* sink_ = nullptr;
    bool flying_ = false;
    Connection on_event_, on_change_, on_tick_;
};
