/*
 * Draws the flight in perspective and turns drags, touches and held keys into steering. The owner
 * calls frame(), which steps the SpaceSim with move_input() unless paused, moves the stars, lets
 * the camera trail the ship and asks for a repaint; paintEvent then draws what the sim holds
 * without stepping it. World positions reach the screen through proj() and scale_at(), which
 * follow the widget's size and the camera, so sizes in pixels elsewhere are multiples of unit().
 * The sim is borrowed and must stay alive while it is set. The sky and planet are cached as
 * pixmaps until the size or tint changes.
 */
#include "screens/space/space_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "kit/access.h"
#include "kit/motion.h"
#include "kit/ui.h"
#include "model/rng.h"
#include "model/space_sim.h"

namespace {

constexpr double PI = std::numbers::pi;

// Unpacks 0xRRGGBB: 0xff5a4a becomes 255, 90, 74. The alpha is held to 0 to 1, so callers may pass
// a computed value that runs slightly past either end.
QColor rgb(uint32_t c, double a = 1.0) {
    QColor q((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
    q.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return q;
}

// Only the alpha is clamped here; the three colour parts must already lie between 0 and 1.
QColor rgbf(double r, double g, double b, double a = 1.0) {
    QColor q;
    q.setRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
              static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return q;
}

// Scales the alpha the colour already has instead of replacing it: half of a half-transparent
// colour is 0.25.
QColor alpha(QColor c, double a) {
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0) * c.alphaF()));
    return c;
}

// An enemy's colour flashed toward white by its hit effect.
QColor hit_blend(uint32_t base, double k) {
    return UI::blend(rgb(base), Qt::white, std::clamp(k, 0.0, 1.0));
}

// This helper and the ones below set both pen and brush themselves and leave them changed, so code
// that draws directly must set its own afterwards.
void disc(QPainter& p, QPointF c, double r, const QColor& col) {
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawEllipse(c, r, r);
}

