// The space screen: the banner, the HUD, pausing (by the player and when the window loses the
// player), the abort, the results booked once, and the back action.

#include <QSet>

#include "../model/space_pilot.h"
#include "screens/survey_tab.h"
#include "space_fixture.h"

namespace {

// Drives a flight from launch to results through clicks, keys and frames, and uses SpaceSimProbe
// to set hull, hits and boss directly instead of playing up to them. A flight opens paused under
// its banner, so tests that need a moving sim call take_off or run past the banner first, while
// HUD tests stay under it and step single frames. Credits, cleared missions and rewards are then
// read from the game and compared with what the results show.
class SpaceScreenTest : public SpaceFixture {
  protected:
    Label* label(const char* name) { return find<Label>(name); }
    void click(QWidget* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Null when no pause panel is open or it has no such button, so a test must have the panel up
    // before it clicks the result.
    Button* pause_button(const char* name) {
        return ss->pause_panel() ? ss->pause_panel()->findChild<Button*>(QLatin1String(name))
                                 : nullptr;
    }
    QString results_text() {
        QStringList all;
        // Reads the results panel without a null check: call it only once results_shown() is true.
        for (Label* l : ss->results()->findChildren<Label*>()) all << l->text();
        return all.join(QLatin1Char('\n'));
    }
};

TEST_F(SpaceScreenTest, TheLaunchIsRefusedWithItsReasonAndOpensTheFlightOnceAllowed) {
    make_screen({720, 1280}, false);
    screen->open_space("patrol");
    end_frame();
    EXPECT_EQ(screen->modal(), nullptr);
    ASSERT_FALSE(screen->notices().empty());

    equip_ship();
    // The ship is equipped by now, so it is the unknown id that is refused.
    screen->open_space("no_such_mission");
    EXPECT_EQ(screen->modal(), nullptr);
    screen->open_space("patrol");
    end_frame();
    auto* s = qobject_cast<SpaceScreen*>(screen->modal());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mission_id, "patrol");
    EXPECT_EQ(s->geometry(), screen->rect());
}

TEST_F(SpaceScreenTest, TheFlightWaitsForTheBannerAndEscapeThenKeepsItPaused) {
    fly();
    run(1.0);
    EXPECT_EQ(sim().t(), 0.0);
    EXPECT_TRUE(ss->banner_up());
    window_key(Qt::Key_Escape);
    ASSERT_NE(ss->pause_panel(), nullptr);
    // 2.5 s have passed in all, beyond the banner's end, which lies between 1.7 and 1.9 s as the
    // second half of this test shows. The end of the banner must not lift a pause the player asked
    // for.
    run(1.5);
    EXPECT_FALSE(ss->banner_up());
    EXPECT_EQ(sim().t(), 0.0);
    EXPECT_NE(ss->pause_panel(), nullptr);
    click(pause_button("resume"));
    end_frame();
    EXPECT_EQ(ss->pause_panel(), nullptr);
    run(0.5);
    EXPECT_GT(sim().t(), 0.4);

    // Without a pause the flight starts when the banner ends.
    fly();
    run(1.7);
    EXPECT_EQ(sim().t(), 0.0);
    run(0.2);
    EXPECT_GT(sim().t(), 0.0);
}

TEST_F(SpaceScreenTest, TheHullBarBlinksOnlyBelowThirtyPercent) {
    struct Case {
        double fraction;
        QSet<QRgb> colours;
    };
    const Case cases[] = {
        {0.30, {UI::RED.rgb()}},
        {0.29, {UI::RED.rgb(), UI::hex("ffd060").rgb()}},
    };
    for (const Case& c : cases) {
        fly();
        SpaceSimProbe::set_hull(sim(), c.fraction * sim().hull_max());
        QSet<QRgb> seen;
        // Two seconds of frames are sampled. The set drops order and repeats, so equality means
        // that each expected colour was seen and no other was.
        for (int i = 0; i < 40; ++i) {
            ss->frame(0.05);
            seen.insert(ss->hull_bar()->color().rgb());
        }
        EXPECT_EQ(seen, c.colours) << c.fraction;
    }
}

TEST_F(SpaceScreenTest, TheHitsLineTurnsAmberAtTheMedalTarget) {
    fly("patrol");
    const int target = game->space.medal_target("patrol");
    // One hit short keeps the plain colour and the target itself turns it, so the limit is
    // inclusive.
    SpaceSimProbe::set_hits(sim(), target - 1);
    ss->frame(FRAME);
    EXPECT_EQ(ss->hits_label()->text(), QStringLiteral("HITS %1 / %2").arg(target - 1).arg(target));
    EXPECT_EQ(ss->hits_label()->color(), UI::TEXT);
    SpaceSimProbe::set_hits(sim(), target);
    ss->frame(FRAME);
    EXPECT_EQ(ss->hits_label()->color(), UI::ACCENT);
}

TEST_F(SpaceScreenTest, TheBossBarShowsOnlyWhileTheBossIsNearAndAlive) {
    fly("patrol");
    SpaceSimProbe::hold_waves(sim());
    SpaceSimProbe::start_boss(sim());
    // There is no take_off here: the sim stands still under the banner, so the boss stays at the
    // depth the test gives it and the frame only refreshes the HUD.
    ss->frame(FRAME);
    EXPECT_TRUE(ss->boss_label()->isHidden());
    EXPECT_TRUE(ss->boss_bar()->isHidden());
    // The boss is taken to be the last enemy in the list, so nothing may be added after
    // start_boss.
    Enemy& boss = SpaceSimProbe::enemy(sim(), sim().enemies().size() - 1);
    boss.z = 90;
    boss.hp = boss.maxhp / 4;
    ss->frame(FRAME);
    EXPECT_FALSE(ss->boss_bar()->isHidden());
    EXPECT_EQ(ss->boss_label()->text(), QStringLiteral("Pirate Gunship"));
    EXPECT_NEAR(ss->boss_bar()->value(), 0.25, 1e-9);
    SpaceSimProbe::kill_boss(sim());
    ss->frame(FRAME);
    EXPECT_TRUE(ss->boss_bar()->isHidden());
    EXPECT_TRUE(ss->boss_label()->isHidden());
}

TEST_F(SpaceScreenTest, TheDreadnoughtsLabelAsksForItsTurretsWhileShielded) {
    fly("dreadnought");
    SpaceSimProbe::hold_waves(sim());
    SpaceSimProbe::start_boss(sim());
    // Moving every enemy near spares the test from knowing which entry is the boss and which are
    // turrets. None has been destroyed, so the shield still holds.
    for (std::size_t i = 0; i < sim().enemies().size(); ++i) SpaceSimProbe::enemy(sim(), i).z = 80;
    ss->frame(FRAME);
    EXPECT_EQ(ss->boss_label()->text(), QString::fromUtf8("Dreadnought  ·  destroy the turrets"));
}

TEST_F(SpaceScreenTest, WithoutTorpedoesBombIsDisabledAndTheKeyDoesNothing) {
    fly();
    take_off();
    EXPECT_EQ(ss->bomb_button()->text(), QStringLiteral("BOMB x0"));
    EXPECT_FALSE(ss->bomb_button()->isEnabled());
    // B and Space both fire, so both are tried with nothing to fire.
    key(Qt::Key_B);
    key(Qt::Key_Space);
    ss->frame(FRAME);
    EXPECT_EQ(sim().bombs_used(), 0);
    EXPECT_TRUE(sim().torps().empty());

    // With two, the key fires one and the button counts down.
    make_screen({720, 1280}, false);
    equip_ship();
    add_torpedoes(2);
    fly();
    EXPECT_EQ(ss->bomb_button()->text(), QStringLiteral("BOMB x2"));
    // Pressed while the banner is still up: the shot is kept and leaves once the flight starts,
    // rather than being lost.
    key(Qt::Key_B);
    take_off();
    EXPECT_EQ(sim().bombs_used(), 1);
    EXPECT_EQ(ss->bomb_button()->text(), QStringLiteral("BOMB x1"));
}

TEST_F(SpaceScreenTest, RollKeysAndTheButtonRollAndTheButtonWaitsForTheRecharge) {
    fly();
    take_off();
    key(Qt::Key_Q);
    ss->frame(FRAME);
    EXPECT_GT(sim().roll_t(), 0.0);
    EXPECT_FALSE(ss->roll_button()->isEnabled());
    // The extra 0.1 s puts the check clearly past the recharge, not on its last frame.
    run(SpaceSim::ROLL_COOLDOWN + 0.1);
    EXPECT_TRUE(ss->roll_button()->isEnabled());
    click(ss->roll_button());
    ss->frame(FRAME);
    EXPECT_GT(sim().roll_t(), 0.0);
}

TEST_F(SpaceScreenTest, AbortShowsTheLossAtOnceWithTheRepairFee) {
    fly("patrol");
    take_off();
    // Read before the abort, so the difference below is exactly what the booking did.
    const int64_t credits = game->state().credits;
    click(ss->pause_button());
    ASSERT_NE(ss->pause_panel(), nullptr);
    click(pause_button("abort"));
    end_frame();
    ASSERT_TRUE(ss->results_shown());
    EXPECT_EQ(ss->pause_panel(), nullptr);
    EXPECT_EQ(ss->results()->findChild<Label*>("results_title")->text(),
              QStringLiteral("Mission Failed"));
    // A fee of zero would let the checks on the repair text and the credits pass without showing
    // that anything was charged.
    ASSERT_GT(ss->rewards().fee, 0);
    EXPECT_TRUE(ss->results()
                    ->findChild<Label*>("reward_line")
                    ->text()
                    .contains(QString::fromStdString("repairs -" +
                                                     Game::fmt_num(ss->rewards().fee) + " cr")));
    EXPECT_EQ(game->state().credits, credits + ss->rewards().credits - ss->rewards().fee);
    // Booked once: the results no longer change anything.
    run(5.0);
    EXPECT_EQ(game->state().credits, credits + ss->rewards().credits - ss->rewards().fee);
}

TEST_F(SpaceScreenTest, AWinShowsItsResults1Point6SecondsAfterTheBossExplodes) {
    struct Case {
        const char* mission;
        bool medal_hits;
        const char* first_line;
    };
    const Case cases[] = {
        {"patrol", false, "First clear! The next mission is unlocked."},
        {"patrol", true, "First clear! The next mission is unlocked."},
        // The last mission opens nothing.
        {"dreadnought", false, "First clear!"},
    };
    for (const Case& c : cases) {
        // Each case starts from a new game. Patrol is flown twice, and progress kept from the
        // first win would make the second no first clear. The screen is dropped before the game is
        // made anew.
        fresh_dir();
        screen.reset();
        make_game();
        // Every earlier mission cleared, so this one is open.
        for (const Mission& m : game->db.MISSIONS) {
            // Stops before adding the mission itself, which must stay uncleared for its win to
            // count as the first.
            if (m.id == c.mission) break;
            state_of(*game).space.cleared.push_back(m.id);
        }
        fly(c.mission);
        take_off();
        SpaceSimProbe::hold_waves(sim());
        SpaceSimProbe::start_boss(sim());
        SpaceSimProbe::kill_boss(sim());
        if (c.medal_hits) SpaceSimProbe::set_hits(sim(), game->space.medal_target(c.mission));
        // 1.5 s falls just short of the 1.6 s delay and the next 0.2 s, 1.7 s in all, passes it,
        // so the delay is held from both sides.
        run(1.5);
        EXPECT_FALSE(ss->results_shown()) << c.mission;
        run(0.2);
        ASSERT_TRUE(ss->results_shown()) << c.mission;
        EXPECT_EQ(ss->results()->findChild<Label*>("results_title")->text(),
                  QStringLiteral("Mission Complete"));
        ASSERT_NE(ss->results()->findChild<Label*>("first_clear"), nullptr);
        EXPECT_EQ(ss->results()->findChild<Label*>("first_clear")->text(),
                  QString::fromLatin1(c.first_line));
        EXPECT_EQ(ss->results()->findChild<QWidget*>("medal_row") != nullptr, c.medal_hits)
            << c.mission;
        const auto& cleared = game->state().space.cleared;
        EXPECT_NE(std::find(cleared.begin(), cleared.end(), c.mission), cleared.end());
    }
}

TEST_F(SpaceScreenTest, AfterTheBossExplodesTheFlightCanNeitherBePausedNorAborted) {
    fly("patrol");
    take_off();
    SpaceSimProbe::hold_waves(sim());
    SpaceSimProbe::start_boss(sim());
    SpaceSimProbe::kill_boss(sim());
    // Half a second is well inside the 1.6 s between the explosion and the results, the only time
    // when a won flight is still on screen without them.
    run(0.5);
    // The back action is taken, but opens no panel, and abort keeps the win.
    EXPECT_TRUE(ss->go_back());
    key(Qt::Key_P);
    EXPECT_EQ(ss->pause_panel(), nullptr);
    // The third way to a pause, after the back action and the key: the one taken when the player
    // leaves the window.
    ss->on_away();
    end_frame();
    EXPECT_EQ(ss->pause_panel(), nullptr);
    // Aborting now only brings the results forward. The outcome stays a win, with no repair fee
    // and the first clear intact.
    ss->abort_mission();
    ASSERT_TRUE(ss->results_shown());
    EXPECT_EQ(sim().state(), FlightState::won);
    EXPECT_EQ(ss->results()->findChild<Label*>("results_title")->text(),
              QStringLiteral("Mission Complete"));
    EXPECT_EQ(ss->rewards().fee, 0);
    EXPECT_TRUE(ss->rewards().first);
}

TEST_F(SpaceScreenTest, TheBackActionPausesBeforeTheResultsAndClosesOnThem) {
    fly();
    take_off();
    window_key(Qt::Key_Escape);
    EXPECT_NE(ss->pause_panel(), nullptr);
    // With the pause panel open, the back action closes the panel and leaves the flight as the
    // modal.
    screen->step_back(true);
    end_frame();
    EXPECT_EQ(ss->pause_panel(), nullptr);
    EXPECT_EQ(screen->modal(), ss);
    ss->toggle_pause();
    click(pause_button("abort"));
    end_frame();
    ASSERT_TRUE(ss->results_shown());
    // Pausing does nothing once the results are up.
    key(Qt::Key_P);
    EXPECT_EQ(ss->pause_panel(), nullptr);
    screen->step_back(true);
    end_frame();
    EXPECT_EQ(screen->modal(), nullptr);
    // The screen used up each back action itself, so none went on to quit the game.
    EXPECT_EQ(quits, 0);
}

TEST_F(SpaceScreenTest, ReturnToStarportClosesTheScreen) {
    fly();
    ss->abort_mission();
    // The results are there as soon as abort_mission returns, even under the banner; no frame is
    // needed in between.
    click(ss->results()->findChild<Button*>("return"));
    end_frame();
    EXPECT_EQ(screen->modal(), nullptr);
}

TEST_F(SpaceScreenTest, AnAbortDuringTheBannerLeavesTheResultsAlone) {
    fly();
    run(0.5);
    ss->toggle_pause();
    ss->abort_mission();
    // Runs to 2.5 s, past the point where the banner would have ended and started the flight. The
    // view must stay paused behind the results.
    run(2.0);
    EXPECT_TRUE(view().paused);
    EXPECT_TRUE(ss->banner()->isHidden());
    EXPECT_EQ(sim().t(), 0.0);
}

TEST_F(SpaceScreenTest, LosingTheWindowPausesTheFlightAndLetsGoOfHeldKeys) {
    fly();
    take_off();
    // A key and a drag are both held, because their releases may never arrive once the window has
    // lost the player; either one left held would go on steering after the pause.
    key(Qt::Key_Left);
    mouse(&view(), QEvent::MouseButtonPress, {360, 640});
    ASSERT_TRUE(view().keys_held());
    QEvent off(QEvent::WindowDeactivate);
    QApplication::sendEvent(screen.get(), &off);
    end_frame();
    EXPECT_FALSE(view().keys_held());
    EXPECT_FALSE(view().dragging());
    ASSERT_NE(ss->pause_panel(), nullptr);
    const double t = sim().t();
    run(1.0);
    EXPECT_EQ(sim().t(), t);

    // Hidden: the same.
    fly();
    take_off();
    ss->hide();
    end_frame();
    EXPECT_NE(ss->pause_panel(), nullptr);
}

TEST_F(SpaceScreenTest, AFrameSentWhileAnotherModalIsOpenStepsNothing) {
    fly();
    take_off();
    auto* kept = ss;
    // The window sends frames only to the open modal; a stale screen left behind must not fly.
    kept->setParent(nullptr);
    screen->open_modal(QStringLiteral("Menu"));
    const double t = kept->sim()->t();
    // Qt hides a widget when its parent changes, so it has to be shown again before the frame is
    // sent.
    kept->show();
    kept->frame(0.5);
    EXPECT_EQ(kept->sim()->t(), t);
    delete kept;
}

TEST_F(SpaceScreenTest, AScriptedPilotFliesAWholeMissionToItsBookedResults) {
    fly("patrol", {720, 1280}, 7);
    const int64_t credits = game->state().credits;
    const int xp = game->state().space.pilot_xp;
    ScriptedPilot pilot;
    const QPointF centre(360, 800);
    // Pressed once and never released: the whole flight is steered by moving this one drag.
    mouse(&view(), QEvent::MouseButtonPress, centre);
    int frames = 0;
    // The cap of 24000 frames turns a flight that never ends into a failed assertion instead of a
    // hang.
    while (!ss->results_shown() && frames < 60 * 400) {
        const FlightInput in = pilot.next(sim(), FRAME);
        // The pilot's stick, through the view's own drag.
        mouse(&view(), QEvent::MouseMove, centre + QPointF(in.mx, -in.my) * SpaceView::STICK_REACH);
        if (in.roll && ss->roll_button()->isEnabled()) click(ss->roll_button());
        if (in.bombs > 0) key(Qt::Key_Space);
        ss->frame(FRAME);
        ++frames;
    }
    ASSERT_TRUE(ss->results_shown());
    const MissionRewards& r = ss->rewards();
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(game->state().credits, credits + r.credits - r.fee);
    EXPECT_GT(game->state().space.pilot_xp, xp);
    // The pilot may win or lose. The title and the cleared list must follow the outcome, while
    // experience and a best score are booked either way.
    const bool won = sim().state() == FlightState::won;
    EXPECT_EQ(ss->results()->findChild<Label*>("results_title")->text(),
              won ? QStringLiteral("Mission Complete") : QStringLiteral("Mission Failed"));
    const auto& cleared = game->state().space.cleared;
    EXPECT_EQ(std::find(cleared.begin(), cleared.end(), "patrol") != cleared.end(), won);
    EXPECT_EQ(game->state().space.best.count("patrol"), 1u);
    EXPECT_TRUE(results_text().contains(QString::fromStdString(Game::fmt_num(sim().score()))));
}

}  // namespace

