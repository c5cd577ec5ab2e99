#pragma once
// A full-width list row: a bold title line over dim subtitle lines, each cut with an ellipsis.

#include <QString>

#include "kit/button.h"

class RowButton : public Button {
    Q_OBJECT
  public:
    explicit RowButton(QWidget* parent = nullptr);
    // The title is the text up to the first line break, every further line a subtitle line.
    void setup(const QString& text, int size);
    QString title() const { return _title; }
    QString subtitle() const { return _subtitle; }
    int subtitle_lines() const { return _lines; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void _paint_content(QPainter& p);

    QString _title, _subtitle;
    int _size = 21;
    int _lines = 0;
};
