// Servicing every harvester at once: what a plan costs, how a short budget is shared out, and
// what the player is told.

#include "harvester_fixture.h"

using ServiceTest = HarvesterFixture;

// A basic extractor uses 6 power and 8 credits an hour, so 24 hours need 144 power and 192 credits
// each. Both were placed with 200 credits of maintenance, which covers the day, so the plan asks
// for power only.
TEST_F(ServiceTest, TwoExtractorsShareOneEnergyStack) {
    Game& g = start_game();
    const std::string a = place(g, "mineral", "iron", 50.0);
    const std::string b = place(g, "mineral", "iron", 50.0);
    const std::string stack = energy_stack(g, 300, 500);
    const int64_t credits = state_of(g).credits;

    const Harvesting::ServicePlan plan = g.harvesting.service_plan(24.0, "both");
    EXPECT_EQ(plan.harvesters, 2);
    EXPECT_EQ(plan.credits, 0);
    EXPECT_DOUBLE_EQ(plan.power, 288.0);
    // A stack made with 500 gives 1.5 power a unit, so 300 units hold 450. The 288 needed then
    // take 192 units and leave 108.
    EXPECT_DOUBLE_EQ(plan.power_have, 450.0);
    EXPECT_TRUE(plan.credits_ok);
    EXPECT_TRUE(plan.power_ok);

    // The log is opened after the placing and stocking, so the counts below cover the servicing
    // alone.
    Kinds log(g);
    EXPECT_EQ(g.harvesting.service_all(24.0, "both").text,
              "Serviced 2 harvesters: 0 cr maintenance, 288 power from 192 energy units.");
    EXPECT_DOUBLE_EQ(live(g, a).power, 144.0);
    EXPECT_DOUBLE_EQ(live(g, b).power, 144.0);
    // Servicing tops up and does not trim: 200 is more than the 192 that the day needs, and it
    // stays.
    EXPECT_DOUBLE_EQ(live(g, a).maint, 200.0);
    EXPECT_EQ(g.world.units_of(stack), 108);
    EXPECT_EQ(state_of(g).credits, credits);
    // Servicing lifts the "No power" the harvesters were placed with; the next tick decides.
    EXPECT_EQ(live(g, a).status.name(), "Operating");
    EXPECT_GE(log.count("inventory"), 1);
    // Two harvesters were serviced but one notice goes out for both. The credits notice comes as
    // well, although nothing was spent.
    EXPECT_EQ(log.count("harvesters"), 1);
    EXPECT_EQ(log.count("credits"), 1);

    // Both now hold a full day, so a repeat finds nothing to do and takes no more units.
    EXPECT_EQ(g.harvesting.service_plan(24.0, "both").harvesters, 0);
    EXPECT_EQ(g.harvesting.service_all(24.0, "both").text,
              "Every harvester already has 1d 0h of power and maintenance.");
}

TEST_F(ServiceTest, PlansFollowScopeAndMultipliers) {
    // The expected amounts are what is missing, not the full need. Maintenance lacks 192 - 100 =
    // 92 and power 144 - 10 = 134. Halving the maintenance rate needs 96, which the 100 held
    // covers, so 0; doubling it needs 384 and lacks 284. An energy harvester asks for no power at
    // all.
    struct Case {
        std::string what;
        const char* key;  // developer multiplier, or nullptr
        double mult;
        std::string tool;
        int64_t credits;
        double power;
    };
    // One basic harvester holding 100 cr and 10 power, for 24 hours: 192 cr and 144 power.
    const Case cases[] = {
        {"both", nullptr, 1, "mineral", 92, 134},
        {"power", nullptr, 1, "mineral", 0, 134},
        {"maint", nullptr, 1, "mineral", 92, 0},
        {"both", "maint_mult", 0.5, "mineral", 0, 134},
        {"both", "maint_mult", 2.0, "mineral", 284, 134},
        {"both", "power_mult", 2.0, "mineral", 92, 278},
        {"both", nullptr, 1, "energy", 92, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + " " + (c.key ? c.key : "-") + " " + c.tool);
        // Each case starts in a fresh directory with a new game, so the multiplier and the
        // harvester of the case before do not carry over.
        fresh_dir();
        Game& g = start_game();
        const std::string uid = place(g, c.tool, c.tool == "energy" ? "solar" : "iron", 50.0);
        live(g, uid).maint = 100.0;
        live(g, uid).power = 10.0;
        if (c.key) g.dev_set(*dev_key_from_name(c.key), c.mult);
        // A purse of 200 covers every row but the one that costs 284, so credits_ok is seen in
        // both states.
        state_of(g).credits = 200;
        const Harvesting::ServicePlan plan = g.harvesting.service_plan(24.0, c.what);
        EXPECT_EQ(plan.harvesters, 1);
        EXPECT_EQ(plan.credits, c.credits);
        EXPECT_DOUBLE_EQ(plan.power, c.power);
        EXPECT_DOUBLE_EQ(plan.power_have, 0.0);
        EXPECT_EQ(plan.credits_ok, c.credits <= 200);
        // There is no energy stack, so power is enough only where none is needed. The small margin
        // keeps a rounding remainder from counting as a need.
        EXPECT_EQ(plan.power_ok, c.power <= 0.01);
    }
}

