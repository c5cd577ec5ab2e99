// The autosave written on the writer's thread: the same file as a save on the game thread, the
// newest state last, failures logged on the game thread, and nothing cut short by quitting.

#include <atomic>
#include <chrono>
#include <thread>

#include "game_fixture.h"
#include "save_files.h"

namespace {

class BackgroundSaveTest : public GameFixture {
  protected:
    // Holds every write at its first stage for a while, so the game moves on while it is under
    // way; `fail` makes that stage fail as well.
    static std::function<bool(SaveStage)> slow(std::atomic<int>& writes, bool fail = false) {
        return [&writes, fail](SaveStage st) {
            if (st != SaveStage::open) return false;
            ++writes;
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            return fail;
        };
    }
    int64_t saved_credits() const {
        return json::parse(save_files::read(save_path()))["credits"].get<int64_t>();
    }
};

TEST_F(BackgroundSaveTest, WritesTheSameFileAsASaveOnTheGameThreadAndKeepsTheBackup) {
    Game& g = start_game();
    state_of(g).credits = 4321;
    ASSERT_TRUE(g.save_game());
    const std::string before = save_files::read(save_path());

    state_of(g).credits = 5432;
    g.save_in_background();
    g.save_file();  // waits for the writer
    const std::string after = save_files::read(save_path());
    EXPECT_EQ(saved_credits(), 5432);
    EXPECT_EQ(after, save_text(g.state()));
    EXPECT_EQ(save_files::read(save_path() + ".bak"), before);
    EXPECT_TRUE(save_files::starting(dir, "ferrovane_save.json.tmp").empty());
    EXPECT_TRUE(logs.empty());
}

TEST_F(BackgroundSaveTest, QuittingWaitsForTheWriteUnderWayAndTheNewestStateIsWrittenLast) {
    std::atomic<int> writes{0};
    Game& g = start_game();
    ASSERT_TRUE(g.save_game());
    g.save_file().fault = slow(writes);
    for (int credits : {100, 200, 300, 400}) {
        state_of(g).credits = credits;
        g.save_in_background();
    }
    // The game goes on while the writes run, then closes at once.
    state_of(g).credits = 999;
    game.reset();
    EXPECT_GE(writes.load(), 1);
    EXPECT_LE(writes.load(), 4);
    EXPECT_EQ(saved_credits(), 400);
    EXPECT_TRUE(save_files::starting(dir, "ferrovane_save.json.tmp").empty());
}

TEST_F(BackgroundSaveTest, AFailedWriteIsLoggedOnTheGameThreadAndLeavesThePreviousSave) {
    std::atomic<int> writes{0};
    Game& g = start_game();
    state_of(g).credits = 1111;
    ASSERT_TRUE(g.save_game());
    const std::string before = save_files::read(save_path());
    logs.clear();

    g.save_file().fault = slow(writes, true);
    state_of(g).credits = 2222;
    g.save_in_background();
    // A save on the game thread waits for the failed one and reports it before its own.
    g.save_file().fault = nullptr;
    EXPECT_EQ(save_files::read(save_path()), before);
    ASSERT_EQ(logs.size(), 0u);  // not yet: the game thread logs it at the next frame
    g.frame(1.0 / 60.0);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].first, "warning");
    EXPECT_EQ(logs[0].second.rfind("Could not save: open: ", 0), 0u) << logs[0].second;
    EXPECT_EQ(writes.load(), 1);
    EXPECT_EQ(state_of(restart_after(1.0)).credits, 1111);
}

TEST_F(BackgroundSaveTest, TheAutosaveRunsOnTheWriterAndStartingOverWaitsForIt) {
    std::atomic<int> writes{0};
    Game& g = start_game();
    g.save_file().fault = slow(writes);
    state_of(g).credits = 42;
    for (int i = 0; i < 20; ++i) {
        clock += 1.0;
        g.frame(1.0);
    }
    // Starting over must not find the old game's save arriving after its files are gone.
    g.reset_game();
    EXPECT_EQ(writes.load(), 2);  // the autosave, then the new game's own save
    game.reset();
    EXPECT_EQ(saved_credits(), 3000);
    EXPECT_FALSE(std::filesystem::exists(save_path() + ".bak"));
}

}  // namespace
