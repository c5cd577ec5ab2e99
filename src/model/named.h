#pragma once
// A value from a closed list with one name each, as the save file spells it, and room for a name
// the list does not know: a text read from a save of another version is kept as `other` with its
// text and written back as it was. The enum's last enumerator must be `other`; the names table
// lists every enumerator before it, in order.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

template <class E, std::size_t N>
constexpr std::optional<E> enum_from_name(const std::array<std::string_view, N>& names,
                                          std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

template <class E, const auto& NAMES>
class Named {
  public:
    static_assert(static_cast<std::size_t>(E::other) == NAMES.size(),
                  "the names table lists every enumerator before `other`");

    Named() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): an enumerator stands for its value
    Named(E e) : e_(e) {}
    Named& operator=(E e) {
        e_ = e;
        text_.clear();
        return *this;
    }

    // The value of a saved name; `other` with the text for a name the table does not know.
    static Named from_name(std::string_view name) {
        Named n;
        if (auto e = enum_from_name<E>(NAMES, name)) {
            n.e_ = *e;
        } else {
            n.e_ = E::other;
            n.text_ = name;
        }
        return n;
    }

    E value() const { return e_; }
    std::string_view name() const {
        return e_ == E::other ? std::string_view(text_) : NAMES[static_cast<std::size_t>(e_)];
    }

    bool operator==(E e) const { return e_ == e; }
    bool operator==(const Named& o) const { return e_ == o.e_ && text_ == o.text_; }

  private:
    E e_{};
    std::string text_;  // the saved name of `other`
};
