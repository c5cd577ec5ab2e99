// The vendors of the settlements and the basic gear they sell. The starting knife and stimpacks
// are made from the gear too.
#include <algorithm>

#include "db.h"

// Rows name only the fields they have; the rest keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

void DB::_init_market() {
    // Price and the item's value are separate numbers: each row with a price costs more than the
    // item's value, even raised by the highest rate a vendor lists for its kind. The carbine costs
    // 2500, against 700 x 1.35 = 945. Keep that gap when tuning either side. The knife has price 0
    // and stands in no vendor's stock. Designated initializers must follow the order in which the
    // fields are declared.
    BASIC_GEAR = {
        {"knife",
         {.item = {.name = "Survival Knife",
                   .kind = ItemKind::weapon,
                   .value = 40,
                   .wmin = 14,
                   .wmax = 28,
                   .speed = 2.0,
                   .hit = 0.05,
                   .dtype = Damage::slashing,
                   .quals = {},
                   .wclass = "blade"},
          .price = 0}},
        {"carbine",
         {.item = {.name = "Frontier Carbine",
                   .kind = ItemKind::weapon,
                   .value = 700,
                   .wmin = 34,
                   .wmax = 62,
                   .speed = 3.0,
                   .hit = 0.08,
                   .dtype = Damage::piercing,
                   .quals = {"precise"},
                   .wclass = "rifle"},
          .price = 2500}},
        {"club",
         {.item = {.name = "Hardwood Cudgel",
                   .kind = ItemKind::weapon,
                   .value = 50,
                   .wmin = 16,
                   .wmax = 32,
                   .speed = 2.6,
                   .hit = 0.04,
                   .dtype = Damage::blunt,
                   .quals = {},
                   .wclass = "club"},
          .price = 250}},
        {"pistol",
         {.item = {.name = "Frontier Slug Pistol",
                   .kind = ItemKind::weapon,
                   .value = 400,
                   .wmin = 20,
                   .wmax = 34,
                   .speed = 1.7,
                   .hit = 0.06,
                   .dtype = Damage::piercing,
                   .quals = {"rapid"},
                   .wclass = "pistol"},
          .price = 1400}},
        {"stim",
         {.item = {.name = "Basic Stimpack", .kind = ItemKind::medicine, .value = 25, .heal = 110},
          .price = 60}},
        {"starfighter",
         {.item = {.name = "Surplus Starfighter",
                   .kind = ItemKind::ship,
                   .value = 1500,
                   .hull = 80,
                   .shield = 20,
                   .laser = 8,
                   .rof = 3.5,
                   .agility = 0.9,
                   .twin = false},
          .price = 3500}},
        {"torpedo",
         {.item = {.name = "Surplus Torpedo", .kind = ItemKind::ordnance, .value = 30, .bomb = 35},
          .price = 120}},
        {"field_cap",
         {.item = {.name = "Field Cap",
                   .kind = ItemKind::armor,
                   .value = 30,
                   .slot = "head",
                   .armor = 0.01,
                   .mobility = 0.6,
                   .b_hit = 0.01},
          .price = 150}},
        {"work_gloves",
         {.item = {.name = "Work Gloves",
                   .kind = ItemKind::armor,
                   .value = 30,
                   .slot = "hands",
                   .armor = 0.01,
                   .mobility = 0.6,
                   .b_dmg = 0.01},
          .price = 150}},
        {"trail_boots",
         {.item = {.name = "Trail Boots",
                   .kind = ItemKind::armor,
                   .value = 40,
                   .slot = "feet",
                   .armor = 0.01,
                   .mobility = 0.6,
                   .b_stride = 0.03},
          .price = 200}},
        {"canvas_pants",
         {.item = {.name = "Canvas Work Pants",
                   .kind = ItemKind::armor,
                   .value = 40,
                   .slot = "legs",
                   .armor = 0.015,
                   .mobility = 0.6,
                   .b_hp = 10.0},
          .price = 200}},
    };

    // Buys and mult hold kind names, with "*" for any kind; stock holds ids, some of them
    // BASIC_GEAR keys and others, such as "harv_mineral" and "factory", not. The outfitter and the
    // broker list no kinds, so rate_for() gives 0.0 there for whatever is offered. The resources
    // number stands apart: neither buys_kind() nor rate_for() reads it.
    VENDORS = {
        {"bazaar", {.name = "Grand Bazaar", .buys = {"*"}}},
        {"outfitter",
         {.name = "Outfitter",
          .stock = {"club", "pistol", "harv_mineral", "harv_chemical", "harv_flora", "harv_gas",
                    "harv_water", "harv_energy", "carbine", "stim"}}},
        {"shipwright",
         {.name = "Shipwright's Office",
          .buys = {"item", "ship", "ordnance"},
          .mult = {{"item", 1.1}, {"ship", 1.2}, {"ordnance", 1.2}},
          .stock = {"factory", "starfighter", "torpedo"}}},
        {"broker", {.name = "Commodities Broker", .resources = 1.0}},
        {"provisioner",
         {.name = "Provisioner",
          .buys = {"food", "medicine"},
          .mult = {{"food", 1.35}, {"medicine", 1.3}},
          .stock = {"stim"}}},
        {"trader",
         {.name = "General Trader", .buys = {"*"}, .mult = {{"*", 0.85}}, .resources = 0.8}},
        {"tinker",
         {.name = "Tinker's Workshop",
          .buys = {"component", "harvester", "item", "scanner", "vehicle"},
          .mult = {{"component", 1.3},
                   {"harvester", 1.25},
                   {"item", 1.0},
                   {"scanner", 1.3},
                   {"vehicle", 1.25}},
          .stock = {"harv_mineral", "harv_energy"}}},
        {"armorer",
         {.name = "Armorer",
          .buys = {"weapon", "armor", "medicine"},
          .mult = {{"weapon", 1.35}, {"armor", 1.35}, {"medicine", 1.1}},
          .stock = {"stim", "field_cap", "work_gloves", "canvas_pants", "trail_boots"},
          .resources = 0.7}},
    };
    // The id is copied from the key once the table is filled, so a Vendor reached through a
    // pointer still knows its own id and the two cannot differ.
    for (auto& [id, v] : VENDORS) v.id = id;
}

