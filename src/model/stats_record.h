#pragma once
// The saved part of the production history: fixed rings of game hours and game days, one pair per
// series, and the last demand rolls. Every ring is indexed by the absolute hour (or day) modulo its
// length, so moving on to a new hour clears one slot and moves nothing. Stats (stats.h) writes
// them; this is only the record, as the save file holds it.

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The rings' lengths: the last 24 game hours, the last 30 game days (of which the last 7 make the
// week), the last 90 demand rolls (30 days of rolls every 8 hours).
constexpr int STAT_HOURS = 24;
constexpr int STAT_DAYS = 30;
constexpr int STAT_ROLLS = 90;

using HourRing = std::array<double, STAT_HOURS>;
using DayRing = std::array<double, STAT_DAYS>;

// One thing counted over time: units of a class, items of a schematic, credits of a cause.
struct StatSeries {
    HourRing h{};
    DayRing d{};
    bool empty() const;
};

// The demand multiplier of every schematic at each of the last rolls, oldest first; every list of
// `x` is as long as `t`, with 0 for a schematic a roll did not have.
struct DemandHistory {
    std::vector<double> t;
    std::map<std::string, std::vector<double>> x;
};

struct StatsHistory {
    // The game hour the newest slot of every ring stands for; -1 before anything was counted.
    int64_t hour = -1;
    std::map<std::string, StatSeries> units;    // resource class id -> units gathered
    std::map<std::string, StatSeries> hand;     // schematic id -> items crafted by hand
    std::map<std::string, StatSeries> factory;  // schematic id -> items made by factories
    std::map<std::string, StatSeries> earned;   // cause -> credits earned
    std::map<std::string, StatSeries> spent;    // cause -> credits spent
    std::map<std::string, StatSeries> hunting;  // "kills", "captures"
    std::map<std::string, StatSeries> space;    // "missions"
    DemandHistory demand;
    // Keys of a newer version, written back unchanged.
    nlohmann::json extra = nlohmann::json::object();
    bool empty() const { return hour < 0 && demand.t.empty() && extra.empty(); }
};
