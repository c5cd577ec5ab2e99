// The planets, the kinds of settlement and the settlements that stand on each map.
#include "db.h"

// Rows name only the fields they have; the rest keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

void DB::_init_world() {
    // The keys here, in PLANETS and in SETTLEMENTS are the same three strings and have to stay in
    // step. Dev::dev_teleport, for one, finds a settlement first and then calls PLANETS.at with
    // the same planet key, which throws if that planet has settlements but no entry in PLANETS.
    PLANET_ORDER = {"kessra", "valun", "orrin"};
    // No class is listed for all three planets, so moving one between lists changes where players
    // must travel: petrofuel stands only under kessra, hardwood only under valun and titanium only
    // under orrin.
    PLANETS = {
        {"kessra",
         {.name = "Kessra",
          .desc = "Sun-scoured dune world. Rich in ores, gems and solar flux.",
          .tint = "#d9a066",
          .classes = {"iron", "copper", "igneous", "crystal", "radioactive", "petrofuel",
                      "inert_gas", "water", "fiber", "solar", "aurum", "metamorphic", "amorphous",
                      "solvent", "cereal", "resin"}}},
        {"valun",
         {.name = "Valun Prime",
          .desc = "Temperate forest world with deep river basins.",
          .tint = "#6fbf5a",
          .classes = {"steel", "aluminum", "sedimentary", "polymer", "reactive_gas", "water",
                      "hardwood", "softwood", "fiber", "wind", "cobalt_steel", "resin", "fungal",
                      "cereal", "geothermal", "solvent"}}},
        {"orrin",
         {.name = "Orrin's Drift",
          .desc = "Frozen rim world. Harsh, but its metals run pure.",
          .tint = "#a8d4ec",
          .classes = {"iron", "steel", "copper", "aluminum", "crystal", "radioactive", "polymer",
                      "inert_gas", "reactive_gas", "softwood", "wind", "titanium", "exotic_gas",
                      "geothermal", "amorphous", "fungal", "cobalt_steel"}}},
    };

    // From city to outpost, core and civ_r shrink while civ_min rises. The keys are what a
    // settlement's type field must spell, and "outpost" has to stay because settlement_type falls
    // back on it.
    SETTLEMENT_TYPES = {
        {"city", {.name = "City", .core = 650.0, .civ_r = 3000.0, .civ_min = 0.06}},
        {"village", {.name = "Village", .core = 380.0, .civ_r = 1800.0, .civ_min = 0.3}},
        {"outpost", {.name = "Outpost", .core = 220.0, .civ_r = 900.0, .civ_min = 0.65}},
    };

    // All three cities share this list. Factories::sold_here searches a settlement's vendors for
    // "shipwright", and no village or outpost has it, so dropping it here would leave nowhere to
    // buy a factory.
    const std::vector<std::string> city_vendors = {"bazaar", "outfitter", "shipwright", "broker"};
    // Each planet has exactly one entry with starport set, its city, and lists it first, so both
    // the search in starport and its fallback arrive at the city. Entries that leave starport out
    // rely on the field's default. Ids need to be unique within a planet, since a lookup stops at
    // the first match.
    SETTLEMENTS = {
        {"kessra",
         {
             {.id = "port_halvek",
              .name = "Port Halvek",
              .type = "city",
              .x = 0,
              .y = 0,
              .starport = true,
              .band = {1, 2},
              .vendors = city_vendors,
              .desc = "Kessra's sprawling starport and trade hub."},
             {.id = "dustwell",
              .name = "Dustwell",
              .type = "village",
              .x = -3500,
              .y = 2500,
              .band = {2, 4},
              .vendors = {"provisioner", "trader"},
              .desc = "A well-town of moisture farmers. Pays well for food and medicine."},
             {.id = "tamar",
              .name = "Tamar Crossing",
              .type = "village",
              .x = 3300,
              .y = -2900,
              .band = {3, 5},
              .vendors = {"tinker", "trader"},
              .desc = "Caravan stop full of machinists hungry for components."},
             {.id = "sunscar",
              .name = "Sunscar Outpost",
              .type = "outpost",
              .x = 4300,
              .y = 4200,
              .band = {5, 7},
              .vendors = {"armorer"},
              .desc = "Hunters' camp at the edge of behemoth country."},
         }},
        {"valun",
         {
             {.id = "greenhaven",
              .name = "Greenhaven",
              .type = "city",
              .x = -400,
              .y = 500,
              .starport = true,
              .band = {3, 4},
              .vendors = city_vendors,
              .desc = "Timber capital and Valun's starport."},
             {.id = "mossford",
              .name = "Mossford",
              .type = "village",
              .x = 3100,
              .y = 3200,
              .band = {4, 6},
              .vendors = {"provisioner", "trader"},
              .desc = "Riverside farming village."},
             {.id = "riverbend",
              .name = "Riverbend",
              .type = "village",
              .x = -3800,
              .y = -2700,
              .band = {5, 7},
              .vendors = {"tinker", "trader"},
              .desc = "Mill town that runs on salvaged machinery."},
             {.id = "thornwatch",
              .name = "Thornwatch",
              .type = "outpost",
              .x = 4200,
              .y = -4300,
              .band = {7, 9},
              .vendors = {"armorer"},
              .desc = "Palisade fort deep in stalker territory."},
         }},
        {"orrin",
         {
             {.id = "frosthold",
              .name = "Frosthold",
              .type = "city",
              .x = 0,
              .y = -700,
              .starport = true,
              .band = {6, 7},
              .vendors = city_vendors,
              .desc = "Domed city and the rim's only starport."},
             {.id = "icemere",
              .name = "Icemere",
              .type = "village",
              .x = -3500,
              .y = 3000,
              .band = {7, 9},
              .vendors = {"provisioner", "trader"},
              .desc = "Ice-fishing village on a frozen lake."},
             {.id = "pale_hollow",
              .name = "Pale Hollow",
              .type = "outpost",
              .x = 3800,
              .y = 3500,
              .band = {9, 11},
              .vendors = {"armorer", "trader"},
              .desc = "Mammoth hunters' winter camp."},
             {.id = "wyrmrest",
              .name = "Wyrmrest Camp",
              .type = "outpost",
              .x = -4400,
              .y = -4400,
              .band = {11, 13},
              .vendors = {"armorer"},
              .desc = "Only the bold camp this close to the glacier wyrms."},
         }},
    };
}

