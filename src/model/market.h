#pragma once
// Trade: the vendors of the settlements, the basic gear they sell and the galactic demand that
// scales what crafted goods are worth everywhere. Trade happens only where a settlement's vendors
// serve the player; what a thing fetches is its market price (value under demand) times the best
// rate a vendor there pays for its kind. Nothing of the market is saved but the demand map and when
// it next shifts: vendors, stock and prices follow from the tables and where the player stands.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/db.h"
#include "model/game_state.h"
#include "model/subsystem.h"

class Market : public Subsystem {
  public:
    explicit Market(Game& game) : Subsystem(game) {}

    // The clock's part: demand re-rolls when its period is over.
    void step(double t0, double dt);

    static constexpr double DEMAND_PERIOD = 8 * 3600.0;
    // Demand is drawn in [DEMAND_MIN, DEMAND_MAX] and held to hundredths.
    static constexpr double DEMAND_MIN = 0.7;
    static constexpr double DEMAND_MAX = 1.5;
    // How many schematics the demand board shows.
    static constexpr std::size_t DEMAND_BOARD_ROWS = 6;

    // A fresh copy of a basic gear entry; an empty record for a key that is not basic gear.
    Item make_basic_gear(const std::string& key) const;
    // Gives every schematic a new demand and sets when the next roll falls due.
    void roll_demand();
    // Where the demand values lie is looked up again at the next roll (Game::forget_kept).
    void forget_demand_slots() { demand_slots_fresh_ = false; }
    // The demand for a schematic; 1.0 for one without an entry (or no schematic at all).
    double demand_of(const std::string& schem) const;
    // Unlocked schematics, highest demand first (catalogue order among equals), at most `rows`.
    std::vector<std::pair<std::string, double>> demand_board(
        std::size_t rows = DEMAND_BOARD_ROWS) const;

    // ---- where trade happens ----
    // The settlement whose vendors serve the player: the one stood in, or with "vendors_anywhere"
    // the planet's starport; nullptr in the wilds.
    const Settlement* serving_settlement() const;
    // What a vendor is known for, as the Market screen names it: "pays +35% food, +30% medicine;
    // sells gear", "buys anything (85%); buys resources".
    static std::string specialty_text(const Vendor& v);
    // Its vendors in the settlement's order; empty in the wilds. The records live in DB.
    std::vector<const Vendor*> vendors_here() const;
    // The best rate a vendor here pays for the item kind; 0 when nobody here buys it.
    double vendor_buy_mult(const std::string& kind) const;
    // The best rate a vendor here pays for raw resources; 0 when nobody here buys them.
    double resource_mult() const;
    // Every shop key for sale here, in vendor and then stock order, each once.
    std::vector<std::string> shop_here() const;
    bool sells_here(const std::string& key) const;

    // ---- prices ----
    // Credits for one unit of a stack's resource before any vendor's rate: 0.402 at OQ 1 up to
    // 2.4 at OQ 1000.
    double res_price(const std::string& spawn_id) const;
    // What one unit of a resource fetches here, in credits (res_price x rate here x price_mult).
    double res_sale_price(const std::string& spawn_id) const;
    // What `units` units of a stack fetch here, whole credits, rounded down once for the lot. The
    // "Sell all" button and the sale both ask this, so they cannot disagree.
    int64_t resource_sale_total(const std::string& spawn_id, int64_t units) const;
    // One unit's market price under the current demand, at least 1.
    int64_t item_price(const Item& it) const;
    // What one unit sells for here; 0 when nobody here buys its kind.
    int64_t sale_price(const Item& it) const;
    // The kind prices go by: "item" for an item without one.
    static std::string price_kind(const Item& it);

    // ---- buying ----
    // The shop key of a factory; harvesters are "harv_" and the tool; the rest is basic gear.
    static constexpr const char* FACTORY_KEY = "factory";
    static constexpr std::string_view HARVESTER_PREFIX = "harv_";
    // What buying `n` of a shop key here would come to, and whether the player can.
    struct Quote {
        int n = 0;          // how many one purchase takes (held to what an entry can hold)
        int64_t price = 0;  // the lot at list price, as the shop shows it
        int64_t cost = 0;   // what the player pays: nothing under "free_buy"
        bool can_buy = false;
        std::string why_not;  // the refusal, when the player can't
    };
    Quote quote(const std::string& key, int n = 1) const;

    // ---- buying and selling ----
    Result sell_item(const std::string& uid, int n);
    Result sell_resource(const std::string& spawn_id, int n);
    // `key` must be basic gear sold here.
    Result buy_gear(const std::string& key, int n = 1);
    Result buy_basic_harvester(const std::string& tool, int n = 1);

  private:
    void _pay(int64_t cost);
    void _earn(int64_t credits);

    // Each demand value in the map, in id order, as the last roll found them; good until
    // forget_demand_slots.
    std::vector<double*> demand_slots_;
    bool demand_slots_fresh_ = false;
};
