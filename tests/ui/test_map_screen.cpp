// The map screen on the offscreen platform: taps and drags on the drawn map, the cards for where
// the player is, a settlement and a spot in the wilds, shuttles, treks with their stop and the back
// action, a trek that outlives its game or planet, a view without a size, the real starport fare,
// the terrain that is the same in every run, and the screen at several window sizes.

#include <QCryptographicHash>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>

#include "kit/shell.h"
#include "kit/ui.h"
#include "layout_checks.h"
#include "screens/map_screen.h"
#include "screens/planet_map.h"
#include "screens/terrain_noise.h"
#include "ui_fixture.h"

namespace {

// A window for a map made alone: it keeps the notices and closes nothing.
class QuietShell : public Shell {
  public:
    void pick(const QString&, const std::vector<PickOption>&, std::function<void(const QVariant&)>,
              const QString&) override {}
    // Null here, and from open_modal and modal, tells the map that no window was opened and none
    // is on top.
    QWidget* dialog(const QString&, const QString&, const std::vector<DialogButton>&) override {
        return nullptr;
    }
    void toast(const QString& m) override { toasts << m; }
    QWidget* open_modal(const QString&) override { return nullptr; }
    void open_view(ModalView*) override {}
    void close_modal() override {}
    QWidget* modal() const override { return nullptr; }
    void open_map() override {}
    void open_space(const std::string&) override {}
    QStringList toasts;
};

// Drives the real map through a window or, in one test, alone. Tests act by tap, drag, click or
// frames, then read the result from the map's target, the column's named widgets, the game state
// and the notices.
class MapTest : public UiFixture {
  protected:
    // The window is made only when there is none, so size counts on the first call alone; later
    // calls in a test reopen the map in the same window. A failed cast is recorded, yet null is
    // still returned.
    MapScreen* open(QSize size = {720, 1280}) {
        if (!screen) make_screen(size, false);
        screen->open_map();
        settle();
        view = qobject_cast<MapScreen*>(screen->modal());
        EXPECT_NE(view, nullptr);
        return view;
    }

    // Writable state, for putting in credits or harvesters directly. It needs a game, so make_game
    // or open comes first.
    GameState& st() { return state_of(*game); }
    PlanetMap* map() const { return view->map(); }

    // Looks the id up on the planet the player is on now and dereferences the result unchecked, so
    // the id must exist there.
    const Settlement& town(const std::string& id) const {
        return *ui_db().settlement(st_planet(), id);
    }
    std::string st_planet() const { return game->state().planet; }

    // Presses and releases at fractional points, as a touch screen reports them.
    void send(QEvent::Type type, QPointF at) {
        // Qt reports the buttons still held after the event: none at the release, the left one at
        // the press and during the move.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        // QTest's mouse calls take whole pixels, so the event is built by hand to keep the
        // fraction.
        QMouseEvent e(type, at, map()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        // sendEvent runs the handler before it returns, so press, move and release arrive strictly
        // in order.
        QApplication::sendEvent(map(), &e);
    }
    // With equal ends drag sends no move, just a press and a release at one point.
    void tap(QPointF at) { drag(at, at); }
    void drag(QPointF from, QPointF to) {
        send(QEvent::MouseButtonPress, from);
        if (to != from) send(QEvent::MouseMove, to);
        send(QEvent::MouseButtonRelease, to);
        end_frame();
    }
    void click(QWidget* w) {
        // in_column gives null for a missing widget. The assert leaves this helper only: the
        // failure is recorded and the calling test runs on.
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton);
        end_frame();
    }

    // The default type is enough to ask whether a card exists; name Label, Button or RowButton to
    // read more from it. The type also filters, so a widget of another class with the same name is
    // not found.
    template <class W = QWidget>
    W* in_column(const QString& name) const {
        // isHidden is true only for widgets hidden themselves, so one that is merely scrolled out
        // of sight still counts.
        for (W* w : view->column()->findChildren<W*>(name))
            if (!w->isHidden()) return w;
        return nullptr;
    }
    QStringList column_texts() const {
        QStringList out;
        for (Label* l : view->column()->findChildren<Label*>())
            if (!l->isHidden()) out << l->text();
        return out;
    }
    // Matches a whole label, not a part of one; a test that knows only the beginning of a text has
    // to search column_texts itself.
    bool column_has(const QString& text) const { return column_texts().contains(text); }
    // The newest notice is at the back of the list; an empty string means there is none.
    QString last_notice() const {
        auto n = screen->notices();
        if (n.empty()) return {};
        return n.back()->findChild<Label*>()->text();
    }

