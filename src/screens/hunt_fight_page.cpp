/*
 * Runs the fight view of the hunt tab, from the start of a fight to the move to loot or back to
 * the list. A fight has to be started before the view is built, because building reads the running
 * fight. Frames then advance the fight in small steps and refresh the bars and buttons at
 * intervals, while the fight's own signals feed the log, the arena and the ending. Buttons act on
 * the fight directly and refresh at once. Widgets and fight are released separately, so the code
 * that runs later checks for either being gone.
 */
#include "screens/hunt_fight_page.h"

#include <QBoxLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/game_look.h"
#include "kit/shell.h"
#include "kit/ui.h"
#include "model/game.h"
#include "screens/arena.h"
#include "screens/hunt_tab.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The arguments go through C varargs, so a std::string must be passed as c_str() and each type
// must match its format. Text beyond 319 bytes is cut off.
QString qsf(const char* fmt, auto... args) {
    char buf[320];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return QString::fromUtf8(buf);
}

// Drops the fraction toward zero, so 99.9 shows as 99 and 0.7 as 0.
int whole(double v) {
    return static_cast<int>(std::trunc(v));
}

const QString DOT = QString::fromUtf8("  \xC2\xB7  ");

}  // namespace

HuntFightPage::HuntFightPage(HuntTab& tab) : _tab(tab), game(tab.game) {}

// Both handlers capture this page, so they must be cut off before it goes.
HuntFightPage::~HuntFightPage() {
    _fight_event.disconnect();
    _fight_finished.disconnect();
}

// Clears the pointers only and deletes no widget. _update, _fill_log and _show_paused test them
// and do nothing until build has made new ones.
void HuntFightPage::forget_widgets() {
    _pools = {};
    _arena = nullptr;
    _c_hp_text = _log = _paused = nullptr;
    _c_hp_bar = _stun_bar = _swing_bar = nullptr;
    _b_power = _b_aimed = _b_stim = _b_eat = _b_flee = nullptr;
}

QColor HuntFightPage::_tone_color(CombatTone tone, std::string_view dtype) const {
    switch (tone) {
        case CombatTone::dim:
            return UI::DIM;
        case CombatTone::accent:
            return UI::ACCENT;
        case CombatTone::red:
            return UI::RED;
        case CombatTone::green:
            return UI::GREEN;
        case CombatTone::dtype:
            if (auto it = game.db.DAMAGE_TYPES.find(std::string(dtype));
                it != game.db.DAMAGE_TYPES.end())
                return QColor(qs(it->second.color));
            // A damage type the database does not know falls back to the plain text colour.
            return UI::TEXT;
        case CombatTone::text:
            break;
    }
    return UI::TEXT;
}

QString HuntFightPage::_weapon_type_text(const Item& w) const {
    return qs(
        game.db.weapon_type_text(game.gear.weapon_dtype(w).name(), game.gear.weapon_quals(w)));
}

bool HuntFightPage::live() const {
    return _tab.mode() == HuntTab::Mode::fight && _fight && _fight->on() && _tab.isVisible() &&
           !_tab.shell().modal();
}

void HuntFightPage::frame(double delta) {
    if (!_fight || !_tab.isVisible() || _tab.shell().modal()) return;
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(delta > 0.0)) return;
    // A frame this long was a stall or a pause of the program: no one could answer the fight.
    if (delta > MAX_FRAME) delta = MAX_STEP;
    // Advanced before the check below, so the scene keeps moving after the fight has ended.
    if (_arena) _arena->advance(delta);
    if (!_fight->on()) return;
    double left = delta;
    // A step can end the fight, so its state is tested again before each one. A delta of 2.5 times
    // MAX_STEP makes two full steps and a half one; the small threshold keeps a rounding remainder
    // from becoming a step of its own.
    while (left > 1e-9 && _fight && _fight->on()) {
        const double dt = std::min(left, MAX_STEP);
        _fight->step(dt);
        left -= dt;
    }
    _since_update += delta;
    if (_since_update >= UPDATE_EVERY) {
        _since_update = 0.0;
        _update();
    }
}

