// The Ops tab with hundreds of harvesters spread over the three planets: a whole rebuild (what a
// deploy, a filter chip or a flag change costs, laid out and ready to draw) and the live update
// that every tick makes. A rebuild should fit in one frame.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench_fixture.h"
#include "screens/ops_tab.h"
#include "ui_bench.h"

namespace {

struct OpsScene : BenchGame {
    explicit OpsScene(int count, int factories = 0) : BenchGame("ops", 5, true) {
        // Harvesters of every tool on every planet, each on a live spawn of its own tool.
        const DB& d = bench_db();
        int n = 0;
        while (n < count) {
            for (const std::string& planet : d.PLANET_ORDER) {
                for (const std::string& tool : d.TOOL_ORDER) {
                    const auto live = game->world.active_spawns(planet, tool);
                    if (live.empty() || n >= count) continue;
                    const ResourceSpawn& sp = live[n % live.size()];
                    Harvester h = basic_harvester_on(*game, planet, tool, sp, 40 + n % 50);
                    h.hopper = (n * 37) % 1500;
                    h.power = tool == "energy" ? 0 : 100 + n * 3;
                    h.maint = 200 + n * 5;
                    state_of(*game).harvesters.push_back(std::move(h));
                    ++n;
                }
            }
        }
        for (int i = 0; i < factories; ++i) {
            Factory f;
            f.uid = game->new_id("f");
            f.runs = 100 + i;
            state_of(*game).factories.push_back(f);
        }
        // The tab sits in an area of the window's size, as in the game.
        area = std::make_unique<QWidget>();
        area->resize(696, 1060);
        tab = new OpsTab(*game, shell);
        tab->setParent(area.get());
        tab->setGeometry(0, 0, 696, 1060);
        area->show();
        tab->refresh();
        drain_events();
    }
    ~OpsScene() {
        area.reset();
        drain_events();
    }
    QuietShell shell;
    std::unique_ptr<QWidget> area;
    OpsTab* tab = nullptr;
};

// A whole rebuild of the tab with 500 harvesters and 50 factories, as the longest pass of the event
// loop from the rebuild asked for until every queued fill has run (the longest the player waits
// for a frame), beside its limit in the same run: plain cards of only the rows on screen, as many
// as the tab shows there, each with the widgets of a harvester card.
void BM_OpsRebuild(benchmark::State& state) {
    OpsScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    PlainCards plain(scene.area->size());
    std::vector<double> real, limit;
    const int shown = cards_on_screen(scene.tab->scroll_area());
    // The limit shows on screen what the tab shows there.
    plain.build(shown, 5, 5);
    drain();
    if (shown < 2 || cards_on_screen(plain.scroll()) != shown) {
        state.SkipWithError("the limit does not show the cards the tab shows");
        return;
    }
    for (auto _ : state) {
        const double ms = longest_pass_ms([&] { scene.tab->refresh(); });
        real.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        limit.push_back(longest_pass_ms([&] { plain.build(shown, 5, 5); }));
    }
    std::sort(real.begin(), real.end());
    std::sort(limit.begin(), limit.end());
    const double r = real[real.size() / 2], l = limit[limit.size() / 2];
    state.counters["longest_pass_ms"] = r;
    state.counters["limit_ms"] = l;
    state.counters["ratio"] = l > 0 ? r / l : 0.0;
    state.SetLabel(std::to_string(scene.tab->cards()) + " harvester cards, " +
                   std::to_string(scene.tab->factory_cards()) + " factory cards, " +
                   std::to_string(shown) + " on screen; limit: " + std::to_string(shown) +
                   " plain cards");
}
BENCHMARK(BM_OpsRebuild)
    ->Args({500, 50})
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_OpsTick(benchmark::State& state) {
    OpsScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.game->advance(1.0);
        scene.tab->tick();
        drain_events();
    }
    state.SetLabel("advance 1 s and update " + std::to_string(scene.tab->cards()) + " cards");
}
BENCHMARK(BM_OpsTick)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
