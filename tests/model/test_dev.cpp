// The developer's cheats: credits that never wrap, levels, a week fast-forwarded with its notices
// gathered, nodes at the player's feet even in a city, respawned deposits, creatures that stay
// where they were put, teleports and the handouts.

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "harvester_fixture.h"
#include "model/dev.h"
#include "model/formats.h"

namespace {

// Ended spawns can stay in the state for a while, so the size of the map would count too many;
// is_active leaves them out.
int live_on(const Game& g, const std::string& planet) {
    int n = 0;
    for (const auto& [id, sp] : g.state().spawns)
        if (sp.planet == planet && g.world.is_active(sp)) ++n;
    return n;
}

// Units held in the entries of one stack key.
int count_keyed(const Game& g, const std::string& key) {
    int n = 0;
    for (const Item& it : g.state().items)
        if (it.stack_key == key) n += it.count;
    return n;
}

}  // namespace

using DevTest = HarvesterFixture;

// Each row sets the purse directly, then checks the message, the stored amount and the notices.
// The last part repeats the limit through a sale, which reaches the credits by another route.
TEST_F(DevTest, CreditsMoveByTheAmountAndNeverWrapOrGoBelowZero) {
    Game& g = start_game();
    struct Case {
        int64_t have;
        int64_t add;
        int64_t expect;
        const char* message;
    };
    constexpr int64_t top = MAX_CREDITS;
    // The result is held between 0 and MAX_CREDITS: 2500 - 1000000 gives 0, and ten below the top
    // plus a million gives the top. The smallest int64_t has no positive counterpart, so code that
    // negated the amount would overflow on the last row.
    const Case cases[] = {
        {2500, 1000000, 1002500, "Credits now 1,002,500."},
        {2500, -2500, 0, "Credits now 0."},
        {2500, -1000000, 0, "Credits now 0."},
        {top - 10, 1000000, top, "Credits now 1,000,000,000,000,000."},
        {5, std::numeric_limits<int64_t>::min(), 0, "Credits now 0."},
    };
    for (const Case& c : cases) {
        state_of(g).credits = c.have;
        // Made after the direct write to the state, so the list holds only what dev_credits
        // announces.
        Kinds kinds(g);
        EXPECT_EQ(g.dev.dev_credits(c.add).text, c.message) << c.have << " + " << c.add;
        EXPECT_EQ(g.state().credits, c.expect);
        EXPECT_EQ(kinds.list, std::vector<std::string>{"credits"});
    }

    // A sale on top of a full purse keeps it full rather than turning it negative.
    state_of(g).credits = top - 10;
    g.dev.dev_credits(1000000);
    g.dev.dev_teleport("kessra", "port_halvek");
    std::string stims;
    for (const Item& it : g.state().items)
        if (it.name == "Basic Stimpack") stims = it.uid;
    ASSERT_FALSE(stims.empty());
    g.market.sell_item(stims, 5);
    EXPECT_EQ(g.state().credits, top);
}

