#pragma once
// The Craft tab, the player's workbench. Home lists the professions and the eight categories with
// what is ready; a category page shows its recipe cards under status and slot filters; the
// professions page holds each profession's box tree; the fill screen chooses the stacks and
// components for a schematic's slots and shows the ceilings they set; the experiment screen spends
// points on the assembled craft until the player finishes it, with or without a blueprint.
//
// Each of these is a page of its own; the tab owns the five and the navigation between them, and
// builds the one its mode names. The navigation and the fill screen's choices live as long as the
// program and survive switching tabs. The craft being experimented on is the game's open craft:
// the experiment page keeps a copy to work on, and takes the saved one back after a restart, so
// the experiment screen returns with its points and values. While it is open the tab ignores
// every notice but a catch-up, so harvesters and factories do not redraw it under the player's
// finger.

#include <string>

#include "screens/craft_category_page.h"
#include "screens/craft_experiment_page.h"
#include "screens/craft_fill_page.h"
#include "screens/craft_home_page.h"
#include "screens/craft_professions_page.h"
#include "screens/tab_base.h"

struct CraftSession;

class CraftTab : public TabBase {
    Q_OBJECT
  public:
    enum class Mode { home, category, prof, fill, experiment };

    CraftTab(Game& game, Shell& shell);

    void build() override;
    bool go_back() override;

    // ---- navigation between the pages ----
    Mode mode() const { return _mode; }
    // Where the fill and experiment screens return to: home or the category page.
    Mode back_mode() const { return _back_mode; }
    void go_home();
    void open_category(const std::string& id);
    // The ready list: every schematic the stores can make, with no filter rows.
    void open_ready();
    void open_professions(const std::string& prof_id);
    // Opens a schematic on the fill screen with a fresh autofill.
    void open_schematic(const std::string& id);
    // A recipe card of the category page: the fill screen, which then returns to that page.
    void open_from_category(const std::string& id);
    // The fill screen's choices are dropped and the page it was opened from returns.
    void leave_fill();
    // An assembled craft: the fill screen is done with and the experiment screen opens.
    void start_experiment(CraftSession sess);
    // The craft was finished: back to where its fill screen was opened from.
    void leave_experiment();

    // ---- the pages ----
    CraftHomePage& home() { return _home; }
    CraftCategoryPage& category() { return _category; }
    const CraftCategoryPage& category() const { return _category; }
    CraftProfessionsPage& professions() { return _professions; }
    CraftFillPage& fill() { return _fill; }
    const CraftFillPage& fill() const { return _fill; }
    CraftExperimentPage& experiment() { return _experiment; }
    const CraftExperimentPage& experiment() const { return _experiment; }

  protected:
    void on_changed(Change kind) override;

  private:
    Mode _mode = Mode::home;
    Mode _back_mode = Mode::home;
    CraftHomePage _home;
    CraftCategoryPage _category;
    CraftProfessionsPage _professions;
    CraftFillPage _fill;
    CraftExperimentPage _experiment;
};
