// Missions around a flight: which are open, where a launch may start, and what a finished flight
// pays, salvages and spends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "model/space.h"
#include "space_pilot.h"

namespace {

class SpaceTest : public GameFixture {
  protected:
    void SetUp() override {
        // The base fixture has to be set up before start_game can make the game that the helpers
        // below reach through.
        GameFixture::SetUp();
        start_game();
    }

    // Looked up through game on each call, as is the state below, so both stay right after a test
    // resets the game or starts another one.
    Space& space() { return game->space; }
    GameState& st() { return state_of(*game); }

    // Compares whole states without printing them.
    static bool same_state(const GameState& a, const GameState& b) {
        // The states are compared as they would be saved, so a field that to_json leaves out would
        // not count as a difference.
        return to_json(a) == to_json(b);
    }

    std::string equip_starfighter() {
        const Item ship = game->items.add_item(game->market.make_basic_gear("starfighter"));
        // Gear is equipped by uid, so the ship has to be added to the inventory first. The uid is
        // returned for tests that change the stored item later.
        game->gear.equip(ship.uid);
        return ship.uid;
    }

    Item add_torpedoes(int count, int bomb) {
        Item it = game->market.make_basic_gear("torpedo");
        // Separate stacks, not one merged purchase.
        it.stack_key = "";
        it.count = count;
        it.bomb = bomb;
        return game->items.add_item(it);
    }

    static MissionResult win(int64_t hits, int64_t score = 1000) {
        // The fields are filled by position: won, score, hits, progress and two more left at 0. A
        // new field in the middle of MissionResult would shift the values here and in loss. Tests
        // that spend torpedoes set bombs_used afterwards.
        return {true, score, hits, 1.0, 0, 0};
    }
    static MissionResult loss(int64_t hits, double progress, int64_t score = 100) {
        return {false, score, hits, progress, 0, 0};
    }

    // The names of the first entries of the salvage list, as salvage is called.
    static std::vector<std::string> salvage_names(std::size_t first) {
        // The order matters, because a mission draws from the front of this list: four names for
        // patrol, five for ambush, six for belt. first must not exceed the seven names, or the
        // range would run past the end.
        static const std::vector<std::string> names = {
            "Salvaged Power Cell",      "Salvaged Conductive Wiring", "Salvaged Proton Torpedo",
            "Salvaged Circuit Board",   "Salvaged Reinforced Frame",  "Salvaged Focusing Lens",
            "Salvaged Titanium Plating"};
        return {names.begin(), names.begin() + static_cast<std::ptrdiff_t>(first)};
    }

    void expect_salvage_from(const MissionRewards& r, std::size_t n, std::size_t first) {
        // A wrong count ends this helper and fails the test, but the caller carries on with its
        // next line.
        ASSERT_EQ(r.items.size(), n);
        const auto allowed = salvage_names(first);
        for (const auto& name : r.items) {
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), name), allowed.end()) << name;
            const bool held = std::any_of(st().items.begin(), st().items.end(),
                                          [&](const Item& it) { return it.name == name; });
            EXPECT_TRUE(held) << name;
        }
    }
};

}  // namespace

TEST_F(SpaceTest, ANewGameOpensOnlyThePatrolAndEachWinOpensTheNext) {
    const std::vector<std::string> ids = {"patrol", "ambush", "belt", "outpost", "dreadnought"};
    for (const auto& id : ids)
        EXPECT_EQ(space().mission_state(id),
                  id == "patrol" ? MissionState::open : MissionState::locked)
            << id;
    // An unknown id reads as locked and raises no error.
    EXPECT_EQ(space().mission_state("nowhere"), MissionState::locked);

    space().finish_mission("patrol", win(0));
    EXPECT_EQ(space().mission_state("patrol"), MissionState::cleared);
    EXPECT_EQ(space().mission_state("ambush"), MissionState::open);
    EXPECT_EQ(space().mission_state("belt"), MissionState::locked);
    // A loss opens nothing.
    space().finish_mission("ambush", loss(5, 0.9));
    // Even 0.9 of the way is no win: the next mission looks at whether the one before was cleared,
    // not at its progress.
    EXPECT_EQ(space().mission_state("belt"), MissionState::locked);
}

