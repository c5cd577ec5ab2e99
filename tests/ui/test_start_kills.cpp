// The whole program killed at any moment of its start (reading the save, completing it, catching
// up hours away, writing the first save), as a phone reclaiming memory, a force-quit or a player
// closing a slow start would end it, and started twice on one folder at once. No start may set a
// good save or its backup aside, or lose anything of the game: a kill is no crash.
// FERROVANE_START_KILLS sets the number of kills (200 in the ordinary run, 40 under the
// sanitizers, whose program starts several times slower).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "../model/save_files.h"
#include "app/single_copy.h"
#include "game_process.h"
#include "model/db.h"
#include "model/rng.h"

namespace fs = std::filesystem;
using namespace game_process;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int DEFAULT_KILLS = 40;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int DEFAULT_KILLS = 40;
#else
constexpr int DEFAULT_KILLS = 200;
#endif
#else
constexpr int DEFAULT_KILLS = 200;
#endif

int kills() {
    if (const char* v = std::getenv("FERROVANE_START_KILLS")) return std::max(1, std::atoi(v));
    return DEFAULT_KILLS;
}

const DB& db() {
    static const DB d;
    return d;
}

// A long game of about 250 KB, left six hours ago so that its start catches up: the rich test
// save with its items many times over.
std::string rich_save(int64_t credits) {
    json j = json::parse(save_files::read(fs::path(FERROVANE_TEST_DATA) / "rich_save.json"));
    const json items = j["items"];
    int64_t next = j["next_id"].get<int64_t>();
    while (j.dump().size() < 250'000) {
        for (json it : items) {
            std::string uid = "i";
            uid += std::to_string(next++);
            it["uid"] = uid;
            j["items"].push_back(it);
        }
    }
    j["next_id"] = next;
    j["credits"] = credits;
    j["last_real"] = Game::wall_now() - 6 * 3600.0;
    return j.dump();
}

// What a start on the folder makes of it, in this process: the game, and the notes it left.
struct Loaded {
    int64_t credits = -1;
    std::size_t items = 0;
    std::vector<std::string> notes;
};
Loaded load(const fs::path& save) {
    GameOptions o;
    o.save_path = save.string();
    o.log = [](const std::string&, const std::string&) {};
    Game g(db(), o);
    return {g.state().credits, g.state().items.size(), g.take_pending_notes()};
}

// Files set aside in the folder as unusable.
std::vector<fs::path> set_aside(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".bad-") != std::string::npos)
            out.push_back(e.path());
    return out;
}

// A note about a save that could not be used, as opposed to the away report.
bool tells_of_a_bad_save(const std::vector<std::string>& notes) {
    for (const auto& n : notes)
        if (n.rfind("Away for", 0) != 0) return true;
    return false;
}

}  // namespace

