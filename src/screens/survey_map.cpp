#include "screens/survey_map.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>
#include <algorithm>
#include <array>
#include <cmath>

#include "kit/access.h"
#include "kit/motion.h"
#include "kit/ui.h"
#include "model/world.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// Heat stops from an empty reading to a full one, evenly spaced: the cold end stays close to the
// panel colour so that thin ground recedes, and the rich end turns warm.
const std::array<QColor, 7>& heat_stops() {
    static const std::array<QColor, 7> stops{{
        QColor(0x16, 0x1e, 0x2b),  // very dark blue-grey
        QColor(0x10, 0x42, 0x4a),  // dark teal
        QColor(0x1f, 0x8e, 0x88),  // teal
        QColor(0x3c, 0xb3, 0x7c),  // sea green
        QColor(0xe6, 0xbe, 0x45),  // gold
        QColor(0xf0, 0x86, 0x3a),  // orange
        QColor(0xf0, 0x4e, 0x6c),  // red-pink
    }};
    return stops;
}

// Where the row of pixel centres at height y crosses the edge from a to b. A row through a vertex
// counts on one side of it only, and an edge is worked out the same way whichever way round it
// comes, so two shapes that share an edge meet on it without a gap or an overlap.
bool crossing(QPointF a, QPointF b, double y, double* x) {
    if (a.y() > b.y()) std::swap(a, b);
    if (!(y >= a.y() && y < b.y())) return false;
    *x = a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
    return true;
}

// The stretch of that row inside a convex polygon, or false when the row misses it.
bool row_span(const QPointF* pts, int n, double y, double* left, double* right) {
    int found = 0;
    for (int i = 0; i < n; ++i) {
        double x = 0;
        if (!crossing(pts[i], pts[(i + 1) % n], y, &x)) continue;
        *left = found ? std::min(*left, x) : x;
        *right = found ? std::max(*right, x) : x;
        ++found;
    }
    return found >= 2;
}

}  // namespace

SurveyMap::SurveyMap(QWidget* parent) : QWidget(parent) {
    Access::describe(this, QAccessible::Graphic, QStringLiteral("Survey map"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    _anim.setTimerType(Qt::PreciseTimer);
    _anim.setInterval(FRAME_MS);
    connect(&_anim, &QTimer::timeout, this, [this] { _frame(); });
    _since.start();
}

QColor SurveyMap::heat(double value) {
    if (value < 0) return QColor(0x05, 0x07, 0x0a);
    const double t = std::clamp(value / 100.0, 0.0, 1.0) * 6.0;
    const int k = std::min(5, static_cast<int>(t));
    return UI::blend(heat_stops()[k], heat_stops()[k + 1], t - k);
}

int SurveyMap::peak_index(const std::vector<double>& grid) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(grid.size()); ++i)
        if (best < 0 || grid[i] > grid[best]) best = i;
    return best;
}

void SurveyMap::set_survey(const SurveyRecord& rec) {
    _survey = rec;
    _peak = has_survey() ? peak_index(_survey.grid) : -1;
    setAccessibleDescription(_peak >= 0 ? QStringLiteral("Richest reading %1 %")
                                              .arg(int(std::lround(_survey.grid[size_t(_peak)])))
                                        : QStringLiteral("No survey"));
    _layer_dirty = true;
    _update_animation();
    update();
}

void SurveyMap::set_player(Vec2 p) {
    if (p == _player) return;
    _player = p;
    // Without a survey the player is not drawn.
    if (has_survey()) _update_square();
}

void SurveyMap::set_markers(std::vector<Marker> markers) {
    _markers = std::move(markers);
    _layer_dirty = true;
    _update_square();
}

void SurveyMap::set_tool_color(const QColor& c) {
    if (c == _tool_color) return;
    _tool_color = c;
    _update_square();
}

QRect SurveyMap::_drawn_rect() const {
    // The outline's pen reaches past the square by half its width, and smoothing one more.
    const int m = static_cast<int>(std::ceil(_outline_pen() / 2 + 1));
    return square().toAlignedRect().adjusted(-m, -m, m, m) & rect();
}

double SurveyMap::_bevel() const {
    return UI::pxf(14);
}

double SurveyMap::_outline_pen() const {
    return std::max(1.5, UI::pxf(2));
}

void SurveyMap::_update_square() {
    update(_drawn_rect());
}

void SurveyMap::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A new size (or a new scale with it) draws every still picture again at the next paint.
    _layer_dirty = true;
}

