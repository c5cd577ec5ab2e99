// Fights: hit chances, criticals, damage types and their effects, stun and capture, stimpacks,
// food, fleeing, the ends of a fight, and replaying a recorded fight.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "combat_host.h"
#include "game_fixture.h"

namespace {

const DB& db() {
    return shared_db();
}

// With `lo` equal to `hi` the damage roll is fixed, so 10 to 10 makes a plain hit read "10". With
// 0 to 0 the player swings without wearing the creature down, which keeps a fight going. Fields
// not set here keep their defaults.
CombatWeapon weapon(const std::string& dtype, int lo, int hi, double speed = 1.8) {
    CombatWeapon w;
    w.name = "Test " + dtype;
    w.dtype = DamageValue::from_name(dtype);
    w.wmin = lo;
    w.wmax = hi;
    w.speed = speed;
    return w;
}

// A player who cannot be hurt, so a fight runs as long as the test needs.
TestHost tough(CombatWeapon w, int level = 1) {
    TestHost h;
    h.f.weapon = std::move(w);
    h.f.level = level;
    h.f.god_mode = true;
    return h;
}

// Steps a fight in frames of 1/100 s until it ends or `seconds` have passed.
void run(Combat& c, double seconds) {
    // `on()` is checked before each step, so a fight that ends is not stepped further. Callers
    // that need a certain ending must check the state afterwards, since running out of time
    // returns in the same way.
    for (int i = 0; i < static_cast<int>(seconds * 100) && c.on(); ++i) c.step(0.01);
}

// Only the first character counts: "15!" is a number, while "chill" and "+50" are not. The cast is
// needed because `isdigit` is undefined for negative `char` values.
bool is_number(const std::string& t) {
    return !t.empty() && (std::isdigit(static_cast<unsigned char>(t[0])) != 0);
}

}  // namespace

TEST(CombatTest, HitChancesFollowLevelsBonusesAndCaps) {
    struct Case {
        const char* what;
        int plvl, clvl;
        double whit;
        bool spread;
        double b, chance;
    };
    // The rows add up from 0.70 at equal levels: the knife adds 0.05, spread 0.12, and a level
    // short costs 0.04, so ten levels under give 0.70 - 0.40 = 0.30. An aimed shot would reach
    // 1.00 and is held at 0.97; the last row would be 0.70 - 0.48 - 0.10 = 0.12 and is raised to
    // 0.15.
    const Case cases[] = {
        {"knife, automatic", 1, 1, 0.05, false, 0.0, 0.75},
        {"knife, aimed shot (capped)", 1, 1, 0.05, false, 0.25, 0.97},
        {"knife, power strike", 1, 1, 0.05, false, -0.1, 0.65},
        {"bare hands, 10 levels under", 1, 11, 0.0, false, 0.0, 0.3},
        {"bare hands power strike, 10 levels under", 1, 11, 0.0, false, -0.1, 0.2},
        {"spread", 1, 1, 0.0, true, 0.0, 0.82},
        {"never below the floor", 1, 13, 0.0, false, -0.1, 0.15},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TestHost h;
        h.f.level = k.plvl;
        h.f.weapon.hit = k.whit;
        h.f.weapon.spread = k.spread;
        Combat c(db(), h, creature("sandback", k.clvl), 1);
        EXPECT_NEAR(c.hit_chance(k.b), k.chance, 1e-12);
    }
    TestHost h;
    Combat above(db(), h, creature("sandback", 11), 1);
    EXPECT_NEAR(above.creature_hit_chance(), 0.92, 1e-12);
    Combat equal(db(), h, creature("sandback", 1), 1);
    EXPECT_NEAR(equal.creature_hit_chance(), 0.62, 1e-12);
    // Raised only after the two fights above have been checked, so their results rest on the
    // starting level.
    h.f.level = 13;
    Combat below(db(), h, creature("sandback", 1), 1);
    EXPECT_NEAR(below.creature_hit_chance(), 0.2, 1e-12);
}

