// Trade: who buys what where, demand, prices, and buying and selling with every refusal.

#include <climits>
#include <cmath>
#include <limits>

#include "game_fixture.h"
#include "model/numbers.h"

namespace {

// Puts the player at a settlement's centre (or anywhere on a planet).
void stand_at(Game& g, const std::string& planet, Vec2 p) {
    // Sets the state directly, without travelling. Positions are kept per planet, so those on the
    // other planets stay as they were.
    GameState& s = state_of(g);
    s.planet = planet;
    s.pos[planet] = p;
}

void stand_in(Game& g, const std::string& planet, const std::string& settlement) {
    const Settlement* st = g.db.settlement(planet, settlement);
    // A fatal assertion needs a function returning void and leaves just this helper: the calling
    // test carries on after the failure.
    ASSERT_NE(st, nullptr) << settlement;
    stand_at(g, planet, {st->x, st->y});
}

// Far from every settlement of Kessra.
void stand_in_wilds(Game& g) {
    stand_at(g, "kessra", {-5500, -5500});
    // Guards the chosen coordinates: if a settlement ever reached this spot, the tests that rely
    // on the wilds would report it here.
    ASSERT_EQ(g.world.settlement_here(), nullptr);
}

// A shopper in a settlement of Kessra (nullptr: the wilds) with these credits, buying free or not.
void shop_as(Game& g, const char* settlement, int64_t credits, bool free_buy) {
    if (settlement)
        stand_in(g, "kessra", settlement);
    else
        stand_in_wilds(g);
    // Both the switch and the credits are set on every call, so a case in a loop inherits neither
    // from the case before it.
    g.dev_set(DevKey::free_buy, free_buy);
    state_of(g).credits = credits;
}

// Takes the kind as text, so a test can pass an empty one for an item without a kind. With no uid
// or stack key set, each crafted item added becomes an entry of its own.
Item crafted(const std::string& kind, int value, const std::string& schem = "alloy_plate") {
    Item it;
    it.name = "Test " + kind;
    it.kind = ItemKindValue::from_name(kind);
    it.schem = schem;
    it.value = value;
    it.quality = 0.5;
    return it;
}

// A stack of a spawn with the given OQ, made by hand so its price is known.
std::string stack_of(Game& g, int oq, int units) {
    GameState& s = state_of(g);
    // A fresh id per call, so stacks made in a loop never share a record or add up their units.
    std::string id = g.new_id("r");
    ResourceSpawn sp;
    sp.id = id;
    sp.name = "Stack" + id;
    sp.cls = "iron";
    sp.planet = "kessra";
    sp.attrs = {{"OQ", oq}};
    // The spawn began ten seconds ago and ends a million seconds ahead, so it is current
    // throughout a test.
    sp.start = g.gt() - 10;
    sp.end = g.gt() + 1e6;
    // The record and the units go under the same id: the price comes from the record's OQ, the
    // amount from the inventory.
    s.spawns[id] = sp;
    s.inventory[id] = units;
    return id;
}

// Returns the first match as a pointer into the item list, or nullptr. Copy what you need, such as
// the uid, before anything adds or removes items, since that can leave the pointer dangling.
const Item* item_named(const Game& g, const std::string& name) {
    for (const auto& it : g.state().items)
        if (it.name == name) return &it;
    return nullptr;
}

}  // namespace

using MarketTest = GameFixture;

