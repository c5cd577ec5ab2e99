/*
 * Draws one planet's map and turns taps on it into a target. A frame stacks a cached lower
 * picture, the live player and target marks, and a cached upper picture; the two caches are
 * redrawn when the dirty flag, the square, the pixel ratio or the UI scale changes. World metres
 * run from -HALF to HALF with y upward, and the same conversion to widget pixels serves both
 * drawing and picking. A trek progress of zero or more moves the player along a line and blocks
 * taps until end_trek sets it back to -1.
 */
#include "screens/planet_map.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <map>

#include "kit/access.h"
#include "kit/game_look.h"
#include "kit/motion.h"
#include "kit/ui.h"
#include "model/game.h"
#include "screens/terrain_noise.h"

namespace {

// Sizes of the drawing, in design units.
double u(double units) {
    return units * UI::scale();
}

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Pulls a point onto the map, so an x of 7000 becomes 6000. It cannot repair a NaN, so both
// callers test with finite() first.
Vec2 clamp_map(Vec2 v) {
    return {std::clamp(v.x, -PlanetMap::HALF, PlanetMap::HALF),
            std::clamp(v.y, -PlanetMap::HALF, PlanetMap::HALF)};
}

// A pen whose dashes and gaps are given in pixels (Qt counts them in pen widths).
QPen dashed(const QColor& c, double width, double dash, double gap) {
    // With a pen 3 pixels wide, a dash of 10 becomes 3.33 pen widths. Flat caps keep the lengths
    // exact, as square or round caps would lengthen each dash and eat into the gap. The width must
    // not be zero.
    QPen pen(c, width, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({dash / width, gap / width});
    return pen;
}

// Map captions have a dark outline so they read over sand, forest and ice alike.
void outlined(QPainter& p, QPointF baseline, const QFont& f, const QString& text,
              const QColor& colour) {
    QPainterPath path;
    path.addText(baseline, f, text);
    // The stroke is centred on the letter edges, so half its width lies outside them. Filling
    // afterwards covers the inner half and keeps the letters at full weight.
    p.strokePath(path,
                 QPen(QColor(0, 0, 0, 210), u(3.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, colour);
}

const QColor PALE_SAND(0xe8, 0xd6, 0xa8);
const QColor CREAM(0xf4, 0xea, 0xd2);
const QColor MARKER_DARK(0x0a, 0x0d, 0x12, 230);

// One cache shared by all map widgets. A std::map never moves its entries when others are added,
// which is why terrain() can hand out references into it.
std::map<std::string, QImage>& terrain_cache() {
    static std::map<std::string, QImage> cache;
    return cache;
}
int g_terrains_made = 0;

}  // namespace

PlanetMap::PlanetMap(Game& game, QWidget* parent) : QWidget(parent), _game(game) {
    Access::describe(this, QAccessible::Graphic, QStringLiteral("Planet map"));
    // This is a copy, so when the player changes planet the map stays on the old one until
    // set_planet is called.
    _planet = game.state().planet;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

const QImage& PlanetMap::terrain(const Game& game, const std::string& planet) {
    auto& cache = terrain_cache();
    auto it = cache.find(planet);
    if (it != cache.end()) return it->second;
    const auto pit = game.db.PLANETS.find(planet);
    // A planet missing from the table still gets a picture, in a fixed sandy tint, and it is
    // cached under its name like the others.
    const QColor tint =
        pit == game.db.PLANETS.end() ? QColor(0xd9, 0xa0, 0x66) : QColor(qs(pit->second.tint));
    ++g_terrains_made;
    return cache.emplace(planet, TerrainImage::make(planet, tint)).first->second;
}

int PlanetMap::terrains_made() {
    return g_terrains_made;
}

// For a player at level 10, a band starting at 8 gives -2 and is dim, 9 or 10 is green, 11 or 12
// takes the accent colour, and 13 or more is red.
QColor PlanetMap::band_color(int d) {
    if (d <= -2) return UI::lightened(UI::DIM, 0.2);
    if (d <= 0) return UI::GREEN;
    if (d <= 2) return UI::ACCENT;
    return UI::RED;
}

void PlanetMap::set_planet(const std::string& planet) {
    // Setting the same planet again keeps the target. A real change drops it, because its
    // coordinates belong to the planet being left.
    if (planet == _planet) return;
    _planet = planet;
    _target.reset();
    _target_id.clear();
    invalidate();
}

void PlanetMap::set_target(std::optional<Vec2> target, const std::string& id) {
    // A point that is not a number would draw nowhere and spread into every distance shown.
    if (target && !finite(*target)) return;
    if (target) target = clamp_map(*target);
    // Compared before the new id is stored below. Moving from one plain point to another leaves
    // the id empty, so the costly still pictures are kept and only the live marks change.
    const bool look = id != _target_id;
    _target = target;
    _target_id = target ? id : std::string();
    // The selected town is drawn in the accent colour, in the still picture.
    if (look) _layers_dirty = true;
    // The whole widget is repainted, since the dashed line to the old or new target may cross any
    // part of the map.
    update();
}

void PlanetMap::begin_trek(Vec2 from, Vec2 to) {
    _trek_from = from;
    _trek_to = to;
    _trek_t = 0.0;
    // Drops a press made before the trek. If the trek ended before the button was released, that
    // release would otherwise count as a tap.
    _pressed = false;
    update();
}

void PlanetMap::set_trek_t(double t) {
    if (!std::isfinite(t)) return;
    // Clamping means a value of -1 gives 0 and does not end the trek; end_trek does that. Any
    // finite value puts the map in trek mode, so begin_trek must have set the two ends first.
    _trek_t = std::clamp(t, 0.0, 1.0);
    update(square().toAlignedRect());
}

void PlanetMap::end_trek() {
    _trek_t = -1.0;
    update();
}

Vec2 PlanetMap::player() const {
    if (_trek_t >= 0.0) {
        const double t = std::clamp(_trek_t, 0.0, 1.0);
        // A straight blend of the two ends: from x 1000 to x 3000 at progress 0.25 the marker
        // stands at 1500.
        return {_trek_from.x + (_trek_to.x - _trek_from.x) * t,
                _trek_from.y + (_trek_to.y - _trek_from.y) * t};
    }
    return _game.world.pos();
}

void PlanetMap::invalidate() {
    _layers_dirty = true;
    update();
}

// ---------------------------------------------------------------- geometry

QRectF PlanetMap::square() const {
    // A view 1000 wide and 400 high gives a side of 400 with its left edge at 300. The top is
    // fixed at 0, and to_view and to_world rely on that by adding no vertical offset.
    const double side = std::max(0, std::min(width(), height()));
    return {(width() - side) / 2.0, 0.0, side, side};
}

// The y axis is flipped, as world y grows upward and view y downward. With a side of 600 the scale
// is 0.05, so world (2000, -1000) lands 400 pixels right of the square's left edge and 350 down.
QPointF PlanetMap::to_view(Vec2 w) const {
    const QRectF sq = square();
    const double k = sq.width() / (2.0 * HALF);
    return {sq.left() + (w.x + HALF) * k, (HALF - w.y) * k};
}

std::optional<Vec2> PlanetMap::to_world(QPointF p) const {
    const QRectF sq = square();
    // An empty square would make the scale 0 and the division below meaningless. The result is not
    // limited to the map: a point beside the square gives a coordinate beyond HALF, and the caller
    // clamps it.
    if (!(sq.width() > 0)) return std::nullopt;
    const double k = sq.width() / (2.0 * HALF);
    return Vec2{(p.x() - sq.left()) / k - HALF, HALF - p.y() / k};
}

// ---------------------------------------------------------------- frames and input

QRect PlanetMap::_pulse_rect() const {
    // Nothing is drawn for the player on another planet, so there is nothing to repaint.
    if (_planet != _game.state().planet) return {};
    const QPointF at = to_view(player());
    // These radii must keep up with _paint_player: the pulse grows to 9 + 24 = 33 units and the
    // target ring to 12 + 3 = 15. The extra 3 units take in the half of the pen that lies outside
    // the circle.
    const double r = u(33) + u(3);
    QRect area = QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r).toAlignedRect();
    if (_target) {
        const QPointF t = to_view(*_target);
        const double tr = u(15) + u(3);
        area |= QRectF(t.x() - tr, t.y() - tr, 2 * tr, 2 * tr).toAlignedRect();
    }
    // Two more pixels on each side take in antialiased edges.
    return area.adjusted(-2, -2, 2, 2);
}

void PlanetMap::advance(double delta) {
    // With reduced motion the markers hold still; a trek still moves the player across.
    if (Motion::reduced() && _trek_t < 0.0) return;
    // The cap keeps the rings from jumping after a stall: a frame of 3 seconds moves the clock by
    // 0.25.
    if (std::isfinite(delta) && delta > 0) _clock += std::min(delta, 0.25);
    // During a trek the player and the line to the target move across the map.
    if (_trek_t >= 0.0) {
        update(square().toAlignedRect());
        return;
    }
    const QRect now = _pulse_rect();
    // The last area is included so that a ring is erased where it stood. If the map has just
    // switched to another planet, the new area is empty and the old one is still cleaned once.
    const QRect both = now | _last_pulse;
    _last_pulse = now;
    if (!both.isEmpty()) update(both);
}

void PlanetMap::mousePressEvent(QMouseEvent* e) {
    e->accept();
    if (_trek_t >= 0.0) return;
    _press = e->position();
    _pressed = true;
}

void PlanetMap::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    // The flag is cleared before any early return, so one press gives at most one tap.
    const bool was = _pressed;
    _pressed = false;
    if (!was || _trek_t >= 0.0) return;
    const QPointF at = e->position();
    // Only the straight distance between press and release counts; a drag that comes back to its
    // start is still a tap.
    if (QLineF(_press, at).length() >= UI::px(TAP_SLOP)) return;
    const std::optional<Vec2> under = to_world(at);
    if (!under || !finite(*under)) return;

    const Settlement* best = nullptr;
    double best_d = UI::px(PICK_RADIUS);
    if (auto it = _game.db.SETTLEMENTS.find(_planet); it != _game.db.SETTLEMENTS.end()) {
        for (const Settlement& st : it->second) {
            // Distance is measured in view pixels, so the reach around a marker stays the same on
            // screen at any map size. The nearest town wins, and of two equally near the first in
            // the list is kept.
            const double d = QLineF(at, to_view({st.x, st.y})).length();
            if (d < best_d) {
                best_d = d;
                best = &st;
            }
        }
    }
    // A picked town gives its own position, not the spot that was touched.
    const Vec2 w = clamp_map(best ? Vec2{best->x, best->y} : *under);
    const std::string id = best ? best->id : std::string();
    // Stored before the signal goes out, so a slot that reads target() sees the new choice.
    set_target(w, id);
    Q_EMIT picked(QPointF(w.x, w.y), qs(id));
}

void PlanetMap::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The remembered area is in the old size's pixels and means nothing after the change.
    _last_pulse = {};
}

// ---------------------------------------------------------------- drawing

void PlanetMap::_ensure_layers(const QRectF& sq) {
    const qreal dpr = devicePixelRatioF();
    // Rounded up so the last partial pixel is kept: a side of 333 at a ratio of 1.5 is 499.5,
    // which makes 500.
    const QSize px(static_cast<int>(std::ceil(sq.width() * dpr)),
                   static_cast<int>(std::ceil(sq.height() * dpr)));
    // The UI scale is compared as well, because markers, captions and line widths depend on it
    // even when the square stays the same.
    if (!_layers_dirty && _base.size() == px && _base.devicePixelRatio() == dpr &&
        _layers_square == sq && _layers_scale == UI::scale())
        return;
    for (QImage* img : {&_base, &_over}) {
        *img = QImage(px, QImage::Format_ARGB32_Premultiplied);
        img->setDevicePixelRatio(dpr);
        // A new QImage holds undefined pixels, and what the painters leave untouched, such as the
        // bevelled corners, must stay see-through.
        img->fill(Qt::transparent);
    }
    {
        QPainter p(&_base);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Shifts the origin so that the paint functions can use the same widget coordinates as
        // to_view.
        p.translate(-sq.left(), -sq.top());
        _paint_base(p, sq);
    }
    {
        QPainter p(&_over);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-sq.left(), -sq.top());
        _paint_over(p, sq);
    }
    _layers_dirty = false;
    _layers_square = sq;
    _layers_scale = UI::scale();
    ++_layers_made;
}

