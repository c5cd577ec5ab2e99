#pragma once
// A simple scripted pilot for space flights, shared by the flight tests and the benchmarks. It
// lines its cannons up on the nearest ship ahead, slides away from shots that would land on it,
// rolls when one will land anyway or something is about to ram it, and fires a torpedo into a
// crowd. It is no ace: it is there so that whole flights can be flown, replayed and timed.

#include <algorithm>
#include <cmath>

#include "model/space_sim.h"

struct ScriptedPilot {
    // Decides the input of the next step from what the flight shows now.
    FlightInput next(const SpaceSim& sim, double dt) const {
        FlightInput in;
        in.dt = dt;
        const double px = sim.px(), py = sim.py();

        // Line up on the nearest hostile ahead, or the centre when there is none.
        double tx = 0.0, ty = -1.0, best_z = 1e9;
        for (const Enemy& e : sim.enemies()) {
            if (e.type == EnemyType::rock || e.z < SpaceSim::PZ + 6.0 || e.z > 120.0) continue;
            // Turrets first: while they live the boss cannot be hurt.
            const double z = e.type == EnemyType::boss && e.shielded ? e.z + 1000.0 : e.z;
            if (z < best_z) {
                best_z = z;
                tx = e.x;
                ty = e.y;
            }
        }
        double mx = std::clamp((tx - px) / 1.5, -1.0, 1.0);
        double my = std::clamp((ty - py) / 1.5, -1.0, 1.0);

        // Slide away from shots that would land near the ship soon.
        bool hit_coming = false;
        for (const EnemyBolt& b : sim.ebolts()) {
            const double tt = (b.z - SpaceSim::PZ) / SpaceSim::EBOLT_SPEED;
            if (tt > 0.6) continue;
            const double lx = b.x + b.vx * tt, ly = b.y + b.vy * tt;
            const double dx = px - lx, dy = py - ly;
            const double d = std::hypot(dx, dy);
            if (d < 2.0) {
                mx = dx >= 0.0 ? 1.0 : -1.0;
                if (std::abs(dy) > 0.5) my = dy >= 0.0 ? 1.0 : -1.0;
            }
            if (tt < 0.12 && d < 1.3) hit_coming = true;
        }
        // Rocks and fighters that are about to arrive on top of the ship.
        for (const Enemy& e : sim.enemies()) {
            if (e.type == EnemyType::boss || e.type == EnemyType::bturret) continue;
            if (e.z > SpaceSim::PZ + 6.0) continue;
            if (std::hypot(e.x - px, e.y - py) < e.r + 1.2) hit_coming = true;
        }
        in.mx = mx;
        in.my = my;
        in.roll = hit_coming && sim.roll_cd() <= 0.0;

        // A torpedo into a crowd, or at the boss once it can be hurt.
        int crowd = 0;
        for (const Enemy& e : sim.enemies())
            if (e.z > 12.0 && e.z < 45.0 && std::hypot(e.x - px, e.y - py) < 8.0) ++crowd;
        const Enemy* boss = sim.boss();
        const bool boss_open = boss && !boss->shielded && boss->z < 55.0;
        in.bombs = sim.bombs_left() > 0 && sim.torps().empty() && (crowd >= 4 || boss_open) ? 1 : 0;
        return in;
    }
};

// Flies until the flight is over (and its last explosions are done) or max_seconds of flight have
// passed, at a fixed step.
inline void fly_scripted(SpaceSim& sim, double dt, double max_seconds = 600.0) {
    ScriptedPilot pilot;
    while (sim.t() < max_seconds && !(sim.over() && sim.end_t() > 1.6)) {
        const FlightInput in = pilot.next(sim, dt);
        if (in.roll) sim.barrel_roll();
        if (in.bombs > 0) sim.fire_bomb();
        sim.step(in.dt, in.mx, in.my, in.firing);
    }
}
