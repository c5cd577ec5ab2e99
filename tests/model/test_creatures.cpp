// Creature stats by level and the level of the wilds around each settlement.

#include <gtest/gtest.h>

#include <map>

#include "game_fixture.h"
#include "model/creatures.h"

// Checks three steps of filling the wilds with creatures: distance from a settlement gives a base
// level, a level and planet give a species, and species and level give the stats. Each is a free
// function reading the shared tables, so no game is started. Only the species draw is random, and
// it takes its generator from the caller.
TEST(CreatureStatsTest, StatsGrowWithLevelAndElitesHitHarder) {
    struct Case {
        int lvl;
        double hp, dmin, dmax;
        int xp;
        double ehp, edmin, edmax;
        int exp;
    };
    // The plain rows fit 90 + 70L + 7L² for health, so level 6 gives 90 + 420 + 252 = 762, and 20L
    // + 10 for XP. Elite rows are the plain ones with health and XP times 3 and damage times 1.35:
    // 11.35 becomes 15.3225.
    const Case cases[] = {
        {1, 167, 11.35, 21.6, 30, 501, 15.3225, 29.16, 90},
        {2, 258, 17.4, 32.4, 50, 774, 23.49, 43.74, 150},
        {6, 762, 48.6, 87.6, 130, 2286, 65.61, 118.26, 390},
        {13, 2183, 130.15, 230.4, 270, 6549, 175.7025, 311.04, 810},
    };
    const DB& db = shared_db();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lvl);
        const CreatureStats plain = creature_stats(db, {"c1", "dune_skitter", k.lvl, 0, 0});
        EXPECT_EQ(plain.name, "Dune Skitter");
        EXPECT_NEAR(plain.hp, k.hp, 1e-9);
        EXPECT_NEAR(plain.dmin, k.dmin, 1e-9);
        EXPECT_NEAR(plain.dmax, k.dmax, 1e-9);
        EXPECT_EQ(plain.xp, k.xp);
        EXPECT_FALSE(plain.elite);
        const CreatureStats elite = creature_stats(db, {"c2", "behemoth", k.lvl, 0, 0});
        EXPECT_TRUE(elite.elite);
        EXPECT_NEAR(elite.hp, k.ehp, 1e-9);
        EXPECT_NEAR(elite.dmin, k.edmin, 1e-9);
        EXPECT_NEAR(elite.dmax, k.edmax, 1e-9);
        EXPECT_EQ(elite.xp, k.exp);
        // Attack speed is the same at all four levels; only health, damage and XP grow.
        EXPECT_DOUBLE_EQ(elite.speed, 3.4);
    }
}

TEST(CreatureStatsTest, LevelsClimbThroughTheBandAndBeyond) {
    struct Case {
        const char* planet;
        const char* town;
        double d;
        int base;
    };
    // Pairs such as 2399 and 2400 pin the edge of a step: the higher level begins exactly at the
    // threshold.
    const Case cases[] = {
        {"kessra", "port_halvek", 0, 1},        {"kessra", "port_halvek", 2399, 1},
        {"kessra", "port_halvek", 2400, 2},     {"kessra", "port_halvek", 5149, 2},
        {"kessra", "port_halvek", 5150, 3},     {"orrin", "wyrmrest", 220, 11},
        {"orrin", "wyrmrest", 3720, 13},        {"orrin", "wyrmrest", 7720, 15},
        {"valun", "thornwatch", 220 + 1750, 8},
    };
    const DB& db = shared_db();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.town << " " << k.d);
        // The lookup returns null for an unknown pair, so the ids in the table must exist or this
        // dereference is invalid.
        EXPECT_EQ(creature_base_level(db, *db.settlement(k.planet, k.town), k.d), k.base);
    }
    EXPECT_EQ(creature_level_cap(db, "kessra"), 7);
    EXPECT_EQ(creature_level_cap(db, "valun"), 9);
    // The cap does not limit the base level: Wyrmrest reaches 15 above while Orrin's cap is 13.
    EXPECT_EQ(creature_level_cap(db, "orrin"), 13);
}

TEST(CreatureStatsTest, SpeciesComeFromTheLevelsPool) {
    struct Case {
        const char* planet;
        int lvl;
        std::map<std::string, double> share;  // expected share of each species drawn
    };
    const double third = 1.0 / 3.0;
    const Case cases[] = {
        {"kessra", 1, {{"dune_skitter", third}, {"sandback", third}, {"glasswing", third}}},
        // Home levels 4 to 7 are within reach of level 5, but the behemoth waits for level 6.
        {"kessra", 5, {{"glasswing", 0.5}, {"scorch_jackal", 0.5}}},
        {"kessra", 6, {{"scorch_jackal", 0.88}, {"behemoth", 0.12}}},
        // Nothing common lives within two levels of 9 on Valun: the nearest, the Thornfang.
        {"valun", 9, {{"thornfang", 0.88}, {"boar_matriarch", 0.12}}},
    };
    const DB& db = shared_db();
    // One seeded generator serves all cases in turn, so adding or reordering a case changes the
    // draws of those after it.
    Rng rng(77);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.planet << " L" << k.lvl);
        std::map<std::string, int> seen;
        // With 20000 draws a share of one half has a standard error of about 0.0035, so the
        // tolerance of 0.015 is over four of them.
        const int n = 20000;
        for (int i = 0; i < n; ++i) ++seen[species_for_level(db, k.planet, k.lvl, rng)];
        // Must come before the loop below, where seen[id] inserts a zero for a species never drawn
        // and would change the size.
        EXPECT_EQ(seen.size(), k.share.size());
        for (const auto& [id, share] : k.share)
            EXPECT_NEAR(static_cast<double>(seen[id]) / n, share, 0.015) << id;
    }
    EXPECT_EQ(species_for_level(db, "nowhere", 3, rng), "");
}
