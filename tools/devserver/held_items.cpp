/*
 * Keeps a role's item stacks in one array of its progress document and hands out a reference to
 * it, so changes made through the reference land in the document. A fresh role needs its empty
 * lists before the first lookup, because a lookup that finds no list fills one from the player
 * fixture. Seeding uses the same lookup, then merges in the role's extra stacks.
 */
#include "devserver/held_items.h"

#include <algorithm>

namespace devserver {

using nlohmann::json;

namespace {

constexpr const char* kPlayerFixture = "game/Player.getInfo.json";

// The area's own list, taken out of it (nothing when it kept none).
json takeAreaList(json& doc, const char* area, const char* list)
{
    json taken;
    if (auto a = doc.find(area); a != doc.end() && a->is_object()) {
        if (auto l = a->find(list); l != a->end()) {
            taken = std::move(*l);
            a->erase(list);
        }
    }
    return taken;
}

} // namespace

json& heldItems(const FixtureStore& fixtures, json& doc)
{
    // Both area lists are taken out before the early return, so they leave their areas even when
    // the role already has a list. With both present and no list yet, the shop's wins and the
    // other is dropped.
    json fromShop = takeAreaList(doc, "shop", "items");
    json fromGems = takeAreaList(doc, "equipment", "itemStacks");
    if (doc.contains("items") && doc["items"].is_array()) {
        return doc["items"];
    }
    if (fromShop.is_array()) {
        doc["items"] = std::move(fromShop);
    } else if (fromGems.is_array()) {
        doc["items"] = std::move(fromGems);
    } else {
        json items = json::array();
        if (fixtures.exists(kPlayerFixture)) {
            if (auto env = fixtures.envelope(kPlayerFixture); env && env.value()["result"].is_object()) {
                items = env.value()["result"].value("playerHoldItemInfo", json::array());
            }
        }
        doc["items"] = items.is_array() ? items : json::array();
    }
    return doc["items"];
}

void startFreshHoldings(const Role& role, json& doc)
{
    if (!role.fresh) {
        return;
    }
    for (const char* holding : {"items", "cardPieces"}) {
        if (!doc.contains(holding)) {
            doc[holding] = json::array();
        }
    }
}

void seedHeldItems(const FixtureStore& fixtures, const Role& role, json& doc)
{
    if (role.items.empty() || doc.value("itemsSeeded", false)) {
        return;
    }
    json& items = heldItems(fixtures, doc);
    for (const auto& extra : role.items) {
        addHeldItem(items, extra.value("itemCode", 0LL), extra.value("num", 0LL));
    }
    // Makes a later call return early; without it the extra stacks would be added again.
    doc["itemsSeeded"] = true;
}

json addHeldItem(json& items, long long itemCode, long long num)
{
    long long next = 1;
    for (auto& stack : items) {
        if (stack.value("itemCode", 0LL) == itemCode) {
            stack["num"] = stack.value("num", 0LL) + num;
            return stack;
        }
        // One past the highest id so far: ids 1, 7 and 3 give 8, an empty list gives 1.
        next = std::max(next, stack.value("id", 0LL) + 1);
    }
    items.push_back({{"id", next}, {"itemCode", itemCode}, {"num", num}});
    return items.back();
}

} // namespace devserver
