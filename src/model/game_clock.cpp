// The game clock: frames gather real time into ticks, ticks run every rule, and the catch-up
// replays an absence in a few hundred large ticks.

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/formats.h"
#include "model/game.h"
#include "model/numbers.h"

double Game::wall_now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double Game::now() const {
    return opts_.clock ? opts_.clock() : wall_now();
}

void Game::set_time_scale(double scale) {
    if (!(scale >= MIN_TIME_SCALE && scale <= MAX_TIME_SCALE)) return;
    s_.time_scale = scale;
    announce(Change::all);
}

double Game::real_seconds(double game_seconds) const {
    const double scale = s_.time_scale > 0.0 ? s_.time_scale : 1.0;
    return game_seconds / scale;
}

void Game::frame(double delta) {
    if (!(delta > 0.0)) delta = 0.0;
    delta = std::min(delta, 1.0);

    // A frame that finds the last tick long gone (the machine slept, the loop stalled) replays
    // the gap like a return to the foreground, so no absence is lost to the one-second cap.
    if (now() - s_.last_real > STALL_REAL) {
        catch_up(false);
    } else {
        accum_ += delta * s_.time_scale;
        if (accum_ >= 1.0) {
            const double dt = accum_;
            accum_ = 0.0;
            advance(dt);
            s_.last_real = now();
            ticked.emit();
        }
    }

    _log_background_failures();
    save_accum_ += delta;
    if (save_accum_ >= AUTOSAVE_REAL) {
        save_accum_ = 0.0;
        save_in_background();
    }
}

void Game::advance(double dt) {
    // The clock only moves forward, and by a real span: a NaN or an infinity would stay in it. It
    // stops at the end of the time a game can count, where a save keeps it.
    if (!(dt > 0.0 && dt <= DBL_MAX)) return;
    const double t0 = s_.game_time;
    dt = std::min(dt, MAX_GAME_TIME - t0);
    if (!(dt > 0.0)) return;
    // The order of the clock: what works over the span sees its start, the rest the new time.
    harvesting.step(t0, dt);
    factories.step(t0, dt);
    s_.game_time = t0 + dt;
    gear.step(t0, dt);
    world.step(t0, dt);
    market.step(t0, dt);
    stats.step(t0, dt);
}

namespace {

double hopper_total(const GameState& s) {
    double t = 0.0;
    for (const auto& h : s.harvesters) t += h.hopper;
    return t;
}

// Why a harvester that was working when the player left has stopped, in the away report's words;
// empty while it still works (or was switched off by the player).
const char* stop_reason(HarvesterStatus status) {
    switch (status) {
        case HarvesterStatus::no_power:
            return "no power";
        case HarvesterStatus::no_maint:
            return "no maintenance";
        case HarvesterStatus::full:
            return "hopper full";
        case HarvesterStatus::depleted:
        case HarvesterStatus::pickup:
            return "deposit ended";
        default:
            return "";
    }
}

}  // namespace

void Game::catch_up(bool report) {
    const double t = now();
    const double elapsed_real = clampd(t - s_.last_real, 0.0, MAX_OFFLINE_REAL);
    s_.last_real = t;
    if (elapsed_real < 5.0) return;

    const double elapsed = elapsed_real * s_.time_scale;
    const double hoppers_before = hopper_total(s_);
    const int64_t made_before = factories.made_total();
    // What stood where when the player left, to tell what stopped since: each harvester's status
    // (one that was already stopped for the same reason is not news) and the live deposits the
    // harvesters stand on.
    std::vector<std::pair<std::string, HarvesterStatus>> was;   // uid, status
    std::vector<std::pair<std::string, std::string>> deposits;  // id, "Name [Class]"
    std::unordered_set<std::string_view> seen;
    for (const Harvester& h : s_.harvesters) {
        if (h.active) was.emplace_back(h.uid, h.status.value());
        if (seen.count(h.spawn)) continue;
        const ResourceSpawn* sp = world.find_spawn(h.spawn);
        if (!sp || !world.is_active(*sp)) continue;
        seen.insert(h.spawn);
        deposits.emplace_back(h.spawn, sp->name + " [" + db.class_name_of(sp->cls) + "]");
    }

    const double step = std::max(600.0, elapsed / 300.0);
    const auto started = std::chrono::steady_clock::now();
    quiet_ = true;
    factories.hold_plan(true);
    double remaining = elapsed;
    catch_up_steps_ = 0;
    catch_up_step_ = step;
    while (remaining > 0.0) {
        const double dt = std::min(step, remaining);
        advance(dt);
        remaining -= dt;
        ++catch_up_steps_;
    }
    quiet_ = false;
    factories.hold_plan(false);
    std::string ended;
    for (const auto& [id, name] : deposits) {
        const ResourceSpawn* sp = world.find_spawn(id);
        if (!sp || !world.is_active(*sp)) ended += "\nDeposit ended: " + name + ".";
    }
    // The ended spawns are forgotten before new ones are made, which comes to the same (a new
    // spawn is live, and only ended ones are forgotten) but lets the new ones be drawn into the
    // records of the forgotten.
    world.cleanup_spawns();
    world.ensure_spawns(true);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();

    const std::string line =
        strf("catch-up: %s game time in %d ms", fmt_time(elapsed).c_str(), static_cast<int>(ms));
    _log("info", line);

    std::string text = "Away for " + fmt_time(elapsed_real) + ".";
    const double grown = hopper_total(s_) - hoppers_before;
    if (grown > 0.5) text += " Harvesters collected " + std::to_string(cut(grown)) + " units.";
    const int64_t made = factories.made_total() - made_before;
    if (made > 0) text += " Factories produced " + std::to_string(made) + " items.";
    // The absence keeps the harvesters in their order, so each one's status before is the next
    // of `was`; the search is only for a list that changed.
    auto next = was.begin();
    for (const Harvester& h : s_.harvesters) {
        auto before = next != was.end() && next->first == h.uid
                          ? next
                          : std::find_if(was.begin(), was.end(),
                                         [&h](const auto& w) { return w.first == h.uid; });
        if (before == was.end()) continue;
        next = before + 1;
        const char* why = stop_reason(h.status.value());
        if (!*why || std::string(stop_reason(before->second)) == why) continue;
        const auto planet = db.PLANETS.find(h.planet);
        text +=
            strf("\n%s on %s stopped (%s).", h.name.c_str(),
                 planet == db.PLANETS.end() ? h.planet.c_str() : planet->second.name.c_str(), why);
    }
    text += ended;

    if (report) stats.note_away(elapsed);
    if (report)
        pending_notes_.push_back(text);
    else
        notify.emit(text);
    raise(GameEvent::away_report);
    announce(Change::all);
}
