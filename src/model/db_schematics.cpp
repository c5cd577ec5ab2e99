// The schematic catalogue. The 42 written-out schematics, the harvester template, the armour sets
// and the new weapons are tables below, one row per line in the words of the design tables, so a
// row can be read against its design row. Construction turns them into SCHEMATICS: slots and
// properties are written as short texts ("Plating Metal: ferrous ×20", "dur Durability (UT 0.5,
// SR 0.25, DR 0.25)") and read once here, and every generated piece and weapon is appended to the
// unlock list of the box that teaches it.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "db.h"
#include "formats.h"

// Rows name only the fields they have; the rest keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// ---- reading the row texts ----

// A hand-written row that does not read is a fault of the program, found the first time DB is
// built (every test builds one).
[[noreturn]] void bad_row(std::string_view what, std::string_view text) {
    // Being [[noreturn]], it can end a branch without a return after it, as in get below and in
    // number. The text that failed is put in the message so the row can be found. Throwing here
    // stops the whole build of the catalogue; no row is skipped or replaced by a default.
    throw std::logic_error("schematic table: bad " + std::string(what) + ": " + std::string(text));
}

// Turns the kind word of a row into the enum by looking it up in ITEM_KIND_NAMES. The word has to
// match a name in that list, otherwise the row is reported instead of falling back to some default
// kind.
ItemKind kind_named(std::string_view name) {
    const auto k = enum_from_name<ItemKind>(ITEM_KIND_NAMES, name);
    if (!k) bad_row("kind", name);
    return *k;
}

// Strips plain spaces at both ends; tabs and line breaks stay. The result is a view into the same
// characters, so it lives no longer than the text it was cut from.
std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Cuts a text at each sep and trims every part. The parts are views into s, so callers copy what
// they keep. Only the text as a whole may be blank: "a;;b" gives three parts with an empty one in
// the middle, and the readers of slots, weights, properties and extras then reject that part. The
// separator must not be empty, because the loop would stop advancing.
std::vector<std::string_view> split(std::string_view s, std::string_view sep) {
    std::vector<std::string_view> out;
    // A blank text means no parts at all, not one empty part. Rows rely on it: an empty extra
    // column leaves the schematic as it is, and an empty qualifier column gives an empty list.
    if (trim(s).empty()) return out;
    for (;;) {
        const auto at = s.find(sep);
        // On the last round at is npos, and substr(0, npos) takes everything that is left, so the
        // final part needs no case of its own. The return has to come before the prefix is
        // removed, since npos plus the separator's length is no valid position.
        out.push_back(trim(s.substr(0, at)));
        if (at == std::string_view::npos) return out;
        s.remove_prefix(at + sep.size());
    }
}

// Numbers are read without the C locale, so a window that sets a decimal comma reads them alike.
double number(std::string_view s) {
    // from_chars does not skip leading spaces, so they must go first. The end test below would
    // likewise trip over trailing ones.
    s = trim(s);
    double v = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Both tests are needed. from_chars stops quietly at the first character it can't use, so
    // "2.6x" would read as 2.6 without an error code; comparing end with the end of the text
    // catches that. An empty text fails through the error code.
    if (ec != std::errc() || end != s.data() + s.size()) bad_row("number", s);
    return v;
}

// Reads through number and then drops the fraction toward zero, so "20" gives 20 but "2.6" would
// give 2 without complaint. Columns read this way, such as quantities, yields and hull points,
// should hold whole numbers.
int whole(std::string_view s) {
    return static_cast<int>(number(s));
}

// Makes owning strings from a comma list, so the result may outlive the text. "precise, rapid"
// gives two words and "" gives none.
std::vector<std::string> words(std::string_view list) {
    std::vector<std::string> out;
    for (auto w : split(list, ",")) out.emplace_back(w);
    return out;
}

// "UT 0.4, SR 0.3, OQ 0.3"
AttrWeights weights(std::string_view text) {
    // Each part is divided at its first space: "UT 0.4" becomes the name UT and the number 0.4.
    // The order of the text is kept. The sum is not checked, so whoever edits a row has to see to
    // it that the weights still add up as intended.
    AttrWeights w;
    for (auto part : split(text, ",")) {
        const auto sp = part.find(' ');
        if (sp == std::string_view::npos) bad_row("weight", part);
        w.emplace_back(std::string(part.substr(0, sp)), number(part.substr(sp + 1)));
    }
    return w;
}

// "Plating Metal: ferrous ×20; Plates: [alloy_plate] ×2". A source that begins with "comp:" is a
// component too, the way the weapon rows write it.
std::vector<SchematicSlot> slots(std::string_view text) {
    // The sign is spelled out as its two UTF-8 bytes with a space in front, three bytes in all.
    // The tables must therefore stay saved as UTF-8, and a row must use this sign, not the letter
    // x, with a space before it.
    static constexpr std::string_view TIMES = " \xC3\x97";  // " ×"
    std::vector<SchematicSlot> out;
    for (auto part : split(text, ";")) {
        // The colon is searched together with its following space, so the bare colon in a "comp:"
        // source is not taken for the end of the label.
        const auto colon = part.find(": ");
        // Searching from the right finds the sign that stands before the quantity, even if an
        // earlier part of the slot were to contain the same characters.
        const auto times = part.rfind(TIMES);
        if (colon == std::string_view::npos || times == std::string_view::npos || times < colon)
            bad_row("slot", part);
        SchematicSlot sl;
        sl.label = std::string(part.substr(0, colon));
        // The length is what lies between the two marks. In "Plating Metal: ferrous ×20" the colon
        // is at 13 and the times mark at 22, so 22 - 13 - 2 = 7 characters from position 15 give
        // "ferrous". The quantity starts three bytes after 22, past the space and the two-byte
        // sign.
        std::string_view src = trim(part.substr(colon + 2, times - colon - 2));
        sl.qty = whole(part.substr(times + TIMES.size()));
        // Brackets mark a component: "[alloy_plate]" is stored as the id alloy_plate in schem. The
        // size test asks for at least one character between the brackets. The id is not looked up
        // here, so a row may name a schematic that enters the catalogue later.
        if (src.size() > 2 && src.front() == '[' && src.back() == ']') {
            sl.type = "comp";
            sl.schem = std::string(src.substr(1, src.size() - 2));
        } else if (src.substr(0, 5) == "comp:") {
            sl.type = "comp";
            sl.schem = std::string(src.substr(5));
        } else {
            // Whatever is neither bracketed nor prefixed counts as a resource class and is kept as
            // written. The difference matters later on: the armour loop scales resource slots and
            // component slots by different rules.
            sl.type = "res";
            sl.cls = std::string(src);
        }
        out.push_back(sl);
    }
    return out;
}

// "dur Durability (UT 0.5, SR 0.25, DR 0.25); form Workability (MA 0.6, OQ 0.4)"
std::vector<SchematicProp> props(std::string_view text) {
    // Properties are parted by semicolons because the commas belong to the weights inside the
    // brackets, which weights reads afterwards. The order of the text becomes the order in the
    // schematic.
    std::vector<SchematicProp> out;
    for (auto part : split(text, ";")) {
        const auto sp = part.find(' ');
        const auto open = part.find(" (");
        // The order of the tests matters: an empty part has no space, so the first test already
        // settles it and back() is not called on an empty view.
        if (sp == std::string_view::npos || open == std::string_view::npos || part.back() != ')')
            bad_row("property", part);
        SchematicProp p;
        p.id = std::string(part.substr(0, sp));
        // The id ends at the first space and the name runs up to the bracket, so a name may hold
        // spaces. In "shelf Shelf Life (DR 1)" the first space is at 5 and the bracket mark at 16,
        // which makes the name the 10 characters from position 6: "Shelf Life".
        p.name = std::string(part.substr(sp + 1, open - sp - 1));
        // Skips the two characters of the opening mark and leaves off the closing bracket, hence
        // size - open - 3. What remains is a plain weight list such as "DR 1".
        p.w = weights(part.substr(open + 2, part.size() - open - 3));
        out.push_back(p);
    }
    return out;
}

