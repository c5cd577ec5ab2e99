// The developer menu: reached from the main menu, every action and switch pressed with its
// message checked, the presets and the speed buttons, the pickers to their last choice, the DEV
// badge, the scroll position kept across rebuilds and openings, and the menu at the sizes the
// window takes. With FERROVANE_SHOTS naming a folder, pictures of its sections and pickers are
// saved.

#include <gtest/gtest.h>

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>
#include <string>
#include <vector>

#include "kit/ui.h"
#include "screens/dev_menu.h"
#include "ui_fixture.h"

namespace {

// The helpers search the open modal afresh at each call, because a press in this menu rebuilds its
// rows and deletes the old buttons with them. With no modal open the lookups by caption or name
// give null, an empty list or an empty string, so a test fails on an assertion and not on a stray
// pointer. Hidden buttons are passed over, which leaves the ones a player could press.
class DevMenuTest : public UiFixture {
  protected:
    // A null widget fails here and the press is skipped, but ASSERT_TRUE leaves only this
    // function: the calling test runs on. Tests that need the button assert it themselves first.
    void click(QWidget* w) {
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton);
        end_frame();
    }
    // An empty string stands for both "no modal" and "no title", so a comparison with the expected
    // title prints a plain mismatch in either case.
    QString modal_title() const {
        Label* t = screen->modal()
                       ? screen->modal()->findChild<Label*>(QStringLiteral("modal_title"))
                       : nullptr;
        return t ? t->text() : QString();
    }
    // The open modal's visible button with this caption.
    Button* button(const QString& caption) const {
        if (!screen->modal()) return nullptr;
        for (Button* b : screen->modal()->findChildren<Button*>())
            if (b->text() == caption && b->isVisible()) return b;
        return nullptr;
    }
    // The presets of one multiplier share an object name, so a name need not be unique. This gives
    // the first visible match; all_named() gives the whole set.
    Button* named(const QString& name) const {
        if (!screen->modal()) return nullptr;
        for (Button* b : screen->modal()->findChildren<Button*>(name))
            if (b->isVisible()) return b;
        return nullptr;
    }
    // The order is that of findChildren(), and the preset test relies on it: index i has to mean
    // the same preset before and after a rebuild.
    std::vector<Button*> all_named(const QString& name) const {
        std::vector<Button*> out;
        if (!screen->modal()) return out;
        for (Button* b : screen->modal()->findChildren<Button*>(name))
            if (b->isVisible()) out.push_back(b);
        return out;
    }
    std::vector<RowButton*> rows() const { return modal_rows(true); }
    // The newline is put in only when there is a subtitle, so a plain row compares as "Level 4"
    // and a row with two lines as "Creature resources\nMeat, hide and bone".
    QString row_text(RowButton* r) const {
        return r->subtitle().isEmpty() ? r->title()
                                       : r->title() + QLatin1Char('\n') + r->subtitle();
    }
    // Some notice on screen holds the text.
    bool toasted(const QString& text) const {
        // A part of the text is enough, which lets the expected messages leave out the pieces that
        // vary, such as the names after "Added 1000 units of".
        for (Panel* n : screen->notices())
            for (Label* l : n->findChildren<Label*>())
                if (l->text().contains(text)) return true;
        return false;
    }
    // Ask for the area again after a rebuild or a new opening instead of keeping the pointer, as
    // the scroll tests do.
    QScrollArea* list_area() const {
        QWidget* list = screen->modal()
                            ? screen->modal()->findChild<QWidget*>(QStringLiteral("dev_list"))
                            : nullptr;
        return UI::scroll_area_of(list);
    }
    // The menu, opened as a player would: the main menu's button, then the developer button.
    void open_menu() {
        // The assertions below end only open_menu() when they fail, so the caller goes on with
        // whatever modal is there.
        click(screen->menu_button());
        ASSERT_EQ(modal_title(), QStringLiteral("Menu"));
        // button() compares the whole caption, so the two spaces on each side of the middle dot
        // count. The dot is outside ASCII, hence fromUtf8().
        Button* dev = button(QString::fromUtf8("Developer Menu  ·  cheats & tuning"));
        ASSERT_TRUE(dev);
        click(dev);
        settle();
        ASSERT_EQ(modal_title(), QStringLiteral("Developer Menu"));
    }
    // Every text of the open modal that is cut or runs out of the panel, among those in view.
    std::vector<std::string> cut_texts() const {
        std::vector<std::string> out;
        // A modal has to be open, since the pointer is used without a check. Its coordinates are
        // the common ground in which the viewport, labels and buttons are compared.
        QWidget* m = screen->modal();
        QScrollArea* area = list_area();
        const QRect view =
            area ? QRect(area->viewport()->mapTo(m, QPoint(0, 0)), area->viewport()->size())
                 : m->rect();
        for (Label* l : m->findChildren<Label*>()) {
            // A wrapped label breaks into more lines instead of being cut, so its full text width
            // says nothing about whether it fits.
            if (!l->isVisible() || l->wrap() || l->text().isEmpty()) continue;
            const QRect r(l->mapTo(m, QPoint(0, 0)), l->size());
            // Rows scrolled out of the viewport are left for the scroll position that brings them
            // in; the size test walks through those positions.
            if (!view.intersects(r)) continue;
            // Two ways to fail: the text is wider than the room inside its label, or the label
            // itself reaches past the view. A text 120 wide in a label with 100 inside is reported
            // even if the label lies well within the panel.
            if (Fonts::text_width(l->font(), l->text()) > l->contentsRect().width() ||
                r.right() > view.right())
                out.push_back(l->text().toStdString());
        }
        for (Button* b : m->findChildren<Button*>()) {
            // A row button carries a title and a subtitle, so measuring one caption against its
            // width does not fit it.
            if (!b->isVisible() || qobject_cast<RowButton*>(b)) continue;
            const QRect r(b->mapTo(m, QPoint(0, 0)), b->size());
            if (!view.intersects(r)) continue;
            if (r.right() > view.right() ||
                Fonts::text_width(b->font(), b->text()) > b->contentsRect().width())
                out.push_back(b->text().toStdString());
        }
        // The texts themselves are returned and not a count, so comparing with an empty vector
        // prints which ones are cut.
        return out;
    }
};

}  // namespace

