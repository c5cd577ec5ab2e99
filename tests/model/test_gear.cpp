// Worn gear and the vitals: equipping, armour protection and mobility, bonuses, scanner, vehicle.

#include <cmath>

#include "game_fixture.h"

namespace {

// Sets only what the armour sums need and leaves the bonuses at their defaults, so a test can add
// the one it is about.
Item piece(const std::string& slot, double armor, double mobility) {
    Item it;
    it.name = "Test " + slot;
    it.kind = ItemKind::armor;
    it.slot = slot;
    it.armor = armor;
    it.mobility = mobility;
    return it;
}

// Equipping goes by uid, so the piece joins the inventory first. The answer of equip() is dropped:
// a refusal shows only in what the test checks afterwards.
std::string wear(Game& g, Item it) {
    std::string uid = g.items.add_item(std::move(it)).uid;
    g.gear.equip(uid);
    return uid;
}

}  // namespace

using GearTest = GameFixture;

// Both maxima grow by the same factor: 9000 hunting xp turns 300 health into 750 and 120 action
// into 300, 2.5 times each. The pants then add a flat 10 to health and leave action alone.
TEST_F(GearTest, VitalMaximaGrowWithHunterLevelAndEndurance) {
    Game& g = start_game();
    EXPECT_DOUBLE_EQ(g.gear.max_hp(), 300.0);
    EXPECT_DOUBLE_EQ(g.gear.max_action(), 120.0);
    // A new game starts with both vitals full.
    EXPECT_DOUBLE_EQ(state_of(g).player.hp, 300.0);
    EXPECT_DOUBLE_EQ(state_of(g).player.action, 120.0);
    state_of(g).hunt_xp = 9000;
    EXPECT_DOUBLE_EQ(g.gear.max_hp(), 750.0);
    EXPECT_DOUBLE_EQ(g.gear.max_action(), 300.0);
    wear(g, g.market.make_basic_gear("canvas_pants"));
    EXPECT_DOUBLE_EQ(g.gear.max_hp(), 760.0);
    EXPECT_DOUBLE_EQ(g.gear.max_action(), 300.0);
}

// Protection multiplies what each piece lets through: two pieces at 0.5 leave 0.5 * 0.5 = 0.25, a
// reduction of 0.75. The total is held between 0 and 0.85, so 0.8 with 0.3, which would make 0.86,
// stops at 0.85. Mobility is an average weighted by slot over the worn pieces: the chest weighs
// 0.4 and the feet 0.15, hence 0.4 / 0.55.
TEST_F(GearTest, ArmorProtectionAndMobility) {
    struct Case {
        std::vector<Item> worn;
        double reduction, mobility;
    };
    const Case cases[] = {
        {{}, 0.0, 0.0},
        {{piece("chest", 0.5, 0.5), piece("legs", 0.5, 0.5)}, 0.75, 0.5},
        {{piece("chest", 0.8, 0.2), piece("head", 0.3, 0.2)}, 0.85, 0.2},
        {{piece("chest", 1.0, 1.0), piece("feet", 0.0, 0.0)}, 0.85, 0.4 / 0.55},
        // A piece that would let more through than it receives never makes armour a weakness.
        {{piece("hands", -0.5, 0.3)}, 0.0, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worn.size());
        // A new game for each case, so that pieces from the one before are not still worn.
        Game& g = start_game();
        for (const Item& it : c.worn) wear(g, it);
        EXPECT_NEAR(g.gear.armor_reduction(), c.reduction, 1e-12);
        EXPECT_NEAR(g.gear.armor_mobility(), c.mobility, 1e-12);
    }
}

TEST_F(GearTest, WorkGlovesAlone) {
    Game& g = start_game();
    const std::string uid = wear(g, g.market.make_basic_gear("work_gloves"));
    EXPECT_EQ(state_of(g).equip.at("hands"), uid);
    // Mobility is averaged over the worn slots only, so a single piece counts with its own full
    // value.
    EXPECT_DOUBLE_EQ(g.gear.armor_mobility(), 0.6);
    EXPECT_DOUBLE_EQ(g.gear.gear_bonus("dmg"), 0.01);
    EXPECT_DOUBLE_EQ(g.gear.gear_bonus("hit"), 0.0);
    // An unknown bonus name gives zero and no error.
    EXPECT_DOUBLE_EQ(g.gear.gear_bonus("nonsense"), 0.0);
    EXPECT_EQ(g.gear.armor_bonus_text(g.items.find_item(uid)), "Dmg +1.0%");
}

