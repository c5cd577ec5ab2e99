#pragma once
// Crafting: the player's professions and skill boxes, assembling a schematic from chosen stacks
// and components, experimenting on the result, finishing it into an item, and the blueprints that
// let factories repeat a finished craft.
//
// A craft is assembled into a CraftSession that the Craft screen holds while the player
// experiments. Assembly has already consumed the ingredients by then, so the game keeps a copy of
// the one open session in the save ("craft") until it is finished; a session is finished once, by
// its id, however many copies of it a screen keeps.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/craft_session.h"
#include "model/game_state.h"
#include "model/subsystem.h"

struct Schematic;
struct SchematicSlot;

class Crafting : public Subsystem {
  public:
    explicit Crafting(Game& game) : Subsystem(game) {}

    // ---- skills and boxes ----
    bool has_box(const std::string& box) const;
    // Unspent XP of a line; 0 for a line the player has not earned in.
    int line_xp(const std::string& line) const;
    // "owned", "locked" (a requirement is missing), "trainable" or "saving" (short of XP). A box
    // that does not exist is "locked".
    std::string box_state(const std::string& box) const;
    // In box table order.
    std::vector<std::string> trainable_boxes() const;
    Result train(const std::string& box);
    // Adds XP to a line (times the developer's "xp_mult") and tells the player of every box it
    // makes trainable.
    void add_craft_xp(const std::string& line, int amount);
    // The sum of a perk over the owned boxes, of one line when `line` is given.
    double perk(const std::string& key, const std::string& line = "") const;
    // Owned boxes on a line, the novice Artisan aside.
    int line_skill(const std::string& line) const;
    int experiment_points_for(const std::string& id) const;
    // 0 to 10: shifts every assembly and experiment roll of the schematic toward success.
    int craft_skill_for(const std::string& id) const;
    bool schem_unlocked(const std::string& id) const;
    // Gives a save from before skill boxes the boxes its crafting level stands for.
    void _migrate_skills(int old_level);

    // ---- assembly and experimentation ----
    // The catalogue entry; empty for an id outside the catalogue.
    const Schematic& schem(const std::string& id) const;
    // Every slot filled: a stack of the slot's class holding what every slot that chose it needs
    // together, or exactly the slot's number of components of the slot's schematic.
    bool choices_complete(const std::string& id, const std::vector<SlotChoice>& choices) const;
    // Property id -> ceiling, 0.01 to 1. Takes incomplete choices and uses what is chosen.
    std::map<std::string, double> compute_caps(const std::string& id,
                                               const std::vector<SlotChoice>& choices) const;
    // Consumes the ingredients and rolls the outcome; the session becomes the open craft.
    AssemblyResult assemble(const std::string& id, const std::vector<SlotChoice>& choices);
    // Spends points on one property in a single roll; the result line for the player.
    Result experiment(CraftSession& sess, const std::string& prop_id, int points);
    static double session_quality(const std::map<std::string, double>& values);
    int item_value_for(const std::string& id, double q) const;
    // The craft assembled and not finished yet; nullptr when there is none.
    const CraftSession* open_craft() const;
    // False for a session whose schematic this version does not know (from a save): it is kept,
    // but cannot be experimented on or finished.
    bool craft_usable(const CraftSession& sess) const;
    // Moves an open craft that cannot be used to the save's SET_ASIDE_KEY list, whole and with
    // what this version does not know of it, so that assembly is free again and a version that
    // knows the schematic could still take it up. Refuses a craft that can be finished. Answers
    // with the message for the player.
    Result set_aside_craft();
    // A top-level key of the save that this version writes to but never reads.
    static constexpr const char* SET_ASIDE_KEY = "set_aside_crafts";

    // ---- crafted items and blueprints ----
    // A new item for a schematic and its property values, not yet in the list.
    Item _build_item(const std::string& id, const std::map<std::string, double>& values) const;
    // The fields the schematic's kind derives from the values, as an item of that kind with only
    // those set (nothing for components and trade goods); screens preview caps with it.
    Item derived_stats(const std::string& id, const std::map<std::string, double>& values) const;
    // The one-line stats of an item, by its kind; "" for components and trade goods.
    std::string item_stats_text(const Item& it) const;
    // The finished item as it entered the list; an empty record when the session is not the
    // open craft (finished already, or never assembled) or cannot be finished.
    Item finish_craft(const CraftSession& sess, bool make_blueprint);
    // nullptr when no blueprint has the id. Valid until the blueprints next change.
    const Blueprint* find_blueprint(const std::string& id) const;
    void delete_blueprint(const std::string& id);
    // "" when the stores hold one run's materials, else what is short.
    std::string blueprint_missing(const Blueprint& bp) const;
    // Takes one run's materials from the stores, components lowest quality first. Meant to
    // follow a check that they are there; sends no notice (the caller announces once).
    void _consume_blueprint(const Blueprint& bp) { _take_runs(bp, 1); }
    // Takes the materials of as many whole runs as the stores hold, up to `want`, as taking them
    // run by run would; returns how many. Sends no notice.
    int64_t _take_runs(const Blueprint& bp, int64_t want);

  private:
    // An outcome index for a roll at assembly skill `level`.
    int _roll_outcome(int level);
    bool _fits(const SchematicSlot& slot, const SlotChoice& choice) const;
    CraftSession* _open_craft_for(const CraftSession& sess);
    // What one run of a blueprint takes, gathered once per call: a stack (by its place in the
    // inventory) or a schematic's entries (a range of `picks_`, lowest quality first), with the
    // quantity of every choice that names it. Buffers kept between calls, so a factory step
    // allocates nothing.
    struct _Need {
        bool res = false;
        std::map<std::string, int>::iterator stack;
        const std::string* schem = nullptr;
        int64_t qty = 0;
        int64_t have = 0;
        std::size_t from = 0;
        std::size_t to = 0;
    };
    std::vector<_Need> needs_;
    std::vector<std::size_t> picks_;
};
