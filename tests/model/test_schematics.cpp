// The schematic catalogue is generated from a few hand-written tables; these tests hold the
// generated entries to the published numbers and the links between the tables, so a mistyped row
// or a rounding slip shows here rather than at the workbench.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "model/db.h"

namespace {

// The function-local static is built on the first call and shared by the tests in this file, so
// the tables are generated once per run. It is const, so no test can change what a later one
// reads.
const DB& db() {
    static const DB instance;
    return instance;
}

// The kind counts below add up to the 119 entries. A schematic added on purpose therefore has to
// change the total and the count of its kind together.
TEST(Schematics, CatalogueHoldsEveryKindInItsNumbers) {
    EXPECT_EQ(db().SCHEMATICS.size(), 119u);
    std::map<std::string, int> kinds;
    for (const auto& [id, s] : db().SCHEMATICS) {
        // The key and the entry's own id must agree, because the tests here look entries up by key
        // and report failures by it, while other tables carry the id.
        EXPECT_EQ(s.id, id);
        kinds[std::string(item_kind_name(s.kind))]++;
    }
    // Comparing the whole map also catches a kind that has vanished or is new, since a kind
    // without entries gets no key in the counted map. Of the 52 armor entries, 47 are generated
    // pieces, as the count in the armor test shows; the other five are written out.
    const std::map<std::string, int> expected = {{"component", 8}, {"item", 5},    {"food", 5},
                                                 {"medicine", 3},  {"weapon", 32}, {"armor", 52},
                                                 {"scanner", 2},   {"vehicle", 2}, {"harvester", 6},
                                                 {"ship", 3},      {"ordnance", 1}};
    EXPECT_EQ(kinds, expected);
}

// A set drops repeats, so equal sizes mean that no id stands in the order twice. The second size
// check ties the length to the catalogue.
TEST(Schematics, OrderListsEachIdOnceByLevelThenName) {
    const auto& order = db().SCHEMATIC_ORDER;
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), order.size());
    EXPECT_EQ(order.size(), db().SCHEMATICS.size());
    // The sort goes by display name, not by id. That is why scout_feet ("Scout Boots") stands
    // before scout_head ("Scout Cap") and scout_hands ("Scout Gloves"), although the ids alone
    // would sort differently.
    const std::vector<std::string> first = {
        "alloy_plate",    "bone_spear",  "conductive_wiring", "field_ration", "grain_cakes",
        "hunting_knife",  "wooden_club", "scout_feet",        "scout_head",   "scout_hands",
        "scout_leathers", "scout_legs",  "stimpack",          "tool_kit",     "vibro_knife"};
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 15), first);
    // The end of the list shows the same rule at the top level: "Warden Legguards", "Warden
    // Mantle", "Warden Striders". By id, warden_feet would come first of the three.
    EXPECT_EQ(std::vector<std::string>(order.end() - 3, order.end()),
              (std::vector<std::string>{"warden_legs", "warden_shoulders", "warden_feet"}));
    // Hyphens and capitals sort as bytes: "Padded Hide Armor" before "Padded Hood".
    auto at = [&](const std::string& id) { return std::find(order.begin(), order.end(), id); };
    EXPECT_LT(at("padded_armor"), at("padded_head"));
}

