// Factory cards on the Ops tab, and a first crafting session played through from a new game: the
// player samples on Survey, crafts an alloy plate and a stimpack on Craft, experiments, finishes
// with a blueprint, buys a factory in the Market, loads it on Ops and runs it.

#include <QScrollBar>
#include <QTimer>
#include <cmath>
#include <functional>

#include "craft_ui_fixture.h"
#include "screens/market_tab.h"
#include "screens/survey_tab.h"

namespace {

class OpsFactoriesTest : public CraftUiFixture {
  protected:
    // A stimpack blueprint made from two stacks, and the stacks' ids.
    std::string stim_blueprint(int chem_units, int water_units) {
        chem = stack("chemical", chem_units + 8, 500, "Velm Acid");
        water = stack("water", water_units + 6, 500, "Clearwell");
        next_roll(0.5, true);
        const AssemblyResult r =
            game->crafting.assemble("stimpack", {SlotChoice::res(chem), SlotChoice::res(water)});
        EXPECT_TRUE(r.error.empty()) << r.error;
        game->crafting.finish_craft(r.session, true);
        EXPECT_EQ(game->state().blueprints.size(), 1u);
        return game->state().blueprints.back().id;
    }

    // Scrolls through the whole list so that every factory card is made.
    void fill_all_factories() {
        QScrollBar* bar = ops->scroll_area()->verticalScrollBar();
        for (int v = 0; v <= bar->maximum(); v += ops->scroll_area()->viewport()->height()) {
            bar->setValue(v);
            ops->fill_visible();
        }
        bar->setValue(bar->maximum());
        ops->fill_visible();
    }

    std::string chem, water;
};

TEST_F(OpsFactoriesTest, ANewFactoryIsLoadedGivenRunsStartedAndMakesItems) {
    make_game();
    state_of(*game).inventory.clear();
    const std::string bp = stim_blueprint(16, 12);
    game->dev_set(DevKey::free_buy, true);
    EXPECT_EQ(game->factories.buy_factory().text,
              "Factory constructed. Load a manufacturing blueprint in Ops.");
    const std::string uid = game->state().factories.back().uid;
    open_ops();
    ASSERT_EQ(ops->factory_cards(), 1);
    EXPECT_EQ(flabel("fstatus_", uid)->text(), QStringLiteral("Idle - load a blueprint"));
    EXPECT_EQ(flabel("fblueprint_", uid)->text(), QStringLiteral("No blueprint loaded"));
    EXPECT_EQ(flabel("fruns_", uid)->text(), QStringLiteral("Runs queued: 0"));
    click(fbutton("ftoggle_", uid));
    EXPECT_FALSE(game->state().factories.back().active);
    EXPECT_EQ(last_notice(), QStringLiteral("Load a blueprint first."));
    EXPECT_EQ(last_notice_colour(), UI::RED);

    click(fbutton("fload_", uid));
    EXPECT_EQ(modal_title(), QStringLiteral("Load blueprint"));
    ASSERT_EQ(modal_rows().size(), 1u);
    EXPECT_EQ(modal_rows()[0]->subtitle(), QStringLiteral("Uses: 8 Velm Acid, 6 Clearwell"));
    click(modal_rows()[0]);
    EXPECT_EQ(game->state().factories.back().bp, bp);
    EXPECT_EQ(flabel("fstatus_", uid)->text(), QStringLiteral("Ready - add runs and start"));
    EXPECT_TRUE(
        flabel("fblueprint_", uid)->text().startsWith(QStringLiteral("Blueprint: Stimpack (Q")));
    click(fbutton("ftoggle_", uid));
    EXPECT_FALSE(game->state().factories.back().active);
    EXPECT_EQ(last_notice(), QStringLiteral("Add runs first."));
    EXPECT_EQ(last_notice_colour(), UI::RED);

    click(fbutton("fruns5_", uid));
    click(fbutton("fruns20_", uid));
    EXPECT_EQ(flabel("fruns_", uid)->text(),
              QStringLiteral("Runs queued: 25   Each item: %1\nMaterials: OK for next item")
                  .arg(QString::fromStdString(Game::fmt_time(120))));
    click(fbutton("ftoggle_", uid));
    Label* status = flabel("fstatus_", uid);
    EXPECT_EQ(status->text(), QStringLiteral("Manufacturing"));
    EXPECT_EQ(status->color(), UI::GREEN);
    save_shot(screen.get(), QStringLiteral("ops_factory_running"));

    // Half an item's work fills half the bar, in place.
    const int builds = ops->builds();
    game->advance(60);
    ops->tick();
    end_frame();
    EXPECT_EQ(ops->builds(), builds);
    auto* bar = in<StatBar>(ops, QStringLiteral("fbar_") + QString::fromStdString(uid));
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->value(), 0.5, 1e-9);

