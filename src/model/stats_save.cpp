// The production history in the save file. A series is saved only when it holds something, as its
// hour ring and its day ring in slot order ("h", "d"): hours to a tenth, days whole, demand to the
// hundredth it is rolled in. The history is for charts, and short numbers keep a save of full
// history small.
//
//   "stats": {"hour": 1234, "units": {"metal_iron": {"h": [...24], "d": [...30]}, ...},
//             "hand": {...}, "factory": {...}, "earned": {...}, "spent": {...},
//             "hunting": {...}, "space": {...}, "demand": {"t": [...], "x": {"armor_vest": [...]}}}
//
// A list of the wrong length is read as far as it goes; the rest of its ring stays empty.

#include <algorithm>
#include <cmath>

#include "model/save_table.h"
#include "model/stats_record.h"

namespace save {

namespace {

// v to `per` parts of one (10 for a tenth), the nearest.
double short_real(double v, double per) {
    const double r = std::round(finite_real(v) * per) / per;
    return r == 0.0 ? 0.0 : r;
}

// A ring is written only when some figure of it survives the rounding: one that would come back
// as all zeros is left out, so a save and a load give the same file.
template <std::size_t N>
bool ring_holds(const std::array<double, N>& ring) {
    const double per = N == STAT_HOURS ? 10.0 : 1.0;
    return std::any_of(ring.begin(), ring.end(),
                       [&](double v) { return short_real(v, per) != 0.0; });
}

}  // namespace
}  // namespace save

bool StatSeries::empty() const {
    return !save::ring_holds(h) && !save::ring_holds(d);
}

