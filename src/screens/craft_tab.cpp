#include "screens/craft_tab.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <algorithm>
#include <cmath>
#include <map>

#include "kit/game_look.h"
#include "kit/icon.h"
#include "kit/shell.h"
#include "kit/ui.h"
#include "model/formats.h"
#include "model/game.h"
#include "screens/craft_tile.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

const QString DOT = QString::fromUtf8("  \xC2\xB7  ");

int pct(double q) {
    return static_cast<int>(round_int(q * 100.0));
}

QColor line_colour(const DB& db, const std::string& line) {
    auto it = db.XP_LINES.find(line);
    return it == db.XP_LINES.end() ? UI::DIM : QColor(qs(it->second.color));
}

QString line_name(const DB& db, const std::string& line) {
    auto it = db.XP_LINES.find(line);
    return it == db.XP_LINES.end() ? qs(line) : qs(it->second.name);
}

QString line_icon(const DB& db, const std::string& line) {
    auto it = db.XP_LINES.find(line);
    return it == db.XP_LINES.end() ? QStringLiteral("craft") : qs(it->second.icon);
}

// Two columns of tiles, each row as tall as its taller tile.
QWidget* tile_grid(QWidget* parent, const std::vector<CraftTile*>& tiles) {
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(UI::px(10));
    g->setVerticalSpacing(UI::px(10));
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    for (std::size_t i = 0; i < tiles.size(); ++i)
        g->addWidget(tiles[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    if (parent) UI::add(parent, w);
    return w;
}

// A line of text with an icon in front of it.
QWidget* icon_line(QWidget* parent, const QString& icon, const QColor& colour, const QString& text,
                   int size = UI::SMALL, const QColor& text_colour = UI::TEXT) {
    QWidget* row = UI::hbox(parent, 8);
    UI::add(row, Icon::make(icon, colour, UI::px(size + 4)));
    Label* l = UI::add(row, UI::lbl(text, size, text_colour, true), 1);
    UI::expand(l);
    return row;
}

}  // namespace

CraftTab::CraftTab(Game& g, Shell& shell) : TabBase(g, shell, QStringLiteral("Craft")) {
    watch = {Change::xp, Change::inventory, Change::items, Change::skills};
}

void CraftTab::on_changed(Change kind) {
    // Nothing but a catch-up redraws an experiment under the player's finger.
    if (_mode == Mode::EXPERIMENT && kind != Change::all) return;
    TabBase::on_changed(kind);
}

// ---------------------------------------------------------------- navigation

void CraftTab::go_home() {
    _mode = Mode::HOME;
    refresh();
}

void CraftTab::open_category(const std::string& id) {
    _cat_id = id;
    _cat_filter = "all";
    _cat_slot = "all";
    _mode = Mode::CATEGORY;
    refresh();
}

void CraftTab::open_ready() {
    _cat_id.clear();
    _cat_filter = "ready";
    // The sub-filters belong to the armour and weapon pages; the ready list has no row for them.
    _cat_slot = "all";
    _mode = Mode::CATEGORY;
    refresh();
}

void CraftTab::set_filter(const std::string& filter) {
    _cat_filter = filter;
    refresh();
}

void CraftTab::set_slot_filter(const std::string& slot) {
    _cat_slot = slot;
    refresh();
}

void CraftTab::open_professions(const std::string& prof_id) {
    _prof_id = prof_id;
    _mode = Mode::PROF;
    refresh();
}

void CraftTab::_leave_fill() {
    _schem_id.clear();
    _choices.clear();
    _mode = _back_mode;
}

bool CraftTab::go_back() {
    switch (_mode) {
        case Mode::FILL:
            _leave_fill();
            refresh();
            return true;
        case Mode::CATEGORY:
        case Mode::PROF:
            go_home();
            return true;
        default:
            // Home hands the back action to the window; the experiment is left only by finishing.
            return false;
    }
}

std::vector<std::string> CraftTab::shown_schematics() const {
    const DB& db = game.db;
    const CraftWidgets::Stock stock(game);
    const bool ready_list = _cat_id.empty();
    std::vector<std::pair<int, std::string>> rows;
    for (const std::string& id : db.SCHEMATIC_ORDER) {
        if (!ready_list && CraftWidgets::category_of(db, id).id != _cat_id) continue;
        // Sub-filters count only on their own page, whatever a page before left in them.
        if (_cat_slot != "all") {
            if (_cat_id == "armor" && db.armor_slot(id) != _cat_slot) continue;
            if (_cat_id == "weapons") {
                const Schematic& sc = db.schem(id);
                const std::string tech = sc.weapon ? sc.weapon->tech : "";
                if ((_cat_slot == "melee" || _cat_slot == "ranged") &&
                    db.weapon_style(id) != _cat_slot)
                    continue;
                if ((_cat_slot == "primitive" || _cat_slot == "energy") && tech != _cat_slot)
                    continue;
            }
        }
        const std::string st = stock.status(id);
        if (_cat_filter == "ready" && st != "ready") continue;
        if (_cat_filter == "known" && st == "locked") continue;
        if (_cat_filter == "locked" && st != "locked") continue;
        rows.emplace_back(st == "ready" ? 0 : st == "missing" ? 1 : 2, id);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (auto& r : rows) out.push_back(std::move(r.second));
    return out;
}

// ---------------------------------------------------------------- building

void CraftTab::build() {
    _sync_session();
    switch (_mode) {
        case Mode::HOME:
            _build_home();
            break;
        case Mode::CATEGORY:
            _build_category();
            break;
        case Mode::PROF:
            _build_prof();
            break;
        case Mode::FILL:
            _build_fill();
            break;
        case Mode::EXPERIMENT:
            _build_experiment();
            break;
    }
}

void CraftTab::_sync_session() {
    const CraftSession* open = game.crafting.open_craft();
    if (open && game.crafting.craft_usable(*open)) {
        if (_sess.id != open->id) {
            _sess = *open;
            _spend = 1;
        }
        _mode = Mode::EXPERIMENT;
    } else if (_mode == Mode::EXPERIMENT || !_sess.empty()) {
        // Finished elsewhere, or a new game or another save took its place.
        _sess = {};
        _spend = 1;
        if (_mode == Mode::EXPERIMENT) _mode = _back_mode;
    }
}

void CraftTab::_build_home() {
    const DB& db = game.db;
    const CraftWidgets::Stock stock(game);
    QWidget* list = UI::vbox(nullptr, 10);
    UI::header(list, QStringLiteral("Crafting Station"),
               QStringLiteral("%1 skill boxes").arg(game.state().skills.size()));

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
        prof->add_chip({line_icon(db, line), line_colour(db, line),
                        qs(Game::fmt_num(game.crafting.line_xp(line))), UI::CLEAR});
    connect(prof, &QPushButton::clicked, this, [this] { open_professions(_prof_id); });
    UI::add(list, prof);

    int ready = 0;
    for (const std::string& id : db.SCHEMATIC_ORDER) ready += stock.status(id) == "ready" ? 1 : 0;
    if (ready > 0) {
        Button* now = UI::btn(QString::fromUtf8("Craft now  \xC2\xB7  %1 schematic%2 ready")
                                  .arg(ready)
                                  .arg(ready == 1 ? QString() : QStringLiteral("s")),
                              [this] { open_ready(); });
        now->setObjectName(QStringLiteral("craft_now"));
        UI::add(list, UI::accent(now, UI::GREEN));
    }

    std::vector<CraftTile*> tiles;
    for (const CraftWidgets::Category& cat : CraftWidgets::CATEGORIES()) {
        const std::string id = cat.id;
        tiles.push_back(
            CraftWidgets::category_tile(game, stock, cat, [this, id] { open_category(id); }));
    }
    tile_grid(list, tiles);
    UI::add(make_scroll(this), list);
}

void CraftTab::_build_stuck_craft(QWidget* parent, const CraftSession& sess) {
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
        QStringLiteral("Set aside"), [this] { set_aside(); }, UI::SMALL, 52);
    b->setObjectName(QStringLiteral("set_aside"));
    UI::add(card, UI::accent(b, UI::RED));
}

void CraftTab::set_aside() {
    toast(game.crafting.set_aside_craft());
    refresh();
}

void CraftTab::_build_category() {
    const DB& db = game.db;
    const bool ready_list = _cat_id.empty();
    const CraftWidgets::Category& cat = CraftWidgets::category(_cat_id);
    if (ready_list)
        CraftWidgets::back_row(this, QStringLiteral("Ready to craft"), QStringLiteral("check"),
                               UI::GREEN, [this] { go_home(); });
    else
        CraftWidgets::back_row(this, cat.name, cat.icon, cat.colour, [this] { go_home(); });

    const int inner = width() - UI::px(12);
    if (!ready_list) {
        std::vector<Button*> filters;
        for (const auto& [key, label] : CraftWidgets::FILTERS()) {
            const std::string k = key;
            Button* b = UI::btn(
                label, [this, k] { set_filter(k); }, UI::SMALL, 50);
            b->setObjectName(QStringLiteral("filter_") + qs(k));
            UI::selected(b, k == _cat_filter);
            filters.push_back(b);
        }
        UI::button_rows(this, filters, inner, 6, true);
        std::vector<std::pair<std::string, QString>> subs;
        if (_cat_id == "armor") {
            subs.emplace_back("all", QStringLiteral("All"));
            for (const std::string& slot : db.ARMOR_SLOTS) {
                auto it = db.ARMOR_SLOT_INFO.find(slot);
                subs.emplace_back(
                    slot, it == db.ARMOR_SLOT_INFO.end() ? qs(slot) : qs(it->second.kind_name));
            }
        } else if (_cat_id == "weapons") {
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
                    label, [this, k] { set_slot_filter(k); }, UI::TINY, 46);
                b->setObjectName(QStringLiteral("slot_") + qs(k));
                UI::selected(b, k == _cat_slot);
                buttons.push_back(b);
            }
            UI::button_rows(this, buttons, inner, 6, true);
        }
    }

    const std::vector<std::string> ids = shown_schematics();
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
            const bool locked = !game.crafting.schem_unlocked(id);
            cards.push_back(CraftWidgets::recipe_card(game, stock, id, [this, id, locked] {
                if (locked) {
                    show_box(game.db.unlock_box(id));
                    return;
                }
                _back_mode = Mode::CATEGORY;
                open_schematic(id);
            }));
        }
        tile_grid(list, cards);
    }
    UI::add(make_scroll(this), list);
}

