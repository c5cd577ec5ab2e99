// Resource spawns: the set a new game starts with, how records are drawn, replacement of ended
// spawns, cleanup, and the concentration field.

#include <cctype>
#include <cmath>
#include <set>

#include "game_fixture.h"

namespace {

int live_count(const Game& g, const std::string& planet, const std::string& cls) {
    int n = 0;
    for (const auto& [id, sp] : state_of(g).spawns)
        if (sp.planet == planet && sp.cls == cls && g.world.is_active(sp)) ++n;
    return n;
}

// A spawn of one hotspot, placed by hand so the field can be computed on paper.
ResourceSpawn hand_spawn(Game& g, const std::string& id, const std::string& planet,
                         std::vector<std::array<double, 4>> blobs, int seed) {
    ResourceSpawn sp;
    sp.id = id;
    sp.name = "Handmade";
    sp.cls = "iron";
    sp.planet = planet;
    sp.attrs = {{"OQ", 500}};
    sp.start = g.gt() - 10;
    sp.end = g.gt() + 1e6;
    sp.blobs = std::move(blobs);
    sp.seed = seed;
    state_of(g).spawns[id] = sp;
    return sp;
}

// Every field of a spawn's record, so two ways of making the same spawn can be told apart.
void expect_same_spawn(const ResourceSpawn& got, const ResourceSpawn& want) {
    SCOPED_TRACE(want.id);
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.cls, want.cls);
    EXPECT_EQ(got.planet, want.planet);
    EXPECT_EQ(got.attrs, want.attrs);
    EXPECT_EQ(got.start, want.start);
    EXPECT_EQ(got.end, want.end);
    EXPECT_EQ(got.blobs, want.blobs);
    EXPECT_EQ(got.seed, want.seed);
}

}  // namespace

using SpawnTest = GameFixture;

TEST_F(SpawnTest, NewGameHoldsEveryPlanetAtFullStrength) {
    Game& g = start_game();
    const std::map<std::string, int> per_planet = {{"kessra", 39}, {"valun", 39}, {"orrin", 41}};
    int total = 0;
    for (const auto& planet : g.db.PLANET_ORDER) {
        int n = 0;
        for (const auto& [id, sp] : state_of(g).spawns)
            n += sp.planet == planet && g.world.is_active(sp);
        EXPECT_EQ(n, per_planet.at(planet)) << planet;
        total += n;
        for (const auto& cls : g.db.PLANETS.at(planet).classes)
            EXPECT_EQ(live_count(g, planet, cls), 2) << planet << " " << cls;
        for (const auto& cls : g.db.CREATURE_CLASSES.at(planet))
            EXPECT_EQ(live_count(g, planet, cls), 1) << planet << " " << cls;
    }
    EXPECT_EQ(total, 119);
    EXPECT_EQ(state_of(g).spawns.size(), 119u);

    std::set<std::string> names;
    for (const auto& [id, sp] : state_of(g).spawns) {
        names.insert(sp.name);
        if (sp.name.rfind("Spawn", 0) != 0) {
            EXPECT_NE(std::find(state_of(g).names.begin(), state_of(g).names.end(), sp.name),
                      state_of(g).names.end());
        }
    }
    EXPECT_EQ(names.size(), 119u);
    EXPECT_EQ(state_of(g).names.size(), 119u);
}

TEST_F(SpawnTest, RecordsAreDrawnWithinTheirBounds) {
    Game& g = start_game();
    for (const auto& [id, sp] : state_of(g).spawns) {
        SCOPED_TRACE(id);
        EXPECT_EQ(id, sp.id);
        EXPECT_EQ(id[0], 'r');
        const ResourceClass& c = g.db.CLASSES.at(sp.cls);
        ASSERT_EQ(sp.attrs.size(), c.attrs.size());
        for (const auto& [code, range] : c.attrs) {
            ASSERT_TRUE(sp.attrs.count(code)) << code;
            EXPECT_GE(sp.attrs.at(code), range.low);
            EXPECT_LE(sp.attrs.at(code), range.high);
        }
        // Initial spawns are already partway through their lives, at most 70 % of the way.
        const double life = sp.end - sp.start;
        EXPECT_LE(sp.start, 0.0);
        EXPECT_GT(sp.end, 0.3 * life - 1e-6);
        const bool creature = g.db.is_creature_res(sp.cls);
        EXPECT_GE(life, (creature ? 12 : 4) * 3600.0);
        EXPECT_LE(life, (creature ? 120 : 216) * 3600.0);

        ASSERT_GE(sp.blobs.size(), 4u);
        ASSERT_LE(sp.blobs.size(), 8u);
        for (std::size_t i = 0; i < sp.blobs.size(); ++i) {
            const auto& b = sp.blobs[i];
            EXPECT_GE(b[0], -5400.0);
            EXPECT_LT(b[0], 5400.0);
            EXPECT_GE(b[1], -5400.0);
            EXPECT_LT(b[1], 5400.0);
            EXPECT_GE(b[2], 250.0);
            EXPECT_LT(b[2], 1100.0);
            EXPECT_GE(b[3], i == 0 ? 70.0 : 25.0);
            EXPECT_LT(b[3], i == 0 ? 100.0 : 85.0);
        }
        EXPECT_GE(sp.seed, 0);
        EXPECT_LE(sp.seed, 9999);

        ASSERT_GE(sp.name.size(), 5u);
        EXPECT_LE(sp.name.size(), 12u);
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(sp.name[0])));
        for (std::size_t i = 1; i < sp.name.size(); ++i)
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(sp.name[i]))) << sp.name;
    }
}

