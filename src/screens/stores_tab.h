#pragma once
// The Stores tab. Its screen is not part of the game yet: it stands in the navigation bar as an
// empty tab with its title.

#include "screens/tab_base.h"

class StoresTab : public TabBase {
    Q_OBJECT
  public:
    StoresTab(Game& game, Shell& shell);
};
