/*
 * Keeps one modal at a time over the window, built either as a dimming layer with a panel or as a
 * view handed in by the caller. Both opening routes go through close_modal first, which forgets
 * how to reopen and where to lead back, so those two are set only after opening. Pickers and
 * dialogs are panels that register a closure able to build them again; a change of scale runs it
 * without animation and then restores the back action and the scroll offset. Keyboard focus is
 * taken when a modal opens and handed back when it closes.
 */
#include "app/modal_host.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "kit/modal_view.h"
#include "kit/motion.h"
#include "kit/ui.h"

namespace {

// The dimmed layer of a generic modal: it swallows every pointer event, so tapping outside the
// panel does nothing.
class ModalLayer : public QWidget {
  public:
    explicit ModalLayer(QWidget* parent) : QWidget(parent) {}
    // Null until open_modal assigns it, so the geometry code checks it first.
    Panel* panel = nullptr;
    // The game's column in the layer's coordinates: the panel keeps to it.
    QRect column;
    static int shadow() { return UI::px(24); }
    // The panel widget is larger than its visible face by one shadow on each side. The face is
    // inset 20 units at the sides and 110 at top and bottom: where px(n) is n, a 720 wide column
    // gives a widget from 4 left of the column to 4 right of it, 728 wide, with a 680 wide face.
    QRect panel_rect() const {
        const int s = shadow();
        const QRect c = column.isValid() ? column : rect();
        return c.adjusted(UI::px(20) - s, UI::px(110) - s, s - UI::px(20), s - UI::px(110));
    }
    void set_column(const QRect& c) {
        column = c;
        if (panel) panel->setGeometry(panel_rect());
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QColor dim;
        dim.setRgbF(0.01f, 0.02f, 0.04f, 0.78f);
        p.fillRect(rect(), dim);
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void wheelEvent(QWheelEvent* e) override { e->accept(); }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (panel) panel->setGeometry(panel_rect());
    }
};

}  // namespace

ModalHost::ModalHost(QWidget* window, QWidget* under) : _window(window), _under(under) {}

// The column is stored even with nothing open, since the next modal takes its geometry from it.
void ModalHost::place(const QRect& column) {
    _column = column;
    if (!_modal) return;
    // The cast tells the two kinds apart: a layer covers the window and keeps its panel in the
    // column, while a view is itself fitted to the column.
    if (auto* layer = dynamic_cast<ModalLayer*>(_modal.data())) {
        layer->setGeometry(_window->rect());
        // Comes after the layer is resized because panel_rect falls back to the layer's own
        // rectangle when the column is not valid.
        layer->set_column(column);
    } else {
        _modal->setGeometry(column);
    }
}

void ModalHost::set_reopen(std::function<void()> reopen) {
    _reopen = std::move(reopen);
}

void ModalHost::rescale(const QRect& column) {
    _column = column;
    if (_modal && _reopen) {
        // Called through a copy: making the modal again runs close_modal, which clears _reopen and
        // would destroy the closure while it is still running.
        const std::function<void()> again = _reopen;
        // The modal made again still leads back where it did.
        const std::function<void()> back = _back;
        _quiet = true;
        again();
        _quiet = false;
        _back = back;
        return;
    }
    place(column);
}

// Worked out from the panel's resting rectangle, not its current geometry, which the entry
// animation changes. The face ends one shadow above the widget's lower edge.
int ModalHost::panel_bottom() const {
    auto* layer = dynamic_cast<ModalLayer*>(_modal.data());
    if (!layer) return -1;
    return layer->mapTo(_window, layer->panel_rect().bottomLeft()).y() - ModalLayer::shadow();
}