TEST(DevMenuValues, MultipliersAreWrittenShortest) {
    struct Case {
        double v;
        const char* text;
    };
    // Zero becomes a word, trailing zeros go (1.5 is not written 1.50), and the decimals kept
    // depend on the size: 0.333 keeps two of them and 12.34 only one.
    const Case cases[] = {{0, "Off"},  {0.5, "x0.5"}, {0.25, "x0.25"}, {0.333, "x0.33"}, {1, "x1"},
                          {50, "x50"}, {100, "x100"}, {1.5, "x1.5"},   {12.34, "x12.3"}};
    // The left side is a std::string, so EXPECT_EQ compares characters with the C string and not
    // two addresses.
    for (const Case& c : cases) EXPECT_EQ(DevMenu::fmt_mult(c.v).toStdString(), c.text) << c.v;
}

TEST_F(DevMenuTest, EveryActionAndSwitchWorksAndSaysSo) {
    make_game();
    // The same spot the picker test walks to for the wilds. It is set before the screen is made,
    // so the menu opens with the player already there.
    const Vec2 wild{2000, 0};
    game->world.set_pos(wild);
    make_screen({720, 1280}, false);
    open_menu();
    // A QPointer turns null when its widget is deleted. A menu that was closed and made anew would
    // therefore be noticed below, even if the new one landed at the old address.
    const QPointer<QWidget> menu = screen->modal();
    save_shot(screen.get(), QStringLiteral("dev_menu_top"));

    struct Press {
        const char* caption;
        const char* message;  // a part of the notice
    };
    // The order is part of the test. The first message implies a start of 3,000 credits, and each
    // total builds on the one before: 4,000, 14,000, 114,000, 1,114,000, then zero. The level
    // presses climb to "All max", whose level 10 is checked after the loop. Moving a credit row
    // means working out the totals again.
    const Press presses[] = {
        {"+1k", "Credits now 4,000."},
        {"+10k", "Credits now 14,000."},
        {"+100k", "Credits now 114,000."},
        {"+1M", "Credits now 1,114,000."},
        {"Zero", "Credits now 0."},
        {"Reshuffle galactic demand", "Galactic demand reshuffled."},
        {"All L1", "Survey & Hunter set to level 1; 1 profession boxes trained."},
        {"All L5", "Survey & Hunter set to level 5;"},
        {"All max", "Survey & Hunter set to level 10;"},
        {"+1k crafting XP", "+1,000 XP in every crafting line."},
        {"+10k crafting XP", "+10,000 XP in every crafting line."},
        {"Give starfighter + 10 torpedoes", "Added a Surplus Starfighter and 10 torpedoes."},
        {"Unlock all missions", "All missions unlocked."},
        {"+1000 of everything here", "Added 1000 units of"},
        {"+1000 everywhere", "Added 1000 units of"},
        {"Reroll this planet's spawns", "; a fresh set is in spawn."},
        {"Power + maintain all", "All harvesters powered and maintained (5000 each)."},
        {"Fill all hoppers", "All hoppers filled."},
        {"+1 h", "Advanced 1h 00m of game time."},
        {"+8 h", "Advanced 8h 00m of game time."},
        {"+1 day", "Advanced 1d 0h of game time."},
        {"+1 week", "Advanced 7d 0h of game time."},
        {"Full heal", "Health and Action restored."},
        {"Basic harvesters, carbine, 20 stims",
         "Added one basic harvester of each type, a carbine and 20 stimpacks."},
        {"Q50", "items at Q50."},
        {"Q80", "items at Q80."},
        {"Q100", "items at Q100."},
    };
    for (const Press& p : presses) {
        const QString caption = QString::fromUtf8(p.caption);
        // Looked up by caption on each pass, as the press before it replaced the buttons. The
        // QPointer lets the end of the loop see that this one is gone.
        const QPointer<Button> b = button(caption);
        ASSERT_TRUE(b) << p.caption;
        click(b);
        EXPECT_TRUE(toasted(QString::fromUtf8(p.message))) << p.caption << " -> " << p.message;
        ASSERT_EQ(screen->modal(), menu.data())
            << p.caption << ": the menu stays, rebuilt in place";
        // The rebuild discarded the pressed button with the rest of the old rows.
        EXPECT_TRUE(b.isNull()) << p.caption;
    }
    // These results come from the "All max" and "Unlock all missions" presses. The sizes are
    // compared with the database tables, so a box or mission added to the data needs no change
    // here.
    EXPECT_EQ(game->survey_level(), 10);
    EXPECT_EQ(game->state().skills.size(), game->db.BOX_ORDER.size());
    EXPECT_EQ(game->state().space.cleared.size(), game->db.MISSIONS.size());
    // The status lines follow what the actions did.
    EXPECT_TRUE(button(QStringLiteral("+1k")));
    // The status line is found by how it starts; the rest of its text is left open.
    bool levels_shown = false;
    for (Label* l : menu->findChildren<Label*>())
        if (l->isVisible() && l->text().startsWith(QStringLiteral("Survey L10")))
            levels_shown = true;
    EXPECT_TRUE(levels_shown);

    // Every switch twice: on (green, the DEV badge up), then off again (the badge gone).
    const char* switches[] = {"free_buy", "vendors_anywhere", "lucky_craft", "sure_sample",
                              "god_mode", "one_hit",          "free_travel", "instant_trek"};
    ASSERT_TRUE(named(QStringLiteral("dev_reset")));
    // With no developer setting changed there is nothing to reset. The button wakes with the first
    // switch and sleeps again once that switch is off.
    EXPECT_FALSE(named(QStringLiteral("dev_reset"))->isEnabled());
    // Each pass turns its own switch off again, so the next one starts with none on. That is why
    // the badge, its colour and the reset button can be put down to the one switch under test.
    for (const char* key : switches) {
        const QString name = QStringLiteral("dev_switch_") + QString::fromUtf8(key);
        ASSERT_TRUE(named(name)) << key;
        EXPECT_EQ(named(name)->text(), QStringLiteral("OFF")) << key;
        click(named(name));
        // One string names both the widget and, through dev_key_from_name(), the setting. The
        // result is dereferenced unchecked, so an entry in the table must be a real key.
        EXPECT_TRUE(game->dev_on(*dev_key_from_name(key))) << key;
        // The press has rebuilt the list, so ON is read from a new button with the same name.
        ASSERT_TRUE(named(name)) << key;
        EXPECT_EQ(named(name)->text(), QStringLiteral("ON")) << key;
        EXPECT_TRUE(screen->level_label()->text().endsWith(QString::fromUtf8("  ·  DEV"))) << key;
        EXPECT_EQ(screen->level_label()->color(), DevMenu::PURPLE);
        ASSERT_TRUE(named(QStringLiteral("dev_reset"))) << key;
        EXPECT_TRUE(named(QStringLiteral("dev_reset"))->isEnabled()) << key;
        ASSERT_TRUE(named(name)) << key;
        click(named(name));
        EXPECT_FALSE(game->dev_on(*dev_key_from_name(key))) << key;
        ASSERT_TRUE(named(name)) << key;
        EXPECT_EQ(named(name)->text(), QStringLiteral("OFF")) << key;
        EXPECT_FALSE(screen->level_label()->text().contains(QStringLiteral("DEV"))) << key;
        EXPECT_FALSE(named(QStringLiteral("dev_reset"))->isEnabled()) << key;
    }
    EXPECT_FALSE(game->dev_active());
    EXPECT_EQ(screen->level_label()->color(), UI::DIM);

    // Every preset of every multiplier, the value beside its title following it.
    const char* mults[] = {"price_mult", "xp_mult",    "sample_mult",  "harvest_mult",
                           "maint_mult", "power_mult", "factory_mult", "damage_mult"};
    for (const char* key : mults) {
        const QString name = QStringLiteral("dev_preset_") + QString::fromUtf8(key);
        const int n = static_cast<int>(all_named(name).size());
        // The count is taken once and then held against each rebuild, so a preset that vanished or
        // doubled would show. At least four are expected for each multiplier.
        ASSERT_GE(n, 4) << key;
        for (int i = 0; i < n; ++i) {
            // Asserted before the index is used, because at() throws when the list has grown
            // shorter.
            ASSERT_EQ(static_cast<int>(all_named(name).size()), n) << key;
            Button* b = all_named(name).at(static_cast<std::size_t>(i));
            // Copied before the press, which deletes the button along with the other rows.
            const QString text = b->text();
            click(b);
            EXPECT_EQ(DevMenu::fmt_mult(game->dev_f(*dev_key_from_name(key))), text) << key;
            Label* value =
                menu->findChild<Label*>(QStringLiteral("dev_value_") + QString::fromUtf8(key));
            // A visible label takes the place of the first match, which findChild() returns
            // whether it is shown or not.
            for (Label* l :
                 menu->findChildren<Label*>(QStringLiteral("dev_value_") + QString::fromUtf8(key)))
                if (l->isVisible()) value = l;
            ASSERT_TRUE(value) << key;
            EXPECT_EQ(value->text(), text) << key;
            // Exactly 1 is the plain state and is dim. Any other value is accented, and that
            // includes 0, which reads "Off".
            EXPECT_EQ(value->color(),
                      game->dev_f(*dev_key_from_name(key)) != 1.0 ? UI::ACCENT : UI::DIM)
                << key;
            // The current preset is the one marked.
            ASSERT_EQ(static_cast<int>(all_named(name).size()), n) << key;
            // Index i still means the preset just pressed, because the rebuilt buttons come in the
            // same order and the count was checked just above.
            EXPECT_EQ(all_named(name).at(static_cast<std::size_t>(i))->face(Button::normal).border,
                      UI::darkened(UI::TEAL, 0.1))
                << key;
        }
    }
    // The last preset of each multiplier is still in force here, so the single reset press below
    // has several values to put back.
    EXPECT_TRUE(game->dev_active());
    click(named(QStringLiteral("dev_reset")));
    EXPECT_TRUE(toasted(QStringLiteral("Dev settings reset.")));
    EXPECT_FALSE(game->dev_active());
    EXPECT_FALSE(screen->level_label()->text().contains(QStringLiteral("DEV")));

    // The speed buttons set the time scale, the current one marked.
    for (const char* speed : {"4x", "12x", "60x", "360x", "1x"}) {
        // 1x comes last, so it is pressed while 360x is in force and has something to change.
        click(button(QString::fromUtf8(speed)));
        EXPECT_EQ(QStringLiteral("%1x").arg(int(game->state().time_scale)),
                  QString::fromUtf8(speed));
        ASSERT_TRUE(button(QString::fromUtf8(speed))) << speed;
        EXPECT_EQ(button(QString::fromUtf8(speed))->face(Button::normal).border,
                  UI::darkened(UI::TEAL, 0.1));
    }
}

