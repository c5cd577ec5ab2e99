#include "model/save_read.h"

#include <algorithm>
#include <set>
#include <vector>

#include "model/save_dom.h"

namespace {

// Thrown from inside the parser to stop it at the first container that is too deep, or at a key
// the save holds twice.
struct Refused {};

}  // namespace

std::optional<json> parse_save_json(std::string_view text) {
    std::set<std::string> top_keys;
    const json::parser_callback_t bound = [&top_keys](int depth, json::parse_event_t event,
                                                      json& parsed) {
        // `depth` counts the containers around the one that starts here.
        if ((event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start) &&
            depth >= MAX_SAVE_DEPTH)
            throw Refused{};
        if (event == json::parse_event_t::key && depth == 1 && parsed.is_string() &&
            !top_keys.insert(parsed.get<std::string>()).second)
            throw Refused{};
        return true;
    };
    try {
        json j = json::parse(text, bound, false);
        if (j.is_discarded()) return std::nullopt;
        return j;
    } catch (const Refused&) {
        return std::nullopt;
    }
}

namespace {

// A key the save's top level holds twice ("version" once as this version and once as another,
// after a hand edit): which one counts would depend on the parser, so the file is unusable.
bool repeats_a_top_key(const DomValue& j) {
    std::vector<std::string_view> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

}  // namespace

namespace {

// The game in a parsed save, when it is one of this version.
template <class V>
void read_state(const V& j, int version, SaveRead& out) {
    try {
        int64_t v = 0;
        if (auto it = find_key(j, "version")) v = as_int(*it, "version");
        out.newer = v > version;
        if (v != version) return;
        out.state = state_from_json(j);
        // The game writes its own version and no other.
        out.state->state.version = version;
    } catch (const SaveFormatError&) {
    } catch (const json::exception&) {
    }
}

}  // namespace

SaveRead read_save(const std::string& path, int version, const PlanetRead& planet_read,
                   const TextReader& read_text) {
    SaveRead out;
    const PathKind kind = SaveFile::kind(path);
    if (kind == PathKind::none) return out;
    out.present = true;
    if (kind == PathKind::other) {
        out.not_a_file = true;
        return out;
    }
    const auto text = read_text ? read_text(path) : SaveFile::read_text(path);
    if (!text) return out;
    // Most saves are read by simdjson, which parses many times faster. It refuses nesting well
    // short of MAX_SAVE_DEPTH, numbers beyond its types and anything else it cannot take; all of
    // that goes on to the reader below, whose rules decide what becomes of the file.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (!parser.allocate(text->size(), MAX_SAVE_DEPTH / 2) && !parser.parse(*text).get(root)) {
        const DomValue j(root);
        if (!j.is_object() || repeats_a_top_key(j)) return out;
        if (planet_read)
            if (auto planet = j.find("planet"); planet && planet->is_string())
                planet_read(planet->text());
        read_state(j, version, out);
        return out;
    }
    const std::optional<json> j = parse_save_json(*text);
    if (!j || !j->is_object()) return out;
    read_state(*j, version, out);
    return out;
}

namespace {

// One of the two files a start-up reads, and what became of it.
struct Candidate {
    LoadingWhat what = LoadingWhat::save;
    std::string path;
    // The last start crashed while reading it.
    bool crashed = false;
    // Present but not usable (or crashed).
    bool bad = false;
    bool not_a_file = false;
    bool newer = false;
    // Where it was moved aside; "" when it could not be moved.
    std::string kept;
};

std::string note_for(const Candidate& c, bool backup_loaded) {
    std::string note = c.crashed ? "The game closed while loading your save last time"
                       : c.newer ? "Your save file was written by a newer version of Ferrovane"
                                 : "Your save file could not be read";
    note += backup_loaded ? ", so the save before it was loaded." : ", so a new game was started.";
    if (!c.kept.empty())
        note +=
            (c.crashed ? " It was kept as " : " The unreadable file was kept as ") + c.kept + ".";
    else if (c.not_a_file)
        // Nothing can be saved over a folder, so the player has to know where it is.
        note +=
            " It is not a file and could not be moved aside, so the game cannot be saved "
            "until " +
            c.path + " is moved or removed.";
    else
        note +=
            (c.crashed ? " It was kept as " : " The unreadable file was kept as ") + c.path + ".";
    return note;
}

}  // namespace

SaveLoad load_save_files(SaveFile& save, int version, long long stamp,
                         const PlanetRead& planet_read, const TextReader& read_text) {
    Candidate main, backup;
    main.what = LoadingWhat::save;
    main.path = save.path();
    backup.what = LoadingWhat::backup;
    backup.path = save.backup_path();
    if (auto mark = save.loading_mark()) {
        Candidate& c = *mark == LoadingWhat::backup ? backup : main;
        c.crashed = SaveFile::kind(c.path) != PathKind::none;
    }

    SaveLoad out;
    std::optional<LoadedState> loaded;
    for (Candidate* c : {&main, &backup}) {
        if (!c->crashed) {
            save.mark_loading(c->what);
            SaveRead r = read_save(c->path, version, planet_read, read_text);
            if (!r.present) continue;
            if (r.state) {
                loaded = std::move(r.state);
                break;
            }
            c->not_a_file = r.not_a_file;
            c->newer = r.newer;
        }
        // A file that cannot be used goes aside before anything new is written, so no later
        // save can replace it or make it the backup of a new game.
        c->bad = true;
        c->kept = save.move_aside(c->path, stamp);
    }

    // The player hears of the save they were playing; a backup alone is only told of when it
    // crashed the game, since only then did the player see anything happen.
    if (main.bad)
        out.note = note_for(main, loaded.has_value());
    else if (backup.crashed)
        out.note = note_for(backup, false);
    out.state = std::move(loaded);
    return out;
}