TEST_F(MarketTest, EachSettlementPaysItsVendorsBestRates) {
    Game& g = start_game();
    struct Case {
        const char* planet;
        const char* settlement;
        const char* kind;
        double rate;
    };
    // Where several vendors buy a kind the highest rate counts. At port_halvek the bazaar takes
    // anything, but the shipwright's 1.1 wins for "item", while "weapon" stays at 1.0. A rate of
    // 0.0 means that nobody there buys the kind.
    const Case cases[] = {
        {"kessra", "port_halvek", "item", 1.1},
        {"kessra", "port_halvek", "ship", 1.2},
        {"kessra", "port_halvek", "ordnance", 1.2},
        {"kessra", "port_halvek", "weapon", 1.0},
        {"kessra", "dustwell", "food", 1.35},
        {"kessra", "dustwell", "medicine", 1.3},
        {"kessra", "dustwell", "weapon", 0.85},
        {"kessra", "tamar", "component", 1.3},
        {"kessra", "tamar", "item", 1.0},
        {"kessra", "tamar", "harvester", 1.25},
        {"kessra", "tamar", "armor", 0.85},
        {"kessra", "sunscar", "weapon", 1.35},
        {"kessra", "sunscar", "medicine", 1.1},
        {"kessra", "sunscar", "component", 0.0},
        {"kessra", "sunscar", "item", 0.0},
        {"orrin", "pale_hollow", "armor", 1.35},
        {"orrin", "pale_hollow", "component", 0.85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.settlement << " " << c.kind);
        stand_in(g, c.planet, c.settlement);
        EXPECT_DOUBLE_EQ(g.market.vendor_buy_mult(c.kind), c.rate);
    }

    // Raw resources have a rate of their own, separate from the rates for item kinds: sunscar pays
    // 0.7 for them although it buys no components at all.
    const std::pair<const char*, double> resources[] = {
        {"port_halvek", 1.0}, {"dustwell", 0.8}, {"tamar", 0.8}, {"sunscar", 0.7}};
    for (const auto& [settlement, rate] : resources) {
        stand_in(g, "kessra", settlement);
        EXPECT_DOUBLE_EQ(g.market.resource_mult(), rate) << settlement;
    }
    stand_in_wilds(g);
    EXPECT_TRUE(g.market.vendors_here().empty());
    // With no vendors both rates are exactly zero, which the selling code can tell apart from a
    // poor rate.
    EXPECT_EQ(g.market.resource_mult(), 0.0);
    EXPECT_EQ(g.market.vendor_buy_mult("item"), 0.0);
}

TEST_F(MarketTest, EachVendorIsKnownForItsPremiumsAndTrades) {
    Game& g = start_game();
    // A rate above 1.0 is shown as its surplus, so 1.35 reads +35%. A general buyer below 1.0
    // shows the rate itself, as the trader's 85% does. The parts are joined in a fixed order:
    // rates, resources, gear.
    const std::pair<const char*, const char*> cases[] = {
        {"bazaar", "buys anything"},
        {"outfitter", "sells gear"},
        {"shipwright", "pays +10% item, +20% ship, +20% ordnance; sells gear"},
        {"broker", "buys resources"},
        {"provisioner", "pays +35% food, +30% medicine; sells gear"},
        {"trader", "buys anything (85%); buys resources"},
        // Its item rate of 1.0 is no premium.
        {"tinker", "pays +30% component, +25% harvester, +30% scanner, +25% vehicle; sells gear"},
        {"armorer", "pays +35% weapon, +35% armor, +10% medicine; buys resources; sells gear"},
    };
    // Ties the table to the catalogue: a vendor added there fails here until its text is listed.
    ASSERT_EQ(g.db.VENDORS.size(), std::size(cases));
    for (const auto& [id, text] : cases)
        EXPECT_EQ(Market::specialty_text(*g.db.vendor(id)), text) << id;
}

TEST_F(MarketTest, ShopsOfferTheirStockInVendorThenStockOrder) {
    Game& g = start_game();
    stand_in(g, "kessra", "port_halvek");
    // The comparison includes the order. The list holds stock keys, not just gear, so harvesters
    // and the factory appear too, although buy_gear turns them down.
    EXPECT_EQ(g.market.shop_here(),
              (std::vector<std::string>{"club", "pistol", "harv_mineral", "harv_chemical",
                                        "harv_flora", "harv_gas", "harv_water", "harv_energy",
                                        "carbine", "stim", "factory", "starfighter", "torpedo"}));
    stand_in(g, "kessra", "sunscar");
    EXPECT_EQ(g.market.shop_here(), (std::vector<std::string>{"stim", "field_cap", "work_gloves",
                                                              "canvas_pants", "trail_boots"}));
    // Two vendors that both stock stimpacks list them once.
    stand_in(g, "kessra", "dustwell");
    EXPECT_EQ(g.market.shop_here(), (std::vector<std::string>{"stim"}));
}

