// The Statistics screen and its small charts: the chart's legend shows and hides series and the
// pointer reads out the bin under it; a played week opens from the menu, the Ops and the Market
// headers at every window size; harvester cards, the demand board and the away report carry
// their curves. With FERROVANE_SHOTS naming a folder, pictures of each are saved there.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "kit/chart.h"
#include "kit/ui.h"
#include "screens/stats_screen.h"
#include "ui_fixture.h"

namespace {

// Rounds the fractional centre of a rectangle to a whole pixel, as QTest::mouseClick takes a
// QPoint.
void click_at(QWidget* w, QPointF at) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.toPoint());
}

// Builds the move by hand and sends it straight to the widget, so its handler has run by the time
// this returns and the readout can be checked on the next line. No button is held, which makes it
// a hover and not a drag.
void move_to(QWidget* w, QPointF at) {
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Searches all descendants by object name and type. A null root gives null, so a lookup in a modal
// that never opened fails the caller's ASSERT instead of crashing.
template <class W = QWidget>
W* find(QWidget* root, const QString& name) {
    return root ? root->findChild<W*>(name) : nullptr;
}

Button* button(QWidget* root, const QString& name) {
    return find<Button>(root, name);
}

}  // namespace

TEST(ChartTest, TheLegendShowsAndHidesSeriesAndThePointerReadsOutItsBin) {
    // The scale belongs to no one chart, so it is fixed before the chart is made and measured.
    Metrics::set_scale(1.0);
    Chart c;
    // The first list names the bins in the readout, as in "h2" below. The second is a separate set
    // of labels: the last bin reads out as "h3", not "now".
    c.set_bins({"h0", "h1", "h2", "h3"}, {"", "", "", "now"});
    c.set_style(Chart::Style::bars);
    // Each series needs one value per bin. The stacks add up to 6, 8, 10 and 48.
    c.set_series({{"Ore", UI::TEAL, {1, 2, 3, 40}, true}, {"Gas", UI::ACCENT, {5, 6, 7, 8}, true}});
    c.resize(600, c.heightForWidth(600));
    c.show();
    EXPECT_EQ(c.axis_top(), 50.0);  // the tallest stack is 48

    // Counts the signal to show that one click on the legend toggles once. It is compared before
    // set_shown is called, so it says nothing of whether that call emits too.
    int toggles = 0;
    QObject::connect(&c, &Chart::toggled, [&](int, bool) { ++toggles; });
    click_at(&c, c.legend_rect(0).center());
    EXPECT_FALSE(c.series()[0].shown);
    EXPECT_EQ(toggles, 1);
    // Without the tall series the axis comes down to the other's highest value.
    EXPECT_EQ(c.axis_top(), 10.0);
    // Hiding every series leaves an empty plot whose axis still counts in whole quarters.
    c.set_shown(1, false);
    EXPECT_EQ(c.axis_top(), 4.0);
    c.set_shown(1, true);

    const QRectF plot = c.plot_rect();
    // Four bins take a quarter of the width each, so 0.6 of the way across is 0.6 / 0.25 = 2.4,
    // inside bin 2.
    move_to(&c, {plot.left() + plot.width() * 0.6, plot.center().y()});
    EXPECT_EQ(c.picked(), 2);
    // A hidden series is not read out; bars of more than one shown series give their total.
    EXPECT_EQ(c.readout(), QString::fromUtf8("h2  ·  Gas 7"));
    click_at(&c, c.legend_rect(0).center());
    EXPECT_TRUE(c.series()[0].shown);
    // The right edge of a QRectF is left plus width, already past the last bin, so the pointer
    // stays one pixel inside it. The total is 40 + 8 = 48, now that Ore is shown again.
    move_to(&c, {plot.right() - 1, plot.center().y()});
    EXPECT_EQ(c.picked(), 3);
    EXPECT_EQ(c.readout(), QString::fromUtf8("h3  ·  Ore 40  ·  Gas 8  ·  total 48"));
    // Leaving the chart puts the readout away.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&c, &leave);
    EXPECT_EQ(c.picked(), -1);
    EXPECT_EQ(c.readout(), QString());
}

