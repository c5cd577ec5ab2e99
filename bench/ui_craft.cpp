// The Craft tab and the Ops factory cards as a player feels them: a category page rebuilt with
// every schematic of the category, the professions page rebuilt, one paint of the fill screen at
// the design size, and Ops with 50 factory cards and 200 harvesters taking a tick. A rebuild
// should fit in one frame (16 ms) and a paint in 4 ms.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <memory>

#include "bench_fixture.h"
#include "kit/shell.h"
#include "screens/craft_tab.h"
#include "screens/ops_tab.h"
#include "ui_bench.h"

namespace {

// A crafter with every box, a stack of every leaf class and a few components, so that every
// card shows its chips and many are ready.
struct CraftScene : BenchGame {
    CraftScene() : BenchGame("craft", 9, true) {
        const DB& d = bench_db();
        state().skills = d.BOX_ORDER;
        for (const std::string& line : d.XP_LINE_ORDER) state().cxp[line] = 2500;
        int n = 0;
        for (const auto& [cls, c] : d.CLASSES) {
            if (c.attrs.empty()) continue;
            ResourceSpawn sp;
            sp.id = game->new_id("r");
            sp.name = "Stack " + sp.id;
            sp.cls = cls;
            sp.planet = "kessra";
            for (const auto& [a, r] : c.attrs) sp.attrs[a] = (r.low + r.high) / 2;
            sp.start = game->gt();
            sp.end = game->gt() + 1e6;
            state().spawns[sp.id] = sp;
            state().inventory[sp.id] = 40 + (n++ % 3) * 30;
        }
        for (const std::string& id : d.SCHEMATIC_ORDER) {
            if (d.schem(id).kind != ItemKind::component) continue;
            Item it;
            it.schem = id;
            it.name = d.schem(id).name;
            it.kind = ItemKind::component;
            it.quality = 0.6;
            it.count = 4;
            game->items.add_item(it, false);
        }
        area = std::make_unique<QWidget>();
        area->resize(696, 1070);
        tab = new CraftTab(*game, shell);
        tab->setParent(area.get());
        tab->setGeometry(0, 0, 696, 1070);
        area->show();
        tab->refresh();
        drain();
    }
    ~CraftScene() {
        area.reset();
        drain();
    }
    QuietShell shell;
    std::unique_ptr<QWidget> area;
    CraftTab* tab = nullptr;
};

void BM_CraftCategoryRebuild(benchmark::State& state) {
    CraftScene scene;
    const char* cats[] = {"components", "weapons", "armor"};
    const std::string cat = cats[state.range(0)];
    scene.tab->open_category(cat);
    drain();
    for (auto _ : state) {
        scene.tab->refresh();
        drain();
        benchmark::DoNotOptimize(scene.tab->builds());
    }
    state.SetLabel(cat + ": " + std::to_string(scene.tab->category().shown_schematics().size()) +
                   " cards");
}
BENCHMARK(BM_CraftCategoryRebuild)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_CraftProfessionsRebuild(benchmark::State& state) {
    CraftScene scene;
    scene.tab->open_professions("artisan");
    drain();
    for (auto _ : state) {
        scene.tab->refresh();
        drain();
        benchmark::DoNotOptimize(scene.tab->builds());
    }
    state.SetLabel("artisan: master, 16 branch boxes, novice");
}
BENCHMARK(BM_CraftProfessionsRebuild)->Unit(benchmark::kMillisecond);

void BM_CraftFillPaint(benchmark::State& state) {
    CraftScene scene;
    scene.tab->open_schematic("vibro_knife");
    drain();
    QImage img(scene.area->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Every widget draws afresh, as after the screen was opened or scrolled.
        QPixmapCache::clear();
        QPainter p(&img);
        scene.area->render(&p);
        p.end();
        benchmark::DoNotOptimize(img.bits());
    }
    state.SetLabel("vibro knife: 4 slots, 2 ceilings, at 696 x 1070");
}
BENCHMARK(BM_CraftFillPaint)->Unit(benchmark::kMillisecond);

struct FactoryScene : BenchGame {
    FactoryScene() : BenchGame("ops_factories", 5, true) {
        const DB& d = bench_db();
        game->dev_set(DevKey::free_buy, true);
        game->dev_set(DevKey::vendors_anywhere, true);
        // A stimpack blueprint on two big stacks.
        auto make_stack = [&](const std::string& family) {
            for (const auto& [cls, c] : d.CLASSES) {
                if (c.attrs.empty() || !d.class_is(cls, family)) continue;
                ResourceSpawn sp;
                sp.id = game->new_id("r");
                sp.name = "Stack " + sp.id;
                sp.cls = cls;
                sp.planet = "kessra";
                for (const auto& [a, r] : c.attrs) sp.attrs[a] = r.high;
                sp.start = game->gt();
                sp.end = game->gt() + 1e7;
                state().spawns[sp.id] = sp;
                state().inventory[sp.id] = 1000000;
                return sp.id;
            }
            return std::string();
        };
        const std::string chem = make_stack("chemical"), water = make_stack("water");
        game->dev_set(DevKey::lucky_craft, true);
        const AssemblyResult r =
            game->crafting.assemble("stimpack", {SlotChoice::res(chem), SlotChoice::res(water)});
        game->crafting.finish_craft(r.session, true);
        const std::string bp = state().blueprints.back().id;
        for (int i = 0; i < 50; ++i) {
            game->factories.buy_factory();
            const std::string uid = state().factories.back().uid;
            if (i % 5 == 0) continue;  // a few stand idle
            game->factories.load_blueprint(uid, bp);
            game->factories.add_runs(uid, 100000);
            game->factories.toggle_factory(uid);
        }
        // 200 harvesters, each on a live spawn of its tool.
        int n = 0;
        while (n < 200) {
            for (const std::string& planet : d.PLANET_ORDER)
                for (const std::string& tool : d.TOOL_ORDER) {
                    const auto live = game->world.active_spawns(planet, tool);
                    if (live.empty() || n >= 200) continue;
                    const ResourceSpawn& sp = live[n % live.size()];
                    // The two stacks made above have no ground of their own.
                    if (sp.blobs.empty()) continue;
                    Harvester h = basic_harvester_on(*game, planet, tool, sp, 40 + n % 50);
                    h.power = tool == "energy" ? 0 : 1e6;
                    h.maint = 1e6;
                    state().harvesters.push_back(std::move(h));
                    ++n;
                }
        }
        area = std::make_unique<QWidget>();
        area->resize(696, 1070);
        tab = new OpsTab(*game, shell);
        tab->setParent(area.get());
        tab->setGeometry(0, 0, 696, 1070);
        area->show();
        tab->refresh();
        drain();
    }
    ~FactoryScene() {
        area.reset();
        drain();
    }
    QuietShell shell;
    std::unique_ptr<QWidget> area;
    OpsTab* tab = nullptr;
};

void BM_OpsFactoriesTick(benchmark::State& state) {
    FactoryScene scene;
    const int before = scene.tab->builds();
    for (auto _ : state) {
        // One game second: no factory finishes an item, so the cards update in place.
        scene.game->advance(1.0);
        scene.tab->tick();
        drain();
    }
    state.SetLabel(std::to_string(scene.tab->factory_cards()) + " factory cards, " +
                   std::to_string(scene.tab->cards()) + " harvester cards, " +
                   std::to_string(scene.tab->builds() - before) + " rebuilds");
}
BENCHMARK(BM_OpsFactoriesTick)->Unit(benchmark::kMillisecond);

// Rebuilds the tab and lets Qt run what it queued, round by round as the event loop would
// between frames (the old cards going, the layout, the cards filled in, the reader's place put
// back); the time of the longest round, the rebuild counted in the first.
double rebuild_longest_round(OpsTab* tab) {
    QElapsedTimer t;
    t.start();
    tab->refresh();
    double longest = 0.0;
    for (int i = 0; i < 8; ++i) {
        // One pass of the event loop: what was posted so far, and the timers that are due.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        longest = std::max(longest, static_cast<double>(t.nsecsElapsed()) / 1e6);
        t.restart();
    }
    return longest;
}

void BM_OpsFactoriesRebuild(benchmark::State& state) {
    FactoryScene scene;
    double longest = 0.0;
    for (auto _ : state) {
        longest += rebuild_longest_round(scene.tab);
        benchmark::DoNotOptimize(scene.tab->factory_cards());
    }
    state.counters["longest_round_ms"] =
        benchmark::Counter(longest, benchmark::Counter::kAvgIterations);
    state.SetLabel(std::to_string(scene.tab->filled_factories()) + " of " +
                   std::to_string(scene.tab->factory_cards()) + " factory cards and " +
                   std::to_string(scene.tab->filled_cards()) + " of " +
                   std::to_string(scene.tab->cards()) + " harvester cards made");
}
BENCHMARK(BM_OpsFactoriesRebuild)->Unit(benchmark::kMillisecond);

// The same rebuild with the reader down among the factory cards, where the cards on screen and a
// screen either side of it must be made at once.
void BM_OpsFactoriesRebuildAtFactories(benchmark::State& state) {
    FactoryScene scene;
    QScrollBar* bar = scene.tab->scroll_area()->verticalScrollBar();
    bar->setValue(bar->maximum() - 1070);
    drain();
    double longest = 0.0;
    for (auto _ : state) {
        longest += rebuild_longest_round(scene.tab);
        benchmark::DoNotOptimize(scene.tab->factory_cards());
    }
    state.counters["longest_round_ms"] =
        benchmark::Counter(longest, benchmark::Counter::kAvgIterations);
    state.SetLabel("scrolled to the factories: " + std::to_string(scene.tab->filled_factories()) +
                   " of " + std::to_string(scene.tab->factory_cards()) + " factory cards and " +
                   std::to_string(scene.tab->filled_cards()) + " harvester cards made");
}
BENCHMARK(BM_OpsFactoriesRebuildAtFactories)->Unit(benchmark::kMillisecond);

void BM_OpsFactoriesMakeItems(benchmark::State& state) {
    FactoryScene scene;
    const int before = scene.tab->builds();
    for (auto _ : state) {
        // Two game minutes: every running factory finishes a stimpack and the step announces
        // "factories", as it does every couple of minutes in play.
        scene.game->advance(120.0);
        scene.tab->tick();
        drain();
    }
    state.SetLabel(std::to_string(scene.tab->builds() - before) + " rebuilds in " +
                   std::to_string(state.iterations()) + " steps");
}
BENCHMARK(BM_OpsFactoriesMakeItems)->Unit(benchmark::kMillisecond);

}  // namespace
