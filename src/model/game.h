#pragma once
// The game model: one GameState and every rule of the game. Screens call these operations, which
// change the state, return a message for the player and announce what changed. Nothing here knows
// about the window.
//
// Operations are grouped by subsystem; each group is implemented in the file named in its heading.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/db.h"
#include "model/game_state.h"
#include "model/rng.h"
#include "model/save_file.h"
#include "model/signal.h"

// How a Game is made. The app passes the real save path and clock; tests pass a temporary folder,
// a fixed seed and a clock they can move.
struct GameOptions {
    std::string save_path = "ferrovane_save.json";
    std::optional<uint64_t> seed;
    // Wall-clock seconds since the Unix epoch; the system clock when empty.
    std::function<double()> clock;
    // Receives the two log lines of the game ("warning" or "info", and the text). Standard error
    // when empty.
    std::function<void(const std::string& level, const std::string& line)> log;
    // Start up at once: load the save (or begin a new game). Off only in tests that need to
    // listen before start-up.
    bool start = true;
};

class Game {
  public:
    explicit Game(const DB& db, GameOptions opts = {});
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    const DB& db;
    GameState s;
    Rng rng;
    // Texts the main screen shows as dialogs when it starts (the welcome note, the away report).
    std::vector<std::string> pending_notes;
    // Held on by a running fight: vitals do not regenerate meanwhile.
    bool in_combat = false;
    // Grows each time the state is replaced whole (a new game, a load). A screen that keeps an id
    // from the state compares it, since a new game hands out the same ids again.
    int generation = 0;

    // Notices. `changed` carries one of the change kinds ("all", "credits", "harvesters", ...).
    Signal<const std::string&> changed;
    Signal<> ticked;
    Signal<const std::string&> notify;

    // ---- core: state, save file, settings (game_core.cpp) ----
    static constexpr int SAVE_VERSION = 1;
    static constexpr const char* SAVE_NAME = "ferrovane_save.json";
    // Loads the save, or starts a new game when there is no usable one.
    void start();
    void new_game();
    // Writes the state; false (and a logged warning) when the file could not be written.
    bool save_game();
    bool load_game();
    void _migrate();
    void reset_game();
    bool setting(const std::string& name) const;
    void set_setting(const std::string& name, bool on);
    static const std::map<std::string, DevValue>& DEV_DEFAULTS();
    double dev_f(const std::string& key) const;
    bool dev_on(const std::string& key) const;
    void dev_set(const std::string& key, DevValue value);
    bool dev_active() const;
    void dev_reset();
    // The next id with a one-letter prefix, from the one counter all ids share.
    std::string _new_id(const std::string& prefix);
    // Sends a change notice.
    void announce(const std::string& kind) { changed.emit(kind); }
    const std::string& save_path() const { return save_.path(); }
    // Where tests make a save fail on purpose.
    SaveFile& save_file() { return save_; }

    // ---- clock: frames, ticks and the catch-up (game_clock.cpp) ----
    static constexpr double MAX_OFFLINE_REAL = 259200.0;
    // The speeds the menus offer lie in this range; set_time_scale and a load keep to it.
    static constexpr double MIN_TIME_SCALE = 1.0;
    static constexpr double MAX_TIME_SCALE = 360.0;
    static constexpr double AUTOSAVE_REAL = 20.0;
    // A frame that finds the last tick older than this many real seconds catches up instead.
    static constexpr double STALL_REAL = 5.0;
    double now() const;
    static double wall_now();
    double gt() const { return s.game_time; }
    void set_time_scale(double scale);
    // One displayed frame, `delta` real seconds after the previous one.
    void frame(double delta);
    void advance(double dt);
    void _catch_up(bool report);
    double _accum = 0.0;
    double _save_accum = 0.0;
    double _hour_accum = 0.0;
    double _next_spawn_check = -1.0;
    bool _quiet = false;
    // What the last catch-up did, for the developer menu and the tests.
    int _catch_up_steps = 0;
    double _catch_up_step = 0.0;

    // ---- levels and formatters (game_levels.cpp) ----
    static const std::array<int, 10> LEVEL_XP;
    static int level_for(int64_t xp);
    static int next_level_xp(int64_t xp);
    int survey_level() const;
    int hunt_level() const;
    int pilot_level() const;
    int craft_level() const;
    std::string add_xp(const std::string& key, int64_t amount);
    static std::string fmt_time(double seconds);
    static std::string fmt_num(int64_t n);
    static std::string compass(Vec2 d);
    static std::string fmt_dist(double metres);

