#include "screens/social/friend_requests.h"

#include <algorithm>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "screens/social/friend_cells.h"
#include "screens/social/friends_data.h"
#include "ui/button_guards.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace social {

namespace {

constexpr std::string_view kRequestsScene = "friendsrequestScene";

Gui2006Data& data2006(app::App& app)
{
    return app.state<Gui2006Data>();
}

const std::vector<FriendRecord>& shownRecords(app::App& app)
{
    const auto& table = friendsTable(app);
    return data2006(app).model == FriendsMode::FriendCheck ? table.playerFriendRequestInfo : table.playerHoldFriendInfo;
}

void showPanel(app::App& app)
{
    auto* visit = requestsVisit(app);
    auto layer = visit ? visit->layer.lock() : nullptr;
    if (!layer) {
        return;
    }
    for (auto member : {kRequestPanel, kPanelToggle}) {
        if (auto node = app::layoutMember<host::Node>(app, *layer, member)) {
            node->setVisible(true);
        }
    }
}

void runTimeline(app::App& app, const std::string& name, std::function<void()> after = {})
{
    auto* visit = requestsVisit(app);
    auto layer = visit ? visit->layer.lock() : nullptr;
    auto manager = layer ? host::layoutAnimationManager(*layer) : nullptr;
    if (!manager || !manager->runAnimationsForSequenceNamed(name)) {
        if (after) {
            after();
        }
        return;
    }
    if (after) {
        manager->setCompletedCallback([after = std::move(after)](const std::string&) { after(); });
    }
}

void closeDetail(app::App& app)
{
    if (auto* visit = requestsVisit(app)) {
        if (auto detail = visit->detail.lock()) {
            detail->removeFromParent(true);
        }
        visit->detail.reset();
    }
}

void takeLists(app::App& app, const FriendListsReply& reply)
{
    auto& table = friendsTable(app);
    table.playerHoldFriendInfo = reply.playerHoldFriendInfo;
    table.playerFriendRequestInfo = reply.playerFriendRequestInfo;
    auto& d = data2006(app);
    recordAccepted(table.newFriendList, d.acceptSent, table.playerHoldFriendInfo);
    d.acceptSent.clear();
    if (auto* visit = requestsVisit(app)) {
        if (auto list = std::dynamic_pointer_cast<host::TableView>(visit->lvCards.lock())) {
            list->reloadData();
        }
    }
}

host::NodePtr cellOf(app::App& app, std::size_t row)
{
    const auto& records = shownRecords(app);
    if (row < 1 || row > records.size()) {
        return host::Node::create();
    }
    const bool requests = data2006(app).model == FriendsMode::FriendCheck;
    return buildFriendCell(app, kRequestCellLayout, records[row - 1], row,
                           {.gap = requests, .element = true, .maxLevelMark = !requests});
}

void pressed(app::App& app, host::Node& sender, int sound = ui::kConfirmSound)
{
    ui::pressBounce(dynamic_cast<host::MenuItem*>(&sender));
    ui::playInterfaceSound(app, sound);
}

} // namespace

RequestsVisit* requestsVisit(app::App& app)
{
    auto running = app::currentScene(app);
    if (!running || running != app.state<app::SceneTable>().scene(std::string(kRequestsScene))) {
        return nullptr;
    }
    return app::visitState<RequestsVisit>(running.get());
}

void openRequestDetail(app::App& app, std::size_t row)
{
    auto* visit = requestsVisit(app);
    auto& d = data2006(app);
    if (visit == nullptr || d.model != FriendsMode::FriendCheck) {
        return;
    }
    const auto& records = friendsTable(app).playerFriendRequestInfo;
    auto layer = visit->layer.lock();
    if (row < 1 || row > records.size() || !layer) {
        return;
    }
    d.friendId = records[row - 1].friendId;
    if (!visit->detail.lock()) {
        visit->detail = openFriendDetail(app, *layer, records[row - 1], true);
    }
}

void answerShownRequest(app::App& app, bool accept)
{
    auto& d = data2006(app);
    if (d.friendId <= 0) {
        return;
    }
    if (accept && friendListFull(friendsTable(app).playerHoldFriendInfo, friendMaxOf(app))) {
        ui::tip(app, ui::texts(app).textOrEmpty(kTexts, kListFullTip));
        return;
    }
    d.acceptSent = accept ? std::vector<long long>{d.friendId} : std::vector<long long>{};
    app::send(app, ProcessOneRequest{.friendId = d.friendId, .type = accept ? 1 : 2});
}

