#pragma once
// `win07f`: the old refine screen on `betterScene` (layout "GUIWindow07f"). It raises the main
// card's refine level by one per request, paid with money (shown as a 50 % chance) or gold; the
// answer tells success, no change or a drop by the card's new refine level.

#include <string_view>

#include "data/card_legacy.h"
#include "legacy/screens/old_strengthen.h"

namespace legacy {

struct Unit;
class OldView;

inline constexpr std::string_view kRefineModule = "win07f";
inline constexpr std::string_view kRefineMembers[] = {
    "lblHaveMoney", "lblHaveGold",    "lblCostMoney",  "lblLevelPerNum", "lblStrength", "lblHp",
    "lblAtk",       "lblDef",         "lblAddedHp",    "lblAddedAtk",    "lblAddedDef", "imgName",
    "imgAvatar",    "pnlMainCard",    "pnlNoMainCard", "pnlSuccessTips", "lblBetter",   "lblMoneySuccessRate",
    "lblCostGold",  "btnMoneyBetter", "btnGoldBetter", "pnlFailTips"};
inline constexpr std::string_view kRefineHandlers[] = {"menuhomepageSelector07_110", "menuhomepageSelector07_25",
                                                       "menuhomepageSelector07_85", "menuhomepageSelector07_86"};
// Our wording of the two failure texts (their string keys have no lookup in this client).
inline constexpr std::string_view kBetterLevelDecress = "精炼失败，精炼等级下降";
inline constexpr std::string_view kBetterLevelUnchange = "精炼失败，精炼等级不变";

struct Win07fData {
    data::OlderCardRecord currCard;
    double haveMoney = 0;
    double haveGold = 0;
    double costMoney = 0;
    double costGold = 0;
    double moneySuccessRate = 0.5;
    double prevLevel = 0;
    double addedHp = 0, addedAtk = 0, addedDef = 0;
    bool isShowAddedValues = false;
};

void win07fModule(app::App& app);
Win07fData& win07fData(app::App& app);
void betterSceneInit(app::App& app, host::Scene& scene);
void win07f_init(app::App& app, host::Scene& scene, long long uid = 0);
// `menuhomepageSelector07_85` (money) and `_86` (gold).
void refine(app::App& app, bool withGold);
// `betterCardCallback` of this screen; the refine level is the unit's `XiaoQiangHua` when it
// carries one, else one above the card's.
void betterCardCallback(app::App& app, const Unit& unit, const OldView& old);

} // namespace legacy
