#pragma once
// The starship flight between the planets: a picker of every planet with its harvesters, the one
// the player is on shown but not choosable. The map's starport card opens it.

class Game;
class Shell;

class TravelPicker {
  public:
    TravelPicker() = delete;
    // A planet whose gentlest grounds start more levels than this above the player's Hunter
    // level is marked as dangerous (the map draws such a band red).
    static constexpr int DANGER_LEVELS = 2;
    static void open(Game& game, Shell& shell);
};