// Gives null for an unknown planet as well as for an id that stands on another planet: "valun"
// with "dustwell" finds nothing. Callers test for that, as Dev::dev_teleport does.
const Settlement* DB::settlement(const std::string& planet, const std::string& id) const {
    auto it = SETTLEMENTS.find(planet);
    if (it == SETTLEMENTS.end()) return nullptr;
    // Bound by reference because the address is handed out: it must point into the table, where a
    // copy would be gone on return.
    for (const auto& st : it->second)
        if (st.id == id) return &st;
    return nullptr;
}

// Factories::sold_here uses this to bring the planet's city vendors to a player outside town when
// vendors_anywhere is on.
const Settlement* DB::starport(const std::string& planet) const {
    auto it = SETTLEMENTS.find(planet);
    // The empty test guards the front() call below, which is undefined on an empty list.
    if (it == SETTLEMENTS.end() || it->second.empty()) return nullptr;
    for (const auto& st : it->second)
        if (st.starport) return &st;
    // A planet without a flagged starport answers with its first settlement, so null is left for
    // an unknown planet or one with no settlements.
    return &it->second.front();
}

// Returns a reference into the table, so callers need no null check. An unlisted type such as
// "camp" is treated as an outpost, with core 220, civ_r 900 and civ_min 0.65.
const SettlementType& DB::settlement_type(const Settlement& st) const {
    auto it = SETTLEMENT_TYPES.find(st.type);
    // at() rather than [], which a const map does not offer; it throws if the "outpost" row is
    // ever removed.
    return it != SETTLEMENT_TYPES.end() ? it->second : SETTLEMENT_TYPES.at("outpost");
}