    // ---- spawns (game_spawns.cpp) ----
    static constexpr int SPAWNS_PER_CLASS = 2;
    // Half the side of every planet's square map, in metres.
    static constexpr double MAP_HALF = 6000.0;
    // How many recent spawn names are kept to avoid repeats.
    static constexpr std::size_t NAMES_KEPT = 600;
    std::string _make_name();
    double spawn_lifetime(const std::string& cls);
    // Makes a spawn, stores it and returns it; an empty record (nothing stored) for a planet that
    // does not exist or a class that is not a leaf.
    ResourceSpawn create_spawn(const std::string& planet, const std::string& cls, bool initial);
    bool is_active(const ResourceSpawn& sp) const { return gt() < sp.end; }
    bool ensure_spawns(bool initial);
    void cleanup_spawns();
    // The spawn record, live or ended; nullptr when no spawn has that id. Valid until the next
    // cleanup.
    const ResourceSpawn* find_spawn(const std::string& id) const;
    // Live spawns of a planet for one tool, by class name and then by OQ, highest first.
    std::vector<ResourceSpawn> active_spawns(const std::string& planet,
                                             const std::string& tool) const;
    // Percent, 0 to 100, at a map point of the spawn's planet.
    double concentration(const ResourceSpawn& sp, double x, double y) const;
    std::string attr_line(const ResourceSpawn& sp) const;
    // concentration with the planet's settlements already looked up (nullptr: none).
    double _concentration(const ResourceSpawn& sp, const std::vector<Settlement>* towns, double x,
                          double y) const;

    // ---- survey and resource stacks (game_survey.cpp) ----
    static constexpr int GRID_N = 9;
    struct SurveyRange {
        int range;  // metres
        int level;  // survey level that opens it
    };
    static const std::array<SurveyRange, 5> SURVEY_RANGES;
    std::vector<int> survey_ranges() const;
    // Empty for an unknown or ended spawn, one on another planet, or a range below 1.
    SurveyRecord survey(const std::string& spawn_id, int range);
    std::string sample(const std::string& spawn_id);
    // Nothing happens for units below 1 or a spawn id that does not exist.
    void add_resource(const std::string& spawn_id, int units);
    int units_of(const std::string& spawn_id) const;
    // False, and nothing taken, when fewer are held or units is below 1.
    bool remove_resource(const std::string& spawn_id, int units);
    std::vector<std::string> sorted_stacks(const std::string& filter_cls = "",
                                           int min_units = 1) const;

    // ---- items (game_items.cpp) ----
    // Merges into the first entry of the same stack key, else appends with a fresh uid (and a
    // count of at least 1). Returns the entry that now holds the item.
    Item add_item(Item it, bool emit = true);
    // A copy of the entry, or an empty record.
    Item find_item(const std::string& uid) const;
    // False, and nothing taken, for n below 1, an unknown uid or too few held.
    bool take_item(const std::string& uid, int n = 1);
    std::vector<Item> items_of_schem(const std::string& schem) const;
    int count_of_schem(const std::string& schem) const;

    // ---- travel and settlements (game_travel.cpp) ----
    static constexpr int TRAVEL_COST = 250;
    static constexpr double TREK_SPEED = 650.0;  // metres per real second on foot
    struct NearestSettlement {
        const Settlement* st;  // nullptr only for a planet without settlements
        double d;
    };
    // The centre of a planet's starport settlement, where a new game stands the player.
    Vec2 starport_center(const std::string& planet) const;
    // Where the player is put down at a settlement: 120 m north of its centre.
    static Vec2 arrival_point(const Settlement& st);
    const std::string& planet() const;
    Vec2 pos() const;
    // Stores the position on the current planet, clamped to the map; ignores a non-finite one.
    void set_pos(Vec2 p);
    NearestSettlement nearest_settlement(const std::string& planet, Vec2 p) const;
    // nullptr when the point is inside no settlement's town limits.
    const Settlement* settlement_at(const std::string& planet, Vec2 p) const;
    const Settlement* settlement_here() const;
    // 1 in the wilds, down to a settlement type's civ_min at its centre.
    double civ_factor(const std::string& planet, double x, double y) const;
    double _civ_factor(const std::vector<Settlement>& towns, double x, double y) const;
    std::string location_text() const;
    std::string band_text(const Settlement& st) const;
    int shuttle_fare(const Settlement& a, const Settlement& b) const;
    std::string shuttle_to(const std::string& id);
    std::string arrive_at(Vec2 v);
    // Real seconds a trek to v takes, 0.6 to 14.
    double trek_seconds(Vec2 v) const;
    // "" (nothing happens) for a planet that does not exist.
    std::string travel(const std::string& dest);

