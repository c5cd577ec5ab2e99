#pragma once
// The widget kit's front door: one factory per widget, so every screen of the game is built from
// the same pieces and keeps one look. `UI` also hands on the names of the kit's parts (the
// palette, the fonts, the box faces, the design-unit scale, the theme), so a screen writes
// `UI::ACCENT` or `UI::px(16)` without knowing which file each lives in. Sizes given to the
// factories are design units; see metrics.h.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "kit/box_style.h"
#include "kit/button.h"
#include "kit/fonts.h"
#include "kit/label.h"
#include "kit/metrics.h"
#include "kit/palette.h"
#include "kit/panel.h"
#include "kit/rich_text.h"
#include "kit/row_button.h"
#include "kit/rule.h"
#include "kit/stat_bar.h"
#include "kit/theme.h"

class QScrollArea;

class UI : public Palette, public Fonts, public Faces, public Metrics, public Theme {
  public:
    UI() = delete;

    // "[b]…[/b]" and "[color=#rrggbb]…[/color]" markup to Qt rich text; everything else escaped.
    static QString rich_text(const QString& markup);
    static RichText* rich_label(const QString& markup);

    // Factories.
    static Label* lbl(const QString& text, int size = FONT, const QColor& colour = TEXT,
                      bool wrap = false);
    static Label* kicker(const QString& text, const QColor& colour = DIM);
    static Button* btn(const QString& text, std::function<void()> action = {}, int size = FONT,
                       int min_height = BUTTON);
    static RowButton* row_btn(const QString& text, std::function<void()> action = {},
                              int size = SMALL, const QColor& stripe = LINE);
    static void set_stripe(Button* b, const QColor& stripe, const QColor& face = PANEL2);
    static Button* accent(Button* b, const QColor& colour = ACCENT);
    static Button* selected(Button* b, bool on);
    static QWidget* hbox(QWidget* parent = nullptr, int spacing = 10);
    static QWidget* vbox(QWidget* parent = nullptr, int spacing = 10);
    static Panel* card(QWidget* parent, const QColor& tint = CLEAR);
    static QWidget* scroll(QWidget* parent);
    // The scrolling area that holds a stack made by `scroll`, or null.
    static QScrollArea* scroll_area_of(QWidget* inner);
    static QWidget* spacer(QWidget* parent, int height = 8);
    static QWidget* expand(QWidget* w);
    static QWidget* header(QWidget* parent, const QString& text, const QString& subtitle = {});
    // A small button at the end of a header's row (made by `header`), for a view the section
    // leads to.
    static Button* header_action(QWidget* header, const QString& text,
                                 std::function<void()> action);
    // A row of equal buttons that switch a view between its sections, the current one marked; each
    // button is named "section_" + its key.
    struct Segment {
        std::string key;
        QString caption;
    };
    static QWidget* segments(QWidget* parent, const std::vector<Segment>& list,
                             const std::string& current,
                             const std::function<void(const std::string&)>& pick);
    static StatBar* stat_bar(double value, double cap = -1, const QColor& colour = TEAL,
                             int height = 16);

    // Lays buttons out under parent in as few rows as keep every caption whole (no ellipsis)
    // within width pixels, each button stretched over its share. A row holds buttons as wide as
    // their captions ask; with grid, every button of every row is as wide as the widest, and a
    // short last row keeps the columns. rows > 0 asks for that many rows. Returns the rows made.
    static int button_rows(QWidget* parent, const std::vector<Button*>& buttons, int width,
                           int spacing = 6, bool grid = false, int rows = 0);
    // The rows button_rows would make for buttons asking for these widths (pixels).
    static int rows_needed(const std::vector<int>& widths, int width, int spacing, bool grid);

    // Appends w to the layout of parent (a stack made by the kit) and hands it back.
    template <class W>
    static W* add(QWidget* parent, W* w, int stretch = 0) {
        _append(parent, w, stretch);
        return w;
    }
    // Removes and discards every child of a stack. Widgets go by deleteLater, so a button may
    // clear the very stack it sits in from its own handler.
    static void clear(QWidget* stack);

  private:
    static void _append(QWidget* parent, QWidget* w, int stretch);
};
