/*
 * Sums amounts per game hour and per game day in fixed rings, where a slot is the hour or day
 * number modulo the ring's length. All series share one head, `s.stats.hour`, the newest hour the
 * rings have been cleared for. Writers move the head forward through `_roll_to`, which empties the
 * slots of the new hours and days, and only then add. Readers leave the head alone and return
 * zeros for hours or days the rings do not hold. Cached series pointers last for one game
 * generation, so `_resolve` must run before they are used.
 */
#include "model/stats.h"

#include <algorithm>
#include <cmath>

#include "model/db.h"
#include "model/game.h"

namespace {

// The second modulo keeps negative hours in range: with N = 24, hour -20 gives -20, then 4.
// `_clear_slots` meets such hours when a young game clears a full ring.
template <std::size_t N>
int slot_of(int64_t i) {
    const int64_t n = static_cast<int64_t>(N);
    return static_cast<int>(((i % n) + n) % n);
}

}  // namespace

int64_t Stats::hour_of(double t) {
    return static_cast<int64_t>(std::floor(std::max(0.0, t) / HOUR));
}

// Plain division would round hours -23 to -1 up to day 0, so every negative hour gets day -1, and
// a roll from there starts clearing at day 0.
int64_t Stats::day_of_hour(int64_t h) {
    return h < 0 ? -1 : h / 24;
}

// Caches pointers into the state's maps, so counting credits needs no lookup by name. Map nodes do
// not move on insertion, so the pointers hold until the generation changes. The indices are the
// values of `Cause`, so its order must match CAUSE_NAMES.
void Stats::_resolve() {
    if (resolved_gen_ == game.generation()) return;
    resolved_gen_ = game.generation();
    auto& st = s.stats;
    for (std::size_t i = 0; i < CAUSE_NAMES.size(); ++i) {
        earned_[i] = &_of(st.earned, CAUSE_NAMES[i]);
        spent_[i] = &_of(st.spent, CAUSE_NAMES[i]);
    }
    tally_[static_cast<int>(Tally::kills)] = &_of(st.hunting, "kills");
    tally_[static_cast<int>(Tally::captures)] = &_of(st.hunting, "captures");
    tally_[static_cast<int>(Tally::missions)] = &_of(st.space, "missions");
    // Its values point into the former state's series and must go with it.
    factory_of_.clear();
    // A history ahead of the clock belongs to no time this game has seen (a save edited by
    // hand): it starts again.
    if (st.hour > hour_of(s.game_time)) {
        // The series are overwritten in place rather than erased, since the pointers taken above
        // point at them. The hour of -1 set below makes the next roll start afresh.
        for (auto* family :
             {&st.units, &st.hand, &st.factory, &st.earned, &st.spent, &st.hunting, &st.space})
            for (auto& [id, series] : *family) series = StatSeries{};
        for (Harvester& h : s.harvesters) h.output.fill(0.0);
        st.hour = -1;
    }
}

StatSeries& Stats::_of(std::map<std::string, StatSeries>& family, std::string_view id) {
    // Lookups by name happen when a series is first needed, not in a step.
    return family.try_emplace(std::string(id)).first->second;
}

void Stats::_clear_slots(int64_t from_h, int64_t to_h) {
    // Hours (from_h, to_h] and the days they begin are new: their slots held what the rings
    // kept from one round before.
    auto& st = s.stats;
    // A jump longer than the ring clears each slot once: from hour 10 to 100 with a ring of 24,
    // only hours 77 to 100 are visited.
    const int64_t h0 = std::max(from_h + 1, to_h - STAT_HOURS + 1);
    const int64_t d_from = day_of_hour(from_h), d_to = day_of_hour(to_h);
    const int64_t d0 = std::max(d_from + 1, d_to - STAT_DAYS + 1);
    auto clear = [&](StatSeries& series) {
        for (int64_t h = h0; h <= to_h; ++h) series.h[slot_of<STAT_HOURS>(h)] = 0.0;
        for (int64_t d = d0; d <= d_to; ++d) series.d[slot_of<STAT_DAYS>(d)] = 0.0;
    };
    // One head serves every family, so each must be cleared in the same roll. A family left out
    // would add new amounts on top of those from a round before.
    for (auto* family :
         {&st.units, &st.hand, &st.factory, &st.earned, &st.spent, &st.hunting, &st.space})
        for (auto& [id, series] : *family) clear(series);
    for (Harvester& hv : s.harvesters)
        for (int64_t h = h0; h <= to_h; ++h) hv.output[slot_of<STAT_HOURS>(h)] = 0.0;
}

