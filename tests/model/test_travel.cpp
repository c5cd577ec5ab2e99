// Where the player stands and how they move: civilisation, settlements, treks, shuttles, flights.

#include <cmath>

#include "game_fixture.h"

namespace {

void wear(Game& g, Item it) {
    g.gear.equip(g.items.add_item(std::move(it)).uid);
}

// Speed is the only property the trek tests need from a vehicle, so the rest keep their defaults.
Item vehicle(double speed_mult) {
    Item v;
    v.name = "Test Rover";
    v.kind = ItemKind::vehicle;
    v.speed_mult = speed_mult;
    return v;
}

}  // namespace

using TravelTest = GameFixture;

TEST_F(TravelTest, CivilisationThinsDepositsNearSettlements) {
    Game& g = start_game();
    struct Case {
        const char* planet;
        double x, y, f;
    };
    // The factor climbs in a straight line from its value at the centre to 1 at the settlement's
    // reach. For the city that is 0.06 + 0.94 * 1500 / 3000 = 0.53 halfway out. A smaller
    // settlement thins its centre less, and a planet without settlements counts as wilds.
    const Case cases[] = {
        {"kessra", 0, 0, 0.06},         // a city centre
        {"kessra", 0, -1500, 0.53},     // halfway out of Port Halvek's reach
        {"kessra", -3500, 2500, 0.3},   // Dustwell, a village
        {"kessra", 4300, 4200, 0.65},   // Sunscar, an outpost
        {"kessra", -5000, -5000, 1.0},  // the wilds
        {"kessra", 0, -3000, 1.0},      // exactly at the city's reach
        {"nowhere", 0, 0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.planet << " " << c.x << "," << c.y);
        EXPECT_NEAR(g.world.civ_factor(c.planet, c.x, c.y), c.f, 1e-12);
    }
}

TEST_F(TravelTest, TheEdgeOfTheTownLimitsCountsAsInside) {
    Game& g = start_game();
    const Settlement* at_edge = g.world.settlement_at("kessra", {0, 650});
    ASSERT_NE(at_edge, nullptr);
    EXPECT_EQ(at_edge->id, "port_halvek");
    // Port Halvek's limits are a circle of 650 m around (0, 0), so a millimetre more is outside.
    EXPECT_EQ(g.world.settlement_at("kessra", {0, 650.001}), nullptr);
    EXPECT_EQ(g.world.settlement_at("kessra", {-3500 + 380, 2500})->id, "dustwell");
    EXPECT_EQ(g.world.settlement_at("nowhere", {0, 0}), nullptr);

    // The nearest settlement is found without regard to town limits: this point is about 949 m
    // from Tamar. On an unknown planet the settlement pointer is null, so callers must check it
    // before use.
    const auto n = g.world.nearest_settlement("kessra", {3000, -2000});
    EXPECT_EQ(n.st->id, "tamar");
    EXPECT_NEAR(n.d, std::hypot(300, 900), 1e-9);
    EXPECT_EQ(g.world.nearest_settlement("nowhere", {0, 0}).st, nullptr);
}

TEST_F(TravelTest, LocationText) {
    Game& g = start_game();
    // A new game starts at (0, 120), inside the town limits, so the name stands alone.
    EXPECT_EQ(g.world.location_text(), "Port Halvek");
    g.world.set_pos({0, 2000});
    EXPECT_EQ(g.world.location_text(), "Wilds \xC2\xB7 2.0 km N of Port Halvek");
    // The offset is 700 m both ways, a distance of 989.95 m. The text says 989, so metres are cut
    // off and not rounded.
    g.world.set_pos({-3500 - 700, 2500 - 700});
    EXPECT_EQ(g.world.location_text(), "Wilds \xC2\xB7 989 m SW of Dustwell");
    EXPECT_EQ(g.world.band_text(*g.db.settlement("orrin", "wyrmrest")), "L11-13");
}

TEST_F(TravelTest, PositionsAreClampedToTheMap) {
    Game& g = start_game();
    g.world.set_pos({7000, -9000});
    EXPECT_EQ(g.world.pos(), (Vec2{6000, -6000}));
    // One coordinate that is not a number rejects the whole move; the valid 10 is not taken over
    // either.
    g.world.set_pos({std::nan(""), 10});
    EXPECT_EQ(g.world.pos(), (Vec2{6000, -6000}));
    // Each planet keeps its own position.
    EXPECT_EQ(state_of(g).pos.at("valun"), (Vec2{-400, 620}));
}

