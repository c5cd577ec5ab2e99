#pragma once
// The developer's tools: one-off cheats that hand out credits, levels, items and resources,
// service every harvester, fast-forward the clock, respawn deposits, spawn creatures and move the
// player anywhere. They sit beside the developer settings of the core (multipliers and switches
// that rules all over the game read) and are reached from the developer menu, which any player may
// open. Every action returns the message the player sees, like any other action of the game.

#include <cstdint>
#include <string>
#include <vector>

#include "model/subsystem.h"

class Dev : public Subsystem {
  public:
    explicit Dev(Game& game) : Subsystem(game) {}

    // A fast-forward runs the clock in steps of this many game seconds, the last one shorter.
    static constexpr double ADVANCE_STEP = 600.0;
    // What a spawned node looks like: one hotspot this wide and this strong, for a day.
    static constexpr double NODE_RADIUS = 900.0;
    static constexpr double NODE_PEAK = 100.0;
    static constexpr double NODE_LIFE = 24 * 3600.0;
    // Supplies every harvester is topped up to.
    static constexpr double SERVICE_SUPPLY = 5000.0;
    // Metres east of the player that a spawned creature appears.
    static constexpr double CREATURE_OFFSET = 40.0;

    Result dev_credits(int64_t n);
    Result dev_set_levels(int level);
    Result dev_craft_xp(int n);
    Result dev_heal();
    Result dev_give_ship();
    Result dev_unlock_missions();
    // `quality` is "random", "great" or "perfect"; an unknown class makes nothing and says nothing.
    Result dev_spawn_node(const std::string& cls, const std::string& quality);
    Result dev_give_resources(int n, bool all_planets);
    Result dev_give_all_items(double q);
    Result dev_give_basics();
    Result dev_service_harvesters();
    Result dev_fill_hoppers();
    // Runs the clock as ticks would, without `ticked`; each kind of change is announced once at
    // the end, then "all". Nothing happens for a span that is not a positive number.
    // A fast-forward of at most a year of game time; a longer or non-positive span does nothing.
    static constexpr double MAX_ADVANCE_HOURS = 8760.0;
    Result dev_advance(double hours);
    Result dev_reroll_spawns();
    Result dev_reroll_demand();
    Result dev_spawn_creature(const std::string& species, int level);
    Result dev_teleport(const std::string& planet, const std::string& settlement);

    // The levels the creature picker offers for a species' base level: two below (at least 1),
    // the base, three above and 15, each once, in that order.
    static std::vector<int> creature_level_choices(int base);

  private:
    void _full_vitals();
};
