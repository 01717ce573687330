#pragma once
// The gem screens of module `stoneMain`: the inlay screen (`StoneMainScene`, "Stone_main") for
// one line-up position's six slots, the compose pop-up (`stoneMerge`, "Stone_merge") over either
// gem screen, and the recipe screen (`StoneRecipeScene`, "Stone_Recipe"). Slot 60's handlers
// answer the pop-up's requests over both screens: the recipe screen is reached only through the
// inlay screen, whose module registers them.

#include <optional>
#include <string_view>
#include <vector>

#include "data/card_view.h"
#include "data/player_store_records.h"
#include "data/record.h"
#include "host/engine/node.h"
#include "screens/gear/stone_common.h"

namespace app {
class App;
}

namespace host {
class Scene;
}

namespace gear {

inline constexpr int kStoneSlot = 60;
inline constexpr std::string_view kStoneMainKey = "StoneMainScene";
inline constexpr std::string_view kStoneRecipeKey = "StoneRecipeScene";
inline constexpr std::string_view kStoneIconLayout = "Stone_icon";
inline constexpr std::string_view kStoneDetailsLayout = "Stone_details";
inline constexpr std::string_view kStoneMergeLayout = "Stone_merge";
inline constexpr std::string_view kStoneAlertLayout = "Stone_Alert";
inline constexpr int kStonePopupTag = 417;
inline constexpr int kStoneGuideLevel = 20;
inline constexpr const char* kStoneGuide = "baoshi_yindao";

inline constexpr const char* kStoneGoBackHandler = "TTmenuStoneSelector_goback";
inline constexpr const char* kStoneScrollHandler = "TTmenuStoneSelector_stoneScroll";
inline constexpr const char* kSelStoneBoxHandler = "TTmenuStoneSelector_selStoneBox";
inline constexpr const char* kSelStoneHandler = "TTmenuStoneSelector_selStone";
inline constexpr const char* kStoneLevelupHandler = "TTmenuStoneSelector_stoneLevelup";
inline constexpr const char* kStoneMergeHandler = "TTmenuStoneSelector_stoneMerge";
inline constexpr const char* kMergeBackHandler = "TTmenuStoneMergeSelector_back";
inline constexpr const char* kMergeHandler = "TTmenuStoneMergeSelector_merge";
inline constexpr const char* kAllMergeHandler = "TTmenuStoneMergeSelector_allMerge";
inline constexpr const char* kMergeStoneHandler = "TTmenuStoneMergeSelector_stone";
inline constexpr const char* kRecipeGoBackHandler = "TTmenuStoneRecipeSelector_goback";
inline constexpr const char* kSelPageHandler = "TTmenuStoneRecipeSelector_selPage";
inline constexpr const char* kAlertHandler = "TTmenuStoneRecipeSelector_Alert";
inline constexpr const char* kAlertCloseHandler = "TTmenuStoneRecipeSelector_AlertClose";

// Members the guide's holes and the tests reach.
inline constexpr std::string_view kGemSlot1 = "gemSlot1";
inline constexpr std::string_view kInlayButton = "inlayButton";
inline constexpr std::string_view kStoneMainMembers[] = {kGemSlot1, kInlayButton};
inline constexpr std::string_view kRecipePage1 = "recipePage1";
inline constexpr std::string_view kStoneRecipeMembers[] = {kRecipePage1};

// Handed to either gem screen: the card and its line-up position 1 to 4.
struct StoneSceneArguments {
    data::CardView card;
    long long position = 0;
};
inline constexpr app::ScreenKey<StoneSceneArguments> kStoneMainScene{"StoneMainScene"};
inline constexpr app::ScreenKey<StoneSceneArguments> kStoneRecipeScene{"StoneRecipeScene"};

// `StoneMainScene`'s state, kept from one visit to the next.
struct StoneMainScene {
    std::optional<data::CardView> card;
    long long position = 0;
    std::vector<data::HeldStone> positionStones;
    long long slot = 1;
    std::map<long long, data::HeldStone> slotStones;
    // The selected socket, 1 to 4.
    long long socket = 1;
    PanelMode mode = PanelMode::Inlay;
    std::optional<data::Record> chainRow;
    LevelupPanel panel;
    host::WeakNodePtr topNode;
    host::WeakNodePtr detailNode;
};

// `stoneMerge`: the open pop-up and its chain.
struct StoneMerge {
    host::WeakNodePtr touchLayer;
    host::WeakNodePtr mergeLayer;
    host::WeakNodePtr listView;
    std::vector<long long> stoneList;
    long long socket = 0;
    long long target = 0;
    int shortage = kShortNone;
};

// `StoneRecipeScene`: the card and position to hand back, the page on show.
struct StoneRecipeScene {
    std::optional<data::CardView> card;
    long long position = 0;
    long long page = 0;
    std::array<std::vector<long long>, 3> stoneSubTypeData;
    host::WeakNodePtr topNode;
    host::WeakNodePtr stoneAlert;
    // The explanation's scroll view while the pop-up is open.
    host::WeakNodePtr scrollView;
};

void stoneMainModule(app::App& app);
void StoneMainScene_Init(app::App& app, host::Scene& scene);
void StoneRecipeScene_init(app::App& app, host::Scene& scene);

// Button handlers, callable by the code (no sender: no sound).
void TTmenuStoneSelector_selStoneBox(app::App& app, long long slot, host::Node* sender);
void TTmenuStoneSelector_selStone(app::App& app, long long socket, host::Node* sender);
void TTmenuStoneSelector_stoneLevelup(app::App& app);
void TTmenuStoneSelector_stoneMerge(app::App& app, long long code);
void stoneMerge_init(app::App& app, long long code, long long socket);
void refreshMergeData(app::App& app);
void TTmenuStoneMergeSelector_stone(app::App& app, long long code);
void TTmenuStoneMergeSelector_merge(app::App& app, bool all);
void TTmenuStoneMergeSelector_back(app::App& app);
// A chain cell tapped, from 0: an earlier one cuts the chain after it.
void tapChainCell(app::App& app, std::size_t index);
void TTmenuStoneRecipeSelector_selPage(app::App& app, long long page, host::Node* sender);
// A recipe cell of a row 1 to 3, from 0.
void tapRecipeCell(app::App& app, int row, std::size_t index);

} // namespace gear
