/*
 * Builds the mission page as one column: a ship card, a notice when launching is blocked, then a
 * card for each mission in table order. The constructor reads the game's state once and turns it
 * into labels and buttons, and nothing here updates them later. Launching and opening the map go
 * through the shell, while changing ship goes to the callback handed in by the owner. Cards and
 * main buttons carry object names, which is how launch_button finds its result.
 */
#include "screens/space/mission_list.h"

#include <QBoxLayout>
#include <algorithm>
#include <cmath>

#include "kit/icon.h"
#include "kit/shell.h"
#include "kit/ui.h"
#include "model/formats.h"
#include "model/game.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

bool holds(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Torpedo stacks of two billion each add up without wrapping.
int64_t sat_add(int64_t a, int64_t b) {
    int64_t out;
    // The builtin returns true on overflow. That can happen only when both numbers have the same
    // sign, so the sign of b tells which end of the range to stop at.
    return __builtin_add_overflow(a, b, &out) ? (b > 0 ? INT64_MAX : INT64_MIN) : out;
}

}  // namespace

MissionList::MissionList(Game& game, Shell& shell, std::function<void()> change_ship,
                         QWidget* parent)
    : QWidget(parent), _game(game), _shell(shell), _change_ship(std::move(change_ship)) {
    setObjectName(QStringLiteral("mission_list"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(UI::px(10));
    _build();
}

// Searches nested children by object name. The result is null for an unknown id and for a locked
// mission, whose card has no such button, so callers must check it.
Button* MissionList::launch_button(const std::string& id) const {
    return findChild<Button*>(QStringLiteral("launch_") + qs(id));
}

void MissionList::_build() {
    _build_ship(this);
    const std::string block = _game.space.launch_block();
    // An empty text means that nothing stops a launch.
    if (!block.empty()) {
        Panel* card = UI::card(this, UI::ACCENT);
        card->setObjectName(QStringLiteral("launch_block"));
        UI::add(card, UI::lbl(qs(block), UI::SMALL, UI::ACCENT, true));
        // The map button is offered only to a player who has a ship; without one, the ship card
        // above says how to get one.
        if (!_game.gear.ship().empty())
            UI::add(card, UI::btn(
                              QStringLiteral("Open map"), [this] { _shell.open_map(); }, UI::SMALL,
                              UI::BUTTON_PAGE));
    }
    UI::header(this, QStringLiteral("Missions"));
    for (int i = 0; i < int(_game.db.MISSIONS.size()); ++i) _build_mission(this, i);
    UI::add(this, UI::lbl(QStringLiteral("Plays like an on-rails shooter: drag anywhere to steer, "
                                         "cannons fire on their own, ROLL deflects enemy shots, "
                                         "BOMB launches a torpedo that clears a wide area. Fly "
                                         "through gold rings to repair. Score hits for medals. "
                                         "Crash and you pay for repairs."),
                          UI::TINY, UI::DIM, true));
}

void MissionList::_build_ship(QWidget* parent) {
    const GameState& st = _game.state();
    Panel* card = UI::card(parent, UI::darkened(UI::CYAN, 0.2));
    card->setObjectName(QStringLiteral("ship_card"));
    QWidget* head = UI::hbox(card, 12);
    UI::add(head, Icon::make(QStringLiteral("ship"), UI::CYAN, UI::px(40)));
    UI::add(head, UI::lbl(qs(strf("Pilot L%d", _game.pilot_level())), 28, UI::CYAN));
    // A negative value stands for the top level, where MAX replaces the xp count.
    const int next = Game::next_level_xp(st.space.pilot_xp);
    Label* xp = UI::add(
        head,
        UI::lbl(next < 0 ? QStringLiteral("MAX") : qs(strf("%d / %d xp", st.space.pilot_xp, next)),
                UI::SMALL, UI::DIM),
        1);
    xp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QWidget* row = UI::hbox(card, 10);
    QWidget* words = UI::vbox(row, 2);
    UI::expand(words);
    const Item ship = _game.gear.ship();
    if (ship.empty()) {
        UI::add(words, UI::lbl(QStringLiteral("Starship: none"), UI::SMALL, UI::TEXT, true));
        UI::add(words, UI::lbl(QStringLiteral("Buy a Surplus Starfighter at a Shipwright's Office, "
                                              "or train Shipwright (Craft > Professions)."),
                               UI::TINY, UI::DIM, true));
    } else {
        // Quality is a fraction shown as a rounded percentage, so 0.876 reads Q88; a plain cast
        // would give Q87.
        UI::add(words, UI::lbl(qs(strf("Starship: %s  Q%d", ship.name.c_str(),
                                       int(std::lround(ship.quality * 100)))),
                               UI::SMALL, UI::TEXT, true));
        UI::add(words, UI::lbl(qs(_game.crafting.item_stats_text(ship)), UI::TINY, UI::DIM, true));
    }
    Button* change = UI::add(row, UI::btn(
                                      QStringLiteral("Change"),
                                      [this] {
                                          // Calling an empty std::function throws, so without a
                                          // callback the button does nothing.
                                          if (_change_ship) _change_ship();
                                      },
                                      UI::SMALL, UI::BUTTON_PAGE));
    change->setObjectName(QStringLiteral("change_ship"));

    int64_t torps = 0;
    for (const Item& t : _game.space.torpedoes()) torps = sat_add(torps, t.count);
    // The cast matches %lld, since int64_t is plain long on some platforms. The sizes are cast for
    // the same reason, as size_t does not fit %d.
    UI::add(card, UI::lbl(qs(strf("Torpedoes x%lld   Missions cleared %d/%d   Medals %d",
                                  static_cast<long long>(torps), int(st.space.cleared.size()),
                                  int(_game.db.MISSIONS.size()), int(st.space.medals.size()))),
                          UI::TINY, UI::DIM, true));
}

void MissionList::_build_mission(QWidget* parent, int index) {
    // The index is not checked here; _build stays within the table.
    const Mission& m = _game.db.MISSIONS[static_cast<std::size_t>(index)];
    const GameState& st = _game.state();
    const MissionState state = _game.space.mission_state(m.id);
    const bool locked = state == MissionState::locked, cleared = state == MissionState::cleared;
    const QColor tone = cleared ? UI::GREEN : locked ? UI::DIM : UI::ACCENT;
    Panel* card = UI::card(parent, tone);
    card->setObjectName(QStringLiteral("mission_") + qs(m.id));
    UI::add(card, UI::kicker(qs(strf("Tier %d", m.tier)) + QString::fromUtf8("  ·  ") +
                                 (cleared  ? QStringLiteral("Cleared")
                                  : locked ? QStringLiteral("Locked")
                                           : QStringLiteral("Available")),
                             tone));
    QWidget* title = UI::hbox(card, 8);
    UI::add(title, UI::lbl(qs(m.name), UI::FONT, locked ? UI::DIM : UI::TEXT), 1);
    if (holds(st.space.medals, m.id)) {
        Icon* star = UI::add(title, Icon::make(QStringLiteral("star"), UI::ACCENT, UI::px(28)));
        // The star has the same object name on every card that shows one, so look for it inside
        // its mission's card.
        star->setObjectName(QStringLiteral("medal"));
    }
    UI::add(card, UI::lbl(qs(m.desc), UI::TINY, UI::DIM, true));
    std::string terms = strf("Reward %s cr%s", Game::fmt_num(m.reward).c_str(),
                             cleared ? " (half on repeats)" : "");
    // The two escaped bytes are a middle dot in UTF-8, which fromStdString decodes. The space
    // after them must stay, because a hex escape swallows any hex digits that follow directly.
    terms += strf("  \xC2\xB7  Medal at %d hits", _game.space.medal_target(m.id));
    // A mission without a recorded score, or with a score of zero, leaves this part out.
    if (auto b = st.space.best.find(m.id); b != st.space.best.end() && b->second > 0)
        terms += "  \xC2\xB7  Best " + Game::fmt_num(b->second);
    UI::add(card, UI::lbl(qs(terms), UI::TINY, UI::TEXT, true));
    // A locked card ends here, with the mission to clear first in place of a launch button.
    if (locked) {
        const Mission* req = _game.db.mission(m.requires_id);
        // A required id that is not in the table shows as a question mark instead of following a
        // null pointer.
        UI::add(card, UI::lbl(qs(strf("Clear %s first.", req ? req->name.c_str() : "?")), UI::TINY,
                              UI::DIM, true));
        return;
    }
    // The click comes long after this function has returned, so the handler keeps its own copy of
    // the id and not the local reference m.
    const std::string id = m.id;
    Button* launch =
        UI::add(card, UI::btn(
                          QStringLiteral("Launch"), [this, id] { _shell.open_space(id); },
                          UI::SMALL, UI::BUTTON));
    launch->setObjectName(QStringLiteral("launch_") + qs(m.id));
    UI::accent(launch, UI::GREEN);
    // This is the same test that shows the notice at the top, so the notice and the disabled
    // buttons appear together. It is made once, while the card is built.
    launch->setEnabled(_game.space.launch_block().empty());
}
