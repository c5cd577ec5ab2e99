// The Ops tab on the offscreen platform: harvester cards and their live figures, the filters, and
// the service, power, maintenance and details dialogs.

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "kit/ui.h"
#include "screens/ops_tab.h"
#include "screens/survey_map.h"
#include "screens/survey_tab.h"
#include "ui_fixture.h"

namespace {

// Builds a game state through the game's own calls and direct writes, opens Ops on it, then clicks
// widgets found by object name and compares both the labels and the state. Harvesters are placed
// first, then open() makes the screen and sets tab, which find() and label() read; calling those
// before tab is set dereferences null. Time moves by hand: advance() runs the game and the test
// emits ticked itself. The later session tests derive from this class, reuse its helpers and set
// tab themselves.
class OpsTabTest : public UiFixture {
  protected:
    // Places a basic harvester of the tool on the richest ground of a live spawn in the wilds of
    // the current planet, and returns its uid.
    std::string place(const std::string& tool) {
        // Lets a test call place() as its first step; a game that already exists is kept, so later
        // calls add to it.
        if (!game) make_game();
        // Takes the first hotspot that passes, not the best of them. The search restarts at the
        // first spawn on each call, so harvesters placed by repeated calls can share a spot.
        for (const ResourceSpawn& sp : game->world.active_spawns(game->world.planet(), tool)) {
            for (const auto& b : sp.blobs) {
                if (game->world.civ_factor(sp.planet, b[0], b[1]) < 1.0) continue;
                // The player is really moved here and stays there after the call, because
                // concentration and deployment are tried from this spot.
                game->world.set_pos({b[0], b[1]});
                if (game->world.concentration(sp, b[0], b[1]) < 20) continue;
                const Item it = game->items.add_item(game->harvesting.make_basic_harvester(tool));
                // deploy_harvester's result isn't read; a longer harvester list is the sign of
                // success. If the list didn't grow, the search goes on to the next hotspot with a
                // fresh item.
                const std::size_t before = state_of(*game).harvesters.size();
                game->harvesting.deploy_harvester(it.uid, sp.id);
                if (state_of(*game).harvesters.size() > before)
                    return state_of(*game).harvesters.back().uid;
            }
        }
        // ADD_FAILURE marks the test failed but doesn't stop it, so the caller carries on with an
        // empty uid.
        ADD_FAILURE() << "no place for a " << tool << " harvester";
        return {};
    }

    // Gives write access to the harvester inside the game state, to set power, maintenance or
    // hopper without going through the game's rules. Tests fetch it anew for each use instead of
    // keeping the pointer. find_harvester() serves where reading is enough.
    Harvester* live(const std::string& uid) { return GameTestAccess::harvester(*game, uid); }

    // Makes a new screen at each call, so widgets found earlier must not be used afterwards. The
    // failed cast is reported but not fatal here, and the test would then go on with a null tab.
    OpsTab* open() {
        make_screen({720, 1280}, false);
        screen->show_tab("ops");
        end_frame();
        tab = dynamic_cast<OpsTab*>(screen->tab_nodes.at("ops"));
        EXPECT_NE(tab, nullptr);
        return tab;
    }

    // Searches the whole tree under the tab by object name and type. Null means that no such
    // widget exists at the moment, which tests use to prove that a button or card is absent.
    template <class W = QWidget>
    W* find(const QString& name) {
        return tab->findChild<W*>(name);
    }
    // Null covers two cases, no dialog open and no such widget in it; tests that must tell them
    // apart check screen->modal() first.
    template <class W = QWidget>
    W* in_modal(const QString& name) {
        return screen->modal() ? screen->modal()->findChild<W*>(name) : nullptr;
    }
    // Card widgets are named by a prefix and the harvester's uid, such as "hopper_" plus uid. Look
    // the label up again after a step that may rebuild the tab. It is null while the card's slot
    // is still unfilled in a long list.
    Label* label(const std::string& prefix, const std::string& uid) {
        return find<Label>(QString::fromStdString(prefix + uid));
    }
    // The title must match in full, so a changed amount or wording gives null, which click() then
    // reports as a failure.
    RowButton* modal_row(const QString& title) {
        for (RowButton* r : modal_rows())
            if (r->title() == title) return r;
        return nullptr;
    }
    // ASSERT leaves only this helper, not the test that called it: a missing widget is reported
    // and the test runs on. Ending the frame after the click lets the caller check the outcome
    // straight away.
    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        end_frame();
    }

