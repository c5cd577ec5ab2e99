/*
 * Saves and restores where a window stood. capture records its place and state; show puts it back
 * if usable accepts the place against the screens now attached, and otherwise centres a window of
 * the fallback size.
 */
#include "app/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlaces {

// With no screens in the list, neither test can pass and the place is refused.
std::optional<QRect> usable(const WindowPlace& place, const QList<QRect>& screens) {
    if (place.width <= 0 || place.height <= 0) return std::nullopt;
    const QRect r(place.x, place.y, place.width, place.height);
    // Only the top strip counts, since that is where a window is grabbed: one whose lower part
    // alone is visible is refused.
    const QRect grip(r.left(), r.top(), r.width(), std::min(r.height(), GRIP_HEIGHT));
    bool held = false, fits = false;
    for (const QRect& s : screens) {
        const QRect on = s.intersected(grip);
        // A window narrower than GRIP_WIDTH need only show its whole width.
        if (on.width() >= std::min(GRIP_WIDTH, r.width()) && on.height() > 0) held = true;
        if (r.width() <= s.width() && r.height() <= s.height()) fits = true;
    }
    if (!held || !fits) return std::nullopt;
    return r;
}

WindowPlace capture(const QWidget& window) {
    const bool filled = window.isMaximized() || window.isFullScreen();
    // A window that fills the screen remembers the place it goes back to.
    const QRect g =
        filled && window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    return {g.x(), g.y(), g.width(), g.height(), window.isMaximized(), window.isFullScreen()};
}

void show(QWidget& window, const std::optional<WindowPlace>& saved, QSize fallback) {
    QList<QRect> screens;
    for (QScreen* s : QGuiApplication::screens()) screens << s->availableGeometry();
    const std::optional<QRect> at = saved ? usable(*saved, screens) : std::nullopt;
    if (at) {
        window.setGeometry(*at);
    } else {
        window.resize(fallback);
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect a = s->availableGeometry();
            // On a 1920x1040 area at the origin, a 1200x800 fallback moves to (359, 119).
            window.move(a.center() - QPoint(fallback.width() / 2, fallback.height() / 2));
        }
    }
    // Fullscreen wins if both flags are set, and the flags apply even when the saved place was
    // refused.
    if (saved && saved->fullscreen)
        window.showFullScreen();
    else if (saved && saved->maximized)
        window.showMaximized();
    else
        window.show();
}

}  // namespace WindowPlaces
