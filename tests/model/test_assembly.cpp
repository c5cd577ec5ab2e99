// Assembly and experimentation: the ceilings the chosen stacks and components set, what assembly
// refuses and consumes, the rolls, and that a craft is finished once.
#include <cmath>

#include "craft_fixture.h"
#include "model/formats.h"

namespace {

// The class of a stack comes from the name passed to `stack`, not from these numbers: the same
// table also serves for hardwood, aluminum, crystal and bone stacks below. Changing a value moves
// the expected caps in the first test.
const AttrValues FERROUS = {{"UT", 600}, {"SR", 500}, {"DR", 400}, {"MA", 300}, {"OQ", 700}};
// Differs from FERROUS in each attribute, so the alloy plate caps depend on both stacks.
const AttrValues ORE = {{"UT", 200}, {"SR", 300}, {"DR", 100}, {"MA", 800}, {"OQ", 500}};

}  // namespace

using AssemblyTest = CraftFixture;

TEST_F(AssemblyTest, CapsFollowTheChosenAttributes) {
    Game& g = start_game();
    const std::string iron = stack(g, "iron", FERROUS, 100);
    const std::string ore = stack(g, "igneous", ORE, 100);
    // Choices are matched to the schematic's slots by position: the iron goes first, the ore
    // second.
    auto caps = g.crafting.compute_caps("alloy_plate", {res(iron), res(ore)});
    EXPECT_NEAR(caps["dur"], 0.41667, 1e-5);
    EXPECT_NEAR(caps["form"], 0.53333, 1e-5);

    // An attribute a stack lacks neither adds nor dilutes: fiber has no PE.
    const std::string water = stack(g, "water", {{"PE", 800}, {"FL", 400}, {"DR", 300}}, 50);
    const std::string fiber = stack(g, "fiber", {{"FL", 900}, {"DR", 700}}, 50);
    caps = g.crafting.compute_caps("field_ration", {res(water), res(fiber)});
    EXPECT_NEAR(caps["nut"], 0.75, 1e-12);
    EXPECT_NEAR(caps["shelf"], 0.54, 1e-12);

    // Components add a quarter share of their mean quality, whatever their number.
    const std::string plate_a = component(g, "alloy_plate", 0.5);
    const std::string plate_b = component(g, "alloy_plate", 0.7);
    caps = g.crafting.compute_caps("reinforced_frame", {comp({plate_a, plate_b}), res(iron)});
    // The plates average (0.5 + 0.7) / 2 = 0.6, and a quarter of that is 0.15. The other 0.435
    // comes from the iron. Adding up the plates instead of averaging them would give 0.30 for
    // their part.
    EXPECT_NEAR(caps["str"], 0.585, 1e-12);

    // Nothing chosen, or only components: the floor, or the component share alone.
    caps = g.crafting.compute_caps("alloy_plate", {});
    // Comparing whole maps also proves that each quality keeps its key at the 0.01 floor, and that
    // no other key appears.
    EXPECT_EQ(caps, (std::map<std::string, double>{{"dur", 0.01}, {"form", 0.01}}));
    caps = g.crafting.compute_caps("reinforced_frame", {comp({plate_a, plate_b})});
    // The same 0.25 * 0.6 as above: the component share is not scaled up to fill the place of the
    // absent resource.
    EXPECT_NEAR(caps["str"], 0.15, 1e-12);
    // An unknown schematic has no qualities to put a floor under, so the map is empty rather than
    // filled with 0.01.
    EXPECT_TRUE(g.crafting.compute_caps("no_such_thing", {res(iron)}).empty());
}

// Takes the caps three times, with the component slot empty, filled, and filled with an id that no
// longer exists, and expects the last to match the first.
TEST_F(AssemblyTest, ComponentsThatAreGoneCountForNothingInTheCaps) {
    Game& g = start_game();
    const std::string iron = stack(g, "iron", FERROUS, 100);
    const std::string plate = component(g, "alloy_plate", 0.9);
    // The empty SlotChoice holds the component's place, so the iron still lands in the second
    // slot.
    const auto without = g.crafting.compute_caps("reinforced_frame", {SlotChoice{}, res(iron)});
    const auto with_plate = g.crafting.compute_caps("reinforced_frame", {comp({plate}), res(iron)});
    EXPECT_GT(with_plate.at("str"), without.at("str"));
    // The entry holds a single plate, so taking one removes it while `comp({plate})` can still
    // name its id.
    ASSERT_TRUE(g.items.take_item(plate));
    // The only chosen plate was sold: the caps are the resources' own, never a mean over nothing.
    const auto gone = g.crafting.compute_caps("reinforced_frame", {comp({plate}), res(iron)});
    // Exact equality, not a tolerance: a vanished component has to give the very same result as an
    // empty slot.
    EXPECT_EQ(gone, without);
    // Two equal infinities would pass the comparison above. This loop rules them out and names the
    // quality concerned.
    for (const auto& [k, v] : gone) EXPECT_TRUE(std::isfinite(v)) << k;
}

