#pragma once
// A column of rows, inside a scrolling list, whose rows are made only when their place comes within
// a screen of the view. A long list (a thousand items to sell) costs far more to build in full than
// a frame allows, yet its height can be known without building it: rows of one kind are of one
// height, so the first row of each kind is made at once and gives the others theirs. Every other
// row is a place and a maker until it nears the view; a row not made yet costs no widget at all.
//
// The column is one item of the stack that holds it, as tall as its rows and the gaps between
// them. It sets its rows at fixed places, each the column's full width, rather than through a
// layout, so a row can be made and put in its place at any time without laying out the list again.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QScrollArea;

class LazyColumn : public QWidget {
    Q_OBJECT
  public:
    // Makes the row of one place, or returns null when what it showed is gone.
    using Maker = std::function<QWidget*()>;

    // `spacing` is the gap between rows, in pixels.
    explicit LazyColumn(int spacing, QWidget* parent = nullptr);

    // Adds a place for a row below the last. `kind` is any small number the caller picks for rows
    // of one height (a caption, a card with buttons, a card without); the first row of each kind
    // is made and placed at once, and its height is every later one's.
    void add(int kind, Maker make);

    // Makes rows as the list of `area` scrolls and as it is laid out; the column must lie inside
    // the area's list. `view_top`, when given, says where the view will stand if that is not
    // where the scroll bar is now (a rebuilt list about to go back to the reader's place), or -1.
    void follow(QScrollArea* area, std::function<int()> view_top = {});
    // Makes every row that is on screen or within a screen of it, now. The rows follow the view
    // by themselves in passes of the event loop: those on screen at once, the others within a
    // screen FILL_AHEAD a pass.
    void fill_visible();
    static constexpr int FILL_AHEAD = 3;

    // How many places the column has, and how many of their rows are made so far.
    int count() const { return static_cast<int>(_slots.size()); }
    int filled() const { return _filled; }

    QSize sizeHint() const override { return {0, _total_height()}; }
    QSize minimumSizeHint() const override { return {0, _total_height()}; }

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

  private:
    struct Slot {
        Maker make;
        int y = 0;
        int h = 0;
        QPointer<QWidget> w;  // the row, once made
        bool filled = false;  // made and in its place
    };

    void _fill(Slot& slot);
    void _queue_fill();
    void _fill_pass();
    // Makes the rows that lie (in part) between lo and hi, in the area's list, at most `budget`
    // of them; returns how many it left there.
    int _fill_between(int lo, int hi, int budget);
    int _view_top_now() const;
    bool _ready() const;
    // The rows and the gaps between them.
    int _total_height() const;

    std::vector<Slot> _slots;
    // The height of each kind's rows, from the first of the kind made; 0 until then.
    std::vector<int> _heights;
    int _spacing = 0;
    int _next_y = 0;
    int _filled = 0;
    QPointer<QScrollArea> _area;
    std::function<int()> _view_top;
    bool _fill_queued = false;
};