// The links the crafting rules rely on without checking them again.
TEST(Schematics, SlotsAndPropertiesNameWhatExists) {
    // The checks print the id with each failure, because one loop covers the whole catalogue and
    // the line number alone would not tell which row is wrong.
    for (const auto& [id, s] : db().SCHEMATICS) {
        EXPECT_FALSE(s.name.empty()) << id;
        EXPECT_FALSE(s.desc.empty()) << id;
        EXPECT_GE(s.level, 1) << id;
        EXPECT_LE(s.level, 8) << id;
        EXPECT_GE(s.complexity, 1) << id;
        EXPECT_FALSE(s.slots.empty()) << id;
        // The set is new for each schematic, so many schematics may share a component, but one
        // schematic may ask for it in a single slot only. A need for several is written as that
        // slot's quantity.
        std::set<std::string> comps;
        for (const auto& sl : s.slots) {
            EXPECT_GE(sl.qty, 1) << id << " " << sl.label;
            // A slot is either a resource slot, which names a resource class, or a component slot,
            // which names another schematic. Each branch checks the link that its sort of slot
            // uses, so the other field is not looked at.
            if (sl.is_res()) {
                EXPECT_TRUE(db().CLASSES.count(sl.cls)) << id << " " << sl.cls;
            } else {
                EXPECT_EQ(sl.type, "comp") << id;
                // An unknown id yields an empty schematic rather than an exception, so testing
                // empty() is how a mistyped link is found.
                EXPECT_FALSE(db().schem(sl.schem).empty()) << id << " " << sl.schem;
                EXPECT_TRUE(comps.insert(sl.schem).second)
                    << id << " takes " << sl.schem << " twice";
            }
        }
        std::set<std::string> prop_ids;
        for (const auto& p : s.props) {
            // Property ids are unique within a schematic, which lets s.prop("dmg") mean one
            // property. insert().second is false when the id was already there.
            EXPECT_TRUE(prop_ids.insert(p.id).second) << id << " " << p.id;
            // Without weights the sum below would be 0 and the failure would point at rounding.
            // ASSERT ends the whole test here, so the schematics after this one go unchecked in
            // that run.
            ASSERT_FALSE(p.w.empty()) << id << " " << p.id;
            double sum = 0.0;
            for (const auto& [code, w] : p.w) {
                EXPECT_TRUE(db().ATTR_NAMES.count(code)) << id << " " << p.id << " " << code;
                sum += w;
            }
            // Weights are decimal fractions that doubles can't always hold exactly, so the sum may
            // miss 1 in the last digits. The tolerance lets that through but still catches a
            // mistyped weight: 0.5, 0.3 and 0.1 sum to 0.9 and fail.
            EXPECT_NEAR(sum, 1.0, 1e-9) << id << " " << p.id;
        }
        if (s.kind == ItemKind::weapon) {
            // This must be an ASSERT, because the lines below dereference s.weapon, and going on
            // without the block would be undefined behaviour.
            ASSERT_TRUE(s.weapon) << id;
            EXPECT_TRUE(db().WEAPON_CLASSES.count(s.weapon->cls)) << id;
            EXPECT_TRUE(db().DAMAGE_TYPES.count(s.weapon->dtype)) << id;
            for (const auto& q : s.weapon->quals)
                EXPECT_TRUE(db().WEAPON_QUALIFIERS.count(q)) << id << " " << q;
            EXPECT_TRUE(s.weapon->tech == "primitive" || s.weapon->tech == "kinetic" ||
                        s.weapon->tech == "energy")
                << id;
            // The bounds must differ: a weapon whose minimum equals its maximum fails too.
            EXPECT_LT(s.weapon->min, s.weapon->max) << id;
            EXPECT_EQ(s.props.size(), 2u) << id;
            // With exactly two properties and both of these found, a weapon has no room for a
            // third. A new weapon property means changing this pair of checks as well as the
            // table.
            EXPECT_TRUE(s.prop("dmg") && s.prop("acc")) << id;
        }
        // Comparing two booleans checks both directions: armor must have its block, and anything
        // else must not. The same holds for the ship, vehicle and scanner lines.
        EXPECT_EQ(s.kind == ItemKind::armor, s.armor.has_value()) << id;
        EXPECT_EQ(s.kind == ItemKind::ship, s.ship.has_value()) << id;
        EXPECT_EQ(s.kind == ItemKind::vehicle, s.vehicle.has_value()) << id;
        EXPECT_EQ(s.kind == ItemKind::scanner, s.scanner.has_value()) << id;
        // Harvesters have no block of their own in these checks; a non-empty tool name marks them.
        // Giving another kind a tool would fail here.
        EXPECT_EQ(s.kind == ItemKind::harvester, !s.tool.empty()) << id;
        // A batch size above 1 must be told to the player at the very end of the description. The
        // trauma kit, with a yield of 2, has to end in " Makes 2.", so the last nine characters
        // are compared.
        if (s.yield > 1) {
            const std::string tail = " Makes " + std::to_string(s.yield) + ".";
            EXPECT_EQ(s.desc.substr(s.desc.size() - tail.size()), tail) << id;
        }
    }
    // Names are unique over the whole catalogue, not just within a kind. As the order goes by
    // level and then name, two entries at one level can't tie.
    std::set<std::string> names;
    for (const auto& [id, s] : db().SCHEMATICS) EXPECT_TRUE(names.insert(s.name).second) << s.name;
}