TEST(CombatTest, CriticalsDoublePiercingAndMultiplyTheRestByOneAndAHalf) {
    struct Case {
        const char* dtype;
        bool precise;
        const char* crit_text;
        double rate;
    };
    // A critical turns 10 into 15, or into 20 for piercing. A precise weapon adds 0.10 to the base
    // rate of 0.08.
    const Case cases[] = {
        {"blunt", false, "15!", 0.08},
        {"piercing", false, "20!", 0.08},
        {"piercing", true, "20!", 0.18},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.dtype << (k.precise ? " precise" : ""));
        int hits = 0, crits = 0;
        // The Sandback Grazer takes blunt and piercing hits at face value.
        for (uint64_t seed = 1; hits < 4000; ++seed) {
            // A swing every 0.3 s packs many hits into a fight, so few seeds are needed to reach
            // 4000.
            CombatWeapon w = weapon(k.dtype, 10, 10, 0.3);
            w.precise = k.precise;
            TestHost h = tough(w, 13);
            Combat c(db(), h, creature("sandback", 13), seed);
            FightRecord r(c);
            run(c, 60);
            for (const std::string& t : r.creature) {
                // Misses and effect texts are left out, so the rate is criticals per hit that
                // landed, not per swing.
                if (!is_number(t)) continue;
                ++hits;
                if (t == k.crit_text)
                    ++crits;
                else
                    EXPECT_EQ(t, "10");
            }
        }
        // At 4000 hits the spread of the measured rate is about 0.004 for 0.08 and 0.006 for 0.18,
        // so 0.015 leaves room. The seeds count up from 1, so a run gives the same result each
        // time.
        EXPECT_NEAR(static_cast<double>(crits) / hits, k.rate, 0.015);
    }
}

TEST(CombatTest, AStunWeaponSubduesAtThreeQuartersOfHealthAndNeverHurts) {
    TestHost h;
    h.f.weapon = weapon("stun", 10, 10);
    h.f.god_mode = true;
    Combat c(db(), h, creature("sandback", 1), 7);
    FightRecord r(c);
    // Three quarters of the grazer's 167 health: 0.75 × 167 = 125.25.
    EXPECT_DOUBLE_EQ(c.stun_max(), 125.25);
    run(c, 120);
    ASSERT_EQ(c.state(), CombatState::won);
    EXPECT_TRUE(c.subdued());
    // The stun ends exactly on its maximum; what the last hit had beyond it is not kept.
    EXPECT_DOUBLE_EQ(c.stun(), 125.25);
    EXPECT_DOUBLE_EQ(c.hp(), 167.0);
    ASSERT_TRUE(c.corpse());
    EXPECT_TRUE(c.corpse()->subdued);
    EXPECT_EQ(h.subdues, 1);
    EXPECT_EQ(h.kills, 0);
    EXPECT_EQ(c.end_text(),
              "The Sandback Grazer collapses, stunned but alive. Capture bounty +9 cr, +37 Hunter "
              "XP.");
    // `log_lines()` has its newest line at the front. The recorder's `log` is in order of arrival,
    // so there the newest is at the back.
    EXPECT_EQ(c.log_lines().front(), c.end_text());
    EXPECT_EQ(r.ends, std::vector<CombatState>{CombatState::won});
    EXPECT_FALSE(h.in_combat);
}

TEST(CombatTest, OneHitKillsLandAfterResistance) {
    // The behemoth shrugs off slashing (0.7) and stun (0.6); with one-hit kills on, the first blow
    // that lands still ends the fight.
    for (const char* dtype : {"slashing", "stun"}) {
        SCOPED_TRACE(dtype);
        // At 5 to 10 damage before resistance the behemoth would not normally fall to one blow, so
        // a win after a single number comes from `one_hit`.
        TestHost h = tough(weapon(dtype, 5, 10));
        h.f.one_hit = true;
        Combat c(db(), h, creature("behemoth", 6), 3);
        FightRecord r(c);
        run(c, 60);
        ASSERT_EQ(c.state(), CombatState::won);
        int landed = 0;
        for (const std::string& t : r.creature) landed += is_number(t) ? 1 : 0;
        EXPECT_EQ(landed, 1);
        // The damage type still decides the ending: a one-hit stun captures the creature, a
        // one-hit slash kills it.
        EXPECT_EQ(c.subdued(), std::string(dtype) == "stun");
    }
}

