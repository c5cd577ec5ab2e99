// The game from the keyboard: the number keys choose the tabs, Enter presses a dialog's main
// button and Escape closes it, a fight's actions have keys shown on their buttons, the arrow and
// page keys scroll the list on screen, and Tab's ring walks the controls and is drawn.

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/menu.h"
#include "kit/button.h"
#include "kit/nav_button.h"
#include "kit/ui.h"
#include "screens/hunt_tab.h"
#include "ui_fixture.h"

namespace {

class KeysTest : public UiFixture {
  protected:
    void open() {
        make_screen({1280, 800}, false);
        settle();
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : screen.get();
        QTest::keyClick(to, Qt::Key(k), mods);
        end_frame();
    }
};

}  // namespace

TEST_F(KeysTest, TheNumberKeysChooseTheTabsInTheOrderOfTheNavigation) {
    open();
    for (int i = int(MainScreen::TABS.size()) - 1; i >= 0; --i) {
        const std::string id = MainScreen::TABS[size_t(i)].id;
        key(Qt::Key_1 + i);
        EXPECT_EQ(screen->current, id);
        EXPECT_TRUE(screen->tab_nodes.at(id)->isVisible()) << id;
        // The key is written on the tab's button.
        EXPECT_EQ(screen->tab_buttons.at(id)->key_hint(), QString::number(i + 1));
    }
    // 7 is no tab, and with a modal open the keys are the modal's.
    key(Qt::Key_7);
    EXPECT_EQ(screen->current, "survey");
    screen->dialog(QStringLiteral("Note"), QStringLiteral("Read me."));
    end_frame();
    key(Qt::Key_3);
    EXPECT_EQ(screen->current, "survey");
    EXPECT_NE(screen->modal(), nullptr);
}

TEST_F(KeysTest, EnterPressesADialogsMainButtonAndEscapeClosesIt) {
    open();
    int done = 0, lost = 0;
    struct Case {
        const char* what;
        std::vector<Shell::DialogButton> buttons;
        int key;
        bool closed;
        int done, lost;
    };
    const Case cases[] = {
        {"Enter presses the first button",
         {{QStringLiteral("Do it"), [&] { ++done; }}, {QStringLiteral("Other"), [&] { ++lost; }}},
         Qt::Key_Return,
         true,
         1,
         0},
        {"the keypad's Enter as well",
         {{QStringLiteral("Do it"), [&] { ++done; }}},
         Qt::Key_Enter,
         true,
         1,
         0},
        {"Escape closes without an action",
         {{QStringLiteral("Do it"), [&] { ++done; }}},
         Qt::Key_Escape,
         true,
         0,
         0},
        {"a note with no buttons closes on Enter", {}, Qt::Key_Return, true, 0, 0},
        {"Enter never presses a button that loses something for good",
         {{QStringLiteral("Erase"), [&] { ++lost; }, true}},
         Qt::Key_Return,
         false,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        done = lost = 0;
        // Opened by the pointer: the window keeps the keys.
        screen->setFocus();
        screen->dialog(QStringLiteral("Sure?"), QStringLiteral("A question."), c.buttons);
        end_frame();
        key(c.key);
        EXPECT_EQ(screen->modal() == nullptr, c.closed);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(lost, c.lost);
        screen->close_modal();
        end_frame();
    }

    // Opened from the keyboard, the focus lands on the main button, where Enter presses it.
    screen->planet_button()->setFocus(Qt::TabFocusReason);
    done = 0;
    screen->dialog(QStringLiteral("Sure?"), QStringLiteral("A question."),
                   {{QStringLiteral("Do it"), [&] { ++done; }}});
    end_frame();
    auto* focused = qobject_cast<Button*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(), QStringLiteral("Do it"));
    EXPECT_EQ(focused->key_hint(), QStringLiteral("Enter"));
    key(Qt::Key_Return);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(screen->modal(), nullptr);
}

