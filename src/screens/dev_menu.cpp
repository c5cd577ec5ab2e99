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
    if (!title.isEmpty()) UI::add(card, UI::lbl(title, UI::FONT, DevMenu::PURPLE));
    return card;
}

void note(QWidget* parent, const QString& text) {
    UI::add(parent, UI::lbl(text, UI::TINY, UI::DIM, true));
}

void status(QWidget* parent, const QString& text) {
    UI::add(parent, UI::lbl(text, UI::SMALL, UI::TEXT, true));
}

// An action: runs, shows what it says, and the menu is filled again.
Button* action(QWidget* parent, const QString& caption, std::function<Result()> run, Shell& shell,
               const Rebuild& rebuild, int stretch = 0) {
    Button* b = UI::btn(
        caption,
        [run = std::move(run), &shell, rebuild] {
            shell.toast(run());
            rebuild();
        },
        UI::SMALL, 56);
    UI::add(parent, b, stretch);
    return b;
}

struct Act {
    const char* caption;
    std::function<Result()> run;
};

// A row of equally wide actions.
void actions(QWidget* parent, std::initializer_list<Act> acts, Shell& shell,
             const Rebuild& rebuild) {
    QWidget* row = UI::hbox(parent, 8);
    for (const Act& a : acts) action(row, QString::fromUtf8(a.caption), a.run, shell, rebuild, 1);
}

// A switch: its title (green while on) over what it does, and a button that flips it.
void toggle(QWidget* parent, Game& game, DevKey key, const char* title, const char* desc,
            const Rebuild& rebuild) {
    const bool on = game.dev_on(key);
    QWidget* row = UI::hbox(parent, 10);
    QWidget* words = UI::vbox(row, 2);
    UI::expand(words);
    UI::add(words, UI::lbl(QString::fromUtf8(title), UI::SMALL, on ? UI::GREEN : UI::TEXT));
    UI::add(words, UI::lbl(QString::fromUtf8(desc), UI::TINY - 1, UI::DIM, true));
    const DevKey k = key;
    Button* b = UI::btn(
        on ? QStringLiteral("ON") : QStringLiteral("OFF"),
        [&game, k, rebuild] {
            game.dev_set(k, !game.dev_on(k));
            rebuild();
        },
        UI::TINY, 54);
    b->setObjectName(
        QStringLiteral("dev_switch_") +
        QString::fromUtf8(dev_key_name(key).data(), qsizetype(dev_key_name(key).size())));
    b->setFixedSize(UI::px(96), UI::px(54));
    if (on) UI::accent(b, UI::GREEN);
    UI::add(row, b, 0);
    static_cast<QBoxLayout*>(row->layout())->setAlignment(b, Qt::AlignVCenter);
}

// A multiplier: its title and value, and a row of presets with the current one marked.
void multiplier(QWidget* parent, Game& game, DevKey key, const char* title,
                std::initializer_list<double> presets, const Rebuild& rebuild) {
    const double v = game.dev_f(key);
    QWidget* head = UI::hbox(parent, 10);
    UI::add(head, UI::lbl(QString::fromUtf8(title), UI::SMALL, UI::TEXT), 1);
    Label* value = UI::lbl(DevMenu::fmt_mult(v), UI::SMALL, v != 1.0 ? UI::ACCENT : UI::DIM);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setObjectName(
        QStringLiteral("dev_value_") +
        QString::fromUtf8(dev_key_name(key).data(), qsizetype(dev_key_name(key).size())));
    UI::add(head, value, 0);
    QWidget* row = UI::hbox(parent, 6);
    const DevKey k = key;
    for (double p : presets) {
        Button* b = UI::btn(
            DevMenu::fmt_mult(p),
            [&game, k, p, rebuild] {
                game.dev_set(k, p);
                rebuild();
            },
            UI::TINY, 50);
        b->setObjectName(
            QStringLiteral("dev_preset_") +
            QString::fromUtf8(dev_key_name(key).data(), qsizetype(dev_key_name(key).size())));
        UI::selected(b, std::abs(v - p) < 1e-9);
        UI::add(row, b, 1);
    }
}

