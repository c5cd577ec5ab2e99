/*
 * Builds the developer menu from a static table of sections, each a card with a list of rows. open
 * creates the scrolling list and _fill visits each row with RowBuilder, which makes its widgets
 * and connects their clicks. A click changes the game and then refills the whole list, so labels,
 * switches and marked presets are read afresh instead of being updated one by one. Rows marked as
 * pickers open a chain of choice lists instead, and each of those can lead back to the step
 * before. The scroll position is kept in static members, so it survives both a refill and a
 * reopening.
 */
#include "screens/dev_menu.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "kit/shell.h"
#include "kit/ui.h"
#include "model/formats.h"
#include "model/game.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// What a control does after it has changed the game: fill the menu again.
using Rebuild = std::function<void()>;

Panel* section(QWidget* list, const QString& title = {}) {
    Panel* card = UI::card(list, DevMenu::PURPLE);
    // An empty title adds no heading, which is how the notice card at the top goes without one.
    if (!title.isEmpty()) UI::add(card, UI::lbl(title, UI::FONT, DevMenu::PURPLE));
    return card;
}

// The setting a switch or a multiplier changes, and the name its controls are found by.
using SettingKey = DevKey;
QString key_name(SettingKey key) {
    const std::string_view name = dev_key_name(key);
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// What a button does with the game and the window.
using Run = std::function<void(Game&, Shell&)>;

// A game action whose message is shown as a notice.
template <class Op>
Run says(Op op) {
    // The action is copied into the closure because the table keeps it long after the expression
    // that made it. Its return value goes straight to the toast, so it must be something the shell
    // can show.
    return [op](Game& game, Shell& shell) { shell.toast(op(game)); };
}

// The rows a card of the menu is made of.
struct Note {
    const char* text;
};
// A line of figures read from the game when the menu is filled.
struct Status {
    // A plain function pointer, so the lambda given here cannot capture anything. It is called on
    // each fill, which brings the figures up to date after an action.
    QString (*text)(const Game&);
};
// A button. An action is run, and the menu is filled again; a picker replaces the menu.
struct Press {
    // Rows that name their fields must keep this order, as C++ demands of designated initialisers.
    // Rows without field names give just the caption and the action and leave the rest at their
    // defaults.
    const char* caption;
    Run run;
    // Has to be set when run opens another list: the click then skips the refill, because the
    // menu's own list is being replaced.
    bool picker = false;
    const char* name = nullptr;
    bool purple = false;
    // Null leaves the button enabled. Otherwise it is asked once per fill, so a change made
    // elsewhere shows only after the next one.
    bool (*enabled)(const Game&) = nullptr;
};
// A row of equally wide buttons.
struct Presses {
    std::vector<Press> row;
};
// A switch: its title (green while on) over what it does, and a button that flips it.
struct Switch {
    SettingKey key;
    const char* title;
    const char* desc;
};
// A multiplier: its title and value, and a row of presets with the current one marked.
struct Multiplier {
    SettingKey key;
    const char* title;
    // The value in force need not be among these; then no button is marked and only the figure in
    // the title line shows it.
    std::vector<double> presets;
};
// The game speeds, the current one marked.
struct Speeds {
    std::vector<double> scales;
};
using Row = std::variant<Note, Status, Press, Presses, Switch, Multiplier, Speeds>;

// Makes the widgets of a row in a card.
struct RowBuilder {
    Game& game;
    Shell& shell;
    // Refers to a local of _fill and is good only while the rows are being built. Click handlers
    // outlive that, so they copy the function; the game and the shell are held by reference and
    // must outlive the widgets.
    const Rebuild& rebuild;
    QWidget* card;

    Button* button(QWidget* parent, const Press& p, int stretch) const {
        Button* b = UI::btn(
            QString::fromUtf8(p.caption),
            [&game = game, &shell = shell, run = p.run, picker = p.picker, rebuild = rebuild] {
                // The action runs before the refill, so the new rows read the state it has left
                // behind.
                run(game, shell);
                if (!picker) rebuild();
            },
            UI::SMALL, UI::BUTTON_PAGE);
        if (p.purple) UI::accent(b, DevMenu::PURPLE);
        if (p.name) b->setObjectName(QString::fromUtf8(p.name));
        if (p.enabled) b->setEnabled(p.enabled(game));
        UI::add(parent, b, stretch);
        return b;
    }

    void operator()(const Note& n) const {
        UI::add(card, UI::lbl(QString::fromUtf8(n.text), UI::TINY, UI::DIM, true));
    }
    void operator()(const Status& s) const {
        UI::add(card, UI::lbl(s.text(game), UI::SMALL, UI::TEXT, true));
    }
    void operator()(const Press& p) const { button(card, p, 0); }
    void operator()(const Presses& ps) const {
        QWidget* row = UI::hbox(card, 8);
        // Equal stretch gives the buttons of a row the same share of its width, whatever their
        // captions.
        for (const Press& p : ps.row) button(row, p, 1);
    }
    void operator()(const Switch& sw) const {
        const bool on = game.dev_on(sw.key);
        QWidget* row = UI::hbox(card, 10);
        QWidget* words = UI::vbox(row, 2);
        UI::expand(words);
        UI::add(words, UI::lbl(QString::fromUtf8(sw.title), UI::SMALL, on ? UI::GREEN : UI::TEXT));
        UI::add(words, UI::lbl(QString::fromUtf8(sw.desc), UI::TINY - 1, UI::DIM, true));
        Button* b = UI::btn(
            on ? QStringLiteral("ON") : QStringLiteral("OFF"),
            [&game = game, key = sw.key, rebuild = rebuild] {
                // Reads the setting again at the moment of the click rather than using the value
                // from when the row was built, so it flips what is in force now.
                game.dev_set(key, !game.dev_on(key));
                rebuild();
            },
            UI::TINY, UI::BUTTON_SWITCH);
        b->setObjectName(QStringLiteral("dev_switch_") + key_name(sw.key));
        // A fixed size keeps the switches in one column and of one width, whether they read ON or
        // OFF.
        b->setFixedSize(UI::px(96), UI::px(UI::BUTTON_SWITCH));
        if (on) UI::accent(b, UI::GREEN);
        UI::add(row, b, 0);
        // Alignment can be set only for a widget already in the layout, so this follows the add.
        // The cast is unchecked and relies on hbox giving the row a box layout.
        static_cast<QBoxLayout*>(row->layout())->setAlignment(b, Qt::AlignVCenter);
    }
    void operator()(const Multiplier& m) const {
        const double v = game.dev_f(m.key);
        QWidget* head = UI::hbox(card, 10);
        UI::add(head, UI::lbl(QString::fromUtf8(m.title), UI::SMALL, UI::TEXT), 1);
        // A multiplier of 1 is the normal value and is shown dim; any other value takes the accent
        // colour, so changed settings stand out while scrolling.
        Label* value = UI::lbl(DevMenu::fmt_mult(v), UI::SMALL, v != 1.0 ? UI::ACCENT : UI::DIM);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setObjectName(QStringLiteral("dev_value_") + key_name(m.key));
        UI::add(head, value, 0);
        QWidget* row = UI::hbox(card, 6);
        for (double p : m.presets) {
            Button* b = UI::btn(
                DevMenu::fmt_mult(p),
                [&game = game, key = m.key, p, rebuild = rebuild] {
                    game.dev_set(key, p);
                    rebuild();
                },
                UI::TINY, UI::BUTTON_CHOICE);
            // The presets of one multiplier all share this name; a lookup by name has to tell them
            // apart by caption or position.
            b->setObjectName(QStringLiteral("dev_preset_") + key_name(m.key));
            // Compares with a tolerance so that a value with a tiny rounding difference still
            // marks its preset.
            UI::selected(b, std::abs(v - p) < 1e-9);
            UI::add(row, b, 1);
        }
    }
    void operator()(const Speeds& sp) const {
        QWidget* speeds = UI::hbox(card, 6);
        for (double scale : sp.scales) {
            Button* b = UI::btn(
                QStringLiteral("%1x").arg(static_cast<int>(scale)),
                [&game = game, scale, rebuild = rebuild] {
                    game.set_time_scale(scale);
                    rebuild();
                },
                UI::SMALL, UI::BUTTON_PAGE);
            b->setObjectName(QStringLiteral("dev_speed"));
            UI::selected(b, std::abs(game.state().time_scale - scale) < 0.01);
            UI::add(speeds, b, 1);
        }
    }
};

// The names of the classes a tool harvests, in alphabetical order.
std::vector<std::pair<std::string, std::string>> classes_of(const DB& db, const std::string& tool) {
    std::vector<std::pair<std::string, std::string>> out;  // name, id
    for (const auto& [id, c] : db.CLASSES)
        if (c.tool == tool && !c.attrs.empty()) out.emplace_back(c.name, id);
    // Pairs compare by their first member and then their second, so classes sort by name and two
    // with the same name by id.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

QString DevMenu::fmt_mult(double v) {
    if (v == 0.0) return QStringLiteral("Off");
    // Zero has already returned. 0.25 stays x0.25, while 0.5 is first written 0.50 and then loses
    // its last zero.
    if (v < 1.0) {
        // Two decimals, written shortest: 0.5 rather than 0.50.
        QString t = QString::fromStdString(strf("%.2f", v));
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        // Needed when rounding leaves only zeros after the point: 0.999 is written 1.00, shrinks
        // to "1." and ends as x1.
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        return QStringLiteral("x") + t;
    }
    // Whole values drop the decimal, so 10 gives x10, and 2.5 falls through to x2.5.
    if (v == std::floor(v) && v < 1e15) return QString::fromStdString(strf("x%.0f", v));
    return QString::fromStdString(strf("x%.1f", v));
}

int DevMenu::scroll_position() {
    // The position is stored in unscaled units so that it survives a change of interface scale:
    // 300 pixels at scale 1.5 are stored as 200 and come back as 400 at scale 2.
    return static_cast<int>(std::lround(_scroll_units * UI::scale()));
}

void DevMenu::open(Game& game, Shell& shell) {
    QWidget* stack = shell.open_modal(QStringLiteral("Developer Menu"));
    QWidget* list = UI::scroll(stack);
    list->setObjectName(QStringLiteral("dev_list"));
    QScrollArea* area = UI::scroll_area_of(list);
    // Set before the bar is connected and the list filled. While it holds, movements caused by
    // layout are not recorded, so they cannot overwrite the position to be restored.
    _settling = true;
    // With the area as context object the connection ends when the area is destroyed, so each
    // opening of the menu brings its own.
    QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, area, [](int v) {
        if (!_settling) _scroll_units = v / UI::scale();
    });
    _fill(game, shell, list);
    _restore_scroll(area);
}

void DevMenu::_rebuild(Game& game, Shell& shell, QWidget* list) {
    // Emptying the list shrinks its range and can throw the bar back to 0; raising the flag first
    // keeps that jump out of the saved position.
    _settling = true;
    UI::clear(list);
    _fill(game, shell, list);
    _restore_scroll(UI::scroll_area_of(list));
}

void DevMenu::_restore_scroll(QScrollArea* area) {
    // Two frames: the first lays the new list out, the second finds it at its full height.
    QPointer<QScrollArea> guard = area;
    // The area is the timer's context, so nothing runs if the menu is closed before the first
    // frame. The inner timer is tied to it in the same way through the guard.
    QTimer::singleShot(0, area, [guard] {
        QTimer::singleShot(0, guard, [guard] {
            // Cleared before the bar is moved, so the restored value is recorded like a user's own
            // scrolling. If the list has become shorter, Qt limits the value to the new range.
            _settling = false;
            if (guard) guard->verticalScrollBar()->setValue(scroll_position());
        });
    });
}

// A card of the menu: its title (none for the notice card on top) and its rows.
struct DevMenu::Section {
    const char* title;
    // Row belongs to this file's unnamed namespace, which is why the full definition of Section
    // stands here and not in the class.
    std::vector<Row> rows;
};

const std::vector<DevMenu::Section>& DevMenu::_sections() {
    // Built on first use and shared by later fills, so no row may hold on to a particular game or
    // window. Actions and figures receive them as arguments at the time of the call. The captions
    // are bare pointers to string literals, which live as long as the program.
    static const std::vector<Section> rows{
        {nullptr,
         {Note{"Cheats and tuning for testing. Settings are saved with your game; a DEV badge "
               "shows in the top bar while any are active."},
          Press{.caption = "Reset all dev settings to normal",
                .run = says([](Game& g) {
                    g.dev_reset();
                    return Result::done("Dev settings reset.");
                }),
                .name = "dev_reset",
                .enabled = [](const Game& g) { return g.dev_active(); }}}},
        {"Economy",
         {Status{[](const Game& g) {
              return QStringLiteral("Credits: %1").arg(qs(Game::fmt_num(g.state().credits)));
          }},
          Presses{{{"+1k", says([](Game& g) { return g.dev.dev_credits(1000); })},
                   {"+10k", says([](Game& g) { return g.dev.dev_credits(10000); })},
                   {"+100k", says([](Game& g) { return g.dev.dev_credits(100000); })},
                   {"+1M", says([](Game& g) { return g.dev.dev_credits(1000000); })},
                   {"Zero", says([](Game& g) { return g.dev.dev_credits(-g.state().credits); })}}},
          Switch{DevKey::free_buy, "Free shopping", "Harvesters, gear and factories cost nothing."},
          Switch{DevKey::vendors_anywhere, "Vendors anywhere",
                 "Use the starport city's vendors from the wilds."},
          Multiplier{DevKey::price_mult, "Sale prices", {0.5, 1, 2, 5, 10}},
          Press{"Reshuffle galactic demand",
                says([](Game& g) { return g.dev.dev_reroll_demand(); })}}},
        {"Progression",
         {Status{[](const Game& g) {
              // The two escaped bytes are the UTF-8 form of the middle dot, hence fromUtf8. The
              // space after them also ends the hex escape, which would otherwise swallow a
              // following hex digit.
              return QString::fromUtf8(
                         "Survey L%1  \xC2\xB7  %2 profession boxes  \xC2\xB7  Hunter L%3")
                  .arg(g.survey_level())
                  .arg(g.state().skills.size())
                  .arg(g.hunt_level());
          }},
          Presses{{{"All L1", says([](Game& g) { return g.dev.dev_set_levels(1); })},
                   {"All L5", says([](Game& g) { return g.dev.dev_set_levels(5); })},
                   {"All max", says([](Game& g) { return g.dev.dev_set_levels(10); })}}},
          Note{"L1 = Novice Artisan only, L5 = all Artisan boxes, max = every profession incl. "
               "elites."},
          Presses{{{"+1k crafting XP", says([](Game& g) { return g.dev.dev_craft_xp(1000); })},
                   {"+10k crafting XP", says([](Game& g) { return g.dev.dev_craft_xp(10000); })}}},
          Multiplier{DevKey::xp_mult, "XP gain", {0.5, 1, 2, 5, 10, 50}},
          Switch{DevKey::lucky_craft, "Lucky crafting",
                 "Every assembly and experiment rolls Amazing success."}}},
        {"Space",
         {Status{[](const Game& g) {
              return QString::fromUtf8("Pilot L%1  \xC2\xB7  %2/%3 missions cleared")
                  .arg(g.pilot_level())
                  .arg(g.state().space.cleared.size())
                  .arg(g.db.MISSIONS.size());
          }},
          Press{"Give starfighter + 10 torpedoes",
                says([](Game& g) { return g.dev.dev_give_ship(); })},
          Press{"Unlock all missions", says([](Game& g) { return g.dev.dev_unlock_missions(); })},
          Note{"God mode also makes your starship invulnerable; Free travel lets you launch from "
               "anywhere."}}},
        {"Resources",
         {Press{.caption = "Spawn a resource node here...",
                .run = [](Game& g, Shell& s) { _node_picker(g, s); },
                .picker = true,
                .name = "dev_node",
                .purple = true},
          Note{"Creates a new spawn with a 100% hotspot at your position (works in town too)."},
          Presses{{{"+1000 of everything here",
                    says([](Game& g) { return g.dev.dev_give_resources(1000, false); })},
                   {"+1000 everywhere",
                    says([](Game& g) { return g.dev.dev_give_resources(1000, true); })}}},
          Press{"Reroll this planet's spawns",
                says([](Game& g) { return g.dev.dev_reroll_spawns(); })},
          Multiplier{DevKey::sample_mult, "Sample yield", {1, 2, 5, 10, 50}},
          Switch{DevKey::sure_sample, "Guaranteed samples", "Sampling never fails."}}},
        {"Harvesters & factories",
         {Multiplier{DevKey::harvest_mult, "Extraction rate", {0.5, 1, 2, 5, 10, 50}},
          Multiplier{DevKey::maint_mult, "Maintenance cost", {0, 0.25, 0.5, 1, 2, 5}},
          Multiplier{DevKey::power_mult, "Power use", {0, 0.5, 1, 2}},
          Multiplier{DevKey::factory_mult, "Factory speed", {1, 2, 5, 20, 100}},
          Presses{{{"Power + maintain all",
                    says([](Game& g) { return g.dev.dev_service_harvesters(); })},
                   {"Fill all hoppers", says([](Game& g) { return g.dev.dev_fill_hoppers(); })}}}}},
        {"Time",
         {Note{"Game speed (also applies while the app is closed)"}, Speeds{{1, 4, 12, 60, 360}},
          Note{"Fast-forward the simulation (harvesters, factories, spawns, demand):"},
          Presses{{{"+1 h", says([](Game& g) { return g.dev.dev_advance(1); })},
                   {"+8 h", says([](Game& g) { return g.dev.dev_advance(8); })},
                   {"+1 day", says([](Game& g) { return g.dev.dev_advance(24); })},
                   {"+1 week", says([](Game& g) { return g.dev.dev_advance(168); })}}}}},
        {"Combat",
         {Switch{DevKey::god_mode, "God mode", "Creatures can't hurt you."},
          Switch{DevKey::one_hit, "One-hit kills", "Every hit you land is lethal."},
          Multiplier{DevKey::damage_mult, "Your damage", {0.5, 1, 2, 5}},
          Presses{{{"Full heal", says([](Game& g) { return g.dev.dev_heal(); })},
                   {.caption = "Spawn a creature here...",
                    .run = [](Game& g, Shell& s) { _creature_picker(g, s); },
                    .picker = true,
                    .name = "dev_creature"}}}}},
        {"Travel",
         {Switch{DevKey::free_travel, "Free travel",
                 "Shuttles and starships are free; fly from anywhere."},
          Switch{DevKey::instant_trek, "Instant trekking", "Map treks finish immediately."},
          Press{.caption = "Teleport to a settlement...",
                .run = [](Game& g, Shell& s) { _teleport_picker(g, s); },
                .picker = true,
                .name = "dev_teleport"}}},
        {"Items",
         {Press{"Basic harvesters, carbine, 20 stims",
                says([](Game& g) { return g.dev.dev_give_basics(); })},
          Note{"One of every schematic (gear, harvesters, parts, supplies):"},
          Presses{{{"Q50", says([](Game& g) { return g.dev.dev_give_all_items(0.5); })},
                   {"Q80", says([](Game& g) { return g.dev.dev_give_all_items(0.8); })},
                   {"Q100", says([](Game& g) { return g.dev.dev_give_all_items(1.0); })}}}}},
    };
    return rows;
}

void DevMenu::_fill(Game& game, Shell& shell, QWidget* list) {
    // The handlers can outlive the list, for instance when an action closes the menu. The guarded
    // pointer turns null when the list is deleted, and the refill then does nothing.
    QPointer<QWidget> guard = list;
    const Rebuild rebuild = [&game, &shell, guard] {
        if (guard) _rebuild(game, shell, guard);
    };
    for (const Section& s : _sections()) {
        Panel* card = section(list, s.title ? QString::fromUtf8(s.title) : QString());
        const RowBuilder build{game, shell, rebuild, card};
        // Picks the overload for the row's type. A new kind of row needs its own call operator in
        // RowBuilder, or this does not compile.
        for (const Row& row : s.rows) std::visit(build, row);
    }
}

// ---------------------------------------------------------------- pickers

void DevMenu::_node_picker(Game& game, Shell& shell) {
    const DB& db = game.db;
    std::vector<PickOption> tools;
    for (const auto& tool : db.TOOL_ORDER) {
        auto t = db.TOOLS.find(tool);
        // A tool named in the order but absent from the table is left out, so the list needs no
        // entry for it.
        if (t == db.TOOLS.end()) continue;
        QStringList names;
        for (const auto& [name, id] : classes_of(db, tool)) names << qs(name);
        // The caption has two lines, the tool's name and the classes it harvests, while the
        // variant carries only the id. The next step depends on the id and never on the text
        // shown.
        tools.push_back({qs(t->second.name) + QLatin1Char('\n') + names.join(QStringLiteral(", ")),
                         QVariant(qs(tool))});
    }
    // Added by hand after the tools. Its id goes to the class step like a tool's and selects the
    // classes whose tool is "creature".
    tools.push_back({QStringLiteral("Creature resources\nMeat, hide and bone"),
                     QVariant(QStringLiteral("creature"))});

    shell.pick(QStringLiteral("Spawn node: resource type"), tools,
               [&game, &shell](const QVariant& picked) {
                   _node_class_picker(game, shell, picked.toString().toStdString());
               });
    // Hands the shell the way back to the previous step, set after the list has been opened as in
    // the other pickers. Opening the menu anew builds it from scratch and returns to the saved
    // scroll position.
    shell.return_to([&game, &shell] { DevMenu::open(game, shell); });
}

void DevMenu::_node_class_picker(Game& game, Shell& shell, const std::string& tool) {
    std::vector<PickOption> classes;
    for (const auto& [name, id] : classes_of(game.db, tool))
        classes.push_back(
            {qs(name) + QLatin1Char('\n') + qs(game.db.class_path(id)), QVariant(qs(id))});
    // The tool is captured by value: the parameter is a reference that may be gone when a class is
    // chosen, and the way back from the quality list needs it again.
    shell.pick(
        QStringLiteral("Spawn node: class"), classes, [&game, &shell, tool](const QVariant& cls) {
            const std::vector<PickOption> qualities = {
                {QStringLiteral("Random stats\nLike a normal spawn"),
                 QVariant(QStringLiteral("random"))},
                {QStringLiteral("Great stats\n85-100% of the class maximum"),
                 QVariant(QStringLiteral("great"))},
                {QStringLiteral("Perfect stats\nEvery attribute at its class maximum"),
                 QVariant(QStringLiteral("perfect"))}};
            // Copied out of the variant because the quality handler runs later, when the argument
            // of this one no longer exists.
            const std::string c = cls.toString().toStdString();
            shell.pick(QStringLiteral("Spawn node: quality"), qualities,
                       [&game, &shell, c](const QVariant& q) {
                           shell.toast(game.dev.dev_spawn_node(c, q.toString().toStdString()));
                       });
            // Leads back to the classes of the same tool, one step up, rather than to the start of
            // the chain.
            shell.return_to([&game, &shell, tool] { _node_class_picker(game, shell, tool); });
        });
    shell.return_to([&game, &shell] { _node_picker(game, shell); });
}

void DevMenu::_creature_picker(Game& game, Shell& shell) {
    const DB& db = game.db;
    std::vector<PickOption> species;
    for (const auto& planet : db.PLANET_ORDER) {
        auto ids = db.PLANET_SPECIES.find(planet);
        auto pl = db.PLANETS.find(planet);
        // Both tables must know the planet: one gives its species, the other the name shown in the
        // caption.
        if (ids == db.PLANET_SPECIES.end() || pl == db.PLANETS.end()) continue;
        for (const auto& id : ids->second) {
            auto sp = db.SPECIES.find(id);
            if (sp == db.SPECIES.end()) continue;
            // A species listed for two planets appears twice, with different captions but the same
            // id. The three strings are filled in by one call, which leaves %4 as the lowest
            // marker for the level.
            species.push_back({QString::fromUtf8("%1%2\n%3  ·  base L%4")
                                   .arg(qs(sp->second.name),
                                        sp->second.elite ? QStringLiteral("  (ELITE)") : QString(),
                                        qs(pl->second.name))
                                   .arg(sp->second.lvl),
                               QVariant(qs(id))});
        }
    }
    shell.pick(QStringLiteral("Spawn creature"), species, [&game, &shell](const QVariant& picked) {
        const std::string id = picked.toString().toStdString();
        // Looked up again by id, because the handler keeps only the game and not the record from
        // the list. An unknown id ends the chain here, before a level list is opened.
        auto sp = game.db.SPECIES.find(id);
        if (sp == game.db.SPECIES.end()) return;
        std::vector<PickOption> levels;
        // The choices depend on the species' base level, so they are made after the pick. The
        // level travels as an integer in the variant and is read back with toInt.
        for (int l : Dev::creature_level_choices(sp->second.lvl))
            levels.push_back({QStringLiteral("Level %1").arg(l), QVariant(l)});
        shell.pick(QStringLiteral("Creature level"), levels,
                   [&game, &shell, id](const QVariant& level) {
                       shell.toast(game.dev.dev_spawn_creature(id, level.toInt()));
                   });
        // From the levels one step back is the species list, which in turn leads to the menu.
        shell.return_to([&game, &shell] { _creature_picker(game, shell); });
    });
    shell.return_to([&game, &shell] { DevMenu::open(game, shell); });
}

void DevMenu::_teleport_picker(Game& game, Shell& shell) {
    const DB& db = game.db;
    std::vector<PickOption> planets;
    for (const auto& planet : db.PLANET_ORDER) {
        auto pl = db.PLANETS.find(planet);
        if (pl == db.PLANETS.end()) continue;
        planets.push_back(
            {qs(pl->second.name) + QLatin1Char('\n') + qs(pl->second.desc), QVariant(qs(planet))});
    }
    shell.pick(
        QStringLiteral("Teleport: planet"), planets, [&game, &shell](const QVariant& picked) {
            const std::string planet = picked.toString().toStdString();
            auto towns = game.db.SETTLEMENTS.find(planet);
            std::vector<PickOption> options;
            // A planet without an entry leaves the options empty, and the settlement list still
            // opens with its way back.
            if (towns != game.db.SETTLEMENTS.end()) {
                for (const Settlement& st : towns->second)
                    options.push_back({qs(st.name) + QLatin1Char('\n') +
                                           QString::fromUtf8("%1  ·  %2")
                                               .arg(qs(game.db.settlement_type(st).name),
                                                    qs(game.world.band_text(st))),
                                       QVariant(qs(st.id))});
            }
            // The planet is copied into the handler because the teleport needs both ids: the
            // settlement from this pick and the planet from the one before.
            shell.pick(QStringLiteral("Teleport: settlement"), options,
                       [&game, &shell, planet](const QVariant& st) {
                           shell.toast(game.dev.dev_teleport(planet, st.toString().toStdString()));
                       });
            shell.return_to([&game, &shell] { _teleport_picker(game, shell); });
        });
    shell.return_to([&game, &shell] { DevMenu::open(game, shell); });
}
