#include "ui/links.h"

#include <cmath>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/scene_switch.h"
#include "app/screen_registry.h"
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
constexpr double kLinkDelay = 0.2;

void trace(app::App& app, int id, const std::string& what)
{
    app.debug().echo("linkToPage " + std::to_string(id) + ": " + what);
}

// Opens a screen: its module, then the switch; the arguments wait for its init.
void open(app::App& app, int id, LinkArguments args, std::string_view module, std::optional<double> delay = {})
{
    const std::string key = args.key;
    if (!app.state<app::ScreenRegistry>().initOf(key)) {
        trace(app, id, key + " is not built yet");
        return;
    }
    app.modules().exec(std::string(module));
    app.state<LinkState>().pending = std::move(args);
    app::switchScene(app, key, {.delay = delay});
}

void open(app::App& app, int id, const char* key, std::string_view module, std::optional<double> delay = {})
{
    open(app, id, LinkArguments{.key = key}, module, delay);
}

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

std::optional<LinkArguments> takeLinkArguments(app::App& app, const std::string& key)
{
    auto& pending = app.state<LinkState>().pending;
    if (!pending || pending->key != key) {
        return std::nullopt;
    }
    auto args = std::move(pending);
    pending.reset();
    return args;
}

void linkToPage(app::App& app, std::optional<double> id, const nlohmann::json& argument)
{
    const bool valid = id && std::isfinite(*id) && *id == std::floor(*id) && *id >= 1 && *id <= 31;
    const int link = valid ? static_cast<int>(*id) : 0;
    const auto g = gates(app);
    switch (link) {
    case 1:
        open(app, link, "mapScene", "gui03");
        break;
    case 2:
        open(app, link, "shopScene", "gui31");
        break;
    case 3:
        open(app, link, "friendsScene", "gui20");
        break;
    case 4:
        open(app, link, "homeScene", "win02a");
        break;
    case 5:
    case 13:
    case 30:
        open(app, link, "PacketScene", "gui_packet", kLinkDelay);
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
        open(app, link, LinkArguments{.key = "mapScene", .missionCode = code, .elite = false}, "gui03");
        break;
    }
    case 8:
        if (data::firstOpenEssenceMission(g)) {
            if (const auto code = missionCode(argument)) {
                open(app, link, LinkArguments{.key = "mapScene", .missionCode = code, .elite = true}, "gui03");
            }
        }
        break;
    case 9:
        if (data::firstOpenUpgrade(g)) {
            open(app, link, LinkArguments{.key = "bagScene", .cardListMode = kCardlevelup}, "gui13");
        }
        break;
    case 10:
        if (data::firstOpenEvolution(g)) {
            open(app, link, LinkArguments{.key = "bagScene", .cardListMode = kJinhuacard}, "gui13");
        }
        break;
    case 11:
        if (data::firstOpenFate(g)) {
            open(app, link, "FateScene", "gui33");
        }
        break;
    case 12:
        if (data::firstOpenUpshift(g)) {
            open(app, link, LinkArguments{.key = "bagScene", .cardListMode = kCardlinghun}, "gui13");
        }
        break;
    case 14:
        if (data::firstOpenEssenceMission(g)) {
            open(app, link, LinkArguments{.key = "mapScene", .elite = true}, "gui03");
        }
        break;
    case 15:
        if (data::firstOpenActivityMission(g)) {
            run<links::ActivityMissionAction>(app, 0, nullptr);
        }
        break;
    case 16:
        if (data::firstOpenEquipment(g)) {
            open(app, link, "equipmentScene", "gui_equipment");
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
        open(app, link, LinkArguments{.key = "shopScene", .shopPage = 2}, "gui31");
        break;
    case 22:
        if (data::firstOpenRandomStore(g)) {
            app::send(app, GetSecretInfo{});
        }
        break;
    case 23:
        if (!argument.is_null()) {
            open(app, link, LinkArguments{.key = "renwuScene", .growTasks = argument}, "gui23", kLinkDelay);
        } else {
            run<links::TaskAction>(app, 0, nullptr);
        }
        break;
    case 24:
        open(app, link, "buzhenScene", "gui12", kLinkDelay);
        break;
    case 25:
        if (data::firstOpenGroupMission(g)) {
            open(app, link, "multiModelListScene", "multiModelList");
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
        open(app, link, "RankScene", "gui_rank", kLinkDelay);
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