    OpsTab* tab = nullptr;
};

TEST_F(OpsTabTest, NoHarvestersShowsHowToStart) {
    open();
    EXPECT_EQ(find(QStringLiteral("service_all")), nullptr);
    EXPECT_EQ(find(QStringLiteral("filter_card")), nullptr);
    auto labels = tab->findChildren<Label*>();
    // Compares whole texts, so a label that merely contains the sentence doesn't count. The label
    // list is taken once, after the tab is opened, and holds as long as nothing rebuilds it.
    auto has = [&](const QString& t) {
        return std::any_of(labels.begin(), labels.end(), [&](Label* l) { return l->text() == t; });
    };
    EXPECT_TRUE(
        has(QStringLiteral("No harvesters deployed. Survey a resource, walk to a hotspot "
                           "and tap Place Harvester.")));
    EXPECT_TRUE(has(QStringLiteral("0 deployed")));
    EXPECT_TRUE(
        has(QStringLiteral("Buy a factory in the Market to mass-produce from blueprints.")));
}

TEST_F(OpsTabTest, OneHarvesterHasNoFilterCard) {
    const std::string uid = place("mineral");
    open();
    EXPECT_NE(find(QStringLiteral("service_all")), nullptr);
    // With a single harvester there is nothing to narrow down; the tests with two or more expect
    // this card.
    EXPECT_EQ(find(QStringLiteral("filter_card")), nullptr);
    EXPECT_EQ(tab->cards(), 1);
    ASSERT_NE(label("status_", uid), nullptr);
    EXPECT_EQ(label("status_", uid)->text(), QStringLiteral("No power"));
    EXPECT_EQ(label("status_", uid)->color(), UI::RED);
    EXPECT_EQ(label("hopper_", uid)->text(), QStringLiteral("Hopper 0 / 1500"));
    // A card that needs power has the button for it.
    EXPECT_NE(find(QString::fromStdString("power_" + uid)), nullptr);
}

TEST_F(OpsTabTest, AGeneratorCardHasNoPowerButton) {
    const std::string gen = place("energy");
    open();
    EXPECT_EQ(find(QString::fromStdString("power_" + gen)), nullptr);
    ASSERT_NE(label("supplies_", gen), nullptr);
    // The check stops at the bracket because what follows is a time left, which isn't the point
    // here. 200 cr is the maintenance a newly placed harvester starts with.
    EXPECT_TRUE(label("supplies_", gen)
                    ->text()
                    .startsWith(QStringLiteral("Power: n/a (generator)   Maint 200 cr (")));
    // A generator runs from the moment it is placed, before a tick, whereas an extractor without
    // power starts as "No power".
    EXPECT_EQ(label("status_", gen)->text(), QStringLiteral("Operating"));
    EXPECT_EQ(label("status_", gen)->color(), UI::GREEN);
}

