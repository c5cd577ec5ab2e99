// What the game sounds like, from the window's side: every event and result has its sound, the
// window's own moves are heard, the bed follows the planet and the flight, sound pauses with the
// window, the menu's sound section sets what is kept in the save, and the device output is
// harmless where there is no device.

#include <gtest/gtest.h>

#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "app/menu.h"
#include "app/sound_output.h"
#include "kit/button.h"
#include "kit/label.h"
#include "kit/nav_button.h"
#include "ui_fixture.h"

using audio::Bed;
using audio::Sound;

namespace {

// Everything the director asks of a device.
struct Recorder : SoundSink {
    std::vector<Sound> played;
    // Runs parallel to played: index i in both is the same call. A test that reads delays by index
    // clears both lists first, since clearing played alone would shift them apart.
    std::vector<float> delays;
    std::optional<Bed> bed;
    audio::Levels levels;
    // Holds -1 until the first set_paused, then 0 or 1, so a check for either value also proves
    // that a call was made.
    int paused = -1;
    void play(Sound s, float delay) override {
        played.push_back(s);
        delays.push_back(delay);
    }
    void set_bed(std::optional<Bed> b) override { bed = b; }
    void set_levels(const audio::Levels& l) override { levels = l; }
    void set_paused(bool p) override { paused = p; }
    bool heard(Sound s) const { return std::find(played.begin(), played.end(), s) != played.end(); }
    std::string list() const {
        std::string out;
        for (Sound s : played) out += std::string(audio::sound_name(s)) + " ";
        return out;
    }
};

// Puts the recorder where a device would be, so a test drives the real screen and game and then
// reads what they asked for.
class SoundTest : public UiFixture {
  protected:
    // Keeps a game the test has already made, so a test can look at its state before any screen
    // exists; otherwise makes one here. The sink is set before show(), so sounds and the bed set
    // during opening are recorded too.
    MainScreen& screen_with_sound() {
        if (!game) make_game();
        screen = std::make_unique<MainScreen>(*game);
        screen->set_sound(&rec);
        screen->resize(720, 1280);
        screen->show();
        end_frame();
        return *screen;
    }
    Recorder rec;
};

}  // namespace

// Checks the mapping in both directions: each event must lead to a sound, and each recipe must be
// reached by an event, a result or one of the window's own moves. A recipe added without a use
// fails here by name.
TEST(SoundMap, EveryEventHasASoundAndEverySoundIsPlayedBySomething) {
    std::set<Sound> reached;
    for (size_t i = 0; i < GAME_EVENT_NAMES.size(); ++i) {
        const auto e = static_cast<GameEvent>(i);
        const std::optional<Sound> s = sound_for(e);
        EXPECT_TRUE(s) << game_event_name(e) << " makes no sound";
        if (s) reached.insert(*s);
    }
    // Unlike events, a result kind may be silent, so an empty answer is passed over here and the
    // two kinds that matter are pinned below.
    for (size_t i = 0; i < RESULT_KIND_NAMES.size(); ++i)
        if (auto s = sound_for(static_cast<ResultKind>(i))) reached.insert(*s);
    EXPECT_EQ(sound_for(ResultKind::done), std::nullopt);
    EXPECT_EQ(sound_for(ResultKind::refused), Sound::refusal);
    // The window's own: a tab, a modal, a survey's result after its scan, a note at start.
    for (Sound s : {Sound::tab_switch, Sound::modal_open, Sound::survey_result, Sound::away_report})
        reached.insert(s);
    for (const audio::SoundRecipe& r : audio::SOUNDS)
        EXPECT_TRUE(reached.count(r.id)) << r.name << " is never played";
}

TEST_F(SoundTest, TheModelsEventsAndTheResultsShownAreHeard) {
    screen_with_sound();
    game->dev_set(DevKey::vendors_anywhere, true);
    // Drops whatever the opening and the switch above made heard, so that only the purchase can
    // satisfy the check.
    rec.played.clear();
    game->market.buy_gear("stim", 1);
    EXPECT_TRUE(rec.heard(Sound::coins_purchase)) << rec.list();

    rec.played.clear();
    screen->toast(Result::refusal("Not enough credits."));
    screen->toast(Result::failure("You fail to find a sample worth keeping."));
    screen->toast(Result::done("Saved."));
    // Compares the whole list, so it also proves that the done result added nothing and that the
    // order was kept.
    EXPECT_EQ(rec.played, (std::vector<Sound>{Sound::refusal, Sound::failure})) << rec.list();

    // A survey's scan sweeps, and its result pings as the sweep ends.
    rec.played.clear();
    rec.delays.clear();
    const auto& spawns = game->state().spawns;
    // Surveying needs a resource that is on the present planet and still active; the spawns also
    // hold others.
    const auto live = std::find_if(spawns.begin(), spawns.end(), [&](const auto& kv) {
        return kv.second.planet == game->world.planet() && game->world.is_active(kv.second);
    });
    ASSERT_NE(live, spawns.end());
    game->world.survey(live->first, 1);
    // An assertion rather than an expectation, because the two delays are read by index next.
    ASSERT_EQ(rec.played, (std::vector<Sound>{Sound::survey_scan, Sound::survey_result}));
    EXPECT_EQ(rec.delays[0], 0.0f);
    EXPECT_GT(rec.delays[1], 0.0f);
}

