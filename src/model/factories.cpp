// Factories. Nothing is built from blueprints yet, so a factory step changes nothing.
#include "model/factories.h"

#include "model/game.h"

void Factories::step(double, double dt) {
    bool changed = false;
    for (auto& f : s.factories) changed = _process_factory(f, dt) || changed;
    if (changed && !game.quiet()) {
        announce(Change::items);
        announce(Change::factories);
    }
}

bool Factories::_process_factory(Factory&, double) {
    return false;
}