// The link is checked from both sides. The first loop goes from boxes to schematics and finds
// unlocks that name nothing; the second goes from schematics to boxes and finds entries that no
// box, or more than one, teaches.
TEST(Schematics, EverySchematicIsTaughtByExactlyOneBox) {
    std::map<std::string, int> taught;
    for (const auto& [box, b] : db().BOXES)
        for (const auto& id : b.unlocks) {
            EXPECT_FALSE(db().schem(id).empty()) << box << " unlocks " << id;
            taught[id]++;
        }
    for (const auto& [id, s] : db().SCHEMATICS) {
        // operator[] adds a 0 for an id that no box unlocked, so a forgotten schematic fails as 0
        // against 1 and a doubly taught one as 2 against 1.
        EXPECT_EQ(taught[id], 1) << id;
        EXPECT_FALSE(db().unlock_box(id).empty()) << id;
    }
    EXPECT_EQ(db().unlock_box("no_such_thing"), "");
}

// Vectors compare element by element, so these lists fix the order of a box's unlocks as well as
// their content. In as_2 the written titanium_armor comes first and the generated shoulders and
// legs follow it.
TEST(Schematics, GeneratedEntriesJoinTheirBoxAfterItsWrittenOnes) {
    EXPECT_EQ(db().BOXES.at("art_novice").unlocks,
              (std::vector<std::string>{"alloy_plate", "conductive_wiring", "field_ration",
                                        "grain_cakes", "stimpack", "tool_kit", "scout_leathers",
                                        "scout_head", "scout_hands", "scout_legs", "scout_feet",
                                        "hunting_knife", "wooden_club", "bone_spear"}));
    EXPECT_EQ(db().BOXES.at("ws_master").unlocks,
              (std::vector<std::string>{"photon_edge", "graviton_maul"}));
    EXPECT_EQ(db().BOXES.at("as_2").unlocks,
              (std::vector<std::string>{"titanium_armor", "titanium_shoulders", "titanium_legs"}));
    // The pieces of one set need not share a box. Titanium is split between as_1 and as_2, and the
    // warden set runs from as_3 over as_4 to as_master, so the box belongs to the piece and not to
    // the set.
    const std::vector<std::pair<std::string, std::string>> boxes = {
        {"titanium_head", "as_1"}, {"titanium_hands", "as_1"},     {"titanium_feet", "as_1"},
        {"titanium_legs", "as_2"}, {"titanium_shoulders", "as_2"}, {"warden_shoulders", "as_3"},
        {"warden_hands", "as_3"},  {"warden_legs", "as_3"},        {"warden_feet", "as_3"},
        {"warden_head", "as_4"},   {"warden_chest", "as_master"},  {"cobalt_chest", "as_novice"},
    };
    for (const auto& [id, box] : boxes) EXPECT_EQ(db().unlock_box(id), box) << id;
}

