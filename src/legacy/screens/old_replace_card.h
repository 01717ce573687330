#pragma once
// `win07c`: the old replace-card screen's state and logic (scene `genghuanScene`): the five slots
// of the line-up "default" above a list of the player's other cards, sorted by one of four orders
// and shown ten more at each page; a chosen card goes into the chosen slot through the line-up
// manager, and a card it displaces returns to the front of the list. Nothing loads the module.

#include <array>
#include <string_view>
#include <vector>

#include "data/card_legacy.h"

namespace app {
class App;
}

namespace legacy {

inline constexpr std::string_view kReplaceCardModule = "win07c";

enum class CardSortCondition : int { kLevelH2L = 0, kLevelL2H = 1, kQualityH2L = 2, kQualityL2H = 3 };
// Our labels of the four orders and of the show-more row.
inline constexpr std::string_view CardSortConditionString[] = {"等级从高到低", "等级从低到高", "品质从高到低",
                                                               "品质从低到高"};
inline constexpr std::string_view kClickShowMore = "点击显示更多";
inline constexpr int kLineupSize = 40;

struct Win07cSlot {
    data::OlderCardRecord card;
    bool isExist = false;
};

struct Win07cData {
    int defaultShowCardNum = 10;
    int showCardsNum = 0;
    std::vector<data::OlderCardRecord> cards;
    int sortCdt = static_cast<int>(CardSortCondition::kLevelH2L);
    int touchButtonIndex = 1;
    int oldTouchButtonIndex = 1;
    double moveDistance = 15;
    int selectedIndex = 0; // 1-based list position of the card last chosen; 0 none
    int disboardArmySlot = -1;
    bool isExecuteMenuClick = false;
    std::array<Win07cSlot, 5> slots;
    std::string sortLabel;
    std::string countLabel;
};

void win07cModule(app::App& app);
Win07cData& win07cData(app::App& app);

// a before b under the order.
bool cardSortsBefore(CardSortCondition order, const data::OlderCardRecord& a, const data::OlderCardRecord& b);
// The next order: the list sorted by it and its label.
void nextOrder(app::App& app);
// Loading: the slot records, the list without the line-up's cards, the next order, the count and
// one more page.
void loadReplaceCard(app::App& app);
// One more page: all when 10 or fewer or when 10 more would pass the end, else 10 more.
void showMorePage(Win07cData& d);
// Whether the list ends with the show-more row.
bool hasShowMoreRow(const Win07cData& d);
// `win07c_init(slot)` and the entry: the chosen slot, then Loading.
void win07c_init(app::App& app, int slot);
// A tap on card row n (1-based): the placement request for the chosen slot.
void chooseListCard(app::App& app, int n);
// `setArmyCallback`: the placement applied to the slot and the list.
void setArmyCallback(app::App& app);

} // namespace legacy
