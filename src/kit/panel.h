#pragma once
// A painted panel holding a vertical stack; its layout margins follow its face, so what it holds
// always lies inside the border and clear of the shadow.

#include <QRect>
#include <QWidget>

#include "kit/box_style.h"
#include "kit/paint_cache.h"

class Panel : public QWidget {
    Q_OBJECT
  public:
    explicit Panel(QWidget* parent = nullptr);
    void set_box(const BoxStyle& box);
    const BoxStyle& box() const { return _box; }
    // The rectangle the face is drawn in: the widget less the room kept for the shadow.
    QRect face_rect() const;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    BoxStyle _box;
    PaintCache _cache;
};
