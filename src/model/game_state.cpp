#include "model/game_state.h"

#include <cfloat>
#include <cmath>

#include "model/save_table.h"

const std::array<const char*, 32> STATE_KEYS = {
    "version",   "planet",       "credits",         "game_time",      "last_real", "time_scale",
    "pos",       "spawns",       "next_id",         "inventory",      "items",     "harvesters",
    "factories", "blueprints",   "survey_xp",       "craft_xp",       "skills",    "cxp",
    "demand",    "demand_until", "last_survey",     "names",          "hunt_xp",   "equip",
    "player",    "creatures",    "creature_anchor", "creature_until", "kills",     "settings",
    "space",     "dev"};

// ---- number and field helpers ------------------------------------------------------------------

static std::string where(const char* what) {
    return std::string(what ? what : "value");
}

int64_t as_int(const json& v, const char* what) {
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
            throw SaveFormatError(where(what) + " is not a usable number");
        return static_cast<int64_t>(std::llround(d));
    }
    throw SaveFormatError(where(what) + " should be a number");
}

double as_real(const json& v, const char* what) {
    if (v.is_number()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) throw SaveFormatError(where(what) + " is not a finite number");
        return d;
    }
    throw SaveFormatError(where(what) + " should be a number");
}

double finite_real(double x) {
    if (std::isnan(x)) return 0.0;
    if (std::isinf(x)) return x > 0 ? DBL_MAX : -DBL_MAX;
    return x;
}

// ---- plain values
// --------------------------------------------------------------------------------

