// The Survey tab on the offscreen platform: choosing a spawn, the drawn grid, walking, sampling on
// its timer and placing a harvester.

#include <QPainter>
#include <QTest>
#include <cmath>
#include <functional>

#include "kit/backdrop.h"
#include "kit/ui.h"
#include "screens/survey_map.h"
#include "screens/survey_tab.h"
#include "ui_fixture.h"

namespace {

class SurveyTabTest : public UiFixture {
  protected:
    void open() {
        make_screen({720, 1280}, false);
        tab = dynamic_cast<SurveyTab*>(screen->tab_nodes.at("survey"));
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(tab->isVisible());
    }

    // A live mineral spawn of the current planet whose first hotspot lies in the open wilds,
    // where sampling and placing are allowed; and that hotspot's centre.
    const ResourceSpawn* wild_spawn(Vec2* centre) {
        for (const ResourceSpawn& sp : game->world.active_spawns(game->world.planet(), "mineral")) {
            const auto& b = sp.blobs.front();
            if (game->world.civ_factor(sp.planet, b[0], b[1]) < 1.0) continue;
            if (std::abs(b[0]) > 5000 || std::abs(b[1]) > 5000) continue;
            *centre = {b[0], b[1]};
            return game->world.find_spawn(sp.id);
        }
        return nullptr;
    }

    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        end_frame();
    }

    void tap_cell(int i, int j) {
        SurveyMap* m = tab->map();
        const QPointF at = m->to_map(m->cell_world(i, j));
        QTest::mouseClick(m, Qt::LeftButton, {}, at.toPoint());
        end_frame();
    }

    QWidget* find(const char* name) { return tab->findChild<QWidget*>(QString::fromLatin1(name)); }

    // A new game in which the player stands on a wild deposit's peak, has selected it and is
    // sampling it (every sample succeeds); the deposit's id goes to `id`.
    void start_sampling(std::string* id) {
        make_game();
        game->dev_set(DevKey::sure_sample, true);
        open();
        Vec2 spot;
        const ResourceSpawn* sp = wild_spawn(&spot);
        ASSERT_NE(sp, nullptr);
        *id = sp->id;
        game->world.set_pos(spot);
        click(find(("spawn_" + *id).c_str()));
        click(tab->sample_button());
        ASSERT_TRUE(tab->sampling());
    }

    SurveyTab* tab = nullptr;
};

TEST_F(SurveyTabTest, NewGameShowsNothingSelected) {
    open();
    settle();
    save_shot(screen.get(), QStringLiteral("survey_new_game"));
    EXPECT_EQ(tab->tool(), "mineral");
    EXPECT_TRUE(tab->selected().empty());
    ASSERT_NE(tab->map(), nullptr);
    EXPECT_FALSE(tab->map()->has_survey());
    EXPECT_FALSE(tab->sample_button()->isEnabled());
    EXPECT_FALSE(tab->place_button()->isEnabled());
    EXPECT_EQ(tab->position_text(), QStringLiteral("Position 0, 120 on Kessra"));
    EXPECT_EQ(tab->selection_line()->text(), QStringLiteral("Pick a resource above to survey it."));
    // Every mineral spawn of Kessra has a row; the list holds them and nothing else.
    const auto rows = tab->spawn_list()->findChildren<RowButton*>();
    EXPECT_EQ(rows.size(),
              static_cast<qsizetype>(game->world.active_spawns("kessra", "mineral").size()));
}

TEST_F(SurveyTabTest, SelectingASpawnSurveysAroundThePlayer) {
    open();
    const auto live = game->world.active_spawns("kessra", "mineral");
    ASSERT_FALSE(live.empty());
    const ResourceSpawn& sp = live.front();
    click(find(("spawn_" + sp.id).c_str()));
    EXPECT_EQ(tab->selected(), sp.id);
    ASSERT_TRUE(tab->map()->has_survey());
    EXPECT_EQ(tab->map()->survey().range, 512);
    EXPECT_EQ(tab->map()->survey().center, game->world.pos());
    EXPECT_TRUE(tab->sample_button()->isEnabled());
    EXPECT_TRUE(tab->place_button()->isEnabled());
    EXPECT_TRUE(tab->selection_line()->text().startsWith(QString::fromStdString(sp.name) +
                                                         QStringLiteral(" - Inorganic")));
    // The start lies inside Port Halvek.
    EXPECT_TRUE(tab->position_text().startsWith(QStringLiteral("Here: ")));
    EXPECT_TRUE(tab->position_text().contains(
        QStringLiteral("\nInside Port Halvek - no harvesters in town.")));
    settle();
    save_shot(screen.get(), QStringLiteral("survey_surveyed_town"));

    // A new range surveys again at once.
    click(find("range_1024"));
    EXPECT_EQ(tab->range(), 1024);
    ASSERT_TRUE(tab->map()->has_survey());
    EXPECT_EQ(tab->map()->survey().range, 1024);

    // Switching tools forgets the spawn and the survey.
    click(find("tool_energy"));
    EXPECT_EQ(tab->tool(), "energy");
    EXPECT_TRUE(tab->selected().empty());
    EXPECT_TRUE(state_of(*game).last_survey.empty());
    EXPECT_FALSE(tab->map()->has_survey());
}

