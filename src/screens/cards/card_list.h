#pragma once
// `gui13`: the shared card list on `bagScene` (layout "GUI13", rows "Gui_card_12.4" and
// "Gui_item_12.4"). The opener gives the mode (`gui13Model`); the mode decides what the list holds,
// its sort, each row's marks, what a tap does and where the back button leads. The level-up
// material mode keeps a choice of up to ten cards for the level-up screen (`gui14`).

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "screens/cards/card_growth_state.h"

namespace app {
class App;
}
namespace host {
class Node;
class Scene;
class TableView;
} // namespace host

namespace cards {

// The list's layout members.
inline constexpr std::string_view kTitleSprite = "titleSprite";
inline constexpr std::string_view kSortGroup = "sortGroup";
inline constexpr std::string_view kSortButton = "sortButton";
inline constexpr std::string_view kSortLabel = "sortLabel";
inline constexpr std::string_view kSortPicture = "sortPicture";
inline constexpr std::string_view kQuantityLabel = "quantityLabel";
inline constexpr std::string_view kCardsPanel = "cardsPanel";
inline constexpr std::string_view kCardRow1 = "cardRow1";
inline constexpr std::string_view kBottomPanel = "bottomPanel";
inline constexpr std::string_view kExpCaption = "expCaption";
inline constexpr std::string_view kLevelCaption = "levelCaption";
inline constexpr std::string_view kCountCaption = "countCaption";
inline constexpr std::string_view kExpLabel = "expLabel";
inline constexpr std::string_view kLevelLabel = "levelLabel";
inline constexpr std::string_view kCountLabel = "countLabel";
inline constexpr std::string_view kClearButton = "clearButton";
inline constexpr std::string_view kClearPicture = "clearPicture";
inline constexpr std::string_view kConfirmButton = "confirmButton";
inline constexpr std::string_view kCardListMembers[] = {
    kTitleSprite, kSortGroup,  kSortButton,  kSortLabel,   kSortPicture,  kQuantityLabel,
    kCardsPanel,  kCardRow1,   kBottomPanel, kExpCaption,  kLevelCaption, kCountCaption,
    kExpLabel,    kLevelLabel, kCountLabel,  kClearButton, kClearPicture, kConfirmButton};

// A card row ("Gui_card_12.4").
inline constexpr std::string_view kCardRowLayout = "Gui_card_12.4";
inline constexpr std::string_view kRowQualityBar = "qualityBar";
inline constexpr std::string_view kRowIcon = "iconSprite";
inline constexpr std::string_view kRowStarGroup = "starRow";
inline constexpr std::string_view kRowStarPicture = "starPicture";
inline constexpr std::string_view kRowName = "nameLabel";
inline constexpr std::string_view kRowLevel = "levelLabel";
inline constexpr std::string_view kRowStarCount = "starCountLabel";
inline constexpr std::string_view kRowPower = "powerLabel";
inline constexpr std::string_view kRowLineupMark = "lineupMark";
inline constexpr std::string_view kRowTargetMark = "targetMark";
inline constexpr std::string_view kRowNewMark = "newMark";
inline constexpr std::string_view kRowMaxMark = "maxLevelMark";
inline constexpr std::string_view kRowCheck = "checkMark";
inline constexpr std::string_view kRowBadge = "selectBadgeLabel";
inline constexpr std::string_view kRowDetail = "detailButton";
inline constexpr std::string_view kRowSelect = "selectButton";
inline constexpr std::string_view kCardRowMembers[] = {
    kRowQualityBar, kRowIcon,       kRowStarGroup, kRowStarPicture, kRowName,  kRowLevel, kRowStarCount, kRowPower,
    kRowLineupMark, kRowTargetMark, kRowNewMark,   kRowMaxMark,     kRowCheck, kRowBadge, kRowDetail,    kRowSelect,
    "star1",        "star2",        "star3",       "star4",         "star5",   "star6"};
// A soul item row ("Gui_item_12.4").
inline constexpr std::string_view kItemRowLayout = "Gui_item_12.4";
inline constexpr std::string_view kItemFrame = "itemFrame";
inline constexpr std::string_view kItemIcon = "itemIcon";
inline constexpr std::string_view kItemDesc = "descLabel";
inline constexpr std::string_view kItemRowMembers[] = {kItemFrame, kItemIcon, kRowName,
                                                       kItemDesc,  kRowLevel, kRowSelect};
// The five-star warning ("GUI_fenjietips") and its card cells ("Gui12.4").
inline constexpr std::string_view kWarningLayout = "GUI_fenjietips";
inline constexpr std::string_view kWarningText = "tipsLabel";
inline constexpr std::string_view kWarningCards = "cardsHolder";
inline constexpr std::string_view kWarningOk = "okButton";
inline constexpr std::string_view kWarningCancel = "cancelButton";
inline constexpr std::string_view kWarningMembers[] = {kWarningText, kWarningCards, kWarningOk, kWarningCancel};
inline constexpr std::string_view kNewMarkLayout = "UI_Identifer_new";

inline constexpr const char* kSelectHandler = "TTmenuhomepageSelector11_11";
inline constexpr const char* kMaterialPickHandler = "TTmenuhomepageSelector11_20";
inline constexpr double kListWidth = 318;
inline constexpr host::Size kRowSize{300, 73};
inline constexpr double kReapplyDelay = 0.2;

// The card list's opening: the mode, the opener's data (none from every live opener), the reopen
// flag (unused) and the quick-insert flag (nothing keeps the level-up screen's).
void gui13_init(app::App& app, host::Scene& scene, Gui13Model mode, std::optional<nlohmann::json> modelData,
                bool reopen, std::optional<bool> quickInsert);
// The registry's init of `bagScene`: the mode from the opening's arguments.
void gui13Init(app::App& app, host::Scene& scene);
void gui13Module(app::App& app);

// `TTmenuhomepageSelector11_11`: the tap on row `row` (from 1) in the list's mode.
void onCardSelected(app::App& app, std::size_t row);
// The level-up material mode's toggle of row `row`, without the guide's step.
void toggleMaterial(app::App& app, std::size_t row);
// The re-apply of a kept choice (the level-up screen's quick insert), by held id.
void reapplyChoice(app::App& app);
// Reloads the list view, when the list is shown.
void reloadCardList(app::App& app);
// The running list scene's view, or null.
host::TableView* cardListView(app::App& app);

// The exp of the chosen materials for the level-up target and the preview it gives.
void recomputeChoice(app::App& app);

} // namespace cards
