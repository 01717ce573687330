#pragma once
// The team mission list (module `multiModelList`, scene `multiModelListScene`, slot 49): one board
// per mission type the game server offers (49003), each unfolding to its details with the
// difficulty selector, the drop strip and the create and quick-join buttons, which ask the
// platform server for a team server (49001, 49002) and open the room screen on it.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "app/team_server_address.h"
#include "host/engine/node.h"
#include "screens/team/team_rules.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace team {

inline constexpr int kListSlot = 49;
inline constexpr int kSelectorTag = 100; // `TAG.btnNode`
inline constexpr int kListTag = 800;
inline constexpr double kDropTapGuardMs = 200;

// Layout "MultiModel_list".
inline constexpr std::string_view kMoneyText = "moneyText";
inline constexpr std::string_view kGoldText = "goldText";
inline constexpr std::string_view kSpiritText = "spiritText";
inline constexpr std::string_view kSpiritBar = "spiritBar";
inline constexpr std::string_view kBackButton = "backButton";
inline constexpr std::string_view kListMembers[] = {kMoneyText, kGoldText, kSpiritText, kSpiritBar, kBackButton};
// Layout "MultiModel_Board" (300 x 80).
inline constexpr std::string_view kBoardLayout = "MultiModel_Board";
inline constexpr std::string_view kBoardBg = "boardBg";
inline constexpr std::string_view kBoardFrame1 = "boardFrame1";
inline constexpr std::string_view kBoardFrame2 = "boardFrame2";
inline constexpr std::string_view kLockText = "lockText";
inline constexpr std::string_view kLockMark = "lockMark";
inline constexpr std::string_view kBoardMembers[] = {kBoardBg, kBoardFrame1, kBoardFrame2, kLockText, kLockMark};
// Layout "MultiModel_BoardChild" (300 x 70).
inline constexpr std::string_view kPanelLayout = "MultiModel_BoardChild";
inline constexpr std::string_view kDifficultyName = "difficultyName";
inline constexpr std::string_view kTicketCost = "ticketCost";
inline constexpr std::string_view kSpiritCost = "spiritCost";
inline constexpr std::string_view kRecommendPower = "recommendPower";
inline constexpr std::string_view kAttackLabel = "attackLabel";
inline constexpr std::string_view kAttackIcon = "attackIcon";
inline constexpr std::string_view kDropStrip = "dropStrip";
inline constexpr std::string_view kCreateButton = "createButton";
inline constexpr std::string_view kJoinButton = "joinButton";
inline constexpr std::string_view kPanelMembers[] = {kDifficultyName, kTicketCost,   kSpiritCost,
                                                     kRecommendPower, kAttackLabel,  kAttackIcon,
                                                     kDropStrip,      kCreateButton, kJoinButton};
// Layout "difficultySelect".
inline constexpr std::string_view kSelectorLayout = "difficultySelect";
inline constexpr std::string_view kToggleButton = "toggleButton";
inline constexpr std::string_view kBackingPanel = "backingPanel";
inline constexpr std::string_view kDiffEntry[] = {"diffEntry1", "diffEntry2", "diffEntry3"};
inline constexpr std::string_view kDiffLock[] = {"diffLock1", "diffLock2", "diffLock3"};
inline constexpr std::string_view kDiffText[] = {"diffText1", "diffText2", "diffText3"};
inline constexpr std::string_view kSelectorMembers[] = {kToggleButton, kBackingPanel, "diffEntry1", "diffEntry2",
                                                        "diffEntry3",  "diffLock1",   "diffLock2",  "diffLock3",
                                                        "diffText1",   "diffText2",   "diffText3"};
// Layout "TemplateIcon" (shared with the world boss windows).
inline constexpr std::string_view kIconLayout = "TemplateIcon";
inline constexpr std::string_view kIconFrame = "dropFrame";
inline constexpr std::string_view kIconName = "dropName";
inline constexpr std::string_view kIconMembers[] = {kIconFrame, kIconName};
// The first board on the list (the guide's hole points at it).
inline constexpr std::string_view kFirstBoardMember = "missionRow1";

inline constexpr const char* kCreateHandler = "TTmenuhomepageSelector49_003";
inline constexpr const char* kQuickJoinHandler = "TTmenuhomepageSelector49_011";
inline constexpr const char* kToggleHandler = "selectMultiModelListMissionDifficulty";

// `multiModelList`: kept for the run.
struct MultiModelList {
    MultiModelDatas multiModelDatas;
    std::vector<int> allMissionType;
    std::map<int, long long> currentMissionIDs;
    bool needCon = true;
    double scrollTime = 0; // ms of the last movement of a drop strip
    host::WeakNodePtr topNode;
    std::vector<host::WeakNodePtr> cells;
    std::vector<GroupEntry> missionGroupInfo;
    std::optional<long long> chosenCode; // of the last create or quick-join tap
    long long tickets = 0;
};
MultiModelList& multiModelList(app::App& app);

// --- requests ---------------------------------------------------------------------------------

struct GetGroupInfo {
    static constexpr app::RequestCode code{kListSlot, 3};
    using Reply = GroupInfo;
    app::GameCall call() const { return app::GameCall::of("Mission", "getGroupInfo"); }
};
// The platform server's answer: host and port become an address only through the address check.
struct ServerChoice {
    static constexpr std::string_view kJsonName = "teamServerChoice";
    std::optional<app::PlatformHost> host;
    std::optional<double> port;
    long long teamId = 0;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("host", s.host);
        v("port", s.port);
        v("teamId", s.teamId);
    }
};
struct GetMostIdleServer {
    static constexpr app::RequestCode code{kListSlot, 1};
    using Reply = ServerChoice;
    std::string key;
    app::PlatformCall call() const { return {"getMostIdleServer", app::Form{{"k", key}}}; }
};
struct QuikJoin {
    static constexpr app::RequestCode code{kListSlot, 2};
    using Reply = ServerChoice;
    std::string key;
    long long instanceId = 0;
    app::PlatformCall call() const
    {
        return {"quikJoin", app::Form{{"k", key}, {"instanceId", std::to_string(instanceId)}}};
    }
};

void multiModelListModule(app::App& app);
void multiModelList_init(app::App& app, host::Scene& scene);

// The handlers behind the buttons, for tests: the tag is the board's mission type.
void createRoom(app::App& app, int type);
void quickJoin(app::App& app, int type);
void toggleDifficulties(app::App& app, int type);
void chooseDifficulty(app::App& app, int type, int difficulty);
// Opens or closes the cell of a mission type like a tap on its board.
void tapBoard(app::App& app, int type);

} // namespace team
