// Vendors and demand. Only what a new game needs is here so far: the basic gear of the starting
// loadout and the demand roll over every schematic.

#include "model/market.h"

#include <algorithm>
#include <cmath>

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
    // Every schematic gets a fresh factor; nothing carries over. Rolling over the map the last roll
    // left, when it holds exactly the catalogue, writes in place instead of building a new map on
    // every roll of a long catch-up.
    if (s.demand.size() != db.SCHEMATICS.size() ||
        !std::equal(s.demand.begin(), s.demand.end(), db.SCHEMATICS.begin(),
                    [](const auto& a, const auto& b) { return a.first == b.first; })) {
        s.demand.clear();
        for (const auto& [id, sc] : db.SCHEMATICS) s.demand.emplace_hint(s.demand.end(), id, 1.0);
    }
    // Held to two decimals, halves upward.
    for (auto& [id, d] : s.demand) d = std::floor(rng.uniform(0.7, 1.5) * 100.0 + 0.5) / 100.0;
    s.demand_until = game.gt() + DEMAND_PERIOD;
    announce(Change::market);
}

void Market::step(double, double) {
    if (game.gt() >= s.demand_until) roll_demand();
}
