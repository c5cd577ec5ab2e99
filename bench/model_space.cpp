// What a pilot feels of the flight simulation: one step at the busiest moment of the hardest
// mission (the frame budget at 60 Hz is 16 ms, and the step should be a sliver of it), and a whole
// flight of each mission flown by the scripted pilot at full speed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "../tests/model/space_pilot.h"
#include "bench_fixture.h"
#include "model/space_sim.h"

namespace {

Item ship() {
    Item it = bench_db().BASIC_GEAR.at("starfighter").item;
    it.uid = "i1";
    return it;
}

std::vector<Item> torps() {
    Item it = bench_db().BASIC_GEAR.at("torpedo").item;
    it.uid = "i2";
    it.count = 5;
    return {it};
}

std::size_t objects(const SpaceSim& s) {
    return s.enemies().size() + s.pbolts().size() + s.ebolts().size() + s.torps().size() +
           s.pickups().size() + s.fx().size();
}

// The dreadnought fight at the step with the most things in flight, flown there by the scripted
// pilot on a hull that lasts (the pilot alone does not reach the boss every time).
const SpaceSim& busiest_dreadnought() {
    static const SpaceSim busiest = [] {
        SpaceSim s(*bench_db().mission("dreadnought"), ship(), torps(), 7);
        s.set_hull(99999);
        SpaceSim best = s;
        ScriptedPilot pilot;
        while (!s.over() && s.t() < 600.0) {
            const FlightInput in = pilot.next(s, 1.0 / 60.0);
            if (in.roll) s.barrel_roll();
            if (in.bombs > 0) s.fire_bomb();
            s.step(in.dt, in.mx, in.my, in.firing);
            if (s.state() == FlightState::boss && objects(s) > objects(best)) best = s;
        }
        return best;
    }();
    return busiest;
}

// Each iteration times the 60 steps (one second of flight) that follow the busiest moment, and
// reports the time of one step. The pilot's choices are made once beforehand, and the copy that
// restarts the second is made outside the timing, so only the steps are timed.
void BM_DreadnoughtBusiestStep(benchmark::State& state) {
    const SpaceSim& from = busiest_dreadnought();
    std::vector<FlightInput> inputs;
    {
        SpaceSim s = from;
        ScriptedPilot pilot;
        for (int i = 0; i < 60; ++i) {
            inputs.push_back(pilot.next(s, 1.0 / 60.0));
            s.step(inputs.back().dt, inputs.back().mx, inputs.back().my, inputs.back().firing);
        }
    }
    for (auto _ : state) {
        SpaceSim s = from;
        const auto t0 = std::chrono::steady_clock::now();
        for (const FlightInput& in : inputs) s.step(in.dt, in.mx, in.my, in.firing);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(s.score());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count() / 60.0);
    }
    state.counters["objects"] = static_cast<double>(objects(from));
    state.counters["enemies"] = static_cast<double>(from.enemies().size());
}
BENCHMARK(BM_DreadnoughtBusiestStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole flight of one mission at 60 Hz, pilot included; "flight_s" is its length in flight
// seconds.
void BM_ScriptedFlight(benchmark::State& state, const std::string& id) {
    const Mission& m = *bench_db().mission(id);
    double flight_s = 0.0;
    for (auto _ : state) {
        SpaceSim s(m, ship(), torps(), 7);
        fly_scripted(s, 1.0 / 60.0);
        flight_s = s.t();
        benchmark::DoNotOptimize(s.score());
    }
    state.counters["flight_s"] = flight_s;
}
BENCHMARK_CAPTURE(BM_ScriptedFlight, patrol, std::string("patrol"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScriptedFlight, ambush, std::string("ambush"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScriptedFlight, belt, std::string("belt"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScriptedFlight, outpost, std::string("outpost"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScriptedFlight, dreadnought, std::string("dreadnought"))
    ->Unit(benchmark::kMillisecond);

}  // namespace
