// The main screen: notices, modals, pickers, dialogs, the menu, the top bar and the back action.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <filesystem>

#include "app/menu.h"
#include "kit/backdrop.h"
#include "kit/icon.h"
#include "kit/ui.h"
#include "screens/tab_base.h"
#include "ui_fixture.h"

namespace {

// Each helper asks screen->modal() anew, so after a click it describes the modal that is open now,
// not the one the test started with. With no modal they give null or an empty string, so a test
// can compare captions without checking for a modal first.
class Main : public UiFixture {
  protected:
    // The title is found by its object name anywhere below the modal. Null means either that no
    // modal is open or that the modal has no label of that name.
    Label* modal_title() const {
        return screen->modal() ? screen->modal()->findChild<Label*>(QStringLiteral("modal_title"))
                               : nullptr;
    }
    // A closed modal gives an empty string, so comparing it with a caption fails the check instead
    // of dereferencing null.
    QString modal_text() const { return modal_title() ? modal_title()->text() : QString(); }
    // The modal's button with this caption.
    Button* modal_button(const QString& caption) const {
        if (!screen->modal()) return nullptr;
        // The search is recursive, so it finds the heading's Close as well as the buttons in the
        // body. Hidden buttons are passed over, and of several visible ones with the same caption
        // the first found wins.
        for (Button* b : screen->modal()->findChildren<Button*>())
            if (b->text() == caption && b->isVisible()) return b;
        return nullptr;
    }
    std::vector<RowButton*> rows() const { return modal_rows(true); }
    void click(QWidget* w) {
        // A null widget, as modal_button() gives for a missing caption, is reported here instead
        // of being clicked. The fatal check leaves only this helper; the calling test runs on with
        // its next line.
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton);
        end_frame();
    }
};

}  // namespace

TEST_F(Main, StartsOnSurveyWithTheWelcomeNote) {
    // The game is made before the screen because the note must be read while it is still pending:
    // once the screen is up, the list is empty, as checked below.
    make_game();
    ASSERT_EQ(game->pending_notes().size(), 1u);
    // Copied into a string of its own, since the pending list no longer holds the note after
    // make_screen().
    const QString note = QString::fromStdString(game->pending_notes().front());
    make_screen();
    EXPECT_EQ(screen->current, "survey");
    EXPECT_TRUE(screen->tab_nodes.at("survey")->isVisible());
    EXPECT_EQ(modal_text(), QStringLiteral("Ferrovane"));
    EXPECT_TRUE(game->pending_notes().empty());
    auto* body = screen->modal()->findChild<QWidget*>(QStringLiteral("dialog_body"));
    ASSERT_TRUE(body);
    EXPECT_TRUE(UI::scroll_area_of(body)) << "a long note scrolls";
    // No buttons but the heading's Close.
    EXPECT_TRUE(modal_button(QStringLiteral("Close")));
    // findChildren counts hidden buttons too, so a total of one proves that Close is the only
    // button there, not merely the only one showing.
    EXPECT_EQ(screen->modal()->findChildren<Button*>().size(), 1);
    EXPECT_FALSE(note.isEmpty());
}

// A plain message is coloured by its words, and the cases come in pairs that differ in little.
// "You fail" is red but "Fail-safe" is teal; "Not enough" is red at the start but teal in lower
// case. "Crafting failed at level 2." shows that a failure outranks the word level.
TEST_F(Main, NoticeColoursAreCaseSensitive) {
    make_screen({720, 1280}, false);
    struct Case {
        const char* text;
        QColor colour;
    } cases[] = {
        {"You fail to find a sample worth keeping.", UI::RED},
        {"Not enough credits.", UI::RED},
        {"Survey level 3 reached!", UI::ACCENT},
        {"Victory! The beast falls.", UI::ACCENT},
        {"Fail-safe engaged.", UI::TEAL},
        {"Crafting failed at level 2.", UI::RED},
        {"You are incapacitated.", UI::RED},
        {"Your skill is too low.", UI::RED},
        {"not enough is not at the start", UI::TEAL},
        {"Saved.", UI::TEAL},
    };
    for (const Case& c : cases) {
        screen->toast(QString::fromUtf8(c.text));
        ASSERT_FALSE(screen->notices().empty());
        // The newest notice is at the back of the list, and its colour is read from the border of
        // its box.
        EXPECT_EQ(screen->notices().back()->box().border, c.colour) << c.text;
        EXPECT_EQ(last_notice(), QString::fromUtf8(c.text));
    }
}

