#pragma once
// A save parsed by simdjson, read through the same few calls the key tables make of a parsed JSON
// value (is_object, items, get<double>, ...), so the one reader of each record serves both. Loading
// a large game is mostly parsing: simdjson parses the text many times faster than building a JSON
// tree, and the records are read straight from what it parsed. The writer still builds the text
// with nlohmann-json, so the file stays the same byte for byte.
//
// A DomValue is valid while the parser that made it lives and parses nothing else.

#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/game_state.h"

class DomValue {
  public:
    using element_type = simdjson::dom::element_type;
    DomValue() = default;
    explicit DomValue(simdjson::dom::element e) : e_(e) {}

    bool is_object() const { return e_.type() == element_type::OBJECT; }
    bool is_array() const { return e_.type() == element_type::ARRAY; }
    bool is_string() const { return e_.type() == element_type::STRING; }
    bool is_boolean() const { return e_.type() == element_type::BOOL; }
    // As nlohmann-json tells them: every integer is an integer; simdjson keeps only those beyond
    // the signed range apart as unsigned, which reads back the same.
    bool is_number_unsigned() const { return e_.type() == element_type::UINT64; }
    bool is_number_integer() const {
        return e_.type() == element_type::INT64 || e_.type() == element_type::UINT64;
    }
    bool is_number_float() const { return e_.type() == element_type::DOUBLE; }
    bool is_number() const { return is_number_integer() || is_number_float(); }

    // The value as a number or switch of the asked type; only called after the matching is_ test.
    template <class T>
    T get() const {
        if constexpr (std::is_same_v<T, bool>) {
            return e_.get_bool().value_unsafe();
        } else {
            switch (e_.type()) {
                case element_type::INT64:
                    return static_cast<T>(e_.get_int64().value_unsafe());
                case element_type::UINT64:
                    return static_cast<T>(e_.get_uint64().value_unsafe());
                case element_type::DOUBLE:
                    return static_cast<T>(e_.get_double().value_unsafe());
                default:
                    return T{};
            }
        }
    }
    std::string_view text() const { return e_.get_string().value_unsafe(); }

    std::size_t size() const {
        if (is_array()) return e_.get_array().value_unsafe().size();
        if (is_object()) return e_.get_object().value_unsafe().size();
        return 0;
    }
    DomValue operator[](std::size_t i) const {
        return DomValue(e_.get_array().value_unsafe().at(i).value_unsafe());
    }

    // The elements of a list.
    class ListIter {
      public:
        explicit ListIter(simdjson::dom::array::iterator it) : it_(it) {}
        DomValue operator*() const { return DomValue(*it_); }
        ListIter& operator++() {
            ++it_;
            return *this;
        }
        bool operator!=(const ListIter& o) const { return it_ != o.it_; }

      private:
        simdjson::dom::array::iterator it_;
    };
    ListIter begin() const { return ListIter(e_.get_array().value_unsafe().begin()); }
    ListIter end() const { return ListIter(e_.get_array().value_unsafe().end()); }

    // The keys and values of an object, in the file's order.
    class Members {
      public:
        class Iter {
          public:
            explicit Iter(simdjson::dom::object::iterator it) : it_(it) {}
            std::pair<std::string_view, DomValue> operator*() const {
                return {it_.key(), DomValue(it_.value())};
            }
            Iter& operator++() {
                ++it_;
                return *this;
            }
            bool operator!=(const Iter& o) const { return it_ != o.it_; }

          private:
            simdjson::dom::object::iterator it_;
        };
        explicit Members(simdjson::dom::object o) : o_(o) {}
        Iter begin() const { return Iter(o_.begin()); }
        Iter end() const { return Iter(o_.end()); }

      private:
        simdjson::dom::object o_;
    };
    Members items() const { return Members(e_.get_object().value_unsafe()); }

    std::optional<DomValue> find(std::string_view key) const {
        simdjson::dom::element found;
        if (e_.get_object().value_unsafe().at_key(key).get(found)) return std::nullopt;
        return DomValue(found);
    }
    bool contains(std::string_view key) const { return find(key).has_value(); }

  private:
    simdjson::dom::element e_;
};

// The same value as a JSON tree, for the keys a record keeps unread in its `extra`.
json to_json(const DomValue& v);

// A member of an object: a pointer into the tree, or a value; empty when the key is absent.
inline const json* find_key(const json& j, std::string_view key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}
inline std::optional<DomValue> find_key(const DomValue& v, std::string_view key) {
    return v.find(key);
}

inline std::string_view text_of(const json& j) {
    return j.get_ref<const std::string&>();
}
inline std::string_view text_of(const DomValue& v) {
    return v.text();
}

int64_t as_int(const DomValue& v, const char* what);
LoadedState state_from_json(const DomValue& j);