// Returns the panel for the caller to fill. It belongs to the layer and is deleted with it, so the
// pointer must not be kept past the next close or open.
QWidget* ModalHost::open_modal(const QString& title) {
    close_modal();
    auto* layer = new ModalLayer(_window);
    layer->setGeometry(_window->rect());
    layer->column = _column.isValid() ? _column : _window->rect();
    auto* panel = new Panel(layer);
    BoxStyle box = UI::_box(UI::hex("0d1520"), UI::darkened(UI::ACCENT, 0.25), 18, 20, 1);
    box.border_top = UI::px(4);
    box.shadow(QColor(0, 0, 0, int(0.6 * 255)), ModalLayer::shadow());
    panel->set_box(box);
    panel->layout()->setSpacing(UI::px(12));
    panel->layout()->setAlignment(Qt::AlignTop);
    layer->panel = panel;
    panel->setGeometry(layer->panel_rect());

    QWidget* head = UI::hbox(panel, 10);
    Label* t = UI::add(head, UI::lbl(title, 28, UI::ACCENT, true), 1);
    t->setObjectName(QStringLiteral("modal_title"));
    Button* close = UI::add(
        head, UI::btn(
                  QStringLiteral("Close"), [this] { go_back(); }, UI::SMALL, UI::BUTTON_PAGE));
    // _take_focus looks this name up to choose where the keyboard lands.
    close->setObjectName(QStringLiteral("modal_close"));
    close->setFixedHeight(UI::px(56));
    UI::add(panel, new Rule);

    // Set before on_change runs, so a listener that asks for modal() or panel_bottom() gets the
    // new one.
    _modal = layer;
    layer->show();
    // Modals lie above the tabs and the bars but under the notices.
    layer->stackUnder(_under);
    if (on_change) on_change();
    _take_focus(layer);
    // A modal made again is already at its final size and opacity here.
    if (_quiet) return panel;

    // Owned by the layer, so closing in the middle of the animation ends it as well.
    auto* group = new QParallelAnimationGroup(layer);
    auto* fx = new QGraphicsOpacityEffect(layer);
    fx->setOpacity(0);
    layer->setGraphicsEffect(fx);
    auto* op = new QPropertyAnimation(fx, "opacity");
    op->setDuration(140);
    op->setStartValue(0.0);
    op->setEndValue(1.0);
    op->setEasingCurve(QEasingCurve::OutBack);
    // The panel grows from 0.96 of its size about a point near the middle of the screen; with
    // reduced motion it only fades in, at its size.
    const QRect to = layer->panel_rect();
    const QPointF pivot = QPointF(to.topLeft()) + QPointF(ModalLayer::shadow() + UI::px(340),
                                                          ModalLayer::shadow() + UI::px(600));
    // Scales both corners about the pivot. Where px(n) is n, the left edge lies 364 from the pivot
    // and starts at 364 * 0.96, about 349, so it travels some 15 pixels outwards. The added point
    // makes up for QRect's inclusive bottom right corner, so that k = 1 gives back exactly `to`.
    auto scaled = [&](double k) {
        const QPointF tl = pivot + (QPointF(to.topLeft()) - pivot) * k;
        const QPointF br = pivot + (QPointF(to.bottomRight() + QPoint(1, 1)) - pivot) * k;
        return QRectF(tl, br).toRect();
    };
    auto* sc = new QPropertyAnimation(panel, "geometry");
    sc->setDuration(200);
    sc->setStartValue(scaled(Motion::reduced() ? 1.0 : 0.96));
    sc->setEndValue(to);
    // This curve runs slightly past its end value before settling: the panel briefly exceeds its
    // size, while the effect caps opacity at 1. With reduced motion the start and end rectangles
    // are equal, so nothing moves.
    QEasingCurve back(QEasingCurve::OutBack);
    back.setOvershoot(0.8);
    sc->setEasingCurve(back);
    op->setEasingCurve(back);
    group->addAnimation(op);
    group->addAnimation(sc);
    QPointer<ModalLayer> guard = layer;
    // Dropping the effect lets the layer be drawn directly again. The geometry is set afresh
    // because the window may have been resized meanwhile, while the animation was still heading
    // for the old rectangle.
    QObject::connect(group, &QAbstractAnimation::finished, layer, [guard] {
        if (!guard) return;
        guard->setGraphicsEffect(nullptr);
        if (guard->panel) guard->panel->setGeometry(guard->panel_rect());
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
    return panel;
}

// Takes the view over: it becomes a child of the window and close_modal deletes it. It comes up
// without animation, and a change of scale only refits it unless set_reopen is called afterwards.
void ModalHost::open_view(ModalView* view) {
    close_modal();
    view->setParent(_window);
    _modal = view;
    view->setGeometry(_column.isValid() ? _column : _window->rect());
    view->show();
    view->stackUnder(_under);
    if (on_change) on_change();
    _take_focus(view);
}

// Call it after opening, since opening clears the previous action; with no modal open it does
// nothing.
void ModalHost::set_back(std::function<void()> back) {
    if (_modal) _back = std::move(back);
}

void ModalHost::go_back() {
    // Moved out first, because close_modal clears _back.
    std::function<void()> back = std::move(_back);
    close_modal();
    if (!back) return;
    back();
    // What was opened again without a way to be made at a new scale is made again the same way.
    if (_modal && !_reopen) _reopen = back;
}

// Also called from buttons inside the modal, hence deleteLater: the button must outlive its own
// click handler. _modal is cleared before the focus moves and on_change runs, so both already see
// no modal. Unlike go_back, it drops the back action without running it.
void ModalHost::close_modal() {
    _reopen = nullptr;
    _back = nullptr;
    if (!_modal) return;
    QWidget* m = _modal;
    _modal = nullptr;
    _give_back_focus(m);
    m->hide();
    m->deleteLater();
    if (on_change) on_change();
}

void ModalHost::_take_focus(QWidget* modal) {
    QWidget* had = _window->focusWidget();
    // A modal that replaces another keeps the place the first one was opened from.
    if (had && had != _window && !_focus_before) _focus_before = had;
    // Focus resting on a control, not on the window itself, is taken as a sign of keyboard use.
    const bool by_keys = had && had != _window;
    QWidget* first = modal->findChild<QWidget*>(QStringLiteral("modal_close"));
    if (!first)
        for (QWidget* w : modal->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) {
                first = w;
                break;
            }
    if (by_keys && first)
        first->setFocus(Qt::TabFocusReason);
    else
        _window->setFocus(Qt::OtherFocusReason);
}

void ModalHost::_give_back_focus(QWidget* modal) {
    QWidget* now = _window->focusWidget();
    // Focus that already sits on a control outside the closing modal is left alone.
    if (now && now != _window && !modal->isAncestorOf(now)) return;
    QPointer<QWidget> back = _focus_before;
    _focus_before = nullptr;
    // The remembered control may have been deleted or hidden meanwhile; the window then takes the
    // focus.
    if (back && back->isVisible() && !modal->isAncestorOf(back))
        back->setFocus(Qt::OtherFocusReason);
    else
        _window->setFocus(Qt::OtherFocusReason);
}

void ModalHost::_keep_place(QWidget* list, std::function<void()> make_again) {
    _scroll = UI::scroll_area_of(list);
    _reopen = [this, make_again = std::move(make_again)] {
        // Offset and scale are read before make_again, which replaces _scroll and _scroll_scale
        // with those of the new list. An offset of 300 taken at scale 1.0 becomes 450 at scale
        // 1.5.
        const int offset = _scroll ? _scroll->verticalScrollBar()->value() : 0;
        const double was = _scroll_scale;
        make_again();
        _restore_scroll(offset * (UI::scale() / was));
    };
    _scroll_scale = UI::scale();
}

void ModalHost::_restore_scroll(double offset) {
    if (offset <= 0 || !_scroll) return;
    // The new list has no height until it is laid out.
    QPointer<QScrollArea> area = _scroll;
    const int to = static_cast<int>(std::lround(offset));
    // Tied to the scroll area, so the call is dropped if the list goes first. Activating the
    // layout gives the list its height; setValue limits the offset to the range the bar has by
    // then.
    QTimer::singleShot(0, area, [area, to] {
        if (!area) return;
        if (QWidget* inner = area->widget())
            if (inner->layout()) inner->layout()->activate();
        area->verticalScrollBar()->setValue(to);
    });
}

void ModalHost::pick(const QString& title, const std::vector<PickOption>& options,
                     std::function<void(const QVariant&)> action, const QString& empty_text) {
    QWidget* stack = open_modal(title);
    QWidget* list = UI::scroll(stack);
    // Shared so that the rows and each remade picker use the one action without copying it.
    auto shared = std::make_shared<std::function<void(const QVariant&)>>(std::move(action));
    _keep_place(list, [this, title, options, shared, empty_text] {
        pick(
            title, options,
            [shared](const QVariant& v) {
                if (*shared) (*shared)(v);
            },
            empty_text);
    });
    if (options.empty()) {
        UI::add(list, UI::lbl(empty_text, UI::SMALL, UI::DIM, true));
        return;
    }
    for (const PickOption& opt : options) {
        const QVariant data = opt.data;
        RowButton* row = UI::row_btn(opt.text, [this, shared, data] {
            // Closing comes first, so a modal opened by the action is not closed again. The data
            // was copied into the row's closure and does not depend on the options list.
            close_modal();
            if (*shared) (*shared)(data);
        });
        row->setEnabled(!opt.disabled);
        UI::add(list, row);
    }
}

QWidget* ModalHost::dialog(const QString& title, const QString& body,
                           const std::vector<Shell::DialogButton>& buttons) {
    QWidget* stack = open_modal(title);
    QWidget* inner = UI::scroll(stack);
    inner->setObjectName(QStringLiteral("dialog_body"));
    UI::add(inner, UI::rich_label(body));
    // Lets the closure below find out whether the body still exists and what has been added to it.
    QPointer<QWidget> guard = inner;
    _keep_place(inner, [this, title, body, buttons, guard] {
        // A caller that added widgets under the text would lose them: such a dialog keeps its
        // sizes and is only fitted to the new column.
        if (guard && guard->layout() && guard->layout()->count() > 1) {
            place(_column);
            return;
        }
        dialog(title, body, buttons);
    });
    // The buttons go into the panel, outside the scrolled body, so they stay in view under a long
    // text. Each closes the dialog before its action runs, and one without an action just closes
    // it.
    for (const Shell::DialogButton& b : buttons) {
        auto run = b.action;
        Button* button = UI::add(stack, UI::btn(b.caption, [this, run] {
                                     close_modal();
                                     if (run) run();
                                 }));
        if (b.destructive) UI::accent(button, UI::RED);
    }
    return inner;
}

// ---------------------------------------------------------------- notices
