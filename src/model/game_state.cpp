#include "model/game_state.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <string_view>
#include <unordered_set>

#include "model/save_dom.h"
#include "model/save_table.h"
#include "model/save_writer.h"

// ---- number and field helpers ------------------------------------------------------------------

static std::string where(const char* what) {
    return std::string(what ? what : "value");
}

namespace {

template <class V>
int64_t int_of(const V& v, const char* what) {
    if (v.is_number_unsigned()) return clamp_int<int64_t>(v.template get<uint64_t>());
    if (v.is_number_integer()) return v.template get<int64_t>();
    if (v.is_number_float()) {
        const double d = v.template get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
            throw SaveFormatError(where(what) + " is not a usable number");
        return static_cast<int64_t>(std::llround(d));
    }
    throw SaveFormatError(where(what) + " should be a number");
}

}  // namespace

int64_t as_int(const json& v, const char* what) {
    return int_of(v, what);
}
int64_t as_int(const DomValue& v, const char* what) {
    return int_of(v, what);
}

double as_real(const json& v, const char* what) {
    if (v.is_number()) {
        const double d = v.template get<double>();
        if (!std::isfinite(d)) throw SaveFormatError(where(what) + " is not a finite number");
        return d;
    }
    throw SaveFormatError(where(what) + " should be a number");
}

namespace {

// Where finite_real counts what it replaced, while a counting to_json runs.
thread_local int* g_non_finite = nullptr;

}  // namespace

double finite_real(double x) {
    if (!std::isfinite(x) && g_non_finite) ++*g_non_finite;
    if (std::isnan(x)) return 0.0;
    if (std::isinf(x)) return x > 0 ? DBL_MAX : -DBL_MAX;
    return x;
}

// ---- plain values
// --------------------------------------------------------------------------------