// Hands out a pointer into the table, not a copy, so it is good only as long as the entry stays
// there.
const Vendor* DB::vendor(const std::string& id) const {
    auto it = VENDORS.find(id);
    // An unknown id gives null, which the caller has to check before using the result.
    return it == VENDORS.end() ? nullptr : &it->second;
}

// Tells whether the vendor takes a kind at all; rate_for() relies on it as its gate.
bool Vendor::buys_kind(const std::string& kind) const {
    // A "*" accepts any string, even one that is no kind. An empty list matches nothing, since
    // any_of is false on an empty range.
    return std::any_of(buys.begin(), buys.end(),
                       [&](const std::string& k) { return k == "*" || k == kind; });
}

// Finds the rate in three steps: the kind's own entry, then the "*" entry, then 1.0. The armorer
// gives 1.35 for "weapon", the trader 0.85 for "food" through its "*", and the bazaar, which has
// no rates, 1.0.
double Vendor::rate_for(const std::string& kind) const {
    // This has to come first: without it a kind the vendor refuses would fall through to the 1.0
    // at the end. The armorer gives 0.0 for "food".
    if (!buys_kind(kind)) return 0.0;
    // A pointer tells "no wildcard entry" apart from a wildcard whose rate is 0.
    const double* any = nullptr;
    for (const auto& [k, m] : mult) {
        // An exact entry returns at once, while the wildcard is only remembered, so the exact one
        // wins wherever the two stand in the list.
        if (k == kind) return m;
        if (k == "*") any = &m;
    }
    // A kind that is bought but has no rate of its own needs no entry in mult.
    return any ? *any : 1.0;
}