    // Frames of the window, `seconds` long in all, in steps no frame cap cuts short.
    void frames(double seconds, double dt = 1.0 / 50.0) {
        // Rounds to the nearest whole number of steps, so a quotient a hair under 25 still gives
        // 25 frames. The time played can therefore differ from seconds by up to half a step, 0.01
        // s at the default dt.
        const int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i) screen->frame(dt);
        end_frame();
    }

    void stand_at(Vec2 p) {
        // The position is set in the world and not through the map, so the column is rebuilt by
        // hand before a test reads it.
        game->world.set_pos(p);
        view->rebuild();
        end_frame();
    }

    // Borrowed, not owned: set by open or by a test itself, and not to be used once that map is
    // closed or destroyed.
    MapScreen* view = nullptr;
};

// The captions under root cut with an ellipsis, and the labels wider than their room.
std::string cut(QWidget* root) {
    // An empty result means nothing is cut, so callers compare with "". Row buttons and wrapping
    // labels are left out, and a label may want one pixel more than it has before it counts.
    QStringList out;
    for (Button* b : root->findChildren<Button*>())
        if (b->isVisible() && !qobject_cast<RowButton*>(b) && b->elided()) out << b->text();
    for (Label* l : root->findChildren<Label*>())
        if (l->isVisible() && !l->wrap() && l->sizeHint().width() > l->width() + 1)
            out << l->text();
    return out.join(QStringLiteral("; ")).toStdString();
}

double dist(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// ---------------------------------------------------------------- taps

TEST_F(MapTest, TheTopBarsPlanetButtonOpensTheMapOfTheCurrentPlanet) {
    // Goes through the button instead of open, which would call open_map directly and leave the
    // button untested.
    make_screen({720, 1280}, false);
    QTest::mouseClick(screen->planet_button(), Qt::LeftButton);
    end_frame();
    view = qobject_cast<MapScreen*>(screen->modal());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(map()->planet(), "kessra");
    EXPECT_FALSE(map()->target());
    EXPECT_NE(in_column(QStringLiteral("map_here_card")), nullptr);
    // The map keeps to the screen's width, at least 660 units tall, with the column under it.
    EXPECT_GE(map()->height(), UI::px(660));
    // mapTo gives the column's top in the view's coordinates, whatever widgets lie between the
    // two.
    EXPECT_LE(map()->geometry().bottom(), view->column()->mapTo(view, QPoint(0, 0)).y());
}

TEST_F(MapTest, ATapPicksAVillageWithinFortyFourPixelsOfItsMarkerAndElseThePointUnderIt) {
    open();
    const Settlement& village = town("dustwell");
    const QPointF marker = map()->to_view({village.x, village.y});
    const struct {
        double off;
        bool picks_village;
    } cases[] = {{0, true}, {43, true}, {44, false}, {60, false}};
    // The limit itself is outside: 43 pixels off still picks the village, 44 picks the ground.
    // These are raw pixels and hold for the default 720 by 1280 window, since the pick radius
    // scales with the window.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.off);
        // Each case starts without a target, or the one left by the case before would satisfy the
        // assert after the tap.
        map()->set_target(std::nullopt);
        const QPointF at = marker + QPointF(c.off, 0);
        tap(at);
        ASSERT_TRUE(map()->target());
        if (c.picks_village) {
            EXPECT_EQ(map()->target_id(), "dustwell");
            EXPECT_EQ(*map()->target(), (Vec2{village.x, village.y}));
            EXPECT_NE(in_column(QStringLiteral("map_settlement_card")), nullptr);
        } else {
            EXPECT_EQ(map()->target_id(), "");
            // A wilds target is the world point under the finger, so it must agree with the map's
            // own conversion of the same pixel.
            const Vec2 w = *map()->to_world(at);
            EXPECT_NEAR(map()->target()->x, w.x, 1e-6);
            EXPECT_NEAR(map()->target()->y, w.y, 1e-6);
            EXPECT_NE(in_column(QStringLiteral("map_wilds_card")), nullptr);
        }
    }
}