TEST_F(SurveyTabTest, ARangeButtonAppearsAtTheLevelThatOpensIt) {
    make_game();
    state_of(*game).survey_xp = 390;  // level 2; level 3 opens 2048 m at 400
    open();
    EXPECT_EQ(find("range_2048"), nullptr);
    const int before = tab->builds();

    game->add_xp("survey_xp", 5);  // still level 2: nothing opens
    end_frame();
    EXPECT_EQ(tab->builds(), before);

    game->add_xp("survey_xp", 5);
    end_frame();
    EXPECT_EQ(tab->builds(), before + 1);
    EXPECT_NE(find("range_2048"), nullptr);
}

TEST_F(SurveyTabTest, AScannerAddsARangeAndTakesItAwayAgain) {
    open();
    Item sc;
    sc.name = "Field Scanner";
    sc.kind = ItemKind::scanner;
    sc.prec = 0.4;
    sc.reach = 0.6;  // one range beyond the player's own
    const Item held = game->items.add_item(sc);
    game->gear.equip(held.uid);
    end_frame();
    auto* line = tab->findChild<Label*>(QStringLiteral("scanner_line"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("Scanner: Field Scanner")));
    EXPECT_EQ(line->color(), UI::CYAN);
    click(find("range_2048"));
    EXPECT_EQ(tab->range(), 2048);

    // Without it 2048 m is out of reach: the widest range left is chosen.
    game->gear.unequip("scanner");
    end_frame();
    EXPECT_EQ(find("range_2048"), nullptr);
    EXPECT_EQ(tab->findChild<Label*>(QStringLiteral("scanner_line")), nullptr);
    EXPECT_EQ(tab->range(), 1024);
}

TEST_F(SurveyTabTest, WalkingTakesTimeByDistanceAndIgnoresTaps) {
    open();
    const auto live = game->world.active_spawns("kessra", "mineral");
    ASSERT_FALSE(live.empty());
    click(find(("spawn_" + live.front().id).c_str()));
    click(find("range_1024"));
    const Vec2 start = game->world.pos();
    int locations = 0;
    Connection c = game->changed.connect([&](Change k) {
        if (k == Change::location) ++locations;
    });

    // The east edge's middle cell lies 1024 m away.
    tap_cell(8, 4);
    ASSERT_TRUE(tab->walking());
    EXPECT_NEAR(tab->walk_seconds(), 0.85, 0.005);
    EXPECT_EQ(tab->position_text(), QStringLiteral("Walking 1024m..."));
    const Vec2 target = tab->walk_target();
    EXPECT_DOUBLE_EQ(target.x, start.x + 1024);
    EXPECT_DOUBLE_EQ(target.y, start.y);

    // A second tap while walking changes nothing.
    tap_cell(0, 0);
    EXPECT_EQ(tab->walk_target(), target);
    AnimationClock::get().run_for(200);
    save_shot(screen.get(), QStringLiteral("survey_walking"));
    EXPECT_EQ(game->world.pos(), start);  // the position moves only when the walk ends

    ASSERT_TRUE(wait_until([&] { return !tab->walking(); }));
    end_frame();
    EXPECT_EQ(game->world.pos(), target);
    EXPECT_EQ(locations, 1);
    ASSERT_TRUE(tab->map()->has_survey());
    EXPECT_EQ(tab->map()->survey().center, target);
    EXPECT_TRUE(tab->position_text().startsWith(QStringLiteral("Here: ")));

    // Far walks are capped.
    tab->walk_to({target.x - 5000, target.y});
    EXPECT_DOUBLE_EQ(tab->walk_seconds(), 2.5);
}

