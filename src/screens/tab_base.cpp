#include "screens/tab_base.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/shell.h"
#include "kit/ui.h"
#include "model/game.h"

TabBase::TabBase(Game& g, Shell& shell, const QString& title)
    : game(g), _shell(shell), _title(title) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    // Content packs to the top unless something in it (a scrolling list) wants the height.
    l->setAlignment(Qt::AlignTop);
    _on_changed = game.changed.connect([this](Change kind) { on_changed(kind); });
    _on_ticked = game.ticked.connect([this] {
        if (isVisible()) tick();
    });
}

TabBase::~TabBase() = default;

void TabBase::on_changed(Change kind) {
    const bool watched = kind == Change::all || watch.has(kind);
    if (!watched) return;
    dirty = true;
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
    if (_scroll) offset = _scroll->verticalScrollBar()->value();
    _scroll = nullptr;
    UI::clear(this);
    build();
    _built = true;
    ++_builds;
    if (offset > 0 && _scroll) {
        // The new list has no height until it is laid out: wait two frames, then scroll.
        QPointer<QScrollArea> area = _scroll;
        QTimer::singleShot(0, this, [area, offset] {
            QTimer::singleShot(0, area, [area, offset] {
                if (!area) return;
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