// The names of the classes a tool harvests, in alphabetical order.
std::vector<std::pair<std::string, std::string>> classes_of(const DB& db, const std::string& tool) {
    std::vector<std::pair<std::string, std::string>> out;  // name, id
    for (const auto& [id, c] : db.CLASSES)
        if (c.tool == tool && !c.attrs.empty()) out.emplace_back(c.name, id);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

QString DevMenu::fmt_mult(double v) {
    if (v == 0.0) return QStringLiteral("Off");
    if (v < 1.0) {
        // Two decimals, written shortest: 0.5 rather than 0.50.
        QString t = QString::fromStdString(strf("%.2f", v));
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        return QStringLiteral("x") + t;
    }
    if (v == std::floor(v) && v < 1e15) return QString::fromStdString(strf("x%.0f", v));
    return QString::fromStdString(strf("x%.1f", v));
}

int DevMenu::scroll_position() {
    return static_cast<int>(std::lround(_scroll_units * UI::scale()));
}

void DevMenu::open(Game& game, Shell& shell) {
    QWidget* stack = shell.open_modal(QStringLiteral("Developer Menu"));
    QWidget* list = UI::scroll(stack);
    list->setObjectName(QStringLiteral("dev_list"));
    QScrollArea* area = UI::scroll_area_of(list);
    _settling = true;
    QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, area, [](int v) {
        if (!_settling) _scroll_units = v / UI::scale();
    });
    _fill(game, shell, list);
    _restore_scroll(area);
}

void DevMenu::_rebuild(Game& game, Shell& shell, QWidget* list) {
    _settling = true;
    UI::clear(list);
    _fill(game, shell, list);
    _restore_scroll(UI::scroll_area_of(list));
}

void DevMenu::_restore_scroll(QScrollArea* area) {
    // Two frames: the first lays the new list out, the second finds it at its full height.
    QPointer<QScrollArea> guard = area;
    QTimer::singleShot(0, area, [guard] {
        QTimer::singleShot(0, guard, [guard] {
            _settling = false;
            if (guard) guard->verticalScrollBar()->setValue(scroll_position());
        });
    });
}