void ring(QPainter& p, QPointF c, double r, const QColor& col, double width) {
    p.setPen(QPen(col, width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
}

void line(QPainter& p, QPointF a, QPointF b, const QColor& col, double width) {
    p.setPen(QPen(col, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

// A shape given in units of s around c (x right, y down), turned by angle, filled.
template <std::size_t N>
void shape(QPainter& p, QPointF c, double s, double angle, const std::array<QPointF, N>& pts,
           const QColor& col) {
    // A plain rotation, but with y pointing down, so a positive angle turns clockwise on the
    // screen. With s = 10 and a quarter turn, the point (1, 0) lands 10 below c.
    const double ca = std::cos(angle), sa = std::sin(angle);
    std::array<QPointF, N> out;
    for (std::size_t i = 0; i < N; ++i) {
        const double x = pts[i].x() * s, y = pts[i].y() * s;
        out[i] = c + QPointF(x * ca - y * sa, x * sa + y * ca);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawPolygon(out.data(), static_cast<int>(N));
}

// Which directional key a Qt key is: its bit, and the direction it steers.
struct KeyDir {
    int key;
    unsigned bit;
    // Here dy is +1 for up, as in the flight's world, although y on the screen grows downward.
    int dx, dy;
};
// Every key has a bit of its own, so letting go of A while Left is still held keeps the ship
// steering left.
constexpr std::array<KeyDir, 8> KEYS = {{
    {Qt::Key_Left, 1u << 0, -1, 0},
    {Qt::Key_A, 1u << 1, -1, 0},
    {Qt::Key_Right, 1u << 2, 1, 0},
    {Qt::Key_D, 1u << 3, 1, 0},
    {Qt::Key_Up, 1u << 4, 0, 1},
    {Qt::Key_W, 1u << 5, 0, 1},
    {Qt::Key_Down, 1u << 6, 0, -1},
    {Qt::Key_S, 1u << 7, 0, -1},
}};

// The tag that tells _draw_objects which of the sim's lists an index in _order refers to.
enum Kind { k_enemy, k_ring, k_fx, k_ebolt, k_pbolt, k_torp };

}  // namespace

SpaceView::SpaceView(QWidget* parent) : QWidget(parent) {
    Access::describe(this, QAccessible::Animation, QStringLiteral("Flight view"));
    // Qt then does not clear the widget before painting, so the sky pixmap has to cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without this, Qt does not deliver touch events to the widget, and event() could not tell one
    // finger from another.
    setAttribute(Qt::WA_AcceptTouchEvents);
    _make_stars();
    // The list is emptied and refilled on each paint; room reserved once spares most frames from
    // allocating.
    _order.reserve(256);
}

void SpaceView::set_sim(SpaceSim* sim) {
    _sim = sim;
    // Starting from the sim's present hull keeps the first frame from taking it for damage.
    // Without a sim, -1 switches the comparison in frame() off.
    _last_hull = sim ? sim->hull() : -1.0;
    update();
}

void SpaceView::set_tint(const QColor& tint) {
    if (tint == _tint) return;
    _tint = tint;
    update();
}

void SpaceView::_make_stars() {
    // A fixed seed gives the same star field on every run.
    Rng rng(99);
    _stars.resize(STAR_COUNT);
    for (Star& s : _stars) {
        s.x = rng.uniform(-40.0, 40.0);
        s.y = rng.uniform(-30.0, 30.0);
        s.z = rng.uniform(4.0, SpaceSim::FAR);
    }
}

// ---------------------------------------------------------------- geometry

double SpaceView::_base() const {
    // A portrait view is sized by its width; a view wider than the design's shape by its height,
    // so the flight box never runs off the bottom of a landscape window.
    const double by_height = height() * double(UI::DESIGN_WIDTH) / UI::DESIGN_HEIGHT;
    // At least 1, because unit() follows from it and move_input divides by a multiple of unit(); a
    // view with no size yet would otherwise divide by zero.
    return std::max(1.0, std::min<double>(width(), by_height));
}

// Screen pixels per pixel of the design, used for line widths and for limits on drawn sizes.
double SpaceView::unit() const {
    return _base() / UI::DESIGN_WIDTH;
}

// Pixels per world unit at depth z. The factor is chosen so that at the ship's depth PZ, XR world
// units span half the base width. The lower limit of 0.5 keeps objects level with or behind the
// camera from growing without bound or flipping over.
double SpaceView::scale_at(double z) const {
    const double f = 0.5 * _base() * SpaceSim::PZ / SpaceSim::XR;
    return f / std::max(z, 0.5);
}

// The point where distant things converge, centred and 40 % down. A shake moves it by up to 8
// design pixels, at different rates for x and y so that the motion does not follow a straight
// line, and everything placed through proj moves with it.
QPointF SpaceView::_vanish() const {
    const double k = 8.0 * unit() * _shake;
    return {width() / 2.0 + std::sin(61.0 * _t) * k, 0.4 * height() + std::cos(47.0 * _t) * k};
}

// World y grows upward, so it is subtracted. A point CAM_UP above the camera's y falls exactly on
// the vanishing height; lower ones appear beneath it, further down the nearer they are.
QPointF SpaceView::proj(double x, double y, double z) const {
    const double s = scale_at(z);
    return _vanish() + QPointF((x - _camx) * s, (CAM_UP - (y - _camy)) * s);
}

// Invisible from depth 150, half there at 125, and solid from 100 inward.
double SpaceView::fade_in(double z) {
    return std::clamp(1.0 - (z - 100.0) / 50.0, 0.0, 1.0);
}

bool SpaceView::ship_shown() const {
    return _sim && _sim->state() != FlightState::lost;
}

// ---------------------------------------------------------------- steering

QPointF SpaceView::move_input() const {
    QPointF v;
    // A drag gives a graded push: half of STICK_REACH is half strength. The y is negated because a
    // finger moving up has a falling screen y.
    if (_drag_origin) {
        const QPointF d = (_drag_pos - *_drag_origin) / (STICK_REACH * unit());
        v = {d.x(), -d.y()};
    }
    // Held keys replace the drag altogether instead of adding to it.
    if (_keys) {
        int dx = 0, dy = 0;
        for (const KeyDir& k : KEYS)
            if (_keys & k.bit) {
                dx += k.dx;
                dy += k.dy;
            }
        // Opposite keys cancel, and the same direction held on two keys counts once.
        v = {double(std::clamp(dx, -1, 1)), double(std::clamp(dy, -1, 1))};
    }
    // Limits the push to length 1, so right and up together give about 0.71 each and a diagonal is
    // no faster. Shorter pushes stay as they are, and a zero vector does not reach the division.
    const double len = std::hypot(v.x(), v.y());
    if (len > 1.0) v /= len;
    return v;
}

// The result says whether the key steers at all, which lets the screen try its own keys when it
// does not.
bool SpaceView::press_key(int key) {
    for (const KeyDir& k : KEYS)
        if (k.key == key) {
            _keys |= k.bit;
            return true;
        }
    return false;
}

bool SpaceView::release_key(int key) {
    for (const KeyDir& k : KEYS)
        if (k.key == key) {
            _keys &= ~k.bit;
            return true;
        }
    return false;
}

void SpaceView::release_keys() {
    _keys = 0;
}

// With anchor and finger at the same point the input is zero, so touching down alone does not move
// the ship.
void SpaceView::drag_start(QPointF at) {
    _drag_origin = at;
    _drag_pos = at;
}

void SpaceView::drag_move(QPointF at) {
    // Moves can arrive with no drag begun, or after drag_end has cut one short; they must not
    // start one.
    if (!_drag_origin) return;
    _drag_pos = at;
    // The anchor trails the finger at a fixed distance, so turning back takes effect at once.
    const double trail = STICK_TRAIL * unit();
    const QPointF d = _drag_pos - *_drag_origin;
    const double len = std::hypot(d.x(), d.y());
    // Pulls the anchor along the drag line until it is exactly the trail's length away: with a
    // trail of 100 and a finger 150 from the anchor, the anchor moves 50 toward the finger.
    if (len > trail) _drag_origin = _drag_pos - d * (trail / len);
}

void SpaceView::drag_end() {
    _drag_origin.reset();
    // Frees the stick, so the next finger pressed can claim it.
    _touch_id = -1;
}

void SpaceView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) drag_start(e->position());
    e->accept();
}

void SpaceView::mouseMoveEvent(QMouseEvent* e) {
    drag_move(e->position());
    e->accept();
}

void SpaceView::mouseReleaseEvent(QMouseEvent* e) {
    // While a finger owns the stick, a mouse release must not end its drag; only that finger's own
    // release or a cancel does.
    if (e->button() == Qt::LeftButton && _touch_id < 0) drag_end();
    e->accept();
}

// One finger steers at a time. The first one pressed claims the stick by its id and the others are
// passed over, so a second thumb on the view does not disturb the course. A finger already down
// does not take over when the first lifts, as only a fresh press claims it.
bool SpaceView::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* te = static_cast<QTouchEvent*>(e);
            if (e->type() == QEvent::TouchCancel) {
                // The system has taken the touch away and no release will follow, so the drag must
                // end here.
                drag_end();
                e->accept();
                return true;
            }
            for (const QEventPoint& pt : te->points()) {
                if (_touch_id < 0 && pt.state() == QEventPoint::Pressed) {
                    _touch_id = pt.id();
                    drag_start(pt.position());
                } else if (pt.id() == _touch_id) {
                    if (pt.state() == QEventPoint::Released) {
                        drag_end();
                    } else {
                        drag_move(pt.position());
                    }
                }
            }
            e->accept();
            // Qt sends the later updates of a touch only to a widget that accepted its beginning.
            return true;
        }
        default:
            return QWidget::event(e);
    }
}