// A result's notice takes its colour from what the result is, whatever its words say.
TEST_F(Main, AResultsNoticeIsColouredByItsKind) {
    // Several texts would mislead a colour chosen by words. "The old part failed; a new one is
    // fitted." contains "failed", which turns a plain message red in the test above, yet as a done
    // result it must be teal.
    make_screen({720, 1280}, false);
    const struct {
        Result result;
        QColor colour;
    } cases[] = {
        {Result::refusal("Add runs first."), UI::RED},
        {Result::refusal("You're already in Port Halvek."), UI::RED},
        {Result::failure("Accuracy: Critical failure (-1.0%)"), UI::RED},
        {Result::level_up("Sampled 9 units of Velm Ore. Survey level 3 reached!"), UI::ACCENT},
        {Result::victory("The beast falls."), UI::ACCENT},
        {Result::done("Sold 1 x Basic Stimpack for 25 cr."), UI::TEAL},
        {Result::done("The old part failed; a new one is fitted."), UI::TEAL},
        {Result::news("Every harvester already has 1d 0h of power."), UI::TEAL},
    };
    for (const auto& c : cases) {
        screen->toast(c.result);
        EXPECT_EQ(last_notice(), QString::fromStdString(c.result.text));
        EXPECT_EQ(last_notice_colour(), c.colour) << c.result.text;
    }
    // The count is compared with the one before, not with zero, because notices from the loop may
    // still be showing.
    const auto shown = screen->notices().size();
    screen->toast(Result::refusal(""));
    EXPECT_EQ(screen->notices().size(), shown) << "an empty result shows nothing";
}

