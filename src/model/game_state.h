#pragma once
// The whole persistent state of a game and its records. Members carry their JSON key as their name,
// so the code reads like the save file. JSON reading and writing lives in game_state.cpp only.

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/attr_values.h"
#include "model/craft_session.h"
#include "model/dev_key.h"
#include "model/kinds.h"
#include "model/stats_record.h"

using json = nlohmann::json;

// A saved file that cannot be used as a game: wrong type of a field, not an object, and so on.
struct SaveFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Vec2&) const = default;
};

// One resource deposit, keyed by id in "spawns".
struct ResourceSpawn {
    std::string id;
    std::string name;
    std::string cls;
    std::string planet;
    AttrValues attrs;
    double start = 0.0;
    double end = 0.0;
    // Each hotspot: centre x, centre y, radius (m), peak concentration (%).
    std::vector<std::array<double, 4>> blobs;
    int seed = 0;
};

// A crafted, bought or starting thing. The common fields come first; the fields of a kind are only
// read and written for items of that kind. Keys this version does not know survive in `extra`.
struct Item {
    std::string uid;
    int count = 1;
    std::string schem;
    std::string name;
    ItemKindValue kind;
    std::map<std::string, double> props;
    double quality = 0.3;
    int value = 0;
    std::string stack_key;

    // harvester
    std::string tool;
    int ber = 0;
    int hopper_cap = 0;
    // weapon
    int wmin = 0;
    int wmax = 0;
    double speed = 0.0;
    double hit = 0.0;
    DamageValue dtype;
    std::vector<std::string> quals;
    std::string wclass;
    // armor
    std::string slot;
    double armor = 0.0;
    double mobility = 0.0;
    std::optional<double> b_hit;
    std::optional<double> b_dmg;
    std::optional<double> b_stride;
    std::optional<double> b_hp;
    // medicine, food
    int heal = 0;
    int restore = 0;
    // scanner
    double prec = 0.0;
    double reach = 0.0;
    // vehicle
    double speed_mult = 0.0;
    // ship
    int hull = 0;
    int shield = 0;
    double laser = 0.0;
    double rof = 0.0;
    double agility = 0.0;
    bool twin = false;
    // ordnance
    int bomb = 0;

    json extra = json::object();

    // An empty record stands for "no such item" (find_item of an unknown uid).
    bool empty() const { return uid.empty() && name.empty() && kind == ItemKind::none; }
};

// A deployed harvester, in deployment order in "harvesters".
struct Harvester {
    std::string uid;
    Item item;
    std::string name;
    std::string tool;
    int ber = 0;
    int hopper_cap = 0;
    std::string planet;
    double x = 0.0;
    double y = 0.0;
    std::string spawn;
    double conc = 0.0;
    bool active = true;
    double hopper = 0.0;
    double power = 0.0;
    double maint = 0.0;
    HarvesterStatusValue status;
    // Units it extracted in each of the last game hours (a ring, as Stats keeps them).
    HourRing output{};
    json extra = json::object();

    // An empty record stands for "no such harvester" (find_harvester of an unknown uid).
    bool empty() const { return uid.empty(); }
};

struct Factory {
    std::string uid;
    std::string bp;
    int runs = 0;
    double progress = 0.0;
    bool active = false;
    std::string status;
    json extra = json::object();
};

// A resource choice has type "res" and a spawn; a component choice has type "comp" and a schematic.
struct BlueprintChoice {
    std::string type;
    std::string spawn;
    std::string schem;
    int qty = 0;
};

struct Blueprint {
    std::string id;
    std::string schem;
    std::string name;
    std::vector<BlueprintChoice> choices;
    Item item;
    json extra = json::object();
};

// The most recent survey; `empty()` when there is none (saved as an empty map).
struct SurveyRecord {
    std::string spawn;
    int range = 0;
    Vec2 center;
    std::vector<double> grid;
    std::string planet;
    bool empty() const { return spawn.empty(); }
};

struct PlayerVitals {
    double hp = 0.0;
    double action = 0.0;
};

struct Creature {
    std::string id;
    std::string species;
    int lvl = 1;
    double x = 0.0;
    double y = 0.0;
};

// How the player likes the game shown: the size of its text, calmer motion and the colour set.
// Kept apart from the game's own settings so that starting over keeps them; a save without them
// shows the game as it always was.
struct ViewSettings {
    static constexpr double MIN_TEXT = 0.85;
    static constexpr double MAX_TEXT = 1.5;
    double text_size = 1.0;
    bool reduced_motion = false;
    // "standard", or "contrast": hues that stay apart for every kind of colour blindness.
    std::string palette = "standard";
    bool operator==(const ViewSettings&) const = default;
};

// Where the game's window was and how it was shown when the player last left: its place and size
// in screen pixels (of its normal, neither maximised nor fullscreen, state) and whether it filled
// the screen. A save without it opens the window at its default place.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    bool fullscreen = false;
    bool operator==(const WindowPlace&) const = default;
};

struct SpaceProgress {
    int pilot_xp = 0;
    std::vector<std::string> cleared;
    std::map<std::string, int> best;
    std::vector<std::string> medals;
};

