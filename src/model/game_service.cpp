// Service planning: topping up every harvester at once with maintenance credits and power from
// the energy stacks, for a span of game time or until each deposit runs out. A short budget is
// shared out by finding the longest span it covers for everyone alike.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/formats.h"
#include "model/game.h"

namespace {

int64_t credits_needed(double target, double stored) {
    const double need = target - stored;
    return need > 0.0 ? static_cast<int64_t>(std::ceil(need)) : 0;
}

double power_needed(double target, double stored) {
    return std::max(0.0, target - stored);
}

struct Scope {
    bool maint;
    bool power;
    const char* label;
};

Scope scope_of(const std::string& what) {
    if (what == "power") return {false, true, "power"};
    if (what == "maint") return {true, false, "maintenance"};
    return {true, true, "power and maintenance"};
}

}  // namespace

double Game::_service_span(double hours) const {
    if (hours >= 0.0) return hours;
    double longest = 0.0;
    for (const auto& h : serviceable_harvesters())
        longest = std::max(longest, deposit_hours_left(h));
    return longest;
}

double Game::_svc_t(const Harvester& h, double t, bool until) const {
    return until ? std::min(t, deposit_hours_left(h)) : t;
}

int64_t Game::_maint_cost_to(const std::vector<Harvester>& list, double t, bool until) const {
    const double mult = std::max(0.0, dev_f("maint_mult"));
    int64_t total = 0;
    for (const auto& h : list)
        total += credits_needed(h.ber * MAINT_PER_BER_HR * _svc_t(h, t, until) * mult, h.maint);
    return total;
}

double Game::_power_need_to(const std::vector<Harvester>& list, double t, bool until) const {
    const double mult = std::max(0.0, dev_f("power_mult"));
    double total = 0.0;
    for (const auto& h : list)
        if (needs_power(h))
            total += power_needed(h.ber * POWER_PER_BER_HR * _svc_t(h, t, until) * mult, h.power);
    return total;
}