TEST_F(Main, AtMostThreeNoticesAndTheyLeaveOnTheirOwn) {
    make_screen({720, 1280}, false);
    screen->toast(QString());
    EXPECT_TRUE(screen->notices().empty()) << "an empty message shows nothing";
    // No frame runs between the four messages, so the limit has to hold at the moment of each
    // toast and not only after a repaint.
    for (int i = 1; i <= 4; ++i) screen->toast(QStringLiteral("Notice %1").arg(i));
    auto n = screen->notices();
    // The oldest go at once: beyond three, or when the strip the notices keep to is full.
    ASSERT_GE(n.size(), 2u);
    // The bounds are fatal checks because the lines below index n[0] and n[1].
    ASSERT_LE(n.size(), 3u);
    // The text of the oldest survivor follows from how many are left: with three it is 5 - 3,
    // Notice 2, and with two it is Notice 3. Either way the notices are the latest ones without a
    // gap.
    EXPECT_EQ(n.front()->findChild<Label*>()->text(),
              QStringLiteral("Notice %1").arg(5 - int(n.size())));
    EXPECT_EQ(n.back()->findChild<Label*>()->text(), QStringLiteral("Notice 4"));
    // Stacked top to bottom, oldest first, and never in the way of a tap.
    EXPECT_LT(n[0]->y(), n[1]->y());
    EXPECT_TRUE(screen->notice_column()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The list is fetched again at each try, since the earlier copy in n would never become empty.
    EXPECT_TRUE(wait_until([&] { return screen->notices().empty(); }));
}

TEST_F(Main, AModalReplacesTheOpenOneAndNoticesStayAbove) {
    make_screen({720, 1280}, false);
    screen->toast(QStringLiteral("Above everything"));
    QWidget* first = screen->open_modal(QStringLiteral("First"));
    // A QPointer turns null when its widget is destroyed, so the check below proves that the old
    // modal was deleted and not just hidden.
    QPointer<QWidget> first_modal = screen->modal();
    QWidget* second = screen->open_modal(QStringLiteral("Second"));
    end_frame();
    EXPECT_FALSE(first_modal) << "the replaced modal is discarded";
    EXPECT_NE(first, second);
    EXPECT_EQ(modal_text(), QStringLiteral("Second"));
    // Qt draws sibling widgets in the order of the parent's child list, later ones on top, so a
    // higher index means nearer to the player. The reference follows the live list, which lets the
    // second check see the order after another toast.
    const QObjectList& layers = screen->children();
    EXPECT_GT(layers.indexOf(screen->notice_column()), layers.indexOf(screen->modal()));
    screen->toast(QStringLiteral("Still above"));
    EXPECT_GT(layers.indexOf(screen->notice_column()), layers.indexOf(screen->modal()));

    // A tap on the dimmed area outside the panel does nothing.
    QTest::mouseClick(screen->modal(), Qt::LeftButton, {}, QPoint(6, 6));
    end_frame();
    EXPECT_EQ(modal_text(), QStringLiteral("Second"));
    click(modal_button(QStringLiteral("Close")));
    EXPECT_EQ(screen->modal(), nullptr);
}

TEST_F(Main, BackStepsThroughDialogTabsAndFinallySaves) {
    make_screen();
    ASSERT_TRUE(screen->modal());
    // The welcome dialog is still open here, so this first Escape has a dialog to close before it
    // can reach the tabs or the save.
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    end_frame();
    EXPECT_EQ(screen->modal(), nullptr) << "the dialog closes";
    EXPECT_EQ(screen->current, "survey") << "and the tab stays";

    screen->show_tab("market");
    QTest::keyClick(screen.get(), Qt::Key_Back);
    end_frame();
    EXPECT_EQ(screen->current, "survey");
    EXPECT_EQ(quits, 0);

    // On the home tab Escape saves but never quits; the phone's back key saves and quits.
    std::filesystem::remove(save_path());
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    EXPECT_TRUE(std::filesystem::exists(save_path()));
    EXPECT_EQ(quits, 0);
    // Removed again, or the file written for Escape would satisfy the check meant for the back
    // key.
    std::filesystem::remove(save_path());
    QTest::keyClick(screen.get(), Qt::Key_Back);
    EXPECT_TRUE(std::filesystem::exists(save_path()));
    EXPECT_EQ(quits, 1);
}

TEST_F(Main, TravelPickerMarksThePlanetYouAreOn) {
    make_game();
    ASSERT_GE(ui_db().PLANET_ORDER.size(), 2u);
    // Takes the second planet in the order unless the player is on it, and then the first, so
    // other always differs from the current planet.
    const std::string other = ui_db().PLANET_ORDER[1] == state_of(*game).planet
                                  ? ui_db().PLANET_ORDER[0]
                                  : ui_db().PLANET_ORDER[1];
    // One harvester on the other planet gives the rows something to count: that row must say 1 and
    // the others 0.
    Harvester h;
    h.uid = "h900";
    h.planet = other;
    state_of(*game).harvesters.push_back(h);
    make_screen({720, 1280}, false);

    // The planet button opens the map; its starport card leads to the picker.
    click(screen->planet_button());
    // Fatal checks, because the map and then its starport card are used through these pointers.
    // The click on the card replaces the map with the picker, so port is not to be used after it.
    ASSERT_NE(screen->modal(), nullptr);
    Button* port = screen->modal()->findChild<Button*>(QStringLiteral("map_starport"));
    ASSERT_NE(port, nullptr);
    click(port);
    EXPECT_EQ(modal_text(), QStringLiteral("Travel (250 cr shuttle)"));
    const auto list = rows();
    // The sizes must match before the loop, which uses one index for both the rows and
    // PLANET_ORDER.
    ASSERT_EQ(list.size(), ui_db().PLANET_ORDER.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string& pid = ui_db().PLANET_ORDER[i];
        const Planet& planet = ui_db().PLANETS.at(pid);
        const bool here = pid == state_of(*game).planet;
        EXPECT_EQ(list[i]->title(), QString::fromStdString(planet.name) +
                                        (here ? QStringLiteral("  (here)") : QString()));
        EXPECT_EQ(list[i]->isEnabled(), !here);
        const int count = pid == other ? 1 : 0;
        // Only the first line of the subtitle ends with the harvester count; section() cuts off
        // whatever lines come after it.
        EXPECT_TRUE(list[i]
                        ->subtitle()
                        .section(u'\n', 0, 0)
                        .endsWith(QStringLiteral("  [%1 harvesters]").arg(count)))
            << list[i]->subtitle().toStdString();
    }

    // Choosing a planet closes the picker, travels and tells how it went.
    const size_t idx = std::find(ui_db().PLANET_ORDER.begin(), ui_db().PLANET_ORDER.end(), other) -
                       ui_db().PLANET_ORDER.begin();
    // The loop above showed that rows stand in PLANET_ORDER, so the planet's position there is
    // also its row number.
    click(list[idx]);
    EXPECT_EQ(screen->modal(), nullptr);
    EXPECT_EQ(state_of(*game).planet, other);
    EXPECT_FALSE(last_notice().isEmpty());
    EXPECT_EQ(screen->planet_label()->text(),
              QString::fromStdString(ui_db().PLANETS.at(other).name));
    EXPECT_EQ(screen->backdrop()->tint(),
              QColor(QString::fromStdString(ui_db().PLANETS.at(other).tint)));
}

TEST_F(Main, PickerRowsHandTheirDataToTheAction) {
    make_screen({720, 1280}, false);
    QVariant got;
    int calls = 0;
    // The three options cover a row with data, a row disabled by the third field, and a row with
    // neither. The action looks at screen->modal() itself, because only there can it be seen that
    // the picker closed first; that way an action may open a modal of its own.
    screen->pick(QStringLiteral("Choose"),
                 {{QStringLiteral("One\nfirst"), QVariant(1)},
                  {QStringLiteral("Two"), QVariant(2), true},
                  {QStringLiteral("Three")}},
                 [&](const QVariant& v) {
                     got = v;
                     ++calls;
                     EXPECT_EQ(screen->modal(), nullptr) << "closed before the action runs";
                 });
    auto list = rows();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FALSE(list[1]->isEnabled());
    click(list[1]);
    EXPECT_EQ(calls, 0) << "a disabled row does nothing";
    click(list[0]);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got.toInt(), 1);

    // An empty list still opens the modal, with a label in place of rows, so the player is told
    // why there is nothing to choose.
    screen->pick(QStringLiteral("Nothing"), {}, [&](const QVariant&) { ++calls; });
    EXPECT_TRUE(rows().empty());
    bool shown = false;
    for (Label* l : screen->modal()->findChildren<Label*>())
        shown = shown || l->text() == QStringLiteral("Nothing available.");
    EXPECT_TRUE(shown);
}