void CraftTab::_build_prof() {
    const DB& db = game.db;
    CraftWidgets::back_row(this, QStringLiteral("Professions"), QStringLiteral("star"), UI::ACCENT,
                           [this] { go_home(); });
    auto pit = db.PROFESSIONS.find(_prof_id);
    if (pit == db.PROFESSIONS.end()) {
        _prof_id = "artisan";
        pit = db.PROFESSIONS.find(_prof_id);
        if (pit == db.PROFESSIONS.end()) return;
    }
    const Profession& prof = pit->second;
    const QColor pc(qs(prof.color));
    const int inner = width() - UI::px(12);

    QWidget* list = UI::vbox(nullptr, 10);
    std::vector<Button*> buttons;
    for (const std::string& id : db.PROFESSION_ORDER) {
        auto p = db.PROFESSIONS.find(id);
        if (p == db.PROFESSIONS.end()) continue;
        Button* b = UI::btn(
            qs(p->second.name), [this, id] { open_professions(id); }, UI::TINY, 48);
        b->setObjectName(QStringLiteral("prof_") + qs(id));
        if (id == _prof_id) {
            UI::accent(b, QColor(qs(p->second.color)));
        } else if (game.crafting.box_state(p->second.novice) == "locked") {
            b->set_text_color(Button::Normal, UI::darkened(UI::DIM, 0.3));
            b->set_text_color(Button::Hover, UI::DIM);
        }
        buttons.push_back(b);
    }
    UI::button_rows(list, buttons, inner, 6, true);

    Panel* card = UI::card(list, pc);
    card->setObjectName(QStringLiteral("prof_card"));
    QWidget* head = UI::hbox(card, 12);
    UI::add(head, CraftWidgets::badge(qs(prof.icon), pc, 48));
    Label* title = UI::add(
        head,
        UI::lbl((prof.elite ? QString::fromUtf8("Elite  \xC2\xB7  ") : QString()) + qs(prof.name),
                26, pc, true),
        1);
    title->setObjectName(QStringLiteral("prof_title"));
    UI::expand(title);
    UI::add(card, UI::lbl(qs(prof.desc), UI::SMALL, UI::TEXT, true));
    if (prof.elite) {
        auto nb = db.BOXES.find(prof.novice);
        QStringList reqs;
        if (nb != db.BOXES.end())
            for (const std::string& r : nb->second.requires_) {
                auto rb = db.BOXES.find(r);
                reqs << QString::fromUtf8(game.crafting.has_box(r) ? "\xE2\x9C\x93 "
                                                                   : "\xE2\x9C\x97 ") +
                            (rb == db.BOXES.end() ? qs(r) : qs(rb->second.name));
            }
        const bool open = game.crafting.box_state(prof.novice) != "locked";
        Label* req =
            UI::add(card, UI::lbl(QStringLiteral("Requires: ") + reqs.join(QStringLiteral(",  ")),
                                  UI::SMALL, open ? UI::GREEN : UI::RED, true));
        req->setObjectName(QStringLiteral("prof_requires"));
    }

    Panel* xp = UI::card(list);
    UI::add(
        xp,
        UI::kicker(QString::fromUtf8("Crafting XP  \xC2\xB7  earned by crafting, spent to train")));
    for (const std::string& line : db.XP_LINE_ORDER) {
        QWidget* row = UI::hbox(xp, 8);
        UI::add(row, Icon::make(line_icon(db, line), line_colour(db, line), UI::px(22)));
        UI::add(row, UI::expand(UI::lbl(line_name(db, line), UI::SMALL, line_colour(db, line))), 1);
        Label* v = UI::add(row, UI::lbl(qs(Game::fmt_num(game.crafting.line_xp(line))), UI::SMALL));
        v->setObjectName(QStringLiteral("xp_") + qs(line));
    }

    // The box tree: the master box on top, tiers IV to I in a column per branch, the novice box
    // at the foot.
    auto box_tile = [this, pc](const std::string& box, const QString& label) {
        return CraftWidgets::skill_box(game, box, label, pc, [this, box] { show_box(box); });
    };
    UI::add(list, box_tile(prof.master, QStringLiteral("Master")));
    auto* tree = new QWidget;
    auto* grid = new QGridLayout(tree);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(UI::px(8));
    grid->setVerticalSpacing(UI::px(8));
    const bool single = prof.branches.size() == 1;
    for (std::size_t c = 0; c < prof.branches.size(); ++c) {
        const ProfessionBranch& br = prof.branches[c];
        const int col = static_cast<int>(c);
        grid->setColumnStretch(col, 1);
        QWidget* head_row = UI::hbox(nullptr, 6);
        UI::add(head_row, Icon::make(line_icon(db, br.line), line_colour(db, br.line), UI::px(20)));
        UI::add(head_row,
                UI::expand(UI::lbl(single ? qs(br.name) : line_name(db, br.line), UI::TINY,
                                   line_colour(db, br.line))),
                1);
        grid->addWidget(head_row, 0, col);
        for (int tier = 4; tier >= 1; --tier) {
            const std::string& box = br.boxes[static_cast<std::size_t>(tier - 1)];
            QString label =
                QString::fromLatin1(CraftWidgets::ROMAN[static_cast<std::size_t>(tier)]);
            if (single) {
                auto b = db.BOXES.find(box);
                if (b != db.BOXES.end())
                    label += QStringLiteral("  ") + qs(b->second.name).section(u' ', 0, 0);
            }
            grid->addWidget(box_tile(box, label), 5 - tier, col);
        }
    }
    UI::add(list, tree);
    UI::add(list, box_tile(prof.novice, QStringLiteral("Novice")));
    UI::add(list, UI::lbl(QStringLiteral("Tap a box for details. Crafting earns XP in its line; "
                                         "boxes on a line add experimentation points and better "
                                         "assembly odds for that line's schematics."),
                          UI::TINY, UI::DIM, true));
    UI::add(make_scroll(this), list);
}

