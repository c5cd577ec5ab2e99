// Resource spawns: how deposits come into being, how strong they are across the map, and how
// ended ones are replaced and finally forgotten.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "model/formats.h"
#include "model/game.h"

std::string Game::_make_name() {
    for (int attempt = 0; attempt < 40; ++attempt) {
        const int syllables = static_cast<int>(rng.randint(2, 3));
        std::string name;
        for (int i = 0; i < syllables; ++i) {
            name += rng.choice(db.ONSETS);
            name += rng.choice(db.VOWELS);
            // The last syllable always closes; a coda can still be empty.
            if (i == syllables - 1 || rng.chance(0.3)) name += rng.choice(db.CODAS);
        }
        name += rng.choice(db.SUFFIXES);
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (name.size() < 5 || name.size() > 12) continue;
        if (std::find(s.names.begin(), s.names.end(), name) != s.names.end()) continue;
        s.names.push_back(name);
        if (s.names.size() > NAMES_KEPT) s.names.erase(s.names.begin());
        return name;
    }
    return "Spawn" + std::to_string(s.next_id);
}

double Game::spawn_lifetime(const std::string& cls) {
    const auto& tiers = db.is_creature_res(cls) ? db.CREATURE_LIFE_TIERS : db.SPAWN_LIFE_TIERS;
    double r = rng.random();
    for (const auto& tier : tiers) {
        if (r < tier.prob) return rng.uniform(tier.lo_h, tier.hi_h) * 3600.0;
        r -= tier.prob;
    }
    // Only rounding leaves r past the last tier.
    return rng.uniform(tiers.back().lo_h, tiers.back().hi_h) * 3600.0;
}

ResourceSpawn Game::create_spawn(const std::string& planet, const std::string& cls, bool initial) {
    auto c = db.CLASSES.find(cls);
    // Only a leaf class on a real planet makes a deposit; anything else would be a spawn that no
    // list shows and no cleanup can explain.
    if (!db.PLANETS.count(planet) || c == db.CLASSES.end() || c->second.attrs.empty()) return {};

    ResourceSpawn sp;
    sp.cls = cls;
    sp.planet = planet;
    const bool great = rng.chance(0.12);
    for (const auto& [code, range] : c->second.attrs) {
        const double t = great ? rng.uniform(0.55, 1.0) : rng.random();
        sp.attrs[code] = static_cast<int>(round_int(range.low + (range.high - range.low) * t));
    }

    const double life = spawn_lifetime(cls);
    sp.start = gt();
    // Spawns made together start partway through their lives so they don't all end at once.
    if (initial) sp.start -= rng.uniform(0.0, 0.7) * life;
    sp.end = sp.start + life;

    const int blobs = static_cast<int>(rng.randint(4, 8));
    const double reach = 0.9 * MAP_HALF;
    for (int i = 0; i < blobs; ++i) {
        const double bx = rng.uniform(-reach, reach);
        const double by = rng.uniform(-reach, reach);
        const double r = rng.uniform(250.0, 1100.0);
        // The first hotspot is always a rich one, so every spawn is worth finding.
        const double peak = i == 0 ? rng.uniform(70.0, 100.0) : rng.uniform(25.0, 85.0);
        sp.blobs.push_back({bx, by, r, peak});
    }
    sp.seed = static_cast<int>(rng.randint(0, 9999));

    sp.id = _new_id("r");
    sp.name = _make_name();
    s.spawns[sp.id] = sp;
    return sp;
}

