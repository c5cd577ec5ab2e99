// Harvesters: the basic items, placing one, how it runs through ticks and catch-ups, and the
// player's actions on it.

#include <functional>
#include <random>

#include "harvester_fixture.h"

using HarvesterTest = HarvesterFixture;

TEST_F(HarvesterTest, NewGameHoldsOneExtractorAndOneGenerator) {
    Game& g = start_game();
    // The two harvesters share the inventory with two other items, so the list below has to pick
    // them out by kind.
    ASSERT_EQ(state_of(g).items.size(), 4u);
    const auto all = g.harvesting.harvester_items();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "Basic Ore Extractor");
    EXPECT_EQ(all[1].name, "Basic Power Generator");
    // The argument narrows the list to harvesters of one tool.
    EXPECT_EQ(g.harvesting.harvester_items("energy").size(), 1u);
    EXPECT_EQ(g.harvesting.harvester_items("energy")[0].uid, all[1].uid);
    EXPECT_TRUE(g.harvesting.harvester_items("gas").empty());
    for (const Item& it : all) {
        EXPECT_EQ(it.kind, ItemKind::harvester);
        EXPECT_EQ(it.schem, "");
        EXPECT_EQ(it.ber, 4);
        EXPECT_EQ(it.hopper_cap, 1500);
        EXPECT_DOUBLE_EQ(it.quality, 0.3);
        EXPECT_EQ(it.value, 450);
        EXPECT_EQ(it.count, 1);
        EXPECT_TRUE(it.props.empty());
    }
    EXPECT_EQ(g.harvesting.make_basic_harvester("water").name, "Basic Water Condenser");
    // "creature" is a tool of classes, but nothing harvests it.
    EXPECT_TRUE(g.harvesting.make_basic_harvester("creature").empty());
}

// Fixes the figures that the tests below build on: at 50 % a basic extractor with BER 4 gathers 30
// units an hour, burns 6 power and uses 8 credits of maintenance.
TEST_F(HarvesterTest, ExtractorAtFiftyPercentRunsOutOfPowerWithinTheHour) {
    Game& g = start_game();
    const Vec2 p = wilds(g);
    g.world.set_pos(p);
    const std::string spawn = deposit(g, "iron", p, 50.0, 100.0);
    const std::string item = item_uid(g, "mineral");
    Kinds log(g);

    EXPECT_EQ(g.harvesting.deploy_harvester(item, spawn).text,
              "Basic Ore Extractor placed at 50.0% concentration (30 units/hr). It has 200 cr of "
              "starter maintenance.");
    ASSERT_EQ(state_of(g).harvesters.size(), 1u);
    // A copy, so these checks show the harvester as it was placed, whatever happens to the list
    // later.
    const Harvester h = state_of(g).harvesters[0];
    EXPECT_EQ(h.uid.substr(0, 1), "h");
    EXPECT_EQ(h.status.name(), "No power");
    // active is the player's switch and the status says how it is running. A harvester without
    // power stays switched on and goes on by itself once it gets some.
    EXPECT_TRUE(h.active);
    EXPECT_EQ(h.spawn, spawn);
    EXPECT_EQ(h.planet, "kessra");
    EXPECT_DOUBLE_EQ(h.x, p.x);
    EXPECT_DOUBLE_EQ(h.y, p.y);
    EXPECT_NEAR(h.conc, 50.0, 1e-9);
    EXPECT_DOUBLE_EQ(h.maint, 200.0);
    EXPECT_EQ(h.item.name, "Basic Ore Extractor");
    // The harvester carries the item it was made from as a single piece without a uid; pickup puts
    // that piece back into the inventory.
    EXPECT_EQ(h.item.count, 1);
    EXPECT_EQ(h.item.uid, "");
    EXPECT_TRUE(g.items.find_item(item).empty());
    EXPECT_EQ(log.count("harvesters"), 1);
    EXPECT_EQ(log.count("items"), 1);

    // Four units at PE 500 make the 6 power that one hour at BER 4 burns.
    const std::string stack = energy_stack(g, 4, 500);
    EXPECT_EQ(g.harvesting.power_harvester(h.uid, stack, 4).text, "Added 6 power (1.50 per unit).");
    EXPECT_EQ(g.world.units_of(stack), 0);
    g.advance(3600.0);
    const Harvester& after = live(g, h.uid);
    EXPECT_NEAR(after.hopper, 30.0, 1e-6);
    // The power runs out exactly at the end of the hour, so the full 30 units are made and the
    // status still changes within this step.
    EXPECT_NEAR(after.power, 0.0, 1e-9);
    EXPECT_NEAR(after.maint, 192.0, 1e-9);
    EXPECT_EQ(after.status.name(), "No power");
    EXPECT_TRUE(after.active);
}

