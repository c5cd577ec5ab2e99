#pragma once
// Every size in the kit is given in units of the portrait design surface, 720 units wide and 1280
// tall, and turned into pixels here. The window sets the scale from its size (its column's width
// / 720, within bounds that keep text legible on a small window and not huge on a big one);
// fonts are made at the scaled pixel size, so text is drawn crisp rather than as a scaled picture.
//
// Sizes already handed out keep what they were given. After a change of scale the window
// rebuilds what it owns and every tab (tab_base.h does that by itself); a drawn view that keeps
// sizes or pictures of its own either reads `px` at each paint and keys its pictures by `scale()`,
// or asks to be told with `on_scale(this, [this] { ... })`.

#include <QRect>
#include <QSize>
#include <functional>

class QObject;

class Metrics {
  public:
    Metrics() = delete;

    static constexpr int DESIGN_WIDTH = 720;
    static constexpr int DESIGN_HEIGHT = 1280;
    // Below this the small print would fall under about 12 pixels; above it a big monitor would
    // show a phone's layout at poster size.
    static constexpr double MIN_SCALE = 0.65;
    static constexpr double MAX_SCALE = 2.0;

    // Button heights in design units: the whole set the screens use, from a chip in a crowded row
    // to the flight's thumb controls. A button names the role it plays, not a number.
    static constexpr int BUTTON_CHIP = 44;    // a filter chip with its count
    static constexpr int BUTTON_SLIM = 46;    // a card's row of small actions (Sell 1, Sell all)
    static constexpr int BUTTON_ROW = 48;     // the one button at the end of a list row
    static constexpr int BUTTON_CHOICE = 50;  // one of a row of equal choices
    static constexpr int BUTTON_CARD = 52;    // a card's own action
    static constexpr int BUTTON_SWITCH = 54;  // an ON/OFF switch, a repeated action in a card
    static constexpr int BUTTON_PAGE = 56;    // a page's or a dialog's own buttons (Close, Finish)
    static constexpr int BUTTON_WIDE = 60;    // a full-width action that takes the player away
    static constexpr int BUTTON = 64;         // every other button
    static constexpr int BUTTON_BAR =
        72;  // the window's bars, a fight's and a flight's big actions
    static constexpr int BUTTON_THUMB = 96;  // the flight's controls, under a thumb

    static double scale() { return _scale; }
    // Ignores a scale that is not a positive finite number, so a window with no size yet cannot
    // make every size zero. Tells every `on_scale` watcher when the scale changes.
    static void set_scale(double k);
    // A size of the design surface in whole pixels at the current scale, rounded half away from
    // zero.
    static int px(double units);
    // The same size in fractional pixels, for drawing.
    static double pxf(double units) { return units * _scale; }

    // The player's text size, a factor over the scale that only text and what holds it follow
    // (from 0.85 to 1.5): the layouts stay the window's, lines wrap and rows grow instead.
    // Tells the `on_scale` watchers when it changes, since what they keep was sized by it.
    static double text_scale() { return _text_scale; }
    static void set_text_scale(double k);
    // Tells every `on_scale` watcher to make what it keeps again, the scale unchanged (after the
    // colours changed).
    static void remake();
    // A size of text (or of room made for text) in whole pixels at the scale and text size.
    static int text_px(double units);

    // The portrait column a window of this size shows the game in: the whole window when it is at
    // least as tall as the design surface's proportions ask, else a column as wide as the
    // window's height allows, centred, with the sky on either side.
    static QRect column(QSize window);
    // The scale for a window of this size: its column's width / 720 (a wide window: its height /
    // WIDE_HEIGHT), within the bounds.
    static double fit_scale(QSize window);

    // A window this much wider than tall, and at least this wide, gets the wide layouts: the
    // navigation as a rail down the left edge, and master and detail side by side. Its scale
    // comes from its height, WIDE_HEIGHT design units tall, so that body text is 16 pixels on a
    // 1280 x 800 window and grows with a taller one.
    static constexpr double WIDE_ASPECT = 1.2;
    static constexpr int WIDE_MIN_WIDTH = 960;
    static constexpr int WIDE_HEIGHT = 1200;
    static bool is_wide(QSize window);
    // Whether the window shows the wide layouts now (set by the window with its scale; screens
    // read it as they build, and a change builds them again as a change of scale does).
    static bool wide() { return _wide; }
    static void set_wide(bool on) { _wide = on; }

    // Calls fn (in owner's thread, while owner lives) after every change of scale.
    static void on_scale(QObject* owner, std::function<void()> fn);

  private:
    static inline double _scale = 1.0;
    static inline double _text_scale = 1.0;
    static inline bool _wide = false;
};
