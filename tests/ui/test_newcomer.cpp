// What a new player trips over, at the sizes players meet: notices that would hide a heading, a
// button or a gauge; texts cut off with an ellipsis; losses that one tap makes; dialog texts that
// lose their spacing; a Survey list that hides its deposits; a flight HUD left at the size it
// opened with; look-alike factory cards; and the first-hour guide, followed through a scripted
// first hour. With FERROVANE_SHOTS naming a folder, a picture of every screen with its notices
// showing is saved there.

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "app/menu.h"
#include "app/notices.h"
#include "craft_ui_fixture.h"
#include "kit/game_look.h"
#include "kit/icon.h"
#include "kit/nav_button.h"
#include "kit/stat_bar.h"
#include "model/formats.h"
#include "screens/craft_fill_page.h"
#include "screens/craft_tab.h"
#include "screens/guide_card.h"
#include "screens/hunt_tab.h"
#include "screens/map_screen.h"
#include "screens/market_tab.h"
#include "screens/ops_tab.h"
#include "screens/space/space_screen.h"
#include "screens/stores_tab.h"
#include "screens/survey_tab.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The rectangle of a widget that can be seen, in the window's coordinates (empty when hidden or
// scrolled out of its list).
QRect seen(QWidget* w, QWidget* window) {
    // The empty rectangle counts as out of sight for both callers: covered() finds no intersection
    // with it, and cut() skips the widget.
    if (!w->isVisible()) return {};
    // visibleRegion() is in the widget's own coordinates and already clipped by its ancestors, so
    // a row half scrolled out gives just its showing half. mapTo() then shifts it, which needs the
    // window to be an ancestor of the widget.
    return w->visibleRegion().boundingRect().translated(w->mapTo(window, QPoint(0, 0)));
}

// Runs a test body once for each window size in the list given to INSTANTIATE_TEST_SUITE_P. A test
// builds a game, then the screen at size(), brings it to a state, and measures that state.
// covered() and cut() return lists of offenders instead of a bool, so that comparing them with an
// empty vector prints what is wrong in the failure message.
class Newcomer : public CraftUiFixture, public ::testing::WithParamInterface<WindowSize> {
  protected:
    QSize size() const { return {GetParam().w, GetParam().h}; }
    // Puts the window size into the picture's name, so the sizes do not overwrite one another: the
    // state "notice_map" at 540 by 960 becomes "notice_map_540x960".
    QString tag(const QString& state) const {
        return QStringLiteral("%1_%2x%3").arg(state).arg(GetParam().w).arg(GetParam().h);
    }

    // A game with something in every list: stacks, weapons, armour, harvesters, two factories
    // and a blueprint, standing in the starport city.
    void rich_game() {
        // The ASSERT below returns without a value, so this helper has to stay void. A failed
        // ASSERT leaves the helper, not the test that called it.
        make_game();
        GameState& s = state_of(*game);
        s.credits = 123456;
        stack("iron", 420, 700, "Brightvein");
        stack("copper", 64, 300);
        // A key that the database does not list as basic gear is passed over, so the game then
        // holds one item fewer and nothing fails.
        for (const char* key : {"carbine", "pistol", "club", "canvas_pants", "field_cap"})
            if (game->db.BASIC_GEAR.count(key))
                game->items.add_item(game->market.make_basic_gear(key));
        // The setting is turned on ahead of the two purchases and dev_reset() comes after the
        // second, before any test builds its screen.
        game->dev_set(DevKey::free_buy, true);
        const Settlement* port = game->db.starport(s.planet);
        ASSERT_NE(port, nullptr);
        game->world.walk_to({port->x, port->y + 100});
        game->factories.buy_factory();
        game->factories.buy_factory();
        game->dev_reset();
    }

    // Three notices: a long one, a refusal and a level, as an action, a failure and a rise
    // might leave them.
    void three_notices() {
        screen->toast(QStringLiteral(
            "Sold 1 x Canvas Work Pants for 75 cr. The Armorer pays a premium for armour, and "
            "Port Halvek's vendors buy resources too."));
        screen->toast(QStringLiteral("Not enough credits."));
        screen->toast(QStringLiteral("Survey level 2 reached!"));
        // The frame has to end before anyone measures: covered() reads the position and size of
        // the notices.
        end_frame();
    }

    // What a notice on screen lies over: every heading, button (but the navigation bar's, which
    // the notices keep to and which stays usable through them) and gauge of what the player can
    // reach now, the open modal's when one is open.
    std::vector<std::string> covered() {
        std::vector<std::string> out;
        QWidget* window = screen.get();
        QWidget* root = screen->modal() ? screen->modal() : window;
        // A notice's widget includes a margin for its shadow on all four sides. The shadow may
        // fall on a button, the face may not, so the margin is taken off: with a shadow of 10, a
        // widget of 400 by 80 has a face of 380 by 60, starting at (10, 10) inside it.
        const int sh = Notices::shadow();
        for (Panel* n : screen->notices()) {
            const QRect face(n->mapTo(window, QPoint(sh, sh)),
                             QSize(n->width() - 2 * sh, n->height() - 2 * sh));
            for (QWidget* w : root->findChildren<QWidget*>()) {
                if (qobject_cast<NavButton*>(w)) continue;
                // Widgets of another top-level window are left out, since seen() could not map
                // them to this one. The notice's own children are left out too, or every notice
                // would be reported for covering itself.
                if (w->window() != window || n->isAncestorOf(w)) continue;
                const auto* l = qobject_cast<Label*>(w);
                // A label counts as a heading by its font size alone. Smaller text may lie under a
                // notice, as it is neither a button nor a gauge.
                const bool heading = l && l->font().pixelSize() >= UI::px(26);
                if (!qobject_cast<Button*>(w) && !qobject_cast<StatBar*>(w) && !heading) continue;
                // Intersecting is enough, so a button covered at one corner is reported. What is
                // hidden or scrolled away has an empty rectangle and drops out here.
                if (face.intersects(seen(w, window))) {
                    const QString text = l ? l->text()
                                         : qobject_cast<Button*>(w)
                                             ? qobject_cast<Button*>(w)->text()
                                             : QStringLiteral("gauge");
                    // An entry holds the class and the text, a gauge looking like "StatBar
                    // 'gauge'". A widget that lies under two notices is listed twice, once for
                    // each.
                    out.push_back(QStringLiteral("%1 '%2'")
                                      .arg(QString::fromLatin1(w->metaObject()->className()), text)
                                      .toStdString());
                }
            }
        }
        return out;
    }