TEST_F(MapTest, APressThatTravelsTwentyFourPixelsOrMoreIsADragAndPicksNothing) {
    open();
    const QPointF from = map()->to_view({2000, -1500});
    const struct {
        double moved;
        bool picks;
    } cases[] = {{23, true}, {24, false}, {30, false}};
    // The limit belongs to the drag: 23 pixels of travel is still a tap, 24 is not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moved);
        map()->set_target(std::nullopt);
        // Clearing the target is followed by a rebuild so that the column starts from the card for
        // no target, which the last check of the case relies on.
        view->rebuild();
        drag(from, from + QPointF(0, c.moved));
        EXPECT_EQ(bool(map()->target()), c.picks);
        EXPECT_EQ(in_column(QStringLiteral("map_here_card")) != nullptr, !c.picks);
    }
}

TEST_F(MapTest, ATapInTheMarginBesideTheSquareLandsOnTheMapsEdge) {
    open({720, 1280});
    // A square narrower than the view leaves a margin beside it.
    map()->setFixedSize(900, 600);
    end_frame();
    // A 900 by 600 view holds a square of 600, which leaves 300 pixels of margin. The check on the
    // left side makes sure that a tap 30 pixels outside the square still hits the widget.
    const QRectF sq = map()->square();
    ASSERT_GT(sq.left(), 40);
    tap(QPointF(sq.left() - 30, sq.center().y()));
    ASSERT_TRUE(map()->target());
    // The point is clamped, not refused: left of the square gives exactly -6000, the western
    // bound, with no metres beyond it.
    EXPECT_EQ(map()->target()->x, -6000.0);
}

TEST_F(MapTest, AViewWithoutASizeIgnoresTapsAndStoresNoTarget) {
    make_game();
    // The square's side is the smaller of width and height, so it is zero in all three cases, also
    // when just one of them is.
    const QSize sizes[] = {{0, 0}, {0, 500}, {500, 0}};
    for (QSize size : sizes) {
        // Packs both sizes into one number for the failure text: 500 by 0 shows as 5000000, 0 by
        // 500 as 500.
        SCOPED_TRACE(size.width() * 10000 + size.height());
        PlanetMap m(*game);
        m.resize(size);
        m.show();
        int picks = 0;
        QObject::connect(&m, &PlanetMap::picked, [&picks] { ++picks; });
        // There is no world point to give without a square, so the optional comes back empty; the
        // press and release below must then end without a pick.
        EXPECT_FALSE(m.to_world(QPointF(10, 10)));
        QTest::mousePress(&m, Qt::LeftButton, {}, QPoint(0, 0));
        QTest::mouseRelease(&m, Qt::LeftButton, {}, QPoint(0, 0));
        EXPECT_EQ(picks, 0);
        EXPECT_FALSE(m.target());
        m.advance(1.0 / 60);
        (void)m.grab();  // paints nothing and divides by nothing
        // The way back from world to view has no empty result, so it has to stay finite even at
        // scale zero.
        const QPointF v = m.to_view({1000, 1000});
        EXPECT_TRUE(std::isfinite(v.x()) && std::isfinite(v.y()));
    }
    // Nor can a target that is not a number be set by hand.
    PlanetMap m(*game);
    // This map has a real size, so the refusal can come only from the coordinate that is not a
    // number.
    m.resize(600, 600);
    m.set_target(Vec2{std::nan(""), 0.0});
    EXPECT_FALSE(m.target());
}

// ---------------------------------------------------------------- cards

TEST_F(MapTest, TheSettlementYouStandInSaysYoureHereWithNeitherTrekNorShuttle) {
    open();
    const Settlement& port = town("port_halvek");
    tap(map()->to_view({port.x, port.y}));
    EXPECT_EQ(map()->target_id(), "port_halvek");
    ASSERT_NE(in_column(QStringLiteral("map_settlement_card")), nullptr);
    EXPECT_NE(in_column<Label>(QStringLiteral("map_here_line")), nullptr);
    EXPECT_TRUE(column_has(QStringLiteral("You're here.")));
    EXPECT_EQ(in_column(QStringLiteral("map_trek")), nullptr);
    EXPECT_EQ(in_column(QStringLiteral("map_shuttle")), nullptr);
    EXPECT_TRUE(column_has(QStringLiteral("City  ·  Starport").toUpper()));
}

