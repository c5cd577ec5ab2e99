// The space side of the Hunt tab: the ship card, why a launch is blocked, and the mission cards
// with their states, medals, best scores and Launch buttons.

#include "screens/hunt_tab.h"
#include "screens/space/mission_list.h"
#include "space_fixture.h"

namespace {

// Opens the space side of the Hunt tab and reads what its panels tell the player, finding them by
// object name. Each test first puts the game into the state it needs, then calls open_space_side,
// which shows the tab, chooses the space side and ends a frame before it looks up the list. The
// texts helper gathers the label strings under a widget, so a test can look for a line without
// knowing which label holds it.
class MissionListTest : public SpaceFixture {
  protected:
    MissionList* open_space_side() {
        screen->show_tab("hunt");
        auto* hunt = static_cast<HuntTab*>(screen->tab_nodes.at("hunt"));
        hunt->list().choose_space(true);
        end_frame();
        return hunt->findChild<MissionList*>();
    }
    QStringList texts(QWidget* w) {
        QStringList all;
        for (Label* l : w->findChildren<Label*>()) all << l->text();
        return all;
    }
};

TEST_F(MissionListTest, WithoutAShipLaunchIsBlockedAndLaterMissionsAreLocked) {
    make_screen({720, 1280}, false);
    MissionList* list = open_space_side();
    ASSERT_NE(list, nullptr);
    auto* block = list->findChild<Panel*>("launch_block");
    ASSERT_NE(block, nullptr);
    // The expected text is asked of the game, so the panel must show the very reason the rule
    // gives, however it is worded.
    EXPECT_TRUE(texts(block).contains(QString::fromStdString(game->space.launch_block())));
    // No ship, so no map button: the map would not help.
    EXPECT_TRUE(block->findChildren<Button*>().isEmpty());
    ASSERT_NE(list->launch_button("patrol"), nullptr);
    EXPECT_FALSE(list->launch_button("patrol")->isEnabled());
    // An open mission that cannot be flown now keeps a disabled button; a locked one has no button
    // at all.
    EXPECT_EQ(list->launch_button("ambush"), nullptr);
    EXPECT_TRUE(texts(list->findChild<Panel*>("mission_ambush"))
                    .contains(QStringLiteral("Clear Orbital Patrol first.")));
    EXPECT_TRUE(
        texts(list->findChild<Panel*>("ship_card")).contains(QStringLiteral("Starship: none")));
}

TEST_F(MissionListTest, AWonMissionShowsItsMedalBestScoreAndHalfRewardAndLaunchFlies) {
    make_screen({720, 1280}, false);
    equip_ship();
    add_torpedoes(3);
    auto& sp = state_of(*game).space;
    sp.cleared = {"patrol"};
    sp.medals = {"patrol"};
    sp.best["patrol"] = 12345;
    // The fields above were written straight into the state, so the change has to be announced by
    // hand.
    GameTestAccess::announce(*game, Change::space);
    MissionList* list = open_space_side();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->findChild<Panel*>("launch_block"), nullptr);

    QWidget* patrol = list->findChild<Panel*>("mission_patrol");
    EXPECT_NE(patrol->findChild<QWidget*>("medal"), nullptr);
    // With no matching label, value(0) gives an empty string, and the checks below fail with a
    // message instead of reading past the end.
    const QString terms = texts(patrol).filter(QStringLiteral("Reward")).value(0);
    EXPECT_TRUE(terms.contains(QStringLiteral("(half on repeats)"))) << terms.toStdString();
    EXPECT_TRUE(terms.contains(QStringLiteral("Best 12,345"))) << terms.toStdString();
    EXPECT_TRUE(texts(patrol).contains(QString::fromUtf8("TIER 1  ·  CLEARED")));
    EXPECT_EQ(list->findChild<Panel*>("mission_ambush")->findChild<QWidget*>("medal"), nullptr);
    EXPECT_TRUE(texts(list->findChild<Panel*>("ship_card"))
                    .filter(QStringLiteral("Torpedoes x3   Missions cleared 1/5   Medals 1"))
                    .size() == 1);

    ASSERT_NE(list->launch_button("ambush"), nullptr);
    ASSERT_TRUE(list->launch_button("ambush")->isEnabled());
    QTest::mouseClick(list->launch_button("ambush"), Qt::LeftButton);
    end_frame();
    auto* flight = qobject_cast<SpaceScreen*>(screen->modal());
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->mission_id, "ambush");
}

TEST_F(MissionListTest, AwayFromTheStarportTheBlockOffersTheMap) {
    make_screen({720, 1280}, false);
    equip_ship();
    // The ship is already equipped, so only the position can block the launch here.
    game->world.set_pos({4000, -4000});
    GameTestAccess::announce(*game, Change::location);
    MissionList* list = open_space_side();
    auto* block = list->findChild<Panel*>("launch_block");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->findChildren<Button*>().size(), 1);
    EXPECT_FALSE(list->launch_button("patrol")->isEnabled());
    // The window refuses a launch from here with the same reason.
    screen->open_space("patrol");
    end_frame();
    EXPECT_EQ(screen->modal(), nullptr);
}

}  // namespace
