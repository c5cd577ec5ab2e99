#pragma once
// A tappable crafting tile drawn in one widget: a badge with an icon, a title, a caption in
// capitals, a wrapped body, a row of small chips (an icon and a number, edged by whether the
// player has it), a thin bar, a footer and a status line with its own icon. Recipe cards,
// category tiles, skill boxes and the Professions panel are all tiles with some of these parts.
//
// A category page shows dozens of recipe cards and a rebuild must fit in a frame, so a tile is
// one widget that paints its parts rather than a stack of labels and icons. Sizes are design
// units, read at paint time.

#include <QColor>
#include <QString>
#include <vector>

#include "kit/button.h"

class CraftTile : public Button {
    Q_OBJECT
  public:
    struct Chip {
        QString icon;
        QColor colour;
        QString text;
        // The chip's edge; transparent for a chip without one.
        QColor edge;
    };

    explicit CraftTile(QWidget* parent = nullptr);

    // The face: a card edged in the colour, thicker on the left when `stripe` is set.
    void set_edge(const QColor& colour, bool stripe = false);
    void set_badge(const QString& icon, const QColor& colour, int size = 44);
    void set_title(const QString& text, const QColor& colour = QColor(0xe4, 0xec, 0xf4),
                   int size = 22);
    // A small chip in the top-right corner ("3 ready"); empty text for none.
    void set_flag(const QString& text, const QColor& colour);
    void set_caption(const QString& text, const QColor& colour);
    void set_body(const QString& text, const QColor& colour);
    void add_chip(const Chip& chip);
    // A bar filled to value (0 to 1); a negative value shows none.
    void set_bar(double value, const QColor& colour);
    void set_footer(const QString& text, const QColor& colour);
    void set_status(const QString& icon, const QString& text, const QColor& colour);
    // Drawn at reduced strength throughout (a locked recipe, a locked box).
    void set_dimmed(bool on);

    QString title() const { return _title; }
    QString flag() const { return _flag; }
    QString caption() const { return _caption; }
    QString body() const { return _body; }
    const std::vector<Chip>& chips() const { return _chips; }
    double bar() const { return _bar; }
    QString footer() const { return _footer; }
    QString status() const { return _status; }
    QColor status_color() const { return _status_colour; }
    QString badge_icon() const { return _badge_icon; }
    QColor edge() const { return _edge; }
    bool dimmed() const { return _dimmed; }

    QString spoken_name() const override { return _title; }
    QString spoken_description() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    // The parts' heights at a width, from the top; one routine measures and paints so the two
    // never disagree.
    int _layout(int w, QPainter* p) const;
    void _changed();

    QString _badge_icon;
    QColor _badge_colour;
    int _badge = 44;
    QString _title;
    QColor _title_colour;
    int _title_size = 22;
    QString _flag;
    QColor _flag_colour;
    QString _caption;
    QColor _caption_colour;
    QString _body;
    QColor _body_colour;
    std::vector<Chip> _chips;
    double _bar = -1;
    QColor _bar_colour;
    QString _footer;
    QColor _footer_colour;
    QString _status_icon;
    QString _status;
    QColor _status_colour;
    QColor _edge;
    bool _dimmed = false;
    mutable int _hfw_w = -1;
    mutable int _hfw_h = 0;
};