TEST_F(SpaceTest, AFirstPatrolWinPaysAndSalvagesOneOfTheFirstFour) {
    st().credits = 1000;
    Kinds kinds(*game);
    const MissionRewards r = space().finish_mission("patrol", win(30, 4200));
    EXPECT_EQ(r.error, "");
    // A first win of the patrol pays 600 plus 6 for each hit, so 30 hits give 600 + 180 = 780.
    EXPECT_EQ(r.credits, 780);
    EXPECT_EQ(r.xp, 120);
    EXPECT_FALSE(r.medal);
    EXPECT_TRUE(r.first);
    EXPECT_EQ(r.fee, 0);
    // One item, drawn from the first four names of the list.
    expect_salvage_from(r, 1, 4);
    EXPECT_EQ(st().credits, 1780);
    EXPECT_EQ(st().space.pilot_xp, 120);
    EXPECT_EQ(st().space.cleared, std::vector<std::string>{"patrol"});
    EXPECT_EQ(st().space.best.at("patrol"), 4200);
    EXPECT_TRUE(st().space.medals.empty());
    // The list also fixes the order in which the events go out, with one of each kind for the
    // whole booking.
    EXPECT_EQ(kinds.list, (std::vector<std::string>{"credits", "items", "space"}));
}

TEST_F(SpaceTest, TheBeltMedalPaysOnceAndItsRepeatWinPaysHalf) {
    st().credits = 0;
    // The belt is booked in a new game with nothing cleared, since finish_mission does not ask for
    // the missions before it. That is why cleared holds the belt alone at the end.
    const MissionRewards first = space().finish_mission("belt", win(56));
    EXPECT_EQ(space().medal_target("belt"), 56);
    EXPECT_EQ(first.credits, 3708);
    EXPECT_EQ(first.xp, 292);
    // 56 hits equal the target, so reaching it is enough for the medal.
    EXPECT_TRUE(first.medal);
    EXPECT_TRUE(first.first);
    expect_salvage_from(first, 3, 6);
    EXPECT_EQ(st().space.medals, std::vector<std::string>{"belt"});

    const MissionRewards again = space().finish_mission("belt", win(56));
    // The two wins differ by 1,800, which is the medal's pay together with the part a repeat
    // loses. 1,908 is still more than half of 3,708, so the halving does not touch everything a
    // win pays.
    EXPECT_EQ(again.credits, 1908);
    EXPECT_FALSE(again.medal);
    EXPECT_FALSE(again.first);
    expect_salvage_from(again, 2, 6);
    EXPECT_EQ(st().space.medals, std::vector<std::string>{"belt"});
    EXPECT_EQ(st().space.cleared, std::vector<std::string>{"belt"});
    EXPECT_EQ(st().credits, 3708 + 1908);
}

TEST_F(SpaceTest, ALossPaysForItsProgressLessTheRepairs) {
    struct Case {
        const char* name;
        const char* mission;
        bool ship;
        int64_t credits;
        int64_t hits;
        double progress;
        // fee is what was really taken, not what the repairs would have cost, so after is always
        // credits + pay - fee.
        int64_t pay, xp, fee, after;
    };
    // The pay is added before the fee is taken. Ambush half way: 500 + 130 - 120 = 510. With 30
    // credits, 30 + 10 = 40 is all there is, so the fee stops at 40 and leaves 0. Without a ship
    // the same flight ends at 500 + 130 = 630.
    const Case cases[] = {
        {"ambush half way", "ambush", true, 500, 10, 0.5, 130, 30, 120, 510},
        {"nothing at 0 credits", "patrol", true, 0, 0, 0.0, 0, 0, 0, 0},
        {"the fee takes no more than there is", "patrol", true, 30, 5, 0.0, 10, 5, 40, 0},
        {"no ship, no repairs", "ambush", false, 500, 10, 0.5, 130, 30, 0, 630},
    };
    for (const Case& c : cases) {
        // Each case needs a new game, or the ship, credits and pilot record of the case before
        // would leak into it.
        fresh_dir();
        start_game();
        if (c.ship) equip_starfighter();
        st().credits = c.credits;
        const MissionRewards r = space().finish_mission(c.mission, loss(c.hits, c.progress));
        EXPECT_EQ(r.credits, c.pay) << c.name;
        EXPECT_EQ(r.xp, c.xp) << c.name;
        EXPECT_EQ(r.fee, c.fee) << c.name;
        EXPECT_EQ(st().credits, c.after) << c.name;
        EXPECT_TRUE(r.items.empty()) << c.name;
        EXPECT_TRUE(st().space.cleared.empty()) << c.name;
    }
}

