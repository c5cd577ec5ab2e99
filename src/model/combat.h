#pragma once
// One fight: a real-time duel between the player and one creature. Both sides swing on their own
// timers; the player may spend Action on two special attacks, inject stimpacks, eat and try to
// flee. Hits of a damage type have side effects (bleeding, stagger, burning, chill, corrosion) and
// a stun weapon fills a meter instead of hurting. The fight draws nothing: the Hunt screen steps it
// with the real frame time and hands its notices to the fight scene.
//
// A fight keeps its own copy of the creature, so the planet's list may be rolled anew or lose
// entries meanwhile. It owns its random generator, seeded once when it starts; the same seed, the
// same player and the same actions at the same steps replay the same fight on every machine.
//
// Everything the fight needs of the game goes through a CombatHost: the player's fighting numbers
// (read once at the start, or again when the host re-arms the fight), the live Health and Action,
// the consumables, and the three outcomes that pay out or carry the player away. The game's
// hunting rules provide the real host; tests a plain one.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/creatures.h"
#include "model/db.h"
#include "model/game_event.h"
#include "model/game_state.h"
#include "model/rng.h"
#include "model/signal.h"

// The weapon as a fight uses it: its damage range, its interval and its qualifiers.
struct CombatWeapon {
    std::string name = "Bare Hands";
    int wmin = 5;
    int wmax = 10;
    double speed = 1.8;  // real seconds between automatic attacks
    double hit = 0.0;
    DamageValue dtype = Damage::blunt;
    bool reach = false;
    bool spread = false;
    bool precise = false;
    bool rapid = false;
};

// The player's side of a fight as plain numbers.
struct Fighter {
    int level = 1;  // Hunter level
    CombatWeapon weapon;
    double armor_reduction = 0.0;  // 0 to 0.85
    double mobility = 0.0;         // 0 to 1
    double bonus_hit = 0.0;
    double bonus_dmg = 0.0;
    double bonus_stride = 0.0;
    double max_hp = 300.0;
    double max_action = 120.0;
    // Developer switches.
    double damage_mult = 1.0;
    bool one_hit = false;
    bool god_mode = false;
};

// A stimpack or a food item: the first of its kind in the stores, strongest first.
struct Consumable {
    std::string uid;
    std::string name;
    int amount = 0;  // Health healed or Action restored
};

class Combat;

class CombatHost {
  public:
    virtual Fighter fighter() const = 0;
    // The player's live Health and Action, which the fight changes in place.
    virtual PlayerVitals& vitals() = 0;
    // `kind` is medicine or food. The strongest one held, or nothing.
    virtual std::optional<Consumable> best_consumable(ItemKind kind) const = 0;
    virtual int consumable_count(ItemKind kind) const = 0;
    // Takes one unit of the item; false when it is gone.
    virtual bool take_consumable(const std::string& uid) = 0;
    // A fight begins or ends (won, lost, fled or aborted): vitals stop or resume regenerating.
    virtual void fight_started(Combat& fight) = 0;
    virtual void fight_ended(Combat& fight) = 0;
    // Settling the outcome: pay for a kill or a capture, carry away a fallen player.
    virtual Corpse on_kill(const Creature& c) = 0;
    virtual Corpse on_subdue(const Creature& c) = 0;
    virtual std::string on_incapacitated() = 0;
    // A blow, a miss, a capture...: what the game's listeners hear of the fight as it goes.
    virtual void fight_event(GameEvent) {}

  protected:
    ~CombatHost() = default;
};

enum class CombatState : uint8_t { fight, won, lost, fled };
const char* combat_state_name(CombatState s);

// Whom a notice is about: a number or an effect word to float over the creature or the player, or
// a new line of the fight log.
enum class CombatWho : uint8_t { creature, player, log };

// How a notice is coloured: a palette role, or the colour of the damage type named beside it.
enum class CombatTone : uint8_t { text, dim, accent, red, green, dtype };

// Valid only while it is being delivered; a listener that keeps the text copies it.
struct CombatEvent {
    CombatWho who;
    std::string_view text;
    CombatTone tone;
    std::string_view dtype;  // for CombatTone::dtype
};