// Runs each refusal against one game and checks the stock once at the end, so anything a single
// case consumed would show up there.
TEST_F(AssemblyTest, AssemblyRefusesWhatDoesNotFitAndConsumesNothing) {
    Game& g = start_game();
    const std::string iron = stack(g, "iron", FERROUS, 100);
    const std::string ore = stack(g, "igneous", ORE, 100);
    const std::string wood = stack(g, "hardwood", FERROUS, 100);
    // One entry with a count of 3 under one id. Listing that id three times is therefore covered
    // by stock, and the case with too many components can fail only on the number the slot takes.
    const std::string plates = component(g, "alloy_plate", 0.5, 3);
    const std::string wiring = component(g, "conductive_wiring", 0.5, 3);
    const std::size_t items = g.state().items.size();
    struct Case {
        const char* what;
        std::string id;
        std::vector<SlotChoice> choices;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"a slot left empty", "alloy_plate", {res(iron)}, "Missing ingredients."},
        {"a stack of another class", "alloy_plate", {res(wood), res(ore)}, "Missing ingredients."},
        {"a stack too small",
         "alloy_plate",
         {res(ore), res(stack(g, "igneous", ORE, 5))},
         "Missing ingredients."},
        {"fewer components than the slot takes",
         "reinforced_frame",
         {comp({plates}), res(iron)},
         "Missing ingredients."},
        {"more components than the slot takes",
         "reinforced_frame",
         {comp({plates, plates, plates}), res(iron)},
         "Missing ingredients."},
        {"components of another schematic",
         "reinforced_frame",
         {comp({wiring, wiring}), res(iron)},
         "Missing ingredients."},
        {"a resource where a component goes",
         "reinforced_frame",
         {res(ore), res(iron)},
         "Missing ingredients."},
        {"a component that is gone",
         "reinforced_frame",
         {comp({plates, "i999999"}), res(iron)},
         "A selected component is no longer available."},
        {"a schematic outside the catalogue",
         "no_such_thing",
         {res(iron)},
         "There is no such schematic."},
    };
    for (const auto& c : cases) {
        const AssemblyResult r = g.crafting.assemble(c.id, c.choices);
        EXPECT_EQ(r.error, c.error) << c.what;
        // `failed` is kept for a ruined assembly, which does cost the materials. A refusal reports
        // through `error` alone and hands back no session.
        EXPECT_FALSE(r.failed) << c.what;
        EXPECT_TRUE(r.session.empty()) << c.what;
    }
    EXPECT_EQ(g.world.units_of(iron), 100);
    EXPECT_EQ(g.world.units_of(ore), 100);
    EXPECT_EQ(g.items.find(plates)->count, 3);
    EXPECT_EQ(g.state().items.size(), items);
    // A craft left open would block later assemblies with a different error.
    EXPECT_FALSE(g.crafting.open_craft());
}

// The two aluminum slots need 45 units together. With 44 either slot could be filled on its own,
// so only a check that adds up both demands on the stack refuses it.
TEST_F(AssemblyTest, OneStackForTwoSlotsMustHoldBoth) {
    Game& g = start_game();
    g.dev_set(DevKey::lucky_craft, true);
    const std::string alu = stack(g, "aluminum", FERROUS, 44);
    const std::string frame = component(g, "reinforced_frame", 0.5);
    const std::string wiring = component(g, "conductive_wiring", 0.5, 2);
    const std::vector<SlotChoice> choices = {comp({frame}), comp({wiring, wiring}), res(alu),
                                             res(alu)};
    EXPECT_FALSE(g.crafting.choices_complete("harv_water", choices));
    EXPECT_EQ(g.crafting.assemble("harv_water", choices).error, "Missing ingredients.");
    // Tops up the same stack in place, so the ids in `choices` stay valid and one unit is the
    // whole difference between refusal and success.
    state_of(g).inventory[alu] = 45;
    EXPECT_TRUE(g.crafting.choices_complete("harv_water", choices));
    const AssemblyResult r = g.crafting.assemble("harv_water", choices);
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.session.empty());
    EXPECT_EQ(g.world.units_of(alu), 0);
    // A stacked entry listed twice gave both of its items.
    EXPECT_EQ(g.items.find(wiring), nullptr);
    EXPECT_EQ(g.items.find(frame), nullptr);
}

