#pragma once
// Harvester tests stand in the wilds on a deposit made by hand, so the concentration under the
// player's feet is whatever the test asks for.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game_fixture.h"

class HarvesterFixture : public GameFixture {
  protected:
    // A point of the current planet outside every town's reach, where deposits are at full
    // strength.
    Vec2 wilds(Game& g, int skip = 0) const {
        for (double y = -5000; y <= 5000; y += 500)
            for (double x = -5000; x <= 5000; x += 500) {
                if (g.world.settlement_at(g.world.planet(), {x, y})) continue;
                if (g.world.civ_factor(g.world.planet(), x, y) != 1.0) continue;
                if (skip-- == 0) return {x, y};
            }
        ADD_FAILURE() << "no wilderness on " << g.world.planet();
        return {};
    }

    // A deposit of `cls` on `planet` whose concentration at p is `conc` (or the least real at or
    // above it) and which ends `hours` game hours from now.
    std::string deposit(Game& g, const std::string& cls, Vec2 p, double conc, double hours,
                        const std::string& planet = "") {
        const std::string on = planet.empty() ? g.world.planet() : planet;
        const ResourceSpawn made = g.world.create_spawn(on, cls, false);
        EXPECT_FALSE(made.id.empty()) << cls << " on " << on;
        ResourceSpawn& sp = state_of(g).spawns[made.id];
        sp.start = g.gt() - 60.0;
        sp.end = g.gt() + hours * 3600.0;
        // A ripple seed that leaves the spot nearly bare, so even thin targets can be reached.
        sp.blobs.clear();
        for (int seed = 0; seed < 10000; ++seed) {
            sp.seed = seed;
            if (g.world.concentration(sp, p.x, p.y) < 1.0) break;
        }
        const double bare = g.world.concentration(sp, p.x, p.y);
        sp.blobs = {{p.x, p.y, 900.0, conc - bare}};
        // Rounding may leave the sum a hair short of the target.
        for (int i = 0; i < 64 && g.world.concentration(sp, p.x, p.y) < conc; ++i)
            sp.blobs[0][3] = std::nextafter(sp.blobs[0][3], 1e9);
        if (on == g.world.planet()) {
            EXPECT_GE(g.world.concentration(sp, p.x, p.y), conc);
        }
        return made.id;
    }

    // An energy stack of `units` whose spawn has the given PE.
    std::string energy_stack(Game& g, int units, int pe) {
        std::string id = deposit(g, "solar", wilds(g, 7), 50.0, 500.0);
        state_of(g).spawns[id].attrs["PE"] = pe;
        g.world.add_resource(id, units);
        return id;
    }

    std::string item_uid(Game& g, const std::string& tool) const {
        const auto items = g.harvesting.harvester_items(tool);
        EXPECT_FALSE(items.empty()) << tool;
        return items.empty() ? std::string() : items.front().uid;
    }

    // Deploys a basic harvester of `tool` at a fresh wilderness spot on a deposit of `cls`;
    // returns the harvester's uid.
    std::string place(Game& g, const std::string& tool, const std::string& cls, double conc,
                      double hours = 500.0) {
        if (g.harvesting.harvester_items(tool).empty())
            g.items.add_item(g.harvesting.make_basic_harvester(tool), false);
        const Vec2 p = wilds(g);
        g.world.set_pos(p);
        const std::string spawn = deposit(g, cls, p, conc, hours);
        const std::string msg = g.harvesting.deploy_harvester(item_uid(g, tool), spawn).text;
        EXPECT_NE(msg.find("placed at"), std::string::npos) << msg;
        return state_of(g).harvesters.empty() ? std::string() : state_of(g).harvesters.back().uid;
    }

    // The live record; a blank stand-in (and a failure) when it is gone.
    Harvester& live(Game& g, const std::string& uid) {
        Harvester* h = GameTestAccess::harvester(g, uid);
        EXPECT_NE(h, nullptr) << uid;
        if (h) return *h;
        static Harvester gone;
        gone = Harvester{};
        return gone;
    }
};
