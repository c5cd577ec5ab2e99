/*
 * Holds two tables for trying a game under random use: the calls to make and the rules to check.
 * An operation row draws its arguments through a Draw, acts on the Draw's game and returns a line
 * naming the call; a rule row reads a Look at the game and returns an empty string or what is
 * wrong. The rows pass over what the calls answer, since refusing an absurd argument is fair: what
 * counts is the state left behind. The same seed gives a row the same random numbers, while ids
 * are picked from whatever the state and `seen` hold at that moment.
 */
#pragma once
// Random play: thousands of operation calls drawn at random, with live, stale and made-up ids and
// counts from the sensible to the absurd, and the invariants every state must keep checked after
// each call. A failure is cut down to a short list of calls that still breaks an invariant.
//
// To add a subsystem: append rows to play_ops() (one row per operation: a name and a function that
// draws its arguments from the Draw and calls it, returning a line that names the call) and, for
// rules of its own, rows to invariants(). Ids a new record kind hands out go into Draw::live_ids.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game_access.h"
#include "model/game.h"
#include "model/numbers.h"
#include "model/rng.h"

namespace play {

// Where a call draws its arguments: one generator per call, so a call replays alike however the
// calls around it are cut away.
struct Draw {
    Game& g;
    // Held by value and moved on by each draw, so adding, dropping or reordering a draw inside a
    // row changes what that row draws afterwards from the same seed.
    Rng rng;
    // Every id ever seen in the game, so a call can be handed one that is gone.
    std::set<std::string>& seen;

    bool chance(double p) { return rng.chance(p); }
    template <class T>
    const T& one_of(const std::vector<T>& v) {
        // The result is a reference, so the list must live as long as the result is used. Rows
        // that pass a list made in place copy or use the value within the same statement; rows
        // that keep a reference, as deploy_harvester does, pass a named list.
        return rng.choice(v);
    }

    // The ids the state holds now, of one kind ("i" items, "h" harvesters, "r" spawns).
    std::vector<std::string> live_ids(char kind) const {
        // Ids are copied out, so the list stays good after a call changes the state. A letter
        // without a branch here gives an empty list, and id() then falls back on seen or made-up
        // ids; a new record kind therefore needs its own branch.
        const GameState& s = g.state();
        std::vector<std::string> out;
        if (kind == 'i')
            for (const auto& it : s.items) out.push_back(it.uid);
        if (kind == 'h')
            for (const auto& h : s.harvesters) out.push_back(h.uid);
        if (kind == 'r')
            for (const auto& [id, sp] : s.spawns) out.push_back(id);
        // A stack is keyed by the id of its spawn, so 's' gives the spawn ids the player holds
        // units of, while 'r' gives the spawns in the state, held or not.
        if (kind == 's')
            for (const auto& [id, units] : s.inventory) out.push_back(id);
        if (kind == 'f')
            for (const auto& f : s.factories) out.push_back(f.uid);
        if (kind == 'b')
            for (const auto& b : s.blueprints) out.push_back(b.id);
        return out;
    }

    // Mostly a live id; now and then one that is gone or one that never was.
    std::string id(char kind) {
        const std::vector<std::string> live = live_ids(kind == 's' ? 's' : kind);
        // One number picks the band: below 0.75 a live id, below 0.9 a seen one, else a made-up
        // one. An empty source passes its share down: with no harvester in the state, 0.5 skips
        // the first test and takes a seen id, and with nothing seen either it ends at the made-up
        // list.
        const double r = rng.random();
        if (r < 0.75 && !live.empty()) return one_of(live);
        if (r < 0.9 && !seen.empty()) {
            // one_of needs a vector, so the set is copied. A set is sorted, so the same contents
            // and seed pick the same id. The pick may be of any kind and may still be live, so a
            // harvester call can be handed a spawn's id.
            std::vector<std::string> gone(seen.begin(), seen.end());
            return one_of(gone);
        }
        // These try the parsing of ids as well as the lookup: an empty string, a prefix with no
        // digits, no known prefix, a negative number, an exponent, and the largest int64_t, which
        // has no room for one more.
        static const std::vector<std::string> MADE_UP = {
            "", "i0", "h-1", "r999999999", "i9223372036854775807", "x", "r", "h1e3"};
        return one_of(MADE_UP);
    }