// The slot gets the right number of ids, so this is not a missing ingredient: the entry has just
// one item left for two mentions. The check has to count mentions per entry, not merely find the
// id.
TEST_F(AssemblyTest, AComponentEntryListedTwiceNeedsTwoItems) {
    Game& g = start_game();
    g.dev_set(DevKey::lucky_craft, true);
    const std::string iron = stack(g, "iron", FERROUS, 100);
    const std::string plates = component(g, "alloy_plate", 0.5, 2);
    const std::vector<SlotChoice> choices = {comp({plates, plates}), res(iron)};
    // Takes one of the two items. The entry survives with a count of 1.
    ASSERT_TRUE(g.items.take_item(plates));
    EXPECT_EQ(g.crafting.assemble("reinforced_frame", choices).error,
              "A selected component is no longer available.");
    EXPECT_EQ(g.world.units_of(iron), 100);
    EXPECT_EQ(g.items.find(plates)->count, 1);
}

TEST_F(AssemblyTest, LuckyCraftSetsSixtyTwoPercentAndGainsElevenPerPoint) {
    Game& g = start_game();
    g.dev_set(DevKey::lucky_craft, true);
    const std::string iron = stack(g, "iron", FERROUS, 100);
    const std::string ore = stack(g, "igneous", ORE, 100);
    // Created after the stacks, so that only the changes made by the assembly are counted.
    Kinds kinds(g);
    AssemblyResult r = g.crafting.assemble("alloy_plate", {res(iron), res(ore)});
    ASSERT_FALSE(r.session.empty()) << r.error;
    EXPECT_EQ(kinds.count("inventory"), 2);
    EXPECT_EQ(g.world.units_of(iron), 80);
    EXPECT_EQ(g.world.units_of(ore), 90);
    // A reference, so the experiments below change `r.session` itself.
    CraftSession& sess = r.session;
    EXPECT_EQ(sess.assembly, "Amazing success");
    EXPECT_EQ(sess.points, 2);
    EXPECT_TRUE(sess.log.empty());
    for (const auto& [k, cap] : sess.caps) EXPECT_DOUBLE_EQ(sess.values[k], 0.62 * cap) << k;

    const double cap = sess.caps["dur"];
    // The gain is 11 % of the cap, shown in percentage points: with a cap of 0.41667 the text
    // reads +4.6%.
    EXPECT_EQ(g.crafting.experiment(sess, "dur", 1).text,
              strf("Durability: Amazing success (+%.1f%%)", 11.0 * cap));
    EXPECT_DOUBLE_EQ(sess.values["dur"], 0.73 * cap);
    EXPECT_EQ(sess.points, 1);
    // More points than are left spend what is left, in one roll, and stop at the cap.
    g.crafting.experiment(sess, "dur", 5);
    // 0.73 + 0.11 = 0.84, one point's worth. Had all five requested points counted, the value
    // would have run into the cap.
    EXPECT_DOUBLE_EQ(sess.values["dur"], 0.84 * cap);
    EXPECT_EQ(sess.points, 0);
    EXPECT_TRUE(g.crafting.experiment(sess, "dur", 1).refused());
    // Two rolls, two entries: the refused third attempt is not logged.
    EXPECT_EQ(sess.log.size(), 2u);
    // The saved craft follows the session.
    ASSERT_TRUE(g.crafting.open_craft());
    // The game keeps its own record of the open craft, apart from the session held here, and each
    // experiment has to update both.
    EXPECT_EQ(g.crafting.open_craft()->values, sess.values);
    EXPECT_EQ(g.crafting.open_craft()->log, sess.log);
}