TEST_F(SoundTest, TabsAndModalsAreHeardSoftly) {
    screen_with_sound();
    // A modal is up after the start. It is closed and the record cleared before the click, so that
    // the tab's sound stands alone in the list.
    screen->close_modal();
    end_frame();
    rec.played.clear();
    QTest::mouseClick(screen->findChildren<NavButton*>().at(2), Qt::LeftButton);
    end_frame();
    EXPECT_EQ(rec.played, std::vector<Sound>{Sound::tab_switch}) << rec.list();
    // The tab on screen again is no switch.
    screen->show_tab(screen->current);
    EXPECT_EQ(rec.played.size(), 1u);
    QTest::mouseClick(screen->menu_button(), Qt::LeftButton);
    end_frame();
    EXPECT_TRUE(rec.heard(Sound::modal_open)) << rec.list();
    EXPECT_LT(audio::recipe_of(Sound::tab_switch).gain, 0.2f);
    EXPECT_LT(audio::recipe_of(Sound::modal_open).gain, 0.2f);
}

TEST_F(SoundTest, TheNoteAtStartIsHeardOnceItShows) {
    make_game();
    // Without a waiting note the test would prove nothing, so the game is made and checked before
    // the screen gets to show it.
    ASSERT_FALSE(game->pending_notes().empty());
    screen_with_sound();
    settle();
    EXPECT_TRUE(rec.heard(Sound::away_report)) << rec.list();
}

TEST_F(SoundTest, TheBedFollowsThePlanetAndTheFlight) {
    screen_with_sound();
    EXPECT_EQ(rec.bed, Bed::kessra);
    game->dev_set(DevKey::free_travel, true);
    game->world.travel("orrin");
    // No frame is run between the trip and this check, so the bed must change within the travel
    // call itself. The flight's bed below is checked only after a frame.
    EXPECT_EQ(rec.bed, Bed::orrin);
    EXPECT_TRUE(rec.heard(Sound::travel));

    Item ship = game->items.add_item(game->market.make_basic_gear("starfighter"));
    game->gear.equip(ship.uid);
    screen->open_space("patrol");
    ASSERT_TRUE(screen->modal());
    screen->frame(1.0 / 60.0);
    EXPECT_EQ(rec.bed, Bed::flight);
    screen->close_modal();
    end_frame();
    screen->frame(1.0 / 60.0);
    // The bed returns to that of the planet the flight began on, orrin, not to the starting one.
    EXPECT_EQ(rec.bed, Bed::orrin);
}

TEST_F(SoundTest, SoundPausesWhileTheWindowIsAwayOrUnfocused) {
    screen_with_sound();
    screen->app_state_changed(Qt::ApplicationInactive);
    EXPECT_EQ(rec.paused, 1);
    screen->app_state_changed(Qt::ApplicationActive);
    EXPECT_EQ(rec.paused, 0);
    // Sent after Active has brought the value back to 0, so the 1 below can only come from Hidden.
    screen->app_state_changed(Qt::ApplicationHidden);
    EXPECT_EQ(rec.paused, 1);
}

