#include "screens/craft_tab.h"

#include "model/craft_session.h"
#include "model/game.h"

CraftTab::CraftTab(Game& g, Shell& shell)
    : TabBase(g, shell, QStringLiteral("Craft")),
      _home(*this),
      _category(*this),
      _professions(*this),
      _fill(*this),
      _experiment(*this) {
    watch = {Change::xp, Change::inventory, Change::items, Change::skills};
}

void CraftTab::on_changed(Change kind) {
    // Nothing but a catch-up redraws an experiment under the player's finger.
    if (_mode == Mode::experiment && kind != Change::all) return;
    TabBase::on_changed(kind);
}

void CraftTab::go_home() {
    _mode = Mode::home;
    refresh();
}

void CraftTab::open_category(const std::string& id) {
    _category.show(id);
    _mode = Mode::category;
    refresh();
}

void CraftTab::open_ready() {
    _category.show_ready();
    _mode = Mode::category;
    refresh();
}

void CraftTab::open_professions(const std::string& prof_id) {
    _professions.show(prof_id);
    _mode = Mode::prof;
    refresh();
}

void CraftTab::open_schematic(const std::string& id) {
    if (!_fill.open(id)) return;
    _mode = Mode::fill;
    refresh();
}

void CraftTab::open_from_category(const std::string& id) {
    _back_mode = Mode::category;
    open_schematic(id);
}

void CraftTab::leave_fill() {
    _fill.clear();
    _mode = _back_mode;
}

void CraftTab::start_experiment(CraftSession sess) {
    _experiment.begin(std::move(sess));
    _fill.clear();
    _mode = Mode::experiment;
    refresh();
}

void CraftTab::leave_experiment() {
    _mode = _back_mode;
    refresh();
}

bool CraftTab::go_back() {
    switch (_mode) {
        case Mode::fill:
            leave_fill();
            refresh();
            return true;
        case Mode::category:
        case Mode::prof:
            go_home();
            return true;
        default:
            // Home hands the back action to the window; the experiment is left only by finishing.
            return false;
    }
}

void CraftTab::build() {
    // The game's open craft decides whether the experiment screen is up.
    if (_experiment.sync())
        _mode = Mode::experiment;
    else if (_mode == Mode::experiment) {
        // Finished elsewhere, or a new game or another save took its place.
        _experiment.clear();
        _mode = _back_mode;
    }
    switch (_mode) {
        case Mode::home:
            _home.build();
            break;
        case Mode::category:
            _category.build();
            break;
        case Mode::prof:
            _professions.build();
            break;
        case Mode::fill:
            _fill.build();
            break;
        case Mode::experiment:
            _experiment.build();
            break;
    }
}
