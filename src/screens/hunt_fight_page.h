#pragma once
// The Hunt tab's fight view: the creature's name, Health and stun, the weapon against it, the
// fight scene, the log, the player's pools and swing, and the five actions. It fills the tab.
//
// The fight is this page's and is never saved. A long frame is fed in steps of at most a tenth of
// a second, so the creature's swings land one by one as they would have; a frame longer than half
// a second counts as a stall, not as fight time, so a fight resumes where it stood. A finished
// fight stays on screen a moment before the tab moves on to the corpse or back to the list.

#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "kit/ui.h"
#include "model/combat.h"
#include "model/signal.h"
#include "screens/arena.h"
#include "screens/hunt_widgets.h"

class Button;
class HuntTab;
class Game;
class Label;
class StatBar;
struct Item;

class HuntFightPage {
  public:
    explicit HuntFightPage(HuntTab& tab);
    ~HuntFightPage();

    static constexpr double MAX_STEP = 0.1;
    static constexpr double MAX_FRAME = 0.5;
    static constexpr double UPDATE_EVERY = 0.1;
    static constexpr int END_DELAY_MS = 1100;

    // Makes the fight with a creature of this planet; false (with a notice) when it is gone.
    bool start(const std::string& creature_id);
    // Forgets the fight without ending it.
    void drop();
    // Steps the fight by a frame's real time while it can be seen and answered.
    void frame(double delta);
    // True when the fight may take time this frame: there is one, it is on, the tab is shown and
    // nothing covers it.
    bool live() const;
    // The window is in front, or not: a fight that stands still meanwhile says "Paused".
    void set_in_front(bool in_front);

    void build();
    void forget_widgets();

    // For the tests.
    Combat* fight() const { return _fight.get(); }
    Arena* arena() const { return _arena; }
    Label* log_box() const { return _log; }
    Button* power_button() const { return _b_power; }
    Button* aimed_button() const { return _b_aimed; }
    Button* stim_button() const { return _b_stim; }
    Button* eat_button() const { return _b_eat; }
    Button* flee_button() const { return _b_flee; }
    Label* paused_sign() const { return _paused; }

  private:
    void _update();
    void _show_paused();
    void _fill_log();
    void _on_event(const CombatEvent& e);
    void _on_finished(CombatState result);
    QString _weapon_type_text(const Item& w) const;
    QColor _tone_color(CombatTone tone, std::string_view dtype) const;

    HuntTab& _tab;
    Game& game;
    std::unique_ptr<Combat> _fight;
    std::string _species;
    // Counts fights, so the end timer of one fight never acts on the next.
    int _serial = 0;
    double _since_update = 0.0;
    bool _in_front = true;
    Connection _fight_event;
    Connection _fight_finished;

    HuntWidgets::Pools _pools;
    QPointer<Arena> _arena;
    QPointer<Label> _c_hp_text, _log, _paused;
    QPointer<StatBar> _c_hp_bar, _stun_bar, _swing_bar;
    QPointer<Button> _b_power, _b_aimed, _b_stim, _b_eat, _b_flee;
};
