// One paint of the Statistics screen at 1080 x 1920 with a full month of history, each section
// and span: every chart, its legend and the readout of a picked bin, as the player sees them
// while moving a finger over a chart. The goal is 4 ms.

#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <memory>

#include "bench_fixture.h"
#include "kit/chart.h"
#include "kit/metrics.h"
#include "kit/ui.h"
#include "screens/stats_screen.h"
#include "ui_bench.h"

namespace {

// Every class and schematic with something in every slot, and the tallies.
void full_month(Game& g) {
    StatsHistory& st = state_of(g).stats;
    state_of(g).game_time = 40 * Stats::DAY + 13.5 * Stats::HOUR;
    st.hour = static_cast<int64_t>(std::floor(g.gt() / Stats::HOUR));
    int i = 0;
    auto fill = [&](StatSeries& s) {
        ++i;
        for (int k = 0; k < STAT_HOURS; ++k) s.h[k] = 20 + (i * 7 + k * 13) % 40;
        for (int k = 0; k < STAT_DAYS; ++k) s.d[k] = 500 + (i * 11 + k * 17) % 300;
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
    fill(st.hunting["kills"]);
    fill(st.hunting["captures"]);
    fill(st.space["missions"]);
}

void BM_StatsScreenPaint(benchmark::State& state) {
    BenchGame b("stats_paint");
    full_month(b.g());
    StatsScreen::set_view(static_cast<StatsScreen::Section>(state.range(0)),
                          static_cast<Stats::Span>(state.range(1)));
    // The window's scale at 1080 pixels wide, as the game sets it.
    Metrics::set_scale(1080.0 / Metrics::DESIGN_WIDTH);
    auto area = std::make_unique<QWidget>();
    area->resize(1080, 1920);
    area->setAutoFillBackground(true);
    QWidget* stack = UI::vbox(area.get(), 10);
    stack->setGeometry(0, 0, 1080, 1920);
    StatsScreen::fill(b.g(), stack);
    area->show();
    drain();
    // A finger on the middle of every chart: each paints its picked column and readout.
    int charts = 0;
    for (Chart* c : area->findChildren<Chart*>()) {
        c->pick(c->bins() / 2);
        if (c->readout().isEmpty()) std::abort();
        ++charts;
    }
    if (charts == 0) std::abort();
    QImage img(area->size(), QImage::Format_ARGB32_Premultiplied);
    area->render(&img);  // fonts load on the first paint
    for (auto _ : state) {
        area->render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetLabel(std::to_string(charts) + " charts");
    area.reset();
    drain_events();
    Metrics::set_scale(1.0);
}
BENCHMARK(BM_StatsScreenPaint)
    ->ArgNames({"section", "span"})
    ->Args({0, 0})
    ->Args({0, 2})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
