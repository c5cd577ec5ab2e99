// Resource spawns: how deposits come into being, how strong they are across the map, and how
// ended ones are replaced and finally forgotten.

#include "model/world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "model/formats.h"
#include "model/game.h"

namespace {

// A name of up to 15 bytes packed with its length into two words, so that two names compare in
// one go and hash without a walk over their bytes.
struct NameWords {
    uint64_t lo = 0, hi = 0;
};

bool name_words(std::string_view name, NameWords& w) {
    const std::size_t n = name.size();
    if (n > 15) return false;
    // Byte by byte: a copy of a length known only here would be a call into the library, for
    // every name looked up.
    w = {0, uint64_t{n} << 56};
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t c = static_cast<unsigned char>(name[i]);
        if (i < 8)
            w.lo |= c << (8 * i);
        else
            w.hi |= c << (8 * (i - 8));
    }
    return true;
}

std::size_t name_slot(const NameWords& w, std::size_t mask) {
    const uint64_t h = (w.lo ^ (w.hi * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(h >> 29) & mask;
}

}  // namespace

void World::_index_recent_names() {
    const std::size_t from = s.names.size() > NAMES_KEPT ? s.names.size() - NAMES_KEPT : 0;
    // At most half full with the window and as many names again.
    std::size_t cap = 64;
    while (cap < 4 * (s.names.size() - from)) cap *= 2;
    recent_.assign(cap, RecentName{});
    recent_used_ = 0;
    for (std::size_t i = from; i < s.names.size(); ++i) _count_recent(s.names[i], +1);
    recent_ready_ = true;
}

std::size_t World::_recent_at(std::string_view name) const {
    NameWords w;
    // A name too long to be packed can't be one a spawn is given (they are 5 to 12 letters).
    if (!name_words(name, w)) return SIZE_MAX;
    const std::size_t mask = recent_.size() - 1;
    std::size_t i = name_slot(w, mask);
    while (recent_[i].count >= 0 && (recent_[i].lo != w.lo || recent_[i].hi != w.hi))
        i = (i + 1) & mask;
    return i;
}

void World::_count_recent(const std::string& name, int by) {
    const std::size_t i = _recent_at(name);
    if (i == SIZE_MAX) return;
    if (recent_[i].count < 0) {
        NameWords w;
        name_words(name, w);
        recent_[i] = {w.lo, w.hi, 0};
        ++recent_used_;
    }
    recent_[i].count += by;
}

bool World::_name_recent(std::string_view name) {
    if (naming_batch_) {
        if (!recent_ready_) _index_recent_names();
        const std::size_t i = _recent_at(name);
        return i != SIZE_MAX && recent_[i].count > 0;
    }
    const auto recent = s.names.size() > NAMES_KEPT ? s.names.end() - NAMES_KEPT : s.names.begin();
    return std::find(recent, s.names.end(), name) != s.names.end();
}

void World::_slide_recent(const std::string& name) {
    // The oldest name of the window leaves it as the newest comes in.
    const std::size_t n = s.names.size();
    if (n > NAMES_KEPT) _count_recent(s.names[n - 1 - NAMES_KEPT], -1);
    _count_recent(name, +1);
    // Past half load the probes grow long: start again from the window as it stands.
    if (2 * recent_used_ > recent_.size()) _index_recent_names();
}

void World::_make_name(std::string& out) {
    // Spawn names are 5 to 12 letters; a longer draw is drawn again.
    constexpr std::size_t SHORTEST = 5, LONGEST = 12;
    const auto& [onsets, vowels, codas, suffixes] = name_parts_;
    for (int attempt = 0; attempt < 40; ++attempt) {
        // Every part is drawn whatever the name's length, so the draws stay the same; a name
        // already too long is only no longer copied.
        char buf[LONGEST + 8 + 4];
        std::size_t n = 0;
        bool fits = true;
        auto put = [&](const NamePart& part) {
            if (!fits || n + part.len > LONGEST) {
                fits = false;
                return;
            }
            if (part.len <= sizeof part.text)
                std::memcpy(buf + n, part.text, sizeof part.text);
            else
                std::memcpy(buf + n, part.whole->data(), part.len);
            n += part.len;
        };
        const int syllables = static_cast<int>(rng.randint(2, 3));
        for (int i = 0; i < syllables; ++i) {
            put(rng.choice(onsets));
            put(rng.choice(vowels));
            // The last syllable always closes; a coda can still be empty.
            if (i == syllables - 1 || rng.chance(0.3)) put(rng.choice(codas));
        }
        put(rng.choice(suffixes));
        if (!fits || n < SHORTEST) continue;
        buf[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(buf[0])));
        const std::string_view name(buf, n);
        // Only the most recent names count; older ones wait at the front to be trimmed.
        if (_name_recent(name)) continue;
        s.names.emplace_back(name);
        if (naming_batch_) _slide_recent(s.names.back());
        out.assign(name);
        return;
    }
    out = "Spawn" + std::to_string(s.next_id);
}

