// The tab framework: when tabs rebuild, what survives a rebuild, and the navigation buttons.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include "kit/nav_button.h"
#include "kit/ui.h"
#include "screens/tab_base.h"
#include "ui_fixture.h"

namespace {

// A tab with a long list, counting its builds and ticks.
class ListTab : public TabBase {
  public:
    // The initialiser's inner `rows` is the parameter and the outer one the member, so the count
    // is in place before any build reads it.
    ListTab(Game& g, Shell& shell, int rows)
        : TabBase(g, shell, QStringLiteral("List")), rows(rows) {
        // Only these two kinds mark the tab stale, apart from `Change::all`, which counts whatever
        // is watched.
        watch = {Change::inventory, Change::items};
    }
    void build() override {
        // Without `make_scroll()` the rows go straight onto the tab, and `scroll_area()` is then
        // null after the build.
        QWidget* list = scrolled ? make_scroll() : this;
        for (int i = 0; i < rows; ++i) UI::add(list, UI::row_btn(QStringLiteral("Row %1").arg(i)));
    }
    void tick() override { ++ticks; }
    int rows;
    // Like `rows`, this is read only inside `build()`, so a change shows at the next rebuild.
    bool scrolled = true;
    int ticks = 0;
};

// Tests call `add_tab()` first and then `show_alone()`, which needs both the screen and the tab.
class Tabs : public UiFixture {
  protected:
    // A list tab shown in place of the Hunt tab's area, on a screen with nothing open.
    ListTab& add_tab(int rows = 60) {
        make_screen({720, 1280}, false);
        tab = new ListTab(*game, *screen, rows);
        // The tab area becomes the Qt parent and owns the tab, so the `tab` pointer must not be
        // deleted. The tab is not entered in `tab_nodes`, which is why `show_alone()` shows it by
        // hand.
        tab->setParent(screen->tab_area());
        tab->setGeometry(screen->tab_area()->rect());
        // Hidden before the frame ends, so that the tab starts with no builds and the first
        // showing makes build 1.
        tab->hide();
        end_frame();
        return *tab;
    }
    void show_alone() {
        for (auto& [id, t] : screen->tab_nodes) t->hide();
        tab->show();
        end_frame();
    }
    ListTab* tab = nullptr;
};

}  // namespace

TEST_F(Tabs, TwoWatchedNoticesInOneFrameRebuildOnce) {
    add_tab();
    show_alone();
    ASSERT_EQ(tab->builds(), 1);
    GameTestAccess::announce(*game, Change::inventory);
    GameTestAccess::announce(*game, Change::items);
    EXPECT_EQ(tab->builds(), 1) << "the rebuild waits for the end of the frame";
    end_frame();
    EXPECT_EQ(tab->builds(), 2);
}

TEST_F(Tabs, HiddenTabRebuildsOnceWhenShown) {
    add_tab();
    show_alone();
    tab->hide();
    GameTestAccess::announce(*game, Change::inventory);
    // The frame must end here, or the unchanged count would prove only that the rebuild was still
    // waiting.
    end_frame();
    EXPECT_EQ(tab->builds(), 1) << "hidden: only marked stale";
    EXPECT_TRUE(tab->dirty);
    tab->show();
    end_frame();
    EXPECT_EQ(tab->builds(), 2);
    tab->hide();
    tab->show();
    end_frame();
    EXPECT_EQ(tab->builds(), 2) << "shown again with nothing new";
}

TEST_F(Tabs, UnwatchedKindsAreIgnoredAndAllIsAlwaysHonoured) {
    add_tab();
    show_alone();
    GameTestAccess::announce(*game, Change::credits);
    end_frame();
    EXPECT_EQ(tab->builds(), 1);
    EXPECT_FALSE(tab->dirty);
    GameTestAccess::announce(*game, Change::all);
    end_frame();
    EXPECT_EQ(tab->builds(), 2);
    // Every hidden tab of the screen is marked too.
    for (auto& [id, t] : screen->tab_nodes) EXPECT_TRUE(t->dirty) << id;
}

TEST_F(Tabs, RefreshRebuildsAHiddenTabAtOnce) {
    add_tab();
    EXPECT_EQ(tab->builds(), 0) << "never shown, never built";
    // No `end_frame()` follows: `refresh()` builds within the call, even while the tab is hidden.
    tab->refresh();
    EXPECT_EQ(tab->builds(), 1);
}

