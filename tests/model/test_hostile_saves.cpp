// Saves made to hurt: nesting deep enough to blow the stack, a folder where the save belongs, a
// start that dies half-way through loading, speeds the game never offers. None may crash the game
// or come back at every start; each is kept aside and the backup taken instead.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include "game_fixture.h"
#include "model/save_read.h"
#include "save_files.h"
#include "save_roundtrip.h"

namespace fs = std::filesystem;
using namespace save_files;

namespace {

const std::string MARKER = "@deep@";

// Where a hostile save puts its deep data, each a field this version does not know.
struct Place {
    const char* what;
    void (*put)(json& save);
};

const Place PLACES[] = {
    {"at the top level", [](json& j) { j["from_later"] = MARKER; }},
    {"in an item", [](json& j) { j["items"][0]["later"] = MARKER; }},
    {"in a harvester",
     [](json& j) {
         j["harvesters"] = json::array({{{"uid", "h900"}, {"later", MARKER}}});
     }},
    {"in a factory",
     [](json& j) {
         j["factories"] = json::array({{{"uid", "f900"}, {"later", MARKER}}});
     }},
    {"in a blueprint",
     [](json& j) {
         j["blueprints"] = json::array({{{"id", "b900"}, {"later", MARKER}}});
     }},
};

}  // namespace

class HostileSaveTest : public GameFixture {
  protected:
    json saved() const { return json::parse(read(save_path())); }

    // A game whose backup holds 4242 credits and whose save 5151, both written by the game.
    json save_with_backup() {
        Game& g = start_game();
        state_of(g).credits = 4242;
        EXPECT_TRUE(g.save_game());
        state_of(g).credits = 5151;
        EXPECT_TRUE(g.save_game());
        game.reset();
        return saved();
    }

    // The one file or folder kept aside under `prefix`, or an empty path (and a failure).
    fs::path kept_one(const std::string& prefix = "ferrovane_save.json.bad-") {
        const auto kept = starting(dir, prefix);
        EXPECT_EQ(kept.size(), 1u) << prefix;
        return kept.empty() ? fs::path() : kept[0];
    }

    // How a start in a child process ends at the first reading of the clock once the load mark is
    // down, in the catch-up of the loaded game: killed (a player, a phone, the system short of
    // memory), crashed by an abort or a fault, or hung until it is killed.
    enum class End { kill, abort, fault, hang };

    void die_while_loading(End end) {
        const std::string mark = save_path() + ".loading";
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            GameOptions o = options(false);
            const double now = clock;
            // The child's own mark, not one an earlier start left.
            const std::string own = " " + std::to_string(::getpid()) + " ";
            o.clock = [mark, own, now, end] {
                if (read(mark).find(own) != std::string::npos) {
                    if (end == End::kill) ::raise(SIGKILL);
                    if (end == End::abort) std::abort();
                    if (end == End::fault) ::raise(SIGSEGV);
                    if (end == End::hang) ::pause();
                }
                return now;
            };
            Game g(shared_db(), o);
            g.save_file().hang_seconds = 0.2;
            g.start();
            ::_exit(0);
        }
        if (end == End::hang) {
            // Whoever waits for a hung game ends it as they can: a kill.
            for (int i = 0; i < 1000 && read(mark).find(" H") == std::string::npos; ++i)
                ::usleep(10'000);
            EXPECT_NE(read(mark).find(" H"), std::string::npos)
                << "the load was not taken for a hang";
            ::kill(pid, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A sanitizer ends a faulting program with an exit status of its own instead.
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0))
            << "the child was meant to end while loading";
        ASSERT_TRUE(fs::exists(mark));
    }
};

TEST_F(HostileSaveTest, DeepNestingIsRefusedAtTheParseAndTheBackupLoads) {
    for (const std::size_t depth : {std::size_t{100000}, std::size_t{300000}}) {
        for (const Place& place : PLACES) {
            SCOPED_TRACE(std::string(place.what) + ", " + std::to_string(depth) + " deep");
            fresh_dir();
            json j = save_with_backup();
            place.put(j);
            const std::string text = splice(j, MARKER, nested_list(depth));
            write(save_path(), text);

            Game& g = start_game();
            EXPECT_EQ(state_of(g).credits, 4242);
            const fs::path kept = kept_one();
            EXPECT_EQ(fs::file_size(kept), text.size());
            ASSERT_EQ(g.pending_notes().size(), 1u);
            EXPECT_NE(g.pending_notes()[0].find("the save before it was loaded"),
                      std::string::npos);
            // The next autosave is where a deep list that got in would crash the game.
            EXPECT_TRUE(g.save_game());
        }
    }
}