namespace save {

const json& need_object(const json& j, const char* what) {
    if (!j.is_object()) throw SaveFormatError(where(what) + " should be an object");
    return j;
}

const json& need_array(const json& j, const char* what) {
    if (!j.is_array()) throw SaveFormatError(where(what) + " should be a list");
    return j;
}

void get(const json& v, std::string& out, const char* what) {
    if (!v.is_string()) throw SaveFormatError(where(what) + " should be a text");
    out = v.get_ref<const std::string&>();
}
void get(const json& v, int& out, const char* what) {
    out = static_cast<int>(as_int(v, what));
}
void get(const json& v, int64_t& out, const char* what) {
    out = as_int(v, what);
}
void get(const json& v, double& out, const char* what) {
    out = as_real(v, what);
}
void get(const json& v, bool& out, const char* what) {
    if (!v.is_boolean()) throw SaveFormatError(where(what) + " should be true or false");
    out = v.get<bool>();
}
void get(const json& v, Vec2& out, const char* what) {
    if (!v.is_array() || v.size() != 2) throw SaveFormatError(where(what) + " should be [x, y]");
    out = {as_real(v[0], what), as_real(v[1], what)};
}
void get(const json& v, std::optional<double>& out, const char* what) {
    out = as_real(v, what);
}

void put(json& out, const std::array<double, 4>& b) {
    out = json::array({finite_real(b[0]), finite_real(b[1]), finite_real(b[2]), finite_real(b[3])});
}
void get(const json& v, std::array<double, 4>& out, const char*) {
    if (!v.is_array() || v.size() != 4) throw SaveFormatError("a hotspot should hold four numbers");
    for (std::size_t i = 0; i < 4; ++i) out[i] = as_real(v[i], "blobs");
}

// A developer setting is a switch or a multiplier, told apart by its JSON type.
void put(json& out, const DevValue& v) {
    if (std::holds_alternative<bool>(v))
        out = std::get<bool>(v);
    else
        out = finite_real(std::get<double>(v));
}
void get(const json& v, DevValue& out, const char* what) {
    if (v.is_boolean())
        out = v.get<bool>();
    else
        out = as_real(v, what);
}

// ---- records
// -------------------------------------------------------------------------------------

namespace {

// The fields every item has, then each kind's own. An item's kind decides which kind rows it reads
// and writes; a field of another kind rides along in `extra`.
const KeyTable ITEM_KEYS{std::array{
    field_if_set<&Item::uid>("uid"),
    field<&Item::count>("count"),
    field<&Item::schem>("schem"),
    field<&Item::name>("name"),
    field<&Item::kind>("kind"),
    field<&Item::props>("props"),
    field<&Item::quality>("quality"),
    field<&Item::value>("value"),
    field_if_set<&Item::stack_key>("stack_key"),
    kind_field<&Item::tool>("harvester", "tool"),
    kind_field<&Item::ber>("harvester", "ber"),
    kind_field<&Item::hopper_cap>("harvester", "hopper_cap"),
    kind_field<&Item::wmin>("weapon", "wmin"),
    kind_field<&Item::wmax>("weapon", "wmax"),
    kind_field<&Item::speed>("weapon", "speed"),
    kind_field<&Item::hit>("weapon", "hit"),
    kind_field<&Item::dtype>("weapon", "dtype"),
    kind_field<&Item::quals>("weapon", "quals"),
    kind_field<&Item::wclass>("weapon", "wclass"),
    kind_field<&Item::slot>("armor", "slot"),
    kind_field<&Item::armor>("armor", "armor"),
    kind_field<&Item::mobility>("armor", "mobility"),
    kind_field_if_set<&Item::b_hit>("armor", "b_hit"),
    kind_field_if_set<&Item::b_dmg>("armor", "b_dmg"),
    kind_field_if_set<&Item::b_stride>("armor", "b_stride"),
    kind_field_if_set<&Item::b_hp>("armor", "b_hp"),
    kind_field<&Item::heal>("medicine", "heal"),
    kind_field<&Item::restore>("food", "restore"),
    kind_field<&Item::prec>("scanner", "prec"),
    kind_field<&Item::reach>("scanner", "reach"),
    kind_field<&Item::speed_mult>("vehicle", "speed_mult"),
    kind_field<&Item::hull>("ship", "hull"),
    kind_field<&Item::shield>("ship", "shield"),
    kind_field<&Item::laser>("ship", "laser"),
    kind_field<&Item::rof>("ship", "rof"),
    kind_field<&Item::agility>("ship", "agility"),
    kind_field<&Item::twin>("ship", "twin"),
    kind_field<&Item::bomb>("ordnance", "bomb"),
}};

const KeyTable SPAWN_KEYS{std::array{
    field<&ResourceSpawn::id>("id"),
    field<&ResourceSpawn::name>("name"),
    field<&ResourceSpawn::cls>("cls"),
    field<&ResourceSpawn::planet>("planet"),
    field<&ResourceSpawn::attrs>("attrs"),
    field<&ResourceSpawn::start>("start"),
    field<&ResourceSpawn::end>("end"),
    field<&ResourceSpawn::blobs>("blobs"),
    field<&ResourceSpawn::seed>("seed"),
}};

// A record an item is part of (a harvester's, a blueprint's) saves it without a uid of its own.
struct NestedItem {
    static void write(const Item& it, json& out) {
        put(out, it);
        out.erase("uid");
    }
};

const KeyTable HARVESTER_KEYS{std::array{
    field<&Harvester::uid>("uid"),
    KeyRow<Harvester>{"item", [](const Harvester& h, json& out) { NestedItem::write(h.item, out); },
                      [](const json& v, Harvester& h, const char* w) { get(v, h.item, w); }},
    field<&Harvester::name>("name"),
    field<&Harvester::tool>("tool"),
    field<&Harvester::ber>("ber"),
    field<&Harvester::hopper_cap>("hopper_cap"),
    field<&Harvester::planet>("planet"),
    field<&Harvester::x>("x"),
    field<&Harvester::y>("y"),
    field<&Harvester::spawn>("spawn"),
    field<&Harvester::conc>("conc"),
    field<&Harvester::active>("active"),
    field<&Harvester::hopper>("hopper"),
    field<&Harvester::power>("power"),
    field<&Harvester::maint>("maint"),
    field<&Harvester::status>("status"),
}};

const KeyTable FACTORY_KEYS{std::array{
    field<&Factory::uid>("uid"),
    field<&Factory::bp>("bp"),
    field<&Factory::runs>("runs"),
    field<&Factory::progress>("progress"),
    field<&Factory::active>("active"),
    field<&Factory::status>("status"),
}};

// A resource choice names its spawn, a component choice its schematic.
const KeyTable CHOICE_KEYS{std::array{
    field<&BlueprintChoice::type>("type"),
    field<&BlueprintChoice::qty>("qty"),
    KeyRow<BlueprintChoice>{
        "spawn", [](const BlueprintChoice& c, json& out) { put(out, c.spawn); },
        [](const json& v, BlueprintChoice& c, const char* w) { get(v, c.spawn, w); },
        [](const BlueprintChoice& c) { return c.type == "res"; }},
    KeyRow<BlueprintChoice>{
        "schem", [](const BlueprintChoice& c, json& out) { put(out, c.schem); },
        [](const json& v, BlueprintChoice& c, const char* w) { get(v, c.schem, w); },
        [](const BlueprintChoice& c) { return c.type != "res"; }},
}};

const KeyTable BLUEPRINT_KEYS{std::array{
    field<&Blueprint::id>("id"),
    field<&Blueprint::schem>("schem"),
    field<&Blueprint::name>("name"),
    field<&Blueprint::choices>("choices"),
    KeyRow<Blueprint>{"item", [](const Blueprint& b, json& out) { NestedItem::write(b.item, out); },
                      [](const json& v, Blueprint& b, const char* w) { get(v, b.item, w); }},
}};

const KeyTable SURVEY_KEYS{std::array{
    field<&SurveyRecord::spawn>("spawn"),
    field<&SurveyRecord::range>("range"),
    field<&SurveyRecord::center>("center"),
    field<&SurveyRecord::grid>("grid"),
    field<&SurveyRecord::planet>("planet"),
}};

const KeyTable VITALS_KEYS{std::array{
    field<&PlayerVitals::hp>("hp"),
    field<&PlayerVitals::action>("action"),
}};

const KeyTable CREATURE_KEYS{std::array{
    field<&Creature::id>("id"),
    field<&Creature::species>("species"),
    field<&Creature::lvl>("lvl"),
    field<&Creature::x>("x"),
    field<&Creature::y>("y"),
}};

const KeyTable SPACE_KEYS{std::array{
    field<&SpaceProgress::pilot_xp>("pilot_xp"),
    field<&SpaceProgress::cleared>("cleared"),
    field<&SpaceProgress::best>("best"),
    field<&SpaceProgress::medals>("medals"),
}};

// The whole state, in the order of STATE_KEYS.
const KeyTable STATE_TABLE{std::array{
    field<&GameState::version>("version"),
    field<&GameState::planet>("planet"),
    field<&GameState::credits>("credits"),
    field<&GameState::game_time>("game_time"),
    field<&GameState::last_real>("last_real"),
    field<&GameState::time_scale>("time_scale"),
    field<&GameState::pos>("pos"),
    field<&GameState::spawns>("spawns"),
    field<&GameState::next_id>("next_id"),
    field<&GameState::inventory>("inventory"),
    field<&GameState::items>("items"),
    field<&GameState::harvesters>("harvesters"),
    field<&GameState::factories>("factories"),
    field<&GameState::blueprints>("blueprints"),
    field<&GameState::survey_xp>("survey_xp"),
    field<&GameState::craft_xp>("craft_xp"),
    field<&GameState::skills>("skills"),
    field<&GameState::cxp>("cxp"),
    field<&GameState::demand>("demand"),
    field<&GameState::demand_until>("demand_until"),
    field<&GameState::last_survey>("last_survey"),
    field<&GameState::names>("names"),
    field<&GameState::hunt_xp>("hunt_xp"),
    field<&GameState::equip>("equip"),
    field<&GameState::player>("player"),
    field<&GameState::creatures>("creatures"),
    field<&GameState::creature_anchor>("creature_anchor"),
    field<&GameState::creature_until>("creature_until"),
    field<&GameState::kills>("kills"),
    field<&GameState::settings>("settings"),
    field<&GameState::space>("space"),
    field_if_set<&GameState::dev>("dev"),
}};

}  // namespace

void put(json& out, const Item& it) {
    out = it.extra.is_object() ? it.extra : json::object();
    write_rows(it, ITEM_KEYS, out, it.kind);
}
void get(const json& v, Item& it, const char*) {
    need_object(v, "item");
    // The kind decides which fields are the item's own, so it is read before the others.
    if (auto k = v.find("kind"); k != v.end()) get(*k, it.kind, "kind");
    read_rows(v, it, ITEM_KEYS, &it.extra, &it.kind);
}

void put(json& out, const ResourceSpawn& sp) {
    write_rows(sp, SPAWN_KEYS, out);
}
void get(const json& v, ResourceSpawn& sp, const char*) {
    read_rows(need_object(v, "spawn"), sp, SPAWN_KEYS, nullptr);
}

void put(json& out, const Harvester& h) {
    out = h.extra.is_object() ? h.extra : json::object();
    write_rows(h, HARVESTER_KEYS, out);
}
void get(const json& v, Harvester& h, const char*) {
    read_rows(need_object(v, "harvester"), h, HARVESTER_KEYS, &h.extra);
}

void put(json& out, const Factory& f) {
    out = f.extra.is_object() ? f.extra : json::object();
    write_rows(f, FACTORY_KEYS, out);
}
void get(const json& v, Factory& f, const char*) {
    read_rows(need_object(v, "factory"), f, FACTORY_KEYS, &f.extra);
}

void put(json& out, const BlueprintChoice& c) {
    write_rows(c, CHOICE_KEYS, out);
}
void get(const json& v, BlueprintChoice& c, const char*) {
    read_rows(need_object(v, "blueprint choice"), c, CHOICE_KEYS, nullptr);
}

void put(json& out, const Blueprint& b) {
    out = b.extra.is_object() ? b.extra : json::object();
    write_rows(b, BLUEPRINT_KEYS, out);
}
void get(const json& v, Blueprint& b, const char*) {
    read_rows(need_object(v, "blueprint"), b, BLUEPRINT_KEYS, &b.extra);
}

// No survey is saved as an empty map.
void put(json& out, const SurveyRecord& r) {
    out = json::object();
    if (!r.empty()) write_rows(r, SURVEY_KEYS, out);
}
void get(const json& v, SurveyRecord& r, const char*) {
    read_rows(need_object(v, "last_survey"), r, SURVEY_KEYS, nullptr);
}

void put(json& out, const PlayerVitals& p) {
    write_rows(p, VITALS_KEYS, out);
}
void get(const json& v, PlayerVitals& p, const char*) {
    read_rows(need_object(v, "player"), p, VITALS_KEYS, nullptr);
}

void put(json& out, const Creature& c) {
    write_rows(c, CREATURE_KEYS, out);
}
void get(const json& v, Creature& c, const char*) {
    read_rows(need_object(v, "creature"), c, CREATURE_KEYS, nullptr);
}

void put(json& out, const SpaceProgress& sp) {
    write_rows(sp, SPACE_KEYS, out);
}
void get(const json& v, SpaceProgress& sp, const char*) {
    read_rows(need_object(v, "space"), sp, SPACE_KEYS, nullptr);
}

}  // namespace save

// ---- the whole state
// -------------------------------------------------------------------------------

json to_json(const GameState& s) {
    json j = s.extra.is_object() ? s.extra : json::object();
    save::write_rows(s, save::STATE_TABLE, j);
    return j;
}

LoadedState state_from_json(const json& j) {
    save::need_object(j, "save");
    LoadedState out;
    GameState& s = out.state;
    for (const char* k : STATE_KEYS)
        if (!j.contains(k)) out.missing.insert(k);
    save::read_rows(j, s, save::STATE_TABLE, &s.extra);
    // A spawn saved without its id is known by its key.
    for (auto& [k, sp] : s.spawns)
        if (sp.id.empty()) sp.id = k;
    return out;
}
