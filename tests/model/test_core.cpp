// The state as a whole: a new game, the save file, unusable saves, migration and the settings.

#include <algorithm>
#include <fstream>
#include <sstream>

#include "game_fixture.h"

namespace {

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

json read_json(const std::filesystem::path& p) {
    return json::parse(read_file(p));
}

// Files beside the save whose names start with `prefix`.
std::vector<std::filesystem::path> files_starting(const std::filesystem::path& dir,
                                                  const std::string& prefix) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

}  // namespace

using CoreTest = GameFixture;

TEST_F(CoreTest, FirstStartWritesACompleteSaveAtOnce) {
    Game& g = start_game();
    ASSERT_TRUE(std::filesystem::exists(save_path()));
    const json j = read_json(save_path());
    // Every key of the state's table, "craft" among them; those written only when set ("dev",
    // a craft in progress) are absent from a fresh game.
    EXPECT_NE(std::find_if(state_keys().begin(), state_keys().end(),
                           [](const char* k) { return std::string_view(k) == "craft"; }),
              state_keys().end());
    // The history is written only when it holds something, and the first demand roll of a new
    // game is already in it.
    for (const char* key : state_keys())
        EXPECT_EQ(j.contains(key),
                  std::string_view(key) == "stats" || !state_key_written_when_set(key))
            << key;
    EXPECT_TRUE(state_key_written_when_set("dev"));
    EXPECT_TRUE(state_key_written_when_set("craft"));
    EXPECT_FALSE(state_key_written_when_set("credits"));
    EXPECT_EQ(j["version"], 1);
    EXPECT_EQ(j["credits"], 3000);
    EXPECT_EQ(j["planet"], "kessra");
    EXPECT_EQ(j["skills"], json::array({"art_novice"}));
    EXPECT_EQ(j["settings"], json({{"auto_pickup", false}}));
    EXPECT_EQ(j["space"], json({{"pilot_xp", 0},
                                {"cleared", json::array()},
                                {"best", json::object()},
                                {"medals", json::array()}}));
    EXPECT_EQ(j["equip"].size(), 10u);
    EXPECT_EQ(j["last_survey"], json::object());
    ASSERT_EQ(g.pending_notes().size(), 1u);
    EXPECT_EQ(g.pending_notes()[0].rfind("Welcome to Port Halvek, ferrovane.", 0), 0u);
    EXPECT_NE(g.pending_notes()[0].find("\n\nDeposits near towns are thin"), std::string::npos);
    EXPECT_EQ(g.craft_level(), 1);
    EXPECT_DOUBLE_EQ(state_of(g).last_real, clock);
}

TEST_F(CoreTest, SaveAndLoadRoundTrip) {
    Game& g = start_game();
    state_of(g).credits = 1234;
    state_of(g).survey_xp = 77;
    state_of(g).extra["from_a_later_version"] = json({{"kept", true}});
    ASSERT_TRUE(g.save_game());
    Game& again = restart_after(1.0);
    EXPECT_EQ(state_of(again).credits, 1234);
    EXPECT_EQ(state_of(again).survey_xp, 77);
    EXPECT_TRUE(again.pending_notes().empty());
    // A key this version does not know is written back, not dropped.
    ASSERT_TRUE(again.save_game());
    EXPECT_EQ(read_json(save_path())["from_a_later_version"]["kept"], true);
}

// Every form of unusable file: the game starts new, the file is kept aside untouched and the
// player is told where.
TEST_F(CoreTest, UnusableSaveIsKeptAsideAndANewGameStarts) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not json", "{\"version\": 1, \"credits\": "},
        {"empty file", ""},
        {"an array", "[1, 2, 3]"},
        {"version 2", "{\"version\": 2, \"credits\": 99}"},
        {"no version", "{\"credits\": 99}"},
        {"wrong-typed field", "{\"version\": 1, \"credits\": \"lots\"}"},
        {"wrong-typed record", "{\"version\": 1, \"items\": {\"a\": 1}}"},
        {"wrong-typed nested field", "{\"version\": 1, \"player\": {\"hp\": \"full\"}}"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        fresh_dir();
        write_file(save_path(), text);

        Game& g = start_game();
        EXPECT_EQ(state_of(g).credits, 3000);
        const auto kept = files_starting(dir, "ferrovane_save.json.bad-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(read_file(kept[0]), text);
        // The new game's save replaced nothing the player had.
        EXPECT_EQ(read_json(save_path())["credits"], 3000);
        ASSERT_EQ(g.pending_notes().size(), 2u);
        EXPECT_NE(g.pending_notes()[0].find(kept[0].string()), std::string::npos);
        EXPECT_EQ(g.pending_notes()[1].rfind("Welcome", 0), 0u);
    }
}