TEST_F(MarketTest, SalePricesFollowDemandAndTheVendorsRate) {
    Game& g = start_game();
    // Set by hand because a new game's demand is rolled; without this the component's price would
    // differ from run to run.
    state_of(g).demand["alloy_plate"] = 1.2;
    const Item carbine = g.market.make_basic_gear("carbine");
    const Item component = crafted("component", 100);
    EXPECT_EQ(g.market.item_price(carbine), 700);  // basic gear has no schematic, so no demand
    // 100 x 1.2 = 120. item_price stops at value and demand; sale_price goes on to apply the local
    // vendor's rate.
    EXPECT_EQ(g.market.item_price(component), 120);

    struct Case {
        const char* settlement;
        // A reference, so the two items above must outlive the table.
        const Item& item;
        int64_t price;
    };
    // The carbine's 700 becomes 595 at 0.85 and 945 at 1.35. The component's 120 becomes 102 at
    // 0.85 and 156 at 1.3. At sunscar nobody buys components, and the price is then 0, not the
    // minimum of one credit.
    const Case cases[] = {
        {"port_halvek", carbine, 700},   {"dustwell", carbine, 595}, {"sunscar", carbine, 945},
        {"dustwell", component, 102},    {"tamar", component, 156},  {"sunscar", component, 0},
        {"port_halvek", component, 120},
    };
    for (const Case& c : cases) {
        stand_in(g, "kessra", c.settlement);
        EXPECT_EQ(g.market.sale_price(c.item), c.price)
            << c.settlement << " " << c.item.kind.name();
    }
}

TEST_F(MarketTest, PricesNeverFallBelowOneCredit) {
    Game& g = start_game();
    stand_in(g, "kessra", "port_halvek");
    state_of(g).demand["alloy_plate"] = 0.7;
    // A value of 0 stays 0 whatever the demand, so the 1 can come from nothing but the lower
    // limit, which holds both for the market price and for the vendor's.
    Item free = crafted("component", 0);
    EXPECT_EQ(g.market.item_price(free), 1);
    EXPECT_EQ(g.market.sale_price(free), 1);
    // 0.7 rounds to 1 at the market, then a price multiplier shrinks it to nothing: still 1.
    Item cheap = crafted("component", 1);
    // The limit has to apply after the last multiplication as well: 1 x 0.01 would otherwise round
    // to nothing.
    g.dev_set(DevKey::price_mult, 0.01);
    EXPECT_EQ(g.market.sale_price(cheap), 1);
    // A demand entry that is missing, or an item with no schematic, prices at demand 1.0.
    g.dev_set(DevKey::price_mult, 1.0);
    // Removes the entry altogether, which differs from setting it to 1.0: the lookup has to cope
    // with a schematic it doesn't find.
    state_of(g).demand.erase("alloy_plate");
    EXPECT_EQ(g.market.item_price(crafted("component", 77)), 77);
    EXPECT_EQ(g.market.item_price(crafted("component", 77, "")), 77);
    // An item without a kind sells as "item": the Shipwright's 1.1.
    EXPECT_EQ(g.market.sale_price(crafted("", 100, "")), 110);
}

TEST_F(MarketTest, SellingAnItemPaysForWhatIsHeldAndCapsTheCount) {
    Game& g = start_game();
    stand_in(g, "kessra", "port_halvek");
    Kinds kinds(g);
    const Item* stims = item_named(g, "Basic Stimpack");
    ASSERT_NE(stims, nullptr);
    // Copied before any sale, since the last one removes the entry that stims points to.
    const std::string uid = stims->uid;

    // 25 credits each: 3000 + 50 = 3050, with three of the five left. Each kind of change is
    // announced once per sale, not once per unit.
    EXPECT_EQ(g.market.sell_item(uid, 2).text, "Sold 2 x Basic Stimpack for 50 cr.");
    EXPECT_EQ(g.state().credits, 3050);
    EXPECT_EQ(g.items.find(uid)->count, 3);
    EXPECT_EQ(kinds.count("credits"), 1);
    EXPECT_EQ(kinds.count("items"), 1);

    // Asked for 99, it sells and pays for the three that are held: 3050 + 75 = 3125. The entry
    // then goes, and a further sale with the same uid is refused.
    EXPECT_EQ(g.market.sell_item(uid, 99).text, "Sold 3 x Basic Stimpack for 75 cr.");
    EXPECT_EQ(g.items.find(uid), nullptr);
    EXPECT_EQ(g.state().credits, 3125);
    EXPECT_TRUE(g.market.sell_item(uid, 1).refused());
}

TEST_F(MarketTest, AnOutpostWithOnlyAnArmorerRefusesComponents) {
    Game& g = start_game();
    stand_in(g, "kessra", "sunscar");
    const std::string uid = g.items.add_item(crafted("component", 100)).uid;
    // Taken after the item has been added, so a difference later on could come from nothing but
    // the refused sale. Comparing the text of the whole state also catches changes that no single
    // check looks for.
    const std::string before = to_json(g.state()).dump();
    EXPECT_EQ(g.market.sell_item(uid, 1).text, "No vendor here buys component.");
    EXPECT_EQ(to_json(g.state()).dump(), before);
}