// The "extra" column: "yield 3; restore_base 100", "line engineering; ship hull 100, ...",
// "weapon min 22, max 42, speed 2", "armor base 0.04, span 0.18", "scanner bonus 0",
// "vehicle base 1.6, span 1.6".
void extras(Schematic& s, std::string_view text) {
    // Each semicolon part is a key word followed by its values. Keys that a row leaves out keep
    // the defaults of Schematic, so the order and number of parts is free. A key given twice
    // simply overwrites the first.
    for (auto part : split(text, ";")) {
        const auto sp = part.find(' ');
        if (sp == std::string_view::npos) bad_row("extra", part);
        const std::string_view key = part.substr(0, sp);
        const std::string_view rest = part.substr(sp + 1);
        // Holds the named fields of the current part only and starts empty for the next one. The
        // keys are copied, while the values remain views into the row text, which outlives this
        // call.
        std::map<std::string, std::string_view> kv;
        for (auto field : split(rest, ",")) {
            // A piece without a space is passed over rather than rejected, because the simple keys
            // have no named fields: for "yield 3" the rest is just "3", which is read directly
            // from rest further down.
            const auto fs = field.find(' ');
            if (fs != std::string_view::npos)
                kv[std::string(field.substr(0, fs))] = field.substr(fs + 1);
        }
        // Makes every field of a block compulsory: a missing one throws, naming the field and
        // showing the whole part. A surplus field is not noticed, since nothing asks for it.
        auto get = [&](const char* name) {
            auto it = kv.find(name);
            if (it == kv.end()) bad_row(std::string("extra field ") + name, part);
            return it->second;
        };
        // The keys from here to restore_base, heal_base and line take the whole rest as one value,
        // whereas the block keys below pick their fields by name, so those fields may stand in any
        // order.
        if (key == "yield") {
            s.yield = whole(rest);
        } else if (key == "restore_base") {
            s.restore_base = number(rest);
        } else if (key == "heal_base") {
            s.heal_base = number(rest);
        } else if (key == "line") {
            s.line = std::string(rest);
        } else if (key == "weapon") {
            // Fills only the three numbers. The class, damage type, qualifiers and tech of a
            // written-out weapon are added later from WEAPON_META, so a block fresh from here is
            // not yet complete.
            s.weapon = WeaponBlock{
                .min = whole(get("min")), .max = whole(get("max")), .speed = number(get("speed"))};
        } else if (key == "armor") {
            // Sets base and span as given, with no share applied. The generated armour pieces
            // don't pass through here; they build their own block, which also carries bonus_mul
            // and mob_bonus.
            s.armor = ArmorBlock{.base = number(get("base")), .span = number(get("span"))};
        } else if (key == "scanner") {
            s.scanner = ScannerBlock{.bonus = number(get("bonus"))};
        } else if (key == "vehicle") {
            s.vehicle = VehicleBlock{.base = number(get("base")), .span = number(get("span"))};
        } else if (key == "ship") {
            const std::string_view twin = get("twin");
            // Only the two exact words are accepted. Without the test, a misspelt "ture" would
            // quietly count as false in the comparison that fills .twin.
            if (twin != "true" && twin != "false") bad_row("twin", twin);
            s.ship = ShipBlock{.hull = whole(get("hull")),
                               .shield = whole(get("shield")),
                               .laser = whole(get("laser")),
                               .rof = number(get("rof")),
                               .agility = number(get("agility")),
                               .twin = twin == "true"};
        } else {
            // An unknown key is an error, so a misspelt one can't leave a schematic silently
            // without its block or yield.
            bad_row("extra", part);
        }
    }
}

// ---- the tables ----

struct WrittenRow {
    // Key of the catalogue, and also the word by which component slots, descs() and WEAPON_META
    // refer to the row. Renaming it means changing those places as well.
    const char* id;
    const char* name;
    // First sort key of SCHEMATIC_ORDER.
    int level;
    // Has to be one of ITEM_KIND_NAMES. Besides naming the kind, it decides the schematic's line
    // in schem_line unless the extra column gives one.
    const char* kind;
    int xp;
    int value;
    // Copied unchanged into Schematic::complexity.
    int cx;
    // Read by extras; "" when the row has nothing to add. A yield given here also changes the
    // description.
    const char* extra;
    // Read by slots. Slots are parted by semicolons, and each needs a label, a source and a
    // quantity.
    const char* slots;
    // Read by props. Semicolons part the properties, commas the weights inside one.
    const char* props;
};

