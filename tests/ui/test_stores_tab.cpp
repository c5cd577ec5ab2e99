// The Stores tab on the offscreen platform: stacks grouped by class, items, blueprints, their
// detail dialogs, and rows that are built only as they near the screen.

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "kit/ui.h"
#include "screens/stores_tab.h"
#include "ui_fixture.h"

namespace {

// Drives the stores tab of a real game screen by mouse clicks and checks both what it shows and
// what the game state holds afterwards. A test usually seeds the game first, then opens the tab,
// picks a section and looks widgets up by object name, such as a prefix followed by a stack's or
// item's id. Clicks go through a helper that also ends the frame, so the checks after it see the
// updated screen and any dialog it opened. The game, the screen and the tab pointer are shared
// through the fixture, and the lookup helpers need the tab to have been opened first.
class StoresTabTest : public UiFixture {
  protected:
    // Makes a game only when the test has none yet, so stacks, items or blueprints put into the
    // state beforehand are kept and are there when the tab is built.
    StoresTab* open(QSize size = {720, 1280}) {
        if (!game) make_game();
        make_screen(size, false);
        screen->show_tab("stores");
        end_frame();
        tab = dynamic_cast<StoresTab*>(screen->tab_nodes.at("stores"));
        // An ASSERT cannot be used in a function that returns a value, so a failed cast is
        // recorded here and the null pointer is still returned.
        EXPECT_NE(tab, nullptr);
        return tab;
    }
    template <class W = QWidget>
    W* find(const QString& name) {
        // Searches the whole tree below the tab and gives null when no widget of that type has the
        // name; tests use this to check that a row is gone.
        return tab->findChild<W*>(name);
    }
    void click(QWidget* w) {
        // A null widget ends only this helper, not the calling test, which records the failure and
        // runs on.
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        end_frame();
    }
    void section(const char* key) {
        click(find(QStringLiteral("section_") + QString::fromLatin1(key)));
    }
    QStringList captions() {
        QStringList out;
        for (Label* l : tab->findChildren<Label*>(QStringLiteral("caption"))) out << l->text();
        return out;
    }
    // Matches the whole caption exactly and gives null both when no dialog is open and when the
    // open one has no such button.
    QWidget* modal_button(const QString& text) {
        if (!screen->modal()) return nullptr;
        for (Button* b : screen->modal()->findChildren<Button*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // The first spawn of the class in the state, given `units` units.
    std::string stack_of(const std::string& cls, int units) {
        GameState& s = state_of(*game);
        for (const auto& [id, sp] : s.spawns) {
            // Spawns that already have an inventory entry are passed over, so a second call for
            // the same class gives another spawn instead of overwriting the first stack.
            if (sp.cls != cls || s.inventory.count(id)) continue;
            // Writes the units straight into the state, so call it before open() for the rows to
            // be built from them.
            s.inventory[id] = units;
            return id;
        }
        // Marks the test as failed without leaving it; the caller goes on with an empty id.
        ADD_FAILURE() << "no spawn of " << cls;
        return {};
    }

    StoresTab* tab = nullptr;
};

}  // namespace

TEST_F(StoresTabTest, ANewGameHoldsTheStartingLoadout) {
    open();
    EXPECT_EQ(tab->section(), "res");
    EXPECT_EQ(find<Label>(QStringLiteral("stores_empty"))->text(),
              QStringLiteral("Nothing yet. Sample or harvest resources in Survey."));
    // The lambda is called on the spot so that the collected list can be const.
    const QStringList head = [&] {
        QStringList out;
        for (Label* l : find(QStringLiteral("stores_header"))->findChildren<Label*>())
            out << l->text();
        return out;
    }();
    EXPECT_EQ(head,
              (QStringList{QStringLiteral("Resources"), QStringLiteral("0 stacks, 0 units")}));

    section("items");
    QStringList titles;
    for (RowButton* r : tab->findChildren<RowButton*>()) titles << r->title();
    // Must stop the test on a mismatch, since the lines below index the list.
    ASSERT_EQ(titles.size(), 4);
    EXPECT_EQ(titles[0], QStringLiteral("Survival Knife  x1   Q30  [EQUIPPED]"));
    EXPECT_EQ(titles[1], QStringLiteral("Basic Stimpack  x5   Q30"));
    EXPECT_TRUE(titles[2].startsWith(QStringLiteral("Basic Ore Extractor  x1")));
    EXPECT_TRUE(titles[3].startsWith(QStringLiteral("Basic Power Generator  x1")));
    // The rows follow the order of the state's items here, so the first item and the first row are
    // both the knife.
    const Item& knife = game->state().items.front();
    EXPECT_EQ(tab->findChildren<RowButton*>().front()->subtitle(),
              QString::fromStdString(game->crafting.item_stats_text(knife)) +
                  QStringLiteral("  -  Weapon  -  ~40 cr each"));
}

TEST_F(StoresTabTest, StacksAreGroupedByTheFirstTwoLevelsOfTheirClass) {
    make_game();
    const std::string iron = stack_of("iron", 10);
    // A count above 999 is needed to show the thousands separator: 1234 must read "1,234 units".
    const std::string copper = stack_of("copper", 1234);
    stack_of("water", 5);
    open();
    // Three stacks give two captions, because iron and copper share their first two class levels
    // and water differs in the second.
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Inorganic > Metal"),
                                       QStringLiteral("Inorganic > Water")}));
    EXPECT_EQ(StoresTab::group_caption("Organic"), "Organic");
    EXPECT_EQ(StoresTab::group_caption("Organic > Creature Resources > Meat"),
              "Organic > Creature Resources");
    RowButton* row = find<RowButton>(QStringLiteral("stack_") + QString::fromStdString(copper));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->title().endsWith(QStringLiteral("  1,234 units")));
    EXPECT_EQ(row->subtitle(),
              QString::fromStdString(game->world.attr_line(*game->world.find_spawn(copper))));
    EXPECT_NE(find(QStringLiteral("stack_") + QString::fromStdString(iron)), nullptr);
}