// The player's sound settings: three volumes from 0 to 1 and a mute.
struct SoundSettings {
    double master = 0.8;
    double effects = 0.8;
    double ambience = 0.5;
    bool mute = false;
    bool operator==(const SoundSettings&) const = default;
};

// The speeds the menus offer lie in this range; a load and set_time_scale keep to it. Below it the
// clock all but stops, and far above it runs past any time a game could count in seconds.
constexpr double MIN_TIME_SCALE = 1.0;
constexpr double MAX_TIME_SCALE = 360.0;
// Developer multipliers lie from 0 to this; the menu offers up to 100.
constexpr double MAX_DEV_MULT = 1000.0;

// A developer setting holds either a multiplier or a switch.

struct GameState {
    int version = 1;
    std::string planet = "kessra";
    int64_t credits = 0;
    double game_time = 0.0;
    double last_real = 0.0;
    double time_scale = 1.0;
    std::map<std::string, Vec2> pos;
    std::map<std::string, ResourceSpawn> spawns;
    int64_t next_id = 1;
    std::map<std::string, int> inventory;
    std::vector<Item> items;
    std::vector<Harvester> harvesters;
    std::vector<Factory> factories;
    std::vector<Blueprint> blueprints;
    int survey_xp = 0;
    int craft_xp = 0;
    std::vector<std::string> skills;
    std::map<std::string, int> cxp;
    std::map<std::string, double> demand;
    double demand_until = 0.0;
    SurveyRecord last_survey;
    std::vector<std::string> names;
    int hunt_xp = 0;
    std::map<std::string, std::string> equip;
    PlayerVitals player;
    std::map<std::string, std::vector<Creature>> creatures;
    std::map<std::string, Vec2> creature_anchor;
    std::map<std::string, double> creature_until;
    int kills = 0;
    std::map<std::string, bool> settings;
    SpaceProgress space;
    // The first-hour guide's own flags ("hidden", "sold", "powered"); empty, and not saved, until
    // it has one.
    std::map<std::string, bool> guide;
    // Absent until a developer setting is first changed.
    std::optional<std::map<std::string, DevValue>> dev;
    // The craft assembled and not yet finished: its ingredients are spent, so it outlives the
    // program. Absent when there is none; saves without it load as before.
    std::optional<CraftSession> craft;
    // Absent until the player first changes a sound setting; older saves play at the defaults.
    std::optional<SoundSettings> sound;
    // Absent until the player first changes how the game is shown.
    std::optional<ViewSettings> view;
    // Absent until a window has been closed once.
    std::optional<WindowPlace> window;
    // What was made, earned and spent over the last hours and days; empty in saves without it.
    StatsHistory stats;

    // Top-level keys this version does not know; written back unchanged.
    json extra = json::object();
};

// A state read from a save, with the top-level keys the file did not hold (so migration adds
// exactly those and never touches a key that exists).
struct LoadedState {
    GameState state;
    std::set<std::string> missing;
};

// The record of a list that has the uid; nullptr when none has it (or the uid is empty). The
// pointer is valid until the list next changes: keep the uid, not the pointer.
template <class R>
R* find_by_uid(std::vector<R>& list, std::string_view uid) {
    if (uid.empty()) return nullptr;
    for (R& r : list)
        if (r.uid == uid) return &r;
    return nullptr;
}
template <class R>
const R* find_by_uid(const std::vector<R>& list, std::string_view uid) {
    return find_by_uid(const_cast<std::vector<R>&>(list), uid);
}

// The top-level keys, in the order the save file writes them: the rows of the state's key table.
const std::vector<const char*>& state_keys();
// True for a top-level key the save writes only when it holds something ("dev", "craft").
bool state_key_written_when_set(std::string_view key);

// JSON of each record. Reading throws SaveFormatError on a field of the wrong type.
// The number of an id from the shared counter ("i12" is 12), or -1 for any other text.
int64_t id_number(std::string_view id);
// Raises "next_id" above every id of the counter that the state holds or points at, so no id is
// handed out twice, whatever the save said (or when it said nothing). A record with ids of its own
// adds them to the walk in game_state.cpp.
void raise_next_id(GameState& s);
// Gives every item, harvester, factory and blueprint that shares its id with an earlier one of its
// list a new id from the counter (raised first); whatever names that id keeps naming the first.
// How many were given one.
int make_ids_unique(GameState& s);

json to_json(const GameState& s);
// The same, counting the reals that were NaN or infinite and had to be written as finite ones: a
// sound state has none (the random-play test checks it).
json to_json(const GameState& s, int& non_finite);
LoadedState state_from_json(const json& j);
json item_to_json(const Item& it);
Item item_from_json(const json& j);
json spawn_to_json(const ResourceSpawn& sp);
ResourceSpawn spawn_from_json(const json& j);
json harvester_to_json(const Harvester& h);
Harvester harvester_from_json(const json& j);

// Numbers may come back from JSON as reals where integers were written; these accept either and
// refuse anything else. A real that holds a whole number converts exactly; other reals round.
int64_t as_int(const json& v, const char* what);
double as_real(const json& v, const char* what);
// A real that is safe to write: NaN becomes 0 and infinities the largest finite value.
double finite_real(double x);
