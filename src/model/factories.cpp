// Factories: buying them, their controls and their production step.
#include "model/factories.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "model/formats.h"
#include "model/game.h"
#include "model/numbers.h"

void Factories::step(double, double dt) {
    if (s.factories.empty()) return;
    const double mult = game.dev_f(DevKey::factory_mult);
    mult_ = mult > 0.0 ? mult : 1.0;
    // Between ticks of the running game the player may change anything; through a run of steps
    // held together only the factories themselves do, and they keep the plan up to date.
    if (!planned_ || !holding_) _plan();
    bool changed = false;
    for (std::size_t i = 0; i < s.factories.size(); ++i)
        changed = _process_factory(i, dt) || changed;
    if (!holding_) planned_ = false;
    if (changed && !game.quiet()) {
        announce(Change::inventory);
        announce(Change::items);
        announce(Change::factories);
    }
}

double Factories::item_build_time(const std::string& id) const {
    const Schematic& sc = db.schem(id);
    if (sc.empty()) return 0.0;
    const double mult = game.dev_f(DevKey::factory_mult);
    return 120.0 * sc.complexity / (mult > 0.0 ? mult : 1.0);
}

void Factories::_stop(Factory& f, std::string status, bool keep_progress) {
    f.active = false;
    if (!keep_progress) f.progress = 0.0;
    f.status = std::move(status);
}

void Factories::_plan() {
    planned_ = true;
    lines_.assign(s.factories.size(), _Line{});
    needs_.clear();
    for (_Group& g : groups_) {
        g.picks.clear();
        g.have = 0;
    }
    std::size_t groups = 0;
    auto group_of = [&](const std::string& schem) {
        for (std::size_t k = 0; k < groups; ++k)
            if (*groups_[k].schem == schem) return k;
        if (groups == groups_.size()) groups_.emplace_back();
        groups_[groups].schem = &schem;
        return groups++;
    };
    for (std::size_t i = 0; i < s.factories.size(); ++i) {
        const Factory& f = s.factories[i];
        _Line& line = lines_[i];
        if (!f.active) continue;
        // Factories on one blueprint share what was resolved for the first of them.
        bool shared = false;
        for (std::size_t k = 0; k < i && !shared; ++k)
            if (lines_[k].bp && s.factories[k].bp == f.bp) {
                line = lines_[k];
                shared = true;
            }
        if (shared) continue;
        line.bp = game.crafting.find_blueprint(f.bp);
        if (!line.bp) continue;
        const Blueprint& bp = *line.bp;
        line.sc = &db.schem(bp.schem);
        // The choices gathered as Crafting::_take_runs gathers them: one need for each stack or
        // schematic, with the quantities of every choice that names it.
        line.needs_from = needs_.size();
        for (const BlueprintChoice& c : bp.choices) {
            if (c.qty <= 0) continue;
            _Need n;
            n.res = c.type == "res";
            if (n.res) {
                n.stack = s.inventory.find(c.spawn);
                if (n.stack == s.inventory.end()) {
                    line.stack_missing = true;
                    break;
                }
            } else {
                n.group = group_of(c.schem);
            }
            auto same = std::find_if(needs_.begin() + static_cast<long>(line.needs_from),
                                     needs_.end(), [&](const _Need& o) {
                                         return o.res == n.res &&
                                                (n.res ? o.stack == n.stack : o.group == n.group);
                                     });
            if (same != needs_.end())
                same->qty += c.qty;
            else
                needs_.push_back((n.qty = c.qty, n));
        }
        line.needs_to = needs_.size();
    }
    groups_.resize(groups);
    for (_Line& line : lines_)
        if (line.bp)
            for (std::size_t k = 0; k < groups; ++k)
                if (*groups_[k].schem == line.bp->item.schem) line.out_group = k;
    // One walk of the items finds every output entry (the first of its key, as adding an item
    // would find it) and every component entry.
    for (std::size_t k = 0; k < s.items.size(); ++k) {
        const Item& it = s.items[k];
        if (!it.stack_key.empty())
            for (_Line& line : lines_)
                if (line.bp && line.out_at == SIZE_MAX && line.bp->item.stack_key == it.stack_key)
                    line.out_at = k;
        for (_Group& g : groups_)
            if (*g.schem == it.schem) {
                g.picks.push_back(k);
                g.have += it.count;
                break;
            }
    }
    for (_Group& g : groups_)
        std::sort(g.picks.begin(), g.picks.end(),
                  [&](std::size_t a, std::size_t b) { return _takes_first(a, b); });
}

bool Factories::_takes_first(std::size_t a, std::size_t b) const {
    if (s.items[a].quality != s.items[b].quality) return s.items[a].quality < s.items[b].quality;
    return a > b;
}