void PlanetMap::paintEvent(QPaintEvent* e) {
    const QRectF sq = square();
    if (sq.width() < 4) return;
    _ensure_layers(sq);
    const QRegion wanted = e->region() & sq.toAlignedRect();
    if (wanted.isEmpty()) return;
    QPainter p(this);
    const qreal dpr = _base.devicePixelRatio();
    // Only the parts asked for are copied: a frame without a trek asks for the two pulses alone,
    // which may lie far apart.
    auto copy = [&](const QImage& layer) {
        for (const QRect& r : wanted) {
            // Aligning to whole pixels can reach past the square: a view 701 wide with a side of
            // 400 starts at 150.5. Cutting back avoids reading outside the picture.
            const QRectF area = QRectF(r) & sq;
            // The source is in picture pixels, relative to the square: with its left at 300 and a
            // ratio of 2, an area starting at 320 is read from 40.
            const QRectF src((area.left() - sq.left()) * dpr, (area.top() - sq.top()) * dpr,
                             area.width() * dpr, area.height() * dpr);
            p.drawImage(area, layer, src);
        }
    };
    copy(_base);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    // Keeps the rings and the target line from spilling out beside the map.
    p.setClipRegion(wanted);
    _paint_player(p);
    p.restore();
    copy(_over);
}

