// Levels, experience and the display formatters.

#include "game_fixture.h"

TEST(Levels, LevelTable) {
    // Pairs sit on both sides of a threshold: 149 and 150, 399 and 400, 8999 and 9000. Negative
    // experience counts as level 1, and anything past 9000 stays at level 10.
    const std::pair<int64_t, int> cases[] = {{-50, 1}, {0, 1},    {149, 1},   {150, 2},   {399, 2},
                                             {400, 3}, {8999, 9}, {9000, 10}, {50000, 10}};
    for (auto [xp, level] : cases) EXPECT_EQ(Game::level_for(xp), level) << xp;
    EXPECT_EQ(Game::next_level_xp(0), 150);
    // The result is the total needed for the next level, not the distance to it: at 150 it is 400,
    // not 250.
    EXPECT_EQ(Game::next_level_xp(150), 400);
    EXPECT_EQ(Game::next_level_xp(8999), 9000);
    // -1 means that there is no next level, so it must not be used as a threshold.
    EXPECT_EQ(Game::next_level_xp(9000), -1);
}

using XpTest = GameFixture;

TEST_F(XpTest, OneMessageForSeveralLevels) {
    Game& g = start_game();
    // 100 + 420 = 520 passes both 150 and 400 in one step, from level 1 to level 3. The message
    // names just the level reached.
    state_of(g).survey_xp = 100;
    // Both lambdas write into these vectors by reference, so the vectors have to live for as long
    // as add_xp can call them.
    std::vector<std::string> notes, kinds;
    auto c1 = g.notify.connect([&](const std::string& m) { notes.push_back(m); });
    auto c2 = g.changed.connect([&](Change k) { kinds.emplace_back(change_name(k)); });
    EXPECT_EQ(g.add_xp("survey_xp", 420), "Surveying level 3 reached!");
    EXPECT_EQ(state_of(g).survey_xp, 520);
    EXPECT_EQ(notes, std::vector<std::string>{"Surveying level 3 reached!"});
    EXPECT_EQ(kinds, std::vector<std::string>{"xp"});
    // 530 is still level 3: the experience is added, but with no level gained the returned message
    // is empty.
    EXPECT_EQ(g.add_xp("survey_xp", 10), "");
    EXPECT_EQ(g.add_xp("hunt_xp", 150), "Hunter level 2 reached!");
}

TEST_F(XpTest, MultiplierRoundsHalvesUp) {
    Game& g = start_game();
    g.dev_set(DevKey::xp_mult, 0.5);
    g.add_xp("hunt_xp", 3);
    // 3 x 0.5 = 1.5 is stored as 2; cutting off the fraction would leave 1.
    EXPECT_EQ(state_of(g).hunt_xp, 2);
}

TEST(Formats, Time) {
    // Fractions are cut, so 59.9 shows 59 seconds, and the two largest units are shown: seconds go
    // from an hour on, minutes from a day on. 99 days (8553600 s) is the last time shown, and one
    // second more gives dashes. A finite negative counts as zero, while negative infinity gives
    // dashes.
    const std::pair<double, const char*> cases[] = {
        {0, "0m 00s"},     {59.9, "0m 59s"},      {3600, "1h 00m"}, {86399, "23h 59m"},
        {86400, "1d 0h"},  {259200, "3d 0h"},     {-5, "0m 00s"},   {8553600, "99d 0h"},
        {8553601, "--"},   {100 * 86400.0, "--"}, {INFINITY, "--"}, {NAN, "--"},
        {-INFINITY, "--"},
    };
    for (auto [secs, text] : cases) EXPECT_EQ(Game::fmt_time(secs), text) << secs;
}

TEST(Formats, Numbers) {
    // The minus sign must not count as a digit when grouping, or -999 would gain a comma.
    // INT64_MIN has no positive counterpart in 64 bits, so simply negating the number would
    // overflow.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1500, "-1,500"},
        {-999, "-999"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (auto [n, text] : cases) EXPECT_EQ(Game::fmt_num(n), text) << n;
}

TEST(Formats, Compass) {
    // x points east and y north, and the length does not matter. Each point covers 45 degrees
    // centred on it. The last case lies just west of north, where the bearing is slightly negative
    // and must still come out as N. No direction at all also reads N.
    const std::pair<Vec2, const char*> cases[] = {
        {{0, 0}, "N"},
        {{0, 5}, "N"},
        {{1, 1}, "NE"},
        {{1, 0}, "E"},
        {{1, -1}, "SE"},
        {{0, -1}, "S"},
        {{-1, -1}, "SW"},
        {{-1, 0}, "W"},
        {{-1, 1}, "NW"},
        // 22.5 degrees is a half step and goes to the next point; just under stays north.
        {{std::tan(22.5 * M_PI / 180.0), 1.0}, "NE"},
        {{std::tan(22.4 * M_PI / 180.0), 1.0}, "N"},
        {{-0.01, 1.0}, "N"},
    };
    for (auto [d, text] : cases) EXPECT_EQ(Game::compass(d), text) << d.x << "," << d.y;
}

TEST(Formats, Distance) {
    // Metres are cut, not rounded, so 999.9 does not turn into "1000 m" just below the switch to
    // kilometres.
    const std::pair<double, const char*> cases[] = {
        {0, "0 m"}, {999.9, "999 m"}, {1000, "1.0 km"}, {2345, "2.3 km"}, {12000, "12.0 km"}};
    for (auto [m, text] : cases) EXPECT_EQ(Game::fmt_dist(m), text) << m;
}
