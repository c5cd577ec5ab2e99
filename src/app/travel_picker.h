#pragma once
// The starship flight between the planets: a picker of every planet with its harvesters, the one
// the player is on shown but not choosable. The map's starport card opens it.

class Game;
class Shell;

class TravelPicker {
  public:
    TravelPicker() = delete;
    static void open(Game& game, Shell& shell);
};
