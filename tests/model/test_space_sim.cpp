// The space flight: waves and the boss, ramming, shots and rolls, shields, torpedoes and rings,
// the ship's floors, and flights replayed from their seed and inputs.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/db.h"
#include "model/rng.h"
#include "model/space_sim.h"
#include "space_pilot.h"
#include "space_sim_probe.h"

namespace {

const DB& db() {
    // Built on the first call and kept for the whole run, so references to its missions and items
    // stay valid in every test.
    static const DB d;
    return d;
}

const Mission& mission(const std::string& id) {
    // The lookup gives a null pointer for an unknown id and is not checked here, so pass only ids
    // that exist.
    return *db().mission(id);
}

Item starfighter() {
    // A copy, so a test may change its ship without touching the shared database. The uid is set
    // by hand because no inventory hands one out here.
    Item it = db().BASIC_GEAR.at("starfighter").item;
    it.uid = "i1";
    return it;
}

Item torpedoes(int count, int bomb = 35) {
    Item it = db().BASIC_GEAR.at("torpedo").item;
    it.uid = "i2";
    it.count = count;
    it.bomb = bomb;
    return it;
}

// Steps the flight for `seconds` at `hz` without steering or firing.
void coast(SpaceSim& s, double seconds, double hz = 60.0, bool firing = false) {
    // Rounding matters because seconds * hz can come out a hair below a whole number, and cutting
    // it off would lose a step. 1 / hz must not exceed MAX_STEP, or the flight would cover less
    // time than asked for.
    const int n = static_cast<int>(std::lround(seconds * hz));
    for (int i = 0; i < n; ++i) s.step(1.0 / hz, 0.0, 0.0, firing);
}

// A flight with an empty sky and the ship at the centre of the box.
SpaceSim quiet_flight(const std::string& id = "patrol", const Item& ship = starfighter(),
                      const std::vector<Item>& torps = {}) {
    SpaceSim s(mission(id), ship, torps, 1);
    // With the waves held back, whatever a test adds is all there is in the sky. The seed is fixed
    // at 1, so the flight is the same on each run.
    SpaceSimProbe::hold_waves(s);
    SpaceSimProbe::place(s, 0.0, 0.0);
    return s;
}

double pool(const SpaceSim& s) {
    // Damage is split between shield and hull, so the sum shows the whole of a hit wherever it
    // landed.
    return s.hull() + s.shield();
}

}  // namespace

TEST(Missions, ComeInTheirOrderEachRequiringTheOneBefore) {
    const std::vector<std::string> ids = {"patrol", "ambush", "belt", "outpost", "dreadnought"};
    ASSERT_EQ(db().MISSIONS.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Mission& m = db().MISSIONS[i];
        EXPECT_EQ(m.id, ids[i]);
        EXPECT_EQ(m.tier, static_cast<int>(i) + 1);
        EXPECT_EQ(m.requires_id, i == 0 ? "" : ids[i - 1]);
        // The same address, not just an equal mission: the lookup points into MISSIONS and makes
        // no copy.
        EXPECT_EQ(db().mission(m.id), &m);
    }
    EXPECT_EQ(db().mission("nowhere"), nullptr);
    EXPECT_EQ(mission("dreadnought").waves.size(), 8u);
    EXPECT_EQ(mission("belt").boss, "carrier");
}

TEST(SpaceSim, PatrolWavesRingsAndBossComeOnTime) {
    SpaceSim s(mission("patrol"), starfighter(), {}, 4);
    // The ship neither steers nor fires here, so it needs a hull that outlasts everything thrown
    // at it until the boss comes.
    s.set_hull(99999);
    std::vector<double> wave_at, ring_at;
    double boss_at = -1.0;
    int rocks_at_11 = 0, hostiles_before_boss = -1;
    int waves = 0;
    std::size_t rings = 0;
    while (s.t() < 90.0 && boss_at < 0.0) {
        int hostiles = 0;
        // Counted before the step, since the boss rule decides on the ships present then; after
        // the step the boss itself would be in the count.
        for (const Enemy& e : s.enemies()) hostiles += e.type != EnemyType::rock;
        s.step(1.0 / 60.0, 0.0, 0.0, false);
        if (s.wave_i() > waves) {
            waves = s.wave_i();
            wave_at.push_back(s.t());
            if (waves == 2)
                for (const Enemy& e : s.enemies()) rocks_at_11 += e.type == EnemyType::rock;
        }
        // Only growth of the list marks a new ring. The size is stored again on each pass because
        // a ring also leaves the list once it has gone by.
        if (s.pickups().size() > rings) ring_at.push_back(s.t());
        rings = s.pickups().size();
        if (s.state() == FlightState::boss) {
            boss_at = s.t();
            hostiles_before_boss = hostiles;
        }
    }
    ASSERT_EQ(wave_at.size(), 5u);
    // The waves come at 2, 11, 20, 29 and 38 s.
    for (std::size_t i = 0; i < wave_at.size(); ++i) EXPECT_NEAR(wave_at[i], 2.0 + 9.0 * i, 0.1);
    EXPECT_EQ(rocks_at_11, 9);
    ASSERT_GE(ring_at.size(), 2u);
    // The first two rings come together with the second and the fourth wave.
    EXPECT_NEAR(ring_at[0], 11.0, 0.1);
    EXPECT_NEAR(ring_at[1], 29.0, 0.1);
    // 47 = 2 + 9 x 5, the moment at which a sixth wave would be due. The boss takes that place, or
    // comes later if too many ships are left.
    EXPECT_GE(boss_at, 47.0);
    EXPECT_LE(hostiles_before_boss, 1);
    ASSERT_NE(s.boss(), nullptr);
    EXPECT_EQ(s.boss()->hp, 780.0);
}

