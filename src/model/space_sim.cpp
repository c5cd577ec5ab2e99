// One space flight: the ship, the waves, the boss and everything that flies between them.

#include "model/space_sim.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "model/formats.h"

namespace {

constexpr double TWO_PI = 6.283185307179586;

// Callers clamp w to 0..1. Above 1 the result would overshoot b on a long step.
double lerp(double a, double b, double w) {
    return a + (b - a) * w;
}

// A ship or torpedo field as it flies: below the floor (or not a number) it is the floor.
double at_least(double x, double lo) {
    // Infinity also fails the finite test, so it becomes the floor and not a limitless stat.
    return std::isfinite(x) && x >= lo ? x : lo;
}

// The distance stays squared, so callers compare it with a squared radius and need no square root.
double dist2(double ax, double ay, double bx, double by) {
    const double dx = ax - bx, dy = ay - by;
    return dx * dx + dy * dy;
}

int64_t sat_add(int64_t a, int64_t b) {
    int64_t out;
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT64_MAX : INT64_MIN;
    return out;
}

// Every flight made in this run has a number of its own, so that one flight is booked only once.
uint64_t next_flight_id = 1;

bool hostile(const Enemy& e) {
    return e.type != EnemyType::rock;
}

}  // namespace

SpaceSim::SpaceSim(const Mission& mission, const Item& ship, const std::vector<Item>& torpedoes,
                   int64_t seed)
    : mission_(mission), tier_(mission.tier), flight_id_(next_flight_id++) {
    // An unknown wave name is dropped. Timing and progress count waves_, so they see only the
    // waves that will really fly.
    for (const auto& w : mission.waves) {
        if (w == "vee")
            waves_.push_back(WaveKind::vee);
        else if (w == "sweep")
            waves_.push_back(WaveKind::sweep);
        else if (w == "turrets")
            waves_.push_back(WaveKind::turrets);
        else if (w == "rocks")
            waves_.push_back(WaveKind::rocks);
    }
    if (mission.boss == "carrier")
        boss_kind_ = BossKind::carrier;
    else if (mission.boss == "dreadnought")
        boss_kind_ = BossKind::dreadnought;
    // This is the base time between enemy shots, so smaller is harder: 2.3 at tier 1, and never
    // below 0.9, which is reached at tier 8.
    fire_rate_ = std::max(0.9, 2.5 - 0.2 * tier_);

    if (seed >= 0) {
        seed_ = seed;
    } else {
        std::random_device rd;
        const uint64_t s = (static_cast<uint64_t>(rd()) << 32) ^ rd();
        // Masking off the sign bit keeps a drawn seed at zero or above. A replay passes it back
        // in, and a negative one would be replaced by a new random seed.
        seed_ = static_cast<int64_t>(s & static_cast<uint64_t>(INT64_MAX));
    }
    rng_.seed(static_cast<uint64_t>(seed_));
    record_.seed = seed_;

    if (!ship.empty()) {
        hull_max_ = at_least(ship.hull, MIN_HULL);
        shield_max_ = at_least(ship.shield, 0.0);
        laser_ = at_least(ship.laser, MIN_LASER);
        rof_ = at_least(ship.rof, MIN_ROF);
        agility_ = at_least(ship.agility, MIN_AGILITY);
        twin_ = ship.twin;
    }
    hull_ = hull_max_;
    shield_ = shield_max_;

    for (const auto& it : torpedoes) {
        if (it.count < 1) continue;
        const double power = at_least(it.bomb, 0.0);
        // Stacks of equal power are merged, so fire_bomb walks through one entry per power.
        auto same = std::find_if(bomb_power_.begin(), bomb_power_.end(),
                                 [&](const TorpedoStack& s) { return s.power == power; });
        if (same != bomb_power_.end())
            same->count = sat_add(same->count, it.count);
        else
            bomb_power_.push_back({power, it.count});
        bombs_total_ = sat_add(bombs_total_, it.count);
    }
    // The strongest torpedoes are fired first.
    std::stable_sort(
        bomb_power_.begin(), bomb_power_.end(),
        [](const TorpedoStack& a, const TorpedoStack& b) { return a.power > b.power; });

    // Room for the busiest moments of a flight, so that steps do not allocate.
    enemies_.reserve(64);
    // gone_ runs parallel to enemies_: the same index means the same enemy. Whatever adds to or
    // shrinks one must do the same to the other.
    gone_.reserve(64);
    pbolts_.reserve(128);
    ebolts_.reserve(128);
    torps_.reserve(8);
    pickups_.reserve(16);
    fx_.reserve(128);
    record_.events.reserve(8192);
}

