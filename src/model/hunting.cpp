// The hunting grounds: rolling creatures, heading out and going deeper, and settling fights.

#include "model/hunting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "model/formats.h"
#include "model/game.h"
#include "model/numbers.h"

namespace {

constexpr double TAU = 6.283185307179586;

double dist(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The angle is in radians from the +x axis, the same convention as the atan2(y, x) in move_on(),
// so a heading computed there can be passed straight in.
Vec2 along(Vec2 c, double a, double d) {
    return {c.x + std::cos(a) * d, c.y + std::sin(a) * d};
}

}  // namespace

Hunting::Hunting(Game& g) : Subsystem(g) {}

Hunting::~Hunting() {
    // The fight was given *this as its host, so it is ended while that host still exists.
    if (fight_) fight_->abort();
}

// ---- creatures around the player ------------------------------------------------------------

Vec2 Hunting::_anchor(const std::string& planet) const {
    auto it = s.creature_anchor.find(planet);
    return it == s.creature_anchor.end() ? Vec2{} : it->second;
}

const std::vector<Creature>& Hunting::creatures_here() {
    // A static empty list gives the returned reference something lasting to point at when there is
    // nothing to show.
    static const std::vector<Creature> none;
    if (game.world.settlement_here()) return none;
    if (creatures_stale()) roll_creatures();
    auto now = s.creatures.find(game.world.planet());
    return now == s.creatures.end() ? none : now->second;
}

bool Hunting::creatures_stale() const {
    const std::string& p = game.world.planet();
    auto list = s.creatures.find(p);
    auto until = s.creature_until.find(p);
    // The two end() tests come first because the later ones dereference the iterators. The
    // distance limit is 900 * 2.5 = 2250, so small walks keep the same creatures.
    return list == s.creatures.end() || until == s.creature_until.end() ||
           until->second <= game.gt() || dist(game.world.pos(), _anchor(p)) > AREA_RADIUS * 2.5 ||
           list->second.empty();
}

std::optional<Vec2> Hunting::_creature_point(const std::string& planet, Vec2 c, double a,
                                             double d) const {
    const double h = World::MAP_HALF;
    // Points are clamped to the map before the settlement test, so the point tested is the point
    // returned. Each axis is clamped by itself, which can turn the direction near an edge.
    auto on_map = [h](Vec2 v) { return Vec2{clampd(v.x, -h, h), clampd(v.y, -h, h)}; };
    const Vec2 far = on_map(along(c, a, d));
    if (!game.world.settlement_at(planet, far)) return far;
    const Vec2 near = on_map(along(c, a, FALLBACK_DIST));
    if (!game.world.settlement_at(planet, near)) return near;
    return std::nullopt;
}

void Hunting::roll_creatures() {
    // Creatures keep clear of towns: nothing is rolled for a player inside one.
    if (game.world.settlement_here()) return;
    const std::string p = game.world.planet();
    const Vec2 c = game.world.pos();
    std::vector<Creature> list;
    list.reserve(CREATURES_PER_AREA);
    for (int i = 0; i < CREATURES_PER_AREA; ++i) {
        // Just outside a town's limits both the point and its fallback may fall inside; another
        // direction then does, and past a few tries the creature stands where the player does.
        std::optional<Vec2> at;
        for (int tries = 0; tries < 8 && !at; ++tries) {
            // Distance is drawn evenly along the radius, not over the area, so creatures crowd
            // towards the player: half the draws fall within 490, though that circle is only about
            // 30% of the whole.
            const double a = rng.uniform(0.0, TAU);
            const double d = rng.uniform(80.0, AREA_RADIUS);
            at = _creature_point(p, c, a, d);
        }
        const Vec2 pt = at.value_or(c);
        // The level depends on the creature's own spot rather than the player's, so the point must
        // be settled first; the species then follows from the level.
        const int lvl = creature_level_at(p, pt);
        std::string species = species_for_level(db, p, lvl, rng);
        // With no species for this level the slot is dropped, so the list can hold fewer than
        // CREATURES_PER_AREA.
        if (species.empty()) continue;
        list.push_back({game.new_id("c"), std::move(species), lvl, pt.x, pt.y});
    }
    // Callers rely on nearest-first order. The stable sort keeps roll order among equals, such as
    // several creatures that ended up at the player's own spot.
    std::stable_sort(list.begin(), list.end(), [c](const Creature& a, const Creature& b) {
        return dist({a.x, a.y}, c) < dist({b.x, b.y}, c);
    });
    // List, anchor and expiry belong together: creatures_stale() judges the list by the other two.
    // All three are written before the announcement, so a listener that looks finds a fresh roll.
    s.creatures[p] = std::move(list);
    s.creature_anchor[p] = c;
    s.creature_until[p] = game.gt() + CREATURE_REFRESH;
    announce(Change::creatures);
}

// A coin flip picks the base level or one below it: base 7 gives 6 or 7, while base 1 gives 1
// either way because of the clamp. The planet's cap must be at least 1 for the clamp to be valid.
int Hunting::creature_level_at(const std::string& planet, Vec2 v) {
    const World::NearestSettlement n = game.world.nearest_settlement(planet, v);
    const int base = n.st ? creature_base_level(db, *n.st, n.d) : 1;
    const int lvl = rng.chance(0.5) ? base - 1 : base;
    return std::clamp(lvl, 1, creature_level_cap(db, planet));
}

// Searches the list as it stands and never rolls, so an id already on show can still be found
// after the list has gone stale, until something rolls it anew.
const Creature* Hunting::find_creature(const std::string& id) const {
    auto list = s.creatures.find(game.world.planet());
    if (list == s.creatures.end()) return nullptr;
    for (const Creature& c : list->second)
        if (c.id == id) return &c;
    return nullptr;
}

CreatureStats Hunting::creature_stats(const Creature& c) const {
    // The leading :: picks the free function; without it the call would resolve to this method.
    return ::creature_stats(db, c);
}

Result Hunting::head_out() {
    const Settlement* here = game.world.settlement_here();
    if (!here) return {};
    const std::string name = here->name;
    const double a = rng.uniform(0.0, TAU);
    // Measured from the settlement's centre, not from where the player stands: the type's core
    // radius plus 500 to 900.
    const double r = db.settlement_type(*here).core + rng.uniform(500.0, 900.0);
    // The move must come before the roll, which centres on the player's position and does nothing
    // inside a settlement.
    game.world.set_pos(along({here->x, here->y}, a, r));
    roll_creatures();
    announce(Change::location);
    return Result::done("You hike out past the " + name + " town limits.");
}

// Heads roughly away from the nearest settlement, then judges the outcome by the distance really
// covered, since the move may be cut short at the map's edge.
Result Hunting::move_on() {
    const Vec2 from = game.world.pos();
    const World::NearestSettlement n = game.world.nearest_settlement(game.world.planet(), from);
    // With no settlement this stays a zero vector, which fails the length test below and so gets a
    // random heading. So does a player within 10 of the centre, where "away" means little.
    const Vec2 away = n.st ? Vec2{from.x - n.st->x, from.y - n.st->y} : Vec2{};
    double heading =
        std::hypot(away.x, away.y) > 10.0 ? std::atan2(away.y, away.x) : rng.uniform(0.0, TAU);
    // The swing is up to about 52 degrees to either side. Even at the extreme, a full step from a
    // settlement still gains about 1240 of its 2000 directly outward.
    heading += rng.uniform(-0.9, 0.9);
    game.world.set_pos(along(from, heading, MOVE_ON_DIST));
    const Vec2 to = game.world.pos();
    const double moved = dist(from, to);
    // At the edge of the map there may be nowhere further to go.
    if (moved < 1.0)
        return Result::refusal("The wilds end here; there is no going deeper this way.");
    announce(Change::location);
    if (const Settlement* town = game.world.settlement_here())
        return Result::done("You reach " + town->name + ".");
    // Rolled outright because a full step of 2000 is under the 2250 that creatures_stale() allows,
    // so the old creatures would otherwise stay listed far behind the player.
    roll_creatures();
    // The half-unit tolerance absorbs rounding in the measured distance: 1999.7 still reads as 2
    // km, while a step cut short to 1400 is reported as such.
    const std::string how_far = moved >= MOVE_ON_DIST - 0.5 ? "2 km" : Game::fmt_dist(moved);
    return Result::done("You push " + how_far + " deeper into the wilds. " +
                        game.world.location_text());
}

// ---- fights
// --------------------------------------------------------------------------------------

std::unique_ptr<Combat> Hunting::start_fight(const std::string& creature_id,
                                             std::optional<uint64_t> seed) {
    // Looked up before the running fight is aborted, so asking for a creature that is gone leaves
    // that fight alone.
    const Creature* c = find_creature(creature_id);
    if (!c) return nullptr;
    if (fight_) fight_->abort();
    // A given seed leaves the game's generator untouched. This local s hides the state member of
    // the same name for the rest of the method.
    const uint64_t s = seed ? *seed : rng.next();
    // The fight copies the creature: the list may be rolled anew while it runs.
    return std::make_unique<Combat>(db, *this, *c, s);
}

void Hunting::state_replaced() {
    if (fight_) fight_->abort();
    // Cleared here as well, so in_combat() is false from now on; a later fight_ended() from the
    // old fight no longer matches and is ignored.
    fight_ = nullptr;
}

void Hunting::fight_started(Combat& fight) {
    fight_ = &fight;
    // A fight takes the player's gear as it stood when it began; a change while it runs (paused
    // behind another tab) reaches it here.
    gear_watch_ = game.changed.connect([this](Change kind) {
        // Experience counts along with gear because fighter() also carries the hunting level.
        if (fight_ && (kind == Change::equip || kind == Change::items || kind == Change::xp))
            fight_->rearm();
    });
}

void Hunting::fight_ended(Combat& fight) {
    // Only the current fight may clear the pointer; an older one that reports its end late must
    // not cut off its successor.
    if (fight_ != &fight) return;
    fight_ = nullptr;
    gear_watch_.disconnect();
}

// Nothing is cached: each call reads level, gear and developer settings afresh, so a fight that
// asks again gets the present values.
Fighter Hunting::fighter() const {
    Fighter f;
    f.level = game.hunt_level();
    const Item w = game.gear.weapon();
    f.weapon.name = w.name;
    f.weapon.wmin = w.wmin;
    f.weapon.wmax = w.wmax;
    f.weapon.speed = w.speed;
    f.weapon.hit = w.hit;
    // Asked of the gear code rather than read off the item, since a weapon from an older save may
    // name no damage type.
    f.weapon.dtype = game.gear.weapon_dtype(w);
    for (const std::string& q : game.gear.weapon_quals(w)) {
        // Or-ing keeps a flag set once any quality matches, so order and repeats do not matter and
        // unknown qualities are ignored.
        f.weapon.reach = f.weapon.reach || q == "reach";
        f.weapon.spread = f.weapon.spread || q == "spread";
        f.weapon.precise = f.weapon.precise || q == "precise";
        f.weapon.rapid = f.weapon.rapid || q == "rapid";
    }
    f.armor_reduction = game.gear.armor_reduction();
    f.mobility = game.gear.armor_mobility();
    f.bonus_hit = game.gear.gear_bonus("hit");
    f.bonus_dmg = game.gear.gear_bonus("dmg");
    f.bonus_stride = game.gear.gear_bonus("stride");
    f.max_hp = game.gear.max_hp();
    f.max_action = game.gear.max_action();
    f.damage_mult = game.dev_f(DevKey::damage_mult);
    f.one_hit = game.dev_on(DevKey::one_hit);
    f.god_mode = game.dev_on(DevKey::god_mode);
    return f;
}

PlayerVitals& Hunting::vitals() {
    // A reference into the game state, so what the fight writes here is the player's real health
    // and action, with nothing to copy back afterwards.
    return s.player;
}

std::optional<Consumable> Hunting::best_consumable(ItemKind kind) const {
    const std::vector<Item> held = game.gear.consumables(kind);
    if (held.empty()) return std::nullopt;
    // "Best" is simply the first entry, so the choice rests on the order in which the gear code
    // lists them.
    const Item& it = held.front();
    return Consumable{it.uid, it.name, kind == ItemKind::medicine ? it.heal : it.restore};
}

int Hunting::consumable_count(ItemKind kind) const {
    return game.gear.consumable_count(kind);
}

bool Hunting::take_consumable(const std::string& uid) {
    // Success announces Change::items, which comes back through gear_watch_ and rearms the running
    // fight. Using the last unit erases the entry, so its uid stops working.
    return game.items.take_item(uid, 1);
}

// ---- settling a fight -------------------------------------------------------------------------

void Hunting::_remove_creature(const std::string& id) {
    // Goes through every planet's list, so the creature need not be on the current one. Erasing
    // shifts the entries, which invalidates pointers from find_creature().
    for (auto& [planet, list] : s.creatures)
        list.erase(
            std::remove_if(list.begin(), list.end(), [&](const Creature& c) { return c.id == id; }),
            list.end());
}

// The creature must not be a reference into the state's own list: it is removed there first and
// read again afterwards. The fight passes its own copy, which meets this.
Corpse Hunting::on_kill(const Creature& c) {
    const CreatureStats st = creature_stats(c);
    _remove_creature(c.id);
    s.kills = add_xp_points(s.kills, 1);
    // A draw of 4 at level 5 pays 20. Elite rank does not raise this pay, unlike the bounty in
    // on_subdue().
    const int64_t loot = rng.randint(2, 6) * c.lvl;
    s.credits = add_credits(s.credits, loot);
    game.stats.earned(Cause::bounties, loot);
    game.stats.tally(Tally::kills);
    Corpse k;
    k.species = c.species;
    k.lvl = c.lvl;
    k.elite = st.elite;
    k.credits = loot;
    k.xp = st.xp;
    k.levelup = game.add_xp("hunt_xp", st.xp);
    announce(Change::credits);
    announce(Change::creatures);
    return k;
}

// A capture pays more than a kill but halves the later harvest. At level 5 a draw of 9 pays 45, or
// 135 for an elite. As in on_kill(), the creature must not live in the list it is removed from.
Corpse Hunting::on_subdue(const Creature& c) {
    const CreatureStats st = creature_stats(c);
    _remove_creature(c.id);
    s.kills = add_xp_points(s.kills, 1);
    // An elite's experience is already tripled in its stats; its bounty is tripled here.
    const int64_t bounty = rng.randint(6, 12) * c.lvl * (st.elite ? 3 : 1);
    s.credits = add_credits(s.credits, bounty);
    game.stats.earned(Cause::bounties, bounty);
    game.stats.tally(Tally::captures);
    Corpse k;
    k.species = c.species;
    k.lvl = c.lvl;
    k.elite = st.elite;
    k.credits = bounty;
    // Stored as a whole number first, so the corpse shows exactly what is credited: 100 experience
    // becomes 125.
    k.xp = static_cast<int>(cut(st.xp * 1.25));
    k.levelup = game.add_xp("hunt_xp", k.xp);
    k.subdued = true;
    announce(Change::credits);
    announce(Change::creatures);
    return k;
}

int Hunting::harvest_yield(const Corpse& corpse, const std::string& kind) const {
    auto sp = db.SPECIES.find(corpse.species);
    if (sp == db.SPECIES.end()) return 0;
    for (const SpeciesDrop& d : sp->second.drops) {
        if (d.kind != kind) continue;
        // Ten units, a corpse two levels above its species' level and hunting level 6 give 10 *
        // 1.12 * 1.4 = 15.68, so 16; subdued, 7.84, so 8.
        const double y = d.units * (1.0 + 0.06 * (corpse.lvl - sp->second.lvl)) *
                         (1.0 + 0.08 * (game.hunt_level() - 1)) * (corpse.subdued ? 0.5 : 1.0);
        // A corpse 17 or more levels below its species' level turns the level factor negative,
        // hence the floor at 0.
        return static_cast<int>(std::max<int64_t>(0, round_int(y)));
    }
    return 0;
}

const ResourceSpawn* Hunting::creature_spawn_for(const std::string& cls) const {
    for (const auto& [id, sp] : s.spawns)
        if (sp.cls == cls && sp.planet == game.world.planet() && game.world.is_active(sp))
            return &sp;
    return nullptr;
}

Result Hunting::harvest_corpse(Corpse& corpse, const std::string& kind) {
    if (corpse.harvested) return Result::refusal("Already harvested.");
    const SpeciesDrop* drop = nullptr;
    if (auto sp = db.SPECIES.find(corpse.species); sp != db.SPECIES.end())
        for (const SpeciesDrop& d : sp->second.drops)
            if (d.kind == kind) drop = &d;
    if (!drop) return Result::refusal("Nothing of that kind to harvest.");
    // If no live spawn of the class is found, the spawns are brought up to date and the search
    // runs once more before refusing.
    const ResourceSpawn* spawn = creature_spawn_for(drop->cls);
    if (!spawn) {
        game.world.ensure_spawns(false);
        spawn = creature_spawn_for(drop->cls);
    }
    // Off the planet where it fell there may be nothing of its class to take it into; the corpse
    // stays whole rather than its units going nowhere.
    if (!spawn)
        return Result::refusal("No " + db.class_name_of(drop->cls) +
                               " can be harvested on this planet.");
    // The expected yield varies by 15% either way, so 16 comes out as 14 to 18. At least one unit
    // is given even when the expected yield is 0.
    const int n = std::max<int>(
        1, static_cast<int>(round_int(harvest_yield(corpse, kind) * rng.uniform(0.85, 1.15))));
    // Set only once every refusal is past, so a refused try costs nothing. The flag covers the
    // whole corpse: taking one kind gives up the others.
    corpse.harvested = true;
    // Copied because the spawn pointer leads into the state's spawn list, which add_resource() is
    // about to work on.
    const std::string id = spawn->id, name = spawn->name;
    game.world.add_resource(id, n);
    game.stats.collected(drop->cls, n);
    char msg[200];
    std::snprintf(msg, sizeof msg, "Harvested %d units of %s (%s).", n, name.c_str(),
                  db.class_name_of(drop->cls).c_str());
    return Result::done(msg);
}

std::string Hunting::on_incapacitated() {
    // The fee is 60 per hunting level but no more than the player has: level 5 owes 300, yet
    // someone with 120 pays 120. A balance of zero or less pays nothing and is not pushed lower.
    const int64_t fee =
        std::clamp<int64_t>(int64_t{60} * game.hunt_level(), 0, std::max<int64_t>(0, s.credits));
    s.credits -= fee;
    game.stats.spent(Cause::fees, fee);
    // Health and action are set to fixed shares of their maximum, whatever they were when the
    // player fell.
    s.player.hp = 0.4 * game.gear.max_hp();
    s.player.action = 0.5 * game.gear.max_action();
    const World::NearestSettlement n =
        game.world.nearest_settlement(game.world.planet(), game.world.pos());
    std::string where;
    // On a planet with no settlement the player stays where they fell, though the fee and the
    // recovery still apply.
    if (n.st) {
        where = n.st->name;
        game.world.set_pos(World::arrival_point(*n.st));
    }
    announce(Change::credits);
    announce(Change::location);
    char msg[240];
    std::snprintf(
        msg, sizeof msg,
        "You were incapacitated! A medevac drone hauled you to the med center in %s (%lld "
        "cr).",
        where.c_str(), static_cast<long long>(fee));
    return msg;
}