TEST_F(OpsTabTest, LiveFiguresFollowTicksAndAFlagChangeRebuilds) {
    const std::string ore = place("mineral");
    const std::string gen = place("energy");
    // Power is written straight into the state, so the status still says "No power" until the game
    // next advances. That leaves a flag change for the first tick below.
    live(ore)->power = 1000;
    // BER 4 drains 8 cr an hour: 50 cr is just over the 6 hours that count as low.
    live(ore)->maint = 50;
    open();
    settle();
    save_shot(screen.get(), QStringLiteral("ops_two_harvesters"));
    ASSERT_NE(find(QStringLiteral("filter_card")), nullptr);
    Button* chip = find<Button>(QStringLiteral("chip_status_maint"));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->text(), QStringLiteral("Needs maint. 0"));
    EXPECT_FALSE(chip->isEnabled());
    // The first tick turns the powered extractor's status to "Operating": a new flag, a rebuild.
    int builds = tab->builds();
    game->advance(1);
    game->ticked.emit();
    end_frame();
    // Exactly one more build: the step must cause a rebuild, and must not cause several.
    EXPECT_EQ(tab->builds(), builds + 1);
    EXPECT_EQ(label("status_", ore)->text(), QStringLiteral("Operating"));
    builds = tab->builds();

    // Ten game minutes: the hopper grows in place, without a rebuild.
    game->advance(600);
    game->ticked.emit();
    end_frame();
    EXPECT_EQ(tab->builds(), builds);
    EXPECT_NE(label("hopper_", gen)->text(), QStringLiteral("Hopper 0 / 1500"));
    // 601 seconds at 8 cr an hour use about 1.34 cr, so 50 falls to about 48.66 and the label
    // shows the whole part, 48.
    EXPECT_TRUE(label("supplies_", ore)->text().contains(QStringLiteral("Maint 48 cr (")));

    // Another quarter hour takes the maintenance under six hours: the flags change.
    game->advance(900);
    // 1,501 seconds have now used about 3.34 cr. The 46.66 left last about 5.8 hours, under the
    // limit of 6.
    game->ticked.emit();
    end_frame();
    EXPECT_EQ(tab->builds(), builds + 1);
    // The rebuild may have replaced the chip, so the earlier pointer can't be relied on.
    chip = find<Button>(QStringLiteral("chip_status_maint"));
    ASSERT_NE(chip, nullptr);
    // Just the extractor counts: the generator still has nearly all of its 200 cr, about 25 hours'
    // worth.
    EXPECT_EQ(chip->text(), QStringLiteral("Needs maint. 1"));
    EXPECT_TRUE(chip->isEnabled());
}

TEST_F(OpsTabTest, FiltersCountAndClear) {
    const std::string a = place("mineral");
    const std::string b = place("mineral");
    const std::string g = place("energy");
    // A newly placed harvester is switched on, so one toggle makes b the single one that is off.
    game->harvesting.toggle_harvester(b);
    open();
    // Finds the chip afresh at each use, since choosing a filter can replace the chips along with
    // the cards.
    auto chip = [&](const char* name) { return find<Button>(QString::fromLatin1(name)); };
    ASSERT_NE(chip("chip_tool_all"), nullptr);
    EXPECT_EQ(chip("chip_tool_all")->text(), QStringLiteral("All 3"));
    EXPECT_EQ(chip("chip_tool_mineral")->text(), QStringLiteral("MIN 2"));
    EXPECT_EQ(chip("chip_tool_energy")->text(), QStringLiteral("NRG 1"));
    EXPECT_EQ(chip("chip_tool_flora"), nullptr);  // only tools someone has
    EXPECT_EQ(chip("chip_status_off")->text(), QStringLiteral("Off 1"));
    // A status that fits no harvester keeps its chip, disabled; a tool that nobody has gets no
    // chip at all, as the flora check above shows.
    EXPECT_FALSE(chip("chip_status_depleted")->isEnabled());
    settle();
    save_shot(screen.get(), QStringLiteral("ops_filters"));

    click(chip("chip_status_off"));
    EXPECT_EQ(tab->status_filter(), "off");
    EXPECT_EQ(tab->cards(), 1);
    EXPECT_NE(find(QString::fromStdString("card_" + b)), nullptr);
    // Counts under one filter follow the other: with "Off" chosen only one extractor passes.
    EXPECT_EQ(chip("chip_tool_mineral")->text(), QStringLiteral("MIN 1"));
    // The generator's tool chip stays at 0 instead of vanishing, because the generator is still
    // deployed and merely hidden by the other filter.
    EXPECT_EQ(chip("chip_tool_energy")->text(), QStringLiteral("NRG 0"));
    EXPECT_FALSE(chip("chip_tool_energy")->isEnabled());

    // Switching it back on leaves the chosen filter with nothing to show; the chosen chip stays
    // usable at 0.
    click(find(QString::fromStdString("toggle_" + b)));
    // b no longer counts as off, yet the filter isn't dropped by itself, so the list is empty
    // until the player clears it.
    EXPECT_EQ(tab->cards(), 0);
    ASSERT_NE(find<Label>(QStringLiteral("no_match")), nullptr);
    EXPECT_EQ(find<Label>(QStringLiteral("no_match"))->text(),
              QStringLiteral("No harvesters match these filters."));
    EXPECT_EQ(chip("chip_status_off")->text(), QStringLiteral("Off 0"));
    EXPECT_TRUE(chip("chip_status_off")->isEnabled());

    click(find(QStringLiteral("clear_filters")));
    EXPECT_EQ(tab->tool_filter(), "all");
    EXPECT_EQ(tab->status_filter(), "all");
    EXPECT_EQ(tab->cards(), 3);
    (void)a;
    (void)g;
}

