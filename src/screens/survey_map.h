#pragma once
// The survey grid of the Survey tab: a square of 9 x 9 heat cells around where the survey was
// made, the richest cell outlined, the player's harvesters as diamonds, and the player as a dot
// under a turning radar sweep. A tap on a cell asks the tab to walk there.

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "kit/backdrop.h"
#include "kit/ui.h"
#include "model/game_state.h"

class QPainter;
class QPainterPath;

class SurveyMap : public QWidget, public SkyVeil {
    Q_OBJECT
  public:
    // A harvester drawn on the map.
    struct Marker {
        Vec2 pos;
        QColor color;
        QString name;
    };

    explicit SurveyMap(QWidget* parent = nullptr);

    // The survey to show; an empty record shows the idle rings and the prompt.
    void set_survey(const SurveyRecord& rec);
    const SurveyRecord& survey() const { return _survey; }
    bool has_survey() const { return !_survey.empty() && _survey.grid.size() == CELLS; }
    // Where the player is drawn; it moves during a walk.
    void set_player(Vec2 p);
    Vec2 player() const { return _player; }
    void set_markers(std::vector<Marker> markers);
    const std::vector<Marker>& markers() const { return _markers; }
    void set_tool_color(const QColor& c);

    // The colour of a reading in percent; near-black for a point outside the planet's map.
    static QColor heat(double value);
    // Index of the richest reading, the first in grid order among equals; -1 for no grid.
    static int peak_index(const std::vector<double>& grid);

    // The drawn square: its side is the smaller of the width and height, centred.
    QRectF square() const;
    double cell_side() const { return square().width() / N; }
    // The pixel size the cells' readings are written at.
    int reading_px() const;
    // World metres to widget pixels and back, through the survey's grid geometry.
    QPointF to_map(Vec2 w) const;
    Vec2 to_world(QPointF p) const;
    // World position of the centre of cell (i, j): column i from the west, row j from the north.
    Vec2 cell_world(int i, int j) const;

    // The animation clock in seconds; the benchmark sets it to paint a fixed frame.
    double clock() const { return _clock; }
    void set_clock(double t) { _clock = t; }
    // The sweep's direction in degrees (screen angles, clockwise) at an animation clock.
    static double sweep_angle(double clock);
    // What a frame draws again: the sweep's wedge, in a few bands that follow its slant, the
    // pulse round the player and the peak's pulsing outline, within the drawn square.
    QRegion moving_region() const { return _moving(_clock, _clock); }

    // The square hides the sky behind it: all of it under the cells, most of it under the prompt.
    SkyFace sky_face() const override;

    // How many times the still pictures (the cells, the idle prompt) were drawn, for the tests.
    int layers_made() const { return _layers_made; }

    QSize sizeHint() const override { return {UI::px(600), UI::px(600)}; }
    QSize minimumSizeHint() const override { return {180, 180}; }
    bool hasHeightForWidth() const override { return false; }

    static constexpr int N = 9;
    static constexpr std::size_t CELLS = N * N;
    // A press and release farther apart than this is a drag, not a tap.
    static constexpr double TAP_SLOP = 24.0;
    // The animation runs at 30 frames a second: the sweep turns 3 degrees a frame and the pulses
    // are slow, which the eye takes as smooth, at half the cost of every display frame.
    static constexpr int FRAME_MS = 33;
    // The pulses are drawn from pictures made once per place and size: this many steps of the
    // peak's glow (a step is under 1 % of its brightness) and of the ring round the player (one
    // per frame of its 1.6 s).
    static constexpr int PEAK_STEPS = 32;
    static constexpr int RING_STEPS = 48;
    // How opaque the face of the prompt is, without a survey.
    static constexpr double IDLE_FILL = 0.92;
    // How far the sweep's lit wedge trails its leading line, in degrees.
    static constexpr double SWEEP_TRAIL = 58.0;

  Q_SIGNALS:
    // The player tapped a cell: the world position of its centre.
    void cell_tapped(QPointF world);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    void _paint_idle(QPainter& p, const QRectF& sq);
    void _paint_grid(QPainter& p, const QRectF& sq);
    // What moves, drawn within one rectangle of the paint under a rectangular clip.
    void _paint_moving(QPainter& p, const QRectF& sq, const QRect& part);
    void _paint_sweep(QPainter& p, const QRectF& sq, const QRect& part);
    double _player_radius(const QRectF& sq) const;
    // The square's corner cut and outline pen, in pixels at the current scale.
    double _bevel() const;
    double _outline_pen() const;
    void _paint_outline(QPainter& p, const QPainterPath& frame, const QRect& part);
    // The pictures of the peak's glow and of the player's ring and dot, made again when the
    // peak, the player, the square, the scale or the tool's colour has changed.
    void _make_pulses(const QRectF& sq);
    const QImage& _peak_picture(int step);
    const QImage& _ring_picture(int step);
    // Where the sweep is and was between two clocks, the pulses and the peak.
    QRegion _moving(double from, double to) const;
    void _update_animation();
    void _frame();
    // The part of the widget that the map draws on: the square and its outline.
    QRect _drawn_rect() const;
    // Repaints the drawn square only: the bands beside it hold nothing.
    void _update_square();

    SurveyRecord _survey;
    QImage _layer;
    bool _layer_dirty = true;
    double _layer_scale = 0;
    // Without a survey nothing moves: the whole prompt, outline included, is one still picture.
    QImage _idle;
    QRectF _idle_square;
    // The sweep's slices of the current frame, laid out over the square.
    QImage _sweep;
    // The outline of the square, stroked once per size.
    QImage _outline;
    QRect _outline_for;
    // The peak's glow in its steps and where it lies, for this peak, square and scale.
    std::vector<QImage> _peak_steps;
    QRect _peak_rect;
    QPolygonF _peak_box, _peak_inner;
    int _peak_for = -1;
    QRectF _peak_square;
    // The ring round the player in its steps, the player's dot, and where they lie.
    std::vector<QImage> _ring_steps;
    QImage _dot;
    QRect _ring_rect, _dot_rect;
    QPointF _player_at;
    QColor _player_color;
    QRectF _player_square;
    double _pulses_scale = 0;
    qreal _pulses_dpr = 0;
    int _peak = -1;
    Vec2 _player;
    std::vector<Marker> _markers;
    QColor _tool_color{0xb8, 0x73, 0x33};
    double _clock = 0.0;
    QTimer _anim;
    QElapsedTimer _since;
    QPointF _press;
    bool _pressed = false;
    int _layers_made = 0;
};
