#pragma once
// The tests' way into a flight, to stage the rare moments of one exactly (a boss within reach, a
// hull at 30 %, a kill, a bolt on its way) instead of flying until they come up. The flight names
// this struct a friend; nothing in the program defines it. The model and the window tests share it.

#include <cstddef>
#include <cstdint>

#include "model/space_sim.h"

struct SpaceSimProbe {
    static void place(SpaceSim& s, double x, double y) {
        s.px_ = x;
        s.py_ = y;
        s.vx_ = s.vy_ = 0.0;
    }
    // Keeps the waves from coming, so a test has the sky to itself.
    static void hold_waves(SpaceSim& s) { s.next_wave_ = 1e9; }
    // An enemy that stays where it is put and never fires.
    static Enemy& add(SpaceSim& s, EnemyType type, double x, double y, double z, double hp = 30.0,
                      double r = 1.4) {
        Enemy& e = s._make_enemy(type, x, y, z, hp, r);
        e.vz = 0.0;
        e.fire = 1e9;
        return e;
    }
    static Enemy& enemy(SpaceSim& s, std::size_t i) { return s.enemies_[i]; }
    static void ebolt(SpaceSim& s, const EnemyBolt& b) { s.ebolts_.push_back(b); }
    static void pbolt(SpaceSim& s, const PlayerBolt& b) { s.pbolts_.push_back(b); }
    static void ring(SpaceSim& s, double x, double y, double z) { s.pickups_.push_back({x, y, z}); }
    static void damage(SpaceSim& s, double d) { s._damage(d); }
    static void set_shield(SpaceSim& s, double v) { s.shield_ = v; }
    static void set_hull(SpaceSim& s, double v) { s.hull_ = v; }
    static void set_hits(SpaceSim& s, int64_t n) { s.hits_ = n; }
    static void start_boss(SpaceSim& s) { s._start_boss(); }
    // The boss dies as a kill in a step would end it: the flight is won and its last explosions
    // begin.
    static void kill_boss(SpaceSim& s) {
        for (std::size_t i = 0; i < s.enemies_.size(); ++i)
            if (s.enemies_[i].type == EnemyType::boss) s._kill(i);
        s._compact();
    }
};
