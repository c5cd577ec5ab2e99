#pragma once
// The menu behind the top bar's button: the time flow, the game's settings, how to play, saving
// and starting over. It is a modal of the window like any other, filled from the game.

#include <functional>
#include <string>

class Game;
class QWidget;
class Shell;

class Menu {
  public:
    Menu() = delete;

    // The "How to play" page, in the kit's rich-text markup.
    static const char* const HELP_TEXT;

    // `open_dev` opens the developer menu in this one's place; the developer menu by itself when
    // empty.
    static void open(Game& game, Shell& shell, const std::function<void()>& open_dev = {});

    // The text sizes the menu offers, in the order of its buttons.
    static constexpr double TEXT_SIZES[] = {0.85, 1.0, 1.25, 1.5};

  private:
    // What starting over throws away, for the confirmation.
    static std::string _what_is_lost(const Game& game);
    // The row that opens the first-hour guide's steps, whose Close leads `back` to the menu.
    static void _guide_row(Game& game, Shell& shell, QWidget* stack,
                           const std::function<void()>& back);
    static void _fill(Game& game, Shell& shell, QWidget* stack,
                      const std::function<void()>& open_dev);
    // The sound's volumes and mute, in a section of its own that rebuilds itself in place.
    static void _sound(Game& game, QWidget* stack);
    // How the game is shown: full screen, text size, reduced motion, the colour-blind palette.
    static void _view_section(Game& game, Shell& shell, QWidget* stack,
                              const std::function<void()>& refill);
};
