// Numbers that do not fit: counts, credits, experience and times a save can hold but the rules
// cannot, ids the counter would hand out twice, and operations asked to add past the end of an
// integer. Every one loads at the nearest value its field can hold, or plays on at its limit;
// none wraps, none collides.

#include <cmath>
#include <limits>
#include <set>

#include "harvester_fixture.h"
#include "model/numbers.h"
#include "save_files.h"

using namespace save_files;

class HostileNumberTest : public HarvesterFixture {
  protected:
    // A start on the save of a new game changed by `edit`.
    Game& start_on(const std::function<void(json&)>& edit) {
        fresh_dir();
        start_game();
        game.reset();
        json j = json::parse(read(save_path()));
        edit(j);
        write(save_path(), j.dump());
        return start_game();
    }

    // How many of every id the state holds.
    static std::vector<std::string> ids_of(const GameState& s) {
        std::vector<std::string> out;
        for (const auto& [id, sp] : s.spawns) out.push_back(id);
        for (const auto& it : s.items) out.push_back(it.uid);
        for (const auto& h : s.harvesters) out.push_back(h.uid);
        return out;
    }
};

TEST_F(HostileNumberTest, NumbersBeyondTheirFieldLoadAtTheNearestValueItCanHold) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::function<void(const GameState&)> check;
    };
    const uint64_t u64_max = std::numeric_limits<uint64_t>::max();
    const Case cases[] = {
        {"a count of 2^31", [](json& j) { j["items"][0]["count"] = int64_t{1} << 31; },
         [](const GameState& s) { EXPECT_EQ(s.items[0].count, MAX_COUNT); }},
        {"a count of 2^32 + 1", [](json& j) { j["items"][0]["count"] = (int64_t{1} << 32) + 1; },
         [](const GameState& s) { EXPECT_EQ(s.items[0].count, MAX_COUNT); }},
        {"a count of 0", [](json& j) { j["items"][0]["count"] = 0; },
         [](const GameState& s) { EXPECT_EQ(s.items[0].count, 1); }},
        {"credits of 2^64 - 1", [u64_max](json& j) { j["credits"] = u64_max; },
         [](const GameState& s) { EXPECT_EQ(s.credits, MAX_CREDITS); }},
        {"credits below 0", [](json& j) { j["credits"] = -40; },
         [](const GameState& s) { EXPECT_EQ(s.credits, 0); }},
        {"a stack of 2^31", [](json& j) { j["inventory"]["r1"] = int64_t{1} << 31; },
         [](const GameState& s) { EXPECT_EQ(s.inventory.at("r1"), MAX_COUNT); }},
        {"survey experience at the largest int",
         [](json& j) { j["survey_xp"] = std::numeric_limits<int>::max(); },
         [](const GameState& s) { EXPECT_EQ(s.survey_xp, MAX_XP); }},
        {"a clock of -1e308", [](json& j) { j["game_time"] = -1e308; },
         [](const GameState& s) { EXPECT_GE(s.game_time, 0.0); }},
        {"a time scale of 1e308", [](json& j) { j["time_scale"] = 1e308; },
         [](const GameState& s) { EXPECT_EQ(s.time_scale, 1.0); }},
        {"a quality of 7", [](json& j) { j["items"][0]["quality"] = 7.0; },
         [](const GameState& s) { EXPECT_EQ(s.items[0].quality, 1.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game& g = start_on(c.edit);
        EXPECT_TRUE(starting(dir, "ferrovane_save.json.bad-").empty());
        c.check(g.state());
        // What loaded is what the game saves and loads again.
        const json before = to_json(g.state());
        Game& again = restart_after(0.0);
        EXPECT_EQ(json::diff(before, to_json(again.state())), json::array());
    }
}

TEST_F(HostileNumberTest, AHugeHopperOrArmourBonusFromASaveStopsAtItsLimit) {
    Game& g = start_game();
    const std::string uid = place(g, "mineral", "iron", 50.0);
    state_of(g).harvesters[0].hopper = 1e300;
    Item cap = g.market.make_basic_gear("canvas_pants");
    ASSERT_TRUE(cap.b_hp.has_value());
    cap.b_hp = 1e300;
    g.items.add_item(cap);
    ASSERT_TRUE(g.save_game());

    Game& back = restart_after(0.0);
    EXPECT_EQ(back.state().harvesters[0].hopper, MAX_COUNT);
    const Item& loaded_cap = back.state().items.back();
    ASSERT_TRUE(loaded_cap.b_hp.has_value());
    EXPECT_EQ(back.gear.armor_bonus_text(loaded_cap), "Health +1000000");

    // The same numbers set in play rather than loaded.
    const std::string spawn = back.state().harvesters[0].spawn;
    state_of(back).harvesters[0].hopper = 1e300;
    EXPECT_EQ(back.harvesting.empty_hopper(uid).text.rfind("Collected 1000000000 units", 0), 0u);
    back.world.remove_resource(spawn, MAX_COUNT);
    state_of(back).harvesters[0].hopper = 1e300;
    EXPECT_EQ(back.harvesting.pickup_harvester(uid).text.rfind("Emptied 1000000000 units. ", 0),
              0u);
    EXPECT_EQ(back.world.units_of(spawn), MAX_COUNT);
    Item piece = back.state().items.back();
    piece.b_hp = 1e300;
    EXPECT_EQ(back.gear.armor_bonus_text(piece), "Health +2147483647");
}

TEST_F(HostileNumberTest, StacksItemsAndExperienceStopAtTheirLimit) {
    Game& g = start_game();
    const std::string spawn = g.state().spawns.begin()->first;
    g.world.add_resource(spawn, std::numeric_limits<int>::max());
    g.world.add_resource(spawn, 1);
    EXPECT_EQ(g.world.units_of(spawn), MAX_COUNT);

    // The starting stimpacks, then the same stack given more than it can hold.
    Item stims = g.market.make_basic_gear("stim");
    stims.count = std::numeric_limits<int>::max() - 1;
    g.items.add_item(stims);
    stims.count = 5;
    const Item held = g.items.add_item(stims);
    EXPECT_EQ(held.count, MAX_COUNT);

    state_of(g).survey_xp = MAX_XP - 3;
    g.add_xp("survey_xp", 10);
    EXPECT_EQ(g.state().survey_xp, MAX_XP);
    // A sample at the top of the experience range.
    const Vec2 p = wilds(g);
    g.world.set_pos(p);
    const std::string rich = deposit(g, "iron", p, 60.0, 100.0);
    g.dev_set(DevKey::sure_sample, true);
    EXPECT_EQ(g.world.sample(rich).text.find("Sampled"), 0u);
    EXPECT_EQ(g.state().survey_xp, MAX_XP);
    // A multiplier beyond the menu's is held to what a save keeps.
    g.dev_set(DevKey::xp_mult, 1e300);
    EXPECT_EQ(g.dev_f(DevKey::xp_mult), MAX_DEV_MULT);
    state_of(g).hunt_xp = MAX_XP - 1;
    g.add_xp("hunt_xp", 5);
    EXPECT_EQ(g.state().hunt_xp, MAX_XP);

    // Saved at its limits, the game loads as it was.
    const json before = to_json(g.state());
    ASSERT_TRUE(g.save_game());
    EXPECT_EQ(json::diff(before, to_json(restart_after(0.0).state())), json::array());
}

TEST_F(HostileNumberTest, ServiceTakesOnlyRealSpansAhead) {
    Game& g = start_game();
    place(g, "mineral", "iron", 50.0);
    state_of(g).harvesters[0].maint = 0.0;
    const int64_t credits = g.state().credits;
    const double inf = std::numeric_limits<double>::infinity();
    for (const double hours : {std::nan(""), inf, -inf, 0.0, -5.0, 1e300}) {
        SCOPED_TRACE(hours);
        const Harvesting::ServicePlan plan = g.harvesting.service_plan(hours);
        EXPECT_EQ(plan.harvesters, 0);
        EXPECT_EQ(plan.credits, 0);
        EXPECT_TRUE(g.harvesting.service_all(hours).empty());
        EXPECT_EQ(g.state().credits, credits);
    }
    EXPECT_GT(g.harvesting.service_plan(24.0).credits, 0);
    EXPECT_GT(g.harvesting.service_plan(Harvesting::UNTIL_DEPLETED).credits, 0);

    // A clock far behind every deposit's end makes the span until they end astronomical.
    state_of(g).game_time = -1e308;
    EXPECT_EQ(g.harvesting.service_plan(Harvesting::UNTIL_DEPLETED).credits,
              std::numeric_limits<int64_t>::max());
    EXPECT_NE(g.harvesting.service_all(Harvesting::UNTIL_DEPLETED).text.find("Not enough credits"),
              std::string::npos);
}

// A counter that is missing, behind the ids in use or at the end of its type would hand out an
// id in use again: an item sharing a uid, a new spawn written over one the player holds.
TEST_F(HostileNumberTest, TheIdCounterStartsAboveEveryIdInUse) {
    const std::vector<std::pair<const char*, std::function<void(json&)>>> cases = {
        {"missing", [](json& j) { j.erase("next_id"); }},
        {"behind", [](json& j) { j["next_id"] = 1; }},
        {"at the end of its type",
         [](json& j) { j["next_id"] = std::numeric_limits<int64_t>::max(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Without "equip" the load's migration hands out ids at once.
        Game& g = start_on([&](json& j) {
            c.second(j);
            j.erase("equip");
        });
        const int64_t next = g.state().next_id;
        EXPECT_LE(next, MAX_ID);
        for (const std::string& id : ids_of(g.state())) EXPECT_LT(id_number(id), next) << id;
        g.items.add_item(g.market.make_basic_gear("carbine"));
        const std::vector<std::string> ids = ids_of(g.state());
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    }

    // A month of play on a save without a counter: the deposits behind the player's stacks
    // stay what they were while new ones come and go.
    Game& g = start_on([](json& j) { j.erase("next_id"); });
    const std::string held = g.state().spawns.begin()->first;
    g.world.add_resource(held, 10);
    const ResourceSpawn before = g.state().spawns.at(held);
    for (int hour = 0; hour < 30 * 24; ++hour) g.advance(3600.0);
    ASSERT_TRUE(g.state().spawns.count(held));
    EXPECT_EQ(g.state().spawns.at(held).cls, before.cls);
    EXPECT_EQ(g.state().spawns.at(held).name, before.name);
    EXPECT_EQ(g.world.units_of(held), 10);
}