namespace save {

void refuse(const char* what, const char* why) {
    throw SaveFormatError(where(what) + why);
}

namespace {

// Any number of the file as a real, for the range check. Integers beyond 2^53 lose digits here,
// but only where they lie far outside every range, and an integer in range is read exactly below.
template <class V>
double number_of(const V& v, const char* what) {
    if (v.is_number_unsigned()) return static_cast<double>(v.template get<uint64_t>());
    if (v.is_number_integer()) return static_cast<double>(v.template get<int64_t>());
    if (v.is_number_float()) return v.template get<double>();
    throw SaveFormatError(where(what) + " should be a number");
}

// The number as its field may hold it: itself within the range, else what the range says. Nothing
// means the field keeps its default. A number that is not finite is refused unless the field is
// reset: no end of a range stands in for it.
std::optional<double> in_range(double d, const Range& r, const char* what) {
    if (d >= r.lo && d <= r.hi) return d;
    if (r.out == OutOfRange::reset) return std::nullopt;
    if (r.out == OutOfRange::refuse || !std::isfinite(d))
        throw SaveFormatError(where(what) + " is out of range");
    return d < r.lo ? r.lo : r.hi;
}

template <class V, class I>
void get_int(const V& v, I& out, const char* what, const Range& r) {
    const double d = number_of(v, what);
    const std::optional<double> kept = in_range(d, r, what);
    if (!kept) return;
    if (*kept != d)
        out = clamp_int<I>(real_to_int<int64_t>(*kept));
    else if (v.is_number_unsigned())
        out = clamp_int<I>(v.template get<uint64_t>());
    else if (v.is_number_integer())
        out = clamp_int<I>(v.template get<int64_t>());
    else
        out = clamp_int<I>(real_to_int<int64_t>(std::round(d)));
}

template <class V>
void get_real(const V& v, double& out, const char* what, const Range& r) {
    if (const auto kept = in_range(number_of(v, what), r, what)) out = *kept;
}

}  // namespace

template <class V>
void get(const V& v, std::string& out, const char* what, const Range&) {
    if (!v.is_string()) throw SaveFormatError(where(what) + " should be a text");
    out = text_of(v);
}
template <class V>
void get(const V& v, int& out, const char* what, const Range& range) {
    get_int(v, out, what, range);
}
template <class V>
void get(const V& v, int64_t& out, const char* what, const Range& range) {
    get_int(v, out, what, range);
}
template <class V>
void get(const V& v, double& out, const char* what, const Range& range) {
    get_real(v, out, what, range);
}
template <class V>
void get(const V& v, bool& out, const char* what, const Range&) {
    if (!v.is_boolean()) throw SaveFormatError(where(what) + " should be true or false");
    out = v.template get<bool>();
}
template <class V>
void get(const V& v, Vec2& out, const char* what, const Range& range) {
    if (!v.is_array() || v.size() != 2) throw SaveFormatError(where(what) + " should be [x, y]");
    get_real(v[0], out.x, what, range);
    get_real(v[1], out.y, what, range);
}
template <class V>
void get(const V& v, std::optional<double>& out, const char* what, const Range& range) {
    get_real(v, out.emplace(), what, range);
}

void put(json& out, const std::array<double, 4>& b) {
    out = json::array({finite_real(b[0]), finite_real(b[1]), finite_real(b[2]), finite_real(b[3])});
}
template <class V>
void get(const V& v, std::array<double, 4>& out, const char*, const Range& range) {
    if (!v.is_array() || v.size() != 4) throw SaveFormatError("a hotspot should hold four numbers");
    for (std::size_t i = 0; i < 4; ++i) get_real(v[i], out[i], "blobs", range);
}

// A developer setting is a switch or a multiplier, told apart by its JSON type.
void put(json& out, const DevValue& v) {
    if (std::holds_alternative<bool>(v))
        out = std::get<bool>(v);
    else
        out = finite_real(std::get<double>(v));
}
template <class V>
void get(const V& v, DevValue& out, const char* what, const Range& range) {
    if (v.is_boolean()) {
        out = v.template get<bool>();
        return;
    }
    double d = 1.0;
    get_real(v, d, what, range);
    out = d;
}

// ---- records
// -------------------------------------------------------------------------------------

namespace {

// Bounds for numbers whose rules set no tighter ones: far beyond what play makes, small enough
// that products of them stay finite and exact enough.
constexpr double STAT = 1e6;  // an item's stats, vitals, demand factors
constexpr double BIG = 1e9;   // crafted property values
// Moments relative to the clock (a deposit's end, the next demand roll) may lie some way beyond it.
constexpr double MOMENT = 2 * MAX_GAME_TIME;
constexpr double FAR = 1e6;  // positions and ranges in metres (maps are 12 km across)

// The fields every item has, then each kind's own. An item's kind decides which kind rows it reads
// and writes; a field of another kind rides along in `extra`.
const KeyTable ITEM_KEYS{std::array{
    field_if_set<&Item::uid>("uid"),
    field<&Item::count>("count").in(1, MAX_COUNT),
    field<&Item::schem>("schem"),
    field<&Item::name>("name"),
    field<&Item::kind>("kind"),
    field<&Item::props>("props").in(-BIG, BIG),
    field<&Item::quality>("quality").in(0, 1),
    field<&Item::value>("value").in(0, MAX_COUNT),
    field_if_set<&Item::stack_key>("stack_key"),
    kind_field<&Item::tool>("harvester", "tool"),
    kind_field<&Item::ber>("harvester", "ber").in(0, STAT),
    kind_field<&Item::hopper_cap>("harvester", "hopper_cap").in(0, MAX_COUNT),
    kind_field<&Item::wmin>("weapon", "wmin").in(0, STAT),
    kind_field<&Item::wmax>("weapon", "wmax").in(0, STAT),
    kind_field<&Item::speed>("weapon", "speed").in(0, STAT),
    kind_field<&Item::hit>("weapon", "hit").in(-STAT, STAT),
    kind_field<&Item::dtype>("weapon", "dtype"),
    kind_field<&Item::quals>("weapon", "quals"),
    kind_field<&Item::wclass>("weapon", "wclass"),
    kind_field<&Item::slot>("armor", "slot"),
    kind_field<&Item::armor>("armor", "armor").in(0, 1),
    kind_field<&Item::mobility>("armor", "mobility").in(0, 1),
    kind_field_if_set<&Item::b_hit>("armor", "b_hit").in(-STAT, STAT),
    kind_field_if_set<&Item::b_dmg>("armor", "b_dmg").in(-STAT, STAT),
    kind_field_if_set<&Item::b_stride>("armor", "b_stride").in(-STAT, STAT),
    kind_field_if_set<&Item::b_hp>("armor", "b_hp").in(-STAT, STAT),
    kind_field<&Item::heal>("medicine", "heal").in(0, STAT),
    kind_field<&Item::restore>("food", "restore").in(0, STAT),
    kind_field<&Item::prec>("scanner", "prec").in(0, STAT),
    kind_field<&Item::reach>("scanner", "reach").in(0, STAT),
    kind_field<&Item::speed_mult>("vehicle", "speed_mult").in(0, STAT),
    kind_field<&Item::hull>("ship", "hull").in(0, MAX_COUNT),
    kind_field<&Item::shield>("ship", "shield").in(0, MAX_COUNT),
    kind_field<&Item::laser>("ship", "laser").in(0, STAT),
    kind_field<&Item::rof>("ship", "rof").in(0, STAT),
    kind_field<&Item::agility>("ship", "agility").in(0, STAT),
    kind_field<&Item::twin>("ship", "twin"),
    kind_field<&Item::bomb>("ordnance", "bomb").in(0, MAX_COUNT),
}};

const KeyTable SPAWN_KEYS{std::array{
    field<&ResourceSpawn::id>("id"),
    field<&ResourceSpawn::name>("name"),
    field<&ResourceSpawn::cls>("cls"),
    field<&ResourceSpawn::planet>("planet"),
    field<&ResourceSpawn::attrs>("attrs").in(1, 1000),
    field<&ResourceSpawn::start>("start").in(-MOMENT, MOMENT),
    field<&ResourceSpawn::end>("end").in(-MOMENT, MOMENT),
    field<&ResourceSpawn::blobs>("blobs").in(-FAR, FAR),
    field<&ResourceSpawn::seed>("seed").in(INT_MIN, INT_MAX),
}};

// A record an item is part of (a harvester's, a blueprint's) saves it without a uid of its own.
struct NestedItem {
    static void write(const Item& it, json& out) {
        put(out, it);
        out.erase("uid");
    }
    static void stream(const Item& it, SaveOut& o);
    template <class R, class V>
    static void read(const V& v, R& r, const char* what, const Range& range) {
        get(v, r.item, what, range);
    }
};

// A text a choice holds for one of its types.
template <std::string BlueprintChoice::*Member>
struct ChoiceText {
    template <class V>
    static void read(const V& v, BlueprintChoice& c, const char* what, const Range& range) {
        get(v, c.*Member, what, range);
    }
};

const KeyTable HARVESTER_KEYS{std::array{
    field<&Harvester::uid>("uid"),
    KeyRow<Harvester>{"item", [](const Harvester& h, json& out) { NestedItem::write(h.item, out); },
                      NestedItem::read<Harvester>, NestedItem::read<Harvester>}
        .streamed([](const Harvester& h, SaveOut& o) { NestedItem::stream(h.item, o); }),
    field<&Harvester::name>("name"),
    field<&Harvester::tool>("tool"),
    field<&Harvester::ber>("ber").in(0, STAT),
    field<&Harvester::hopper_cap>("hopper_cap").in(0, MAX_COUNT),
    field<&Harvester::planet>("planet"),
    field<&Harvester::x>("x").in(-FAR, FAR),
    field<&Harvester::y>("y").in(-FAR, FAR),
    field<&Harvester::spawn>("spawn"),
    field<&Harvester::conc>("conc").in(0, 100),
    field<&Harvester::active>("active"),
    field<&Harvester::hopper>("hopper").in(0, MAX_COUNT),
    field<&Harvester::power>("power").in(0, MAX_CREDITS),
    field<&Harvester::maint>("maint").in(0, MAX_CREDITS),
    field<&Harvester::status>("status"),
    KeyRow<Harvester>{"output", [](const Harvester& h, json& out) { put(out, h.output); },
                      [](const json& v, Harvester& h, const char* what, const Range& range) {
                          get(v, h.output, what, range);
                      },
                      [](const DomValue& v, Harvester& h, const char* what, const Range& range) {
                          get(v, h.output, what, range);
                      },
                      [](const Harvester& h) { return saved(h.output); }}
        .streamed([](const Harvester& h, SaveOut& o) { emit(o, h.output); }),
}};

const KeyTable FACTORY_KEYS{std::array{
    field<&Factory::uid>("uid"),
    field<&Factory::bp>("bp"),
    field<&Factory::runs>("runs").in(0, MAX_COUNT),
    field<&Factory::progress>("progress").in(0, MAX_GAME_TIME),
    field<&Factory::active>("active"),
    field<&Factory::status>("status"),
}};

// A resource choice names its spawn, a component choice its schematic.
const KeyTable CHOICE_KEYS{std::array{
    field<&BlueprintChoice::type>("type"),
    field<&BlueprintChoice::qty>("qty").in(0, MAX_COUNT),
    KeyRow<BlueprintChoice>{"spawn", [](const BlueprintChoice& c, json& out) { put(out, c.spawn); },
                            ChoiceText<&BlueprintChoice::spawn>::read<json>,
                            ChoiceText<&BlueprintChoice::spawn>::read<DomValue>,
                            [](const BlueprintChoice& c) { return c.type == "res"; }}
        .streamed([](const BlueprintChoice& c, SaveOut& o) { emit(o, c.spawn); }),
    KeyRow<BlueprintChoice>{"schem", [](const BlueprintChoice& c, json& out) { put(out, c.schem); },
                            ChoiceText<&BlueprintChoice::schem>::read<json>,
                            ChoiceText<&BlueprintChoice::schem>::read<DomValue>,
                            [](const BlueprintChoice& c) { return c.type != "res"; }}
        .streamed([](const BlueprintChoice& c, SaveOut& o) { emit(o, c.schem); }),
}};

const KeyTable BLUEPRINT_KEYS{std::array{
    field<&Blueprint::id>("id"),
    field<&Blueprint::schem>("schem"),
    field<&Blueprint::name>("name"),
    field<&Blueprint::choices>("choices"),
    KeyRow<Blueprint>{"item", [](const Blueprint& b, json& out) { NestedItem::write(b.item, out); },
                      NestedItem::read<Blueprint>, NestedItem::read<Blueprint>}
        .streamed([](const Blueprint& b, SaveOut& o) { NestedItem::stream(b.item, o); }),
}};

// A text or a list a slot choice holds for one of its types.
template <auto Member>
struct SlotChoiceField {
    template <class V>
    static void read(const V& v, SlotChoice& c, const char* what, const Range& range) {
        get(v, c.*Member, what, range);
    }
};

// A slot choice names its stack or lists its component items; an empty one only its empty type.
const KeyTable SLOT_CHOICE_KEYS{std::array{
    field<&SlotChoice::type>("type"),
    KeyRow<SlotChoice>{"spawn", [](const SlotChoice& c, json& out) { put(out, c.spawn); },
                       SlotChoiceField<&SlotChoice::spawn>::read<json>,
                       SlotChoiceField<&SlotChoice::spawn>::read<DomValue>,
                       [](const SlotChoice& c) { return c.type == "res"; }}
        .streamed([](const SlotChoice& c, SaveOut& o) { emit(o, c.spawn); }),
    KeyRow<SlotChoice>{"uids", [](const SlotChoice& c, json& out) { put(out, c.uids); },
                       SlotChoiceField<&SlotChoice::uids>::read<json>,
                       SlotChoiceField<&SlotChoice::uids>::read<DomValue>,
                       [](const SlotChoice& c) { return c.type == "comp"; }}
        .streamed([](const SlotChoice& c, SaveOut& o) { emit(o, c.uids); }),
}};

// Caps and values are shares of a property's range; points only ever count down from what a
// schematic can be given.
const KeyTable CRAFT_KEYS{std::array{
    field<&CraftSession::id>("id"),
    field<&CraftSession::schem>("schem"),
    field<&CraftSession::choices>("choices"),
    field<&CraftSession::caps>("caps").in(0, 1),
    field<&CraftSession::values>("values").in(0, 1),
    field<&CraftSession::points>("points").in(0, MAX_EXPERIMENT_POINTS),
    field<&CraftSession::assembly>("assembly"),
    field<&CraftSession::log>("log"),
}};

const KeyTable SURVEY_KEYS{std::array{
    field<&SurveyRecord::spawn>("spawn"),
    field<&SurveyRecord::range>("range").in(0, INT_MAX),
    field<&SurveyRecord::center>("center").in(-FAR, FAR),
    field<&SurveyRecord::grid>("grid").in(-1, 100),
    field<&SurveyRecord::planet>("planet"),
}};

const KeyTable VITALS_KEYS{std::array{
    field<&PlayerVitals::hp>("hp").in(0, MAX_VITAL),
    field<&PlayerVitals::action>("action").in(0, MAX_VITAL),
}};

const KeyTable CREATURE_KEYS{std::array{
    field<&Creature::id>("id"),
    field<&Creature::species>("species"),
    field<&Creature::lvl>("lvl").in(1, MAX_CREATURE_LEVEL),
    field<&Creature::x>("x").in(-FAR, FAR),
    field<&Creature::y>("y").in(-FAR, FAR),
}};

const KeyTable SPACE_KEYS{std::array{
    field<&SpaceProgress::pilot_xp>("pilot_xp").in(0, MAX_XP),
    field<&SpaceProgress::cleared>("cleared"),
    field<&SpaceProgress::best>("best").in(0, MAX_XP),
    field<&SpaceProgress::medals>("medals"),
}};

const KeyTable SOUND_KEYS{std::array{
    field<&SoundSettings::master>("master").in(0, 1),
    field<&SoundSettings::effects>("effects").in(0, 1),
    field<&SoundSettings::ambience>("ambience").in(0, 1),
    field<&SoundSettings::mute>("mute"),
}};

const KeyTable VIEW_KEYS{std::array{
    field<&ViewSettings::text_size>("text_size")
        .in(ViewSettings::MIN_TEXT, ViewSettings::MAX_TEXT, OutOfRange::reset),
    field<&ViewSettings::reduced_motion>("reduced_motion"),
    field<&ViewSettings::palette>("palette"),
}};

// A window larger than any screen, or placed far beyond one, is not a place worth keeping.
constexpr double FAR_PIXELS = 1e6;
const KeyTable WINDOW_KEYS{std::array{
    field<&WindowPlace::x>("x").in(-FAR_PIXELS, FAR_PIXELS, OutOfRange::reset),
    field<&WindowPlace::y>("y").in(-FAR_PIXELS, FAR_PIXELS, OutOfRange::reset),
    field<&WindowPlace::width>("width").in(0, FAR_PIXELS, OutOfRange::reset),
    field<&WindowPlace::height>("height").in(0, FAR_PIXELS, OutOfRange::reset),
    field<&WindowPlace::maximized>("maximized"),
    field<&WindowPlace::fullscreen>("fullscreen"),
}};

// The whole state, in the order the save file writes it.
const KeyTable STATE_TABLE{std::array{
    field<&GameState::version>("version").in(INT_MIN, INT_MAX),
    field<&GameState::planet>("planet"),
    field<&GameState::credits>("credits").in(0, MAX_CREDITS),
    field<&GameState::game_time>("game_time").in(0, MAX_GAME_TIME),
    field<&GameState::last_real>("last_real").in(0, MAX_GAME_TIME),
    field<&GameState::time_scale>("time_scale")
        .in(MIN_TIME_SCALE, MAX_TIME_SCALE, OutOfRange::reset),
    field<&GameState::pos>("pos").in(-FAR, FAR),
    field<&GameState::spawns>("spawns"),
    field<&GameState::next_id>("next_id").in(1, INT64_MAX),
    field<&GameState::inventory>("inventory").in(1, MAX_COUNT),
    field<&GameState::items>("items"),
    field<&GameState::harvesters>("harvesters"),
    field<&GameState::factories>("factories"),
    field<&GameState::blueprints>("blueprints"),
    field<&GameState::survey_xp>("survey_xp").in(0, MAX_XP),
    field<&GameState::craft_xp>("craft_xp").in(0, MAX_XP),
    field<&GameState::skills>("skills"),
    field<&GameState::cxp>("cxp").in(0, MAX_XP),
    field<&GameState::demand>("demand").in(0, STAT),
    field<&GameState::demand_until>("demand_until").in(-MOMENT, MOMENT),
    field<&GameState::last_survey>("last_survey"),
    field<&GameState::names>("names"),
    field<&GameState::hunt_xp>("hunt_xp").in(0, MAX_XP),
    field<&GameState::equip>("equip"),
    field<&GameState::player>("player"),
    field<&GameState::creatures>("creatures"),
    field<&GameState::creature_anchor>("creature_anchor").in(-FAR, FAR),
    field<&GameState::creature_until>("creature_until").in(-MOMENT, MOMENT),
    field<&GameState::kills>("kills").in(0, MAX_XP),
    field<&GameState::settings>("settings"),
    field<&GameState::space>("space"),
    field_if_set<&GameState::guide>("guide"),
    field_if_set<&GameState::dev>("dev").in(0, MAX_DEV_MULT),
    field_if_set<&GameState::craft>("craft"),
    field_if_set<&GameState::stats>("stats"),
    field_if_set<&GameState::sound>("sound"),
    field_if_set<&GameState::view>("view"),
    field_if_set<&GameState::window>("window"),
}};

}  // namespace

void put(json& out, const Item& it) {
    out = it.extra.is_object() ? it.extra : json::object();
    write_rows(it, ITEM_KEYS, out, it.kind.name());
}
template <class V>
void get(const V& v, Item& it, const char*, const Range&) {
    need_object(v, "item");
    // The kind decides which fields are the item's own, so it is read before the others.
    if (auto k = find_key(v, "kind")) get(*k, it.kind, "kind", Range{});
    read_rows(v, it, ITEM_KEYS, &it.extra, &it.kind);
}

void put(json& out, const ResourceSpawn& sp) {
    write_rows(sp, SPAWN_KEYS, out);
}
template <class V>
void get(const V& v, ResourceSpawn& sp, const char*, const Range&) {
    read_rows(need_object(v, "spawn"), sp, SPAWN_KEYS, nullptr);
}

void put(json& out, const Harvester& h) {
    out = h.extra.is_object() ? h.extra : json::object();
    write_rows(h, HARVESTER_KEYS, out);
}
template <class V>
void get(const V& v, Harvester& h, const char*, const Range&) {
    read_rows(need_object(v, "harvester"), h, HARVESTER_KEYS, &h.extra);
}

void put(json& out, const Factory& f) {
    out = f.extra.is_object() ? f.extra : json::object();
    write_rows(f, FACTORY_KEYS, out);
}
template <class V>
void get(const V& v, Factory& f, const char*, const Range&) {
    read_rows(need_object(v, "factory"), f, FACTORY_KEYS, &f.extra);
}

void put(json& out, const BlueprintChoice& c) {
    write_rows(c, CHOICE_KEYS, out);
}
template <class V>
void get(const V& v, BlueprintChoice& c, const char*, const Range&) {
    read_rows(need_object(v, "blueprint choice"), c, CHOICE_KEYS, nullptr);
}

void put(json& out, const Blueprint& b) {
    out = b.extra.is_object() ? b.extra : json::object();
    write_rows(b, BLUEPRINT_KEYS, out);
}
template <class V>
void get(const V& v, Blueprint& b, const char*, const Range&) {
    read_rows(need_object(v, "blueprint"), b, BLUEPRINT_KEYS, &b.extra);
}

void put(json& out, const SlotChoice& c) {
    write_rows(c, SLOT_CHOICE_KEYS, out);
}
template <class V>
void get(const V& v, SlotChoice& c, const char*, const Range&) {
    read_rows(need_object(v, "slot choice"), c, SLOT_CHOICE_KEYS, nullptr);
}

void put(json& out, const CraftSession& c) {
    out = c.extra.is_object() ? c.extra : json::object();
    write_rows(c, CRAFT_KEYS, out);
}
template <class V>
void get(const V& v, CraftSession& c, const char*, const Range&) {
    read_rows(need_object(v, "craft"), c, CRAFT_KEYS, &c.extra);
}

// No survey is saved as an empty map.
void put(json& out, const SurveyRecord& r) {
    out = json::object();
    if (!r.empty()) write_rows(r, SURVEY_KEYS, out);
}
template <class V>
void get(const V& v, SurveyRecord& r, const char*, const Range&) {
    read_rows(need_object(v, "last_survey"), r, SURVEY_KEYS, nullptr);
}

void put(json& out, const PlayerVitals& p) {
    write_rows(p, VITALS_KEYS, out);
}
template <class V>
void get(const V& v, PlayerVitals& p, const char*, const Range&) {
    read_rows(need_object(v, "player"), p, VITALS_KEYS, nullptr);
}

void put(json& out, const Creature& c) {
    write_rows(c, CREATURE_KEYS, out);
}
template <class V>
void get(const V& v, Creature& c, const char*, const Range&) {
    read_rows(need_object(v, "creature"), c, CREATURE_KEYS, nullptr);
}

void put(json& out, const SoundSettings& v) {
    write_rows(v, SOUND_KEYS, out);
}
template <class V>
void get(const V& v, SoundSettings& out, const char*, const Range&) {
    read_rows(need_object(v, "sound"), out, SOUND_KEYS, nullptr);
}

void put(json& out, const SpaceProgress& sp) {
    write_rows(sp, SPACE_KEYS, out);
}
template <class V>
void get(const V& v, SpaceProgress& sp, const char*, const Range&) {
    read_rows(need_object(v, "space"), sp, SPACE_KEYS, nullptr);
}

void put(json& out, const ViewSettings& vs) {
    write_rows(vs, VIEW_KEYS, out);
}
template <class V>
void get(const V& v, ViewSettings& vs, const char*, const Range&) {
    read_rows(need_object(v, "view"), vs, VIEW_KEYS, nullptr);
    if (vs.palette != "standard" && vs.palette != "contrast") vs.palette = "standard";
}

void put(json& out, const WindowPlace& wp) {
    write_rows(wp, WINDOW_KEYS, out);
}
template <class V>
void get(const V& v, WindowPlace& wp, const char*, const Range&) {
    read_rows(need_object(v, "window"), wp, WINDOW_KEYS, nullptr);
}

// The streamed save: each record as its put above writes it.
void NestedItem::stream(const Item& it, SaveOut& o) {
    stream_rows(it, ITEM_KEYS, o, &it.extra, it.kind.name(), "uid");
}
void emit(SaveOut& o, const Item& it) {
    stream_rows(it, ITEM_KEYS, o, &it.extra, it.kind.name());
}
void emit(SaveOut& o, const ResourceSpawn& sp) {
    stream_rows(sp, SPAWN_KEYS, o);
}
void emit(SaveOut& o, const Harvester& h) {
    stream_rows(h, HARVESTER_KEYS, o, &h.extra);
}
void emit(SaveOut& o, const Factory& f) {
    stream_rows(f, FACTORY_KEYS, o, &f.extra);
}
void emit(SaveOut& o, const BlueprintChoice& c) {
    stream_rows(c, CHOICE_KEYS, o);
}
void emit(SaveOut& o, const Blueprint& b) {
    stream_rows(b, BLUEPRINT_KEYS, o, &b.extra);
}
void emit(SaveOut& o, const SlotChoice& c) {
    stream_rows(c, SLOT_CHOICE_KEYS, o);
}
void emit(SaveOut& o, const CraftSession& c) {
    stream_rows(c, CRAFT_KEYS, o, &c.extra);
}
void emit(SaveOut& o, const SurveyRecord& r) {
    if (r.empty()) {
        o.begin_object();
        o.end_object();
        return;
    }
    stream_rows(r, SURVEY_KEYS, o);
}
void emit(SaveOut& o, const PlayerVitals& p) {
    stream_rows(p, VITALS_KEYS, o);
}
void emit(SaveOut& o, const Creature& c) {
    stream_rows(c, CREATURE_KEYS, o);
}
void emit(SaveOut& o, const SoundSettings& v) {
    stream_rows(v, SOUND_KEYS, o);
}
void emit(SaveOut& o, const SpaceProgress& sp) {
    stream_rows(sp, SPACE_KEYS, o);
}
void emit(SaveOut& o, const ViewSettings& vs) {
    stream_rows(vs, VIEW_KEYS, o);
}
void emit(SaveOut& o, const std::array<double, 4>& b) {
    o.begin_list();
    for (const double x : b) o.real(x);
    o.end_list();
}
void emit(SaveOut& o, const DevValue& v) {
    if (std::holds_alternative<bool>(v))
        o.boolean(std::get<bool>(v));
    else
        o.real(std::get<double>(v));
}
void emit(SaveOut& o, const WindowPlace& wp) {
    stream_rows(wp, WINDOW_KEYS, o);
}

}  // namespace save