TEST(CombatTest, AggressiveAndEliteCreaturesLungeOnEveryFourthAttack) {
    struct Case {
        const char* species;
        bool heavy;
    };
    const Case cases[] = {{"scorch_jackal", true}, {"behemoth", true}, {"dune_skitter", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.species);
        TestHost h;
        h.f.weapon = weapon("piercing", 0, 0);
        // God mode would hide the damage this test reads, so the player gets enough health to
        // outlast 60 attacks instead. The weapon does no damage, so the creature lasts as well.
        h.v.hp = h.f.max_hp = 1e9;
        Combat c(db(), h, creature(k.species, 4), 5);
        const CreatureStats st = c.stats();
        int attack = 0, lunges = 0;
        bool lunge = false;
        Connection conn = c.event.connect([&](const CombatEvent& e) {
            // The lunge line arrives before the player's damage text. The flag set here describes
            // the attack reported next and is cleared once that has been checked.
            if (e.who == CombatWho::log && e.text.find("lunges savagely") != std::string::npos)
                lunge = true;
            if (e.who != CombatWho::player) return;
            ++attack;
            const bool hit = e.text != "dodge";
            // A dodge still counts as an attack, so when the fourth is dodged there is no lunge,
            // and the next can come only on the eighth.
            EXPECT_EQ(lunge, k.heavy && hit && attack % 4 == 0) << "attack " << attack;
            if (hit) {
                // The first character is the sign in front of the number. `atof` needs a
                // terminated string, hence the copy.
                const double dmg = std::atof(std::string(e.text.substr(1)).c_str());
                const double m = lunge ? 1.6 : 1.0;
                // The lower bound is floored because the text can show a rounded-down number: a
                // minimum of 3 in a lunge is 4.8, which may read 4.
                EXPECT_GE(dmg, std::floor(st.dmin * m));
                EXPECT_LE(dmg, st.dmax * m);
            }
            lunges += lunge ? 1 : 0;
            lunge = false;
        });
        while (c.c_attacks() < 60) c.step(0.05);
        // The check inside the handler also covers attacks that are not lunges; this one makes
        // sure a heavy creature lunged at all.
        EXPECT_EQ(lunges > 0, k.heavy);
    }
}

TEST(CombatTest, FleeChanceFollowsLevelsTemperAndStride) {
    struct Case {
        const char* species;
        int plvl, clvl;
        double stride, chance;
    };
    // At equal levels the jackal's temper costs 0.15 against the grazer. Stride is added as it is:
    // 0.45 + 0.15 = 0.60. Against a jackal twelve levels higher a chance of 0.1 is still left.
    const Case cases[] = {
        {"sandback", 1, 1, 0.0, 0.45},  {"scorch_jackal", 1, 1, 0.0, 0.30},
        {"sandback", 1, 1, 0.15, 0.60}, {"scorch_jackal", 1, 13, 0.0, 0.1},
        {"sandback", 10, 1, 0.0, 0.9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.species << " " << k.plvl << " vs " << k.clvl);
        TestHost h;
        h.f.level = k.plvl;
        h.f.bonus_stride = k.stride;
        Combat c(db(), h, creature(k.species, k.clvl), 1);
        EXPECT_NEAR(c.flee_chance(), k.chance, 1e-12);
    }
}

