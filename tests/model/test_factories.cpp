// Factories: buying one, its controls, production on the clock and in the catch-up, and that a
// step making many items at once gives what making them one by one gives.
#include <algorithm>
#include <memory>

#include "craft_fixture.h"
#include "model/numbers.h"
#include "model/save_writer.h"

class FactoryTest : public CraftFixture {
  protected:
    // A blueprint of `schem` whose resource slots take `stacks` in slot order and whose
    // component slots take any item of the slot's schematic.
    std::string blueprint(Game& g, const std::string& schem, std::vector<std::string> stacks) {
        const Schematic& sc = g.db.schem(schem);
        Blueprint bp;
        bp.id = g.new_id("b");
        bp.schem = schem;
        bp.name = sc.name + " (Q50)";
        std::size_t next = 0;
        std::map<std::string, double> values;
        for (const auto& p : sc.props) values[p.id] = 0.5;
        for (const auto& sl : sc.slots) {
            BlueprintChoice c;
            c.type = sl.type;
            c.qty = sl.qty;
            if (sl.is_res())
                c.spawn = stacks.at(next++);
            else
                c.schem = sl.schem;
            bp.choices.push_back(c);
        }
        bp.item = g.crafting._build_item(schem, values);
        bp.item.count = sc.yield;
        bp.item.stack_key = bp.id;
        state_of(g).blueprints.push_back(bp);
        return bp.id;
    }

    // A factory loaded with `bp`, `runs` queued, running.
    std::string factory(Game& g, const std::string& bp, int runs, bool start = true) {
        Factory f;
        f.uid = g.new_id("f");
        f.status = "Idle - load a blueprint";
        state_of(g).factories.push_back(f);
        EXPECT_TRUE(g.factories.load_blueprint(f.uid, bp).empty());
        if (runs > 0) g.factories.add_runs(f.uid, runs);
        if (start) {
            EXPECT_TRUE(g.factories.toggle_factory(f.uid).empty());
        }
        return f.uid;
    }

    const Factory& get(Game& g, const std::string& uid) {
        const Factory* f = g.factories.find_factory(uid);
        EXPECT_TRUE(f) << uid;
        return *f;
    }

    // A power cell's three stacks, `runs` runs' worth of each.
    std::vector<std::string> cell_stacks(Game& g, int runs) {
        return {stack(g, "radioactive", {{"PE", 500}}, 10 * runs),
                stack(g, "copper", {{"CD", 500}}, 10 * runs),
                stack(g, "inert_gas", {{"DR", 500}}, 5 * runs)};
    }
};

TEST_F(FactoryTest, FactoriesAreBoughtAtACityShipwright) {
    Game& g = start_game();
    ASSERT_TRUE(g.world.settlement_here());
    EXPECT_TRUE(g.factories.buy_factory().refused());
    state_of(g).credits = 7000;
    Kinds kinds(g);
    EXPECT_EQ(g.factories.buy_factory().text,
              "Factory constructed. Load a manufacturing blueprint in Ops.");
    EXPECT_EQ(g.state().credits, 1000);
    ASSERT_EQ(g.state().factories.size(), 1u);
    const Factory& f = g.state().factories[0];
    EXPECT_EQ(f.uid.front(), 'f');
    EXPECT_EQ(f.bp, "");
    EXPECT_EQ(f.runs, 0);
    EXPECT_FALSE(f.active);
    EXPECT_EQ(f.status, "Idle - load a blueprint");
    EXPECT_EQ(kinds.list, (std::vector<std::string>{"factories", "credits"}));
    g.dev_set(DevKey::free_buy, true);
    EXPECT_EQ(g.factories.buy_factory().text,
              "Factory constructed. Load a manufacturing blueprint in Ops.");
    EXPECT_EQ(g.state().credits, 1000);

    g.world.set_pos({5000.0, 5000.0});
    ASSERT_FALSE(g.world.settlement_here());
    EXPECT_EQ(g.factories.buy_factory().text,
              "Factories are commissioned at a city Shipwright's Office.");
    EXPECT_EQ(g.state().factories.size(), 2u);
}

