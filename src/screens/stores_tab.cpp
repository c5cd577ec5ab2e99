/*
 * Lists the player's resource stacks, items or blueprints and opens a dialog for the row that is
 * pressed. build() makes the section switch and an empty LazyColumn, then the chosen section's
 * builder writes a header and queues one slot per row. A slot holds just a kind and an id;
 * _make_row() looks the object up and composes its text when the slot is filled. A press hands the
 * same id to an open_ method, which looks it up once more, so no pointer into the game's data
 * outlives a call. The column has to exist before a section builder runs, and it is null after a
 * build that queued no rows.
 */
#include "screens/stores_tab.h"

#include <QBoxLayout>
#include <algorithm>
#include <limits>

#include "kit/game_look.h"
#include "kit/shell.h"
#include "kit/ui.h"
#include "model/formats.h"
#include "model/game.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Touches a first letter in a-z only, so "armor" becomes "Armor", while an empty text or one that
// starts with a digit comes back as it was.
std::string capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// A spawn without an OQ attribute counts as 0, which gives its row the colour of the lowest
// quality.
int oq_of(const ResourceSpawn& sp) {
    auto it = sp.attrs.find("OQ");
    return it == sp.attrs.end() ? 0 : it->second;
}

// A blueprint that cannot run: the stripe of a row whose materials are short.
const QColor SHORT_RED = UI::darkened(UI::RED, 0.35);

}  // namespace

// The rows show more than amounts: a stack is marked as despawned and an item as equipped, so
// spawns and equip belong here beside the changes to the owned things themselves.
StoresTab::StoresTab(Game& g, Shell& shell) : TabBase(g, shell, QStringLiteral("Stores")) {
    watch = {Change::inventory, Change::items, Change::blueprints, Change::spawns, Change::equip};
}

// The key is stored before the refresh because build() reads _section to choose its builder. A key
// other than "items" or "bp" ends up at the resources.
void StoresTab::set_section(const std::string& section) {
    _section = section;
    refresh();
}

// Cuts the path before its second separator. In "Inorganic > Metal > Ferrous" the first is found
// at 9, the search goes on from 12 and finds the second at 17, and the first 17 characters are
// "Inorganic > Metal". A path of one or two levels is returned whole.
std::string StoresTab::group_caption(const std::string& class_path) {
    const std::string sep = " > ";
    const std::size_t first = class_path.find(sep);
    if (first == std::string::npos) return class_path;
    const std::size_t second = class_path.find(sep, first + sep.size());
    return second == std::string::npos ? class_path : class_path.substr(0, second);
}

// ---------------------------------------------------------------- row texts

std::string StoresTab::stack_row_text(const std::string& spawn_id) const {
    const ResourceSpawn* sp = game.world.find_spawn(spawn_id);
    if (!sp) return "?";
    // The texts whose c_str() is passed here are temporaries; they live until the whole call has
    // returned, so they must stay inside this expression.
    return strf("%s [%s]  %s units%s\n%s", sp->name.c_str(), game.db.class_name_of(sp->cls).c_str(),
                Game::fmt_num(game.world.units_of(spawn_id)).c_str(),
                game.world.is_active(*sp) ? "" : "  (despawned)",
                game.world.attr_line(*sp).c_str());
}

std::string StoresTab::item_row_text(const Item& it) const {
    // Kept in a variable because it is used twice: an item without stats also loses the dash that
    // would separate them from its kind.
    const std::string stats = game.crafting.item_stats_text(it);
    return strf("%s  x%d   Q%lld%s\n%s%s%s  -  ~%lld cr each", it.name.c_str(), it.count,
                static_cast<long long>(round_int(it.quality * 100.0)),
                game.gear.is_equipped(it.uid) ? "  [EQUIPPED]" : "", stats.c_str(),
                stats.empty() ? "" : "  -  ", capitalised(Market::price_kind(it)).c_str(),
                static_cast<long long>(game.market.item_price(it)));
}

