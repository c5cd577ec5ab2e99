// DB: the read-only tables of the game, built once before Game and never changed.
//
// Every table is a member named as the game calls it (CLASSES, TOOLS, PLANETS, ...). A table keyed
// by id is a std::map<std::string, Row>; where display order matters there is a separate *_ORDER
// list, and a list whose order carries meaning is a std::vector. The static rows are written as
// data in the db_<family>.cpp files; the derived tables (CREATURE_CLASSES) are computed in the
// constructor from the static ones, so they can never drift apart.
//
// Colours are "#rrggbb" text, ready for QColor on the window side; the model never draws.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/db_crafting.h"
#include "model/game_state.h"

// ---- resources (db_resources.cpp) ----

// An attribute's value range [low, high] on a class, both ends included.
struct AttrRange {
    int low = 1;
    int high = 1000;
};

// One node of the resource class tree. Only leaves carry a tool and attributes.
struct ResourceClass {
    std::string name;
    std::string parent;                      // "" for the root "resource"
    std::string tool;                        // harvesting tool of a leaf; "" on inner classes
    std::map<std::string, AttrRange> attrs;  // attribute code -> range; empty on inner classes
};

// A harvesting tool; "creature" is a tool value of classes too, but has no row here.
struct Tool {
    std::string name;        // "Mineral"
    std::string short_name;  // "MIN": the survey tool buttons and the Ops filter chips
    std::string harvester;   // "Ore Extractor"
    std::string color;       // identity colour of its buttons, cards and markers
};

// A spawn lifetime tier: chosen with probability `prob`, then a lifetime drawn uniformly between
// the two bounds, in game hours.
struct LifeTier {
    double prob = 0.0;
    double lo_h = 0.0;
    double hi_h = 0.0;
};

// ---- world (db_world.cpp) ----

struct Planet {
    std::string name;
    std::string desc;                  // one line for the planet picker
    std::string tint;                  // identity colour: top bar, map title, fight sky, backdrop
    std::vector<std::string> classes;  // resource classes that spawn here, creature ones aside
};

struct SettlementType {
    std::string name;
    double core = 0.0;     // radius of the town limits: distance <= core is "in" the settlement
    double civ_r = 0.0;    // out to here the settlement thins deposits
    double civ_min = 1.0;  // deposit strength factor at the centre
};

struct Settlement {
    std::string id;  // unique on its planet
    std::string name;
    std::string type;  // key of SETTLEMENT_TYPES
    double x = 0.0;
    double y = 0.0;
    bool starport = false;
    std::array<int, 2> band{1, 1};     // creature level band of its hunting grounds: low, high
    std::vector<std::string> vendors;  // VENDORS keys, in display order
    std::string desc;                  // one line shown on the map
};

// ---- creatures (db_creatures.cpp) ----

// What a creature yields when its corpse is harvested: one resource class and its base units.
struct SpeciesDrop {
    std::string kind;  // "meat", "hide" or "bone"
    std::string cls;   // a creature-resource class of CLASSES
    int units = 0;
};

struct Species {
    std::string name;
    int lvl = 1;        // home level: picks species for a rolled level and sizes harvest yields
    std::string shape;  // "quad", "avian" or "serpent"
    double size = 1.0;  // drawing scale
    std::string color;  // body colour
    bool aggro = false;
    double speed = 2.0;              // real seconds between its attacks in a fight
    bool elite = false;              // the one big species of its planet
    std::vector<SpeciesDrop> drops;  // in the order meat, hide, bone; kinds it lacks are left out
};

// ---- gear (db_gear.cpp) ----

struct DamageType {
    std::string name;
    std::string color;  // its numbers and effects in the fight scene
    std::string desc;
};

struct WeaponQualifier {
    std::string name;
    std::string desc;
};

struct WeaponClass {
    std::string name;
    std::string style;  // "melee" or "ranged"
};

