/*
 * Constructs a tab titled "Craft", leaving all set-up to the TabBase constructor.
 */
#include "tabs/craft_tab.h"

CraftTab::CraftTab(Game& game, MainScreen* main) : TabBase(game, main, QStringLiteral("Craft")) {}