TEST_F(OpsTabTest, RealTimeAtTimeScale12) {
    const std::string ore = place("mineral");
    live(ore)->maint = 192;  // 24 game hours at 8 cr an hour
    // Set before the tab opens, so that the first build already shows real time: 24 game hours at
    // 12 times speed are 2 real hours.
    game->set_time_scale(12);
    open();
    EXPECT_TRUE(label("supplies_", ore)->text().endsWith(QStringLiteral("Maint 192 cr (2h 00m)")))
        << label("supplies_", ore)->text().toStdString();

    click(find(QStringLiteral("service_all")));
    RowButton* day = in_modal<RowButton>(QStringLiteral("span_24"));
    ASSERT_NE(day, nullptr);
    // The title gives the span in game time first and the real time in brackets, 24 / 12 = 2
    // hours.
    EXPECT_EQ(day->title(), QStringLiteral("Top up to 1d 0h (2h 00m real time)"));
    RowButton* until = in_modal<RowButton>(QStringLiteral("span_until"));
    ASSERT_NE(until, nullptr);
    // How long a deposit lasts depends on the spawn that place() found, so the text after
    // "longest" is left unchecked.
    EXPECT_TRUE(
        until->title().startsWith(QStringLiteral("Top up until each deposit runs out (longest ")));
}

TEST_F(OpsTabTest, TheServiceDialogPlansEachSpanAndScope) {
    const std::string ore = place("mineral");
    const std::string gen = place("energy");
    (void)gen;
    open();
    click(find(QStringLiteral("service_all")));
    settle();
    save_shot(screen.get(), QStringLiteral("ops_service_dialog"));
    EXPECT_EQ(tab->scope(), "both");
    // No energy in stores: the extractor's power cannot be bought.
    RowButton* six = in_modal<RowButton>(QStringLiteral("span_6"));
    ASSERT_NE(six, nullptr);
    // The start of the subtitle names the power needed, which varies, so the check begins at the
    // fixed part.
    EXPECT_TRUE(six->subtitle().contains(QStringLiteral("power (you have 0)")));
    EXPECT_TRUE(six->subtitle().endsWith(QStringLiteral("Not Enough Energy")));

    // Maintenance alone: 200 cr of starter maintenance already covers 6 hours of both.
    click(in_modal(QStringLiteral("scope_maint")));
    EXPECT_EQ(tab->scope(), "maint");
    // Choosing a scope changes the rows, so the row is fetched again instead of reusing the
    // pointer from the "both" scope.
    six = in_modal<RowButton>(QStringLiteral("span_6"));
    ASSERT_NE(six, nullptr);
    // 200 cr at 8 cr an hour last 25 hours, well past 6, so there is nothing to buy and the row is
    // disabled.
    EXPECT_EQ(six->subtitle(), QStringLiteral("Already covered"));
    EXPECT_FALSE(six->isEnabled());
    RowButton* week = in_modal<RowButton>(QStringLiteral("span_168"));
    ASSERT_NE(week, nullptr);
    EXPECT_TRUE(week->isEnabled());
    // 168 hours at 8 cr an hour less the 200 held, for each of the two.
    EXPECT_EQ(week->subtitle(), QStringLiteral("2,288 cr maintenance"));

    const int64_t credits = state_of(*game).credits;
    click(week);
    EXPECT_EQ(screen->modal(), nullptr);
    // Each harvester needs 168 * 8 = 1,344 cr and holds 200, so 1,144 is paid for each and 2,288
    // for the two.
    EXPECT_EQ(state_of(*game).credits, credits - 2288);
    // The top-up fills to the span's full cost, 200 + 1,144 = 1,344, and doesn't add a whole week
    // on top of what was held.
    EXPECT_TRUE(label("supplies_", ore)->text().contains(QStringLiteral("Maint 1344 cr (")));
    // The scope stays chosen for the next time.
    EXPECT_EQ(tab->scope(), "maint");
}

