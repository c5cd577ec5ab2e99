/*
 * Builds the Hunt tab's list from the current game state and turns its buttons into game actions.
 * `build` draws the Ground and Space switch, then either the mission list or the status card
 * followed by the town or the nearby creatures. Engage buttons go through `engage`, which may ask
 * first, to `HuntTab::start_fight`; the gear buttons open pickers that equip or unequip through
 * `game.gear`. Between builds the page keeps just the chosen side and the pool widgets, which
 * `_build_status` must create before `fill_pools` can write Health and Action into them.
 */
#include "screens/hunt_list_page.h"

#include <QBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "kit/game_look.h"
#include "kit/icon.h"
#include "kit/shell.h"
#include "kit/ui.h"
#include "model/game.h"
#include "screens/creature_art.h"
#include "screens/hunt_tab.h"
#include "screens/space/mission_list.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Formats as printf does, so a std::string must be passed as c_str() and a 64-bit value cast to
// match %lld. The result is cut at 319 bytes; long names share that room with the rest of the
// text.
QString qsf(const char* fmt, auto... args) {
    char buf[320];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return QString::fromUtf8(buf);
}

// Drops the fraction instead of rounding, so 49.9 Health shows as 49 and never looks higher than
// it is.
int whole(double v) {
    return static_cast<int>(std::trunc(v));
}

const QString DOT = QString::fromUtf8("  \xC2\xB7  ");

}  // namespace

HuntListPage::HuntListPage(HuntTab& tab) : _tab(tab), game(tab.game) {}

// The side is stored before the refresh, because the rebuilt list reads `_space` to decide what to
// draw.
void HuntListPage::choose_space(bool space) {
    _space = space;
    _tab.refresh();
}

// Runs on each rebuild of the list. `HuntTab::build` calls `forget_widgets` first, so the pools
// start blank here and are set again only when the ground side is drawn.
void HuntListPage::build(QWidget* list) {
    Button* ground = UI::btn(
        QStringLiteral("Ground"), [this] { choose_space(false); }, UI::SMALL, UI::BUTTON_PAGE);
    Button* space = UI::btn(
        QStringLiteral("Space"), [this] { choose_space(true); }, UI::SMALL, UI::BUTTON_PAGE);
    ground->setObjectName(QStringLiteral("side_ground"));
    space->setObjectName(QStringLiteral("side_space"));
    UI::selected(_space ? space : ground, true);
    HuntWidgets::even_row(list, {ground, space});
    // The space side has no status card, so it returns before any pool widget is made and skips
    // the closing `fill_pools`.
    if (_space) {
        _build_space(list);
        return;
    }

    _build_status(list);
    if (game.world.settlement_here()) {
        _build_town(list);
    } else {
        // Out of town the nearest settlement names the grounds and gives their level band. With no
        // such settlement `near.st` is null and just that line is left out; the creatures and
        // buttons below still appear.
        const World::NearestSettlement near =
            game.world.nearest_settlement(game.world.planet(), game.world.pos());
        QWidget* head = UI::hbox(list, 10);
        QWidget* words = UI::vbox(head, 2);
        UI::add(words, UI::lbl(QStringLiteral("Creatures nearby"), 28, UI::ACCENT));
        if (near.st) {
            UI::add(words, UI::lbl(qs(near.st->name) + QStringLiteral(" grounds") + DOT +
                                       qs(game.world.band_text(*near.st)) + DOT +
                                       QStringLiteral("deeper = tougher"),
                                   UI::TINY, UI::DIM, true));
        }
        UI::expand(words);
        Button* deeper = UI::add(
            head, UI::btn(
                      QStringLiteral("Go deeper"), [this] { _tab.toast(game.hunting.move_on()); },
                      UI::SMALL, UI::BUTTON_PAGE));
        deeper->setObjectName(QStringLiteral("go_deeper"));
        UI::accent(deeper, UI::ACCENT);
        for (const Creature& c : game.hunting.creatures_here()) _build_creature(list, c);
        Button* map =
            UI::add(list, UI::btn(
                              QStringLiteral("Map / return to town"),
                              [this] { _tab.shell().open_map(); }, UI::SMALL, UI::BUTTON_PAGE));
        map->setObjectName(QStringLiteral("open_map"));
    }
    UI::add(list, UI::lbl(QStringLiteral("Kill a creature, then harvest ONE of meat, hide or bone "
                                         "from its corpse. Yield grows with creature level and "
                                         "your Hunter level. Creature resources rotate like any "
                                         "other spawn."),
                          UI::TINY, UI::DIM, true));
    // The status card was made with empty texts and bars at zero. Filling them here shows the
    // right values at once instead of at the next `HuntTab::tick`, which calls the same method
    // while the list is open.
    fill_pools();
}