void PlanetMap::_paint_base(QPainter& p, const QRectF& sq) {
    const double s = sq.width();
    const double k = s / (2.0 * HALF);
    QPainterPath frame;
    frame.addPolygon(UI::bevel_rect(sq, u(16)));
    frame.closeSubpath();
    // The clip stays on for the rest of this layer, so circles, routes and captions are cut at the
    // bevel too.
    p.setClipPath(frame);

    p.drawImage(sq, terrain(_game, _planet));

    // The vignette: darker toward the edges, in eight steps.
    p.setBrush(Qt::NoBrush);
    const double band = u(6);
    for (int i = 0; i < 8; ++i) {
        p.setPen(QPen(QColor(0, 0, 0, 13), band, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        const double in = i * band + band / 2;
        p.drawRect(sq.adjusted(in, in, -in, -in));
    }

    // A line every 2000 m.
    p.setPen(QPen(QColor(255, 255, 255, 13), 1));
    // The side spans 12000 m, so its sixths are 2000 m apart. The outer edges are left out.
    for (int i = 1; i <= 5; ++i) {
        const double at = s * i / 6.0;
        p.drawLine(QPointF(sq.left() + at, sq.top()), QPointF(sq.left() + at, sq.bottom()));
        p.drawLine(QPointF(sq.left(), sq.top() + at), QPointF(sq.right(), sq.top() + at));
    }

    const auto towns = _game.db.SETTLEMENTS.find(_planet);
    if (towns == _game.db.SETTLEMENTS.end()) return;

    // Civilisation: denser toward each town's centre, with its outer edge marked.
    for (const Settlement& st : towns->second) {
        const double r = _game.db.settlement_type(st).civ_r * k;
        const QPointF c = to_view({st.x, st.y});
        p.setPen(Qt::NoPen);
        p.setBrush(UI::with_alpha(UI::TEAL, 0.035));
        // The faint discs add up where they overlap: one layer at the rim, five at the centre, for
        // an opacity of about 0.16 there.
        for (double f : {1.0, 0.82, 0.64, 0.46, 0.28}) p.drawEllipse(c, r * f, r * f);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(UI::with_alpha(UI::TEAL, 0.25), u(1.5)));
        p.drawEllipse(c, r, r);
    }

    // Shuttle routes from the starport.
    const Settlement* port = _game.db.starport(_planet);
    if (port) {
        p.setPen(dashed(UI::with_alpha(PALE_SAND, 0.55), u(3), u(10), u(10)));
        for (const Settlement& st : towns->second) {
            // Compared by address, so starport() has to return a pointer into this same list.
            if (&st == port) continue;
            p.drawLine(to_view({port->x, port->y}), to_view({st.x, st.y}));
        }
    }

    // The player's harvesters on this planet.
    p.setPen(Qt::NoPen);
    for (const Harvester& h : _game.state().harvesters) {
        if (h.planet != _planet) continue;
        const QPointF c = to_view({h.x, h.y});
        auto diamond = [&](double d) {
            return QPolygonF{
                {c.x(), c.y() - d}, {c.x() + d, c.y()}, {c.x(), c.y() + d}, {c.x() - d, c.y()}};
        };
        // The larger black diamond goes first and shows as a dark border around the coloured one.
        p.setBrush(Qt::black);
        p.drawPolygon(diamond(u(8)));
        p.setBrush(GameLook::tool_color(_game.db, h.tool));
        p.drawPolygon(diamond(u(6)));
    }

    // Markers come last so that names stay readable over circles, routes and harvesters.
    for (const Settlement& st : towns->second) _paint_marker(p, st, sq);
}

void PlanetMap::_paint_marker(QPainter& p, const Settlement& st, const QRectF& sq) {
    const QPointF c = to_view({st.x, st.y});
    const QColor colour = st.id == _target_id ? UI::ACCENT : CREAM;
    const bool city = st.type == "city";
    p.setPen(Qt::NoPen);
    if (city) {
        auto square_of = [&](double side) {
            return StatBar::_chamfer(QRectF(c.x() - side / 2, c.y() - side / 2, side, side),
                                     side * 0.25);
        };
        p.setBrush(MARKER_DARK);
        p.drawPolygon(square_of(u(30)));
        p.setBrush(colour);
        p.drawPolygon(square_of(u(22)));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(UI::with_alpha(colour, 0.6), u(2)));
        p.drawEllipse(c, u(22), u(22));
    } else if (st.type == "village") {
        p.setBrush(MARKER_DARK);
        p.drawEllipse(c, u(12), u(12));
        p.setBrush(colour);
        p.drawEllipse(c, u(9), u(9));
    } else {
        auto triangle = [&](double up, double side, double down) {
            return QPolygonF{
                {c.x(), c.y() - up}, {c.x() + side, c.y() + down}, {c.x() - side, c.y() + down}};
        };
        p.setBrush(MARKER_DARK);
        p.drawPolygon(triangle(u(14), u(13), u(10)));
        p.setBrush(colour);
        p.drawPolygon(triangle(u(9), u(9), u(7)));
    }

    // The name under the marker and the band under the name; near the bottom edge both go
    // above the marker instead, the band nearest it.
    const QFont name_font = UI::head_font(city ? 20 : 18);
    const QFont band_font = UI::head_font(15);
    const QString name = qs(st.name);
    const QString band = qs(_game.world.band_text(st)) + QStringLiteral(" ") +
                         GameLook::gap_word(st.band[0] - _game.hunt_level());
    double name_y = c.y() + u(city ? 40 : 32);
    double band_y = name_y + u(18);
    // At scale 1 with the bottom at 660, a city at y 600 would have its name at 640, past the
    // limit of 626. The band then goes to 574 and the name to 556.
    if (name_y > sq.bottom() - u(34)) {
        band_y = c.y() - u(26);
        name_y = band_y - u(18);
    }
    auto place_x = [&](const QFont& f, const QString& t) {
        const double w = QFontMetricsF(f).horizontalAdvance(t);
        const double lo = sq.left() + u(4), hi = sq.right() - u(4) - w;
        // Text wider than the square leaves no valid range, and std::clamp requires low not above
        // high, so such a caption starts at the left margin.
        return hi < lo ? lo : std::clamp(c.x() - w / 2, lo, hi);
    };
    outlined(p, {place_x(name_font, name), name_y}, name_font, name, colour);
    outlined(p, {place_x(band_font, band), band_y}, band_font, band,
             band_color(st.band[0] - _game.hunt_level()));
}

