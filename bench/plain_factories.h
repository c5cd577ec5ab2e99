/*
 * Steps factories that turn stocks and components into stacked items, as a bare counterpart to the
 * game's own step. plain_factories numbers everything in a game state, PlainFactories::step
 * advances the records by some game seconds, and same_factories compares them with a game state
 * stepped separately. All factories draw on the same stocks and entries, so list order decides who
 * gets scarce ingredients, and a later factory can use what an earlier one made in the same step.
 * The records stand for the state only while fits is true.
 */
#pragma once
// The limit of the factories' part of a step: the same arithmetic on plain arrays, with every
// blueprint, stack and component already a number. Stocks are int64 counts; the entries of each
// component are kept in the order the factory takes them (lowest quality first, later entries first
// among equals), and an entry made by a factory joins that order where the game's would stand. The
// benchmarks compare what it makes with what the game makes before they time it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/db.h"
#include "model/game_state.h"
#include "model/numbers.h"

// A step sets missing, full or complete together with active = false, so they tell why a factory
// stopped.
enum class PlainFactoryStatus : unsigned char { manufacturing, missing, full, complete };

struct PlainNeed {
    bool res;
    int at;  // a stock, or a component group
    // Must be above zero, because take_runs divides by it.
    int64_t qty;
};

struct PlainBlueprint {
    double need;  // game seconds per item
    int64_t per_run;
    int group;  // the output's component group
    double quality;
    int out = -1;  // the output's entry; -1 before the first is made
    std::vector<PlainNeed> needs;
};

// Entries are counted down to zero but not removed, so indices held in groups and in
// PlainBlueprint::out stay good.
struct PlainEntry {
    int group;
    double quality;
    int64_t count;
    int64_t order;  // place in the item list: later entries have larger ones
};

struct PlainFactory {
    int bp;
    int64_t runs;
    double progress;
    bool active;
    PlainFactoryStatus status;
};

struct PlainFactories {
    std::vector<int64_t> stocks;
    std::vector<char> stocked;
    std::vector<std::string> stock_ids;  // for the check only
    std::vector<PlainEntry> entries;
    std::vector<std::vector<int>> groups;  // entries in taking order
    // The sum of the counts in each group. take_runs grants runs from this sum alone, so whatever
    // changes an entry's count must change it too.
    std::vector<int64_t> group_total;
    std::vector<std::string> group_schems;  // for the check only
    std::vector<PlainBlueprint> bps;
    std::vector<PlainFactory> list;
    int64_t next_order = 0;
    int64_t made = 0;
    // Every factory and blueprint fits these records (known schematic, stacked output).
    bool fits = true;

    // Where entry `e` goes in its group's taking order.
    void place(int e) {
        std::vector<int>& g = groups[static_cast<std::size_t>(entries[e].group)];
        auto before = [&](int a, int b) {
            if (entries[a].quality != entries[b].quality)
                return entries[a].quality < entries[b].quality;
            return entries[a].order > entries[b].order;
        };
        // The entry must already be in `entries`, since the comparison reads it by index. In a
        // group of 10 (order 1), 20 (order 5) and 20 (order 2), a new 20 of order 7 lands right
        // after the 10.
        g.insert(std::upper_bound(g.begin(), g.end(), e, before), e);
    }

    // Pays for up to `want` runs and returns how many. The first loop only finds the scarcest need
    // and the second takes, so a return of 0 leaves everything untouched. With needs of 3 and 2
    // units, stocks of 10 and 5 and 4 runs wanted, the limits are 3 and 2, so 2 runs are paid for
    // and 4 and 1 units stay.
    int64_t take_runs(const PlainBlueprint& bp, int64_t want) {
        int64_t runs = want;
        for (const PlainNeed& n : bp.needs) {
            if (n.res && !stocked[static_cast<std::size_t>(n.at)]) return 0;
            const int64_t have = n.res ? stocks[static_cast<std::size_t>(n.at)]
                                       : group_total[static_cast<std::size_t>(n.at)];
            runs = std::min(runs, have / n.qty);
        }
        if (runs <= 0) return 0;
        for (const PlainNeed& n : bp.needs) {
            int64_t take = n.qty * runs;
            const auto at = static_cast<std::size_t>(n.at);
            if (n.res) {
                stocks[at] -= take;
                if (stocks[at] <= 0) stocked[at] = 0;
                continue;
            }
            group_total[at] -= take;
            for (int e : groups[at]) {
                if (take == 0) break;
                PlainEntry& held = entries[static_cast<std::size_t>(e)];
                const int64_t part = std::min(take, held.count);
                held.count -= part;
                take -= part;
            }
        }
        return runs;
    }

