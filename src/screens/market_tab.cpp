/*
 * Builds the market screen as one scrolling list out of the game's current state, and turns button
 * presses into market calls. build() asks whether a settlement serves the player and lays out
 * either its vendors with the chosen section or a guide to where trade is possible. Item cards are
 * not made there: the sell list registers a builder for each item, and the card is made when the
 * column asks for it. The buttons that sell or buy hand their result to _done(), which only shows
 * the message; new figures come from the rebuild that follows the state's change notice.
 */
#include "screens/market_tab.h"

#include <QBoxLayout>
#include <algorithm>
#include <cmath>
#include <map>

#include "kit/chart.h"
#include "kit/game_look.h"
#include "kit/shell.h"
#include "kit/ui.h"
#include "model/formats.h"
#include "model/game.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// A middle dot with room on both sides, written as its two UTF-8 bytes so that it does not depend
// on the encoding of the source. The character after \xB7 must not be a hex digit, or it would be
// read as part of the escape; the spaces see to that.
QString dot() {
    return QString::fromUtf8("  \xC2\xB7  ");
}

// Formats the number only, and callers write the unit themselves. It also serves for the unit
// count of a resource stack, which is not money.
QString cr(int64_t n) {
    return qs(Game::fmt_num(n));
}

Label* dim_line(QWidget* parent, const QString& text) {
    return UI::add(parent, UI::lbl(text, UI::TINY, UI::DIM, true));
}

}  // namespace

MarketTab::MarketTab(Game& g, Shell& shell) : TabBase(g, shell, QStringLiteral("Market")) {
    // The kinds of change this tab listens for. Credits must stay among them: after a sale nothing
    // here refreshes the list by hand, so without that notice the old counts and prices would stay
    // on screen.
    watch = {Change::items,     Change::inventory, Change::market, Change::credits,
             Change::factories, Change::location,  Change::planet};
}

// The name is stored as given, without a check, and has to be stored before refresh(), since the
// rebuild reads _section to decide what to lay out.
void MarketTab::set_section(const std::string& section) {
    _section = section;
    refresh();
}

// Both forms measure against the base price but read differently: above it the note gives the
// rise, below it the share that is left. Base 200 and price 250 make a ratio of 1.25 and "(+25%
// here)"; price 150 makes 0.75 and "(75% here)". An equal price needs no note, and a base of zero
// or less is turned away before the division.
std::string MarketTab::price_note(int64_t price, int64_t base) {
    if (base <= 0 || price == base) return "";
    const double ratio = static_cast<double>(price) / static_cast<double>(base);
    if (price > base)
        return strf("  (+%lld%% here)", static_cast<long long>(round_int((ratio - 1.0) * 100.0)));
    // The cast matches the %lld in the format, as int64_t is a plain long on some platforms.
    return strf("  (%lld%% here)", static_cast<long long>(round_int(ratio * 100.0)));
}

void MarketTab::_done(const Result& result) {
    toast(result);
}

// ---------------------------------------------------------------- the two views

void MarketTab::build() {
    // Only _build_sell_items() sets this again, and only when there are items. Clearing it first
    // makes the row counters and fill_visible() treat the other views as having no sell list,
    // instead of reaching for the column of the build before.
    _sell = nullptr;
    // Put together off screen and shown at once, so the list lays itself out once.
    QWidget* list = UI::vbox(nullptr, 10);
    // The pointer is used only while this build runs. Null means that no settlement serves the
    // player, which is what selects the view for the wilds.
    if (const Settlement* st = game.market.serving_settlement())
        _build_settlement(list, *st);
    else
        _build_wilds(list);
    UI::spacer(list, 12);
    UI::add(make_scroll(this), list);
    // A sale rebuilds the tab with the list at the top, and the reader's place comes back only
    // once it is laid out: the cards around that place are the ones to build.
    if (_sell) _sell->follow(scroll_area(), [this] { return pending_offset(); });
}

int MarketTab::sell_rows() const {
    return _sell ? _sell->count() : 0;
}

int MarketTab::filled_sell_rows() const {
    return _sell ? _sell->filled() : 0;
}

void MarketTab::fill_visible() {
    if (_sell) _sell->fill_visible();
}

