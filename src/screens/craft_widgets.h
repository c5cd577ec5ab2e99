#pragma once
// The crafting screen's own widgets and tables, on top of the kit: the eight categories the
// catalogue is browsed by, recipe cards, category tiles, skill boxes, badges and back rows, and
// the estimate of what the stores can make that every card shows.
//
// `Stock` reads the stores once for a whole page: a category page asks about every slot of dozens
// of schematics, and walking the stacks and items for each would cost more than the frame.

#include <QColor>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kit/ui.h"
#include "model/kinds.h"

class CraftTile;
class DB;
class Game;
class QWidget;
struct SchematicSlot;

class CraftWidgets {
  public:
    CraftWidgets() = delete;

    struct Category {
        std::string id;
        QString name;
        std::vector<ItemKind> kinds;
        QString icon;
        QColor colour;
        bool empty() const { return id.empty(); }
    };
    // In display order.
    static const std::vector<Category>& CATEGORIES();
    // The row with the id; an empty record for any other id.
    static const Category& category(const std::string& id);
    // The row whose kinds hold the schematic's kind; "goods" when none does.
    static const Category& category_of(const DB& db, const std::string& schem_id);
    static const std::array<const char*, 5> ROMAN;
    // The status filters of a category page, with their labels.
    static const std::vector<std::pair<std::string, QString>>& FILTERS();

    // What the stores hold, read once: the most units any stack of a class holds, and the units
    // of each schematic's items.
    class Stock {
      public:
        explicit Stock(const Game& game);
        int best_units(const std::string& cls) const;
        int count_of(const std::string& schem) const;
        // A resource slot is available when one stack of its class holds the slot's quantity,
        // a component slot when the items of its schematic add up to it.
        bool available(const SchematicSlot& slot) const;
        // "locked", "ready" or "missing". Slots are judged one by one, so two slots that only
        // one stack could serve both count as available.
        std::string status(const std::string& schem_id) const;

      private:
        const Game& game_;
        std::vector<std::pair<std::string, int>> stacks_;  // class, units
        std::map<std::string, int> counts_;
        mutable std::map<std::string, int> best_;
    };

    // A square badge: the icon on a dark face of its colour.
    static QWidget* badge(const QString& icon, const QColor& colour, int size = 40);
    // A "<" button, a badge and a title, appended to parent.
    static QWidget* back_row(QWidget* parent, const QString& title, const QString& icon,
                             const QColor& colour, std::function<void()> back);

    // The capitals under a recipe's name: the armour piece or weapon type and its level, or the
    // kind, and the yield when a craft makes more than one.
    static QString recipe_caption(const DB& db, const std::string& schem_id);
    static CraftTile* recipe_card(const Game& game, const Stock& stock, const std::string& schem_id,
                                  std::function<void()> action);
    static CraftTile* category_tile(const Game& game, const Stock& stock, const Category& cat,
                                    std::function<void()> action);
    // A box of the tree by its state: owned, trainable, saving XP or locked.
    static CraftTile* skill_box(const Game& game, const std::string& box, const QString& label,
                                const QColor& prof_colour, std::function<void()> action);
    // The Professions panel's subtitle: each profession begun, with its branches' tiers.
    static QString title_text(const Game& game);
    // The item icon of what a schematic makes.
    static QString item_icon(const DB& db, const std::string& schem_id);

    // An XP line's colour, name and icon; dim, the id and the craft icon for an unknown line.
    static QColor line_colour(const DB& db, const std::string& line);
    static QString line_name(const DB& db, const std::string& line);
    static QString line_icon(const DB& db, const std::string& line);
    // A quality or cap as a whole percent.
    static int percent(double q);
    // Two columns of tiles, each row as tall as its taller tile, appended to parent when given.
    static QWidget* tile_grid(QWidget* parent, const std::vector<CraftTile*>& tiles);
    // A line of text with an icon in front of it.
    static QWidget* icon_line(QWidget* parent, const QString& icon, const QColor& colour,
                              const QString& text, int size = UI::SMALL,
                              const QColor& text_colour = UI::TEXT);
};
