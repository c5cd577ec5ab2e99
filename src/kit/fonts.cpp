/*
 * Loads the bundled faces once, builds fonts from their family names and measures text with them.
 * A request for a font goes from its size to a family name, which triggers the load if needed, and
 * on to one shared builder that scales and styles it. The names live in a function-local static
 * that the accessors read after loading.
 */
#include "kit/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "kit/metrics.h"

// Qt resources compiled into a static library are only linked in when something refers to them.
static void init_font_resources() {
    // Stands outside the unnamed namespace below because Q_INIT_RESOURCE cannot be used inside a
    // namespace.
    Q_INIT_RESOURCE(ferrovane_fonts);
}

namespace {

struct Families {
    bool loaded = false;
    QString body, bold, head;
};

Families& families() {
    static Families f;
    return f;
}

QString load_family(const QString& path, const QString& fallback) {
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) return fallback;
    const QStringList names = QFontDatabase::applicationFontFamilies(id);
    return names.isEmpty() ? fallback : names.first();
}

QFont make_font(const QString& family, int size) {
    QFont f(family);
    // Qt needs a pixel size above zero, so even a tiny scale gives at least 1.
    f.setPixelSize(std::max(1, Metrics::text_px(size)));
    // The files carry one weight each; asking for another would make Qt fake it.
    f.setWeight(QFont::Normal);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}  // namespace

void Fonts::_load_fonts() {
    Families& f = families();
    if (f.loaded) return;
    init_font_resources();
    const QString fallback = QFont().family();
    f.body = load_family(QStringLiteral(":/fonts/Barlow-Medium.ttf"), fallback);
    f.bold = load_family(QStringLiteral(":/fonts/Barlow-SemiBold.ttf"), fallback);
    f.head = load_family(QStringLiteral(":/fonts/ChakraPetch-SemiBold.ttf"), fallback);
    // Set even when a file failed and the fallback was taken, so a failed load is not tried again.
    f.loaded = true;
}

QString Fonts::body_family() {
    _load_fonts();
    return families().body;
}
QString Fonts::bold_family() {
    _load_fonts();
    return families().bold;
}
QString Fonts::head_family() {
    _load_fonts();
    return families().head;
}

QFont Fonts::body_font(int size) {
    return make_font(body_family(), size);
}
QFont Fonts::bold_font(int size) {
    return make_font(bold_family(), size);
}
QFont Fonts::head_font(int size) {
    QFont f = make_font(head_family(), size);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return f;
}
QFont Fonts::label_font(int size) {
    return size >= 26 ? head_font(size) : body_font(size);
}

int Fonts::text_width(const QFont& f, const QString& s) {
    // An advance of 40.2 rounds up to 41, and the spare pixel makes it 42.
    return static_cast<int>(std::ceil(QFontMetricsF(f).horizontalAdvance(s))) + 1;
}

QString Fonts::fit(const QFont& f, const QString& s, int width) {
    // Half a pixel of slack: an advance of 100.4 in a width of 100 stays whole.
    if (QFontMetricsF(f).horizontalAdvance(s) <= width + 0.5) return s;
    return QFontMetrics(f).elidedText(s, Qt::ElideRight, std::max(0, width));
}