TEST_F(ServiceTest, AShortPurseBuysTheLongestSpanItCovers) {
    Game& g = start_game();
    const std::string uid = place(g, "mineral", "iron", 50.0);
    // The maintenance given at placing is removed, so the full 8 credits an hour have to be
    // bought.
    live(g, uid).maint = 0.0;
    state_of(g).credits = 100;

    const Harvesting::ServicePlan plan = g.harvesting.service_plan(24.0, "maint");
    EXPECT_EQ(plan.credits, 192);
    EXPECT_FALSE(plan.credits_ok);
    // 100 credits at 8 an hour: just under 12.5 hours, never over.
    const auto list = g.harvesting.serviceable_harvesters();
    // 12.5 hours is 25/48 of the span, a point that no number of halvings reaches, so the search
    // ends a hair below it. This is also why the message reads 12h 29m and not 12h 30m.
    const double t = GameTestAccess::affordable_hours(24.0, 100.0, [&](double h) {
        return static_cast<double>(GameTestAccess::maint_cost_to(g, list, h));
    });
    EXPECT_LT(t, 12.5);
    EXPECT_GT(t, 12.5 - 1e-9);

    EXPECT_EQ(g.harvesting.service_all(24.0, "maint").text,
              "Serviced 1 harvester: 100 cr maintenance. Not enough credits: maintenance covers "
              "12h 29m, not 1d 0h.");
    EXPECT_EQ(state_of(g).credits, 0);
    EXPECT_DOUBLE_EQ(live(g, uid).maint, 100.0);
    EXPECT_DOUBLE_EQ(live(g, uid).power, 0.0);
}

// The search needs a cost that never falls as the hours grow. A single jump is the hardest case
// for it, because the cost gives no hint of how near the limit is.
TEST_F(ServiceTest, AffordableHoursBisectsAnyRisingCost) {
    struct Case {
        double hours, budget;
        double step_at;  // the cost jumps from 0 to 10 there
        double expect;
    };
    const Case cases[] = {
        {24, 10, 5, 24},  // the whole span fits
        {24, 5, 5, 5},    // the jump is the limit
        {24, 5, 0, 0},    // not even the shortest horizon fits
    };
    for (const Case& c : cases) {
        int calls = 0;
        const double t = GameTestAccess::affordable_hours(c.hours, c.budget, [&](double h) {
            ++calls;
            return h > c.step_at ? 10.0 : 0.0;
        });
        EXPECT_NEAR(t, c.expect, c.hours / 1e11);
        // 41 calls leave room for one try at the whole span and 40 halvings. 24 hours halved 40
        // times is about 2e-11, well inside the tolerance of 2.4e-10.
        EXPECT_LE(calls, 41);
    }
}