TEST_F(DevMenuTest, TheListComesBackToWhereItWasScrolled) {
    make_screen({720, 1280}, false);
    open_menu();
    QScrollArea* area = list_area();
    ASSERT_TRUE(area);
    // setValue() clamps to the bar's range. A shorter list would settle below 900, and the
    // comparisons that follow would test another number.
    ASSERT_GT(area->verticalScrollBar()->maximum(), 900) << "the menu is longer than the panel";
    area->verticalScrollBar()->setValue(900);
    end_frame();
    // The position belongs to the class and not to one menu, which is how it outlives the widgets
    // when the menu closes.
    EXPECT_EQ(DevMenu::scroll_position(), 900);

    // A rebuild (a switch pressed down the list) ends where it started.
    click(named(QStringLiteral("dev_switch_god_mode")));
    // Read from a fresh list_area(), after the press has rebuilt the rows. The second press turns
    // the switch off again and checks the way back as well.
    EXPECT_EQ(list_area()->verticalScrollBar()->value(), 900);
    click(named(QStringLiteral("dev_switch_god_mode")));
    EXPECT_EQ(list_area()->verticalScrollBar()->value(), 900);

    // So does the next opening.
    screen->close_modal();
    end_frame();
    open_menu();
    EXPECT_EQ(list_area()->verticalScrollBar()->value(), 900);
    // The remembered position is shared by the whole test process, so leaving 900 behind would
    // open the menu part of the way down in a later test.
    list_area()->verticalScrollBar()->setValue(0);
    end_frame();
    EXPECT_EQ(DevMenu::scroll_position(), 0);
}

