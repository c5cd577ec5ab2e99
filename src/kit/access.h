#pragma once
// What a screen reader finds in the kit's widgets. The kit paints its own labels, gauges, cards
// and buttons, so Qt alone would find nameless rectangles: here every one gets a role, a name and
// (for a gauge) a value, read from what the widget shows at the moment it is asked, so they never
// fall out of step with the screen.
//
// - a label is static text that reads its text;
// - a button reads its caption, or when it has none (an icon button, the planet button) what its
//   own labels say, or the name a screen gave it; a list row reads its title, its subtitle lines
//   as the description; a chosen option of a row of alternatives reads as checked;
// - a gauge is a progress bar named by the label just before it in its row or stack (or the
//   name a screen gave it) and valued in percent;
// - a card or panel is a group named by its first label and described by the rest of what it
//   shows, so a harvester card reads its name, then its status and gauges;
// - a notice is an alert, announced as it appears (see `announce`);
// - the sky and the dividers are decoration and hidden from the reader.
//
// Drawn views (maps, the fight, the flight) are given a role and name with `describe`, and keep
// their description in step with `QWidget::setAccessibleDescription`.

#include <QAccessible>
#include <QString>
#include <functional>

class QWidget;

class Access {
  public:
    Access() = delete;

    // Teaches Qt's accessibility the kit's widgets. Made once; later calls do nothing.
    static void install();

    // Gives a widget a role and a name of its own (a drawn view, a notice).
    static void describe(QWidget* w, QAccessible::Role role, const QString& name);
    // Tells a screen reader at once that this widget appeared with this text (a notice): an alert
    // on the widget and a change of name of the live column that holds it.
    static void announce(QWidget* w, const QString& text);

    // For the tests: fn hears every announcement as a screen reader would (Qt sends its events
    // only while one is listening). Empty to stop.
    static void listen(std::function<void(QWidget*, const QString&)> fn);

    // What the reader finds for a widget, for the tests and for cards that compose their text.
    static QString name_of(QWidget* w);
    static QString description_of(QWidget* w);
    static QAccessible::Role role_of(QWidget* w);
};
