#pragma once
// The screens of the old team-room flow between the hub and the battle: the old team list
// (`gui_room01`), the mission-group list (`gui_room02`), the story-team and activity-team screens
// (`gui_room03`, `gui_room04`), the create/join confirm screen (`gui_room05`) and the old team-info
// screen (`gui_room06`). The line-up carousel is group_formation.h, the hub room_hub.h.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/repository.h"
#include "legacy/room/room_hub.h"

namespace app {
class App;
}

namespace legacy {

// Layouts of the rows.
inline constexpr std::string_view kTeamRowLayout = "Gui_room.09";
inline constexpr std::string_view kMissionGroupRowLayout = "Gui_room.08";
inline constexpr std::string_view kNumberedRowLayout = "Gui_room.07";
inline constexpr std::string_view kSeatRowLayout = "Gui_room.10";

// Members.
inline constexpr std::string_view kListHolder = "listHolder";
inline constexpr std::string_view kPageLabel = "pageLabel";
inline constexpr std::string_view kStartButton = "startButton";
inline constexpr std::string_view kStartLabel = "startLabel";
inline constexpr std::string_view kLeaveButton = "leaveButton";
inline constexpr std::string_view kLeaveLabel = "leaveLabel";
inline constexpr std::string_view kRowIdLabel = "idLabel";
inline constexpr std::string_view kRowHidden1 = "hiddenLabel1";
inline constexpr std::string_view kRowHidden2 = "hiddenLabel2";
inline constexpr std::string_view kRowCaptainLabel = "captainLabel";
inline constexpr std::string_view kRowMemberLabel = "memberLabel";
inline constexpr std::string_view kRowJoinButton = "joinButton";
inline constexpr std::string_view kRowJoinLabel = "joinLabel";
inline constexpr std::string_view kRowLeaveButton = "leaveButton";
inline constexpr std::string_view kRowLeaveLabel = "leaveLabel";
inline constexpr std::string_view kRowButton = "rowButton";
inline constexpr std::string_view kRowNameLabel = "nameLabel";
inline constexpr std::string_view kRowNumberLabel = "numberLabel";
inline constexpr std::string_view kSeatLabel = "seatLabel";
inline constexpr std::string_view kSeatNameLabel = "nameLabel";
inline constexpr std::string_view kSeatKickButton = "kickButton";
inline constexpr std::string_view kSeatKickLabel = "kickLabel";

inline constexpr std::string_view kTeamListMembers[] = {kListHolder, kPageLabel};
inline constexpr std::string_view kMissionGroupMembers[] = {kListHolder};
inline constexpr std::string_view kNumberedListMembers[] = {kListHolder};
inline constexpr std::string_view kTeamInfoMembers[] = {kStartButton, kStartLabel, kLeaveButton, kLeaveLabel};
inline constexpr std::string_view kTeamRowMembers[] = {kRowIdLabel,      kRowHidden1,     kRowHidden2,
                                                       kRowCaptainLabel, kRowMemberLabel, kRowJoinButton,
                                                       kRowJoinLabel,    kRowLeaveButton, kRowLeaveLabel};
inline constexpr std::string_view kMissionGroupRowMembers[] = {kRowButton, kRowNameLabel};
inline constexpr std::string_view kNumberedRowMembers[] = {kRowButton, kRowNumberLabel};
inline constexpr std::string_view kSeatRowMembers[] = {kSeatLabel, kSeatNameLabel, kSeatKickButton, kSeatKickLabel};

inline constexpr int kSeatRowTag = 100; // seat i's row carries 100 + i
inline constexpr int kTeamsPerPage = 10;
// The mission group a join falls back to when the chosen team names none.
inline constexpr long long kFallbackGroup = 400101;

// `Mission` `getGroupInfo` of the mission-group list (slot 40, handler 1); the reply's
// groups are kept for the list and the carousel.
struct GetGroupInfo {
    static constexpr app::RequestCode code{40, 1};
    using Reply = MissionGroupReply;
    app::GameCall call() const { return app::GameCall::of("Mission", "getGroupInfo"); }
};

// One record of the mission-group list.
struct MissionGroupRow {
    long long code = 0;
    nlohmann::json entry; // the entry's fields, `subName` as `xgName`
    nlohmann::json desc = 0;
    nlohmann::json turn = 0;
};
// The display list: each entry with its table row's `desc` and `turn` (0 and 0 without a row),
// ordered by code.
std::vector<MissionGroupRow> missionGroupRows(const data::Repository& repo,
                                              const std::vector<team::GroupEntry>& missionGroupInfo);

// The page label of the team list: "0/0" before a page, else shown/total.
std::string teamPageLabel(const TeamListPage& page);
// `onLongConTeamListCallBack`: the team server has no team-list message, so nothing is sent (a
// trace says so); the rows are built from `TeamList` whenever it is set (buildTeamListRows).
void onLongConTeamListCallBack(app::App& app, long long page);
// Builds the rows of the running team list from `TeamList`.
void buildTeamListRows(app::App& app);

void gui_room01_init(app::App& app, host::Scene& scene);
void gui_room02_init(app::App& app, host::Scene& scene);
void gui_room03_init(app::App& app, host::Scene& scene);
void gui_room04_init(app::App& app, host::Scene& scene);
void gui_room05_init(app::App& app, host::Scene& scene);
void gui_room06_init(app::App& app, host::Scene& scene);
void guiRoom01Module(app::App& app);
void guiRoom02Module(app::App& app);
void guiRoom03Module(app::App& app);
void guiRoom04Module(app::App& app);
void guiRoom05Module(app::App& app);
void guiRoom06Module(app::App& app);

void joinTeamCallbackSelector01(app::App& app, long long teamId);
void roomTeamOperateCallback(app::App& app, int tag);
void onMissionGroupRow(app::App& app, long long code, host::Node* button);
void create_joinTeamConfirmCallback(app::App& app);
void createTeamBackSelector_05(app::App& app);
// The team-info screen's refresh, after each join, leave and kick notice.
void updateTeamInfoCallback(app::App& app);
void TickMemberCallbackSelector01(app::App& app, int seat);
void leaveTeamOperateCallback(app::App& app);
void StartGameOperateCallback(app::App& app);
void teamInfoBackSelector_06(app::App& app);

// The two buttons of "Gui_room.05" act for the screen that runs: the confirm screen's pair on
// `creatTeamScene`, the carousel's on `groupFormationScene` (both modules register this).
void registerConfirmLayoutHandlers(app::App& app);

} // namespace legacy
