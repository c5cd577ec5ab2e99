// What a player with a big harvester network feels: the three-day absence replayed at start-up,
// one tick of the running game, and the service dialog's plans. The catch-up and the tick run at
// 50, 500 and 5000 harvesters, each beside its limit: the same arithmetic on a plain array of small
// structs whose deposits are already numbers, which is as fast as a step can be made. The catch-up
// has two: its harvester steps alone, and the whole return (the steps with the clock's other work
// and the new deposits drawn at the end) on plain records.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_fixture.h"
#include "plain_harvesters.h"
#include "plain_world.h"

namespace {

// A game whose harvesters stand on live deposits of every planet, supplied for days.
struct HarvesterGame : BenchGame {
    explicit HarvesterGame(int harvesters) : BenchGame("harvesters", 11) {
        Game& g = *game;
        std::vector<const ResourceSpawn*> live;
        for (const auto& [id, sp] : state_of(g).spawns)
            if (g.world.is_active(sp) && g.db.TOOLS.count(g.db.tool_of(sp.cls)))
                live.push_back(&sp);
        add_harvester_network(g, harvesters, 5000, 2000.0);
        for (int i = 0; i < 4; ++i) {
            const ResourceSpawn& sp = *live[i];
            state_of(g).inventory[sp.id] = 5000;
        }
        start = state_of(g);
    }
    GameState start;
};

// ---- the three-day catch-up ---------------------------------------------------------------------

void BM_CatchUpThreeDays(benchmark::State& st) {
    HarvesterGame b(static_cast<int>(st.range(0)));
    Game& g = *b.game;
    double collected = 0.0;
    for (auto _ : st) {
        st.PauseTiming();
        state_of(g) = b.start;
        state_of(g).last_real = b.clock - Game::MAX_OFFLINE_REAL;
        const double before = hoppers(state_of(g));
        st.ResumeTiming();
        g.catch_up(false);
        st.PauseTiming();
        collected = hoppers(state_of(g)) - before;
        st.ResumeTiming();
    }
    st.SetLabel(std::to_string(g.catch_up_steps()) + " steps, " +
                std::to_string(static_cast<long long>(collected)) + " units collected");
}
// The networks a whole return is timed with. With no harvester at all it shows what every return
// pays whatever the network: the absence's demand rolls, forgetting the ended deposits and drawing
// their replacements.
void return_sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("harvesters")->Arg(0)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_CatchUpThreeDays)->Apply(return_sizes);

// The same 300 steps of 864 game seconds on the plain array.
void BM_CatchUpThreeDaysLimit(benchmark::State& st) {
    HarvesterGame b(static_cast<int>(st.range(0)));
    const PlainNetwork start = plain_network(b.start);
    const double t0 = b.start.game_time;
    const double step = Game::MAX_OFFLINE_REAL / 300.0;
    PlainNetwork net;
    double collected = 0.0;
    for (auto _ : st) {
        st.PauseTiming();
        net = start;
        st.ResumeTiming();
        for (int i = 0; i < 300; ++i) plain_step(net, t0 + i * step, step);
        benchmark::DoNotOptimize(net.list.data());
        benchmark::ClobberMemory();
    }
    collected = plain_hoppers(net) - plain_hoppers(start);
    st.SetLabel("300 steps, " + std::to_string(static_cast<long long>(collected)) +
                " units collected");
}
BENCHMARK(BM_CatchUpThreeDaysLimit)
    ->ArgName("harvesters")
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

// ---- the limit of the whole return -------------------------------------------------------------
//
// A return does more than step the harvesters: the clock rolls demand when it falls due, heals the
// player, and at the end forgets the ended deposits nothing holds and draws a new deposit for each
// one missing, named and all. With few harvesters that is most of the work, so the catch-up is
// also timed beside all of it done on plain records: the same steps, rolls and draws, from the
// same random state, which the benchmark checks by comparing what both make.

struct PlainReturn {
    PlainNetwork net;
    std::vector<std::size_t> top;  // per deposit: its place among the world's tops
    std::vector<int> inventory;    // the deposits the stores hold units of
    std::vector<double> demand;
    double demand_until = 0.0;
    double hp = 0.0, hp_max = 0.0, action = 0.0, action_max = 0.0;
    // Scratch of the end of the return, written whole each time.
    std::vector<char> held;
    std::vector<int> have;
};

PlainReturn plain_return_of(Game& g, const PlainWorld& world, const GameState& s) {
    PlainReturn r;
    r.net = plain_network(s);
    std::map<std::string, int> index;
    for (const auto& [id, sp] : s.spawns) {
        index[id] = static_cast<int>(r.top.size());
        r.top.push_back(world.top_of(sp.planet, sp.cls));
    }
    for (const auto& [id, units] : s.inventory)
        if (auto it = index.find(id); it != index.end()) r.inventory.push_back(it->second);
    for (const auto& [id, value] : s.demand) r.demand.push_back(value);
    r.demand_until = s.demand_until;
    r.hp = s.player.hp;
    r.action = s.player.action;
    r.hp_max = g.gear.max_hp();
    r.action_max = g.gear.max_action();
    r.held.resize(r.top.size());
    r.have.resize(world.tops.size());
    return r;
}

