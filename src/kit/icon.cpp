/*
 * Draws named icons as vector shapes on a 24 by 24 grid and shows one of them in a small widget. A
 * paint event renders into a cached pixmap through paint, which centres a square in the target,
 * packs painter, scale, stroke width and colour into a G, and finds the drawing function by name.
 * Drawing functions place shapes in grid units, while line widths are already in pixels. Later
 * shapes cover earlier ones, so the order of calls inside a drawing matters. A new icon needs its
 * function, an entry in table and the same name in names.
 */
#include "kit/icon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "kit/palette.h"
#include "kit/stat_bar.h"

namespace {

constexpr double PI = std::numbers::pi;

// Fixed colours for parts that keep their look whatever colour the icon is given, such as a wooden
// handle.
const QColor WOOD{0x8a, 0x6a, 0x48};
const QColor BOW_WOOD{0xa0, 0x78, 0x50};
const QColor BONE{0xe8, 0xe0, 0xd0};
const QColor STEEL{0xb0, 0xb8, 0xc4};
const QColor FIRE{0xff, 0x8a, 0x3a};
// Holes are painted in this dark colour, not cut out, so the background does not show through
// them.
const QColor HOLE{0x0e, 0x15, 0x20};
const QColor WHITE{0xff, 0xff, 0xff};

using XY = std::initializer_list<std::pair<double, double>>;

// One icon being drawn: grid-to-pixel mapping, the stroke width and the icon colour.
struct G {
    // paint fills these fields by position, so their order must match its initialiser. The painter
    // is only borrowed for the length of one drawing.
    QPainter& p;
    QPointF o;
    // Pixels per grid unit: a square of 48 pixels gives 2.
    double u;
    // Stroke width in pixels, so it is passed on without multiplying by u.
    double w;
    QColor c;

    // The grid's y grows downward like the painter's: with u at 2, (12, 12) lies 24 pixels right
    // of and below the origin.
    QPointF at(double x, double y) const { return o + QPointF(x * u, y * u); }
    QColor dark(double k) const { return Palette::darkened(c, k); }
    QColor light(double k) const { return Palette::lightened(c, k); }
    QColor alpha(double a) const { return Palette::with_alpha(c, a); }

