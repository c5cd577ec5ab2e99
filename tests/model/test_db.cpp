// The tables are hand-written data: these tests catch a mistyped id, a missing row or a broken
// link between tables before the game trips over it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "model/db.h"

namespace {

// Built on the first call and shared by the tests here. BEFORE_MAIN is a namespace-scope object
// instead, built during static initialisation, which gives the first test two tables made at
// different times to compare.
const DB& db() {
    static const DB instance;
    return instance;
}

// Tables made while the program's statics start, before main: they must not lean on other
// statics having started first.
const DB BEFORE_MAIN;

// Compares the two instances by the order of the schematics, their texts and their slot counts.
// Text put together from another static that was not yet built would show up as a difference or as
// an empty description.
TEST(DbStart, TablesMadeBeforeMainMatchThoseMadeInside) {
    // An assertion, because the loop looks up each id in both tables and needs the two orders to
    // agree.
    ASSERT_EQ(BEFORE_MAIN.SCHEMATIC_ORDER, db().SCHEMATIC_ORDER);
    // Two empty tables would also be equal, and the loop would then check nothing.
    ASSERT_FALSE(BEFORE_MAIN.SCHEMATIC_ORDER.empty());
    int armor = 0;
    for (const std::string& id : BEFORE_MAIN.SCHEMATIC_ORDER) {
        const Schematic& a = BEFORE_MAIN.schem(id);
        const Schematic& b = db().schem(id);
        EXPECT_EQ(a.name, b.name) << id;
        EXPECT_EQ(a.desc, b.desc) << id;
        EXPECT_EQ(a.slots.size(), b.slots.size()) << id;
        if (a.kind != ItemKind::armor) continue;
        ++armor;
        EXPECT_FALSE(a.desc.empty()) << id;
    }
    // Shows that the armour branch really ran, so the description check above cannot pass for want
    // of armour.
    EXPECT_GT(armor, 40);
    EXPECT_EQ(BEFORE_MAIN.CLASSES.size(), db().CLASSES.size());
}

TEST(DbClasses, TreeHasFiftyFiveClassesOfWhichThirtyEightAreLeaves) {
    int inner = 0, leaves = 0;
    for (const auto& [id, c] : db().CLASSES) {
        // A tool is what marks a leaf in these tests; inner classes only group others and have an
        // empty tool.
        const bool leaf = !c.tool.empty();
        // Exactly the leaves carry a tool and attributes.
        EXPECT_EQ(leaf, !c.attrs.empty()) << id;
        (leaf ? leaves : inner)++;
    }
    // The three figures must move together: 17 inner classes and 38 leaves make 55. Adding a class
    // means changing the total and one of the other two.
    EXPECT_EQ(db().CLASSES.size(), 55u);
    EXPECT_EQ(inner, 17);
    EXPECT_EQ(leaves, 38);
}

TEST(DbClasses, EveryChainEndsAtTheRootAndNoLeafHasChildren) {
    // Gathers each class named as a parent, to be checked after the walk, when all of them are
    // known to exist.
    std::set<std::string> parents;
    for (const auto& [id, c] : db().CLASSES) {
        // The root is the one class with no parent, so it is left out of the parent lookup.
        if (id == "resource") {
            EXPECT_EQ(c.parent, "");
            continue;
        }
        // Stops the test on an unknown parent, since the at() in the last loop would throw for it.
        ASSERT_TRUE(db().CLASSES.count(c.parent)) << id << " has unknown parent " << c.parent;
        EXPECT_TRUE(db().class_is(id, "resource")) << id;
        parents.insert(c.parent);
    }
    for (const auto& p : parents) EXPECT_TRUE(db().CLASSES.at(p).tool.empty()) << p;
}

// Both ends of a range are inclusive, and low may equal high, which gives a fixed value.
TEST(DbClasses, AttributeRangesAreKnownCodesWithinOneToAThousand) {
    for (const auto& [id, c] : db().CLASSES) {
        for (const auto& [code, r] : c.attrs) {
            EXPECT_TRUE(db().ATTR_NAMES.count(code)) << id << " " << code;
            EXPECT_GE(r.low, 1) << id << " " << code;
            EXPECT_LE(r.high, 1000) << id << " " << code;
            EXPECT_LE(r.low, r.high) << id << " " << code;
        }
        // Creature classes name "creature" as their tool without needing a row in TOOLS, so they
        // are exempt from the lookup.
        if (!c.tool.empty() && c.tool != "creature") {
            EXPECT_TRUE(db().TOOLS.count(c.tool)) << id << " " << c.tool;
        }
    }
    EXPECT_EQ(db().ATTR_ORDER.size(), 10u);
    EXPECT_EQ(db().ATTR_NAMES.size(), 10u);
}

TEST(DbClasses, Helpers) {
    const DB& d = db();
    EXPECT_TRUE(d.class_is("iron", "iron"));
    EXPECT_TRUE(d.class_is("iron", "resource"));
    EXPECT_FALSE(d.class_is("iron", "nonferrous"));
    // An unknown id is simply not a member of anything; it does not throw.
    EXPECT_FALSE(d.class_is("nonsense", "resource"));

    // The path runs from the top down in display names and leaves out the root, which is why the
    // root's own path is empty.
    EXPECT_EQ(d.class_path("iron"), "Inorganic > Metal > Ferrous Metal > Iron");
    EXPECT_EQ(d.class_path("water"), "Inorganic > Water");
    EXPECT_EQ(d.class_path("meat_herb"), "Organic > Creature Resources > Meat > Herbivore Meat");
    EXPECT_EQ(d.class_path("resource"), "");

    // Dug with the mineral tool, yet it burns as energy.
    EXPECT_TRUE(d.is_energy("radioactive"));
    EXPECT_EQ(d.tool_of("radioactive"), "mineral");
    EXPECT_FALSE(d.is_energy("iron"));

    EXPECT_TRUE(d.is_creature_res("bone_avian"));
    // The group "bone" is not itself a creature resource, though bone_avian below it is: the
    // answer is yes for leaves and no for inner classes.
    EXPECT_FALSE(d.is_creature_res("bone"));
    EXPECT_FALSE(d.is_creature_res("fiber"));

    // The order is part of the contract, as vectors are compared element by element, and it is not
    // alphabetical.
    EXPECT_EQ(d.attrs_of("hide_wooly"),
              (std::vector<std::string>{"OQ", "DR", "MA", "SR", "UT", "CR"}));
    EXPECT_EQ(d.attrs_of("radioactive"), (std::vector<std::string>{"OQ", "DR", "PE"}));
    // Inner classes give an empty list and an empty tool name rather than an error.
    EXPECT_TRUE(d.attrs_of("metal").empty());
    EXPECT_EQ(d.tool_of("metal"), "");
    EXPECT_EQ(d.class_name_of("aurum"), "Aurum");
}

TEST(DbClasses, CreatureClassesFollowSpeciesThenDropOrder) {
    using V = std::vector<std::string>;
    const auto& cc = db().CREATURE_CLASSES;
    // Comes before the at() calls, and also catches a planet added without its expected list here.
    ASSERT_EQ(cc.size(), 3u);
    // Each class stands once, at its first place in the walk over species and drops, so reordering
    // either table changes this list.
    EXPECT_EQ(cc.at("kessra"), (V{"meat_herb", "hide_scaly", "bone_animal", "hide_leathery",
                                  "meat_avian", "bone_avian", "meat_carn"}));
    EXPECT_EQ(cc.at("valun"), (V{"meat_wild", "hide_wooly", "bone_animal", "hide_leathery",
                                 "meat_avian", "bone_avian", "meat_carn"}));
    EXPECT_EQ(cc.at("orrin"), (V{"meat_herb", "hide_wooly", "bone_animal", "meat_carn",
                                 "meat_avian", "bone_avian", "hide_scaly"}));
}

TEST(DbWorld, PlanetsOfferOnlySurveyableLeaves) {
    // Guards the counts.at(pid) below, which throws for a planet missing from the expected counts.
    ASSERT_EQ(db().PLANET_ORDER, (std::vector<std::string>{"kessra", "valun", "orrin"}));
    const std::map<std::string, std::size_t> counts = {
        {"kessra", 16}, {"valun", 16}, {"orrin", 17}};
    for (const auto& pid : db().PLANET_ORDER) {
        const Planet& p = db().PLANETS.at(pid);
        EXPECT_EQ(p.classes.size(), counts.at(pid)) << pid;
        std::set<std::string> seen;
        for (const auto& cls : p.classes) {
            // insert reports false in second when the class was already there, which is how a
            // repeated entry is caught.
            EXPECT_TRUE(seen.insert(cls).second) << pid << " lists " << cls << " twice";
            // An inner class such as "metal" has an empty tool name, so listing one here would
            // look up an empty string.
            EXPECT_TRUE(db().TOOLS.count(db().tool_of(cls))) << pid << " " << cls;
        }
        EXPECT_EQ(p.tint.size(), 7u) << pid;
    }
}

TEST(DbWorld, EachPlanetHasFourSettlementsAndOneStarport) {
    for (const auto& pid : db().PLANET_ORDER) {
        const auto& list = db().SETTLEMENTS.at(pid);
        ASSERT_EQ(list.size(), 4u) << pid;
        int ports = 0;
        std::set<std::string> ids;
        for (const auto& st : list) {
            // The flag adds 0 or 1, so the sum is the number of starports.
            ports += st.starport;
            // Settlements are looked up by planet and id, so an id used twice on a planet would
            // hide one of the two rows.
            EXPECT_TRUE(ids.insert(st.id).second) << st.id;
            EXPECT_TRUE(db().SETTLEMENT_TYPES.count(st.type)) << st.id;
            EXPECT_LE(st.band[0], st.band[1]) << st.id;
            EXPECT_FALSE(st.vendors.empty()) << st.id;
            // The arrival point, 120 m north of the centre, lies within the town limits.
            EXPECT_LT(120.0, db().settlement_type(st).core) << st.id;
            // Compares addresses: the lookup must return the row stored in SETTLEMENTS, not a
            // copy, which is also why the loop takes st by reference.
            EXPECT_EQ(db().settlement(pid, st.id), &st);
        }
        EXPECT_EQ(ports, 1) << pid;
        ASSERT_NE(db().starport(pid), nullptr);
        EXPECT_TRUE(db().starport(pid)->starport);
    }
    EXPECT_EQ(db().starport("kessra")->id, "port_halvek");
    EXPECT_EQ(db().settlement("kessra", "greenhaven"), nullptr);  // on another planet
    EXPECT_EQ(db().settlement("nowhere", "port_halvek"), nullptr);
    // Unknown planets give null instead of throwing, so callers have to test the pointer before
    // using it.
    EXPECT_EQ(db().starport("nowhere"), nullptr);
}

TEST(DbCreatures, SpeciesDropCreatureClassesInMeatHideBoneOrder) {
    const std::vector<std::string> order = {"meat", "hide", "bone"};
    int species = 0;
    for (const auto& [pid, ids] : db().PLANET_SPECIES) {
        int elites = 0;
        for (const auto& sid : ids) {
            ASSERT_TRUE(db().SPECIES.count(sid)) << sid;
            const Species& sp = db().SPECIES.at(sid);
            elites += sp.elite;
            ++species;
            // A cursor into order that only moves forward. Meat then bone passes, and so does a
            // kind repeated; bone then hide runs the cursor off the end to 3, and the check below
            // fails.
            std::size_t next = 0;
            for (const auto& drop : sp.drops) {
                EXPECT_TRUE(db().is_creature_res(drop.cls)) << sid << " " << drop.cls;
                // The kind must be an ancestor of the dropped class, or the class itself.
                EXPECT_TRUE(db().class_is(drop.cls, drop.kind)) << sid << " " << drop.cls;
                while (next < order.size() && order[next] != drop.kind) ++next;
                EXPECT_LT(next, order.size()) << sid << " drops out of order";
                EXPECT_GT(drop.units, 0);
            }
            EXPECT_TRUE(db().SPECIES_RESIST.count(sid)) << sid;
        }
        // Counted per planet, so two elites on one planet and none on another fail twice.
        EXPECT_EQ(elites, 1) << pid;
    }
    EXPECT_EQ(species, 15);
    // Together with the count above this finds a species that has a row in SPECIES but is on no
    // planet's list.
    EXPECT_EQ(db().SPECIES.size(), 15u);
}

TEST(DbGear, ArmorSlotsAndResistances) {
    double mob = 0.0;
    for (const auto& slot : db().ARMOR_SLOTS) {
        ASSERT_TRUE(db().ARMOR_SLOT_INFO.count(slot)) << slot;
        mob += db().ARMOR_SLOT_INFO.at(slot).mob;
    }
    // The shares are summed as doubles, so the total is compared with a tiny tolerance rather than
    // exactly.
    EXPECT_NEAR(mob, 1.0, 1e-12);

    for (const auto& [sid, list] : db().SPECIES_RESIST)
        for (const auto& [type, mult] : list) EXPECT_TRUE(db().DAMAGE_TYPES.count(type)) << sid;
    // The biome base comes first, then the species' own entries.
    const auto& behemoth = db().SPECIES_RESIST.at("behemoth");
    // Stops before the fixed indices below could read past the end of a shorter list.
    ASSERT_EQ(behemoth.size(), 5u);
    EXPECT_EQ(behemoth[0].first, "freeze");
    EXPECT_EQ(behemoth[4].first, "stun");
    EXPECT_DOUBLE_EQ(db().resist("glacier_wyrm", "freeze"), 0.3);
    EXPECT_DOUBLE_EQ(db().resist("sandback", "burn"), 0.75);
    EXPECT_DOUBLE_EQ(db().resist("sandback", "acid"), 1.0);
    // An unknown species resists nothing: the multiplier is 1.0, which leaves damage unchanged.
    EXPECT_DOUBLE_EQ(db().resist("nobody", "burn"), 1.0);
}

TEST(DbMarket, BasicGearRefersToKnownVocabulary) {
    // The loop has rules for weapons and armour only; rows of other kinds are covered by this
    // count alone.
    EXPECT_EQ(db().BASIC_GEAR.size(), 11u);
    for (const auto& [key, row] : db().BASIC_GEAR) {
        const Item& g = row.item;
        if (g.kind == ItemKind::weapon) {
            EXPECT_TRUE(db().DAMAGE_TYPES.count(std::string(g.dtype.name()))) << key;
            EXPECT_TRUE(db().WEAPON_CLASSES.count(g.wclass)) << key;
            for (const auto& q : g.quals) EXPECT_TRUE(db().WEAPON_QUALIFIERS.count(q)) << key;
            EXPECT_LE(g.wmin, g.wmax) << key;
        }
        if (g.kind == ItemKind::armor) {
            ASSERT_TRUE(db().ARMOR_SLOT_INFO.count(g.slot)) << key;
            // Each piece carries the bonus its slot gives, and only that one.
            const std::string& bonus = db().ARMOR_SLOT_INFO.at(g.slot).bonus;
            // The bonus fields are optional values, so an absent bonus differs from one of zero.
            // Each equality fails both when the slot's bonus is missing and when one belonging to
            // another slot is present.
            EXPECT_EQ(g.b_hit.has_value(), bonus == "hit") << key;
            EXPECT_EQ(g.b_dmg.has_value(), bonus == "dmg") << key;
            EXPECT_EQ(g.b_hp.has_value(), bonus == "hp") << key;
            EXPECT_EQ(g.b_stride.has_value(), bonus == "stride") << key;
        }
    }
    EXPECT_EQ(db().BASIC_GEAR.at("knife").price, 0);
}

}  // namespace