// ---------------------------------------------------------------- the frame

void SpaceView::frame(double dt) {
    if (!_sim) return;
    // A broken time step counts as zero; a NaN would otherwise stay in the clock and the camera
    // for good.
    if (!std::isfinite(dt) || dt < 0.0) dt = 0.0;
    // This clock also runs while paused, so pulses and the engine glow stay alive behind the pause
    // panel.
    _t += dt;
    if (!paused) {
        // The stars move by the same capped time as the flight, so a stalled frame leaves them
        // where the camera expects them.
        const double step = std::min(dt, SpaceSim::MAX_STEP);
        const QPointF m = move_input();
        _sim->step(step, m.x(), m.y(), true);
        const double dz = 1.6 * SpaceSim::SCROLL * step;
        for (Star& s : _stars) {
            s.z -= dz;
            // A star that has passed the camera returns to the far end with its overshoot kept: z
            // = 1.5 becomes FAR + 1.5. Its x and y do not change, so the field needs no new random
            // numbers.
            if (s.z < 2.0) s.z += SpaceSim::FAR;
        }
    }
    // Only the hull shakes the view; shield hits flash it red and no more.
    if (_last_hull >= 0.0 && _sim->hull() < _last_hull - 0.01) _shake = 1.0;
    _last_hull = _sim->hull();
    // Fades at 3 per second, so a full shake is gone after a third of a second.
    _shake = std::max(0.0, _shake - 3.0 * dt);
    if (Motion::reduced()) _shake = 0.0;
    // The share of the remaining distance the camera covers in this frame: about 0.07 at 60 frames
    // a second. The limit of 1 keeps a long frame from throwing it past its goal.
    const double k = std::clamp(4.0 * dt, 0.0, 1.0);
    // The camera aims for 55 % of the ship's offset, so a ship at 10 draws it to 5.5 and still
    // moves visibly away from the centre.
    _camx += (0.55 * _sim->px() - _camx) * k;
    _camy += (0.55 * _sim->py() - _camy) * k;
    update();
}

