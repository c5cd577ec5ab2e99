// The space screens at the window sizes the game runs at: the HUD, the pause panel and the
// results fit without overlapping or cutting a label, and pictures of each moment are saved when
// FERROVANE_SHOTS names a folder.

#include "../model/space_pilot.h"
#include "screens/hunt_tab.h"
#include "space_fixture.h"

namespace {

class SpaceShotsTest : public SpaceFixture {
  protected:
    static QString tag(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

    QRect in_screen(QWidget* w) { return QRect(w->mapTo(ss, QPoint(0, 0)), w->size()); }

    // Every visible label inside `area` lies within it and shows its whole text.
    void expect_fits(QWidget* area, const QString& where) {
        const QRect box = in_screen(area);
        for (Label* l : area->findChildren<Label*>()) {
            if (!l->isVisibleTo(ss) || l->text().isEmpty()) continue;
            EXPECT_TRUE(box.contains(in_screen(l)))
                << where.toStdString() << ": " << l->text().toStdString();
            if (!l->wrap()) {
                EXPECT_LE(UI::text_width(l->font(), l->text()), l->width())
                    << where.toStdString() << ": " << l->text().toStdString();
            }
        }
    }
    void expect_apart(const std::vector<QWidget*>& ws, const QString& where) {
        for (std::size_t i = 0; i < ws.size(); ++i)
            for (std::size_t j = i + 1; j < ws.size(); ++j)
                EXPECT_FALSE(in_screen(ws[i]).intersects(in_screen(ws[j])))
                    << where.toStdString() << " " << ws[i]->objectName().toStdString() << " / "
                    << ws[j]->objectName().toStdString();
    }
    // Flies with the scripted pilot until the sky is busy: enemies, bolts and an explosion.
    bool fly_until_busy() {
        ScriptedPilot pilot;
        take_off();
        settle();  // the banner fades out
        for (int i = 0; i < 60 * 120; ++i) {
            const FlightInput in = pilot.next(sim(), FRAME);
            view().drag_end();
            view().drag_start({360, 800});
            view().drag_move(QPointF(360, 800) + QPointF(in.mx, -in.my) * 70 * view().unit());
            ss->frame(FRAME);
            int booms = 0;
            for (const Effect& f : sim().fx()) booms += f.kind == FxKind::boom;
            // Rock fields fire no bolts back; the rest must have some in the air.
            const bool rocks =
                std::all_of(sim().enemies().begin(), sim().enemies().end(),
                            [](const Enemy& e) { return e.type == EnemyType::rock; });
            if (sim().enemies().size() >= 3 && (rocks || !sim().ebolts().empty()) &&
                !sim().pbolts().empty() && booms > 0) {
                view().drag_end();
                return true;
            }
        }
        view().drag_end();
        return false;
    }
};

TEST_F(SpaceShotsTest, TheFlightScreensFitEveryWindowSize) {
    const QSize sizes[] = {{720, 1280}, {540, 960}, {1080, 1920}, {1280, 720}};
    for (const QSize size : sizes) {
        fresh_dir();
        screen.reset();
        make_game();
        UI::set_scale(std::min(size.width() / 720.0, size.height() / 1280.0));
        fly("patrol", size);
        const QString t = tag(size);
        ss->frame(FRAME);
        save_shot(ss, QStringLiteral("space_banner_") + t);
        expect_fits(ss, t + " banner");
        expect_apart({ss->shield_bar(), ss->score_label(), ss->pause_button()}, t);
        expect_apart({ss->roll_button(), ss->bomb_button()}, t);

        EXPECT_TRUE(fly_until_busy()) << t.toStdString();
        save_shot(ss, QStringLiteral("space_busy_patrol_") + t);

        SpaceSimProbe::hold_waves(sim());
        SpaceSimProbe::start_boss(sim());
        for (int i = 0; i < 60 * 3; ++i) ss->frame(FRAME);
        save_shot(ss, QStringLiteral("space_boss_") + t);
        expect_apart({ss->hull_bar(), ss->boss_label()}, t + " boss");

        ss->toggle_pause();
        save_shot(ss, QStringLiteral("space_pause_") + t);
        expect_fits(ss->pause_panel(), t + " pause");
        ss->toggle_pause();

        SpaceSimProbe::kill_boss(sim());
        SpaceSimProbe::set_hits(sim(), 80);
        run(1.7);
        ASSERT_TRUE(ss->results_shown());
        settle();
        save_shot(ss, QStringLiteral("space_win_") + t);
        expect_fits(ss->results(), t + " win");

        fly("ambush", size);
        ss->abort_mission();
        settle();
        save_shot(ss, QStringLiteral("space_loss_") + t);
        expect_fits(ss->results(), t + " loss");

        screen->close_modal();
        end_frame();
        screen->show_tab("hunt");
        static_cast<HuntTab*>(screen->tab_nodes.at("hunt"))->list().choose_space(true);
        settle();
        save_shot(screen.get(), QStringLiteral("hunt_space_") + t);
    }
    UI::set_scale(1.0);
}

TEST_F(SpaceShotsTest, EveryMissionHasABusyMoment) {
    make_screen({720, 1280}, false);
    equip_ship();
    // A hull that lasts, so the later missions' heavy fire does not end the flight first.
    game->dev_set(DevKey::god_mode, true);
    for (const Mission& m : shared_db().MISSIONS) {
        fly(m.id);
        EXPECT_TRUE(fly_until_busy()) << m.id;
        save_shot(ss, QStringLiteral("space_busy_") + QString::fromStdString(m.id));
    }
}

}  // namespace
