#pragma once
// The item list: everything the player owns apart from raw resources - harvesters in store, gear,
// consumables, components and goods. Entries with a stack key merge into one counted entry.

#include <string>
#include <vector>

#include "model/game_state.h"
#include "model/subsystem.h"

class Items : public Subsystem {
  public:
    explicit Items(Game& game) : Subsystem(game) {}

    // Merges into the first entry of the same stack key, else appends with a fresh uid (and a
    // count of at least 1). Returns the entry that now holds the item.
    Item add_item(Item it, bool emit = true);
    // The entry in the list, for reading in place; nullptr when no entry has the uid. Valid until
    // the list next changes.
    const Item* find(const std::string& uid) const;
    // A copy of the entry, or an empty record.
    Item find_item(const std::string& uid) const;
    // False, and nothing taken, for n below 1, an unknown uid or too few held.
    bool take_item(const std::string& uid, int n = 1);
    std::vector<Item> items_of_schem(const std::string& schem) const;
    int count_of_schem(const std::string& schem) const;
};