    // Copies the points out at once, because an initializer_list does not own its elements beyond
    // the call.
    QPolygonF pts(XY xy) const {
        QPolygonF poly;
        for (auto [x, y] : xy) poly << at(x, y);
        return poly;
    }
    // The pen is turned off so that no outline widens the shape. The helpers set both pen and
    // brush themselves, so a drawing need not restore either between calls.
    void fill(const QPolygonF& poly, const QColor& col) {
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawPolygon(poly);
    }
    void poly(XY xy, const QColor& col) { fill(pts(xy), col); }
    void poly(XY xy) { poly(xy, c); }
    // Flat caps end a line exactly at its coordinates, which lets parts meet without overshooting;
    // miter joins keep corners sharp.
    void stroke(const QPolygonF& line, double width, const QColor& col) {
        QPen pen(col, width);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(line);
    }
    void line(double x1, double y1, double x2, double y2, double width, const QColor& col) {
        stroke(pts({{x1, y1}, {x2, y2}}), width, col);
    }
    void line(double x1, double y1, double x2, double y2, double width) {
        line(x1, y1, x2, y2, width, c);
    }
    void polyline(XY xy, double width, const QColor& col) { stroke(pts(xy), width, col); }
    void closed(XY xy, double width, const QColor& col) {
        QPolygonF poly = pts(xy);
        // A polyline does not connect its end to its start, so the first point is repeated.
        poly << poly.first();
        stroke(poly, width, col);
    }
    void disc(double x, double y, double r, const QColor& col) {
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawEllipse(at(x, y), r * u, r * u);
    }
    void disc(double x, double y, double r) { disc(x, y, r, c); }
    // Angles are in radians and, with y downward, run clockwise on screen: 0 is right, PI / 2 is
    // the bottom, PI is left. The result has segs + 1 points, both ends included. A negative ry
    // means a circle; any other value gives an upright ellipse.
    QPolygonF arc_pts(double x, double y, double r, double a0, double a1, int segs,
                      double ry = -1) const {
        if (ry < 0) ry = r;
        QPolygonF poly;
        for (int i = 0; i <= segs; ++i) {
            const double a = a0 + (a1 - a0) * i / segs;
            poly << at(x + std::cos(a) * r, y + std::sin(a) * ry);
        }
        return poly;
    }
    // Arcs and circle outlines are filled as bands between two polylines rather than stroked: the
    // same figure, and Qt strokes translucent pens several times slower than it fills.
    void arc(double x, double y, double r, double a0, double a1, int segs, double width,
             const QColor& col) {
        // Half the pixel width, turned into grid units: a width of 4 with u at 2 gives 1, so a
        // radius of 10 becomes a band from 9 to 11.
        const double half = width / (2 * u);
        QPolygonF band = arc_pts(x, y, r + half, a0, a1, segs);
        // A stroke wider than the circle would make the inner radius negative and throw its points
        // to the opposite side, so it stops at the centre.
        const QPolygonF inner = arc_pts(x, y, std::max(0.0, r - half), a0, a1, segs);
        // The inner edge is added backwards, so the outline goes out along one edge and returns
        // along the other without crossing itself.
        for (auto it = inner.rbegin(); it != inner.rend(); ++it) band << *it;
        fill(band, col);
    }
    void ring(double x, double y, double r, int segs, double width, const QColor& col) {
        const double half = width / (2 * u);
        QPainterPath path;
        // With the odd-even rule the area inside both circles counts as outside, which leaves the
        // hole. When the inner radius is 0 the ring becomes a full disc.
        path.setFillRule(Qt::OddEvenFill);
        path.addPolygon(arc_pts(x, y, r + half, 0, 2 * PI, segs));
        path.addPolygon(arc_pts(x, y, std::max(0.0, r - half), 0, 2 * PI, segs));
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawPath(path);
    }
    // Scales a unit circle by the two radii, then rotates it by rot. The points are 15 degrees
    // apart and the first is not repeated: enough for a fill, but a caller that strokes the
    // outline must close it.
    QPolygonF ellipse_pts(double x, double y, double rx, double ry, double rot) const {
        QPolygonF poly;
        const double cr = std::cos(rot), sr = std::sin(rot);
        for (int i = 0; i < 24; ++i) {
            const double a = 2 * PI * i / 24;
            const double ex = std::cos(a) * rx, ey = std::sin(a) * ry;
            poly << at(x + ex * cr - ey * sr, y + ex * sr + ey * cr);
        }
        return poly;
    }
    void ellipse(double x, double y, double rx, double ry, double rot, const QColor& col) {
        fill(ellipse_pts(x, y, rx, ry, rot), col);
    }
    // The underscores keep the rectangle's width apart from the stroke width w.
    void rect(double x, double y, double w_, double h_, const QColor& col) {
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawRect(QRectF(at(x, y), QSizeF(w_ * u, h_ * u)));
    }
    // The bevel is in grid units too, and is scaled to pixels here together with the rectangle.
    void chamfer(double x, double y, double w_, double h_, double bevel, const QColor& col) {
        fill(StatBar::_chamfer(QRectF(at(x, y), QSizeF(w_ * u, h_ * u)), bevel * u), col);
    }
};

// Eight spokes at 45-degree steps, shared by the outline cog and the solid gear.
void teeth(G& g) {
    for (int i = 0; i < 8; ++i) {
        const double a = i * PI / 4;
        // The spokes run from radius 6 to 10.5, and both callers cover the inner ends with a ring
        // or disc. Their width follows the grid, not the stroke width, so the teeth keep their
        // proportions at small sizes.
        g.line(12 + std::cos(a) * 6, 12 + std::sin(a) * 6, 12 + std::cos(a) * 10.5,
               12 + std::sin(a) * 10.5, 3.2 * g.u);
    }
}

// ---------------------------------------------------------------- navigation and frame

void survey(G& g) {
    g.ring(12, 12, 10, 40, g.w, g.c);
    g.ring(12, 12, 5.5, 28, 0.8 * g.w, g.alpha(0.6));
    // The wedge's outer corners lie about 9.9 and 9.7 units from the centre, just inside the ring
    // of radius 10. The line drawn next marks its leading edge.
    g.poly({{12, 12}, {19, 5}, {21.5, 10}}, g.alpha(0.35));
    g.line(12, 12, 19, 5, g.w);
    g.disc(8, 15, 1.6);
}

void hunt(G& g) {
    g.ring(12, 12, 8, 32, g.w, g.c);
    // The four hairs start 4 units from the centre and cross the ring at 8, leaving a gap around
    // the dot.
    g.line(12, 8, 12, 0.5, g.w);
    g.line(12, 16, 12, 23.5, g.w);
    g.line(8, 12, 0.5, 12, g.w);
    g.line(16, 12, 23.5, 12, g.w);
    g.disc(12, 12, 1.6);
}

void ops(G& g) {
    teeth(g);
    g.ring(12, 12, 6.5, 32, 1.2 * g.w, g.c);
    g.ring(12, 12, 2.5, 16, g.w, g.c);
}

void craft(G& g) {
    // The handle ends at (15, 11), which lies on the head's lower edge from (11, 7) to (18, 14),
    // so the two meet without a gap.
    g.line(6, 20, 15, 11, 1.3 * g.w);
    g.poly({{11, 7}, {15, 3}, {22, 10}, {18, 14}});
    g.poly({{9, 9}, {11, 7}, {13, 9}, {11, 11}}, g.alpha(0.7));
}

void stores(G& g) {
    g.closed({{3, 8}, {12, 3}, {21, 8}, {21, 17}, {12, 22}, {3, 17}}, g.w, g.c);
    // These inner edges meet at (12, 13) and turn the hexagon into a box seen from a corner.
    g.polyline({{3, 8}, {12, 13}, {21, 8}}, g.w, g.c);
    g.line(12, 13, 12, 22, g.w);
}

void market(G& g) {
    for (int i = 0; i < 3; ++i) {
        // The stack is built from the bottom up: the first coin is at y 17 and darkened by 0.5,
        // the last at y 9 in the plain colour, and each covers part of the one below.
        const double y = 17 - 4 * i;
        g.ellipse(10, y, 7, 2.6, 0, g.dark(0.25 * (2 - i)));
        // The coin's rim: the lower half of its edge, seen at the same slant as its face.
        QPen pen(g.dark(0.4), 1);
        g.p.setPen(pen);
        g.p.setBrush(Qt::NoBrush);
        g.p.drawPolyline(g.arc_pts(10, y + 0.6, 7, 0, PI, 16, 2.6));
    }
    g.ring(18, 8, 4, 24, g.w, g.c);
    g.line(18, 6, 18, 10, 0.8 * g.w);
}

void menu(G& g) {
    for (double y : {6.0, 12.0, 18.0}) g.line(4, y, 20, y, g.w);
}

void coin(G& g) {
    // The darker disc shows only as a rim 2 units wide around the lighter one.
    g.disc(12, 12, 10, g.dark(0.3));
    g.disc(12, 12, 8);
    g.ring(12, 12, 5, 28, g.w, g.dark(0.35));
}

void planet(G& g) {
    g.disc(12, 12, 7.5);
    // Half a turn starting 0.5 radians before the right-hand side, so the arc sits tilted below
    // the planet. Its radius of 11 leaves a gap around the disc of 7.5.
    g.arc(12, 12, 11, -0.5, PI - 0.5, 32, 0.7 * g.w, Palette::with_alpha(g.light(0.3), 0.8));
}

// ---------------------------------------------------------------- status and actions

void star(G& g) {
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        // Starts at the top and steps 36 degrees, alternating between radius 10 for the points and
        // 4.5 for the notches. The first point is (12, 2).
        const double a = -PI / 2 + 2 * PI * i / 10;
        const double r = i % 2 == 0 ? 10 : 4.5;
        poly << g.at(12 + std::cos(a) * r, 12 + std::sin(a) * r);
    }
    g.fill(poly, g.c);
}

