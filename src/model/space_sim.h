#pragma once
// SpaceSim: the whole rule set of one space flight, an on-rails shooter. The player's ship stays at
// depth PZ and moves only inside a small box, while waves of fighters, gunships and rocks come at
// it out of the distance, and a boss comes last. The cannons fire on their own; the pilot steers,
// rolls to deflect shots, fires torpedoes and flies through repair rings.
//
// The simulation knows nothing of the screen: the view calls `step` once a frame with the steering
// and reads the lists below to draw them; the space screen calls `barrel_roll`, `fire_bomb` and
// `abort` and, once the flight is over, hands score, hits, progress and torpedoes used to the game.
// Nothing of a flight is saved.
//
// Every draw comes from the flight's own Rng, so a seed of 0 or more replays a flight exactly. Each
// flight also records its inputs as (step, input) pairs; `replay` flies the same flight again from
// the seed and that record, which is how a reported flight can be reproduced.
//
// The step is variable: it takes the frame time, capped at MAX_STEP so that a stalled frame slows
// the flight instead of making it jump. The lists are reserved up front and compacted in place, so
// a step allocates nothing in a normal flight.

#include <cstdint>
#include <functional>
#include <vector>

#include "model/db.h"
#include "model/game_event.h"
#include "model/game_state.h"
#include "model/rng.h"

enum class EnemyType : uint8_t { fighter, gunship, rock, boss, bturret };
// How an enemy moves; rocks have none.
enum class Pattern : uint8_t { none, vee, sweep, hold, boss, attached };
enum class BossKind : uint8_t { gunship, carrier, dreadnought };
enum class WaveKind : uint8_t { vee, sweep, turrets, rocks };
enum class FlightState : uint8_t { fly, boss, won, lost };
enum class FxKind : uint8_t { boom, blast, spark, ring };

// World coordinates: x to the right, y up, z the depth away from the viewer.
struct Enemy {
    EnemyType type = EnemyType::fighter;
    Pattern pattern = Pattern::none;
    double x = 0.0, y = 0.0, z = 0.0;
    double hp = 0.0, maxhp = 0.0;
    double r = 1.0;             // collision radius
    double t = 0.0;             // age
    double fire = 0.0;          // time to its next shot
    double hitfx = 0.0;         // hit flash, 1 falling to 0
    int seed = 0;               // fixes the drawn outline of a rock
    double bx = 0.0, by = 0.0;  // birth position, which weaving swings around
    double phase = 0.0;
    double vz = 0.0;
    double vx = 0.0;  // sweepers
    // Gunships hold at hold_z for hold_t; the boss holds at hold_z, and its hold_t counts the
    // time since it got there.
    double hold_z = 0.0, hold_t = 0.0;
    double spin = 0.0, rot = 0.0;       // rocks
    BossKind kind = BossKind::gunship;  // the boss
    double launch = 0.0;                // the boss's fighter-launch timer
    bool shielded = false;              // the dreadnought until its turrets are gone
    double off = 0.0;                   // a turret's x offset from the boss
};

struct PlayerBolt {
    double x = 0.0, y = 0.0, z = 0.0;
};

struct EnemyBolt {
    double x = 0.0, y = 0.0, z = 0.0;
    double vx = 0.0, vy = 0.0;
    double dmg = 0.0;
};

struct LaunchedTorpedo {
    double x = 0.0, y = 0.0, z = 0.0;
    double dmg = 0.0;
};

// A repair ring flying at the player.
struct Pickup {
    double x = 0.0, y = 0.0, z = 0.0;
};

struct Effect {
    double x = 0.0, y = 0.0, z = 0.0;
    double t = 0.0;  // age
    FxKind kind = FxKind::boom;
    uint32_t col = 0xffffff;  // 0xrrggbb
    double size = 1.0;
};

// Torpedoes of one blast damage. A flight keeps its torpedoes as stacks rather than one entry per
// torpedo, so a stack of two billion costs no more than a stack of one.
struct TorpedoStack {
    double power = 0.0;
    int64_t count = 0;
};

// What the pilot did before one step and during it. Steering and firing hold until the next
// event; the roll, the torpedo and the abort are single presses made just before the step.
struct FlightInput {
    double dt = 0.0;
    double mx = 0.0, my = 0.0;
    bool firing = true;
    bool roll = false;
    int bombs = 0;  // torpedoes fired
    bool abort = false;
};

