#pragma once
// The application icon: the game's own radar scope and planet, drawn by the icon code on a dark
// tile, so the launcher, the task bar and the window show the same figure as the Survey tab. The
// build draws it into the installed icon files; the window takes it live, drawn only at the sizes
// the desktop asks for.

#include <QIcon>
#include <QImage>

class QPainter;
class QRectF;

class AppIcon {
  public:
    AppIcon() = delete;

    // Draws the icon into the square (any canvas: an image, an SVG, a window's icon).
    static void paint(QPainter& p, const QRectF& square);
    static QImage image(int px);
    // The window's icon, drawn at whatever size is asked of it.
    static QIcon icon();
};
