// The events the model raises where things happen (a sale, a placed harvester, a blow, a shot),
// which the window turns into sounds; none while a catch-up replays an absence. The sound
// settings kept in the save under their own key.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "craft_fixture.h"
#include "harvester_fixture.h"
#include "model/combat.h"
#include "space_pilot.h"

namespace {

// Every event a game raises, in order.
struct Heard {
    // The callback stores into this object through the captured pointer, so a Heard has to stay
    // where it was built; a copy would still leave events going to the first one. list is declared
    // before conn, so it exists before the connection is made and is destroyed after it.
    explicit Heard(Game& g) : conn(g.events.connect([this](GameEvent e) { list.push_back(e); })) {}
    bool has(GameEvent e) const { return std::count(list.begin(), list.end(), e) > 0; }
    int count(GameEvent e) const {
        return static_cast<int>(std::count(list.begin(), list.end(), e));
    }
    // Moves the list out and leaves an empty one behind. The tests here use it for the clearing
    // alone, to drop what earlier actions raised before checking the next one.
    std::vector<GameEvent> take() { return std::exchange(list, {}); }
    std::vector<GameEvent> list;
    Connection conn;
};

// Reads the whole file in one go. A file that cannot be opened gives an empty string, with no
// error.
std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Joins the names for failure messages, so a failed check shows what was heard in its place.
std::string names(const std::vector<GameEvent>& list) {
    std::string out;
    for (GameEvent e : list) out += std::string(game_event_name(e)) + " ";
    return out;
}

}  // namespace

TEST(GameEvents, EachHasOneNameThatReadsBack) {
    for (size_t i = 0; i < GAME_EVENT_NAMES.size(); ++i) {
        // The index serves as the enum value, so the name table has to keep the order of the enum.
        // A name out of place or used twice would read back as another event and fail here.
        const auto e = static_cast<GameEvent>(i);
        EXPECT_EQ(game_event_from_name(game_event_name(e)), e) << GAME_EVENT_NAMES[i];
    }
    // An unknown name gives no event at all, not some default one.
    EXPECT_EQ(game_event_from_name("nothing"), std::nullopt);
}

class GameEventsTest : public HarvesterFixture {};

// One game runs through the whole list of steps, and later steps build on earlier ones: the
// harvester placed in the second is powered, maintained, emptied and picked up by those after it.
// Moving a step can therefore break the ones that follow.
TEST_F(GameEventsTest, TheWorldsHarvestersAndTradeRaiseTheirEventsWhereTheyHappen) {
    Game& g = start_game();
    // Both keys are on before the steps begin: a single sample has to be enough for its event, and
    // the purchase and the sale are made at a spot in the wilds.
    g.dev_set(DevKey::sure_sample, true);
    g.dev_set(DevKey::vendors_anywhere, true);
    Heard heard(g);

    // Surveying: a new survey scans; drawn again for the same spot and range it does not.
    const Vec2 p = wilds(g);
    g.world.set_pos(p);
    // The deposit lasts 500 hours, so the hour that passes in the hopper step cannot end it.
    const std::string ore = deposit(g, "iron", p, 60.0, 500.0);
    g.world.survey(ore, 1);
    EXPECT_EQ(heard.count(GameEvent::survey_scan), 1);
    g.world.survey(ore, 1);
    EXPECT_EQ(heard.count(GameEvent::survey_scan), 1);
    g.world.survey(ore, 2);
    EXPECT_EQ(heard.count(GameEvent::survey_scan), 2);
    heard.take();

    struct Step {
        const char* what;
        std::function<void()> act;
        GameEvent expected;
    };
    // Declared ahead of the steps because their lambdas hold it by reference. It stays empty until
    // the placing step fills it, and the steps after that read the new value.
    std::string h;
    const std::string cells = energy_stack(g, 200, 600);
    const Step steps[] = {
        {"a sample", [&] { g.world.sample(ore); }, GameEvent::sample_taken},
        {"a harvester placed", [&] { h = place(g, "mineral", "iron", 60.0); },
         GameEvent::harvester_placed},
        {"an energy stack deposited", [&] { g.harvesting.power_harvester(h, cells, 50); },
         GameEvent::stack_deposited},
        {"credits deposited", [&] { g.harvesting.maintain_harvester(h, 100); },
         GameEvent::stack_deposited},
        {"a hopper emptied",
         [&] {
             // Gives the hopper whole units to hand over. The 50 energy units at PE 600 made 80
             // power and an hour burns 6, so the harvester works the full hour and gathers 36
             // units at 60 %.
             g.advance(3600.0);
             g.harvesting.empty_hopper(h);
         },
         GameEvent::hopper_emptied},
        {"a harvester picked up", [&] { g.harvesting.pickup_harvester(h); },
         GameEvent::harvester_picked_up},
        {"a purchase", [&] { g.market.buy_gear("stim", 1); }, GameEvent::purchase},
        {"a sale", [&] { g.market.sell_resource(ore, 1); }, GameEvent::sale},
        {"a level reached", [&] { g.add_xp("survey_xp", 1000000); }, GameEvent::level_up},
        {"a flight to another planet",
         [&] {
             // Travel is the last step because it leaves the planet on which the deposit and the
             // harvester stand.
             g.dev_set(DevKey::free_travel, true);
             g.world.travel("valun");
         },
         GameEvent::travelled},
    };
    for (const Step& s : steps) {
        // Cleared before each step so that an earlier event cannot stand in for a missing one. The
        // two deposits in a row expect the same event, and without this the second would pass on
        // the first one's.
        heard.take();
        s.act();
        // Asks only that the expected event is among those heard; a step may raise others as well.
        EXPECT_TRUE(heard.has(s.expected))
            << s.what << " should raise " << game_event_name(s.expected) << "; heard "
            << names(heard.list);
    }

    // A refusal raises nothing: no coin for a purchase that did not happen.
    state_of(g).credits = 0;
    heard.take();
    // The same purchase went through in the steps above; now the purse is empty.
    g.market.buy_gear("stim", 1);
    EXPECT_TRUE(heard.list.empty()) << names(heard.list);
}