// Draws the Hunter level, the pools, one line for each kind of gear and the counts. Apart from the
// pools, the texts are fixed when the card is built, so a change of gear shows only after a
// rebuild.
void HuntListPage::_build_status(QWidget* parent) {
    Panel* card = UI::card(parent, UI::darkened(UI::TEAL, 0.3));
    card->setObjectName(QStringLiteral("status_card"));
    QWidget* top = UI::hbox(card, 10);
    UI::add(top, UI::lbl(qsf("Hunter L%d", game.hunt_level()), 26, UI::TEAL));
    const int64_t xp = game.state().hunt_xp;
    // A negative result means there is no further level, and the card then shows MAX in place of
    // the xp count.
    const int next = Game::next_level_xp(xp);
    UI::add(top,
            UI::expand(HuntWidgets::right_aligned(
                UI::lbl(next < 0 ? QStringLiteral("MAX") : qsf("%lld / %d xp", (long long)xp, next),
                        UI::SMALL, UI::DIM))),
            1);

    // These four are created blank and kept in `_pools`, so that `fill_pools` can update them
    // again and again without rebuilding the card.
    _pools.hp_text = UI::add(card, UI::lbl({}, UI::SMALL));
    _pools.hp_bar = UI::add(card, UI::stat_bar(0, -1, UI::RED, 14));
    _pools.ap_text = UI::add(card, UI::lbl({}, UI::SMALL));
    _pools.ap_bar = UI::add(card, UI::stat_bar(0, -1, UI::ACCENT, 14));

    // One gear line: its title and stats on the left, its button on the right. The buttons
    // share one width, so that they stand in a column.
    std::vector<Button*> gear_buttons;
    // Captures by reference, which works because it is called only inside this method while `card`
    // and `gear_buttons` exist. The action it is given lives on in the button, so that one must
    // hold copies of what it needs, as the slot loop below does.
    auto gear_line = [&](const QString& title, const QString& stats, const QString& button,
                         const QString& name, std::function<void()> action) {
        QWidget* row = UI::hbox(card, 10);
        QWidget* words = UI::vbox(row, 2);
        UI::add(words, UI::lbl(title, UI::SMALL, UI::TEXT, true));
        if (!stats.isEmpty()) UI::add(words, UI::lbl(stats, UI::TINY, UI::DIM, true));
        UI::expand(words);
        Button* b = UI::add(row, UI::btn(button, std::move(action), UI::TINY, UI::BUTTON_ROW));
        b->setObjectName(name);
        gear_buttons.push_back(b);
    };

    // An empty uid marks the lack of a real weapon. The name still comes from the returned item,
    // but its stats are replaced by the fixed 5-10 damage and a hint.
    const Item w = game.gear.weapon();
    gear_line(QStringLiteral("Weapon: ") + qs(w.name),
              w.uid.empty() ? QStringLiteral("Dmg 5-10 (find a weapon!)")
                            : qs(game.crafting.item_stats_text(w)),
              QStringLiteral("Change"), QStringLiteral("change_weapon"),
              [this] { open_gear_picker("weapon"); });
    gear_line(qsf("Armor: %d/6 pieces", int(game.gear.worn_armor().size())),
              HuntWidgets::armor_summary(game), QStringLiteral("Armor"),
              QStringLiteral("open_armor"), [this] { open_armor(); });
    for (const char* slot : {"scanner", "vehicle"}) {
        // `slot` is a C string, so it is compared through std::string; a plain == between two char
        // pointers would compare addresses, not letters.
        const Item it = slot == std::string("scanner") ? game.gear.scanner() : game.gear.vehicle();
        const QString word = HuntWidgets::capitalised(slot);
        gear_line(word + QStringLiteral(": ") + (it.empty() ? QStringLiteral("none") : qs(it.name)),
                  it.empty() ? QString() : qs(game.crafting.item_stats_text(it)),
                  QStringLiteral("Change"), QStringLiteral("change_") + QString::fromLatin1(slot),
                  [this, s = std::string(slot)] { open_gear_picker(s); });
    }
    // The width can be found only after all gear lines exist. Each button then gets the widest
    // size hint as its minimum: with hints of 70, 90 and 80, all become at least 90 wide.
    int widest = 0;
    for (Button* b : gear_buttons) widest = std::max(widest, b->sizeHint().width());
    for (Button* b : gear_buttons) b->setMinimumWidth(widest);
    Label* counts =
        UI::add(card, UI::lbl(qsf("Stimpacks x%d   Food x%d   Kills %d",
                                  game.gear.consumable_count(ItemKind::medicine),
                                  game.gear.consumable_count(ItemKind::food), game.state().kills),
                              UI::TINY, UI::DIM));
    counts->setObjectName(QStringLiteral("status_counts"));
}

