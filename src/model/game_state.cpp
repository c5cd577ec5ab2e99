#include "model/game_state.h"

#include <cfloat>
#include <cmath>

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

namespace {

const json& need_object(const json& j, const char* what) {
    if (!j.is_object()) throw SaveFormatError(where(what) + " should be an object");
    return j;
}

const json& need_array(const json& j, const char* what) {
    if (!j.is_array()) throw SaveFormatError(where(what) + " should be a list");
    return j;
}

std::string as_str(const json& v, const char* what) {
    if (!v.is_string()) throw SaveFormatError(where(what) + " should be a text");
    return v.get<std::string>();
}

bool as_bool(const json& v, const char* what) {
    if (!v.is_boolean()) throw SaveFormatError(where(what) + " should be true or false");
    return v.get<bool>();
}

// Field readers: an absent key keeps the default; a present key of the wrong type is an error.
void rd(const json& o, const char* k, std::string& out) {
    if (auto it = o.find(k); it != o.end()) out = as_str(*it, k);
}
void rd(const json& o, const char* k, int& out) {
    if (auto it = o.find(k); it != o.end()) out = static_cast<int>(as_int(*it, k));
}
void rd(const json& o, const char* k, int64_t& out) {
    if (auto it = o.find(k); it != o.end()) out = as_int(*it, k);
}
void rd(const json& o, const char* k, double& out) {
    if (auto it = o.find(k); it != o.end()) out = as_real(*it, k);
}
void rd(const json& o, const char* k, bool& out) {
    if (auto it = o.find(k); it != o.end()) out = as_bool(*it, k);
}
void rd(const json& o, const char* k, std::optional<double>& out) {
    if (auto it = o.find(k); it != o.end()) out = as_real(*it, k);
}
void rd(const json& o, const char* k, std::vector<std::string>& out) {
    if (auto it = o.find(k); it != o.end()) {
        out.clear();
        for (const auto& e : need_array(*it, k)) out.push_back(as_str(e, k));
    }
}

Vec2 vec_from(const json& v, const char* what) {
    if (!v.is_array() || v.size() != 2) throw SaveFormatError(where(what) + " should be [x, y]");
    return {as_real(v[0], what), as_real(v[1], what)};
}
json vec_to(const Vec2& p) {
    return json::array({finite_real(p.x), finite_real(p.y)});
}

template <class T, class F>
std::map<std::string, T> map_from(const json& v, const char* what, F conv) {
    std::map<std::string, T> out;
    for (const auto& [k, e] : need_object(v, what).items()) out[k] = conv(e, what);
    return out;
}

json strings_to(const std::vector<std::string>& v) {
    return json(v);
}

// Which fields each kind of item carries beyond the common ones.
const std::map<std::string, std::vector<std::string>>& kind_fields() {
    static const std::map<std::string, std::vector<std::string>> t = {
        {"harvester", {"tool", "ber", "hopper_cap"}},
        {"weapon", {"wmin", "wmax", "speed", "hit", "dtype", "quals", "wclass"}},
        {"armor", {"slot", "armor", "mobility", "b_hit", "b_dmg", "b_stride", "b_hp"}},
        {"medicine", {"heal"}},
        {"food", {"restore"}},
        {"scanner", {"prec", "reach"}},
        {"vehicle", {"speed_mult"}},
        {"ship", {"hull", "shield", "laser", "rof", "agility", "twin"}},
        {"ordnance", {"bomb"}},
    };
    return t;
}

const std::set<std::string> ITEM_COMMON = {"uid",   "count",   "schem", "name",     "kind",
                                           "props", "quality", "value", "stack_key"};

}  // namespace

// ---- items
// ---------------------------------------------------------------------------------------

