/*
 * Turns design units into pixels and fits the design surface to a window. Setters store the new
 * factor before they emit, so a watcher that reads sizes in its callback gets the new ones.
 */
#include "kit/metrics.h"

#include <QObject>
#include <algorithm>
#include <cmath>

namespace {

// The one sender of scale changes; a watcher's connection goes with its owner.
class ScaleSignal : public QObject {
    Q_OBJECT
  public:
    static ScaleSignal& get() {
        static ScaleSignal s;
        return s;
    }
  Q_SIGNALS:
    void changed();
};

}  // namespace

void Metrics::set_scale(double k) {
    if (!std::isfinite(k) || k <= 0 || k == _scale) return;
    _scale = k;
    Q_EMIT ScaleSignal::get().changed();
}

void Metrics::set_text_scale(double k) {
    if (!std::isfinite(k) || k <= 0) return;
    // Clamped before the comparison, so asking for 2.0 twice stores 1.5 and tells the watchers
    // once.
    k = std::clamp(k, 0.85, 1.5);
    if (k == _text_scale) return;
    _text_scale = k;
    Q_EMIT ScaleSignal::get().changed();
}

void Metrics::remake() {
    Q_EMIT ScaleSignal::get().changed();
}

int Metrics::text_px(double units) {
    return static_cast<int>(std::lround(units * _scale * _text_scale));
}

int Metrics::px(double units) {
    return static_cast<int>(std::lround(units * _scale));
}

QRect Metrics::column(QSize window) {
    const int w = std::max(0, window.width()), h = std::max(0, window.height());
    // A window of 1280 x 800 fits a column of 800 * 720 / 1280 = 450 pixels, which starts at x =
    // 415.
    const int fit = static_cast<int>(std::floor(double(h) * DESIGN_WIDTH / DESIGN_HEIGHT));
    const int cw = std::min(w, fit);
    return {(w - cw) / 2, 0, cw, h};
}

bool Metrics::is_wide(QSize window) {
    return window.width() >= WIDE_MIN_WIDTH && window.height() > 0 &&
           window.width() >= WIDE_ASPECT * window.height();
}

double Metrics::fit_scale(QSize window) {
    if (is_wide(window))
        return std::clamp(double(window.height()) / WIDE_HEIGHT, MIN_SCALE, MAX_SCALE);
    const QRect c = column(window);
    // A window with no area has no column to measure, so it gets the neutral scale.
    if (c.width() <= 0) return 1.0;
    return std::clamp(double(c.width()) / DESIGN_WIDTH, MIN_SCALE, MAX_SCALE);
}

void Metrics::on_scale(QObject* owner, std::function<void()> fn) {
    if (!owner || !fn) return;
    // The owner is the connection's context, so destroying it ends the calls.
    QObject::connect(&ScaleSignal::get(), &ScaleSignal::changed, owner,
                     [fn = std::move(fn)] { fn(); });
}

#include "metrics.moc"
