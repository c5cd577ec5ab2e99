#pragma once
// The developer menu: a cheat and tuning panel in the window's modal place, open to every player
// from the main menu. Its purple cards hold the developer settings of the game (multipliers and
// switches, saved with it) and the game's one-off developer actions, section by section; three
// pickers lead to spawning a resource node, spawning a creature and teleporting.
//
// It keeps nothing of the game: pressing a control changes the game through an operation and the
// menu is filled again from the state. All it remembers is how far its list was scrolled, so a
// rebuild or the next opening during the run comes back to the same place.

#include <QColor>
#include <QString>
#include <vector>

class Game;
class QScrollArea;
class QWidget;
class Shell;

class DevMenu {
  public:
    DevMenu() = delete;

    // The developer's colour: the menu's cards, its button in the main menu and the top bar's
    // level line while a developer setting is in force.
    static inline const QColor PURPLE{0xc7, 0x8c, 0xf0};

    static void open(Game& game, Shell& shell);

    // A multiplier as the menu writes it: "Off" for 0, "x0.5" or "x0.25" below 1, "x1" or "x50"
    // for whole values, "x1.5" otherwise.
    static QString fmt_mult(double v);

    // The scroll position kept across rebuilds and openings, in pixels at the current scale.
    static int scroll_position();

  private:
    // The menu's cards, from the top, each a list of rows.
    struct Section;
    static const std::vector<Section>& _sections();
    static void _fill(Game& game, Shell& shell, QWidget* list);
    // Fills the list anew and scrolls back once the new list has its size.
    static void _rebuild(Game& game, Shell& shell, QWidget* list);
    static void _restore_scroll(QScrollArea* area);

    static void _node_picker(Game& game, Shell& shell);
    // The second step of a node: the classes of one tool (or "creature").
    static void _node_class_picker(Game& game, Shell& shell, const std::string& tool);
    static void _creature_picker(Game& game, Shell& shell);
    static void _teleport_picker(Game& game, Shell& shell);

    // In design units, so a change of the window's scale comes back to the same rows.
    static inline double _scroll_units = 0.0;
    // While a rebuild settles, the list's scroll bar moves on its own (the old rows go, the new
    // ones arrive); those moves are not the player's and are not kept.
    static inline bool _settling = false;
};
