#pragma once
// The closed lists the records are made of, each with the one table of the names it is saved
// under: the kinds of item, damage types, the states of a harvester. A name a save holds that the
// table does not know is kept as `other` and written back as it was (see named.h).

#include <array>
#include <cstdint>
#include <string_view>

#include "model/named.h"

// What an item is; `none` for a record with no kind ("no such item", a thing made outside the
// catalogue) and `item` for the tools and trade goods of the catalogue.
enum class ItemKind : uint8_t {
    none,
    component,
    weapon,
    armor,
    medicine,
    food,
    item,
    harvester,
    scanner,
    vehicle,
    ship,
    ordnance,
    other,
};

inline constexpr std::array<std::string_view, 12> ITEM_KIND_NAMES = {
    "",     "component", "weapon",  "armor",   "medicine", "food",
    "item", "harvester", "scanner", "vehicle", "ship",     "ordnance"};

using ItemKindValue = Named<ItemKind, ITEM_KIND_NAMES>;

constexpr std::string_view item_kind_name(ItemKind k) {
    return ITEM_KIND_NAMES[static_cast<std::size_t>(k)];
}

// What a weapon's hits do beside their damage; `none` for an item that names no type (a weapon
// saved before the field, which takes one from what it is).
enum class Damage : uint8_t {
    none,
    slashing,
    blunt,
    piercing,
    burn,
    freeze,
    acid,
    stun,
    other,
};

inline constexpr std::array<std::string_view, 8> DAMAGE_NAMES = {
    "", "slashing", "blunt", "piercing", "burn", "freeze", "acid", "stun"};

using DamageValue = Named<Damage, DAMAGE_NAMES>;

// A harvester's state as its card shows it; the names are the texts the player reads.
enum class HarvesterStatus : uint8_t {
    operating,
    no_power,
    no_maint,
    full,
    depleted,
    pickup,
    off,
    other,
};

inline constexpr std::array<std::string_view, 7> HARVESTER_STATUS_NAMES = {
    "Operating",
    "No power",
    "Out of maintenance",
    "Hopper full",
    "Resource depleted - reposition",
    "Resource depleted - empty to pick up",
    "Off"};

using HarvesterStatusValue = Named<HarvesterStatus, HARVESTER_STATUS_NAMES>;