TEST_F(Main, ADragThatStartsOnARowScrollsTheList) {
    make_screen({720, 1280}, false);
    int chosen = 0;
    std::vector<PickOption> options;
    // Forty rows make the list longer than its viewport, so that there is a distance to scroll.
    for (int i = 0; i < 40; ++i) options.push_back({QStringLiteral("Row %1").arg(i), QVariant(i)});
    screen->pick(QStringLiteral("Many"), options, [&](const QVariant&) { ++chosen; });
    settle();
    auto* area = screen->modal()->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    // The events go to the window and not to a row, so Qt itself finds the widget under the
    // pointer, as it does for a real drag.
    QWindow* win = screen->windowHandle();
    const QPoint start = area->viewport()->mapTo(screen.get(), QPoint(200, 270));
    ASSERT_TRUE(qobject_cast<RowButton*>(screen->childAt(start))) << "the drag starts on a row";
    QTest::mousePress(win, Qt::LeftButton, {}, start);
    // Twenty steps of 10 pixels, 10 ms apart, move the pointer up by 200 in all. The release comes
    // at the point of the last step, so it adds no movement.
    for (int i = 1; i <= 20; ++i) QTest::mouseMove(win, start - QPoint(0, i * 10), 10);
    QTest::mouseRelease(win, Qt::LeftButton, {}, start - QPoint(0, 200), 10);
    settle();
    // Half of the 200 pixels dragged is enough, which leaves room for a stretch at the start that
    // does not scroll yet.
    EXPECT_GT(area->verticalScrollBar()->value(), 100);
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(screen->modal());
}

