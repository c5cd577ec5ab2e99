// The Craft tab on the offscreen platform: home and its ready list, the category filters, the
// professions page and box dialogs, the fill screen's pickers and slots, assembly and its
// failure, the experiment screen, and the craft in progress across tab switches and a restart.

#include <QScrollArea>
#include <algorithm>

#include "craft_ui_fixture.h"

namespace {

using Mode = CraftTab::Mode;

// Each test builds a game, writes the state it needs straight into it, and only then opens the
// tab, so the first drawing already shows the prepared stock. A test that edits the state by hand
// after opening has to announce the change itself. The lookups below go by object name, so
// renaming a widget of the tab breaks them.
class CraftTabTest : public CraftUiFixture {
  protected:
    // Stacks for an alloy plate (ferrous 20, ore 10) and a stimpack (chemical 8, water 6).
    void stock_starter() {
        // The amounts are exactly two crafts' worth of each schematic: 40 and 20 for the plate, 16
        // and 12 for the stimpack. After one assembly half is left, which lets the tests tell
        // spent ingredients from untouched ones.
        plate_metal = stack("ferrous", 40, 600, "Kessite Iron");
        plate_ore = stack("ore", 20, 500, "Brackstone");
        stim_chem = stack("chemical", 16, 550, "Velm Acid");
        stim_water = stack("water", 12, 450, "Clearwell");
    }

    // findChildren walks the whole subtree, hidden widgets included, so the visibility check keeps
    // the list to the tiles the player has in view.
    std::vector<CraftTile*> tiles() {
        std::vector<CraftTile*> out;
        for (CraftTile* t : craft->findChildren<CraftTile*>())
            if (t->isVisible()) out.push_back(t);
        return out;
    }

    RowButton* slot_button(int i) { return in_craft<RowButton>(QStringLiteral("slot_%1").arg(i)); }

    // The slot's choice as its button shows it.
    QString slot_text(int i) {
        // A missing button yields an empty string, so a comparison fails with a readable message
        // where a null pointer would crash the run.
        RowButton* b = slot_button(i);
        return b ? b->title() : QString();
    }

