#pragma once
// `win07c`: the old replace-card screen's state and logic (scene `genghuanScene`): the five slots
// of the line-up "default" above a list of the player's other cards, sorted by one of four orders
// and shown ten more at each page; a chosen card goes into the chosen slot through the line-up
// manager, and a card it displaces returns to the front of the list. Nothing loads the module.

#include <array>
#include <string_view>
#include <vector>

#include "app/open_screen.h"
#include "data/card_legacy.h"
#include "host/engine/geometry.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace legacy {

inline constexpr std::string_view kReplaceCardModule = "win07c";

enum class CardSortCondition : int { kLevelH2L = 0, kLevelL2H = 1, kQualityH2L = 2, kQualityL2H = 3 };
// Our labels of the four orders and of the show-more row.
inline constexpr std::string_view CardSortConditionString[] = {"等级从高到低", "等级从低到高", "品质从高到低",
                                                               "品质从低到高"};
inline constexpr std::string_view kClickShowMore = "点击显示更多";
inline constexpr int kLineupSize = 40;

// `win07c_init(slot)` handed to `genghuanScene`.
struct ReplaceCardArguments {
    int slot = 1;
};
inline constexpr app::ScreenKey<ReplaceCardArguments> kReplaceCardScene{"genghuanScene"};
inline constexpr std::string_view kReplaceCardRowLayout = "Cell07a";
// clang-format off
inline constexpr std::string_view kReplaceCardMembers[] = {
    "lblCount", "lblSort", "btnSort", "nodList",
    "nodSlot1", "btnSlot1", "imgQuality1", "imgProf1", "imgLevelBg1", "lblLevel1",
    "nodSlot2", "btnSlot2", "imgQuality2", "imgProf2", "imgLevelBg2", "lblLevel2",
    "nodSlot3", "btnSlot3", "imgQuality3", "imgProf3", "imgLevelBg3", "lblLevel3",
    "nodSlot4", "btnSlot4", "imgQuality4", "imgProf4", "imgLevelBg4", "lblLevel4",
    "nodSlot5", "btnSlot5", "imgQuality5", "imgProf5", "imgLevelBg5", "lblLevel5"};
inline constexpr std::string_view kReplaceCardHandlers[] = {
    "menuhomepageSelector07_06", "menuhomepageSelector07_57", "menuhomepageSelector07_58",
    "menuhomepageSelector07_59", "menuhomepageSelector07_60", "menuhomepageSelector07_61"};
inline constexpr std::string_view kReplaceCardRowMembers[] = {
    "btnAvatar", "imgQuality", "imgLock", "lblName", "lblLevel", "lblBetter", "imgStar1", "imgStar2", "imgStar3",
    "imgStar4", "imgStar5", "imgStar6", "pnlMenu", "btnPick", "pnlStats", "lblStats", "imgSelected", "imgNew",
    "imgMax"};
// clang-format on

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
// The registry's init of `genghuanScene`: `win07c_init` on the scene (slot 1 when none handed):
// the buttons bound, the list view, the touch layer, then the entry (Loading, the bar, the raise
// at once and the list).
void genghuanSceneInit(app::App& app, host::Scene& scene);
void win07c_init(app::App& app, host::Scene& scene, int slot);
// The bar: each slot's picture at full opacity or none, its quality frame and level.
void refreshReplaceBar(app::App& app);
// The list view rebuilt: the shown cards, then the show-more row while more are held.
void rebuildReplaceList(app::App& app);
// The show-more row's tap: one more page, the list rebuilt.
void showMoreTapped(app::App& app);
// The touch layer: a touch on a slot's button chooses it and starts the 1 s long press; moving or
// lifting cancels it. The slot-button tap after a long press does nothing; otherwise the raise
// moves to the chosen slot.
bool replaceTouchBegan(app::App& app, host::Vec2 world);
void replaceTouchStopped(app::App& app);
void replaceSlotTap(app::App& app);

// `win07c_init(slot)` and the entry: the chosen slot, then Loading.
void win07c_init(app::App& app, int slot);
// A tap on card row n (1-based): the placement request for the chosen slot, then the bar.
void chooseListCard(app::App& app, int n);
// `setArmyCallback`: the placement applied to the slot and the list (the line-up manager's answer
// to a placement this screen asked for runs it; other placements leave the screen alone).
void setArmyCallback(app::App& app);
// `setArmyPosCallback`: the bar refreshed (the line-up manager calls it when slots moved).
void setArmyPosCallback(app::App& app);

} // namespace legacy
