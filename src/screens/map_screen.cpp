/*
 * Shows the planet's map with an information column and runs treks across it. What the map has
 * selected decides the column: picks, shuttle rides and game changes lead to rebuild(), which
 * clears the column and makes its cards again. A trek swaps the column for a progress card;
 * frame() then advances the marker, and only finish_trek() hands the reached point to the world,
 * so until then the player's real position is unchanged. While _trekking is set, game changes and
 * scale changes must leave the trek card in place. The scale-dependent widgets are destroyed and
 * made again by _build_sized(), but the map widget survives and is moved between the layouts.
 */
#include "screens/map_screen.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "kit/game_look.h"
#include "kit/shell.h"
#include "kit/ui.h"
#include "model/formats.h"
#include "model/game.h"
#include "screens/planet_map.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

const QString DOT = QStringLiteral("  ·  ");

double distance(Vec2 a, Vec2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Whole seconds as the trek buttons show them: a trek of 2.1 s reads "3s".
int whole_seconds(double s) {
    // The small subtraction absorbs floating-point noise: 3.0000000001 stays 3 instead of being
    // rounded up to 4.
    return static_cast<int>(std::ceil(s - 1e-9));
}

}  // namespace

MapScreen::MapScreen(Game& game, Shell& shell, QWidget* parent)
    : ModalView(parent), _game(game), _shell(shell) {
    setObjectName(QStringLiteral("map_screen"));
    _on_changed = game.changed.connect([this](Change kind) { _on_change(kind); });
    // The widgets must exist first: rebuild() reads the selection from _map and fills _column.
    _build();
    rebuild();

    // The screen fades in; the effect is dropped afterwards, since it would otherwise have every
    // frame of the map drawn twice.
    auto* fx = new QGraphicsOpacityEffect(this);
    fx->setOpacity(0.0);
    setGraphicsEffect(fx);
    auto* fade = new QPropertyAnimation(fx, "opacity", this);
    fade->setDuration(150);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Setting a null effect also deletes the old one, which the widget owns.
    connect(fade, &QAbstractAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

MapScreen::~MapScreen() = default;

// ---------------------------------------------------------------- building

void MapScreen::_build() {
    auto* col = new QVBoxLayout(this);
    // The map is made once, outside _build_sized(), so its selection and a running trek outlive a
    // change of scale.
    _map = new PlanetMap(_game);
    _map->setObjectName(QStringLiteral("planet_map"));
    connect(_map, &PlanetMap::picked, this, [this](QPointF, const QString&) { rebuild(); });
    col->addWidget(_map);
    _build_sized();
    // Sizes taken at one scale are wrong at the next: the header and the column are made again,
    // the map draws its pictures anew by itself.
    Metrics::on_scale(this, [this] {
        // The column is new and empty after this. During a trek the progress card is put back from
        // the stored distance, since rebuild() would show the selection's cards and lose the Stop
        // button.
        _build_sized();
        if (_trekking) {
            UI::clear(_column);
            _trek_card(_column, _trek_metres);
        } else {
            rebuild();
        }
    });
}

void MapScreen::_build_sized() {
    // The cast relies on _build() having installed a QVBoxLayout on this widget before the first
    // call.
    auto* col = static_cast<QVBoxLayout*>(layout());
    col->setContentsMargins(UI::px(20), UI::px(18), UI::px(20), UI::px(12));
    col->setSpacing(UI::px(10));
    // On the first call both are null and the deletes do nothing. Later they take the title and
    // the column down with them, so _title and _column must not be used until they are assigned
    // again below.
    delete _head;
    delete _holder;
    // On a wide window the map and its column stand side by side under the heading.
    col->removeWidget(_map);
    if (_row) {
        // The map is a child of the row on a wide window and would be deleted with it, so it is
        // taken back first.
        _map->setParent(this);
        delete _row;
        _row = nullptr;
    }
    if (Metrics::wide()) {
        _row = new QWidget;
        auto* rl = new QHBoxLayout(_row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(UI::px(20));
        rl->addWidget(_map, 0, Qt::AlignTop);
        col->addWidget(_row, 1);
    } else {
        col->insertWidget(0, _map);
    }

    _head = UI::hbox(nullptr, 10);
    // Inserted at index 0 after the map or the row went in, which puts the heading on top; on a
    // portrait window the holder is appended last and so ends up under the map.
    col->insertWidget(0, _head);
    QWidget* names = UI::vbox(_head, 2);
    UI::expand(names);
    _title = UI::add(names, UI::lbl({}, 40));
    _title->setObjectName(QStringLiteral("map_title"));
    _set_title();
    UI::add(names, UI::kicker(QStringLiteral("Planetary map") + DOT +
                              QStringLiteral("tap a town or any spot")));
    Button* close = UI::add(
        _head, UI::btn(
                   QStringLiteral("Close"), [this] { this->close(); }, UI::SMALL, UI::BUTTON_PAGE));
    close->setObjectName(QStringLiteral("map_close"));
    close->setFixedHeight(UI::px(56));

    _holder = new QWidget;
    auto* hl = new QVBoxLayout(_holder);
    hl->setContentsMargins(0, 0, 0, 0);
    if (_row)
        static_cast<QBoxLayout*>(_row->layout())->addWidget(_holder, 1);
    else
        col->addWidget(_holder, 1);
    _column = UI::scroll(_holder);
    _column->setObjectName(QStringLiteral("map_column"));
    // The margins, the heading and the layout may all have changed without a resize event, so the
    // map is measured again here.
    _fit_map();
}

void MapScreen::_set_title() {
    // A planet id that the database does not know is shown as it stands, in the accent colour.
    const auto pit = _game.db.PLANETS.find(_game.state().planet);
    if (pit == _game.db.PLANETS.end()) {
        _title->setText(qs(_game.state().planet));
        _title->set_color(UI::ACCENT);
        return;
    }
    _title->setText(qs(pit->second.name));
    _title->set_color(UI::lightened(QColor(qs(pit->second.tint)), 0.2));
}

void MapScreen::_fit_map() {
    // The map takes the width it is given and at least 660 units of height, but leaves the
    // column under it room for a card; a window too short for both keeps the map.
    if (!_head) return;
    const QMargins m = layout()->contentsMargins();
    const int side = width() - m.left() - m.right();
    // The spacing counts twice: once between heading and map, once between map and column.
    const int head = _head->sizeHint().height() + layout()->spacing() * 2;
    if (_row) {
        // Beside the column: as tall as the screen leaves under the heading, at most 3/5 of the
        // width.
        const int sq = std::max(0, std::min(height() - m.top() - m.bottom() - head, side * 3 / 5));
        _map->setFixedSize(sq, sq);
        return;
    }
    // The wide layout pins the width with setFixedSize(); both limits must be lifted or the map
    // would keep that width in the portrait layout.
    _map->setMinimumWidth(0);
    _map->setMaximumWidth(QWIDGETSIZE_MAX);
    const int room = height() - m.top() - m.bottom() - head - UI::px(400);
    // At a scale of 1 with a side of 1000 and 500 of room, the height is min(1000, max(660, 500))
    // = 660. With 800 of room it is 800, and it never exceeds the side, so the map is not taller
    // than it is wide.
    const int want = std::min(side, std::max(UI::px(660), room));
    _map->setFixedHeight(std::max(0, want));
}

QRect MapScreen::notice_area() const {
    const QRectF sq = _map->square().translated(_map->pos());
    const int top = int(sq.top() + 0.5 * sq.height());
    const int bottom = int(sq.bottom()) - UI::px(44);
    // When half the square is no taller than the strip kept free at its bottom, there is no room
    // for a notice and the result is an empty rectangle.
    if (bottom <= top) return {};
    return {int(sq.left()), top, int(sq.width()), bottom - top};
}

void MapScreen::resizeEvent(QResizeEvent* e) {
    ModalView::resizeEvent(e);
    _fit_map();
}

void MapScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The alpha comes to 224 of 255, so what lies behind still shows faintly.
    p.fillRect(rect(), QColor(0x03, 0x05, 0x09, static_cast<int>(0.88 * 255)));
}

// The veil takes every pointer event, so nothing under the map can be touched.
void MapScreen::mousePressEvent(QMouseEvent* e) {
    e->accept();
}
void MapScreen::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
}
void MapScreen::wheelEvent(QWheelEvent* e) {
    e->accept();
}

// ---------------------------------------------------------------- the column

void MapScreen::_rebuild_later() {
    // One action can raise several changes in a row. The first queues a rebuild for the next turn
    // of the event loop and the others fall in with it.
    if (_rebuild_queued) return;
    _rebuild_queued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a change raised from here on can queue the next one. The
        // trek is checked now and not when queueing, because one may have started in between.
        _rebuild_queued = false;
        if (!_trekking) rebuild();
    });
}

