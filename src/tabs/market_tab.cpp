/*
 * Sets up the "Market" tab wholly through its base; the constructor body adds nothing.
 */
#include "tabs/market_tab.h"

MarketTab::MarketTab(Game& game, MainScreen* main)
    : TabBase(game, main, QStringLiteral("Market")) {}