// The written-out schematics, in catalogue order.
// clang-format off
const WrittenRow WRITTEN[] = {
// id, name, L, kind, xp, value, cx, extra, slots, properties
    {"alloy_plate", "Alloy Plate", 1, "component", 20, 40, 2, "", "Plating Metal: ferrous ×20; Binding Ore: ore ×10", "dur Durability (UT 0.5, SR 0.25, DR 0.25); form Workability (MA 0.6, OQ 0.4)"},
    {"conductive_wiring", "Conductive Wiring", 1, "component", 20, 45, 2, "", "Conductor: nonferrous ×15; Insulation: chemical ×5", "eff Efficiency (CD 0.7, OQ 0.3); res Resilience (DR 0.5, HR 0.5)"},
    {"field_ration", "Field Ration", 1, "food", 15, 12, 1, "yield 3", "Water: water ×10; Plant Matter: fiber ×15", "nut Nutrition (FL 0.5, PE 0.5); shelf Shelf Life (DR 1)"},
    {"grain_cakes", "Grain Cakes", 1, "food", 12, 9, 1, "yield 4", "Cereal: cereal ×12; Water: water ×4", "nut Nutrition (PE 0.5, FL 0.3, OQ 0.2); shelf Shelf Life (DR 1)"},
    {"scout_leathers", "Scout Leathers", 1, "armor", 20, 70, 2, "armor base 0.04, span 0.18", "Hide: hide ×20; Lacing: fiber ×8", "prot Protection (UT 0.4, SR 0.3, DR 0.3); mob Mobility (MA 0.7, OQ 0.3)"},
    {"stimpack", "Stimpack", 1, "medicine", 15, 20, 1, "yield 3", "Compound: chemical ×8; Solvent: water ×6", "pot Potency (OQ 0.4, PE 0.3, DR 0.3)"},
    {"tool_kit", "Utility Tool Kit", 1, "item", 20, 55, 2, "", "Tool Metal: metal ×15; Handles: wood ×10", "q Quality (OQ 0.5, UT 0.5); grip Ergonomics (MA 0.5, SR 0.5)"},
    {"vibro_knife", "Vibro Knife", 1, "weapon", 25, 70, 2, "weapon min 22, max 42, speed 2", "Blade Metal: ferrous ×15; Resonator: crystal ×4; Drive Wiring: [conductive_wiring] ×1; Hilt: bone ×8", "dmg Damage (UT 0.4, SR 0.3, OQ 0.3); acc Accuracy (MA 0.5, OQ 0.3, SR 0.2)"},
    {"composite_bow", "Composite Bow", 2, "weapon", 35, 120, 2, "weapon min 30, max 56, speed 2.6", "Limbs: wood ×15; Lamination: resin ×6; String: fiber ×6", "dmg Draw Power (MA 0.4, SR 0.3, OQ 0.3); acc Accuracy (MA 0.5, OQ 0.5)"},
    {"coolant_pack", "Coolant Pack", 2, "item", 30, 75, 2, "", "Gas Charge: gas ×15; Coolant Fluid: water ×10", "cool Cooling (CR 0.5, DR 0.3, OQ 0.2); cap Capacity (PE 1)"},
    {"fuel_canister", "Fuel Canister", 2, "item", 35, 90, 3, "", "Fuel: petrofuel ×20; Shell: nonferrous ×10", "energy Energy Density (PE 0.7, OQ 0.3); safety Safety (HR 0.6, DR 0.4)"},
    {"hunters_stew", "Hunter's Stew", 2, "food", 25, 18, 1, "yield 3", "Meat: meat ×12; Broth: water ×6", "nut Nutrition (FL 0.4, PE 0.4, OQ 0.2); shelf Shelf Life (DR 1)"},
    {"padded_armor", "Padded Hide Armor", 2, "armor", 35, 140, 3, "armor base 0.08, span 0.27", "Hide: hide ×30; Padding: fiber ×15", "prot Protection (UT 0.4, SR 0.3, DR 0.3); mob Mobility (MA 0.6, OQ 0.4)"},
    {"polymer_sheeting", "Polymer Sheeting", 2, "component", 30, 50, 2, "", "Polymer Base: polymer ×20; Fiber Weave: fiber ×10", "flex Flexibility (MA 0.6, OQ 0.4); seal Insulation (DR 0.5, SR 0.5)"},
    {"survey_scanner", "Survey Scanner", 2, "scanner", 35, 180, 3, "scanner bonus 0", "Housing: nonferrous ×10; Sensor Gem: gemstone ×6; Wiring: [conductive_wiring] ×1", "prec Precision (CD 0.5, OQ 0.5); reach Reach (CD 0.3, SR 0.4, DR 0.3)"},
    {"circuit_board", "Circuit Board", 3, "component", 45, 110, 3, "", "Traces: aurum ×6; Substrate: polymer ×10; Logic Gem: gemstone ×4", "speed Processing (CD 0.6, OQ 0.4); rel Reliability (DR 0.5, HR 0.5)"},
    {"hunting_carbine", "Hunting Carbine", 3, "weapon", 55, 380, 4, "weapon min 45, max 80, speed 3", "Barrel: ferrous ×20; Stock: wood ×12; Trigger Wiring: [conductive_wiring] ×1", "dmg Damage (UT 0.4, CD 0.3, OQ 0.3); acc Accuracy (SR 0.4, MA 0.3, OQ 0.3)"},
    {"insulated_suit", "Insulated Survival Suit", 3, "armor", 50, 260, 3, "armor base 0.12, span 0.26", "Wooly Hide: hide_wooly ×25; Lining: fiber ×15; Shell: polymer ×10", "prot Protection (UT 0.3, SR 0.3, DR 0.2, CR 0.2); mob Mobility (MA 0.6, OQ 0.4)"},
    {"power_cell", "Power Cell", 3, "component", 50, 120, 3, "", "Energy Source: radioactive ×10; Conductor: nonferrous ×10; Buffer Gas: gas ×5", "capacity Capacity (PE 0.6, CD 0.4); stable Stability (DR 0.5, HR 0.5)"},
    {"reinforced_frame", "Reinforced Frame", 3, "component", 55, 160, 3, "", "Alloy Plates: [alloy_plate] ×2; Bracing Metal: ferrous ×25", "str Strength (UT 0.4, SR 0.4, OQ 0.2); weight Weight Efficiency (MA 0.7, DR 0.3)"},
    {"spiced_jerky", "Spiced Jerky", 3, "food", 35, 30, 2, "yield 3; restore_base 100", "Meat: meat ×10; Cereal Binder: cereal ×6; Spice: fungal ×4", "nut Nutrition (FL 0.4, PE 0.4, OQ 0.2); shelf Shelf Life (DR 1)"},
    {"bone_vibroblade", "Bonecleaver Vibroblade", 4, "weapon", 80, 520, 5, "weapon min 58, max 102, speed 2.4", "Blade Steel: steel ×25; Grip: bone ×15; Power Cell: [power_cell] ×1", "dmg Damage (UT 0.5, SR 0.3, OQ 0.2); acc Accuracy (MA 0.4, OQ 0.3, HR 0.3)"},
    {"field_medkit", "Field Medkit", 4, "medicine", 60, 55, 2, "yield 3; heal_base 150", "Fungal Extract: fungal ×10; Solvent: solvent ×8; Gauze: fiber ×5", "pot Potency (PE 0.4, OQ 0.3, DR 0.3)"},
    {"focusing_lens", "Focusing Lens", 4, "component", 55, 130, 3, "", "Lens Gem: gemstone ×12; Bonding Resin: resin ×4", "clar Clarity (CD 0.5, OQ 0.5); hard Hardness (SR 0.5, DR 0.5)"},
    {"scattergun", "Scattergun", 4, "weapon", 75, 460, 4, "weapon min 72, max 128, speed 3.6", "Barrel: ferrous ×25; Stock: wood ×10; Trigger Wiring: [conductive_wiring] ×1", "dmg Damage (UT 0.4, SR 0.3, OQ 0.3); acc Spread Control (HR 0.4, MA 0.3, OQ 0.3)"},
    {"speeder_bike", "Speeder Bike", 4, "vehicle", 90, 700, 5, "vehicle base 1.6, span 1.6", "Frame: [reinforced_frame] ×1; Power Cell: [power_cell] ×1; Fairing: polymer ×20", "speed Top Speed (MA 0.5, OQ 0.5); armor Durability (UT 0.5, SR 0.5)"},
    {"composite_armor", "Bone-Plate Composite Armor", 5, "armor", 110, 650, 6, "armor base 0.18, span 0.37", "Frame: [reinforced_frame] ×1; Hide Shell: hide ×40; Bone Plates: bone ×25; Bonding Polymer: polymer ×15", "prot Protection (UT 0.35, SR 0.35, DR 0.3); mob Mobility (MA 0.6, OQ 0.4)"},
    {"drill_head", "Mining Drill Head", 5, "item", 90, 420, 5, "", "Frame: [reinforced_frame] ×1; Cutting Gems: crystal ×15; Hardened Steel: steel ×20", "bore Bore Speed (CD 0.3, UT 0.4, OQ 0.3); wear Wear Resistance (DR 0.5, SR 0.5)"},
    {"titanium_plating", "Titanium Plating", 5, "component", 70, 190, 4, "", "Titanium: titanium ×20; Bonding Resin: resin ×8", "dur Durability (UT 0.4, SR 0.3, DR 0.3); wt Weight Efficiency (MA 0.6, OQ 0.4)"},
    {"deep_scanner", "Deep-Core Scanner", 6, "scanner", 160, 900, 6, "scanner bonus 0.25", "Housing: titanium ×12; Lens: [focusing_lens] ×1; Processor: [circuit_board] ×1; Sensor Gas: exotic_gas ×6", "prec Precision (CD 0.5, OQ 0.5); reach Reach (CD 0.3, SR 0.3, PE 0.4)"},
    {"hoverbike", "Hoverbike", 6, "vehicle", 200, 1500, 8, "vehicle base 2.2, span 2.3", "Frames: [reinforced_frame] ×2; Power Cell: [power_cell] ×1; Wiring: [conductive_wiring] ×2; Fairing Polymer: polymer ×30", "speed Top Speed (MA 0.5, OQ 0.5); armor Armor (UT 0.5, SR 0.5)"},
    {"hunters_feast", "Hunter's Feast", 6, "food", 90, 60, 2, "yield 4; restore_base 140", "Roast: meat ×15; Grain: cereal ×10; Seasoning: fungal ×6; Water: water ×6", "nut Nutrition (FL 0.4, PE 0.4, OQ 0.2); shelf Shelf Life (DR 1)"},
    {"torpedo_pack", "Proton Torpedo", 6, "ordnance", 60, 45, 2, "yield 3; line engineering", "Warhead: energy ×10; Casing: nonferrous ×8; Propellant: chemical ×8", "pot Blast Yield (PE 0.6, OQ 0.4)"},
    {"pulse_rifle", "Pulse Rifle", 6, "weapon", 160, 1100, 7, "weapon min 95, max 170, speed 3", "Frame: [reinforced_frame] ×1; Power Cell: [power_cell] ×1; Wiring: [conductive_wiring] ×1; Focusing Gem: crystal ×15; Barrel Steel: steel ×20", "dmg Damage (CD 0.5, OQ 0.3, UT 0.2); acc Accuracy (SR 0.4, MA 0.3, OQ 0.3)"},
    {"scout_fighter", "Scout Starfighter", 6, "ship", 220, 2600, 9, "line engineering; ship hull 100, shield 35, laser 10, rof 4, agility 1, twin false", "Spaceframe: [reinforced_frame] ×2; Reactor: [power_cell] ×1; Avionics: [conductive_wiring] ×2; Hull Plating: nonferrous ×40", "hull Hull Integrity (UT 0.4, SR 0.3, DR 0.3); power Weapon Power (CD 0.6, OQ 0.4); agility Handling (MA 0.6, OQ 0.4)"},
    {"arc_lance", "Arc Lance", 7, "weapon", 210, 1500, 8, "weapon min 130, max 230, speed 3.2", "Shaft: titanium ×25; Emitter Lens: [focusing_lens] ×1; Power Cell: [power_cell] ×1; Control Board: [circuit_board] ×1", "dmg Arc Damage (CD 0.5, UT 0.3, OQ 0.2); acc Handling (MA 0.5, SR 0.3, OQ 0.2)"},
    {"interceptor", "Interceptor", 7, "ship", 320, 4200, 10, "line engineering; ship hull 90, shield 50, laser 13, rof 5, agility 1.25, twin false", "Spaceframe: [reinforced_frame] ×2; Reactors: [power_cell] ×2; Targeting: [circuit_board] ×1; Light Hull: aluminum ×30; Canopy: polymer ×20", "hull Hull Integrity (UT 0.4, SR 0.3, DR 0.3); power Weapon Power (CD 0.6, OQ 0.4); agility Handling (MA 0.6, OQ 0.4)"},
    {"titanium_armor", "Titanium Plate Armor", 7, "armor", 220, 1400, 8, "armor base 0.26, span 0.39", "Plating: [titanium_plating] ×2; Frame: [reinforced_frame] ×1; Padding: hide ×25", "prot Protection (UT 0.35, SR 0.35, DR 0.3); mob Mobility (MA 0.6, OQ 0.4)"},
    {"trauma_kit", "Trauma Kit", 7, "medicine", 120, 110, 3, "yield 2; heal_base 240", "Antiseptic: fungal ×12; Solvent: solvent ×10; Dressing: hide ×6; Medkits: [field_medkit] ×1", "pot Potency (PE 0.4, OQ 0.3, DR 0.3)"},
    {"heavy_fighter", "Heavy Starfighter", 8, "ship", 480, 6800, 12, "line engineering; ship hull 150, shield 60, laser 11, rof 4, agility 0.85, twin true", "Armor: [titanium_plating] ×2; Spaceframe: [reinforced_frame] ×3; Reactors: [power_cell] ×2; Fire Control: [circuit_board] ×2; Cannon Optics: [focusing_lens] ×1", "hull Hull Integrity (UT 0.4, SR 0.3, DR 0.3); power Weapon Power (CD 0.6, OQ 0.4); agility Handling (MA 0.6, OQ 0.4)"},
    {"mono_blade", "Monomolecular Blade", 8, "weapon", 260, 1800, 9, "weapon min 96, max 152, speed 2", "Edge: amorphous ×15; Spine: titanium ×20; Grip: bone ×10; Edge Stabilizer: [circuit_board] ×1", "dmg Sharpness (SR 0.4, UT 0.3, OQ 0.3); acc Balance (MA 0.5, OQ 0.5)"},
    {"hull_segment", "Starship Hull Segment", 8, "item", 500, 5000, 12, "", "Frames: [reinforced_frame] ×3; Sealant Sheets: [polymer_sheeting] ×2; Power Cells: [power_cell] ×2; Hull Steel: steel ×60; Sensor Gems: crystal ×20", "integrity Hull Integrity (UT 0.4, SR 0.3, DR 0.3); sensor Sensor Clarity (CD 0.6, OQ 0.4)"},
};
// clang-format on