SpaceSim SpaceSim::replay(const Mission& mission, const Item& ship,
                          const std::vector<Item>& torpedoes, const FlightRecord& record) {
    // The recorded seed gives the same random draws, so the same inputs at the same steps lead to
    // the same flight. A random draw that is added, removed or moved changes how old records play
    // out.
    SpaceSim sim(mission, ship, torpedoes, record.seed);
    FlightInput cur;
    std::size_t ei = 0;
    // The loop runs one past the last step, because an abort after the final step is recorded with
    // a step number equal to record.steps.
    for (int64_t k = 0; k <= record.steps; ++k) {
        for (; ei < record.events.size() && record.events[ei].step == k; ++ei) {
            const FlightInput& in = record.events[ei].input;
            // The record holds only changes, so this input stays in force until the next event
            // replaces it.
            cur = in;
            // Rolls and torpedoes come before the step, as in live play, where they are called
            // between steps and noted with the step that follows.
            if (in.roll) sim.barrel_roll();
            for (int b = 0; b < in.bombs; ++b) sim.fire_bomb();
            if (in.abort) sim.abort();
        }
        // The extra round at k == record.steps applies events only and advances nothing.
        if (k < record.steps) sim.step(cur.dt, cur.mx, cur.my, cur.firing);
    }
    return sim;
}

void SpaceSim::_note(const FlightInput& in) {
    // have_input_ forces the first step into the record even if its input equals the defaults.
    const bool same = have_input_ && in.dt == last_input_.dt && in.mx == last_input_.mx &&
                      in.my == last_input_.my && in.firing == last_input_.firing;
    if (!same || in.roll || in.bombs > 0 || in.abort) record_.events.push_back({record_.steps, in});
    last_input_ = in;
    // Roll, torpedoes and abort happen once, so they are cleared from the input that counts as
    // held.
    last_input_.roll = false;
    last_input_.bombs = 0;
    last_input_.abort = false;
    have_input_ = true;
}

void SpaceSim::step(double dt, double mx, double my, bool firing) {
    // Input is cleaned before it is noted, so the record holds the values really used. A NaN would
    // also never equal itself and would log an event at every step.
    dt = std::isfinite(dt) ? clampd(dt, 0.0, MAX_STEP) : 0.0;
    if (!std::isfinite(mx)) mx = 0.0;
    if (!std::isfinite(my)) my = 0.0;
    FlightInput in{dt, mx, my, firing, pending_roll_, pending_bombs_, false};
    // Noted before the counter goes up, so the event carries the number of the step about to run.
    // Steps after the end are noted as well.
    _note(in);
    pending_roll_ = false;
    pending_bombs_ = 0;
    ++record_.steps;

    // After the end only the end clock and the effects move on. Ship, enemies and score stay as
    // they were.
    if (over()) {
        end_t_ += dt;
        _age_fx(dt);
        return;
    }
    t_ += dt;
    _update_player(dt, mx, my, firing);
    // Spawning comes before the enemy update, so a new wave already moves in this step, and bolts
    // and torpedoes are then tested against the moved positions.
    _spawn();
    _update_enemies(dt);
    _update_bolts(dt);
    _update_torps(dt);
    _update_pickups(dt);
    _age_fx(dt);
    // Last, so a step in which the boss dies and the hull gives out is a loss.
    if (hull_ <= 0.0) {
        hull_ = 0.0;
        state_ = FlightState::lost;
        end_t_ = 0.0;
        _add_fx(px_, py_, PZ, FxKind::boom, 0xffb050, 3.0);
        _cue(GameEvent::flight_lost);
    }
    // Dead enemies stay in the list, marked in gone_, until here, so indices held during the step
    // remain valid.
    _compact();
}

bool SpaceSim::barrel_roll() {
    if (over() || roll_cd_ > 0.0) return false;
    roll_t_ = ROLL_TIME;
    // The cooldown starts together with the roll, not after it. While roll_t_ is above zero, bolts
    // are deflected and ramming does no harm.
    roll_cd_ = ROLL_COOLDOWN;
    pending_roll_ = true;
    return true;
}

bool SpaceSim::fire_bomb() {
    if (over() || bombs_left() <= 0) return false;
    // With 2 torpedoes of power 80 and 3 of power 50, the third shot finds the first stack used
    // up, moves on and fires at 50.
    while (bomb_stack_ < bomb_power_.size() && bomb_taken_ >= bomb_power_[bomb_stack_].count) {
        ++bomb_stack_;
        bomb_taken_ = 0;
    }
    if (bomb_stack_ >= bomb_power_.size()) return false;
    ++bomb_taken_;
    ++bombs_used_;
    // Counted for the next _note, so that a replay fires the same number before the same step.
    ++pending_bombs_;
    torps_.push_back({px_, py_, PZ + 1.0, bomb_power_[bomb_stack_].power});
    _cue(GameEvent::flight_torpedo);
    return true;
}

