/*
 * Supplies the shared pieces of the craft screens: lookups for XP lines, the category and filter
 * tables, and ready-made rows and tiles. A Stock sums up the inventory and items when it is
 * constructed, and recipe_card and category_tile take their status from it. One Stock can
 * therefore serve a whole page, but a new one is needed once the stores have changed. The tiles
 * are returned without a parent, so the caller has to place them in a layout.
 */
#include "screens/craft_widgets.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <algorithm>

#include "kit/game_look.h"
#include "kit/icon.h"
#include "kit/ui.h"
#include "model/formats.h"
#include "model/game.h"
#include "screens/craft_tile.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// An unknown line is no error: the three line lookups fall back to a dim colour, the id itself and
// the general craft icon. skill_box relies on this, as it may pass an empty line.
QColor CraftWidgets::line_colour(const DB& db, const std::string& line) {
    auto it = db.XP_LINES.find(line);
    return it == db.XP_LINES.end() ? UI::DIM : QColor(qs(it->second.color));
}

QString CraftWidgets::line_name(const DB& db, const std::string& line) {
    auto it = db.XP_LINES.find(line);
    return it == db.XP_LINES.end() ? qs(line) : qs(it->second.name);
}

QString CraftWidgets::line_icon(const DB& db, const std::string& line) {
    auto it = db.XP_LINES.find(line);
    return it == db.XP_LINES.end() ? QStringLiteral("craft") : qs(it->second.icon);
}

// Turns a fraction into whole percent, so 0.25 gives 25. Nothing is clamped: 1.2 gives 120.
int CraftWidgets::percent(double q) {
    return static_cast<int>(round_int(q * 100.0));
}

