// Harvesters: placing them on a deposit, running them every tick, and the player's actions on
// them (emptying, powering, maintaining, switching, picking up).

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

// printf-style text of any length: harvester and spawn names come from crafts and saves.
std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, again);
    va_end(again);
    return out;
}

// Only writes when the text changes, so a steady harvester never touches its string.
void set_status(Harvester& h, std::string_view text) {
    if (std::string_view(h.status) != text) h.status.assign(text);
}

int pe_of(const ResourceSpawn& sp) {
    auto pe = sp.attrs.find("PE");
    return pe == sp.attrs.end() ? 0 : pe->second;
}

}  // namespace

Item Game::make_basic_harvester(const std::string& tool) const {
    auto t = db.TOOLS.find(tool);
    if (t == db.TOOLS.end()) return {};
    Item it;
    it.name = "Basic " + t->second.harvester;
    it.schem = "";
    it.kind = "harvester";
    it.tool = tool;
    it.ber = BASIC_HARVESTER.ber;
    it.hopper_cap = BASIC_HARVESTER.hopper_cap;
    it.quality = 0.3;
    it.value = 450;
    it.count = 1;
    return it;
}

std::vector<Item> Game::harvester_items(const std::string& tool) const {
    std::vector<Item> out;
    for (const auto& it : s.items)
        if (it.kind == "harvester" && (tool.empty() || it.tool == tool)) out.push_back(it);
    return out;
}

double Game::harvester_rate(const Harvester& h) const {
    return h.ber * h.conc / 100.0 * HARVEST_MULT;
}

bool Game::needs_power(const Harvester& h) const {
    return std::string_view(h.tool) != "energy";
}

Harvester* Game::_harvester(const std::string& uid) {
    if (uid.empty()) return nullptr;
    for (auto& h : s.harvesters)
        if (h.uid == uid) return &h;
    return nullptr;
}

Harvester Game::find_harvester(const std::string& uid) const {
    if (uid.empty()) return {};
    for (const auto& h : s.harvesters)
        if (h.uid == uid) return h;
    return {};
}

bool Game::harvester_depleted(const Harvester& h) const {
    const ResourceSpawn* sp = find_spawn(h.spawn);
    return !sp || gt() >= sp->end;
}

bool Game::auto_pickup_due(const Harvester& h) const {
    return setting("auto_pickup") && harvester_depleted(h);
}

std::string Game::deploy_harvester(const std::string& item_uid, const std::string& spawn_id) {
    const Item item = find_item(item_uid);
    if (item.empty() || item.kind != "harvester") return "No harvester selected.";
    const ResourceSpawn* sp = find_spawn(spawn_id);
    if (!sp || !is_active(*sp)) return "That resource is no longer in spawn.";
    if (sp->planet != s.planet) return "That resource is on another planet.";
    if (db.tool_of(sp->cls) != item.tool)
        return format("This harvester can't extract %s.", db.class_name_of(sp->cls).c_str());
    if (const Settlement* town = settlement_here())
        return format("%s zoning forbids harvesters inside town limits. Head out into the wilds.",
                      town->name.c_str());
    const Vec2 here = pos();
    const double conc = concentration(*sp, here.x, here.y);
    if (conc < 5.0) return "Concentration too low here to place a harvester.";

    Item copy = item;
    copy.count = 1;
    copy.uid.clear();
    // take_item announces, and whoever listens may prune spawns: sp is not used past here.
    if (!take_item(item_uid, 1)) return "No harvester selected.";

    Harvester h;
    h.uid = _new_id("h");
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
    // Room for the longest status, so no tick ever has to grow the string.
    h.status.reserve(40);
    h.status = needs_power(h) ? ST_NO_POWER : ST_OPERATING;
    const double rate = harvester_rate(h);
    s.harvesters.push_back(std::move(h));
    announce("harvesters");
    return format(
        "%s placed at %.1f%% concentration (%.0f units/hr). It has 200 cr of starter maintenance.",
        item.name.c_str(), conc, rate);
}

void Game::_read_harvest_step() {
    // A multiplier below zero would run supplies backwards; the developer menu never offers one,
    // but a hand-edited save might.
    _harvest_step.rate = std::max(0.0, dev_f("harvest_mult"));
    _harvest_step.power = std::max(0.0, dev_f("power_mult"));
    _harvest_step.maint = std::max(0.0, dev_f("maint_mult"));
    _harvest_step.auto_pickup = setting("auto_pickup");
}

namespace {

// The number of a spawn id written the way the id counter writes it ("r" and digits without a
// leading zero); false for any other text, which is then looked up by name.
bool spawn_number(const std::string& id, int64_t& num) {
    if (id.size() < 2 || id.size() > 18 || id[0] != 'r') return false;
    if (id[1] == '0' && id.size() > 2) return false;
    num = 0;
    for (std::size_t i = 1; i < id.size(); ++i) {
        const char c = id[i];
        if (c < '0' || c > '9') return false;
        num = num * 10 + (c - '0');
    }
    return true;
}

std::size_t slot_of(int64_t num, std::size_t mask) {
    return static_cast<std::size_t>(static_cast<uint64_t>(num) * 0x9E3779B97F4A7C15ull >> 17) &
           mask;
}

// Below this many harvesters a lookup each is cheaper than gathering the table.
constexpr std::size_t GATHER_FROM = 16;

}  // namespace