TEST_F(MapTest, FromTheWildsASettlementOffersOnlyTheTrek) {
    open();
    stand_at({-1800, -1800});
    // Selects through the list, which sets the same target as a tap on the marker.
    click(in_column(QStringLiteral("map_row_dustwell")));
    EXPECT_EQ(map()->target_id(), "dustwell");
    EXPECT_NE(in_column(QStringLiteral("map_trek")), nullptr);
    EXPECT_EQ(in_column(QStringLiteral("map_shuttle")), nullptr);
    EXPECT_TRUE(column_has(QStringLiteral("Shuttles only board in settlements.")));
    // The distance is to the arrival point, 120 m north of the centre.
    const Vec2 arrival = World::arrival_point(town("dustwell"));
    // The compass takes the vector from the player to the arrival point. Subtracting a position of
    // -1800 is adding 1800, on both axes.
    const QString d =
        QString::fromStdString("Distance " + Game::fmt_dist(dist({-1800, -1800}, arrival)) + " " +
                               Game::compass({arrival.x + 1800, arrival.y + 1800}));
    EXPECT_TRUE(column_has(d)) << column_texts().join(" | ").toStdString();
}

TEST_F(MapTest, TheShuttleButtonShowsTheFareAndRidesWhenItCanBePaid) {
    open();
    const struct {
        int credits;
        bool enabled;
    } cases[] = {{92, false}, {93, true}};
    // The fare is 93, so 92 is one credit short and 93 pays exactly. The paying case must stay
    // last: the ride after the loop uses its credits and button, and leaves 93 - 93 = 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.credits);
        st().credits = c.credits;
        // The credits were changed behind the column's back; selecting the row again makes the
        // button reflect the new sum.
        click(in_column(QStringLiteral("map_row_dustwell")));
        Button* shuttle = in_column<Button>(QStringLiteral("map_shuttle"));
        ASSERT_NE(shuttle, nullptr);
        EXPECT_EQ(shuttle->text(), QStringLiteral("Shuttle  ·  93 cr"));
        EXPECT_EQ(shuttle->isEnabled(), c.enabled);
    }
    click(in_column(QStringLiteral("map_shuttle")));
    EXPECT_EQ(st().credits, 0);
    EXPECT_EQ(game->world.pos(), World::arrival_point(town("dustwell")));
    EXPECT_EQ(last_notice(), QStringLiteral("The shuttle sets down in Dustwell (93 cr)."));
    EXPECT_FALSE(map()->target());
    EXPECT_NE(in_column(QStringLiteral("map_here_card")), nullptr);
    EXPECT_TRUE(column_has(QStringLiteral("Dustwell")));
}

TEST_F(MapTest, APointInTownLimitsButFarFromTheMarkerShowsTheWildsCardWithoutDeposits) {
    // 44 units reach past a city's 650 m limits unless the map square is at least 813 of them: a
    // map 1080 pixels wide at the design scale (a fitted window scales the pick radius with the
    // markers, so it is built here without one).
    make_game();
    // Declared before the map that holds on to it, so it is destroyed after that map.
    QuietShell shell;
    MapScreen alone(*game, shell);
    alone.resize(1080, 1920);
    alone.show();
    end_frame();
    view = &alone;
    const double k = map()->scale_k();
    // Makes sure there is room between the pick radius and the town limits. A square 1080 pixels
    // wide over 12000 m has k = 0.09, so the limits lie 58.5 pixels out, more than the 46 needed.
    ASSERT_GT(650.0 * k, UI::px(44) + 2) << "map square " << map()->square().width();
    const Settlement& port = town("port_halvek");
    // The inverse of k turns pixels into metres: 46 / 0.09 is about 511 m, past the marker's reach
    // and still inside the 650 m limits.
    const double metres = (UI::px(44) + 2) / k;
    ASSERT_LT(metres, 650.0);
    tap(map()->to_view({port.x + metres, port.y}));
    EXPECT_EQ(map()->target_id(), "");
    ASSERT_NE(in_column(QStringLiteral("map_wilds_card")), nullptr);
    // Inside the limits the label is missing altogether, not just empty.
    EXPECT_EQ(in_column<Label>(QStringLiteral("map_deposits")), nullptr);
    EXPECT_NE(in_column(QStringLiteral("map_trek")), nullptr);

    // Beyond the limits the same card tells the deposits.
    tap(map()->to_view({port.x + 1500, port.y}));
    Label* dep = in_column<Label>(QStringLiteral("map_deposits"));
    ASSERT_NE(dep, nullptr);
    EXPECT_TRUE(
        dep->text().startsWith(QStringLiteral("Deposits at 53% strength  ·  creatures around L")))
        << dep->text().toStdString();
    // The map is a local that dies at the end of this test, so the fixture must not keep pointing
    // at it.
    view = nullptr;
}

