// Skill boxes and crafting XP: what a new player has, how XP makes boxes trainable, what training
// refuses, how boxes raise points and odds, and how an old single crafting level becomes boxes.
#include <fstream>

#include "craft_fixture.h"

using SkillsTest = CraftFixture;

TEST_F(SkillsTest, ANewPlayerHasTheNoviceBoxAndNothingToTrain) {
    Game& g = start_game();
    EXPECT_EQ(g.state().skills, std::vector<std::string>{"art_novice"});
    EXPECT_TRUE(g.crafting.trainable_boxes().empty());
    int unlocked = 0;
    for (const auto& id : g.db.SCHEMATIC_ORDER) {
        EXPECT_EQ(g.crafting.experiment_points_for(id), 2) << id;
        EXPECT_EQ(g.crafting.craft_skill_for(id), 0) << id;
        // A true result adds 1 to the sum, so the total is the number of schematics open with the
        // novice box alone.
        unlocked += g.crafting.schem_unlocked(id);
    }
    EXPECT_EQ(unlocked, 14);
    // "saving" means the requirements are owned and XP is still missing, while "locked" means a
    // requirement is missing. The novice box is enough for art_eng_1 but not for art_eng_2.
    EXPECT_EQ(g.crafting.box_state("art_eng_1"), "saving");
    EXPECT_EQ(g.crafting.box_state("art_eng_2"), "locked");
    EXPECT_EQ(g.crafting.box_state("art_novice"), "owned");
}

TEST_F(SkillsTest, EarningEnoughXpAnnouncesTheBoxOnce) {
    Game& g = start_game();
    std::vector<std::string> notes;
    // The lambda writes to notes by reference. Since notes is declared first it is destroyed after
    // conn, so keep the two in this order.
    auto conn = g.notify.connect([&](const std::string& m) { notes.push_back(m); });
    Kinds kinds(g);
    g.crafting.add_craft_xp("engineering", 100);
    EXPECT_TRUE(notes.empty());
    g.crafting.add_craft_xp("engineering", 20);
    EXPECT_EQ(notes,
              std::vector<std::string>{"Ready to train: Engineering I (Craft > Professions)"});
    g.crafting.add_craft_xp("engineering", 50);
    EXPECT_EQ(notes.size(), 1u);
    // Each of the three earnings sends its own "xp" event, whether or not a note goes with it.
    EXPECT_EQ(kinds.count("xp"), 3);
    EXPECT_EQ(g.crafting.trainable_boxes(), std::vector<std::string>{"art_eng_1"});
    // 100 + 20 + 50: a box that becomes trainable spends nothing until train is called.
    EXPECT_EQ(g.crafting.line_xp("engineering"), 170);
}

TEST_F(SkillsTest, XpMultiplierScalesEarnings) {
    Game& g = start_game();
    g.dev_set(DevKey::xp_mult, 2.5);
    g.crafting.add_craft_xp("domestic", 15);
    EXPECT_EQ(g.crafting.line_xp("domestic"), 38);  // 37.5 rounds away from zero
}

TEST_F(SkillsTest, TrainingSpendsTheCostAndNamesTheNewSchematics) {
    Game& g = start_game();
    g.crafting.add_craft_xp("engineering", 120);
    // Created after the XP is earned, so that the one "skills" event counted below comes from the
    // training.
    Kinds kinds(g);
    EXPECT_EQ(g.crafting.train("art_eng_1").text,
              "Trained Engineering I. New schematics: Polymer Sheeting, Coolant Pack.");
    EXPECT_EQ(g.crafting.line_xp("engineering"), 0);
    // The line keeps its entry in cxp when its XP falls to 0; 120 earned less 120 spent does not
    // erase the key.
    EXPECT_TRUE(g.state().cxp.count("engineering"));
    EXPECT_EQ(kinds.count("skills"), 1);
    EXPECT_TRUE(g.crafting.schem_unlocked("coolant_pack"));

    // A master box costs nothing once its one requirement is owned.
    own(g, {"art_novice", "ws_4"});
    // own replaces the whole box list, so ws_4 is held here without the boxes that lead to it.
    // That is enough, because box_state asks for the direct requirements and does not follow the
    // chain.
    EXPECT_EQ(g.crafting.box_state("ws_master"), "trainable");
    EXPECT_EQ(g.crafting.train("ws_master").text,
              "Trained Master Weaponsmith. New schematics: Photon Edge, Graviton Maul.");
    EXPECT_EQ(g.crafting.line_xp("outfitting"), 0);
    EXPECT_TRUE(g.state().cxp.count("outfitting"));
    // A box that unlocks nothing says only that it was trained.
    g.crafting.add_craft_xp("domestic", 5000);
    // Replacing the boxes leaves the XP alone, so the 5,000 just earned still pay for this
    // training.
    own(g, {"art_novice", "art_dom_3"});
    EXPECT_EQ(g.crafting.train("art_dom_4").text, "Trained Domestic Arts IV.");
}

