#pragma once
// The base of every part of the game that owns a family of rules (the world, the items, the
// harvesters, ...). A subsystem belongs to one Game: it reads the tables, draws from the game's one
// random source and changes the state, which only model code may write. Screens never see the
// mutable state; they read `Game::state()` and ask for changes through the subsystems' operations.

#include <cstdint>

#include "model/change.h"
#include "model/game_event.h"
#include "model/result.h"

class Game;
class DB;
class Rng;
struct GameState;

class Subsystem {
  public:
    Subsystem(const Subsystem&) = delete;
    Subsystem& operator=(const Subsystem&) = delete;

  protected:
    explicit Subsystem(Game& game);
    ~Subsystem() = default;

    // Tells every screen that watches `kind` that it changed.
    void announce(Change kind) const;
    // Tells the game's listeners what just happened (a sale, a placed harvester, ...).
    void raise(GameEvent e) const;
    // Gathers notices instead of sending them until the matching release, which sends each kind
    // once (see Game::hold_notices).
    void hold_notices() const;
    void release_notices() const;

    Game& game;
    const DB& db;
    GameState& s;
    Rng& rng;
};
