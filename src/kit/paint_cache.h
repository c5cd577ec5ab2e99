#pragma once
// A widget's own painting kept as a picture, so that a repaint which finds nothing changed (a star
// twinkling behind it, a neighbour redrawing) is one copy rather than laying out text and filling
// bevelled shapes again. The pictures live in QPixmapCache, which bounds what they all take
// together; one that was dropped is simply drawn again. The owner clears it whenever anything it
// draws changes other than the size, the pixel ratio, the look number and the text it is handed.

#include <QPixmapCache>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;
class QWidget;

class PaintCache {
  public:
    PaintCache() = default;
    PaintCache(const PaintCache&) = delete;
    PaintCache& operator=(const PaintCache&) = delete;
    ~PaintCache() { clear(); }

    void clear();
    // Draws the picture made for this size, look and text, making it first with draw (which
    // paints in widget coordinates) when there is none.
    void paint(QPainter& p, const QWidget* w, int look, const QString& text,
               const std::function<void(QPainter&)>& draw);
    // How many times a picture was made, for the tests.
    int made() const { return _made; }

  private:
    QPixmapCache::Key _key;
    QSize _size;
    qreal _dpr = 0;
    int _look = -1;
    QString _text;
    int _made = 0;
};