std::string save_text(const GameState& s) {
    SaveOut o;
    save::stream_rows(s, save::STATE_TABLE, o, &s.extra);
    return o.take();
}

// ---- ids
// ------------------------------------------------------------------------------------------

int64_t id_number(std::string_view id) {
    if (id.size() < 2 || id[0] < 'a' || id[0] > 'z') return -1;
    int64_t n = 0;
    for (std::size_t i = 1; i < id.size(); ++i) {
        const char c = id[i];
        if (c < '0' || c > '9') return -1;
        n = sat_add(sat_mul<int64_t>(n, 10), int64_t{c - '0'});
    }
    return n;
}

void raise_next_id(GameState& s) {
    // Ids at the very top of the range are left to themselves: the counter would have to hand out
    // a thousand million million ids to reach them.
    int64_t top = 0;
    auto see = [&](std::string_view id) {
        const int64_t n = id_number(id);
        if (n < MAX_ID) top = std::max(top, n);
    };
    for (const auto& [id, sp] : s.spawns) {
        see(id);
        see(sp.id);
    }
    for (const auto& [id, units] : s.inventory) see(id);
    for (const auto& it : s.items) see(it.uid);
    for (const auto& h : s.harvesters) {
        see(h.uid);
        see(h.spawn);
    }
    for (const auto& f : s.factories) {
        see(f.uid);
        see(f.bp);
    }
    for (const auto& b : s.blueprints) {
        see(b.id);
        for (const auto& c : b.choices) see(c.spawn);
    }
    for (const auto& [slot, uid] : s.equip) see(uid);
    for (const auto& [planet, list] : s.creatures)
        for (const auto& c : list) see(c.id);
    see(s.last_survey.spawn);
    if (s.craft) {
        see(s.craft->id);
        for (const auto& c : s.craft->choices) {
            see(c.spawn);
            for (const auto& uid : c.uids) see(uid);
        }
    }
    // A counter beyond the range no game reaches is no counter a game left: it starts again above
    // the ids in use, so it never runs into the end of its type.
    if (s.next_id > MAX_ID || s.next_id < 1) s.next_id = 1;
    s.next_id = std::max(s.next_id, top + 1);
}

