#pragma once
// How a saved record meets its JSON: one key table per record, a row per key, which the writer and
// the reader both walk, so each key is named once. A row knows its member through a pointer given
// as a template argument, so reading and writing a field is a direct call with nothing captured.
//
// Rows may belong to one item kind (a weapon's "wmin"), may be written only when present (an
// optional bonus, a uid that is not set), and keys that no row of the record takes are kept in the
// record's `extra` and written back unchanged.
//
// A row of numbers carries the range its field can hold, and what a loaded number outside it
// becomes: the nearest end of the range, the field's own default, or a refused save. A save can
// hold any number at all; the ranges keep every one of them inside what the rules can add and
// multiply without overflowing (the limits in numbers.h), so nothing from a file reaches arithmetic
// that wraps.

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/game_state.h"
#include "model/numbers.h"
#include "model/save_dom.h"
#include "model/save_stream.h"

namespace save {

// What a loaded number outside its field's range becomes: the nearest end of the range, the
// field's default, or the reason the save is refused.
enum class OutOfRange { clamp, reset, refuse };

// What a number field may hold. A row without one takes any finite number its type can hold.
struct Range {
    double lo = -DBL_MAX;
    double hi = DBL_MAX;
    OutOfRange out = OutOfRange::clamp;
};

// ---- values
// -------------------------------------------------------------------------------------- put writes
// a member's value; get reads it back, throwing SaveFormatError on a wrong type. Records with a key
// table of their own have their put/get in game_state.cpp.

// Reading takes a value of either parsed form: nlohmann-json's tree (`json`) or simdjson's
// (`DomValue`, save_dom.h). Every reader is one template for both.

[[noreturn]] void refuse(const char* what, const char* why);
template <class V>
const V& need_object(const V& j, const char* what) {
    if (!j.is_object()) refuse(what, " should be an object");
    return j;
}
template <class V>
const V& need_array(const V& j, const char* what) {
    if (!j.is_array()) refuse(what, " should be a list");
    return j;
}

inline void put(json& out, const std::string& v) {
    out = v;
}
inline void put(json& out, int v) {
    out = v;
}
inline void put(json& out, int64_t v) {
    out = v;
}
inline void put(json& out, double v) {
    out = finite_real(v);
}
inline void put(json& out, bool v) {
    out = v;
}
inline void put(json& out, const Vec2& p) {
    out = json::array({finite_real(p.x), finite_real(p.y)});
}
inline void put(json& out, const std::optional<double>& v) {
    if (v) out = finite_real(*v);
}
// A value of a name table is saved as its name.
template <class E, const auto& NAMES>
void put(json& out, const Named<E, NAMES>& v) {
    out = std::string(v.name());
}
// The range applies to numbers (each number of a list, a map or a pair); other values ignore it.
template <class V>
void get(const V& v, std::string& out, const char* what, const Range& range);
template <class V>
void get(const V& v, int& out, const char* what, const Range& range);
template <class V>
void get(const V& v, int64_t& out, const char* what, const Range& range);
template <class V>
void get(const V& v, double& out, const char* what, const Range& range);
template <class V>
void get(const V& v, bool& out, const char* what, const Range& range);
template <class V>
void get(const V& v, Vec2& out, const char* what, const Range& range);
template <class V>
void get(const V& v, std::optional<double>& out, const char* what, const Range& range);
template <class V, class E, const auto& NAMES>
void get(const V& v, Named<E, NAMES>& out, const char* what, const Range& range) {
    std::string name;
    get(v, name, what, range);
    out = Named<E, NAMES>::from_name(name);
}

// Records with tables of their own (defined in game_state.cpp).
void put(json& out, const Item& v);
template <class V>
void get(const V& v, Item& out, const char* what, const Range& range);
void put(json& out, const ResourceSpawn& v);
template <class V>
void get(const V& v, ResourceSpawn& out, const char* what, const Range& range);
void put(json& out, const Harvester& v);
template <class V>
void get(const V& v, Harvester& out, const char* what, const Range& range);
void put(json& out, const Factory& v);
template <class V>
void get(const V& v, Factory& out, const char* what, const Range& range);
void put(json& out, const BlueprintChoice& v);
template <class V>
void get(const V& v, BlueprintChoice& out, const char* what, const Range& range);
void put(json& out, const Blueprint& v);
template <class V>
void get(const V& v, Blueprint& out, const char* what, const Range& range);
void put(json& out, const SlotChoice& v);
template <class V>
void get(const V& v, SlotChoice& out, const char* what, const Range& range);
void put(json& out, const CraftSession& v);
template <class V>
void get(const V& v, CraftSession& out, const char* what, const Range& range);
void put(json& out, const SurveyRecord& v);
template <class V>
void get(const V& v, SurveyRecord& out, const char* what, const Range& range);
void put(json& out, const PlayerVitals& v);
template <class V>
void get(const V& v, PlayerVitals& out, const char* what, const Range& range);
void put(json& out, const Creature& v);
template <class V>
void get(const V& v, Creature& out, const char* what, const Range& range);
void put(json& out, const SpaceProgress& v);
template <class V>
void get(const V& v, SpaceProgress& out, const char* what, const Range& range);
void put(json& out, const SoundSettings& v);
template <class V>
void get(const V& v, SoundSettings& out, const char* what, const Range& range);
void put(json& out, const ViewSettings& v);
template <class V>
void get(const V& v, ViewSettings& out, const char* what, const Range& range);
void put(json& out, const WindowPlace& v);
template <class V>
void get(const V& v, WindowPlace& out, const char* what, const Range& range);
void put(json& out, const std::array<double, 4>& v);
template <class V>
void get(const V& v, std::array<double, 4>& out, const char* what, const Range& range);
void put(json& out, const DevValue& v);
template <class V>
void get(const V& v, DevValue& out, const char* what, const Range& range);
// The production history and a harvester's output by the hour (stats_save.cpp).
void put(json& out, const HourRing& v);
// Whether a ring holds a figure the save keeps (one that does not round to nothing).
bool saved(const HourRing& v);
template <class V>
void get(const V& v, HourRing& out, const char* what, const Range& range);
void put(json& out, const StatsHistory& v);
void emit(SaveOut& o, const HourRing& v);
void emit(SaveOut& o, const StatsHistory& v);
template <class V>
void get(const V& v, StatsHistory& out, const char* what, const Range& range);

// Lists and maps of anything above.
template <class T>
void put(json& out, const std::vector<T>& list) {
    out = json::array();
    auto& arr = out.get_ref<json::array_t&>();
    arr.reserve(list.size());
    for (const T& e : list) put(arr.emplace_back(), e);
}
template <class V, class T>
void get(const V& v, std::vector<T>& out, const char* what, const Range& range) {
    const auto& arr = need_array(v, what);
    out.clear();
    out.reserve(arr.size());
    for (const auto& e : arr) get(e, out.emplace_back(), what, range);
}
template <class T>
void put(json& out, const std::map<std::string, T>& m) {
    out = json::object();
    auto& obj = out.get_ref<json::object_t&>();
    for (const auto& [k, e] : m) put(obj[k], e);
}
template <class V, class T>
void get(const V& v, std::map<std::string, T>& out, const char* what, const Range& range) {
    out.clear();
    for (const auto& [k, e] : need_object(v, what).items())
        get(e, out[std::string(k)], what, range);
}
inline void put(json& out, const AttrValues& m) {
    out = json::object();
    auto& obj = out.get_ref<json::object_t&>();
    for (const auto& [k, e] : m) put(obj[k], e);
}
template <class V>
void get(const V& v, AttrValues& out, const char* what, const Range& range) {
    out.clear();
    for (const auto& [k, e] : need_object(v, what).items())
        get(e, out[std::string(k)], what, range);
}
template <class T>
void put(json& out, const std::optional<T>& v) {
    if (v) put(out, *v);
}
template <class V, class T>
void get(const V& v, std::optional<T>& out, const char* what, const Range& range) {
    get(v, out.emplace(), what, range);
}

// ---- the streamed save
// --------------------------------------------------------------------------------
// emit writes what put writes, straight to the save's text.

inline void emit(SaveOut& o, const std::string& v) {
    o.text(v);
}
inline void emit(SaveOut& o, int v) {
    o.number(v);
}
inline void emit(SaveOut& o, int64_t v) {
    o.number(v);
}
inline void emit(SaveOut& o, double v) {
    o.real(v);
}
inline void emit(SaveOut& o, bool v) {
    o.boolean(v);
}
inline void emit(SaveOut& o, const Vec2& p) {
    o.begin_list();
    o.real(p.x);
    o.real(p.y);
    o.end_list();
}
template <class E, const auto& NAMES>
void emit(SaveOut& o, const Named<E, NAMES>& v) {
    o.text(v.name());
}
void emit(SaveOut& o, const Item& v);
void emit(SaveOut& o, const ResourceSpawn& v);
void emit(SaveOut& o, const Harvester& v);
void emit(SaveOut& o, const Factory& v);
void emit(SaveOut& o, const BlueprintChoice& v);
void emit(SaveOut& o, const Blueprint& v);
void emit(SaveOut& o, const SlotChoice& v);
void emit(SaveOut& o, const CraftSession& v);
void emit(SaveOut& o, const SurveyRecord& v);
void emit(SaveOut& o, const PlayerVitals& v);
void emit(SaveOut& o, const Creature& v);
void emit(SaveOut& o, const SpaceProgress& v);
void emit(SaveOut& o, const SoundSettings& v);
void emit(SaveOut& o, const ViewSettings& v);
void emit(SaveOut& o, const WindowPlace& v);
void emit(SaveOut& o, const std::array<double, 4>& v);
void emit(SaveOut& o, const DevValue& v);
template <class T>
void emit(SaveOut& o, const std::vector<T>& list) {
    o.begin_list();
    for (const T& e : list) emit(o, e);
    o.end_list();
}
template <class T>
void emit(SaveOut& o, const std::map<std::string, T>& m) {
    o.begin_object();
    for (const auto& [k, e] : m) {
        o.key(k);
        emit(o, e);
    }
    o.end_object();
}
// Attributes are held in code order and saved, as every object, in key order.
inline void emit(SaveOut& o, const AttrValues& m) {
    std::vector<const std::pair<std::string, int>*> sorted;
    for (const auto& e : m) sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    o.begin_object();
    for (const auto* e : sorted) {
        o.key(e->first);
        o.number(e->second);
    }
    o.end_object();
}
// An optional member not set is written as nothing (null), as put leaves it.
template <class T>
void emit(SaveOut& o, const std::optional<T>& v) {
    if (v)
        emit(o, *v);
    else
        o.value(json());
}
inline void emit(SaveOut& o, const std::optional<double>& v) {
    if (v)
        o.real(*v);
    else
        o.value(json());
}

// ---- tables
// ----------------------------------------------------------------------------------------

template <class R>
struct KeyRow {
    const char* key;
    void (*write)(const R&, json&);
    void (*read)(const json&, R&, const char*, const Range&);
    void (*read_dom)(const DomValue&, R&, const char*, const Range&);
    // Written only when this says so; nullptr writes always.
    bool (*present)(const R&) = nullptr;
    // The item kind the key belongs to; nullptr for keys of every record.
    const char* kind = nullptr;
    Range range = {};
    // Writes the value to the streamed save; field() gives every row of a member one.
    void (*stream)(const R&, SaveOut&) = nullptr;

