#include "kit/ui.h"

#include <QBoxLayout>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "kit/stat_bar.h"
#include "model/db.h"

// Qt resources compiled into a static library are only linked in when something refers to them.
static void init_font_resources() {
    Q_INIT_RESOURCE(ferrovane_fonts);
}

namespace {

struct Fonts {
    bool loaded = false;
    QString body, bold, head;
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

QString load_family(const QString& path, const QString& fallback) {
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) return fallback;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? fallback : families.first();
}

int round_margin(double m) {
    return static_cast<int>(std::lround(m));
}

// Whole pixels a line of text needs. Advances are fractional; rounding them down would make a
// label that is exactly as wide as its hint cut its own last letters.
int text_width(const QFont& f, const QString& s) {
    return static_cast<int>(std::ceil(QFontMetricsF(f).horizontalAdvance(s))) + 1;
}

// The line as it fits in width: whole when it fits, else cut with an ellipsis.
QString fit(const QFont& f, const QString& s, int width) {
    if (QFontMetricsF(f).horizontalAdvance(s) <= width + 0.5) return s;
    return QFontMetrics(f).elidedText(s, Qt::ElideRight, std::max(0, width));
}

}  // namespace

// ---------------------------------------------------------------- BoxStyle

BoxStyle& BoxStyle::borders(int left, int top, int right, int bottom) {
    border_left = left;
    border_top = top;
    border_right = right;
    border_bottom = bottom;
    return *this;
}

BoxStyle& BoxStyle::margins(int left, int top, int right, int bottom) {
    margin_left = left;
    margin_top = top;
    margin_right = right;
    margin_bottom = bottom;
    return *this;
}

BoxStyle& BoxStyle::shadow(QColor colour, int size) {
    shadow_color = colour;
    shadow_size = size;
    return *this;
}

// ---------------------------------------------------------------- colours

QColor UI::hex(const char* s) {
    const QString t = QString::fromLatin1(s);
    bool ok = false;
    const uint v = t.toUInt(&ok, 16);
    if (!ok) return QColor(255, 0, 255);
    if (t.size() == 8) return QColor((v >> 24) & 0xff, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
    return QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
}

QColor UI::darkened(const QColor& c, double k) {
    QColor r;
    r.setRgbF(c.redF() * (1 - k), c.greenF() * (1 - k), c.blueF() * (1 - k), c.alphaF());
    return r;
}

QColor UI::lightened(const QColor& c, double k) {
    QColor r;
    r.setRgbF(c.redF() + (1 - c.redF()) * k, c.greenF() + (1 - c.greenF()) * k,
              c.blueF() + (1 - c.blueF()) * k, c.alphaF());
    return r;
}

QColor UI::with_alpha(const QColor& c, double a) {
    QColor r = c;
    r.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return r;
}

QColor UI::blend(const QColor& a, const QColor& b, double k) {
    auto mix = [k](float x, float y) { return x + (y - x) * static_cast<float>(k); };
    QColor r;
    r.setRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
              mix(a.alphaF(), b.alphaF()));
    return r;
}

QString UI::hex_name(const QColor& c) {
    return c.name(QColor::HexRgb);
}

// ---------------------------------------------------------------- fonts

void UI::_load_fonts() {
    Fonts& f = fonts();
    if (f.loaded) return;
    init_font_resources();
    const QString fallback = QFont().family();
    f.body = load_family(QStringLiteral(":/fonts/Barlow-Medium.ttf"), fallback);
    f.bold = load_family(QStringLiteral(":/fonts/Barlow-SemiBold.ttf"), fallback);
    f.head = load_family(QStringLiteral(":/fonts/ChakraPetch-SemiBold.ttf"), fallback);
    f.loaded = true;
}

QString UI::body_family() {
    _load_fonts();
    return fonts().body;
}
QString UI::bold_family() {
    _load_fonts();
    return fonts().bold;
}
QString UI::head_family() {
    _load_fonts();
    return fonts().head;
}

