#pragma once
// Space: the rules around a flight. Which missions are open, whether a launch is possible here,
// the ship and torpedoes a flight takes along, the medal target, and `finish_mission`, which turns
// the outcome of a flight into credits, pilot experience, salvage, medals, best scores and spent
// torpedoes. The flight itself is SpaceSim, which the space screen owns.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/game_state.h"
#include "model/space_sim.h"
#include "model/subsystem.h"

// Where a mission stands for the player: not yet offered, open to fly, or flown once at least.
enum class MissionState : uint8_t { locked, open, cleared };

inline constexpr std::array<std::string_view, 3> MISSION_STATE_NAMES = {"locked", "open",
                                                                        "cleared"};

constexpr std::string_view mission_state_name(MissionState m) {
    return MISSION_STATE_NAMES[static_cast<size_t>(m)];
}

// What a finished flight paid. A refusal has an error text and nothing else.
struct MissionRewards {
    int64_t credits = 0;  // before the fee
    int64_t xp = 0;       // before the developer multiplier
    std::vector<std::string> items;
    bool medal = false;
    int64_t fee = 0;
    bool first = false;
    std::string error;
};

class Space : public Subsystem {
  public:
    explicit Space(Game& game) : Subsystem(game) {}

    // The schematics a win can salvage, in the order tiers open them.
    static const std::vector<std::string>& SALVAGE();

    // Whether the mission is open to fly, cleared already, or locked behind another.
    MissionState mission_state(const std::string& id) const;
    // "" when a flight may start, else the reason.
    std::string launch_block() const;
    std::vector<Item> torpedoes() const;
    // Hits that earn the medal; 0 for an id that is not a mission.
    int medal_target(const std::string& id) const;
    // A flight of the mission with the ship and torpedoes carried now (god mode gives it a hull
    // that lasts); none for an id that is not a mission.
    std::optional<SpaceSim> make_flight(const std::string& id, int64_t seed = -1) const;
    MissionRewards finish_mission(const std::string& id, const MissionResult& result);

  private:
    // Takes n fired torpedoes from the stores, strongest first, as the flight fired them.
    void _spend_torpedoes(int64_t n);
    Item _salvage(const std::string& schem, double q);

    // Flights already paid out. Flights are never saved, so neither is this.
    std::set<uint64_t> booked_;
};