TEST_F(DevMenuTest, ThePickersLeadToTheirActions) {
    make_game();
    make_screen({720, 1280}, false);

    // A resource node: type, class, quality; the menu is not reopened.
    open_menu();
    click(named(QStringLiteral("dev_node")));
    EXPECT_EQ(modal_title(), QStringLiteral("Spawn node: resource type"));
    // One row for each tool, plus the creature resources, which have no tool of their own in the
    // table and come last.
    ASSERT_EQ(rows().size(), game->db.TOOL_ORDER.size() + 1);
    EXPECT_EQ(row_text(rows().back()), QStringLiteral("Creature resources\nMeat, hide and bone"));
    EXPECT_TRUE(row_text(rows().front())
                    .startsWith(QString::fromStdString(
                                    game->db.TOOLS.at(game->db.TOOL_ORDER.front()).name) +
                                QLatin1Char('\n')));
    settle();
    save_shot(screen.get(), QStringLiteral("dev_pick_node_type"));
    click(rows().front());
    EXPECT_EQ(modal_title(), QStringLiteral("Spawn node: class"));
    QStringList names;
    // Only the title goes into the comparison. With the subtitles left in, they would take part in
    // the sorting too.
    for (RowButton* r : rows()) names << row_text(r).section(QLatin1Char('\n'), 0, 0);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
    EXPECT_TRUE(row_text(rows().front()).contains(QStringLiteral(" > ")));
    settle();
    save_shot(screen.get(), QStringLiteral("dev_pick_node_class"));
    click(rows().front());
    EXPECT_EQ(modal_title(), QStringLiteral("Spawn node: quality"));
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_EQ(row_text(rows().back()),
              QStringLiteral("Perfect stats\nEvery attribute at its class maximum"));
    settle();
    save_shot(screen.get(), QStringLiteral("dev_pick_node_quality"));
    // Counted before the press, so the check below asks for exactly one new spawn, whatever the
    // game started with.
    const std::size_t spawns = game->state().spawns.size();
    click(rows().back());
    EXPECT_EQ(screen->modal(), nullptr);
    EXPECT_TRUE(toasted(QStringLiteral(") at your feet: ")));
    EXPECT_EQ(game->state().spawns.size(), spawns + 1);

    // A creature in town is refused; in the wilds it appears.
    for (const bool wilds : {false, true}) {
        // Nothing before this has moved the player, so the first pass is still in town. The second
        // pass has to come after it, as the walk is not undone.
        if (wilds) game->world.walk_to({2000, 0});
        end_frame();
        open_menu();
        click(named(QStringLiteral("dev_creature")));
        EXPECT_EQ(modal_title(), QStringLiteral("Spawn creature"));
        std::size_t species = 0;
        // Counted planet by planet, so a species listed on two planets would be expected in two
        // rows.
        for (const auto& [planet, list] : game->db.PLANET_SPECIES) species += list.size();
        ASSERT_EQ(rows().size(), species);
        RowButton* elite = nullptr;
        for (RowButton* r : rows())
            if (row_text(r).contains(QStringLiteral("  (ELITE)"))) elite = r;
        ASSERT_TRUE(elite);
        EXPECT_TRUE(row_text(elite).contains(QString::fromUtf8("  ·  base L")));
        settle();
        if (!wilds) save_shot(screen.get(), QStringLiteral("dev_pick_creature"));
        click(rows().front());  // the Dune Skitter, base level 1
        EXPECT_EQ(modal_title(), QStringLiteral("Creature level"));
        QStringList levels;
        for (RowButton* r : rows()) levels << row_text(r);
        // The whole list is compared, which fixes the order too: the press on the second row below
        // therefore means Level 4.
        EXPECT_EQ(levels, (QStringList{QStringLiteral("Level 1"), QStringLiteral("Level 4"),
                                       QStringLiteral("Level 15")}));
        settle();
        if (!wilds) save_shot(screen.get(), QStringLiteral("dev_pick_creature_level"));
        click(rows().at(1));
        EXPECT_EQ(screen->modal(), nullptr);
        if (wilds) {
            EXPECT_TRUE(toasted(QStringLiteral("A L4 ")));
            // The new creature is expected at the head of the list, with the level that was
            // picked.
            EXPECT_EQ(game->hunting.creatures_here().front().lvl, 4);
        } else {
            // The refusal comes only after both pickers have been answered, and the modal is
            // closed just as after a success.
            EXPECT_TRUE(toasted(QStringLiteral("Creatures can't spawn inside town.")));
        }
    }

    // A teleport: planet, then settlement.
    open_menu();
    click(named(QStringLiteral("dev_teleport")));
    EXPECT_EQ(modal_title(), QStringLiteral("Teleport: planet"));
    ASSERT_EQ(rows().size(), game->db.PLANET_ORDER.size());
    settle();
    save_shot(screen.get(), QStringLiteral("dev_pick_planet"));
    click(rows().at(1));
    EXPECT_EQ(modal_title(), QStringLiteral("Teleport: settlement"));
    // Rows follow PLANET_ORDER, so the second row pressed above and index 1 here are the same
    // planet. In the same way the third settlement row is index 2 of that planet's list.
    const std::string planet = game->db.PLANET_ORDER.at(1);
    ASSERT_EQ(rows().size(), game->db.SETTLEMENTS.at(planet).size());
    EXPECT_TRUE(row_text(rows().front()).contains(QString::fromUtf8("City  ·  ")));
    settle();
    save_shot(screen.get(), QStringLiteral("dev_pick_settlement"));
    click(rows().at(2));
    EXPECT_EQ(screen->modal(), nullptr);
    EXPECT_EQ(game->state().planet, planet);
    EXPECT_EQ(game->world.settlement_here()->id, game->db.SETTLEMENTS.at(planet).at(2).id);
    EXPECT_TRUE(toasted(QStringLiteral("Teleported to ")));
    EXPECT_EQ(screen->planet_label()->text(),
              QString::fromStdString(game->db.PLANETS.at(planet).name));
}

