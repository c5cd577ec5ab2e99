// The Ops tab with 200 harvesters spread over the three planets: a whole rebuild (what a deploy,
// a filter chip or a flag change costs, laid out and ready to draw) and the live update that
// every tick makes. A rebuild should fit in one frame.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <filesystem>
#include <memory>

#include "bench_fixture.h"
#include "screens/ops_tab.h"
#include "ui_bench.h"

namespace {

struct OpsScene : BenchGame {
    explicit OpsScene(int count) : BenchGame("ops", 5, true) {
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

void BM_OpsRebuild(benchmark::State& state) {
    OpsScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.tab->refresh();
        // The old cards go and the new ones are laid out, as at the end of the frame.
        drain_events();
        benchmark::DoNotOptimize(scene.tab->cards());
    }
    state.SetLabel(std::to_string(scene.tab->cards()) + " harvester cards, " +
                   std::to_string(scene.tab->filled_cards()) + " filled in");
}
BENCHMARK(BM_OpsRebuild)->Arg(200)->Unit(benchmark::kMillisecond);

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
