// What a hunter feels of the fight model: the cost of one fight step, and ten thousand whole
// fights on automatic attacks alone, which also print how long fights last and how they end at
// each level gap between the player and the creature - the figures that say whether the numbers
// make a fair game.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench_fixture.h"
#include "model/combat.h"
#include "model/creatures.h"

namespace {

// A player with nothing but a weapon and their vitals; nothing to eat or inject.
struct BenchHost : CombatHost {
    Fighter f;
    PlayerVitals v;
    Corpse corpse;
    Fighter fighter() const override { return f; }
    PlayerVitals& vitals() override { return v; }
    std::optional<Consumable> best_consumable(ItemKind) const override { return {}; }
    int consumable_count(ItemKind) const override { return 0; }
    bool take_consumable(const std::string&) override { return false; }
    void fight_started(Combat&) override {}
    void fight_ended(Combat&) override {}
    Corpse on_kill(const Creature&) override { return corpse; }
    Corpse on_subdue(const Creature&) override { return corpse; }
    std::string on_incapacitated() override { return "down"; }
};

// A Hunter of `level` with a vendor's weapon, at full Health and Action.
Fighter starter(int level, const char* gear = "knife") {
    const Item& knife = bench_db().BASIC_GEAR.at(gear).item;
    Fighter f;
    f.level = level;
    f.weapon.name = knife.name;
    f.weapon.wmin = knife.wmin;
    f.weapon.wmax = knife.wmax;
    f.weapon.speed = knife.speed;
    f.weapon.hit = knife.hit;
    f.weapon.dtype = knife.dtype;
    for (const auto& q : knife.quals) {
        f.weapon.precise = f.weapon.precise || q == "precise";
        f.weapon.rapid = f.weapon.rapid || q == "rapid";
    }
    f.max_hp = 250.0 + 50.0 * level;
    f.max_action = 100.0 + 20.0 * level;
    return f;
}

// The planet where creatures of a level roam.
const char* planet_for(int lvl) {
    return lvl <= 7 ? "kessra" : lvl <= 9 ? "valun" : "orrin";
}

constexpr double FRAME = 1.0 / 60.0;

void BM_FightStep(benchmark::State& st) {
    BenchGame b("hunting_step");
    Game& g = b.g();
    g.dev_set(DevKey::god_mode, true);
    g.world.set_pos({2000, 0});
    // A fight of the real player that never ends: no harm either way.
    auto fight = g.hunting.start_fight(g.hunting.creatures_here().front().id, 1);
    g.dev_set(DevKey::damage_mult, 0.0);
    fight->rearm();
    for (auto _ : st) fight->step(FRAME);
    benchmark::DoNotOptimize(fight->c_attacks());
}
BENCHMARK(BM_FightStep)->Unit(benchmark::kNanosecond);

struct Row {
    int gap = 0;
    int fights = 0, won = 0;
    std::vector<double> lengths;
    double hp_left = 0.0;  // summed over won fights, as a share of the maximum
};

void BM_TenThousandAutoFights(benchmark::State& st) {
    const int player = static_cast<int>(st.range(0));
    const char* gear = st.range(1) ? "carbine" : "knife";
    const double armour = static_cast<double>(st.range(2)) / 100.0;
    const int lo_gap = std::max(-3, 1 - player), hi_gap = 6;
    const int gaps = hi_gap - lo_gap + 1;
    const int per_gap = 10000 / gaps;
    std::vector<Row> rows;
    for (auto _ : st) {
        rows.assign(static_cast<size_t>(gaps), Row{});
        Rng pick(2024);
        uint64_t seed = 1;
        for (int g = 0; g < gaps; ++g) {
            Row& row = rows[static_cast<size_t>(g)];
            row.gap = lo_gap + g;
            const int lvl = player + row.gap;
            for (int i = 0; i < per_gap; ++i) {
                BenchHost h;
                h.f = starter(player, gear);
                h.f.armor_reduction = armour;
                h.v = {h.f.max_hp, h.f.max_action};
                const Creature c{"c1", species_for_level(bench_db(), planet_for(lvl), lvl, pick),
                                 lvl, 0, 0};
                Combat fight(bench_db(), h, c, seed++);
                double t = 0.0;
                while (fight.on() && t < 3600.0) {
                    fight.step(FRAME);
                    t += FRAME;
                }
                ++row.fights;
                row.lengths.push_back(t);
                if (fight.state() == CombatState::won) {
                    ++row.won;
                    row.hp_left += h.v.hp / h.f.max_hp;
                }
            }
        }
    }
    st.counters["fights"] = static_cast<double>(per_gap * gaps);
    std::printf("\nHunter level %d, %s, armour blocking %d%%, automatic attacks only\n", player,
                bench_db().BASIC_GEAR.at(gear).item.name.c_str(), static_cast<int>(st.range(2)));
    std::printf("%5s %6s %7s %9s %8s %8s %8s\n", "gap", "fights", "won %", "hp left %", "p10 s",
                "median s", "p90 s");
    for (Row& r : rows) {
        std::sort(r.lengths.begin(), r.lengths.end());
        auto at = [&](double q) {
            return r.lengths[static_cast<size_t>(q * (r.lengths.size() - 1))];
        };
        std::printf("%+5d %6d %7.1f %9.1f %8.1f %8.1f %8.1f\n", r.gap, r.fights,
                    100.0 * r.won / r.fights, r.won ? 100.0 * r.hp_left / r.won : 0.0, at(0.1),
                    at(0.5), at(0.9));
    }
}
BENCHMARK(BM_TenThousandAutoFights)
    ->Args({1, 0, 0})
    ->Args({4, 0, 0})
    ->Args({4, 0, 40})
    ->Args({8, 1, 0})
    ->Args({8, 1, 70})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