// Lays out the card of vendors, the section switch and then the chosen section. The settlement is
// read while the widgets are put together, and no button keeps a reference to it.
void MarketTab::_build_settlement(QWidget* list, const Settlement& st) {
    Panel* head = UI::card(list, UI::ACCENT);
    head->setObjectName(QStringLiteral("market_head"));
    QWidget* title = UI::hbox(head, 12);
    Label* name = UI::add(title, UI::lbl(qs(st.name), 34, UI::ACCENT));
    name->setObjectName(QStringLiteral("market_name"));
    Label* type = UI::add(title, UI::kicker(qs(game.db.settlement_type(st).name)));
    type->setObjectName(QStringLiteral("market_type"));
    static_cast<QBoxLayout*>(title->layout())->addStretch(1);
    for (const Vendor* v : game.market.vendors_here()) {
        const std::string specialty = Market::specialty_text(*v);
        // The separator is added together with the specialty, so a vendor without one shows a bare
        // name and no trailing dot.
        Label* line = UI::add(
            head, UI::lbl(qs(v->name) + (specialty.empty() ? QString() : dot() + qs(specialty)),
                          UI::TINY, UI::TEXT, true));
        line->setObjectName(QStringLiteral("vendor_") + qs(v->id));
    }

    // The switch is drawn from _section, and a press only goes through set_section(): the rebuild
    // makes a new switch with the new choice, so the two cannot drift apart.
    UI::segments(list,
                 {{"sell", QStringLiteral("Sell Items")},
                  {"res", QStringLiteral("Resources")},
                  {"buy", QStringLiteral("Buy")}},
                 _section, [this](const std::string& k) { set_section(k); });

    // Any name other than "res" or "buy" lands in the selling section, which is also the only one
    // of the three followed by the demand board.
    if (_section == "res") {
        _build_resources(list);
    } else if (_section == "buy") {
        _build_buy(list);
    } else {
        _build_sell_items(list);
        _build_demand(list);
    }
}

void MarketTab::_build_wilds(QWidget* list) {
    const DB& db = game.db;
    Panel* out = UI::card(list, UI::DIM);
    out->setObjectName(QStringLiteral("wilds_card"));
    UI::add(out, UI::kicker(QStringLiteral("No vendors out here")));
    UI::add(out, UI::lbl(qs(game.world.location_text()), UI::SMALL, UI::TEXT, true));
    dim_line(out, QStringLiteral("Trade happens in settlements. Cities buy almost anything; "
                                 "villages and outposts pay a premium for their specialties."));
    Button* map = UI::add(out, UI::btn(
                                   QStringLiteral("Open map"), [this] { shell().open_map(); },
                                   UI::SMALL, UI::BUTTON_PAGE));
    map->setObjectName(QStringLiteral("open_map"));

    Panel* where = UI::card(list, UI::ACCENT);
    where->setObjectName(QStringLiteral("where_card"));
    // The planet may have no row in the table; its raw id then stands in the heading in place of a
    // name.
    auto planet = db.PLANETS.find(game.world.planet());
    UI::add(where, UI::kicker(QStringLiteral("Where to sell on %1")
                                  .arg(planet == db.PLANETS.end() ? qs(game.world.planet())
                                                                  : qs(planet->second.name)),
                              UI::ACCENT));
    const Vec2 me = game.world.pos();
    auto towns = db.SETTLEMENTS.find(game.world.planet());
    // A planet without an entry leaves the card with its heading alone. Towns are listed in the
    // order of the table, not by distance.
    if (towns != db.SETTLEMENTS.end()) {
        for (const Settlement& st : towns->second) {
            // Straight-line distance from the player: a town whose x and y differ by 300 and 400
            // is 500 away.
            const double d = std::hypot(st.x - me.x, st.y - me.y);
            UI::add(where, UI::lbl(qs(st.name) + dot() + qs(Game::fmt_dist(d)), UI::SMALL));
            QStringList vendors;
            for (const std::string& id : st.vendors) {
                const Vendor* v = db.vendor(id);
                // An id that finds no vendor is left out of the line, since the pointer is read
                // right below.
                if (!v) continue;
                const std::string specialty = Market::specialty_text(*v);
                vendors << (specialty.empty()
                                ? qs(v->name)
                                : QStringLiteral("%1 (%2)").arg(qs(v->name), qs(specialty)));
            }
            dim_line(where, vendors.join(QStringLiteral(", ")));
        }
    }
    _build_demand(list);
}

// ---------------------------------------------------------------- selling items