TEST_F(SpaceTest, AShipWithoutWorthCostsNothingToRepair) {
    const std::string uid = equip_starfighter();
    // The repair fee depends on the ship's value. A negative value must end at a fee of 0, since a
    // negative fee would hand the player credits for a lost flight.
    for (auto& it : st().items)
        if (it.uid == uid) it.value = -5000;
    st().credits = 100;
    const MissionRewards r = space().finish_mission("patrol", loss(0, 0.0));
    EXPECT_EQ(r.fee, 0);
    EXPECT_EQ(st().credits, 100);
}

TEST_F(SpaceTest, SpentTorpedoesComeFromTheStrongestStacksFirst) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> stacks;  // count, bomb, in item order
        int64_t used;
        std::vector<std::pair<int, int>> left;
    };
    // Three used of {2, 20} and {2, 35} take both of the strong ones and one weak one, which
    // leaves {1, 20}. Using more than is held empties the stacks and stops there, and an emptied
    // stack disappears from the list instead of staying with a count of 0.
    const Case cases[] = {
        {"three used of two stacks of one", {{1, 35}, {1, 35}}, 3, {}},
        {"the strong stack goes before the weak", {{2, 20}, {2, 35}}, 3, {{1, 20}}},
        {"none used", {{2, 20}}, 0, {{2, 20}}},
        {"a wild count stops at what is held", {{4, 35}}, 2000000000, {}},
    };
    for (const Case& c : cases) {
        fresh_dir();
        start_game();
        for (const auto& [count, bomb] : c.stacks) add_torpedoes(count, bomb);
        MissionResult res = loss(0, 0.0);
        // Set on a lost flight on purpose: torpedoes that were fired are gone whatever the
        // outcome.
        res.bombs_used = c.used;
        space().finish_mission("patrol", res);
        std::vector<std::pair<int, int>> left;
        for (const Item& it : space().torpedoes()) left.emplace_back(it.count, it.bomb);
        EXPECT_EQ(left, c.left) << c.name;
    }
}

TEST_F(SpaceTest, BestScoresOnlyRise) {
    // A lost flight sets a best score too. 3,000 from a loss stands against the win with 2,000,
    // and gives way to the 3,500 of a later loss.
    space().finish_mission("patrol", loss(0, 0.2, 3000));
    EXPECT_EQ(st().space.best.at("patrol"), 3000);
    space().finish_mission("patrol", win(0, 2000));
    EXPECT_EQ(st().space.best.at("patrol"), 3000);
    space().finish_mission("patrol", loss(0, 0.4, 3500));
    EXPECT_EQ(st().space.best.at("patrol"), 3500);
}

TEST_F(SpaceTest, TheXpMultiplierScalesPilotXpButNotTheRewards) {
    game->dev_set(DevKey::xp_mult, 2.0);
    const MissionRewards r = space().finish_mission("patrol", win(0));
    // The reward reports the plain 60 while the pilot is credited 60 x 2 = 120, so the two numbers
    // may differ whenever the multiplier is not 1.
    EXPECT_EQ(r.xp, 60);
    EXPECT_EQ(st().space.pilot_xp, 120);
}

