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
#include <QScrollArea>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "app/frame_loop.h"
#include "app/menu.h"
#include "app/modal_host.h"
#include "app/notices.h"
#include "app/travel_picker.h"
#include "kit/access.h"
#include "kit/backdrop.h"
#include "kit/icon.h"
#include "kit/modal_view.h"
#include "kit/motion.h"
#include "kit/nav_button.h"
#include "kit/ui.h"
#include "model/game.h"
#include "screens/craft_tab.h"
#include "screens/dev_menu.h"
#include "screens/hunt_tab.h"
#include "screens/map_screen.h"
#include "screens/market_tab.h"
#include "screens/ops_tab.h"
#include "screens/space/space_screen.h"
#include "screens/stats_screen.h"
#include "screens/stores_tab.h"
#include "screens/survey_tab.h"
#include "screens/tab_base.h"

const std::array<MainScreen::TabDef, 6> MainScreen::TABS = {{
    {"survey", "Survey"},
    {"hunt", "Hunt"},
    {"ops", "Ops"},
    {"craft", "Craft"},
    {"stores", "Stores"},
    {"market", "Market"},
}};

namespace {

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

}  // namespace

MainScreen::MainScreen(Game& g, QWidget* parent) : QWidget(parent), game(g) {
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
        _safe_from_screen = true;
    }
#endif

    _loop = new FrameLoop(this);
    connect(_loop, &FrameLoop::frame, this, &MainScreen::frame);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &MainScreen::app_state_changed);

    setMinimumSize(320, 480);
    // The player's text size, motion and colours hold from the first widget on.
    apply_view();
    // The scale follows the window's size from its first resize on (resizeEvent).
    _build_layers();

    _on_notify = game.notify.connect([this](const std::string& m) { toast(m); });
    _on_changed = game.changed.connect([this](Change kind) {
        if (kind == Change::settings || kind == Change::all) apply_view();
        refresh_top();
    });
    _on_ticked = game.ticked.connect([this] { refresh_top(); });

    show_tab(HOME);
    refresh_top();
}

MainScreen::~MainScreen() = default;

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
    // so it also serves as the full-screen fill beneath everything, the sides of a landscape
    // window included.
    _backdrop = new Backdrop(this);
    // The sky lies under everything and paints the whole window: its first paint is the first
    // frame's.
    _backdrop->installEventFilter(this);

    _frame = new QWidget(this);
    _column = new QVBoxLayout(_frame);
    _tab_area = new TabArea(_frame);
    _tab_area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _column->addWidget(_tab_area, 1);
    _build_chrome();

    for (const TabDef& def : TABS) {
        TabBase* tab = _make_tab(def.id, QString::fromUtf8(def.caption));
        tab->setParent(_tab_area);
        tab->hide();
        tab_nodes[def.id] = tab;
    }

    _notices = new Notices(this);
    _notices->raise();
    _modals = std::make_unique<ModalHost>(this, _notices);
    _modals->on_change = [this] {
        _notices->place();
        _rest_behind_view();
    };
    _notices->set_area([this] { return notice_strip(); });
}

QRect MainScreen::notice_strip() const {
    const QRect col = column();
    if (!_nav_bar) return {};
    // Under the tabs the notices lie over the navigation bar, which holds nothing that changes
    // and stays usable through them; a modal panel ends above it, so its margin is as clear.
    // Worked out from the margins rather than read from the bar, which a resize has not yet
    // moved when the notices are placed.
    const int nav_top = col.bottom() + 1 - _margins().bottom() - _nav_bar->sizeHint().height();
    QRect strip(col.left(), nav_top, col.width(), col.bottom() + 1 - nav_top);
    if (auto* view = qobject_cast<ModalView*>(modal())) {
        const QRect own = view->notice_area();
        if (own.isValid()) return own.translated(view->pos());
    } else if (modal()) {
        const int below = _modals->panel_bottom() + UI::px(8);
        if (below > strip.top()) strip.setTop(below);
    }
    return strip;
}

QMargins MainScreen::_margins() const {
    QMargins m(UI::px(12), UI::px(14), UI::px(12), UI::px(10));
    // A phone's notch and system bars are measured in pixels and are cleared whatever the scale.
    if (_safe_from_screen) {
        m.setTop(std::max(m.top(), _safe.top()));
        m.setBottom(std::max(m.bottom(), _safe.bottom()));
    }
    return m;
}

