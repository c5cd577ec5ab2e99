// The professions, their boxes and the outcome table: hand-written data whose links and totals
// the crafting rules take on trust.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "model/craft_session.h"
#include "model/db.h"

namespace {

// The tables are built on the first call and then shared, read-only, by the tests below.
const DB& db() {
    static const DB instance;
    return instance;
}

TEST(SkillTables, EveryBoxBelongsToOneProfessionAndRequiresKnownBoxes) {
    EXPECT_EQ(db().BOXES.size(), 48u);
    EXPECT_EQ(db().BOX_ORDER.size(), 48u);
    // Counts the places that hold each box: as a profession's novice box, as its master box or in
    // one of its branches.
    std::map<std::string, int> held;
    for (const auto& [pid, p] : db().PROFESSIONS) {
        held[p.novice]++;
        held[p.master]++;
        for (const auto& br : p.branches) {
            EXPECT_TRUE(db().XP_LINES.count(br.line)) << pid;
            for (const auto& b : br.boxes) {
                held[b]++;
                // A box in a branch must train the branch's own line. at() throws for an unknown
                // box id, which fails the test as well.
                EXPECT_EQ(db().BOXES.at(b).line, br.line) << b;
            }
        }
        EXPECT_EQ(p.elite, pid != "artisan");
    }
    for (const auto& id : db().BOX_ORDER) {
        const SkillBox& b = db().BOXES.at(id);
        // operator[] gives 0 for a box that no profession holds, so an orphan fails just as a box
        // held twice does.
        EXPECT_EQ(held[id], 1) << id;
        EXPECT_FALSE(db().box_profession(id).empty()) << id;
        EXPECT_TRUE(db().XP_LINES.count(b.line)) << id;
        for (const auto& r : b.requires_) EXPECT_TRUE(db().BOXES.count(r)) << id << " needs " << r;
        // Only the novice Artisan and the master boxes are free.
        const bool free = id == "art_novice" || id.ends_with("master");
        EXPECT_EQ(b.cost == 0, free) << id;
    }
    EXPECT_EQ(db().box_profession("ws_3"), "weaponsmith");
    EXPECT_EQ(db().box_profession("art_master"), "artisan");
    EXPECT_EQ(db().box_profession("nobody"), "");
    EXPECT_EQ(db().BOX_ORDER.front(), "art_novice");
    EXPECT_EQ(db().BOX_ORDER.back(), "prov_master");
}

// The caps the crafting rules state are what owning every box adds up to.
TEST(SkillTables, PerksAddUpToTheirStatedMaxima) {
    std::map<std::string, double> total;
    std::map<std::string, double> exp_by_line;
    std::map<std::string, int> boxes_on_line;
    for (const auto& [id, b] : db().BOXES) {
        for (const auto& [key, v] : b.perk) total[key] += v;
        // These points count only for the line of the box that gives them, so they are also summed
        // by line: 2 + 1 + 1 + 1 makes the 5 in the total. The point for every schematic is kept
        // apart as all_exp.
        if (b.perk.count("exp")) exp_by_line[b.line] += b.perk.at("exp");
        // The novice Artisan box is left out, so the four counts add up to 47 of the 48 boxes.
        if (id != "art_novice") boxes_on_line[b.line]++;
    }
    const std::map<std::string, double> maxima = {{"exp", 5},      {"all_exp", 1},  {"wdmg", 26},
                                                  {"armor", 10.0}, {"mech", 7},     {"ship", 33},
                                                  {"potency", 50}, {"yield_dom", 2}};
    // The maps are compared exactly, which works because steps such as 1.5 have no rounding error
    // in a double. A step like 0.1 could miss its total in the last digit.
    EXPECT_EQ(total, maxima);
    EXPECT_EQ(exp_by_line,
              (std::map<std::string, double>{
                  {"outfitting", 2}, {"engineering", 1}, {"domestic", 1}, {"fieldtech", 1}}));
    EXPECT_EQ(boxes_on_line,
              (std::map<std::string, int>{
                  {"engineering", 11}, {"domestic", 10}, {"outfitting", 16}, {"fieldtech", 10}}));
}

TEST(SkillTables, PerkTextSaysWhatEachBoxAdds) {
    // Several perks are joined with commas, while art_dom_4 and art_master have sentences of their
    // own. A box without perks and an unknown box both give an empty text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ws_master", "+6% damage on weapons you craft, +1 experimentation point"},
        {"as_novice", "+1.5% damage blocked on armor you craft"},
        {"prov_master",
         "+10% heal/restore on food and medicine you craft, +1 to food and medicine batches, +1 "
         "experimentation point"},
        {"mech_master",
         "+2 mechanic rating (harvester rate, vehicle speed, scanner precision), +1 "
         "experimentation point"},
        {"sw_1", "+5% hull, shields and cannon power on ships you build"},
        {"art_dom_4", "Food and medicine batches make 1 extra."},
        {"art_master", "+1 experimentation point on every schematic."},
        {"art_eng_1", ""},
        {"no_such_box", ""},
    };
    for (const auto& [box, text] : cases) EXPECT_EQ(db().perk_text(box), text) << box;
}