TEST_F(MarketTest, SellingWornGearTakesItOffFirst) {
    Game& g = start_game();
    stand_in(g, "kessra", "port_halvek");
    const std::string knife = g.state().equip.at("weapon");
    ASSERT_TRUE(g.gear.is_equipped(knife));
    Kinds kinds(g);
    EXPECT_EQ(g.market.sell_item(knife, 1).text, "Sold 1 x Survival Knife for 40 cr.");
    // The slot stays in the map with an empty uid; it is not erased, so at() still works on it.
    EXPECT_EQ(g.state().equip.at("weapon"), "");
    EXPECT_EQ(kinds.count("equip"), 1);
    // With the slot empty, weapon() falls back to the fists, so combat code gets a weapon even
    // when none is worn.
    EXPECT_EQ(g.gear.weapon().name, Gear::FISTS.name);

    // Part of a worn stack leaves the rest on.
    Item pair = crafted("weapon", 100);
    // Two units under one uid. Selling one leaves the entry in place, so the slot's uid still
    // leads to an item; clearing the slot on every sale would disarm the player here.
    pair.count = 2;
    const std::string uid = g.items.add_item(pair).uid;
    g.gear.equip(uid);
    g.market.sell_item(uid, 1);
    EXPECT_EQ(g.state().equip.at("weapon"), uid);
    EXPECT_EQ(g.items.find(uid)->count, 1);
}

TEST_F(MarketTest, ResourceSalesAreWorkedOutInWholeThousandths) {
    Game& g = start_game();
    struct Case {
        const char* settlement;
        int oq;
        int held;
        int sell;
        double price_mult;
        int64_t credits;
        const char* message;
    };
    // Price per unit, units, settlement rate and price multiplier are multiplied in full before
    // the one rounding down. Dustwell: 1.09 x 100 x 0.8 = 87.2 pays 87. OQ 1000: 2.4 x 40 x 1.1 =
    // 105.6 pays 105. A single unit worth 0.402 still sells, for 0 credits, and leaves the
    // inventory.
    const Case cases[] = {
        // 0.402 x 3 = 1.206: the lot is rounded down once.
        {"port_halvek", 1, 3, 3, 1.0, 1, "Sold 3 units for 1 cr."},
        // 1.09 x 100 is exactly 109; products of reals would land a hair below and pay 108.
        {"port_halvek", 345, 100, 100, 1.0, 109, "Sold 100 units for 109 cr."},
        {"dustwell", 345, 100, 100, 1.0, 87, "Sold 100 units for 87 cr."},
        {"sunscar", 300, 10, 10, 1.0, 7, "Sold 10 units for 7 cr."},
        {"port_halvek", 1000, 40, 40, 1.1, 105, "Sold 40 units for 105 cr."},
        {"port_halvek", 500, 100, 101, 0.7, 98, "Sold 100 units for 98 cr."},  // what is held
        {"port_halvek", 1, 1, 1, 1.0, 0, "Sold 1 units for 0 cr."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.settlement << " OQ " << c.oq << " x" << c.sell);
        stand_in(g, "kessra", c.settlement);
        g.dev_set(DevKey::price_mult, c.price_mult);
        // Reset for each case, so the balance afterwards is what this sale alone paid.
        state_of(g).credits = 0;
        const std::string id = stack_of(g, c.oq, c.held);
        // Asked before the sale, while the stack still exists. The count is capped here because
        // the case with 101 units sells just the 100 held.
        const int64_t quoted = g.market.resource_sale_total(id, std::min(c.sell, c.held));
        EXPECT_EQ(g.market.sell_resource(id, c.sell).text, c.message);
        EXPECT_EQ(g.state().credits, c.credits);
        EXPECT_EQ(quoted, c.credits);  // the button's figure is the sale's
        EXPECT_EQ(g.world.units_of(id), 0);
    }
}

TEST_F(MarketTest, ResourcePricesRunFromOQOneToAThousand) {
    Game& g = start_game();
    // The three prices fit 0.4 + 0.002 x OQ: 0.402 at OQ 1, 1.4 at 500 and 2.4 at 1000.
    EXPECT_DOUBLE_EQ(g.market.res_price(stack_of(g, 1, 1)), 0.402);
    EXPECT_DOUBLE_EQ(g.market.res_price(stack_of(g, 1000, 1)), 2.4);
    EXPECT_DOUBLE_EQ(g.market.res_price("r_gone"), 1.4);  // no record: OQ 500
}