// The menu at each size the window takes, scrolled section by section: nothing is cut and
// nothing runs out of the panel.
TEST_F(DevMenuTest, TheMenuFitsTheWindowAtEachSize) {
    struct Size {
        int w, h;
    };
    for (const Size sz : {Size{720, 1280}, Size{540, 960}, Size{1080, 1920}, Size{1280, 720}}) {
        // Each size starts from a fresh folder and a new game, so no setting or position of the
        // game carries over from the size before.
        fresh_dir();
        make_game();
        // Something on, so the coloured states are in the pictures too.
        game->dev_set(DevKey::god_mode, true);
        game->dev_set(DevKey::price_mult, 5.0);
        make_screen({sz.w, sz.h}, false);
        open_menu();
        QScrollArea* area = list_area();
        ASSERT_TRUE(area);
        QScrollBar* bar = area->verticalScrollBar();
        // One page is the viewport less 40 scaled pixels, so neighbouring pages overlap and a row
        // split by one edge is seen whole on the next. The lower bound of 1 keeps the loop moving
        // in a very low viewport.
        const int page = std::max(1, area->viewport()->height() - UI::px(40));
        int shot = 0;
        // The loop has no condition of its own and ends once the bar is at its maximum. With a
        // page of 960 and a maximum of 2000 it stops at 0, 960, 1920 and 2000. A list that needs
        // no scrolling gets one pass.
        for (int y = 0;; y += page) {
            bar->setValue(std::min(y, bar->maximum()));
            end_frame();
            EXPECT_EQ(cut_texts(), std::vector<std::string>())
                << sz.w << "x" << sz.h << " at " << bar->value();
            save_shot(screen.get(),
                      QStringLiteral("dev_menu_%1x%2_%3").arg(sz.w).arg(sz.h).arg(shot++));
            if (bar->value() >= bar->maximum()) break;
        }
        // The cards lie inside the list, side by side with nothing.
        QWidget* list = area->widget();
        // Direct children only, because geometry() is relative to the parent: a panel nested
        // deeper could not be compared with the width of the list.
        for (Panel* p : list->findChildren<Panel*>(Qt::FindDirectChildrenOnly))
            EXPECT_LE(p->geometry().right(), list->width()) << sz.w << "x" << sz.h;
        // The screen goes first, before the next round makes another game for a new one.
        screen.reset();
        end_frame();
    }
}