TEST(SpaceSim, BossWaitsForTheLastShipsButNotForRocks) {
    struct Case {
        const char* name;
        int fighters;
        int rocks;
        bool boss;
    };
    // The limit is one ship left: two hold the boss back and one does not. Six rocks beside that
    // one fighter change nothing.
    const Case cases[] = {
        {"two fighters left hold it back", 2, 0, false},
        {"one fighter left lets it in", 1, 0, true},
        {"rocks in flight do not count", 1, 6, true},
        {"an empty sky", 0, 0, true},
    };
    // A copy, because the missions in db() are shared and const. Without waves the boss is due
    // after 2 s, so the 2.1 s flown below are just enough to see it come or wait.
    Mission none = mission("patrol");
    none.waves.clear();
    for (const Case& c : cases) {
        SpaceSim s(none, starfighter(), {}, 2);
        for (int i = 0; i < c.fighters; ++i)
            SpaceSimProbe::add(s, EnemyType::fighter, -4.0 + 3.0 * i, 3.0, 140.0);
        for (int i = 0; i < c.rocks; ++i)
            SpaceSimProbe::add(s, EnemyType::rock, 4.0, -3.0 + i, 140.0);
        coast(s, 2.1);
        EXPECT_EQ(s.state() == FlightState::boss, c.boss) << c.name;
    }
}

TEST(SpaceSim, RammingHurtsOutsideARollAndNeverDuringOne) {
    struct Case {
        const char* name;
        EnemyType type;
        double dist;
        bool roll;
        double damage;  // tier 2
    };
    // The reach of a fighter lies between 2.2 and 2.35. The turret is placed right on the ship, so
    // its 0 damage cannot come from distance.
    const Case cases[] = {
        {"a fighter at 2.2 rams", EnemyType::fighter, 2.2, false, 15.0},
        {"a fighter at 2.2 passes during a roll", EnemyType::fighter, 2.2, true, 0.0},
        {"a fighter at 2.35 misses", EnemyType::fighter, 2.35, false, 0.0},
        {"a rock rams harder", EnemyType::rock, 0.5, false, 16.0},
        {"a boss turret never rams", EnemyType::bturret, 0.0, false, 0.0},
    };
    for (const Case& c : cases) {
        SpaceSim s = quiet_flight("ambush");
        // One unit ahead of the ship and closing at scroll speed, so the single step below carries
        // it through the ship's depth. e refers into the flight's own list and must not be used
        // after that step, which removes the enemy.
        Enemy& e = SpaceSimProbe::add(s, c.type, c.dist, 0.0, SpaceSim::PZ + 1.0);
        e.vz = -SpaceSim::SCROLL;
        if (c.roll) {
            ASSERT_TRUE(s.barrel_roll());
        }
        const double before = pool(s);
        s.step(0.05, 0.0, 0.0, false);
        EXPECT_TRUE(s.enemies().empty()) << c.name;
        EXPECT_DOUBLE_EQ(before - pool(s), c.damage) << c.name;
        // A rammed enemy leaves the flight without counting as a kill, so neither score nor hits
        // move.
        EXPECT_EQ(s.score(), 0) << c.name;
        EXPECT_EQ(s.hits(), 0) << c.name;
    }
}

TEST(SpaceSim, ARollDeflectsShotsThatWouldLand) {
    struct Case {
        const char* name;
        double dist;
        bool roll;
        int deflected;
        double damage;
    };
    // The limit of 1.25 is itself a miss. The last case shows that a roll counts a deflection just
    // for a shot that would have landed, not for each one passing by.
    const Case cases[] = {
        {"a shot within 1.25 hurts", 1.2, false, 0, 7.6},
        {"a shot within 1.25 during a roll is deflected", 1.2, true, 1, 0.0},
        {"a shot at 1.25 misses", 1.25, false, 0, 0.0},
        {"a shot at 1.25 misses during a roll too", 1.25, true, 0, 0.0},
    };
    for (const Case& c : cases) {
        SpaceSim s = quiet_flight("ambush");
        // Straight down the depth axis, landing at the given distance from the ship.
        SpaceSimProbe::ebolt(s, {c.dist, 0.0, SpaceSim::PZ + 1.0, 0.0, 0.0, 7.6});
        if (c.roll) {
            ASSERT_TRUE(s.barrel_roll());
        }
        // 7.6 is less than the full shield of 20, so the shield takes all of it; comparing the
        // pool keeps the test independent of that split.
        const double before = pool(s);
        s.step(0.05, 0.0, 0.0, false);
        EXPECT_TRUE(s.ebolts().empty()) << c.name;
        EXPECT_EQ(s.deflected(), c.deflected) << c.name;
        EXPECT_NEAR(before - pool(s), c.damage, 1e-9) << c.name;
    }
}

