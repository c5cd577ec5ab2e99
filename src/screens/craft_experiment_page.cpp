/*
 * Lets the player spend points to raise a crafted item's properties and then finish it. The page
 * works on `_sess`, its own copy of a craft session, which `sync` matches by id to the one the
 * game holds open. `experiment` and `finish` act only while the tab is in experiment mode and pass
 * that copy to the crafting model; the first then refreshes the tab, the second clears the copy
 * and leaves the mode. `build` draws everything from `_sess` and the chosen number of points.
 */
#include "screens/craft_experiment_page.h"

#include <algorithm>
#include <utility>

#include "kit/game_look.h"
#include "kit/ui.h"
#include "model/formats.h"
#include "model/game.h"
#include "screens/craft_tab.h"
#include "screens/craft_widgets.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

CraftExperimentPage::CraftExperimentPage(CraftTab& tab) : _tab(tab), game(tab.game) {}

void CraftExperimentPage::begin(CraftSession sess) {
    // Taken by value and moved, so `sync` can pass the game's open session without disturbing it.
    _sess = std::move(sess);
    _spend = 1;
}

bool CraftExperimentPage::sync() {
    const CraftSession* open = game.crafting.open_craft();
    if (open && game.crafting.craft_usable(*open)) {
        // The same id keeps the page's copy and the chosen points; copying on each call would
        // reset the choice to 1.
        if (_sess.id != open->id) begin(*open);
        return true;
    }
    // Without a usable craft the stale copy is dropped, and the false result tells the caller
    // there is nothing to show.
    if (!_sess.empty()) clear();
    return false;
}

void CraftExperimentPage::clear() {
    _sess = {};
    _spend = 1;
}

void CraftExperimentPage::set_spend(int points) {
    // No upper limit here: the points left are applied when the choice is used.
    _spend = std::max(1, points);
    _tab.refresh();
}

void CraftExperimentPage::experiment(const std::string& prop_id) {
    if (_tab.mode() != CraftTab::Mode::experiment || _sess.points <= 0) return;
    // A choice of 5 with 3 points left spends 3.
    _tab.toast(game.crafting.experiment(_sess, prop_id, std::min(_spend, _sess.points)));
    // The choice is lowered to what remains but never under 1: with 2 points left a choice of 3
    // becomes 2, with none left it becomes 1.
    _spend = std::max(1, std::min(_spend, _sess.points));
    _tab.refresh();
}

void CraftExperimentPage::finish(bool blueprint) {
    if (_tab.mode() != CraftTab::Mode::experiment) return;
    const Item it = game.crafting.finish_craft(_sess, blueprint);
    // An empty uid means no item was made. That skips the message, yet the session is still
    // cleared and the mode left.
    if (!it.uid.empty()) {
        QString msg = QStringLiteral("Created %1 (Q%2, worth ~%3 cr).")
                          .arg(qs(it.name))
                          .arg(CraftWidgets::percent(it.quality))
                          .arg(it.value);
        if (blueprint) msg += QStringLiteral(" Blueprint saved for factories.");
        _tab.toast(msg);
    }
    // Must follow `finish_craft`, which needs the session's contents.
    clear();
    _tab.leave_experiment();
}