void SpaceSim::abort() {
    if (over()) return;
    state_ = FlightState::lost;
    // An abort starts the end clock at 9, while the endings in step and _kill start it at 0.
    end_t_ = 9.0;
    _cue(GameEvent::flight_lost);
    // The event is written here directly, since no further step may come to note it. It also
    // carries any roll or torpedo still waiting, and these are then cleared so the next step does
    // not record them twice.
    FlightInput in = last_input_;
    in.roll = pending_roll_;
    in.bombs = pending_bombs_;
    in.abort = true;
    record_.events.push_back({record_.steps, in});
    pending_roll_ = false;
    pending_bombs_ = 0;
}

void SpaceSim::set_hull(double hull_max) {
    hull_max_ = at_least(hull_max, MIN_HULL);
    // Raising the limit also refills the hull, so this belongs at the start of a flight.
    hull_ = hull_max_;
}

int64_t SpaceSim::bombs_left() const {
    return bombs_total_ - bombs_used_;
}

double SpaceSim::progress() const {
    if (state_ == FlightState::won) return 1.0;
    // wave_i_ counts waves started, not waves beaten. With 4 waves, a living boss gives 4.5 / 5 =
    // 0.9. If boss and ship fall in the same step, the loss counts 4 / 5 = 0.8.
    const double got = wave_i_ + (boss_alive_ ? 0.5 : 0.0);
    return clampd(got / (static_cast<double>(waves_.size()) + 1.0), 0.0, 1.0);
}

MissionResult SpaceSim::result() const {
    return {state_ == FlightState::won, score_, hits_, progress(), bombs_used_, flight_id_};
}

const Enemy* SpaceSim::boss() const {
    if (!boss_alive_) return nullptr;
    // The pointer leads into enemies_, so it must not be kept across a step, which may grow or
    // compact the list.
    for (std::size_t i = 0; i < enemies_.size(); ++i)
        if (enemies_[i].type == EnemyType::boss && !gone_[i]) return &enemies_[i];
    return nullptr;
}

// ---- the player ----

void SpaceSim::_update_player(double dt, double mx, double my, bool firing) {
    const double spd = 15.0 * agility_;
    // The weight is capped at 1, so a long step reaches the target speed at most and does not
    // swing past it.
    const double w = clampd(9.0 * agility_ * dt, 0.0, 1.0);
    vx_ = lerp(vx_, clampd(mx, -1.0, 1.0) * spd, w);
    vy_ = lerp(vy_, clampd(my, -1.0, 1.0) * spd, w);
    // The box stops the ship, not its velocity: pushing against an edge and letting go
    // leaves it sliding away at once.
    px_ = clampd(px_ + vx_ * dt, -XR, XR);
    py_ = clampd(py_ + vy_ * dt, -YR, YR);
    // Full speed to the right leans the ship toward -0.6, and the bank follows with a short delay.
    bank_ = lerp(bank_, -vx_ / spd * 0.6, clampd(8.0 * dt, 0.0, 1.0));

    roll_t_ = std::max(0.0, roll_t_ - dt);
    roll_cd_ = std::max(0.0, roll_cd_ - dt);
    flash_ = std::max(0.0, flash_ - 3.0 * dt);
    since_hit_ += dt;
    // The shield recovers only after 2.5 seconds without damage. A maximum of 100 then regains 6 +
    // 8 = 14 per second.
    if (since_hit_ > 2.5)
        shield_ = std::min(shield_max_, shield_ + (6.0 + 0.08 * shield_max_) * dt);

    // The timer keeps falling below zero while the trigger is released, so the next press fires at
    // once.
    fire_cd_ -= dt;
    if (firing && fire_cd_ <= 0.0) {
        // Reset rather than added to, so a long step fires one shot, not a burst.
        fire_cd_ = 1.0 / rof_;
        _cue(GameEvent::flight_cannon);
        // Both bolts of a twin gun share one cooldown, and each does the full laser damage.
        if (twin_) {
            pbolts_.push_back({px_ - 0.7, py_, PZ + 1.0});
            pbolts_.push_back({px_ + 0.7, py_, PZ + 1.0});
        } else {
            pbolts_.push_back({px_, py_, PZ + 1.0});
        }
    }
}

void SpaceSim::_damage(double d) {
    since_hit_ = 0.0;
    flash_ = 1.0;
    // The shield pays first: 30 damage against a shield of 20 takes 10 from the hull and counts as
    // a hull hit. The hull may drop below zero here, since step judges it only at the end.
    const double absorbed = std::min(shield_, d);
    shield_ -= absorbed;
    hull_ -= d - absorbed;
    _cue(absorbed >= d ? GameEvent::flight_shield_hit : GameEvent::flight_hull_hit);
}

