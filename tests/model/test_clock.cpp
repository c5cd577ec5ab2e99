// The clock: frames, ticks, the catch-up after an absence and the notices they send.

#include "game_fixture.h"

namespace {

// Records every notice a game sends.
struct Recorder {
    // The lambdas hold `this`, so a Recorder has to stay where it was built: a copied or moved one
    // would leave the signals writing to the old address.
    explicit Recorder(Game& g)
        : c1(g.changed.connect([this](Change k) { kinds.emplace_back(change_name(k)); })),
          c2(g.ticked.connect([this] { ++ticks; })),
          c3(g.notify.connect([this](const std::string& m) { messages.push_back(m); })) {}
    std::vector<std::string> kinds;
    int ticks = 0;
    std::vector<std::string> messages;
    // Declared after the fields the lambdas write to: those are built before the first connection
    // is made and outlive the connections on the way out.
    Connection c1, c2, c3;
};

}  // namespace

using ClockTest = GameFixture;

TEST_F(ClockTest, TicksGatherWholeGameSeconds) {
    struct Case {
        double scale;
        int frames;
        // Summing sixtieths of a second can round a tick one frame late. With 60 frames to a tick,
        // 600 frames give 10 ticks; with 61 they give 9.
        int min_ticks, max_ticks;
        double min_dt, max_dt;
    };
    // At 60 frames a second: about one tick a second at scale 1, a tick every frame at 360.
    const Case cases[] = {{1.0, 600, 9, 10, 1.0, 1.0 + 1.0 / 60.0 + 1e-9},
                          {360.0, 60, 60, 60, 6.0 - 1e-9, 6.0 + 1e-9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        fresh_dir();
        Game& g = start_game();
        state_of(g).time_scale = c.scale;
        Recorder rec(g);
        double last = g.gt();
        // If no tick came, these starting values would pass both dt checks below, so the minimum
        // tick count is what shows that something was measured.
        double min_dt = 1e9, max_dt = 0;
        auto tick_conn = g.ticked.connect([&] {
            const double dt = g.gt() - last;
            last = g.gt();
            min_dt = std::min(min_dt, dt);
            max_dt = std::max(max_dt, dt);
        });
        for (int i = 0; i < c.frames; ++i) {
            // The wall clock moves with the frame. Left behind or run ahead, it would make this a
            // slow frame or an absence instead of steady play.
            clock += 1.0 / 60.0;
            g.frame(1.0 / 60.0);
        }
        EXPECT_GE(rec.ticks, c.min_ticks);
        EXPECT_LE(rec.ticks, c.max_ticks);
        EXPECT_GE(min_dt, c.min_dt);
        EXPECT_LE(max_dt, c.max_dt);
        EXPECT_DOUBLE_EQ(state_of(g).last_real, clock);
    }
}

TEST_F(ClockTest, AFrameAddsAtMostOneRealSecond) {
    Game& g = start_game();
    g.frame(3.0);  // the wall clock did not move: a slow frame, not an absence
    EXPECT_DOUBLE_EQ(g.gt(), 1.0);
}

TEST_F(ClockTest, AutosaveEveryTwentyRealSeconds) {
    Game& g = start_game();
    // A new game has 3000 credits, so 42 after a restart can only come from a save made after this
    // line.
    state_of(g).credits = 42;
    for (int i = 0; i < 19; ++i) {
        clock += 1.0;
        g.frame(1.0);
    }
    // Dropping the game writes no save of its own, so after 19 seconds the 42 is lost and the next
    // start shows 3000 again.
    game.reset();
    EXPECT_EQ(state_of(start_game()).credits, 3000);
    state_of(*game).credits = 42;
    for (int i = 0; i < 20; ++i) {
        clock += 1.0;
        game->frame(1.0);
    }
    EXPECT_EQ(state_of(restart_after(1.0)).credits, 42);
}

TEST_F(ClockTest, CatchUpStepCounts) {
    struct Case {
        const char* what;
        double away;
        double scale;
        int steps;
        double step;
        const char* report_start;
    };
    // Ten days are cut to three: 259200 s in 300 steps is 864 s a step. An hour at scale 12 is
    // 43200 game seconds, or 72 steps of 600. Three days at 360 are 93312000 game seconds, and 300
    // steps make them 311040 each.
    const Case cases[] = {
        {"ten days at scale 1 is capped at three", 10 * 86400.0, 1.0, 300, 864.0,
         "Away for 3d 0h."},
        {"an hour at scale 12", 3600.0, 12.0, 72, 600.0, "Away for 1h 00m."},
        {"three days at scale 360", 3 * 86400.0, 360.0, 300, 311040.0, "Away for 3d 0h."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_dir();
        Game& g = start_game();
        state_of(g).time_scale = c.scale;
        // The scale was only set in memory; without this save the restart would not load it.
        // Clearing the logs next leaves the catch-up line as the one to count.
        g.save_game();
        logs.clear();
        Game& back = restart_after(c.away);
        const double simulated = std::min(c.away, Game::MAX_OFFLINE_REAL) * c.scale;
        EXPECT_EQ(back.catch_up_steps(), c.steps);
        EXPECT_DOUBLE_EQ(back.catch_up_step(), c.step);
        EXPECT_NEAR(back.gt(), simulated, 1e-6 * simulated);
        ASSERT_EQ(back.pending_notes().size(), 1u);
        EXPECT_EQ(back.pending_notes()[0], c.report_start);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].first, "info");
        // `rfind` from position 0 returns 0 only when the line starts with this text; what follows
        // "in " is left unchecked.
        EXPECT_EQ(
            logs[0].second.rfind("catch-up: " + Game::fmt_time(simulated) + " game time in ", 0),
            0u);
        // The mark moves to the present even when the cap cut the absence short, so the seven days
        // dropped in the first case are not simulated later.
        EXPECT_DOUBLE_EQ(state_of(back).last_real, clock);
    }
}