void MapScreen::rebuild() {
    UI::clear(_column);
    // The bar belonged to the cleared column; frame() tests this pointer before it writes.
    _trek_bar = nullptr;
    const std::optional<Vec2>& target = _map->target();
    // A target with an id that the database finds is a settlement. A bare point, or an id it does
    // not find, falls through to the wilds card.
    const Settlement* st = target && !_map->target_id().empty()
                               ? _game.db.settlement(_map->planet(), _map->target_id())
                               : nullptr;
    if (!target)
        _here_card(_column);
    else if (st)
        _settlement_card(_column, *st);
    else
        _wilds_card(_column, *target);
    _settlement_list(_column);
}

QString MapScreen::_vendors_line(const Settlement& st) const {
    QStringList names;
    for (const std::string& v : st.vendors) {
        const auto it = _game.db.VENDORS.find(v);
        // A vendor id missing from the database is listed as the raw id instead of being dropped.
        names << (it == _game.db.VENDORS.end() ? qs(v) : qs(it->second.name));
    }
    return names.join(QStringLiteral(", "));
}

QString MapScreen::_wilds_line(Vec2 w) {
    const std::string& planet = _map->planet();
    // The factor is a fraction of full strength: 0.35 reads as 35%.
    const int civ =
        static_cast<int>(round_half_away(_game.world.civ_factor(planet, w.x, w.y) * 100));
    const int lvl = _game.hunting.creature_level_at(planet, w);
    return qs(strf("Deposits at %d%% strength", civ)) + DOT + qs(strf("creatures around L%d", lvl));
}