    const int before = game->items.count_of_schem("stimpack");
    game->advance(60);
    ops->tick();
    end_frame();
    EXPECT_EQ(game->items.count_of_schem("stimpack"), before + ui_db().schem("stimpack").yield);
    EXPECT_EQ(flabel("fruns_", uid)->text().left(16), QStringLiteral("Runs queued: 24 "));
}

TEST_F(OpsFactoriesTest, AShortageStopsTheFactoryWithItsStatus) {
    make_game();
    state_of(*game).inventory.clear();
    const std::string bp = stim_blueprint(8, 6);
    game->dev_set(DevKey::free_buy, true);
    game->factories.buy_factory();
    const std::string uid = game->state().factories.back().uid;
    game->factories.load_blueprint(uid, bp);
    game->factories.add_runs(uid, 5);
    open_ops();
    click(fbutton("ftoggle_", uid));
    game->advance(130);
    ops->tick();
    end_frame();
    // One run's materials were there; the second item finds the stack short.
    game->advance(120);
    end_frame();
    ops->tick();
    Label* status = flabel("fstatus_", uid);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("Stopped: Need 8 Velm Acid (have 0)"));
    EXPECT_EQ(status->color(), UI::DIM);
    EXPECT_TRUE(flabel("fruns_", uid)
                    ->text()
                    .endsWith(QStringLiteral("Materials: Need 8 Velm Acid (have 0)")));
    EXPECT_FALSE(game->state().factories.back().active);
    // Starting again is refused with the same shortage.
    click(fbutton("ftoggle_", uid));
    EXPECT_FALSE(game->state().factories.back().active);
    EXPECT_EQ(last_notice(), QStringLiteral("Need 8 Velm Acid (have 0)"));
    EXPECT_EQ(last_notice_colour(), UI::RED);
    save_shot(screen.get(), QStringLiteral("ops_factory_stopped"));
}

TEST_F(OpsFactoriesTest, AnEmptyLoadPickerSaysHowToMakeABlueprint) {
    make_game();
    game->dev_set(DevKey::free_buy, true);
    game->factories.buy_factory();
    open_ops();
    click(fbutton("fload_", game->state().factories.back().uid));
    EXPECT_TRUE(modal_rows().empty());
    EXPECT_TRUE(modal_text().contains(
        QStringLiteral("No blueprints yet. When finishing a craft, choose 'Finish + Blueprint'.")));
}

