// What a player with a production line feels: the three-day absence replayed at start-up with
// fifty factories at the developer's hundredfold speed beside five hundred harvesters, and the save
// and load of a crafter's state - a hundred blueprints, fifty factories, a thousand crafted items.

#include <benchmark/benchmark.h>

#include <climits>
#include <filesystem>
#include <random>
#include <string>

#include "bench_fixture.h"
#include "plain_factories.h"
#include "plain_harvesters.h"

namespace {

// Values of 0.5 on every property of a schematic: a middling craft.
std::map<std::string, double> middling(const Game& g, const std::string& schem) {
    std::map<std::string, double> v;
    for (const auto& p : g.db.schem(schem).props) v[p.id] = 0.5;
    return v;
}

// A blueprint of `schem` on stacks of its own classes, each holding `units`.
std::string add_blueprint(Game& g, const std::string& schem, int units) {
    const Schematic& sc = g.db.schem(schem);
    Blueprint bp;
    bp.id = g.new_id("b");
    bp.schem = schem;
    bp.name = sc.name + " (Q50)";
    for (const auto& sl : sc.slots) {
        BlueprintChoice c;
        c.type = sl.type;
        c.qty = sl.qty;
        if (sl.is_res())
            c.spawn = add_stack(g, leaf_of(g, sl.cls), units);
        else
            c.schem = sl.schem;
        bp.choices.push_back(c);
    }
    bp.item = g.crafting._build_item(schem, middling(g, schem));
    bp.item.count = sc.yield;
    bp.item.stack_key = bp.id;
    state_of(g).blueprints.push_back(bp);
    return bp.id;
}

void add_factory(Game& g, const std::string& bp, int runs) {
    Factory f;
    f.uid = g.new_id("f");
    f.bp = bp;
    f.runs = runs;
    f.active = true;
    f.status = "Manufacturing";
    state_of(g).factories.push_back(f);
}

// 500 harvesters on live deposits, as the harvester benchmark has them, and 50 factories on ten
// blueprints: resource-only ones, and frames and harvesters that take the components other
// factories make. Stocks last the whole absence for most of them.
struct CraftingGame : BenchGame {
    explicit CraftingGame(double factory_mult) : BenchGame("crafting", 13) {
        Game& g = *game;
        add_harvester_network(g, 500, 5000, 2000.0);
        g.dev_set(DevKey::factory_mult, factory_mult);
        const char* schems[] = {
            "alloy_plate", "conductive_wiring", "power_cell",       "field_ration", "fuel_canister",
            "stimpack",    "coolant_pack",      "reinforced_frame", "speeder_bike", "harv_water"};
        for (int i = 0; i < 50; ++i) {
            const std::string bp = add_blueprint(g, schems[i % 10], 2000000000);
            add_factory(g, bp, 100000000);
        }
        // Components on hand as well as made, several entries each.
        const char* parts[] = {"alloy_plate", "conductive_wiring", "power_cell",
                               "reinforced_frame"};
        for (const char* p : parts)
            for (int k = 0; k < 5; ++k) {
                Item it = g.crafting._build_item(p, middling(g, p));
                it.quality = 0.3 + 0.1 * k;
                it.count = 1000;
                g.items.add_item(it, false);
            }
        start = state_of(g);
    }
    GameState start;
};

int64_t item_count(const GameState& s) {
    int64_t n = 0;
    for (const auto& it : s.items) n += it.count;
    return n;
}

void BM_CatchUpThreeDaysWith50FactoriesAnd500Harvesters(benchmark::State& st) {
    CraftingGame b(static_cast<double>(st.range(0)));
    Game& g = *b.game;
    int64_t made = 0;
    for (auto _ : st) {
        st.PauseTiming();
        state_of(g) = b.start;
        state_of(g).last_real = b.clock - Game::MAX_OFFLINE_REAL;
        const int64_t before = item_count(state_of(g));
        st.ResumeTiming();
        g.catch_up(false);
        st.PauseTiming();
        made = item_count(state_of(g)) - before;
        st.ResumeTiming();
    }
    int running = 0;
    for (const auto& f : state_of(g).factories) running += f.active;
    st.SetLabel("factory_mult " + std::to_string(st.range(0)) + ", " +
                std::to_string(g.catch_up_steps()) + " steps, " + std::to_string(made) +
                " items net, " + std::to_string(running) + " factories still running");
}
// The same absence at normal speed makes a hundredth of the items; the cost should not differ.
BENCHMARK(BM_CatchUpThreeDaysWith50FactoriesAnd500Harvesters)
    ->Arg(100)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The limit: the same 300 steps of harvesters and factories on plain arrays (plain_harvesters.h,
// plain_factories.h). Before timing, one run of it is compared with the game's own catch-up from
// the same state: the same hoppers, factories, stocks and component entries, or the benchmark
// stops.
void BM_CatchUpThreeDaysWith50FactoriesAnd500HarvestersLimit(benchmark::State& st) {
    const double mult = static_cast<double>(st.range(0));
    CraftingGame b(mult);
    Game& g = *b.game;
    const PlainNetwork net0 = plain_network(b.start);
    const PlainFactories fac0 = plain_factories(g.db, b.start, mult);
    if (!fac0.fits) {
        st.SkipWithError("a factory or blueprint no longer fits the plain records");
        return;
    }
    const double t0 = b.start.game_time;
    const double step = Game::MAX_OFFLINE_REAL / 300.0;
    PlainNetwork net = net0;
    PlainFactories fac = fac0;
    auto run = [&] {
        for (int i = 0; i < 300; ++i) {
            plain_step(net, t0 + i * step, step);
            fac.step(step);
        }
    };
    state_of(g) = b.start;
    state_of(g).last_real = b.clock - Game::MAX_OFFLINE_REAL;
    const int64_t made_before = g.factories.made_total();
    g.catch_up(false);
    run();
    const double game_units = hoppers(state_of(g)) - hoppers(b.start);
    const double plain_units = plain_hoppers(net) - plain_hoppers(net0);
    if (g.catch_up_steps() != 300 || !same_factories(state_of(g), fac) ||
        fac.made != g.factories.made_total() - made_before ||
        std::abs(game_units - plain_units) > 1e-9 * std::max(1.0, game_units)) {
        st.SkipWithError("the plain steps did other work than the game's catch-up");
        return;
    }
    for (auto _ : st) {
        st.PauseTiming();
        net = net0;
        fac = fac0;
        st.ResumeTiming();
        run();
        benchmark::DoNotOptimize(net.list.data());
        benchmark::DoNotOptimize(fac.list.data());
        benchmark::ClobberMemory();
    }
    int running = 0;
    for (const auto& f : fac.list) running += f.active;
    st.SetLabel("factory_mult " + std::to_string(st.range(0)) + ", 300 steps, " +
                std::to_string(fac.made) + " items made, " + std::to_string(running) +
                " factories still running");
}
BENCHMARK(BM_CatchUpThreeDaysWith50FactoriesAnd500HarvestersLimit)
    ->Arg(100)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// A crafter's state: a hundred blueprints, fifty factories, a thousand crafted entries of every
// kind with their properties and stats.
struct CrafterSave : BenchGame {
    CrafterSave() : BenchGame("crafter_save", 17) {
        Game& g = *game;
        const auto& order = g.db.SCHEMATIC_ORDER;
        std::vector<std::string> bps;
        for (int i = 0; i < 100; ++i)
            bps.push_back(add_blueprint(g, order[i % order.size()], 5000));
        for (int i = 0; i < 50; ++i) add_factory(g, bps[i], 20);
        std::mt19937_64 rnd(3);
        for (int i = 0; i < 1000; ++i) {
            const std::string& id = order[rnd() % order.size()];
            auto values = middling(g, id);
            for (auto& [k, v] : values) v = static_cast<double>(rnd() % 1000) / 1000.0;
            g.items.add_item(g.crafting._build_item(id, values), false);
        }
        g.save_game();
    }
};

void BM_SaveCrafterState(benchmark::State& st) {
    CrafterSave b;
    for (auto _ : st) benchmark::DoNotOptimize(b.game->save_game());
    st.SetLabel(std::to_string(std::filesystem::file_size(b.game->save_path()) / 1024) + " KiB, " +
                std::to_string(b.state().items.size()) + " items");
}
BENCHMARK(BM_SaveCrafterState)->Unit(benchmark::kMillisecond);

void BM_LoadCrafterState(benchmark::State& st) {
    CrafterSave b;
    for (auto _ : st) {
        // Within five seconds of the save no absence is replayed: this is the load alone.
        benchmark::DoNotOptimize(b.game->load_game());
    }
    st.SetLabel(std::to_string(b.state().blueprints.size()) + " blueprints, " +
                std::to_string(b.state().factories.size()) + " factories");
}
BENCHMARK(BM_LoadCrafterState)->Unit(benchmark::kMillisecond);

}  // namespace
