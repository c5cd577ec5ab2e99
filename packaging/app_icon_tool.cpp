// Draws the application icon into the files a desktop installs: a PNG for each hicolor size and
// an SVG for the scalable folder, from the same drawing the window uses. The build runs it on
// Qt's offscreen platform.
//
//   ferrovane_icon_tool OUT_DIR APP_ID SIZE...
//       writes OUT_DIR/<n>x<n>/apps/APP_ID.png for each size and OUT_DIR/scalable/apps/APP_ID.svg

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>
#include <cstdlib>

#include "kit/app_icon.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT_DIR APP_ID SIZE...\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString id = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int px = std::atoi(argv[i]);
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(px);
        const QString file = dir + QStringLiteral("/") + id + QStringLiteral(".png");
        if (!QDir().mkpath(dir) || !AppIcon::image(px).save(file, "PNG")) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
            return 1;
        }
    }
    // The scalable form, on the icon's own design grid: 24 units are drawn as 96 points.
    const QString dir = out + QStringLiteral("/scalable/apps");
    QDir().mkpath(dir);
    QSvgGenerator svg;
    svg.setFileName(dir + QStringLiteral("/") + id + QStringLiteral(".svg"));
    svg.setSize(QSize(96, 96));
    svg.setViewBox(QRect(0, 0, 96, 96));
    svg.setTitle(QStringLiteral("Ferrovane"));
    QPainter p;
    if (!p.begin(&svg)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    AppIcon::paint(p, QRectF(0, 0, 96, 96));
    p.end();
    return 0;
}