    // Every text of what the player can reach now that is cut with an ellipsis.
    std::vector<std::string> cut() {
        std::vector<std::string> out;
        QWidget* window = screen.get();
        QWidget* root = screen->modal() ? screen->modal() : window;
        for (QWidget* w : root->findChildren<QWidget*>()) {
            // Judges what is on screen at the moment. To check the rest of a long list, a test has
            // to scroll and call cut() again.
            if (seen(w, window).isEmpty()) continue;
            QString text;
            // The first cast that fits decides. RowButton is tried first because its report needs
            // both of its texts, title and subtitle, joined by a bar.
            if (auto* r = qobject_cast<RowButton*>(w)) {
                if (r->elided()) text = r->title() + u'|' + r->subtitle();
            } else if (auto* b = qobject_cast<Button*>(w)) {
                if (b->elided()) text = b->text();
            } else if (auto* l = qobject_cast<Label*>(w)) {
                if (l->elided()) text = l->text();
            }
            // Text is filled in above when the widget is elided, so an empty one means that
            // nothing was cut. A cut row is reported even with both texts empty, because the bar
            // between them remains.
            if (!text.isEmpty()) out.push_back(text.toStdString());
        }
        return out;
    }

    void look(const QString& state) {
        // Settling comes first, so the picture shows the state the test has reached and not one on
        // the way to it.
        settle();
        save_shot(screen.get(), tag(state));
    }
};

}  // namespace

// ---------------------------------------------------------------- notices

TEST_P(Newcomer, NoticesCoverNoHeadingButtonOrGaugeOnAnyScreen) {
    rich_game();
    make_screen(size(), false);
    // One round for one state: raise the notices, measure, take the picture, then clear up for the
    // next state. The caller must have opened the tab or modal beforehand.
    auto check = [&](const QString& state) {
        three_notices();
        // Without this, covered() would return an empty list when no notice is showing, and the
        // check below would pass for nothing.
        EXPECT_FALSE(screen->notices().empty()) << state.toStdString();
        EXPECT_EQ(covered(), std::vector<std::string>()) << state.toStdString();
        look(QStringLiteral("notice_") + state);
        // The old notices must not be measured against the next state, and an open modal would
        // keep covered() looking at its own children instead of the window's.
        for (Panel* n : screen->notices()) n->hide();
        screen->close_modal();
        end_frame();
    };
    // Walks the screen's own table, so a tab added there is tested without a change here.
    for (const MainScreen::TabDef& t : MainScreen::TABS) {
        screen->show_tab(t.id);
        end_frame();
        check(QString::fromLatin1(t.id));
    }
    Menu::open(*game, *screen);
    check(QStringLiteral("menu"));
    screen->show_tab("stores");
    auto* stores = dynamic_cast<StoresTab*>(screen->tab_nodes.at("stores"));
    // Opens the first stack of the inventory, whichever it is. rich_game() has put stacks there,
    // so begin() points at an entry.
    stores->open_stack(game->state().inventory.begin()->first);
    check(QStringLiteral("dialog"));
    screen->pick_planet();
    check(QStringLiteral("picker"));
    screen->open_map();
    check(QStringLiteral("map"));

    // The ship is added and equipped before the flight screen is built.
    Item ship = game->items.add_item(game->market.make_basic_gear("starfighter"));
    game->gear.equip(ship.uid);
    auto* flight = new SpaceScreen(*game, *screen, "patrol", 7);
    screen->open_view(flight);
    end_frame();
    // The flight does not go through check(), which would call close_modal() between states. One
    // flight is taken through its banner, its pause and its results in that order, with notices
    // raised again for each.
    three_notices();
    EXPECT_EQ(covered(), std::vector<std::string>()) << "the start banner";
    look(QStringLiteral("notice_space_banner"));
    flight->toggle_pause();
    three_notices();
    EXPECT_EQ(covered(), std::vector<std::string>()) << "paused";
    look(QStringLiteral("notice_space_paused"));
    flight->abort_mission();
    three_notices();
    EXPECT_EQ(covered(), std::vector<std::string>()) << "the results";
    look(QStringLiteral("notice_space_results"));
}

// ---------------------------------------------------------------- cut texts

