#pragma once
// The room-message test harness (module `gui0201`): five button handlers, each sending one room
// message with fixed values under a fixed type number. It has no screen; a layout that names the
// handlers gets the buttons, and no shipped layout does. The module registers them only in a
// debug run (the debug flag on); its senders are its own, and the team mode's stay as they are.

#include <cstdint>
#include <string_view>

#include "proto/team_msg.pb.h"

namespace app {
class App;
}

namespace legacy {

inline constexpr std::string_view kHarnessModule = "gui0201";
inline constexpr int kHarnessCreateType = 10007;
inline constexpr int kHarnessJoinType = 10011;
inline constexpr int kHarnessLeaveType = 10015;
inline constexpr int kHarnessTickType = 10019;
inline constexpr int kHarnessStartType = 10025;
inline constexpr std::string_view kHarnessCreateHandler = "TTmenuhomepageSelector02_13";
inline constexpr std::string_view kHarnessJoinHandler = "TTmenuhomepageSelector02_014";
inline constexpr std::string_view kHarnessLeaveHandler = "TTmenuhomepageSelector02_015";
inline constexpr std::string_view kHarnessTickHandler = "TTmenuhomepageSelector02_016";
inline constexpr std::string_view kHarnessStartHandler = "TTmenuhomepageSelector02_017";

// The fixed messages.
com::vekt::velin::network::proto::CreateTeam_C2S_Msg harnessCreateTeam();
com::vekt::velin::network::proto::JoinTeam_C2S_Msg harnessJoinTeam();
com::vekt::velin::network::proto::JoinTeam_C2S_Msg harnessTickMember();

// The five senders: nothing while the long connection is not logged in.
void harnessCreateTeamSend(app::App& app);
void harnessJoinTeamSend(app::App& app);
void harnessLeaveTeamSend(app::App& app);
void harnessTickMemberSend(app::App& app);
void harnessStartGameSend(app::App& app);

void gui0201Module(app::App& app);

} // namespace legacy