json item_to_json(const Item& it) {
    json j = it.extra.is_object() ? it.extra : json::object();
    if (!it.uid.empty()) j["uid"] = it.uid;
    j["count"] = it.count;
    j["schem"] = it.schem;
    j["name"] = it.name;
    j["kind"] = it.kind;
    json props = json::object();
    for (const auto& [k, v] : it.props) props[k] = finite_real(v);
    j["props"] = props;
    j["quality"] = finite_real(it.quality);
    j["value"] = it.value;
    if (!it.stack_key.empty()) j["stack_key"] = it.stack_key;

    const std::string& k = it.kind;
    if (k == "harvester") {
        j["tool"] = it.tool;
        j["ber"] = it.ber;
        j["hopper_cap"] = it.hopper_cap;
    } else if (k == "weapon") {
        j["wmin"] = it.wmin;
        j["wmax"] = it.wmax;
        j["speed"] = finite_real(it.speed);
        j["hit"] = finite_real(it.hit);
        j["dtype"] = it.dtype;
        j["quals"] = strings_to(it.quals);
        j["wclass"] = it.wclass;
    } else if (k == "armor") {
        j["slot"] = it.slot;
        j["armor"] = finite_real(it.armor);
        j["mobility"] = finite_real(it.mobility);
        if (it.b_hit) j["b_hit"] = finite_real(*it.b_hit);
        if (it.b_dmg) j["b_dmg"] = finite_real(*it.b_dmg);
        if (it.b_stride) j["b_stride"] = finite_real(*it.b_stride);
        if (it.b_hp) j["b_hp"] = finite_real(*it.b_hp);
    } else if (k == "medicine") {
        j["heal"] = it.heal;
    } else if (k == "food") {
        j["restore"] = it.restore;
    } else if (k == "scanner") {
        j["prec"] = finite_real(it.prec);
        j["reach"] = finite_real(it.reach);
    } else if (k == "vehicle") {
        j["speed_mult"] = finite_real(it.speed_mult);
    } else if (k == "ship") {
        j["hull"] = it.hull;
        j["shield"] = it.shield;
        j["laser"] = finite_real(it.laser);
        j["rof"] = finite_real(it.rof);
        j["agility"] = finite_real(it.agility);
        j["twin"] = it.twin;
    } else if (k == "ordnance") {
        j["bomb"] = it.bomb;
    }
    return j;
}

Item item_from_json(const json& j) {
    need_object(j, "item");
    Item it;
    rd(j, "uid", it.uid);
    rd(j, "count", it.count);
    rd(j, "schem", it.schem);
    rd(j, "name", it.name);
    rd(j, "kind", it.kind);
    if (auto p = j.find("props"); p != j.end())
        it.props = map_from<double>(*p, "props",
                                    [](const json& v, const char* w) { return as_real(v, w); });
    rd(j, "quality", it.quality);
    rd(j, "value", it.value);
    rd(j, "stack_key", it.stack_key);

    const auto& kinds = kind_fields();
    const auto kf = kinds.find(it.kind);
    std::set<std::string> mine;
    if (kf != kinds.end()) mine.insert(kf->second.begin(), kf->second.end());
    auto own = [&](const char* key) { return mine.count(key) > 0; };

    if (own("tool")) rd(j, "tool", it.tool);
    if (own("ber")) rd(j, "ber", it.ber);
    if (own("hopper_cap")) rd(j, "hopper_cap", it.hopper_cap);
    if (own("wmin")) rd(j, "wmin", it.wmin);
    if (own("wmax")) rd(j, "wmax", it.wmax);
    if (own("speed")) rd(j, "speed", it.speed);
    if (own("hit")) rd(j, "hit", it.hit);
    if (own("dtype")) rd(j, "dtype", it.dtype);
    if (own("quals")) rd(j, "quals", it.quals);
    if (own("wclass")) rd(j, "wclass", it.wclass);
    if (own("slot")) rd(j, "slot", it.slot);
    if (own("armor")) rd(j, "armor", it.armor);
    if (own("mobility")) rd(j, "mobility", it.mobility);
    if (own("b_hit")) rd(j, "b_hit", it.b_hit);
    if (own("b_dmg")) rd(j, "b_dmg", it.b_dmg);
    if (own("b_stride")) rd(j, "b_stride", it.b_stride);
    if (own("b_hp")) rd(j, "b_hp", it.b_hp);
    if (own("heal")) rd(j, "heal", it.heal);
    if (own("restore")) rd(j, "restore", it.restore);
    if (own("prec")) rd(j, "prec", it.prec);
    if (own("reach")) rd(j, "reach", it.reach);
    if (own("speed_mult")) rd(j, "speed_mult", it.speed_mult);
    if (own("hull")) rd(j, "hull", it.hull);
    if (own("shield")) rd(j, "shield", it.shield);
    if (own("laser")) rd(j, "laser", it.laser);
    if (own("rof")) rd(j, "rof", it.rof);
    if (own("agility")) rd(j, "agility", it.agility);
    if (own("twin")) rd(j, "twin", it.twin);
    if (own("bomb")) rd(j, "bomb", it.bomb);

    // Anything else (a field of another kind, or one this version does not know) rides along.
    for (const auto& [k, v] : j.items())
        if (!ITEM_COMMON.count(k) && !mine.count(k)) it.extra[k] = v;
    return it;
}

