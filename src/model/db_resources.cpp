// The resource class tree, the attributes, the harvesting tools and the spawn tables.
#include "db.h"

// Rows name only the fields they have; the rest keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

void DB::_init_resources() {
    // This is the order attrs_of() reports attributes in. A code used by a class but left out here
    // would silently vanish from that result, so a new attribute goes into both this list and
    // ATTR_NAMES.
    ATTR_ORDER = {"OQ", "CD", "DR", "HR", "MA", "SR", "UT", "PE", "FL", "CR"};
    ATTR_NAMES = {
        {"OQ", "Overall Quality"}, {"CD", "Conductivity"},     {"DR", "Decay Resistance"},
        {"HR", "Heat Resistance"}, {"MA", "Malleability"},     {"SR", "Shock Resistance"},
        {"UT", "Unit Toughness"},  {"PE", "Potential Energy"}, {"FL", "Flavor"},
        {"CR", "Cold Resistance"},
    };

    // The same six keys as TOOLS, in a fixed order. The "creature" that corpse resources give as
    // their tool is in neither table.
    TOOL_ORDER = {"mineral", "chemical", "flora", "gas", "water", "energy"};
    // The tool field of a leaf class names one of these keys. Some of them, such as "gas" and
    // "water", are class ids as well, but the two sets are separate: "mineral" is no class, and
    // radioactive ore belongs to the class "energy" while its tool is "mineral".
    TOOLS = {
        {"mineral",
         {.name = "Mineral",
          .short_name = "MIN",
          .harvester = "Ore Extractor",
          .color = "#b87333"}},
        {"chemical",
         {.name = "Chemical",
          .short_name = "CHEM",
          .harvester = "Liquid Pump",
          .color = "#b9a3e3"}},
        {"flora",
         {.name = "Flora",
          .short_name = "FLORA",
          .harvester = "Flora Collector",
          .color = "#6fbf4f"}},
        {"gas",
         {.name = "Gas", .short_name = "GAS", .harvester = "Gas Siphon", .color = "#a7b6c6"}},
        {"water",
         {.name = "Water",
          .short_name = "H2O",
          .harvester = "Water Condenser",
          .color = "#4a8fd9"}},
        {"energy",
         {.name = "Energy",
          .short_name = "NRG",
          .harvester = "Power Generator",
          .color = "#e8c53a"}},
    };

    // Inner classes group the leaves; schematic slots may ask for any level of the tree.
    CLASSES = {
        {"resource", {.name = "Resource", .parent = ""}},
        {"inorganic", {.name = "Inorganic", .parent = "resource"}},
        {"organic", {.name = "Organic", .parent = "resource"}},
        {"metal", {.name = "Metal", .parent = "inorganic"}},
        {"ferrous", {.name = "Ferrous Metal", .parent = "metal"}},
        {"nonferrous", {.name = "Non-Ferrous Metal", .parent = "metal"}},
        {"ore", {.name = "Ore", .parent = "inorganic"}},
        {"gemstone", {.name = "Gemstone", .parent = "inorganic"}},
        {"chemical", {.name = "Chemical", .parent = "inorganic"}},
        {"gas", {.name = "Gas", .parent = "inorganic"}},
        {"energy", {.name = "Energy", .parent = "resource"}},
        {"flora", {.name = "Flora", .parent = "organic"}},
        {"wood", {.name = "Wood", .parent = "flora"}},

        {"iron",
         {.name = "Iron",
          .parent = "ferrous",
          .tool = "mineral",
          .attrs = {{"OQ", {1, 1000}},
                    {"CD", {1, 700}},
                    {"DR", {1, 1000}},
                    {"HR", {1, 1000}},
                    {"MA", {1, 1000}},
                    {"SR", {1, 1000}},
                    {"UT", {1, 1000}}}}},
        {"steel",
         {.name = "Steel",
          .parent = "ferrous",
          .tool = "mineral",
          .attrs = {{"OQ", {1, 1000}},
                    {"CD", {1, 800}},
                    {"DR", {200, 1000}},
                    {"HR", {1, 1000}},
                    {"MA", {1, 600}},
                    {"SR", {200, 1000}},
                    {"UT", {300, 1000}}}}},
        {"copper",
         {.name = "Copper",
          .parent = "nonferrous",
          .tool = "mineral",
          .attrs = {{"OQ", {1, 1000}},
                    {"CD", {400, 1000}},
                    {"DR", {1, 1000}},
                    {"HR", {1, 1000}},
                    {"MA", {200, 1000}},
                    {"SR", {1, 900}},
                    {"UT", {1, 800}}}}},
        {"aluminum",
         {.name = "Aluminum",
          .parent = "nonferrous",
          .tool = "mineral",
          .attrs = {{"OQ", {1, 1000}},
                    {"CD", {200, 1000}},
                    {"DR", {1, 1000}},
                    {"HR", {1, 600}},
                    {"MA", {300, 1000}},
                    {"SR", {1, 1000}},
                    {"UT", {1, 900}}}}},
        {"igneous",
         {.name = "Igneous Ore",
          .parent = "ore",
          .tool = "mineral",
          .attrs = {{"OQ", {1, 1000}},
                    {"CD", {1, 1000}},
                    {"DR", {1, 1000}},
                    {"HR", {1, 1000}},
                    {"MA", {1, 1000}},
                    {"SR", {1, 1000}},
                    {"UT", {1, 1000}}}}},
        {"sedimentary",
         {.name = "Sedimentary Ore",
          .parent = "ore",
          .tool = "mineral",
          .attrs = {{"OQ", {1, 1000}},
                    {"CD", {1, 1000}},
                    {"DR", {1, 1000}},
                    {"HR", {1, 1000}},
                    {"MA", {1, 1000}},
                    {"SR", {1, 1000}},
                    {"UT", {1, 1000}}}}},
        {"crystal",
         {.name = "Crystalline Gem",
          .parent = "gemstone",
          .tool = "mineral",
          .attrs = {{"OQ", {1, 1000}},
                    {"CD", {300, 1000}},
                    {"DR", {1, 1000}},
                    {"HR", {1, 1000}},
                    {"MA", {1, 700}},
                    {"SR", {1, 500}},
                    {"UT", {1, 1000}}}}},
        // Radioactive ore is dug with the mineral tool but is an energy class: it powers
        // harvesters.
        {"radioactive",
         {.name = "Radioactive",
          .parent = "energy",
          .tool = "mineral",
          .attrs = {{"OQ", {1, 1000}}, {"DR", {1, 1000}}, {"PE", {300, 1000}}}}},
        {"polymer",
         {.name = "Polymer",
          .parent = "chemical",
          .tool = "chemical",
          .attrs = {{"OQ", {1, 1000}},
                    {"DR", {1, 1000}},
                    {"MA", {1, 1000}},
                    {"SR", {1, 1000}},
                    {"UT", {1, 1000}}}}},
        {"petrofuel",
         {.name = "Petrochem Fuel",
          .parent = "chemical",
          .tool = "chemical",
          .attrs = {{"OQ", {1, 1000}}, {"DR", {1, 1000}}, {"HR", {1, 1000}}, {"PE", {1, 1000}}}}},
        {"inert_gas",
         {.name = "Inert Gas",
          .parent = "gas",
          .tool = "gas",
          .attrs = {{"OQ", {1, 1000}}, {"DR", {1, 1000}}, {"CR", {1, 1000}}}}},
        {"reactive_gas",
         {.name = "Reactive Gas",
          .parent = "gas",
          .tool = "gas",
          .attrs = {{"OQ", {1, 1000}}, {"DR", {1, 1000}}, {"PE", {1, 1000}}}}},
        {"water",
         {.name = "Water",
          .parent = "inorganic",
          .tool = "water",
          .attrs = {{"OQ", {1, 1000}}, {"DR", {1, 1000}}, {"PE", {1, 1000}}, {"FL", {1, 1000}}}}},
        {"hardwood",
         {.name = "Hardwood",
          .parent = "wood",
          .tool = "flora",
          .attrs = {{"OQ", {1, 1000}},
                    {"DR", {1, 1000}},
                    {"MA", {1, 800}},
                    {"SR", {1, 1000}},
                    {"UT", {300, 1000}}}}},
        {"softwood",
         {.name = "Softwood",
          .parent = "wood",
          .tool = "flora",
          .attrs = {{"OQ", {1, 1000}},
                    {"DR", {1, 1000}},
                    {"MA", {300, 1000}},
                    {"SR", {1, 1000}},
                    {"UT", {1, 800}}}}},
        {"fiber",
         {.name = "Fibrous Flora",
          .parent = "flora",
          .tool = "flora",
          .attrs = {{"OQ", {1, 1000}}, {"DR", {1, 1000}}, {"MA", {1, 1000}}, {"FL", {1, 1000}}}}},
        {"solar",
         {.name = "Solar Energy",
          .parent = "energy",
          .tool = "energy",
          .attrs = {{"OQ", {1, 1000}}, {"PE", {1, 1000}}}}},
        {"wind",
         {.name = "Wind Energy",
          .parent = "energy",
          .tool = "energy",
          .attrs = {{"OQ", {1, 1000}}, {"PE", {1, 1000}}}}},
        {"cobalt_steel",
         {.name = "Cobalt Steel",
          .parent = "ferrous",
          .tool = "mineral",
          .attrs = {{"OQ", {1, 1000}},
                    {"CD", {1, 600}},
                    {"DR", {300, 1000}},
                    {"HR", {300, 1000}},
                    {"MA", {1, 500}},
                    {"SR", {300, 1000}},
                    {"UT", {400, 1000}}}}},
        {"titanium",
         {.name = "Titanium",
          .parent = "nonferrous",
          .tool = "mineral",
          .attrs = {{"OQ", {1, 1000}},
                    {"CD", {100, 700}},
                    {"DR", {400, 1000}},
                    {"HR", {400, 1000}},
                    {"MA", {300, 1000}},
                    {"SR", {300, 1000}},
                    {"UT", {400, 1000}}}}},
        {"aurum",
         {.name = "Aurum",
          .parent = "nonferrous",
          .tool = "mineral",
          .attrs = {{"OQ", {1, 1000}},
                    {"CD", {600, 1000}},
                    {"DR", {500, 1000}},
                    {"HR", {1, 600}},
                    {"MA", {500, 1000}},
                    {"SR", {1, 500}},
                    {"UT", {1, 400}}}}},
        {"amorphous",
         {.name = "Amorphous Gem",
          .parent = "gemstone",
          .tool = "mineral",
          .attrs = {{"OQ", {1, 1000}},
                    {"CD", {1, 1000}},
                    {"DR", {1, 1000}},
                    {"HR", {1, 1000}},
                    {"MA", {1, 500}},
                    {"SR", {400, 1000}},
                    {"UT", {1, 1000}}}}},
        {"metamorphic",
         {.name = "Metamorphic Ore",
          .parent = "ore",
          .tool = "mineral",
          .attrs = {{"OQ", {1, 1000}},
                    {"CD", {1, 1000}},
                    {"DR", {1, 1000}},
                    {"HR", {1, 1000}},
                    {"MA", {1, 1000}},
                    {"SR", {1, 1000}},
                    {"UT", {1, 1000}}}}},
        {"solvent",
         {.name = "Medicinal Solvent",
          .parent = "chemical",
          .tool = "chemical",
          .attrs = {{"OQ", {1, 1000}}, {"DR", {1, 1000}}, {"HR", {1, 1000}}, {"PE", {200, 1000}}}}},
        {"exotic_gas",
         {.name = "Exotic Gas",
          .parent = "gas",
          .tool = "gas",
          .attrs =
              {{"OQ", {1, 1000}}, {"DR", {1, 1000}}, {"PE", {400, 1000}}, {"CR", {300, 1000}}}}},
        {"geothermal",
         {.name = "Geothermal Energy",
          .parent = "energy",
          .tool = "energy",
          .attrs = {{"OQ", {1, 1000}}, {"PE", {200, 1000}}}}},
        {"fungal",
         {.name = "Fungal Matter",
          .parent = "flora",
          .tool = "flora",
          .attrs = {{"OQ", {1, 1000}}, {"DR", {1, 800}}, {"PE", {1, 1000}}, {"FL", {1, 1000}}}}},
        {"cereal",
         {.name = "Wild Cereal",
          .parent = "flora",
          .tool = "flora",
          .attrs = {{"OQ", {1, 1000}}, {"DR", {1, 1000}}, {"PE", {1, 800}}, {"FL", {1, 1000}}}}},
        {"resin",
         {.name = "Tree Resin",
          .parent = "flora",
          .tool = "flora",
          .attrs = {{"OQ", {1, 1000}},
                    {"DR", {1, 1000}},
                    {"MA", {1, 1000}},
                    {"SR", {1, 1000}},
                    {"UT", {1, 700}}}}},

        // Creature resources come only from harvesting corpses; they are never surveyed.
        {"creature", {.name = "Creature Resources", .parent = "organic"}},
        {"meat", {.name = "Meat", .parent = "creature"}},
        {"hide", {.name = "Hide", .parent = "creature"}},
        {"bone", {.name = "Bone", .parent = "creature"}},
        {"meat_herb",
         {.name = "Herbivore Meat",
          .parent = "meat",
          .tool = "creature",
          .attrs = {{"OQ", {1, 1000}}, {"DR", {1, 1000}}, {"PE", {1, 900}}, {"FL", {200, 1000}}}}},
        {"meat_carn",
         {.name = "Carnivore Meat",
          .parent = "meat",
          .tool = "creature",
          .attrs = {{"OQ", {1, 1000}}, {"DR", {1, 1000}}, {"PE", {200, 1000}}, {"FL", {1, 800}}}}},
        {"meat_wild",
         {.name = "Wild Meat",
          .parent = "meat",
          .tool = "creature",
          .attrs = {{"OQ", {1, 1000}}, {"DR", {1, 1000}}, {"PE", {1, 1000}}, {"FL", {1, 1000}}}}},
        {"meat_avian",
         {.name = "Avian Meat",
          .parent = "meat",
          .tool = "creature",
          .attrs = {{"OQ", {1, 1000}}, {"DR", {1, 1000}}, {"PE", {1, 800}}, {"FL", {300, 1000}}}}},
        {"hide_leathery",
         {.name = "Leathery Hide",
          .parent = "hide",
          .tool = "creature",
          .attrs = {{"OQ", {1, 1000}},
                    {"DR", {1, 1000}},
                    {"MA", {200, 1000}},
                    {"SR", {1, 1000}},
                    {"UT", {1, 1000}}}}},
        {"hide_scaly",
         {.name = "Scaly Hide",
          .parent = "hide",
          .tool = "creature",
          .attrs = {{"OQ", {1, 1000}},
                    {"DR", {200, 1000}},
                    {"MA", {1, 700}},
                    {"SR", {1, 1000}},
                    {"UT", {300, 1000}}}}},
        {"hide_wooly",
         {.name = "Wooly Hide",
          .parent = "hide",
          .tool = "creature",
          .attrs = {{"OQ", {1, 1000}},
                    {"DR", {1, 1000}},
                    {"MA", {300, 1000}},
                    {"SR", {200, 1000}},
                    {"UT", {1, 800}},
                    {"CR", {300, 1000}}}}},
        {"bone_animal",
         {.name = "Animal Bone",
          .parent = "bone",
          .tool = "creature",
          .attrs = {{"OQ", {1, 1000}},
                    {"DR", {1, 1000}},
                    {"HR", {1, 1000}},
                    {"SR", {1, 1000}},
                    {"UT", {1, 1000}}}}},
        {"bone_avian",
         {.name = "Avian Bone",
          .parent = "bone",
          .tool = "creature",
          .attrs = {{"OQ", {1, 1000}},
                    {"DR", {1, 1000}},
                    {"HR", {1, 1000}},
                    {"MA", {200, 1000}},
                    {"SR", {1, 1000}}}}},
    };

    // The probabilities add up to 1.0 (running totals 0.30, 0.60, 0.85, 1.00), so changing one
    // means adjusting another. Each tier starts where the one before it ends, which covers 4 to
    // 216 without a gap.
    SPAWN_LIFE_TIERS = {
        {.prob = 0.30, .lo_h = 4, .hi_h = 12},
        {.prob = 0.30, .lo_h = 12, .hi_h = 36},
        {.prob = 0.25, .lo_h = 36, .hi_h = 96},
        {.prob = 0.15, .lo_h = 96, .hi_h = 216},
    };
    // The same rules hold here: the running totals are 0.45, 0.80 and 1.00, and the tiers join up
    // from 12 to 120. The range is narrower at both ends than that of the ordinary spawns.
    CREATURE_LIFE_TIERS = {
        {.prob = 0.45, .lo_h = 12, .hi_h = 36},
        {.prob = 0.35, .lo_h = 36, .hi_h = 72},
        {.prob = 0.20, .lo_h = 72, .hi_h = 120},
    };

    // Each onset stands here once, so an even pick gives them all the same chance, unlike in the
    // three lists that follow.
    ONSETS = {"b",  "br", "c",  "cr", "d", "dr", "f",  "g",  "gr", "h", "j",
              "k",  "kr", "l",  "m",  "n", "p",  "ph", "qu", "r",  "s", "sh",
              "st", "t",  "th", "tr", "v", "vr", "x",  "z",  "zh", "y"};
    // The repeats of "a", "o" and "e" at the end act as weights: an even pick among the 15 entries
    // gives each of them 2 chances in 15 and the other entries 1.
    VOWELS = {"a", "e", "i", "o", "u", "ae", "ai", "ei", "ia", "io", "ou", "y", "a", "o", "e"};
    // The first three entries are equal on purpose of weight: together they hold 3 of the 14
    // places, so removing the duplicates would shift the odds of an even pick.
    CODAS = {"", "", "", "n", "r", "s", "l", "th", "x", "m", "nd", "rk", "sk", "t"};
    // Weighted in the same way, with 3 of the 11 places going to the repeated entry.
    SUFFIXES = {"", "", "", "ite", "ium", "on", "ar", "ex", "ine", "or", "is"};
}

