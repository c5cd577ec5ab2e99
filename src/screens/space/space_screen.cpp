/*
 * Runs one mission as a full-screen modal around a SpaceSim that it owns and lends to its
 * SpaceView by pointer. A call of frame() counts the banner down, has the view step and draw the
 * flight, copies the flight's figures into the HUD, and opens the results once the flight has been
 * over long enough. Three pieces of state steer it: _view->paused holds the flight still,
 * _pause_panel says whether the pause layer is up, and _result_shown latches for good when the
 * outcome is booked. The flight is optional, so methods that touch it test _sim or run only after
 * such a test.
 */
#include "screens/space/space_screen.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>

#include "kit/icon.h"
#include "kit/metrics.h"
#include "kit/motion.h"
#include "kit/shell.h"
#include "kit/stat_bar.h"
#include "kit/ui.h"
#include "model/formats.h"
#include "model/game.h"
#include "screens/space/space_view.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// A full-screen layer over the flight that swallows every pointer event, dimmed by black at the
// given alpha, with its content placed by a rule of the layer's size.
class Cover : public QWidget {
  public:
    // The dim is a fraction from 0 to 1 that paintEvent turns into an 8-bit alpha: 0.6 gives 153,
    // and 0.55 gives 140 after rounding.
    Cover(QWidget* parent, double dim) : QWidget(parent), _dim(dim) {}
    // Positions the content by hand, since the cover itself has no layout. It may be empty, so
    // resizeEvent tests it; the code that makes a cover also calls it once directly.
    std::function<void(Cover*)> place;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, int(std::lround(_dim * 255))));
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (place) place(this);
    }
    // QWidget's own handlers ignore a mouse event, which passes it up to the parent. These four
    // accept it and do not call the base, so a press beside a panel's buttons ends here.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }

  private:
    double _dim;
};

// Qt skips such a widget when it looks for what lies under the pointer, so a steering drag that
// begins on a bar or label still reaches the flight view beneath.
void see_through(QWidget* w) {
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The other colour of the low-hull blink; _update_hud swaps it with UI::RED.
const QColor HULL_BLINK = UI::hex("ffd060");

}  // namespace

// The order matters. The flight and the medal target come before the HUD's first update, which
// reads both, and the view is made before the HUD widgets because later siblings are stacked above
// earlier ones.
SpaceScreen::SpaceScreen(Game& game, Shell& shell, const std::string& id, int64_t seed,
                         QWidget* parent)
    : ModalView(parent), mission_id(id), _game(game), _shell(shell) {
    setObjectName(QStringLiteral("space_screen"));
    setFocusPolicy(Qt::StrongFocus);
    _sim = game.space.make_flight(id, seed);
    _medal_target = game.space.medal_target(id);

    _view = new SpaceView(this);
    _view->setObjectName(QStringLiteral("space_view"));
    // The view keeps this pointer into the optional's own storage, so _sim must not be reset or
    // assigned again while the view can still run or paint.
    if (_sim) _view->set_sim(&*_sim);
    // A planet that is not in the table leaves the view at its default tint.
    const auto planet = game.db.PLANETS.find(game.state().planet);
    if (planet != game.db.PLANETS.end()) _view->set_tint(QColor(qs(planet->second.tint)));
    _build_hud();
    // The flight stands still behind the opening banner. _end_banner releases it after
    // BANNER_TIME, or _close_pause does so earlier if the player pauses and resumes.
    _view->paused = true;
    if (_sim) {
        QString line = QString::fromUtf8("Drag to steer  ·  cannons fire automatically");
#if !defined(Q_OS_ANDROID) && !defined(Q_OS_IOS)
        // A desktop player has keys as well as the pointer.
        line += QString::fromUtf8(
            "\nKeys: arrows/WASD steer  ·  Q/E roll  ·  Space/B bomb  ·  P pause");
#endif
        // This has to follow _build_hud, because _show_banner fills _banner and then calls _place,
        // which measures all the HUD widgets.
        _show_banner(qs(_sim->mission().name), line, BANNER_TIME);
    }
    // The remembered figures start at -1, so this first call writes the real texts over the
    // placeholders such as "BOMB x0" before anything is seen.
    _update_hud();

    // A phone sent to the background (or a desktop app hidden) must not keep flying.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        // With this screen as the connection's context, Qt drops the connection when the screen is
        // destroyed, so a later state change cannot call into it.
        if (s != Qt::ApplicationActive) on_away();
    });
}

