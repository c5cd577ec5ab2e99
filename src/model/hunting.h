#pragma once
// Hunting: the creatures rolled around the player in the wilds, the two ways out into the hunting
// grounds, starting fights, and settling them - the pay for a kill or a capture, the one harvest of
// a corpse, and the medevac that carries a fallen player to the nearest settlement.
//
// Creatures are never simulated as moving beings. Whenever the player looks around in the wilds a
// handful is rolled around them and kept until it goes stale (an hour old, the player far from
// where it was rolled, or every one of them taken). Their level follows from how far the spot lies
// beyond the nearest settlement's town limits.
//
// A fight (Combat) belongs to the screen that runs it; this is its player side. While one runs,
// vitals do not regenerate, and a replaced state (a new game, a load) ends it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/combat.h"
#include "model/creatures.h"
#include "model/game_state.h"
#include "model/subsystem.h"

class Hunting : public Subsystem, public CombatHost {
  public:
    explicit Hunting(Game& game);
    ~Hunting();

    static constexpr int CREATURES_PER_AREA = 6;
    static constexpr double CREATURE_REFRESH = 3600.0;  // game seconds a roll stays fresh
    static constexpr double AREA_RADIUS = 900.0;
    // A creature point that would fall in a town comes this close to the player instead.
    static constexpr double FALLBACK_DIST = 60.0;
    static constexpr double MOVE_ON_DIST = 2000.0;

    // The current planet's creatures, nearest first, rolled anew when stale; empty in a settlement.
    // Valid until the next change of the creatures.
    const std::vector<Creature>& creatures_here();
    // The current planet's list wants rolling anew: missing, an hour old, rolled far from where
    // the player stands now, or emptied.
    bool creatures_stale() const;
    // Rolls a fresh list around the player; nothing happens in a settlement.
    void roll_creatures();
    // The level of a creature at a point (one random draw).
    int creature_level_at(const std::string& planet, Vec2 v);
    // nullptr when the current planet has no creature of that id. Valid until the next change.
    const Creature* find_creature(const std::string& id) const;
    CreatureStats creature_stats(const Creature& c) const;
    Result head_out();
    Result move_on();

    // A fight with a creature of the current planet, seeded from the game's generator (or from
    // `seed`, to replay one); nullptr when the creature is gone. A fight already running ends.
    std::unique_ptr<Combat> start_fight(const std::string& creature_id,
                                        std::optional<uint64_t> seed = {});
    // On while a fight runs: vitals do not regenerate meanwhile.
    bool in_combat() const { return fight_ != nullptr; }
    // The state was replaced whole (a new game, a load): a fight that runs ends, and vitals
    // regenerate again.
    void state_replaced();

    // Settling a fight.
    Corpse on_kill(const Creature& c) override;
    Corpse on_subdue(const Creature& c) override;
    // Expected units of a kind ("meat", "hide", "bone"); 0 for a kind the species lacks.
    int harvest_yield(const Corpse& corpse, const std::string& kind) const;
    Result harvest_corpse(Corpse& corpse, const std::string& kind);
    // The live spawn of a creature-resource class on the current planet; nullptr when none.
    const ResourceSpawn* creature_spawn_for(const std::string& cls) const;
    std::string on_incapacitated() override;
    void fight_event(GameEvent e) override { raise(e); }

    // The player's side of a fight.
    Fighter fighter() const override;
    PlayerVitals& vitals() override;
    std::optional<Consumable> best_consumable(ItemKind kind) const override;
    int consumable_count(ItemKind kind) const override;
    bool take_consumable(const std::string& uid) override;
    void fight_started(Combat& fight) override;
    void fight_ended(Combat& fight) override;

  private:
    Vec2 _anchor(const std::string& planet) const;
    // Takes a creature off whichever planet's list holds it.
    void _remove_creature(const std::string& id);
    // Where a creature rolled in direction `a` at distance `d` from `c` stands, kept in the wilds
    // and on the map; nullopt when neither that point nor the fallback is in the wilds.
    std::optional<Vec2> _creature_point(const std::string& planet, Vec2 c, double a,
                                        double d) const;

    // The fight that runs, owned by its screen; it tells us when it ends or goes away.
    Combat* fight_ = nullptr;
    // Listens for gear changes while a fight runs.
    Connection gear_watch_;
};