void DevMenu::_fill(Game& game, Shell& shell, QWidget* list) {
    QPointer<QWidget> guard = list;
    const Rebuild rebuild = [&game, &shell, guard] {
        if (guard) _rebuild(game, shell, guard);
    };
    const GameState& st = game.state();
    Dev& dev = game.dev;

    // ---- the notice card
    {
        Panel* card = section(list);
        note(card, QStringLiteral("Cheats and tuning for testing. Settings are saved with your "
                                  "game; a DEV badge shows in the top bar while any are active."));
        Button* reset = action(
            card, QStringLiteral("Reset all dev settings to normal"),
            [&game] {
                game.dev_reset();
                return Result::done("Dev settings reset.");
            },
            shell, rebuild);
        reset->setObjectName(QStringLiteral("dev_reset"));
        reset->setEnabled(game.dev_active());
    }

    // ---- Economy
    {
        Panel* card = section(list, QStringLiteral("Economy"));
        status(card, QStringLiteral("Credits: %1").arg(qs(Game::fmt_num(st.credits))));
        actions(card,
                {{"+1k", [&dev] { return dev.dev_credits(1000); }},
                 {"+10k", [&dev] { return dev.dev_credits(10000); }},
                 {"+100k", [&dev] { return dev.dev_credits(100000); }},
                 {"+1M", [&dev] { return dev.dev_credits(1000000); }},
                 {"Zero", [&game, &dev] { return dev.dev_credits(-game.state().credits); }}},
                shell, rebuild);
        toggle(card, game, DevKey::free_buy, "Free shopping",
               "Harvesters, gear and factories cost nothing.", rebuild);
        toggle(card, game, DevKey::vendors_anywhere, "Vendors anywhere",
               "Use the starport city's vendors from the wilds.", rebuild);
        multiplier(card, game, DevKey::price_mult, "Sale prices", {0.5, 1, 2, 5, 10}, rebuild);
        action(
            card, QStringLiteral("Reshuffle galactic demand"),
            [&dev] { return dev.dev_reroll_demand(); }, shell, rebuild);
    }

    // ---- Progression
    {
        Panel* card = section(list, QStringLiteral("Progression"));
        status(card, QString::fromUtf8("Survey L%1  ·  %2 profession boxes  ·  Hunter L%3")
                         .arg(game.survey_level())
                         .arg(st.skills.size())
                         .arg(game.hunt_level()));
        actions(card,
                {{"All L1", [&dev] { return dev.dev_set_levels(1); }},
                 {"All L5", [&dev] { return dev.dev_set_levels(5); }},
                 {"All max", [&dev] { return dev.dev_set_levels(10); }}},
                shell, rebuild);
        note(card, QStringLiteral("L1 = Novice Artisan only, L5 = all Artisan boxes, max = every "
                                  "profession incl. elites."));
        actions(card,
                {{"+1k crafting XP", [&dev] { return dev.dev_craft_xp(1000); }},
                 {"+10k crafting XP", [&dev] { return dev.dev_craft_xp(10000); }}},
                shell, rebuild);
        multiplier(card, game, DevKey::xp_mult, "XP gain", {0.5, 1, 2, 5, 10, 50}, rebuild);
        toggle(card, game, DevKey::lucky_craft, "Lucky crafting",
               "Every assembly and experiment rolls Amazing success.", rebuild);
    }

    // ---- Space
    {
        Panel* card = section(list, QStringLiteral("Space"));
        status(card, QString::fromUtf8("Pilot L%1  ·  %2/%3 missions cleared")
                         .arg(game.pilot_level())
                         .arg(st.space.cleared.size())
                         .arg(game.db.MISSIONS.size()));
        action(
            card, QStringLiteral("Give starfighter + 10 torpedoes"),
            [&dev] { return dev.dev_give_ship(); }, shell, rebuild);
        action(
            card, QStringLiteral("Unlock all missions"),
            [&dev] { return dev.dev_unlock_missions(); }, shell, rebuild);
        note(card, QStringLiteral("God mode also makes your starship invulnerable; Free travel "
                                  "lets you launch from anywhere."));
    }

    // ---- Resources
    {
        Panel* card = section(list, QStringLiteral("Resources"));
        Button* node = UI::add(
            card, UI::accent(UI::btn(
                                 QStringLiteral("Spawn a resource node here..."),
                                 [&game, &shell] { _node_picker(game, shell); }, UI::SMALL, 56),
                             PURPLE));
        node->setObjectName(QStringLiteral("dev_node"));
        note(card, QStringLiteral("Creates a new spawn with a 100% hotspot at your position "
                                  "(works in town too)."));
        actions(
            card,
            {{"+1000 of everything here", [&dev] { return dev.dev_give_resources(1000, false); }},
             {"+1000 everywhere", [&dev] { return dev.dev_give_resources(1000, true); }}},
            shell, rebuild);
        action(
            card, QStringLiteral("Reroll this planet's spawns"),
            [&dev] { return dev.dev_reroll_spawns(); }, shell, rebuild);
        multiplier(card, game, DevKey::sample_mult, "Sample yield", {1, 2, 5, 10, 50}, rebuild);
        toggle(card, game, DevKey::sure_sample, "Guaranteed samples", "Sampling never fails.",
               rebuild);
    }

    // ---- Harvesters & factories
    {
        Panel* card = section(list, QStringLiteral("Harvesters & factories"));
        multiplier(card, game, DevKey::harvest_mult, "Extraction rate", {0.5, 1, 2, 5, 10, 50},
                   rebuild);
        multiplier(card, game, DevKey::maint_mult, "Maintenance cost", {0, 0.25, 0.5, 1, 2, 5},
                   rebuild);
        multiplier(card, game, DevKey::power_mult, "Power use", {0, 0.5, 1, 2}, rebuild);
        multiplier(card, game, DevKey::factory_mult, "Factory speed", {1, 2, 5, 20, 100}, rebuild);
        actions(card,
                {{"Power + maintain all", [&dev] { return dev.dev_service_harvesters(); }},
                 {"Fill all hoppers", [&dev] { return dev.dev_fill_hoppers(); }}},
                shell, rebuild);
    }

    // ---- Time
    {
        Panel* card = section(list, QStringLiteral("Time"));
        note(card, QStringLiteral("Game speed (also applies while the app is closed)"));
        QWidget* speeds = UI::hbox(card, 6);
        for (double scale : {1.0, 4.0, 12.0, 60.0, 360.0}) {
            Button* b = UI::btn(
                QStringLiteral("%1x").arg(static_cast<int>(scale)),
                [&game, scale, rebuild] {
                    game.set_time_scale(scale);
                    rebuild();
                },
                UI::SMALL, 56);
            b->setObjectName(QStringLiteral("dev_speed"));
            UI::selected(b, std::abs(st.time_scale - scale) < 0.01);
            UI::add(speeds, b, 1);
        }
        note(card, QStringLiteral(
                       "Fast-forward the simulation (harvesters, factories, spawns, demand):"));
        actions(card,
                {{"+1 h", [&dev] { return dev.dev_advance(1); }},
                 {"+8 h", [&dev] { return dev.dev_advance(8); }},
                 {"+1 day", [&dev] { return dev.dev_advance(24); }},
                 {"+1 week", [&dev] { return dev.dev_advance(168); }}},
                shell, rebuild);
    }

    // ---- Combat
    {
        Panel* card = section(list, QStringLiteral("Combat"));
        toggle(card, game, DevKey::god_mode, "God mode", "Creatures can't hurt you.", rebuild);
        toggle(card, game, DevKey::one_hit, "One-hit kills", "Every hit you land is lethal.",
               rebuild);
        multiplier(card, game, DevKey::damage_mult, "Your damage", {0.5, 1, 2, 5}, rebuild);
        QWidget* row = UI::hbox(card, 8);
        action(
            row, QStringLiteral("Full heal"), [&dev] { return dev.dev_heal(); }, shell, rebuild, 1);
        Button* spawn =
            UI::add(row,
                    UI::btn(
                        QStringLiteral("Spawn a creature here..."),
                        [&game, &shell] { _creature_picker(game, shell); }, UI::SMALL, 56),
                    1);
        spawn->setObjectName(QStringLiteral("dev_creature"));
    }

    // ---- Travel
    {
        Panel* card = section(list, QStringLiteral("Travel"));
        toggle(card, game, DevKey::free_travel, "Free travel",
               "Shuttles and starships are free; fly from anywhere.", rebuild);
        toggle(card, game, DevKey::instant_trek, "Instant trekking",
               "Map treks finish immediately.", rebuild);
        Button* tp =
            UI::add(card, UI::btn(
                              QStringLiteral("Teleport to a settlement..."),
                              [&game, &shell] { _teleport_picker(game, shell); }, UI::SMALL, 56));
        tp->setObjectName(QStringLiteral("dev_teleport"));
    }

    // ---- Items
    {
        Panel* card = section(list, QStringLiteral("Items"));
        action(
            card, QStringLiteral("Basic harvesters, carbine, 20 stims"),
            [&dev] { return dev.dev_give_basics(); }, shell, rebuild);
        note(card, QStringLiteral("One of every schematic (gear, harvesters, parts, supplies):"));
        actions(card,
                {{"Q50", [&dev] { return dev.dev_give_all_items(0.5); }},
                 {"Q80", [&dev] { return dev.dev_give_all_items(0.8); }},
                 {"Q100", [&dev] { return dev.dev_give_all_items(1.0); }}},
                shell, rebuild);
    }
}

