#include "screens/hunt_tab.h"

HuntTab::HuntTab(Game& game, Shell& shell) : TabBase(game, shell, QStringLiteral("Hunt")) {}
