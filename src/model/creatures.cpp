// Creature stats and the level of the wilds around a settlement.

#include "model/creatures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/formats.h"

// Turns a creature's level and species into fight numbers, and picks levels and species for the
// wilds. The functions keep no state: they work from the tables and their arguments, and
// species_for_level also draws from the caller's Rng. Species ids missing from the tables are
// tolerated rather than treated as errors.
CreatureStats creature_stats(const DB& db, const Creature& c) {
    CreatureStats st;
    const double L = c.lvl;
    st.lvl = c.lvl;
    st.hp = 90.0 + 70.0 * L + 7.0 * L * L;
    st.dmin = 6.0 + 5.0 * L + 0.35 * L * L;
    st.dmax = 12.0 + 9.0 * L + 0.6 * L * L;
    auto sp = db.SPECIES.find(c.species);
    if (sp != db.SPECIES.end()) {
        st.name = sp->second.name;
        st.speed = sp->second.speed;
        st.aggro = sp->second.aggro;
        st.elite = sp->second.elite;
    } else {
        st.name = c.species;
    }
    // Must follow the lookup, which sets the elite flag: at level 10, 1490 hp becomes 4470.
    if (st.elite) {
        st.hp *= 3.0;
        st.dmin *= 1.35;
        st.dmax *= 1.35;
    }
    st.xp = static_cast<int>(cut((20.0 * L + 10.0) * (st.elite ? 3.0 : 1.0)));
    return st;
}

int creature_level_cap(const DB& db, const std::string& planet) {
    int top = 0;
    if (auto list = db.PLANET_SPECIES.find(planet); list != db.PLANET_SPECIES.end())
        for (const auto& id : list->second)
            if (auto sp = db.SPECIES.find(id); sp != db.SPECIES.end())
                top = std::max(top, sp->second.lvl);
    return top + 1;
}

int creature_base_level(const DB& db, const Settlement& st, double d) {
    const double core = db.settlement_type(st).core;
    const double beyond = d - core;
    // Inside the town limits beyond is negative, so the clamp gives the band's low end. With a
    // band of 4 to 10, 1750 m beyond gives 7 and 5500 m gives 11.
    const double frac = clampd(beyond / 3500.0, 0.0, 1.0);
    const double extra = std::max(0.0, beyond - 3500.0) / 2000.0;
    const double lo = st.band[0], hi = st.band[1];
    return static_cast<int>(round_int(lo + (hi - lo) * frac + extra));
}

std::string species_for_level(const DB& db, const std::string& planet, int lvl, Rng& rng) {
    auto list = db.PLANET_SPECIES.find(planet);
    if (list == db.PLANET_SPECIES.end()) return "";
    std::vector<std::string> pool, elites;
    const std::string* nearest = nullptr;
    int nearest_gap = 0;
    for (const auto& id : list->second) {
        auto sp = db.SPECIES.find(id);
        if (sp == db.SPECIES.end()) continue;
        if (sp->second.elite) {
            if (lvl >= sp->second.lvl) elites.push_back(id);
            continue;
        }
        const int gap = std::abs(sp->second.lvl - lvl);
        if (gap <= 2) pool.push_back(id);
        // The strict comparison keeps the species listed first when gaps are equal.
        if (!nearest || gap < nearest_gap) {
            nearest = &id;
            nearest_gap = gap;
        }
    }
    // With no elite in reach the chance is not rolled, so the number of Rng draws varies.
    if (!elites.empty() && rng.chance(0.12)) return rng.choice(elites);
    // nearest is still null when the list holds only elites or unknown ids.
    if (pool.empty()) return nearest ? *nearest : "";
    return rng.choice(pool);
}