SpaceScreen::~SpaceScreen() = default;

// ---------------------------------------------------------------- the HUD

void SpaceScreen::_build_hud() {
    _shield = UI::stat_bar(1.0, -1, UI::CYAN, 14);
    _hull = UI::stat_bar(1.0, -1, UI::RED, 14);
    _score = UI::lbl(QStringLiteral("0"), 28, UI::ACCENT);
    _score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _hits = UI::lbl(QString(), UI::TINY, UI::TEXT);
    _hits->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _boss_label = UI::kicker(QString(), UI::hex("ff8080"));
    _boss_bar = UI::stat_bar(1.0, -1, UI::hex("ff5060"), 10);
    // The casts give the braced list a single element type. These widgets only show something, so
    // all of them let the pointer through, unlike the three buttons made below.
    for (QWidget* w : {static_cast<QWidget*>(_shield), static_cast<QWidget*>(_hull),
                       static_cast<QWidget*>(_score), static_cast<QWidget*>(_hits),
                       static_cast<QWidget*>(_boss_label), static_cast<QWidget*>(_boss_bar)}) {
        w->setParent(this);
        see_through(w);
    }
    _shield->setObjectName(QStringLiteral("shield_bar"));
    _hull->setObjectName(QStringLiteral("hull_bar"));
    _boss_label->hide();
    _boss_bar->hide();

    _pause_btn = UI::btn(
        QStringLiteral("II"), [this] { toggle_pause(); }, UI::SMALL, UI::BUTTON_PAGE);
    _pause_btn->setParent(this);
    _pause_btn->setObjectName(QStringLiteral("pause_button"));
    _roll = UI::btn(
        QStringLiteral("ROLL"),
        [this] {
            // The buttons exist even when there is no flight, hence the test here and in the
            // bomb's handler.
            if (_sim) _sim->barrel_roll();
        },
        UI::SMALL, UI::BUTTON_THUMB);
    UI::accent(_roll, UI::CYAN);
    _roll->setParent(this);
    _bomb = UI::btn(
        QStringLiteral("BOMB x0"),
        [this] {
            if (_sim) _sim->fire_bomb();
        },
        UI::SMALL, UI::BUTTON_THUMB);
    UI::accent(_bomb, UI::ORANGE);
    _bomb->setParent(this);

    _banner = UI::vbox(nullptr, 4);
    _banner->setParent(this);
    _banner->setObjectName(QStringLiteral("banner"));
    // A drag begun on the banner reaches the view, which records it while paused. It is then
    // already held when the first step of the flight reads it.
    see_through(_banner);
    _banner->hide();
    // Sizes taken at one scale are wrong at the next, as the window's tabs know: the HUD takes
    // its fonts and heights again and is laid out anew.
    Metrics::on_scale(this, [this] { _restyle(); });
}