void MapScreen::_here_card(QWidget* col) {
    Panel* card = UI::card(col, UI::TEAL);
    card->setObjectName(QStringLiteral("map_here_card"));
    UI::add(card, UI::kicker(QStringLiteral("You are here"), UI::TEAL));
    UI::add(card, UI::lbl(qs(_game.world.location_text()), UI::FONT, UI::TEXT, true));

    const Item vehicle = _game.gear.vehicle();
    // An empty uid means that no vehicle is equipped.
    if (!vehicle.uid.empty()) {
        UI::add(card, UI::lbl(qs(strf("Riding: %s (trek x%.1f)", vehicle.name.c_str(),
                                      _game.gear.vehicle_mult())),
                              UI::SMALL, UI::ACCENT, true));
    } else {
        UI::add(card, UI::lbl(QStringLiteral("On foot - craft a Speeder Bike (%1) to trek faster.")
                                  .arg(GameLook::taught_by(_game.db, "speeder_bike")),
                              UI::SMALL, UI::DIM, true));
    }

    if (const Settlement* here = _game.world.settlement_here()) {
        UI::add(card, UI::lbl(qs(here->desc), UI::SMALL, UI::TEXT, true));
        UI::add(card, UI::lbl(QStringLiteral("Vendors: ") + _vendors_line(*here), UI::SMALL,
                              UI::DIM, true));
        if (here->starport) {
            // The fare is the one the flight will charge: nothing under free travel.
            Button* port =
                UI::add(card, UI::accent(UI::btn(QStringLiteral("Starport") + DOT +
                                                     QStringLiteral("fly to another planet (%1 cr)")
                                                         .arg(_game.world.flight_fare()),
                                                 {}, UI::SMALL, UI::BUTTON_WIDE),
                                         UI::TEAL));
            port->setObjectName(QStringLiteral("map_starport"));
            connect(port, &QPushButton::clicked, this, [this] {
                // close() may destroy this screen, so the timer must use neither `this` as its
                // context nor the member. Its lambda refers to the Shell object itself, not to
                // this local name, and the context is the parent, or the application when there is
                // no parent.
                Shell& shell = _shell;
                QObject* context = parentWidget()
                                       ? static_cast<QObject*>(parentWidget())
                                       : static_cast<QObject*>(QCoreApplication::instance());
                close();
                // The picker opens once the map has gone, at the end of the frame.
                // Closed without a choice, the picker goes back to the map.
                QTimer::singleShot(0, context, [&shell] {
                    shell.pick_planet();
                    shell.return_to([&shell] { shell.open_map(); });
                });
            });
        }
    } else {
        UI::add(card, UI::lbl(_wilds_line(_game.world.pos()), UI::SMALL, UI::TEXT, true));
    }
    UI::add(card, UI::lbl(QStringLiteral("Tap a settlement to see what it offers, or any spot to "
                                         "trek there."),
                          UI::TINY, UI::DIM, true));
}

