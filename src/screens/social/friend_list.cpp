#include "screens/social/friend_list.h"

#include <algorithm>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/tips.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "screens/social/friend_cells.h"
#include "screens/social/friends_data.h"
#include "screens/social/social_popups.h"
#include "ui/button_guards.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace social {

namespace {

constexpr std::string_view kListScene = "friendsListScene";

Gui2005Data& data2005(app::App& app)
{
    return app.state<Gui2005Data>();
}

const std::vector<FriendRecord>& shownRecords(app::App& app)
{
    const auto& table = friendsTable(app);
    return data2005(app).model == FriendsMode::FriendList ? table.playerHoldFriendInfo : table.playerFriendRequestInfo;
}

void reloadList(app::App& app)
{
    if (auto* visit = friendListVisit(app)) {
        if (auto list = std::dynamic_pointer_cast<host::TableView>(visit->lvCards.lock())) {
            list->reloadData();
        }
    }
}

void closeDetail(app::App& app)
{
    if (auto* visit = friendListVisit(app)) {
        if (auto detail = visit->detail.lock()) {
            detail->removeFromParent(true);
        }
        visit->detail.reset();
    }
}

void closeConfirm(app::App& app)
{
    if (auto* visit = friendListVisit(app)) {
        if (auto confirm = visit->confirm.lock()) {
            confirm->removeFromParent(true);
        }
        visit->confirm.reset();
    }
}

host::NodePtr cellOf(app::App& app, std::size_t row)
{
    const auto& records = shownRecords(app);
    if (row < 1 || row > records.size()) {
        return host::Node::create();
    }
    const auto& record = records[row - 1];
    const bool friends = data2005(app).model == FriendsMode::FriendList;
    const auto& fresh = friendsTable(app).newFriendList;
    CellLook look{.gap = friends,
                  .element = friends,
                  .newMark = friends && std::find(fresh.begin(), fresh.end(), record.friendId) != fresh.end()};
    return buildFriendCell(app, kFriendCellLayout, record, row, look);
}

void onProcessed(app::App& app, const FriendListsReply& reply)
{
    auto& table = friendsTable(app);
    table.playerHoldFriendInfo = reply.playerHoldFriendInfo;
    table.playerFriendRequestInfo = reply.playerFriendRequestInfo;
    auto& d = data2005(app);
    recordAccepted(table.newFriendList, d.acceptSent, table.playerHoldFriendInfo);
    d.acceptSent.clear();
    d.friendId = 0;
    reloadList(app);
    closeConfirm(app);
    closeDetail(app);
}

void onDeleted(app::App& app, const DeleteReply& reply)
{
    auto& table = friendsTable(app);
    table.playerHoldFriendInfo = reply.playerHoldFriendInfo;
    table.playerFriendRequestInfo.clear();
    if (table.playerHoldFriendInfo.size() > 1) {
        resetHoldFriendInfoSort(table.playerHoldFriendInfo);
    }
    data2005(app).friendId = 0;
    reloadList(app);
    closeDetail(app);
}

} // namespace

FriendListVisit* friendListVisit(app::App& app)
{
    auto running = app::currentScene(app);
    if (!running || running != app.state<app::SceneTable>().scene(std::string(kListScene))) {
        return nullptr;
    }
    return app::visitState<FriendListVisit>(running.get());
}

void openListDetail(app::App& app, std::size_t row)
{
    auto* visit = friendListVisit(app);
    auto& d = data2005(app);
    if (visit == nullptr || d.model != FriendsMode::FriendList || visit->detail.lock()) {
        return;
    }
    const auto& records = friendsTable(app).playerHoldFriendInfo;
    auto layer = visit->layer.lock();
    if (row < 1 || row > records.size() || !layer) {
        return;
    }
    d.friendId = records[row - 1].friendId;
    visit->detail = openFriendDetail(app, *layer, records[row - 1], false);
}

void deleteShownFriend(app::App& app)
{
    auto& d = data2005(app);
    if (d.friendId <= 0) {
        return;
    }
    app::send(app, DeleteFriend{.friendId = d.friendId});
    forgetNewFriend(friendsTable(app).newFriendList, d.friendId);
}

void confirmAllFromList(app::App& app, bool accept)
{
    auto* visit = friendListVisit(app);
    const auto ids = requestIds(friendsTable(app).playerFriendRequestInfo);
    auto layer = visit ? visit->layer.lock() : nullptr;
    if (ids.empty() || !layer) {
        return;
    }
    const auto text = ui::texts(app).textOrEmpty(kTexts, accept ? kAcceptAllConfirm : kRefuseAllConfirm);
    app::App* a = &app;
    visit->confirm = app::PopupTips(
        app, *layer, text,
        [a, accept, ids](int tag, host::MenuItem& button) {
            ui::pressBounce(&button);
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            if (tag != 1) {
                closeConfirm(*a);
                return;
            }
            data2005(*a).acceptSent = accept ? ids : std::vector<long long>{};
            app::send(*a, ProcessRequests{.friendIdList = ids, .type = accept ? 1 : 2});
        },
        true);
}

void gui2005_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    auto& d = data2005(app);
    if (auto args = app::takeScreenArguments(app, kFriendsListScene)) {
        d.model = args->mode;
    }
    auto& visit = app::startVisit<FriendListVisit>(scene);
    visit.layer = layer;
    ui::addTopAndDownCCB(app, *layer);
    app::App* a = &app;
    layer->setOnExitCallback([a](host::Node&) {
        closeDetail(*a);
        friendsTable(*a).newFriendList.clear();
    });
    auto holder = app::layoutMember<host::Node>(app, *layer, kListHolder);
    visit.lvCards = createFriendListView(
        app, holder ? *holder : *layer, [a] { return shownRecords(*a).size(); },
        [a](std::size_t row) { return cellOf(*a, row); });
    if (auto count = app::layoutMember<host::LabelTTF>(app, *layer, kFriendCount)) {
        count->setString(std::to_string(friendsTable(app).playerHoldFriendInfo.size()) + "/" +
                         std::to_string(friendMaxOf(app)));
    }
    if (auto menu = app::layoutMember<host::Node>(app, *layer, kCheckMenu)) {
        menu->setVisible(d.model == FriendsMode::FriendCheck);
    }
}

void gui2005Module(app::App& app)
{
    app.modules().need({std::string(kHubModule)});
    app.makeState<Gui2005Data>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kFriendListSlot);
    app::App* a = &app;
    fuc.on<ProcessRequests>([a](const FriendListsReply& r) { onProcessed(*a, r); });
    fuc.on<DeleteFriend>([a](const DeleteReply& r) { onDeleted(*a, r); });
    ui::setHandler(app, "TTmenuhomepageSelector20_140", [a](host::Node& sender) {
        auto* item = dynamic_cast<host::MenuItem*>(&sender);
        ui::pressBounce(item);
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        ui::MenuItemDisableSec(item, 0.3);
        openListDetail(*a, static_cast<std::size_t>(std::max(sender.getTag(), 0)));
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_19", [a](host::Node& sender) {
        ui::pressBounce(dynamic_cast<host::MenuItem*>(&sender));
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        deleteShownFriend(*a);
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_20", [a](host::Node& sender) {
        ui::pressBounce(dynamic_cast<host::MenuItem*>(&sender));
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        closeDetail(*a);
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_15", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        confirmAllFromList(*a, true);
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_16", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        confirmAllFromList(*a, false);
    });
}

} // namespace social
