#pragma once
// The world boss screen's windows, each in its pop-up slot (tag 417 on the running scene, one at a
// time): the attack's drops (`worldBossDropReward`), the boss's end (`worldBossEndReward`), the
// rank brackets (`worldBossRankReward`), the special cards (`worldBossSpecialCard`) and the alert.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/record.h"
#include "host/engine/node.h"
#include "screens/boss/boss_rules.h"

namespace app {
class App;
}

namespace boss {

inline constexpr std::string_view kContent = "content"; // the window's content node
inline constexpr std::string_view kListHolder = "listHolder";
// The reward list views of the drop and end windows.
inline constexpr int kRewardListTag = 100;
inline constexpr std::string_view kAlertText = "alertText";
inline constexpr std::string_view kEndHurt = "endHurt";
inline constexpr std::string_view kEndRank = "endRank";
inline constexpr std::string_view kEndKiller = "endKiller";
inline constexpr std::string_view kEndBoss = "endBoss";
inline constexpr std::string_view kCellName = "cellName";
inline constexpr std::string_view kCellIcon = "cellIcon";
inline constexpr std::string_view kShopButton = "shopButton";
inline constexpr std::string_view kFormationButton = "formationButton";
// The drop window's OK, stored under this name on the window (the shared pop-up's layout names it
// by nothing, and its action here is the window's own).
inline constexpr std::string_view kDropOk = "dropOkButton";
inline constexpr std::string_view kAlertMembers[] = {kAlertText};
inline constexpr std::string_view kEndMembers[] = {kListHolder, kEndHurt, kEndRank, kEndKiller, kEndBoss};
inline constexpr std::string_view kListMembers[] = {kListHolder};
inline constexpr std::string_view kCell1Members[] = {kCellName, kCellIcon, kShopButton, kFormationButton};
inline constexpr std::string_view kCell2Members[] = {kCellName, kCellIcon};

// Adds the cover (black at `alpha`, swallowing touches at -128, tag 417) with the layout; null
// when the slot is taken or the layout does not build. `grow`: the layout pops in over 0.2 s.
host::NodePtr openSlotWindow(app::App& app, const std::string& layout, int alpha, bool grow);

void dropRewardInit(app::App& app, const std::vector<RewardEntry>& bonus);
// The end window's init. The end is final: a window in the slot is closed first, so that the end
// window is always built.
void rankRewardInit(app::App& app, const data::Record* bossRow, const EndResult& result);
// The rank window's init.
void rankRewardInit(app::App& app, const data::Record* bossRow);
void specialCardInit(app::App& app, const std::vector<long long>& families);

// The window records: their nodes while open (the cover is `touchLayer`, the layout the window's
// own layer, `uiLayer` the layout's content) and what each shows.
struct WorldBossDropReward {
    host::WeakNodePtr touchLayer;
    host::WeakNodePtr dropRewardLayer;
    host::WeakNodePtr uiLayer;
    std::vector<RewardEntry> drops;
};
struct WorldBossEndReward {
    host::WeakNodePtr touchLayer;
    host::WeakNodePtr endRewardLayer;
    host::WeakNodePtr uiLayer;
    host::WeakNodePtr rewardListView;
    std::vector<RewardEntry> endRewards;
};
struct WorldBossRankReward {
    host::WeakNodePtr touchLayer;
    host::WeakNodePtr rankRewardLayer;
    host::WeakNodePtr rewardListView;
    long long rankBossType = 1; // kept from the last boss row that named one
};
struct WorldBossSpecialCard {
    host::WeakNodePtr touchLayer;
    host::WeakNodePtr specialCardLayer;
    std::vector<std::pair<long long, FamilyState>> specialCardData;
};

// What the windows keep for the run.
struct BossWindowsState {
    WorldBossDropReward worldBossDropReward;
    WorldBossEndReward worldBossEndReward;
    WorldBossRankReward worldBossRankReward;
    WorldBossSpecialCard worldBossSpecialCard;
};
BossWindowsState& bossWindows(app::App& app);

void worldBossDropRewardModule(app::App& app);
void worldBossEndRewardModule(app::App& app);
void worldBossRankRewardModule(app::App& app);
void worldBossSpecialCardModule(app::App& app);

} // namespace boss