TEST_F(OpsTabTest, MaintenanceAndPowerPickers) {
    const std::string ore = place("mineral");
    // 450 lies between the first two deposit amounts, so one row can be afforded and the other two
    // can't.
    state_of(*game).credits = 450;
    // An energy stack of 120 units.
    std::string energy;
    // The loop just takes the first live energy spawn; the ASSERT below catches an empty list,
    // which would leave the id blank.
    for (const ResourceSpawn& sp : game->world.active_spawns("kessra", "energy")) {
        energy = sp.id;
        break;
    }
    ASSERT_FALSE(energy.empty());
    game->world.add_resource(energy, 120);
    open();

    click(find(QString::fromStdString("maint_" + ore)));
    ASSERT_NE(screen->modal(), nullptr);
    EXPECT_EQ(in_modal<Label>(QStringLiteral("modal_title"))->text(),
              QStringLiteral("Maintenance (you have 450 cr)"));
    ASSERT_NE(modal_row(QStringLiteral("Deposit 100 cr")), nullptr);
    EXPECT_TRUE(modal_row(QStringLiteral("Deposit 100 cr"))->isEnabled());
    EXPECT_FALSE(modal_row(QStringLiteral("Deposit 500 cr"))->isEnabled());
    EXPECT_FALSE(modal_row(QStringLiteral("Deposit 2000 cr"))->isEnabled());
    click(modal_row(QStringLiteral("Deposit 100 cr")));
    EXPECT_EQ(state_of(*game).credits, 350);
    // The 200 cr it started with plus the 100 deposited.
    EXPECT_DOUBLE_EQ(live(ore)->maint, 300);

    click(find(QString::fromStdString("power_" + ore)));
    auto rows = modal_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0]->title().endsWith(QStringLiteral("]  120 units")));
    EXPECT_TRUE(rows[0]->subtitle().startsWith(QStringLiteral("PE ")));
    click(rows[0]);
    // Picking the stack moves on to a second list, the amounts, so the rows must be read again.
    rows = modal_rows();
    std::vector<QString> titles;
    for (RowButton* r : rows) titles.push_back(r->title());
    EXPECT_EQ(titles, (std::vector<QString>{QStringLiteral("Deposit 25 units"),
                                            QStringLiteral("Deposit 100 units"),
                                            QStringLiteral("Deposit all (120)")}));
    click(modal_row(QStringLiteral("Deposit 100 units")));
    EXPECT_EQ(game->world.units_of(energy), 20);
    // Compared with "at least" because a unit of energy can be worth more than one unit of power.
    EXPECT_GE(live(ore)->power, 100);
}

TEST_F(OpsTabTest, NoEnergyInStoresSaysWhereToGetIt) {
    const std::string ore = place("mineral");
    open();
    click(find(QString::fromStdString("power_" + ore)));
    ASSERT_NE(screen->modal(), nullptr);
    EXPECT_TRUE(modal_rows().empty());
    auto labels = screen->modal()->findChildren<Label*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](Label* l) {
        return l->text() == QStringLiteral(
                                "No energy resources in stores. Harvest Solar/Wind with "
                                "a Power Generator, or sample them in Survey (NRG).");
    }));
}