TEST_F(MarketTest, ResourceSalesNeedStockAndABuyer) {
    Game& g = start_game();
    const std::string id = stack_of(g, 500, 10);
    stand_in(g, "kessra", "port_halvek");
    // A buyer is present here, so the refusal comes from the missing stack alone.
    EXPECT_TRUE(g.market.sell_resource("r_none", 5).refused());
    stand_in_wilds(g);
    // Taken after the move to the wilds, because the position is part of the state being compared.
    const std::string before = to_json(g.state()).dump();
    EXPECT_EQ(g.market.sell_resource(id, 5).text,
              "No commodities buyer here. Cities have brokers; villages have traders.");
    EXPECT_EQ(to_json(g.state()).dump(), before);
}

TEST_F(MarketTest, CountsBelowOneAreRefusedAndChangeNothing) {
    Game& g = start_game();
    stand_in(g, "kessra", "port_halvek");
    const std::string id = stack_of(g, 500, 10);
    const std::string stims = item_named(g, "Basic Stimpack")->uid;
    // One snapshot serves the whole loop, so a change made by any call also shows up in the later
    // rounds.
    const std::string before = to_json(g.state()).dump();
    // INT_MIN can't be negated in an int, and multiplying it by a price could overflow, so the
    // count has to be rejected before any arithmetic.
    for (int n : {0, -1, INT_MIN}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(g.market.sell_item(stims, n).refused());
        EXPECT_TRUE(g.market.sell_resource(id, n).refused());
        EXPECT_TRUE(g.market.buy_gear("stim", n).refused());
        EXPECT_TRUE(g.market.buy_basic_harvester("mineral", n).refused());
        EXPECT_EQ(to_json(g.state()).dump(), before);
    }
}

TEST_F(MarketTest, StimpacksBoughtTwicePileIntoTheHeldStack) {
    Game& g = start_game();
    stand_in(g, "kessra", "port_halvek");
    EXPECT_EQ(g.market.buy_gear("stim", 5).text, "Purchased Basic Stimpack x5.");
    EXPECT_EQ(g.market.buy_gear("stim", 5).text, "Purchased Basic Stimpack x5.");
    int stacks = 0;
    for (const auto& it : g.state().items) {
        if (it.stack_key != "basic_stim") continue;
        ++stacks;
        EXPECT_EQ(it.count, 15);  // the five of a new game and the ten bought
    }
    // The loop above checks counts only on entries it finds; this makes sure that there is exactly
    // one.
    EXPECT_EQ(stacks, 1);
    // Ten stimpacks at 60 credits each. Buying costs more than selling pays, which is 25 apiece in
    // this settlement.
    EXPECT_EQ(g.state().credits, 3000 - 600);

    EXPECT_EQ(g.market.buy_gear("club").text, "Purchased Hardwood Cudgel.");
    EXPECT_EQ(g.market.buy_gear("club").text, "Purchased Hardwood Cudgel.");
    int clubs = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& it : g.state().items) clubs += it.name == "Hardwood Cudgel";
    EXPECT_EQ(clubs, 2);  // gear without a stack key is an entry per purchase
    EXPECT_EQ(g.state().credits, 3000 - 600 - 500);
}

TEST_F(MarketTest, PurchasesCheckTheStockBeforeTheCredits) {
    Game& g = start_game();
    struct Case {
        const char* settlement;  // nullptr: the wilds
        const char* key;
        int64_t credits;
        bool free_buy;
        const char* message;
    };
    // In the wilds with no credits both reasons apply, and the message shows that the stock is
    // checked first. Free buying lifts the cost but not the need for a vendor who stocks the key.
    const Case cases[] = {
        {nullptr, "stim", 0, false, "No vendor here sells that."},
        {nullptr, "stim", 0, true, "No vendor here sells that."},
        {"port_halvek", "carbine", 2499, false, "Not enough credits."},
        {"port_halvek", "knife", 99999, false, "No vendor here sells that."},
        {"port_halvek", "field_cap", 99999, false, "No vendor here sells that."},
        // Stock lists name harvesters and the factory too, which are not gear.
        {"port_halvek", "factory", 99999, true, "No vendor here sells that."},
        {"port_halvek", "harv_mineral", 99999, false, "No vendor here sells that."},
        {"port_halvek", "nonsense", 99999, true, "No vendor here sells that."},
        {"sunscar", "carbine", 99999, false, "No vendor here sells that."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.settlement ? c.settlement : "wilds") << " " << c.key);
        shop_as(g, c.settlement, c.credits, c.free_buy);
        // Taken after shop_as, which itself changes the position and the credits.
        const std::string before = to_json(g.state()).dump();
        EXPECT_EQ(g.market.buy_gear(c.key).text, c.message);
        EXPECT_EQ(to_json(g.state()).dump(), before);
    }
}

