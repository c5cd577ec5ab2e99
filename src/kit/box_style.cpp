/*
 * Builds box styles and paints them as bevelled polygons. A style starts in _box, which scales the
 * design units, or as a plain struct, and the chained setters adjust it. paint_box then works from
 * the back forwards, shadow, border ring, fill, with bevel_rect giving each outline. Margins play
 * no part in the painting; they are for callers that place a caption inside.
 */
#include "kit/box_style.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "kit/metrics.h"
#include "kit/palette.h"

BoxStyle& BoxStyle::borders(int left, int top, int right, int bottom) {
    border_left = left;
    border_top = top;
    border_right = right;
    border_bottom = bottom;
    return *this;
}

BoxStyle& BoxStyle::margins(int left, int top, int right, int bottom) {
    margin_left = left;
    margin_top = top;
    margin_right = right;
    margin_bottom = bottom;
    return *this;
}

BoxStyle& BoxStyle::shadow(QColor colour, int size) {
    shadow_color = colour;
    shadow_size = size;
    return *this;
}

BoxStyle Faces::_box(const QColor& fill, const QColor& border, double corner, int margin,
                     int width) {
    // Corner and margins are scaled here, so whoever replaces them afterwards must pass scaled
    // values. A margin of 14 gives 14 units at the sides and 8.4 above and below.
    BoxStyle b;
    b.fill = fill;
    b.border = border;
    b.corner = corner * Metrics::scale();
    const int h = Metrics::px(margin);
    const int v = Metrics::px(0.6 * margin);
    b.margins(h, v, h, v);
    b.borders(width, width, width, width);
    return b;
}

QPolygonF Faces::bevel_rect(const QRectF& r, double corner) {
    // The cut stops at half the shorter side, or the points would cross: a 40 by 12 box asked for
    // a corner of 10 gets 6. The rectangle's sides must not be negative.
    const double c = std::clamp(corner, 0.0, std::min(r.width(), r.height()) / 2);
    const double l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    if (c <= 0) return QPolygonF(r);
    return QPolygonF({{l + c, t},
                      {rr - c, t},
                      {rr, t + c},
                      {rr, b - c},
                      {rr - c, b},
                      {l + c, b},
                      {l, b - c},
                      {l, t + c}});
}

void Faces::paint_box(QPainter& p, const QRectF& r, const BoxStyle& box) {
    if (r.width() <= 0 || r.height() <= 0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    if (box.shadow_size > 0 && box.shadow_color.alpha() > 0) {
        // A soft shadow as rings of falling opacity around the face.
        const int steps = std::min(box.shadow_size, 8);
        // The polygons are whole and overlap, so their opacity builds up towards the face. A size
        // of 4 paints four, from 4 pixels out at 0.1 of the shadow's alpha to 1 pixel out at 0.4.
        for (int i = steps; i >= 1; --i) {
            const double grow = box.shadow_size * i / double(steps);
            const double a =
                box.shadow_color.alphaF() * (1.0 - double(i - 1) / steps) / steps * 1.6;
            p.setBrush(Palette::with_alpha(box.shadow_color, std::min(1.0, a)));
            p.drawPolygon(
                bevel_rect(r.adjusted(-grow, -grow, grow, grow), box.corner + grow * 0.4));
        }
    }
    const QPolygonF outer = bevel_rect(r, box.corner);
    const QRectF inner_r =
        r.adjusted(box.border_left, box.border_top, -box.border_right, -box.border_bottom);
    const bool has_border = box.border.alpha() > 0 && (box.border_left | box.border_top |
                                                       box.border_right | box.border_bottom) != 0;
    // Where the bevel meets two edges of different widths, the inner cut follows the thinner one.
    const int thin =
        std::min({box.border_left, box.border_top, box.border_right, box.border_bottom});
    // Keeps the slanted border as thick as the straight one: a corner of 10 with borders of 3
    // gives 10 + 4.24 - 6 = 8.24.
    const double inner_corner = std::max(0.0, box.corner + thin * std::sqrt(2.0) - 2.0 * thin);
    const QPolygonF inner = (inner_r.width() > 0 && inner_r.height() > 0)
                                ? bevel_rect(inner_r, inner_corner)
                                : QPolygonF();
    if (has_border) {
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        ring.addPolygon(outer);
        // The odd-even rule makes this a hole, so a translucent border does not lie beneath the
        // fill. With no room inside, the border colour takes the whole box.
        if (!inner.isEmpty()) ring.addPolygon(inner);
        p.setBrush(box.border);
        p.drawPath(ring);
        if (box.fill.alpha() > 0 && !inner.isEmpty()) {
            p.setBrush(box.fill);
            p.drawPolygon(inner);
        }
    } else if (box.fill.alpha() > 0) {
        p.setBrush(box.fill);
        p.drawPolygon(outer);
    }
    p.restore();
}