void CraftExperimentPage::build() {
    const DB& db = game.db;
    // Expects a session in `_sess`, since its schematic is looked up straight away.
    const Schematic& sc = db.schem(_sess.schem);
    QWidget* list = UI::vbox(nullptr, 10);
    UI::header(list, qs(sc.name), QStringLiteral("Assembly: ") + qs(_sess.assembly));

    Panel* pts = UI::card(list, UI::ACCENT);
    Label* left =
        UI::add(pts, UI::lbl(QStringLiteral("Experimentation points: %1").arg(_sess.points),
                             UI::FONT, UI::ACCENT));
    left->setObjectName(QStringLiteral("points_left"));
    UI::add(pts, UI::lbl(QStringLiteral("Spend points on a property to push it toward its ceiling "
                                        "(gold line). Spending several at once uses one roll - "
                                        "higher risk, higher reward."),
                         UI::TINY, UI::DIM, true));
    QWidget* row = UI::hbox(pts, 6);
    UI::add(row, UI::lbl(QStringLiteral("Points per attempt:"), UI::SMALL));
    for (int n : {1, 2, 3, 5}) {
        Button* b = UI::btn(
            QString::number(n), [this, n] { set_spend(n); }, UI::SMALL, UI::BUTTON_CHOICE);
        b->setObjectName(QStringLiteral("spend_%1").arg(n));
        UI::selected(b, n == _spend);
        // Amounts above the remaining points cannot be picked.
        b->setEnabled(n <= _sess.points);
        UI::add(row, UI::expand(b), 1);
    }

    // The same limit as in `experiment`, so the button names the number of points a click will
    // spend.
    const int use = std::min(_spend, _sess.points);
    for (const SchematicProp& p : sc.props) {
        auto cap = _sess.caps.find(p.id);
        // A property without a ceiling in this session gets no card; one with a ceiling but no
        // value yet counts as 0.
        if (cap == _sess.caps.end()) continue;
        auto val = _sess.values.find(p.id);
        const double v = val == _sess.values.end() ? 0.0 : val->second;
        Panel* card = UI::card(list);
        QWidget* head = UI::hbox(card, 8);
        UI::add(head, UI::expand(UI::lbl(qs(p.name), UI::FONT)), 1);
        // Values are fractions: 0.425 with a ceiling of 0.8 reads "42.5% / 80.0%".
        Label* nums =
            UI::add(head, UI::lbl(qs(strf("%.1f%% / %.1f%%", v * 100.0, cap->second * 100.0)),
                                  UI::SMALL, UI::ACCENT));
        nums->setObjectName(QStringLiteral("value_") + qs(p.id));
        UI::add(card, UI::stat_bar(v, cap->second, UI::TEAL, 16));
        const std::string prop = p.id;
        Button* b = UI::btn(
            QStringLiteral("Experiment (%1 pt)").arg(use), [this, prop] { experiment(prop); },
            UI::SMALL, UI::BUTTON_SWITCH);
        b->setObjectName(QStringLiteral("experiment_") + qs(p.id));
        // The small tolerance treats a value within rounding of its ceiling as full: 0.79995
        // against 0.8 disables the button.
        b->setEnabled(_sess.points > 0 && v < cap->second - 0.0001);
        UI::add(card, b);
    }

    if (!_sess.log.empty()) {
        Panel* res = UI::card(list);
        res->setObjectName(QStringLiteral("results"));
        UI::add(res, UI::kicker(QStringLiteral("Results")));
        for (const std::string& l : _sess.log)
            UI::add(res, UI::lbl(qs(l), UI::TINY, UI::TEXT, true));
    }

    // Worked out from the current values, so each rebuild after an attempt previews the quality,
    // value and stats the item would have now.
    const double q = Crafting::session_quality(_sess.values);
    const QColor qc = GameLook::quality_color(q);
    Panel* fin = UI::card(list, qc);
    Label* ql = UI::add(fin, UI::lbl(QStringLiteral("Quality %1%   Base value %2 cr")
                                         .arg(CraftWidgets::percent(q))
                                         .arg(game.crafting.item_value_for(_sess.schem, q)),
                                     UI::FONT, qc));
    ql->setObjectName(QStringLiteral("quality"));
    const std::string stats =
        game.crafting.item_stats_text(game.crafting.derived_stats(_sess.schem, _sess.values));
    if (!stats.empty()) UI::add(fin, UI::lbl(qs(stats), UI::TINY, UI::TEXT, true));
    Button* plain = UI::btn(
        QStringLiteral("Finish"), [this] { finish(false); }, UI::SMALL, UI::BUTTON_PAGE);
    plain->setObjectName(QStringLiteral("finish"));
    Button* bp = UI::btn(
        QStringLiteral("Finish + Blueprint"), [this] { finish(true); }, UI::SMALL, UI::BUTTON_PAGE);
    bp->setObjectName(QStringLiteral("finish_bp"));
    UI::accent(bp);
    UI::button_rows(fin, {plain, bp}, _tab.width() - UI::px(12) - 2 * UI::px(16) - UI::px(6), 8);
    UI::add(_tab.make_scroll(&_tab), list);
}
