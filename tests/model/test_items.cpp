// The item list: adding, merging, finding and taking items, and the loadout of a new game.

#include <fstream>
#include <set>
#include <sstream>

#include "game_fixture.h"

namespace {

// Builds a component with no uid and no stack key, so adding two of them gives two entries. The
// count is left as Item starts it; a test that needs a larger stack sets it before calling
// add_item.
Item component(const std::string& name, const std::string& schem = "alloy_plate",
               double quality = 0.5) {
    Item it;
    it.name = name;
    it.kind = ItemKind::component;
    it.schem = schem;
    it.quality = quality;
    it.value = 100;
    return it;
}

}  // namespace

using ItemTest = GameFixture;

// Nothing here asks for a save, so start_game must already have written the file when it returns.
// The test reads the text from disk instead of the live state, which also pins the key names and
// value forms of the save.
TEST_F(ItemTest, FreshStartSavesTheFullLoadout) {
    start_game();
    std::ifstream in(save_path());
    std::stringstream text;
    text << in.rdbuf();
    // If the save is missing the text stays empty and parse throws, so the test fails here instead
    // of comparing against nothing.
    const json j = json::parse(text.str());

    // The history is written only when it holds something, and the first demand roll of a new
    // game is already in it.
    for (const char* key : state_keys())
        EXPECT_EQ(j.contains(key),
                  std::string_view(key) == "stats" || !state_key_written_when_set(key))
            << key;
    EXPECT_EQ(j["credits"], 3000);

    const json& items = j["items"];
    // Fatal because items[0] and items[1] are read below, and indexing a const JSON array past its
    // end is undefined.
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0]["name"], "Survival Knife");
    EXPECT_EQ(items[0]["kind"], "weapon");
    EXPECT_EQ(items[0]["wmin"], 14);
    EXPECT_EQ(items[0]["dtype"], "slashing");
    // The equip slot refers to the knife by its uid; the item itself stays in the list.
    EXPECT_EQ(j["equip"]["weapon"], items[0]["uid"]);
    EXPECT_EQ(items[1]["name"], "Basic Stimpack");
    EXPECT_EQ(items[1]["count"], 5);
    EXPECT_EQ(items[1]["heal"], 110);
    EXPECT_EQ(items[1]["stack_key"], "basic_stim");
    std::set<std::string> uids;
    // insert gives false in .second for a value the set already holds, so a repeated uid fails on
    // the entry that repeats it.
    for (const auto& it : items) EXPECT_TRUE(uids.insert(it["uid"].get<std::string>()).second);

    // Every planet remembers a position: 120 m north of its starport's centre.
    const json& pos = j["pos"];
    // Exactly three planets, each with an x, y pair in which north is positive y. With the 120 m
    // offset, valun's 620 puts its starport's centre at y 500, and orrin's -580 puts it at y -700.
    ASSERT_EQ(pos.size(), 3u);
    EXPECT_EQ(pos["kessra"], json::array({0.0, 120.0}));
    EXPECT_EQ(pos["valun"], json::array({-400.0, 620.0}));
    EXPECT_EQ(pos["orrin"], json::array({0.0, -580.0}));

    EXPECT_EQ(j["spawns"].size(), 119u);
    EXPECT_EQ(j["names"].size(), 119u);
    EXPECT_EQ(j["player"]["hp"], 300.0);
    EXPECT_EQ(j["player"]["action"], 120.0);
}

TEST_F(ItemTest, ItemsWithoutAStackKeyNeverMerge) {
    Game& g = start_game();
    // The loadout is already in the list, so growth is measured against this size and not against
    // zero.
    const std::size_t before = state_of(g).items.size();
    const Item a = g.items.add_item(component("Plate"));
    const Item b = g.items.add_item(component("Plate"));
    EXPECT_NE(a.uid, b.uid);
    EXPECT_EQ(state_of(g).items.size(), before + 2);
    // Both counts still read 1, which shows that the second add did not also raise the first
    // entry.
    EXPECT_EQ(g.items.find_item(a.uid).count, 1);
    EXPECT_EQ(g.items.find_item(b.uid).count, 1);
}