std::string StoresTab::blueprint_row_text(const Blueprint& bp) const {
    std::string choices;
    for (const BlueprintChoice& c : bp.choices) {
        if (!choices.empty()) choices += ", ";
        // A component choice names a schematic and counts pieces ("2x ..."); any other choice
        // names a spawn and counts units ("30 ..."). A schematic that is not found shows its raw
        // id, an unknown spawn a question mark.
        if (c.type == "comp") {
            const Schematic& sc = game.db.schem(c.schem);
            choices += strf("%dx %s", c.qty, sc.empty() ? c.schem.c_str() : sc.name.c_str());
        } else {
            const ResourceSpawn* sp = game.world.find_spawn(c.spawn);
            choices += strf("%d %s", c.qty, sp ? sp->name.c_str() : "?");
        }
    }
    // An empty text means that nothing is short. _make_row() uses the same test for the stripe, so
    // the colour and this line agree.
    const std::string missing = game.crafting.blueprint_missing(bp);
    return bp.name + "\n" + choices + "\n" +
           (missing.empty() ? "Materials on hand for 1+ run" : "Short: " + missing);
}

// ---------------------------------------------------------------- building

void StoresTab::build() {
    UI::segments(this,
                 {{"res", QStringLiteral("Resources")},
                  {"items", QStringLiteral("Items")},
                  {"bp", QStringLiteral("Blueprints")}},
                 _section, [this](const std::string& k) { set_section(k); });

    // The list is put together off screen and shown at once: every widget added to a shown stack
    // would post its own events and relayout its parents.
    const int spacing = 10;
    QWidget* list = UI::vbox(nullptr, spacing);
    _column = new LazyColumn(UI::px(spacing));
    if (_section == "items")
        _build_items(list);
    else if (_section == "bp")
        _build_blueprints(list);
    else
        _build_resources(list);
    // An empty column never gets a parent, so it is deleted by hand. _column is a QPointer and
    // turns null with it, which the check before follow() and the row counters rely on.
    if (_column->count() > 0)
        UI::add(list, _column.data());
    else
        delete _column;
    UI::spacer(list, 12);
    UI::add(make_scroll(this), list);
    // Right after a rebuild the list stands at the top, and the reader's place comes back only
    // once it is laid out: the rows around that place are the ones to build.
    if (_column) _column->follow(scroll_area(), [this] { return pending_offset(); });
}

void StoresTab::_build_resources(QWidget* list) {
    const std::vector<std::string> stacks = game.world.sorted_stacks();
    // Summed in 64 bits, since many large stacks together can pass the range of an int.
    int64_t total = 0;
    for (const std::string& id : stacks) total += game.world.units_of(id);
    UI::header(
        list, QStringLiteral("Resources"),
        QStringLiteral("%1 stacks, %2 units").arg(stacks.size()).arg(qs(Game::fmt_num(total))))
        ->setObjectName(QStringLiteral("stores_header"));
    if (stacks.empty()) {
        UI::add(list, UI::lbl(QStringLiteral("Nothing yet. Sample or harvest resources in Survey."),
                              UI::SMALL, UI::DIM, true))
            ->setObjectName(QStringLiteral("stores_empty"));
        return;
    }
    std::string group;
    // A caption is queued whenever the group differs from that of the stack before, so the order
    // of sorted_stacks() decides how often one appears: stacks of a group that are not neighbours
    // would get the caption again.
    for (const std::string& id : stacks) {
        const ResourceSpawn* sp = game.world.find_spawn(id);
        // Skipped before the caption is worked out, so a stack without its spawn cannot leave a
        // caption with nothing below it.
        if (!sp) continue;
        const std::string caption = group_caption(game.db.class_path(sp->cls));
        // The count covers the first row: a class with an empty path would equal the initial empty
        // group and go without a caption.
        if (caption != group || _column->count() == 0) {
            group = caption;
            _add_slot(RowKind::caption, caption);
        }
        _add_slot(RowKind::stack, id);
    }
}

