// Surveying, sampling and the resource stacks.

#include <cmath>
#include <cstdio>
#include <set>

#include "game_fixture.h"

namespace {

// A live iron spawn on `planet` with one hotspot of `peak` percent centred on (x, y) and ripple
// seed 0. Wherever sin(0.0021 x) is 0 (x = 0) the ripple is exactly 3.
std::string hand_spawn(Game& g, const std::string& planet, double x, double y, double peak,
                       int oq = 500, const std::string& cls = "iron") {
    ResourceSpawn sp;
    // The id is 9000 plus the number of spawns in the state, and storing the spawn raises that
    // number by one. Successive calls therefore get distinct ids as long as no spawn is erased in
    // between.
    sp.id = "r" + std::to_string(9000 + state_of(g).spawns.size());
    sp.name = "Testium";
    sp.cls = cls;
    sp.planet = planet;
    sp.attrs = {{"OQ", oq}};
    // Started ten seconds ago and ending a million seconds from now, the spawn is live for the
    // whole test unless the test moves its end.
    sp.start = g.gt() - 10;
    sp.end = g.gt() + 1e6;
    // A peak of 0 leaves the spawn without a hotspot, which suits tests that only stock it and
    // never sample it.
    if (peak > 0) sp.blobs = {{x, y, 600, peak}};
    sp.seed = 0;
    state_of(g).spawns[sp.id] = sp;
    return sp.id;
}

// (0, -3500) on Valun is beyond the reach of every settlement there: civilisation factor 1.
void stand_in_valun_wilds(Game& g) {
    // The planet has to change first: set_pos writes the position of the current planet, so the
    // other order would move the player on the planet being left.
    state_of(g).planet = "valun";
    g.world.set_pos({0, -3500});
}

void wear_scanner(Game& g, double prec, double reach) {
    Item sc;
    sc.name = "Test Scanner";
    sc.kind = ItemKind::scanner;
    sc.prec = prec;
    sc.reach = reach;
    g.gear.equip(g.items.add_item(sc).uid);
}

}  // namespace

using SurveyTest = GameFixture;

TEST_F(SurveyTest, RangesOpenBySurveyLevelAndScannerReach) {
    struct Case {
        int xp;
        double reach;  // < 0: no scanner
        std::vector<int> ranges;
    };
    // The pair 0.49 and 0.5 pins the reach that opens 2048 m for a beginner. Level and scanner
    // work together, but the list ends at 4096 m, so the last row gains nothing from its reach of
    // 1.2.
    const Case cases[] = {
        {0, -1, {256, 512, 1024}},
        {400, -1, {256, 512, 1024, 2048}},
        {1400, -1, {256, 512, 1024, 2048, 4096}},
        {0, 0.49, {256, 512, 1024}},
        {0, 0.5, {256, 512, 1024, 2048}},
        {0, 0.85, {256, 512, 1024, 2048, 4096}},
        {400, 0.85, {256, 512, 1024, 2048, 4096}},  // only one range was still locked
        {1400, 1.2, {256, 512, 1024, 2048, 4096}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "xp " << c.xp << " reach " << c.reach);
        Game& g = start_game();
        state_of(g).survey_xp = c.xp;
        // Precision stays 0 so that reach is the one scanner property under test.
        if (c.reach >= 0) wear_scanner(g, 0.0, c.reach);
        EXPECT_EQ(g.world.survey_ranges(), c.ranges);
    }
}

