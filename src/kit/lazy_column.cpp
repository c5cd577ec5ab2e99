#include "kit/lazy_column.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <climits>

LazyColumn::LazyColumn(int spacing, QWidget* parent) : QWidget(parent), _spacing(spacing) {
    // The stack that holds the column gives it the height it asks for, no more and no less.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int LazyColumn::_total_height() const {
    return _slots.empty() ? 0 : _next_y - _spacing;
}

void LazyColumn::add(int kind, Maker make) {
    if (kind < 0) kind = 0;
    if (static_cast<std::size_t>(kind) >= _heights.size()) _heights.resize(kind + 1, 0);
    Slot slot;
    slot.make = std::move(make);
    slot.y = _next_y;
    int& h = _heights[kind];
    if (h == 0 && slot.make) {
        // Measured before it has a parent, as it stands alone: the fonts and faces are its own.
        slot.w = slot.make();
        if (slot.w) h = slot.w->sizeHint().height();
    }
    slot.h = h;
    _next_y += h + _spacing;
    _slots.push_back(std::move(slot));
    if (_slots.back().w) _fill(_slots.back());
    // A column is usually filled before it joins its stack; one that is already in a stack tells
    // it that it grew.
    if (parentWidget()) updateGeometry();
}

void LazyColumn::follow(QScrollArea* area, std::function<int()> view_top) {
    _area = area;
    _view_top = std::move(view_top);
    if (!area) return;
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { _queue_fill(); });
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { _queue_fill(); });
    _queue_fill();
}

void LazyColumn::_queue_fill() {
    if (_fill_queued || !_area) return;
    _fill_queued = true;
    // Once the current frame is done: a scroll, a range change and a new place in one frame make
    // one pass.
    QTimer::singleShot(0, this, [this] {
        _fill_queued = false;
        _fill_pass();
    });
}

int LazyColumn::_view_top_now() const {
    const int waiting = _view_top ? _view_top() : -1;
    return waiting >= 0 ? waiting : _area->verticalScrollBar()->value();
}

bool LazyColumn::_ready() const {
    return _area && _area->widget() && !_slots.empty() && _filled < count();
}

void LazyColumn::fill_visible() {
    if (!_ready()) return;
    const int top = _view_top_now(), view = _area->viewport()->height();
    // A screen's worth above and below is ready before it scrolls into view.
    _fill_between(top - view, top + 2 * view, INT_MAX);
}

void LazyColumn::_fill_pass() {
    if (!_ready()) return;
    const int top = _view_top_now(), view = _area->viewport()->height();
    // What is on screen at once; the screen above and below a few rows a pass, so that no frame
    // waits for a screenful of rows it does not show.
    _fill_between(top, top + view, INT_MAX);
    if (_fill_between(top - view, top + 2 * view, FILL_AHEAD) > 0) _queue_fill();
}

int LazyColumn::_fill_between(int lo, int hi, int budget) {
    const int y0 = mapTo(_area->widget(), QPoint(0, 0)).y();
    int left = 0;
    for (Slot& slot : _slots) {
        const int y = y0 + slot.y;
        if (y > hi) break;
        if (slot.filled || y + slot.h < lo) continue;
        if (budget-- > 0)
            _fill(slot);
        else
            ++left;
    }
    return left;
}

void LazyColumn::_fill(Slot& slot) {
    if (slot.filled) return;
    if (!slot.w && slot.make) slot.w = slot.make();
    if (!slot.w) return;
    slot.filled = true;
    ++_filled;
    // Nothing made is needed again: the maker's captures go with it.
    slot.make = nullptr;
    slot.w->setParent(this);
    slot.w->setGeometry(0, slot.y, width(), slot.h);
    slot.w->show();
}

void LazyColumn::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    for (const Slot& slot : _slots)
        if (slot.filled && slot.w) slot.w->resize(width(), slot.h);
    // The list was laid out, and this may be the first time the column stands at its real place.
    _queue_fill();
}

void LazyColumn::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    _queue_fill();
}