TEST_F(SpaceTest, ALaunchNeedsAShipAndAStarport) {
    EXPECT_EQ(space().launch_block(),
              "No starship equipped. Buy one at a city Shipwright's Office or build one as a "
              "Shipwright.");
    equip_starfighter();
    // A new player already stands where launching is allowed, so the ship was the one thing
    // missing.
    EXPECT_EQ(space().launch_block(), "");
    game->world.set_pos({-3500, 2500});  // Dustwell, a village
    EXPECT_EQ(space().launch_block(), "Launch from Kessra's starport (Port Halvek).");
    game->world.set_pos({4000, -4000});  // the wilds
    EXPECT_EQ(space().launch_block(), "Launch from Kessra's starport (Port Halvek).");
    // Free travel lifts the rule about the place; the position is still in the wilds and the ship
    // is still equipped.
    game->dev_set(DevKey::free_travel, true);
    EXPECT_EQ(space().launch_block(), "");
}

TEST_F(SpaceTest, AnUnknownMissionIsRefusedAndChangesNothing) {
    add_torpedoes(3, 35);
    st().credits = 500;
    // A copy, not a reference, so that it keeps the state from before the call. The torpedoes and
    // the 2 reported as used are there so that a wrongly booked flight would show in the
    // comparison.
    const GameState before = st();
    Kinds kinds(*game);
    MissionResult res = win(40);
    res.bombs_used = 2;
    const MissionRewards r = space().finish_mission("nowhere", res);
    EXPECT_NE(r.error, "");
    EXPECT_EQ(r.credits, 0);
    EXPECT_TRUE(kinds.list.empty());
    EXPECT_TRUE(same_state(st(), before));
}

TEST_F(SpaceTest, AFlownFlightIsBookedOnce) {
    equip_starfighter();
    add_torpedoes(5, 35);
    auto sim = space().make_flight("patrol", 7);
    ASSERT_TRUE(sim);
    // The seed 7 and the fixed step make the scripted pilot fly the same way on each run, so the
    // win required below does not depend on luck.
    fly_scripted(*sim, 1.0 / 60.0);
    ASSERT_EQ(sim->state(), FlightState::won);

    const MissionRewards r = space().finish_mission("patrol", sim->result());
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.credits, 600 + 6 * sim->hits());
    // A stack that was used up is no longer listed, so an empty list has to be read as 0 before
    // the first entry is looked at.
    EXPECT_EQ(space().torpedoes().empty() ? 0 : space().torpedoes()[0].count,
              5 - sim->bombs_used());
    const GameState after = st();

    // A result taken from a flight can be booked a single time, and the second attempt fails with
    // an error and leaves the state as it was. Results built by win and loss carry no such limit,
    // which other tests use to repeat a mission.
    const MissionRewards twice = space().finish_mission("patrol", sim->result());
    EXPECT_NE(twice.error, "");
    EXPECT_EQ(twice.credits, 0);
    EXPECT_TRUE(same_state(st(), after));
}

TEST_F(SpaceTest, AFlightTakesTheShipTorpedoesAndGodMode) {
    const std::string uid = equip_starfighter();
    for (auto& it : st().items)
        if (it.uid == uid) it.twin = true;
    add_torpedoes(2, 35);
    add_torpedoes(1, 50);
    // An unknown mission gives an empty pointer instead of a flight.
    EXPECT_FALSE(space().make_flight("nowhere"));
    auto sim = space().make_flight("belt");
    ASSERT_TRUE(sim);
    EXPECT_EQ(sim->tier(), 3);
    EXPECT_TRUE(sim->twin());
    EXPECT_EQ(sim->hull_max(), 80.0);
    // The count is the sum over the stacks, 2 + 1. The stack of 50 was added last but heads
    // bomb_power, which is sorted with the strongest first.
    EXPECT_EQ(sim->bombs_left(), 3);
    EXPECT_EQ(sim->bomb_power()[0].power, 50.0);
    game->dev_set(DevKey::god_mode, true);
    // A new flight is made after god mode is switched on, because the hull is handed over when
    // make_flight builds the flight.
    EXPECT_EQ(space().make_flight("belt")->hull(), 99999.0);
}