// The head never moves back; a call for an earlier or the same hour changes nothing, so late
// amounts can still go into older slots.
void Stats::_roll_to(int64_t hour) {
    auto& st = s.stats;
    if (hour <= st.hour) return;
    if (st.hour < 0) {
        // The first thing counted: every slot is of the past and cleared.
        _clear_slots(hour - int64_t{STAT_DAYS} * 24, hour);
    } else {
        _clear_slots(st.hour, hour);
    }
    st.hour = hour;
}

// Rolls to the hour in which the step ends, even if nothing is counted in it.
void Stats::step(double t0, double dt) {
    _resolve();
    _roll_to(hour_of(t0 + dt));
}

// The two rings are checked separately, so an amount too old for the hours can still count in its
// day. With the head at hour 100 and a ring of 24, hour 77 is kept while hour 76 goes only into
// day 3.
void Stats::_add_at(StatSeries& series, double amount, double t) {
    if (!(amount != 0.0)) return;
    const int64_t h = hour_of(t);
    _roll_to(h);
    const int64_t head = s.stats.hour;
    if (h > head - STAT_HOURS) series.h[slot_of<STAT_HOURS>(h)] += amount;
    const int64_t d = day_of_hour(h);
    if (d > day_of_hour(head) - STAT_DAYS) series.d[slot_of<STAT_DAYS>(d)] += amount;
}

// Shares an amount evenly over the time from ta to tb, into an hour ring, a series or both; either
// pointer may be null. A span with no length puts it all at ta.
void Stats::_spread(HourRing* out, StatSeries* series, double amount, double ta, double tb) {
    if (!(amount > 0.0)) return;
    if (!(tb > ta)) {
        const int64_t h = hour_of(ta);
        _roll_to(h);
        if (out && h > s.stats.hour - STAT_HOURS) (*out)[slot_of<STAT_HOURS>(h)] += amount;
        if (series) _add_at(*series, amount, ta);
        return;
    }
    ta = std::max(0.0, ta);
    // The hour holding the span's last instant: a span that ends on the hour ends in the one
    // before.
    const int64_t last = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(tb / HOUR)) - 1);
    _roll_to(last);
    const int64_t head = s.stats.hour;
    // The rate covers the whole span, so hours that have left the ring lose their share instead of
    // passing it on. For 60 units from 1.5 to 3 HOUR the rate is 40 an hour: hour 1 gets 20 and
    // hour 2 gets 40.
    const double rate = amount / (tb - ta);
    const int64_t h_first = std::max(hour_of(ta), head - STAT_HOURS + 1);
    for (int64_t h = h_first; h <= last; ++h) {
        const double a = std::max(ta, static_cast<double>(h) * HOUR);
        const double b = std::min(tb, static_cast<double>(h + 1) * HOUR);
        if (!(b > a)) continue;
        const double part = rate * (b - a);
        if (out) (*out)[slot_of<STAT_HOURS>(h)] += part;
        if (series) series->h[slot_of<STAT_HOURS>(h)] += part;
    }
    if (!series) return;
    // Days are worked out from the span again, not summed from the hours above, because those
    // leave out whatever is older than the hour ring.
    const int64_t d_last = day_of_hour(last);
    const int64_t d_first = std::max(day_of_hour(hour_of(ta)), day_of_hour(head) - STAT_DAYS + 1);
    for (int64_t d = d_first; d <= d_last; ++d) {
        const double a = std::max(ta, static_cast<double>(d) * DAY);
        const double b = std::min(tb, static_cast<double>(d + 1) * DAY);
        if (b > a) series->d[slot_of<STAT_DAYS>(d)] += rate * (b - a);
    }
}

// Booked at the current game time. `_resolve` has to come first, since `earned_` may still point
// into a replaced state.
void Stats::earned(Cause cause, int64_t credits) {
    if (credits <= 0) return;
    _resolve();
    _add_at(*earned_[static_cast<int>(cause)], static_cast<double>(credits), game.gt());
}

void Stats::spent(Cause cause, int64_t credits) {
    if (credits <= 0) return;
    _resolve();
    _add_at(*spent_[static_cast<int>(cause)], static_cast<double>(credits), game.gt());
}

void Stats::tally(Tally what, int64_t n) {
    if (n <= 0) return;
    _resolve();
    _add_at(*tally_[static_cast<int>(what)], static_cast<double>(n), game.gt());
}

// The negated comparison turns away NaN as well as zero and negative amounts; a NaN would stay in
// its slot until the ring came round.
void Stats::collected(const std::string& cls, double units) {
    if (!(units > 0.0) || cls.empty()) return;
    _resolve();
    _add_at(_of(s.stats.units, cls), units, game.gt());
}

void Stats::crafted(const std::string& schem, int64_t count) {
    if (count <= 0 || schem.empty()) return;
    _resolve();
    _add_at(_of(s.stats.hand, schem), static_cast<double>(count), game.gt());
}