// ---- waves and the boss ----

void SpaceSim::_spawn() {
    // Leaving the fly state stops all further spawning, so the boss is started only once.
    if (state_ != FlightState::fly || t_ < next_wave_) return;
    if (wave_i_ < static_cast<int>(waves_.size())) {
        _start_wave(waves_[static_cast<std::size_t>(wave_i_)]);
        ++wave_i_;
        // The next wave comes by the clock, whether or not this one has been beaten.
        next_wave_ = t_ + WAVE_TIME;
        // Every second wave brings a pickup along.
        if (wave_i_ % 2 == 0) {
            const double x = rng_.uniform(-0.7 * XR, 0.7 * XR);
            const double y = rng_.uniform(-0.6 * YR, 0.6 * YR);
            pickups_.push_back({x, y, FAR});
        }
    } else if (_hostiles() <= 1) {
        // next_wave_ is not moved any more, so this is tried again at each step until one hostile
        // at most remains. Rocks do not hold the boss back.
        _start_boss();
    }
}

// The returned reference is good only until the next enemy is added, since the list may then move.
// Callers finish setting up one enemy before they make another.
Enemy& SpaceSim::_make_enemy(EnemyType type, double x, double y, double z, double hp, double r) {
    Enemy e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.z = z;
    e.hp = e.maxhp = hp;
    e.r = r;
    e.fire = rng_.uniform(0.8, 2.2);
    e.seed = static_cast<int>(rng_.randint(0, 9999));
    e.bx = x;
    e.by = y;
    e.phase = rng_.uniform(0.0, TWO_PI);
    e.vz = -0.7 * SCROLL;
    enemies_.push_back(e);
    // The flag must be added together with the enemy, or the two lists lose step.
    gone_.push_back(0);
    return enemies_.back();
}

void SpaceSim::_start_wave(WaveKind w) {
    const double fhp = 14.0 + 8.0 * tier_;
    switch (w) {
        case WaveKind::vee: {
            const double cx = rng_.uniform(-0.4 * XR, 0.4 * XR);
            const double cy = rng_.uniform(-0.3 * YR, 0.5 * YR);
            for (int i = 0; i < 5; ++i) {
                // o runs from -2 to 2, so the middle fighter leads at FAR and the outer pair flies
                // 16 further back and 1.8 higher.
                const double o = i - 2, ao = std::abs(o);
                Enemy& e = _make_enemy(EnemyType::fighter, cx + 2.2 * o, cy + 0.9 * ao,
                                       FAR + 8.0 * ao, fhp, 1.4);
                e.pattern = Pattern::vee;
            }
            break;
        }
        case WaveKind::sweep: {
            // The group starts beyond one side and crosses to the other. The sixth fighter begins
            // at XR + 21, still inside the XR + 25 limit at which _update_enemies removes an
            // enemy.
            const double side = rng_.chance(0.5) ? -1.0 : 1.0;
            for (int i = 0; i < 6; ++i) {
                const double y = rng_.uniform(-0.5 * YR, 0.6 * YR);
                Enemy& e = _make_enemy(EnemyType::fighter, side * (XR + 6.0 + 3.0 * i), y,
                                       60.0 + 4.0 * i, fhp, 1.4);
                e.pattern = Pattern::sweep;
                e.vx = -side * 7.0;
                e.vz = -6.0;
            }
            break;
        }
        case WaveKind::turrets:
            for (int i = 0; i < 3; ++i) {
                const double y = rng_.uniform(-0.2 * YR, 0.6 * YR);
                Enemy& e = _make_enemy(EnemyType::gunship, -0.6 * XR + 0.6 * XR * i, y,
                                       FAR + 12.0 * i, 60.0 + 30.0 * tier_, 2.4);
                e.pattern = Pattern::hold;
                // A gunship flies in to hold_z, stays there for hold_t seconds and then leaves
                // past the player.
                e.hold_z = rng_.uniform(42.0, 55.0);
                e.hold_t = 6.0;
            }
            break;
        case WaveKind::rocks:
            // Tier 3 sends 11 rocks, each 9 deeper than the one before, so they arrive as a
            // stream.
            for (int i = 0; i < 8 + tier_; ++i) {
                const double x = rng_.uniform(-1.1 * XR, 1.1 * XR);
                const double y = rng_.uniform(-1.1 * YR, 1.1 * YR);
                const double r = rng_.uniform(1.6, 3.0);
                Enemy& e = _make_enemy(EnemyType::rock, x, y, FAR + 9.0 * i, 25.0, r);
                e.vz = -SCROLL;
                e.spin = rng_.uniform(-2.0, 2.0);
            }
            break;
    }
}