static QFont make_font(const QString& family, int px) {
    QFont f(family);
    f.setPixelSize(std::max(1, px));
    // The files carry one weight each; asking for another would make Qt fake it.
    f.setWeight(QFont::Normal);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont UI::body_font(int px) {
    return make_font(body_family(), px);
}
QFont UI::bold_font(int px) {
    return make_font(bold_family(), px);
}
QFont UI::head_font(int px) {
    QFont f = make_font(head_family(), px);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return f;
}
QFont UI::label_font(int px) {
    return px >= 26 ? head_font(px) : body_font(px);
}

// ---------------------------------------------------------------- faces

BoxStyle UI::_box(const QColor& fill, const QColor& border, double corner, int margin, int width) {
    BoxStyle b;
    b.fill = fill;
    b.border = border;
    b.corner = corner;
    const int v = round_margin(0.6 * margin);
    b.margins(margin, v, margin, v);
    b.borders(width, width, width, width);
    return b;
}

BoxStyle UI::_btn_box(const QColor& fill, const QColor& border, bool pressed) {
    BoxStyle b = _box(fill, border, 9, 14, 1);
    if (pressed) {
        // The thick bottom edge disappears and the caption drops by the same 3 pixels.
        b.border_bottom = 1;
        b.margin_top = 11;
        b.margin_bottom = 8;
    } else {
        b.border_bottom = 4;
        b.margin_top = 8;
        b.margin_bottom = 8;
    }
    return b;
}

QPolygonF UI::bevel_rect(const QRectF& r, double corner) {
    const double c = std::clamp(corner, 0.0, std::min(r.width(), r.height()) / 2);
    const double l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    if (c <= 0) return QPolygonF(r);
    return QPolygonF({{l + c, t},
                      {rr - c, t},
                      {rr, t + c},
                      {rr, b - c},
                      {rr - c, b},
                      {l + c, b},
                      {l, b - c},
                      {l, t + c}});
}

void UI::paint_box(QPainter& p, const QRectF& r, const BoxStyle& box) {
    if (r.width() <= 0 || r.height() <= 0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    if (box.shadow_size > 0 && box.shadow_color.alpha() > 0) {
        // A soft shadow as rings of falling opacity around the face.
        const int steps = std::min(box.shadow_size, 8);
        for (int i = steps; i >= 1; --i) {
            const double grow = box.shadow_size * i / double(steps);
            const double a =
                box.shadow_color.alphaF() * (1.0 - double(i - 1) / steps) / steps * 1.6;
            p.setBrush(with_alpha(box.shadow_color, std::min(1.0, a)));
            p.drawPolygon(
                bevel_rect(r.adjusted(-grow, -grow, grow, grow), box.corner + grow * 0.4));
        }
    }
    const QPolygonF outer = bevel_rect(r, box.corner);
    const QRectF inner_r =
        r.adjusted(box.border_left, box.border_top, -box.border_right, -box.border_bottom);
    const bool has_border = box.border.alpha() > 0 && (box.border_left | box.border_top |
                                                       box.border_right | box.border_bottom) != 0;
    // Where the bevel meets two edges of different widths, the inner cut follows the thinner one.
    const int thin =
        std::min({box.border_left, box.border_top, box.border_right, box.border_bottom});
    const double inner_corner = std::max(0.0, box.corner + thin * std::sqrt(2.0) - 2.0 * thin);
    const QPolygonF inner = (inner_r.width() > 0 && inner_r.height() > 0)
                                ? bevel_rect(inner_r, inner_corner)
                                : QPolygonF();
    if (has_border) {
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        ring.addPolygon(outer);
        if (!inner.isEmpty()) ring.addPolygon(inner);
        p.setBrush(box.border);
        p.drawPath(ring);
        if (box.fill.alpha() > 0 && !inner.isEmpty()) {
            p.setBrush(box.fill);
            p.drawPolygon(inner);
        }
    } else if (box.fill.alpha() > 0) {
        p.setBrush(box.fill);
        p.drawPolygon(outer);
    }
    p.restore();
}

BoxStyle UI::theme_face(Button::State s) {
    switch (s) {
        case Button::Hover:
            return _btn_box(lightened(PANEL2, 0.04), lightened(LINE, 0.15), false);
        case Button::Pressed:
            return _btn_box(hex("1d2e44"), ACCENT, true);
        case Button::Disabled:
            return _box(hex("0c121b"), hex("182231"), 9, 14, 1);
        default:
            return _btn_box(PANEL2, LINE, false);
    }
}

QColor UI::theme_text(Button::State s) {
    switch (s) {
        case Button::Pressed:
            return ACCENT;
        case Button::Disabled:
            return hex("455366");
        default:
            return TEXT;
    }
}

void UI::make_theme(QWidget* root) {
    _load_fonts();
    // Kit widgets keep their painting as pictures: a screenful takes a few megabytes, a long list
    // scrolled through more, and a picture pushed out is only drawn again.
    QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), 48 * 1024));
    root->setFont(body_font(FONT));
    QPalette pal = root->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, BG);
        pal.setColor(group, QPalette::WindowText, TEXT);
        pal.setColor(group, QPalette::Text, TEXT);
        pal.setColor(group, QPalette::ButtonText, TEXT);
        pal.setColor(group, QPalette::Base, PANEL);
        pal.setColor(group, QPalette::Button, PANEL2);
        pal.setColor(group, QPalette::Highlight, TEAL);
        pal.setColor(group, QPalette::HighlightedText, BG);
        pal.setColor(group, QPalette::Link, TEAL);
    }
    root->setPalette(pal);
}

