// Crafting: skill boxes and XP, assembly and experimentation, finished items and blueprints.
#include "model/crafting.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "model/formats.h"
#include "model/game.h"
#include "model/save_table.h"

namespace {

const std::string RES = "res";

int pct(double x) {
    return static_cast<int>(round_int(x * 100.0));
}

// Clamps while the value is still 64 bits wide, so a product too large for int ends at INT_MAX
// instead of wrapping when it is narrowed.
int iround(double x) {
    return static_cast<int>(std::clamp<int64_t>(round_int(x), INT_MIN, INT_MAX));
}

// A missing key reads as 0.0 and is not inserted. derived_stats relies on this: it may ask for a
// property the schematic does not list and still get a usable number.
double value_of(const std::map<std::string, double>& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? 0.0 : it->second;
}

}  // namespace

// ---- skills and boxes
// ----------------------------------------------------------------------------

bool Crafting::has_box(const std::string& box) const {
    return std::find(s.skills.begin(), s.skills.end(), box) != s.skills.end();
}

// A line that has never earned XP has no entry and counts as 0.
int Crafting::line_xp(const std::string& line) const {
    auto it = s.cxp.find(line);
    return it == s.cxp.end() ? 0 : it->second;
}

// The order of the checks matters. An owned box answers "owned" whatever its requirements or XP,
// and a missing requirement hides the XP question. XP is compared as a balance: at cost 300, 299
// points give "saving" and 300 give "trainable". An unknown id is "locked", so callers need no
// lookup of their own. train and trainable_boxes compare these exact strings.
std::string Crafting::box_state(const std::string& box) const {
    auto b = db.BOXES.find(box);
    if (b == db.BOXES.end()) return "locked";
    if (has_box(box)) return "owned";
    for (const auto& r : b->second.requires_)
        if (!has_box(r)) return "locked";
    return line_xp(b->second.line) >= b->second.cost ? "trainable" : "saving";
}

std::vector<std::string> Crafting::trainable_boxes() const {
    std::vector<std::string> out;
    for (const auto& id : db.BOX_ORDER)
        if (box_state(id) == "trainable") out.push_back(id);
    return out;
}

// Every refusal comes before the first change, so a refused call leaves skills and XP as they
// were. Training spends XP: with 700 points and a cost of 600, 100 remain, and another box of the
// same line that was trainable may fall back to "saving".
Result Crafting::train(const std::string& box) {
    auto found = db.BOXES.find(box);
    if (found == db.BOXES.end()) return Result::refusal("There is no such skill box.");
    const SkillBox& b = found->second;
    const std::string state = box_state(box);
    if (state == "owned") return Result::refusal(strf("You already have %s.", b.name.c_str()));
    if (state == "locked") {
        // Names only the requirements still lacking. A requirement without a record is shown by
        // its id.
        std::string names;
        for (const auto& r : b.requires_) {
            if (has_box(r)) continue;
            auto rb = db.BOXES.find(r);
            if (!names.empty()) names += ", ";
            names += rb == db.BOXES.end() ? r : rb->second.name;
        }
        return Result::refusal("Requires " + names + ".");
    }
    auto line = db.XP_LINES.find(b.line);
    const std::string line_name = line == db.XP_LINES.end() ? b.line : line->second.name;
    if (state == "saving")
        return Result::refusal(strf("Need %s %s XP (you have %s).", Game::fmt_num(b.cost).c_str(),
                                    line_name.c_str(), Game::fmt_num(line_xp(b.line)).c_str()));
    // Only the "trainable" state gets here, so the balance covers the cost and the subtraction
    // cannot take it below zero.
    s.cxp[b.line] = add_xp_points(line_xp(b.line), -static_cast<int64_t>(b.cost));
    s.skills.push_back(box);
    announce(Change::skills);
    raise(GameEvent::box_trained);
    std::string msg = strf("Trained %s.", b.name.c_str());
    if (!b.unlocks.empty()) {
        msg += " New schematics: ";
        for (std::size_t i = 0; i < b.unlocks.size(); ++i) {
            if (i) msg += ", ";
            msg += db.schem(b.unlocks[i]).name;
        }
        msg += ".";
    }
    return Result::done(msg);
}

void Crafting::add_craft_xp(const std::string& line, int amount) {
    // Must be taken before the XP is added. Taken afterwards, the two lists would be equal and no
    // box would ever be reported as newly ready.
    const std::vector<std::string> before = trainable_boxes();
    // The multiplier is applied before rounding, so the total is stored in whole points. Writing
    // through the index also creates the entry for a line's first XP.
    s.cxp[line] = add_xp_points(
        line_xp(line), round_int(static_cast<double>(amount) * game.dev_f(DevKey::xp_mult)));
    announce(Change::xp);
    // Only boxes this XP made trainable are told of; one that was ready already is not again.
    for (const auto& id : trainable_boxes()) {
        if (std::find(before.begin(), before.end(), id) != before.end()) continue;
        // The at() lookup cannot throw, because box_state calls only boxes found in db.BOXES
        // trainable.
        game.notify.emit(
            strf("Ready to train: %s (Craft > Professions)", db.BOXES.at(id).name.c_str()));
        raise(GameEvent::news);
    }
}

