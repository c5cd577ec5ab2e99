/*
 * Sums the statistics of the bins an absence touched into two curves, units and items, and charts
 * them on the given stack. The absence's length picks the bin size and its start the first bin;
 * totals, labels and ticks are all cut there, so they stay aligned.
 */
#include "app/away_curve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/chart.h"
#include "kit/ui.h"
#include "model/game.h"
#include "screens/stats_screen.h"

void add_away_curve(const Game& game, QWidget* stack) {
    const auto away = game.stats.away();
    if (!stack || !away) return;
    const auto [from, to] = *away;
    // An absence within a day reads hour by hour; a longer one day by day.
    const Stats::Span span = to - from <= Stats::DAY ? Stats::Span::day : Stats::Span::month;
    const int n = Stats::bins(span);
    const double bin = span == Stats::Span::day ? Stats::HOUR : Stats::DAY;
    // Steps back from the newest bin while the one before it still ends after the absence began.
    // With hourly bins and a start at 9:40, the 9:00 bin is kept, since it ends at 10:00.
    int first = n - 1;
    while (first > 0 && game.stats.bin_start(span, first - 1) + bin > from) --first;

    const StatsHistory& st = game.state().stats;
    std::vector<double> units(static_cast<std::size_t>(n), 0.0), items(units);
    auto add = [&](const std::map<std::string, StatSeries>& family, std::vector<double>& into) {
        for (const auto& [id, series] : family) {
            const std::vector<double> v = game.stats.values(series, span);
            for (std::size_t i = 0; i < v.size() && i < into.size(); ++i) into[i] += v[i];
        }
    };
    add(st.units, units);
    add(st.hand, items);
    add(st.factory, items);
    auto tail = [first](const auto& all) {
        using T = std::decay_t<decltype(all)>;
        return T(all.begin() + first, all.end());
    };
    units = tail(units);
    items = tail(items);
    double made = 0.0;
    for (double v : units) made += v;
    for (double v : items) made += v;
    // Tested before the heading is added, so an absence that made nothing leaves no title without
    // a chart.
    if (made <= 0.0) return;

    UI::add(stack, UI::kicker(QStringLiteral("While you were away"), UI::ACCENT));
    auto* chart = UI::add(stack, new Chart);
    chart->setObjectName(QStringLiteral("away_curve"));
    const QStringList labels = StatsScreen::bin_labels(game, span);
    const QStringList ticks = StatsScreen::bin_ticks(game, span);
    chart->set_bins(labels.mid(first), ticks.mid(first));
    chart->set_series({{QStringLiteral("Units gathered"), UI::TEAL, units, true},
                       {QStringLiteral("Items made"), UI::ACCENT, items, true}});
}
