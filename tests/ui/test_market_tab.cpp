// The Market tab on the offscreen platform: the settlement and wilds views, the three sections and
// their cards, price notes, the demand board, a long sell list whose cards are built as they near
// the view, and a trade loop played through with the top bar.

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "kit/ui.h"
#include "screens/market_tab.h"
#include "ui_fixture.h"

namespace {

// Drives a real game and screen together and compares what the Market tab shows with what the
// game's state holds. A test may call make_game first to arrange state, then open to build the
// screen and fetch the tab, and only then use the lookups, which all search below that tab.
// Changes made straight on the game reach the widgets when a frame is ended, so the walking and
// clicking helpers each end one. Widgets are looked up again by object name after such a step,
// because a rebuild can replace them.
class MarketTabTest : public UiFixture {
  protected:
    // Keeps a game the test has already made, so state set up beforehand survives, and makes one
    // only if there is none. The check is an EXPECT because ASSERT macros can only be used in
    // functions returning void; a tab of the wrong type therefore comes back as null.
    MarketTab* open(QSize size = {720, 1280}) {
        if (!game) make_game();
        make_screen(size, false);
        screen->show_tab("market");
        end_frame();
        tab = dynamic_cast<MarketTab*>(screen->tab_nodes.at("market"));
        EXPECT_NE(tab, nullptr);
        return tab;
    }

    // Stands the player at a settlement's centre and tells the screens, as a walk would.
    void stand_in(const std::string& planet, const std::string& id) {
        // An ASSERT here leaves only this helper, not the calling test, which goes on with the
        // player where they were.
        const Settlement* st = game->db.settlement(planet, id);
        ASSERT_NE(st, nullptr);
        // walk_to is given bare coordinates, so the planet has to be in the state before the walk.
        state_of(*game).planet = planet;
        game->world.walk_to({st->x, st->y});
        end_frame();
    }
    void stand_in_wilds() {
        state_of(*game).planet = "kessra";
        game->world.walk_to({-5500, -5500});
        end_frame();
    }
    // The key is the tail of the button's object name: "sell", "buy" or "res" give section_sell,
    // section_buy and section_res. The chosen section stays open when the player walks to another
    // settlement.
    void section(const char* key) {
        click(find<Button>(QStringLiteral("section_") + QString::fromLatin1(key)));
    }

