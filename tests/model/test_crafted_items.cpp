// What a finished craft becomes: the stats each kind derives from its values and the player's
// perks, the stats line, blueprints and their materials, and the open craft kept in the save.
#include <fstream>

#include "craft_fixture.h"

using CraftedItemsTest = CraftFixture;

// Property values go straight into derived_stats, with no assembly or materials in between, so a
// changed number points to the kind's own formula. Each kind fills its own fields of Item, such as
// ber and hopper_cap for a harvester or hull and shield for a ship.
TEST_F(CraftedItemsTest, EachKindDerivesItsStats) {
    Game& g = start_game();
    Item h = g.crafting.derived_stats("harv_mineral", {{"rate", 0.5}, {"hopper", 0.5}});
    EXPECT_EQ(h.tool, "mineral");
    EXPECT_EQ(h.ber, 8);  // 4.5 rounds up
    EXPECT_EQ(h.hopper_cap, 3500);

    const Item head = g.crafting.derived_stats("scout_head", {{"prot", 0.5}, {"bonus", 0.4}});
    EXPECT_EQ(head.slot, "head");
    EXPECT_DOUBLE_EQ(head.armor, 0.02);
    // A piece's bonus lands in an optional field that depends on the slot: the head sets b_hit and
    // leaves b_hp empty, while the legs in the next test set b_hp. The ASSERT stops the test
    // before an empty optional is dereferenced.
    ASSERT_TRUE(head.b_hit);
    EXPECT_DOUBLE_EQ(*head.b_hit, 0.015);
    EXPECT_FALSE(head.b_hp);

    // Part of the healing does not depend on potency: 0.5 gives 208, and the call without values
    // further down still gives 80, so the property adds 128 here.
    EXPECT_EQ(g.crafting.derived_stats("stimpack", {{"pot", 0.5}}).heal, 208);
    EXPECT_EQ(g.crafting.derived_stats("field_ration", {{"nut", 0.5}}).restore, 168);

    const Item ship = g.crafting.derived_stats("scout_fighter",
                                               {{"hull", 0.5}, {"power", 0.5}, {"agility", 0.5}});
    EXPECT_EQ(ship.hull, 110);
    EXPECT_EQ(ship.shield, 35);
    EXPECT_DOUBLE_EQ(ship.laser, 11.0);
    EXPECT_DOUBLE_EQ(ship.agility, 1.05);
    EXPECT_FALSE(ship.twin);

    EXPECT_DOUBLE_EQ(g.crafting.derived_stats("speeder_bike", {{"speed", 0.5}}).speed_mult, 2.4);
    EXPECT_EQ(g.crafting.derived_stats("torpedo_pack", {{"pot", 0.5}}).bomb, 60);
    // A property missing from the values counts as 0; components derive nothing.
    EXPECT_EQ(g.crafting.derived_stats("stimpack", {}).heal, 80);
    // Even with dur at its full 1, a component fills no stat field, so the stats line comes out
    // empty, not as a row of zeros.
    EXPECT_EQ(g.crafting.item_stats_text(g.crafting.derived_stats("alloy_plate", {{"dur", 1}})),
              "");
}