TEST(SpaceSim, TheShieldTakesWhatItCanAndTheHullTheRest) {
    SpaceSim s = quiet_flight();
    SpaceSimProbe::set_shield(s, 10.0);
    // The shield takes 10 of the 15 and the remaining 5 come off the hull: 80 - 5 = 75.
    SpaceSimProbe::damage(s, 15.0);
    EXPECT_EQ(s.shield(), 0.0);
    EXPECT_EQ(s.hull(), 75.0);
    EXPECT_EQ(s.since_hit(), 0.0);
    EXPECT_EQ(s.flash(), 1.0);
}

TEST(SpaceSim, TheShieldRechargesOnlyAfterAQuietSpell) {
    SpaceSim s = quiet_flight();
    SpaceSimProbe::damage(s, 10.0);
    coast(s, 2.4);
    // The hit took the shield from 20 to 10, and 2.4 s later it still stands there.
    EXPECT_DOUBLE_EQ(s.shield(), 10.0);
    coast(s, 0.2);  // past 2.5 s
    // Measured once the recharge is running, so that the exact step at which it began does not
    // matter to the rate checked next.
    const double from = s.shield();
    EXPECT_GT(from, 10.0);
    coast(s, 0.5);
    // 6 + 0.08 x 20 per second.
    EXPECT_NEAR(s.shield() - from, 7.6 * 0.5, 1e-9);
    coast(s, 5.0);
    // At 7.6 per second the 5 s would add 38, so this checks that the recharge stops at the
    // maximum.
    EXPECT_EQ(s.shield(), 20.0);
}

// The roll itself is over within 0.7 s, but the next is allowed 1.3 s after the last one began.
// The refused attempts at 0 and 1.0 s must not restart that wait, or the roll at 1.3 s would fail
// as well.
TEST(SpaceSim, ARollRechargesForOnePointThreeSeconds) {
    SpaceSim s = quiet_flight();
    ASSERT_TRUE(s.barrel_roll());
    EXPECT_FALSE(s.barrel_roll());
    coast(s, 0.7);
    EXPECT_NEAR(s.roll_t(), 0.0, 1e-12);
    coast(s, 0.3);
    EXPECT_FALSE(s.barrel_roll()) << "1.0 s after the roll began";
    coast(s, 0.3);
    // 26 steps of 0.05 can leave a rest of 1e-16 on the cooldown; a hair more is surely past it.
    s.step(1e-9, 0.0, 0.0, false);
    EXPECT_TRUE(s.barrel_roll()) << "1.3 s after the roll began";
}

TEST(SpaceSim, DreadnoughtIsShieldedUntilBothTurretsFall) {
    SpaceSim s = quiet_flight("dreadnought", starfighter(), {torpedoes(3)});
    s.set_hull(99999);
    SpaceSimProbe::start_boss(s);
    // The boss is entry 0 and its two turrets are entries 1 and 2, an order the indices below rely
    // on.
    ASSERT_EQ(s.enemies().size(), 3u);
    while (s.boss()->z > s.boss()->hold_z) s.step(0.05, 0.0, 0.0, false);
    const Enemy* boss = s.boss();
    EXPECT_TRUE(boss->shielded);

    // Bolts and a torpedo at the boss itself do nothing while its turrets stand.
    SpaceSimProbe::place(s, boss->x, boss->y);
    for (int i = 0; i < 60; ++i) s.step(1.0 / 60.0, 0.0, 0.0, true);
    // The boss has moved during the second of firing, so the ship is lined up again before the
    // torpedo leaves.
    SpaceSimProbe::place(s, s.boss()->x, s.boss()->y);
    ASSERT_TRUE(s.fire_bomb());
    coast(s, 1.0);
    EXPECT_EQ(s.boss()->hp, 2400.0);

    // Each turret is worth 800 and one hit; the shield goes with the second.
    for (int k = 0; k < 2; ++k) {
        // Index 1 serves both rounds: once the first turret is removed, the second moves up into
        // its place. The hit points are cut to 1 so that one bolt is enough.
        SpaceSimProbe::enemy(s, 1).hp = 1.0;
        SpaceSimProbe::pbolt(s, {s.enemies()[1].x, s.enemies()[1].y, s.enemies()[1].z - 1.0});
        const int64_t score = s.score(), hits = s.hits();
        s.step(1.0 / 60.0, 0.0, 0.0, false);
        EXPECT_EQ(s.score() - score, 800);
        EXPECT_EQ(s.hits() - hits, 1);
        // Still shielded after the first turret falls, open after the second.
        EXPECT_EQ(s.boss()->shielded, k == 0);
    }
    SpaceSimProbe::pbolt(s, {s.boss()->x, s.boss()->y, s.boss()->z - 1.0});
    s.step(1.0 / 60.0, 0.0, 0.0, false);
    // The bolt does 8, the laser of the basic starfighter, and now it counts.
    EXPECT_EQ(s.boss()->hp, 2400.0 - 8.0);
}

