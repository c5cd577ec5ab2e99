#pragma once
// The Craft tab's professions page: the six professions, the one shown with its description and
// requirements, the crafting XP of the four lines, and its box tree. Every box opens its box
// dialog, which trains it when it is trainable and lists the schematics it unlocks.

#include <string>

class CraftTab;
class Game;
class QColor;
class QWidget;
struct Profession;

class CraftProfessionsPage {
  public:
    explicit CraftProfessionsPage(CraftTab& tab);

    // The profession shown; the Artisan at first.
    const std::string& prof_id() const { return _prof_id; }
    void show(const std::string& prof_id) { _prof_id = prof_id; }
    // The dialog of a skill box.
    void show_box(const std::string& box);

    void build();

  private:
    void _build_tree(QWidget* list, const Profession& prof, const QColor& pc);

    CraftTab& _tab;
    Game& game;
    std::string _prof_id = "artisan";
};