void MainScreen::_build_chrome() {
    // The bars hold their sizes from when they were made: a change of scale makes them again
    // around the tab area, which stays (the tabs keep their state).
    if (_top_bar) {
        _column->removeWidget(_top_bar);
        _top_bar->hide();
        _top_bar->deleteLater();
    }
    if (_nav_bar) {
        _column->removeWidget(_nav_bar);
        _nav_bar->hide();
        _nav_bar->deleteLater();
    }
    tab_buttons.clear();
    _column->setContentsMargins(_margins());
    _column->setSpacing(UI::px(10));
    _top_bar = _build_top_bar();
    _nav_bar = _build_nav_bar();
    _column->insertWidget(0, _top_bar);
    _column->addWidget(_nav_bar);
    for (auto& [tid, b] : tab_buttons) {
        if (tid == current) b->set_active(true);
    }
}

void MainScreen::_apply_scale(double k) {
    Metrics::set_scale(k);
    UI::make_theme(this);
    _build_chrome();
    refresh_top();
    _scale_changes++;
}

void MainScreen::apply_view() {
    const ViewSettings v = game.view_settings();
    Motion::set_reduced(v.reduced_motion);
    const bool recoloured = Palette::use_contrast(v.palette == "contrast");
    const bool resized = std::abs(v.text_size - Metrics::text_scale()) > 1e-9;
    // A new text size tells every tab to build again; new colours need the same.
    if (resized)
        Metrics::set_text_scale(v.text_size);
    else if (recoloured)
        Metrics::remake();
    if (!_frame || !(resized || recoloured)) return;
    _remake_chrome();
}

void MainScreen::_remake_chrome() {
    UI::make_theme(this);
    _build_chrome();
    refresh_top();
    _modals->rescale(column());
    _notices->place();
}

TabBase* MainScreen::_make_tab(const std::string& id, const QString& caption) {
    if (id == "survey") return new SurveyTab(game, *this);
    if (id == "ops") return new OpsTab(game, *this);
    if (id == "hunt") return new HuntTab(game, *this);
    if (id == "craft") return new CraftTab(game, *this);
    if (id == "stores") return new StoresTab(game, *this);
    if (id == "market") return new MarketTab(game, *this);
    return new TabBase(game, *this, caption);
}

std::vector<std::pair<QFont, QString>> MainScreen::bar_faces() {
    // The planet's name, the place under it (a settlement's diamond is in none of the game's
    // faces, so it comes from a fallback face), the credits, the levels, the buttons' face, the
    // captions of the navigation bar and the window's own face.
    return {{UI::label_font(26), QStringLiteral("Kessra")},
            {UI::head_font(UI::TINY - 1), QStringLiteral("◆ PORT")},
            {UI::label_font(28), QStringLiteral("3,000")},
            {UI::label_font(UI::TINY - 1), QStringLiteral("SRV 1  ·  ART 1")},
            {UI::bold_font(UI::FONT), QStringLiteral("0")},
            {UI::label_font(UI::TINY), QStringLiteral("Survey")},
            {UI::body_font(UI::FONT), QStringLiteral("0")}};
}

