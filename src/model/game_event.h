#pragma once
// Things that happen in the game that a listener may want to hear of as they happen: a scan
// landing, a sale paid, a harvester set down, a level reached, a factory item made, a blow in a
// fight, a shot in a flight. The model raises them where the thing happens (Game::events); the
// window turns them into sounds, and anything else that follows play (statistics, a guide) can
// listen too. Change notices say what to redraw; these say what just happened.
//
// A catch-up replaying an absence raises none: nobody was there to hear it.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class GameEvent : uint8_t {
    // surveying and the stores
    survey_scan,   // a new survey scanned the ground around the player
    sample_taken,  // a sample gave units
    harvester_placed,
    harvester_picked_up,
    hopper_emptied,
    stack_deposited,  // an energy stack or credits put into a harvester
    // money, levels and notes
    sale,
    purchase,
    level_up,
    news,         // a notice of something new (a box ready to train)
    away_report,  // the report of what happened while the game was closed
    travelled,    // a shuttle or a starship flight to another place
    // crafting
    box_trained,
    assembly_great,  // an amazing or great success
    assembly_success,
    assembly_poor,      // a marginal or barely OK result
    assembly_critical,  // the materials are lost
    experiment_up,
    experiment_down,
    craft_finished,
    factory_item,
    // the fight
    fight_swing,
    fight_hit,
    fight_critical,
    fight_miss,
    fight_bitten,  // the creature's blow lands on the player
    fight_stun,
    fight_capture,
    fight_kill,
    fight_fled,
    fight_lost,
    // the flight
    flight_cannon,
    flight_torpedo,
    flight_shield_hit,
    flight_hull_hit,
    flight_explosion,
    flight_ring,
    flight_boss,
    flight_won,
    flight_lost,
};

// clang-format off
inline constexpr std::array<std::string_view, 40> GAME_EVENT_NAMES = {
    "survey_scan", "sample_taken", "harvester_placed", "harvester_picked_up",
    "hopper_emptied", "stack_deposited", "sale", "purchase",
    "level_up", "news", "away_report", "travelled",
    "box_trained", "assembly_great", "assembly_success", "assembly_poor",
    "assembly_critical", "experiment_up", "experiment_down", "craft_finished",
    "factory_item", "fight_swing", "fight_hit", "fight_critical",
    "fight_miss", "fight_bitten", "fight_stun", "fight_capture",
    "fight_kill", "fight_fled", "fight_lost", "flight_cannon",
    "flight_torpedo", "flight_shield_hit", "flight_hull_hit", "flight_explosion",
    "flight_ring", "flight_boss", "flight_won", "flight_lost"};
// clang-format on

static_assert(GAME_EVENT_NAMES.size() == static_cast<size_t>(GameEvent::flight_lost) + 1);

constexpr std::string_view game_event_name(GameEvent e) {
    return GAME_EVENT_NAMES[static_cast<size_t>(e)];
}

constexpr std::optional<GameEvent> game_event_from_name(std::string_view name) {
    for (size_t i = 0; i < GAME_EVENT_NAMES.size(); ++i)
        if (GAME_EVENT_NAMES[i] == name) return static_cast<GameEvent>(i);
    return std::nullopt;
}

// An assembly's event by its outcome's index (best first, the last a critical failure).
constexpr GameEvent assembly_event(int outcome) {
    return outcome <= 1   ? GameEvent::assembly_great
           : outcome <= 4 ? GameEvent::assembly_success
           : outcome <= 6 ? GameEvent::assembly_poor
                          : GameEvent::assembly_critical;
}