TEST(SpaceSim, ABoltStrikesTheTurretBeforeTheBossBehindItAtAnyFrameRate) {
    // A longer step moves the bolt further, so the rate decides how many targets one step crosses.
    // The struck target must be the same at each rate.
    for (const double hz : {20.0, 60.0, 120.0}) {
        SpaceSim s = quiet_flight("dreadnought");
        // The boss has a radius of 11, so a bolt at x = 9.5 is inside its reach as well as the
        // turret's. Set the shield before the next add, since adding may move the list that this
        // reference points into.
        Enemy& boss = SpaceSimProbe::add(s, EnemyType::boss, 0.0, 1.5, 60.0, 2400.0, 11.0);
        boss.shielded = true;
        SpaceSimProbe::add(s, EnemyType::bturret, 9.5, 1.0, 59.0, 300.0, 3.2);
        // The bolt's first step reaches both depths, the boss's first in the list.
        SpaceSimProbe::pbolt(s, {9.5, 1.0, 57.5});
        for (int i = 0; i < 10 && !s.pbolts().empty(); ++i) s.step(1.0 / hz, 0.0, 0.0, false);
        EXPECT_TRUE(s.pbolts().empty()) << hz;
        // The turret lies at depth 59, the boss at 60, so the bolt has to be spent on the turret
        // although the boss comes first in the list.
        EXPECT_EQ(s.enemies()[1].hp, 300.0 - 8.0) << hz << " Hz";
        EXPECT_TRUE(s.fx().empty()) << hz << " Hz: the shielded boss sparked";
    }
}

TEST(SpaceSim, ABoltTakesTheNearerOfTwoAndTheFirstListedOfATie) {
    struct Case {
        const char* name;
        double z0, z1;
        std::size_t struck;
    };
    // Both gunships sit on the bolt's line and the one step from 28 passes both depths, so the
    // choice between them is all that differs: depth first, then place in the list.
    const Case cases[] = {
        {"the nearer one, listed second", 30.0, 29.0, 1},
        {"the nearer one, listed first", 29.0, 30.0, 0},
        {"a tie goes by the list", 30.0, 30.0, 0},
    };
    for (const Case& c : cases) {
        SpaceSim s = quiet_flight();
        SpaceSimProbe::add(s, EnemyType::gunship, 0.0, 0.0, c.z0, 100.0, 2.4);
        SpaceSimProbe::add(s, EnemyType::gunship, 0.0, 0.0, c.z1, 100.0, 2.4);
        SpaceSimProbe::pbolt(s, {0.0, 0.0, 28.0});
        s.step(0.05, 0.0, 0.0, false);
        EXPECT_EQ(s.enemies()[c.struck].hp, 92.0) << c.name;
        // With two entries, 1 - struck is the index of the other, which must keep its full 100; a
        // bolt is spent on one target.
        EXPECT_EQ(s.enemies()[1 - c.struck].hp, 100.0) << c.name;
    }
}

TEST(SpaceSim, GunshipBossLaunchesOnlyOnceBadlyHurtAndCarrierOnASchedule) {
    struct Case {
        const char* mission;
        bool hurt;
        std::vector<double> launches;  // seconds after the boss is in position
    };
    // The patrol boss launches nothing until it is hurt. The carrier launches 5 s after arriving
    // and then 6 s apart, the dreadnought 5 s apart. A third launch would fall at 17 or 15 s,
    // beyond the 12 s watched.
    const Case cases[] = {
        {"patrol", false, {}},
        {"patrol", true, {5.0, 11.0}},
        {"belt", false, {5.0, 11.0}},
        {"dreadnought", false, {5.0, 10.0}},
    };
    for (const Case& c : cases) {
        SpaceSim s = quiet_flight(c.mission);
        s.set_hull(99999);
        SpaceSimProbe::start_boss(s);
        while (s.boss()->z > s.boss()->hold_z) s.step(0.05, 0.0, 0.0, false);
        // 0.49 puts the boss just under half of its maximum; maxhp is left as it was, so the share
        // is what changes.
        if (c.hurt) SpaceSimProbe::enemy(s, 0).hp = s.boss()->maxhp * 0.49;
        std::vector<double> launches;
        const double from = s.t();
        auto fighters = [&] {
            int n = 0;
            for (const Enemy& e : s.enemies()) n += e.type == EnemyType::fighter;
            return n;
        };
        int had = fighters();
        while (s.t() < from + 12.0) {
            s.step(0.05, 0.0, 0.0, false);
            const int now = fighters();
            // A launch is seen as a rise in the number of fighters. had follows the count down
            // too, so that fighters leaving the box do not hide the next launch.
            if (now > had) {
                EXPECT_EQ(now - had, 3) << c.mission;
                launches.push_back(s.t() - from);
            }
            had = now;
        }
        ASSERT_EQ(launches.size(), c.launches.size()) << c.mission;
        for (std::size_t i = 0; i < launches.size(); ++i)
            // Each launch can fall one step late, and the next is timed from it.
            EXPECT_NEAR(launches[i], c.launches[i], 0.051 * (i + 1)) << c.mission;
    }
}