void check(G& g) {
    g.polyline({{4, 12}, {10, 18}, {20, 6}}, 1.4 * g.w, g.c);
}

// Marks of a notice's kind, so that it is told by its shape as well as its colour.
void warn(G& g) {
    g.poly({{12, 2.5}, {22.5, 20.5}, {1.5, 20.5}});
    g.line(12, 8.5, 12, 14, 1.1 * g.w, HOLE);
    g.disc(12, 17.2, 1.3, HOLE);
}

void info(G& g) {
    g.disc(12, 12, 10);
    g.disc(12, 7, 1.5, HOLE);
    g.line(12, 10.5, 12, 17.5, 1.1 * g.w, HOLE);
}

void lock(G& g) {
    // From PI to 2 * PI is the upper half of the circle. It ends at x 7.5 and 16.5, where the two
    // short lines carry it down into the body, which starts at y 11.
    g.arc(12, 10, 4.5, PI, 2 * PI, 16, 1.1 * g.w, g.c);
    g.line(7.5, 10, 7.5, 12, 1.1 * g.w);
    g.line(16.5, 10, 16.5, 12, 1.1 * g.w);
    g.chamfer(5, 11, 14, 10, 2, g.c);
    g.disc(12, 15.5, 1.4, HOLE);
}

void heart(G& g) {
    g.disc(8.5, 9, 4.5);
    g.disc(15.5, 9, 4.5);
    // At y 10.5 the left disc's edge is at about 8.5 - 4.24 = 4.26, so the wedge's corner at 4.2
    // continues the curve without a visible step.
    g.poly({{4.2, 10.5}, {19.8, 10.5}, {12, 20}});
}

