#pragma once
// Production statistics: what the harvesters, hands and factories made, where the credits came
// from and went, what was hunted and flown, and how demand moved, over the last 24 game hours and
// the last 30 game days. The rules record here at the moment a thing happens, with the game time
// it happened at; a span of production (a harvester running through a step) is spread over the
// hours it covers, so a catch-up's long steps fill the same hours as the ticks they stand for.
//
// The history is rings of fixed length (stats_record.h) in the saved state: it never grows with
// play. Recording in a step allocates nothing and looks nothing up by name: the series of a class
// or a schematic is found once and kept.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/stats_record.h"
#include "model/subsystem.h"

struct Schematic;
struct Harvester;

// Where credits came from or went to.
enum class Cause : uint8_t { sales, purchases, maintenance, fares, fees, missions, bounties };
constexpr std::array<std::string_view, 7> CAUSE_NAMES{"sales", "purchases", "maintenance", "fares",
                                                      "fees",  "missions",  "bounties"};

// Things counted one by one outside the factories and the hands.
enum class Tally : uint8_t { kills, captures, missions };

class Stats : public Subsystem {
  public:
    explicit Stats(Game& game) : Subsystem(game) {}

    static constexpr double HOUR = 3600.0;
    static constexpr double DAY = 86400.0;

    // The history can be switched off for the rest of the run (nothing is recorded or moved on);
    // the benchmarks time the clock without it beside the clock with it.
    void set_recording(bool on) { recording_ = on; }
    // The series kept by pointer are looked up again at the next record (Game::forget_kept).
    void forget_series() { resolved_ = false; }
    bool recording() const { return recording_; }

    // The clock's part, last in a step: the rings move on to the step's end, so the hours in
    // which nothing happened read as empty.
    void step(double t0, double dt);

    // ---- recording, at the current game time ----
    void earned(Cause cause, int64_t credits);
    void spent(Cause cause, int64_t credits);
    void tally(Tally what, int64_t n = 1);
    // Units gathered by hand (a sample, a corpse), by resource class.
    void collected(const std::string& cls, double units);
    void crafted(const std::string& schem, int64_t count);
    // `n` items of `each` units, the last due at `t_last` and the others `gap` game seconds
    // apart before it: what one factory step made.
    void factory_made(const Schematic& sc, int64_t each, int64_t n, double t_last, double gap);
    // The demand map was just rolled.
    void demand_rolled();

    // ---- the harvest pass ----
    // The series of a resource class, made when first asked for. Valid until the game forgets
    // what it keeps between steps (Game::forget_kept: a change, a new game, a load).
    StatSeries* class_series(const std::string& cls);
    // What one pass over the harvesters needs to record their output. While the steps stay in
    // one game hour (every tick but one an hour, three catch-up steps in four), a harvester only
    // adds what it made to its record's `unrecorded`. The pass that first reaches past that hour
    // rolls it: each harvester writes its unrecorded units, with the share of its step that
    // falls in that hour (a harvester produces at a steady rate within a step, so the share is
    // the time spent there), into the hour's slots once, clears the slot of the new hour on its
    // own ring, and keeps the rest as the new hour's unrecorded units. A step that fits neither
    // (one spanning more than the next hour) is recorded directly into the hours it covers.
    class HarvestPass {
      public:
        // True when the harvesters only add to `unrecorded`.
        bool gathers() const { return mode_ == Mode::gather; }
        // Before a harvester runs in a pass that does not gather: its ring's new slots.
        void open(HourRing& out) const {
            if (clear_n_ == 1) {
                out[clear_slot_] = 0.0;
                return;
            }
            for (int i = 0, k = clear_slot_; i < clear_n_; ++i, k = k + 1 == STAT_HOURS ? 0 : k + 1)
                out[k] = 0.0;
        }
        // After it ran: it made `rate` units a second over the first `t` seconds of the step.
        void close(HourRing& out, StatSeries* series, double& unrecorded, double rate,
                   double t) const {
            if (mode_ == Mode::roll) {
                const double first = rate * std::min(t, split_);
                put(out, series, unrecorded + first);
                unrecorded = rate * t - first;
                return;
            }
            put(out, series, unrecorded);
            unrecorded = 0.0;
            if (rate * t > 0.0) stats_->_spread(&out, series, rate * t, t0_, t0_ + t);
        }