TEST_F(FactoryTest, TheControlsRefuseInOrderAndAnnounceWhatTheyChange) {
    Game& g = start_game();
    const std::string f = factory(g, "", 0, false);
    EXPECT_EQ(g.factories.toggle_factory(f).text, "Load a blueprint first.");
    const std::vector<std::string> st = cell_stacks(g, 0);
    const std::string bp = blueprint(g, "power_cell", st);
    Kinds kinds(g);
    EXPECT_TRUE(g.factories.load_blueprint(f, bp).empty());
    EXPECT_EQ(get(g, f).status, "Ready - add runs and start");
    EXPECT_EQ(g.factories.toggle_factory(f).text, "Add runs first.");
    g.factories.add_runs(f, 5);
    g.factories.add_runs(f, 20);
    EXPECT_EQ(get(g, f).runs, 25);
    EXPECT_EQ(g.factories.toggle_factory(f).text, "Need 10 Stack " + st[0] + " (have 0)");
    EXPECT_FALSE(get(g, f).active);
    state_of(g).inventory[st[0]] = 10;
    state_of(g).inventory[st[1]] = 10;
    state_of(g).inventory[st[2]] = 5;
    EXPECT_TRUE(g.factories.toggle_factory(f).empty());
    EXPECT_TRUE(get(g, f).active);
    EXPECT_EQ(get(g, f).status, "Manufacturing");
    EXPECT_EQ(kinds.count("factories"), 4);  // loaded, two additions, started
    // Unknown factories and blueprints change nothing and say nothing.
    EXPECT_TRUE(g.factories.load_blueprint("f0", bp).empty());
    EXPECT_TRUE(g.factories.load_blueprint(f, "b0").empty());
    EXPECT_TRUE(g.factories.add_runs(f, 0).empty());
    EXPECT_EQ(kinds.count("factories"), 4);
    EXPECT_EQ(get(g, f).bp, bp);
    // Loading a blueprint into a running factory stops it and keeps its runs.
    g.factories.load_blueprint(f, bp);
    EXPECT_FALSE(get(g, f).active);
    EXPECT_EQ(get(g, f).runs, 25);
}

TEST_F(FactoryTest, AFactoryMakesItsRunsOnTheClockThenCompletes) {
    Game& g = start_game();
    const std::string bp = blueprint(g, "power_cell", cell_stacks(g, 10));
    const std::string f = factory(g, bp, 5);
    EXPECT_EQ(g.factories.item_build_time("power_cell"), 360.0);
    Kinds kinds(g);
    for (int i = 0; i < 30; ++i) g.advance(60.0);
    EXPECT_EQ(g.items.count_of_schem("power_cell"), 5);
    const auto made = std::count_if(g.state().items.begin(), g.state().items.end(),
                                    [&](const Item& it) { return it.stack_key == bp; });
    EXPECT_EQ(made, 1);
    EXPECT_EQ(get(g, f).runs, 0);
    EXPECT_EQ(get(g, f).status, "Run complete");
    EXPECT_EQ(get(g, f).progress, 0.0);
    EXPECT_FALSE(get(g, f).active);
    // One notice of each kind per step that made something or stopped.
    EXPECT_EQ(kinds.count("factories"), 5);
    EXPECT_EQ(kinds.count("items"), 5);
}

TEST_F(FactoryTest, OneLongStepMakesEveryItemItPaysFor) {
    Game& g = start_game();
    const std::string water = stack(g, "water", {{"PE", 500}}, 1000);
    const std::string fiber = stack(g, "fiber", {{"FL", 500}}, 1000);
    const std::string bp = blueprint(g, "field_ration", {water, fiber});
    const std::string f = factory(g, bp, 20);
    g.advance(1000.0);
    EXPECT_EQ(get(g, f).runs, 12);
    EXPECT_DOUBLE_EQ(get(g, f).progress, 40.0);
    EXPECT_EQ(get(g, f).status, "Manufacturing");
    EXPECT_EQ(g.items.count_of_schem("field_ration"), 24);
    EXPECT_EQ(g.world.units_of(water), 920);
    EXPECT_EQ(g.world.units_of(fiber), 880);

    // Stopping keeps the work toward the next item; starting again finishes it sooner.
    EXPECT_TRUE(g.factories.toggle_factory(f).empty());
    EXPECT_EQ(get(g, f).status, "Stopped");
    g.advance(500.0);
    EXPECT_DOUBLE_EQ(get(g, f).progress, 40.0);
    EXPECT_TRUE(g.factories.toggle_factory(f).empty());
    g.advance(80.0);
    EXPECT_EQ(get(g, f).runs, 11);

    // A shortage when an item is due stops the factory and loses the work on that item.
    state_of(g).inventory[fiber] = 20;
    g.advance(350.0);
    EXPECT_EQ(get(g, f).runs, 10);
    EXPECT_FALSE(get(g, f).active);
    EXPECT_EQ(get(g, f).progress, 0.0);
    EXPECT_EQ(get(g, f).status, "Stopped: Need 15 Stack " + fiber + " (have 5)");
}

TEST_F(FactoryTest, TheBuildTimeDividesByTheFactoryMultiplier) {
    Game& g = start_game();
    EXPECT_EQ(g.factories.item_build_time("hull_segment"), 1440.0);
    g.dev_set(DevKey::factory_mult, 100.0);
    EXPECT_DOUBLE_EQ(g.factories.item_build_time("hull_segment"), 14.4);
    g.dev_set(DevKey::factory_mult, 0.0);
    EXPECT_EQ(g.factories.item_build_time("hull_segment"), 1440.0);
    EXPECT_EQ(g.factories.item_build_time("no_such_thing"), 0.0);
}