TEST_F(SoundTest, TheMenusSoundSectionStepsTheVolumesAndMutesAndTheSaveKeepsThem) {
    screen_with_sound();
    screen->close_modal();
    end_frame();
    QTest::mouseClick(screen->menu_button(), Qt::LeftButton);
    end_frame();
    // Looks the button up anew on each call, so the checks hold even if a click makes the menu
    // rebuild its rows. Null if the row or the button is missing.
    auto row_button = [&](const char* row, const char* which) -> Button* {
        QWidget* r = screen->modal()->findChild<QWidget*>(QString::fromLatin1(row));
        return r ? r->findChild<Button*>(QString::fromLatin1(which)) : nullptr;
    };
    auto value = [&](const char* row) {
        QWidget* r = screen->modal()->findChild<QWidget*>(QString::fromLatin1(row));
        Label* l = r ? r->findChild<Label*>(QStringLiteral("value")) : nullptr;
        return l ? l->text() : QString();
    };
    EXPECT_EQ(value("sound_effects"), QStringLiteral("80 %"));
    EXPECT_EQ(value("sound_ambience"), QStringLiteral("50 %"));

    ASSERT_TRUE(row_button("sound_effects", "down"));
    QTest::mouseClick(row_button("sound_effects", "down"), Qt::LeftButton);
    end_frame();
    // One click is one step of a tenth: 0.8 becomes 0.7 in the game's settings, in the sink's
    // levels and, as 70 %, in the label.
    EXPECT_DOUBLE_EQ(game->sound_settings().effects, 0.7);
    EXPECT_FLOAT_EQ(rec.levels.effects, 0.7f);
    EXPECT_EQ(value("sound_effects"), QStringLiteral("70 %"));

    // Clicks until the button disables itself at the top. The bound of 12 ends the loop if it
    // never does, and the checks below then fail.
    for (int i = 0; i < 12; ++i) {
        Button* up = row_button("sound_master", "up");
        ASSERT_TRUE(up);
        if (!up->isEnabled()) break;
        QTest::mouseClick(up, Qt::LeftButton);
        end_frame();
    }
    EXPECT_DOUBLE_EQ(game->sound_settings().master, 1.0);
    EXPECT_FALSE(row_button("sound_master", "up")->isEnabled());

    Button* mute = screen->modal()->findChild<Button*>(QStringLiteral("sound_mute_toggle"));
    ASSERT_TRUE(mute);
    QTest::mouseClick(mute, Qt::LeftButton);
    end_frame();
    EXPECT_TRUE(game->sound_settings().mute);
    EXPECT_TRUE(rec.levels.mute);
    save_shot(screen.get(), QStringLiteral("menu_sound_720x1280"));

    game->save_game();
    // The screen was built on the present game, so it goes before the restart brings another.
    screen.reset();
    Game& again = restart_after(1.0);
    // Master was raised to the top, effects lowered one step, ambience left at its 0.5, and mute
    // switched on.
    EXPECT_EQ(again.sound_settings(), (SoundSettings{1.0, 0.7, 0.5, true}));
}

TEST_F(SoundTest, TheMenuFitsEveryWindowWithItsSoundSection) {
    for (const WindowSize s :
         {WindowSize{540, 960}, WindowSize{1280, 800}, WindowSize{1920, 1080}}) {
        SCOPED_TRACE(testing::PrintToString(s));
        make_screen({s.w, s.h}, false);
        QTest::mouseClick(screen->menu_button(), Qt::LeftButton);
        end_frame();
        settle();
        QWidget* mute = screen->modal()->findChild<Button*>(QStringLiteral("sound_mute_toggle"));
        ASSERT_TRUE(mute);
        save_shot(screen.get(), shot_name("menu_sound", s));
        screen.reset();
        end_frame();
    }
}

// No device at all (SDL asked for a driver that does not exist, as on a machine without sound):
// one line in the log, silence, and nothing else.
TEST(SoundOutputTest, WithoutADeviceItLogsOneLineAndStaysSilent) {
    // Set before the output is built, and unset only after the inner block has destroyed it.
    qputenv("SDL_AUDIODRIVER", "no_such_driver");
    std::vector<std::string> lines;
    {
        SoundOutput out([&](const std::string& l) { lines.push_back(l); });
        EXPECT_FALSE(out.wait_started());
        out.play(Sound::explosion, 0.0f);
        out.set_bed(Bed::flight);
        out.set_paused(true);
        out.set_paused(false);
        out.check();
    }
    qunsetenv("SDL_AUDIODRIVER");
    // Counted after the output is gone, so neither the calls above nor its destruction may add a
    // second line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no audio device"), std::string::npos) << lines[0];
}

// A recording asked for without a device: SDL's silent device keeps the time, and what plays is
// in the file.
TEST(SoundOutputTest, ARecordingIsMadeEvenWithoutADevice) {
    qputenv("SDL_AUDIODRIVER", "no_such_driver");
    // The process id in the name keeps test runs at the same time from writing to one file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("ferrovane_sound_" + std::to_string(::getpid()) + ".wav"))
                                 .string();
    std::vector<std::string> lines;
    {
        SoundOutput out([&](const std::string& l) { lines.push_back(l); }, path);
        ASSERT_TRUE(out.wait_started());
        // Full levels, so the loudness check below doesn't depend on the defaults.
        out.set_levels({1.0f, 1.0f, 1.0f, false});
        out.play(Sound::explosion, 0.0f);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Waits for one second of sound: a 44-byte header, then 4 bytes a frame, which is two
        // channels of 16 bits. The deadline keeps a stalled recording from hanging the test.
        while (std::filesystem::file_size(path) < 44 + 4 * audio::RATE &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    qunsetenv("SDL_AUDIODRIVER");
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(bytes.size(), 44u + 4 * audio::RATE);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    int loudest = 0;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        // Samples are little-endian. Each byte goes through unsigned char first, as a negative
        // char would spread its sign over the upper bits. Bytes 0x18 0xFC make 0xFC18, which is
        // -1000 as an int16_t.
        const int v = static_cast<int16_t>(static_cast<unsigned char>(bytes[i]) |
                                           (static_cast<unsigned char>(bytes[i + 1]) << 8));
        loudest = std::max(loudest, std::abs(v));
    }
    // About 3 % of full scale: a file of silence stays at 0 and fails.
    EXPECT_GT(loudest, 1000);
    std::filesystem::remove(path);
}