double Game::_affordable_hours(double hours, double budget,
                               const std::function<double(double)>& cost) {
    if (cost(hours) <= budget) return hours;
    // Costs only grow with the horizon, so halving the interval 40 times pins the longest
    // affordable one to within hours / 2^40.
    double lo = 0.0, hi = hours;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2.0;
        if (cost(mid) <= budget)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

Game::ServicePlan Game::service_plan(double hours, const std::string& what) const {
    const Scope scope = scope_of(what);
    const bool until = hours < 0.0;
    const double span = _service_span(hours);
    const double maint_mult = std::max(0.0, dev_f("maint_mult"));
    const double power_mult = std::max(0.0, dev_f("power_mult"));

    ServicePlan plan;
    for (const auto& h : serviceable_harvesters()) {
        const double t = _svc_t(h, span, until);
        const int64_t credits =
            scope.maint ? credits_needed(h.ber * MAINT_PER_BER_HR * t * maint_mult, h.maint) : 0;
        const double power = scope.power && needs_power(h)
                                 ? power_needed(h.ber * POWER_PER_BER_HR * t * power_mult, h.power)
                                 : 0.0;
        if (credits > 0 || power > 0.0) ++plan.harvesters;
        plan.credits += credits;
        plan.power += power;
    }
    for (const auto& id : _energy_stacks()) plan.power_have += units_of(id) * _unit_power(id);
    plan.credits_ok = s.credits >= plan.credits;
    plan.power_ok = plan.power_have + 0.01 >= plan.power;
    return plan;
}

std::string Game::service_all(double hours, const std::string& what) {
    const Scope scope = scope_of(what);
    const bool until = hours < 0.0;
    const std::vector<Harvester> list = serviceable_harvesters();
    const ServicePlan plan = service_plan(hours, what);
    const double span = _service_span(hours);

    const double maint_hours =
        scope.maint
            ? _affordable_hours(
                  span, static_cast<double>(s.credits),
                  [&](double t) { return static_cast<double>(_maint_cost_to(list, t, until)); })
            : 0.0;
    const double power_hours =
        scope.power ? _affordable_hours(span, plan.power_have,
                                        [&](double t) { return _power_need_to(list, t, until); })
                    : 0.0;

    struct Stack {
        std::string id;
        int units;
        double per_unit;
    };
    std::vector<Stack> stacks;
    for (const auto& id : _energy_stacks()) stacks.push_back({id, units_of(id), _unit_power(id)});
    std::size_t next_stack = 0;

    const double maint_mult = std::max(0.0, dev_f("maint_mult"));
    const double power_mult = std::max(0.0, dev_f("power_mult"));
    int serviced = 0;
    int64_t spent = 0;
    double power_added = 0.0;
    int64_t units_used = 0;

    for (const auto& entry : list) {
        bool did = false;
        Harvester* h = _harvester(entry.uid);
        if (!h) continue;

        if (scope.maint) {
            const double t = _svc_t(*h, maint_hours, until);
            const int64_t pay = std::min(
                credits_needed(h->ber * MAINT_PER_BER_HR * t * maint_mult, h->maint), s.credits);
            if (pay > 0) {
                s.credits -= pay;
                h->maint += static_cast<double>(pay);
                spent += pay;
                did = true;
            }
        }

        if (scope.power && needs_power(*h)) {
            const double t = _svc_t(*h, power_hours, until);
            double need = power_needed(h->ber * POWER_PER_BER_HR * t * power_mult, h->power);
            // Power goes in whole units, richest stack first, so it may overshoot the need by
            // less than one unit's worth.
            while (need > 0.01 && next_stack < stacks.size()) {
                Stack& st = stacks[next_stack];
                const double want = st.per_unit > 0.0 ? std::ceil(need / st.per_unit) : st.units;
                const int take = want >= st.units ? st.units : std::max(0, static_cast<int>(want));
                if (take <= 0 || !remove_resource(st.id, take)) {
                    ++next_stack;
                    continue;
                }
                // remove_resource announced; the record is looked up again after any notice.
                h = _harvester(entry.uid);
                if (!h) break;
                const double gained = take * st.per_unit;
                h->power += gained;
                need -= gained;
                power_added += gained;
                units_used += take;
                st.units -= take;
                did = true;
                if (st.units == 0) ++next_stack;
            }
            if (!h) continue;
        }

        if (did) {
            ++serviced;
            // The next tick sets the true status.
            if (h->status == ST_NO_POWER || h->status == ST_NO_MAINT) h->status = ST_OPERATING;
        }
    }

    announce("harvesters");
    announce("credits");

    const bool short_credits = scope.maint && maint_hours < span - 0.01;
    const bool short_energy = scope.power && power_hours < span - 0.01;

    if (serviced == 0 && !short_credits && !short_energy) {
        if (until)
            return std::string("Every harvester already has enough ") + scope.label +
                   " to last until its deposit runs out.";
        return "Every harvester already has " + fmt_time(span * 3600.0) + " of " + scope.label +
               ".";
    }

    std::string msg;
    if (serviced > 0) {
        std::string parts;
        auto add = [&](const std::string& part) {
            if (!parts.empty()) parts += ", ";
            parts += part;
        };
        if (scope.maint) add(fmt_num(spent) + " cr maintenance");
        if (scope.power && units_used > 0) {
            char line[64];
            std::snprintf(line, sizeof line, "%.0f power from ", power_added);
            add(line + fmt_num(units_used) + " energy units");
        }
        if (parts.empty()) parts = "nothing needed";
        msg = "Serviced " + std::to_string(serviced) + " harvester" + (serviced == 1 ? "" : "s") +
              ": " + parts + ".";
    }
    if (short_credits)
        msg += " Not enough credits: maintenance covers " + fmt_time(maint_hours * 3600.0) +
               ", not " +
               (until ? std::string("every deposit's lifetime") : fmt_time(span * 3600.0)) + ".";
    if (short_energy)
        msg += " Not enough energy: power covers " + fmt_time(power_hours * 3600.0) +
               " - harvest more Solar/Wind/Geothermal.";

    const auto first = msg.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return msg.substr(first, msg.find_last_not_of(' ') - first + 1);
}