void CraftTab::show_box(const std::string& box) {
    const DB& db = game.db;
    auto bit = db.BOXES.find(box);
    if (bit == db.BOXES.end()) return;
    const SkillBox& b = bit->second;
    const std::string state = game.crafting.box_state(box);
    auto prof = db.PROFESSIONS.find(db.box_profession(box));
    const QString green = QStringLiteral("[color=#6fd082]");
    const QString red = QStringLiteral("[color=#e0604f]");
    const QString end = QStringLiteral("[/color]");
    QStringList lines;
    QString st;
    if (state == "owned")
        st = green + QStringLiteral("Trained") + end;
    else if (state == "trainable")
        st = green + QStringLiteral("Ready to train") + end;
    else if (state == "saving")
        st = QStringLiteral("Need more XP");
    else
        st = red + QStringLiteral("Locked") + end;
    lines << (prof == db.PROFESSIONS.end() ? QString() : qs(prof->second.name)) + DOT + st;
    if (b.cost > 0)
        lines << QStringLiteral("Cost: [b]%1 %2 XP[/b]  (you have %3)")
                     .arg(qs(Game::fmt_num(b.cost)), line_name(db, b.line),
                          qs(Game::fmt_num(game.crafting.line_xp(b.line))));
    if (!b.requires_.empty()) {
        QStringList reqs;
        for (const std::string& r : b.requires_) {
            auto rb = db.BOXES.find(r);
            const bool have = game.crafting.has_box(r);
            reqs << (have ? green + QString::fromUtf8("\xE2\x9C\x93")
                          : red + QString::fromUtf8("\xE2\x9C\x97")) +
                        end + u' ' + (rb == db.BOXES.end() ? qs(r) : qs(rb->second.name));
        }
        lines << QStringLiteral("Requires: ") + reqs.join(QStringLiteral(",  "));
    }
    const std::string perk = db.perk_text(box);
    if (!perk.empty()) lines << QStringLiteral("Perk: ") + qs(perk);
    // The Artisan's novice box is the one box that adds no point and no odds (line_skill leaves
    // it out), so it makes no such promise.
    auto artisan = db.PROFESSIONS.find("artisan");
    const bool novice_artisan = artisan != db.PROFESSIONS.end() && artisan->second.novice == box;
    if (!novice_artisan)
        lines << QStringLiteral(
                     "Also: +1 experimentation point and better assembly odds on %1 schematics.")
                     .arg(line_name(db, b.line));

    std::vector<Shell::DialogButton> buttons;
    if (state == "trainable")
        buttons.push_back({QStringLiteral("Train %1").arg(qs(b.name)), [this, box] {
                               toast(game.crafting.train(box));
                               refresh();
                           }});
    QWidget* body = shell().dialog(qs(b.name), lines.join(u'\n'), buttons);
    if (!body || b.unlocks.empty()) return;
    UI::add(body, UI::kicker(QStringLiteral("Unlocks schematics")));
    for (const std::string& id : b.unlocks) {
        const Schematic& sc = db.schem(id);
        const CraftWidgets::Category& cat = CraftWidgets::category_of(db, id);
        QWidget* row = UI::hbox(body, 10);
        UI::add(row, Icon::make(CraftWidgets::item_icon(db, id), cat.colour, UI::px(24)));
        UI::add(row, UI::expand(UI::lbl(qs(sc.name), UI::SMALL)), 1);
        QString kind = qs(sc.kind);
        if (!kind.isEmpty()) kind[0] = kind[0].toUpper();
        UI::add(row, UI::lbl(kind, UI::TINY, UI::DIM));
    }
}