TEST_F(CoreTest, ASaveFromANewerVersionIsKeptAsideAndSaidSo) {
    const std::string text = "{\"version\": 2, \"credits\": 99}";
    write_file(save_path(), text);
    Game& g = start_game();
    EXPECT_EQ(state_of(g).credits, 3000);
    const auto kept = files_starting(dir, "ferrovane_save.json.bad-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read_file(kept[0]), text);
    ASSERT_FALSE(g.pending_notes().empty());
    EXPECT_EQ(g.pending_notes()[0].rfind("Your save file was written by a newer version", 0), 0u);
}

// A save that holds every kind of record, unknown keys at every depth included, comes back from a
// load and a save exactly as it was.
TEST_F(CoreTest, ARichSaveIsWrittenBackByteForByte) {
    const std::string text =
        read_file(std::filesystem::path(FERROVANE_TEST_DATA) / "rich_save.json");
    ASSERT_FALSE(text.empty());
    write_file(save_path(), text);
    // Started at the moment it was saved, so no absence is replayed.
    clock = json::parse(text)["last_real"].get<double>();
    Game& g = start_game();
    EXPECT_EQ(state_of(g).items.size(), json::parse(text)["items"].size());
    EXPECT_FALSE(state_of(g).blueprints.empty());
    ASSERT_TRUE(g.save_game());
    EXPECT_EQ(read_file(save_path()), text);
}

TEST_F(CoreTest, UnusableSaveFallsBackToTheBackup) {
    Game& g = start_game();
    state_of(g).credits = 4242;
    ASSERT_TRUE(g.save_game());  // the new game's save becomes the backup
    state_of(g).credits = 5151;
    ASSERT_TRUE(g.save_game());  // and this one's predecessor replaces it
    game.reset();
    EXPECT_EQ(read_json(save_path() + ".bak")["credits"], 4242);

    write_file(save_path(), "{\"version\": 1, \"credits\": [");
    Game& loaded = start_game();
    EXPECT_EQ(state_of(loaded).credits, 4242);
    EXPECT_EQ(files_starting(dir, "ferrovane_save.json.bad-").size(), 1u);
    ASSERT_EQ(loaded.pending_notes().size(), 1u);
    EXPECT_NE(loaded.pending_notes()[0].find("the save before it was loaded"), std::string::npos);
}

TEST_F(CoreTest, BackupIsLoadedWhenTheSaveIsMissing) {
    // A crash between keeping the backup and renaming the new save leaves only the backup.
    Game& g = start_game();
    state_of(g).credits = 777;
    ASSERT_TRUE(g.save_game());
    ASSERT_TRUE(g.save_game());
    game.reset();
    std::filesystem::remove(save_path());
    EXPECT_EQ(state_of(start_game()).credits, 777);
}

// Failing each stage of a save on purpose leaves the previous save whole and loadable.
TEST_F(CoreTest, InterruptedSaveLeavesThePreviousSave) {
    for (SaveStage stage :
         {SaveStage::open, SaveStage::write, SaveStage::flush, SaveStage::rename}) {
        SCOPED_TRACE(static_cast<int>(stage));
        Game& g = start_game();
        state_of(g).credits = 1111;
        ASSERT_TRUE(g.save_game());
        const std::string before = read_file(save_path());
        logs.clear();

        state_of(g).credits = 2222;
        g.save_file().fault = [stage](SaveStage st) { return st == stage; };
        EXPECT_FALSE(g.save_game());
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].first, "warning");
        EXPECT_EQ(logs[0].second.rfind("Could not save: ", 0), 0u);
        EXPECT_EQ(read_file(save_path()), before);
        EXPECT_TRUE(files_starting(dir, "ferrovane_save.json.tmp").empty());
        EXPECT_EQ(state_of(g).credits, 2222);  // play goes on with the state in memory

        EXPECT_EQ(state_of(restart_after(1.0)).credits, 1111);
    }
}