// The generated armour pieces as published; several values sit on a half that double precision
// puts just below it (scout_legs 31, cobalt_legs 427).
TEST(Schematics, ArmorPiecesCarryThePublishedNumbers) {
    // One expected piece; qty follows the order of the slots and cx is the complexity. Where a
    // set's chest is listed, the other pieces fit fixed shares of it. The ranger chest has
    // quantities 30, 12, 10, xp 75 and value 420; its head takes 0.45 of the quantities (13.5,
    // 5.4, 4.5 give 14, 5, 5), 0.55 of the xp (41.25 gives 41) and 0.375 of the value (157.5 gives
    // 158). The complexity is one below the chest's.
    struct Row {
        const char* id;
        const char* name;
        std::vector<int> qty;
        int xp;
        int value;
        int cx;
    };
    // clang-format off
    const Row rows[] = {
        {"scout_head", "Scout Cap", {9, 4}, 11, 26, 1},
        {"scout_hands", "Scout Gloves", {6, 3}, 10, 21, 1},
        {"scout_legs", "Scout Leggings", {12, 5}, 14, 31, 1},
        {"scout_feet", "Scout Boots", {8, 3}, 10, 25, 1},
        {"padded_head", "Padded Hood", {14, 7}, 19, 53, 2},
        {"padded_shoulders", "Padded Shoulder Guards", {15, 8}, 21, 56, 2},
        {"padded_hands", "Padded Gloves", {9, 5}, 14, 42, 2},
        {"padded_legs", "Padded Leggings", {18, 9}, 25, 63, 2},
        {"padded_feet", "Padded Boots", {12, 6}, 18, 49, 2},
        {"insulated_head", "Insulated Hood", {11, 7, 5}, 28, 98, 2},
        {"insulated_hands", "Insulated Mittens", {8, 5, 3}, 20, 78, 2},
        {"insulated_legs", "Insulated Trousers", {15, 9, 6}, 35, 117, 2},
        {"insulated_feet", "Insulated Snow Boots", {10, 6, 4}, 25, 91, 2},
        {"ranger_head", "Ranger Hood", {14, 5, 5}, 41, 158, 3},
        {"ranger_shoulders", "Ranger Mantle", {15, 6, 5}, 45, 168, 3},
        {"ranger_chest", "Ranger Vest", {30, 12, 10}, 75, 420, 4},
        {"ranger_hands", "Ranger Gloves", {9, 4, 3}, 30, 126, 3},
        {"ranger_legs", "Ranger Trousers", {18, 7, 6}, 53, 189, 3},
        {"ranger_feet", "Ranger Boots", {12, 5, 4}, 38, 147, 3},
        {"scale_head", "Scale Coif", {14, 9, 5}, 44, 180, 4},
        {"scale_shoulders", "Scale Pauldrons", {15, 10, 5}, 48, 192, 4},
        {"scale_chest", "Scalemail Hauberk", {30, 20, 10}, 80, 480, 5},
        {"scale_hands", "Scale Gauntlets", {9, 6, 3}, 32, 144, 4},
        {"scale_legs", "Scale Leggings", {18, 12, 6}, 56, 216, 4},
        {"scale_feet", "Scale Boots", {12, 8, 4}, 40, 168, 4},
        {"boneplate_head", "Bone-Plate Helm", {11, 14, 7}, 61, 244, 5},
        {"boneplate_shoulders", "Bone-Plate Pauldrons", {13, 15, 8}, 66, 260, 5},
        {"boneplate_hands", "Bone-Plate Gauntlets", {8, 9, 5}, 44, 195, 5},
        {"boneplate_legs", "Bone-Plate Greaves", {15, 18, 9}, 77, 292, 5},
        {"boneplate_feet", "Bone-Plate Sabatons", {10, 12, 6}, 55, 227, 5},
        {"cobalt_head", "Cobalt Helm", {14, 1, 9}, 88, 356, 6},
        {"cobalt_shoulders", "Cobalt Pauldrons", {15, 1, 10}, 96, 380, 6},
        {"cobalt_chest", "Cobalt Cuirass", {30, 2, 20}, 160, 950, 7},
        {"cobalt_hands", "Cobalt Gauntlets", {9, 1, 6}, 64, 285, 6},
        {"cobalt_legs", "Cobalt Greaves", {18, 1, 12}, 112, 427, 6},
        {"cobalt_feet", "Cobalt Sabatons", {12, 1, 8}, 80, 333, 6},
        {"titanium_head", "Titanium Helm", {1, 9, 11}, 121, 525, 7},
        {"titanium_shoulders", "Titanium Pauldrons", {1, 10, 13}, 132, 560, 7},
        {"titanium_hands", "Titanium Gauntlets", {1, 6, 8}, 88, 420, 7},
        {"titanium_legs", "Titanium Greaves", {1, 12, 15}, 154, 630, 7},
        {"titanium_feet", "Titanium Sabatons", {1, 8, 10}, 110, 490, 7},
        {"warden_head", "Warden Crest Helm", {1, 7, 5, 1}, 209, 975, 9},
        {"warden_shoulders", "Warden Mantle", {1, 8, 6, 1}, 228, 1040, 9},
        {"warden_chest", "Warden Aegis", {2, 15, 12, 1}, 380, 2600, 10},
        {"warden_hands", "Warden Gauntlets", {1, 5, 4, 1}, 152, 780, 9},
        {"warden_legs", "Warden Legguards", {1, 9, 7, 1}, 266, 1170, 9},
        {"warden_feet", "Warden Striders", {1, 6, 5, 1}, 190, 910, 9},
    };
    // clang-format on
    int generated = 0;
    // A filled slot field marks a generated piece, and the bool adds 0 or 1. The table above has
    // 47 rows, so a new generated piece fails here until it gets a row of its own.
    for (const auto& [id, s] : db().SCHEMATICS) generated += !s.slot.empty();
    EXPECT_EQ(generated, 47);
    for (const auto& r : rows) {
        const Schematic& s = db().schem(r.id);
        // An unknown id gives an empty entry, and comparing its fields would bury the cause under
        // six more failures.
        ASSERT_FALSE(s.empty()) << r.id;
        EXPECT_EQ(s.name, r.name) << r.id;
        std::vector<int> qty;
        for (const auto& sl : s.slots) qty.push_back(sl.qty);
        // The whole vector is compared, so a missing or extra slot fails as well as a wrong
        // quantity, and so do two slots that have changed places.
        EXPECT_EQ(qty, r.qty) << r.id;
        EXPECT_EQ(s.xp, r.xp) << r.id;
        EXPECT_EQ(s.value, r.value) << r.id;
        EXPECT_EQ(s.complexity, r.cx) << r.id;
        EXPECT_EQ(s.kind, ItemKind::armor) << r.id;
    }
}