TEST_F(SpawnTest, AboutOneSpawnInEightIsGreat) {
    Game& g = start_game();
    // Igneous ore draws all seven attributes over 1 to 1000, so a great spawn has every one at
    // 550 or more; an ordinary spawn does that only about once in 270.
    const int n = 1600;
    int great = 0;
    for (int i = 0; i < n; ++i) {
        const ResourceSpawn sp = g.world.create_spawn("kessra", "igneous", false);
        bool all_high = true;
        for (const auto& [code, v] : sp.attrs) all_high = all_high && v >= 550;
        great += all_high;
        // Made during play, not back-dated.
        ASSERT_DOUBLE_EQ(sp.start, g.gt());
    }
    EXPECT_GT(great, n * 0.09);
    EXPECT_LT(great, n * 0.16);
}

TEST_F(SpawnTest, NotAClassOrPlanetMakesNoSpawn) {
    Game& g = start_game();
    const auto before = state_of(g).spawns.size();
    const auto next = state_of(g).next_id;
    EXPECT_TRUE(g.world.create_spawn("kessra", "metal", false).id.empty());  // inner class
    EXPECT_TRUE(g.world.create_spawn("kessra", "unobtainium", false).id.empty());
    EXPECT_TRUE(g.world.create_spawn("nowhere", "iron", false).id.empty());
    EXPECT_EQ(state_of(g).spawns.size(), before);
    EXPECT_EQ(state_of(g).next_id, next);
}

TEST_F(SpawnTest, EndedSpawnsAreReplacedAtTheNextTick) {
    Game& g = start_game();
    std::vector<std::string> ending;
    for (auto& [id, sp] : state_of(g).spawns)
        if (sp.planet == "valun" && sp.cls == "hardwood") {
            sp.end = g.gt() + 5.0;
            ending.push_back(id);
        }
    ASSERT_EQ(ending.size(), 2u);
    g.world.ensure_spawns(false);
    EXPECT_DOUBLE_EQ(g.world.next_spawn_check(), g.gt() + 5.0);

    Kinds kinds(g);
    g.advance(6.0);
    EXPECT_EQ(kinds.count("spawns"), 1);
    int fresh = 0;
    for (const auto& [id, sp] : state_of(g).spawns)
        if (sp.planet == "valun" && sp.cls == "hardwood" && g.world.is_active(sp)) {
            EXPECT_DOUBLE_EQ(sp.start, g.gt());
            ++fresh;
        }
    EXPECT_EQ(fresh, 2);
    // The ended ones are still known until a cleanup finds nothing that refers to them.
    for (const auto& id : ending) EXPECT_TRUE(state_of(g).spawns.count(id));

    // The next check falls at the earliest end of what is live now.
    double earliest = 1e300;
    for (const auto& [id, sp] : state_of(g).spawns)
        if (g.world.is_active(sp)) earliest = std::min(earliest, sp.end);
    EXPECT_DOUBLE_EQ(g.world.next_spawn_check(), earliest);

    // A tick with nothing ended creates nothing and says nothing.
    kinds.list.clear();
    EXPECT_FALSE(g.world.ensure_spawns(false));
    EXPECT_EQ(kinds.count("spawns"), 0);
}

