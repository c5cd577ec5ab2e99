#pragma once
// The Craft tab's fill screen: a schematic's slots with the stacks and components chosen for
// them (filled from the stores when it opens), the ceilings those choices set, and "Assemble".
// The choices stay while the player is away on another tab and are dropped on leaving the page.

#include <cstddef>
#include <string>
#include <vector>

#include "model/craft_session.h"

class CraftTab;
class Game;
class QWidget;
struct Schematic;
struct WeaponBlock;

class CraftFillPage {
  public:
    explicit CraftFillPage(CraftTab& tab);

    const std::string& schem_id() const { return _schem_id; }
    const std::vector<SlotChoice>& choices() const { return _choices; }
    // Takes up a schematic with a fresh autofill; false for an unknown one.
    bool open(const std::string& id);
    // Forgets the schematic and its choices.
    void clear();

    void choose(int slot);
    void choose_resource(int slot);
    void choose_components(int slot);
    void assemble();
    // The stack that fits a schematic's properties best: the weighted mean of its attributes.
    double relevance(const std::string& spawn_id, const std::string& schem_id) const;
    // Whether the choice of a slot alone covers its quantity (its button shows green).
    bool slot_covered(int slot) const;

    void build();

  private:
    // Empties every slot, then fills each on its own from the stores.
    void _autofill();
    // Forgets choices whose stack or items have gone since they were made.
    void _drop_gone_choices();
    void _pick_component(int slot, int unit);
    // The weapon's class and damage type with its qualifiers, in the damage type's colour.
    void _build_weapon_text(QWidget* list, const WeaponBlock& w);
    // A slot's card: what it takes, and the button showing and changing the choice.
    void _build_slot(QWidget* list, const Schematic& sc, std::size_t i);
    // The ceilings the choices set, their weights, and what a maxed craft would be.
    void _build_ceilings(QWidget* list, const Schematic& sc);
    // True while this page shows the schematic a picker was opened for.
    bool _still_on(const std::string& schem) const;

    CraftTab& _tab;
    Game& game;
    std::string _schem_id;
    std::vector<SlotChoice> _choices;
};
