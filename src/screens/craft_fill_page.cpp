/*
 * Lets the player fill the slots of one schematic and assemble it. `open` sets the schematic and
 * autofills the slots; `build` drops choices the stores no longer back, then draws the slots, the
 * ceilings and the Assemble button from what is left. A tap on a slot goes through `choose` to a
 * picker, whose callback writes into `_choices` and refreshes the tab. `_choices` runs parallel to
 * the schematic's slots, index for index, and is shared by the drawing, the pickers and the
 * assembly. `assemble` hands it to the crafting model and then stays, leaves the page or passes
 * the new session on.
 */
#include "screens/craft_fill_page.h"

#include <algorithm>
#include <map>
#include <utility>

#include "kit/game_look.h"
#include "kit/shell.h"
#include "kit/ui.h"
#include "model/formats.h"
#include "model/game.h"
#include "screens/craft_tab.h"
#include "screens/craft_widgets.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The middle dot is two bytes in UTF-8, so the literal has to go through `fromUtf8`; the spaces
// are part of the separator.
const QString DOT = QString::fromUtf8("  \xC2\xB7  ");

}  // namespace

// Both members are references, so the tab and its game have to outlive the page.
CraftFillPage::CraftFillPage(CraftTab& tab) : _tab(tab), game(tab.game) {}

// Sums attribute times weight over all properties of the schematic and divides by the weights
// used. With weights 0.6 and 0.4 on attributes of 500 and 250 the result is (300 + 100) / 1.0 =
// 400. An unknown spawn gives 0.
double CraftFillPage::relevance(const std::string& spawn_id, const std::string& schem_id) const {
    const ResourceSpawn* sp = game.world.find_spawn(spawn_id);
    if (!sp) return 0.0;
    double num = 0.0, den = 0.0;
    for (const SchematicProp& p : game.db.schem(schem_id).props)
        for (const auto& [attr, w] : p.w) {
            auto a = sp->attrs.find(attr);
            // An attribute the stack lacks is left out of both sums, so it does not pull the mean
            // down: with the 250 missing from the example above, the result is 300 / 0.6 = 500.
            if (a == sp->attrs.end()) continue;
            num += w * a->second;
            den += w;
        }
    // When no weight was counted there is nothing to divide by, and the fit is 0.
    return den > 0.0 ? num / den : 0.0;
}

bool CraftFillPage::open(const std::string& id) {
    // An unknown id is turned down before anything changes, so a schematic already taken up keeps
    // its choices.
    if (game.db.schem(id).empty()) return false;
    _schem_id = id;
    // Reads `_schem_id`, so it has to come after the assignment.
    _autofill();
    return true;
}

void CraftFillPage::clear() {
    _schem_id.clear();
    _choices.clear();
}

bool CraftFillPage::_still_on(const std::string& schem) const {
    return _tab.mode() == CraftTab::Mode::fill && _schem_id == schem;
}

void CraftFillPage::_autofill() {
    const Schematic& sc = game.db.schem(_schem_id);
    // One empty choice per slot; the rest of the page relies on both vectors sharing an index.
    _choices.assign(sc.slots.size(), SlotChoice{});
    for (std::size_t i = 0; i < sc.slots.size(); ++i) {
        const SchematicSlot& slot = sc.slots[i];
        if (slot.is_res()) {
            std::string best;
            // Starting below zero lets a stack with a fit of 0 be taken when nothing fits better.
            double best_fit = -1.0;
            for (const std::string& sid : game.world.sorted_stacks(slot.cls, slot.qty)) {
                const double fit = relevance(sid, _schem_id);
                // The strict comparison keeps the first of equally fitting stacks, in the order
                // `sorted_stacks` gives them.
                if (fit > best_fit) {
                    best_fit = fit;
                    best = sid;
                }
            }
            if (!best.empty()) _choices[i] = SlotChoice::res(best);
        } else {
            // One item entry can stand for several units, so its uid is listed once per unit
            // taken: for a quantity of 3, entries A with a count of 2 and B with 5 give A, A, B.
            std::vector<std::string> uids;
            for (const Item& it : game.items.items_of_schem(slot.schem))
                for (int k = 0; k < it.count && static_cast<int>(uids.size()) < slot.qty; ++k)
                    uids.push_back(it.uid);
            // All or nothing: with only 2 units found for a quantity of 3 the slot stays empty
            // instead of half filled.
            if (static_cast<int>(uids.size()) == slot.qty) _choices[i] = SlotChoice::comp(uids);
        }
    }
}

