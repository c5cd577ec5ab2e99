// The developer's one-off actions. Each goes through the same rules a player's action would
// (adding items, creating spawns, running the clock), so what a tester sees afterwards is what
// the game itself would have made.

#include "model/dev.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/formats.h"
#include "model/game.h"
#include "model/numbers.h"

namespace {

int add_xp_capped(int have, int64_t add) {
    return add_xp_points(have, add);
}

}  // namespace

Result Dev::dev_credits(int64_t n) {
    s.credits = add_credits(s.credits, n);
    announce(Change::credits);
    return Result::done(strf("Credits now %s.", Game::fmt_num(s.credits).c_str()));
}

void Dev::_full_vitals() {
    s.player.hp = game.gear.max_hp();
    s.player.action = game.gear.max_action();
}

Result Dev::dev_set_levels(int level) {
    const int l = std::clamp(level, 1, 10);
    const int xp = Game::LEVEL_XP[static_cast<size_t>(l - 1)];
    s.survey_xp = xp;
    s.hunt_xp = xp;
    s.skills.clear();
    if (level <= 1) {
        s.skills.push_back("art_novice");
    } else if (level >= 10) {
        s.skills = db.BOX_ORDER;
    } else {
        for (const auto& box : db.BOX_ORDER)
            if (db.box_profession(box) == "artisan") s.skills.push_back(box);
    }
    _full_vitals();
    announce(Change::all);
    return Result::done(strf("Survey & Hunter set to level %d; %d profession boxes trained.", level,
                             static_cast<int>(s.skills.size())));
}

Result Dev::dev_craft_xp(int n) {
    // Straight into every line: the tester asked for this much, so the XP multiplier stays out.
    for (const auto& line : db.XP_LINE_ORDER) s.cxp[line] = add_xp_capped(s.cxp[line], n);
    announce(Change::xp);
    return Result::done(strf("+%s XP in every crafting line.", Game::fmt_num(n).c_str()));
}

Result Dev::dev_heal() {
    _full_vitals();
    announce(Change::equip);
    return Result::done("Health and Action restored.");
}

Result Dev::dev_give_ship() {
    const Item ship = game.items.add_item(game.market.make_basic_gear("starfighter"));
    if (game.gear.ship().empty()) game.gear.equip(ship.uid);
    Item torpedoes = game.market.make_basic_gear("torpedo");
    torpedoes.count = 10;
    game.items.add_item(torpedoes);
    return Result::done("Added a Surplus Starfighter and 10 torpedoes.");
}

Result Dev::dev_unlock_missions() {
    auto& cleared = s.space.cleared;
    for (const auto& m : db.MISSIONS)
        if (std::find(cleared.begin(), cleared.end(), m.id) == cleared.end())
            cleared.push_back(m.id);
    announce(Change::space);
    return Result::done("All missions unlocked.");
}

Result Dev::dev_spawn_node(const std::string& cls, const std::string& quality) {
    const std::string planet = game.world.planet();
    const ResourceSpawn made = game.world.create_spawn(planet, cls, false);
    if (made.id.empty()) return {};
    ResourceSpawn& sp = s.spawns.at(made.id);

    const Vec2 at = game.world.pos();
    // In a town the civilisation thins every deposit; the peak is raised to match, so the
    // concentration where the player stands still reads 100.
    const double civ = game.world.civ_factor(planet, at.x, at.y);
    const double peak = civ < 1.0 ? NODE_PEAK / std::max(civ, 0.05) : NODE_PEAK;
    sp.blobs = {{at.x, at.y, NODE_RADIUS, peak}};
    sp.end = game.gt() + NODE_LIFE;
    game.world.reset_spawn_check();

    const auto& ranges = db.CLASSES.at(cls).attrs;
    if (quality == "perfect") {
        for (auto& [code, v] : sp.attrs) v = ranges.at(code).high;
    } else if (quality == "great") {
        for (auto& [code, v] : sp.attrs) {
            const AttrRange& r = ranges.at(code);
            v = static_cast<int>(round_int(r.low + (r.high - r.low) * rng.uniform(0.85, 1.0)));
        }
    }
    s.last_survey = {};
    announce(Change::spawns);
    return Result::done(strf("Spawned %s (%s) at your feet: %s", sp.name.c_str(),
                             db.class_name_of(cls).c_str(), game.world.attr_line(sp).c_str()));
}

Result Dev::dev_give_resources(int n, bool all_planets) {
    // The ids first: adding to a stack announces, and a listener may look at the spawns.
    std::vector<std::string> ids;
    const std::string& here = game.world.planet();
    for (const auto& [id, sp] : s.spawns)
        if (game.world.is_active(sp) && (all_planets || sp.planet == here)) ids.push_back(id);
    for (const auto& id : ids) game.world.add_resource(id, n);
    return Result::done(strf("Added %d units of %d resources.", n, static_cast<int>(ids.size())));
}

