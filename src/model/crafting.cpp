// Crafted items. So far only their one-line stats text, which the Survey screen shows for the worn
// scanner; crafting itself builds on the schematic catalogue, which the game does not have yet.

#include "model/crafting.h"

#include <cmath>
#include <cstdio>

#include "model/formats.h"
#include "model/game.h"

namespace {

int pct(double x) {
    return static_cast<int>(round_int(x * 100.0));
}

}  // namespace

std::string Crafting::item_stats_text(const Item& it) const {
    const std::string& k = it.kind;
    if (k == "harvester") {
        auto tool = db.TOOLS.find(it.tool);
        const std::string name = tool == db.TOOLS.end() ? it.tool : tool->second.name;
        return strf("%s  BER %d  Hopper %d", name.c_str(), it.ber, it.hopper_cap);
    }
    if (k == "weapon") {
        // The damage type and qualifier words follow once weapon schematics exist.
        const double dps = it.speed > 0.0 ? (it.wmin + it.wmax) / 2.0 / it.speed : 0.0;
        return strf("Dmg %d-%d  Speed %.1fs  Acc +%d%%  (%.1f dps)", it.wmin, it.wmax, it.speed,
                    pct(it.hit), dps);
    }
    if (k == "armor") {
        auto slot = db.ARMOR_SLOT_INFO.find(it.slot.empty() ? "chest" : it.slot);
        if (slot == db.ARMOR_SLOT_INFO.end()) slot = db.ARMOR_SLOT_INFO.find("chest");
        const std::string kind_name =
            slot == db.ARMOR_SLOT_INFO.end() ? "" : slot->second.kind_name;
        std::string text = kind_name + " \xC2\xB7 " +
                           strf("Blocks %d%%  Mobility %d%%", pct(it.armor), pct(it.mobility));
        const std::string bonus = game.gear.armor_bonus_text(it);
        if (!bonus.empty()) text += "  " + bonus;
        return text;
    }
    if (k == "medicine") return strf("Heals %d Health", it.heal);
    if (k == "food") return strf("Restores %d Action", it.restore);
    if (k == "scanner") {
        std::string text = strf("Sample yield +%d%%  \xC2\xB7  success +%d%%",
                                static_cast<int>(round_int(60.0 * it.prec)),
                                static_cast<int>(round_int(15.0 * it.prec)));
        const int n = game.gear.scanner_extra_ranges_for(it.reach);
        if (n > 0) text += strf("  \xC2\xB7  +%d survey range%s", n, n > 1 ? "s" : "");
        return text;
    }
    if (k == "vehicle") return strf("Trek speed x%.1f", it.speed_mult);
    if (k == "ship")
        return strf("Hull %d  Shield %d  Cannon %.0f%s  Handling %d%%", it.hull, it.shield,
                    it.laser, it.twin ? " x2" : "", pct(it.agility));
    if (k == "ordnance") return strf("Smart bomb: %d blast damage", it.bomb);
    return "";
}

// Professions and skill boxes. Until the skill tree exists, an older save's crafting level maps to
// the novice box that every state already holds.

void Crafting::_migrate_skills(int) {}
