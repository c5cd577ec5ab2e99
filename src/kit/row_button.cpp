/*
 * Splits a text into title and subtitle, wraps both to the row's width, and keeps the minimum
 * height equal to what the wrapped lines need. setup and resizeEvent take that height from
 * _height_at and drop the cached picture. Measuring, painting and the test for cut lines share
 * _lines_at, so they agree on where lines break.
 */
#include "kit/row_button.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>

#include "kit/fonts.h"
#include "kit/metrics.h"
#include "kit/palette.h"

RowButton::RowButton(QWidget* parent) : Button({}, parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RowButton::setup(const QString& text, int size) {
    _size = size;
    const qsizetype nl = text.indexOf(u'\n');
    _title = nl < 0 ? text : text.left(nl);
    _subtitle = nl < 0 ? QString() : text.mid(nl + 1);
    // Counts the subtitle lines before wrapping: "A\nB\nC" gives the title A, the subtitle "B\nC"
    // and 2 lines.
    _lines = nl < 0 ? 0 : int(_subtitle.count(u'\n')) + 1;
    setFont(Fonts::bold_font(size + 1));
    setToolTip({});
    // The margins keep to the layout's scale; the lines grow with the player's text size.
    _base_height = Metrics::px(22) + Metrics::text_px((size + 9) + _lines * (size + 3));
    // At width 0 wrapping has no meaning, so the unwrapped height stands until a resize brings a
    // real width.
    set_min_height(width() > 0 ? _height_at(width()) : _base_height);
    _cache.clear();
    update();
}

namespace {

// The lines a text takes at a width, broken at word boundaries (anywhere inside a word that is
// longer than the line).
QStringList wrapped(const QString& text, const QFont& font, int width) {
    QStringList out;
    for (const QString& para : text.split(u'\n')) {
        if (Fonts::text_width(font, para) <= width) {
            out << para;
            continue;
        }
        QTextLayout layout(para, font);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, width));
            // Trimming drops the space a break leaves at the end of a line.
            out << para.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return out;
}

}  // namespace

QStringList RowButton::_lines_at(int w, bool title) const {
    // The side insets must match those in elided and _paint_content, or lines would wrap at one
    // width and be drawn at another.
    const int room = w - Metrics::px(18) - Metrics::px(12);
    if (title) return wrapped(_title, Fonts::bold_font(_size + 1), room);
    if (_subtitle.isEmpty()) return {};
    return wrapped(_subtitle, Fonts::body_font(_size - 2), room);
}

int RowButton::_height_at(int w) const {
    // The base height already holds one title line and _lines subtitle lines, so only the extra
    // ones count: a title wrapped into 3 lines gains 2. A text that ends at its first line break
    // has _lines 1 but no subtitle to draw, a gain of -1, which is held at 0 below.
    const int gained_title = int(_lines_at(w, true).size()) - 1;
    const int gained_sub = int(_lines_at(w, false).size()) - _lines;
    return _base_height + gained_title * QFontMetrics(Fonts::bold_font(_size + 1)).height() +
           std::max(0, gained_sub) * QFontMetrics(Fonts::body_font(_size - 2)).height();
}

void RowButton::resizeEvent(QResizeEvent* e) {
    Button::resizeEvent(e);
    // Wrapping depends on the width alone, so a resize that changes only the height, as a new
    // minimum height may bring, ends here.
    if (e->size().width() == e->oldSize().width()) return;
    // A new width may wrap the lines otherwise: the row asks for the height they need there.
    const int h = _height_at(e->size().width());
    if (h != _min_height) set_min_height(h);
    _cache.clear();
}

bool RowButton::elided() const {
    const int room = width() - Metrics::px(18) - Metrics::px(12);
    for (bool title : {true, false}) {
        const QFont f = title ? Fonts::bold_font(_size + 1) : Fonts::body_font(_size - 2);
        for (const QString& line : _lines_at(width(), title))
            if (Fonts::fit(f, line, room) != line) return true;
    }
    return false;
}

QSize RowButton::sizeHint() const {
    return {Fonts::text_width(font(), _title) + Metrics::px(30), _min_height};
}

QSize RowButton::minimumSizeHint() const {
    return {Metrics::px(60), _min_height};
}

void RowButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    _cache.paint(p, this, state(), _title, [this](QPainter& pp) { _paint_content(pp); });
    paint_focus(p);
}

void RowButton::_paint_content(QPainter& p) {
    using M = Metrics;
    paint_face(p);
    const QRect r = rect().adjusted(M::px(18), M::px(8), -M::px(12), -M::px(10));
    // Set after the face is painted, so this fades only the text.
    if (!isEnabled()) p.setOpacity(0.4);
    const QFont tf = Fonts::bold_font(_size + 1);
    const QFont sf = Fonts::body_font(_size - 2);
    const QFontMetrics tm(tf), sm(sf);
    const QStringList head = _lines_at(width(), true);
    const QStringList sub = _lines_at(width(), false);
    const int total = int(head.size()) * tm.height() + int(sub.size()) * sm.height();
    // Centres the block of lines; when it is taller than the room, the offset stays 0 and the
    // first line keeps its place at the top.
    int y = r.top() + std::max(0, (r.height() - total) / 2);
    p.setFont(tf);
    p.setPen(_text_override ? _text[normal] : Palette::TEXT);
    for (const QString& line : head) {
        p.drawText(QRect(r.left(), y, r.width(), tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   Fonts::fit(tf, line, r.width()));
        y += tm.height();
    }
    p.setFont(sf);
    p.setPen(Palette::lightened(Palette::DIM, 0.15));
    for (const QString& line : sub) {
        p.drawText(QRect(r.left(), y, r.width(), sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   Fonts::fit(sf, line, r.width()));
        y += sm.height();
    }
}