TEST_F(FactoryTest, FactoriesSharingAStackDrainItInListOrder) {
    Game& g = start_game();
    const std::vector<std::string> st = cell_stacks(g, 3);
    const std::string first = factory(g, blueprint(g, "power_cell", st), 2);
    const std::string second = factory(g, blueprint(g, "power_cell", st), 2);
    g.advance(720.0);
    EXPECT_EQ(get(g, first).status, "Run complete");
    EXPECT_EQ(get(g, second).runs, 1);
    EXPECT_EQ(get(g, second).status, "Stopped: Need 10 Stack " + st[0] + " (have 0)");
    EXPECT_EQ(g.items.count_of_schem("power_cell"), 3);
}

TEST_F(FactoryTest, TheCatchUpRunsFactoriesAndReportsWhatTheyMade) {
    Game& g = start_game();
    const std::string bp = blueprint(g, "power_cell", cell_stacks(g, 100));
    const std::string f = factory(g, bp, 100);
    ASSERT_TRUE(g.save_game());
    Game& back = restart_after(3 * 3600.0);
    EXPECT_EQ(back.items.count_of_schem("power_cell"), 30);
    EXPECT_EQ(get(back, f).runs, 70);
    ASSERT_FALSE(back.pending_notes().empty());
    EXPECT_NE(back.pending_notes().back().find("Factories produced 30 items."), std::string::npos);
}

TEST_F(FactoryTest, TheAwayReportCountsWhatFactoriesMadeNotTheChangeInTheStores) {
    // Fifteen frames from thirty plates: the stores hold fifteen items fewer, yet the factory made
    // fifteen.
    Game& g = start_game();
    Item plates = g.crafting._build_item("alloy_plate", {{"dur", 0.5}, {"form", 0.5}});
    plates.count = 30;
    g.items.add_item(plates);
    const std::string bp =
        blueprint(g, "reinforced_frame", {stack(g, "iron", {{"UT", 500}}, 25 * 15)});
    factory(g, bp, 15);
    ASSERT_TRUE(g.save_game());
    Game& back = restart_after(3 * 3600.0);
    EXPECT_EQ(back.items.count_of_schem("reinforced_frame"), 15);
    EXPECT_EQ(back.items.count_of_schem("alloy_plate"), 0);
    ASSERT_FALSE(back.pending_notes().empty());
    EXPECT_NE(back.pending_notes().back().find("Factories produced 15 items."), std::string::npos)
        << back.pending_notes().back();
}

// The reference: the factory step made item by item, as the rules state it.
bool step_one_by_one(Game& g, Factory& f, double dt) {
    if (!f.active) return false;
    const Blueprint* bp = g.crafting.find_blueprint(f.bp);
    if (!bp) {
        f.active = false;
        f.status = "Idle - load a blueprint";
        return true;
    }
    const double need = g.factories.item_build_time(bp->schem);
    f.progress += dt;
    bool made = false;
    while (f.progress >= need && f.runs > 0) {
        const std::string missing = g.crafting.blueprint_missing(*bp);
        if (!missing.empty()) {
            f.active = false;
            f.progress = 0.0;
            f.status = "Stopped: " + missing;
            return true;
        }
        g.crafting._consume_blueprint(*bp);
        g.items.add_item(bp->item, false);
        f.runs -= 1;
        f.progress -= need;
        made = true;
    }
    if (f.runs <= 0) {
        f.active = false;
        f.progress = 0.0;
        f.status = "Run complete";
        return true;
    }
    f.status = "Manufacturing";
    return made;
}

