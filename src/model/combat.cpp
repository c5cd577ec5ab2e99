// One fight, step by step: the swing timers, the attacks of both sides and what their hits do.

#include "model/combat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/formats.h"

namespace {

// The pattern must hold exactly one %s. Text past 199 characters is cut off, since snprintf keeps
// the last byte of the buffer for the terminator.
std::string fmt(const char* pattern, const std::string& name) {
    char buf[200];
    std::snprintf(buf, sizeof buf, pattern, name.c_str());
    return buf;
}

// The pattern must take the text first and the number second, as %s and then %lld.
std::string fmt(const char* pattern, const char* text, long long n) {
    char buf[200];
    std::snprintf(buf, sizeof buf, pattern, text, n);
    return buf;
}

std::string fmt(const char* pattern, long long n) {
    char buf[200];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Both the log line and the number shown for a hit go through here, so the two agree.
long long whole(double v) {
    return static_cast<long long>(cut(v));
}

}  // namespace

const char* combat_state_name(CombatState s) {
    switch (s) {
        case CombatState::fight:
            return "fight";
        case CombatState::won:
            return "won";
        case CombatState::lost:
            return "lost";
        case CombatState::fled:
            return "fled";
    }
    // Reached only by a value outside the enumerators.
    return "fight";
}

Combat::Combat(const DB& db, CombatHost& host, const Creature& c, uint64_t seed)
    : db_(db), host_(host), c_(c), st_(creature_stats(db, c)), seed_(seed), rng_(seed) {
    _arm(host_.fighter());
    hp_ = st_.hp;
    // The meter fills at three quarters of full health whatever damage has been dealt: a creature
    // with 200 health is subdued at 150 stun.
    stun_max_ = 0.75 * st_.hp;
    // Room for every effect a fight is likely to stack, so a step never grows the list.
    dots_.reserve(16);
    // One more than is kept, because _log inserts the new line before it trims the old one.
    log_.reserve(LOG_KEPT + 1);
    // The host is told before the opening lines are logged, so a listener it connects here
    // receives them too.
    host_.fight_started(*this);
    if (st_.aggro) {
        c_swing_t_ = 0.5;
        swing_t_ = 0.9;
        _log(fmt("The %s charges you!", st_.name));
    } else {
        // The player opens at 0.3. A creature with a swing of 2.0 first answers at 1.2 + 0.5 * 2.0
        // = 2.2.
        swing_t_ = 0.3;
        c_swing_t_ = 1.2 + 0.5 * st_.speed;
        _log(fmt("You engage the %s.", st_.name));
    }
    // Even a charging creature then waits until 2.5, so the player's swing at 0.9 lands first.
    if (me_.weapon.reach) {
        c_swing_t_ += 2.0;
        _log("Your reach keeps it at bay.");
    }
}

Combat::~Combat() {
    // A fight dropped while it runs must not leave the player's vitals frozen.
    abort();
}

void Combat::_arm(const Fighter& f) {
    // What the swings need from the weapon is worked out here once. Health, timers and effects are
    // left alone, so rearming in mid-fight resets nothing: the swing under way finishes its
    // countdown and the new interval counts from the next one.
    me_ = f;
    // A type with no effect of its own (none, or one of another version) only deals damage.
    dtype_ = me_.weapon.dtype.value();
    resist_ = db_.resist(c_.species, me_.weapon.dtype.name());
    // A hand-edited record may give its range backwards or a swing too fast to be fair (or not a
    // number at all): use the range in order and never swing faster than the floor.
    wlo_ = std::min(me_.weapon.wmin, me_.weapon.wmax);
    whi_ = std::max(me_.weapon.wmin, me_.weapon.wmax);
    // A comparison with NaN is false, so written this way round a NaN speed falls to the floor.
    interval_ = me_.weapon.speed >= MIN_INTERVAL ? me_.weapon.speed : MIN_INTERVAL;
}

void Combat::rearm() {
    if (on()) _arm(host_.fighter());
}

double Combat::player_hp() const {
    return host_.vitals().hp;
}

double Combat::player_action() const {
    return host_.vitals().action;
}

double Combat::hit_chance(double b) const {
    // With equal levels and no bonuses the chance is 0.70. A spread weapon makes it 0.82, and an
    // aimed shot on top of that would give 1.07, held at 0.97.
    if (me_.weapon.spread) b += 0.12;
    return clampd(0.7 + me_.weapon.hit + me_.bonus_hit + b + (me_.level - c_.lvl) * 0.04, 0.15,
                  0.97);
}

double Combat::creature_hit_chance() const {
    return clampd(0.62 + (c_.lvl - me_.level) * 0.04, 0.2, 0.92);
}

double Combat::crit_chance() const {
    return me_.weapon.precise ? 0.18 : 0.08;
}

double Combat::resist_mult(std::string_view dtype) const {
    return db_.resist(c_.species, dtype);
}

double Combat::flee_chance() const {
    // At equal levels without bonuses this is 0.45, or 0.30 against an aggressive creature. Four
    // levels below such a creature it would be 0.06, raised to 0.1.
    return clampd(0.45 + me_.bonus_stride + (me_.level - c_.lvl) * 0.06 - (st_.aggro ? 0.15 : 0.0),
                  0.1, 0.9);
}

// ---- the clock of the fight ---------------------------------------------------------------------

void Combat::step(double dt) {
    if (!on()) return;
    // A time that is not a plain span (NaN, infinity) would leave the timers unable to catch up.
    if (!(dt > 0.0) || !std::isfinite(dt)) dt = 0.0;

    PlayerVitals& v = host_.vitals();
    // Action returns at 3 per unit of time plus 4 times mobility: at mobility 0.5, a step of 0.1
    // gives back 0.5.
    v.action = std::min(me_.max_action, v.action + (3.0 + 4.0 * me_.mobility) * dt);
    for (double& cd : cd_) cd = std::max(0.0, cd - dt);

    if (!dots_.empty()) {
        for (Dot& d : dots_) {
            // The last tick is charged only for the time the effect had left, so its total does
            // not depend on the step size: with 0.1 left, a step of 0.25 deals 0.1 worth.
            const double b = std::min(dt, d.left);
            d.left -= b;
            hp_ -= d.dps * b;
        }
        dots_.erase(
            std::remove_if(dots_.begin(), dots_.end(), [](const Dot& d) { return d.left <= 0.0; }),
            dots_.end());
        // A creature that bleeds or burns to death ends the step here, before either side can
        // swing.
        if (hp_ <= 0.0) {
            _kill();
            return;
        }
    }

    chill_t_ = std::max(0.0, chill_t_ - dt);

    swing_t_ -= dt;
    if (swing_t_ <= 0.0) {
        _attack(1.0, 0.0, nullptr);
        // Adding the interval, not setting it, carries the overshoot: a timer at -0.05 with an
        // interval of 2.0 goes to 1.95, so the average rate holds. There is at most one regular
        // swing a step; a longer lag is worked off in later steps.
        swing_t_ += interval_;
        // The player goes first, and a creature beaten by that swing must not strike back.
        if (!on()) return;
    }

    // Chill halves the speed of the creature's timer, so a full chill of 4.0 costs it 2.0 of
    // waiting.
    c_swing_t_ -= chill_t_ > 0.0 ? dt * 0.5 : dt;
    if (c_swing_t_ <= 0.0) {
        _creature_attack();
        c_swing_t_ += st_.speed;
    }
}

// ---- the player's attacks -----------------------------------------------------------------------

void Combat::_attack(double m, double b, const char* label) {
    // Here m scales the damage and b shifts the hit chance. A null label marks a regular swing,
    // whose misses and ordinary hits show as notices but stay out of the log.
    host_.fight_event(GameEvent::fight_swing);
    if (rng_.random() > hit_chance(b)) {
        _notice(CombatWho::creature, "miss", CombatTone::dim);
        host_.fight_event(GameEvent::fight_miss);
        if (label) _log(fmt("%s misses.", std::string(label)));
        return;
    }
    double dmg =
        static_cast<double>(rng_.randint(wlo_, whi_)) * m * (1.0 + me_.bonus_dmg) * me_.damage_mult;
    const bool crit = rng_.random() < crit_chance();
    if (crit) dmg *= dtype_ == Damage::piercing ? 2.0 : 1.5;
    // A roll of 20 at double strength that crits with a burn weapon makes 60. A resistance factor
    // of 0.8 brings it to 48, and five corrosion stacks lift it by a quarter to 60 again.
    dmg *= resist_ * (1.0 + 0.05 * corrode_);

    if (dtype_ == Damage::stun) {
        // One-hit only after the species' resistance, so a resisted blow still fills the meter.
        if (me_.one_hit) dmg = std::max(dmg, stun_max_ - stun_);
        _apply_stun(dmg, crit, label);
        // The second blow is skipped once the first has filled the meter or the fight has ended.
        if (on() && !subdued_ && me_.weapon.rapid && rng_.chance(0.2))
            _apply_stun(dmg * 0.5, false, nullptr);
        return;
    }

    // Raised after resistance and crit, so nothing can pull the blow below what kills.
    if (me_.one_hit) dmg = std::max(dmg, hp_ + 1.0);
    hp_ -= dmg;
    host_.fight_event(crit ? GameEvent::fight_critical : GameEvent::fight_hit);
    _number(CombatWho::creature, "", dmg, crit ? "!" : "",
            crit || label ? CombatTone::accent : CombatTone::text);
    if (label)
        _log(fmt("%s hits for %lld.", label, whole(dmg)));
    else if (crit)
        _log(fmt("Critical hit for %lld!", whole(dmg)));
    if (hp_ <= 0.0) {
        _kill();
        return;
    }

    switch (dtype_) {
        case Damage::slashing:
            if (rng_.chance(0.2)) {
                // The bleed deals 30% of the hit over 4.0: a hit of 40 adds 3 per unit of time, 12
                // in all. Each bleed or burn is its own entry, so several run side by side.
                dots_.push_back({dmg * 0.3 / 4.0, 4.0});
                _notice(CombatWho::creature, "bleed", CombatTone::dtype, "slashing");
            }
            break;
        case Damage::blunt:
            if (rng_.chance(0.15)) {
                c_swing_t_ += 1.5;
                _notice(CombatWho::creature, "stagger", CombatTone::accent);
                _log(fmt("The %s staggers!", st_.name));
            }
            break;
        case Damage::burn:
            if (rng_.chance(0.25)) {
                dots_.push_back({dmg * 0.4 / 3.0, 3.0});
                _notice(CombatWho::creature, "burn", CombatTone::dtype, "burn");
            }
            break;
        case Damage::freeze:
            if (rng_.chance(0.2)) {
                if (chill_t_ <= 0.0) _log(fmt("The %s is chilled and slows down.", st_.name));
                // A new chill restarts the time and does not add to it; the log line above comes
                // only when no chill was running.
                chill_t_ = 4.0;
                _notice(CombatWho::creature, "chill", CombatTone::dtype, "freeze");
            }
            break;
        case Damage::acid:
            // The count stops at 5, so the line is logged once. This hit's damage is already
            // dealt, so a new stack counts from the next hit.
            if (corrode_ < 5 && ++corrode_ == 5)
                _log(fmt("The %s's hide is badly corroded.", st_.name));
            break;
        case Damage::none:
        case Damage::piercing:
        case Damage::stun:
        case Damage::other:
            break;
    }

    // The extra blow repeats half the damage without a new hit roll, crit or type effect.
    if (me_.weapon.rapid && rng_.chance(0.2)) {
        hp_ -= dmg * 0.5;
        _number(CombatWho::creature, "", dmg * 0.5, "", CombatTone::text);
        if (hp_ <= 0.0) _kill();
    }
}

void Combat::_apply_stun(double amount, bool crit, const char* label) {
    stun_ += amount;
    host_.fight_event(GameEvent::fight_stun);
    _number(CombatWho::creature, "", amount, crit ? "!" : "", CombatTone::dtype, "stun");
    if (label) _log(fmt("%s stuns for %lld.", label, whole(amount)));
    // The host and the listeners have run since the last check, so whether the fight is on is
    // asked again.
    if (stun_ >= stun_max_ && on()) {
        stun_ = stun_max_;
        subdued_ = true;
        host_.fight_event(GameEvent::fight_capture);
        corpse_ = host_.on_subdue(c_);
        if (!on()) return;
        char buf[200];
        std::snprintf(
            buf, sizeof buf,
            "The %s collapses, stunned but alive. Capture bounty +%lld cr, +%d Hunter XP.",
            st_.name.c_str(), static_cast<long long>(corpse_->credits), corpse_->xp);
        _end(CombatState::won, buf);
    }
}

void Combat::_kill() {
    // Weapon hits, rapid blows and lasting effects all lead here; the check keeps the reward from
    // being paid twice.
    if (!on()) return;
    hp_ = 0.0;
    host_.fight_event(GameEvent::fight_kill);
    corpse_ = host_.on_kill(c_);
    // Paying out may have told the game something that ended the fight from outside.
    if (!on()) return;
    char buf[200];
    std::snprintf(buf, sizeof buf, "The %s falls. +%d Hunter XP, +%lld cr.", st_.name.c_str(),
                  corpse_->xp, static_cast<long long>(corpse_->credits));
    _end(CombatState::won, buf);
}

void Combat::_special(double cost, double m, double b, const char* label) {
    PlayerVitals& v = host_.vitals();
    // The callers have checked that the action suffices. The cost and the cooldown, which both
    // specials share, are taken before the roll, so a miss spends them too.
    v.action -= cost;
    cd_[cd_special] = SPECIAL_CD;
    _attack(m, b, label);
    // The regular swing starts over, so a special takes its place and does not come on top of it.
    swing_t_ = interval_;
}

bool Combat::can_power() const {
    return on() && cd_[cd_special] <= 0.0 && host_.vitals().action >= POWER_COST;
}

bool Combat::can_aimed() const {
    return on() && cd_[cd_special] <= 0.0 && host_.vitals().action >= AIMED_COST;
}

void Combat::power_shot() {
    if (can_power()) _special(POWER_COST, 2.0, -0.1, "Power strike");
}

void Combat::aimed_shot() {
    // With equal levels and no bonuses, before crits, this averages 0.95 * 1.35 = 1.28 of a normal
    // hit and a power strike 0.60 * 2.0 = 1.20, against 0.70 for a regular swing.
    if (can_aimed()) _special(AIMED_COST, 1.35, 0.25, "Aimed shot");
}

// ---- the creature's attacks ---------------------------------------------------------------------

void Combat::_creature_attack() {
    // Misses count too, so a heavy blow the player dodges is spent, and the next comes four
    // attacks later.
    ++c_attacks_;
    const bool heavy = c_attacks_ % 4 == 0 && (st_.aggro || st_.elite);
    if (rng_.random() > creature_hit_chance()) {
        _notice(CombatWho::player, "dodge", CombatTone::dim);
        return;
    }
    double dmg = rng_.uniform(st_.dmin, st_.dmax);
    if (heavy) {
        dmg *= 1.6;
        _log(fmt("The %s lunges savagely!", st_.name));
    }
    // A heavy blow rolled at 20 makes 32, and an armor reduction of 0.25 leaves 24.
    dmg *= 1.0 - me_.armor_reduction;
    if (me_.god_mode) dmg = 0.0;
    PlayerVitals& v = host_.vitals();
    v.hp -= dmg;
    host_.fight_event(GameEvent::fight_bitten);
    _number(CombatWho::player, "-", dmg, "", CombatTone::red);
    if (v.hp <= 0.0) {
        // Lost before the medevac moves the player, so the move is not taken for an outside
        // interruption of the fight.
        state_ = CombatState::lost;
        host_.fight_event(GameEvent::fight_lost);
        const std::string msg = host_.on_incapacitated();
        _end(CombatState::lost, msg);
    }
}

// ---- stimpacks, food and fleeing ----------------------------------------------------------------

bool Combat::can_stim() const {
    return on() && cd_[cd_stim] <= 0.0 && host_.vitals().hp < me_.max_hp &&
           host_.consumable_count(ItemKind::medicine) > 0;
}

bool Combat::can_eat() const {
    return on() && cd_[cd_eat] <= 0.0 && host_.vitals().action < me_.max_action &&
           host_.consumable_count(ItemKind::food) > 0;
}

bool Combat::can_flee() const {
    return on() && cd_[cd_flee] <= 0.0;
}

void Combat::use_stim() {
    if (!can_stim()) return;
    const std::optional<Consumable> m = host_.best_consumable(ItemKind::medicine);
    // Nothing is healed unless the host really gives up the item. The copy in m keeps the amount
    // readable afterwards.
    if (!m || !host_.take_consumable(m->uid)) return;
    PlayerVitals& v = host_.vitals();
    // Health stops at the maximum while the notice shows the full amount: at 90 of 100, a stimpack
    // of 25 heals 10 and shows +25.
    v.hp = std::min(me_.max_hp, v.hp + m->amount);
    cd_[cd_stim] = STIM_CD;
    _number(CombatWho::player, "+", m->amount, "", CombatTone::green);
    _log(fmt("You inject a stimpack (+%lld Health).", static_cast<long long>(m->amount)));
}

void Combat::eat() {
    if (!can_eat()) return;
    const std::optional<Consumable> f = host_.best_consumable(ItemKind::food);
    if (!f || !host_.take_consumable(f->uid)) return;
    PlayerVitals& v = host_.vitals();
    v.action = std::min(me_.max_action, v.action + f->amount);
    cd_[cd_eat] = EAT_CD;
    _number(CombatWho::player, "+", f->amount, " AP", CombatTone::accent);
    _log(fmt("You wolf down %s (+%lld Action).", f->name.c_str(),
             static_cast<long long>(f->amount)));
}

void Combat::flee() {
    if (!can_flee()) return;
    if (rng_.random() < flee_chance()) {
        host_.fight_event(GameEvent::fight_fled);
        _end(CombatState::fled, fmt("You break away and lose the %s.", st_.name));
        return;
    }
    cd_[cd_flee] = FLEE_CD;
    _log("You fail to escape!");
    // The failed attempt costs a turn: the creature strikes in the next step, unless the player's
    // swing or a lasting effect ends the fight first.
    c_swing_t_ = 0.0;
}

// ---- ending, the log and the notices ------------------------------------------------------------

void Combat::abort() {
    // Does nothing once the fight is over, so the host hears of the end once. Unlike _end, it
    // leaves no text or log line and does not emit finished.
    if (!on()) return;
    state_ = CombatState::fled;
    host_.fight_ended(*this);
}

void Combat::_end(CombatState result, const std::string& text) {
    // The state and text are set before anyone is told, so the host and the listeners find the
    // fight over with its result in place.
    state_ = result;
    end_text_ = text;
    host_.fight_ended(*this);
    _log(text);
    finished.emit(result);
}

void Combat::_log(const std::string& line) {
    // The newest line stands first, so trimming drops the oldest from the back.
    log_.insert(log_.begin(), line);
    if (log_.size() > LOG_KEPT) log_.resize(LOG_KEPT);
    _notice(CombatWho::log, line, CombatTone::text);
}

void Combat::_notice(CombatWho who, std::string_view text, CombatTone tone,
                     std::string_view dtype) {
    // The text is only a view, and _number passes one into its own stack buffer, so it is good
    // only until the caller returns.
    event.emit(CombatEvent{who, text, tone, dtype});
}

void Combat::_number(CombatWho who, const char* prefix, double v, const char* suffix,
                     CombatTone tone, std::string_view dtype) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%lld%s", prefix, whole(v), suffix);
    _notice(who, buf, tone, dtype);
}
