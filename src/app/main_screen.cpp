#include "app/main_screen.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QWindow>
#include <cmath>

#include "app/frame_loop.h"
#include "model/game.h"
#include "tabs/craft_tab.h"
#include "tabs/hunt_tab.h"
#include "tabs/market_tab.h"
#include "tabs/ops_tab.h"
#include "tabs/stores_tab.h"
#include "tabs/survey_tab.h"
#include "tabs/tab_base.h"
#include "ui/backdrop.h"
#include "ui/icon.h"
#include "ui/nav_button.h"
#include "ui/ui.h"

const std::array<MainScreen::TabDef, 6> MainScreen::TABS = {{
    {"survey", "Survey"},
    {"hunt", "Hunt"},
    {"ops", "Ops"},
    {"craft", "Craft"},
    {"stores", "Stores"},
    {"market", "Market"},
}};

namespace {

MainScreen* g_instance = nullptr;

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The area between the top bar and the navigation bar: every tab fills it, and what a tab draws
// outside it (during the switch animation) is clipped.
class TabArea : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->setGeometry(0, w->y(), width(), height());
    }
};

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

// The column of notices across the top of the screen. It lays its notices out itself so that
// their shadows may overlap while the faces keep 8 pixels apart.
class NoticeColumn : public QWidget {
  public:
    explicit NoticeColumn(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    static constexpr int SHADOW = 12;
    std::function<void()> relayout;

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (relayout) relayout();
    }
};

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
        if (done) done();
    });
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

MainScreen* MainScreen::instance() {
    return g_instance;
}

MainScreen::MainScreen(Game& g, QWidget* parent) : QWidget(parent), game(g) {
    // Registered first, so that tabs and views made below can find the main screen.
    g_instance = this;
    quit = [] { QCoreApplication::quit(); };
    setWindowTitle(QStringLiteral("Ferrovane"));
    UI::make_theme(this);
    // The window keeps the keyboard focus (no kit button takes it), so the back key reaches it.
    setFocusPolicy(Qt::StrongFocus);

#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    if (QScreen* scr = QGuiApplication::primaryScreen()) {
        const qreal dpr = scr->devicePixelRatio();
        const QRect avail = scr->availableGeometry();
        const QRect safe(QPoint(int(avail.left() * dpr), int(avail.top() * dpr)),
                         QSize(int(avail.width() * dpr), int(avail.height() * dpr)));
        const QSize screen(int(scr->geometry().width() * dpr), int(scr->geometry().height() * dpr));
        _safe = safe_area_margins(safe, screen, scr->geometry().height());
    }
#endif

    _loop = new FrameLoop(this);
    connect(_loop, &FrameLoop::frame, this, &MainScreen::frame);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &MainScreen::_on_app_state);

    _build_layers();

    _on_notify = game.notify.connect([this](const std::string& m) { toast(m); });
    _on_changed = game.changed.connect([this](Change) { refresh_top(); });
    _on_ticked = game.ticked.connect([this] { refresh_top(); });

    show_tab(HOME);
    refresh_top();

    // At start there is at most one note; were there several, each dialog replaces the last.
    const std::vector<std::string> notes = game.take_pending_notes();
    for (const std::string& note : notes) dialog(QStringLiteral("Ferrovane"), qs(note));
}

MainScreen::~MainScreen() {
    if (g_instance == this) g_instance = nullptr;
}

QMargins MainScreen::safe_area_margins(const QRect& safe, const QSize& screen, int ui_height) {
    QMargins m(12, 14, 12, 10);
    if (screen.height() <= 0) return m;
    const double k = double(ui_height) / screen.height();
    m.setTop(std::max(14, int(safe.top() * k) + 6));
    m.setBottom(std::max(10, int((screen.height() - (safe.top() + safe.height())) * k) + 6));
    return m;
}

// ---------------------------------------------------------------- layers

void MainScreen::_build_layers() {
    // The backdrop paints the whole window opaquely (its gradient ends in the background colour),
    // so it also serves as the full-screen fill beneath everything.
    _backdrop = new Backdrop(this);

    _frame = new QWidget(this);
    auto* col = new QVBoxLayout(_frame);
    col->setContentsMargins(_safe);
    col->setSpacing(10);
    col->addWidget(_build_top_bar());
    _tab_area = new TabArea(_frame);
    _tab_area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    col->addWidget(_tab_area, 1);
    col->addWidget(_build_nav_bar());

    for (const TabDef& def : TABS) {
        TabBase* tab = _make_tab(def.id, QString::fromUtf8(def.caption));
        tab->setParent(_tab_area);
        tab->hide();
        tab_nodes[def.id] = tab;
    }

    auto* notices = new NoticeColumn(this);
    notices->relayout = [this] { _layout_notices(); };
    _notice_col = notices;
    _notice_col->raise();
}