QRectF SurveyMap::square() const {
    const double side = std::max(0, std::min(width(), height()));
    return {(width() - side) / 2.0, (height() - side) / 2.0, side, side};
}

int SurveyMap::reading_px() const {
    return std::max(UI::px(11), static_cast<int>(cell_side() * 0.3));
}

QPointF SurveyMap::to_map(Vec2 w) const {
    const QRectF sq = square();
    if (!has_survey() || _survey.range <= 0) return sq.center();
    const double c = sq.width() / N;
    const double k = c / World::survey_step(_survey);  // pixels per metre
    const double r = _survey.range;
    return {sq.left() + 0.5 * c + (w.x - (_survey.center.x - r)) * k,
            sq.top() + 0.5 * c + ((_survey.center.y + r) - w.y) * k};
}

Vec2 SurveyMap::to_world(QPointF p) const {
    const QRectF sq = square();
    if (!has_survey() || _survey.range <= 0 || sq.width() <= 0) return _player;
    const double c = sq.width() / N;
    const double k = World::survey_step(_survey) / c;  // metres per pixel
    const double r = _survey.range;
    return {_survey.center.x - r + (p.x() - sq.left() - 0.5 * c) * k,
            _survey.center.y + r - (p.y() - sq.top() - 0.5 * c) * k};
}

Vec2 SurveyMap::cell_world(int i, int j) const {
    return World::survey_cell(_survey, i, j);
}

// ---------------------------------------------------------------- animation

void SurveyMap::_update_animation() {
    // Only a live survey moves (the sweep, the pulses); the idle prompt is still.
    const bool want = has_survey() && isVisible();
    // With reduced motion the scope stands still at its last frame.
    if (Motion::reduced()) {
        _anim.stop();
        return;
    }
    if (want && !_anim.isActive())
        _anim.start();
    else if (!want && _anim.isActive())
        _anim.stop();
}

void SurveyMap::_frame() {
    // Every paint draws the map at its clock, so what the screen shows is the last frame's clock:
    // only what moves is drawn again, where the sweep and the pulses were and where they are now.
    // Everything else on the map is copied from the still pictures when a neighbour asks.
    // Under a full-screen view nothing of the map is painted (the window stops its updates).
    if (!updatesEnabled()) return;
    const double was = _clock;
    _clock = _since.elapsed() / 1000.0;
    update(_moving(was, _clock));
}