      private:
        friend class Stats;
        enum class Mode : uint8_t { gather, roll, direct };
        // Adds to the slots of the hour being closed, when the rings still hold it.
        void put(HourRing& out, StatSeries* series, double units) const {
            if (units == 0.0) return;
            if (close_h_) {
                out[hs_] += units;
                if (series) series->h[hs_] += units;
            }
            if (close_d_ && series) series->d[ds_] += units;
        }
        Stats* stats_ = nullptr;
        Mode mode_ = Mode::direct;
        double t0_ = 0.0;
        // Seconds of the step that lie in the hour being closed (0 when none do).
        double split_ = 0.0;
        bool close_h_ = false;
        bool close_d_ = false;
        int hs_ = 0;
        int ds_ = 0;
        // The harvesters' ring slots that are new: clear_n_ of them from clear_slot_ on.
        int clear_slot_ = 0;
        int clear_n_ = 0;
    };
    HarvestPass harvest_pass(double t0, double dt);

    // Writes every harvester's unrecorded units into their hour (before a save), or one
    // harvester's (before it is packed up).
    void settle();
    void settle(Harvester& h);

    // The catch-up that will be reported at start-up replayed `game_seconds` up to now.
    void note_away(double game_seconds);
    // The game time that catch-up covered, as (from, to); none when there was none this run.
    std::optional<std::pair<double, double>> away() const { return away_; }

    // ---- reading ----
    enum class Span : uint8_t { day, week, month };
    // Bins of a span, oldest first: 24 hours, 7 days or 30 days, ending with the current one.
    static int bins(Span span);
    // The game time at which bin `i` of the span begins.
    double bin_start(Span span, int i) const;
    std::vector<double> values(const StatSeries& series, Span span) const;
    // A harvester's output by the hour over the last day, with what it made this hour.
    std::vector<double> values(const Harvester& h) const;
    // Sum of a span.
    double total(const StatSeries& series, Span span) const;
    // The series of a family by id; nullptr when nothing was ever counted there.
    static const StatSeries* find(const std::map<std::string, StatSeries>& family,
                                  const std::string& id);
    // A schematic's multiplier at the recorded rolls, oldest first (at most `n` of the newest).
    std::vector<double> demand_trend(const std::string& schem, std::size_t n = STAT_ROLLS) const;
    // +1 when the last roll raised the schematic's demand, -1 when it lowered it, 0 otherwise
    // (or with fewer than two rolls).
    int demand_direction(const std::string& schem) const;

  private:
    static int64_t hour_of(double t);
    static int64_t day_of_hour(int64_t h);
    // Moves the rings on so that `hour` is the newest: the slots of the hours and days passed
    // over are cleared.
    void _roll_to(int64_t hour);
    void _clear_slots(int64_t from_h, int64_t to_h);
    // Points the pass at the hour `hour` it closes, and at the harvesters' ring slots that the
    // history moved on to since they were last cleared.
    void _close_hour(HarvestPass& p, int64_t hour);
    // The unrecorded units of the harvesters whose class `series` counts.
    double _unrecorded(const StatSeries& series) const;
    // Adds at one moment.
    void _add_at(StatSeries& series, double amount, double t);
    // Adds an amount produced evenly over [ta, tb] to the hours and days it covers (and to a
    // harvester's ring when given).
    void _spread(HourRing* out, StatSeries* series, double amount, double ta, double tb);
    StatSeries& _of(std::map<std::string, StatSeries>& family, std::string_view id);
    // The fixed series (the causes and the tallies), found once per state.
    void _resolve();
    bool resolved_ = false;
    int resolved_gen_ = -1;
    // Every series of the history, for moving the rings on without walking the maps.
    std::vector<StatSeries*> all_;
    std::array<StatSeries*, 7> earned_{};
    std::array<StatSeries*, 7> spent_{};
    std::array<StatSeries*, 3> tally_{};
    std::unordered_map<const Schematic*, StatSeries*> factory_of_;
    std::optional<std::pair<double, double>> away_;
    bool recording_ = true;
    // The game hour the harvesters' unrecorded units were made in; -1 when none are.
    int64_t unrecorded_hour_ = -1;
    // The harvesters' rings are cleared up to this hour: their slots of later hours, up to the
    // history's head, still hold the figures of a day before and read as empty.
    int64_t rings_hour_ = -1;
};
