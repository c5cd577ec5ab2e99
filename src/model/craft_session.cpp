// The outcome table and the saved form of an open craft.
#include "model/craft_session.h"

#include <algorithm>

const std::array<Outcome, 8> OUTCOMES = {{
    {"Amazing success", 0.62, 0.11},
    {"Great success", 0.55, 0.085},
    {"Good success", 0.5, 0.07},
    {"Moderate success", 0.45, 0.055},
    {"Success", 0.4, 0.045},
    {"Marginal success", 0.33, 0.03},
    {"OK", 0.28, 0.015},
    {"Critical failure", 0.0, -0.05},
}};

int outcome_index(double r) {
    // Upper bounds of the rolls that give outcomes 7 down to 1; anything above is outcome 0.
    static constexpr double BOUNDS[] = {3, 10, 22, 45, 65, 82, 94};
    for (int i = 0; i < 7; ++i)
        if (r < BOUNDS[i]) return CRITICAL_FAILURE - i;
    return 0;
}

namespace {

const json* field(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

std::string text_of(const json& j, const char* key) {
    const json* v = field(j, key);
    if (!v) return "";
    if (!v->is_string()) throw SaveFormatError(std::string("craft: ") + key + " is not text");
    return v->get<std::string>();
}

const std::set<std::string> SESSION_KEYS = {"id",     "schem",  "choices",  "caps",
                                            "values", "points", "assembly", "log"};

}  // namespace

json choice_to_json(const SlotChoice& c) {
    if (c.empty()) return json::object();
    json j = {{"type", c.type}};
    if (c.type == "res")
        j["spawn"] = c.spawn;
    else
        j["uids"] = c.uids;
    return j;
}

SlotChoice choice_from_json(const json& j) {
    if (j.is_null()) return {};
    if (!j.is_object()) throw SaveFormatError("craft: a slot choice is not a record");
    SlotChoice c;
    c.type = text_of(j, "type");
    c.spawn = text_of(j, "spawn");
    if (const json* u = field(j, "uids")) {
        if (!u->is_array()) throw SaveFormatError("craft: uids is not a list");
        for (const auto& uid : *u) {
            if (!uid.is_string()) throw SaveFormatError("craft: a uid is not text");
            c.uids.push_back(uid.get<std::string>());
        }
    }
    return c;
}

json session_to_json(const CraftSession& s) {
    json j = s.extra.is_object() ? s.extra : json::object();
    j["id"] = s.id;
    j["schem"] = s.schem;
    json choices = json::array();
    for (const auto& c : s.choices) choices.push_back(choice_to_json(c));
    j["choices"] = choices;
    json caps = json::object(), values = json::object();
    for (const auto& [k, v] : s.caps) caps[k] = finite_real(v);
    for (const auto& [k, v] : s.values) values[k] = finite_real(v);
    j["caps"] = caps;
    j["values"] = values;
    j["points"] = s.points;
    j["assembly"] = s.assembly;
    j["log"] = s.log;
    return j;
}

CraftSession session_from_json(const json& j) {
    if (!j.is_object()) throw SaveFormatError("craft: not a record");
    CraftSession s;
    s.id = text_of(j, "id");
    s.schem = text_of(j, "schem");
    if (const json* c = field(j, "choices")) {
        if (!c->is_array()) throw SaveFormatError("craft: choices is not a list");
        for (const auto& e : *c) s.choices.push_back(choice_from_json(e));
    }
    auto reals = [&](const char* key, std::map<std::string, double>& out) {
        const json* m = field(j, key);
        if (!m) return;
        if (!m->is_object()) throw SaveFormatError(std::string("craft: ") + key + " is not a map");
        for (const auto& [k, v] : m->items()) out[k] = as_real(v, key);
    };
    reals("caps", s.caps);
    reals("values", s.values);
    if (const json* p = field(j, "points"))
        s.points =
            static_cast<int>(std::clamp<int64_t>(as_int(*p, "points"), 0, MAX_EXPERIMENT_POINTS));
    s.assembly = text_of(j, "assembly");
    if (const json* l = field(j, "log")) {
        if (!l->is_array()) throw SaveFormatError("craft: log is not a list");
        for (const auto& line : *l) {
            if (!line.is_string()) throw SaveFormatError("craft: a log line is not text");
            s.log.push_back(line.get<std::string>());
        }
    }
    for (const auto& [k, v] : j.items())
        if (!SESSION_KEYS.count(k)) s.extra[k] = v;
    return s;
}
