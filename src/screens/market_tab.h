#pragma once
// The Market tab. Its screen is not part of the game yet: it stands in the navigation bar as an
// empty tab with its title.

#include "screens/tab_base.h"

class MarketTab : public TabBase {
    Q_OBJECT
  public:
    MarketTab(Game& game, Shell& shell);
};
