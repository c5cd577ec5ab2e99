// Where the player stands, the settlements around them, and the three ways of moving: treks on
// the map, shuttles between settlements and starship flights between planets.

#include <cmath>
#include <cstdio>
#include <limits>

#include "model/formats.h"
#include "model/game.h"

namespace {

// Keeps one position per planet in s.pos and answers from it which settlement the player is in or
// near, then moves the player by trek, shuttle or starship. Shuttles and flights check place and
// credits first, change the state next and announce last, so listeners see the finished move.
// Treks end in arrive_at, with trek_seconds giving their duration. Settlements also lower the
// civilisation factor of the land around them.
double dist(double ax, double ay, double bx, double by) {
    return std::hypot(ax - bx, ay - by);
}

}  // namespace

Vec2 Game::arrival_point(const Settlement& st) {
    return {st.x, st.y + 120.0};
}

Vec2 Game::starport_center(const std::string& planet) const {
    const Settlement* port = db.starport(planet);
    return port ? Vec2{port->x, port->y} : Vec2{};
}

const std::string& Game::planet() const {
    return s.planet;
}

Vec2 Game::pos() const {
    auto it = s.pos.find(s.planet);
    if (it != s.pos.end()) return it->second;
    // A planet the player never stood on counts as its arrival point.
    const Settlement* port = db.starport(s.planet);
    return port ? arrival_point(*port) : Vec2{};
}

// Writes to the current planet's entry, so s.planet must already be right when this is called. It
// announces nothing; shuttle_to and arrive_at do that themselves.
void Game::set_pos(Vec2 p) {
    // A position that is not a number would spread into every distance and every save.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    s.pos[s.planet] = {clampd(p.x, -MAP_HALF, MAP_HALF), clampd(p.y, -MAP_HALF, MAP_HALF)};
}

// With no settlements on the planet the pointer stays null and the distance infinite, so callers
// must test st before using either. On a tie the settlement listed first wins.
Game::NearestSettlement Game::nearest_settlement(const std::string& planet, Vec2 p) const {
    NearestSettlement best{nullptr, std::numeric_limits<double>::infinity()};
    auto list = db.SETTLEMENTS.find(planet);
    if (list == db.SETTLEMENTS.end()) return best;
    for (const auto& st : list->second) {
        const double d = dist(p.x, p.y, st.x, st.y);
        if (d < best.d) best = {&st, d};
    }
    return best;
}

// Returns the first listed settlement whose core holds the point, edge included, which need not be
// the nearest one where cores overlap.
const Settlement* Game::settlement_at(const std::string& planet, Vec2 p) const {
    auto list = db.SETTLEMENTS.find(planet);
    if (list == db.SETTLEMENTS.end()) return nullptr;
    for (const auto& st : list->second)
        if (dist(p.x, p.y, st.x, st.y) <= db.settlement_type(st).core) return &st;
    return nullptr;
}

const Settlement* Game::settlement_here() const {
    return settlement_at(s.planet, pos());
}

double Game::_civ_factor(const std::vector<Settlement>& towns, double x, double y) const {
    double f = 1.0;
    for (const auto& st : towns) {
        const SettlementType& type = db.settlement_type(st);
        const double d = dist(x, y, st.x, st.y);
        // Beyond its reach a settlement leaves deposits at full strength; skipping it keeps the
        // wilds at exactly 1 rather than at a rounding error below.
        if (d >= type.civ_r) continue;
        // Eases from civ_min at the centre to 1 at civ_r, flat at both ends. Halfway out, u = 0.5
        // gives k = 0.5, so a civ_min of 0.2 yields 0.6. Overlapping settlements don't multiply:
        // the lowest factor counts.
        const double u = d / type.civ_r;
        const double k = u * u * (3.0 - 2.0 * u);
        f = std::min(f, type.civ_min + (1.0 - type.civ_min) * k);
    }
    return f;
}

double Game::civ_factor(const std::string& planet, double x, double y) const {
    auto list = db.SETTLEMENTS.find(planet);
    return list == db.SETTLEMENTS.end() ? 1.0 : _civ_factor(list->second, x, y);
}

std::string Game::location_text() const {
    const Vec2 p = pos();
    if (const Settlement* here = settlement_at(s.planet, p)) return here->name;
    const NearestSettlement n = nearest_settlement(s.planet, p);
    // The offset below runs from the settlement to the player, because the text gives the player's
    // direction as seen from the settlement.
    if (!n.st) return "Wilds";
    return "Wilds \xC2\xB7 " + fmt_dist(n.d) + " " + compass({p.x - n.st->x, p.y - n.st->y}) +
           " of " + n.st->name;
}