void SpaceSim::_start_boss() {
    state_ = FlightState::boss;
    _cue(GameEvent::flight_boss);
    // These are the values for a gunship boss, 1040 hit points at tier 2. A carrier there has
    // 1500, and a dreadnought has 2400 at every tier.
    double hp = 520.0 + 260.0 * tier_, r = 8.0, hold_z = 48.0;
    if (boss_kind_ == BossKind::carrier) {
        hp = 900.0 + 300.0 * tier_;
    } else if (boss_kind_ == BossKind::dreadnought) {
        hp = 2400.0;
        r = 11.0;
        hold_z = 60.0;
    }
    Enemy& b = _make_enemy(EnemyType::boss, 0.0, 1.5, FAR, hp, r);
    b.pattern = Pattern::boss;
    b.kind = boss_kind_;
    b.launch = 5.0;
    b.hold_z = hold_z;
    // While this is set, _hit does no damage to the boss. _kill clears it when the last turret
    // falls.
    b.shielded = boss_kind_ == BossKind::dreadnought;
    boss_alive_ = true;
    if (boss_kind_ == BossKind::dreadnought) {
        // The turrets must be added after the boss, as _update_enemies relies on that order. b is
        // not used past this point, because adding them may move the list.
        for (const double off : {-9.5, 9.5}) {
            Enemy& tu = _make_enemy(EnemyType::bturret, off, 1.5, FAR, 300.0, 3.2);
            tu.pattern = Pattern::attached;
            tu.off = off;
        }
    }
}

int SpaceSim::_hostiles() const {
    int n = 0;
    // The boss and its turrets count as well, which matters for the launch limit in
    // _update_enemies.
    for (std::size_t i = 0; i < enemies_.size(); ++i)
        if (!gone_[i] && hostile(enemies_[i])) ++n;
    return n;
}

// ---- the enemies ----

void SpaceSim::_update_enemies(double dt) {
    // The boss comes before its turrets in the list, so they follow where it is this step.
    std::size_t boss_i = enemies_.size();
    // The launch is only noted inside the loop. Adding fighters there could move the list while e
    // still refers into it.
    bool launch = false;
    const std::size_t n = enemies_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (gone_[i]) continue;
        Enemy& e = enemies_[i];
        e.t += dt;
        e.hitfx = std::max(0.0, e.hitfx - 4.0 * dt);
        switch (e.pattern) {
            case Pattern::vee:
                e.z -= 0.6 * SCROLL * dt;
                e.x = e.bx + 1.6 * std::sin(1.6 * e.t + e.phase);
                e.y = e.by + 0.8 * std::cos(1.2 * e.t + e.phase);
                break;
            case Pattern::sweep:
                e.x += e.vx * dt;
                e.z += e.vz * dt;
                e.y = e.by + 1.5 * std::sin(2.0 * e.t + e.phase);
                break;
            case Pattern::hold:
                // Three phases: fly in, hold while hold_t runs down, then leave faster than it
                // came. The boss uses the same field the other way round, counting up from its
                // arrival.
                if (e.z > e.hold_z && e.hold_t > 0.0) {
                    e.z -= 0.8 * SCROLL * dt;
                } else if (e.hold_t > 0.0) {
                    e.hold_t -= dt;
                    e.x = e.bx + 2.0 * std::sin(0.9 * e.t);
                } else {
                    e.z -= 1.2 * SCROLL * dt;
                }
                break;
            case Pattern::boss:
                boss_i = i;
                if (e.z > e.hold_z) {
                    e.z -= 0.6 * SCROLL * dt;
                } else {
                    // The weave is timed from the arrival, not from the boss's birth, so that it
                    // starts at the centre instead of jumping sideways in one frame.
                    e.hold_t += dt;
                    e.x = std::sin(0.45 * e.hold_t) * 0.55 * XR;
                    e.y = 1.2 + 1.6 * std::sin(0.7 * e.hold_t);
                    // A gunship boss keeps its fighters back until it is badly hurt.
                    if (e.kind != BossKind::gunship || e.hp < 0.5 * e.maxhp) {
                        e.launch -= dt;
                        // With 7 or more hostiles, the boss included, the launch waits. The timer
                        // stays at or below zero, so the fighters come as soon as there is room.
                        if (e.launch <= 0.0 && _hostiles() < 7) {
                            e.launch = e.kind == BossKind::dreadnought ? 5.0 : 6.0;
                            launch = true;
                        }
                    }
                }
                break;
            case Pattern::attached:
                // boss_i is set when the loop passes the boss. Without a living boss a turret
                // stays where it is.
                if (boss_alive_ && boss_i < n) {
                    const Enemy& b = enemies_[boss_i];
                    e.x = b.x + e.off;
                    e.y = b.y - 0.5;
                    e.z = b.z - 1.0;
                }
                break;
            case Pattern::none:
                e.z += e.vz * dt;
                e.rot += e.spin * dt;
                break;
        }

        // The fire timer runs only inside this depth range, so enemies neither shoot from far away
        // nor at point-blank range.
        if (e.type != EnemyType::rock && e.z > PZ + 8.0 && e.z < 95.0) {
            e.fire -= dt;
            if (e.fire <= 0.0) _enemy_fire(e);
        }

        if (e.z <= PZ + 0.8) {
            // An enemy that gets past the ship is removed without points or hits, whether it
            // rammed or not.
            gone_[i] = 1;
            const bool rams = e.type != EnemyType::boss && e.type != EnemyType::bturret;
            const double reach = e.r + 0.9;
            if (rams && roll_t_ <= 0.0 && dist2(e.x, e.y, px_, py_) < reach * reach) {
                // At tier 2 a rock does 16 damage and any other ramming enemy 15.
                _damage(e.type == EnemyType::rock ? 10.0 + 3.0 * tier_ : 9.0 + 3.0 * tier_);
                _add_fx(e.x, e.y, e.z, FxKind::boom, 0xffcf80, 1.0);
            }
        } else if (std::abs(e.x) > XR + 25.0) {
            // Sweeping fighters that have crossed the field leave here, again without points.
            gone_[i] = 1;
        }
    }

    if (launch && boss_i < n && !gone_[boss_i]) {
        // The position is copied out first, because each _make_enemy call may move the list and
        // the boss with it.
        const double bx = enemies_[boss_i].x, by = enemies_[boss_i].y, bz = enemies_[boss_i].z;
        for (int i = 0; i < 3; ++i) {
            Enemy& f = _make_enemy(EnemyType::fighter, bx + 2.5 * (i - 1), by - 1.0, bz - 3.0,
                                   14.0 + 8.0 * tier_, 1.4);
            f.pattern = Pattern::vee;
        }
    }
}