// ---------------------------------------------------------------- pickers

void DevMenu::_node_picker(Game& game, Shell& shell) {
    const DB& db = game.db;
    std::vector<PickOption> tools;
    for (const auto& tool : db.TOOL_ORDER) {
        auto t = db.TOOLS.find(tool);
        if (t == db.TOOLS.end()) continue;
        QStringList names;
        for (const auto& [name, id] : classes_of(db, tool)) names << qs(name);
        tools.push_back({qs(t->second.name) + QLatin1Char('\n') + names.join(QStringLiteral(", ")),
                         QVariant(qs(tool))});
    }
    tools.push_back({QStringLiteral("Creature resources\nMeat, hide and bone"),
                     QVariant(QStringLiteral("creature"))});

    shell.pick(
        QStringLiteral("Spawn node: resource type"), tools,
        [&game, &shell](const QVariant& picked) {
            const std::string tool = picked.toString().toStdString();
            std::vector<PickOption> classes;
            for (const auto& [name, id] : classes_of(game.db, tool))
                classes.push_back(
                    {qs(name) + QLatin1Char('\n') + qs(game.db.class_path(id)), QVariant(qs(id))});
            shell.pick(
                QStringLiteral("Spawn node: class"), classes, [&game, &shell](const QVariant& cls) {
                    const std::vector<PickOption> qualities = {
                        {QStringLiteral("Random stats\nLike a normal spawn"),
                         QVariant(QStringLiteral("random"))},
                        {QStringLiteral("Great stats\n85-100% of the class maximum"),
                         QVariant(QStringLiteral("great"))},
                        {QStringLiteral("Perfect stats\nEvery attribute at its class maximum"),
                         QVariant(QStringLiteral("perfect"))}};
                    const std::string c = cls.toString().toStdString();
                    shell.pick(
                        QStringLiteral("Spawn node: quality"), qualities,
                        [&game, &shell, c](const QVariant& q) {
                            shell.toast(game.dev.dev_spawn_node(c, q.toString().toStdString()));
                        });
                });
        });
}

