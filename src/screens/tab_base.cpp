#include "screens/tab_base.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "kit/shell.h"
#include "kit/ui.h"
#include "model/game.h"

TabBase::TabBase(Game& g, Shell& shell, const QString& title)
    : game(g), _shell(shell), _title(title) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(UI::px(10));
    // Content packs to the top unless something in it (a scrolling list) wants the height.
    l->setAlignment(Qt::AlignTop);
    _on_changed = game.changed.connect([this](Change kind) { on_changed(kind); });
    _on_ticked = game.ticked.connect([this] {
        if (isVisible()) tick();
    });
    // A tab's sizes are taken when it is built: a new scale builds it again.
    UI::on_scale(this, [this] { _layout_stale(); });
}

TabBase::~TabBase() = default;

void TabBase::on_changed(Change kind) {
    const bool watched = kind == Change::all || watch.has(kind);
    if (!watched) return;
    dirty = true;
    _queue_rebuild();
}

void TabBase::_layout_stale() {
    if (!_built) return;
    dirty = true;
    _queue_rebuild();
}

void TabBase::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // What a tab decides from its size (how many rows fit, how the height is shared) is decided
    // when it is built, so a new size builds it again.
    if (_built && size() != _built_size) _layout_stale();
}

void TabBase::_queue_rebuild() {
    if (!isVisible() || _rebuild_queued) return;
    // Several notices in one frame cost one rebuild: it runs once the current frame is done.
    _rebuild_queued = true;
    QTimer::singleShot(0, this, [this] {
        _rebuild_queued = false;
        if (isVisible()) rebuild();
    });
}

void TabBase::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (_built && (size() != _built_size || UI::scale() != _built_scale)) dirty = true;
    if (dirty) rebuild();
}

void TabBase::refresh() {
    dirty = true;
    rebuild();
}

void TabBase::rebuild() {
    if (!dirty && _built) return;
    dirty = false;
    int offset = 0;
    // The reader's place is kept in design units, so it holds through a change of scale. A place
    // still waiting to be restored (two rebuilds close together) is the place.
    const int was = _pending_offset >= 0 ? _pending_offset
                    : _scroll            ? _scroll->verticalScrollBar()->value()
                                         : 0;
    if (_built_scale > 0) offset = static_cast<int>(std::lround(was * UI::scale() / _built_scale));
    _pending_offset = -1;
    _scroll = nullptr;
    UI::clear(this);
    layout()->setSpacing(UI::px(10));
    _built_size = size();
    _built_scale = UI::scale();
    build();
    _built = true;
    ++_builds;
    if (offset > 0 && _scroll) {
        // The new list has no height until it is laid out: wait two frames, then scroll.
        _pending_offset = offset;
        QPointer<QScrollArea> area = _scroll;
        QTimer::singleShot(0, this, [this, area, offset] {
            QTimer::singleShot(0, area, [this, area, offset] {
                if (!area || area != _scroll) return;
                _pending_offset = -1;
                if (QWidget* inner = area->widget())
                    if (inner->layout()) inner->layout()->activate();
                area->verticalScrollBar()->setValue(offset);
            });
        });
    }
}

QWidget* TabBase::make_scroll(QWidget* parent) {
    QWidget* inner = UI::scroll(parent ? parent : this);
    _scroll = UI::scroll_area_of(inner);
    return inner;
}

void TabBase::toast(const std::string& message) {
    toast(QString::fromStdString(message));
}

void TabBase::toast(const QString& message) {
    if (message.isEmpty()) return;
    _shell.toast(message);
}

void TabBase::toast(const Result& result) {
    if (result.empty()) return;
    _shell.toast(result);
}
