// Harvesters: placing them on a deposit, running them every tick, and the player's actions on
// them (emptying, powering, maintaining, switching, picking up).

#include "model/harvesting.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <limits>
#include <string_view>

#include "model/formats.h"
#include "model/game.h"

namespace {

int pe_of(const ResourceSpawn& sp) {
    auto pe = sp.attrs.find("PE");
    return pe == sp.attrs.end() ? 0 : pe->second;
}

// The whole units of a hopper, no more than a stack can take.
int whole_units(double hopper) {
    return static_cast<int>(std::clamp<int64_t>(cut(hopper), 0, MAX_COUNT));
}

}  // namespace

Item Harvesting::make_basic_harvester(const std::string& tool) const {
    auto t = db.TOOLS.find(tool);
    if (t == db.TOOLS.end()) return {};
    Item it;
    it.name = "Basic " + t->second.harvester;
    it.schem = "";
    it.kind = ItemKind::harvester;
    it.tool = tool;
    it.ber = BASIC_HARVESTER.ber;
    it.hopper_cap = BASIC_HARVESTER.hopper_cap;
    it.quality = 0.3;
    it.value = 450;
    it.count = 1;
    return it;
}

std::vector<Item> Harvesting::harvester_items(const std::string& tool) const {
    std::vector<Item> out;
    for (const auto& it : s.items)
        if (it.kind == ItemKind::harvester && (tool.empty() || it.tool == tool)) out.push_back(it);
    return out;
}

double Harvesting::harvester_rate(const Harvester& h) const {
    return extraction_rate(h.ber, h.conc);
}

double Harvesting::extraction_rate(int ber, double conc) {
    return ber * conc / 100.0 * HARVEST_MULT;
}

double Harvesting::power_per_hour(const Harvester& h) {
    return h.ber * POWER_PER_BER_HR;
}

double Harvesting::maint_per_hour(const Harvester& h) {
    return h.ber * MAINT_PER_BER_HR;
}

bool Harvesting::hopper_full(const Harvester& h) {
    // Within half a unit of the top counts as full: the hopper shows whole units.
    return h.hopper >= h.hopper_cap - 0.5;
}

bool Harvesting::needs_power(const Harvester& h) const {
    return std::string_view(h.tool) != "energy";
}

Harvester* Harvesting::_harvester(const std::string& uid) {
    return find_by_uid(s.harvesters, uid);
}

const Harvester* Harvesting::find(const std::string& uid) const {
    return find_by_uid(s.harvesters, uid);
}

Harvester Harvesting::find_harvester(const std::string& uid) const {
    const Harvester* h = find(uid);
    return h ? *h : Harvester{};
}

bool Harvesting::harvester_depleted(const Harvester& h) const {
    const ResourceSpawn* sp = game.world.find_spawn(h.spawn);
    return !sp || game.gt() >= sp->end;
}

bool Harvesting::auto_pickup_due(const Harvester& h) const {
    return game.setting("auto_pickup") && harvester_depleted(h);
}

Result Harvesting::deploy_harvester(const std::string& item_uid, const std::string& spawn_id) {
    const Item item = game.items.find_item(item_uid);
    if (item.empty() || item.kind != ItemKind::harvester)
        return Result::refusal("No harvester selected.");
    const ResourceSpawn* sp = game.world.find_spawn(spawn_id);
    if (!sp || !game.world.is_active(*sp))
        return Result::refusal("That resource is no longer in spawn.");
    if (sp->planet != s.planet) return Result::refusal("That resource is on another planet.");
    if (db.tool_of(sp->cls) != item.tool)
        return Result::refusal(
            strf("This harvester can't extract %s.", db.class_name_of(sp->cls).c_str()));
    if (const Settlement* town = game.world.settlement_here())
        return Result::refusal(
            strf("%s zoning forbids harvesters inside town limits. Head out into the wilds.",
                 town->name.c_str()));
    const Vec2 here = game.world.pos();
    const double conc = game.world.concentration(*sp, here.x, here.y);
    if (conc < 5.0) return Result::refusal("Concentration too low here to place a harvester.");

    Item copy = item;
    copy.count = 1;
    copy.uid.clear();
    // take_item announces, and whoever listens may prune spawns: sp is not used past here.
    if (!game.items.take_item(item_uid, 1)) return Result::refusal("No harvester selected.");

    Harvester h;
    h.uid = game.new_id("h");
    h.item = copy;
    h.name = item.name;
    h.tool = item.tool;
    h.ber = item.ber;
    h.hopper_cap = item.hopper_cap;
    h.planet = s.planet;
    h.x = here.x;
    h.y = here.y;
    h.spawn = spawn_id;
    h.conc = conc;
    h.active = true;
    h.hopper = 0.0;
    h.power = 0.0;
    h.maint = STARTER_MAINT;
    h.status = needs_power(h) ? HarvesterStatus::no_power : HarvesterStatus::operating;
    const double rate = harvester_rate(h);
    s.harvesters.push_back(std::move(h));
    announce(Change::harvesters);
    raise(GameEvent::harvester_placed);
    return Result::done(strf(
        "%s placed at %.1f%% concentration (%.0f units/hr). It has 200 cr of starter maintenance.",
        item.name.c_str(), conc, rate));
}