// ---- spawns
// --------------------------------------------------------------------------------------

json spawn_to_json(const ResourceSpawn& sp) {
    json attrs = json::object();
    for (const auto& [k, v] : sp.attrs) attrs[k] = v;
    json blobs = json::array();
    for (const auto& b : sp.blobs)
        blobs.push_back(
            {finite_real(b[0]), finite_real(b[1]), finite_real(b[2]), finite_real(b[3])});
    return {{"id", sp.id},
            {"name", sp.name},
            {"cls", sp.cls},
            {"planet", sp.planet},
            {"attrs", attrs},
            {"start", finite_real(sp.start)},
            {"end", finite_real(sp.end)},
            {"blobs", blobs},
            {"seed", sp.seed}};
}

ResourceSpawn spawn_from_json(const json& j) {
    need_object(j, "spawn");
    ResourceSpawn sp;
    rd(j, "id", sp.id);
    rd(j, "name", sp.name);
    rd(j, "cls", sp.cls);
    rd(j, "planet", sp.planet);
    if (auto a = j.find("attrs"); a != j.end())
        sp.attrs = map_from<int>(*a, "attrs", [](const json& v, const char* w) {
            return static_cast<int>(as_int(v, w));
        });
    rd(j, "start", sp.start);
    rd(j, "end", sp.end);
    if (auto b = j.find("blobs"); b != j.end()) {
        for (const auto& e : need_array(*b, "blobs")) {
            if (!e.is_array() || e.size() != 4)
                throw SaveFormatError("a hotspot should hold four numbers");
            sp.blobs.push_back({as_real(e[0], "blobs"), as_real(e[1], "blobs"),
                                as_real(e[2], "blobs"), as_real(e[3], "blobs")});
        }
    }
    rd(j, "seed", sp.seed);
    return sp;
}

// ---- harvesters, factories, blueprints
// ------------------------------------------------------------

json harvester_to_json(const Harvester& h) {
    json j = h.extra.is_object() ? h.extra : json::object();
    json item = item_to_json(h.item);
    item.erase("uid");
    j["uid"] = h.uid;
    j["item"] = item;
    j["name"] = h.name;
    j["tool"] = h.tool;
    j["ber"] = h.ber;
    j["hopper_cap"] = h.hopper_cap;
    j["planet"] = h.planet;
    j["x"] = finite_real(h.x);
    j["y"] = finite_real(h.y);
    j["spawn"] = h.spawn;
    j["conc"] = finite_real(h.conc);
    j["active"] = h.active;
    j["hopper"] = finite_real(h.hopper);
    j["power"] = finite_real(h.power);
    j["maint"] = finite_real(h.maint);
    j["status"] = h.status;
    return j;
}

Harvester harvester_from_json(const json& j) {
    need_object(j, "harvester");
    Harvester h;
    rd(j, "uid", h.uid);
    if (auto it = j.find("item"); it != j.end()) h.item = item_from_json(*it);
    rd(j, "name", h.name);
    rd(j, "tool", h.tool);
    rd(j, "ber", h.ber);
    rd(j, "hopper_cap", h.hopper_cap);
    rd(j, "planet", h.planet);
    rd(j, "x", h.x);
    rd(j, "y", h.y);
    rd(j, "spawn", h.spawn);
    rd(j, "conc", h.conc);
    rd(j, "active", h.active);
    rd(j, "hopper", h.hopper);
    rd(j, "power", h.power);
    rd(j, "maint", h.maint);
    rd(j, "status", h.status);
    static const std::set<std::string> known = {
        "uid", "item",  "name", "tool",   "ber",    "hopper_cap", "planet", "x",
        "y",   "spawn", "conc", "active", "hopper", "power",      "maint",  "status"};
    for (const auto& [k, v] : j.items())
        if (!known.count(k)) h.extra[k] = v;
    return h;
}

