#pragma once
// What the friend list and the request screen share: the list view, the friend cell ("Gui20.02"
// on the list, "Gui20.2" on the requests) and the friend detail pop-up ("Gui20.3"), shown with the
// delete button on the list and the accept and refuse buttons on the requests.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/record.h"
#include "host/engine/node.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/social/social_entries.h"

namespace app {
class App;
}

namespace social {

// The cells' members (both cell layouts).
inline constexpr std::string_view kFriendCellLayout = "Gui20.02";
inline constexpr std::string_view kRequestCellLayout = "Gui20.2";
inline constexpr std::string_view kCellFrame = "cardFrame";
inline constexpr std::string_view kCellName = "nameLabel";
inline constexpr std::string_view kCellLevel = "levelLabel";
inline constexpr std::string_view kCellLoginCaption = "loginCaption";
inline constexpr std::string_view kCellLogin = "loginLabel";
inline constexpr std::string_view kCellNewMark = "newMark";
inline constexpr std::string_view kCellButton = "cellButton";
inline constexpr std::string_view kCellMembers[] = {kCellFrame, kCellName,    kCellLevel, kCellLoginCaption,
                                                    kCellLogin, kCellNewMark, kCellButton};
// The request cell also has the max-level mark, shown in place of the level in the friend mode.
inline constexpr std::string_view kCellMaxLevel = "maxLevelMark";
inline constexpr std::string_view kRequestCellMembers[] = {kCellFrame, kCellName,    kCellLevel,  kCellLoginCaption,
                                                           kCellLogin, kCellNewMark, kCellButton, kCellMaxLevel};

// The detail pop-up's members.
inline constexpr std::string_view kDetailLayout = "Gui20.3";
inline constexpr std::string_view kDetailFrame = "detailFrame";
inline constexpr std::string_view kAttackTypeMark = "attackTypeMark";
inline constexpr std::string_view kPassiveIcon = "passiveIcon";
inline constexpr std::string_view kDetailLevel = "detailLevel";
inline constexpr std::string_view kCardName = "cardName";
inline constexpr std::string_view kHpLabel = "hpLabel";
inline constexpr std::string_view kAttackLabel = "attackLabel";
inline constexpr std::string_view kSpeedLabel = "speedLabel";
inline constexpr std::string_view kActiveName = "activeName";
inline constexpr std::string_view kActiveCooldown = "activeCooldown";
inline constexpr std::string_view kActiveDesc = "activeDesc";
inline constexpr std::string_view kPassiveName = "passiveName";
inline constexpr std::string_view kPassiveDesc = "passiveDesc";
inline constexpr std::string_view kListGroup = "listGroup";
inline constexpr std::string_view kRequestGroup = "requestGroup";
inline constexpr std::string_view kListCaption = "listCaption";
inline constexpr std::string_view kRequestCaption = "requestCaption";
inline constexpr std::string_view kStarLit[] = {"starLit1", "starLit2", "starLit3", "starLit4", "starLit5", "starLit6"};
inline constexpr std::string_view kStarUnlit[] = {"starUnlit1", "starUnlit2", "starUnlit3",
                                                  "starUnlit4", "starUnlit5", "starUnlit6"};
inline constexpr std::string_view kDetailMembers[] = {
    kDetailFrame,  kAttackTypeMark, kPassiveIcon,  kDetailLevel,    kCardName,       kHpLabel,
    kAttackLabel,  kSpeedLabel,     kActiveName,   kActiveCooldown, kActiveDesc,     kPassiveName,
    kPassiveDesc,  kListGroup,      kRequestGroup, kListCaption,    kRequestCaption, kStarLit[0],
    kStarLit[1],   kStarLit[2],     kStarLit[3],   kStarLit[4],     kStarLit[5],     kStarUnlit[0],
    kStarUnlit[1], kStarUnlit[2],   kStarUnlit[3], kStarUnlit[4],   kStarUnlit[5]};
inline constexpr int kDetailTag = 20;

// The screens' list layout members (both list layouts).
inline constexpr std::string_view kListHolder = "listHolder";

// What a cell shows beside the name and level.
struct CellLook {
    bool gap = true;           // the last-login gap; else the raw time
    bool element = true;       // the element badge on the card frame
    bool maxLevelMark = false; // the max-level mark instead of the level at the card's `maxLvl`
    bool newMark = false;      // the friend was accepted since the list was last left
};

// A cell of 319 x 70 from the cell layout; its button's tag is the row (from 1).
// Whether a friend's level is its card's `maxLvl`; false without a card row.
bool atMaxLevel(long long lvl, const data::Record* card);

// A card's frame by its star with its icon over it (and its attack-type mark when `element`);
// nothing without a card row.
void fillCardFrame(app::App& app, host::Sprite& frame, const data::Record* card, bool element);

host::NodePtr buildFriendCell(app::App& app, std::string_view layout, const FriendRecord& record, std::size_t row,
                              const CellLook& look);
// The list view of the friend screens (319 x 288, sliding in from the left, with its indicator).
std::shared_ptr<host::TableView> createFriendListView(app::App& app, host::Node& parent,
                                                      std::function<std::size_t()> rows,
                                                      std::function<host::NodePtr(std::size_t row)> cell);

// Star places 1 to 6 of a card: 0 nothing, 1 lit, 2 unlit, right-aligned under a cap of 6.
std::array<int, 6> starPlaces(long long maxStar, long long star);
// The figures as the pop-up writes them: hp and attack rounded down, speed with two decimals.
struct DetailFigures {
    std::string hp;
    std::string attack;
    std::string speed;
};
DetailFigures detailFigures(const FriendRecord& record);

// The detail pop-up of a record over `parent` (tag 20), in the list's or the requests' mode.
host::NodePtr openFriendDetail(app::App& app, host::Node& parent, const FriendRecord& record, bool requestMode);

} // namespace social