    // ---- gear and vitals (game_gear.cpp) ----
    // Bare hands: the weapon when none is worn.
    static const Item FISTS;
    double max_hp() const;
    double max_action() const;
    // Worn gear, as copies. An equip slot whose item is gone reads as empty.
    Item weapon() const;  // FISTS when none
    Item armor() const;   // the chest piece, or an empty record
    // "armor" for the chest (and for a slot this version does not know), else the slot id.
    std::string armor_key(const std::string& slot) const;
    Item armor_piece(const std::string& slot) const;
    std::vector<Item> worn_armor() const;  // in ARMOR_SLOTS order
    double armor_reduction() const;        // 0 to 0.85
    double armor_mobility() const;         // 0 to 1
    // Sum of "b_" + key over worn pieces; key is "hit", "dmg", "hp" or "stride".
    double gear_bonus(const std::string& key) const;
    std::string armor_bonus_text(const Item& it) const;
    std::string equip(const std::string& uid);
    // Empties one of the ten equip slots; any other key is ignored.
    void unequip(const std::string& key);
    bool is_equipped(const std::string& uid) const;
    std::vector<Item> consumables(const std::string& kind) const;
    int consumable_count(const std::string& kind) const;
    std::string weapon_dtype(const Item& w) const;
    std::vector<std::string> weapon_quals(const Item& w) const;
    Item scanner() const;
    double scanner_precision() const;
    static int scanner_extra_ranges_for(double reach);
    int scanner_extra_ranges() const;
    Item vehicle() const;
    // The worn vehicle's speed factor, 1 without a vehicle or with a factor of 0 or less.
    double vehicle_mult() const;
    // The worn item under an equip key; nullptr when empty or gone. Do not keep it.
    const Item* _worn(const std::string& key) const;
    static bool _is_fists(const Item& w);

    // ---- market (game_market.cpp) ----
    static constexpr double DEMAND_PERIOD = 8 * 3600.0;
    Item make_basic_gear(const std::string& key) const;
    void roll_demand();

