// The item list: everything the player owns apart from raw resources.

#include "model/items.h"

#include <algorithm>

#include "model/game.h"
#include "model/numbers.h"

Item Items::add_item(Item it, bool emit) {
    const int count = std::clamp(it.count, 1, MAX_COUNT);
    if (!it.stack_key.empty()) {
        for (auto& held : s.items) {
            if (held.stack_key != it.stack_key) continue;
            // A full stack takes no more: it never wraps.
            held.count = add_capped(held.count, count, MAX_COUNT);
            if (emit) announce(Change::items);
            return held;
        }
    }
    // Every entry gets its own uid: an item handed back in (a harvester picked up, a copy of a
    // worn piece) must never share one with an entry already in the list.
    it.uid = game.new_id("i");
    it.count = count;
    s.items.push_back(it);
    if (emit) announce(Change::items);
    return it;
}

const Item* Items::find(const std::string& uid) const {
    return find_by_uid(s.items, uid);
}

Item Items::find_item(const std::string& uid) const {
    const Item* it = find(uid);
    return it ? *it : Item{};
}

bool Items::take_item(const std::string& uid, int n) {
    // Taking zero or fewer would grow the entry and report success for nothing taken.
    if (n < 1) return false;
    Item* it = find_by_uid(s.items, uid);
    if (!it || it->count < n) return false;
    it->count -= n;
    if (it->count == 0) s.items.erase(s.items.begin() + (it - s.items.data()));
    announce(Change::items);
    return true;
}

std::vector<Item> Items::items_of_schem(const std::string& schem) const {
    std::vector<Item> out;
    for (const auto& it : s.items)
        if (it.schem == schem) out.push_back(it);
    std::stable_sort(out.begin(), out.end(),
                     [](const Item& a, const Item& b) { return a.quality > b.quality; });
    return out;
}

int Items::count_of_schem(const std::string& schem) const {
    int n = 0;
    for (const auto& it : s.items)
        if (it.schem == schem) n = sat_add(n, it.count);
    return n;
}