TEST(SpaceSim, ATorpedoBlastKillsTheSmallAndDentsTheBoss) {
    SpaceSim s = quiet_flight("patrol", starfighter(), {torpedoes(2)});
    Enemy& boss = SpaceSimProbe::add(s, EnemyType::boss, 0.0, 0.0, 40.0, 780.0, 8.0);
    // Without a pattern the boss stays where it was put, so the blast finds it at a known place.
    boss.pattern = Pattern::none;
    SpaceSimProbe::add(s, EnemyType::fighter, 3.0, 0.0, 30.0, 22.0);
    SpaceSimProbe::add(s, EnemyType::rock, -3.0, 2.0, 25.0, 25.0, 2.0);
    SpaceSimProbe::add(s, EnemyType::gunship, 0.0, -4.0, 30.0, 150.0, 2.4);
    // Out of the blast: too far sideways, and too deep.
    SpaceSimProbe::add(s, EnemyType::fighter, 9.5, 0.0, 30.0, 22.0);
    SpaceSimProbe::add(s, EnemyType::fighter, 0.0, 0.0, 90.0, 22.0);
    SpaceSimProbe::ebolt(s, {8.0, 4.0, 60.0, 0.0, 0.0, 5.0});
    SpaceSimProbe::ebolt(s, {0.0, 0.0, 140.0, 0.0, 0.0, 5.0});
    ASSERT_TRUE(s.fire_bomb());
    // The torpedo is taken from the stock when it is fired, not when it explodes.
    EXPECT_EQ(s.bombs_left(), 1);
    coast(s, 0.6);
    ASSERT_TRUE(s.torps().empty());
    // Six were added and two died: the fighter with 22 hit points and the rock with 25. What is
    // left keeps its order, so the indices below mean boss, gunship, the fighter off to the side
    // and the one far ahead.
    ASSERT_EQ(s.enemies().size(), 4u);
    EXPECT_EQ(s.enemies()[0].hp, 780.0 - 35.0);
    // Ordinary enemies take four times the torpedo's power, 4 x 35 = 140, which leaves the gunship
    // 10. The boss takes the plain 35.
    EXPECT_EQ(s.enemies()[1].hp, 150.0 - 140.0);
    EXPECT_EQ(s.enemies()[2].x, 9.5);
    EXPECT_EQ(s.enemies()[3].z, 90.0);
    EXPECT_EQ(s.hits(), 2);
    EXPECT_EQ(s.score(), 150);
    // The blast also clears enemy shots within its reach; the one that started at 140 was too deep
    // and flies on.
    ASSERT_EQ(s.ebolts().size(), 1u);
    EXPECT_GT(s.ebolts()[0].z, 60.0);
}

TEST(SpaceSim, KillingTheBossWinsTheFlight) {
    SpaceSim s = quiet_flight("belt");
    SpaceSimProbe::start_boss(s);
    // The boss counts as half a step out of waves + 1. The belt has 7 waves, so with none started
    // this is 0.5 / 8.
    EXPECT_NEAR(s.progress(), 0.5 / 8.0, 1e-12) << "no wave started, but the boss is here";
    SpaceSimProbe::enemy(s, 0).hp = 5.0;
    // Placed one unit short of where the boss enters, so that a step of 0.01 is enough to strike
    // it.
    SpaceSimProbe::pbolt(s, {0.0, 1.5, SpaceSim::FAR - 1.0});
    s.step(0.01, 0.0, 0.0, false);
    EXPECT_EQ(s.state(), FlightState::won);
    EXPECT_EQ(s.score(), 12000);
    EXPECT_EQ(s.hits(), 10);
    EXPECT_EQ(s.boss(), nullptr);
    EXPECT_EQ(s.progress(), 1.0);
    EXPECT_GE(s.fx().size(), 7u);
    // Once the flight is over only the explosions play out.
    const double px = s.px(), t = s.t();
    // Steering and firing are passed in to show that they are ignored. The flight clock stands
    // still while end_t counts the time since the end.
    s.step(0.05, 1.0, 1.0, true);
    EXPECT_EQ(s.px(), px);
    EXPECT_EQ(s.t(), t);
    EXPECT_DOUBLE_EQ(s.end_t(), 0.05);
    EXPECT_FALSE(s.barrel_roll());
}

