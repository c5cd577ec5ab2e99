#pragma once
// What the Hunt tab's pages share: the colour of a level gap, the stun colour, the armour summary,
// the fight's two-line action buttons, rows of equal buttons, and the Health and Action bars that
// the status card and the fight view both keep live.

#include <QColor>
#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

class Button;
class DB;
class Game;
class Label;
class StatBar;
class QWidget;

class HuntWidgets {
  public:
    HuntWidgets() = delete;

    // The colour of a level gap (creature level, plus 3 for an elite, less the Hunter level).
    static QColor gap_color(int d);
    static QColor stun_color(const DB& db);
    // "Blocks %d%%  Mobility %d%%" and the bonuses the worn gear gives.
    static QString armor_summary(const Game& game);
    // A word with an initial capital.
    static QString capitalised(const std::string& s);
    // A fight button of two lines (the action over its cost or its cooldown) that keeps its height
    // whatever it says.
    static Button* action_button(const QString& text, const QColor& colour,
                                 std::function<void()> action);
    // A row of widgets sharing the width equally.
    static QWidget* even_row(QWidget* parent, std::initializer_list<QWidget*> items);
    static Label* right_aligned(Label* l);

    // The player's Health and Action, as texts over bars; any of them may be missing.
    struct Pools {
        QPointer<Label> hp_text, ap_text;
        QPointer<StatBar> hp_bar, ap_bar;
        // The Health shown may be held at a value of the fight's (a lost fight shows the loss,
        // not the medevac's Health, until the list comes back).
        void fill(const Game& game, std::optional<double> hp = std::nullopt) const;
    };
};
