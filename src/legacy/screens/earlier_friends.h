#pragma once
// `win03b`: the earlier friend list on `friendScene` ("GUIWindow03b", rows "Cell03a"): friends ten
// at a time with a show-more row, selection by the head buttons, delete after a confirmation,
// chat and spar checks, and a long press that opens the friend info screen. Nothing in the game
// loads it; a test switches to `friendScene`.
//
// The earlier social store and operations the screen expects, defined nowhere in the game, are
// this module's: `getFriends` and `delSocial` are legacy world packets (see below) that the dev
// server's legacy peer answers from its fixture.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/scheduler.h"

namespace app {
class App;
}
namespace host {
class Node;
class Scene;
class TableView;
} // namespace host

namespace legacy {

inline constexpr std::string_view kEarlierFriendsModule = "win03b";
inline constexpr std::string_view kEarlierFriendsScene = "friendScene";
inline constexpr std::string_view kFriendRowLayout = "Cell03a";
inline constexpr std::string_view kFriendDeleteHandler = "menuhomepageSelector03_03";
inline constexpr std::string_view kFriendChatHandler = "menuhomepageSelector03_04";
inline constexpr std::string_view kFriendSparHandler = "menuhomepageSelector03_06";
inline constexpr std::string_view kFriendAddHandlers[] = {"menuhomepageSelector03_05", "menuhomepageSelector03_17"};
inline constexpr std::string_view kFriendHeadSelect[] = {"menuhomepageSelector03_head1",
                                                         "menuhomepageSelector03_head3"};
inline constexpr std::string_view kFriendHeadInfo = "menuhomepageSelector03_head2";
inline constexpr std::string_view kEarlierFriendsMembers[] = {"friendNum", "playerIDLabel"};
inline constexpr std::string_view kFriendRowMembers[] = {"cardLevel", "friendAttack", "friendLevel", "friendName",
                                                         "starNode",  "workKind",     "cardImg",     "onItem1",
                                                         "onItem2",   "offItem",      "onLine"};
inline constexpr int kFriendEmptyHintPath[] = {1, 6};
inline constexpr int kFriendBadgePath[] = {3, 20};
inline constexpr int kFriendListLayerTag = 3;
inline constexpr std::size_t kFriendPageSize = 10;
inline constexpr std::size_t kFriendMax = 50;
// Our wording of the show-more row (the game's localized key is withdrawn).
inline constexpr const char* kShowMoreText = "点击显示更多";

// The social kinds (`SOCIAL_TYPE_FRIEND`, `SOCIAL_TYPE_TEMP`).
inline constexpr int kSocialFriend = 1;
inline constexpr int kSocialTemp = 2;
// The packets: the list request (kind in 8 bits) and its answer (the kind in 8 bits, an 8-bit count,
// then show records: id in 32 bits, name, level in 16, the online flag, card data id in 32, card
// level in 8, total and captain strength in 32 each); the delete (id in 32, kind in 8) and its
// answer (the same two fields, on success only).
inline constexpr std::string_view kSocialListRequest = "social list request";
inline constexpr std::string_view kSocialListResp = "social list resp";
inline constexpr std::string_view kSocialDeleteRequest = "social delete request";
inline constexpr std::string_view kSocialDeleteResp = "social delete resp";

// A show record.
struct SocialPlayer {
    std::int64_t playerId = 0;
    std::int64_t Level = 0;
    std::string playerName;
    bool onlineFlag = false;
    std::int64_t cardDataId = 0;
    std::int64_t cardLevel = 0;
    std::int64_t TotalCP = 0;
    std::int64_t CaptainCP = 0;
};
using SocialTable = std::map<std::int64_t, SocialPlayer>;

struct EarlierFriendsState {
    std::map<int, SocialTable> g_socialInfo;
    std::map<int, std::size_t> socialCount;
    std::vector<SocialPlayer> RecommendPlayers;
    std::vector<SocialPlayer> friendList;
    std::size_t pages = 1;
    std::size_t currentRow = 0;
    std::size_t previousRow = 0;
    bool selected = false;
    host::TimerId longPress = 0;
    std::size_t pressedRow = 0;
    int LoadWin03cState = 0;
    std::weak_ptr<host::Node> gameLayer;
    std::weak_ptr<host::Node> friendNum;
    std::weak_ptr<host::TableView> listView;
    std::weak_ptr<host::Node> confirm; // the delete confirmation while open
    std::map<std::int64_t, std::function<void()>> pendingDeletes;
};

void win03bModule(app::App& app);
EarlierFriendsState& earlierFriendsState(app::App& app);

void win03b_init(app::App& app, host::Scene& scene);
void refreshFriendList(app::App& app);
std::vector<SocialPlayer> makeShowInfo(const std::map<int, SocialTable>& info, int kind);
// The rows the list has: the friend rows shown and, when more are held, the show-more row.
std::size_t friendRowCount(std::size_t friends, std::size_t pages);

// The social operations (false when nothing was sent).
bool getFriends(app::App& app, int kind);
bool delSocial(app::App& app, std::int64_t playerId, int kind, std::function<void()> done);

// The long press: a touch's start (world point), its move or end.
void friendTouchBegan(app::App& app, double x, double y);
void friendTouchStopped(app::App& app);
// The show-more row's tap.
void showMoreFriends(app::App& app);

// Shared with the add-friend screen: rows are added to their cell under the tag row + 10.
inline constexpr int kFriendRowTagBase = 10;
// The row (from 1) of a row button: the tag of the first of its three ancestors above row + 10;
// 0 when none.
std::size_t friendRowOfButton(host::Node& button);
// The show-more row: a 300 × 50 cell with the fixed label, `tap` on its tap.
std::shared_ptr<host::Node> showMoreCell(std::function<void()> tap);
// Scrolls without animation so that the row at `index` (from 0) is at the view's front.
void scrollRowToFront(host::TableView& list, std::size_t index);

} // namespace legacy
