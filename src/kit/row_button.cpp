#include "kit/row_button.h"

#include <QPainter>
#include <QStringList>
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
    _lines = nl < 0 ? 0 : int(_subtitle.count(u'\n')) + 1;
    setFont(Fonts::bold_font(size + 1));
    setToolTip({});
    set_min_height(Metrics::px(22 + (size + 9) + _lines * (size + 3)));
    _cache.clear();
    update();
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
}

void RowButton::_paint_content(QPainter& p) {
    using M = Metrics;
    paint_face(p);
    const QRect r = rect().adjusted(M::px(18), M::px(8), -M::px(12), -M::px(10));
    if (!isEnabled()) p.setOpacity(0.4);
    const QFont tf = Fonts::bold_font(_size + 1);
    const QFont sf = Fonts::body_font(_size - 2);
    const QFontMetrics tm(tf), sm(sf);
    const QStringList sub = _subtitle.isEmpty() ? QStringList() : _subtitle.split(u'\n');
    const int total = tm.height() + int(sub.size()) * sm.height();
    int y = r.top() + std::max(0, (r.height() - total) / 2);
    p.setFont(tf);
    p.setPen(_text_override ? _text[normal] : Palette::TEXT);
    p.drawText(QRect(r.left(), y, r.width(), tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               Fonts::fit(tf, _title, r.width()));
    y += tm.height();
    p.setFont(sf);
    p.setPen(Palette::lightened(Palette::DIM, 0.15));
    for (const QString& line : sub) {
        p.drawText(QRect(r.left(), y, r.width(), sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   Fonts::fit(sf, line, r.width()));
        y += sm.height();
    }
}