TEST_F(Tabs, ScrollPositionSurvivesARebuild) {
    add_tab(80);
    show_alone();
    ASSERT_TRUE(tab->scroll_area());
    tab->scroll_area()->verticalScrollBar()->setValue(400);
    GameTestAccess::announce(*game, Change::items);
    end_frame();
    ASSERT_EQ(tab->builds(), 2);
    // Asked for again after each rebuild, because `build()` calls `make_scroll()` anew and an
    // earlier pointer may be stale.
    ASSERT_TRUE(tab->scroll_area());
    EXPECT_EQ(tab->scroll_area()->verticalScrollBar()->value(), 400);

    // Shorter content scrolls as far as it allows.
    tab->rows = 20;
    GameTestAccess::announce(*game, Change::items);
    end_frame();
    QScrollBar* bar = tab->scroll_area()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_LT(bar->maximum(), 400);
    // The old position of 400 is beyond the new maximum, so the bar ends at that maximum.
    EXPECT_EQ(bar->value(), bar->maximum());

    // At the top it stays at the top; content without a list just rebuilds.
    bar->setValue(0);
    GameTestAccess::announce(*game, Change::items);
    end_frame();
    EXPECT_EQ(tab->scroll_area()->verticalScrollBar()->value(), 0);
    tab->scrolled = false;
    GameTestAccess::announce(*game, Change::items);
    end_frame();
    EXPECT_EQ(tab->scroll_area(), nullptr);
    // One build from the first showing plus one for each of the four notices: 1 + 4 = 5.
    EXPECT_EQ(tab->builds(), 5);
}

TEST_F(Tabs, TicksReachOnlyTheVisibleTab) {
    add_tab();
    game->ticked.emit();
    EXPECT_EQ(tab->ticks, 0);
    show_alone();
    game->ticked.emit();
    EXPECT_EQ(tab->ticks, 1);
}

TEST_F(Tabs, AButtonMayRebuildTheTabFromItsOwnHandler) {
    // No rows and no scroll area, so `build()` adds nothing and the button below, added after
    // build 1, is not made again by the refresh.
    add_tab(0);
    tab->scrolled = false;
    show_alone();
    // A row whose handler refreshes the tab that holds it.
    Button* b = UI::add(static_cast<QWidget*>(tab),
                        UI::btn(QStringLiteral("Again"), [this] { tab->refresh(); }));
    // `QPointer` turns null when the button is deleted, so its end can be tested without touching
    // a dangling pointer.
    QPointer<Button> alive = b;
    // The click runs the handler synchronously, so the button must outlive the rebuild it starts:
    // its own event code is still running.
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(tab->builds(), 2);
    EXPECT_TRUE(alive) << "discarded only at the end of the frame";
    end_frame();
    EXPECT_FALSE(alive);
}

TEST_F(Tabs, ChoosingTheShownTabReplaysTheGlowWithoutRebuilding) {
    make_screen({720, 1280}, false);
    TabBase* survey = screen->tab_nodes.at("survey");
    NavButton* nav = screen->tab_buttons.at("survey");
    // A baseline, since the screen's own tab has already been built a number of times that does
    // not matter here.
    const int builds = survey->builds();
    // Lets the glow reach 1.0 first, so that the drop after the click can be seen.
    settle();
    EXPECT_DOUBLE_EQ(nav->glow(), 1.0);
    QTest::mouseClick(nav, Qt::LeftButton);
    EXPECT_LT(nav->glow(), 0.5) << "glow restarted";
    EXPECT_TRUE(nav->active());
    // Gives a deferred rebuild its chance to run before the counts are compared.
    end_frame();
    EXPECT_EQ(survey->builds(), builds);

    QTest::mouseClick(screen->tab_buttons.at("market"), Qt::LeftButton);
    EXPECT_EQ(screen->current, "market");
    EXPECT_FALSE(nav->active());
    EXPECT_TRUE(screen->tab_buttons.at("market")->active());
    EXPECT_TRUE(screen->tab_nodes.at("market")->isVisible());
    EXPECT_FALSE(survey->isVisible());
}