QWidget* MainScreen::_build_top_bar() {
    QWidget* bar = UI::hbox(nullptr, 10);

    _planet_btn = UI::btn(
        {}, [this] { open_map(); }, UI::FONT, UI::BUTTON_BAR);
    _planet_btn->setFixedHeight(UI::px(UI::BUTTON_BAR));
    UI::expand(_planet_btn);
    auto* inside = new QHBoxLayout(_planet_btn);
    inside->setContentsMargins(UI::px(14), 0, UI::px(8), UI::px(2));
    inside->setSpacing(UI::px(10));
    _planet_icon = Icon::make(QStringLiteral("planet"), UI::ACCENT, UI::px(40));
    _planet_icon->setFixedSize(UI::px(40), UI::px(40));
    inside->addWidget(_planet_icon, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    names->setContentsMargins(0, 0, 0, 0);
    _planet_name = UI::lbl({}, 26);
    _planet_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    _location = UI::kicker({});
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
    auto* coin = UI::add(money, Icon::make(QStringLiteral("coin"), UI::ACCENT, UI::px(26)));
    coin->setFixedSize(UI::px(26), UI::px(26));
    _credits = UI::add(money, UI::lbl({}, 28, UI::ACCENT));
    _credits->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _levels = UI::add(right, UI::lbl({}, UI::TINY - 1, UI::DIM));
    _levels->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _levels->set_wrap(true);
    _fit_top_bar();
    static_cast<QBoxLayout*>(right->layout())->insertStretch(0, 1);
    static_cast<QBoxLayout*>(right->layout())->addStretch(1);

    _menu_btn = UI::add(bar, UI::btn(
                                 {}, [this] { _on_menu(); }, UI::FONT, UI::BUTTON_BAR));
    _menu_btn->setFixedSize(UI::px(UI::BUTTON_BAR), UI::px(UI::BUTTON_BAR));
    _menu_btn->setAccessibleName(QStringLiteral("Menu"));
    auto* menu_l = new QHBoxLayout(_menu_btn);
    menu_l->setContentsMargins(0, 0, 0, UI::px(3));
    auto* menu_icon = Icon::make(QStringLiteral("menu"), UI::TEXT, UI::px(30));
    menu_icon->setFixedSize(UI::px(30), UI::px(30));
    menu_l->addWidget(menu_icon, 0, Qt::AlignCenter);
    return bar;
}

void MainScreen::_fit_top_bar() {
    if (!_levels || !_location) return;
    // The line keeps one width whatever it reads, so the planet button beside it never changes
    // size, nor the bar jumps, when a time flow or the developer badge joins it; a reading longer
    // than that goes on to a second line, whose height the line keeps from the start. The
    // location comes first: it keeps room for its longest reading in the wilds ("9.9 km NW of "
    // the longest settlement name), as far as the bar has room beside the line's shortest
    // reading; the line takes the rest, up to its longest reading.
    const QString longest_levels =
        QString::fromUtf8("SRV 10  ·  ART 99  ·  HUN 10  ·  360x  ·  DEV");
    const int longest = UI::text_width(_levels->font(), longest_levels);
    const int shortest =
        UI::text_width(_levels->font(), QString::fromUtf8("SRV 1  ·  ART 1  ·  HUN 1"));
    QString far_name;
    for (const auto& [planet, towns] : game.db.SETTLEMENTS)
        for (const Settlement& st : towns)
            if (st.name.size() > static_cast<std::size_t>(far_name.size())) far_name = qs(st.name);
    // The column's side margins and the bar's two gaps.
    const int bar_room = column().width() - UI::px(UI::BUTTON_BAR) - UI::px(2 * 12 + 2 * 10);
    // The planet button's margins and its icon.
    const int margins = UI::px(14 + 40 + 10 + 8);
    const int where = std::max(
        UI::px(120),
        std::min(UI::text_width(_location->font(), QStringLiteral("9.9 km NW of ") + far_name),
                 bar_room - margins - shortest));
    _location->setMinimumWidth(where);
    _levels->set_reserve({longest_levels});
    _levels->setFixedWidth(std::max(0, std::min(longest, bar_room - margins - where)));
}

QWidget* MainScreen::_build_nav_bar() {
    auto* bar = new Panel;
    bar->setObjectName(QStringLiteral("nav_bar"));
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

QRect MainScreen::column() const {
    return Metrics::column(size());
}

void MainScreen::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A new width changes the scale; the tabs see their new size or scale and rebuild by
    // themselves at the end of the frame (tab_base.h).
    const double k = Metrics::fit_scale(size());
    const bool rescaled = std::abs(k - Metrics::scale()) > 1e-6;
    if (rescaled) _apply_scale(k);
    const QRect col = column();
    _backdrop->setGeometry(rect());
    _frame->setGeometry(col);
    _fit_top_bar();
    if (rescaled)
        _modals->rescale(col);
    else
        _modals->place(col);
    _notices->place();
    _rest_behind_view();
}

// ---------------------------------------------------------------- top bar

std::optional<QColor> MainScreen::planet_tint(const DB& db, const std::string& planet) {
    const auto pit = db.PLANETS.find(planet);
    if (pit == db.PLANETS.end()) return std::nullopt;
    return QColor(qs(pit->second.tint));
}

void MainScreen::refresh_top() {
    const auto pit = game.db.PLANETS.find(game.state().planet);
    if (pit != game.db.PLANETS.end()) {
        const QColor tint = *planet_tint(game.db, game.state().planet);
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
    _levels->set_color(dev ? DevMenu::PURPLE : UI::DIM);
}

// ---------------------------------------------------------------- tabs

bool MainScreen::eventFilter(QObject* watched, QEvent* e) {
    if (watched == _backdrop && e->type() == QEvent::Paint && !_first_frame_painted) {
        _backdrop->removeEventFilter(this);
        // Queued behind the rest of the frame, which is painted and shown first.
        QMetaObject::invokeMethod(this, &MainScreen::_after_first_frame, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, e);
}

void MainScreen::_after_first_frame() {
    _first_frame_painted = true;
    _put_tab(current, true);
    _sound.window_shown();
    if (!game.pending_notes().empty()) _sound.note_shown();
    // A note fades in over the tab like any dialog, so the first frame would not show it either.
    Notices::show_start_notes(game, *this);
}

void MainScreen::show_tab(const std::string& id) {
    if (!tab_nodes.count(id)) return;
    const bool changed = id != current;
    current = id;
    if (changed && _first_frame_painted) _sound.tab_switched();
    if (_first_frame_painted) _put_tab(id, changed);
    for (auto& [tid, b] : tab_buttons) b->set_active(tid == id);
}

void MainScreen::_put_tab(const std::string& id, bool fade) {
    for (auto& [tid, tab] : tab_nodes) {
        if (tid != id) tab->hide();
    }
    TabBase* tab = tab_nodes[id];
    tab->setGeometry(0, 0, _tab_area->width(), _tab_area->height());
    tab->show();
    if (!fade) return;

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
    // With reduced motion the tab only fades in, in its place.
    mv->setStartValue(QPoint(0, Motion::reduced() ? 0 : UI::px(14)));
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

// ---------------------------------------------------------------- the Shell

QWidget* MainScreen::open_modal(const QString& title) {
    _sound.modal_opened();
    return _modals->open_modal(title);
}

void MainScreen::open_view(ModalView* view) {
    _sound.modal_opened();
    _modals->open_view(view);
}

void MainScreen::close_modal() {
    _modals->close_modal();
}

void MainScreen::return_to(std::function<void()> opener) {
    _modals->set_back(std::move(opener));
}

QWidget* MainScreen::modal() const {
    return _modals->modal();
}

void MainScreen::pick(const QString& title, const std::vector<PickOption>& options,
                      std::function<void(const QVariant&)> action, const QString& empty_text) {
    _modals->pick(title, options, std::move(action), empty_text);
}

QWidget* MainScreen::dialog(const QString& title, const QString& body,
                            const std::vector<DialogButton>& buttons) {
    return _modals->dialog(title, body, buttons);
}

void MainScreen::toast(const QString& message) {
    _notices->toast(message);
}

void MainScreen::toast(const Result& result) {
    if (!result.empty()) _sound.result_shown(result.kind);
    _notices->toast(result);
}

void MainScreen::open_map() {
    open_view(new MapScreen(game, *this));
}

void MainScreen::open_space(const std::string& mission_id) {
    const std::string block = game.space.launch_block();
    if (!block.empty()) {
        toast(Result::refusal(block));
        return;
    }
    if (!game.db.mission(mission_id)) return;
    open_view(new SpaceScreen(game, *this, mission_id));
}

void MainScreen::_on_planet() {
    TravelPicker::open(game, *this);
}

void MainScreen::_on_menu() {
    Menu::open(game, *this, [this] {
        _on_dev_menu();
        return_to([this] { _on_menu(); });
    });
    _modals->set_reopen([this] { _on_menu(); });
}

void MainScreen::_on_dev_menu() {
    DevMenu::open(game, *this);
    _modals->set_reopen([this] { _on_dev_menu(); });
}

std::vector<Panel*> MainScreen::notices() const {
    return _notices->panels();
}

QWidget* MainScreen::notice_column() const {
    return _notices;
}

// ---------------------------------------------------------------- back, frames, lifecycle

void MainScreen::step_back(bool may_quit) {
    if (QWidget* open = modal()) {
        if (auto* view = qobject_cast<ModalView*>(open); view && view->go_back()) return;
        _modals->go_back();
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

namespace {

// The controls under w in reading order: each widget's children from top to bottom and, along a
// row, from left to right, every child's own controls before the next child's. A scrolling
// list's rows come in their list order, wherever it is scrolled.
void controls_in_order(QWidget* w, std::vector<QWidget*>& out) {
    std::vector<QWidget*> kids;
    for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isWindow() && c->isVisible()) kids.push_back(c);
    std::stable_sort(kids.begin(), kids.end(), [](QWidget* a, QWidget* b) {
        if (a->y() != b->y()) return a->y() < b->y();
        return a->x() < b->x();
    });
    for (QWidget* c : kids) {
        if ((c->focusPolicy() & Qt::TabFocus) && c->isEnabled()) out.push_back(c);
        controls_in_order(c, out);
    }
}

}  // namespace

std::vector<QWidget*> MainScreen::focus_order() const {
    // Under an open modal nothing of the screen behind it can be reached.
    QWidget* scope = modal() ? modal() : const_cast<MainScreen*>(this);
    std::vector<QWidget*> out;
    controls_in_order(scope, out);
    return out;
}

bool MainScreen::focusNextPrevChild(bool next) {
    const std::vector<QWidget*> order = focus_order();
    if (order.empty()) {
        setFocus(Qt::TabFocusReason);
        return true;
    }
    const auto at = std::find(order.begin(), order.end(), focusWidget());
    const long n = long(order.size());
    long i = at == order.end() ? (next ? -1 : n) : long(at - order.begin());
    i = ((i + (next ? 1 : -1)) % n + n) % n;
    order[size_t(i)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // A control in a scrolling list is brought into view.
    for (QWidget* p = order[size_t(i)]->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            area->ensureWidgetVisible(order[size_t(i)]);
            break;
        }
    return true;
}

void MainScreen::keyPressEvent(QKeyEvent* e) {
    // Accepting the back key keeps the platform from closing the program on it by itself.
    if (e->key() == Qt::Key_Back) {
        step_back(true);
        e->accept();
        return;
    }
    // On desktop Escape steps back like the phone's back key but never quits: closing the window
    // does that.
    if (e->key() == Qt::Key_Escape) {
        step_back(false);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void MainScreen::closeEvent(QCloseEvent* e) {
    game.save_game();
    e->accept();
}

void MainScreen::_rest_behind_view() {
    // An opaque full-screen view (a flight) hides the tabs and the bars, and in a portrait window
    // the sky too: what it hides is not painted while it is open (the Survey map's sweep, the
    // stars' twinkle), and is painted once, whole, when it closes.
    const auto* view = qobject_cast<ModalView*>(modal());
    if (view && !view->opaque()) view = nullptr;
    const QRect over = view ? view->geometry() : QRect();
    _frame->setUpdatesEnabled(!over.contains(_frame->geometry()));
    _sky_hidden = view && over.contains(rect());
    _backdrop->setUpdatesEnabled(!_sky_hidden);
}

void MainScreen::start_frame_loop() {
    _loop->start(16);
}

void MainScreen::frame(double delta) {
    game.frame(delta);
    if (!_sky_hidden) _backdrop->advance(delta);
    // However a flight's screen closes, its bed gives way to the planet's.
    _sound.flight_opened(qobject_cast<SpaceScreen*>(modal()) != nullptr);
    if (auto* view = qobject_cast<ModalView*>(modal())) view->frame(delta);
    // What a tab runs in real time waits while the window is behind others or hidden: the player
    // can neither see nor answer it.
    if (_app_state == Qt::ApplicationActive && isVisible() && !isMinimized())
        if (auto it = tab_nodes.find(current); it != tab_nodes.end()) it->second->frame(delta);
}

void MainScreen::app_state_changed(Qt::ApplicationState state) {
    const Qt::ApplicationState before = _app_state;
    _app_state = state;
    _sound.set_active(state == Qt::ApplicationActive);
    if ((state == Qt::ApplicationActive) != (before == Qt::ApplicationActive))
        for (const auto& [id, tab] : tab_nodes) tab->set_in_front(state == Qt::ApplicationActive);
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

void MainScreen::open_statistics() {
    StatsScreen::open(game, *this);
}
