#pragma once
// The first-hour guide on screen: a small card at the top of Survey naming the next step (and how
// far the player has come), and a dialog with every step ticked or not, which the menu opens too.
// What is done comes from the model's guide, read afresh each time; the card changes its text in
// place when the state moves on.

#include <QPointer>
#include <QString>
#include <QWidget>

class Game;
class Label;
class Shell;

class GuideCard : public QWidget {
    Q_OBJECT
  public:
    GuideCard(Game& game, Shell& shell, QWidget* parent = nullptr);
    // Whether the card belongs on Survey now: the guide is neither hidden nor finished.
    static bool wanted(const Game& game);
    // The dialog with every step, with a button that hides the card or brings it back.
    static void open_steps(Game& game, Shell& shell);
    // Takes the next step from the state again; true when the text changed.
    bool update_text();
    QString next_text() const;

  private:
    Game& _game;
    Shell& _shell;
    QPointer<Label> _head;
    QPointer<Label> _next;
};