namespace save {

bool saved(const HourRing& ring) {
    return ring_holds(ring);
}

namespace {

template <std::size_t N>
json ring_json(const std::array<double, N>& ring) {
    // A day's figures are large enough that a fraction says nothing.
    const double per = N == STAT_HOURS ? 10.0 : 1.0;
    json out = json::array();
    auto& arr = out.get_ref<json::array_t&>();
    arr.reserve(N);
    for (double v : ring) {
        const double r = short_real(v, per);
        if (r == std::floor(r) && std::fabs(r) < 9.0e15)
            arr.emplace_back(static_cast<int64_t>(r));
        else
            arr.emplace_back(r);
    }
    return out;
}

// History is never negative and never beyond what a game could count: a number outside that is
// held to it.
template <class V>
double ring_value(const V& v, const char* what) {
    if (!v.is_number()) refuse(what, " should hold numbers");
    const double d = v.template get<double>();
    if (!std::isfinite(d)) refuse(what, " should hold finite numbers");
    return std::clamp(d, 0.0, 1e15);
}

template <class V, std::size_t N>
void read_ring(const V& v, std::array<double, N>& ring, const char* what) {
    const auto& arr = need_array(v, what);
    ring.fill(0.0);
    std::size_t i = 0;
    for (const auto& e : arr) {
        if (i == N) break;
        ring[i++] = ring_value(e, what);
    }
}

json family_json(const std::map<std::string, StatSeries>& family) {
    json out = json::object();
    auto& obj = out.get_ref<json::object_t&>();
    for (const auto& [id, series] : family) {
        if (series.empty()) continue;
        obj[id] = json{{"h", ring_json(series.h)}, {"d", ring_json(series.d)}};
    }
    return out;
}

template <class V>
void read_family(const V& v, std::map<std::string, StatSeries>& family, const char* what) {
    family.clear();
    for (const auto& [id, e] : need_object(v, what).items()) {
        StatSeries& series = family[std::string(id)];
        need_object(e, what);
        if (auto h = find_key(e, "h")) read_ring(*h, series.h, what);
        if (auto d = find_key(e, "d")) read_ring(*d, series.d, what);
    }
}

template <class V>
void read_list(const V& v, std::vector<double>& out, const char* what) {
    out.clear();
    for (const auto& e : need_array(v, what)) {
        if (out.size() == STAT_ROLLS) break;
        out.push_back(ring_value(e, what));
    }
}

struct Family {
    const char* key;
    std::map<std::string, StatSeries> StatsHistory::*member;
};
constexpr std::array<Family, 7> FAMILIES{{{"units", &StatsHistory::units},
                                          {"hand", &StatsHistory::hand},
                                          {"factory", &StatsHistory::factory},
                                          {"earned", &StatsHistory::earned},
                                          {"spent", &StatsHistory::spent},
                                          {"hunting", &StatsHistory::hunting},
                                          {"space", &StatsHistory::space}}};

}  // namespace

void put(json& out, const HourRing& ring) {
    out = ring_json(ring);
}
template <class V>
void get(const V& v, HourRing& ring, const char* what, const Range&) {
    read_ring(v, ring, what);
}

void put(json& out, const StatsHistory& st) {
    out = st.extra.is_object() ? st.extra : json::object();
    out["hour"] = st.hour;
    for (const Family& f : FAMILIES) out[f.key] = family_json(st.*f.member);
    json demand = json::object();
    json t = json::array();
    for (double v : st.demand.t) t.push_back(finite_real(v));
    demand["t"] = std::move(t);
    json x = json::object();
    for (const auto& [id, list] : st.demand.x) {
        json l = json::array();
        for (double v : list) l.push_back(short_real(v, 100.0));
        x[id] = std::move(l);
    }
    demand["x"] = std::move(x);
    out["demand"] = std::move(demand);
}

template <class V>
void get(const V& v, StatsHistory& st, const char* what, const Range&) {
    st = StatsHistory{};
    for (const auto& [key, e] : need_object(v, what).items()) {
        if (key == "hour") {
            st.hour = std::clamp<int64_t>(as_int(e, "stats hour"), -1,
                                          static_cast<int64_t>(MAX_GAME_TIME / 3600.0));
            continue;
        }
        if (key == "demand") {
            need_object(e, "stats demand");
            if (auto t = find_key(e, "t")) read_list(*t, st.demand.t, "stats demand");
            if (auto x = find_key(e, "x"))
                for (const auto& [id, list] : need_object(*x, "stats demand").items())
                    read_list(list, st.demand.x[std::string(id)], "stats demand");
            continue;
        }
        const auto f = std::find_if(FAMILIES.begin(), FAMILIES.end(),
                                    [&k = key](const Family& fam) { return k == fam.key; });
        if (f != FAMILIES.end())
            read_family(e, st.*(f->member), "stats");
        else
            st.extra[std::string(key)] = as_json(e);
    }
    // Every schematic's list runs beside the roll times: a short one is padded, a long one cut.
    for (auto& [id, list] : st.demand.x) list.resize(st.demand.t.size(), 0.0);
}

// The same, streamed to the save's text in the tree's order of keys.
namespace {

template <std::size_t N>
void emit_ring(SaveOut& o, const std::array<double, N>& ring) {
    const double per = N == STAT_HOURS ? 10.0 : 1.0;
    o.begin_list();
    for (double v : ring) {
        const double r = short_real(v, per);
        if (r == std::floor(r) && std::fabs(r) < 9.0e15)
            o.number(static_cast<int64_t>(r));
        else
            o.real(r);
    }
    o.end_list();
}

void emit_family(SaveOut& o, const std::map<std::string, StatSeries>& family) {
    o.begin_object();
    for (const auto& [id, series] : family) {
        if (series.empty()) continue;
        o.key(id);
        o.begin_object();
        o.key("d");
        emit_ring(o, series.d);
        o.key("h");
        emit_ring(o, series.h);
        o.end_object();
    }
    o.end_object();
}

}  // namespace

void emit(SaveOut& o, const HourRing& ring) {
    emit_ring(o, ring);
}

void emit(SaveOut& o, const StatsHistory& st) {
    // The keys in order: "demand", the families and "hour" among them.
    std::array<const char*, FAMILIES.size() + 2> keys{};
    std::size_t n = 0;
    keys[n++] = "demand";
    keys[n++] = "hour";
    for (const Family& f : FAMILIES) keys[n++] = f.key;
    std::sort(keys.begin(), keys.end(),
              [](const char* a, const char* b) { return std::string_view(a) < b; });
    KeptKeys kept(&st.extra);
    o.begin_object();
    for (const char* key : keys) {
        kept.up_to(o, key);
        o.key(key);
        const std::string_view k(key);
        if (k == "hour") {
            o.number(st.hour);
        } else if (k == "demand") {
            o.begin_object();
            o.key("t");
            o.begin_list();
            for (double v : st.demand.t) o.real(v);
            o.end_list();
            o.key("x");
            o.begin_object();
            for (const auto& [id, list] : st.demand.x) {
                o.key(id);
                o.begin_list();
                for (double v : list) o.real(short_real(v, 100.0));
                o.end_list();
            }
            o.end_object();
            o.end_object();
        } else {
            for (const Family& f : FAMILIES)
                if (k == f.key) emit_family(o, st.*f.member);
        }
    }
    kept.rest(o);
    o.end_object();
}

template void get(const json&, HourRing&, const char*, const Range&);
template void get(const DomValue&, HourRing&, const char*, const Range&);
template void get(const json&, StatsHistory&, const char*, const Range&);
template void get(const DomValue&, StatsHistory&, const char*, const Range&);

}  // namespace save