// What reaches a factory card without a rebuild, and what rebuilds the tab: a factory making
// items announces "factories" every couple of game minutes, and rebuilding the whole tab each
// time stalls it when there are many factories.
TEST_F(OpsFactoriesTest, OnlyANewSetOfFactoriesOrBlueprintsRebuildsTheTab) {
    make_game();
    state_of(*game).inventory.clear();
    const std::string bp = stim_blueprint(400, 300);
    game->dev_set(DevKey::free_buy, true);
    for (int i = 0; i < 3; ++i) game->factories.buy_factory();
    const auto& fs = game->state().factories;
    const std::string a = fs[0].uid, b = fs[1].uid, idle = fs[2].uid;
    for (const std::string& uid : {a, b}) {
        game->factories.load_blueprint(uid, bp);
        game->factories.add_runs(uid, 20);
        game->factories.toggle_factory(uid);
    }
    open_ops();
    const int yield = ui_db().schem("stimpack").yield;

    struct Case {
        const char* what;
        std::function<void()> act;
        bool rebuilds;
        // The factory whose card is checked and the start of its runs line afterwards.
        std::string uid;
        QString runs;
    };
    const std::vector<Case> cases = {
        {"a step in which both running factories make an item", [&] { game->advance(120); }, false,
         a, QStringLiteral("Runs queued: 19 ")},
        {"runs added",
         [&] { ops->findChild<Button*>("fruns5_" + QString::fromStdString(b))->click(); }, false, b,
         QStringLiteral("Runs queued: 24 ")},
        {"a factory stopped",
         [&] { ops->findChild<Button*>("ftoggle_" + QString::fromStdString(b))->click(); }, false,
         b, QStringLiteral("Runs queued: 24 ")},
        {"a new blueprint from the Craft tab",
         [&] {
             next_roll(0.5, true);
             const AssemblyResult r = game->crafting.assemble(
                 "stimpack", {SlotChoice::res(chem), SlotChoice::res(water)});
             game->crafting.finish_craft(r.session, true);
         },
         false, a, QStringLiteral("Runs queued: 19 ")},
        {"a factory bought", [&] { game->factories.buy_factory(); }, true, idle,
         QStringLiteral("Runs queued: 0")},
        {"a blueprint loaded", [&] { game->factories.load_blueprint(idle, bp); }, true, idle,
         QStringLiteral("Runs queued: 0 ")},
        {"the loaded blueprint deleted", [&] { game->crafting.delete_blueprint(bp); }, true, a,
         QStringLiteral("Runs queued: 19")},
    };
    for (const Case& c : cases) {
        const int builds = ops->builds();
        c.act();
        end_frame();
        EXPECT_EQ(ops->builds() - builds, c.rebuilds ? 1 : 0) << c.what;
        EXPECT_EQ(ops->factory_cards(), static_cast<int>(fs.size())) << c.what;
        Label* runs = flabel("fruns_", c.uid);
        ASSERT_NE(runs, nullptr) << c.what;
        EXPECT_TRUE(runs->text().startsWith(c.runs))
            << c.what << ": " << runs->text().toStdString();
    }
    // Two hand crafts and one item from each running factory.
    EXPECT_EQ(game->items.count_of_schem("stimpack"), 4 * yield);
    // After the deletion every card that carried the blueprint is empty again.
    for (const Factory& f : fs)
        EXPECT_EQ(flabel("fblueprint_", f.uid)->text(), QStringLiteral("No blueprint loaded"));
}

// Fifty factories: the cards are made as they come near the screen, each takes the room its slot
// kept, and loading a blueprint far down the list rebuilds the tab with the card where it was.
TEST_F(OpsFactoriesTest, FactoryCardsFillInAsTheyNearTheScreenAndKeepTheirPlace) {
    make_game();
    state_of(*game).inventory.clear();
    const std::string bp = stim_blueprint(4000, 3000);
    game->dev_set(DevKey::free_buy, true);
    for (int i = 0; i < 50; ++i) {
        game->factories.buy_factory();
        if (i % 3 == 1) continue;
        const std::string uid = game->state().factories.back().uid;
        game->factories.load_blueprint(uid, bp);
        game->factories.add_runs(uid, 100);
        game->factories.toggle_factory(uid);
    }
    const auto& fs = game->state().factories;
    open_ops();
    EXPECT_EQ(ops->factory_cards(), 50);
    EXPECT_GT(ops->filled_factories(), 0);
    EXPECT_LT(ops->filled_factories(), 50);
    EXPECT_EQ(flabel("fstatus_", fs.back().uid), nullptr);

    QScrollBar* bar = ops->scroll_area()->verticalScrollBar();
    bar->setValue(bar->maximum());
    settle();
    EXPECT_LT(ops->filled_factories(), 50);
    // The last factory is idle, one before it runs.
    const std::string last = fs.back().uid, running = fs[fs.size() - 2].uid;
    ASSERT_NE(flabel("fstatus_", last), nullptr);
    EXPECT_TRUE(flabel("fstatus_", last)->isVisible());
    EXPECT_EQ(flabel("fruns_", last)->text(), QStringLiteral("Runs queued: 0"));
    EXPECT_EQ(flabel("fstatus_", running)->text(), QStringLiteral("Manufacturing"));
    // A filled card takes exactly the room its slot kept, so nothing below it moved: the list
    // ends where it did when every slot was empty.
    const int range = bar->maximum();
    fill_all_factories();
    EXPECT_EQ(ops->filled_factories(), 50);
    end_frame();
    EXPECT_EQ(bar->maximum(), range);
    save_shot(screen.get(), QStringLiteral("ops_many_factories"));

    // Loading the idle factory far down rebuilds the tab around the same place.
    auto card_y = [&](const std::string& uid) {
        QWidget* card = in<QWidget>(ops, QStringLiteral("factory_") + QString::fromStdString(uid));
        return card ? card->mapTo(ops, QPoint(0, 0)).y() : -1;
    };
    const int y = card_y(last);
    const int builds = ops->builds();
    click(fbutton("fload_", last));
    ASSERT_EQ(modal_rows().size(), 1u);
    click(modal_rows()[0]);
    settle();
    EXPECT_EQ(ops->builds(), builds + 1);
    EXPECT_LT(ops->filled_factories(), 50);
    EXPECT_TRUE(
        flabel("fblueprint_", last)->text().startsWith(QStringLiteral("Blueprint: Stimpack")));
    // The card grew by its materials line; its top stays put.
    EXPECT_EQ(card_y(last), y);
}