TEST_F(Main, DialogButtonsCloseThenAct) {
    make_screen({720, 1280}, false);
    int runs = 0;
    QWidget* body = screen->dialog(QStringLiteral("Sure?"), QStringLiteral("[b]Really[/b] <do> it"),
                                   {{QStringLiteral("Yes"), [&] { ++runs; }}});
    ASSERT_TRUE(body);
    // dialog() returns its body so that a caller can add widgets below the text; the buttons must
    // still work after that.
    UI::add(body, UI::lbl(QStringLiteral("added by the caller")));
    click(modal_button(QStringLiteral("Yes")));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(screen->modal(), nullptr);

    screen->dialog(QStringLiteral("Sure?"), QStringLiteral("again"),
                   {{QStringLiteral("Yes"), [&] { ++runs; }}});
    click(modal_button(QStringLiteral("Close")));
    // The count is still 1 from the first dialog, so the second dialog's action did not run.
    EXPECT_EQ(runs, 1) << "Close cancels";
}

TEST_F(Main, TopBarShowsPlaceCreditsAndLevels) {
    make_screen({720, 1280}, false);
    // The credits are written straight into the state, which tells nobody. The bar is read only
    // after set_time_scale(), with no frame between, so that call has to bring the whole bar up to
    // date.
    state_of(*game).credits = 1234567;
    game->set_time_scale(4);
    EXPECT_EQ(screen->credits_label()->text(), QStringLiteral("1,234,567"));
    EXPECT_TRUE(screen->level_label()->text().endsWith(QStringLiteral("  ·  4x")))
        << screen->level_label()->text().toStdString();
    EXPECT_TRUE(screen->level_label()->text().startsWith(QStringLiteral("SRV ")));
    game->set_time_scale(1);
    EXPECT_FALSE(screen->level_label()->text().contains(QStringLiteral("x")));
    EXPECT_EQ(screen->level_label()->color(), UI::DIM);

    // In a settlement: its name in teal. Out in the wilds: where the nearest one lies.
    ASSERT_TRUE(game->world.settlement_here());
    EXPECT_EQ(screen->location_label()->text(),
              QStringLiteral("◆ ") + QString::fromStdString(game->world.settlement_here()->name));
    EXPECT_EQ(screen->location_label()->color(), UI::TEAL);
    // Setting the position alone is followed by an explicit location change, after which the label
    // is read. The check below makes sure that 3000 units really lead out of the settlement.
    game->world.set_pos({game->world.pos().x + 3000, game->world.pos().y});
    GameTestAccess::announce(*game, Change::location);
    ASSERT_FALSE(game->world.settlement_here());
    const QString loc = screen->location_label()->text();
    EXPECT_FALSE(loc.startsWith(QStringLiteral("Wilds"))) << loc.toStdString();
    EXPECT_TRUE(loc.contains(QStringLiteral(" of "))) << loc.toStdString();
}

TEST_F(Main, MenuSetsTimeFlowAndStaysForSaving) {
    make_screen({720, 1280}, false);
    click(screen->menu_button());
    EXPECT_EQ(modal_text(), QStringLiteral("Menu"));
    // The current time flow is shown selected (teal).
    EXPECT_EQ(modal_button(QStringLiteral("Standard 1x"))->face(Button::normal).border,
              UI::darkened(UI::TEAL, 0.1));
    // The other choice must not have the teal border, or a menu that marked every choice as
    // selected would pass.
    EXPECT_NE(modal_button(QStringLiteral("Brisk 4x"))->face(Button::normal).border,
              UI::darkened(UI::TEAL, 0.1));

    // With the old file gone, finding one after the click proves that the button wrote it.
    std::filesystem::remove(save_path());
    click(modal_button(QStringLiteral("Save now")));
    EXPECT_TRUE(std::filesystem::exists(save_path()));
    EXPECT_EQ(last_notice(), QStringLiteral("Saved."));
    EXPECT_EQ(modal_text(), QStringLiteral("Menu")) << "the menu stays open";

    // Unlike saving, choosing a time flow closes the menu, so this comes last.
    click(modal_button(QStringLiteral("Brisk 4x")));
    EXPECT_DOUBLE_EQ(state_of(*game).time_scale, 4.0);
    EXPECT_EQ(screen->modal(), nullptr);
    EXPECT_EQ(last_notice(), QStringLiteral("Time flow set to Brisk 4x."));
}