// Sums one perk over the owned boxes, limited to one line, or over all lines when `line` is empty.
// Owned ids that the database does not know add nothing, so a save holding such an id still works.
double Crafting::perk(const std::string& key, const std::string& line) const {
    double total = 0.0;
    for (const auto& id : s.skills) {
        auto b = db.BOXES.find(id);
        if (b == db.BOXES.end()) continue;
        if (!line.empty() && b->second.line != line) continue;
        auto p = b->second.perk.find(key);
        if (p != b->second.perk.end()) total += p->second;
    }
    return total;
}

// Skill in a line is the number of its boxes owned. art_novice is left out, so owning it alone
// gives its line a skill of 0.
int Crafting::line_skill(const std::string& line) const {
    int n = 0;
    for (const auto& id : s.skills) {
        auto b = db.BOXES.find(id);
        if (b != db.BOXES.end() && b->second.line == line && id != "art_novice") ++n;
    }
    return n;
}

// For example, three counted boxes, an "exp" total of 2 for the line and an "all_exp" total of 1
// give 2 + 3 + 2 + 1 = 8 points. Each perk total is cut to a whole number after summing, so two
// perks of 0.5 still make one point. The result stops at MAX_EXPERIMENT_POINTS.
int Crafting::experiment_points_for(const std::string& id) const {
    const std::string line = db.schem_line(id);
    const int points = 2 + line_skill(line) + static_cast<int>(perk("exp", line)) +
                       static_cast<int>(perk("all_exp"));
    return std::min(MAX_EXPERIMENT_POINTS, points);
}

// The limit of 10 holds the bonus on a roll to 25. At that skill the lowest roll is 25, which
// outcome_index turns into "Success", so the three outcomes below it can no longer occur.
int Crafting::craft_skill_for(const std::string& id) const {
    return std::min(10, line_skill(db.schem_line(id)));
}

// A schematic for which unlock_box gives an empty id counts as locked.
bool Crafting::schem_unlocked(const std::string& id) const {
    const std::string box = db.unlock_box(id);
    return !box.empty() && has_box(box);
}

// Turns an old crafting level into boxes. They are granted outright: no XP is spent and nothing is
// announced here. Boxes already owned are skipped, so the list gains no duplicates.
void Crafting::_migrate_skills(int old_level) {
    // Each box stands for the crafting level its cost was worth, or the level of the hardest
    // schematic it teaches when that is higher; masters need the top level.
    static const std::map<int, int> LEVEL_OF_COST = {{0, 1},    {120, 2},  {300, 3},  {600, 5},
                                                     {1000, 6}, {1200, 6}, {1500, 7}, {2000, 7},
                                                     {2600, 8}, {3200, 8}};
    std::map<std::string, int> level;
    for (const auto& id : db.BOX_ORDER) {
        const SkillBox& b = db.BOXES.at(id);
        auto c = LEVEL_OF_COST.find(b.cost);
        // A cost missing from the table is treated as the top level, 9, so an unlisted box is not
        // handed out to a low level.
        int lv = c == LEVEL_OF_COST.end() ? 9 : c->second;
        for (const auto& u : b.unlocks) lv = std::max(lv, db.schem(u).level);
        if (id.ends_with("master")) lv = 9;
        level[id] = lv;
    }
    // Repeats until a pass grants nothing, because BOX_ORDER may list a box before one it
    // requires. It must end, since each further pass needs a newly owned box. A box whose
    // requirement lies above the old level stays ungranted even if its own level is low enough.
    for (bool granted = true; granted;) {
        granted = false;
        for (const auto& id : db.BOX_ORDER) {
            if (has_box(id) || level[id] > old_level) continue;
            const auto& reqs = db.BOXES.at(id).requires_;
            if (!std::all_of(reqs.begin(), reqs.end(), [&](const auto& r) { return has_box(r); }))
                continue;
            s.skills.push_back(id);
            granted = true;
        }
    }
}

// ---- assembly and experimentation
// ----------------------------------------------------------------

const Schematic& Crafting::schem(const std::string& id) const {
    return db.schem(id);
}

