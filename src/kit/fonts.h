#pragma once
// The three faces of the game (a body face, its bold cut and a heading face), loaded once from the
// bundled files, and the measuring every widget of the kit shares. Font sizes are design units:
// the pixel size follows the kit's scale.

#include <QFont>
#include <QString>

class Fonts {
  public:
    Fonts() = delete;

    static constexpr int FONT = 24;
    static constexpr int SMALL = 21;
    static constexpr int TINY = 18;

    // Loads the bundled files the first time any font is asked for.
    static void _load_fonts();
    static QFont body_font(int size = FONT);
    static QFont bold_font(int size = FONT);
    static QFont head_font(int size = FONT);
    // The family names QFontDatabase gave the bundled files.
    static QString body_family();
    static QString bold_family();
    static QString head_family();
    // The font a label of this size uses: sizes of 26 and up switch to the heading face.
    static QFont label_font(int size);

    // Whole pixels a line of text needs. Advances are fractional; rounding them down would make a
    // label that is exactly as wide as its hint cut its own last letters.
    static int text_width(const QFont& f, const QString& s);
    // The line as it fits in width: whole when it fits, else cut with an ellipsis.
    static QString fit(const QFont& f, const QString& s, int width);
};