// The 200 credits of starter maintenance last 25 hours at 8 an hour. After 24 hours 8 credits and
// 576 units are there, the next hour uses up the last of them and reaches 600, and the hour after
// that adds nothing.
TEST_F(HarvesterTest, GeneratorNeedsNoPowerAndStopsWhenMaintenanceIsUsedUp) {
    Game& g = start_game();
    const std::string uid = place(g, "energy", "solar", 40.0);
    Harvester& h = live(g, uid);
    EXPECT_EQ(h.status.name(), "Operating");
    EXPECT_NEAR(g.harvesting.harvester_rate(h), 24.0, 1e-9);
    EXPECT_FALSE(g.harvesting.needs_power(h));
    // A harvester that needs no power can never run short of it, so the time left is infinite and
    // not zero.
    EXPECT_TRUE(std::isinf(g.harvesting.harvester_hours_left(h).power));
    EXPECT_NEAR(g.harvesting.harvester_hours_left(h).maint, 25.0, 1e-9);

    for (int i = 0; i < 24; ++i) g.advance(3600.0);
    EXPECT_NEAR(live(g, uid).hopper, 576.0, 1e-6);
    EXPECT_NEAR(live(g, uid).maint, 8.0, 1e-6);
    EXPECT_EQ(live(g, uid).status.name(), "Operating");
    EXPECT_DOUBLE_EQ(live(g, uid).power, 0.0);

    g.advance(3600.0);
    EXPECT_NEAR(live(g, uid).hopper, 600.0, 1e-6);
    // The step that spends the last credit already shows the new status, although it worked for
    // its whole length.
    EXPECT_EQ(live(g, uid).status.name(), "Out of maintenance");
    g.advance(3600.0);
    EXPECT_NEAR(live(g, uid).hopper, 600.0, 1e-6);
    EXPECT_TRUE(live(g, uid).active);
}

TEST_F(HarvesterTest, DeployRefusalsComeInOrderAndChangeNothing) {
    Game& g = start_game();
    const Vec2 p = wilds(g);
    g.world.set_pos(p);
    const std::string iron = deposit(g, "iron", p, 60.0, 100.0);
    const std::string thin = deposit(g, "iron", p, 4.9, 100.0);
    // A negative lifetime makes a deposit that has already ended while its record is still there.
    const std::string ended = deposit(g, "iron", p, 60.0, -1.0);
    const std::string other_planet = deposit(g, "steel", p, 60.0, 100.0, "valun");
    const std::string extractor = item_uid(g, "mineral");
    const std::string generator = item_uid(g, "energy");
    // A uid that exists but belongs to a weapon has to be answered like an unknown one.
    const std::string knife = state_of(g).equip["weapon"];
    const Vec2 port = g.world.starport_center("kessra");

    struct Case {
        std::string item;
        std::string spawn;
        Vec2 at;
        std::string expect;
    };
    const Case cases[] = {
        {"i999", iron, p, "No harvester selected."},
        {knife, iron, p, "No harvester selected."},
        {extractor, "r999", p, "That resource is no longer in spawn."},
        {extractor, ended, p, "That resource is no longer in spawn."},
        {extractor, other_planet, p, "That resource is on another planet."},
        {generator, iron, p, "This harvester can't extract Iron."},
        // The town check comes before the concentration check: Port Halvek's centre is thin.
        {extractor, iron, port,
         "Port Halvek zoning forbids harvesters inside town limits. Head out into the wilds."},
        {extractor, thin, p, "Concentration too low here to place a harvester."},
    };
    // Taken after the deposits are made, so that a change in either figure can only come from a
    // refused attempt.
    const size_t items = state_of(g).items.size();
    const int64_t next_id = state_of(g).next_id;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        g.world.set_pos(c.at);
        Kinds log(g);
        EXPECT_EQ(g.harvesting.deploy_harvester(c.item, c.spawn).text, c.expect);
        EXPECT_TRUE(log.list.empty());
        EXPECT_TRUE(state_of(g).harvesters.empty());
        EXPECT_EQ(state_of(g).items.size(), items);
        // A refused attempt does not even use up an id, so the harvester's uid must be drawn after
        // the last check.
        EXPECT_EQ(state_of(g).next_id, next_id);
    }

    g.world.set_pos(p);
    // 5 % is the lowest concentration accepted; the thin deposit above was refused at 4.9.
    const std::string edge = deposit(g, "iron", p, 5.0, 100.0);
    EXPECT_EQ(g.harvesting.deploy_harvester(extractor, edge).text,
              "Basic Ore Extractor placed at 5.0% concentration (3 units/hr). It has 200 cr of "
              "starter maintenance.");
    EXPECT_EQ(state_of(g).harvesters.size(), 1u);
}

TEST_F(HarvesterTest, DeployTakesOneFromAStackAndPickupGivesItBack) {
    Game& g = start_game();
    Item crafted = g.harvesting.make_basic_harvester("mineral");
    crafted.name = "Tuned Ore Extractor";
    crafted.ber = 9;
    crafted.hopper_cap = 4000;
    crafted.count = 3;
    // The stack key is what lets the picked up piece find its way back to the remaining two.
    crafted.stack_key = "b42";
    const std::string uid = g.items.add_item(crafted).uid;

    const Vec2 p = wilds(g);
    g.world.set_pos(p);
    const std::string spawn = deposit(g, "iron", p, 50.0, 100.0);
    // BER 9 at 50 % makes 67.5 units an hour, shown as 68.
    EXPECT_EQ(g.harvesting.deploy_harvester(uid, spawn).text,
              "Tuned Ore Extractor placed at 50.0% concentration (68 units/hr). It has 200 cr of "
              "starter maintenance.");
    EXPECT_EQ(g.items.find_item(uid).count, 2);
    const Harvester h = state_of(g).harvesters.at(0);
    EXPECT_EQ(h.ber, 9);
    EXPECT_EQ(h.hopper_cap, 4000);
    EXPECT_EQ(h.item.count, 1);
    EXPECT_EQ(h.item.uid, "");

    live(g, h.uid).hopper = 40.9;
    live(g, h.uid).power = 80.0;
    Kinds log(g);
    // Pickup empties the hopper first: 40 whole units are collected, and the remaining 0.9 goes
    // with the power and the maintenance.
    EXPECT_EQ(g.harvesting.pickup_harvester(h.uid).text,
              "Emptied 40 units. Tuned Ore Extractor returned to your stores (unused power and "
              "maintenance lost).");
    EXPECT_TRUE(state_of(g).harvesters.empty());
    EXPECT_TRUE(g.harvesting.find_harvester(h.uid).empty());
    EXPECT_EQ(g.world.units_of(spawn), 40);
    // It joins its stack again.
    EXPECT_EQ(g.items.find_item(uid).count, 3);
    EXPECT_EQ(log.count("harvesters"), 1);
    EXPECT_EQ(log.count("inventory"), 1);

    // A basic one has no stack: it comes back as an entry of its own with a new uid.
    const std::string original = item_uid(g, "mineral");
    const std::string basic = place(g, "mineral", "iron", 50.0);
    EXPECT_EQ(g.harvesting.pickup_harvester(basic).text,
              "Basic Ore Extractor returned to your stores (unused power and maintenance lost).");
    const auto back = g.harvesting.harvester_items("mineral");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].name, "Basic Ore Extractor");
    EXPECT_FALSE(back[1].uid.empty());
    EXPECT_NE(back[1].uid, original);
    // The harvester is gone from the list, so a second pickup gets an empty answer and cannot
    // return the item twice.
    EXPECT_TRUE(g.harvesting.pickup_harvester(basic).empty());
}

