/*
 * Shows one profession at a time with its requirements, the XP of the crafting lines and its tree
 * of skill boxes. `build` looks up `_prof_id`, draws the profession buttons and the card, and
 * leaves the boxes to `_build_tree`. A tap on a box opens `show_box`, a dialog that explains its
 * state and offers training when the box is trainable. States, XP and training come from the
 * crafting model; the page keeps only the selected profession, and training shows here after the
 * tab's refresh.
 */
#include "screens/craft_professions_page.h"

#include <QGridLayout>

#include "kit/icon.h"
#include "kit/shell.h"
#include "kit/ui.h"
#include "model/game.h"
#include "screens/craft_tab.h"
#include "screens/craft_tile.h"
#include "screens/craft_widgets.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

const QString DOT = QString::fromUtf8("  \xC2\xB7  ");

}  // namespace

CraftProfessionsPage::CraftProfessionsPage(CraftTab& tab) : _tab(tab), game(tab.game) {}

void CraftProfessionsPage::build() {
    const DB& db = game.db;
    CraftTab& tab = _tab;
    CraftWidgets::back_row(&tab, QStringLiteral("Professions"), QStringLiteral("star"), UI::ACCENT,
                           [this] { _tab.go_home(); });
    auto pit = db.PROFESSIONS.find(_prof_id);
    if (pit == db.PROFESSIONS.end()) {
        // An unset or unknown id falls back to the artisan. It is stored, not just used, so that
        // the button marked below matches the card; if that is missing too, only the back row is
        // shown.
        _prof_id = "artisan";
        pit = db.PROFESSIONS.find(_prof_id);
        if (pit == db.PROFESSIONS.end()) return;
    }
    const Profession& prof = pit->second;
    const QColor pc(qs(prof.color));
    // The width left for the rows of buttons, which `button_rows` needs as a number because the
    // list is not laid out yet.
    const int inner = tab.width() - UI::px(12);

    QWidget* list = UI::vbox(nullptr, 10);
    std::vector<Button*> buttons;
    for (const std::string& id : db.PROFESSION_ORDER) {
        auto p = db.PROFESSIONS.find(id);
        if (p == db.PROFESSIONS.end()) continue;
        Button* b = UI::btn(
            qs(p->second.name), [this, id] { _tab.open_professions(id); }, UI::TINY,
            UI::BUTTON_ROW);
        b->setObjectName(QStringLiteral("prof_") + qs(id));
        // The selected profession is marked in its own colour even when locked; another one is
        // dimmed when its novice box is locked.
        if (id == _prof_id) {
            UI::accent(b, QColor(qs(p->second.color)));
        } else if (game.crafting.box_state(p->second.novice) == "locked") {
            b->set_text_color(Button::normal, UI::darkened(UI::DIM, 0.3));
            b->set_text_color(Button::hover, UI::DIM);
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
    // Each required box gets its own tick or cross, while the colour of the whole line follows the
    // state of the novice box.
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
        // Being short of XP does not count as locked here, so the line can be green before the box
        // can be trained.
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
        UI::add(row, Icon::make(CraftWidgets::line_icon(db, line),
                                CraftWidgets::line_colour(db, line), UI::px(22)));
        UI::add(row,
                UI::expand(UI::lbl(CraftWidgets::line_name(db, line), UI::SMALL,
                                   CraftWidgets::line_colour(db, line))),
                1);
        Label* v = UI::add(row, UI::lbl(qs(Game::fmt_num(game.crafting.line_xp(line))), UI::SMALL));
        v->setObjectName(QStringLiteral("xp_") + qs(line));
    }

    _build_tree(list, prof, pc);
    UI::add(list, UI::lbl(QStringLiteral("Tap a box for details. Crafting earns XP in its line; "
                                         "boxes on a line add experimentation points and better "
                                         "assembly odds for that line's schematics."),
                          UI::TINY, UI::DIM, true));
    UI::add(tab.make_scroll(&tab), list);
}

// The box tree: the master box on top, tiers IV to I in a column per branch, the novice box at
// the foot.
void CraftProfessionsPage::_build_tree(QWidget* list, const Profession& prof, const QColor& pc) {
    const DB& db = game.db;
    // The colour and the box id are captured by value: the tile's click handler outlives this call
    // and its arguments.
    auto box_tile = [this, pc](const std::string& box, const QString& label) {
        return CraftWidgets::skill_box(game, box, label, pc, [this, box] { show_box(box); });
    };
    UI::add(list, box_tile(prof.master, QStringLiteral("Master")));
    auto* tree = new QWidget;
    auto* grid = new QGridLayout(tree);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(UI::px(8));
    grid->setVerticalSpacing(UI::px(8));
    // With one branch the head shows the branch's name, and the tiles carry a word of their box's
    // name; with several the head names the XP line and the tiles show only the tier.
    const bool single = prof.branches.size() == 1;
    for (std::size_t c = 0; c < prof.branches.size(); ++c) {
        const ProfessionBranch& br = prof.branches[c];
        const int col = static_cast<int>(c);
        grid->setColumnStretch(col, 1);
        QWidget* head_row = UI::hbox(nullptr, 6);
        UI::add(head_row, Icon::make(CraftWidgets::line_icon(db, br.line),
                                     CraftWidgets::line_colour(db, br.line), UI::px(20)));
        UI::add(head_row,
                UI::expand(UI::lbl(single ? qs(br.name) : CraftWidgets::line_name(db, br.line),
                                   UI::TINY, CraftWidgets::line_colour(db, br.line))),
                1);
        grid->addWidget(head_row, 0, col);
        for (int tier = 4; tier >= 1; --tier) {
            // Boxes are stored from tier 1 up but drawn from the top down, below the head in row
            // 0: tier 4 is `boxes[3]` in row 1, tier 1 is `boxes[0]` in row 4. Each branch
            // therefore needs four boxes.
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
}

// Collects the text as lines with colour tags, opens the dialog, then appends the unlocked
// schematics to its body as widgets. An unknown box opens nothing.
void CraftProfessionsPage::show_box(const std::string& box) {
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
    // "saving" means that XP is what is lacking; a state not named here is shown as locked.
    if (state == "owned")
        st = green + QStringLiteral("Trained") + end;
    else if (state == "trainable")
        st = green + QStringLiteral("Ready to train") + end;
    else if (state == "saving")
        st = QStringLiteral("Need more XP");
    else
        st = red + QStringLiteral("Locked") + end;
    lines << (prof == db.PROFESSIONS.end() ? QString() : qs(prof->second.name)) + DOT + st;
    // A box without a cost gets no line, rather than a price of 0 XP.
    if (b.cost > 0)
        lines << QStringLiteral("Cost: [b]%1 %2 XP[/b]  (you have %3)")
                     .arg(qs(Game::fmt_num(b.cost)), CraftWidgets::line_name(db, b.line),
                          qs(Game::fmt_num(game.crafting.line_xp(b.line))));
    if (!b.requires_.empty()) {
        QStringList reqs;
        for (const std::string& r : b.requires_) {
            auto rb = db.BOXES.find(r);
            const bool have = game.crafting.has_box(r);
            // The colour tag is closed right after the mark, so the name of the box keeps the
            // normal text colour.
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
                     .arg(CraftWidgets::line_name(db, b.line));

    std::vector<Shell::DialogButton> buttons;
    // In the other states the list stays empty and the dialog only informs. The handler copies the
    // box id, as it runs after this method has returned.
    if (state == "trainable")
        buttons.push_back({QStringLiteral("Train %1").arg(qs(b.name)), [this, box] {
                               // Training comes before the refresh, so the redrawn tree and XP
                               // already include it; the result is shown either way.
                               _tab.toast(game.crafting.train(box));
                               _tab.refresh();
                           }});
    QWidget* body = _tab.shell().dialog(qs(b.name), lines.join(u'\n'), buttons);
    // The dialog is already open at this point and its body is extended in place, which needs a
    // body and something to list.
    if (!body || b.unlocks.empty()) return;
    UI::add(body, UI::kicker(QStringLiteral("Unlocks schematics")));
    for (const std::string& id : b.unlocks) {
        const Schematic& sc = db.schem(id);
        const CraftWidgets::Category& cat = CraftWidgets::category_of(db, id);
        QWidget* row = UI::hbox(body, 10);
        UI::add(row, Icon::make(CraftWidgets::item_icon(db, id), cat.colour, UI::px(24)));
        UI::add(row, UI::expand(UI::lbl(qs(sc.name), UI::SMALL)), 1);
        QString kind = qs(std::string(item_kind_name(sc.kind)));
        // The first letter is raised only if there is one, since index 0 of an empty string is out
        // of range.
        if (!kind.isEmpty()) kind[0] = kind[0].toUpper();
        UI::add(row, UI::lbl(kind, UI::TINY, UI::DIM));
    }
}
