#pragma once
// What the screen areas below the home hub use of it: the records they pass and home's entry
// points (app/entry_points.h), which home's module defines when it runs. The areas sit below home,
// so they reach it through the entry-point table and never include its headers; each function
// here is the call of one entry. An entry that reads home's tables raises the ScriptError naming
// it before home's module ran; one that finds nothing to do there does nothing and answers empty.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/entry_points.h"
#include "data/market_records.h"
#include "data/parkour_records.h"
#include "data/prompt_flags.h"
#include "host/engine/layer.h"
#include "host/engine/node.h"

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

// The secret market as home holds it for both shops (one copy): the goods lists by market type,
// the ladder steps by type, the secret shop's remaining seconds until the restock (`TimeNum`) and the
// held card pieces.
struct HeldSecretMarket {
    data::SecretGoodsLists& goods;
    data::SecretRefreshSteps& steps;
    long long& timeNum;
    std::optional<std::vector<data::HeldCardPiece>>& pieces; // the held card pieces a purchase replaces
    double& restockMs;                                       // the next restock, server milliseconds
};

// The seven-day goals' lists as home keeps them (`canalActivityParkourInfo` and
// `canalActivityParkourEndBonusInfo` of its reply 4096).
struct HeldParkour {
    std::vector<data::ParkourEntry>& progress;
    std::vector<data::ParkourDayClaimed>& endBonus;
};

// The current line-up's figures by slot 1..4 as home last wrote them (`win02aTable`'s HpNUM,
// AttackNUM and SpeedNUM; empty slots 0).
struct LineupFigures {
    std::array<double, 4> hp{};
    std::array<double, 4> attack{};
    std::array<double, 4> speed{};
};

// The entries, named after the fields of home's tables they read or write.
template <class EntrySignature>
struct HomeEntry {
    static constexpr std::string_view module = "win02a";
    using Signature = EntrySignature;
};
struct ActivityEntryModeEntry : HomeEntry<std::optional<int>()> {
    static constexpr std::string_view name = "win02aTable.activeModel";
};
struct ClearActivityEntryModeEntry : HomeEntry<void()> {
    static constexpr std::string_view name = "win02aTable.activeModel.clear";
};
struct ActivityListEntry : HomeEntry<std::vector<ActivityListRow>()> {
    static constexpr std::string_view name = "win02aData.canalActivityInfo";
};
struct SetPlayerPromptsEntry : HomeEntry<void(const data::PromptFlags& prompts)> {
    static constexpr std::string_view name = "win02aData.playerPromptInfo";
};
struct SetFormationReturnEntry : HomeEntry<void(std::optional<std::string> scene)> {
    static constexpr std::string_view name = "gui12Table.model.set";
};
struct FormationReturnEntry : HomeEntry<std::optional<std::string>()> {
    static constexpr std::string_view name = "gui12Table.model";
};
struct RebuildEvolvableCardsEntry : HomeEntry<void()> {
    static constexpr std::string_view name = "hasAdcanceCardList.rebuild";
};
struct EvolvableCardIdsEntry : HomeEntry<std::vector<long long>()> {
    static constexpr std::string_view name = "hasAdcanceCardList";
};
struct RefreshTopBarPowerEntry : HomeEntry<void()> {
    static constexpr std::string_view name = "refreshTotalPower";
};
struct NoteCardDetailModeEntry : HomeEntry<void(int mode)> {
    static constexpr std::string_view name = "BackModes.win08aMode";
};
struct NoteVipModeEntry : HomeEntry<void(int mode)> {
    static constexpr std::string_view name = "BackModes.vipMode";
};
struct ForgetCardInfoSceneEntry : HomeEntry<void()> {
    static constexpr std::string_view name = "BackModes.cardInfoScene";
};
struct TakeArenaFightFailedEntry : HomeEntry<bool()> {
    static constexpr std::string_view name = "win02aTable.arenaFightFailedFlag.take";
};
struct SetArenaFightFailedEntry : HomeEntry<void(bool failed)> {
    static constexpr std::string_view name = "win02aTable.arenaFightFailedFlag";
};
struct StopScreenTickerEntry : HomeEntry<void()> {
    static constexpr std::string_view name = "moveButtomTipActionTime.stop";
};
struct KeepSecretMarketEntry : HomeEntry<void(const data::SecretMarket& reply)> {
    static constexpr std::string_view name = "win02aData.marketSecretInfo.keep";
};
struct HeldSecretMarketEntry : HomeEntry<HeldSecretMarket()> {
    static constexpr std::string_view name = "win02aData.marketSecretInfo";
};
struct HeldParkourEntry : HomeEntry<HeldParkour()> {
    static constexpr std::string_view name = "win02aData.canalActivityParkourInfo";
};
struct SevenDayMarkerEntry : HomeEntry<host::NodePtr()> {
    static constexpr std::string_view name = "win02aTable.flashNodeSevenDay";
};
struct RefreshHomeTopBarTextsEntry : HomeEntry<void()> {
    static constexpr std::string_view name = "refreshPlayerInfoTTF";
};
struct LineupFiguresEntry : HomeEntry<LineupFigures()> {
    static constexpr std::string_view name = "win02aTable.HpNUM";
};
// The card list's mode and the size of its choice, as home's back rule reads them (`model` and the
// choice of `gui13Data`); the card list writes them when it opens and at each toggle.
struct CardListBackModes {
    static constexpr std::string_view name = "gui13Data.model";
    static constexpr std::string_view module = "win02a";
    using Signature = void(const std::string& model, std::size_t selectedCount);
};