// A window that changes its scale makes the menu again at the new sizes, at the same rows.
TEST_F(DevMenuTest, AChangeOfScaleMakesTheMenuAgainWhereItWas) {
    make_screen({720, 1280}, false);
    open_menu();
    list_area()->verticalScrollBar()->setValue(900);
    end_frame();
    // Kept only to compare addresses; the old modal may be deleted by then, so it must not be
    // dereferenced.
    QWidget* before = screen->modal();
    // From 720 x 1280 to 540 x 960 both sides shrink to three quarters, which gives the scale of
    // 0.75 checked below.
    screen->resize(540, 960);
    end_frame();
    settle();
    EXPECT_DOUBLE_EQ(UI::scale(), 0.75);
    ASSERT_NE(screen->modal(), nullptr);
    EXPECT_NE(screen->modal(), before) << "made again, not only fitted";
    EXPECT_EQ(modal_title(), QStringLiteral("Developer Menu"));
    // The same rows are at the top: 900 at scale 1 is 900 x 0.75 = 675 at the new scale. An
    // unscaled 900 would lie further down the list.
    EXPECT_EQ(list_area()->verticalScrollBar()->value(), 675);
    EXPECT_EQ(cut_texts(), std::vector<std::string>());
    // Puts the shared scroll position back for the tests that follow.
    list_area()->verticalScrollBar()->setValue(0);
    end_frame();
}
