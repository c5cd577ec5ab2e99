#include "screens/market_tab.h"

MarketTab::MarketTab(Game& game, Shell& shell) : TabBase(game, shell, QStringLiteral("Market")) {}
