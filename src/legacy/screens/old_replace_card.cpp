#include "legacy/screens/old_replace_card.h"

#include <algorithm>
#include <string>

#include "app/application.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_card.h"

namespace legacy {

namespace {

constexpr const char* kLineup = "default";
constexpr int kSlots = 5;

LegacyArmyMgr* armyMgr(app::App& app, std::string_view user)
{
    LegacyPlayer* player = legacyPlayer(app, user);
    LegacyArmyMgr* army = player != nullptr ? player->armyMgr() : nullptr;
    if (player != nullptr && army == nullptr) {
        traceStop(app, std::string(user) + ": the legacy client has no line-up manager; stopped");
    }
    return army;
}

Win07cSlot& slotOf(Win07cData& d, int slot)
{
    return d.slots[static_cast<std::size_t>(std::clamp(slot, 1, kSlots) - 1)];
}

} // namespace

Win07cData& win07cData(app::App& app)
{
    return app.state<Win07cData>();
}

bool cardSortsBefore(CardSortCondition order, const data::OlderCardRecord& a, const data::OlderCardRecord& b)
{
    const double la = a.level.value_or(0), lb = b.level.value_or(0);
    const double qa = a.quality.value_or(0), qb = b.quality.value_or(0);
    switch (order) {
    case CardSortCondition::kLevelH2L:
        return la != lb ? la > lb : qa > qb;
    case CardSortCondition::kLevelL2H:
        return la != lb ? la < lb : qa > qb;
    case CardSortCondition::kQualityH2L:
        return qa != qb ? qa > qb : la > lb;
    case CardSortCondition::kQualityL2H:
        return qa != qb ? qa < qb : la > lb;
    }
    return false;
}

void nextOrder(app::App& app)
{
    auto& d = win07cData(app);
    d.sortCdt = (d.sortCdt + 1) % 4;
    const auto order = static_cast<CardSortCondition>(d.sortCdt);
    std::stable_sort(d.cards.begin(), d.cards.end(),
                     [order](const auto& a, const auto& b) { return cardSortsBefore(order, a, b); });
    d.sortLabel = std::string(CardSortConditionString[d.sortCdt]);
}

void showMorePage(Win07cData& d)
{
    const int n = static_cast<int>(d.cards.size());
    if (n <= d.defaultShowCardNum || d.showCardsNum + d.defaultShowCardNum > n) {
        d.showCardsNum = n;
    } else {
        d.showCardsNum += d.defaultShowCardNum;
    }
}

bool hasShowMoreRow(const Win07cData& d)
{
    return static_cast<int>(d.cards.size()) > d.showCardsNum;
}

void loadReplaceCard(app::App& app)
{
    auto& d = win07cData(app);
    LegacyArmyMgr* army = armyMgr(app, "win07c");
    std::vector<long long> inLineup;
    for (int s = 1; s <= kSlots; ++s) {
        Win07cSlot& slot = slotOf(d, s);
        slot = {};
        const auto uid = army != nullptr ? army->getCardUIdByPos(kLineup, s) : std::nullopt;
        if (auto card = uid ? oldCardRecord(app, static_cast<long long>(*uid)) : std::nullopt) {
            slot.card = *card;
            slot.isExist = true;
            inLineup.push_back(card->UID.value_or(0));
        }
    }
    d.cards.clear();
    for (auto& c : getAllCardsDataWithExceptedUids(app, 0)) {
        if (std::find(inLineup.begin(), inLineup.end(), c.UID.value_or(0)) == inLineup.end()) {
            d.cards.push_back(std::move(c));
        }
    }
    nextOrder(app);
    d.countLabel = std::to_string(d.cards.size()) + "/" + std::to_string(kLineupSize);
    showMorePage(d);
}

void win07c_init(app::App& app, int slot)
{
    auto& d = win07cData(app);
    d.touchButtonIndex = std::clamp(slot, 1, kSlots);
    d.oldTouchButtonIndex = d.touchButtonIndex;
    loadReplaceCard(app);
}

void chooseListCard(app::App& app, int n)
{
    auto& d = win07cData(app);
    if (n < 1 || n > d.showCardsNum || n > static_cast<int>(d.cards.size())) {
        return;
    }
    LegacyArmyMgr* army = armyMgr(app, "sendSetArmyRequest");
    if (army == nullptr) {
        return;
    }
    d.selectedIndex = n;
    army->sendSetArmyRequest(kLineup, d.touchButtonIndex,
                             static_cast<double>(d.cards[static_cast<std::size_t>(n - 1)].UID.value_or(0)));
    // The line-up manager applies the placement at once and then answers.
    setArmyCallback(app);
}

void setArmyCallback(app::App& app)
{
    auto& d = win07cData(app);
    if (d.disboardArmySlot != -1) {
        loadReplaceCard(app);
        d.disboardArmySlot = -1;
        return;
    }
    if (d.selectedIndex < 1 || d.selectedIndex > static_cast<int>(d.cards.size())) {
        return;
    }
    Win07cSlot& slot = slotOf(d, d.touchButtonIndex);
    const auto chosen = d.cards.begin() + (d.selectedIndex - 1);
    const data::OlderCardRecord card = *chosen;
    d.cards.erase(chosen);
    if (slot.isExist) {
        d.cards.insert(d.cards.begin(), slot.card);
    }
    slot.card = card;
    slot.isExist = true;
    d.showCardsNum = std::min(d.showCardsNum, static_cast<int>(d.cards.size()));
}

void win07cModule(app::App& app)
{
    app.makeState<Win07cData>();
    oldCardModule(app);
}

} // namespace legacy