void MarketTab::_build_sell_items(QWidget* list) {
    const auto& items = game.state().items;
    // Returning here leaves _sell null, so build() has no column to follow and sell_rows() reports
    // 0.
    if (items.empty()) {
        UI::add(list, UI::lbl(QStringLiteral("No items to sell. Craft something first."), UI::SMALL,
                              UI::DIM, true));
        return;
    }
    // The two heights of card: one with a price and buttons, and the shorter one that says nobody
    // here buys the item.
    enum Kind { priced_row, unsold_row };
    // Whether anyone here buys an item is a matter of its kind, so it is asked once a kind: a
    // thousand items are a handful of kinds.
    std::map<std::string, bool> bought;
    // Every place is registered before the column joins the list at the end of this method.
    _sell = new LazyColumn(UI::px(10));
    for (const Item& it : items) {
        const std::string kind = Market::price_kind(it);
        auto known = bought.find(kind);
        // emplace() gives back the entry it made, so known points at the answer whether it was
        // just asked or remembered. Three items of kinds A, A and B ask the market twice.
        if (known == bought.end())
            known = bought.emplace(kind, game.market.vendor_buy_mult(kind) > 0.0).first;
        // The answer goes to the builder as well as to the place, so a card made later has the
        // same form, and with it the height, under which its place was registered.
        const bool priced = known->second;
        // The builder runs later, when the reference to the item may no longer hold, so it carries
        // a copy of the id and never the item itself.
        const std::string uid = it.uid;
        _sell->add(priced ? priced_row : unsold_row,
                   [this, uid, priced] { return _make_item_card(uid, priced); });
    }
    UI::add(list, _sell.data());
}

// Runs when the column wants the card, which may be well after its place was registered. The item
// is therefore looked up again by id, and its name, count and price are those of this moment; only
// priced dates from the registration. The card is returned without a parent, for the column to
// place.
QWidget* MarketTab::_make_item_card(const std::string& id, bool priced) {
    const Item* found = game.items.find(id);
    // Without an item there is nothing to describe, and the next line would read through a null
    // pointer.
    if (!found) return nullptr;
    const Item& it = *found;
    const QString uid = qs(it.uid);
    Panel* card = UI::card(nullptr, priced ? GameLook::kind_color(it.kind.value()) : UI::CLEAR);
    card->setObjectName(QStringLiteral("item_") + uid);
    // Quality is a fraction shown as a whole number of hundredths, so 0.874 reads Q87. The last
    // placeholder is filled in every case, with an empty string for an item that is not equipped.
    const QString title =
        QStringLiteral("%1  x%2   Q%3%4")
            .arg(qs(it.name))
            .arg(it.count)
            .arg(round_int(it.quality * 100.0))
            .arg(game.gear.is_equipped(it.uid) ? QStringLiteral("  [EQUIPPED]") : QString());
    UI::add(card,
            UI::lbl(title, UI::SMALL, UI::lightened(GameLook::quality_color(it.quality), 0.15)));
    // A card without a buyer ends here, before any price is asked for, and so stays the shorter of
    // the two heights.
    if (!priced) {
        Label* none = UI::add(
            card, UI::lbl(QStringLiteral("No buyer for %1 here").arg(qs(Market::price_kind(it))),
                          UI::TINY, UI::DIM));
        none->setObjectName(QStringLiteral("price_") + uid);
        return card;
    }
    // Both figures are for one unit. The first is what the line offers, the second is the base
    // that price_note() and the colour compare it with.
    const int64_t price = game.market.sale_price(it);
    const int64_t base = game.market.item_price(it);
    // Green marks only a price above the base. An equal and a lower price share the usual colour,
    // and the note tells those two apart.
    Label* line = UI::add(
        card, UI::lbl(QStringLiteral("%1 cr each%2").arg(price).arg(qs(price_note(price, base))),
                      UI::SMALL, price > base ? UI::GREEN : UI::ACCENT));
    line->setObjectName(QStringLiteral("price_") + uid);

    QWidget* row = UI::hbox(card, 8);
    Button* one = UI::add(row, UI::btn(
                                   QStringLiteral("Sell 1"), [this, id] { _sell_item(id, 1); },
                                   UI::TINY, UI::BUTTON_SLIM));
    one->setObjectName(QStringLiteral("sell1_") + uid);
    UI::expand(one);
    // For a single item "Sell 1" already sells everything. The count is copied into the press, so
    // it asks for the number this card was built with.
    if (it.count > 1) {
        const int count = it.count;
        Button* all = UI::add(
            row, UI::btn(
                     QStringLiteral("Sell all"), [this, id, count] { _sell_item(id, count); },
                     UI::TINY, UI::BUTTON_SLIM));
        all->setObjectName(QStringLiteral("sellall_") + uid);
        UI::expand(all);
    }
    return card;
}