namespace {

template <class R>
int renumber_repeats(std::vector<R>& list, std::string R::*id, char prefix, int64_t& next) {
    // Views of the ids in the list, which stays where it is while it is walked.
    std::unordered_set<std::string_view> seen;
    seen.reserve(list.size());
    int renamed = 0;
    for (R& r : list) {
        if (seen.insert(r.*id).second) continue;
        r.*id = prefix + std::to_string(next);
        next = sat_add<int64_t>(next, 1);
        seen.insert(r.*id);
        ++renamed;
    }
    return renamed;
}

}  // namespace

int make_ids_unique(GameState& s) {
    raise_next_id(s);
    return renumber_repeats(s.items, &Item::uid, 'i', s.next_id) +
           renumber_repeats(s.harvesters, &Harvester::uid, 'h', s.next_id) +
           renumber_repeats(s.factories, &Factory::uid, 'f', s.next_id) +
           renumber_repeats(s.blueprints, &Blueprint::id, 'b', s.next_id);
}

// ---- the whole state
// -------------------------------------------------------------------------------

const std::vector<const char*>& state_keys() {
    static const std::vector<const char*> keys = [] {
        std::vector<const char*> out;
        for (const auto& row : save::STATE_TABLE.rows()) out.push_back(row.key);
        return out;
    }();
    return keys;
}

