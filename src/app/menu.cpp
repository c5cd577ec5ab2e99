/*
 * Builds the menu from the game's current state and writes the player's choices back through Game
 * and Shell. open() asks the shell for a modal, puts a scrolling list in it and hands that list to
 * _fill(), which adds the rows from top to bottom. What a row shows is read once, while it is
 * drawn, so a handler that changes a setting and leaves the menu open has to clear and redraw its
 * part. Handlers hold Game and Shell by reference, so both must outlive the menu, while the
 * callbacks passed in are copied.
 */
#include "app/menu.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "kit/label.h"
#include "kit/shell.h"
#include "kit/ui.h"
#include "model/formats.h"
#include "model/game.h"
#include "screens/dev_menu.h"
#include "screens/guide_card.h"

// Builds the tail of the restart warning from the live state, beginning with a blank line so that
// it can be appended to a sentence. Items are counted by piece and not by stack: two stacks of 300
// and 200 give 500. The sum is a long long to match %lld, and the sizes are cast to int because a
// size_t passed for %d would be undefined.
std::string Menu::_what_is_lost(const Game& game) {
    const GameState& s = game.state();
    long long items = 0;
    for (const Item& it : s.items) items += it.count;
    return strf(
        "\n\nLost with it: %s cr, %lld items, %d harvesters, %d factories, %d blueprints "
        "and %d skill boxes.",
        Game::fmt_num(s.credits).c_str(), items, int(s.harvesters.size()), int(s.factories.size()),
        int(s.blueprints.size()), int(s.skills.size()));
}

// Adds the row that opens the guide. The handler keeps its own copy of back, since it runs long
// after the caller's local function object is gone.
void Menu::_guide_row(Game& game, Shell& shell, QWidget* stack, const std::function<void()>& back) {
    Button* b = UI::add(stack, UI::btn(
                                   QStringLiteral("First steps guide"),
                                   [&game, &shell, back] {
                                       // The page opens first and the way back is registered after
                                       // it, the same order the help and restart rows use.
                                       GuideCard::open_steps(game, shell);
                                       shell.return_to(back);
                                   },
                                   UI::SMALL));
    b->setObjectName(QStringLiteral("guide_button"));
}

namespace {

// The row that opens the Statistics screen in the menu's place.
void add_statistics_row(Shell& shell, QWidget* stack) {
    // The handler needs only the shell, which makes and shows the screen itself.
    Button* b = UI::add(stack, UI::btn(
                                   QString::fromUtf8("Statistics  ·  production, credits, hunts"),
                                   [&shell] { shell.open_statistics(); }, UI::SMALL));
    b->setObjectName(QStringLiteral("statistics_button"));
}

}  // namespace

// open_dev may be empty, in which case the developer row opens DevMenu directly. This is also the
// way back from a page: it asks for a new modal instead of reusing the old list, which may no
// longer exist.
void Menu::open(Game& game, Shell& shell, const std::function<void()>& open_dev) {
    QWidget* stack = shell.open_modal(QStringLiteral("Menu"));
    // A list that scrolls, so that a large text size still shows every row whole.
    QWidget* content = UI::scroll(stack);
    content->setObjectName(QStringLiteral("menu_content"));
    // Filling is kept apart from opening so that a toggle can redraw the rows inside the same
    // modal.
    _fill(game, shell, content, open_dev);
}