// Ops with factory cards of every state and a few harvesters, at two window sizes.
TEST_F(OpsFactoriesTest, FactoryCardsLayOutAtPhoneSizes) {
    for (QSize size : {QSize(720, 1280), QSize(540, 960)}) {
        screen.reset();
        end_frame();
        game.reset();
        fresh_dir();
        make_game();
        state_of(*game).inventory.clear();
        const std::string bp = stim_blueprint(40, 30);
        game->dev_set(DevKey::free_buy, true);
        for (int i = 0; i < 3; ++i) game->factories.buy_factory();
        const auto& fs = game->state().factories;
        game->factories.load_blueprint(fs[1].uid, bp);
        game->factories.load_blueprint(fs[2].uid, bp);
        game->factories.add_runs(fs[2].uid, 5);
        game->factories.toggle_factory(fs[2].uid);
        game->advance(50);
        make_screen(size, false);
        open_ops();
        // The factories lie below the harvesters' section.
        ops->scroll_area()->verticalScrollBar()->setValue(
            ops->scroll_area()->verticalScrollBar()->maximum());
        end_frame();
        save_shot(screen.get(),
                  QStringLiteral("ops_factories_%1x%2").arg(size.width()).arg(size.height()));
        for (const Factory& f : fs) {
            for (const char* key : {"fload_", "fruns5_", "fruns20_", "ftoggle_"}) {
                Button* b = fbutton(key, f.uid);
                ASSERT_NE(b, nullptr);
                EXPECT_FALSE(b->elided()) << key << " at " << size.width();
                EXPECT_LE(b->mapTo(ops, QPoint(b->width(), 0)).x(), ops->width());
            }
        }
    }
}

class FirstCraftingSession : public CraftUiFixture {
  protected:
    // Samples a wild deposit of `cls` on the current planet until the stores hold `units` of it.
    std::string sample_until(const std::string& cls, int units) {
        const DB& db = ui_db();
        SurveyTab* survey = dynamic_cast<SurveyTab*>(screen->tab_nodes.at("survey"));
        screen->show_tab("survey");
        end_frame();
        for (const std::string& tool : db.TOOL_ORDER) {
            for (const ResourceSpawn& sp : game->world.active_spawns(game->world.planet(), tool)) {
                if (!db.class_is(sp.cls, cls)) continue;
                for (const auto& b : sp.blobs) {
                    if (game->world.civ_factor(sp.planet, b[0], b[1]) < 1.0) continue;
                    survey->select_tool(tool);
                    end_frame();
                    game->world.walk_to({b[0], b[1]});
                    end_frame();
                    click(survey->findChild<QWidget*>(QStringLiteral("spawn_") +
                                                      QString::fromStdString(sp.id)));
                    if (survey->selected() != sp.id) continue;
                    survey->sample_timer()->setInterval(10);
                    click(survey->sample_button());
                    wait_until([&] { return game->world.units_of(sp.id) >= units; }, 4000);
                    if (survey->sampling()) click(survey->sample_button());
                    if (game->world.units_of(sp.id) >= units) return sp.id;
                }
            }
        }
        ADD_FAILURE() << "could not sample " << units << " units of " << cls;
        return {};
    }

    // Spends every experimentation point, one at a time, on whatever can still grow.
    void experiment_all() {
        for (int guard = 0; guard < 20 && craft->experiment().session().points > 0; ++guard) {
            bool spent = false;
            for (const SchematicProp& p :
                 ui_db().schem(craft->experiment().session().schem).props) {
                Button* b =
                    in_craft<Button>(QStringLiteral("experiment_") + QString::fromStdString(p.id));
                if (b && b->isEnabled()) {
                    click(b);
                    spent = true;
                    break;
                }
            }
            if (!spent) break;
        }
    }
};