QRegion SurveyMap::_moving(double from, double to) const {
    if (!has_survey()) return {};
    const QRectF sq = square();
    const QRect bounds = _drawn_rect();
    QRegion r;
    // The sweep's wedges of both clocks are one wedge from the trailing edge of the first to the
    // leading line of the second, from the player out past the square's edge.
    const QPointF at = to_map(_player);
    const double reach = sq.width() * 1.5;
    const double lead = sweep_angle(to);
    double turn = lead - sweep_angle(from);
    turn -= 360.0 * std::floor(turn / 360.0);
    const double span = SWEEP_TRAIL + turn;
    if (span > 170.0) {
        r += bounds;
    } else {
        auto far = [&](double degrees) {
            const double a = degrees * PI / 180.0;
            return at + QPointF(std::cos(a), std::sin(a)) * reach;
        };
        // The leading line is 2 units wide and smoothed: a band of room ahead of it, the way the
        // sweep turns.
        const double a0 = lead * PI / 180.0;
        const QPointF ahead = QPointF(-std::sin(a0), std::cos(a0)) * (UI::pxf(2) + 2);
        constexpr int ARC = 8;
        std::array<QPointF, ARC + 4> wedge;
        wedge[0] = at;
        wedge[1] = at + ahead;
        wedge[2] = far(lead) + ahead;
        for (int k = 0; k <= ARC; ++k) wedge[3 + std::size_t(k)] = far(lead - span * k / ARC);
        // The wedge is drawn again in bands that follow its slant: each band as wide as the
        // wedge is within it. One rectangle round the whole wedge would be twice its area.
        double top = at.y(), bottom = at.y();
        for (const QPointF& q : wedge) {
            top = std::min(top, q.y());
            bottom = std::max(bottom, q.y());
        }
        const int y0 = std::max(bounds.top(), int(std::floor(top)) - 1);
        const int y1 = std::min(bounds.bottom() + 1, int(std::ceil(bottom)) + 1);
        constexpr int BANDS = 8;
        for (int b = 0; b < BANDS && y1 > y0; ++b) {
            const int ya = y0 + (y1 - y0) * b / BANDS, yb = y0 + (y1 - y0) * (b + 1) / BANDS;
            if (yb <= ya) continue;
            // The widest the wedge is between the band's edges: at a corner inside the band or
            // where an edge crosses the band's top or bottom.
            double lo = 1e300, hi = -1e300;
            for (std::size_t i = 0; i < wedge.size(); ++i) {
                const QPointF a = wedge[i], c = wedge[(i + 1) % wedge.size()];
                if (a.y() >= ya && a.y() <= yb) {
                    lo = std::min(lo, a.x());
                    hi = std::max(hi, a.x());
                }
                for (const double y : {double(ya), double(yb)}) {
                    if ((a.y() - y) * (c.y() - y) > 0 || a.y() == c.y()) continue;
                    const double x = a.x() + (y - a.y()) * (c.x() - a.x()) / (c.y() - a.y());
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
            if (lo > hi) continue;
            const int left = int(std::floor(lo)) - 1, right = int(std::ceil(hi)) + 1;
            r += QRect(left, ya, right - left, yb - ya) & bounds;
        }
    }
    // The pulse around the player and the player's own dot, which lies over the sweep.
    const double pr = _player_radius(sq) * 5.0 + UI::pxf(4);
    r += QRectF(at.x() - pr, at.y() - pr, 2 * pr, 2 * pr).toAlignedRect() & bounds;
    // The peak's outline pulses; its glow reaches half its widest pen outside the box.
    if (_peak >= 0) {
        const double c = sq.width() / N;
        const QRectF cell(sq.left() + (_peak % N) * c, sq.top() + double(_peak / N) * c, c, c);
        const double g = UI::pxf(6);
        r += cell.adjusted(-g, -g, g, g).toAlignedRect() & bounds;
    }
    return r;
}

SkyFace SurveyMap::sky_face() const {
    const QRectF sq = square();
    SkyFace face;
    // The whole pixels within the square.
    face.inside = QRect(QPoint(int(std::ceil(sq.left())), int(std::ceil(sq.top()))),
                        QPoint(int(std::floor(sq.right())) - 1, int(std::floor(sq.bottom())) - 1));
    face.corner = int(std::ceil(_bevel()));
    // The cells are opaque; the prompt's face lets a little of the sky through.
    face.through = has_survey() ? 0.0 : 1.0 - IDLE_FILL;
    return face;
}

double SurveyMap::sweep_angle(double clock) {
    // Once round every four seconds, on a floored phase so that it never runs backwards.
    const double turns = clock / 4.0;
    return (turns - std::floor(turns)) * 360.0;
}

double SurveyMap::_player_radius(const QRectF& sq) const {
    return std::max(UI::pxf(5), sq.width() / 90.0);
}

void SurveyMap::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    _update_animation();
}

void SurveyMap::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    _update_animation();
}

// ---------------------------------------------------------------- input

void SurveyMap::mousePressEvent(QMouseEvent* e) {
    _press = e->position();
    _pressed = true;
    e->accept();
}

void SurveyMap::mouseReleaseEvent(QMouseEvent* e) {
    const bool was = _pressed;
    _pressed = false;
    if (!was || !has_survey()) return;
    const QPointF at = e->position();
    if (QLineF(_press, at).length() > TAP_SLOP) return;
    const QRectF sq = square();
    if (!sq.contains(at) || sq.width() <= 0) return;
    const double c = sq.width() / N;
    const int i = std::clamp(static_cast<int>((at.x() - sq.left()) / c), 0, N - 1);
    const int j = std::clamp(static_cast<int>((at.y() - sq.top()) / c), 0, N - 1);
    const Vec2 w = cell_world(i, j);
    Q_EMIT cell_tapped(QPointF(w.x, w.y));
    e->accept();
}

// ---------------------------------------------------------------- drawing