void MapScreen::_settlement_card(QWidget* col, const Settlement& st) {
    Panel* card = UI::card(col, UI::ACCENT);
    card->setObjectName(QStringLiteral("map_settlement_card"));
    UI::add(card, UI::lbl(qs(st.name), 32, UI::ACCENT, true));
    QString kind = qs(_game.db.settlement_type(st).name);
    if (st.starport) kind += DOT + QStringLiteral("Starport");
    UI::add(card, UI::kicker(kind, UI::ACCENT));
    UI::add(card, UI::lbl(qs(st.desc), UI::SMALL, UI::TEXT, true));
    UI::add(card,
            UI::lbl(QStringLiteral("Vendors: ") + _vendors_line(st), UI::SMALL, UI::DIM, true));
    UI::add(card, UI::lbl(qs(strf("Hunting grounds: %s  (tougher farther from town)",
                                  _game.world.band_text(st).c_str())),
                          UI::SMALL, UI::TEXT, true));

    const Vec2 me = _game.world.pos();
    // Distance, trek time and the trek itself all use the arrival point and not the settlement's
    // centre, so the numbers on the card match the trip the button starts.
    const Vec2 arrival = World::arrival_point(st);
    UI::add(card, UI::lbl(qs("Distance " + Game::fmt_dist(distance(me, arrival)) + " " +
                             Game::compass({arrival.x - me.x, arrival.y - me.y})),
                          UI::SMALL, UI::DIM, true));

    const Settlement* here = _game.world.settlement_here();
    // In the settlement already: the card ends here, with neither a trek nor a shuttle to offer.
    if (here && here->id == st.id) {
        Label* l = UI::add(card, UI::lbl(QStringLiteral("You're here."), UI::SMALL, UI::GREEN));
        l->setObjectName(QStringLiteral("map_here_line"));
        return;
    }
    QWidget* row = UI::hbox(card, 10);
    Button* trek =
        UI::add(row,
                UI::btn(
                    QStringLiteral("Trek") + DOT +
                        QStringLiteral("%1s").arg(whole_seconds(_game.world.trek_seconds(arrival))),
                    [this, arrival] { start_trek(arrival); }, UI::SMALL, UI::BUTTON_WIDE),
                1);
    trek->setObjectName(QStringLiteral("map_trek"));
    if (here) {
        const int fare = _game.world.shuttle_fare(*here, st);
        // The click comes long after this call has returned, so the handler keeps its own copy of
        // the id and not the reference.
        const std::string id = st.id;
        Button* shuttle =
            UI::add(row,
                    UI::accent(UI::btn(
                        QStringLiteral("Shuttle") + DOT + QStringLiteral("%1 cr").arg(fare),
                        [this, id] {
                            const Result r = _game.world.shuttle_to(id);
                            // The selection is dropped whether or not the ride succeeded, so the
                            // column goes back to the player's own card; the toast tells the
                            // result.
                            _map->set_target(std::nullopt);
                            _shell.toast(r);
                            rebuild();
                        },
                        UI::SMALL, UI::BUTTON_WIDE)),
                    1);
        shuttle->setObjectName(QStringLiteral("map_shuttle"));
        // Credits equal to the fare are enough. A change in credits reaches this button through a
        // rebuild of the column.
        shuttle->setEnabled(_game.state().credits >= fare);
    } else {
        Label* l = UI::add(row,
                           UI::lbl(QStringLiteral("Shuttles only board in settlements."), UI::SMALL,
                                   UI::DIM, true),
                           1);
        l->setObjectName(QStringLiteral("map_no_shuttle"));
    }
}