double World::spawn_lifetime(const std::string& cls) {
    return _lifetime(db.is_creature_res(cls));
}

double World::_lifetime(bool creature) {
    const auto& tiers = creature ? db.CREATURE_LIFE_TIERS : db.SPAWN_LIFE_TIERS;
    double r = rng.random();
    for (const auto& tier : tiers) {
        if (r < tier.prob) return rng.uniform(tier.lo_h, tier.hi_h) * 3600.0;
        r -= tier.prob;
    }
    // Only rounding leaves r past the last tier.
    return rng.uniform(tiers.back().lo_h, tiers.back().hi_h) * 3600.0;
}

ResourceSpawn World::create_spawn(const std::string& planet, const std::string& cls, bool initial) {
    const ResourceSpawn* sp = _create_spawn(planet, cls, initial);
    return sp ? *sp : ResourceSpawn{};
}

const ResourceSpawn* World::_create_spawn(const std::string& planet, const std::string& cls,
                                          bool initial) {
    auto c = db.CLASSES.find(cls);
    // Only a leaf class on a real planet makes a deposit; anything else would be a spawn that no
    // list shows and no cleanup can explain.
    if (!db.PLANETS.count(planet) || c == db.CLASSES.end() || c->second.attrs.empty())
        return nullptr;
    return _make_spawn(planet, cls, c->second, c->second.tool == "creature", initial, SIZE_MAX);
}