TEST_F(HostileSaveTest, NestingWellWithinTheBoundIsKeptAndWrittenBack) {
    const json list20 = json::parse(nested_list(20));
    json j = save_with_backup();
    j["from_later"] = list20;
    j["items"][0]["later"] = list20;
    write(save_path(), j.dump());
    Game& g = start_game();
    EXPECT_EQ(state_of(g).credits, 5151);
    EXPECT_TRUE(starting(dir, "ferrovane_save.json.bad-").empty());
    ASSERT_TRUE(g.save_game());
    const json back = saved();
    EXPECT_EQ(back["from_later"], list20);
    EXPECT_EQ(back["items"][0]["later"], list20);

    // The bound itself: a list nested exactly as deep as allowed parses, one level more does not.
    EXPECT_TRUE(parse_save_json(nested_list(MAX_SAVE_DEPTH)).has_value());
    EXPECT_FALSE(parse_save_json(nested_list(MAX_SAVE_DEPTH + 1)).has_value());
    EXPECT_FALSE(parse_save_json("{\"a\": " + nested_list(MAX_SAVE_DEPTH) + "}").has_value());
}

// A folder, a link that leads nowhere or a pipe where the save belongs can never be read as a
// save nor be saved over: it goes aside like any unusable save, and saving works again.
TEST_F(HostileSaveTest, SomethingOtherThanAFileAtTheSavePathIsKeptAside) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& at);
    };
    const Case cases[] = {
        {"an empty folder", [](const fs::path& at) { fs::create_directory(at); }},
        {"a folder holding files",
         [](const fs::path& at) {
             fs::create_directory(at);
             write(at / "notes.txt", "mine");
         }},
        {"a link that leads nowhere",
         [](const fs::path& at) { fs::create_symlink(at.string() + ".nowhere", at); }},
        {"a pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        for (const bool with_backup : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (with_backup ? ", with a backup" : ", alone"));
            fresh_dir();
            if (with_backup) save_with_backup();
            fs::remove(save_path());
            c.make(save_path());
            const fs::file_type made = fs::symlink_status(save_path()).type();

            Game& g = start_game();
            EXPECT_EQ(state_of(g).credits, with_backup ? 4242 : 3000);
            const fs::path kept = kept_one();
            EXPECT_EQ(fs::symlink_status(kept).type(), made);
            ASSERT_FALSE(g.pending_notes().empty());
            EXPECT_NE(g.pending_notes()[0].find(kept.string()), std::string::npos);
            // The start-up already wrote the game out as a plain file in its place.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(save_path())));
            state_of(g).credits = 77;
            ASSERT_TRUE(g.save_game());
            EXPECT_EQ(state_of(restart_after(1.0)).credits, 77);
        }
    }
}

TEST_F(HostileSaveTest, AFolderThatCannotBeMovedAsideIsNamedToThePlayer) {
    fs::create_directory(save_path());
    Game& g = start_game(false);
    g.save_file().fault = [](SaveStage st) { return st == SaveStage::aside; };
    g.start();
    ASSERT_FALSE(g.pending_notes().empty());
    const std::string& note = g.pending_notes()[0];
    EXPECT_NE(note.find("the game cannot be saved"), std::string::npos) << note;
    EXPECT_NE(note.find(save_path()), std::string::npos) << note;
    EXPECT_TRUE(fs::is_directory(save_path()));
    logs.clear();
    EXPECT_FALSE(g.save_game());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].second.rfind("Could not save: ", 0), 0u);
}

