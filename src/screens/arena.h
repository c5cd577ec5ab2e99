#pragma once
// The fight scene of the Hunt tab: a landscape in the planet's tint under a low sun, the hunter on
// the left and the creature on the right, a lunge toward the other side for whoever struck, a red
// flash on whoever was struck, and the fight's numbers and effect words floating up over the one
// they concern.
//
// The scene keeps no game state. The tab hands it the fight's notices through `hit` and advances
// it with the same capped real time it steps the fight by, so a paused fight is a still scene.
// Its whole geometry follows from its own size: k scales the figures with the height, held
// between 0.8 and 1.7 so a short phone keeps readable figures and a tall one does not blow them
// up.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "model/rng.h"

class DB;
class QPainter;

class Arena : public QWidget {
    Q_OBJECT
  public:
    enum Side { player = 0, creature = 1 };

    struct Floating {
        Side side;
        QString text;
        QColor color;
        double age;
        double offset;  // horizontal, in pixels at k = 1
        double lift;    // pixels above the usual start, so texts never overlap (see `hit`)
        // The text drawn once, outlined, and where its box lies from the point it stands over.
        QPixmap picture;
        QPointF picture_at;
    };

    explicit Arena(const DB& db, QWidget* parent = nullptr);

    void set_species(const std::string& id);
    const std::string& species() const { return _species; }
    void set_tint(const QColor& tint);
    QColor tint() const { return _tint; }
    // Set when the creature has been killed (not when it was subdued).
    void set_dead(bool dead);
    bool dead() const { return _dead; }
    // The worn weapon's seconds between swings: slow ones are drawn as a gun, fast ones a blade.
    void set_weapon_speed(double speed);
    bool gun() const { return _weapon_speed >= 2.8; }

    // Real seconds pass: the clock runs, flashes and lunges fade, floating texts rise and go.
    // Repaints.
    void advance(double dt);
    // A fight notice over one side: the struck side flashes, the other lunges (see the rules in
    // the definition), and the text floats up.
    void hit(Side side, const QString& text, const QColor& colour);

    double clock() const { return _t; }
    double flash(Side s) const { return _flash[s]; }
    double lunge(Side s) const { return _lunge[s]; }
    const std::vector<Floating>& floating() const { return _texts; }

    // The figure scale for a view of height h.
    static double k_for(double h);
    double k() const { return k_for(height()); }
    // Foot points of the two figures at the current lunges.
    QPointF hunter_pos() const;
    QPointF creature_pos() const;

    // Where ground stroke i starts at clock t in a view w wide: the strokes drift left and wrap
    // around, always starting between -30 and w + 30.
    static double stroke_x(int i, double t, double w);

    static constexpr double TEXT_LIFE = 1.1;
    static constexpr double TEXT_RISE = 70.0;  // pixels a second
    // How far a text stands above its usual start, and the room one text takes up and down.
    double rise_of(const Floating& f) const { return TEXT_RISE * f.age + f.lift; }
    double text_line() const;

    // The top of what moves in the scene now (the hills, the figures, the rising texts): a frame
    // repaints from there down, and the sky above it is left as it is.
    double moving_top() const;
    // How many times the still layers (the sky, the sun, the ground) were drawn, for the tests.
    int stills_made() const { return _stills_made; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    // The sky, the sun and the ground's bands never move: they are drawn once for a size, a tint
    // and a pixel ratio into a picture that every frame copies.
    void _ensure_still();
    // How far above its foot point the creature's drawing reaches at most, at this height and
    // in its pose, over a whole cycle of its motion.
    double _creature_reach();
    // Asks for a repaint of what moved since the last frame.
    void _update_moving();
    void _draw_sky(QPainter& p, double w, double G) const;
    void _draw_hills(QPainter& p, double w, double G, double k) const;
    void _draw_ground_bands(QPainter& p, double w, double h, double G) const;
    void _draw_ground_marks(QPainter& p, double w, double G, double k) const;
    void _draw_hunter(QPainter& p, QPointF foot, double k) const;
    void _draw_texts(QPainter& p, double k) const;
    void _make_picture(Floating& f) const;

    const DB& _db;
    std::string _species;
    QColor _tint{0x6a, 0x8c, 0xb0};
    bool _dead = false;
    double _weapon_speed = 1.8;
    double _t = 0.0;
    double _flash[2] = {0.0, 0.0};
    double _lunge[2] = {0.0, 0.0};
    std::vector<Floating> _texts;
    QFont _crit_font, _text_font;
    // The texts' sideways scatter; a scene of its own, so it draws nothing from the game's.
    Rng _rng{0x5eed};
    QPixmap _still;
    QColor _still_tint;
    int _stills_made = 0;
    // The creature's reach and what it was measured for.
    double _reach = -1.0;
    std::string _reach_species;
    double _reach_k = 0.0;
    bool _reach_dead = false;
    // The top the last frame repainted from: the next repaints from the higher of the two, so
    // what moved up leaves nothing behind.
    double _last_top = 0.0;
};