TEST_F(SurveyTabTest, TheMapKeepsItsSizeThroughAWalk) {
    // "Walking ..." is one line and the readings before and after it two or three: the line under
    // the map keeps the room of the tallest, on a large phone and on a small one.
    for (const QSize size : {QSize(720, 1280), QSize(540, 960)}) {
        SCOPED_TRACE(size.width());
        screen.reset();
        end_frame();
        make_screen(size, false);
        tab = dynamic_cast<SurveyTab*>(screen->tab_nodes.at("survey"));
        ASSERT_NE(tab, nullptr);
        settle();
        const auto live = game->world.active_spawns(game->world.planet(), "mineral");
        ASSERT_FALSE(live.empty());
        click(find(("spawn_" + live.front().id).c_str()));
        ASSERT_TRUE(tab->position_text().startsWith(QStringLiteral("Here: ")));
        const QRectF square = tab->map()->square();
        const QRect line = tab->position_line()->geometry();

        tap_cell(8, 4);
        ASSERT_TRUE(tab->walking());
        EXPECT_TRUE(tab->position_text().startsWith(QStringLiteral("Walking ")));
        EXPECT_EQ(tab->map()->square(), square);
        EXPECT_EQ(tab->position_line()->geometry(), line);
        save_shot(screen.get(),
                  QStringLiteral("survey_walking_%1x%2").arg(size.width()).arg(size.height()));

        ASSERT_TRUE(wait_until([&] { return !tab->walking(); }));
        end_frame();
        EXPECT_TRUE(tab->position_text().startsWith(QStringLiteral("Here: ")));
        EXPECT_EQ(tab->map()->square(), square);
        EXPECT_EQ(tab->position_line()->geometry(), line);
        // The reading shown fits in the room kept for it.
        Label probe(tab->position_text());
        probe.setFont(tab->position_line()->font());
        probe.set_wrap(true);
        EXPECT_LE(probe.heightForWidth(line.width()), line.height());
    }
}

TEST_F(SurveyTabTest, APlanetChangeCancelsAWalk) {
    make_game();
    game->dev_set(DevKey::free_travel, true);
    open();
    const auto live = game->world.active_spawns("kessra", "mineral");
    click(find(("spawn_" + live.front().id).c_str()));
    const Vec2 start = game->world.pos();
    tap_cell(8, 8);
    ASSERT_TRUE(tab->walking());
    EXPECT_FALSE(game->world.travel("valun").empty());
    EXPECT_FALSE(tab->walking());
    settle();
    // The walk never lands: neither on the old planet nor, by mistake, on the new one.
    EXPECT_EQ(state_of(*game).pos.at("kessra"), start);
    EXPECT_EQ(game->world.planet(), "valun");
    EXPECT_EQ(game->world.pos(), World::arrival_point(*ui_db().starport("valun")));
    EXPECT_TRUE(tab->selected().empty());
}

TEST_F(SurveyTabTest, AShuttleRideDuringAWalkIsWhereThePlayerEndsUp) {
    open();
    const auto live = game->world.active_spawns("kessra", "mineral");
    click(find(("spawn_" + live.front().id).c_str()));
    tap_cell(8, 8);
    ASSERT_TRUE(tab->walking());
    EXPECT_FALSE(game->world.shuttle_to("dustwell").empty());
    end_frame();
    EXPECT_FALSE(tab->walking());
    settle();
    EXPECT_EQ(game->world.pos(), World::arrival_point(*ui_db().settlement("kessra", "dustwell")));
}

TEST_F(SurveyTabTest, ANarrowScreenKeepsToolNamesWhole) {
    make_screen({480, 854}, false);
    tab = dynamic_cast<SurveyTab*>(screen->tab_nodes.at("survey"));
    ASSERT_NE(tab, nullptr);
    settle();
    for (const std::string& t : ui_db().TOOL_ORDER) {
        auto* b = tab->findChild<Button*>(QString::fromStdString("tool_" + t));
        ASSERT_NE(b, nullptr);
        EXPECT_LE(b->sizeHint().width(), b->width()) << t;
    }
    // The map keeps a usable size.
    EXPECT_GE(tab->map()->square().width(), 200);
    save_shot(screen.get(), QStringLiteral("survey_480x854"));
}