// ---------------------------------------------------------------- the fill screen

double CraftTab::relevance(const std::string& spawn_id, const std::string& schem_id) const {
    const ResourceSpawn* sp = game.world.find_spawn(spawn_id);
    if (!sp) return 0.0;
    double num = 0.0, den = 0.0;
    for (const SchematicProp& p : game.db.schem(schem_id).props)
        for (const auto& [attr, w] : p.w) {
            auto a = sp->attrs.find(attr);
            if (a == sp->attrs.end()) continue;
            num += w * a->second;
            den += w;
        }
    return den > 0.0 ? num / den : 0.0;
}

void CraftTab::open_schematic(const std::string& id) {
    if (game.db.schem(id).empty()) return;
    _schem_id = id;
    _autofill();
    _mode = Mode::FILL;
    refresh();
}

void CraftTab::_autofill() {
    const Schematic& sc = game.db.schem(_schem_id);
    _choices.assign(sc.slots.size(), SlotChoice{});
    for (std::size_t i = 0; i < sc.slots.size(); ++i) {
        const SchematicSlot& slot = sc.slots[i];
        if (slot.is_res()) {
            std::string best;
            double best_fit = -1.0;
            for (const std::string& sid : game.world.sorted_stacks(slot.cls, slot.qty)) {
                const double fit = relevance(sid, _schem_id);
                if (fit > best_fit) {
                    best_fit = fit;
                    best = sid;
                }
            }
            if (!best.empty()) _choices[i] = SlotChoice::res(best);
        } else {
            std::vector<std::string> uids;
            for (const Item& it : game.items.items_of_schem(slot.schem))
                for (int k = 0; k < it.count && static_cast<int>(uids.size()) < slot.qty; ++k)
                    uids.push_back(it.uid);
            if (static_cast<int>(uids.size()) == slot.qty) _choices[i] = SlotChoice::comp(uids);
        }
    }
}