Result Dev::dev_give_all_items(double q) {
    // Property values are shares of their range.
    if (!std::isfinite(q)) return {};
    q = std::clamp(q, 0.0, 1.0);
    int added = 0;
    for (const auto& id : db.SCHEMATIC_ORDER) {
        std::map<std::string, double> values;
        for (const auto& p : db.schem(id).props) values[p.id] = q;
        game.items.add_item(game.crafting._build_item(id, values), false);
        ++added;
    }
    announce(Change::items);
    return Result::done(
        strf("Added %d items at Q%d.", added, static_cast<int>(round_int(q * 100.0))));
}

Result Dev::dev_give_basics() {
    for (const auto& tool : db.TOOL_ORDER) {
        Item h = game.harvesting.make_basic_harvester(tool);
        if (!h.empty()) game.items.add_item(h, false);
    }
    game.items.add_item(game.market.make_basic_gear("carbine"), false);
    Item stims = game.market.make_basic_gear("stim");
    stims.count = 20;
    game.items.add_item(stims, false);
    announce(Change::items);
    return Result::done("Added one basic harvester of each type, a carbine and 20 stimpacks.");
}

Result Dev::dev_service_harvesters() {
    for (auto& h : s.harvesters) {
        h.power = std::max(h.power, SERVICE_SUPPLY);
        h.maint = std::max(h.maint, SERVICE_SUPPLY);
        if (Harvesting::stopped_by_depletion(h)) continue;
        // The next tick puts the true status on a harvester that had stopped for want of supply.
        if (!h.active || h.status == HarvesterStatus::no_power ||
            h.status == HarvesterStatus::no_maint)
            h.status = HarvesterStatus::operating;
        h.active = true;
    }
    announce(Change::harvesters);
    return Result::done("All harvesters powered and maintained (5000 each).");
}

Result Dev::dev_fill_hoppers() {
    for (auto& h : s.harvesters) h.hopper = h.hopper_cap;
    announce(Change::harvesters);
    return Result::done("All hoppers filled.");
}

Result Dev::dev_advance(double hours) {
    // Longer than a year of steps would hold the game for minutes; the menu offers up to a week.
    if (!(hours > 0.0) || !(hours <= MAX_ADVANCE_HOURS)) return {};
    const double span = hours * 3600.0;
    hold_notices();
    game.factories.hold_plan(true);
    for (double left = span; left > 0.0;) {
        const double dt = std::min(ADVANCE_STEP, left);
        game.advance(dt);
        left -= dt;
    }
    game.factories.hold_plan(false);
    announce(Change::all);
    release_notices();
    return Result::done(strf("Advanced %s of game time.", Game::fmt_time(span).c_str()));
}

Result Dev::dev_reroll_spawns() {
    const std::string& here = game.world.planet();
    int ended = 0;
    for (auto& [id, sp] : s.spawns) {
        if (sp.planet != here || !game.world.is_active(sp)) continue;
        sp.end = game.gt() - 1.0;
        ++ended;
    }
    game.world.reset_spawn_check();
    game.world.ensure_spawns(true);
    s.last_survey = {};
    announce(Change::spawns);
    return Result::done(strf("Despawned %d resources; a fresh set is in spawn.", ended));
}

Result Dev::dev_reroll_demand() {
    game.market.roll_demand();
    return Result::done("Galactic demand reshuffled.");
}

Result Dev::dev_spawn_creature(const std::string& species, int level) {
    if (game.world.settlement_here())
        return Result::refusal("Creatures can't spawn inside town. Head out first.");
    auto sp = db.SPECIES.find(species);
    if (sp == db.SPECIES.end()) return {};
    // The list's own test first: a creature put into a list about to be rolled anew would vanish
    // at the next look.
    if (game.hunting.creatures_stale()) game.hunting.roll_creatures();
    const Vec2 at = game.world.pos();
    // Levels past what a save keeps of a creature would come back different.
    Creature c{game.new_id("c"), species, std::clamp(level, 1, MAX_CREATURE_LEVEL),
               at.x + CREATURE_OFFSET, at.y};
    auto& list = s.creatures[game.world.planet()];
    list.insert(list.begin(), c);
    announce(Change::creatures);
    return Result::done(strf("A L%d %s appears nearby.", c.lvl, sp->second.name.c_str()));
}

Result Dev::dev_teleport(const std::string& planet, const std::string& settlement) {
    const Settlement* st = db.settlement(planet, settlement);
    if (!st) return {};
    s.planet = planet;
    s.pos[planet] = {st->x, st->y + 120.0};
    s.last_survey = {};
    announce(Change::planet);
    announce(Change::location);
    return Result::done(
        strf("Teleported to %s, %s.", st->name.c_str(), db.PLANETS.at(planet).name.c_str()));
}

std::vector<int> Dev::creature_level_choices(int base) {
    std::vector<int> out;
    for (int l : {std::max(1, base - 2), base, base + 3, 15})
        if (std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
    return out;
}
