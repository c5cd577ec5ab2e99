#pragma once
// One way for every benchmark to make a Game, as the tests have one: the shared tables, a scratch
// save folder removed afterwards, a fixed seed, a wall clock the benchmark moves by hand and a log
// that keeps quiet. The mutable state is reached through the tests' access struct. A large game
// (a thousand items, three hundred deposits, five hundred harvesters, times a scale) is made here
// too, for the save, load and start-up benchmarks.

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../tests/model/game_access.h"
#include "model/db.h"
#include "model/game.h"

inline const DB& bench_db() {
    static const DB db;
    return db;
}

struct BenchGame {
    // `wall_clock` keeps the real clock, for benchmarks of a running window.
    explicit BenchGame(const std::string& name, uint64_t seed = 7, bool wall_clock = false) {
        dir = std::filesystem::temp_directory_path() / ("ferrovane_bench_" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        opts.save_path = (dir / Game::SAVE_NAME).string();
        opts.seed = seed;
        if (!wall_clock) opts.clock = [this] { return clock; };
        opts.log = [](const std::string&, const std::string&) {};
        game = std::make_unique<Game>(bench_db(), opts);
    }
    ~BenchGame() {
        game.reset();
        std::filesystem::remove_all(dir);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    Game& g() { return *game; }
    GameState& state() { return state_of(*game); }

    std::filesystem::path dir;
    double clock = 1.8e9;
    GameOptions opts;
    std::unique_ptr<Game> game;
};

// Fills a game with `scale` times 1000 items (gear of every basic kind, harvesters, crafted
// components with properties), 300 deposits and 500 harvesters standing on them, as a long game
// would hold.
inline void make_large_state(Game& g, int scale = 1) {
    GameState& s = state_of(g);
    std::mt19937_64 rnd(17 + scale);
    const std::vector<std::string> classes = [&] {
        std::vector<std::string> out;
        for (const auto& [id, c] : g.db.CLASSES)
            if (!c.attrs.empty() && g.db.TOOLS.count(g.db.tool_of(id))) out.push_back(id);
        return out;
    }();
    while (s.spawns.size() < std::size_t{300} * static_cast<std::size_t>(scale)) {
        const std::string& planet = g.db.PLANET_ORDER[rnd() % g.db.PLANET_ORDER.size()];
        const ResourceSpawn sp =
            g.world.create_spawn(planet, classes[rnd() % classes.size()], true);
        if (sp.id.empty()) continue;
        // Long-lived, so a catch-up of days still finds them and the harvesters keep working.
        s.spawns[sp.id].end = g.gt() + 2.0e6;
        s.inventory[sp.id] = static_cast<int>(rnd() % 4000);
    }
    std::vector<const ResourceSpawn*> spawns;
    for (const auto& [id, sp] : s.spawns)
        if (g.db.TOOLS.count(g.db.tool_of(sp.cls))) spawns.push_back(&sp);

    const char* gear[] = {"knife",   "carbine",   "club",        "pistol",      "stim",
                          "torpedo", "field_cap", "work_gloves", "trail_boots", "canvas_pants"};
    for (int i = 0; i < 1000 * scale; ++i) {
        Item it;
        switch (i % 4) {
            case 0:
                it = g.market.make_basic_gear(gear[rnd() % std::size(gear)]);
                break;
            case 1:
                it = g.harvesting.make_basic_harvester(
                    g.db.tool_of(spawns[rnd() % spawns.size()]->cls));
                break;
            default:
                it.name = "Alloy Plate " + std::to_string(i);
                it.schem = "alloy_plate";
                it.kind = ItemKind::component;
                it.props = {{"hardness", 0.1 * static_cast<double>(rnd() % 900)},
                            {"mass", 0.37 * static_cast<double>(rnd() % 100)},
                            {"temper", 0.5}};
                it.quality = static_cast<double>(rnd() % 1000) / 1000.0;
                it.value = static_cast<int>(rnd() % 5000);
                it.count = 1 + static_cast<int>(rnd() % 20);
        }
        it.uid = g.new_id("i");
        s.items.push_back(std::move(it));
    }
    for (int i = 0; i < 500 * scale; ++i) {
        const ResourceSpawn& sp = *spawns[rnd() % spawns.size()];
        const Item it = g.harvesting.make_basic_harvester(g.db.tool_of(sp.cls));
        Harvester h;
        h.uid = g.new_id("h");
        h.item = it;
        h.name = it.name;
        h.tool = it.tool;
        h.ber = 4 + static_cast<int>(rnd() % 9);
        h.hopper_cap = 5000;
        h.planet = sp.planet;
        h.x = static_cast<double>(rnd() % 12000) - 6000.0;
        h.y = static_cast<double>(rnd() % 12000) - 6000.0;
        h.spawn = sp.id;
        h.conc = 20.0 + static_cast<double>(rnd() % 7000) / 100.0;
        h.hopper = static_cast<double>(rnd() % 400) / 3.0;
        h.power = 20000.0;
        h.maint = 20000.0;
        h.status = HarvesterStatus::operating;
        s.harvesters.push_back(std::move(h));
    }
}

// A stack of `units` of a made-up deposit of `cls` on the current planet that lasts for ever, with
// middling attributes.
inline std::string add_stack(Game& g, const std::string& cls, int units) {
    ResourceSpawn sp;
    sp.id = g.new_id("r");
    sp.name = "Bench " + sp.id;
    sp.cls = cls;
    sp.planet = g.world.planet();
    sp.attrs = {{"OQ", 500}, {"UT", 500}, {"PE", 500}, {"CD", 500}, {"DR", 500}};
    sp.start = 0.0;
    sp.end = 1e12;
    state_of(g).spawns[sp.id] = sp;
    state_of(g).inventory[sp.id] = units;
    return sp.id;
}

// The first spawnable class that fits a slot's class.
inline std::string leaf_of(const Game& g, const std::string& cls) {
    for (const auto& [id, c] : g.db.CLASSES)
        if (!c.tool.empty() && g.db.class_is(id, cls)) return id;
    return cls;
}

// A basic harvester of `tool` on the first patch of live deposit `sp`, operating at `conc`; the
// caller gives it its supplies and hopper.
inline Harvester basic_harvester_on(Game& g, const std::string& planet, const std::string& tool,
                                    const ResourceSpawn& sp, double conc) {
    Harvester h;
    h.uid = g.new_id("h");
    h.item = g.harvesting.make_basic_harvester(tool);
    h.name = h.item.name;
    h.tool = tool;
    h.ber = h.item.ber;
    h.hopper_cap = h.item.hopper_cap;
    h.planet = planet;
    h.x = sp.blobs.front()[0];
    h.y = sp.blobs.front()[1];
    h.spawn = sp.id;
    h.conc = conc;
    h.status = HarvesterStatus::operating;
    return h;
}

// `n` harvesters on the game's live deposits, drawn from a fixed seed, each with `supplies` of
// power and maintenance and a hopper of `hopper_cap`: the network the catch-up benchmarks run.
inline void add_harvester_network(Game& g, int n, int hopper_cap, double supplies) {
    std::vector<const ResourceSpawn*> live;
    for (const auto& [id, sp] : state_of(g).spawns)
        if (g.world.is_active(sp) && g.db.TOOLS.count(g.db.tool_of(sp.cls))) live.push_back(&sp);
    std::mt19937_64 rnd(5);
    std::vector<Harvester> hs;
    hs.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const ResourceSpawn& sp = *live[rnd() % live.size()];
        Item it = g.harvesting.make_basic_harvester(g.db.tool_of(sp.cls));
        Harvester h;
        h.uid = g.new_id("h");
        h.item = it;
        h.name = it.name;
        h.tool = it.tool;
        h.ber = 4 + static_cast<int>(rnd() % 9);
        h.hopper_cap = hopper_cap;
        h.planet = sp.planet;
        h.spawn = sp.id;
        h.conc = 20.0 + static_cast<double>(rnd() % 70);
        h.power = supplies;
        h.maint = supplies;
        h.status = HarvesterStatus::operating;
        hs.push_back(std::move(h));
    }
    auto& list = state_of(g).harvesters;
    list.insert(list.end(), std::make_move_iterator(hs.begin()), std::make_move_iterator(hs.end()));
}