// Runs when the scale changes. It renews the fonts and minimum heights first, then rebuilds the
// banner and the pause panel, whose contents are made from scratch, and lays out last.
void SpaceScreen::_restyle() {
    _shield->set_bar_height(UI::px(14));
    _hull->set_bar_height(UI::px(14));
    _boss_bar->set_bar_height(UI::px(10));
    // The same 60 is the lower limit _place uses for the width of the shield and hull bars.
    for (StatBar* b : {_shield, _hull, _boss_bar}) b->setMinimumWidth(UI::px(60));
    _score->setFont(UI::label_font(28));
    _hits->setFont(UI::label_font(UI::TINY));
    _boss_label->setFont(UI::head_font(UI::TINY - 1));
    _pause_btn->reset_faces();
    _pause_btn->setFont(UI::bold_font(UI::SMALL));
    _pause_btn->set_min_height(UI::px(56));
    for (Button* b : {_roll, _bomb}) {
        b->reset_faces();
        b->setFont(UI::bold_font(UI::SMALL));
        b->set_min_height(UI::px(96));
    }
    // The accents go on after reset_faces has run in the loop above, so the colours set last are
    // the ones that stand.
    UI::accent(_roll, UI::CYAN);
    UI::accent(_bomb, UI::ORANGE);
    // Rebuilt with the time it has left: a banner with 0.7 s to go runs 0.7 s more, and one
    // already fading is left alone. It comes before the panel's renewal because _show_banner reads
    // _pause_panel to decide whether the banner stays hidden.
    if (_banner_left > 0.0) _show_banner(_banner_title, _banner_line, _banner_left);
    if (_pause_panel) {
        // Made again at the new scale; the flight stays paused through it.
        QWidget* p = _pause_panel;
        _pause_panel = nullptr;
        p->hide();
        p->deleteLater();
        _open_pause();
    }
    // Last, since it works from size hints that depend on the fonts and heights set above.
    _place();
}

// Lays the HUD out from the right edge inward. Taking UI::px as 1:1 and a width of 720, the pause
// button starts at 644; a score column of 150 then starts at 484, and the bars get 484 - 10 - 16 =
// 458 from the left margin. It reads only current sizes, so it can be called at any time after
// _build_hud.
void SpaceScreen::_place() {
    const int w = width(), h = height();
    _view->setGeometry(rect());
    const int m = UI::px(16), top = UI::px(40);
    const int pw = UI::px(60), ph = UI::px(56);
    _pause_btn->setGeometry(w - m - pw, top, pw, ph);
    // The score column is as wide as a six-figure score needs, the bars take the rest.
    const int sw = std::max(_score->sizeHint().width(),
                            UI::text_width(_score->font(), QStringLiteral("888,888")));
    // The hits line gets a fixed reserve too, so the bars do not shift as the count gains digits.
    const int hw = UI::text_width(_hits->font(), QStringLiteral("HITS 888 / 888"));
    const int col = std::max(sw, hw);
    const int cx = w - m - pw - UI::px(10) - col;
    const int sh = _score->sizeHint().height(), hh = _hits->sizeHint().height();
    // Centres the score and hits on the pause button: heights of 34 and 16 beside a button of 56
    // start 3 lower. A stack taller than the button starts level with it, because the offset is
    // held at zero or more.
    const int col_top = top + std::max(0, (ph - sh - hh) / 2);
    _score->setGeometry(cx, col_top, col, sh);
    _hits->setGeometry(cx, col_top + sh, col, hh);
    const int bw = std::max(UI::px(60), cx - UI::px(10) - m);
    const int b1 = _shield->sizeHint().height(), b2 = _hull->sizeHint().height();
    const int bars_top = top + std::max(0, (ph - b1 - UI::px(3) - b2) / 2);
    _shield->setGeometry(m, bars_top, bw, b1);
    _hull->setGeometry(m, bars_top + b1 + UI::px(3), bw, b2);
    // The boss row goes below the lower of the pause button and the score column, so large fonts
    // push it down instead of running into it.
    const int row_bottom = top + std::max({ph, col_top - top + sh + hh});
    const int kh = _boss_label->sizeHint().height();
    _boss_label->setGeometry(m, row_bottom + UI::px(4), w - 2 * m, kh);
    _boss_bar->setGeometry(m, row_bottom + UI::px(8) + kh, w - 2 * m,
                           _boss_bar->sizeHint().height());

    const int rw = UI::px(150), rh = UI::px(96);
    // Both buttons start 130 above the bottom edge and are 96 high, which leaves 34 free below
    // them.
    _roll->setGeometry(m, h - UI::px(130), rw, rh);
    _bomb->setGeometry(w - m - rw, h - UI::px(130), rw, rh);

    const int bnw = std::min(UI::px(600), w - 2 * m);
    // A layout without height-for-width answers -1, and then the size hint serves. The wrapped
    // banner lines need the height for this exact width, or their last line would be cut.
    const int bnh = _banner->layout()->heightForWidth(bnw) > 0
                        ? _banner->layout()->heightForWidth(bnw)
                        : _banner->sizeHint().height();
    _banner->setGeometry((w - bnw) / 2, int(0.32 * h), bnw, bnh);
}