TEST_F(ItemTest, AnAppendedItemAlwaysGetsItsOwnUid) {
    Game& g = start_game();
    // A record that already carries a uid, even one an entry holds, is still given a new one.
    const std::string knife = state_of(g).equip.at("weapon");
    Item copy = g.items.find_item(knife);
    // A zero count goes in with the copied uid, so this one add covers both repairs: a fresh uid
    // and a count raised to 1.
    copy.count = 0;
    const Item added = g.items.add_item(copy);
    EXPECT_NE(added.uid, knife);
    EXPECT_EQ(added.count, 1);
    EXPECT_EQ(g.items.find_item(added.uid).name, "Survival Knife");
    // Checks the whole list and not just the pair, since the new uid must not clash with the rest
    // of the loadout either.
    std::set<std::string> uids;
    for (const auto& it : state_of(g).items) EXPECT_TRUE(uids.insert(it.uid).second) << it.uid;
}

TEST_F(ItemTest, StackKeyMergesIntoTheFirstEntry) {
    Game& g = start_game();
    Item stims = g.market.make_basic_gear("stim");
    stims.count = 3;
    stims.name = "Renamed";  // the rest of a merged record is dropped
    // Created after the game has started, so the counts below belong to the adds in this test.
    Kinds kinds(g);
    const Item held = g.items.add_item(stims);
    // Five from the new game plus these three. add_item returns the entry as it now stands in the
    // list, not the record passed in, which is why the name is the old one.
    EXPECT_EQ(held.count, 8);
    EXPECT_EQ(held.name, "Basic Stimpack");
    EXPECT_EQ(held.uid, state_of(g).items[1].uid);
    EXPECT_EQ(kinds.count("items"), 1);

    // Without a count the record stands for one.
    Item one = g.market.make_basic_gear("stim");
    one.count = 0;
    EXPECT_EQ(g.items.add_item(one, false).count, 9);
    EXPECT_EQ(kinds.count("items"), 1) << "emit off sends nothing";
    EXPECT_EQ(g.gear.consumable_count(ItemKind::medicine), 9);
}

TEST_F(ItemTest, TakingIsAllOrNothing) {
    Game& g = start_game();
    Item pair = component("Rivet", "rivet");
    pair.count = 2;
    const std::string uid = g.items.add_item(pair).uid;
    struct Case {
        int n;
        bool ok;
        int left;  // 0: the entry is gone
    };
    // The cases run in order on one stack of two, so they can't be reordered. Three refusals leave
    // it at 2, then two takes of one bring it to 1 and to nothing.
    const Case cases[] = {{3, false, 2}, {0, false, 2}, {-1, false, 2}, {1, true, 1}, {1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Kinds kinds(g);
        EXPECT_EQ(g.items.take_item(uid, c.n), c.ok);
        // For a uid that is gone find_item gives an empty item whose count reads 1. The count
        // alone therefore can't tell a vanished entry from a last unit; the empty() check that
        // follows does.
        EXPECT_EQ(g.items.find_item(uid).count, c.left == 0 ? 1 : c.left);
        EXPECT_EQ(g.items.find_item(uid).empty(), c.left == 0);
        // A refused take announces nothing, so listeners are not told of a change that did not
        // happen.
        EXPECT_EQ(kinds.count("items"), c.ok ? 1 : 0);
    }
    EXPECT_FALSE(g.items.take_item("i999999"));
    // An empty uid is refused like an unknown one. An equip slot with nothing in it holds an empty
    // string, so such a value can reach these calls.
    EXPECT_FALSE(g.items.take_item(""));
    EXPECT_TRUE(g.items.find_item("").empty());
}

TEST_F(ItemTest, BySchematicHighestQualityFirst) {
    Game& g = start_game();
    EXPECT_TRUE(g.items.items_of_schem("alloy_plate").empty());
    EXPECT_EQ(g.items.count_of_schem("alloy_plate"), 0);
    // Added as middle, high, low, so neither insertion order nor its reverse would pass for the
    // sorted order.
    g.items.add_item(component("Mid", "alloy_plate", 0.5));
    Item hi = component("High", "alloy_plate", 0.9);
    hi.count = 4;
    g.items.add_item(hi);
    g.items.add_item(component("Low", "alloy_plate", 0.1));
    // The best quality of all but another schematic: without the filter it would head the list and
    // raise the count.
    g.items.add_item(component("Other", "rivet", 1.0));
    const auto list = g.items.items_of_schem("alloy_plate");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "High");
    EXPECT_EQ(list[1].name, "Mid");
    EXPECT_EQ(list[2].name, "Low");
    // Units are counted, not entries: 1 + 4 + 1 = 6 from three entries.
    EXPECT_EQ(g.items.count_of_schem("alloy_plate"), 6);
}

