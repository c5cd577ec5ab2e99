#pragma once
// The Statistics screen: how the operation did over the last 24 game hours, 7 days or 30 days,
// drawn from the game's production history. Four sections: production (units gathered by class,
// items made by hand and by factories), credits (earned and spent by cause), hunting (kills and
// captures) and space (missions flown). Each chart's legend shows or hides its series, and the
// pointer reads out the values of the bin under it.
//
// It opens in the window's modal place and keeps nothing of the game; the chosen section and
// span are remembered for the run, so the screen reopens where the player left it.

#include <QString>
#include <QStringList>
#include <string>

#include "model/stats.h"

class Chart;
class Game;
class QWidget;
class Shell;

class StatsScreen {
  public:
    StatsScreen() = delete;

    enum class Section { production, credits, hunting, space };

    static void open(const Game& game, Shell& shell);
    // Fills `stack` with the section and span switches and the charts of the chosen ones.
    static void fill(const Game& game, QWidget* stack);

    static Section section() { return _section; }
    static Stats::Span span() { return _span; }
    static void set_view(Section section, Stats::Span span);

    // The texts of a span's bins, for the readout and for the ticks under the axis.
    static QStringList bin_labels(const Game& game, Stats::Span span);
    static QStringList bin_ticks(const Game& game, Stats::Span span);
    // A chart of a span already told its bins.
    static Chart* chart_for(const Game& game, Stats::Span span);

  private:
    static void _production(const Game& game, QWidget* list);
    static void _credits(const Game& game, QWidget* list);
    static void _hunting(const Game& game, QWidget* list);
    static void _space(const Game& game, QWidget* list);

    static inline Section _section = Section::production;
    static inline Stats::Span _span = Stats::Span::day;
};