// Returns true only when a new fight is in place and connected; on false the player has been told
// by a toast and any earlier fight is still held.
bool HuntFightPage::start(const std::string& creature_id) {
    // The list may have been rolled anew while the question stood open: ask again.
    const Creature* c = game.hunting.find_creature(creature_id);
    if (!c) {
        _tab.toast(QStringLiteral("That creature has moved on."));
        return false;
    }
    _species = c->species;
    std::unique_ptr<Combat> f = game.hunting.start_fight(creature_id);
    if (!f) {
        _tab.toast(QStringLiteral("That creature has moved on."));
        return false;
    }
    // The old fight is let go only now that the new one exists, and its handlers are disconnected
    // before _fight is replaced.
    drop();
    _fight = std::move(f);
    // Marks timers left by an earlier fight as stale: one that captured 4 finds 5 here and does
    // nothing.
    ++_serial;
    _since_update = 0.0;
    _fight_event = _fight->event.connect([this](const CombatEvent& e) { _on_event(e); });
    _fight_finished = _fight->finished.connect([this](CombatState r) { _on_finished(r); });
    return true;
}

// Disconnects first, so that nothing reaches the page while the fight is being destroyed. The
// widgets stay as they are.
void HuntFightPage::drop() {
    _fight_event.disconnect();
    _fight_finished.disconnect();
    _fight.reset();
}

// ---------------------------------------------------------------- the fight view