void SurveyMap::paintEvent(QPaintEvent* e) {
    const QRectF sq = square();
    if (sq.width() < 4) return;
    // A star twinkling behind the empty bands beside the square asks for nothing drawn here.
    if (!e->region().intersects(_drawn_rect())) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath frame;
    frame.addPolygon(UI::bevel_rect(sq, _bevel()));
    frame.closeSubpath();
    const qreal dpr = devicePixelRatioF();
    if (!has_survey()) {
        // The picture covers the square and the outline's reach beyond it, on whole pixels so
        // that it lands exactly where direct drawing would.
        const QRect held = _drawn_rect();
        const QSize px(static_cast<int>(std::ceil(held.width() * dpr)),
                       static_cast<int>(std::ceil(held.height() * dpr)));
        // Without a survey the map has no scale to place the player on; the prompt holds the
        // middle. Nothing of it moves, so it is drawn once per size.
        if (_idle.size() != px || _idle.devicePixelRatio() != dpr || _idle_square != sq) {
            _idle_square = sq;
            _idle = QImage(px, QImage::Format_ARGB32_Premultiplied);
            _idle.setDevicePixelRatio(dpr);
            _idle.fill(Qt::transparent);
            QPainter ip(&_idle);
            ip.setRenderHint(QPainter::Antialiasing);
            ip.translate(-held.left(), -held.top());
            ip.save();
            ip.setClipPath(frame);
            _paint_idle(ip, sq);
            ip.restore();
            ip.setBrush(Qt::NoBrush);
            ip.setPen(QPen(UI::LINE, _outline_pen()));
            ip.drawPath(frame);
            ++_layers_made;
        }
        p.drawImage(QPointF(held.topLeft()), _idle);
        return;
    }
    // The picture of the idle prompt is not needed while a survey shows.
    _idle = QImage();
    // The cells, their numbers and the markers change only with the survey, the markers or
    // the size: they are drawn once into a layer and copied every frame.
    const QSize cells(static_cast<int>(std::ceil(sq.width() * dpr)),
                      static_cast<int>(std::ceil(sq.height() * dpr)));
    if (_layer_dirty || _layer.size() != cells || _layer_scale != UI::scale()) {
        _layer_scale = UI::scale();
        _layer = QImage(cells, QImage::Format_ARGB32_Premultiplied);
        _layer.setDevicePixelRatio(dpr);
        _layer.fill(Qt::transparent);
        QPainter lp(&_layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.translate(-sq.left(), -sq.top());
        lp.setClipPath(frame);
        _paint_grid(lp, sq);
        _layer_dirty = false;
        ++_layers_made;
    }
    _make_pulses(sq);
    // A frame asks for a few rectangles: each is drawn on its own under a rectangular clip,
    // which copies pictures row by row, where one clip of them all would cut every row into
    // spans. A paint cut into many pieces (stars twinkling over the bands) is drawn in one.
    const QRegion& region = e->region();
    const QRegion parts = region.rectCount() <= 16 ? region : QRegion(region.boundingRect());
    for (const QRect& part : parts) _paint_moving(p, sq, part);
    p.setClipping(false);
    for (const QRect& part : parts) _paint_outline(p, frame, part);
}

void SurveyMap::_paint_moving(QPainter& p, const QRectF& sq, const QRect& part) {
    // The bevelled corners are cut out of the cached cells once and out of the sweep's slices
    // by geometry, so the square is the clip.
    const QRectF inside = QRectF(part) & sq;
    if (inside.isEmpty()) return;
    p.setClipRect(inside);
    p.drawImage(sq.topLeft(), _layer);
    if (_peak >= 0 && _peak_rect.intersects(part)) {
        const double pulse = 0.5 + 0.5 * std::sin(_clock * 4.0);
        const int step = static_cast<int>(std::lround(pulse * (PEAK_STEPS - 1)));
        p.drawImage(QPointF(_peak_rect.topLeft()), _peak_picture(step));
    }
    _paint_sweep(p, sq, part);
    if (_ring_rect.intersects(part)) {
        const double cycles = _clock / 1.6;
        const int step =
            static_cast<int>(std::lround((cycles - std::floor(cycles)) * RING_STEPS)) % RING_STEPS;
        p.drawImage(QPointF(_ring_rect.topLeft()), _ring_picture(step));
    }
    if (_dot_rect.intersects(part)) p.drawImage(QPointF(_dot_rect.topLeft()), _dot);
}

namespace {

// A transparent picture of a rectangle of the widget, at the widget's pixel ratio.
QImage canvas(const QRect& r, qreal dpr) {
    QImage img(static_cast<int>(std::ceil(r.width() * dpr)),
               static_cast<int>(std::ceil(r.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    return img;
}

}  // namespace

void SurveyMap::_make_pulses(const QRectF& sq) {
    const qreal dpr = devicePixelRatioF();
    const double u = UI::scale();
    const bool same_look = _pulses_scale == u && _pulses_dpr == dpr;
    _pulses_scale = u;
    _pulses_dpr = dpr;
    if (!same_look || _peak_for != _peak || _peak_square != sq) {
        _peak_for = _peak;
        _peak_square = sq;
        _peak_steps.assign(PEAK_STEPS, QImage());
        _peak_rect = QRect();
        if (_peak >= 0) {
            const double c = sq.width() / N;
            const QRectF cell(sq.left() + (_peak % N) * c, sq.top() + double(_peak / N) * c, c, c);
            // A corner cell's outline follows the map's bevel.
            const double a = UI::pxf(3), b = UI::pxf(6);
            _peak_box = QPolygonF(cell.adjusted(a, a, -a, -a))
                            .intersected(UI::bevel_rect(sq.adjusted(a, a, -a, -a), UI::pxf(12)));
            _peak_inner = QPolygonF(cell.adjusted(b, b, -b, -b))
                              .intersected(UI::bevel_rect(sq.adjusted(b, b, -b, -b), UI::pxf(10)));
            // The glow reaches half its widest pen outside the box.
            const double g = UI::pxf(6);
            _peak_rect = cell.adjusted(-g, -g, g, g).toAlignedRect();
        }
    }
    const QPointF at = to_map(_player);
    if (!same_look || _player_at != at || _player_color != _tool_color || _player_square != sq) {
        _player_at = at;
        _player_color = _tool_color;
        _player_square = sq;
        _ring_steps.assign(RING_STEPS, QImage());
        const double r = _player_radius(sq);
        // The widest ring and half its pen, and the smoothing round it.
        const double ring = r * 5.0 + 1.25 * u + 2;
        _ring_rect = QRectF(at.x() - ring, at.y() - ring, 2 * ring, 2 * ring).toAlignedRect();
        const double dot = r * 1.9 + 1.5 * u + 2;
        _dot_rect = QRectF(at.x() - dot, at.y() - dot, 2 * dot, 2 * dot).toAlignedRect();
        _dot = canvas(_dot_rect, dpr);
        QPainter dp(&_dot);
        dp.setRenderHint(QPainter::Antialiasing);
        dp.translate(-_dot_rect.topLeft());
        dp.setPen(QPen(_tool_color, 3 * u));
        dp.setBrush(QColor(0, 0, 0, 120));
        dp.drawEllipse(at, r * 1.9, r * 1.9);
        dp.setPen(Qt::NoPen);
        dp.setBrush(Qt::white);
        dp.drawEllipse(at, r, r);
    }
}

const QImage& SurveyMap::_peak_picture(int step) {
    QImage& img = _peak_steps[std::size_t(std::clamp(step, 0, PEAK_STEPS - 1))];
    if (!img.isNull()) return img;
    const double pulse = double(step) / (PEAK_STEPS - 1);
    const double u = UI::scale();
    img = canvas(_peak_rect, devicePixelRatioF());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-_peak_rect.topLeft());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(UI::with_alpha(UI::ACCENT, 0.35 + 0.25 * pulse), (6 + 3 * pulse) * u));
    p.drawPolygon(_peak_box);
    p.setPen(QPen(UI::lightened(UI::ACCENT, 0.2 * pulse), 2.5 * u));
    p.drawPolygon(_peak_box);
    // A dark inner edge keeps the gold apart from warm cells.
    p.setPen(QPen(QColor(0, 0, 0, 150), std::max(1.0, 1.5 * u)));
    p.drawPolygon(_peak_inner);
    return img;
}

const QImage& SurveyMap::_ring_picture(int step) {
    QImage& img = _ring_steps[std::size_t(std::clamp(step, 0, RING_STEPS - 1))];
    if (!img.isNull()) return img;
    // The ring grows out of the dot and fades as it goes.
    const double phase = double(step) / RING_STEPS;
    const double r = _player_radius(_player_square) * (1.6 + 3.4 * phase);
    img = canvas(_ring_rect, devicePixelRatioF());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-_ring_rect.topLeft());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(UI::with_alpha(_player_color, 0.7 * (1.0 - phase)), 2.5 * UI::scale()));
    p.drawEllipse(_player_at, r, r);
    return img;
}

