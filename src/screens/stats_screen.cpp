/*
 * Builds the statistics page: two rows of segment buttons pick a section and a time span, and a
 * scrolled list below shows that section's totals and charts. The pick is kept in static members,
 * so each section builder reads the same span and the choice outlasts the widgets. Pressing a
 * segment stores the new pick, clears the stack and fills it again from the game's recorded
 * series. The charts get their bin labels, ticks and default style from one helper, and the
 * figures in the headings are summed over the same span.
 */
#include "screens/stats_screen.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "kit/chart.h"
#include "kit/game_look.h"
#include "kit/shell.h"
#include "kit/ui.h"
#include "model/game.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Rounds to the nearest whole number before formatting, halves away from zero, so 2.5 counts as 3.
// Figures are summed as doubles and rounded only here, so displayed parts can differ slightly from
// a displayed total.
QString num(double v) {
    return qs(Game::fmt_num(static_cast<int64_t>(std::llround(v))));
}

QString credits(double v) {
    return num(v) + QStringLiteral(" cr");
}

// Series colours in the order a chart hands them out.
const std::array<QColor, 8>& cycle() {
    // Indexed by rank without a bounds check, so a caller must stay below 8; the units chart stops
    // at 5.
    static const std::array<QColor, 8> c{
        UI::TEAL, UI::ACCENT, UI::GREEN, UI::CYAN, UI::VIOLET, UI::ORANGE, GameLook::QUALITY_BLUE,
        UI::RED};
    return c;
}

// Ties a cause to its series label and colour. The name is read as Latin-1, so it must stay within
// that set.
struct CauseLook {
    Cause cause;
    const char* name;
    QColor color;
};
// The order here is the order of the chart's series. The earned total is summed over these entries
// alone, so a cause left out would be missing from the chart, the heading and the net figure
// alike.
const std::array<CauseLook, 3> EARNED{{{Cause::sales, "Sales", UI::GREEN},
                                       {Cause::missions, "Missions", UI::CYAN},
                                       {Cause::bounties, "Bounties", UI::ORANGE}}};
// Plays the same part for spending as the table above does for income.
const std::array<CauseLook, 4> SPENT{{{Cause::purchases, "Purchases", UI::ACCENT},
                                      {Cause::maintenance, "Maintenance", UI::TEAL},
                                      {Cause::fares, "Fares", UI::VIOLET},
                                      {Cause::fees, "Fees", UI::RED}}};

// The text key under which a cause's series is stored. The enum value is the index, so the names
// must keep the enum's order.
std::string cause_id(Cause c) {
    return std::string(CAUSE_NAMES[static_cast<std::size_t>(c)]);
}

// Reads one series by id. A series that was never recorded gives one zero per bin instead of an
// empty vector, so its chart still spans the whole axis and its sum is 0.
std::vector<double> values_of(const Game& g, const std::map<std::string, StatSeries>& family,
                              const std::string& id, Stats::Span span) {
    if (const StatSeries* s = Stats::find(family, id)) return g.stats.values(*s, span);
    return std::vector<double>(static_cast<std::size_t>(Stats::bins(span)), 0.0);
}

double sum(const std::vector<double>& v) {
    double t = 0.0;
    for (double x : v) t += x;
    return t;
}

// Adds bin by bin, growing the target when it is shorter and never shrinking it. An empty target
// therefore becomes a copy of the first vector added: {1, 2} plus {3, 4, 5} gives {4, 6, 5}.
void add_to(std::vector<double>& into, const std::vector<double>& v) {
    into.resize(std::max(into.size(), v.size()), 0.0);
    for (std::size_t i = 0; i < v.size(); ++i) into[i] += v[i];
}

// Worded in lower case because it is set into the middle of a sentence, as in "Net over the last 7
// days".
QString span_name(Stats::Span span) {
    switch (span) {
        case Stats::Span::day:
            return QStringLiteral("the last 24 hours");
        case Stats::Span::week:
            return QStringLiteral("the last 7 days");
        case Stats::Span::month:
            return QStringLiteral("the last 30 days");
    }
    return {};
}

Label* note(QWidget* list, const QString& text) {
    Label* l = UI::add(list, UI::lbl(text, UI::TINY, UI::DIM));
    l->set_wrap(true);
    return l;
}

}  // namespace

// Only stores the choice; nothing on screen changes until the next fill. Calling it before open
// picks the page that is shown first.
void StatsScreen::set_view(Section section, Stats::Span span) {
    _section = section;
    _span = span;
}

void StatsScreen::open(const Game& game, Shell& shell) {
    // A stack of its own under the modal's heading, so a refill leaves the heading alone.
    QWidget* modal = shell.open_modal(QStringLiteral("Statistics"));
    QWidget* stack = UI::add(modal, UI::vbox(nullptr, 10), 1);
    stack->setObjectName(QStringLiteral("stats_screen"));
    fill(game, stack);
}

