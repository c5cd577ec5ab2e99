// What a player with a big harvester network feels: the three-day absence replayed at start-up,
// one tick of the running game, and the service dialog's plans. The catch-up and the tick run at
// 50, 500 and 5000 harvesters, each beside its limit: the same arithmetic on a plain array of small
// structs whose deposits are already numbers, which is as fast as a step can be made.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_fixture.h"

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

// ---- the limit: one harvester step on a plain array ------------------------------------------

enum class PlainStatus : unsigned char { operating, no_power, no_maint, full, depleted, off };

struct PlainHarvester {
    double hopper, power, maint, conc;
    int ber, hopper_cap;
    int spawn;  // index into the deposits' end times
    bool active, powered;
    PlainStatus status;
};

struct PlainNetwork {
    std::vector<PlainHarvester> list;
    std::vector<double> ends;
};

PlainNetwork plain_network(const GameState& s) {
    PlainNetwork net;
    std::map<std::string, int> index;
    for (const auto& [id, sp] : s.spawns) {
        index[id] = static_cast<int>(net.ends.size());
        net.ends.push_back(sp.end);
    }
    for (const Harvester& h : s.harvesters)
        net.list.push_back({h.hopper, h.power, h.maint, h.conc, h.ber, h.hopper_cap,
                            index.at(h.spawn), h.active, h.tool != "energy",
                            PlainStatus::operating});
    return net;
}

// The rules of a harvester step, written as tightly as they go and with the game's own arithmetic:
// every drain in a straight line, production until the first limit, a limit divided out only when
// it falls inside the step.
void plain_step(PlainNetwork& net, double t0, double dt) {
    constexpr double rate_k = Harvesting::HARVEST_MULT / 100.0 / 3600.0;
    constexpr double power_k = Harvesting::POWER_PER_BER_HR / 3600.0;
    constexpr double maint_k = Harvesting::MAINT_PER_BER_HR / 3600.0;
    for (PlainHarvester& h : net.list) {
        const double end = net.ends[static_cast<std::size_t>(h.spawn)];
        const bool depleted = t0 >= end;
        if (!h.active) {
            h.status = depleted ? PlainStatus::depleted : PlainStatus::off;
            continue;
        }
        if (depleted) {
            h.active = false;
            h.status = PlainStatus::depleted;
            continue;
        }
        const double ber = std::max(0, h.ber);
        const double rate = ber * h.conc * rate_k;
        const double power_drain = ber * power_k;
        const double maint_drain = ber * maint_k;
        double t = std::min(dt, end - t0);
        if (h.powered && power_drain > 0.0 && power_drain * t > h.power)
            t = std::min(t, h.power / power_drain);
        if (maint_drain > 0.0 && maint_drain * t > h.maint) t = std::min(t, h.maint / maint_drain);
        const double room = h.hopper_cap - h.hopper;
        if (rate > 0.0 && rate * t > room) t = std::min(t, room / rate);
        t = std::max(0.0, t);
        h.hopper = std::min(static_cast<double>(h.hopper_cap), h.hopper + rate * t);
        if (h.powered) h.power = std::max(0.0, h.power - power_drain * t);
        h.maint = std::max(0.0, h.maint - maint_drain * t);
        if (h.hopper >= h.hopper_cap - 0.01)
            h.status = PlainStatus::full;
        else if (h.powered && h.power <= 0.001)
            h.status = PlainStatus::no_power;
        else if (h.maint <= 0.001)
            h.status = PlainStatus::no_maint;
        else if (t0 + dt >= end)
            h.status = PlainStatus::depleted;
        else
            h.status = PlainStatus::operating;
    }
}

double plain_hoppers(const PlainNetwork& net) {
    double t = 0.0;
    for (const auto& h : net.list) t += h.hopper;
    return t;
}

double hoppers(const GameState& s) {
    double t = 0.0;
    for (const auto& h : s.harvesters) t += h.hopper;
    return t;
}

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
// With no harvester at all it shows what every return pays whatever the network: the absence's
// demand rolls, forgetting the ended deposits and drawing their replacements.
BENCHMARK(BM_CatchUpThreeDays)
    ->ArgName("harvesters")
    ->Arg(0)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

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