    constexpr KeyRow streamed(void (*f)(const R&, SaveOut&)) const {
        KeyRow r = *this;
        r.stream = f;
        return r;
    }
    // The same row for numbers from lo to hi.
    constexpr KeyRow in(double lo, double hi, OutOfRange out = OutOfRange::clamp) const {
        KeyRow r = *this;
        r.range = {lo, hi, out};
        return r;
    }
};

template <class T>
struct member_of;
template <class R, class M>
struct member_of<M R::*> {
    using record = R;
    using type = M;
};

// A row for the member `Member`, saved under `key`.
template <auto Member>
constexpr KeyRow<typename member_of<decltype(Member)>::record> field(const char* key) {
    using R = typename member_of<decltype(Member)>::record;
    KeyRow<R> row{key, [](const R& r, json& out) { put(out, r.*Member); },
                  [](const json& v, R& r, const char* what, const Range& range) {
                      get(v, r.*Member, what, range);
                  },
                  [](const DomValue& v, R& r, const char* what, const Range& range) {
                      get(v, r.*Member, what, range);
                  }};
    row.stream = [](const R& r, SaveOut& o) { emit(o, r.*Member); };
    return row;
}

// The same row, written only when the member is not empty (a uid not yet given, an optional value
// not set).
template <auto Member>
constexpr KeyRow<typename member_of<decltype(Member)>::record> field_if_set(const char* key) {
    using R = typename member_of<decltype(Member)>::record;
    auto row = field<Member>(key);
    row.present = [](const R& r) {
        const auto& m = r.*Member;
        if constexpr (requires { m.has_value(); })
            return m.has_value();
        else
            return !m.empty();
    };
    return row;
}

// A row that belongs to items of one kind.
template <auto Member>
constexpr KeyRow<typename member_of<decltype(Member)>::record> kind_field(const char* kind,
                                                                          const char* key) {
    auto row = field<Member>(key);
    row.kind = kind;
    return row;
}
template <auto Member>
constexpr KeyRow<typename member_of<decltype(Member)>::record> kind_field_if_set(const char* kind,
                                                                                 const char* key) {
    auto row = field_if_set<Member>(key);
    row.kind = kind;
    return row;
}

// The rows of one record with an index by key for the reader.
template <class R, std::size_t N>
class KeyTable {
  public:
    constexpr explicit KeyTable(std::array<KeyRow<R>, N> rows) : rows_(rows) {
        for (std::size_t i = 0; i < N; ++i) order_[i] = i;
        std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
            const std::string_view ka(rows_[a].key), kb(rows_[b].key);
            return ka != kb ? ka < kb : a < b;
        });
        for (std::size_t i = 0; i < N; ++i) {
            keys_[i] = rows_[order_[i]].key;
            if (rows_[order_[i]].kind) kinds_[i] = rows_[order_[i]].kind;
        }
        // Each key once, at the first of its rows in key order, in a table of open addressing
        // at most a quarter full: a look-up hashes the key and compares it with one or two.
        for (std::size_t i = 0; i < N; ++i) {
            if (i > 0 && keys_[i] == keys_[i - 1]) continue;
            std::size_t at = hash(keys_[i]) & (SLOTS - 1);
            while (slots_[at] != 0) at = (at + 1) & (SLOTS - 1);
            slots_[at] = static_cast<uint16_t>(i + 1);
        }
    }

    const std::array<KeyRow<R>, N>& rows() const { return rows_; }
    // The places of the rows in the order of their keys.
    const std::array<std::size_t, N>& by_key() const { return order_; }
    // The keys in their order: the key of the row at by_key()[i].
    std::string_view sorted_key(std::size_t i) const { return keys_[i]; }
    // True when the row at by_key()[i] belongs to items of `kind` or to every record.
    bool sorted_kind_matches(std::size_t i, std::string_view kind) const {
        return kinds_[i].empty() || kinds_[i] == kind;
    }

    // Rows under this key, in table order (a key may serve several kinds), those of `kind` alone
    // when one is given; false when none.
    template <class F>
    bool each_row(std::string_view key, const std::string_view* kind, F&& f) const {
        std::size_t at = hash(key) & (SLOTS - 1);
        for (; slots_[at] != 0; at = (at + 1) & (SLOTS - 1)) {
            std::size_t i = slots_[at] - 1u;
            if (keys_[i] != key) continue;
            bool any = false;
            for (; i < N && keys_[i] == key; ++i)
                if (!kind || sorted_kind_matches(i, *kind)) {
                    f(rows_[order_[i]]);
                    any = true;
                }
            return any;
        }
        return false;
    }

  private:
    static constexpr std::size_t SLOTS = std::bit_ceil(4 * N);
    static constexpr std::size_t hash(std::string_view k) {
        uint64_t h = 14695981039346656037ull;
        for (const char c : k) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }

    std::array<KeyRow<R>, N> rows_;
    std::array<std::size_t, N> order_{};
    std::array<uint16_t, SLOTS> slots_{};
    std::array<std::string_view, N> keys_{};
    std::array<std::string_view, N> kinds_{};
};

