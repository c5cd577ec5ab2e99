#pragma once
// The space side of the Hunt tab: the pilot and the ship, why a launch is not possible here (when
// it is not), and one card per mission with its state, briefing, reward, medal and best score,
// and its Launch button. It is built once from the state; the tab that holds it rebuilds it on the
// changes it watches, as it does the rest of its content.

#include <QWidget>
#include <functional>

class Button;
class Game;
class Shell;

class MissionList : public QWidget {
    Q_OBJECT
  public:
    // change_ship opens the tab's picker for the ship slot.
    MissionList(Game& game, Shell& shell, std::function<void()> change_ship = {},
                QWidget* parent = nullptr);

    // The Launch button of a mission, or null when it has none (locked, or no such mission).
    Button* launch_button(const std::string& id) const;

  private:
    void _build();
    void _build_ship(QWidget* parent);
    void _build_mission(QWidget* parent, int index);

    Game& _game;
    Shell& _shell;
    std::function<void()> _change_ship;
};