    // Matches the exact object name at any depth under the tab and gives null when nothing of type
    // W has it, which the tests use to prove that a card or button is absent. Dialogs are reached
    // through modal_button instead.
    template <class W = QWidget>
    W* find(const QString& name) {
        return tab->findChild<W*>(name);
    }
    // The captions of every enabled or disabled button inside a card, in order.
    QStringList buttons_in(const QString& card) {
        // A missing card and a card without buttons both give an empty list, so absence is tested
        // with find instead.
        QStringList out;
        QWidget* c = find(card);
        if (!c) return out;
        for (Button* b : c->findChildren<Button*>()) out << b->text();
        return out;
    }
    QStringList labels_in(QWidget* w) {
        QStringList out;
        if (!w) return out;
        for (Label* l : w->findChildren<Label*>()) out << l->text();
        return out;
    }
    // Sends a left click to the middle of the widget and ends a frame so that the result is on
    // screen for the next check. Pointers to widgets found before the click should not be used
    // after it.
    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        // A disabled widget ignores the mouse, so without this check the failure would only
        // surface later as a sale or purchase that never happened.
        ASSERT_TRUE(w->isEnabled());
        QTest::mouseClick(w, Qt::LeftButton);
        end_frame();
    }
    // The caption must match in full, including any unit count in it. With no dialog open or no
    // such button the result is null, which click then reports.
    QWidget* modal_button(const QString& text) {
        if (!screen->modal()) return nullptr;
        for (Button* b : screen->modal()->findChildren<Button*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // Reads the text in the top bar, not the balance in the state, so comparing it also proves
    // that the bar was refreshed after a trade.
    QString credits() const { return screen->credits_label()->text(); }
    // Returns the first match as a pointer into the game's own item list. Buying and selling
    // change that list, so call this again after each trade instead of keeping the pointer.
    const Item* item_named(const std::string& name) const {
        for (const Item& it : game->state().items)
            if (it.name == name) return &it;
        return nullptr;
    }

    // Null until open has run, and owned by the screen's side; the lookups dereference it without
    // a check.
    MarketTab* tab = nullptr;
};

}  // namespace

TEST_F(MarketTabTest, ACityShowsItsVendorsAndTheirSpecialties) {
    open();
    ASSERT_NE(find<Label>(QStringLiteral("market_name")), nullptr);
    EXPECT_EQ(find<Label>(QStringLiteral("market_name"))->text(), QStringLiteral("Port Halvek"));
    EXPECT_EQ(find<Label>(QStringLiteral("market_type"))->text(), QStringLiteral("CITY"));
    EXPECT_EQ(find<Label>(QStringLiteral("vendor_bazaar"))->text(),
              QString::fromUtf8("Grand Bazaar  \xC2\xB7  buys anything"));
    EXPECT_EQ(find<Label>(QStringLiteral("vendor_shipwright"))->text(),
              QString::fromUtf8("Shipwright's Office  \xC2\xB7  pays +10% item, +20% ship, +20% "
                                "ordnance; sells gear"));
    // No section button has been pressed yet, so this pins the section the tab starts in.
    EXPECT_EQ(tab->section(), "sell");
    // The knife, the stimpacks and the two harvesters, each with its card.
    EXPECT_EQ(tab->findChildren<Panel*>(QRegularExpression(QStringLiteral("^item_"))).size(), 4);
}

// Follows one carbine through three settlements. Port Halvek pays the plain 700; Sunscar pays 700
// x 1.35 = 945, shown as a gain of 35%; Dustwell pays 700 x 0.85 = 595, shown as 85% of the price.
// Only the gain turns the note green.
TEST_F(MarketTabTest, PriceNotesSayHowFarTheRateHereMovesThePrice) {
    make_game();
    // The uid is copied out as a string, as it names the price label at every stop of the loop.
    const std::string uid = game->items.add_item(game->market.make_basic_gear("carbine")).uid;
    open();
    struct Case {
        const char* settlement;
        const char* text;
        QColor colour;
    };
    const Case cases[] = {
        {"sunscar", "945 cr each  (+35% here)", UI::GREEN},
        {"dustwell", "595 cr each  (85% here)", UI::ACCENT},
        {"port_halvek", "700 cr each", UI::ACCENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settlement);
        stand_in("kessra", c.settlement);
        Label* price = find<Label>(QStringLiteral("price_") + QString::fromStdString(uid));
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(price->color(), c.colour);
    }
    // An outpost with only an Armorer has no buyer for a harvester: no price and no buttons.
    stand_in("kessra", "sunscar");
    const std::string harv = game->harvesting.harvester_items("mineral").front().uid;
    EXPECT_EQ(find<Label>(QStringLiteral("price_") + QString::fromStdString(harv))->text(),
              QStringLiteral("No buyer for harvester here"));
    EXPECT_EQ(find(QStringLiteral("sell1_") + QString::fromStdString(harv)), nullptr);
}

// The two stacks sit on either side of the limit: 100 units get no "Sell 100" button, 101 units
// do.
TEST_F(MarketTabTest, SellOneHundredShowsOnlyAboveOneHundredUnits) {
    make_game();
    GameState& s = state_of(*game);
    const std::string a = s.spawns.begin()->first;
    const std::string b = std::next(s.spawns.begin())->first;
    s.inventory[a] = 100;
    s.inventory[b] = 101;
    open();
    section("res");
    EXPECT_EQ(find(QStringLiteral("sell100_") + QString::fromStdString(a)), nullptr);
    EXPECT_NE(find(QStringLiteral("sell100_") + QString::fromStdString(b)), nullptr);
    EXPECT_EQ(find<Label>(QStringLiteral("resource_rate"))->text(),
              QString::fromUtf8("RESOURCES SELL AT 100% OF BROKER PRICE HERE  \xC2\xB7  PRICE "
                                "SCALES WITH OQ"));
    // The button's figure is what the sale pays.
    const QString all =
        find<Button>(QStringLiteral("sellallres_") + QString::fromStdString(b))->text();
    // The quote is for the whole stack of 101 units, taken from the same market call that prices a
    // sale.
    EXPECT_EQ(all,
              QStringLiteral("Sell all (%1 cr)").arg(game->market.resource_sale_total(b, 101)));

    // No section is clicked here: the resources section chosen earlier is still open after the
    // walk, and the outpost lists the stack too.
    stand_in("kessra", "sunscar");
    EXPECT_NE(find(QStringLiteral("stack_") + QString::fromStdString(b)), nullptr);
    stand_in("kessra", "tamar");
    section("buy");
    section("res");
    // The first 22 characters end just after the percent sign and its space, so the check covers
    // the rate and leaves the rest of the line alone.
    EXPECT_EQ(find<Label>(QStringLiteral("resource_rate"))->text().left(22),
              QStringLiteral("RESOURCES SELL AT 80% "));
}

// Walks from place to place with the buy section open and compares the captions, in their order,
// with what each settlement stocks.
TEST_F(MarketTabTest, EachSettlementOffersItsOwnGoods) {
    make_game();
    // With an empty purse each priced button must be disabled, which makes the later switch to
    // "free_buy" visible as a change in the same buttons.
    state_of(*game).credits = 0;
    open();
    stand_in("kessra", "tamar");
    section("buy");
    // The extra parentheses around the expected list keep the commas inside its braces from being
    // read as separate macro arguments.
    EXPECT_EQ(buttons_in(QStringLiteral("card_harvesters")),
              (QStringList{QStringLiteral("Ore Extractor  -  1,500 cr"),
                           QStringLiteral("Power Generator  -  1,500 cr")}));
    // The hint names the box and profession the Craft screen shows, not a level it never does.
    QStringList hints;
    for (Label* l : find(QStringLiteral("card_harvesters"))->findChildren<Label*>())
        hints << l->text();
    EXPECT_TRUE(hints.contains(QStringLiteral("BER %1, hopper %2. Crafted ones (Artisan: "
                                              "Engineering IV) can be far better.")
                                   .arg(Harvesting::BASIC_HARVESTER.ber)
                                   .arg(Harvesting::BASIC_HARVESTER.hopper_cap)))
        << hints.join(u'|').toStdString();
    EXPECT_EQ(find(QStringLiteral("card_hunting")), nullptr);
    EXPECT_EQ(find(QStringLiteral("card_factory")), nullptr);

    stand_in("kessra", "sunscar");
    EXPECT_EQ(buttons_in(QStringLiteral("card_hunting")),
              QStringList{QStringLiteral("Basic Stimpack x5 (heals 110)  -  300 cr")});
    const QStringList gear = buttons_in(QStringLiteral("card_work_gear"));
    ASSERT_EQ(gear.size(), 4);
    const char* order[] = {"Field Cap (", "Work Gloves (", "Canvas Work Pants (", "Trail Boots ("};
    // Only the start of each caption is compared, up to the opening bracket, so the order of the
    // four pieces is fixed while the figures after it are not.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(gear[i].startsWith(QString::fromLatin1(order[i]))) << i;
    EXPECT_FALSE(find<Button>(QStringLiteral("buy_field_cap"))->isEnabled());  // 0 credits

    stand_in("kessra", "port_halvek");
    EXPECT_EQ(
        buttons_in(QStringLiteral("card_hunting")),
        (QStringList{QStringLiteral("Frontier Carbine (34-62 dmg)  -  2,500 cr"),
                     QStringLiteral("Hardwood Cudgel (16-32, Blunt)  -  250 cr"),
                     QString::fromUtf8("Frontier Slug Pistol (20-34, Piercing \xC2\xB7 Rapid)  "
                                       "-  1,400 cr"),
                     QStringLiteral("Basic Stimpack x5 (heals 110)  -  300 cr")}));
    EXPECT_EQ(buttons_in(QStringLiteral("card_factory")),
              QStringList{QStringLiteral("Build Factory  -  6,000 cr")});
    EXPECT_EQ(buttons_in(QStringLiteral("card_ships")),
              (QStringList{QStringLiteral("Surplus Starfighter  -  3,500 cr"),
                           QStringLiteral("Surplus Torpedo x5  -  600 cr")}));
    EXPECT_EQ(find(QStringLiteral("card_work_gear")), nullptr);
    for (Button* b : tab->findChildren<Button*>(QRegularExpression(QStringLiteral("^buy_"))))
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();

    // Under "free_buy" every purchase is open, credits or not.
    game->dev_set(DevKey::free_buy, true);
    end_frame();
    for (Button* b : tab->findChildren<Button*>(QRegularExpression(QStringLiteral("^buy_"))))
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();

    stand_in("kessra", "dustwell");
    EXPECT_EQ(find(QStringLiteral("card_harvesters")), nullptr);
    stand_in("orrin", "wyrmrest");
    section("res");
    EXPECT_EQ(find<Label>(QStringLiteral("resource_rate"))->text().left(22),
              QStringLiteral("RESOURCES SELL AT 70% "));
}

// The same tab has two faces: out here the settlement heading gives way to a card listing where to
// trade, while the demand board stays in both.
TEST_F(MarketTabTest, TheWildsSayWhereToTrade) {
    open();
    stand_in_wilds();
    EXPECT_NE(find(QStringLiteral("wilds_card")), nullptr);
    EXPECT_EQ(find(QStringLiteral("market_head")), nullptr);
    const QStringList where = labels_in(find(QStringLiteral("where_card")));
    // labels_in gives an empty list for a missing card, so this guards the index on the next line.
    ASSERT_FALSE(where.isEmpty());
    EXPECT_EQ(where[0], QStringLiteral("WHERE TO SELL ON KESSRA"));
    EXPECT_TRUE(
        where.contains(QStringLiteral("Armorer (pays +35% weapon, +35% armor, +10% "
                                      "medicine; buys resources; sells gear)")));
    EXPECT_NE(find(QStringLiteral("demand_header")), nullptr);

    // The developer's "vendors anywhere" brings the starport's four vendors out here.
    game->dev_set(DevKey::vendors_anywhere, true);
    end_frame();
    ASSERT_NE(find<Label>(QStringLiteral("market_name")), nullptr);
    EXPECT_EQ(find<Label>(QStringLiteral("market_name"))->text(), QStringLiteral("Port Halvek"));
    EXPECT_EQ(tab->findChildren<Label*>(QRegularExpression(QStringLiteral("^vendor_"))).size(), 4);
}

// Tests both edges of the neutral band: 1.15 is green and 1.14 plain, 0.90 is plain and 0.89 red.
TEST_F(MarketTabTest, TheDemandBoardColoursHighAndLowDemand) {
    make_game();
    GameState& s = state_of(*game);
    // Gives every existing entry a fixed value first, so that the four set below do not depend on
    // how the game filled the table.
    for (auto& [id, d] : s.demand) d = 0.75;
    s.demand["stimpack"] = 1.15;
    s.demand["field_ration"] = 1.14;
    s.demand["alloy_plate"] = 0.9;
    s.demand["tool_kit"] = 0.89;
    open();
    auto value = [&](const char* id) {
        return find<Label>(QStringLiteral("demand_value_") + QString::fromLatin1(id));
    };
    const std::tuple<const char*, const char*, QColor> rows[] = {
        {"stimpack", "x1.15", UI::GREEN},
        {"field_ration", "x1.14", UI::TEXT},
        {"alloy_plate", "x0.90", UI::TEXT},
        {"tool_kit", "x0.89", UI::RED},
    };
    for (const auto& [id, text, colour] : rows) {
        ASSERT_NE(value(id), nullptr) << id;
        EXPECT_EQ(value(id)->text(), QString::fromLatin1(text));
        EXPECT_EQ(value(id)->color(), colour) << id;
    }
    // Six rows are listed at first: the four above and two more. With the skills cleared below,
    // none are left, so the rows follow what the player's skills cover.
    EXPECT_EQ(
        tab->findChildren<Label*>(QRegularExpression(QStringLiteral("^demand_value_"))).size(), 6);

    s.skills.clear();
    // The skills were cleared directly in the state, so the change has to be announced by hand
    // before the tab will redraw the board.
    GameTestAccess::announce(*game, Change::market);
    end_frame();
    EXPECT_NE(find(QStringLiteral("demand_header")), nullptr);
    // The pattern fits demand_header as well as each demand_value_ row, so a count of 1 leaves
    // room for the header and nothing else.
    EXPECT_TRUE(
        tab->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^demand_[a-z]"))).size() ==
        1);  // the header alone
}

TEST_F(MarketTabTest, ATradeLoopIsPlayedThrough) {
    make_game();
    game->dev_set(DevKey::sure_sample, true);
    open();
    EXPECT_EQ(credits(), QStringLiteral("3,000"));

    // Sample a deposit out in the wilds until the stack is worth a "Sell 100".
    std::string id;
    // Takes the first mineral deposit whose leading blob lies outside the reduced civ_factor zones
    // and within 5000 of the origin on both axes. If none qualifies, id stays empty and the test
    // stops at the check after the loop.
    for (const ResourceSpawn& sp : game->world.active_spawns("kessra", "mineral")) {
        const auto& b = sp.blobs.front();
        if (game->world.civ_factor("kessra", b[0], b[1]) < 1.0) continue;
        if (std::abs(b[0]) > 5000 || std::abs(b[1]) > 5000) continue;
        game->world.walk_to({b[0], b[1]});
        id = sp.id;
        break;
    }
    ASSERT_FALSE(id.empty());
    // Stops at 151 units or more, so selling 100 leaves at least 51 for the second sale. The limit
    // of 200 tries keeps a deposit that yields nothing from hanging the test.
    for (int i = 0; i < 200 && game->world.units_of(id) <= 150; ++i) game->world.sample(id);
    ASSERT_GT(game->world.units_of(id), 150);
    end_frame();
    EXPECT_NE(find(QStringLiteral("wilds_card")), nullptr);

    // Walk into Port Halvek and sell part of the stack.
    stand_in("kessra", "port_halvek");
    section("res");
    const QString sid = QString::fromStdString(id);
    const int held = game->world.units_of(id);
    // Quoted before the click, from the market itself, because the price depends on which deposit
    // was sampled and cannot be written as a fixed number.
    const int64_t hundred = game->market.resource_sale_total(id, 100);
    click(find(QStringLiteral("sell100_") + sid));
    EXPECT_EQ(game->world.units_of(id), held - 100);
    EXPECT_EQ(credits(), QString::fromStdString(Game::fmt_num(3000 + hundred)));

    // The rest goes through the confirmation.
    const int64_t rest = game->market.resource_sale_total(id, held - 100);
    // Unlike "Sell 100", this click only opens a dialog. The units leave the stack when its
    // button, which names the exact number, is pressed.
    click(find(QStringLiteral("sellallres_") + sid));
    ASSERT_NE(modal_button(QStringLiteral("Sell %1 units").arg(held - 100)), nullptr);
    click(modal_button(QStringLiteral("Sell %1 units").arg(held - 100)));
    EXPECT_EQ(game->world.units_of(id), 0);
    const int64_t after_res = 3000 + hundred + rest;
    EXPECT_EQ(credits(), QString::fromStdString(Game::fmt_num(after_res)));

    // Sell a stimpack.
    section("sell");
    const std::string stims = item_named("Basic Stimpack")->uid;
    click(find(QStringLiteral("sell1_") + QString::fromStdString(stims)));
    // One sold out of five leaves 4, and the pack of five bought below joins the same stack: 4 + 5
    // = 9.
    EXPECT_EQ(item_named("Basic Stimpack")->count, 4);
    EXPECT_EQ(credits(), QString::fromStdString(Game::fmt_num(after_res + 25)));
    EXPECT_EQ(last_notice(), QStringLiteral("Sold 1 x Basic Stimpack for 25 cr."));
    EXPECT_EQ(last_notice_colour(), UI::TEAL);

    // Buy a harvester and stimpacks.
    section("buy");
    click(find(QStringLiteral("buy_harv_water")));
    EXPECT_EQ(game->harvesting.harvester_items("water").size(), 1u);
    click(find(QStringLiteral("buy_stim")));
    EXPECT_EQ(item_named("Basic Stimpack")->count, 9);
    EXPECT_EQ(credits(), QString::fromStdString(Game::fmt_num(after_res + 25 - 1500 - 300)));
    // A purchase the balance no longer covers is disabled.
    EXPECT_EQ(find<Button>(QStringLiteral("buy_carbine"))->isEnabled(),
              game->state().credits >= 2500);
}

// Checks that a list of several hundred rows builds only part of its cards, that scrolling builds
// the ones needed, and that the rebuild after a sale neither moves the view nor builds the far
// rows.
TEST_F(MarketTabTest, ALongSellListBuildsCardsNearTheViewAndASaleKeepsThePlace) {
    make_game();
    // Carbines, which the outpost's Armorer buys, among components, which nobody there buys:
    // the two kinds of card are of different heights.
    for (int i = 0; i < 300; ++i) {
        Item it = game->market.make_basic_gear("carbine");
        it.name = "Crate " + std::to_string(i);
        // Every third crate, starting at number 1, becomes a component. Number 299 leaves a
        // remainder of 2, so the last crate stays a weapon and can be sold at the end of the test.
        if (i % 3 == 1) it.kind = ItemKind::component;
        it.stack_key.clear();
        // Three in each crate, so that selling one leaves the card in place with a count of 2.
        it.count = 3;
        game->items.add_item(it, false);
    }
    open();
    stand_in("kessra", "sunscar");
    // A reference to the live list, so later reads such as items.back() see it as it is after each
    // sale.
    const auto& items = game->state().items;
    const int rows = static_cast<int>(items.size());
    EXPECT_EQ(tab->sell_rows(), rows);
    // With 304 rows, for example, fewer than 76 cards may be filled.
    EXPECT_LT(tab->filled_sell_rows(), rows / 4);
    auto card = [&](const Item& it) {
        return find(QStringLiteral("item_") + QString::fromStdString(it.uid));
    };
    EXPECT_EQ(card(items.back()), nullptr);
    // The demand board still follows the whole list.
    ASSERT_NE(find(QStringLiteral("demand_header")), nullptr);
    // A rebuild makes a new scrolling area.
    QScrollArea* area = tab->scroll_area();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    // The bar's maximum is the content height less one viewport, so the header has to start within
    // the last screenful. With content 10,000 high and a viewport of 1,000 it must lie below
    // 9,000.
    EXPECT_GT(find(QStringLiteral("demand_header"))->mapTo(area->widget(), QPoint(0, 0)).y(),
              bar->maximum());

    // Scrolled to the middle, the cards in view are built, each at its own height, none over the
    // next, and a carbine there can be sold.
    bar->setValue(bar->maximum() / 2);
    end_frame();
    const int place = bar->value();
    // The visible strip in the coordinates of the scrolled content, not of the viewport, to match
    // what mapTo returns below.
    const QRect view(0, place, area->viewport()->width(), area->viewport()->height());
    // A row whose card is not built gives null from the lookup and counts as out of view. The
    // lambda captures area by reference, so it follows the new scrolling area once area is
    // assigned again after the sale.
    auto in_view = [&](QWidget* w) {
        return w && view.intersects(QRect(w->mapTo(area->widget(), QPoint(0, 0)), w->size()));
    };
    std::vector<QWidget*> seen;
    const Item* pick = nullptr;
    for (const Item& it : items) {
        QWidget* c = card(it);
        if (!in_view(c)) continue;
        seen.push_back(c);
        // The sale needs a weapon, as the Armorer here does not buy components, and one whose top
        // edge is not cut off by the top of the view.
        if (!pick && it.kind == ItemKind::weapon &&
            c->mapTo(area->widget(), QPoint(0, 0)).y() > place)
            pick = &it;
    }
    ASSERT_GE(seen.size(), 4u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i]->height(), seen[i]->sizeHint().height()) << i;
        if (i > 0) {
            // QRect::bottom() is the last row of pixels inside the card, so cards that touch still
            // pass: one covering 0 to 99 has bottom 99, and the next may start at 100.
            EXPECT_GT(seen[i]->y(), seen[i - 1]->geometry().bottom()) << i;
        }
    }
    ASSERT_NE(pick, nullptr);
    // Copied before the sale, since pick points into the list the sale changes.
    const std::string uid = pick->uid;
    const QString quid = QString::fromStdString(uid);
    // Near the top, but not the first card of its kind (those are built to measure the rest).
    const QString early = QString::fromStdString(items[10].uid);
    const int64_t before = game->state().credits;
    click(find(QStringLiteral("sell1_") + quid));
    EXPECT_EQ(game->items.find(uid)->count, 2);
    EXPECT_GT(game->state().credits, before);

    // The rebuilt list stands where it stood, the sold card shows the new count, and the top of
    // the list, a screen and more away, is not built again.
    area = tab->scroll_area();
    ASSERT_NE(area, nullptr);
    bar = area->verticalScrollBar();
    EXPECT_EQ(bar->value(), place);
    QWidget* sold = find(QStringLiteral("item_") + quid);
    ASSERT_NE(sold, nullptr);
    // view still holds the strip from before the sale; it fits the new area because the bar has
    // just been shown to stand at the same place.
    EXPECT_TRUE(in_view(sold));
    EXPECT_TRUE(labels_in(sold).front().startsWith(QStringLiteral("Crate ")));
    EXPECT_TRUE(labels_in(sold).front().contains(QStringLiteral("  x2 ")));
    EXPECT_EQ(find(QStringLiteral("item_") + early), nullptr);
    EXPECT_LT(tab->filled_sell_rows(), rows / 4);

    // The last card is built once it is scrolled into view, and its buttons sell.
    bar->setValue(bar->maximum());
    end_frame();
    // Copied because this sale removes the item, and the uid is needed afterwards to show that it
    // is gone.
    const std::string last = items.back().uid;
    ASSERT_EQ(items.back().kind, ItemKind::weapon);
    QWidget* end = find(QStringLiteral("item_") + QString::fromStdString(last));
    ASSERT_NE(end, nullptr);
    // The visible region leaves out what the scrolling area clips, so this shows that the card is
    // really in sight and not merely built.
    EXPECT_GT(end->visibleRegion().boundingRect().height(), 0);
    const int64_t held = game->state().credits;
    // Selling a whole item stack takes effect on the click, with no dialog like the one for
    // resources.
    click(find(QStringLiteral("sellall_") + QString::fromStdString(last)));
    EXPECT_EQ(game->items.find(last), nullptr);
    EXPECT_GT(game->state().credits, held);
}