inline bool kind_matches(const char* row_kind, std::string_view kind) {
    return row_kind == nullptr || kind == row_kind;
}

// Writes the rows of a record (those of its kind, for items) over what `out` already holds.
template <class R, std::size_t N>
void write_rows(const R& r, const KeyTable<R, N>& table, json& out, std::string_view kind = {}) {
    if (!out.is_object()) out = json::object();
    auto& obj = out.get_ref<json::object_t&>();
    for (const auto& row : table.rows()) {
        if (!kind_matches(row.kind, kind)) continue;
        if (row.present && !row.present(r)) continue;
        row.write(r, obj[row.key]);
    }
}

// The keys a record keeps unread in its `extra`, merged in key order with those it writes.
class KeptKeys {
  public:
    explicit KeptKeys(const json* extra, std::string_view skip = {}) : skip_(skip) {
        if (extra && extra->is_object()) {
            obj_ = &extra->get_ref<const json::object_t&>();
            next_ = obj_->begin();
        }
    }
    // Writes the kept keys that sort before `key`, and passes over one equal to it: the value
    // the record writes under it wins.
    void up_to(SaveOut& o, std::string_view key) {
        for (; left() && std::string_view(next_->first) < key; ++next_) write(o);
        if (left() && next_->first == key) ++next_;
    }
    void rest(SaveOut& o) {
        for (; left(); ++next_) write(o);
    }