void MapScreen::_wilds_card(QWidget* col, Vec2 w) {
    Panel* card = UI::card(col, UI::GREEN);
    card->setObjectName(QStringLiteral("map_wilds_card"));
    UI::add(card, UI::kicker(QStringLiteral("Wilderness"), UI::GREEN));
    const std::string& planet = _map->planet();
    const World::NearestSettlement n = _game.world.nearest_settlement(planet, w);
    if (n.st) {
        // The direction runs from the settlement to the spot, the reverse of the settlement cards,
        // to fit the wording "of" the settlement.
        UI::add(card,
                UI::lbl(qs(Game::fmt_dist(n.d) + " " +
                           Game::compass({w.x - n.st->x, w.y - n.st->y}) + " of " + n.st->name),
                        UI::FONT, UI::TEXT, true));
    }
    // A spot picked without an id can still lie within a settlement, and then the line about
    // deposits and creatures is left out.
    if (!_game.world.settlement_at(planet, w)) {
        Label* l = UI::add(card, UI::lbl(_wilds_line(w), UI::SMALL, UI::TEXT, true));
        l->setObjectName(QStringLiteral("map_deposits"));
    }
    const Vec2 me = _game.world.pos();
    Button* trek = UI::add(
        card,
        UI::accent(UI::btn(
                       QStringLiteral("Trek here") + DOT + qs(Game::fmt_dist(distance(me, w))) +
                           QStringLiteral(", %1s").arg(whole_seconds(_game.world.trek_seconds(w))),
                       [this, w] { start_trek(w); }, UI::SMALL, UI::BUTTON_WIDE),
                   UI::GREEN));
    trek->setObjectName(QStringLiteral("map_trek"));
}

void MapScreen::_select_settlement(const Settlement& st) {
    // The id matters as much as the point: with the point alone, rebuild() would show the wilds
    // card.
    _map->set_target(Vec2{st.x, st.y}, st.id);
    rebuild();
}

void MapScreen::_settlement_list(QWidget* col) {
    UI::add(col, UI::kicker(QStringLiteral("Settlements")));
    const auto towns = _game.db.SETTLEMENTS.find(_map->planet());
    // A planet with no entry gets the heading and no rows.
    if (towns == _game.db.SETTLEMENTS.end()) return;
    const Settlement* here = _game.world.settlement_here();
    const Vec2 me = _game.world.pos();
    for (const Settlement& st : towns->second) {
        const bool in = here && here->id == st.id;
        QString first = qs(st.name);
        if (in)
            first += QStringLiteral("   (you are here)");
        else
            first += QStringLiteral("   ") + qs(Game::fmt_dist(distance(me, {st.x, st.y})) + " " +
                                                Game::compass({st.x - me.x, st.y - me.y}));
        const QString second = qs(_game.db.settlement_type(st).name) + DOT +
                               qs(_game.world.band_text(st)) + QStringLiteral(" ") +
                               GameLook::gap_word(st.band[0] - _game.hunt_level()) + DOT +
                               _vendors_line(st);
        // The gap is taken from the low end of the settlement's band: a band starting at 12 seen
        // from hunting level 9 gives 3. The word in the second line uses the same gap, so word and
        // stripe agree.
        const QColor stripe = PlanetMap::band_color(st.band[0] - _game.hunt_level());
        const std::string id = st.id;
        RowButton* row = UI::row_btn(
            first + QStringLiteral("\n") + second,
            [this, id] {
                // Looked up again at the click, on the planet the map shows by then; an id no
                // longer found there does nothing.
                if (const Settlement* s = _game.db.settlement(_map->planet(), id))
                    _select_settlement(*s);
            },
            UI::SMALL, stripe);
        row->setObjectName(QStringLiteral("map_row_") + qs(st.id));
        if (in)
            for (Button::State s : {Button::normal, Button::hover, Button::pressed})
                row->set_text_color(s, UI::TEAL);
        UI::add(col, row);
    }
}

