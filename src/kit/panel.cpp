/*
 * A change of face goes through set_box, which drops the cached picture, fits the layout margins
 * to the new box and asks for a repaint. paintEvent then draws the face, inset by the shadow size,
 * through the cache.
 */
#include "kit/panel.h"

#include <QPainter>
#include <QVBoxLayout>

#include "kit/metrics.h"
#include "kit/palette.h"

Panel::Panel(QWidget* parent) : QWidget(parent) {
    // The layout must exist before set_box runs, since that sets margins only on a layout it
    // finds.
    auto* l = new QVBoxLayout(this);
    l->setSpacing(Metrics::px(10));
    set_box(Faces::_box(Palette::with_alpha(Palette::PANEL, 0.9), Palette::LINE, 12, 16, 1));
}

void Panel::set_box(const BoxStyle& box) {
    _box = box;
    _cache.clear();
    const int s = box.shadow_size;
    if (layout())
        layout()->setContentsMargins(
            s + box.margin_left + box.border_left, s + box.margin_top + box.border_top,
            s + box.margin_right + box.border_right, s + box.margin_bottom + box.border_bottom);
    update();
}

QRect Panel::face_rect() const {
    const int s = _box.shadow_size;
    return rect().adjusted(s, s, -s, -s);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    _cache.paint(p, this, 0, {},
                 [this](QPainter& pp) { Faces::paint_box(pp, QRectF(face_rect()), _box); });
}
