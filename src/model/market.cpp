// Vendors, demand, prices, and buying and selling.

#include "model/market.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/formats.h"
#include "model/game.h"
#include "model/numbers.h"

namespace {

// The largest balance a save keeps (numbers.h), so a game saved at it loads the same.
constexpr int64_t CREDITS_MAX = MAX_CREDITS;
constexpr int MAX_HARVESTERS_BOUGHT = 100;

int64_t mul_credits(int64_t a, int64_t b) {
    int64_t r;
    if (!__builtin_mul_overflow(a, b, &r)) return r;
    return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : CREDITS_MAX;
}

// A price as whole credits, halves away from zero; a price that is not a number is 0 and one
// beyond every balance is the largest.
int64_t round_credits(double x) {
    if (std::isnan(x)) return 0;
    x = round_half_away(x);
    if (x >= 9.2e18) return CREDITS_MAX;
    if (x <= -9.2e18) return -CREDITS_MAX;
    return static_cast<int64_t>(x);
}

}  // namespace

Item Market::make_basic_gear(const std::string& key) const {
    auto row = db.BASIC_GEAR.find(key);
    if (row == db.BASIC_GEAR.end()) return {};
    Item it = row->second.item;
    it.count = 1;
    it.schem = "";
    it.props.clear();
    it.quality = 0.3;
    // Bought stimpacks and torpedoes pile into one stack; every other purchase is its own entry.
    if (key == "stim") it.stack_key = "basic_stim";
    if (key == "torpedo") it.stack_key = "basic_torpedo";
    return it;
}

// ---- demand ----

void Market::roll_demand() {
    // Each roll replaces the map whole. When it already holds exactly the catalogue's ids the
    // values are overwritten in place, so the roll inside a catch-up allocates nothing; the draws
    // go in id order either way, so a seeded game rolls the same demand. Where the values lie is
    // kept from one roll to the next until the game forgets what its steps keep (nothing but the
    // clock touched the state, and the clock only rolls demand), so a catch-up's rolls neither
    // compare the keys again nor walk the tree.
    if (!demand_slots_fresh_ || demand_slots_.size() != s.demand.size()) {
        const bool same_keys =
            s.demand.size() == db.SCHEMATICS.size() &&
            std::equal(s.demand.begin(), s.demand.end(), db.SCHEMATICS.begin(),
                       [](const auto& a, const auto& b) { return a.first == b.first; });
        if (!same_keys) {
            s.demand.clear();
            for (const auto& entry : db.SCHEMATICS)
                s.demand.emplace_hint(s.demand.end(), entry.first, 1.0);
        }
        demand_slots_.clear();
        for (auto& entry : s.demand) demand_slots_.push_back(&entry.second);
        demand_slots_fresh_ = true;
    }
    for (double* demand : demand_slots_) {
        // A uniform draw snapped to hundredths, halves upward. Stored as hundredths over 100 so
        // that every entry is the double nearest its two-decimal value.
        const double x = rng.uniform(DEMAND_MIN, DEMAND_MAX);
        *demand = std::floor(x * 100.0 + 0.5) / 100.0;
    }
    s.demand_until = game.gt() + DEMAND_PERIOD;
    game.stats.demand_rolled();
    announce(Change::market);
}

void Market::step(double, double) {
    if (game.gt() >= s.demand_until) roll_demand();
}

double Market::demand_of(const std::string& schem) const {
    if (schem.empty()) return 1.0;
    auto it = s.demand.find(schem);
    return it == s.demand.end() ? 1.0 : it->second;
}

std::vector<std::pair<std::string, double>> Market::demand_board(std::size_t rows) const {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& id : db.SCHEMATIC_ORDER)
        if (game.crafting.schem_unlocked(id)) out.emplace_back(id, demand_of(id));
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (out.size() > rows) out.resize(rows);
    return out;
}

// ---- where trade happens ----

const Settlement* Market::serving_settlement() const {
    if (const Settlement* here = game.world.settlement_here()) return here;
    if (game.dev_on(DevKey::vendors_anywhere)) return db.starport(s.planet);
    return nullptr;
}

std::string Market::specialty_text(const Vendor& v) {
    std::string pays;
    for (const auto& [kind, m] : v.mult) {
        if (kind == "*" || m <= 1.0) continue;
        if (!pays.empty()) pays += ", ";
        pays += strf("+%lld%% %s", static_cast<long long>(round_credits((m - 1.0) * 100.0)),
                     kind.c_str());
    }
    std::string out;
    if (!pays.empty()) {
        out = "pays " + pays;
    } else if (std::find(v.buys.begin(), v.buys.end(), "*") != v.buys.end()) {
        out = "buys anything";
        for (const auto& [kind, m] : v.mult)
            if (kind == "*")
                out += strf(" (%lld%%)", static_cast<long long>(round_credits(m * 100.0)));
    }
    auto append = [&out](const char* part) {
        if (!out.empty()) out += "; ";
        out += part;
    };
    if (v.resources.value_or(0.0) > 0.0) append("buys resources");
    if (!v.stock.empty()) append("sells gear");
    return out;
}