TEST_F(StoresTabTest, ADespawnedStackIsMarkedIrreplaceable) {
    make_game();
    const std::string id = stack_of("iron", 40);
    // An end one unit before the current game time makes the deposit count as over while its 40
    // units stay in the inventory.
    state_of(*game).spawns[id].end = game->gt() - 1;
    open();
    RowButton* row = find<RowButton>(QStringLiteral("stack_") + QString::fromStdString(id));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->title().endsWith(QStringLiteral("40 units  (despawned)")));
    click(row);
    ASSERT_NE(screen->modal(), nullptr);
    const QString body = screen->modal()
                             ->findChild<QWidget*>(QStringLiteral("dialog_body"))
                             ->findChild<QLabel*>()
                             ->text();
    EXPECT_TRUE(body.contains(QStringLiteral("This stack is irreplaceable.")));
    // One row per attribute of the class, each with a bar marked at the class's upper bound.
    const auto attrs = game->db.attrs_of("iron");
    const auto bars = screen->modal()->findChildren<StatBar*>();
    ASSERT_EQ(bars.size(), static_cast<qsizetype>(attrs.size()));
    // The first bar belongs to the first attribute of the class. Bounds are kept on a scale of
    // 1000 and the bar's cap as a fraction, so a bound of 800 would give a cap of 0.8.
    const AttrRange oq = game->db.CLASSES.at("iron").attrs.at(attrs.front());
    EXPECT_DOUBLE_EQ(bars.front()->cap(), oq.high / 1000.0);

    // Discarding 100 of a stack of 40 takes it all, once the player has said so: the dialog
    // that asks says what goes and that it never comes back, and its button is red.
    click(modal_button(QStringLiteral("Discard 100 units")));
    // Nothing is taken yet: this click only replaced the dialog with the one that asks.
    EXPECT_EQ(game->world.units_of(id), 40);
    const QString ask = screen->modal()
                            ->findChild<QWidget*>(QStringLiteral("dialog_body"))
                            ->findChild<QLabel*>()
                            ->text();
    EXPECT_TRUE(ask.contains(QStringLiteral("All 40 units"))) << ask.toStdString();
    EXPECT_TRUE(ask.contains(QStringLiteral("can never be had again"))) << ask.toStdString();
    // The cast leaves a null pointer null, so the check on the next line still catches a missing
    // button.
    auto* sure = static_cast<Button*>(modal_button(QStringLiteral("Discard 40 units")));
    ASSERT_NE(sure, nullptr);
    EXPECT_EQ(sure->face(Button::normal).border, UI::darkened(UI::RED, 0.1));
    click(sure);
    EXPECT_EQ(game->world.units_of(id), 0);
    EXPECT_EQ(screen->modal(), nullptr);
    // A stack that reaches zero units loses its row as well as its units.
    EXPECT_EQ(find(QStringLiteral("stack_") + QString::fromStdString(id)), nullptr);
}