TEST_F(SpawnTest, CleanupKeepsEndedSpawnsThatSomethingRefersTo) {
    Game& g = start_game();
    std::vector<std::string> ids;
    for (const auto& [id, sp] : state_of(g).spawns)
        if (ids.size() < 5) ids.push_back(id);
    for (const auto& id : ids) state_of(g).spawns[id].end = g.gt() - 1.0;  // all five have ended

    state_of(g).inventory[ids[0]] = 12;
    Harvester h;
    h.uid = "h900";
    h.spawn = ids[1];
    state_of(g).harvesters.push_back(h);
    Blueprint bp;
    bp.id = "b901";
    bp.choices.push_back({.type = "res", .spawn = ids[2], .schem = "", .qty = 3});
    state_of(g).blueprints.push_back(bp);
    state_of(g).last_survey.spawn = ids[3];  // a survey alone does not keep a spawn

    g.world.cleanup_spawns();
    EXPECT_TRUE(state_of(g).spawns.count(ids[0]));
    EXPECT_TRUE(state_of(g).spawns.count(ids[1]));
    EXPECT_TRUE(state_of(g).spawns.count(ids[2]));
    EXPECT_FALSE(state_of(g).spawns.count(ids[3]));
    EXPECT_FALSE(state_of(g).spawns.count(ids[4]));
    // Live spawns are never pruned.
    EXPECT_EQ(state_of(g).spawns.size(), 119u - 2u);

    // Once the stack is used up, its spawn goes at the next cleanup.
    ASSERT_TRUE(g.world.remove_resource(ids[0], 12));
    g.world.cleanup_spawns();
    EXPECT_FALSE(state_of(g).spawns.count(ids[0]));
}

// Ids are matched whole, whether the id counter wrote them or an older or edited save did: "r07"
// and "ore-3" are other spawns than "r7" and "ore-4".
TEST_F(SpawnTest, CleanupMatchesEveryKindOfIdWhole) {
    Game& g = start_game();
    const std::vector<std::string> ids = {"r7", "r07", "ore-3", "ore-4", "r12", "r120"};
    for (const auto& id : ids) {
        hand_spawn(g, id, "kessra", {{0.0, 0.0, 500.0, 80.0}}, 1);
        state_of(g).spawns[id].end = g.gt() - 1.0;
    }
    state_of(g).inventory["ore-3"] = 4;
    Harvester h;
    h.uid = "h900";
    h.spawn = "r07";
    state_of(g).harvesters.push_back(h);
    Blueprint bp;
    bp.id = "b901";
    bp.choices.push_back({.type = "res", .spawn = "r120", .schem = "", .qty = 3});
    state_of(g).blueprints.push_back(bp);

    g.world.cleanup_spawns();
    const std::set<std::string> kept = {"r07", "ore-3", "r120"};
    for (const auto& id : ids) EXPECT_EQ(state_of(g).spawns.count(id), kept.count(id)) << id;
}

// A batch of new spawns (the top-up after an absence) checks each name against the recent ones
// in a table of its own; the spawns and names it makes are those that making the same spawns one
// by one makes. The list is set up so that the batch's first choice is fresh, its second is the
// oldest recent name, which the first pushes out of the window, and its third is recent.
TEST_F(SpawnTest, ABatchNamesSpawnsAsMakingThemOneByOneDoes) {
    Game& g = start_game();
    // Every spawn of the game ends, so the top-up makes a full set.
    for (auto& [id, sp] : state_of(g).spawns) sp.end = g.gt() - 1.0;
    const GameState ended = state_of(g);
    const Rng rng = GameTestAccess::rng(g);
    auto made_since = [&](const GameState& before) {
        std::vector<ResourceSpawn> out;
        for (const auto& [id, sp] : g.state().spawns)
            if (!before.spawns.count(id)) out.push_back(sp);
        std::sort(out.begin(), out.end(), [](const ResourceSpawn& a, const ResourceSpawn& b) {
            return std::stoll(a.id.substr(1)) < std::stoll(b.id.substr(1));
        });
        return out;
    };

    // The names an unhindered top-up picks.
    ASSERT_TRUE(g.world.ensure_spawns(true));
    const std::vector<ResourceSpawn> free = made_since(ended);
    ASSERT_GT(free.size(), 50u);

    GameState start = ended;
    start.names.clear();
    start.names.push_back(free[2].name);  // old enough not to count
    start.names.push_back(free[1].name);  // the oldest of the window
    for (int i = 0; i < 599; ++i) {
        // Fillers, one of them twice and one longer than any spawn's name.
        start.names.push_back(i == 7 ? std::string("Filler1") : "Filler" + std::to_string(i));
        if (i == 300) start.names.back() = "AVeryLongHandEditedName";
    }
    start.names[400] = free[3].name;  // recent
    ASSERT_EQ(start.names.size(), World::NAMES_KEPT + 1);

    state_of(g) = start;
    GameTestAccess::rng(g) = rng;
    ASSERT_TRUE(g.world.ensure_spawns(true));
    const std::vector<ResourceSpawn> batch = made_since(start);
    const std::vector<std::string> batch_names = g.state().names;
    ASSERT_GT(batch.size(), 3u);
    EXPECT_EQ(batch[0].name, free[0].name);
    EXPECT_EQ(batch[1].name, free[1].name);
    for (const auto& sp : batch) EXPECT_NE(sp.name, free[3].name);

    state_of(g) = start;
    GameTestAccess::rng(g) = rng;
    for (const auto& sp : batch) g.world.create_spawn(sp.planet, sp.cls, true);
    const std::vector<ResourceSpawn> single = made_since(start);
    ASSERT_EQ(single.size(), batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i) expect_same_spawn(single[i], batch[i]);
    EXPECT_EQ(g.state().names, batch_names);
}