QRect SpaceScreen::notice_area() const {
    const int gap = UI::px(8);
    // The boss bar's place counts even while the bar is hidden, so a notice does not have to move
    // when a boss arrives.
    int top = std::max(_boss_bar->geometry().bottom(), _pause_btn->geometry().bottom());
    if (_banner->isVisible()) top = std::max(top, _banner->geometry().bottom());
    int bottom = _roll->geometry().top();
    for (QWidget* cover : {static_cast<QWidget*>(_pause_panel), static_cast<QWidget*>(_results)}) {
        if (!cover) continue;
        // What a cover holds is its one child stack or panel.
        for (QWidget* w : cover->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            top = std::max(top, w->geometry().bottom());
    }
    // Over the results the buttons below are covered and out of play.
    if (_results) bottom = height();
    // Too little room gives an empty rectangle. With a gap of 8, a top of 500 and a bottom of 516
    // leave nothing; a bottom of 600 gives a height of 84.
    if (bottom - gap <= top + gap) return {};
    return {0, top + gap, width(), bottom - top - 2 * gap};
}

void SpaceScreen::resizeEvent(QResizeEvent* e) {
    ModalView::resizeEvent(e);
    _place();
}

// Copies the flight's state into the widgets after a step. Texts for score, hits and bombs are
// written only when the number differs from the one last shown.
void SpaceScreen::_update_hud() {
    if (!_sim) return;
    const SpaceSim& s = *_sim;
    // The divisor is at least 1, so a ship with no shield at all shows an empty bar instead of
    // dividing by zero.
    _shield->set_value(s.shield() / std::max(1.0, s.shield_max()));
    _hull->set_value(s.hull() / std::max(1.0, s.hull_max()));
    // Strictly below 30 %: at 30 % exactly the bar holds steady red.
    const bool low = s.hull() < LOW_HULL * s.hull_max();
    // The colour changes every 200 ms: at 0.5 s the count is 2, even, and the bar is red; at 0.75
    // s it is 3, odd, and it turns yellow. The clock also runs while the flight is paused.
    const bool odd = (static_cast<int64_t>(_run_t * 1000.0) / 200) % 2 == 1;
    _hull->set_color(low && odd ? HULL_BLINK : UI::RED);
    // A low hull is marked in words as well, and holds still with reduced motion.
    _hull->set_mark(low ? QStringLiteral("LOW") : QString());
    // Placed after the blink so that it overrides whichever colour was chosen above.
    if (Motion::reduced()) _hull->set_color(UI::RED);
    if (s.score() != _shown_score) {
        _shown_score = s.score();
        _score->setText(qs(Game::fmt_num(s.score())));
    }
    if (s.hits() != _shown_hits) {
        _shown_hits = s.hits();
        _hits->setText(qs(strf("HITS %lld / %d", static_cast<long long>(s.hits()), _medal_target)));
        // The target is fixed for the flight, so the colour can change only when the hits do and
        // belongs in this branch.
        _hits->set_color(s.hits() >= _medal_target ? UI::ACCENT : UI::TEXT);
    }
    const Enemy* boss = s.boss();
    // A boss at depth 100 has just become fully opaque by SpaceView::fade_in, so its name and bar
    // appear once it has finished fading in.
    const bool near = boss && boss->z < 100.0;
    if (near) {
        static const char* NAMES[] = {"Pirate Gunship", "Raider Carrier", "Dreadnought"};
        // Indexed by the numeric value of the boss kind, so the list must keep the order of
        // BossKind and gain a name with any new kind.
        QString text = QString::fromLatin1(NAMES[static_cast<int>(boss->kind)]);
        if (boss->shielded) text += QString::fromUtf8("  ·  destroy the turrets");
        _boss_label->setText(text);
        _boss_bar->set_value(boss->maxhp > 0.0 ? boss->hp / boss->maxhp : 0.0);
    }
    // Outside the branch above, so the row also disappears once the boss is gone.
    _boss_label->setVisible(near);
    _boss_bar->setVisible(near);
    // Both action buttons go dead when the flight is over, while its last explosions still play.
    _roll->setEnabled(s.roll_cd() <= 0.0 && !s.over());
    const int64_t bombs = s.bombs_left();
    if (bombs != _shown_bombs) {
        _shown_bombs = bombs;
        _bomb->setText(qs(strf("BOMB x%lld", static_cast<long long>(bombs))));
    }
    _bomb->setEnabled(bombs > 0 && !s.over());
}

// ---------------------------------------------------------------- the frame

void SpaceScreen::frame(double delta) {
    if (!_sim) return;
    // A NaN, infinite or negative time would spoil the running clock and the banner's countdown,
    // so it counts as no time at all.
    if (!std::isfinite(delta) || delta < 0.0) delta = 0.0;
    // Hidden or covered by another modal: the player can neither see nor answer the flight.
    if (!isVisible() || _shell.modal() != this) return;
    _run_t += delta;
    if (_banner_left > 0.0) {
        // This counts down under the pause panel as well; _end_banner then leaves the flight
        // paused.
        _banner_left -= delta;
        if (_banner_left <= 0.0) _end_banner();
    }
    _view->frame(delta);
    _update_hud();
    // An ended flight goes on being stepped because toggle_pause and on_away no longer stop it.
    // That is what lets end_t pass RESULTS_AFTER.
    if (_sim->over() && _sim->end_t() > RESULTS_AFTER && !_result_shown) _show_results();
}

// ---------------------------------------------------------------- banner

void SpaceScreen::_show_banner(const QString& title, const QString& line, double seconds) {
    // Kept so that _restyle can build the same banner again at another scale.
    _banner_title = title;
    _banner_line = line;
    UI::clear(_banner);
    Label* t = UI::add(_banner, UI::lbl(title, 40, UI::ACCENT, true));
    t->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label* l = UI::add(_banner, UI::lbl(line, UI::SMALL, UI::TEXT, true));
    l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Qt deletes the old effect here, so a banner set up during a fade starts at full strength.
    _banner->setGraphicsEffect(nullptr);
    // Under the pause panel the banner waits, hidden, for the panel to close.
    _banner->setVisible(!_pause_panel);
    _banner->raise();
    _banner_left = seconds;
    // The new labels change the height the banner needs, so the layout is done again.
    _place();
}

void SpaceScreen::_end_banner() {
    // Zero also tells _close_pause not to bring the banner back and _restyle not to rebuild it.
    _banner_left = 0.0;
    // Once the results are up the banner has nothing left to start.
    if (_result_shown) return;
    // If the player has paused meanwhile, the flight stays stopped and _close_pause releases it
    // later.
    if (!_pause_panel) _view->paused = false;
    // The flight already runs while the words fade for 400 ms. The banner takes ownership of the
    // effect, and the animation deletes itself when it stops.
    auto* fx = new QGraphicsOpacityEffect(_banner);
    fx->setOpacity(1.0);
    _banner->setGraphicsEffect(fx);
    auto* fade = new QPropertyAnimation(fx, "opacity", _banner);
    fade->setDuration(400);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QPointer<QWidget> banner = _banner;
    connect(fade, &QAbstractAnimation::finished, _banner, [banner] {
        if (!banner) return;
        banner->hide();
        banner->setGraphicsEffect(nullptr);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---------------------------------------------------------------- pause

void SpaceScreen::toggle_pause() {
    if (_result_shown || !_sim) return;
    if (_pause_panel) {
        _close_pause();
        return;
    }
    // A flight that has ended plays out its last explosions and goes to the results: there is
    // nothing left to pause, and nothing to abort.
    if (_sim->over()) return;
    _open_pause();
}

// Builds the panel from scratch. Callers make sure that none is open, since _pause_panel holds
// just one and an earlier cover would be left on the screen.
void SpaceScreen::_open_pause() {
    _view->paused = true;
    // The banner's words would run through the panel's "Paused".
    _banner->hide();
    auto* cover = new Cover(this, 0.6);
    cover->setObjectName(QStringLiteral("pause_panel"));
    QWidget* stack = UI::vbox(cover, 14);
    Label* title = UI::add(stack, UI::lbl(QStringLiteral("Paused"), 40, UI::ACCENT));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Button* resume = UI::add(stack, UI::btn(
                                        QStringLiteral("Resume"), [this] { toggle_pause(); },
                                        UI::SMALL, UI::BUTTON_BAR));
    resume->setObjectName(QStringLiteral("resume"));
    UI::accent(resume, UI::GREEN);
    Button* abort = UI::add(stack, UI::btn(
                                       QStringLiteral("Abort mission"), [this] { abort_mission(); },
                                       UI::SMALL, UI::BUTTON_BAR));
    abort->setObjectName(QStringLiteral("abort"));
    UI::accent(abort, UI::RED);
    Label* keys = UI::add(
        stack, UI::lbl(QString::fromUtf8("Keys: arrows/WASD steer · Q/E roll · Space/B bomb"),
                       UI::TINY, UI::DIM, true));
    keys->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The stack is at most 420 wide with 16 kept free on both sides, so a cover 400 wide gives 368
    // at a 1:1 scale. Holding the bare pointer is sound because the stack is the cover's child.
    cover->place = [stack](Cover* c) {
        const int w = std::min(UI::px(420), c->width() - 2 * UI::px(16));
        const int h = stack->layout()->hasHeightForWidth() ? stack->layout()->heightForWidth(w)
                                                           : stack->sizeHint().height();
        stack->setGeometry((c->width() - w) / 2, int(0.35 * c->height()), w, h);
    };
    cover->setGeometry(rect());
    // Qt holds back the resize event of a widget that is not shown yet, so the content is placed
    // by hand before the cover appears.
    cover->place(cover);
    cover->show();
    cover->raise();
    _pause_panel = cover;
}

void SpaceScreen::_close_pause() {
    if (QWidget* p = _pause_panel) {
        // Cleared at once, because the widget lives on until the event loop deletes it. Until then
        // the QPointer would still be set and the screen would count as paused.
        _pause_panel = nullptr;
        p->hide();
        // Deferred, because this can run inside the click of the panel's own Resume button, which
        // must outlive its handler.
        p->deleteLater();
    }
    // During the banner the flight starts at once; the banner, shown again, fades on its own
    // time.
    if (!_result_shown) _view->paused = false;
    if (_banner_left > 0.0 && !_result_shown) _banner->show();
}

void SpaceScreen::abort_mission() {
    if (_result_shown || !_sim) return;
    // The panel is taken down here and not through _close_pause, which would set the flight
    // running again.
    if (QWidget* p = _pause_panel) {
        _pause_panel = nullptr;
        p->hide();
        p->deleteLater();
    }
    // A flight that has already ended keeps its outcome: abort only ends a running one.
    _sim->abort();
    // An abort goes to the results directly, without the wait that frame() keeps after a natural
    // end.
    _show_results();
}

// Keys and drag are let go first, even when there is nothing to pause, because their release may
// be delivered elsewhere and the ship would keep steering.
void SpaceScreen::on_away() {
    _view->release_keys();
    _view->drag_end();
    if (_result_shown || !_sim || _sim->over() || _pause_panel) return;
    // The flight stops at once; the panel comes at the end of the event, since the window may be
    // in the middle of hiding or closing, when no widget can be made.
    _view->paused = true;
    QTimer::singleShot(0, this, [this] {
        // Everything is tested again, since things may have changed before the timer fires. One
        // loss of focus can also arrive as several events and queue several timers; the first
        // opens the panel and the others find it there.
        if (!_result_shown && !_sim->over() && !_pause_panel) _open_pause();
    });
}

// It answers true even when toggle_pause declines during the last explosions. The back action
// therefore cannot close the screen between the end of a flight and its booking.
bool SpaceScreen::go_back() {
    if (_result_shown) return false;
    toggle_pause();
    return true;
}

// ---------------------------------------------------------------- results

void SpaceScreen::_show_results() {
    if (_result_shown || !_sim) return;
    // The latch is set before anything else, so nothing called from here on can start a second
    // booking or open the pause panel.
    _result_shown = true;
    finished = true;
    _view->paused = true;
    _view->release_keys();
    _view->drag_end();
    _banner_left = 0.0;
    _banner->hide();
    // The flight's own buttons are out of play under the results.
    for (Button* b : {_pause_btn, _roll, _bomb}) b->hide();

    // Booked before anything is shown, and only here, so a flight pays once.
    _rewards = _game.space.finish_mission(mission_id, _sim->result());
    // An error is reported as a toast and the results are shown all the same.
    if (!_rewards.error.empty()) _shell.toast(_rewards.error);

    // Any final state other than won is presented as a failed mission.
    const bool won = _sim->state() == FlightState::won;
    const QColor tone = won ? UI::GREEN : UI::RED;
    auto* cover = new Cover(this, 0.55);
    cover->setObjectName(QStringLiteral("results"));
    auto* panel = new Panel(cover);
    BoxStyle box = UI::_box(UI::hex("0b121c"), tone, 18, 22, 2);
    box.border_top = UI::px(5);
    panel->set_box(box);
    panel->layout()->setSpacing(UI::px(10));

    UI::add(panel,
            UI::lbl(won ? QStringLiteral("Mission Complete") : QStringLiteral("Mission Failed"), 38,
                    tone, true))
        ->setObjectName(QStringLiteral("results_title"));
    UI::add(panel, UI::lbl(qs(_sim->mission().name), UI::SMALL, UI::DIM, true));

    auto* table = new QWidget;
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(UI::px(20));
    grid->setVerticalSpacing(UI::px(4));
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("Score"), qs(Game::fmt_num(_sim->score()))},
        {QStringLiteral("Hits"),
         qs(strf("%lld  (medal at %d)", static_cast<long long>(_sim->hits()), _medal_target))},
        {QStringLiteral("Shots deflected"), qs(Game::fmt_num(_sim->deflected()))},
        {QStringLiteral("Torpedoes used"), qs(Game::fmt_num(_sim->bombs_used()))},
    };
    int r = 0;
    for (const auto& [label, value] : rows) {
        grid->addWidget(UI::lbl(label, UI::SMALL, UI::DIM), r, 0);
        grid->addWidget(UI::lbl(value, UI::SMALL, UI::TEXT), r, 1);
        ++r;
    }
    // The values' column takes the spare width, which keeps the labels at their natural size.
    grid->setColumnStretch(1, 1);
    UI::add(panel, table);

    if (_rewards.medal) {
        QWidget* row = UI::hbox(panel, 10);
        row->setObjectName(QStringLiteral("medal_row"));
        UI::add(row, Icon::make(QStringLiteral("star"), UI::ACCENT, UI::px(34)));
        UI::add(row, UI::lbl(QStringLiteral("Medal earned!"), UI::FONT, UI::ACCENT), 1);
    }
    // The temporary string behind c_str() lasts until the end of the whole expression, so strf can
    // still read it. Without a fee the text is empty and the reward line simply ends after the XP.
    const std::string fee =
        _rewards.fee > 0 ? strf("   ·   repairs -%s cr", Game::fmt_num(_rewards.fee).c_str()) : "";
    UI::add(panel, UI::lbl(qs(strf("+%s cr   ·   +%lld Pilot XP%s",
                                   Game::fmt_num(_rewards.credits).c_str(),
                                   static_cast<long long>(_rewards.xp), fee.c_str())),
                           UI::SMALL, UI::ACCENT, true))
        ->setObjectName(QStringLiteral("reward_line"));
    if (!_rewards.items.empty()) {
        QStringList names;
        for (const std::string& n : _rewards.items) names << qs(n);
        UI::add(panel, UI::lbl(QStringLiteral("Salvage: ") + names.join(QStringLiteral(", ")),
                               UI::TINY, UI::TEXT, true));
    }
    if (_rewards.first) {
        // The second sentence only when there is a next mission for this win to open.
        const auto& missions = _game.db.MISSIONS;
        const bool opens = std::any_of(missions.begin(), missions.end(), [this](const Mission& m) {
            return m.requires_id == mission_id;
        });
        UI::add(panel, UI::lbl(opens ? QStringLiteral("First clear! The next mission is unlocked.")
                                     : QStringLiteral("First clear!"),
                               UI::TINY, UI::GREEN, true))
            ->setObjectName(QStringLiteral("first_clear"));
    }
    // The cast relies on Panel using a box layout. The stretch takes up spare height, so the
    // button sits at the panel's lower edge.
    static_cast<QBoxLayout*>(panel->layout())->addStretch(1);
    Button* back = UI::add(panel, UI::btn(
                                      QStringLiteral("Return to starport"),
                                      [this] { _shell.close_modal(); }, UI::SMALL, UI::BUTTON_BAR));
    back->setObjectName(QStringLiteral("return"));
    UI::accent(back, UI::TEAL);

    // Normally the panel takes the height between 22 % and 82 %. In a window 1000 high that is 220
    // to 820; if the text needs 900 the panel moves up to start at 100, and if it needs 1200 it
    // starts at 0 and is held to 1000.
    cover->place = [panel](Cover* c) {
        const int h = c->height();
        const int m = UI::px(30);
        const int top = int(0.22 * h), bottom = int(0.18 * h);
        // A short window grows the panel rather than cutting its last lines.
        const int need = panel->layout()->totalHeightForWidth(c->width() - 2 * m);
        int ph = std::max(h - top - bottom, need);
        int y = top;
        if (y + ph > h) y = std::max(0, h - ph);
        panel->setGeometry(m, y, c->width() - 2 * m, std::min(ph, h));
    };
    cover->setGeometry(rect());
    cover->place(cover);
    cover->show();
    cover->raise();
    _results = cover;
}

// ---------------------------------------------------------------- keys and the window

void SpaceScreen::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Back) {
        // The window's back action decides: pause before the results, close on them.
        e->ignore();
        return;
    }
    e->accept();
    // Held keys repeat, and without this test a held Space would drop one bomb after another.
    // Steering needs no repeats, as the view remembers which keys are down.
    if (e->isAutoRepeat() || !_sim) return;
    // The view takes the steering keys first and reports whether the key was one; none of them
    // appears in the switch below.
    if (_view->press_key(key)) return;
    switch (key) {
        case Qt::Key_Q:
        case Qt::Key_E:
        case Qt::Key_Shift:
            _sim->barrel_roll();
            break;
        case Qt::Key_B:
        case Qt::Key_Space:
            _sim->fire_bomb();
            break;
        case Qt::Key_P:
            toggle_pause();
            break;
        default:
            // An unused key is handed on to the parent, which may have its own use for it.
            e->ignore();
    }
}

