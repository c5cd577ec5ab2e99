/*
 * Draws a chart of several series over a shared row of bins, and a small single-line graph, with
 * QPainter. The setters store new data and schedule a repaint; the mouse handlers turn a position
 * into a toggled legend chip or a picked bin, which also refreshes the screen reader's text and
 * emits a signal. Axis, readout, bars and lines all take their numbers through one clean-up
 * function, so they agree on missing or odd values. The drawn lines are kept in an image between
 * paints, so whatever changes their shape has to drop that image.
 */
#include "kit/chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "kit/access.h"
#include "kit/box_style.h"
#include "kit/fonts.h"
#include "kit/metrics.h"
#include "kit/palette.h"

namespace {

// The plot's share of the design: its height, the room for the axis figures on the left and the
// ticks under it, the readout line above it.
constexpr double PLOT_H = 230;
constexpr double AXIS_W = 64;
constexpr double TICK_H = 26;
constexpr double READOUT_H = 30;
constexpr double CHIP_H = 40;
constexpr double CHIP_GAP = 8;
// It is also the margin around the cached line image, which `_paint_plot()` subtracts again when
// it places that image, so both must go on using the same value.
constexpr double LINE_W = 2.5;  // a line chart's stroke

// The default format. Halves round away from zero, so 2.5 is written as 3.
QString whole(double v) {
    return QString::number(std::llround(v));
}

// A round number at or above v: 1, 2 or 5 times a power of ten.
double nice_top(double v) {
    // Written as a negation so that NaN lands here too, along with zero and negatives, before the
    // logarithm.
    if (!(v > 0.0)) return 4.0;
    // The power of ten at or below v. For v = 130 it is 100, and the steps tried are 100, 200, 500
    // and 1000, so the result is 200; for v = 37 it is 10 and the result is 50.
    const double mag = std::pow(10.0, std::floor(std::log10(v)));
    // The tiny tolerance keeps a value that equals a step, apart from rounding error, on that step
    // instead of sending it to the next one.
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (v <= m * mag + 1e-9 * mag) return m * mag;
    return 10.0 * mag;
}

}  // namespace

Chart::Chart(QWidget* parent) : QWidget(parent), _format(whole) {
    // Without tracking, Qt sends move events only while a button is held, and hovering would not
    // pick a bin.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The chart leaves parts of its rectangle unpainted, so Qt must still fill in what lies behind
    // it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    _describe();
}

