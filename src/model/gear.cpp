// The player's vitals and the gear they wear: weapon, six armour pieces, scanner, vehicle, ship.

#include "model/gear.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "model/formats.h"
#include "model/game.h"

namespace {

const char* const EQUIP_KEYS[] = {"weapon", "armor",     "scanner", "vehicle", "ship",
                                  "head",   "shoulders", "hands",   "legs",    "feet"};

bool is_equip_key(const std::string& key) {
    return std::any_of(std::begin(EQUIP_KEYS), std::end(EQUIP_KEYS),
                       [&](const char* k) { return key == k; });
}

Item make_fists() {
    Item it;
    it.name = "Bare Hands";
    it.kind = ItemKind::weapon;
    it.wmin = 5;
    it.wmax = 10;
    it.speed = 1.8;
    it.hit = 0.0;
    return it;
}

}  // namespace

const Item Gear::FISTS = make_fists();

// Within what a load keeps of health and action, however much the worn gear adds or takes.
double Gear::max_hp() const {
    return std::clamp(250.0 + 50.0 * game.hunt_level() + gear_bonus("hp"), 1.0, MAX_VITAL);
}

double Gear::max_action() const {
    return std::clamp(100.0 + 20.0 * game.hunt_level(), 1.0, MAX_VITAL);
}

const Item* Gear::_worn(const std::string& key) const {
    auto e = s.equip.find(key);
    if (e == s.equip.end() || e->second.empty()) return nullptr;
    for (const auto& it : s.items)
        if (it.uid == e->second) return &it;
    // The item was sold or used up: the slot reads as empty until something else goes there.
    return nullptr;
}

Item Gear::weapon() const {
    const Item* w = _worn("weapon");
    return w ? *w : FISTS;
}

Item Gear::armor() const {
    const Item* a = _worn("armor");
    return a ? *a : Item{};
}

std::string Gear::armor_key(const std::string& slot) const {
    // A piece with no slot, or one this version does not know, is worn on the chest.
    if (slot == "chest" ||
        std::find(db.ARMOR_SLOTS.begin(), db.ARMOR_SLOTS.end(), slot) == db.ARMOR_SLOTS.end())
        return "armor";
    return slot;
}

Item Gear::armor_piece(const std::string& slot) const {
    const Item* a = _worn(armor_key(slot));
    return a ? *a : Item{};
}

std::vector<Item> Gear::worn_armor() const {
    std::vector<Item> out;
    for (const auto& slot : db.ARMOR_SLOTS)
        if (const Item* a = _worn(armor_key(slot))) out.push_back(*a);
    return out;
}

double Gear::armor_reduction() const {
    double keep = 1.0;
    for (const auto& slot : db.ARMOR_SLOTS)
        if (const Item* a = _worn(armor_key(slot))) keep *= 1.0 - a->armor;
    return clampd(1.0 - keep, 0.0, 0.85);
}

double Gear::armor_mobility() const {
    double sum = 0.0, weight = 0.0;
    for (const auto& slot : db.ARMOR_SLOTS) {
        const Item* a = _worn(armor_key(slot));
        if (!a) continue;
        const double w = db.ARMOR_SLOT_INFO.at(slot).mob;
        sum += w * a->mobility;
        weight += w;
    }
    return weight > 0.0 ? clampd(sum / weight, 0.0, 1.0) : 0.0;
}

double Gear::gear_bonus(const std::string& key) const {
    const std::optional<double> Item::*field = nullptr;
    if (key == "hit")
        field = &Item::b_hit;
    else if (key == "dmg")
        field = &Item::b_dmg;
    else if (key == "hp")
        field = &Item::b_hp;
    else if (key == "stride")
        field = &Item::b_stride;
    else
        return 0.0;
    double total = 0.0;
    for (const auto& slot : db.ARMOR_SLOTS)
        if (const Item* a = _worn(armor_key(slot))) total += (a->*field).value_or(0.0);
    return total;
}