TEST_F(HarvesterTest, EmptyingCollectsWholeUnits) {
    Game& g = start_game();
    const std::string uid = place(g, "mineral", "iron", 50.0);
    const std::string spawn = live(g, uid).spawn;
    const std::string name = state_of(g).spawns.at(spawn).name;
    live(g, uid).hopper = 12.7;

    Kinds log(g);
    EXPECT_EQ(g.harvesting.empty_hopper(uid).text, "Collected 12 units of " + name + ".");
    // Only whole units leave the hopper; the fraction stays and counts towards the next one, so
    // emptying often loses nothing.
    EXPECT_NEAR(live(g, uid).hopper, 0.7, 1e-9);
    EXPECT_EQ(g.world.units_of(spawn), 12);
    EXPECT_EQ(log.count("inventory"), 1);
    // The remaining 0.7 is less than one unit, so there is nothing to collect. That is a refusal
    // with a reason, unlike the empty answer for an unknown harvester below.
    EXPECT_TRUE(g.harvesting.empty_hopper(uid).refused());
    EXPECT_EQ(g.world.units_of(spawn), 12);
    EXPECT_TRUE(g.harvesting.empty_hopper("h999").empty());

    // Units whose deposit record is gone have no stack to go to: they stay put rather than
    // vanish while the player is told they were collected.
    live(g, uid).hopper = 20.0;
    state_of(g).spawns.erase(spawn);
    EXPECT_TRUE(g.harvesting.empty_hopper(uid).empty());
    EXPECT_DOUBLE_EQ(live(g, uid).hopper, 20.0);
}

TEST_F(HarvesterTest, AHarvesterWhoseDepositRecordIsGoneStopsAtOnce) {
    Game& g = start_game();
    const std::string uid = place(g, "mineral", "iron", 50.0);
    live(g, uid).power = 100.0;
    // A minute of normal work first, so that the harvester has drawn from its deposit and the
    // figures compared below are neither empty nor untouched.
    g.advance(60.0);
    const double hopper = live(g, uid).hopper;
    const double power = live(g, uid).power;
    ASSERT_GT(hopper, 0.0);
    ASSERT_LT(power, 100.0);
    ASSERT_TRUE(live(g, uid).active);

    // The record goes from under it (an edited save): the next step finds nothing to draw from.
    state_of(g).spawns.erase(live(g, uid).spawn);
    g.advance(3600.0);
    // With no record there is no end time to run up to, so it is switched off in this same step. A
    // deposit that ends in mid-step leaves the harvester on until the next one.
    EXPECT_FALSE(live(g, uid).active);
    EXPECT_EQ(live(g, uid).status.name(), "Resource depleted - reposition");
    // Compared without slack: the hour without a deposit must neither add units nor drain power.
    EXPECT_DOUBLE_EQ(live(g, uid).hopper, hopper);
    EXPECT_DOUBLE_EQ(live(g, uid).power, power);
}