// Decides whether a sale may go ahead at once. With an equipped stack of 3, selling 1 passes
// straight through because 1 < 3, while selling all 3 asks first.
void MarketTab::_sell_item(const std::string& id, int n) {
    const Item* it = game.items.find(id);
    // Selling what the player wears or wields, down to the last one, leaves its slot empty: the
    // only weapon goes with one tap otherwise. Anything else sells at once.
    if (!it || !game.gear.is_equipped(id) || n < it->count) {
        // An id that finds no item also comes this way, before anything reads through the null
        // pointer, and the market's Result supplies the message for the player.
        _done(game.market.sell_item(id, n));
        return;
    }
    // The confirming button is pressed after this method has returned, so it holds its own id and
    // n and does not touch the item pointer.
    const QString name = qs(it->name);
    shell().dialog(QStringLiteral("Sell your %1?").arg(name),
                   QStringLiteral("%1 is equipped. Selling it leaves its slot empty until you "
                                  "equip something else.")
                       .arg(name),
                   {{n == 1 ? QStringLiteral("Sell 1") : QStringLiteral("Sell %1").arg(n),
                     [this, id, n] { _done(game.market.sell_item(id, n)); }, true}});
}

// ---------------------------------------------------------------- selling resources

void MarketTab::_build_resources(QWidget* list) {
    // Zero or less means that nobody here takes raw resources, and the section ends with a hint.
    // Otherwise it is a fraction of the broker price: 0.85 is shown as 85%.
    const double rm = game.market.resource_mult();
    if (rm <= 0.0) {
        Label* none = UI::add(list, UI::lbl(QStringLiteral("Nobody here deals in raw resources. "
                                                           "Cities have a Commodities Broker; "
                                                           "villages have General Traders."),
                                            UI::SMALL, UI::DIM, true));
        none->setObjectName(QStringLiteral("no_resource_buyer"));
        return;
    }
    Label* rate = UI::add(list, UI::kicker(QStringLiteral("Resources sell at %1% of broker price "
                                                          "here")
                                               .arg(round_int(rm * 100.0)) +
                                           dot() + QStringLiteral("price scales with OQ")));
    rate->setObjectName(QStringLiteral("resource_rate"));
    rate->set_wrap(true);
    const std::vector<std::string> stacks = game.world.sorted_stacks();
    if (stacks.empty()) {
        UI::add(list, UI::lbl(QStringLiteral("No resources in stores."), UI::SMALL, UI::DIM, true));
        return;
    }
    const DB& db = game.db;
    for (const std::string& id : stacks) {
        const ResourceSpawn* sp = game.world.find_spawn(id);
        // A stack whose spawn cannot be found has no name, class or quality to show, so it gets no
        // card.
        if (!sp) continue;
        const int units = game.world.units_of(id);
        auto oq_it = sp->attrs.find("OQ");
        // A resource without an OQ entry counts as 0, both in the text and in the choice of the
        // card's colour.
        const int oq = oq_it == sp->attrs.end() ? 0 : oq_it->second;
        const QString sid = qs(id);
        Panel* card = UI::card(list, GameLook::attr_color(oq));
        card->setObjectName(QStringLiteral("stack_") + sid);
        UI::add(card, UI::lbl(QStringLiteral("%1 [%2]  OQ %3   %4 units")
                                  .arg(qs(sp->name), qs(db.class_name_of(sp->cls)))
                                  .arg(oq)
                                  .arg(cr(units)),
                              UI::SMALL));
        // The price of a unit can be a fraction of a credit, hence the two decimals; only the
        // total on the button below is in whole credits.
        UI::add(card, UI::lbl(qs(strf("%.2f cr/unit", game.market.res_sale_price(id))), UI::SMALL,
                              UI::ACCENT))
            ->setObjectName(QStringLiteral("unit_price_") + sid);

        QWidget* row = UI::hbox(card, 8);
        // Copied for the dialog, which opens on a later press when the spawn pointer may no longer
        // hold.
        const std::string name = sp->name;
        // At exactly 100 units this button would do the same as "Sell all", so it appears from 101
        // units on.
        if (units > 100) {
            Button* b = UI::add(row, UI::btn(
                                         QStringLiteral("Sell 100"),
                                         [this, id] { _done(game.market.sell_resource(id, 100)); },
                                         UI::TINY, UI::BUTTON_SLIM));
            b->setObjectName(QStringLiteral("sell100_") + sid);
            UI::expand(b);
        }
        // Asked of the market for the whole stack instead of multiplied out here, so the caption
        // does not carry the rounding of the two decimals shown above.
        const int64_t total = game.market.resource_sale_total(id, units);
        Button* all = UI::add(
            row, UI::btn(
                     QStringLiteral("Sell all (%1 cr)").arg(total),
                     [this, id, name, units] {
                         // The question comes up on the press, and the sale happens only on the
                         // second button. Both use the units counted when the card was built, so
                         // the amount sold is the amount the player was asked about, even if more
                         // has come in since.
                         shell().dialog(
                             QStringLiteral("Sell all %1?").arg(qs(name)),
                             QStringLiteral(
                                 "If this resource has despawned you can never get more of it."),
                             {{QStringLiteral("Sell %1 units").arg(units), [this, id, units] {
                                   _done(game.market.sell_resource(id, units));
                               }}});
                     },
                     UI::TINY, UI::BUTTON_SLIM));
        all->setObjectName(QStringLiteral("sellallres_") + sid);
        UI::expand(all);
    }
}

