// Building DB: the static tables first, then the tables derived from them, so the two can never
// drift apart.
#include "db.h"

DB::DB() {
    _init_resources();
    _init_world();
    _init_creatures();
    _init_gear();
    _init_market();
    _init_space();
    _derive_creature_classes();
    // The catalogue appends what it generates to the boxes' unlock lists, so the boxes come first
    // and the box that unlocks each schematic is looked up only once both are complete.
    _init_skills();
    _init_schematics();
    _derive_unlock_boxes();
}

// Each planet's creatures drop a handful of classes; a spawn of each is kept live for the corpses
// harvested there, so the list follows the species order and meat, hide, bone within a species.
void DB::_derive_creature_classes() {
    CREATURE_CLASSES.clear();
    for (const auto& [planet, species_ids] : PLANET_SPECIES) {
        auto& list = CREATURE_CLASSES[planet];
        for (const auto& sid : species_ids) {
            auto sp = SPECIES.find(sid);
            if (sp == SPECIES.end()) continue;
            for (const auto& drop : sp->second.drops) {
                bool held = false;
                for (const auto& c : list) held = held || c == drop.cls;
                if (!held) list.push_back(drop.cls);
            }
        }
    }
}