// A start that crashes or hangs while loading leaves its verdict in the mark; the next start keeps
// the file it was reading aside instead of dying on it again, so a file that crashes the game
// costs one start.
TEST_F(HostileSaveTest, AStartThatCrashesWhileLoadingCostsThatOneStartOnly) {
    for (const End end : {End::abort, End::fault, End::hang}) {
        SCOPED_TRACE(end == End::abort ? "abort" : end == End::fault ? "fault" : "hang");
        fresh_dir();
        save_with_backup();
        const std::string save_text = read(save_path());
        die_while_loading(end);

        Game& g = start_game();
        EXPECT_EQ(state_of(g).credits, 4242);
        EXPECT_EQ(read(kept_one()), save_text);
        ASSERT_EQ(g.pending_notes().size(), 1u);
        EXPECT_EQ(
            g.pending_notes()[0].rfind("The game closed while loading your save last time, so "
                                       "the save before it was loaded.",
                                       0),
            0u)
            << g.pending_notes()[0];
        EXPECT_FALSE(fs::exists(save_path() + ".loading"));
        // From here on the game starts as ever.
        Game& again = restart_after(1.0);
        EXPECT_EQ(state_of(again).credits, 4242);
        EXPECT_TRUE(again.pending_notes().empty());
        EXPECT_EQ(starting(dir, "ferrovane_save.json.bad-").size(), 1u);
    }
    {
        SCOPED_TRACE("crashing on the backup after an unusable save");
        fresh_dir();
        save_with_backup();
        write(save_path(), "{\"version\": 1, \"credits\": [");
        die_while_loading(End::abort);

        Game& g = start_game();
        EXPECT_EQ(state_of(g).credits, 3000);
        const fs::path bak_kept = kept_one("ferrovane_save.json.bak.bad-");
        EXPECT_EQ(json::parse(read(bak_kept))["credits"], 4242);
        ASSERT_EQ(g.pending_notes().size(), 2u);
        EXPECT_EQ(
            g.pending_notes()[0].rfind("The game closed while loading your save last time, so "
                                       "a new game was started.",
                                       0),
            0u)
            << g.pending_notes()[0];
        EXPECT_NE(g.pending_notes()[0].find(bak_kept.string()), std::string::npos);
        EXPECT_EQ(g.pending_notes()[1].rfind("Welcome", 0), 0u);
    }
}

// A kill says nothing about the file being loaded: however often a start is killed while
// loading, the save loads at the next one, nothing kept aside and nothing to tell.
TEST_F(HostileSaveTest, AStartKilledWhileLoadingCostsNothing) {
    save_with_backup();
    const std::string save_text = read(save_path());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        die_while_loading(End::kill);
        EXPECT_EQ(read(save_path()), save_text);
    }
    Game& g = start_game();
    EXPECT_EQ(state_of(g).credits, 5151);
    EXPECT_TRUE(g.pending_notes().empty());
    EXPECT_TRUE(starting(dir, "ferrovane_save.json.bad-").empty());
    EXPECT_TRUE(starting(dir, "ferrovane_save.json.bak.bad-").empty());
    EXPECT_FALSE(fs::exists(save_path() + ".loading"));
}

// A crash's mark stands for the file that crashed and nothing else: a save put in its place since,
// or a mark whose process still runs, is loaded as usual and left where it is.
TEST_F(HostileSaveTest, AMarkIsActedOnOnlyForTheFileThatCrashedAndAProcessThatIsGone) {
    {
        SCOPED_TRACE("the save was replaced after the crash");
        save_with_backup();
        die_while_loading(End::abort);
        json j = saved();
        j["credits"] = 6262;
        write(dir / "new.json", j.dump());
        fs::rename(dir / "new.json", save_path());
        Game& g = start_game();
        EXPECT_EQ(state_of(g).credits, 6262);
        EXPECT_TRUE(g.pending_notes().empty());
        EXPECT_TRUE(starting(dir, "ferrovane_save.json.bad-").empty());
    }
    {
        SCOPED_TRACE("the loading process still runs");
        fresh_dir();
        save_with_backup();
        die_while_loading(End::abort);
        // The same mark, as another copy still busy with its load would have it.
        std::string mark = read(save_path() + ".loading");
        const std::string crashed_pid = mark.substr(0, mark.find(' ', mark.find(' ') + 1) + 1);
        const std::size_t pid_end = mark.find(' ', crashed_pid.size());
        mark.replace(crashed_pid.size(), pid_end - crashed_pid.size(), std::to_string(::getppid()));
        write(save_path() + ".loading", mark);
        Game& g = start_game();
        EXPECT_EQ(state_of(g).credits, 5151);
        EXPECT_TRUE(g.pending_notes().empty());
        EXPECT_TRUE(starting(dir, "ferrovane_save.json.bad-").empty());
    }
    {
        SCOPED_TRACE("a mark an older version left");
        fresh_dir();
        save_with_backup();
        write(save_path() + ".loading", "save");
        Game& g = start_game();
        EXPECT_EQ(state_of(g).credits, 5151);
        EXPECT_TRUE(g.pending_notes().empty());
        EXPECT_FALSE(fs::exists(save_path() + ".loading"));
    }
}