// The rest of the weapon block of the written-out weapons.
struct WeaponMetaRow {
    // Must name a row of WRITTEN that carries a weapon block. A weapon added to that table needs a
    // row here too, because nothing reports a missing one.
    const char* id;
    // Looked up in WEAPON_CLASSES by weapon_style, which turns it into a fighting style.
    const char* cls;
    // A key of DAMAGE_TYPES, not the text shown to the player; weapon_type_text finds the display
    // name.
    const char* dtype;
    // Comma-separated keys of WEAPON_QUALIFIERS; "" stands for none.
    const char* quals;
    const char* tech;
};

// clang-format off
const WeaponMetaRow WEAPON_META[] = {
// id, cls, dtype, quals, tech
    {"vibro_knife", "blade", "slashing", "precise", "energy"},
    {"composite_bow", "bow", "piercing", "precise", "primitive"},
    {"hunting_carbine", "rifle", "piercing", "", "kinetic"},
    {"bone_vibroblade", "blade", "slashing", "", "energy"},
    {"scattergun", "shotgun", "piercing", "spread", "kinetic"},
    {"pulse_rifle", "rifle", "burn", "precise", "energy"},
    {"arc_lance", "spear", "burn", "reach", "energy"},
    {"mono_blade", "blade", "slashing", "precise", "energy"},
};
// clang-format on

// The harvester template's fourth slot, by tool.
// clang-format off
const std::pair<const char*, const char*> HARVESTER_FOURTH_SLOT[] = {
    {"mineral", "Drill Ore: ore ×20"},
    {"chemical", "Pump Seals: polymer ×20"},
    {"flora", "Collector Struts: wood ×20"},
    {"gas", "Intake Seals: polymer ×15"},
    {"water", "Condenser Fins: nonferrous ×15"},
    {"energy", "Collector Gems: crystal ×15"},
};
// clang-format on

// The weight sets that the weapon rows share.
constexpr const char* W_STEEL = "UT 0.4, SR 0.3, OQ 0.3";
// Used in the Accuracy column of the new weapons. Editing a shared set changes every row that
// names it, but not the written-out weapons: vibro_knife, for instance, spells its own weights in
// its property text, even where the numbers agree.
constexpr const char* W_HANDLE = "MA 0.5, OQ 0.3, SR 0.2";
// Used in the Damage column, like W_STEEL, here with CD as the heaviest weight.
constexpr const char* W_ENERGY = "CD 0.4, UT 0.3, OQ 0.3";
// The other shared set for the Accuracy column, in place of W_HANDLE.
constexpr const char* W_OPTICS = "HR 0.3, MA 0.4, OQ 0.3";

// One row holds a complete weapon, so these need no entry in WEAPON_META. Properties are not
// written out either: the two weight columns become the fixed properties dmg and acc. There is no
// yield column, and the description is made for a yield of 1.
struct NewWeaponRow {
    const char* id;
    const char* name;
    int level;
    // Key in BOXES of the box that gets the weapon in its unlock list. An unknown key stops the
    // build.
    const char* box;
    int min;
    int max;
    double speed;
    const char* cls;
    const char* dtype;
    const char* quals;
    const char* tech;
    // Same notation as the slots column of WrittenRow, read by the same function.
    const char* materials;
    // A bare weight list without id, name or brackets; it becomes the property "dmg", named
    // Damage.
    const char* dmg_w;
    // Likewise a bare list, for the property "acc", named Accuracy.
    const char* acc_w;
    int xp;
    int value;
    int cx;
};