void SurveyMap::_paint_outline(QPainter& p, const QPainterPath& frame, const QRect& part) {
    // The outline lies over the sweep, so it is drawn every frame; it is still, so it is stroked
    // once into a picture and laid as four strips along the edges, which skips the empty middle.
    const qreal dpr = devicePixelRatioF();
    const QRect held = _drawn_rect();
    const QSize px(static_cast<int>(std::ceil(held.width() * dpr)),
                   static_cast<int>(std::ceil(held.height() * dpr)));
    if (_outline.size() != px || _outline.devicePixelRatio() != dpr || _outline_for != held) {
        _outline = QImage(px, QImage::Format_ARGB32_Premultiplied);
        _outline.setDevicePixelRatio(dpr);
        _outline.fill(Qt::transparent);
        QPainter op(&_outline);
        op.setRenderHint(QPainter::Antialiasing);
        op.translate(-held.left(), -held.top());
        op.setBrush(Qt::NoBrush);
        op.setPen(QPen(UI::LINE, _outline_pen()));
        op.drawPath(frame);
        _outline_for = held;
    }
    // The bevelled corners reach in from the square's edges by the bevel, the pen and its
    // smoothing a little more on either side.
    const int band = static_cast<int>(std::ceil(_bevel() + _outline_pen() + 2));
    const int w = held.width(), h = held.height();
    auto strip = [&](const QRect& r) {
        // Only the part of the strip within the paint's rectangle.
        const QRect in = r.translated(held.topLeft()) & part;
        if (in.isEmpty()) return;
        const QRect from = in.translated(-held.topLeft());
        p.drawImage(
            QRectF(in), _outline,
            QRectF(from.left() * dpr, from.top() * dpr, from.width() * dpr, from.height() * dpr));
    };
    if (w <= 2 * band || h <= 2 * band) {
        strip(QRect(0, 0, w, h));
        return;
    }
    strip(QRect(0, 0, w, band));
    strip(QRect(0, h - band, w, band));
    strip(QRect(0, band, band, h - 2 * band));
    strip(QRect(w - band, band, band, h - 2 * band));
}

