// The game's state as a whole: starting, loading, migrating and saving it, and the two small
// stores of switches that live in it.

#include "model/game.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>
#include <utility>

#include "model/formats.h"
#include "model/numbers.h"
#include "model/save_read.h"

namespace {

const char* WELCOME_NOTE =
    "Welcome to Port Halvek, ferrovane. You start with an Ore Extractor, a Power Generator, a "
    "Survival Knife and a few Stimpacks.\n\n"
    "Deposits near towns are thin and the creatures tame - tap the planet name up top to open the "
    "map and head out into the wilds. Sell your goods to vendors in cities and villages.";

// The keys that a new game holds before migration fills in the rest.
const char* NEW_GAME_KEYS[] = {
    "version",   "planet",       "credits",     "game_time", "last_real", "time_scale",
    "pos",       "spawns",       "next_id",     "inventory", "items",     "harvesters",
    "factories", "blueprints",   "survey_xp",   "craft_xp",  "skills",    "cxp",
    "demand",    "demand_until", "last_survey", "names"};

uint64_t random_seed() {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

}  // namespace

Game::Game(const DB& db_, GameOptions opts)
    : db(db_),
      rng_(opts.seed ? *opts.seed : random_seed()),
      world(*this),
      items(*this),
      gear(*this),
      harvesting(*this),
      crafting(*this),
      factories(*this),
      market(*this),
      hunting(*this),
      space(*this),
      dev(*this),
      stats(*this),
      guide(*this),
      opts_(std::move(opts)),
      save_(opts_.save_path) {
    if (opts_.start) start();
}

Subsystem::Subsystem(Game& g) : game(g), db(g.db), s(g.s_), rng(g.rng_) {}

void Game::forget_kept() {
    harvesting.forget_links();
    gear.forget_maxima();
    market.forget_demand_slots();
}

void Subsystem::announce(Change kind) const {
    game.announce(kind);
}

void Subsystem::raise(GameEvent e) const {
    game.raise(e);
}

void Subsystem::hold_notices() const {
    game.hold_notices();
}

void Subsystem::release_notices() const {
    game.release_notices();
}

void Game::release_notices() {
    if (hold_ == 0 || --hold_ > 0) return;
    const ChangeSet held = std::exchange(held_, {});
    for (size_t i = 0; i < CHANGE_NAMES.size(); ++i) {
        const auto kind = static_cast<Change>(i);
        if (kind != Change::all && held.has(kind)) changed.emit(kind);
    }
    if (held.has(Change::all)) changed.emit(Change::all);
}

std::vector<std::string> Game::take_pending_notes() {
    return std::exchange(pending_notes_, {});
}

void Game::_log(const char* level, const std::string& line) const {
    if (opts_.log)
        opts_.log(level, line);
    else
        std::cerr << level << ": " << line << std::endl;
}

void Game::start() {
    // The loaded game is written out at once. A large game takes a while to save, so the writer's
    // thread does it while the window opens; the copy is taken here, before the player can change
    // anything, and lands before any later save (save_writer.h).
    if (load_game()) {
        s_.last_real = now();
        writer_.submit_loaded(s_);
        return;
    }
    new_game();
    save_.clear_loading_mark();
    // Told before the window can listen: shown with the start's notes.
    if (save_failing_) pending_notes_.push_back(save_failure_note_);
}

std::string Game::new_id(const std::string& prefix) {
    const int64_t n = s_.next_id;
    s_.next_id = sat_add<int64_t>(n, 1);
    return prefix + std::to_string(n);
}

void Game::new_game() {
    world.reset_spawn_check();

    GameState fresh;
    fresh.version = SAVE_VERSION;
    fresh.planet = "kessra";
    fresh.credits = 3000;
    fresh.game_time = 0.0;
    fresh.last_real = now();
    fresh.time_scale = 1.0;
    fresh.next_id = 1;
    fresh.survey_xp = 0;
    fresh.craft_xp = 0;
    fresh.skills = {"art_novice"};
    fresh.demand_until = 0.0;
    missing_.clear();
    for (const char* k : state_keys()) missing_.insert(k);
    for (const char* k : NEW_GAME_KEYS) missing_.erase(k);
    s_ = std::move(fresh);
    ++generation_;
    forget_kept();
    hunting.state_replaced();

    _migrate();

    for (const auto& planet : db.PLANET_ORDER) {
        Vec2 c = world.starport_center(planet);
        s_.pos[planet] = {c.x, c.y + 120.0};
    }
    world.ensure_spawns(true);
    market.roll_demand();
    items.add_item(harvesting.make_basic_harvester("mineral"), false);
    items.add_item(harvesting.make_basic_harvester("energy"), false);

    pending_notes_.push_back(WELCOME_NOTE);
    save_game();
    announce(Change::all);
}

void Game::_migrate() {
    if (!has("hunt_xp")) {
        s_.hunt_xp = 0;
        mark_present("hunt_xp");
    }
    if (!has("equip")) {
        s_.equip = {{"weapon", ""}, {"armor", ""}};
        mark_present("equip");
        const Item knife = items.add_item(market.make_basic_gear("knife"), false);
        s_.equip["weapon"] = knife.uid;
        Item stims = market.make_basic_gear("stim");
        stims.count = 5;
        items.add_item(stims, false);
    }
    for (const char* slot :
         {"scanner", "vehicle", "ship", "head", "shoulders", "hands", "legs", "feet"})
        if (!s_.equip.count(slot)) s_.equip[slot] = "";
    if (!has("player")) {
        mark_present("player");
        s_.player.hp = gear.max_hp();
        s_.player.action = gear.max_action();
    }
    if (!has("creatures")) {
        s_.creatures.clear();
        s_.creature_anchor.clear();
        s_.creature_until.clear();
        mark_present("creatures");
        mark_present("creature_anchor");
        mark_present("creature_until");
    }
    if (!has("kills")) {
        s_.kills = 0;
        mark_present("kills");
    }
    if (!has("settings")) {
        s_.settings = {{"auto_pickup", false}};
        mark_present("settings");
    }
    if (!has("space")) {
        s_.space = SpaceProgress{};
        mark_present("space");
    }
    if (!has("skills")) {
        s_.skills = {"art_novice"};
        mark_present("skills");
        // An older save kept its crafting experience per line; that map is kept as it is.
        if (!has("cxp")) {
            s_.cxp.clear();
            mark_present("cxp");
        }
        crafting._migrate_skills(level_for(has("craft_xp") ? s_.craft_xp : 0));
    }
    world.ensure_spawns(true);
}

void Game::_log_background_failures() {
    for (const std::string& result : writer_.take_results()) _saved(result);
}

namespace {

// Why a save failed, in the player's words. The reason ends with the system's text for it.
std::string save_failure_text(const std::string& error) {
    auto ends_with = [&](int code) {
        const std::string why = std::strerror(code);
        return error.size() >= why.size() &&
               error.compare(error.size() - why.size(), why.size(), why) == 0;
    };
    if (ends_with(ENOSPC) || ends_with(EDQUOT))
        return "Could not save: the disk is full. Your last save is safe; free some space and the "
               "game will save again.";
    if (ends_with(EROFS) || ends_with(EACCES) || ends_with(EPERM))
        return "Could not save: the save folder cannot be written to. Your last save is safe; "
               "the game will keep trying to save.";
    std::string why =
        error.substr(error.find(": ") == std::string::npos ? 0 : error.find(": ") + 2);
    if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    return "Could not save: " + why +
           ". Your last save is safe; the game will keep trying to save.";
}

}  // namespace

void Game::_saved(const std::string& error) {
    if (error.empty()) {
        if (std::exchange(save_failing_, false)) notify.emit(SAVE_WORKS_AGAIN);
        return;
    }
    _log("warning", "Could not save: " + error);
    // Told once, when saving stops working; every autosave tries again meanwhile.
    if (std::exchange(save_failing_, true)) return;
    save_failure_note_ = save_failure_text(error);
    notify.emit(save_failure_note_);
}

void Game::save_in_background() {
    s_.last_real = now();
    writer_.submit(s_);
}

bool Game::save_game() {
    writer_.wait();
    _log_background_failures();
    s_.last_real = now();
    std::string text;
    try {
        text = save_text(s_);
    } catch (const std::exception& e) {
        _saved(e.what());
        return false;
    }
    std::string error;
    const bool written = save_.write(text, error);
    _saved(error);
    return written;
}

bool Game::load_game() {
    writer_.wait();
    _log_background_failures();
    SaveLoad got = load_save_files(save_, SAVE_VERSION, static_cast<long long>(now()),
                                   opts_.planet_read, opts_.read_text);
    if (!got.note.empty()) pending_notes_.push_back(got.note);
    if (!got.state) {
        save_.clear_loading_mark();
        return false;
    }

    s_ = std::move(got.state->state);
    missing_ = std::move(got.state->missing);
    // Records sharing an id would all be reached as the first of them.
    if (const int renamed = make_ids_unique(s_); renamed > 0)
        pending_notes_.push_back(
            strf("Your save held %d %s with the same id as another. Each now has an id of its own; "
                 "nothing was lost.",
                 renamed, renamed == 1 ? "record" : "records"));
    ++generation_;
    forget_kept();
    hunting.state_replaced();
    world.reset_spawn_check();
    _migrate();
    catch_up(true);
    // Read, completed and caught up: the file has done all it can to the game (save_file.h).
    save_.clear_loading_mark();
    return true;
}

void Game::reset_game() {
    // A save under way would bring the old game back after the files are gone.
    writer_.wait();
    // Starting over forgets the old game's backup too, so it can never come back in place of the
    // new one.
    save_.remove();
    save_.remove_backup();
    pending_notes_.clear();
    world.reset_spawn_check();
    // How the player needs the game shown is not part of the game they leave behind.
    const std::optional<ViewSettings> view = s_.view;
    new_game();
    s_.view = view;
}

// ---- player settings ---------------------------------------------------------------------------

bool Game::setting(const std::string& name) const {
    auto it = s_.settings.find(name);
    return it != s_.settings.end() && it->second;
}

void Game::set_setting(const std::string& name, bool on) {
    mark_present("settings");
    s_.settings[name] = on;
    announce(Change::settings);
}

void Game::set_sound_settings(const SoundSettings& v) {
    SoundSettings kept = v;
    for (double* level : {&kept.master, &kept.effects, &kept.ambience})
        *level = std::isfinite(*level) ? std::clamp(*level, 0.0, 1.0) : 0.0;
    s_.sound = kept;
    announce(Change::settings);
}

ViewSettings Game::view_settings() const {
    return s_.view.value_or(ViewSettings{});
}

void Game::set_view_settings(ViewSettings v) {
    v.text_size = std::isfinite(v.text_size)
                      ? std::clamp(v.text_size, ViewSettings::MIN_TEXT, ViewSettings::MAX_TEXT)
                      : 1.0;
    if (v.palette != "contrast") v.palette = "standard";
    s_.view = v;
    announce(Change::settings);
}

// ---- developer settings
// --------------------------------------------------------------------------

namespace {

double dev_as_real(const DevValue& v) {
    if (std::holds_alternative<bool>(v)) return std::get<bool>(v) ? 1.0 : 0.0;
    return std::get<double>(v);
}

bool dev_as_bool(const DevValue& v) {
    if (std::holds_alternative<bool>(v)) return std::get<bool>(v);
    return std::get<double>(v) != 0.0;
}

}  // namespace

// The stored value of a setting, or its default while the save holds none.
const DevValue& Game::_dev_value(DevKey key) const {
    if (s_.dev) {
        auto it = s_.dev->find(std::string(dev_key_name(key)));
        if (it != s_.dev->end()) return it->second;
    }
    return DEV_KEYS[static_cast<size_t>(key)].fallback;
}

double Game::dev_f(DevKey key) const {
    return dev_as_real(_dev_value(key));
}

bool Game::dev_on(DevKey key) const {
    return dev_as_bool(_dev_value(key));
}

void Game::dev_set(DevKey key, DevValue value) {
    // A multiplier stays within what a save keeps, so the game saved is the game loaded.
    if (auto* m = std::get_if<double>(&value)) {
        if (std::isnan(*m)) return;
        *m = std::clamp(*m, 0.0, MAX_DEV_MULT);
    }
    if (!s_.dev) s_.dev.emplace();
    (*s_.dev)[std::string(dev_key_name(key))] = value;
    announce(Change::all);
}

bool Game::dev_active() const {
    if (!s_.dev) return false;
    for (const auto& [key, def] : DEV_KEYS) {
        auto it = s_.dev->find(std::string(key));
        if (it == s_.dev->end()) continue;
        if (std::holds_alternative<bool>(def)) {
            if (dev_as_bool(it->second) != std::get<bool>(def)) return true;
        } else if (dev_as_real(it->second) != std::get<double>(def)) {
            return true;
        }
    }
    return false;
}

void Game::dev_reset() {
    s_.dev.emplace();
    announce(Change::all);
}
