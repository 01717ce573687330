#pragma once
// `win07e`: the old strengthen screen on `strengthScene` (layout "GUIWindow07e", the rise
// layout "GUIWindow07e01" and the success banner "GUIWindow07e02"). It raises the main card's
// strengthen level by one per request, or all open levels at once after a question when more
// than ten are open; the card's change comes back through the legacy card manager.

#include <string_view>

#include "app/open_screen.h"
#include "data/card_legacy.h"

namespace app {
class App;
}
namespace host {
class Node;
class Scene;
} // namespace host

namespace legacy {

// The main card's unit id handed to the old growth screens (0 keeps the last visit's card).
struct OldCardArguments {
    long long uid = 0;
};
inline constexpr std::string_view kStrengthenModule = "win07e";
inline constexpr app::ScreenKey<OldCardArguments> kStrengthScene{"strengthScene"};
// The refine screen's key: the two screens hand the main card to each other.
inline constexpr app::ScreenKey<OldCardArguments> kBetterScene{"betterScene"};
inline constexpr std::string_view kStrengthenMembers[] = {
    "lblHaveMoney", "lblHaveGold",    "lblCostMoney", "lblSuccessRate",    "lblLevelPerNum",   "lblStrength",
    "lblHp",        "lblAtk",         "lblDef",       "lblAddedHp",        "lblAddedAtk",      "lblAddedDef",
    "imgName",      "imgAvatar",      "pnlMainCard",  "pnlNoMainCard",     "pnlHaveOneKey",    "pnlNoOneKey",
    "pnlSwitchBtn", "pnlSuccessTips", "btnStrength",  "btnOneKeyStrength", "btnSingleStrength"};
inline constexpr std::string_view kStrengthenHandlers[] = {"menuhomepageSelector07_110", "menuhomepageSelector07_23",
                                                           "menuhomepageSelector07_24", "menuhomepageSelector07_26"};

struct Win07eData {
    data::OlderCardRecord currCard; // UID 0 or absent: no main card
    double haveMoney = 0;
    double haveGold = 0;
    double costMoney = 0;
    double successRate = 1;
    double nextLevel = 0;
    int oneKeyStrengthCount = 10;
    int oneKeyStrengthLevel = 0;
    double addedHp = 0, addedAtk = 0, addedDef = 0;
    bool isShowAddedValues = false;
};

void win07eModule(app::App& app);
Win07eData& win07eData(app::App& app);
// The registry's init of `strengthScene`: `win07e_init` with the handed card.
void strengthSceneInit(app::App& app, host::Scene& scene);
void win07e_init(app::App& app, host::Scene& scene, long long uid = 0);

void strengthenOnce(app::App& app);   // `menuhomepageSelector07_23`
void strengthenOneKey(app::App& app); // `menuhomepageSelector07_24`
void onKeyConfirm(app::App& app, int tag);

} // namespace legacy