// The two deposits have 5 and 30 hours left, so together they need 35 harvester hours: 280 credits
// and 210 power, which is 140 units at 1.5 each.
TEST_F(ServiceTest, UntilDepletedStopsEachHarvesterAtItsOwnDeposit) {
    Game& g = start_game();
    const std::string soon = place(g, "mineral", "iron", 50.0, 5.0);
    const std::string late = place(g, "mineral", "iron", 50.0, 30.0);
    for (const auto& uid : {soon, late}) {
        live(g, uid).maint = 0.0;
        live(g, uid).power = 0.0;
    }
    const std::string stack = energy_stack(g, 1000, 500);
    state_of(g).credits = 5000;

    // The span is that of the longest-lived deposit. A fixed number of hours is passed through
    // unchanged.
    EXPECT_NEAR(g.harvesting.service_span(Harvesting::UNTIL_DEPLETED), 30.0, 1e-9);
    EXPECT_DOUBLE_EQ(g.harvesting.service_span(6.0), 6.0);
    // With the flag set, the time is cut to the harvester's own deposit; without it, the full 30
    // hours count even for the deposit that ends after 5.
    EXPECT_NEAR(GameTestAccess::svc_t(g, live(g, soon), 30.0, true), 5.0, 1e-9);
    EXPECT_DOUBLE_EQ(GameTestAccess::svc_t(g, live(g, soon), 30.0, false), 30.0);

    const Harvesting::ServicePlan plan = g.harvesting.service_plan(Harvesting::UNTIL_DEPLETED);
    EXPECT_EQ(plan.credits, 280);
    EXPECT_NEAR(plan.power, 210.0, 1e-6);

    EXPECT_EQ(g.harvesting.service_all(Harvesting::UNTIL_DEPLETED).text,
              "Serviced 2 harvesters: 280 cr maintenance, 210 power from 140 energy units.");
    EXPECT_NEAR(live(g, soon).maint, 40.0, 1e-9);
    EXPECT_NEAR(live(g, soon).power, 30.0, 1e-9);
    EXPECT_NEAR(live(g, late).maint, 240.0, 1e-9);
    EXPECT_NEAR(live(g, late).power, 180.0, 1e-9);
    EXPECT_EQ(state_of(g).credits, 4720);
    EXPECT_EQ(g.world.units_of(stack), 860);
    EXPECT_EQ(g.harvesting.service_all(Harvesting::UNTIL_DEPLETED).text,
              "Every harvester already has enough power and maintenance to last until its deposit "
              "runs out.");
}

TEST_F(ServiceTest, PowerComesFromTheRichestStacksInWholeUnits) {
    Game& g = start_game();
    const std::string uid = place(g, "mineral", "iron", 50.0);
    const std::string poor = energy_stack(g, 1000, 200);
    const std::string rich = energy_stack(g, 10, 800);
    // 144 power: all 10 rich units give 18, then 126 / 1.2 = 105 poor units.
    EXPECT_EQ(g.harvesting.service_all(24.0, "power").text,
              "Serviced 1 harvester: 144 power from 115 energy units.");
    // The richer stack is emptied before the poorer one is touched, whatever the order in which
    // they were made; here the poor one came first.
    EXPECT_EQ(g.world.units_of(rich), 0);
    EXPECT_EQ(g.world.units_of(poor), 895);
    EXPECT_NEAR(live(g, uid).power, 144.0, 1e-9);

    // Whole units overshoot: 4.5 more power at 1.2 a unit takes 4 units, 4.8 power.
    live(g, uid).power = 139.5;
    // The message rounds the 4.8 power drawn to 5, while the harvester keeps the exact amount.
    EXPECT_EQ(g.harvesting.service_all(24.0, "power").text,
              "Serviced 1 harvester: 5 power from 4 energy units.");
    EXPECT_NEAR(live(g, uid).power, 139.5 + 4 * 1.2, 1e-9);
}