// clang-format off
const NewWeaponRow NEW_WEAPONS[] = {
// id, name, L, box, min, max, speed, class, damage type, qualifiers, tech, materials, Damage weights, Accuracy weights, xp, value, cx
    {"hunting_knife", "Hunting Knife", 1, "art_novice", 12, 22, 1.6, "blade", "slashing", "", "primitive", "Blade: ferrous ×10; Handle: wood ×5", W_STEEL, W_HANDLE, 15, 35, 1},
    {"wooden_club", "Ironwood Club", 1, "art_novice", 18, 34, 2.6, "club", "blunt", "", "primitive", "Head: wood ×18; Grip Wrap: hide ×4", "DR 0.4, UT 0.3, OQ 0.3", W_HANDLE, 15, 30, 1},
    {"bone_spear", "Bone-Tipped Spear", 1, "art_novice", 16, 30, 2.4, "spear", "piercing", "reach", "primitive", "Shaft: wood ×12; Point: bone ×8; Lashing: fiber ×3", "SR 0.4, UT 0.3, OQ 0.3", W_HANDLE, 15, 35, 1},
    {"iron_mace", "Iron Mace", 2, "art_out_1", 30, 54, 2.8, "club", "blunt", "", "primitive", "Head: ferrous ×18; Haft: wood ×8", W_STEEL, W_HANDLE, 30, 110, 2},
    {"woodsman_axe", "Woodsman's Axe", 2, "art_out_1", 26, 46, 2.4, "axe", "slashing", "", "primitive", "Bit: ferrous ×14; Haft: wood ×10", W_STEEL, W_HANDLE, 30, 110, 2},
    {"slug_pistol", "Slug Pistol", 3, "art_out_2", 24, 40, 1.6, "pistol", "piercing", "rapid", "kinetic", "Frame: ferrous ×12; Grip: polymer ×5; Trigger Wiring: [conductive_wiring] ×1", W_STEEL, W_OPTICS, 50, 320, 3},
    {"frost_hatchet", "Frost Hatchet", 3, "art_out_2", 28, 50, 2.2, "axe", "freeze", "", "kinetic", "Head: ferrous ×12; Haft: wood ×8; Coolant: [coolant_pack] ×1", W_STEEL, W_HANDLE, 50, 300, 3},
    {"shock_baton", "Shock Baton", 3, "art_out_2", 34, 58, 2, "club", "stun", "", "energy", "Rod: nonferrous ×10; Insulation: polymer ×6; Power Cell: [power_cell] ×1; Contacts: [conductive_wiring] ×1", W_ENERGY, W_HANDLE, 55, 360, 4},
    {"warhammer", "Steel Warhammer", 4, "art_out_3", 76, 132, 3.6, "club", "blunt", "", "kinetic", "Head: steel ×25; Haft: wood ×10; Facing: [alloy_plate] ×1", W_STEEL, W_HANDLE, 75, 480, 4},
    {"repeating_crossbow", "Repeating Crossbow", 4, "art_out_3", 50, 86, 2.4, "bow", "piercing", "rapid", "kinetic", "Stock: wood ×15; Prod: steel ×12; String: fiber ×8", "MA 0.4, SR 0.3, OQ 0.3", W_OPTICS, 75, 470, 4},
    {"vibro_pike", "Vibro Pike", 4, "art_out_3", 70, 120, 3.2, "spear", "slashing", "reach", "energy", "Head: steel ×15; Shaft: wood ×12; Resonator: crystal ×8; Drive Wiring: [conductive_wiring] ×1", W_STEEL, W_HANDLE, 80, 500, 5},
    {"caustic_spitter", "Caustic Spitter", 4, "art_out_3", 60, 104, 2.8, "shotgun", "acid", "spread", "kinetic", "Tank: polymer ×12; Corrosive: chemical ×15; Nozzle: nonferrous ×8; Pump Wiring: [conductive_wiring] ×1", "PE 0.4, DR 0.3, OQ 0.3", W_OPTICS, 80, 480, 5},
    {"tranq_rifle", "Tranquilizer Rifle", 4, "art_out_3", 64, 110, 3, "rifle", "stun", "precise", "kinetic", "Barrel: steel ×14; Stock: wood ×10; Sedative: fungal ×12; Trigger Wiring: [conductive_wiring] ×1", "PE 0.4, UT 0.3, OQ 0.3", W_OPTICS, 80, 500, 5},
    {"blaster_pistol", "Blaster Pistol", 5, "art_out_4", 46, 78, 1.7, "pistol", "burn", "rapid", "energy", "Housing: nonferrous ×12; Focus Crystal: crystal ×6; Power Cell: [power_cell] ×1; Fire Control: [circuit_board] ×1", W_ENERGY, W_OPTICS, 110, 700, 6},
    {"plasma_cutter", "Plasma Cutter", 5, "art_out_4", 58, 98, 2.2, "blade", "burn", "", "energy", "Nozzle: steel ×12; Plasma Gas: gas ×10; Power Cell: [power_cell] ×1; Igniter: [conductive_wiring] ×1", W_ENERGY, W_HANDLE, 110, 680, 6},
    {"cryo_carbine", "Cryo Carbine", 6, "ws_1", 80, 140, 2.6, "rifle", "freeze", "precise", "energy", "Frame: [reinforced_frame] ×1; Cryo Gas: exotic_gas ×10; Coolant: [coolant_pack] ×2; Power Cell: [power_cell] ×1", W_ENERGY, W_OPTICS, 170, 1200, 7},
    {"vibro_axe", "Vibro-Axe", 6, "ws_1", 90, 160, 3, "axe", "slashing", "precise", "energy", "Bit: cobalt_steel ×20; Haft: wood ×10; Resonator: crystal ×10; Drive Board: [circuit_board] ×1", W_STEEL, W_HANDLE, 170, 1150, 7},
    {"sonic_disruptor", "Sonic Disruptor", 7, "ws_2", 84, 140, 1.8, "pistol", "stun", "spread", "energy", "Housing: aluminum ×12; Emitter: [focusing_lens] ×1; Power Cell: [power_cell] ×1; Modulator: [circuit_board] ×1", W_ENERGY, W_OPTICS, 200, 1400, 8},
    {"corrosion_lance", "Corrosion Lance", 7, "ws_2", 120, 205, 3.2, "spear", "acid", "reach", "energy", "Shaft: titanium ×18; Reservoir: polymer ×12; Corrosive: chemical ×20; Injector: [circuit_board] ×1", "PE 0.3, UT 0.4, OQ 0.3", W_HANDLE, 210, 1500, 8},
    {"gauss_rifle", "Gauss Rifle", 7, "ws_3", 150, 260, 3.6, "rifle", "piercing", "precise", "energy", "Rails: titanium ×20; Coils: [conductive_wiring] ×3; Capacitors: [power_cell] ×2; Targeting: [focusing_lens] ×1", "CD 0.4, UT 0.4, OQ 0.2", W_OPTICS, 230, 1700, 9},
    {"plasma_glaive", "Plasma Glaive", 7, "ws_3", 118, 200, 3, "spear", "burn", "reach", "energy", "Shaft: titanium ×18; Plasma Gas: exotic_gas ×12; Power Cell: [power_cell] ×1; Containment: [circuit_board] ×1", W_ENERGY, W_HANDLE, 230, 1650, 9},
    {"fusion_cannon", "Fusion Cannon", 8, "ws_4", 210, 360, 4.6, "launcher", "burn", "spread", "energy", "Frame: [reinforced_frame] ×1; Plating: [titanium_plating] ×1; Core: radioactive ×10; Containment: [circuit_board] ×2", W_ENERGY, W_OPTICS, 280, 2200, 10},
    {"photon_edge", "Photon Edge", 8, "ws_master", 100, 160, 1.9, "saber", "burn", "precise, rapid", "energy", "Hilt: titanium ×12; Lattice Gem: amorphous ×15; Emitter: [focusing_lens] ×2; Power Cell: [power_cell] ×2", W_ENERGY, W_HANDLE, 320, 2600, 10},
    {"graviton_maul", "Graviton Maul", 8, "ws_master", 200, 330, 4, "club", "blunt", "reach", "energy", "Head: cobalt_steel ×30; Plating: [titanium_plating] ×2; Mass Driver: [circuit_board] ×2; Power Cell: [power_cell] ×1", W_STEEL, W_HANDLE, 320, 2500, 10},
};
// clang-format on

struct ArmorSetRow {
    // First half of each piece's id, as in "ranger_hood" style names built from set and slot key,
    // here "ranger_head". It is also the key into armor_flavor(), so a new set needs a text there.
    const char* id;
    int level;
    // Teaches all pieces of the set except those that the next field moves elsewhere.
    const char* box;
    // Pieces taught by another box than the set's.
    std::vector<std::pair<std::string, std::string>> boxes;
    // Base and span are those of a chest piece; other slots get their share of them. Five sets
    // list no chest because a written-out schematic fills that place: scout_leathers,
    // padded_armor, insulated_suit, composite_armor and titanium_armor. Their base, span, value,
    // xp and complexity equal those of the set, and nothing but care keeps the two tables in step.
    double base;
    double span;
    // Value, xp and cx are likewise chest figures, from which the loop derives lower ones for the
    // other slots.
    int value;
    int xp;
    int cx;
    // A slot left out here yields no piece. The keys have to be those of ARMOR_SLOTS, since the
    // loop walks that list and would not come across any other word.
    std::vector<std::pair<std::string, std::string>> pieces;  // slot -> piece name
    // Quantities for a chest piece; each piece gets its own scaled copy.
    const char* materials;
    const char* prot;
    const char* mobw;
    // Left empty by most sets and then taken as 0.0. Ranger has 0.15 and warden 0.1, given
    // unscaled to every piece of the set.
    std::optional<double> mob_bonus;
};

