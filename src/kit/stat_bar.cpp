/*
 * Holds a value, a ceiling, a colour and a word, and repaints when they change. draw paints from
 * plain arguments and needs no widget; paintEvent calls it with the widget's state, moved down
 * when the ceiling's marker needs room, and then lays the word on top. A negative cap means no
 * ceiling, and both the height and the painting follow from that.
 */
#include "kit/stat_bar.h"

#include <QAccessible>
#include <QPainter>
#include <algorithm>

#include "kit/fonts.h"
#include "kit/metrics.h"
#include "kit/palette.h"

StatBar::StatBar(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _fit_height();
}

void StatBar::set_value(double v) {
    if (v == _value) return;
    _value = v;
    update();
    // Assistive tools get the value as a percentage: 0.25 is sent as 25.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent e(this, v * 100);
        QAccessible::updateAccessibility(&e);
    }
}

void StatBar::set_cap(double c) {
    if (c == _cap) return;
    // The height depends only on whether there is a ceiling: going from -1 to 0.5 adds 8 pixels,
    // going from 0.5 to 0.7 none.
    const bool had = _cap >= 0;
    _cap = c;
    if (had != (_cap >= 0)) _fit_height();
    update();
}

void StatBar::set_color(const QColor& c) {
    if (c == _color) return;
    _color = c;
    update();
}

void StatBar::set_mark(const QString& mark) {
    if (mark == _mark) return;
    _mark = mark;
    update();
}

void StatBar::set_bar_height(int h) {
    _bar_h = std::max(1, h);
    _fit_height();
    update();
}

void StatBar::_fit_height() {
    setFixedHeight(_bar_h + (_cap >= 0 ? MARK_ABOVE + MARK_BELOW : 0));
}

QSize StatBar::sizeHint() const {
    return {160, height()};
}
QSize StatBar::minimumSizeHint() const {
    return {60, height()};
}

QPolygonF StatBar::_chamfer(const QRectF& r, double c) {
    const double w = r.width(), h = r.height();
    // A cut longer than half the shorter side would make the corners cross.
    c = std::clamp(c, 0.0, std::min(w, h) / 2);
    const QPointF o = r.topLeft();
    return QPolygonF({o + QPointF(c, 0), o + QPointF(w, 0), o + QPointF(w, h - c),
                      o + QPointF(w - c, h), o + QPointF(0, h), o + QPointF(0, c)});
}

QPolygonF StatBar::_close(QPolygonF pts) {
    // drawPolyline does not join the last point to the first, so the outline needs the first one
    // repeated.
    if (!pts.isEmpty()) pts.append(pts.first());
    return pts;
}

void StatBar::draw(QPainter& p, double w, double h, double value, double cap,
                   const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    const double ch = std::min(6.0, 0.45 * h);
    p.setBrush(Palette::hex("0a1018"));
    p.drawPolygon(_chamfer(QRectF(0, 0, w, h), ch));

    // A cap of 0 has no band to show but still gets its marker below.
    if (cap > 0.001) {
        p.setBrush(Palette::with_alpha(colour, 0.16));
        p.drawPolygon(_chamfer(QRectF(0, 0, w * std::clamp(cap, 0.0, 1.0), h), ch));
    }

    const double fw = w * std::clamp(value, 0.0, 1.0);
    if (fw > 1) {
        p.setBrush(Palette::darkened(colour, 0.15));
        p.drawPolygon(_chamfer(QRectF(0, 0, fw, h), ch));
        p.fillRect(QRectF(ch / 2, 1, std::max(0.0, fw - ch), 0.42 * h),
                   Palette::with_alpha(Palette::lightened(colour, 0.35), 0.55));
        p.fillRect(QRectF(std::max(0.0, fw - 2), 0, 2, h), Palette::lightened(colour, 0.5));
    }

    if (h >= 12) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(0, 0, 0, int(0.35 * 255)), 1));
        for (int i = 1; i <= 9; ++i) {
            // The half pixel puts the line on a pixel's centre: at width 160 the third mark stands
            // at 48.5.
            const double x = std::floor(w * i / 10.0) + 0.5;
            p.drawLine(QPointF(x, 0.65 * h), QPointF(x, h));
        }
        p.setRenderHint(QPainter::Antialiasing, true);
    }

    if (cap >= 0) {
        const QColor gold = Palette::hex("f0a63a");
        const double x = w * std::clamp(cap, 0.0, 1.0);
        p.setPen(Qt::NoPen);
        p.setBrush(gold);
        // The stem reaches 3 pixels past the bar on both sides and the triangle starts 5 above it,
        // which is the room MARK_ABOVE and MARK_BELOW keep.
        p.drawRect(QRectF(x - 1.5, -3, 3, h + 6));
        p.drawPolygon(QPolygonF({QPointF(x - 5, -5), QPointF(x + 5, -5), QPointF(x, 1)}));
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Palette::hex("24364c"), 1));
    // Inset by half the pen's width, so the outline stays inside the bar.
    p.drawPolyline(_close(_chamfer(QRectF(0.5, 0.5, w - 1, h - 1), ch)));
    p.restore();
}

void StatBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double top = _cap >= 0 ? MARK_ABOVE : 0;
    p.translate(0, top);
    draw(p, width(), _bar_h, _value, _cap, _color);
    if (_mark.isEmpty()) return;
    // White on a dark plate at the right end, legible over the fill and the trough alike.
    QFont f = Fonts::head_font(Fonts::TINY);
    // The word follows the bar's height, 15 pixels for a bar of 16, but does not go below 8.
    f.setPixelSize(std::max(8, int(_bar_h * 0.95)));
    const int tw = Fonts::text_width(f, _mark) + 2 * Metrics::px(6);
    const QRectF plate(width() - tw - 1, 0, tw, _bar_h);
    p.fillRect(plate, QColor(0, 0, 0, 200));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(plate, Qt::AlignCenter, _mark);
}