void answerAllRequests(app::App& app, bool accept)
{
    const auto& table = friendsTable(app);
    const auto& texts = ui::texts(app);
    if (accept && friendListFull(table.playerHoldFriendInfo, friendMaxOf(app))) {
        ui::tip(app, texts.textOrEmpty(kTexts, kListFullTip));
        return;
    }
    const auto ids = requestIds(table.playerFriendRequestInfo);
    if (ids.empty()) {
        ui::tip(app, accept ? std::string(kNoRequestsAcceptTip) : texts.textOrEmpty(kTexts, kNoRequestsTip));
        return;
    }
    // Whether all of them fit under the cap is the server's to decide.
    data2006(app).acceptSent = accept ? ids : std::vector<long long>{};
    app::send(app, ProcessAllRequests{.friendIdList = ids, .type = accept ? 1 : 2});
}

void togglePanel(app::App& app)
{
    showPanel(app);
    auto& d = data2006(app);
    const std::string next = d.CurRunAnimationFlag == 1 ? "click" : "click2";
    d.CurRunAnimationFlag = d.CurRunAnimationFlag == 1 ? 2 : 1;
    app::App* a = &app;
    runTimeline(app, next, [a] { showPanel(*a); });
}

void gui2006_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    auto& d = data2006(app);
    d.CurRunAnimationFlag = 1;
    d.model = FriendsMode::FriendCheck;
    if (auto args = app::takeScreenArguments(app, kFriendsRequestScene)) {
        d.model = args->mode;
    }
    auto& visit = app::startVisit<RequestsVisit>(scene);
    visit.layer = layer;
    ui::addTopAndDownCCB(app, *layer);
    app::App* a = &app;
    auto holder = app::layoutMember<host::Node>(app, *layer, kListHolder);
    visit.lvCards = createFriendListView(
        app, holder ? *holder : *layer, [a] { return shownRecords(*a).size(); },
        [a](std::size_t row) { return cellOf(*a, row); });
    layer->setOnExitCallback([a](host::Node&) { closeDetail(*a); });
    runTimeline(app, "open", [a] { showPanel(*a); });
}

void gui2006Module(app::App& app)
{
    app.modules().need({std::string(kHubModule)});
    app.makeState<Gui2006Data>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kRequestsSlot);
    app::App* a = &app;
    fuc.on<ProcessAllRequests>([a](const FriendListsReply& r) { takeLists(*a, r); });
    fuc.on<ProcessOneRequest>([a](const FriendListsReply& r) {
        takeLists(*a, r);
        data2006(*a).friendId = 0;
        closeDetail(*a);
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_14", [a](host::Node& sender) {
        pressed(*a, sender);
        auto* item = dynamic_cast<host::MenuItem*>(&sender);
        ui::MenuItemDisableSec(item, 0.3);
        openRequestDetail(*a, static_cast<std::size_t>(std::max(sender.getTag(), 0)));
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_18", [a](host::Node& sender) {
        pressed(*a, sender);
        answerShownRequest(*a, true);
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_17", [a](host::Node& sender) {
        pressed(*a, sender);
        answerShownRequest(*a, false);
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_30", [a](host::Node& sender) {
        pressed(*a, sender, ui::kCancelSound);
        closeDetail(*a);
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_24", [a](host::Node& sender) {
        pressed(*a, sender);
        answerAllRequests(*a, true);
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_25", [a](host::Node& sender) {
        pressed(*a, sender);
        answerAllRequests(*a, false);
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_23", [a](host::Node& sender) {
        pressed(*a, sender);
        togglePanel(*a);
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_back", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kCancelSound);
        showPanel(*a);
        auto* visit = requestsVisit(*a);
        auto layer = visit ? visit->layer.lock() : nullptr;
        app::SwitchOptions options;
        if (layer) {
            options.sequenceManager = host::layoutAnimationManager(*layer);
            options.sequence = "close";
        }
        app::openScreen(*a, std::string(kFriendsScene), options);
    });
}

} // namespace social
