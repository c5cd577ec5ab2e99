#include "screens/stores_tab.h"

StoresTab::StoresTab(Game& game, Shell& shell) : TabBase(game, shell, QStringLiteral("Stores")) {}