TEST(StartKills, AKillAnywhereInTheStartNeverSetsASaveAsideNorLosesTheGame) {
    const fs::path home = fresh_home("start_kills");
    const fs::path save = save_in(home);
    const std::string mark = save.string() + ".loading";
    const int64_t credits = 987654;
    const std::string text = rich_save(credits);
    save_files::write(save, text);
    const std::size_t items = json::parse(text)["items"].size();
    Launch launch(home, home / "out.log");

    // One whole start, to learn how long it takes to write its first save (which replaces the
    // file by another).
    const auto inode = [&] {
        struct stat st {};
        return ::stat(save.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    // It also learns how long the load mark stands (the load and its catch-up), so that the
    // kills aimed at the load land inside it on a fast machine as on a slow one.
    const auto loaded_inode = inode();
    const auto began = std::chrono::steady_clock::now();
    const pid_t timed = launch.start();
    ASSERT_GE(timed, 0);
    std::optional<std::chrono::steady_clock::time_point> mark_seen, mark_gone;
    while (inode() == loaded_inode &&
           std::chrono::steady_clock::now() - began < std::chrono::seconds(60)) {
        const bool marked = fs::exists(mark);
        if (marked && !mark_seen) mark_seen = std::chrono::steady_clock::now();
        if (!marked && mark_seen && !mark_gone) mark_gone = std::chrono::steady_clock::now();
    }
    const auto now = std::chrono::steady_clock::now();
    const double start_ms = std::chrono::duration<double, std::milli>(now - began).count();
    // A mark never seen stood for less than a poll; one seen and not gone stood to the save.
    const double load_ms =
        mark_seen ? std::chrono::duration<double, std::milli>(mark_gone.value_or(now) - *mark_seen)
                        .count()
                  : 1.0;
    ::kill(timed, SIGTERM);
    ASSERT_TRUE(ended_cleanly(wait_for(timed, 60.0)));

    Rng pick(29);
    const int n = kills();
    int in_load = 0, aside = 0, lost = 0;
    for (int trial = 0; trial < n; ++trial) {
        // Every few kills the folder goes back to the long game left hours ago, so the starts
        // that follow read it, catch it up and save it again from the start.
        if (trial % 5 == 0) {
            fs::remove(save.string() + ".bak");
            fs::remove(mark);
            save_files::write(save, text);
        }
        const pid_t pid = launch.start();
        ASSERT_GE(pid, 0);
        if (pick.chance(0.5)) {
            // Anywhere from the exec to a little past the first save.
            std::this_thread::sleep_for(
                std::chrono::duration<double, std::milli>(pick.uniform(0.0, 1.3 * start_ms)));
        } else {
            // In the load, the catch-up or the first save: a few milliseconds after the mark, or
            // as long after the launch as a start takes when the mark came and went unseen (a
            // loaded machine can keep this test from looking for that long).
            const auto until = std::chrono::steady_clock::now() +
                               std::chrono::duration<double, std::milli>(start_ms);
            while (!fs::exists(mark) && std::chrono::steady_clock::now() < until) {
            }
            std::this_thread::sleep_for(
                std::chrono::duration<double, std::milli>(pick.uniform(0.0, 0.8 * load_ms)));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const std::string left = save_files::read(mark);
        std::string named = " ";
        named += std::to_string(pid);
        named += ' ';
        in_load += left.find(named) != std::string::npos;
        const bool clean = set_aside(save.parent_path()).empty();
        aside += !clean;
        EXPECT_TRUE(clean) << "trial " << trial << ": a start set a file aside";
        if (trial % 5 == 4 || trial == n - 1) {
            // The next start finds the whole game, and nothing to tell but the time away.
            const Loaded got = load(save);
            const bool whole = got.credits == credits && got.items == items;
            lost += !whole;
            EXPECT_TRUE(whole) << "trial " << trial << ": " << got.credits << " credits, "
                               << got.items << " items";
            EXPECT_FALSE(tells_of_a_bad_save(got.notes))
                << "trial " << trial << ": " << got.notes.front();
        }
        if (HasFailure()) break;
    }
    std::printf(
        "%d kills during start-up (a start takes %.0f ms to its first save, %.0f ms of it in "
        "the load), %d of them in the load or its catch-up: %d with a file set aside, %d with "
        "the game lost\n",
        n, start_ms, load_ms, in_load, aside, lost);
    // The kills reached the load itself, not only the time around it. Half of them are aimed
    // inside the load as the first start timed it, so well over one in twenty land there on a
    // fast machine as on a loaded one.
    EXPECT_GT(in_load, n / 20);
    fs::remove_all(home);
}

// Two starts on one folder at once (a double click): one plays, the other says the game is
// already running and ends, and nothing of the folder is moved or lost.
TEST(StartKills, TwoStartsOnOneFolderAtOnceLeaveOneGameAndNothingMoved) {
    const fs::path home = fresh_home("two_starts");
    const fs::path save = save_in(home);
    const int64_t credits = 555444;
    const std::string text = rich_save(credits);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        save_files::write(save, text);
        fs::remove(save.string() + ".bak");
        Launch a(home, home / "a.log"), b(home, home / "b.log");
        fs::remove(home / "a.log");
        fs::remove(home / "b.log");
        const pid_t pa = a.start();
        const pid_t pb = b.start();
        ASSERT_GE(pa, 0);
        ASSERT_GE(pb, 0);
        // The one that is not the first ends by itself.
        std::optional<pid_t> playing;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!playing && std::chrono::steady_clock::now() < until) {
            int status = 0;
            for (const pid_t p : {pa, pb}) {
                if (::waitpid(p, &status, WNOHANG) == p) {
                    EXPECT_TRUE(ended_cleanly(status));
                    playing = p == pa ? pb : pa;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(playing) << "neither start gave way";
        const std::string told = save_files::read(home / (*playing == pa ? "b.log" : "a.log"));
        EXPECT_NE(told.find(SingleCopy::ALREADY_RUNNING), std::string::npos) << told;

        // The one playing saves and quits as ever.
        ::kill(*playing, SIGTERM);
        const int status = wait_for(*playing, 60.0);
        if (status == -1) kill_and_reap(*playing);
        EXPECT_TRUE(ended_cleanly(status));
        EXPECT_TRUE(set_aside(save.parent_path()).empty());
        const Loaded got = load(save);
        EXPECT_EQ(got.credits, credits);
        EXPECT_FALSE(tells_of_a_bad_save(got.notes));
    }

    // A start while the game runs touches no file of the folder. The game has finished its own
    // start first: its load mark is gone and its first save has made the backup (the next is an
    // autosave, far off), so only the second start could change the folder.
    Launch a(home, home / "a.log"), b(home, home / "b.log");
    fs::remove(save.string() + ".bak");
    const pid_t pa = a.start();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((!fs::exists(save.string() + ".bak") || fs::exists(save.string() + ".loading")) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto listing = [&] {
        std::vector<std::pair<std::string, fs::file_time_type>> out;
        for (const auto& e : fs::directory_iterator(save.parent_path()))
            out.emplace_back(e.path().filename().string(), fs::last_write_time(e.path()));
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = listing();
    const pid_t pb = b.start();
    EXPECT_TRUE(ended_cleanly(wait_for(pb, 60.0)));
    EXPECT_EQ(listing(), before);
    ::kill(pa, SIGTERM);
    EXPECT_TRUE(ended_cleanly(wait_for(pa, 60.0)));
    fs::remove_all(home);
}
