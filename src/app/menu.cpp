#include "app/menu.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <cmath>
#include <utility>

#include "kit/shell.h"
#include "kit/ui.h"
#include "model/game.h"
#include "screens/dev_menu.h"

namespace {

// The row that opens the Statistics screen in the menu's place.
void add_statistics_row(Shell& shell, QWidget* stack) {
    Button* b = UI::add(stack, UI::btn(
                                   QString::fromUtf8("Statistics  ·  production, credits, hunts"),
                                   [&shell] { shell.open_statistics(); }, UI::SMALL));
    b->setObjectName(QStringLiteral("statistics_button"));
}

}  // namespace

void Menu::open(Game& game, Shell& shell, std::function<void()> open_dev) {
    QWidget* stack = shell.open_modal(QStringLiteral("Menu"));
    QWidget* content = UI::vbox(stack, 10);
    content->setObjectName(QStringLiteral("menu_content"));
    _fill(game, shell, content, open_dev);
}

void Menu::_fill(Game& game, Shell& shell, QWidget* stack, const std::function<void()>& open_dev) {
    UI::add(stack, UI::lbl(QStringLiteral("Time flow (game time runs offline too):"), UI::SMALL,
                           UI::DIM, true));
    QWidget* speeds = UI::hbox(stack, 10);
    const std::pair<const char*, double> flows[] = {
        {"Standard 1x", 1.0}, {"Brisk 4x", 4.0}, {"Rapid 12x", 12.0}};
    for (const auto& [caption, scale] : flows) {
        const QString text = QString::fromUtf8(caption);
        const double value = scale;
        Button* b = UI::btn(text, [&game, &shell, text, value] {
            game.set_time_scale(value);
            shell.close_modal();
            shell.toast(QStringLiteral("Time flow set to %1.").arg(text));
        });
        UI::selected(b, std::abs(game.state().time_scale - value) < 0.01);
        UI::add(speeds, b, 1);
    }

    UI::spacer(stack, 6);
    const bool on = game.setting("auto_pickup");
    QWidget* row = UI::hbox(stack, 10);
    QWidget* words = UI::vbox(row, 2);
    UI::expand(words);
    UI::add(words, UI::lbl(QStringLiteral("Auto pickup"), UI::SMALL, on ? UI::GREEN : UI::TEXT));
    UI::add(words,
            UI::lbl(QStringLiteral("Emptying a harvester whose resource has despawned also packs "
                                   "it up and returns it to your stores (leftover power and "
                                   "maintenance are lost)."),
                    UI::TINY - 1, UI::DIM, true));
    Button* toggle = UI::btn(on ? QStringLiteral("ON") : QStringLiteral("OFF"), {}, UI::TINY, 54);
    toggle->setObjectName(QStringLiteral("auto_pickup_toggle"));
    toggle->setFixedSize(UI::px(96), UI::px(54));
    if (on) UI::accent(toggle, UI::GREEN);
    QPointer<QWidget> guard = stack;
    QObject::connect(toggle, &QPushButton::clicked, toggle, [&game, &shell, guard, open_dev] {
        game.set_setting("auto_pickup", !game.setting("auto_pickup"));
        if (!guard) return;
        // Rebuilt in place; the old widgets, this button among them, go at the end of the frame.
        UI::clear(guard);
        _fill(game, shell, guard, open_dev);
    });
    UI::add(row, toggle, 0);
    static_cast<QBoxLayout*>(row->layout())->setAlignment(toggle, Qt::AlignVCenter);

    UI::spacer(stack, 6);
    Button* dev =
        UI::add(stack, UI::accent(UI::btn(
                                      QString::fromUtf8("Developer Menu  ·  cheats & tuning"),
                                      [&game, &shell, open_dev] {
                                          if (open_dev)
                                              open_dev();
                                          else
                                              DevMenu::open(game, shell);
                                      },
                                      UI::SMALL),
                                  DevMenu::PURPLE));
    dev->setObjectName(QStringLiteral("dev_menu_button"));
    add_statistics_row(shell, stack);
    UI::add(stack, UI::btn(
                       QStringLiteral("How to play"),
                       [&shell] {
                           shell.close_modal();
                           shell.dialog(QStringLiteral("How to play"),
                                        QString::fromUtf8(HELP_TEXT));
                       },
                       UI::SMALL));
    UI::add(stack, UI::btn(
                       QStringLiteral("Save now"),
                       [&game, &shell] {
                           game.save_game();
                           shell.toast(QStringLiteral("Saved."));
                       },
                       UI::SMALL));
    UI::spacer(stack, 30);
    UI::add(stack,
            UI::accent(UI::btn(
                           QStringLiteral("Start a new game"),
                           [&game, &shell] {
                               shell.dialog(
                                   QStringLiteral("Start over?"),
                                   QStringLiteral("This erases your save permanently."),
                                   {{QStringLiteral("Erase & restart"), [&game, &shell] {
                                         game.reset_game();
                                         shell.toast(QStringLiteral("A new frontier awaits."));
                                     }}});
                           },
                           UI::SMALL),
                       UI::RED));
}
