// The window's place between runs: which remembered places a screen still shows, and the game
// itself started twice on one folder, coming back where the first run left it (or at its default
// place when that is off every screen).

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../model/save_files.h"
#include "app/window_place.h"
#include "game_process.h"
#include "kit/button.h"
#include "ui_fixture.h"

namespace fs = std::filesystem;
using namespace game_process;

TEST(WindowPlace, APlaceIsKeptOnlyWhereAScreenStillShowsIt) {
    const QList<QRect> two = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const QList<QRect> one = {QRect(0, 0, 1920, 1080)};
    struct Case {
        const char* what;
        WindowPlace place;
        QList<QRect> screens;
        bool kept;
    };
    const Case cases[] = {
        {"on the screen", {100, 60, 1280, 800, false, false}, one, true},
        {"on the second monitor", {2000, 40, 1200, 900, false, false}, two, true},
        {"on a monitor that has gone", {2000, 40, 1200, 900, false, false}, one, false},
        {"hanging over the left edge with its grip showing", {-1100, 50, 1280, 800}, one, true},
        {"hanging over the left edge with too little to take hold of",
         {-1200, 50, 1280, 800},
         one,
         false},
        {"its top above the screen", {100, -300, 800, 600}, one, false},
        {"larger than every screen", {0, 0, 2560, 1440}, two, false},
        {"never sized", {0, 0, 0, 0}, one, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QRect> at = WindowPlaces::usable(c.place, c.screens);
        EXPECT_EQ(at.has_value(), c.kept);
        if (at) {
            EXPECT_EQ(*at, QRect(c.place.x, c.place.y, c.place.width, c.place.height));
        }
    }
}

namespace {

json read_save(const fs::path& save) {
    return json::parse(save_files::read(save), nullptr, false);
}

// Whether the process has its own handler for SIGTERM yet (the "SigCgt" mask of its status).
bool catches_term(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1u;
    return false;
}

// Starts the game on the home, lets it come up and closes it as the desktop would; the save's
// "window" entry afterwards (null when there is none).
json run_once(const fs::path& home, double started_after) {
    const fs::path save = save_in(home);
    Launch launch(home, home / "out.log");
    const pid_t pid = launch.start();
    EXPECT_GE(pid, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The start writes the game as soon as it is loaded; the window is up right after.
    auto written = [&] {
        const json j = read_save(save);
        return j.is_object() && j.value("last_real", 0.0) >= started_after;
    };
    while ((!written() || !catches_term(pid)) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(written()) << "the game did not start";
    const double sent = Game::wall_now();
    ::kill(pid, SIGTERM);
    const int status = wait_for(pid, 60.0);
    if (status == -1) {
        kill_and_reap(pid);
        ADD_FAILURE() << "the game did not quit";
        return nullptr;
    }
    EXPECT_TRUE(ended_cleanly(status));
    const json j = read_save(save);
    EXPECT_GE(j.value("last_real", 0.0), sent) << "the game did not save on its way out";
    return j.value("window", json());
}

void set_window(const fs::path& save, const json& place) {
    json j = read_save(save);
    j["window"] = place;
    save_files::write(save, j.dump());
}

}  // namespace

TEST(WindowPlace, TheWindowComesBackWhereItWasAfterARestart) {
    const fs::path home = fresh_home("window_place");
    const fs::path save = save_in(home);

    // The first start opens at the default place and notes it on the way out.
    const json first = run_once(home, 0);
    ASSERT_TRUE(first.is_object()) << "no place was kept";
    EXPECT_GT(first.value("width", 0), 0);
    EXPECT_GT(first.value("height", 0), 0);
    EXPECT_FALSE(first.value("fullscreen", true));

    // The player moved and resized it (the test's screen is 800 x 600): the next start opens
    // there, and leaves it there.
    const json moved = {{"x", 40},
                        {"y", 30},
                        {"width", 700},
                        {"height", 500},
                        {"maximized", false},
                        {"fullscreen", false}};
    set_window(save, moved);
    EXPECT_EQ(run_once(home, Game::wall_now()), moved);

    // Left on a monitor that is gone: the default place again.
    json gone = moved;
    gone["x"] = 5000;
    set_window(save, gone);
    const json back = run_once(home, Game::wall_now());
    EXPECT_EQ(back.value("width", 0), first.value("width", -1));
    EXPECT_EQ(back.value("height", 0), first.value("height", -1));
    EXPECT_LT(back.value("x", 5000), 800);
    fs::remove_all(home);
}

using WindowPlaceScreen = UiFixture;

TEST_F(WindowPlaceScreen, F11AndTheMenusRowSwitchFullScreenAndTheCloseKeepsIt) {
    make_screen({1280, 800}, false);
    QTest::keyClick(screen.get(), Qt::Key_F11);
    EXPECT_TRUE(screen->isFullScreen());
    QTest::keyClick(screen.get(), Qt::Key_F11);
    EXPECT_FALSE(screen->isFullScreen());

    screen->menu_button()->click();
    end_frame();
    auto row = [this] {
        return screen->modal()->findChild<Button*>(QStringLiteral("fullscreen_toggle"));
    };
    ASSERT_NE(row(), nullptr);
    EXPECT_EQ(row()->text(), QStringLiteral("OFF"));
    row()->click();
    end_frame();
    EXPECT_TRUE(screen->isFullScreen());
    // The menu stays open and says so.
    ASSERT_NE(screen->modal(), nullptr);
    EXPECT_EQ(row()->text(), QStringLiteral("ON"));

    // A maximised window that went full screen goes back to maximised, and a close notes both.
    screen->setWindowState(Qt::WindowMaximized | Qt::WindowFullScreen);
    screen->close();
    ASSERT_TRUE(game->window_place().has_value());
    EXPECT_TRUE(game->window_place()->fullscreen);
    EXPECT_TRUE(game->window_place()->maximized);
    screen->set_full_screen(false);
    EXPECT_TRUE(screen->isMaximized());
}