TEST(CombatTest, AFailedFleeLetsTheCreatureStrikeAtTheNextStep) {
    bool failed = false, escaped = false;
    // Whether a flee works depends on the seed, so seeds are tried until both outcomes have turned
    // up. The two checks after the loop fail if either branch never ran.
    for (uint64_t seed = 1; seed < 200 && !(failed && escaped); ++seed) {
        TestHost h;
        Combat c(db(), h, creature("sandback", 1), seed);
        FightRecord r(c);
        c.flee();
        if (c.on()) {
            failed = true;
            EXPECT_EQ(c.log_lines().front(), "You fail to escape!");
            EXPECT_FALSE(c.can_flee());
            EXPECT_DOUBLE_EQ(c.cooldown(Combat::cd_flee), Combat::FLEE_CD);
            c.flee();  // still cooling down: nothing happens
            // The opening line came before the recorder was connected, so the one entry is the
            // failed attempt; the second call added nothing.
            EXPECT_EQ(r.log.size(), 1u);
            // Failing only makes the creature's attack due. It lands in the next step, however
            // short, not inside `flee()`.
            EXPECT_EQ(c.c_attacks(), 0);
            c.step(0.01);
            EXPECT_EQ(c.c_attacks(), 1);
        } else {
            escaped = true;
            EXPECT_EQ(c.state(), CombatState::fled);
            EXPECT_EQ(c.end_text(), "You break away and lose the Sandback Grazer.");
            EXPECT_EQ(r.ends, std::vector<CombatState>{CombatState::fled});
            EXPECT_FALSE(h.in_combat);
            EXPECT_EQ(h.kills + h.subdues, 0);
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_TRUE(escaped);
}

TEST(CombatTest, AcidStacksFiveTimesAndNoMore) {
    // 10 a hit, 5% more per stack: 10, 10.5, 11, 11.5, 12, then 12.5 for good.
    const char* plain[] = {"10", "10", "11", "11", "12", "12"};
    // A critical is worked out from the unrounded damage and then cut to a whole number: 10.5 ×
    // 1.5 = 15.75 reads "15!", and 12.5 × 1.5 = 18.75 reads "18!".
    const char* crit[] = {"15!", "15!", "16!", "17!", "18!", "18!"};
    TestHost h = tough(weapon("acid", 10, 10, 0.3), 13);
    Combat c(db(), h, creature("sandback", 13), 9);
    FightRecord r(c);
    run(c, 30);
    size_t n = 0;
    for (const std::string& t : r.creature) {
        if (!is_number(t)) continue;
        // The first hit lands with no stack and uses entry 0; the sixth and later ones use entry
        // 5. Misses were skipped above, since they add no acid.
        const size_t i = std::min<size_t>(n++, 5);
        EXPECT_TRUE(t == plain[i] || t == crit[i]) << "hit " << n << ": " << t;
    }
    // More than eight hits means the full stack was met several times, so a sixth stack would have
    // shown up as a higher number.
    EXPECT_GT(n, 8u);
    EXPECT_EQ(c.corrode(), 5);
    EXPECT_EQ(
        std::count(r.log.begin(), r.log.end(), "The Sandback Grazer's hide is badly corroded."), 1);
}

TEST(CombatTest, ChillHalvesTheCreaturesTimerAndOnlyDelaysItsAttack) {
    TestHost h = tough(weapon("freeze", 10, 10, 0.3), 13);
    Combat c(db(), h, creature("sandback", 13), 4);
    FightRecord r(c);
    while (c.on() && c.chill_t() <= 0.0) c.step(0.01);
    // The loop above also stops when the fight ends, so this makes sure it stopped because of a
    // chill.
    ASSERT_GT(c.chill_t(), 0.0);
    EXPECT_EQ(r.log.back(), "The Sandback Grazer is chilled and slows down.");
    const int attacks = c.c_attacks();
    int slowed = 0;
    while (c.c_attacks() == attacks && c.on()) {
        const double before = c.c_swing_t();
        // More than one step of chill must be left. A step in which it runs out would be part slow
        // and part normal, and match neither rate.
        const bool chilled = c.chill_t() > 0.01;
        c.step(0.01);
        // The step that brings the attack also restarts the timer, so its difference says nothing
        // about speed and is skipped.
        if (chilled && c.c_attacks() == attacks && c.chill_t() > 0.0) {
            // Half of the 0.01 s step.
            EXPECT_NEAR(before - c.c_swing_t(), 0.005, 1e-9);
            ++slowed;
        }
    }
    EXPECT_EQ(c.c_attacks(), attacks + 1);
    EXPECT_GT(slowed, 0);
}

TEST(CombatTest, OnlyAChillOnAWarmCreatureIsLogged) {
    TestHost h = tough(weapon("freeze", 10, 10, 0.3), 13);
    Combat c(db(), h, creature("sandback", 13), 11);
    // Starting `last` far in the past makes the first chill count as a fresh one.
    double t = 0.0, last = -100.0;
    bool logged = false;
    int fresh = 0, renewed = 0;
    Connection conn = c.event.connect([&](const CombatEvent& e) {
        // The log line comes before the "chill" text of the same hit, so the handler can remember
        // it here and judge it at that text.
        if (e.who == CombatWho::log && e.text == "The Sandback Grazer is chilled and slows down.")
            logged = true;
        if (e.who != CombatWho::creature || e.text != "chill") return;
        // The chill lasts 4 s of steps; close to that edge the float sum decides, so skip it.
        if (t - last > 4.02) {
            EXPECT_TRUE(logged) << t;
            ++fresh;
        } else if (t - last < 3.98) {
            EXPECT_FALSE(logged) << t;
            ++renewed;
        }
        // A renewal restarts the 4 s, so the gap is measured from the latest chill. With chills at
        // 10, 12 and 15 s the third is still a renewal, though 5 s have passed since the first.
        last = t;
        logged = false;
    });
    for (; t < 120.0 && c.on(); t += 0.01) c.step(0.01);
    // Both kinds must have come up more than once, or the checks in the handler would prove
    // little.
    EXPECT_GT(fresh, 1);
    EXPECT_GT(renewed, 1);
}

TEST(CombatTest, ActionRegeneratesWithMobilityAndHealthDoesNot) {
    struct Case {
        double mobility, per_second;
    };
    // Regeneration is 3 a second plus 4 times the mobility, so 0.5 gives 5.
    for (const Case& k : {Case{0.0, 3.0}, Case{1.0, 7.0}, Case{0.5, 5.0}}) {
        SCOPED_TRACE(k.mobility);
        TestHost h = tough(weapon("piercing", 0, 0));
        h.f.mobility = k.mobility;
        // Health starts below its maximum, so any regeneration during the fight would show.
        h.v = {100.0, 0.0};
        Combat c(db(), h, creature("sandback", 1), 1);
        for (int i = 0; i < 10; ++i) c.step(0.1);
        EXPECT_NEAR(h.v.action, k.per_second, 1e-9);
        EXPECT_DOUBLE_EQ(h.v.hp, 100.0);
        // A long step is all fight time.
        c.step(2.5);
        EXPECT_NEAR(h.v.action, k.per_second * 3.5, 1e-9);
        // At the slowest rate a quarter second adds 0.75, which would pass 120, so the maximum has
        // to cut it.
        h.v.action = 119.5;
        c.step(0.25);
        EXPECT_DOUBLE_EQ(h.v.action, 120.0);
    }
}

TEST(CombatTest, ALongStepIsMadeUpOverTheStepsThatFollow) {
    // The same fight stepped evenly and with one long step: the long step lets each side strike
    // once, and the steps after it strike on every step until the timers have caught up.
    TestHost even_host = tough(weapon("piercing", 0, 0, 1.2));
    TestHost long_host = tough(weapon("piercing", 0, 0, 1.2));
    // Both fights have the same seed, creature and weapon, so how the time is divided is the only
    // difference between them.
    Combat even(db(), even_host, creature("scorch_jackal", 1), 5);
    Combat late(db(), long_host, creature("scorch_jackal", 1), 5);
    run(even, 6.0);

    late.step(4.0);
    EXPECT_EQ(late.c_attacks(), 1);
    // A timer below zero is time still owed. Resetting it to a full swing instead would lose the
    // attacks that fell due during the long step.
    EXPECT_LT(late.swing_t(), 0.0);
    EXPECT_LT(late.c_swing_t(), 0.0);
    late.step(0.01);
    EXPECT_EQ(late.c_attacks(), 2);
    // With the 4 s and the one short step this makes 6 s, the time the even fight ran; only at
    // equal times can the timers match.
    for (int i = 0; i < 199; ++i) late.step(0.01);

    ASSERT_TRUE(even.on());
    ASSERT_TRUE(late.on());
    EXPECT_EQ(late.c_attacks(), even.c_attacks());
    EXPECT_GE(even.c_attacks(), 3);
    EXPECT_NEAR(late.swing_t(), even.swing_t(), 1e-9);
    EXPECT_NEAR(late.c_swing_t(), even.c_swing_t(), 1e-9);
    // Timers above zero show the debt is paid and both sides are back to their normal pace.
    EXPECT_GT(late.swing_t(), 0.0);
    EXPECT_GT(late.c_swing_t(), 0.0);
}

TEST(CombatTest, StimpacksAndFood) {
    TestHost h = tough(weapon("piercing", 0, 0));
    h.medicine = 2;
    h.food = 1;
    Combat c(db(), h, creature("sandback", 1), 1);
    FightRecord r(c);

    // Full Health and full Action: nothing to use them for.
    EXPECT_FALSE(c.can_stim());
    EXPECT_FALSE(c.can_eat());
    // Both calls are refused and must not use up an item.
    c.use_stim();
    c.eat();
    EXPECT_EQ(h.medicine, 2);
    EXPECT_EQ(h.food, 1);

    h.v = {100.0, 10.0};
    c.use_stim();
    EXPECT_DOUBLE_EQ(h.v.hp, 150.0);
    EXPECT_EQ(h.medicine, 1);
    EXPECT_EQ(r.player.back(), "+50");
    EXPECT_EQ(c.log_lines().front(), "You inject a stimpack (+50 Health).");
    EXPECT_FALSE(c.can_stim());  // cooling down
    // Eating works straight after the stimpack, so the two do not share a cooldown.
    c.eat();
    EXPECT_DOUBLE_EQ(h.v.action, 50.0);
    EXPECT_EQ(r.player.back(), "+40 AP");
    EXPECT_EQ(c.log_lines().front(), "You wolf down Jerky (+40 Action).");
    EXPECT_EQ(h.food, 0);

    // The extra 0.05 s carries the run past the end of the cooldown even if the summed steps fall
    // slightly short.
    run(c, Combat::STIM_CD + 0.05);
    h.v.hp = 290.0;
    ASSERT_TRUE(c.can_stim());
    c.use_stim();
    // The maximum cuts the heal short; the log tells the stimpack's full strength.
    EXPECT_DOUBLE_EQ(h.v.hp, 300.0);
    EXPECT_EQ(c.log_lines().front(), "You inject a stimpack (+50 Health).");
    run(c, Combat::STIM_CD + 0.05);
    // Health is low and the cooldown is over, so the empty stock is the only thing left to refuse
    // it.
    h.v.hp = 100.0;
    EXPECT_FALSE(c.can_stim());  // none left
    h.v.action = 0.0;
    run(c, Combat::EAT_CD + 0.05);
    EXPECT_FALSE(c.can_eat());
}

TEST(CombatTest, SpecialAttacksSpendActionShareACooldownAndRestartTheSwing) {
    TestHost h = tough(weapon("piercing", 10, 10, 2.0));
    h.v.action = 120.0;
    Combat c(db(), h, creature("sandback", 1), 2);
    ASSERT_TRUE(c.can_power());
    c.power_shot();
    // A power strike costs 60 Action whether it hits or not.
    EXPECT_DOUBLE_EQ(h.v.action, 60.0);
    EXPECT_DOUBLE_EQ(c.swing_t(), 2.0);
    const std::string& line = c.log_lines().front();
    // A power strike doubles the 10 damage to 20, and a piercing critical doubles that again to
    // 40. All three outcomes are accepted because the roll depends on the seed.
    EXPECT_TRUE(line == "Power strike misses." || line == "Power strike hits for 20." ||
                line == "Power strike hits for 40.")
        << line;
    EXPECT_FALSE(c.can_aimed());
    // Refused by the cooldown the power strike started, so no Action is spent.
    c.aimed_shot();
    EXPECT_DOUBLE_EQ(h.v.action, 60.0);
    // The two steps end 0.05 s before and 0.05 s after the end of the cooldown, clear of rounding
    // at the edge.
    c.step(Combat::SPECIAL_CD - 0.05);
    EXPECT_FALSE(c.can_aimed());
    c.step(0.1);
    ASSERT_TRUE(c.can_aimed());
    EXPECT_TRUE(c.can_power());
    // Just under the price of a power strike, while an aimed shot is still affordable; 34.9 below
    // is just under the 35 that one costs.
    h.v.action = 59.9;
    EXPECT_FALSE(c.can_power());
    EXPECT_TRUE(c.can_aimed());
    h.v.action = 34.9;
    EXPECT_FALSE(c.can_aimed());
}

TEST(CombatTest, AKillEndsTheFightOnceAndNothingWorksAfterIt) {
    TestHost h;
    h.f.weapon = weapon("piercing", 40, 40);
    Combat c(db(), h, creature("dune_skitter", 1), 6);
    FightRecord r(c);
    EXPECT_TRUE(h.in_combat);
    EXPECT_EQ(r.log.size(), 0u);  // the opening line was logged before anyone listened
    EXPECT_EQ(c.log_lines().front(), "You engage the Dune Skitter.");
    run(c, 120);
    ASSERT_EQ(c.state(), CombatState::won);
    // Health stops at zero even when the last blow of 40 had more to give.
    EXPECT_DOUBLE_EQ(c.hp(), 0.0);
    EXPECT_FALSE(c.subdued());
    EXPECT_EQ(c.end_text(), "The Dune Skitter falls. +30 Hunter XP, +4 cr.");
    EXPECT_EQ(h.kills, 1);
    EXPECT_FALSE(h.in_combat);
    // A copy, to compare with after the calls below. In a running fight the one-second step alone
    // would restore Action.
    const PlayerVitals after = h.v;
    c.step(1.0);
    c.power_shot();
    c.flee();
    c.abort();
    // Still one entry: fleeing or aborting after the end neither announces a second end nor turns
    // the win into an escape.
    EXPECT_EQ(r.ends, std::vector<CombatState>{CombatState::won});
    EXPECT_DOUBLE_EQ(h.v.action, after.action);
    EXPECT_EQ(c.state(), CombatState::won);
}

TEST(CombatTest, FallingCallsTheMedevacOnlyOnceTheFightIsLost) {
    TestHost h;
    h.v.hp = 1.0;
    // A harmless weapon rules out a win, so with 1 health the player falls at the first hit that
    // lands.
    h.f.weapon = weapon("piercing", 0, 0);
    Combat c(db(), h, creature("scorch_jackal", 7), 1);
    EXPECT_EQ(c.log_lines().front(), "The Scorch Jackal charges you!");
    FightRecord r(c);
    run(c, 60);
    ASSERT_EQ(c.state(), CombatState::lost);
    EXPECT_EQ(h.falls, 1);
    // The host noted the state at the moment it was told of the fall. It must already be `lost`,
    // so that code run from there does not find a fight still going on.
    EXPECT_EQ(h.state_at_fall, CombatState::lost);
    EXPECT_EQ(c.end_text(), "You were carried off.");
    EXPECT_EQ(r.ends, std::vector<CombatState>{CombatState::lost});
    EXPECT_FALSE(h.in_combat);
}

TEST(CombatTest, AbortingEndsQuietlyAndADroppedFightFreesTheVitals) {
    TestHost h;
    {
        Combat c(db(), h, creature("sandback", 1), 1);
        FightRecord r(c);
        c.step(0.1);
        // A copy, so that the comparison after `abort()` would notice an added line.
        const auto lines = c.log_lines();
        c.abort();
        EXPECT_EQ(c.state(), CombatState::fled);
        // Aborting leaves the state at `fled` but, unlike a real escape, sends no end event.
        EXPECT_TRUE(r.ends.empty());
        EXPECT_EQ(c.log_lines(), lines);
        EXPECT_FALSE(h.in_combat);
    }
    {
        Combat c(db(), h, creature("sandback", 1), 1);
        // This fight is never ended; leaving the scope destroys it, and that alone has to clear
        // the host's flag.
        EXPECT_TRUE(h.in_combat);
    }
    EXPECT_FALSE(h.in_combat);
}

TEST(CombatTest, ReachPutsOffTheFirstAttack) {
    TestHost h;
    h.f.weapon.reach = true;
    Combat passive(db(), h, creature("sandback", 1), 1);
    EXPECT_DOUBLE_EQ(passive.swing_t(), 0.3);
    // 1.2 + 1.4 + 2.0 makes 4.6 s, against 0.3 s for the player's first swing.
    EXPECT_DOUBLE_EQ(passive.c_swing_t(), 1.2 + 0.5 * 2.8 + 2.0);
    EXPECT_EQ(passive.log_lines().front(), "Your reach keeps it at bay.");
    Combat aggressive(db(), h, creature("scorch_jackal", 1), 1);
    EXPECT_DOUBLE_EQ(aggressive.swing_t(), 0.9);
    EXPECT_DOUBLE_EQ(aggressive.c_swing_t(), 2.5);
}

TEST(CombatTest, AWeaponRecordOutOfOrderOrTooFastIsUsedSanely) {
    // The damage bounds are swapped and the speed is 0.05 s. The fight has to roll from 10 to 20
    // and swing no faster than every 0.3 s.
    TestHost h = tough(weapon("piercing", 20, 10, 0.05), 13);
    Combat c(db(), h, creature("sandback", 13), 8);
    FightRecord r(c);
    // Ten swings fall due by 3.0 s and the eleventh at 3.3 s, so stopping at 3.05 s is clear of
    // both. A miss leaves a text too, which is why the count is exact.
    run(c, 3.05);
    // Swings at 0.3 s and then every 0.3 s, never faster.
    EXPECT_EQ(r.creature.size(), 10u);
    bool below_top = false;
    for (const std::string& t : r.creature) {
        if (!is_number(t)) continue;
        const int v = std::atoi(t.c_str());
        if (t.back() == '!') {
            // Piercing criticals double the roll, so 10 to 20 becomes 20 to 40.
            EXPECT_TRUE(v >= 20 && v <= 40) << t;
        } else {
            EXPECT_TRUE(v >= 10 && v <= 20) << t;
            below_top = below_top || v < 20;
        }
    }
    // A roll stuck at 20 would pass the range checks; a plain hit below it shows that the range is
    // really used.
    EXPECT_TRUE(below_top);
}

TEST(CombatTest, AFightReplaysFromItsSeedAndActions) {
    struct Action {
        // The frame before whose step the action is called: at 60 frames a second, 90 is 1.5 s
        // into the fight. An action refused at that moment does nothing, and does so again in the
        // replay.
        int at;
        void (Combat::*act)();
    };
    const Action script[] = {{40, &Combat::power_shot},  {90, &Combat::aimed_shot},
                             {150, &Combat::use_stim},   {160, &Combat::eat},
                             {400, &Combat::power_shot}, {700, &Combat::flee}};
    struct Outcome {
        std::vector<std::string> lines;
        std::vector<std::string> log;
        CombatState state;
        std::string end;
        double hp, action, creature_hp;
    };
    auto play = [&](uint64_t seed) {
        TestHost h;
        h.f.weapon = weapon("slashing", 8, 16, 1.4);
        h.f.weapon.rapid = true;
        h.medicine = 3;
        h.food = 2;
        Combat c(db(), h, creature("scorch_jackal", 2), seed);
        FightRecord r(c);
        // At most 50 s of fight.
        for (int i = 0; i < 3000 && c.on(); ++i) {
            for (const Action& a : script)
                if (a.at == i) (c.*a.act)();
            c.step(1.0 / 60.0);
        }
        // The texts and numbers are copied out here, because the host and the fight are gone once
        // `play` returns.
        return Outcome{r.lines, c.log_lines(), c.state(), c.end_text(), h.v.hp, h.v.action, c.hp()};
    };
    const Outcome first = play(0x5eed);
    const Outcome again = play(0x5eed);
    // Two nearly empty records would match as well, so the fight must have left plenty to compare
    // and reached an end.
    EXPECT_GT(first.lines.size(), 20u);
    EXPECT_NE(first.state, CombatState::fight);
    EXPECT_EQ(again.lines, first.lines);
    EXPECT_EQ(again.log, first.log);
    EXPECT_EQ(again.state, first.state);
    EXPECT_EQ(again.end, first.end);
    // Compared exactly, without a tolerance: the same seed, actions and steps must give the very
    // same floating-point results.
    EXPECT_EQ(again.hp, first.hp);
    EXPECT_EQ(again.action, first.action);
    EXPECT_EQ(again.creature_hp, first.creature_hp);
    // The seed is what makes it the same fight.
    EXPECT_NE(play(0x5eee).lines, first.lines);
}
