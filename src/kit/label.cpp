/*
 * Lays out and paints a text label in one of two modes: each line cut to the width, or wrapped to
 * a height that depends on the width. Setters drop what their change makes stale: the remembered
 * heights when the layout may differ, the picture when it would look different at the same size
 * and text. The picture cache compares size and text itself, so new text needs no clearing. One
 * wrapping routine both answers height questions and supplies the painted lines, so the two agree.
 */
#include "kit/label.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>

#include "kit/fonts.h"
#include "kit/metrics.h"
#include "kit/palette.h"

Label::Label(const QString& text, QWidget* parent) : QWidget(parent), _text(text) {
    _color = Palette::TEXT;
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void Label::setText(const QString& text) {
    if (text == _text) return;
    _text = text;
    _forget_heights();
    updateGeometry();
    update();
    // Live figures change every tick: a reader is told only when one is listening.
    if (QAccessible::isActive()) {
        QAccessibleEvent e(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&e);
    }
}

void Label::set_color(const QColor& colour) {
    if (colour == _color) return;
    _color = colour;
    // The cache is not told the colour, so without this the next paint would copy the old one.
    _cache.clear();
    update();
}

void Label::set_wrap(bool on) {
    _wrap = on;
    QSizePolicy sp(on ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                   on ? QSizePolicy::Minimum : QSizePolicy::Fixed);
    sp.setHeightForWidth(on);
    setSizePolicy(sp);
    setMinimumWidth(on ? Metrics::px(50) : 0);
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
    // Neither the heights nor the picture is keyed by the font, so both must go here.
    if (e->type() == QEvent::FontChange) {
        _forget_heights();
        _cache.clear();
        updateGeometry();
    }
    QWidget::changeEvent(e);
}

// Breaks each paragraph into lines of at most width pixels and returns the line count times the
// font's line height: three lines of 20 pixels give 60. When lines is given, the text of each line
// is appended to it in order.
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
    // The newest answer moves to the second place and the older one drops out: after asking for
    // 300 and then 360 both are kept, and a third width pushes out 300.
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
    for (const QString& l : lines) w = std::max(w, Fonts::text_width(font(), l));
    if (_wrap) {
        const int narrow = Metrics::px(50);
        w = std::max(narrow, std::min(w, Metrics::px(360)));
        return {w, _wrapped_height(w)};
    }
    return {w, int(lines.size()) * fm.height()};
}

QSize Label::minimumSizeHint() const {
    if (_wrap) return {Metrics::px(50), QFontMetrics(font()).height()};
    // With no minimum width set this is 0, so a layout may squeeze the label below its text, which
    // is then cut.
    return {std::min(sizeHint().width(), minimumWidth()), sizeHint().height()};
}

bool Label::elided() const {
    if (_wrap) return false;
    for (const QString& l : _text.split(u'\n'))
        if (Fonts::fit(font(), l, width()) != l) return true;
    return false;
}

bool Label::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        if (elided())
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), _text, this);
        else
            QToolTip::hideText();
        // Handled here in both cases, so the event does not pass on to the parent's tooltip.
        e->accept();
        return true;
    }
    return QWidget::event(e);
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
            for (const QString& l : _text.split(u'\n'))
                lines.append(Fonts::fit(font(), l, width()));
        }
        const int total = int(lines.size()) * fm.height();
        int y = 0;
        // Two lines of 20 pixels in a height of 60 start at 10 when centred and at 20 at the
        // bottom; text taller than the label starts above its top edge.
        if (_align & Qt::AlignVCenter) y = (height() - total) / 2;
        if (_align & Qt::AlignBottom) y = height() - total;
        const Qt::Alignment h = _align & Qt::AlignHorizontal_Mask;
        for (const QString& l : lines) {
            pp.drawText(QRect(0, y, width(), fm.height()), h | Qt::AlignVCenter, l);
            y += fm.height();
        }
    });
}