// A flight covers the whole window: the Survey map's sweep and the sky's twinkle behind it are
// not painted while it is open, and both are painted again once it closes.
TEST_F(SpaceScreenTest, NothingBehindTheFlightIsPaintedWhileItIsOpen) {
    make_screen({720, 1280}, false);
    equip_ship();
    screen->show_tab("survey");
    settle();
    auto* tab = dynamic_cast<SurveyTab*>(screen->tab_nodes.at("survey"));
    ASSERT_NE(tab, nullptr);
    const auto live = game->world.active_spawns(game->world.planet(), "mineral");
    ASSERT_FALSE(live.empty());
    tab->select_spawn(live.front().id);
    end_frame();
    struct Paints : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            // Only counts: returning false passes the event on, so the widget still paints as
            // usual.
            if (e->type() == QEvent::Paint) ++n;
            return false;
        }
    } map_paints, sky_paints;
    tab->map()->installEventFilter(&map_paints);
    screen->backdrop()->installEventFilter(&sky_paints);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            screen->frame(1.0 / 60.0);
            // Paint events come through the event loop, so each frame is followed by a real wait
            // that lets them arrive.
            QTest::qWait(16);
        }
    };
    // Shows that the counter sees the map's paints at all; without this, the zero below would
    // prove nothing.
    ASSERT_TRUE(wait_until([&] { return map_paints.n > 2; }));  // the sweep turns

    fly();
    frames(20);
    // The first 20 frames may still paint while the flight opens, so counting starts again after
    // them.
    map_paints.n = sky_paints.n = 0;
    frames(40);
    EXPECT_EQ(map_paints.n, 0);
    EXPECT_EQ(sky_paints.n, 0);

    screen->close_modal();
    end_frame();
    ASSERT_TRUE(wait_until([&] { return map_paints.n > 0 && sky_paints.n > 0; }));
    // The filters are locals of this test and the widgets outlive them.
    tab->map()->removeEventFilter(&map_paints);
    screen->backdrop()->removeEventFilter(&sky_paints);
}
