#pragma once
// The developer settings: balance multipliers and cheat switches, each with the name it is saved
// under and its default. A setting is asked for by its enumerator, so a misspelt one does not
// build; a key in a save that this table does not know is kept as it was and never read.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

enum class DevKey : uint8_t {
    xp_mult,
    harvest_mult,
    maint_mult,
    power_mult,
    sample_mult,
    factory_mult,
    price_mult,
    damage_mult,
    god_mode,
    one_hit,
    lucky_craft,
    sure_sample,
    free_travel,
    instant_trek,
    vendors_anywhere,
    free_buy,
};

using DevValue = std::variant<double, bool>;

struct DevKeyRow {
    std::string_view name;
    DevValue fallback;  // the value in force while the save holds none
};

inline constexpr std::array<DevKeyRow, 16> DEV_KEYS = {{
    {"xp_mult", 1.0},
    {"harvest_mult", 1.0},
    {"maint_mult", 1.0},
    {"power_mult", 1.0},
    {"sample_mult", 1.0},
    {"factory_mult", 1.0},
    {"price_mult", 1.0},
    {"damage_mult", 1.0},
    {"god_mode", false},
    {"one_hit", false},
    {"lucky_craft", false},
    {"sure_sample", false},
    {"free_travel", false},
    {"instant_trek", false},
    {"vendors_anywhere", false},
    {"free_buy", false},
}};

constexpr std::string_view dev_key_name(DevKey k) {
    return DEV_KEYS[static_cast<size_t>(k)].name;
}

constexpr std::optional<DevKey> dev_key_from_name(std::string_view name) {
    for (size_t i = 0; i < DEV_KEYS.size(); ++i)
        if (DEV_KEYS[i].name == name) return static_cast<DevKey>(i);
    return std::nullopt;
}