void SurveyMap::_paint_idle(QPainter& p, const QRectF& sq) {
    p.fillRect(sq, UI::with_alpha(UI::PANEL, IDLE_FILL));
    const QPointF c = sq.center();
    p.setBrush(Qt::NoBrush);
    for (int k = 1; k <= 4; ++k) {
        p.setPen(QPen(UI::with_alpha(UI::LINE, 0.9 - 0.15 * k), 1.5));
        const double r = sq.width() * 0.12 * k;
        p.drawEllipse(c, r, r);
    }
    p.setPen(QPen(UI::with_alpha(UI::LINE, 0.5), 1));
    p.drawLine(QPointF(sq.left(), c.y()), QPointF(sq.right(), c.y()));
    p.drawLine(QPointF(c.x(), sq.top()), QPointF(c.x(), sq.bottom()));

    QFont f = UI::head_font();
    f.setPixelSize(std::max(UI::px(12), static_cast<int>(sq.width() / 26)));
    p.setFont(f);
    const QString prompt = QStringLiteral("SELECT A RESOURCE TO SCAN");
    const QRectF box(sq.left(), c.y() - sq.width() * 0.08, sq.width(), sq.width() * 0.16);
    p.setPen(QColor(0, 0, 0, 150));
    p.drawText(box.translated(0, 2), Qt::AlignCenter, prompt);
    p.setPen(UI::DIM);
    p.drawText(box, Qt::AlignCenter, prompt);
}