TEST_P(Newcomer, NoPriceCountOrNameIsCutOffOnAnyScreen) {
    rich_game();
    make_screen(size(), false);
    // Ends the frame itself before measuring, so callers can switch a tab or move a scroll bar and
    // call it at once.
    auto check = [&](const QString& state) {
        end_frame();
        EXPECT_EQ(cut(), std::vector<std::string>()) << state.toStdString();
        look(QStringLiteral("text_") + state);
    };
    for (const MainScreen::TabDef& t : MainScreen::TABS) {
        screen->show_tab(t.id);
        check(QString::fromLatin1(t.id));
    }
    auto* market = dynamic_cast<MarketTab*>(screen->tab_nodes.at("market"));
    screen->show_tab("market");
    for (const char* section : {"res", "buy"}) {
        market->set_section(section);
        check(QStringLiteral("market_") + QString::fromLatin1(section));
        // cut() skips rows that are scrolled out, so the section is measured twice: as it opens,
        // and again at the end of its list.
        if (QScrollArea* a = market->scroll_area()) {
            a->verticalScrollBar()->setValue(a->verticalScrollBar()->maximum());
            check(QStringLiteral("market_end_") + QString::fromLatin1(section));
        }
    }
    auto* stores = dynamic_cast<StoresTab*>(screen->tab_nodes.at("stores"));
    screen->show_tab("stores");
    stores->set_section("items");
    check(QStringLiteral("stores_items"));
    // The Armorer's work gear, whose long captions end in their prices.
    if (const Settlement* camp = game->db.settlement(game->world.planet(), "sunscar")) {
        // Stands 100 units from the camp's point, as rich_game() does at the starport, then shows
        // the market again for this place.
        game->world.walk_to({camp->x, camp->y + 100});
        screen->show_tab("market");
        market->set_section("buy");
        if (QScrollArea* a = market->scroll_area())
            a->verticalScrollBar()->setValue(a->verticalScrollBar()->maximum());
        check(QStringLiteral("market_armorer"));
    } else {
        // A planet without this camp is reported as a failure, as the check would otherwise be
        // skipped in silence. The test still goes on to the map.
        ADD_FAILURE() << "no armorer's camp on " << game->world.planet();
    }
    screen->open_map();
    // The map is the open modal here. Its list is moved to the end before the check, and if it has
    // no scroll area it is measured as it stands.
    if (QScrollArea* a = screen->modal()->findChild<QScrollArea*>()) {
        a->verticalScrollBar()->setValue(a->verticalScrollBar()->maximum());
    }
    check(QStringLiteral("map"));
}

// ---------------------------------------------------------------- survey

TEST_P(Newcomer, SurveyListsEveryDepositAndKeepsTheSelectionInView) {
    make_game();
    make_screen(size(), false);
    auto* tab = dynamic_cast<SurveyTab*>(screen->tab_nodes.at("survey"));
    settle();
    // The expected deposits come from the world and not from the screen, so a row the list leaves
    // out shows up as a difference in number.
    const auto live = game->world.active_spawns(game->world.planet(), "mineral");
    // More than four deposits are needed, so that the list is longer than the three rows it has to
    // show at least. It also makes live.back() below valid.
    ASSERT_GT(live.size(), 4u);
    EXPECT_EQ(tab->deposit_count()->text(),
              QString::fromUtf8("Deposits  ·  %1 live").arg(live.size()));
    QScrollArea* area = tab->scroll_area();
    ASSERT_NE(area, nullptr);
    // Every deposit has its row; those the list cannot show are behind a bar one can see.
    EXPECT_EQ(tab->spawn_list()->findChildren<RowButton*>().size(), qsizetype(live.size()));
    // A maximum of 0 means that the whole list fits, and then no bar is asked for. Otherwise it
    // has to be visible and at least 8 scaled pixels wide.
    if (area->verticalScrollBar()->maximum() > 0) {
        EXPECT_TRUE(area->verticalScrollBar()->isVisible());
        EXPECT_GE(area->verticalScrollBar()->width(), UI::px(8));
    }
    // At least three rows show, more where the window has the height for them, and the map stays
    // readable beside the guide's card.
    ASSERT_NE(tab->guide_card(), nullptr);
    // The viewport may fall short of three full rows by up to 10 scaled pixels.
    EXPECT_GE(area->viewport()->height(), tab->list_rows_height(3) - UI::px(10));
    EXPECT_GE(tab->map()->square().width(), UI::px(220));

    // The last deposit, chosen, is brought into view; the map keeps its size.
    const int map_before = tab->map()->height();
    // The last deposit is chosen through the tab and not by a click, so its row can start out of
    // view. The list itself has to scroll to it.
    tab->select_spawn(live.back().id);
    settle();
    QWidget* row = tab->spawn_list()->findChild<QWidget*>(qs("spawn_" + live.back().id));
    ASSERT_NE(row, nullptr);
    // The row's rectangle is taken in the viewport's coordinates, where a row above the view has a
    // negative y. contains() wants the whole rectangle inside, so a row showing by half fails.
    const QRect in_view(row->mapTo(area->viewport(), QPoint(0, 0)), row->size());
    EXPECT_TRUE(area->viewport()->rect().contains(in_view))
        << "the chosen row is in view: " << in_view.y() << " + " << in_view.height() << " in "
        << area->viewport()->height() << " at " << area->verticalScrollBar()->value() << " of "
        << area->verticalScrollBar()->maximum();
    EXPECT_EQ(tab->map()->height(), map_before) << "the map keeps its size";
    look(QStringLiteral("survey_last_selected"));

    // After a trek elsewhere nothing stays chosen that the map does not show.
    game->world.arrive_at({game->world.pos().x + 3000, game->world.pos().y});
    settle();
    // Two outcomes are right: the selection was dropped, or the map has a survey to show it on. An
    // empty selection therefore passes whatever the map holds.
    EXPECT_TRUE(tab->selected().empty() || tab->map()->has_survey());
}

// ---------------------------------------------------------------- the flight

TEST_P(Newcomer, TheFlightHudFollowsEveryResize) {
    make_game();
    // The HUD opens at one fixed size and is then resized to the size under test. For 720 by 1280
    // the resize changes nothing, which checks the HUD as it opened.
    make_screen({720, 1280}, false);
    Item ship = game->items.add_item(game->market.make_basic_gear("starfighter"));
    game->gear.equip(ship.uid);
    auto* flight = new SpaceScreen(*game, *screen, "patrol", 7);
    screen->open_view(flight);
    end_frame();
    screen->resize(size());
    end_frame();
    // The expected fonts and heights are asked of UI after the resize, so a HUD that kept its
    // first sizes differs from them wherever the scale has changed.
    for (Button* b : {flight->pause_button(), flight->roll_button(), flight->bomb_button()}) {
        EXPECT_FALSE(b->elided()) << b->text().toStdString();
        EXPECT_EQ(b->font().pixelSize(), UI::bold_font(UI::SMALL).pixelSize());
        // geometry() is relative to the button's parent, and bottom() is the last row of pixels
        // inside the button, that is y + height - 1.
        EXPECT_LE(b->geometry().bottom(), flight->height()) << b->text().toStdString();
    }
    EXPECT_EQ(flight->score_label()->font().pixelSize(), UI::label_font(28).pixelSize());
    EXPECT_EQ(flight->roll_button()->height(), UI::px(96));
    // Paused during the banner: the banner waits under the panel instead of running through it.
    ASSERT_TRUE(flight->banner_up());
    // The flight is paused and resumed, and the banner has to go and come back with it. The
    // picture below is taken with the flight running again.
    flight->toggle_pause();
    EXPECT_FALSE(flight->banner()->isVisible());
    flight->toggle_pause();
    EXPECT_TRUE(flight->banner()->isVisible());
    look(QStringLiteral("flight_resized"));
}