void Game::_gather_spawn_ends() {
    std::size_t cap = 16;
    while (cap < 2 * s.spawns.size()) cap *= 2;
    // Same size as last step: no allocation, only a refill.
    _spawn_ends.assign(cap, _SpawnEnd{-1, 0.0});
    const std::size_t mask = cap - 1;
    for (const auto& [id, sp] : s.spawns) {
        int64_t num;
        if (!spawn_number(id, num)) continue;
        std::size_t i = slot_of(num, mask);
        while (_spawn_ends[i].num >= 0) i = (i + 1) & mask;
        _spawn_ends[i] = {num, sp.end};
    }
}

void Game::_begin_harvest_step(bool gather) {
    _read_harvest_step();
    _spawn_ends_live = gather && s.harvesters.size() >= GATHER_FROM;
    if (_spawn_ends_live) _gather_spawn_ends();
}

bool Game::_step_spawn_end(const Harvester& h, double& end) const {
    int64_t num;
    if (_spawn_ends_live && spawn_number(h.spawn, num)) {
        const std::size_t mask = _spawn_ends.size() - 1;
        for (std::size_t k = slot_of(num, mask); _spawn_ends[k].num >= 0; k = (k + 1) & mask) {
            if (_spawn_ends[k].num == num) {
                end = _spawn_ends[k].end;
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

void Game::_process_harvester(Harvester& h, double t0, double dt) {
    double end = 0.0;
    const bool known = _step_spawn_end(h, end);
    const _HarvestStep& k = _harvest_step;
    const bool depleted = !known || t0 >= end;

    if (!h.active) {
        if (depleted)
            set_status(h, k.auto_pickup ? ST_DEPLETED_PICKUP : ST_DEPLETED);
        else
            set_status(h, ST_OFF);
        return;
    }
    if (depleted) {
        h.active = false;
        set_status(h, ST_DEPLETED);
        return;
    }

    const double ber = std::max(0, h.ber);
    const bool powered = needs_power(h);
    const double rate = ber * h.conc / 100.0 * HARVEST_MULT / 3600.0 * k.rate;
    const double power_drain = ber * POWER_PER_BER_HR / 3600.0 * k.power;
    const double maint_drain = ber * MAINT_PER_BER_HR / 3600.0 * k.maint;

    // Every supply drains in a straight line, so production runs until the first of them gives
    // out; that is what makes one long step come out the same as many short ones.
    double t = std::min(dt, end - t0);
    if (powered && power_drain > 0.0) t = std::min(t, h.power / power_drain);
    if (maint_drain > 0.0) t = std::min(t, h.maint / maint_drain);
    if (rate > 0.0) t = std::min(t, (h.hopper_cap - h.hopper) / rate);
    t = std::max(0.0, t);

    h.hopper = std::min(static_cast<double>(h.hopper_cap), h.hopper + rate * t);
    if (powered) h.power = std::max(0.0, h.power - power_drain * t);
    h.maint = std::max(0.0, h.maint - maint_drain * t);

    if (h.hopper >= h.hopper_cap - 0.01)
        set_status(h, ST_FULL);
    else if (powered && h.power <= 0.001)
        set_status(h, ST_NO_POWER);
    else if (h.maint <= 0.001)
        set_status(h, ST_NO_MAINT);
    else if (t0 + dt >= end)
        set_status(h, ST_DEPLETED);  // still on: the next step switches it off
    else
        set_status(h, ST_OPERATING);
}

std::string Game::empty_hopper(const std::string& uid) {
    Harvester* h = _harvester(uid);
    if (!h) return "";

    std::string msg;
    const int64_t n = cut(h->hopper);
    // Units are only taken out of the hopper when they have a stack to go to: a stack needs its
    // spawn's record, and without one the units would simply vanish.
    if (const ResourceSpawn* sp = find_spawn(h->spawn); n > 0 && sp) {
        const std::string spawn = h->spawn;
        msg = format("Collected %d units of %s.", static_cast<int>(n), sp->name.c_str());
        h->hopper -= static_cast<double>(n);
        add_resource(spawn, static_cast<int>(n));
    }

    // The notice above may have been heard by anyone; look the harvester up again.
    h = _harvester(uid);
    if (h && auto_pickup_due(*h)) {
        auto at = std::find_if(s.harvesters.begin(), s.harvesters.end(),
                               [&](const Harvester& x) { return x.uid == uid; });
        Harvester packed = std::move(*at);
        s.harvesters.erase(at);
        add_item(packed.item);
        announce("harvesters");
        if (!msg.empty()) msg += " ";
        msg += format("Resource depleted - %s packed up and returned to your stores.",
                      packed.name.c_str());
        return msg;
    }
    if (!msg.empty()) return msg;
    if (h && h->hopper >= 1.0) return "";  // units without a spawn record: nothing to collect
    return "Hopper is empty.";
}

std::string Game::power_harvester(const std::string& uid, const std::string& spawn_id, int units) {
    Harvester* h = _harvester(uid);
    if (!h || !find_spawn(spawn_id)) return "";
    // Zero or fewer units would add nothing, or take power away while growing the stack.
    units = std::min(units, units_of(spawn_id));
    if (units <= 0) return "No energy units available.";

    const double per = _unit_power(spawn_id);
    const double added = units * per;
    h->power += added;
    remove_resource(spawn_id, units);
    announce("harvesters");
    return format("Added %.0f power (%.2f per unit).", added, per);
}

std::string Game::maintain_harvester(const std::string& uid, int64_t credits) {
    Harvester* h = _harvester(uid);
    // A deposit of nothing, or a negative one that would pay the player, is no deposit.
    if (!h || credits <= 0) return "";
    if (s.credits < credits) return "Not enough credits.";
    s.credits -= credits;
    h->maint += static_cast<double>(credits);
    announce("credits");
    announce("harvesters");
    return format("Deposited %lld cr maintenance.", static_cast<long long>(credits));
}

void Game::toggle_harvester(const std::string& uid) {
    Harvester* h = _harvester(uid);
    if (!h) return;
    h->active = !h->active;
    // The next tick puts the true status on a harvester that was switched on.
    h->status = h->active ? ST_OPERATING : ST_OFF;
    announce("harvesters");
}

std::string Game::pickup_harvester(const std::string& uid) {
    auto at = std::find_if(s.harvesters.begin(), s.harvesters.end(),
                           [&](const Harvester& x) { return x.uid == uid; });
    if (uid.empty() || at == s.harvesters.end()) return "";
    Harvester packed = std::move(*at);
    s.harvesters.erase(at);

    std::string msg;
    const int64_t n = cut(packed.hopper);
    if (n > 0 && find_spawn(packed.spawn)) {
        add_resource(packed.spawn, static_cast<int>(n));
        msg = format("Emptied %d units. ", static_cast<int>(n));
    }
    add_item(packed.item);
    announce("harvesters");
    msg += format("%s returned to your stores (unused power and maintenance lost).",
                  packed.name.c_str());
    return msg;
}

std::vector<Harvester> Game::serviceable_harvesters() const {
    std::vector<Harvester> out;
    for (const auto& h : s.harvesters) {
        const ResourceSpawn* sp = find_spawn(h.spawn);
        if (sp && is_active(*sp)) out.push_back(h);
    }
    return out;
}

double Game::_unit_power(const std::string& spawn_id) const {
    const ResourceSpawn* sp = find_spawn(spawn_id);
    return 1.0 + (sp ? pe_of(*sp) : 0) / 1000.0;
}

std::vector<std::string> Game::_energy_stacks() const {
    std::vector<std::string> ids = sorted_stacks("energy");
    std::vector<std::pair<int, std::string>> rows;
    rows.reserve(ids.size());
    for (auto& id : ids) {
        const ResourceSpawn* sp = find_spawn(id);
        rows.emplace_back(sp ? pe_of(*sp) : 0, std::move(id));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (auto& r : rows) out.push_back(std::move(r.second));
    return out;
}

double Game::deposit_hours_left(const Harvester& h) const {
    const ResourceSpawn* sp = find_spawn(h.spawn);
    if (!sp) return 0.0;
    return std::max(0.0, (sp->end - gt()) / 3600.0);
}

Game::HoursLeft Game::harvester_hours_left(const Harvester& h) const {
    constexpr double forever = std::numeric_limits<double>::infinity();
    // A harvester with no extraction rate drains nothing, so its supplies last for ever.
    HoursLeft left{forever, forever};
    if (h.ber <= 0) return left;
    if (needs_power(h)) left.power = h.power / (h.ber * POWER_PER_BER_HR);
    left.maint = h.maint / (h.ber * MAINT_PER_BER_HR);
    return left;
}

std::vector<std::string> Game::harvester_flags(const Harvester& h) const {
    std::vector<std::string> flags;
    const bool depleted = harvester_depleted(h);
    if (depleted)
        flags.push_back("depleted");
    else if (!h.active)
        flags.push_back("off");
    else if (h.status == ST_OPERATING)
        flags.push_back("operating");
    if (!depleted) {
        const HoursLeft left = harvester_hours_left(h);
        if (left.maint < LOW_SUPPLY_HOURS) flags.push_back("maint");
        if (needs_power(h) && left.power < LOW_SUPPLY_HOURS) flags.push_back("power");
    }
    if (h.hopper >= h.hopper_cap - 0.5) flags.push_back("full");
    return flags;
}