TEST_F(ClockTest, ShortAbsenceSimulatesNothing) {
    Game& g = start_game();
    Recorder rec(g);
    clock += 4.0;
    g.catch_up(false);
    EXPECT_DOUBLE_EQ(g.gt(), 0.0);
    EXPECT_TRUE(rec.kinds.empty());
    EXPECT_TRUE(rec.messages.empty());
    // Nothing was simulated, yet the mark moves on: short absences do not add up to a long one.
    EXPECT_DOUBLE_EQ(state_of(g).last_real, clock);
    EXPECT_TRUE(logs.empty());
}

TEST_F(ClockTest, ClockGoingBackwardsSimulatesNothing) {
    Game& g = start_game();
    clock -= 5000.0;
    g.catch_up(false);
    EXPECT_DOUBLE_EQ(g.gt(), 0.0);
    // The mark follows the clock back. Kept at the later time, it would hide the next 5000 seconds
    // of real time.
    EXPECT_DOUBLE_EQ(state_of(g).last_real, clock);
}

TEST_F(ClockTest, CatchUpSendsOnlyMarketNoticesAndOneAll) {
    Game& g = start_game();
    Recorder rec(g);
    clock += 86400.0;  // a day: demand falls due three times
    g.catch_up(false);
    ASSERT_FALSE(rec.kinds.empty());
    EXPECT_EQ(rec.kinds.back(), "all");
    int markets = 0;
    // Stops before the last notice, which is the "all" checked above.
    for (size_t i = 0; i + 1 < rec.kinds.size(); ++i) {
        EXPECT_EQ(rec.kinds[i], "market");
        ++markets;
    }
    EXPECT_GE(markets, 2);
    EXPECT_EQ(rec.ticks, 0);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0], "Away for 1d 0h.");
}

TEST_F(ClockTest, StalledFrameCatchesUpInsteadOfLosingTime) {
    Game& g = start_game();
    Recorder rec(g);
    clock += 600.0;  // the machine slept for ten minutes between two frames
    g.frame(1.0 / 60.0);
    // The time comes from the wall clock, not from the sixtieth of a second passed to the frame,
    // and the one-second limit on a frame does not apply.
    EXPECT_DOUBLE_EQ(g.gt(), 600.0);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0], "Away for 10m 00s.");
    EXPECT_EQ(rec.ticks, 0);
}

TEST_F(ClockTest, VitalsRegenerateOutsideFights) {
    Game& g = start_game();
    const double hp_max = g.gear.max_hp();
    state_of(g).player.hp = 10.0;
    // The fight below takes the first creature found here, so the place must have at least one.
    g.world.set_pos({2000, 0});
    auto fight = g.hunting.start_fight(g.hunting.creatures_here().front().id);
    g.advance(5.0);
    EXPECT_DOUBLE_EQ(state_of(g).player.hp, 10.0);
    fight->abort();
    g.advance(2.0);
    // Two seconds outside the fight restore 2% of the maximum, so 1% a second; the five seconds
    // spent fighting add nothing afterwards.
    EXPECT_DOUBLE_EQ(state_of(g).player.hp, 10.0 + hp_max * 0.02);
    g.advance(1000.0);
    EXPECT_DOUBLE_EQ(state_of(g).player.hp, hp_max);
}

TEST_F(ClockTest, TimeScaleChangeAnnouncesAll) {
    Game& g = start_game();
    Recorder rec(g);
    g.set_time_scale(12.0);
    EXPECT_DOUBLE_EQ(state_of(g).time_scale, 12.0);
    g.set_time_scale(0.0);  // not a speed: ignored
    EXPECT_DOUBLE_EQ(state_of(g).time_scale, 12.0);
    // A single "all" shows that the refused speed sent no notice either.
    EXPECT_EQ(rec.kinds, std::vector<std::string>{"all"});
}
