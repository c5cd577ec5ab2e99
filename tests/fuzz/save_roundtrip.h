#pragma once
// The check that every hostile save must pass, shared by the fuzzer and the ordinary test run:
// the bytes are put where the save belongs, a game starts on them (loading them, or keeping them
// aside and starting anew) and saves, and a second start loads that save back. Nothing may crash,
// the second start must find a usable save and nothing to keep aside, and it must hold the very
// state the first one saved.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "model/db.h"
#include "model/game.h"

namespace roundtrip {

// One wall-clock second for every reading, so the two starts see the same time and the second
// replays no absence.
constexpr double CLOCK = 1.8e9;

inline GameOptions options(const std::filesystem::path& dir) {
    GameOptions o;
    o.save_path = (dir / Game::SAVE_NAME).string();
    o.seed = 99;
    o.clock = [] { return CLOCK; };
    o.log = [](const std::string&, const std::string&) {};
    return o;
}

inline bool anything_kept_aside(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().find(".bad-") != std::string::npos) return true;
    return false;
}

// "" when every step held, else what went wrong. `dir` is emptied first and used as the save
// folder.
inline std::string check(const DB& db, const std::filesystem::path& dir, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    {
        std::ofstream out(dir / Game::SAVE_NAME, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    json first;
    {
        // The start-up writes what it loaded (or the new game it began) at once.
        Game g(db, options(dir));
        first = to_json(g.state());
    }
    // What the first start kept aside is not the second start's business.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().find(".bad-") != std::string::npos)
            std::filesystem::remove_all(e.path(), ec);

    Game again(db, options(dir));
    if (anything_kept_aside(dir)) return "the first start's save could not be loaded";
    if (!again.pending_notes().empty()) return "the second start said: " + again.pending_notes()[0];
    const json second = to_json(again.state());
    if (second != first) {
        std::string diff = json::diff(first, second).dump();
        if (diff.size() > 600) diff.resize(600);
        return "the save did not load back as it was written: " + diff;
    }
    return "";
}

}  // namespace roundtrip
