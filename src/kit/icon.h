#pragma once
// Icons drawn in code on a 24 x 24 grid, in one colour and its shades, so any icon can take the
// tint of the role it plays (amber for the active tab, a material's colour, a quality band).

#include <QColor>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QPainter;

class Icon : public QWidget {
    Q_OBJECT
  public:
    explicit Icon(QWidget* parent = nullptr);

    static Icon* make(const QString& name, const QColor& colour = Qt::white, int px = 24);
    // Draws the named icon into the largest square that fits in rect, centred. A name that is not
    // known draws a plain disc.
    static void paint(QPainter& p, const QString& name, const QRectF& rect, const QColor& colour);
    static bool known(const QString& name);
    static const QStringList& names();
    // The square an icon occupies inside rect.
    static QRectF square(const QRectF& rect);
    // The stroke width used at a square of this side: two grid units, never under 1.5 pixels.
    static double stroke(double side);

    QString icon() const { return _icon; }
    QColor color() const { return _color; }
    void set_icon(const QString& name);
    void set_color(const QColor& colour);

    QSize sizeHint() const override { return minimumSize().expandedTo(QSize(24, 24)); }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QString _icon;
    QColor _color = Qt::white;
    // The drawing at the widget's current size: icons repaint often (behind every star of the
    // sky) and change rarely.
    QPixmap _cache;
};