void SpaceScreen::keyReleaseEvent(QKeyEvent* e) {
    // Auto-repeat also sends releases while the key is still down; acting on them would make the
    // ship stutter.
    if (!e->isAutoRepeat()) _view->release_key(e->key());
    e->accept();
}

void SpaceScreen::focusOutEvent(QFocusEvent* e) {
    ModalView::focusOutEvent(e);
    // A key let go of while another widget or window has the keys never arrives here.
    _view->release_keys();
}

void SpaceScreen::showEvent(QShowEvent* e) {
    ModalView::showEvent(e);
    // Keys arrive only at the focused widget, so the screen takes the focus as soon as it is
    // shown.
    setFocus(Qt::OtherFocusReason);
    _place();
}

void SpaceScreen::hideEvent(QHideEvent* e) {
    ModalView::hideEvent(e);
    // The focus goes back to the parent only if this screen still has it, so focus already moved
    // elsewhere is not pulled away.
    if (parentWidget() && hasFocus()) parentWidget()->setFocus(Qt::OtherFocusReason);
    on_away();
}

bool SpaceScreen::event(QEvent* e) {
    // There is no return here: the pause is an extra, and the base class still gets the event.
    if (e->type() == QEvent::WindowDeactivate) on_away();
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
        e->type() == QEvent::MouseMove) {
        // Nothing under the flight reacts to a touch that reaches the screen itself.
        e->accept();
        return true;
    }
    return ModalView::event(e);
}