// Fills two columns row by row: tile 3, counted from 0, lands in row 1, column 1. The grid becomes
// the tiles' parent and deletes them with itself. With a null parent the caller has to place the
// returned widget.
QWidget* CraftWidgets::tile_grid(QWidget* parent, const std::vector<CraftTile*>& tiles) {
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(UI::px(10));
    g->setVerticalSpacing(UI::px(10));
    // Equal stretch on both columns keeps a single tile in the last row from taking the full
    // width.
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    for (std::size_t i = 0; i < tiles.size(); ++i)
        g->addWidget(tiles[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    if (parent) UI::add(parent, w);
    return w;
}

// The icon is made 4 units larger than the text size, and the label takes the rest of the row.
QWidget* CraftWidgets::icon_line(QWidget* parent, const QString& icon, const QColor& colour,
                                 const QString& text, int size, const QColor& text_colour) {
    QWidget* row = UI::hbox(parent, 8);
    UI::add(row, Icon::make(icon, colour, UI::px(size + 4)));
    Label* l = UI::add(row, UI::lbl(text, size, text_colour, true), 1);
    UI::expand(l);
    return row;
}

// Entry 0 is empty so that a tier from 1 to 4 can be used directly as the index.
const std::array<const char*, 5> CraftWidgets::ROMAN = {"", "I", "II", "III", "IV"};

// The table is built on the first call and lives until the program ends, so references to its rows
// stay valid. The order matters: category_of takes the first row that lists a kind and falls back
// to the last, so the general goods must stay at the end.
const std::vector<CraftWidgets::Category>& CraftWidgets::CATEGORIES() {
    static const std::vector<Category> rows{
        {"components",
         QStringLiteral("Components"),
         {ItemKind::component},
         QStringLiteral("gear"),
         UI::TEAL},
        {"weapons",
         QStringLiteral("Weapons"),
         {ItemKind::weapon},
         QStringLiteral("blade"),
         UI::RED},
        {"armor",
         QStringLiteral("Armor"),
         {ItemKind::armor},
         QStringLiteral("armor"),
         GameLook::QUALITY_BLUE},
        {"supplies",
         QStringLiteral("Food & Medicine"),
         {ItemKind::food, ItemKind::medicine},
         QStringLiteral("cross"),
         UI::GREEN},
        {"fieldgear",
         QStringLiteral("Scanners & Vehicles"),
         {ItemKind::scanner, ItemKind::vehicle},
         QStringLiteral("bike"),
         UI::VIOLET},
        {"harvesters",
         QStringLiteral("Harvesters"),
         {ItemKind::harvester},
         QStringLiteral("drill"),
         UI::ACCENT},
        {"ships",
         QStringLiteral("Starships"),
         {ItemKind::ship, ItemKind::ordnance},
         QStringLiteral("ship"),
         UI::CYAN},
        {"goods",
         QStringLiteral("Trade Goods"),
         {ItemKind::item},
         QStringLiteral("stores"),
         UI::hex("c9a06a")},
    };
    return rows;
}

// An unknown id gives a shared empty category instead of failing, which a caller can tell by its
// empty id.
const CraftWidgets::Category& CraftWidgets::category(const std::string& id) {
    static const Category none;
    for (const Category& c : CATEGORIES())
        if (c.id == id) return c;
    return none;
}

// A kind that no row lists counts as the last category, so each schematic has a tile to appear
// under.
const CraftWidgets::Category& CraftWidgets::category_of(const DB& db, const std::string& schem_id) {
    const ItemKind kind = db.schem(schem_id).kind;
    for (const Category& c : CATEGORIES())
        if (std::find(c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end()) return c;
    return CATEGORIES().back();
}

// "ready" and "locked" are also words that Stock::status returns. "all" and "known" are not, so
// these two cannot simply be compared with a status.
const std::vector<std::pair<std::string, QString>>& CraftWidgets::FILTERS() {
    static const std::vector<std::pair<std::string, QString>> rows{
        {"all", QStringLiteral("All")},
        {"ready", QStringLiteral("Ready")},
        {"known", QStringLiteral("Known")},
        {"locked", QStringLiteral("Locked")}};
    return rows;
}

// ---------------------------------------------------------------- what the stores hold

CraftWidgets::Stock::Stock(const Game& game) : game_(game) {
    // Each resource stack stays an entry of its own, even when two share a class, because
    // best_units looks for a single stack. Empty stacks and ids without a known spawn are left
    // out. Items are different: their counts are added up per schematic.
    const GameState& s = game.state();
    stacks_.reserve(s.inventory.size());
    for (const auto& [id, units] : s.inventory) {
        if (units < 1) continue;
        if (const ResourceSpawn* sp = game.world.find_spawn(id))
            stacks_.emplace_back(sp->cls, units);
    }
    for (const Item& it : s.items)
        if (!it.schem.empty()) counts_[it.schem] += it.count;
}

// Finds the largest single stack that belongs to the class; "best" means the most units here, not
// quality. The answer is remembered per class, a 0 for nothing found included, as many recipes ask
// for the same classes.
int CraftWidgets::Stock::best_units(const std::string& cls) const {
    auto found = best_.find(cls);
    if (found != best_.end()) return found->second;
    int best = 0;
    for (const auto& [c, units] : stacks_)
        if (units > best && game_.db.class_is(c, cls)) best = units;
    best_.emplace(cls, best);
    return best;
}

int CraftWidgets::Stock::count_of(const std::string& schem) const {
    auto it = counts_.find(schem);
    return it == counts_.end() ? 0 : it->second;
}

// A resource slot must be filled from one stack. Stacks of 30 and 45 units do not satisfy a slot
// of 50, although they hold 75 together. A component slot compares the total count instead.
bool CraftWidgets::Stock::available(const SchematicSlot& slot) const {
    return slot.is_res() ? best_units(slot.cls) >= slot.qty : count_of(slot.schem) >= slot.qty;
}

// The lock is checked first, so a locked schematic reports "locked" even when its materials are
// there. One without slots is "ready" as soon as it is unlocked.
std::string CraftWidgets::Stock::status(const std::string& schem_id) const {
    if (!game_.crafting.schem_unlocked(schem_id)) return "locked";
    for (const SchematicSlot& slot : game_.db.schem(schem_id).slots)
        if (!available(slot)) return "missing";
    return "ready";
}

// ---------------------------------------------------------------- small pieces

QWidget* CraftWidgets::badge(const QString& icon, const QColor& colour, int size) {
    // Margins of 18% on each side leave 64% for the icon: a size of 50 has margins of 9 and an
    // icon of 32. CraftTile paints its own badge with the same shares and shades, so keep the two
    // alike.
    Panel* p = new Panel;
    p->set_box(UI::_box(UI::darkened(colour, 0.7), UI::darkened(colour, 0.2), 8, 0, 1));
    p->layout()->setContentsMargins(UI::px(size * 0.18), UI::px(size * 0.18), UI::px(size * 0.18),
                                    UI::px(size * 0.18));
    p->setFixedSize(UI::px(size), UI::px(size));
    Icon* i = Icon::make(icon, colour, UI::px(size * 0.64));
    p->layout()->addWidget(i);
    // Clicks pass through to the widget behind; otherwise a badge lying on a button would swallow
    // them.
    p->setAttribute(Qt::WA_TransparentForMouseEvents);
    return p;
}

// The object names let the button and the title be found from outside, so they should not be
// changed lightly. The title takes the space left over by the button and the badge.
QWidget* CraftWidgets::back_row(QWidget* parent, const QString& title, const QString& icon,
                                const QColor& colour, std::function<void()> back) {
    QWidget* row = UI::hbox(parent, 12);
    Button* b = UI::btn(QStringLiteral("<"), std::move(back), UI::FONT, UI::BUTTON_PAGE);
    b->setObjectName(QStringLiteral("back"));
    b->setFixedWidth(UI::px(64));
    UI::add(row, b);
    UI::add(row, badge(icon, colour, 44));
    Label* l = UI::add(row, UI::lbl(title, 28, UI::ACCENT), 1);
    l->setObjectName(QStringLiteral("back_title"));
    UI::expand(l);
    return row;
}

// The weapon class is read only when a weapon block exists, and the armor slot is asked for only
// with armor; the other kinds pass empty text for both.
QString CraftWidgets::item_icon(const DB& db, const std::string& schem_id) {
    const Schematic& sc = db.schem(schem_id);
    return GameLook::item_icon_for(db, schem_id, sc.kind, sc.weapon ? sc.weapon->cls : "",
                                   sc.kind == ItemKind::armor ? db.armor_slot(schem_id) : "");
}

// Armor and weapons show their level, the other kinds just their name. A yield above 1 is added at
// the end, and as the capitals come last, a yield of 5 reads "X5".
QString CraftWidgets::recipe_caption(const DB& db, const std::string& id) {
    const Schematic& sc = db.schem(id);
    QString cap;
    if (sc.kind == ItemKind::armor) {
        auto it = db.ARMOR_SLOT_INFO.find(db.armor_slot(id));
        cap =
            (it == db.ARMOR_SLOT_INFO.end() ? QStringLiteral("Chest") : qs(it->second.kind_name)) +
            QString::fromUtf8(" \xC2\xB7 L%1").arg(sc.level);
    } else if (sc.kind == ItemKind::weapon) {
        // An empty weapon block stands in when the schematic has none, since reading an empty
        // optional would be undefined.
        const WeaponBlock w = sc.weapon.value_or(WeaponBlock{});
        cap = qs(db.weapon_type_text(w.dtype, w.quals)) +
              QString::fromUtf8(" \xC2\xB7 L%1").arg(sc.level);
    } else {
        cap = qs(std::string(item_kind_name(sc.kind)));
    }
    if (sc.yield > 1) cap += QStringLiteral("  x%1").arg(sc.yield);
    return cap.toUpper();
}

// Makes one chip per slot and a status line from the stock. The slot check that colours the chips
// is the one behind status, so an unlocked recipe with a red chip reads "Missing materials".
CraftTile* CraftWidgets::recipe_card(const Game& game, const Stock& stock, const std::string& id,
                                     std::function<void()> action) {
    const DB& db = game.db;
    const Schematic& sc = db.schem(id);
    const Category& cat = category_of(db, id);
    const std::string status = stock.status(id);
    auto* t = new CraftTile;
    t->setObjectName(QStringLiteral("recipe_") + qs(id));
    t->set_edge(UI::darkened(cat.colour, 0.35));
    t->set_badge(item_icon(db, id), cat.colour, 40);
    t->set_title(qs(sc.name), UI::TEXT, 21);
    t->set_caption(recipe_caption(db, id), line_colour(db, db.schem_line(id)));
    for (const SchematicSlot& slot : sc.slots) {
        const bool ok = stock.available(slot);
        CraftTile::Chip c;
        if (slot.is_res()) {
            const auto [icon, colour] = GameLook::material_icon(db, slot.cls);
            c = {icon, colour, QString::number(slot.qty), {}};
        } else {
            c = {item_icon(db, slot.schem), UI::TEAL, QStringLiteral("x%1").arg(slot.qty), {}};
        }
        // Replaces the empty edge set above. As the edge is opaque, the tile writes the amount in
        // the normal text colour and tints only the icon.
        c.edge = ok ? UI::GREEN : UI::RED;
        t->add_chip(c);
    }
    if (status == "ready") {
        t->set_status(QStringLiteral("check"), QStringLiteral("Ready to craft"), UI::GREEN);
    } else if (status == "missing") {
        t->set_status({}, QStringLiteral("Missing materials"), UI::ACCENT);
    } else {
        // A locked card names the box that unlocks it, or just says "Locked" when no such box is
        // found.
        const std::string box = db.unlock_box(id);
        auto b = db.BOXES.find(box);
        t->set_status(QStringLiteral("lock"),
                      b == db.BOXES.end() ? QStringLiteral("Locked") : qs(b->second.name), UI::DIM);
        t->set_dimmed(true);
    }
    // An empty action is not connected, because calling an empty std::function throws. With the
    // tile as context, the connection ends when the tile is destroyed.
    if (action) QObject::connect(t, &QPushButton::clicked, t, [a = std::move(action)] { a(); });
    return t;
}

// Walks all schematics for each tile. Known means anything but locked, so the ready ones are
// counted there as well: 3 known of 12 fill the bar to 0.25.
CraftTile* CraftWidgets::category_tile(const Game& game, const Stock& stock, const Category& cat,
                                       std::function<void()> action) {
    const DB& db = game.db;
    int total = 0, known = 0, ready = 0;
    for (const std::string& id : db.SCHEMATIC_ORDER) {
        if (category_of(db, id).id != cat.id) continue;
        ++total;
        const std::string st = stock.status(id);
        known += st != "locked" ? 1 : 0;
        ready += st == "ready" ? 1 : 0;
    }
    auto* t = new CraftTile;
    t->setObjectName(QStringLiteral("tile_") + qs(cat.id));
    t->set_edge(UI::darkened(cat.colour, 0.35));
    t->set_badge(cat.icon, cat.colour, 44);
    if (ready > 0) t->set_flag(QStringLiteral("%1 ready").arg(ready), UI::GREEN);
    t->set_title(cat.name, UI::TEXT, 21);
    // The lower bound of 1 avoids dividing by zero; a category without schematics shows an empty
    // bar.
    t->set_bar(static_cast<double>(known) / std::max(1, total), cat.colour);
    t->set_footer(QStringLiteral("%1 / %2 schematics known").arg(known).arg(total), UI::DIM);
    if (action) QObject::connect(t, &QPushButton::clicked, t, [a = std::move(action)] { a(); });
    return t;
}

// The state decides edge, badge and footer together, and any state not named here is drawn as
// locked. A box missing from the table has cost 0 and no line.
CraftTile* CraftWidgets::skill_box(const Game& game, const std::string& box, const QString& label,
                                   const QColor& prof_colour, std::function<void()> action) {
    const DB& db = game.db;
    const std::string state = game.crafting.box_state(box);
    auto b = db.BOXES.find(box);
    const int cost = b == db.BOXES.end() ? 0 : b->second.cost;
    const std::string line = b == db.BOXES.end() ? std::string() : b->second.line;
    auto* t = new CraftTile;
    t->setObjectName(QStringLiteral("box_") + qs(box));
    t->set_title(label, UI::TEXT, 20);
    if (state == "owned") {
        t->set_edge(prof_colour);
        t->set_badge(QStringLiteral("check"), prof_colour, 30);
        t->set_footer(QStringLiteral("Trained"), prof_colour);
    } else if (state == "trainable") {
        t->set_edge(UI::GREEN);
        t->set_badge(QStringLiteral("star"), UI::GREEN, 30);
        t->set_footer(QString::fromUtf8("TRAIN \xC2\xB7 %1 XP").arg(qs(Game::fmt_num(cost))),
                      UI::GREEN);
    } else if (state == "saving") {
        const QColor c = line_colour(db, line);
        const int have = game.crafting.line_xp(line);
        t->set_edge(UI::darkened(c, 0.35));
        t->set_badge(line_icon(db, line), c, 30);
        t->set_footer(
            QStringLiteral("%1 / %2 XP").arg(qs(Game::fmt_num(have)), qs(Game::fmt_num(cost))), c);
        // Converted to double first, as whole-number division would give 0 until the cost is
        // reached. 1500 of 2000 XP fill 0.75, a surplus stops at 1, and a cost of 0 shows a full
        // bar instead of dividing by it.
        t->set_bar(cost > 0 ? std::min(1.0, static_cast<double>(have) / cost) : 1.0, c);
    } else {
        t->set_edge(UI::LINE);
        t->set_badge(QStringLiteral("lock"), UI::DIM, 30);
        t->set_footer(QStringLiteral("Locked"), UI::DIM);
        t->set_dimmed(true);
    }
    if (action) QObject::connect(t, &QPushButton::clicked, t, [a = std::move(action)] { a(); });
    return t;
}

// Lists the professions whose novice box is held, in the table's order; with none the text is
// empty. A master's title replaces the list of branches.
QString CraftWidgets::title_text(const Game& game) {
    const DB& db = game.db;
    QStringList parts;
    for (const std::string& pid : db.PROFESSION_ORDER) {
        auto p = db.PROFESSIONS.find(pid);
        if (p == db.PROFESSIONS.end() || !game.crafting.has_box(p->second.novice)) continue;
        const Profession& prof = p->second;
        if (game.crafting.has_box(prof.master)) {
            parts << QStringLiteral("Master ") + qs(prof.name);
            continue;
        }
        QStringList tiers;
        for (const ProfessionBranch& br : prof.branches) {
            // The tier is the highest box held, not the number of boxes: the loop does not stop at
            // a gap. A branch without a box is left out.
            int tier = 0;
            for (int i = 0; i < 4; ++i)
                if (game.crafting.has_box(br.boxes[static_cast<std::size_t>(i)])) tier = i + 1;
            if (tier == 0) continue;
            // Only the first word of the branch name is used, to keep the title short: a branch
            // "Blade Technique" with two boxes trained in order reads "Blade II".
            const QString first = qs(br.name).section(u' ', 0, 0);
            tiers << first + u' ' + QString::fromLatin1(ROMAN[static_cast<std::size_t>(tier)]);
        }
        parts << qs(prof.name) + QStringLiteral(": ") +
                     (tiers.isEmpty() ? QStringLiteral("Novice")
                                      : tiers.join(QStringLiteral(", ")));
    }
    return parts.join(QString::fromUtf8("  \xC2\xB7  "));
}