TEST_F(HarvesterTest, ADepositEndingMidStepStopsTheHarvesterAndAutoPickupPacksItUp) {
    Game& g = start_game();
    const std::string uid = place(g, "mineral", "iron", 50.0, 0.5);
    const std::string spawn = live(g, uid).spawn;
    live(g, uid).power = 100.0;

    // Extraction stops at the deposit's end, half-way through the hour.
    g.advance(3600.0);
    // Half an hour's worth of everything: 15 units, 3 power and 4 credits.
    EXPECT_NEAR(live(g, uid).hopper, 15.0, 1e-6);
    EXPECT_NEAR(live(g, uid).power, 97.0, 1e-6);
    EXPECT_NEAR(live(g, uid).maint, 196.0, 1e-6);
    EXPECT_EQ(live(g, uid).status.name(), "Resource depleted - reposition");
    // The step in which the deposit ends only stops the work and sets the status. Switching off is
    // left to the next step, which finds the deposit already ended at its start.
    EXPECT_TRUE(live(g, uid).active);
    EXPECT_TRUE(g.harvesting.harvester_depleted(live(g, uid)));

    g.advance(1.0);
    EXPECT_FALSE(live(g, uid).active);
    EXPECT_EQ(live(g, uid).status.name(), "Resource depleted - reposition");
    EXPECT_NEAR(live(g, uid).hopper, 15.0, 1e-6);

    g.set_setting("auto_pickup", true);
    // The harvester is due but still holds 15 units, so it is not packed up on its own: the status
    // asks the player to empty it, and emptying is what returns the item.
    EXPECT_TRUE(g.harvesting.auto_pickup_due(live(g, uid)));
    g.advance(1.0);
    EXPECT_EQ(live(g, uid).status.name(), "Resource depleted - empty to pick up");

    const std::string name = state_of(g).spawns.at(spawn).name;
    const size_t items = state_of(g).items.size();
    EXPECT_EQ(g.harvesting.empty_hopper(uid).text,
              "Collected 15 units of " + name +
                  ". Resource depleted - Basic Ore Extractor packed up and "
                  "returned to your stores.");
    EXPECT_TRUE(state_of(g).harvesters.empty());
    // The extractor came back as one more entry in the inventory.
    EXPECT_EQ(state_of(g).items.size(), items + 1);
    EXPECT_EQ(g.world.units_of(spawn), 15);
}

TEST_F(HarvesterTest, SwitchingOffFreezesEverything) {
    Game& g = start_game();
    const std::string uid = place(g, "mineral", "iron", 50.0);
    live(g, uid).power = 50.0;
    Kinds log(g);
    g.harvesting.toggle_harvester(uid);
    EXPECT_EQ(log.count("harvesters"), 1);
    EXPECT_EQ(live(g, uid).status.name(), "Off");
    g.advance(3600.0);
    EXPECT_EQ(live(g, uid).status.name(), "Off");
    EXPECT_DOUBLE_EQ(live(g, uid).hopper, 0.0);
    EXPECT_DOUBLE_EQ(live(g, uid).power, 50.0);
    EXPECT_DOUBLE_EQ(live(g, uid).maint, 200.0);
    // "off" stands alone because the supplies are ample: 50 power lasts over 8 hours and 200
    // credits 25.
    EXPECT_EQ(g.harvesting.harvester_flags(live(g, uid)), std::vector<std::string>{"off"});

    g.harvesting.toggle_harvester(uid);
    EXPECT_TRUE(live(g, uid).active);
    // Switching on works out the status at once, without waiting for a tick.
    EXPECT_EQ(live(g, uid).status.name(), "Operating");
    g.advance(3600.0);
    EXPECT_NEAR(live(g, uid).hopper, 30.0, 1e-6);
    g.harvesting.toggle_harvester("h999");  // nothing to switch, nothing to say
}

// One hour of a basic extractor at 50 %: 30 units, 6 power and 8 credits if nothing runs out.
// Production stops at the first limit, and every supply stops draining with it.
TEST_F(HarvesterTest, AStepRunsUntilTheFirstLimitAndMultipliersScaleIt) {
    struct Case {
        std::optional<DevKey> key;  // developer multiplier, or none
        double mult;
        double power, maint, hopper, deposit_hours;  // before the hour
        double hopper_after, power_after, maint_after;
        const char* status;
    };
    // The first limit sets how long the harvester works. With 3 power at 6 an hour it runs half an
    // hour: 15 units and 4 credits. With 2 credits it runs a quarter: 7.5 units and 1.5 power.
    // With room for 10 units it runs 20 minutes: 2 power and 8/3 credits. Doubling the harvest
    // does not touch the drains, while doubling the power use makes 3 power last only a quarter of
    // an hour.
    const Case cases[] = {
        {std::nullopt, 1, 100, 200, 0, 100, 30, 94, 192, "Operating"},
        {std::nullopt, 1, 3, 200, 0, 100, 15, 0, 196, "No power"},
        {std::nullopt, 1, 100, 2, 0, 100, 7.5, 98.5, 0, "Out of maintenance"},
        {std::nullopt, 1, 100, 200, 1490, 100, 1500, 98, 200 - 8.0 / 3, "Hopper full"},
        {std::nullopt, 1, 100, 200, 0, 0.25, 7.5, 98.5, 198, "Resource depleted - reposition"},
        {DevKey::harvest_mult, 2.0, 100, 200, 0, 100, 60, 94, 192, "Operating"},
        {DevKey::power_mult, 2.0, 100, 200, 0, 100, 30, 88, 192, "Operating"},
        {DevKey::power_mult, 2.0, 3, 200, 0, 100, 7.5, 0, 198, "No power"},
        {DevKey::maint_mult, 0.5, 100, 200, 0, 100, 30, 94, 196, "Operating"},
        // Maintenance free of charge: it runs on none at all and says so.
        {DevKey::maint_mult, 0.0, 100, 0, 0, 100, 30, 94, 0, "Out of maintenance"},
        {DevKey::power_mult, 0.0, 0, 200, 0, 100, 30, 0, 192, "No power"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key ? dev_key_name(*c.key) : "-") + " " +
                     std::to_string(c.mult) + " " + c.status);
        // Each case gets an empty save directory, so that start_game() does not pick up the one
        // before.
        fresh_dir();
        Game& g = start_game();
        const std::string uid = place(g, "mineral", "iron", 50.0, c.deposit_hours);
        if (c.key) g.dev_set(*c.key, c.mult);
        live(g, uid).power = c.power;
        // Set after placing, since placing puts in the 200 credits of starter maintenance.
        live(g, uid).maint = c.maint;
        live(g, uid).hopper = c.hopper;
        g.advance(3600.0);
        EXPECT_NEAR(live(g, uid).hopper, c.hopper_after, 1e-6);
        EXPECT_NEAR(live(g, uid).power, c.power_after, 1e-6);
        EXPECT_NEAR(live(g, uid).maint, c.maint_after, 1e-6);
        EXPECT_EQ(live(g, uid).status.name(), c.status);
    }
}