// ---------------------------------------------------------------- buying

void MarketTab::_build_buy(QWidget* list) {
    const DB& db = game.db;
    // The keys of everything on sale here. They decide what is built below: a button is made only
    // for a key found in this list.
    const std::vector<std::string> stock = game.market.shop_here();
    if (stock.empty()) {
        UI::add(list,
                UI::lbl(QStringLiteral("No vendor here sells gear. Cities have an Outfitter and "
                                       "a Shipwright."),
                        UI::SMALL, UI::DIM, true))
            ->setObjectName(QStringLiteral("no_gear"));
        return;
    }
    auto stocked = [&](const std::string& key) {
        return std::find(stock.begin(), stock.end(), key) != stock.end();
    };
    // Whether a purchase can go ahead (free buying, credits) is the market's to say.
    auto buy_btn = [&](QWidget* card, const QString& text, const std::string& key,
                       const Market::Quote& q, std::function<void()> action) {
        // Expanding, so that a long caption wraps on a narrow screen rather than widening it:
        // the price at its end stays in view.
        Button* b = UI::btn(text, std::move(action), UI::SMALL, UI::BUTTON_CARD);
        b->set_wrap(true);
        UI::add(card, UI::expand(b));
        b->setObjectName(QStringLiteral("buy_") + qs(key));
        // A purchase that cannot go ahead keeps its button, disabled, so the player can still read
        // the price.
        b->setEnabled(q.can_buy);
        return b;
    };
    // at() throws for a key without a row. The calls below ask only for stocked keys, so each
    // stocked key named there needs its row in BASIC_GEAR.
    auto gear = [&](const std::string& key) -> const BasicGear& { return db.BASIC_GEAR.at(key); };

    // One key with the prefix is enough for the card. Its buttons then follow TOOL_ORDER and not
    // the order of the stock, by joining the prefix to each tool and looking for the result.
    if (std::any_of(stock.begin(), stock.end(),
                    [](const std::string& k) { return k.starts_with(Market::HARVESTER_PREFIX); })) {
        Panel* card = UI::card(list, UI::ACCENT);
        card->setObjectName(QStringLiteral("card_harvesters"));
        UI::add(card, UI::kicker(QStringLiteral("Harvesters"), UI::ACCENT));
        const auto& basic = Harvesting::BASIC_HARVESTER;
        dim_line(card, QStringLiteral("BER %1, hopper %2. Crafted ones (%3) can be far better.")
                           .arg(basic.ber)
                           .arg(basic.hopper_cap)
                           .arg(GameLook::taught_by(db, "harv_mineral")));
        for (const std::string& tool : db.TOOL_ORDER) {
            const std::string key = std::string(Market::HARVESTER_PREFIX) + tool;
            if (!stocked(key)) continue;
            // A single quote supplies both the price in the caption and the enabled state of the
            // button.
            const Market::Quote q = game.market.quote(key);
            buy_btn(
                card,
                QStringLiteral("%1  -  %2 cr").arg(qs(db.TOOLS.at(tool).harvester), cr(q.price)),
                key, q, [this, tool] { _done(game.market.buy_basic_harvester(tool)); });
        }
    }

    if (stocked("carbine") || stocked("stim")) {
        Panel* card = UI::card(list, UI::RED);
        card->setObjectName(QStringLiteral("card_hunting"));
        UI::add(card, UI::kicker(QStringLiteral("Hunting supplies"), UI::RED));
        if (stocked("carbine")) {
            const BasicGear& g = gear("carbine");
            buy_btn(card,
                    QStringLiteral("%1 (%2-%3 dmg)  -  %4 cr")
                        .arg(qs(g.item.name))
                        .arg(g.item.wmin)
                        .arg(g.item.wmax)
                        .arg(cr(g.price)),
                    "carbine", game.market.quote("carbine"),
                    [this] { _done(game.market.buy_gear("carbine")); });
        }
        for (const char* key : {"club", "pistol"}) {
            if (!stocked(key)) continue;
            const BasicGear& g = gear(key);
            // The button's action outlives this loop, so it gets a string of its own.
            const std::string k = key;
            buy_btn(card,
                    QStringLiteral("%1 (%2-%3, %4)  -  %5 cr")
                        .arg(qs(g.item.name))
                        .arg(g.item.wmin)
                        .arg(g.item.wmax)
                        .arg(qs(db.weapon_type_text(g.item.dtype.name(), g.item.quals)))
                        .arg(cr(g.price)),
                    k, game.market.quote(k), [this, k] { _done(game.market.buy_gear(k)); });
        }
        if (stocked("stim")) {
            const BasicGear& g = gear("stim");
            // Quoted for the five that one press buys, so price and enabled state are those of the
            // pack and not of a single stim. The 5 here, the x5 in the caption and the 5 given to
            // buy_gear() have to change together.
            const Market::Quote five = game.market.quote("stim", 5);
            buy_btn(card,
                    QStringLiteral("%1 x5 (heals %2)  -  %3 cr")
                        .arg(qs(g.item.name))
                        .arg(g.item.heal)
                        .arg(five.price),
                    "stim", five, [this] { _done(game.market.buy_gear("stim", 5)); });
        }
    }

    if (stocked("factory")) {
        Panel* card = UI::card(list, UI::TEAL);
        card->setObjectName(QStringLiteral("card_factory"));
        UI::add(card, UI::kicker(QStringLiteral("Shipwright's Office"), UI::TEAL));
        dim_line(card,
                 QStringLiteral("Commission a factory: mass-produces any item from a blueprint, "
                                "pulling materials from your stores. Runs while you're away."));
        const Market::Quote q = game.market.quote(Market::FACTORY_KEY);
        // buy_btn() returns its button so that it can be accented here. This is the one purchase
        // on the page that goes to game.factories and not to game.market.
        UI::accent(buy_btn(card, QStringLiteral("Build Factory  -  %1 cr").arg(cr(q.price)),
                           Market::FACTORY_KEY, q,
                           [this] { _done(game.factories.buy_factory()); }));
    }

    if (stocked("starfighter") || stocked("torpedo")) {
        Panel* card = UI::card(list, UI::CYAN);
        card->setObjectName(QStringLiteral("card_ships"));
        UI::add(card, UI::kicker(QStringLiteral("Starships"), UI::CYAN));
        dim_line(card,
                 QStringLiteral("Fly missions from Hunt > Space. Shipwrights build far better "
                                "ships."));
        if (stocked("starfighter")) {
            const BasicGear& g = gear("starfighter");
            buy_btn(card, QStringLiteral("%1  -  %2 cr").arg(qs(g.item.name), cr(g.price)),
                    "starfighter", game.market.quote("starfighter"),
                    [this] { _done(game.market.buy_gear("starfighter")); });
        }
        if (stocked("torpedo")) {
            const BasicGear& g = gear("torpedo");
            // Sold five at a time like the stims, so this quote too covers the whole pack.
            const Market::Quote five = game.market.quote("torpedo", 5);
            buy_btn(card, QStringLiteral("%1 x5  -  %2 cr").arg(qs(g.item.name), cr(five.price)),
                    "torpedo", five, [this] { _done(game.market.buy_gear("torpedo", 5)); });
        }
    }

    // The cards above name their keys, while armor is recognised by the kind in its gear row, so a
    // new piece of armor in the stock shows up without a change here. Keys without a row are
    // passed over. Collecting them first shows whether the card is needed at all.
    std::vector<std::string> armor;
    for (const std::string& key : stock) {
        auto row = db.BASIC_GEAR.find(key);
        if (row != db.BASIC_GEAR.end() && row->second.item.kind == ItemKind::armor)
            armor.push_back(key);
    }
    if (!armor.empty()) {
        Panel* card = UI::card(list, GameLook::ARMOR_BLUE);
        card->setObjectName(QStringLiteral("card_work_gear"));
        UI::add(card, UI::kicker(QStringLiteral("Armorer: work gear"), GameLook::ARMOR_BLUE));
        dim_line(card, QStringLiteral("Cheap starter pieces for empty slots. Crafted armor is much "
                                      "better."));
        for (const std::string& key : armor) {
            const BasicGear& g = gear(key);
            // Made only to get the text of its stats; the purchase itself goes by key.
            const Item piece = game.market.make_basic_gear(key);
            buy_btn(
                card,
                QStringLiteral("%1 (%2)  -  %3 cr")
                    .arg(qs(g.item.name), qs(game.crafting.item_stats_text(piece)), cr(g.price)),
                key, game.market.quote(key), [this, key] { _done(game.market.buy_gear(key)); });
        }
    }
}