TEST_F(OpsTabTest, EmptyingUpdatesTheCardAndDueAutoPickupPacksUp) {
    const std::string ore = place("mineral");
    const std::string gen = place("energy");
    // A part unit, to show that emptying brings the label to 0 from a hopper that isn't a whole
    // number.
    live(ore)->hopper = 12.7;
    open();
    const int builds = tab->builds();
    click(find(QString::fromStdString("empty_" + ore)));
    // Emptying announces only the stores, yet the card shows the emptied hopper at once.
    EXPECT_EQ(label("hopper_", ore)->text(), QStringLiteral("Hopper 0 / 1500"));
    // The hopper label changed in place; a rebuild here would raise the count.
    EXPECT_EQ(tab->builds(), builds);

    // The generator's spawn ends and a tick switches it off; with auto pickup due, emptying
    // packs it up.
    const std::string spawn = live(gen)->spawn;
    // The spawn's id is copied first, as the harvester it is read from will be gone after the
    // pick-up.
    game->set_setting("auto_pickup", true);
    end_frame();
    // Sets the clock alone to 10 seconds past the spawn's end, without running the time between.
    // The hopper is then filled by hand, and the one-second advance is what lets the game notice
    // that the spawn is over.
    state_of(*game).game_time = game->world.find_spawn(spawn)->end + 10;
    live(gen)->hopper = 30.5;
    game->advance(1);
    game->ticked.emit();
    end_frame();
    Button* empty = find<Button>(QString::fromStdString("empty_" + gen));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("Empty + Pick up"));
    // Counted before the click, so that the test can show the packed harvester came back as one
    // more item.
    const std::size_t items = game->harvesting.harvester_items("energy").size();
    click(empty);
    // find_harvester answers with an empty harvester when the uid is no longer deployed.
    EXPECT_TRUE(game->harvesting.find_harvester(gen).empty());
    EXPECT_EQ(game->harvesting.harvester_items("energy").size(), items + 1);
    EXPECT_EQ(find(QString::fromStdString("card_" + gen)), nullptr);
}

TEST_F(OpsTabTest, DetailsTellWhereAndPickUp) {
    const std::string ore = place("mineral");
    // A copy, so the coordinates stay valid for the text check whatever happens to the deployed
    // harvester.
    const Harvester h = game->harvesting.find_harvester(ore);
    open();
    click(find(QString::fromStdString("more_" + ore)));
    ASSERT_NE(screen->modal(), nullptr);
    EXPECT_EQ(in_modal<Label>(QStringLiteral("modal_title"))->text(),
              QStringLiteral("Basic Ore Extractor"));
    QWidget* body = in_modal(QStringLiteral("dialog_body"));
    ASSERT_NE(body, nullptr);
    auto texts = body->findChildren<RichText*>();
    ASSERT_FALSE(texts.empty());
    EXPECT_TRUE(texts[0]->text().contains(
        QStringLiteral("Deployed at %1, %2 on Kessra.").arg(int(h.x)).arg(int(h.y))));

    // The button is found by its text. If none matches, pick stays null and click() reports it.
    Button* pick = nullptr;
    for (Button* b : screen->modal()->findChildren<Button*>())
        if (b->text() == QStringLiteral("Pick up harvester")) pick = b;
    click(pick);
    EXPECT_TRUE(state_of(*game).harvesters.empty());
    EXPECT_EQ(tab->cards(), 0);
}

TEST_F(OpsTabTest, ALongListFillsInItsCardsAsTheyScrollIntoView) {
    std::vector<std::string> uids;
    // Every third one, starting with the first, is a generator: 10 generators and 20 extractors.
    // The first uid is thus a generator and the last (29 % 3 = 2) an extractor.
    for (int i = 0; i < 30; ++i) uids.push_back(place(i % 3 ? "mineral" : "energy"));
    open();
    EXPECT_EQ(tab->cards(), 30);
    // cards() counts the harvesters listed, filled_cards() the cards really made; between 0 and 30
    // shows that the list is filled in part.
    EXPECT_LT(tab->filled_cards(), 30);
    EXPECT_GT(tab->filled_cards(), 0);
    EXPECT_EQ(find(QString::fromStdString("card_" + uids.back())), nullptr);

    QScrollArea* area = tab->scroll_area();
    ASSERT_NE(area, nullptr);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    end_frame();
    QWidget* last = find(QString::fromStdString("card_" + uids.back()));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isVisible());
    EXPECT_EQ(label("hopper_", uids.back())->text(), QStringLiteral("Hopper 0 / 1500"));
    // A filled card takes exactly the room its slot kept, so nothing below it moves.
    QWidget* first = find(QString::fromStdString("card_" + uids.front()));
    // The first card is still there after scrolling to the end, so a filled card isn't taken down
    // when it leaves the view.
    ASSERT_NE(first, nullptr);
    // Compares a generator's slot with an extractor's: they are equally high although the
    // generator has no power button. The next check ties the card's height to its slot.
    EXPECT_EQ(last->parentWidget()->height(), first->parentWidget()->height());
    EXPECT_EQ(last->height(), last->parentWidget()->height());
}

}  // namespace