// A survey is a 9 by 9 grid over twice the range, so 1024 m gives a spacing of 2048 / 8 = 256 m.
// From x = 5900, column 4 is the player's own and column 5 lies at 6156, past the map edge at
// 6000. The rows run from y = 2024 to -24, all on the map, so the column alone decides which cells
// read -1.
TEST_F(SurveyTest, GridAtTheMapEdgeReadsMinusOneBeyondIt) {
    Game& g = start_game();
    const std::string id = g.world.active_spawns("kessra", "mineral").front().id;
    g.world.set_pos({5900, 1000});
    const SurveyRecord rec = g.world.survey(id, 1024);
    ASSERT_EQ(rec.grid.size(), 81u);
    EXPECT_EQ(rec.spawn, id);
    EXPECT_EQ(rec.range, 1024);
    EXPECT_EQ(rec.center, (Vec2{5900, 1000}));
    EXPECT_EQ(rec.planet, "kessra");
    const ResourceSpawn& sp = state_of(g).spawns.at(id);
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 9; ++i) {
            const double v = rec.grid[9 * j + i];
            if (i >= 5) {
                EXPECT_EQ(v, -1.0) << i << "," << j;
            } else {
                // Rows run from the north edge down, columns from west to east, 256 m apart.
                EXPECT_DOUBLE_EQ(
                    v, g.world.concentration(sp, 5900 - 1024 + 256 * i, 1000 + 1024 - 256 * j))
                    << i << "," << j;
            }
        }
    // Index 40 is 9 * 4 + 4, the middle cell, where the player stands.
    EXPECT_DOUBLE_EQ(rec.grid[40], g.world.concentration(sp, 5900, 1000));
    EXPECT_EQ(state_of(g).last_survey.spawn, id);
    EXPECT_EQ(state_of(g).last_survey.grid, rec.grid);
}

TEST_F(SurveyTest, SurveyRefusesWhatCannotBeSurveyedHere) {
    Game& g = start_game();
    const std::string here = g.world.active_spawns("kessra", "mineral").front().id;
    const std::string elsewhere = g.world.active_spawns("valun", "mineral").front().id;
    // One survey has to succeed first, or the checks at the end would compare two empty records
    // and prove nothing.
    ASSERT_FALSE(g.world.survey(here, 512).empty());
    const SurveyRecord kept = state_of(g).last_survey;

    // A spawn's end is exclusive: at the very second it is reached, the spawn can no longer be
    // surveyed.
    state_of(g).spawns[here].end = g.gt();  // ended just now
    EXPECT_TRUE(g.world.survey(here, 512).empty());
    EXPECT_TRUE(g.world.survey("r99999", 512).empty());
    EXPECT_TRUE(g.world.survey(elsewhere, 512).empty());  // on another planet
    // This gas spawn is live and on the right planet, so the range of 0 is what gets refused.
    EXPECT_TRUE(g.world.survey(g.world.active_spawns("kessra", "gas").front().id, 0).empty());
    EXPECT_EQ(state_of(g).last_survey.spawn, kept.spawn);
    EXPECT_EQ(state_of(g).last_survey.grid, kept.grid);
}

TEST_F(SurveyTest, SampleRefusals) {
    Game& g = start_game();
    stand_in_valun_wilds(g);
    const std::string thin = hand_spawn(g, "valun", 0, -3500, 4.9);  // 7.9 % here
    const std::string ended = hand_spawn(g, "valun", 0, -3500, 50);
    state_of(g).spawns[ended].end = g.gt();
    // Same coordinates and peak as a good deposit here, so only the planet can cause the refusal.
    const std::string other = hand_spawn(g, "kessra", 0, -3500, 50);
    const auto inventory = state_of(g).inventory;
    const int xp = state_of(g).survey_xp;

    EXPECT_TRUE(g.world.sample("r12345678").refused());
    EXPECT_TRUE(g.world.sample(ended).refused());
    EXPECT_TRUE(g.world.sample(other).refused());
    EXPECT_EQ(g.world.sample(thin).text,
              "Concentration too low here (7.9%). Move to a richer area.");
    // Sure sampling never fails a draw, but the floor still holds.
    g.dev_set(DevKey::sure_sample, true);
    EXPECT_EQ(g.world.sample(thin).text,
              "Concentration too low here (7.9%). Move to a richer area.");
    // Five refused samples, two of them with sure sampling on, must leave both the stacks and the
    // experience as they were.
    EXPECT_EQ(state_of(g).inventory, inventory);
    EXPECT_EQ(state_of(g).survey_xp, xp);
}