TEST_F(MarketTest, AQuoteSaysWhatThePurchaseThenDoes) {
    // The Market screen enables and prices its buttons by the quote: the purchase must agree.
    Game& g = start_game();
    struct Case {
        const char* settlement;  // nullptr: the wilds
        // A string and not a char pointer, because the loop below compares it, tests its prefix
        // and cuts that prefix off.
        std::string key;
        int n;
        int64_t credits;
        bool free_buy;
        int64_t price;
        const char* why_not;  // "" when it can be bought
    };
    // Prices are read from the same tables the game uses, so the cases stay right at the limit
    // when a price changes: five stimpacks with exactly enough, then with one credit less.
    const int64_t stim = g.db.BASIC_GEAR.at("stim").price;
    const int64_t carbine = g.db.BASIC_GEAR.at("carbine").price;
    const int64_t harvester = Harvesting::BASIC_HARVESTER.price;
    const int64_t factory = Factories::FACTORY_COST;
    const Case cases[] = {
        {"port_halvek", "stim", 5, 5 * stim, false, 5 * stim, ""},
        {"port_halvek", "stim", 5, 5 * stim - 1, false, 5 * stim, "Not enough credits."},
        {"port_halvek", "carbine", 1, 0, true, carbine, ""},
        {"port_halvek", "stim", 0, 99999, false, 0, "Nothing to buy."},
        {"port_halvek", "knife", 1, 99999, false, 0, "No vendor here sells that."},
        {nullptr, "stim", 1, 99999, true, 0, "No vendor here sells that."},
        {"port_halvek", "factory", 1, factory, false, factory, ""},
        {"port_halvek", "factory", 1, factory - 1, false, factory, "Not enough credits."},
        {"sunscar", "factory", 1, 99999999, false, 0,
         "Factories are commissioned at a city Shipwright's Office."},
        {"port_halvek", "harv_mineral", 3, 3 * harvester, false, 3 * harvester, ""},
        {"port_halvek", "harv_nonsense", 1, 99999, false, 0, "No vendor here sells that."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.settlement ? c.settlement : "wilds") << " " << c.key << " x" << c.n);
        shop_as(g, c.settlement, c.credits, c.free_buy);
        const Market::Quote q = g.market.quote(c.key, c.n);
        EXPECT_EQ(q.can_buy, std::string(c.why_not).empty());
        EXPECT_EQ(q.why_not, c.why_not);
        // A price is worth checking only when the item is on sale here. For the other refusals the
        // 0 in the table is a filler and is not compared.
        if (q.can_buy || q.why_not == "Not enough credits.") {
            EXPECT_EQ(q.price, c.price);
            // price is the list price and cost is what would be taken from the player: with free
            // buying the carbine keeps its price while its cost is 0.
            EXPECT_EQ(q.cost, c.free_buy ? 0 : c.price);
        }
        Result r;
        // One quote covers three kinds of purchase, so the key decides which call to make: the
        // factory key, a harvester key without its prefix (harv_mineral becomes mineral), or else
        // gear. A new kind of stock key needs a branch here too.
        if (c.key == Market::FACTORY_KEY)
            r = g.factories.buy_factory();
        else if (c.key.starts_with(Market::HARVESTER_PREFIX))
            r = g.market.buy_basic_harvester(c.key.substr(Market::HARVESTER_PREFIX.size()), c.n);
        else
            r = g.market.buy_gear(c.key, c.n);
        EXPECT_EQ(r.refused(), !q.can_buy) << r.text;
        if (!q.can_buy) {
            // The purchase has to refuse with the same words the quote gave, not merely refuse.
            EXPECT_EQ(r.text, q.why_not);
        }
        // A purchase takes exactly the quoted cost, and a refusal leaves the balance alone.
        EXPECT_EQ(g.state().credits, c.credits - (q.can_buy ? q.cost : 0));
    }
}

