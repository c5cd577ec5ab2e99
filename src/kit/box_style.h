#pragma once
// One rectangle style for every panel, card and button face, and the one routine that paints it:
// a fill, a border with its own width per edge, corners cut by a straight 45-degree bevel, inner
// margins and an optional soft shadow.

#include <QColor>
#include <QPolygonF>
#include <QRectF>

class QPainter;

struct BoxStyle {
    QColor fill = QColor(0, 0, 0, 0);
    QColor border = QColor(0, 0, 0, 0);
    double corner = 10;
    int margin_left = 12, margin_top = 7, margin_right = 12, margin_bottom = 7;
    int border_left = 0, border_top = 0, border_right = 0, border_bottom = 0;
    QColor shadow_color = QColor(0, 0, 0, 0);
    int shadow_size = 0;

    BoxStyle& borders(int left, int top, int right, int bottom);
    BoxStyle& margins(int left, int top, int right, int bottom);
    BoxStyle& shadow(QColor colour, int size);
};

class Faces {
  public:
    Faces() = delete;

    // A box of one border width all round, its vertical margins 0.6 of the horizontal ones. The
    // corner and margins are design units; the border is a hairline and stays as given.
    static BoxStyle _box(const QColor& fill, const QColor& border = QColor(0, 0, 0, 0),
                         double corner = 10, int margin = 12, int width = 0);
    static void paint_box(QPainter& p, const QRectF& r, const BoxStyle& box);
    // The bevelled outline of a box (all four corners cut).
    static QPolygonF bevel_rect(const QRectF& r, double corner);
};
