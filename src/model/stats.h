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
    // The series of a resource class, made when first asked for. Valid until the state is
    // replaced (a new game, a load), which moves the game's stamp.
    StatSeries* class_series(const std::string& cls);
    // What one pass over the harvesters needs to record their output: when the step lies in one
    // game hour, or crosses into the next one (a catch-up's step), the slots of those hours and
    // their days, so each harvester adds a few numbers; a harvester produces at a steady rate
    // within a step, so its units divide between the two hours by the time spent in each.
    class HarvestPass {
      public:
        void add(HourRing& out, StatSeries* series, double units, double t0, double t) const {
            if (mode_ == Mode::one_hour || t <= split_) {
                put(out, series, hslot_, dslot_, units);
            } else if (mode_ == Mode::two_hours) {
                const double first = units * (split_ / t);
                put(out, series, hslot_, dslot_, first);
                put(out, series, hslot2_, dslot2_, units - first);
            } else {
                stats_->_spread(&out, series, units, t0, t0 + t);
            }
        }

      private:
        friend class Stats;
        enum class Mode : uint8_t { one_hour, two_hours, spread };
        static void put(HourRing& out, StatSeries* series, int hs, int ds, double units) {
            out[hs] += units;
            if (series) {
                series->h[hs] += units;
                series->d[ds] += units;
            }
        }
        Stats* stats_ = nullptr;
        Mode mode_ = Mode::spread;
        // Seconds from the step's start to the next hour (when the step crosses it).
        double split_ = -1.0;
        int hslot_ = 0;
        int dslot_ = 0;
        int hslot2_ = 0;
        int dslot2_ = 0;
    };
    HarvestPass harvest_pass(double t0, double dt);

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
    std::vector<double> values(const HourRing& ring) const;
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

    // Finds its series again at the next record: the state was changed behind the game's back.
    void forget_series() { resolved_gen_ = -1; }

  private:
    static int64_t hour_of(double t);
    static int64_t day_of_hour(int64_t h);
    // Moves the rings on so that `hour` is the newest: the slots of the hours and days passed
    // over are cleared.
    void _roll_to(int64_t hour);
    void _clear_slots(int64_t from_h, int64_t to_h);
    // Adds at one moment.
    void _add_at(StatSeries& series, double amount, double t);
    // Adds an amount produced evenly over [ta, tb] to the hours and days it covers (and to a
    // harvester's ring when given).
    void _spread(HourRing* out, StatSeries* series, double amount, double ta, double tb);
    StatSeries& _of(std::map<std::string, StatSeries>& family, std::string_view id);
    // The fixed series (the causes and the tallies), found once per state.
    void _resolve();
    int resolved_gen_ = -1;
    std::array<StatSeries*, 7> earned_{};
    std::array<StatSeries*, 7> spent_{};
    std::array<StatSeries*, 3> tally_{};
    std::unordered_map<const Schematic*, StatSeries*> factory_of_;
    std::optional<std::pair<double, double>> away_;
};