TEST_F(Main, AutoPickupToggleRebuildsTheMenuInPlace) {
    make_screen({720, 1280}, false);
    click(screen->menu_button());
    // Kept to compare later: the rebuild must change the contents of this same widget, not open a
    // new modal.
    QWidget* menu = screen->modal();
    const bool before = game->setting("auto_pickup");
    // The button is looked up at every call because the rebuild replaces it; a pointer kept from
    // before the click could be stale.
    auto toggle = [&] {
        for (Button* b : menu->findChildren<Button*>(QStringLiteral("auto_pickup_toggle")))
            if (b->isVisible()) return b;
        // Both returns of the lambda need the same type for it to be deduced, and a bare nullptr
        // would not match Button*.
        return static_cast<Button*>(nullptr);
    };
    EXPECT_EQ(toggle()->text(), before ? QStringLiteral("ON") : QStringLiteral("OFF"));
    click(toggle());
    EXPECT_EQ(game->setting("auto_pickup"), !before);
    EXPECT_EQ(screen->modal(), menu) << "same menu, rebuilt";
    EXPECT_EQ(toggle()->text(), !before ? QStringLiteral("ON") : QStringLiteral("OFF"));
    // Hidden buttons count here as well, so an old row that was only hidden would make this 2.
    EXPECT_EQ(menu->findChildren<Button*>(QStringLiteral("auto_pickup_toggle")).size(), 1)
        << "the old row is gone";
}

TEST_F(Main, HowToPlayAndStartingOver) {
    make_screen({720, 1280}, false);
    click(screen->menu_button());
    click(modal_button(QStringLiteral("How to play")));
    EXPECT_EQ(modal_text(), QStringLiteral("How to play"));

    // Values a new game does not start with, so that the restart has something to undo.
    state_of(*game).credits = 99;
    game->set_time_scale(12);
    // The help is still open. QTest hands the click directly to the menu button, so the modal
    // lying over it does not catch it, and the menu replaces the help.
    click(screen->menu_button());
    click(modal_button(QStringLiteral("Start a new game")));
    EXPECT_EQ(modal_text(), QStringLiteral("Start over?"));
    click(modal_button(QStringLiteral("Erase & restart")));
    EXPECT_EQ(screen->modal(), nullptr);
    EXPECT_EQ(last_notice(), QStringLiteral("A new frontier awaits."));
    EXPECT_NE(state_of(*game).credits, 99);
    EXPECT_EQ(screen->credits_label()->text(),
              QString::fromStdString(Game::fmt_num(state_of(*game).credits)));
    // The tabs not on screen still show the old game, so each must be marked dirty. The current
    // tab is left out of the check.
    for (auto& [id, tab] : screen->tab_nodes) {
        if (id != screen->current) {
            EXPECT_TRUE(tab->dirty) << id;
        }
    }
}

TEST(SafeArea, MarginsClearNotchesButNeverShrink) {
    struct Case {
        QRect safe;
        QSize screen;
        int ui_height;
        int top, bottom;
    } cases[] = {
        // A 2400-pixel phone shown as a 1280-pixel interface, with 100-pixel bars at both ends.
        {QRect(0, 100, 1080, 2200), QSize(1080, 2400), 1280, 59, 59},
        // No notch: the default margins stay.
        {QRect(0, 0, 1080, 2400), QSize(1080, 2400), 1280, 14, 10},
        // A screen that reports no height keeps the defaults.
        {QRect(0, 50, 100, 100), QSize(0, 0), 1280, 14, 10},
    };
    for (const Case& c : cases) {
        // In the phone case the safe area leaves 100 pixels free at the top and 2400 - (100 +
        // 2200) = 100 at the bottom. Scaled to the interface that is 100 * 1280 / 2400, about 53,
        // and the expected 59 lies a little above it. The last case has a screen height of zero,
        // which must not be divided by.
        const QMargins m = MainScreen::safe_area_margins(c.safe, c.screen, c.ui_height);
        EXPECT_EQ(m.top(), c.top);
        EXPECT_EQ(m.bottom(), c.bottom);
        EXPECT_EQ(m.left(), 12);
        EXPECT_EQ(m.right(), 12);
    }
}

