#pragma once
// The world the player prospects: the resource spawns of the three planets and how strong each is
// across the map, surveying and sampling them, the resource stacks the player holds, and where the
// player stands - settlements, the civilisation around them, treks, shuttles and starship flights.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/db.h"
#include "model/game_state.h"
#include "model/subsystem.h"

class World : public Subsystem {
  public:
    explicit World(Game& game) : Subsystem(game) {}

    // The clock's part: brings the spawns back to strength when one has ended, and forgets dead
    // ones once a game hour.
    void step(double t0, double dt);
    // The next step looks for ended spawns at once (after the state was replaced).
    void reset_spawn_check() { next_spawn_check_ = -1.0; }
    // The game time at which the clock next looks for ended spawns.
    double next_spawn_check() const { return next_spawn_check_; }

    // ---- spawns (world_spawns.cpp) ----
    static constexpr int SPAWNS_PER_CLASS = 2;
    // Half the side of every planet's square map, in metres.
    static constexpr double MAP_HALF = 6000.0;
    // How many recent spawn names are kept to avoid repeats.
    static constexpr std::size_t NAMES_KEPT = 600;
    double spawn_lifetime(const std::string& cls);
    // Makes a spawn, stores it and returns it; an empty record (nothing stored) for a planet that
    // does not exist or a class that is not a leaf.
    ResourceSpawn create_spawn(const std::string& planet, const std::string& cls, bool initial);
    bool is_active(const ResourceSpawn& sp) const;
    // The number of a spawn id written the way the id counter writes it ("r" and digits without
    // a leading zero), for tables keyed by number; false for any other text, which is then
    // looked up by name. Two such ids are equal exactly when their numbers are.
    static bool spawn_number(const std::string& id, int64_t& num);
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

    // ---- survey and resource stacks (world_survey.cpp) ----
    static constexpr int GRID_N = 9;
    struct SurveyRange {
        int range;  // metres
        int level;  // survey level that opens it
    };
    static const std::array<SurveyRange, 5> SURVEY_RANGES;
    std::vector<int> survey_ranges() const;
    // Metres between neighbouring points of a survey grid.
    static double survey_step(const SurveyRecord& rec);
    // The map point of cell (i, j) of a survey grid: i runs west to east, j north to south.
    static Vec2 survey_cell(const SurveyRecord& rec, int i, int j);
    // Empty for an unknown or ended spawn, one on another planet, or a range below 1.
    SurveyRecord survey(const std::string& spawn_id, int range);
    // Forgets the survey on the map (a new tool was picked).
    void clear_survey();
    Result sample(const std::string& spawn_id);
    // Nothing happens for units below 1 or a spawn id that does not exist.
    void add_resource(const std::string& spawn_id, int units);
    int units_of(const std::string& spawn_id) const;
    // False, and nothing taken, when fewer are held or units is below 1.
    bool remove_resource(const std::string& spawn_id, int units);
    std::vector<std::string> sorted_stacks(const std::string& filter_cls = "",
                                           int min_units = 1) const;

    // ---- travel and settlements (world_travel.cpp) ----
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
    // A walk on the survey map ended at p: the player stands there and "location" is announced.
    void walk_to(Vec2 p);
    NearestSettlement nearest_settlement(const std::string& planet, Vec2 p) const;
    // nullptr when the point is inside no settlement's town limits.
    const Settlement* settlement_at(const std::string& planet, Vec2 p) const;
    const Settlement* settlement_here() const;
    // 1 in the wilds, down to a settlement type's civ_min at its centre.
    double civ_factor(const std::string& planet, double x, double y) const;
    std::string location_text() const;
    std::string band_text(const Settlement& st) const;
    int shuttle_fare(const Settlement& a, const Settlement& b) const;
    Result shuttle_to(const std::string& id);
    Result arrive_at(Vec2 v);
    // Real seconds a trek to v takes, 0.6 to 14.
    double trek_seconds(Vec2 v) const;
    // What a starship flight costs: TRAVEL_COST, or nothing under "free_travel".
    int flight_fare() const;
    // "" (nothing happens) for a planet that does not exist.
    Result travel(const std::string& dest);