void PlanetMap::_paint_over(QPainter& p, const QRectF& sq) {
    const double k = sq.width() / (2.0 * HALF);
    const QFont nf = UI::head_font(22);
    const QFontMetricsF nm(nf);
    const QString north = QStringLiteral("N");
    outlined(p, {sq.center().x() - nm.horizontalAdvance(north) / 2, sq.top() + u(10) + nm.ascent()},
             nf, north, UI::ACCENT);

    // The scale bar: 2 km at this map's scale.
    const double y = sq.bottom() - u(18);
    const double x0 = sq.left() + u(14);
    // 2000 m is a sixth of the side, so 100 pixels on a square of 600.
    const double len = 2000.0 * k;
    p.setPen(QPen(QColor(0, 0, 0, 160), u(5), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x0, y), QPointF(x0 + len, y));
    p.setPen(QPen(Qt::white, u(3), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x0, y), QPointF(x0 + len, y));
    const QFont lf = UI::head_font(15);
    // Lowering the baseline by half the height of a capital centres the label on the bar.
    outlined(p, {x0 + len + u(8), y + QFontMetricsF(lf).capHeight() / 2}, lf,
             QStringLiteral("2 km"), Qt::white);

    // The frame follows the bevel the terrain is cut to.
    const double w = u(2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(UI::lightened(UI::LINE, 0.25), w));
    // Inset by half the pen so the full line width fits inside the picture.
    p.drawPolygon(UI::bevel_rect(sq.adjusted(w / 2, w / 2, -w / 2, -w / 2), u(16)));
}

