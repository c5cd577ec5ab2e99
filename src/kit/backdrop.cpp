#include "kit/backdrop.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>

#include "kit/button.h"
#include "kit/palette.h"
#include "kit/panel.h"

namespace {
constexpr double PI = std::numbers::pi;

// The sky must be the same on every start and on every platform, so the draws are made from the
// raw generator output rather than through the standard distributions.
double uniform(std::mt19937& g, double a, double b) {
    return a + (b - a) * (double(g()) / 4294967296.0);
}
// The pixels one star can touch.
QRect star_box(const Backdrop::Star& s, double w, double h) {
    const double x = s.x * w, y = s.y * h;
    const int left = int(std::floor(x - s.radius - 1)), top = int(std::floor(y - s.radius - 1));
    const int right = int(std::ceil(x + s.radius + 1)), bottom = int(std::ceil(y + s.radius + 1));
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// How strongly a star shows at a moment of the sky's clock.
float star_opacity(const Backdrop::Star& s, double t) {
    return float(0.22 * (0.55 + 0.45 * std::sin(t * s.rate + s.phase)));
}

QRegion unite(const QRect* boxes, std::size_t n) {
    if (n == 0) return {};
    if (n == 1) return QRegion(boxes[0]);
    return unite(boxes, n / 2) | unite(boxes + n / 2, n - n / 2);
}

// What a kit face drawn in this rectangle hides: the fill inside its borders.
SkyFace face_of(const QRect& r, const BoxStyle& box) {
    SkyFace face;
    face.inside =
        r.adjusted(box.border_left, box.border_top, -box.border_right, -box.border_bottom);
    face.corner = int(std::ceil(box.corner));
    face.through = 1.0 - box.fill.alphaF();
    return face;
}

}  // namespace

Backdrop::Backdrop(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Backdrop::set_tint(const QColor& tint) {
    if (tint == _tint) return;
    _tint = tint;
    update();
}

const std::vector<Backdrop::Star>& Backdrop::stars() {
    _make_stars();
    return _stars;
}

void Backdrop::_make_stars() {
    if (!_stars.empty()) return;
    std::mt19937 g(7);
    _stars.reserve(110);
    for (int i = 0; i < 110; ++i) {
        Star s{};
        s.x = uniform(g, 0, 1);
        s.y = uniform(g, 0, 0.75);
        s.radius = uniform(g, 0.6, 2.0);
        s.phase = uniform(g, 0, 2 * PI);
        s.rate = uniform(g, 0.6, 2.2);
        _stars.push_back(s);
    }
}

bool Backdrop::star_hidden(const Star& s) const {
    const double w = width(), h = height();
    const double dx = s.x * w - 0.92 * w, dy = s.y * h - 0.1 * h;
    // The box's far corner is within radius + 1.5 pixels of the star's centre.
    return std::sqrt(dx * dx + dy * dy) + s.radius + 2.5 < 0.42 * w;
}

void Backdrop::_find_veils() {
    _veils.clear();
    QWidget* window = parentWidget();
    if (!window) return;
    // Only what is stacked above the sky covers it, and only what is drawn at full strength: a
    // widget fading in or out lets more through than its face says.
    std::function<void(QWidget*, QPoint, QRect)> look = [&](QWidget* w, QPoint at, QRect clip) {
        if (w->isHidden() || w->isWindow() || w->graphicsEffect()) return;
        const QRect area = QRect(at, w->size()) & clip;
        if (area.isEmpty()) return;
        SkyFace face;
        if (auto* panel = qobject_cast<Panel*>(w)) {
            face = face_of(panel->face_rect(), panel->box());
        } else if (auto* button = qobject_cast<Button*>(w)) {
            face = face_of(button->rect(), button->face(button->state()));
        } else if (auto* veil = dynamic_cast<const SkyVeil*>(w)) {
            face = veil->sky_face();
        }
        if (face.through < 1.0 && !face.inside.isEmpty()) {
            // The corners are cut away: a box in one of these two bands is under the face.
            const QRect inside = face.inside.translated(at);
            const int c = face.corner;
            const QRect wide = inside.adjusted(0, c, 0, -c) & area;
            const QRect tall = inside.adjusted(c, 0, -c, 0) & area;
            if (!wide.isEmpty() || !tall.isEmpty()) _veils.push_back({wide, tall, face.through});
        }
        for (QObject* o : w->children())
            if (auto* child = qobject_cast<QWidget*>(o)) look(child, at + child->pos(), area);
    };
    const QObjectList& stack = window->children();
    const QRect sky = rect();
    for (qsizetype i = stack.indexOf(this) + 1; i < stack.size(); ++i)
        if (auto* w = qobject_cast<QWidget*>(stack[i])) look(w, w->pos() - pos(), sky);
}

double Backdrop::_through(const QRect& box) const {
    double through = 1.0;
    for (const Veil& v : _veils)
        if (v.wide.contains(box) || v.tall.contains(box)) through *= v.through;
    return through;
}

double Backdrop::seen_through(const QRect& box) {
    _find_veils();
    const double through = _through(box);
    // The next twinkle weighs its stars afresh.
    _last_veils.clear();
    return through;
}

void Backdrop::advance(double dt) {
    if (!(dt > 0)) return;
    _t += dt;
    _gathered += dt;
    if (_gathered < 1.0 / 15.0) return;
    _gathered = 0;
    // The stars' boxes are laid out with the sky's pictures at its first paint.
    if (!isVisible() || _glows.empty()) return;
    // The window is asked to repaint a star's box once the change the player can see there has
    // reached a level of brightness. A star left as it was is lit afresh when something else
    // repaints over it (paintEvent), so a card moving away never uncovers an old twinkle.
    _find_veils();
    const bool same_veils = _veils == _last_veils;
    _boxes.clear();
    for (Glow& g : _glows) {
        if (!same_veils) g.through = float(_through(g.box));
        const float a = star_opacity(_stars[g.star], _t);
        if (std::abs(a - g.asked) * g.most * g.through < 1.0f) {
            g.stale = g.stale || a != g.lit;
            continue;
        }
        g.asked = g.lit = a;
        g.stale = false;
        _light(g);
        _boxes.push_back(g.box);
    }
    std::swap(_veils, _last_veils);
    _stars_redrawn = int(_boxes.size());
    if (_boxes.empty()) return;
    ++_redraws;
    // Joined top to bottom and in halves, a hundred boxes make a region in a few joins each.
    std::sort(_boxes.begin(), _boxes.end(),
              [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    update(unite(_boxes.data(), _boxes.size()));
}

void Backdrop::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    update();
}

void Backdrop::_make_layers() {
    const QSize sz = size();
    if (sz == _layers_for && _tint == _layers_tint && !_lit.isNull()) return;
    _layers_for = sz;
    _layers_tint = _tint;
    const qreal dpr = devicePixelRatioF();
    const double w = sz.width(), h = sz.height();
    const QSize px = (QSizeF(sz) * dpr).toSize();

    QImage under(px, QImage::Format_RGB32);
    under.setDevicePixelRatio(dpr);
    {
        QPainter p(&under);
        const QColor top = Palette::darkened(_tint, 0.84);
        for (int i = 0; i < 32; ++i) {
            const double k = i / 32.0;
            p.fillRect(QRectF(0, k * h, w, h / 32 + 1),
                       Palette::blend(top, Palette::BG, std::min(1.0, 1.6 * k)));
        }
    }

    QImage over(px, QImage::Format_ARGB32_Premultiplied);
    over.setDevicePixelRatio(dpr);
    over.fill(Qt::transparent);
    {
        QPainter p(&over);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        const QPointF c(0.92 * w, 0.1 * h);
        const double R = 0.42 * w;
        for (int i = 0; i <= 5; ++i) {
            const double r = R + (6 - i) * 9;
            p.setBrush(Palette::with_alpha(_tint, 0.018 * (i + 1)));
            p.drawEllipse(c, r, r);
        }
        p.setBrush(Palette::darkened(_tint, 0.78));
        p.drawEllipse(c, R, R);
        p.setBrush(Palette::darkened(_tint, 0.7));
        p.drawEllipse(c + QPointF(-0.18 * R, 0.16 * R), 0.92 * R, 0.92 * R);
        QPolygonF rim;
        for (int i = 0; i <= 64; ++i) {
            const double a = 0.5 * PI + (1.05 * PI - 0.5 * PI) * i / 64;
            rim << c + QPointF(std::cos(a) * R, std::sin(a) * R);
        }
        QPen pen(Palette::with_alpha(_tint, 0.35), 3);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(rim);

        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        const QColor scan(0, 0, 0, int(std::lround(0.08 * 255)));
        for (int y = 0; y < sz.height(); y += 6) p.fillRect(QRect(0, y, sz.width(), 1), scan);
        for (int i = 0; i < 10; ++i) {
            const double k = i / 10.0;
            p.fillRect(QRectF(0, (0.82 + 0.18 * k) * h, w, 0.02 * h),
                       QColor(0, 0, 0, int(std::lround(0.2 * k * 255))));
        }
    }

    // A star is a soft white disc laid over the under layer at its opacity a, then covered by
    // the over layer: a channel u under it becomes u + a * cover * (255 - u), and the over
    // layer keeps (1 - its alpha) of that. So the lit pixel is the still sky's plus a times a
    // gain that the size and the tint fix.
    _glows.clear();
    _gain.clear();
    _under_stars.clear();
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        const Star& st = _stars[i];
        if (star_hidden(st)) continue;
        const QRect box = star_box(st, w, h);
        const QRect dev =
            QRectF(QPointF(box.topLeft()) * dpr, QSizeF(box.size()) * dpr).toAlignedRect() &
            under.rect();
        if (dev.isEmpty()) continue;
        QImage disc(dev.size(), QImage::Format_ARGB32_Premultiplied);
        disc.fill(Qt::transparent);
        {
            QPainter sp(&disc);
            sp.setRenderHint(QPainter::Antialiasing, true);
            sp.setPen(Qt::NoPen);
            sp.setBrush(Qt::white);
            sp.drawEllipse(QPointF(st.x * w, st.y * h) * dpr - QPointF(dev.topLeft()),
                           st.radius * dpr, st.radius * dpr);
        }
        Glow glow;
        glow.box = box;
        glow.pixels = dev;
        glow.star = i;
        glow.gain = _gain.size();
        _glows.push_back(glow);
        for (int y = 0; y < dev.height(); ++y) {
            const auto* d = reinterpret_cast<const QRgb*>(disc.constScanLine(y));
            const auto* u = reinterpret_cast<const QRgb*>(under.constScanLine(dev.top() + y));
            const auto* o = reinterpret_cast<const QRgb*>(over.constScanLine(dev.top() + y));
            for (int x = 0; x < dev.width(); ++x) {
                const QRgb under_px = u[dev.left() + x];
                const float k = qAlpha(d[x]) / 255.0f * (1.0f - qAlpha(o[dev.left() + x]) / 255.0f);
                _gain.push_back(k * float(255 - qRed(under_px)));
                _gain.push_back(k * float(255 - qGreen(under_px)));
                _gain.push_back(k * float(255 - qBlue(under_px)));
            }
        }
        Glow& g = _glows.back();
        g.most = *std::max_element(_gain.begin() + std::ptrdiff_t(g.gain), _gain.end());
    }
    for (std::size_t i = 0; i < _glows.size(); ++i)
        for (std::size_t j = 0; j < _glows.size(); ++j)
            if (i != j && _glows[i].pixels.intersects(_glows[j].pixels))
                _glows[i].near.push_back(j);
    // The still sky is the under layer with the over layer laid on it; the pixels under each
    // star are kept beside its gains.
    {
        QPainter p(&under);
        p.drawImage(0, 0, over);
    }
    for (const Glow& g : _glows)
        for (int y = g.pixels.top(); y <= g.pixels.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(under.constScanLine(y));
            _under_stars.insert(_under_stars.end(), row + g.pixels.left(),
                                row + g.pixels.right() + 1);
        }
    _lit = std::move(under);
    for (Glow& g : _glows) g.asked = g.lit = star_opacity(_stars[g.star], _t);
    for (Glow& g : _glows) _light(g);
    _last_veils.clear();
}

void Backdrop::_light(const Glow& g) {
    const QRect& box = g.pixels;
    auto lift = [](int v, float by) { return std::min(255, int(float(v) + by + 0.5f)); };
    // The still sky under the box is read from the glow's own copy: a twinkle lights stars all
    // over the window, and rows of the whole picture would each be a trip to memory.
    const QRgb* from = &_under_stars[g.gain / 3];
    uchar* bits = _lit.bits();
    const qsizetype stride = _lit.bytesPerLine();
    if (g.near.empty()) {
        const float a = g.lit;
        const float* gain = &_gain[g.gain];
        for (int y = box.top(); y <= box.bottom(); ++y) {
            auto* to = reinterpret_cast<QRgb*>(bits + y * stride) + box.left();
            for (int x = 0; x < box.width(); ++x, ++from, gain += 3) {
                const QRgb c = *from;
                to[x] = qRgb(lift(qRed(c), a * gain[0]), lift(qGreen(c), a * gain[1]),
                             lift(qBlue(c), a * gain[2]));
            }
        }
        return;
    }
    // Where two boxes overlap, both stars' light falls on the same pixels.
    _sum.assign(std::size_t(box.width()) * std::size_t(box.height()) * 3, 0.0f);
    auto add = [&](const Glow& o) {
        const QRect both = o.pixels & box;
        for (int y = both.top(); y <= both.bottom(); ++y) {
            const float* gain =
                &_gain[o.gain + std::size_t((y - o.pixels.top()) * o.pixels.width() +
                                            (both.left() - o.pixels.left())) *
                                    3];
            float* sum =
                &_sum[std::size_t((y - box.top()) * box.width() + (both.left() - box.left())) * 3];
            for (int i = 0; i < both.width() * 3; ++i) sum[i] += o.lit * gain[i];
        }
    };
    add(g);
    for (const std::size_t n : g.near) add(_glows[n]);
    const float* sum = _sum.data();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto* to = reinterpret_cast<QRgb*>(bits + y * stride) + box.left();
        for (int x = 0; x < box.width(); ++x, ++from, sum += 3) {
            const QRgb c = *from;
            to[x] = qRgb(lift(qRed(c), sum[0]), lift(qGreen(c), sum[1]), lift(qBlue(c), sum[2]));
        }
    }
}

void Backdrop::paintEvent(QPaintEvent* e) {
    _make_stars();
    _make_layers();
    const QRegion& region = e->region();
    const QRect bounds = region.boundingRect();
    for (Glow& g : _glows) {
        if (!g.stale || !bounds.intersects(g.box) || !region.intersects(g.box)) continue;
        g.lit = star_opacity(_stars[g.star], _t);
        g.stale = false;
        _light(g);
    }
    QPainter p(this);
    const qreal dpr = _lit.devicePixelRatio();
    // One copy per box of the paint: the lit sky already holds the stars under the planet's
    // halo and the scan lines.
    for (const QRect& r : region)
        p.drawImage(QRectF(r), _lit, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
}