// The tables that hold strings are built on first use, so a DB made before main (one at namespace
// scope) finds them ready whatever order the program's statics start in.
// clang-format off
const std::vector<ArmorSetRow>& armor_sets() {
// A function-local static is set up once, on the first call, and lives until the program ends, so
// the reference handed out stays good. The order of the rows decides the order in which pieces
// join a box that several sets share, such as art_out_3.
static const std::vector<ArmorSetRow> rows = {
// set, L, box, boxes, base, span, value, xp, cx, pieces, materials, Protection weights, Mobility weights, mob_bonus
    {"scout", 1, "art_novice", {}, 0.04, 0.18, 70, 20, 2, {{"head", "Scout Cap"}, {"hands", "Scout Gloves"}, {"legs", "Scout Leggings"}, {"feet", "Scout Boots"}}, "Hide: hide ×20; Lacing: fiber ×8", "UT 0.4, SR 0.3, DR 0.3", "MA 0.7, OQ 0.3", {}},
    {"padded", 2, "art_out_1", {}, 0.08, 0.27, 140, 35, 3, {{"head", "Padded Hood"}, {"shoulders", "Padded Shoulder Guards"}, {"hands", "Padded Gloves"}, {"legs", "Padded Leggings"}, {"feet", "Padded Boots"}}, "Hide: hide ×30; Padding: fiber ×15", "UT 0.4, SR 0.3, DR 0.3", "MA 0.6, OQ 0.4", {}},
    {"insulated", 3, "art_out_2", {}, 0.12, 0.26, 260, 50, 3, {{"head", "Insulated Hood"}, {"hands", "Insulated Mittens"}, {"legs", "Insulated Trousers"}, {"feet", "Insulated Snow Boots"}}, "Wooly Hide: hide_wooly ×25; Lining: fiber ×15; Shell: polymer ×10", "UT 0.3, SR 0.3, DR 0.4", "MA 0.6, OQ 0.4", {}},
    {"ranger", 4, "art_out_3", {}, 0.13, 0.27, 420, 75, 4, {{"chest", "Ranger Vest"}, {"head", "Ranger Hood"}, {"shoulders", "Ranger Mantle"}, {"hands", "Ranger Gloves"}, {"legs", "Ranger Trousers"}, {"feet", "Ranger Boots"}}, "Leathery Hide: hide_leathery ×30; Stiffener: resin ×12; Stitching: fiber ×10", "UT 0.35, SR 0.35, DR 0.3", "MA 0.8, OQ 0.2", 0.15},
    {"scale", 4, "art_out_3", {}, 0.16, 0.3, 480, 80, 5, {{"chest", "Scalemail Hauberk"}, {"head", "Scale Coif"}, {"shoulders", "Scale Pauldrons"}, {"hands", "Scale Gauntlets"}, {"legs", "Scale Leggings"}, {"feet", "Scale Boots"}}, "Scaly Hide: hide_scaly ×30; Ring Mesh: ferrous ×20; Backing: fiber ×10", "UT 0.35, SR 0.35, DR 0.3", "MA 0.6, OQ 0.4", {}},
    {"boneplate", 5, "art_out_4", {}, 0.18, 0.37, 650, 110, 6, {{"head", "Bone-Plate Helm"}, {"shoulders", "Bone-Plate Pauldrons"}, {"hands", "Bone-Plate Gauntlets"}, {"legs", "Bone-Plate Greaves"}, {"feet", "Bone-Plate Sabatons"}}, "Bone Plates: bone ×25; Hide Shell: hide ×30; Bonding Polymer: polymer ×15", "UT 0.35, SR 0.35, DR 0.3", "MA 0.6, OQ 0.4", {}},
    {"cobalt", 6, "as_novice", {}, 0.22, 0.38, 950, 160, 7, {{"chest", "Cobalt Cuirass"}, {"head", "Cobalt Helm"}, {"shoulders", "Cobalt Pauldrons"}, {"hands", "Cobalt Gauntlets"}, {"legs", "Cobalt Greaves"}, {"feet", "Cobalt Sabatons"}}, "Cobalt Steel: cobalt_steel ×30; Plate: [alloy_plate] ×2; Padding: hide_leathery ×20", "UT 0.4, SR 0.3, DR 0.3", "MA 0.6, OQ 0.4", {}},
    {"titanium", 7, "as_1", {{"legs", "as_2"}, {"shoulders", "as_2"}}, 0.26, 0.39, 1400, 220, 8, {{"head", "Titanium Helm"}, {"shoulders", "Titanium Pauldrons"}, {"hands", "Titanium Gauntlets"}, {"legs", "Titanium Greaves"}, {"feet", "Titanium Sabatons"}}, "Plating: [titanium_plating] ×2; Titanium: titanium ×20; Padding: hide ×25", "UT 0.35, SR 0.35, DR 0.3", "MA 0.6, OQ 0.4", {}},
    {"warden", 8, "as_3", {{"head", "as_4"}, {"chest", "as_master"}}, 0.3, 0.4, 2600, 380, 10, {{"chest", "Warden Aegis"}, {"head", "Warden Crest Helm"}, {"shoulders", "Warden Mantle"}, {"hands", "Warden Gauntlets"}, {"legs", "Warden Legguards"}, {"feet", "Warden Striders"}}, "Plating: [titanium_plating] ×2; Inlay: aurum ×15; Sensor Gems: amorphous ×12; Servo Board: [circuit_board] ×1", "UT 0.35, SR 0.35, DR 0.3", "MA 0.5, OQ 0.3, HR 0.2", 0.1},
};
return rows;
}
// clang-format on

// The sentence that opens the description of every piece of a set.
const std::map<std::string, std::string>& armor_flavor() {
    // Keyed by the id of the set. The armour loop fetches the text with at(), which throws for a
    // set that has no entry here.
    static const std::map<std::string, std::string> texts = {
        {"scout", "Light scout hide gear."},
        {"padded", "Layered hide over fiber padding."},
        {"insulated", "Wool-lined polymer, built for Orrin's cold."},
        {"ranger", "Resin-stiffened leathery hide. Light and quiet; the best Mobility of any set."},
        {"scale", "Scaly hide riveted over an iron ring mesh."},
        {"boneplate", "Bone plates bonded to a hide shell."},
        {"cobalt", "Forged cobalt steel plate over leathery padding."},
        {"titanium", "Interlocking titanium plates."},
        {"warden",
         "Powered titanium shell inlaid with aurum and gem-lens sensors. Master armorsmith "
         "work."},
    };
    return texts;
}

// What the fill screen says about each written-out schematic and each new weapon. A schematic
// that makes several items gets "Makes N." added to its description.
const std::map<std::string, std::string>& descs() {
    // Keyed by schematic id. Harvesters and generated armour pieces have no entry because their
    // loops compose the description themselves.
    static const std::map<std::string, std::string> texts = {
        {"alloy_plate",
         "Pressed metal plate bound with ore: the backbone of frames, armor and heavy "
         "weapons."},
        {"conductive_wiring", "Insulated conductor runs for anything that carries power."},
        {"field_ration",
         "Plant matter and water pressed into a trail ration that restores Action."},
        {"grain_cakes", "Dense baked cereal cakes, cheap and filling."},
        {"scout_leathers", "Light hide chest armor that hardly slows you down."},
        {"stimpack", "A quick chemical boost that restores Health, even in a fight."},
        {"tool_kit", "A sturdy set of hand tools. Settlers pay well for a good one."},
        {"vibro_knife", "A knife whose resonating edge bites through hide and bone."},
        {"composite_bow", "Laminated limbs give this bow a long, precise draw."},
        {"coolant_pack", "Pressurized coolant for weapons and machines that run hot."},
        {"fuel_canister", "A sealed canister of refined fuel, wanted at every trade post."},
        {"hunters_stew", "Slow-cooked meat in broth that restores plenty of Action."},
        {"padded_armor", "Layered hide over fiber padding: chest armor for the first hunts."},
        {"polymer_sheeting", "Flexible sealing sheets for hulls, tanks and suits."},
        {"survey_scanner",
         "A hand scanner that raises sample yield and success. Equip it to help."},
        {"circuit_board", "Gem-logic boards that give weapons, scanners and ships their wits."},
        {"hunting_carbine", "A reliable rifle for game at range."},
        {"insulated_suit", "A wool-lined polymer suit that keeps out the worst of the cold."},
        {"power_cell", "A stable store of energy for powered weapons, vehicles and harvesters."},
        {"reinforced_frame", "Braced alloy framework for vehicles, harvesters and ships."},
        {"spiced_jerky", "Cured, spiced meat that keeps for weeks and restores a lot of Action."},
        {"bone_vibroblade", "A heavy vibroblade with a grip of carved bone."},
        {"field_medkit", "Fungal extracts and clean gauze for treating wounds in the field."},
        {"focusing_lens", "A precision-ground gem lens for scanners and energy weapons."},
        {"scattergun", "A wide-bore shotgun that is hard to miss with."},
        {"speeder_bike", "A fast, light bike for crossing the wilds. Equip it to trek faster."},
        {"composite_armor", "Bone plates bonded to a hide shell over a reinforced frame."},
        {"drill_head", "A hardened drill head that mining outfits buy at a premium."},
        {"titanium_plating", "Light, hard titanium plating for armor and ships."},
        {"deep_scanner",
         "Reads far below the surface. Equip it for richer samples and wider "
         "surveys."},
        {"hoverbike",
         "A heavy hoverbike that glides over any ground. Equip it to trek much faster."},
        {"hunters_feast", "A hearty spread of roast, grain and seasoning."},
        {"torpedo_pack", "Proton torpedoes for a starfighter's smart-bomb launcher."},
        {"pulse_rifle", "An energy rifle that fires focused, burning pulses."},
        {"scout_fighter", "A nimble starfighter for your first missions. Equip it to fly."},
        {"arc_lance", "A polearm that lashes out with arcs of burning energy."},
        {"interceptor", "A fast, agile fighter with strong shields. Equip it to fly."},
        {"titanium_armor", "Interlocking titanium plates over a reinforced frame."},
        {"trauma_kit", "Surgical supplies that bring a badly hurt hunter back on their feet."},
        {"heavy_fighter", "A heavily armored fighter with twin-linked cannons. Equip it to fly."},
        {"mono_blade", "An edge one molecule thin that cuts through nearly anything."},
        {"hull_segment",
         "A pressure-tight starship hull section. Shipyards pay a fortune for one."},
        {"hunting_knife", "A plain steel knife with a wooden handle: quick and cheap."},
        {"wooden_club", "A heavy club of ironwood wrapped in hide."},
        {"bone_spear", "A long wooden shaft tipped with a sharpened bone point."},
        {"iron_mace", "A flanged iron head on a wooden haft."},
        {"woodsman_axe", "A broad axe for timber, and for anything that charges."},
        {"slug_pistol", "A light pistol that fires slugs in quick succession."},
        {"frost_hatchet", "A hatchet whose coolant-chilled head freezes what it cuts."},
        {"shock_baton", "A powered baton that stuns without killing."},
        {"warhammer", "A steel hammer heavy enough to crack shells."},
        {"repeating_crossbow", "A crossbow with a magazine of bolts for fast follow-ups."},
        {"vibro_pike", "A pike with a resonating head that keeps charging creatures at bay."},
        {"caustic_spitter", "Sprays a wide cone of corrosive fluid."},
        {"tranq_rifle", "Fires sedative darts to bring creatures down alive."},
        {"blaster_pistol", "A compact energy pistol with a quick trigger."},
        {"plasma_cutter", "An industrial plasma torch turned into a brutal blade."},
        {"cryo_carbine", "A carbine that fires bolts of supercooled gas."},
        {"vibro_axe", "A cobalt-steel axe with a resonating bit."},
        {"sonic_disruptor", "A pistol that stuns with a focused blast of sound."},
        {"corrosion_lance", "A lance that injects acid into whatever it pierces."},
        {"gauss_rifle", "Magnetic rails drive a slug at terrible speed."},
        {"plasma_glaive", "A long glaive sheathed in contained plasma."},
        {"fusion_cannon", "A shoulder cannon that hurls a ball of fusion fire."},
        {"photon_edge", "A blade of pure light, held in shape by a gem lattice."},
        {"graviton_maul", "A maul whose head gains crushing mass on every swing."},
    };
    return texts;
}