// Books n items of `each` units, the last due at t_last and the others spaced gap apart before it.
// The series is cached by the schematic's address, so the name is looked up once per schematic and
// generation.
void Stats::factory_made(const Schematic& sc, int64_t each, int64_t n, double t_last, double gap) {
    if (n <= 0 || each <= 0 || sc.empty()) return;
    _resolve();
    StatSeries*& series = factory_of_[&sc];
    if (!series) series = &_of(s.stats.factory, sc.id);
    const double e = static_cast<double>(each);
    if (n == 1 || !(gap > 0.0)) {
        _add_at(*series, e * static_cast<double>(n), t_last);
        return;
    }
    // Item k (0 for the first) is due at t_first + k x gap; each hour and day gets the items due
    // within it, counted rather than walked, since a long step can make thousands.
    const double t_first = t_last - static_cast<double>(n - 1) * gap;
    _roll_to(hour_of(t_last));
    const int64_t head = s.stats.hour;
    // How many items are due before the moment t.
    auto due_before = [&](double t) -> int64_t {
        if (t <= t_first) return 0;
        // An item due exactly at t is not before it, so it falls in the hour that starts then.
        // With 5 items, a gap of 0.5 HOUR and the first at 1 HOUR, 2 are due before 2 HOUR and 4
        // before 3 HOUR, so hour 2 gets 2. The cap at n leaves later hours with none.
        const double k = std::ceil((t - t_first) / gap);
        return std::min<int64_t>(n, static_cast<int64_t>(k));
    };
    const int64_t h0 = std::max(hour_of(t_first), head - STAT_HOURS + 1);
    for (int64_t h = h0; h <= head; ++h) {
        const int64_t k = due_before(static_cast<double>(h + 1) * HOUR) -
                          due_before(static_cast<double>(h) * HOUR);
        if (k > 0) series->h[slot_of<STAT_HOURS>(h)] += e * static_cast<double>(k);
    }
    const int64_t dh = day_of_hour(head);
    const int64_t d0 = std::max(day_of_hour(hour_of(t_first)), dh - STAT_DAYS + 1);
    for (int64_t d = d0; d <= dh; ++d) {
        const int64_t k =
            due_before(static_cast<double>(d + 1) * DAY) - due_before(static_cast<double>(d) * DAY);
        if (k > 0) series->d[slot_of<STAT_DAYS>(d)] += e * static_cast<double>(k);
    }
}

// Keeps one column per roll: entry i of each list belongs to time i in `dh.t`, and 0.0 marks a
// schematic without demand in that roll. Every list must therefore be trimmed and extended
// together with the times.
void Stats::demand_rolled() {
    auto& dh = s.stats.demand;
    if (dh.t.size() >= static_cast<std::size_t>(STAT_ROLLS)) {
        // The oldest roll makes room; the lists are short, so moving them costs little.
        dh.t.erase(dh.t.begin());
        for (auto& [id, list] : dh.x)
            if (!list.empty()) list.erase(list.begin());
    }
    dh.t.push_back(game.gt());
    const std::size_t n = dh.t.size();
    // Both maps are in id order: one walk pairs them, and a schematic new to the history joins
    // with empty rolls before this one.
    auto out = dh.x.begin();
    for (const auto& [id, mult] : s.demand) {
        // Schematics in the history but not in this roll get a zero, which keeps their lists as
        // long as the others.
        while (out != dh.x.end() && out->first < id) {
            out->second.resize(n, 0.0);
            ++out;
        }
        if (out == dh.x.end() || out->first != id)
            out = dh.x.emplace_hint(out, id, std::vector<double>{});
        out->second.resize(n - 1, 0.0);
        out->second.push_back(mult);
        ++out;
    }
    for (; out != dh.x.end(); ++out) out->second.resize(n, 0.0);
}

// Creates the series if needed, so the pointer is null only for an empty class name.
StatSeries* Stats::class_series(const std::string& cls) {
    if (cls.empty()) return nullptr;
    return &_of(s.stats.units, cls);
}