TEST(SkillTables, LinesAndProfessionsAreListedInTheirOrder) {
    // The order lists keys; the names shown to the player are separate, as "fieldtech" and "Field
    // Tech" show.
    EXPECT_EQ(db().XP_LINE_ORDER,
              (std::vector<std::string>{"engineering", "domestic", "outfitting", "fieldtech"}));
    EXPECT_EQ(db().XP_LINES.at("fieldtech").name, "Field Tech");
    EXPECT_EQ(db().PROFESSION_ORDER.size(), db().PROFESSIONS.size());
    EXPECT_EQ(db().PROFESSION_ORDER[4], "provisioner");
    EXPECT_EQ(db().BOXES.at("art_master").requires_,
              (std::vector<std::string>{"art_eng_4", "art_dom_4", "art_out_4", "art_ft_4"}));
}

// Each box on a line moves 2.5 points of chance from the worst outcomes to the best; the chances
// are the lengths of the roll ranges, measured here on a fine grid of u.
TEST(SkillTables, OutcomeChancesShiftWithSkill) {
    // The chances run from best to worst. Skill 4 moves 10 points: the last two outcomes, 3 and 7,
    // are used up and the first grows from 6 to 16. Skill 10 moves 25, which takes 3, 7, 12 and
    // then 3 of the 23.
    const std::vector<std::pair<int, std::array<double, 8>>> cases = {
        {0, {6, 12, 17, 20, 23, 12, 7, 3}},
        {1, {8.5, 12, 17, 20, 23, 12, 7, 0.5}},
        {4, {16, 12, 17, 20, 23, 12, 0, 0}},
        {10, {31, 12, 17, 20, 20, 0, 0, 0}},
    };
    constexpr int N = 100000;
    for (const auto& [skill, pct] : cases) {
        std::array<int, 8> hits{};
        // The shift is added to the roll, so low values, which are the worst outcomes, go out of
        // reach and sums above 100 still count as the best one. The grid step is 0.001, fine
        // enough for range limits at half points to fall on it, so the counts come out exact.
        for (int k = 0; k < N; ++k) hits[outcome_index(100.0 * k / N + 2.5 * skill)]++;
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(100.0 * hits[i] / N, pct[i], 1e-9) << "skill " << skill << " outcome " << i;
    }
    // Index 0 is the best outcome. The labels are C strings, so the text is compared and not the
    // pointers.
    EXPECT_STREQ(OUTCOMES[0].label, "Amazing success");
    EXPECT_STREQ(OUTCOMES[CRITICAL_FAILURE].label, "Critical failure");
    EXPECT_DOUBLE_EQ(OUTCOMES[CRITICAL_FAILURE].gain, -0.05);
}

}  // namespace
