// Factories. Nothing is built from blueprints yet, so a factory step changes nothing.
#include "model/game.h"

bool Game::_process_factory(Factory&, double) {
    return false;
}
