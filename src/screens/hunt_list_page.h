#pragma once
// The Hunt tab's list: the Ground and Space switch; on the ground the status card with the gear
// and its pickers, and the creatures nearby with their Engage buttons (or, in town, the town and
// the hunting grounds); on the space side the mission list.

#include <string>

#include "screens/hunt_widgets.h"

class HuntTab;
class Game;
class QWidget;
struct Creature;

class HuntListPage {
  public:
    explicit HuntListPage(HuntTab& tab);

    bool space() const { return _space; }
    void choose_space(bool space);
    // Starts a fight with a creature of this planet, after the "badly hurt" question when Health
    // is low; nothing happens when the creature is gone.
    void engage(const std::string& creature_id);
    // The gear picker for "weapon", "scanner", "vehicle" or "ship".
    void open_gear_picker(const std::string& slot);
    void open_armor();
    void open_armor_picker(const std::string& slot);

    void build(QWidget* list);
    // The live Health and Action of the status card.
    void fill_pools() { _pools.fill(game); }
    void forget_widgets() { _pools = {}; }

  private:
    void _build_status(QWidget* parent);
    void _build_town(QWidget* parent);
    void _build_creature(QWidget* parent, const Creature& c);
    void _build_space(QWidget* parent);

    HuntTab& _tab;
    Game& game;
    bool _space = false;
    HuntWidgets::Pools _pools;
};
