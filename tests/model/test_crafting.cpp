// The one-line stats text of each kind of item.

#include "game_fixture.h"

using StatsTextTest = GameFixture;

// A missing or extra part, a changed separator or a differently rounded figure fails the row,
// since the whole string is compared.
TEST_F(StatsTextTest, EachKindReadsItsOwnFields) {
    Game& g = start_game();
    // Each fill below is a lambda of its own type, so the parameter has to be auto. Fields that
    // fill leaves alone keep the defaults of Item, which some rows rely on.
    auto make = [](const char* kind, auto fill) {
        Item it;
        it.kind = ItemKindValue::from_name(kind);
        fill(it);
        return it;
    };
    const std::vector<std::pair<Item, std::string>> cases = {
        {g.harvesting.make_basic_harvester("mineral"), "Mineral  BER 4  Hopper 1500"},
        {make("weapon",
              [](Item& it) {
                  // The dps figure is the mean hit over the speed: (111 + 198) / 2 = 154.5, and
                  // 154.5 / 3.0 = 51.5. Accuracy does not enter into it.
                  it.wmin = 111;
                  it.wmax = 198;
                  it.speed = 3.0;
                  // 12.5 % is shown as 13, so a half rounds up here.
                  it.hit = 0.125;
                  it.dtype = Damage::burn;
                  it.quals = {"precise"};
              }),
         "Dmg 111-198  Speed 3.0s  Acc +13%  (51.5 dps)  \xC2\xB7  Burn \xC2\xB7 Precise"},
        // A weapon saved without its damage type cuts.
        {make("weapon",
              [](Item& it) {
                  it.wmin = 10;
                  it.wmax = 20;
                  it.speed = 2.0;
              }),
         "Dmg 10-20  Speed 2.0s  Acc +0%  (7.5 dps)  \xC2\xB7  Slashing"},
        {make("armor",
              [](Item& it) {
                  it.slot = "head";
                  it.armor = 0.02;
                  it.mobility = 0.955;
                  // This bonus keeps one decimal, while the mobility of 95.5 % above is rounded to
                  // 96.
                  it.b_hit = 0.015;
              }),
         "Helmet \xC2\xB7 Blocks 2%  Mobility 96%  Hit +1.5%"},
        // An armour piece without a slot is a chest piece.
        {make("armor", [](Item& it) { it.armor = 0.3; }), "Chest \xC2\xB7 Blocks 30%  Mobility 0%"},
        {make("medicine", [](Item& it) { it.heal = 208; }), "Heals 208 Health"},
        {make("food", [](Item& it) { it.restore = 168; }), "Restores 168 Action"},
        {make("scanner",
              [](Item& it) {
                  // Yield is 60 % of prec and success 15 %: 0.5 gives 30 and 7.5, shown as 8.
                  it.prec = 0.5;
                  it.reach = 0.2;
              }),
         "Sample yield +30%  \xC2\xB7  success +8%"},
        {make("scanner",
              [](Item& it) {
                  it.prec = 1.3;
                  // Reach is not simply rounded: 0.2 adds no range text, 0.6 adds one range and
                  // 1.2 adds two.
                  it.reach = 0.6;
              }),
         "Sample yield +78%  \xC2\xB7  success +20%  \xC2\xB7  +1 survey range"},
        {make("scanner",
              [](Item& it) {
                  it.prec = 1.0;
                  it.reach = 1.2;
              }),
         "Sample yield +60%  \xC2\xB7  success +15%  \xC2\xB7  +2 survey ranges"},
        {make("vehicle", [](Item& it) { it.speed_mult = 1.5; }), "Trek speed x1.5"},
        {make("ship",
              [](Item& it) {
                  it.hull = 110;
                  it.shield = 35;
                  it.laser = 11.0;
                  it.agility = 1.05;
                  // A twin cannon only appends x2; the 11 is not doubled.
                  it.twin = true;
              }),
         "Hull 110  Shield 35  Cannon 11 x2  Handling 105%"},
        {make("ordnance", [](Item& it) { it.bomb = 400; }), "Smart bomb: 400 blast damage"},
        {make("component", [](Item&) {}), ""},
        {make("item", [](Item&) {}), ""},
    };
    for (const auto& [item, text] : cases)
        EXPECT_EQ(g.crafting.item_stats_text(item), text) << item.kind.name();
}