struct FlightEvent {
    int64_t step = 0;
    FlightInput input;
};

// Enough to fly a flight again: its seed, how many steps it took and every change of input.
struct FlightRecord {
    int64_t seed = 0;
    int64_t steps = 0;
    std::vector<FlightEvent> events;
};

// How a flight ended, as the space screen hands it over (`SpaceSim::result` makes one).
struct MissionResult {
    bool won = false;
    int64_t score = 0;
    int64_t hits = 0;
    double progress = 0.0;  // 0 to 1
    int64_t bombs_used = 0;
    // The flight it came from; 0 for a result made by hand.
    uint64_t flight = 0;
};

class SpaceSim {
  public:
    static constexpr double XR = 9.0;  // the box: x in [-XR, XR]
    static constexpr double YR = 5.5;  // y in [-YR, YR]
    static constexpr double PZ = 7.0;  // depth of the player's ship
    static constexpr double FAR = 150.0;
    static constexpr double SCROLL = 38.0;
    static constexpr double BOLT_SPEED = 150.0;
    static constexpr double EBOLT_SPEED = 62.0;
    static constexpr double WAVE_TIME = 9.0;
    static constexpr double MAX_STEP = 0.05;
    static constexpr double ROLL_TIME = 0.7;
    static constexpr double ROLL_COOLDOWN = 1.3;

    // A ship record with a rate of fire or agility of 0 or less would divide by zero or never
    // move; other fields out of range would never kill, lose at once or heal on a hit. Ships fly
    // with these floors instead.
    static constexpr double MIN_ROF = 0.1;
    static constexpr double MIN_AGILITY = 0.05;
    static constexpr double MIN_HULL = 1.0;
    static constexpr double MIN_LASER = 1.0;

    // The ship flies with its own fields; an empty record (no ship at all) flies a default
    // starfighter. Torpedo items of kind "ordnance" are carried strongest first. A seed of 0 or
    // more fixes the flight; a negative one draws a seed, which `seed()` then tells.
    SpaceSim(const Mission& mission, const Item& ship, const std::vector<Item>& torpedoes,
             int64_t seed = -1);

    // Flies a recorded flight again with the same loadout.
    static SpaceSim replay(const Mission& mission, const Item& ship,
                           const std::vector<Item>& torpedoes, const FlightRecord& record);

    // Advances the flight by dt seconds (at most MAX_STEP). move is the steering, x right and y up,
    // each component in [-1, 1].
    void step(double dt, double mx, double my, bool firing = true);
    // False while the last roll is recharging and once the flight is over.
    bool barrel_roll();
    // False with no torpedo left and once the flight is over.
    bool fire_bomb();
    // Ends a running flight as lost, as the pause panel's abort does; the results show at once.
    void abort();
    // The developer's god mode: a hull that lasts the whole flight.
    void set_hull(double hull_max);
    // Hears what happens as it happens (a shot, a hit, a ring, the boss); a copy hears the same.
    void listen(std::function<void(GameEvent)> f) { cue_ = std::move(f); }

    int64_t bombs_left() const;
    double progress() const;
    // The outcome to book, as it stands now.
    MissionResult result() const;
    // Tells flights apart when they are booked; a copy is the same flight.
    uint64_t flight_id() const { return flight_id_; }

    const Mission& mission() const { return mission_; }
    int tier() const { return tier_; }
    int64_t seed() const { return seed_; }
    const FlightRecord& record() const { return record_; }

    FlightState state() const { return state_; }
    bool over() const { return state_ == FlightState::won || state_ == FlightState::lost; }
    double t() const { return t_; }
    double end_t() const { return end_t_; }
    int wave_i() const { return wave_i_; }
    double next_wave() const { return next_wave_; }

    double hull_max() const { return hull_max_; }
    double shield_max() const { return shield_max_; }
    double hull() const { return hull_; }
    double shield() const { return shield_; }
    double laser() const { return laser_; }
    double rof() const { return rof_; }
    double agility() const { return agility_; }
    bool twin() const { return twin_; }
    const std::vector<TorpedoStack>& bomb_power() const { return bomb_power_; }

