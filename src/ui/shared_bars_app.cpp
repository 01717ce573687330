/*
 * Supplies the shared bars with what they need from the application: layouts, player data,
 * tickers, badge inputs and the server time. addTopAndDownCCB fills the hooks and passes them with
 * the run's SharedBarsState to the attach code, which calls back into startTickers and the badge
 * functions. Those badge functions and pauseBottomMenu can also be called on their own and find
 * the bottom bar through the same state.
 */
#include "ui/shared_bars_app.h"

#include "app/application.h"
#include "app/data_modules.h"
#include "app/layout_binding.h"
#include "app/server_time.h"
#include "app/win01b_data.h"
#include "host/engine/director.h"
#include "ui/ui_services.h"
#include "host/engine/menu.h"
#include "ui/link_entries.h"
#include "ui/notice_popup.h"

namespace ui {

namespace {

constexpr const char* kBadgeLayout = "UI_Identifer_new";
constexpr double kScreenTickerInterval = 0.05;

host::NodePtr build(app::App& app, const std::string& name)
{
    auto inst = app::buildLayout(app, name);
    return inst ? inst->root : nullptr;
}

// A missing table row and a row without cd both give 0.
double drawCooldown(app::App& app, double row)
{
    const auto* record = app.state<app::RepositoryState>().repository.find("Card_Draw", row);
    return record != nullptr ? record->numberOr("cd", 0) : 0;
}

// Runs when the top bar is first built, so the messages must be in the state by then; later ones
// are not started from here.
void startTickers(app::App& app, host::Node& topBar)
{
    auto& bars = app.state<SharedBarsState>();
    if (bars.msgScreenInfo) {
        app::callEntry<links::ScrollviewbuttomTips>(app, *bars.msgScreenInfo, kScreenTickerInterval, topBar);
    }
    if (!bars.msgAnnouncementInfo.empty()) {
        app.modules().exec("gui_notice");
        showGMNoticeTips_top(app, bars.msgAnnouncementInfo);
    }
}

} // namespace

void addTopAndDownCCB(app::App& app, host::Node& layer, BarChoice choice)
{
    app::App* a = &app;
    SharedBarsHooks hooks;
    hooks.buildLayout = [a](const std::string& name) { return build(*a, name); };
    hooks.refreshPlayerInfo = [a](host::Node& bar) { app::callEntry<links::RefreshPlayerInfo>(*a, bar); };
    hooks.startTickers = [a](host::Node& bar) { startTickers(*a, bar); };
    // The bar argument goes unused: both badge functions read DownMenuCCB, which attachBottom sets
    // before it calls them.
    hooks.makeShopTips = [a](host::Node&) { MakeshopTips(*a); };
    hooks.makeEquipmentTips = [a](host::Node&) { MakeEquipmentTips(*a); };
    ui::addTopAndDownCCB(app.state<SharedBarsState>(), hooks, layer, choice);
}

void pauseBottomMenu(app::App& app, double seconds, std::optional<int> priority)
{
    auto down = app.state<SharedBarsState>().DownMenuCCB;
    if (!down) {
        return;
    }
    host::forEachDescendant(*down, [seconds, priority](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            if (priority) {
                menu->setTouchPriority(*priority);
            }
            disableMenuFor(*menu, seconds);
        }
    });
}

void RecentRisePower(app::App& app)
{
    const auto& player = app.state<app::Win01bData>().playerInfo;
    if (!player) {
        return;
    }
    app::App* a = &app;
    app.state<StaminaState>().timer.RecentRisePower(app.director().schedulerPtr(), app::getServerTime(app), *player,
                                                    [a] { app::send(*a, GetMiniInfo{}, {.silent = true}); });
}

void MakeshopTips(app::App& app)
{
    // While there are no draw records yet, an empty list stands in.
    MakeshopTips(app, app.state<SharedBarsState>().cardDrawInfo.value_or(std::vector<CardDrawRecord>{}));
}

void MakeshopTips(app::App& app, const std::vector<CardDrawRecord>& records)
{
    auto& store = app.state<app::Win01bData>();
    ShopBadgeInputs inputs;
    inputs.records = records;
    inputs.freeDrawCd = drawCooldown(app, 4);
    inputs.tenDrawCd = drawCooldown(app, 8);
    inputs.serverTime = app::getServerTime(app);
    for (const auto& [id, item] : store.playerHoldItemInfo) {
        (void)id;
        // Counts entries, not pieces: 3 of item 19 in one entry and 1 of item 20 in another give
        // 2, and an entry with num 0 adds nothing.
        if ((item.itemCode == 19 || item.itemCode == 20) && item.num > 0) {
            ++inputs.heldTickets;
        }
    }
    app::App* a = &app;
    inputs.makeBadge = [a] { return build(*a, kBadgeLayout); };
    // The flag is only raised here; a false result leaves an earlier true in place.
    if (ui::MakeshopTips(app.state<SharedBarsState>().DownMenuCCB.get(), inputs).firstTenDrawMade) {
        store.isfirstyiwanchouka = true;
    }
}

void MakeEquipmentTips(app::App& app)
{
    // Without the entry, or without an answer from it, the prompt stays false and the badge call
    // is still made with that.
    bool prompt = false;
    if (const auto* fn = app.entries().find<links::GetPlayerPromptInfoTips>()) {
        prompt = (*fn)("8").value_or(false);
    }
    ui::MakeEquipmentTips(app.state<SharedBarsState>().DownMenuCCB.get(), prompt);
}

} // namespace ui
