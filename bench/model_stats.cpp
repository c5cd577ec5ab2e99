// What the production history costs a save and a load: the large state of the save benchmarks
// with every ring of its history full (every resource class, every schematic by hand and by
// factory, every cause, the tallies, 90 demand rolls, each harvester's last day), saved and
// loaded beside the same state with no history, so the two figures compare in one run. The label
// gives the file's size and the history's share of it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench_fixture.h"

namespace {

// Every series a long game could fill, each slot a number with decimals (the longest a save
// writes), so the file is as large as a history can make it.
void fill_history(Game& g) {
    GameState& s = state_of(g);
    StatsHistory& st = s.stats;
    st.hour = static_cast<int64_t>(std::floor(g.gt() / Stats::HOUR));
    double x = 1.0;
    auto fill = [&](StatSeries& series) {
        for (double& v : series.h) v = (x += 37.17);
        for (double& v : series.d) v = (x += 911.93);
    };
    for (const auto& [id, cls] : g.db.CLASSES)
        if (!cls.tool.empty()) fill(st.units[id]);
    for (const auto& [id, sc] : g.db.SCHEMATICS) {
        fill(st.hand[id]);
        fill(st.factory[id]);
    }
    for (std::string_view cause : CAUSE_NAMES) {
        fill(st.earned[std::string(cause)]);
        fill(st.spent[std::string(cause)]);
    }
    for (const char* k : {"kills", "captures"}) fill(st.hunting[k]);
    fill(st.space["missions"]);
    for (int i = 0; i < STAT_ROLLS; ++i) g.market.roll_demand();
    for (Harvester& h : s.harvesters)
        for (double& v : h.output) v = (x += 1.37);
}

struct HistoryGame : BenchGame {
    explicit HistoryGame(bool history) : BenchGame(history ? "stats_full" : "stats_none") {
        make_large_state(*game, 1);
        if (history) fill_history(*game);
        if (!game->save_game()) std::abort();
        text = *SaveFile::read_text(game->save_path());
        int bad = 0;
        history_bytes = to_json(game->state(), bad)["stats"].dump().size();
        // The history is really there, full: the demand ring and every ring of a class.
        if (history && (game->state().stats.demand.t.size() != STAT_ROLLS ||
                        game->state().stats.units.empty()))
            std::abort();
    }
    std::string text;
    std::size_t history_bytes = 0;
};

void label(benchmark::State& st, const HistoryGame& b) {
    st.SetLabel(std::to_string(b.text.size() / 1024) + " KB, history " +
                std::to_string(b.history_bytes / 1024) + " KB");
}

void BM_SaveLargeStateHistory(benchmark::State& st) {
    HistoryGame b(st.range(0) != 0);
    for (auto _ : st) benchmark::DoNotOptimize(b.game->save_game());
    label(st, b);
}
BENCHMARK(BM_SaveLargeStateHistory)->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadLargeStateHistory(benchmark::State& st) {
    HistoryGame b(st.range(0) != 0);
    const StatsHistory before = b.game->state().stats;
    for (auto _ : st) benchmark::DoNotOptimize(b.game->load_game());
    // What was loaded is the history that was saved.
    if (b.game->state().stats.units.size() != before.units.size() ||
        b.game->state().stats.demand.t.size() != before.demand.t.size())
        std::abort();
    label(st, b);
}
BENCHMARK(BM_LoadLargeStateHistory)->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