    double px() const { return px_; }
    double py() const { return py_; }
    double vx() const { return vx_; }
    double vy() const { return vy_; }
    double bank() const { return bank_; }
    double fire_cd() const { return fire_cd_; }
    double roll_t() const { return roll_t_; }
    double roll_cd() const { return roll_cd_; }
    double since_hit() const { return since_hit_; }
    double flash() const { return flash_; }

    int64_t score() const { return score_; }
    int64_t hits() const { return hits_; }
    int64_t bombs_used() const { return bombs_used_; }
    int64_t deflected() const { return deflected_; }

    const std::vector<Enemy>& enemies() const { return enemies_; }
    // The boss while it lives (it is in `enemies` too), else nullptr. Valid until the next step.
    const Enemy* boss() const;
    const std::vector<PlayerBolt>& pbolts() const { return pbolts_; }
    const std::vector<EnemyBolt>& ebolts() const { return ebolts_; }
    const std::vector<LaunchedTorpedo>& torps() const { return torps_; }
    const std::vector<Pickup>& pickups() const { return pickups_; }
    const std::vector<Effect>& fx() const { return fx_; }

  private:
    // The tests reach in through this to set up the rare moments of a flight exactly (a ram
    // during a roll, a shot from a set distance) instead of waiting for them to come up.
    friend struct SpaceSimProbe;

    void _update_player(double dt, double mx, double my, bool firing);
    void _cue(GameEvent e) const {
        if (cue_) cue_(e);
    }
    void _spawn();
    void _start_wave(WaveKind w);
    void _update_enemies(double dt);
    void _enemy_fire(Enemy& e);
    void _shoot(const Enemy& e, double k);
    void _update_bolts(double dt);
    void _update_torps(double dt);
    void _detonate(const LaunchedTorpedo& tp);
    void _update_pickups(double dt);
    void _age_fx(double dt);
    void _hit(std::size_t i, double d);
    void _kill(std::size_t i);
    void _damage(double d);
    void _start_boss();
    void _add_fx(double x, double y, double z, FxKind kind, uint32_t col, double size);
    Enemy& _make_enemy(EnemyType type, double x, double y, double z, double hp, double r);
    int _hostiles() const;
    void _compact();
    void _note(const FlightInput& in);

    Mission mission_;
    std::vector<WaveKind> waves_;
    BossKind boss_kind_ = BossKind::gunship;
    int tier_ = 1;
    int64_t seed_ = 0;
    uint64_t flight_id_ = 0;
    Rng rng_;
    FlightRecord record_;
    FlightInput last_input_;
    bool have_input_ = false;
    // Presses made since the last step, recorded with the next one.
    bool pending_roll_ = false;
    int pending_bombs_ = 0;

    double hull_max_ = 80.0, shield_max_ = 20.0, hull_ = 80.0, shield_ = 20.0;
    double laser_ = 8.0, rof_ = 3.5, agility_ = 0.9;
    bool twin_ = false;
    std::vector<TorpedoStack> bomb_power_;  // strongest first
    int64_t bombs_total_ = 0;
    // The stack the next torpedo comes from and how many of it were fired already.
    std::size_t bomb_stack_ = 0;
    int64_t bomb_taken_ = 0;

    double px_ = 0.0, py_ = -1.0, vx_ = 0.0, vy_ = 0.0, bank_ = 0.0;
    double fire_cd_ = 0.0, roll_t_ = 0.0, roll_cd_ = 0.0, since_hit_ = 9.0, flash_ = 0.0;

    double t_ = 0.0;
    FlightState state_ = FlightState::fly;
    double end_t_ = 0.0;
    int wave_i_ = 0;
    double next_wave_ = 2.0;
    double fire_rate_ = 2.3;  // the enemies' base interval between shots, by tier

    int64_t score_ = 0, hits_ = 0, bombs_used_ = 0, deflected_ = 0;

    std::vector<Enemy> enemies_;
    // Enemies killed or flown off during a step leave the list at the end of the step; until then
    // they are marked here, position by position, and every scan passes over them.
    std::vector<uint8_t> gone_;
    bool boss_alive_ = false;
    std::vector<PlayerBolt> pbolts_;
    std::vector<EnemyBolt> ebolts_;
    std::vector<LaunchedTorpedo> torps_;
    std::vector<Pickup> pickups_;
    std::vector<Effect> fx_;
    std::function<void(GameEvent)> cue_;
};
