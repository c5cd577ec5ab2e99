/*
 * Draws a creature from its species record and shows it as a small still picture. paintEvent hands
 * the painter to a cache keyed by species and dead flag, and _paint makes the picture: background
 * bands first, then draw_creature, then the border. draw_creature picks one of three body plans,
 * each painted back to front so that later shapes cover earlier ones. The setters drop the cached
 * picture only when a value really changes. Body plans use figure units with y pointing down and
 * the head at negative x, so a living creature faces left.
 */
#include "screens/creature_art.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "kit/access.h"
#include "kit/stat_bar.h"
#include "kit/ui.h"
#include "model/db.h"

namespace {

constexpr double PI = 3.14159265358979323846;

const QColor FLASH_RED(0xff, 0x3a, 0x2e);
const QColor EYE_BLACK(0x10, 0x10, 0x14);
const QColor PALE_GREY(0xd8, 0xdc, 0xe0);
const QColor ELITE_GOLD(0xf5, 0xc8, 0x42);

QColor colour_of(const std::string& hex) {
    const QColor c(QString::fromStdString(hex));
    // A colour string that Qt cannot parse falls back to the dim colour, so a bad table entry
    // still gives a drawable figure.
    return c.isValid() ? c : UI::DIM;
}

void stroke(QPainter& p, const QColor& c, double width, QPointF a, QPointF b) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

void fill(QPainter& p, const QColor& c, const QPolygonF& poly) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(poly);
}

void disc(QPainter& p, const QColor& c, QPointF at, double r) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(at, r, r);
}

// A polygon of figure points (in figure units around o), multiplied by s.
QPolygonF shape(QPointF o, double s, std::initializer_list<QPointF> pts) {
    QPolygonF poly;
    poly.reserve(static_cast<int>(pts.size()));
    // Only the offset is scaled; o is already in painter coordinates. With o.x 100, s 0.5 and q.x
    // -12 the point lands at x 94.
    for (QPointF q : pts) poly << o + q * s;
    return poly;
}

void draw_quad(QPainter& p, QPointF m, double s, double t, double bob, const QColor& body,
               const QColor& dark, bool dead) {
    const QPointF b = m + QPointF(0, bob);
    // The legs stand at x -38, -13, 12 and 37. The phase step of 1.7 radians keeps them from
    // swinging together, and only the foot end moves, by up to 5 units.
    for (int i = 0; i < 4; ++i) {
        const double w = dead ? 0.0 : 5.0 * std::sin(6.0 * t + 1.7 * i);
        stroke(p, dark, 9 * s, b + QPointF(-38 + 25 * i, 20) * s,
               b + QPointF(-38 + 25 * i + w, 52) * s);
    }
    stroke(p, dark, 7 * s, b + QPointF(48, -6) * s, b + QPointF(78, -20 + 6 * std::sin(3 * t)) * s);
    // Painted after the legs and the tail so that it hides the ends where they join the body.
    fill(p, body, CreatureArt::ellipse(b, 58 * s, 32 * s));
    fill(p, UI::lightened(body, 0.12),
         CreatureArt::ellipse(b + QPointF(-8, -14) * s, 40 * s, 12 * s));
    const QPointF h = b + QPointF(-62, -20) * s;
    fill(p, dark, shape(h, s, {{4, -14}, {16, -38}, {18, -10}}));
    fill(p, body, CreatureArt::ellipse(h, 24 * s, 19 * s));
    fill(p, UI::lightened(body, 0.08),
         CreatureArt::ellipse(h + QPointF(-20, 6) * s, 12 * s, 9 * s));
    disc(p, EYE_BLACK, h + QPointF(-6, -5) * s, 4 * s);
}

