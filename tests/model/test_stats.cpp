// The production history: a return's catch-up fills the hours and days that the same time played
// tick by tick fills, the rings stay the same size however long the game runs, a save keeps the
// history, and each earning, spending and tally lands in its own series.
#include <cmath>
#include <string>
#include <vector>

#include "harvester_fixture.h"
#include "model/save_table.h"

namespace {

constexpr double DAY = 86400.0;

struct Family {
    const char* name;
    std::map<std::string, StatSeries> StatsHistory::*member;
};
const Family FAMILIES[] = {{"units", &StatsHistory::units},     {"hand", &StatsHistory::hand},
                           {"factory", &StatsHistory::factory}, {"earned", &StatsHistory::earned},
                           {"spent", &StatsHistory::spent},     {"hunting", &StatsHistory::hunting},
                           {"space", &StatsHistory::space}};

// Every span's bins of every series, as the screens read them.
std::map<std::string, std::vector<double>> read_all(const Game& g) {
    std::map<std::string, std::vector<double>> out;
    for (const Family& f : FAMILIES)
        for (const auto& [id, series] : g.state().stats.*(f.member)) {
            const std::string key = std::string(f.name) + "." + id;
            out[key + ".day"] = g.stats.values(series, Stats::Span::day);
            out[key + ".week"] = g.stats.values(series, Stats::Span::week);
            out[key + ".month"] = g.stats.values(series, Stats::Span::month);
        }
    for (const Harvester& h : g.state().harvesters)
        out["output." + h.uid] = g.stats.values(h.output);
    return out;
}

double sum(const std::vector<double>& v) {
    double t = 0.0;
    for (double x : v) t += x;
    return t;
}

}  // namespace

class StatsTest : public HarvesterFixture {
  protected:
    // A factory making power cells from stacks for `runs` runs, with `queued` runs queued.
    void power_cell_factory(Game& g, int runs, int queued) {
        auto stack = [&](const std::string& cls, int units) {
            std::string id = deposit(g, cls, wilds(g, 3), 50.0, 5000.0);
            g.world.add_resource(id, units);
            return id;
        };
        const std::vector<std::string> st = {stack("radioactive", 10 * runs),
                                             stack("copper", 10 * runs),
                                             stack("inert_gas", 5 * runs)};
        const Schematic& sc = g.db.schem("power_cell");
        Blueprint bp;
        bp.id = g.new_id("b");
        bp.schem = sc.id;
        bp.name = "Power Cell (Q50)";
        std::map<std::string, double> values;
        for (const auto& p : sc.props) values[p.id] = 0.5;
        std::size_t next = 0;
        for (const auto& sl : sc.slots) bp.choices.push_back({sl.type, st.at(next++), "", sl.qty});
        bp.item = g.crafting._build_item(sc.id, values);
        bp.item.count = sc.yield;
        bp.item.stack_key = bp.id;
        state_of(g).blueprints.push_back(bp);
        Factory f;
        f.uid = g.new_id("f");
        state_of(g).factories.push_back(f);
        g.factories.load_blueprint(f.uid, bp.id);
        g.factories.add_runs(f.uid, queued);
        ASSERT_TRUE(g.factories.toggle_factory(f.uid).empty());
    }

    // Harvesters that stop at different moments (power, maintenance, a full hopper, a deposit
    // that ends) and a factory that runs out of materials, all within three days.
    void set_up_operation(Game& g) {
        const std::string a = place(g, "mineral", "iron", 50.0);
        GameTestAccess::harvester(g, a)->power = 30.0;            // five hours
        const std::string b = place(g, "energy", "solar", 40.0);  // 25 hours of maintenance
        const std::string c = place(g, "mineral", "iron", 50.0, 40.0);
        GameTestAccess::harvester(g, c)->power = 1000.0;
        GameTestAccess::harvester(g, c)->maint = 1000.0;
        const std::string d = place(g, "mineral", "iron", 80.0);
        GameTestAccess::harvester(g, d)->power = 2000.0;
        GameTestAccess::harvester(g, d)->maint = 2000.0;          // fills its hopper after 31 hours
        const std::string e = place(g, "mineral", "iron", 10.0);  // runs all three days
        GameTestAccess::harvester(g, e)->power = 2000.0;
        GameTestAccess::harvester(g, e)->maint = 2000.0;
        power_cell_factory(g, 150, 400);
    }
};