// The call of an entry that home defines once its module ran: without it, `fallback`.
template <app::EntryPoint E, class R, class... Args>
R callHomeOr(app::App& app, R fallback, Args&&... args)
{
    if (const auto* fn = app.entries().find<E>()) {
        return (*fn)(std::forward<Args>(args)...);
    }
    return fallback;
}
template <app::EntryPoint E, class... Args>
void callHomeIfRan(app::App& app, Args&&... args)
{
    if (const auto* fn = app.entries().find<E>()) {
        (*fn)(std::forward<Args>(args)...);
    }
}
// The call of an entry that needs home's tables: the ScriptError naming it before home's module ran.
template <app::EntryPoint E, class... Args>
decltype(auto) callHome(app::App& app, Args&&... args)
{
    const auto* fn = app.entries().find<E>();
    if (fn == nullptr) {
        throw app::ScriptError(std::string(E::name) + " is not defined (module " + std::string(E::module) + ")");
    }
    return (*fn)(std::forward<Args>(args)...);
}

// `addHeadLayer`: a transparent layer over a screen that never claims a touch.
inline void addHeadLayer(host::Node& scene)
{
    constexpr int kHeadLayerPriority = -100;
    auto layer = host::Layer::create();
    layer->enableTouch(kHeadLayerPriority, false, [](host::Layer::TouchEvent, const host::Touch&) { return false; });
    scene.addChild(layer);
}

// What the activities hub reads of home when it opens: the entry mode `openActivityView` kept
// (`activeModel`) and the list of its 4018 reply; both empty before home's module ran. Leaving the
// hub sets the mode to none.
inline std::optional<int> activityEntryMode(app::App& app)
{
    return callHomeOr<ActivityEntryModeEntry>(app, std::optional<int>{});
}
inline void clearActivityEntryMode(app::App& app)
{
    callHomeIfRan<ClearActivityEntryModeEntry>(app);
}
inline std::vector<ActivityListRow> activityList(app::App& app)
{
    return callHomeOr<ActivityListEntry>(app, std::vector<ActivityListRow>{});
}

// The prompt flags another screen's reply brings (`playerPromptInfo`), kept for home's badges
// once home's module ran; before that home asks for them itself.
inline void setPlayerPrompts(app::App& app, const data::PromptFlags& prompts)
{
    callHomeIfRan<SetPlayerPromptsEntry>(app, prompts);
}