void Factories::_forget_emptied() {
    // The places of the entries that go, in order; every later place moves down past them.
    gone_.clear();
    for (std::size_t k = 0; k < s.items.size(); ++k)
        if (s.items[k].count <= 0) gone_.push_back(k);
    std::erase_if(s.items, [](const Item& x) { return x.count <= 0; });
    auto moved = [&](std::size_t at) {
        const auto it = std::lower_bound(gone_.begin(), gone_.end(), at);
        if (it != gone_.end() && *it == at) return SIZE_MAX;
        return at - static_cast<std::size_t>(it - gone_.begin());
    };
    for (_Group& g : groups_) {
        std::size_t n = 0;
        for (const std::size_t at : g.picks)
            if (const std::size_t now = moved(at); now != SIZE_MAX) g.picks[n++] = now;
        g.picks.resize(n);
    }
    for (_Line& line : lines_)
        if (line.out_at != SIZE_MAX) line.out_at = moved(line.out_at);
}

void Factories::_output_added(const Blueprint* bp) {
    // add_item put the new entry last.
    const std::size_t at = s.items.size() - 1;
    for (_Line& line : lines_) {
        if (line.bp != bp) continue;
        line.out_at = at;
        if (line.out_group == SIZE_MAX) continue;
        _Group& g = groups_[line.out_group];
        if (std::find(g.picks.begin(), g.picks.end(), at) != g.picks.end()) continue;
        g.picks.insert(
            std::upper_bound(g.picks.begin(), g.picks.end(), at,
                             [&](std::size_t a, std::size_t b) { return _takes_first(a, b); }),
            at);
        g.have += s.items[at].count;
    }
}

int64_t Factories::_take_runs(const _Line& line, int64_t want) {
    if (want < 1 || line.stack_missing) return 0;
    const auto first = needs_.begin() + static_cast<long>(line.needs_from);
    const auto last = needs_.begin() + static_cast<long>(line.needs_to);
    int64_t runs = want;
    for (auto n = first; n != last; ++n)
        runs = std::min(runs, (n->res ? n->stack->second : groups_[n->group].have) / n->qty);
    if (runs <= 0) return 0;
    bool emptied = false;
    for (auto n = first; n != last; ++n) {
        int64_t take = n->qty * runs;
        if (n->res) {
            n->stack->second -= static_cast<int>(take);
            if (n->stack->second <= 0) {
                // Every line that takes from the stack finds it missing from now on.
                const auto gone = n->stack;
                for (_Line& other : lines_)
                    for (std::size_t k = other.needs_from; k < other.needs_to; ++k)
                        if (needs_[k].res && needs_[k].stack == gone) other.stack_missing = true;
                s.inventory.erase(gone);
            }
            continue;
        }
        _Group& g = groups_[n->group];
        g.have -= take;
        for (auto at = g.picks.begin(); at != g.picks.end() && take > 0; ++at) {
            Item& held = s.items[*at];
            const int part = static_cast<int>(std::min<int64_t>(take, held.count));
            held.count -= part;
            take -= part;
            emptied = emptied || held.count <= 0;
        }
    }
    if (emptied) _forget_emptied();
    return runs;
}