void draw_avian(QPainter& p, QPointF m, double s, double t, double bob, const QColor& body,
                const QColor& dark, bool dead) {
    const QPointF b = m + QPointF(0, 2 * bob);
    // Between -26 and 26, so the tip of the far wing travels from y -34 to y -86 while its root
    // stays put.
    const double beat = dead ? 0.0 : 26.0 * std::sin(9.0 * t);
    stroke(p, dark, 5 * s, b + QPointF(-6, 26) * s, b + QPointF(-10, 54) * s);
    stroke(p, dark, 5 * s, b + QPointF(10, 26) * s, b + QPointF(12, 54) * s);
    fill(p, dark, shape(b, s, {{-10, -6}, {40, -60 - beat}, {70, -30 - beat / 2}, {26, 2}}));
    fill(p, dark, shape(b, s, {{30, 0}, {76, 14}, {70, -6}}));
    fill(p, body, CreatureArt::ellipse(b, 38 * s, 26 * s, -0.2));
    const QPointF h = b + QPointF(-40, -26) * s;
    fill(p, body, CreatureArt::ellipse(h, 17 * s, 15 * s));
    fill(p, UI::blend(UI::ACCENT, body, 0.3), shape(h, s, {{-12, -4}, {-36, 6}, {-10, 8}}));
    disc(p, EYE_BLACK, h + QPointF(-4, -4) * s, 3.5 * s);
    // The near wing goes on last, over the body, and follows the same beat at 0.8 of its reach.
    fill(p, UI::lightened(body, 0.15), shape(b, s, {{-14, -10}, {30, -52 - 0.8 * beat}, {18, -4}}));
}

void draw_serpent(QPainter& p, QPointF m, double s, double t, const QColor& body, bool dead) {
    const QColor odd = UI::darkened(body, 0.12);
    // Runs from the tail end (i 8, x 90, radius 9) to the front (i 0, x -70, radius 26), so each
    // disc overlaps the one behind it. Halfway, at i 4, the radius is 17.5.
    for (int i = 8; i >= 0; --i) {
        const double u = i / 8.0;
        double y = 14.0 * std::sin(3.0 * t + 0.8 * i);
        // Alive, the front rears up; dead, it lies flat but still sways.
        if (!dead) y -= 20.0 * (1.0 - u) * (1.0 - u);
        disc(p, i % 2 == 0 ? body : odd, m + QPointF(-70 + 20 * i, y + 10) * s,
             (26 + (9 - 26) * u) * s);
    }
    // Uses the same sine as segment 0, which keeps the head moving in step with the front of the
    // body.
    const QPointF h = m + QPointF(-78, -12 + 14 * std::sin(3 * t)) * s;
    fill(p, UI::lightened(body, 0.10), CreatureArt::ellipse(h, 30 * s, 20 * s));
    fill(p, PALE_GREY, shape(h, s, {{6, -14}, {26, -40}, {20, -10}}));
    disc(p, dead ? EYE_BLACK : FLASH_RED, h + QPointF(-8, -6) * s, 4.5 * s);
}

}  // namespace

CreatureArt::CreatureArt(const DB& db, QWidget* parent) : QWidget(parent), _db(db) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt does not erase the widget before painting, so the background bands in _paint have to
    // cover the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(UI::px(150), UI::px(104));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CreatureArt::set_species(const std::string& id) {
    if (id == _species) return;
    _species = id;
    const auto sp = _db.SPECIES.find(id);
    Access::describe(this, QAccessible::Graphic,
                     QString::fromStdString(sp == _db.SPECIES.end() ? id : sp->second.name));
    _cache.clear();
    update();
}

void CreatureArt::set_dead(bool dead) {
    if (dead == _dead) return;
    _dead = dead;
    _cache.clear();
    update();
}

QSize CreatureArt::sizeHint() const {
    return {UI::px(150), UI::px(104)};
}

QSize CreatureArt::minimumSizeHint() const {
    return sizeHint();
}

double CreatureArt::still_scale(double w, double h, double species_size) {
    // In a 220 by 150 view a species of size 1.5 gets scale 0.67, which draw_creature multiplies
    // back to 1. One of size 0.5 gets 1.33 and ends at 0.67.
    return std::min(w / 220.0, h / 150.0) / std::max(0.75, species_size);
}