TEST_F(HarvesterTest, AFullHopperIsFlaggedEarlyAndStopsEveryDrain) {
    Game& g = start_game();
    const std::string uid = place(g, "mineral", "iron", 50.0);
    live(g, uid).power = 500.0;
    live(g, uid).hopper = 1499.6;
    g.advance(1.0);
    EXPECT_EQ(live(g, uid).status.name(), "Operating");
    // One second adds less than 0.01 unit, so the hopper is just short of its 1500 and work goes
    // on, yet the player is already told to empty it.
    EXPECT_EQ(g.harvesting.harvester_flags(live(g, uid)),
              (std::vector<std::string>{"operating", "full"}));

    // 0.4 units at 30 an hour take 48 s; the rest of the hour drains nothing.
    g.advance(3600.0);
    // The hopper ends exactly on its capacity, with no rounding left over or under it.
    EXPECT_DOUBLE_EQ(live(g, uid).hopper, 1500.0);
    EXPECT_EQ(live(g, uid).status.name(), "Hopper full");
    EXPECT_NEAR(live(g, uid).power, 500.0 - 6.0 * 48.0 / 3600.0, 1e-6);
    g.harvesting.empty_hopper(uid);
    g.advance(1.0);
    // A full hopper only pauses the harvester, so it goes on after emptying without being switched
    // on again.
    EXPECT_EQ(live(g, uid).status.name(), "Operating");
}

// The warnings start strictly below six hours of supply: 36 power raises none and 35.9 does. A
// generator is not warned about power, a harvester that is off still has its low supplies listed,
// and an ended deposit hides the other flags, since refilling would not help.
TEST_F(HarvesterTest, FlagsTellWhatNeedsDoing) {
    Game& g = start_game();
    const std::string extractor = place(g, "mineral", "iron", 50.0);
    const std::string generator = place(g, "energy", "solar", 50.0);
    struct Case {
        std::string uid;
        double power, maint;
        bool active;
        double end_hours;  // of the deposit, from now
        std::vector<std::string> flags;
    };
    // Six hours at BER 4 is 36 power and 48 credits.
    const Case cases[] = {
        {extractor, 36, 48, true, 100, {"operating"}},
        {extractor, 35.9, 48, true, 100, {"operating", "power"}},
        {extractor, 36, 47.9, true, 100, {"operating", "maint"}},
        {generator, 0, 47.9, true, 100, {"operating", "maint"}},
        {extractor, 0, 0, false, 100, {"off", "maint", "power"}},
        {extractor, 0, 0, false, -1, {"depleted"}},
        {extractor, 0, 0, true, -1, {"depleted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid + " " + std::to_string(c.power) + " " + std::to_string(c.maint));
        Harvester& h = live(g, c.uid);
        h.power = c.power;
        h.maint = c.maint;
        h.active = c.active;
        // The flags are read without a tick in between, so the status has to be set by hand along
        // with the supplies.
        h.status = HarvesterStatus::operating;
        // Moves the end of the deposit itself; -1 puts it an hour into the past.
        state_of(g).spawns.at(h.spawn).end = g.gt() + c.end_hours * 3600.0;
        EXPECT_EQ(g.harvesting.harvester_flags(h), c.flags);
    }
}

// At PE 250 a unit gives 1.25 power. The cases share one harvester and run in order, so the
// figures add up: 4 units make 5 power, then a request for 50 gets the 6 that are left, worth 7.5.
// The text rounds that to 8, but the harvester holds exactly 12.5.
TEST_F(HarvesterTest, PowerDepositsOnlyWhatTheStackHolds) {
    Game& g = start_game();
    const std::string uid = place(g, "mineral", "iron", 50.0);
    const std::string stack = energy_stack(g, 10, 250);
    // A stack that has a record but no units, as against the unknown "r999", which gets an empty
    // answer.
    const std::string empty_stack = energy_stack(g, 0, 900);
    struct Case {
        std::string uid, spawn;
        int units;
        std::string expect;
        double power_after;
        int units_after;
    };
    const Case cases[] = {
        {"h999", stack, 5, "", 0, 10},
        {uid, "r999", 5, "", 0, 10},
        {uid, stack, 0, "No energy units available.", 0, 10},
        {uid, stack, -5, "No energy units available.", 0, 10},
        {uid, empty_stack, 5, "No energy units available.", 0, 10},
        {uid, stack, 4, "Added 5 power (1.25 per unit).", 5, 6},
        {uid, stack, 50, "Added 8 power (1.25 per unit).", 12.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spawn + " " + std::to_string(c.units));
        EXPECT_EQ(g.harvesting.power_harvester(c.uid, c.spawn, c.units).text, c.expect);
        EXPECT_DOUBLE_EQ(live(g, uid).power, c.power_after);
        EXPECT_EQ(g.world.units_of(stack), c.units_after);
    }
}

TEST_F(HarvesterTest, MaintenanceMovesCreditsOnlyWhenItCan) {
    Game& g = start_game();
    const std::string uid = place(g, "mineral", "iron", 50.0);
    state_of(g).credits = 1000;
    struct Case {
        std::string uid;
        int64_t credits;
        std::string expect;
        int64_t credits_after;
        double maint_after;
    };
    // Zero and negative amounts are passed over in silence; a deposit of -300 must not draw
    // credits back out of the harvester. One credit more than the purse holds is refused, and only
    // the last case moves anything.
    const Case cases[] = {
        // An unknown harvester is answered before any check of the purse.
        {"h999", 5000, "", 1000, 200},
        {"h999", 100, "", 1000, 200},
        {uid, 0, "", 1000, 200},
        {uid, -300, "", 1000, 200},
        {uid, 1001, "Not enough credits.", 1000, 200},
        {uid, 400, "Deposited 400 cr maintenance.", 600, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid + " " + std::to_string(c.credits));
        Kinds log(g);
        EXPECT_EQ(g.harvesting.maintain_harvester(c.uid, c.credits).text, c.expect);
        EXPECT_EQ(state_of(g).credits, c.credits_after);
        EXPECT_DOUBLE_EQ(live(g, uid).maint, c.maint_after);
        // Taken from the expected credits: a case that leaves the purse at 1000 must not announce
        // a change either.
        const bool moved = c.credits_after != 1000;
        EXPECT_EQ(log.count("credits"), moved ? 1 : 0);
        EXPECT_EQ(log.count("harvesters"), moved ? 1 : 0);
    }
}

// A harvester that is switched off can still be serviced, while one whose deposit has ended is
// left out. The list keeps the order in which they were placed.
TEST_F(HarvesterTest, ServiceableHarvestersAndHoursLeft) {
    Game& g = start_game();
    const std::string live_one = place(g, "mineral", "iron", 50.0, 10.0);
    const std::string ended = place(g, "mineral", "iron", 50.0, 10.0);
    const std::string off = place(g, "energy", "solar", 50.0, 3.0);
    state_of(g).spawns.at(live(g, ended).spawn).end = g.gt() - 1.0;
    g.harvesting.toggle_harvester(off);
    const auto list = g.harvesting.serviceable_harvesters();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].uid, live_one);
    EXPECT_EQ(list[1].uid, off);
    EXPECT_NEAR(g.harvesting.deposit_hours_left(list[0]), 10.0, 1e-9);
    EXPECT_NEAR(g.harvesting.deposit_hours_left(list[1]), 3.0, 1e-9);
    // An end in the past gives zero hours, not a negative figure.
    EXPECT_DOUBLE_EQ(g.harvesting.deposit_hours_left(live(g, ended)), 0.0);
    // Changes a copy, so the harvester in the game keeps its deposit. A deposit without a record
    // counts as ended.
    Harvester gone = live(g, ended);
    gone.spawn = "r999";
    EXPECT_DOUBLE_EQ(g.harvesting.deposit_hours_left(gone), 0.0);
    EXPECT_TRUE(g.harvesting.harvester_depleted(gone));

    live(g, live_one).power = 12.0;
    // 12 power at 6 an hour lasts 2 hours, and the untouched 200 credits at 8 an hour last 25.
    EXPECT_NEAR(g.harvesting.harvester_hours_left(live(g, live_one)).power, 2.0, 1e-12);
    EXPECT_NEAR(g.harvesting.harvester_hours_left(live(g, live_one)).maint, 25.0, 1e-12);
}

