// A scripted minute of play heard through the game's own director and mixer, rendered in step
// with the game's clock instead of a device's: surveying and sampling on the dunes, a harvester,
// trade, a craft, a flight to the ice, a fight there, a space flight and a trip to the forest.
// With FERROVANE_WAV set to a path the minute is written there, to be listened to (sox FILE -n
// stat; sox FILE -n spectrogram -o FILE.png).

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "../model/space_pilot.h"
#include "app/sound_director.h"
#include "audio/mixer.h"
#include "audio/wav.h"
#include "model/combat.h"
#include "ui_fixture.h"

using audio::Sound;

namespace {

// The mixer fed by the clock of the script: what a device would have been handed.
struct Tape : SoundSink {
    audio::Bank bank;
    audio::Mixer mixer{bank};
    std::vector<float> samples;  // stereo
    std::set<Sound> played;
    Tape() { bank.render_all(); }
    void play(Sound s, float delay) override {
        if (mixer.play(s, delay)) played.insert(s);
    }
    void set_bed(std::optional<audio::Bed> b) override { mixer.set_bed(b); }
    void set_levels(const audio::Levels& l) override { mixer.set_levels(l); }
    void set_paused(bool) override {}
    void run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * audio::RATE));
        const size_t at = samples.size();
        samples.resize(at + 2 * static_cast<size_t>(frames));
        for (int done = 0; done < frames; done += 512) {
            const int n = std::min(512, frames - done);
            mixer.mix(samples.data() + at + 2 * static_cast<size_t>(done), n, 2);
        }
    }
    double seconds() const { return static_cast<double>(samples.size()) / 2.0 / audio::RATE; }
};

class SoundMinute : public UiFixture {};

}  // namespace

