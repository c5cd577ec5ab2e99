#include "kit/palette.h"

#include <algorithm>

#include "kit/game_look.h"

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

bool Palette::use_contrast(bool on) {
    if (on == _contrast) return false;
    _contrast = on;
    // Chosen by simulating red-, green- and blue-blind sight over every pair that carries
    // meaning (notice kinds, level gaps, quality bands, on and off): in each the two colours stay
    // at least 13 CIEDE2000 units apart, where the standard set lets blue and purple meet.
    ACCENT = on ? QColor(0xff, 0xdd, 0x00) : QColor(0xf0, 0xa6, 0x3a);
    TEAL = on ? QColor(0x06, 0xff, 0xc8) : QColor(0x3f, 0xd0, 0xc0);
    RED = on ? QColor(0xff, 0x42, 0x00) : QColor(0xe0, 0x60, 0x4f);
    GREEN = on ? QColor(0x8e, 0xc6, 0x76) : QColor(0x6f, 0xd0, 0x82);
    GameLook::QUALITY_BLUE = on ? QColor(0x00, 0x93, 0xff) : QColor(0x5e, 0xae, 0xf0);
    GameLook::QUALITY_PURPLE = on ? QColor(0xff, 0xaf, 0xff) : QColor(0xbb, 0x8c, 0xf0);
    return true;
}
