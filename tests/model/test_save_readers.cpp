// A save is parsed by simdjson when it can be, and by nlohmann-json otherwise; the same records
// are read from either. Every save of the test data must come out the same from both: the same
// state, the same keys found missing, the same files refused. And the bytes a start reads ahead
// of its load mark are only taken while the file is still the one they came from.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/save_dom.h"
#include "model/save_file.h"
#include "model/save_read.h"
#include "model/save_writer.h"
#include "save_files.h"

namespace {

namespace fs = std::filesystem;

// The state a reader makes of a text, as the save it would write, or why it refused it.
template <class Parse>
std::string read_with(const std::string& text, Parse parse) {
    try {
        LoadedState got = parse(text);
        std::string missing;
        for (const std::string& k : got.missing) missing += k + " ";
        return save_text(got.state) + "\nmissing: " + missing;
    } catch (const SaveFormatError& e) {
        return std::string("refused: ") + e.what();
    }
}

// The two readers, from a text to the state it loads: nlohmann-json's tree and simdjson's.
LoadedState by_tree(const std::string& text) {
    return state_from_json(*parse_save_json(text));
}

LoadedState by_dom(const std::string& text) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    EXPECT_FALSE(parser.parse(text).get(root));
    return state_from_json(DomValue(root));
}

std::vector<fs::path> saves() {
    std::vector<fs::path> out{fs::path(FERROVANE_TEST_DATA) / "rich_save.json"};
    for (const char* sub : {"corpus", "regressions"})
        for (const auto& e : fs::directory_iterator(fs::path(FERROVANE_FUZZ_DIR) / sub))
            out.push_back(e.path());
    return out;
}

TEST(SaveReaders, BothParsersReadEverySaveAlike) {
    for (const fs::path& path : saves()) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = save_files::read(path);
        EXPECT_EQ(read_with(text, by_dom), read_with(text, by_tree));
    }
}

// A hand-edited save may list a deposit's attributes in any order, and a code twice. Either
// parser reads them into code order with the last value of a code, so the game saves the same
// file as from the tidy text.
TEST(SaveReaders, AttributesOfAnyOrderComeOutInCodeOrder) {
    const std::string tidy = save_files::read(fs::path(FERROVANE_TEST_DATA) / "rich_save.json");
    const std::string attrs =
        R"("attrs":{"CD":848,"DR":624,"HR":765,"MA":629,"OQ":636,"SR":342,"UT":747})";
    const std::string edited_attrs =
        R"("attrs":{"UT":747,"OQ":1,"SR":342,"CD":848,"OQ":636,"DR":624,"HR":765,"MA":629})";
    const auto at = tidy.find(attrs);
    ASSERT_NE(at, std::string::npos);
    std::string edited = tidy;
    edited.replace(at, attrs.size(), edited_attrs);

    const std::string want = read_with(tidy, by_tree);
    ASSERT_EQ(want.rfind("refused", 0), std::string::npos) << want;
    EXPECT_EQ(read_with(edited, by_tree), want);
    EXPECT_EQ(read_with(edited, by_dom), want);
    // In the record itself too, where a value is looked up by its code.
    const AttrValues tidy_attrs = by_tree(tidy).state.spawns.at("r10").attrs;
    for (const AttrValues& got : {by_tree(edited).state.spawns.at("r10").attrs,
                                  by_dom(edited).state.spawns.at("r10").attrs}) {
        EXPECT_EQ(got, tidy_attrs);
        EXPECT_EQ(got.at("OQ"), 636);
    }
}

// Texts the fast parser refuses (nesting near the bound, numbers beyond 64 bits) still load
// through the other, as they did before it.
TEST(SaveReaders, WhatTheFastParserRefusesIsLeftToTheOther) {
    const std::string text = save_files::read(fs::path(FERROVANE_TEST_DATA) / "rich_save.json");
    json j = json::parse(text);
    const std::string deep(MAX_SAVE_DEPTH - 2, '[');
    const struct {
        const char* what;
        std::string raw;
    } cases[] = {
        {"a list nested near the bound", deep + std::string(MAX_SAVE_DEPTH - 2, ']')},
        {"an integer beyond 64 bits", "123456789012345678901234567890"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        j["from_later"] = "MARK";
        const std::string with = save_files::splice(j, "MARK", c.raw);
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        ASSERT_TRUE(parser.allocate(with.size(), MAX_SAVE_DEPTH / 2) ||
                    parser.parse(with).get(root));

        const fs::path dir = fs::temp_directory_path() / "ferrovane_test_readers";
        fs::remove_all(dir);
        fs::create_directories(dir);
        save_files::write(dir / "save.json", with);
        const SaveRead r = read_save((dir / "save.json").string(), 1);
        fs::remove_all(dir);
        ASSERT_TRUE(r.state.has_value());
        EXPECT_TRUE(r.state->state.extra.contains("from_later"));
    }
}

// The start reads the save's bytes before the load mark is set; what is at the path by the time
// the load reads it is what the load must get, or a save written meanwhile (another copy of the
// game, the player restoring a file) would be lost under the old one.
TEST(SaveReaders, BytesReadAheadAreTakenOnlyFromTheSameUnchangedFile) {
    const fs::path dir = fs::temp_directory_path() / "ferrovane_test_read_ahead";
    const std::string path = (dir / "save.json").string();
    const std::string before = R"({"credits":1})";
    const struct {
        const char* what;
        // Done to the folder after the bytes are read ahead; returns the path the load reads.
        std::string (*change)(const fs::path& dir);
        bool taken;
    } cases[] = {
        {"nothing changed", [](const fs::path& d) { return (d / "save.json").string(); }, true},
        {"the backup is read instead",
         [](const fs::path& d) {
             save_files::write(d / "save.json.bak", R"({"credits":1})");
             return (d / "save.json.bak").string();
         },
         false},
        {"a file of the same length renamed over it",
         [](const fs::path& d) {
             save_files::write(d / "new.json", R"({"credits":2})");
             fs::rename(d / "new.json", d / "save.json");
             return (d / "save.json").string();
         },
         false},
        {"written over in place",
         [](const fs::path& d) {
             save_files::write(d / "save.json", R"({"credits":22})");
             return (d / "save.json").string();
         },
         false},
        {"removed",
         [](const fs::path& d) {
             fs::remove(d / "save.json");
             return (d / "save.json").string();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        save_files::write(path, before);
        SaveFile::TextAhead ahead = SaveFile::read_ahead(path);
        ASSERT_EQ(ahead.text, before);
        const std::string read = c.change(dir);
        const std::optional<std::string> got = SaveFile::take_ahead(std::move(ahead), read);
        if (c.taken) {
            EXPECT_EQ(got, before);
            // Taken once: a second load reads the file again.
            // NOLINTNEXTLINE(bugprone-use-after-move): what a spent read-ahead gives is the point
            EXPECT_EQ(SaveFile::take_ahead(std::move(ahead), read), std::nullopt);
        } else {
            EXPECT_EQ(got, std::nullopt);
        }
    }
    // Nothing is read ahead of what is not a file.
    fs::remove_all(dir);
    fs::create_directories(dir / "save.json");
    EXPECT_EQ(SaveFile::read_ahead(path).text, std::nullopt);
    fs::remove_all(dir);
}

}  // namespace