// Checks the armor numbers of single pieces, from the lightest head to the heaviest chest, and
// sets them against a written-out chest entry.
TEST(Schematics, ArmorPieceBlocksScaleWithTheSlot) {
    const Schematic& head = db().schem("scout_head");
    EXPECT_DOUBLE_EQ(head.armor->base, 0.006);
    EXPECT_DOUBLE_EQ(head.armor->span, 0.027);
    EXPECT_DOUBLE_EQ(*head.armor->bonus_mul, 0.43125);
    // Dereferencing shows that the value is set and happens to be zero. That differs from the
    // written-out padded_armor below, where the field is not set at all.
    EXPECT_DOUBLE_EQ(*head.armor->mob_bonus, 0.0);
    // The size is asserted before props[2] is read. The third property is not on every piece: the
    // padded shoulders further down have just protection and mobility.
    ASSERT_EQ(head.props.size(), 3u);
    EXPECT_EQ(head.props[2].id, "bonus");
    EXPECT_EQ(head.props[2].name, "Awareness");
    EXPECT_EQ(head.slot, "head");
    EXPECT_EQ(head.level, 1);
    // The text is in three parts: the set, the word for the slot and what the third property does.
    // A change to the wording of any part shows here.
    EXPECT_EQ(head.desc, "Light scout hide gear. Helmet. Awareness adds hit chance.");

    const Schematic& shoulders = db().schem("padded_shoulders");
    ASSERT_EQ(shoulders.props.size(), 2u);
    EXPECT_EQ(shoulders.props[0].name, "Protection");
    EXPECT_EQ(shoulders.props[1].name, "Mobility");

    const Schematic& aegis = db().schem("warden_chest");
    EXPECT_DOUBLE_EQ(aegis.armor->base, 0.3);
    EXPECT_DOUBLE_EQ(aegis.armor->span, 0.4);
    EXPECT_DOUBLE_EQ(*aegis.armor->bonus_mul, 1.0);
    EXPECT_DOUBLE_EQ(*aegis.armor->mob_bonus, 0.1);

    // Written-out chest armour has no slot and no generated fields.
    const Schematic& padded = db().schem("padded_armor");
    // The empty slot is what keeps written-out armor out of the count of generated pieces.
    // armor_slot still reports "chest" for this entry, so read the slot through that lookup when
    // the answer must always be usable.
    EXPECT_EQ(padded.slot, "");
    EXPECT_FALSE(padded.armor->bonus_mul);
    EXPECT_FALSE(padded.armor->mob_bonus);

    // A resource quantity never falls below 3, a component of a piece other than the chest is 1.
    EXPECT_EQ(db().schem("scout_hands").slots[1].qty, 3);
    EXPECT_EQ(db().schem("cobalt_head").slots[1].schem, "alloy_plate");
    EXPECT_EQ(db().schem("cobalt_head").slots[1].qty, 1);
    EXPECT_EQ(db().schem("cobalt_chest").slots[1].qty, 2);
}