// ---------------------------------------------------------------- demand

namespace {

// How a schematic's demand moved over the last rolls: a sparkline, and "rising" or "falling" by
// the last roll against the one before.
void add_demand_trend(const Game& game, QWidget* row, const std::string& id) {
    const std::vector<double> trend = game.stats.demand_trend(id, 12);
    // Only the sign counts. It picks the colour and the word alike, and zero gives a dim line with
    // an empty label.
    const int dir = game.stats.demand_direction(id);
    auto* spark = UI::add(row, new Sparkline(QStringLiteral("Demand over the last rolls")));
    spark->setObjectName(QStringLiteral("demand_trend_") + QString::fromStdString(id));
    spark->setFixedWidth(UI::px(110));
    spark->set_values(trend, dir > 0 ? UI::GREEN : dir < 0 ? UI::RED : UI::DIM);
    Label* word = UI::add(row, UI::lbl(dir > 0   ? QStringLiteral("rising")
                                       : dir < 0 ? QStringLiteral("falling")
                                                 : QString(),
                                       UI::TINY, dir > 0 ? UI::GREEN : UI::RED));
    word->setObjectName(QStringLiteral("demand_dir_") + QString::fromStdString(id));
    // The label keeps this width even when it is empty, so the sparklines and values stand in line
    // from row to row.
    word->setMinimumWidth(UI::px(66));
}

}  // namespace