TEST_F(GearTest, BonusesAddUpOverWornPieces) {
    Game& g = start_game();
    Item cap = g.market.make_basic_gear("field_cap");
    wear(g, cap);
    // The copy keeps the cap's slot, which is why wearing it pushes the cap out.
    Item helmet = cap;
    helmet.b_hit = 0.045;
    wear(g, helmet);  // replaces the cap in "head"
    wear(g, g.market.make_basic_gear("trail_boots"));
    // The helmet's figure alone: the cap is still owned but no longer adds to the sum.
    EXPECT_DOUBLE_EQ(g.gear.gear_bonus("hit"), 0.045);
    EXPECT_DOUBLE_EQ(g.gear.gear_bonus("stride"), 0.03);
    EXPECT_EQ(g.gear.worn_armor().size(), 2u);
    EXPECT_EQ(g.gear.worn_armor()[0].slot, "head");  // in slot order
    EXPECT_EQ(g.gear.worn_armor()[1].slot, "feet");
}

TEST_F(GearTest, BonusTexts) {
    Game& g = start_game();
    struct Case {
        const char* key;
        double v;
        const char* text;
    };
    const Case cases[] = {{"hit", 0.034, "Hit +3.4%"},
                          {"dmg", 0.08, "Dmg +8.0%"},
                          {"hp", 79.9, "Health +79"},
                          {"stride", 0.125, "Stride +13%"},
                          {"", 0, ""}};
    for (const Case& c : cases) {
        Item it = piece("head", 0.1, 0.5);
        const std::string k = c.key;
        if (k == "hit") it.b_hit = c.v;
        if (k == "dmg") it.b_dmg = c.v;
        if (k == "hp") it.b_hp = c.v;
        if (k == "stride") it.b_stride = c.v;
        EXPECT_EQ(g.gear.armor_bonus_text(it), c.text) << c.key;
    }
}

