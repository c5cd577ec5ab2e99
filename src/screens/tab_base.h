#pragma once
// The base of the six main screens. A tab is a view that is thrown away and rebuilt from the game
// state rather than patched: it names the change kinds that concern it in `watch`, and a notice of
// such a kind marks it stale and rebuilds it (within the frame when it is on screen, else when it
// is next shown). Cheap live figures are updated in place by `tick`.
//
// A tab is made by the main screen as `new XxxTab(game, shell)`; its constructor sets `watch` and
// whatever view state it keeps. It builds its content in `build()` as children of itself (it is a
// vertical stack, 10 units between children), making its main list with `make_scroll` so that the
// reader's place survives a rebuild.
//
// Every size is given through `UI::px` and read at build time (`width()` and `height()` are the
// tab's real size then): a new size of the window or a new scale builds the tab again, at the end
// of the frame when it is on screen, else when it is next shown, keeping the reader's place.

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "model/change.h"
#include "model/result.h"
#include "model/signal.h"

class Game;
class Shell;
class QScrollArea;

class TabBase : public QWidget {
    Q_OBJECT
  public:
    TabBase(Game& game, Shell& shell, const QString& title = {});
    ~TabBase() override;

    Game& game;
    // The content no longer matches the game state and must be rebuilt before it is shown.
    bool dirty = true;
    // Change kinds that make this tab stale; "all" is honoured whatever the list says.
    ChangeSet watch{Change::all};

    // Creates the whole content as children of the tab. The base has none.
    virtual void build() {}
    // Once per game tick while the tab is visible: refresh live figures in place.
    virtual void tick() {}
    // The back action: undo one level of the tab's own navigation and return true, or return false
    // when there is nothing to undo.
    virtual bool go_back() { return false; }
    // Every displayed frame while the tab is the current one and the window is in front, with the
    // real seconds since the last frame: for what runs in real time (a fight).
    virtual void frame(double /*delta*/) {}
    // The window came to the front, or went behind others or to the background: what runs in
    // real time stands still meanwhile (it gets no frames) and may say so.
    virtual void set_in_front(bool /*in_front*/) {}

    // Marks stale and rebuilds at once, visible or not (after a change of the tab's own view).
    void refresh();
    // Rebuilds if stale.
    void rebuild();
    // The inner stack of a new scrolling area appended to parent (default: the tab itself); its
    // position is kept across the next rebuild.
    QWidget* make_scroll(QWidget* parent = nullptr);
    QScrollArea* scroll_area() const { return _scroll; }
    // Where the list will be scrolled once the new content is laid out, or -1 when no place is
    // waiting: a tab that fills its list as it scrolls fills around this place, not the top.
    int pending_offset() const { return _pending_offset; }
    void toast(const std::string& message);
    void toast(const QString& message);
    // An operation's result as a notice, coloured by its kind; an empty text shows nothing.
    void toast(const Result& result);
    // The window, for pickers, dialogs and modals.
    Shell& shell() const { return _shell; }
    QString title() const { return _title; }
    // How many times the content was built (for the tests and the benchmarks).
    int builds() const { return _builds; }

  protected:
    // A change notice arrived. Tabs that ignore some kinds in a particular state override this and
    // hand the remaining cases back to the base.
    virtual void on_changed(Change kind);
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    // The content was built for another size or scale.
    void _layout_stale();
    // Rebuilds at the end of the frame if the tab is on screen.
    void _queue_rebuild();

    Shell& _shell;
    QString _title;
    QPointer<QScrollArea> _scroll;
    bool _built = false;
    bool _rebuild_queued = false;
    QSize _built_size;
    // A scroll offset waiting for the new content's layout, or -1.
    int _pending_offset = -1;
    double _built_scale = 0;
    int _builds = 0;
    Connection _on_changed;
    Connection _on_ticked;
};