// Training checks in a fixed order: known id, already owned, requirements, then XP. With 950 of
// the 1,200 XP needed, ws_novice still reports the missing Engineering II first, and names the XP
// once that box is owned.
TEST_F(SkillsTest, TrainingRefusesAndChangesNothing) {
    Game& g = start_game();
    own(g, {"art_novice", "art_out_4"});
    state_of(g).cxp["outfitting"] = 950;
    struct Case {
        const char* box;
        const char* msg;
    };
    // A refusal names just the requirements that are missing. Outfitting IV is owned here and so
    // absent from the art_master message; it appears further down, where the novice box is held
    // alone.
    const Case cases[] = {
        {"art_novice", "You already have Novice Artisan."},
        {"ws_novice", "Requires Engineering II."},
        {"art_master", "Requires Engineering IV, Domestic Arts IV, Field Technology IV."},
        {"no_such_box", "There is no such skill box."},
    };
    for (const auto& c : cases) EXPECT_EQ(g.crafting.train(c.box).text, c.msg) << c.box;
    own(g, {"art_novice", "art_out_4", "art_eng_2"});
    EXPECT_EQ(g.crafting.train("ws_novice").text, "Need 1,200 Outfitting XP (you have 950).");
    own(g, {"art_novice"});
    EXPECT_EQ(g.crafting.train("art_master").text,
              "Requires Engineering IV, Domestic Arts IV, Outfitting IV, Field Technology IV.");
    EXPECT_EQ(g.state().skills, std::vector<std::string>{"art_novice"});
    // The 950 XP set at the start have come through six refused calls. The box list was replaced
    // between them, so the check on skills speaks for the last refusal.
    EXPECT_EQ(g.crafting.line_xp("outfitting"), 950);
    EXPECT_EQ(g.crafting.box_state("no_such_box"), "locked");
}

TEST_F(SkillsTest, BoxesRaisePointsAndOddsUpToTheirCaps) {
    Game& g = start_game();
    own_all(g);
    // Outfitting holds 16 boxes and two "exp" perks: 2 + 16 + 2 + 1 would be 21.
    EXPECT_EQ(g.crafting.experiment_points_for("mono_blade"), 14);
    // Craft skill stops at 10 although the line holds 16 boxes; line_skill is the plain count and
    // has no such cap.
    EXPECT_EQ(g.crafting.craft_skill_for("mono_blade"), 10);
    EXPECT_EQ(g.crafting.line_skill("outfitting"), 16);
    EXPECT_EQ(g.crafting.line_skill("engineering"), 11);
    // This list replaces the full set, which brings the sums below their caps and makes the share
    // of each master box visible.
    own(g, {"art_novice", "art_eng_1", "art_eng_2", "ws_master", "as_master", "sw_master"});
    EXPECT_EQ(g.crafting.perk("exp", "outfitting"), 2.0);
    EXPECT_EQ(g.crafting.perk("exp", "engineering"), 1.0);
    // Without a line the perk is summed over the lines: 2 from outfitting and 1 from engineering.
    EXPECT_EQ(g.crafting.perk("exp"), 3.0);
    EXPECT_EQ(g.crafting.perk("wdmg"), 6.0);
    // Two engineering boxes and the shipwright master: 2 + 3 + 1 points, skill 3.
    EXPECT_EQ(g.crafting.experiment_points_for("alloy_plate"), 6);
    EXPECT_EQ(g.crafting.craft_skill_for("alloy_plate"), 3);
    // Ids this version does not know count for nothing but a level.
    own(g, {"art_novice", "old_box", "art_eng_1"});
    EXPECT_EQ(g.crafting.line_skill("engineering"), 1);
    // The level counts the owned ids, known or not: three ids give level 3.
    EXPECT_EQ(g.craft_level(), 3);
}

TEST_F(SkillsTest, AnOldCraftingLevelBecomesBoxes) {
    Game& g = start_game();
    const std::vector<std::pair<int, int>> cases = {{1, 1},  {2, 5},  {3, 8},  {4, 9},  {5, 13},
                                                    {6, 22}, {7, 32}, {8, 42}, {9, 48}, {10, 48}};
    for (const auto& [level, boxes] : cases) {
        // Migration adds to the boxes already held, so each level has to start again from the
        // novice box or the counts would pile up.
        own(g, {"art_novice"});
        g.crafting._migrate_skills(level);
        EXPECT_EQ(g.state().skills.size(), static_cast<std::size_t>(boxes)) << "level " << level;
        // Every granted box has its requirements.
        for (const auto& id : g.state().skills)
            for (const auto& r : g.db.BOXES.at(id).requires_)
                EXPECT_TRUE(g.crafting.has_box(r)) << level << " " << id << " without " << r;
    }
    own(g, {"art_novice"});
    g.crafting._migrate_skills(3);
    // The boxes are appended line by line: two each of engineering, domestic and outfitting, then
    // one of field technology. With the novice box that makes the 8 listed for level 3.
    EXPECT_EQ(g.state().skills,
              (std::vector<std::string>{"art_novice", "art_eng_1", "art_eng_2", "art_dom_1",
                                        "art_dom_2", "art_out_1", "art_out_2", "art_ft_1"}));
}

TEST_F(SkillsTest, ASaveFromBeforeBoxesGetsTheBoxesOfItsLevel) {
    Game& g = start_game();
    json j = to_json(g.state());
    // With both keys gone, the save can state its crafting progress through craft_xp alone, which
    // is what sends loading into the migration.
    j.erase("skills");
    j.erase("cxp");
    j["craft_xp"] = Game::LEVEL_XP[5];  // the first XP of level 6
    ASSERT_EQ(Game::level_for(Game::LEVEL_XP[5]), 6);
    // g refers to the game destroyed here and must not be used below this line.
    game.reset();
    {
        // The inner block closes the stream, so the text is on disk before start_game reads it.
        std::ofstream out(save_path());
        out << j.dump();
    }
    Game& loaded = start_game();
    // 22 is the level 6 count from the table in the test above. The old XP itself is not carried
    // over into any line.
    EXPECT_EQ(loaded.state().skills.size(), 22u);
    EXPECT_TRUE(loaded.state().cxp.empty());
    EXPECT_TRUE(loaded.crafting.has_box("ws_novice"));
    EXPECT_FALSE(loaded.crafting.has_box("art_master"));
}
