#include "model/guide.h"

#include <algorithm>

#include "model/game.h"

namespace {

bool has_tool(const GameState& s, const char* tool) {
    return std::any_of(s.harvesters.begin(), s.harvesters.end(),
                       [tool](const Harvester& h) { return h.tool == tool; });
}

}  // namespace

bool Guide::_flag(const char* key) const {
    const auto it = s.guide.find(key);
    return it != s.guide.end() && it->second;
}

std::vector<Guide::Step> Guide::steps() const {
    // A harvester that needs power and has some was powered by the player: a new one has none.
    // Power that has run out since is remembered.
    const bool powered =
        _flag("powered") ||
        std::any_of(s.harvesters.begin(), s.harvesters.end(),
                    [](const Harvester& h) { return h.tool != "energy" && h.power > 0.0; });
    // Training spends the XP a craft earned: a box trained beyond the starting one, or a
    // blueprint, shows a craft as well.
    const bool crafted =
        s.craft_xp > 0 || s.skills.size() > 1 || !s.blueprints.empty() ||
        std::any_of(s.cxp.begin(), s.cxp.end(), [](const auto& c) { return c.second > 0; });
    const bool sampled = s.survey_xp > 0 || !s.inventory.empty();
    return {
        {"survey", "Survey: pick a tool and a deposit on this screen to scan it.",
         sampled || !s.last_survey.empty() || !s.harvesters.empty()},
        {"sample", "Sample: walk to a rich cell on the map and tap Sample.", sampled},
        {"generator",
         "Pick the ENERGY tool, choose a Solar or Wind deposit and place your Power Generator on "
         "its richest cell.",
         has_tool(s, "energy")},
        {"extractor", "Pick MIN, choose an ore or iron deposit and place your Ore Extractor there.",
         has_tool(s, "mineral")},
        {"power",
         "On Ops, empty the generator (or sample an energy deposit on Survey), then tap Power on "
         "the extractor and deposit the energy.",
         powered},
        // Crafting earns the XP a box is trained with, so the craft comes first.
        {"craft",
         "Craft a first item, such as an Alloy Plate from 20 iron and 10 ore (Craft > "
         "Components).",
         crafted},
        {"train", "On Craft, open Professions and train a skill box with the XP your crafts earn.",
         s.skills.size() > 1},
        {"sell", "Walk or shuttle into a town and sell something on Market.", _flag("sold")},
        {"hunt", "On Hunt, head out of town and win a fight against a creature near your level.",
         s.kills > 0},
        {"fly", "Buy a starship at a Shipwright's Office and fly the first mission (Hunt > Space).",
         !s.space.cleared.empty() || s.space.pilot_xp > 0},
    };
}

bool Guide::finished() const {
    const std::vector<Step> all = steps();
    return std::all_of(all.begin(), all.end(), [](const Step& st) { return st.done; });
}

bool Guide::hidden() const {
    return _flag("hidden");
}

void Guide::set_hidden(bool on) {
    if (hidden() == on) return;
    s.guide["hidden"] = on;
    announce(Change::settings);
}

void Guide::note_powered() {
    if (_flag("powered")) return;
    s.guide["powered"] = true;
}

void Guide::note_sale() {
    if (_flag("sold")) return;
    s.guide["sold"] = true;
}