    // A count: mostly small, sometimes zero, negative or at the ends of int.
    int count() {
        // The ends of int catch arithmetic done before a check: negating the least int overflows,
        // and two additions of 1 << 30 make 2147483648, one more than an int holds. MAX_COUNT is
        // the ceiling the invariants allow, so adding that many to a stack that already has units
        // tries the clamp.
        static const std::vector<int> ODD = {
            0,         -1,     -7, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
            MAX_COUNT, 1 << 30};
        return chance(0.8) ? static_cast<int>(rng.randint(1, 40)) : one_of(ODD);
    }
    int64_t credits() {
        // The same idea in 64 bits: a balance above 0 plus the largest int64_t overflows unless
        // the sum is checked first, and MAX_CREDITS is the most the credits invariant accepts.
        static const std::vector<int64_t> ODD = {0, -5, std::numeric_limits<int64_t>::max(),
                                                 std::numeric_limits<int64_t>::min(), MAX_CREDITS};
        return chance(0.8) ? rng.randint(1, 5000) : one_of(ODD);
    }
    // A real: mostly ordinary, sometimes NaN, infinite, negative or huge.
    double real(double lo, double hi) {
        // NaN is here because each ordered comparison with it is false, so a guard written as `x <
        // 0` lets it pass. 1e300 and -1e300 are finite, so they get by a test for infinity and
        // still swamp ordinary sums or overflow a cast to an integer.
        static const std::vector<double> ODD = {std::nan(""),
                                                std::numeric_limits<double>::infinity(),
                                                -std::numeric_limits<double>::infinity(),
                                                0.0,
                                                -1.0,
                                                1e300,
                                                -1e300};
        return chance(0.85) ? rng.uniform(lo, hi) : one_of(ODD);
    }
};

struct Op {
    const char* name;
    // A plain function pointer, so a row's lambda can capture nothing and works through the Draw
    // alone. The lambda must return std::string itself, which is why rows ending in a bare literal
    // wrap it: a lambda returning const char* does not convert to this type.
    std::string (*run)(Draw& d);
};

inline std::string str(double x) {
    // Seventeen significant digits bring a finite double back exactly, so the value printed for a
    // failing call can be typed in again. The longest form, such as -1.7976931348623157e+308,
    // takes 24 characters and fits the buffer with its terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}

// Every operation random play may call. New subsystems add their rows here.
inline const std::vector<Op>& play_ops() {
    // Built once, on the first call, and handed out by reference, so pointers to rows and their
    // names stay good for the rest of the run.
    static const std::vector<Op> ops = {
        // ---- the clock and the save
        {"advance",
         [](Draw& d) {
             // A span past the end of time stops the clock for good, so it comes rarely.
             const double r = d.rng.random();
             // The first 0.2% of draws give 1e300 and the next 2.8% a value that is no forward
             // step or no finite one; r = 0.01 lands in that second band. The rest are ordinary
             // spans, reaching up to a day of 86400 seconds three times in ten and up to 600
             // otherwise.
             const double dt = r < 0.002 ? 1e300
                               : r < 0.03
                                   ? d.one_of(std::vector<double>{
                                         std::nan(""), -std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::infinity(), 0.0, -1.0})
                                   : d.rng.uniform(1.0, d.chance(0.3) ? 86400.0 : 600.0);
             d.g.advance(dt);
             return "advance(" + str(dt) + ")";
         }},
        {"frame",
         [](Draw& d) {
             // Ordinary frames last at most a twentieth of a second, but real() still slips in
             // NaN, infinite, negative and huge ones, which frame() has to survive as advance()
             // does.
             const double dt = d.real(0.0, 0.05);
             d.g.frame(dt);
             return "frame(" + str(dt) + ")";
         }},
        {"set_time_scale",
         [](Draw& d) {
             // Half the calls take one of five fixed speeds; the others reach below zero and,
             // through real(), to NaN and infinity.
             const double v = d.chance(0.5) ? d.one_of(std::vector<double>{1, 4, 12, 60, 360})
                                            : d.real(-10, 1000);
             d.g.set_time_scale(v);
             return "set_time_scale(" + str(v) + ")";
         }},
        {"dev_set",
         [](Draw& d) {
             static const std::vector<std::string> KEYS = {
                 "xp_mult",     "harvest_mult", "maint_mult", "power_mult",
                 "sample_mult", "sure_sample",  "free_buy",   "not_a_key"};
             const std::string key = d.one_of(KEYS);
             // A name the table does not know cannot be asked for: nothing is set.
             const std::optional<DevKey> k = dev_key_from_name(key);
             // These two keys are set with a bool and the others with a real, so the key decides
             // which kind of value is drawn. A new on/off key belongs in this test as well as in
             // KEYS.
             if (key == "sure_sample" || key == "free_buy") {
                 const bool on = d.chance(0.5);
                 if (k) d.g.dev_set(*k, on);
                 return "dev_set(" + key + ", " + (on ? "true" : "false") + ")";
             }
             const double v = d.real(0.0, 10.0);
             if (k) d.g.dev_set(*k, v);
             return "dev_set(" + key + ", " + str(v) + ")";
         }},
        {"set_setting",
         [](Draw& d) {
             const bool on = d.chance(0.5);
             d.g.set_setting("auto_pickup", on);
             return std::string("set_setting(auto_pickup, ") + (on ? "true" : "false") + ")";
         }},
        // ---- the world
        {"set_pos",
         [](Draw& d) {
             // Braces fix the order of the two draws, x before y. As arguments of an ordinary
             // function call they could be drawn in either order, and a seed would then not give
             // the same point with every compiler.
             const Vec2 p{d.real(-6500, 6500), d.real(-6500, 6500)};
             d.g.world.set_pos(p);
             return "set_pos(" + str(p.x) + ", " + str(p.y) + ")";
         }},
        {"survey",
         [](Draw& d) {
             // The id may be of a spawn on another planet or of none at all, and one range in five
             // comes from count(), so zero and negative ranges are asked for too.
             const std::string id = d.id('r');
             const int range =
                 d.chance(0.8) ? d.one_of(std::vector<int>{256, 512, 1024, 4096}) : d.count();
             d.g.world.survey(id, range);
             return "survey(" + id + ", " + std::to_string(range) + ")";
         }},
        {"sample",
         [](Draw& d) {
             const std::string id = d.id('r');
             d.g.world.sample(id);
             return "sample(" + id + ")";
         }},
        {"add_resource",
         [](Draw& d) {
             // Takes any spawn in the state, not only those already held, so this row can begin a
             // new stack. remove_resource draws from the held stacks instead, as it needs units to
             // take away.
             const std::string id = d.id('r');
             const int n = d.count();
             d.g.world.add_resource(id, n);
             return "add_resource(" + id + ", " + std::to_string(n) + ")";
         }},
        {"remove_resource",
         [](Draw& d) {
             const std::string id = d.id('s');
             const int n = d.count();
             d.g.world.remove_resource(id, n);
             return "remove_resource(" + id + ", " + std::to_string(n) + ")";
         }},
        {"travel",
         [](Draw& d) {
             const std::string to =
                 d.one_of(std::vector<std::string>{"kessra", "valun", "orrin", "nowhere", ""});
             d.g.world.travel(to);
             return "travel(" + to + ")";
         }},
        // ---- items and gear
        {"add_item",
         [](Draw& d) {
             static const std::vector<std::string> GEAR = {
                 "knife",     "carbine",     "stim",         "torpedo",
                 "field_cap", "trail_boots", "canvas_pants", "starfighter"};
             const std::string key = d.one_of(GEAR);
             Item it = d.g.market.make_basic_gear(key);
             // Overwrites the count of the finished item, so add_item also meets entries of zero,
             // negative or more than MAX_COUNT pieces. Whatever it does with them, the entries
             // left in the state must count between 1 and MAX_COUNT.
             it.count = d.count();
             d.g.items.add_item(it);
             return "add_item(" + key + " x" + std::to_string(it.count) + ")";
         }},
        {"add_harvester_item",
         [](Draw& d) {
             const std::string tool = d.one_of(
                 std::vector<std::string>{"mineral", "energy", "gas", "flora", "water", "none"});
             d.g.items.add_item(d.g.harvesting.make_basic_harvester(tool));
             return "add_item(basic " + tool + " harvester)";
         }},
        {"take_item",
         [](Draw& d) {
             const std::string id = d.id('i');
             const int n = d.count();
             d.g.items.take_item(id, n);
             return "take_item(" + id + ", " + std::to_string(n) + ")";
         }},
        {"equip",
         [](Draw& d) {
             const std::string id = d.id('i');
             d.g.gear.equip(id);
             return "equip(" + id + ")";
         }},
        {"unequip",
         [](Draw& d) {
             const std::string slot =
                 d.one_of(std::vector<std::string>{"weapon", "armor", "head", "legs", "bogus"});
             d.g.gear.unequip(slot);
             return "unequip(" + slot + ")";
         }},
        // ---- harvesters
        {"deploy_harvester",
         [](Draw& d) {
             // Mostly a harvester item on a deposit of its tool, standing on the deposit's
             // richest spot, so deployments get through; otherwise anything at all.
             std::string item = d.id('i'), spawn = d.id('r');
             // A list of its own, so `kit` below stays valid whatever the game does to its items.
             // With no harvester item, or no deposit that fits the chosen one, the random pair
             // drawn above is used as it is.
             const std::vector<Item> kits = d.g.harvesting.harvester_items();
             if (!kits.empty() && d.chance(0.7)) {
                 const Item& kit = d.one_of(kits);
                 const std::vector<ResourceSpawn> fits =
                     d.g.world.active_spawns(d.g.world.planet(), kit.tool);
                 if (!fits.empty()) {
                     const ResourceSpawn& sp = d.one_of(fits);
                     item = kit.uid;
                     spawn = sp.id;
                     // Element 3 of a blob is its strength and elements 0 and 1 its place, so of
                     // two blobs with strengths 20 and 55 the second is chosen.
                     const auto best =
                         std::max_element(sp.blobs.begin(), sp.blobs.end(),
                                          [](const auto& a, const auto& b) { return a[3] < b[3]; });
                     // max_element returns end() for a deposit without blobs, which must not be
                     // dereferenced; the player then stays where they are and the deployment is
                     // tried from there.
                     if (best != sp.blobs.end()) d.g.world.set_pos({(*best)[0], (*best)[1]});
                 }
             }
             d.g.harvesting.deploy_harvester(item, spawn);
             return "deploy_harvester(" + item + ", " + spawn + ")";
         }},
        {"empty_hopper",
         [](Draw& d) {
             const std::string id = d.id('h');
             d.g.harvesting.empty_hopper(id);
             return "empty_hopper(" + id + ")";
         }},
        {"power_harvester",
         [](Draw& d) {
             const std::string id = d.id('h'), stack = d.id('s');
             const int n = d.count();
             d.g.harvesting.power_harvester(id, stack, n);
             return "power_harvester(" + id + ", " + stack + ", " + std::to_string(n) + ")";
         }},
        {"maintain_harvester",
         [](Draw& d) {
             const std::string id = d.id('h');
             const int64_t c = d.credits();
             d.g.harvesting.maintain_harvester(id, c);
             return "maintain_harvester(" + id + ", " + std::to_string(c) + ")";
         }},
        {"toggle_harvester",
         [](Draw& d) {
             const std::string id = d.id('h');
             d.g.harvesting.toggle_harvester(id);
             return "toggle_harvester(" + id + ")";
         }},
        {"pickup_harvester",
         [](Draw& d) {
             const std::string id = d.id('h');
             d.g.harvesting.pickup_harvester(id);
             return "pickup_harvester(" + id + ")";
         }},
        {"service_all",
         [](Draw& d) {
             // One call in five asks for the special span UNTIL_DEPLETED, which a random real
             // would not hit; the others take up to 200 hours or one of the odd reals.
             const double hours = d.chance(0.2) ? Harvesting::UNTIL_DEPLETED : d.real(0.0, 200.0);
             const std::string what =
                 d.one_of(std::vector<std::string>{"both", "power", "maint", "nonsense"});
             // The plan's answer is dropped: it is asked for so that planning meets the same odd
             // arguments as servicing. The returned line names only service_all, so a failure
             // there may also come from this call.
             d.g.harvesting.service_plan(hours, what);
             d.g.harvesting.service_all(hours, what);
             return "service_all(" + str(hours) + ", " + what + ")";
         }},
        // ---- the market (at a settlement's vendors now and then)
        {"go_to_town",
         [](Draw& d) {
             // at() throws when a planet has no entry, so each planet the game can stand on needs
             // one in SETTLEMENTS.
             const auto& towns = d.g.db.SETTLEMENTS.at(d.g.world.planet());
             const Settlement& st = d.one_of(towns);
             d.g.world.set_pos({st.x, st.y});
             return "set_pos(" + st.id + ")";
         }},
        {"sell_item",
         [](Draw& d) {
             const std::string id = d.id('i');
             const int n = d.count();
             d.g.market.sell_item(id, n);
             return "sell_item(" + id + ", " + std::to_string(n) + ")";
         }},
        {"sell_resource",
         [](Draw& d) {
             const std::string id = d.id('s');
             const int n = d.count();
             d.g.market.sell_resource(id, n);
             return "sell_resource(" + id + ", " + std::to_string(n) + ")";
         }},
        {"buy_gear",
         [](Draw& d) {
             const std::string key = d.one_of(
                 std::vector<std::string>{"stim", "torpedo", "carbine", "field_cap", "nothing"});
             const int n = d.count();
             d.g.market.buy_gear(key, n);
             return "buy_gear(" + key + ", " + std::to_string(n) + ")";
         }},
        {"buy_basic_harvester",
         [](Draw& d) {
             const std::string tool =
                 d.one_of(std::vector<std::string>{"mineral", "energy", "none"});
             const int n = d.count();
             d.g.market.buy_basic_harvester(tool, n);
             return "buy_basic_harvester(" + tool + ", " + std::to_string(n) + ")";
         }},
        // ---- skills and factories
        {"train",
         [](Draw& d) {
             const std::vector<std::string> boxes = d.g.crafting.trainable_boxes();
             // The chance is drawn only when some box can be trained, so the same seed uses one
             // draw fewer when the list is empty.
             const std::string box =
                 !boxes.empty() && d.chance(0.7) ? d.one_of(boxes) : std::string("no_such_box");
             d.g.crafting.train(box);
             return "train(" + box + ")";
         }},
        {"buy_factory",
         [](Draw& d) {
             d.g.factories.buy_factory();
             return std::string("buy_factory()");
         }},
        {"add_runs",
         [](Draw& d) {
             const std::string id = d.id('f');
             const int n = d.count();
             d.g.factories.add_runs(id, n);
             return "add_runs(" + id + ", " + std::to_string(n) + ")";
         }},
        {"load_blueprint",
         [](Draw& d) {
             const std::string id = d.id('f'), bp = d.id('b');
             d.g.factories.load_blueprint(id, bp);
             return "load_blueprint(" + id + ", " + bp + ")";
         }},
        {"toggle_factory",
         [](Draw& d) {
             const std::string id = d.id('f');
             d.g.factories.toggle_factory(id);
             return "toggle_factory(" + id + ")";
         }},
        // ---- crafting
        {"assemble",
         [](Draw& d) {
             // A schematic of the catalogue (or none), with each slot given a live stack, a
             // component entry, nothing, or an id that is gone.
             const std::string id = d.chance(0.9) ? d.one_of(d.g.db.SCHEMATIC_ORDER)
                                                  : std::string("no_such_schematic");
             std::vector<SlotChoice> choices;
             for (const SchematicSlot& slot : d.g.db.schem(id).slots) {
                 // One slot in ten is left with a default choice, so assembly also meets unfilled
                 // slots. The choices stay in slot order, one for each slot, because each pass
                 // adds exactly one.
                 if (d.chance(0.1)) {
                     choices.push_back({});
                 } else if (slot.is_res()) {
                     choices.push_back(SlotChoice::res(d.id('s')));
                 } else {
                     std::vector<std::string> uids;
                     // Four times in five the number of uids is the slot's own quantity, so a
                     // craft can succeed; otherwise it is a small number that may be too few or
                     // too many. Each uid is drawn by itself, so a slot for two may get the same
                     // item twice or an item of the wrong kind.
                     const int n = d.chance(0.8) ? slot.qty : static_cast<int>(d.rng.randint(0, 3));
                     for (int i = 0; i < n; ++i) uids.push_back(d.id('i'));
                     choices.push_back(SlotChoice::comp(std::move(uids)));
                 }
             }
             d.g.crafting.assemble(id, choices);
             return "assemble(" + id + ")";
         }},
        {"experiment",
         [](Draw& d) {
             const CraftSession* open = d.g.crafting.open_craft();
             if (!open) return std::string("experiment(no craft)");
             // `open` points to a const session, so the call gets a copy of its own to work on.
             CraftSession sess = *open;
             const auto& props = d.g.db.schem(sess.schem).props;
             const std::string prop =
                 !props.empty() && d.chance(0.8) ? d.one_of(props).id : std::string("no_prop");
             // One draw in five comes from count(), so a session is also asked to spend zero,
             // negative or far more points than it has.
             const int points = d.chance(0.8) ? static_cast<int>(d.rng.randint(1, 5)) : d.count();
             d.g.crafting.experiment(sess, prop, points);
             return "experiment(" + prop + ", " + std::to_string(points) + ")";
         }},
        {"finish_craft",
         [](Draw& d) {
             const CraftSession* open = d.g.crafting.open_craft();
             // A session finished twice, or one never assembled, must give nothing.
             const CraftSession sess = open ? *open : CraftSession{};
             const bool bp = d.chance(0.5);
             d.g.crafting.finish_craft(sess, bp);
             // `sess` is a copy taken before the first call, so the second hands over the session
             // exactly as it was, even if the game has dropped its own by then.
             if (d.chance(0.2)) d.g.crafting.finish_craft(sess, bp);
             return std::string("finish_craft(") + (bp ? "blueprint" : "item") + ")";
         }},
        {"delete_blueprint",
         [](Draw& d) {
             const std::string id = d.id('b');
             d.g.crafting.delete_blueprint(id);
             return "delete_blueprint(" + id + ")";
         }},
        // ---- hunting
        {"head_out",
         [](Draw& d) {
             d.g.hunting.head_out();
             return std::string("head_out()");
         }},
        {"move_on",
         [](Draw& d) {
             d.g.hunting.move_on();
             return std::string("move_on()");
         }},
        {"fight",
         [](Draw& d) {
             // A whole fight on automatic attacks (or one abandoned half way), then a harvest of
             // whatever it left.
             const auto& here = d.g.hunting.creatures_here();
             // The id is copied out of the list before the fight starts, so it can still be named
             // in the returned line however the list changes. The made-up "c0" stands in when
             // nothing is here and in one call of five besides.
             const std::string id =
                 !here.empty() && d.chance(0.8) ? d.one_of(here).id : std::string("c0");
             // The fight's seed comes from the call's own generator, so a replayed call fights
             // with the same dice.
             std::unique_ptr<Combat> fight = d.g.hunting.start_fight(id, d.rng.next());
             if (!fight) return "fight(" + id + ", gone)";
             const bool quit = d.chance(0.2);
             // The limit keeps a fight that no side wins from hanging the run: 6000 steps of 0.05
             // make 300 of fight time. An abandoned fight is aborted after 100 steps, at 5.0, and
             // is stepped once more in that same pass, so stepping an aborted fight is tried too.
             // One that ends sooner is never aborted.
             for (int i = 0; i < 6000 && fight->on(); ++i) {
                 if (quit && i == 100) fight->abort();
                 fight->step(0.05);
             }
             if (fight->corpse()) {
                 // Harvested from a copy, as harvest_corpse gets the corpse apart from the fight
                 // that made it. The material is drawn without asking what the creature yields, so
                 // the call may ask for something the corpse does not have.
                 Corpse corpse = *fight->corpse();
                 d.g.hunting.harvest_corpse(
                     corpse, d.one_of(std::vector<std::string>{"meat", "hide", "bone", "scales"}));
             }
             return "fight(" + id + ")";
         }},
        // ---- space
        {"finish_mission",
         [](Draw& d) {
             std::vector<std::string> ids;
             for (const Mission& m : d.g.db.MISSIONS) ids.push_back(m.id);
             // Added to the list as one more equal choice, so an unknown mission turns up about as
             // often as each real one.
             ids.push_back("no_such_mission");
             const std::string id = d.one_of(ids);
             MissionResult r;
             r.won = d.chance(0.5);
             // The fields are drawn apart from each other, so results that contradict themselves
             // come up, such as a lost mission with full progress. One time in ten the whole
             // numbers come from credits(), which reaches both ends of int64_t: a reward worked
             // out from the score must not overflow.
             r.score = d.chance(0.9) ? d.rng.randint(0, 50000) : d.credits();
             r.hits = d.chance(0.9) ? d.rng.randint(0, 120) : d.credits();
             r.progress = d.real(0.0, 1.0);
             r.bombs_used = d.chance(0.9) ? d.rng.randint(0, 5) : d.credits();
             d.g.space.finish_mission(id, r);
             return "finish_mission(" + id + ", " + (r.won ? "won" : "lost") + ")";
         }},
        // ---- the developer's actions
        {"dev_credits",
         [](Draw& d) {
             const int64_t n = d.credits();
             d.g.dev.dev_credits(n);
             return "dev_credits(" + std::to_string(n) + ")";
         }},
        {"dev_advance",
         [](Draw& d) {
             const double h = d.real(0.0, 6.0);
             d.g.dev.dev_advance(h);
             return "dev_advance(" + str(h) + ")";
         }},
        {"dev_give_resources",
         [](Draw& d) {
             // Rarely, as each one keeps every deposit it touches in the save for good.
             if (!d.chance(0.05)) return std::string("dev_give_resources(skipped)");
             const int n = d.count();
             // Not shown in the returned line, so telling the two forms of this call apart takes
             // the call's seed.
             const bool all = d.chance(0.3);
             d.g.dev.dev_give_resources(n, all);
             return "dev_give_resources(" + std::to_string(n) + ")";
         }},
        {"dev_spawn_node",
         [](Draw& d) {
             const std::string cls =
                 d.one_of(std::vector<std::string>{"iron", "solar", "hide_leathery", "nothing"});
             const std::string q =
                 d.one_of(std::vector<std::string>{"random", "great", "perfect", "odd"});
             d.g.dev.dev_spawn_node(cls, q);
             return "dev_spawn_node(" + cls + ", " + q + ")";
         }},
        {"dev_reroll_spawns",
         [](Draw& d) {
             if (!d.chance(0.1)) return std::string("dev_reroll_spawns(skipped)");
             d.g.dev.dev_reroll_spawns();
             return std::string("dev_reroll_spawns()");
         }},
        {"dev_fill_and_service",
         [](Draw& d) {
             d.g.dev.dev_fill_hoppers();
             d.g.dev.dev_service_harvesters();
             return std::string("dev_fill_hoppers(); dev_service_harvesters()");
         }},
        {"dev_set_levels",
         [](Draw& d) {
             const int l = d.chance(0.8) ? static_cast<int>(d.rng.randint(1, 10)) : d.count();
             d.g.dev.dev_set_levels(l);
             return "dev_set_levels(" + std::to_string(l) + ")";
         }},
        {"dev_spawn_creature",
         [](Draw& d) {
             const std::string sp =
                 d.one_of(std::vector<std::string>{"dune_skitter", "glasswing", "no_species"});
             const int l = d.chance(0.8) ? static_cast<int>(d.rng.randint(1, 15)) : d.count();
             d.g.dev.dev_spawn_creature(sp, l);
             return "dev_spawn_creature(" + sp + ", " + std::to_string(l) + ")";
         }},
        {"dev_teleport",
         [](Draw& d) {
             // Planet and town are drawn separately, so of the sixteen pairs some name a town that
             // is not on that planet, and others a planet or a town called "nowhere".
             const std::string planet =
                 d.one_of(std::vector<std::string>{"kessra", "valun", "orrin", "nowhere"});
             const std::string town = d.one_of(
                 std::vector<std::string>{"port_halvek", "dustwell", "wyrmrest_camp", "nowhere"});
             d.g.dev.dev_teleport(planet, town);
             return "dev_teleport(" + planet + ", " + town + ")";
         }},
        {"dev_give_all_items",
         [](Draw& d) {
             // Rarely: a hundred and nineteen items at once.
             if (!d.chance(0.05)) return std::string("dev_give_all_items(skipped)");
             d.g.dev.dev_give_all_items(d.real(0.0, 1.0));
             return std::string("dev_give_all_items()");
         }},
    };
    return ops;
}

// What an invariant looks at: the game, and its state as the save would write it (made once for
// all the checks of a step).
struct Look {
    // Both members are references, so a Look lasts no longer than the game and the json it was
    // made from. Make a new one after each call: an old `saved` would be checked against a state
    // that has moved on.
    const Game& g;
    const json& saved;
    // Reals of the state that were NaN or infinite when it was written.
    int non_finite;
};

struct Invariant {
    const char* name;
    // "" when it holds, else what is wrong.
    std::string (*check)(const Look& at);
};

// What every state must keep, whatever was called. New subsystems add their rules here.
inline const std::vector<Invariant>& invariants() {
    static const std::vector<Invariant> list = {
        {"credits within 0 and their limit",
         [](const Look& at) {
             const Game& g = at.g;
             const int64_t c = g.state().credits;
             return c >= 0 && c <= MAX_CREDITS ? std::string() : "credits " + std::to_string(c);
         }},
        {"every stack at least 1 unit",
         [](const Look& at) {
             const Game& g = at.g;
             // Zero fails as well: a stack whose last unit is taken must leave the map, not stay
             // in it with nothing.
             for (const auto& [id, units] : g.state().inventory)
                 if (units < 1 || units > MAX_COUNT)
                     return "stack " + id + " holds " + std::to_string(units);
             return std::string();
         }},
        {"every item entry at least 1",
         [](const Look& at) {
             const Game& g = at.g;
             // The same rule as for stacks: an entry used up has to be removed from the list, and
             // merging entries must not carry a count past MAX_COUNT.
             for (const auto& it : g.state().items)
                 if (it.count < 1 || it.count > MAX_COUNT)
                     return "item " + it.uid + " counts " + std::to_string(it.count);
             return std::string();
         }},
        {"hoppers and supplies within bounds",
         [](const Look& at) {
             const Game& g = at.g;
             for (const auto& h : g.state().harvesters) {
                 // Written as "not within bounds" so that NaN fails: it makes both comparisons
                 // false, and a test for `hopper < 0 || hopper > cap` would let it through. The
                 // 1e-6 allows for rounding: with a cap of 1000, 1000.0000005 passes and 1000.01
                 // does not.
                 if (!(h.hopper >= 0.0 && h.hopper <= h.hopper_cap + 1e-6))
                     return "harvester " + h.uid + " hopper " + str(h.hopper);
                 // Only the lower end is checked here. An infinite supply passes this line and is
                 // left to the rule on non-finite reals.
                 if (!(h.power >= 0.0) || !(h.maint >= 0.0))
                     return "harvester " + h.uid + " power " + str(h.power) + " maint " +
                            str(h.maint);
             }
             return std::string();
         }},
        {"uids unique",
         [](const Look& at) {
             const Game& g = at.g;
             // One set serves items, harvesters, factories and blueprints, so an id shared between
             // two kinds fails as well as one repeated within a kind.
             std::set<std::string> ids;
             for (const auto& it : g.state().items)
                 if (!ids.insert(it.uid).second) return "item uid " + it.uid + " twice";
             for (const auto& h : g.state().harvesters)
                 if (!ids.insert(h.uid).second) return "harvester uid " + h.uid + " twice";
             for (const auto& f : g.state().factories)
                 if (!ids.insert(f.uid).second) return "factory uid " + f.uid + " twice";
             for (const auto& b : g.state().blueprints)
                 if (!ids.insert(b.id).second) return "blueprint id " + b.id + " twice";
             // Map keys cannot repeat, so what can go wrong here is a record filed under a key
             // that is not its own id.
             for (const auto& [id, sp] : g.state().spawns)
                 if (sp.id != id) return "spawn " + id + " holds id " + sp.id;
             return std::string();
         }},
        {"ids below the counter",
         [](const Look& at) {
             const Game& g = at.g;
             const GameState& s = g.state();
             // The counter holds the next number to hand out, so an id at or above it could be
             // given a second time. With next_id at 41, an id numbered 40 passes and one numbered
             // 41 fails. A new record kind with ids from this counter needs a loop here too.
             for (const auto& it : s.items)
                 if (id_number(it.uid) >= s.next_id) return "item " + it.uid;
             for (const auto& h : s.harvesters)
                 if (id_number(h.uid) >= s.next_id) return "harvester " + h.uid;
             for (const auto& f : s.factories)
                 if (id_number(f.uid) >= s.next_id) return "factory " + f.uid;
             for (const auto& [id, sp] : s.spawns)
                 if (id_number(id) >= s.next_id) return "spawn " + id;
             return std::string();
         }},
        {"no NaN or infinity in the state",
         [](const Look& at) {
             // The count is taken while the state is written, so whoever builds the Look must fill
             // it in; this rule does not search `saved` for such values itself.
             return at.non_finite == 0 ? std::string()
                                       : std::to_string(at.non_finite) + " non-finite reals";
         }},
        {"a save and a load give the same state",
         [](const Look& at) {
             // Works on a state of its own, so the game being played is not touched by the check.
             LoadedState back = state_from_json(at.saved);
             // Part of what is compared: if this had to lift the counter, next_id would differ
             // from the saved one and the check would fail.
             raise_next_id(back.state);
             const json again = to_json(back.state);
             // The written forms are compared, not the states, so a field that to_json leaves out
             // is not covered by this rule.
             if (again == at.saved) return std::string();
             std::string diff = json::diff(at.saved, again).dump();
             // A large mismatch can list every entry of the state, so only the first 300
             // characters are kept for the report.
             if (diff.size() > 300) diff.resize(300);
             return diff;
         }},
    };
    return list;
}

}  // namespace play
