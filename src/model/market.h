#pragma once
// Trade: the vendors of the settlements, the basic gear they sell and the galactic demand that
// scales what crafted goods are worth. So far it holds the starting loadout's gear and the demand
// roll, which has no schematics to price yet.

#include <string>

#include "model/game_state.h"
#include "model/subsystem.h"

class Market : public Subsystem {
  public:
    explicit Market(Game& game) : Subsystem(game) {}

    // The clock's part: demand re-rolls when its period is over.
    void step(double t0, double dt);

    static constexpr double DEMAND_PERIOD = 8 * 3600.0;
    Item make_basic_gear(const std::string& key) const;
    void roll_demand();
};