TEST_F(StatsTest, AThreeDayCatchUpFillsTheHistoryOfThreeDaysOfTicks) {
    Game& first = start_game();
    set_up_operation(first);
    ASSERT_TRUE(first.save_game());

    // The same three days played tick by tick, from the same save.
    Game& ticked = restart_after(0.0);
    for (int i = 0; i < 3 * 86400 / 4; ++i) ticked.advance(4.0);
    const auto by_ticks = read_all(ticked);
    const std::size_t ticked_rolls = ticked.state().stats.demand.t.size();
    const double ticked_time = ticked.gt();

    Game& back = restart_after(3 * DAY);
    ASSERT_GT(back.catch_up_steps(), 1);
    ASSERT_NEAR(back.gt(), ticked_time, 1e-3);
    const auto by_catch_up = read_all(back);

    // The history is not empty: each harvester and the factory made something.
    ASSERT_GT(sum(by_ticks.at("factory.power_cell.month")), 0.0);
    ASSERT_GT(sum(by_ticks.at("units.iron.month")), 0.0);
    ASSERT_GT(sum(by_ticks.at("units.solar.month")), 0.0);
    ASSERT_GT(sum(by_ticks.at("units.iron.day")), 0.0);
    for (const auto& [key, values] : by_ticks) {
        ASSERT_TRUE(by_catch_up.count(key)) << key;
        const auto& other = by_catch_up.at(key);
        ASSERT_EQ(values.size(), other.size()) << key;
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], other[i], 1e-6 * std::max(1.0, std::fabs(values[i])))
                << key << " bin " << i;
    }
    for (const auto& [key, values] : by_catch_up)
        if (!by_ticks.count(key)) {
            EXPECT_EQ(sum(values), 0.0) << key;
        }
    // A catch-up rolls demand at the end of the step that passes the due time, so a roll or so
    // may go missing over three days; each roll it made is in the history.
    EXPECT_NEAR(static_cast<double>(back.state().stats.demand.t.size()),
                static_cast<double>(ticked_rolls), 1.0);
    // What the day chart shows of the factory is its last 24 hours: it ran out before them.
    EXPECT_EQ(sum(by_catch_up.at("factory.power_cell.day")), 0.0);
    EXPECT_EQ(sum(by_catch_up.at("factory.power_cell.month")), 150.0);
}

TEST_F(StatsTest, TheRingsStayTheSameSizeOverAYear) {
    Game& g = start_game();
    const std::string h = place(g, "mineral", "iron", 50.0, 24.0 * 400);
    GameTestAccess::harvester(g, h)->power = 1e6;
    GameTestAccess::harvester(g, h)->maint = 1e6;
    auto save_bytes = [&] {
        int bad = 0;
        return to_json(g.state(), bad)["stats"].dump().size();
    };
    std::size_t after_two_months = 0;
    for (int day = 1; day <= 365; ++day) {
        // Empty the hopper every day so the harvester never fills.
        for (int step = 0; step < 4; ++step) g.advance(6 * 3600.0);
        state_of(g).harvesters.front().hopper = 0.0;
        // Demand rolls at most once a step here, twice a day: its ring is full after 45 days.
        if (day == 60) after_two_months = save_bytes();
    }
    const StatsHistory& st = g.state().stats;
    EXPECT_EQ(st.demand.t.size(), static_cast<std::size_t>(STAT_ROLLS));
    for (const auto& [id, list] : st.demand.x) EXPECT_EQ(list.size(), st.demand.t.size()) << id;
    EXPECT_EQ(st.units.size(), 1u);
    // A year on, the save holds no more than after two months (give or take a digit of the roll
    // times and multipliers).
    EXPECT_LE(save_bytes(), after_two_months + after_two_months / 50);
    // Every past day of the month chart is a full day of the one harvester, 30 units an hour;
    // the year ends on the stroke of midnight, so today has nothing yet.
    ASSERT_EQ(std::fmod(g.gt(), DAY), 0.0);
    const std::vector<double> month = g.stats.values(st.units.at("iron"), Stats::Span::month);
    for (std::size_t i = 0; i + 1 < month.size(); ++i) EXPECT_NEAR(month[i], 30.0 * 24, 1e-6) << i;
    EXPECT_EQ(month.back(), 0.0);

    // Stopped for a month and a day, it has nothing left in any ring.
    g.harvesting.toggle_harvester(h);
    for (int i = 0; i < 31 * 4 + 1; ++i) g.advance(6 * 3600.0);
    EXPECT_EQ(sum(g.stats.values(g.state().stats.units.at("iron"), Stats::Span::month)), 0.0);
    EXPECT_EQ(sum(g.stats.values(g.state().harvesters.front().output)), 0.0);
}

