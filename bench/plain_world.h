#pragma once
// What drawing deposits costs before any container: the world's draws for a spawn check, made in
// the world's order into plain records. The spawn check and the catch-up are timed beside it. It
// keeps the recent-name window the way the world does, so it names the deposits as the game does
// from the same draws, which the benchmarks check before they time it.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/db.h"
#include "model/formats.h"
#include "model/rng.h"
#include "model/world.h"

// A deposit as plain numbers: its class as a place in the plan, the attributes in the class's code
// order, the hotspots inline and the name packed into 16 bytes with its length in the last.
struct PlainDeposit {
    int64_t id;
    std::size_t top;
    std::array<int, 16> attrs;
    double start, end;
    int blobs;
    double blob[8][4];
    int seed;
    std::array<char, 16> name;
};

// What the spawn check works through: every class of every planet, as many times as it keeps
// them, with its attribute ranges in code order.
struct PlainTop {
    std::vector<AttrRange> ranges;
    bool creature;
    int wanted;
};

struct PlainPart {
    std::array<char, 16> text;
    std::size_t len;
};

// The most recent names, as the world keeps them for a batch: packed names counted in a table
// of open addressing, and the window in order, so the oldest can leave as a new one comes in.
// A slot counts only in the batch that wrote it, so a new batch starts without clearing it.
struct PlainRecent {
    struct Slot {
        std::array<char, 16> key{};
        int count = 0;
        unsigned batch = 0;
    };
    std::vector<Slot> table = std::vector<Slot>(4096);
    std::vector<std::array<char, 16>> window;
    std::size_t oldest = 0;
    unsigned batch = 0;

