#pragma once
// The Hunt tab. Its screen is not part of the game yet: it stands in the navigation bar as an
// empty tab with its title.

#include "screens/tab_base.h"

class HuntTab : public TabBase {
    Q_OBJECT
  public:
    HuntTab(Game& game, Shell& shell);
};
