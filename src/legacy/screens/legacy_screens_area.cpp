/*
 * Gathers the earlier screens into three constant tables and hands them out as one area. A screen
 * row ties a scene key to its layout, init function, module name and bound names; a module row
 * ties such a name to the function that sets the module up. For example, "friendScene" names
 * "win03b", and the module table maps that to win03bModule. Windows that push their own scene,
 * such as win03d, have no screen row, only a module row and a layout row. The tables are kept
 * sorted, so a new row goes in its sorted place and not at the end.
 */
#include "legacy/screens/legacy_screens_area.h"

#include "legacy/screens/add_friend.h"
#include "legacy/screens/card_picker.h"
#include "legacy/screens/card_piece_popup.h"
#include "legacy/screens/defeat.h"
#include "legacy/screens/earlier_friends.h"
#include "legacy/screens/formation_array.h"
#include "legacy/screens/formation_screen.h"
#include "legacy/screens/friend_info.h"
#include "legacy/screens/new_card.h"
#include "legacy/screens/old_aptitude.h"
#include "legacy/screens/old_batch_aptitude.h"
#include "legacy/screens/old_batch_swallow.h"
#include "legacy/screens/old_evolution.h"
#include "legacy/screens/old_fate.h"
#include "legacy/screens/old_item_bag.h"
#include "legacy/screens/old_level_up.h"
#include "legacy/screens/old_lineup.h"
#include "legacy/screens/old_refine.h"
#include "legacy/screens/old_replace_card.h"
#include "legacy/screens/old_skill_item.h"
#include "legacy/screens/old_skill_reroll.h"
#include "legacy/screens/old_soul.h"
#include "legacy/screens/old_strengthen.h"
#include "legacy/screens/old_swallow.h"
#include "legacy/screens/old_treasure.h"
#include "legacy/screens/old_treasure_batch.h"
#include "legacy/screens/older_card_list.h"
#include "legacy/screens/stage_map.h"
#include "legacy/screens/support_list.h"
#include "legacy/screens/victory.h"

