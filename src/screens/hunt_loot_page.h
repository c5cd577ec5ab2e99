#pragma once
// The Hunt tab's loot view: what a won fight gave, the creature's picture, and the one harvest of
// meat, hide or bone its species drops; leaving it returns to the list.

#include <optional>
#include <string>

#include "model/creatures.h"

class HuntTab;
class Game;
class QWidget;

class HuntLootPage {
  public:
    explicit HuntLootPage(HuntTab& tab);

    const std::optional<Corpse>& corpse() const { return _corpse; }
    void take(const Corpse& corpse) { _corpse = corpse; }
    void clear() { _corpse.reset(); }
    // Harvests one kind from the corpse; the loot view closes only when the harvest was taken.
    void harvest(const std::string& kind);
    void leave();

    void build(QWidget* list);

  private:
    HuntTab& _tab;
    Game& game;
    std::optional<Corpse> _corpse;
};