void CraftFillPage::_drop_gone_choices() {
    const Schematic& sc = game.db.schem(_schem_id);
    // Brings the choices back to one per slot, which `_build_slot` needs because it indexes them
    // without a check.
    _choices.resize(sc.slots.size());
    std::map<std::string, int> uses;
    // Units are counted over all slots before any is judged, since slots may draw on the same
    // item.
    for (const SlotChoice& c : _choices)
        for (const std::string& uid : c.uids) ++uses[uid];
    for (SlotChoice& c : _choices) {
        if (c.type == "res") {
            // A stack that has merely run short keeps its place and shows as not covered; only an
            // unknown or used-up one is forgotten.
            if (!game.world.find_spawn(c.spawn) || game.world.units_of(c.spawn) < 1) c = {};
        } else if (c.type == "comp" && !c.uids.empty()) {
            const bool gone =
                std::any_of(c.uids.begin(), c.uids.end(), [&](const std::string& uid) {
                    const Item* it = game.items.find(uid);
                    // With a count of 3 and two slots listing the uid twice each, 4 units are
                    // asked for, so both slots are emptied. The tally is not lowered after the
                    // first one.
                    return !it || it->count < uses[uid];
                });
            if (gone) c = {};
        }
    }
}

bool CraftFillPage::slot_covered(int slot) const {
    const Schematic& sc = game.db.schem(_schem_id);
    // The slot is checked against both vectors, as either may be the shorter one.
    if (slot < 0 || slot >= static_cast<int>(sc.slots.size()) ||
        slot >= static_cast<int>(_choices.size()))
        return false;
    const SchematicSlot& s = sc.slots[static_cast<std::size_t>(slot)];
    const SlotChoice& c = _choices[static_cast<std::size_t>(slot)];
    // Asks for the units held now, so a choice can lose its cover without being changed: 30 units
    // left do not cover a quantity of 40. Other slots using the same stack are not considered.
    if (c.type == "res") return game.world.units_of(c.spawn) >= s.qty;
    if (c.type == "comp") return static_cast<int>(c.uids.size()) >= s.qty;
    return false;
}

void CraftFillPage::build() {
    const DB& db = game.db;
    const Schematic& sc = db.schem(_schem_id);
    // Without a known schematic there is nothing to draw: fill mode is left first, then the tab
    // builds again and this build stops.
    if (sc.empty()) {
        _tab.leave_fill();
        _tab.build();
        return;
    }
    // Has to run before anything below reads the choices, so that slots, ceilings and button agree
    // with the stores.
    _drop_gone_choices();
    const CraftWidgets::Category& cat = CraftWidgets::category_of(db, _schem_id);
    CraftWidgets::back_row(&_tab, qs(sc.name), CraftWidgets::item_icon(db, _schem_id), cat.colour,
                           [this] { _tab.go_back(); });

    // The column is made without a parent and joins the tab's scroll area in the last line, so a
    // return added in between would have to delete it.
    QWidget* list = UI::vbox(nullptr, 10);
    if (!sc.desc.empty()) UI::add(list, UI::lbl(qs(sc.desc), UI::SMALL, UI::TEXT, true));
    if (sc.weapon) _build_weapon_text(list, *sc.weapon);
    const std::string line = db.schem_line(_schem_id);
    CraftWidgets::icon_line(list, CraftWidgets::line_icon(db, line),
                            CraftWidgets::line_colour(db, line),
                            CraftWidgets::line_name(db, line) + DOT +
                                QStringLiteral("%1 experimentation points")
                                    .arg(game.crafting.experiment_points_for(_schem_id)) +
                                DOT + QStringLiteral("+%1 XP").arg(sc.xp),
                            UI::TINY, UI::DIM);

    for (std::size_t i = 0; i < sc.slots.size(); ++i) _build_slot(list, sc, i);
    _build_ceilings(list, sc);

    Button* go = UI::btn(QStringLiteral("Assemble"), [this] { assemble(); });
    go->setObjectName(QStringLiteral("assemble"));
    // Judges the choices as a whole, whereas `slot_covered` looks at one slot alone. The button
    // follows this check, not the colours of the slots.
    go->setEnabled(game.crafting.choices_complete(_schem_id, _choices));
    if (go->isEnabled()) UI::accent(go, UI::GREEN);
    UI::add(list, go);
    UI::add(_tab.make_scroll(&_tab), list);
}

