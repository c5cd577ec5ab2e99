#pragma once
// The window tests of crafting: the game and its window, stacks of any class made by hand, crafted
// components, a roll forced into an outcome band, and the Craft and Ops tabs with the picker rows
// and dialog texts they open.

#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "kit/rich_text.h"
#include "kit/row_button.h"
#include "model/rng.h"
#include "screens/craft_tab.h"
#include "screens/craft_tile.h"
#include "screens/craft_widgets.h"
#include "screens/ops_tab.h"
#include "ui_fixture.h"

class CraftUiFixture : public UiFixture {
  protected:
    // The first leaf class under cls (or cls itself when it is a leaf).
    std::string leaf(const std::string& cls) {
        const DB& db = ui_db();
        for (const auto& [id, c] : db.CLASSES)
            if (!c.attrs.empty() && db.class_is(id, cls)) return id;
        ADD_FAILURE() << "no leaf class under " << cls;
        return cls;
    }

    // A live spawn of a leaf of `cls` with every attribute at `attr`, and a stack of it.
    std::string stack(const std::string& cls, int units, int attr = 500,
                      const std::string& name = "") {
        if (!game) make_game();
        ResourceSpawn sp;
        sp.id = game->new_id("r");
        sp.name = name.empty() ? "Stack " + sp.id : name;
        sp.cls = leaf(cls);
        sp.planet = game->world.planet();
        for (const std::string& a : ui_db().attrs_of(sp.cls)) sp.attrs[a] = attr;
        sp.start = game->gt();
        sp.end = game->gt() + 1000 * 3600.0;
        state_of(*game).spawns[sp.id] = sp;
        if (units > 0) state_of(*game).inventory[sp.id] = units;
        return sp.id;
    }

    std::string component(const std::string& schem, double quality, int count = 1) {
        if (!game) make_game();
        Item it;
        it.schem = schem;
        it.name = game->db.schem(schem).name;
        it.kind = game->db.schem(schem).kind;
        it.quality = quality;
        it.count = count;
        return game->items.add_item(it, false).uid;
    }

    // The next draw of the game's random source is below `below` (or at or above it).
    void next_roll(double below, bool above = false) {
        for (uint64_t s = 1;; ++s) {
            Rng r(s);
            const double u = r.random();
            if (above ? u >= below : u < below) {
                GameTestAccess::rng(*game).seed(s);
                return;
            }
        }
    }

    CraftTab* open_craft(QSize size = {720, 1280}) {
        if (!screen) make_screen(size, false);
        screen->show_tab("craft");
        // The tab fades in.
        settle();
        craft = dynamic_cast<CraftTab*>(screen->tab_nodes.at("craft"));
        EXPECT_NE(craft, nullptr);
        return craft;
    }

    OpsTab* open_ops() {
        if (!screen) make_screen({720, 1280}, false);
        screen->show_tab("ops");
        settle();
        ops = dynamic_cast<OpsTab*>(screen->tab_nodes.at("ops"));
        EXPECT_NE(ops, nullptr);
        return ops;
    }

    template <class W = QWidget>
    W* in(QWidget* root, const QString& name) {
        return root ? root->findChild<W*>(name) : nullptr;
    }
    template <class W = QWidget>
    W* in_craft(const QString& name) {
        return in<W>(craft, name);
    }
    template <class W = QWidget>
    W* in_modal(const QString& name) {
        return in<W>(screen->modal(), name);
    }

    // A factory card's label or button, by its key and the factory's uid.
    Label* flabel(const char* key, const std::string& uid) {
        return in<Label>(ops, QString::fromLatin1(key) + QString::fromStdString(uid));
    }
    Button* fbutton(const char* key, const std::string& uid) {
        return in<Button>(ops, QString::fromLatin1(key) + QString::fromStdString(uid));
    }

    QString modal_title() {
        Label* t = in_modal<Label>(QStringLiteral("modal_title"));
        return t ? t->text() : QString();
    }
    // Every text shown in the modal: labels and rich text, in widget order.
    QString modal_text() {
        QStringList out;
        if (!screen->modal()) return {};
        for (QWidget* w : screen->modal()->findChildren<QWidget*>()) {
            if (auto* l = qobject_cast<Label*>(w)) out << l->text();
            if (auto* r = qobject_cast<RichText*>(w)) out << r->text();
        }
        return out.join(u'\n');
    }

    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        end_frame();
    }

    CraftTab* craft = nullptr;
    OpsTab* ops = nullptr;
};