TEST_F(SurveyTabTest, SamplingInACityCentreStopsAtOnce) {
    open();
    const auto live = game->world.active_spawns("kessra", "mineral");
    click(find(("spawn_" + live.front().id).c_str()));
    click(tab->sample_button());
    EXPECT_FALSE(tab->sampling());
    EXPECT_FALSE(tab->sample_timer()->isActive());
    ASSERT_EQ(tab->log().size(), 2u);
    EXPECT_TRUE(tab->log()[0].startsWith(QStringLiteral("Concentration too low here (")));
    EXPECT_EQ(tab->log()[1], QStringLiteral("Sampling... (repeats every 3s)"));
    EXPECT_EQ(tab->sample_button()->text(), QStringLiteral("Sample"));
}

TEST_F(SurveyTabTest, SamplingGoesOnWhileAnotherTabIsShown) {
    std::string id;
    ASSERT_NO_FATAL_FAILURE(start_sampling(&id));
    EXPECT_EQ(tab->sample_button()->text(), QStringLiteral("Stop Sampling"));
    const int first = game->world.units_of(id);
    EXPECT_GT(first, 0);
    EXPECT_TRUE(tab->log()[0].contains(QStringLiteral("Sampled "))) << tab->log()[0].toStdString();

    tab->sample_timer()->setInterval(40);
    screen->show_tab("ops");
    end_frame();
    ASSERT_FALSE(tab->isVisible());
    ASSERT_TRUE(wait_until([&] { return game->world.units_of(id) > first; }));
    EXPECT_TRUE(tab->sampling());

    screen->show_tab("survey");
    end_frame();
    // The newest message is on screen when the player comes back.
    auto labels = tab->findChildren<Label*>();
    const bool shown = std::any_of(labels.begin(), labels.end(),
                                   [&](Label* l) { return l->text() == tab->log()[0]; });
    EXPECT_TRUE(shown);

    // The back action stops it and is used up doing so.
    EXPECT_TRUE(tab->go_back());
    EXPECT_FALSE(tab->sampling());
    EXPECT_FALSE(tab->go_back());
}

TEST_F(SurveyTabTest, SamplingStopsOnAPlanetChangeWhileHidden) {
    std::string id;
    ASSERT_NO_FATAL_FAILURE(start_sampling(&id));
    tab->sample_timer()->setInterval(40);

    screen->show_tab("stores");
    end_frame();
    game->dev_set(DevKey::free_travel, true);
    EXPECT_FALSE(game->world.travel("valun").empty());
    EXPECT_FALSE(tab->sampling());
    EXPECT_FALSE(tab->sample_timer()->isActive());
    const int held = game->world.units_of(id);
    // Nothing may come of the stopped timer: a wait a loaded machine can only make longer.
    QTest::qWait(200);
    EXPECT_EQ(game->world.units_of(id), held);
    EXPECT_TRUE(tab->selected().empty());
}

TEST_F(SurveyTabTest, ANewGameStopsSamplingAndForgetsTheSelection) {
    std::string id;
    ASSERT_NO_FATAL_FAILURE(start_sampling(&id));

    // The new game hands out the same spawn ids again, for other deposits.
    game->reset_game();
    end_frame();
    EXPECT_FALSE(tab->sampling());
    EXPECT_FALSE(tab->sample_timer()->isActive());
    EXPECT_TRUE(tab->selected().empty());
    EXPECT_TRUE(tab->log().empty());
    EXPECT_FALSE(tab->sample_button()->isEnabled());
}

TEST_F(SurveyTabTest, TheSelectedSpawnEndingClearsTheSelection) {
    std::string id;
    ASSERT_NO_FATAL_FAILURE(start_sampling(&id));

    // Not at the next refill of the list but at the very next tick: an ended deposit cannot be
    // sampled, nor a harvester placed on it.
    state_of(*game).game_time = game->world.find_spawn(id)->end + 1;
    game->ticked.emit();
    end_frame();
    EXPECT_TRUE(tab->selected().empty());
    EXPECT_FALSE(tab->sampling());
    EXPECT_EQ(tab->selection_line()->text(), QStringLiteral("Pick a resource above to survey it."));
    EXPECT_EQ(find(("spawn_" + id).c_str()), nullptr);
    EXPECT_FALSE(tab->sample_button()->isEnabled());
}