bool Factories::_process_factory(std::size_t i, double dt) {
    Factory& f = s.factories[i];
    if (!f.active) return false;
    const Blueprint* bp = lines_[i].bp;
    if (!bp) {
        _stop(f, ST_IDLE, true);
        return true;
    }
    const Schematic& sc = *lines_[i].sc;
    const double need = sc.empty() ? 0.0 : 120.0 * sc.complexity / mult_;
    if (need <= 0.0) {
        // A blueprint of a schematic this version does not know is kept, but builds nothing.
        _stop(f, std::string("Stopped: ") + game.crafting.blueprint_missing(*bp), false);
        return true;
    }
    f.progress += dt;
    // Every item the progress pays for, as far as runs and stores go, is made in one go: the
    // same items, materials and leftover progress as making them one by one.
    int64_t due = 0;
    if (f.progress >= need && f.runs > 0) {
        due = static_cast<int64_t>(std::min(std::floor(f.progress / need), 9.0e18));
        // The quotient can land a hair off a whole number; settle it so that the progress left
        // is at least 0 and below one item.
        if (f.progress - static_cast<double>(due) * need >= need) ++due;
        while (due > 0 && f.progress - static_cast<double>(due) * need < 0.0) --due;
        due = std::min<int64_t>(due, f.runs);
    }
    // The entry the copies join holds at most what a load keeps: runs it has no room for wait,
    // and their materials stay in the stores.
    const int64_t per_run = std::max(1, bp->item.count);
    const std::size_t out_at = lines_[i].out_at;
    bool no_room = false;
    if (due > 0 && out_at != SIZE_MAX) {
        const Item& entry = s.items[out_at];
        const int64_t room = (MAX_COUNT - std::min(entry.count, MAX_COUNT)) / per_run;
        no_room = room < due;
        due = std::min(due, room);
    }
    int64_t made = 0;
    if (due > 0) {
        made = _take_runs(lines_[i], due);
        if (made > 0) {
            const int64_t count = per_run * made;
            made_total_ = sat_add<int64_t>(made_total_, count);
            // Every copy joins the blueprint's one entry; only the first makes it.
            const _Line& line = lines_[i];
            if (line.out_at != SIZE_MAX) {
                Item& held = s.items[line.out_at];
                const int was = held.count;
                held.count = add_count(held.count, count);
                if (line.out_group != SIZE_MAX) groups_[line.out_group].have += held.count - was;
            } else {
                Item out = bp->item;
                out.count = add_count(0, count);
                game.items.add_item(out, false);
                _output_added(bp);
            }
            f.runs -= static_cast<int>(made);
            f.progress -= static_cast<double>(made) * need;
            game.stats.factory_made(sc, count / made, made, game.gt() + dt - f.progress, need);
            raise(GameEvent::factory_item);
        }
        if (made < due) {
            _stop(f, std::string("Stopped: ") + game.crafting.blueprint_missing(*bp), false);
            return true;
        }
    }
    if (no_room) {
        // The run that found no room waits, with the progress towards it.
        f.progress = std::min(f.progress, need);
        _stop(f, ST_FULL, true);
        return true;
    }
    if (f.runs <= 0) {
        _stop(f, ST_COMPLETE, false);
        return true;
    }
    f.status = ST_MANUFACTURING;
    return made > 0;
}

bool Factories::sold_here() const {
    // Factories are commissioned at a city's Shipwright's Office; the developer's "vendors
    // anywhere" brings the planet's starport city to the player.
    const Settlement* st = game.world.settlement_here();
    if (!st && game.dev_on(DevKey::vendors_anywhere)) st = db.starport(game.world.planet());
    if (!st) return false;
    return std::find(st->vendors.begin(), st->vendors.end(), "shipwright") != st->vendors.end();
}

Result Factories::buy_factory() {
    const Market::Quote q = game.market.quote(Market::FACTORY_KEY);
    if (!q.can_buy) return Result::refusal(q.why_not);
    s.credits -= q.cost;
    game.stats.spent(Cause::purchases, q.cost);
    Factory f;
    f.uid = game.new_id("f");
    f.status = ST_IDLE;
    s.factories.push_back(f);
    announce(Change::factories);
    announce(Change::credits);
    raise(GameEvent::purchase);
    return Result::done("Factory constructed. Load a manufacturing blueprint in Ops.");
}

const Factory* Factories::find_factory(const std::string& uid) const {
    if (uid.empty()) return nullptr;
    for (const auto& f : s.factories)
        if (f.uid == uid) return &f;
    return nullptr;
}

Factory* Factories::_factory(const std::string& uid) {
    return const_cast<Factory*>(find_factory(uid));
}

Result Factories::load_blueprint(const std::string& uid, const std::string& bp_id) {
    Factory* f = _factory(uid);
    if (!f || !game.crafting.find_blueprint(bp_id)) return {};
    // Queued runs stay; the work toward an item of the old blueprint does not.
    f->bp = bp_id;
    f->progress = 0.0;
    f->active = false;
    f->status = ST_READY;
    announce(Change::factories);
    return {};
}

Result Factories::add_runs(const std::string& uid, int runs) {
    Factory* f = _factory(uid);
    if (!f || runs < 1) return {};
    // No more runs than a save keeps (numbers.h), so the factory saved is the factory loaded.
    f->runs = add_capped(f->runs, runs, MAX_COUNT);
    announce(Change::factories);
    return {};
}

Result Factories::toggle_factory(const std::string& uid) {
    Factory* f = _factory(uid);
    if (!f) return {};
    if (f->active) {
        _stop(*f, ST_STOPPED, true);
        announce(Change::factories);
        return {};
    }
    const Blueprint* bp = game.crafting.find_blueprint(f->bp);
    if (!bp) return Result::refusal("Load a blueprint first.");
    if (f->runs <= 0) return Result::refusal("Add runs first.");
    const std::string missing = game.crafting.blueprint_missing(*bp);
    if (!missing.empty()) return Result::refusal(missing);
    f->active = true;
    f->status = ST_MANUFACTURING;
    announce(Change::factories);
    return {};
}
