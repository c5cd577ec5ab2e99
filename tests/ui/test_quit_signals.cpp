// The signals a desktop or a terminal sends to end a program: the game itself is started, sent
// one (or two in quick succession, as Ctrl-C pressed twice), and must save and quit as closing its
// window does, not die with its last 20 seconds.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../model/save_files.h"
#include "game_process.h"

namespace fs = std::filesystem;
using namespace game_process;

namespace {

double read_last_real(const fs::path& save) {
    const json j = json::parse(save_files::read(save), nullptr, false);
    if (!j.is_object() || !j.contains("last_real")) return -1.0;
    return j["last_real"].get<double>();
}

// Whether the process has a handler of its own for the signal (the "SigCgt" mask of its status).
bool catches(pid_t pid, int sig) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1u;
    return false;
}

// Starts the game on a home of its own, sends it `sig`, and `second` (0 for none) `gap_ms` later;
// checks that it saved after the first and ended cleanly, leaving no temporary file.
void quits_on(int sig, const char* name, int second = 0, int gap_ms = 0) {
    const fs::path home = fresh_home(std::string("quit_") + name);
    const fs::path save = save_in(home);
    Launch launch(home, home / "out.log");
    const pid_t pid = launch.start();
    ASSERT_GE(pid, 0);

    // The start-up writes the new game at once; the window is up a moment later.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(save) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(save)) << "the game did not start";
    while (!catches(pid, sig) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(catches(pid, sig)) << "the game never took the signal";
    const double sent = Game::wall_now();
    ASSERT_EQ(::kill(pid, sig), 0);
    if (second) {
        std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms));
        ::kill(pid, second);
    }

    const int status = wait_for(pid, 60.0);
    if (status == -1) {
        kill_and_reap(pid);
        FAIL() << "the game did not quit";
    }
    EXPECT_TRUE(ended_cleanly(status))
        << "the game did not end cleanly (wait status " << status << ")";
    // Written on the way out, after the signal.
    EXPECT_GE(read_last_real(save), sent);
    EXPECT_FALSE(fs::exists(save.string() + ".loading"));
    EXPECT_FALSE(fs::exists(save.string() + ".tmp"));
    fs::remove_all(home);
}

}  // namespace

TEST(QuitSignals, EachSavesAndQuitsAsClosingTheWindowDoes) {
    const std::pair<int, const char*> signals[] = {
        {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [sig, name] : signals) {
        SCOPED_TRACE(name);
        quits_on(sig, name);
    }
}

// The second signal lands in the quit's save, or just before it: it waits for the quit.
TEST(QuitSignals, ASecondSignalDuringTheQuitWaitsForItsSave) {
    const struct {
        int first, second, gap_ms;
        const char* name;
    } cases[] = {
        {SIGINT, SIGINT, 0, "Ctrl-C twice at once"},
        {SIGINT, SIGINT, 5, "Ctrl-C twice 5 ms apart"},
        {SIGTERM, SIGTERM, 20, "SIGTERM twice 20 ms apart"},
        {SIGTERM, SIGINT, 2, "SIGTERM then SIGINT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quits_on(c.first, "twice", c.second, c.gap_ms);
    }
}