    void start() {
        ++batch;
        window.clear();
        window.reserve(World::NAMES_KEPT);
        oldest = 0;
    }
    std::size_t at(const std::array<char, 16>& key) const {
        uint64_t lo, hi;
        std::memcpy(&lo, key.data(), 8);
        std::memcpy(&hi, key.data() + 8, 8);
        const uint64_t h = (lo ^ (hi * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full;
        const std::size_t mask = table.size() - 1;
        std::size_t i = static_cast<std::size_t>(h >> 29) & mask;
        while (table[i].batch == batch && table[i].key != key) i = (i + 1) & mask;
        return i;
    }
    void count(const std::array<char, 16>& key, int by) {
        Slot& slot = table[at(key)];
        if (slot.batch != batch) slot = {key, 0, batch};
        slot.count += by;
    }
    bool has(const std::array<char, 16>& key) const {
        const Slot& slot = table[at(key)];
        return slot.batch == batch && slot.count > 0;
    }
    void slide(const std::array<char, 16>& key) {
        if (window.size() < World::NAMES_KEPT) {
            window.push_back(key);
        } else {
            count(window[oldest], -1);
            window[oldest] = key;
            oldest = (oldest + 1) % window.size();
        }
        count(key, +1);
    }
};

inline std::array<char, 16> packed(std::string_view name) {
    std::array<char, 16> key{};
    std::memcpy(key.data(), name.data(), std::min<std::size_t>(name.size(), 15));
    key[15] = static_cast<char>(name.size());
    return key;
}

struct PlainWorld {
    std::vector<PlainTop> tops;
    std::array<std::vector<PlainPart>, 4> parts;
    bool fits = true;  // every class and name part fits the plain records
    std::map<std::pair<std::string, std::string>, std::size_t> index;

    explicit PlainWorld(const DB& db) {
        for (const auto& planet : db.PLANET_ORDER) {
            auto add = [&](const std::string& cls, int wanted) {
                auto c = db.CLASSES.find(cls);
                if (c == db.CLASSES.end() || c->second.attrs.empty()) return;
                index.try_emplace({planet, cls}, tops.size());
                PlainTop top{{}, c->second.tool == "creature", wanted};
                for (const auto& [code, range] : c->second.attrs) top.ranges.push_back(range);
                fits = fits && top.ranges.size() <= 16;
                tops.push_back(std::move(top));
            };
            for (const auto& cls : db.PLANETS.at(planet).classes) add(cls, World::SPAWNS_PER_CLASS);
            auto cc = db.CREATURE_CLASSES.find(planet);
            if (cc != db.CREATURE_CLASSES.end())
                for (const auto& cls : cc->second) add(cls, 1);
        }
        const std::vector<std::string>* lists[] = {&db.ONSETS, &db.VOWELS, &db.CODAS, &db.SUFFIXES};
        for (std::size_t k = 0; k < parts.size(); ++k)
            for (const auto& text : *lists[k]) {
                PlainPart part{{}, text.size()};
                fits = fits && text.size() <= part.text.size();
                std::memcpy(part.text.data(), text.data(), std::min(text.size(), part.text.size()));
                parts[k].push_back(part);
            }
    }

    std::size_t deposits() const {
        std::size_t n = 0;
        for (const PlainTop& top : tops) n += static_cast<std::size_t>(top.wanted);
        return n;
    }

    // Where a planet's class stands among the tops; SIZE_MAX for a class no top holds. A map
    // lookup: for setting up, not for anything timed.
    std::size_t top_of(const std::string& planet, const std::string& cls) const {
        auto it = index.find({planet, cls});
        return it == index.end() ? SIZE_MAX : it->second;
    }

    // The world's draws, in the world's order, for a spawn check that finds `have[t]` live
    // deposits of top t: each missing one is drawn, into `out` from its front. `out` holds a
    // record for every deposit there can be, so each is only written. `initial` is the check
    // after an absence, whose new deposits start partway through their lives. Returns how many
    // were drawn.
    std::size_t top_up(const DB& db, Rng& rng, const std::vector<std::string>& names, double now,
                       int64_t next_id, bool initial, const std::vector<int>& have,
                       PlainRecent& recent, std::vector<PlainDeposit>& out) const {
        recent.start();
        const std::size_t from =
            names.size() > World::NAMES_KEPT ? names.size() - World::NAMES_KEPT : 0;
        for (std::size_t i = from; i < names.size(); ++i) recent.slide(packed(names[i]));
        const double reach = 0.9 * World::MAP_HALF;
        std::size_t n = 0;
        for (std::size_t t = 0; t < tops.size(); ++t) {
            const PlainTop& top = tops[t];
            for (int k = have[t]; k < top.wanted; ++k) {
                PlainDeposit& d = out[n++];
                d.id = next_id++;
                d.top = t;
                const bool great = rng.chance(0.12);
                for (std::size_t a = 0; a < top.ranges.size(); ++a) {
                    const double u = great ? rng.uniform(0.55, 1.0) : rng.random();
                    const AttrRange& r = top.ranges[a];
                    d.attrs[a] = static_cast<int>(round_int(r.low + (r.high - r.low) * u));
                }
                const auto& tiers = top.creature ? db.CREATURE_LIFE_TIERS : db.SPAWN_LIFE_TIERS;
                double r = rng.random(), life = -1.0;
                for (const auto& tier : tiers) {
                    if (r < tier.prob) {
                        life = rng.uniform(tier.lo_h, tier.hi_h) * 3600.0;
                        break;
                    }
                    r -= tier.prob;
                }
                if (life < 0.0) life = rng.uniform(tiers.back().lo_h, tiers.back().hi_h) * 3600.0;
                d.start = now;
                if (initial) d.start -= rng.uniform(0.0, 0.7) * life;
                d.end = d.start + life;
                d.blobs = static_cast<int>(rng.randint(4, 8));
                for (int b = 0; b < d.blobs; ++b) {
                    d.blob[b][0] = rng.uniform(-reach, reach);
                    d.blob[b][1] = rng.uniform(-reach, reach);
                    d.blob[b][2] = rng.uniform(250.0, 1100.0);
                    d.blob[b][3] = b == 0 ? rng.uniform(70.0, 100.0) : rng.uniform(25.0, 85.0);
                }
                d.seed = static_cast<int>(rng.randint(0, 9999));
                d.name = name(rng, recent, d.id);
                recent.slide(d.name);
            }
        }
        return n;
    }

    std::array<char, 16> name(Rng& rng, const PlainRecent& recent, int64_t id) const {
        for (int attempt = 0; attempt < 40; ++attempt) {
            std::array<char, 16> key{};
            std::size_t n = 0;
            bool ok = true;
            auto put = [&](const PlainPart& part) {
                if (!ok || n + part.len > 12) {
                    ok = false;
                    return;
                }
                std::memcpy(key.data() + n, part.text.data(), part.len);
                n += part.len;
            };
            const int syllables = static_cast<int>(rng.randint(2, 3));
            for (int i = 0; i < syllables; ++i) {
                put(rng.choice(parts[0]));
                put(rng.choice(parts[1]));
                if (i == syllables - 1 || rng.chance(0.3)) put(rng.choice(parts[2]));
            }
            put(rng.choice(parts[3]));
            if (!ok || n < 5) continue;
            key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
            key[15] = static_cast<char>(n);
            if (recent.has(key)) continue;
            return key;
        }
        char text[16];
        std::snprintf(text, sizeof text, "Spawn%lld", static_cast<long long>(id));
        return packed(text);
    }
};