// derived_stats takes no perk argument: it reads the skills the player holds at the moment of the
// call. The calls to own and own_all therefore decide which numbers the checks after them expect.
TEST_F(CraftedItemsTest, PerksStrengthenWhatIsCraftedUpToTheCaps) {
    Game& g = start_game();
    own(g, {"art_novice", "ws_novice", "ws_1"});  // 8 % weapon damage
    const Item rifle = g.crafting.derived_stats("pulse_rifle", {{"dmg", 0.6}, {"acc", 0.5}});
    EXPECT_EQ(rifle.wmin, 111);
    EXPECT_EQ(rifle.wmax, 198);
    EXPECT_DOUBLE_EQ(rifle.hit, 0.125);
    EXPECT_EQ(rifle.wclass, "rifle");
    // The line is worked out from the fields above. The damage rate is the mean hit over the
    // speed: (111 + 198) / 2 = 154.5, and 154.5 / 3.0 s = 51.5. The hit bonus 0.125 is shown as a
    // whole percentage, so 12.5 becomes 13.
    EXPECT_EQ(g.crafting.item_stats_text(rifle),
              "Dmg 111-198  Speed 3.0s  Acc +13%  (51.5 dps)  \xC2\xB7  Burn \xC2\xB7 Precise");

    own_all(g);
    const Item harv = g.crafting.derived_stats("harv_gas", {{"rate", 1.0}, {"hopper", 1.0}});
    EXPECT_EQ(harv.ber, 15);
    EXPECT_EQ(harv.hopper_cap, 6000);
    EXPECT_DOUBLE_EQ(g.crafting.derived_stats("titanium_armor", {{"prot", 0.9}}).armor, 0.711);
    // The armour block stops at 0.8 before it is snapped.
    EXPECT_DOUBLE_EQ(g.crafting.derived_stats("warden_chest", {{"prot", 1.0}}).armor, 0.8);
    const Item deep = g.crafting.derived_stats("deep_scanner", {{"prec", 1.0}, {"reach", 1.0}});
    // Perks can lift a scanner's figures past the 0 to 1 range of the properties: values of 1.0
    // come out as 1.3 and 1.2, so code that reads prec or reach must not assume a ceiling of 1.
    EXPECT_DOUBLE_EQ(deep.prec, 1.3);
    EXPECT_DOUBLE_EQ(deep.reach, 1.2);
    own(g, {"art_novice"});
    const Item legs = g.crafting.derived_stats("titanium_legs", {{"bonus", 0.8}});
    ASSERT_TRUE(legs.b_hp);
    EXPECT_DOUBLE_EQ(*legs.b_hp, 63.2);
}

TEST_F(CraftedItemsTest, ABuiltItemCarriesItsQualityValueAndBatch) {
    Game& g = start_game();
    Item it = g.crafting._build_item("alloy_plate", {{"dur", 0.41666666}, {"form", 0.6}});
    EXPECT_EQ(it.schem, "alloy_plate");
    EXPECT_EQ(it.name, "Alloy Plate");
    EXPECT_EQ(it.kind, ItemKind::component);
    // Stored properties are rounded to four decimals, so 0.41666666 is kept as 0.4167. Quality is
    // the mean of the properties, rounded the same way: (0.41666666 + 0.6) / 2 = 0.50833333
    // becomes 0.5083.
    EXPECT_DOUBLE_EQ(it.props["dur"], 0.4167);
    EXPECT_DOUBLE_EQ(it.quality, 0.5083);
    // The price is expected to match the one for the unrounded mean, not for the stored quality of
    // 0.5083.
    EXPECT_EQ(it.value, g.crafting.item_value_for("alloy_plate", (0.41666666 + 0.6) / 2));
    EXPECT_EQ(it.count, 1);
    // A ration comes in batches of 3 without perks. With the skills below the same call gives 5,
    // so the perks add two units to this batch.
    EXPECT_EQ(g.crafting._build_item("field_ration", {{"nut", 0.5}}).count, 3);
    own(g, {"art_novice", "art_dom_4", "prov_master"});
    EXPECT_EQ(g.crafting._build_item("field_ration", {{"nut", 0.5}}).count, 5);
    EXPECT_EQ(g.crafting._build_item("trauma_kit", {{"pot", 0.5}}).count, 4);
    // The batch perk is for food and medicine only.
    EXPECT_EQ(g.crafting._build_item("torpedo_pack", {{"pot", 0.5}}).count, 3);
}

// Finishing a craft whose values the test sets on the open craft.
class FinishTest : public CraftFixture {
  protected:
    // Goes through the real assemble and finish_craft, so materials are taken and the blueprint is
    // recorded as in play, but the outcome is fixed by `values`. Stock for every choice must be in
    // place before the call.
    Item finish(Game& g, const std::string& id, const std::vector<SlotChoice>& choices,
                const std::map<std::string, double>& values, bool blueprint) {
        // With lucky_craft on, assembly is expected to end in "Amazing success", which keeps the
        // setup from depending on a roll.
        g.dev_set(DevKey::lucky_craft, true);
        AssemblyResult r = g.crafting.assemble(id, choices);
        EXPECT_EQ(r.error, "");
        // The values are replaced in the game's state while r.session keeps the assembled ones.
        // The blueprint test below gets its Q64 from the values set here, so finish_craft works
        // from the craft in the state and not from the copy it is handed.
        state_of(g).craft->values = values;
        return g.crafting.finish_craft(r.session, blueprint);
    }
};