// ---------------------------------------------------------------- rich text

QString UI::rich_text(const QString& src) {
    // Open spans are kept on a stack so that a closing tag also closes (and reopens) whatever was
    // opened inside it; an unmatched closing tag is shown as written.
    struct Open {
        bool bold;
        QString html;
    };
    std::vector<Open> open;
    QString out;
    out.reserve(src.size() + 64);
    auto open_html = [](const Open& o) { return o.html; };
    auto close_to = [&](bool bold) -> bool {
        auto it = std::find_if(open.rbegin(), open.rend(),
                               [bold](const Open& o) { return o.bold == bold; });
        if (it == open.rend()) return false;
        const size_t idx = open.size() - 1 - size_t(it - open.rbegin());
        for (size_t i = open.size(); i > idx; --i) out += QStringLiteral("</span>");
        std::vector<Open> reopen(open.begin() + long(idx) + 1, open.end());
        open.resize(idx);
        for (const Open& o : reopen) {
            out += open_html(o);
            open.push_back(o);
        }
        return true;
    };
    const QString bold_span = QStringLiteral("<span style=\"font-family:'%1'; font-weight:400;\">")
                                  .arg(bold_family().toHtmlEscaped());
    int i = 0;
    const int n = int(src.size());
    while (i < n) {
        const QChar ch = src[i];
        if (ch == u'[') {
            if (src.mid(i, 3) == QStringLiteral("[b]")) {
                open.push_back({true, bold_span});
                out += bold_span;
                i += 3;
                continue;
            }
            if (src.mid(i, 4) == QStringLiteral("[/b]") && close_to(true)) {
                i += 4;
                continue;
            }
            if (src.mid(i, 8) == QStringLiteral("[color=#") && i + 15 <= n && src[i + 14] == u']') {
                const QString digits = src.mid(i + 8, 6);
                bool ok = !digits.isEmpty();
                for (QChar d : digits)
                    ok = ok && (d.isDigit() || QStringLiteral("abcdefABCDEF").contains(d));
                if (ok) {
                    const QString html =
                        QStringLiteral("<span style=\"color:#%1;\">").arg(digits.toLower());
                    open.push_back({false, html});
                    out += html;
                    i += 15;
                    continue;
                }
            }
            if (src.mid(i, 8) == QStringLiteral("[/color]") && close_to(false)) {
                i += 8;
                continue;
            }
        }
        switch (ch.unicode()) {
            case '<':
                out += QStringLiteral("&lt;");
                break;
            case '>':
                out += QStringLiteral("&gt;");
                break;
            case '&':
                out += QStringLiteral("&amp;");
                break;
            case '"':
                out += QStringLiteral("&quot;");
                break;
            case '\'':
                out += QStringLiteral("&#39;");
                break;
            case '\n':
                out += QStringLiteral("<br>");
                break;
            default:
                out += ch;
        }
        ++i;
    }
    for (size_t k = 0; k < open.size(); ++k) out += QStringLiteral("</span>");
    return out;
}