void flee(G& g) {
    // The shaft stops at 18, inside the head, because its flat end would show beside the tip at
    // 21.
    g.line(4, 12, 18, 12, 1.2 * g.w);
    g.poly({{14, 6}, {21, 12}, {14, 18}});
}

void target(G& g) {
    g.ring(12, 12, 9, 36, g.w, g.c);
    g.ring(12, 12, 5, 24, g.w, g.c);
    g.disc(12, 12, 1.8);
}

// ---------------------------------------------------------------- materials

void ingot(G& g) {
    g.poly({{3, 16}, {7, 9}, {21, 9}, {17, 16}});
    g.rect(3, 16, 14, 3, g.dark(0.3));
    // The side face shares the top's slanted edge and drops 3 units, the height of the front, so
    // the three faces join. It is the darkest of them.
    g.poly({{17, 16}, {21, 9}, {21, 12}, {17, 19}}, g.dark(0.45));
    g.line(8, 11, 15, 11, 0.6 * g.w, Palette::with_alpha(WHITE, 0.35));
}

void ore(G& g) {
    g.poly({{4, 17}, {6, 9}, {12, 5}, {19, 8}, {21, 16}, {15, 20}, {8, 20}}, g.dark(0.25));
    g.poly({{6, 9}, {12, 5}, {14, 11}, {9, 13}});
    g.disc(16, 14, 1.6, g.light(0.4));
    g.disc(9, 16, 1.2, g.light(0.4));
}

void gem(G& g) {
    g.poly({{6, 9}, {9, 4}, {15, 4}, {18, 9}, {12, 21}});
    // Repaints the part below y 9 darker, leaving the crown in the plain colour.
    g.poly({{6, 9}, {18, 9}, {12, 21}}, g.dark(0.25));
    const QColor facet = Palette::with_alpha(WHITE, 0.5);
    g.line(9, 4, 10.5, 9, 0.5 * g.w, facet);
    g.line(10.5, 9, 12, 21, 0.5 * g.w, facet);
}

void flask(G& g) {
    // One outline serves three times: as the faint glass, as the shape that bounds the liquid, and
    // as the stroke on top.
    const QPolygonF glass =
        g.pts({{10, 3}, {14, 3}, {14, 9}, {19.5, 19}, {18.5, 21}, {5.5, 21}, {4.5, 19}, {10, 9}});
    g.fill(glass, g.alpha(0.35));
    QPainterPath body;
    body.addPolygon(glass);
    QPainterPath below;
    // Covers the grid from y 14 down, so the intersection is the liquid with the flask's own
    // slanted sides. Intersecting paths leaves the painter's clipping alone.
    below.addRect(QRectF(g.at(0, 14), g.at(24, 24)));
    g.p.setPen(Qt::NoPen);
    g.p.setBrush(g.c);
    g.p.drawPath(body.intersected(below));
    QPolygonF outline = glass;
    outline << glass.first();
    g.stroke(outline, 0.7 * g.w, g.light(0.3));
}

void gas(G& g) {
    g.disc(8, 14, 4.5, g.alpha(0.75));
    g.disc(13, 10, 5.5);
    g.disc(17, 15, 4, g.alpha(0.85));
    // Fills the gaps between the round puffs and gives the cloud a flat base at y 19, level with
    // the bottom of the right-hand puff.
    g.rect(5, 15, 15, 4, g.c);
}

void drop(G& g) {
    g.poly({{12, 3}, {17, 11}, {7, 11}});
    g.disc(12, 14, 6.2);
    // With y downward these angles lie at the lower left, so the highlight follows the inside of
    // that edge.
    g.arc(12, 14, 3.5, 0.6 * PI, 1.1 * PI, 10, 0.7 * g.w, Palette::with_alpha(WHITE, 0.5));
}