// Needs the player to be inside a settlement, since `here` is used without a test. `build` calls
// this only after checking `settlement_here`.
void HuntListPage::_build_town(QWidget* parent) {
    const Settlement* here = game.world.settlement_here();
    Panel* town = UI::card(parent, UI::TEAL);
    town->setObjectName(QStringLiteral("town_card"));
    UI::add(town, UI::kicker(QStringLiteral("In town"), UI::TEAL));
    UI::add(town, UI::lbl(qs(here->name), 28));
    UI::add(town, UI::lbl(qsf("Wild creatures keep clear of settlements. The grounds around %s "
                              "hold %s creatures, tougher the farther you roam.",
                              here->name.c_str(), game.world.band_text(*here).c_str()),
                          UI::TINY, UI::DIM, true));
    Button* out = UI::add(
        town, UI::btn(
                  QStringLiteral("Head out to the hunting grounds"),
                  [this] { _tab.toast(game.hunting.head_out()); }, UI::SMALL, UI::BUTTON_WIDE));
    out->setObjectName(QStringLiteral("head_out"));
    UI::accent(out, UI::GREEN);

    Panel* grounds = UI::card(parent);
    grounds->setObjectName(QStringLiteral("grounds_card"));
    // Starts as the planet's key and is replaced by the display name when the table has an entry,
    // so an unlisted planet shows its key. The settlement lookup below needs the key again and
    // asks the world for it anew.
    std::string planet_name = game.world.planet();
    if (auto it = game.db.PLANETS.find(planet_name); it != game.db.PLANETS.end())
        planet_name = it->second.name;
    UI::add(grounds,
            UI::kicker(QStringLiteral("Hunting grounds on ") + qs(planet_name), UI::ACCENT));
    if (auto it = game.db.SETTLEMENTS.find(game.world.planet()); it != game.db.SETTLEMENTS.end()) {
        for (const Settlement& st : it->second) {
            QWidget* row = UI::hbox(grounds, 10);
            UI::add(row, UI::expand(UI::lbl(qs(st.name), UI::SMALL)), 1);
            // The danger of a ground is judged by the low end of its band against the Hunter
            // level. A band starting at 10 gives a Hunter of level 7 a gap of 3; the colour and
            // the word added below come from that same gap, so they agree.
            Label* band =
                UI::add(row, HuntWidgets::right_aligned(
                                 UI::lbl(qs(game.world.band_text(st)), UI::SMALL,
                                         HuntWidgets::gap_color(st.band[0] - game.hunt_level()))));
            band->setObjectName(QStringLiteral("band_") + qs(st.id));
            band->setText(band->text() + QStringLiteral("  ") +
                          GameLook::gap_word(st.band[0] - game.hunt_level()));
        }
    }
    UI::add(grounds, UI::btn(
                         QStringLiteral("Open map"), [this] { _tab.shell().open_map(); }, UI::SMALL,
                         UI::BUTTON_CARD));
}

