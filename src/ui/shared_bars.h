#pragma once
// The shared top and bottom bars: built once, kept alive and moved from screen to screen. A screen
// layer that carries them has a child 1 (top area, the top bar goes there as tag 0 at (160, 465))
// and a child 3 (bottom area, the bottom bar as tag 0 at (0, 0)).
//
// Each attach of the bottom bar resets the tap guard of its navigation actions, so that one tap
// per attach is acted upon.

#include <functional>
#include <optional>
#include <span>
#include <string>

#include <vector>

#include <nlohmann/json.hpp>

#include "host/engine/node.h"
#include "ui/announcement_ticker.h"
#include "ui/notice_list.h"
#include "ui/shop_badge.h"

namespace ui {

inline constexpr const char* kTopBarLayout = "Gui01.2";
inline constexpr const char* kBottomBarLayout = "Gui01.1";
inline constexpr int kTopAreaTag = 1;
inline constexpr int kBottomAreaTag = 3;
inline constexpr int kPowerChangeTag = 99;
inline constexpr int kBottomEntries = 6;
// The top bar's buttons by their tags from its root: the player's panel, the stamina purchase, the
// get-stronger window and the attribute description. The layout sweep checks them.
inline constexpr int kTopPlayerInfoPath[] = {2, 3};
inline constexpr int kTopBuyPowerPath[] = {2, 4};
inline constexpr int kTopStrengthenPath[] = {2, 6};
inline constexpr int kTopAttributesPath[] = {80, 5};
// The bottom bar's paths of tags from its root: the menu of its entries 1..6 and the holder of
// their pictures, tagged alike. The layout sweep checks both, with every entry under them.
inline constexpr int kBottomMenuPath[] = {0, 1};
inline constexpr int kBottomPicturesPath[] = {0, 0};

// An entry's button, or its picture, on the bottom bar; null when the bar lacks it.
host::Node* bottomBarEntry(host::Node* bar, int entry);
host::Node* bottomBarPicture(host::Node* bar, int entry);

// What the bars ask of the rest of the game.
struct SharedBarsHooks {
    // A layout built with the game's binder; null when it does not build.
    std::function<host::NodePtr(const std::string& layout)> buildLayout;
    // `refreshPlayerInfo`: fills the top bar's player panel.
    std::function<void(host::Node& topBar)> refreshPlayerInfo;
    // At the first build of the top bar: the screen-message and announcement tickers.
    std::function<void(host::Node& topBar)> startTickers;
    // `MakeshopTips` (cardDrawInfo) and `MakeEquipmentTips` on the bottom bar.
    std::function<void(host::Node& bottomBar)> makeShopTips;
    std::function<void(host::Node& bottomBar)> makeEquipmentTips;
};

// The bars, the tap guard and what the bars show: the home hub's `win02aTable` fields of those
// names, kept here for the whole run (a return to the login screen rebuilds them).
struct SharedBarsState {
    host::NodePtr TopTipsCCB;
    host::NodePtr DownMenuCCB;
    double touchButtonTime = 0;
    double lasttouchButtonTime = 0;
    std::optional<nlohmann::json> msgScreenInfo;             // the screen-message ticker's text or texts
    std::vector<Announcement> msgAnnouncementInfo;           // the GM announcements
    std::optional<std::vector<Notice>> msgNoticeInfo;        // the notices; absent until a reply
    std::optional<std::vector<CardDrawRecord>> cardDrawInfo; // the last draw records; none before one
};

struct BarChoice {
    bool noTop = false;    // the second argument given: the top bar leaves this screen
    bool keepDown = false; // the third argument given: the bottom bar stays where it is
};

// `addTopAndDownCCB`.
void addTopAndDownCCB(SharedBarsState& bars, const SharedBarsHooks& hooks, host::Node& layer, BarChoice choice = {});

// `RunButtonActCallBack`: runs "active" on the bottom bar's picture of the entry (1 to 6) and
// "Untitled Timeline" on the others; with no entry or `active` false, on all six. The layer
// carries the bottom bar under its child 3.
void RunButtonActCallBack(host::Node& layer, std::optional<int> entry = std::nullopt, bool active = true);

// The bottom bar's navigation guard: records the tap time and answers whether this tap may act
// (no earlier tap since the last attach, and more than 15 s since the time before).
bool acceptBottomBarTap(SharedBarsState& bars, double nowSeconds);

} // namespace ui