// An id without a text gives an empty description instead of an error. The sentence about the
// yield is added only above 1: stimpack, with yield 3, ends in "Makes 3.", while alloy_plate gets
// its bare text.
std::string desc_of(const std::string& id, int yield) {
    const auto& texts = descs();
    auto it = texts.find(id);
    std::string d = it == texts.end() ? std::string() : it->second;
    if (yield > 1) d += " Makes " + std::to_string(yield) + ".";
    return d;
}

}  // namespace

// Runs in passes whose order matters: written-out rows, harvesters, armour pieces, the extra
// weapon data, new weapons, and the sorted list last. BOXES, TOOLS, TOOL_ORDER, ARMOR_SLOTS and
// ARMOR_SLOT_INFO have to be filled beforehand, since the passes read them and append to the
// unlock lists in BOXES. Harvesters and written-out rows are not added to any box here.
void DB::_init_schematics() {
    // Starting from empty containers lets the function run again without tripping over the
    // repeated-id check. Unlock lists are not cleared, but teach leaves out ids that are already
    // there.
    SCHEMATICS.clear();
    SCHEMATIC_ORDER.clear();
    // Every schematic enters through here. emplace does not overwrite, so a second entry with the
    // same id shows up as a false result and is reported, whichever of the tables the two came
    // from.
    auto enter = [this](Schematic s) {
        if (!SCHEMATICS.emplace(s.id, s).second) bad_row("repeated id", s.id);
    };
    // Appends an id to the unlock list of a box and keeps what the list already holds, in its
    // order. A wrong box key throws, so a piece can't end up taught by nobody through a typing
    // error.
    auto teach = [this](const std::string& box, const std::string& id) {
        auto b = BOXES.find(box);
        if (b == BOXES.end()) bad_row("box", box);
        auto& list = b->second.unlocks;
        // The search keeps an id from standing twice in a list, whether it was there before or
        // comes from an earlier run.
        if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
    };

    for (const auto& r : WRITTEN) {
        Schematic s{.id = r.id,
                    .name = r.name,
                    .level = r.level,
                    .kind = kind_named(r.kind),
                    .xp = r.xp,
                    .value = r.value,
                    .complexity = r.cx};
        // Has to come before desc_of below, because it is what sets s.yield. With the two swapped,
        // hunters_feast would lose its "Makes 4."
        extras(s, r.extra);
        s.slots = slots(r.slots);
        s.props = props(r.props);
        s.desc = desc_of(s.id, s.yield);
        enter(s);
    }

    // Builds one harvester for each tool in TOOL_ORDER from a common template. Level, xp, value,
    // complexity, properties and three of the slots are the same for all; the name, description
    // and fourth slot depend on the tool.
    for (const auto& tool : TOOL_ORDER) {
        const Tool& t = TOOLS.at(tool);
        // Stays null unless a row of the small table matches, which is how a tool without a fourth
        // slot is noticed below.
        const char* fourth = nullptr;
        for (const auto& [id, slot] : HARVESTER_FOURTH_SLOT)
            if (tool == id) fourth = slot;
        if (!fourth) bad_row("harvester tool", tool);
        // A copy, so that the tool's own name in TOOLS keeps its capitals.
        std::string lower = t.name;
        // The cast to unsigned char is required: char may be signed, and passing tolower a
        // negative value other than EOF is undefined.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The id is the tool key with a prefix, for example harv_gas for gas. The key itself is
        // kept in .tool as well, so the tool can be read off without taking the id apart.
        Schematic s{.id = "harv_" + tool,
                    .name = t.harvester,
                    .level = 4,
                    .kind = ItemKind::harvester,
                    .xp = 120,
                    .value = 600,
                    .complexity = 6,
                    .desc = "Deployable " + lower +
                            " harvester. Rate and hopper scale with your experimentation.",
                    .tool = tool};
        // The fixed text ends in "; " so that the tool's own slot joins on as a fourth part. The
        // joined string is a temporary, which is fine because slots copies everything it keeps
        // before the statement ends.
        s.slots = slots(std::string("Frame: [reinforced_frame] ×1; Wiring: [conductive_wiring] ×2; "
                                    "Housing Metal: metal ×30; ") +
                        fourth);
        s.props = props(
            "rate Extraction Rate (CD 0.4, UT 0.3, OQ 0.3); hopper Hopper Size (MA 0.5, DR 0.5)");
        enter(s);
    }

    // Armour pieces scale the set's chest piece by the slot's share of protection and quantity
    // factor. The products are taken in double precision exactly as written, so a value such as
    // 70 x 0.45 that is 31.5 on paper lands just below the half and rounds down.
    for (const auto& set : armor_sets()) {
        // Grows in a straight line with the level of the set: 0.35 + 0.65 × 1 / 8 = 0.43125 at
        // level 1, 0.675 at level 4 and 1.0 at level 8. A set above level 8 would pass 1.
        const double bonus_mul = 0.35 + 0.65 * set.level / 8.0;
        // Read once for the set; each piece below works on copies.
        const std::vector<SchematicSlot> materials = slots(set.materials);
        // Going by ARMOR_SLOTS rather than by the row's own list means that pieces are created and
        // taught in the common slot order, however a row happens to list them.
        for (const auto& slot : ARMOR_SLOTS) {
            auto piece = std::find_if(set.pieces.begin(), set.pieces.end(),
                                      [&](const auto& p) { return p.first == slot; });
            // The set has no piece for this slot, which is normal: scout, for example, has neither
            // chest nor shoulders here.
            if (piece == set.pieces.end()) continue;
            const ArmorSlotInfo& info = ARMOR_SLOT_INFO.at(slot);
            // Two separate factors: the share scales protection, while the quantity factor scales
            // materials and, through the formulas further down, xp and value.
            const double f = info.share;
            const double q = info.qty;
            const bool chest = slot == "chest";
            Schematic s{.id = std::string(set.id) + "_" + slot,
                        .name = piece->second,
                        .level = set.level,
                        .kind = ItemKind::armor,
                        .slot = slot};
            // Taken by value on purpose: the quantity is changed below, and a reference into
            // materials would carry one piece's scaling over to the next.
            for (SchematicSlot m : materials) {
                // Resources are scaled and rounded but don't fall below 3. With a quantity factor
                // of 0.6, 20 hide becomes 12 and 8 fiber becomes 4.8, so 5; with 0.3 the fiber
                // comes to 2.4, rounds to 2 and is lifted to 3. Components can't be split as
                // finely: a chest piece rounds its number up, and any other piece takes exactly
                // one, whatever the row says.
                if (m.is_res())
                    m.qty = std::max(3, static_cast<int>(round_half_away(q * m.qty)));
                else
                    m.qty = chest ? std::max(1, static_cast<int>(std::ceil(q * m.qty))) : 1;
                s.slots.push_back(m);
            }
            // These two properties stand in the same order and under the same ids as in the
            // written-out armour, so generated and written-out pieces look alike to code that goes
            // by id.
            s.props = {{.id = "prot", .name = "Protection", .w = weights(set.prot)},
                       {.id = "mob", .name = "Mobility", .w = weights(set.mobw)}};
            // Some slots may bring a third property. An empty bonus field means that the slot has
            // none; otherwise the name and weights come from the slot's info, not from the set.
            if (!info.bonus.empty())
                s.props.push_back({.id = "bonus", .name = info.bonus_name, .w = info.bonus_w});
            // Factor for xp. The chest keeps the full figure; a slot with quantity factor 0.6 gets
            // 0.7, so a titanium piece with 220 xp in its row gives 154.
            const double m = chest ? 1.0 : q + 0.1;
            // Factor for value, falling less steeply than the materials do for small pieces
            // because of the fixed 0.15. A quantity factor of 0.6 gives 0.45, which turns the 1400
            // of the titanium set into 630.
            const double v = chest ? 1.0 : 0.15 + q * 0.5;
            // No piece gives less than 10 xp. Scout has 20 in its row, so a quantity factor of 0.3
            // would lead to 20 × 0.4 = 8 and is raised to 10.
            s.xp = std::max(10, static_cast<int>(round_half_away(set.xp * m)));
            s.value = static_cast<int>(round_half_away(set.value * v));
            // Pieces other than the chest are one step simpler, with 1 as the lowest: scout goes
            // from 2 to 1, warden from 10 to 9.
            s.complexity = chest ? set.cx : std::max(1, set.cx - 1);
            // Base and span both take the slot's share, so their ratio stays that of the set. For
            // scale, a share of 0.5 makes 0.16 and 0.3 into 0.08 and 0.15. The two multipliers
            // after them are not scaled by slot.
            s.armor = ArmorBlock{.base = snap(set.base * f, 0.0001),
                                 .span = snap(set.span * f, 0.0001),
                                 .bonus_mul = bonus_mul,
                                 .mob_bonus = set.mob_bonus.value_or(0.0)};
            s.desc = armor_flavor().at(set.id) + " " + info.line;
            // Starts with the box of the set and lets a matching exception replace it. For warden,
            // the head goes to as_4 and the chest to as_master, while the other four pieces stay
            // with as_3.
            std::string box = set.box;
            for (const auto& [at, other] : set.boxes)
                if (at == slot) box = other;
            teach(box, s.id);
            enter(s);
        }
    }

    // Completes the weapon blocks of the written-out weapons, and so must run after the pass that
    // entered them.
    for (const auto& r : WEAPON_META) {
        auto s = SCHEMATICS.find(r.id);
        // The find result is tested before it is used, and a row that names something without a
        // weapon block is refused too, because the dereference below needs one.
        if (s == SCHEMATICS.end() || !s->second.weapon) bad_row("weapon meta", r.id);
        // A reference into the catalogue: the entry is changed in place, and min, max and speed
        // from the extra column stay as they were.
        WeaponBlock& w = *s->second.weapon;
        w.cls = r.cls;
        w.dtype = r.dtype;
        w.quals = words(r.quals);
        w.tech = r.tech;
    }
    // Builds each weapon in one go, including the fields that the written-out ones get in two
    // steps. No call to extras is made, so yield, restore_base and the like keep their defaults.
    for (const auto& r : NEW_WEAPONS) {
        Schematic s{.id = r.id,
                    .name = r.name,
                    .level = r.level,
                    .kind = ItemKind::weapon,
                    .xp = r.xp,
                    .value = r.value,
                    .complexity = r.cx,
                    .desc = desc_of(r.id, 1),
                    .slots = slots(r.materials),
                    .props = {{.id = "dmg", .name = "Damage", .w = weights(r.dmg_w)},
                              {.id = "acc", .name = "Accuracy", .w = weights(r.acc_w)}},
                    .weapon = WeaponBlock{.min = r.min,
                                          .max = r.max,
                                          .speed = r.speed,
                                          .cls = r.cls,
                                          .dtype = r.dtype,
                                          .quals = words(r.quals),
                                          .tech = r.tech}};
        // The armour pass ran earlier, so in a box that teaches both, such as art_out_1, newly
        // added armour pieces stand ahead of newly added weapons.
        teach(r.box, s.id);
        enter(s);
    }

    // By level, then by name compared byte by byte; names are unique, so the order is total.
    for (const auto& [id, s] : SCHEMATICS) SCHEMATIC_ORDER.push_back(id);
    // Sorted after the last entry has been made; a schematic added to the map later would be
    // absent from this list. At level 1 the order begins Alloy Plate, Bone-Tipped Spear,
    // Conductive Wiring.
    std::sort(SCHEMATIC_ORDER.begin(), SCHEMATIC_ORDER.end(),
              [this](const std::string& a, const std::string& b) {
                  // at() finds both, as the ids were just copied from the map's own keys. Binding
                  // references avoids copying whole schematics at each comparison.
                  const Schematic& x = SCHEMATICS.at(a);
                  const Schematic& y = SCHEMATICS.at(b);
                  if (x.level != y.level) return x.level < y.level;
                  // Compares the displayed name, not the id, so renaming a schematic can move it
                  // in the list.
                  return x.name < y.name;
              });
}