TEST_F(FirstCraftingSession, SampleCraftExperimentBlueprintAndRunAFactory) {
    make_game();
    game->dev_set(DevKey::sure_sample, true);
    make_screen({720, 1280}, false);

    // Survey: what an alloy plate and a stimpack with two factory runs take.
    const std::string metal = sample_until("ferrous", 20);
    const std::string ore = sample_until("ore", 10);
    const std::string chem = sample_until("chemical", 24);
    const std::string water = sample_until("water", 18);
    ASSERT_FALSE(metal.empty() || ore.empty() || chem.empty() || water.empty());

    // Craft: an alloy plate, opened from its category.
    open_craft();
    ASSERT_EQ(craft->mode(), CraftTab::Mode::home);
    ASSERT_NE(in_craft(QStringLiteral("craft_now")), nullptr);
    click(in_craft(QStringLiteral("tile_components")));
    click(in_craft(QStringLiteral("recipe_alloy_plate")));
    ASSERT_EQ(craft->mode(), CraftTab::Mode::fill);
    EXPECT_EQ(craft->fill().choices()[0].spawn, metal);
    EXPECT_EQ(craft->fill().choices()[1].spawn, ore);
    next_roll(0.5, true);
    click(in_craft(QStringLiteral("assemble")));
    ASSERT_EQ(craft->mode(), CraftTab::Mode::experiment);
    experiment_all();
    EXPECT_EQ(craft->experiment().session().points, 0);
    click(in_craft(QStringLiteral("finish")));
    EXPECT_EQ(craft->mode(), CraftTab::Mode::category);
    EXPECT_EQ(game->items.count_of_schem("alloy_plate"), 1);

    // A stimpack from the ready list, finished with a blueprint.
    craft->go_home();
    end_frame();
    click(in_craft(QStringLiteral("craft_now")));
    click(in_craft(QStringLiteral("recipe_stimpack")));
    ASSERT_EQ(craft->mode(), CraftTab::Mode::fill);
    next_roll(0.5, true);
    click(in_craft(QStringLiteral("assemble")));
    ASSERT_EQ(craft->mode(), CraftTab::Mode::experiment);
    experiment_all();
    click(in_craft(QStringLiteral("finish_bp")));
    EXPECT_EQ(craft->mode(), CraftTab::Mode::category);
    EXPECT_TRUE(craft->category().cat_id().empty());
    ASSERT_EQ(game->state().blueprints.size(), 1u);
    const int stims = game->items.count_of_schem("stimpack");
    EXPECT_GE(stims, ui_db().schem("stimpack").yield);
    EXPECT_GT(game->crafting.line_xp(ui_db().schem_line("stimpack")), 0);

    // Market: back in Port Halvek, a factory from its Shipwright's Office, free in this test.
    game->world.walk_to(World::arrival_point(*ui_db().settlement("kessra", "port_halvek")));
    game->dev_set(DevKey::free_buy, true);
    screen->show_tab("market");
    end_frame();
    auto* market = dynamic_cast<MarketTab*>(screen->tab_nodes.at("market"));
    ASSERT_NE(market, nullptr);
    click(market->findChild<Button*>(QStringLiteral("section_buy")));
    click(market->findChild<Button*>(QStringLiteral("buy_factory")));
    ASSERT_EQ(game->state().factories.size(), 1u);
    const std::string uid = game->state().factories.back().uid;

    // Ops: load the blueprint, queue runs and start. What the hand craft left pays for some runs.
    const int runs = std::min({5, game->world.units_of(chem) / 8, game->world.units_of(water) / 6});
    ASSERT_GE(runs, 1);
    open_ops();
    click(fbutton("fload_", uid));
    ASSERT_EQ(modal_rows().size(), 1u);
    click(modal_rows()[0]);
    click(fbutton("fruns5_", uid));
    click(fbutton("ftoggle_", uid));
    EXPECT_EQ(flabel("fstatus_", uid)->text(), QStringLiteral("Manufacturing"));
    for (int i = 0; i < 2 * (runs + 1) + 1; ++i) {
        game->advance(60);
        ops->tick();
        end_frame();
    }
    EXPECT_EQ(game->items.count_of_schem("stimpack"),
              stims + runs * ui_db().schem("stimpack").yield);
    if (runs < 5)
        EXPECT_TRUE(flabel("fstatus_", uid)->text().startsWith(QStringLiteral("Stopped: Need ")));
    else
        EXPECT_EQ(flabel("fstatus_", uid)->text(), QStringLiteral("Run complete"));
    save_shot(screen.get(), QStringLiteral("first_session_ops"));
}

}  // namespace
