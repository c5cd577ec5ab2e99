#pragma once
// The Craft tab's experiment screen: the points left and how many an attempt spends, a card per
// property with its value under its ceiling, the log of results, and the quality with the two
// ways to finish. It has no way back but finishing.
//
// The craft worked on is a copy of the game's open craft; `sync` takes the saved one up after a
// restart or a load, so the screen returns with its points and values.

#include "model/craft_session.h"

class CraftTab;
class Game;

class CraftExperimentPage {
  public:
    explicit CraftExperimentPage(CraftTab& tab);

    const CraftSession& session() const { return _sess; }
    int spend() const { return _spend; }
    // A craft just assembled, one point per attempt.
    void begin(CraftSession sess);
    // Takes up the game's open craft when the page does not hold it, and tells whether there is
    // one to show; forgets a craft the game no longer has open.
    bool sync();
    void clear();

    void set_spend(int points);
    void experiment(const std::string& prop_id);
    void finish(bool blueprint);

    void build();

  private:
    CraftTab& _tab;
    Game& game;
    CraftSession _sess;
    int _spend = 1;
};