// The floor of 8 % is inclusive. Together with the 7.9 % refused in SampleRefusals, this pins both
// sides of it.
TEST_F(SurveyTest, SamplingAtExactlyTheFloorProceeds) {
    Game& g = start_game();
    stand_in_valun_wilds(g);
    const std::string id = hand_spawn(g, "valun", 0, -3500, 5.0);  // 5 + a ripple of 3
    ASSERT_DOUBLE_EQ(g.world.concentration(state_of(g).spawns.at(id), 0, -3500), 8.0);
    // Without this the single draw would often fail: by the formula in the next test the chance at
    // 8 % is 0.45 + 8/200 + 0.02 = 0.51.
    g.dev_set(DevKey::sure_sample, true);
    const std::string msg = g.world.sample(id).text;
    // Searching for the tail of the message lets a rich pocket, which puts its own words in front,
    // pass as well.
    EXPECT_NE(msg.find("units of Testium."), std::string::npos) << msg;
    EXPECT_GT(g.world.units_of(id), 0);
    EXPECT_EQ(state_of(g).survey_xp, g.world.units_of(id));
}

// Checks the odds by sampling many times. The success rate, the share of rich pockets and the set
// of plain yields are each compared with the formula, and every single result must agree with its
// message, the stack and the experience gained.
TEST_F(SurveyTest, ChanceAndYieldAtFiftyPercent) {
    struct Case {
        double prec;  // scanner precision, 0 without a scanner
        double mult;  // developer sample_mult
        double chance;
        std::vector<int> yields;  // every possible yield before a rich pocket
    };
    // The second row is 1 to 8 times 1.6, rounded: 3 gives 4.8 and so 5, 4 gives 6.4 and so 6.
    // That is why 4, 7, 9 and 12 are missing from it. The developer multiplier in the third row
    // scales the yield and leaves the chance alone.
    const Case cases[] = {
        // Level 1, no scanner: 0.45 + 50/200 + 0.02 = 0.72; 1 to 3 + 4 + 1 = 8 units.
        {0.0, 1.0, 0.72, {1, 2, 3, 4, 5, 6, 7, 8}},
        // A precise scanner adds 0.15 to the chance and 60 % to the yield, rounded.
        {1.0, 1.0, 0.87, {2, 3, 5, 6, 8, 10, 11, 13}},
        {0.0, 2.0, 0.72, {2, 4, 6, 8, 10, 12, 14, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "prec " << c.prec << " mult " << c.mult);
        Game& g = start_game();
        stand_in_valun_wilds(g);
        if (c.prec > 0) wear_scanner(g, c.prec, 0.0);
        if (c.mult != 1.0) g.dev_set(DevKey::sample_mult, c.mult);
        // The ripple adds 3 at x = 0, so a peak of 47 makes exactly 50 %.
        const std::string id = hand_spawn(g, "valun", 0, -3500, 47.0);
        ASSERT_NEAR(g.world.concentration(state_of(g).spawns.at(id), 0, -3500), 50.0, 1e-12);

        // With 4000 tries the success rate has a standard deviation of about 0.007, and the rich
        // share, over some 2900 successes, about 0.004. The tolerances below are about four of
        // these wide; fewer tries would need wider ones.
        const int tries = 4000;
        int ok = 0, rich = 0;
        std::set<int> seen;
        for (int i = 0; i < tries; ++i) {
            // Each success earns experience, which would raise the level and with it the chance
            // and yield. The reset also lets the experience be compared directly with this one
            // sample.
            state_of(g).survey_xp = 0;  // stay at level 1
            // The stack keeps growing over the tries, so a sample's yield is the difference.
            const int before = g.world.units_of(id);
            const std::string msg = g.world.sample(id).text;
            const int got = g.world.units_of(id) - before;
            if (msg == "You fail to find a sample worth keeping.") {
                ASSERT_EQ(got, 0);
                continue;
            }
            ++ok;
            ASSERT_EQ(state_of(g).survey_xp, got) << "each unit is one point of survey experience";
            char expect[96];
            std::snprintf(expect, sizeof expect, "Sampled %d units of Testium.", got);
            if (msg.rfind("Rich pocket! ", 0) == 0) {
                ++rich;
                // A rich pocket multiplies the finished yield by 4, so 5 units become 20.
                // Divisibility is checked first because got / 4 would silently drop a remainder.
                ASSERT_EQ(got % 4, 0);
                ASSERT_TRUE(std::count(c.yields.begin(), c.yields.end(), got / 4)) << got;
                ASSERT_EQ(msg, std::string("Rich pocket! ") + expect);
            } else {
                ASSERT_TRUE(std::count(c.yields.begin(), c.yields.end(), got)) << got;
                ASSERT_EQ(msg, expect);
                // Rich results stay out of the set, since a pocket's 4 units from a yield of 1
                // would look like a plain 4.
                seen.insert(got);
            }
        }
        EXPECT_NEAR(ok / double(tries), c.chance, 0.03);
        // The share is taken of the successes, since a failed draw never becomes a pocket.
        EXPECT_NEAR(rich / double(ok), 0.04, 0.015);
        EXPECT_EQ(seen, std::set<int>(c.yields.begin(), c.yields.end()));
    }
}

TEST_F(SurveyTest, RemovingTakesAllOrNothing) {
    Game& g = start_game();
    const std::string id = g.world.active_spawns("kessra", "gas").front().id;
    struct Case {
        int held, take;
        bool ok;
        int left;
    };
    // The rows cover taking the whole stack, one too many, a part, nothing, a negative amount, and
    // taking from a stack that does not exist.
    const Case cases[] = {
        {10, 10, true, 0},  {10, 11, false, 10}, {10, 4, true, 6},
        {10, 0, false, 10}, {10, -3, false, 10}, {0, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.take << " of " << c.held);
        state_of(g).inventory.clear();
        g.world.add_resource(id, c.held);
        // Listening starts after the stack is filled, so the count below holds only what the
        // removal announced.
        Kinds kinds(g);
        EXPECT_EQ(g.world.remove_resource(id, c.take), c.ok);
        EXPECT_EQ(g.world.units_of(id), c.left);
        // An emptied stack leaves the map rather than standing at 0.
        EXPECT_EQ(state_of(g).inventory.count(id), c.left > 0 ? 1u : 0u);
        EXPECT_EQ(kinds.count("inventory"), c.ok ? 1 : 0);
    }
}

TEST_F(SurveyTest, AddingNothingOrToAnUnknownSpawnChangesNothing) {
    Game& g = start_game();
    const std::string id = g.world.active_spawns("kessra", "water").front().id;
    Kinds kinds(g);
    g.world.add_resource(id, 0);
    g.world.add_resource(id, -5);
    g.world.add_resource("r424242", 7);
    EXPECT_TRUE(state_of(g).inventory.empty());
    EXPECT_TRUE(kinds.list.empty());
    g.world.add_resource(id, 3);
    g.world.add_resource(id, 4);
    EXPECT_EQ(g.world.units_of(id), 7);
    // Only the two additions that changed the stack were announced; the three ignored calls stayed
    // silent.
    EXPECT_EQ(kinds.count("inventory"), 2);
}

TEST_F(SurveyTest, StacksSortByClassPathThenQuality) {
    Game& g = start_game();
    const std::string iron_lo = hand_spawn(g, "kessra", 0, 0, 0, 200, "iron");
    const std::string iron_hi = hand_spawn(g, "kessra", 0, 0, 0, 900, "iron");
    const std::string gas = hand_spawn(g, "kessra", 0, 0, 0, 100, "inert_gas");
    // The best quality of all sorts last and the solar stack's 50 comes first, which shows that
    // quality only breaks ties within one class path.
    const std::string wood = hand_spawn(g, "valun", 0, 0, 0, 999, "hardwood");
    const std::string sun = hand_spawn(g, "kessra", 0, 0, 0, 50, "solar");
    for (const auto& id : {iron_lo, iron_hi, gas, wood, sun}) g.world.add_resource(id, 5);
    g.world.add_resource(iron_lo, 5);  // 10 units
    // A stack whose spawn record is gone is left out rather than shown without a name.
    state_of(g).inventory["r777777"] = 3;

    // "Energy > Solar Energy" < "Inorganic > Gas > ..." < "Inorganic > Metal > ..." < "Organic".
    using V = std::vector<std::string>;
    EXPECT_EQ(g.world.sorted_stacks(), (V{sun, gas, iron_hi, iron_lo, wood}));
    // A class filter takes in everything beneath it, so the metal group finds the iron stacks.
    EXPECT_EQ(g.world.sorted_stacks("metal"), (V{iron_hi, iron_lo}));
    // The minimum is inclusive: 10 units pass, and the stacks of 5 drop out.
    EXPECT_EQ(g.world.sorted_stacks("", 10), (V{iron_lo}));
    EXPECT_EQ(g.world.sorted_stacks("flora"), (V{wood}));
}