void atom(G& g) {
    // The same flat ellipse turned by 0, 60 and 120 degrees. Each orbit is closed by hand because
    // ellipse_pts leaves its outline open.
    for (double rot : {0.0, PI / 3, 2 * PI / 3}) {
        QPolygonF orbit = g.ellipse_pts(12, 12, 10, 3.8, rot);
        orbit << orbit.first();
        g.stroke(orbit, 0.6 * g.w, g.c);
    }
    g.disc(12, 12, 2.4);
}

void leaf(G& g) {
    g.poly({{4, 20}, {5, 11}, {10, 5}, {20, 3}, {19, 12}, {13, 18}});
    g.line(4, 20, 16, 7, 0.8 * g.w, g.dark(0.45));
}

void log(G& g) {
    g.rect(4, 8, 14, 9, g.dark(0.2));
    // The cut end is centred on the right edge of the trunk at x 18 and drawn after it, hiding the
    // square corner.
    g.ellipse(18, 12.5, 3.5, 4.5, 0, g.light(0.25));
    g.ring(18, 12.5, 2, 16, 0.5 * g.w, g.dark(0.3));
    g.line(6, 11, 14, 11, 0.6 * g.w, g.dark(0.45));
}

void meat(G& g) {
    // A negative rotation raises the right end, since y grows downward. The lighter patch uses the
    // same tilt so that it follows the meat's shape.
    g.ellipse(10, 11, 7, 6, -0.5, g.c);
    g.line(14, 14, 20, 20, 1.2 * g.w, BONE);
    g.disc(20.5, 20.5, 1.8, BONE);
    g.ellipse(9, 10, 3, 2.4, -0.5, g.light(0.3));
}

void hide(G& g) {
    g.poly({{6, 4},
            {10, 6},
            {14, 6},
            {18, 4},
            {17, 10},
            {20, 18},
            {14, 17},
            {12, 21},
            {10, 17},
            {4, 18},
            {7, 10}});
    g.ellipse(12, 13, 3, 4, 0, g.dark(0.25));
}

void bone(G& g) {
    // The shaft's ends are left bare here; the pairs of discs drawn next cover them and form the
    // knuckles.
    g.line(7, 17, 17, 7, 1.4 * g.w);
    g.disc(5.5, 16, 2.4);
    g.disc(8, 18.5, 2.4);
    g.disc(16, 5.5, 2.4);
    g.disc(18.5, 8, 2.4);
}

void power(G& g) {
    g.poly({{13, 2}, {5, 14}, {11, 14}, {9, 22}, {19, 9}, {13, 9}});
}

// ---------------------------------------------------------------- items

void gear(G& g) {
    teeth(g);
    // Radius 7 reaches over the spokes' inner ends at 6, which makes the cog solid before its hole
    // is painted.
    g.disc(12, 12, 7);
    g.disc(12, 12, 3, HOLE);
}

void chip(G& g) {
    g.rect(6, 6, 12, 12, g.c);
    g.rect(9, 9, 6, 6, g.dark(0.4));
    // The same three positions serve all four sides, so each edge gets pins in line with those on
    // the opposite edge.
    for (double k : {8.0, 12.0, 16.0}) {
        g.line(k, 6, k, 3, 0.7 * g.w);
        g.line(k, 18, k, 21, 0.7 * g.w);
        g.line(6, k, 3, k, 0.7 * g.w);
        g.line(18, k, 21, k, 0.7 * g.w);
    }
}

void blade(G& g) {
    g.poly({{19, 3}, {21, 5}, {10, 16}, {8, 14}}, g.light(0.2));
    g.line(6, 12, 12, 18, 1.1 * g.w, g.dark(0.2));
    g.line(9, 15, 4, 20, 1.4 * g.w, WOOD);
}

void rifle(G& g) {
    g.rect(2, 10, 20, 3, g.c);
    g.poly({{2, 11}, {8, 11}, {6, 19}, {2, 18}}, WOOD);
    g.rect(10, 7, 6, 3, g.dark(0.3));
    g.line(12, 13, 11, 17, g.w, g.dark(0.3));
}

void bow(G& g) {
    // The arc ends at about x 4 + 10 * cos(0.42 * PI) = 6.5, which is where the string stands;
    // changing the radius or the angles means moving the string too.
    g.arc(4, 12, 10, -0.42 * PI, 0.42 * PI, 24, 1.3 * g.w, BOW_WOOD);
    g.line(6.5, 2.5, 6.5, 21.5, 0.5 * g.w, g.light(0.3));
    g.line(4, 12, 21, 12, 0.8 * g.w);
    g.poly({{21, 12}, {17, 9.5}, {17, 14.5}});
}