TEST_F(TravelTest, TrekTimes) {
    struct Case {
        double dist;
        double vehicle;  // 0 on foot; the rest wear a vehicle with that speed factor
        double stride;   // boots' stride bonus, 0 for none
        double secs;
    };
    // Walking covers 650 m a second and the result is held between 0.6 and 14 seconds. So 389 m
    // (0.598 s) rises to 0.6, 9100 m is exactly 14 and 11000 m (16.9 s) is cut to 14. A vehicle
    // multiplies the speed by its factor, boots by 1 plus their stride.
    const Case cases[] = {
        {2000, 0, 0, 2000.0 / 650.0},
        {389, 0, 0, 0.6},
        {100, 0, 0, 0.6},
        {9100, 0, 0, 14.0},
        {11000, 0, 0, 14.0},
        {6500, 2.0, 0, 5.0},
        {6500, 0, 0.3, 6500.0 / (650.0 * 1.3)},
        // A vehicle whose factor is 0 or negative is as fast as walking, never a division by 0.
        {2000, -1.0, 0, 2000.0 / 650.0},
        {2000, 1e-300, 0, 14.0},  // tiny but positive: a long trek, never infinite
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dist << " m, vehicle " << c.vehicle);
        Game& g = start_game();
        // Starting this far west leaves room for the longest case: 11000 m east ends exactly on
        // the map edge at 6000.
        g.world.set_pos({-5000, -5000});
        // Testing for not 0, rather than above 0, lets the negative factor reach the game.
        if (c.vehicle != 0) wear(g, vehicle(c.vehicle));
        if (c.stride > 0) {
            Item boots = g.market.make_basic_gear("trail_boots");
            // The bonus is overwritten so that the expected time does not depend on what the basic
            // boots offer.
            boots.b_stride = c.stride;
            wear(g, boots);
        }
        const double t = g.world.trek_seconds({-5000 + c.dist, -5000});
        EXPECT_TRUE(std::isfinite(t));
        EXPECT_NEAR(t, c.secs, 1e-9);
    }
    Game& g = start_game();
    g.dev_set(DevKey::instant_trek, true);
    // The instant trek goes below the 0.6 second floor that ordinary treks keep.
    EXPECT_DOUBLE_EQ(g.world.trek_seconds({5000, 5000}), 0.3);
}

TEST_F(TravelTest, ArrivingClampsClearsTheSurveyAndAnnounces) {
    Game& g = start_game();
    // A spawn id is enough to make the record count as a survey, so its clearing can be seen.
    state_of(g).last_survey.spawn = "r1";
    Kinds kinds(g);
    EXPECT_EQ(g.world.arrive_at({-3500, 2620}).text, "You arrive: Dustwell.");
    EXPECT_TRUE(state_of(g).last_survey.empty());
    EXPECT_EQ(kinds.list, std::vector<std::string>{"location"});
    g.world.arrive_at({-8000, 100});
    EXPECT_EQ(g.world.pos(), (Vec2{-6000, 100}));
}

TEST_F(TravelTest, ShuttleFares) {
    Game& g = start_game();
    struct Case {
        const char *planet, *from, *to;
        int fare;
    };
    // The first and last rows are the same ride in opposite directions and must cost the same.
    const Case cases[] = {
        {"kessra", "port_halvek", "dustwell", 93}, {"kessra", "port_halvek", "tamar", 94},
        {"kessra", "port_halvek", "sunscar", 115}, {"orrin", "pale_hollow", "wyrmrest", 182},
        {"kessra", "dustwell", "port_halvek", 93},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.world.shuttle_fare(*g.db.settlement(c.planet, c.from),
                                       *g.db.settlement(c.planet, c.to)),
                  c.fare)
            << c.from << " to " << c.to;
    g.dev_set(DevKey::free_travel, true);
    EXPECT_EQ(g.world.shuttle_fare(*g.db.settlement("kessra", "port_halvek"),
                                   *g.db.settlement("kessra", "sunscar")),
              0);
}