void StoresTab::_build_items(QWidget* list) {
    const auto& items = game.state().items;
    UI::header(list, QStringLiteral("Items"), QString::number(items.size()))
        ->setObjectName(QStringLiteral("stores_header"));
    if (items.empty()) {
        UI::add(list,
                UI::lbl(QStringLiteral("No items. Craft something!"), UI::SMALL, UI::DIM, true))
            ->setObjectName(QStringLiteral("stores_empty"));
        return;
    }
    // The uid is queued, not the item's address, because the row may be built long after this
    // loop, when the list of items has changed.
    for (const Item& it : items) _add_slot(RowKind::item, it.uid);
}

void StoresTab::_build_blueprints(QWidget* list) {
    const auto& bps = game.state().blueprints;
    UI::header(list, QStringLiteral("Blueprints"), QString::number(bps.size()))
        ->setObjectName(QStringLiteral("stores_header"));
    if (bps.empty()) {
        UI::add(list, UI::lbl(QStringLiteral("Choose 'Finish + Blueprint' when crafting to save a "
                                             "manufacturing blueprint for factories."),
                              UI::SMALL, UI::DIM, true))
            ->setObjectName(QStringLiteral("stores_empty"));
        return;
    }
    for (const Blueprint& bp : bps) _add_slot(RowKind::blueprint, bp.id);
}

void StoresTab::_add_slot(RowKind kind, const std::string& id) {
    // Kind and id are captured by value: the column calls this later, when the caller's string may
    // be gone.
    _column->add(static_cast<int>(kind), [this, kind, id] { return _make_row(kind, id); });
}

// Captions count as rows too. The result is 0 before the first build and for an empty section,
// where there is no column.
int StoresTab::rows() const {
    return _column ? _column->count() : 0;
}

int StoresTab::filled_rows() const {
    return _column ? _column->filled() : 0;
}

void StoresTab::fill_visible() {
    if (_column) _column->fill_visible();
}

