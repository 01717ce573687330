#pragma once
// The legacy guild managers: the guild records (`partyBaseMgr`, keyed by `PId`), the guild boss
// records (`partyBossMgr`), four record classes nothing reads, the guild requests over the byte
// stream and the world's answers turned into the global lists of the first design's guild
// screens (the guild list, founding and joining, details and declaration, levelling up,
// donations, shares, the fund ranking, the guild war's pairings, positions, scores and boss).
// Nothing in the game loads the module (`party`), and the guild screens are not part of this
// client: where a reply would run one, the path stops with a trace; the hooks they would define
// are empty until a caller sets them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "legacy/net/net_unit.h"

namespace app {
class App;
}
namespace host {
class LabelTTF;
}

namespace legacy {

class LegacyPlayer;

struct PartyShareMsg {
    std::int64_t uid = 0;
    std::int64_t kind = 0;
    std::int64_t num = 0;
};
struct Enounce {
    std::weak_ptr<host::LabelTTF> label;
    std::string str;
};
struct Champion {
    std::string PartyName;
    std::string KingName;
};
struct Enemy {
    std::int64_t pos = 0;
    std::int64_t ranking = 0;
    std::int64_t PId = 0;
};

// The globals the guild module declares for the guild screens.
struct PartyGlobals {
    std::vector<Unit> PartyList;
    std::map<std::int64_t, Unit> PartyListMap;
    std::int64_t g_PartyNum = 0;
    std::string win10cExecFrom;
    std::function<void()> refreshPartyNumList;
    std::optional<Unit> PlayerPartyMoreInfo;
    std::function<void(const Unit& party)> setPartyInfo;
    bool isWin10eFirstInit = true;
    std::optional<Unit> PlayerPartyInfo;
    PartyShareMsg g_PartyShareMsg;
    std::int64_t g_RequestPId = 0;
    bool g_IsQuick = false;
    std::int64_t donateNum = 0;
    Enounce enounce;
    std::string betSender;
    bool isBetEnd = false;
    Champion lastChampion;
    std::vector<Unit> PartyMoneyList; // Name, Money, PId
    std::string PartyMoneyListFrom;
    std::function<void(const std::vector<Unit>& list)> refreshRankingList;
    std::vector<Unit> PartyCounter;  // PId, pos, ranking
    std::vector<Unit> PartyPosition; // ranking, pos
    std::string PositionFrom;
    std::function<void(const std::vector<Unit>& list)> setRankingLabel;
    Enemy enemy;
    std::vector<Unit> PartyIntegralList; // Rank, UId, playerName, Integral
    std::vector<Unit> Party2Integral;    // PId, Integral
};

struct PartyState {
    NetMultiUnit partyBaseMgr;
    NetMultiUnit partyBossMgr;
    NetMultiUnit partyApplicantMgr;
    NetMultiUnit partyPlayMgr;
    NetMultiUnit partyPlayerBattleMgr;
    NetMultiUnit partyShareMgr;
    PartyGlobals globals;
};

void partyModule(app::App& app);
PartyState& partyState(app::App& app);
PartyGlobals& partyGlobals(app::App& app);
// The player's instances (`mPartyBaseMgr`, `mPartyBossMgr`).
NetMultiUnit& partyBaseMgrOf(app::App& app, LegacyPlayer& player);
NetMultiUnit& partyBossMgrOf(app::App& app, LegacyPlayer& player);

// `sortRanking`: by `pos`, smallest first.
void sortRanking(std::vector<Unit>& list);

// The senders; each clears the shared send packet, writes its body and hands it to the client
// object's world-send. False when nothing was sent.
namespace partyBaseMgr {
bool getAllParty(app::App& app, std::int64_t value, const std::string& origin);
bool buildParty(app::App& app, const std::string& name);
bool joinParty(app::App& app, std::int64_t partyId, bool quick);
bool getChampionship(app::App& app);
bool UpgradeParty(app::App& app);
bool seeParty(app::App& app, std::int64_t partyId);
bool getPalyerPartyInfo(app::App& app);
bool getPartyShareOneKey(app::App& app);
bool getPartyShareSum(app::App& app);
bool donateMoney(app::App& app, std::int64_t amount);
bool betFirst(app::App& app, const std::string& sender, std::int64_t value);
bool modifyEnounce(app::App& app, const std::string& text, std::weak_ptr<host::LabelTTF> label);
bool getPartyMoneyList(app::App& app, std::int64_t value, const std::string& origin);
} // namespace partyBaseMgr
namespace partyPlayMgr {
bool getBossResult(app::App& app, std::int64_t ownParty, std::int64_t otherParty);
bool getPartyCounter(app::App& app, std::int64_t value);
bool getPartyPosition(app::App& app, std::int64_t value, const std::string& origin);
} // namespace partyPlayMgr
namespace partyBossMgr {
bool getBoss(app::App& app, std::int64_t partyId);
bool get2Integral(app::App& app, std::int64_t ownParty, std::int64_t otherParty);
} // namespace partyBossMgr

} // namespace legacy