// ---------------------------------------------------------------- drawing

void SpaceView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    update();
}

// Paints the sky and the planet once into pixmaps, since gradients and large discs would be costly
// in every frame. Both have the size of the physical pixels and carry the device ratio, so the
// painting below works in logical units and stays sharp on dense screens.
void SpaceView::_make_sky() {
    const qreal dpr = devicePixelRatioF();
    const int w = width(), h = height();
    // At least one pixel each way, because QPainter cannot paint on an empty pixmap.
    _sky =
        QPixmap(QSize(std::max(1, int(std::ceil(w * dpr))), std::max(1, int(std::ceil(h * dpr)))));
    _sky.setDevicePixelRatio(dpr);
    {
        QPainter p(&_sky);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor top = UI::darkened(_tint, 0.9), bottom = rgb(0x04060a);
        for (int i = 0; i < 20; ++i) {
            const double k = i / 20.0;
            // Twenty bands from tint to near black; the extra pixel of height overlaps the next
            // band and hides seams from rounding.
            p.fillRect(QRectF(0, k * h, w, h / 20.0 + 1), UI::blend(top, bottom, k));
        }
        // Five faint discs with radii from 0.55 down to 0.23 of the width lie on one another, so
        // the glow grows stronger toward its centre.
        for (int i = 0; i < 5; ++i)
            disc(p, QPointF(0.25 * w, 0.3 * h), w * (0.55 - 0.08 * i), alpha(_tint, 0.025));
    }
    // The planet moves a little with the camera, so it is drawn once here and placed each frame.
    const double r = 0.36 * w, pad = 4.0 * unit();
    const int side = int(std::ceil(2 * (r + pad)));
    _planet = QPixmap(QSize(int(std::ceil(side * dpr)), int(std::ceil(side * dpr))));
    _planet.setDevicePixelRatio(dpr);
    _planet.fill(Qt::transparent);
    {
        QPainter p(&_planet);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(side / 2.0, side / 2.0);
        disc(p, c, r, UI::darkened(_tint, 0.7));
        // The lit face is clipped to the planet so its offset never shows past the rim.
        QPainterPath clip;
        clip.addEllipse(c, r, r);
        p.setClipPath(clip);
        disc(p, c + QPointF(-0.05 * w, 0.04 * w), 0.34 * w, UI::darkened(_tint, 0.62));
        p.setClipping(false);
        std::array<QPointF, 49> rim;
        // 49 points make 48 segments. With y down, the arc from 0.95 to 1.6 times pi runs from
        // just below the left side over the top to the upper right.
        for (int i = 0; i <= 48; ++i) {
            const double a = PI * (0.95 + (1.6 - 0.95) * i / 48.0);
            rim[i] = c + QPointF(std::cos(a), std::sin(a)) * r;
        }
        p.setPen(QPen(alpha(_tint, 0.5), 3.0 * unit(), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(rim.data(), int(rim.size()));
    }
    // Remembered so that paintEvent can tell when the pixmaps no longer fit.
    _sky_for = size();
    _sky_tint = _tint;
}

void SpaceView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setClipRect(rect());
    const int w = width(), h = height();
    // Made on demand at paint time, so several resizes or a new tint between two paints cost one
    // rebuild.
    if (_sky_for != size() || _sky_tint != _tint) _make_sky();
    p.drawPixmap(0, 0, _sky);
    const double u = unit();
    // The planet shifts against the camera by only 3 units per world unit, which makes it look far
    // away. The signs differ because screen y runs opposite to world y.
    const QPointF pc(0.82 * w - 3 * u * _camx, 0.82 * h + 3 * u * _camy);
    // The logical size, not the pixel count, or the planet would be off centre on a dense screen.
    const QSizeF ps = _planet.deviceIndependentSize();
    p.drawPixmap(pc - QPointF(ps.width() / 2, ps.height() / 2), _planet);

    p.setRenderHint(QPainter::Antialiasing);
    _draw_stars(p);
    _drawn = 0;
    if (!_sim) return;
    _draw_objects(p);
    if (ship_shown()) _draw_ship(p);
    // Drawn over the whole scene, at most a quarter opaque for a flash of 1; only the stick comes
    // on top.
    if (_sim->flash() > 0.0) p.fillRect(rect(), rgbf(1.0, 0.15, 0.1, 0.25 * _sim->flash()));
    if (_drag_origin) _draw_stick(p);
}

void SpaceView::_draw_stars(QPainter& p) const {
    for (const Star& s : _stars) {
        // A star is a streak between its own depth and 6 units beyond. Perspective makes it short
        // far away and long near the camera, which gives the feeling of speed.
        const QPointF a = proj(s.x, s.y, s.z + 6.0), b = proj(s.x, s.y, s.z);
        // Opacity rises from 0.06 for the farthest stars toward 0.6 for the nearest.
        const double op = 0.6 * std::clamp(1.0 - s.z / SpaceSim::FAR, 0.1, 1.0);
        const double wd = std::clamp(0.05 * scale_at(s.z), 1.0, 3.0) * unit();
        p.setPen(QPen(QColor(255, 255, 255, int(255 * op)), wd, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(a, b);
    }
}

// Paints from back to front, so nearer things cover farther ones. The lists hold different types,
// so small records of depth, kind and index are sorted instead of the objects.
void SpaceView::_draw_objects(QPainter& p) {
    const SpaceSim& s = *_sim;
    _order.clear();
    for (int i = 0; i < int(s.enemies().size()); ++i)
        _order.push_back({s.enemies()[i].z, k_enemy, i});
    for (int i = 0; i < int(s.pickups().size()); ++i)
        _order.push_back({s.pickups()[i].z, k_ring, i});
    for (int i = 0; i < int(s.fx().size()); ++i) _order.push_back({s.fx()[i].z, k_fx, i});
    for (int i = 0; i < int(s.ebolts().size()); ++i)
        _order.push_back({s.ebolts()[i].z, k_ebolt, i});
    for (int i = 0; i < int(s.pbolts().size()); ++i)
        _order.push_back({s.pbolts()[i].z, k_pbolt, i});
    for (int i = 0; i < int(s.torps().size()); ++i) _order.push_back({s.torps()[i].z, k_torp, i});
    // Stable, so things at equal depth keep the order in which they were added and do not flicker
    // over one another from frame to frame.
    std::stable_sort(_order.begin(), _order.end(),
                     [](const Ref& a, const Ref& b) { return a.z > b.z; });

    const double u = unit();
    for (const Ref& r : _order) {
        const double S = scale_at(r.z);
        switch (r.kind) {
            case k_enemy:
                _draw_enemy(p, r.i);
                break;
            case k_fx:
                _draw_effect(p, r.i);
                break;
            case k_ring: {
                const Pickup& k = s.pickups()[r.i];
                const QPointF c = proj(k.x, k.y, k.z);
                ring(p, c, 2.0 * S, rgb(0xe8f4ff, 0.9), std::max(2.0 * u, 0.24 * S));
                ring(p, c, 1.64 * S, rgb(0x9fd8ff, 0.5), std::max(1.0 * u, 0.1 * S));
                break;
            }
            case k_ebolt: {
                const EnemyBolt& b = s.ebolts()[r.i];
                const QPointF c = proj(b.x, b.y, b.z);
                // The limits keep a distant bolt visible as a dot and stop a close one from
                // filling the view; the other shots below are held in the same way.
                const double rad = std::clamp(0.25 * S, 2.0 * u, 14.0 * u);
                // The tail ends where the bolt was 0.05 time units ago, 3 units deeper, so it
                // points back the way the shot came.
                line(p, proj(b.x - 0.05 * b.vx, b.y - 0.05 * b.vy, b.z + 3.0), c,
                     rgbf(1.0, 0.3, 0.25, 0.6), 1.6 * rad);
                disc(p, c, rad, rgb(0xff5a4a));
                disc(p, c, 0.5 * rad, rgb(0xffd0c0));
                break;
            }
            case k_pbolt: {
                const PlayerBolt& b = s.pbolts()[r.i];
                line(p, proj(b.x, b.y, b.z), proj(b.x, b.y, b.z + 7.0), rgb(0x7dffb0),
                     std::clamp(0.18 * S, 1.5 * u, 9.0 * u));
                break;
            }
            case k_torp: {
                const LaunchedTorpedo& t = s.torps()[r.i];
                const QPointF c = proj(t.x, t.y, t.z);
                const double rad = std::clamp(0.5 * S, 4.0 * u, 18.0 * u);
                disc(p, c, 1.8 * rad, rgbf(1.0, 0.6, 0.2, 0.25));
                disc(p, c, rad, rgb(0xffb050));
                break;
            }
        }
        // Counts every entry of the list, including enemies that _draw_enemy leaves out as too
        // small or not yet faded in.
        ++_drawn;
    }
}

void SpaceView::_draw_enemy(QPainter& p, int i) const {
    const Enemy& e = _sim->enemies()[i];
    const double S = scale_at(e.z), s = S * e.r;
    const double a = fade_in(e.z);
    // Skips what would be under a pixel in radius or fully transparent. It returns before save(),
    // so the painter's state stays balanced.
    if (s < 1.0 || a <= 0.0) return;
    const QPointF c = proj(e.x, e.y, e.z);
    p.save();
    // Applies to all the parts of the enemy at once; the restore() at the end keeps it from
    // reaching the next object.
    p.setOpacity(a);
    switch (e.type) {
        case EnemyType::fighter: {
            const QColor col = hit_blend(0xe0604f, e.hitfx);
            static const std::array<QPointF, 6> dart = {
                {{0, -0.6}, {1, 0.1}, {0.35, 0.2}, {0, 0.6}, {-0.35, 0.2}, {-1, 0.1}}};
            shape(p, c, s, 0.4 * std::sin(2.0 * e.t), dart, col);
            disc(p, c, 0.2 * s, rgbf(1.0, 0.85, 0.4));
            break;
        }
        case EnemyType::gunship:
        case EnemyType::bturret: {
            const QColor col = hit_blend(0xb06ad8, e.hitfx);
            std::array<QPointF, 6> hex;
            for (int k = 0; k < 6; ++k) {
                const double ang = (k * 60.0 + 30.0) * PI / 180.0;
                // Corners at 30, 90, 150 degrees and so on, with the height squeezed to 0.7.
                hex[k] = {std::cos(ang), 0.7 * std::sin(ang)};
            }
            shape(p, c, s, 0.0, hex, UI::darkened(col, 0.2));
            p.fillRect(QRectF(c.x() - 1.3 * s, c.y() - 0.12 * s, 2.6 * s, 0.24 * s),
                       UI::darkened(col, 0.45));
            disc(p, c, 0.3 * s, rgbf(1.0, 0.4, 0.5));
            break;
        }
        case EnemyType::rock: {
            const QColor col = hit_blend(0x8a7a6a, 0.6 * e.hitfx);
            // The outline comes from the rock's own seed, so each keeps its shape frame to frame.
            Rng rng(static_cast<uint64_t>(e.seed));
            std::array<QPointF, 9> lump;
            for (int k = 0; k < 9; ++k) {
                const double ang = 2.0 * PI * k / 9.0 + e.rot;
                const double d = rng.uniform(0.7, 1.05);
                lump[k] = {std::cos(ang) * d, std::sin(ang) * d};
            }
            shape(p, c, s, 0.0, lump, col);
            disc(p, c + QPointF(-0.25 * s, -0.2 * s), 0.22 * s, UI::darkened(col, 0.3));
            break;
        }
        case EnemyType::boss: {
            const QColor col = hit_blend(0x707a88, 0.7 * e.hitfx);
            const double w = e.kind == BossKind::dreadnought ? 1.7 : 1.3;
            // Not static like the bridge below, because its width depends on the kind of boss.
            const std::array<QPointF, 6> hull = {
                {{-w, 0.1}, {-0.5, -0.45}, {0.5, -0.45}, {w, 0.1}, {0.6, 0.45}, {-0.6, 0.45}}};
            shape(p, c, s, 0.0, hull, col);
            static const std::array<QPointF, 3> bridge = {
                {{-0.4, -0.45}, {0, -0.85}, {0.4, -0.45}}};
            shape(p, c, s, 0.0, bridge, UI::darkened(col, 0.25));
            for (double side : {-1.0, 1.0}) {
                // Subtracting 0.08, half the strip's width, centres it: for w = 1.3 the strips lie
                // around -0.975 and +0.975.
                const double left = side * 0.75 * w - 0.08;
                p.fillRect(QRectF(c.x() + left * s, c.y() + 0.05 * s, 0.16 * s, 0.5 * s),
                           UI::darkened(col, 0.4));
            }
            disc(p, c, 0.24 * s, rgb(e.shielded ? 0x60a0ff : 0xff5060));
            // The core pulses between 0.2 and 1 of the boss's own opacity, which is put back
            // before the shield ring is drawn.
            p.setOpacity(a * (0.6 + 0.4 * std::sin(8.0 * _t)));
            disc(p, c, 0.12 * s, Qt::white);
            p.setOpacity(a);
            if (e.shielded) ring(p, c, 0.5 * s, rgb(0x80c8ff, 0.6), 3.0 * unit());
            break;
        }
    }
    p.restore();
}

void SpaceView::_draw_effect(QPainter& p, int i) const {
    const Effect& f = _sim->fx()[i];
    // Progress from 0 to 1 over 0.9 s. The shapes below grow with k and fade with 1 - k, so an
    // effect that lives longer than that is simply invisible.
    const double k = std::clamp(f.t / 0.9, 0.0, 1.0);
    const double s = scale_at(f.z) * f.size;
    const QPointF c = proj(f.x, f.y, f.z);
    const QColor col = rgb(f.col);
    const double u = unit();
    switch (f.kind) {
        case FxKind::boom:
            disc(p, c, s * (0.4 + 1.4 * k), alpha(col, 0.5 * (1 - k)));
            disc(p, c, s * (0.2 + 0.6 * k), rgbf(1, 1, 0.8, 0.8 * (1 - k)));
            p.setPen(QPen(alpha(col, 1 - k), 2.0 * u, Qt::SolidLine, Qt::RoundCap));
            for (int r = 0; r < 8; ++r) {
                // Adding the size turns the eight rays, so bursts of different sizes do not look
                // alike.
                const double ang = 2.0 * PI * r / 8.0 + f.size;
                const QPointF d(std::cos(ang), std::sin(ang));
                // The ray travels outward and lengthens: halfway through it reaches from 0.4 to
                // 1.1 times the effect's size.
                p.drawLine(c + d * (s * 0.8 * k), c + d * (s * (1.8 * k + 0.2)));
            }
            break;
        case FxKind::blast:
            disc(p, c, s * (0.3 + 1.2 * k), rgbf(1, 0.6, 0.2, 0.35 * (1 - k)));
            ring(p, c, s * (0.3 + 1.4 * k), rgbf(1, 0.9, 0.6, 1 - k), 4.0 * u);
            break;
        case FxKind::ring:
            ring(p, c, s * (1 + k), alpha(col, 1 - k), 3.0 * u);
            break;
        case FxKind::spark:
            disc(p, c, std::max(3.0 * u, s * (0.5 + k)), alpha(col, 1 - k));
            break;
    }
}

// Draws the aiming boxes first, so the ship lies over them, and then the ship from back to front:
// glow, wings, fins, body, canopy. All its solid parts share one centre, scale and angle, so they
// turn as one piece.
void SpaceView::_draw_ship(QPainter& p) const {
    const SpaceSim& sim = *_sim;
    const double u = unit();
    // Reticles: where the cannons point, near and far.
    const double depths[2] = {SpaceSim::PZ + 16.0, SpaceSim::PZ + 34.0};
    const double alphas[2] = {0.7, 0.45};
    for (int i = 0; i < 2; ++i) {
        // Both boxes take the ship's x and y at greater depths. Perspective moves them toward the
        // vanishing point, and the line through the two shows where a shot will go.
        const QPointF c = proj(sim.px(), sim.py(), depths[i]);
        const double hs = std::clamp(scale_at(depths[i]), 10.0 * u, 40.0 * u);
        const QColor col = rgb(0x7dffb0, alphas[i]);
        p.setPen(QPen(col, 2.0 * u));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(c.x() - hs, c.y() - hs, 2 * hs, 2 * hs));
        p.setPen(QPen(col, 1.5 * u));
        p.drawLine(c - QPointF(0.4 * hs, 0), c + QPointF(0.4 * hs, 0));
    }

    const QPointF c = proj(sim.px(), sim.py(), SpaceSim::PZ);
    const double s = 1.1 * scale_at(SpaceSim::PZ);
    double angle = 0.9 * sim.bank();
    // Adds two full turns over a roll: nothing while roll_t equals ROLL_TIME, one turn at half of
    // it, and nearly two as it reaches zero. Ending on whole turns means the ship does not jump
    // when the roll stops.
    if (sim.roll_t() > 0.0) angle += 2.0 * PI * 2.0 * (1.0 - sim.roll_t() / SpaceSim::ROLL_TIME);
    // During a flash the hull changes colour 30 times a second, on the odd counts of the clock.
    const bool flicker = sim.flash() > 0.0 && (static_cast<int64_t>(_t * 30.0) % 2) == 1;
    const QColor hull = rgb(flicker ? 0xff8070 : 0xdfe8f2);
    const QColor trim = rgb(0x4fd1e8);

    disc(p, c + QPointF(0, 0.1 * s), 0.28 * s,
         rgbf(0.4, 0.8, 1.0, 0.35 + 0.15 * std::sin(30 * _t)));
    static const std::array<QPointF, 6> wings = {
        {{-1.6, 0.15}, {-0.25, -0.25}, {0.25, -0.25}, {1.6, 0.15}, {0.3, 0.25}, {-0.3, 0.25}}};
    shape(p, c, s, angle, wings, UI::darkened(hull, 0.15));
    static const std::array<QPointF, 3> fin_r = {{{1.45, 0.12}, {1.6, -0.55}, {1.3, 0.05}}};
    static const std::array<QPointF, 3> fin_l = {{{-1.45, 0.12}, {-1.6, -0.55}, {-1.3, 0.05}}};
    shape(p, c, s, angle, fin_r, trim);
    shape(p, c, s, angle, fin_l, trim);
    static const std::array<QPointF, 5> body = {
        {{0, -0.75}, {0.3, -0.05}, {0.22, 0.35}, {-0.22, 0.35}, {-0.3, -0.05}}};
    shape(p, c, s, angle, body, hull);
    static const std::array<QPointF, 3> canopy = {{{0, -0.5}, {0.14, -0.15}, {-0.14, -0.15}}};
    shape(p, c, s, angle, canopy, UI::lightened(trim, 0.2));
    if (sim.roll_t() > 0.0) ring(p, c, 1.9 * s, rgb(0x9ff0ff, 0.5), 3.0 * u);
}

void SpaceView::_draw_stick(QPainter& p) const {
    const double u = unit(), reach = STICK_REACH * u;
    const QPointF o = *_drag_origin;
    ring(p, o, reach, QColor(255, 255, 255, int(0.18 * 255)), 3.0 * u);
    QPointF d = _drag_pos - o;
    const double len = std::hypot(d.x(), d.y());
    // The knob stays within the ring although the finger may be farther off. This matches
    // move_input, where a push beyond the reach counts as full strength.
    if (len > reach) d *= reach / len;
    disc(p, o + d, 22.0 * u, QColor(255, 255, 255, int(0.22 * 255)));
}