TEST_F(HarvesterTest, EnergyStacksComeRichestFirst) {
    Game& g = start_game();
    const std::string low = energy_stack(g, 5, 120);
    const std::string high = energy_stack(g, 5, 930);
    const std::string mid = energy_stack(g, 5, 500);
    // A radioactive stack is energy too; an ore stack is not.
    const std::string hot = deposit(g, "radioactive", wilds(g, 3), 50.0, 100.0);
    // The PE is set by hand to 700 to put this stack between two of the energy stacks, which shows
    // that both kinds are sorted together.
    state_of(g).spawns[hot].attrs["PE"] = 700;
    g.world.add_resource(hot, 5);
    const std::string ore = deposit(g, "iron", wilds(g, 3), 50.0, 100.0);
    g.world.add_resource(ore, 5);
    EXPECT_EQ(g.harvesting.energy_stacks(), (std::vector<std::string>{high, hot, mid, low}));
    // A unit gives 1 plus a thousandth of its PE, so 930 makes 1.93.
    EXPECT_DOUBLE_EQ(g.harvesting.unit_power(high), 1.93);
}

// One long step and many short ones of the same span leave every harvester with the same hopper,
// power and maintenance: the catch-up depends on it.
TEST_F(HarvesterTest, OneLongStepEqualsManyShortOnes) {
    Game& g = start_game();
    // Seeded from the fixture, so a round that fails can be drawn again from the same seed.
    std::mt19937_64 rnd(seed);
    auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rnd);
    };
    const double span = 40 * 3600.0;
    const std::string tools[] = {"mineral", "energy", "gas"};
    const DevKey mults[] = {DevKey::harvest_mult, DevKey::power_mult, DevKey::maint_mult};

    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        state_of(g).harvesters.clear();
        // Clears the multipliers of the last round. Each is then set with a chance of one in
        // three, to 0, 0.5, 1 or 1.5, so that free and unchanged rates turn up as well.
        g.dev_reset();
        for (const DevKey key : mults)
            if (rnd() % 3 == 0) g.dev_set(key, (rnd() % 4) * 0.5);
        std::vector<std::string> spawns;
        for (int i = 0; i < 8; ++i) {
            // Lifetimes of 1 to 60 hours against a span of 40, so some deposits end on the way and
            // others outlast it.
            const std::string id = deposit(g, "iron", wilds(g), 50.0, uniform(1.0, 60.0));
            spawns.push_back(id);
        }
        spawns.push_back("r999");  // a record that is gone
        // Ids the counter never writes, from an older or edited save, work all the same.
        // One of them spells the number of a real deposit with a leading zero.
        for (const std::string& odd : {"r0" + spawns[0].substr(1), std::string("ore-3")}) {
            state_of(g).spawns[odd] = state_of(g).spawns.at(spawns[0]);
            // The record is a copy, so its id has to be made to match its key. It also gets an end
            // of its own: if a lookup mixed it up with the deposit it was copied from, the
            // harvesters on it would stop at the wrong time.
            state_of(g).spawns[odd].id = odd;
            state_of(g).spawns[odd].end = g.gt() + uniform(1.0, 60.0) * 3600.0;
            spawns.push_back(odd);
        }
        for (int i = 0; i < 60; ++i) {
            Harvester h;
            // Numbered from 9000 to keep clear of the low ids the game hands out.
            h.uid = "h" + std::to_string(9000 + i);
            h.tool = tools[rnd() % 3];
            h.ber = 1 + static_cast<int>(rnd() % 12);
            h.hopper_cap = 100 + static_cast<int>(rnd() % 3000);
            h.spawn = spawns[rnd() % spawns.size()];
            h.conc = uniform(5.0, 100.0);
            h.active = rnd() % 8 != 0;
            h.hopper = uniform(0.0, h.hopper_cap);
            // A quarter of the harvesters start without power and a fifth without maintenance, so
            // that running on nothing is tried along with running out.
            h.power = rnd() % 4 == 0 ? 0.0 : uniform(0.0, 600.0);
            h.maint = rnd() % 5 == 0 ? 0.0 : uniform(0.0, 900.0);
            h.status = HarvesterStatus::operating;
            state_of(g).harvesters.push_back(h);
        }
        // Kept so that the short steps below can begin from the same state as the long one.
        const GameState start = state_of(g);

        // Plain lookups of each deposit and the whole list in one advance, which takes the
        // step's shared table, must agree.
        std::vector<Harvester> alone = start.harvesters;
        GameTestAccess::begin_harvest_step(g, false);
        // Works on copies and comes before the advance, so g.gt() is still the start of the span
        // and both ways cover the same 40 hours.
        for (auto& h : alone) GameTestAccess::process_harvester(g, h, g.gt(), span);
        g.advance(span);
        const std::vector<Harvester> once = state_of(g).harvesters;
        for (size_t i = 0; i < once.size(); ++i) {
            // Compared exactly: both ways do the same sums in one step and differ only in how they
            // find the deposit.
            EXPECT_EQ(once[i].hopper, alone[i].hopper) << once[i].spawn;
            EXPECT_EQ(once[i].maint, alone[i].maint) << once[i].spawn;
            EXPECT_EQ(once[i].status.name(), alone[i].status.name()) << once[i].spawn;
        }

        // Puts the game back to the start of the span for the run in short steps.
        state_of(g) = start;
        double left = span;
        int steps = 0;
        while (left > 0.0) {
            // The last step is cut to what remains, so that left comes out as exactly zero and the
            // steps add up to the span.
            const double dt = std::min(left, uniform(1.0, 7200.0));
            g.advance(dt);
            left -= dt;
            ++steps;
        }
        // A step is at most two hours, so 40 hours take at least 20; this guards against a loop
        // that hardly splits the span.
        ASSERT_GT(steps, 10);
        ASSERT_EQ(state_of(g).harvesters.size(), once.size());
        for (size_t i = 0; i < once.size(); ++i) {
            const Harvester& a = once[i];
            const Harvester& b = state_of(g).harvesters[i];
            SCOPED_TRACE(a.uid);
            // Many small sums round differently from one large one, so the slack grows with the
            // value. The switch is not compared here: after a deposit ends it goes off only in the
            // following step, which the single long step does not have.
            EXPECT_NEAR(a.hopper, b.hopper, 1e-6 * std::max(1.0, a.hopper));
            EXPECT_NEAR(a.power, b.power, 1e-6 * std::max(1.0, a.power));
            EXPECT_NEAR(a.maint, b.maint, 1e-6 * std::max(1.0, a.maint));
        }
        // Takes the game back again, so that the next round does not begin 40 hours later.
        state_of(g) = start;
    }
}

