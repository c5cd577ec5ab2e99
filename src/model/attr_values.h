#pragma once
// A deposit's attribute values by code. A deposit holds a handful of them under two-letter codes,
// read by code (a recipe's weights, a price by OQ) and listed in code order (every screen, the save
// file). They are kept in one small array sorted by code: the order and the lookups of a map
// without a node for each value, which a return that draws a hundred deposits would otherwise
// make and free by the thousand, and a recycled deposit record only overwrites.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AttrValues {
  public:
    using value_type = std::pair<std::string, int>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

  private:
    // Where `code` is or would go. Defined first: the members below deduce its type.
    template <class List>
    static auto _lower(List& list, std::string_view code) {
        return std::lower_bound(
            list.begin(), list.end(), code,
            [](const value_type& e, std::string_view c) { return std::string_view(e.first) < c; });
    }

  public:
    AttrValues() = default;
    // As a map would take them: a code given twice keeps its last value.
    AttrValues(std::initializer_list<value_type> values) {
        for (const auto& [code, v] : values) (*this)[code] = v;
    }

    // Iterating gives the codes in order. A code must not be changed through an iterator: the
    // order is what finding relies on.
    iterator begin() { return list_.begin(); }
    iterator end() { return list_.end(); }
    const_iterator begin() const { return list_.begin(); }
    const_iterator end() const { return list_.end(); }
    std::size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    void clear() { list_.clear(); }

    iterator find(std::string_view code) {
        auto it = _lower(list_, code);
        return it != list_.end() && std::string_view(it->first) == code ? it : list_.end();
    }
    const_iterator find(std::string_view code) const {
        auto it = _lower(list_, code);
        return it != list_.end() && std::string_view(it->first) == code ? it : list_.end();
    }
    std::size_t count(std::string_view code) const { return find(code) != end() ? 1 : 0; }
    int& at(std::string_view code) {
        auto it = find(code);
        if (it == end()) throw std::out_of_range("no attribute " + std::string(code));
        return it->second;
    }
    int at(std::string_view code) const {
        auto it = find(code);
        if (it == end()) throw std::out_of_range("no attribute " + std::string(code));
        return it->second;
    }
    // The value of `code`, added as 0 in its place when missing.
    int& operator[](std::string_view code) {
        auto it = _lower(list_, code);
        if (it == list_.end() || std::string_view(it->first) != code)
            it = list_.emplace(it, std::string(code), 0);
        return it->second;
    }

    bool operator==(const AttrValues&) const = default;

    // The entries themselves, for writing a whole list in one go; they must be left sorted by
    // code, each code once.
    std::vector<value_type>& entries() { return list_; }

  private:
    std::vector<value_type> list_;
};
