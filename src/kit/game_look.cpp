/*
 * Turns game values and table entries into colours, icon names and short words. Numbers go through
 * ladders of thresholds, item kinds through chains of comparisons, and tools, resource classes and
 * schematics through lookups in the DB passed in. A lookup that finds nothing ends in a default
 * look or word, not in an error.
 */
#include "kit/game_look.h"

#include <algorithm>

#include "kit/palette.h"
#include "model/db.h"

QColor GameLook::quality_color(double q) {
    if (q >= 0.85) return Palette::ACCENT;
    if (q >= 0.7) return QUALITY_PURPLE;
    if (q >= 0.5) return QUALITY_BLUE;
    if (q >= 0.3) return Palette::GREEN;
    return Palette::DIM;
}

// Each upper bound is inclusive: -2 is easy, -1 and 0 are fair, 1 and 2 are hard, 3 and up is
// deadly.
QString GameLook::gap_word(int gap) {
    if (gap <= -2) return QStringLiteral("Easy");
    if (gap <= 0) return QStringLiteral("Fair");
    if (gap <= 2) return QStringLiteral("Hard");
    return QStringLiteral("Deadly");
}

QColor GameLook::attr_color(int v) {
    // Dividing by a double keeps the fraction: 850 becomes 0.85 and gets the top band, where
    // integer division would give 0.
    return quality_color(v / 1000.0);
}

QColor GameLook::kind_color(ItemKind kind) {
    if (kind == ItemKind::component) return Palette::TEAL;
    if (kind == ItemKind::weapon) return Palette::RED;
    if (kind == ItemKind::armor) return ARMOR_BLUE;
    if (kind == ItemKind::medicine) return Palette::GREEN;
    if (kind == ItemKind::food) return FOOD_ORANGE;
    if (kind == ItemKind::harvester) return Palette::ACCENT;
    if (kind == ItemKind::scanner) return Palette::CYAN;
    if (kind == ItemKind::vehicle) return Palette::VIOLET;
    if (kind == ItemKind::ship) return Palette::CYAN;
    if (kind == ItemKind::ordnance) return Palette::ORANGE;
    return Palette::DIM;
}

QColor GameLook::tool_color(const DB& db, const std::string& tool) {
    const auto it = db.TOOLS.find(tool);
    return it == db.TOOLS.end() ? Palette::DIM : QColor(QString::fromStdString(it->second.color));
}

std::pair<QString, QColor> GameLook::material_icon(const DB& db, const std::string& cls) {
    // Tried in this order: radioactive classes are energy classes too, and must show as atoms.
    static const struct {
        const char* family;
        const char* icon;
        const char* colour;
    } families[] = {
        {"meat", "meat", "e0604f"},      {"hide", "hide", "c9a06a"},
        {"bone", "bone", "dfe6ee"},      {"radioactive", "atom", "9be05a"},
        {"energy", "power", "e3d046"},   {"gemstone", "gem", "b98ae8"},
        {"ore", "ore", "b0876a"},        {"metal", "ingot", "aab7c6"},
        {"water", "drop", "4f97d8"},     {"gas", "gas", "8fb3c9"},
        {"chemical", "flask", "9b7fd1"}, {"wood", "log", "a07850"},
        {"flora", "leaf", "74c27a"},
    };
    for (const auto& f : families) {
        if (db.class_is(cls, f.family))
            return {QString::fromLatin1(f.icon), Palette::hex(f.colour)};
    }
    // The same icon as the ore family; only the dim colour sets an unmatched class apart.
    return {QStringLiteral("ore"), Palette::DIM};
}

QString GameLook::item_icon_for(const DB& db, const std::string& schematic_id, ItemKind kind,
                                const std::string& weapon_cls, const std::string& armor_slot) {
    // The weapon class doubles as the icon name, so a new class needs a drawing of that name in
    // icon.cpp or Icon::paint shows its plain disc.
    if (kind == ItemKind::weapon)
        return QString::fromStdString(weapon_cls.empty() ? "blade" : weapon_cls);
    if (kind == ItemKind::armor) {
        // An empty slot counts as the chest; a slot missing from the table gets the general armour
        // icon.
        const auto it = db.ARMOR_SLOT_INFO.find(armor_slot.empty() ? "chest" : armor_slot);
        if (it != db.ARMOR_SLOT_INFO.end()) return QString::fromStdString(it->second.icon);
        return QStringLiteral("armor");
    }
    if (kind == ItemKind::medicine) return QStringLiteral("cross");
    if (kind == ItemKind::food) return QStringLiteral("bowl");
    if (kind == ItemKind::component) {
        const bool chip = schematic_id == "circuit_board" || schematic_id == "focusing_lens" ||
                          schematic_id == "power_cell";
        return chip ? QStringLiteral("chip") : QStringLiteral("gear");
    }
    if (kind == ItemKind::harvester) return QStringLiteral("drill");
    if (kind == ItemKind::scanner) return QStringLiteral("survey");
    if (kind == ItemKind::vehicle) return QStringLiteral("bike");
    if (kind == ItemKind::ship) return QStringLiteral("ship");
    if (kind == ItemKind::ordnance) return QStringLiteral("torpedo");
    return QStringLiteral("stores");
}

QString GameLook::taught_by(const DB& db, const std::string& schem) {
    const std::string box = db.unlock_box(schem);
    const auto b = db.BOXES.find(box);
    if (b == db.BOXES.end()) return QStringLiteral("Craft");
    // The box may be a profession's first, its last or one on a branch. The first profession that
    // holds it gives the prefix; a box that none holds is shown by its own name alone.
    for (const auto& [id, prof] : db.PROFESSIONS) {
        bool here = prof.novice == box || prof.master == box;
        for (const ProfessionBranch& br : prof.branches)
            here = here || std::find(br.boxes.begin(), br.boxes.end(), box) != br.boxes.end();
        if (here)
            return QString::fromStdString(prof.name) + QStringLiteral(": ") +
                   QString::fromStdString(b->second.name);
    }
    return QString::fromStdString(b->second.name);
}