// ---------------------------------------------------------------- armour and components

TEST_P(Newcomer, TheArmorScreenDrawsEverySlotsIconBlueWhereAPieceIsWorn) {
    make_game();
    // One piece is worn before the screen is built, so the loop below meets both colours: blue for
    // the worn slot and dim for the rest.
    const Item pants = game->items.add_item(game->market.make_basic_gear("canvas_pants"));
    ASSERT_TRUE(game->gear.equip(pants.uid).ok());
    make_screen(size(), false);
    auto* hunt = dynamic_cast<HuntTab*>(screen->tab_nodes.at("hunt"));
    screen->show_tab("hunt");
    settle();
    // The Armor button stands in one column with the gear lines' Change buttons.
    const int armor_width = hunt->findChild<Button*>(QStringLiteral("open_armor"))->width();
    for (const char* name : {"change_weapon", "change_scanner", "change_vehicle"})
        EXPECT_EQ(hunt->findChild<Button*>(QString::fromLatin1(name))->width(), armor_width);
    hunt->list().open_armor();
    settle();
    int worn = 0;
    for (const std::string& slot : game->db.ARMOR_SLOTS) {
        SCOPED_TRACE(slot);
        auto* card = in_modal<Panel>(qs("armor_" + slot));
        auto* icon = in_modal<Icon>(qs("armor_icon_" + slot));
        ASSERT_NE(card, nullptr);
        ASSERT_NE(icon, nullptr);
        // The icon's name must be the one the database gives for the slot, and also one that Icon
        // knows. A misspelt name in the database would pass the first check and fail the second.
        EXPECT_EQ(icon->icon(), qs(game->db.ARMOR_SLOT_INFO.at(slot).icon));
        EXPECT_TRUE(Icon::known(icon->icon()));
        const bool on = !game->gear.armor_piece(slot).empty();
        // Counted from the game's state and compared with 1 after the loop, so that the blue case
        // is certain to have been tested.
        worn += on ? 1 : 0;
        EXPECT_EQ(icon->color(), on ? GameLook::ARMOR_BLUE : UI::DIM);
        // Drawn whole inside its card, at its size.
        EXPECT_TRUE(icon->isVisibleTo(card));
        // The fixed size and the contains() check belong together: an icon squeezed to fit would
        // stay inside its card but lose its size.
        EXPECT_EQ(icon->size(), QSize(UI::px(40), UI::px(40)));
        EXPECT_TRUE(card->rect().contains(QRect(icon->mapTo(card, QPoint(0, 0)), icon->size())));
    }
    EXPECT_EQ(worn, 1);
    look(QStringLiteral("armor_icons"));
}

// Puts one hand-made component into an otherwise known store, opens a schematic that takes a
// component, and compares the picker's row with text built from the component's own schematic.
TEST_P(Newcomer, TheComponentPickerNamesPropertiesAsTheCraftScreenDoes) {
    make_game();
    // The inventory is emptied first, so the four stacks added below are the resources on hand.
    state_of(*game).inventory.clear();
    stack("ferrous", 20);
    stack("ore", 10);
    stack("crystal", 4);
    stack("bone", 8);
    const Schematic& wiring = game->db.schem("conductive_wiring");
    // The item is filled in by hand instead of crafted, which fixes the values: each property is
    // 0.8 and has to read as its name followed by " 80%".
    Item wire;
    wire.schem = wiring.id;
    wire.name = wiring.name;
    wire.kind = wiring.kind;
    wire.quality = 0.8;
    QStringList named;
    for (const SchematicProp& p : wiring.props) {
        wire.props[p.id] = 0.8;
        named << qs(p.name) + QStringLiteral(" 80%");
    }
    // With no properties the expected subtitle would be empty, and a picker that names nothing
    // would pass.
    ASSERT_FALSE(named.isEmpty());
    game->items.add_item(wire, false);
    open_craft(size());
    craft->open_schematic("vibro_knife");
    end_frame();
    const Schematic& knife = game->db.schem("vibro_knife");
    // Looks for a slot that takes a component and not a resource. If there are several, the last
    // one wins; -1 means none was found and stops the test below.
    int slot = -1;
    for (std::size_t i = 0; i < knife.slots.size(); ++i)
        if (!knife.slots[i].is_res()) slot = static_cast<int>(i);
    ASSERT_GE(slot, 0);
    auto* slot_row = in_craft<RowButton>(QStringLiteral("slot_%1").arg(slot));
    ASSERT_NE(slot_row, nullptr);
    click(slot_row);
    settle();
    const std::vector<RowButton*> rows = modal_rows(true);
    // Exactly one row is expected: the wiring is the component the test put in, and the resource
    // stacks must not be offered beside it.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front()->subtitle().toStdString(),
              named.join(QStringLiteral(", ")).toStdString());
    EXPECT_EQ(cut(), std::vector<std::string>{});
    look(QStringLiteral("component_picker"));
    // Behind the picker the slot waits empty, in the words of every other empty slot.
    slot_row = in_craft<RowButton>(QStringLiteral("slot_%1").arg(slot));
    // The row is looked up again after the picker has opened, and the pointer from before is not
    // used any more.
    ASSERT_NE(slot_row, nullptr);
    EXPECT_EQ(slot_row->title().toStdString(), "(empty) tap to choose");
}