void Harvesting::_read_harvest_step() {
    // A multiplier below zero would run supplies backwards; the developer menu never offers one,
    // but a hand-edited save might.
    harvest_step_.rate =
        std::max(0.0, game.dev_f(DevKey::harvest_mult)) * HARVEST_MULT / 100.0 / 3600.0;
    harvest_step_.power = std::max(0.0, game.dev_f(DevKey::power_mult)) * POWER_PER_BER_HR / 3600.0;
    harvest_step_.maint = std::max(0.0, game.dev_f(DevKey::maint_mult)) * MAINT_PER_BER_HR / 3600.0;
    harvest_step_.auto_pickup = game.setting("auto_pickup");
}

bool Harvesting::stopped_by_depletion(const Harvester& h) {
    // A status of an older version that opens as both depleted texts do counts too.
    return h.status == HarvesterStatus::depleted || h.status == HarvesterStatus::pickup ||
           (h.status == HarvesterStatus::other && h.status.name().starts_with("Resource depleted"));
}

namespace {

std::size_t slot_of(int64_t num, std::size_t mask) {
    return static_cast<std::size_t>(static_cast<uint64_t>(num) * 0x9E3779B97F4A7C15ull >> 17) &
           mask;
}

// Below this many harvesters a lookup each is cheaper than gathering the table.
constexpr std::size_t GATHER_FROM = 16;

}  // namespace

void Harvesting::_gather_spawn_ends() {
    std::size_t cap = 16;
    while (cap < 2 * s.spawns.size()) cap *= 2;
    // Same size as last step: no allocation, only a refill.
    spawn_ends_.assign(cap, SpawnEnd{-1, 0.0});
    const std::size_t mask = cap - 1;
    for (const auto& [id, sp] : s.spawns) {
        int64_t num;
        if (!World::spawn_number(id, num)) continue;
        std::size_t i = slot_of(num, mask);
        while (spawn_ends_[i].num >= 0) i = (i + 1) & mask;
        spawn_ends_[i] = {num, sp.end};
    }
}

void Harvesting::_begin_harvest_step(bool gather) {
    _read_harvest_step();
    spawn_ends_live_ = gather && s.harvesters.size() >= GATHER_FROM;
    if (spawn_ends_live_) _gather_spawn_ends();
}

bool Harvesting::_step_spawn_end(const Harvester& h, double& end) const {
    int64_t num;
    if (spawn_ends_live_ && World::spawn_number(h.spawn, num)) {
        const std::size_t mask = spawn_ends_.size() - 1;
        for (std::size_t k = slot_of(num, mask); spawn_ends_[k].num >= 0; k = (k + 1) & mask) {
            if (spawn_ends_[k].num == num) {
                end = spawn_ends_[k].end;
                return true;
            }
        }
        return false;
    }
    auto found = s.spawns.find(h.spawn);
    if (found == s.spawns.end()) return false;
    end = found->second.end;
    return true;
}