// Checks one slot by itself; whether enough units are held is left to choices_complete and
// assemble. A component choice needs exactly `qty` uids, and the same uid may be repeated to use
// several units of one stacked entry.
bool Crafting::_fits(const SchematicSlot& slot, const SlotChoice& choice) const {
    if (choice.type != slot.type) return false;
    if (slot.is_res()) {
        const ResourceSpawn* sp = game.world.find_spawn(choice.spawn);
        return sp && db.class_is(sp->cls, slot.cls);
    }
    if (static_cast<int>(choice.uids.size()) != slot.qty) return false;
    // Items that are gone are assembly's to report; an item that is there must be of the slot's
    // schematic.
    for (const auto& uid : choice.uids) {
        const Item* it = game.items.find(uid);
        if (it && it->schem != slot.schem) return false;
    }
    return true;
}

// Choices beyond the schematic's slots are ignored here, and assemble cuts them off. Missing
// component items do not make this false, since _fits lets unknown uids pass; assemble reports
// those with its own message.
bool Crafting::choices_complete(const std::string& id,
                                const std::vector<SlotChoice>& choices) const {
    const Schematic& sc = db.schem(id);
    if (sc.empty() || choices.size() < sc.slots.size()) return false;
    std::map<std::string, int> need;
    for (std::size_t i = 0; i < sc.slots.size(); ++i) {
        if (!_fits(sc.slots[i], choices[i])) return false;
        if (sc.slots[i].is_res()) need[choices[i].spawn] += sc.slots[i].qty;
    }
    // One stack chosen for two slots must hold both quantities together.
    for (const auto& [spawn, units] : need)
        if (game.world.units_of(spawn) < units) return false;
    return true;
}

// Works on incomplete choices too: slots without a choice, and spawns that cannot be found, are
// simply left out of the averages. An unknown schematic gives an empty map.
std::map<std::string, double> Crafting::compute_caps(const std::string& id,
                                                     const std::vector<SlotChoice>& choices) const {
    std::map<std::string, double> caps;
    const Schematic& sc = db.schem(id);
    if (sc.empty()) return caps;
    struct Res {
        const ResourceSpawn* sp;
        int qty;
    };
    std::vector<Res> res;
    double quality_sum = 0.0;
    int resolved = 0;
    const std::size_t n = std::min(sc.slots.size(), choices.size());
    for (std::size_t i = 0; i < n; ++i) {
        const SlotChoice& c = choices[i];
        if (c.type == "res") {
            if (const ResourceSpawn* sp = game.world.find_spawn(c.spawn))
                res.push_back({sp, sc.slots[i].qty});
        } else if (c.type == "comp") {
            for (const auto& uid : c.uids) {
                // Components sold or used since they were chosen count for nothing, so a choice
                // whose every item is gone leaves the resources' caps as they are.
                if (const Item* it = game.items.find(uid)) {
                    quality_sum += it->quality;
                    ++resolved;
                }
            }
        }
    }
    for (const auto& p : sc.props) {
        double total = 0.0, wsum = 0.0;
        for (const auto& [attr, w] : p.w) {
            // Averages one attribute over the resources, weighted by slot quantity. With 10 units
            // at 800 and 30 units at 400 it is (8000 + 12000) / 40 = 500. A resource lacking the
            // attribute is skipped, not counted as zero.
            double num = 0.0, den = 0.0;
            for (const auto& r : res) {
                auto a = r.sp->attrs.find(attr);
                if (a == r.sp->attrs.end()) continue;
                num += static_cast<double>(a->second) * r.qty;
                den += r.qty;
            }
            // The weight is added only when some resource has the attribute, so an absent
            // attribute drops out of the average instead of pulling the cap down.
            if (den > 0.0) {
                total += w * num / den;
                wsum += w;
            }
        }
        // Attributes are divided by 1000 to make a share, so a weighted average of 600 is a cap of
        // 0.6.
        double cap = wsum > 0.0 ? total / wsum / 1000.0 : 0.0;
        // Components supply a quarter of the cap through their mean quality. A resource cap of 0.8
        // with components averaging 0.6 gives 0.6 + 0.15 = 0.75.
        if (resolved > 0) cap = 0.75 * cap + 0.25 * (quality_sum / resolved);
        caps[p.id] = clampd(cap, 0.01, 1.0);
    }
    return caps;
}

// Each skill level adds 2.5 to the roll, and a critical failure needs a roll below 3. That is a 3%
// chance at skill 0, 0.5% at skill 1, and none from skill 2 on. The developer switch returns the
// best outcome without drawing a random number.
int Crafting::_roll_outcome(int level) {
    if (game.dev_on(DevKey::lucky_craft)) return 0;
    return outcome_index(100.0 * rng.random() + 2.5 * level);
}

// Points into the saved state, or is null when no craft is open. The pointer must not be kept
// across a call that finishes or sets aside the craft.
const CraftSession* Crafting::open_craft() const {
    return s.craft ? &*s.craft : nullptr;
}

// A craft can go on only while its schematic is in the database. finish_craft refuses one that is
// not usable, and set_aside_craft accepts no other kind.
bool Crafting::craft_usable(const CraftSession& sess) const {
    return !db.schem(sess.schem).empty();
}

