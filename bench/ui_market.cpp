// The trade tabs as a long-time player holds them: the Stores tab rebuilt with 300 stacks and with
// 1000 items (what a sale, a discard or a harvest emptied into the stores costs), and the Market
// tab rebuilt in a city, where every sale and purchase rebuilds it. A rebuild should fit in one
// frame.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <memory>
#include <vector>

#include "bench_fixture.h"
#include "screens/market_tab.h"
#include "screens/stores_tab.h"
#include "ui_bench.h"

namespace {

// A game holding `stacks` stacks (copies of the new game's spawns under new ids) and `items`
// items of every kind, standing in Port Halvek.
struct TradeScene : BenchGame {
    TradeScene(int stacks, int items) : BenchGame("trade", 21) {
        GameState& s = state();
        const std::vector<ResourceSpawn> base = [&] {
            std::vector<ResourceSpawn> v;
            for (const auto& [id, sp] : s.spawns) v.push_back(sp);
            return v;
        }();
        for (int i = 0; i < stacks; ++i) {
            ResourceSpawn sp = base[i % base.size()];
            sp.id = g().new_id("r");
            sp.name += std::to_string(i);
            s.spawns[sp.id] = sp;
            s.inventory[sp.id] = 50 + i * 7;
        }
        const char* kinds[] = {"component", "item",    "weapon",  "armor", "food",
                               "medicine",  "scanner", "vehicle", "ship",  "ordnance"};
        for (int i = 0; i < items; ++i) {
            Item it = g().market.make_basic_gear(i % 3 ? "carbine" : "field_cap");
            it.name = "Crate " + std::to_string(i);
            it.kind = ItemKindValue::from_name(kinds[i % 10]);
            it.schem = "alloy_plate";
            it.stack_key.clear();
            it.count = 1 + i % 4;
            g().items.add_item(it, false);
        }
        const Settlement* city = g().db.settlement("kessra", "port_halvek");
        g().world.set_pos({city->x, city->y});
    }
};

template <class Tab>
struct TabScene {
    TabScene(TradeScene& scene) {
        area = std::make_unique<QWidget>();
        area->resize(696, 1060);
        tab = new Tab(scene.g(), shell);
        tab->setParent(area.get());
        tab->setGeometry(0, 0, 696, 1060);
        area->show();
        tab->refresh();
        drain_events();
    }
    ~TabScene() {
        area.reset();
        drain_events();
    }
    QuietShell shell;
    std::unique_ptr<QWidget> area;
    Tab* tab = nullptr;
};

// Rebuilds a tab with its list shown, as the longest pass of the event loop from the rebuild asked
// for until everything it queued has run, beside its limit in the same run: plain cards of only
// the rows on screen, as many as the tab shows there, each with `lines` lines and `buttons`
// buttons (with `lines` below 0, row buttons).
template <class Tab>
void rebuild_beside_limit(benchmark::State& state, TabScene<Tab>& s, int lines, int buttons) {
    PlainCards plain(s.area->size());
    auto on_screen = [&](QScrollArea* a) {
        return lines < 0 ? rows_on_screen<RowButton>(a, 0) : cards_on_screen(a);
    };
    const int shown = on_screen(s.tab->scroll_area());
    plain.build(shown, lines, buttons);
    drain();
    if (shown < 2 || on_screen(plain.scroll()) != shown) {
        state.SkipWithError("the limit does not show the cards the tab shows");
        return;
    }
    std::vector<double> real, limit;
    for (auto _ : state) {
        const double ms = longest_pass_ms([&] { s.tab->refresh(); });
        real.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        limit.push_back(longest_pass_ms([&] { plain.build(shown, lines, buttons); }));
    }
    std::sort(real.begin(), real.end());
    std::sort(limit.begin(), limit.end());
    const double r = real[real.size() / 2], l = limit[limit.size() / 2];
    state.counters["longest_pass_ms"] = r;
    state.counters["limit_ms"] = l;
    state.counters["ratio"] = l > 0 ? r / l : 0.0;
    state.counters["on_screen"] = shown;
}

void BM_StoresRebuild(benchmark::State& state, const char* section) {
    TradeScene scene(300, 1000);
    TabScene<StoresTab> s(scene);
    s.tab->set_section(section);
    drain();
    rebuild_beside_limit(state, s, -1, 0);
    state.SetLabel(std::to_string(s.tab->rows()) + " rows, " +
                   std::to_string(s.tab->filled_rows()) + " built; limit: plain rows on screen");
}
BENCHMARK_CAPTURE(BM_StoresRebuild, stacks_300, "res")
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoresRebuild, items_1000, "items")
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_MarketRebuildInACity(benchmark::State& state, const char* section, int items) {
    TradeScene scene(20, items);
    TabScene<MarketTab> s(scene);
    s.tab->set_section(section);
    drain();
    if (items >= 1000) {
        rebuild_beside_limit(state, s, 1, 2);
    } else {
        for (auto _ : state) {
            s.tab->refresh();
            drain_events();
        }
    }
    state.SetLabel(std::to_string(scene.state().items.size()) + " items, " +
                   std::to_string(s.tab->filled_sell_rows()) + " cards built");
}
BENCHMARK_CAPTURE(BM_MarketRebuildInACity, sell_new_game, "sell", 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarketRebuildInACity, sell_40_items, "sell", 36)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarketRebuildInACity, sell_1000_items, "sell", 1000)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarketRebuildInACity, resources_20, "res", 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarketRebuildInACity, buy, "buy", 0)->Unit(benchmark::kMillisecond);

}  // namespace
