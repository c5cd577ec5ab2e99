#pragma once
// Factories: buildings that repeat a blueprint, run by run, while the game runs and while it is
// closed. Nothing is built from blueprints yet, so a step changes nothing.

#include "model/game_state.h"
#include "model/subsystem.h"

class Factories : public Subsystem {
  public:
    explicit Factories(Game& game) : Subsystem(game) {}

    // The clock's part, after the harvesters: every factory works its span. Announces "items" and
    // "factories" when one made something or stopped (not during a catch-up).
    void step(double t0, double dt);

  private:
    // One step of a factory; true when it made something or stopped.
    bool _process_factory(Factory& f, double dt);
};