TEST_F(CoreTest, NumbersWrittenAsRealsBehaveAsIntegers) {
    start_game();
    game.reset();
    json j = read_json(save_path());
    // The counter stays above every id in use, whatever the save says.
    const int64_t next = j["next_id"].get<int64_t>() + 40;
    j["credits"] = 3000.0;
    j["next_id"] = static_cast<double>(next);
    j["survey_xp"] = 150.0;
    j["version"] = 1.0;
    write_file(save_path(), j.dump());

    Game& g = start_game();
    EXPECT_EQ(state_of(g).credits, 3000);
    EXPECT_EQ(g.survey_level(), 2);
    EXPECT_EQ(g.new_id("i"), std::string("i").append(std::to_string(next)));
}

TEST_F(CoreTest, NonFiniteRealsAreNeverWritten) {
    Game& g = start_game();
    state_of(g).game_time = std::nan("");
    state_of(g).player.hp = std::numeric_limits<double>::infinity();
    ASSERT_TRUE(g.save_game());
    const json j = read_json(save_path());
    EXPECT_TRUE(j["game_time"].is_number());
    EXPECT_TRUE(j["player"]["hp"].is_number());
    // ... so the file loads again instead of being refused as damaged.
    restart_after(1.0);
    EXPECT_TRUE(files_starting(dir, "ferrovane_save.json.bad-").empty());
}