namespace {

// A first session as a player would play it: from the starport walk out to a rich deposit,
// sample it, place the extractor there and the generator on an energy deposit, and watch both
// fill on Ops.
class FirstSession : public OpsTabTest {
  protected:
    SurveyTab* survey() { return dynamic_cast<SurveyTab*>(screen->tab_nodes.at("survey")); }

    // Picks the tool's spawn with the richest first hotspot and walks cell by cell to the
    // survey's peak until standing on it.
    std::string go_to_peak(const std::string& tool) {
        // Needs a screen, and leaves the spawn selected with the player standing on it, which is
        // what place_here() relies on.
        SurveyTab* s = survey();
        click(s->findChild<QWidget*>(QString::fromStdString("tool_" + tool)));
        const auto live = game->world.active_spawns(game->world.planet(), tool);
        EXPECT_FALSE(live.empty());
        // A function that returns a value can't use ASSERT, so it must leave by itself before the
        // end iterator would be dereferenced below.
        if (live.empty()) return {};
        // Ranks the spawns by their first hotspot alone, so the list of hotspots must not be
        // empty. On a tie the earlier spawn wins.
        auto best = std::max_element(live.begin(), live.end(), [](const auto& a, const auto& b) {
            return a.blobs.front()[3] < b.blobs.front()[3];
        });
        std::string id = best->id;
        click(s->findChild<QWidget*>(QString::fromStdString("spawn_" + id)));
        click(s->findChild<QWidget*>(QStringLiteral("range_1024")));
        // Each walk brings a new survey, whose peak may lie elsewhere, so the search repeats.
        // Twelve steps bound it; running out isn't a failure yet, as the finer range follows.
        for (int step = 0; step < 12; ++step) {
            if (s->position_text().contains(QStringLiteral("You're on the peak"))) break;
            SurveyMap* m = s->map();
            const int peak = SurveyMap::peak_index(m->survey().grid);
            // The grid is 9 cells wide, so the remainder and the quotient of the index name the
            // cell: 40 gives 4 and 4, the middle, and 12 gives 3 and 1. to_map() turns its world
            // position into the point to click.
            const QPointF at = m->to_map(m->cell_world(peak % 9, peak / 9));
            QTest::mouseClick(m, Qt::LeftButton, {}, at.toPoint());
            EXPECT_TRUE(s->walking());
            // The next step reads the survey again, so it must wait until the walk is over.
            EXPECT_TRUE(wait_until([&] { return !s->walking(); }));
        }
        // Close in at the finest range.
        click(s->findChild<QWidget*>(QStringLiteral("range_256")));
        for (int step = 0; step < 6; ++step) {
            if (s->position_text().contains(QStringLiteral("You're on the peak"))) break;
            SurveyMap* m = s->map();
            const int peak = SurveyMap::peak_index(m->survey().grid);
            // Walks by a direct call here, while the loop above clicks the map as a player would.
            s->walk_to(m->cell_world(peak % 9, peak / 9));
            EXPECT_TRUE(wait_until([&] { return !s->walking(); }));
        }
        // Both loops can end by running out of steps, so arrival is checked once more; the
        // position text is printed if it failed.
        EXPECT_TRUE(s->position_text().contains(QStringLiteral("You're on the peak")))
            << s->position_text().toStdString();
        return id;
    }

