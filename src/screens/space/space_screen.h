#pragma once
// SpaceScreen: the full-screen modal in which one mission is flown. It makes the flight and its
// view, lays the HUD over them (shield and hull, score, hits against the medal target, the boss,
// ROLL and BOMB), opens with a banner, offers a pause panel with an abort, and once the flight is
// over books it with `finish_mission` (once) and shows the results until the player returns to
// the starport.
//
// The flight runs only while the player can answer it: losing the window's focus, the program
// going to the background or the screen being hidden opens the pause panel and lets go of held
// keys, and a frame while the screen is not the open modal steps nothing. Once the flight has
// ended (the last explosions play out for 1.6 s before the results) it can no longer be paused
// or aborted, so a won flight is always booked as a win.

#include <QPointer>
#include <QString>
#include <optional>
#include <string>

#include "kit/modal_view.h"
#include "model/space.h"
#include "model/space_sim.h"

class Button;
class Game;
class Label;
class Shell;
class SpaceView;
class StatBar;

class SpaceScreen : public ModalView {
    Q_OBJECT
  public:
    // A seed of 0 or more fixes the flight (the tests fly known flights); a negative one draws.
    SpaceScreen(Game& game, Shell& shell, const std::string& mission_id, int64_t seed = -1,
                QWidget* parent = nullptr);
    ~SpaceScreen() override;

    static constexpr double BANNER_TIME = 1.8;
    static constexpr double RESULTS_AFTER = 1.6;
    static constexpr double LOW_HULL = 0.3;

    const std::string mission_id;
    // Set once the results are shown: the flight can then no longer be paused.
    bool finished = false;

    void frame(double delta) override;
    // Before the results it pauses or resumes (and says it used the action); on the results it
    // does not, so the window closes the screen.
    bool go_back() override;
    // Between what the flight shows at the top and middle (the HUD, the banner, the pause panel
    // or the results) and the ROLL and BOMB buttons.
    QRect notice_area() const override;
    // The flight's view fills the screen with its sky.
    bool opaque() const override { return true; }

    // The pause button, P and the back action.
    void toggle_pause();
    void abort_mission();
    // The window lost the player: pause (when the flight can still be paused) and let go of keys.
    void on_away();

    // What the screen shows, for the tests and the benchmarks. The flight is the screen's own;
    // the tests reach into it to stage moments.
    SpaceSim* sim() { return _sim ? &*_sim : nullptr; }
    SpaceView* view() const { return _view; }
    StatBar* shield_bar() const { return _shield; }
    StatBar* hull_bar() const { return _hull; }
    Label* score_label() const { return _score; }
    Label* hits_label() const { return _hits; }
    Label* boss_label() const { return _boss_label; }
    StatBar* boss_bar() const { return _boss_bar; }
    Button* roll_button() const { return _roll; }
    Button* bomb_button() const { return _bomb; }
    Button* pause_button() const { return _pause_btn; }
    QWidget* banner() const { return _banner; }
    bool banner_up() const { return _banner_left > 0.0; }
    QWidget* pause_panel() const { return _pause_panel; }
    QWidget* results() const { return _results; }
    bool results_shown() const { return _result_shown; }
    const MissionRewards& rewards() const { return _rewards; }
    // Seconds of the screen's own running clock, which times the low-hull blink.
    double run_time() const { return _run_t; }

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool event(QEvent* e) override;

  private:
    void _build_hud();
    // Fonts, heights and faces of the HUD at the current scale.
    void _restyle();
    void _place();
    void _update_hud();
    void _show_banner(const QString& title, const QString& line, double seconds);
    void _end_banner();
    void _open_pause();
    void _close_pause();
    void _show_results();

    Game& _game;
    Shell& _shell;
    std::optional<SpaceSim> _sim;
    int _medal_target = 0;
    SpaceView* _view = nullptr;

    QWidget* _top = nullptr;
    StatBar* _shield = nullptr;
    StatBar* _hull = nullptr;
    Label* _score = nullptr;
    Label* _hits = nullptr;
    Button* _pause_btn = nullptr;
    Label* _boss_label = nullptr;
    StatBar* _boss_bar = nullptr;
    Button* _roll = nullptr;
    Button* _bomb = nullptr;
    QWidget* _banner = nullptr;
    double _banner_left = 0.0;
    QString _banner_title, _banner_line;

    QPointer<QWidget> _pause_panel;
    QPointer<QWidget> _results;
    bool _result_shown = false;
    MissionRewards _rewards;
    double _run_t = 0.0;
    // The last texts set, so a frame that changes nothing lays nothing out.
    int64_t _shown_score = -1, _shown_hits = -1, _shown_bombs = -1;
};
