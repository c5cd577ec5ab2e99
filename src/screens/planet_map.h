#pragma once
// The drawn map of one planet on the map screen: the terrain, the civilisation around each town,
// the shuttle routes from the starport, the player's harvesters, the settlements with their names
// and hunting bands, and the player with a line to the selected target. A tap picks the town
// whose marker is near it, or else the point under it.
//
// The map square is the largest square that fits the view, at its top and centred across; its
// scale follows from its side alone, so the same map works at any window size. Everything that
// stands still is drawn once into two pictures (under and over the player); a frame without a
// trek repaints only the small areas where the rings pulse.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "model/game_state.h"

class Game;
class QPainter;
struct Settlement;

class PlanetMap : public QWidget {
    Q_OBJECT
  public:
    PlanetMap(Game& game, QWidget* parent = nullptr);

    // The planet shown; the current planet when the map is made.
    const std::string& planet() const { return _planet; }
    void set_planet(const std::string& planet);

    // The selected world point and the settlement it belongs to ("" for a plain point).
    const std::optional<Vec2>& target() const { return _target; }
    const std::string& target_id() const { return _target_id; }
    void set_target(std::optional<Vec2> target, const std::string& id = {});

    // The trek under way: from and to in world metres, progress 0 to 1, or -1 when none runs.
    Vec2 trek_from() const { return _trek_from; }
    Vec2 trek_to() const { return _trek_to; }
    double trek_t() const { return _trek_t; }
    void begin_trek(Vec2 from, Vec2 to);
    void set_trek_t(double t);
    void end_trek();
    // Where the player's marker stands: on the trek line during a trek, else the stored position.
    Vec2 player() const;

    // Advances the pulses by one frame of `delta` real seconds and asks for the repaint they need.
    void advance(double delta);
    double clock() const { return _clock; }
    void set_clock(double t) { _clock = t; }
    // The harvesters, the player's level or the towns' look changed: the still pictures are old.
    void invalidate();

    // The map square and the scale, from the view's size. A view without a size has a square of
    // side 0 and a scale of 0.
    QRectF square() const;
    double scale_k() const { return square().width() / (2.0 * HALF); }
    QPointF to_view(Vec2 w) const;
    // The world point under a view point; none while the view has no size.
    std::optional<Vec2> to_world(QPointF p) const;

    // The terrain of a planet, made the first time it is asked for and kept for the run.
    static const QImage& terrain(const Game& game, const std::string& planet);
    // How many terrain pictures were made in this run, for the tests.
    static int terrains_made();
    // The colour of a hunting band whose lowest level lies d levels above the player's.
    static QColor band_color(int d);
    // How many times the still pictures were drawn, for the tests.
    int layers_made() const { return _layers_made; }

    QSize sizeHint() const override { return {660, 660}; }
    QSize minimumSizeHint() const override { return {120, 120}; }

    static constexpr double HALF = 6000.0;
    // In design units: a release this far from its press is a drag; a tap this close to a town's
    // marker picks the town.
    static constexpr double TAP_SLOP = 24.0;
    static constexpr double PICK_RADIUS = 44.0;

  Q_SIGNALS:
    // A tap chose a target: the world point and the settlement id ("" for a plain point).
    void picked(QPointF world, QString id);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void _paint_base(QPainter& p, const QRectF& sq);
    void _paint_marker(QPainter& p, const Settlement& st, const QRectF& sq);
    void _paint_over(QPainter& p, const QRectF& sq);
    void _paint_player(QPainter& p);
    // The picture of one still layer for this square, pixel ratio and scale, drawn when missing.
    void _ensure_layers(const QRectF& sq);
    // The areas the pulsing rings cover this frame and the last.
    QRect _pulse_rect() const;

    Game& _game;
    std::string _planet;
    std::optional<Vec2> _target;
    std::string _target_id;
    Vec2 _trek_from, _trek_to;
    double _trek_t = -1.0;
    double _clock = 0.0;
    QPointF _press;
    bool _pressed = false;

    QImage _base, _over;
    bool _layers_dirty = true;
    QRectF _layers_square;
    double _layers_scale = 0.0;
    QRect _last_pulse;
    int _layers_made = 0;
};
