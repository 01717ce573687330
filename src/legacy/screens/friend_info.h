#pragma once
// `win03d`: the earlier friend info screen, a scene it builds itself from "GUIWindow03d" and keeps
// as `friendInfoScene` (no entry of the screen registry), pushed over the running scene. One card
// cell ("Cell03e") in a one-cell carousel, six fixed info labels, four equipment slot buttons and
// a touch on the card that opens the card detail. Only the earlier friend list opens it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace app {
class App;
}
namespace host {
class Node;
class TableView;
} // namespace host

namespace legacy {

inline constexpr std::string_view kFriendInfoModule = "win03d";
inline constexpr std::string_view kFriendInfoLayout = "GUIWindow03d";
inline constexpr std::string_view kFriendCardLayout = "Cell03e";
inline constexpr std::string_view kFriendInfoScene = "friendInfoScene";
inline constexpr std::string_view kFriendInfoBackHandler = "menuhomepageSelector03_20";
inline constexpr std::string_view kFriendInfoSlotHandlers[] = {
    "menuhomepageSelector07_50", "menuhomepageSelector07_51", "menuhomepageSelector07_52", "menuhomepageSelector07_53"};
inline constexpr std::string_view kFriendInfoEmptyHandlers[] = {"menuhomepageSelector03_03",
                                                                "menuhomepageSelector03_04"};
inline constexpr std::string_view kFriendInfoMembers[] = {"infoPanel", "lblName",    "lblId",         "lblCamp",
                                                          "lblLevel",  "lblAttack",  "lblInitiative", "btnDelete",
                                                          "btnChat",   "deleteMark", "chatMark",      "backButton"};
inline constexpr std::string_view kFriendCardMembers[] = {"cardPicture", "emptyMark", "slotMenu", "slot1",
                                                          "slot2",       "slot3",     "slot4"};
// The tag paths the screen walks: the info labels' holder, the two buttons and two sprites the
// mode "show" hides, the card cell's picture and mark.
inline constexpr int kFriendLabelsPath[] = {1, 2};
inline constexpr int kFriendLabelTags[] = {1, 2, 3, 4, 6, 8};
inline constexpr int kFriendShowHiddenButtonsPath[] = {3, 1};
inline constexpr int kFriendPicturePath[] = {1, 2};
inline constexpr int kFriendMarkPath[] = {2, 11};
inline constexpr int kFriendSlotMenuTag = 80;
// The six fixed texts of the info labels, in tag order.
inline constexpr const char* kFriendInfoTexts[] = {"name", "id", "阵营", "lvlevel", "总攻击力", "总先攻值"};

// `friendCardInfo`, which the game defines nowhere: the friend's player id, the card's unique id
// and the item data id in each equipment slot (1 to 4). An opener sets it before the opening.
struct FriendCardInfo {
    std::int64_t pId = 0;
    std::int64_t cUId = 0;
    std::map<int, long long> item;
};

struct FriendInfoState {
    std::optional<FriendCardInfo> friendCardInfo;
    std::string mode; // "show" or empty
    std::weak_ptr<host::Node> root;
    std::weak_ptr<host::TableView> carousel;
    std::weak_ptr<host::Node> cardCell;
    std::size_t testPicCount = 21; // `testPic`: only its length is read
};

void win03dModule(app::App& app);
FriendInfoState& friendInfoState(app::App& app);

// Builds and pushes the screen; "show" hides the delete and chat buttons and their marks.
void win03d_init(app::App& app, std::optional<std::string> mode = std::nullopt);
// The card cell's fill: the friend's card picture from the other-player store.
void fillFriendCard(app::App& app, host::Node& cell);
// A touch that begins at `point` (world): inside the card area it opens the card detail.
void friendInfoTouch(app::App& app, double x, double y);

} // namespace legacy