// Runs each test at every window size listed at the end. A test first plays the week on the game
// alone, with no screen, and then opens the screen on the result.
class StatsScreenTest : public UiFixture, public ::testing::WithParamInterface<WindowSize> {
  protected:
    // A week of play: harvesters on six classes, a factory making power cells, cells sold, stims
    // bought, creatures killed and captured, a few crafts by hand and missions flown.
    void play_a_week(Game& g) {
        GameState& s = state_of(g);
        s.credits = 50000;
        // One class for each kind of tool: the first six in the table's order whose tool is
        // neither empty nor "creature" nor already taken.
        std::vector<std::string> classes;
        for (const auto& [id, cls] : g.db.CLASSES)
            if (!cls.tool.empty() && cls.tool != "creature" && classes.size() < 6 &&
                std::none_of(classes.begin(), classes.end(),
                             [&g, &tool = cls.tool](const std::string& c) {
                                 return g.db.CLASSES.at(c).tool == tool;
                             }))
                classes.push_back(id);
        int n = 0;
        for (const std::string& cls : classes) {
            const ResourceSpawn sp = g.world.create_spawn(g.world.planet(), cls, false);
            // The spawn was returned into a local copy, so its end is changed in the state, by id.
            // Thirty days outlast the seven that are played.
            state_of(g).spawns[sp.id].end = g.gt() + 30 * 86400.0;
            Harvester h;
            h.uid = g.new_id("h");
            h.item = g.harvesting.make_basic_harvester(g.db.CLASSES.at(cls).tool);
            h.name = h.item.name;
            h.tool = h.item.tool;
            h.ber = 4;
            h.hopper_cap = 1500;
            h.planet = g.world.planet();
            // The counter goes up here, so the concentration below uses the new value: the first
            // harvester stands at x 3000 with 40, the sixth at x 3500 with 90.
            h.x = 3000.0 + 100 * n++;
            h.y = 3000.0;
            h.spawn = sp.id;
            h.conc = 30.0 + 10.0 * n;
            h.power = 1e5;
            h.maint = 1e5;
            // The harvester goes into the state already at work, without any deploying step, so
            // everything it needs to run has to be filled in here.
            h.status = HarvesterStatus::operating;
            state_of(g).harvesters.push_back(h);
        }
        const std::vector<std::string> st = {stack(g, "radioactive", 20000),
                                             stack(g, "copper", 20000),
                                             stack(g, "inert_gas", 10000)};
        const Schematic& sc = g.db.schem("power_cell");
        Blueprint bp;
        bp.id = g.new_id("b");
        bp.schem = sc.id;
        bp.name = "Power Cell (Q50)";
        std::map<std::string, double> values;
        // Every property is set to the middle value, 0.5, to match the Q50 in the blueprint's
        // name.
        for (const auto& p : sc.props) values[p.id] = 0.5;
        // Slots take the stacks in order, so the list above must follow the schematic's slots.
        // With more than three slots, at() would throw.
        std::size_t next = 0;
        for (const auto& sl : sc.slots) bp.choices.push_back({sl.type, st.at(next++), "", sl.qty});
        bp.item = g.crafting._build_item(sc.id, values);
        bp.item.count = sc.yield;
        // The selling loop below finds the factory's output by this key.
        bp.item.stack_key = bp.id;
        state_of(g).blueprints.push_back(bp);
        Factory f;
        f.uid = g.new_id("f");
        state_of(g).factories.push_back(f);
        g.factories.load_blueprint(f.uid, bp.id);
        g.factories.add_runs(f.uid, 2000);
        // An empty result means the factory was switched on. ASSERT_TRUE returns from the function
        // it stands in, so this method must stay void, and a failure here ends only this method,
        // not the test that called it.
        ASSERT_TRUE(g.factories.toggle_factory(f.uid).empty());

        // Plays 168 steps of one hour so that the figures spread over many bins. The differing
        // periods put activity in both the last day and the week: missions, the rarest, fall on
        // hours 0, 30, 60, 90, 120 and 150.
        for (int hour = 0; hour < 7 * 24; ++hour) {
            g.advance(3600.0);
            // Empties the hoppers at hours 23, 47 and so on up to 167, making room again under the
            // cap of 1500.
            if (hour % 24 == 23)
                for (Harvester& h : state_of(g).harvesters) h.hopper = 0.0;
            if (hour % 5 == 0)
                g.hunting.on_kill({g.new_id("c"), "dune_skitter", 1 + hour % 4, 0, 0});
            if (hour % 17 == 0) g.hunting.on_subdue({g.new_id("c"), "dune_skitter", 2, 0, 0});
            if (hour % 9 == 0) g.market.buy_gear("stim", 1 + hour % 3);
            if (hour % 13 == 0) g.stats.crafted("power_cell", 1 + hour % 2);
            if (hour % 30 == 0) g.stats.tally(Tally::missions);
            if (hour % 7 == 0) {
                for (const Item& it : g.state().items)
                    if (it.stack_key == bp.id) {
                        // Sells from the first matching stack only, 3 to 7 at a time (hour 14
                        // gives 3 + 4 = 7), and then leaves the loop, as the sale may change the
                        // list being walked. With no such stack, nothing is sold.
                        g.market.sell_item(it.uid, 3 + hour % 5);
                        break;
                    }
            }
            if (hour % 11 == 0)
                g.harvesting.maintain_harvester(g.state().harvesters.front().uid, 100);
        }
    }

