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
    if (bp_at_.size() < s.factories.size()) {
        bp_at_.resize(s.factories.size(), SIZE_MAX);
        schem_of_.resize(s.factories.size(), nullptr);
        out_at_.resize(s.factories.size(), SIZE_MAX);
    }
    bool changed = false;
    for (std::size_t i = 0; i < s.factories.size(); ++i)
        changed = _process_factory(i, dt) || changed;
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

const Blueprint* Factories::_blueprint_of(std::size_t i) {
    const std::string& id = s.factories[i].bp;
    std::size_t& at = bp_at_[i];
    if (at < s.blueprints.size() && s.blueprints[at].id == id) return &s.blueprints[at];
    const Blueprint* bp = game.crafting.find_blueprint(id);
    at = bp ? static_cast<std::size_t>(bp - s.blueprints.data()) : SIZE_MAX;
    return bp;
}

Item* Factories::_output_of(std::size_t i, const std::string& bp_id) {
    std::size_t& at = out_at_[i];
    if (at < s.items.size() && s.items[at].stack_key == bp_id) return &s.items[at];
    // The first entry of the key is the one output joins, as adding an item would find it.
    for (std::size_t k = 0; k < s.items.size(); ++k)
        if (s.items[k].stack_key == bp_id) {
            at = k;
            return &s.items[k];
        }
    at = SIZE_MAX;
    return nullptr;
}

bool Factories::_process_factory(std::size_t i, double dt) {
    Factory& f = s.factories[i];
    if (!f.active) return false;
    const Blueprint* bp = _blueprint_of(i);
    if (!bp) {
        _stop(f, ST_IDLE, true);
        return true;
    }
    // The schematic found last step, unless the blueprint in that place is another one now.
    const Schematic*& cached = schem_of_[i];
    if (!cached || cached->id != bp->schem) cached = &db.schem(bp->schem);
    const Schematic& sc = *cached;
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
    const Item* entry = bp->item.stack_key.empty() ? nullptr : _output_of(i, bp->item.stack_key);
    bool no_room = false;
    if (due > 0 && entry) {
        const int64_t room = (MAX_COUNT - std::min(entry->count, MAX_COUNT)) / per_run;
        no_room = room < due;
        due = std::min(due, room);
    }
    int64_t made = 0;
    if (due > 0) {
        made = game.crafting._take_runs(*bp, due);
        if (made > 0) {
            const int64_t count = per_run * made;
            made_total_ = sat_add<int64_t>(made_total_, count);
            // Every copy joins the blueprint's one entry; only the first makes it. Looked up
            // again: taking the materials may have removed items before it.
            Item* held = bp->item.stack_key.empty() ? nullptr : _output_of(i, bp->item.stack_key);
            if (held) {
                held->count = add_count(held->count, count);
            } else {
                Item out = bp->item;
                out.count = add_count(0, count);
                game.items.add_item(out, false);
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