TEST_F(SurveyTabTest, StandingOnThePeakAndPlacingAHarvester) {
    open();
    Vec2 spot;
    const ResourceSpawn* sp = wild_spawn(&spot);
    ASSERT_NE(sp, nullptr);
    const std::string id = sp->id;
    game->world.set_pos(spot);
    GameTestAccess::announce(*game, Change::location);
    end_frame();
    click(find(("spawn_" + id).c_str()));
    click(find("range_256"));
    const QString pos = tab->position_text();
    EXPECT_TRUE(pos.contains(QStringLiteral("  |  You're on the peak ("))) << pos.toStdString();
    EXPECT_TRUE(pos.contains(QStringLiteral(" - untouched wilds, full-strength deposits.")))
        << pos.toStdString();
    settle();
    save_shot(screen.get(), QStringLiteral("survey_on_peak"));

    click(tab->place_button());
    QWidget* modal = screen->modal();
    ASSERT_NE(modal, nullptr);
    auto rows = modal->findChildren<RowButton*>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->title(), QStringLiteral("Basic Ore Extractor  x1"));
    EXPECT_TRUE(rows[0]->subtitle().startsWith(QStringLiteral("BER 4  Hopper 1500  ->  ~")));
    settle();
    save_shot(screen.get(), QStringLiteral("survey_place_picker"));

    click(rows[0]);
    ASSERT_EQ(state_of(*game).harvesters.size(), 1u);
    EXPECT_EQ(state_of(*game).harvesters[0].spawn, id);
    // The new harvester stands on the map.
    ASSERT_NE(tab->map(), nullptr);
    ASSERT_EQ(tab->map()->markers().size(), 1u);
    EXPECT_EQ(tab->map()->markers()[0].pos, spot);

    // With the only extractor placed the picker says where to get another.
    click(tab->place_button());
    ASSERT_NE(screen->modal(), nullptr);
    auto texts = screen->modal()->findChildren<Label*>();
    const bool told = std::any_of(texts.begin(), texts.end(), [](Label* l) {
        return l->text() == QStringLiteral(
                                "You have no Ore Extractor. Buy one in Market or craft one "
                                "(Artisan: Engineering IV).");
    });
    EXPECT_TRUE(told);
}