// Draws one card from the creature's own level and position plus its computed stats. The widget
// names end in the creature's id, which keeps the cards apart when several of one species are
// near.
void HuntListPage::_build_creature(QWidget* parent, const Creature& c) {
    const CreatureStats st = game.hunting.creature_stats(c);
    const auto sp_it = game.db.SPECIES.find(c.species);
    const Species* sp = sp_it == game.db.SPECIES.end() ? nullptr : &sp_it->second;
    // An elite counts as three levels higher than it is. A level 5 elite against a Hunter of level
    // 6 gives 5 + 3 - 6 = 2, while a plain one gives -1. The danger word in the tags repeats this
    // sum and must change together with it.
    const QColor colour = HuntWidgets::gap_color(c.lvl + (st.elite ? 3 : 0) - game.hunt_level());

    Panel* card = UI::card(parent, UI::darkened(colour, 0.45));
    card->setObjectName(QStringLiteral("creature_") + qs(c.id));
    QWidget* row = UI::hbox(card, 12);
    auto* art = UI::add(row, new CreatureArt(game.db));
    art->setObjectName(QStringLiteral("art_") + qs(c.id));
    art->set_species(c.species);
    // Keeps the picture at the top of the row when the text beside it grows taller. The cast
    // relies on `UI::hbox` giving the row a box layout.
    static_cast<QBoxLayout*>(row->layout())->setAlignment(art, Qt::AlignTop);
    QWidget* col = UI::vbox(row, 4);
    UI::expand(col);

    Label* title = UI::add(col, UI::lbl(qsf("%s  L%d", st.name.c_str(), c.lvl), 26, colour));
    title->setObjectName(QStringLiteral("title_") + qs(c.id));
    QStringList tags;
    if (st.elite) tags << QStringLiteral("ELITE");
    tags << (st.aggro ? QStringLiteral("Aggressive") : QStringLiteral("Passive"));
    // The danger in words beside the colour the card is drawn in.
    tags.prepend(GameLook::gap_word(c.lvl + (st.elite ? 3 : 0) - game.hunt_level()));
    const Vec2 me = game.world.pos();
    // Points from the player to the creature; the other way round, the compass would name the
    // opposite direction. An offset of 30 and 40 gives a distance of 50 m.
    const Vec2 d{c.x - me.x, c.y - me.y};
    tags << qsf("%dm %s", whole(std::hypot(d.x, d.y)), Game::compass(d).c_str());
    UI::add(col,
            UI::lbl(tags.join(QStringLiteral("  ")), UI::TINY, st.aggro ? UI::RED : UI::DIM, true));
    // A species missing from the table has no known drops, so the line is left out while the rest
    // of the card is still drawn.
    if (sp) {
        QStringList drops;
        for (const SpeciesDrop& dr : sp->drops) drops << qs(game.db.class_name_of(dr.cls));
        UI::add(col, UI::lbl(drops.join(QStringLiteral(", ")), UI::TINY, UI::DIM, true));
    }

    // The multiplier decides the list: a damage type at 1.5 goes under Weak, one at 0.6 under
    // Resists. A type without an entry of its own is shown by its key.
    QStringList weak, resist;
    if (auto it = game.db.SPECIES_RESIST.find(c.species); it != game.db.SPECIES_RESIST.end()) {
        for (const auto& [dtype, mult] : it->second) {
            auto dt = game.db.DAMAGE_TYPES.find(dtype);
            const QString name = dt == game.db.DAMAGE_TYPES.end() ? qs(dtype) : qs(dt->second.name);
            (mult > 1.0 ? weak : resist) << name;
        }
    }
    // Looks up how the species takes the damage type of the weapon now in hand. A multiplier above
    // 1 colours the line green, one below 1 uses the accent colour, and exactly 1 keeps the normal
    // text colour.
    const Item w = game.gear.weapon();
    const std::string my_type(game.gear.weapon_dtype(w).name());
    const double mine = game.db.resist(c.species, my_type);
    QStringList parts;
    if (!weak.isEmpty()) parts << QStringLiteral("Weak: ") + weak.join(QStringLiteral(", "));
    if (!resist.isEmpty()) parts << QStringLiteral("Resists: ") + resist.join(QStringLiteral(", "));
    auto dt = game.db.DAMAGE_TYPES.find(my_type);
    parts << qsf("Your %s x%.2f",
                 dt == game.db.DAMAGE_TYPES.end() ? "Blunt" : dt->second.name.c_str(), mine);
    Label* res = UI::add(col, UI::lbl(parts.join(DOT), UI::TINY,
                                      mine > 1.0   ? UI::GREEN
                                      : mine < 1.0 ? UI::ACCENT
                                                   : UI::TEXT,
                                      true));
    res->setObjectName(QStringLiteral("resist_") + qs(c.id));

    // The button keeps a copy of the id instead of the creature, because the click comes long
    // after this call and the creature may be gone by then; `engage` looks it up afresh.
    const std::string id = c.id;
    Button* eng = UI::add(col, UI::btn(
                                   qsf("Engage  (HP %d)", whole(st.hp)), [this, id] { engage(id); },
                                   UI::SMALL, UI::BUTTON_CARD));
    eng->setObjectName(QStringLiteral("engage_") + qs(c.id));
    UI::accent(eng, colour);
}

