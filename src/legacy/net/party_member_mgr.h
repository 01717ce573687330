#pragma once
// The legacy guild member manager `partyMemberMgr`: the members of the player's guild as units
// keyed by `UId`, kept in step by the world, and the member features of the first design's guild
// screens (members, officials and appointments, join requests, the search for players to invite,
// invitations, expelling, leaving, contribution shares). Nothing in the game loads its module
// (`partyMember`) and its screens are not part of this client: where a reply would run one, the
// path stops with a trace. The hooks those screens would define are empty until a caller sets them.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "legacy/net/net_unit.h"

namespace app {
class App;
}

namespace legacy {

class LegacyPlayer;

// A player id above this marks a real member entry of the member, officials and share replies.
inline constexpr std::int64_t kMemberIdFloor = 50000000;

struct OfficeSlot {
    std::int64_t item = 0;
    std::string name;
    std::int64_t uid = 0; // the holder's player id, 0 when vacant
};

struct PartyMemberGlobals {
    std::vector<Unit> partyMembers; // held records with a `playerName`, `UID` set, by office
    std::int64_t recvPartyCount = 0;
    std::int64_t partyPos = 0;
    std::vector<Unit> OfficialList;
    std::array<OfficeSlot, 8> g_OfficialState{};
    std::size_t g_win10k_index = 0; // 1-based entry of partyMembers
    std::size_t g_win10k_item = 0;  // 1-based office slot
    std::int64_t g_Official = 0;
    std::vector<Unit> requestPlayers;   // pId, playerName, fighting, ranking, faceImage, lv
    std::vector<Unit> searchingPlayers; // pId, faceImage, playerName, lv, fighting, ranking
    std::int64_t searchCount = 0;
    std::vector<Unit> shareList; // UId, LevelShare, LoginShare, playerName, lv
    std::function<void()> refreshMembersList;
    std::function<void()> refreshSearchList;
    std::function<void()> refreshRequestList;
    std::function<void()> setOfficial;
    std::function<void(std::int64_t sum)> setShareSum;
};

struct PartyMemberState {
    NetMultiUnit partyMemberMgr;
    PartyMemberGlobals globals;
};

void partyMemberModule(app::App& app);
NetMultiUnit& partyMemberMgr(app::App& app);
PartyMemberGlobals& partyMemberGlobals(app::App& app);
// The player's instance (`mPartyMemberMgr`).
NetMultiUnit& partyMemberMgrOf(app::App& app, LegacyPlayer& player);

// The orders: by office (no office counts as 9) and by share (larger sum first).
void sortByOffice(std::vector<Unit>& list);
void sortByShare(std::vector<Unit>& list);

// The senders; each clears the shared send packet, writes its body and hands it to the client
// object's world-send. False when nothing was sent.
bool getPartyMemberInfo(app::App& app);
bool GetPartyOfficial(app::App& app, std::int64_t partyId);
bool showRequestedPlayer(app::App& app);
bool search(app::App& app, std::int64_t value, const std::string& name);
bool kickParty(app::App& app, std::int64_t playerId);
bool leaveParty(app::App& app);
bool invitePlayer(app::App& app, std::int64_t playerId);
// Removes entry `entry` (1-based) of requestPlayers before sending.
bool addMember(app::App& app, std::int64_t playerId, std::size_t entry, std::int64_t decision);
bool appointOfficial(app::App& app, std::int64_t playerId, std::int64_t office);
bool getPartyShareInfo(app::App& app);

} // namespace legacy
