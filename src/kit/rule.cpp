/*
 * Paints 24 segments whose opacity falls from 0.6 to 0.025, then lays the opaque stub over the
 * left end.
 */
#include "kit/rule.h"

#include <QPainter>

#include "kit/metrics.h"
#include "kit/palette.h"

Rule::Rule(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(Metrics::px(4));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Rule::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double w = width();
    const double seg = w / 24.0;
    const double line = Metrics::px(2);
    for (int i = 0; i < 24; ++i) {
        // Each segment runs one pixel into the next, so fractional widths leave no gap.
        p.fillRect(QRectF(i * seg, 0, seg + 1, line),
                   Palette::with_alpha(Palette::ACCENT, 0.6 * (1 - i / 24.0)));
    }
    p.fillRect(QRectF(0, 0, Metrics::px(36), line), Palette::ACCENT);
}
