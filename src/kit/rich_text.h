#pragma once
// A block of rich text (dialog bodies) that knows its own height at any width: it lays its text
// out with the very document it paints, so a scrolling area that holds it reaches its last line
// at every size, and its first line sits at its top.

#include <QLabel>
#include <QString>
#include <QTextDocument>

// A label as far as anyone looking for the text is concerned (`text()` is the rich text it was
// given); its size and painting are its own.
class RichText : public QLabel {
    Q_OBJECT
  public:
    // html is Qt rich text (see `UI::rich_text`); size is in design units.
    RichText(const QString& html, int size, QWidget* parent = nullptr);
    // The text as the player reads it, without markup.
    QString plain_text() const { return _doc.toPlainText(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

  private:
    // Lays the document out at w, unless it already is.
    void _lay_out(int w) const;

    mutable QTextDocument _doc;
    mutable int _laid_for = -1;
};
