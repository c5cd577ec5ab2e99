#pragma once
// A craft in progress: the choices that filled a schematic's slots, the ceilings they set and
// the property values that assembly and experimentation have reached. The Craft screen holds the
// session while the player experiments; the game keeps a copy of the one open session in the
// save, since assembly has already consumed the ingredients and a phone may close the game at
// any moment.

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

// What fills one slot: nothing yet, a resource stack ("res", by its spawn id) or component items
// ("comp", one uid per item used, so a stacked entry used twice is listed twice).
struct SlotChoice {
    std::string type;
    std::string spawn;
    std::vector<std::string> uids;

    bool empty() const { return type.empty(); }
    static SlotChoice res(std::string spawn_id) { return {"res", std::move(spawn_id), {}}; }
    static SlotChoice comp(std::vector<std::string> item_uids) {
        return {"comp", "", std::move(item_uids)};
    }
};

// The result of one roll: the share of each cap that assembly sets, and the change per
// experimentation point as a share of the cap.
struct Outcome {
    const char* label;
    double assembly;
    double gain;
};

// By index, best first; the last is the critical failure.
extern const std::array<Outcome, 8> OUTCOMES;
constexpr int CRITICAL_FAILURE = 7;
// No schematic ever gets more experimentation points than this, whatever boxes are owned.
constexpr int MAX_EXPERIMENT_POINTS = 14;

// The outcome index of a roll r = 100 u + 2.5 x skill, u uniform in [0, 1).
int outcome_index(double r);

struct CraftSession {
    // Tells this session from any other, so that finishing it twice gives nothing the second
    // time.
    std::string id;
    std::string schem;
    std::vector<SlotChoice> choices;
    std::map<std::string, double> caps;
    std::map<std::string, double> values;
    int points = 0;
    std::string assembly;
    std::vector<std::string> log;
    nlohmann::json extra = nlohmann::json::object();  // keys this version does not know

    bool empty() const { return id.empty(); }
};

// What assembly gives back: an error (nothing consumed), a failure (ingredients lost) or a
// session to experiment on.
struct AssemblyResult {
    std::string error;
    bool failed = false;
    std::string text;
    CraftSession session;
};