TEST_F(TravelTest, ShuttleRides) {
    Game& g = start_game();
    EXPECT_TRUE(g.world.shuttle_to("greenhaven").empty());  // not on this planet
    EXPECT_TRUE(g.world.shuttle_to("atlantis").empty());
    EXPECT_EQ(g.world.shuttle_to("port_halvek").text, "You're already in Port Halvek.");

    // One credit short of the fare: the refusal must leave both the money and the position alone.
    state_of(g).credits = 92;
    EXPECT_EQ(g.world.shuttle_to("dustwell").text, "Not enough credits (fare 93 cr).");
    EXPECT_EQ(state_of(g).credits, 92);
    EXPECT_EQ(g.world.pos(), (Vec2{0, 120}));

    // Exactly the fare is enough and leaves 0.
    state_of(g).credits = 93;
    Kinds kinds(g);
    EXPECT_EQ(g.world.shuttle_to("dustwell").text, "The shuttle sets down in Dustwell (93 cr).");
    EXPECT_EQ(state_of(g).credits, 0);
    // The shuttle lands 120 m north of Dustwell's centre at (-3500, 2500), well within the town
    // limits.
    EXPECT_EQ(g.world.pos(), (Vec2{-3500, 2620}));
    // Comparing the whole list fixes the order too: the fare is announced before the new location,
    // and nothing else is.
    EXPECT_EQ(kinds.list, (std::vector<std::string>{"credits", "location"}));

    // Boarding needs a settlement, even when the ride is free.
    g.dev_set(DevKey::free_travel, true);
    // Two kilometres from Port Halvek's centre, far outside its 650 m limits.
    g.world.set_pos({-2000, 0});
    EXPECT_EQ(g.world.shuttle_to("port_halvek").text,
              "Shuttles board in settlements. Trek to one first.");
    EXPECT_EQ(g.world.pos(), (Vec2{-2000, 0}));
}

TEST_F(TravelTest, StarshipFlights) {
    Game& g = start_game();
    EXPECT_EQ(g.world.travel("kessra").text, "You are already on Kessra.");
    EXPECT_TRUE(g.world.travel("atlantis").empty());  // no such planet: nothing is written
    EXPECT_EQ(state_of(g).planet, "kessra");
    // Still one position for each of the three planets, so asking for an unknown one did not slip
    // an entry into the map.
    EXPECT_EQ(state_of(g).pos.size(), 3u);

    // Dustwell is a settlement, which would do for a shuttle, but a starship needs the town with
    // the starport.
    g.world.set_pos({-3500, 2500});
    EXPECT_EQ(g.world.travel("valun").text,
              "Starships only leave from Kessra's starport (Port Halvek). Travel there first.");
    g.world.set_pos({0, 0});
    state_of(g).credits = 249;
    EXPECT_EQ(g.world.travel("valun").text, "Not enough credits (need 250).");
    EXPECT_EQ(state_of(g).planet, "kessra");
    EXPECT_EQ(state_of(g).credits, 249);

    state_of(g).credits = 1000;
    // A flight must replace this old position with the landing spot; otherwise the player would
    // appear in the wilds of Valun.
    state_of(g).pos["valun"] = {3000, 3000};  // wherever the player last stood there
    state_of(g).last_survey.spawn = "r1";
    Kinds kinds(g);
    EXPECT_EQ(g.world.travel("valun").text, "Your ship touches down at Greenhaven on Valun Prime.");
    EXPECT_EQ(state_of(g).planet, "valun");
    EXPECT_EQ(state_of(g).credits, 750);
    EXPECT_EQ(g.world.pos(), (Vec2{-400, 620}));
    EXPECT_EQ(state_of(g).pos.at("kessra"), (Vec2{0, 0}));  // the planet left behind is untouched
    EXPECT_TRUE(state_of(g).last_survey.empty());
    // Unlike a shuttle ride, a flight announces the planet first and then the credits, with no
    // separate location event.
    EXPECT_EQ(kinds.list, (std::vector<std::string>{"planet", "credits"}));

    // Free travel leaves from anywhere and costs nothing.
    g.dev_set(DevKey::free_travel, true);
    // Out in the wilds and with no money, so both the starport rule and the fare would stop an
    // ordinary flight.
    g.world.set_pos({5000, 5000});
    state_of(g).credits = 0;
    EXPECT_EQ(g.world.travel("orrin").text,
              "Your ship touches down at Frosthold on Orrin's Drift.");
    EXPECT_EQ(state_of(g).credits, 0);
    EXPECT_EQ(g.world.pos(), (Vec2{0, -580}));
    EXPECT_EQ(g.world.location_text(), "Frosthold");
}