// ---------------------------------------------------------------- the top bar

TEST_P(Newcomer, TheTopBarShowsTheLongestLocationWholeBesideTheDeveloperBadge) {
    make_game();
    // The spot of the planet whose reading is longest: far out, beside the longest town name.
    Vec2 far{0, 0};
    std::size_t most = 0;
    // A grid of 49 by 49 spots, 2,401 in all, from -6000 to 6000 in steps of 250. Multiples of 250
    // are exact in a double, so the last step lands on 6000 and is included.
    for (double x = -6000; x <= 6000; x += 250)
        for (double y = -6000; y <= 6000; y += 250) {
            game->world.walk_to({x, y});
            const std::size_t n = game->world.location_text().size();
            if (n > most) {
                most = n;
                far = {x, y};
            }
        }
    // The scan has left the player at its last corner, so the longest spot has to be walked to
    // again.
    game->world.walk_to(far);
    // Both developer settings are made before the screen is built, so the badge takes up its room
    // in the bar from the first layout on.
    game->dev_set(DevKey::price_mult, 2.0);
    game->set_time_scale(12);
    make_screen(size(), false);
    end_frame();
    const QString where = screen->location_label()->text();
    // The label may leave out the beginning of the location, so its text is compared with the end
    // of the full reading. What it does show must not be cut.
    EXPECT_TRUE(qs(game->world.location_text()).endsWith(where)) << where.toStdString();
    EXPECT_FALSE(screen->location_label()->elided()) << where.toStdString();
    EXPECT_TRUE(screen->level_label()->text().endsWith(QStringLiteral("DEV")));
    EXPECT_FALSE(screen->level_label()->elided());
    look(QStringLiteral("top_bar_far_out"));
}

// Three upright windows of the same 9 to 16 shape at different scales, and a wide one of 1280 by
// 800, where height is scarce.
INSTANTIATE_TEST_SUITE_P(Sizes, Newcomer,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{720, 1280},
                                           WindowSize{1080, 1920}, WindowSize{1280, 800}));

// ---------------------------------------------------------------- one-tap losses