void SurveyMap::_paint_grid(QPainter& p, const QRectF& sq) {
    const double c = sq.width() / N;
    // Cells are drawn square-edged and without smoothing so neighbours meet without seams.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int j = 0; j < N; ++j) {
        for (int i = 0; i < N; ++i) {
            const double v =
                _survey.grid[static_cast<std::size_t>(j) * N + static_cast<std::size_t>(i)];
            const QRectF cell(sq.left() + i * c, sq.top() + j * c, c + 1, c + 1);
            p.fillRect(cell, heat(v));
        }
    }
    p.setPen(QPen(QColor(0, 0, 0, 70), 1));
    for (int k = 1; k < N; ++k) {
        p.drawLine(QPointF(sq.left() + k * c, sq.top()), QPointF(sq.left() + k * c, sq.bottom()));
        p.drawLine(QPointF(sq.left(), sq.top() + k * c), QPointF(sq.right(), sq.top() + k * c));
    }
    p.setRenderHint(QPainter::Antialiasing, true);

    // Readings under the sampling floor of 8 % fade so the eye goes to ground worth walking to.
    // The map's own texts are sized by its cells, already in pixels.
    QFont f = UI::bold_font();
    f.setPixelSize(reading_px());
    p.setFont(f);
    for (int j = 0; j < N; ++j) {
        for (int i = 0; i < N; ++i) {
            const double v =
                _survey.grid[static_cast<std::size_t>(j) * N + static_cast<std::size_t>(i)];
            if (v < 0) continue;
            const QRectF cell(sq.left() + i * c, sq.top() + j * c, c, c);
            const QString t = QString::number(static_cast<int>(std::lround(v)));
            const double a = v > 30 ? 1.0 : v > 8 ? 0.68 : 0.3;
            const QColor fill = heat(v);
            // Gold and orange cells are bright: their numbers are dark to stay legible.
            if (0.299 * fill.red() + 0.587 * fill.green() + 0.114 * fill.blue() > 150) {
                p.setPen(UI::with_alpha(QColor(0x0a, 0x0f, 0x16), 0.85 * a));
                p.drawText(cell, Qt::AlignCenter, t);
                continue;
            }
            p.setPen(QColor(0, 0, 0, static_cast<int>(150 * a)));
            p.drawText(cell.translated(1.5, 1.5), Qt::AlignCenter, t);
            p.setPen(UI::with_alpha(UI::TEXT, a));
            p.drawText(cell, Qt::AlignCenter, t);
        }
    }

    // Range rings about the survey's centre and the north mark: still, so they live in the layer.
    const double side = sq.width();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(UI::with_alpha(UI::TEXT, 0.13), 1.2));
    for (double k : {0.25, 0.5, 0.75}) {
        const double r = side * k / 2.0;
        p.drawEllipse(sq.center(), r, r);
    }

    // The north mark sits on a dark tab of its own so it reads over any cell.
    QFont nf = UI::head_font();
    nf.setPixelSize(std::max(UI::px(12), static_cast<int>(side / 30)));
    p.setFont(nf);
    const QFontMetricsF fm(nf);
    const QRectF tab(sq.center().x() - fm.height() * 0.55, sq.top(), fm.height() * 1.1,
                     fm.height() * 0.95);
    p.setPen(Qt::NoPen);
    p.setBrush(UI::with_alpha(UI::BG, 0.75));
    p.drawPolygon(UI::bevel_rect(tab, UI::pxf(4)));
    p.setPen(UI::with_alpha(UI::TEXT, 0.9));
    p.drawText(tab, Qt::AlignCenter, QStringLiteral("N"));

    const double d = std::max(UI::pxf(6), c * 0.17);
    for (const Marker& m : _markers) {
        const QPointF at = to_map(m.pos);
        if (!sq.contains(at)) continue;
        const QPolygonF diamond{QPointF(at.x(), at.y() - d), QPointF(at.x() + d, at.y()),
                                QPointF(at.x(), at.y() + d), QPointF(at.x() - d, at.y())};
        p.setPen(QPen(QColor(0, 0, 0, 200), std::max(1.5, UI::pxf(2))));
        p.setBrush(m.color);
        p.drawPolygon(diamond);
    }
}

