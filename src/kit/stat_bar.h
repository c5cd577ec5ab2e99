#pragma once
// The bevelled value bar behind every gauge of the game: a trough, the fill with a gloss strip and
// a bright leading edge, tenth marks, and an optional ceiling band with its amber marker.

#include <QColor>
#include <QPolygonF>
#include <QWidget>

class QPainter;

class StatBar : public QWidget {
    Q_OBJECT
  public:
    explicit StatBar(QWidget* parent = nullptr);

    double value() const { return _value; }
    double cap() const { return _cap; }
    QColor color() const { return _color; }
    void set_value(double v);
    void set_cap(double c);
    void set_color(const QColor& c);
    // A short word drawn at the bar's right end ("LOW"), so that a state the bar's colour or blink
    // tells is told in words too; empty for none.
    void set_mark(const QString& mark);
    QString mark() const { return _mark; }
    // Height of the bar itself; a bar with a ceiling keeps a little room above and below for the
    // marker, which reaches past the bar.
    void set_bar_height(int h);
    int bar_height() const { return _bar_h; }
    static constexpr int MARK_ABOVE = 5;
    static constexpr int MARK_BELOW = 3;

    // Draws a bar of w x h with its top-left at the painter's origin.
    static void draw(QPainter& p, double w, double h, double value, double cap,
                     const QColor& colour);
    // The six corners of a rectangle with its top-left and bottom-right corners cut by c.
    static QPolygonF _chamfer(const QRectF& r, double c);
    static QPolygonF _close(QPolygonF pts);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void _fit_height();
    double _value = 0;
    double _cap = -1;
    QColor _color{0x3f, 0xd0, 0xc0};
    QString _mark;
    int _bar_h = 16;
};