TEST_F(DevTest, LevelsSetSurveyHunterAndTheBoxesAndRestoreVitals) {
    Game& g = start_game();
    int artisan = 0;
    // The number of artisan boxes is taken from the tables, so adding a box to that profession
    // does not break the expected counts.
    for (const auto& box : g.db.BOX_ORDER) artisan += g.db.box_profession(box) == "artisan";
    struct Case {
        int asked;
        int level;
        std::size_t boxes;
    };
    // Requests are held between 1 and 10: 0 acts as 1 and 12 as 10. Level 1 trains a single box, 5
    // the artisan boxes and 10 all of them.
    const Case cases[] = {{1, 1, 1},
                          {0, 1, 1},
                          {5, 5, static_cast<std::size_t>(artisan)},
                          {10, 10, g.db.BOX_ORDER.size()},
                          {12, 10, g.db.BOX_ORDER.size()}};
    for (const Case& c : cases) {
        // Both vitals start low, otherwise the restore would go unnoticed. The maxima are read
        // after the call, so they are those of the new level.
        state_of(g).player.hp = 1;
        state_of(g).player.action = 0;
        Kinds kinds(g);
        // The message repeats the number asked for, not the level reached: asking for 12 says 12
        // while both levels read 10.
        EXPECT_EQ(g.dev.dev_set_levels(c.asked).text,
                  strf("Survey & Hunter set to level %d; %d profession boxes trained.", c.asked,
                       static_cast<int>(c.boxes)));
        EXPECT_EQ(g.survey_level(), c.level) << c.asked;
        EXPECT_EQ(g.hunt_level(), c.level) << c.asked;
        EXPECT_EQ(g.state().skills.size(), c.boxes) << c.asked;
        EXPECT_EQ(g.state().player.hp, g.gear.max_hp());
        EXPECT_EQ(g.state().player.action, g.gear.max_action());
        // Every screen rebuilds: levels change what nearly all of them show.
        EXPECT_EQ(kinds.list, std::vector<std::string>{"all"});
    }
    // Going down takes boxes away again. The loop left all of them trained, so a version that only
    // added boxes would fail here.
    g.dev.dev_set_levels(1);
    EXPECT_EQ(g.state().skills, std::vector<std::string>{"art_novice"});
    g.dev.dev_set_levels(5);
    // With just one artisan box, level 5 could not be told from level 1.
    EXPECT_GT(artisan, 1);
    for (const auto& box : g.state().skills) EXPECT_EQ(g.db.box_profession(box), "artisan");
}

TEST_F(DevTest, CraftingXpGoesToEveryLineWithoutTheMultiplier) {
    Game& g = start_game();
    // Set to five to show that it is passed over: were it applied, each line would read 50000.
    g.dev_set(DevKey::xp_mult, 5.0);
    Kinds kinds(g);
    EXPECT_EQ(g.dev.dev_craft_xp(10000).text, "+10,000 XP in every crafting line.");
    for (const auto& line : g.db.XP_LINE_ORDER) EXPECT_EQ(g.crafting.line_xp(line), 10000) << line;
    EXPECT_EQ(kinds.list, std::vector<std::string>{"xp"});
}

// Whether the cheats count as active depends on the values, not on the presence of a key: once
// switched back, both keys are still stored, holding their defaults, and dev_active is false.
TEST_F(DevTest, ASettingSwitchedOnAndOffAgainLeavesItsDefault) {
    Game& g = start_game();
    g.dev_set(DevKey::god_mode, true);
    g.dev_set(DevKey::price_mult, 5.0);
    EXPECT_TRUE(g.dev_active());
    g.dev_set(DevKey::god_mode, false);
    g.dev_set(DevKey::price_mult, 1.0);
    EXPECT_FALSE(g.dev_active());
    // std::get throws if the stored value has another type, so this also checks that a switch
    // stays a bool and a multiplier a double.
    EXPECT_EQ(std::get<bool>(g.state().dev->at("god_mode")), false);
    EXPECT_EQ(std::get<double>(g.state().dev->at("price_mult")), 1.0);
}