// Gives the player a way out of a saved craft whose schematic is gone, which would otherwise block
// assemble for good. The record is stored before the open craft is cleared, so its contents stay
// in the save.
Result Crafting::set_aside_craft() {
    if (!s.craft) return Result::refusal("There is no craft in progress.");
    if (craft_usable(*s.craft)) return Result::refusal("This craft can still be finished.");
    auto kept = s.extra.find(SET_ASIDE_KEY);
    // A value of the key that is not a list came from elsewhere; it is not written over.
    if (kept != s.extra.end() && !kept->is_array() && !kept->is_null())
        return Result::refusal("This craft cannot be set aside.");
    json record;
    save::put(record, *s.craft);
    // Indexing creates a null value when the key is absent, so the next line covers both a missing
    // key and a stored null.
    json& list = s.extra[SET_ASIDE_KEY];
    if (list.is_null()) list = json::array();
    list.push_back(std::move(record));
    // Copied first, because reset destroys the session that owns the string.
    const std::string schem = s.craft->schem;
    s.craft.reset();
    return Result::done(strf(
        "Craft of %s set aside. It stays in your save, and you can craft again.", schem.c_str()));
}

// Matches by id, not by address, so a screen's copy leads back to the saved session. A default
// session has an empty id and matches nothing.
CraftSession* Crafting::_open_craft_for(const CraftSession& sess) {
    if (!s.craft || sess.id.empty() || s.craft->id != sess.id) return nullptr;
    return &*s.craft;
}

// All checks come before the first ingredient is taken, so a result with `error` set has cost
// nothing. A result with `failed` set has used up the ingredients and leaves no open craft.
AssemblyResult Crafting::assemble(const std::string& id, const std::vector<SlotChoice>& choices) {
    AssemblyResult out;
    const Schematic& sc = db.schem(id);
    if (sc.empty()) {
        out.error = "There is no such schematic.";
        return out;
    }
    // The open craft's ingredients are already spent; another assembly would write over it.
    if (s.craft) {
        out.error =
            craft_usable(*s.craft)
                ? "Finish the craft in progress first."
                : "The craft in progress cannot be continued. Set it aside on the Craft tab first.";
        return out;
    }
    if (!choices_complete(id, choices)) {
        out.error = "Missing ingredients.";
        return out;
    }
    // Must be computed while the components are still held, since compute_caps skips items it can
    // no longer find.
    const auto caps = compute_caps(id, choices);
    // Counts uses per item over all slots. An entry holding 3 that is listed twice in each of two
    // slots needs 4, and is refused although either slot alone would be satisfied.
    std::map<std::string, int> uses;
    for (std::size_t i = 0; i < sc.slots.size(); ++i)
        for (const auto& uid : choices[i].uids) uses[uid]++;
    for (const auto& [uid, times] : uses) {
        const Item* it = game.items.find(uid);
        if (!it || it->count < times) {
            out.error = "A selected component is no longer available.";
            return out;
        }
    }
    // choices_complete has already compared the combined need of each stack with what is held, so
    // slots sharing a stack can be taken one after another.
    for (std::size_t i = 0; i < sc.slots.size(); ++i)
        if (sc.slots[i].is_res()) game.world.remove_resource(choices[i].spawn, sc.slots[i].qty);
    for (const auto& [uid, times] : uses) game.items.take_item(uid, times);

    const int index = _roll_outcome(craft_skill_for(id));
    if (index == CRITICAL_FAILURE) {
        // A ruined assembly still pays a quarter of the schematic's XP, rounded down: 50 gives 12.
        // Otherwise XP is paid by finish_craft.
        add_craft_xp(db.schem_line(id), sc.xp / 4);
        out.failed = true;
        raise(GameEvent::assembly_critical);
        out.text = "Critical failure! The assembly is ruined and the materials are lost.";
        return out;
    }
    CraftSession& sess = out.session;
    sess.id = game.new_id("s");
    sess.schem = id;
    sess.choices.assign(choices.begin(), choices.begin() + static_cast<long>(sc.slots.size()));
    sess.caps = caps;
    // Starting values are a share of each cap. A cap of 0.8 with "Great success" starts at 0.8 x
    // 0.55 = 0.44.
    for (const auto& [prop, cap] : caps) sess.values[prop] = cap * OUTCOMES[index].assembly;
    sess.points = experiment_points_for(id);
    sess.assembly = OUTCOMES[index].label;
    // The save gets its own copy, separate from the one returned. experiment keeps the two in step
    // through the shared id.
    s.craft = sess;
    raise(assembly_event(index));
    return out;
}