    void step(double dt) {
        for (PlainFactory& f : list) {
            if (!f.active) continue;
            PlainBlueprint& bp = bps[static_cast<std::size_t>(f.bp)];
            const double need = bp.need;
            f.progress += dt;
            int64_t due = 0;
            if (f.progress >= need && f.runs > 0) {
                // A need of 120 and a progress of 250 make 2 runs due, leaving 10. The cap keeps
                // the cast within int64, and the next two lines correct the count where the
                // rounded division disagrees with that subtraction.
                due = static_cast<int64_t>(std::min(std::floor(f.progress / need), 9.0e18));
                if (f.progress - static_cast<double>(due) * need >= need) ++due;
                while (due > 0 && f.progress - static_cast<double>(due) * need < 0.0) --due;
                due = std::min(due, f.runs);
            }
            auto alive = [&] { return bp.out >= 0 && entries[bp.out].count > 0; };
            bool no_room = false;
            if (due > 0 && alive()) {
                // Only whole runs that fit under MAX_COUNT go ahead: with 3 due, room for 25 items
                // and 10 per run, 2 are made and no_room then stops the factory.
                const int64_t have = std::min<int64_t>(entries[bp.out].count, MAX_COUNT);
                const int64_t room = (MAX_COUNT - have) / bp.per_run;
                no_room = room < due;
                due = std::min(due, room);
            }
            int64_t made_now = 0;
            if (due > 0) {
                made_now = take_runs(bp, due);
                if (made_now > 0) {
                    const int64_t count = bp.per_run * made_now;
                    made += count;
                    const auto g = static_cast<std::size_t>(bp.group);
                    if (alive()) {
                        PlainEntry& e = entries[bp.out];
                        const int64_t was = e.count;
                        e.count = std::min<int64_t>(e.count + count, MAX_COUNT);
                        group_total[g] += e.count - was;
                    } else {
                        // A used-up stack is not refilled: the output starts a new entry, last in
                        // item order, and every factory on this blueprint adds to that one from
                        // now on.
                        bp.out = static_cast<int>(entries.size());
                        entries.push_back({bp.group, bp.quality,
                                           std::clamp<int64_t>(count, 1, MAX_COUNT), next_order++});
                        group_total[g] += entries.back().count;
                        place(bp.out);
                    }
                    f.runs -= made_now;
                    f.progress -= static_cast<double>(made_now) * need;
                }
                // Tested before no_room, so a shortage wins when both hold. The runs that were
                // paid for stand; only the progress towards the rest is dropped.
                if (made_now < due) {
                    f.active = false;
                    f.progress = 0.0;
                    f.status = PlainFactoryStatus::missing;
                    continue;
                }
            }
            if (no_room) {
                // At most one run's worth of progress is kept, so a factory switched on again does
                // not start with the whole backlog due.
                f.progress = std::min(f.progress, need);
                f.active = false;
                f.status = PlainFactoryStatus::full;
                continue;
            }
            if (f.runs <= 0) {
                f.active = false;
                f.progress = 0.0;
                f.status = PlainFactoryStatus::complete;
                continue;
            }
            f.status = PlainFactoryStatus::manufacturing;
        }
    }
};

