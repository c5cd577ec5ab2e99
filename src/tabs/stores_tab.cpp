/*
 * Forwards both constructor arguments to TabBase, with "Stores" as the fixed title.
 */
#include "tabs/stores_tab.h"

StoresTab::StoresTab(Game& game, MainScreen* main)
    : TabBase(game, main, QStringLiteral("Stores")) {}