// One full label per bin, oldest first. Days count from 1 and the hour is what remains after whole
// days, so a bin starting 2 days and 5 hours in reads "Day 3, 05:00".
QStringList StatsScreen::bin_labels(const Game& game, Stats::Span span) {
    QStringList out;
    for (int i = 0; i < Stats::bins(span); ++i) {
        const double t = game.stats.bin_start(span, i);
        const int day = static_cast<int>(std::floor(t / Stats::DAY)) + 1;
        if (span == Stats::Span::day) {
            const int hour = static_cast<int>(std::fmod(t, Stats::DAY) / Stats::HOUR);
            out << QStringLiteral("Day %1, %2:00").arg(day).arg(hour, 2, 10, QChar('0'));
        } else {
            out << QStringLiteral("Day %1").arg(day);
        }
    }
    return out;
}

// The sparse axis labels. A bin without a label still gets an empty string, because the list must
// line up with the bins index by index.
QStringList StatsScreen::bin_ticks(const Game& game, Stats::Span span) {
    QStringList out;
    const int n = Stats::bins(span);
    for (int i = 0; i < n; ++i) {
        const double t = game.stats.bin_start(span, i);
        const int day = static_cast<int>(std::floor(t / Stats::DAY)) + 1;
        const bool last = i == n - 1;
        if (span == Stats::Span::day) {
            const int hour = static_cast<int>(std::fmod(t, Stats::DAY) / Stats::HOUR);
            // The last bin is tested first, so it reads "now" even when its hour is a multiple of
            // 6. The others are labelled at 00:00, 06:00, 12:00 and 18:00.
            out << (last            ? QStringLiteral("now")
                    : hour % 6 == 0 ? QStringLiteral("%1:00").arg(hour, 2, 10, QChar('0'))
                                    : QString());
        } else if (span == Stats::Span::week) {
            out << (last ? QStringLiteral("today") : QStringLiteral("Day %1").arg(day));
        } else {
            // Weeks are counted back from today, so the labels keep an even distance from the
            // right edge. With 30 bins, bin 29 is "today" and bins 22, 15, 8 and 1 carry their
            // day.
            out << (last                   ? QStringLiteral("today")
                    : (n - 1 - i) % 7 == 0 ? QStringLiteral("Day %1").arg(day)
                                           : QString());
        }
    }
    return out;
}

// Returns a chart without a parent, which the caller must add to its list. Lines for the day view
// are only the default: the units chart keeps it, while the others set bars for every span.
Chart* StatsScreen::chart_for(const Game& game, Stats::Span span) {
    auto* c = new Chart;
    c->set_bins(bin_labels(game, span), bin_ticks(game, span));
    c->set_style(span == Stats::Span::day ? Chart::Style::lines : Chart::Style::bars);
    return c;
}

// Expects an empty stack with a box layout, since the layout is cast without a check.
void StatsScreen::fill(const Game& game, QWidget* stack) {
    // Stores the choice before refilling, because fill reads it back from the statics. The game is
    // held by reference and the stack by pointer, so the game must outlive the buttons that keep
    // this callback.
    auto refill = [&game, stack](Section sec, Stats::Span sp) {
        set_view(sec, sp);
        UI::clear(stack);
        fill(game, stack);
    };
    static const std::vector<std::pair<Section, UI::Segment>> SECTIONS{
        {Section::production, {"production", QStringLiteral("Production")}},
        {Section::credits, {"credits", QStringLiteral("Credits")}},
        {Section::hunting, {"hunting", QStringLiteral("Hunting")}},
        {Section::space, {"space", QStringLiteral("Space")}}};
    static const std::vector<std::pair<Stats::Span, UI::Segment>> SPANS{
        {Stats::Span::day, {"day", QStringLiteral("24 hours")}},
        {Stats::Span::week, {"week", QStringLiteral("7 days")}},
        {Stats::Span::month, {"month", QStringLiteral("30 days")}}};
    // The rows are built from the static tables, and the key matching the current choice marks the
    // segment to show as selected.
    std::vector<UI::Segment> secs, spans;
    std::string sec_key, span_key;
    for (const auto& [s, seg] : SECTIONS) {
        secs.push_back(seg);
        if (s == _section) sec_key = seg.key;
    }
    for (const auto& [s, seg] : SPANS) {
        spans.push_back(seg);
        if (s == _span) span_key = seg.key;
    }
    // Takes refill by value, as the local one is gone when a button is pressed. Changing the
    // section keeps the span, and the span row below keeps the section.
    UI::segments(stack, secs, sec_key, [refill](const std::string& key) {
        for (const auto& [s, seg] : SECTIONS)
            if (seg.key == key) refill(s, _span);
    });
    UI::segments(stack, spans, span_key, [refill](const std::string& key) {
        for (const auto& [s, seg] : SPANS)
            if (seg.key == key) refill(_section, s);
    });
    QWidget* list = UI::scroll(stack);
    // Gives the stack's spare height to the scroll area, so the two button rows stay at the top.
    static_cast<QBoxLayout*>(stack->layout())
        ->setStretchFactor(static_cast<QWidget*>(UI::scroll_area_of(list)), 1);
    switch (_section) {
        case Section::production:
            _production(game, list);
            break;
        case Section::credits:
            _credits(game, list);
            break;
        case Section::hunting:
            _hunting(game, list);
            break;
        case Section::space:
            _space(game, list);
            break;
    }
    // The trailing stretch takes up leftover height, which keeps a short section packed at the top
    // instead of spread out.
    static_cast<QBoxLayout*>(list->layout())->addStretch(1);
}