TEST_F(Main, HelpTextHasFourteenParagraphs) {
    const QString help = QString::fromUtf8(Menu::HELP_TEXT);
    // A blank line separates paragraphs, so a doubled or trailing one would produce an empty
    // entry, which the loop catches. Adding a paragraph means changing both the count and the
    // index 13 of the last one.
    const QStringList paras = help.split(QStringLiteral("\n\n"));
    EXPECT_EQ(paras.size(), 14);
    for (const QString& p : paras) EXPECT_FALSE(p.trimmed().isEmpty());
    EXPECT_TRUE(paras[0].startsWith(QStringLiteral("[b]The world:[/b]")));
    EXPECT_FALSE(paras[1].contains(QStringLiteral("[b]")));
    EXPECT_TRUE(paras[13].startsWith(QStringLiteral("[b]Space:[/b]")));
}

TEST_F(Main, FramesDriveTheGameAndTheSky) {
    make_screen({720, 1280}, false);
    const double t0 = state_of(*game).game_time;
    // Two seconds of frames at 120 a second.
    for (int i = 0; i < 240; ++i) screen->frame(1.0 / 120);
    // The exact gain depends on the time flow, so only the direction is checked; the sky's clock,
    // in contrast, must match the 2 seconds of frames up to rounding.
    EXPECT_GT(state_of(*game).game_time, t0);
    EXPECT_NEAR(screen->backdrop()->clock(), 2.0, 1e-9);
    // The sky redraws eight times a second at most.
    EXPECT_LE(screen->backdrop()->redraws(), 16);
    // Eight redraws a second for 2 seconds give the upper bound of 16. The lower one makes sure
    // that the sky is not simply standing still.
    EXPECT_GE(screen->backdrop()->redraws(), 12);
}

namespace {

// Adds up the area of every paint the watched widget receives.
class PaintMeter : public QObject {
  public:
    // The number of paints and the area in pixels of the biggest single one; the areas of
    // different paints are not added together.
    int paints = 0;
    long long largest = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            // The rectangles of a region do not overlap, so their sum is the area really
            // repainted. The bounding rectangle would not do: a few stars far apart would count as
            // nearly the whole screen.
            long long area = 0;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                area += (long long)r.width() * r.height();
            largest = std::max(largest, area);
        }
        // False lets the event go on to the widget, so measuring does not stop the painting.
        return false;
    }
};

}  // namespace

TEST_F(Main, AnIdleSkyRepaintsOnlyItsStars) {
    make_screen({720, 1280}, false);
    screen->show_tab("hunt");
    settle();
    PaintMeter meter;
    // Installed only after settle(), so the full paint of the newly shown tab is not counted.
    screen->backdrop()->installEventFilter(&meter);
    for (int i = 0; i < 60; ++i) {
        screen->frame(1.0 / 60);
        // Repaints asked for during a frame arrive as events; handling them after each frame keeps
        // the paints of different frames from merging into one.
        QCoreApplication::processEvents();
    }
    screen->backdrop()->removeEventFilter(&meter);
    EXPECT_GE(meter.paints, 6) << "the stars twinkle";
    EXPECT_LE(meter.paints, int(Backdrop::TWINKLES));
    // A twentieth of the screen is 46,080 of its 921,600 pixels.
    EXPECT_LT(meter.largest, 720LL * 1280 / 20) << "a redraw covers the stars, not the screen";
}

TEST_F(Main, LeavingSavesAndComingBackCatchesUp) {
    make_screen({720, 1280}, false);
    std::filesystem::remove(save_path());
    screen->app_state_changed(Qt::ApplicationInactive);
    EXPECT_TRUE(std::filesystem::exists(save_path()));
    const double t0 = state_of(*game).game_time;
    // The test's clock is moved on by 600 seconds instead of waiting. At least 500 must show up in
    // the game's time, which leaves some slack below the full absence.
    clock += 600;
    screen->app_state_changed(Qt::ApplicationActive);
    EXPECT_GE(state_of(*game).game_time, t0 + 500) << "ten minutes away are simulated";

    // Closing the window has to save by itself, so the file written on going inactive is removed
    // first.
    std::filesystem::remove(save_path());
    screen->close();
    EXPECT_TRUE(std::filesystem::exists(save_path()));
}
