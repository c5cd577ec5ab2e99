#pragma once
// The Stores tab: what the player owns, in three sections - resource stacks grouped by class,
// items, and manufacturing blueprints. A row opens its details: a stack's attributes against its
// class range (and discarding units), an item's properties (and equipping it), or deleting a
// blueprint.
//
// A player who has harvested for weeks holds hundreds of stacks and items, and a full row costs
// far more to make than a frame allows for hundreds. So the rows stand in a LazyColumn: its height
// is known from the rows' exact heights, and a row is built and put in its place only when its
// place comes within a screen of the view; a row not built yet costs no widget at all.

#include <QPointer>
#include <string>

#include "kit/lazy_column.h"
#include "screens/tab_base.h"

class QWidget;
struct Blueprint;
struct Item;

class StoresTab : public TabBase {
    Q_OBJECT
  public:
    StoresTab(Game& game, Shell& shell);

    void build() override;

    // "res" (the stacks), "items" or "bp"; it survives rebuilds.
    const std::string& section() const { return _section; }
    void set_section(const std::string& section);

    // The detail dialogs a row opens.
    void open_stack(const std::string& spawn_id);
    void open_item(const std::string& uid);
    void open_blueprint(const std::string& id);

    // The caption of a class path's group: its first two levels ("Inorganic > Metal").
    static std::string group_caption(const std::string& class_path);
    // The lines of a row as the list shows them, title first.
    std::string stack_row_text(const std::string& spawn_id) const;
    std::string item_row_text(const Item& it) const;
    std::string blueprint_row_text(const Blueprint& bp) const;

    // How many rows the last build laid out, and how many are built so far.
    int rows() const;
    int filled_rows() const;
    // Builds every row that is on screen or within a screen of it.
    void fill_visible();

  private:
    // Rows of one kind have the same number of lines, so they share one height.
    enum class RowKind { caption, stack, item, blueprint };

    void _build_resources(QWidget* list);
    void _build_items(QWidget* list);
    void _build_blueprints(QWidget* list);
    // Adds a place for a row of the kind below the last; `id` names what it shows (a caption's
    // text, a spawn id, an item uid, a blueprint id).
    void _add_slot(RowKind kind, const std::string& id);
    QWidget* _make_row(RowKind kind, const std::string& id);

    std::string _section = "res";
    QPointer<LazyColumn> _column;
};
