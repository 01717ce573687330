#pragma once
// Sweeping cleared stages from the stage list: the sweep panel in the detail card, the single and
// ten-times sweeps with their checks, the cost confirmation for missing free sweeps (module
// `gui0401`, also used by the world map's elite sweep) and the sweep replies, which lead straight
// to the result screen.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/player_store.h"
#include "data/value.h"
#include "host/engine/node.h"
#include "screens/campaign/card_capacity_popup.h"
#include "screens/campaign/campaign_entries.h"
#include "ui/popup_layer.h"

namespace app {
class App;
}
namespace host {
class MenuItem;
}

namespace campaign {

// Layout "Gui04.3": the sweep panel.
inline constexpr std::string_view kSweepPanelLayout = "Gui04.3";
inline constexpr std::string_view kSweepCaption = "caption";
inline constexpr std::string_view kSweepCount = "countLabel";
inline constexpr std::string_view kSweepOnce = "sweepOnce";
inline constexpr std::string_view kSweepTen = "sweepTen";
inline constexpr std::string_view kSweepPanelMembers[] = {kSweepCaption, kSweepCount, kSweepOnce, kSweepTen};
// Layouts "popSweepCost" and "popSweepRecharge": a text and two buttons (close; confirm).
// The cost pop-up is "popSweepCost" (kSweepCostLayout, card_capacity_popup.h).
inline constexpr std::string_view kSweepRechargeLayout = "popSweepRecharge";
inline constexpr std::string_view kPopText = "textLabel";
inline constexpr std::string_view kPopMenu = "menu";
inline constexpr std::string_view kPopClose = "firstButton";
inline constexpr std::string_view kPopConfirm = "secondButton";
inline constexpr std::string_view kSweepPopMembers[] = {kPopText, kPopMenu, kPopClose, kPopConfirm};

inline constexpr int kSweepPanelTag = 100;
inline constexpr int kSweepPanelDepth = 20;
inline constexpr int kPopupTag = 998;
inline constexpr long long kGoldPerTicket = 2;

inline constexpr std::string_view kNotClearedTip = "未通关，无法扫荡";
inline constexpr std::string_view kThreeStarsTip = "三星通关才能扫荡";
inline constexpr std::string_view kRechargeText = "啊哦！您的钻石数量不足了呦！";

// The fields of a sweep reply the client reads; the whole reply is merged into the player store.
struct SweepResult {
    static constexpr std::string_view kJsonName = "sweep";
    std::optional<long long> missionInfo;
    std::optional<long long> missionSweepNum;
    app::WaveRewards missionBonusInfo;
    app::FlatRewards missionEndBonusInfo;
    app::WaveRewards missionEssenceBonusInfo;
    app::FlatRewards missionEssenceEndBonusInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionInfo", s.missionInfo);
        v("missionSweepNum", s.missionSweepNum);
        v("missionBonusInfo", s.missionBonusInfo);
        v("missionEndBonusInfo", s.missionEndBonusInfo);
        v("missionEssenceBonusInfo", s.missionEssenceBonusInfo);
        v("missionEssenceEndBonusInfo", s.missionEssenceEndBonusInfo);
    }
};
struct SweepReply {
    SweepResult fields;
    data::StoreUpdate update;
    static data::Result<SweepReply> fromJsonValue(const nlohmann::json& v, const std::string& path);
};

// 22006 (single) and 22007 (ten times): "c=Mission&m=sweep&params={missionCode:..,friendId:0,tenFlag:..}".
struct SweepOnce {
    static constexpr app::RequestCode code{22, 6};
    using Reply = SweepReply;
    long long missionCode = 0;
    app::GameCall call() const;
};
struct SweepTenTimes {
    static constexpr app::RequestCode code{22, 7};
    using Reply = SweepReply;
    long long missionCode = 0;
    app::GameCall call() const;
};
// 22008 (handler 8): the rewards again, then the sweep again by its kind. No request carries it.
struct SweepRewardsAgain {
    static constexpr app::RequestCode code{22, 8};
    using Reply = SweepReply;
    long long missionCode = 0;
    app::GameCall call() const;
};
// What the cost pop-up was opened for.
struct SweepCostState {
    int sweepType = 1; // 1 stage sweep, 2 elite sweep
    int sweepNum = 1;  // 1 or 10
    long long curGkID = 0;
    long long curNeedCost = 0;
    host::WeakNodePtr popup;
};

// Gold for the missing free sweeps: 2 a missing ticket (a negative count counts as none).
long long sweepCost(int sweepNum, std::optional<long long> tickets);

void TTmenuhomepageSelector03_011(app::App& app, int tag, host::MenuItem* button);
void TTmenuhomepageSelector03_012(app::App& app, host::MenuItem* button);
void TTmenuhomepageSelector03_013(app::App& app, host::MenuItem* button);
void popSweepCostDiamond(app::App& app, int sweepType, int sweepNum, long long code);

void stageSweepModule(app::App& app);
// Module `gui0401`, loaded on first use: the cost pop-up's entry point (`popSweepCostDiamond`),
// which the world map's elite page calls too.
void gui0401Module(app::App& app);

} // namespace campaign