TEST_F(MapTest, TheHereCardTellsTheWildsAndTheRideOrTheWalk) {
    open();
    stand_at({1500, 0});
    const QStringList t = column_texts();
    EXPECT_TRUE(t.contains(QString::fromStdString(game->world.location_text())));
    EXPECT_TRUE(t.contains(QStringLiteral(
        "On foot - craft a Speeder Bike (Artisan: Field Technology IV) to trek faster.")));
    // Only the beginning is compared; the creature level after it is left open.
    const bool deposits = std::any_of(t.begin(), t.end(), [](const QString& s) {
        return s.startsWith(QStringLiteral("Deposits at 53% strength  ·  creatures around L"));
    });
    EXPECT_TRUE(deposits) << t.join(" | ").toStdString();
    EXPECT_EQ(in_column(QStringLiteral("map_starport")), nullptr);
}

TEST_F(MapTest, TheSettlementListMarksWhereYouAreAndSelectsOnATap) {
    open();
    RowButton* port = in_column<RowButton>(QStringLiteral("map_row_port_halvek"));
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->title(), QStringLiteral("Port Halvek   (you are here)"));
    EXPECT_EQ(port->text_color(Button::normal), UI::TEAL);
    RowButton* tamar = in_column<RowButton>(QStringLiteral("map_row_tamar"));
    ASSERT_NE(tamar, nullptr);
    // The text after the name is left unchecked here; the trailing spaces show that something is
    // set apart from it.
    EXPECT_TRUE(tamar->title().startsWith(QStringLiteral("Tamar Crossing   ")));
    const Settlement& t = town("tamar");
    // The vendor names come from the database, so renaming a vendor does not break this test,
    // while the type, level and order of the parts are fixed.
    EXPECT_EQ(tamar->subtitle(),
              QStringLiteral("Village  ·  L3-5 Hard  ·  %1, %2")
                  .arg(QString::fromStdString(ui_db().VENDORS.at(t.vendors[0]).name),
                       QString::fromStdString(ui_db().VENDORS.at(t.vendors[1]).name)));
    click(tamar);
    EXPECT_EQ(map()->target_id(), "tamar");
    EXPECT_NE(in_column(QStringLiteral("map_settlement_card")), nullptr);
}

TEST_F(MapTest, TheStarportButtonShowsTheRealFare) {
    make_game();
    const struct {
        bool free;
        const char* caption;
    } cases[] = {{false, "Starport  ·  fly to another planet (250 cr)"},
                 {true, "Starport  ·  fly to another planet (0 cr)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.free);
        game->dev_set(DevKey::free_travel, c.free);
        // The window is kept from the first case, but the map is opened again after the switch, so
        // the caption is made with the new fare.
        open();
        Button* port = in_column<Button>(QStringLiteral("map_starport"));
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->text(), QString::fromUtf8(c.caption));
    }
}

TEST_F(MapTest, TheMapFollowsTheWindowWithNothingOverlappedOrCut) {
    open({720, 1280});
    click(in_column(QStringLiteral("map_row_dustwell")));
    for (const QSize size :
         {QSize(540, 960), QSize(1080, 1920), QSize(1280, 800), QSize(720, 1280)}) {
        const std::string tag = std::to_string(size.width()) + "x" + std::to_string(size.height());
        screen->resize(size);
        settle();
        // The same map object must survive the resize; a closed and reopened one would have
        // another address.
        ASSERT_EQ(screen->modal(), view) << tag;
        // The selection outlives the new scale; the column is made again around it.
        EXPECT_EQ(map()->target_id(), "dustwell") << tag;
        ASSERT_NE(in_column(QStringLiteral("map_settlement_card")), nullptr) << tag;
        EXPECT_EQ(overlaps(view), "") << tag;
        EXPECT_EQ(cut(view), "") << tag;
        // The square fills the map's width, and the column shows at least a card's worth.
        EXPECT_EQ(map()->square().width(), std::min(map()->width(), map()->height())) << tag;
        // The parent is what limits how much of the column can be seen, so its height is measured
        // and not the column's own.
        EXPECT_GE(view->column()->parentWidget()->height(), UI::px(200)) << tag;
        EXPECT_LE(view->geometry().width(), size.width()) << tag;
    }
    // A trek keeps its card across a change of size.
    click(in_column(QStringLiteral("map_trek")));
    screen->resize({540, 960});
    settle();
    EXPECT_TRUE(view->trekking());
    EXPECT_NE(in_column(QStringLiteral("map_trek_card")), nullptr);
}