    // Makes a resource that the player already holds: the spawn and the inventory entry share one
    // id, which the blueprint's choices then name. Its 1000 hours outlast the 168 played.
    std::string stack(Game& g, const std::string& cls, int units) {
        ResourceSpawn sp;
        sp.id = g.new_id("r");
        sp.name = "Stack " + sp.id;
        sp.cls = cls;
        sp.planet = g.world.planet();
        sp.attrs = {{"PE", 500}, {"CD", 500}, {"DR", 500}, {"HR", 500}};
        sp.start = g.gt();
        sp.end = g.gt() + 1000 * 3600.0;
        state_of(g).spawns[sp.id] = sp;
        state_of(g).inventory[sp.id] = units;
        return sp.id;
    }

    QString tag(const char* state) const { return shot_name(state, GetParam()); }
};

TEST_P(StatsScreenTest, APlayedWeekOpensFromTheMenuAndItsSectionsDrawCharts) {
    Game& g = make_game();
    play_a_week(g);
    make_screen({GetParam().w, GetParam().h}, false);
    // The view is set on the class, not on a screen, so it is fixed before the screen opens. The
    // units chart and its 24 bins below depend on it.
    StatsScreen::set_view(StatsScreen::Section::production, Stats::Span::day);

    QTest::mouseClick(screen->menu_button(), Qt::LeftButton);
    settle();
    Button* row = button(screen->modal(), QStringLiteral("statistics_button"));
    ASSERT_TRUE(row);
    row->click();
    settle();
    // The click changed what is open, so the modal is asked for again instead of being kept from
    // before.
    QWidget* stats = find(screen->modal(), QStringLiteral("stats_screen"));
    ASSERT_TRUE(stats);
    Chart* units = find<Chart>(stats, QStringLiteral("chart_units"));
    ASSERT_TRUE(units);
    // Six classes: five by name and the sixth as "Other".
    ASSERT_EQ(units->series().size(), 6u);
    EXPECT_EQ(units->series().back().name, QStringLiteral("Other"));
    EXPECT_EQ(units->bins(), 24);
    ASSERT_TRUE(find<Chart>(stats, QStringLiteral("chart_items")));
    // Every chart fits the screen's width.
    EXPECT_LE(units->mapTo(screen.get(), QPoint(units->width(), 0)).x(), GetParam().w);
    move_to(units, units->plot_rect().center());
    EXPECT_FALSE(units->readout().isEmpty());
    save_shot(screen.get(), tag("stats_production_day"));

    struct Case {
        const char* section;
        const char* span;
        const char* chart;
        int bins;
        const char* shot;
    };
    // The span sets the bins: 24 hours, 7 days or 30 days. Space must stay last, as the check
    // after the loop relies on it.
    const Case cases[] = {
        {"production", "week", "chart_units", 7, "stats_production_week"},
        {"credits", "week", "chart_earned", 7, "stats_credits_week"},
        {"credits", "month", "chart_spent", 30, "stats_credits_month"},
        {"hunting", "day", "chart_hunting", 24, "stats_hunting_day"},
        {"space", "week", "chart_space", 7, "stats_space_week"},
    };
    for (const Case& c : cases) {
        Button* sec = button(stats, QStringLiteral("section_") + QString::fromLatin1(c.section));
        ASSERT_TRUE(sec) << c.section;
        sec->click();
        end_frame();
        // Span buttons share the "section_" prefix with the sections. This one is looked up only
        // after the section's click and a frame, so that it comes from the section now shown.
        Button* span = button(stats, QStringLiteral("section_") + QString::fromLatin1(c.span));
        ASSERT_TRUE(span) << c.span;
        span->click();
        settle();
        Chart* chart = find<Chart>(stats, QString::fromLatin1(c.chart));
        ASSERT_TRUE(chart) << c.chart;
        EXPECT_EQ(chart->bins(), c.bins) << c.chart;
        double total = 0.0;
        for (const auto& s : chart->series())
            for (double v : s.values) total += v;
        EXPECT_GT(total, 0.0) << c.chart;
        save_shot(screen.get(), tag(c.shot));
    }
    Label* net = find<Label>(stats, QStringLiteral("stats_net"));
    EXPECT_FALSE(net);  // the space section is the last one shown
}

