/*
 * Draws the entry screen of the crafting tab from the current game state and sends each tap on to
 * the tab. `build` puts a warning card first if the open craft cannot be used, then the
 * professions tile, a shortcut when schematics are ready, and the category tiles. The page holds
 * no state of its own beyond its references, so a change such as `set_aside` shows only after the
 * tab is refreshed.
 */
#include "screens/craft_home_page.h"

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

CraftHomePage::CraftHomePage(CraftTab& tab) : _tab(tab), game(tab.game) {}

void CraftHomePage::build() {
    const DB& db = game.db;
    // Made once per build and shared by the ready count and the category tiles, so both go by the
    // same stock.
    const CraftWidgets::Stock stock(game);
    QWidget* list = UI::vbox(nullptr, 10);
    UI::header(list, QStringLiteral("Crafting Station"),
               QStringLiteral("%1 skill boxes").arg(game.state().skills.size()));

    // The pointer is null when no craft is open, so it is tested before `craft_usable` reads
    // through it.
    if (const CraftSession* open = game.crafting.open_craft();
        open && !game.crafting.craft_usable(*open))
        _build_stuck_craft(list, *open);

    const int to_train = static_cast<int>(game.crafting.trainable_boxes().size());
    auto* prof = new CraftTile;
    prof->setObjectName(QStringLiteral("professions"));
    prof->set_edge(to_train > 0 ? UI::GREEN : UI::ACCENT, true);
    prof->set_badge(QStringLiteral("star"), UI::ACCENT, 52);
    prof->set_title(QStringLiteral("Professions"), UI::ACCENT, 26);
    if (to_train > 0) prof->set_flag(QStringLiteral("%1 to train").arg(to_train), UI::GREEN);
    const QString title = CraftWidgets::title_text(game);
    prof->set_body(title.isEmpty() ? QStringLiteral("No profession begun") : title, UI::DIM);
    for (const std::string& line : db.XP_LINE_ORDER)
        prof->add_chip({CraftWidgets::line_icon(db, line), CraftWidgets::line_colour(db, line),
                        qs(Game::fmt_num(game.crafting.line_xp(line))), UI::CLEAR});
    // With the tab as context object the connection ends when the tab is destroyed. The tile
    // passes the page's own profession id back, so the last one viewed opens again.
    QObject::connect(prof, &QPushButton::clicked, &_tab,
                     [this] { _tab.open_professions(_tab.professions().prof_id()); });
    UI::add(list, prof);

    int ready = 0;
    // Only the exact status "ready" counts; the total also picks the wording, "1 schematic ready"
    // or "3 schematics ready".
    for (const std::string& id : db.SCHEMATIC_ORDER) ready += stock.status(id) == "ready" ? 1 : 0;
    if (ready > 0) {
        Button* now = UI::btn(QString::fromUtf8("Craft now  \xC2\xB7  %1 schematic%2 ready")
                                  .arg(ready)
                                  .arg(ready == 1 ? QString() : QStringLiteral("s")),
                              [this] { _tab.open_ready(); });
        now->setObjectName(QStringLiteral("craft_now"));
        UI::add(list, UI::accent(now, UI::GREEN));
    }

    std::vector<CraftTile*> tiles;
    for (const CraftWidgets::Category& cat : CraftWidgets::CATEGORIES()) {
        // The click handler runs long after this loop, so it keeps its own copy of the id.
        const std::string id = cat.id;
        tiles.push_back(
            CraftWidgets::category_tile(game, stock, cat, [this, id] { _tab.open_category(id); }));
    }
    CraftWidgets::tile_grid(list, tiles);
    UI::add(_tab.make_scroll(&_tab), list);
}

// Shows the schematic by its raw id, because an unknown schematic has no name to look up.
void CraftHomePage::_build_stuck_craft(QWidget* parent, const CraftSession& sess) {
    Panel* card = UI::card(parent, UI::RED);
    card->setObjectName(QStringLiteral("stuck_craft"));
    UI::add(card, UI::lbl(QStringLiteral("This craft cannot be continued"), UI::FONT, UI::RED));
    UI::add(card, UI::lbl(QStringLiteral("A craft of \"%1\" is in progress, but this version of "
                                         "the game does not know that schematic: it cannot be "
                                         "shown or finished, and no other craft can be assembled "
                                         "while it is open. Setting it aside frees the workbench "
                                         "and keeps its record in your save.")
                              .arg(qs(sess.schem)),
                          UI::SMALL, UI::DIM, true));
    Button* b = UI::btn(
        QStringLiteral("Set aside"), [this] { set_aside(); }, UI::SMALL, UI::BUTTON_CARD);
    b->setObjectName(QStringLiteral("set_aside"));
    UI::add(card, UI::accent(b, UI::RED));
}

// Does not check the craft itself; the button calling it is built only for one that cannot be
// used. The refresh comes last so that the page is drawn from the changed state.
void CraftHomePage::set_aside() {
    _tab.toast(game.crafting.set_aside_craft());
    _tab.refresh();
}