TEST(SpaceSim, ProgressCountsWavesAndHalfForTheBoss) {
    SpaceSim s(mission("patrol"), starfighter(), {}, 3);
    s.set_hull(99999);
    EXPECT_EQ(s.progress(), 0.0);
    while (s.wave_i() < 3) s.step(0.05, 0.0, 0.0, false);
    // Three of five waves started: 3 / (5 + 1) = 0.5. With all five and the boss here it is 5.5 /
    // 6, and the win makes it a full 1.
    EXPECT_DOUBLE_EQ(s.progress(), 0.5);
    while (s.state() != FlightState::boss) s.step(0.05, 0.0, 0.0, false);
    EXPECT_DOUBLE_EQ(s.progress(), 5.5 / 6.0);
    s.abort();
    EXPECT_EQ(s.state(), FlightState::lost);
    // An abort sets the time since the end to 9 at once instead of counting up from 0.
    EXPECT_EQ(s.end_t(), 9.0);
    EXPECT_DOUBLE_EQ(s.progress(), 5.5 / 6.0) << "an abort against the boss still counts it";
}

TEST(SpaceSim, ALostHullEndsTheFlight) {
    SpaceSim s = quiet_flight();
    SpaceSimProbe::damage(s, 500.0);
    // The end of the flight is looked for after one more step. The 500 of damage go far beyond the
    // 100 of shield and hull, and the hull still reads 0, not a negative number.
    s.step(0.05, 0.0, 0.0, false);
    EXPECT_EQ(s.state(), FlightState::lost);
    EXPECT_EQ(s.hull(), 0.0);
    EXPECT_FALSE(s.fire_bomb());
}

TEST(SpaceSim, TwinCannonsFireTwoBoltsSideBySide) {
    for (const bool twin : {false, true}) {
        Item ship = starfighter();
        ship.twin = twin;
        SpaceSim s = quiet_flight("patrol", ship);
        SpaceSimProbe::place(s, 2.0, 1.0);
        // The first shot leaves at once, so even a step of 0.001 shows it, and the bolts have
        // hardly moved when their spacing is measured.
        s.step(0.001, 0.0, 0.0, true);
        ASSERT_EQ(s.pbolts().size(), twin ? 2u : 1u);
        if (twin) {
            EXPECT_NEAR(s.pbolts()[1].x - s.pbolts()[0].x, 1.4, 1e-12);
            // The pair is centred on the ship: 0.7 to either side of px.
            EXPECT_NEAR(s.pbolts()[0].x + s.pbolts()[1].x, 2 * s.px(), 1e-12);
        }
        // The next shot comes 1 / rof later.
        coast(s, 0.25, 60.0, true);
        // At 3.5 shots a second the wait is about 0.286 s. After 0.25 s nothing new has left, and
        // the further 0.05 s bring the next shot.
        EXPECT_EQ(s.pbolts().size(), twin ? 2u : 1u);
        coast(s, 0.05, 60.0, true);
        EXPECT_EQ(s.pbolts().size(), twin ? 4u : 2u);
    }
}

TEST(SpaceSim, ARingAtFullHullStillRefillsTheShield) {
    SpaceSim s = quiet_flight();
    SpaceSimProbe::set_shield(s, 3.0);
    // Just ahead of the ship and slightly off centre, so one step brings the ring into reach. The
    // shield goes from 3 to its full 20, while the hull stays at its maximum of 80.
    SpaceSimProbe::ring(s, 1.0, 0.5, SpaceSim::PZ + 0.6);
    s.step(0.05, 0.0, 0.0, false);
    EXPECT_TRUE(s.pickups().empty());
    EXPECT_EQ(s.hull(), 80.0);
    EXPECT_EQ(s.shield(), 20.0);
    EXPECT_EQ(s.score(), 200);
}

TEST(SpaceSim, BadShipAndTorpedoFieldsFlyWithinTheirFloors) {
    struct Case {
        const char* name;
        Item ship;
        double hull, shield, laser, rof, agility;
    };
    auto ship = [](int hull, int shield, double laser, double rof, double agility) {
        Item it = starfighter();
        it.hull = hull;
        it.shield = shield;
        it.laser = laser;
        it.rof = rof;
        it.agility = agility;
        return it;
    };
    // The floors are 1 for hull and laser, 0 for shield, 0.1 for rate of fire and 0.05 for
    // agility. Zeros, negatives and NaN all end there, so no later division or comparison meets
    // them. An empty Item is a different case: it flies with the values of the basic starfighter.
    const Case cases[] = {
        {"no ship flies the default one", Item{}, 80, 20, 8, 3.5, 0.9},
        {"a good ship as it is", ship(150, 60, 11, 4, 0.85), 150, 60, 11, 4, 0.85},
        {"zeros", ship(0, 0, 0, 0, 0), 1, 0, 1, 0.1, 0.05},
        {"negatives", ship(-5, -10, -3, -1, -2), 1, 0, 1, 0.1, 0.05},
        {"not a number", ship(80, 20, NAN, NAN, NAN), 80, 20, 1, 0.1, 0.05},
    };
    for (const Case& c : cases) {
        SpaceSim s = quiet_flight("patrol", c.ship);
        EXPECT_EQ(s.hull_max(), c.hull) << c.name;
        EXPECT_EQ(s.hull(), c.hull) << c.name;
        EXPECT_EQ(s.shield_max(), c.shield) << c.name;
        EXPECT_EQ(s.laser(), c.laser) << c.name;
        EXPECT_EQ(s.rof(), c.rof) << c.name;
        EXPECT_EQ(s.agility(), c.agility) << c.name;
        // The ship flies: it survives its first step, moves when steered and fires.
        s.step(0.05, 1.0, 0.0, true);
        EXPECT_EQ(s.state(), FlightState::fly) << c.name;
        EXPECT_GT(s.px(), 0.0) << c.name;
        EXPECT_TRUE(std::isfinite(s.bank())) << c.name;
        // Even at the floor of 0.1 shots a second, which means 10 s between shots, the first bolt
        // leaves on the first step.
        EXPECT_EQ(s.pbolts().size(), 1u) << c.name;
        // A hit never heals.
        const double before = pool(s);
        SpaceSimProbe::damage(s, 0.5);
        EXPECT_LE(pool(s), before) << c.name;
    }
}