TEST_F(FinishTest, ABlueprintRecordsTheStackAndTheComponentSchematic) {
    Game& g = start_game();
    const std::string iron = stack(g, "iron", {{"UT", 500}}, 100);
    const std::string plates = component(g, "alloy_plate", 0.5, 2);
    Kinds kinds(g);
    // The uid of the plates is given twice because a choice lists one uid per unit: both units
    // come from the one stack of 2, and the blueprint then records a quantity of 2.
    const Item made = finish(g, "reinforced_frame", {comp({plates, plates}), res(iron)},
                             {{"str", 0.6389}, {"weight", 0.6389}}, true);
    EXPECT_EQ(made.stack_key, "");
    EXPECT_EQ(kinds.count("blueprints"), 1);
    ASSERT_EQ(g.state().blueprints.size(), 1u);
    const Blueprint& bp = g.state().blueprints[0];
    // The number in the name is the quality as a whole percentage: both values are 0.6389, so
    // 63.89 is rounded to 64.
    EXPECT_EQ(bp.name, "Reinforced Frame (Q64)");
    EXPECT_EQ(bp.schem, "reinforced_frame");
    ASSERT_EQ(bp.choices.size(), 2u);
    EXPECT_EQ(bp.choices[0].type, "comp");
    // A component slot is remembered by schematic and quantity, since the units themselves are
    // used up. A resource slot is remembered by its exact spawn, so another iron would not match.
    EXPECT_EQ(bp.choices[0].schem, "alloy_plate");
    EXPECT_EQ(bp.choices[0].qty, 2);
    EXPECT_EQ(bp.choices[1].type, "res");
    EXPECT_EQ(bp.choices[1].spawn, iron);
    EXPECT_EQ(bp.choices[1].qty, 25);
    // The item inside a blueprint is a template: it has no uid of its own and its stack key is the
    // blueprint's id. The item finished by hand is the reverse, with a uid and an empty stack key.
    EXPECT_EQ(bp.item.uid, "");
    EXPECT_EQ(bp.item.stack_key, bp.id);
    EXPECT_EQ(bp.item.quality, made.quality);
    // The result points into the state's own vector and is not a copy, so it must not be held
    // across anything that adds or removes blueprints.
    EXPECT_EQ(g.crafting.find_blueprint(bp.id), &g.state().blueprints[0]);
    EXPECT_EQ(g.crafting.find_blueprint("b0"), nullptr);
}

TEST_F(FinishTest, FoodMadeWithPerksGivesMoreThanItsBlueprintRepeats) {
    Game& g = start_game();
    own(g, {"art_novice", "art_dom_4", "prov_master"});
    const std::string water = stack(g, "water", {{"PE", 500}}, 100);
    const std::string fiber = stack(g, "fiber", {{"FL", 500}}, 100);
    const Item made = finish(g, "field_ration", {res(water), res(fiber)}, {{"nut", 0.5}}, true);
    EXPECT_EQ(made.count, 5);
    // The perks' two extra units belong to the craft by hand. The template keeps the plain batch
    // of 3, so the bonus is not repeated by whatever is made from the blueprint.
    EXPECT_EQ(g.state().blueprints[0].item.count, 3);
    // Two finished crafts of the same values are two entries.
    const Item again = finish(g, "field_ration", {res(water), res(fiber)}, {{"nut", 0.5}}, false);
    EXPECT_NE(again.uid, made.uid);
    EXPECT_EQ(g.state().blueprints.size(), 1u);
}

