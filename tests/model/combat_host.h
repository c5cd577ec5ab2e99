/*
 * Stands in for the player in a Combat and keeps a record of what the fight reports. TestHost
 * answers the fight's questions from plain fields a test sets beforehand, and its counters and
 * `fight` pointer change as the fight calls back. FightRecord listens to a Combat's two signals
 * and stores what arrives in order. Its handlers capture the record's own address, so a
 * FightRecord must stay where it was built while the fight can still send notices.
 */
#pragma once
// A plain player side for fights, so a fight's rules can be tried without a whole game: the
// fighter's numbers, Health and Action, a count of stimpacks and food, and outcomes that only
// count what happened.

#include <optional>
#include <string>
#include <vector>

#include "model/combat.h"

struct TestHost : CombatHost {
    Fighter f;
    PlayerVitals v{300.0, 120.0};
    int medicine = 0;
    int heal = 50;
    int food = 0;
    int restore = 40;
    bool in_combat = false;
    int kills = 0;
    int subdues = 0;
    int falls = 0;
    Combat* fight = nullptr;
    // The fight's state when the medevac was called.
    std::optional<CombatState> state_at_fall;

    Fighter fighter() const override { return f; }
    PlayerVitals& vitals() override { return v; }
    std::optional<Consumable> best_consumable(ItemKind kind) const override {
        if (kind == ItemKind::medicine && medicine > 0) return Consumable{"i1", "Stimpack", heal};
        if (kind == ItemKind::food && food > 0) return Consumable{"i2", "Jerky", restore};
        return std::nullopt;
    }
    int consumable_count(ItemKind kind) const override {
        return kind == ItemKind::medicine ? medicine : kind == ItemKind::food ? food : 0;
    }
    bool take_consumable(const std::string& uid) override {
        // Any uid other than "i1" draws on the food, so a test should pass only the uids
        // best_consumable hands out.
        int& n = uid == "i1" ? medicine : food;
        if (n <= 0) return false;
        --n;
        return true;
    }
    void fight_started(Combat& c) override {
        in_combat = true;
        fight = &c;
    }
    void fight_ended(Combat&) override {
        in_combat = false;
        fight = nullptr;
    }
    Corpse on_kill(const Creature& c) override {
        ++kills;
        Corpse k;
        k.species = c.species;
        k.lvl = c.lvl;
        k.credits = 4;
        k.xp = 30;
        return k;
    }
    Corpse on_subdue(const Creature& c) override {
        ++subdues;
        // on_kill builds the corpse but also counts a kill, so that count is taken back: after one
        // subdue, kills is 0 and subdues is 1.
        Corpse k = on_kill(c);
        --kills;
        k.credits = 9;
        k.xp = 37;
        k.subdued = true;
        return k;
    }
    std::string on_incapacitated() override {
        ++falls;
        // Read before Health is set to 120, and left empty when no fight is under way, as `fight`
        // is then null.
        if (fight) state_at_fall = fight->state();
        v.hp = 120.0;
        return "You were carried off.";
    }
};

inline Creature creature(const std::string& species, int lvl) {
    return Creature{"c1", species, lvl, 0.0, 0.0};
}

// Every notice of a fight, in order, as "who|text|tone|dtype".
struct FightRecord {
    explicit FightRecord(Combat& c)
        : ev(c.event.connect([this](const CombatEvent& e) {
              // Indexed by the number of e.who, so the names must keep the order of CombatWho.
              static const char* WHO[] = {"creature", "player", "log"};
              lines.push_back(std::string(WHO[static_cast<int>(e.who)]) + "|" +
                              std::string(e.text) + "|" + std::to_string(static_cast<int>(e.tone)) +
                              "|" + std::string(e.dtype));
              if (e.who == CombatWho::creature) creature.emplace_back(e.text);
              if (e.who == CombatWho::player) player.emplace_back(e.text);
              if (e.who == CombatWho::log) log.emplace_back(e.text);
          })),
          fin(c.finished.connect([this](CombatState s) { ends.push_back(s); })) {}
    std::vector<std::string> lines, creature, player, log;
    std::vector<CombatState> ends;
    Connection ev, fin;
};