// ---------------------------------------------------------------- treks

TEST_F(MapTest, ATrekRunsToItsEndIgnoringTapsAndArrives) {
    open();
    const Vec2 start = game->world.pos();
    const Vec2 to{2000, -1000};
    tap(map()->to_view(to));
    // The target went through pixels and back, so it can differ from the wished point by rounding.
    // Everything below measures against this one.
    const Vec2 w = *map()->target();
    // The duration depends on where the player stands, so it is read before the trek begins.
    const double secs = game->world.trek_seconds(w);
    click(in_column(QStringLiteral("map_trek")));
    EXPECT_TRUE(view->trekking());
    ASSERT_NE(in_column(QStringLiteral("map_trek_card")), nullptr);
    EXPECT_TRUE(column_has(
        QString::fromStdString("On the move... " + Game::fmt_dist(dist(start, w)) + " to go")));

    frames(secs / 2);
    EXPECT_EQ(game->world.pos(), start);  // nothing is written before the end
    // Taps do nothing while the marker walks.
    tap(map()->to_view({-3000, 3000}));
    EXPECT_EQ(*map()->target(), w);

    // The extra 0.2 s covers the rounding in frames: two calls can each lose up to 0.01 s, and the
    // trek has to be over for certain.
    frames(secs / 2 + 0.2);
    EXPECT_FALSE(view->trekking());
    EXPECT_NEAR(game->world.pos().x, w.x, 1e-6);
    EXPECT_NEAR(game->world.pos().y, w.y, 1e-6);
    EXPECT_EQ(last_notice(),
              QString::fromStdString("You arrive: " + game->world.location_text() + "."));
    EXPECT_FALSE(map()->target());
    EXPECT_NE(in_column(QStringLiteral("map_here_card")), nullptr);
}

TEST_F(MapTest, StoppingATrekHalfwayLeavesThePlayerAtTheMidpoint) {
    open();
    const Vec2 start = game->world.pos();
    const Vec2 to{4000, 120};
    tap(map()->to_view(to));
    const Vec2 w = *map()->target();
    const double secs = game->world.trek_seconds(w);
    ASSERT_GT(secs, 2.0);
    click(in_column(QStringLiteral("map_trek")));
    // Fifty steps of a hundredth of the trek end exactly at the middle whatever its length. The
    // default step would round to a whole frame and miss the midpoint by more than the tolerance.
    frames(secs / 2, secs / 100);
    click(in_column(QStringLiteral("map_stop")));
    EXPECT_FALSE(view->trekking());
    const Vec2 mid{(start.x + w.x) / 2, (start.y + w.y) / 2};
    EXPECT_NEAR(game->world.pos().x, mid.x, 1e-6);
    EXPECT_NEAR(game->world.pos().y, mid.y, 1e-6);
    EXPECT_EQ(last_notice(),
              QString::fromStdString("You stop. You arrive: " + game->world.location_text() + "."));
}

TEST_F(MapTest, BackStopsATrekFirstAndThenClosesTheMap) {
    open();
    const Vec2 start = game->world.pos();
    tap(map()->to_view({-2500, -2500}));
    const Vec2 w = *map()->target();
    click(in_column(QStringLiteral("map_trek")));
    frames(0.5);
    // The key goes to the window, which hands it on as the back action. The first press is used up
    // by the trek, so the map must still be open afterwards.
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    end_frame();
    EXPECT_EQ(screen->modal(), view);
    EXPECT_FALSE(view->trekking());
    const Vec2 at = game->world.pos();
    EXPECT_NE(at, start);
    // The player stands on the line from the start to the target.
    EXPECT_NEAR(dist(start, at) + dist(at, w), dist(start, w), 1e-6);
    EXPECT_TRUE(last_notice().startsWith(QStringLiteral("You stop. You arrive: ")));

    QTest::keyClick(screen.get(), Qt::Key_Escape);
    end_frame();
    EXPECT_EQ(screen->modal(), nullptr);
}

