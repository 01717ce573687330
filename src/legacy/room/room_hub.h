#pragma once
// The old team-room hub (module `gui_room`, screen `roomScene`, layout "Gui_room"): the flow's
// shared state, the room error texts, its own answers to the room messages of the long connection,
// the seating of a team's cards for the team battle and the battle's start. Nothing in the game
// loads the flow; it works when called.
//
// The hub's message handlers answer only while one of the flow's screens runs; at any other time a
// message goes to the handler that stood before the hub registered its own (the live room's), or
// is dropped with a trace when there was none.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/engine/node.h"
#include "host/engine/table_view.h"
#include "proto/team_msg.pb.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/team/team_rules.h"

namespace app {
class App;
}

namespace legacy {

namespace pb = com::vekt::velin::network::proto;

inline constexpr std::string_view kRoomHubModule = "gui_room";
inline constexpr std::string_view kTeamListModule = "gui_room01";
inline constexpr std::string_view kMissionGroupModule = "gui_room02";
inline constexpr std::string_view kStoryTeamModule = "gui_room03";
inline constexpr std::string_view kActivityTeamModule = "gui_room04";
inline constexpr std::string_view kConfirmModule = "gui_room05";
inline constexpr std::string_view kTeamInfoModule = "gui_room06";
inline constexpr std::string_view kFormationModule = "gui_group_formation";

inline constexpr std::string_view kRoomHubScene = "roomScene";
inline constexpr std::string_view kTeamListScene = "roomTeamScene";
inline constexpr std::string_view kMissionGroupScene = "teamSelectScene";
inline constexpr std::string_view kStoryTeamScene = "storyTeamScene";
inline constexpr std::string_view kActivityTeamScene = "activityTeamScene";
inline constexpr std::string_view kConfirmScene = "creatTeamScene";
inline constexpr std::string_view kTeamInfoScene = "teamInfoScene";
inline constexpr std::string_view kFormationScene = "groupFormationScene";
// The screens of the flow: the hub's handlers answer while one of them runs.
inline constexpr std::array<std::string_view, 8> kRoomFlowScenes = {
    kRoomHubScene,      kTeamListScene, kMissionGroupScene, kStoryTeamScene,
    kActivityTeamScene, kConfirmScene,  kTeamInfoScene,     kFormationScene};

inline constexpr std::string_view kRoomHubHandler = "createRoomMedelSelectorCallback";
inline constexpr std::string_view kRoomTexts = "room";
inline constexpr std::size_t kConnectingText = 1;   // the tip of a hub button while not logged in
inline constexpr std::size_t kInTeamJoinText = 3;   // already in a team: no join
inline constexpr std::size_t kInTeamCreateText = 4; // already in a team: no create
inline constexpr std::size_t kEmptySeatText = 10;
inline constexpr std::size_t kKickedText = 12; // this player was removed from the team
// The mission family a team battle of a mission group runs as (`activityAble`).
inline constexpr int kMissionGroupFamily = 3;
inline constexpr int kMaxMembers = 4;
inline constexpr int kCardsPerMember = 2;

// The listed teams (`TeamList`): one page of teams, its number from 1 and the count of all.
struct TeamListPage {
    std::vector<pb::TeamDTO> teamDTO;
    long long pageNo = 1;
    long long totalNum = 0;
};

// `guiRoomTable`, with the mission-group list's additions.
struct GuiRoomTable {
    double fighterExp = 0;
    double fighterMoney = 0;
    int index = 1;
    std::vector<long long> fighterItem;
    std::vector<long long> fighterItemnum;
    std::vector<long long> fighterCard;
    std::vector<team::GroupEntry> missionGroupInfo;
    app::WaveRewards missionGroupBonusInfo;
    app::FlatRewards missionGroupEndBonusInfo;
    std::weak_ptr<host::TableView> lvScenes;
};

// The `Mission` `getGroupInfo` replies as the old room flow reads them: the groups and, for the
// carousel and the end, the drops of each wave and the end bonus.
struct MissionGroupReply {
    static constexpr std::string_view kJsonName = "missionGroupReply";
    std::vector<team::GroupEntry> missionGroupInfo;
    app::WaveRewards missionGroupBonusInfo;
    app::FlatRewards missionGroupEndBonusInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionGroupInfo", s.missionGroupInfo);
        v("missionGroupBonusInfo", s.missionGroupBonusInfo);
        v("missionGroupEndBonusInfo", s.missionGroupEndBonusInfo);
    }
};

