// Surveying, sampling and the resource stacks the player holds.

#include <algorithm>
#include <cstdio>

#include "model/formats.h"
#include "model/game.h"

// Turns an active spawn into a grid of concentrations around the player, rolls for samples where
// the player stands, and keeps the gathered units as stacks keyed by spawn id. The survey level
// and the worn scanner decide which ranges are open, and both also raise the odds and the yield of
// a sample. A successful sample passes through add_resource and then add_xp, while a survey leaves
// its grid in s.last_survey. Stacks change through add_resource and remove_resource, which ignore
// amounts below one and announce what they change.
const std::array<Game::SurveyRange, 5> Game::SURVEY_RANGES = {{
    {256, 1},
    {512, 1},
    {1024, 1},
    {2048, 3},
    {4096, 5},
}};

std::vector<int> Game::survey_ranges() const {
    const int level = survey_level();
    std::vector<int> open, locked;
    for (const auto& r : SURVEY_RANGES) (level >= r.level ? open : locked).push_back(r.range);
    // A scanner opens the next ranges the player's own skill has not reached yet.
    const int extra = scanner_extra_ranges();
    // SURVEY_RANGES rises in level, so the front of locked holds the next range to open. At level
    // 1 with one extra range, 2048 joins 256, 512 and 1024. At level 3 only 4096 is left, and the
    // size check stops a second extra from reading past the end.
    for (int i = 0; i < extra && i < static_cast<int>(locked.size()); ++i)
        open.push_back(locked[i]);
    return open;
}

SurveyRecord Game::survey(const std::string& spawn_id, int range) {
    const ResourceSpawn* sp = find_spawn(spawn_id);
    // A grid of a non-positive range would be turned inside out or a single point.
    if (!sp || !is_active(*sp) || sp->planet != s.planet || range <= 0) return {};

    auto towns = db.SETTLEMENTS.find(sp->planet);
    const std::vector<Settlement>* list = towns == db.SETTLEMENTS.end() ? nullptr : &towns->second;
    const Vec2 c = pos();
    const double step = range / 4.0;

    SurveyRecord rec;
    rec.spawn = spawn_id;
    rec.range = range;
    rec.center = c;
    rec.planet = s.planet;
    rec.grid.reserve(GRID_N * GRID_N);
    for (int j = 0; j < GRID_N; ++j) {
        // Rows run from the highest y down and columns from the lowest x up, so cell (i, j) sits
        // at index j * GRID_N + i. With range 256 the step is 64, which puts i = 4, j = 4 on the
        // player.
        const double y = c.y + range - j * step;
        for (int i = 0; i < GRID_N; ++i) {
            const double x = c.x - range + i * step;
            const bool off_map = x < -MAP_HALF || x > MAP_HALF || y < -MAP_HALF || y > MAP_HALF;
            // Cells beyond the map edge still take their place, as -1, so the indexing holds.
            rec.grid.push_back(off_map ? -1.0 : _concentration(*sp, list, x, y));
        }
    }
    s.last_survey = rec;
    return rec;
}

std::string Game::sample(const std::string& spawn_id) {
    const ResourceSpawn* sp = find_spawn(spawn_id);
    if (!sp || !is_active(*sp)) return "That resource is no longer in spawn.";
    if (sp->planet != s.planet) return "That resource is on another planet.";

    const Vec2 here = pos();
    const double conc = concentration(*sp, here.x, here.y);
    if (conc < 8.0) {
        char msg[96];
        std::snprintf(msg, sizeof msg,
                      "Concentration too low here (%.1f%%). Move to a richer area.", conc);
        return msg;
    }

    const int level = survey_level();
    const double prec = scanner_precision();
    // Concentration 60, level 2 and precision 0.5 give 0.45 + 0.30 + 0.04 + 0.075 = 0.865.
    const double chance =
        dev_on("sure_sample") ? 1.0 : 0.45 + conc / 200.0 + 0.02 * level + 0.15 * prec;
    if (rng.random() > chance) return "You fail to find a sample worth keeping.";

    // With the same figures the roll tops out at 3 + 5 + 2 = 10. Precision then makes that 13 at a
    // sample_mult of 1, and a rich pocket 52.
    const int most = 3 + static_cast<int>(cut(conc / 12.0)) + level;
    int64_t units = rng.randint(1, most);
    units = round_int(static_cast<double>(units) * (1.0 + 0.6 * prec) * dev_f("sample_mult"));
    std::string msg;
    if (rng.chance(0.04)) {
        units *= 4;
        msg = "Rich pocket! ";
    }
    // A multiplier set to nonsense in the developer menu must not take units or experience away.
    units = std::max<int64_t>(0, units);

    const std::string name = sp->name;  // add_resource announces, and a listener may prune spawns
    add_resource(spawn_id, static_cast<int>(units));
    const std::string level_up = units > 0 ? add_xp("survey_xp", units) : std::string();

    char line[160];
    std::snprintf(line, sizeof line, "Sampled %d units of %s.", static_cast<int>(units),
                  name.c_str());
    msg += line;
    if (!level_up.empty()) msg += " " + level_up;
    return msg;
}

void Game::add_resource(const std::string& spawn_id, int units) {
    // A stack always refers to a known spawn, so its name and attributes can be shown.
    if (units <= 0 || !s.spawns.count(spawn_id)) return;
    s.inventory[spawn_id] += units;
    announce("inventory");
}

int Game::units_of(const std::string& spawn_id) const {
    auto it = s.inventory.find(spawn_id);
    return it == s.inventory.end() ? 0 : it->second;
}

bool Game::remove_resource(const std::string& spawn_id, int units) {
    // Taking zero or fewer units would grow the stack or leave an empty one behind.
    if (units < 1) return false;
    auto it = s.inventory.find(spawn_id);
    if (it == s.inventory.end() || it->second < units) return false;
    // Erasing a used-up stack keeps zero counts out of the inventory; Guide::steps, for one, reads
    // a non-empty inventory as proof of sampling.
    if (it->second == units)
        s.inventory.erase(it);
    else
        it->second -= units;
    announce("inventory");
    return true;
}

std::vector<std::string> Game::sorted_stacks(const std::string& filter_cls, int min_units) const {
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
    // Groups stacks by class path with the highest OQ first; ties keep the inventory's own order,
    // and a spawn without OQ ranks as 0.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.path != b.path) return a.path < b.path;
        return a.oq > b.oq;
    });
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (auto& r : rows) out.push_back(std::move(r.id));
    return out;
}