TEST(Schematics, HarvestersComeFromOneTemplate) {
    // Each row holds what differs between the harvesters: the tool, the display name and the label
    // of the fourth slot. The checks in the loop hold what they share, so a change to the shared
    // values needs one edit here.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"mineral", "Ore Extractor", "Drill Ore"},
        {"chemical", "Liquid Pump", "Pump Seals"},
        {"flora", "Flora Collector", "Collector Struts"},
        {"gas", "Gas Siphon", "Intake Seals"},
        {"water", "Water Condenser", "Condenser Fins"},
        {"energy", "Power Generator", "Collector Gems"},
    };
    for (const auto& [tool, name, fourth] : cases) {
        // The id is put together from the tool name, so "gas" is found as harv_gas. Renaming a
        // tool changes the id, which the boxes then have to unlock under its new form.
        const Schematic& s = db().schem("harv_" + tool);
        ASSERT_FALSE(s.empty()) << tool;
        EXPECT_EQ(s.name, name);
        EXPECT_EQ(s.tool, tool);
        EXPECT_EQ(s.level, 4);
        EXPECT_EQ(s.xp, 120);
        EXPECT_EQ(s.value, 600);
        EXPECT_EQ(s.complexity, 6);
        // Four slots are asserted first because the lines below index up to slots[3].
        ASSERT_EQ(s.slots.size(), 4u);
        EXPECT_EQ(s.slots[0].schem, "reinforced_frame");
        EXPECT_EQ(s.slots[1].qty, 2);
        EXPECT_EQ(s.slots[2].cls, "metal");
        EXPECT_EQ(s.slots[3].label, fourth);
    }
    EXPECT_EQ(db().schem("harv_gas").desc,
              "Deployable gas harvester. Rate and hopper scale with your experimentation.");
}

TEST(Schematics, WrittenOutRowsKeepTheirExtras) {
    const Schematic& rifle = db().schem("pulse_rifle");
    EXPECT_EQ(rifle.weapon->min, 95);
    EXPECT_EQ(rifle.weapon->max, 170);
    EXPECT_EQ(rifle.weapon->dtype, "burn");
    EXPECT_EQ(rifle.weapon->quals, std::vector<std::string>{"precise"});
    EXPECT_EQ(rifle.props[0].name, "Damage");
    const Schematic& bow = db().schem("composite_bow");
    EXPECT_EQ(bow.props[0].id, "dmg");
    // A weapon may give a property its own display name, but the id stays "dmg". The pulse rifle
    // shows the usual "Damage" for the same id, so code should look properties up by id.
    EXPECT_EQ(bow.props[0].name, "Draw Power");
    const Schematic& heavy = db().schem("heavy_fighter");
    EXPECT_EQ(heavy.line, "engineering");
    EXPECT_TRUE(heavy.ship->twin);
    EXPECT_DOUBLE_EQ(heavy.ship->agility, 0.85);
    // Plain equality is enough for whole numbers, which doubles hold exactly. Fractions such as
    // 0.85 or 2.3 use EXPECT_DOUBLE_EQ, which allows a few units in the last place.
    EXPECT_EQ(db().schem("spiced_jerky").restore_base, 100.0);
    EXPECT_EQ(db().schem("trauma_kit").heal_base, 240.0);
    EXPECT_EQ(db().schem("trauma_kit").yield, 2);
    EXPECT_DOUBLE_EQ(db().schem("deep_scanner").scanner->bonus, 0.25);
    EXPECT_DOUBLE_EQ(db().schem("hoverbike").vehicle->span, 2.3);
    EXPECT_EQ(db().schem("torpedo_pack").kind, ItemKind::ordnance);
    // The photon edge has two qualifiers; the club none.
    EXPECT_EQ(db().schem("photon_edge").weapon->quals,
              (std::vector<std::string>{"precise", "rapid"}));
    EXPECT_TRUE(db().schem("wooden_club").weapon->quals.empty());
    // A polymer stack fits both of the spitter's polymer and chemical slots.
    EXPECT_TRUE(db().class_is("polymer", db().schem("caustic_spitter").slots[1].cls));
}

