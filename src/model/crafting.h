#pragma once
// Crafting: professions and skill boxes, assembly and experimentation, finishing a craft into an
// item, and blueprints. So far it holds what the rest of the game already needs of it - the
// one-line stats of an item and the skill migration of older saves - and grows with the schematic
// catalogue.

#include <string>

#include "model/game_state.h"
#include "model/subsystem.h"

class Crafting : public Subsystem {
  public:
    explicit Crafting(Game& game) : Subsystem(game) {}

    // The one-line stats of an item, by its kind; "" for components and trade goods.
    std::string item_stats_text(const Item& it) const;
    // Gives an older save's crafting level the skill boxes it stands for.
    void _migrate_skills(int old_level);
};
