/*
 * Animates and paints a fight between two figures. The setters and `hit` store state and ask for a
 * repaint, `advance` moves the clock and fades what `hit` started, and `paintEvent` turns that
 * state into a picture. Positions are worked out on demand from the widget's size, the lunges and
 * the species, so painting and repaint planning use the same points. Frames are kept cheap by a
 * cached pixmap for sky and ground, texts rendered once, and repaints limited to the strip below
 * `moving_top`. That strip depends on the creature's reach, which is measured during a paint.
 */
#include "screens/arena.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <algorithm>
#include <cmath>

#include "kit/access.h"
#include "kit/stat_bar.h"
#include "kit/ui.h"
#include "model/db.h"
#include "screens/creature_art.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// A remainder that is never negative, for positions that wrap around: std::fmod keeps the sign
// of the dividend, which would put a stroke that drifted past the left edge off the scene.
double floored_mod(double a, double b) {
    // Written as a negation so that a NaN divisor is caught along with zero and negative ones.
    if (!(b > 0.0)) return 0.0;
    const double r = a - b * std::floor(a / b);
    // Rounding can push r up to b: for a = -1e-20 and b = 100 the sum comes out as exactly 100,
    // which has to wrap to 0.
    return r >= b ? 0.0 : r;
}

const QColor NEAR_BLACK_BLUE(0x05, 0x08, 0x12);
const QColor SLATE(0x3a, 0x44, 0x52);
const QColor PALE_GREY(0xd8, 0xdc, 0xe0);
const QColor HAT_AMBER(0x7a, 0x52, 0x1c);
const QColor BARREL_GREY(0x8a, 0x92, 0x9c);
const QColor STOCK_BROWN(0x6b, 0x45, 0x26);
const QColor BLADE_PALE(0xe8, 0xee, 0xf4);

void line(QPainter& p, const QColor& c, double width, QPointF a, QPointF b) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

}  // namespace

Arena::Arena(const DB& db, QWidget* parent) : QWidget(parent), _db(db) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt no longer clears the background first, so `paintEvent` must cover the whole area it is
    // asked for; the still pixmap does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _texts.reserve(32);
    _crit_font = UI::bold_font(34);
    _text_font = UI::bold_font(28);
}

double Arena::stroke_x(int i, double t, double w) {
    // Strokes are 97 pixels apart and drift 6 pixels a second. With w = 400 the cycle is 460 wide:
    // stroke 0 at t = 10 gives -60, which wraps to 400 and starts at 370.
    return floored_mod(97.0 * i - 6.0 * t, w + 60.0) - 30.0;
}

void Arena::set_species(const std::string& id) {
    // An id missing from the table is kept too: it is announced as written, and `paintEvent` then
    // draws no creature.
    _species = id;
    const auto sp = _db.SPECIES.find(id);
    Access::describe(this, QAccessible::Animation,
                     QStringLiteral("Fight with ") +
                         QString::fromStdString(sp == _db.SPECIES.end() ? id : sp->second.name));
    update();
}

void Arena::set_tint(const QColor& tint) {
    // An invalid colour leaves the old tint in place. A changed one is noticed by `_ensure_still`
    // at the next paint, which redraws the cached layers.
    if (tint.isValid()) _tint = tint;
    update();
}

void Arena::set_dead(bool dead) {
    _dead = dead;
    update();
}

void Arena::set_weapon_speed(double speed) {
    _weapon_speed = speed;
    update();
}

double Arena::k_for(double h) {
    // A height of 470 gives 1. At 300 the ratio is 0.64 and is held at 0.8; at 940 it is 2 and is
    // held at 1.7.
    return std::clamp(h / 470.0, 0.8, 1.7);
}

void Arena::advance(double dt) {
    // Zero, negative and NaN steps change nothing and ask for no repaint.
    if (!(dt > 0.0)) return;
    _t += dt;
    for (int s = 0; s < 2; ++s) {
        // Starting from 1, a flash is gone after 0.25 seconds and a lunge after 0.2.
        _flash[s] = std::max(0.0, _flash[s] - 4.0 * dt);
        _lunge[s] = std::max(0.0, _lunge[s] - 5.0 * dt);
    }
    for (Floating& f : _texts) f.age += dt;
    // Removed texts no longer count in `moving_top`, but `_last_top` still covers where they
    // stood, so the repaint below wipes them.
    _texts.erase(std::remove_if(_texts.begin(), _texts.end(),
                                [](const Floating& f) { return f.age >= TEXT_LIFE; }),
                 _texts.end());
    _update_moving();
}