void Chart::_describe() {
    // A reader hears the series by name, which are shown (the chips tell it by shape), and the
    // picked bin's figures.
    QStringList names, about;
    for (const auto& s : _series) {
        names << s.name;
        about << s.name + (s.shown ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
    }
    Access::describe(this, QAccessible::Chart,
                     names.isEmpty()
                         ? QStringLiteral("Chart")
                         : QStringLiteral("Chart of ") + names.join(QStringLiteral(", ")));
    const QString read = readout();
    if (!read.isEmpty()) about << read;
    setAccessibleDescription(about.join(QStringLiteral("; ")));
}

// The image is dropped because its own check compares size and pixel ratio and cannot notice new
// data. The geometry is updated too, since other names can wrap the legend into a different number
// of rows and so change the height.
void Chart::set_series(std::vector<ChartSeries> series) {
    _layer = QImage();
    _series = std::move(series);
    _describe();
    updateGeometry();
    update();
}

void Chart::set_style(Style style) {
    _layer = QImage();
    _style = style;
    update();
}

void Chart::set_bins(const QStringList& labels, const QStringList& ticks) {
    _layer = QImage();
    _labels = labels;
    _ticks = ticks;
    if (_picked >= bins()) _picked = -1;
    update();
}

// An empty function falls back to whole numbers, since calling an empty `std::function` throws.
// The cached lines stay, because they hold no text.
void Chart::set_format(std::function<QString(double)> format) {
    _format = format ? std::move(format) : std::function<QString(double)>(whole);
    update();
}

// The longest of the labels and all the series, hidden ones included, so hiding a series does not
// move the bins.
int Chart::bins() const {
    int n = static_cast<int>(_labels.size());
    for (const auto& s : _series) n = std::max(n, static_cast<int>(s.values.size()));
    return n;
}

// Bins past the end of a series, negatives, NaN and infinities all read as 0. Stacks therefore
// never shrink as series are added, and no point falls below the baseline. The series index is not
// checked and must be valid.
double Chart::_value(int series, int bin) const {
    const auto& v = _series[static_cast<std::size_t>(series)].values;
    if (bin < 0 || bin >= static_cast<int>(v.size())) return 0.0;
    const double x = v[static_cast<std::size_t>(bin)];
    return std::isfinite(x) ? std::max(0.0, x) : 0.0;
}

// A bin past the end clears the pick. Picking the same bin again returns early, so a pointer
// moving within one bin causes no repaint and no signal. `_picked` is set before `_describe()`,
// which reads it through `readout()`.
void Chart::pick(int bin) {
    if (bin >= bins()) bin = -1;
    if (bin == _picked) return;
    _picked = bin;
    _describe();
    update();
    Q_EMIT picked_changed(bin);
}

// Hiding a series can lower the axis top and so move the other lines, which is why the whole image
// is dropped and not one line of it. Listeners are told last, when the new state is already in
// place.
void Chart::set_shown(int series, bool shown) {
    if (series < 0 || series >= static_cast<int>(_series.size())) return;
    auto& s = _series[static_cast<std::size_t>(series)];
    if (s.shown == shown) return;
    s.shown = shown;
    _layer = QImage();
    _describe();
    update();
    Q_EMIT toggled(series, shown);
}

// With bars of 3 and 4 it gives the label, each name with its figure, then "total 7". A bin
// without a label is called by its number counted from 1. The total is left out for lines and when
// a single series is shown.
QString Chart::readout() const {
    if (_picked < 0) return {};
    QStringList parts;
    parts << (_picked < _labels.size() ? _labels[_picked] : QString::number(_picked + 1));
    double sum = 0.0;
    int shown = 0;
    for (int i = 0; i < static_cast<int>(_series.size()); ++i) {
        if (!_series[static_cast<std::size_t>(i)].shown) continue;
        const double v = _value(i, _picked);
        sum += v;
        ++shown;
        parts << _series[static_cast<std::size_t>(i)].name + QStringLiteral(" ") + _format(v);
    }
    if (_style == Style::bars && shown > 1) parts << QStringLiteral("total ") + _format(sum);
    return parts.join(QString::fromUtf8("  ·  "));
}

// Bars need room for the tallest stack, lines for the largest single value. A bin holding 3 and 4
// gives bars a top of 7, rounded up to 10, while lines stay at 4. Hidden series do not count, so
// the scale follows what is on view.
double Chart::axis_top() const {
    double top = 0.0;
    for (int b = 0; b < bins(); ++b) {
        double stack = 0.0;
        for (int i = 0; i < static_cast<int>(_series.size()); ++i) {
            if (!_series[static_cast<std::size_t>(i)].shown) continue;
            const double v = _value(i, b);
            if (_style == Style::bars)
                stack += v;
            else
                top = std::max(top, v);
        }
        top = std::max(top, stack);
    }
    // Counts run to at least 4, so the quarter lines fall on whole numbers.
    return top <= 4.0 ? 4.0 : nice_top(top);
}

QRectF Chart::plot_rect() const {
    const double l = Metrics::pxf(AXIS_W), t = Metrics::pxf(READOUT_H);
    // The width is kept at 1 or more, so a very narrow widget still gives `_bin_at()` something to
    // divide by.
    return {l, t, std::max(1.0, width() - l - Metrics::pxf(6)), Metrics::pxf(PLOT_H)};
}

// Sizing, hit testing and painting all use this one layout, so a chip is pressed where it is
// drawn. `rects` may be null when just the height is wanted; otherwise it gets one entry per
// series, in order.
double Chart::_lay_legend(double w, std::vector<QRectF>* rects) const {
    const QFont f = Fonts::body_font(Fonts::TINY);
    const double h = Metrics::pxf(CHIP_H), gap = Metrics::pxf(CHIP_GAP);
    double x = 0.0, y = Metrics::pxf(READOUT_H + PLOT_H + TICK_H + 6);
    const double top = y;
    for (const auto& s : _series) {
        // The 44 covers the space before the swatch (12), the swatch (14), the gap after it (8)
        // and the rest at the right. `_paint_legend()` places its parts by these figures, so
        // change them together.
        const double cw = Fonts::text_width(f, s.name) + Metrics::pxf(44);
        // The first chip of a row is not wrapped, even when it is wider than the widget; it is
        // narrowed to fit below. Otherwise it would leave an empty row above it.
        if (x > 0.0 && x + cw > w) {
            x = 0.0;
            y += h + gap;
        }
        if (rects) rects->push_back(QRectF(x, y, std::min(cw, w), h));
        x += cw + gap;
    }
    // Two rows come to 40 + 8 + 40 + 6 = 94 units. Without series the legend takes no height.
    return _series.empty() ? 0.0 : y + h - top + Metrics::pxf(6);
}

QRectF Chart::legend_rect(int series) const {
    std::vector<QRectF> rects;
    _lay_legend(width(), &rects);
    if (series < 0 || series >= static_cast<int>(rects.size())) return {};
    return rects[static_cast<std::size_t>(series)];
}

// The fixed part, 30 + 230 + 26 + 6 = 292 units, is the same sum at which `_lay_legend()` starts
// its first row; if one changes, the other must too.
int Chart::heightForWidth(int w) const {
    return static_cast<int>(
        std::ceil(Metrics::pxf(READOUT_H + PLOT_H + TICK_H + 6) + _lay_legend(w, nullptr)));
}

QSize Chart::sizeHint() const {
    const int w = Metrics::px(640);
    return {w, heightForWidth(w)};
}

QSize Chart::minimumSizeHint() const {
    return {Metrics::px(240), heightForWidth(Metrics::px(240))};
}

int Chart::_bin_at(double x) const {
    const QRectF r = plot_rect();
    const int n = bins();
    if (n <= 0 || x < r.left() || x > r.right()) return -1;
    // With 24 bins over 240 pixels, a point 36 pixels in gives 3.6, so bin 3. The right edge
    // itself would give 24, one too many, and is clamped to 23.
    return std::clamp(static_cast<int>((x - r.left()) / r.width() * n), 0, n - 1);
}

void Chart::mousePressEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    for (int i = 0; i < static_cast<int>(_series.size()); ++i)
        if (legend_rect(i).contains(at)) {
            set_shown(i, !_series[static_cast<std::size_t>(i)].shown);
            return;
        }
    // The strips for the readout and the ticks count as part of the plot, so pressing a tick's
    // text picks its bin. Left or right of the plot `_bin_at()` returns -1, which clears the pick.
    const QRectF r = plot_rect().adjusted(0, -Metrics::pxf(READOUT_H), 0, Metrics::pxf(TICK_H));
    if (r.contains(at)) pick(_bin_at(at.x()));
}

