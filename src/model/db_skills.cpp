// Crafting progress: the four XP lines, the six professions and their 48 skill boxes. A box's
// unlock list is written here as the design gives it; the schematic catalogue appends the armour
// pieces and weapons it generates when DB is built.
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "db.h"

// Rows name only the fields they have; the rest keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Turns a static table of skill boxes into the lookup data that the rest of DB works from, and
// answers questions about a box or a schematic. _init_skills fills the XP lines, professions and
// boxes, using list_of and perks_of to split the text columns of each row. _derive_unlock_boxes
// then inverts the unlock lists into unlock_box_, so it has to run after _init_skills and after
// anything that adds to those lists. The lookups at the end only read this state and answer an
// unknown id with an empty string.
struct BoxRow {
    // Key of the box in BOXES and BOX_ORDER; the requires_ column and the novice, master and
    // branch entries of PROFESSIONS refer to it by this exact spelling.
    const char* id;
    const char* name;
    // One of the four ids in XP_LINE_ORDER. It need not match the box's prefix: the ws_ and as_
    // boxes both sit on outfitting.
    const char* line;
    // Zero for art_novice and the master boxes; the other rows run from 120 to 3200.
    int cost;
    // Box ids separated by a comma and one space, empty only for art_novice. Text columns without
    // a value must hold "" and not be left out, because a null pointer cannot be turned into the
    // string_view that list_of takes.
    const char* requires_;
    // Schematic ids in the same format as requires_. An empty list is normal, as for ws_1.
    const char* unlocks;
    // Pairs of a key and a number, such as "armor 2.5, exp 1", parsed by perks_of. A key also
    // needs a row in PERK_PHRASES, or perk_text leaves it out of the description.
    const char* perk;
};