TEST_F(GameEventsTest, AFightRaisesItsBlowsAndItsEnd) {
    Game& g = start_game();
    g.world.set_pos({2000, 0});
    Heard heard(g);

    g.dev_set(DevKey::one_hit, true);
    g.dev_set(DevKey::god_mode, true);
    auto won = g.hunting.start_fight(g.hunting.creatures_here().front().id, 42);
    ASSERT_TRUE(won);
    // The cap of 2000 steps of 0.05 s, 100 s of fighting, keeps a fight that never ends from
    // hanging the test. The checks below then fail and show what was heard.
    for (int i = 0; i < 2000 && won->on(); ++i) won->step(0.05);
    EXPECT_TRUE(heard.has(GameEvent::fight_swing)) << names(heard.list);
    // A blow that lands may be a plain hit or a critical one, and either is right here.
    EXPECT_TRUE(heard.has(GameEvent::fight_hit) || heard.has(GameEvent::fight_critical))
        << names(heard.list);
    EXPECT_TRUE(heard.has(GameEvent::fight_kill)) << names(heard.list);
    // The first fight is let go before the keys, the position and the player's health are changed
    // for the second.
    won.reset();

    // A player with one point of health falls to the first blow that lands.
    g.dev_set(DevKey::one_hit, false);
    g.dev_set(DevKey::god_mode, false);
    g.world.set_pos({3000, 0});
    // Drops the first fight's events, so that what is heard from here on belongs to the lost one.
    heard.take();
    state_of(g).player.hp = 1.0;
    auto lost = g.hunting.start_fight(g.hunting.creatures_here().front().id, 7);
    ASSERT_TRUE(lost);
    for (int i = 0; i < 4000 && lost->on(); ++i) lost->step(0.05);
    EXPECT_TRUE(heard.has(GameEvent::fight_bitten)) << names(heard.list);
    EXPECT_TRUE(heard.has(GameEvent::fight_lost)) << names(heard.list);
}