// Class and type ids missing from the tables are shown as they are, without a description; unknown
// qualifiers are skipped, and an unknown damage type turns the text dim.
void CraftFillPage::_build_weapon_text(QWidget* list, const WeaponBlock& w) {
    const DB& db = game.db;
    auto cls = db.WEAPON_CLASSES.find(w.cls);
    auto dt = db.DAMAGE_TYPES.find(w.dtype);
    QStringList text;
    text << (cls == db.WEAPON_CLASSES.end() ? qs(w.cls) : qs(cls->second.name)) + u' ' +
                (dt == db.DAMAGE_TYPES.end() ? qs(w.dtype) : qs(dt->second.name)) +
                QStringLiteral(": ") +
                (dt == db.DAMAGE_TYPES.end() ? QString() : qs(dt->second.desc));
    for (const std::string& q : w.quals) {
        auto wq = db.WEAPON_QUALIFIERS.find(q);
        if (wq != db.WEAPON_QUALIFIERS.end())
            text << qs(wq->second.name) + QStringLiteral(": ") + qs(wq->second.desc);
    }
    const QColor c = dt == db.DAMAGE_TYPES.end() ? UI::DIM : QColor(qs(dt->second.color));
    UI::add(list, UI::lbl(text.join(u'\n'), UI::TINY, c, true))
        ->setObjectName(QStringLiteral("weapon_text"));
}

// Needs `i` to be valid in both the slots and `_choices`; `build` sees to that.
void CraftFillPage::_build_slot(QWidget* list, const Schematic& sc, std::size_t i) {
    const DB& db = game.db;
    const SchematicSlot& slot = sc.slots[i];
    const SlotChoice& c = _choices[i];
    Panel* card = UI::card(list);
    if (slot.is_res()) {
        const auto [icon, colour] = GameLook::material_icon(db, slot.cls);
        CraftWidgets::icon_line(card, icon, colour,
                                QStringLiteral("%1 - %2 %3")
                                    .arg(qs(slot.label))
                                    .arg(slot.qty)
                                    .arg(qs(db.class_name_of(slot.cls))),
                                UI::SMALL);
    } else {
        CraftWidgets::icon_line(card, CraftWidgets::item_icon(db, slot.schem), UI::TEAL,
                                QStringLiteral("%1 - %2x %3")
                                    .arg(qs(slot.label))
                                    .arg(slot.qty)
                                    .arg(qs(db.schem(slot.schem).name)),
                                UI::SMALL);
    }
    // Stays for a component choice without uids too, which is the state `choose_components` leaves
    // before the first pick.
    QString text = QStringLiteral("(empty) tap to choose");
    if (c.type == "res") {
        const ResourceSpawn* sp = game.world.find_spawn(c.spawn);
        text = QStringLiteral("%1  (have %2)\n%3")
                   .arg(sp ? qs(sp->name) : QStringLiteral("?"))
                   .arg(game.world.units_of(c.spawn))
                   .arg(sp ? qs(game.world.attr_line(*sp)) : QString());
    } else if (c.type == "comp" && !c.uids.empty()) {
        QStringList qs_;
        for (const std::string& uid : c.uids)
            if (const Item* it = game.items.find(uid))
                qs_ << QStringLiteral("Q%1").arg(CraftWidgets::percent(it->quality));
        text = QStringLiteral("%1 selected: %2")
                   .arg(c.uids.size())
                   .arg(qs_.join(QStringLiteral(", ")));
    }
    const int index = static_cast<int>(i);
    const bool covered = slot_covered(index);
    RowButton* b = UI::row_btn(
        text, [this, index] { choose(index); }, UI::SMALL,
        covered ? UI::GREEN : UI::darkened(UI::RED, 0.35));
    b->setObjectName(QStringLiteral("slot_%1").arg(index));
    if (covered) b->set_text_color(Button::normal, UI::lightened(UI::GREEN, 0.3));
    UI::add(card, b);
}

