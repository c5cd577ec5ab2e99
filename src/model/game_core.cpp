// The game's state as a whole: starting, loading, migrating and saving it, and the two small
// stores of switches that live in it.

#include <cstdio>
#include <iostream>
#include <random>

#include "model/game.h"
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
      rng(opts.seed ? *opts.seed : random_seed()),
      opts_(std::move(opts)),
      save_(opts_.save_path) {
    if (opts_.start) start();
}

void Game::_log(const char* level, const std::string& line) const {
    if (opts_.log)
        opts_.log(level, line);
    else
        std::cerr << level << ": " << line << std::endl;
}

void Game::start() {
    // The loaded game is written out at once: until a start has loaded and saved, the load mark
    // stays, so a file that crashes the game in either is kept aside at the next start. A save
    // that fails without a crash (a full disk) proves as much, so the mark goes either way.
    if (load_game())
        save_game();
    else
        new_game();
    save_.clear_loading_mark();
}

std::string Game::_new_id(const std::string& prefix) {
    const int64_t n = s.next_id;
    s.next_id = sat_add<int64_t>(n, 1);
    return prefix + std::to_string(n);
}

void Game::new_game() {
    _next_spawn_check = -1.0;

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
    for (const char* k : STATE_KEYS) fresh.missing.insert(k);
    for (const char* k : NEW_GAME_KEYS) fresh.missing.erase(k);
    s = std::move(fresh);
    ++generation;

    _migrate();

    for (const auto& planet : db.PLANET_ORDER) {
        Vec2 c = starport_center(planet);
        s.pos[planet] = {c.x, c.y + 120.0};
    }
    ensure_spawns(true);
    roll_demand();
    add_item(make_basic_harvester("mineral"), false);
    add_item(make_basic_harvester("energy"), false);

    pending_notes.push_back(WELCOME_NOTE);
    save_game();
    announce("all");
}

void Game::_migrate() {
    if (!s.has("hunt_xp")) {
        s.hunt_xp = 0;
        s.mark_present("hunt_xp");
    }
    if (!s.has("equip")) {
        s.equip = {{"weapon", ""}, {"armor", ""}};
        s.mark_present("equip");
        const Item knife = add_item(make_basic_gear("knife"), false);
        s.equip["weapon"] = knife.uid;
        Item stims = make_basic_gear("stim");
        stims.count = 5;
        add_item(stims, false);
    }
    for (const char* slot :
         {"scanner", "vehicle", "ship", "head", "shoulders", "hands", "legs", "feet"})
        if (!s.equip.count(slot)) s.equip[slot] = "";
    if (!s.has("player")) {
        s.mark_present("player");
        s.player.hp = max_hp();
        s.player.action = max_action();
    }
    if (!s.has("creatures")) {
        s.creatures.clear();
        s.creature_anchor.clear();
        s.creature_until.clear();
        s.mark_present("creatures");
        s.mark_present("creature_anchor");
        s.mark_present("creature_until");
    }
    if (!s.has("kills")) {
        s.kills = 0;
        s.mark_present("kills");
    }
    if (!s.has("settings")) {
        s.settings = {{"auto_pickup", false}};
        s.mark_present("settings");
    }
    if (!s.has("space")) {
        s.space = SpaceProgress{};
        s.mark_present("space");
    }
    if (!s.has("skills")) {
        s.skills = {"art_novice"};
        s.mark_present("skills");
        // An older save kept its crafting experience per line; that map is kept as it is.
        if (!s.has("cxp")) {
            s.cxp.clear();
            s.mark_present("cxp");
        }
        _migrate_skills(level_for(s.has("craft_xp") ? s.craft_xp : 0));
    }
    ensure_spawns(true);
}

bool Game::save_game() {
    s.last_real = now();
    std::string text;
    try {
        text = to_json(s).dump();
    } catch (const std::exception& e) {
        _log("warning", std::string("Could not save: ") + e.what());
        return false;
    }
    std::string error;
    if (!save_.write(text, error)) {
        _log("warning", "Could not save: " + error);
        return false;
    }
    return true;
}

bool Game::load_game() {
    SaveLoad got = load_save_files(save_, SAVE_VERSION, static_cast<long long>(now()));
    if (!got.note.empty()) pending_notes.push_back(got.note);
    if (!got.state) return false;

    s = std::move(*got.state);
    // A speed the game never offers would stall the clock or run it past any sensible time.
    if (!(s.time_scale >= MIN_TIME_SCALE && s.time_scale <= MAX_TIME_SCALE)) s.time_scale = 1.0;
    ++generation;
    _next_spawn_check = -1.0;
    _migrate();
    _catch_up(true);
    return true;
}

void Game::reset_game() {
    // Starting over forgets the old game's backup too, so it can never come back in place of the
    // new one.
    save_.remove();
    save_.remove_backup();
    pending_notes.clear();
    _next_spawn_check = -1.0;
    new_game();
}

// ---- player settings ---------------------------------------------------------------------------

bool Game::setting(const std::string& name) const {
    auto it = s.settings.find(name);
    return it != s.settings.end() && it->second;
}

void Game::set_setting(const std::string& name, bool on) {
    s.mark_present("settings");
    s.settings[name] = on;
    announce("settings");
}

// ---- developer settings
// --------------------------------------------------------------------------

const std::map<std::string, DevValue>& Game::DEV_DEFAULTS() {
    static const std::map<std::string, DevValue> d = {
        {"xp_mult", 1.0},       {"harvest_mult", 1.0},   {"maint_mult", 1.0},
        {"power_mult", 1.0},    {"sample_mult", 1.0},    {"factory_mult", 1.0},
        {"price_mult", 1.0},    {"damage_mult", 1.0},    {"god_mode", false},
        {"one_hit", false},     {"lucky_craft", false},  {"sure_sample", false},
        {"free_travel", false}, {"instant_trek", false}, {"vendors_anywhere", false},
        {"free_buy", false}};
    return d;
}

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

double Game::dev_f(const std::string& key) const {
    if (s.dev) {
        auto it = s.dev->find(key);
        if (it != s.dev->end()) return dev_as_real(it->second);
    }
    auto d = DEV_DEFAULTS().find(key);
    return d == DEV_DEFAULTS().end() ? 0.0 : dev_as_real(d->second);
}

bool Game::dev_on(const std::string& key) const {
    if (s.dev) {
        auto it = s.dev->find(key);
        if (it != s.dev->end()) return dev_as_bool(it->second);
    }
    auto d = DEV_DEFAULTS().find(key);
    return d != DEV_DEFAULTS().end() && dev_as_bool(d->second);
}

void Game::dev_set(const std::string& key, DevValue value) {
    // Only the known keys are ever stored.
    if (!DEV_DEFAULTS().count(key)) return;
    if (!s.dev) s.dev.emplace();
    (*s.dev)[key] = value;
    announce("all");
}

bool Game::dev_active() const {
    if (!s.dev) return false;
    for (const auto& [key, def] : DEV_DEFAULTS()) {
        auto it = s.dev->find(key);
        if (it == s.dev->end()) continue;
        if (std::holds_alternative<bool>(def)) {
            if (dev_as_bool(it->second) != std::get<bool>(def)) return true;
        } else if (dev_as_real(it->second) != std::get<double>(def)) {
            return true;
        }
    }
    return false;
}

void Game::dev_reset() {
    s.dev.emplace();
    announce("all");
}
