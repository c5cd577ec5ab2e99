#include "kit/rich_text.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "kit/fonts.h"
#include "kit/metrics.h"
#include "kit/palette.h"

RichText::RichText(const QString& html, int size, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setText(html);
    setFont(Fonts::body_font(size));
    _doc.setDocumentMargin(0);
    _doc.setDefaultFont(font());
    _doc.setHtml(html);
    // Not Minimum: a layout would then take the height the text needs at the hint's width as
    // the least it may get, and a text laid out wider would end in a blank band (and narrower,
    // be cut short). Its height is asked at its real width.
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RichText::_lay_out(int w) const {
    w = std::max(1, w);
    if (w == _laid_for) return;
    _doc.setTextWidth(w);
    _laid_for = w;
}

int RichText::heightForWidth(int w) const {
    _lay_out(w);
    return static_cast<int>(std::ceil(_doc.size().height()));
}

QSize RichText::sizeHint() const {
    const int w = Metrics::px(360);
    return {w, heightForWidth(w)};
}

QSize RichText::minimumSizeHint() const {
    return {Metrics::px(50), QFontMetrics(font()).height()};
}

void RichText::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) {
        _doc.setDefaultFont(font());
        _laid_for = -1;
        updateGeometry();
    }
    QLabel::changeEvent(e);
}

void RichText::paintEvent(QPaintEvent*) {
    _lay_out(width());
    QPainter p(this);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Palette::TEXT);
    _doc.documentLayout()->draw(&p, ctx);
}
