#include "ui/links.h"

#include <cmath>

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

// A home action the link runs, or a trace while the home hub is not built.
template <app::EntryPoint E, class... Args>
void run(app::App& app, Args&&... args)
{
    app::callEntry<E>(app, std::forward<Args>(args)...);
}

std::optional<long long> missionCode(const nlohmann::json& argument)
{
    return data::detail::wholeNumberOf(argument);
}

// Nothing reached yet counts as 0: every mission is above it.
long long topMission(app::App& app)
{
    return app.state<app::Win01bData>().missionInfo.value_or(0);
}

} // namespace

void linkToPage(app::App& app, std::optional<double> id, const nlohmann::json& argument)
{
    const bool valid = id && std::isfinite(*id) && *id == std::floor(*id) && *id >= 1 && *id <= 31;
    const int link = valid ? static_cast<int>(*id) : 0;
    const auto g = gates(app);
    switch (link) {
    case 1:
        app::openScreen(app, "mapScene");
        break;
    case 2:
        app::openScreen(app, "shopScene");
        break;
    case 3:
        app::openScreen(app, "friendsScene");
        break;
    case 4:
        app::openScreen(app, "homeScene");
        break;
    case 5:
    case 13:
    case 30:
        app::openScreen(app, "PacketScene", {.delay = kLinkDelay});
        break;
    case 6:
        run<links::OpenActivityView>(app, std::nullopt);
        break;
    case 7: {
        const auto code = missionCode(argument);
        if (!code) {
            break;
        }
        if (*code > topMission(app)) {
            app::showTips(app, nullptr, std::string(kMissionNotOpenTip));
            break;
        }
        app::openScreen(app, kMapScene, {.missionCode = code, .elite = false});
        break;
    }
    case 8:
        if (data::firstOpenEssenceMission(g)) {
            if (const auto code = missionCode(argument)) {
                app::openScreen(app, kMapScene, {.missionCode = code, .elite = true});
            }
        }
        break;
    case 9:
        if (data::firstOpenUpgrade(g)) {
            app::openScreen(app, kBagScene, {.cardListMode = kCardlevelup});
        }
        break;
    case 10:
        if (data::firstOpenEvolution(g)) {
            app::openScreen(app, kBagScene, {.cardListMode = kJinhuacard});
        }
        break;
    case 11:
        if (data::firstOpenFate(g)) {
            app::openScreen(app, "FateScene");
        }
        break;
    case 12:
        if (data::firstOpenUpshift(g)) {
            app::openScreen(app, kBagScene, {.cardListMode = kCardlinghun});
        }
        break;
    case 14:
        if (data::firstOpenEssenceMission(g)) {
            app::openScreen(app, kMapScene, {.elite = true});
        }
        break;
    case 15:
        if (data::firstOpenActivityMission(g)) {
            run<links::ActivityMissionAction>(app, 0, nullptr);
        }
        break;
    case 16:
        if (data::firstOpenEquipment(g)) {
            app::openScreen(app, "equipmentScene");
        }
        break;
    case 17:
        run<links::OpenActivityView>(app, 20);
        break;
    case 18:
        if (data::firstOpenGetMoney(g)) {
            run<links::OpenActivityView>(app, 30);
        }
        break;
    case 19:
        if (data::firstOpenArena(g)) {
            // The action's press feedback acts on an item that is never shown.
            auto item = std::make_shared<host::MenuItem>();
            auto menu = host::Menu::create();
            menu->addChild(item);
            run<links::ArenaAction>(app, 5, item.get());
        }
        break;
    case 20:
        run<links::OpenActivityView>(app, 10);
        break;
    case 21:
        app::openScreen(app, kShopScene, {.shopPage = 2});
        break;
    case 22:
        if (data::firstOpenRandomStore(g)) {
            app::send(app, GetSecretInfo{});
        }
        break;
    case 23:
        if (!argument.is_null()) {
            app::openScreen(app, kTaskScene, {.growTasks = argument}, {.delay = kLinkDelay});
        } else {
            run<links::TaskAction>(app, 0, nullptr);
        }
        break;
    case 24:
        app::openScreen(app, kBuzhenScene, {}, {.delay = kLinkDelay}); // no return scene: back to the hub
        break;
    case 25:
        if (data::firstOpenGroupMission(g)) {
            app::openScreen(app, "multiModelListScene");
        }
        break;
    case 26:
        break;
    case 27:
        // The action checks gate 6 as well; asked here too, so the tip shows while it is not built.
        if (data::firstOpenTower(g) && data::firstOpenActivityMission(g)) {
            run<links::ActivityMissionAction>(app, 0, nullptr);
        }
        break;
    case 28:
        app.modules().exec("strengthen");
        app::callEntry<links::PopStrengthenWindow>(app);
        break;
    case 29:
        app::openScreen(app, "RankScene", {.delay = kLinkDelay});
        break;
    case 31:
        app::send(app, GetMarketInfo{});
        break;
    default:
        app::showTips(app, nullptr, std::string(kNotOpenTip));
        break;
    }
}

} // namespace ui
