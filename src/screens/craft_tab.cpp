#include "screens/craft_tab.h"

CraftTab::CraftTab(Game& game, Shell& shell) : TabBase(game, shell, QStringLiteral("Craft")) {}