TEST_F(GameEventsTest, AFlightRaisesItsShotsHitsAndEnd) {
    Game& g = start_game();
    Heard heard(g);
    auto sim = g.space.make_flight("patrol", 7);
    ASSERT_TRUE(sim);
    fly_scripted(*sim, 1.0 / 60.0);
    // The events below include the one for winning, so a flight that ended otherwise stops the
    // test here, where the cause is plain.
    ASSERT_EQ(sim->state(), FlightState::won);
    for (GameEvent e : {GameEvent::flight_cannon, GameEvent::flight_explosion,
                        GameEvent::flight_boss, GameEvent::flight_won})
        EXPECT_TRUE(heard.has(e)) << game_event_name(e) << "; heard " << heard.list.size();
    // The end of a flight is announced once, not again for further steps.
    EXPECT_EQ(heard.count(GameEvent::flight_won), 1);

    // A flight flown again from its record is the same flight, heard by nobody.
    heard.take();
    // Built straight from the mission and the record, not through g.space as the first flight was.
    // The loop passes zeros for the controls, so the flying has to come from the record.
    SpaceSim again = SpaceSim::replay(sim->mission(), Item{}, {}, sim->record());
    while (!again.over()) again.step(1.0 / 60.0, 0, 0);
    EXPECT_TRUE(heard.list.empty());
}

class CraftEventsTest : public CraftFixture {};

TEST_F(CraftEventsTest, CraftingRaisesEachOutcomeAndAFactoryItsItems) {
    Game& g = start_game();
    own_all(g);
    g.dev_set(DevKey::lucky_craft, true);
    Heard heard(g);
    // Adds new stacks at each call and returns them as slot choices, so every assembly here starts
    // with full amounts. Further down it is called for the stacks alone and the choices are
    // dropped.
    const auto cell = [&] {
        return std::vector<SlotChoice>{res(stack(g, "radioactive", {{"PE", 500}}, 100)),
                                       res(stack(g, "copper", {{"CD", 500}}, 100)),
                                       res(stack(g, "inert_gas", {{"DR", 500}}, 50))};
    };
    AssemblyResult r = g.crafting.assemble("power_cell", cell());
    // An empty error means the assembly went through; the session it returns is needed for the
    // experiment and the finish below.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(heard.has(GameEvent::assembly_great)) << names(heard.list);
    const std::string prop = g.db.schem("power_cell").props.front().id;
    g.crafting.experiment(r.session, prop, 1);
    EXPECT_TRUE(heard.has(GameEvent::experiment_up)) << names(heard.list);
    g.crafting.finish_craft(r.session, true);
    EXPECT_TRUE(heard.has(GameEvent::craft_finished)) << names(heard.list);

    // Every outcome band of the roll, with its event.
    g.dev_set(DevKey::lucky_craft, false);
    own(g, {"art_novice"});
    struct Band {
        // The limit and the side of it that the next roll is to fall on: 0.005 with false asks for
        // a roll below 0.005, and 0.999 with true for one above 0.999. These are the two ends of
        // the scale; the bands between are covered by the loop over assembly_event.
        double below;
        bool above;
        GameEvent expected;
    };
    for (const Band& b : {Band{0.005, false, GameEvent::assembly_critical},
                          Band{0.999, true, GameEvent::assembly_great}}) {
        heard.take();
        next_roll(g, b.below, b.above);
        AssemblyResult rolled = g.crafting.assemble("power_cell", cell());
        EXPECT_TRUE(heard.has(b.expected))
            << game_event_name(b.expected) << "; heard " << names(heard.list);
        // An assembly that did not fail leaves a craft open, which is put aside before the next
        // round assembles again.
        if (!rolled.failed) g.crafting.set_aside_craft();
    }
    // Lower outcomes are better: 0 and 1 are great, 2 to 4 a success, 5 and 6 poor, and 7 is
    // critical.
    for (int outcome = 0; outcome < 8; ++outcome)
        EXPECT_EQ(assembly_event(outcome), outcome <= 1   ? GameEvent::assembly_great
                                           : outcome <= 4 ? GameEvent::assembly_success
                                           : outcome <= 6 ? GameEvent::assembly_poor
                                                          : GameEvent::assembly_critical);

    // A factory making a run of the blueprint, on the clock.
    Factory f;
    // The factory is put straight into the state, so it takes its uid from the game's own counter
    // to avoid meeting an existing one.
    f.uid = g.new_id("f");
    state_of(g).factories.push_back(f);
    // back() needs at least one blueprint, which finishing the craft above has left behind.
    const std::string bp = g.state().blueprints.back().id;
    ASSERT_FALSE(g.factories.load_blueprint(f.uid, bp).refused());
    g.factories.add_runs(f.uid, 3);
    // Stocks materials for the three runs just ordered.
    for (int i = 0; i < 3; ++i) cell();
    g.factories.toggle_factory(f.uid);
    heard.take();
    // Half an hour of game time in ticks of one minute.
    for (int i = 0; i < 30; ++i) g.advance(60.0);
    EXPECT_TRUE(heard.has(GameEvent::factory_item)) << names(heard.list);
}