// Works out the slots once for a whole step. A step from 2.75 to 3.25 HOUR takes the slots of
// hours 2 and 3, with a split of 0.25 HOUR. The slots suit only this step, as a later roll may
// hand them to other hours.
Stats::HarvestPass Stats::harvest_pass(double t0, double dt) {
    _resolve();
    const int64_t h = hour_of(t0);
    const double next = static_cast<double>(h + 1) * HOUR;
    const bool crosses = t0 + dt > next;
    // A negative start is ruled out because `hour_of` clamps it to hour 0, and a step reaching
    // past the next full hour would need a third slot.
    const bool two = crosses && t0 >= 0.0 && t0 + dt <= next + HOUR;
    _roll_to(two ? h + 1 : h);
    HarvestPass p;
    p.stats_ = this;
    p.hslot_ = slot_of<STAT_HOURS>(h);
    p.dslot_ = slot_of<STAT_DAYS>(day_of_hour(h));
    // The head may already be ahead of this step, so a mode is set only when it stands exactly
    // where the slots expect it.
    if (!crosses && s.stats.hour == h) {
        p.mode_ = HarvestPass::Mode::one_hour;
    } else if (two && s.stats.hour == h + 1) {
        p.mode_ = HarvestPass::Mode::two_hours;
        p.split_ = next - t0;
        p.hslot2_ = slot_of<STAT_HOURS>(h + 1);
        p.dslot2_ = slot_of<STAT_DAYS>(day_of_hour(h + 1));
    }
    return p;
}

void Stats::note_away(double game_seconds) {
    away_ = std::make_pair(game.gt() - std::max(0.0, game_seconds), game.gt());
}

// ---- reading ----

int Stats::bins(Span span) {
    // A day is drawn in hours from the hour ring; week and month are both drawn from the day ring.
    switch (span) {
        case Span::day:
            return STAT_HOURS;
        case Span::week:
            return 7;
        case Span::month:
            return STAT_DAYS;
    }
    return STAT_HOURS;
}

// The last bin is the current hour or day: in a week on day 10, bin 0 starts at day 4 and bin 6 at
// day 10. Early in a game the first bins start before time 0.
double Stats::bin_start(Span span, int i) const {
    const int64_t now_h = hour_of(s.game_time);
    const int n = bins(span);
    if (span == Span::day) return static_cast<double>(now_h - (n - 1) + i) * HOUR;
    return static_cast<double>(day_of_hour(now_h) - (n - 1) + i) * DAY;
}

// Oldest bin first and always the full number of bins; the last one is still filling up.
std::vector<double> Stats::values(const StatSeries& series, Span span) const {
    const int n = bins(span);
    std::vector<double> out(static_cast<std::size_t>(n), 0.0);
    const int64_t head = s.stats.hour;
    if (head < 0) return out;
    const int64_t now_h = hour_of(s.game_time);
    // Slots past the rings' head are of the round before, not yet cleared: they read as empty.
    if (span == Span::day) {
        for (int i = 0; i < n; ++i) {
            const int64_t h = now_h - (n - 1) + i;
            // A slot does not know its own hour, so the range is checked here. Hours before 0
            // would otherwise wrap round to slots of other hours, and those a full ring behind the
            // head have been overwritten.
            if (h <= head && h > head - STAT_HOURS && h >= 0)
                out[static_cast<std::size_t>(i)] = series.h[slot_of<STAT_HOURS>(h)];
        }
    } else {
        const int64_t now_d = day_of_hour(now_h), head_d = day_of_hour(head);
        for (int i = 0; i < n; ++i) {
            const int64_t d = now_d - (n - 1) + i;
            if (d <= head_d && d > head_d - STAT_DAYS && d >= 0)
                out[static_cast<std::size_t>(i)] = series.d[slot_of<STAT_DAYS>(d)];
        }
    }
    return out;
}

std::vector<double> Stats::values(const HourRing& ring) const {
    StatSeries tmp;
    tmp.h = ring;
    return values(tmp, Span::day);
}

double Stats::total(const StatSeries& series, Span span) const {
    double t = 0.0;
    for (double v : values(series, span)) t += v;
    return t;
}

// Unlike `_of`, this adds nothing to the family for an unknown id.
const StatSeries* Stats::find(const std::map<std::string, StatSeries>& family,
                              const std::string& id) {
    auto it = family.find(id);
    return it == family.end() ? nullptr : &it->second;
}

// Looks at the last n rolls and then drops those without demand, so the result can be shorter than
// n: 1.2, 0, 0.9 with n = 2 gives only 0.9.
std::vector<double> Stats::demand_trend(const std::string& schem, std::size_t n) const {
    const auto& dh = s.stats.demand;
    auto it = dh.x.find(schem);
    if (it == dh.x.end()) return {};
    std::vector<double> out;
    const auto& list = it->second;
    const std::size_t from = list.size() > n ? list.size() - n : 0;
    for (std::size_t i = from; i < list.size(); ++i)
        if (list[i] > 0.0) out.push_back(list[i]);
    return out;
}

// Needs demand in both of the last two rolls, otherwise it reports 0. Rolls of 0.9 then 1.2 give
// 1; differences within 1e-9 count as no change.
int Stats::demand_direction(const std::string& schem) const {
    const std::vector<double> t = demand_trend(schem, 2);
    if (t.size() < 2) return 0;
    if (t[1] > t[0] + 1e-9) return 1;
    if (t[1] < t[0] - 1e-9) return -1;
    return 0;
}