// An unknown id gives a blank schematic instead of an exception, which lets the lookups below work
// without a check of their own. Callers that must tell the two cases apart can't rely on an error.
// A returned catalogue entry stays valid until SCHEMATICS is cleared, so the reference should not
// be kept across a rebuild.
const Schematic& DB::schem(const std::string& id) const {
    // Static because a reference to it is returned; a plain local would be gone by then. All
    // unknown ids share this one object, and const keeps it blank.
    static const Schematic none;
    auto it = SCHEMATICS.find(id);
    return it == SCHEMATICS.end() ? none : it->second;
}

// Builds a label from display names: the damage type, then a middle dot and the qualifiers joined
// by commas, in the order given. It takes the two parts rather than a schematic id, so it also
// serves data that doesn't come from the catalogue.
std::string DB::weapon_type_text(std::string_view dtype,
                                 const std::vector<std::string>& quals) const {
    auto dt = DAMAGE_TYPES.find(std::string(dtype));
    // A damage type that is not in the table is shown as "Blunt", so the label is not left empty.
    std::string text = dt == DAMAGE_TYPES.end() ? "Blunt" : dt->second.name;
    std::string names;
    for (const auto& q : quals) {
        // A qualifier this version does not know (from a hand-edited save) is left unsaid.
        auto wq = WEAPON_QUALIFIERS.find(q);
        if (wq == WEAPON_QUALIFIERS.end()) continue;
        if (!names.empty()) names += ", ";
        names += wq->second.name;
    }
    // Tests the collected names, not quals, so a list made up wholly of unknown qualifiers leaves
    // no dangling dot. The two bytes are the middle dot in UTF-8.
    if (!names.empty()) text += " \xC2\xB7 " + names;
    return text;
}

// Falls back in steps: an unknown id, a schematic without a weapon block or an empty class is
// treated as "blade", and a class missing from WEAPON_CLASSES gives "melee". Callers thus get a
// style for any id.
std::string DB::weapon_style(const std::string& id) const {
    const Schematic& s = schem(id);
    // The block is optional, so it is tested before its class is read.
    const std::string cls = s.weapon && !s.weapon->cls.empty() ? s.weapon->cls : "blade";
    auto wc = WEAPON_CLASSES.find(cls);
    return wc == WEAPON_CLASSES.end() ? "melee" : wc->second.style;
}

// Generated pieces carry their slot, while the written-out armours, scout_leathers among them,
// have no column for it and count as chest pieces. The answer is "chest" for unknown ids and for
// things that are not armour as well, so it doesn't show that an item can be worn.
std::string DB::armor_slot(const std::string& id) const {
    const Schematic& s = schem(id);
    return s.slot.empty() ? "chest" : s.slot;
}

// Names the line a schematic belongs to. A line given in the extra column wins, as with the ships
// and torpedo_pack; otherwise the kind decides.
std::string DB::schem_line(const std::string& id) const {
    const Schematic& s = schem(id);
    if (!s.line.empty()) return s.line;
    switch (s.kind) {
        case ItemKind::weapon:
        case ItemKind::armor:
            return "outfitting";
        case ItemKind::food:
        case ItemKind::medicine:
            return "domestic";
        case ItemKind::harvester:
        case ItemKind::scanner:
        case ItemKind::vehicle:
            return "fieldtech";
        // Takes in whatever the cases above leave, for instance components and plain items. A kind
        // newly added to the enum would land here without a compiler warning, so it needs a case
        // of its own if it belongs to another line.
        default:
            return "engineering";
    }
}