  private:
    // create_spawn's work: the record as stored, or nullptr when nothing was made.
    const ResourceSpawn* _create_spawn(const std::string& planet, const std::string& cls,
                                       bool initial);
    // The same for a class already looked up (a leaf on a real planet): draws the deposit into
    // a record of the map, a recycled one where there is one.
    // `counter` is the top-up's (SIZE_MAX for none), to pick a forgotten record of that class.
    const ResourceSpawn* _make_spawn(const std::string& planet, const std::string& cls,
                                     const ResourceClass& rc, bool creature, bool initial,
                                     std::size_t counter);
    double _lifetime(bool creature);
    // Draws a name into `out`.
    void _make_name(std::string& out);
    // Keeps the NAMES_KEPT most recent spawn names.
    void _trim_names();
    // True when `name` is among the NAMES_KEPT most recent names.
    bool _name_recent(std::string_view name);

    // While a batch of spawns is named, the recent names are also counted in an open-addressed
    // table, so that a new name is checked against hundreds in one probe rather than a walk
    // over the list. Built from the list at the batch's first name; not used past the batch.
    struct RecentName {
        uint64_t lo = 0, hi = 0;  // the packed name
        int count = -1;           // how often the window holds it; -1 for an empty slot
    };
    std::vector<RecentName> recent_;
    std::size_t recent_used_ = 0;
    bool recent_ready_ = false;
    void _index_recent_names();
    // The slot of `name`, or of the empty one where it would go; SIZE_MAX for a name too long
    // to be packed.
    std::size_t _recent_at(std::string_view name) const;
    void _count_recent(const std::string& name, int by);
    // Counts the name just added to the list and lets go of the one the window lost.
    void _slide_recent(const std::string& name);
    // concentration with the planet's settlements already looked up (nullptr: none).
    double _concentration(const ResourceSpawn& sp, const std::vector<Settlement>* towns, double x,
                          double y) const;
    double _civ_factor(const std::vector<Settlement>& towns, double x, double y) const;

    // The ended spawns cleanup_spawns looks at, kept between calls for their room only: by the
    // number of the id, sorted, and the few whose id is no counter's in `ended_odd_`.
    struct Ended {
        int64_t num;
        std::map<std::string, ResourceSpawn>::iterator it;
        bool kept;
        bool operator<(const Ended& o) const { return num < o.num; }
    };
    std::vector<Ended> ended_;
    std::vector<Ended> ended_odd_;

    // Records of forgotten spawns, kept whole (the map's node with the attribute and hotspot
    // lists inside) for the next spawns to be drawn into: a catch-up forgets dozens and makes as
    // many again, which would otherwise free and allocate every part of each.
    using SpawnNode = std::map<std::string, ResourceSpawn>::node_type;
    static constexpr std::size_t SPARE_KEPT = 160;
    // By the live counter of their planet and class, and last those of none; `spares_` in all.
    std::vector<std::vector<SpawnNode>> spare_;
    std::size_t spares_ = 0;
    void _keep_spare(SpawnNode node, std::size_t counter);
    // Only while spares_ > 0: a record of `counter` if there is one, else any.
    SpawnNode _take_spare(std::size_t counter);
    // During a batch, where the next new id most likely goes in the map.
    std::map<std::string, ResourceSpawn>::iterator batch_next_;

    // What topping up the spawns reads from the tables, gathered at the first top-up (the
    // tables never change): for each planet in order, the classes it keeps in spawn with how
    // many of each, and one live counter per planet and class.
    struct TopUp {
        const std::string* cls;
        const ResourceClass* rc;  // nullptr for a class no deposit can be made of
        bool creature;
        int wanted;
        std::size_t counter;  // a class listed twice on a planet counts into one
    };
    struct PlanetPlan {
        const std::string* planet;
        std::vector<TopUp> tops;
    };
    std::vector<PlanetPlan> plan_;
    std::vector<int> live_;
    // (planet, class) to its counter: an open-addressed table, looked up once per live spawn.
    struct LiveSlot {
        const std::string* planet = nullptr;  // nullptr: empty
        const std::string* cls = nullptr;
        std::size_t counter = 0;
    };
    std::vector<LiveSlot> live_slots_;
    // The spawn name parts of the tables (onsets, vowels, codas, suffixes, in that order), each
    // padded to a word so that putting a name together copies a part in one move; a part
    // longer than a word is copied from the table as it stands.
    struct NamePart {
        char text[8];
        std::size_t len;
        const std::string* whole;
    };
    std::array<std::vector<NamePart>, 4> name_parts_;
    bool tables_ready_ = false;
    // Builds the plan and the name parts once.
    void _build_plan();
    // The counter of a live spawn's planet and class; SIZE_MAX for one no planet keeps.
    std::size_t _live_counter(const std::string& planet, const std::string& cls) const;

    double next_spawn_check_ = -1.0;
    bool naming_batch_ = false;
    double hour_accum_ = 0.0;
};