TEST_F(MapTest, ClosingDuringATrekAbandonsIt) {
    open();
    const Vec2 start = game->world.pos();
    tap(map()->to_view({-2500, -2500}));
    click(in_column(QStringLiteral("map_trek")));
    frames(0.5);
    // Counted before closing, so that a late arrival message would show up as one notice more.
    const int shown = static_cast<int>(screen->notices().size());
    click(view->findChild<Button*>(QStringLiteral("map_close")));
    EXPECT_EQ(screen->modal(), nullptr);
    // Were the trek still running, these thousand frames would move the player or raise a notice.
    frames(20.0);
    EXPECT_EQ(game->world.pos(), start);
    EXPECT_EQ(static_cast<int>(screen->notices().size()), shown);
}

TEST_F(MapTest, ATrekIsAbandonedWhenTheGameIsReplacedOrThePlanetChanges) {
    const struct {
        const char* what;
        bool new_game;
    } cases[] = {{"a new game", true}, {"a flight", false}};
    // The flight has to be the last case: the title check after the loop expects the player to be
    // on its planet.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        tap(map()->to_view({3000, 3000}));
        click(in_column(QStringLiteral("map_trek")));
        frames(0.5);
        ASSERT_TRUE(view->trekking());
        if (c.new_game) {
            game->reset_game();
        } else {
            game->dev_set(DevKey::free_travel, true);
            // Free travel is on so that the fare cannot stop the flight; a successful one returns
            // a text that is not empty.
            ASSERT_FALSE(game->world.travel("valun").empty());
        }
        end_frame();
        const std::string planet = game->state().planet;
        // Read before any more frames run, so a trek that still writes its old target onto the new
        // world would change it.
        const Vec2 put = game->world.pos();
        EXPECT_FALSE(view->trekking());
        frames(20.0);
        EXPECT_EQ(game->world.pos(), put);
        EXPECT_EQ(put, World::arrival_point(*ui_db().starport(planet)));
        EXPECT_EQ(map()->planet(), planet);
        EXPECT_NE(in_column(QStringLiteral("map_here_card")), nullptr);
        game->dev_set(DevKey::free_travel, false);
        screen->close_modal();
        end_frame();
    }
    // After the flight the title names the new planet.
    open();
    EXPECT_EQ(view->findChild<Label*>(QStringLiteral("map_title"))->text(),
              QStringLiteral("Valun Prime"));
}

// ---------------------------------------------------------------- drawing

TEST_F(MapTest, FramesWithoutATrekRedrawOnlyThePulsesFromCachedLayers) {
    // The comma makes the game first and takes the state after it; st dereferences the game, so
    // the order matters.
    GameState& s = (make_game(), st());
    Harvester h;
    h.uid = "h901";
    h.planet = "kessra";
    h.tool = "mineral";
    h.x = 1500;
    h.y = -800;
    s.harvesters.push_back(h);
    open();
    (void)view->grab();
    // The grab above has forced the first painting, so the layers exist before they are counted.
    const int made = map()->layers_made();
    // This counter is shared by all maps in the process and earlier tests may have raised it, so
    // only the difference means anything.
    const int terrains = PlanetMap::terrains_made();
    for (int i = 0; i < 30; ++i) {
        screen->frame(1.0 / 60);
        (void)map()->grab(QRect(0, 0, 50, 50));
    }
    EXPECT_EQ(map()->layers_made(), made);
    // Selecting a town recolours its marker, which is part of the still picture.
    tap(map()->to_view({-3500, 2500}));
    (void)map()->grab();
    // Exactly one more: the new selection costs a single redraw, made when the map is next
    // painted.
    EXPECT_EQ(map()->layers_made(), made + 1);
    // A second map of the same planet reuses its terrain.
    screen->close_modal();
    end_frame();
    open();
    (void)map()->grab();
    EXPECT_EQ(PlanetMap::terrains_made(), terrains);
}

