// What a tester feels pressing "+1 week" in the developer menu: a week of game time in 1008
// steps of ten minutes, every step a full tick with spawn checks and cleanups, with five hundred
// harvesters and fifty factories running, and the change notices that reach the screens.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench_fixture.h"

namespace {

// A blueprint of a resource-only schematic on stocks that last the week.
std::string add_blueprint(Game& g, const std::string& schem) {
    const Schematic& sc = g.db.schem(schem);
    Blueprint bp;
    bp.id = g.new_id("b");
    bp.schem = schem;
    bp.name = sc.name + " (Q50)";
    std::map<std::string, double> values;
    for (const auto& p : sc.props) values[p.id] = 0.5;
    for (const auto& sl : sc.slots) {
        BlueprintChoice c;
        c.type = sl.type;
        c.qty = sl.qty;
        c.spawn = add_stack(g, leaf_of(g, sl.cls), 2000000000);
        bp.choices.push_back(c);
    }
    bp.item = g.crafting._build_item(schem, values);
    bp.item.count = sc.yield;
    bp.item.stack_key = bp.id;
    state_of(g).blueprints.push_back(bp);
    return bp.id;
}

struct DevGame : BenchGame {
    DevGame() : BenchGame("dev_advance", 21) {
        Game& g = *game;
        add_harvester_network(g, 500, 50000, 20000.0);
        const char* schems[] = {"alloy_plate", "conductive_wiring", "field_ration", "fuel_canister",
                                "coolant_pack"};
        for (int i = 0; i < 50; ++i) {
            Factory f;
            f.uid = g.new_id("f");
            f.bp = add_blueprint(g, schems[i % 5]);
            f.runs = 100000000;
            f.active = true;
            f.status = "Manufacturing";
            state_of(g).factories.push_back(f);
        }
        start = state_of(g);
    }
    GameState start;
};

void BM_DevAdvanceOneWeekWith500HarvestersAnd50Factories(benchmark::State& st) {
    DevGame b;
    Game& g = *b.game;
    int notices = 0;
    Connection count = g.changed.connect([&notices](Change) { ++notices; });
    int64_t made = 0;
    for (auto _ : st) {
        st.PauseTiming();
        state_of(g) = b.start;
        g.world.reset_spawn_check();
        notices = 0;
        int64_t before = 0;
        for (const auto& it : state_of(g).items) before += it.count;
        st.ResumeTiming();
        benchmark::DoNotOptimize(g.dev.dev_advance(168));
        st.PauseTiming();
        made = -before;
        for (const auto& it : state_of(g).items) made += it.count;
        st.ResumeTiming();
    }
    int operating = 0;
    for (const auto& h : state_of(g).harvesters) operating += h.active;
    st.SetLabel(std::to_string(notices) + " notices, " + std::to_string(made) + " items made, " +
                std::to_string(operating) + " harvesters still on");
}
BENCHMARK(BM_DevAdvanceOneWeekWith500HarvestersAnd50Factories)->Unit(benchmark::kMillisecond);

}  // namespace