void StatsScreen::_production(const Game& game, QWidget* list) {
    const StatsHistory& st = game.state().stats;
    // Units: the classes that gave the most in the span, the rest together.
    std::vector<std::pair<double, std::string>> classes;
    // Classes with nothing in the span are dropped, so they take up neither a colour nor one of
    // the five places.
    for (const auto& [cls, series] : st.units) {
        const double t = game.stats.total(series, _span);
        if (t > 0.0) classes.emplace_back(t, cls);
    }
    // Largest total first, with ties settled by class id so the order is the same on every fill.
    std::sort(classes.begin(), classes.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    double units = 0.0;
    std::vector<ChartSeries> series;
    std::vector<double> other;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        units += classes[i].first;
        const auto v = game.stats.values(st.units.at(classes[i].second), _span);
        // Colours follow the rank, so a class can change colour between spans. With seven classes,
        // the first five get their own series and the last two are added together; the heading
        // counts all seven.
        if (i < 5)
            series.push_back({qs(game.db.class_name_of(classes[i].second)), cycle()[i], v, true});
        else
            add_to(other, v);
    }
    // With five classes or fewer nothing was added here, and no "Other" series appears.
    if (!other.empty()) series.push_back({QStringLiteral("Other"), UI::DIM, other, true});
    QWidget* head =
        UI::header(list, QStringLiteral("Units gathered"), num(units) + QStringLiteral(" units"));
    head->setObjectName(QStringLiteral("stats_units"));
    if (series.empty()) {
        note(list,
             QStringLiteral("Nothing gathered in %1. Harvesters, samples and corpses all count.")
                 .arg(span_name(_span)));
    } else {
        Chart* c = UI::add(list, chart_for(game, _span));
        c->setObjectName(QStringLiteral("chart_units"));
        c->set_series(std::move(series));
    }

    // Items: by hand and by factories, and the schematics that made the most.
    std::vector<double> hand, factory;
    // Per schematic, the amount made by hand and then by factories. A schematic found in only one
    // of the two families keeps 0 for the other.
    std::map<std::string, std::pair<double, double>> by_schem;
    for (const auto& [id, s] : st.hand) {
        const auto v = game.stats.values(s, _span);
        add_to(hand, v);
        by_schem[id].first += sum(v);
    }
    for (const auto& [id, s] : st.factory) {
        const auto v = game.stats.values(s, _span);
        add_to(factory, v);
        by_schem[id].second += sum(v);
    }
    const double made_hand = sum(hand), made_factory = sum(factory);
    UI::spacer(list, 10);
    UI::header(
        list, QStringLiteral("Items made"),
        QString::fromUtf8("%1 by hand  ·  %2 by factories").arg(num(made_hand), num(made_factory)));
    // Leaves before the chart and the ranking, so anything added below this point is not shown for
    // a span without crafting.
    if (made_hand + made_factory <= 0.0) {
        note(list, QStringLiteral("Nothing crafted in %1.").arg(span_name(_span)));
        return;
    }
    Chart* c = UI::add(list, chart_for(game, _span));
    c->setObjectName(QStringLiteral("chart_items"));
    c->set_style(Chart::Style::bars);
    c->set_series({{QStringLiteral("By hand"), UI::ACCENT, hand, true},
                   {QStringLiteral("By factory"), UI::TEAL, factory, true}});
    std::vector<std::pair<double, std::string>> top;
    for (const auto& [id, hf] : by_schem)
        if (hf.first + hf.second > 0.0) top.emplace_back(hf.first + hf.second, id);
    std::sort(top.begin(), top.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    // At most six rows, ranked by both ways of making together: 3 by hand and 4 by factory rank as
    // 7.
    for (std::size_t i = 0; i < top.size() && i < 6; ++i) {
        const auto& [h, f] = by_schem[top[i].second];
        QWidget* row = UI::hbox(list, 10);
        UI::add(row, UI::expand(UI::lbl(qs(game.db.schem(top[i].second).name), UI::SMALL)), 1);
        Label* v = UI::add(
            row, UI::lbl(QString::fromUtf8("%1 by hand  ·  %2 by factory").arg(num(h), num(f)),
                         UI::TINY, UI::DIM));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void StatsScreen::_credits(const Game& game, QWidget* list) {
    const StatsHistory& st = game.state().stats;
    // Builds one series per cause and sets the total through its last parameter. The table is a
    // generic parameter because the two arrays differ in length. Causes without any amount stay in
    // as zeros, so the series and their colours are the same in every span.
    auto causes = [&](const auto& looks, const std::map<std::string, StatSeries>& family,
                      double& total) {
        std::vector<ChartSeries> out;
        total = 0.0;
        for (const CauseLook& l : looks) {
            auto v = values_of(game, family, cause_id(l.cause), _span);
            // Must come before the move below, which leaves the vector unusable for summing.
            total += sum(v);
            out.push_back({QString::fromLatin1(l.name), l.color, std::move(v), true});
        }
        return out;
    };
    double earned = 0.0, spent = 0.0;
    auto in = causes(EARNED, st.earned, earned);
    auto out = causes(SPENT, st.spent, spent);
    UI::header(list, QStringLiteral("Credits earned"), credits(earned));
    Chart* c = UI::add(list, chart_for(game, _span));
    c->setObjectName(QStringLiteral("chart_earned"));
    c->set_style(Chart::Style::bars);
    c->set_series(std::move(in));
    UI::spacer(list, 10);
    UI::header(list, QStringLiteral("Credits spent"), credits(spent));
    Chart* d = UI::add(list, chart_for(game, _span));
    d->setObjectName(QStringLiteral("chart_spent"));
    d->set_style(Chart::Style::bars);
    d->set_series(std::move(out));
    const double net = earned - spent;
    // The plus sign is added by hand, also for a net of exactly zero, which counts as green.
    // Earning 500 and spending 200 reads "+300 cr".
    Label* n =
        UI::add(list, UI::lbl(QStringLiteral("Net over %1:  %2%3")
                                  .arg(span_name(_span), net >= 0 ? QStringLiteral("+") : QString(),
                                       credits(net)),
                              UI::SMALL, net >= 0 ? UI::GREEN : UI::RED));
    n->setObjectName(QStringLiteral("stats_net"));
}

void StatsScreen::_hunting(const Game& game, QWidget* list) {
    const StatsHistory& st = game.state().stats;
    auto kills = values_of(game, st.hunting, "kills", _span);
    auto caps = values_of(game, st.hunting, "captures", _span);
    // Read from the earned family, not the hunting one, so it matches the Bounties series of the
    // credits section for the same span.
    const double bounty = sum(values_of(game, st.earned, cause_id(Cause::bounties), _span));
    // The heading sums both vectors before the chart takes them over by move, so this order has to
    // stay.
    UI::header(list, QStringLiteral("Creatures"),
               QString::fromUtf8("%1 killed  ·  %2 captured").arg(num(sum(kills)), num(sum(caps))));
    Chart* c = UI::add(list, chart_for(game, _span));
    c->setObjectName(QStringLiteral("chart_hunting"));
    c->set_style(Chart::Style::bars);
    c->set_series({{QStringLiteral("Kills"), UI::RED, std::move(kills), true},
                   {QStringLiteral("Captures"), UI::GREEN, std::move(caps), true}});
    note(list, QStringLiteral("Loot and bounties: %1. A medevac's fee counts under Credits.")
                   .arg(credits(bounty)));
}

void StatsScreen::_space(const Game& game, QWidget* list) {
    const StatsHistory& st = game.state().stats;
    auto flown = values_of(game, st.space, "missions", _span);
    // The same series as Missions under Credits, while the chart below counts flights, not money.
    const double reward = sum(values_of(game, st.earned, cause_id(Cause::missions), _span));
    UI::header(list, QStringLiteral("Missions flown"), num(sum(flown)));
    Chart* c = UI::add(list, chart_for(game, _span));
    c->setObjectName(QStringLiteral("chart_space"));
    c->set_style(Chart::Style::bars);
    c->set_series({{QStringLiteral("Missions"), UI::CYAN, std::move(flown), true}});
    note(list, QStringLiteral("Mission rewards: %1. Repair fees count under Credits.")
                   .arg(credits(reward)));
}