void SurveyMap::_paint_sweep(QPainter& p, const QRectF& sq, const QRect& part) {
    // The sweep turns clockwise once every four seconds, a lit wedge fading behind its leading
    // line. The wedge is a fan of flat slices: a conical gradient would cost an arctangent per
    // pixel every frame. The slices are faint and tile each other, so they need no smoothing;
    // they and the smoothed leading line are laid row by row into a picture of the square, which
    // is copied once: drawn as a dozen shapes and a line, each would be a fill of its own that
    // the painter hands out to its helper threads and waits for, and that hand-over costs more
    // than the pixels.
    constexpr int SLICES = 12;
    constexpr double TRAIL = SWEEP_TRAIL;
    const qreal dpr = devicePixelRatioF();
    const QRect dev = QRectF(sq.topLeft() * dpr, sq.size() * dpr).toAlignedRect();
    if (dev.isEmpty()) return;
    if (_sweep.size() != dev.size() || _sweep.devicePixelRatio() != dpr) {
        _sweep = QImage(dev.size(), QImage::Format_ARGB32_Premultiplied);
        _sweep.setDevicePixelRatio(dpr);
    }
    const QPointF at = to_map(_player);
    const double angle = sweep_angle(_clock);
    const QColor lit = UI::lightened(_tool_color, 0.3);
    const double reach = sq.width() * 1.5;
    // Everything below is in the picture's pixels.
    auto px = [&](QPointF q) { return QPointF(q.x() * dpr - dev.left(), q.y() * dpr - dev.top()); };
    const QPointF apex = px(at);
    QPointF far[SLICES + 1];
    QRgb colour[SLICES];
    double left = apex.x(), right = apex.x(), top = apex.y(), bottom = apex.y();
    for (int k = 0; k <= SLICES; ++k) {
        // Screen angles: y grows downward, so clockwise is a growing angle here.
        const double a = (angle - TRAIL * k / SLICES) * PI / 180.0;
        far[k] = px(at + QPointF(std::cos(a), std::sin(a)) * reach);
        left = std::min(left, far[k].x());
        right = std::max(right, far[k].x());
        top = std::min(top, far[k].y());
        bottom = std::max(bottom, far[k].y());
        if (k < SLICES)
            colour[k] = qPremultiply(UI::with_alpha(lit, 0.3 * (1.0 - double(k) / SLICES)).rgba());
    }
    // The leading line: its half width and its colour, and the smoothing reaches half a pixel
    // further.
    const double half = std::max(1.5, UI::pxf(2)) * dpr / 2;
    const QColor line = UI::with_alpha(lit, 0.55);
    const float line_rgba[4] = {float(line.redF() * line.alphaF()),
                                float(line.greenF() * line.alphaF()),
                                float(line.blueF() * line.alphaF()), float(line.alphaF())};
    const double a0 = angle * PI / 180.0;
    const double along_x = std::cos(a0), along_y = std::sin(a0);
    left -= half + 1;
    right += half + 1;
    top -= half + 1;
    bottom += half + 1;
    QPointF frame[8];
    const QPolygonF bevel = UI::bevel_rect(sq, _bevel());
    for (int i = 0; i < 8 && i < bevel.size(); ++i) frame[i] = px(bevel[i]);
    // Only the rows and columns the paint was asked for: the rest of the picture is not shown.
    const QRect want =
        QRectF(QPointF(part.topLeft()) * dpr - QPointF(dev.topLeft()), QSizeF(part.size()) * dpr)
            .toAlignedRect();
    const QRect box =
        QRectF(QPointF(left, top), QPointF(right, bottom)).toAlignedRect() & _sweep.rect() & want;
    if (box.isEmpty()) return;

    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(_sweep.scanLine(y));
        std::fill(row + box.left(), row + box.right() + 1, QRgb(0));
        const double yc = y + 0.5;
        double fl = 0, fr = 0;
        if (bevel.size() == 8 && row_span(frame, 8, yc, &fl, &fr)) {
            for (int k = 0; k < SLICES; ++k) {
                const QPointF tri[3] = {apex, far[k], far[k + 1]};
                double l = 0, r = 0;
                if (!row_span(tri, 3, yc, &l, &r)) continue;
                // The pixels whose centres lie in [l, r) within the frame.
                const int x0 = std::max(box.left(), int(std::ceil(std::max(l, fl) - 0.5)));
                const int x1 = std::min(box.right() + 1, int(std::ceil(std::min(r, fr) - 0.5)));
                if (x0 < x1) std::fill(row + x0, row + x1, colour[k]);
            }
        }
        // The line covers a pixel as far as its centre lies within the half width and half a
        // pixel of the line's axis: the pixels of this row within that reach of it, ahead of
        // the player. The line runs to the square's edge, corners and all, as a pen would.
        const double dy = yc - apex.y();
        const double reach_off = half + 0.5;
        double xa = box.left(), xb = box.right() + 1;
        if (std::abs(along_y) > 1e-9) {
            // Distance from the axis: |(x - apex.x) * sin - dy * cos|.
            const double m = dy * along_x / along_y;
            const double w = reach_off / std::abs(along_y);
            xa = std::max(xa, apex.x() + m - w);
            xb = std::min(xb, apex.x() + m + w);
        } else if (std::abs(dy) >= reach_off) {
            continue;
        }
        for (int x = std::max(box.left(), int(std::floor(xa))); x <= box.right() && x < xb + 1;
             ++x) {
            const double dx = x + 0.5 - apex.x();
            if (dx * along_x + dy * along_y < 0) continue;
            const double off = std::abs(dx * along_y - dy * along_x);
            const double cover = std::clamp(reach_off - off, 0.0, 1.0);
            if (cover <= 0) continue;
            const QRgb under = row[x];
            const float c = float(cover), keep = 1.0f - c * line_rgba[3];
            auto mix = [&](int ch, float src) {
                return std::min(255, int(src * 255.0f * c + float(ch) * keep + 0.5f));
            };
            row[x] = qRgba(mix(qRed(under), line_rgba[0]), mix(qGreen(under), line_rgba[1]),
                           mix(qBlue(under), line_rgba[2]), mix(qAlpha(under), line_rgba[3]));
        }
    }
    p.drawImage(QRectF(QPointF(dev.topLeft() + box.topLeft()) / dpr, QSizeF(box.size()) / dpr),
                _sweep, box);
}
