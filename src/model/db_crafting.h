#pragma once
// The records of the crafting tables in DB: schematics with their ingredient slots and
// experimental properties, the crafting XP lines, the professions and their skill boxes.
//
// Saved records (items, blueprints, a craft in progress) name schematics and boxes by id only, so
// these rows can be read but never changed once DB is built.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/kinds.h"

// Attribute weights as an ordered list, the order the crafting screen shows them in.
using AttrWeights = std::vector<std::pair<std::string, double>>;

// One ingredient of a schematic: a resource slot takes units of one class (or any class below
// it), a component slot takes crafted items of one schematic.
struct SchematicSlot {
    std::string label;
    std::string type;   // "res" or "comp"
    std::string cls;    // resource slots
    std::string schem;  // component slots
    int qty = 1;
    bool is_res() const { return type == "res"; }
};

// An experimental property: a craft's value for it, between 0 and its cap, comes from the chosen
// resources' attributes under these weights.
struct SchematicProp {
    std::string id;
    std::string name;
    AttrWeights w;
};

struct WeaponBlock {
    int min = 0;
    int max = 0;
    double speed = 0.0;  // seconds between swings
    std::string cls;     // WEAPON_CLASSES key
    std::string dtype;   // DAMAGE_TYPES key
    std::vector<std::string> quals;
    std::string tech;  // "primitive", "kinetic" or "energy"
};

struct ArmorBlock {
    double base = 0.0;  // fraction blocked at Protection 0
    double span = 0.0;  // added at Protection 1
    // Only generated pieces carry these two.
    std::optional<double> bonus_mul;
    std::optional<double> mob_bonus;
};

struct ScannerBlock {
    double bonus = 0.0;
};

struct VehicleBlock {
    double base = 0.0;  // speed multiplier at property value 0
    double span = 0.0;  // added at value 1
};

struct ShipBlock {
    int hull = 0;
    int shield = 0;
    int laser = 0;
    double rof = 0.0;
    double agility = 0.0;
    bool twin = false;
};

struct Schematic {
    std::string id;
    std::string name;
    int level = 1;
    ItemKind kind = ItemKind::none;
    std::string line;  // given only where the kind does not decide the XP line
    int xp = 0;
    int value = 0;
    int complexity = 1;
    int yield = 1;
    std::optional<double> restore_base;  // food
    std::optional<double> heal_base;     // medicine
    std::string desc;
    std::vector<SchematicSlot> slots;
    std::vector<SchematicProp> props;
    std::string tool;  // harvesters
    std::string slot;  // generated armour pieces; an armour schematic without one is a chest piece
    std::optional<WeaponBlock> weapon;
    std::optional<ArmorBlock> armor;
    std::optional<ScannerBlock> scanner;
    std::optional<VehicleBlock> vehicle;
    std::optional<ShipBlock> ship;

    // The record DB hands out for an id outside the catalogue.
    bool empty() const { return id.empty(); }
    const SchematicProp* prop(const std::string& prop_id) const {
        for (const auto& p : props)
            if (p.id == prop_id) return &p;
        return nullptr;
    }
};

struct XpLine {
    std::string name;
    std::string icon;
    std::string color;
};

struct ProfessionBranch {
    std::string name;
    std::string line;
    std::array<std::string, 4> boxes;  // tiers I to IV
};

struct Profession {
    std::string name;
    std::string icon;
    std::string color;
    bool elite = false;
    std::string desc;
    std::string novice;
    std::string master;
    std::vector<ProfessionBranch> branches;
};

struct SkillBox {
    std::string name;
    int cost = 0;  // XP of its line spent to train it
    std::string line;
    std::vector<std::string> requires_;  // "requires" in the tables; the plain word is taken by C++
    std::vector<std::string> unlocks;    // the generated pieces and weapons are appended to these
    std::map<std::string, double> perk;
    std::string perk_text;  // replaces the generated perk description when set
};
