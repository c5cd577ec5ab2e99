// How the player has the game shown (text size, reduced motion, the colour-blind palette): kept
// in the save under a key of its own, defaults for a save that never had them, a text size out of
// range or a palette this version does not know taken back to the standard, and kept through
// starting over.

#include <cmath>

#include "game_fixture.h"
#include "save_files.h"

using ViewSettingsTest = GameFixture;
using namespace save_files;

TEST_F(ViewSettingsTest, AnOlderSaveShowsTheGameAsItAlwaysWas) {
    Game& g = start_game();
    EXPECT_EQ(g.view_settings(), ViewSettings{});
    // Nothing is written until the player changes something, so older readers see the same file.
    ASSERT_TRUE(g.save_game());
    EXPECT_FALSE(json::parse(read(save_path())).contains("view"));
}

TEST_F(ViewSettingsTest, ChangesAreAnnouncedSavedAndReadBack) {
    Game& g = start_game();
    Kinds kinds(g);
    ViewSettings v;
    v.text_size = 1.25;
    v.reduced_motion = true;
    v.palette = "contrast";
    g.set_view_settings(v);
    EXPECT_EQ(kinds.count("settings"), 1);
    ASSERT_TRUE(g.save_game());
    const json saved = json::parse(read(save_path()));
    EXPECT_EQ(saved["view"]["text_size"], 1.25);
    EXPECT_EQ(saved["view"]["reduced_motion"], true);
    EXPECT_EQ(saved["view"]["palette"], "contrast");
    EXPECT_EQ(start_game().view_settings(), v);
}

TEST_F(ViewSettingsTest, WhatCannotBeShownIsTakenBackToTheStandard) {
    struct Case {
        const char* what;
        json view;
        ViewSettings expect;
    };
    ViewSettings big;
    big.text_size = 1.0;
    ViewSettings calm;
    calm.reduced_motion = true;
    const Case cases[] = {
        {"a text size too large", {{"text_size", 4.0}}, big},
        {"a text size too small", {{"text_size", 0.2}, {"reduced_motion", true}}, calm},
        {"a palette of a later version", {{"palette", "sepia"}}, ViewSettings{}},
        {"keys missing", json::object(), ViewSettings{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_dir();
        {
            Game& g = start_game();
            ASSERT_TRUE(g.save_game());
        }
        json j = json::parse(read(save_path()));
        j["view"] = c.view;
        write(save_path(), j.dump());
        EXPECT_EQ(start_game().view_settings(), c.expect);
        EXPECT_TRUE(starting(dir, "ferrovane_save.json.bad-").empty());
    }

    // Set from the menu's side: the size is kept in its range, an unknown palette is standard.
    Game& g = start_game();
    ViewSettings odd;
    odd.text_size = 9.0;
    odd.palette = "neon";
    g.set_view_settings(odd);
    EXPECT_DOUBLE_EQ(g.view_settings().text_size, ViewSettings::MAX_TEXT);
    EXPECT_EQ(g.view_settings().palette, "standard");
    odd.text_size = std::nan("");
    g.set_view_settings(odd);
    EXPECT_DOUBLE_EQ(g.view_settings().text_size, 1.0);
}

TEST_F(ViewSettingsTest, AWrongTypedViewKeepsTheSaveAsideLikeAnyOtherField) {
    {
        Game& g = start_game();
        state_of(g).credits = 1234;
        ASSERT_TRUE(g.save_game());
    }
    json j = json::parse(read(save_path()));
    j["view"] = {{"text_size", "huge"}};
    write(save_path(), j.dump());
    Game& g = start_game();
    // The file is kept for the player to see; the backup (their last good save) is loaded.
    EXPECT_EQ(starting(dir, "ferrovane_save.json.bad-").size(), 1u);
    EXPECT_EQ(g.view_settings(), ViewSettings{});
}

TEST_F(ViewSettingsTest, StartingOverKeepsHowTheGameIsShown) {
    Game& g = start_game();
    ViewSettings v;
    v.text_size = 1.5;
    v.palette = "contrast";
    g.set_view_settings(v);
    state_of(g).credits = 99;
    g.reset_game();
    EXPECT_EQ(state_of(g).credits, 3000);
    EXPECT_EQ(g.view_settings(), v);
}

TEST_F(ViewSettingsTest, TheWindowsPlaceIsKeptReadBackAndSurvivesStartingOver) {
    {
        Game& g = start_game();
        EXPECT_FALSE(g.window_place().has_value());
        ASSERT_TRUE(g.save_game());
        EXPECT_FALSE(json::parse(read(save_path())).contains("window"));
        g.set_window_place({120, 80, 1280, 800, true, false});
        ASSERT_TRUE(g.save_game());
    }
    const json saved = json::parse(read(save_path()));
    EXPECT_EQ(saved["window"]["width"], 1280);
    EXPECT_EQ(saved["window"]["maximized"], true);
    Game& g = start_game();
    ASSERT_TRUE(g.window_place().has_value());
    EXPECT_EQ(*g.window_place(), (WindowPlace{120, 80, 1280, 800, true, false}));
    g.reset_game();
    EXPECT_EQ(*g.window_place(), (WindowPlace{120, 80, 1280, 800, true, false}));
    ASSERT_TRUE(g.save_game());

    // A size no screen could have is forgotten, the rest of the place kept.
    json j = json::parse(read(save_path()));
    j["window"]["height"] = -5;
    j["window"]["x"] = 4e9;
    write(save_path(), j.dump());
    const std::optional<WindowPlace> back = start_game().window_place();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, (WindowPlace{0, 80, 1280, 0, true, false}));
    EXPECT_TRUE(starting(dir, "ferrovane_save.json.bad-").empty());
}
