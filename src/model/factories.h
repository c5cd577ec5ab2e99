#pragma once
// Factories: bought buildings that repeat a blueprint, run after run, on the game clock, also while
// the game is closed. Materials are checked and taken when an item is due; a long step makes every
// item it pays for at once, so a three-day absence costs no more than a short one.

#include <cstddef>
#include <cstdint>
#include <map>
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
    // Holds the plan of the step from one step to the next while only steps run (a catch-up, the
    // developer's advance); let go when anything else may change the stores again.
    void hold_plan(bool on) {
        holding_ = on;
        planned_ = false;
    }

  private:
    // What the step works through, resolved once: each factory's blueprint, schematic and output
    // entry, each run's needs as a stack of the stores or a group of component entries, and every
    // group's entries in the order a run takes them with their total. Built again at every step of
    // the running game, where anything may have changed between ticks, and held through a run of
    // steps (hold_plan), where only the factories change the stores and keep it up to date as a
    // run empties an entry or a stack or makes an entry.
    struct _Need {
        bool res = false;
        std::map<std::string, int>::iterator stack;
        std::size_t group = 0;
        int64_t qty = 0;
    };
    struct _Group {
        const std::string* schem = nullptr;
        // Places in the item list, lowest quality first; among equals the later entry first.
        std::vector<std::size_t> picks;
        int64_t have = 0;
    };
    struct _Line {
        const Blueprint* bp = nullptr;
        const Schematic* sc = nullptr;
        // A resource stack the blueprint names is not in the stores.
        bool stack_missing = false;
        std::size_t needs_from = 0, needs_to = 0;
        // The output's entry in the item list; SIZE_MAX when there is none.
        std::size_t out_at = SIZE_MAX;
        // The component group the output joins; SIZE_MAX when no factory takes it.
        std::size_t out_group = SIZE_MAX;
    };
    void _plan();
    // True when a run takes the entry at `a` before the one at `b`.
    bool _takes_first(std::size_t a, std::size_t b) const;
    // Removes the entries runs emptied, moving the plan's places past them.
    void _forget_emptied();
    // The blueprint's output has just made its entry, last in the list.
    void _output_added(const Blueprint* bp);
    // One step of the factory at position `i` of the list; true when it made something or
    // stopped.
    bool _process_factory(std::size_t i, double dt);
    // Takes the materials of up to `want` runs of the line, as Crafting::_take_runs does.
    int64_t _take_runs(const _Line& line, int64_t want);
    std::vector<_Line> lines_;
    std::vector<_Need> needs_;
    std::vector<_Group> groups_;
    std::vector<std::size_t> gone_;
    bool planned_ = false;
    bool holding_ = false;
    // "factory_mult", read once per step.
    double mult_ = 1.0;
    int64_t made_total_ = 0;
    Factory* _factory(const std::string& uid);
    void _stop(Factory& f, std::string status, bool keep_progress);
};