// A save from an older version lacks keys; migration adds each one and leaves the rest alone.
TEST_F(CoreTest, MigrationAddsEachMissingKey) {
    struct Case {
        const char* key;
        std::function<void(const Game&)> check;
    };
    const std::vector<Case> cases = {
        {"hunt_xp", [](const Game& g) { EXPECT_EQ(state_of(g).hunt_xp, 0); }},
        {"player",
         [](const Game& g) {
             EXPECT_DOUBLE_EQ(state_of(g).player.hp, g.gear.max_hp());
             EXPECT_DOUBLE_EQ(state_of(g).player.action, g.gear.max_action());
         }},
        {"kills", [](const Game& g) { EXPECT_EQ(state_of(g).kills, 0); }},
        {"settings", [](const Game& g) { EXPECT_FALSE(g.setting("auto_pickup")); }},
        {"space", [](const Game& g) { EXPECT_EQ(state_of(g).space.pilot_xp, 0); }},
        {"creatures", [](const Game& g) { EXPECT_TRUE(state_of(g).creatures.empty()); }},
        {"equip",
         [](const Game& g) {
             EXPECT_EQ(state_of(g).equip.size(), 10u);
             const std::string& uid = state_of(g).equip.at("weapon");
             ASSERT_FALSE(uid.empty());
             int found = 0;
             for (const auto& it : state_of(g).items) found += it.uid == uid;
             EXPECT_EQ(found, 1);
         }},
        {"skills",
         [](const Game& g) {
             EXPECT_EQ(state_of(g).skills, std::vector<std::string>{"art_novice"});
             // The crafting lines' experience that the old save held is kept.
             EXPECT_EQ(state_of(g).cxp.at("weapons"), 40);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        fresh_dir();
        start_game();
        state_of(*game).cxp["weapons"] = 40;
        state_of(*game).credits = 1999;
        ASSERT_TRUE(game->save_game());
        game.reset();

        json j = read_json(save_path());
        j.erase(c.key);
        write_file(save_path(), j.dump());
        Game& g = start_game();
        EXPECT_EQ(state_of(g).credits, 1999);
        c.check(g);
        ASSERT_TRUE(g.save_game());
        EXPECT_TRUE(read_json(save_path()).contains(c.key));
    }
}

TEST_F(CoreTest, MigrationFillsMissingEquipmentSlotsOnly) {
    start_game();
    game->save_game();
    game.reset();
    json j = read_json(save_path());
    const std::string weapon = j["equip"]["weapon"];
    j["equip"] = json({{"weapon", weapon}, {"armor", ""}});
    write_file(save_path(), j.dump());
    Game& g = start_game();
    EXPECT_EQ(state_of(g).equip.size(), 10u);
    EXPECT_EQ(state_of(g).equip.at("weapon"), weapon);
    EXPECT_EQ(state_of(g).equip.at("feet"), "");
}

TEST_F(CoreTest, DeveloperSettingsReadDefaultsUntilSet) {
    Game& g = start_game();
    EXPECT_FALSE(state_of(g).dev.has_value());
    for (size_t i = 0; i < DEV_KEYS.size(); ++i)
        EXPECT_EQ(dev_key_from_name(DEV_KEYS[i].name), static_cast<DevKey>(i)) << DEV_KEYS[i].name;
    EXPECT_EQ(dev_key_name(DevKey::vendors_anywhere), "vendors_anywhere");
    EXPECT_FALSE(dev_key_from_name("not_a_setting"));
    EXPECT_DOUBLE_EQ(g.dev_f(DevKey::harvest_mult), 1.0);
    EXPECT_FALSE(g.dev_on(DevKey::god_mode));
    EXPECT_FALSE(g.dev_active());

    std::vector<std::string> kinds;
    auto conn = g.changed.connect([&](Change k) { kinds.emplace_back(change_name(k)); });
    g.dev_set(DevKey::xp_mult, 1.0);
    EXPECT_TRUE(state_of(g).dev.has_value());
    EXPECT_FALSE(g.dev_active()) << "a key stored with its default does not count";
    g.dev_set(DevKey::xp_mult, 2.0);
    EXPECT_TRUE(g.dev_active());
    EXPECT_DOUBLE_EQ(g.dev_f(DevKey::xp_mult), 2.0);
    // A key this version does not know (from a save of elsewhere) stays as it was.
    (*state_of(g).dev)["not_a_setting"] = 5.0;
    g.dev_set(DevKey::god_mode, true);
    EXPECT_TRUE(g.dev_on(DevKey::god_mode));
    EXPECT_EQ(state_of(g).dev->count("not_a_setting"), 1u);
    g.dev_reset();
    ASSERT_TRUE(state_of(g).dev.has_value());
    EXPECT_TRUE(state_of(g).dev->empty());
    EXPECT_FALSE(g.dev_active());
    EXPECT_EQ(kinds, (std::vector<std::string>{"all", "all", "all", "all"}));

    // Set values survive a save.
    g.dev_set(DevKey::maint_mult, 0.0);
    g.save_game();
    EXPECT_DOUBLE_EQ(restart_after(1.0).dev_f(DevKey::maint_mult), 0.0);
}

TEST_F(CoreTest, PlayerSettings) {
    Game& g = start_game();
    state_of(g).settings.clear();
    EXPECT_FALSE(g.setting("auto_pickup"));
    std::vector<std::string> kinds;
    auto conn = g.changed.connect([&](Change k) { kinds.emplace_back(change_name(k)); });
    g.set_setting("auto_pickup", true);
    EXPECT_TRUE(g.setting("auto_pickup"));
    EXPECT_EQ(kinds, std::vector<std::string>{"settings"});
}

TEST_F(CoreTest, ResetStartsOverWithTheWelcomeNote) {
    Game& g = start_game();
    state_of(g).credits = 5;
    g.save_game();
    g.save_game();
    ASSERT_TRUE(std::filesystem::exists(save_path() + ".bak"));
    g.take_pending_notes();
    g.reset_game();
    EXPECT_EQ(state_of(g).credits, 3000);
    ASSERT_EQ(g.pending_notes().size(), 1u);
    EXPECT_EQ(g.pending_notes()[0].rfind("Welcome", 0), 0u);
    EXPECT_EQ(read_json(save_path())["credits"], 3000);
    EXPECT_FALSE(std::filesystem::exists(save_path() + ".bak"));
}

TEST_F(CoreTest, IdsShareOneCounter) {
    Game& g = start_game();
    const int64_t n = state_of(g).next_id;
    EXPECT_EQ(g.new_id("h"), std::string("h").append(std::to_string(n)));
    EXPECT_EQ(g.new_id("f"), std::string("f").append(std::to_string(n + 1)));
}

// Only the two lines of the game are ever logged; normal play logs nothing.
TEST_F(CoreTest, NormalPlayLogsNothing) {
    Game& g = start_game();
    for (int i = 0; i < 1300; ++i) {
        clock += 1.0 / 60.0;
        g.frame(1.0 / 60.0);
    }
    g.save_game();
    EXPECT_TRUE(logs.empty());
}
