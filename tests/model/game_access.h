#pragma once
// The tests' and benchmarks' way into a game's insides: setting a state up by hand, drawing from
// its random source, and calling the harvesters' private steps one at a time. The game names this
// struct a friend; nothing in the program defines it.

#include <functional>
#include <string>
#include <vector>

#include "model/game.h"

struct GameTestAccess {
    // A hand on the state is a change the game hears nothing of, so taking the state makes it
    // read afresh what its steps keep between ticks (deposit ends, a harvester's fixed numbers,
    // multipliers, the player's maxima). Take it again after the clock ran rather than keep the
    // reference for changing those.
    static GameState& state(Game& g) {
        g.forget_kept();
        // The history's series are found once per state; a state replaced by hand is another.
        g.stats.forget_series();
        return g.s_;
    }
    static Rng& rng(Game& g) { return g.rng_; }
    // A change notice as the model would send it, for screens under test.
    static void announce(Game& g, Change kind) { g.announce(kind); }
    // Returns once no save is under way in the background, a start's own included.
    static void finish_saves(Game& g) { g.writer_.wait(); }
    // Puts the next autosave a whole period away (for timing frames without it).
    static void hold_autosave(Game& g) { g.save_accum_ = 0.0; }
    // Makes the next frame autosave.
    static void autosave_next_frame(Game& g) { g.save_accum_ = Game::AUTOSAVE_REAL; }

    static void begin_harvest_step(Game& g, bool gather) {
        g.harvesting._begin_harvest_step(gather);
    }
    static void process_harvester(Game& g, Harvester& h, double t0, double dt) {
        g.harvesting._process_harvester(h, t0, dt);
    }
    static Harvester* harvester(Game& g, const std::string& uid) {
        g.forget_kept();
        return g.harvesting._harvester(uid);
    }
    static double svc_t(const Game& g, const Harvester& h, double t, bool until) {
        return g.harvesting._svc_t(h, t, until);
    }
    static int64_t maint_cost_to(const Game& g, const std::vector<Harvester>& list, double t) {
        return g.harvesting._maint_cost_to(list, t);
    }
    static double affordable_hours(double hours, double budget,
                                   const std::function<double(double)>& cost) {
        return Harvesting::_affordable_hours(hours, budget, cost);
    }
};

// The mutable state of a game under test.
inline GameState& state_of(Game& g) {
    return GameTestAccess::state(g);
}
inline const GameState& state_of(const Game& g) {
    return g.state();
}
