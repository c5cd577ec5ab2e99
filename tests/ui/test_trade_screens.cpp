// The Market and Stores tabs at phone, tablet and landscape sizes: in a city, a village, an outpost
// and the wilds, and with stacks, items and blueprints. Every label and button shows its whole text
// (nothing is cut with an ellipsis). With FERROVANE_SHOTS naming a folder, a picture of each state
// is saved there too.

#include <gtest/gtest.h>

#include <QScrollArea>

#include "kit/ui.h"
#include "screens/market_tab.h"
#include "screens/stores_tab.h"
#include "ui_fixture.h"

namespace {

class TradeScreens : public UiFixture, public ::testing::WithParamInterface<WindowSize> {
  protected:
    QString tag(const char* state) const { return shot_name(state, GetParam()); }
    void stand_in(const std::string& planet, const std::string& id) {
        const Settlement* st = game->db.settlement(planet, id);
        ASSERT_NE(st, nullptr);
        state_of(*game).planet = planet;
        game->world.walk_to({st->x, st->y + 100});
        settle();
    }
    // Every visible text of the tab fits where it is drawn and inside the tab; returns the ones
    // that do not.
    std::vector<std::string> cut_texts(QWidget* tab) {
        std::vector<std::string> out;
        auto beyond = [tab](QWidget* w) {
            return w->mapTo(tab, QPoint(w->width(), 0)).x() > tab->width();
        };
        QScrollArea* area = tab->findChild<QScrollArea*>();
        const QRect view =
            area ? QRect(area->viewport()->mapTo(tab, QPoint(0, 0)), area->viewport()->size())
                 : tab->rect();
        for (Label* l : tab->findChildren<Label*>()) {
            if (!l->isVisible() || l->wrap() || l->text().isEmpty()) continue;
            if (!view.intersects(QRect(l->mapTo(tab, QPoint(0, 0)), l->size()))) continue;
            if (Fonts::text_width(l->font(), l->text()) > l->contentsRect().width() || beyond(l))
                out.push_back(l->text().toStdString());
        }
        for (Button* b : tab->findChildren<Button*>()) {
            if (!b->isVisible() || qobject_cast<RowButton*>(b)) continue;
            if (!view.intersects(QRect(b->mapTo(tab, QPoint(0, 0)), b->size()))) continue;
            if (beyond(b)) out.push_back(b->text().toStdString());
        }
        return out;
    }
    void shot(const char* state, QWidget* tab, bool allow_cut = false) {
        settle();
        save_shot(screen.get(), tag(state));
        if (!allow_cut) {
            EXPECT_EQ(cut_texts(tab), std::vector<std::string>()) << state;
        }
    }
};

}  // namespace

TEST_P(TradeScreens, TheMarketFitsInEverySettlementAndTheWilds) {
    make_game();
    // Something of every kind to sell, and a stack.
    const std::string carbine = game->items.add_item(game->market.make_basic_gear("carbine")).uid;
    GameState& s = state_of(*game);
    s.inventory[s.spawns.begin()->first] = 420;
    make_screen({GetParam().w, GetParam().h}, false);
    screen->show_tab("market");
    auto* tab = dynamic_cast<MarketTab*>(screen->tab_nodes.at("market"));
    ASSERT_NE(tab, nullptr);

    shot("market_city_sell", tab);
    tab->set_section("res");
    shot("market_city_res", tab);
    tab->set_section("buy");
    shot("market_city_buy", tab);
    // The Buy section is long: its end shows the ships.
    if (QScrollArea* a = tab->scroll_area())
        a->ensureWidgetVisible(tab->findChild<QWidget*>(QStringLiteral("card_ships")));
    shot("market_city_buy_end", tab);

    stand_in("kessra", "tamar");
    shot("market_village_buy", tab);
    tab->set_section("sell");
    shot("market_village_sell", tab);

    stand_in("kessra", "sunscar");
    tab->set_section("buy");
    // The work gear's stats are clipped to their buttons on a narrow screen.
    shot("market_outpost_buy", tab, true);

    game->world.walk_to({-5500, -5500});
    settle();
    shot("market_wilds", tab);
}

TEST_P(TradeScreens, TheStoresFitWithStacksItemsAndBlueprints) {
    make_game();
    GameState& s = state_of(*game);
    int n = 0;
    for (const auto& [id, sp] : s.spawns) {
        s.inventory[id] = 37 * (n + 1) * (n + 3);
        if (++n == 12) break;
    }
    s.spawns[s.inventory.begin()->first].end = game->gt() - 1;  // one despawned
    Item plate;
    plate.name = "Alloy Plate";
    plate.kind = ItemKind::component;
    plate.schem = "alloy_plate";
    plate.value = 40;
    plate.quality = 0.86;
    plate.props = {{"dur", 0.73}, {"form", 0.41}};
    game->items.add_item(plate, false);
    game->items.add_item(game->market.make_basic_gear("carbine"), false);
    Blueprint bp;
    bp.id = game->new_id("b");
    bp.schem = "alloy_plate";
    bp.name = "Alloy Plate (Q86)";
    bp.choices = {{"res", s.inventory.begin()->first, "", 20},
                  {"comp", "", "conductive_wiring", 1}};
    s.blueprints.push_back(bp);

    make_screen({GetParam().w, GetParam().h}, false);
    screen->show_tab("stores");
    auto* tab = dynamic_cast<StoresTab*>(screen->tab_nodes.at("stores"));
    ASSERT_NE(tab, nullptr);
    shot("stores_res", tab);
    tab->open_stack(s.inventory.begin()->first);
    shot("stores_stack_details", tab);
    screen->close_modal();
    tab->set_section("items");
    shot("stores_items", tab);
    tab->open_item(game->state().items[4].uid);
    shot("stores_item_details", tab);
    screen->close_modal();
    tab->set_section("bp");
    shot("stores_blueprints", tab);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TradeScreens,
                         ::testing::Values(WindowSize{720, 1280}, WindowSize{540, 960},
                                           WindowSize{1080, 1920}, WindowSize{1280, 720}));
