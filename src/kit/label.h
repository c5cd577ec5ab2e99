#pragma once
// A text label that cuts its text with an ellipsis when it does not fit, or, when wrapping, breaks
// at word boundaries and breaks a single over-long word too (QLabel does neither).

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "kit/paint_cache.h"

class Label : public QWidget {
    Q_OBJECT
  public:
    explicit Label(const QString& text = {}, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return _text; }
    void set_color(const QColor& colour);
    QColor color() const { return _color; }
    void set_wrap(bool on);
    bool wrap() const { return _wrap; }
    void setAlignment(Qt::Alignment a);
    Qt::Alignment alignment() const { return _align; }
    // Texts the label may show next: a wrapping label keeps the height the tallest of them needs
    // at its width, so that changing between them does not move what lies below it.
    void set_reserve(const QStringList& texts);
    const QStringList& reserve() const { return _reserve; }
    const PaintCache& paint_cache() const { return _cache; }
    // True when a line of a label that does not wrap is cut with an ellipsis at its width.
    bool elided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return _wrap; }
    int heightForWidth(int w) const override;

  protected:
    // A label cut with an ellipsis shows its whole text as a tooltip.
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

  private:
    int _wrapped_height(int w) const;

    QString _text;
    QStringList _reserve;
    PaintCache _cache;
    // The heights last asked for two widths (the size hint's and the layout's): layouts ask the
    // same questions many times, and each answer lays the text out.
    mutable int _hfw_width[2] = {-1, -1};
    mutable int _hfw_height[2] = {0, 0};
    void _forget_heights() { _hfw_width[0] = _hfw_width[1] = -1; }
    QColor _color;
    bool _wrap = false;
    Qt::Alignment _align = Qt::AlignLeft | Qt::AlignVCenter;
};