TEST_F(MarketTest, FreeBuyCostsNothingEvenWithNoCredits) {
    Game& g = start_game();
    stand_in(g, "kessra", "port_halvek");
    g.dev_set(DevKey::free_buy, true);
    // With nothing to spend, any charge would show as a negative balance.
    state_of(g).credits = 0;
    EXPECT_EQ(g.market.buy_gear("carbine").text, "Purchased Frontier Carbine.");
    EXPECT_EQ(g.market.buy_basic_harvester("water").text, "Purchased a Basic Water Condenser.");
    EXPECT_EQ(g.state().credits, 0);
    // Fatal because the next line follows the pointer.
    ASSERT_NE(item_named(g, "Frontier Carbine"), nullptr);
    // Buying a weapon only puts it in the item list; wearing it is a separate step.
    EXPECT_FALSE(g.gear.is_equipped(item_named(g, "Frontier Carbine")->uid));
}

TEST_F(MarketTest, BasicHarvestersAreSoldWhereTheirKeyIsStocked) {
    Game& g = start_game();
    stand_in(g, "kessra", "tamar");
    state_of(g).credits = 5000;
    EXPECT_EQ(g.market.buy_basic_harvester("gas").text, "No vendor here sells that.");
    // A type that doesn't exist gets the same answer as one that isn't stocked here, so the caller
    // needs no case for it.
    EXPECT_EQ(g.market.buy_basic_harvester("nonsense").text, "No vendor here sells that.");
    EXPECT_EQ(g.market.buy_basic_harvester("energy").text, "Purchased a Basic Power Generator.");
    // 5000 - 3500 gives 1500 for a basic harvester, the figure behind the balances below.
    EXPECT_EQ(g.state().credits, 3500);
    // One came with the new game and one has just been bought.
    EXPECT_EQ(g.harvesting.harvester_items("energy").size(), 2u);
    // One credit short of the price; the count that follows shows that the refused purchase added
    // nothing.
    state_of(g).credits = 1499;
    EXPECT_TRUE(g.market.buy_basic_harvester("mineral").refused());
    EXPECT_EQ(g.harvesting.harvester_items("mineral").size(), 1u);
    state_of(g).credits = 4500;
    // 3 x 1500 uses up the 4500 exactly. The message turns plural with a number, and the one
    // extractor already owned makes four.
    EXPECT_EQ(g.market.buy_basic_harvester("mineral", 3).text, "Purchased 3 Basic Ore Extractors.");
    EXPECT_EQ(g.harvesting.harvester_items("mineral").size(), 4u);
    EXPECT_EQ(g.state().credits, 0);
}

TEST_F(MarketTest, VendorsAnywhereBringsTheStarportToTheWilds) {
    Game& g = start_game();
    stand_in_wilds(g);
    // Checked before the switch is on, so the settlement found afterwards must come from the
    // switch.
    EXPECT_EQ(g.market.serving_settlement(), nullptr);
    g.dev_set(DevKey::vendors_anywhere, true);
    ASSERT_NE(g.market.serving_settlement(), nullptr);
    EXPECT_EQ(g.market.serving_settlement()->id, "port_halvek");
    std::vector<std::string> ids;
    for (const Vendor* v : g.market.vendors_here()) ids.push_back(v->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"bazaar", "outfitter", "shipwright", "broker"}));
    const std::string id = stack_of(g, 345, 100);
    // The same 109 credits as for this lot when standing in port_halvek: the borrowed vendors pay
    // their usual rates.
    EXPECT_EQ(g.market.sell_resource(id, 100).text, "Sold 100 units for 109 cr.");
    // Standing in another settlement, its own vendors serve.
    stand_in(g, "kessra", "sunscar");
    // The switch is still on, but it fills in only where no settlement is at hand.
    EXPECT_EQ(g.market.serving_settlement()->id, "sunscar");
}

