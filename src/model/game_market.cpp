// Vendors and demand. Only what a new game needs is here so far: the basic gear of the starting
// loadout and the demand roll, which has no schematics to price yet.

#include "model/game.h"

Item Game::make_basic_gear(const std::string& key) const {
    auto row = db.BASIC_GEAR.find(key);
    if (row == db.BASIC_GEAR.end()) return {};
    const BasicGear& g = row->second;
    Item it;
    it.count = 1;
    it.schem = "";
    it.name = g.name;
    it.kind = g.kind;
    it.quality = 0.3;
    it.value = g.value;
    it.wmin = g.wmin;
    it.wmax = g.wmax;
    it.speed = g.speed;
    it.hit = g.hit;
    it.dtype = g.dtype;
    it.quals = g.quals;
    it.wclass = g.wclass;
    it.slot = g.slot;
    it.armor = g.armor;
    it.mobility = g.mobility;
    it.b_hit = g.b_hit;
    it.b_dmg = g.b_dmg;
    it.b_stride = g.b_stride;
    it.b_hp = g.b_hp;
    it.heal = g.heal;
    it.hull = g.hull;
    it.shield = g.shield;
    it.laser = g.laser;
    it.rof = g.rof;
    it.agility = g.agility;
    it.twin = g.twin;
    it.bomb = g.bomb;
    // Bought stimpacks and torpedoes pile into one stack; every other purchase is its own entry.
    if (key == "stim") it.stack_key = "basic_stim";
    if (key == "torpedo") it.stack_key = "basic_torpedo";
    return it;
}

void Game::roll_demand() {
    s.demand.clear();
    s.demand_until = gt() + DEMAND_PERIOD;
    announce("market");
}