TEST_F(SpawnTest, ForgottenRecordsTakeNewSpawnsAsFreshRecordsDo) {
    Game& g = start_game();
    // Every spawn ends; some of the records are given shapes no class has (more attribute
    // codes, none, other codes, its class's codes but one, many hotspots, long texts), which the
    // new spawns drawn into them must not keep a trace of.
    int k = 0;
    for (auto& [id, sp] : state_of(g).spawns) {
        sp.end = g.gt() - 1.0;
        switch (k++ % 6) {
            case 0:
                sp.attrs = {{"AA", 1}, {"CD", 2}, {"DR", 3}, {"HR", 4},  {"MA", 5}, {"OQ", 6},
                            {"PE", 7}, {"SR", 8}, {"UT", 9}, {"ZZ", 10}, {"FL", 11}};
                break;
            case 1:
                sp.attrs.clear();
                break;
            case 2:
                sp.attrs = {{"QQ", 1}, {"XX", 2}};
                sp.blobs.assign(30, {1.0, 2.0, 3.0, 4.0});
                break;
            case 3:
                sp.name = "AVeryLongHandEditedNameIndeed";
                sp.cls = "a_class_name_longer_than_any_real_one";
                sp.planet = "somewhere_else_entirely";
                break;
            case 4: {
                // As many codes as the class, the same up to the middle one.
                auto& list = sp.attrs.entries();
                list.erase(list.begin() + static_cast<long>(list.size() / 2));
                sp.attrs["ZZ"] = 7;
                break;
            }
            default:
                break;
        }
    }
    // An ended record someone holds, under the id the top-up hands out first: the new spawn
    // is drawn over it.
    const std::string taken = "r" + std::to_string(state_of(g).next_id);
    state_of(g).spawns[taken] = state_of(g).spawns.begin()->second;
    state_of(g).spawns[taken].id = taken;
    state_of(g).inventory[taken] = 3;
    const GameState ended = state_of(g);
    const Rng rng = GameTestAccess::rng(g);

    // This world keeps the records it forgets and draws the new spawns into them.
    g.world.cleanup_spawns();
    ASSERT_TRUE(g.world.ensure_spawns(true));
    const GameState recycled = g.state();

    // Another world, with nothing to spare, makes every spawn in a record of its own.
    Game fresh(shared_db(), options(false));
    state_of(fresh) = ended;
    for (const auto& [id, sp] : ended.spawns)
        if (!recycled.spawns.count(id)) state_of(fresh).spawns.erase(id);
    GameTestAccess::rng(fresh) = rng;
    ASSERT_TRUE(fresh.world.ensure_spawns(true));

    ASSERT_EQ(fresh.state().spawns.size(), recycled.spawns.size());
    EXPECT_EQ(fresh.state().spawns.at(taken).name, recycled.spawns.at(taken).name);
    EXPECT_GT(recycled.spawns.at(taken).end, g.gt());
    auto a = fresh.state().spawns.begin();
    for (const auto& [id, sp] : recycled.spawns) {
        SCOPED_TRACE(id);
        expect_same_spawn(sp, (a++)->second);
    }
    EXPECT_EQ(fresh.state().names, recycled.names);
    EXPECT_EQ(fresh.state().next_id, recycled.next_id);
}