namespace legacy {

namespace {

// Sorted by key. The friend list's init is one nothing in the game reaches; the rows without an
// init are earlier windows not built.
constexpr app::ScreenEntry kScreens[] = {
    {.key = "PVPcombatScene", .layout = "GUIWindow06f"},
    {.key = "advanceScene",
     .layout = "GUIWindow07g",
     .init = advanceSceneInit,
     .module = kEvolutionModule,
     .members = kEvolutionMembers,
     .handlers = kEvolutionHandlers},
    // The re-roll screens' keys have no layout: switching to them does nothing.
    {.key = "batchXiLianScene", .init = batchXiLianSceneInit, .module = kBatchAptitudeModule},
    {.key = "battlefield", .layout = "GUIWindow14c"},
    {.key = "betterScene",
     .layout = "GUIWindow07f",
     .init = betterSceneInit,
     .module = kRefineModule,
     .members = kRefineMembers,
     .handlers = kRefineHandlers},
    {.key = kOldItemBagScene,
     .layout = "Gui17",
     .slot = 44,
     .init = gui17_init,
     .module = kOldItemBagModule,
     .members = kOldItemBagMembers,
     .handlers = kOldItemBagHandlers},
    {.key = "chatScene", .layout = "GUIWindow13b"},
    {.key = "chooseCard", .layout = "GUIWindow01h"},
    {.key = "choukaScene", .layout = "GUIWindow11d"},
    {.key = "combatScene2", .layout = "GUIWindow06d"},
    {.key = "excitingactivities", .layout = "GUIWindow14f"},
    {.key = "friendScene",
     .layout = "GUIWindow03b",
     .init = win03b_init,
     .module = "win03b",
     .members = kEarlierFriendsMembers},
    {.key = "genghuanScene",
     .layout = "GUIWindow07c",
     .init = genghuanSceneInit,
     .module = kReplaceCardModule,
     .members = kReplaceCardMembers,
     .handlers = kReplaceCardHandlers},
    {.key = "jingJiSence", .layout = "GUIWindow09d"},
    {.key = "linghunScene",
     .layout = "Gui24",
     .init = linghunSceneInit,
     .module = kOldSoulModule,
     .members = kOldSoulMembers,
     .handlers = kOldSoulHandlers},
    {.key = "loseScene", .layout = "GUIWindow06b"},
    {.key = "messageScene", .layout = "GUIWindow13a"},
    {.key = kStageMapScene,
     .layout = "GUIWindow04b",
     .init = qujingSceneInit,
     .module = kStageMapModule,
     .members = kStageMapMembers},
    {.key = "shopScene2", .layout = "GUIWindow11e"},
    {.key = "skillXiLianScene", .init = skillXiLianSceneInit, .module = kSkillRerollModule},
    {.key = "strengthScene",
     .layout = "GUIWindow07e",
     .init = strengthSceneInit,
     .module = kStrengthenModule,
     .members = kStrengthenMembers,
     .handlers = kStrengthenHandlers},
    {.key = "taskScene", .layout = "GUIWindow02c"},
    {.key = "winScene", .layout = "GUIWindow06a"},
    {.key = "xilianScene", .init = xilianSceneInit, .module = kAptitudeModule},
    {.key = "yuanfenScene",
     .layout = "Gui19",
     .slot = 12,
     .init = yuanfenSceneInit,
     .module = kOldFateModule,
     .members = kOldFateMembers,
     .handlers = kOldFateHandlers},
    {.key = "zhenfaListence", .layout = "GUIWindow05c"},
    {.key = "zhenfajinjieSence", .layout = "GUIWindow05b"},
    {.key = "zhengrongScene",
     .layout = "GUIWindow07b",
     .init = zhengrongSceneInit,
     .module = kLineupModule,
     .members = kLineupMembers,
     .handlers = kLineupHandlers},
    {.key = kEarlierFormationScene,
     .layout = "GUIWindow05a",
     .init = zhenxingSceneInit,
     .module = kEarlierFormationModule,
     .members = kEarlierFormationMembers},
    {.key = "zhenyingScene", .layout = "GUIWindow02b"},
};

// Sorted by name.
// clang-format off
constexpr app::ModuleEntry kModules[] = {
    {"gui1202", gui1202Module},
    {"gui1301", gui1301Module},
    {"gui17", gui17Module},
    {"gui19", gui19Module},
    {"gui24", gui24Module},
    {"gui_cardPiece", guiCardPieceModule},
    {"win03a", win03aModule},
    {"win03b", win03bModule},
    {"win03c", win03cModule},
    {"win03d", win03dModule},
    {"win04b", win04bScreenModule},
    {"win05a", win05aModule},
    {"win05b", win05bModule},
    {"win05c", win05cModule},
    {"win06a", win06aModule},
    {"win06b", win06bModule},
    {"win06e", win06eModule},
    {"win07a", win07aModule},
    {"win07b", win07bModule},
    {"win07c", win07cModule},
    {"win07d", win07dModule},
    {"win07e", win07eModule},
    {"win07f", win07fModule},
    {"win07g", win07gModule},
    {"win07h", win07hModule},
    {"win07i", win07iModule},
    {"win07j", win07jModule},
    {"win07k", win07kModule},
    {"win07l", win07lModule},
    {"win07m", win07mModule},
    {"win07n", win07nModule},
    {"win07o", win07oModule},
};
// clang-format on

// Sorted by layout: the screens' own layouts and rows, and their parts of layouts they share with
// a current screen (the picker binds two names on the bag layout, the old level-up its own).
// clang-format off
constexpr app::LayoutMembers kLayouts[] = {
    {kFriendRowLayout, kFriendRowMembers},
    {kRequestRowLayout, kRequestRowMembers},
    {kRecommendRowLayout, kRecommendRowMembers},
    {kFriendCardLayout, kFriendCardMembers},
    {kGiftRowLayout, kGiftRowMembers},
    {kGiftContentsLayout, kGiftContentsMembers},
    {kFormationCellLayout, kFormationCellMembers},
    {kFormationSkillRowLayout, kFormationSkillRowMembers},
    {kReplaceCardRowLayout, kReplaceCardRowMembers},
    {kOldLevelUpRow, kOldLevelUpRowMembers},
    {kLineupCellLayout, kLineupCellMembers, kLineupCellHandlers},
    {"Cell07L", kEvolutionInfoMembers, kEvolutionInfoHandlers},
    {kAptitudeChangeLayout, kAptitudeChangeMembers},
    {kSkillItemCell, kSkillItemCellMembers},
    {"Cell08a", kEvolutionResultMembers},
    {"GUI13", kPickerMembers, kPickerHandlers},
    {kAddFriendLayout, kAddFriendMembers},
    {kFriendInfoLayout, kFriendInfoMembers},
    {kGiftPanelLayout, kGiftPanelMembers},
    {kFormationUpgradeLayout, kFormationUpgradeMembers},
    {kFormationSkillsLayout, kFormationSkillsMembers},
    {kVictoryLayout, kVictoryMembers, kVictoryHandlers},
    {kDefeatLayout, kDefeatMembers, kDefeatHandlers},
    {kVictoryLevelUpLayout, kVictoryLevelUpMembers, kVictoryLevelUpHandlers},
    {kNewCardLayout, kNewCardMembers},
    {kAptitudeLayout, kAptitudeMembers, kAptitudeHandlers},
    {kBatchAptitudeLayout, kBatchAptitudeMembers, kBatchAptitudeHandlers},
    {kSkillRerollLayout, kSkillRerollMembers, kSkillRerollHandlers},
    {kConfirmStubLayout, kConfirmStubMembers, kConfirmStubHandlers},
    {kBatchSwallowLayout, kBatchSwallowMembers, kBatchSwallowHandlers},
    {kSkillItemLayout, kSkillItemMembers, kSkillItemHandlers},
    {kTreasureLayout, kTreasureMembers, kTreasureHandlers},
    {kTreasureBatchLayout, kTreasureBatchMembers, kTreasureBatchHandlers},
    {kSwallowLayout, kSwallowMembers, kSwallowHandlers},
    {kPickerCellLayout, kPickerCellMembers},
    {kOldLevelUpLayout, kOldLevelUpMembers, kOldLevelUpHandlers},
    {kOldItemTileLayout, kOldItemTileMembers, kOldItemTileHandlers},
    {kPieceDetailsLayout, kPieceDetailsMembers, kPieceDetailsHandlers},
    {kPieceStageCellLayout, kPieceStageCellMembers, kPieceStageCellHandlers},
    {kActRowLayout, kActRowMembers},
};
// clang-format on

} // namespace

// The order of the braces is fixed: area name, screens, modules, layouts. The tables are constexpr
// at namespace scope and so live for the whole program, which keeps a view of them valid after
// this returns. Sorting is by character code: capitals come before small letters, so
// "PVPcombatScene" stands ahead of "advanceScene", and digits before the underscore, so "gui24"
// stands ahead of "gui_cardPiece". Screen rows name their fields, which must follow the order of
// declaration in the struct; a field left out keeps its default, as the init does in rows that
// give only a key and a layout.
app::ScreenArea legacyScreensArea()
{
    return {"legacyScreens", kScreens, kModules, kLayouts};
}

} // namespace legacy