void club(G& g) {
    g.line(5, 20, 13, 10, 1.5 * g.w, WOOD);
    g.poly({{11, 9}, {14, 4}, {19, 3.5}, {21, 7}, {19.5, 11}, {15, 13}});
    g.disc(17, 6.5, 1, g.light(0.35));
}

void spear(G& g) {
    g.line(3, 21, 17, 7, 1.1 * g.w, WOOD);
    g.poly({{15.5, 6.5}, {21.5, 2.5}, {17.5, 8.5}});
    g.line(14, 8.5, 16, 10.5, g.w, g.dark(0.3));
}

void axe(G& g) {
    g.line(6, 21, 15, 4, 1.3 * g.w, WOOD);
    g.poly({{12, 6}, {18, 3}, {21, 9}, {17, 12}, {13.5, 10}});
    g.line(18, 3.5, 21, 9, 0.6 * g.w, g.light(0.4));
}

void pistol(G& g) {
    g.poly({{3, 7}, {20, 7}, {20, 11}, {11, 11}, {9, 19}, {4, 19}, {6, 11}, {3, 11}});
    g.rect(20, 8, 2, 2, g.light(0.3));
    g.line(10, 11, 11, 14, 0.8 * g.w, g.dark(0.3));
}

void shotgun(G& g) {
    g.rect(2, 9, 20, 2.4, g.c);
    g.rect(10, 11.4, 12, 2.2, g.dark(0.2));
    g.poly({{2, 10}, {8, 10}, {6, 19}, {2, 18}}, WOOD);
}

void launcher(G& g) {
    g.chamfer(3, 7, 18, 7, 2, g.c);
    // The muzzle is a light disc with a smaller fire-coloured one on the same centre, so 1.2 units
    // of rim remain visible.
    g.disc(20, 10.5, 2.6, g.light(0.35));
    g.disc(20, 10.5, 1.4, FIRE);
    g.line(9, 14, 8, 19, g.w, g.dark(0.3));
}

void saber(G& g) {
    // The wide translucent glow goes first so that the narrow bright blade lies on top of it.
    g.line(4.5, 19.5, 19, 5, 3 * g.w, Palette::with_alpha(g.light(0.5), 0.35));
    g.line(5, 19, 19, 5, 1.1 * g.w, g.light(0.6));
    g.line(2.5, 21.5, 6, 18, 1.8 * g.w, STEEL);
}

void armor(G& g) {
    g.poly({{5, 5}, {9, 3}, {12, 6}, {15, 3}, {19, 5}, {19, 15}, {12, 21}, {5, 15}});
    g.line(12, 6, 12, 20.5, 0.7 * g.w, g.dark(0.35));
    g.line(5.5, 12, 18.5, 12, 0.7 * g.w, g.dark(0.35));
}

void helmet(G& g) {
    g.poly({{4, 14},
            {4.6, 9.5},
            {6.8, 5.8},
            {12, 3.5},
            {17.2, 5.8},
            {19.4, 9.5},
            {20, 14},
            {20, 19},
            {16, 19},
            {15, 15.5},
            {9, 15.5},
            {8, 18},
            {4, 18}});
    g.rect(7, 10, 10, 2.4, g.dark(0.55));
    g.line(12, 4, 12, 9, 0.8 * g.w, g.light(0.3));
}

void pauldron(G& g) {
    g.poly({{3, 15},
            {4.5, 10},
            {8, 6.5},
            {12, 5.5},
            {16, 6.5},
            {19.5, 10},
            {21, 15},
            {18, 18.5},
            {12, 16.5},
            {6, 18.5}});
    // Both arcs leave out the ends of the upper half circle to stay within the plate. Their
    // centres are 3 units apart, which puts their tops at y 8 and 11.
    g.arc(12, 15, 7, PI + 0.55, 2 * PI - 0.55, 16, 0.6 * g.w, g.dark(0.35));
    g.arc(12, 18, 7, PI + 0.75, 2 * PI - 0.75, 16, 0.6 * g.w, g.dark(0.35));
}

void glove(G& g) {
    g.poly({{7, 17},
            {6.5, 11},
            {3.5, 8.5},
            {4.5, 7.5},
            {7.5, 9.5},
            {7.5, 4},
            {9.2, 4},
            {9.5, 9},
            {10, 3},
            {11.8, 3},
            {12, 9},
            {12.5, 3.5},
            {14.3, 3.5},
            {14.5, 9},
            {15, 5},
            {16.6, 5},
            {17, 10},
            {17.5, 17}});
    g.rect(6.5, 17, 11, 3, g.dark(0.35));
}