class Combat {
  public:
    static constexpr double POWER_COST = 60.0;
    static constexpr double AIMED_COST = 35.0;
    static constexpr double SPECIAL_CD = 1.5;
    static constexpr double STIM_CD = 8.0;
    static constexpr double EAT_CD = 10.0;
    static constexpr double FLEE_CD = 3.0;
    // No weapon swings faster than this, whatever its record says.
    static constexpr double MIN_INTERVAL = 0.3;
    static constexpr size_t LOG_KEPT = 5;

    enum Cooldown : uint8_t { cd_special, cd_stim, cd_eat, cd_flee, cooldown_count };

    // Starts the fight at once.
    Combat(const DB& db, CombatHost& host, const Creature& c, uint64_t seed);
    ~Combat();
    Combat(const Combat&) = delete;
    Combat& operator=(const Combat&) = delete;

    // Advances the fight by `dt` real seconds, all of it: each side attacks at most once in a
    // step, and a swing timer left far below zero by a long step makes up the lost time over the
    // steps that follow. Cutting a stall short is the screen's business, not the fight's.
    void step(double dt);
    bool can_power() const;
    bool can_aimed() const;
    bool can_stim() const;
    bool can_eat() const;
    bool can_flee() const;
    void power_shot();
    void aimed_shot();
    void use_stim();
    void eat();
    void flee();
    double flee_chance() const;
    // Ends a running fight without a notice or a log line; the creature stays where it was.
    void abort();
    // Takes the player's fighting numbers anew, after the gear or the level changed mid-fight.
    void rearm();

    // The chance that a player attack with hit bonus `b` lands, and that the creature's does.
    double hit_chance(double b) const;
    double creature_hit_chance() const;
    double crit_chance() const;
    // The species' multiplier on damage of a type.
    double resist_mult(std::string_view dtype) const;

    CombatState state() const { return state_; }
    bool on() const { return state_ == CombatState::fight; }
    uint64_t seed() const { return seed_; }
    const Creature& creature() const { return c_; }
    const CreatureStats& stats() const { return st_; }
    const Fighter& fighter() const { return me_; }
    double hp() const { return hp_; }
    double stun() const { return stun_; }
    double stun_max() const { return stun_max_; }
    bool subdued() const { return subdued_; }
    double swing_t() const { return swing_t_; }
    double c_swing_t() const { return c_swing_t_; }
    int c_attacks() const { return c_attacks_; }
    double cooldown(Cooldown k) const { return cd_[k]; }
    double chill_t() const { return chill_t_; }
    int corrode() const { return corrode_; }
    size_t dots() const { return dots_.size(); }
    const std::optional<Corpse>& corpse() const { return corpse_; }
    const std::string& end_text() const { return end_text_; }
    // Newest first, at most LOG_KEPT.
    const std::vector<std::string>& log_lines() const { return log_; }
    int plvl() const { return me_.level; }
    double player_hp() const;
    double player_action() const;

    Signal<const CombatEvent&> event;
    Signal<CombatState> finished;

  private:
    struct Dot {
        double dps;
        double left;
    };

    void _arm(const Fighter& f);
    void _attack(double m, double b, const char* label);
    void _creature_attack();
    void _apply_stun(double amount, bool crit, const char* label);
    void _kill();
    void _end(CombatState result, const std::string& text);
    void _log(const std::string& line);
    void _notice(CombatWho who, std::string_view text, CombatTone tone,
                 std::string_view dtype = {});
    // A notice of a number's integer part with an optional prefix and suffix.
    void _number(CombatWho who, const char* prefix, double v, const char* suffix, CombatTone tone,
                 std::string_view dtype = {});
    void _special(double cost, double m, double b, const char* label);

    const DB& db_;
    CombatHost& host_;
    Creature c_;
    CreatureStats st_;
    Fighter me_;
    Damage dtype_ = Damage::blunt;
    double resist_ = 1.0;  // the species' multiplier for the weapon's type
    double interval_ = 1.8;
    int wlo_ = 5, whi_ = 10;
    uint64_t seed_;
    Rng rng_;

    CombatState state_ = CombatState::fight;
    double hp_ = 0.0;
    double stun_ = 0.0;
    double stun_max_ = 0.0;
    bool subdued_ = false;
    double swing_t_ = 0.0;
    double c_swing_t_ = 0.0;
    int c_attacks_ = 0;
    std::array<double, cooldown_count> cd_{};
    std::vector<Dot> dots_;
    double chill_t_ = 0.0;
    int corrode_ = 0;
    std::optional<Corpse> corpse_;
    std::string end_text_;
    std::vector<std::string> log_;
};