QWidget* UI::rich_label(const QString& markup) {
    auto* l = new QLabel;
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    l->setFont(body_font(SMALL));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, TEXT);
    l->setPalette(pal);
    l->setText(rich_text(markup));
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// ---------------------------------------------------------------- PaintCache

void PaintCache::clear() {
    if (_key.isValid()) QPixmapCache::remove(_key);
    _key = QPixmapCache::Key();
}

void PaintCache::paint(QPainter& p, const QWidget* w, int look, const QString& text,
                       const std::function<void(QPainter&)>& draw) {
    const QSize size = w->size();
    if (size.isEmpty()) return;
    const qreal dpr = w->devicePixelRatioF();
    QPixmap pm;
    if (_key.isValid() && size == _size && dpr == _dpr && look == _look && text == _text &&
        QPixmapCache::find(_key, &pm)) {
        p.drawPixmap(0, 0, pm);
        return;
    }
    clear();
    pm = QPixmap(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    {
        QPainter pp(&pm);
        pp.setFont(w->font());
        draw(pp);
    }
    ++_made;
    _size = size;
    _dpr = dpr;
    _look = look;
    _text = text;
    _key = QPixmapCache::insert(pm);
    p.drawPixmap(0, 0, pm);
}

// ---------------------------------------------------------------- Button

Button::Button(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setFont(UI::bold_font(UI::FONT));
    reset_faces();
}

void Button::reset_faces() {
    for (int s = 0; s < StateCount; ++s) {
        _faces[s] = UI::theme_face(State(s));
        _text[s] = UI::theme_text(State(s));
    }
    _text_override = false;
    _cache.clear();
    updateGeometry();
    update();
}

void Button::set_face(State state, const BoxStyle& face) {
    _faces[state] = face;
    _cache.clear();
    updateGeometry();
    update();
}

void Button::set_text_color(State state, const QColor& colour) {
    _text[state] = colour;
    _text_override = true;
    _cache.clear();
    update();
}

void Button::set_min_height(int h) {
    _min_height = h;
    setMinimumHeight(h);
    updateGeometry();
}

Button::State Button::state() const {
    if (!isEnabled()) return Disabled;
    if (isDown()) return Pressed;
    if (underMouse()) return Hover;
    return Normal;
}

QRect Button::content_rect() const {
    const BoxStyle& f = _faces[state()];
    return rect().adjusted(f.margin_left + f.border_left, f.margin_top + f.border_top,
                           -(f.margin_right + f.border_right),
                           -(f.margin_bottom + f.border_bottom));
}

QSize Button::sizeHint() const {
    const BoxStyle& f = _faces[Normal];
    const QFontMetrics fm(font());
    const int w = text_width(font(), text()) + f.margin_left + f.margin_right + f.border_left +
                  f.border_right;
    const int h = fm.height() + f.margin_top + f.margin_bottom + f.border_top + f.border_bottom;
    return {w, std::max(h, _min_height)};
}

QSize Button::minimumSizeHint() const {
    const BoxStyle& f = _faces[Normal];
    const QFontMetrics fm(font());
    const int w = std::min(sizeHint().width(), fm.horizontalAdvance(QStringLiteral("M…")) +
                                                   f.margin_left + f.margin_right);
    return {w, sizeHint().height()};
}

void Button::enterEvent(QEnterEvent* e) {
    QPushButton::enterEvent(e);
    update();
}

void Button::leaveEvent(QEvent* e) {
    QPushButton::leaveEvent(e);
    update();
}

void Button::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) _cache.clear();
    QPushButton::changeEvent(e);
}

void Button::paint_face(QPainter& p) {
    UI::paint_box(p, QRectF(rect()), _faces[state()]);
}

void Button::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const State st = state();
    _cache.paint(p, this, st, text(), [this, st](QPainter& pp) {
        paint_face(pp);
        const QRect r = content_rect();
        pp.setFont(font());
        pp.setPen(_text[st]);
        pp.drawText(r, Qt::AlignCenter, fit(font(), text(), r.width()));
    });
}

// ---------------------------------------------------------------- RowButton

