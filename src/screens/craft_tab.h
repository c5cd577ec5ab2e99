#pragma once
// The Craft tab. Its screen is not part of the game yet: it stands in the navigation bar as an
// empty tab with its title.

#include "screens/tab_base.h"

class CraftTab : public TabBase {
    Q_OBJECT
  public:
    CraftTab(Game& game, Shell& shell);
};