// Changes the caller's session, then copies it over the saved one if the ids match. Refusals come
// before any point is spent.
Result Crafting::experiment(CraftSession& sess, const std::string& prop_id, int points) {
    const Schematic& sc = db.schem(sess.schem);
    const SchematicProp* prop = sc.prop(prop_id);
    auto cap = sess.caps.find(prop_id);
    if (!prop || cap == sess.caps.end()) return Result::refusal("This craft has no such property.");
    if (points < 1) return Result::refusal("Spend at least 1 experimentation point.");
    // Asking for more points than remain spends what is left instead of refusing.
    points = std::min(points, sess.points);
    if (points <= 0) return Result::refusal("No experimentation points left.");
    sess.points -= points;
    // One roll decides the whole batch, however many points are spent, so spending them singly
    // means a separate roll for each.
    const Outcome& o = OUTCOMES[_roll_outcome(craft_skill_for(sess.schem))];
    const double old = value_of(sess.values, prop_id);
    // With a cap of 0.8, a value of 0.44 and 3 points, "Good success" adds 0.07 x 0.8 x 3 = 0.168
    // and gives 0.608. A critical failure takes off 0.12 and gives 0.32. The value stays between 0
    // and its cap.
    const double now = clampd(old + o.gain * cap->second * points, 0.0, cap->second);
    sess.values[prop_id] = now;
    raise(o.gain > 0.0 ? GameEvent::experiment_up : GameEvent::experiment_down);
    // Shows the change after clamping, so a good roll on a property already at its cap reads
    // +0.0%.
    std::string line = strf("%s: %s (%+.1f%%)", prop->name.c_str(), o.label, (now - old) * 100.0);
    sess.log.push_back(line);
    if (CraftSession* saved = _open_craft_for(sess)) *saved = sess;
    // A `failed` result is not a refusal: the points are spent and the loss is already stored.
    return {o.gain < 0.0 ? ResultKind::failed : ResultKind::done, line};
}

// The plain mean of the property values. An empty map divides by 1 and gives 0.
double Crafting::session_quality(const std::map<std::string, double>& values) {
    double sum = 0.0;
    for (const auto& [k, v] : values) sum += v;
    return sum / static_cast<double>(std::max<std::size_t>(1, values.size()));
}

// Quality 0 is worth 0.4 times the schematic's value and quality 1 twice that value: 40 and 200
// for a base of 100. The exponent makes middling quality pay less than a straight line would,
// about 110 at 0.5.
int Crafting::item_value_for(const std::string& id, double q) const {
    const double qq = clampd(q, 0.0, 1.0);
    return iround(db.schem(id).value * (0.4 + 1.6 * std::pow(qq, 1.2)));
}

// ---- crafted items
// -------------------------------------------------------------------------------

