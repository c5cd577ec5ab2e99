/*
 * Draws a push button as a bevelled key cap and sizes it to its caption. Each state has a face and
 * a text colour; state() picks the ones to paint, while the size hints use the normal face, so a
 * press or hover leaves the layout alone. Face and caption go through a cache that is told the
 * state and the text; changes of face, colour, wrapping or font clear it. The key hint and focus
 * ring are painted on top, outside that cache.
 */
#include "kit/button.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QToolTip>
#include <algorithm>

#include "kit/fonts.h"
#include "kit/metrics.h"
#include "kit/palette.h"

namespace {

// The caption size of a key cap, under the smallest print the screens use.
constexpr int UI_KEY_SIZE = 15;

// Both variants leave the caption the same height, so a press only moves it: at a scale of one,
// margins and bottom edge make 8 + 8 + 4 released and 11 + 8 + 1 pressed.
BoxStyle key_face(const QColor& fill, const QColor& border, bool pressed) {
    BoxStyle b = Faces::_box(fill, border, 9, 14, 1);
    if (pressed) {
        // The thick bottom edge disappears and the caption drops by the same 3 units.
        b.border_bottom = 1;
        b.margin_top = Metrics::px(11);
        b.margin_bottom = Metrics::px(8);
    } else {
        b.border_bottom = Metrics::px(4);
        b.margin_top = Metrics::px(8);
        b.margin_bottom = Metrics::px(8);
    }
    return b;
}

}  // namespace

BoxStyle Button::theme_face(State s) {
    using P = Palette;
    switch (s) {
        case hover:
            return key_face(P::lightened(P::PANEL2, 0.04), P::lightened(P::LINE, 0.15), false);
        case pressed:
            return key_face(P::hex("1d2e44"), P::ACCENT, true);
        case disabled:
            return Faces::_box(P::hex("0c121b"), P::hex("182231"), 9, 14, 1);
        default:
            return key_face(P::PANEL2, P::LINE, false);
    }
}

QColor Button::theme_text(State s) {
    switch (s) {
        case pressed:
            return Palette::ACCENT;
        case disabled:
            return Palette::hex("455366");
        default:
            return Palette::TEXT;
    }
}

Button::Button(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // Reached by Tab only: a tap or a click never takes the focus from the window, which keeps
    // the back key, while a keyboard or a screen reader can walk every button.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFont(Fonts::bold_font(Fonts::FONT));
    reset_faces();
}

// Drops what set_face and set_text_color have set, so a caller's own faces have to be set again
// after it.
void Button::reset_faces() {
    for (int s = 0; s < state_count; ++s) {
        _faces[s] = theme_face(State(s));
        _text[s] = theme_text(State(s));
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

// The height asked for is kept apart from the one in force, so a wrapped caption can raise the
// minimum and let it fall again: a base of 60 becomes 90 while the text needs 90, and is 60 again
// once a wider button needs less.
void Button::set_min_height(int h) {
    _base_min_height = h;
    if (_wrap && width() > 0) h = std::max(h, _wrapped_height(width()));
    _min_height = h;
    setMinimumHeight(h);
    updateGeometry();
}

// The first match wins: a held button counts as pressed though the mouse is over it, and a
// disabled one as disabled whatever else holds.
Button::State Button::state() const {
    if (!isEnabled()) return disabled;
    if (isDown()) return pressed;
    if (underMouse()) return hover;
    return normal;
}

QRect Button::content_rect() const {
    const BoxStyle& f = _faces[state()];
    return rect().adjusted(f.margin_left + f.border_left, f.margin_top + f.border_top,
                           -(f.margin_right + f.border_right),
                           -(f.margin_bottom + f.border_bottom));
}

// Captions the button may show later: sizeHint takes the widest, so swapping among them does not
// alter the width it asks for.
void Button::set_reserve(const QStringList& captions) {
    _reserve = captions;
    updateGeometry();
}

bool Button::elided() const {
    if (_wrap) {
        // Only a single word wider than the face is cut.
        for (const QString& word : text().split(QRegularExpression(QStringLiteral("\\s+"))))
            if (Fonts::text_width(font(), word) > content_rect().width()) return true;
        return false;
    }
    // The same fit that paintEvent draws with, so the answer agrees with what is on screen.
    return Fonts::fit(font(), text(), content_rect().width()) != text();
}

void Button::set_wrap(bool on) {
    _wrap = on;
    set_min_height(_base_min_height);
    _cache.clear();
    update();
}

int Button::_wrapped_height(int w) const {
    const BoxStyle& f = _faces[normal];
    const int room = w - (f.margin_left + f.margin_right + f.border_left + f.border_right);
    // The rectangle is far taller than a caption, so only its width governs the wrapping; it stays
    // at least 1 wide when the margins leave no room.
    const QRect r = QFontMetrics(font()).boundingRect(QRect(0, 0, std::max(1, room), 100000),
                                                      Qt::AlignCenter | Qt::TextWordWrap, text());
    return r.height() + f.margin_top + f.margin_bottom + f.border_top + f.border_bottom;
}

void Button::resizeEvent(QResizeEvent* e) {
    QPushButton::resizeEvent(e);
    // Raising the minimum height can itself resize the button; the width is unchanged then, and
    // this return ends the round.
    if (!_wrap || e->size().width() == e->oldSize().width()) return;
    const int h = std::max(_base_min_height, _wrapped_height(e->size().width()));
    // The base goes in, not h: set_min_height works out the wrapped height itself, and h would
    // become a new base that never shrinks back.
    if (h != _min_height) set_min_height(_base_min_height);
    _cache.clear();
}

QSize Button::sizeHint() const {
    const BoxStyle& f = _faces[normal];
    const QFontMetrics fm(font());
    int text_w = Fonts::text_width(font(), text());
    for (const QString& c : _reserve) text_w = std::max(text_w, Fonts::text_width(font(), c));
    const int w = text_w + f.margin_left + f.margin_right + f.border_left + f.border_right;
    const int h = fm.height() + f.margin_top + f.margin_bottom + f.border_top + f.border_bottom;
    return {w, std::max(h, _min_height)};
}

QSize Button::minimumSizeHint() const {
    const BoxStyle& f = _faces[normal];
    const QFontMetrics fm(font());
    // Lets a layout squeeze the button to about one letter and an ellipsis; a caption that needs
    // less keeps its own width.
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

void Button::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Space is left to the base class. Return and Enter go no further than here, even if
            // the button is disabled.
            if (isEnabled()) click();
            return;
        // Arrows steer a flight and scroll: they are the window's, not a way between buttons.
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            // An ignored key goes on to the parent widget; the base class would move the focus to
            // a neighbouring button.
            e->ignore();
            return;
        default:
            QPushButton::keyPressEvent(e);
    }
}

// The cache stays as it is, because paint_focus draws the hint over the cached face.
void Button::set_key_hint(const QString& key) {
    if (key == _key_hint) return;
    _key_hint = key;
    update();
}

// Speaks up only where the caption falls short: the accessible name if there is no text, the whole
// caption if it is cut. Otherwise it is empty, and event hides the tooltip.
QString Button::tip() const {
    if (text().isEmpty()) return accessibleName();
    if (elided()) return text();
    return {};
}

bool Button::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        const QString t = tip();
        auto* he = static_cast<QHelpEvent*>(e);
        if (t.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(he->globalPos(), t, this);
        e->accept();
        return true;
    }
    return QPushButton::event(e);
}