// Every box in table order, the order in which lists of boxes are built and searched.
// clang-format off
const BoxRow BOX_ROWS[] = {
// id, name, line, cost, requires, unlocks (as written), perk
    {"art_novice", "Novice Artisan", "engineering", 0, "", "alloy_plate, conductive_wiring, field_ration, grain_cakes, stimpack, tool_kit, scout_leathers", ""},
    {"art_eng_1", "Engineering I", "engineering", 120, "art_novice", "polymer_sheeting, coolant_pack", ""},
    {"art_eng_2", "Engineering II", "engineering", 300, "art_eng_1", "power_cell, fuel_canister", ""},
    {"art_eng_3", "Engineering III", "engineering", 600, "art_eng_2", "reinforced_frame, circuit_board", ""},
    {"art_eng_4", "Engineering IV", "engineering", 1000, "art_eng_3", "focusing_lens, harv_mineral, harv_energy", ""},
    {"art_dom_1", "Domestic Arts I", "domestic", 120, "art_novice", "hunters_stew", ""},
    {"art_dom_2", "Domestic Arts II", "domestic", 300, "art_dom_1", "spiced_jerky", ""},
    {"art_dom_3", "Domestic Arts III", "domestic", 600, "art_dom_2", "field_medkit", ""},
    {"art_dom_4", "Domestic Arts IV", "domestic", 1000, "art_dom_3", "", "yield_dom 1"},
    {"art_out_1", "Outfitting I", "outfitting", 120, "art_novice", "vibro_knife, composite_bow, padded_armor", ""},
    {"art_out_2", "Outfitting II", "outfitting", 300, "art_out_1", "hunting_carbine, insulated_suit", ""},
    {"art_out_3", "Outfitting III", "outfitting", 600, "art_out_2", "bone_vibroblade, scattergun", ""},
    {"art_out_4", "Outfitting IV", "outfitting", 1000, "art_out_3", "composite_armor", ""},
    {"art_ft_1", "Field Technology I", "fieldtech", 120, "art_novice", "survey_scanner", ""},
    {"art_ft_2", "Field Technology II", "fieldtech", 300, "art_ft_1", "harv_flora, harv_water", ""},
    {"art_ft_3", "Field Technology III", "fieldtech", 600, "art_ft_2", "harv_gas, harv_chemical", ""},
    {"art_ft_4", "Field Technology IV", "fieldtech", 1000, "art_ft_3", "speeder_bike", ""},
    {"art_master", "Master Artisan", "engineering", 0, "art_eng_4, art_dom_4, art_out_4, art_ft_4", "drill_head", "all_exp 1"},
    {"ws_novice", "Novice Weaponsmith", "outfitting", 1200, "art_out_4, art_eng_2", "pulse_rifle", "wdmg 4"},
    {"ws_1", "Weaponsmith I", "outfitting", 1500, "ws_novice", "", "wdmg 4"},
    {"ws_2", "Weaponsmith II", "outfitting", 2000, "ws_1", "arc_lance", "wdmg 4"},
    {"ws_3", "Weaponsmith III", "outfitting", 2600, "ws_2", "", "wdmg 4"},
    {"ws_4", "Weaponsmith IV", "outfitting", 3200, "ws_3", "mono_blade", "wdmg 4"},
    {"ws_master", "Master Weaponsmith", "outfitting", 0, "ws_4", "", "wdmg 6, exp 1"},
    {"as_novice", "Novice Armorsmith", "outfitting", 1200, "art_out_4, art_eng_3", "titanium_plating", "armor 1.5"},
    {"as_1", "Armorsmith I", "outfitting", 1500, "as_novice", "", "armor 1.5"},
    {"as_2", "Armorsmith II", "outfitting", 2000, "as_1", "titanium_armor", "armor 1.5"},
    {"as_3", "Armorsmith III", "outfitting", 2600, "as_2", "", "armor 1.5"},
    {"as_4", "Armorsmith IV", "outfitting", 3200, "as_3", "", "armor 1.5"},
    {"as_master", "Master Armorsmith", "outfitting", 0, "as_4", "", "armor 2.5, exp 1"},
    {"mech_novice", "Novice Mechanic", "fieldtech", 1200, "art_ft_4, art_eng_4", "deep_scanner", "mech 1"},
    {"mech_1", "Mechanic I", "fieldtech", 1500, "mech_novice", "", "mech 1"},
    {"mech_2", "Mechanic II", "fieldtech", 2000, "mech_1", "hoverbike", "mech 1"},
    {"mech_3", "Mechanic III", "fieldtech", 2600, "mech_2", "", "mech 1"},
    {"mech_4", "Mechanic IV", "fieldtech", 3200, "mech_3", "hull_segment", "mech 1"},
    {"mech_master", "Master Mechanic", "fieldtech", 0, "mech_4", "", "mech 2, exp 1"},
    {"sw_novice", "Novice Shipwright", "engineering", 1200, "art_eng_4, art_ft_3", "scout_fighter, torpedo_pack", "ship 5"},
    {"sw_1", "Shipwright I", "engineering", 1500, "sw_novice", "", "ship 5"},
    {"sw_2", "Shipwright II", "engineering", 2000, "sw_1", "interceptor", "ship 5"},
    {"sw_3", "Shipwright III", "engineering", 2600, "sw_2", "", "ship 5"},
    {"sw_4", "Shipwright IV", "engineering", 3200, "sw_3", "heavy_fighter", "ship 5"},
    {"sw_master", "Master Shipwright", "engineering", 0, "sw_4", "", "ship 8, exp 1"},
    {"prov_novice", "Novice Provisioner", "domestic", 1200, "art_dom_4", "hunters_feast", "potency 8"},
    {"prov_1", "Provisioner I", "domestic", 1500, "prov_novice", "", "potency 8"},
    {"prov_2", "Provisioner II", "domestic", 2000, "prov_1", "trauma_kit", "potency 8"},
    {"prov_3", "Provisioner III", "domestic", 2600, "prov_2", "", "potency 8"},
    {"prov_4", "Provisioner IV", "domestic", 3200, "prov_3", "", "potency 8"},
    {"prov_master", "Master Provisioner", "domestic", 0, "prov_4", "", "potency 10, yield_dom 1, exp 1"},
};
// clang-format on

// Two boxes describe their perk in their own words.
const std::pair<const char*, const char*> PERK_TEXTS[] = {
    {"art_dom_4", "Food and medicine batches make 1 extra."},
    {"art_master", "+1 experimentation point on every schematic."},
};

// How each perk reads in a box's description, in the order the phrases are listed.
const std::pair<const char*, const char*> PERK_PHRASES[] = {
    {"wdmg", "+%d%% damage on weapons you craft"},
    {"armor", "+%.1f%% damage blocked on armor you craft"},
    {"mech", "+%d mechanic rating (harvester rate, vehicle speed, scanner precision)"},
    {"ship", "+%d%% hull, shields and cannon power on ships you build"},
    {"potency", "+%d%% heal/restore on food and medicine you craft"},
    {"yield_dom", "+%d to food and medicine batches"},
    {"exp", "+%d experimentation point"},
    {"all_exp", "+%d experimentation point on every schematic"},
};