TEST_F(FinishTest, BlueprintMaterialsAreCheckedAndTakenInOrder) {
    Game& g = start_game();
    const std::string alu = stack(g, "aluminum", {{"UT", 500}}, 60, "Glint");
    std::vector<SlotChoice> choices = {comp({component(g, "reinforced_frame", 0.5)}),
                                       comp({component(g, "conductive_wiring", 0.5, 2)}), res(alu),
                                       res(alu)};
    // Repeating the uid makes this slot ask for two units of wiring, which is the quantity the
    // checks below expect from the blueprint.
    choices[1].uids.push_back(choices[1].uids[0]);
    finish(g, "harv_water", choices, {{"rate", 0.5}, {"hopper", 0.5}}, true);
    const Blueprint bp = g.state().blueprints[0];
    // The two resource slots name the same aluminum and together take 45 of the 60 units, leaving
    // 15.
    EXPECT_EQ(g.world.units_of(alu), 15);
    // The first shortage in slot order is told.
    EXPECT_EQ(g.crafting.blueprint_missing(bp), "Need 1 x Reinforced Frame");
    component(g, "reinforced_frame", 0.8);
    const std::string low = component(g, "reinforced_frame", 0.2);
    // Three wires against a need of two: the component slots are now covered, so the check moves
    // on to the resources, and one wire is left over after the materials are taken.
    const std::string wires = component(g, "conductive_wiring", 0.5, 3);
    // Both resource choices name one stack, so it must hold both quantities.
    EXPECT_EQ(g.crafting.blueprint_missing(bp), "Need 45 Glint (have 15)");
    // Exactly the 45 needed, to pin the boundary: a stock equal to the need is enough.
    state_of(g).inventory[alu] = 45;
    EXPECT_EQ(g.crafting.blueprint_missing(bp), "");
    g.crafting._consume_blueprint(bp);
    // Lowest quality first.
    EXPECT_EQ(g.items.find(low), nullptr);
    EXPECT_EQ(g.items.count_of_schem("reinforced_frame"), 1);
    EXPECT_EQ(g.items.find(wires)->count, 1);
    EXPECT_EQ(g.world.units_of(alu), 0);
    // The frame of quality 0.8 still covers the first slot, so the shortage told is the next one,
    // where one wire is left of the two needed.
    EXPECT_EQ(g.crafting.blueprint_missing(bp), "Need 2 x Conductive Wiring");
    // One more wire brings the total to two and clears that slot, which lets the check reach the
    // empty aluminum stack.
    component(g, "conductive_wiring", 0.5);
    // A stack whose spawn record is gone is named "?".
    state_of(g).spawns.erase(alu);
    EXPECT_EQ(g.crafting.blueprint_missing(bp), "Need 45 ? (have 0)");
}

TEST_F(FinishTest, DeletingABlueprintUnloadsItsFactories) {
    Game& g = start_game();
    const std::string iron = stack(g, "iron", {{"UT", 500}}, 100);
    const std::string ore = stack(g, "igneous", {{"UT", 500}}, 100);
    finish(g, "alloy_plate", {res(iron), res(ore)}, {{"dur", 0.5}, {"form", 0.5}}, true);
    const std::string bp = g.state().blueprints[0].id;
    Factory f;
    f.uid = "f1";
    f.bp = bp;
    f.runs = 5;
    f.progress = 30.0;
    f.active = true;
    f.status = "Manufacturing";
    // Two running factories that differ in uid and blueprint: the first must be unloaded, and the
    // second shows that factories with another blueprint are left alone.
    state_of(g).factories = {f, f};
    state_of(g).factories[1].uid = "f2";
    state_of(g).factories[1].bp = "b_other";
    // Attached after the craft is finished, so the list at the end holds only what the deletion
    // announces, in order: blueprints, then factories.
    Kinds kinds(g);
    g.crafting.delete_blueprint(bp);
    EXPECT_TRUE(g.state().blueprints.empty());
    const Factory& a = g.state().factories[0];
    EXPECT_EQ(a.bp, "");
    EXPECT_FALSE(a.active);
    EXPECT_EQ(a.status, "Idle - load a blueprint");
    // Unloading clears the blueprint and stops the factory, but the runs and the progress stay as
    // they were.
    EXPECT_EQ(a.runs, 5);
    EXPECT_EQ(a.progress, 30.0);
    EXPECT_EQ(g.state().factories[1].bp, "b_other");
    EXPECT_EQ(kinds.list, (std::vector<std::string>{"blueprints", "factories"}));
}

using OpenCraftTest = CraftFixture;

