// The autosave written on the writer's thread: the same file as a save on the game thread, the
// newest state last, failures logged on the game thread, and nothing cut short by quitting.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "game_fixture.h"
#include "save_files.h"

namespace {

// Holds a write at its first stage until the test lets it go, and lets the test know when one has
// got there: the game's thread goes on meanwhile, at a point the test chooses.
class Gate {
  public:
    void hold() {
        std::unique_lock lock(m_);
        reached_ = true;
        cv_.notify_all();
        cv_.wait(lock, [this] { return open_; });
    }
    void wait_reached() {
        std::unique_lock lock(m_);
        cv_.wait(lock, [this] { return reached_; });
    }
    void release() {
        std::lock_guard lock(m_);
        open_ = true;
        cv_.notify_all();
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    bool reached_ = false, open_ = false;
};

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
    // Holds the first write at the gate; records the credits of every text that reaches the
    // rename, in the order the writes were made.
    static std::function<bool(SaveStage)> held_first(Gate& gate, const std::string& path,
                                                     std::vector<int64_t>& written) {
        auto first = std::make_shared<bool>(true);
        return [&gate, path, &written, first](SaveStage st) {
            if (st == SaveStage::open && std::exchange(*first, false)) gate.hold();
            if (st == SaveStage::rename)
                written.push_back(
                    json::parse(save_files::read(path + ".tmp"))["credits"].get<int64_t>());
            return false;
        };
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

// A start saves the game it loaded on the writer's thread while the window opens. That save makes
// the loaded file the backup before anything the player changes is written, and the load mark is
// gone by the time its file is written: a kill from there on finds a good save and no mark.
TEST_F(BackgroundSaveTest, AStartSavesWhatItLoadedFirstWhilePlayGoesOn) {
    {
        Game& g = start_game();
        state_of(g).credits = 4242;
        ASSERT_TRUE(g.save_game());
    }
    const std::string loaded_file = save_files::read(save_path());
    const std::string mark = save_path() + ".loading";
    clock += 3600.0;

    Gate gate;
    std::vector<int64_t> written;
    bool mark_at_write = true;
    Game& g = start_game(false);
    g.save_file().fault = [inner = held_first(gate, save_path(), written), &mark_at_write,
                           mark](SaveStage st) {
        if (st == SaveStage::open && mark_at_write) mark_at_write = std::filesystem::exists(mark);
        return inner(st);
    };
    g.start();
    gate.wait_reached();
    EXPECT_FALSE(mark_at_write);
    EXPECT_EQ(save_files::read(save_path()), loaded_file);

    // The player plays on and two autosaves come while the start's save is held.
    for (int credits : {5555, 6666}) {
        state_of(g).credits = credits;
        g.save_in_background();
    }
    gate.release();
    g.save_file();
    EXPECT_EQ(written, (std::vector<int64_t>{4242, 6666}));
    const json backup = json::parse(save_files::read(save_path() + ".bak"));
    EXPECT_EQ(backup["credits"], 4242);
    EXPECT_EQ(backup["last_real"], clock);
    EXPECT_EQ(saved_credits(), 6666);
    EXPECT_FALSE(std::filesystem::exists(mark));
    for (const auto& [level, line] : logs) EXPECT_NE(level, "warning") << line;
}

// A copy waiting behind a write under way is replaced by a newer one, except a start's copy of
// what it loaded, which is written whatever comes after it.
TEST_F(BackgroundSaveTest, TheStartsCopyIsNeverReplacedByANewerOne) {
    SaveFile file(save_path());
    Gate gate;
    std::vector<int64_t> written;
    file.fault = held_first(gate, save_path(), written);
    {
        SaveWriter writer(file);
        GameState s;
        auto hand = [&](int64_t credits, bool loaded) {
            s.credits = credits;
            loaded ? writer.submit_loaded(s) : writer.submit(s);
        };
        hand(1, false);
        gate.wait_reached();
        hand(2, false);
        hand(3, true);
        hand(4, false);
        hand(5, false);
        gate.release();
        writer.wait();
        EXPECT_TRUE(writer.take_errors().empty());
    }
    EXPECT_EQ(written, (std::vector<int64_t>{1, 3, 5}));
}

}  // namespace