struct ArmorSlotInfo {
    std::string name;
    std::string kind_name;  // what a piece for this slot is called
    std::string icon;
    double share = 0.0;  // used by the armour schematics
    double qty = 0.0;
    double mob = 0.0;        // weight in the mobility average; the six add up to 1
    std::string bonus;       // "hit", "dmg", "hp", "stride" or "" for none
    std::string bonus_name;  // "Awareness"
    double bonus_max = 0.0;
    AttrWeights bonus_w;
    std::string line;  // descriptive sentence
};

// Damage type -> multiplier on damage dealt, in the order the Hunt screen lists them.
using ResistList = std::vector<std::pair<std::string, double>>;

// ---- market (db_market.cpp) ----

// A basic item that vendors sell (and the starting knife and stimpacks): the item as a new one is
// made, with only the stat fields of its kind set, and the price a vendor asks per unit.
struct BasicGear {
    Item item;
    int price = 0;
};

// A vendor of the settlements: the item kinds it buys and at what rate, the shop keys it sells
// (basic gear keys, "harv_" + a tool, "factory") and the rate it pays for raw resources.
struct Vendor {
    std::string id;  // its VENDORS key
    std::string name;
    std::vector<std::string> buys;  // item kinds; "*" for every kind
    // Kind -> rate, in the order the Market screen names them; "*" stands for the kinds not
    // listed, and a kind it buys with no entry sells at 1.0.
    std::vector<std::pair<std::string, double>> mult;
    std::vector<std::string> stock;   // in the order the Market screen offers them
    std::optional<double> resources;  // absent: it does not buy resources

    bool buys_kind(const std::string& kind) const;
    // The rate it pays for the kind; 0 when it does not buy it.
    double rate_for(const std::string& kind) const;
};

// ---- space (db_space.cpp) ----

// One space mission of the Hunt tab's list; its id is its key in the "space" record.
struct Mission {
    std::string id;
    std::string name;
    int tier = 1;  // 1 to 5: scales the enemies, the rewards and the medal target
    // "requires": the mission to clear first, "" for none (the word itself is taken by C++20).
    std::string requires_id;
    int reward = 0;    // credits of a win
    std::string boss;  // "gunship", "carrier" or "dreadnought"
    std::string desc;
    std::vector<std::string> waves;  // "vee", "sweep", "turrets" or "rocks", in flight order
};

class DB {
  public:
    DB();

    // ---- resources (db_resources.cpp) ----
    std::vector<std::string> ATTR_ORDER;
    std::map<std::string, std::string> ATTR_NAMES;
    std::map<std::string, Tool> TOOLS;
    std::vector<std::string> TOOL_ORDER;
    std::map<std::string, ResourceClass> CLASSES;
    std::vector<LifeTier> SPAWN_LIFE_TIERS;
    std::vector<LifeTier> CREATURE_LIFE_TIERS;
    // Spawn name parts; each list is drawn from by position, so a repeated entry comes up more.
    std::vector<std::string> ONSETS;
    std::vector<std::string> VOWELS;
    std::vector<std::string> CODAS;
    std::vector<std::string> SUFFIXES;
    // Derived: planet id -> the distinct drop classes of its species, in species then drop order.
    std::map<std::string, std::vector<std::string>> CREATURE_CLASSES;

    // Every class helper accepts any id; an unknown one is treated as an inner class of no
    // family (false, "" or empty).
    bool class_is(const std::string& cls, const std::string& ancestor) const;
    std::string class_path(const std::string& cls) const;  // "Inorganic > Metal > ... > Iron"
    std::string class_name_of(const std::string& cls) const;
    std::string tool_of(const std::string& cls) const;
    bool is_creature_res(const std::string& cls) const;
    bool is_energy(const std::string& cls) const;
    std::vector<std::string> attrs_of(const std::string& cls) const;  // in ATTR_ORDER order