std::string Gear::armor_bonus_text(const Item& it) const {
    if (it.b_hit) return strf("Hit +%.1f%%", *it.b_hit * 100.0);
    if (it.b_dmg) return strf("Dmg +%.1f%%", *it.b_dmg * 100.0);
    if (it.b_hp) return strf("Health +%d", clamp_int<int>(cut(*it.b_hp)));
    if (it.b_stride) return strf("Stride +%d%%", clamp_int<int>(round_int(*it.b_stride * 100.0)));
    return "";
}

bool Gear::wearable(ItemKind kind) {
    return kind == ItemKind::weapon || kind == ItemKind::armor || kind == ItemKind::scanner ||
           kind == ItemKind::vehicle || kind == ItemKind::ship;
}

Result Gear::equip(const std::string& uid) {
    const Item it = game.items.find_item(uid);
    if (it.empty()) return {};
    if (!wearable(it.kind.value())) return Result::refusal("That can't be equipped.");
    // Every other wearable kind has the equip slot of its name.
    const std::string key =
        it.kind == ItemKind::armor ? armor_key(it.slot) : std::string(it.kind.name());
    s.equip[key] = uid;
    announce(Change::equip);
    return Result::done("Equipped " + it.name + ".");
}

void Gear::unequip(const std::string& key) {
    // Only the ten slots exist; any other key would add a slot no screen knows.
    if (!is_equip_key(key)) return;
    s.equip[key] = "";
    announce(Change::equip);
}

bool Gear::is_equipped(const std::string& uid) const {
    if (uid.empty()) return false;
    return std::any_of(s.equip.begin(), s.equip.end(),
                       [&](const auto& e) { return e.second == uid; });
}

std::vector<Item> Gear::consumables(ItemKind kind) const {
    std::vector<Item> out;
    for (const auto& it : s.items)
        if (it.kind == kind) out.push_back(it);
    const bool medicine = kind == ItemKind::medicine;
    std::stable_sort(out.begin(), out.end(), [medicine](const Item& a, const Item& b) {
        return medicine ? a.heal > b.heal : a.restore > b.restore;
    });
    return out;
}

int Gear::consumable_count(ItemKind kind) const {
    int n = 0;
    for (const auto& it : s.items)
        if (it.kind == kind) n += it.count;
    return n;
}

DamageValue Gear::weapon_dtype(const Item& w) const {
    if (w.dtype != Damage::none) return w.dtype;
    // Crafted weapons that predate the field take their schematic's damage type once the
    // catalogue is in; until then everything but bare hands cuts.
    return _is_fists(w) ? Damage::blunt : Damage::slashing;
}

std::vector<std::string> Gear::weapon_quals(const Item& w) const {
    return w.quals;
}

bool Gear::_is_fists(const Item& w) {
    return w.uid.empty() && w.name == FISTS.name;
}

Item Gear::scanner() const {
    const Item* sc = _worn("scanner");
    return sc ? *sc : Item{};
}

double Gear::scanner_precision() const {
    const Item* sc = _worn("scanner");
    return sc ? sc->prec : 0.0;
}

int Gear::scanner_extra_ranges_for(double reach) {
    if (reach >= 0.85) return 2;
    if (reach >= 0.5) return 1;
    return 0;
}

int Gear::scanner_extra_ranges() const {
    const Item* sc = _worn("scanner");
    return sc ? scanner_extra_ranges_for(sc->reach) : 0;
}

Item Gear::vehicle() const {
    const Item* v = _worn("vehicle");
    return v ? *v : Item{};
}

Item Gear::ship() const {
    const Item* sh = _worn("ship");
    return sh && sh->kind == ItemKind::ship ? *sh : Item{};
}

double Gear::vehicle_mult() const {
    const Item* v = _worn("vehicle");
    // A vehicle without a usable speed factor is no faster than walking, and never a divisor of 0.
    if (!v || !(v->speed_mult > 0.0) || !std::isfinite(v->speed_mult)) return 1.0;
    return v->speed_mult;
}

void Gear::step(double, double dt) {
    if (game.hunting.in_combat()) return;
    if (!maxima_.fresh) maxima_ = {true, max_hp(), max_action()};
    const double hp_max = maxima_.hp;
    const double act_max = maxima_.action;
    s.player.hp = std::min(hp_max, s.player.hp + hp_max * 0.01 * dt);
    s.player.action = std::min(act_max, s.player.action + act_max * 0.03 * dt);
}