// The tree is static and checked by the tests, but a walk up it still stops after as many steps as
// there are classes, so a bad edit to the table can never hang the game.
bool DB::class_is(const std::string& cls, const std::string& ancestor) const {
    // The walk moves a pointer, first at the argument and then at parent strings inside the table,
    // so no string is copied on the way up.
    const std::string* cur = &cls;
    // The bound allows one pass more than there are classes, so a chain through every class would
    // still be walked to its end.
    for (std::size_t guard = 0; guard <= CLASSES.size(); ++guard) {
        auto it = CLASSES.find(*cur);
        // An unknown class is under nothing, not even itself, because this test comes before the
        // comparison. A parent id without a row ends the walk in the same way.
        if (it == CLASSES.end()) return false;
        // The comparison comes before the step up, so a known class counts as its own ancestor and
        // a slot asking for "steel" accepts steel. For "steel" under "metal" the walk goes steel,
        // ferrous, metal and succeeds on the third pass.
        if (*cur == ancestor) return true;
        // An empty parent marks the root, so the top was reached without a match.
        if (it->second.parent.empty()) return false;
        cur = &it->second.parent;
    }
    // Reached only when the parents form a loop that does not contain the ancestor.
    return false;
}

// Builds the readable path by walking up from the class and then joining the names in reverse.
// "steel" gives "Inorganic > Metal > Ferrous Metal > Steel".
std::string DB::class_path(const std::string& cls) const {
    // Holds pointers to the names in the table, which this const method does not alter, so they
    // remain valid until the join below.
    std::vector<const std::string*> names;
    const std::string* cur = &cls;
    // The same bound as in class_is(): a loop among the parents would give a long, repetitive path
    // but still end.
    for (std::size_t guard = 0; guard <= CLASSES.size(); ++guard) {
        auto it = CLASSES.find(*cur);
        // Because the root breaks off before its name is stored, "resource" itself gives an empty
        // path, just as an unknown class does.
        if (it == CLASSES.end() || it->second.parent.empty()) break;  // the root is left out
        names.push_back(&it->second.name);
        cur = &it->second.parent;
    }
    std::string out;
    // The names were collected from the leaf upwards, so they are read backwards to put the
    // broadest group first.
    for (auto n = names.rbegin(); n != names.rend(); ++n) {
        // The separator goes in front of each name but the first, which leaves none at either end.
        if (!out.empty()) out += " > ";
        out += **n;
    }
    return out;
}