TEST_F(HostileSaveTest, EveryStartTakesItsLoadMarkAwayEvenWhenItsSaveFails) {
    const std::string mark = save_path() + ".loading";
    save_with_backup();
    start_game();
    EXPECT_FALSE(fs::exists(mark));
    game.reset();

    // A full disk is no crash: the save stays where it is and loads at the next start.
    Game& g = start_game(false);
    g.save_file().fault = [](SaveStage st) { return st == SaveStage::write; };
    g.start();
    GameTestAccess::finish_saves(g);
    EXPECT_FALSE(fs::exists(mark));
    Game& again = restart_after(1.0);
    EXPECT_EQ(state_of(again).credits, 5151);
    EXPECT_TRUE(starting(dir, "ferrovane_save.json.bad-").empty());
}

// A key written twice at the top ("version" once as this version and once as a later one) could
// be read one way by the version check and another by the state, and the game would then write
// that other version as its own and refuse its next start. Either parser (simdjson, and
// nlohmann-json for what simdjson cannot take: a number too long for it) refuses the file; the
// backup loads, and the save the game writes is of its own version.
TEST_F(HostileSaveTest, AKeyRepeatedAtTheTopMakesTheSaveUnusableWithEitherParser) {
    const std::pair<const char*, const char*> repeats[] = {
        {"\"version\":2,", "a later version first"},
        {"\"version\":1,\"version\":2,", "a later version last"},
        {"\"credits\":99999999,", "credits twice"},
    };
    for (const auto& [extra, what] : repeats) {
        for (const bool long_number : {false, true}) {
            SCOPED_TRACE(std::string(what) + (long_number ? ", nlohmann-json" : ", simdjson"));
            fresh_dir();
            json j = save_with_backup();
            if (long_number) j["from_later"] = "@long@";
            std::string text = splice(j, "@long@", "123456789012345678901234567890");
            text.insert(1, extra);
            write(save_path(), text);

            Game& g = start_game();
            EXPECT_EQ(state_of(g).credits, 4242);
            EXPECT_EQ(read(kept_one()), text);
            ASSERT_FALSE(g.pending_notes().empty());
            EXPECT_EQ(g.pending_notes()[0].rfind("Your save file could not be read", 0), 0u);
            ASSERT_TRUE(g.save_game());
            EXPECT_EQ(saved()["version"], Game::SAVE_VERSION);
        }
    }
}

// Records sharing an id: every operation by id would reach the first alone, and the others could
// never be sold, placed or run. The later ones get ids of their own, whatever named the id keeps
// naming the first, nothing is lost, and the player is told so.
TEST_F(HostileSaveTest, RepeatedIdsOnLoadBecomeUniqueAndNothingIsLost) {
    json j = save_with_backup();
    json& items = j["items"];
    const std::string knife = j["equip"]["weapon"];
    json twin = items[0];
    ASSERT_EQ(twin["uid"], knife);
    twin["name"] = "Second Knife";
    items.push_back(twin);
    const json harvester = {{"uid", "h70"}, {"name", "A"}, {"spawn", "r1"}};
    j["harvesters"] = json::array({harvester, harvester});
    j["harvesters"][1]["name"] = "B";
    const json factory = {{"uid", "f71"}, {"bp", "b72"}};
    j["factories"] = json::array({factory, factory});
    j["blueprints"] =
        json::array({{{"id", "b72"}, {"name", "First"}}, {{"id", "b72"}, {"name", "Second"}}});
    write(save_path(), j.dump());

    Game& g = start_game();
    const GameState& s = state_of(g);
    EXPECT_EQ(s.items.size(), items.size());
    ASSERT_EQ(s.harvesters.size(), 2u);
    ASSERT_EQ(s.factories.size(), 2u);
    ASSERT_EQ(s.blueprints.size(), 2u);
    std::set<std::string> ids;
    for (const auto& it : s.items) EXPECT_TRUE(ids.insert(it.uid).second) << it.uid;
    for (const auto& h : s.harvesters) EXPECT_TRUE(ids.insert(h.uid).second) << h.uid;
    for (const auto& f : s.factories) EXPECT_TRUE(ids.insert(f.uid).second) << f.uid;
    for (const auto& b : s.blueprints) EXPECT_TRUE(ids.insert(b.id).second) << b.id;
    // The first of each keeps its id, and what named it names it still.
    EXPECT_EQ(s.equip.at("weapon"), knife);
    EXPECT_EQ(find_by_uid(s.items, knife)->name, items[0]["name"]);
    EXPECT_EQ(s.harvesters[0].uid, "h70");
    EXPECT_EQ(s.harvesters[0].name, "A");
    EXPECT_EQ(s.factories[0].uid, "f71");
    EXPECT_EQ(s.blueprints[0].id, "b72");
    EXPECT_EQ(s.blueprints[0].name, "First");
    EXPECT_EQ(s.factories[1].bp, "b72");
    // New ids come from the counter, above everything in the save.
    for (const std::string& id :
         {s.items.back().uid, s.harvesters[1].uid, s.factories[1].uid, s.blueprints[1].id})
        EXPECT_LT(id_number(id), s.next_id) << id;
    ASSERT_EQ(g.pending_notes().size(), 1u);
    EXPECT_EQ(g.pending_notes()[0],
              "Your save held 4 records with the same id as another. Each now has an id of its "
              "own; nothing was lost.");
    EXPECT_TRUE(starting(dir, "ferrovane_save.json.bad-").empty());

    // Saved so, the game loads as it is from then on.
    Game& again = restart_after(1.0);
    EXPECT_TRUE(again.pending_notes().empty());
    EXPECT_EQ(state_of(again).items.size(), items.size());
}

