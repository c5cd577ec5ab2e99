#pragma once
// The slowly twinkling sky behind every screen: a gradient tinted by the current planet, a fixed
// field of stars, the planet itself looming in the top-right corner, scan lines and a dark floor.

#include <QColor>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <vector>

class Backdrop : public QWidget {
    Q_OBJECT
  public:
    explicit Backdrop(QWidget* parent = nullptr);

    QColor tint() const { return _tint; }
    void set_tint(const QColor& tint);
    // Called every frame with the real seconds since the last one. Redraws at most 15 times a
    // second, and then only the stars, since nothing else in the sky moves.
    void advance(double dt);
    double clock() const { return _t; }
    int redraws() const { return _redraws; }

    struct Star {
        double x, y, radius, phase, rate;
    };
    // Stars whose box lies wholly behind the opaque planet disc are never redrawn.
    bool star_hidden(const Star& s) const;
    const std::vector<Star>& stars();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void _make_stars();
    void _make_layers();
    QRegion _star_region() const;

    QColor _tint{0xd9, 0xa0, 0x66};
    std::vector<Star> _stars;
    double _t = 0;
    double _gathered = 0;
    int _redraws = 0;
    // The still parts of the sky, redrawn only on a resize or a new tint: what lies under the
    // stars and what lies over them.
    QPixmap _under, _over;
    // Both still layers in one opaque picture, for everything that is not a star.
    QPixmap _sky;
    // One soft white disc per star, drawn at its twinkling opacity.
    std::vector<QPixmap> _sprites;
    QSize _layers_for;
    QColor _layers_tint;
};
