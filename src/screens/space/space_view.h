#pragma once
// SpaceView: the full-screen drawing of a flight and the reader of its steering. Every frame it
// steps the flight (unless paused) and draws it in a cheap pseudo-3D: each object is projected
// from its world position by one perspective division, scaled by its depth and drawn with flat
// shapes, farthest first. The camera follows the ship softly and shakes when the hull is hit.
// Steering is a floating stick (a drag that starts anywhere) or the directional keys.
//
// The view draws from its own size: the flight box spans the width of a portrait view, 40 pixels
// to a world unit at the ship's depth on a 720-pixel-wide view, and every stroke, radius and drag
// distance grows with it. A landscape view sizes the box by its height instead, so the ship stays
// on screen. The space screen owns the flight and the view, sets the pause flag and the tint, and
// lays the HUD over it.

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

class SpaceSim;
class QPainter;

class SpaceView : public QWidget {
    Q_OBJECT
  public:
    explicit SpaceView(QWidget* parent = nullptr);

    // The flight shown; nothing is stepped or drawn without one. Not owned.
    void set_sim(SpaceSim* sim);
    SpaceSim* sim() const { return _sim; }
    void set_tint(const QColor& tint);
    QColor tint() const { return _tint; }
    // While paused, the flight and the stars stand still; the camera, the shake and the drawing
    // carry on.
    bool paused = false;

    static constexpr int STAR_COUNT = 160;
    static constexpr double CAM_UP = 6.0;
    // Drag lengths at a 720-pixel view: full deflection, and how far the anchor trails the finger.
    static constexpr double STICK_REACH = 70.0;
    static constexpr double STICK_TRAIL = 110.0;

    // One displayed frame, dt real seconds after the last.
    void frame(double dt);

    // The steering, x right and y up, of length at most 1.
    QPointF move_input() const;
    // The screen point of a world position, and pixels per world unit at a depth.
    QPointF proj(double x, double y, double z) const;
    double scale_at(double z) const;
    // Pixels per design pixel: the view's size against the 720-wide design surface.
    double unit() const;

    // The directional keys (arrows and WASD); false for any other key. Held keys are counted per
    // key, so letting go of A while Left is still held keeps steering left.
    bool press_key(int key);
    bool release_key(int key);
    void release_keys();
    bool keys_held() const { return _keys != 0; }

    // Pointer steering, in view coordinates (the mouse and the first finger both come here).
    void drag_start(QPointF at);
    void drag_move(QPointF at);
    void drag_end();
    bool dragging() const { return _drag_origin.has_value(); }
    QPointF drag_origin() const { return _drag_origin.value_or(QPointF()); }
    QPointF drag_pos() const { return _drag_pos; }

    // For the tests and the benchmarks.
    struct Star {
        double x, y, z;
    };
    const std::vector<Star>& stars() const { return _stars; }
    double clock() const { return _t; }
    double shake() const { return _shake; }
    double camx() const { return _camx; }
    double camy() const { return _camy; }
    // The alpha an enemy at this depth is drawn with: nothing at 150, opaque from 100 in.
    static double fade_in(double z);
    // Whether the ship and its reticles are drawn now.
    bool ship_shown() const;
    // Objects drawn in the last paint, farthest first (the ship not counted).
    int drawn_objects() const { return _drawn; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

  private:
    void _make_stars();
    void _make_sky();
    void _draw_stars(QPainter& p) const;
    void _draw_objects(QPainter& p);
    void _draw_enemy(QPainter& p, int i) const;
    void _draw_effect(QPainter& p, int i) const;
    void _draw_ship(QPainter& p) const;
    void _draw_stick(QPainter& p) const;
    QPointF _vanish() const;
    double _base() const;

    SpaceSim* _sim = nullptr;
    QColor _tint{0xd9, 0xa0, 0x66};
    std::vector<Star> _stars;
    std::optional<QPointF> _drag_origin;
    QPointF _drag_pos;
    // The touch point that steers, so a second finger on a button does not move the stick.
    int _touch_id = -1;
    double _t = 0.0;
    double _camx = 0.0, _camy = 0.0;
    double _shake = 0.0;
    double _last_hull = -1.0;
    unsigned _keys = 0;  // one bit per held directional key
    int _drawn = 0;

    // The still sky (bands and nebula) and the planet, redrawn only on a resize or a new tint.
    QPixmap _sky, _planet;
    QSize _sky_for;
    QColor _sky_tint;

    // The depth order of the last paint, kept so a frame sorts in place without allocating.
    struct Ref {
        double z;
        int kind;
        int i;
    };
    std::vector<Ref> _order;
};
