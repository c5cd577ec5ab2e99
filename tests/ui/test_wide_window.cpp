// The game on a wide window at the sizes desktops have: every tab, the map, a fight, a flight,
// the developer menu and a dialog laid out with nothing overlapping and nothing cut off, body
// text at least 16 pixels and the survey map's readings at least 12, the navigation as a rail
// down the left edge. With FERROVANE_SHOTS naming a folder, a picture of each is saved.

#include <QScrollArea>

#include "kit/lazy_column.h"
#include "kit/nav_button.h"
#include "kit/ui.h"
#include "layout_checks.h"
#include "screens/dev_menu.h"
#include "screens/hunt_tab.h"
#include "screens/ops_tab.h"
#include "screens/space/space_screen.h"
#include "screens/survey_map.h"
#include "screens/survey_tab.h"
#include "space_fixture.h"

namespace {

const WindowSize WIDE[] = {{1280, 800}, {1600, 900}, {1920, 1080}, {2560, 1440}};

// The captions under root that are cut with an ellipsis.
std::string cut_captions(QWidget* root) {
    QStringList out;
    for (Button* b : root->findChildren<Button*>())
        if (b->isVisible() && !qobject_cast<RowButton*>(b) && b->elided()) out << b->text();
    return out.join(QStringLiteral("; ")).toStdString();
}

// Visible widgets under root that reach past the window's edges.
std::string off_window(QWidget* window, QWidget* root) {
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0 || qobject_cast<QScrollArea*>(w->parentWidget()))
            continue;
        // What lies inside a scrolling list may run past it: the list scrolls.
        bool listed = false;
        for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
            if (qobject_cast<QScrollArea*>(p)) listed = true;
        if (listed) continue;
        const QRect g(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(g))
            out << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
    }
    return out.join(QStringLiteral("; ")).toStdString();
}

class WideWindow : public SpaceFixture, public ::testing::WithParamInterface<WindowSize> {
  protected:
    QSize size() const { return {GetParam().w, GetParam().h}; }
    void open() {
        make_game();
        game->guide.set_hidden(true);
        make_screen(size(), false);
        settle();
    }
    void show(const char* id) {
        screen->show_tab(id);
        end_frame();
        settle();
    }
    void shot(const char* what) { save_shot(screen.get(), shot_name(what, GetParam())); }
    // The checks every wide screen passes.
    void fits(QWidget* root, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(overlaps(root), "");
        EXPECT_EQ(cut_captions(root), "");
        EXPECT_EQ(off_window(screen.get(), root), "");
    }
};

}  // namespace

TEST_P(WideWindow, EveryTabFitsBesideTheRailWithLegibleText) {
    open();
    ASSERT_TRUE(UI::wide());
    // Body text and the readings of the survey map are large enough to read at arm's length.
    EXPECT_GE(UI::text_px(UI::FONT), 16);
    // The rail runs down the left edge, under the top bar, beside the tab area.
    const QRect area(screen->tab_area()->mapTo(screen.get(), QPoint(0, 0)),
                     screen->tab_area()->size());
    for (auto& [id, nav] : screen->tab_buttons) {
        const QRect g(nav->mapTo(screen.get(), QPoint(0, 0)), nav->size());
        EXPECT_LT(g.right(), area.left()) << id;
        EXPECT_GT(g.top(), screen->planet_button()->height()) << id;
    }
    EXPECT_GT(area.width(), size().width() * 3 / 4);
    EXPECT_EQ(overlaps(screen->tab_area()->parentWidget()), "");

    SurveyTab* survey = dynamic_cast<SurveyTab*>(screen->tab_nodes.at("survey"));
    const auto live = game->world.active_spawns(game->world.planet(), survey->tool());
    ASSERT_FALSE(live.empty());
    survey->select_spawn(live.front().id);
    end_frame();
    settle();
    EXPECT_GE(survey->map()->reading_px(), 12);
    // Beside the list, not under it.
    const int map_left = survey->map()->mapTo(survey, QPoint(0, 0)).x();
    const QWidget* list = survey->scroll_area();
    EXPECT_GT(map_left, list->mapTo(survey, QPoint(0, 0)).x() + list->width() / 2);
    for (const auto& def : MainScreen::TABS) {
        show(def.id);
        fits(screen->tab_nodes.at(def.id), def.id);
        shot(def.id);
    }
}

TEST_P(WideWindow, TheMapAFightAFlightTheDeveloperMenuAndADialogFit) {
    open();
    screen->open_map();
    end_frame();
    settle();
    fits(screen->modal(), "map");
    shot("map");
    screen->close_modal();

    DevMenu::open(*game, *screen);
    end_frame();
    settle();
    fits(screen->modal(), "developer menu");
    shot("dev_menu");
    screen->close_modal();

    screen->dialog(QStringLiteral("Start over?"),
                   QStringLiteral("This erases your save permanently."),
                   {{QStringLiteral("Erase & restart"), [] {}, true}});
    end_frame();
    settle();
    fits(screen->modal(), "dialog");
    // A few lines make a small panel, not one of the window's whole height.
    auto* panel = screen->modal()->findChild<Panel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_LT(panel->height(), size().height() / 2);
    shot("dialog");
    screen->close_modal();

    show("hunt");
    auto* hunt = dynamic_cast<HuntTab*>(screen->tab_nodes.at("hunt"));
    game->hunting.head_out();
    game->hunting.creatures_here();
    state_of(*game).creatures[game->world.planet()] = {
        Creature{"c5", "sandback", 1, game->world.pos().x + 40, game->world.pos().y}};
    hunt->refresh();
    end_frame();
    hunt->list().engage("c5");
    end_frame();
    settle();
    ASSERT_TRUE(hunt->fight());
    fits(hunt, "fight");
    shot("fight");
    hunt->fight()->abort();
    end_frame();

    equip_ship();
    fly();
    settle();
    take_off();
    end_frame();
    // The flight's gauges and buttons lie over its scene by design: only the edges are checked.
    EXPECT_EQ(cut_captions(screen->modal()), "");
    EXPECT_EQ(off_window(screen.get(), screen->modal()), "");
    // The flight in the middle of the window, as large as it goes.
    const QRect g = screen->modal()->geometry();
    EXPECT_EQ(g.height(), size().height());
    EXPECT_NEAR(g.center().x(), size().width() / 2.0, 2.0);
    shot("flight");
}

INSTANTIATE_TEST_SUITE_P(Sizes, WideWindow, ::testing::ValuesIn(WIDE));

namespace {
// A row 40 pixels high.
class Row40 : public QWidget {
  public:
    QSize sizeHint() const override { return {100, 40}; }
};
}  // namespace

TEST(LazyColumnLines, RowsSideBySideShareALineAndItsWidth) {
    LazyColumn column(10);
    column.set_columns(2);
    for (int i = 0; i < 3; ++i) column.add(0, [] { return new Row40; });
    column.resize(410, column.sizeHint().height());
    // Two lines of 40 and the gap between them.
    EXPECT_EQ(column.sizeHint().height(), 90);
    column.show();
    QApplication::processEvents();
    const auto rows = column.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_GE(rows.size(), 1);
    EXPECT_EQ(rows.front()->geometry(), QRect(0, 0, 200, 40));
}