void legs(G& g) {
    g.poly({{6, 3}, {18, 3}, {19, 21}, {14, 21}, {12, 9}, {10, 21}, {5, 21}});
    g.rect(6, 3, 12, 3, g.dark(0.35));
    g.line(6, 14, 10.5, 14, 0.6 * g.w, g.light(0.3));
    g.line(13.5, 14, 18, 14, 0.6 * g.w, g.light(0.3));
}

void boot(G& g) {
    g.poly({{7, 3}, {14, 3}, {14, 13}, {20, 15}, {21, 20}, {5, 20}, {6, 13}});
    g.rect(5, 18.5, 16, 2.5, g.dark(0.45));
    g.line(7, 7, 14, 7, g.w, g.dark(0.3));
}

void cross(G& g) {
    g.chamfer(3, 5, 18, 15, 3, g.alpha(0.25));
    // Both bars are centred on (12, 12.5), the centre of the faint plate behind them, so a change
    // to one shape must keep that point.
    g.rect(10, 7, 4, 11, g.c);
    g.rect(6.5, 10.5, 11, 4, g.c);
}

void bowl(G& g) {
    g.poly({{3, 11}, {21, 11}, {18, 18}, {6, 18}});
    g.line(8, 20, 16, 20, g.w, g.dark(0.3));
    // From PI / 2 to 3 * PI / 2 is the left half of a small circle: three wisps that bulge to the
    // left, between y 5 and 9 above the rim at 11.
    for (double x : {9.0, 12.0, 15.0})
        g.arc(x, 7, 2, PI / 2, 3 * PI / 2, 10, 0.5 * g.w, Palette::with_alpha(g.light(0.4), 0.7));
}

void drill(G& g) {
    g.poly({{8, 3}, {16, 3}, {18, 13}, {6, 13}});
    g.poly({{9, 13}, {15, 13}, {12, 22}}, g.light(0.25));
    g.line(10, 15, 14, 16.5, 0.6 * g.w, g.dark(0.4));
    g.rect(4, 6, 16, 2, g.dark(0.3));
}

void bike(G& g) {
    g.disc(6, 16, 3.5, g.dark(0.2));
    g.disc(18, 16, 3.5, g.dark(0.2));
    // Drawn after the wheels, so the body covers their upper parts.
    g.poly({{4, 13}, {9, 8}, {17, 8}, {21, 12}, {16, 14}, {8, 14}});
    g.line(15, 8, 13, 5, g.w);
}

void ship(G& g) {
    g.poly({{12, 2}, {15, 12}, {22, 18}, {15, 17}, {12, 21}, {9, 17}, {2, 18}, {9, 12}});
    g.poly({{12, 6}, {13.5, 12}, {10.5, 12}}, g.light(0.45));
    g.line(4, 17, 4, 12, 0.8 * g.w, g.dark(0.25));
    g.line(20, 17, 20, 12, 0.8 * g.w, g.dark(0.25));
}

void torpedo(G& g) {
    g.poly({{4, 10}, {16, 10}, {21, 12}, {16, 14}, {4, 14}});
    g.poly({{4, 10}, {2, 7}, {7, 10}}, g.dark(0.3));
    g.poly({{4, 14}, {2, 17}, {7, 14}}, g.dark(0.3));
    // The white disc stays white whatever colour the icon is given.
    g.disc(18, 12, 1.4, WHITE);
}

using Fn = void (*)(G&);

// Built on the first call and shared from then on. Names are matched exactly, case included.
const QHash<QString, Fn>& table() {
    static const QHash<QString, Fn> t = {
        {"survey", survey}, {"hunt", hunt},       {"ops", ops},           {"craft", craft},
        {"stores", stores}, {"market", market},   {"menu", menu},         {"coin", coin},
        {"planet", planet}, {"star", star},       {"check", check},       {"lock", lock},
        {"heart", heart},   {"flee", flee},       {"target", target},     {"ingot", ingot},
        {"ore", ore},       {"gem", gem},         {"flask", flask},       {"gas", gas},
        {"drop", drop},     {"atom", atom},       {"leaf", leaf},         {"log", log},
        {"meat", meat},     {"hide", hide},       {"bone", bone},         {"power", power},
        {"gear", gear},     {"chip", chip},       {"blade", blade},       {"rifle", rifle},
        {"bow", bow},       {"club", club},       {"spear", spear},       {"axe", axe},
        {"pistol", pistol}, {"shotgun", shotgun}, {"launcher", launcher}, {"saber", saber},
        {"armor", armor},   {"helmet", helmet},   {"pauldron", pauldron}, {"glove", glove},
        {"legs", legs},     {"boot", boot},       {"cross", cross},       {"bowl", bowl},
        {"drill", drill},   {"bike", bike},       {"ship", ship},         {"torpedo", torpedo},
        {"warn", warn},     {"info", info},
    };
    return t;
}

}  // namespace

