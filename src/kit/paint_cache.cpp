/*
 * Copies a widget's stored picture while its size, pixel ratio, look and text still match, and
 * otherwise draws and stores a new one.
 */
#include "kit/paint_cache.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

void PaintCache::clear() {
    if (_key.isValid()) QPixmapCache::remove(_key);
    _key = QPixmapCache::Key();
}

void PaintCache::paint(QPainter& p, const QWidget* w, int look, const QString& text,
                       const std::function<void(QPainter&)>& draw) {
    const QSize size = w->size();
    if (size.isEmpty()) return;
    const qreal dpr = w->devicePixelRatioF();
    QPixmap pm;
    if (_key.isValid() && size == _size && dpr == _dpr && look == _look && text == _text &&
        QPixmapCache::find(_key, &pm)) {
        p.drawPixmap(0, 0, pm);
        return;
    }
    clear();
    // A 100 x 40 widget at ratio 1.5 gets 150 x 60 real pixels, still drawn in widget coordinates.
    pm = QPixmap(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    {
        QPainter pp(&pm);
        pp.setFont(w->font());
        draw(pp);
    }
    ++_made;
    _size = size;
    _dpr = dpr;
    _look = look;
    _text = text;
    _key = QPixmapCache::insert(pm);
    p.drawPixmap(0, 0, pm);
}
