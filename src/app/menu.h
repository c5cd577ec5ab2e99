#pragma once
// The menu behind the top bar's button: the time flow, the game's settings, how to play, saving
// and starting over. It is a modal of the window like any other, filled from the game.

class Game;
class QWidget;
class Shell;

class Menu {
  public:
    Menu() = delete;

    // The "How to play" page, in the kit's rich-text markup.
    static const char* const HELP_TEXT;

    static void open(Game& game, Shell& shell);

  private:
    static void _fill(Game& game, Shell& shell, QWidget* stack);
};
