/*
 * Builds a page of recipe cards and remembers its category, status filter and sub-filter. An empty
 * category id stands for the ready list, which spans the categories. `show` and `show_ready` set
 * that state without a refresh, so their caller must bring about the rebuild, while the filter
 * setters ask the tab for one. `build` reads the state back, adds the button rows, and makes one
 * card for each id that `shown_schematics` lets through.
 */
#include "screens/craft_category_page.h"

#include <algorithm>
#include <utility>

#include "kit/ui.h"
#include "model/game.h"
#include "screens/craft_tab.h"
#include "screens/craft_tile.h"
#include "screens/craft_widgets.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

CraftCategoryPage::CraftCategoryPage(CraftTab& tab) : _tab(tab), game(tab.game) {}

void CraftCategoryPage::show(const std::string& id) {
    _cat_id = id;
    _cat_filter = "all";
    _cat_slot = "all";
}

void CraftCategoryPage::show_ready() {
    _cat_id.clear();
    // With an empty id no category is skipped, so this filter is what narrows the list to
    // craftable schematics.
    _cat_filter = "ready";
    // The sub-filters belong to the armour and weapon pages; the ready list has no row for them.
    _cat_slot = "all";
}

void CraftCategoryPage::set_filter(const std::string& filter) {
    _cat_filter = filter;
    _tab.refresh();
}

void CraftCategoryPage::set_slot_filter(const std::string& slot) {
    _cat_slot = slot;
    _tab.refresh();
}

std::vector<std::string> CraftCategoryPage::shown_schematics() const {
    const DB& db = game.db;
    const CraftWidgets::Stock stock(game);
    const bool ready_list = _cat_id.empty();
    std::vector<std::pair<int, std::string>> rows;
    for (const std::string& id : db.SCHEMATIC_ORDER) {
        if (!ready_list && CraftWidgets::category_of(db, id).id != _cat_id) continue;
        // Sub-filters count only on their own page, whatever a page before left in them.
        if (_cat_slot != "all") {
            // A slot left over from the armour page matches none of the weapon tests below, so the
            // weapon page then shows its full list, and the other way round this test would hide
            // everything; `show` resets the slot for that reason.
            if (_cat_id == "armor" && db.armor_slot(id) != _cat_slot) continue;
            if (_cat_id == "weapons") {
                const Schematic& sc = db.schem(id);
                // A schematic without weapon data gets an empty tech and so drops out under
                // "primitive" and "energy".
                const std::string tech = sc.weapon ? sc.weapon->tech : "";
                // One row of buttons covers two properties: "melee" and "ranged" are checked
                // against the style, "primitive" and "energy" against the tech.
                if ((_cat_slot == "melee" || _cat_slot == "ranged") &&
                    db.weapon_style(id) != _cat_slot)
                    continue;
                if ((_cat_slot == "primitive" || _cat_slot == "energy") && tech != _cat_slot)
                    continue;
            }
        }
        const std::string st = stock.status(id);
        if (_cat_filter == "ready" && st != "ready") continue;
        // "known" keeps both ready and missing schematics; "all" matches none of these three tests
        // and keeps everything.
        if (_cat_filter == "known" && st == "locked") continue;
        if (_cat_filter == "locked" && st != "locked") continue;
        rows.emplace_back(st == "ready" ? 0 : st == "missing" ? 1 : 2, id);
    }
    // The sort must be stable to keep SCHEMATIC_ORDER within a rank: A missing, B ready, C missing
    // comes out as B, A, C.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (auto& r : rows) out.push_back(std::move(r.second));
    return out;
}

void CraftCategoryPage::build() {
    const DB& db = game.db;
    CraftTab& tab = _tab;
    const bool ready_list = _cat_id.empty();
    const CraftWidgets::Category& cat = CraftWidgets::category(_cat_id);
    if (ready_list)
        CraftWidgets::back_row(&tab, QStringLiteral("Ready to craft"), QStringLiteral("check"),
                               UI::GREEN, [this] { _tab.go_home(); });
    else
        CraftWidgets::back_row(&tab, cat.name, cat.icon, cat.colour, [this] { _tab.go_home(); });

    const int inner = tab.width() - UI::px(12);
    if (!ready_list) {
        std::vector<Button*> filters;
        for (const auto& [key, label] : CraftWidgets::FILTERS()) {
            // A named copy, since a C++17 lambda may not capture a structured binding and the
            // click comes long after the loop.
            const std::string k = key;
            Button* b = UI::btn(
                label, [this, k] { set_filter(k); }, UI::SMALL, UI::BUTTON_CHOICE);
            b->setObjectName(QStringLiteral("filter_") + qs(k));
            UI::selected(b, k == _cat_filter);
            filters.push_back(b);
        }
        UI::button_rows(&tab, filters, inner, 6, true);
        std::vector<std::pair<std::string, QString>> subs;
        if (_cat_id == "armor") {
            subs.emplace_back("all", QStringLiteral("All"));
            // A slot without an info entry still gets a button, labelled with its id.
            for (const std::string& slot : db.ARMOR_SLOTS) {
                auto it = db.ARMOR_SLOT_INFO.find(slot);
                subs.emplace_back(
                    slot, it == db.ARMOR_SLOT_INFO.end() ? qs(slot) : qs(it->second.kind_name));
            }
        } else if (_cat_id == "weapons") {
            // These keys must match the strings that `shown_schematics` compares.
            subs = {{"all", QStringLiteral("All")},
                    {"melee", QStringLiteral("Melee")},
                    {"ranged", QStringLiteral("Ranged")},
                    {"primitive", QStringLiteral("Primitive")},
                    {"energy", QStringLiteral("Energy")}};
        }
        if (!subs.empty()) {
            std::vector<Button*> buttons;
            for (const auto& [key, label] : subs) {
                const std::string k = key;
                Button* b = UI::btn(
                    label, [this, k] { set_slot_filter(k); }, UI::TINY, UI::BUTTON_SLIM);
                b->setObjectName(QStringLiteral("slot_") + qs(k));
                UI::selected(b, k == _cat_slot);
                buttons.push_back(b);
            }
            UI::button_rows(&tab, buttons, inner, 6, true);
        }
    }

    const std::vector<std::string> ids = shown_schematics();
    // Created without a parent; it is filled first and handed to the scroll area at the end.
    QWidget* list = UI::vbox(nullptr, 10);
    if (ids.empty()) {
        Label* none = UI::add(list, UI::lbl(QStringLiteral("Nothing here with this filter."),
                                            UI::SMALL, UI::DIM, true));
        none->setObjectName(QStringLiteral("nothing_here"));
    } else {
        const CraftWidgets::Stock stock(game);
        std::vector<CraftTile*> cards;
        cards.reserve(ids.size());
        for (const std::string& id : ids) {
            // Decided at build time and captured with a copy of the id, as `ids` is gone by the
            // time of a click. A recipe unlocked later needs a rebuild before its card opens the
            // fill screen.
            const bool locked = !game.crafting.schem_unlocked(id);
            cards.push_back(CraftWidgets::recipe_card(game, stock, id, [this, id, locked] {
                if (locked)
                    _tab.professions().show_box(game.db.unlock_box(id));
                else
                    _tab.open_from_category(id);
            }));
        }
        CraftWidgets::tile_grid(list, cards);
    }
    UI::add(tab.make_scroll(&tab), list);
}