Item Crafting::derived_stats(const std::string& id,
                             const std::map<std::string, double>& values) const {
    // Fills only the fields that belong to the schematic's kind; the others keep their defaults.
    // Perks are read from the boxes owned at this moment, so the same values can give different
    // stats after more training.
    const Schematic& sc = db.schem(id);
    Item d;
    d.kind = sc.kind;
    auto v = [&](const char* key) { return value_of(values, key); };
    if (sc.kind == ItemKind::harvester) {
        d.tool = sc.tool;
        // Runs from 3 at rate 0 to 12 at rate 1. Half the "mech" total is added and cut to a whole
        // number, so 5 adds 2.
        d.ber = 3 + iround(9.0 * v("rate")) + static_cast<int>(perk("mech") / 2.0);
        d.hopper_cap = 1000 + iround(5000.0 * v("hopper"));
    } else if (sc.kind == ItemKind::weapon) {
        const WeaponBlock w = sc.weapon.value_or(WeaponBlock{});
        // Scales the base damage by 0.6 to 1.4 and leaves it unchanged at a "dmg" of 0.5. A "wdmg"
        // total of 10 then multiplies the result by 1.1.
        const double m = (0.6 + 0.8 * v("dmg")) * (1.0 + perk("wdmg") / 100.0);
        d.wmin = iround(w.min * m);
        d.wmax = iround(w.max * m);
        d.speed = w.speed;
        d.hit = snap(0.25 * v("acc"), 0.001);
        d.dtype = DamageValue::from_name(w.dtype.empty() ? "slashing" : w.dtype);
        d.quals = w.quals;
        d.wclass = w.cls.empty() ? "blade" : w.cls;
    } else if (sc.kind == ItemKind::armor) {
        const ArmorBlock a = sc.armor.value_or(ArmorBlock{});
        d.slot = db.armor_slot(id);
        auto info = db.ARMOR_SLOT_INFO.find(d.slot);
        // The piece's share scales the armor perk. With base 0.1, span 0.4, "prot" 0.5, a perk
        // total of 10 and a share of 0.3, armor is 0.1 + 0.2 + 0.03 = 0.33. A slot without a
        // record takes the full perk.
        const double share = info == db.ARMOR_SLOT_INFO.end() ? 1.0 : info->second.share;
        d.armor =
            snap(std::min(0.8, a.base + a.span * v("prot") + perk("armor") * share / 100.0), 0.001);
        d.mobility = snap(std::min(1.0, v("mob") + a.mob_bonus.value_or(0.0)), 0.001);
        if (info != db.ARMOR_SLOT_INFO.end() && !info->second.bonus.empty()) {
            const std::string& key = info->second.bonus;
            // Even a "bonus" value of 0 gives 30% of the slot's maximum, and a value of 1 gives
            // all of it.
            const double bv =
                info->second.bonus_max * a.bonus_mul.value_or(1.0) * (0.3 + 0.7 * v("bonus"));
            if (key == "hp") d.b_hp = snap(bv, 0.1);
            if (key == "hit") d.b_hit = snap(bv, 0.001);
            if (key == "dmg") d.b_dmg = snap(bv, 0.001);
            if (key == "stride") d.b_stride = snap(bv, 0.001);
        }
    } else if (sc.kind == ItemKind::medicine) {
        const double h = sc.heal_base.value_or(80.0);
        // With the default base of 80, "pot" 0 heals 80, 0.5 heals 208 and 1 heals 336, before the
        // potency perk.
        d.heal = iround((h + h * 3.2 * v("pot")) * (1.0 + perk("potency") / 100.0));
    } else if (sc.kind == ItemKind::food) {
        const double r = sc.restore_base.value_or(60.0);
        d.restore = iround((r + r * 3.6 * v("nut")) * (1.0 + perk("potency") / 100.0));
    } else if (sc.kind == ItemKind::scanner) {
        const double b = sc.scanner ? sc.scanner->bonus : 0.0;
        d.prec = snap(clampd(b + v("prec") + 0.03 * perk("mech"), 0.0, 1.3), 0.001);
        d.reach = snap(clampd(b + v("reach"), 0.0, 1.2), 0.001);
    } else if (sc.kind == ItemKind::ship) {
        const ShipBlock sh = sc.ship.value_or(ShipBlock{});
        // The ship perk strengthens hull, shield and laser but not rate of fire or agility. The
        // "hull" property drives both hull and shield.
        const double k = 1.0 + perk("ship") / 100.0;
        d.hull = iround(sh.hull * (0.7 + 0.8 * v("hull")) * k);
        d.shield = iround(sh.shield * (0.7 + 0.6 * v("hull")) * k);
        d.laser = snap(sh.laser * (0.7 + 0.8 * v("power")) * k, 0.1);
        d.rof = sh.rof;
        d.agility = snap(sh.agility * (0.8 + 0.5 * v("agility")), 0.01);
        d.twin = sh.twin;
    } else if (sc.kind == ItemKind::ordnance) {
        d.bomb = iround((30.0 + 60.0 * v("pot")) * (1.0 + perk("ship") / 100.0));
    } else if (sc.kind == ItemKind::vehicle) {
        const VehicleBlock vb = sc.vehicle.value_or(VehicleBlock{});
        d.speed_mult = snap((vb.base + vb.span * v("speed")) * (1.0 + 0.04 * perk("mech")), 0.01);
    }
    return d;
}

// Quality and value are worked out from the unrounded values; only the stored numbers are snapped.
// Food and medicine get extra units from the "yield_dom" perk on top of the schematic's yield.
Item Crafting::_build_item(const std::string& id,
                           const std::map<std::string, double>& values) const {
    const Schematic& sc = db.schem(id);
    const double q = session_quality(values);
    Item it = derived_stats(id, values);
    it.schem = id;
    it.name = sc.name;
    it.kind = sc.kind;
    for (const auto& [k, v] : values) it.props[k] = snap(v, 0.0001);
    it.quality = snap(q, 0.0001);
    it.value = item_value_for(id, q);
    it.count = sc.yield;
    if (sc.kind == ItemKind::food || sc.kind == ItemKind::medicine)
        it.count += static_cast<int>(perk("yield_dom"));
    return it;
}