  private:
    bool left() const { return obj_ && next_ != obj_->end(); }
    void write(SaveOut& o) const {
        if (next_->first == skip_) return;
        o.key(next_->first);
        o.value(next_->second);
    }
    const json::object_t* obj_ = nullptr;
    json::object_t::const_iterator next_;
    std::string_view skip_;
};

// Streams a record as write_rows over its `extra` would leave it, in the order the tree printed
// it: every key sorted, the rows' values over those of `extra`, and `skip` left out.
template <class R, std::size_t N>
void stream_rows(const R& r, const KeyTable<R, N>& table, SaveOut& o, const json* extra = nullptr,
                 std::string_view kind = {}, std::string_view skip = {}) {
    KeptKeys kept(extra, skip);
    o.begin_object();
    for (std::size_t i = 0; i < N;) {
        // The rows of one key, and of those the last that writes (write_rows lets it win).
        const std::string_view key = table.sorted_key(i);
        const KeyRow<R>* row = nullptr;
        for (; i < N && key == table.sorted_key(i); ++i) {
            const KeyRow<R>& cand = table.rows()[table.by_key()[i]];
            if (table.sorted_kind_matches(i, kind) && (!cand.present || cand.present(r)))
                row = &cand;
        }
        if (!row) continue;
        kept.up_to(o, key);
        if (key == skip) continue;
        o.key(key);
        row->stream(r, o);
    }
    kept.rest(o);
    o.end_object();
}

