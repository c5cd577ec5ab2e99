#pragma once
// The slowly twinkling sky behind every screen: a gradient tinted by the current planet, a fixed
// field of stars, the planet itself looming in the top-right corner, scan lines and a dark floor.
// The stars are lit into one picture of the sky, and a twinkle asks the window to repaint a
// star's box only once the change the player can see there has reached a level of brightness:
// every widget over a box repaints with it, and behind a card's face, which lets a tenth of the
// sky through, that is seldom. The sky is painted once into that one picture; what covers a star
// is painted again only into a picture of the star's box.

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

// What a face over the sky hides of it: the part of a widget it covers wholly, in the widget's
// pixels with its corners cut by `corner` along each edge, and the share of the sky that shows
// through there.
struct SkyFace {
    QRect inside;
    int corner = 0;
    double through = 1.0;
};

// A widget that draws a face of its own over the sky says what it hides (the kit's panels and
// buttons are known to the sky), so that the stars behind it are repainted only as often as what
// shows of them changes.
class SkyVeil {
  public:
    virtual ~SkyVeil() = default;
    virtual SkyFace sky_face() const = 0;
};

class Backdrop : public QWidget {
    Q_OBJECT
  public:
    explicit Backdrop(QWidget* parent = nullptr);

    QColor tint() const { return _tint; }
    void set_tint(const QColor& tint);
    // Called every frame with the real seconds since the last one. Redraws at most TWINKLES
    // times a second, and then only the stars whose light has changed where it can be seen: a
    // star behind a card shows a tenth of its twinkle through the card's face, so it is redrawn
    // when that tenth has moved by a level of brightness, not every time.
    void advance(double dt);
    // A star's light swings over three seconds or more, by a tenth of full brightness: eight
    // steps a second show it as smoothly as more would, at half the paints of fifteen.
    static constexpr double TWINKLES = 8.0;
    double clock() const { return _t; }
    int redraws() const { return _redraws; }
    // How many star boxes the last redraw asked for, for the tests and the benchmarks.
    int stars_redrawn() const { return _stars_redrawn; }
    // The share of a star's change that shows through the faces laid over the sky at this box
    // (window pixels): 1 for the bare sky, the product of what each face lets through.
    double seen_through(const QRect& box);

    struct Star {
        double x, y, radius, phase, rate;
    };
    // Stars whose box lies wholly behind the opaque planet disc are never redrawn.
    bool star_hidden(const Star& s) const;
    const std::vector<Star>& stars();

    // Makes the sky's pictures for a window of this size and pixel ratio ahead of its first
    // paint: a start that waits for the game anyway makes the sky meanwhile, on a thread of its
    // own if it likes (it touches no widget). What does not depend on the planet is made at
    // once, and the rest once `tint` has returned the planet's colour (it may wait for it;
    // nothing means no sky is made ahead). The first backdrop to paint takes that sky when it
    // asks for the same one instead of making it again. Done before the window is made.
    static void make_ahead(const QSize& size, qreal dpr,
                           const std::function<std::optional<QColor>()>& tint);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    // A star brightens the pixels of its box in proportion to its opacity: what each channel of
    // each pixel gains at full opacity, worked out once from the layers under and over the star
    // (the planet and the scan lines stay on top of it), so lighting a star is a multiply-add.
    struct Glow {
        QRect box;     // in the widget's pixels, for the repaint
        QRect pixels;  // in device pixels, in the pictures
        std::size_t star = 0;
        std::size_t gain = 0;  // first of pixels.width() * pixels.height() * 3 entries in gain
        float most = 0;        // the largest of those gains: levels per unit of opacity
        float lit = 0;         // the opacity the star has in the lit sky
        float asked = 0;       // the opacity it had when its box was last asked to be repainted
        float through = 1;     // the share of its change that shows through what covers it
        bool stale = false;    // lit at an older opacity than its own now
        std::vector<std::size_t> near;  // the glows whose boxes overlap this one
    };
    // What the sky's still parts make for one size, pixel ratio and tint, redrawn only when one
    // of them changes.
    struct Layers {
        QSize size;
        qreal dpr = 1;
        QColor tint;
        // The sky with its stars lit. A paint copies it, so a twinkle costs a few thousand
        // pixels of arithmetic and one copy per box asked for.
        QImage lit;
        std::vector<Glow> glows;
        std::vector<float> gain;
        // The still sky (without stars) under each glow's box, pixel for pixel as its gains.
        std::vector<QRgb> under_stars;
    };
    // The sky made ahead of its first paint, until a backdrop takes it.
    static std::optional<Layers>& _made_ahead();
    static Layers _make_layers(const QSize& size, qreal dpr, const QColor& tint,
                               const std::vector<Star>& stars);
    // The two halves of that: the picture and the stars' boxes with the share of each star that
    // shows through what covers it (painted in `cover`, whose alpha alone counts), and then
    // what the tint colours: the gradient, the gains, the halo and the planet.
    static Layers _begin_layers(const QSize& size, qreal dpr, const std::vector<Star>& stars,
                                const QColor& cover);
    static void _finish_layers(Layers& l, const QColor& tint);
    // What lies over the stars, in two steps: the planet's halo, laid on the pixels of `rect` in
    // a picture that shows a sky of this size from `at` on (device pixels: pixel p of the
    // picture is pixel p + at of the sky), and then the planet itself, its rim, the scan lines
    // and the dark floor, painted by a painter set to the sky's own units. Each draws only what
    // can reach `rect` or `area`: the whole sky, or one star's box.
    static void _lay_halo(QImage& img, const QRect& rect, const QPoint& at, const QSizeF& sz,
                          qreal dpr, const QColor& tint);
    static void _paint_cover(QPainter& p, const QRectF& area, const QSizeF& sz, const QColor& tint);
    static bool _hidden(const Star& s, const QSizeF& sz);
    // The sky's pictures for this widget as it is now, made or taken from those made ahead.
    void _ensure_layers();
    // Writes a star's box into the lit sky, with the light of the stars whose boxes overlap it.
    void _light(const Glow& g);
    void _make_stars();
    // Lays out what covers the sky now: every visible face over it with its opacity.
    void _find_veils();
    double _through(const QRect& box) const;

    QColor _tint{0xd9, 0xa0, 0x66};
    std::vector<Star> _stars;
    double _t = 0;
    double _gathered = 0;
    int _redraws = 0;
    int _stars_redrawn = 0;
    // The sky as it is painted now.
    Layers _l;
    std::vector<float> _sum;
    // The inside of a face over the sky (window pixels) and the share of the sky it lets through.
    // The face's corners are cut, so its inside is a cross of two bands.
    struct Veil {
        QRect wide, tall;
        double through;
        bool operator==(const Veil&) const = default;
    };
    // What covers the sky now, and what covered it at the last twinkle: the stars weigh what
    // covers them again only when that has changed.
    std::vector<Veil> _veils, _last_veils;
    std::vector<QRect> _boxes;
};