void HuntFightPage::build() {
    HuntTab& tab = _tab;
    // Needs a fight from a successful start; there is no null check here.
    const Combat& f = *_fight;
    QWidget* head = UI::hbox(&tab, 10);
    Label* title = UI::add(head, UI::lbl(qsf("%s  L%d%s", f.stats().name.c_str(), f.creature().lvl,
                                             f.stats().elite ? "  ELITE" : ""),
                                         28, UI::ACCENT));
    title->setObjectName(QStringLiteral("fight_title"));
    UI::expand(title);
    _c_hp_text = UI::add(head, HuntWidgets::right_aligned(UI::lbl({}, UI::SMALL)));
    _c_hp_text->setObjectName(QStringLiteral("creature_hp"));
    _c_hp_bar = UI::add(&tab, UI::stat_bar(1, -1, UI::RED, 16));

    const Item w = game.gear.weapon();
    // The stun bar is made only for a stun weapon, and its presence is what makes _update add the
    // stun percentage to the health text.
    if (game.gear.weapon_dtype(w) == Damage::stun) {
        _stun_bar = UI::add(&tab, UI::stat_bar(0, -1, HuntWidgets::stun_color(game.db), 10));
        _stun_bar->setObjectName(QStringLiteral("stun_bar"));
    }
    // Above 1 the line is green, below 1 accent and at exactly 1 dim; 1.25 reads "x1.25 vs this
    // creature".
    const double mult = f.resist_mult(game.gear.weapon_dtype(w).name());
    Label* wl = UI::add(&tab, UI::lbl(QStringLiteral("Your weapon: ") + _weapon_type_text(w) + DOT +
                                          qsf("x%.2f vs this creature", mult),
                                      UI::TINY,
                                      mult > 1.0   ? UI::GREEN
                                      : mult < 1.0 ? UI::ACCENT
                                                   : UI::DIM));
    wl->setObjectName(QStringLiteral("weapon_line"));

    _arena = UI::add(&tab, new Arena(game.db), 1);
    _arena->setMinimumHeight(UI::px(420));
    _arena->set_species(_species);
    _arena->set_weapon_speed(f.fighter().weapon.speed);
    if (auto it = game.db.PLANETS.find(game.world.planet()); it != game.db.PLANETS.end())
        _arena->set_tint(QColor(qs(it->second.tint)));
    // A view built after the fight was won has missed _on_finished, so the fallen creature is set
    // here too. A subdued one is not shown dead.
    _arena->set_dead(!f.on() && f.state() == CombatState::won && !f.subdued());
    // The fight stands still while the window is not the player's (the frames skip it): the scene
    // says so, rather than looking frozen.
    auto* over = new QVBoxLayout(_arena);
    _paused = UI::lbl(QStringLiteral("Paused"), 40, UI::ACCENT);
    _paused->setObjectName(QStringLiteral("fight_paused"));
    // The label lies over the arena, so mouse events must pass through it.
    _paused->setAttribute(Qt::WA_TransparentForMouseEvents);
    over->addWidget(_paused, 0, Qt::AlignCenter);
    _show_paused();

    Panel* log_card = UI::card(&tab);
    log_card->setMinimumHeight(UI::px(150));
    _log = UI::add(log_card, UI::lbl({}, UI::TINY, UI::TEXT, true));
    _log->setObjectName(QStringLiteral("fight_log"));
    _log->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The stretch takes up the spare height, keeping a short log at the top of the card. The cast
    // relies on the card having a box layout.
    static_cast<QBoxLayout*>(log_card->layout())->addStretch(1);

    QWidget* pools = UI::hbox(&tab, 14);
    QWidget* hp = UI::vbox(pools, 4);
    _pools.hp_text = UI::add(hp, UI::lbl({}, UI::TINY));
    _pools.hp_bar = UI::add(hp, UI::stat_bar(0, -1, UI::RED, 12));
    QWidget* ap = UI::vbox(pools, 4);
    _pools.ap_text = UI::add(ap, UI::lbl({}, UI::TINY));
    _pools.ap_bar = UI::add(ap, UI::stat_bar(0, -1, UI::ACCENT, 12));
    UI::expand(hp);
    UI::expand(ap);
    _swing_bar = UI::add(&tab, UI::stat_bar(0, -1, UI::TEAL, 5));
    _swing_bar->setObjectName(QStringLiteral("swing_bar"));

    _b_power = HuntWidgets::action_button(qsf("Power Strike\n%d AP", int(Combat::POWER_COST)),
                                          UI::ACCENT, [this] {
                                              // The buttons can still be there after the fight has
                                              // been dropped, hence the test. The update follows
                                              // at once instead of waiting for the next interval
                                              // in frame.
                                              if (_fight) _fight->power_shot();
                                              _update();
                                          });
    _b_aimed = HuntWidgets::action_button(qsf("Aimed Shot\n%d AP", int(Combat::AIMED_COST)),
                                          UI::TEAL, [this] {
                                              if (_fight) _fight->aimed_shot();
                                              _update();
                                          });
    _b_stim = HuntWidgets::action_button(QStringLiteral("Stimpack"), UI::GREEN, [this] {
        if (_fight) _fight->use_stim();
        _update();
    });
    _b_eat = HuntWidgets::action_button(QStringLiteral("Eat"), GameLook::FOOD_ORANGE, [this] {
        if (_fight) _fight->eat();
        _update();
    });
    _b_flee = HuntWidgets::action_button(QStringLiteral("Flee"), UI::RED, [this] {
        if (_fight) _fight->flee();
        _update();
    });
    _b_power->setObjectName(QStringLiteral("power"));
    _b_aimed->setObjectName(QStringLiteral("aimed"));
    _b_stim->setObjectName(QStringLiteral("stim"));
    _b_eat->setObjectName(QStringLiteral("eat"));
    _b_flee->setObjectName(QStringLiteral("flee"));
    HuntWidgets::even_row(&tab, {_b_power, _b_aimed});
    HuntWidgets::even_row(&tab, {_b_stim, _b_eat, _b_flee});

    // The log and the bars were made empty; these two calls give them their first contents.
    _fill_log();
    _update();
}

void HuntFightPage::set_in_front(bool in_front) {
    _in_front = in_front;
    _show_paused();
}

void HuntFightPage::_show_paused() {
    // A fight that is over is not paused, so the label stays hidden then, even with the window in
    // the background.
    if (_paused) _paused->setVisible(!_in_front && _fight && _fight->on());
}