std::vector<const Vendor*> Market::vendors_here() const {
    std::vector<const Vendor*> out;
    const Settlement* st = serving_settlement();
    if (!st) return out;
    for (const auto& id : st->vendors)
        if (const Vendor* v = db.vendor(id)) out.push_back(v);
    return out;
}

double Market::vendor_buy_mult(const std::string& kind) const {
    double best = 0.0;
    for (const Vendor* v : vendors_here()) best = std::max(best, v->rate_for(kind));
    return best;
}

double Market::resource_mult() const {
    double best = 0.0;
    for (const Vendor* v : vendors_here()) best = std::max(best, v->resources.value_or(0.0));
    return best;
}

std::vector<std::string> Market::shop_here() const {
    std::vector<std::string> out;
    for (const Vendor* v : vendors_here())
        for (const auto& key : v->stock)
            if (std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
    return out;
}

bool Market::sells_here(const std::string& key) const {
    for (const Vendor* v : vendors_here())
        if (std::find(v->stock.begin(), v->stock.end(), key) != v->stock.end()) return true;
    return false;
}

// ---- prices ----

namespace {

// A unit's base price in thousandths of a credit: 400 + 2 x OQ, exact for every OQ.
int64_t res_price_milli(const World& world, const std::string& spawn_id) {
    int64_t oq = 500;
    if (const ResourceSpawn* sp = world.find_spawn(spawn_id)) {
        auto a = sp->attrs.find("OQ");
        if (a != sp->attrs.end()) oq = a->second;
    }
    return 400 + 2 * oq;
}

}  // namespace

double Market::res_price(const std::string& spawn_id) const {
    return static_cast<double>(res_price_milli(game.world, spawn_id)) / 1000.0;
}

double Market::res_sale_price(const std::string& spawn_id) const {
    return res_price(spawn_id) * resource_mult() * game.dev_f(DevKey::price_mult);
}

int64_t Market::resource_sale_total(const std::string& spawn_id, int64_t units) const {
    if (units <= 0) return 0;
    // The rates here and the developer multiplier together, in millionths: the base price is
    // whole thousandths, so the lot's worth is an exact integer and is rounded down once. Real
    // arithmetic would land 109 credits as 108.99999 and pay 108.
    const double rate = resource_mult() * game.dev_f(DevKey::price_mult);
    if (!(rate > 0.0)) return 0;
    const double rate_micro = std::min(round_half_away(rate * 1e6), 9.2e18);
    const __int128 total = static_cast<__int128>(res_price_milli(game.world, spawn_id)) *
                           static_cast<__int128>(rate_micro) * units / 1'000'000'000;
    if (total <= 0) return 0;
    return total >= CREDITS_MAX ? CREDITS_MAX : static_cast<int64_t>(total);
}

int64_t Market::item_price(const Item& it) const {
    return std::max<int64_t>(1, round_credits(it.value * demand_of(it.schem)));
}

int64_t Market::sale_price(const Item& it) const {
    const double m = vendor_buy_mult(price_kind(it));
    if (m <= 0.0) return 0;
    // The market price is whole credits first; the vendor's rate rounds again.
    const double price = static_cast<double>(item_price(it)) * m * game.dev_f(DevKey::price_mult);
    return std::max<int64_t>(1, round_credits(price));
}

std::string Market::price_kind(const Item& it) {
    return std::string(it.kind == ItemKind::none ? item_kind_name(ItemKind::item) : it.kind.name());
}

// ---- buying and selling ----

Market::Quote Market::quote(const std::string& key, int n) const {
    Quote q;
    int64_t each = 0;
    // An entry holds at most MAX_COUNT; no more is sold (or charged for) at once. Each harvester
    // is an entry of its own: a count in the thousands of millions would fill the memory one entry
    // at a time, so one purchase is held to what a screen could ask for.
    int most = MAX_COUNT;
    if (key == FACTORY_KEY) {
        if (!game.factories.sold_here()) {
            q.why_not = "Factories are commissioned at a city Shipwright's Office.";
            return q;
        }
        each = Factories::FACTORY_COST;
        most = 1;
    } else if (key.starts_with(HARVESTER_PREFIX)) {
        if (!db.TOOLS.count(key.substr(HARVESTER_PREFIX.size())) || !sells_here(key)) {
            q.why_not = "No vendor here sells that.";
            return q;
        }
        each = Harvesting::BASIC_HARVESTER.price;
        most = MAX_HARVESTERS_BOUGHT;
    } else {
        auto row = db.BASIC_GEAR.find(key);
        if (row == db.BASIC_GEAR.end() || !sells_here(key)) {
            q.why_not = "No vendor here sells that.";
            return q;
        }
        each = row->second.price;
    }
    if (n < 1) {
        q.why_not = "Nothing to buy.";
        return q;
    }
    q.n = std::min(n, most);
    q.price = mul_credits(each, q.n);
    q.cost = game.dev_on(DevKey::free_buy) ? 0 : q.price;
    if (s.credits < q.cost) {
        q.why_not = "Not enough credits.";
        return q;
    }
    q.can_buy = true;
    return q;
}

void Market::_pay(int64_t cost) {
    s.credits = std::max<int64_t>(0, s.credits - cost);
    game.stats.spent(Cause::purchases, cost);
    announce(Change::credits);
    raise(GameEvent::purchase);
}

void Market::_earn(int64_t credits) {
    s.credits = add_credits(s.credits, credits);
    game.stats.earned(Cause::sales, credits);
    // Every sale goes through here: the first one ticks off the guide's step.
    game.guide.note_sale();
    announce(Change::credits);
    raise(GameEvent::sale);
}

Result Market::sell_item(const std::string& uid, int n) {
    if (n < 1) return Result::refusal("Nothing to sell.");
    const Item* it = game.items.find(uid);
    if (!it) return Result::refusal("Item not found.");
    n = std::min(n, it->count);
    if (n < 1) return Result::refusal("Nothing to sell.");
    const int64_t price = sale_price(*it);
    if (price <= 0)
        return Result::refusal(strf("No vendor here buys %s.", price_kind(*it).c_str()));
    const int64_t total = mul_credits(price, n);
    const std::string name = it->name;
    // A worn piece sold whole is taken off first, so no slot is left naming an item that is gone
    // (and a later item can never be mistaken for it).
    if (n == it->count && game.gear.is_equipped(uid)) {
        std::vector<std::string> slots;
        for (const auto& [key, worn] : s.equip)
            if (worn == uid) slots.push_back(key);
        for (const auto& key : slots) game.gear.unequip(key);
    }
    if (!game.items.take_item(uid, n)) return Result::refusal("Item not found.");
    _earn(total);
    return Result::done(
        strf("Sold %d x %s for %lld cr.", n, name.c_str(), static_cast<long long>(total)));
}

Result Market::sell_resource(const std::string& spawn_id, int n) {
    n = std::min(n, game.world.units_of(spawn_id));
    if (n <= 0) return Result::refusal("Nothing to sell.");
    if (resource_mult() <= 0.0)
        return Result::refusal(
            "No commodities buyer here. Cities have brokers; villages have traders.");
    const int64_t total = resource_sale_total(spawn_id, n);
    if (!game.world.remove_resource(spawn_id, n)) return Result::refusal("Nothing to sell.");
    _earn(total);
    return Result::done(strf("Sold %d units for %lld cr.", n, static_cast<long long>(total)));
}

Result Market::buy_gear(const std::string& key, int n) {
    // The stock lists also name harvesters and the factory; only basic gear is bought here.
    if (!db.BASIC_GEAR.count(key)) return Result::refusal("No vendor here sells that.");
    const Quote q = quote(key, n);
    if (!q.can_buy) return Result::refusal(q.why_not);
    Item it = make_basic_gear(key);
    it.count = q.n;
    game.items.add_item(it);
    _pay(q.cost);
    return Result::done(
        strf("Purchased %s%s.", it.name.c_str(), q.n > 1 ? strf(" x%d", q.n).c_str() : ""));
}

Result Market::buy_basic_harvester(const std::string& tool, int n) {
    const Quote q = quote(std::string(HARVESTER_PREFIX) + tool, n);
    if (!q.can_buy) return Result::refusal(q.why_not);
    for (int i = 0; i < q.n; ++i) game.items.add_item(game.harvesting.make_basic_harvester(tool));
    _pay(q.cost);
    const std::string& name = db.TOOLS.at(tool).harvester;
    if (q.n == 1) return Result::done(strf("Purchased a Basic %s.", name.c_str()));
    return Result::done(strf("Purchased %d Basic %ss.", q.n, name.c_str()));
}