void Arena::_update_moving() {
    const double top = moving_top();
    // Rounded down so that a partly covered pixel row is repainted as well. Qt joins the areas
    // asked for until the next paint, so several calls between two frames lose nothing.
    const int from = std::max(0, int(std::floor(std::min(top, _last_top))));
    _last_top = top;
    update(QRect(0, from, width(), height() - from));
}

void Arena::hit(Side side, const QString& text, const QColor& colour) {
    // `side` is the one the text concerns, so the one that struck is the opposite figure.
    const Side other = side == player ? creature : player;
    const bool gain = text.startsWith(u'+');
    // A miss or a dodge was a blow that struck nothing; a "+" is a heal or a meal, not a blow.
    if (!gain && text != QLatin1String("miss") && text != QLatin1String("dodge"))
        _flash[side] = 1.0;
    // A miss still shows the attacker's movement, so it lunges without a flash.
    if (!gain) _lunge[other] = 1.0;
    // A blow, its critical number and the effect it left come in one step, and all texts rise
    // at one speed: a new text starts at the lowest height a line clear of every text still
    // rising over this side, and keeps that distance until it goes.
    const double line = text_line();
    // The count check below keeps writes inside this array.
    double rises[64];
    int n = 0;
    for (const Floating& f : _texts)
        if (f.side == side && n < 64) rises[n++] = rise_of(f);
    // The search below climbs from the lowest text upward, so it needs the heights in ascending
    // order.
    std::sort(rises, rises + n);
    // With a line of 40 and texts at 10 and 95, the first pushes lift to 50; the second is 45
    // above that, so the search stops and the new text starts at 50. Had the second stood at 70,
    // the gap would be too small and lift would become 110.
    double lift = 0.0;
    for (int i = 0; i < n; ++i) {
        if (rises[i] - lift >= line) break;  // the gap below this text is room enough
        if (lift - rises[i] < line) lift = rises[i] + line;
    }
    _texts.push_back({side, text, colour, 0.0, _rng.uniform(-30.0, 30.0), lift, {}, {}});
    // `_draw_texts` just copies the picture, so it must exist before the next paint. The repaint
    // request comes last so that `moving_top` counts the new text.
    _make_picture(_texts.back());
    _update_moving();
}

double Arena::text_line() const {
    // Measured with the larger of the two fonts, so the spacing holds for both kinds of text.
    return 0.85 * QFontMetricsF(_crit_font).height();
}

QPointF Arena::hunter_pos() const {
    const double k = this->k(), g = 0.66 * height();
    // As the lunge falls from 1 to 0 the sine goes from 0 up to 1 and back, so the figure steps
    // out and returns without a jump. At k = 1 it is 40 pixels out when the lunge is 0.5.
    const double l = 40.0 * k * std::sin(_lunge[player] * PI);
    return {0.22 * width() + l, g};
}

QPointF Arena::creature_pos() const {
    const double k = this->k(), g = 0.66 * height(), G = g + 30.0 * k;
    const double l = 40.0 * k * std::sin(_lunge[creature] * PI);
    // These defaults give a usable point for texts even when the species is unknown. At k = 1 and
    // size 1 the creature's point is 1.25 * 52 = 65 pixels above the ground line, or 37.5 for a
    // serpent. The 1.25 is the scale handed to `draw_creature` and has to change with it.
    double size = 1.0, lift = 52.0;
    if (auto it = _db.SPECIES.find(_species); it != _db.SPECIES.end()) {
        size = it->second.size;
        if (it->second.shape == "serpent") lift = 30.0;
    }
    return {0.66 * width() - l, G - 1.25 * k * size * lift};
}

