// The combat vocabulary and the armour slots: damage types, weapon qualifiers and classes,
// species resistances.
#include "db.h"

// Rows name only the fields they have; the rest keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

void DB::_init_gear() {
    // Resist lists, the weapon blocks of schematics and anything else that names a damage type by
    // string use these keys, so renaming one means renaming it there too. The percentages and
    // durations stand only in the text: editing them here changes what is read, not a number a
    // field holds.
    DAMAGE_TYPES = {
        {"slashing",
         {.name = "Slashing",
          .color = "#e0524a",
          .desc = "20% chance to cause bleeding: another 30% of the hit over 4 s."}},
        {"blunt",
         {.name = "Blunt",
          .color = "#c9a878",
          .desc = "15% chance to stagger, delaying the creature's next attack."}},
        {"piercing",
         {.name = "Piercing",
          .color = "#f0ead2",
          .desc = "Critical hits deal 2x instead of 1.5x."}},
        {"burn",
         {.name = "Burn",
          .color = "#f08a2c",
          .desc = "25% chance to ignite: another 40% of the hit over 3 s."}},
        {"freeze",
         {.name = "Freeze",
          .color = "#9fd6f2",
          .desc = "20% chance to chill: the creature attacks 50% slower for 4 s."}},
        {"acid",
         {.name = "Acid",
          .color = "#a6e04a",
          .desc = "Each hit corrodes: +5% damage taken per stack (up to 5)."}},
        {"stun",
         {.name = "Stun",
          .color = "#f2d43a",
          .desc = "Nonlethal. Fills the creature's stun meter instead of hurting it; when "
                  "full it is subdued alive (capture bounty, gentle half-yield harvest)."}},
    };

    // A weapon's quals list names these keys, as the basic carbine does with "precise" and the
    // slug pistol with "rapid".
    WEAPON_QUALIFIERS = {
        {"reach", {.name = "Reach", .desc = "The creature's first attack comes 2 s later."}},
        {"spread", {.name = "Spread", .desc = "+12% hit chance."}},
        {"precise", {.name = "Precise", .desc = "+10% critical hit chance."}},
        {"rapid", {.name = "Rapid", .desc = "20% chance of a follow-up hit for half damage."}},
    };

    // Items and schematics store the key and not the shown name, and the two can differ: "spear"
    // reads Polearm, "saber" reads Energy Blade and "launcher" reads Heavy. The style is either
    // "melee" or "ranged".
    WEAPON_CLASSES = {
        {"blade", {.name = "Blade", .style = "melee"}},
        {"club", {.name = "Club", .style = "melee"}},
        {"axe", {.name = "Axe", .style = "melee"}},
        {"spear", {.name = "Polearm", .style = "melee"}},
        {"saber", {.name = "Energy Blade", .style = "melee"}},
        {"bow", {.name = "Bow", .style = "ranged"}},
        {"rifle", {.name = "Rifle", .style = "ranged"}},
        {"pistol", {.name = "Pistol", .style = "ranged"}},
        {"shotgun", {.name = "Shotgun", .style = "ranged"}},
        {"launcher", {.name = "Heavy", .style = "ranged"}},
    };

    // Each planet's biome sets a common base that a species then adjusts.
    const ResistList desert = {{"freeze", 1.25}, {"burn", 0.75}};
    // The factors are relative to the neutral 1.0 that resist() gives for a type a list leaves
    // out.
    const ResistList forest = {{"burn", 1.25}, {"acid", 0.8}};
    const ResistList ice = {{"burn", 1.35}, {"freeze", 0.5}};
    // The base comes in by value, so the biome list itself stays unchanged for the next species.
    // The extra entries are appended, not merged: resist() takes the first match, so an entry
    // repeating a type of the base would have no effect.
    auto with = [](ResistList base, const ResistList& more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    };
    // A species that changes or drops a value of its biome is therefore spelled out in full:
    // scorch_jackal has burn 0.5 where desert has 0.75, and canopy_raptor has no acid entry. The
    // others extend the base, so behemoth ends up with freeze 1.25, burn 0.75, slashing 0.7, blunt
    // 1.25 and stun 0.6.
    SPECIES_RESIST = {
        {"dune_skitter", with(desert, {{"blunt", 1.2}})},
        {"sandback", desert},
        {"glasswing", with(desert, {{"piercing", 1.3}, {"blunt", 0.8}})},
        {"scorch_jackal", {{"freeze", 1.35}, {"burn", 0.5}}},
        {"behemoth", with(desert, {{"slashing", 0.7}, {"blunt", 1.25}, {"stun", 0.6}})},
        {"mossback_hare", forest},
        {"ridge_elk", with(forest, {{"piercing", 1.2}})},
        {"canopy_raptor", {{"burn", 1.25}, {"piercing", 1.3}, {"blunt", 0.8}}},
        {"thornfang", {{"burn", 1.25}, {"slashing", 0.8}, {"acid", 1.25}}},
        {"boar_matriarch", {{"burn", 1.25}, {"piercing", 0.75}, {"slashing", 1.2}, {"stun", 0.6}}},
        {"frost_lopper", ice},
        {"rime_wolf", with(ice, {{"acid", 1.2}})},
        {"ice_shrike", with(ice, {{"piercing", 1.3}, {"blunt", 0.8}})},
        {"tundra_mammoth", with(ice, {{"slashing", 0.75}, {"acid", 1.25}, {"stun", 0.6}})},
        {"glacier_wyrm",
         {{"burn", 1.35}, {"freeze", 0.3}, {"piercing", 0.8}, {"acid", 1.2}, {"stun", 0.5}}},
    };

    // The order runs from head to feet, and each name here has its row in ARMOR_SLOT_INFO; a new
    // slot needs both.
    ARMOR_SLOTS = {"head", "shoulders", "chest", "hands", "legs", "feet"};
    // The mob values of the six slots add up to 1.0 (0.075 + 0.075 + 0.4 + 0.1 + 0.2 + 0.15), so
    // changing one means rebalancing the others. Share and qty do not add up to 1: the chest has
    // 1.0 and the other slots less. Where a slot has bonus weights they sum to 1.0, and bonus_max
    // is in the bonus's own unit, 80 for Health but 0.06 for hit chance.
    ARMOR_SLOT_INFO = {
        {"head",
         {.name = "Head",
          .kind_name = "Helmet",
          .icon = "helmet",
          .share = 0.15,
          .qty = 0.45,
          .mob = 0.075,
          .bonus = "hit",
          .bonus_name = "Awareness",
          .bonus_max = 0.06,
          .bonus_w = {{"SR", 0.4}, {"HR", 0.3}, {"OQ", 0.3}},
          .line = "Helmet. Awareness adds hit chance."}},
        {"shoulders",
         {.name = "Shoulders",
          .kind_name = "Pauldrons",
          .icon = "pauldron",
          .share = 0.22,
          .qty = 0.5,
          .mob = 0.075,
          .bonus = "",
          .line = "Pauldrons. The most protection outside the chest."}},
        {"chest",
         {.name = "Chest",
          .kind_name = "Chest",
          .icon = "armor",
          .share = 1.0,
          .qty = 1.0,
          .mob = 0.4,
          .bonus = "",
          .line = "Chest armor. Your main protection."}},
        {"hands",
         {.name = "Hands",
          .kind_name = "Gloves",
          .icon = "glove",
          .share = 0.1,
          .qty = 0.3,
          .mob = 0.1,
          .bonus = "dmg",
          .bonus_name = "Grip",
          .bonus_max = 0.08,
          .bonus_w = {{"MA", 0.4}, {"UT", 0.3}, {"OQ", 0.3}},
          .line = "Gloves. Grip adds weapon damage."}},
        {"legs",
         {.name = "Legs",
          .kind_name = "Pants",
          .icon = "legs",
          .share = 0.18,
          .qty = 0.6,
          .mob = 0.2,
          .bonus = "hp",
          .bonus_name = "Endurance",
          .bonus_max = 80.0,
          .bonus_w = {{"DR", 0.4}, {"UT", 0.3}, {"OQ", 0.3}},
          .line = "Leg armor. Endurance adds max Health."}},
        {"feet",
         {.name = "Feet",
          .kind_name = "Boots",
          .icon = "boot",
          .share = 0.1,
          .qty = 0.4,
          .mob = 0.15,
          .bonus = "stride",
          .bonus_name = "Stride",
          .bonus_max = 0.15,
          .bonus_w = {{"MA", 0.5}, {"DR", 0.2}, {"OQ", 0.3}},
          .line = "Boots. Stride speeds up treks and helps you flee."}},
    };
}

// Looks up one factor by a linear scan of the species' short list. For sandback, "freeze" gives
// 1.25 and "acid", which its list lacks, gives 1.0.
double DB::resist(const std::string& species, std::string_view dtype) const {
    auto it = SPECIES_RESIST.find(species);
    // A species without a row is neutral to everything, so a new one works before it has
    // resistances.
    if (it == SPECIES_RESIST.end()) return 1.0;
    // The first match wins, which is why the lists must not repeat a type.
    for (const auto& [type, mult] : it->second)
        if (type == dtype) return mult;
    // A mistyped damage type ends here as well and looks the same as a neutral one.
    return 1.0;
}