// Reads every key of `j` that a row takes; the others go to `extra` when given. `kind_of` picks the
// record's kind before its kind rows are read (items).
inline void read_row(const json& v, auto& r, const auto& row) {
    row.read(v, r, row.key, row.range);
}
inline void read_row(const DomValue& v, auto& r, const auto& row) {
    row.read_dom(v, r, row.key, row.range);
}
inline const json& as_json(const json& v) {
    return v;
}
inline json as_json(const DomValue& v) {
    return to_json(v);
}
// The key and the value of one member of an object, from either parsed form.
template <class E>
decltype(auto) entry_key(const E& e) {
    if constexpr (requires { e.key(); })
        return e.key();
    else
        return e.first;
}
template <class E>
decltype(auto) entry_value(const E& e) {
    if constexpr (requires { e.value(); })
        return e.value();
    else
        return e.second;
}

template <class V, class R, std::size_t N>
void read_rows(const V& j, R& r, const KeyTable<R, N>& table, json* extra,
               const ItemKindValue* kind = nullptr) {
    for (const auto& entry : j.items()) {
        // Named, not bound: clang before 16 cannot capture a structured binding in the lambda.
        const auto& k = entry_key(entry);
        const auto& v = entry_value(entry);
        const std::string_view kind_name = kind ? kind->name() : std::string_view();
        const bool taken = table.each_row(k, kind ? &kind_name : nullptr,
                                          [&](const KeyRow<R>& row) { read_row(v, r, row); });
        if (!taken && extra) (*extra)[std::string(k)] = as_json(v);
    }
}

}  // namespace save