void CraftFillPage::_build_ceilings(QWidget* list, const Schematic& sc) {
    // Works on partly filled choices as well, so the ceilings are redrawn as the slots fill.
    const auto caps = game.crafting.compute_caps(_schem_id, _choices);
    Panel* ceil = UI::card(list, UI::ACCENT);
    ceil->setObjectName(QStringLiteral("ceilings"));
    UI::add(ceil, UI::lbl(QStringLiteral("Experimental ceilings (from your chosen resources)"),
                          UI::SMALL, UI::ACCENT, true));
    for (const SchematicProp& p : sc.props) {
        auto cap = caps.find(p.id);
        // A property the caps do not mention counts as a ceiling of 0 and still gets its row.
        const double cv = cap == caps.end() ? 0.0 : cap->second;
        UI::add(ceil,
                UI::lbl(QStringLiteral("%1  %2%").arg(qs(p.name)).arg(CraftWidgets::percent(cv)),
                        UI::SMALL))
            ->setObjectName(QStringLiteral("cap_") + qs(p.id));
        UI::add(ceil, UI::stat_bar(0.0, cv, UI::ACCENT, 12));
        QStringList ws;
        for (const auto& [attr, w] : p.w)
            ws << QStringLiteral("%1 %2%").arg(qs(attr)).arg(CraftWidgets::percent(w));
        UI::add(ceil, UI::lbl(QStringLiteral("   weights: ") + ws.join(QStringLiteral(", ")),
                              UI::TINY, UI::DIM, true));
    }
    // The ceilings are passed in place of reached values, which gives the stats of a craft with
    // every property at its limit.
    const std::string stats =
        game.crafting.item_stats_text(game.crafting.derived_stats(_schem_id, caps));
    if (!stats.empty())
        UI::add(ceil, UI::lbl(QStringLiteral("If maxed: ") + qs(stats), UI::TINY, UI::TEXT, true))
            ->setObjectName(QStringLiteral("if_maxed"));
    if (sc.yield > 1)
        UI::add(ceil,
                UI::lbl(QStringLiteral("Each craft makes %1.").arg(sc.yield), UI::TINY, UI::DIM));
}

void CraftFillPage::choose(int slot) {
    const Schematic& sc = game.db.schem(_schem_id);
    if (slot < 0 || slot >= static_cast<int>(sc.slots.size())) return;
    if (sc.slots[static_cast<std::size_t>(slot)].is_res())
        choose_resource(slot);
    else
        choose_components(slot);
}