// The mission list brings its own content and gets a callback, so that choosing a ship goes
// through the same gear picker as the ground gear.
void HuntListPage::_build_space(QWidget* parent) {
    UI::add(parent, new MissionList(game, _tab.shell(), [this] { open_gear_picker("ship"); }));
}

// Called by the Engage buttons. Both ways out end in `start_fight`, which looks for the creature
// once more, so one that vanishes while the question is open starts no fight.
void HuntListPage::engage(const std::string& creature_id) {
    const Creature* c = game.hunting.find_creature(creature_id);
    if (!c) return;
    const double hp = game.state().player.hp, max_hp = game.gear.max_hp();
    // The limit is a quarter of the maximum, itself not included: with 200 Health at most, 49.9
    // brings up the question and 50 starts the fight. "Fight anyway" calls `start_fight` directly,
    // since going through `engage` would ask again.
    if (hp < 0.25 * max_hp) {
        _tab.shell().dialog(
            QStringLiteral("You're badly hurt"),
            qsf("Health is low (%d / %d). Rest a bit (Health regenerates over time) "
                "or use a stimpack first.",
                whole(hp), whole(max_hp)),
            {{QStringLiteral("Fight anyway"), [this, id = creature_id] { _tab.start_fight(id); }}});
        return;
    }
    _tab.start_fight(creature_id);
}

// Lists the stored items of one kind and equips the chosen one. `slot` serves as the key in the
// equip table, as the kind to filter by and as a word in the texts, so it must be spelled exactly
// as the kind's name.
void HuntListPage::open_gear_picker(const std::string& slot) {
    const QString word = qs(slot);
    // Uses find because a slot that was never filled may have no entry; the uid is then empty.
    const std::string worn = [&] {
        auto it = game.state().equip.find(slot);
        return it == game.state().equip.end() ? std::string() : it->second;
    }();
    std::vector<PickOption> options;
    bool wearing = false;
    for (const Item& it : game.state().items) {
        if (it.kind.name() != slot) continue;  // these slots bear the name of their kind
        const bool on = it.uid == worn;
        // Stays true once the worn item has been met, so "Unequip" is offered only when the worn
        // uid belongs to an item in this list.
        wearing = wearing || on;
        // Quality is a fraction shown in percent and rounded: 0.876 becomes Q88. The uid is the
        // value the picker hands back, and the last field marks the worn item.
        options.push_back({qsf("%s%s  Q%d\n", it.name.c_str(), on ? "  (equipped)" : "",
                               int(std::lround(it.quality * 100))) +
                               qs(game.crafting.item_stats_text(it)),
                           qs(it.uid), on});
    }
    // A weapon can be swapped but not taken off here. For the other slots the empty value stands
    // for "Unequip", which the callback below tells apart from a real uid.
    if (slot != "weapon" && wearing)
        options.push_back({QStringLiteral("Unequip ") + word, QString()});
    _tab.shell().pick(
        QStringLiteral("Equip ") + word, options,
        [this, slot](const QVariant& v) {
            // Runs when a choice is made, after this method has returned, which is why `slot` is
            // captured by value. Equipping gives a text to show; unequipping is silent.
            const std::string uid = v.toString().toStdString();
            if (uid.empty()) {
                game.gear.unequip(slot);
            } else {
                _tab.toast(game.gear.equip(uid));
            }
        },
        qsf("No %s in stores. Craft one (Craft tab) or buy one in Market.", slot.c_str()));
}

