// The hunting grounds: rolling creatures, heading out and going deeper, and settling fights.

#include "model/hunting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "model/formats.h"
#include "model/game.h"

namespace {

constexpr double TAU = 6.283185307179586;

double dist(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

Vec2 along(Vec2 c, double a, double d) {
    return {c.x + std::cos(a) * d, c.y + std::sin(a) * d};
}

int64_t add_credits(int64_t have, int64_t add) {
    if (add > 0 && have > std::numeric_limits<int64_t>::max() - add)
        return std::numeric_limits<int64_t>::max();
    return have + add;
}

}  // namespace

Hunting::Hunting(Game& g) : game(g) {
    // A fight takes the player's gear as it stood when it began; a change while it runs (paused
    // behind another tab) reaches it here.
    gear_watch_ = game.changed.connect([this](const std::string& kind) {
        if (fight_ && (kind == "equip" || kind == "items" || kind == "xp")) fight_->rearm();
    });
}

Hunting::~Hunting() {
    if (fight_) fight_->abort();
}

// ---- creatures around the player ------------------------------------------------------------

Vec2 Hunting::_anchor(const std::string& planet) const {
    auto it = game.s.creature_anchor.find(planet);
    return it == game.s.creature_anchor.end() ? Vec2{} : it->second;
}

const std::vector<Creature>& Hunting::creatures_here() {
    static const std::vector<Creature> none;
    if (game.settlement_here()) return none;
    const std::string& p = game.planet();
    auto list = game.s.creatures.find(p);
    auto until = game.s.creature_until.find(p);
    const bool stale = list == game.s.creatures.end() || until == game.s.creature_until.end() ||
                       until->second <= game.gt() ||
                       dist(game.pos(), _anchor(p)) > AREA_RADIUS * 2.5 || list->second.empty();
    if (stale) roll_creatures();
    auto now = game.s.creatures.find(p);
    return now == game.s.creatures.end() ? none : now->second;
}

std::optional<Vec2> Hunting::_creature_point(const std::string& planet, Vec2 c, double a,
                                             double d) const {
    const double h = Game::MAP_HALF;
    auto on_map = [h](Vec2 v) { return Vec2{clampd(v.x, -h, h), clampd(v.y, -h, h)}; };
    const Vec2 far = on_map(along(c, a, d));
    if (!game.settlement_at(planet, far)) return far;
    const Vec2 near = on_map(along(c, a, FALLBACK_DIST));
    if (!game.settlement_at(planet, near)) return near;
    return std::nullopt;
}

void Hunting::roll_creatures() {
    // Creatures keep clear of towns: nothing is rolled for a player inside one.
    if (game.settlement_here()) return;
    const std::string p = game.planet();
    const Vec2 c = game.pos();
    std::vector<Creature> list;
    list.reserve(CREATURES_PER_AREA);
    for (int i = 0; i < CREATURES_PER_AREA; ++i) {
        // Just outside a town's limits both the point and its fallback may fall inside; another
        // direction then does, and past a few tries the creature stands where the player does.
        std::optional<Vec2> at;
        for (int tries = 0; tries < 8 && !at; ++tries) {
            const double a = game.rng.uniform(0.0, TAU);
            const double d = game.rng.uniform(80.0, AREA_RADIUS);
            at = _creature_point(p, c, a, d);
        }
        const Vec2 pt = at.value_or(c);
        const int lvl = creature_level_at(p, pt);
        std::string species = species_for_level(game.db, p, lvl, game.rng);
        if (species.empty()) continue;
        list.push_back({game._new_id("c"), std::move(species), lvl, pt.x, pt.y});
    }
    std::stable_sort(list.begin(), list.end(), [c](const Creature& a, const Creature& b) {
        return dist({a.x, a.y}, c) < dist({b.x, b.y}, c);
    });
    game.s.creatures[p] = std::move(list);
    game.s.creature_anchor[p] = c;
    game.s.creature_until[p] = game.gt() + CREATURE_REFRESH;
    game.announce("creatures");
}

int Hunting::creature_level_at(const std::string& planet, Vec2 v) {
    const Game::NearestSettlement n = game.nearest_settlement(planet, v);
    const int base = n.st ? creature_base_level(game.db, *n.st, n.d) : 1;
    const int lvl = game.rng.chance(0.5) ? base - 1 : base;
    return std::clamp(lvl, 1, creature_level_cap(game.db, planet));
}

const Creature* Hunting::find_creature(const std::string& id) const {
    auto list = game.s.creatures.find(game.planet());
    if (list == game.s.creatures.end()) return nullptr;
    for (const Creature& c : list->second)
        if (c.id == id) return &c;
    return nullptr;
}

CreatureStats Hunting::creature_stats(const Creature& c) const {
    return ::creature_stats(game.db, c);
}

std::string Hunting::head_out() {
    const Settlement* here = game.settlement_here();
    if (!here) return "";
    const std::string name = here->name;
    const double a = game.rng.uniform(0.0, TAU);
    const double r = game.db.settlement_type(*here).core + game.rng.uniform(500.0, 900.0);
    game.set_pos(along({here->x, here->y}, a, r));
    roll_creatures();
    game.announce("location");
    return "You hike out past the " + name + " town limits.";
}

std::string Hunting::move_on() {
    const Vec2 from = game.pos();
    const Game::NearestSettlement n = game.nearest_settlement(game.planet(), from);
    const Vec2 away = n.st ? Vec2{from.x - n.st->x, from.y - n.st->y} : Vec2{};
    double heading =
        std::hypot(away.x, away.y) > 10.0 ? std::atan2(away.y, away.x) : game.rng.uniform(0.0, TAU);
    heading += game.rng.uniform(-0.9, 0.9);
    game.set_pos(along(from, heading, MOVE_ON_DIST));
    const Vec2 to = game.pos();
    const double moved = dist(from, to);
    // At the edge of the map there may be nowhere further to go.
    if (moved < 1.0) return "The wilds end here; there is no going deeper this way.";
    game.announce("location");
    if (const Settlement* town = game.settlement_here()) return "You reach " + town->name + ".";
    roll_creatures();
    const std::string how_far = moved >= MOVE_ON_DIST - 0.5 ? "2 km" : Game::fmt_dist(moved);
    return "You push " + how_far + " deeper into the wilds. " + game.location_text();
}

// ---- fights
// --------------------------------------------------------------------------------------

std::unique_ptr<Combat> Hunting::start_fight(const std::string& creature_id,
                                             std::optional<uint64_t> seed) {
    const Creature* c = find_creature(creature_id);
    if (!c) return nullptr;
    if (fight_) fight_->abort();
    const uint64_t s = seed ? *seed : game.rng.next();
    // The fight copies the creature: the list may be rolled anew while it runs.
    return std::make_unique<Combat>(game.db, *this, *c, s);
}

bool Hunting::in_combat() const {
    return game.in_combat;
}

void Hunting::state_replaced() {
    if (fight_) fight_->abort();
    fight_ = nullptr;
    game.in_combat = false;
}

void Hunting::fight_started(Combat& fight) {
    fight_ = &fight;
    game.in_combat = true;
}

void Hunting::fight_ended(Combat& fight) {
    if (fight_ == &fight) fight_ = nullptr;
    game.in_combat = fight_ != nullptr;
}

Fighter Hunting::fighter() const {
    Fighter f;
    f.level = game.hunt_level();
    const Item w = game.weapon();
    f.weapon.name = w.name;
    f.weapon.wmin = w.wmin;
    f.weapon.wmax = w.wmax;
    f.weapon.speed = w.speed;
    f.weapon.hit = w.hit;
    f.weapon.dtype = game.weapon_dtype(w);
    for (const std::string& q : game.weapon_quals(w)) {
        f.weapon.reach = f.weapon.reach || q == "reach";
        f.weapon.spread = f.weapon.spread || q == "spread";
        f.weapon.precise = f.weapon.precise || q == "precise";
        f.weapon.rapid = f.weapon.rapid || q == "rapid";
    }
    f.armor_reduction = game.armor_reduction();
    f.mobility = game.armor_mobility();
    f.bonus_hit = game.gear_bonus("hit");
    f.bonus_dmg = game.gear_bonus("dmg");
    f.bonus_stride = game.gear_bonus("stride");
    f.max_hp = game.max_hp();
    f.max_action = game.max_action();
    f.damage_mult = game.dev_f("damage_mult");
    f.one_hit = game.dev_on("one_hit");
    f.god_mode = game.dev_on("god_mode");
    return f;
}

PlayerVitals& Hunting::vitals() {
    return game.s.player;
}

std::optional<Consumable> Hunting::best_consumable(const std::string& kind) const {
    const std::vector<Item> held = game.consumables(kind);
    if (held.empty()) return std::nullopt;
    const Item& it = held.front();
    return Consumable{it.uid, it.name, kind == "medicine" ? it.heal : it.restore};
}

int Hunting::consumable_count(const std::string& kind) const {
    return game.consumable_count(kind);
}

bool Hunting::take_consumable(const std::string& uid) {
    return game.take_item(uid, 1);
}

// ---- settling a fight -------------------------------------------------------------------------

void Hunting::_remove_creature(const std::string& id) {
    for (auto& [planet, list] : game.s.creatures)
        list.erase(
            std::remove_if(list.begin(), list.end(), [&](const Creature& c) { return c.id == id; }),
            list.end());
}

Corpse Hunting::on_kill(const Creature& c) {
    const CreatureStats st = creature_stats(c);
    _remove_creature(c.id);
    if (game.s.kills < std::numeric_limits<int>::max()) ++game.s.kills;
    const int64_t loot = game.rng.randint(2, 6) * c.lvl;
    game.s.credits = add_credits(game.s.credits, loot);
    Corpse k;
    k.species = c.species;
    k.lvl = c.lvl;
    k.elite = st.elite;
    k.credits = loot;
    k.xp = st.xp;
    k.levelup = game.add_xp("hunt_xp", st.xp);
    game.announce("credits");
    game.announce("creatures");
    return k;
}

Corpse Hunting::on_subdue(const Creature& c) {
    const CreatureStats st = creature_stats(c);
    _remove_creature(c.id);
    if (game.s.kills < std::numeric_limits<int>::max()) ++game.s.kills;
    // An elite's experience is already tripled in its stats; its bounty is tripled here.
    const int64_t bounty = game.rng.randint(6, 12) * c.lvl * (st.elite ? 3 : 1);
    game.s.credits = add_credits(game.s.credits, bounty);
    Corpse k;
    k.species = c.species;
    k.lvl = c.lvl;
    k.elite = st.elite;
    k.credits = bounty;
    k.xp = static_cast<int>(cut(st.xp * 1.25));
    k.levelup = game.add_xp("hunt_xp", k.xp);
    k.subdued = true;
    game.announce("credits");
    game.announce("creatures");
    return k;
}

int Hunting::harvest_yield(const Corpse& corpse, const std::string& kind) const {
    auto sp = game.db.SPECIES.find(corpse.species);
    if (sp == game.db.SPECIES.end()) return 0;
    for (const SpeciesDrop& d : sp->second.drops) {
        if (d.kind != kind) continue;
        const double y = d.units * (1.0 + 0.06 * (corpse.lvl - sp->second.lvl)) *
                         (1.0 + 0.08 * (game.hunt_level() - 1)) * (corpse.subdued ? 0.5 : 1.0);
        return static_cast<int>(std::max<int64_t>(0, round_int(y)));
    }
    return 0;
}

const ResourceSpawn* Hunting::creature_spawn_for(const std::string& cls) const {
    for (const auto& [id, sp] : game.s.spawns)
        if (sp.cls == cls && sp.planet == game.planet() && game.is_active(sp)) return &sp;
    return nullptr;
}

std::string Hunting::harvest_corpse(Corpse& corpse, const std::string& kind) {
    if (corpse.harvested) return "Already harvested.";
    const SpeciesDrop* drop = nullptr;
    if (auto sp = game.db.SPECIES.find(corpse.species); sp != game.db.SPECIES.end())
        for (const SpeciesDrop& d : sp->second.drops)
            if (d.kind == kind) drop = &d;
    if (!drop) return "Nothing of that kind to harvest.";
    const ResourceSpawn* spawn = creature_spawn_for(drop->cls);
    if (!spawn) {
        game.ensure_spawns(false);
        spawn = creature_spawn_for(drop->cls);
    }
    // Off the planet where it fell there may be nothing of its class to take it into; the corpse
    // stays whole rather than its units going nowhere.
    if (!spawn)
        return "No " + game.db.class_name_of(drop->cls) + " can be harvested on this planet.";
    const int n = std::max<int>(
        1, static_cast<int>(round_int(harvest_yield(corpse, kind) * game.rng.uniform(0.85, 1.15))));
    corpse.harvested = true;
    const std::string id = spawn->id, name = spawn->name;
    game.add_resource(id, n);
    char msg[200];
    std::snprintf(msg, sizeof msg, "Harvested %d units of %s (%s).", n, name.c_str(),
                  game.db.class_name_of(drop->cls).c_str());
    return msg;
}

std::string Hunting::on_incapacitated() {
    const int64_t fee =
        std::clamp<int64_t>(60 * game.hunt_level(), 0, std::max<int64_t>(0, game.s.credits));
    game.s.credits -= fee;
    game.s.player.hp = 0.4 * game.max_hp();
    game.s.player.action = 0.5 * game.max_action();
    const Game::NearestSettlement n = game.nearest_settlement(game.planet(), game.pos());
    std::string where;
    if (n.st) {
        where = n.st->name;
        game.set_pos(Game::arrival_point(*n.st));
    }
    game.announce("credits");
    game.announce("location");
    char msg[240];
    std::snprintf(
        msg, sizeof msg,
        "You were incapacitated! A medevac drone hauled you to the med center in %s (%lld "
        "cr).",
        where.c_str(), static_cast<long long>(fee));
    return msg;
}
