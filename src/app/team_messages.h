#pragma once
// The room messages of team mode: the five senders over the long connection, the card pair a
// member brings, the table of the team server's result texts (errorcode.json) and the tip that
// shows one. Every sender does nothing, and shows nothing, while the long connection is not
// logged in.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/win01b_data.h"
#include "combat/net_cbt_procedure.h"
#include "proto/team_msg.pb.h"

namespace app {

class App;

inline constexpr std::string_view kErrorCodeFile = "errorcode.json";
inline constexpr std::string_view kCreateTeamLabel = "createTeam1";

// The two cards of line-up "a" positions 1 and 2, in that order; an entry no line-up record
// fills stays empty.
std::vector<com::vekt::velin::network::proto::CardDTO> teamCardPair(const Win01bData& store);

void onLongConCreateTeamCallBack(App& app, long long instanceId, const std::optional<std::string>& password);
void onLongConJoinTeamCallBack(App& app, long long teamId);
void onLongConLeaveTeamCallBack(App& app);
// The body is a JoinTeam_C2S_Msg holding only `userId` and one empty card entry.
void onLongConTickMemberCallBack(App& app, long long userId);
void onLongConStartGameCallBack(App& app);

// errorcode.json's text: a JSON array of {"@id": code (number or digits), "@comment": text}; a
// later entry of the same code replaces an earlier one. Entries of another shape are skipped
// with a line to `log`; a text that is no JSON array gives an empty table.
std::map<long long, std::string> parseErrorCodes(std::string_view text,
                                                 const std::function<void(const std::string&)>& log);
// Reads res/errorcode.json into the team mode's errorCodeDes ("No  file" when it is missing).
void loadErrorCodeDes(App& app);
// The text of code 0 or 1001..1012 as a tip; any other code, or one without a text, shows nothing.
void showRoomErrorTip(App& app, long long code);

// The member of a join notice into the room: an entry of the same user takes the notice's
// record in its place (a notice the server sends twice seats nobody twice); anyone else is added.
void seatJoinedMember(com::vekt::velin::network::proto::TeamDTO& team,
                      const com::vekt::velin::network::proto::MemberDTO& member);

// A seat's card as the battle takes it (no held card's id).
combat::LineupCard battleCardOf(const com::vekt::velin::network::proto::CardDTO& dto);

// A relayed shot as the battle takes it, field for field (no check: that is the battle's).
combat::ShotSnapshot shotOf(const com::vekt::velin::network::proto::ScrollInfoDTO& info);
// An own shot as "Scroll" carries it.
com::vekt::velin::network::proto::Scroll_C2S_Msg scrollOf(const combat::ShotSnapshot& shot);

} // namespace app