TEST_F(StatsTest, ASaveKeepsTheHistoryAndAnOlderSaveLoadsWithNone) {
    Game& g = start_game();
    set_up_operation(g);
    for (int i = 0; i < 40; ++i) g.advance(1800.0);
    const auto before = read_all(g);
    int bad = 0;
    const json saved = to_json(g.state(), bad)["stats"];
    ASSERT_TRUE(g.save_game());

    Game& back = restart_after(0.0);
    EXPECT_EQ(to_json(back.state(), bad)["stats"], saved);
    const auto after = read_all(back);
    for (const auto& [key, values] : before) {
        if (sum(values) == 0.0) continue;
        ASSERT_TRUE(after.count(key)) << key;
        // A save keeps hours to a tenth and days whole.
        const bool by_hour = key.ends_with(".day") || key.starts_with("output.");
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], after.at(key)[i], by_hour ? 0.05 : 0.5) << key;
    }

    // A save from before the history, with a key of a later version inside it.
    json j = to_json(back.state(), bad);
    j.erase("stats");
    for (auto& h : j["harvesters"]) h.erase("output");
    LoadedState old = state_from_json(j);
    EXPECT_TRUE(old.state.stats.empty());
    EXPECT_EQ(old.state.stats.hour, -1);
    j["stats"] = {{"hour", 3}, {"cargo", {{"a", 1}}}};
    LoadedState newer = state_from_json(j);
    EXPECT_EQ(to_json(newer.state, bad)["stats"]["cargo"], json({{"a", 1}}));
}

TEST_F(StatsTest, EarningsSpendingAndTalliesLandInTheirSeries) {
    Game& g = start_game();
    ASSERT_TRUE(g.world.settlement_here());
    state_of(g).credits = 100000;
    EXPECT_EQ(g.market.buy_gear("stim", 5).text, "Purchased Basic Stimpack x5.");
    EXPECT_TRUE(g.factories.buy_factory().ok());
    const std::string uid = g.items.add_item(g.market.make_basic_gear("carbine"), false).uid;
    EXPECT_TRUE(g.market.sell_item(uid, 1).ok());
    g.hunting.on_kill({"c900", "dune_skitter", 1, 0, 0});
    g.hunting.on_subdue({"c901", "dune_skitter", 2, 0, 0});

    const StatsHistory& st = g.state().stats;
    auto today = [&](const std::map<std::string, StatSeries>& fam, const std::string& id) {
        return g.stats.total(fam.at(id), Stats::Span::day);
    };
    EXPECT_EQ(today(st.spent, "purchases"), 300.0 + 6000.0);
    EXPECT_EQ(today(st.earned, "sales"), 700.0);
    EXPECT_EQ(today(st.hunting, "kills"), 1.0);
    EXPECT_EQ(today(st.hunting, "captures"), 1.0);
    EXPECT_GE(today(st.earned, "bounties"), 2.0 + 12.0);
    // The week and the month hold the same, since all of it happened today.
    EXPECT_EQ(g.stats.total(st.spent.at("purchases"), Stats::Span::month), 6300.0);
    EXPECT_EQ(today(st.spent, "fares"), 0.0);
}