void PlanetMap::_paint_player(QPainter& p) {
    if (_planet != _game.state().planet) return;
    const QPointF at = to_view(player());
    if (_target) {
        const QPointF t = to_view(*_target);
        p.setBrush(Qt::NoBrush);
        p.setPen(dashed(UI::with_alpha(UI::ACCENT, 0.9), u(2.5), u(8), u(8)));
        p.drawLine(at, t);
        // The radius swings between 9 and 15 units, about once every 1.26 seconds.
        const double r = u(12 + 3 * std::sin(5 * _clock));
        p.setPen(QPen(UI::ACCENT, u(3)));
        p.drawEllipse(t, r, r);
    }
    // One pulse every 1.3 s, growing while it fades.
    const double cycle = 1.3;
    // The fraction of the current cycle: a clock of 3.0 is 0.4 into the third, so the phase is
    // 0.31, the radius 16.4 units and the opacity 0.55. Using floor keeps the phase between 0 and
    // 1 for a negative clock too.
    const double phase = (_clock - cycle * std::floor(_clock / cycle)) / cycle;
    const double pr = u(9 + 24 * phase);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(UI::with_alpha(UI::TEAL, 0.8 * (1.0 - phase)), u(2.5)));
    p.drawEllipse(at, pr, pr);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x06, 0x09, 0x0e));
    p.drawEllipse(at, u(10), u(10));
    p.setBrush(Qt::white);
    p.drawEllipse(at, u(7), u(7));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(UI::TEAL, u(3)));
    p.drawEllipse(at, u(12), u(12));
}