void CraftTab::_drop_gone_choices() {
    const Schematic& sc = game.db.schem(_schem_id);
    _choices.resize(sc.slots.size());
    std::map<std::string, int> uses;
    for (const SlotChoice& c : _choices)
        for (const std::string& uid : c.uids) ++uses[uid];
    for (SlotChoice& c : _choices) {
        if (c.type == "res") {
            if (!game.world.find_spawn(c.spawn) || game.world.units_of(c.spawn) < 1) c = {};
        } else if (c.type == "comp") {
            const bool gone =
                std::any_of(c.uids.begin(), c.uids.end(), [&](const std::string& uid) {
                    const Item* it = game.items.find(uid);
                    return !it || it->count < uses[uid];
                });
            if (gone) c = {};
        }
    }
}

bool CraftTab::slot_covered(int slot) const {
    const Schematic& sc = game.db.schem(_schem_id);
    if (slot < 0 || slot >= static_cast<int>(sc.slots.size()) ||
        slot >= static_cast<int>(_choices.size()))
        return false;
    const SchematicSlot& s = sc.slots[static_cast<std::size_t>(slot)];
    const SlotChoice& c = _choices[static_cast<std::size_t>(slot)];
    if (c.type == "res") return game.world.units_of(c.spawn) >= s.qty;
    if (c.type == "comp") return static_cast<int>(c.uids.size()) >= s.qty;
    return false;
}