std::string Game::band_text(const Settlement& st) const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "L%d-%d", st.band[0], st.band[1]);
    return buf;
}

int Game::shuttle_fare(const Settlement& a, const Settlement& b) const {
    if (dev_on("free_travel")) return 0;
    // A distance of 1000 gives 12.5, cut to 12, for a fare of 52.
    return 40 + static_cast<int>(cut(dist(a.x, a.y, b.x, b.y) / 80.0));
}

// An id unknown on the current planet gives an empty string, while other refusals come back as a
// message; neither changes any state.
std::string Game::shuttle_to(const std::string& id) {
    const Settlement* dest = db.settlement(s.planet, id);
    if (!dest) return "";
    const Settlement* here = settlement_here();
    if (!here) return "Shuttles board in settlements. Trek to one first.";
    char msg[160];
    if (here == dest) {
        std::snprintf(msg, sizeof msg, "You're already in %s.", dest->name.c_str());
        return msg;
    }
    const int fare = shuttle_fare(*here, *dest);
    if (s.credits < fare) {
        std::snprintf(msg, sizeof msg, "Not enough credits (fare %d cr).", fare);
        return msg;
    }
    s.credits -= fare;
    set_pos(arrival_point(*dest));
    announce("credits");
    announce("location");
    std::snprintf(msg, sizeof msg, "The shuttle sets down in %s (%d cr).", dest->name.c_str(),
                  fare);
    return msg;
}

std::string Game::arrive_at(Vec2 v) {
    set_pos(v);
    // The stored grid is centred on the place the player has just left.
    s.last_survey = {};
    announce("location");
    return "You arrive: " + location_text() + ".";
}

double Game::trek_seconds(Vec2 v) const {
    if (dev_on("instant_trek")) return 0.3;
    const Vec2 p = pos();
    // vehicle_mult never falls to zero or below; a stride bonus that would is ignored the same way.
    double stride = 1.0 + gear_bonus("stride");
    // Written as a negated comparison so that a NaN stride falls back to 1 as well.
    if (!(stride > 0.0)) stride = 1.0;
    const double speed = TREK_SPEED * vehicle_mult() * stride;
    // The clamp makes even a trek to the same spot last 0.6 seconds and caps the longest at 14.
    return clampd(dist(p.x, p.y, v.x, v.y) / speed, 0.6, 14.0);
}

std::string Game::travel(const std::string& dest) {
    auto to = db.PLANETS.find(dest);
    const Settlement* port = db.starport(dest);
    if (to == db.PLANETS.end() || !port) return "";
    char msg[256];
    // When the planet is not in the catalogue this refers to s.planet itself, so it must not be
    // read after s.planet changes below.
    const std::string& here_name =
        db.PLANETS.count(s.planet) ? db.PLANETS.at(s.planet).name : s.planet;
    if (dest == s.planet) {
        std::snprintf(msg, sizeof msg, "You are already on %s.", here_name.c_str());
        return msg;
    }
    const bool free = dev_on("free_travel");
    if (!free) {
        const Settlement* home_port = db.starport(s.planet);
        const Settlement* here = settlement_here();
        // The null test matters: on a planet without a starport, a player in the wilds would
        // otherwise compare null with null and be let through.
        if (!home_port || here != home_port) {
            std::snprintf(msg, sizeof msg,
                          "Starships only leave from %s's starport (%s). Travel there first.",
                          here_name.c_str(), home_port ? home_port->name.c_str() : "");
            return msg;
        }
    }
    const int cost = free ? 0 : TRAVEL_COST;
    if (s.credits < cost) {
        std::snprintf(msg, sizeof msg, "Not enough credits (need %d).", cost);
        return msg;
    }
    s.credits -= cost;
    s.planet = dest;
    // Set directly from the destination's starport, so a return visit also starts there and not
    // where the player last stood on that planet.
    s.pos[dest] = arrival_point(*port);
    s.last_survey = {};
    announce("planet");
    announce("credits");
    std::snprintf(msg, sizeof msg, "Your ship touches down at %s on %s.", port->name.c_str(),
                  to->second.name.c_str());
    return msg;
}
