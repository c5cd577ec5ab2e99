// The item list: everything the player owns apart from raw resources.

#include <algorithm>

#include "model/game.h"

Item Game::add_item(Item it, bool emit) {
    const int count = std::max(1, it.count);
    if (!it.stack_key.empty()) {
        for (auto& held : s.items) {
            if (held.stack_key != it.stack_key) continue;
            held.count += count;
            if (emit) announce("items");
            return held;
        }
    }
    // Every entry gets its own uid: an item handed back in (a harvester picked up, a copy of a
    // worn piece) must never share one with an entry already in the list.
    it.uid = _new_id("i");
    it.count = count;
    s.items.push_back(it);
    if (emit) announce("items");
    return it;
}

Item Game::find_item(const std::string& uid) const {
    if (uid.empty()) return {};
    for (const auto& it : s.items)
        if (it.uid == uid) return it;
    return {};
}

bool Game::take_item(const std::string& uid, int n) {
    // Taking zero or fewer would grow the entry and report success for nothing taken.
    if (n < 1 || uid.empty()) return false;
    auto it =
        std::find_if(s.items.begin(), s.items.end(), [&](const Item& x) { return x.uid == uid; });
    if (it == s.items.end() || it->count < n) return false;
    it->count -= n;
    if (it->count == 0) s.items.erase(it);
    announce("items");
    return true;
}

std::vector<Item> Game::items_of_schem(const std::string& schem) const {
    std::vector<Item> out;
    for (const auto& it : s.items)
        if (it.schem == schem) out.push_back(it);
    std::stable_sort(out.begin(), out.end(),
                     [](const Item& a, const Item& b) { return a.quality > b.quality; });
    return out;
}

int Game::count_of_schem(const std::string& schem) const {
    int n = 0;
    for (const auto& it : s.items)
        if (it.schem == schem) n += it.count;
    return n;
}