Harvesting::Link Harvesting::_link(const Harvester& h) const {
    Link l{};
    // A deposit whose record is gone counts as ended since ever, so the pass needs no test of
    // its own for it.
    if (!_step_spawn_end(h, l.end)) l.end = -std::numeric_limits<double>::infinity();
    const double ber = std::max(0, h.ber);
    l.rate = ber * h.conc * harvest_step_.rate;
    l.power_drain = ber * harvest_step_.power;
    l.maint_drain = ber * harvest_step_.maint;
    l.cap = h.hopper_cap;
    l.powered = needs_power(h);
    const ResourceSpawn* sp = game.world.find_spawn(h.spawn);
    l.made_to = sp ? game.stats.class_series(sp->cls) : nullptr;
    return l;
}

void Harvesting::_link_all() {
    // The same size as last step: no allocation.
    links_.resize(s.harvesters.size());
    for (std::size_t i = 0; i < links_.size(); ++i) links_[i] = _link(s.harvesters[i]);
}

void Harvesting::_run(Harvester* hs, Link* links, std::size_t n, bool auto_pickup, double t0,
                      double dt, const Stats::HarvestPass& pass) {
    for (std::size_t i = 0; i < n; ++i) {
        Harvester& h = hs[i];
        Link& l = links[i];
        // Read into locals once: the records' and links' numbers could alias for all the
        // compiler knows, and would be read again after every store.
        const double end = l.end;
        const bool depleted = t0 >= end;
        HarvesterStatus st;
        if (!h.active) {
            st = !depleted     ? HarvesterStatus::off
                 : auto_pickup ? HarvesterStatus::pickup
                               : HarvesterStatus::depleted;
        } else if (depleted) {
            h.active = false;
            st = HarvesterStatus::depleted;
        } else {
            const double rate = l.rate, power_drain = l.power_drain, maint_drain = l.maint_drain;
            const double cap = l.cap;
            const bool powered = l.powered;
            double hopper = h.hopper, power = h.power, maint = h.maint;
            // Every supply drains in a straight line, so production runs until the first of
            // them gives out; that is what makes one long step come out the same as many short
            // ones. A limit is only divided out when it falls inside the step.
            double t = std::min(dt, end - t0);
            if (powered && power_drain > 0.0 && power_drain * t > power)
                t = std::min(t, power / power_drain);
            if (maint_drain > 0.0 && maint_drain * t > maint) t = std::min(t, maint / maint_drain);
            const double room = cap - hopper;
            if (rate > 0.0 && rate * t > room) t = std::min(t, room / rate);
            t = std::max(0.0, t);

            hopper = std::min(cap, hopper + rate * t);
            if (powered) power = std::max(0.0, power - power_drain * t);
            maint = std::max(0.0, maint - maint_drain * t);
            if (hopper > h.hopper) pass.add(h.output, l.made_to, hopper - h.hopper, t0, t);
            h.hopper = hopper;
            h.power = power;
            h.maint = maint;

            if (hopper >= cap - 0.01)
                st = HarvesterStatus::full;
            else if (powered && power <= 0.001)
                st = HarvesterStatus::no_power;
            else if (maint <= 0.001)
                st = HarvesterStatus::no_maint;
            else if (t0 + dt >= end)
                st = HarvesterStatus::depleted;  // still on: the next step switches it off
            else
                st = HarvesterStatus::operating;
        }
        // Only a change writes, so a steady harvester's record is only read.
        if (h.status != st) h.status = st;
    }
}

void Harvesting::_process_harvester(Harvester& h, double t0, double dt) {
    Link l = _link(h);
    _run(&h, &l, 1, harvest_step_.auto_pickup, t0, dt, game.stats.harvest_pass(t0, dt));
}