TEST_F(AssemblyTest, ExperimentsStayWithinZeroAndTheCap) {
    Game& g = start_game();
    own_all(g);  // 14 points on outfitting
    g.dev_set(DevKey::lucky_craft, true);
    const std::string iron = stack(g, "iron", FERROUS, 100);
    const std::string wood = stack(g, "hardwood", {{"MA", 600}, {"OQ", 500}, {"SR", 400}}, 100);
    AssemblyResult r = g.crafting.assemble("hunting_knife", {res(iron), res(wood)});
    ASSERT_FALSE(r.session.empty());
    CraftSession& sess = r.session;
    // The points are granted at assembly and stay with the session: changing the skills further
    // down does not take back those still unspent.
    EXPECT_EQ(sess.points, 14);
    const double cap = sess.caps["dmg"];
    // 5 points would add 0.55 of the cap, but only 0.38 was left below it.
    EXPECT_EQ(g.crafting.experiment(sess, "dmg", 5).text,
              strf("Damage: Amazing success (+%.1f%%)", 38.0 * cap));
    EXPECT_DOUBLE_EQ(sess.values["dmg"], cap);
    // At the cap a success adds nothing.
    EXPECT_EQ(g.crafting.experiment(sess, "dmg", 1).text, "Damage: Amazing success (+0.0%)");

    // A critical failure with 5 points takes a quarter of the cap, and never below 0.
    g.dev_set(DevKey::lucky_craft, false);
    // With lucky craft off the outcome depends on the roll again, and 0.03 is low enough for a
    // critical failure with these skills.
    own(g, {"art_novice"});
    next_roll(g, 0.03);
    const double before = sess.values["dmg"];
    g.crafting.experiment(sess, "dmg", 5);
    // The value stood at the cap, so it drops to 0.75 of it.
    EXPECT_NEAR(sess.values["dmg"], before - 0.25 * cap, 1e-12);
    // Set by hand to less than the failure would take, so the clamp at 0 comes into play. The text
    // then reports the 1.0% really lost, not the full penalty.
    sess.values["acc"] = 0.01;
    next_roll(g, 0.03);
    EXPECT_EQ(g.crafting.experiment(sess, "acc", 3).text, "Accuracy: Critical failure (-1.0%)");
    EXPECT_EQ(sess.values["acc"], 0.0);
    // Each roll costs its points whatever it brings, including the one at the cap that added
    // nothing. The sum comes to 0.
    EXPECT_EQ(sess.points, 14 - 5 - 1 - 5 - 3);
}

TEST_F(AssemblyTest, ExperimentRefusesWhatItCannotDoAndChangesNothing) {
    Game& g = start_game();
    g.dev_set(DevKey::lucky_craft, true);
    const std::string iron = stack(g, "iron", FERROUS, 100);
    const std::string ore = stack(g, "igneous", ORE, 100);
    AssemblyResult r = g.crafting.assemble("alloy_plate", {res(iron), res(ore)});
    CraftSession& sess = r.session;
    // A copy, since `sess` refers to the live session and would change along with it.
    const CraftSession before = sess;
    EXPECT_EQ(g.crafting.experiment(sess, "dur", 0).text,
              "Spend at least 1 experimentation point.");
    EXPECT_EQ(g.crafting.experiment(sess, "dur", -3).text,
              "Spend at least 1 experimentation point.");
    // An alloy plate has no such quality, so there is nothing to raise.
    EXPECT_TRUE(g.crafting.experiment(sess, "dmg", 1).refused());
    EXPECT_EQ(sess.points, before.points);
    // Also catches a refused quality slipping into the map as a new entry.
    EXPECT_EQ(sess.values, before.values);
    EXPECT_TRUE(sess.log.empty());
}

