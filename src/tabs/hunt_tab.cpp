/*
 * Hands the game, the main screen and the title "Hunt" to TabBase.
 */
#include "tabs/hunt_tab.h"

HuntTab::HuntTab(Game& game, MainScreen* main) : TabBase(game, main, QStringLiteral("Hunt")) {}