RowButton::RowButton(QWidget* parent) : Button({}, parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RowButton::setup(const QString& text, int size) {
    _size = size;
    const qsizetype nl = text.indexOf(u'\n');
    _title = nl < 0 ? text : text.left(nl);
    _subtitle = nl < 0 ? QString() : text.mid(nl + 1);
    _lines = nl < 0 ? 0 : int(_subtitle.count(u'\n')) + 1;
    setFont(UI::bold_font(size + 1));
    setToolTip({});
    set_min_height(22 + (size + 9) + _lines * (size + 3));
    _cache.clear();
    update();
}

QSize RowButton::sizeHint() const {
    return {text_width(font(), _title) + 30, _min_height};
}

QSize RowButton::minimumSizeHint() const {
    return {60, _min_height};
}

void RowButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    _cache.paint(p, this, state(), _title, [this](QPainter& pp) { _paint_content(pp); });
}

void RowButton::_paint_content(QPainter& p) {
    paint_face(p);
    const QRect r = rect().adjusted(18, 8, -12, -10);
    if (!isEnabled()) p.setOpacity(0.4);
    const QFont tf = UI::bold_font(_size + 1);
    const QFont sf = UI::body_font(_size - 2);
    const QFontMetrics tm(tf), sm(sf);
    const QStringList sub = _subtitle.isEmpty() ? QStringList() : _subtitle.split(u'\n');
    const int total = tm.height() + int(sub.size()) * sm.height();
    int y = r.top() + std::max(0, (r.height() - total) / 2);
    p.setFont(tf);
    p.setPen(_text_override ? _text[Normal] : UI::TEXT);
    p.drawText(QRect(r.left(), y, r.width(), tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               fit(tf, _title, r.width()));
    y += tm.height();
    p.setFont(sf);
    p.setPen(UI::lightened(UI::DIM, 0.15));
    for (const QString& line : sub) {
        p.drawText(QRect(r.left(), y, r.width(), sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   fit(sf, line, r.width()));
        y += sm.height();
    }
}

// ---------------------------------------------------------------- Rule

Rule::Rule(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Rule::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double w = width();
    const double seg = w / 24.0;
    for (int i = 0; i < 24; ++i) {
        p.fillRect(QRectF(i * seg, 0, seg + 1, 2),
                   UI::with_alpha(UI::ACCENT, 0.6 * (1 - i / 24.0)));
    }
    p.fillRect(QRectF(0, 0, 36, 2), UI::ACCENT);
}

// ---------------------------------------------------------------- Panel

Panel::Panel(QWidget* parent) : QWidget(parent) {
    auto* l = new QVBoxLayout(this);
    l->setSpacing(10);
    set_box(UI::_box(UI::with_alpha(UI::PANEL, 0.9), UI::LINE, 12, 16, 1));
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
                 [this](QPainter& pp) { UI::paint_box(pp, QRectF(face_rect()), _box); });
}

// ---------------------------------------------------------------- Label

Label::Label(const QString& text, QWidget* parent) : QWidget(parent), _text(text) {
    _color = UI::TEXT;
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void Label::setText(const QString& text) {
    if (text == _text) return;
    _text = text;
    _forget_heights();
    updateGeometry();
    update();
}

void Label::set_color(const QColor& colour) {
    if (colour == _color) return;
    _color = colour;
    _cache.clear();
    update();
}

void Label::set_wrap(bool on) {
    _wrap = on;
    QSizePolicy sp(on ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                   on ? QSizePolicy::Minimum : QSizePolicy::Fixed);
    sp.setHeightForWidth(on);
    setSizePolicy(sp);
    setMinimumWidth(on ? 50 : 0);
    _forget_heights();
    _cache.clear();
    updateGeometry();
    update();
}

void Label::setAlignment(Qt::Alignment a) {
    _align = a;
    _cache.clear();
    update();
}

void Label::set_reserve(const QStringList& texts) {
    if (texts == _reserve) return;
    _reserve = texts;
    _forget_heights();
    updateGeometry();
}

void Label::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) {
        _forget_heights();
        _cache.clear();
        updateGeometry();
    }
    QWidget::changeEvent(e);
}

static int wrapped_height(const QString& text, const QFont& font, int width,
                          QStringList* lines = nullptr) {
    const QFontMetrics fm(font);
    if (width <= 0) width = 1;
    int n = 0;
    for (const QString& para : text.split(u'\n')) {
        QTextLayout layout(para, font);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width);
            if (lines) lines->append(para.mid(line.textStart(), line.textLength()));
            ++n;
        }
        layout.endLayout();
    }
    return std::max(1, n) * fm.height();
}