// Gives the single name without its path. Unlike class_path() it also answers for the root, with
// "Resource".
std::string DB::class_name_of(const std::string& cls) const {
    auto it = CLASSES.find(cls);
    // An unknown id gives an empty string and not the id, so a caller that wants something to show
    // has to supply it.
    return it == CLASSES.end() ? std::string() : it->second.name;
}

// Reads the tool from the class's own row and does not look up the tree. Inner classes such as
// "metal" set no tool, even though the leaves below them do.
std::string DB::tool_of(const std::string& cls) const {
    auto it = CLASSES.find(cls);
    // The result is a copy, so it does not depend on the table afterwards.
    return it == CLASSES.end() ? std::string() : it->second.tool;
}

// Decides by the tool and not by the tree, so it holds for leaves such as "meat_herb" or
// "bone_avian". The inner classes "creature", "meat", "hide" and "bone" set no tool and give
// false; to include them, ask class_is() with "creature".
bool DB::is_creature_res(const std::string& cls) const {
    return tool_of(cls) == "creature";
}

// Goes by the tree and not by the tool, the opposite of is_creature_res(). That is what lets
// "radioactive" count as energy although its tool is "mineral"; comparing tools would miss it. The
// inner class "energy" itself counts too.
bool DB::is_energy(const std::string& cls) const {
    return class_is(cls, "energy");
}

// Lists the attribute codes a class has, without their ranges. "exotic_gas" gives OQ, DR, PE, CR
// and "hide_wooly" gives OQ, DR, MA, SR, UT, CR.
std::vector<std::string> DB::attrs_of(const std::string& cls) const {
    std::vector<std::string> out;
    auto it = CLASSES.find(cls);
    // An unknown class gives an empty list, so callers can loop over the result without a check.
    if (it == CLASSES.end()) return out;
    // Walking ATTR_ORDER and testing each code, instead of walking the class's own attributes,
    // gives two classes their shared codes in the same order however their rows are written.
    for (const auto& code : ATTR_ORDER)
        if (it->second.attrs.count(code)) out.push_back(code);
    // Attributes are not inherited or gathered from below: an inner class such as "metal" lists
    // none in its row and comes back empty, like an unknown one.
    return out;
}
