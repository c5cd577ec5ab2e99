// The space missions, one row each, in the order the Hunt tab lists them.
#include "db.h"

// Fills MISSIONS with five fixed rows and looks one up by id. The rows are positional, so their
// values must follow the field order of Mission. The fourth value names the mission of the row
// before, empty for patrol, and must be changed along with that mission's id.
void DB::_init_space() {
    // clang-format off
    MISSIONS = {
        {"patrol", "Orbital Patrol", 1, "", 600, "gunship",
         "Sweep the lanes above the starport for pirate scouts.",
         {"vee", "rocks", "sweep", "vee", "turrets"}},
        {"ambush", "Pirate Ambush", 2, "patrol", 1200, "gunship",
         "A raider wing jumped a freighter. Break the ambush.",
         {"sweep", "vee", "turrets", "sweep", "rocks", "vee"}},
        {"belt", "Asteroid Run", 3, "ambush", 1800, "carrier",
         "Chase smugglers through a collapsing asteroid belt.",
         {"rocks", "vee", "rocks", "sweep", "rocks", "turrets", "rocks"}},
        {"outpost", "Raider Outpost", 4, "belt", 3000, "carrier",
         "Strike the pirate base before it launches its fighters.",
         {"turrets", "sweep", "vee", "turrets", "rocks", "sweep", "vee"}},
        {"dreadnought", "Dreadnought Strike", 5, "outpost", 5000, "dreadnought",
         "The pirate flagship is moving on Frosthold. Stop it.",
         {"vee", "sweep", "turrets", "rocks", "vee", "sweep", "turrets", "vee"}},
    };
    // clang-format on
}

// Returns a pointer into MISSIONS, so don't hold it across another _init_space.
const Mission* DB::mission(const std::string& id) const {
    for (const auto& m : MISSIONS)
        if (m.id == id) return &m;
    // An unknown id ends here, as does the empty one in patrol's row, so callers must test for
    // null.
    return nullptr;
}
