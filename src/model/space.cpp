// Missions around a flight: states, launching, the loadout, and paying out a finished flight.

#include "model/space.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "model/formats.h"
#include "model/game.h"

namespace {

// Overflow needs both operands to have the same sign, so the sign of b alone picks the limit:
// INT64_MAX + 1 stays INT64_MAX.
int64_t sat_add(int64_t a, int64_t b) {
    int64_t out;
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT64_MAX : INT64_MIN;
    return out;
}

// A product with a zero operand cannot overflow, so comparing the two signs is enough to choose
// the limit.
int64_t sat_mul(int64_t a, int64_t b) {
    int64_t out;
    if (__builtin_mul_overflow(a, b, &out)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    return out;
}

bool holds(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

const std::vector<std::string>& Space::SALVAGE() {
    static const std::vector<std::string> list = {
        "power_cell",       "conductive_wiring", "torpedo_pack",    "circuit_board",
        "reinforced_frame", "focusing_lens",     "titanium_plating"};
    return list;
}

MissionState Space::mission_state(const std::string& id) const {
    // The cleared list is asked first, so a cleared id stays cleared whatever the database says.
    // An unknown id that was not cleared ends up locked.
    if (holds(s.space.cleared, id)) return MissionState::cleared;
    const Mission* m = db.mission(id);
    if (m && (m->requires_id.empty() || holds(s.space.cleared, m->requires_id)))
        return MissionState::open;
    return MissionState::locked;
}

std::string Space::launch_block() const {
    // The ship is checked before the place, and free travel lifts only the place check, so a
    // launch without a ship is refused in either case.
    if (game.gear.ship().empty())
        return "No starship equipped. Buy one at a city Shipwright's Office or build one as a "
               "Shipwright.";
    const Settlement* here = game.world.settlement_here();
    if ((!here || !here->starport) && !game.dev_on(DevKey::free_travel)) {
        // Both lookups may find nothing. The text then falls back to the raw planet id and to "?"
        // for the port.
        const auto planet = db.PLANETS.find(s.planet);
        const Settlement* port = db.starport(s.planet);
        return strf("Launch from %s's starport (%s).",
                    planet != db.PLANETS.end() ? planet->second.name.c_str() : s.planet.c_str(),
                    port ? port->name.c_str() : "?");
    }
    return "";
}

std::vector<Item> Space::torpedoes() const {
    return game.gear.consumables(ItemKind::ordnance);
}

int Space::medal_target(const std::string& id) const {
    const Mission* m = db.mission(id);
    // A tier 2 mission asks for 20 + 24 = 44 hits. finish_mission compares against the same
    // number.
    return m ? 20 + 12 * m->tier : 0;
}

std::optional<SpaceSim> Space::make_flight(const std::string& id, int64_t seed) const {
    const Mission* m = db.mission(id);
    if (!m) return std::nullopt;
    SpaceSim sim(*m, game.gear.ship(), torpedoes(), seed);
    // The listener captures this Space, so the Space must outlive the flight that calls it.
    sim.listen([this](GameEvent e) { raise(e); });
    // This must come after construction, because the constructor fills the hull from the ship.
    if (game.dev_on(DevKey::god_mode)) sim.set_hull(99999);
    return sim;
}

void Space::_spend_torpedoes(int64_t n) {
    // The flight fires its strongest torpedoes first, so those are the ones gone; of stacks
    // equally strong the last listed goes first.
    while (n > 0) {
        // The list size stands for "nothing picked yet". If it is still there after the scan, no
        // torpedoes remain and the rest of n is dropped.
        std::size_t pick = s.items.size();
        for (std::size_t i = 0; i < s.items.size(); ++i) {
            const Item& it = s.items[i];
            if (it.kind != ItemKind::ordnance || it.count < 1) continue;
            if (pick == s.items.size() || it.bomb >= s.items[pick].bomb) pick = i;
        }
        if (pick == s.items.size()) return;
        // With n = 5, a stack of 3 at power 80 and one of 4 at power 50, the first pass takes 3
        // and the second takes 2.
        const int take = static_cast<int>(std::min<int64_t>(n, s.items[pick].count));
        // The uid is copied so that it does not depend on the stack still being in the list while
        // take_item works.
        const std::string uid = s.items[pick].uid;
        // A refused take ends the loop. Trying again would pick the same stack forever.
        if (!game.items.take_item(uid, take)) return;
        n -= take;
    }
}

MissionRewards Space::finish_mission(const std::string& id, const MissionResult& result) {
    MissionRewards out;
    const Mission* m = db.mission(id);
    if (!m) {
        out.error = "There is no such mission.";
        return out;
    }
    // Flight numbers from SpaceSim start at 1. A zero means the result belongs to no numbered
    // flight, so it is neither checked nor remembered.
    if (result.flight != 0 && booked_.count(result.flight)) {
        out.error = "That flight has already been booked.";
        return out;
    }
    if (result.flight != 0) booked_.insert(result.flight);

    const int64_t t = m->tier, reward = m->reward;
    // A result made by hand could carry negative hits or torpedoes; they count as none.
    const int64_t h = std::max<int64_t>(0, result.hits);
    // NaN has no place in a range, so a progress that is not finite is set to 0 before it can
    // reach the pay.
    const double p = std::isfinite(result.progress) ? clampd(result.progress, 0.0, 1.0) : 0.0;

    // Fired torpedoes are gone whether the flight was won or lost.
    _spend_torpedoes(std::max<int64_t>(0, result.bombs_used));

    if (result.won) {
        // Read before the id joins the cleared list below. Afterwards every win would look like a
        // repeat and pay half.
        out.first = !holds(s.space.cleared, id);
        const int64_t per_hit = sat_mul(6 * t, h);
        // A first win at tier 2 with reward 1000 and 50 hits pays 1000 + 12 * 50 = 1600. The
        // medal, due from 44 hits, adds 500, and the experience is 120 + 100 = 220.
        out.credits = sat_add(out.first ? reward : cut(reward * 0.5), per_hit);
        out.xp = sat_add(60 * t, sat_mul(2, h));
        if (h >= medal_target(id) && !holds(s.space.medals, id)) {
            out.medal = true;
            s.space.medals.push_back(id);
            out.credits = sat_add(out.credits, reward / 2);
        }
        if (out.first) s.space.cleared.push_back(id);

        const int n = 1 + (t >= 3 ? 1 : 0) + (out.medal ? 1 : 0);
        const auto& list = SALVAGE();
        // Tier 1 draws from the first four schematics, and from tier 4 on all seven are in the
        // pool.
        const int64_t pool = std::min<int64_t>(static_cast<int64_t>(list.size()), 3 + t);
        for (int i = 0; i < n; ++i) {
            const std::string& schem = list[static_cast<std::size_t>(rng.randint(0, pool - 1))];
            // Tier 1 gives a quality of 0.36 to 0.66. The cap of 0.98 starts to matter at tier 7,
            // where the range would reach 1.02.
            const double q = clampd(rng.uniform(0.3, 0.6) + 0.06 * t, 0.0, 0.98);
            Item it = _salvage(schem, q);
            it.name = "Salvaged " + it.name;
            game.items.add_item(it, false);
            out.items.push_back(it.name);
        }
    } else {
        // A loss pays by progress: reward 1000 at tier 2, half way through with 10 hits, gives 75
        // + 40 = 115 credits and 20 + 10 = 30 experience.
        out.credits = sat_add(cut(reward * 0.15 * p), sat_mul(2 * t, h));
        out.xp = sat_add(cut(20.0 * t * p), h);
        const Item sh = game.gear.ship();
        if (!sh.empty()) {
            // A ship with no worth (or a negative one from a bad save) costs nothing to mend.
            const int64_t fee = cut(std::max(0, sh.value) * 0.08);
            // The fee cannot exceed what the player holds after this pay. With 20 credits, 115
            // earned and a ship worth 5000, the fee of 400 is cut to 135.
            out.fee = std::min(std::max<int64_t>(0, sat_add(s.credits, out.credits)), fee);
        }
    }

    auto best = s.space.best.find(id);
    const int prev = best == s.space.best.end() ? 0 : best->second;
    // Lost flights count for the best score too. The score is clamped while still 64 bits wide, so
    // the cast to int cannot overflow.
    s.space.best[id] =
        std::max(prev, static_cast<int>(std::clamp<int64_t>(result.score, 0, MAX_XP)));

    const int64_t xp = round_int(static_cast<double>(out.xp) * game.dev_f(DevKey::xp_mult));
    s.space.pilot_xp = static_cast<int>(add_capped<int64_t>(s.space.pilot_xp, xp, MAX_XP));
    // The balance moves once by the net amount, while the statistics below record pay and fee
    // separately.
    s.credits = add_credits(s.credits, out.credits - out.fee);
    game.stats.earned(Cause::missions, out.credits);
    game.stats.spent(Cause::fees, out.fee);
    game.stats.tally(Tally::missions);

    // Announced last, so whoever reacts finds credits, items and mission lists already settled.
    announce(Change::credits);
    announce(Change::items);
    announce(Change::space);
    return out;
}

Item Space::_salvage(const std::string& schem, double q) {
    // Salvage comes out as a craft finished with every property at the same value.
    std::map<std::string, double> values;
    // The crafting code takes one value per property id, so each property of the schematic gets
    // the same q.
    for (const auto& p : db.schem(schem).props) values[p.id] = q;
    return game.crafting._build_item(schem, values);
}