namespace {

json factory_to_json(const Factory& f) {
    json j = f.extra.is_object() ? f.extra : json::object();
    j["uid"] = f.uid;
    j["bp"] = f.bp;
    j["runs"] = f.runs;
    j["progress"] = finite_real(f.progress);
    j["active"] = f.active;
    j["status"] = f.status;
    return j;
}

Factory factory_from_json(const json& j) {
    need_object(j, "factory");
    Factory f;
    rd(j, "uid", f.uid);
    rd(j, "bp", f.bp);
    rd(j, "runs", f.runs);
    rd(j, "progress", f.progress);
    rd(j, "active", f.active);
    rd(j, "status", f.status);
    static const std::set<std::string> known = {"uid",      "bp",     "runs",
                                                "progress", "active", "status"};
    for (const auto& [k, v] : j.items())
        if (!known.count(k)) f.extra[k] = v;
    return f;
}

json blueprint_to_json(const Blueprint& b) {
    json j = b.extra.is_object() ? b.extra : json::object();
    json choices = json::array();
    for (const auto& c : b.choices) {
        json cj = {{"type", c.type}, {"qty", c.qty}};
        if (c.type == "res")
            cj["spawn"] = c.spawn;
        else
            cj["schem"] = c.schem;
        choices.push_back(cj);
    }
    json item = item_to_json(b.item);
    item.erase("uid");
    j["id"] = b.id;
    j["schem"] = b.schem;
    j["name"] = b.name;
    j["choices"] = choices;
    j["item"] = item;
    return j;
}

Blueprint blueprint_from_json(const json& j) {
    need_object(j, "blueprint");
    Blueprint b;
    rd(j, "id", b.id);
    rd(j, "schem", b.schem);
    rd(j, "name", b.name);
    if (auto c = j.find("choices"); c != j.end()) {
        for (const auto& e : need_array(*c, "choices")) {
            need_object(e, "blueprint choice");
            BlueprintChoice ch;
            rd(e, "type", ch.type);
            rd(e, "spawn", ch.spawn);
            rd(e, "schem", ch.schem);
            rd(e, "qty", ch.qty);
            b.choices.push_back(ch);
        }
    }
    if (auto it = j.find("item"); it != j.end()) b.item = item_from_json(*it);
    static const std::set<std::string> known = {"id", "schem", "name", "choices", "item"};
    for (const auto& [k, v] : j.items())
        if (!known.count(k)) b.extra[k] = v;
    return b;
}

json survey_to_json(const SurveyRecord& r) {
    if (r.empty()) return json::object();
    json grid = json::array();
    for (double g : r.grid) grid.push_back(finite_real(g));
    return {{"spawn", r.spawn},
            {"range", r.range},
            {"center", vec_to(r.center)},
            {"grid", grid},
            {"planet", r.planet}};
}

SurveyRecord survey_from_json(const json& j) {
    need_object(j, "last_survey");
    SurveyRecord r;
    if (j.empty()) return r;
    rd(j, "spawn", r.spawn);
    rd(j, "range", r.range);
    if (auto c = j.find("center"); c != j.end()) r.center = vec_from(*c, "center");
    if (auto g = j.find("grid"); g != j.end())
        for (const auto& e : need_array(*g, "grid")) r.grid.push_back(as_real(e, "grid"));
    rd(j, "planet", r.planet);
    return r;
}

}  // namespace

// ---- the whole state
// -----------------------------------------------------------------------------