    void place_here() {
        click(survey()->place_button());
        auto rows = modal_rows();
        // The test adds no harvester itself, so the new game must supply one that suits the
        // selected spawn. A failure here leaves just this helper.
        ASSERT_EQ(rows.size(), 1u);
        click(rows[0]);
    }
};

TEST_F(FirstSession, SurveyWalkSamplePlaceAndCollect) {
    make_game();
    make_screen({720, 1280}, false);
    SurveyTab* s = survey();
    const std::string ore = go_to_peak("mineral");
    save_shot(screen.get(), QStringLiteral("play_on_the_peak"));
    const double conc = [&] {
        const ResourceSpawn* sp = game->world.find_spawn(ore);
        // Measured where the player stands, against the same limit of 20 that place() uses for
        // good ground.
        return game->world.concentration(*sp, game->world.pos().x, game->world.pos().y);
    }();
    EXPECT_GT(conc, 20.0);

    // A few beats of sampling, quickened.
    s->sample_timer()->setInterval(30);
    // Taken before sampling starts, so the wait below ends at the first units gained.
    const int before = game->world.units_of(ore);
    click(s->sample_button());
    ASSERT_TRUE(wait_until([&] { return game->world.units_of(ore) > before; }));
    // The same button stops sampling. Without this the sampler would go on adding ore while the
    // test walks on.
    click(s->sample_button());
    EXPECT_FALSE(s->sampling());
    EXPECT_GT(game->world.units_of(ore), 0);
    EXPECT_GT(state_of(*game).survey_xp, 0);

    place_here();
    ASSERT_EQ(state_of(*game).harvesters.size(), 1u);
    const std::string ext = state_of(*game).harvesters[0].uid;
    EXPECT_EQ(state_of(*game).harvesters[0].status.name(), "No power");

    go_to_peak("energy");
    place_here();
    ASSERT_EQ(state_of(*game).harvesters.size(), 2u);
    // Harvesters are appended in the order they are placed, so index 1 is the generator.
    const std::string gen = state_of(*game).harvesters[1].uid;
    save_shot(screen.get(), QStringLiteral("play_generator_placed"));

    screen->show_tab("ops");
    end_frame();
    // open() would make another screen, so tab is set here on the screen already in use, and
    // find() and label() work from now on.
    tab = dynamic_cast<OpsTab*>(screen->tab_nodes.at("ops"));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->cards(), 2);
    EXPECT_EQ(label("status_", ext)->text(), QStringLiteral("No power"));
    EXPECT_EQ(label("status_", gen)->text(), QStringLiteral("Operating"));

    // Two game hours: the generator fills, the extractor waits for power.
    game->advance(7200);
    game->ticked.emit();
    end_frame();
    // Must be read before the hopper is emptied. The label and the stores deal in whole units, so
    // the fraction is cut off.
    const int made = static_cast<int>(game->harvesting.find_harvester(gen).hopper);
    EXPECT_GT(made, 10);
    EXPECT_EQ(label("hopper_", gen)->text(), QStringLiteral("Hopper %1 / 1500").arg(made));
    EXPECT_EQ(label("hopper_", ext)->text(), QStringLiteral("Hopper 0 / 1500"));

    // The generator's output powers the extractor.
    click(find(QString::fromStdString("empty_" + gen)));
    const std::string energy = game->harvesting.find_harvester(gen).spawn;
    EXPECT_EQ(game->world.units_of(energy), made);
    click(find(QString::fromStdString("power_" + ext)));
    // Nothing but the generator's output is in the energy stores, so there is one stack to choose.
    ASSERT_EQ(modal_rows().size(), 1u);
    click(modal_rows()[0]);
    ASSERT_NE(modal_row(QStringLiteral("Deposit all (%1)").arg(made)), nullptr);
    click(modal_row(QStringLiteral("Deposit all (%1)").arg(made)));
    EXPECT_EQ(game->world.units_of(energy), 0);
    // The extractor started without power, so more power than units put in means that a unit is
    // worth over one.
    EXPECT_GT(game->harvesting.find_harvester(ext).power, made);

    game->advance(3600);
    game->ticked.emit();
    end_frame();
    EXPECT_EQ(label("status_", ext)->text(), QStringLiteral("Operating"));
    settle();
    save_shot(screen.get(), QStringLiteral("play_ops_filling"));
    // The stores still hold the sampled ore, so the check below is on the sum and not on the
    // hopper's yield alone.
    const int ore_before = game->world.units_of(ore);
    const int ore_made = static_cast<int>(game->harvesting.find_harvester(ext).hopper);
    EXPECT_GT(ore_made, 0);
    click(find(QString::fromStdString("empty_" + ext)));
    EXPECT_EQ(game->world.units_of(ore), ore_before + ore_made);
    EXPECT_EQ(label("hopper_", ext)->text(), QStringLiteral("Hopper 0 / 1500"));
}

}  // namespace