TEST_F(OpenCraftTest, TheOpenCraftOutlivesTheProgram) {
    Game& g = start_game();
    g.dev_set(DevKey::lucky_craft, true);
    const std::string iron = stack(g, "iron", {{"UT", 500}, {"OQ", 400}}, 100);
    const std::string ore = stack(g, "igneous", {{"MA", 300}, {"SR", 600}}, 100);
    AssemblyResult r = g.crafting.assemble("alloy_plate", {res(iron), res(ore)});
    // experiment updates the session passed in as well as the game's state, which is why r.session
    // can serve as the expected result after the restart. One point is spent here and one is left.
    g.crafting.experiment(r.session, "form", 1);
    ASSERT_TRUE(g.save_game());

    Game& back = restart_after(30.0);
    const CraftSession* open = back.crafting.open_craft();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->id, r.session.id);
    EXPECT_EQ(open->schem, "alloy_plate");
    EXPECT_EQ(open->caps, r.session.caps);
    EXPECT_EQ(open->values, r.session.values);
    EXPECT_EQ(open->points, 1);
    EXPECT_EQ(open->log, r.session.log);
    EXPECT_EQ(open->assembly, "Amazing success");
    ASSERT_EQ(open->choices.size(), 2u);
    EXPECT_EQ(open->choices[1].spawn, ore);
    // The screen picks the craft up where it was and finishes it.
    CraftSession sess = *open;
    back.crafting.experiment(sess, "dur", 1);
    EXPECT_FALSE(back.crafting.finish_craft(sess, false).empty());
    ASSERT_TRUE(back.save_game());
    Game& later = restart_after(30.0);
    EXPECT_FALSE(later.crafting.open_craft());
    std::ifstream in(save_path());
    const json saved = json::parse(in);
    // The key is written only while a craft is open, so finishing must remove it from the file as
    // well as from memory.
    EXPECT_FALSE(saved.contains("craft"));
}

// Builds a save by hand in which an open craft, a blueprint and a factory all depend on a
// schematic that is not in the tables. Loading must neither drop them nor refuse the file, and
// each action on them must turn the player down.
TEST_F(OpenCraftTest, RecordsNamingAnUnknownSchematicAreKeptButUnusable) {
    Game& g = start_game();
    json j = to_json(g.state());
    j["craft"] = {{"id", "s77"},           {"schem", "moon_engine"}, {"choices", json::array()},
                  {"caps", {{"x", 0.5}}},  {"values", {{"x", 0.3}}}, {"points", 3},
                  {"assembly", "Success"}, {"log", json::array()},   {"note", "kept"}};
    const json tmpl = {
        {"name", "Moon Engine"}, {"kind", "item"}, {"schem", "moon_engine"},  {"count", 1},
        {"quality", 0.5},        {"value", 10},    {"props", json::object()}, {"stack_key", "b90"}};
    j["blueprints"] = json::array({{{"id", "b90"},
                                    {"schem", "moon_engine"},
                                    {"name", "Moon Engine (Q50)"},
                                    {"choices", json::array()},
                                    {"item", tmpl}}});
    j["factories"] = json::array({{{"uid", "f91"},
                                   {"bp", "b90"},
                                   {"runs", 5},
                                   {"progress", 10.0},
                                   {"active", true},
                                   {"status", "Manufacturing"}}});
    game.reset();
    {
        // The inner scope closes the stream, and so flushes the text to disk, before start_game
        // reads the file.
        std::ofstream out(save_path());
        out << j.dump();
    }
    Game& loaded = start_game();
    const CraftSession* open = loaded.crafting.open_craft();
    ASSERT_TRUE(open);
    EXPECT_FALSE(loaded.crafting.craft_usable(*open));
    CraftSession sess = *open;
    EXPECT_TRUE(loaded.crafting.experiment(sess, "x", 1).refused());
    EXPECT_TRUE(loaded.crafting.finish_craft(sess, true).empty());
    // A refused finish must not clear the open craft, or the record would be lost without an item
    // to show for it.
    EXPECT_TRUE(loaded.crafting.open_craft());
    const Blueprint* bp = loaded.crafting.find_blueprint("b90");
    ASSERT_TRUE(bp);
    EXPECT_EQ(loaded.crafting.blueprint_missing(*bp), "Unknown schematic");
    EXPECT_EQ(loaded.factories.item_build_time("moon_engine"), 0.0);
    // Gives the factory, saved as active, time to run. It has to notice the unknown schematic,
    // stop with the reason in its status and make nothing, even though its build time is reported
    // as 0.
    loaded.advance(600.0);
    const Factory* f = loaded.factories.find_factory("f91");
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->active);
    EXPECT_EQ(f->status, "Stopped: Unknown schematic");
    EXPECT_EQ(loaded.items.count_of_schem("moon_engine"), 0);
    EXPECT_EQ(loaded.factories.toggle_factory("f91").text, "Unknown schematic");
    // Kept as they were, with what this version does not know.
    EXPECT_EQ(to_json(loaded.state())["craft"]["note"], "kept");
}

