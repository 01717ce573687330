#pragma once
// What the other screen areas use of the home hub, without its screen or state.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/entry_points.h"
#include "data/market_records.h"
#include "data/parkour_records.h"
#include "data/prompt_flags.h"

#include "host/engine/node.h"

namespace app {
class App;
}

namespace home {

// One row of the activity list ("Canal.getActivityList"): the activity's code ("QX0002"...), its
// display order and the day after registration at which it ends (-1: none). Home reads the code,
// the activities hub all three.
struct ActivityListRow {
    static constexpr std::string_view kJsonName = "canalActivity";
    std::optional<std::string> code;
    double sort = 0;
    double endDay = -1;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("code", s.code);
        v("sort", s.sort);
        v("endDay", s.endDay);
    }
};
// What the activities hub reads of home when it opens: the entry mode `openActivityView` kept
// (`activeModel`) and the list of its 4018 reply; both empty before home's module ran. Leaving the
// hub sets the mode to none.
std::optional<int> activityEntryMode(app::App& app);
void clearActivityEntryMode(app::App& app);
std::vector<ActivityListRow> activityList(app::App& app);

// `addHeadLayer`: a transparent layer over a screen that never claims a touch.
void addHeadLayer(host::Node& scene);

// The prompt flags another screen's reply brings (`playerPromptInfo`), kept for home's badges
// once home's module ran; before that home asks for them itself.
void setPlayerPrompts(app::App& app, const data::PromptFlags& prompts);

// The line-up screens' part of home's state, each a no-op before home's module ran: the
// formation's return scene that the back rule reads (`gui12Table.model`; nothing: the partner
// hub), `hasAdcanceCardList` rebuilt from the store and its held ids as the card list marks them
// (empty before home's module ran), and the top bar's total power of the current line-up
// refreshed on the running screen's bar.
void setFormationReturn(app::App& app, std::optional<std::string> scene);
std::optional<std::string> formationReturn(app::App& app);
void rebuildEvolvableCards(app::App& app);
std::vector<long long> evolvableCardIds(app::App& app);
void refreshTopBarPower(app::App& app);
// The card detail's mode as the back rule reads it (`BackModes::win08aMode`), written when the
// detail opens; nothing before home's module ran.
void noteCardDetailMode(app::App& app, int mode);
// How the VIP screen was opened as the back rule reads it (`BackModes::vipMode`: 1 from the shop,
// 2 from home), written when it opens; nothing before home's module ran.
void noteVipMode(app::App& app, int mode);
// Forgets the new-card pop-up that the back rule would close first (`cardInfoScene`); the draw
// result's scene does so when it exits.
void forgetCardInfoScene(app::App& app);
// The card list's mode and the size of its choice, as home's back rule reads them (`model` and the
// choice of `gui13Data`); the card list writes them when it opens and at each toggle.
struct CardListBackModes {
    static constexpr std::string_view name = "gui13Data.model";
    static constexpr std::string_view module = "win02a";
    using Signature = void(const std::string& model, std::size_t selectedCount);
};
// What the arena screen reads and writes of the home table: the Arena.getInfo reply home kept
// (`resultTable`), the lost-battle flag (read and cleared), home's ticker, and the secret market's
// fields of a reply.
const nlohmann::json& arenaEntryReply(app::App& app);
bool takeArenaFightFailed(app::App& app);
// Sets the lost-battle flag (the result screen's continue after a lost arena battle).
void setArenaFightFailed(app::App& app, bool failed);
void clearArenaFightFailed(app::App& app);
void stopScreenTicker(app::App& app);
void keepSecretMarket(app::App& app, const data::SecretMarket& reply);
// The secret market as home holds it for both shops (one copy): the goods lists by market type,
// the ladder steps by type, the secret shop's remaining seconds until the restock (`TimeNum`) and the
// held card pieces.
struct HeldSecretMarket {
    nlohmann::json& goods;
    nlohmann::json& steps;
    long long& timeNum;
    std::optional<std::vector<data::HeldCardPiece>>& pieces; // the held card pieces a purchase replaces
    double& restockMs;                                       // the next restock, server milliseconds
};
HeldSecretMarket heldSecretMarket(app::App& app);
// The seven-day goals' lists as home keeps them (`canalActivityParkourInfo` and
// `canalActivityParkourEndBonusInfo` of its reply 4096), home's seven-day marker
// (`flashNodeSevenDay`; null when home made none), and the top bar's texts refreshed when the home
// scene's top bar is up.
struct HeldParkour {
    std::vector<data::ParkourEntry>& progress;
    std::vector<data::ParkourDayClaimed>& endBonus;
};
HeldParkour heldParkour(app::App& app);
host::NodePtr sevenDayMarker(app::App& app);
void refreshHomeTopBarTexts(app::App& app);

// The current line-up's figures by slot 1..4 as home last wrote them (`win02aTable`'s HpNUM,
// AttackNUM and SpeedNUM; empty slots 0).
struct LineupFigures {
    std::array<double, 4> hp{};
    std::array<double, 4> attack{};
    std::array<double, 4> speed{};
};
LineupFigures lineupFigures(app::App& app);

} // namespace home
