#pragma once
// What an operation's result is, beside the text it shows the player. A screen colours and sounds
// a notice by its kind, and tests ask whether an action was refused without matching its words;
// the words stay exactly what the game says.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

enum class ResultKind : uint8_t {
    done,      // the action happened as asked
    news,      // something the player should know that is neither good nor bad
    refused,   // nothing happened: the action was not possible (not enough, wrong place, ...)
    failed,    // the action happened and went wrong (a failed assembly, a lost fight)
    level_up,  // the action raised a level
    victory,   // a fight or a mission won
};

inline constexpr std::array<std::string_view, 6> RESULT_KIND_NAMES = {
    "done", "news", "refused", "failed", "level_up", "victory"};

constexpr std::string_view result_kind_name(ResultKind o) {
    return RESULT_KIND_NAMES[static_cast<size_t>(o)];
}

constexpr std::optional<ResultKind> result_kind_from_name(std::string_view name) {
    for (size_t i = 0; i < RESULT_KIND_NAMES.size(); ++i)
        if (RESULT_KIND_NAMES[i] == name) return static_cast<ResultKind>(i);
    return std::nullopt;
}

struct Result {
    ResultKind kind = ResultKind::done;
    std::string text;

    // Whether the action happened at all: a refusal leaves the state as it was.
    bool refused() const { return kind == ResultKind::refused; }
    // Whether it went the player's way: neither refused nor failed.
    bool ok() const { return kind != ResultKind::refused && kind != ResultKind::failed; }
    bool empty() const { return text.empty(); }

    static Result done(std::string t) { return {ResultKind::done, std::move(t)}; }
    static Result news(std::string t) { return {ResultKind::news, std::move(t)}; }
    static Result refusal(std::string t) { return {ResultKind::refused, std::move(t)}; }
    static Result failure(std::string t) { return {ResultKind::failed, std::move(t)}; }
    static Result level_up(std::string t) { return {ResultKind::level_up, std::move(t)}; }
    static Result victory(std::string t) { return {ResultKind::victory, std::move(t)}; }
};