TEST_F(SoundMinute, AScriptedMinuteOfPlaySoundsItsEventsOverTheBedsWithinFullScale) {
    Game& g = make_game();
    Tape tape;
    SoundDirector director(g);
    director.set_sink(&tape);
    g.dev_set(DevKey::sure_sample, true);
    g.dev_set(DevKey::vendors_anywhere, true);
    g.dev_set(DevKey::free_travel, true);
    g.dev_set(DevKey::lucky_craft, true);
    // The game's clock and the tape's run together, in frames.
    auto play_for = [&](double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.1) {
            clock += 0.1;
            g.frame(0.1);
            tape.run(0.1);
        }
    };

    director.note_shown();  // the welcome note
    play_for(2.0);
    director.tab_switched();
    play_for(1.0);

    // Surveying and sampling on the dunes.
    const ResourceSpawn* ore = nullptr;
    for (const auto& [id, sp] : g.state().spawns)
        if (sp.planet == "kessra" && g.world.is_active(sp) && sp.cls != "solar" && !ore) ore = &sp;
    ASSERT_TRUE(ore);
    const std::string ore_id = ore->id;
    g.world.set_pos({ore->blobs.empty() ? 2500.0 : ore->blobs[0][0],
                     ore->blobs.empty() ? 2500.0 : ore->blobs[0][1]});
    g.world.survey(ore_id, 1);
    play_for(1.5);
    for (int i = 0; i < 5; ++i) {
        g.world.sample(ore_id);
        play_for(0.8);
    }

    // A harvester, kept and emptied, and the units sold.
    const auto items = g.harvesting.harvester_items("mineral");
    ASSERT_FALSE(items.empty());
    ASSERT_FALSE(g.harvesting.deploy_harvester(items.front().uid, ore_id).refused());
    play_for(1.5);
    const std::string h = g.state().harvesters.empty() ? "" : g.state().harvesters.back().uid;
    g.harvesting.maintain_harvester(h, 200);
    play_for(1.0);
    GameTestAccess::state(g).harvesters.back().hopper = 300.0;
    g.harvesting.empty_hopper(h);
    play_for(1.5);
    g.market.sell_resource(ore_id, 50);
    play_for(1.0);
    g.market.buy_gear("stim", 2);
    play_for(1.0);
    director.result_shown(ResultKind::refused);
    play_for(1.0);
    g.harvesting.pickup_harvester(h);
    play_for(1.0);

    // A craft: assembled, pushed twice, finished; a level reached.
    director.modal_opened();
    GameTestAccess::state(g).skills = g.db.BOX_ORDER;
    auto stack = [&](const std::string& cls, const char* attr, int units) {
        ResourceSpawn sp;
        sp.id = g.new_id("r");
        sp.name = "Stack " + sp.id;
        sp.cls = cls;
        sp.planet = g.world.planet();
        sp.attrs = {{attr, 500}};
        sp.start = g.gt();
        sp.end = g.gt() + 1000 * 3600.0;
        GameTestAccess::state(g).spawns[sp.id] = sp;
        GameTestAccess::state(g).inventory[sp.id] = units;
        return SlotChoice::res(sp.id);
    };
    AssemblyResult made = g.crafting.assemble(
        "power_cell", {stack("radioactive", "PE", 100), stack("copper", "CD", 100),
                       stack("inert_gas", "DR", 50)});
    ASSERT_EQ(made.error, "");
    play_for(1.2);
    const std::string prop = g.db.schem("power_cell").props.front().id;
    for (int i = 0; i < 2; ++i) {
        g.crafting.experiment(made.session, prop, 1);
        play_for(0.6);
    }
    g.crafting.finish_craft(made.session, false);
    play_for(1.0);
    g.add_xp("survey_xp", 200000);
    play_for(1.5);

    // A flight to the ice and a fight in its wilds.
    g.world.travel("orrin");
    play_for(3.0);
    g.world.set_pos({3000, 0});
    {
        g.dev_set(DevKey::god_mode, true);
        auto fight = g.hunting.start_fight(g.hunting.creatures_here().front().id, 5);
        ASSERT_TRUE(fight);
        for (int i = 0; i < 100 && fight->on(); ++i) {
            fight->step(0.1);
            clock += 0.1;
            tape.run(0.1);
        }
        if (fight->on()) fight->abort();
        g.dev_set(DevKey::god_mode, false);
    }
    play_for(1.5);

    // A space flight: its bed over the planet's, its shots and blasts, then back.
    director.modal_opened();
    director.flight_opened(true);
    {
        auto sim = g.space.make_flight("patrol", 11);
        ASSERT_TRUE(sim);
        ScriptedPilot pilot;
        for (int i = 0; i < 12 * 60 && !sim->over(); ++i) {
            const FlightInput in = pilot.next(*sim, 1.0 / 60.0);
            if (in.bombs > 0) sim->fire_bomb();
            sim->step(in.dt, in.mx, in.my, in.firing);
            tape.run(1.0 / 60.0);
        }
        sim->abort();
    }
    play_for(1.0);
    director.flight_opened(false);
    play_for(3.0);

    // On to the forest, where the minute ends.
    g.world.travel("valun");
    play_for(60.0 - tape.seconds());

    ASSERT_NEAR(tape.seconds(), 60.0, 0.2);
    for (Sound s : {Sound::away_report,     Sound::tab_switch,     Sound::survey_scan,
                    Sound::survey_result,   Sound::sample_tick,    Sound::harvester_placed,
                    Sound::stack_deposited, Sound::hopper_emptied, Sound::coins_sale,
                    Sound::coins_purchase,  Sound::refusal,        Sound::harvester_picked_up,
                    Sound::modal_open,      Sound::assembly_great, Sound::experiment_up,
                    Sound::craft_finished,  Sound::level_up,       Sound::travel,
                    Sound::swing,           Sound::cannon,         Sound::explosion,
                    Sound::flight_lost})
        EXPECT_TRUE(tape.played.count(s)) << audio::sound_name(s) << " was not heard";

    float peak = 0.0f;
    for (float x : tape.samples) {
        ASSERT_TRUE(std::isfinite(x));
        peak = std::max(peak, std::fabs(x));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.2f);
    // A bed is under every second after the first fade-in, through both crossfades.
    for (int sec = 2; sec < 60; ++sec) {
        double e = 0.0;
        for (int i = 0; i < audio::RATE; ++i) {
            const float x = tape.samples[2 * (static_cast<size_t>(sec) * audio::RATE + i)];
            e += static_cast<double>(x) * x;
        }
        EXPECT_GT(std::sqrt(e / audio::RATE), 0.005) << "second " << sec << " is silent";
    }

    if (const QByteArray path = qgetenv("FERROVANE_WAV"); !path.isEmpty()) {
        audio::WavWriter wav(path.toStdString(), audio::RATE, 2);
        ASSERT_TRUE(wav.ok()) << path.constData();
        wav.write(tape.samples.data(), static_cast<int>(tape.samples.size() / 2));
    }
}