TEST_F(HarvesterTest, TheAwayReportCountsWhatHarvestersCollected) {
    struct Case {
        double away_real;
        double deposit_hours;
        bool auto_pickup;
        std::string sentence;
        // The lines that name what stopped, each on its own line; empty when nothing did.
        std::string stopped;
    };
    // 50.001 % makes a little over 30 units an hour, so whole hours never round down.
    const Case cases[] = {
        {2 * 3600.0, 100.0, false, " Harvesters collected 60 units.", ""},
        // The deposit ends an hour in: the harvester stops, and its hopper waits, auto pickup
        // or not, until the player empties it. The report says which stopped and why, and
        // which deposit ended.
        {3 * 3600.0, 1.0, true, " Harvesters collected 30 units.",
         " stopped (deposit ended).\nDeposit ended: "},
        {50.0, 100.0, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away_real);
        fresh_dir();
        Game& g = start_game();
        const std::string uid = place(g, "mineral", "iron", 50.001, c.deposit_hours);
        // Enough power for more than 160 hours, and the starter maintenance lasts 25, so only the
        // deposit can stop the work in these cases.
        live(g, uid).power = 1000.0;
        g.set_setting("auto_pickup", c.auto_pickup);
        g.save_game();
        Game& back = restart_after(c.away_real);
        ASSERT_EQ(back.pending_notes().size(), 1u);
        const std::string& note = back.pending_notes()[0];
        if (c.sentence.empty())
            EXPECT_EQ(note.find("Harvesters"), std::string::npos) << note;
        else
            EXPECT_NE(note.find(c.sentence), std::string::npos) << note;
        if (c.stopped.empty())
            EXPECT_EQ(note.find("stopped"), std::string::npos) << note;
        else
            EXPECT_NE(note.find(c.stopped), std::string::npos) << note;
        ASSERT_EQ(state_of(back).harvesters.size(), 1u);
        // Switched off only where the deposit ended before the player came back: 100 hours outlast
        // an absence of 2, while 1 hour does not outlast 3. It stays in the list in each case,
        // even with auto pickup on.
        EXPECT_EQ(state_of(back).harvesters[0].active, c.deposit_hours > c.away_real / 3600.0);
    }
}

