#include "app/modal_host.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QWheelEvent>
#include <memory>

#include "kit/modal_view.h"
#include "kit/ui.h"

namespace {

// The dimmed layer of a generic modal: it swallows every pointer event, so tapping outside the
// panel does nothing.
class ModalLayer : public QWidget {
  public:
    explicit ModalLayer(QWidget* parent) : QWidget(parent) {}
    Panel* panel = nullptr;
    static constexpr int SHADOW = 24;
    QRect panel_rect() const {
        return rect().adjusted(20 - SHADOW, 110 - SHADOW, SHADOW - 20, SHADOW - 110);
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

void ModalHost::place() {
    if (_modal) _modal->setGeometry(_window->rect());
}

QWidget* ModalHost::open_modal(const QString& title) {
    close_modal();
    auto* layer = new ModalLayer(_window);
    layer->setGeometry(_window->rect());
    auto* panel = new Panel(layer);
    BoxStyle box = UI::_box(UI::hex("0d1520"), UI::darkened(UI::ACCENT, 0.25), 18, 20, 1);
    box.border_top = 4;
    box.shadow(QColor(0, 0, 0, int(0.6 * 255)), ModalLayer::SHADOW);
    panel->set_box(box);
    panel->layout()->setSpacing(12);
    panel->layout()->setAlignment(Qt::AlignTop);
    layer->panel = panel;
    panel->setGeometry(layer->panel_rect());

    QWidget* head = UI::hbox(panel, 10);
    Label* t = UI::add(head, UI::lbl(title, 28, UI::ACCENT, true), 1);
    t->setObjectName(QStringLiteral("modal_title"));
    Button* close =
        UI::add(head, UI::btn(
                          QStringLiteral("Close"), [this] { close_modal(); }, UI::SMALL, 56));
    close->setObjectName(QStringLiteral("modal_close"));
    close->setFixedHeight(56);
    UI::add(panel, new Rule);

    _modal = layer;
    layer->show();
    // Modals lie above the tabs and the bars but under the notices.
    layer->stackUnder(_under);

    auto* group = new QParallelAnimationGroup(layer);
    auto* fx = new QGraphicsOpacityEffect(layer);
    fx->setOpacity(0);
    layer->setGraphicsEffect(fx);
    auto* op = new QPropertyAnimation(fx, "opacity");
    op->setDuration(140);
    op->setStartValue(0.0);
    op->setEndValue(1.0);
    op->setEasingCurve(QEasingCurve::OutBack);
    // The panel grows from 0.96 of its size about a point near the middle of the screen.
    const QRect to = layer->panel_rect();
    const QPointF pivot =
        QPointF(to.topLeft()) + QPointF(ModalLayer::SHADOW + 340, ModalLayer::SHADOW + 600);
    auto scaled = [&](double k) {
        const QPointF tl = pivot + (QPointF(to.topLeft()) - pivot) * k;
        const QPointF br = pivot + (QPointF(to.bottomRight() + QPoint(1, 1)) - pivot) * k;
        return QRectF(tl, br).toRect();
    };
    auto* sc = new QPropertyAnimation(panel, "geometry");
    sc->setDuration(200);
    sc->setStartValue(scaled(0.96));
    sc->setEndValue(to);
    QEasingCurve back(QEasingCurve::OutBack);
    back.setOvershoot(0.8);
    sc->setEasingCurve(back);
    op->setEasingCurve(back);
    group->addAnimation(op);
    group->addAnimation(sc);
    QPointer<ModalLayer> guard = layer;
    QObject::connect(group, &QAbstractAnimation::finished, layer, [guard] {
        if (!guard) return;
        guard->setGraphicsEffect(nullptr);
        if (guard->panel) guard->panel->setGeometry(guard->panel_rect());
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
    return panel;
}

void ModalHost::open_view(ModalView* view) {
    close_modal();
    view->setParent(_window);
    _modal = view;
    view->setGeometry(_window->rect());
    view->show();
    view->stackUnder(_under);
}

void ModalHost::close_modal() {
    if (!_modal) return;
    QWidget* m = _modal;
    _modal = nullptr;
    m->hide();
    m->deleteLater();
}

void ModalHost::pick(const QString& title, const std::vector<PickOption>& options,
                     std::function<void(const QVariant&)> action, const QString& empty_text) {
    QWidget* stack = open_modal(title);
    QWidget* list = UI::scroll(stack);
    if (options.empty()) {
        UI::add(list, UI::lbl(empty_text, UI::SMALL, UI::DIM, true));
        return;
    }
    auto shared = std::make_shared<std::function<void(const QVariant&)>>(std::move(action));
    for (const PickOption& opt : options) {
        const QVariant data = opt.data;
        RowButton* row = UI::row_btn(opt.text, [this, shared, data] {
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
    for (const Shell::DialogButton& b : buttons) {
        auto run = b.second;
        UI::add(stack, UI::btn(b.first, [this, run] {
                    close_modal();
                    if (run) run();
                }));
    }
    return inner;
}

// ---------------------------------------------------------------- notices