bool state_key_written_when_set(std::string_view key) {
    for (const auto& row : save::STATE_TABLE.rows())
        if (key == row.key) return row.present != nullptr;
    return false;
}

json to_json(const GameState& s) {
    json j = s.extra.is_object() ? s.extra : json::object();
    save::write_rows(s, save::STATE_TABLE, j);
    return j;
}

json to_json(const GameState& s, int& non_finite) {
    struct Counting {
        explicit Counting(int& n) { g_non_finite = &n; }
        ~Counting() { g_non_finite = nullptr; }
    } counting(non_finite);
    return to_json(s);
}

namespace {

template <class V>
LoadedState state_from(const V& j) {
    save::need_object(j, "save");
    LoadedState out;
    GameState& s = out.state;
    for (const char* k : state_keys())
        if (!j.contains(k)) out.missing.insert(k);
    save::read_rows(j, s, save::STATE_TABLE, &s.extra);
    // A spawn saved without its id is known by its key.
    for (auto& [k, sp] : s.spawns)
        if (sp.id.empty()) sp.id = k;
    return out;
}

}  // namespace

LoadedState state_from_json(const json& j) {
    return state_from(j);
}
LoadedState state_from_json(const DomValue& j) {
    return state_from(j);
}

json to_json(const DomValue& v) {
    if (v.is_object()) {
        json out = json::object();
        for (const auto& [k, e] : v.items()) out[std::string(k)] = to_json(e);
        return out;
    }
    if (v.is_array()) {
        json out = json::array();
        for (const DomValue e : v) out.push_back(to_json(e));
        return out;
    }
    if (v.is_string()) return std::string(v.text());
    if (v.is_boolean()) return v.template get<bool>();
    if (v.is_number_unsigned()) return v.template get<uint64_t>();
    if (v.is_number_integer()) return v.template get<int64_t>();
    if (v.is_number_float()) return v.template get<double>();
    return nullptr;
}