// The terrain of every planet is the same in every run and on every machine. The digests were
// recorded once from this generator; a change to the noise or the colours changes them.
TEST_F(MapTest, EachPlanetsTerrainIsTheSameFromRunToRun) {
    make_game();
    const struct {
        const char* planet;
        uint32_t hash;
        double e7, e50, e191;
        const char* digest;
    } cases[] = {
        {"kessra", 342078750u, -0.10995692238705081, -0.046243537813395498, -0.061256159812464503,
         "5434abd8dbacb2432b094a376d356b36f950064b"},
        {"valun", 962512287u, -0.10680662032110314, 0.12853960489780103, 0.23138623500149996,
         "072f58e3911211debe2703e1e4903afee6a662e5"},
        {"orrin", 3530200589u, 0.020171468603388337, 0.15829149400263767, -0.24075148893806975,
         "e1ae5690a15563c2da6d934a396dbbf69a678068"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planet);
        // The planet's id gives the seed, so it is checked on its own; together with the heights
        // and the digest it shows which stage of the generator has changed.
        const uint32_t h = GradientNoise::hash_id(c.planet);
        const QImage img = PlanetMap::terrain(*game, c.planet);
        ASSERT_EQ(img.size(), QSize(TerrainImage::SIZE, TerrainImage::SIZE));
        QCryptographicHash sha(QCryptographicHash::Sha1);
        // Hashes row by row, four bytes a pixel, so padding at the end of a row would not get into
        // the digest.
        for (int y = 0; y < img.height(); ++y)
            sha.addData(QByteArrayView(reinterpret_cast<const char*>(img.constScanLine(y)),
                                       qsizetype{4} * img.width()));
        EXPECT_EQ(h, c.hash);
        EXPECT_DOUBLE_EQ(TerrainImage::elevation(h, 7, 3), c.e7);
        EXPECT_DOUBLE_EQ(TerrainImage::elevation(h, 50, 120), c.e50);
        EXPECT_DOUBLE_EQ(TerrainImage::elevation(h, 191, 191), c.e191);
        EXPECT_EQ(sha.result().toHex().toStdString(), c.digest);

        // The ground has relief: the mixed height spans a good part of its range.
        double lo = 1, hi = -1;
        // Every third pixel each way is enough to find the span. The two limits start at the
        // opposite ends of the range, so the first sample replaces them.
        for (int y = 0; y < TerrainImage::SIZE; y += 3)
            for (int x = 0; x < TerrainImage::SIZE; x += 3) {
                const double e = TerrainImage::elevation(h, x, y);
                lo = std::min(lo, e);
                hi = std::max(hi, e);
            }
        EXPECT_LT(lo, -0.3);
        EXPECT_GT(hi, 0.3);
        EXPECT_GE(lo, -1.0);
        EXPECT_LE(hi, 1.0);
    }
}

}  // namespace

namespace {

// Pictures of the map for a person to look at (FERROVANE_SHOTS names the folder): each planet's
// map, a selected settlement, a selected point and a trek, at two phone sizes, a large one and a
// landscape window.
TEST_F(MapTest, ShotsOfEveryPlanetAndEverySelection) {
    // Without the folder there is nothing to save, and the test is about pictures and not about
    // checks, so it skips.
    if (qEnvironmentVariableIsEmpty("FERROVANE_SHOTS")) GTEST_SKIP() << "no FERROVANE_SHOTS";
    const QSize sizes[] = {{720, 1280}, {540, 960}, {1080, 1920}, {1280, 800}};
    for (QSize size : sizes) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // The window goes before the game it shows. Clearing it is also what makes the new size
        // count, since open keeps a window that exists.
        screen.reset();
        game.reset();
        end_frame();
        make_game();
        Harvester h;
        h.uid = "h950";
        h.tool = "mineral";
        for (const std::string& pid : ui_db().PLANET_ORDER) {
            h.planet = pid;
            h.x = 1800;
            h.y = -1400;
            // The list stores a copy, so the one harvester is reused with another planet each time
            // round.
            st().harvesters.push_back(h);
        }
        game->dev_set(DevKey::free_travel, true);
        for (const std::string& pid : ui_db().PLANET_ORDER) {
            if (pid != game->state().planet) game->world.travel(pid);
            // On the first pass there is no window yet. Later the old map is closed so that open
            // brings up one for the planet just reached.
            if (screen) screen->close_modal();
            open(size);
            settle();
            save_shot(screen.get(),
                      QStringLiteral("map_%1_%2").arg(QString::fromStdString(pid), tag));
        }
        // Back on the dune world: a town, a spot, a trek.
        game->world.travel("kessra");
        screen->close_modal();
        open(size);
        click(in_column(QStringLiteral("map_row_dustwell")));
        settle();
        save_shot(screen.get(), QStringLiteral("map_settlement_%1").arg(tag));
        tap(map()->to_view({2600, -1200}));
        settle();
        save_shot(screen.get(), QStringLiteral("map_point_%1").arg(tag));
        click(in_column(QStringLiteral("map_trek")));
        // One second into the trek the marker is under way, so the picture shows the trek card and
        // not the arrival.
        frames(1.0);
        save_shot(screen.get(), QStringLiteral("map_trek_%1").arg(tag));
        game->dev_set(DevKey::free_travel, false);
    }
}

}  // namespace