void Chart::mouseMoveEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    const QRectF r = plot_rect().adjusted(0, -Metrics::pxf(READOUT_H), 0, Metrics::pxf(TICK_H));
    if (r.contains(at)) pick(_bin_at(at.x()));
}

void Chart::leaveEvent(QEvent*) {
    pick(-1);
}

void Chart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    _paint_plot(p, plot_rect());
    _paint_legend(p);
}

void Chart::_paint_plot(QPainter& p, const QRectF& r) const {
    const int n = bins();
    // The trough.
    Faces::paint_box(
        p, r.adjusted(-Metrics::pxf(4), -Metrics::pxf(4), Metrics::pxf(4), Metrics::pxf(4)),
        Faces::_box(Palette::hex("0a1018"), Palette::LINE, 8, 0, 1));
    // One top serves the guide figures, the bars and the picked points. With a top of 20 the
    // guides read 0, 5, 10, 15 and 20.
    const double top = axis_top();
    const QFont small = Fonts::body_font(Fonts::TINY - 2);
    p.setFont(small);
    // Guide lines at quarters of the axis, with their figures.
    for (int q = 0; q <= 4; ++q) {
        const double y = r.bottom() - r.height() * q / 4.0;
        p.setPen(QPen(Palette::with_alpha(Palette::LINE, q == 0 ? 1.0 : 0.6), 1));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setPen(Palette::DIM);
        p.drawText(QRectF(0, y - Metrics::pxf(12), r.left() - Metrics::pxf(8), Metrics::pxf(24)),
                   Qt::AlignRight | Qt::AlignVCenter, _format(top * q / 4.0));
    }
    // An empty chart keeps its trough and guide lines. Everything after this divides by the number
    // of bins.
    if (n <= 0) return;
    const double bw = r.width() / n;
    // Ticks under the axis.
    for (int b = 0; b < n && b < _ticks.size(); ++b) {
        if (_ticks[b].isEmpty()) continue;
        const double x = r.left() + bw * (b + 0.5);
        p.setPen(QPen(Palette::LINE, 1));
        p.drawLine(QPointF(x, r.bottom()), QPointF(x, r.bottom() + Metrics::pxf(5)));
        p.setPen(Palette::DIM);
        p.drawText(QRectF(x - Metrics::pxf(50), r.bottom() + Metrics::pxf(5), Metrics::pxf(100),
                          Metrics::pxf(TICK_H - 4)),
                   Qt::AlignHCenter | Qt::AlignTop, _ticks[b]);
    }
    // The picked bin's column.
    if (_picked >= 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::with_alpha(Palette::ACCENT, 0.12));
        p.drawRect(QRectF(r.left() + bw * _picked, r.top(), bw, r.height()));
    }
    auto y_of = [&](double v) { return r.bottom() - r.height() * std::min(1.0, v / top); };
    if (_style == Style::bars) {
        // The gap is at most a fifth of the bin, so crowded bars keep most of their width: a 10
        // pixel bin gives up no more than 2.
        const double gap = std::min(Metrics::pxf(3), bw * 0.2);
        for (int b = 0; b < n; ++b) {
            double base = 0.0;
            for (int i = 0; i < static_cast<int>(_series.size()); ++i) {
                const auto& s = _series[static_cast<std::size_t>(i)];
                if (!s.shown) continue;
                const double v = _value(i, b);
                if (v <= 0.0) continue;
                // Each bar stands on the sum of those below it. With 3 and then 4 on an axis to
                // 10, the first fills 0 to 0.3 of the height and the second 0.3 to 0.7.
                const double y0 = y_of(base), y1 = y_of(base + v);
                const QRectF bar(r.left() + bw * b + gap / 2, y1, bw - gap, y0 - y1);
                p.setPen(Qt::NoPen);
                p.setBrush(Palette::darkened(s.color, 0.1));
                p.drawRect(bar);
                // The lit top edge every gauge of the game has.
                p.setBrush(Palette::lightened(s.color, 0.25));
                // The lit edge is no taller than the bar, so a very small value does not spill
                // into the bar beneath it.
                p.drawRect(QRectF(bar.left(), bar.top(), bar.width(),
                                  std::min(bar.height(), Metrics::pxf(2))));
                base += v;
            }
        }
    } else {
        const double pad = Metrics::pxf(LINE_W);
        // The image is larger than the plot by the pad on every side, so it starts that much
        // further up and left to line the two up.
        p.drawImage(r.topLeft() - QPointF(pad, pad), _lines_layer(p, r));
        // The picked bin's points over the lines.
        for (int i = 0; i < static_cast<int>(_series.size()) && _picked >= 0; ++i) {
            const auto& s = _series[static_cast<std::size_t>(i)];
            if (!s.shown) continue;
            p.setPen(QPen(Palette::BG, Metrics::pxf(1.5)));
            p.setBrush(s.color);
            // The same bin centre and height formula as in `_lines_layer()`, which is what puts
            // the dot on its line.
            p.drawEllipse(QPointF(r.left() + bw * (_picked + 0.5), y_of(_value(i, _picked))),
                          Metrics::pxf(5), Metrics::pxf(5));
        }
    }
    // The readout over the plot.
    const QString text = readout();
    if (!text.isEmpty()) {
        p.setFont(Fonts::body_font(Fonts::TINY));
        p.setPen(Palette::ACCENT);
        p.drawText(QRectF(r.left(), 0, r.width(), Metrics::pxf(READOUT_H - 4)),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   Fonts::fit(p.font(), text, static_cast<int>(r.width())));
    }
}