void Button::_paint_key_hint(QPainter& p) {
    // Keys are written on the wide layouts, a keyboard's windows; a phone's screen stays as it is.
    if (_key_hint.isEmpty() || !Metrics::wide()) return;
    const QFont f = Fonts::bold_font(UI_KEY_SIZE);
    const QFontMetrics fm(f);
    const int pad = Metrics::px(6);
    const int h = fm.height() + Metrics::px(2);
    // At least as wide as high, so a single letter gets a square cap: 8 wide with 6 of padding
    // each side makes 20, raised to a height of 22.
    const int w = std::max(h, fm.horizontalAdvance(_key_hint) + 2 * pad);
    const QRect cap(Metrics::px(8), Metrics::px(6), w, h);
    BoxStyle box;
    box.fill = Palette::BG;
    box.border = isEnabled() ? Palette::DIM : Palette::LINE;
    box.corner = Metrics::px(4);
    box.borders(1, 1, 1, std::max(1, Metrics::px(2)));
    Faces::paint_box(p, QRectF(cap), box);
    p.setFont(f);
    p.setPen(isEnabled() ? Palette::TEXT : Palette::DIM);
    p.drawText(cap, Qt::AlignCenter, _key_hint);
}

void Button::paint_focus(QPainter& p) {
    _paint_key_hint(p);
    if (!hasFocus()) return;
    // Copied for its corner; with a transparent fill paint_box draws the border ring alone and the
    // face beneath stays visible.
    BoxStyle ring = _faces[normal];
    ring.fill = Qt::transparent;
    ring.border = Palette::TEAL;
    const int w = std::max(2, Metrics::px(3));
    ring.borders(w, w, w, w);
    ring.shadow_size = 0;
    Faces::paint_box(p, QRectF(rect()), ring);
}

void Button::paint_face(QPainter& p) {
    Faces::paint_box(p, QRectF(rect()), _faces[state()]);
}

void Button::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const State st = state();
    // Whatever the drawing below reads besides the state and the text must clear the cache when it
    // changes, or an old picture may stay on screen.
    _cache.paint(p, this, st, text(), [this, st](QPainter& pp) {
        paint_face(pp);
        const QRect r = content_rect();
        pp.setFont(font());
        pp.setPen(_text[st]);
        if (_wrap)
            pp.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text());
        else
            pp.drawText(r, Qt::AlignCenter, Fonts::fit(font(), text(), r.width()));
    });
    paint_focus(p);
}
