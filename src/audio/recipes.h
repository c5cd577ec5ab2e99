#pragma once
// Every sound the game makes, by name, and the ambient beds behind them. The effects are one
// recipe line each (recipes.cpp); a bed is a longer piece built of the same parts, one function
// each, made to loop without a seam.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "audio/synth.h"

namespace audio {

enum class Sound : uint8_t {
    // surveying and the stores
    survey_scan,
    survey_result,
    sample_tick,
    harvester_placed,
    harvester_picked_up,
    hopper_emptied,
    stack_deposited,
    // money and notices
    coins_sale,
    coins_purchase,
    refusal,
    failure,
    news,
    level_up,
    away_report,
    travel,
    // crafting
    box_trained,
    assembly_success,
    assembly_great,
    assembly_failure,
    assembly_critical,
    experiment_up,
    experiment_down,
    craft_finished,
    factory_item,
    // the window
    tab_switch,
    modal_open,
    // the fight
    swing,
    hit,
    critical,
    miss,
    bite,
    stun,
    capture,
    kill,
    flee,
    fight_lost,
    // the flight
    cannon,
    torpedo,
    shield_hit,
    hull_hit,
    explosion,
    ring,
    boss_arrives,
    flight_won,
    flight_lost,
};

inline constexpr size_t SOUND_COUNT = static_cast<size_t>(Sound::flight_lost) + 1;

struct SoundRecipe {
    Sound id;
    std::string_view name;
    Recipe recipe;
};

// In the order of Sound.
extern const std::array<SoundRecipe, SOUND_COUNT> SOUNDS;

std::string_view sound_name(Sound s);
const Recipe& recipe_of(Sound s);
std::optional<Sound> sound_from_name(std::string_view name);

// Renders one effect with its own noise.
std::vector<float> render_sound(Sound s);

// The ambient beds: one for each planet and one for flights.
enum class Bed : uint8_t { kessra, valun, orrin, flight };
inline constexpr size_t BED_COUNT = 4;
inline constexpr std::array<std::string_view, BED_COUNT> BED_NAMES = {"kessra", "valun", "orrin",
                                                                      "flight"};
// A bed loops every this many seconds; its slow movements repeat exactly over the loop.
inline constexpr float BED_SECONDS = 8.0f;

std::optional<Bed> bed_from_name(std::string_view name);
// Renders a bed: BED_SECONDS of samples whose end runs on into their start.
std::vector<float> render_bed(Bed b);

}  // namespace audio
