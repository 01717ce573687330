#pragma once
// `gui14`: the card level-up screen on `shengjiScene` (layout "Gui14", strip cells
// "Gui_jinhualist"). The target comes from the card list's target pick, the materials from its
// material mode; the feed (`Card.strengthen`, 10001) plays "Effect_050" and "Effect_051" while the
// request travels, and its reply, held until the effect ends, rolls the exp bar over once per level
// gained with the "Upgrade_done" badge.

#include <string_view>

#include "screens/cards/card_growth_state.h"

namespace app {
class App;
}
namespace host {
class Node;
class Scene;
} // namespace host

namespace cards {

inline constexpr std::string_view kNameLabel = "nameTTF";
inline constexpr std::string_view kCardLevel = "cardlvl";
inline constexpr std::string_view kCardFrame = "barspr";
inline constexpr std::string_view kAttackType = "imgattacktype";
inline constexpr std::string_view kHpLabel = "lblHPNum";
inline constexpr std::string_view kAttackLabel = "lblAPNum";
inline constexpr std::string_view kSpeedLabel = "lblSPNum";
inline constexpr std::string_view kAddedHp = "lblAddedHPNum";
inline constexpr std::string_view kAddedAttack = "lblAddedPANum";
inline constexpr std::string_view kAddedSpeed = "lblAddedPDNum";
inline constexpr std::string_view kExpBar = "barSprite";
inline constexpr std::string_view kExpNumber = "lblExpNumPer";
inline constexpr std::string_view kNeedExp = "lblNeedExpNum";
inline constexpr std::string_view kUpgradeLevel = "upgradeLevel";
inline constexpr std::string_view kUpgradeMaxLevel = "upgradeMaxLevel";
inline constexpr std::string_view kLevelArrow = "lvlspr";
inline constexpr std::string_view kSelectionPanel = "selectionPanel";
inline constexpr std::string_view kGainedNode = "nodePanel";
inline constexpr std::string_view kGainedExp = "lblGetExpNum";
inline constexpr std::string_view kResultPanel = "resultPanel";
inline constexpr std::string_view kFeedButton = "levelUpButton";
inline constexpr std::string_view kAutoFillButton = "autoFillButton";
inline constexpr std::string_view kPickButton = "pickButton";
inline constexpr std::string_view kChangeTargetButton = "changeTargetButton";
inline constexpr std::string_view kDoneButton = "doneButton";
inline constexpr std::string_view kFirstSlot = "materialSlot1";
inline constexpr std::string_view kLevelUpMembers[] = {
    kNameLabel,       kCardLevel,   kCardFrame,          kAttackType,  kHpLabel,   kAttackLabel, kSpeedLabel,
    kAddedHp,         kAddedAttack, kAddedSpeed,         kExpBar,      kExpNumber, kNeedExp,     kUpgradeLevel,
    kUpgradeMaxLevel, kLevelArrow,  kSelectionPanel,     kGainedNode,  kGainedExp, kResultPanel, kFeedButton,
    kAutoFillButton,  kPickButton,  kChangeTargetButton, kDoneButton,  kFirstSlot, "starLight1", "starLight2",
    "starLight3",     "starLight4", "starLight5",        "starLight6", "starDim1", "starDim2",   "starDim3",
    "starDim4",       "starDim5",   "starDim6"};
inline constexpr std::string_view kStripCellLayout = "Gui_jinhualist";
inline constexpr std::string_view kStripFrame = "slotFrame";
inline constexpr std::string_view kStripCellMembers[] = {kStripFrame};
inline constexpr std::string_view kMaterialEffectLayout = "Effect_050";
inline constexpr std::string_view kCardEffectLayout = "Effect_051";
inline constexpr std::string_view kLevelBadgeLayout = "Upgrade_done";
inline constexpr int kCardEffectTag = 20000;
inline constexpr int kMaterialEffectTag = 1000;
inline constexpr int kReadySound = 19;
inline constexpr int kRollSound = 5;

// The screen for a target (`uid`), or back from the material pick (0).
void gui14_init(app::App& app, host::Scene& scene, long long uid);
// The registry's init of `shengjiScene`: the target from the opening's arguments.
void gui14Init(app::App& app, host::Scene& scene);
void gui14Module(app::App& app);

// `refreshcardsetExp`.
void refreshcardsetExp(app::App& app);
// `refreshGetExpBar`: the bar at the target's exp with the choice's added (no caller).
void refreshGetExpBar(app::App& app);
// The feed button (`TTmenuhomepageSelector11_17`) and the auto-fill (`_18`).
void feed(app::App& app, host::Node* sender);
void autoFillMaterials(app::App& app);
// The result panel's OK (`TTmenuhomepageSelector11_30`) and the tap anywhere: finished, dismissed.
void dismissResult(app::App& app);

// The running level-up scene's root layer, or null.
host::Node* levelUpRoot(app::App& app);

} // namespace cards