TEST_F(AssemblyTest, ACriticalFailureLosesTheMaterialsButEarnsAQuarterOfTheXp) {
    Game& g = start_game();
    const std::vector<std::pair<std::string, int>> cases = {{"vibro_knife", 6}, {"alloy_plate", 5}};
    for (const auto& [id, xp] : cases) {
        // Both cases share one game, so the experience of the first must not count toward the
        // second.
        state_of(g).cxp.clear();
        std::vector<SlotChoice> choices;
        // Fills the slots from the schematic itself, with exactly the quantity each one asks for,
        // so that a full loss leaves every stack at 0.
        for (const auto& sl : g.db.schem(id).slots) {
            if (sl.is_res()) {
                // Picks a resource that fits the slot's class. Anything not named here gets animal
                // bone, so a schematic with a further class needs its own branch.
                const std::string cls = sl.cls == "ferrous"   ? "iron"
                                        : sl.cls == "ore"     ? "igneous"
                                        : sl.cls == "crystal" ? "crystal"
                                                              : "bone_animal";
                choices.push_back(res(stack(g, cls, FERROUS, sl.qty)));
            } else {
                // Gives one item per component slot. A schematic whose slot takes more, such as
                // the reinforced frame, would be refused here instead of failing its roll.
                choices.push_back(comp({component(g, sl.schem, 0.5)}));
            }
        }
        next_roll(g, 0.03);
        Kinds kinds(g);
        const AssemblyResult r = g.crafting.assemble(id, choices);
        EXPECT_TRUE(r.failed) << id;
        EXPECT_EQ(r.text, "Critical failure! The assembly is ruined and the materials are lost.");
        // Finishing an alloy plate earns 20, as the last test shows, and a quarter of that is the
        // 5 expected here.
        EXPECT_EQ(g.crafting.line_xp(g.db.schem_line(id)), xp) << id;
        EXPECT_EQ(kinds.count("xp"), 1) << id;
        for (const auto& c : choices) {
            if (c.type == "res") {
                EXPECT_EQ(g.world.units_of(c.spawn), 0) << id;
            }
            for (const auto& uid : c.uids) EXPECT_EQ(g.items.find(uid), nullptr) << id;
        }
        EXPECT_FALSE(g.crafting.open_craft()) << id;
    }
}

TEST_F(AssemblyTest, QualityAndValue) {
    Game& g = start_game();
    // No values means quality 0, not a division by zero.
    EXPECT_EQ(Crafting::session_quality({}), 0.0);
    EXPECT_DOUBLE_EQ(Crafting::session_quality({{"a", 0.2}, {"b", 0.6}}), 0.4);
    // The value does not rise in a straight line: halfway between 16 and 80 would be 48, not 44.
    // The middle point pins the curve, the two ends its range.
    EXPECT_EQ(g.crafting.item_value_for("alloy_plate", 0.5), 44);
    EXPECT_EQ(g.crafting.item_value_for("alloy_plate", 0.0), 16);
    EXPECT_EQ(g.crafting.item_value_for("alloy_plate", 1.0), 80);
}

TEST_F(AssemblyTest, ACraftIsFinishedOnce) {
    Game& g = start_game();
    g.dev_set(DevKey::lucky_craft, true);
    const std::string iron = stack(g, "iron", FERROUS, 100);
    const std::string ore = stack(g, "igneous", ORE, 100);
    AssemblyResult r = g.crafting.assemble("alloy_plate", {res(iron), res(ore)});
    // A const copy cannot be marked as used, so refusing it later has to rest on what the game
    // holds, not on the session passed in.
    const CraftSession copy = r.session;
    // Another assembly would write over the open craft, whose ingredients are spent.
    EXPECT_EQ(g.crafting.assemble("alloy_plate", {res(iron), res(ore)}).error,
              "Finish the craft in progress first.");
    // Still 80 from the first assembly: the refusal comes before any material is taken.
    EXPECT_EQ(g.world.units_of(iron), 80);

    const std::size_t items = g.state().items.size();
    const Item made = g.crafting.finish_craft(r.session, true);
    EXPECT_FALSE(made.empty());
    EXPECT_EQ(g.state().items.size(), items + 1);
    EXPECT_EQ(g.crafting.line_xp("engineering"), 20);
    EXPECT_EQ(g.state().blueprints.size(), 1u);
    EXPECT_FALSE(g.crafting.open_craft());

    // Tries the used session, its copy and a blank one while no craft is open. Each returns an
    // empty item, and the counts below show that no item, experience or blueprint was added.
    EXPECT_TRUE(g.crafting.finish_craft(r.session, true).empty());
    EXPECT_TRUE(g.crafting.finish_craft(copy, false).empty());
    EXPECT_TRUE(g.crafting.finish_craft(CraftSession{}, false).empty());
    EXPECT_EQ(g.state().items.size(), items + 1);
    EXPECT_EQ(g.crafting.line_xp("engineering"), 20);
    EXPECT_EQ(g.state().blueprints.size(), 1u);

    // With the craft finished a new one can be assembled, and the old session still finishes
    // nothing.
    ASSERT_FALSE(g.crafting.assemble("alloy_plate", {res(iron), res(ore)}).session.empty());
    // The open craft is of the same schematic from the same stacks, so matching on those would
    // wrongly accept the old session.
    EXPECT_TRUE(g.crafting.finish_craft(copy, false).empty());
}
