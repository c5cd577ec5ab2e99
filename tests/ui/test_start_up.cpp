// The program's start: the game made on a thread of its own only once the application lets it
// read the save, and the window's first frame, after which the first tab and the start's notes
// appear.
#include <gtest/gtest.h>

#include <filesystem>

#include "../model/save_files.h"
#include "app/start_up.h"
#include "screens/tab_base.h"
#include "ui_fixture.h"

namespace {

namespace fs = std::filesystem;

class StartUpTest : public UiFixture {
  protected:
    // A saved game with this many credits, and no game running.
    std::string saved_game(int64_t credits) {
        Game& g = start_game();
        state_of(g).credits = credits;
        EXPECT_TRUE(g.save_game());
        game.reset();
        return save_files::read(save_path());
    }
};

TEST_F(StartUpTest, TheGameComesFromTheSaveOnceTheStartMayReadIt) {
    saved_game(4321);
    StartUp start(options());
    start.load();
    Game& g = start.game();
    EXPECT_EQ(g.state().credits, 4321);
    EXPECT_TRUE(g.pending_notes().empty());
    // The start's save of what it loaded lands as any start's would.
    GameTestAccess::finish_saves(g);
    EXPECT_FALSE(fs::exists(save_path() + ".loading"));
    EXPECT_EQ(json::parse(save_files::read(save_path()))["credits"], 4321);
}

// The save's bytes are read while the tables are made, before the application lets the load
// go: a save put in its place meanwhile is the one the game comes from.
TEST_F(StartUpTest, ASaveReplacedBeforeTheLoadIsTheOneLoaded) {
    const std::string older = saved_game(1111);
    saved_game(2222);
    const std::string newer = save_files::read(save_path());
    save_files::write(save_path(), older);
    StartUp start(options());
    save_files::write(dir / "new.json", newer);
    fs::rename(dir / "new.json", save_path());
    start.load();
    EXPECT_EQ(start.game().state().credits, 2222);
}

// A program that ends before it has an application (no display) never reads the save, so it
// leaves neither a load mark, which would cost the save its place at the next start, nor a save.
TEST_F(StartUpTest, AStartThatEndsBeforeTheApplicationLeavesTheSaveAlone) {
    const std::string before = saved_game(777);
    const auto files_before = save_files::starting(dir, "ferrovane_save.json");
    { StartUp start(options()); }
    EXPECT_EQ(save_files::read(save_path()), before);
    EXPECT_EQ(save_files::starting(dir, "ferrovane_save.json"), files_before);
    EXPECT_EQ(state_of(start_game()).credits, 777);
    EXPECT_TRUE(game->pending_notes().empty());
}

// The first tab and a dialog fade in from nothing, so the first frame shows only the sky and the
// bars: the tab is built, and the start's notes are shown, once that frame is painted, and the
// tab once, at the size the window gave it.
TEST_F(StartUpTest, TheFirstTabAndTheNotesAppearOnceTheFirstFrameIsPainted) {
    make_game();
    ASSERT_FALSE(game->pending_notes().empty());  // a new game's welcome
    screen = std::make_unique<MainScreen>(*game);
    screen->resize(540, 960);
    screen->show();
    TabBase* home = screen->tab_nodes.at(MainScreen::HOME);
    EXPECT_EQ(screen->current, MainScreen::HOME);
    EXPECT_EQ(home->builds(), 0);
    EXPECT_EQ(screen->modal(), nullptr);

    end_frame();
    EXPECT_TRUE(home->isVisible());
    EXPECT_EQ(home->builds(), 1);
    EXPECT_EQ(home->size(), screen->tab_area()->size());
    ASSERT_NE(screen->modal(), nullptr);
    EXPECT_TRUE(game->pending_notes().empty());
    for (const auto& [id, tab] : screen->tab_nodes) {
        if (id == MainScreen::HOME) continue;
        EXPECT_FALSE(tab->isVisible()) << id;
    }
}

}  // namespace
