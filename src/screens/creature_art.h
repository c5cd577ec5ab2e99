#pragma once
// Pictures of the creatures, drawn from three body plans (four-legged, bird, serpent) and scaled
// and coloured by each species' own numbers, so a new species needs a table row and no art.
//
// `draw_creature` is the one drawing routine: the still picture on creature cards and in the loot
// view calls it at clock 0, and the fight scene calls it every frame with its running clock, a
// flash level and the dead flag. The figure is laid out in its own units around a centre point
// and multiplied by the figure scale, so the picture follows whatever size its view has.
//
// The still view keeps its picture in a paint cache: a card repaints only when its size, species
// or dead flag changes.

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QWidget>
#include <string>

#include "kit/paint_cache.h"

class DB;
class QPainter;
struct Species;

class CreatureArt : public QWidget {
    Q_OBJECT
  public:
    explicit CreatureArt(const DB& db, QWidget* parent = nullptr);

    // "" shows only the empty background.
    void set_species(const std::string& id);
    const std::string& species() const { return _species; }
    void set_dead(bool dead);
    bool dead() const { return _dead; }

    // The figure scale a still picture of this size uses for a species of this size: species of
    // 0.75 and up share one scale so the large ones never overflow a card, smaller ones shrink in
    // proportion.
    static double still_scale(double w, double h, double species_size);

    // Draws the species at centre m with scale `scale` (before the species' own size), at clock t
    // (seconds), blended toward red by `flash` (0 to 1). An elite's gold mark floats above the
    // figure; `mark_top` is the highest its top may reach, so a card's picture keeps it whole.
    static void draw_creature(QPainter& p, QPointF m, double scale, const Species& sp, double t,
                              double flash, bool dead, double mark_top = -1e9);
    // A closed 24-point ellipse around c with radii rx, ry, turned by `rot` radians.
    static QPolygonF ellipse(QPointF c, double rx, double ry, double rot = 0.0);

    const PaintCache& paint_cache() const { return _cache; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void _paint(QPainter& p) const;

    const DB& _db;
    std::string _species;
    bool _dead = false;
    PaintCache _cache;
};