json to_json(const GameState& s) {
    json j = s.extra.is_object() ? s.extra : json::object();
    j["version"] = s.version;
    j["planet"] = s.planet;
    j["credits"] = s.credits;
    j["game_time"] = finite_real(s.game_time);
    j["last_real"] = finite_real(s.last_real);
    j["time_scale"] = finite_real(s.time_scale);
    json pos = json::object();
    for (const auto& [k, p] : s.pos) pos[k] = vec_to(p);
    j["pos"] = pos;
    json spawns = json::object();
    for (const auto& [k, sp] : s.spawns) spawns[k] = spawn_to_json(sp);
    j["spawns"] = spawns;
    j["next_id"] = s.next_id;
    json inv = json::object();
    for (const auto& [k, n] : s.inventory) inv[k] = n;
    j["inventory"] = inv;
    json items = json::array();
    for (const auto& it : s.items) items.push_back(item_to_json(it));
    j["items"] = items;
    json hs = json::array();
    for (const auto& h : s.harvesters) hs.push_back(harvester_to_json(h));
    j["harvesters"] = hs;
    json fs = json::array();
    for (const auto& f : s.factories) fs.push_back(factory_to_json(f));
    j["factories"] = fs;
    json bs = json::array();
    for (const auto& b : s.blueprints) bs.push_back(blueprint_to_json(b));
    j["blueprints"] = bs;
    j["survey_xp"] = s.survey_xp;
    j["craft_xp"] = s.craft_xp;
    j["skills"] = strings_to(s.skills);
    json cxp = json::object();
    for (const auto& [k, v] : s.cxp) cxp[k] = v;
    j["cxp"] = cxp;
    json demand = json::object();
    for (const auto& [k, v] : s.demand) demand[k] = finite_real(v);
    j["demand"] = demand;
    j["demand_until"] = finite_real(s.demand_until);
    j["last_survey"] = survey_to_json(s.last_survey);
    j["names"] = strings_to(s.names);

    // Keys that migration adds are written only once they exist, so a state is saved as it is.
    if (s.has("hunt_xp")) j["hunt_xp"] = s.hunt_xp;
    if (s.has("equip")) {
        json eq = json::object();
        for (const auto& [k, v] : s.equip) eq[k] = v;
        j["equip"] = eq;
    }
    if (s.has("player"))
        j["player"] = {{"hp", finite_real(s.player.hp)}, {"action", finite_real(s.player.action)}};
    if (s.has("creatures")) {
        json cr = json::object();
        for (const auto& [planet, list] : s.creatures) {
            json arr = json::array();
            for (const auto& c : list)
                arr.push_back({{"id", c.id},
                               {"species", c.species},
                               {"lvl", c.lvl},
                               {"x", finite_real(c.x)},
                               {"y", finite_real(c.y)}});
            cr[planet] = arr;
        }
        j["creatures"] = cr;
        json anchor = json::object();
        for (const auto& [k, p] : s.creature_anchor) anchor[k] = vec_to(p);
        j["creature_anchor"] = anchor;
        json until = json::object();
        for (const auto& [k, v] : s.creature_until) until[k] = finite_real(v);
        j["creature_until"] = until;
    }
    if (s.has("kills")) j["kills"] = s.kills;
    if (s.has("settings")) {
        json st = json::object();
        for (const auto& [k, v] : s.settings) st[k] = v;
        j["settings"] = st;
    }
    if (s.has("space")) {
        json best = json::object();
        for (const auto& [k, v] : s.space.best) best[k] = v;
        j["space"] = {{"pilot_xp", s.space.pilot_xp},
                      {"cleared", strings_to(s.space.cleared)},
                      {"best", best},
                      {"medals", strings_to(s.space.medals)}};
    }
    if (s.dev) {
        json dev = json::object();
        for (const auto& [k, v] : *s.dev) {
            if (std::holds_alternative<bool>(v))
                dev[k] = std::get<bool>(v);
            else
                dev[k] = finite_real(std::get<double>(v));
        }
        j["dev"] = dev;
    }
    return j;
}