void MapScreen::_trek_card(QWidget* col, double metres) {
    Panel* card = UI::card(col, UI::TEAL);
    card->setObjectName(QStringLiteral("map_trek_card"));
    UI::add(card, UI::kicker(QStringLiteral("Trekking"), UI::TEAL));
    UI::add(card, UI::lbl(qs("On the move... " + Game::fmt_dist(metres) + " to go"), UI::FONT,
                          UI::TEXT, true));
    // Starts empty even when the card is remade in the middle of a trek; the next frame() sets the
    // true share.
    _trek_bar = UI::add(card, UI::stat_bar(0.0, -1, UI::TEAL, 18));
    Button* stop = UI::add(card, UI::btn(
                                     QStringLiteral("Stop here"), [this] { finish_trek(true); },
                                     UI::SMALL, UI::BUTTON_WIDE));
    stop->setObjectName(QStringLiteral("map_stop"));
}

// ---------------------------------------------------------------- treks

void MapScreen::start_trek(Vec2 v) {
    // A second trek cannot replace a running one, and a point that is not finite would spoil the
    // distance, the time and the arrival.
    if (_trekking || !std::isfinite(v.x) || !std::isfinite(v.y)) return;
    const Vec2 from = _game.world.pos();
    _trekking = true;
    _trek_seconds = _game.world.trek_seconds(v);
    _trek_elapsed = 0.0;
    _trek_metres = distance(from, v);
    // Stored to be compared in finish_trek(), which lands the player only if both still match.
    _trek_generation = _game.generation();
    _trek_planet = _game.state().planet;
    UI::clear(_column);
    _trek_card(_column, _trek_metres);
    _map->begin_trek(from, v);
}

void MapScreen::frame(double delta) {
    _map->advance(delta);
    if (!_trekking) return;
    // A stalled frame moves the marker no more than a short step would.
    if (std::isfinite(delta) && delta > 0) _trek_elapsed += std::min(delta, 0.1);
    // 1 s into a 4 s trek gives 0.25. A trek that takes no time counts as done at once, which also
    // avoids dividing by zero.
    const double t = _trek_seconds > 0 ? std::min(1.0, _trek_elapsed / _trek_seconds) : 1.0;
    _map->set_trek_t(t);
    if (_trek_bar) _trek_bar->set_value(t);
    // This comes last because it ends the trek and replaces the column, bar included.
    if (t >= 1.0) finish_trek(false);
}

void MapScreen::finish_trek(bool stopped) {
    if (!_trekking) return;
    // A trek of another game or another planet would put the player down on the wrong map.
    if (_game.generation() != _trek_generation || _game.state().planet != _trek_planet) {
        abandon_trek();
        return;
    }
    // Read while the walk is still set up on the map: this is the marker's place on the line,
    // whereas the world's position is still the starting point.
    const Vec2 at = _map->player();
    // Cleared before arrive_at(), so a change raised by the arrival finds no trek to abandon, and
    // the rebuild it queues is not skipped.
    _trekking = false;
    _map->end_trek();
    _map->set_target(std::nullopt);
    Result r = _game.world.arrive_at(at);
    if (stopped) r.text = "You stop. " + r.text;
    _shell.toast(r);
    rebuild();
}

void MapScreen::abandon_trek() {
    if (!_trekking) return;
    _trekking = false;
    // Nothing has to be undone in the world, because a trek does not touch the player's position
    // before it finishes.
    _map->end_trek();
    _map->set_target(std::nullopt);
    rebuild();
}

bool MapScreen::go_back() {
    if (!_trekking) return false;
    finish_trek(true);
    // The back action counts as used even when finish_trek() found the trek void and abandoned it.
    return true;
}

void MapScreen::close() {
    // With the flag down, a frame that still arrives cannot finish the trek and move the player.
    _trekking = false;
    _shell.close_modal();
}

void MapScreen::_on_change(Change kind) {
    if (kind == Change::all || kind == Change::planet) {
        // A new game or another planet: what was under way belongs to the old map.
        abandon_trek();
        _map->set_planet(_game.state().planet);
        _set_title();
    }
    // These kinds have the map's picture drawn anew; the others only renew the column.
    if (kind == Change::all || kind == Change::planet || kind == Change::harvesters ||
        kind == Change::xp)
        _map->invalidate();
    // Runs for every kind of change, since the cards show credits, position, vehicle and level
    // alike. During a trek the queued call leaves the column alone.
    _rebuild_later();
}
