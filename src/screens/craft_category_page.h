#pragma once
// A page of the Craft tab with the recipe cards of one category under its status filters (and
// the armour and weapon pages' sub-filters), or the ready list: every schematic the stores can
// make, with no filter rows. A card opens the fill screen, a locked one its unlocking box.

#include <string>
#include <vector>

class CraftTab;
class Game;

class CraftCategoryPage {
  public:
    explicit CraftCategoryPage(CraftTab& tab);

    // The category shown; "" is the ready list.
    const std::string& cat_id() const { return _cat_id; }
    // "all", "ready", "known" or "locked".
    const std::string& cat_filter() const { return _cat_filter; }
    // "all", an armour slot, or "melee", "ranged", "primitive", "energy".
    const std::string& cat_slot() const { return _cat_slot; }
    // A category with every filter at "all".
    void show(const std::string& id);
    void show_ready();
    void set_filter(const std::string& filter);
    void set_slot_filter(const std::string& slot);

    // The page's schematics in the order they show, after the filters.
    std::vector<std::string> shown_schematics() const;

    void build();

  private:
    CraftTab& _tab;
    Game& game;
    std::string _cat_id;
    std::string _cat_filter = "all";
    std::string _cat_slot = "all";
};