TEST_F(KeysTest, AFightsActionsHaveTheirKeysWrittenOnThemAndAnswerThem) {
    open();
    screen->show_tab("hunt");
    settle();
    auto* tab = dynamic_cast<HuntTab*>(screen->tab_nodes.at("hunt"));
    ASSERT_NE(tab, nullptr);
    game->hunting.head_out();
    game->hunting.creatures_here();
    auto& here = state_of(*game).creatures[game->world.planet()];
    here = {Creature{"c77", "sandback", 1, game->world.pos().x + 40, game->world.pos().y}};
    tab->refresh();
    end_frame();
    tab->list().engage("c77");
    end_frame();
    ASSERT_TRUE(tab->fight());
    HuntFightPage& page = tab->fight_page();
    const std::pair<Button*, const char*> shown[] = {{page.power_button(), "1"},
                                                     {page.aimed_button(), "2"},
                                                     {page.stim_button(), "3"},
                                                     {page.eat_button(), "4"},
                                                     {page.flee_button(), "F"}};
    for (const auto& [b, k] : shown) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->key_hint(), QString::fromLatin1(k)) << b->text().toStdString();
    }

    // Enough action points for a power strike from the start.
    const Combat& f = *tab->fight();
    ASSERT_TRUE(f.can_power());
    key(Qt::Key_1);
    EXPECT_GT(f.cooldown(Combat::cd_special), 0.0);
    // 2 is the aimed shot, not the Hunt... or Ops tab: it is still cooling and does nothing.
    key(Qt::Key_2);
    EXPECT_EQ(screen->current, "hunt");
    // F runs.
    ASSERT_TRUE(f.can_flee());
    key(Qt::Key_F);
    EXPECT_TRUE(!tab->fight() || !tab->fight()->on() ||
                tab->fight()->cooldown(Combat::cd_flee) > 0.0);
}

TEST_F(KeysTest, ArrowAndPageKeysScrollTheListOnScreen) {
    open();
    screen->dialog(QStringLiteral("How to play"), QString::fromUtf8(Menu::HELP_TEXT));
    end_frame();
    settle();
    auto* area = screen->modal()->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the help fits: nothing to scroll";
    key(Qt::Key_Down);
    const int line = bar->value();
    EXPECT_GT(line, 0);
    key(Qt::Key_PageDown);
    EXPECT_GT(bar->value() - line, line);
    const int paged = bar->value();
    key(Qt::Key_Up);
    EXPECT_EQ(bar->value(), paged - line);
    key(Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    key(Qt::Key_PageUp);
    EXPECT_LT(bar->value(), bar->maximum());
    key(Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(KeysTest, TabReachesEveryControlOfEachTabInOrderWithAVisibleRing) {
    open();
    for (const auto& def : MainScreen::TABS) {
        SCOPED_TRACE(def.id);
        screen->show_tab(def.id);
        settle();
        screen->setFocus();
        const std::vector<QWidget*> order = screen->focus_order();
        ASSERT_FALSE(order.empty());
        // Walk the whole round: every control in order, then back to the first.
        for (std::size_t i = 0; i < order.size(); ++i) {
            key(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), order[i]) << "control " << i;
        }
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order.front());
        key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), order.back());
        // The ring is drawn: the focused button's picture differs from its unfocused one.
        QWidget* w = order.front();
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w->hasFocus()) << w->metaObject()->className();
        const QImage ringed = w->grab().toImage();
        screen->setFocus();
        EXPECT_NE(w->grab().toImage(), ringed);
    }
}

TEST_F(KeysTest, IconButtonsAndCutCaptionsTellTheirWholeTextAsATooltip) {
    open();
    EXPECT_EQ(screen->menu_button()->tip(), QStringLiteral("Menu"));
    Button wide(QStringLiteral("Short"));
    wide.resize(400, 60);
    EXPECT_EQ(wide.tip(), QString());
    Button narrow(QStringLiteral("A caption far too long for its little face"));
    narrow.resize(60, 60);
    EXPECT_EQ(narrow.tip(), narrow.text());
}
