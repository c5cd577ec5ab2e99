#pragma once
// Crafting tests fill slots from stacks and components made by hand: a stack of any class with
// exactly the attributes the case needs, a crafted item of any quality, the boxes the case owns.

#include <map>
#include <string>
#include <vector>

#include "game_fixture.h"

class CraftFixture : public GameFixture {
  protected:
    // A live spawn of `cls` with these attributes, and a stack of `units` of it.
    std::string stack(Game& g, const std::string& cls, AttrValues attrs, int units,
                      const std::string& name = "") {
        ResourceSpawn sp;
        sp.id = g.new_id("r");
        sp.name = name.empty() ? "Stack " + sp.id : name;
        sp.cls = cls;
        sp.planet = g.world.planet();
        sp.attrs = std::move(attrs);
        sp.start = g.gt();
        sp.end = g.gt() + 1000 * 3600.0;
        state_of(g).spawns[sp.id] = sp;
        if (units > 0) state_of(g).inventory[sp.id] = units;
        return sp.id;
    }

    // A crafted entry of `schem` at `quality`, `count` of them; returns its uid.
    std::string component(Game& g, const std::string& schem, double quality, int count = 1) {
        Item it;
        it.schem = schem;
        it.name = g.db.schem(schem).name;
        it.kind = g.db.schem(schem).kind;
        it.quality = quality;
        it.count = count;
        return g.items.add_item(it, false).uid;
    }

    // The player owns exactly these boxes.
    void own(Game& g, std::vector<std::string> boxes) { state_of(g).skills = std::move(boxes); }

    // Every box of the table.
    void own_all(Game& g) { own(g, g.db.BOX_ORDER); }

    // The next draws of the game's random source start with one below `below` (or at or above
    // it when `above` is set): a roll forced into an outcome band without touching the rules.
    void next_roll(Game& g, double below, bool above = false) {
        for (uint64_t seed = 1;; ++seed) {
            Rng r(seed);
            const double u = r.random();
            if (above ? u >= below : u < below) {
                GameTestAccess::rng(g).seed(seed);
                return;
            }
        }
    }

    static SlotChoice res(const std::string& spawn) { return SlotChoice::res(spawn); }
    static SlotChoice comp(const std::vector<std::string>& uids) { return SlotChoice::comp(uids); }
};