void SpaceSim::_enemy_fire(Enemy& e) {
    switch (e.type) {
        case EnemyType::fighter:
            // At tier 1 a fighter waits 2.3 * 0.9 to 2.3 * 1.5, about 2.1 to 3.5 seconds. Gunships
            // and turrets use a fixed 0.8 * 2.3 = 1.84.
            e.fire = fire_rate_ * rng_.uniform(0.9, 1.5);
            _shoot(e, 0.0);
            break;
        case EnemyType::gunship:
        case EnemyType::bturret:
            e.fire = 0.8 * fire_rate_;
            _shoot(e, -0.6);
            _shoot(e, 0.6);
            break;
        case EnemyType::boss:
            // A shielded boss fires single aimed shots. Once open it fires three at a time, every
            // 1.4 seconds at tier 2.
            if (e.shielded) {
                e.fire = 1.2;
                _shoot(e, 0.0);
            } else {
                e.fire = std::max(0.6, 1.7 - 0.15 * tier_);
                _shoot(e, -1.5);
                _shoot(e, 0.0);
                _shoot(e, 1.5);
            }
            break;
        case EnemyType::rock:
            break;
    }
}

void SpaceSim::_shoot(const Enemy& e, double k) {
    // tt is the time the bolt needs to reach the ship's depth. Dividing the sideways distance by
    // it makes the bolt arrive at the aimed point: 10 to the side over 2 seconds is a speed of 5.
    const double tt = (e.z - PZ) / EBOLT_SPEED;
    // An enemy level with the ship or behind it does not shoot, which also keeps the divisor away
    // from zero.
    if (tt <= 0.05) return;
    // Aimed where the player is now, without lead: a ship that keeps moving is not hit.
    const double ax = px_ + 2.0 * k, ay = py_;
    ebolts_.push_back({e.x, e.y, e.z, (ax - e.x) / tt, (ay - e.y) / tt, 4.0 + 1.8 * tier_});
}

void SpaceSim::_hit(std::size_t i, double d) {
    if (gone_[i]) return;
    Enemy& e = enemies_[i];
    // The shot is used up on the shield: it leaves a spark and no damage.
    if (e.type == EnemyType::boss && e.shielded) {
        _add_fx(e.x, e.y, e.z, FxKind::spark, 0x80c8ff, 1.2);
        return;
    }
    e.hp -= d;
    e.hitfx = 1.0;
    if (e.hp <= 0.0) _kill(i);
}

