#include "kit/palette.h"

#include <algorithm>

QColor Palette::hex(const char* s) {
    const QString t = QString::fromLatin1(s);
    bool ok = false;
    const uint v = t.toUInt(&ok, 16);
    if (!ok) return QColor(255, 0, 255);
    if (t.size() == 8) return QColor((v >> 24) & 0xff, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
    return QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
}

QColor Palette::darkened(const QColor& c, double k) {
    QColor r;
    r.setRgbF(c.redF() * (1 - k), c.greenF() * (1 - k), c.blueF() * (1 - k), c.alphaF());
    return r;
}

QColor Palette::lightened(const QColor& c, double k) {
    QColor r;
    r.setRgbF(c.redF() + (1 - c.redF()) * k, c.greenF() + (1 - c.greenF()) * k,
              c.blueF() + (1 - c.blueF()) * k, c.alphaF());
    return r;
}

QColor Palette::with_alpha(const QColor& c, double a) {
    QColor r = c;
    r.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return r;
}

QColor Palette::blend(const QColor& a, const QColor& b, double k) {
    auto mix = [k](float x, float y) { return x + (y - x) * static_cast<float>(k); };
    QColor r;
    r.setRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
              mix(a.alphaF(), b.alphaF()));
    return r;
}

QString Palette::hex_name(const QColor& c) {
    return c.name(QColor::HexRgb);
}
