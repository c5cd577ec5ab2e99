#pragma once
// Harvesters and their upkeep: placing one on a deposit's hotspot, running every harvester each
// tick (power and maintenance drain, the hopper fills at the extraction rate), the player's actions
// on them, and service planning - topping every harvester up at once, for a span of game time or
// until each deposit runs out.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/game_state.h"
#include "model/stats.h"
#include "model/subsystem.h"

class Harvesting : public Subsystem {
  public:
    explicit Harvesting(Game& game) : Subsystem(game) {}

    // The clock's part: every harvester runs over the same span from the same start time, so the
    // order of the list changes nothing and one long step equals many short ones.
    void step(double t0, double dt);
    // Every harvester is linked afresh at the next step: its deposit's end, its drains, the
    // multipliers (Game::forget_kept, and whatever changes those without a notice).
    void forget_links() { linked_ = false; }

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
    // Units per game hour a harvester of `ber` yields at `conc` percent, without developer
    // multipliers.
    static double extraction_rate(int ber, double conc);
    double harvester_rate(const Harvester& h) const;
    bool needs_power(const Harvester& h) const;
    // Power and maintenance a harvester burns per game hour, without developer multipliers.
    static double power_per_hour(const Harvester& h);
    static double maint_per_hour(const Harvester& h);
    // The hopper holds as much as it can: the harvester has stopped or will at once.
    static bool hopper_full(const Harvester& h);
    // Its status says its deposit ran out ("Resource depleted - ..."), whatever it is to do next.
    static bool stopped_by_depletion(const Harvester& h);
    Result deploy_harvester(const std::string& item_uid, const std::string& spawn_id);
    // The harvester in the list, for reading in place; nullptr when none has the uid. Valid until
    // the list next changes.
    const Harvester* find(const std::string& uid) const;
    // A copy, or an empty record (`empty()`) when no harvester has the uid.
    Harvester find_harvester(const std::string& uid) const;
    bool harvester_depleted(const Harvester& h) const;
    bool auto_pickup_due(const Harvester& h) const;
    Result empty_hopper(const std::string& uid);
    Result power_harvester(const std::string& uid, const std::string& spawn_id, int units);
    Result maintain_harvester(const std::string& uid, int64_t credits);
    void toggle_harvester(const std::string& uid);
    Result pickup_harvester(const std::string& uid);
    // Harvesters whose spawn is still live, on any planet, on or off, in list order.
    std::vector<Harvester> serviceable_harvesters() const;
    // Energy stacks (radioactive ones too), richest in PE first.
    std::vector<std::string> energy_stacks() const;
    // Power one unit of the stack's spawn gives: 1 + PE / 1000.
    double unit_power(const std::string& spawn_id) const;
    double deposit_hours_left(const Harvester& h) const;
    HoursLeft harvester_hours_left(const Harvester& h) const;
    // Keys of HARVESTER_FILTERS that the harvester passes.
    std::vector<std::string> harvester_flags(const Harvester& h) const;

    // ---- service planning (harvesting_service.cpp) ----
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
    double service_span(double hours) const;
    // `what` is "both", "power" or "maint".
    ServicePlan service_plan(double hours, const std::string& what = "both") const;
    Result service_all(double hours, const std::string& what = "both");

  private:
    friend struct GameTestAccess;

    // The live record, for changing it; nullptr when none has the uid. Do not keep it.
    Harvester* _harvester(const std::string& uid);
    // Reads what every harvester of a step shares; the linking calls it before it links the
    // list. `gather` off keeps to plain lookups (for the tests).
    void _begin_harvest_step(bool gather = true);
    void _process_harvester(Harvester& h, double t0, double dt);
    // One harvester's horizon: t, or with `until` no later than its deposit's end.
    double _svc_t(const Harvester& h, double t, bool until) const;
    int64_t _maint_cost_to(const std::vector<Harvester>& list, double t, bool until = false) const;
    double _power_need_to(const std::vector<Harvester>& list, double t, bool until = false) const;
    // The longest horizon in [0, hours] whose cost fits the budget; cost must not fall as the
    // horizon grows.
    static double _affordable_hours(double hours, double budget,
                                    const std::function<double(double)>& cost);

    // service_all in three parts: how far the credits and the energy stacks reach, the topping
    // up within that reach, and the notice of what was done and what ran short.
    struct ServiceReach {
        bool maint = false;  // what is serviced
        bool power = false;
        const char* label = "";
        bool until = false;        // until each deposit runs out
        double span = 0.0;         // game hours asked for
        double maint_hours = 0.0;  // how far the credits reach
        double power_hours = 0.0;  // how far the energy stacks reach
    };
    struct ServiceDone {
        int serviced = 0;
        int64_t spent = 0;
        double power_added = 0.0;
        int64_t units_used = 0;
    };
    ServiceReach _service_reach(double hours, const std::string& what,
                                const std::vector<Harvester>& list) const;
    ServiceDone _apply_service(const ServiceReach& reach, const std::vector<Harvester>& list);
    Result _service_text(const ServiceReach& reach, const ServiceDone& done) const;

    // What every harvester of one step reads: the drains per game second of one unit of BER (and
    // of concentration, for the rate) with the developer multipliers in, and the auto pickup
    // switch, looked up once per linking rather than once per harvester and step.
    struct HarvestStep {
        double rate = 0.0;
        double power = 0.0;
        double maint = 0.0;
        bool auto_pickup = false;
    };
    HarvestStep harvest_step_;
    void _read_harvest_step();

    // The hot part of one harvester for a step: its deposit's end resolved from the id once (minus
    // infinity when the record is gone) and its drains per game second, side by side with every
    // other harvester's, so a pass over the list reads one small entry and the record's supplies.
    struct Link {
        double end;
        double rate;
        double power_drain;
        double maint_drain;
        double cap;
        bool powered;         // needs power
        StatSeries* made_to;  // the history of its deposit's class; nullptr when that is gone
    };
    std::vector<Link> links_;
    // Steps that follow each other with nothing but the clock in between (a run of ticks, the
    // steps of a catch-up) share the links made at the first of them, until forget_links.
    bool linked_ = false;
    Link _link(const Harvester& h) const;
    void _link_all();
    // Runs n harvesters with their links over [t0, t0 + dt].
    static void _run(Harvester* hs, Link* links, std::size_t n, bool auto_pickup, double t0,
                     double dt, const Stats::HarvestPass& pass);

    // The deposits' end times, gathered once per linking so that a pass over hundreds of
    // harvesters doesn't walk the spawn map for each: an open-addressed table keyed by the
    // number of an "r<n>" id. Only values are kept, never pointers into the map.
    struct SpawnEnd {
        int64_t num;
        double end;
    };
    std::vector<SpawnEnd> spawn_ends_;
    bool spawn_ends_live_ = false;
    void _gather_spawn_ends();
    // False when h's deposit record is gone; else its end time in `end`.
    bool _step_spawn_end(const Harvester& h, double& end) const;
};