    // Spawn ids as stack() returns them, empty until stock_starter() runs. They are the keys under
    // which the world counts the units left.
    std::string plate_metal, plate_ore, stim_chem, stim_water;
};

TEST_F(CraftTabTest, WithNothingCraftableHomeOffersNoCraftNowAndNoReadyChips) {
    make_game();
    // Whatever a new game carries would make some schematics ready, so the stock is emptied before
    // the tab draws.
    state_of(*game).inventory.clear();
    open_craft();
    save_shot(screen.get(), QStringLiteral("craft_home_empty"));
    EXPECT_EQ(craft->mode(), Mode::home);
    EXPECT_EQ(in_craft(QStringLiteral("craft_now")), nullptr);
    int category_tiles = 0;
    for (CraftTile* t : tiles()) {
        // The professions button is a CraftTile as well, but its name lacks the prefix, so only
        // the category tiles are counted and checked for a missing chip.
        if (!t->objectName().startsWith(QStringLiteral("tile_"))) continue;
        ++category_tiles;
        EXPECT_TRUE(t->flag().isEmpty()) << t->objectName().toStdString();
    }
    // The count also guards the loop above, which would pass without checking anything if no tile
    // were found.
    EXPECT_EQ(category_tiles, 8);
    auto* prof = in_craft<CraftTile>(QStringLiteral("professions"));
    ASSERT_NE(prof, nullptr);
    EXPECT_EQ(prof->body(), QStringLiteral("Artisan: Novice"));
}

TEST_F(CraftTabTest, TheReadyListHoldsOnlyReadySchematicsAndACardReturnsToIt) {
    make_game();
    state_of(*game).inventory.clear();
    stock_starter();
    open_craft();
    auto* now = in_craft<Button>(QStringLiteral("craft_now"));
    ASSERT_NE(now, nullptr);
    // The expected numbers come from a Stock of the test's own over the same game, so they follow
    // the schematic data and need no change when schematics are added.
    const CraftWidgets::Stock stock(*game);
    int ready = 0;
    // The comparison adds one for a ready schematic and zero for the others.
    for (const std::string& id : ui_db().SCHEMATIC_ORDER) ready += stock.status(id) == "ready";
    // The plate and the stimpack are both stocked, so fewer than two means the setup failed. The
    // caption expected next is also worded in the plural.
    ASSERT_GE(ready, 2);
    EXPECT_EQ(now->text(),
              QString::fromUtf8("Craft now  \xC2\xB7  %1 schematics ready").arg(ready));
    EXPECT_EQ(in_craft<CraftTile>(QStringLiteral("tile_components"))->flag(),
              QStringLiteral("1 ready"));

    click(now);
    // The ready list is the category page with an empty category id, not a mode of its own. That
    // empty id is what tells it from a real category, here and again after the way back from the
    // fill screen.
    EXPECT_EQ(craft->mode(), Mode::category);
    EXPECT_TRUE(craft->category().cat_id().empty());
    // The list holds ready schematics only, so it shows no status filters.
    EXPECT_EQ(in_craft(QStringLiteral("filter_all")), nullptr);
    const auto shown = craft->category().shown_schematics();
    EXPECT_EQ(static_cast<int>(shown.size()), ready);
    for (const std::string& id : shown) EXPECT_EQ(stock.status(id), "ready") << id;
    save_shot(screen.get(), QStringLiteral("craft_ready_list"));

    click(in_craft(QStringLiteral("recipe_alloy_plate")));
    EXPECT_EQ(craft->mode(), Mode::fill);
    click(in_craft(QStringLiteral("back")));
    EXPECT_EQ(craft->mode(), Mode::category);
    EXPECT_TRUE(craft->category().cat_id().empty());
    // go_back() answers whether it had anywhere to go: true for the step from the list to home,
    // false once home is showing.
    EXPECT_TRUE(craft->go_back());
    EXPECT_EQ(craft->mode(), Mode::home);
    EXPECT_FALSE(craft->go_back());
}

// The sub-filter is set on the weapons page and must not outlive it. If it stayed at energy, the
// ready list would be narrowed by a choice the player can no longer see.
TEST_F(CraftTabTest, CraftNowForgetsTheWeaponSubFilterOfTheLastPage) {
    make_game();
    state_of(*game).inventory.clear();
    stock_starter();
    open_craft();
    craft->open_category("weapons");
    click(in_craft(QStringLiteral("slot_energy")));
    EXPECT_EQ(craft->category().cat_slot(), "energy");
    craft->go_home();
    end_frame();
    click(in_craft(QStringLiteral("craft_now")));
    EXPECT_EQ(craft->category().cat_slot(), "all");
    const auto shown = craft->category().shown_schematics();
    // The two stocked schematics are looked for by id because neither is an energy weapon, so a
    // leftover filter would drop them both.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "alloy_plate"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "stimpack"), shown.end());
}

TEST_F(CraftTabTest, WeaponFiltersSortByStyleAndTechKeepingKineticsUnderAll) {
    make_game();
    open_craft();
    craft->open_category("weapons");
    save_shot(screen.get(), QStringLiteral("craft_category_weapons"));
    const DB& db = ui_db();
    // Schematics that make no weapon have no weapon data, so they give an empty tech and the
    // pointer is not followed.
    auto tech = [&](const std::string& id) {
        const Schematic& sc = db.schem(id);
        return sc.weapon ? sc.weapon->tech : std::string();
    };
    craft->category().set_slot_filter("all");
    // No filter in the table below is for kinetic weapons, so the unfiltered page is checked for
    // them separately. One is enough.
    bool kinetic_under_all = false;
    for (const std::string& id : craft->category().shown_schematics())
        kinetic_under_all = kinetic_under_all || tech(id) == "kinetic";
    EXPECT_TRUE(kinetic_under_all);

    // A null entry means that property is left unchecked. The row for melee, for instance, has no
    // tech and the style "melee", so its weapons may be of any tech but must share the style.
    const struct {
        const char* filter;
        const char* tech;   // every shown weapon has this tech, when set
        const char* style;  // every shown weapon has this style, when set
    } cases[] = {
        {"primitive", "primitive", nullptr},
        {"energy", "energy", nullptr},
        {"melee", nullptr, "melee"},
        {"ranged", nullptr, "ranged"},
    };
    for (const auto& c : cases) {
        craft->category().set_slot_filter(c.filter);
        const auto shown = craft->category().shown_schematics();
        // An empty list would slip through the loop below without a single check, so it counts as
        // a failure here.
        EXPECT_FALSE(shown.empty()) << c.filter;
        for (const std::string& id : shown) {
            EXPECT_EQ(db.schem(id).kind, ItemKind::weapon) << c.filter << " " << id;
            if (c.tech) {
                EXPECT_EQ(tech(id), c.tech) << c.filter << " " << id;
            }
            if (c.style) {
                EXPECT_EQ(db.weapon_style(id), c.style) << c.filter << " " << id;
            }
        }
    }
    // The loop ended on the ranged filter, so melee is set again before a known blade is looked
    // for in it.
    craft->category().set_slot_filter("melee");
    const auto melee = craft->category().shown_schematics();
    EXPECT_NE(std::find(melee.begin(), melee.end(), "mono_blade"), melee.end());
    EXPECT_EQ(craft->category().cat_slot(), "melee");
}

TEST_F(CraftTabTest, StatusFiltersSplitTheCategoryAndSayWhenNothingPasses) {
    make_game();
    state_of(*game).inventory.clear();
    open_craft();
    craft->open_category("ships");
    craft->category().set_filter("ready");
    // With the inventory empty no ship can be ready, and the page must then show its label for an
    // empty list.
    EXPECT_TRUE(craft->category().shown_schematics().empty());
    ASSERT_NE(in_craft<Label>(QStringLiteral("nothing_here")), nullptr);
    craft->category().set_filter("locked");
    const auto locked = craft->category().shown_schematics();
    // This has to stop the test, since the first locked id is used below and front() on an empty
    // vector is undefined.
    ASSERT_FALSE(locked.empty());
    for (const std::string& id : locked) EXPECT_FALSE(game->crafting.schem_unlocked(id)) << id;
    // A locked card opens the box that unlocks it.
    click(in_craft(QStringLiteral("recipe_") + QString::fromStdString(locked.front())));
    const std::string box = ui_db().unlock_box(locked.front());
    EXPECT_EQ(modal_title().toStdString(), ui_db().BOXES.at(box).name);
    // The click on a locked card opens only the dialog. The page behind it stays on the category
    // and does not go on to the fill screen.
    EXPECT_EQ(craft->mode(), Mode::category);
}

// The table holds both outcomes, so a promise shown on every box fails as surely as one that is
// missing. The artisan novice box is the one that gives no point.
TEST_F(CraftTabTest, BoxDialogsPromiseAPointOnlyWhereABoxGivesOne) {
    make_game();
    open_craft();
    const struct {
        const char* box;
        bool promise;
    } cases[] = {{"art_novice", false}, {"art_eng_1", true}, {"ws_novice", true}};
    for (const auto& c : cases) {
        craft->professions().show_box(c.box);
        end_frame();
        EXPECT_EQ(modal_title().toStdString(), ui_db().BOXES.at(c.box).name);
        EXPECT_EQ(modal_text().contains(QStringLiteral("Also: +1 experimentation point")),
                  c.promise)
            << c.box;
        // The dialog is closed before the next one opens, so that the title and text read in the
        // next round belong to that round's box.
        screen->close_modal();
        end_frame();
    }
    // A box that unlocks schematics lists them under its caption.
    craft->professions().show_box("art_novice");
    end_frame();
    EXPECT_TRUE(modal_text().contains(QStringLiteral("UNLOCKS SCHEMATICS")));
    EXPECT_TRUE(modal_text().contains(QStringLiteral("Alloy Plate")));
}

TEST_F(CraftTabTest, TrainingABoxFromItsDialogSpendsTheLineXp) {
    make_game();
    // The experience is put straight on the line that pays for the box. The check after training
    // expects exactly 5000 less the box's cost.
    state_of(*game).cxp["engineering"] = 5000;
    open_craft();
    craft->open_professions("artisan");
    save_shot(screen.get(), QStringLiteral("craft_professions"));
    auto* box = in_craft<CraftTile>(QStringLiteral("box_art_eng_1"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->footer().startsWith(QStringLiteral("TRAIN")));
    click(box);
    const int cost = ui_db().BOXES.at("art_eng_1").cost;
    // The button is found by its caption, as the price is part of it. The space after "Train"
    // matters: it keeps a button saying "Trained" from matching.
    QPushButton* train = nullptr;
    for (QPushButton* b : screen->modal()->findChildren<QPushButton*>())
        if (b->text().startsWith(QStringLiteral("Train "))) train = b;
    ASSERT_NE(train, nullptr);
    click(train);
    EXPECT_TRUE(game->crafting.has_box("art_eng_1"));
    EXPECT_TRUE(last_notice().startsWith(QStringLiteral("Trained ")))
        << last_notice().toStdString();
    EXPECT_EQ(last_notice_colour(), UI::TEAL);
    EXPECT_EQ(game->crafting.line_xp("engineering"), 5000 - cost);
    // The tile is looked up again because training may rebuild the page, which would leave the
    // earlier pointer dangling.
    box = in_craft<CraftTile>(QStringLiteral("box_art_eng_1"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->footer(), QStringLiteral("Trained"));
    // An elite profession shows what its novice box needs.
    craft->open_professions("weaponsmith");
    end_frame();
    auto* req = in_craft<Label>(QStringLiteral("prof_requires"));
    ASSERT_NE(req, nullptr);
    EXPECT_TRUE(req->text().startsWith(QStringLiteral("Requires: ")));
    EXPECT_EQ(in_craft<Label>(QStringLiteral("prof_title"))->text(),
              QString::fromUtf8("Elite  \xC2\xB7  Weaponsmith"));
    save_shot(screen.get(), QStringLiteral("craft_professions_elite"));
}

// Two pickers are tried here. The resource picker shows a stack that is too small but disables it;
// the component picker counts down the units of an entry as they are picked.
TEST_F(CraftTabTest, PickersRefuseShortStacksAndStopOfferingUsedUpComponents) {
    make_game();
    state_of(*game).inventory.clear();
    // The plate needs 20 ferrous. The 25 units at 400 are enough, while the 5 units at 900 are
    // better but too few, so quality and quantity pull in opposite directions.
    const std::string big = stack("ferrous", 25, 400, "Big Iron");
    const std::string small = stack("ferrous", 5, 900, "Small Iron");
    stack("ore", 10);
    open_craft();
    craft->open_schematic("alloy_plate");
    // Autofill skips the richer stack that is too small.
    EXPECT_EQ(craft->fill().choices()[0].spawn, big);
    craft->fill().choose_resource(0);
    end_frame();
    EXPECT_EQ(modal_title(), QStringLiteral("Choose %1 (20 needed)")
                                 .arg(QString::fromStdString(ui_db().class_name_of("ferrous"))));
    const auto rows = modal_rows();
    ASSERT_EQ(rows.size(), 2u);
    // By fit: the small stack's attributes are richer, so it comes first, and cannot be picked.
    EXPECT_TRUE(rows[0]->title().startsWith(QStringLiteral("Small Iron")));
    // The short stack is listed but disabled, so the player sees that it exists and why it was
    // passed over.
    EXPECT_FALSE(rows[0]->isEnabled());
    EXPECT_TRUE(rows[1]->isEnabled());
    screen->close_modal();
    end_frame();
    (void)small;

    // A slot for two wiring units, with one entry of two and one of one.
    const std::string a = component("conductive_wiring", 0.7, 2);
    const std::string b = component("conductive_wiring", 0.5, 1);
    craft->open_schematic("harv_mineral");
    // The slot is searched by the component it takes, so the test does not depend on the order of
    // the harvester's slots.
    int wiring = -1;
    const Schematic& harv = ui_db().schem("harv_mineral");
    for (std::size_t i = 0; i < harv.slots.size(); ++i)
        if (harv.slots[i].schem == "conductive_wiring") wiring = static_cast<int>(i);
    ASSERT_GE(wiring, 0);
    craft->fill().choose_components(wiring);
    end_frame();
    // The title counts the pick being made against the units needed. After the first pick the
    // dialog stays open at 2/2 and the entry falls from x2 to x1, because one of its units is
    // already spoken for.
    EXPECT_EQ(modal_title(), QStringLiteral("Choose Conductive Wiring (1/2)"));
    ASSERT_EQ(modal_rows().size(), 2u);
    EXPECT_TRUE(modal_rows()[0]->title().contains(QStringLiteral("Q70  (x2)")));
    click(modal_rows()[0]);
    EXPECT_EQ(modal_title(), QStringLiteral("Choose Conductive Wiring (2/2)"));
    ASSERT_EQ(modal_rows().size(), 2u);
    EXPECT_TRUE(modal_rows()[0]->title().contains(QStringLiteral("Q70  (x1)")));
    click(modal_rows()[0]);
    // The uid is listed once for each unit taken, so two units of one entry appear as the same uid
    // twice.
    EXPECT_EQ(craft->fill().choices()[static_cast<std::size_t>(wiring)].uids,
              (std::vector<std::string>{a, a}));
    EXPECT_TRUE(craft->fill().slot_covered(wiring));
    // Another pick from scratch: the first entry is spent by nobody else, so both show again; a
    // slot left half-filled shows red.
    craft->fill().choose_components(wiring);
    end_frame();
    // The second row is the single unit of lower quality. Closing the dialog after this one pick
    // leaves one unit of two, so the slot keeps its choice but is not covered.
    click(modal_rows()[1]);
    screen->close_modal();
    end_frame();
    EXPECT_EQ(craft->fill().choices()[static_cast<std::size_t>(wiring)].uids,
              (std::vector<std::string>{b}));
    EXPECT_FALSE(craft->fill().slot_covered(wiring));
}

// The hint depends on the resource class of the slot: the plate's metal points to Survey, the
// leathers and the stew to the Hunt tab.
TEST_F(CraftTabTest, AnEmptyPickerSendsThePlayerWhereTheClassComesFrom) {
    make_game();
    state_of(*game).inventory.clear();
    open_craft();
    const struct {
        const char* schem;
        int slot;
        const char* where;
    } cases[] = {
        {"alloy_plate", 0, "Find it in Survey."},
        {"scout_leathers", 0, "Hunt creatures for it on the Hunt tab."},
        {"hunters_stew", 0, "Hunt creatures for it on the Hunt tab."},
    };
    for (const auto& c : cases) {
        craft->open_schematic(c.schem);
        // With nothing in stock autofill has nothing to pick, so the slot starts empty and the
        // click opens a picker without rows.
        EXPECT_EQ(slot_text(c.slot), QStringLiteral("(empty) tap to choose"));
        click(slot_button(c.slot));
        EXPECT_TRUE(modal_rows().empty());
        EXPECT_TRUE(modal_text().endsWith(QString::fromLatin1(c.where))) << c.schem;
        screen->close_modal();
        end_frame();
    }
}

// A slot is judged on its own while assembly looks at the sum. The 30 units cover either resource
// slot alone, so both count as covered, but not the two together; 45 units cover both.
TEST_F(CraftTabTest, OneStackForTwoSlotsShowsGreenTwiceWhileAssembleWaits) {
    make_game();
    state_of(*game).inventory.clear();
    const std::string fins = stack("nonferrous", 30, 500, "Pale Tin");
    // The component slots are stocked in full, so the shared stack is the only thing that can hold
    // the assemble button back.
    component("reinforced_frame", 0.6);
    component("conductive_wiring", 0.6, 2);
    open_craft();
    craft->open_schematic("harv_water");
    const Schematic& sc = ui_db().schem("harv_water");
    std::vector<int> res;
    for (std::size_t i = 0; i < sc.slots.size(); ++i)
        if (sc.slots[i].is_res()) res.push_back(static_cast<int>(i));
    ASSERT_EQ(res.size(), 2u);
    for (int i : res) {
        EXPECT_EQ(craft->fill().choices()[static_cast<std::size_t>(i)].spawn, fins);
        EXPECT_TRUE(craft->fill().slot_covered(i));
        EXPECT_TRUE(slot_text(i).startsWith(QStringLiteral("Pale Tin  (have 30)")));
    }
    auto* go = in_craft<Button>(QStringLiteral("assemble"));
    ASSERT_NE(go, nullptr);
    EXPECT_FALSE(go->isEnabled());
    save_shot(screen.get(), QStringLiteral("craft_fill_shared_stack"));
    // With both quantities in the stack, assembly is open.
    GameTestAccess::state(*game).inventory[fins] = 45;
    GameTestAccess::announce(*game, Change::inventory);
    end_frame();
    EXPECT_TRUE(in_craft<Button>(QStringLiteral("assemble"))->isEnabled());
}

TEST_F(CraftTabTest, ChoicesWhoseStackOrItemsWentAwayShowEmptyAgain) {
    make_game();
    state_of(*game).inventory.clear();
    const std::string metal = stack("ferrous", 20);
    stack("ore", 10);
    stack("crystal", 4);
    stack("bone", 8);
    const std::string wire = component("conductive_wiring", 0.6);
    open_craft();
    craft->open_schematic("vibro_knife");
    const Schematic& sc = ui_db().schem("vibro_knife");
    int wiring = -1;
    // The wiring is the knife's component slot, found as the one that takes no resource.
    for (std::size_t i = 0; i < sc.slots.size(); ++i)
        if (!sc.slots[i].is_res()) wiring = static_cast<int>(i);
    ASSERT_GE(wiring, 0);
    EXPECT_EQ(craft->fill().choices()[0].spawn, metal);
    EXPECT_EQ(craft->fill().choices()[static_cast<std::size_t>(wiring)].uids,
              (std::vector<std::string>{wire}));
    // Leave for another tab: the choices stay.
    screen->show_tab("stores");
    end_frame();
    screen->show_tab("craft");
    end_frame();
    EXPECT_EQ(craft->mode(), Mode::fill);
    EXPECT_EQ(craft->fill().choices()[0].spawn, metal);

    // The stack is sold off and its ended spawn cleaned away; the wiring is sold.
    game->world.remove_resource(metal, 20);
    state_of(*game).spawns.erase(metal);
    game->items.take_item(wire, 1);
    end_frame();
    // Only the lost choices are cleared. The player stays on the schematic and can choose again.
    EXPECT_EQ(craft->mode(), Mode::fill);
    EXPECT_TRUE(craft->fill().choices()[0].empty());
    EXPECT_TRUE(craft->fill().choices()[static_cast<std::size_t>(wiring)].empty());
    EXPECT_EQ(slot_text(0), QStringLiteral("(empty) tap to choose"));
    EXPECT_EQ(slot_text(wiring), QStringLiteral("(empty) tap to choose"));
    EXPECT_FALSE(in_craft<Button>(QStringLiteral("assemble"))->isEnabled());
}

TEST_F(CraftTabTest, ACriticalFailureSpendsTheIngredientsAndLeavesTheFillScreen) {
    make_game();
    state_of(*game).inventory.clear();
    stock_starter();
    open_craft();
    craft->open_category("components");
    click(in_craft(QStringLiteral("recipe_alloy_plate")));
    ASSERT_EQ(craft->mode(), Mode::fill);
    save_shot(screen.get(), QStringLiteral("craft_fill_alloy_plate"));
    // The roll is fixed just before the click that uses it. A value of 0.03 is low enough to come
    // out as a critical failure.
    next_roll(0.03);
    click(in_craft(QStringLiteral("assemble")));
    EXPECT_EQ(craft->mode(), Mode::category);
    EXPECT_EQ(craft->category().cat_id(), "components");
    // The spent choices are forgotten along with the screen, so they cannot be offered for another
    // assembly.
    EXPECT_TRUE(craft->fill().choices().empty());
    // One plate's worth is gone although nothing was made: 40 - 20 = 20 metal and 20 - 10 = 10
    // ore.
    EXPECT_EQ(game->world.units_of(plate_metal), 20);
    EXPECT_EQ(game->world.units_of(plate_ore), 10);
    EXPECT_EQ(game->crafting.open_craft(), nullptr);
    EXPECT_EQ(modal_title(), QStringLiteral("Assembly"));
    EXPECT_TRUE(modal_text().contains(QStringLiteral("Critical failure!")));
}

TEST_F(CraftTabTest, PointButtonsFollowThePointsLeft) {
    make_game();
    state_of(*game).inventory.clear();
    stock_starter();
    next_roll(0.5, true);
    // The craft is assembled through the game before the tab exists, so the tab has to open
    // straight on the experiment screen.
    const CraftSession s =
        game->crafting
            .assemble("alloy_plate", {SlotChoice::res(plate_metal), SlotChoice::res(plate_ore)})
            .session;
    // The next step writes into the open craft, which exists only if the assembly succeeded.
    ASSERT_FALSE(s.empty());
    // Seven points, as the craft of a player with a few boxes on the line would have.
    state_of(*game).craft->points = 7;
    open_craft();
    ASSERT_EQ(craft->mode(), Mode::experiment);
    EXPECT_EQ(craft->experiment().session().points, 7);
    click(in_craft(QStringLiteral("spend_5")));
    EXPECT_EQ(craft->experiment().spend(), 5);
    auto* dur = in_craft<Button>(QStringLiteral("experiment_dur"));
    ASSERT_NE(dur, nullptr);
    EXPECT_EQ(dur->text(), QStringLiteral("Experiment (5 pt)"));
    click(dur);
    // Spending 5 of 7 points leaves 2, and the chosen spend of 5 is cut down to those 2. The
    // buttons for 1 and 2 stay usable while 3 and 5 go dead.
    EXPECT_EQ(craft->experiment().session().points, 2);
    EXPECT_EQ(craft->experiment().spend(), 2);
    Button* form = in_craft<Button>(QStringLiteral("experiment_form"));
    EXPECT_EQ(form->text(), QStringLiteral("Experiment (2 pt)"));
    EXPECT_TRUE(in_craft<Button>(QStringLiteral("spend_2"))->isEnabled());
    EXPECT_FALSE(in_craft<Button>(QStringLiteral("spend_3"))->isEnabled());
    EXPECT_FALSE(in_craft<Button>(QStringLiteral("spend_5"))->isEnabled());
    save_shot(screen.get(), QStringLiteral("craft_experiment"));
    click(form);
    EXPECT_EQ(craft->experiment().session().points, 0);
    // With no points left the spend falls back to 1, not 0, so the number alone does not show that
    // the points are gone. The disabled buttons do.
    EXPECT_EQ(craft->experiment().spend(), 1);
    EXPECT_FALSE(in_craft<Button>(QStringLiteral("experiment_form"))->isEnabled());
    EXPECT_FALSE(in_craft<Button>(QStringLiteral("spend_1"))->isEnabled());
    ASSERT_NE(in_craft(QStringLiteral("results")), nullptr);
    // The experiment screen has no way back but finishing.
    EXPECT_FALSE(craft->go_back());
    EXPECT_EQ(craft->mode(), Mode::experiment);
}

TEST_F(CraftTabTest, OnlyACatchUpRedrawsTheExperimentAndTheSessionStays) {
    make_game();
    state_of(*game).inventory.clear();
    stock_starter();
    open_craft();
    craft->open_schematic("alloy_plate");
    next_roll(0.5, true);
    click(in_craft(QStringLiteral("assemble")));
    ASSERT_EQ(craft->mode(), Mode::experiment);
    // One experiment is run first, so that the points and values differ from those of a fresh
    // session and a reset could not pass unnoticed.
    click(in_craft(QStringLiteral("experiment_dur")));
    const CraftSession before = craft->experiment().session();
    const int builds = craft->builds();
    for (Change c : {Change::inventory, Change::items, Change::xp, Change::skills,
                     Change::harvesters, Change::factories}) {
        // A frame passes after each announcement, so a redraw caused by any one of them would
        // already be in the build count compared below.
        GameTestAccess::announce(*game, c);
        end_frame();
    }
    EXPECT_EQ(craft->builds(), builds);
    GameTestAccess::announce(*game, Change::all);
    end_frame();
    // The catch-up must cause exactly one rebuild, and the session shown afterwards has to be the
    // same one, down to its values.
    EXPECT_EQ(craft->builds(), builds + 1);
    EXPECT_EQ(craft->mode(), Mode::experiment);
    EXPECT_EQ(craft->experiment().session().id, before.id);
    EXPECT_EQ(craft->experiment().session().points, before.points);
    EXPECT_EQ(craft->experiment().session().values, before.values);
}

TEST_F(CraftTabTest, TheCraftInProgressOutlivesTabSwitchesAndARestart) {
    make_game();
    state_of(*game).inventory.clear();
    stock_starter();
    open_craft();
    craft->open_category("supplies");
    click(in_craft(QStringLiteral("recipe_stimpack")));
    next_roll(0.5, true);
    click(in_craft(QStringLiteral("assemble")));
    ASSERT_EQ(craft->mode(), Mode::experiment);
    click(in_craft(QStringLiteral("experiment_pot")));
    // This copy, taken after one experiment, is what both the tab switch and the restart are
    // measured against.
    const CraftSession before = craft->experiment().session();

    screen->show_tab("survey");
    end_frame();
    screen->show_tab("craft");
    end_frame();
    EXPECT_EQ(craft->mode(), Mode::experiment);
    EXPECT_EQ(craft->experiment().session().points, before.points);

    // The game is saved while the craft is still open. The screen then goes before the game is
    // restarted, since its widgets work on that game.
    ASSERT_TRUE(game->save_game());
    screen.reset();
    end_frame();
    restart_after(60);
    // The pointer led into the screen just destroyed, so it is cleared before the new screen's tab
    // is opened.
    craft = nullptr;
    open_craft();
    EXPECT_EQ(craft->mode(), Mode::experiment);
    EXPECT_EQ(craft->experiment().session().id, before.id);
    EXPECT_EQ(craft->experiment().session().points, before.points);
    EXPECT_EQ(craft->experiment().session().values, before.values);
    EXPECT_EQ(in_craft<Label>(QStringLiteral("points_left"))->text(),
              QStringLiteral("Experimentation points: %1").arg(before.points));
    // Finishing after the restart makes the item once.
    const int stims = game->items.count_of_schem("stimpack");
    click(in_craft(QStringLiteral("finish")));
    // One finish adds one yield of the schematic, so a craft restored twice or paid out twice
    // would show up in this count.
    EXPECT_EQ(game->items.count_of_schem("stimpack"), stims + ui_db().schem("stimpack").yield);
    EXPECT_EQ(game->crafting.open_craft(), nullptr);
    EXPECT_EQ(craft->mode(), Mode::home);
}

// A save from a version with a schematic this one does not know holds its open craft: home says
// it cannot be continued and sets it aside, after which the player crafts again.
TEST_F(CraftTabTest, ACraftThatCannotBeContinuedIsSetAsideFromHome) {
    make_game();
    state_of(*game).inventory.clear();
    // The session is built by hand because the game could not assemble a schematic its data lacks.
    // It goes into the state before the tab opens, so home finds it there.
    CraftSession stuck;
    stuck.id = "s90";
    stuck.schem = "moon_engine";
    stuck.values = {{"x", 0.4}};
    stuck.points = 2;
    state_of(*game).craft = stuck;
    stock_starter();
    // Several notices can be on screen together, so the text is searched in the labels of all of
    // them and matched by its beginning.
    auto toasted = [&](const QString& start) {
        for (Panel* p : screen->notices())
            for (Label* l : p->findChildren<Label*>())
                if (l->text().startsWith(start)) return true;
        return false;
    };
    open_craft();
    EXPECT_EQ(craft->mode(), Mode::home);
    QWidget* card = in_craft(QStringLiteral("stuck_craft"));
    ASSERT_NE(card, nullptr);
    // The message may sit in any label of the card, so their texts are joined before the search.
    QStringList texts;
    for (Label* l : card->findChildren<Label*>()) texts << l->text();
    EXPECT_TRUE(
        texts.join(u'\n').contains(QStringLiteral("A craft of \"moon_engine\" is in progress")));
    save_shot(screen.get(), QStringLiteral("craft_stuck_craft"));

    // Until it is set aside the workbench refuses, and says where the way out is.
    craft->open_category("supplies");
    click(in_craft(QStringLiteral("recipe_stimpack")));
    click(in_craft(QStringLiteral("assemble")));
    EXPECT_EQ(craft->mode(), Mode::fill);
    EXPECT_TRUE(toasted(QStringLiteral(
        "The craft in progress cannot be continued. Set it aside on the Craft tab first.")));
    // The refusal comes before anything is spent: all 16 units of the chemical are still there.
    EXPECT_EQ(game->world.units_of(stim_chem), 16);
    // Two steps lead home: from the fill screen to the category, and from there to home, where the
    // stuck craft's card is.
    craft->go_back();
    craft->go_back();
    end_frame();

    click(in_craft(QStringLiteral("set_aside")));
    EXPECT_EQ(game->crafting.open_craft(), nullptr);
    EXPECT_EQ(in_craft(QStringLiteral("stuck_craft")), nullptr);
    // The craft is not thrown away. It moves to a list in the state, so a later save still carries
    // it.
    EXPECT_EQ(to_json(game->state())[Crafting::SET_ASIDE_KEY][0]["id"], "s90");
    EXPECT_TRUE(toasted(QStringLiteral("Craft of moon_engine set aside.")));

    craft->open_category("supplies");
    click(in_craft(QStringLiteral("recipe_stimpack")));
    next_roll(0.5, true);
    click(in_craft(QStringLiteral("assemble")));
    // The same clicks that were refused before now open a new craft, which shows that the old one
    // no longer blocks the workbench.
    EXPECT_EQ(craft->mode(), Mode::experiment);
}

// Each Craft mode at phone sizes, a large phone and a landscape window, for looking at; nothing
// reaches past the tab's right edge.
TEST_F(CraftTabTest, EveryModeLaysOutAtPhoneSizes) {
    for (QSize size : {QSize(720, 1280), QSize(540, 960), QSize(1080, 1920), QSize(1280, 720)}) {
        // Each size starts from nothing. The screen goes before the game it shows, and the fresh
        // directory keeps the new game from finding what the last round left behind.
        screen.reset();
        end_frame();
        game.reset();
        fresh_dir();
        make_game();
        state_of(*game).inventory.clear();
        stock_starter();
        state_of(*game).cxp["engineering"] = 700;
        // Together with the stacks around it this fills the vibro knife's slots, so its fill
        // screen is laid out with real choices rather than empty rows.
        component("conductive_wiring", 0.62);
        stack("crystal", 10);
        stack("bone", 20);
        make_screen(size, false);
        open_craft();
        const QString tag = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
        auto shot = [&](const char* name) {
            end_frame();
            save_shot(screen.get(), QString::fromLatin1(name) + tag);
            // Nothing of the tab reaches past its right edge.
            for (QWidget* w : craft->findChildren<QWidget*>()) {
                // Hidden widgets may keep a stale geometry, so they are passed over. Scroll areas
                // are skipped themselves, but the widgets inside them are still measured.
                if (!w->isVisible() || qobject_cast<QScrollArea*>(w)) continue;
                // The right edge is mapped into the tab's own coordinates, with one pixel of
                // leeway: in a tab 720 wide an edge at 721 passes and one at 722 fails.
                const QPoint right = w->mapTo(craft, QPoint(w->width(), 0));
                EXPECT_LE(right.x(), craft->width() + 1)
                    << name << " " << w->metaObject()->className() << " "
                    << w->objectName().toStdString();
            }
        };
        shot("craft_home");
        craft->open_category("armor");
        shot("craft_category_armor");
        craft->open_category("weapons");
        shot("craft_category_weapons");
        craft->open_professions("artisan");
        shot("craft_professions");
        craft->professions().show_box("art_eng_1");
        settle();
        shot("craft_box_dialog");
        screen->close_modal();
        craft->open_schematic("vibro_knife");
        shot("craft_fill");
        craft->open_schematic("alloy_plate");
        next_roll(0.5, true);
        // The last picture needs a craft in progress. Assembling and experimenting once through
        // the pages' own methods gets there without clicks and puts results on the screen.
        craft->fill().assemble();
        craft->experiment().experiment("dur");
        shot("craft_experiment");
    }
}

}  // namespace