void SpaceSim::_kill(std::size_t i) {
    if (gone_[i]) return;
    // Marked before anything else, so an enemy scores only once and the turret search below does
    // not count the one just killed.
    gone_[i] = 1;
    const Enemy e = enemies_[i];
    int64_t points = 0;
    switch (e.type) {
        case EnemyType::fighter:
            points = 100;
            break;
        case EnemyType::gunship:
            points = 300;
            break;
        case EnemyType::rock:
            points = 50;
            break;
        case EnemyType::bturret:
            points = 800;
            break;
        case EnemyType::boss:
            points = 4000 * static_cast<int64_t>(tier_);
            break;
    }
    const bool is_boss = e.type == EnemyType::boss;
    score_ = sat_add(score_, points);
    // A boss is worth 10 hits. These are the hits that Space pays for and measures against the
    // medal target.
    hits_ = sat_add(hits_, is_boss ? 10 : 1);
    _cue(GameEvent::flight_explosion);
    _add_fx(e.x, e.y, e.z, FxKind::boom, e.type == EnemyType::rock ? 0xc8a888 : 0xffb050,
            is_boss ? e.r * 1.6 : e.r);
    // Rocks skip the random draw altogether, and a replay depends on that as much as on the draw
    // itself.
    if (e.type != EnemyType::rock && rng_.chance(0.12)) pickups_.push_back({e.x, e.y, e.z});

    if (e.type == EnemyType::bturret && boss_alive_) {
        bool turret_left = false;
        for (std::size_t j = 0; j < enemies_.size(); ++j)
            turret_left = turret_left || (!gone_[j] && enemies_[j].type == EnemyType::bturret);
        // The boss loses its shield only when no turret is left. After the first of two falls it
        // stays closed.
        if (!turret_left)
            for (std::size_t j = 0; j < enemies_.size(); ++j)
                if (!gone_[j] && enemies_[j].type == EnemyType::boss) enemies_[j].shielded = false;
    }
    if (is_boss) {
        // This is not final until the step ends, since step still turns it into a loss if the hull
        // is gone.
        state_ = FlightState::won;
        end_t_ = 0.0;
        _cue(GameEvent::flight_won);
        for (int k = 0; k < 6; ++k) {
            const double ox = rng_.uniform(-4.0, 4.0);
            const double oy = rng_.uniform(-2.0, 2.0);
            const double oz = rng_.uniform(-3.0, 3.0);
            _add_fx(e.x + ox, e.y + oy, e.z + oz, FxKind::boom, 0xffd080, 3.0);
        }
        boss_alive_ = false;
    }
}

// ---- bolts, torpedoes, rings and effects ----

void SpaceSim::_update_bolts(double dt) {
    std::size_t keep = 0;
    for (std::size_t b = 0; b < pbolts_.size(); ++b) {
        PlayerBolt bolt = pbolts_[b];
        // The old depth is kept so the whole path of this step is tested, with 2 to spare at each
        // end. A fast bolt therefore cannot jump over an enemy.
        const double z0 = bolt.z;
        bolt.z = z0 + BOLT_SPEED * dt;
        // The bolt strikes what it reaches first: the nearest of the enemies it passes this step,
        // so a turret in front of its boss is hit however long the step is.
        std::size_t target = enemies_.size();
        for (std::size_t i = 0; i < enemies_.size(); ++i) {
            if (gone_[i]) continue;
            const Enemy& e = enemies_[i];
            if (e.z < z0 - 2.0 || e.z > bolt.z + 2.0) continue;
            if (dist2(e.x, e.y, bolt.x, bolt.y) >= e.r * e.r) continue;
            if (target == enemies_.size() || e.z < enemies_[target].z) target = i;
        }
        if (target < enemies_.size()) {
            // The bolt is spent on its target even when a shield stops it, so it never goes
            // through to something behind.
            _hit(target, laser_);
            continue;
        }
        if (bolt.z > FAR) continue;
        // Survivors are moved to the front in place. keep never passes b, so only entries already
        // handled are overwritten.
        pbolts_[keep++] = bolt;
    }
    pbolts_.resize(keep);

    keep = 0;
    for (std::size_t b = 0; b < ebolts_.size(); ++b) {
        EnemyBolt bolt = ebolts_[b];
        bolt.x += bolt.vx * dt;
        bolt.y += bolt.vy * dt;
        bolt.z -= EBOLT_SPEED * dt;
        // A bolt can hit only as it reaches the ship's depth. It is tested once there and then
        // dropped, hit or miss.
        if (bolt.z > PZ) {
            ebolts_[keep++] = bolt;
            continue;
        }
        if (dist2(bolt.x, bolt.y, px_, py_) < 1.25 * 1.25) {
            if (roll_t_ > 0.0) {
                deflected_ = sat_add(deflected_, 1);
                _add_fx(bolt.x, bolt.y, PZ + 0.5, FxKind::spark, 0x9ff0ff, 0.6);
            } else {
                _damage(bolt.dmg);
            }
        }
    }
    ebolts_.resize(keep);
}