void DevMenu::_creature_picker(Game& game, Shell& shell) {
    const DB& db = game.db;
    std::vector<PickOption> species;
    for (const auto& planet : db.PLANET_ORDER) {
        auto ids = db.PLANET_SPECIES.find(planet);
        auto pl = db.PLANETS.find(planet);
        if (ids == db.PLANET_SPECIES.end() || pl == db.PLANETS.end()) continue;
        for (const auto& id : ids->second) {
            auto sp = db.SPECIES.find(id);
            if (sp == db.SPECIES.end()) continue;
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
        auto sp = game.db.SPECIES.find(id);
        if (sp == game.db.SPECIES.end()) return;
        std::vector<PickOption> levels;
        for (int l : Dev::creature_level_choices(sp->second.lvl))
            levels.push_back({QStringLiteral("Level %1").arg(l), QVariant(l)});
        shell.pick(QStringLiteral("Creature level"), levels,
                   [&game, &shell, id](const QVariant& level) {
                       shell.toast(game.dev.dev_spawn_creature(id, level.toInt()));
                   });
    });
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
            if (towns != game.db.SETTLEMENTS.end()) {
                for (const Settlement& st : towns->second)
                    options.push_back({qs(st.name) + QLatin1Char('\n') +
                                           QString::fromUtf8("%1  ·  %2")
                                               .arg(qs(game.db.settlement_type(st).name),
                                                    qs(game.world.band_text(st))),
                                       QVariant(qs(st.id))});
            }
            shell.pick(QStringLiteral("Teleport: settlement"), options,
                       [&game, &shell, planet](const QVariant& st) {
                           shell.toast(game.dev.dev_teleport(planet, st.toString().toStdString()));
                       });
        });
}