TabBase* MainScreen::_make_tab(const std::string& id, const QString& caption) {
    if (id == "survey") return new SurveyTab(game, this);
    if (id == "ops") return new OpsTab(game, this);
    if (id == "hunt") return new HuntTab(game, this);
    if (id == "craft") return new CraftTab(game, this);
    if (id == "stores") return new StoresTab(game, this);
    if (id == "market") return new MarketTab(game, this);
    return new TabBase(game, this, caption);
}

QWidget* MainScreen::_build_top_bar() {
    QWidget* bar = UI::hbox(nullptr, 10);

    _planet_btn = UI::btn(
        {}, [this] { open_map(); }, UI::FONT, 72);
    _planet_btn->setFixedHeight(72);
    UI::expand(_planet_btn);
    auto* inside = new QHBoxLayout(_planet_btn);
    inside->setContentsMargins(14, 0, 8, 2);
    inside->setSpacing(10);
    _planet_icon = Icon::make(QStringLiteral("planet"), UI::ACCENT, 40);
    _planet_icon->setFixedSize(40, 40);
    inside->addWidget(_planet_icon, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    names->setContentsMargins(0, 0, 0, 0);
    _planet_name = UI::lbl({}, 26);
    _planet_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    _location = UI::kicker({});
    _location->setMinimumWidth(120);
    _location->setAttribute(Qt::WA_TransparentForMouseEvents);
    names->addStretch(1);
    names->addWidget(_planet_name);
    names->addWidget(_location);
    names->addStretch(1);
    inside->addLayout(names, 1);
    UI::add(bar, _planet_btn, 1);

    QWidget* right = UI::vbox(bar, 2);
    QWidget* money = UI::hbox(right, 6);
    static_cast<QBoxLayout*>(money->layout())->addStretch(1);
    auto* coin = UI::add(money, Icon::make(QStringLiteral("coin"), UI::ACCENT, 26));
    coin->setFixedSize(26, 26);
    _credits = UI::add(money, UI::lbl({}, 28, UI::ACCENT));
    _credits->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _levels = UI::add(right, UI::lbl({}, UI::TINY - 1, UI::DIM));
    _levels->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    static_cast<QBoxLayout*>(right->layout())->insertStretch(0, 1);
    static_cast<QBoxLayout*>(right->layout())->addStretch(1);

    _menu_btn = UI::add(bar, UI::btn(
                                 {}, [this] { _on_menu(); }, UI::FONT, 72));
    _menu_btn->setFixedSize(72, 72);
    auto* menu_l = new QHBoxLayout(_menu_btn);
    menu_l->setContentsMargins(0, 0, 0, 3);
    auto* menu_icon = Icon::make(QStringLiteral("menu"), UI::TEXT, 30);
    menu_icon->setFixedSize(30, 30);
    menu_l->addWidget(menu_icon, 0, Qt::AlignCenter);
    return bar;
}

QWidget* MainScreen::_build_nav_bar() {
    auto* bar = new Panel;
    bar->set_box(UI::_box(UI::with_alpha(UI::PANEL, 0.95), UI::LINE, 14, 6, 1));
    QWidget* row = UI::hbox(bar, 4);
    for (const TabDef& def : TABS) {
        auto* b = new NavButton;
        b->setup(QString::fromUtf8(def.id), QString::fromUtf8(def.caption));
        const std::string id = def.id;
        connect(b, &QPushButton::clicked, this, [this, id] { show_tab(id); });
        UI::add(row, b, 1);
        tab_buttons[id] = b;
    }
    return bar;
}

void MainScreen::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    _backdrop->setGeometry(rect());
    _frame->setGeometry(rect());
    _place_modal();
    _notice_col->setGeometry(24 - NoticeColumn::SHADOW, 120 - NoticeColumn::SHADOW,
                             width() - 48 + 2 * NoticeColumn::SHADOW,
                             height() - 120 + NoticeColumn::SHADOW);
    _layout_notices();
}

// ---------------------------------------------------------------- top bar