    // ---- harvesters (game_harvesters.cpp) ----
    // Units per game hour = BER x concentration / 100 x HARVEST_MULT.
    static constexpr double HARVEST_MULT = 15.0;
    static constexpr double POWER_PER_BER_HR = 1.5;
    static constexpr double MAINT_PER_BER_HR = 2.0;
    // Power or maintenance for fewer game hours than this counts as low.
    static constexpr double LOW_SUPPLY_HOURS = 6.0;
    // Free maintenance credits a harvester comes with when it is placed.
    static constexpr double STARTER_MAINT = 200.0;
    struct BasicHarvester {
        int ber;
        int hopper_cap;
        int price;  // what a vendor asks
    };
    static constexpr BasicHarvester BASIC_HARVESTER{4, 1500, 1500};
    // The status texts a harvester shows, exactly as the player reads them.
    static constexpr const char* ST_OPERATING = "Operating";
    static constexpr const char* ST_NO_POWER = "No power";
    static constexpr const char* ST_NO_MAINT = "Out of maintenance";
    static constexpr const char* ST_FULL = "Hopper full";
    static constexpr const char* ST_DEPLETED = "Resource depleted - reposition";
    static constexpr const char* ST_DEPLETED_PICKUP = "Resource depleted - empty to pick up";
    static constexpr const char* ST_OFF = "Off";
    struct HarvesterFilter {
        const char* key;
        const char* label;
    };
    // Filter keys of harvester_flags with their labels, in the order the Ops screen shows them.
    static constexpr std::array<HarvesterFilter, 6> HARVESTER_FILTERS{{{"operating", "Operating"},
                                                                       {"maint", "Needs maint."},
                                                                       {"power", "Needs power"},
                                                                       {"full", "Hopper full"},
                                                                       {"depleted", "Depleted"},
                                                                       {"off", "Off"}}};
    // Game hours that stored supplies last; infinity for power a generator never needs.
    struct HoursLeft {
        double power;
        double maint;
    };
    // An empty record for a tool that has no harvester.
    Item make_basic_harvester(const std::string& tool) const;
    // Harvester items, all or those for one tool, in item order.
    std::vector<Item> harvester_items(const std::string& tool = "") const;
    // Without developer multipliers.
    double harvester_rate(const Harvester& h) const;
    bool needs_power(const Harvester& h) const;
    std::string deploy_harvester(const std::string& item_uid, const std::string& spawn_id);
    // A copy, or an empty record (`empty()`) when no harvester has the uid.
    Harvester find_harvester(const std::string& uid) const;
    bool harvester_depleted(const Harvester& h) const;
    bool auto_pickup_due(const Harvester& h) const;
    std::string empty_hopper(const std::string& uid);
    std::string power_harvester(const std::string& uid, const std::string& spawn_id, int units);
    std::string maintain_harvester(const std::string& uid, int64_t credits);
    void toggle_harvester(const std::string& uid);
    std::string pickup_harvester(const std::string& uid);
    // Harvesters whose spawn is still live, on any planet, on or off, in list order.
    std::vector<Harvester> serviceable_harvesters() const;
    // Energy stacks (radioactive ones too), richest in PE first.
    std::vector<std::string> _energy_stacks() const;
    // Power one unit of the stack's spawn gives: 1 + PE / 1000.
    double _unit_power(const std::string& spawn_id) const;
    double deposit_hours_left(const Harvester& h) const;
    HoursLeft harvester_hours_left(const Harvester& h) const;
    // Keys of HARVESTER_FILTERS that the harvester passes.
    std::vector<std::string> harvester_flags(const Harvester& h) const;
    // Reads what every harvester of one step shares; advance calls it once before its pass of
    // _process_harvester over the list. `gather` off keeps to plain lookups (for the tests).
    void _begin_harvest_step(bool gather = true);
    void _process_harvester(Harvester& h, double t0, double dt);
    // The live record, for changing it; nullptr when none has the uid. Do not keep it.
    Harvester* _harvester(const std::string& uid);
    // What every harvester of one step reads: the multipliers and the auto pickup switch, looked
    // up once per step rather than once per harvester.
    struct _HarvestStep {
        double rate = 1.0;
        double power = 1.0;
        double maint = 1.0;
        bool auto_pickup = false;
    };
    _HarvestStep _harvest_step;
    void _read_harvest_step();
    // The deposits' end times, gathered once per step so that a pass over hundreds of
    // harvesters doesn't walk the spawn map for each: an open-addressed table keyed by the
    // number of an "r<n>" id. Only values are kept, never pointers into the map.
    struct _SpawnEnd {
        int64_t num;
        double end;
    };
    std::vector<_SpawnEnd> _spawn_ends;
    bool _spawn_ends_live = false;
    void _gather_spawn_ends();
    // False when h's deposit record is gone; else its end time in `end`.
    bool _step_spawn_end(const Harvester& h, double& end) const;

    // ---- service planning (game_service.cpp) ----
    // As a span: top up until each harvester's own deposit runs out.
    static constexpr double UNTIL_DEPLETED = -1.0;
    struct ServicePlan {
        int harvesters = 0;  // how many need anything
        int64_t credits = 0;
        double power = 0.0;
        double power_have = 0.0;  // what every energy stack together would give
        bool credits_ok = true;
        bool power_ok = true;
    };
    // Game hours; for UNTIL_DEPLETED the longest deposit left among serviceable harvesters.
    double _service_span(double hours) const;
    // One harvester's horizon: t, or with `until` no later than its deposit's end.
    double _svc_t(const Harvester& h, double t, bool until) const;
    // `what` is "both", "power" or "maint".
    ServicePlan service_plan(double hours, const std::string& what = "both") const;
    int64_t _maint_cost_to(const std::vector<Harvester>& list, double t, bool until = false) const;
    double _power_need_to(const std::vector<Harvester>& list, double t, bool until = false) const;
    // The longest horizon in [0, hours] whose cost fits the budget; cost must not fall as the
    // horizon grows.
    static double _affordable_hours(double hours, double budget,
                                    const std::function<double(double)>& cost);
    std::string service_all(double hours, const std::string& what = "both");

    // ---- crafted items and blueprints (game_crafting.cpp) ----
    // The one-line stats of an item, by its kind; "" for components and trade goods.
    std::string item_stats_text(const Item& it) const;

    // ---- factories (game_factories.cpp) ----
    // One step of a factory; true when it made something or stopped.
    bool _process_factory(Factory& f, double dt);

    // ---- skills (game_skills.cpp) ----
    void _migrate_skills(int old_level);

  private:
    void _log(const char* level, const std::string& line) const;

    GameOptions opts_;
    SaveFile save_;
};