TEST_F(DevTest, AWeekRunsInTenMinuteStepsReplacingSpawnsAndAnnouncingEachKindOnce) {
    Game& g = start_game();
    const Vec2 p = wilds(g);
    g.world.set_pos(p);
    const std::string spawn = deposit(g, "iron", p, 60.0, 30.0);
    // Held as a copy, because deploying the harvester changes the stores it came from.
    const Item ext = g.harvesting.harvester_items("mineral").at(0);
    ASSERT_NE(g.harvesting.deploy_harvester(ext.uid, spawn).text.find("placed at"),
              std::string::npos);

    const double t0 = g.gt();
    // The ids present at the start; anything not in this set later was made during the advance.
    std::set<std::string> before;
    for (const auto& [id, sp] : g.state().spawns) before.insert(id);
    // Connected after the deployment, so the notices of placing the harvester are not counted.
    Kinds kinds(g);
    int ticks = 0;
    Connection on_tick = g.ticked.connect([&ticks] { ++ticks; });

    EXPECT_EQ(g.dev.dev_advance(168).text, "Advanced 7d 0h of game time.");
    // 168 hours are 604,800 seconds, or 1008 steps of ten minutes. The clock must land on the
    // exact end, with no drift from adding up steps.
    EXPECT_DOUBLE_EQ(g.gt(), t0 + 7 * 24 * 3600.0);
    // The steps run the game's work without emitting ticked, so listeners are not called for each
    // one.
    EXPECT_EQ(ticks, 0);

    // Spawns that ended along the way were replaced as they ended: their successors started on
    // the ten-minute grid of the steps, and every planet still has its full set.
    int fresh = 0;
    for (const auto& [id, sp] : g.state().spawns) {
        if (before.count(id)) continue;
        ++fresh;
        const double into = sp.start - t0;
        EXPECT_GT(into, 0.0) << id;
        // remainder gives the signed distance to the nearest multiple, so a start a hair before a
        // step reads as almost 0. With fmod it would read as almost a whole step and fail.
        EXPECT_NEAR(std::remainder(into, Dev::ADVANCE_STEP), 0.0, 1e-6) << id;
    }
    // Deposits ended at many different times, each a notice of its own had the steps been ticks.
    std::set<double> starts;
    for (const auto& [id, sp] : g.state().spawns)
        if (!before.count(id)) starts.insert(sp.start);
    // Different start times show that replacements came along the way, not in one batch at the
    // end.
    EXPECT_GT(starts.size(), 5u);
    EXPECT_GT(fresh, 0);
    for (const auto& planet : g.db.PLANET_ORDER) {
        int want = 0;
        // The full set is a fixed number of spawns for each surveyable class plus one for each
        // creature class. Kessra, with 16 and 7, needs 16 times SPAWNS_PER_CLASS plus 7.
        want += static_cast<int>(g.db.PLANETS.at(planet).classes.size()) * World::SPAWNS_PER_CLASS;
        want += static_cast<int>(g.db.CREATURE_CLASSES.at(planet).size());
        EXPECT_GE(live_on(g, planet), want) << planet;
    }
    // The harvester ran until its deposit ended, like a week of ticks.
    EXPECT_EQ(g.harvesting.find_harvester(state_of(g).harvesters.at(0).uid).status,
              HarvesterStatus::depleted);

    // Thousands of steps, yet each kind of notice came once, and "all" last.
    ASSERT_FALSE(kinds.list.empty());
    EXPECT_EQ(kinds.list.back(), "all");
    // Holding notices back must also merge them, so a kind raised in many steps is still listed
    // once.
    for (const auto& k : kinds.list) EXPECT_EQ(kinds.count(k), 1) << k;
    EXPECT_EQ(kinds.count("spawns"), 1);

    // Once released, notices flow again as usual.
    kinds.list.clear();
    g.dev.dev_credits(1);
    EXPECT_EQ(kinds.list, std::vector<std::string>{"credits"});
}

