#pragma once
// The Hunt tab: the player's hunting status and gear, the creatures around them (or, in town, the
// way out to the hunting grounds), the real-time fight with its scene, and the one harvest of a
// won fight. It has three modes: LIST (the status and the creatures), FIGHT (fills the tab, no
// scrolling) and LOOT (the corpse).
//
// The fight belongs to the tab and is never saved. It runs only while the player can see it and
// answer it: the main screen hands the tab its frames only while the window is in front, and the
// tab steps the fight only while it is shown with no modal over it. A long frame is fed in steps
// of at most a tenth of a second, so the creature's swings land one by one as they would have; a
// frame longer than half a second counts as a stall, not as fight time, so a fight resumes where
// it stood.
//
// The tab also has a space side (the missions and the ship); the switch between the two sides is
// here, and the space side is the mission list (space/mission_list.h).

#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui.h"
#include "model/combat.h"
#include "model/creatures.h"
#include "screens/arena.h"
#include "screens/tab_base.h"

struct Creature;
struct Item;

class HuntTab : public TabBase {
    Q_OBJECT
  public:
    enum class Mode { LIST, FIGHT, LOOT };

    HuntTab(Game& game, Shell& shell);
    ~HuntTab() override;

    void build() override;
    void tick() override;
    bool go_back() override;
    void frame(double delta) override;

    // Player actions, as the buttons call them.
    void choose_space(bool space);
    // Starts a fight with a creature of this planet, after the "badly hurt" question when Health
    // is low; nothing happens when the creature is gone.
    void engage(const std::string& creature_id);
    // The gear picker for "weapon", "scanner", "vehicle" or "ship".
    void open_gear_picker(const std::string& slot);
    void open_armor();
    void open_armor_picker(const std::string& slot);
    // Harvests one kind from the corpse; the loot view closes only when the harvest was taken.
    void harvest(const std::string& kind);
    void leave_corpse();

    // The colour of a level gap (creature level, plus 3 for an elite, less the Hunter level).
    static QColor gap_color(int d);
    // True when the fight may take time this frame: there is one, it is on, the tab is shown and
    // nothing covers it.
    bool fight_live() const;

    static constexpr double MAX_STEP = 0.1;
    static constexpr double MAX_FRAME = 0.5;
    static constexpr double UPDATE_EVERY = 0.1;
    static constexpr int END_DELAY_MS = 1100;

    // View state, for the tests.
    Mode mode() const { return _mode; }
    bool space() const { return _space; }
    Combat* fight() const { return _fight.get(); }
    const std::optional<Corpse>& corpse() const { return _corpse; }
    Arena* arena() const { return _arena; }
    Label* log_box() const { return _log; }
    Button* power_button() const { return _b_power; }
    Button* aimed_button() const { return _b_aimed; }
    Button* stim_button() const { return _b_stim; }
    Button* eat_button() const { return _b_eat; }
    Button* flee_button() const { return _b_flee; }

  protected:
    void on_changed(Change kind) override;

  private:
    void _build_list(QWidget* list);
    void _build_status(QWidget* parent);
    void _build_town(QWidget* parent);
    void _build_creature(QWidget* parent, const Creature& c);
    void _build_space(QWidget* parent);
    void _build_fight();
    void _build_loot(QWidget* list);
    void _fill_pools();
    void _update_fight();
    void _fill_log();
    void _start_fight(const std::string& creature_id);
    void _on_event(const CombatEvent& e);
    void _on_finished(CombatState result);
    void _drop_fight();
    QString _armor_summary() const;
    QString _weapon_type_text(const Item& w) const;
    QColor _tone_color(CombatTone tone, std::string_view dtype) const;
    QColor _stun_color() const;

    Mode _mode = Mode::LIST;
    bool _space = false;
    std::unique_ptr<Combat> _fight;
    std::string _species;
    std::optional<Corpse> _corpse;
    // Counts fights, so the end timer of one fight never acts on the next.
    int _serial = 0;
    // A new game or a load hands out the same ids again: a fight or a corpse of the old state
    // must not outlive it.
    int _generation = 0;
    double _since_update = 0.0;
    Connection _fight_event;
    Connection _fight_finished;

    // Live widgets of the status card.
    QPointer<Label> _hp_text, _ap_text;
    QPointer<StatBar> _hp_bar, _ap_bar;
    // Live widgets of the fight view.
    QPointer<Arena> _arena;
    QPointer<Label> _c_hp_text, _log, _swing_text;
    QPointer<StatBar> _c_hp_bar, _stun_bar, _swing_bar;
    QPointer<Button> _b_power, _b_aimed, _b_stim, _b_eat, _b_flee;
};
