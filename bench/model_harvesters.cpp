// What a player with a big harvester network feels: the three-day absence replayed at start-up,
// one tick of the running game, and the service dialog's plans.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench_fixture.h"

namespace {

constexpr int HARVESTERS = 500;

// A game whose 500 harvesters stand on live deposits of every planet, supplied for days.
struct HarvesterGame : BenchGame {
    HarvesterGame() : BenchGame("harvesters", 11) {
        Game& g = *game;
        std::vector<const ResourceSpawn*> live;
        for (const auto& [id, sp] : state_of(g).spawns)
            if (g.world.is_active(sp) && g.db.TOOLS.count(g.db.tool_of(sp.cls)))
                live.push_back(&sp);
        std::mt19937_64 rnd(5);
        for (int i = 0; i < HARVESTERS; ++i) {
            const ResourceSpawn& sp = *live[rnd() % live.size()];
            Item it = g.harvesting.make_basic_harvester(g.db.tool_of(sp.cls));
            Harvester h;
            h.uid = g.new_id("h");
            h.item = it;
            h.name = it.name;
            h.tool = it.tool;
            h.ber = 4 + static_cast<int>(rnd() % 9);
            h.hopper_cap = 5000;
            h.planet = sp.planet;
            h.spawn = sp.id;
            h.conc = 20.0 + static_cast<double>(rnd() % 70);
            h.power = 2000.0;
            h.maint = 2000.0;
            h.status = "Operating";
            state_of(g).harvesters.push_back(h);
        }
        for (int i = 0; i < 4; ++i) {
            const ResourceSpawn& sp = *live[i];
            state_of(g).inventory[sp.id] = 5000;
        }
        start = state_of(g);
    }
    GameState start;
};

void BM_CatchUpThreeDaysWith500Harvesters(benchmark::State& st) {
    HarvesterGame b;
    Game& g = *b.game;
    double collected = 0.0;
    for (auto _ : st) {
        st.PauseTiming();
        state_of(g) = b.start;
        state_of(g).last_real = b.clock - Game::MAX_OFFLINE_REAL;
        double before = 0.0;
        for (const auto& h : state_of(g).harvesters) before += h.hopper;
        st.ResumeTiming();
        g.catch_up(false);
        st.PauseTiming();
        collected = -before;
        for (const auto& h : state_of(g).harvesters) collected += h.hopper;
        st.ResumeTiming();
    }
    st.SetLabel(std::to_string(g.catch_up_steps()) + " steps, " +
                std::to_string(static_cast<long long>(collected)) + " units collected");
}
BENCHMARK(BM_CatchUpThreeDaysWith500Harvesters)->Unit(benchmark::kMillisecond);

void BM_TickWith500Harvesters(benchmark::State& st) {
    HarvesterGame b;
    Game& g = *b.game;
    int ticks = 0;
    for (auto _ : st) {
        // Every game hour the network is put back, so deposits ending along the way don't
        // leave a cheaper, idle set behind.
        if (++ticks % 3600 == 0) {
            st.PauseTiming();
            state_of(g) = b.start;
            st.ResumeTiming();
        }
        g.advance(1.0);
    }
}
BENCHMARK(BM_TickWith500Harvesters)->Unit(benchmark::kMicrosecond);

void BM_ServicePlanWith500Harvesters(benchmark::State& st) {
    HarvesterGame b;
    Game& g = *b.game;
    for (auto _ : st)
        benchmark::DoNotOptimize(g.harvesting.service_plan(Harvesting::UNTIL_DEPLETED, "both"));
}
BENCHMARK(BM_ServicePlanWith500Harvesters)->Unit(benchmark::kMicrosecond);

void BM_ServiceAllWith500Harvesters(benchmark::State& st) {
    HarvesterGame b;
    Game& g = *b.game;
    for (auto _ : st) {
        st.PauseTiming();
        state_of(g) = b.start;
        // A purse too short for the full span, so both bisections run.
        state_of(g).credits = 100000;
        st.ResumeTiming();
        benchmark::DoNotOptimize(g.harvesting.service_all(168.0, "both"));
    }
}
BENCHMARK(BM_ServiceAllWith500Harvesters)->Unit(benchmark::kMillisecond);

}  // namespace