int Label::_wrapped_height(int w) const {
    for (int i = 0; i < 2; ++i)
        if (_hfw_width[i] == w) return _hfw_height[i];
    int h = wrapped_height(_text, font(), w);
    for (const QString& t : _reserve) h = std::max(h, wrapped_height(t, font(), w));
    _hfw_width[1] = _hfw_width[0];
    _hfw_height[1] = _hfw_height[0];
    _hfw_width[0] = w;
    _hfw_height[0] = h;
    return h;
}

int Label::heightForWidth(int w) const {
    if (!_wrap) return sizeHint().height();
    return _wrapped_height(w);
}

QSize Label::sizeHint() const {
    const QFontMetrics fm(font());
    const QStringList lines = _text.split(u'\n');
    int w = 0;
    for (const QString& l : lines) w = std::max(w, text_width(font(), l));
    if (_wrap) {
        w = std::min(w, 360);
        return {std::max(50, w), _wrapped_height(std::max(50, w))};
    }
    return {w, int(lines.size()) * fm.height()};
}

QSize Label::minimumSizeHint() const {
    if (_wrap) return {50, QFontMetrics(font()).height()};
    return {std::min(sizeHint().width(), minimumWidth()), sizeHint().height()};
}

void Label::paintEvent(QPaintEvent*) {
    if (_text.isEmpty()) return;
    QPainter p(this);
    _cache.paint(p, this, 0, _text, [this](QPainter& pp) {
        pp.setFont(font());
        pp.setPen(_color);
        const QFontMetrics fm(font());
        QStringList lines;
        if (_wrap) {
            wrapped_height(_text, font(), width(), &lines);
        } else {
            for (const QString& l : _text.split(u'\n')) lines.append(fit(font(), l, width()));
        }
        const int total = int(lines.size()) * fm.height();
        int y = 0;
        if (_align & Qt::AlignVCenter) y = (height() - total) / 2;
        if (_align & Qt::AlignBottom) y = height() - total;
        const Qt::Alignment h = _align & Qt::AlignHorizontal_Mask;
        for (const QString& l : lines) {
            pp.drawText(QRect(0, y, width(), fm.height()), h | Qt::AlignVCenter, l);
            y += fm.height();
        }
    });
}

// ---------------------------------------------------------------- factories

void UI::_append(QWidget* parent, QWidget* w, int stretch) {
    if (!parent || !w) return;
    if (auto* box = qobject_cast<QBoxLayout*>(parent->layout())) {
        box->addWidget(w, stretch);
    } else if (parent->layout()) {
        parent->layout()->addWidget(w);
    } else {
        w->setParent(parent);
    }
    w->show();
}