namespace {

// Attribute codes are two letters: comparing them by hand beats a call into the library.
bool same_code(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Draws a deposit's attributes into `attrs` in the class's code order. A recycled record holding
// the class's codes only takes the new values, found out on the same walk that writes them; from
// the first code that differs on, the codes are written too.
void draw_attrs(Rng& rng, const std::map<std::string, AttrRange>& ranges, bool great,
                AttrValues& attrs) {
    auto value = [&](const AttrRange& range) {
        const double t = great ? rng.uniform(0.55, 1.0) : rng.random();
        return static_cast<int>(round_int(range.low + (range.high - range.low) * t));
    };
    auto& list = attrs.entries();
    auto range = ranges.begin();
    std::size_t k = 0;
    if (list.size() == ranges.size()) {
        for (; range != ranges.end() && same_code(list[k].first, range->first); ++range, ++k)
            list[k].second = value(range->second);
        if (range == ranges.end()) return;
    }
    // Other codes (an edited save, another class's record): the ranges' codes are in order, so
    // the list stays sorted.
    list.resize(ranges.size());
    for (; range != ranges.end(); ++range, ++k) {
        list[k].first = range->first;
        list[k].second = value(range->second);
    }
}

}  // namespace

const ResourceSpawn* World::_make_spawn(const std::string& planet, const std::string& cls,
                                        const ResourceClass& rc, bool creature, bool initial,
                                        std::size_t counter) {
    if (!tables_ready_) _build_plan();
    // The id is only the counter's next number, so it can be taken first and the record drawn
    // in its place in the map. An id a record already has (an edited save) is drawn anew over
    // that record, as a new spawn always replaced it.
    std::string id = game.new_id("r");
    // Ids of one batch follow each other in the map's order too, but where the count gains a
    // digit: the place after the last one is tried first.
    const auto hint = naming_batch_ ? batch_next_ : s.spawns.end();
    std::map<std::string, ResourceSpawn>::iterator at;
    if (spares_ > 0) {
        SpawnNode node = _take_spare(counter);
        node.key() = std::move(id);
        at = s.spawns.insert(hint, std::move(node));
        // The node is still held when the id was taken: insert leaves it in the handle then.
        if (node) _keep_spare(std::move(node), SIZE_MAX);  // NOLINT(bugprone-use-after-move)
    } else {
        at = s.spawns.try_emplace(hint, std::move(id));
    }
    batch_next_ = std::next(at);
    ResourceSpawn& sp = at->second;
    // Every field is drawn or set here, in the order of the draws: the record may be a
    // forgotten spawn's.
    sp.id = at->first;
    sp.cls = cls;
    sp.planet = planet;
    const bool great = rng.chance(0.12);
    draw_attrs(rng, rc.attrs, great, sp.attrs);

    const double life = _lifetime(creature);
    sp.start = game.gt();
    // Spawns made together start partway through their lives so they don't all end at once.
    if (initial) sp.start -= rng.uniform(0.0, 0.7) * life;
    sp.end = sp.start + life;

    const int blobs = static_cast<int>(rng.randint(4, 8));
    // Each hotspot is drawn straight into its place: centre x, centre y, radius, peak.
    sp.blobs.resize(static_cast<std::size_t>(blobs));
    const double reach = 0.9 * MAP_HALF;
    for (int i = 0; i < blobs; ++i) {
        auto& blob = sp.blobs[static_cast<std::size_t>(i)];
        blob[0] = rng.uniform(-reach, reach);
        blob[1] = rng.uniform(-reach, reach);
        blob[2] = rng.uniform(250.0, 1100.0);
        // The first hotspot is always a rich one, so every spawn is worth finding.
        blob[3] = i == 0 ? rng.uniform(70.0, 100.0) : rng.uniform(25.0, 85.0);
    }
    sp.seed = static_cast<int>(rng.randint(0, 9999));

    _make_name(sp.name);
    if (!naming_batch_) _trim_names();
    // A harvester may name an id no record had until now (an edited save).
    game.harvesting.forget_links();
    return &sp;
}

void World::_trim_names() {
    if (s.names.size() > NAMES_KEPT) s.names.erase(s.names.begin(), s.names.end() - NAMES_KEPT);
}

namespace {

// A text's length with its first and last eight bytes: ids of planets and classes differ there, and
// a few loads beat a walk over every byte (the table checks the whole text on a match anyway).
uint64_t text_hash(const std::string& text, uint64_t h) {
    const std::size_t n = text.size();
    uint64_t head = 0, tail = 0;
    // Loads of a fixed size, which compile to one instruction each.
    if (n >= 8) {
        std::memcpy(&head, text.data(), 8);
        std::memcpy(&tail, text.data() + n - 8, 8);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            head |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    h = (h ^ head ^ n) * 0x9E3779B97F4A7C15ull;
    return (h ^ tail ^ (h >> 31)) * 0xC2B2AE3D27D4EB4Full;
}

std::size_t live_slot(const std::string& planet, const std::string& cls, std::size_t mask) {
    const uint64_t h = text_hash(cls, text_hash(planet, 0xCBF29CE484222325ull));
    return static_cast<std::size_t>(h ^ (h >> 29)) & mask;
}

}  // namespace

void World::_build_plan() {
    tables_ready_ = true;
    // Each (planet, class) pair once, with its names as the tables hold them.
    std::map<std::pair<std::string, std::string>, std::size_t> counters;
    std::vector<LiveSlot> keys;
    for (const auto& planet : db.PLANET_ORDER) {
        PlanetPlan p{&planet, {}};
        auto add = [&](const std::string& cls, int wanted) {
            auto c = db.CLASSES.find(cls);
            const bool leaf =
                db.PLANETS.count(planet) && c != db.CLASSES.end() && !c->second.attrs.empty();
            const auto [counter, added] = counters.try_emplace({planet, cls}, counters.size());
            if (added) keys.push_back({&planet, &cls, counter->second});
            p.tops.push_back({&cls, leaf ? &c->second : nullptr,
                              leaf && c->second.tool == "creature", wanted, counter->second});
        };
        for (const auto& cls : db.PLANETS.at(planet).classes) add(cls, SPAWNS_PER_CLASS);
        auto cc = db.CREATURE_CLASSES.find(planet);
        if (cc != db.CREATURE_CLASSES.end())
            for (const auto& cls : cc->second) add(cls, 1);
        plan_.push_back(std::move(p));
    }
    live_.assign(keys.size(), 0);
    std::size_t cap = 16;
    while (cap < 2 * keys.size()) cap *= 2;
    live_slots_.assign(cap, LiveSlot{});
    for (const LiveSlot& key : keys) {
        std::size_t i = live_slot(*key.planet, *key.cls, cap - 1);
        while (live_slots_[i].planet) i = (i + 1) & (cap - 1);
        live_slots_[i] = key;
    }

    const std::vector<std::string>* lists[] = {&db.ONSETS, &db.VOWELS, &db.CODAS, &db.SUFFIXES};
    for (std::size_t k = 0; k < name_parts_.size(); ++k) {
        name_parts_[k].clear();
        for (const auto& text : *lists[k]) {
            NamePart part{{}, text.size(), &text};
            std::memcpy(part.text, text.data(), std::min(text.size(), sizeof part.text));
            name_parts_[k].push_back(part);
        }
    }
}

std::size_t World::_live_counter(const std::string& planet, const std::string& cls) const {
    const std::size_t mask = live_slots_.size() - 1;
    for (std::size_t i = live_slot(planet, cls, mask); live_slots_[i].planet; i = (i + 1) & mask)
        if (*live_slots_[i].cls == cls && *live_slots_[i].planet == planet)
            return live_slots_[i].counter;
    return SIZE_MAX;
}

bool World::ensure_spawns(bool initial) {
    if (!tables_ready_) _build_plan();
    // Live spawns per planet and class; the earliest end tells the clock when to look again.
    std::fill(live_.begin(), live_.end(), 0);
    double earliest = std::numeric_limits<double>::infinity();
    for (const auto& [id, sp] : s.spawns) {
        if (!is_active(sp)) continue;
        const std::size_t counter = _live_counter(sp.planet, sp.cls);
        if (counter != SIZE_MAX) ++live_[counter];
        earliest = std::min(earliest, sp.end);
    }

    bool created = false;
    // The names list is trimmed once for the whole batch rather than once per name: with many
    // spawns made at once the front of the list would otherwise be moved for every one.
    naming_batch_ = true;
    recent_ready_ = false;
    batch_next_ = s.spawns.end();
    for (const PlanetPlan& p : plan_) {
        for (const TopUp& top : p.tops) {
            if (!top.rc) continue;
            int& have = live_[top.counter];
            while (have < top.wanted) {
                const ResourceSpawn* sp =
                    _make_spawn(*p.planet, *top.cls, *top.rc, top.creature, initial, top.counter);
                ++have;
                created = true;
                earliest = std::min(earliest, sp->end);
            }
        }
    }

    naming_batch_ = false;
    _trim_names();

    // With no live spawn at all there is no end to wait for; look again in an hour.
    next_spawn_check_ = std::isfinite(earliest) ? earliest : game.gt() + 3600.0;
    return created;
}

void World::cleanup_spawns() {
    // Only ended spawns can go, and usually few have ended: those are listed, and everything
    // that still refers to a spawn marks the one it names, until every ended one is marked.
    ended_.clear();
    ended_odd_.clear();
    for (auto it = s.spawns.begin(); it != s.spawns.end(); ++it) {
        if (is_active(it->second)) continue;
        int64_t num;
        if (spawn_number(it->first, num))
            ended_.push_back({num, it, false});
        else
            ended_odd_.push_back({0, it, false});
    }
    std::size_t unmarked = ended_.size() + ended_odd_.size();
    if (unmarked == 0) return;
    if (!tables_ready_) _build_plan();
    std::sort(ended_.begin(), ended_.end());
    // False once every ended spawn is held, when nothing is left to look for.
    auto keep = [&](const std::string& id) {
        int64_t num;
        Ended* e = nullptr;
        if (spawn_number(id, num)) {
            auto at = std::lower_bound(ended_.begin(), ended_.end(), Ended{num, {}, false});
            if (at != ended_.end() && at->num == num) e = &*at;
        } else {
            for (Ended& odd : ended_odd_)
                if (odd.it->first == id) e = &odd;
        }
        if (e && !e->kept) {
            e->kept = true;
            --unmarked;
        }
        return unmarked > 0;
    };
    auto mark_all = [&] {
        for (const auto& [id, units] : s.inventory)
            if (!keep(id)) return;
        for (const auto& h : s.harvesters)
            if (!keep(h.spawn)) return;
        for (const auto& bp : s.blueprints)
            for (const auto& ch : bp.choices)
                if (!ch.spawn.empty() && !keep(ch.spawn)) return;
    };
    mark_all();
    bool forgot = false;
    for (const auto* list : {&ended_, &ended_odd_})
        for (const Ended& e : *list) {
            if (e.kept) continue;
            if (spares_ < SPARE_KEPT) {
                const ResourceSpawn& sp = e.it->second;
                const std::size_t counter = _live_counter(sp.planet, sp.cls);
                _keep_spare(s.spawns.extract(e.it), counter);
            } else {
                s.spawns.erase(e.it);
            }
            forgot = true;
        }
    // Nobody is told (no screen shows an ended spawn nobody holds), but whatever pointed at a
    // record must look again.
    if (forgot) game.harvesting.forget_links();
}

void World::_keep_spare(SpawnNode node, std::size_t counter) {
    // One list per live counter, and a last one for records of no planet and class in spawn.
    if (spare_.size() != live_.size() + 1) spare_.resize(live_.size() + 1);
    spare_[std::min(counter, live_.size())].push_back(std::move(node));
    ++spares_;
}

World::SpawnNode World::_take_spare(std::size_t counter) {
    // A forgotten spawn of the same planet and class has the attribute codes already; else any
    // record will do, the odd ones first.
    std::size_t from = counter;
    if (from >= live_.size() || spare_[from].empty()) {
        from = spare_.size() - 1;
        while (spare_[from].empty()) --from;
    }
    SpawnNode node = std::move(spare_[from].back());
    spare_[from].pop_back();
    --spares_;
    return node;
}

bool World::spawn_number(const std::string& id, int64_t& num) {
    if (id.size() < 2 || id.size() > 18 || id[0] != 'r') return false;
    if (id[1] == '0' && id.size() > 2) return false;
    num = 0;
    for (std::size_t i = 1; i < id.size(); ++i) {
        const char c = id[i];
        if (c < '0' || c > '9') return false;
        num = num * 10 + (c - '0');
    }
    return true;
}

bool World::is_active(const ResourceSpawn& sp) const {
    return game.gt() < sp.end;
}

const ResourceSpawn* World::find_spawn(const std::string& id) const {
    auto it = s.spawns.find(id);
    return it == s.spawns.end() ? nullptr : &it->second;
}

std::vector<ResourceSpawn> World::active_spawns(const std::string& planet,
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

double World::_concentration(const ResourceSpawn& sp, const std::vector<Settlement>* towns,
                             double x, double y) const {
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

double World::concentration(const ResourceSpawn& sp, double x, double y) const {
    auto towns = db.SETTLEMENTS.find(sp.planet);
    return _concentration(sp, towns == db.SETTLEMENTS.end() ? nullptr : &towns->second, x, y);
}

std::string World::attr_line(const ResourceSpawn& sp) const {
    std::string out;
    for (const auto& code : db.attrs_of(sp.cls)) {
        auto v = sp.attrs.find(code);
        if (v == sp.attrs.end()) continue;
        if (!out.empty()) out += "  ";
        out += code + " " + std::to_string(v->second);
    }
    return out;
}

// Surveying, sampling and the resource stacks the player holds.

const std::array<World::SurveyRange, 5> World::SURVEY_RANGES = {{
    {256, 1},
    {512, 1},
    {1024, 1},
    {2048, 3},
    {4096, 5},
}};

std::vector<int> World::survey_ranges() const {
    const int level = game.survey_level();
    std::vector<int> open, locked;
    for (const auto& r : SURVEY_RANGES) (level >= r.level ? open : locked).push_back(r.range);
    // A scanner opens the next ranges the player's own skill has not reached yet.
    const int extra = game.gear.scanner_extra_ranges();
    for (int i = 0; i < extra && i < static_cast<int>(locked.size()); ++i)
        open.push_back(locked[i]);
    return open;
}

double World::survey_step(const SurveyRecord& rec) {
    // The grid spans the range either side of its centre in GRID_N - 1 equal steps.
    return rec.range / ((GRID_N - 1) / 2.0);
}

Vec2 World::survey_cell(const SurveyRecord& rec, int i, int j) {
    const double step = survey_step(rec);
    return {rec.center.x - rec.range + i * step, rec.center.y + rec.range - j * step};
}

void World::clear_survey() {
    s.last_survey = SurveyRecord{};
}

SurveyRecord World::survey(const std::string& spawn_id, int range) {
    const ResourceSpawn* sp = find_spawn(spawn_id);
    // A grid of a non-positive range would be turned inside out or a single point.
    if (!sp || !is_active(*sp) || sp->planet != s.planet || range <= 0) return {};

    auto towns = db.SETTLEMENTS.find(sp->planet);
    const std::vector<Settlement>* list = towns == db.SETTLEMENTS.end() ? nullptr : &towns->second;
    const Vec2 c = pos();

    SurveyRecord rec;
    rec.spawn = spawn_id;
    rec.range = range;
    rec.center = c;
    rec.planet = s.planet;
    rec.grid.reserve(static_cast<std::size_t>(GRID_N) * GRID_N);
    for (int j = 0; j < GRID_N; ++j) {
        for (int i = 0; i < GRID_N; ++i) {
            const auto [x, y] = survey_cell(rec, i, j);
            const bool off_map = x < -MAP_HALF || x > MAP_HALF || y < -MAP_HALF || y > MAP_HALF;
            rec.grid.push_back(off_map ? -1.0 : _concentration(*sp, list, x, y));
        }
    }
    // Drawn again for the same place and range is the same survey, heard once.
    if (!(s.last_survey.spawn == spawn_id && s.last_survey.range == range &&
          s.last_survey.center == c))
        raise(GameEvent::survey_scan);
    s.last_survey = rec;
    return rec;
}

Result World::sample(const std::string& spawn_id) {
    const ResourceSpawn* sp = find_spawn(spawn_id);
    if (!sp || !is_active(*sp)) return Result::refusal("That resource is no longer in spawn.");
    if (sp->planet != s.planet) return Result::refusal("That resource is on another planet.");

    const Vec2 here = pos();
    const double conc = concentration(*sp, here.x, here.y);
    if (conc < 8.0) {
        const std::string msg =
            strf("Concentration too low here (%.1f%%). Move to a richer area.", conc);
        return Result::refusal(msg);
    }

    const int level = game.survey_level();
    const double prec = game.gear.scanner_precision();
    const double chance =
        game.dev_on(DevKey::sure_sample) ? 1.0 : 0.45 + conc / 200.0 + 0.02 * level + 0.15 * prec;
    if (rng.random() > chance) return Result::failure("You fail to find a sample worth keeping.");

    const int most = 3 + static_cast<int>(cut(conc / 12.0)) + level;
    int64_t units = rng.randint(1, most);
    units = round_int(static_cast<double>(units) * (1.0 + 0.6 * prec) *
                      game.dev_f(DevKey::sample_mult));
    std::string msg;
    if (rng.chance(0.04)) {
        units = sat_mul<int64_t>(units, 4);
        msg = "Rich pocket! ";
    }
    // A multiplier set to nonsense in the developer menu must not take units or experience away,
    // nor hand out more than a stack holds.
    units = std::clamp<int64_t>(units, 0, MAX_COUNT);

    const std::string name = sp->name;  // add_resource announces, and a listener may prune spawns
    game.stats.collected(sp->cls, static_cast<double>(units));
    add_resource(spawn_id, static_cast<int>(units));
    raise(GameEvent::sample_taken);
    const std::string level_up = units > 0 ? game.add_xp("survey_xp", units) : std::string();

    const std::string line = strf("Sampled %d units of %s.", static_cast<int>(units), name.c_str());
    msg += line;
    if (!level_up.empty()) msg += " " + level_up;
    return {level_up.empty() ? ResultKind::done : ResultKind::level_up, msg};
}

void World::add_resource(const std::string& spawn_id, int units) {
    // A stack always refers to a known spawn, so its name and attributes can be shown.
    if (units <= 0 || !s.spawns.count(spawn_id)) return;
    int& held = s.inventory[spawn_id];
    // A full stack takes no more: it never wraps.
    held = add_capped(held, units, MAX_COUNT);
    announce(Change::inventory);
}

int World::units_of(const std::string& spawn_id) const {
    auto it = s.inventory.find(spawn_id);
    return it == s.inventory.end() ? 0 : it->second;
}

bool World::remove_resource(const std::string& spawn_id, int units) {
    // Taking zero or fewer units would grow the stack or leave an empty one behind.
    if (units < 1) return false;
    auto it = s.inventory.find(spawn_id);
    if (it == s.inventory.end() || it->second < units) return false;
    if (it->second == units)
        s.inventory.erase(it);
    else
        it->second -= units;
    announce(Change::inventory);
    return true;
}

std::vector<std::string> World::sorted_stacks(const std::string& filter_cls, int min_units) const {
    struct Row {
        std::string id;
        std::string path;
        int oq;
    };
    std::vector<Row> rows;
    for (const auto& [id, units] : s.inventory) {
        const ResourceSpawn* sp = find_spawn(id);
        if (!sp || units < min_units) continue;
        if (!filter_cls.empty() && !db.class_is(sp->cls, filter_cls)) continue;
        auto oq = sp->attrs.find("OQ");
        rows.push_back({id, db.class_path(sp->cls), oq == sp->attrs.end() ? 0 : oq->second});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.path != b.path) return a.path < b.path;
        return a.oq > b.oq;
    });
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (auto& r : rows) out.push_back(std::move(r.id));
    return out;
}

// Where the player stands, the settlements around them, and the three ways of moving: treks on
// the map, shuttles between settlements and starship flights between planets.

namespace {

double dist(double ax, double ay, double bx, double by) {
    return std::hypot(ax - bx, ay - by);
}

}  // namespace

Vec2 World::arrival_point(const Settlement& st) {
    return {st.x, st.y + 120.0};
}

Vec2 World::starport_center(const std::string& planet) const {
    const Settlement* port = db.starport(planet);
    return port ? Vec2{port->x, port->y} : Vec2{};
}

const std::string& World::planet() const {
    return s.planet;
}

Vec2 World::pos() const {
    auto it = s.pos.find(s.planet);
    if (it != s.pos.end()) return it->second;
    // A planet the player never stood on counts as its arrival point.
    const Settlement* port = db.starport(s.planet);
    return port ? arrival_point(*port) : Vec2{};
}

void World::set_pos(Vec2 p) {
    // A position that is not a number would spread into every distance and every save.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    s.pos[s.planet] = {clampd(p.x, -MAP_HALF, MAP_HALF), clampd(p.y, -MAP_HALF, MAP_HALF)};
}

World::NearestSettlement World::nearest_settlement(const std::string& planet, Vec2 p) const {
    NearestSettlement best{nullptr, std::numeric_limits<double>::infinity()};
    auto list = db.SETTLEMENTS.find(planet);
    if (list == db.SETTLEMENTS.end()) return best;
    for (const auto& st : list->second) {
        const double d = dist(p.x, p.y, st.x, st.y);
        if (d < best.d) best = {&st, d};
    }
    return best;
}

const Settlement* World::settlement_at(const std::string& planet, Vec2 p) const {
    auto list = db.SETTLEMENTS.find(planet);
    if (list == db.SETTLEMENTS.end()) return nullptr;
    for (const auto& st : list->second)
        if (dist(p.x, p.y, st.x, st.y) <= db.settlement_type(st).core) return &st;
    return nullptr;
}

const Settlement* World::settlement_here() const {
    return settlement_at(s.planet, pos());
}

double World::_civ_factor(const std::vector<Settlement>& towns, double x, double y) const {
    double f = 1.0;
    for (const auto& st : towns) {
        const SettlementType& type = db.settlement_type(st);
        const double d = dist(x, y, st.x, st.y);
        // Beyond its reach a settlement leaves deposits at full strength; skipping it keeps the
        // wilds at exactly 1 rather than at a rounding error below.
        if (d >= type.civ_r) continue;
        const double u = d / type.civ_r;
        const double k = u * u * (3.0 - 2.0 * u);
        f = std::min(f, type.civ_min + (1.0 - type.civ_min) * k);
    }
    return f;
}

double World::civ_factor(const std::string& planet, double x, double y) const {
    auto list = db.SETTLEMENTS.find(planet);
    return list == db.SETTLEMENTS.end() ? 1.0 : _civ_factor(list->second, x, y);
}

std::string World::location_text() const {
    const Vec2 p = pos();
    if (const Settlement* here = settlement_at(s.planet, p)) return here->name;
    const NearestSettlement n = nearest_settlement(s.planet, p);
    if (!n.st) return "Wilds";
    return "Wilds \xC2\xB7 " + game.fmt_dist(n.d) + " " +
           game.compass({p.x - n.st->x, p.y - n.st->y}) + " of " + n.st->name;
}

std::string World::band_text(const Settlement& st) const {
    return strf("L%d-%d", st.band[0], st.band[1]);
}

int World::shuttle_fare(const Settlement& a, const Settlement& b) const {
    if (game.dev_on(DevKey::free_travel)) return 0;
    return 40 + static_cast<int>(cut(dist(a.x, a.y, b.x, b.y) / 80.0));
}

Result World::shuttle_to(const std::string& id) {
    const Settlement* dest = db.settlement(s.planet, id);
    if (!dest) return {};
    const Settlement* here = settlement_here();
    if (!here) return Result::refusal("Shuttles board in settlements. Trek to one first.");
    if (here == dest) {
        return Result::refusal(strf("You're already in %s.", dest->name.c_str()));
    }
    const int fare = shuttle_fare(*here, *dest);
    if (s.credits < fare) {
        return Result::refusal(strf("Not enough credits (fare %d cr).", fare));
    }
    s.credits -= fare;
    game.stats.spent(Cause::fares, fare);
    set_pos(arrival_point(*dest));
    announce(Change::credits);
    announce(Change::location);
    raise(GameEvent::travelled);
    return Result::done(strf("The shuttle sets down in %s (%d cr).", dest->name.c_str(), fare));
}

void World::walk_to(Vec2 p) {
    set_pos(p);
    announce(Change::location);
}

Result World::arrive_at(Vec2 v) {
    set_pos(v);
    s.last_survey = {};
    announce(Change::location);
    return Result::done("You arrive: " + location_text() + ".");
}

double World::trek_seconds(Vec2 v) const {
    if (game.dev_on(DevKey::instant_trek)) return 0.3;
    const Vec2 p = pos();
    // vehicle_mult never falls to zero or below; a stride bonus that would is ignored the same way.
    double stride = 1.0 + game.gear.gear_bonus("stride");
    if (!(stride > 0.0)) stride = 1.0;
    const double speed = TREK_SPEED * game.gear.vehicle_mult() * stride;
    return clampd(dist(p.x, p.y, v.x, v.y) / speed, 0.6, 14.0);
}

int World::flight_fare() const {
    return game.dev_on(DevKey::free_travel) ? 0 : TRAVEL_COST;
}

Result World::travel(const std::string& dest) {
    auto to = db.PLANETS.find(dest);
    const Settlement* port = db.starport(dest);
    if (to == db.PLANETS.end() || !port) return {};
    const std::string& here_name =
        db.PLANETS.count(s.planet) ? db.PLANETS.at(s.planet).name : s.planet;
    if (dest == s.planet) {
        return Result::refusal(strf("You are already on %s.", here_name.c_str()));
    }
    const bool free = game.dev_on(DevKey::free_travel);
    if (!free) {
        const Settlement* home_port = db.starport(s.planet);
        const Settlement* here = settlement_here();
        if (!home_port || here != home_port) {
            return Result::refusal(
                strf("Starships only leave from %s's starport (%s). Travel there first.",
                     here_name.c_str(), home_port ? home_port->name.c_str() : ""));
        }
    }
    const int cost = flight_fare();
    if (s.credits < cost) {
        return Result::refusal(strf("Not enough credits (need %d).", cost));
    }
    s.credits -= cost;
    game.stats.spent(Cause::fares, cost);
    s.planet = dest;
    s.pos[dest] = arrival_point(*port);
    s.last_survey = {};
    announce(Change::planet);
    announce(Change::credits);
    raise(GameEvent::travelled);
    return Result::done(
        strf("Your ship touches down at %s on %s.", port->name.c_str(), to->second.name.c_str()));
}

// ---- the clock's part --------------------------------------------------------------------------

void World::step(double, double dt) {
    if (!game.quiet() && game.gt() >= next_spawn_check_) {
        if (ensure_spawns(false)) announce(Change::spawns);
    }
    hour_accum_ += dt;
    if (hour_accum_ >= 3600.0 && !game.quiet()) {
        hour_accum_ = 0.0;
        cleanup_spawns();
    }
}