void MainScreen::refresh_top() {
    const auto pit = game.db.PLANETS.find(game.state().planet);
    if (pit != game.db.PLANETS.end()) {
        const QColor tint(qs(pit->second.tint));
        _planet_name->setText(qs(pit->second.name));
        _planet_name->set_color(UI::lightened(tint, 0.15));
        _planet_icon->set_color(tint);
        _backdrop->set_tint(tint);
    } else {
        _planet_name->setText(qs(game.state().planet));
    }

    if (const Settlement* here = game.world.settlement_here()) {
        _location->setText(QStringLiteral("◆ ") + qs(here->name));
        _location->set_color(UI::TEAL);
    } else {
        QString loc = qs(game.world.location_text());
        const QString wilds = QStringLiteral("Wilds · ");
        if (loc.startsWith(wilds)) loc = loc.mid(wilds.size());
        _location->setText(loc);
        _location->set_color(UI::lightened(UI::DIM, 0.1));
    }

    _credits->setText(qs(Game::fmt_num(game.state().credits)));

    QString levels = QStringLiteral("SRV %1  ·  ART %2  ·  HUN %3")
                         .arg(game.survey_level())
                         .arg(game.craft_level())
                         .arg(game.hunt_level());
    if (game.state().time_scale > 1)
        levels += QStringLiteral("  ·  %1x").arg(int(game.state().time_scale));
    const bool dev = game.dev_active();
    if (dev) levels += QStringLiteral("  ·  DEV");
    _levels->setText(levels);
    _levels->set_color(dev ? UI::VIOLET : UI::DIM);
}

// ---------------------------------------------------------------- tabs

