// The game clock: frames gather real time into ticks, ticks run every rule, and the catch-up
// replays an absence in a few hundred large ticks.

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstdio>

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
    s.time_scale = scale;
    announce("all");
}

void Game::frame(double delta) {
    if (!(delta > 0.0)) delta = 0.0;
    delta = std::min(delta, 1.0);

    // A frame that finds the last tick long gone (the machine slept, the loop stalled) replays
    // the gap like a return to the foreground, so no absence is lost to the one-second cap.
    if (now() - s.last_real > STALL_REAL) {
        _catch_up(false);
    } else {
        _accum += delta * s.time_scale;
        if (_accum >= 1.0) {
            const double dt = _accum;
            _accum = 0.0;
            advance(dt);
            s.last_real = now();
            ticked.emit();
        }
    }

    _save_accum += delta;
    if (_save_accum >= AUTOSAVE_REAL) {
        _save_accum = 0.0;
        save_game();
    }
}

void Game::advance(double dt) {
    // The clock only moves forward, and by a real span: a NaN or an infinity would stay in it.
    if (!(dt > 0.0 && dt <= DBL_MAX)) return;
    const double t0 = s.game_time;
    // Every harvester sees the same start time, so the order of the list changes nothing.
    if (!s.harvesters.empty()) {
        _begin_harvest_step();
        for (auto& h : s.harvesters) _process_harvester(h, t0, dt);
    }
    bool factory_changed = false;
    for (auto& f : s.factories) factory_changed = _process_factory(f, dt) || factory_changed;
    s.game_time = t0 + dt;

    if (!in_combat) {
        const double hp_max = max_hp();
        const double act_max = max_action();
        s.player.hp = std::min(hp_max, s.player.hp + hp_max * 0.01 * dt);
        s.player.action = std::min(act_max, s.player.action + act_max * 0.03 * dt);
    }

    if (!_quiet && s.game_time >= _next_spawn_check) {
        if (ensure_spawns(false)) announce("spawns");
    }
    if (s.game_time >= s.demand_until) roll_demand();

    _hour_accum += dt;
    if (_hour_accum >= 3600.0 && !_quiet) {
        _hour_accum = 0.0;
        cleanup_spawns();
    }
    if (factory_changed && !_quiet) {
        announce("items");
        announce("factories");
    }
}

namespace {

double hopper_total(const GameState& s) {
    double t = 0.0;
    for (const auto& h : s.harvesters) t += h.hopper;
    return t;
}

int64_t item_total(const GameState& s) {
    int64_t t = 0;
    for (const auto& it : s.items) t = sat_add<int64_t>(t, it.count);
    return t;
}

}  // namespace

void Game::_catch_up(bool report) {
    const double t = now();
    const double elapsed_real = clampd(t - s.last_real, 0.0, MAX_OFFLINE_REAL);
    s.last_real = t;
    if (elapsed_real < 5.0) return;

    const double elapsed = elapsed_real * s.time_scale;
    const double hoppers_before = hopper_total(s);
    const int64_t items_before = item_total(s);

    const double step = std::max(600.0, elapsed / 300.0);
    const auto started = std::chrono::steady_clock::now();
    _quiet = true;
    double remaining = elapsed;
    _catch_up_steps = 0;
    _catch_up_step = step;
    while (remaining > 0.0) {
        const double dt = std::min(step, remaining);
        advance(dt);
        remaining -= dt;
        ++_catch_up_steps;
    }
    _quiet = false;
    ensure_spawns(true);
    cleanup_spawns();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();

    char line[160];
    std::snprintf(line, sizeof line, "catch-up: %s game time in %d ms", fmt_time(elapsed).c_str(),
                  static_cast<int>(ms));
    _log("info", line);

    std::string text = "Away for " + fmt_time(elapsed_real) + ".";
    const double grown = hopper_total(s) - hoppers_before;
    if (grown > 0.5) text += " Harvesters collected " + std::to_string(cut(grown)) + " units.";
    const int64_t made = item_total(s) - items_before;
    if (made > 0) text += " Factories produced " + std::to_string(made) + " items.";

    if (report)
        pending_notes.push_back(text);
    else
        notify.emit(text);
    announce("all");
}