TEST_F(SpaceTest, SalvageIsBuiltLikeAFinishedCraft) {
    // Repeat wins of the ambush salvage one item each, from the first five of the list.
    space().finish_mission("ambush", win(0));
    std::map<std::string, int> seen;
    for (int i = 0; i < 40; ++i) {
        const MissionRewards r = space().finish_mission("ambush", win(0));
        ASSERT_EQ(r.items.size(), 1u);
        ++seen[r.items[0]];
    }
    // Forty draws from five names should show at least four of them; fewer would point to a draw
    // that does not reach the whole range.
    EXPECT_GE(seen.size(), 4u);
    for (const Item& it : st().items) {
        // rfind from position 0 tests for a prefix, which skips what the player held from the
        // start.
        if (it.name.rfind("Salvaged ", 0) != 0) continue;
        // Quality from [0.3, 0.6) plus 0.06 per tier, every property at it.
        EXPECT_GE(it.quality, 0.42) << it.name;
        // For the ambush at tier 2 the range is 0.3 + 0.12 to 0.6 + 0.12, with the upper end left
        // out.
        EXPECT_LT(it.quality, 0.72) << it.name;
        for (const auto& [k, v] : it.props) EXPECT_EQ(v, it.quality) << it.name << " " << k;
        // Without a stack key, salvaged items stay apart from other stacks.
        EXPECT_TRUE(it.stack_key.empty());
        if (it.schem == "torpedo_pack") {
            EXPECT_EQ(it.kind, ItemKind::ordnance);
            EXPECT_EQ(it.count, 3);
            // The bomb value is a whole number, so it may lie up to 0.5 from the exact one; the
            // extra 0.01 is for floating point. A quality of 0.5 gives 60.
            EXPECT_NEAR(it.bomb, 30 + 60 * it.quality, 0.51);
        } else {
            EXPECT_EQ(it.kind, ItemKind::component) << it.name;
            EXPECT_EQ(it.count, 1) << it.name;
        }
        EXPECT_GT(it.value, 0) << it.name;
    }
}

TEST_F(SpaceTest, AnOlderSpaceRecordGainsItsMissingKeys) {
    st().space.cleared = {"patrol"};
    ASSERT_TRUE(game->save_game());
    // The game is let go before its save is edited, so that the edited file is what the next start
    // reads.
    game.reset();
    json j = json::parse(std::ifstream(save_path()));
    // This replaces the whole space record, leaving out best and medals. The outer braces become
    // an object because each element is a pair starting with a string, while the two mission names
    // become an array.
    j["space"] = {{"pilot_xp", 250.0}, {"cleared", {"patrol", "ambush"}}};
    // The temporary stream closes at the end of this statement, so the file is complete before
    // start_game opens it.
    std::ofstream(save_path(), std::ios::trunc) << j.dump();

    start_game();
    EXPECT_EQ(st().space.pilot_xp, 250);
    EXPECT_EQ(st().space.cleared, (std::vector<std::string>{"patrol", "ambush"}));
    EXPECT_TRUE(st().space.best.empty());
    EXPECT_TRUE(st().space.medals.empty());
    // The belt is open because the edited record lists the ambush as cleared; the state follows
    // from that list.
    EXPECT_EQ(space().mission_state("belt"), MissionState::open);
    ASSERT_TRUE(game->save_game());
    const json saved = json::parse(std::ifstream(save_path()))["space"];
    // The empty values are written as an object and an array because plain empty braces would give
    // null, and the saved record must hold the right type for each key.
    EXPECT_EQ(saved, json({{"pilot_xp", 250},
                           {"cleared", {"patrol", "ambush"}},
                           {"best", json::object()},
                           {"medals", json::array()}}));
}