Icon::Icon(QWidget* parent) : QWidget(parent) {
    // Lets mouse events pass to the widget beneath, so an icon laid over a button does not swallow
    // its clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

Icon* Icon::make(const QString& name, const QColor& colour, int px) {
    // Created without a parent: whoever receives it must place it in a layout, give it a parent or
    // delete it. The fields are set directly because there is no cached picture to drop yet.
    auto* i = new Icon;
    i->_icon = name;
    i->_color = colour;
    i->setMinimumSize(px, px);
    return i;
}

void Icon::set_icon(const QString& name) {
    if (name == _icon) return;
    _icon = name;
    // paintEvent compares only size and pixel ratio with the cache, so a change of name or colour
    // has to drop the picture itself or the old one would stay on screen.
    _cache = QPixmap();
    update();
}

void Icon::set_color(const QColor& colour) {
    if (colour == _color) return;
    _color = colour;
    _cache = QPixmap();
    update();
}

// A separate list with a fixed order, which a QHash does not give. It must be kept in step with
// table by hand: paint looks only there, so a name found only here would be drawn as the plain
// disc.
const QStringList& Icon::names() {
    static const QStringList n = {
        "survey", "hunt",    "ops",      "craft", "stores", "market", "menu",     "coin",  "planet",
        "star",   "check",   "lock",     "heart", "flee",   "target", "ingot",    "ore",   "gem",
        "flask",  "gas",     "drop",     "atom",  "leaf",   "log",    "meat",     "hide",  "bone",
        "power",  "gear",    "chip",     "blade", "rifle",  "bow",    "club",     "spear", "axe",
        "pistol", "shotgun", "launcher", "saber", "armor",  "helmet", "pauldron", "glove", "legs",
        "boot",   "cross",   "bowl",     "drill", "bike",   "ship",   "torpedo",  "warn",  "info"};
    return n;
}

bool Icon::known(const QString& name) {
    return table().contains(name);
}

// The largest square that fits, centred: a rectangle of 40 by 24 at the origin gives one of 24 by
// 24 starting at x 8.
QRectF Icon::square(const QRectF& rect) {
    const double side = std::min(rect.width(), rect.height());
    return QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
}

double Icon::stroke(double side) {
    // Two grid units, but at least 1.5 pixels: a side of 48 gives 4, a side of 24 gives 2, and
    // below 18 the minimum takes over to keep lines visible.
    return std::max(1.5, 2 * side / 24.0);
}

void Icon::paint(QPainter& p, const QString& name, const QRectF& rect, const QColor& colour) {
    const QRectF sq = square(rect);
    // An empty rectangle leaves nothing to draw, and returning here comes before the save, so the
    // painter's state stays balanced.
    if (sq.width() <= 0) return;
    // The drawings change pen and brush freely; saving and restoring hands the caller's painter
    // back as it was.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    G g{p, sq.topLeft(), sq.width() / 24.0, stroke(sq.width()), colour};
    if (Fn fn = table().value(name, nullptr)) {
        fn(g);
    } else {
        // An unknown name still shows something: a disc half as wide as the square.
        g.disc(12, 12, 6);
    }
    p.restore();
}

void Icon::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    // The picture is redrawn only when it is missing or when the widget's size or the screen's
    // pixel ratio has changed; other repaints just copy it.
    if (_cache.isNull() || _cache.size() != size() * dpr || _cache.devicePixelRatio() != dpr) {
        // Sized in device pixels: a widget of 24 by 24 at ratio 2 gets a pixmap of 48 by 48.
        // Setting the ratio on it lets paint go on working in the widget's own units.
        _cache = QPixmap(size() * dpr);
        _cache.setDevicePixelRatio(dpr);
        // A new pixmap's contents are undefined, so it is cleared before drawing.
        _cache.fill(Qt::transparent);
        // This painter ends with the block, before the pixmap it draws on is used below.
        QPainter cp(&_cache);
        paint(cp, _icon, QRectF(rect()), _color);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, _cache);
}
