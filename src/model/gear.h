#pragma once
// The player's body and what they wear: health and action with their maxima and regeneration, the
// weapon, the six armour pieces, the scanner, the vehicle and the ship, and the bonuses they give.

#include <string>
#include <vector>

#include "model/game_state.h"
#include "model/subsystem.h"

class Gear : public Subsystem {
  public:
    explicit Gear(Game& game) : Subsystem(game) {}

    // The clock's part: health and action regenerate, except during a fight.
    void step(double t0, double dt);
    // The maxima are read again at the next step (Game::forget_kept).
    void forget_maxima() { maxima_.fresh = false; }

    // Bare hands: the weapon when none is worn.
    static const Item FISTS;
    double max_hp() const;
    double max_action() const;
    // Worn gear, as copies. An equip slot whose item is gone reads as empty.
    Item weapon() const;  // FISTS when none
    Item armor() const;   // the chest piece, or an empty record
    // "armor" for the chest (and for a slot this version does not know), else the slot id.
    std::string armor_key(const std::string& slot) const;
    Item armor_piece(const std::string& slot) const;
    std::vector<Item> worn_armor() const;  // in ARMOR_SLOTS order
    double armor_reduction() const;        // 0 to 0.85
    double armor_mobility() const;         // 0 to 1
    // Sum of "b_" + key over worn pieces; key is "hit", "dmg", "hp" or "stride".
    double gear_bonus(const std::string& key) const;
    std::string armor_bonus_text(const Item& it) const;
    // The item kinds a player wears or carries in an equip slot.
    static bool wearable(ItemKind kind);
    Result equip(const std::string& uid);
    // Empties one of the ten equip slots; any other key is ignored.
    void unequip(const std::string& key);
    bool is_equipped(const std::string& uid) const;
    std::vector<Item> consumables(ItemKind kind) const;
    int consumable_count(ItemKind kind) const;
    DamageValue weapon_dtype(const Item& w) const;
    std::vector<std::string> weapon_quals(const Item& w) const;
    Item scanner() const;
    double scanner_precision() const;
    static int scanner_extra_ranges_for(double reach);
    int scanner_extra_ranges() const;
    Item vehicle() const;
    // The starship in the "ship" slot, or an empty record; anything else there is no ship.
    Item ship() const;
    // The worn vehicle's speed factor, 1 without a vehicle or with a factor of 0 or less.
    double vehicle_mult() const;

  private:
    // The worn item under an equip key; nullptr when empty or gone. Do not keep it.
    const Item* _worn(const std::string& key) const;
    static bool _is_fists(const Item& w);

    // The maxima the step regenerates towards, read from the worn gear and the hunter level again
    // only after forget_maxima: nothing but a notice or a new state changes them.
    struct Maxima {
        bool fresh = false;
        double hp = 0.0;
        double action = 0.0;
    };
    Maxima maxima_;
};
