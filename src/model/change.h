#pragma once
// What a change notice says changed. A screen watches the kinds that concern it and rebuilds when
// one of them (or `all`) is announced; the names are the ones logs and tests speak of.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class Change : uint8_t {
    all,
    blueprints,
    creatures,
    credits,
    equip,
    factories,
    harvesters,
    inventory,
    items,
    location,
    market,
    planet,
    settings,
    skills,
    space,
    spawns,
    xp,
};

inline constexpr std::array<std::string_view, 17> CHANGE_NAMES = {
    "all",        "blueprints", "creatures", "credits",  "equip",  "factories",
    "harvesters", "inventory",  "items",     "location", "market", "planet",
    "settings",   "skills",     "space",     "spawns",   "xp"};

constexpr std::string_view change_name(Change c) {
    return CHANGE_NAMES[static_cast<size_t>(c)];
}

constexpr std::optional<Change> change_from_name(std::string_view name) {
    for (size_t i = 0; i < CHANGE_NAMES.size(); ++i)
        if (CHANGE_NAMES[i] == name) return static_cast<Change>(i);
    return std::nullopt;
}

// A set of change kinds, as a screen's watch list.
class ChangeSet {
  public:
    constexpr ChangeSet() = default;
    constexpr ChangeSet(std::initializer_list<Change> kinds) {
        for (Change c : kinds) add(c);
    }
    constexpr void add(Change c) { bits_ |= bit(c); }
    constexpr bool has(Change c) const { return (bits_ & bit(c)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }

  private:
    static constexpr uint32_t bit(Change c) { return 1u << static_cast<unsigned>(c); }
    uint32_t bits_ = 0;
};
