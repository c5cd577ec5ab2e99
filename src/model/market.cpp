// Vendors and demand. Only what a new game needs is here so far: the basic gear of the starting
// loadout and the demand roll, which has no schematics to price yet.

#include "model/market.h"

#include "model/game.h"

Item Market::make_basic_gear(const std::string& key) const {
    auto row = db.BASIC_GEAR.find(key);
    if (row == db.BASIC_GEAR.end()) return {};
    Item it = row->second.item;
    it.count = 1;
    it.schem = "";
    it.props.clear();
    it.quality = 0.3;
    // Bought stimpacks and torpedoes pile into one stack; every other purchase is its own entry.
    if (key == "stim") it.stack_key = "basic_stim";
    if (key == "torpedo") it.stack_key = "basic_torpedo";
    return it;
}

void Market::roll_demand() {
    s.demand.clear();
    s.demand_until = game.gt() + DEMAND_PERIOD;
    announce(Change::market);
}

void Market::step(double, double) {
    if (game.gt() >= s.demand_until) roll_demand();
}
