#pragma once
// The team room (module `multiModelRoom`, scene `multiModelRoomScene`, slot 51): it logs in on
// the team server the mission list chose, creates or joins a room, shows the members on four
// seats and, on the server's start notice, seats every member's battle cards, seeds the shared
// generator and hands over to the battle's loading scene. Its long-connection handlers stay for
// the run and decide by the running screen.

#include <optional>
#include <string_view>

#include "app/team_server_address.h"
#include "data/record.h"
#include "host/engine/node.h"
#include "proto/team_msg.pb.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace team {

inline constexpr int kRoomSlot = 51;

// Layout "MultiModel_room".
inline constexpr std::string_view kRoomLayout = "MultiModel_room";
inline constexpr std::string_view kRoomBg = "roomBg";
inline constexpr std::string_view kTypeBadge = "typeBadge";
inline constexpr std::string_view kTurnBadge = "turnBadge";
inline constexpr std::string_view kMissionName = "missionName";
inline constexpr std::string_view kRoomNumber = "roomNumber";
inline constexpr std::string_view kSeat[] = {"seat1", "seat2", "seat3", "seat4"};
inline constexpr std::string_view kPowerLabel = "powerLabel";
inline constexpr std::string_view kRoomSpiritText = "spiritText";
inline constexpr std::string_view kRoomSpiritBar = "spiritBar";
inline constexpr std::string_view kTicketText = "ticketText";
inline constexpr std::string_view kExitButton = "exitButton";
inline constexpr std::string_view kStartButton = "startButton";
inline constexpr std::string_view kRoomMembers[] = {
    kRoomBg, kTypeBadge,  kTurnBadge,      kMissionName,   kRoomNumber, "seat1",     "seat2",     "seat3",
    "seat4", kPowerLabel, kRoomSpiritText, kRoomSpiritBar, kTicketText, kExitButton, kStartButton};
// Layout "MultiModel_exitRoom".
inline constexpr std::string_view kExitLayout = "MultiModel_exitRoom";
inline constexpr std::string_view kExitPanel = "exitPanel";
inline constexpr std::string_view kCancelButton = "cancelButton";
inline constexpr std::string_view kConfirmButton = "confirmButton";
inline constexpr std::string_view kExitMembers[] = {kExitPanel, kCancelButton, kConfirmButton};
inline constexpr std::string_view kPreStartEffect = "Effect_102";
inline constexpr std::string_view kWaitingEffect = "Effect_037";

inline constexpr const char* kExitHandler = "TTmenuMultiModelRoomSelector01";
inline constexpr const char* kStartHandler = "TTmenuMultiModelRoomSelector02";
inline constexpr const char* kCancelHandler = "TTmenuMultiModelRoomSelector03";
inline constexpr const char* kConfirmHandler = "TTmenuMultiModelRoomSelector04";
inline constexpr const char* kAvatarHandler = "TTmenuhomepageSelector11_11";

// The seat's content the redraw builds (a child of the seat node) and its parts' tags.
inline constexpr int kSeatContentTag = 900;
inline constexpr int kSeatBadgeTag = 1;
inline constexpr int kSeatNameTag = 2;
inline constexpr int kSeatCrownTag = 3;
inline constexpr int kSeatWaitingTag = 4;

// What the room keeps while its module is loaded.
struct MultiModelRoom {
    host::WeakNodePtr layer;
    std::optional<data::Record> missionRow;
    std::optional<long long> teamId;
    bool create = false;
    long long curGroupGkID = 0;
    host::WeakNodePtr preStartEffect;
    host::WeakNodePtr preStartBlocker;
    host::WeakNodePtr exitPopup;
};
MultiModelRoom& multiModelRoom(app::App& app);

void multiModelRoomModule(app::App& app);
void multiModelRoom_init(app::App& app, host::Scene& scene);

// `loginLongConnect`: the address, then a login unless the connection is logged in.
void loginLongConnect(app::App& app, const app::TeamServerAddress& address);

// `refreshRoomView`: the overlay off, then the room number and the four seats from TeamInfo.
void refreshRoomView(app::App& app);
// `assignTeamSeats` into the team mode's state and the battle's line-up; false ("No me!") when
// the player is not a member.
bool assignRoomSeats(app::App& app);
void showPreStartOverlay(app::App& app);
void removePreStartOverlay(app::App& app);
// `startTeamBattleLoading`.
void startTeamBattleLoading(app::App& app);

// The buttons, for tests.
void openExitPopup(app::App& app);
void askStart(app::App& app);

} // namespace team
