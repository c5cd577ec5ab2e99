#include "kit/app_icon.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "kit/icon.h"
#include "kit/palette.h"

void AppIcon::paint(QPainter& p, const QRectF& square) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double s = square.width();
    // A tile with the margin desktops expect of an application icon, so it sits among others.
    const QRectF tile = square.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, Palette::PANEL2);
    fill.setColorAt(1, Palette::BG);
    QPainterPath shape;
    shape.addRoundedRect(tile, tile.width() * 0.2, tile.width() * 0.2);
    p.fillPath(shape, fill);
    p.setPen(QPen(Palette::LINE, std::max(1.0, s / 64)));
    p.drawPath(shape);
    // The planet the scope has found, over the scope's faint sweep.
    const QRectF face = tile.adjusted(s * 0.04, s * 0.04, -s * 0.04, -s * 0.04);
    Icon::paint(p, QStringLiteral("survey"), face, Palette::with_alpha(Palette::TEAL, 0.4));
    // A little below and left of the centre, where the scope's blip is, clear of the sweep.
    const double u = face.width() / 24;
    const QRectF world(face.left() + 3.5 * u, face.top() + 5.5 * u, 15 * u, 15 * u);
    Icon::paint(p, QStringLiteral("planet"), world, Palette::ACCENT);
    p.restore();
}

QImage AppIcon::image(int px) {
    QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    paint(p, QRectF(0, 0, px, px));
    return img;
}

namespace {

// Draws on demand, at the sizes asked for, so the start-up draws nothing it does not show.
class AppIconEngine : public QIconEngine {
  public:
    void paint(QPainter* p, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const int side = std::min(rect.width(), rect.height());
        AppIcon::paint(*p, QRectF(rect.x() + (rect.width() - side) / 2.0,
                                  rect.y() + (rect.height() - side) / 2.0, side, side));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return QPixmap::fromImage(AppIcon::image(std::min(size.width(), size.height())));
    }
    // What a window manager takes for a title bar, a task bar and a switcher; X11 gets each.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64), QSize(128, 128)};
    }
    QIconEngine* clone() const override { return new AppIconEngine; }
};

}  // namespace

QIcon AppIcon::icon() {
    return QIcon(new AppIconEngine);
}
