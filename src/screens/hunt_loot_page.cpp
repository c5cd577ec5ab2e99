/*
 * Shows what a won fight gave and lets the player take one resource from the creature.
 * `HuntTab::show_loot` stores a corpse through `take`, and `build` then draws the summary, the
 * picture and the harvest rows from it. A row calls `harvest`, which passes the stored corpse to
 * the game and, once the harvest is taken, goes on to `leave` and back to the list.
 */
#include "screens/hunt_loot_page.h"

#include <cstdio>

#include "kit/ui.h"
#include "model/game.h"
#include "screens/creature_art.h"
#include "screens/hunt_tab.h"
#include "screens/hunt_widgets.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Cuts the text at 319 bytes. The arguments must match the format exactly, which is why the
// credits are cast to long long for %lld.
QString qsf(const char* fmt, auto... args) {
    char buf[320];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return QString::fromUtf8(buf);
}

}  // namespace

HuntLootPage::HuntLootPage(HuntTab& tab) : _tab(tab), game(tab.game) {}

// Needs a stored corpse, since the optional is read without a test; `HuntTab::build` checks
// `corpse()` before it calls this.
void HuntLootPage::build(QWidget* list) {
    const Corpse& c = *_corpse;
    const auto sp_it = game.db.SPECIES.find(c.species);
    const Species* sp = sp_it == game.db.SPECIES.end() ? nullptr : &sp_it->second;
    const QColor colour = c.subdued ? HuntWidgets::stun_color(game.db) : UI::GREEN;
    Panel* card = UI::card(list, UI::darkened(colour, 0.4));
    card->setObjectName(QStringLiteral("loot_card"));
    UI::add(card, UI::lbl(c.subdued ? QStringLiteral("Subdued!") : QStringLiteral("Victory!"), 30,
                          colour));
    // An unknown species is shown by its key. Only a subdued creature adds the note on the capture
    // bounty.
    Label* sum =
        UI::add(card, UI::lbl(qsf("%s L%d %s.  +%d Hunter XP   +%lld cr%s",
                                  sp ? sp->name.c_str() : c.species.c_str(), c.lvl,
                                  c.subdued ? "stunned, alive" : "defeated", c.xp,
                                  (long long)c.credits, c.subdued ? "  (capture bounty)" : ""),
                              UI::SMALL, UI::TEXT, true));
    sum->setObjectName(QStringLiteral("loot_summary"));
    if (!c.levelup.empty()) UI::add(card, UI::lbl(qs(c.levelup), UI::SMALL, UI::ACCENT, true));
    auto* art = UI::add(card, new CreatureArt(game.db));
    art->setObjectName(QStringLiteral("loot_art"));
    art->setMinimumSize(UI::px(290), UI::px(200));
    // The picture may grow sideways with the card, while its height is held fixed.
    art->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    art->setFixedHeight(UI::px(200));
    art->set_species(c.species);
    art->set_dead(!c.subdued);

    if (c.harvested) {
        UI::add(card, UI::lbl(QStringLiteral("Harvested."), UI::SMALL, UI::DIM));
    } else {
        UI::add(card, UI::lbl(c.subdued ? QStringLiteral("Gently take one resource before it wakes "
                                                         "(half yield):")
                                        : QStringLiteral("Harvest one resource from the corpse:"),
                              UI::SMALL, UI::ACCENT, true));
        // Sets the order of the rows and their stripe colours. Built once and shared by later
        // calls.
        static const std::pair<const char*, QColor> kinds[] = {{"meat", UI::RED},
                                                               {"hide", QColor(0xc8, 0xa0, 0x6e)},
                                                               {"bone", QColor(0xcf, 0xd4, 0xda)}};
        for (const auto& [kind, stripe] : kinds) {
            // Finds the species' drop of this kind. A kind it does not drop gets no row, and an
            // unknown species gets none at all; if two drops had the same kind, the later would be
            // used.
            const SpeciesDrop* drop = nullptr;
            if (sp)
                for (const SpeciesDrop& d : sp->drops)
                    if (d.kind == kind) drop = &d;
            if (!drop) continue;
            QString text = HuntWidgets::capitalised(kind) +
                           qsf("  ~%d units", game.hunting.harvest_yield(c, kind));
            // With no current spawn for the drop's class, the row shows just the kind and the
            // yield and can still be pressed.
            if (const ResourceSpawn* spawn = game.hunting.creature_spawn_for(drop->cls)) {
                text += QStringLiteral("\n") + qs(spawn->name) + QStringLiteral(" [") +
                        qs(game.db.class_name_of(drop->cls)) + QStringLiteral("]");
                text += QStringLiteral("\n") + qs(game.world.attr_line(*spawn));
            }
            // The button keeps its own string, as `harvest` takes one and runs only on the click.
            const std::string k = kind;
            RowButton* row = UI::add(card, UI::row_btn(
                                               text, [this, k] { harvest(k); }, UI::SMALL, stripe));
            row->setObjectName(QStringLiteral("harvest_") + QString::fromLatin1(kind));
        }
    }
    // The harvested state is tested first, so a subdued creature already harvested shows
    // "Continue", not "Let it go".
    Button* done = UI::add(list, UI::btn(
                                     c.harvested ? QStringLiteral("Continue")
                                     : c.subdued ? QStringLiteral("Let it go")
                                                 : QStringLiteral("Leave corpse"),
                                     [this] { leave(); }, UI::SMALL, UI::BUTTON_PAGE));
    done->setObjectName(QStringLiteral("leave_corpse"));
}

void HuntLootPage::harvest(const std::string& kind) {
    if (!_corpse) return;
    // Passes the stored corpse itself, not a copy, because its `harvested` flag is read right
    // after to see whether the harvest went through.
    _tab.toast(game.hunting.harvest_corpse(*_corpse, kind));
    // A refused harvest (nothing of that class to take it into) keeps the corpse for another try.
    if (_corpse && _corpse->harvested) leave();
}

// `show_list` clears this page, so `_corpse` is empty afterwards and no reference into it may be
// used once this returns.
void HuntLootPage::leave() {
    _tab.show_list();
}
