/*
 * Turns a numeric link id into one row of a table and runs that row's action. linkToPage rejects
 * ids outside the table, asks the row's level gate if it has one, then calls the row's function
 * with the caller's argument. The actions open a screen, call an entry point of another module or
 * send a request; row 26 does nothing. Rows without a use for the argument take it all the same,
 * so that one function type fits the whole table.
 */
#include "ui/links.h"

#include <cmath>
#include <iterator>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/open_screen.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/json_record.h"
#include "host/engine/menu.h"
#include "ui/link_entries.h"
#include "ui/unlock_module.h"

namespace ui {

namespace {

constexpr const char* kNotOpenTip = "功能暂未开启";
constexpr const char* kMissionNotOpenTip = "该关卡暂未开启";
constexpr double kLinkDelay = 0.2; // the switches that wait, as the game's did

// A home action the link runs: an entry the home hub defines.
template <app::EntryPoint E, class... Args>
void run(app::App& app, Args&&... args)
{
    app::callEntry<E>(app, std::forward<Args>(args)...);
}

std::optional<long long> missionCode(const nlohmann::json& argument)
{
    // An empty result makes links 7 and 8 end silently, without a tip.
    return data::detail::wholeNumberOf(argument);
}

// Nothing reached yet counts as 0: every mission is above it.
long long topMission(app::App& app)
{
    return app.state<app::Win01bData>().missionInfo.value_or(0);
}

void openCardList(app::App& app, const char* mode)
{
    app::openScreen(app, kBagScene, {.cardListMode = mode});
}

// What link 7 opens: the mission of the argument, once it is reached.
void openMission(app::App& app, const nlohmann::json& argument)
{
    const auto code = missionCode(argument);
    if (!code) {
        return;
    }
    // The highest mission reached is itself open: with 1005 reached, 1005 opens and 1006 shows the
    // tip.
    if (*code > topMission(app)) {
        app::showTips(app, nullptr, std::string(kMissionNotOpenTip));
        return;
    }
    app::openScreen(app, kMapScene, {.missionCode = code, .elite = false});
}

void openEliteMission(app::App& app, const nlohmann::json& argument)
{
    // Unlike openMission, this makes no comparison with the highest mission reached; the gate of
    // row 8 is the check made before it.
    if (const auto code = missionCode(argument)) {
        app::openScreen(app, kMapScene, {.missionCode = code, .elite = true});
    }
}

void openArena(app::App& app, const nlohmann::json&)
{
    // The action's press feedback acts on an item that is never shown.
    auto item = std::make_shared<host::MenuItem>();
    auto menu = host::Menu::create();
    menu->addChild(item);
    // The action gets a raw pointer that is valid only until this function returns, when item and
    // menu are released.
    run<links::ArenaAction>(app, 5, item.get());
}

void openTasks(app::App& app, const nlohmann::json& argument)
{
    // linkToPage passes null by default, so a caller without a growth-task list gets the home
    // action, run without a button, instead of the delayed screen switch.
    if (!argument.is_null()) {
        app::openScreen(app, kTaskScene, {.growTasks = argument}, {.delay = kLinkDelay});
    } else {
        run<links::TaskAction>(app, 0, nullptr);
    }
}

void openActivityMissions(app::App& app, const nlohmann::json&)
{
    run<links::ActivityMissionAction>(app, 0, nullptr);
}

void openTowerMissions(app::App& app, const nlohmann::json& argument)
{
    // The action checks gate 6 as well; asked here too, so the tip shows while it is not built.
    if (data::firstOpenActivityMission(gates(app))) {
        // Row 27's own Tower gate has already passed at this point, so two conditions stand before
        // the action.
        openActivityMissions(app, argument);
    }
}

void openFormation(app::App& app, const nlohmann::json&)
{
    app::openScreen(app, kBuzhenScene, {}, {.delay = kLinkDelay}); // no return scene: back to the hub
}

void openStrengthen(app::App& app, const nlohmann::json&)
{
    // The module has to run before the call: it defines the entry, and calling an entry nobody has
    // defined is skipped.
    app.modules().exec("strengthen");
    app::callEntry<links::PopStrengthenWindow>(app);
}

using App = app::App;
using Argument = const nlohmann::json&;
using data::Gate;
// An empty optional, which linkToPage takes as no gate to ask.
constexpr std::optional<Gate> kAlways;

// A link: the gate it passes first (none: always open), and what it does then.
struct Link {
    std::optional<Gate> gate;
    // A plain function pointer: the table's lambdas convert to it because they capture nothing, so
    // what an action needs has to come through app or argument.
    void (*go)(app::App& app, const nlohmann::json& argument);
};

// Link id n is row n - 1.
constexpr Link kLinks[] = {
    /* 1 */ {kAlways, [](App& app, Argument) { app::openScreen(app, "mapScene"); }},
    /* 2 */ {kAlways, [](App& app, Argument) { app::openScreen(app, "shopScene"); }},
    /* 3 */ {kAlways, [](App& app, Argument) { app::openScreen(app, "friendsScene"); }},
    /* 4 */ {kAlways, [](App& app, Argument) { app::openScreen(app, "homeScene"); }},
    /* 5 */ {kAlways, [](App& app, Argument) { app::openScreen(app, "PacketScene", {.delay = kLinkDelay}); }},
    /* 6 */ {kAlways, [](App& app, Argument) { run<links::OpenActivityView>(app, std::nullopt); }},
    /* 7 */ {kAlways, openMission},
    /* 8 */ {Gate::EssenceMission, openEliteMission},
    /* 9 */ {Gate::Upgrade, [](App& app, Argument) { openCardList(app, kCardlevelup); }},
    /* 10 */ {Gate::Evolution, [](App& app, Argument) { openCardList(app, kJinhuacard); }},
    /* 11 */ {Gate::Fate, [](App& app, Argument) { app::openScreen(app, "FateScene"); }},
    /* 12 */ {Gate::Upshift, [](App& app, Argument) { openCardList(app, kCardlinghun); }},
    /* 13 */ {kAlways, [](App& app, Argument) { app::openScreen(app, "PacketScene", {.delay = kLinkDelay}); }},
    /* 14 */ {Gate::EssenceMission, [](App& app, Argument) { app::openScreen(app, kMapScene, {.elite = true}); }},
    /* 15 */ {Gate::ActivityMission, openActivityMissions},
    /* 16 */ {Gate::Equipment, [](App& app, Argument) { app::openScreen(app, "equipmentScene"); }},
    /* 17 */ {kAlways, [](App& app, Argument) { run<links::OpenActivityView>(app, 20); }},
    /* 18 */ {Gate::GetMoney, [](App& app, Argument) { run<links::OpenActivityView>(app, 30); }},
    /* 19 */ {Gate::Arena, openArena},
    /* 20 */ {kAlways, [](App& app, Argument) { run<links::OpenActivityView>(app, 10); }},
    /* 21 */ {kAlways, [](App& app, Argument) { app::openScreen(app, kShopScene, {.shopPage = 2}); }},
    /* 22 */ {Gate::RandomStore, [](App& app, Argument) { app::send(app, GetSecretInfo{}); }},
    /* 23 */ {kAlways, openTasks},
    /* 24 */ {kAlways, openFormation},
    /* 25 */ {Gate::GroupMission, [](App& app, Argument) { app::openScreen(app, "multiModelListScene"); }},
    /* 26 */ {kAlways, [](App&, Argument) {}},
    /* 27 */ {Gate::Tower, openTowerMissions},
    /* 28 */ {kAlways, openStrengthen},
    /* 29 */ {kAlways, [](App& app, Argument) { app::openScreen(app, "RankScene", {.delay = kLinkDelay}); }},
    /* 30 */ {kAlways, [](App& app, Argument) { app::openScreen(app, "PacketScene", {.delay = kLinkDelay}); }},
    /* 31 */ {kAlways, [](App& app, Argument) { app::send(app, GetMarketInfo{}); }},
};
// Guards the number of rows, not their order. Ids are stored in data, so a new link goes at the
// end and a link without an action keeps an empty row, as 26 does; removing a row would shift the
// ids after it.
static_assert(std::size(kLinks) == 31);

} // namespace

void linkToPage(app::App& app, std::optional<double> id, const nlohmann::json& argument)
{
    constexpr double kLast = std::size(kLinks);
    // These tests come before the cast below because converting NaN or an out-of-range double to
    // int is undefined. A button tag of 7000 divided by 1000 gives 7 and passes; 7500 gives 7.5
    // and shows the tip.
    if (!id || !std::isfinite(*id) || *id != std::floor(*id) || *id < 1 || *id > kLast) {
        app::showTips(app, nullptr, std::string(kNotOpenTip));
        return;
    }
    // Id 7 reads kLinks[6], which is openMission.
    const Link& link = kLinks[static_cast<int>(*id) - 1];
    // When the gate refuses, the link ends here and this function shows no tip of its own.
    if (!link.gate || data::levelGate(gates(app), *link.gate)) {
        link.go(app, argument);
    }
}

} // namespace ui