void MarketTab::_build_demand(QWidget* list) {
    // Both times are on the game's clock, and the difference goes through real_seconds() to show
    // what the player has to wait. The lower bound of zero keeps a passed deadline from showing as
    // a negative time.
    const double left = std::max(0.0, game.state().demand_until - game.gt());
    QWidget* head =
        UI::header(list, QStringLiteral("Galactic demand"),
                   QStringLiteral("shifts in %1").arg(qs(Game::fmt_time(game.real_seconds(left)))));
    head->setObjectName(QStringLiteral("demand_header"));
    UI::header_action(head, QStringLiteral("Statistics"), [this] {
        shell().open_statistics();
    })->setObjectName(QStringLiteral("market_statistics"));
    const auto board = game.market.demand_board();
    for (const auto& [id, d] : board) {
        QWidget* row = UI::hbox(list, 10);
        row->setObjectName(QStringLiteral("demand_") + qs(id));
        // The name takes all the spare width, which pushes the trend and the value to the right
        // edge of the row.
        UI::add(row, UI::expand(UI::lbl(qs(game.db.schem(id).name), UI::SMALL)), 1);
        add_demand_trend(game, row, id);
        // High starts at exactly 1.15 and low just under 0.9. In between the colour stays plain,
        // so x1.14 and x0.90 are both unmarked.
        const QColor c = d >= 1.15 ? UI::GREEN : d < 0.9 ? UI::RED : UI::TEXT;
        Label* v = UI::add(row, UI::lbl(qs(strf("x%.2f", d)), UI::SMALL, c));
        v->setObjectName(QStringLiteral("demand_value_") + qs(id));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}