TEST_F(SpawnTest, TheOldestNameMakesRoomForTheSixHundredAndFirst) {
    Game& g = start_game();
    state_of(g).names.clear();
    for (int i = 0; i < 600; ++i) state_of(g).names.push_back("Old" + std::to_string(i));
    const ResourceSpawn sp = g.world.create_spawn("kessra", "iron", false);
    ASSERT_EQ(state_of(g).names.size(), 600u);
    EXPECT_EQ(state_of(g).names.front(), "Old1");
    EXPECT_EQ(state_of(g).names.back(), sp.name);
}

TEST_F(SpawnTest, ConcentrationField) {
    Game& g = start_game();
    // (0, -3500) on Valun lies beyond every settlement's reach; with seed 0 the ripple there is
    // sin(0) x cos(..) + 1, times 3: exactly 3.
    const ResourceSpawn ripple_only = hand_spawn(g, "r9001", "valun", {}, 0);
    EXPECT_DOUBLE_EQ(g.world.civ_factor("valun", 0, -3500), 1.0);
    EXPECT_DOUBLE_EQ(g.world.concentration(ripple_only, 0, -3500), 3.0);

    const ResourceSpawn peak = hand_spawn(g, "r9002", "valun", {{0, -3500, 500, 40}}, 0);
    EXPECT_DOUBLE_EQ(g.world.concentration(peak, 0, -3500), 43.0);
    // One radius out the hotspot has fallen to exp(-1/2) of its peak.
    EXPECT_NEAR(
        g.world.concentration(peak, 500, -3500) - g.world.concentration(ripple_only, 500, -3500),
        40.0 * std::exp(-0.5), 1e-9);

    // The field never goes above 100, however hotspot and ripple stack up.
    const double ripple =
        g.world.concentration(hand_spawn(g, "r9003", "valun", {}, 1234), 0, -3500);
    ASSERT_GT(ripple, 1.0);
    const ResourceSpawn hot = hand_spawn(g, "r9004", "valun", {{0, -3500, 800, 99.0}}, 1234);
    EXPECT_DOUBLE_EQ(g.world.concentration(hot, 0, -3500), 100.0);

    // Far from every hotspot in the wilds only the ripple is left; at a city's centre even a
    // full hotspot is thinned to its civilisation minimum.
    for (const auto& [id, sp] : state_of(g).spawns) {
        if (sp.planet != "kessra") continue;
        const double city = g.world.concentration(sp, 0, 0);
        EXPECT_GE(city, 0.0);
        EXPECT_LE(city, 106.0 * 0.06 + 1e-12);
    }
    const ResourceSpawn far = hand_spawn(g, "r9006", "kessra", {{5000, -5000, 300, 90}}, 77);
    for (double x : {-5900.0, -5000.0, -4100.0}) {
        const double c = g.world.concentration(far, x, -5800);
        EXPECT_GE(c, 0.0);
        EXPECT_LE(c, 6.0);
    }
}

TEST_F(SpawnTest, ActiveSpawnsAreLiveOnesOfOnePlanetAndToolSorted) {
    Game& g = start_game();
    auto list = g.world.active_spawns("kessra", "mineral");
    // Kessra's mineral classes: iron, copper, igneous, crystal, radioactive, aurum, metamorphic,
    // amorphous, two of each.
    ASSERT_EQ(list.size(), 16u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].planet, "kessra");
        EXPECT_EQ(g.db.tool_of(list[i].cls), "mineral");
        if (i == 0) continue;
        const std::string a = g.db.class_name_of(list[i - 1].cls);
        const std::string b = g.db.class_name_of(list[i].cls);
        EXPECT_LE(a, b);
        if (a == b) {
            EXPECT_GE(list[i - 1].attrs.at("OQ"), list[i].attrs.at("OQ"));
        }
    }
    EXPECT_EQ(list.front().cls, "amorphous");  // "Amorphous Gem" sorts first

    state_of(g).spawns[list.front().id].end = g.gt();  // ends now
    EXPECT_EQ(g.world.active_spawns("kessra", "mineral").size(), 15u);
    EXPECT_TRUE(g.world.active_spawns("nowhere", "mineral").empty());
}

TEST_F(SpawnTest, AttrLineFollowsTheAttributeOrder) {
    Game& g = start_game();
    ResourceSpawn sp;
    sp.cls = "radioactive";
    sp.attrs = {{"PE", 812}, {"OQ", 5}, {"DR", 300}};
    EXPECT_EQ(g.world.attr_line(sp), "OQ 5  DR 300  PE 812");
}