// Below 1 the clock barely moves and the stalled-frame catch-up reports an absence every five
// seconds; far above 360 it runs past any time a double can count in seconds.
TEST_F(HostileSaveTest, ASpeedTheGameNeverOffersLoadsAsOne) {
    const std::pair<double, double> cases[] = {
        {0.0, 1.0}, {-2.0, 1.0},    {1e-300, 1.0},
        {0.5, 1.0}, {361.0, 1.0},   {555555555555555.0, 1.0},
        {4.0, 4.0}, {360.0, 360.0},
    };
    for (const auto& [stored, loaded] : cases) {
        SCOPED_TRACE(stored);
        fresh_dir();
        start_game();
        game.reset();
        json j = saved();
        j["time_scale"] = stored;
        write(save_path(), j.dump());
        Game& g = start_game();
        EXPECT_DOUBLE_EQ(state_of(g).time_scale, loaded);
        EXPECT_TRUE(starting(dir, "ferrovane_save.json.bad-").empty());
    }

    fresh_dir();
    start_game();
    game.reset();
    json j = saved();
    j["time_scale"] = 0.0;
    write(save_path(), j.dump());
    Game& g = start_game();
    int notices = 0;
    auto conn = g.notify.connect([&](const std::string&) { ++notices; });
    const double t0 = g.gt();
    for (int i = 0; i < 30 * 60; ++i) {
        clock += 1.0 / 60.0;
        g.frame(1.0 / 60.0);
    }
    EXPECT_EQ(notices, 0);
    EXPECT_NEAR(g.gt() - t0, 30.0, 1.5);
}

TEST_F(HostileSaveTest, TheClockTakesOnlyRealSpansAheadAndOfferedSpeeds) {
    Game& g = start_game();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double dt : {std::nan(""), inf, -inf, 0.0, -5.0, -1e308}) {
        SCOPED_TRACE(dt);
        const double t0 = g.gt();
        const double hp = state_of(g).player.hp;
        g.advance(dt);
        EXPECT_EQ(g.gt(), t0);
        EXPECT_EQ(state_of(g).player.hp, hp);
    }
    g.advance(2.0);
    EXPECT_DOUBLE_EQ(g.gt(), 2.0);

    for (const double scale : {std::nan(""), inf, 0.0, -1.0, 0.5, 361.0}) {
        SCOPED_TRACE(scale);
        g.set_time_scale(scale);
        EXPECT_DOUBLE_EQ(state_of(g).time_scale, 1.0);
    }
}

// The seeds of the save fuzzer and every save that once broke the game pass its check in the
// ordinary run: a start on them neither crashes nor leaves anything that does not load back.
TEST_F(HostileSaveTest, SeedAndRegressionSavesPassTheFuzzersCheck) {
    int files = 0;
    for (const char* sub : {"corpus", "regressions"}) {
        for (const auto& e : fs::directory_iterator(fs::path(FERROVANE_FUZZ_DIR) / sub)) {
            SCOPED_TRACE(e.path().string());
            ++files;
            EXPECT_EQ(roundtrip::check(shared_db(), dir / "check", read(e.path())), "");
        }
    }
    EXPECT_GT(files, 0);
}