double Arena::moving_top() const {
    const double h = height(), k = k_for(h);
    const double G = 0.66 * h + 30.0 * k;
    // The far hills reach 116 k above the ground line at their highest; the hunter's hat 106 k
    // above the feet as it bobs, with a margin for the smoothing.
    double top = std::min(G - 116.0 * k, hunter_pos().y() - 110.0 * k) - 2.0;
    // Until the creature's reach is measured for what it is now (at the next paint), all of it.
    const bool measured =
        _reach >= 0.0 && _reach_species == _species && _reach_k == k && _reach_dead == _dead;
    // Zero means a repaint of the full height. This method is const and cannot fill the cache
    // itself.
    top = measured ? std::min(top, creature_pos().y() - _reach) : 0.0;
    const double line = text_line();
    // Indexed by `Side`, so the order must follow the enum: player, then creature.
    const QPointF at[2] = {hunter_pos(), creature_pos()};
    for (const Floating& f : _texts)
        top = std::min(top, at[f.side].y() - 120.0 * k - rise_of(f) - 1.5 * line - 4.0);
    return std::max(0.0, top);
}

double Arena::_creature_reach() {
    const double k = this->k();
    // Species, scale and pose are the cache's keys; anything else that came to alter the
    // creature's outline would have to join them.
    if (_reach >= 0.0 && _reach_species == _species && _reach_k == k && _reach_dead == _dead)
        return _reach;
    _reach_species = _species;
    _reach_k = k;
    _reach_dead = _dead;
    // An unknown species ends with a reach of 0 rather than -1, so it counts as measured and does
    // not force full repaints.
    _reach = 0.0;
    const auto it = _db.SPECIES.find(_species);
    if (it == _db.SPECIES.end()) return _reach;
    // Recorded, not drawn, at moments over six seconds: every motion of a creature repeats
    // within that.
    double top = 0.0;
    for (int i = 0; i < 32; ++i) {
        QPicture pic;
        QPainter pp(&pic);
        CreatureArt::draw_creature(pp, QPointF(0, 0), 1.25 * k, it->second, 0.2 * i, 0.0, _dead);
        // Recording has to be finished before the picture's bounds are read.
        pp.end();
        top = std::min(top, double(pic.boundingRect().top()));
    }
    // The foot point was at y = 0, so the top is negative: -84 becomes a reach of 90, with 6
    // pixels of margin.
    _reach = -top + 6.0;
    return _reach;
}

void Arena::_ensure_still() {
    const qreal dpr = devicePixelRatioF();
    const QSize px = size() * dpr;
    // Compared in device pixels, so moving to a screen with another pixel ratio also redraws the
    // layers.
    if (!_still.isNull() && _still.size() == px && _still.devicePixelRatio() == dpr &&
        _still_tint == _tint)
        return;
    const double w = width(), h = height();
    const double G = 0.66 * h + 30.0 * k_for(h);
    _still = QPixmap(px);
    // Set before the painter opens, so the drawing below can use the widget's logical coordinates.
    _still.setDevicePixelRatio(dpr);
    _still.fill(UI::darkened(_tint, 0.70));
    QPainter p(&_still);
    p.setRenderHint(QPainter::Antialiasing);
    _draw_sky(p, w, G);
    _draw_ground_bands(p, w, h, G);
    _still_tint = _tint;
    ++_stills_made;
}