std::string Crafting::item_stats_text(const Item& it) const {
    const ItemKind k = it.kind.value();
    if (k == ItemKind::harvester) {
        auto tool = db.TOOLS.find(it.tool);
        const std::string name = tool == db.TOOLS.end() ? it.tool : tool->second.name;
        return strf("%s  BER %d  Hopper %d", name.c_str(), it.ber, it.hopper_cap);
    }
    if (k == ItemKind::weapon) {
        // A speed of zero shows 0 dps instead of dividing by it. Damage 20-40 at 2.0 seconds gives
        // 30 / 2 = 15.
        const double dps = it.speed > 0.0 ? (it.wmin + it.wmax) / 2.0 / it.speed : 0.0;
        return strf("Dmg %d-%d  Speed %.1fs  Acc +%d%%  (%.1f dps)", it.wmin, it.wmax, it.speed,
                    pct(it.hit), dps) +
               "  \xC2\xB7  " +
               db.weapon_type_text(game.gear.weapon_dtype(it).name(), game.gear.weapon_quals(it));
    }
    if (k == ItemKind::armor) {
        // Armor with an empty or unknown slot is described as a chest piece, and if that record is
        // missing too the kind name stays blank.
        auto slot = db.ARMOR_SLOT_INFO.find(it.slot.empty() ? "chest" : it.slot);
        if (slot == db.ARMOR_SLOT_INFO.end()) slot = db.ARMOR_SLOT_INFO.find("chest");
        const std::string kind_name =
            slot == db.ARMOR_SLOT_INFO.end() ? "" : slot->second.kind_name;
        std::string text = kind_name + " \xC2\xB7 " +
                           strf("Blocks %d%%  Mobility %d%%", pct(it.armor), pct(it.mobility));
        const std::string bonus = game.gear.armor_bonus_text(it);
        if (!bonus.empty()) text += "  " + bonus;
        return text;
    }
    if (k == ItemKind::medicine) return strf("Heals %d Health", it.heal);
    if (k == ItemKind::food) return strf("Restores %d Action", it.restore);
    if (k == ItemKind::scanner) {
        std::string text = strf("Sample yield +%d%%  \xC2\xB7  success +%d%%",
                                static_cast<int>(round_int(60.0 * it.prec)),
                                static_cast<int>(round_int(15.0 * it.prec)));
        const int n = game.gear.scanner_extra_ranges_for(it.reach);
        if (n > 0) text += strf("  \xC2\xB7  +%d survey range%s", n, n > 1 ? "s" : "");
        return text;
    }
    if (k == ItemKind::vehicle) return strf("Trek speed x%.1f", it.speed_mult);
    if (k == ItemKind::ship)
        return strf("Hull %d  Shield %d  Cannon %.0f%s  Handling %d%%", it.hull, it.shield,
                    it.laser, it.twin ? " x2" : "", pct(it.agility));
    if (k == ItemKind::ordnance) return strf("Smart bomb: %d blast damage", it.bomb);
    return "";
}

// Returns an empty Item when `sess` is not the open craft or its schematic is gone. The item is
// made from the saved values, not from those in the caller's copy.
Item Crafting::finish_craft(const CraftSession& sess, bool make_blueprint) {
    // The saved copy is the one that counts: finishing takes it away, so the same session (or
    // any copy of it) cannot be finished a second time.
    CraftSession* open = _open_craft_for(sess);
    if (!open || !craft_usable(*open)) return {};
    // Copied before the reset, which destroys what `open` points to.
    const CraftSession done = *open;
    s.craft.reset();
    const Schematic& sc = db.schem(done.schem);
    const Item made = _build_item(done.schem, done.values);
    game.stats.crafted(done.schem, made.count);
    Item added = game.items.add_item(made);
    raise(GameEvent::craft_finished);
    add_craft_xp(db.schem_line(done.schem), sc.xp);
    if (make_blueprint) {
        Blueprint bp;
        bp.id = game.new_id("b");
        bp.schem = done.schem;
        bp.name = strf("%s (Q%d)", sc.name.c_str(), pct(added.quality));
        for (std::size_t i = 0; i < sc.slots.size(); ++i) {
            const SchematicSlot& sl = sc.slots[i];
            BlueprintChoice c;
            c.type = sl.type;
            c.qty = sl.qty;
            // A resource choice records the very stack the craft used; a component choice any
            // item of the slot's schematic.
            if (sl.is_res())
                c.spawn = i < done.choices.size() ? done.choices[i].spawn : "";
            else
                c.schem = sl.schem;
            bp.choices.push_back(c);
        }
        bp.item = added;
        // The blueprint's template is the item without its own uid and with the plain yield,
        // leaving out any "yield_dom" extra the crafted item received. The blueprint's id becomes
        // its stack key.
        bp.item.uid.clear();
        bp.item.count = sc.yield;
        bp.item.stack_key = bp.id;
        s.blueprints.push_back(bp);
        announce(Change::blueprints);
    }
    return added;
}

// ---- blueprints
// ----------------------------------------------------------------------------------

const Blueprint* Crafting::find_blueprint(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (const auto& bp : s.blueprints)
        if (bp.id == id) return &bp;
    return nullptr;
}

// Also idles every factory set to this blueprint, so none is left holding an id that
// find_blueprint cannot resolve. An empty or unknown id changes nothing.
void Crafting::delete_blueprint(const std::string& id) {
    auto bp = std::find_if(s.blueprints.begin(), s.blueprints.end(),
                           [&](const Blueprint& b) { return b.id == id; });
    if (id.empty() || bp == s.blueprints.end()) return;
    s.blueprints.erase(bp);
    for (auto& f : s.factories) {
        if (f.bp != id) continue;
        f.bp = "";
        f.active = false;
        f.status = Factories::ST_IDLE;
    }
    announce(Change::blueprints);
    announce(Change::factories);
}

