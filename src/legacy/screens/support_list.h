#pragma once
// `win03a`: the earlier support-player list on `zhuzhanScene` (the current support pick's key and
// layout "Gui05", whose init and handlers stay), rows "Cell03d". It lists the players the legacy
// world offers as support for the coming act and takes one of them, or none, before the act is
// entered. Its openers (the earlier stage map and victory screens) reach for the legacy client
// object first, so in the game nothing opens it; a test calls `win03a_init`.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/scheduler.h"

namespace app {
class App;
}
namespace host {
class Node;
class TableView;
} // namespace host

namespace legacy {

inline constexpr std::string_view kSupportListModule = "win03a";
inline constexpr std::string_view kSupportListScene = "zhuzhanScene";
inline constexpr std::string_view kSupportRowLayout = "Cell03d";
inline constexpr std::string_view kSupportRandomHandler = "menuhomepageSelector03_02";
inline constexpr std::string_view kSupportWithoutHandler = "menuhomepageSelector03_21";
inline constexpr std::string_view kSupportRefreshHandler = "menuhomepageSelector03_22";
inline constexpr std::string_view kSupportCloseHandlers[] = {"menuhomepageSelector03_118",
                                                             "menuhomepageSelector03_119"};
// Tag paths in "Cell03d": the row's fields, its six stars, the select button's menu (button tag 1).
inline constexpr int kSupportInfoPath[] = {1};
inline constexpr int kSupportStarsPath[] = {1, 20};
inline constexpr int kSupportButtonPath[] = {10, 80};
// `win03a_init` builds its list inside this child of the scene's root (when it has one).
inline constexpr int kSupportHolderPath[] = {1};
inline constexpr std::string_view kSupportGuideStep = "SceneTable.zhuzhanScene.vitefriend.gd";

// The packets of the support manager `mTeamMgr`, which the game defines nowhere: the list request
// (empty body) and its answer (an 8-bit count, then support-player entries), the team event (kind
// in 8 bits, player id in 32; no answer) and the act entry (the mission id in 32 bits; no answer).
inline constexpr std::string_view kTeamListRequest = "team list request";
inline constexpr std::string_view kTeamListResp = "team list resp";
inline constexpr std::string_view kTeamEventRequest = "team event request";
inline constexpr std::string_view kEnterMapRequest = "enter map request";
inline constexpr int kTeamEventChosen = 1;
inline constexpr int kTeamEventWithout = 5;

// One row of the support list, copied from the other-player record of the answer.
struct SupportPlayer {
    std::int64_t playerId = 0;
    std::string playerName;
    std::int64_t Level = 0;
    std::int64_t CaptainDataId = 0;
    std::int64_t CaptainLevel = 0;
    bool isFriend = false; // `friend`
};

// The act record the screen was opened for; only `ID` is read.
struct SupportAct {
    std::int64_t ID = 0;
};

struct SupportListState {
    std::optional<SupportAct> win03a_sceneData; // false until first opened
    std::vector<SupportPlayer> supportList;
    std::weak_ptr<host::Node> root;
    std::weak_ptr<host::TableView> list;
    host::TimerId refreshTimer = 0;
    host::TimerId randomTimer = 0;
    // Draws a row from 1 to n; the game's seeded generator unless a test sets one.
    std::function<std::size_t(std::size_t n)> draw;
    // Declared empty when the module loads; nothing reads them.
    std::string fightbegin, firstbat, freemove, lastbat;
};

void win03aModule(app::App& app);
SupportListState& supportListState(app::App& app);

// Opens the list for the act on the built `zhuzhanScene` and asks for the support list.
void win03a_init(app::App& app, const SupportAct& act);

// The level-gap figure: 1000 x ceil((d + 1) / 10), d the absolute level difference.
std::int64_t levelGapFigure(std::int64_t ownLevel, std::int64_t level);

// The senders (false when nothing was sent: no client object or no connection).
bool sendTeamlistRequest(app::App& app);
bool sendTeamEventRequest(app::App& app, int kind, std::int64_t playerId = 0);
bool sendEnterMapRequest(app::App& app, std::int64_t missionId);

} // namespace legacy
