#pragma once
// The limit of a harvester step: the same arithmetic on a plain array of small structs whose
// deposits are already numbers, which is as fast as a step can be made. The harvester and the
// factory catch-up benchmarks both time their steps beside it.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "model/harvesting.h"

enum class PlainStatus : unsigned char { operating, no_power, no_maint, full, depleted, off };

struct PlainHarvester {
    double hopper, power, maint, conc;
    int ber, hopper_cap;
    int spawn;  // index into the deposits' end times
    bool active, powered;
    PlainStatus status;
};

struct PlainNetwork {
    std::vector<PlainHarvester> list;
    std::vector<double> ends;
};

inline PlainNetwork plain_network(const GameState& s) {
    PlainNetwork net;
    std::map<std::string, int> index;
    for (const auto& [id, sp] : s.spawns) {
        index[id] = static_cast<int>(net.ends.size());
        net.ends.push_back(sp.end);
    }
    for (const Harvester& h : s.harvesters)
        net.list.push_back({h.hopper, h.power, h.maint, h.conc, h.ber, h.hopper_cap,
                            index.at(h.spawn), h.active, h.tool != "energy",
                            PlainStatus::operating});
    return net;
}

// The rules of a harvester step, written as tightly as they go and with the game's own arithmetic:
// every drain in a straight line, production until the first limit, a limit divided out only when
// it falls inside the step.
inline void plain_step(PlainNetwork& net, double t0, double dt) {
    constexpr double rate_k = Harvesting::HARVEST_MULT / 100.0 / 3600.0;
    constexpr double power_k = Harvesting::POWER_PER_BER_HR / 3600.0;
    constexpr double maint_k = Harvesting::MAINT_PER_BER_HR / 3600.0;
    for (PlainHarvester& h : net.list) {
        const double end = net.ends[static_cast<std::size_t>(h.spawn)];
        const bool depleted = t0 >= end;
        if (!h.active) {
            h.status = depleted ? PlainStatus::depleted : PlainStatus::off;
            continue;
        }
        if (depleted) {
            h.active = false;
            h.status = PlainStatus::depleted;
            continue;
        }
        const double ber = std::max(0, h.ber);
        const double rate = ber * h.conc * rate_k;
        const double power_drain = ber * power_k;
        const double maint_drain = ber * maint_k;
        double t = std::min(dt, end - t0);
        if (h.powered && power_drain > 0.0 && power_drain * t > h.power)
            t = std::min(t, h.power / power_drain);
        if (maint_drain > 0.0 && maint_drain * t > h.maint) t = std::min(t, h.maint / maint_drain);
        const double room = h.hopper_cap - h.hopper;
        if (rate > 0.0 && rate * t > room) t = std::min(t, room / rate);
        t = std::max(0.0, t);
        h.hopper = std::min(static_cast<double>(h.hopper_cap), h.hopper + rate * t);
        if (h.powered) h.power = std::max(0.0, h.power - power_drain * t);
        h.maint = std::max(0.0, h.maint - maint_drain * t);
        if (h.hopper >= h.hopper_cap - 0.01)
            h.status = PlainStatus::full;
        else if (h.powered && h.power <= 0.001)
            h.status = PlainStatus::no_power;
        else if (h.maint <= 0.001)
            h.status = PlainStatus::no_maint;
        else if (t0 + dt >= end)
            h.status = PlainStatus::depleted;
        else
            h.status = PlainStatus::operating;
    }
}

inline double plain_hoppers(const PlainNetwork& net) {
    double t = 0.0;
    for (const auto& h : net.list) t += h.hopper;
    return t;
}

// What the game's harvesters hold, to compare with plain_hoppers.
inline double hoppers(const GameState& s) {
    double t = 0.0;
    for (const auto& h : s.harvesters) t += h.hopper;
    return t;
}