// The line-up screens' part of home's state, each a no-op before home's module ran: the
// formation's return scene that the back rule reads (`gui12Table.model`; nothing: the partner
// hub), `hasAdcanceCardList` rebuilt from the store and its held ids as the card list marks them
// (empty before home's module ran), and the top bar's total power of the current line-up
// refreshed on the running screen's bar.
inline void setFormationReturn(app::App& app, std::optional<std::string> scene)
{
    callHomeIfRan<SetFormationReturnEntry>(app, std::move(scene));
}
inline std::optional<std::string> formationReturn(app::App& app)
{
    return callHomeOr<FormationReturnEntry>(app, std::optional<std::string>{});
}
inline void rebuildEvolvableCards(app::App& app)
{
    callHomeIfRan<RebuildEvolvableCardsEntry>(app);
}
inline std::vector<long long> evolvableCardIds(app::App& app)
{
    return callHomeOr<EvolvableCardIdsEntry>(app, std::vector<long long>{});
}
inline void refreshTopBarPower(app::App& app)
{
    callHomeIfRan<RefreshTopBarPowerEntry>(app);
}
// The card detail's mode as the back rule reads it (`BackModes::win08aMode`), written when the
// detail opens; nothing before home's module ran.
inline void noteCardDetailMode(app::App& app, int mode)
{
    callHomeIfRan<NoteCardDetailModeEntry>(app, mode);
}
// How the VIP screen was opened as the back rule reads it (`BackModes::vipMode`: 1 from the shop,
// 2 from home), written when it opens; nothing before home's module ran.
inline void noteVipMode(app::App& app, int mode)
{
    callHomeIfRan<NoteVipModeEntry>(app, mode);
}
// Forgets the new-card pop-up that the back rule would close first (`cardInfoScene`); the draw
// result's scene does so when it exits.
inline void forgetCardInfoScene(app::App& app)
{
    callHomeIfRan<ForgetCardInfoSceneEntry>(app);
}

// What the arena screen reads and writes of the home table: the lost-battle flag (read and cleared),
// home's ticker, and the secret market's fields of a reply. The Arena.getInfo reply home kept is
// the arena's entry (screens/arena/arena_entries.h).
inline bool takeArenaFightFailed(app::App& app)
{
    return callHome<TakeArenaFightFailedEntry>(app);
}
// Sets the lost-battle flag (the result screen's continue after a lost arena battle).
inline void setArenaFightFailed(app::App& app, bool failed)
{
    callHome<SetArenaFightFailedEntry>(app, failed);
}
inline void clearArenaFightFailed(app::App& app)
{
    callHome<SetArenaFightFailedEntry>(app, false);
}
inline void stopScreenTicker(app::App& app)
{
    callHome<StopScreenTickerEntry>(app);
}
inline void keepSecretMarket(app::App& app, const data::SecretMarket& reply)
{
    callHome<KeepSecretMarketEntry>(app, reply);
}
inline HeldSecretMarket heldSecretMarket(app::App& app)
{
    return callHome<HeldSecretMarketEntry>(app);
}
// Home's seven-day marker (`flashNodeSevenDay`; null when home made none) and the top bar's texts
// refreshed when the home scene's top bar is up.
inline HeldParkour heldParkour(app::App& app)
{
    return callHome<HeldParkourEntry>(app);
}
inline host::NodePtr sevenDayMarker(app::App& app)
{
    return callHomeOr<SevenDayMarkerEntry>(app, host::NodePtr{});
}
inline void refreshHomeTopBarTexts(app::App& app)
{
    callHomeIfRan<RefreshHomeTopBarTextsEntry>(app);
}
inline LineupFigures lineupFigures(app::App& app)
{
    return callHome<LineupFiguresEntry>(app);
}

} // namespace home