TEST_F(ServiceTest, EmptyHandsLeaveEveryHarvesterAsItWas) {
    Game& g = start_game();
    const std::string uid = place(g, "mineral", "iron", 50.0);
    live(g, uid).maint = 0.0;
    state_of(g).credits = 0;
    // Since no harvester got anything, the "Serviced" sentence is left out and only the shortages
    // are told.
    EXPECT_EQ(g.harvesting.service_all(24.0, "both").text,
              "Not enough credits: maintenance covers 0m 00s, not 1d 0h. Not enough energy: power "
              "covers 0m 00s - harvest more Solar/Wind/Geothermal.");
    EXPECT_EQ(g.harvesting.service_all(Harvesting::UNTIL_DEPLETED, "maint").text,
              "Not enough credits: maintenance covers 0m 00s, not every deposit's lifetime.");
    EXPECT_DOUBLE_EQ(live(g, uid).maint, 0.0);
    EXPECT_DOUBLE_EQ(live(g, uid).power, 0.0);
    // Servicing that adds nothing must not lift the status, unlike the successful one in the first
    // test.
    EXPECT_EQ(live(g, uid).status.name(), "No power");
}

TEST_F(ServiceTest, NothingToServiceSaysSo) {
    struct Case {
        double hours;
        std::string what, expect;
    };
    const Case cases[] = {
        {24, "both", "Every harvester already has 1d 0h of power and maintenance."},
        {6, "power", "Every harvester already has 6h 00m of power."},
        {72, "maint", "Every harvester already has 3d 0h of maintenance."},
        {Harvesting::UNTIL_DEPLETED, "both",
         "Every harvester already has enough power and maintenance to last until its deposit "
         "runs out."},
    };
    Game& g = start_game();
    // Only a harvester on an ended deposit, which takes no part.
    const std::string ended = place(g, "mineral", "iron", 50.0);
    live(g, ended).maint = 0.0;
    // The deposit's end is moved to just before the current time, which takes the harvester out of
    // servicing although it still stands there with no maintenance.
    state_of(g).spawns.at(live(g, ended).spawn).end = g.gt() - 1.0;
    // Energy and credits are both at hand, so an empty plan can't be put down to a shortage.
    energy_stack(g, 100, 500);
    const int64_t credits = state_of(g).credits;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        const Harvesting::ServicePlan plan = g.harvesting.service_plan(c.hours, c.what);
        EXPECT_EQ(plan.harvesters, 0);
        EXPECT_EQ(plan.credits, 0);
        EXPECT_DOUBLE_EQ(plan.power, 0.0);
        EXPECT_EQ(g.harvesting.service_all(c.hours, c.what).text, c.expect);
    }
    // With no live deposit there is no longest lifetime, and the span is 0.
    EXPECT_DOUBLE_EQ(g.harvesting.service_span(Harvesting::UNTIL_DEPLETED), 0.0);
    EXPECT_EQ(state_of(g).credits, credits);
    EXPECT_DOUBLE_EQ(live(g, ended).maint, 0.0);
}

TEST_F(ServiceTest, OnlyLiveDepositsAreServiced) {
    Game& g = start_game();
    const std::string ended = place(g, "mineral", "iron", 50.0);
    const std::string running = place(g, "mineral", "iron", 50.0);
    const std::string off = place(g, "mineral", "iron", 50.0);
    state_of(g).spawns.at(live(g, ended).spawn).end = g.gt() - 1.0;
    // Being switched off does not exclude a harvester, an ended deposit does. So two of the three
    // are serviced, at 6 hours times 8 credits, 48 each.
    g.harvesting.toggle_harvester(off);
    for (const auto& uid : {ended, running, off}) live(g, uid).maint = 0.0;
    EXPECT_EQ(g.harvesting.service_plan(6.0, "maint").harvesters, 2);
    EXPECT_EQ(g.harvesting.service_all(6.0, "maint").text,
              "Serviced 2 harvesters: 96 cr maintenance.");
    EXPECT_DOUBLE_EQ(live(g, ended).maint, 0.0);
    EXPECT_DOUBLE_EQ(live(g, running).maint, 48.0);
    EXPECT_DOUBLE_EQ(live(g, off).maint, 48.0);
    // A switched-off harvester stays off and says so.
    EXPECT_FALSE(live(g, off).active);
    EXPECT_EQ(live(g, off).status.name(), "Off");
}