// `p` is asked just for its device's pixel ratio; the drawing goes through a painter of its own.
const QImage& Chart::_lines_layer(QPainter& p, const QRectF& r) const {
    // The lines and the soft fills under them are most of a paint and change only with the data,
    // the shown series and the size: they are drawn once into a still layer, and a repaint (a
    // finger moving over the bins) lays that down and adds the picked points.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Size and pixel ratio are checked here, for example after a move to a denser screen. Changes
    // to data, style or shown series are not, so their setters clear `_layer`.
    if (!_layer.isNull() && _layer_rect == r && _layer.devicePixelRatio() == dpr) return _layer;
    _layer_rect = r;
    // The line's half width past the plot's edges stays on the layer.
    const double pad = Metrics::pxf(LINE_W);
    // The image is made in device pixels and then told its ratio, so the code below can draw in
    // widget units. A 600 by 230 plot with a pad of 2.5 at ratio 2 becomes 1210 by 470.
    _layer = QImage((r.adjusted(-pad, -pad, pad, pad).size() * dpr).toSize(),
                    QImage::Format_ARGB32_Premultiplied);
    _layer.setDevicePixelRatio(dpr);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is blended
    // onto it.
    _layer.fill(Qt::transparent);
    const int n = bins();
    if (n <= 0) return _layer;
    QPainter f(&_layer);
    f.translate(pad, pad);
    const double bw = r.width() / n, top = axis_top();
    for (int i = 0; i < static_cast<int>(_series.size()); ++i) {
        const auto& s = _series[static_cast<std::size_t>(i)];
        if (!s.shown) continue;
        QPolygonF line;
        line.reserve(n + 2);
        for (int b = 0; b < n; ++b)
            line << QPointF(bw * (b + 0.5),
                            r.height() - r.height() * std::min(1.0, _value(i, b) / top));
        // The fill: a faint flat tint, without antialiasing (its edge is under the line).
        QPolygonF glow = line;
        // Closes the shape along the baseline, below the last point and then the first. With 4
        // bins over 400 pixels the points run from 50 to 350, so the corners are at 350 and 50.
        glow << QPointF(bw * (n - 0.5), r.height()) << QPointF(bw * 0.5, r.height());
        f.setRenderHint(QPainter::Antialiasing, false);
        f.setPen(Qt::NoPen);
        f.setBrush(Palette::with_alpha(s.color, 0.10));
        f.drawPolygon(glow);
        f.setRenderHint(QPainter::Antialiasing, true);
        f.setBrush(Qt::NoBrush);
        f.setPen(QPen(s.color, Metrics::pxf(LINE_W), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        f.drawPolyline(line);
    }
    return _layer;
}

void Chart::_paint_legend(QPainter& p) const {
    std::vector<QRectF> rects;
    _lay_legend(width(), &rects);
    const QFont f = Fonts::body_font(Fonts::TINY);
    p.setFont(f);
    for (std::size_t i = 0; i < rects.size() && i < _series.size(); ++i) {
        const auto& s = _series[i];
        const QRectF& c = rects[i];
        Faces::paint_box(
            p, c,
            Faces::_box(s.shown ? Palette::with_alpha(s.color, 0.14) : Palette::PANEL,
                        s.shown ? Palette::darkened(s.color, 0.2) : Palette::LINE, 8, 0, 1));
        // The swatch: filled while shown, an empty frame while hidden, so the state is told by
        // its shape as well as its colour.
        const QRectF sw(c.left() + Metrics::pxf(12), c.center().y() - Metrics::pxf(7),
                        Metrics::pxf(14), Metrics::pxf(14));
        p.setPen(QPen(s.color, Metrics::pxf(2)));
        p.setBrush(s.shown ? QBrush(s.color) : QBrush(Qt::NoBrush));
        p.drawRect(sw);
        p.setPen(s.shown ? Palette::TEXT : Palette::DIM);
        p.drawText(
            QRectF(sw.right() + Metrics::pxf(8), c.top(), c.width() - Metrics::pxf(40), c.height()),
            Qt::AlignLeft | Qt::AlignVCenter, s.name);
    }
}

// ---- Sparkline ----

Sparkline::Sparkline(const QString& name, QWidget* parent) : QWidget(parent) {
    // A picture of what the words beside it say; the name tells what it draws.
    Access::describe(this, QAccessible::Graphic, name);
    // Mouse events pass through to the widget beneath, so a card stays clickable where the line
    // covers it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(Metrics::px(30));
}

void Sparkline::set_values(std::vector<double> values, const QColor& colour) {
    _values = std::move(values);
    _colour = colour;
    update();
}

QSize Sparkline::sizeHint() const {
    return {Metrics::px(160), Metrics::px(30)};
}

// Static, so other widgets can paint the line without owning a Sparkline. Values 2, 4, 3 in a box
// 100 wide put points at x 0, 50 and 100, at the bottom, the top and halfway up. The scale runs
// from lowest to highest value, not from zero.
void Sparkline::draw(QPainter& p, const QRectF& r, const std::vector<double>& values,
                     const QColor& colour) {
    if (values.empty() || r.width() <= 0) return;
    double lo = values.front(), hi = values.front();
    for (double v : values) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // A flat line sits in the middle; otherwise the line fills the height.
    const double span = hi - lo;
    auto y_of = [&](double v) {
        return span > 0 ? r.bottom() - (v - lo) / span * r.height() : r.center().y();
    };
    const int n = static_cast<int>(values.size());
    QPainterPath line;
    for (int i = 0; i < n; ++i) {
        // A single value is centred, since the spacing formula would divide by n - 1 = 0. It has
        // no line to stroke, and the end dot alone shows it.
        const double x = n == 1 ? r.center().x() : r.left() + r.width() * i / (n - 1);
        const QPointF pt(x, y_of(values[static_cast<std::size_t>(i)]));
        if (i == 0)
            line.moveTo(pt);
        else
            line.lineTo(pt);
    }
    // The painter belongs to the caller, so its pen, brush and hints are put back afterwards.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, Metrics::pxf(2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The path ends at the last value, so the dot marks the latest entry in the list.
    p.drawEllipse(line.currentPosition(), Metrics::pxf(3), Metrics::pxf(3));
    p.restore();
}

void Sparkline::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The margin holds the end dot, radius 3, and half the stroke, so neither is cut off at the
    // widget's edge.
    const double m = Metrics::pxf(4);
    draw(p, QRectF(m, m, width() - 2 * m, height() - 2 * m), _values, _colour);
}