// The factories of a state as plain records, at `mult` (the developer's factory speed). A map
// lookup for every name: for setting up, not for anything timed.
inline PlainFactories plain_factories(const DB& db, const GameState& s, double mult) {
    PlainFactories p;
    std::map<std::string, int> stock_at, group_at, bp_at;
    // The order of the loops matters: blueprints look up their stocks here, and an item is kept
    // only if a blueprint has already given its schematic a group.
    for (const auto& [id, units] : s.inventory) {
        stock_at[id] = static_cast<int>(p.stocks.size());
        p.stocks.push_back(units);
        p.stocked.push_back(1);
        p.stock_ids.push_back(id);
    }
    auto group_of = [&](const std::string& schem) {
        auto [it, fresh] = group_at.try_emplace(schem, static_cast<int>(p.groups.size()));
        if (fresh) {
            p.groups.emplace_back();
            p.group_total.push_back(0);
            p.group_schems.push_back(schem);
        }
        return it->second;
    };
    for (const Blueprint& b : s.blueprints) {
        bp_at[b.id] = static_cast<int>(p.bps.size());
        PlainBlueprint pb;
        const Schematic& sc = db.schem(b.schem);
        // Complexity 10 at a mult of 2 gives 600 game seconds; an unknown schematic gets 0, which
        // clears fits below.
        pb.need = sc.empty() ? 0.0 : 120.0 * sc.complexity / mult;
        pb.per_run = std::max(1, b.item.count);
        pb.group = group_of(b.item.schem);
        pb.quality = b.item.quality;
        p.fits = p.fits && pb.need > 0.0 && !b.item.stack_key.empty();
        for (const BlueprintChoice& c : b.choices) {
            if (c.qty <= 0) continue;
            const bool res = c.type == "res";
            int at = -1;
            if (res) {
                auto st = stock_at.find(c.spawn);
                if (st == stock_at.end()) {
                    p.fits = false;
                    continue;
                }
                at = st->second;
            } else {
                at = group_of(c.schem);
            }
            // Choices of the same ingredient are merged because take_runs holds each need against
            // the whole stock: two separate needs of 6 would both pass with only 10 there.
            auto same = std::find_if(pb.needs.begin(), pb.needs.end(), [&](const PlainNeed& n) {
                return n.res == res && n.at == at;
            });
            if (same == pb.needs.end())
                pb.needs.push_back({res, at, c.qty});
            else
                same->qty += c.qty;
        }
        p.bps.push_back(std::move(pb));
    }
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        const Item& it = s.items[i];
        auto g = group_at.find(it.schem);
        if (g == group_at.end()) continue;
        const int e = static_cast<int>(p.entries.size());
        p.entries.push_back({g->second, it.quality, it.count, static_cast<int64_t>(i)});
        p.group_total[static_cast<std::size_t>(g->second)] += it.count;
        p.place(e);
        // The first item stacked under a blueprint's id becomes its output entry; later matches
        // stay ordinary components.
        if (!it.stack_key.empty())
            if (auto b = bp_at.find(it.stack_key); b != bp_at.end() && p.bps[b->second].out < 0)
                p.bps[b->second].out = e;
    }
    // Existing items use their list position as order, so new entries number on from there.
    p.next_order = static_cast<int64_t>(s.items.size());
    for (const Factory& f : s.factories) {
        auto b = bp_at.find(f.bp);
        if (b == bp_at.end()) {
            p.fits = false;
            continue;
        }
        p.list.push_back(
            {b->second, f.runs, f.progress, f.active, PlainFactoryStatus::manufacturing});
    }
    return p;
}

// True when the game's state after its steps holds what the plain factories made: the same
// factories, stocks and component entries, in the same order.
inline bool same_factories(const GameState& s, const PlainFactories& p) {
    if (s.factories.size() != p.list.size()) return false;
    for (std::size_t i = 0; i < p.list.size(); ++i) {
        const Factory& f = s.factories[i];
        const PlainFactory& q = p.list[i];
        // Progress is compared exactly, so even a harmless-looking rearrangement of the arithmetic
        // in step can fail here through rounding.
        if (f.runs != q.runs || f.active != q.active || f.progress != q.progress) return false;
    }
    for (std::size_t k = 0; k < p.stocks.size(); ++k) {
        auto it = s.inventory.find(p.stock_ids[k]);
        const int64_t game = it == s.inventory.end() ? 0 : it->second;
        if (game != (p.stocked[k] ? p.stocks[k] : 0)) return false;
    }
    std::map<std::string, int> group_at;
    for (std::size_t g = 0; g < p.group_schems.size(); ++g)
        group_at[p.group_schems[g]] = static_cast<int>(g);
    std::vector<const PlainEntry*> plain;
    for (const PlainEntry& e : p.entries)
        if (e.count > 0) plain.push_back(&e);
    std::sort(plain.begin(), plain.end(),
              [](const PlainEntry* a, const PlainEntry* b) { return a->order < b->order; });
    // Each item of a known group is paired with the next plain entry, so a different order fails
    // just as a different count does. The last line catches plain entries the game does not have.
    std::size_t n = 0;
    for (const Item& it : s.items) {
        auto g = group_at.find(it.schem);
        if (g == group_at.end()) continue;
        if (n >= plain.size()) return false;
        const PlainEntry& e = *plain[n++];
        if (e.group != g->second || e.count != it.count || e.quality != it.quality) return false;
    }
    return n == plain.size();
}