// Returns the first shortage found for a single run, or an empty string when there is none.
std::string Crafting::blueprint_missing(const Blueprint& bp) const {
    if (db.schem(bp.schem).empty()) return "Unknown schematic";
    for (const auto& c : bp.choices) {
        if (c.type == "res") {
            // Adds up every choice drawn from the same stack, so choices of 10 and 15 units are
            // reported as a need for 25.
            int total = 0;
            for (const auto& o : bp.choices)
                if (o.type == "res" && o.spawn == c.spawn) total += o.qty;
            const int have = game.world.units_of(c.spawn);
            if (have < total) {
                const ResourceSpawn* sp = game.world.find_spawn(c.spawn);
                return strf("Need %d %s (have %d)", total, sp ? sp->name.c_str() : "?", have);
            }
        } else {
            if (game.items.count_of_schem(c.schem) < c.qty) {
                const Schematic& cs = db.schem(c.schem);
                return strf("Need %d x %s", c.qty, cs.empty() ? c.schem.c_str() : cs.name.c_str());
            }
        }
    }
    return "";
}

// Takes the ingredients for as many runs as the stores allow, up to `want`, and returns that
// number. The needs are gathered and the run count settled before anything is taken, so a return
// of 0 leaves the stores untouched.
int64_t Crafting::_take_runs(const Blueprint& bp, int64_t want) {
    if (want < 1) return 0;
    needs_.clear();
    picks_.clear();
    for (const auto& c : bp.choices) {
        if (c.qty <= 0) continue;
        const bool is_res = c.type == RES;
        // Points into needs_, which may move when it grows, so it is used only within this pass of
        // the loop.
        _Need* same = nullptr;
        if (is_res) {
            auto st = s.inventory.find(c.spawn);
            if (st == s.inventory.end()) return 0;
            for (auto& n : needs_)
                if (n.res && n.stack == st) same = &n;
            // Choices on the same stack share one entry. That makes the run count respect their
            // joint need, and it means a stack's iterator is not used again after the stack is
            // erased below.
            if (!same) {
                _Need n;
                n.res = true;
                n.stack = st;
                n.have = st->second;
                same = &needs_.emplace_back(n);
            }
        } else {
            for (auto& n : needs_)
                if (!n.res && *n.schem == c.schem) same = &n;
            if (!same) {
                _Need n;
                n.schem = &c.schem;
                // The entry owns the range from `from` to `to` in picks_. Positions are kept
                // rather than iterators, because later entries may make picks_ reallocate.
                n.from = picks_.size();
                for (std::size_t i = 0; i < s.items.size(); ++i) {
                    if (s.items[i].schem != c.schem) continue;
                    picks_.push_back(i);
                    n.have += s.items[i].count;
                }
                n.to = picks_.size();
                same = &needs_.emplace_back(n);
            }
        }
        same->qty += c.qty;
    }
    int64_t runs = want;
    // The scarcest ingredient sets the limit. With 10 runs wanted, 95 units at 20 a run allow 4
    // and 7 components at 2 a run allow 3, so 3 runs are taken.
    for (const auto& n : needs_) runs = std::min(runs, n.have / n.qty);
    if (runs <= 0) return 0;

    bool emptied = false;
    for (auto& n : needs_) {
        int64_t take = n.qty * runs;
        if (n.res) {
            n.stack->second -= static_cast<int>(take);
            if (n.stack->second <= 0) s.inventory.erase(n.stack);
            continue;
        }
        // Lowest quality first; among equals the later entry goes first, the reverse of the
        // best-first order the Craft screen lists them in. Taking a run at a time from this order
        // takes the same items as taking every run at once.
        auto first = picks_.begin() + static_cast<long>(n.from);
        auto last = picks_.begin() + static_cast<long>(n.to);
        std::sort(first, last, [&](std::size_t a, std::size_t b) {
            if (s.items[a].quality != s.items[b].quality)
                return s.items[a].quality < s.items[b].quality;
            return a > b;
        });
        // Empties entries in order until the need is met. For 5 units from entries of 3 and 4, it
        // takes 3 and then 2, leaving 2 in the second.
        for (auto it = first; it != last && take > 0; ++it) {
            Item& held = s.items[*it];
            const int part = static_cast<int>(std::min<int64_t>(take, held.count));
            held.count -= part;
            take -= part;
            emptied = emptied || held.count <= 0;
        }
    }
    // Emptied entries are removed only after all needs are served: picks_ holds positions in
    // s.items, and erasing earlier would shift them onto other items.
    if (emptied) std::erase_if(s.items, [](const Item& x) { return x.count <= 0; });
    return runs;
}
