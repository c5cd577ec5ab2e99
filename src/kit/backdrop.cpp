#include "kit/backdrop.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <random>

#include "kit/button.h"
#include "kit/motion.h"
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

std::vector<Backdrop::Star> star_field() {
    std::mt19937 g(7);
    std::vector<Backdrop::Star> stars;
    stars.reserve(110);
    for (int i = 0; i < 110; ++i) {
        Backdrop::Star s{};
        s.x = uniform(g, 0, 1);
        s.y = uniform(g, 0, 0.75);
        s.radius = uniform(g, 0.6, 2.0);
        s.phase = uniform(g, 0, 2 * PI);
        s.rate = uniform(g, 0.6, 2.2);
        stars.push_back(s);
    }
    return stars;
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
    if (_stars.empty()) _stars = star_field();
}

bool Backdrop::_hidden(const Star& s, const QSizeF& sz) {
    const double w = sz.width(), h = sz.height();
    const double dx = s.x * w - 0.92 * w, dy = s.y * h - 0.1 * h;
    // The box's far corner is within radius + 1.5 pixels of the star's centre.
    return std::sqrt(dx * dx + dy * dy) + s.radius + 2.5 < 0.42 * w;
}

bool Backdrop::star_hidden(const Star& s) const {
    return _hidden(s, QSizeF(size()));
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
    // With reduced motion the stars keep the light they have.
    if (Motion::reduced()) return;
    _t += dt;
    _gathered += dt;
    if (_gathered < 1.0 / TWINKLES) return;
    _gathered = 0;
    // The stars' boxes are laid out with the sky's pictures at its first paint.
    if (!isVisible() || _l.glows.empty()) return;
    // The window is asked to repaint a star's box once the change the player can see there has
    // reached a level of brightness. A star left as it was is lit afresh when something else
    // repaints over it (paintEvent), so a card moving away never uncovers an old twinkle.
    _find_veils();
    const bool same_veils = _veils == _last_veils;
    _boxes.clear();
    for (Glow& g : _l.glows) {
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

namespace {

// Whether a disc can reach a pixel of the area, its soft edge included.
bool reaches(const QRectF& area, const QPointF& c, double r) {
    const double dx = std::max({area.left() - c.x(), 0.0, c.x() - area.right()});
    const double dy = std::max({area.top() - c.y(), 0.0, c.y() - area.bottom()});
    return dx * dx + dy * dy <= (r + 1.5) * (r + 1.5);
}

}  // namespace

void Backdrop::_lay_halo(QImage& img, const QRect& rect, const QPoint& at, const QSizeF& sz,
                         qreal dpr, const QColor& tint) {
    const double w = sz.width(), h = sz.height();
    const QPointF c(0.92 * w, 0.1 * h);
    const double R = 0.42 * w;
    // The halo is six faint discs, each wider one fainter, laid under the planet. Filled by the
    // painter they would be most of the sky's first paint, all but a band of them under the
    // opaque planet; they are laid here only on the band around it, pixel by pixel, each pixel
    // covered by a disc as far as the disc's edge crosses it.
    struct Ring {
        double r;
        float k;  // the share of the tint the ring lays over a pixel it wholly covers
    };
    Ring rings[6];
    for (int i = 0; i <= 5; ++i)
        rings[i] = {(R + (6 - i) * 9) * dpr,
                    float(Palette::with_alpha(tint, 0.018 * (i + 1)).alpha()) / 255.0f};
    const double outer = rings[0].r + 1, hole = (R - 2) * dpr;
    const QPointF cd = c * dpr;
    const QRectF area(QPointF(rect.topLeft() + at) / dpr, QSizeF(rect.size()) / dpr);
    if (reaches(area, c, rings[0].r / dpr)) {
        const float lay[3] = {float(tint.red()), float(tint.green()), float(tint.blue())};
        const bool opaque = !img.hasAlphaChannel();
        const int top = std::max(rect.top(), int(std::floor(cd.y() - outer)) - at.y());
        const int bottom = std::min(rect.bottom() + 1, int(std::ceil(cd.y() + outer)) - at.y() + 1);
        for (int y = top; y < bottom; ++y) {
            const double dy = y + at.y() + 0.5 - cd.y();
            if (std::abs(dy) > outer) continue;
            const double out_dx = std::sqrt(outer * outer - dy * dy);
            const double in_dx = std::abs(dy) < hole ? std::sqrt(hole * hole - dy * dy) : 0.0;
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            // The band crosses the row in one or two spans, either side of the hole.
            const double spans[2][2] = {{cd.x() - out_dx, cd.x() - in_dx},
                                        {cd.x() + in_dx, cd.x() + out_dx}};
            for (int side = 0; side < (in_dx > 0 ? 2 : 1); ++side) {
                const double from = spans[side][0], to = in_dx > 0 ? spans[side][1] : spans[1][1];
                const int x0 = std::max(rect.left(), int(std::floor(from)) - at.x());
                const int x1 = std::min(rect.right() + 1, int(std::ceil(to)) - at.x() + 1);
                for (int x = x0; x < x1; ++x) {
                    const double dx = x + at.x() + 0.5 - cd.x();
                    const double d = std::sqrt(dx * dx + dy * dy);
                    if (d < hole || d > outer) continue;
                    const QRgb px = row[x];
                    float ch[4] = {float(qRed(px)), float(qGreen(px)), float(qBlue(px)),
                                   float(qAlpha(px))};
                    for (const Ring& ring : rings) {
                        const float cover = float(std::clamp(ring.r + 0.5 - d, 0.0, 1.0));
                        if (cover <= 0) continue;
                        // Laid as the painter lays a colour over a premultiplied pixel.
                        const float a = ring.k * cover;
                        for (int k = 0; k < 3; ++k) ch[k] = lay[k] * a + ch[k] * (1 - a);
                        ch[3] = 255 * a + ch[3] * (1 - a);
                    }
                    auto to8 = [](float v) { return std::clamp(int(v + 0.5f), 0, 255); };
                    row[x] = qRgba(to8(ch[0]), to8(ch[1]), to8(ch[2]), opaque ? 255 : to8(ch[3]));
                }
            }
        }
    }
}

void Backdrop::_paint_cover(QPainter& p, const QRectF& area, const QSizeF& sz, const QColor& tint) {
    const double w = sz.width(), h = sz.height();
    const QPointF c(0.92 * w, 0.1 * h);
    const double R = 0.42 * w;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    if (reaches(area, c, R)) {
        p.setBrush(Palette::darkened(tint, 0.78));
        p.drawEllipse(c, R, R);
    }
    const QPointF inner = c + QPointF(-0.18 * R, 0.16 * R);
    if (reaches(area, inner, 0.92 * R)) {
        p.setBrush(Palette::darkened(tint, 0.7));
        p.drawEllipse(inner, 0.92 * R, 0.92 * R);
    }
    QPolygonF rim;
    for (int i = 0; i <= 64; ++i) {
        const double a = 0.5 * PI + (1.05 * PI - 0.5 * PI) * i / 64;
        rim << c + QPointF(std::cos(a) * R, std::sin(a) * R);
    }
    if (rim.boundingRect().adjusted(-3, -3, 3, 3).intersects(area)) {
        QPen pen(Palette::with_alpha(tint, 0.35), 3);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(rim);
    }

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    const QColor scan(0, 0, 0, int(std::lround(0.08 * 255)));
    const int first = std::max(0, int(std::floor(area.top() / 6)) * 6);
    const int last = std::min(int(std::ceil(h)), int(std::ceil(area.bottom())) + 1);
    for (int y = first; y < last; y += 6) p.fillRect(QRect(0, y, int(std::ceil(w)), 1), scan);
    for (int i = 0; i < 10; ++i) {
        const double k = i / 10.0;
        const QRectF band(0, (0.82 + 0.18 * k) * h, w, 0.02 * h);
        if (band.adjusted(-1, -1, 1, 1).intersects(area))
            p.fillRect(band, QColor(0, 0, 0, int(std::lround(0.2 * k * 255))));
    }
}

std::optional<Backdrop::Layers>& Backdrop::_made_ahead() {
    static std::optional<Layers> layers;
    return layers;
}

void Backdrop::make_ahead(const QSize& size, qreal dpr,
                          const std::function<std::optional<QColor>()>& tint) {
    // What covers the stars is the same for every opaque tint: it is worked out with any.
    Layers l = _begin_layers(size, dpr, star_field(), Qt::white);
    const std::optional<QColor> got = tint();
    if (!got) return;
    if (got->alpha() == 255)
        _finish_layers(l, *got);
    else
        l = _make_layers(size, dpr, *got, star_field());
    _made_ahead() = std::move(l);
}

void Backdrop::_ensure_layers() {
    const QSize sz = size();
    const qreal dpr = devicePixelRatioF();
    if (sz == _l.size && dpr == _l.dpr && _tint == _l.tint && !_l.lit.isNull()) return;
    std::optional<Layers>& ahead = _made_ahead();
    if (ahead && ahead->size == sz && ahead->dpr == dpr && ahead->tint == _tint)
        _l = std::move(*ahead);
    else
        _l = _make_layers(sz, dpr, _tint, _stars);
    // Whichever sky this was, one made ahead is no use to anything after this first paint.
    ahead.reset();
    for (Glow& g : _l.glows) g.asked = g.lit = star_opacity(_stars[g.star], _t);
    for (Glow& g : _l.glows) _light(g);
    _last_veils.clear();
}

Backdrop::Layers Backdrop::_make_layers(const QSize& sz, qreal dpr, const QColor& tint,
                                        const std::vector<Star>& stars) {
    Layers l = _begin_layers(sz, dpr, stars, tint);
    _finish_layers(l, tint);
    return l;
}

Backdrop::Layers Backdrop::_begin_layers(const QSize& sz, qreal dpr, const std::vector<Star>& stars,
                                         const QColor& cover) {
    Layers l;
    l.size = sz;
    l.dpr = dpr;
    const double w = sz.width(), h = sz.height();
    const QSize px = (QSizeF(sz) * dpr).toSize();
    // The sky is painted once, in place: the gradient first, then, once the stars have taken
    // what they need of the gradient, what lies over them. Full-window pictures of each layer
    // would cost the first frame a fresh picture's worth of memory each. The picture is
    // touched here, so a sky made ahead has its memory in place before the planet is known.
    l.lit = QImage(px, QImage::Format_RGB32);
    l.lit.setDevicePixelRatio(dpr);
    l.lit.fill(Qt::black);

    // A star is a soft white disc laid over the gradient at its opacity a, then covered by what
    // lies over it: a channel u under it becomes u + a * cover * (255 - u), and the cover keeps
    // (1 - its alpha) of that. So the lit pixel is the still sky's plus a times a gain that the
    // size and the tint fix. What covers a star is painted again into a picture of its box
    // alone.
    l.glows.clear();
    l.gain.clear();
    l.under_stars.clear();
    // The boxes are stacked one under another in two scratch pictures, the stars' discs in one
    // and what covers them in the other, so that each picture takes one painter.
    std::vector<int> row_of;
    int rows = 0, widest = 0;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const Star& st = stars[i];
        if (_hidden(st, QSizeF(sz))) continue;
        const QRect box = star_box(st, w, h);
        const QRect dev =
            QRectF(QPointF(box.topLeft()) * dpr, QSizeF(box.size()) * dpr).toAlignedRect() &
            l.lit.rect();
        if (dev.isEmpty()) continue;
        Glow glow;
        glow.box = box;
        glow.pixels = dev;
        glow.star = i;
        l.glows.push_back(glow);
        row_of.push_back(rows);
        rows += dev.height();
        widest = std::max(widest, dev.width());
    }
    QImage discs(std::max(1, widest), std::max(1, rows), QImage::Format_ARGB32_Premultiplied);
    QImage over(discs.size(), QImage::Format_ARGB32_Premultiplied);
    discs.fill(Qt::transparent);
    over.fill(Qt::transparent);
    // The scratch box of each glow, and the sky's device pixel its top left shows.
    auto scratch = [&](std::size_t k) {
        return QRect(QPoint(0, row_of[k]), l.glows[k].pixels.size());
    };
    auto shows = [&](std::size_t k) { return l.glows[k].pixels.topLeft() - QPoint(0, row_of[k]); };
    for (std::size_t k = 0; k < l.glows.size(); ++k)
        _lay_halo(over, scratch(k), shows(k), sz, dpr, cover);
    {
        QPainter dp(&discs);
        dp.setRenderHint(QPainter::Antialiasing, true);
        dp.setPen(Qt::NoPen);
        dp.setBrush(Qt::white);
        QPainter op(&over);
        for (std::size_t k = 0; k < l.glows.size(); ++k) {
            const Star& st = stars[l.glows[k].star];
            const QRect box = scratch(k);
            const QPoint at = shows(k);
            dp.setClipRect(box);
            dp.drawEllipse(QPointF(st.x * w, st.y * h) * dpr - QPointF(at), st.radius * dpr,
                           st.radius * dpr);
            op.resetTransform();
            op.setClipRect(box);
            op.setTransform(QTransform(dpr, 0, 0, dpr, -at.x(), -at.y()));
            const QRect& dev = l.glows[k].pixels;
            _paint_cover(op, QRectF(QPointF(dev.topLeft()) / dpr, QSizeF(dev.size()) / dpr), sz,
                         cover);
        }
    }
    for (std::size_t k = 0; k < l.glows.size(); ++k) {
        Glow& g = l.glows[k];
        const QRect& dev = g.pixels;
        g.gain = l.gain.size();
        for (int y = 0; y < dev.height(); ++y) {
            const auto* d = reinterpret_cast<const QRgb*>(discs.constScanLine(row_of[k] + y));
            const auto* o = reinterpret_cast<const QRgb*>(over.constScanLine(row_of[k] + y));
            for (int x = 0; x < dev.width(); ++x) {
                const float share = qAlpha(d[x]) / 255.0f * (1.0f - qAlpha(o[x]) / 255.0f);
                l.gain.insert(l.gain.end(), 3, share);
            }
        }
    }
    for (std::size_t i = 0; i < l.glows.size(); ++i)
        for (std::size_t j = 0; j < l.glows.size(); ++j)
            if (i != j && l.glows[i].pixels.intersects(l.glows[j].pixels))
                l.glows[i].near.push_back(j);
    return l;
}

void Backdrop::_finish_layers(Layers& l, const QColor& tint) {
    l.tint = tint;
    const QSize sz = l.size;
    const qreal dpr = l.dpr;
    const double w = sz.width(), h = sz.height();
    {
        QPainter p(&l.lit);
        const QColor top = Palette::darkened(tint, 0.84);
        for (int i = 0; i < 32; ++i) {
            const double k = i / 32.0;
            p.fillRect(QRectF(0, k * h, w, h / 32 + 1),
                       Palette::blend(top, Palette::BG, std::min(1.0, 1.6 * k)));
        }
    }
    // What a star gains over each pixel is the share of it that shows there times the room the
    // gradient leaves above each channel.
    for (Glow& g : l.glows) {
        float* gain = &l.gain[g.gain];
        for (int y = g.pixels.top(); y <= g.pixels.bottom(); ++y) {
            const auto* u = reinterpret_cast<const QRgb*>(l.lit.constScanLine(y));
            for (int x = g.pixels.left(); x <= g.pixels.right(); ++x, gain += 3) {
                gain[0] *= float(255 - qRed(u[x]));
                gain[1] *= float(255 - qGreen(u[x]));
                gain[2] *= float(255 - qBlue(u[x]));
            }
        }
        g.most = *std::max_element(&l.gain[g.gain], gain);
    }
    // The still sky is the gradient with what lies over the stars painted on it; the pixels
    // under each star are kept beside its gains.
    _lay_halo(l.lit, l.lit.rect(), QPoint(0, 0), sz, dpr, tint);
    {
        QPainter p(&l.lit);
        _paint_cover(p, QRectF(QPointF(0, 0), QSizeF(sz)), sz, tint);
    }
    for (const Glow& g : l.glows)
        for (int y = g.pixels.top(); y <= g.pixels.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(l.lit.constScanLine(y));
            l.under_stars.insert(l.under_stars.end(), row + g.pixels.left(),
                                 row + g.pixels.right() + 1);
        }
}

void Backdrop::_light(const Glow& g) {
    const QRect& box = g.pixels;
    auto lift = [](int v, float by) { return std::min(255, int(float(v) + by + 0.5f)); };
    // The still sky under the box is read from the glow's own copy: a twinkle lights stars all
    // over the window, and rows of the whole picture would each be a trip to memory.
    const QRgb* from = &_l.under_stars[g.gain / 3];
    uchar* bits = _l.lit.bits();
    const qsizetype stride = _l.lit.bytesPerLine();
    if (g.near.empty()) {
        const float a = g.lit;
        const float* gain = &_l.gain[g.gain];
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
                &_l.gain[o.gain + std::size_t((y - o.pixels.top()) * o.pixels.width() +
                                              (both.left() - o.pixels.left())) *
                                      3];
            float* sum =
                &_sum[std::size_t((y - box.top()) * box.width() + (both.left() - box.left())) * 3];
            for (int i = 0; i < both.width() * 3; ++i) sum[i] += o.lit * gain[i];
        }
    };
    add(g);
    for (const std::size_t n : g.near) add(_l.glows[n]);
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
    _ensure_layers();
    const QRegion& region = e->region();
    const QRect bounds = region.boundingRect();
    for (Glow& g : _l.glows) {
        if (!g.stale || !bounds.intersects(g.box) || !region.intersects(g.box)) continue;
        g.lit = star_opacity(_stars[g.star], _t);
        g.stale = false;
        _light(g);
    }
    QPainter p(this);
    const qreal dpr = _l.lit.devicePixelRatio();
    // One copy per box of the paint: the lit sky already holds the stars under the planet's
    // halo and the scan lines.
    for (const QRect& r : region)
        p.drawImage(QRectF(r), _l.lit, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
}
