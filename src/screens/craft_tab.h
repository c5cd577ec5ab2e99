#pragma once
// The Craft tab, the player's workbench. Home lists the professions and the eight categories with
// what is ready; a category page shows its recipe cards under status and slot filters; the
// professions page holds each profession's box tree; the fill screen chooses the stacks and
// components for a schematic's slots and shows the ceilings they set; the experiment screen spends
// points on the assembled craft until the player finishes it, with or without a blueprint.
//
// The navigation and the fill screen's choices live as long as the program and survive switching
// tabs. The craft being experimented on is the game's open craft: the tab keeps a copy to work on,
// and takes the saved one back after a restart, so the experiment screen returns with its points
// and values. While it is open the tab ignores every notice but a catch-up, so harvesters and
// factories do not redraw it under the player's finger.

#include <QString>
#include <string>
#include <vector>

#include "model/craft_session.h"
#include "screens/craft_widgets.h"
#include "screens/tab_base.h"

class Button;
class CraftTile;
struct SchematicSlot;

class CraftTab : public TabBase {
    Q_OBJECT
  public:
    enum class Mode { HOME, CATEGORY, PROF, FILL, EXPERIMENT };

    CraftTab(Game& game, Shell& shell);

    void build() override;
    bool go_back() override;

    // ---- navigation ----
    Mode mode() const { return _mode; }
    const std::string& cat_id() const { return _cat_id; }
    const std::string& cat_filter() const { return _cat_filter; }
    const std::string& cat_slot() const { return _cat_slot; }
    const std::string& prof_id() const { return _prof_id; }
    Mode back_mode() const { return _back_mode; }
    void go_home();
    void open_category(const std::string& id);
    // The ready list: every schematic the stores can make, with no filter rows.
    void open_ready();
    void set_filter(const std::string& filter);
    void set_slot_filter(const std::string& slot);
    void open_professions(const std::string& prof_id);
    void show_box(const std::string& box);
    // Opens a schematic on the fill screen with a fresh autofill.
    void open_schematic(const std::string& id);

    // The category page's schematics in the order they show, after the filters.
    std::vector<std::string> shown_schematics() const;

    // ---- the fill screen ----
    const std::string& schem_id() const { return _schem_id; }
    const std::vector<SlotChoice>& choices() const { return _choices; }
    void choose(int slot);
    void choose_resource(int slot);
    void choose_components(int slot);
    void assemble();
    // The stack that fits a schematic's properties best: the weighted mean of its attributes.
    double relevance(const std::string& spawn_id, const std::string& schem_id) const;
    // Whether the choice of a slot alone covers its quantity (its button shows green).
    bool slot_covered(int slot) const;

    // ---- the experiment screen ----
    const CraftSession& session() const { return _sess; }
    int spend() const { return _spend; }
    void set_spend(int points);
    void experiment(const std::string& prop_id);
    void finish(bool blueprint);

  protected:
    void on_changed(Change kind) override;

  private:
    void _build_home();
    void _build_category();
    void _build_prof();
    void _build_fill();
    void _build_experiment();
    // Empties every slot, then fills each on its own from the stores.
    void _autofill();
    // Forgets choices whose stack or items have gone since they were made.
    void _drop_gone_choices();
    // Takes up the game's open craft when the tab does not hold it (after a restart or a load),
    // and leaves the experiment screen when there is none.
    void _sync_session();
    void _leave_fill();
    void _pick_component(int slot, int unit);

    Mode _mode = Mode::HOME;
    std::string _cat_id;
    std::string _cat_filter = "all";
    std::string _cat_slot = "all";
    std::string _prof_id = "artisan";
    Mode _back_mode = Mode::HOME;
    std::string _schem_id;
    std::vector<SlotChoice> _choices;
    CraftSession _sess;
    int _spend = 1;
};