TEST_F(DevTest, AnAdvanceOfNothingDoesNothing) {
    Game& g = start_game();
    const double t0 = g.gt();
    Kinds kinds(g);
    // NaN fails every ordered comparison, so a test for h <= 0 alone would let it through, and an
    // infinite span would never be used up.
    for (double h : {0.0, -3.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(g.dev.dev_advance(h).text, "") << h;
    // Compared exactly, as a refused advance must leave the clock untouched.
    EXPECT_EQ(g.gt(), t0);
    EXPECT_TRUE(kinds.list.empty());
    // A span that is not a whole number of steps ends on a shorter one.
    EXPECT_EQ(g.dev.dev_advance(0.25).text, "Advanced 15m 00s of game time.");
    // A quarter of an hour is 900 seconds: one full step of 600 and a last one of 300.
    EXPECT_DOUBLE_EQ(g.gt(), t0 + 900.0);
}

TEST_F(DevTest, ANodeReadsAHundredWhereThePlayerStandsEvenAtACityCentre) {
    Game& g = start_game();
    struct Case {
        Vec2 at;
        double peak;
    };
    // Port Halvek's centre, where a city leaves 6 % of every deposit, and the open wilds.
    const Case cases[] = {{{0, 0}, 100.0 / 0.06}, {wilds(g), 100.0}};
    for (const Case& c : cases) {
        g.world.set_pos(c.at);
        // Any id will do; it is set so that the check for an empty survey below shows it was
        // cleared.
        state_of(g).last_survey.spawn = "r1";
        std::set<std::string> before;
        for (const auto& [id, sp] : g.state().spawns) before.insert(id);
        Kinds kinds(g);
        const std::string msg = g.dev.dev_spawn_node("iron", "random").text;
        const ResourceSpawn* sp = nullptr;
        // The call returns only a message, so the new node is found as the one id that was not
        // there before.
        for (const auto& [id, s] : g.state().spawns)
            if (!before.count(id)) sp = &s;
        ASSERT_NE(sp, nullptr);
        EXPECT_EQ(msg, "Spawned " + sp->name + " (" + g.db.class_name_of("iron") +
                           ") at your feet: " + g.world.attr_line(*sp));
        ASSERT_EQ(sp->blobs.size(), 1u);
        EXPECT_NEAR(sp->blobs[0][3], c.peak, 0.05);
        EXPECT_EQ(sp->blobs[0][2], 900.0);
        // The reading is taken through concentration, as a survey of this spot would see it, after
        // the city's share is applied.
        EXPECT_DOUBLE_EQ(g.world.concentration(*sp, c.at.x, c.at.y), 100.0);
        EXPECT_DOUBLE_EQ(sp->end, g.gt() + 24 * 3600.0);
        EXPECT_TRUE(g.state().last_survey.empty());
        EXPECT_EQ(kinds.list, std::vector<std::string>{"spawns"});
        // The node ends in a day; the clock must look then, not at the later end it knew.
        EXPECT_LE(g.world.next_spawn_check(), g.gt());
    }
}

TEST_F(DevTest, NodeQualityPicksTheAttributes) {
    Game& g = start_game();
    g.world.set_pos(wilds(g));
    const auto& ranges = g.db.CLASSES.at("iron").attrs;
    // Attributes are drawn at random, so one round could meet the bounds by luck; repeating it
    // makes a wrong range likely to show.
    for (int round = 0; round < 20; ++round) {
        for (const char* q : {"perfect", "great"}) {
            // Rebuilt for each quality, so nodes made in earlier rounds are not judged by the
            // wrong rule.
            std::set<std::string> before;
            for (const auto& [id, sp] : g.state().spawns) before.insert(id);
            g.dev.dev_spawn_node("iron", q);
            for (const auto& [id, sp] : g.state().spawns) {
                if (before.count(id)) continue;
                ASSERT_EQ(sp.attrs.size(), ranges.size());
                for (const auto& [code, v] : sp.attrs) {
                    const AttrRange& r = ranges.at(code);
                    if (std::string(q) == "perfect") {
                        EXPECT_EQ(v, r.high) << code;
                    } else {
                        // "great" draws from the top 15 % of the class's own range. For a range of
                        // 1 to 1000 the lowest value is 1 + 999 * 0.85 = 850.15, rounded to 850.
                        EXPECT_GE(v, std::lround(r.low + (r.high - r.low) * 0.85)) << code;
                        EXPECT_LE(v, r.high) << code;
                    }
                }
            }
        }
    }
    // Not a class that spawns: nothing is made, nothing is said.
    const std::size_t n = g.state().spawns.size();
    // "metal" exists but is an inner class, and "nonsense" is unknown; both are refused in the
    // same way.
    EXPECT_TRUE(g.dev.dev_spawn_node("metal", "perfect").empty());
    EXPECT_TRUE(g.dev.dev_spawn_node("nonsense", "perfect").empty());
    EXPECT_EQ(g.state().spawns.size(), n);
}

TEST_F(DevTest, RerollingEndsThisPlanetsSpawnsStopsItsHarvestersAndKeepsTheStacks) {
    Game& g = start_game();
    const Vec2 p = wilds(g);
    g.world.set_pos(p);
    const std::string spawn = deposit(g, "iron", p, 60.0, 100.0);
    // A stack of 250 units gives the player something tied to the spawn before it is ended.
    g.world.add_resource(spawn, 250);
    const Item ext = g.harvesting.harvester_items("mineral").at(0);
    g.harvesting.deploy_harvester(ext.uid, spawn);
    state_of(g).last_survey.spawn = spawn;
    // Includes the deposit made by hand above, so it is one more than the regular set.
    const int here = live_on(g, "kessra");
    const int away = live_on(g, "valun");
    // The ids are kept because the replacements are live too: counting alone could not show that
    // the old spawns ended.
    std::set<std::string> old;
    for (const auto& [id, sp] : g.state().spawns)
        if (sp.planet == "kessra" && g.world.is_active(sp)) old.insert(id);

    EXPECT_EQ(g.dev.dev_reroll_spawns().text,
              strf("Despawned %d resources; a fresh set is in spawn.", here));
    // The ended spawns must still be found at this point, as the result is dereferenced; they are
    // inactive but not yet removed.
    for (const auto& id : old) EXPECT_FALSE(g.world.is_active(*g.world.find_spawn(id))) << id;
    EXPECT_GE(live_on(g, "kessra"), here - 1);  // the hand-made deposit was one extra
    EXPECT_EQ(live_on(g, "valun"), away);
    EXPECT_TRUE(g.state().last_survey.empty());

    // Moves the clock past the moment of the reroll before the cleanup, so the harvester and the
    // ended spawns are judged at a later time than their end.
    g.advance(1.0);
    g.world.cleanup_spawns();
    const Harvester h = g.harvesting.find_harvester(state_of(g).harvesters.at(0).uid);
    EXPECT_FALSE(h.active);
    EXPECT_TRUE(g.harvesting.harvester_depleted(h));
    EXPECT_EQ(g.world.units_of(spawn), 250);
    // The record outlives the cleanup while a stack and a harvester still refer to it; without it
    // the 250 units would have no spawn behind them.
    EXPECT_NE(g.world.find_spawn(spawn), nullptr);
}

TEST_F(DevTest, ACreatureAppearsFirstAndFortyMetresEastOnlyOutsideTown) {
    Game& g = start_game();
    // The arrival point of Port Halvek, 120 m north of its centre and so inside the town limits.
    g.world.set_pos({0, 120});
    EXPECT_EQ(g.dev.dev_spawn_creature("behemoth", 12).text,
              "Creatures can't spawn inside town. Head out first.");
    // The refusal comes before any list is made: the planet has no entry at all, not an empty one.
    EXPECT_EQ(g.state().creatures.count("kessra"), 0u);

    // Outside, and with a list that has gone stale since it was rolled: the list is rolled anew
    // first, so the new creature is still there at the next look.
    const Vec2 p = wilds(g);
    g.world.set_pos(p);
    // Called for its effect: it rolls the list for this area, which the next line then lets grow
    // old.
    g.hunting.creatures_here();
    g.advance(Hunting::CREATURE_REFRESH + 1.0);
    // Without a stale list the count of two notices below would not be reached, so this is
    // asserted first.
    ASSERT_TRUE(g.hunting.creatures_stale());
    Kinds kinds(g);
    EXPECT_EQ(g.dev.dev_spawn_creature("behemoth", 12).text,
              "A L12 Duneback Behemoth appears nearby.");
    EXPECT_EQ(kinds.count("creatures"), 2);  // the fresh roll, then the newcomer
    // A copy, so the first newcomer's id can still be compared after the second one has changed
    // the list.
    const std::vector<Creature> seen = g.hunting.creatures_here();
    ASSERT_EQ(seen.size(), Hunting::CREATURES_PER_AREA + 1u);
    EXPECT_EQ(seen.front().species, "behemoth");
    EXPECT_EQ(seen.front().lvl, 12);
    EXPECT_EQ(seen.front().x, p.x + 40.0);
    EXPECT_EQ(seen.front().y, p.y);
    EXPECT_EQ(seen.front().id.front(), 'c');

    // A fresh list is kept, and the next one goes in front of the first.
    g.dev.dev_spawn_creature("dune_skitter", 1);
    // The earlier newcomer is still counted, which shows that a fresh list is added to and not
    // rolled again.
    EXPECT_EQ(g.hunting.creatures_here().size(), Hunting::CREATURES_PER_AREA + 2u);
    EXPECT_EQ(g.hunting.creatures_here().at(1).id, seen.front().id);
    EXPECT_TRUE(g.dev.dev_spawn_creature("nothing", 3).empty());
}

TEST_F(DevTest, TheCreatureLevelsOfferedFollowTheBaseLevel) {
    struct Case {
        int base;
        std::vector<int> levels;
    };
    // The choices are two below the base but at least 1, the base, three above it and 15, with
    // repeats dropped. For 12 that is 10, 12, 15 and a second 15, which goes. The list is not
    // sorted: base 13 gives 16 before 15.
    const Case cases[] = {{12, {10, 12, 15}},
                          {1, {1, 4, 15}},
                          {2, {1, 2, 5, 15}},
                          {15, {13, 15, 18}},
                          {13, {11, 13, 16, 15}}};
    for (const Case& c : cases) EXPECT_EQ(Dev::creature_level_choices(c.base), c.levels) << c.base;
}

TEST_F(DevTest, TeleportPutsThePlayerAtTheSettlementForFree) {
    Game& g = start_game();
    state_of(g).last_survey.spawn = "r1";
    const int64_t credits = g.state().credits;
    Kinds kinds(g);
    // Mossford exists, but on Valun, so the pair is refused like an unknown planet, with no
    // message and no notice.
    EXPECT_TRUE(g.dev.dev_teleport("kessra", "mossford").empty());
    EXPECT_TRUE(g.dev.dev_teleport("nowhere", "mossford").empty());
    EXPECT_TRUE(kinds.list.empty());
    EXPECT_EQ(g.dev.dev_teleport("valun", "mossford").text, "Teleported to Mossford, Valun Prime.");
    EXPECT_EQ(g.state().planet, "valun");
    EXPECT_EQ(g.world.pos(), (Vec2{3100, 3320}));
    EXPECT_EQ(g.world.settlement_here()->id, "mossford");
    EXPECT_TRUE(g.state().last_survey.empty());
    EXPECT_EQ(g.state().credits, credits);
    // Order matters in this comparison: the change of planet is announced before the change of
    // place.
    EXPECT_EQ(kinds.list, (std::vector<std::string>{"planet", "location"}));
}

TEST_F(DevTest, HandoutsAddWhatTheySayAndAnnounceItemsOnce) {
    Game& g = start_game();
    Kinds kinds(g);
    // A new game already holds some stimpacks, so the handout is measured as a difference.
    const int stims = count_keyed(g, "basic_stim");
    EXPECT_EQ(g.dev.dev_give_basics().text,
              "Added one basic harvester of each type, a carbine and 20 stimpacks.");
    EXPECT_EQ(kinds.list, std::vector<std::string>{"items"});
    for (const auto& tool : g.db.TOOL_ORDER)
        EXPECT_FALSE(g.harvesting.harvester_items(tool).empty()) << tool;
    EXPECT_EQ(count_keyed(g, "basic_stim"), stims + 20);

    // The ship is worn when none is; a second one only joins the stores.
    kinds.list.clear();
    EXPECT_EQ(g.dev.dev_give_ship().text, "Added a Surplus Starfighter and 10 torpedoes.");
    EXPECT_EQ(kinds.count("equip"), 1);
    // Copied as text, so it stays valid when the second ship is added to the stores.
    const std::string worn = g.gear.ship().uid;
    EXPECT_FALSE(worn.empty());
    EXPECT_EQ(count_keyed(g, "basic_torpedo"), 10);
    kinds.list.clear();
    g.dev.dev_give_ship();
    EXPECT_EQ(kinds.count("equip"), 0);
    EXPECT_EQ(g.gear.ship().uid, worn);
    EXPECT_EQ(count_keyed(g, "basic_torpedo"), 20);

    // The handout appends at the end of the list, so the entries from this index on are the new
    // ones.
    const std::size_t before = g.state().items.size();
    kinds.list.clear();
    EXPECT_EQ(g.dev.dev_give_all_items(0.8).text,
              strf("Added %d items at Q80.", static_cast<int>(g.db.SCHEMATIC_ORDER.size())));
    EXPECT_EQ(kinds.list, std::vector<std::string>{"items"});
    std::set<std::string> schems;
    for (std::size_t i = before; i < g.state().items.size(); ++i) {
        const Item& it = g.state().items[i];
        schems.insert(it.schem);
        EXPECT_NEAR(it.quality, 0.8, 1e-9) << it.schem;
    }
    // The message gives as many items as there are schematics, and as many different ones are
    // found, so each schematic was made at least once.
    EXPECT_EQ(schems.size(), g.db.SCHEMATIC_ORDER.size());

    state_of(g).player.hp = 3;
    EXPECT_EQ(g.dev.dev_heal().text, "Health and Action restored.");
    EXPECT_EQ(g.state().player.hp, g.gear.max_hp());
}

TEST_F(DevTest, ResourcesGoToEveryLiveSpawnHereOrEverywhere) {
    Game& g = start_game();
    // Counted before the handouts and used for the expected text, since the number of live spawns
    // is random game state, not a constant.
    const int here = live_on(g, "kessra");
    int all = 0;
    for (const auto& planet : g.db.PLANET_ORDER) all += live_on(g, planet);
    EXPECT_EQ(g.dev.dev_give_resources(1000, false).text,
              strf("Added 1000 units of %d resources.", here));
    EXPECT_EQ(g.dev.dev_give_resources(1000, true).text,
              strf("Added 1000 units of %d resources.", all));
    // The two handouts add up: Kessra's spawns got 1000 from each, hence 2000, while the other
    // planets were reached only by the second.
    for (const auto& [id, sp] : g.state().spawns) {
        if (!g.world.is_active(sp)) continue;
        EXPECT_EQ(g.world.units_of(id), sp.planet == "kessra" ? 2000 : 1000) << id;
    }
}

TEST_F(DevTest, ServicingSwitchesHarvestersOnButLeavesDepletedOnesOff) {
    Game& g = start_game();
    const Vec2 p = wilds(g);
    g.world.set_pos(p);
    const std::string live = deposit(g, "iron", p, 60.0, 100.0);
    for (int i = 0; i < 2; ++i) {
        const Item ext = g.harvesting.harvester_items("mineral").at(0);
        g.harvesting.deploy_harvester(ext.uid, live);
        // Deploying uses up the item, so a replacement is put in the stores for the next round. It
        // goes straight into the state and therefore needs its id set by hand.
        state_of(g).items.push_back(g.harvesting.make_basic_harvester("mineral"));
        state_of(g).items.back().uid = g.new_id("i");
    }
    // A reference into the state, so the values checked below are the ones the calls changed. It
    // stays usable for hs[0] and hs[1] because no harvester is added afterwards.
    auto& hs = state_of(g).harvesters;
    ASSERT_EQ(hs.size(), 2u);
    hs[0].active = false;
    hs[0].status = HarvesterStatus::off;
    // Above the 5000 that servicing gives, to show that it fills up to that amount and does not
    // lower a larger store.
    hs[0].power = 9000;
    hs[1].active = false;
    hs[1].status = HarvesterStatus::depleted;

    EXPECT_EQ(g.dev.dev_service_harvesters().text,
              "All harvesters powered and maintained (5000 each).");
    EXPECT_TRUE(hs[0].active);
    EXPECT_EQ(hs[0].power, 9000);
    EXPECT_EQ(hs[0].maint, 5000);
    EXPECT_FALSE(hs[1].active);
    // The depleted harvester is supplied like the other; only switching it on is withheld.
    EXPECT_EQ(hs[1].power, 5000);

    EXPECT_EQ(g.dev.dev_fill_hoppers().text, "All hoppers filled.");
    for (const auto& h : hs) EXPECT_EQ(h.hopper, h.hopper_cap);
}

TEST_F(DevTest, UnlockingMissionsClearsEachOnce) {
    Game& g = start_game();
    // One mission is cleared beforehand and the unlock is called twice, so the size check below
    // fails if either adds a mission a second time.
    state_of(g).space.cleared = {g.db.MISSIONS.at(0).id};
    EXPECT_EQ(g.dev.dev_unlock_missions().text, "All missions unlocked.");
    g.dev.dev_unlock_missions();
    EXPECT_EQ(g.state().space.cleared.size(), g.db.MISSIONS.size());
    for (const auto& m : g.db.MISSIONS)
        EXPECT_EQ(g.space.mission_state(m.id), MissionState::cleared);
    EXPECT_EQ(g.dev.dev_reroll_demand().text, "Galactic demand reshuffled.");
}
