#pragma once
// A full-width list row: a bold title line over dim subtitle lines. A line too long for the row
// wraps at word boundaries (a price or a vendor list at its end is never cut off), and the row
// grows by the lines it gains.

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
    // True when a line is cut (a single word wider than the row).
    bool elided() const;
    // A row cut short shows its whole text.
    QString tip() const override {
        return elided() ? (_title + u'\n' + _subtitle).trimmed() : QString();
    }

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void _paint_content(QPainter& p);
    // The title's and the subtitle's lines as drawn at the row's width.
    QStringList _lines_at(int width, bool title) const;
    // The row's height at a width: the height of its unwrapped lines plus every line gained.
    int _height_at(int width) const;
    int _base_height = 0;

    QString _title, _subtitle;
    int _size = 21;
    int _lines = 0;
};