// The return's arithmetic in the catch-up's order. Returns how many deposits were drawn.
std::size_t plain_return(const DB& db, const PlainWorld& world, Rng& rng, PlainReturn& r, double t0,
                         const std::vector<std::string>& names, int64_t next_id,
                         PlainRecent& recent, std::vector<PlainDeposit>& out) {
    const double step = Game::MAX_OFFLINE_REAL / 300.0;
    double t = t0;
    for (int i = 0; i < 300; ++i) {
        plain_step(r.net, t, step);
        t += step;
        r.hp = std::min(r.hp_max, r.hp + r.hp_max * 0.01 * step);
        r.action = std::min(r.action_max, r.action + r.action_max * 0.03 * step);
        if (t >= r.demand_until) {
            for (double& d : r.demand)
                d = std::floor(rng.uniform(Market::DEMAND_MIN, Market::DEMAND_MAX) * 100.0 + 0.5) /
                    100.0;
            r.demand_until = t + Market::DEMAND_PERIOD;
        }
    }
    // Forgetting: an ended deposit goes unless a harvester or the stores hold it. What is left
    // live is counted by class, and the missing ones are drawn.
    std::fill(r.held.begin(), r.held.end(), 0);
    for (const PlainHarvester& h : r.net.list) r.held[static_cast<std::size_t>(h.spawn)] = 1;
    for (int k : r.inventory) r.held[static_cast<std::size_t>(k)] = 1;
    std::fill(r.have.begin(), r.have.end(), 0);
    for (std::size_t k = 0; k < r.top.size(); ++k) {
        const bool live = t < r.net.ends[k];
        if (!live && !r.held[k]) r.net.ends[k] = -1.0;  // forgotten
        if (live && r.top[k] != SIZE_MAX) ++r.have[r.top[k]];
    }
    return world.top_up(db, rng, names, t, next_id, true, r.have, recent, out);
}

void BM_CatchUpThreeDaysWholeLimit(benchmark::State& st) {
    HarvesterGame b(static_cast<int>(st.range(0)));
    Game& g = *b.game;
    const PlainWorld world(g.db);
    if (!world.fits) {
        st.SkipWithError("a class or a name part no longer fits the plain records");
        return;
    }
    const PlainReturn start = plain_return_of(g, world, b.start);
    const Rng start_rng = GameTestAccess::rng(g);
    std::vector<PlainDeposit> out(world.deposits());
    PlainRecent recent;

    // The game's own return from the same state and draws, to show the plain one does the same:
    // the same units collected, the same demand, and the same names for the new deposits (a
    // name is a deposit's last draw, so the same names in the same order mean the same draws).
    state_of(g) = b.start;
    state_of(g).last_real = b.clock - Game::MAX_OFFLINE_REAL;
    g.catch_up(false);
    const GameState& after = state_of(g);
    PlainReturn r = start;
    Rng rng = start_rng;
    const std::size_t made = plain_return(g.db, world, rng, r, b.start.game_time, b.start.names,
                                          b.start.next_id, recent, out);
    std::vector<double> demand;
    for (const auto& [id, value] : after.demand) demand.push_back(value);
    const double game_units = hoppers(after) - hoppers(b.start);
    const double plain_units = plain_hoppers(r.net) - plain_hoppers(start.net);
    bool same = demand == r.demand && after.names.size() >= made &&
                std::abs(game_units - plain_units) <= 1e-9 * std::max(1.0, game_units);
    for (std::size_t i = 0; same && i < made; ++i)
        same = packed(after.names[after.names.size() - made + i]) == out[i].name;
    if (!same) {
        st.SkipWithError("the plain return did other work than the game's catch-up");
        return;
    }

    for (auto _ : st) {
        st.PauseTiming();
        r = start;
        rng = start_rng;
        st.ResumeTiming();
        plain_return(g.db, world, rng, r, b.start.game_time, b.start.names, b.start.next_id, recent,
                     out);
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(r.net.list.data());
        benchmark::ClobberMemory();
    }
    st.SetLabel("300 steps, " + std::to_string(static_cast<long long>(plain_units)) +
                " units collected, " + std::to_string(made) + " deposits drawn");
}
BENCHMARK(BM_CatchUpThreeDaysWholeLimit)->Apply(return_sizes);

// ---- one tick
// -------------------------------------------------------------------------------------

void BM_Tick(benchmark::State& st) {
    HarvesterGame b(static_cast<int>(st.range(0)));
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
BENCHMARK(BM_Tick)
    ->ArgName("harvesters")
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

void BM_TickLimit(benchmark::State& st) {
    HarvesterGame b(static_cast<int>(st.range(0)));
    const PlainNetwork start = plain_network(b.start);
    PlainNetwork net = start;
    double t0 = b.start.game_time;
    int ticks = 0;
    for (auto _ : st) {
        if (++ticks % 3600 == 0) {
            st.PauseTiming();
            net = start;
            t0 = b.start.game_time;
            st.ResumeTiming();
        }
        plain_step(net, t0, 1.0);
        t0 += 1.0;
        benchmark::DoNotOptimize(net.list.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TickLimit)
    ->ArgName("harvesters")
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

// ---- service planning
// -----------------------------------------------------------------------------

void BM_ServicePlanWith500Harvesters(benchmark::State& st) {
    HarvesterGame b(500);
    Game& g = *b.game;
    for (auto _ : st)
        benchmark::DoNotOptimize(g.harvesting.service_plan(Harvesting::UNTIL_DEPLETED, "both"));
}
BENCHMARK(BM_ServicePlanWith500Harvesters)->Unit(benchmark::kMicrosecond);

void BM_ServiceAllWith500Harvesters(benchmark::State& st) {
    HarvesterGame b(500);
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
