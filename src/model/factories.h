#pragma once
// Factories: bought buildings that repeat a blueprint, run after run, on the game clock, also while
// the game is closed. Materials are checked and taken when an item is due; a long step makes every
// item it pays for at once, so a three-day absence costs no more than a short one.

#include <cstdint>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "model/subsystem.h"

struct Schematic;

class Factories : public Subsystem {
  public:
    explicit Factories(Game& game) : Subsystem(game) {}

    static constexpr int64_t FACTORY_COST = 6000;
    // The status texts a factory card shows.
    static constexpr const char* ST_IDLE = "Idle - load a blueprint";
    static constexpr const char* ST_READY = "Ready - add runs and start";
    static constexpr const char* ST_MANUFACTURING = "Manufacturing";
    static constexpr const char* ST_STOPPED = "Stopped";
    static constexpr const char* ST_COMPLETE = "Run complete";
    // Its entry holds as many items as the game keeps of one: selling or using some lets it go on.
    static constexpr const char* ST_FULL = "Stopped: the stack of this item is full";

    // The clock's part, after the harvesters: every factory works its span, in list order, so the
    // first factory takes from shared stores first. Announces "inventory", "items" and
    // "factories" when one made something or stopped (not during a catch-up).
    void step(double t0, double dt);

    Result buy_factory();
    // A city's Shipwright's Office serves the player (or the starport's, with "vendors_anywhere").
    bool sold_here() const;
    // nullptr when no factory has the uid. Valid until the next purchase.
    const Factory* find_factory(const std::string& uid) const;
    // Game seconds one item of the schematic takes; 0 for an id outside the catalogue, which no
    // factory can build.
    double item_build_time(const std::string& id) const;

    // The controls of a factory card. Each answers with a message for the player ("" when there
    // is nothing to say) and announces "factories" when it changed something.
    Result load_blueprint(const std::string& uid, const std::string& bp_id);
    Result add_runs(const std::string& uid, int runs);
    Result toggle_factory(const std::string& uid);

    // Every item the factories have made since the game started running (not saved): the away
    // report counts what they made, not the net change of the stores, which their own materials
    // lower.
    int64_t made_total() const { return made_total_; }

  private:
    // One step of the factory at position `i` of the list; true when it made something or
    // stopped.
    bool _process_factory(std::size_t i, double dt);
    // The factory's blueprint and its output entry, found through where they were last step, so
    // a step over many factories walks neither list for each.
    const Blueprint* _blueprint_of(std::size_t i);
    Item* _output_of(std::size_t i, const std::string& bp_id);
    std::vector<std::size_t> bp_at_;
    std::vector<const Schematic*> schem_of_;
    std::vector<std::size_t> out_at_;
    // "factory_mult", read once per step.
    double mult_ = 1.0;
    int64_t made_total_ = 0;
    Factory* _factory(const std::string& uid);
    void _stop(Factory& f, std::string status, bool keep_progress);
};