// Expects an empty stack: it only appends, so whoever calls it again for the same widget clears
// that widget first.
void Menu::_fill(Game& game, Shell& shell, QWidget* stack, const std::function<void()>& open_dev) {
    // Closed without an answer, the pages the menu opens go back to it.
    const std::function<void()> back = [&game, &shell, open_dev] { open(game, shell, open_dev); };
    UI::add(stack, UI::lbl(QStringLiteral("Time flow (game time runs offline too):"), UI::SMALL,
                           UI::DIM, true));
    QWidget* speeds = UI::hbox(stack, 10);
    const std::pair<const char*, double> flows[] = {
        {"Standard 1x", 1.0}, {"Brisk 4x", 4.0}, {"Rapid 12x", 12.0}};
    for (const auto& [caption, scale] : flows) {
        // Plain copies for the handler, which runs after flows and the loop variables are gone.
        // C++17 also doesn't let a lambda capture a structured binding.
        const QString text = QString::fromUtf8(caption);
        const double value = scale;
        Button* b = UI::btn(text, [&game, &shell, text, value] {
            // The menu closes on this choice, so the selected button needs no redraw; the next
            // opening reads the new scale.
            game.set_time_scale(value);
            shell.close_modal();
            shell.toast(QStringLiteral("Time flow set to %1.").arg(text));
        });
        // Compared with a tolerance because the scale is a double. At 4.0 only the second button
        // is selected; at 2.0 the differences are 1, 2 and 10, so none is.
        UI::selected(b, std::abs(game.state().time_scale - value) < 0.01);
        UI::add(speeds, b, 1);
    }

    UI::spacer(stack, 6);
    // This value only decides how the row is drawn; the handler below reads the setting afresh
    // before flipping it.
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
    Button* toggle =
        UI::btn(on ? QStringLiteral("ON") : QStringLiteral("OFF"), {}, UI::TINY, UI::BUTTON_SWITCH);
    toggle->setObjectName(QStringLiteral("auto_pickup_toggle"));
    toggle->setFixedSize(UI::px(96), UI::px(UI::BUTTON_SWITCH));
    if (on) UI::accent(toggle, UI::GREEN);
    // A QPointer turns null when its widget is destroyed, so a handler can check, after storing a
    // setting, that there is still a list to refill. A raw pointer would dangle.
    QPointer<QWidget> guard = stack;
    // The toggle is also the connection's context object, so the connection ends with the button.
    QObject::connect(toggle, &QPushButton::clicked, toggle, [&game, &shell, guard, open_dev] {
        // The setting is stored before the guard is checked, so the change holds even if the list
        // is gone.
        game.set_setting("auto_pickup", !game.setting("auto_pickup"));
        if (!guard) return;
        // Rebuilt in place; the old widgets, this button among them, go at the end of the frame.
        UI::clear(guard);
        _fill(game, shell, guard, open_dev);
    });
    UI::add(row, toggle, 0);
    static_cast<QBoxLayout*>(row->layout())->setAlignment(toggle, Qt::AlignVCenter);

    // The sound section gets a box of its own, because its handlers clear the whole widget they
    // are given. Passing stack here would wipe the rest of the menu at the first volume step.
    _sound(game, UI::vbox(stack, 6));
    // The display section can't redraw itself alone, so it receives a function that refills the
    // whole list.
    _view_section(game, shell, stack, [&game, &shell, guard, open_dev] {
        // New colours make the whole menu again, which leaves this one hidden.
        if (!guard || !guard->isVisible()) return;
        UI::clear(guard);
        _fill(game, shell, guard, open_dev);
    });

    UI::spacer(stack, 6);
    Button* dev =
        UI::add(stack, UI::accent(UI::btn(
                                      QString::fromUtf8("Developer Menu  ·  cheats & tuning"),
                                      [&game, &shell, open_dev] {
                                          // Calling an empty std::function throws, hence the test
                                          // before the call.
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
                       [&shell, back] {
                           shell.dialog(QStringLiteral("How to play"),
                                        QString::fromUtf8(HELP_TEXT));
                           // Set after the dialog is open, so that closing the help leads to the
                           // menu again.
                           shell.return_to(back);
                       },
                       UI::SMALL));
    _guide_row(game, shell, stack, back);
    UI::add(stack, UI::btn(
                       QStringLiteral("Save now"),
                       [&game, &shell] {
                           game.save_game();
                           shell.toast(QStringLiteral("Saved."));
                       },
                       UI::SMALL));
    // A wide gap keeps the row that erases the save apart from the harmless ones above it.
    UI::spacer(stack, 30);
    UI::add(stack,
            UI::accent(UI::btn(
                           QStringLiteral("Start a new game"),
                           [&game, &shell, back] {
                               // The losses are counted when the button is pressed, not when the
                               // menu was drawn. Nothing is erased here: the reset runs only from
                               // the dialog's own button, and closing the dialog without an answer
                               // returns to the menu.
                               shell.dialog(
                                   QStringLiteral("Start over?"),
                                   QStringLiteral("This erases your save permanently.") +
                                       QString::fromStdString(_what_is_lost(game)),
                                   {{QStringLiteral("Erase & restart"),
                                     [&game, &shell] {
                                         game.reset_game();
                                         shell.toast(QStringLiteral("A new frontier awaits."));
                                     },
                                     true}});
                               shell.return_to(back);
                           },
                           UI::SMALL),
                       UI::RED));
}

// Draws the sound rows into a widget that belongs to them alone, and calls itself through change
// after a press. Each drawing takes a new snapshot of the settings, which its handlers then build
// on.
void Menu::_sound(Game& game, QWidget* stack) {
    const SoundSettings now = game.sound_settings();
    QPointer<QWidget> guard = stack;
    // Each change is kept at once and the section drawn anew; the old widgets go at the end of
    // the frame.
    auto change = [&game, guard](const SoundSettings& next) {
        // Stores the full set of sound settings, so callers pass a copy of the snapshot with one
        // field altered and the others carry over.
        game.set_sound_settings(next);
        if (!guard) return;
        // The handler now running belongs to a button being cleared here, and its captures stay
        // valid only because the deletion is deferred.
        UI::clear(guard);
        _sound(game, guard);
    };

    UI::spacer(stack, 6);
    QWidget* head = UI::hbox(stack, 10);
    UI::add(head,
            UI::expand(UI::lbl(QStringLiteral("Sound"), UI::SMALL, now.mute ? UI::DIM : UI::TEXT)));
    Button* mute =
        UI::btn(now.mute ? QStringLiteral("MUTED") : QStringLiteral("ON"), {}, UI::TINY, 54);
    mute->setObjectName(QStringLiteral("sound_mute_toggle"));
    mute->setAccessibleName(QStringLiteral("Sound on or muted"));
    mute->setFixedSize(UI::px(96), UI::px(54));
    if (!now.mute) UI::accent(mute, UI::GREEN);
    // Flips only the mute flag; the three volumes keep their values and return unchanged when the
    // sound is switched on again.
    QObject::connect(mute, &QPushButton::clicked, mute, [now, change] {
        SoundSettings next = now;
        next.mute = !now.mute;
        change(next);
    });
    UI::add(head, mute, 0);

    // A volume in tenths, stepped down and up by a button on either side of its figure.
    struct Level {
        // The pointer to member lets one loop read and write three different fields of
        // SoundSettings.
        const char* name;
        const char* id;
        double SoundSettings::*member;
    };
    const Level levels[] = {{"Effects", "sound_effects", &SoundSettings::effects},
                            {"Ambience", "sound_ambience", &SoundSettings::ambience},
                            {"Master", "sound_master", &SoundSettings::master}};
    for (const Level& l : levels) {
        // Rounded and not truncated, so a product a hair below 7 still counts as 7. A stored 0.66
        // gives 6.6, shows as 70 %, and steps from there to 0.6 or 0.8.
        const int tenths = static_cast<int>(std::lround(now.*l.member * 10.0));
        QWidget* row = UI::hbox(stack, 10);
        // The buttons and the figure have the same names in all three rows, so one of them is
        // found through its row's name.
        row->setObjectName(QString::fromLatin1(l.id));
        UI::add(row, UI::expand(UI::lbl(QString::fromLatin1(l.name), UI::SMALL - 2, UI::DIM)));
        // Steps in whole tenths, so repeated presses gather no floating-point drift. From 7, a
        // step up stores 0.8; the clamp keeps 10 + 1 at 10, which is 1.0. The member pointer is
        // copied because the levels array is local to this call.
        const auto step = [now, change, member = l.member, tenths](int by) {
            SoundSettings next = now;
            next.*member = std::clamp(tenths + by, 0, 10) / 10.0;
            change(next);
        };
        Button* down = UI::btn(
            QStringLiteral("\u2212"), [step] { step(-1); }, UI::SMALL, 54);
        down->setObjectName(QStringLiteral("down"));
        down->setAccessibleName(QStringLiteral("%1 quieter").arg(QString::fromLatin1(l.name)));
        down->setFixedWidth(UI::px(72));
        // At 0 there is nothing left to take away, as at 10 there is nothing to add. The redraw
        // after a step enables the button again.
        down->setEnabled(tenths > 0);
        Label* figure = UI::lbl(QStringLiteral("%1 %").arg(tenths * 10), UI::SMALL, UI::TEXT);
        figure->setObjectName(QStringLiteral("value"));
        figure->setAlignment(Qt::AlignCenter);
        figure->setFixedWidth(UI::px(96));
        Button* up = UI::btn(
            QStringLiteral("+"), [step] { step(+1); }, UI::SMALL, 54);
        up->setObjectName(QStringLiteral("up"));
        up->setAccessibleName(QStringLiteral("%1 louder").arg(QString::fromLatin1(l.name)));
        up->setFixedWidth(UI::px(72));
        up->setEnabled(tenths < 10);
        UI::add(row, down, 0);
        UI::add(row, figure, 0);
        UI::add(row, up, 0);
    }
}

namespace {

// A setting's title over its explanation, with an ON/OFF toggle on the right, as the auto pickup
// row has.
void toggle_row(QWidget* stack, const QString& title, const QString& text, bool on,
                const QString& name, std::function<void()> flip) {
    // The row only draws the state given in on; flip has to store the change and have the row
    // drawn again.
    QWidget* row = UI::hbox(stack, 10);
    QWidget* words = UI::vbox(row, 2);
    UI::expand(words);
    UI::add(words, UI::lbl(title, UI::SMALL, on ? UI::GREEN : UI::TEXT));
    UI::add(words, UI::lbl(text, UI::TINY - 1, UI::DIM, true));
    Button* toggle =
        UI::btn(on ? QStringLiteral("ON") : QStringLiteral("OFF"), std::move(flip), UI::TINY, 54);
    toggle->setObjectName(name);
    toggle->setAccessibleName(title);
    toggle->set_chosen(on);
    // The width is fixed so that ON and OFF take the same room, while the height may grow beyond
    // its minimum.
    toggle->setFixedWidth(UI::px(96));
    toggle->setMinimumHeight(UI::px(54));
    if (on) UI::accent(toggle, UI::GREEN);
    UI::add(row, toggle, 0);
    static_cast<QBoxLayout*>(row->layout())->setAlignment(toggle, Qt::AlignVCenter);
}

}  // namespace

// Adds the display settings. refill must redraw the list that holds this section, since the
// toggles call it after storing their change and don't alter their own look.
void Menu::_view_section(Game& game, Shell& shell, QWidget* stack,
                         const std::function<void()>& refill) {
    UI::spacer(stack, 6);
    UI::add(stack, UI::kicker(QStringLiteral("Display")));
    toggle_row(stack, QStringLiteral("Fullscreen"),
               QStringLiteral("The game fills the whole screen. F11 switches it too."),
               shell.full_screen(), QStringLiteral("fullscreen_toggle"), [&shell, refill] {
                   // The state is asked for at the press, because F11 can have switched it since
                   // the row was drawn.
                   shell.set_full_screen(!shell.full_screen());
                   refill();
               });
    UI::add(stack, UI::lbl(QStringLiteral("Text size:"), UI::SMALL, UI::DIM, true));
    const ViewSettings now = game.view_settings();
    QWidget* sizes = UI::hbox(stack, 10);
    for (const double k : TEXT_SIZES) {
        // lround matters here: 1.15 * 100 comes out just below 115 in a double, and truncation
        // would show 114 %.
        const QString caption = QStringLiteral("%1 %").arg(static_cast<int>(std::lround(k * 100)));
        // A new size lays every screen out again, this menu with it.
        Button* b = UI::btn(
            caption,
            [&game, k] {
                // Starts from the settings as they are at the press, so only the text size
                // changes. There is no refill call, unlike in the toggles, because the new size
                // remakes the menu.
                ViewSettings v = game.view_settings();
                v.text_size = k;
                game.set_view_settings(v);
            },
            UI::SMALL, 56);
        b->setObjectName(
            QStringLiteral("text_size_%1").arg(static_cast<int>(std::lround(k * 100))));
        b->setAccessibleName(QStringLiteral("Text size ") + caption);
        // The tolerance absorbs rounding in the stored size, so sizes in the list must lie at
        // least 0.01 apart for a single one to be selected.
        UI::selected(b, std::abs(now.text_size - k) < 0.01);
        UI::add(sizes, b, 1);
    }
    toggle_row(stack, QStringLiteral("Reduced motion"),
               QStringLiteral("The sky holds still, the scanner stops sweeping, nothing pulses or "
                              "shakes, and screens fade instead of sliding."),
               now.reduced_motion, QStringLiteral("reduced_motion_toggle"), [&game, refill] {
                   ViewSettings v = game.view_settings();
                   v.reduced_motion = !v.reduced_motion;
                   game.set_view_settings(v);
                   refill();
               });
    // Any palette name other than "contrast" draws the toggle as OFF, and pressing it then chooses
    // "contrast".
    const bool contrast = now.palette == "contrast";
    toggle_row(stack, QStringLiteral("Colour-blind palette"),
               QStringLiteral("Amber, red, green, teal and the quality colours move apart so that "
                              "each stays distinct for red-, green- and blue-blind eyes."),
               contrast, QStringLiteral("palette_toggle"), [&game, refill, contrast] {
                   ViewSettings v = game.view_settings();
                   // Uses the value the row was drawn with, so a press gives the opposite of what
                   // the player sees. The refill that follows makes a new handler with the new
                   // value.
                   v.palette = contrast ? "standard" : "contrast";
                   game.set_view_settings(v);
                   refill();
               });
}
