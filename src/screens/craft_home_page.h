#pragma once
// The Craft tab's home: the Professions panel, the "Craft now" button when anything is ready, and
// the tiles of the eight categories. A saved craft this version cannot continue shows here as a
// card with its way out.

class CraftTab;
class Game;
class QWidget;
struct CraftSession;

class CraftHomePage {
  public:
    explicit CraftHomePage(CraftTab& tab);

    void build();
    // Sets aside a saved craft this version cannot continue (the card on home offers it).
    void set_aside();

  private:
    // The card that tells of an open craft this version cannot continue, with its way out.
    void _build_stuck_craft(QWidget* parent, const CraftSession& sess);

    CraftTab& _tab;
    Game& game;
};