void CraftTab::_build_fill() {
    const DB& db = game.db;
    const Schematic& sc = db.schem(_schem_id);
    if (sc.empty()) {
        _leave_fill();
        build();
        return;
    }
    _drop_gone_choices();
    const CraftWidgets::Category& cat = CraftWidgets::category_of(db, _schem_id);
    CraftWidgets::back_row(this, qs(sc.name), CraftWidgets::item_icon(db, _schem_id), cat.colour,
                           [this] { go_back(); });

    QWidget* list = UI::vbox(nullptr, 10);
    if (!sc.desc.empty()) UI::add(list, UI::lbl(qs(sc.desc), UI::SMALL, UI::TEXT, true));
    if (sc.weapon) {
        const WeaponBlock& w = *sc.weapon;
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
    const std::string line = db.schem_line(_schem_id);
    icon_line(list, line_icon(db, line), line_colour(db, line),
              line_name(db, line) + DOT +
                  QStringLiteral("%1 experimentation points")
                      .arg(game.crafting.experiment_points_for(_schem_id)) +
                  DOT + QStringLiteral("+%1 XP").arg(sc.xp),
              UI::TINY, UI::DIM);

    for (std::size_t i = 0; i < sc.slots.size(); ++i) {
        const SchematicSlot& slot = sc.slots[i];
        const SlotChoice& c = _choices[i];
        Panel* card = UI::card(list);
        if (slot.is_res()) {
            const auto [icon, colour] = GameLook::material_icon(db, slot.cls);
            icon_line(card, icon, colour,
                      QStringLiteral("%1 - %2 %3")
                          .arg(qs(slot.label))
                          .arg(slot.qty)
                          .arg(qs(db.class_name_of(slot.cls))),
                      UI::SMALL);
        } else {
            icon_line(card, CraftWidgets::item_icon(db, slot.schem), UI::TEAL,
                      QStringLiteral("%1 - %2x %3")
                          .arg(qs(slot.label))
                          .arg(slot.qty)
                          .arg(qs(db.schem(slot.schem).name)),
                      UI::SMALL);
        }
        QString text = QStringLiteral("(empty) tap to choose");
        if (c.type == "res") {
            const ResourceSpawn* sp = game.world.find_spawn(c.spawn);
            text = QStringLiteral("%1  (have %2)\n%3")
                       .arg(sp ? qs(sp->name) : QStringLiteral("?"))
                       .arg(game.world.units_of(c.spawn))
                       .arg(sp ? qs(game.world.attr_line(*sp)) : QString());
        } else if (c.type == "comp") {
            QStringList qs_;
            for (const std::string& uid : c.uids)
                if (const Item* it = game.items.find(uid))
                    qs_ << QStringLiteral("Q%1").arg(pct(it->quality));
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
        if (covered) b->set_text_color(Button::Normal, UI::lightened(UI::GREEN, 0.3));
        UI::add(card, b);
    }

    const auto caps = game.crafting.compute_caps(_schem_id, _choices);
    Panel* ceil = UI::card(list, UI::ACCENT);
    ceil->setObjectName(QStringLiteral("ceilings"));
    UI::add(ceil, UI::lbl(QStringLiteral("Experimental ceilings (from your chosen resources)"),
                          UI::SMALL, UI::ACCENT, true));
    for (const SchematicProp& p : sc.props) {
        auto cap = caps.find(p.id);
        const double cv = cap == caps.end() ? 0.0 : cap->second;
        UI::add(ceil, UI::lbl(QStringLiteral("%1  %2%").arg(qs(p.name)).arg(pct(cv)), UI::SMALL))
            ->setObjectName(QStringLiteral("cap_") + qs(p.id));
        UI::add(ceil, UI::stat_bar(0.0, cv, UI::ACCENT, 12));
        QStringList ws;
        for (const auto& [attr, w] : p.w) ws << QStringLiteral("%1 %2%").arg(qs(attr)).arg(pct(w));
        UI::add(ceil, UI::lbl(QStringLiteral("   weights: ") + ws.join(QStringLiteral(", ")),
                              UI::TINY, UI::DIM, true));
    }
    const std::string stats =
        game.crafting.item_stats_text(game.crafting.derived_stats(_schem_id, caps));
    if (!stats.empty())
        UI::add(ceil, UI::lbl(QStringLiteral("If maxed: ") + qs(stats), UI::TINY, UI::TEXT, true))
            ->setObjectName(QStringLiteral("if_maxed"));
    if (sc.yield > 1)
        UI::add(ceil,
                UI::lbl(QStringLiteral("Each craft makes %1.").arg(sc.yield), UI::TINY, UI::DIM));

    Button* go = UI::btn(QStringLiteral("Assemble"), [this] { assemble(); });
    go->setObjectName(QStringLiteral("assemble"));
    go->setEnabled(game.crafting.choices_complete(_schem_id, _choices));
    if (go->isEnabled()) UI::accent(go, UI::GREEN);
    UI::add(list, go);
    UI::add(make_scroll(this), list);
}

void CraftTab::choose(int slot) {
    const Schematic& sc = game.db.schem(_schem_id);
    if (slot < 0 || slot >= static_cast<int>(sc.slots.size())) return;
    if (sc.slots[static_cast<std::size_t>(slot)].is_res())
        choose_resource(slot);
    else
        choose_components(slot);
}

void CraftTab::choose_resource(int slot) {
    const DB& db = game.db;
    const Schematic& sc = db.schem(_schem_id);
    if (slot < 0 || slot >= static_cast<int>(sc.slots.size())) return;
    const SchematicSlot& s = sc.slots[static_cast<std::size_t>(slot)];
    std::vector<std::pair<double, std::string>> stacks;
    for (const std::string& id : game.world.sorted_stacks(s.cls, 1))
        stacks.emplace_back(relevance(id, _schem_id), id);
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
    const std::string schem = _schem_id;
    shell().pick(
        QStringLiteral("Choose %1 (%2 needed)").arg(cls).arg(s.qty), options,
        [this, slot, schem](const QVariant& v) {
            if (_mode != Mode::FILL || _schem_id != schem) return;
            _choices[static_cast<std::size_t>(slot)] = SlotChoice::res(v.toString().toStdString());
            refresh();
        },
        empty);
}

void CraftTab::choose_components(int slot) {
    const Schematic& sc = game.db.schem(_schem_id);
    if (slot < 0 || slot >= static_cast<int>(sc.slots.size())) return;
    _choices[static_cast<std::size_t>(slot)] = SlotChoice::comp({});
    refresh();
    _pick_component(slot, 1);
}

void CraftTab::_pick_component(int slot, int unit) {
    const DB& db = game.db;
    const Schematic& sc = db.schem(_schem_id);
    const SchematicSlot& s = sc.slots[static_cast<std::size_t>(slot)];
    const Schematic& part = db.schem(s.schem);
    std::map<std::string, int> used;
    for (const SlotChoice& c : _choices)
        for (const std::string& uid : c.uids) ++used[uid];
    std::vector<PickOption> options;
    for (const Item& it : game.items.items_of_schem(s.schem)) {
        const int free = it.count - used[it.uid];
        if (free <= 0) continue;
        QStringList props;
        for (const auto& [k, v] : it.props)
            props << QStringLiteral("%1 %2%").arg(qs(k)).arg(pct(v));
        options.push_back({QStringLiteral("%1  Q%2  (x%3)\n%4")
                               .arg(qs(it.name))
                               .arg(pct(it.quality))
                               .arg(free)
                               .arg(props.join(QStringLiteral(", "))),
                           QVariant(qs(it.uid))});
    }
    const std::string schem = _schem_id;
    shell().pick(
        QStringLiteral("Choose %1 (%2/%3)").arg(qs(part.name)).arg(unit).arg(s.qty), options,
        [this, slot, unit, schem](const QVariant& v) {
            if (_mode != Mode::FILL || _schem_id != schem) return;
            SlotChoice& c = _choices[static_cast<std::size_t>(slot)];
            c.type = "comp";
            c.uids.push_back(v.toString().toStdString());
            refresh();
            const int qty = game.db.schem(schem).slots[static_cast<std::size_t>(slot)].qty;
            if (unit < qty) _pick_component(slot, unit + 1);
        },
        QStringLiteral("You need to craft %1 first.").arg(qs(part.name)));
}

void CraftTab::assemble() {
    if (_mode != Mode::FILL) return;
    AssemblyResult r = game.crafting.assemble(_schem_id, _choices);
    if (!r.error.empty()) {
        toast(Result::refusal(r.error));
        refresh();
        return;
    }
    if (r.failed) {
        _leave_fill();
        refresh();
        shell().dialog(QStringLiteral("Assembly"),
                       QStringLiteral("[color=#e0604f]") + qs(r.text) + QStringLiteral("[/color]"));
        return;
    }
    _sess = std::move(r.session);
    _spend = 1;
    _schem_id.clear();
    _choices.clear();
    _mode = Mode::EXPERIMENT;
    refresh();
}

// ---------------------------------------------------------------- the experiment screen

void CraftTab::set_spend(int points) {
    _spend = std::max(1, points);
    refresh();
}

void CraftTab::experiment(const std::string& prop_id) {
    if (_mode != Mode::EXPERIMENT || _sess.points <= 0) return;
    toast(game.crafting.experiment(_sess, prop_id, std::min(_spend, _sess.points)));
    _spend = std::max(1, std::min(_spend, _sess.points));
    refresh();
}

void CraftTab::finish(bool blueprint) {
    if (_mode != Mode::EXPERIMENT) return;
    const Item it = game.crafting.finish_craft(_sess, blueprint);
    if (!it.uid.empty()) {
        QString msg = QStringLiteral("Created %1 (Q%2, worth ~%3 cr).")
                          .arg(qs(it.name))
                          .arg(pct(it.quality))
                          .arg(it.value);
        if (blueprint) msg += QStringLiteral(" Blueprint saved for factories.");
        toast(msg);
    }
    _sess = {};
    _spend = 1;
    _mode = _back_mode;
    refresh();
}

void CraftTab::_build_experiment() {
    const DB& db = game.db;
    const Schematic& sc = db.schem(_sess.schem);
    QWidget* list = UI::vbox(nullptr, 10);
    UI::header(list, qs(sc.name), QStringLiteral("Assembly: ") + qs(_sess.assembly));

    Panel* pts = UI::card(list, UI::ACCENT);
    Label* left =
        UI::add(pts, UI::lbl(QStringLiteral("Experimentation points: %1").arg(_sess.points),
                             UI::FONT, UI::ACCENT));
    left->setObjectName(QStringLiteral("points_left"));
    UI::add(pts, UI::lbl(QStringLiteral("Spend points on a property to push it toward its ceiling "
                                        "(gold line). Spending several at once uses one roll - "
                                        "higher risk, higher reward."),
                         UI::TINY, UI::DIM, true));
    QWidget* row = UI::hbox(pts, 6);
    UI::add(row, UI::lbl(QStringLiteral("Points per attempt:"), UI::SMALL));
    for (int n : {1, 2, 3, 5}) {
        Button* b = UI::btn(
            QString::number(n), [this, n] { set_spend(n); }, UI::SMALL, 50);
        b->setObjectName(QStringLiteral("spend_%1").arg(n));
        UI::selected(b, n == _spend);
        b->setEnabled(n <= _sess.points);
        UI::add(row, UI::expand(b), 1);
    }

    const int use = std::min(_spend, _sess.points);
    for (const SchematicProp& p : sc.props) {
        auto cap = _sess.caps.find(p.id);
        if (cap == _sess.caps.end()) continue;
        auto val = _sess.values.find(p.id);
        const double v = val == _sess.values.end() ? 0.0 : val->second;
        Panel* card = UI::card(list);
        QWidget* head = UI::hbox(card, 8);
        UI::add(head, UI::expand(UI::lbl(qs(p.name), UI::FONT)), 1);
        Label* nums =
            UI::add(head, UI::lbl(qs(strf("%.1f%% / %.1f%%", v * 100.0, cap->second * 100.0)),
                                  UI::SMALL, UI::ACCENT));
        nums->setObjectName(QStringLiteral("value_") + qs(p.id));
        UI::add(card, UI::stat_bar(v, cap->second, UI::TEAL, 16));
        const std::string prop = p.id;
        Button* b = UI::btn(
            QStringLiteral("Experiment (%1 pt)").arg(use), [this, prop] { experiment(prop); },
            UI::SMALL, 54);
        b->setObjectName(QStringLiteral("experiment_") + qs(p.id));
        b->setEnabled(_sess.points > 0 && v < cap->second - 0.0001);
        UI::add(card, b);
    }

    if (!_sess.log.empty()) {
        Panel* res = UI::card(list);
        res->setObjectName(QStringLiteral("results"));
        UI::add(res, UI::kicker(QStringLiteral("Results")));
        for (const std::string& l : _sess.log)
            UI::add(res, UI::lbl(qs(l), UI::TINY, UI::TEXT, true));
    }

    const double q = Crafting::session_quality(_sess.values);
    const QColor qc = GameLook::quality_color(q);
    Panel* fin = UI::card(list, qc);
    Label* ql = UI::add(fin, UI::lbl(QStringLiteral("Quality %1%   Base value %2 cr")
                                         .arg(pct(q))
                                         .arg(game.crafting.item_value_for(_sess.schem, q)),
                                     UI::FONT, qc));
    ql->setObjectName(QStringLiteral("quality"));
    const std::string stats =
        game.crafting.item_stats_text(game.crafting.derived_stats(_sess.schem, _sess.values));
    if (!stats.empty()) UI::add(fin, UI::lbl(qs(stats), UI::TINY, UI::TEXT, true));
    Button* plain = UI::btn(
        QStringLiteral("Finish"), [this] { finish(false); }, UI::SMALL, 56);
    plain->setObjectName(QStringLiteral("finish"));
    Button* bp = UI::btn(
        QStringLiteral("Finish + Blueprint"), [this] { finish(true); }, UI::SMALL, 56);
    bp->setObjectName(QStringLiteral("finish_bp"));
    UI::accent(bp);
    UI::button_rows(fin, {plain, bp}, width() - UI::px(12) - 2 * UI::px(16) - UI::px(6), 8);
    UI::add(make_scroll(this), list);
}