void CraftFillPage::choose_resource(int slot) {
    const DB& db = game.db;
    const Schematic& sc = db.schem(_schem_id);
    if (slot < 0 || slot >= static_cast<int>(sc.slots.size())) return;
    const SchematicSlot& s = sc.slots[static_cast<std::size_t>(slot)];
    std::vector<std::pair<double, std::string>> stacks;
    // Asks with 1 where the autofill asks with the slot's quantity; stacks short of the need are
    // then flagged one by one below.
    for (const std::string& id : game.world.sorted_stacks(s.cls, 1))
        stacks.emplace_back(relevance(id, _schem_id), id);
    // Only the fit is compared, and the stable sort leaves stacks of equal fit in the order they
    // came in.
    std::stable_sort(stacks.begin(), stacks.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<PickOption> options;
    for (const auto& [fit, id] : stacks) {
        const ResourceSpawn* sp = game.world.find_spawn(id);
        if (!sp) continue;
        const int units = game.world.units_of(id);
        options.push_back({QStringLiteral("%1 [%2]  %3 units  (fit %4)\n%5")
                               .arg(qs(sp->name), qs(db.class_name_of(sp->cls)))
                               .arg(units)
                               .arg(cut(fit))
                               .arg(qs(game.world.attr_line(*sp))),
                           QVariant(qs(id)), units < s.qty});
    }
    const QString cls = qs(db.class_name_of(s.cls));
    // Hide, meat and bone come only from creatures: the way to them is the Hunt tab.
    const bool creature = db.class_is(s.cls, "meat") || db.class_is(s.cls, "hide") ||
                          db.class_is(s.cls, "bone") || db.is_creature_res(s.cls);
    const QString empty =
        creature ? QStringLiteral("You have no %1. Hunt creatures for it on the Hunt tab.").arg(cls)
                 : QStringLiteral("You have no %1. Find it in Survey.").arg(cls);
    // The picker answers later, so its callback holds a copy of the id to compare with the
    // schematic then on the page.
    const std::string schem = _schem_id;
    _tab.shell().pick(
        QStringLiteral("Choose %1 (%2 needed)").arg(cls).arg(s.qty), options,
        [this, slot, schem](const QVariant& v) {
            // The slot index means something only for the schematic it was taken from; after a
            // change it could point past the end of `_choices` or at another slot.
            if (!_still_on(schem)) return;
            _choices[static_cast<std::size_t>(slot)] = SlotChoice::res(v.toString().toStdString());
            _tab.refresh();
        },
        empty);
}

void CraftFillPage::choose_components(int slot) {
    const Schematic& sc = game.db.schem(_schem_id);
    if (slot < 0 || slot >= static_cast<int>(sc.slots.size())) return;
    // Emptied before the picker opens, so that units this slot held count as free again and can be
    // picked anew.
    _choices[static_cast<std::size_t>(slot)] = SlotChoice::comp({});
    _tab.refresh();
    _pick_component(slot, 1);
}

// Asks for one unit, counted from 1, and calls itself from the callback until the slot's quantity
// is reached. If the player stops at 2 of 3, those two stay chosen and the slot is not covered.
void CraftFillPage::_pick_component(int slot, int unit) {
    const DB& db = game.db;
    const Schematic& sc = db.schem(_schem_id);
    const SchematicSlot& s = sc.slots[static_cast<std::size_t>(slot)];
    const Schematic& part = db.schem(s.schem);
    std::map<std::string, int> used;
    for (const SlotChoice& c : _choices)
        for (const std::string& uid : c.uids) ++used[uid];
    std::vector<PickOption> options;
    for (const Item& it : game.items.items_of_schem(s.schem)) {
        // Units in any slot are taken off, this one included: of a count of 3, with one used
        // elsewhere and one picked here, 1 is free. A uid not yet used reads as 0.
        const int free = it.count - used[it.uid];
        if (free <= 0) continue;
        // Named as the Craft screen names them, in the schematic's order.
        QStringList props;
        for (const SchematicProp& p : part.props) {
            const auto v = it.props.find(p.id);
            if (v != it.props.end())
                props << QStringLiteral("%1 %2%")
                             .arg(qs(p.name))
                             .arg(CraftWidgets::percent(v->second));
        }
        options.push_back({QStringLiteral("%1  Q%2  (x%3)\n%4")
                               .arg(qs(it.name))
                               .arg(CraftWidgets::percent(it.quality))
                               .arg(free)
                               .arg(props.join(QStringLiteral(", "))),
                           QVariant(qs(it.uid))});
    }
    const std::string schem = _schem_id;
    _tab.shell().pick(
        QStringLiteral("Choose %1 (%2/%3)").arg(qs(part.name)).arg(unit).arg(s.qty), options,
        [this, slot, unit, schem](const QVariant& v) {
            if (!_still_on(schem)) return;
            SlotChoice& c = _choices[static_cast<std::size_t>(slot)];
            c.type = "comp";
            c.uids.push_back(v.toString().toStdString());
            // The refresh may lead to choices being dropped, so `c` is not used after it.
            _tab.refresh();
            const int qty = game.db.schem(schem).slots[static_cast<std::size_t>(slot)].qty;
            if (unit < qty) _pick_component(slot, unit + 1);
        },
        QStringLiteral("You need to craft %1 first.").arg(qs(part.name)));
}

// Three outcomes, tested in this order: a refusal keeps the page and its choices, a failed
// assembly leaves it and tells why in a dialog, and a success moves the session to the experiment
// screen.
void CraftFillPage::assemble() {
    if (_tab.mode() != CraftTab::Mode::fill) return;
    AssemblyResult r = game.crafting.assemble(_schem_id, _choices);
    if (!r.error.empty()) {
        _tab.toast(Result::refusal(r.error));
        _tab.refresh();
        return;
    }
    if (r.failed) {
        _tab.leave_fill();
        // The tab is redrawn without the fill page first, and the dialog opens after that.
        _tab.refresh();
        _tab.shell().dialog(
            QStringLiteral("Assembly"),
            QStringLiteral("[color=#e0604f]") + qs(r.text) + QStringLiteral("[/color]"));
        return;
    }
    _tab.start_experiment(std::move(r.session));
}