class OneTap : public CraftUiFixture {
  protected:
    // Finds a button of the open modal by its exact text. It gives null when no modal is open or
    // no text matches, which callers test or hand to red(), where null counts as not red.
    Button* dialog_button(const QString& text) {
        if (!screen->modal()) return nullptr;
        for (Button* b : screen->modal()->findChildren<Button*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // Returns the plain text of the dialog's body. If the modal, the body or its text is missing
    // the result is empty, so a test looking for words fails on its check and does not crash.
    QString dialog_text() {
        auto* body = screen->modal()
                         ? screen->modal()->findChild<QWidget*>(QStringLiteral("dialog_body"))
                         : nullptr;
        auto* rich = body ? body->findChild<RichText*>() : nullptr;
        return rich ? rich->plain_text() : QString();
    }
    // Goes by the border of the button's normal face, which has to equal UI::RED darkened by 0.1
    // exactly. Another shade of red does not count.
    static bool red(Button* b) {
        return b && b->face(Button::normal).border == UI::darkened(UI::RED, 0.1);
    }
};

TEST_F(OneTap, SellingWhatIsEquippedAsksFirstAndAnythingElseSellsAtOnce) {
    make_game();
    const Settlement* port = game->db.starport(game->world.planet());
    game->world.walk_to({port->x, port->y + 100});
    // Both ids are copied into strings, as they are still needed after the items themselves have
    // been sold.
    const std::string knife = game->state().equip.at("weapon");
    const std::string carbine = game->items.add_item(game->market.make_basic_gear("carbine")).uid;
    make_screen({720, 1280}, false);
    screen->show_tab("market");
    end_frame();
    auto* market = screen->tab_nodes.at("market");

    auto* sell_carbine = market->findChild<Button*>(qs("sell1_" + carbine));
    ASSERT_NE(sell_carbine, nullptr);
    // The carbine was added and not equipped, so the sale has to be done after this one click,
    // with no dialog left open.
    QTest::mouseClick(sell_carbine, Qt::LeftButton);
    end_frame();
    EXPECT_EQ(game->items.find(carbine), nullptr) << "one tap sells what is not worn";
    EXPECT_EQ(screen->modal(), nullptr);

    auto* sell_knife = market->findChild<Button*>(qs("sell1_" + knife));
    ASSERT_NE(sell_knife, nullptr);
    QTest::mouseClick(sell_knife, Qt::LeftButton);
    end_frame();
    // An ASSERT, because the rest of the test answers the question about a knife that must still
    // be there.
    ASSERT_NE(game->items.find(knife), nullptr) << "the only weapon stays until the player says";
    Button* sure = dialog_button(QStringLiteral("Sell 1"));
    ASSERT_NE(sure, nullptr);
    EXPECT_TRUE(red(sure));
    EXPECT_TRUE(dialog_text().contains(QStringLiteral("is equipped")));
    QTest::mouseClick(sure, Qt::LeftButton);
    end_frame();
    EXPECT_EQ(game->items.find(knife), nullptr);
    // An empty weapon slot may be stored in two ways, as a missing entry or as an empty id, and
    // either is accepted.
    EXPECT_TRUE(game->state().equip.find("weapon") == game->state().equip.end() ||
                game->state().equip.at("weapon").empty());
}

TEST_F(OneTap, ErasingTheGameAndDeletingABlueprintAreRedAndSayWhatGoes) {
    make_game();
    make_screen({720, 1280}, false);
    Menu::open(*game, *screen);
    end_frame();
    Button* start = dialog_button(QStringLiteral("Start a new game"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    end_frame();
    EXPECT_TRUE(red(dialog_button(QStringLiteral("Erase & restart"))));
    EXPECT_TRUE(dialog_text().startsWith(QStringLiteral("This erases your save permanently.")));
    // The test has neither earned nor spent anything so far, so this is the sum a new game starts
    // with, written with its thousands separator. It has to change if the starting credits do.
    EXPECT_TRUE(dialog_text().contains(QStringLiteral("Lost with it: 3,000 cr")))
        << dialog_text().toStdString();
    // The question is closed without an answer, so the same game goes on and can be used for the
    // blueprint.
    screen->close_modal();

    const std::string chem = stack("chemical", 40, 500), water = stack("water", 40, 500);
    // Set before assemble() is called, so that the craft does not hang on chance.
    next_roll(0.5, true);
    const AssemblyResult r =
        game->crafting.assemble("stimpack", {SlotChoice::res(chem), SlotChoice::res(water)});
    ASSERT_TRUE(r.error.empty()) << r.error;
    game->crafting.finish_craft(r.session, true);
    auto* stores = dynamic_cast<StoresTab*>(screen->tab_nodes.at("stores"));
    screen->show_tab("stores");
    // Takes the newest blueprint. The craft finished above has to have left one, or back() would
    // have nothing to return.
    stores->open_blueprint(game->state().blueprints.back().id);
    end_frame();
    EXPECT_TRUE(red(dialog_button(QStringLiteral("Delete"))));
    EXPECT_TRUE(dialog_text().contains(QStringLiteral("gone for good")));
}

// ---------------------------------------------------------------- spacing

TEST_F(OneTap, DialogsShowTheGamesTextWithItsSpacing) {
    make_game();
    const std::string id = stack("iron", 36, 500, "Brightvein");
    make_screen({720, 1280}, false);
    auto* stores = dynamic_cast<StoresTab*>(screen->tab_nodes.at("stores"));
    screen->show_tab("stores");
    stores->open_stack(id);
    end_frame();
    // The three spaces between the two parts are the point: rich text folds a run of spaces into
    // one unless told otherwise. At a price of 1.5 the line reads "Units: 36   Sells for 1.50
    // cr/unit".
    const std::string line = strf("Units: 36   Sells for %.2f cr/unit", game->market.res_price(id));
    EXPECT_TRUE(dialog_text().contains(qs(line))) << dialog_text().toStdString();
    screen->close_modal();

    const Item& knife = *game->items.find(game->state().equip.at("weapon"));
    stores->open_item(knife.uid);
    end_frame();
    // The quality is a fraction, rounded to a whole percentage: 0.456 gives 46%. The casts match
    // %lld, as a printf-style call does not convert its arguments.
    const std::string quality = strf("Quality %lld%%   Market price %lld cr",
                                     static_cast<long long>(round_int(knife.quality * 100.0)),
                                     static_cast<long long>(game->market.item_price(knife)));
    EXPECT_TRUE(dialog_text().contains(qs(quality))) << dialog_text().toStdString();
}

// ---------------------------------------------------------------- look-alikes, warnings, the bar

TEST_F(OneTap, FactoryCardsAreNumberedInListOrder) {
    make_game();
    game->dev_set(DevKey::free_buy, true);
    const Settlement* port = game->db.starport(game->world.planet());
    game->world.walk_to({port->x, port->y + 100});
    for (int i = 0; i < 3; ++i) game->factories.buy_factory();
    make_screen({720, 1280}, false);
    screen->show_tab("ops");
    end_frame();
    auto* ops = dynamic_cast<OpsTab*>(screen->tab_nodes.at("ops"));
    // Asks the tab to fill its cards before their titles are read. The check below therefore wants
    // at least one title and does not insist on three.
    ops->fill_visible();
    QStringList titles;
    // findChildren() returns the labels in the order of the widget tree, and that order has to
    // give Factory 1, Factory 2 and so on.
    for (Label* l : ops->findChildren<Label*>(QStringLiteral("factory_title"))) titles << l->text();
    ASSERT_FALSE(titles.isEmpty());
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(titles[i], QStringLiteral("Factory %1").arg(i + 1));
}

TEST_F(OneTap, ThePlanetPickerWarnsOfCreaturesFarAboveTheHunter) {
    make_game();
    make_screen({720, 1280}, false);
    screen->pick_planet();
    end_frame();
    int warned = 0;
    for (RowButton* r : screen->modal()->findChildren<RowButton*>()) {
        const bool danger = r->subtitle().contains(QStringLiteral("Danger: creatures of L"));
        warned += danger ? 1 : 0;
        // The planet the player stands on must not carry the warning, so a picker that warned of
        // every planet would fail here.
        if (r->title().contains(QStringLiteral("(here)"))) {
            EXPECT_FALSE(danger);
        }
    }
    EXPECT_GE(warned, 1) << "a level-1 hunter is warned of the frozen world";
}

TEST_F(OneTap, TheTopBarKeepsItsSizeWhenTheDeveloperBadgeAppears) {
    make_game();
    make_screen({540, 960}, false);
    const int before = screen->planet_button()->width();
    game->dev_set(DevKey::price_mult, 2.0);
    game->set_time_scale(12);
    end_frame();
    // Setting a widget to the size it already has does nothing, so the window is made one pixel
    // wider and then put back. This brings a real resize at 540, with the badge showing.
    screen->resize(541, 960);
    screen->resize(540, 960);
    end_frame();
    EXPECT_TRUE(screen->level_label()->text().endsWith(QStringLiteral("DEV")));
    EXPECT_EQ(screen->planet_button()->width(), before);
    EXPECT_FALSE(screen->level_label()->elided());
}

// ---------------------------------------------------------------- the first hour

TEST_F(OneTap, TheGuideTicksOffThroughAScriptedFirstHour) {
    make_game();
    make_screen({720, 1280}, false);
    auto* survey = dynamic_cast<SurveyTab*>(screen->tab_nodes.at("survey"));
    ASSERT_NE(survey->guide_card(), nullptr);
    // Looks a step up by its id. An unknown id is reported as a failure of its own, so a renamed
    // step is not mistaken for one still to be done.
    auto step_done = [&](const char* id) {
        for (const Guide::Step& st : game->guide.steps())
            if (std::string(st.id) == id) return st.done;
        ADD_FAILURE() << id;
        return false;
    };
    // Emits the game's tick and ends a frame before it reads the card, which is fetched afresh on
    // each call. Without a card the text is empty, and the caller's contains() fails.
    auto next = [&] {
        game->ticked.emit();
        end_frame();
        return survey->guide_card() ? survey->guide_card()->next_text() : QString();
    };
    EXPECT_TRUE(next().contains(QStringLiteral("Survey:")));

    // A deposit surveyed and sampled.
    GameState& s = state_of(*game);
    // A copy, so the id stays usable for the inventory and the sale further down.
    const ResourceSpawn iron = game->world.active_spawns(s.planet, "mineral").front();
    game->world.survey(iron.id, 512);
    EXPECT_TRUE(step_done("survey"));
    // The samples and the XP are written straight into the state instead of being earned. The 30
    // units also have to last for the sale of 10 later on.
    s.inventory[iron.id] = 30;
    s.survey_xp = 12;
    EXPECT_TRUE(next().contains(QStringLiteral("Power Generator")));

    // The generator and the extractor placed, the extractor powered.
    auto place = [&](const char* tool) {
        // Puts a harvester straight into the state, skipping the purchase and the placing. The uid
        // is built from the tool, so "energy" gives "henergy", and two calls with the same tool
        // would clash.
        Harvester h;
        h.uid = "h" + std::string(tool);
        h.tool = tool;
        h.planet = s.planet;
        h.name = tool;
        s.harvesters.push_back(h);
    };
    place("energy");
    EXPECT_TRUE(next().contains(QStringLiteral("Ore Extractor")));
    place("mineral");
    EXPECT_TRUE(next().contains(QStringLiteral("Power on the extractor")));
    // back() is the extractor, as it was placed after the generator. The order of the two place()
    // calls matters here.
    ASSERT_TRUE(
        game->harvesting.power_harvester(s.harvesters.back().uid, stack("energy", 20, 600), 20)
            .ok());
    EXPECT_TRUE(next().contains(QStringLiteral("Craft a first item")));
    // The power runs out: the step stays done.
    s.harvesters.back().power = 0.0;
    EXPECT_TRUE(step_done("power"));

    // A first craft, whose XP trains a box, a sale, a kill and a mission.
    s.craft_xp = 40;
    EXPECT_TRUE(next().contains(QStringLiteral("train a skill box")));
    // Training spends the XP: the craft stays done.
    s.skills.push_back("art_eng_1");
    s.craft_xp = 0;
    s.cxp.clear();
    EXPECT_TRUE(step_done("craft"));
    EXPECT_TRUE(next().contains(QStringLiteral("sell something")));
    const Settlement* port = game->db.starport(s.planet);
    // The walk to the starport comes before the sale, as the player has to be where there is a
    // market.
    game->world.walk_to({port->x, port->y + 100});
    game->market.sell_resource(iron.id, 10);
    EXPECT_TRUE(step_done("sell"));
    EXPECT_TRUE(next().contains(QStringLiteral("win a fight")));
    s.kills = 1;
    EXPECT_TRUE(next().contains(QStringLiteral("first mission")));

    // Hidden from Survey, kept hidden through a save, brought back from the menu.
    QTest::mouseClick(survey->guide_card()->findChild<Button*>(QStringLiteral("guide_steps")),
                      Qt::LeftButton);
    end_frame();
    // Nine steps are done. The first mission, just named as the next one, is still open.
    EXPECT_EQ(dialog_text().count(QStringLiteral("DONE")), 9);
    Button* hide = dialog_button(QStringLiteral("Hide from Survey"));
    ASSERT_NE(hide, nullptr);
    QTest::mouseClick(hide, Qt::LeftButton);
    end_frame();
    EXPECT_EQ(survey->guide_card(), nullptr);
    // The order matters: the game is saved with the guide hidden, then the screen is destroyed, as
    // it works on the game that restart_after() is about to replace. After the restart the test
    // uses the new game alone and leaves the old state reference be.
    ASSERT_TRUE(game->save_game());
    screen.reset();
    end_frame();
    Game& back = restart_after(10.0);
    EXPECT_TRUE(back.guide.hidden());
    EXPECT_FALSE(back.guide.steps().empty());
    for (const Guide::Step& st : back.guide.steps())
        if (std::string(st.id) == "sell") {
            EXPECT_TRUE(st.done) << "a sale is remembered";
        }
}

TEST_F(OneTap, TheMenuOpensTheGuideWhichShowsItOnSurveyAgain) {
    make_game();
    // Hidden before the screen is built, so the Survey tab has to start without the card and not
    // merely remove it.
    game->guide.set_hidden(true);
    make_screen({720, 1280}, false);
    auto* survey = dynamic_cast<SurveyTab*>(screen->tab_nodes.at("survey"));
    EXPECT_EQ(survey->guide_card(), nullptr);
    Menu::open(*game, *screen);
    end_frame();
    QTest::mouseClick(screen->modal()->findChild<Button*>(QStringLiteral("guide_button")),
                      Qt::LeftButton);
    end_frame();
    EXPECT_TRUE(dialog_text().contains(QStringLiteral("TO DO")));
    Button* show = dialog_button(QStringLiteral("Show on Survey"));
    ASSERT_NE(show, nullptr);
    QTest::mouseClick(show, Qt::LeftButton);
    end_frame();
    // Both sides are checked: the guide's own setting, and the card that has to be back on the tab
    // without the screen being rebuilt by the test.
    EXPECT_FALSE(game->guide.hidden());
    EXPECT_NE(survey->guide_card(), nullptr);
}

// ---------------------------------------------------------------- the way back

TEST_F(OneTap, PickersAndQuestionsCloseBackToTheScreenThatOpenedThem) {
    make_game();
    const std::string energy = stack("energy", 300, 500, "Steady Breeze");
    const std::string iron = stack("iron", 40, 500, "Brightvein");
    const Settlement* port = game->db.starport(game->world.planet());
    ASSERT_NE(port, nullptr);
    game->world.walk_to({port->x, port->y});
    make_screen({720, 1280}, false);
    auto* hunt = dynamic_cast<HuntTab*>(screen->tab_nodes.at("hunt"));
    auto* stores = dynamic_cast<StoresTab*>(screen->tab_nodes.at("stores"));
    auto* ops_tab = dynamic_cast<OpsTab*>(screen->tab_nodes.at("ops"));
    const std::string slot = game->db.ARMOR_SLOTS.front();
    // The slot has to be bare, as the first case opens the picker of a slot with nothing in it.
    ASSERT_TRUE(game->gear.armor_piece(slot).empty());

    // Makes a check for a modal by its title. The title is captured by value, since the check is
    // called long after the argument has gone.
    auto titled = [this](const QString& title) {
        return [this, title] { return modal_title() == title; };
    };
    auto first_row = [this] {
        std::vector<RowButton*> rows = modal_rows(true);
        ASSERT_FALSE(rows.empty());
        click(rows.front());
    };
    // One way in and back. The opener brings the player to the first screen, open goes one step
    // further, and at_opener tells whether the first screen is showing. The loop below calls them
    // in that order, twice for each case.
    struct Case {
        const char* name;
        std::function<void()> opener, open;
        std::function<bool()> at_opener;
    };
    // The functions capture the test's local variables by reference, which holds because the table
    // is used up before the test returns.
    const Case cases[] = {
        {"an empty armour picker", [&] { hunt->list().open_armor(); },
         [&] {
             auto* card = in_modal<Panel>(qs("armor_" + slot));
             ASSERT_NE(card, nullptr);
             click(card->findChild<Button*>());
         },
         titled(QStringLiteral("Armor"))},
        {"the amount of energy", [&] { ops_tab->open_power("h-none"); }, first_row,
         titled(QStringLiteral("Choose energy to deposit"))},
        {"the discard question", [&] { stores->open_stack(iron); },
         [&] { click(dialog_button(QStringLiteral("Discard entire stack"))); },
         titled(QStringLiteral("Brightvein"))},
        {"how to play", [&] { click(screen->menu_button()); },
         [&] { click(dialog_button(QStringLiteral("How to play"))); },
         titled(QStringLiteral("Menu"))},
        {"the guide's steps", [&] { click(screen->menu_button()); },
         [&] { click(dialog_button(QStringLiteral("First steps guide"))); },
         titled(QStringLiteral("Menu"))},
        {"starting over", [&] { click(screen->menu_button()); },
         [&] { click(dialog_button(QStringLiteral("Start a new game"))); },
         titled(QStringLiteral("Menu"))},
        {"the developer menu", [&] { click(screen->menu_button()); },
         [&] { click(in_modal<Button>(QStringLiteral("dev_menu_button"))); },
         titled(QStringLiteral("Menu"))},
        {"a developer picker",
         [&] {
             click(screen->menu_button());
             click(in_modal<Button>(QStringLiteral("dev_menu_button")));
         },
         [&] { click(dialog_button(QStringLiteral("Spawn a resource node here..."))); },
         titled(QStringLiteral("Developer Menu"))},
        {"the next developer picker",
         [&] {
             // Goes one step deeper than the case before it: the resource picker is the opener
             // here, and closing the next picker has to lead back to it and not to the developer
             // menu.
             click(screen->menu_button());
             click(in_modal<Button>(QStringLiteral("dev_menu_button")));
             click(dialog_button(QStringLiteral("Spawn a resource node here...")));
         },
         first_row, titled(QStringLiteral("Spawn node: resource type"))},
        {"the starport's planets", [&] { screen->open_map(); },
         [&] {
             click(in_modal<Button>(QStringLiteral("map_starport")));
             // The map is itself a modal, so an open modal alone would not show that the planets
             // have arrived. The wait is for one with a title.
             ASSERT_TRUE(wait_until([&] { return screen->modal() && !modal_title().isEmpty(); }));
         },
         [&] { return qobject_cast<MapScreen*>(screen->modal()) != nullptr; }},
        // A picker opened from a tab closes to the tab.
        {"the weapon picker",
         [&] {
             screen->show_tab("hunt");
             settle();
         },
         [&] { click(hunt->findChild<Button*>(QStringLiteral("change_weapon"))); },
         [&] { return screen->modal() == nullptr && screen->current == "hunt"; }},
    };
    // Every case is run with the Close button and with the back key, since both have to lead to
    // the same place.
    for (const Case& c : cases)
        for (const bool by_key : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (by_key ? ", by the back key" : ", by Close"));
            c.opener();
            settle();
            // Makes sure that the opener really is showing, and the check after open() that it no
            // longer is. Without the pair, a step that opened nothing would pass as a return.
            ASSERT_TRUE(c.at_opener());
            c.open();
            settle();
            ASSERT_NE(screen->modal(), nullptr);
            ASSERT_FALSE(c.at_opener()) << modal_title().toStdString();
            if (by_key)
                screen->step_back(false);
            else
                click(in_modal<Button>(QStringLiteral("modal_close")));
            settle();
            EXPECT_TRUE(c.at_opener()) << "now at '" << modal_title().toStdString() << "'";
            // Clears away what is still open, so the next round starts from the bare screen even
            // if this one ended in the wrong place.
            screen->close_modal();
            end_frame();
        }
    // The discard question and the energy picker have both been opened and closed twice by now,
    // and the stacks must still hold the amounts they were made with.
    EXPECT_EQ(game->world.units_of(iron), 40) << "closing the question threw nothing away";
    EXPECT_EQ(game->world.units_of(energy), 300);
}