TEST(SpaceSim, TorpedoesFlyStrongestFirstAndAHugeStackCostsOneEntry) {
    Item weak = torpedoes(1, 20), strong = torpedoes(2, 35), broken = torpedoes(1, -40);
    weak.uid = "i3";
    broken.uid = "i4";
    // Passed in mixed order on purpose. The flight sorts them itself, and the power of -40 is
    // flown as 0, so a broken torpedo comes last and cannot repair what it hits.
    SpaceSim s = quiet_flight("patrol", starfighter(), {weak, broken, strong});
    EXPECT_EQ(s.bombs_left(), 4);
    std::vector<double> fired;
    // The loop ends at the first refusal, so the 0.7 s between launches must be long enough for
    // the next to be accepted. back() is the torpedo just fired.
    while (s.fire_bomb()) {
        fired.push_back(s.torps().back().dmg);
        coast(s, 0.7);
    }
    EXPECT_EQ(fired, (std::vector<double>{35.0, 35.0, 20.0, 0.0}));
    EXPECT_EQ(s.bombs_used(), 4);
    EXPECT_EQ(s.bombs_left(), 0);

    SpaceSim big =
        quiet_flight("patrol", starfighter(), {torpedoes(2147483647), torpedoes(2147483647)});
    // The sum, 4,294,967,294, does not fit in a 32-bit int, so the count has to be 64 bits wide.
    EXPECT_EQ(big.bombs_left(), 2 * int64_t{2147483647});
    // Torpedoes of equal power share one entry with a count. One entry per torpedo would need
    // billions of them here.
    EXPECT_EQ(big.bomb_power().size(), 1u);
}

TEST(SpaceSim, AStalledFrameArrivesAsOneShortStep) {
    SpaceSim s = quiet_flight();
    s.step(3.0, 0.0, 0.0, false);
    EXPECT_DOUBLE_EQ(s.t(), SpaceSim::MAX_STEP);
    // A step that is not a number advances nothing, and steering that is not finite leaves the
    // ship in place. A negative step cannot turn the clock back either.
    s.step(NAN, NAN, INFINITY, false);
    EXPECT_DOUBLE_EQ(s.t(), SpaceSim::MAX_STEP);
    EXPECT_EQ(s.px(), 0.0);
    s.step(-1.0, 0.0, 0.0, false);
    EXPECT_DOUBLE_EQ(s.t(), SpaceSim::MAX_STEP);
}

namespace {

// Flies a mission with the scripted pilot at uneven frame times, as a real display gives them,
// with now and then a stall that the step cap has to absorb.
SpaceSim fly_uneven(const Mission& m, int64_t seed) {
    SpaceSim s(m, starfighter(), {torpedoes(4)}, seed);
    // A generator of its own, so that drawing frame times does not disturb the random numbers the
    // flight draws from its seed. Seeding it by tier gives each mission its own fixed run of
    // frames.
    Rng frames(static_cast<uint64_t>(m.tier) * 977u);
    ScriptedPilot pilot;
    // Flying on for more than 1.6 s past the end puts steps after the outcome into the record too.
    // The 400 s are a stop for a flight that would not end.
    while (s.t() < 400.0 && !(s.over() && s.end_t() > 1.6)) {
        const double dt = frames.chance(0.01) ? 0.4 : frames.uniform(1.0 / 144.0, 1.0 / 24.0);
        const FlightInput in = pilot.next(s, dt);
        // Presses are made before the step they belong to. The replay has to apply them at that
        // same point, or the two flights drift apart.
        if (in.roll) s.barrel_roll();
        if (in.bombs > 0) s.fire_bomb();
        s.step(in.dt, in.mx, in.my, in.firing);
    }
    return s;
}

void expect_same_flight(const SpaceSim& a, const SpaceSim& b, const std::string& what) {
    EXPECT_EQ(a.state(), b.state()) << what;
    EXPECT_EQ(a.score(), b.score()) << what;
    EXPECT_EQ(a.hits(), b.hits()) << what;
    EXPECT_EQ(a.bombs_used(), b.bombs_used()) << what;
    EXPECT_EQ(a.deflected(), b.deflected()) << what;
    EXPECT_EQ(a.progress(), b.progress()) << what;
    // Exact comparison of floating point numbers is meant here: a replay does the same arithmetic
    // in the same order, so the smallest difference is a failure.
    EXPECT_EQ(a.t(), b.t()) << what;
    EXPECT_EQ(a.hull(), b.hull()) << what;
    EXPECT_EQ(a.record().steps, b.record().steps) << what;
    EXPECT_EQ(a.record().events.size(), b.record().events.size()) << what;
}

}  // namespace