TEST_F(MarketTest, CreditsPileUpInSixtyFourBitsAndStopAtTheTop) {
    Game& g = start_game();
    stand_in(g, "kessra", "port_halvek");
    // 2.4 cr x two thousand million units is past what 32 bits hold.
    const std::string id = stack_of(g, 1000, 2'000'000'000);
    state_of(g).credits = 0;
    // The units fit an int, but the payment of 2.4 x 2,000,000,000 does not. Asking for INT_MAX
    // sells just what is held.
    EXPECT_EQ(g.market.sell_resource(id, INT_MAX).text, "Sold 2000000000 units for 4800000000 cr.");
    EXPECT_EQ(g.state().credits, 4'800'000'000);

    Item hoard = crafted("component", 1'000'000'000);
    // A billion units worth a billion each come to about 10^18 credits. That still fits in 64
    // bits, even at the highest demand of 1.5.
    hoard.count = 1'000'000'000;
    const std::string uid = g.items.add_item(hoard).uid;
    // The top is the largest balance a save keeps.
    const int64_t top = MAX_CREDITS;
    // Five credits of room for a far larger payment: the sale goes through and the balance stops
    // at the limit instead of wrapping round or being refused.
    state_of(g).credits = top - 5;
    g.market.sell_item(uid, hoard.count);
    EXPECT_EQ(g.state().credits, top);
}

TEST_F(MarketTest, DemandRollsForEverySchematicInHundredths) {
    Game& g = start_game();
    Kinds kinds(g);
    GameState& s = state_of(g);
    // An entry for a schematic the catalogue doesn't have. The roll must drop it, so the new table
    // can't simply be written over the old one.
    s.demand["retired_schematic"] = 1.4;
    g.market.roll_demand();
    EXPECT_EQ(kinds.count("market"), 1);
    EXPECT_EQ(s.demand.count("retired_schematic"), 0u);
    ASSERT_EQ(s.demand.size(), g.db.SCHEMATICS.size());
    std::set<long> seen;
    for (int roll = 0; roll < 40; ++roll) {
        // Each round checks the table before rolling again, so the first one looked at is the
        // result of the roll above.
        for (const auto& [id, d] : s.demand) {
            ASSERT_TRUE(g.db.SCHEMATICS.count(id)) << id;
            const double hundredths = d * 100.0;
            // Most hundredths have no exact binary form, so the product may miss a whole number by
            // a hair; hence the tolerance.
            EXPECT_NEAR(hundredths, std::round(hundredths), 1e-9) << id;
            EXPECT_GE(d, 0.70);
            EXPECT_LE(d, 1.50);
            // Kept as whole numbers, so the same step rolled twice counts once whatever its last
            // binary digits are.
            seen.insert(std::lround(hundredths));
        }
        g.market.roll_demand();
    }
    // Forty rolls of the whole catalogue reach both ends and most steps between them.
    EXPECT_EQ(*seen.begin(), 70);
    // The set is sorted, so its last element is the highest step seen.
    EXPECT_EQ(*seen.rbegin(), 150);
    // From 70 to 150 there are 81 steps. Asking for more than 75 leaves room for a few that chance
    // passes over.
    EXPECT_GT(seen.size(), 75u);
}

TEST_F(MarketTest, DemandShiftsWhenItsPeriodIsOver) {
    Game& g = start_game();
    // auto without a reference makes a copy, so this keeps the first table while the state moves
    // on.
    const auto first = g.state().demand;
    EXPECT_DOUBLE_EQ(g.state().demand_until, Market::DEMAND_PERIOD);
    // Stops one second short of the end, where the table must be unchanged; the next second
    // completes the period and brings the new roll.
    g.advance(Market::DEMAND_PERIOD - 1.0);
    EXPECT_EQ(g.state().demand, first);
    g.advance(1.0);
    EXPECT_NE(g.state().demand, first);
    // The next end falls a full period after the previous one, at twice the period counted from
    // the start of the game.
    EXPECT_DOUBLE_EQ(g.state().demand_until, 2 * Market::DEMAND_PERIOD);
}

TEST_F(MarketTest, TheDemandBoardListsUnlockedSchematicsHighestFirst) {
    Game& g = start_game();
    GameState& s = state_of(g);
    // Levels out the random rolls, so the order depends on nothing but the entries set below.
    for (auto& [id, d] : s.demand) d = 1.0;
    s.demand["stimpack"] = 1.45;
    s.demand["tool_kit"] = 0.72;
    // At 1.5 it would top the board, so its absence shows that locked schematics are filtered out
    // before the highest are picked.
    s.demand["hunters_stew"] = 1.5;  // its box is not owned
    s.demand.erase("grain_cakes");   // counts as 1.0

    const auto board = g.market.demand_board();
    // The board stops at six. Of the seven unlocked schematics stimpack leads with 1.45, five
    // stand at 1.0, and tool_kit with 0.72 is the one left over.
    ASSERT_EQ(board.size(), 6u);
    EXPECT_EQ(board.front(), (std::pair<std::string, double>{"stimpack", 1.45}));
    for (const auto& [id, d] : board) {
        EXPECT_NE(id, "hunters_stew");
        EXPECT_NE(id, "tool_kit");  // the lowest of seven novice schematics falls off
        if (id == "grain_cakes") {
            EXPECT_EQ(d, 1.0);
        }
    }

    // The skills decide which schematics are unlocked, so without any the board is empty although
    // the demand table is still full.
    s.skills.clear();
    EXPECT_TRUE(g.market.demand_board().empty());
}
