#pragma once
// `win03c`: the earlier add-friend screen on `addFriendScene` ("GUIWindow03c", a key of no scene
// file entry, so the screen builds its scene and pushes it). Four tabs: the pending requests then
// the recommended players, each row with accept and refuse ("Cell03b"), and the search by id or
// name; the recommended players with a look-up ("Cell03c"); two empty tabs. The answer to the
// friend list's request query opens it (`LoadWin03cState` 1).
//
// The two social operations the screen expects, defined nowhere in the game, are this module's
// legacy world packets, answered by the dev server's legacy peer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "legacy/screens/earlier_friends.h"

namespace host {
class CursorTextField;
}

namespace legacy {

inline constexpr std::string_view kAddFriendModule = "win03c";
inline constexpr std::string_view kAddFriendLayout = "GUIWindow03c";
inline constexpr std::string_view kAddFriendScene = "addFriendScene";
inline constexpr std::string_view kRequestRowLayout = "Cell03b";
inline constexpr std::string_view kRecommendRowLayout = "Cell03c";
inline constexpr std::string_view kAddFriendTabHandlers[] = {"menuhomepageSelector03_07", "menuhomepageSelector03_08",
                                                             "menuhomepageSelector03_09", "menuhomepageSelector03_10"};
inline constexpr std::string_view kAddFriendAcceptHandler = "menuhomepageSelector03_14";
inline constexpr std::string_view kAddFriendRefuseHandler = "menuhomepageSelector03_15";
inline constexpr std::string_view kAddFriendLookHandler = "menuhomepageSelector03_16";
inline constexpr std::string_view kAddFriendSearchIdHandler = "menuhomepageSelector03_11";
inline constexpr std::string_view kAddFriendSearchNameHandler = "menuhomepageSelector03_12";
inline constexpr std::string_view kAddFriendMembers[] = {"searchNode",  "nameLab", "idLab", "playerIdLab", "friendNum",
                                                         "resquestNum", "tab1",    "tab2",  "tab3",        "tab4"};
inline constexpr std::string_view kRequestRowMembers[] = {"rowBack",      "cardImg",     "cardBord",   "name",
                                                          "level",        "attack",      "buttonNode", "rowMenu",
                                                          "acceptButton", "refuseButton"};
inline constexpr std::string_view kRecommendRowMembers[] = {"rowBack",    "cardImg", "cardBord",    "name",
                                                            "level",      "attack",  "addressLab1", "addressLab2",
                                                            "buttonNode", "rowMenu", "lookButton"};
inline constexpr int kAddFriendTabsPath[] = {1, 5, 1};
inline constexpr int kAddFriendListLayerTag = 3;
inline constexpr std::size_t kIdFieldLength = 8;
inline constexpr std::size_t kNameFieldLength = 12;
// The packets: the answer to a request (player id in 32 bits, the accept flag) and the search (the
// kind in 8 bits, then the id in 32 bits or the name); the answers repeat the request's fields, the
// search's with the found show record (see earlier_friends.h) after a found flag.
inline constexpr std::string_view kSocialApplyRequest = "social apply request";
inline constexpr std::string_view kSocialApplyResp = "social apply resp";
inline constexpr std::string_view kSocialSearchRequest = "social search request";
inline constexpr std::string_view kSocialSearchResp = "social search resp";
inline constexpr int kSearchByName = 0;
inline constexpr int kSearchById = 1;

// The shown list: the request list (tab 1), the recommended players themselves (tab 2), none.
enum class AddFriendShown { Requests, Recommended, Empty };

struct AddFriendState {
    int newTag = 0;
    int oldTag = 0;
    std::vector<SocialPlayer> tmpFriendList;
    AddFriendShown shown = AddFriendShown::Requests;
    std::size_t pages = 1;
    std::weak_ptr<host::Node> gameLayer;
    std::weak_ptr<host::TableView> listView;
    std::weak_ptr<host::Node> searchNode;
    std::weak_ptr<host::CursorTextField> idField;
    std::weak_ptr<host::CursorTextField> nameField;
    // The last player found (shown under the list; none after a search that found nobody).
    std::optional<SocialPlayer> lastFound;
    std::vector<std::int64_t> answered; // the requests the peer confirmed answering
};

void win03cModule(app::App& app);
AddFriendState& addFriendState(app::App& app);

// Opens the screen on `addFriendScene` with `tab` (1 to 4) shown.
void win03c_init(app::App& app, int tab = 1);
void refreshRemindList(app::App& app);
void showAddFriendTab(app::App& app, int tab);
// The rows of the shown list.
std::vector<SocialPlayer>& addFriendShownList(app::App& app);
// True when the id text is eight digits with a value above 50000000.
bool acceptedPlayerId(std::string_view text);
void searchById(app::App& app);
void searchByName(app::App& app);
// The row buttons of row `row` (from 1).
void answerRequest(app::App& app, std::size_t row, bool accept);
void lookUpRow(app::App& app, std::size_t row);

// The social operations (false when nothing was sent).
bool dealFriendApply(app::App& app, std::int64_t playerId, bool accept);
bool searchFriend(app::App& app, int kind, std::int64_t id, const std::string& name);

} // namespace legacy
