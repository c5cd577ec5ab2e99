/*
 * Shows short messages as panels in a queue ordered from oldest to newest. Each message gets an
 * edge colour from its result kind or its words, and the colour in turn picks the mark. A new
 * panel is queued, the queue is cut to three, the column is fitted to the strip supplied by the
 * window, and timers then fade the panel out and remove it. Layout runs again after each removal
 * and resize, stacking upwards from the bottom.
 */
#include "app/notices.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>

#include "app/away_curve.h"
#include "kit/access.h"
#include "kit/icon.h"
#include "kit/shell.h"
#include "kit/ui.h"
#include "model/game.h"

namespace {

// The animation belongs to `owner` and dies with it, in which case `done` is not called.
void fade(QWidget* w, double from, double to, int ms, QObject* owner,
          std::function<void()> done = {}) {
    auto* fx = new QGraphicsOpacityEffect(w);
    fx->setOpacity(from);
    w->setGraphicsEffect(fx);
    auto* a = new QPropertyAnimation(fx, "opacity", owner);
    a->setDuration(ms);
    a->setStartValue(from);
    a->setEndValue(to);
    QObject::connect(a, &QPropertyAnimation::finished, w, [w, done = std::move(done)] {
        // A faded-in widget loses its effect, so it is drawn directly again.
        w->setGraphicsEffect(nullptr);
        // After a fade-out the widget has just lost its effect and would be drawn opaque again, so
        // `done` has to hide it within this same call.
        if (done) done();
    });
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

Notices::Notices(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    Access::describe(this, QAccessible::Grouping, QStringLiteral("Notices"));
}

QString Notices::kind_icon(const QColor& colour) {
    if (colour == UI::RED) return QStringLiteral("warn");
    if (colour == UI::ACCENT) return QStringLiteral("star");
    if (colour == UI::GREEN) return QStringLiteral("check");
    // Ordinary notices arrive here, as toast_color gives them teal.
    return QStringLiteral("info");
}

int Notices::shadow() {
    return UI::px(12);
}

void Notices::set_area(std::function<QRect()> area) {
    _area = std::move(area);
    place();
}

void Notices::place() {
    const QRect strip = _area ? _area() : QRect();
    // Without a usable strip the column stays where it is.
    if (!strip.isValid()) return;
    // The faces keep 24 units from the strip's sides; the shadows may reach past its edges.
    const int s = shadow();
    // Where px(n) is n, a strip 720 wide at x = 0 gives a column at x = 12, 696 wide, whose faces
    // are 672 wide and start at 24.
    const QRect g(strip.left() + UI::px(24) - s, strip.top() - s,
                  strip.width() - UI::px(48) + 2 * s, strip.height() + 2 * s);
    // Setting an unchanged geometry sends no resize event, so a newly added notice would not be
    // placed without the direct call.
    if (g == geometry())
        _layout();
    else
        setGeometry(g);
}

void Notices::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    _layout();
}

QColor Notices::toast_color(ResultKind kind) {
    switch (kind) {
        case ResultKind::refused:
        case ResultKind::failed:
            return UI::RED;
        case ResultKind::level_up:
        case ResultKind::victory:
            return UI::ACCENT;
        case ResultKind::done:
        case ResultKind::news:
            break;
    }
    return UI::TEAL;
}

// The red test comes first and wins: "Skill level too low" contains "level" but comes out red.
// Matching is case-sensitive.
QColor Notices::toast_color(const QString& m) {
    const bool bad =
        m.startsWith(QStringLiteral("Not enough")) || m.contains(QStringLiteral("fail")) ||
        m.contains(QStringLiteral("incapacitated")) || m.contains(QStringLiteral("too low"));
    if (bad) return UI::RED;
    if (m.contains(QStringLiteral("level")) || m.contains(QStringLiteral("Victory")))
        return UI::ACCENT;
    return UI::TEAL;
}

void Notices::toast(const QString& message) {
    _show(message, toast_color(message));
}

void Notices::toast(const Result& result) {
    _show(QString::fromStdString(result.text), toast_color(result.kind));
}

// Empty messages are dropped, so an operation with no text shows nothing.
void Notices::_show(const QString& message, const QColor& edge) {
    if (message.isEmpty()) return;
    auto* n = new Panel(this);
    BoxStyle box = UI::_box(UI::hex("111b28"), edge, 10, 16, 1);
    box.border_left = UI::px(6);
    box.shadow(QColor(0, 0, 0, int(0.5 * 255)), shadow());
    n->set_box(box);
    n->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The kind of the notice is told by a mark in its colour as well as by the colour.
    QWidget* row = UI::hbox(n, 12);
    const int side = UI::text_px(UI::SMALL);
    Icon* mark = UI::add(row, Icon::make(kind_icon(edge), edge, side));
    mark->setObjectName(QStringLiteral("notice_mark"));
    mark->setFixedSize(side, side);
    static_cast<QBoxLayout*>(row->layout())->setAlignment(mark, Qt::AlignTop);
    UI::add(row, UI::lbl(message, UI::SMALL, UI::TEXT, true), 1);
    Access::describe(n, QAccessible::AlertMessage, message);
    _notices.push_back(n);
    // Trimmed before place() runs, so a panel on its way out takes no room in the layout. Deleting
    // it also cancels its pending timer.
    while (_notices.size() > 3) {
        Panel* old = _notices.front();
        _notices.pop_front();
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    n->show();
    place();
    Access::announce(n, message);

    QPointer<Panel> guard = n;
    fade(n, 0.0, 1.0, 150, n);
    // Counted from the moment of showing: 150 ms of fading in, 2600 ms at rest, then 500 ms of
    // fading out, about 3.25 seconds in all. The timer is bound to the panel and does not fire
    // once that is deleted.
    QTimer::singleShot(150 + 2600, n, [this, guard] {
        if (!guard) return;
        fade(guard, 1.0, 0.0, 500, guard, [this, guard] {
            if (guard) _remove(guard);
        });
    });
}

// The panel is hidden and deleted even if the queue no longer holds it.
void Notices::_remove(Panel* n) {
    for (auto it = _notices.begin(); it != _notices.end(); ++it) {
        if (*it == n) {
            _notices.erase(it);
            break;
        }
    }
    n->hide();
    n->deleteLater();
    _layout();
}

void Notices::_layout() {
    const int s = shadow();
    const int w = width();
    // From the bottom up, newest first. The newest is always shown whole, even when the strip is
    // short for it; an older one that does not fit above the rest leaves at once rather than
    // spill over what the strip keeps clear.
    int bottom = height();
    bool first = true;
    for (auto it = _notices.rbegin(); it != _notices.rend();) {
        Panel* n = *it;
        if (!n) {
            ++it;
            continue;
        }
        // Wrapped text makes the height depend on the width; the size hint serves when the panel
        // reports no such height.
        const int h = n->heightForWidth(w) > 0 ? n->heightForWidth(w) : n->sizeHint().height();
        // The column reaches one shadow above the strip, so a panel whose top is at 0 still has
        // its face inside the strip.
        if (!first && bottom - h < 0) {
            // next(it).base() is the forward iterator to this same element. erase returns the one
            // after it, and turned back into a reverse iterator that points at the next older
            // notice. The old iterator cannot be used after the erase.
            it = decltype(it)(_notices.erase(std::next(it).base()));
            n->hide();
            n->deleteLater();
            continue;
        }
        n->setGeometry(0, bottom - h, w, h);
        // Neighbouring panels overlap by their shadows, less the gap. Where px(n) is n, a panel 84
        // high with 12 of shadow moves the bottom up by 84 - 24 + 8 = 68, which leaves 8 between
        // the faces.
        bottom -= h - 2 * s + UI::px(8);
        first = false;
        ++it;
    }
}

std::vector<Panel*> Notices::panels() const {
    std::vector<Panel*> out;
    for (const QPointer<Panel>& n : _notices)
        if (n) out.push_back(n);
    return out;
}

void Notices::show_start_notes(Game& game, Shell& shell) {
    // At start there is at most one note; were there several, each dialog replaces the last.
    const std::vector<std::string> notes = game.take_pending_notes();
    // The body widget that dialog returns is passed on, so add_away_curve works on the dialog just
    // opened for this note.
    for (const std::string& note : notes)
        add_away_curve(game,
                       shell.dialog(QStringLiteral("Ferrovane"), QString::fromStdString(note)));
}