TEST_F(FactoryTest, ManyItemsAtOnceAgreeWithOneByOne) {
    // Build times that are whole seconds at every multiplier used, so both ways subtract exactly.
    const double mults[] = {1.0, 2.0, 5.0, 20.0};
    const std::vector<std::string> schems = {"power_cell",       "field_ration", "alloy_plate",
                                             "reinforced_frame", "harv_water",   "stimpack"};
    for (int round = 0; round < 40; ++round) {
        // Three games set up alike from one seed: one steps its factories, one steps them with
        // the plan held from step to step as a catch-up does, the third is the reference.
        std::unique_ptr<Game> games[3];
        for (int side = 0; side < 3; ++side) {
            fresh_dir();
            Game& g = start_game();
            Rng r(1000 + round);
            g.dev_set(DevKey::factory_mult, mults[r.randint(0, 3)]);
            std::vector<std::string> stacks;
            const char* classes[] = {"iron",  "igneous", "aluminum", "radioactive", "inert_gas",
                                     "water", "fiber",   "polymer",  "copper"};
            for (const char* cls : classes)
                stacks.push_back(
                    stack(g, cls, {{"OQ", 500}}, static_cast<int>(r.randint(0, 2500))));
            const char* comps[] = {"alloy_plate", "reinforced_frame", "conductive_wiring"};
            for (const char* c : comps)
                for (int k = static_cast<int>(r.randint(0, 3)); k > 0; --k)
                    component(g, c, r.uniform(0.1, 0.9), static_cast<int>(r.randint(1, 25)));
            const int n = static_cast<int>(r.randint(1, 4));
            for (int k = 0; k < n; ++k) {
                const std::string& schem = schems[r.randint(0, schems.size() - 1)];
                std::vector<std::string> picks;
                for (const auto& sl : g.db.schem(schem).slots) {
                    // Stacks are shared among factories; any stack will do for the materials.
                    (void)sl;
                    picks.push_back(stacks[r.randint(0, stacks.size() - 1)]);
                }
                // Running whether or not the stores hold a run, so shortages come up mid-step.
                factory(g, blueprint(g, schem, picks), static_cast<int>(r.randint(1, 60)), false);
                state_of(g).factories.back().active = true;
            }
            std::vector<double> steps;
            for (int k = static_cast<int>(r.randint(1, 8)); k > 0; --k)
                steps.push_back(static_cast<double>(r.randint(1, 5000)));
            if (side == 2) g.factories.hold_plan(true);
            for (double dt : steps) {
                if (side != 1) {
                    g.factories.step(g.gt(), dt);
                } else {
                    for (auto& f : state_of(g).factories) step_one_by_one(g, f, dt);
                }
            }
            g.factories.hold_plan(false);
            games[side] = std::move(game);
        }
        // Holding the plan changes nothing at all.
        EXPECT_EQ(save_text(games[2]->state()), save_text(games[0]->state())) << round;
        const GameState& a = games[0]->state();
        const GameState& b = games[1]->state();
        ASSERT_EQ(a.factories.size(), b.factories.size()) << round;
        for (std::size_t i = 0; i < a.factories.size(); ++i) {
            EXPECT_EQ(a.factories[i].runs, b.factories[i].runs) << round << " " << i;
            EXPECT_EQ(a.factories[i].active, b.factories[i].active) << round << " " << i;
            EXPECT_EQ(a.factories[i].status, b.factories[i].status) << round << " " << i;
            EXPECT_NEAR(a.factories[i].progress, b.factories[i].progress, 1e-6) << round;
        }
        EXPECT_EQ(a.inventory, b.inventory) << round;
        ASSERT_EQ(a.items.size(), b.items.size()) << round;
        for (std::size_t i = 0; i < a.items.size(); ++i) {
            EXPECT_EQ(a.items[i].schem, b.items[i].schem) << round << " " << i;
            EXPECT_EQ(a.items[i].count, b.items[i].count) << round << " " << i;
            EXPECT_EQ(a.items[i].quality, b.items[i].quality) << round << " " << i;
        }
        game.reset();
    }
}

// The entry a factory fills holds as many items as a load keeps and no more: a factory that meets
// a full entry stops with the runs and their materials left, and the game saved is the game
// loaded.
TEST_F(FactoryTest, AFullEntryStopsTheFactoryWithItsMaterialsKept) {
    Game& g = start_game();
    const std::vector<std::string> stacks = cell_stacks(g, 10);
    const std::string bp = blueprint(g, "power_cell", stacks);
    const std::string f = factory(g, bp, 10);
    g.advance(360.0);
    Item* made = nullptr;
    for (Item& it : state_of(g).items)
        if (it.stack_key == bp) made = &it;
    ASSERT_NE(made, nullptr);
    // Room for one run and not two.
    const int per_run = made->count;
    made->count = MAX_COUNT - 2 * per_run + 1;
    const int after_one = MAX_COUNT - per_run + 1;
    const int units = g.world.units_of(stacks[0]);
    g.advance(5 * 360.0);
    EXPECT_EQ(g.items.count_of_schem("power_cell"), after_one);
    EXPECT_EQ(get(g, f).status, Factories::ST_FULL);
    EXPECT_FALSE(get(g, f).active);
    EXPECT_EQ(get(g, f).runs, 8);
    // One run's materials were taken, for the one run there was room for.
    EXPECT_EQ(g.world.units_of(stacks[0]), units - 10);
    ASSERT_TRUE(g.save_game());
    Game& again = restart_after(1.0);
    EXPECT_EQ(again.items.count_of_schem("power_cell"), after_one);
    EXPECT_EQ(again.world.units_of(stacks[0]), units - 10);
}