TEST_F(SurveyTabTest, TheMapDrawsItsStillPicturesOncePerSize) {
    // Without a survey nothing on the map moves, and with one only the sweep, the pulses and the
    // player do: repaints (a star twinkling behind, every frame) copy what was drawn.
    make_game();
    SurveyMap map;
    map.resize(400, 300);
    QImage img(400, 300, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    auto paint = [&] { map.render(&img, QPoint(), QRegion(), QWidget::DrawChildren); };
    paint();
    paint();
    EXPECT_EQ(map.layers_made(), 1);
    // The prompt fills the square between its bevelled corners.
    EXPECT_GT(qAlpha(img.pixel(200, 150)), 200);
    EXPECT_EQ(qAlpha(img.pixel(51, 1)), 0);
    map.resize(300, 300);
    paint();
    EXPECT_EQ(map.layers_made(), 2);

    const auto live = game->world.active_spawns("kessra", "mineral");
    ASSERT_FALSE(live.empty());
    map.set_survey(game->world.survey(live.front().id, 512));
    for (int i = 0; i < 3; ++i) {
        map.set_clock(i / 60.0);
        paint();
    }
    EXPECT_EQ(map.layers_made(), 3);
}

TEST_F(SurveyTabTest, TheSweepLightsItsWedgeAndStaysInsideTheFrame) {
    make_game();
    const auto live = game->world.active_spawns("kessra", "mineral");
    ASSERT_FALSE(live.empty());
    SurveyMap map;
    map.resize(700, 700);
    map.set_survey(game->world.survey(live.front().id, 512));
    map.set_player(game->world.pos());
    auto frame_at = [&](double clock) {
        QImage img(700, 700, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        map.set_clock(clock);
        map.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        return img;
    };
    // At the start the leading edge points east and the wedge trails 58 degrees up to the north
    // east; two seconds on it points west.
    const QImage east = frame_at(0.0), west = frame_at(2.0);
    const QPoint in_wedge(350 + 136, 350 - 75);  // 29 degrees up from east, two cells out
    EXPECT_GT(qRed(east.pixel(in_wedge)), qRed(west.pixel(in_wedge)) + 10);
    // The north-east corner is cut by the bevel, sweep or not.
    EXPECT_EQ(qAlpha(east.pixel(697, 2)), 0);
    EXPECT_GT(qAlpha(east.pixel(680, 30)), 200);
}

TEST_F(SurveyTabTest, AFrameRedrawsOnlyWhatMovesAndLeavesNoTrail) {
    // Each animation frame draws again only where the sweep and the pulses were and are. Drawn
    // that way over the last frame, a frame must look exactly as one drawn whole, at every scale.
    make_game();
    const auto live = game->world.active_spawns("kessra", "mineral");
    ASSERT_FALSE(live.empty());
    for (const double scale : {0.75, 1.0, 1.5}) {
        SCOPED_TRACE(scale);
        Metrics::set_scale(scale);
        SurveyMap map;
        map.resize(600, 600);
        map.set_survey(game->world.survey(live.front().id, 512));
        // Off centre, so the pulse and the sweep's apex are not where the peak is.
        map.set_player({game->world.pos().x + 150, game->world.pos().y - 90});
        QImage last(600, 600, QImage::Format_ARGB32_Premultiplied);
        last.fill(Qt::black);
        map.set_clock(0.3);
        map.render(&last, QPoint(), QRegion(), QWidget::DrawChildren);
        QRegion before = map.moving_region();
        for (const double t : {0.333, 0.366, 1.1, 2.45}) {
            map.set_clock(t);
            const QRegion now = map.moving_region();
            {
                // What lies behind the map is drawn first in its region, as the window does.
                QPainter behind(&last);
                behind.setClipRegion(before | now);
                behind.fillRect(last.rect(), Qt::black);
            }
            // A region is rendered with its top-left corner at the offset given.
            const QRegion asked = before | now;
            map.render(&last, asked.boundingRect().topLeft(), asked, QWidget::DrawChildren);
            before = now;
            QImage whole(600, 600, QImage::Format_ARGB32_Premultiplied);
            whole.fill(Qt::black);
            map.render(&whole, QPoint(), QRegion(), QWidget::DrawChildren);
            int worst = 0;
            QPoint where;
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 600; ++x) {
                    const QRgb a = last.pixel(x, y), b = whole.pixel(x, y);
                    const int d =
                        std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
                    if (d > worst) {
                        worst = d;
                        where = QPoint(x, y);
                    }
                }
            // Smoothed edges cut by the region may differ by a few levels, never by a trail.
            EXPECT_LE(worst, 8) << "at " << t << " s, pixel " << where.x() << ", " << where.y();
            // And a frame is much less than the whole square.
            long long area = 0;
            for (const QRect& r : now) area += static_cast<long long>(r.width()) * r.height();
            EXPECT_LT(area, 600LL * 600 / 2);
        }
    }
}

TEST_F(SurveyTabTest, TheMapHidesTheSkyBehindIt) {
    // The stars behind the map need repainting only as often as what shows of them changes:
    // nothing under the cells, a little under the prompt.
    open();
    settle();
    SurveyMap* map = tab->map();
    Backdrop* sky = screen->backdrop();
    const QRectF sq = map->square();
    auto box_at = [&](QPointF in_map) {
        return QRect(map->mapTo(screen.get(), in_map.toPoint()) - QPoint(3, 3), QSize(6, 6));
    };
    const QRect middle = box_at(sq.center());
    const QRect corner = box_at(sq.topLeft() + QPointF(2, 2));  // cut by the bevel
    EXPECT_NEAR(sky->seen_through(middle), 1.0 - SurveyMap::IDLE_FILL, 1e-9);
    EXPECT_DOUBLE_EQ(sky->seen_through(corner), 1.0);
    const auto live = game->world.active_spawns(game->world.planet(), "mineral");
    ASSERT_FALSE(live.empty());
    tab->select_spawn(live.front().id);
    end_frame();
    ASSERT_TRUE(map->has_survey());
    EXPECT_DOUBLE_EQ(sky->seen_through(middle), 0.0);
    EXPECT_DOUBLE_EQ(sky->seen_through(corner), 1.0);
}

TEST_F(SurveyTabTest, HeatRunsFromColdToHot) {
    // Readings off the map are darker than any reading on it; the scale warms as it rises.
    const QColor off = SurveyMap::heat(-1);
    const QColor cold = SurveyMap::heat(0);
    const QColor mid = SurveyMap::heat(50);
    const QColor hot = SurveyMap::heat(100);
    EXPECT_LT(off.lightness(), cold.lightness());
    EXPECT_GT(hot.red(), mid.red());
    EXPECT_GT(mid.green(), cold.green());
    EXPECT_EQ(SurveyMap::heat(150), hot);
    // The first of equal readings counts as the peak.
    EXPECT_EQ(SurveyMap::peak_index({1, 5, 3, 5}), 1);
    EXPECT_EQ(SurveyMap::peak_index({}), -1);
}

}  // namespace
