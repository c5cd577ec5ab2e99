#pragma once
// How the game's own things look: the colour of a quality band, an attribute, an item kind and a
// harvesting tool, and the icon of a resource class and of an item. This is the one part of the
// kit that knows game data; the widgets themselves know colours and text only.

#include <QColor>
#include <QString>
#include <string>
#include <utility>

#include "model/kinds.h"

class DB;

class GameLook {
  public:
    GameLook() = delete;

    // Set with the palette (`Palette::use_contrast`).
    static inline QColor QUALITY_PURPLE{0xbb, 0x8c, 0xf0};
    static inline QColor QUALITY_BLUE{0x5e, 0xae, 0xf0};
    static inline const QColor ARMOR_BLUE{0x6c, 0x9c, 0xf0};
    static inline const QColor FOOD_ORANGE{0xe0, 0x8a, 0x4a};

    // How a creature or a settlement's band compares with the player's hunter level, by the gap
    // of levels: "Easy", "Fair", "Hard" or "Deadly", beside the colour it is shown in.
    static QString gap_word(int gap);
    // A quality from 0 to 1: dim, green, blue, purple, then amber from 0.85.
    static QColor quality_color(double q);
    // A resource attribute from 1 to 1000, on the quality bands.
    static QColor attr_color(int v);
    static QColor kind_color(ItemKind kind);
    // The colour of a harvesting tool from its table; dim for a tool the tables do not know.
    static QColor tool_color(const DB& db, const std::string& tool);
    // The icon and colour of a resource class, by the first family it belongs to.
    static std::pair<QString, QColor> material_icon(const DB& db, const std::string& cls);
    // The icon of an item, from what its schematic makes: its kind, and for weapons the weapon
    // class, for armour the slot. No kind means the schematic is not in the catalogue.
    static QString item_icon_for(const DB& db, const std::string& schematic_id, ItemKind kind,
                                 const std::string& weapon_cls = {},
                                 const std::string& armor_slot = {});
    // Where the Craft screen teaches a schematic, as the player sees it there: the profession and
    // the box ("Artisan: Engineering IV"); "Craft" when no box unlocks it.
    static QString taught_by(const DB& db, const std::string& schematic_id);
};