TEST_P(StatsScreenTest, CardsTheDemandBoardAndTheAwayReportCarryTheirCurves) {
    Game& g = make_game();
    play_a_week(g);
    ASSERT_TRUE(g.save_game());
    // A night away: the report at start-up draws what was made meanwhile.
    game.reset();
    // The clock moves while no game exists, so the one brought up next finds eight hours gone by.
    // The reference g died with the reset; from here on the game is reached through the fixture's
    // pointer.
    clock += 8 * 3600.0;
    make_screen({GetParam().w, GetParam().h});
    settle();
    Chart* away = find<Chart>(screen->modal(), QStringLiteral("away_curve"));
    ASSERT_TRUE(away);
    ASSERT_EQ(away->series().size(), 2u);
    // For example, from 10:30 to 18:30 the hours 10 to 18 are touched, which is nine.
    EXPECT_EQ(away->bins(), 9);  // the eight hours away touch nine hours of the clock
    save_shot(screen.get(), tag("away_report"));
    screen->close_modal();

    screen->show_tab("ops");
    settle();
    const Harvester& h = game->state().harvesters.front();
    auto* spark = find<Sparkline>(screen->tab_area(),
                                  QStringLiteral("output_") + QString::fromStdString(h.uid));
    ASSERT_TRUE(spark);
    ASSERT_EQ(spark->values().size(), 24u);
    // It ran every hour of the day but the one just begun.
    EXPECT_GT(*std::min_element(spark->values().begin(), spark->values().end() - 1), 0.0);
    save_shot(screen.get(), tag("ops_output"));
    Button* from_ops = button(screen->tab_area(), QStringLiteral("ops_statistics"));
    ASSERT_TRUE(from_ops);
    from_ops->click();
    settle();
    EXPECT_TRUE(find(screen->modal(), QStringLiteral("stats_screen")));
    screen->close_modal();

    // The player knows every schematic, so the board lists some; each row has its trend.
    state_of(*game).skills.clear();
    for (const auto& [id, box] : game->db.BOXES) state_of(*game).skills.push_back(id);
    // The skills were written straight into the state, so the change is announced by hand before
    // the tab is shown.
    GameTestAccess::announce(*game, Change::all);
    screen->show_tab("market");
    settle();
    const auto board = game->market.demand_board();
    ASSERT_FALSE(board.empty());
    int words = 0;
    for (const auto& [id, d] : board) {
        const QString q = QString::fromStdString(id);
        auto* trend = find<Sparkline>(screen->tab_area(), QStringLiteral("demand_trend_") + q);
        ASSERT_TRUE(trend) << id;
        EXPECT_GE(trend->values().size(), 2u) << id;
        Label* word = find<Label>(screen->tab_area(), QStringLiteral("demand_dir_") + q);
        ASSERT_TRUE(word);
        const int dir = game->stats.demand_direction(id);
        EXPECT_EQ(word->text(), dir > 0   ? QStringLiteral("rising")
                                : dir < 0 ? QStringLiteral("falling")
                                          : QString());
        words += dir != 0;
    }
    // Without this the loop would also pass on a board where every direction is zero and every
    // label blank.
    EXPECT_GT(words, 0);
    save_shot(screen.get(), tag("market_trends"));
    Button* from_market = button(screen->tab_area(), QStringLiteral("market_statistics"));
    ASSERT_TRUE(from_market);
    from_market->click();
    settle();
    EXPECT_TRUE(find(screen->modal(), QStringLiteral("stats_screen")));
}

INSTANTIATE_TEST_SUITE_P(Sizes, StatsScreenTest,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{720, 1280},
                                           WindowSize{1080, 1920}, WindowSize{1280, 800},
                                           WindowSize{1920, 1080}),
                         [](const auto& info) {
                             // Gives names such as "540x960". GoogleTest allows only letters,
                             // digits and underscores here, hence the plain x.
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });
