#pragma once
// What a creature is worth in a fight and after it: its stats from its level and species, the
// level the wilds give at a distance from a settlement, and the corpse a won fight leaves. These
// are plain functions of the tables, so the fight, the hunting grounds and the map all read the
// same numbers.

#include <cstdint>
#include <string>

#include "model/db.h"
#include "model/game_state.h"
#include "model/rng.h"

// A creature's fighting numbers, computed from its level and species and never stored.
struct CreatureStats {
    std::string name;
    int lvl = 1;
    double hp = 0.0;
    double dmin = 0.0;
    double dmax = 0.0;
    double speed = 2.0;  // real seconds between its attacks
    bool aggro = false;
    bool elite = false;
    int xp = 0;
};

// What a won fight leaves behind; held by the Hunt screen while its loot view is open, never saved.
struct Corpse {
    std::string species;
    int lvl = 1;
    bool elite = false;
    int64_t credits = 0;
    int xp = 0;
    // The level-up message when this experience raised the Hunter level, else "".
    std::string levelup;
    bool harvested = false;
    bool subdued = false;
};

// Stats of a creature; a species the tables do not know fights as a plain passive one of its
// level, so an old save's stray record never breaks a fight.
CreatureStats creature_stats(const DB& db, const Creature& c);

// The highest level a creature reaches on a planet: one above its toughest species (1 for a
// planet without species).
int creature_level_cap(const DB& db, const std::string& planet);

// The level a point `d` metres from the centre of its nearest settlement `st` gives before the
// one-level random step: it climbs through the settlement's band over the first 3500 m beyond the
// town limits, then one level per further 2000 m.
int creature_base_level(const DB& db, const Settlement& st, double d);

// A species for a creature rolled at level `lvl` on a planet: one of the planet's elites that the
// level has reached, 12% of the time, else a common species whose home level lies within two of
// it, else the common species nearest to it. "" for a planet without species.
std::string species_for_level(const DB& db, const std::string& planet, int lvl, Rng& rng);
