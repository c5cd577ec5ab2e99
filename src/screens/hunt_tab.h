#pragma once
// The Hunt tab: the player's hunting status and gear, the creatures around them (or, in town, the
// way out to the hunting grounds), the real-time fight with its scene, and the one harvest of a
// won fight. It has three modes, each a page of its own: LIST (the status and the creatures, or
// the space side with the missions and the ship), FIGHT (fills the tab, no scrolling) and LOOT
// (the corpse). The tab owns the pages and moves between them.
//
// The fight belongs to the fight page and is never saved. It runs only while the player can see
// it and answer it: the main screen hands the tab its frames only while the window is in front,
// and the fight page steps the fight only while the tab is shown with no modal over it.

#include <string>

#include "screens/hunt_fight_page.h"
#include "screens/hunt_list_page.h"
#include "screens/hunt_loot_page.h"
#include "screens/tab_base.h"

struct Corpse;

class HuntTab : public TabBase {
    Q_OBJECT
  public:
    enum class Mode { list, fight, loot };

    HuntTab(Game& game, Shell& shell);

    void build() override;
    void tick() override;
    bool go_back() override;
    void frame(double delta) override;
    void set_in_front(bool in_front) override { _fight.set_in_front(in_front); }

    Mode mode() const { return _mode; }
    // A fight with a creature of this planet, when it is still there.
    void start_fight(const std::string& creature_id);
    // A won fight's corpse, for its one harvest.
    void show_loot(const Corpse& corpse);
    // Back to the list, dropping any fight and corpse, with a notice when text is given.
    void show_list(const std::string& text = {});

    HuntListPage& list() { return _list; }
    HuntFightPage& fight_page() { return _fight; }
    const HuntFightPage& fight_page() const { return _fight; }
    HuntLootPage& loot() { return _loot; }
    const HuntLootPage& loot() const { return _loot; }
    // The running or just-finished fight, or null.
    Combat* fight() const { return _fight.fight(); }

  protected:
    void on_changed(Change kind) override;

  private:
    Mode _mode = Mode::list;
    // A new game or a load hands out the same ids again: a fight or a corpse of the old state
    // must not outlive it.
    int _generation = 0;
    HuntListPage _list;
    HuntFightPage _fight;
    HuntLootPage _loot;
};
