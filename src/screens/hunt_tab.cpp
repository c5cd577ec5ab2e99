#include "screens/hunt_tab.h"

#include <QTimer>

#include "model/game.h"

HuntTab::HuntTab(Game& g, Shell& shell)
    : TabBase(g, shell, QStringLiteral("Hunt")), _list(*this), _fight(*this), _loot(*this) {
    watch = {Change::creatures, Change::planet,   Change::equip, Change::items,
             Change::xp,        Change::location, Change::space};
    _generation = game.generation();
}

void HuntTab::on_changed(Change kind) {
    // A new game or a load: the fight and the corpse belong to a state that is gone.
    if (game.generation() != _generation) {
        _generation = game.generation();
        if (_mode != Mode::list) {
            _fight.drop();
            _loot.clear();
            _mode = Mode::list;
        }
        TabBase::on_changed(Change::all);
        return;
    }
    if (_mode == Mode::list) {
        TabBase::on_changed(kind);
        return;
    }
    // Outside the list only a move away from the fight matters: the player is no longer there.
    // The medevac after a loss moves the player too, but by then the fight is over.
    if (_mode == Mode::fight && _fight.fight() && _fight.fight()->on() &&
        (kind == Change::planet || kind == Change::location)) {
        _fight.fight()->abort();
        _fight.drop();
        _mode = Mode::list;
        dirty = true;
        QTimer::singleShot(0, this, [this] { refresh(); });
    }
}

void HuntTab::frame(double delta) {
    if (_mode == Mode::fight) _fight.frame(delta);
}

bool HuntTab::key(int key) {
    return _mode == Mode::fight && _fight.key(key);
}

bool HuntTab::go_back() {
    if (_mode == Mode::fight) {
        toast(QStringLiteral("Use Flee to escape the fight."));
        return true;
    }
    if (_mode == Mode::loot) {
        _loot.leave();
        return true;
    }
    return false;
}

void HuntTab::tick() {
    if (_mode == Mode::list) _list.fill_pools();
}

void HuntTab::start_fight(const std::string& creature_id) {
    if (!_fight.start(creature_id)) return;
    _mode = Mode::fight;
    refresh();
}

void HuntTab::show_loot(const Corpse& corpse) {
    _loot.take(corpse);
    _fight.drop();
    _mode = Mode::loot;
    refresh();
}

void HuntTab::show_list(const std::string& text) {
    _loot.clear();
    _fight.drop();
    _mode = Mode::list;
    toast(text);
    refresh();
}

void HuntTab::build() {
    _list.forget_widgets();
    _fight.forget_widgets();
    if (_mode == Mode::fight && _fight.fight()) {
        _fight.build();
        return;
    }
    if (_mode == Mode::loot && _loot.corpse()) {
        _loot.build(make_scroll(this));
        return;
    }
    _mode = Mode::list;
    _list.build(make_scroll(this));
}
