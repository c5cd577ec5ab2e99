// The space view: steering by stick and keys, the projection, what stands still while paused,
// what shakes, what fades in, and when the ship is drawn.

#include <cmath>

#include "space_fixture.h"

namespace {

class SpaceViewTest : public SpaceFixture {
  protected:
    // The view drawn into an image of its size.
    QImage shot() {
        QImage img(view().size(), QImage::Format_ARGB32_Premultiplied);
        view().render(&img);
        return img;
    }
};

TEST_F(SpaceViewTest, ADragSteersByItsLengthAndItsAnchorTrailsTheFinger) {
    fly();
    struct Case {
        double dx;
        double steer;
        double origin_x;  // where the anchor is left
    };
    const Case cases[] = {{35, 0.5, 360}, {-35, -0.5, 360}, {70, 1.0, 360}, {200, 1.0, 450}};
    for (const Case& c : cases) {
        mouse(&view(), QEvent::MouseButtonPress, {360, 640});
        mouse(&view(), QEvent::MouseMove, {360 + c.dx, 640});
        const QPointF m = view().move_input();
        EXPECT_NEAR(m.x(), c.steer, 1e-9) << c.dx;
        EXPECT_NEAR(m.y(), 0.0, 1e-9) << c.dx;
        EXPECT_NEAR(view().drag_origin().x(), c.origin_x, 1e-9) << c.dx;
        mouse(&view(), QEvent::MouseButtonRelease, {360 + c.dx, 640});
        EXPECT_FALSE(view().dragging());
    }
    // Dragging up steers up: screen y grows downward, the world's upward.
    mouse(&view(), QEvent::MouseButtonPress, {360, 640});
    mouse(&view(), QEvent::MouseMove, {360, 605});
    EXPECT_NEAR(view().move_input().y(), 0.5, 1e-9);
    // Turning back after a long drag takes effect at once.
    mouse(&view(), QEvent::MouseMove, {360, 400});
    EXPECT_NEAR(view().drag_origin().y(), 510, 1e-9);
    mouse(&view(), QEvent::MouseMove, {360, 545});
    EXPECT_NEAR(view().move_input().y(), -0.5, 1e-9);
}

TEST_F(SpaceViewTest, KeysOverrideTheDragAndDiagonalsAreShortened) {
    fly();
    mouse(&view(), QEvent::MouseButtonPress, {360, 640});
    mouse(&view(), QEvent::MouseMove, {300, 640});
    EXPECT_NEAR(view().move_input().x(), -60.0 / 70.0, 1e-9);

    key(Qt::Key_Right);
    EXPECT_EQ(view().move_input(), QPointF(1, 0));
    key(Qt::Key_W);
    const QPointF m = view().move_input();
    EXPECT_NEAR(m.x(), std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(m.y(), std::sqrt(0.5), 1e-9);
    // The same direction on two keys counts once; letting go of one keeps the other.
    key(Qt::Key_Up);
    key(Qt::Key_W, false);
    EXPECT_NEAR(view().move_input().y(), std::sqrt(0.5), 1e-9);
    key(Qt::Key_Up, false);
    key(Qt::Key_Right, false);
    // With no key held the drag steers again.
    EXPECT_NEAR(view().move_input().x(), -60.0 / 70.0, 1e-9);
}

TEST_F(SpaceViewTest, WhilePausedStarsAndEnemiesStandStillButTheShakeFadesAndTheCameraSettles) {
    fly();
    SpaceSimProbe::hold_waves(sim());
    SpaceSimProbe::add(sim(), EnemyType::fighter, 0, 0, 60);
    SpaceSimProbe::place(sim(), 6, 2);
    SpaceSimProbe::set_shield(sim(), 0);
    SpaceSimProbe::damage(sim(), 5);
    ASSERT_TRUE(view().paused);  // the banner is up
    ss->frame(FRAME);
    const double shake = view().shake();
    ASSERT_GT(shake, 0.9);

    const auto stars = view().stars();
    const double z = sim().enemies()[0].z, t = sim().t(), cam = view().camx();
    ss->frame(0.1);
    EXPECT_EQ(sim().t(), t);
    EXPECT_EQ(sim().enemies()[0].z, z);
    for (std::size_t i = 0; i < stars.size(); ++i) EXPECT_EQ(view().stars()[i].z, stars[i].z);
    EXPECT_NEAR(view().shake(), shake - 0.3, 1e-9);
    EXPECT_GT(view().camx(), cam);
    EXPECT_LT(view().camx(), 0.55 * 6);
}

TEST_F(SpaceViewTest, ShieldDamageFlashesWithoutShakingAndHullDamageDoesBoth) {
    struct Case {
        const char* name;
        double shield;
        bool shakes;
    };
    const Case cases[] = {{"shield takes it", 20, false}, {"hull takes it", 0, true}};
    for (const Case& c : cases) {
        fly();
        SpaceSimProbe::set_shield(sim(), c.shield);
        SpaceSimProbe::damage(sim(), 5);
        ss->frame(FRAME);
        EXPECT_GT(sim().flash(), 0.0) << c.name;
        EXPECT_EQ(view().shake() > 0.0, c.shakes) << c.name;
    }
}

TEST_F(SpaceViewTest, AnEnemyFadesInFromDepth150To100) {
    EXPECT_EQ(SpaceView::fade_in(150), 0.0);
    EXPECT_DOUBLE_EQ(SpaceView::fade_in(125), 0.5);
    EXPECT_EQ(SpaceView::fade_in(100), 1.0);
    EXPECT_EQ(SpaceView::fade_in(20), 1.0);

    // Drawn: a fighter at 150 leaves the picture as it was, one at 125 changes it.
    fly();
    SpaceSimProbe::hold_waves(sim());
    const QImage empty = shot();
    Enemy& e = SpaceSimProbe::add(sim(), EnemyType::gunship, 0, 0, 150, 30, 6.0);
    EXPECT_EQ(shot(), empty);
    e.z = 125;
    EXPECT_NE(shot(), empty);
}

TEST_F(SpaceViewTest, TheShipIsGoneAfterALossButStaysAfterAWin) {
    fly("patrol");
    const QPointF c = view().proj(sim().px(), sim().py(), SpaceSim::PZ);
    // A point on the hull, clear of the canopy and the trim.
    const QPoint at(int(c.x()), int(c.y() + 0.15 * 1.1 * view().scale_at(SpaceSim::PZ)));
    const QColor hull(0xdf, 0xe8, 0xf2);
    EXPECT_EQ(shot().pixelColor(at), hull);

    SpaceSimProbe::start_boss(sim());
    SpaceSimProbe::kill_boss(sim());
    ASSERT_EQ(sim().state(), FlightState::won);
    EXPECT_TRUE(view().ship_shown());
    EXPECT_EQ(shot().pixelColor(at), hull);

    fly("patrol");
    SpaceSimProbe::hold_waves(sim());
    SpaceSimProbe::set_shield(sim(), 0);
    SpaceSimProbe::damage(sim(), 1e6);
    view().paused = false;
    ss->frame(FRAME);
    ASSERT_EQ(sim().state(), FlightState::lost);
    EXPECT_FALSE(view().ship_shown());
    EXPECT_NE(shot().pixelColor(at), hull);
    // The wreck's explosions still play out.
    EXPECT_FALSE(sim().fx().empty());
}

TEST_F(SpaceViewTest, AWorldUnitIs40PixelsAtTheShipsDepthOnA720PixelView) {
    struct Case {
        QSize size;
        double unit_px;
    };
    const Case cases[] = {{{720, 1280}, 40},
                          {{540, 960}, 30},
                          {{1080, 1920}, 60},
                          {{720, 1600}, 40},
                          // A landscape view sizes the box by its height.
                          {{1280, 720}, 22.5}};
    for (const Case& c : cases) {
        SpaceView v;
        v.resize(c.size);
        const double d = v.proj(1, 0, SpaceSim::PZ).x() - v.proj(0, 0, SpaceSim::PZ).x();
        EXPECT_NEAR(d, c.unit_px, 1e-9) << c.size.width() << "x" << c.size.height();
        // The ship at any corner of its box stays on the view.
        for (double y : {-SpaceSim::YR, SpaceSim::YR})
            for (double x : {-SpaceSim::XR, SpaceSim::XR}) {
                const QPointF p = v.proj(x, y, SpaceSim::PZ);
                EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(c.size)).contains(p))
                    << c.size.width() << "x" << c.size.height() << " " << x << "," << y;
            }
    }
}

TEST_F(SpaceViewTest, AStalledFrameMovesTheStarsNoFurtherThanTheFlight) {
    fly();
    take_off();
    ASSERT_FALSE(view().paused);
    const auto before = view().stars();
    const double t = sim().t();
    ss->frame(3.0);
    EXPECT_NEAR(sim().t() - t, SpaceSim::MAX_STEP, 1e-9);
    const double dz = 1.6 * SpaceSim::SCROLL * SpaceSim::MAX_STEP;
    for (std::size_t i = 0; i < before.size(); ++i) {
        double want = before[i].z - dz;
        if (want < 2.0) want += SpaceSim::FAR;
        EXPECT_NEAR(view().stars()[i].z, want, 1e-9);
    }
}

}  // namespace