// The flow's state beside `guiRoomTable`; the held team and the error texts are the team mode's
// (`TeamInfo`, `errorCodeDes` of app::TeamModeState).
struct RoomFlowState {
    long long curGroupGkID = 0;
    int curTeamIs_createOrJoin = 0;    // 0 none, 1 creating, 2 joining
    int curTeamIs_StoryOrActivity = 0; // 0 none, 1 story, 2 activity
    std::optional<TeamListPage> TeamList;
    // Stands in for the login module's `curSelectTeamId` while that module has not run.
    long long curSelectTeamId = 0;
};
// `curSelectTeamId` (the login module's, or the flow's own stand-in before the login ran).
long long& curSelectTeamId(app::App& app);

// The seats of a team: seat s (1 to 4, index s - 1) holds one card and the position of its member.
struct Seating {
    long long myIDPos = 0;
    long long myPos1 = 0;
    long long myPos2 = 0;
    bool seated = false; // false: only myIDPos and myPos1 were set (a lone member)
    std::array<pb::CardDTO, 4> cards;
    std::array<int, 4> memPos{};
    std::array<int, 4> status{};
};

// What the seating gives for a team seen by one user: the seats, or the reason it refused.
struct SeatingResult {
    std::optional<Seating> seating;
    std::string error; // "No me!", or the refusal of a team of another shape
};
SeatingResult seatTeam(const pb::TeamDTO& team, long long userId);

void guiRoomModule(app::App& app);
void gui_room_init(app::App& app, host::Scene& scene);

// The hub's three buttons: 1 create, 2 join, 3 leave.
void createRoomMedelSelectorCallback(app::App& app, int tag, host::Node* button);
// A room result code: a debug line and the code's text as a tip; on 1001 this player's team opens.
void showRoomError(app::App& app, long long code);
// Fills the battle seats from `TeamInfo` (and the listed copy of that team); false when it refused.
bool seatTeamMembers(app::App& app);
// Clears the held team, the seats and this player's slots.
void clearHeldTeam(app::App& app);

// The hub's handlers, as the long connection calls them while the flow runs.
void onRoomLoginGame(app::App& app, const pb::LoginGame_S2C_Msg& msg);
void onRoomCreateTeam(app::App& app, const pb::CreateTeam_S2C_Msg& msg);
void onRoomJoinTeam(app::App& app, const pb::JoinTeam_S2C_Msg& msg);
void onRoomChangeCaptain(app::App& app, const pb::ChangeCaptainNotice_S2C_Msg& msg);
void onRoomJoinNotice(app::App& app, const pb::JoinTeamNotice_S2C_Msg& msg);
void onRoomLeaveTeam(app::App& app, const pb::LeaveTeam_S2C_Msg& msg);
void onRoomLeaveNotice(app::App& app, const pb::LeaveTeamNotice_S2C_Msg& msg);
void onRoomBeTicked(app::App& app, const pb::BeTickedNotice_S2C_Msg& msg);
void onRoomStartGame(app::App& app, const pb::StartGame_S2C_Msg& msg);
void onRoomStartNotice(app::App& app, const pb::StartNotice_S2C_Msg& msg);
void onRoomAutoStart(app::App& app, const pb::AutoStartNotice_S2C_Msg& msg);

// Whether one of the flow's screens runs.
bool roomFlowRunning(app::App& app);
// `isInCurrentTeam()`: a team is held and one of its members is this player, by user id.
bool isInCurrentTeam(app::App& app);
// The user id of this player (`userId` of `playerInfo`), 0 without a player record.
long long ownUserId(app::App& app);

} // namespace legacy