Result Harvesting::empty_hopper(const std::string& uid) {
    Harvester* h = _harvester(uid);
    if (!h) return {};

    std::string msg;
    const int n = whole_units(h->hopper);
    // Units are only taken out of the hopper when they have a stack to go to: a stack needs its
    // spawn's record, and without one the units would simply vanish.
    if (const ResourceSpawn* sp = game.world.find_spawn(h->spawn); n > 0 && sp) {
        const std::string spawn = h->spawn;
        msg = strf("Collected %d units of %s.", n, sp->name.c_str());
        h->hopper -= static_cast<double>(n);
        game.world.add_resource(spawn, n);
        raise(GameEvent::hopper_emptied);
    }

    // The notice above may have been heard by anyone; look the harvester up again.
    h = _harvester(uid);
    if (h && auto_pickup_due(*h)) {
        auto at = std::find_if(s.harvesters.begin(), s.harvesters.end(),
                               [&](const Harvester& x) { return x.uid == uid; });
        Harvester packed = std::move(*at);
        s.harvesters.erase(at);
        game.items.add_item(packed.item);
        announce(Change::harvesters);
        raise(GameEvent::harvester_picked_up);
        if (!msg.empty()) msg += " ";
        msg += strf("Resource depleted - %s packed up and returned to your stores.",
                    packed.name.c_str());
        return Result::done(msg);
    }
    if (!msg.empty()) return Result::done(msg);
    if (h && h->hopper >= 1.0) return {};  // units without a spawn record: nothing to collect
    return Result::refusal("Hopper is empty.");
}

Result Harvesting::power_harvester(const std::string& uid, const std::string& spawn_id, int units) {
    Harvester* h = _harvester(uid);
    if (!h || !game.world.find_spawn(spawn_id)) return {};
    // Zero or fewer units would add nothing, or take power away while growing the stack.
    units = std::min(units, game.world.units_of(spawn_id));
    if (units <= 0) return Result::refusal("No energy units available.");

    const double per = unit_power(spawn_id);
    const double added = units * per;
    h->power += added;
    if (needs_power(*h)) game.guide.note_powered();
    game.world.remove_resource(spawn_id, units);
    announce(Change::harvesters);
    raise(GameEvent::stack_deposited);
    return Result::done(strf("Added %.0f power (%.2f per unit).", added, per));
}

Result Harvesting::maintain_harvester(const std::string& uid, int64_t credits) {
    Harvester* h = _harvester(uid);
    // A deposit of nothing, or a negative one that would pay the player, is no deposit.
    if (!h || credits <= 0) return {};
    if (s.credits < credits) return Result::refusal("Not enough credits.");
    // A harvester holds no more maintenance than a save keeps; what would pass that stays with
    // the player.
    credits = std::min<int64_t>(credits, std::max<int64_t>(0, cut(MAX_CREDITS - h->maint)));
    if (credits <= 0) return {};
    s.credits -= credits;
    game.stats.spent(Cause::maintenance, credits);
    h->maint += static_cast<double>(credits);
    announce(Change::credits);
    announce(Change::harvesters);
    raise(GameEvent::stack_deposited);
    return Result::done(strf("Deposited %lld cr maintenance.", static_cast<long long>(credits)));
}

void Harvesting::toggle_harvester(const std::string& uid) {
    Harvester* h = _harvester(uid);
    if (!h) return;
    h->active = !h->active;
    // The next tick puts the true status on a harvester that was switched on.
    h->status = h->active ? HarvesterStatus::operating : HarvesterStatus::off;
    announce(Change::harvesters);
}

Result Harvesting::pickup_harvester(const std::string& uid) {
    auto at = std::find_if(s.harvesters.begin(), s.harvesters.end(),
                           [&](const Harvester& x) { return x.uid == uid; });
    if (uid.empty() || at == s.harvesters.end()) return {};
    Harvester packed = std::move(*at);
    s.harvesters.erase(at);

    std::string msg;
    const int n = whole_units(packed.hopper);
    if (n > 0 && game.world.find_spawn(packed.spawn)) {
        game.world.add_resource(packed.spawn, n);
        msg = strf("Emptied %d units. ", n);
    }
    game.items.add_item(packed.item);
    announce(Change::harvesters);
    raise(GameEvent::harvester_picked_up);
    msg += strf("%s returned to your stores (unused power and maintenance lost).",
                packed.name.c_str());
    return Result::done(msg);
}

std::vector<Harvester> Harvesting::serviceable_harvesters() const {
    std::vector<Harvester> out;
    for (const auto& h : s.harvesters) {
        const ResourceSpawn* sp = game.world.find_spawn(h.spawn);
        if (sp && game.world.is_active(*sp)) out.push_back(h);
    }
    return out;
}