TEST_F(StoresTabTest, DiscardingTakesAHundredOrTheWholeStack) {
    make_game();
    const std::string id = stack_of("iron", 250);
    open();
    click(find(QStringLiteral("stack_") + QString::fromStdString(id)));
    click(modal_button(QStringLiteral("Discard 100 units")));
    EXPECT_EQ(game->world.units_of(id), 150);
    // The row is looked up afresh, because the discard changed the stack and the list may have
    // been rebuilt.
    click(find(QStringLiteral("stack_") + QString::fromStdString(id)));
    // A hundred of a live deposit's stack go at once; the whole stack only after asking.
    click(modal_button(QStringLiteral("Discard entire stack")));
    EXPECT_EQ(game->world.units_of(id), 150);
    // The confirming button names what is left, 250 - 100 = 150, not the size the stack began
    // with.
    click(modal_button(QStringLiteral("Discard 150 units")));
    EXPECT_EQ(game->world.units_of(id), 0);
}

TEST_F(StoresTabTest, OnlyGearThatIsNotWornOffersEquip) {
    make_game();
    const std::string carbine = game->items.add_item(game->market.make_basic_gear("carbine")).uid;
    const std::string knife = game->state().equip.at("weapon");
    // Relies on the order of the starting loadout, in which the stimpacks come second, after the
    // knife.
    const std::string stims = game->state().items[1].uid;
    open();
    section("items");
    struct Case {
        std::string uid;
        bool equip;
    };
    // The knife is gear but already worn, the stimpacks are not gear, and the carbine is gear
    // lying unused; only the last may offer the button.
    for (const Case& c : {Case{knife, false}, Case{stims, false}, Case{carbine, true}}) {
        SCOPED_TRACE(c.uid);
        tab->open_item(c.uid);
        end_frame();
        ASSERT_NE(screen->modal(), nullptr);
        EXPECT_EQ(modal_button(QStringLiteral("Equip")) != nullptr, c.equip);
        // Closes each dialog before the next case, so a button left from the previous item cannot
        // be found by mistake.
        screen->close_modal();
        end_frame();
    }
    tab->open_item(carbine);
    end_frame();
    click(modal_button(QStringLiteral("Equip")));
    // The weapon slot held the knife until now, so this also shows that equipping replaces what
    // was worn.
    EXPECT_EQ(game->state().equip.at("weapon"), carbine);
    RowButton* row = find<RowButton>(QStringLiteral("item_") + QString::fromStdString(carbine));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->title().endsWith(QStringLiteral("[EQUIPPED]")));
}

TEST_F(StoresTabTest, ACraftedItemShowsItsPropertiesAsBars) {
    make_game();
    Item plate;
    plate.name = "Alloy Plate";
    plate.kind = ItemKind::component;
    plate.schem = "alloy_plate";
    plate.value = 40;
    plate.quality = 0.6;
    // Only one property is set. 0.73 must show as 73%, while the schematic's others are left out
    // on purpose to test the 0% case.
    plate.props = {{"dur", 0.73}};
    const std::string uid = game->items.add_item(plate).uid;
    open();
    section("items");
    tab->open_item(uid);
    end_frame();
    ASSERT_NE(screen->modal(), nullptr);
    const auto& props = game->db.schem("alloy_plate").props;
    const auto bars = screen->modal()->findChildren<StatBar*>();
    // The number of bars follows the schematic's properties, not the single one stored on the
    // item.
    ASSERT_EQ(bars.size(), static_cast<qsizetype>(props.size()));
    QStringList texts;
    for (QWidget* row :
         screen->modal()->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^prop_"))))
        for (Label* l : row->findChildren<Label*>()) texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Durability 73%")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Workability 0%")));  // a property it lacks
}