bool Game::ensure_spawns(bool initial) {
    // Live spawns per planet and class; the earliest end tells the clock when to look again.
    std::map<std::string, std::map<std::string, int>> live;
    double earliest = std::numeric_limits<double>::infinity();
    for (const auto& [id, sp] : s.spawns) {
        if (!is_active(sp)) continue;
        ++live[sp.planet][sp.cls];
        earliest = std::min(earliest, sp.end);
    }

    bool created = false;
    for (const auto& planet : db.PLANET_ORDER) {
        auto& counts = live[planet];
        auto top_up = [&](const std::string& cls, int wanted) {
            int& have = counts[cls];
            while (have < wanted) {
                const ResourceSpawn sp = create_spawn(planet, cls, initial);
                if (sp.id.empty()) return;
                ++have;
                created = true;
                earliest = std::min(earliest, sp.end);
            }
        };
        for (const auto& cls : db.PLANETS.at(planet).classes) top_up(cls, SPAWNS_PER_CLASS);
        auto cc = db.CREATURE_CLASSES.find(planet);
        if (cc != db.CREATURE_CLASSES.end())
            for (const auto& cls : cc->second) top_up(cls, 1);
    }

    // With no live spawn at all there is no end to wait for; look again in an hour.
    _next_spawn_check = std::isfinite(earliest) ? earliest : gt() + 3600.0;
    return created;
}

void Game::cleanup_spawns() {
    std::set<std::string> kept;
    for (const auto& [id, units] : s.inventory) kept.insert(id);
    for (const auto& h : s.harvesters) kept.insert(h.spawn);
    for (const auto& bp : s.blueprints)
        for (const auto& ch : bp.choices)
            if (!ch.spawn.empty()) kept.insert(ch.spawn);
    for (auto it = s.spawns.begin(); it != s.spawns.end();) {
        if (!is_active(it->second) && !kept.count(it->first))
            it = s.spawns.erase(it);
        else
            ++it;
    }
}

const ResourceSpawn* Game::find_spawn(const std::string& id) const {
    auto it = s.spawns.find(id);
    return it == s.spawns.end() ? nullptr : &it->second;
}

std::vector<ResourceSpawn> Game::active_spawns(const std::string& planet,
                                               const std::string& tool) const {
    struct Row {
        const ResourceSpawn* sp;
        std::string cls_name;
        int oq;
    };
    std::vector<Row> rows;
    for (const auto& [id, sp] : s.spawns) {
        if (sp.planet != planet || !is_active(sp)) continue;
        auto c = db.CLASSES.find(sp.cls);
        if (c == db.CLASSES.end() || c->second.tool != tool) continue;
        auto oq = sp.attrs.find("OQ");
        rows.push_back({&sp, c->second.name, oq == sp.attrs.end() ? 0 : oq->second});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.cls_name != b.cls_name) return a.cls_name < b.cls_name;
        return a.oq > b.oq;
    });
    std::vector<ResourceSpawn> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.push_back(*r.sp);
    return out;
}

double Game::_concentration(const ResourceSpawn& sp, const std::vector<Settlement>* towns, double x,
                            double y) const {
    double hot = 0.0;
    for (const auto& b : sp.blobs) {
        const double dx = x - b[0], dy = y - b[1];
        const double r = b[2];
        if (!(r > 0.0)) continue;  // a hotspot without size has no extent
        hot = std::max(hot, b[3] * std::exp(-(dx * dx + dy * dy) / (2.0 * r * r)));
    }
    const double seed = sp.seed;
    const double ripple =
        (std::sin(0.0021 * x + seed) * std::cos(0.0017 * y - 0.5 * seed) + 1.0) * 3.0;
    const double civ = towns ? _civ_factor(*towns, x, y) : 1.0;
    return clampd((hot + ripple) * civ, 0.0, 100.0);
}

double Game::concentration(const ResourceSpawn& sp, double x, double y) const {
    auto towns = db.SETTLEMENTS.find(sp.planet);
    return _concentration(sp, towns == db.SETTLEMENTS.end() ? nullptr : &towns->second, x, y);
}

std::string Game::attr_line(const ResourceSpawn& sp) const {
    std::string out;
    for (const auto& code : db.attrs_of(sp.cls)) {
        auto v = sp.attrs.find(code);
        if (v == sp.attrs.end()) continue;
        if (!out.empty()) out += "  ";
        out += code + " " + std::to_string(v->second);
    }
    return out;
}
