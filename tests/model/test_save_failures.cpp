// Counters at the limits a load keeps, and saves that cannot be written. A counter that grows
// past what a load keeps is lost at the next load; a save that fails silently loses everything
// since the last one when the game closes.

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game_fixture.h"
#include "model/numbers.h"
#include "save_files.h"

namespace fs = std::filesystem;

using LimitTest = GameFixture;

// Every counter the player can grow stops at the limit a load keeps, through every way it grows,
// developer operations included, and comes back from a save and a load as it was.
TEST_F(LimitTest, CountersStopAtWhatALoadKeepsAndSurviveASaveAndALoad) {
    Game& g = start_game();
    GameState& s = state_of(g);
    s.kills = MAX_XP - 1;
    s.cxp["outfitting"] = MAX_XP - 3;
    s.hunt_xp = MAX_XP - 2;
    s.credits = MAX_CREDITS - 5;
    for (int i = 0; i < 3; ++i) {
        g.hunting.on_kill(Creature{"c900", "dune_skitter", 1, 0.0, 0.0});
        g.crafting.add_craft_xp("outfitting", 50);
    }
    g.dev.dev_credits(1'000'000);
    // A tester's negative amount takes every line down to nothing, never below.
    g.dev.dev_craft_xp(-1'000'000'000);
    EXPECT_EQ(s.cxp["outfitting"], 0);
    g.dev.dev_craft_xp(2'000'000'000);
    g.dev.dev_craft_xp(2'000'000'000);
    // Worn gear that adds more health than a load keeps.
    Item plate = g.market.make_basic_gear("canvas_pants");
    plate.b_hp = 1e6;
    const Item worn = g.items.add_item(plate);
    EXPECT_EQ(g.gear.equip(worn.uid).text.rfind("Equipped", 0), 0u);
    g.dev.dev_heal();

    EXPECT_EQ(s.kills, MAX_XP);
    EXPECT_EQ(s.hunt_xp, MAX_XP);
    EXPECT_EQ(s.credits, MAX_CREDITS);
    for (const auto& line : g.db.XP_LINE_ORDER) EXPECT_EQ(g.crafting.line_xp(line), MAX_XP);
    EXPECT_LE(g.gear.max_hp(), MAX_VITAL);
    EXPECT_EQ(s.player.hp, g.gear.max_hp());

    const double hp = s.player.hp;
    ASSERT_TRUE(g.save_game());
    Game& again = restart_after(0.0);
    const GameState& t = state_of(again);
    EXPECT_EQ(t.kills, MAX_XP);
    EXPECT_EQ(t.hunt_xp, MAX_XP);
    EXPECT_EQ(t.credits, MAX_CREDITS);
    for (const auto& line : again.db.XP_LINE_ORDER) EXPECT_EQ(again.crafting.line_xp(line), MAX_XP);
    EXPECT_EQ(t.player.hp, hp);
}

class SaveFailureTest : public GameFixture {
  protected:
    std::vector<std::string> told;
    Connection listen(Game& g) {
        return g.notify.connect([this](const std::string& m) { told.push_back(m); });
    }
};

// The player is told once when saving stops working, with the reason, and once when it works
// again; every save in between tries, and the last good save stays whole.
TEST_F(SaveFailureTest, APlayerIsToldOnceWhenSavingFailsAndOnceWhenItWorksAgain) {
    const std::string full =
        "Could not save: the disk is full. Your last save is safe; free some space and the game "
        "will save again.";
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "autosaves" : "saves");
        fresh_dir();
        told.clear();
        Game& g = start_game();
        state_of(g).credits = 1234;
        ASSERT_TRUE(g.save_game());
        const std::string good = save_files::read(save_path());
        auto conn = listen(g);
        bool failing = true;
        int tries = 0;
        g.save_file().fault = [&](SaveStage st) {
            tries += st == SaveStage::open;
            return failing && st == SaveStage::write;
        };
        auto save = [&] {
            state_of(g).credits += 1;
            if (background) {
                GameTestAccess::autosave_next_frame(g);
                g.frame(0.01);
                GameTestAccess::finish_saves(g);
                g.frame(0.01);
            } else {
                g.save_game();
            }
        };
        for (int i = 0; i < 3; ++i) save();
        EXPECT_EQ(tries, 3);
        EXPECT_EQ(told, std::vector<std::string>{full});
        EXPECT_EQ(save_files::read(save_path()), good);
        EXPECT_FALSE(fs::exists(save_path() + ".tmp"));

        failing = false;
        save();
        save();
        EXPECT_EQ(told, (std::vector<std::string>{full, Game::SAVE_WORKS_AGAIN}));
        EXPECT_EQ(json::parse(save_files::read(save_path()))["credits"], 1234 + 5);
    }
}

// A real full disk and a real read-only folder: a small file system of its own, mounted in a
// namespace of the test's own so nothing outside sees it. Skipped where mounting is not allowed.
TEST_F(SaveFailureTest, ARealFullDiskAndAReadOnlyFolderAreToldAndTheSaveKept) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(report[0]);
        auto say = [&](char c) {
            const ssize_t n = ::write(report[1], &c, 1);
            (void)n;
        };
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=600k") != 0) {
            say('s');
            ::_exit(0);
        }
        // A game of some size, then the disk filled to the last byte.
        Game& g = start_game();
        for (int i = 0; i < 200; ++i) g.items.add_item(g.market.make_basic_gear("knife"), false);
        if (!g.save_game()) ::_exit(2);
        const std::string good = save_files::read(save_path());
        {
            std::ofstream filler(dir / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size())) {
            }
        }
        std::vector<std::string> notes;
        auto conn = g.notify.connect([&](const std::string& m) { notes.push_back(m); });
        g.items.add_item(g.market.make_basic_gear("knife"), false);
        const bool saved_full = g.save_game();
        const bool kept_full = save_files::read(save_path()) == good;
        const bool told_full =
            notes.size() == 1 && notes[0].find("the disk is full") != std::string::npos;
        fs::remove(dir / "filler");
        const bool saves_again = g.save_game();
        const bool told_again = notes.size() == 2 && notes[1] == Game::SAVE_WORKS_AGAIN;
        const std::string good2 = save_files::read(save_path());
        // The folder made read-only under the running game.
        if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            ::_exit(3);
        const bool saved_ro = g.save_game();
        const bool kept_ro = save_files::read(save_path()) == good2;
        const bool told_ro =
            notes.size() == 3 && notes[2].find("cannot be written to") != std::string::npos;
        const bool ok = !saved_full && kept_full && told_full && saves_again && told_again &&
                        !saved_ro && kept_ro && told_ro;
        say(ok ? 'y' : 'n');
        ::_exit(0);
    }
    ::close(report[1]);
    char got = 0;
    const ssize_t n = ::read(report[0], &got, 1);
    ::close(report[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (n == 1 && got == 's') GTEST_SKIP() << "mounting a file system is not allowed here";
    EXPECT_EQ(got, 'y') << "wait status " << status;
}