    // ---- world (db_world.cpp) ----
    std::map<std::string, Planet> PLANETS;
    std::vector<std::string> PLANET_ORDER;
    std::map<std::string, SettlementType> SETTLEMENT_TYPES;
    std::map<std::string, std::vector<Settlement>> SETTLEMENTS;  // planet id -> its four, in order

    // nullptr when the planet has no settlement of that id.
    const Settlement* settlement(const std::string& planet, const std::string& id) const;
    // The first starport of the planet, else its first settlement; nullptr for an unknown planet.
    const Settlement* starport(const std::string& planet) const;
    // The type row of a settlement; a settlement of an unknown type counts as an outpost.
    const SettlementType& settlement_type(const Settlement& st) const;

    // ---- creatures (db_creatures.cpp) ----
    std::map<std::string, Species> SPECIES;
    std::map<std::string, std::vector<std::string>> PLANET_SPECIES;  // planet id -> species ids

    // ---- gear (db_gear.cpp) ----
    std::map<std::string, DamageType> DAMAGE_TYPES;
    std::map<std::string, WeaponQualifier> WEAPON_QUALIFIERS;
    std::map<std::string, WeaponClass> WEAPON_CLASSES;
    std::map<std::string, ResistList> SPECIES_RESIST;
    std::vector<std::string> ARMOR_SLOTS;  // display and summing order
    std::map<std::string, ArmorSlotInfo> ARMOR_SLOT_INFO;

    // Multiplier on damage of type `dtype` dealt to `species`; 1.0 when either is not listed.
    double resist(const std::string& species, std::string_view dtype) const;

    // ---- market (db_market.cpp) ----
    std::map<std::string, BasicGear> BASIC_GEAR;
    std::map<std::string, Vendor> VENDORS;
    // nullptr for an id that is not a vendor.
    const Vendor* vendor(const std::string& id) const;

    // ---- space (db_space.cpp) ----
    std::vector<Mission>
        MISSIONS;  // in the order of the mission list; each requires the one before

    // nullptr when no mission has the id.
    const Mission* mission(const std::string& id) const;

    // ---- crafting (db_schematics.cpp, db_skills.cpp) ----
    std::map<std::string, Schematic> SCHEMATICS;
    std::vector<std::string> SCHEMATIC_ORDER;  // by level, then by name
    std::map<std::string, XpLine> XP_LINES;
    std::vector<std::string> XP_LINE_ORDER;
    std::map<std::string, Profession> PROFESSIONS;
    std::vector<std::string> PROFESSION_ORDER;
    std::map<std::string, SkillBox> BOXES;
    std::vector<std::string> BOX_ORDER;  // lists of boxes are built and searched in this order

    // The catalogue entry; an empty record (`empty()`) for an id outside the catalogue, which
    // saves and callers can hand in.
    const Schematic& schem(const std::string& id) const;
    // "Burn · Precise, Rapid"; "Blunt" for a damage type that is not in DAMAGE_TYPES.
    std::string weapon_type_text(std::string_view dtype,
                                 const std::vector<std::string>& quals) const;
    // "melee" or "ranged"; "melee" for anything that is not a ranged weapon.
    std::string weapon_style(const std::string& id) const;
    // The armour slot a schematic makes; "chest" for anything without one.
    std::string armor_slot(const std::string& id) const;
    // The XP line that crafting the schematic trains.
    std::string schem_line(const std::string& id) const;
    // "" when no profession holds the box.
    std::string box_profession(const std::string& box) const;
    // The first box that unlocks the schematic; "" when none does.
    std::string unlock_box(const std::string& schem) const;
    // What a box's perks do, in words; "" for a box without perks.
    std::string perk_text(const std::string& box) const;

  private:
    void _init_resources();
    void _init_world();
    void _init_creatures();
    void _init_gear();
    void _init_market();
    void _init_space();
    void _derive_creature_classes();
    void _init_skills();
    void _init_schematics();
    void _derive_unlock_boxes();
    std::map<std::string, std::string> unlock_box_;
};
