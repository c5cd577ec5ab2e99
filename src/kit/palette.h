#pragma once
// The game's colours and the colour arithmetic everything that draws shares, so that every screen
// keeps one look. The colours of game things (qualities, item kinds, tools) are not here: they
// are in game_look.h.

#include <QColor>
#include <QString>

class Palette {
  public:
    Palette() = delete;

    static inline QColor BG{0x07, 0x0b, 0x12};
    static inline QColor PANEL{0x0e, 0x15, 0x20};
    static inline QColor PANEL2{0x15, 0x21, 0x31};
    static inline QColor LINE{0x24, 0x36, 0x4c};
    static inline QColor ACCENT{0xf0, 0xa6, 0x3a};
    static inline QColor TEAL{0x3f, 0xd0, 0xc0};
    static inline QColor TEXT{0xe4, 0xec, 0xf4};
    static inline QColor DIM{0x81, 0x91, 0xa7};
    static inline QColor RED{0xe0, 0x60, 0x4f};
    static inline QColor GREEN{0x6f, 0xd0, 0x82};
    // Fixed hues shared by several screens.
    static inline QColor CYAN{0x4f, 0xd1, 0xe8};
    static inline QColor VIOLET{0xc7, 0x8c, 0xf0};
    static inline QColor ORANGE{0xf0, 0x7a, 0x3a};
    static inline QColor CLEAR{0, 0, 0, 0};

    // The colours above are the standard set. The contrast set moves the hues that carry meaning
    // (red, green, teal, amber and the quality bands) apart, so that each pair a player must tell
    // apart stays apart for red-blind, green-blind and blue-blind eyes as well; everything made
    // after the switch takes the set in use. Returns whether the set changed.
    static bool use_contrast(bool on);
    static bool contrast() { return _contrast; }

    // "rrggbb" or "rrggbbaa"; anything else is a loud magenta, so a typo shows on screen.
    static QColor hex(const char* rrggbb);
    static QColor darkened(const QColor& c, double k);
    static QColor lightened(const QColor& c, double k);
    static QColor with_alpha(const QColor& c, double a);
    static QColor blend(const QColor& a, const QColor& b, double k);
    static QString hex_name(const QColor& c);

  private:
    static inline bool _contrast = false;
};
