#pragma once
// The shuttle between the planets: a picker of every planet with its harvesters, the one the
// player is on shown but not choosable. It stands in for the planet map until the map exists.

class Game;
class Shell;

class TravelPicker {
  public:
    TravelPicker() = delete;
    static void open(Game& game, Shell& shell);
};