void UI::clear(QWidget* stack) {
    if (!stack) return;
    if (QLayout* l = stack->layout()) {
        while (QLayoutItem* item = l->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
    }
    for (QWidget* w : stack->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        w->hide();
        w->deleteLater();
    }
}

Label* UI::lbl(const QString& text, int size, const QColor& colour, bool wrap) {
    auto* l = new Label(text);
    l->setFont(label_font(size));
    l->set_color(colour);
    if (wrap) l->set_wrap(true);
    return l;
}

Label* UI::kicker(const QString& text, const QColor& colour) {
    auto* l = new Label(text.toUpper());
    l->setFont(head_font(TINY - 1));
    l->set_color(colour);
    return l;
}

Button* UI::btn(const QString& text, std::function<void()> action, int size, int min_height) {
    auto* b = new Button(text);
    b->setFont(bold_font(size));
    b->set_min_height(min_height);
    if (action)
        QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}

RowButton* UI::row_btn(const QString& text, std::function<void()> action, int size,
                       const QColor& stripe) {
    auto* b = new RowButton;
    b->setup(text, size);
    set_stripe(b, stripe);
    if (action)
        QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}

void UI::set_stripe(Button* b, const QColor& stripe, const QColor& face) {
    auto shape = [](BoxStyle s) {
        s.borders(5, 1, 1, 1);
        return s;
    };
    const BoxStyle normal = shape(_box(with_alpha(face, 0.92), stripe, 9, 16, 1));
    const BoxStyle hover = shape(_box(lightened(face, 0.04), stripe, 9, 16, 1));
    const BoxStyle pressed = shape(_box(lightened(face, 0.08), lightened(stripe, 0.2), 9, 16, 1));
    b->set_face(Button::Normal, normal);
    b->set_face(Button::Hover, hover);
    b->set_face(Button::Pressed, pressed);
}

Button* UI::accent(Button* b, const QColor& colour) {
    BoxStyle normal =
        _box(with_alpha(darkened(colour, 0.62), 0.95), darkened(colour, 0.1), 9, 14, 1);
    normal.border_bottom = 4;
    BoxStyle pressed = _box(darkened(colour, 0.45), lightened(colour, 0.25), 9, 14, 1);
    pressed.margin_top = 11;
    b->set_face(Button::Normal, normal);
    b->set_face(Button::Hover, normal);
    b->set_face(Button::Pressed, pressed);
    b->set_text_color(Button::Normal, lightened(colour, 0.4));
    b->set_text_color(Button::Hover, lightened(colour, 0.4));
    b->set_text_color(Button::Pressed, Qt::white);
    return b;
}

Button* UI::selected(Button* b, bool on) {
    if (on) accent(b, TEAL);
    return b;
}

static QWidget* make_stack(QWidget* parent, int spacing, bool vertical) {
    auto* w = new QWidget;
    QBoxLayout* l = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(w))
                             : static_cast<QBoxLayout*>(new QHBoxLayout(w));
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    if (parent) UI::add(parent, w);
    return w;
}

QWidget* UI::hbox(QWidget* parent, int spacing) {
    return make_stack(parent, spacing, false);
}
QWidget* UI::vbox(QWidget* parent, int spacing) {
    return make_stack(parent, spacing, true);
}

Panel* UI::card(QWidget* parent, const QColor& tint) {
    auto* p = new Panel;
    p->layout()->setSpacing(8);
    if (tint.alpha() > 0) {
        BoxStyle b = _box(with_alpha(PANEL, 0.9), lightened(tint, 0.15), 12, 16, 1);
        b.border_left = 5;
        p->set_box(b);
    }
    if (parent) add(parent, p);
    return p;
}

QWidget* UI::scroll(QWidget* parent) {
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("kit_scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    area->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 12px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(36,54,76,204); border-radius: 3px;"
        " margin: 0 3px; min-height: 30px; }"
        "QScrollBar::handle:vertical:pressed { background: #f0a63a; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; "
        "}"));
    auto* inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto* l = new QVBoxLayout(inner);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    l->setAlignment(Qt::AlignTop);
    area->setWidget(inner);
    // setWidget turns the background fill on; the list lies on the panel behind it.
    inner->setAutoFillBackground(false);

    // A drag that starts on a button scrolls the list; a finger must travel 18 pixels first.
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(area->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    const double dpi = std::max(1.0, area->logicalDpiY() > 0 ? double(area->logicalDpiY()) : 96.0);
    props.setScrollMetric(QScrollerProperties::DragStartDistance, 18.0 / dpi * 0.0254);
    props.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.0);
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                          QScrollerProperties::OvershootAlwaysOff);
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QScrollerProperties::OvershootAlwaysOff);
    scroller->setScrollerProperties(props);

    if (parent) add(parent, static_cast<QWidget*>(area), 1);
    return inner;
}

QScrollArea* UI::scroll_area_of(QWidget* inner) {
    if (!inner) return nullptr;
    QWidget* vp = inner->parentWidget();
    return vp ? qobject_cast<QScrollArea*>(vp->parentWidget()) : nullptr;
}

QWidget* UI::spacer(QWidget* parent, int height) {
    auto* w = new QWidget;
    w->setFixedHeight(height);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent) add(parent, w);
    return w;
}

QWidget* UI::expand(QWidget* w) {
    QSizePolicy sp = w->sizePolicy();
    sp.setHorizontalPolicy(QSizePolicy::Expanding);
    sp.setHorizontalStretch(1);
    w->setSizePolicy(sp);
    if (QWidget* p = w->parentWidget()) {
        if (auto* box = qobject_cast<QBoxLayout*>(p->layout())) box->setStretchFactor(w, 1);
    }
    return w;
}