void HuntFightPage::_update() {
    if (!_fight || !_c_hp_bar) return;
    const Combat& f = *_fight;
    const double full = f.stats().hp;
    QString text = qsf("%d / %d", whole(f.hp()), whole(full));
    // Health 45 of 180 gives a bar of 0.25; a full value of 0 gives an empty bar instead of a
    // division by zero.
    _c_hp_bar->set_value(full > 0 ? f.hp() / full : 0.0);
    if (_stun_bar) {
        const double frac = f.stun_max() > 0 ? f.stun() / f.stun_max() : 0.0;
        _stun_bar->set_value(frac);
        text += qsf("  stun %d%%", whole(100 * frac));
    }
    _c_hp_text->setText(text);

    // Lost, the player is carried off to town at once; the bar shows the loss until the list
    // comes back with the medevac's Health.
    _pools.fill(game, f.state() == CombatState::lost ? std::optional<double>(0.0) : std::nullopt);
    const double speed = f.fighter().weapon.speed;
    // swing_t is taken as the time left, so the bar fills toward the next swing: with speed 2.0
    // and 0.5 left it stands at 0.75. A speed of 0 leaves it empty.
    _swing_bar->set_value(1.0 - std::clamp(speed > 0 ? f.swing_t() / speed : 1.0, 0.0, 1.0));

    _b_power->setEnabled(f.can_power());
    _b_aimed->setEnabled(f.can_aimed());
    // Rounded up, so 0.2 seconds left still shows "1s" and the number disappears only when the
    // cooldown is over.
    auto cooling = [](double cd) { return cd > 0 ? qsf("\n%ds", int(std::ceil(cd))) : QString(); };
    _b_stim->setText(qsf("Stimpack x%d", game.gear.consumable_count(ItemKind::medicine)) +
                     cooling(f.cooldown(Combat::cd_stim)));
    _b_stim->setEnabled(f.can_stim());
    _b_eat->setText(qsf("Eat x%d", game.gear.consumable_count(ItemKind::food)) +
                    cooling(f.cooldown(Combat::cd_eat)));
    _b_eat->setEnabled(f.can_eat());
    // Rounded to the nearest percent, unlike the truncated health: 0.375 shows as 38%.
    _b_flee->setText(qsf("Flee\n%d%%", int(std::lround(f.flee_chance() * 100))));
    _b_flee->setEnabled(f.can_flee());
}

// Writes the whole log again from the fight's lines, so a rebuilt view shows the earlier ones too.
void HuntFightPage::_fill_log() {
    if (!_log || !_fight) return;
    QStringList lines;
    for (const std::string& l : _fight->log_lines()) lines << qs(l);
    _log->setText(lines.join(u'\n'));
}

// A log event only says that the lines have changed; its own text is not used. Anything else
// becomes a floating hit in the arena, on the creature's side unless it names the player.
void HuntFightPage::_on_event(const CombatEvent& e) {
    if (e.who == CombatWho::log) {
        _fill_log();
        return;
    }
    if (_arena)
        _arena->hit(e.who == CombatWho::player ? Arena::player : Arena::creature,
                    QString::fromUtf8(e.text.data(), static_cast<qsizetype>(e.text.size())),
                    _tone_color(e.tone, e.dtype));
}

// Runs as a handler of the fight's own signal, so the fight must not be destroyed in here. The
// change of view is left to a timer, which also leaves the ending on screen for END_DELAY_MS.
void HuntFightPage::_on_finished(CombatState result) {
    if (!_fight) return;
    if (_arena) _arena->set_dead(result == CombatState::won && !_fight->subdued());
    const int serial = _serial;
    QTimer::singleShot(END_DELAY_MS, &_tab, [this, serial] {
        // During the delay the fight may have been replaced or dropped, or the tab may have moved
        // to another view; in each case this ending no longer applies.
        if (serial != _serial || !_fight || _tab.mode() != HuntTab::Mode::fight) return;
        // Loot needs both a win and a corpse. A win without one goes back to the list with the
        // closing text, as a loss or an escape does.
        if (_fight->state() == CombatState::won && _fight->corpse()) {
            _tab.show_loot(*_fight->corpse());
        } else {
            // The text belongs to the fight, which the list drops.
            const std::string text = _fight->end_text();
            _tab.show_list(text);
        }
    });
    // The buttons go dim at once, not at the next update.
    QTimer::singleShot(0, &_tab, [this] { _update(); });
}