void MainScreen::show_tab(const std::string& id) {
    if (!tab_nodes.count(id)) return;
    const bool changed = id != current;
    current = id;
    for (auto& [tid, tab] : tab_nodes) {
        if (tid != id) tab->hide();
    }
    TabBase* tab = tab_nodes[id];
    tab->setGeometry(0, 0, _tab_area->width(), _tab_area->height());
    tab->show();
    for (auto& [tid, b] : tab_buttons) b->set_active(tid == id);
    if (!changed) return;

    if (_tab_anim) _tab_anim->stop();
    auto* group = new QParallelAnimationGroup(this);
    auto* fx = new QGraphicsOpacityEffect(tab);
    fx->setOpacity(0);
    tab->setGraphicsEffect(fx);
    auto* op = new QPropertyAnimation(fx, "opacity");
    op->setDuration(180);
    op->setStartValue(0.0);
    op->setEndValue(1.0);
    op->setEasingCurve(QEasingCurve::OutCubic);
    auto* mv = new QPropertyAnimation(tab, "pos");
    mv->setDuration(220);
    mv->setStartValue(QPoint(0, 14));
    mv->setEndValue(QPoint(0, 0));
    mv->setEasingCurve(QEasingCurve::OutCubic);
    group->addAnimation(op);
    group->addAnimation(mv);
    QPointer<TabBase> guard = tab;
    auto settle = [guard] {
        if (!guard) return;
        guard->setGraphicsEffect(nullptr);
        guard->move(0, 0);
    };
    connect(group, &QAbstractAnimation::finished, tab, settle);
    // A switch cut short by another still leaves its tab in place and fully drawn.
    connect(group, &QObject::destroyed, tab, settle);
    _tab_anim = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---------------------------------------------------------------- modals

void MainScreen::_place_modal() {
    if (_modal) _modal->setGeometry(rect());
}

QWidget* MainScreen::open_modal(const QString& title) {
    close_modal();
    auto* layer = new ModalLayer(this);
    layer->setGeometry(rect());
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
    layer->stackUnder(_notice_col);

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
    connect(group, &QAbstractAnimation::finished, layer, [guard] {
        if (!guard) return;
        guard->setGraphicsEffect(nullptr);
        if (guard->panel) guard->panel->setGeometry(guard->panel_rect());
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
    return panel;
}

void MainScreen::open_view(ModalView* view) {
    close_modal();
    view->setParent(this);
    _modal = view;
    view->setGeometry(rect());
    view->show();
    view->stackUnder(_notice_col);
}

void MainScreen::open_map() {
    // The map screen is not part of the game yet; the planet button travels between planets.
    _on_planet();
}

void MainScreen::close_modal() {
    if (!_modal) return;
    QWidget* m = _modal;
    _modal = nullptr;
    m->hide();
    m->deleteLater();
}

void MainScreen::pick(const QString& title, const std::vector<PickOption>& options,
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

QWidget* MainScreen::dialog(const QString& title, const QString& body,
                            const std::vector<DialogButton>& buttons) {
    QWidget* stack = open_modal(title);
    QWidget* inner = UI::scroll(stack);
    inner->setObjectName(QStringLiteral("dialog_body"));
    UI::add(inner, UI::rich_label(body));
    for (const DialogButton& b : buttons) {
        auto run = b.second;
        UI::add(stack, UI::btn(b.first, [this, run] {
                    close_modal();
                    if (run) run();
                }));
    }
    return inner;
}

// ---------------------------------------------------------------- notices

QColor MainScreen::toast_color(const QString& m) {
    const bool bad =
        m.startsWith(QStringLiteral("Not enough")) || m.contains(QStringLiteral("fail")) ||
        m.contains(QStringLiteral("incapacitated")) || m.contains(QStringLiteral("too low"));
    if (bad) return UI::RED;
    if (m.contains(QStringLiteral("level")) || m.contains(QStringLiteral("Victory")))
        return UI::ACCENT;
    return UI::TEAL;
}

void MainScreen::toast(const QString& message) {
    if (message.isEmpty()) return;
    auto* n = new Panel(_notice_col);
    BoxStyle box = UI::_box(UI::hex("111b28"), toast_color(message), 10, 16, 1);
    box.border_left = 6;
    box.shadow(QColor(0, 0, 0, int(0.5 * 255)), NoticeColumn::SHADOW);
    n->set_box(box);
    n->setAttribute(Qt::WA_TransparentForMouseEvents);
    UI::add(n, UI::lbl(message, UI::SMALL, UI::TEXT, true));
    _notices.push_back(n);
    while (_notices.size() > 3) {
        Panel* old = _notices.front();
        _notices.pop_front();
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    n->show();
    _layout_notices();

    QPointer<Panel> guard = n;
    fade(n, 0.0, 1.0, 150, n);
    QTimer::singleShot(150 + 2600, n, [this, guard] {
        if (!guard) return;
        fade(guard, 1.0, 0.0, 500, guard, [this, guard] {
            if (guard) _remove_notice(guard);
        });
    });
}

void MainScreen::_remove_notice(Panel* n) {
    for (auto it = _notices.begin(); it != _notices.end(); ++it) {
        if (*it == n) {
            _notices.erase(it);
            break;
        }
    }
    n->hide();
    n->deleteLater();
    _layout_notices();
}

void MainScreen::_layout_notices() {
    if (!_notice_col) return;
    const int s = NoticeColumn::SHADOW;
    const int w = _notice_col->width();
    int y = 0;
    for (const QPointer<Panel>& n : _notices) {
        if (!n) continue;
        const int h = n->heightForWidth(w) > 0 ? n->heightForWidth(w) : n->sizeHint().height();
        n->setGeometry(0, y, w, h);
        y += h - 2 * s + 8;
    }
}

std::vector<Panel*> MainScreen::notices() const {
    std::vector<Panel*> out;
    for (const QPointer<Panel>& n : _notices)
        if (n) out.push_back(n);
    return out;
}

// ---------------------------------------------------------------- travel and the menu

void MainScreen::_on_planet() {
    std::vector<PickOption> options;
    for (const std::string& pid : game.db.PLANET_ORDER) {
        const auto it = game.db.PLANETS.find(pid);
        if (it == game.db.PLANETS.end()) continue;
        int count = 0;
        for (const Harvester& h : game.state().harvesters)
            if (h.planet == pid) ++count;
        const bool here = pid == game.state().planet;
        PickOption o;
        o.text = QStringLiteral("%1%2\n%3  [%4 harvesters]")
                     .arg(qs(it->second.name), here ? QStringLiteral("  (here)") : QString(),
                          qs(it->second.desc))
                     .arg(count);
        o.data = QVariant::fromValue(qs(pid));
        o.disabled = here;
        options.push_back(std::move(o));
    }
    pick(QStringLiteral("Travel (%1 cr shuttle)").arg(World::TRAVEL_COST), options,
         [this](const QVariant& data) { toast(game.world.travel(data.toString().toStdString())); });
}

void MainScreen::_on_menu() {
    QWidget* stack = open_modal(QStringLiteral("Menu"));
    QWidget* content = UI::vbox(stack, 10);
    content->setObjectName(QStringLiteral("menu_content"));
    _fill_menu(content);
}

void MainScreen::_fill_menu(QWidget* stack) {
    UI::add(stack, UI::lbl(QStringLiteral("Time flow (game time runs offline too):"), UI::SMALL,
                           UI::DIM, true));
    QWidget* speeds = UI::hbox(stack, 10);
    const std::pair<const char*, double> flows[] = {
        {"Standard 1x", 1.0}, {"Brisk 4x", 4.0}, {"Rapid 12x", 12.0}};
    for (const auto& [caption, scale] : flows) {
        const QString text = QString::fromUtf8(caption);
        const double value = scale;
        Button* b = UI::btn(text, [this, text, value] {
            game.set_time_scale(value);
            close_modal();
            toast(QStringLiteral("Time flow set to %1.").arg(text));
        });
        UI::selected(b, std::abs(game.state().time_scale - value) < 0.01);
        UI::add(speeds, b, 1);
    }

    UI::spacer(stack, 6);
    const bool on = game.setting("auto_pickup");
    QWidget* row = UI::hbox(stack, 10);
    QWidget* words = UI::vbox(row, 2);
    UI::expand(words);
    UI::add(words, UI::lbl(QStringLiteral("Auto pickup"), UI::SMALL, on ? UI::GREEN : UI::TEXT));
    UI::add(words,
            UI::lbl(QStringLiteral("Emptying a harvester whose resource has despawned also packs "
                                   "it up and returns it to your stores (leftover power and "
                                   "maintenance are lost)."),
                    UI::TINY - 1, UI::DIM, true));
    Button* toggle = UI::btn(on ? QStringLiteral("ON") : QStringLiteral("OFF"), {}, UI::TINY, 54);
    toggle->setObjectName(QStringLiteral("auto_pickup_toggle"));
    toggle->setFixedSize(96, 54);
    if (on) UI::accent(toggle, UI::GREEN);
    QPointer<QWidget> guard = stack;
    connect(toggle, &QPushButton::clicked, this, [this, guard] {
        game.set_setting("auto_pickup", !game.setting("auto_pickup"));
        if (!guard) return;
        // Rebuilt in place; the old widgets, this button among them, go at the end of the frame.
        UI::clear(guard);
        _fill_menu(guard);
    });
    UI::add(row, toggle, 0);
    static_cast<QBoxLayout*>(row->layout())->setAlignment(toggle, Qt::AlignVCenter);

    UI::spacer(stack, 6);
    UI::add(stack, UI::btn(
                       QStringLiteral("How to play"),
                       [this] {
                           close_modal();
                           dialog(QStringLiteral("How to play"), QString::fromUtf8(HELP_TEXT));
                       },
                       UI::SMALL));
    UI::add(stack, UI::btn(
                       QStringLiteral("Save now"),
                       [this] {
                           game.save_game();
                           toast(QStringLiteral("Saved."));
                       },
                       UI::SMALL));
    UI::spacer(stack, 30);
    UI::add(stack, UI::accent(UI::btn(
                                  QStringLiteral("Start a new game"),
                                  [this] {
                                      dialog(QStringLiteral("Start over?"),
                                             QStringLiteral("This erases your save permanently."),
                                             {{QStringLiteral("Erase & restart"), [this] {
                                                   game.reset_game();
                                                   toast(QStringLiteral("A new frontier awaits."));
                                               }}});
                                  },
                                  UI::SMALL),
                              UI::RED));
}

// ---------------------------------------------------------------- back, frames, lifecycle

void MainScreen::back(bool may_quit) {
    if (_modal) {
        if (auto* view = qobject_cast<ModalView*>(_modal.data()); view && view->go_back()) return;
        close_modal();
        return;
    }
    if (auto it = tab_nodes.find(current); it != tab_nodes.end() && it->second->go_back()) return;
    if (current != HOME) {
        show_tab(HOME);
        return;
    }
    game.save_game();
    if (may_quit && quit) quit();
}

void MainScreen::keyPressEvent(QKeyEvent* e) {
    // Accepting the back key keeps the platform from closing the program on it by itself.
    if (e->key() == Qt::Key_Back) {
        back(true);
        e->accept();
        return;
    }
    // On desktop Escape steps back like the phone's back key but never quits: closing the window
    // does that.
    if (e->key() == Qt::Key_Escape) {
        back(false);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void MainScreen::closeEvent(QCloseEvent* e) {
    game.save_game();
    e->accept();
}

void MainScreen::start_frame_loop() {
    _loop->start(16);
}

void MainScreen::frame(double delta) {
    game.frame(delta);
    _backdrop->advance(delta);
    if (auto* view = qobject_cast<ModalView*>(_modal.data())) view->frame(delta);
}

void MainScreen::_on_app_state(Qt::ApplicationState state) {
    const Qt::ApplicationState before = _app_state;
    _app_state = state;
    if (state == Qt::ApplicationActive) {
        if (before != Qt::ApplicationActive && _was_away) {
            _was_away = false;
            game.catch_up(false);
        }
        return;
    }
    // Going to the background or losing focus: the player may not come back.
    if (before == Qt::ApplicationActive || !_was_away) {
        _was_away = true;
        game.save_game();
    }
}