QWidget* UI::header(QWidget* parent, const QString& text, const QString& subtitle) {
    QWidget* stack = vbox(parent, 4);
    QWidget* row = hbox(stack);
    add(row, lbl(text, 28, ACCENT));
    if (!subtitle.isEmpty()) {
        Label* s = lbl(subtitle, TINY, DIM);
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        add(row, expand(s), 1);
    } else {
        static_cast<QBoxLayout*>(row->layout())->addStretch(1);
    }
    add(stack, new Rule);
    return stack;
}

StatBar* UI::stat_bar(double value, double cap, const QColor& colour, int height) {
    auto* b = new StatBar;
    b->set_bar_height(height);
    b->set_value(value);
    b->set_cap(cap);
    b->set_color(colour);
    b->setMinimumWidth(60);
    return b;
}

QColor UI::quality_color(double q) {
    if (q >= 0.85) return ACCENT;
    if (q >= 0.7) return QUALITY_PURPLE;
    if (q >= 0.5) return QUALITY_BLUE;
    if (q >= 0.3) return GREEN;
    return DIM;
}

QColor UI::attr_color(int v) {
    return quality_color(v / 1000.0);
}

QColor UI::kind_color(const std::string& kind) {
    if (kind == "component") return TEAL;
    if (kind == "weapon") return RED;
    if (kind == "armor") return ARMOR_BLUE;
    if (kind == "medicine") return GREEN;
    if (kind == "food") return FOOD_ORANGE;
    if (kind == "harvester") return ACCENT;
    if (kind == "scanner") return CYAN;
    if (kind == "vehicle") return VIOLET;
    if (kind == "ship") return CYAN;
    if (kind == "ordnance") return ORANGE;
    return DIM;
}

std::pair<QString, QColor> UI::material_icon(const DB& db, const std::string& cls) {
    // Tried in this order: radioactive classes are energy classes too, and must show as atoms.
    static const struct {
        const char* family;
        const char* icon;
        const char* colour;
    } families[] = {
        {"meat", "meat", "e0604f"},      {"hide", "hide", "c9a06a"},
        {"bone", "bone", "dfe6ee"},      {"radioactive", "atom", "9be05a"},
        {"energy", "power", "e3d046"},   {"gemstone", "gem", "b98ae8"},
        {"ore", "ore", "b0876a"},        {"metal", "ingot", "aab7c6"},
        {"water", "drop", "4f97d8"},     {"gas", "gas", "8fb3c9"},
        {"chemical", "flask", "9b7fd1"}, {"wood", "log", "a07850"},
        {"flora", "leaf", "74c27a"},
    };
    for (const auto& f : families) {
        if (db.class_is(cls, f.family)) return {QString::fromLatin1(f.icon), hex(f.colour)};
    }
    return {QStringLiteral("ore"), DIM};
}

QString UI::item_icon_for(const DB& db, const std::string& schematic_id, const std::string& kind,
                          const std::string& weapon_cls, const std::string& armor_slot) {
    if (kind.empty()) return QStringLiteral("stores");
    if (kind == "weapon") return QString::fromStdString(weapon_cls.empty() ? "blade" : weapon_cls);
    if (kind == "armor") {
        const auto it = db.ARMOR_SLOT_INFO.find(armor_slot.empty() ? "chest" : armor_slot);
        if (it != db.ARMOR_SLOT_INFO.end()) return QString::fromStdString(it->second.icon);
        return QStringLiteral("armor");
    }
    if (kind == "medicine") return QStringLiteral("cross");
    if (kind == "food") return QStringLiteral("bowl");
    if (kind == "component") {
        const bool chip = schematic_id == "circuit_board" || schematic_id == "focusing_lens" ||
                          schematic_id == "power_cell";
        return chip ? QStringLiteral("chip") : QStringLiteral("gear");
    }
    if (kind == "harvester") return QStringLiteral("drill");
    if (kind == "scanner") return QStringLiteral("survey");
    if (kind == "vehicle") return QStringLiteral("bike");
    if (kind == "ship") return QStringLiteral("ship");
    if (kind == "ordnance") return QStringLiteral("torpedo");
    return QStringLiteral("stores");
}