TEST(Schematics, LookupsFallBackForWhatIsNotAWeaponOrArmor) {
    // A failed lookup neither throws nor returns null; it gives a schematic whose empty() is true.
    // The tests above lean on this.
    EXPECT_TRUE(db().schem("no_such_thing").empty());
    EXPECT_TRUE(db().schem("").empty());
    // "melee" is both a real answer and the fallback. The alloy plate, which is a component, and
    // an unknown id both get it, so the result does not prove that the id is a weapon.
    const std::vector<std::pair<std::string, std::string>> styles = {{"photon_edge", "melee"},
                                                                     {"alloy_plate", "melee"},
                                                                     {"fusion_cannon", "ranged"},
                                                                     {"composite_bow", "ranged"},
                                                                     {"no_such_thing", "melee"}};
    for (const auto& [id, style] : styles) EXPECT_EQ(db().weapon_style(id), style) << id;
    // "chest" plays the same double part for armor. It is right for padded_armor, whose own slot
    // field is empty, and it also comes back for the alloy plate and for an unknown id.
    const std::vector<std::pair<std::string, std::string>> slots = {{"padded_armor", "chest"},
                                                                    {"scout_head", "head"},
                                                                    {"ranger_chest", "chest"},
                                                                    {"alloy_plate", "chest"},
                                                                    {"no_such_thing", "chest"}};
    for (const auto& [id, slot] : slots) EXPECT_EQ(db().armor_slot(id), slot) << id;
}

TEST(Schematics, WeaponTypeTextNamesTheDamageAndQualifiers) {
    // The bytes C2 B7 are the middle dot in UTF-8. The space after the escape also ends it: a hex
    // escape takes every hex digit that follows, so a letter from A to F placed directly behind it
    // would be read as part of the number.
    EXPECT_EQ(db().weapon_type_text("burn", {"precise", "rapid"}), "Burn \xC2\xB7 Precise, Rapid");
    // Without qualifiers the separator is left out too, so no dot trails the damage type.
    EXPECT_EQ(db().weapon_type_text("piercing", {}), "Piercing");
    // A damage type that is not in the table is shown as "Blunt" instead of failing.
    EXPECT_EQ(db().weapon_type_text("plasma", {}), "Blunt");
    EXPECT_EQ(db().weapon_type_text("stun", {"reach"}), "Stun \xC2\xB7 Reach");
}

TEST(Schematics, EachSchematicTrainsOneLine) {
    // The rows sample several sorts of schematic for each line. Armor such as scout_head trains
    // outfitting, a scanner trains fieldtech and ordnance trains engineering, the same line as the
    // ship beside it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"alloy_plate", "engineering"}, {"tool_kit", "engineering"},
        {"stimpack", "domestic"},       {"hunters_feast", "domestic"},
        {"scout_head", "outfitting"},   {"mono_blade", "outfitting"},
        {"harv_flora", "fieldtech"},    {"speeder_bike", "fieldtech"},
        {"deep_scanner", "fieldtech"},  {"scout_fighter", "engineering"},
        {"torpedo_pack", "engineering"}};
    for (const auto& [id, line] : cases) EXPECT_EQ(db().schem_line(id), line) << id;
}

}  // namespace
