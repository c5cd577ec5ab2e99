// The hunting grounds: creatures rolled around the player, heading out and going deeper, fights
// with the real player, kills, captures, corpse harvests and the medevac.

#include <cmath>
#include <set>

#include "game_fixture.h"
#include "model/hunting.h"

namespace {

double dist(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

Vec2 at(const Creature& c) {
    return {c.x, c.y};
}

// Ids go into a set, so two lists compare equal whatever their order. Duplicates would collapse,
// which means that a size of 6 also proves that six different ids were rolled.
std::set<std::string> ids(const std::vector<Creature>& list) {
    std::set<std::string> out;
    for (const Creature& c : list) out.insert(c.id);
    return out;
}

// Builds a corpse by hand, without a fight. Fields not set here keep their defaults, so a new
// corpse counts as not yet harvested.
Corpse corpse(const std::string& species, int lvl, bool subdued = false) {
    Corpse k;
    k.species = species;
    k.lvl = lvl;
    k.subdued = subdued;
    return k;
}

}  // namespace

using HuntingTest = GameFixture;

TEST_F(HuntingTest, NoCreaturesInsideASettlementAndTheStoredListIsKept) {
    Game& g = start_game();
    Hunting& h = g.hunting;
    g.world.set_pos({2000, 0});
    // This look fills the stored list for kessra; the checks below compare the list with this set
    // after the player has gone into town.
    const std::set<std::string> wild = ids(h.creatures_here());
    ASSERT_EQ(wild.size(), 6u);
    g.world.set_pos({0, 120});
    // The counter is made after the first roll and the move, so it sees only what the two calls
    // below send out.
    Kinds kinds(g);
    EXPECT_TRUE(h.creatures_here().empty());
    // Even an explicit roll inside a settlement must neither replace the stored list nor announce
    // a change.
    h.roll_creatures();
    EXPECT_EQ(ids(state_of(g).creatures.at("kessra")), wild);
    EXPECT_EQ(kinds.count("creatures"), 0);
}

TEST_F(HuntingTest, ALookRollsAnewOnlyWhenTheListIsStale) {
    Game& g = start_game();
    Hunting& h = g.hunting;
    g.world.set_pos({2000, 0});
    const std::set<std::string> first = ids(h.creatures_here());
    for (const Creature& c : h.creatures_here()) EXPECT_LE(dist(at(c), {2000, 0}), 900.0 + 1e-9);
    // The age of the list is not the only test: it also belongs to the spot where it was rolled,
    // here (2000, 0). At 2250 m from that spot the list still holds, and one metre more makes it
    // stale.
    g.world.set_pos({2000, 2250});  // exactly at the edge of the area: still the same creatures
    EXPECT_EQ(ids(h.creatures_here()), first);
    g.world.set_pos({2000, 2251});
    const std::set<std::string> moved = ids(h.creatures_here());
    // No id of the old list comes back, so an id held from before a new roll cannot point to a
    // different creature.
    EXPECT_TRUE(std::none_of(moved.begin(), moved.end(),
                             [&](const std::string& id) { return first.count(id); }));
    // One second short of the refresh time keeps the list; the second advance reaches the limit
    // exactly, and that already counts as stale.
    g.advance(Hunting::CREATURE_REFRESH - 1.0);
    EXPECT_EQ(ids(h.creatures_here()), moved);
    g.advance(1.0);
    EXPECT_NE(ids(h.creatures_here()), moved);

    // Six kills empty the list; the next look rolls six new ones at once.
    const std::vector<Creature> six = h.creatures_here();
    // The loop runs over a copy, because on_kill takes each creature out of the stored list.
    for (const Creature& c : six) h.on_kill(c);
    EXPECT_TRUE(state_of(g).creatures.at("kessra").empty());
    const std::set<std::string> fresh = ids(h.creatures_here());
    EXPECT_EQ(fresh.size(), 6u);
    EXPECT_EQ(state_of(g).kills, 6);
}

TEST_F(HuntingTest, LevelsFollowTheNearestSettlementsBandUpToThePlanetsCap) {
    Game& g = start_game();
    Hunting& h = g.hunting;
    struct Case {
        const char* planet;
        Vec2 v;
        std::set<int> levels;
    };
    // Wyrmrest Camp stands at (-4400, -4400) with its town limits 220 m out.
    const double beyond = std::sqrt(3720.0 * 3720.0 - 1600.0 * 1600.0);
    // The first two points lie 2399 m and 2400 m from the map centre, where Port Halvek stands, so
    // they pin the metre at which level 2 becomes possible. For the fifth, hypot(beyond, 1600) is
    // 3720, which is 3720 - 220 = 3500 m past the camp's limits. The fourth lies exactly on those
    // limits and gets the lowest band.
    const Case cases[] = {
        {"kessra", {0, 2399}, {1}},
        {"kessra", {0, -2400}, {1, 2}},
        {"kessra", {-5150, 0}, {2, 3}},
        {"orrin", {-4400 + 220, -4400}, {10, 11}},
        {"orrin", {-4400 + beyond, -6000}, {12, 13}},
        // Far enough that the base is 14; the cap keeps every creature at 13.
        {"orrin", {600, -6000}, {13}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.planet << " " << k.v.x << "," << k.v.y);
        std::set<int> seen;
        // The level is drawn at random, so many draws are collected. Comparing whole sets checks
        // both that no level falls outside the band and that each level in it does turn up.
        for (int i = 0; i < 200; ++i) seen.insert(h.creature_level_at(k.planet, k.v));
        EXPECT_EQ(seen, k.levels);
    }
    // Nowhere on a planet does a creature pass the cap.
    for (const char* planet : {"kessra", "valun", "orrin"}) {
        int top = 0;
        // Steps of 250 m from -6000 to 6000 give 49 x 49 = 2401 points a planet, map edges
        // included. The check below asks for equality, so the cap must be reached somewhere as
        // well as never passed.
        for (double x = -6000; x <= 6000; x += 250)
            for (double y = -6000; y <= 6000; y += 250)
                top = std::max(top, h.creature_level_at(planet, {x, y}));
        EXPECT_EQ(top, creature_level_cap(g.db, planet)) << planet;
    }
}

TEST_F(HuntingTest, CreaturesStayOutOfTownsAndOnTheMap) {
    Game& g = start_game();
    Hunting& h = g.hunting;
    struct Case {
        const char* what;
        Vec2 p;
    };
    const Case cases[] = {
        {"50 m outside Port Halvek", {0, 700}},
        {"10 m outside Port Halvek, where the fallback falls inside too", {0, 660}},
        {"a corner of the map", {6000, -6000}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        int near = 0;
        for (int round = 0; round < 40; ++round) {
            g.world.set_pos(k.p);
            h.roll_creatures();
            const auto& list = state_of(g).creatures.at("kessra");
            // The list is full even where little open ground is in reach; creatures that are hard
            // to place are not dropped.
            ASSERT_EQ(list.size(), 6u);
            double last = 0.0;
            for (const Creature& c : list) {
                EXPECT_EQ(g.world.settlement_at("kessra", at(c)), nullptr) << c.x << "," << c.y;
                EXPECT_LE(std::abs(c.x), World::MAP_HALF);
                EXPECT_LE(std::abs(c.y), World::MAP_HALF);
                const double d = dist(at(c), k.p);
                EXPECT_GE(d, last);  // nearest first
                last = d;
                // Counts creatures standing at the fallback distance to within rounding, the sign
                // that the fallback placed them.
                if (std::abs(d - Hunting::FALLBACK_DIST) < 1e-6) ++near;
            }
        }
        // Only this case has to show the fallback at work. At y = 660 the fallback spot can itself
        // lie in town, and at the corner nothing is asked of it.
        if (k.p.y == 700) {
            EXPECT_GT(near, 0);
        }
    }
}

TEST_F(HuntingTest, HeadingOutPutsThePlayerBeyondTheTownLimits) {
    Game& g = start_game();
    Hunting& h = g.hunting;
    g.world.set_pos({2000, 0});
    // Out in the wilds there is no town to leave, so the call returns an empty result and the
    // player stays put.
    EXPECT_TRUE(h.head_out().empty());
    EXPECT_EQ(g.world.pos(), (Vec2{2000, 0}));
    g.world.set_pos({-3500, 2500 + 120});
    Kinds kinds(g);
    EXPECT_EQ(h.head_out().text, "You hike out past the Dustwell town limits.");
    const double d = dist(g.world.pos(), {-3500, 2500});
    // Dustwell's limits are 380 m out and the hike ends 500 to 900 m beyond them, so the distance
    // from the centre is 880 to 1280 m. The tiny slack is for floating-point rounding.
    EXPECT_GE(d, 380 + 500 - 1e-9);
    EXPECT_LE(d, 380 + 900 + 1e-9);
    EXPECT_EQ(kinds.count("location"), 1);
    EXPECT_EQ(kinds.count("creatures"), 1);
    // The anchor equals the new position, so the creatures were rolled after the move and not
    // around the old spot in town.
    EXPECT_EQ(state_of(g).creature_anchor.at("kessra"), g.world.pos());
}

TEST_F(HuntingTest, GoingDeeperChecksWhereThePlayerLands) {
    Game& g = start_game();
    Hunting& h = g.hunting;
    // 2100 m from Port Halvek toward Dustwell: straight on lands 201 m from Dustwell's centre.
    const double len = std::hypot(3500.0, 2500.0);
    // The town centres are about 4301 m apart, so 2201 m remain from here. A 2000 m step straight
    // on leaves 201 m, well within Dustwell's 380 m limits, while a step that veers far enough
    // misses the town.
    const Vec2 start{-3500 / len * 2100, 2500 / len * 2100};
    bool reached = false, pushed = false;
    // The heading varies from call to call, so the move is repeated from the same start until both
    // outcomes have been seen, with 200 tries as the bound.
    for (int i = 0; i < 200 && !(reached && pushed); ++i) {
        g.world.set_pos(start);
        h.roll_creatures();
        const std::set<std::string> before = ids(state_of(g).creatures.at("kessra"));
        Kinds kinds(g);
        const std::string msg = h.move_on().text;
        EXPECT_NEAR(dist(start, g.world.pos()), 2000.0, 1e-6);
        EXPECT_EQ(kinds.count("location"), 1);
        if (g.world.settlement_here()) {
            reached = true;
            EXPECT_EQ(msg, "You reach Dustwell.");
            // Arriving in a settlement leaves the stored creatures as they were and sends no
            // creature event, in line with the rule that nothing is rolled in town.
            EXPECT_EQ(ids(state_of(g).creatures.at("kessra")), before);
            EXPECT_EQ(kinds.count("creatures"), 0);
        } else {
            pushed = true;
            EXPECT_EQ(msg, "You push 2 km deeper into the wilds. " + g.world.location_text());
            for (const Creature& c : state_of(g).creatures.at("kessra"))
                EXPECT_EQ(g.world.settlement_at("kessra", at(c)), nullptr);
        }
    }
    EXPECT_TRUE(reached);
    EXPECT_TRUE(pushed);

    // At a corner of the map the way out is mostly closed; the message tells what was moved.
    bool stuck = false, slid = false;
    for (int i = 0; i < 200 && !(stuck && slid); ++i) {
        g.world.set_pos({6000, 6000});
        const std::string msg = h.move_on().text;
        const double moved = dist({6000, 6000}, g.world.pos());
        // A move of under one metre counts as none and gets its own message. Anything longer is
        // reported with the distance really covered, not the full 2 km.
        if (moved < 1.0) {
            stuck = true;
            EXPECT_EQ(msg, "The wilds end here; there is no going deeper this way.");
        } else {
            slid = true;
            EXPECT_LT(moved, 2000.0);
            EXPECT_EQ(msg, "You push " + Game::fmt_dist(moved) + " deeper into the wilds. " +
                               g.world.location_text());
        }
    }
    EXPECT_TRUE(stuck);
    EXPECT_TRUE(slid);
}

TEST_F(HuntingTest, KillsAndCapturesPayAndTakeTheCreatureOff) {
    Game& g = start_game();
    Hunting& h = g.hunting;
    std::set<int64_t> loot;
    // The creatures are made by hand with chosen species and level, so the payouts do not depend
    // on what the game rolled. The xp stays at 30 however far the Hunter level climbs meanwhile,
    // which gives 200 x 30 = 6000 in the end.
    for (int i = 0; i < 200; ++i) {
        const int64_t before = state_of(g).credits;
        const Corpse k = h.on_kill({"c900", "dune_skitter", 1, 0, 0});
        EXPECT_EQ(k.xp, 30);
        EXPECT_EQ(state_of(g).credits - before, k.credits);
        EXPECT_FALSE(k.subdued);
        loot.insert(k.credits);
    }
    EXPECT_EQ(loot, (std::set<int64_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(state_of(g).kills, 200);
    EXPECT_EQ(state_of(g).hunt_xp, 6000);

    std::set<int64_t> bounty;
    // The bounty is a whole multiple of 18, from 6 x 18 = 108 to 12 x 18 = 216. The many rounds
    // are there so that both ends get drawn.
    for (int i = 0; i < 300; ++i) {
        const Corpse k = h.on_subdue({"c901", "behemoth", 6, 0, 0});
        EXPECT_EQ(k.xp, 487);
        EXPECT_TRUE(k.subdued);
        EXPECT_TRUE(k.elite);
        EXPECT_EQ(k.credits % 18, 0);
        bounty.insert(k.credits);
    }
    EXPECT_EQ(*bounty.begin(), 108);
    EXPECT_EQ(*bounty.rbegin(), 216);

    // The first Hunter level-up is told on the corpse.
    Game& fresh = start_game();
    Hunting& h2 = fresh.hunting;
    // One kill adds 30 xp, so 140 becomes 170 and this single kill crosses the threshold for level
    // 2.
    state_of(fresh).hunt_xp = 140;
    EXPECT_EQ(h2.on_kill({"c902", "dune_skitter", 1, 0, 0}).levelup, "Hunter level 2 reached!");
}

TEST_F(HuntingTest, CorpseYields) {
    Game& g = start_game();
    Hunting& h = g.hunting;
    struct Case {
        const char* species;
        int lvl;
        bool subdued;
        const char* kind;
        int hunter_xp, expected;
    };
    // Yields round to the nearest unit: 10.56 goes up to 11 and 120.4 goes down to 120, so neither
    // cutting off nor rounding up would pass. A subdued corpse gives half, 5 instead of 10.
    const Case cases[] = {
        {"dune_skitter", 1, false, "meat", 0, 10}, {"dune_skitter", 1, true, "meat", 0, 5},
        {"glasswing", 1, false, "meat", 0, 11},     // 12 x 0.88 = 10.56
        {"glasswing", 1, false, "hide", 0, 0},      // it has none
        {"behemoth", 6, false, "meat", 9000, 120},  // 70 x 1.72 = 120.4
        {"behemoth", 6, false, "meat", 0, 70},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.species << " " << k.kind);
        state_of(g).hunt_xp = k.hunter_xp;
        EXPECT_EQ(h.harvest_yield(corpse(k.species, k.lvl, k.subdued), k.kind), k.expected);
    }
}

TEST_F(HuntingTest, HarvestingACorpseOnce) {
    Game& g = start_game();
    Hunting& h = g.hunting;
    const ResourceSpawn* meat = h.creature_spawn_for("meat_herb");
    ASSERT_NE(meat, nullptr);
    // The id and name are copied up front, so later checks do not lean on the spawn pointer while
    // harvests change the game.
    const std::string id = meat->id, name = meat->name;
    for (bool subdued : {false, true}) {
        SCOPED_TRACE(subdued);
        // Collects the different amounts drawn. For a subdued corpse the top of the draw is 5 x
        // 1.15 = 5.75, which rounds to 6, so there the highest value is reached.
        std::set<int> got;
        for (int i = 0; i < 300; ++i) {
            Corpse k = corpse("dune_skitter", 1, subdued);
            const int before = g.world.units_of(id);
            const std::string msg = h.harvest_corpse(k, "meat").text;
            const int n = g.world.units_of(id) - before;
            got.insert(n);
            EXPECT_TRUE(k.harvested);
            EXPECT_EQ(
                msg, "Harvested " + std::to_string(n) + " units of " + name + " (Herbivore Meat).");
            // Only the first harvest counts.
            EXPECT_TRUE(h.harvest_corpse(k, "meat").refused());
            EXPECT_TRUE(h.harvest_corpse(k, "hide").refused());
            EXPECT_EQ(g.world.units_of(id) - before, n);
        }
        // 10 x 1.15 = 11.5 is the open end of the draw (and a hair under 11.5 in binary), so 12
        // bounds the range without being reached.
        EXPECT_EQ(got, subdued ? (std::set<int>{4, 5, 6}) : (std::set<int>{9, 10, 11}));
    }
    // A refusal for a missing material must not use up the corpse; only a harvest that yields
    // something marks it.
    Corpse bird = corpse("glasswing", 3);
    EXPECT_TRUE(h.harvest_corpse(bird, "hide").refused());
    EXPECT_FALSE(bird.harvested);
}

TEST_F(HuntingTest, ACorpseCarriedToAPlanetWithoutItsClassStaysWhole) {
    Game& g = start_game();
    Hunting& h = g.hunting;
    state_of(g).planet = "valun";  // no herbivore meat spawns on Valun
    // A copy of the whole inventory, so the check after the refusal would notice any change, not
    // just added meat.
    const auto inventory = state_of(g).inventory;
    Corpse k = corpse("dune_skitter", 1);
    EXPECT_EQ(h.harvest_corpse(k, "meat").text,
              "No Herbivore Meat can be harvested on this planet.");
    // The same corpse is harvested for bone below, which works only if the refusal left it
    // unmarked.
    EXPECT_FALSE(k.harvested);
    EXPECT_EQ(state_of(g).inventory, inventory);
    // Its bone is of a class Valun keeps.
    EXPECT_NE(h.harvest_corpse(k, "bone").text.find("Harvested"), std::string::npos);
}

TEST_F(HuntingTest, TheMedevacChargesWhatThePlayerCanPay) {
    struct Case {
        int64_t credits, fee;
    };
    // At Hunter level 3 the full fee is 180. The charge is the smaller of fee and purse: 100 takes
    // all 100, 500 pays 180, and 0 pays nothing, so credits do not go below zero.
    for (const Case& k : {Case{100, 100}, Case{500, 180}, Case{0, 0}}) {
        SCOPED_TRACE(k.credits);
        Game& g = start_game();
        Hunting& h = g.hunting;
        state_of(g).hunt_xp = 400;  // Hunter level 3
        state_of(g).credits = k.credits;
        g.world.set_pos({3000, -2000});  // nearest to Tamar Crossing
        state_of(g).player.hp = -12.0;
        Kinds kinds(g);
        EXPECT_EQ(h.on_incapacitated(),
                  "You were incapacitated! A medevac drone hauled you to the med center in Tamar "
                  "Crossing (" +
                      std::to_string(k.fee) + " cr).");
        EXPECT_EQ(state_of(g).credits, k.credits - k.fee);
        EXPECT_EQ(g.world.pos(), (Vec2{3300, -2900 + 120}));
        // Health is set to 40 % of the maximum, not added to what was left; the -12 from before
        // plays no part.
        EXPECT_DOUBLE_EQ(state_of(g).player.hp, 0.4 * g.gear.max_hp());
        EXPECT_DOUBLE_EQ(state_of(g).player.action, 0.5 * g.gear.max_action());
        // The credits event is sent once in each case, even when the fee is 0 and the balance does
        // not change.
        EXPECT_EQ(kinds.count("credits"), 1);
        EXPECT_EQ(kinds.count("location"), 1);
    }
}

TEST_F(HuntingTest, AFightKeepsItsOwnCopyOfTheCreature) {
    Game& g = start_game();
    Hunting& h = g.hunting;
    g.world.set_pos({2000, 0});
    // A copy by value, since the kills below take entries out of the stored list.
    const Creature target = h.creatures_here()[2];
    auto fight = h.start_fight(target.id, 42);
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->seed(), 42u);
    EXPECT_TRUE(h.in_combat());
    // The creatures before it go, so the list moves under the fight.
    const auto list = h.creatures_here();
    // Removing the two creatures ahead moves the target from index 2 to index 0. A fight that held
    // an index or a pointer into the list would now show another creature.
    h.on_kill(list[0]);
    h.on_kill(list[1]);
    EXPECT_EQ(fight->creature().id, target.id);
    EXPECT_EQ(fight->creature().species, target.species);
    g.dev_set(DevKey::one_hit, true);
    fight->rearm();
    // At most 6000 steps of 0.01 s, or 60 s of fight time, so a fight that never ends fails the
    // check below and does not hang the test.
    for (int i = 0; i < 6000 && fight->on(); ++i) fight->step(0.01);
    ASSERT_EQ(fight->state(), CombatState::won);
    EXPECT_EQ(h.find_creature(target.id), nullptr);
    // Six were rolled, two were killed by hand and the won fight took off the third.
    EXPECT_EQ(state_of(g).creatures.at("kessra").size(), 3u);
    // Combat is over as soon as the fight is decided, although the fight object is still held
    // here.
    EXPECT_FALSE(h.in_combat());
    EXPECT_EQ(h.start_fight("c-gone"), nullptr);
}

TEST_F(HuntingTest, VitalsHoldStillDuringAFightAndTheFightTakesStimpacksFromTheStores) {
    Game& g = start_game();
    Hunting& h = g.hunting;
    g.world.set_pos({2000, 0});
    auto fight = h.start_fight(h.creatures_here().front().id);
    ASSERT_NE(fight, nullptr);
    state_of(g).player.hp = 100.0;
    // A minute passes in the game without any healing, because the vitals are held while the fight
    // exists.
    g.advance(60.0);
    EXPECT_DOUBLE_EQ(state_of(g).player.hp, 100.0);
    ASSERT_EQ(g.gear.consumable_count(ItemKind::medicine), 5);
    ASSERT_TRUE(fight->can_stim());
    fight->use_stim();
    // One stimpack heals 110, taking 100 to 210, and the fight writes this straight to the
    // player's state and draws the pack from the shared stores.
    EXPECT_DOUBLE_EQ(state_of(g).player.hp, 210.0);
    EXPECT_EQ(g.gear.consumable_count(ItemKind::medicine), 4);
    // Destroying an undecided fight must also release the vitals; otherwise the player would stop
    // recovering for good.
    fight.reset();  // dropped mid-fight
    EXPECT_FALSE(h.in_combat());
    g.advance(10.0);
    EXPECT_GT(state_of(g).player.hp, 210.0);
}

TEST_F(HuntingTest, AFightWithTheRealPlayerReplaysFromItsSeed) {
    auto play = [&](uint64_t fight_seed) {
        // Each run starts from an empty directory and a new game, so the creature picked and the
        // player's stores are the same. Only the fight seed differs between runs.
        fresh_dir();
        Game& g = start_game();
        Hunting& h = g.hunting;
        g.world.set_pos({0, -3300});
        const Creature target = h.creatures_here().back();
        auto fight = h.start_fight(target.id, fight_seed);
        std::vector<std::string> lines;
        Connection conn =
            fight->event.connect([&](const CombatEvent& e) { lines.emplace_back(e.text); });
        // The inputs depend only on the step number and the player's health, never on a clock, so
        // the same seed gets the same orders. At 60 steps a second a power shot is tried about
        // every 3.3 s, and 20000 steps cap the fight at some 333 s.
        for (int i = 0; i < 20000 && fight->on(); ++i) {
            if (i % 200 == 0) fight->power_shot();
            if (state_of(g).player.hp < 120) fight->use_stim();
            fight->step(1.0 / 60.0);
        }
        lines.push_back(fight->end_text());
        // The closing line adds credits, xp and stimpacks left, so a replay must match in its
        // effects on the game as well as in its texts.
        lines.push_back(std::to_string(state_of(g).credits) + " " +
                        std::to_string(state_of(g).hunt_xp) + " " +
                        std::to_string(g.gear.consumable_count(ItemKind::medicine)));
        return lines;
    };
    const auto first = play(99);
    // Two lines are always added at the end, so more than 10 means at least nine combat events;
    // without this, two nearly empty logs could pass as a replay.
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(play(99), first);
    EXPECT_NE(play(100), first);
}

TEST_F(HuntingTest, ReplacingTheStateEndsAFightAndFreesTheVitals) {
    const char* ways[] = {"new game", "load", "reset"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        fresh_dir();
        Game& g = start_game();
        g.world.set_pos({2000, 0});
        auto fight = g.hunting.start_fight(g.hunting.creatures_here().front().id);
        // Gathers any finished signals. The fight must end as fled without sending one, so
        // listeners do not react to a fight whose game state has been replaced.
        std::vector<CombatState> ends;
        Connection conn = fight->finished.connect([&](CombatState s) { ends.push_back(s); });
        ASSERT_TRUE(g.hunting.in_combat());
        if (std::string(way) == "new game")
            g.new_game();
        else if (std::string(way) == "load")
            g.load_game();
        else
            g.reset_game();
        EXPECT_EQ(fight->state(), CombatState::fled);
        EXPECT_TRUE(ends.empty());
        EXPECT_FALSE(g.hunting.in_combat());
        // The state is fetched anew, since it has just been replaced. Low health leaves room for
        // recovery to show that the vitals are free again.
        state_of(g).player.hp = 10.0;
        g.advance(10.0);
        EXPECT_GT(state_of(g).player.hp, 10.0);
        fight->step(1.0);  // the old fight stays over
        EXPECT_EQ(fight->state(), CombatState::fled);
    }
}