// Shows one card for each armor slot, worn or not. It is drawn from the gear as it stands, so the
// picker opens it again after a choice to show the new state.
void HuntListPage::open_armor() {
    QWidget* stack = _tab.shell().open_modal(QStringLiteral("Armor"));
    // Without a modal to fill there is nothing to build, and the widgets below would have no
    // parent.
    if (!stack) return;
    Panel* summary = UI::card(stack, GameLook::ARMOR_BLUE);
    UI::add(summary, UI::lbl(HuntWidgets::armor_summary(game), UI::SMALL, UI::ACCENT, true));
    UI::add(summary, UI::lbl(QStringLiteral("Pieces stack: each one blocks a share of what gets "
                                            "past the others (max 85%). Helmets add hit chance, "
                                            "gloves damage, pants Health, boots trek speed and "
                                            "flee chance."),
                             UI::TINY, UI::DIM, true));
    QWidget* list = UI::scroll(stack);
    for (const std::string& slot : game.db.ARMOR_SLOTS) {
        // A slot without an info entry still gets its card, with the slot's key as its title and
        // the general armor icon.
        const auto info = game.db.ARMOR_SLOT_INFO.find(slot);
        const QString kind_name =
            info == game.db.ARMOR_SLOT_INFO.end() ? qs(slot) : qs(info->second.kind_name);
        const Item piece = game.gear.armor_piece(slot);
        const bool worn = !piece.empty();
        Panel* card = UI::card(list, worn ? GameLook::ARMOR_BLUE : UI::LINE);
        card->setObjectName(QStringLiteral("armor_") + qs(slot));
        QWidget* row = UI::hbox(card, 10);
        // The slot's own icon, blue while a piece is worn there.
        const QString icon =
            info == game.db.ARMOR_SLOT_INFO.end() ? QStringLiteral("armor") : qs(info->second.icon);
        Icon* mark =
            UI::add(row, Icon::make(icon, worn ? GameLook::ARMOR_BLUE : UI::DIM, UI::px(40)));
        mark->setFixedSize(UI::px(40), UI::px(40));
        mark->setObjectName(QStringLiteral("armor_icon_") + qs(slot));
        QWidget* words = UI::vbox(row, 2);
        UI::add(words, UI::kicker(kind_name));
        if (worn) {
            UI::add(words, UI::lbl(qsf("%s  Q%d", piece.name.c_str(),
                                       int(std::lround(piece.quality * 100))),
                                   UI::SMALL));
            UI::add(words,
                    UI::lbl(qs(game.crafting.item_stats_text(piece)), UI::TINY, UI::DIM, true));
        } else {
            UI::add(words, UI::lbl(QStringLiteral("Empty"), UI::SMALL, UI::DIM));
        }
        UI::expand(words);
        // The capture copies the slot's name, so the button does not depend on the loop variable.
        UI::add(row, UI::btn(
                         QStringLiteral("Change"), [this, slot] { open_armor_picker(slot); },
                         UI::TINY, UI::BUTTON_ROW));
    }
}

// Offers the armor that fits one slot. Unlike the other gear, all armor shares a single kind, so
// the pieces are told apart by their own slot field.
void HuntListPage::open_armor_picker(const std::string& slot) {
    const auto info = game.db.ARMOR_SLOT_INFO.find(slot);
    const std::string kind_name =
        info == game.db.ARMOR_SLOT_INFO.end() ? slot : info->second.kind_name;
    const Item worn = game.gear.armor_piece(slot);
    std::vector<PickOption> options;
    for (const Item& it : game.state().items) {
        // A piece with an empty slot field counts as chest armor, so it appears in the chest
        // picker and in no other.
        if (it.kind != ItemKind::armor ||
            (it.slot.empty() ? std::string("chest") : it.slot) != slot)
            continue;
        // Tests that something is worn before comparing uids, so an empty slot marks no piece as
        // equipped.
        const bool on = !worn.empty() && it.uid == worn.uid;
        options.push_back({qsf("%s%s  Q%d\n", it.name.c_str(), on ? "  (equipped)" : "",
                               int(std::lround(it.quality * 100))) +
                               qs(game.crafting.item_stats_text(it)),
                           qs(it.uid), on});
    }
    if (!worn.empty()) options.push_back({QStringLiteral("Unequip"), QString()});
    QString lower = qs(kind_name).toLower();
    _tab.shell().pick(
        qs(kind_name), options,
        [this, slot](const QVariant& v) {
            // An empty value is the "Unequip" choice. Armor is taken off under the key from
            // `armor_key`, not under the bare slot name that the gear picker uses.
            const std::string uid = v.toString().toStdString();
            if (uid.empty())
                game.gear.unequip(game.gear.armor_key(slot));
            else
                _tab.toast(game.gear.equip(uid));
            // Comes after the change, so the reopened Armor screen already shows the new piece or
            // the empty slot.
            open_armor();
        },
        QStringLiteral("No %1 in stores. Craft some in Craft > Armor.").arg(lower));
    // Closed without a choice, the picker goes back to the Armor screen it was opened from.
    _tab.shell().return_to([this] { open_armor(); });
}