// Splits on a comma followed by one space, so "a, b" gives two items while "a,b" stays one. Empty
// text gives an empty list, not a list holding one empty string, which is what lets a box have no
// requirements or unlocks.
std::vector<std::string> list_of(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
        const auto comma = text.find(", ");
        // Without a further comma the count is npos, and substr then takes all the remaining text
        // as the last item.
        out.emplace_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        // Reached only when a separator was found; npos + 2 would wrap round to 1, so the break
        // above has to come first.
        text.remove_prefix(comma + 2);
    }
    return out;
}

// "wdmg 6, exp 1"
std::map<std::string, double> perks_of(std::string_view text) {
    // Keyed by perk name, so if a key is repeated in one row the later value replaces the earlier
    // one.
    std::map<std::string, double> out;
    for (const auto& part : list_of(text)) {
        const auto sp = part.find(' ');
        double v = 0.0;
        // When there is no space, npos + 1 wraps to 0 and first is simply the start of the part;
        // the check on sp below then rejects it before any parsing. from_chars ignores the locale,
        // so "1.5" reads the same on every machine.
        const char* first = part.data() + sp + 1;
        const char* last = part.data() + part.size();
        if (sp == std::string::npos || std::from_chars(first, last, v).ptr != last)
            throw std::logic_error("skill box table: bad perk: " + part);
        // For "wdmg 6" the space is at 4, so the key is "wdmg" and the value 6. Text left over
        // after the number, as in "6x", has already thrown and stops the build of the tables.
        out[part.substr(0, sp)] = v;
    }
    return out;
}

}  // namespace

void DB::_init_skills() {
    // These ids are the ones the line column of BOX_ROWS and the branches of PROFESSIONS use, so a
    // renamed line must change in all three places and in XP_LINES.
    XP_LINE_ORDER = {"engineering", "domestic", "outfitting", "fieldtech"};
    XP_LINES = {
        {"engineering", {.name = "Engineering", .icon = "gear", .color = "#3fd0c0"}},
        {"domestic", {.name = "Domestic", .icon = "bowl", .color = "#f07a3a"}},
        {"outfitting", {.name = "Outfitting", .icon = "blade", .color = "#e0604f"}},
        {"fieldtech", {.name = "Field Tech", .icon = "survey", .color = "#5eaef0"}},
    };

    // box_profession walks this list and looks up each id with at(), so an id without an entry in
    // PROFESSIONS would throw there.
    PROFESSION_ORDER = {"artisan",  "weaponsmith", "armorsmith",
                        "mechanic", "provisioner", "shipwright"};
    // clang-format off
    PROFESSIONS = {
        {"artisan", {.name = "Artisan", .icon = "craft", .color = "#f0a63a", .elite = false,
                     .desc = "The foundation of every crafter: components, food and medicine, outfitting and field technology.",
                     .novice = "art_novice", .master = "art_master",
                     .branches = {{"Engineering", "engineering", {"art_eng_1", "art_eng_2", "art_eng_3", "art_eng_4"}},
                                  {"Domestic Arts", "domestic", {"art_dom_1", "art_dom_2", "art_dom_3", "art_dom_4"}},
                                  {"Outfitting", "outfitting", {"art_out_1", "art_out_2", "art_out_3", "art_out_4"}},
                                  {"Field Technology", "fieldtech", {"art_ft_1", "art_ft_2", "art_ft_3", "art_ft_4"}}}}},
        {"weaponsmith", {.name = "Weaponsmith", .icon = "blade", .color = "#e0604f", .elite = true,
                         .desc = "Elite weapon crafting. Every box adds damage to the weapons you make.",
                         .novice = "ws_novice", .master = "ws_master",
                         .branches = {{"Weaponsmithing", "outfitting", {"ws_1", "ws_2", "ws_3", "ws_4"}}}}},
        {"armorsmith", {.name = "Armorsmith", .icon = "armor", .color = "#5eaef0", .elite = true,
                        .desc = "Elite armor crafting. Every box adds protection to the armor you make.",
                        .novice = "as_novice", .master = "as_master",
                        .branches = {{"Armorsmithing", "outfitting", {"as_1", "as_2", "as_3", "as_4"}}}}},
        {"mechanic", {.name = "Mechanic", .icon = "bike", .color = "#c78cf0", .elite = true,
                      .desc = "Elite field technology: vehicles, deep scanners, shipyard parts and faster harvesters.",
                      .novice = "mech_novice", .master = "mech_master",
                      .branches = {{"Mechanics", "fieldtech", {"mech_1", "mech_2", "mech_3", "mech_4"}}}}},
        {"shipwright", {.name = "Shipwright", .icon = "ship", .color = "#4fd1e8", .elite = true,
                        .desc = "Elite starship construction: starfighters and proton torpedoes. Every box makes your ships tougher and deadlier.",
                        .novice = "sw_novice", .master = "sw_master",
                        .branches = {{"Shipbuilding", "engineering", {"sw_1", "sw_2", "sw_3", "sw_4"}}}}},
        {"provisioner", {.name = "Provisioner", .icon = "cross", .color = "#6fd082", .elite = true,
                         .desc = "Elite food and medicine. Every box makes your meals and medicine stronger.",
                         .novice = "prov_novice", .master = "prov_master",
                         .branches = {{"Provisioning", "domestic", {"prov_1", "prov_2", "prov_3", "prov_4"}}}}},
    };
    // clang-format on

    BOXES.clear();
    // Cleared along with BOXES so that a second run starts afresh: emplace would keep the old
    // boxes, with any unlocks appended since, and push_back would list each id twice.
    BOX_ORDER.clear();
    for (const auto& r : BOX_ROWS) {
        // The map and lists in b own copies of the row's text, so unlocks can grow later without
        // touching the constant table.
        SkillBox b{.name = r.name,
                   .cost = r.cost,
                   .line = r.line,
                   .requires_ = list_of(r.requires_),
                   .unlocks = list_of(r.unlocks),
                   .perk = perks_of(r.perk)};
        // Sets the fixed wording that perk_text prefers over the phrases; the other boxes keep an
        // empty perk_text. The parsed perk values are kept either way.
        for (const auto& [id, text] : PERK_TEXTS)
            if (std::string_view(r.id) == id) b.perk_text = text;
        // emplace ignores an id that is already present while BOX_ORDER would still gain it, so
        // ids in BOX_ROWS must be unique.
        BOXES.emplace(r.id, std::move(b));
        BOX_ORDER.push_back(r.id);
    }
}