TEST_F(StoresTabTest, BlueprintsSayWhatIsShortAndCanBeDeleted) {
    make_game();
    const std::string id = stack_of("iron", 3);
    Blueprint bp;
    bp.id = game->new_id("b");
    bp.schem = "alloy_plate";
    bp.name = "Alloy Plate (Q64)";
    // The blueprint wants 20 units of a stack holding 3 and two wirings the new game does not
    // have, so it cannot be built and the "Short:" line must appear.
    bp.choices = {{"res", id, "", 20}, {"comp", "", "conductive_wiring", 2}};
    state_of(*game).blueprints.push_back(bp);
    open();
    section("bp");
    RowButton* row = find<RowButton>(QStringLiteral("bp_") + QString::fromStdString(bp.id));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->title(), QStringLiteral("Alloy Plate (Q64)"));
    const QStringList lines = row->subtitle().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("20 %1, 2x Conductive Wiring")
                            .arg(QString::fromStdString(game->world.find_spawn(id)->name)));
    EXPECT_EQ(lines[1], QStringLiteral("Short: ") +
                            QString::fromStdString(game->crafting.blueprint_missing(bp)));

    click(row);
    click(modal_button(QStringLiteral("Delete")));
    EXPECT_TRUE(game->state().blueprints.empty());
    // Compares only the first 28 characters, which is the exact length of the expected text, so
    // the rest of the hint may change freely.
    EXPECT_EQ(find<Label>(QStringLiteral("stores_empty"))->text().left(28),
              QStringLiteral("Choose 'Finish + Blueprint' "));
}

TEST_F(StoresTabTest, RowsAreBuiltAsTheyNearTheScreen) {
    make_game();
    for (int i = 0; i < 300; ++i) {
        Item it;
        it.name = "Crate " + std::to_string(i);
        it.kind = ItemKind::item;
        it.value = i;
        game->items.add_item(it, false);
    }
    open();
    section("items");
    const int rows = tab->rows();
    // The 300 crates come on top of the 4 items of the starting loadout.
    EXPECT_EQ(rows, 304);
    // Fewer than 152 of the 304 rows may be built. The bound is loose so that it does not depend
    // on exactly how many fit on the screen.
    EXPECT_LT(tab->filled_rows(), rows / 2);
    QScrollArea* area = tab->scroll_area();
    ASSERT_NE(area, nullptr);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    end_frame();
    // The last row is built once it is in view, and each row stands at its slot's place.
    const std::string last = game->state().items.back().uid;
    RowButton* row = find<RowButton>(QStringLiteral("item_") + QString::fromStdString(last));
    ASSERT_NE(row, nullptr);
    // A widget scrolled out of sight has an empty visible region, so this proves the row is in
    // view and not merely built.
    EXPECT_TRUE(row->visibleRegion().boundingRect().height() > 0);
    EXPECT_EQ(row->height(), tab->findChildren<RowButton*>().front()->height());

    // A rebuild (a discard, a harvest) keeps the place, builds the rows there and leaves the top
    // of the list, screens away, unbuilt; only the first row, which gives the others their
    // height, is made at once.
    const int place = area->verticalScrollBar()->value();
    tab->refresh();
    end_frame();
    // The scroll area is fetched again, so the check holds even if the refresh replaced it.
    area = tab->scroll_area();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->verticalScrollBar()->value(), place);
    EXPECT_NE(find(QStringLiteral("item_") + QString::fromStdString(last)), nullptr);
    // Item 10 lies near the top, far from the kept place at the bottom, yet is not the first row,
    // which is built in any case.
    const std::string early = game->state().items[10].uid;
    EXPECT_EQ(find(QStringLiteral("item_") + QString::fromStdString(early)), nullptr);
    EXPECT_LT(tab->filled_rows(), rows / 2);
}