void Arena::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double w = width(), h = height();
    const double k = k_for(h);
    const double G = 0.66 * h + 30.0 * k;

    _ensure_still();
    // Measured here so that the next `moving_top` can return a tight strip instead of 0.
    _creature_reach();
    p.drawPixmap(0, 0, _still);
    p.setRenderHint(QPainter::Antialiasing);
    _draw_hills(p, w, G, k);
    _draw_ground_marks(p, w, G, k);

    const QPointF hunter = hunter_pos();
    const QPointF beast = creature_pos();
    // The shadows follow the figures sideways but stay at ground height.
    p.setPen(Qt::NoPen);
    p.setBrush(UI::with_alpha(Qt::black, 0.35));
    p.drawEllipse(QPointF(hunter.x(), G - 2), 34 * k, 8 * k);
    p.drawEllipse(QPointF(beast.x(), G), 70 * k, 12 * k);

    _draw_hunter(p, hunter, k);
    if (auto it = _db.SPECIES.find(_species); it != _db.SPECIES.end())
        CreatureArt::draw_creature(p, beast, 1.25 * k, it->second, _t, _flash[creature], _dead);

    _draw_texts(p, k);

    // Drawn last to lie over everything, and inset by 1 so that the 2 pixel pen stays inside the
    // widget.
    p.setPen(QPen(UI::LINE, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(StatBar::_close(StatBar::_chamfer(QRectF(1, 1, w - 2, h - 2), UI::px(16))));
}

void Arena::_draw_sky(QPainter& p, double w, double G) const {
    const QColor top = UI::darkened(_tint, 0.88), low = UI::darkened(_tint, 0.55);
    for (int i = 0; i < 24; ++i) {
        // Squaring u holds the upper colour longer: band 12 of 24 blends at 0.25 instead of 0.5.
        // Each band is one pixel too tall, which hides seams at fractional edges.
        const double u = i / 24.0;
        const double y0 = G * i / 24.0, y1 = G * (i + 1) / 24.0;
        p.fillRect(QRectF(0, y0, w, y1 - y0 + 1), UI::blend(top, low, u * u));
    }
    const double k = k_for(height());
    const QPointF sun(0.86 * w, 0.2 * G);
    p.setPen(Qt::NoPen);
    const QColor glow = UI::lightened(_tint, 0.30);
    // Discs shrink from 70 k to 25 k in radius while their opacity grows from 0.022 to 0.132, so
    // the stacked layers brighten toward the sun.
    for (int i = 0; i < 6; ++i) {
        p.setBrush(UI::with_alpha(glow, 0.022 * (i + 1)));
        const double r = 16 * k + (6 - i) * 9 * k;
        p.drawEllipse(sun, r, r);
    }
    p.setBrush(UI::lightened(_tint, 0.45));
    p.drawEllipse(sun, 15 * k, 15 * k);
}

void Arena::_draw_hills(QPainter& p, double w, double G, double k) const {
    for (int layer = 0; layer < 2; ++layer) {
        // The noise stays within -1 and 1, so a layer peaks at base - amp: 70 + 46 = 116 k above
        // the ground for the far one and 38 + 28 = 66 k for the near one. `moving_top` relies on
        // the 116.
        const double base = G - (70 - 32 * layer) * k;
        const double amp = (46 - 18 * layer) * k;
        const double d = _t * (2 + 3 * layer);
        QPointF pts[31];
        for (int j = 0; j <= 28; ++j) {
            const double x = w * j / 28.0;
            const double n = 0.6 * std::sin((x + d) * 0.011 + 2 * layer) +
                             0.4 * std::sin((x + d) * 0.027 + layer);
            pts[j] = QPointF(x, base - amp * (0.5 + 0.5 * n));
        }
        // Two corners on the ground line close the 29 ridge points into a filled shape.
        pts[29] = QPointF(w, G);
        pts[30] = QPointF(0, G);
        p.setPen(Qt::NoPen);
        p.setBrush(UI::blend(UI::darkened(_tint, 0.8 - 0.08 * layer), NEAR_BLACK_BLUE, 0.35));
        p.drawPolygon(pts, 31);
    }
}

void Arena::_draw_ground_bands(QPainter& p, double w, double h, double G) const {
    p.fillRect(QRectF(0, G, w, h - G), UI::darkened(_tint, 0.70));
    for (int i = 1; i <= 6; ++i) {
        const double y0 = G + (h - G) * (i - 1) / 6.0, y1 = G + (h - G) * i / 6.0;
        p.fillRect(QRectF(0, y0, w, y1 - y0 + 1), UI::with_alpha(Qt::black, 0.07 * i));
    }
}

void Arena::_draw_ground_marks(QPainter& p, double w, double G, double k) const {
    // Drawn after the hills, whose polygons reach down to G and would cover the line's upper half.
    line(p, UI::darkened(_tint, 0.25), 2, QPointF(0, G), QPointF(w, G));
    const QColor mark = UI::with_alpha(UI::darkened(_tint, 0.45), 0.7);
    for (int i = 0; i < 9; ++i) {
        const double x = stroke_x(i, _t, w);
        const double y = G + 16 + (i % 3) * 28 * k;
        p.setPen(QPen(mark, 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x, y), QPointF(x + 22 + 10 * (i % 3), y));
    }
}

void Arena::_draw_hunter(QPainter& p, QPointF foot, double k) const {
    p.save();
    p.translate(foot);
    p.scale(k, k);
    // Torso, head, hat and arm share this sway while the legs stay planted. The hat's top at -104
    // thus rises to -106, which `moving_top` allows for.
    const double bob = 2.0 * std::sin(3.0 * _t);
    const double f = std::clamp(_flash[player], 0.0, 1.0);
    line(p, SLATE, 9, {-8, -10}, {-14, 26});
    line(p, SLATE, 9, {8, -10}, {14, 26});
    const QColor coat = UI::blend(UI::darkened(UI::TEAL, 0.35), UI::RED, 0.6 * f);
    const QPointF body[4] = {{-20, -62 + bob}, {20, -62 + bob}, {24, -4}, {-24, -4}};
    p.setPen(Qt::NoPen);
    p.setBrush(coat);
    p.drawPolygon(body, 4);
    const QColor skin = UI::blend(PALE_GREY, UI::RED, f);
    p.setBrush(skin);
    p.drawEllipse(QPointF(0, -78 + bob), 14, 14);
    p.setBrush(HAT_AMBER);
    p.drawRect(QRectF(-22, -92 + bob, 44, 6));
    p.drawRect(QRectF(-12, -104 + bob, 24, 14));
    const QPointF hand(30, -44 + bob);
    line(p, UI::darkened(skin, 0.2), 7, {8, -54 + bob}, hand);
    if (gun()) {
        line(p, BARREL_GREY, 6, hand + QPointF(-14, 4), hand + QPointF(46, -4));
        line(p, STOCK_BROWN, 7, hand + QPointF(-14, 4), hand + QPointF(-22, 14));
    } else {
        line(p, BLADE_PALE, 5, hand, hand + QPointF(30, -26));
        line(p, STOCK_BROWN, 7, hand + QPointF(-4, 4), hand + QPointF(6, -6));
    }
    p.restore();
}

void Arena::_make_picture(Floating& f) const {
    const QFont& font = f.text.endsWith(u'!') ? _crit_font : _text_font;
    QPainterPath path;
    // The origin is the start of the baseline, so the letters lie mostly at negative y.
    path.addText(QPointF(0, 0), font, f.text);
    // The outline's pen reaches 2 pixels past the letters, and smoothing one more.
    const QRect box = path.boundingRect().adjusted(-3, -3, 3, 3).toAlignedRect();
    const qreal dpr = devicePixelRatioF();
    f.picture = QPixmap(box.size() * dpr);
    f.picture.setDevicePixelRatio(dpr);
    f.picture.fill(Qt::transparent);
    // The text stands centred over its point.
    f.picture_at =
        QPointF(box.topLeft()) - QPointF(QFontMetricsF(font).horizontalAdvance(f.text) / 2, 0);
    QPainter p(&f.picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the box's corner to the pixmap's origin; `picture_at` carries the opposite shift, less
    // half the text's advance.
    p.translate(-box.topLeft());
    // The outline goes first, so the fill then covers the half of the pen that lies inside the
    // letters.
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(f.color);
    p.drawPath(path);
}

void Arena::_draw_texts(QPainter& p, double k) const {
    if (_texts.empty()) return;
    const QPointF at[2] = {hunter_pos(), creature_pos()};
    for (const Floating& f : _texts) {
        const QPointF base = at[f.side] + QPointF(f.offset * k, -120 * k - rise_of(f));
        // Copied at whole pixels, which keeps the copy a plain blend.
        const QPointF corner = base + f.picture_at;
        // Fully opaque until an age of 0.3 seconds, 0.5 at 0.8, and down to about 0.2 when
        // `advance` removes the text.
        p.setOpacity(std::clamp(1.3 - f.age, 0.0, 1.0));
        p.drawPixmap(QPoint(int(std::lround(corner.x())), int(std::lround(corner.y()))), f.picture);
    }
    // `paintEvent` draws the border with this same painter next, and it must not inherit a text's
    // fading.
    p.setOpacity(1.0);
}