TEST_F(CraftEventsTest, ACatchUpRaisesNothingOfWhatItReplays) {
    Game& g = start_game();
    own_all(g);
    g.dev_set(DevKey::lucky_craft, true);
    // Five times the amounts used for one cell in the test above, because the assembly and the
    // factory's runs draw on the same stacks.
    std::vector<SlotChoice> choices{res(stack(g, "radioactive", {{"PE", 500}}, 500)),
                                    res(stack(g, "copper", {{"CD", 500}}, 500)),
                                    res(stack(g, "inert_gas", {{"DR", 500}}, 250))};
    AssemblyResult r = g.crafting.assemble("power_cell", choices);
    g.crafting.finish_craft(r.session, true);
    Factory f;
    f.uid = g.new_id("f");
    state_of(g).factories.push_back(f);
    ASSERT_FALSE(g.factories.load_blueprint(f.uid, g.state().blueprints.back().id).refused());
    g.factories.add_runs(f.uid, 10);
    g.factories.toggle_factory(f.uid);
    // Saved with the factory switched on and runs still to make, so that the next start has
    // something to catch up on.
    g.save_game();

    // The program closed for two hours: on the next start the factory makes its items in the
    // catch-up, which nobody heard; the report of it is the one thing raised.
    game.reset();
    // The clock moves while no game exists, which is what makes these two hours an absence and not
    // play.
    clock += 7200.0;
    // Opened without being started: the catch-up runs in start(), and the listener has to be
    // connected before that to prove that nothing was raised.
    Game& back = start_game(false);
    Heard heard(back);
    back.start();
    back.frame(0.1);
    GameTestAccess::finish_saves(back);
    // Shows that the factory really worked during the absence. More than one is asked for, since
    // crafting by hand can account for the first; without this check an idle factory would pass
    // the silence test too.
    EXPECT_GT(back.items.count_of_schem("power_cell"), 1);
    EXPECT_FALSE(heard.has(GameEvent::factory_item)) << names(heard.list);
    EXPECT_TRUE(heard.has(GameEvent::away_report)) << names(heard.list);
}

class SoundSettingsTest : public GameFixture {};

TEST_F(SoundSettingsTest, KeptUnderTheirOwnKeyAndAbsentFromOlderSaves) {
    Game& g = start_game();
    // A new game, like an older save, has no key for them and plays at the defaults.
    EXPECT_EQ(g.sound_settings(), SoundSettings{});
    g.save_game();
    // Settings at their defaults are not written at all.
    EXPECT_EQ(file_text(save_path()).find("\"sound\""), std::string::npos);

    Kinds kinds(g);
    g.set_sound_settings({0.3, 1.0, 0.0, true});
    EXPECT_EQ(kinds.count("settings"), 1);
    g.save_game();
    Game& again = restart_after(1.0);
    EXPECT_EQ(again.sound_settings(), (SoundSettings{0.3, 1.0, 0.0, true}));

    // Levels outside 0 to 1, from a slider gone wrong or a file edited by hand, are kept within.
    again.set_sound_settings({2.0, -1.0, std::nan(""), false});
    EXPECT_EQ(again.sound_settings(), (SoundSettings{1.0, 0.0, 0.0, false}));
    again.save_game();
    std::string text = file_text(save_path());
    const size_t at = text.find("\"effects\":0");
    ASSERT_NE(at, std::string::npos) << text.substr(text.find("\"sound\""), 80);
    // The text found is 11 characters long and so is its replacement, so the rest of the file
    // keeps its place.
    text.replace(at, 11, "\"effects\":7");
    // The stream is a temporary, destroyed at the end of this statement, so the text is on disk
    // before the restart reads it.
    std::ofstream(save_path(), std::ios::trunc) << text;
    // The 7 from the file comes back as 1.0: loading applies the same limits as the setter.
    EXPECT_EQ(restart_after(1.0).sound_settings().effects, 1.0);
}
