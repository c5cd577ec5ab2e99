#pragma once
// The column of short notices: at most three at once, each fading in, staying a few seconds and
// fading out, coloured by what it is. The column ignores the pointer, so what lies under a
// notice can still be tapped. It keeps to a strip the window gives it, where nothing the player
// reads or presses lies (the navigation bar, the dimmed margin under a modal panel, the part of a
// full-screen view the view names), bottom-aligned: the newest notice sits lowest, and an older
// one that no longer fits above it goes at once. Also the notes a game start leaves for the player
// (a save that could not be read, the welcome of a new game).

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

#include "model/result.h"

class Game;
class Panel;
class Shell;

class Notices : public QWidget {
    Q_OBJECT
  public:
    explicit Notices(QWidget* parent);

    // Room kept round each notice for its shadow: shadows may overlap while the faces keep 8
    // units apart.
    static int shadow();

    // A notice with no result behind it, coloured by its words.
    void toast(const QString& message);
    // An operation's result, coloured by its kind.
    void toast(const Result& result);
    // The colour of a notice: red for refusals and failures, amber for levels and victories.
    static QColor toast_color(ResultKind kind);
    // The same guessed from the words, for the few notices that are not an operation's result.
    static QColor toast_color(const QString& message);
    // The mark a notice of this colour wears beside its text: a warning for red, a star for
    // amber, a tick for green, else an "i".
    static QString kind_icon(const QColor& colour);
    // The notices on screen, oldest first.
    std::vector<Panel*> panels() const;
    // Where notices may go, in the coordinates of the window; asked again at every change.
    void set_area(std::function<QRect()> area);
    // Fits the column to the strip the window gives it now (after a resize, or when a modal
    // opens or closes).
    void place();

    // Shows what the game start left to tell the player, each note as a dialog.
    static void show_start_notes(Game& game, Shell& shell);

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void _show(const QString& message, const QColor& edge);
    void _layout();
    void _remove(Panel* n);

    std::deque<QPointer<Panel>> _notices;
    std::function<QRect()> _area;
};