// Called once the catalogue has appended its generated entries to the unlock lists.
void DB::_derive_unlock_boxes() {
    // Rebuilt from nothing, so the index never keeps entries for unlocks that have since changed.
    // Call this again after altering an unlock list, as unlock_box reads only the index.
    unlock_box_.clear();
    // Going through BOX_ORDER settles ties: emplace keeps the first entry, so a schematic listed
    // by two boxes belongs to the one earlier in the table.
    for (const auto& id : BOX_ORDER)
        for (const auto& schem : BOXES.at(id).unlocks) unlock_box_.emplace(schem, id);
}

// Searches the professions in order and returns the id of the first that holds the box. "ws_2"
// matches nothing in artisan, then turns up in the weaponsmith branch.
std::string DB::box_profession(const std::string& box) const {
    for (const auto& id : PROFESSION_ORDER) {
        const Profession& p = PROFESSIONS.at(id);
        // The novice and master boxes are not repeated in the branch lists, so they need this
        // check of their own.
        if (p.novice == box || p.master == box) return id;
        for (const auto& br : p.branches)
            for (const auto& b : br.boxes)
                if (b == box) return id;
    }
    return "";
}

// Returns the id of the box that teaches the schematic, or an empty string if no box lists it.
// Answers are valid only once _derive_unlock_boxes has run.
std::string DB::unlock_box(const std::string& schem) const {
    auto it = unlock_box_.find(schem);
    return it == unlock_box_.end() ? "" : it->second;
}

// Gives the box's own wording if it has one, otherwise joins a phrase for each of its perks.
// ws_master, with wdmg 6 and exp 1, reads "+6% damage on weapons you craft, +1 experimentation
// point".
std::string DB::perk_text(const std::string& box) const {
    auto b = BOXES.find(box);
    if (b == BOXES.end()) return "";
    if (!b->second.perk_text.empty()) return b->second.perk_text;
    std::string text;
    // Looping over the phrases and not over the box's perks fixes the order: prov_master reads
    // potency, yield_dom, exp, where sorted keys would put exp first.
    for (const auto& [key, phrase] : PERK_PHRASES) {
        auto v = b->second.perk.find(key);
        if (v == b->second.perk.end()) continue;
        // Ample for the present phrases, the longest being about 70 characters; snprintf would cut
        // a longer one short.
        char buf[128];
        // Only the armor phrase has a floating-point format; the others use %d and need an int,
        // since a mismatched argument is undefined behaviour. The cast drops fractions, so a perk
        // such as 1.5 under another key would show as 1. A new phrase with %f must be added to
        // this test.
        if (std::string_view(key) == "armor")
            std::snprintf(buf, sizeof buf, phrase, v->second);
        else
            std::snprintf(buf, sizeof buf, phrase, static_cast<int>(v->second));
        // The separator goes in only before a second or later phrase, so a box without perks
        // yields an empty string.
        if (!text.empty()) text += ", ";
        text += buf;
    }
    return text;
}