// Returns null when the object behind the id has gone since its slot was queued. Object names are
// built from the id, so a row can be found by what it shows.
QWidget* StoresTab::_make_row(RowKind kind, const std::string& id) {
    switch (kind) {
        case RowKind::caption: {
            Label* l = UI::lbl(qs(id), UI::SMALL, UI::ACCENT);
            l->setObjectName(QStringLiteral("caption"));
            return l;
        }
        case RowKind::stack: {
            const ResourceSpawn* sp = game.world.find_spawn(id);
            if (!sp) return nullptr;
            // OQ runs to 1000 and the colour scale to 1, so 850 becomes 0.85. An item's quality is
            // already such a fraction and is passed on undivided.
            const QColor c = GameLook::quality_color(oq_of(*sp) / 1000.0);
            RowButton* b = UI::row_btn(
                qs(stack_row_text(id)), [this, id] { open_stack(id); }, UI::SMALL, c);
            b->set_text_color(Button::normal, UI::lightened(c, 0.15));
            b->set_text_color(Button::hover, UI::lightened(c, 0.3));
            b->setObjectName(QStringLiteral("stack_") + qs(id));
            return b;
        }
        case RowKind::item: {
            const Item* it = game.items.find(id);
            if (!it) return nullptr;
            const QColor q = GameLook::quality_color(it->quality);
            // An item's stripe tells its kind and its text colour the quality; a stack uses the
            // quality colour for both.
            RowButton* b = UI::row_btn(
                qs(item_row_text(*it)), [this, id] { open_item(id); }, UI::SMALL,
                GameLook::kind_color(it->kind.value()));
            b->set_text_color(Button::normal, UI::lightened(q, 0.15));
            b->set_text_color(Button::hover, UI::lightened(q, 0.3));
            b->setObjectName(QStringLiteral("item_") + qs(id));
            return b;
        }
        case RowKind::blueprint: {
            const Blueprint* bp = nullptr;
            for (const Blueprint& b : game.state().blueprints)
                if (b.id == id) bp = &b;
            if (!bp) return nullptr;
            const bool ready = game.crafting.blueprint_missing(*bp).empty();
            RowButton* b = UI::row_btn(
                qs(blueprint_row_text(*bp)), [this, id] { open_blueprint(id); }, UI::SMALL,
                ready ? UI::ACCENT : SHORT_RED);
            b->setObjectName(QStringLiteral("bp_") + qs(id));
            return b;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- details

void StoresTab::open_stack(const std::string& spawn_id) {
    const ResourceSpawn* sp = game.world.find_spawn(spawn_id);
    if (!sp) return;
    const DB& db = game.db;
    auto planet = db.PLANETS.find(sp->planet);
    // A planet missing from the table is shown by its id.
    const std::string pname = planet == db.PLANETS.end() ? sp->planet : planet->second.name;
    std::string body = "[b]" + db.class_path(sp->cls) + "[/b]\n";
    if (game.world.is_active(*sp))
        body += strf("In spawn on %s - %s left", pname.c_str(),
                     Game::fmt_time(sp->end - game.gt()).c_str());
    else
        body += strf("Despawned (originally from %s). This stack is irreplaceable.", pname.c_str());
    body +=
        strf("\nUnits: %s   Sells for %.2f cr/unit",
             Game::fmt_num(game.world.units_of(spawn_id)).c_str(), game.market.res_price(spawn_id));

    const QString name = qs(sp->name);
    // Worked out now and copied into the closure below together with the name, so that a later
    // press does not need the spawn pointer.
    const bool irreplaceable = !game.world.is_active(*sp);
    // Units thrown away are gone: the whole stack, or a last part of one that can never be
    // sampled again, is only thrown away once the player has said so.
    auto discard = [this, id = spawn_id, name, irreplaceable](int most) {
        // Read at the press, not when the dialog opened, as the stack may have changed meanwhile.
        // With 250 units of a live resource, "Discard 100" removes them at once; with 60, n
        // becomes 60, equals the whole stack and leads to the question.
        const int held = game.world.units_of(id);
        const int n = std::min(most, held);
        if (n < held && !irreplaceable) {
            game.world.remove_resource(id, n);
            return;
        }
        // Both values go into a single arg() call, which fills the places in one pass, so a
        // percent sign in a name is not taken for a place.
        QString what = n == held ? QStringLiteral("All %1 units of %2 are thrown away.")
                                       .arg(qs(Game::fmt_num(held)), name)
                                 : QStringLiteral("%1 of your %2 units of %3 are thrown away.")
                                       .arg(qs(Game::fmt_num(n)), qs(Game::fmt_num(held)), name);
        if (irreplaceable)
            what += QStringLiteral(" This resource has despawned: it can never be had again.");
        shell().dialog(n == held ? QStringLiteral("Discard the stack?")
                                 : QStringLiteral("Discard %1 units?").arg(n),
                       what,
                       {{QStringLiteral("Discard %1 units").arg(qs(Game::fmt_num(n))),
                         [this, id, n] { game.world.remove_resource(id, n); }, true}});
        // Reopening goes through open_stack(), which reads the stack afresh and so shows the units
        // left.
        shell().return_to([this, id] { open_stack(id); });
    };
    QWidget* inner =
        shell().dialog(name, qs(body),
                       {{QStringLiteral("Discard 100 units"), [discard] { discard(100); }, true},
                        {QStringLiteral("Discard entire stack"),
                         [discard] { discard(std::numeric_limits<int>::max()); }, true}});
    // The attribute rows go into the widget the dialog hands back; without one there is nowhere to
    // put them.
    if (!inner) return;
    auto cls = db.CLASSES.find(sp->cls);
    for (const std::string& code : db.attrs_of(sp->cls)) {
        auto v = sp->attrs.find(code);
        // An attribute the class has but the spawn lacks still gets its row, with 0. If the class
        // is unknown or lists no range for the code, the range is a default AttrRange.
        const int value = v == sp->attrs.end() ? 0 : v->second;
        const AttrRange range = cls == db.CLASSES.end()         ? AttrRange{}
                                : cls->second.attrs.count(code) ? cls->second.attrs.at(code)
                                                                : AttrRange{};
        QWidget* row = UI::hbox(inner, 10);
        row->setObjectName(QStringLiteral("attr_") + qs(code));
        Label* name = UI::add(row, UI::lbl(QStringLiteral("%1 %2").arg(qs(code)).arg(value),
                                           UI::SMALL, GameLook::attr_color(value)));
        // A common minimum width lets the bars of all rows start at the same place.
        name->setMinimumWidth(UI::px(96));
        UI::add(row,
                UI::stat_bar(value / 1000.0, range.high / 1000.0, GameLook::attr_color(value), 14),
                1);
        auto full = db.ATTR_NAMES.find(code);
        UI::add(inner, UI::lbl(QStringLiteral("   %1  (class range %2-%3)")
                                   .arg(full == db.ATTR_NAMES.end() ? qs(code) : qs(full->second))
                                   .arg(range.low)
                                   .arg(range.high),
                               UI::TINY, UI::DIM));
    }
}

void StoresTab::open_item(const std::string& uid) {
    const Item* found = game.items.find(uid);
    if (!found) return;
    // A copy, because the item is still read after the dialog has been opened, and the pointer is
    // only good while the game's list stays as it is.
    const Item it = *found;
    const DB& db = game.db;
    std::string body = "[b]" + capitalised(Market::price_kind(it)) + "[/b]" +
                       strf("  x%d\nQuality %lld%%   Market price %lld cr", it.count,
                            static_cast<long long>(round_int(it.quality * 100.0)),
                            static_cast<long long>(game.market.item_price(it)));
    const std::string stats = game.crafting.item_stats_text(it);
    if (!stats.empty()) body += "\n" + stats;
    if (it.kind == ItemKind::harvester) {
        auto tool = db.TOOLS.find(it.tool);
        std::string name = tool == db.TOOLS.end() ? it.tool : tool->second.name;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        body += strf(
            "\n\nDeploy from the Survey tab: select a %s resource, walk to a hotspot, tap "
            "Place Harvester.",
            name.c_str());
    }
    std::vector<Shell::DialogButton> buttons;
    // Offered only for something wearable that is not worn yet; otherwise the dialog gets no
    // button of its own from here. The text that equip() returns is shown as a toast.
    if (Gear::wearable(it.kind.value()) && !game.gear.is_equipped(uid))
        buttons.push_back({QStringLiteral("Equip"), [this, uid] { toast(game.gear.equip(uid)); }});
    QWidget* inner = shell().dialog(qs(it.name), qs(body), buttons);
    if (!inner) return;
    const Schematic& sc = db.schem(it.schem);
    // The schematic sets which properties appear and in what order. One the item has no value for
    // shows as 0 %, and a value of 0.42 as 42 %.
    for (const SchematicProp& p : sc.props) {
        auto v = it.props.find(p.id);
        const double value = v == it.props.end() ? 0.0 : v->second;
        QWidget* row = UI::hbox(inner, 10);
        row->setObjectName(QStringLiteral("prop_") + qs(p.id));
        Label* name = UI::add(
            row, UI::lbl(QStringLiteral("%1 %2%").arg(qs(p.name)).arg(round_int(value * 100.0)),
                         UI::SMALL, GameLook::quality_color(value)));
        name->setMinimumWidth(UI::px(220));
        UI::add(row, UI::stat_bar(value, -1, GameLook::quality_color(value), 14), 1);
    }
}

void StoresTab::open_blueprint(const std::string& id) {
    const Blueprint* bp = game.crafting.find_blueprint(id);
    if (!bp) return;
    // The dialog is the confirmation itself: nothing is deleted until its button is pressed, and
    // the button keeps the id because bp serves only to compose the text.
    shell().dialog(
        QStringLiteral("Delete blueprint?"),
        qs(bp->name) +
            QStringLiteral("\n\nThe blueprint is gone for good; a factory that has it loaded "
                           "stops and needs another."),
        {{QStringLiteral("Delete"), [this, id] { game.crafting.delete_blueprint(id); }, true}});
}
