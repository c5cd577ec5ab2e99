#include "kit/backdrop.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

#include "kit/palette.h"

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

QRegion Backdrop::_star_region() const {
    QRegion r;
    const double w = width(), h = height();
    for (const Star& s : _stars)
        if (!star_hidden(s)) r += star_box(s, w, h);
    return r;
}

void Backdrop::advance(double dt) {
    if (!(dt > 0)) return;
    _t += dt;
    _gathered += dt;
    if (_gathered < 1.0 / 15.0) return;
    _gathered = 0;
    if (!isVisible()) return;
    _make_stars();
    ++_redraws;
    update(_star_region());
}

void Backdrop::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    update();
}

void Backdrop::_make_layers() {
    const QSize sz = size();
    if (sz == _layers_for && _tint == _layers_tint && !_under.isNull()) return;
    _layers_for = sz;
    _layers_tint = _tint;
    const qreal dpr = devicePixelRatioF();
    const double w = sz.width(), h = sz.height();

    _under = QPixmap(sz * dpr);
    _under.setDevicePixelRatio(dpr);
    {
        QPainter p(&_under);
        const QColor top = Palette::darkened(_tint, 0.84);
        for (int i = 0; i < 32; ++i) {
            const double k = i / 32.0;
            p.fillRect(QRectF(0, k * h, w, h / 32 + 1),
                       Palette::blend(top, Palette::BG, std::min(1.0, 1.6 * k)));
        }
    }

    _over = QPixmap(sz * dpr);
    _over.setDevicePixelRatio(dpr);
    _over.fill(Qt::transparent);
    {
        QPainter p(&_over);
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

    _sprites.clear();
    _sprites.reserve(_stars.size());
    for (const Star& st : _stars) {
        const QRect box = star_box(st, w, h);
        QPixmap sprite(box.size() * dpr);
        sprite.setDevicePixelRatio(dpr);
        sprite.fill(Qt::transparent);
        QPainter sp(&sprite);
        sp.setRenderHint(QPainter::Antialiasing, true);
        sp.setPen(Qt::NoPen);
        sp.setBrush(Qt::white);
        sp.drawEllipse(QPointF(st.x * w, st.y * h) - QPointF(box.topLeft()), st.radius, st.radius);
        _sprites.push_back(sprite);
    }

    _sky = _under.copy();
    QPainter p(&_sky);
    p.drawPixmap(0, 0, _over);
}

void Backdrop::paintEvent(QPaintEvent* e) {
    _make_stars();
    _make_layers();
    QPainter p(this);
    const QRegion& region = e->region();
    const qreal dpr = _sky.devicePixelRatio();
    auto blit = [&](const QRect& r, const QPixmap& layer) {
        p.drawPixmap(r, layer, QRectF(r.topLeft() * dpr, r.size() * dpr));
    };
    // The still sky in one copy; then each star box that needs painting is laid again as under
    // layer, star, over layer, so the planet and the scan lines stay on top of the stars.
    for (const QRect& r : region) blit(r, _sky);
    const double w = width(), h = height();
    for (size_t i = 0; i < _stars.size(); ++i) {
        const Star& s = _stars[i];
        const QRect box = star_box(s, w, h);
        if (!region.intersects(box) || star_hidden(s)) continue;
        p.save();
        p.setClipRegion(region.intersected(box));
        blit(box, _under);
        p.setOpacity(0.22 * (0.55 + 0.45 * std::sin(_t * s.rate + s.phase)));
        p.drawPixmap(box.topLeft(), _sprites[i]);
        p.setOpacity(1.0);
        blit(box, _over);
        p.restore();
    }
}