void SpaceSim::_update_torps(double dt) {
    std::size_t keep = 0;
    for (std::size_t k = 0; k < torps_.size(); ++k) {
        LaunchedTorpedo tp = torps_[k];
        tp.z += 70.0 * dt;
        // A torpedo that meets nothing goes off at depth 50. The blast reaches 30 either way, so
        // it still covers a dreadnought holding at 60.
        bool boom = tp.z >= 50.0;
        for (std::size_t i = 0; i < enemies_.size() && !boom; ++i) {
            if (gone_[i]) continue;
            const Enemy& e = enemies_[i];
            const double reach = e.r + 1.0;
            boom = std::abs(e.z - tp.z) <= 4.0 && dist2(e.x, e.y, tp.x, tp.y) <= reach * reach;
        }
        if (boom)
            _detonate(tp);
        else
            torps_[keep++] = tp;
    }
    torps_.resize(keep);
}

void SpaceSim::_detonate(const LaunchedTorpedo& tp) {
    _add_fx(tp.x, tp.y, tp.z, FxKind::blast, 0xff9a50, 9.0);
    _cue(GameEvent::flight_explosion);
    for (std::size_t i = 0; i < enemies_.size(); ++i) {
        if (gone_[i]) continue;
        const Enemy& e = enemies_[i];
        // The blast is a cylinder, 30 deep each way and 9 in radius, 81 being 9 squared. It is
        // measured to the enemy's centre, not its edge.
        if (std::abs(e.z - tp.z) > 30.0 || dist2(e.x, e.y, tp.x, tp.y) >= 81.0) continue;
        // Others take four times the damage, so power 100 destroys a turret of 300. The boss is
        // earlier in the list than its turrets, so a blast that kills the last one has already
        // been stopped by the shield.
        _hit(i, e.type == EnemyType::boss ? tp.dmg : tp.dmg * 4.0);
    }
    // The blast clears the shots in its depth band whatever their side, as a panic button should.
    std::erase_if(ebolts_, [&](const EnemyBolt& b) { return std::abs(b.z - tp.z) <= 30.0; });
}

void SpaceSim::_update_pickups(double dt) {
    std::size_t keep = 0;
    for (std::size_t k = 0; k < pickups_.size(); ++k) {
        Pickup p = pickups_[k];
        p.z -= 0.8 * SCROLL * dt;
        // A ring is decided at the moment it reaches the ship: within 2.2 it is collected,
        // otherwise it is lost.
        if (p.z > PZ + 0.5) {
            pickups_[keep++] = p;
            continue;
        }
        if (dist2(p.x, p.y, px_, py_) < 2.2 * 2.2) {
            // This runs before step checks the hull, so a ring can save a ship in the same step:
            // -5 of 100 becomes 20.
            hull_ = std::min(hull_max_, hull_ + 0.25 * hull_max_);
            shield_ = shield_max_;
            score_ = sat_add(score_, 200);
            _cue(GameEvent::flight_ring);
            _add_fx(p.x, p.y, PZ + 1.0, FxKind::ring, 0xe8f4ff, 2.0);
        }
    }
    pickups_.resize(keep);
}

void SpaceSim::_add_fx(double x, double y, double z, FxKind kind, uint32_t col, double size) {
    fx_.push_back({x, y, z, 0.0, kind, col, size});
}

void SpaceSim::_age_fx(double dt) {
    for (auto& f : fx_) {
        f.t += dt;
        // Effects drift toward the player at half the scroll speed and are dropped after 0.9
        // seconds, also once the flight is over.
        f.z -= 0.5 * SCROLL * dt;
    }
    std::erase_if(fx_, [](const Effect& f) { return f.t > 0.9; });
}

// Moves the living to the front and keeps their order, so a boss stays ahead of its turrets. For
// gone flags 0, 1, 0 the third enemy moves to index 1 and both lists shrink to 2.
void SpaceSim::_compact() {
    std::size_t keep = 0;
    for (std::size_t i = 0; i < enemies_.size(); ++i) {
        if (gone_[i]) continue;
        if (keep != i) enemies_[keep] = enemies_[i];
        gone_[keep] = 0;
        ++keep;
    }
    // keep is never larger than the list, so this only shrinks it and the given Enemy is not used
    // as filler.
    enemies_.resize(keep, Enemy{});
    gone_.resize(keep);
}
