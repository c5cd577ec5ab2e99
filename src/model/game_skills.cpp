// Professions and skill boxes. Until the skill tree exists, an older save's crafting level maps to
// the novice box that every state already holds.
#include "model/game.h"

void Game::_migrate_skills(int) {}