double Harvesting::unit_power(const std::string& spawn_id) const {
    const ResourceSpawn* sp = game.world.find_spawn(spawn_id);
    return 1.0 + (sp ? pe_of(*sp) : 0) / 1000.0;
}

std::vector<std::string> Harvesting::energy_stacks() const {
    std::vector<std::string> ids = game.world.sorted_stacks("energy");
    std::vector<std::pair<int, std::string>> rows;
    rows.reserve(ids.size());
    for (auto& id : ids) {
        const ResourceSpawn* sp = game.world.find_spawn(id);
        rows.emplace_back(sp ? pe_of(*sp) : 0, std::move(id));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (auto& r : rows) out.push_back(std::move(r.second));
    return out;
}

double Harvesting::deposit_hours_left(const Harvester& h) const {
    const ResourceSpawn* sp = game.world.find_spawn(h.spawn);
    if (!sp) return 0.0;
    return std::max(0.0, (sp->end - game.gt()) / 3600.0);
}

Harvesting::HoursLeft Harvesting::harvester_hours_left(const Harvester& h) const {
    constexpr double forever = std::numeric_limits<double>::infinity();
    // A harvester with no extraction rate drains nothing, so its supplies last for ever.
    HoursLeft left{forever, forever};
    if (h.ber <= 0) return left;
    if (needs_power(h)) left.power = h.power / power_per_hour(h);
    left.maint = h.maint / maint_per_hour(h);
    return left;
}

std::vector<std::string> Harvesting::harvester_flags(const Harvester& h) const {
    std::vector<std::string> flags;
    const bool depleted = harvester_depleted(h);
    if (depleted)
        flags.push_back("depleted");
    else if (!h.active)
        flags.push_back("off");
    else if (h.status == HarvesterStatus::operating)
        flags.push_back("operating");
    if (!depleted) {
        const HoursLeft left = harvester_hours_left(h);
        if (left.maint < LOW_SUPPLY_HOURS) flags.push_back("maint");
        if (needs_power(h) && left.power < LOW_SUPPLY_HOURS) flags.push_back("power");
    }
    if (hopper_full(h)) flags.push_back("full");
    return flags;
}

// Service planning: topping up every harvester at once with maintenance credits and power from
// the energy stacks, for a span of game time or until each deposit runs out. A short budget is
// shared out by finding the longest span it covers for everyone alike.

namespace {

int64_t credits_needed(double target, double stored) {
    const double need = target - stored;
    return need > 0.0 ? real_to_int<int64_t>(std::ceil(need)) : 0;
}

// A span of service in game hours: UNTIL_DEPLETED, or a real span ahead no longer than the clock
// can count. Anything else (NaN, infinity, zero, a negative other than UNTIL_DEPLETED) plans and
// serves nothing, so no infinite horizon reaches the credit sums.
bool usable_span(double hours) {
    return hours == Harvesting::UNTIL_DEPLETED || (hours > 0.0 && hours <= MAX_GAME_TIME / 3600.0);
}

double power_needed(double target, double stored) {
    return std::max(0.0, target - stored);
}

struct Scope {
    bool maint;
    bool power;
    const char* label;
};

Scope scope_of(const std::string& what) {
    if (what == "power") return {false, true, "power"};
    if (what == "maint") return {true, false, "maintenance"};
    return {true, true, "power and maintenance"};
}

}  // namespace

double Harvesting::service_span(double hours) const {
    if (hours >= 0.0) return hours;
    double longest = 0.0;
    for (const auto& h : serviceable_harvesters())
        longest = std::max(longest, deposit_hours_left(h));
    return longest;
}

double Harvesting::_svc_t(const Harvester& h, double t, bool until) const {
    return until ? std::min(t, deposit_hours_left(h)) : t;
}

int64_t Harvesting::_maint_cost_to(const std::vector<Harvester>& list, double t, bool until) const {
    const double mult = std::max(0.0, game.dev_f(DevKey::maint_mult));
    int64_t total = 0;
    for (const auto& h : list)
        total =
            sat_add(total, credits_needed(maint_per_hour(h) * _svc_t(h, t, until) * mult, h.maint));
    return total;
}

double Harvesting::_power_need_to(const std::vector<Harvester>& list, double t, bool until) const {
    const double mult = std::max(0.0, game.dev_f(DevKey::power_mult));
    double total = 0.0;
    for (const auto& h : list)
        if (needs_power(h))
            total += power_needed(power_per_hour(h) * _svc_t(h, t, until) * mult, h.power);
    return total;
}

double Harvesting::_affordable_hours(double hours, double budget,
                                     const std::function<double(double)>& cost) {
    if (cost(hours) <= budget) return hours;
    // Costs only grow with the horizon, so halving the interval 40 times pins the longest
    // affordable one to within hours / 2^40.
    double lo = 0.0, hi = hours;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2.0;
        if (cost(mid) <= budget)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

Harvesting::ServicePlan Harvesting::service_plan(double hours, const std::string& what) const {
    const Scope scope = scope_of(what);
    const bool until = hours < 0.0;
    const double span = service_span(hours);
    const double maint_mult = std::max(0.0, game.dev_f(DevKey::maint_mult));
    const double power_mult = std::max(0.0, game.dev_f(DevKey::power_mult));

    ServicePlan plan;
    if (!usable_span(hours)) return plan;
    for (const auto& h : serviceable_harvesters()) {
        const double t = _svc_t(h, span, until);
        const int64_t credits =
            scope.maint ? credits_needed(maint_per_hour(h) * t * maint_mult, h.maint) : 0;
        const double power = scope.power && needs_power(h)
                                 ? power_needed(power_per_hour(h) * t * power_mult, h.power)
                                 : 0.0;
        if (credits > 0 || power > 0.0) ++plan.harvesters;
        plan.credits = sat_add(plan.credits, credits);
        plan.power += power;
    }
    for (const auto& id : energy_stacks())
        plan.power_have += game.world.units_of(id) * unit_power(id);
    plan.credits_ok = s.credits >= plan.credits;
    plan.power_ok = plan.power_have + 0.01 >= plan.power;
    return plan;
}

Harvesting::ServiceReach Harvesting::_service_reach(double hours, const std::string& what,
                                                    const std::vector<Harvester>& list) const {
    const Scope scope = scope_of(what);
    ServiceReach r;
    r.maint = scope.maint;
    r.power = scope.power;
    r.label = scope.label;
    r.until = hours < 0.0;
    r.span = service_span(hours);
    if (r.maint)
        r.maint_hours = _affordable_hours(r.span, static_cast<double>(s.credits), [&](double t) {
            return static_cast<double>(_maint_cost_to(list, t, r.until));
        });
    if (r.power) {
        double power_have = 0.0;
        for (const auto& id : energy_stacks())
            power_have += game.world.units_of(id) * unit_power(id);
        r.power_hours = _affordable_hours(
            r.span, power_have, [&](double t) { return _power_need_to(list, t, r.until); });
    }
    return r;
}

Harvesting::ServiceDone Harvesting::_apply_service(const ServiceReach& r,
                                                   const std::vector<Harvester>& list) {
    struct Stack {
        std::string id;
        int units;
        double per_unit;
    };
    std::vector<Stack> stacks;
    if (r.power)
        for (const auto& id : energy_stacks())
            stacks.push_back({id, game.world.units_of(id), unit_power(id)});
    std::size_t next_stack = 0;

    const double maint_mult = std::max(0.0, game.dev_f(DevKey::maint_mult));
    const double power_mult = std::max(0.0, game.dev_f(DevKey::power_mult));
    ServiceDone done;

    for (const auto& entry : list) {
        bool did = false;
        Harvester* h = _harvester(entry.uid);
        if (!h) continue;

        if (r.maint) {
            const double t = _svc_t(*h, r.maint_hours, r.until);
            const int64_t pay =
                std::min(credits_needed(maint_per_hour(*h) * t * maint_mult, h->maint), s.credits);
            if (pay > 0) {
                s.credits -= pay;
                game.stats.spent(Cause::maintenance, pay);
                h->maint += static_cast<double>(pay);
                done.spent = sat_add(done.spent, pay);
                did = true;
            }
        }

        if (r.power && needs_power(*h)) {
            const double t = _svc_t(*h, r.power_hours, r.until);
            double need = power_needed(power_per_hour(*h) * t * power_mult, h->power);
            // Power goes in whole units, richest stack first, so it may overshoot the need by
            // less than one unit's worth.
            while (need > 0.01 && next_stack < stacks.size()) {
                Stack& st = stacks[next_stack];
                const double want = st.per_unit > 0.0 ? std::ceil(need / st.per_unit) : st.units;
                const int take = want >= st.units ? st.units : std::max(0, static_cast<int>(want));
                if (take <= 0 || !game.world.remove_resource(st.id, take)) {
                    ++next_stack;
                    continue;
                }
                // remove_resource announced; the record is looked up again after any notice.
                h = _harvester(entry.uid);
                if (!h) break;
                const double gained = take * st.per_unit;
                h->power += gained;
                game.guide.note_powered();
                need -= gained;
                done.power_added += gained;
                done.units_used += take;
                st.units -= take;
                did = true;
                if (st.units == 0) ++next_stack;
            }
            if (!h) continue;
        }

        if (did) {
            ++done.serviced;
            raise(GameEvent::stack_deposited);
            // The next tick sets the true status.
            if (h->status == HarvesterStatus::no_power || h->status == HarvesterStatus::no_maint)
                h->status = HarvesterStatus::operating;
        }
    }

    announce(Change::harvesters);
    announce(Change::credits);
    return done;
}

Result Harvesting::_service_text(const ServiceReach& r, const ServiceDone& done) const {
    const bool short_credits = r.maint && r.maint_hours < r.span - 0.01;
    const bool short_energy = r.power && r.power_hours < r.span - 0.01;

    if (done.serviced == 0 && !short_credits && !short_energy) {
        if (r.until)
            return Result::news(std::string("Every harvester already has enough ") + r.label +
                                " to last until its deposit runs out.");
        return Result::news("Every harvester already has " + game.fmt_time(r.span * 3600.0) +
                            " of " + r.label + ".");
    }

    std::string msg;
    if (done.serviced > 0) {
        std::string parts;
        auto add = [&](const std::string& part) {
            if (!parts.empty()) parts += ", ";
            parts += part;
        };
        if (r.maint) add(Game::fmt_num(done.spent) + " cr maintenance");
        if (r.power && done.units_used > 0) {
            const std::string line = strf("%.0f power from ", done.power_added);
            add(line + game.fmt_num(done.units_used) + " energy units");
        }
        if (parts.empty()) parts = "nothing needed";
        msg = "Serviced " + std::to_string(done.serviced) + " harvester" +
              (done.serviced == 1 ? "" : "s") + ": " + parts + ".";
    }
    if (short_credits)
        msg +=
            " Not enough credits: maintenance covers " + game.fmt_time(r.maint_hours * 3600.0) +
            ", not " +
            (r.until ? std::string("every deposit's lifetime") : game.fmt_time(r.span * 3600.0)) +
            ".";
    if (short_energy)
        msg += " Not enough energy: power covers " + game.fmt_time(r.power_hours * 3600.0) +
               " - harvest more Solar/Wind/Geothermal.";

    const auto first = msg.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // Serviced nothing: the only news is what ran short.
    return {done.serviced > 0 ? ResultKind::done : ResultKind::refused,
            msg.substr(first, msg.find_last_not_of(' ') - first + 1)};
}

Result Harvesting::service_all(double hours, const std::string& what) {
    if (!usable_span(hours)) return {};
    const std::vector<Harvester> list = serviceable_harvesters();
    const ServiceReach reach = _service_reach(hours, what, list);
    const ServiceDone done = _apply_service(reach, list);
    return _service_text(reach, done);
}

void Harvesting::step(double t0, double dt) {
    if (s.harvesters.empty()) return;
    if (!linked_ || links_.size() != s.harvesters.size()) {
        _begin_harvest_step();
        _link_all();
        linked_ = true;
    }
    _run(s.harvesters.data(), links_.data(), links_.size(), harvest_step_.auto_pickup, t0, dt,
         game.stats.harvest_pass(t0, dt));
}