// A saved craft of a schematic this version does not know would block the workbench for good:
// setting it aside frees it and keeps the whole record, after any set aside before.
TEST_F(OpenCraftTest, AnUnknownCraftIsSetAsideWholeAndTheWorkbenchIsFreeAgain) {
    Game& g = start_game();
    json j = to_json(g.state());
    j["craft"] = {{"id", "s77"},           {"schem", "moon_engine"}, {"choices", json::array()},
                  {"caps", {{"x", 0.5}}},  {"values", {{"x", 0.3}}}, {"points", 3},
                  {"assembly", "Success"}, {"log", json::array()},   {"note", "kept"}};
    // One record is already set aside, so the test can tell appending from overwriting.
    j[Crafting::SET_ASIDE_KEY] = json::array({{{"id", "s12"}, {"schem", "sun_sail"}}});
    game.reset();
    {
        std::ofstream out(save_path());
        out << j.dump();
    }
    Game& loaded = start_game();
    loaded.dev_set(DevKey::lucky_craft, true);
    const std::string iron = stack(loaded, "iron", {{"UT", 500}, {"OQ", 400}}, 100);
    const std::string ore = stack(loaded, "igneous", {{"MA", 300}, {"SR", 600}}, 100);
    EXPECT_EQ(loaded.crafting.assemble("alloy_plate", {res(iron), res(ore)}).error,
              "The craft in progress cannot be continued. Set it aside on the Craft tab first.");
    // The refusal comes before any material is taken, so the whole stack of 100 is still there for
    // the assembly further down.
    EXPECT_EQ(loaded.world.units_of(iron), 100);

    // The message shows the raw schematic id, as there is no display name to look up for it.
    EXPECT_EQ(loaded.crafting.set_aside_craft().text,
              "Craft of moon_engine set aside. It stays in your save, and you can craft again.");
    EXPECT_FALSE(loaded.crafting.open_craft());
    const json kept = to_json(loaded.state())[Crafting::SET_ASIDE_KEY];
    ASSERT_TRUE(kept.is_array());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]["id"], "s12");
    EXPECT_EQ(kept[1]["id"], "s77");
    EXPECT_EQ(kept[1]["schem"], "moon_engine");
    EXPECT_EQ(kept[1]["values"]["x"], 0.3);
    EXPECT_EQ(kept[1]["points"], 3);
    // The unknown "note" key must survive the move too, so the record is carried over with its
    // extra keys and not just the known fields.
    EXPECT_EQ(kept[1]["note"], "kept");

    // The workbench takes a new craft, and what was set aside outlives the program.
    const AssemblyResult r = loaded.crafting.assemble("alloy_plate", {res(iron), res(ore)});
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(loaded.crafting.open_craft());
    ASSERT_TRUE(loaded.save_game());
    Game& back = restart_after(10.0);
    EXPECT_EQ(to_json(back.state())[Crafting::SET_ASIDE_KEY], kept);
    EXPECT_EQ(back.crafting.open_craft()->id, r.session.id);
}

// Covers the two cases in which setting aside is refused: no craft is open, or the open one can
// still be finished. Otherwise a player could lose a good craft from the workbench.
TEST_F(OpenCraftTest, OnlyACraftThatCannotBeContinuedIsSetAside) {
    Game& g = start_game();
    EXPECT_TRUE(g.crafting.set_aside_craft().refused());
    g.dev_set(DevKey::lucky_craft, true);
    const std::string iron = stack(g, "iron", {{"UT", 500}, {"OQ", 400}}, 100);
    const std::string ore = stack(g, "igneous", {{"MA", 300}, {"SR", 600}}, 100);
    const AssemblyResult r = g.crafting.assemble("alloy_plate", {res(iron), res(ore)});
    EXPECT_TRUE(g.crafting.set_aside_craft().refused());
    ASSERT_TRUE(g.crafting.open_craft());
    EXPECT_EQ(g.crafting.open_craft()->id, r.session.id);
    // A refusal leaves no trace in the save: the key is absent, not an empty array.
    EXPECT_FALSE(to_json(g.state()).contains(Crafting::SET_ASIDE_KEY));
    // A usable open craft blocks assembly too, but the player is told to finish it, not to set it
    // aside as with an unknown schematic.
    EXPECT_EQ(g.crafting.assemble("alloy_plate", {res(iron), res(ore)}).error,
              "Finish the craft in progress first.");
}