// Chest armour, and armour that names no slot, goes under "armor"; other armour goes under its
// slot name, and the other kinds tried here under a key fixed by their kind. The cases share one
// game, and the vest without a slot comes after the chest piece so that it takes its place.
TEST_F(GearTest, EquippingPutsEachKindUnderItsKey) {
    Game& g = start_game();
    struct Case {
        Item it;
        const char* key;
    };
    Item food;
    food.name = "Ration";
    food.kind = ItemKind::food;
    food.restore = 30;
    Item scanner;
    scanner.name = "Scanner";
    scanner.kind = ItemKind::scanner;
    Item ship = g.market.make_basic_gear("starfighter");
    Item unslotted = piece("", 0.2, 0.5);
    unslotted.name = "Unslotted Vest";
    const Case cases[] = {
        {piece("head", 0.1, 0.5), "head"},
        {piece("chest", 0.3, 0.5), "armor"},
        {unslotted, "armor"},
        {piece("shoulders", 0.1, 0.5), "shoulders"},
        {scanner, "scanner"},
        {ship, "ship"},
        {g.market.make_basic_gear("club"), "weapon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string uid = g.items.add_item(c.it).uid;
        // Attached after the item is added, so that only the change made by equip() is recorded.
        Kinds kinds(g);
        EXPECT_EQ(g.gear.equip(uid).text, "Equipped " + c.it.name + ".");
        EXPECT_EQ(state_of(g).equip.at(c.key), uid);
        EXPECT_TRUE(g.gear.is_equipped(uid));
        EXPECT_EQ(kinds.list, std::vector<std::string>{"equip"});
    }
    EXPECT_EQ(g.gear.armor().name, "Unslotted Vest");  // it replaced the chest piece
    // Asking for the chest piece leads to the "armor" key, though the map has no key of that name
    // for it.
    EXPECT_EQ(g.gear.armor_piece("chest").name, "Unslotted Vest");

    const std::string ration = g.items.add_item(food).uid;
    const auto equip_before = state_of(g).equip;
    // Food is refused with a reason, while an unknown uid gets an empty answer. Neither may touch
    // what is worn, which the copy of the map taken above proves.
    EXPECT_TRUE(g.gear.equip(ration).refused());
    EXPECT_TRUE(g.gear.equip("i999999").empty());
    EXPECT_EQ(state_of(g).equip, equip_before);
    EXPECT_FALSE(g.gear.is_equipped(ration));
    // An empty slot holds an empty uid, so a plain search for "" would find one and call it
    // equipped.
    EXPECT_FALSE(g.gear.is_equipped(""));

    Kinds kinds(g);
    g.gear.unequip("head");
    EXPECT_EQ(state_of(g).equip.at("head"), "");
    EXPECT_TRUE(g.gear.armor_piece("head").empty());
    g.gear.unequip("tail");  // not a slot: nothing is added
    EXPECT_EQ(state_of(g).equip.count("tail"), 0u);
    // The ten slots are fixed: taking something off empties the value and keeps the key.
    EXPECT_EQ(state_of(g).equip.size(), 10u);
    // Two calls but one change: the slot that does not exist announces nothing.
    EXPECT_EQ(kinds.list, std::vector<std::string>{"equip"});
}

TEST_F(GearTest, AGoneWeaponLeavesBareHands) {
    Game& g = start_game();
    const Item knife = g.gear.weapon();
    EXPECT_EQ(knife.name, "Survival Knife");
    EXPECT_EQ(g.gear.weapon_dtype(knife).name(), "slashing");
    // Removes the item while its uid is still in the weapon slot; weapon() then finds nothing
    // under that uid and falls back to bare hands.
    ASSERT_TRUE(g.items.take_item(knife.uid));  // sold
    const Item hands = g.gear.weapon();
    EXPECT_EQ(hands.name, "Bare Hands");
    EXPECT_EQ(hands.wmin, 5);
    EXPECT_EQ(hands.wmax, 10);
    EXPECT_DOUBLE_EQ(hands.speed, 1.8);
    EXPECT_EQ(g.gear.weapon_dtype(hands).name(), "blunt");
    EXPECT_TRUE(g.gear.weapon_quals(hands).empty());
    // The stale uid stays in the slot until something else is worn there.
    EXPECT_EQ(state_of(g).equip.at("weapon"), knife.uid);

    Item old_blade;
    old_blade.name = "Old Blade";
    old_blade.kind = ItemKind::weapon;
    // A weapon that carries no damage type counts as slashing.
    EXPECT_EQ(g.gear.weapon_dtype(old_blade).name(), "slashing");
    EXPECT_EQ(g.gear.weapon_quals(g.market.make_basic_gear("pistol")),
              std::vector<std::string>{"rapid"});
}

TEST_F(GearTest, ScannerAndVehicle) {
    Game& g = start_game();
    EXPECT_DOUBLE_EQ(g.gear.scanner_precision(), 0.0);
    EXPECT_EQ(g.gear.scanner_extra_ranges(), 0);
    EXPECT_TRUE(g.gear.scanner().empty());
    // The multiplier without a vehicle is 1, which leaves speed as it is, where the scanner's
    // figures are 0.
    EXPECT_DOUBLE_EQ(g.gear.vehicle_mult(), 1.0);
    // The steps lie at 0.5 and 0.85, both inclusive: 0.49 gives nothing, 0.5 to 0.84 one more
    // range, and 0.85 or above two, with no third at 1.2.
    for (auto [reach, extra] :
         {std::pair{0.0, 0}, {0.49, 0}, {0.5, 1}, {0.84, 1}, {0.85, 2}, {1.2, 2}})
        EXPECT_EQ(Gear::scanner_extra_ranges_for(reach), extra) << reach;

    Item sc;
    sc.name = "Scanner";
    sc.kind = ItemKind::scanner;
    sc.prec = 0.7;
    sc.reach = 0.5;
    wear(g, sc);
    EXPECT_DOUBLE_EQ(g.gear.scanner_precision(), 0.7);
    EXPECT_EQ(g.gear.scanner_extra_ranges(), 1);

    Item rover;
    rover.name = "Rover";
    rover.kind = ItemKind::vehicle;
    rover.speed_mult = 2.5;
    const std::string uid = wear(g, rover);
    EXPECT_DOUBLE_EQ(g.gear.vehicle_mult(), 2.5);
    EXPECT_EQ(g.gear.vehicle().uid, uid);
    g.gear.unequip("vehicle");
    EXPECT_DOUBLE_EQ(g.gear.vehicle_mult(), 1.0);
}

TEST_F(GearTest, ConsumablesLargestFirst) {
    Game& g = start_game();
    Item big = g.market.make_basic_gear("stim");
    big.name = "Big Stim";
    // Without a stack key of its own making, the copy would share the basic stims' key and could
    // join their stack instead of standing as a second entry.
    big.stack_key = "";
    big.heal = 300;
    g.items.add_item(big);
    Item food;
    food.name = "Ration";
    food.kind = ItemKind::food;
    food.restore = 20;
    g.items.add_item(food);
    food.name = "Feast";
    food.restore = 80;
    food.count = 2;
    g.items.add_item(food);

    const auto meds = g.gear.consumables(ItemKind::medicine);
    ASSERT_EQ(meds.size(), 2u);
    EXPECT_EQ(meds[0].name, "Big Stim");
    EXPECT_EQ(meds[1].name, "Basic Stimpack");
    // Counts units, not entries: five basic stims and the big one. In the same way the two feasts
    // and one ration below make three from two entries.
    EXPECT_EQ(g.gear.consumable_count(ItemKind::medicine), 6);
    const auto meals = g.gear.consumables(ItemKind::food);
    ASSERT_EQ(meals.size(), 2u);
    // The feast was added last but restores 80 against the ration's 20, so it leads.
    EXPECT_EQ(meals[0].name, "Feast");
    EXPECT_EQ(g.gear.consumable_count(ItemKind::food), 3);
    EXPECT_TRUE(g.gear.consumables(ItemKind::ordnance).empty());
}