TEST(SpaceSim, EveryMissionReplaysFromItsSeedAndInputs) {
    for (const Mission& m : db().MISSIONS) {
        const SpaceSim flown = fly_uneven(m, 1000 + m.tier);
        ASSERT_TRUE(flown.over()) << m.id;
        // Guards against a flight in which nothing happened, which would replay equally well and
        // prove little.
        EXPECT_GT(flown.hits(), 0) << m.id;
        // Ship and torpedoes are passed in again and must match the first flight; the record
        // supplies the seed and the inputs.
        const SpaceSim again = SpaceSim::replay(m, starfighter(), {torpedoes(4)}, flown.record());
        expect_same_flight(flown, again, m.id);
    }
}

TEST(SpaceSim, AFlightWithADrawnSeedAndAnAbortReplaysToo) {
    // No seed is given, so the flight draws one itself. The replay can work only if that seed ends
    // up in the record.
    SpaceSim s(mission("ambush"), starfighter(), {torpedoes(2)});
    ASSERT_GE(s.seed(), 0);
    ScriptedPilot pilot;
    // t() stops once a flight is over, so this loop counts on the pilot surviving its 25 s.
    while (s.t() < 25.0) {
        const FlightInput in = pilot.next(s, 1.0 / 60.0);
        if (in.roll) s.barrel_roll();
        if (in.bombs > 0) s.fire_bomb();
        s.step(in.dt, in.mx, in.my, in.firing);
    }
    // Pressed while paused, just before the abort: refused once the flight is over.
    s.barrel_roll();
    s.abort();
    EXPECT_FALSE(s.fire_bomb());
    const SpaceSim again =
        SpaceSim::replay(mission("ambush"), starfighter(), {torpedoes(2)}, s.record());
    expect_same_flight(s, again, "aborted");
    // The replay ends as lost with the same 9 s on its end clock, so the abort is replayed from
    // the record like the other inputs.
    EXPECT_EQ(again.state(), FlightState::lost);
    EXPECT_EQ(again.end_t(), 9.0);
}

TEST(SpaceSim, TheScriptedPilotFliesTheRecordedResults) {
    // Flown once and written down: a change to the rules of a flight shows here.
    struct Case {
        const char* mission;
        FlightState state;
        int64_t score, hits, bombs, deflected;
    };
    // These numbers hold for this ship, five torpedoes, seed 7 and steps of 1/60 s together;
    // changing one of them calls for new numbers. The two lost flights are expected results, not
    // failures.
    const Case cases[] = {
        {"patrol", FlightState::won, 5750, 26, 5, 11},
        {"ambush", FlightState::won, 10100, 30, 5, 19},
        {"belt", FlightState::won, 14500, 36, 5, 39},
        {"outpost", FlightState::lost, 2500, 19, 5, 51},
        {"dreadnought", FlightState::lost, 850, 10, 2, 16},
    };
    for (const Case& c : cases) {
        SpaceSim s(mission(c.mission), starfighter(), {torpedoes(5)}, 7);
        fly_scripted(s, 1.0 / 60.0);
        EXPECT_EQ(s.state(), c.state) << c.mission;
        EXPECT_EQ(s.score(), c.score) << c.mission;
        EXPECT_EQ(s.hits(), c.hits) << c.mission;
        EXPECT_EQ(s.bombs_used(), c.bombs) << c.mission;
        EXPECT_EQ(s.deflected(), c.deflected) << c.mission;
    }
}

TEST(SpaceSim, TheBossSettlesIntoItsWeaveWithoutAJump) {
    for (const char* id : {"patrol", "belt", "dreadnought"}) {
        SpaceSim s = quiet_flight(id);
        s.set_hull(99999);
        SpaceSimProbe::start_boss(s);
        double x = s.boss()->x, y = s.boss()->y;
        double widest = 0.0, largest_jump = 0.0;
        while (s.t() < 40.0) {
            s.step(1.0 / 60.0, 0.0, 0.0, false);
            // The distance moved in one step, against the position kept from the step before. The
            // values are copied because the boss itself changes with each step.
            largest_jump = std::max(largest_jump, std::hypot(s.boss()->x - x, s.boss()->y - y));
            x = s.boss()->x;
            y = s.boss()->y;
            // The largest distance from the centre to either side; the 40 s have to be long enough
            // for the boss to reach the edge of its weave.
            widest = std::max(widest, std::abs(x));
        }
        // It swings across 0.55 of the box. The one step larger than its weave is the arrival,
        // where it sinks from its entry height of 1.5 to its weave's centre of 1.2; a sideways
        // start at the weave's edge would be 4.5.
        EXPECT_NEAR(widest, 0.55 * SpaceSim::XR, 0.01) << id;
        EXPECT_LT(largest_jump, 0.3) << id;
    }
}