QPolygonF CreatureArt::ellipse(QPointF c, double rx, double ry, double rot) {
    QPolygonF poly;
    poly.reserve(25);
    const double cr = std::cos(rot), sr = std::sin(rot);
    for (int i = 0; i < 24; ++i) {
        const double a = 2.0 * PI * i / 24.0;
        const double x = rx * std::cos(a), y = ry * std::sin(a);
        poly << QPointF(c.x() + x * cr - y * sr, c.y() + x * sr + y * cr);
    }
    // Repeating the first point closes the outline for polylines as well, and makes up the 25
    // points reserved.
    poly << poly.front();
    return poly;
}

void CreatureArt::draw_creature(QPainter& p, QPointF m, double scale, const Species& sp, double t,
                                double flash, bool dead, double mark_top) {
    const double s = scale * sp.size;
    QColor body = colour_of(sp.color);
    if (dead) body = UI::darkened(body, 0.55);
    // The flash is mixed in after the dead darkening and before the shade is derived, so legs,
    // tail and far wing redden with the body.
    body = UI::blend(body, FLASH_RED, std::clamp(flash, 0.0, 1.0));
    const QColor dark = UI::darkened(body, 0.35);
    const double bob = dead ? 0.0 : 3.0 * s * std::sin(4.0 * t);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A fallen beast lies on its back; a serpent has no back to lie on.
    if (dead && sp.shape != "serpent") {
        // Turns the figure half a circle about m itself; without the two translations it would
        // swing around the painter's origin.
        p.translate(m);
        p.rotate(180.0);
        p.translate(-m);
    }
    if (sp.shape == "avian")
        draw_avian(p, m, s, t, bob, body, dark, dead);
    else if (sp.shape == "serpent")
        draw_serpent(p, m, s, t, body, dead);
    else
        draw_quad(p, m, s, t, bob, body, dark, dead);
    p.restore();

    if (sp.elite && !dead) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const double r = 10 * scale;
        // The radius follows the scale without the species' size, so marks match across species.
        // In a 150 by 104 view at size 1, 80 units up would be y 2.9; the limit moves the centre
        // to 9.8, which leaves the tip 3 below mark_top, room for the pen.
        const QPointF c(m.x(), std::max(m.y() - 80 * s, mark_top + r + 3));
        QPolygonF ring{c + QPointF(0, -r), c + QPointF(r, 0), c + QPointF(0, r),
                       c + QPointF(-r, 0)};
        p.setPen(QPen(ELITE_GOLD, 3));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(StatBar::_close(ring));
        p.restore();
    }
}

void CreatureArt::paintEvent(QPaintEvent*) {
    QPainter p(this);
    _cache.paint(p, this, _dead ? 1 : 0, QString::fromStdString(_species),
                 [this](QPainter& pp) { _paint(pp); });
}

void CreatureArt::_paint(QPainter& p) const {
    const double w = width(), h = height();
    const auto it = _db.SPECIES.find(_species);
    const Species* sp = it == _db.SPECIES.end() ? nullptr : &it->second;
    const QColor target = sp ? UI::darkened(colour_of(sp->color), 0.75) : UI::LINE;
    const QColor top(0x06, 0x08, 0x0c);
    for (int i = 0; i < 8; ++i) {
        const double y0 = h * i / 8.0, y1 = h * (i + 1) / 8.0;
        // Each band is one unit taller than its share, so fractional edges leave no seams; the
        // next band paints over the excess.
        p.fillRect(QRectF(0, y0, w, y1 - y0 + 1), UI::blend(top, target, 0.8 * i / 8.0));
    }
    if (sp) {
        const double S = still_scale(w, h, sp->size);
        draw_creature(p, QPointF(w / 2, h / 2 + 8 * S), S, *sp, 0.0, 0.0, _dead, 0.0);
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(UI::LINE, 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the one-pixel line on whole pixels, which keeps the straight
    // sides sharp and inside the widget.
    p.drawPolyline(StatBar::_close(StatBar::_chamfer(QRectF(0.5, 0.5, w - 1, h - 1), UI::px(8))));
}