GameState state_from_json(const json& j) {
    need_object(j, "save");
    GameState s;
    for (const char* k : STATE_KEYS)
        if (!j.contains(k)) s.missing.insert(k);

    rd(j, "version", s.version);
    rd(j, "planet", s.planet);
    rd(j, "credits", s.credits);
    rd(j, "game_time", s.game_time);
    rd(j, "last_real", s.last_real);
    rd(j, "time_scale", s.time_scale);
    if (auto p = j.find("pos"); p != j.end())
        s.pos =
            map_from<Vec2>(*p, "pos", [](const json& v, const char* w) { return vec_from(v, w); });
    if (auto sp = j.find("spawns"); sp != j.end())
        for (const auto& [k, v] : need_object(*sp, "spawns").items()) {
            ResourceSpawn r = spawn_from_json(v);
            if (r.id.empty()) r.id = k;
            s.spawns[k] = std::move(r);
        }
    rd(j, "next_id", s.next_id);
    if (auto inv = j.find("inventory"); inv != j.end())
        s.inventory = map_from<int>(*inv, "inventory", [](const json& v, const char* w) {
            return static_cast<int>(as_int(v, w));
        });
    if (auto it = j.find("items"); it != j.end())
        for (const auto& e : need_array(*it, "items")) s.items.push_back(item_from_json(e));
    if (auto it = j.find("harvesters"); it != j.end())
        for (const auto& e : need_array(*it, "harvesters"))
            s.harvesters.push_back(harvester_from_json(e));
    if (auto it = j.find("factories"); it != j.end())
        for (const auto& e : need_array(*it, "factories"))
            s.factories.push_back(factory_from_json(e));
    if (auto it = j.find("blueprints"); it != j.end())
        for (const auto& e : need_array(*it, "blueprints"))
            s.blueprints.push_back(blueprint_from_json(e));
    rd(j, "survey_xp", s.survey_xp);
    rd(j, "craft_xp", s.craft_xp);
    rd(j, "skills", s.skills);
    if (auto it = j.find("cxp"); it != j.end())
        s.cxp = map_from<int>(*it, "cxp", [](const json& v, const char* w) {
            return static_cast<int>(as_int(v, w));
        });
    if (auto it = j.find("demand"); it != j.end())
        s.demand = map_from<double>(*it, "demand",
                                    [](const json& v, const char* w) { return as_real(v, w); });
    rd(j, "demand_until", s.demand_until);
    if (auto it = j.find("last_survey"); it != j.end()) s.last_survey = survey_from_json(*it);
    rd(j, "names", s.names);
    rd(j, "hunt_xp", s.hunt_xp);
    if (auto it = j.find("equip"); it != j.end())
        s.equip = map_from<std::string>(*it, "equip",
                                        [](const json& v, const char* w) { return as_str(v, w); });
    if (auto it = j.find("player"); it != j.end()) {
        need_object(*it, "player");
        rd(*it, "hp", s.player.hp);
        rd(*it, "action", s.player.action);
    }
    if (auto it = j.find("creatures"); it != j.end()) {
        for (const auto& [planet, list] : need_object(*it, "creatures").items()) {
            auto& out = s.creatures[planet];
            for (const auto& e : need_array(list, "creatures")) {
                need_object(e, "creature");
                Creature c;
                rd(e, "id", c.id);
                rd(e, "species", c.species);
                rd(e, "lvl", c.lvl);
                rd(e, "x", c.x);
                rd(e, "y", c.y);
                out.push_back(c);
            }
        }
    }
    if (auto it = j.find("creature_anchor"); it != j.end())
        s.creature_anchor = map_from<Vec2>(
            *it, "creature_anchor", [](const json& v, const char* w) { return vec_from(v, w); });
    if (auto it = j.find("creature_until"); it != j.end())
        s.creature_until = map_from<double>(
            *it, "creature_until", [](const json& v, const char* w) { return as_real(v, w); });
    rd(j, "kills", s.kills);
    if (auto it = j.find("settings"); it != j.end())
        s.settings = map_from<bool>(*it, "settings",
                                    [](const json& v, const char* w) { return as_bool(v, w); });
    if (auto it = j.find("space"); it != j.end()) {
        need_object(*it, "space");
        rd(*it, "pilot_xp", s.space.pilot_xp);
        rd(*it, "cleared", s.space.cleared);
        if (auto b = it->find("best"); b != it->end())
            s.space.best = map_from<int>(*b, "best", [](const json& v, const char* w) {
                return static_cast<int>(as_int(v, w));
            });
        rd(*it, "medals", s.space.medals);
    }
    if (auto it = j.find("dev"); it != j.end()) {
        std::map<std::string, DevValue> dev;
        for (const auto& [k, v] : need_object(*it, "dev").items()) {
            if (v.is_boolean())
                dev[k] = v.get<bool>();
            else
                dev[k] = as_real(v, "dev");
        }
        s.dev = std::move(dev);
    }

    for (const auto& [k, v] : j.items()) {
        bool known = false;
        for (const char* key : STATE_KEYS)
            if (k == key) known = true;
        if (!known) s.extra[k] = v;
    }
    return s;
}
