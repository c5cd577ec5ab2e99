// What the player feels of the market: the demand roll every schematic gets every eight game
// hours, which a three-day absence repeats nine times inside its catch-up.

#include <benchmark/benchmark.h>

#include "bench_fixture.h"

namespace {

void BM_RollDemand(benchmark::State& st) {
    BenchGame b("market", 13);
    Game& g = b.g();
    for (auto _ : st) {
        g.market.roll_demand();
        benchmark::DoNotOptimize(b.state().demand.size());
    }
    st.SetLabel(std::to_string(g.db.SCHEMATICS.size()) + " schematics");
}
BENCHMARK(BM_RollDemand)->Unit(benchmark::kMicrosecond);

}  // namespace