TEST_F(ItemTest, BasicGearIsAFreshItemWithoutAPrice) {
    Game& g = start_game();
    const Item boots = g.market.make_basic_gear("trail_boots");
    EXPECT_EQ(boots.name, "Trail Boots");
    EXPECT_EQ(boots.kind, ItemKind::armor);
    EXPECT_EQ(boots.slot, "feet");
    EXPECT_EQ(boots.b_stride, 0.03);
    // A bonus the gear lacks is left unset, which is different from a bonus of zero.
    EXPECT_FALSE(boots.b_hp.has_value());
    EXPECT_EQ(boots.value, 40);
    EXPECT_EQ(boots.schem, "");
    EXPECT_TRUE(boots.props.empty());
    EXPECT_DOUBLE_EQ(boots.quality, 0.3);
    EXPECT_EQ(boots.count, 1);
    // The uid comes from add_item, so until then the item can't be found, equipped or sold by uid.
    EXPECT_TRUE(boots.uid.empty());
    EXPECT_EQ(boots.stack_key, "");
    EXPECT_EQ(g.market.make_basic_gear("torpedo").stack_key, "basic_torpedo");
    EXPECT_EQ(g.market.make_basic_gear("carbine").quals, std::vector<std::string>{"precise"});
    // An unknown key gives an empty item, so a caller has to test empty() before using the result.
    EXPECT_TRUE(g.market.make_basic_gear("no_such_gear").empty());

    // Two bought boots are two entries; torpedoes pile up.
    const auto before = state_of(g).items.size();
    g.items.add_item(g.market.make_basic_gear("trail_boots"));
    g.items.add_item(g.market.make_basic_gear("trail_boots"));
    g.items.add_item(g.market.make_basic_gear("torpedo"));
    g.items.add_item(g.market.make_basic_gear("torpedo"));
    // Two entries for the boots and one for both torpedoes, which share a stack key.
    EXPECT_EQ(state_of(g).items.size(), before + 3);
}

// A kind or a harvester status that this version has no name for (a save of a newer one) is kept
// with its text and written back as it was; its fields of a known kind ride along unread.
TEST(SavedNames, NamesThisVersionDoesNotKnowAreWrittenBackAsTheyWere) {
    GameState s;
    Harvester rig;
    rig.uid = "h1";
    s.harvesters.push_back(rig);
    // Starting from the writer's own output keeps the rest of the document in the form it writes,
    // which the whole-document comparison further down depends on.
    json j = to_json(s);
    j["items"] = json::array({{{"count", 1},
                               {"kind", "relic"},
                               {"name", "Old Relic"},
                               {"props", json::object()},
                               {"quality", 0.4},
                               {"schem", ""},
                               {"uid", "i9"},
                               {"value", 5},
                               {"wmin", 3}}});
    j["harvesters"][0]["status"] = "Resting through the storm";
    const GameState back = state_from_json(j).state;
    const Item& relic = back.items.at(0);
    EXPECT_EQ(relic.kind, ItemKind::other);
    EXPECT_EQ(relic.kind.name(), "relic");
    EXPECT_EQ(relic.wmin, 0);  // a weapon's field, not a relic's
    EXPECT_EQ(back.harvesters.at(0).status, HarvesterStatus::other);
    // Compares everything at once: the kind "relic", the unread wmin of 3 and the unknown status
    // text must all come back, although the loaded item shows a wmin of 0.
    EXPECT_EQ(to_json(back), j);

    j["harvesters"][0]["status"] = "Hopper full";
    // The counterpart: a status text that is known maps to its own value, so other is not the
    // answer for every text.
    EXPECT_EQ(state_from_json(j).state.harvesters.at(0).status, HarvesterStatus::full);
}