// A tick keeps what it read at the last one (each harvester's deposit, drains and status, the
// multipliers, the player's maxima) only until something else changes the game: after each change
// below the next tick comes out as in a game that reads everything afresh.
TEST_F(HarvesterTest, ATickSeesWhatChangedSinceTheLastOne) {
    using Edit = std::function<void(Game&, const std::vector<std::string>&)>;
    struct Case {
        const char* what;
        // Gets the game and the uids of the three harvesters in the order they were placed; the
        // third is the one whose deposit has ended by then.
        Edit change;
    };
    const Case cases[] = {
        {"harvest multiplier", [](Game& g, const auto&) { g.dev_set(DevKey::harvest_mult, 2.5); }},
        {"auto pickup", [](Game& g, const auto&) { g.set_setting("auto_pickup", true); }},
        {"switched on at an ended deposit",
         [](Game& g, const auto& uids) { g.harvesting.toggle_harvester(uids[2]); }},
        // The list keeps its length, but every harvester after the first moves up one place.
        {"picked up and placed again",
         [](Game& g, const auto& uids) {
             // Copied out before the pickup, because the harvester that find() points to is
             // removed from the list by it.
             const std::string spawn = g.harvesting.find(uids[0])->spawn;
             g.harvesting.pickup_harvester(uids[0]);
             const std::string item = g.harvesting.harvester_items("mineral").front().uid;
             EXPECT_NE(g.harvesting.deploy_harvester(item, spawn).text.find("placed at"),
                       std::string::npos);
         }},
        {"deposits rerolled", [](Game& g, const auto&) { g.dev.dev_reroll_spawns(); }},
        {"armour with a health bonus",
         [](Game& g, const auto&) {
             const Item pants = g.items.add_item(g.market.make_basic_gear("canvas_pants"));
             g.gear.equip(pants.uid);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_dir();
        Game& g = start_game();
        // All three stand on deposits around one spot; the third deposit ends within two seconds.
        const std::vector<std::string> uids = {place(g, "mineral", "iron", 50.0),
                                               place(g, "mineral", "iron", 60.0),
                                               place(g, "mineral", "iron", 70.0, 1.5 / 3600.0)};
        for (const auto& uid : uids) live(g, uid).power = 500.0;
        // Far below the maximum, so the vitals have room to rise in the ticks and an outdated
        // maximum has a chance to show.
        state_of(g).player.hp = 1.0;
        // Ticks with nothing in between: the third harvester runs out and is switched off.
        for (int i = 0; i < 3; ++i) g.advance(1.0);
        // The deposit lasts 1.5 s: the first tick runs in full, the second meets the end half-way,
        // and the third switches the harvester off. The case that switches it on again relies on
        // this.
        ASSERT_FALSE(g.state().harvesters[2].active);

        c.change(g, uids);
        // The same state in a game that has never ticked. Read through state(): taking the
        // state by hand would itself tell `g` to read afresh.
        Game cold(shared_db(), options(false));
        state_of(cold) = g.state();
        // Both games take the same step from the same state, so a difference below can only come
        // from what g kept from its earlier ticks.
        g.advance(10.0);
        cold.advance(10.0);
        const auto& warm = g.state().harvesters;
        const auto& fresh = cold.state().harvesters;
        ASSERT_EQ(warm.size(), fresh.size());
        for (std::size_t i = 0; i < warm.size(); ++i) {
            SCOPED_TRACE(warm[i].uid);
            EXPECT_EQ(warm[i].uid, fresh[i].uid);
            // Compared exactly, as the same sums on the same numbers must agree to the last bit; a
            // tolerance could hide a rate left over from before the change.
            EXPECT_EQ(warm[i].hopper, fresh[i].hopper);
            EXPECT_EQ(warm[i].power, fresh[i].power);
            EXPECT_EQ(warm[i].maint, fresh[i].maint);
            EXPECT_EQ(warm[i].active, fresh[i].active);
            EXPECT_EQ(warm[i].status.name(), fresh[i].status.name());
        }
        // The vitals are compared too, because the armour case changes the player's maximum and no
        // harvester.
        EXPECT_EQ(g.state().player.hp, cold.state().player.hp);
        EXPECT_EQ(g.state().player.action, cold.state().player.action);
    }
}
