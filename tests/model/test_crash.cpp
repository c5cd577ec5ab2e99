// The game killed at any moment of a save, as a crash, a power button held down or a phone
// reclaiming memory would end it. A child process plays by saving in a loop and is killed with
// SIGKILL at a random moment; after each kill the folder must load as it is: from the save
// itself, nothing kept aside, and no progress lost beyond the last save that had finished.
// FERROVANE_CRASH_TRIALS sets the number of kills (300 in the ordinary run).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "game_fixture.h"
#include "save_files.h"

namespace {

int trials() {
    if (const char* v = std::getenv("FERROVANE_CRASH_TRIALS")) return std::max(1, std::atoi(v));
    return 300;
}

// Reads one credits figure the child reported; false at the end of the pipe.
bool read_report(int fd, int64_t& out) {
    char* p = reinterpret_cast<char*>(&out);
    size_t got = 0;
    while (got < sizeof out) {
        const ssize_t n = ::read(fd, p + got, sizeof out - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

using CrashTest = GameFixture;

TEST_F(CrashTest, AKillDuringASaveNeverCostsMoreThanTheSaveInFlight) {
    start_game();
    game.reset();
    Rng pick(2024);
    const int n = trials();
    int unreadable = 0, lost = 0;
    for (int trial = 0; trial < n; ++trial) {
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(reports[0]);
            // Each completed save is one credit more than the last and is reported as it ends.
            // The kills come once the start is over, its own save included (kills during the
            // start are the start-up kill test's).
            Game g(shared_db(), options());
            GameTestAccess::finish_saves(g);
            int64_t credits = state_of(g).credits;
            if (::write(reports[1], &credits, sizeof credits) != sizeof credits) ::_exit(1);
            for (;;) {
                state_of(g).credits = ++credits;
                if (g.save_game() && ::write(reports[1], &credits, sizeof credits) < 0) ::_exit(1);
            }
        }
        ::close(reports[1]);
        int64_t done = 0;
        ASSERT_TRUE(read_report(reports[0], done)) << "the child did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(pick.randint(0, 20000)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        for (int64_t v; read_report(reports[0], v);) done = v;
        ::close(reports[0]);

        Game& g = start_game();
        const bool clean = g.pending_notes().empty() &&
                           save_files::starting(dir, "ferrovane_save.json.bad-").empty();
        unreadable += !clean;
        lost += state_of(g).credits < done;
        EXPECT_TRUE(clean) << "trial " << trial << ": "
                           << (g.pending_notes().empty() ? "" : g.pending_notes()[0]);
        // The save in flight when the kill came may or may not have landed.
        EXPECT_GE(state_of(g).credits, done) << "trial " << trial;
        EXPECT_LE(state_of(g).credits, done + 1) << "trial " << trial;
        game.reset();
        if (HasFailure()) break;
    }
    std::printf("%d kills during saves: %d unreadable saves, %d with progress lost\n", n,
                unreadable, lost);
}
