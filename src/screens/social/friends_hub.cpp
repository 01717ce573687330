/*
 * Runs the friends hub: fetches the lists, shows their counts as badges, opens the list screens
 * and sends friend requests by nickname. gui20Module registers the reply and button handlers,
 * while gui20_init starts a HubVisit for the scene and then asks for the badge lists. Replies go
 * into the shared friends table first and touch the screen only through hubVisit, which gives null
 * once another scene runs. The visit holds its nodes weakly, so handlers lock them before each
 * use.
 */
#include "screens/social/friends_hub.h"

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "data/win01b_data.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/scheduler.h"
#include "host/engine/text_field.h"
#include "screens/social/friends_data.h"
#include "screens/social/social_popups.h"
#include "ui/button_guards.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace social {

namespace {

constexpr double kBadgeGlyphWidth = 17;
constexpr double kBadgeGlyphHeight = 26;
constexpr double kNavigationDelay = 0.2;
constexpr double kBarsPause = 0.5;

std::string text(app::App& app, int entry)
{
    return ui::texts(app).textOrEmpty(kTexts, static_cast<std::size_t>(entry));
}

// Gives null when the sender is not a menu item.
host::MenuItem* asItem(host::Node& sender)
{
    return dynamic_cast<host::MenuItem*>(&sender);
}

void confirmPress(app::App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    ui::pressBounce(asItem(sender));
}

void buildBadge(app::App& app, host::Node& badge)
{
    // The layout's own text is hidden because the digits added below take its place.
    if (auto label = badge.getChildByTag(kBadgeTextTag)) {
        label->setVisible(false);
    }
    // The tag check keeps a badge that already has its digits from getting a second label on top.
    if (!badge.getChildByTag(kBadgeDigitsTag)) {
        auto digits = host::LabelAtlas::create(ui::engine(app).textures, "0",
                                               std::string(data::NUM_SOURCE_PATH) + std::string(kBadgeDigits),
                                               kBadgeGlyphWidth, kBadgeGlyphHeight, '0');
        digits->setScale(0.5);
        digits->setAnchorPoint({0.5, 0.5});
        const auto size = badge.getContentSize();
        digits->setPosition(size.width / 2, size.height / 2 + 2);
        badge.addChild(digits, 1, kBadgeDigitsTag);
    }
    // Stays hidden until showBadge gets a count from a reply.
    badge.setVisible(false);
}

// A one-shot timer for the delayed buttons; each press starts its own.
void after(app::App& app, double seconds, std::function<void()> fn)
{
    app.director().scheduler().scheduleOnce([fn = std::move(fn)](double) { fn(); }, seconds);
}

void closeAddPopup(app::App& app)
{
    if (auto* visit = hubVisit(app)) {
        // The locked holder lives until the end of this statement, long enough for the call that
        // uses its raw pointer.
        closeChild(visit->popupHolder.lock().get(), kAddPopupTag);
        // With the field forgotten, a later send finds no field and reads an empty name.
        visit->nameField.reset();
    }
}

void openAddPopup(app::App& app)
{
    auto* visit = hubVisit(app);
    // Without a running hub or a live holder there is nowhere to put the pop-up, so the press ends
    // here.
    auto holder = visit ? visit->popupHolder.lock() : nullptr;
    if (!holder) {
        return;
    }
    auto popup = openModalPopup(app, *holder, std::string(kAddPopupLayout), kAddPopupTag);
    if (!popup) {
        return;
    }
    if (auto* manager = host::layoutAnimationManager(*popup).get()) {
        manager->runAnimationsForSequenceNamed("close");
    }
    // A label missing from the layout is skipped, and the rest of the pop-up is still filled.
    auto setLabel = [&](std::string_view member, const std::string& value) {
        if (auto label = app::layoutMember<host::LabelTTF>(app, *popup, member)) {
            label->setString(value);
        }
    };
    setLabel(kOwnNameLabel, ownNickNameOf(app));
    setLabel(kOwnNameCaption, text(app, kOwnNameText));
    setLabel(kFriendNameCaption, text(app, kFriendNameText));
    host::TextFieldConfig config;
    config.placeholder = text(app, kNamePlaceholder);
    config.fontName = "Arial";
    config.fontSize = 24;
    config.size = {280, 40};
    config.maxLength = kNameMaxChars;
    auto field = host::CursorTextField::create(config);
    // The field is built at double size and halved: 280 by 40 covers 140 by 20 in its parent, and
    // the font of 24 appears as 12.
    field->setScale(0.5);
    if (auto place = app::layoutMember<host::Node>(app, *popup, kNameFieldPlace)) {
        field->setPosition(place->getPosition());
        if (auto parent = place->getParent()) {
            // The field joins the marker's parent, not the marker, because the copied position is
            // measured in that parent's coordinates.
            parent->addChild(field, 10);
        }
    } else {
        popup->addChild(field, 10);
    }
    // The visit only watches the field; the node tree owns it, so it goes away with the pop-up.
    visit->nameField = field;
}

void onFriendsForBadge(app::App& app, const FriendListReply& reply)
{
    auto& table = friendsTable(app);
    // Stored before the hub is looked up, so the list is kept even if the player has left the
    // screen by the time the reply comes.
    table.playerHoldFriendInfo = reply.playerHoldFriendInfo;
    auto* visit = hubVisit(app);
    auto badge = visit ? visit->friendsBadge.lock() : nullptr;
    if (!badge) {
        return;
    }
    // The number is that of newly accepted friends, not of all friends: 5 friends with 2 ids in
    // newFriendList show a 2.
    showBadge(app, *badge, table.newFriendList.size());
    if (auto layer = visit->layer.lock()) {
        if (auto mark = app::layoutMember<host::Node>(app, *layer, kFriendsNewMark)) {
            mark->setVisible(!table.newFriendList.empty());
        }
    }
}

void onRequestsForBadge(app::App& app, const RequestListReply& reply)
{
    auto& table = friendsTable(app);
    table.playerFriendRequestInfo = reply.playerFriendRequestInfo;
    auto* visit = hubVisit(app);
    if (auto badge = visit ? visit->requestsBadge.lock() : nullptr) {
        // Here the badge counts the whole list, since each pending request is waiting for an
        // answer.
        showBadge(app, *badge, table.playerFriendRequestInfo.size());
    }
}

void onFriendList(app::App& app, const FriendListReply& reply)
{
    auto& table = friendsTable(app);
    table.playerHoldFriendInfo = reply.playerHoldFriendInfo;
    if (table.playerHoldFriendInfo.size() > 1) {
        // Sorting comes before the screen is opened, so the screen finds the list with the latest
        // login first.
        resetHoldFriendInfoSort(table.playerHoldFriendInfo);
    }
    app::openScreen(app, kFriendsListScene, {.mode = FriendsMode::FriendList});
}

void onRequestList(app::App& app, const RequestListReply& reply)
{
    // The requests keep the order of the reply, unlike the friend list, and have to be in the
    // table before the screen opens.
    friendsTable(app).playerFriendRequestInfo = reply.playerFriendRequestInfo;
    app::openScreen(app, kFriendsRequestScene, {.mode = FriendsMode::FriendCheck});
}

void onRequestSent(app::App& app)
{
    ui::tip(app, text(app, kRequestSentTip));
    if (auto* visit = hubVisit(app)) {
        // The field may be gone if the pop-up was closed while the request was on its way; the tip
        // is shown either way.
        if (auto field = std::dynamic_pointer_cast<host::CursorTextField>(visit->nameField.lock())) {
            field->setString("");
        }
    }
    closeAddPopup(app);
}

} // namespace

HubVisit* hubVisit(app::App& app)
{
    auto running = app::currentScene(app);
    // The running scene must be the very one the scene table holds under kFriendsScene, so a late
    // reply cannot take another screen's scene for the hub.
    if (!running || running != app.state<app::SceneTable>().scene(std::string(kFriendsScene))) {
        return nullptr;
    }
    return app::visitState<HubVisit>(running.get());
}

void showBadge(app::App& app, host::Node& badge, std::size_t count)
{
    (void)app;
    // A count of 0 still writes "0" into the digits, but the badge around them is hidden.
    badge.setVisible(count > 0);
    if (auto digits = std::dynamic_pointer_cast<host::LabelAtlas>(badge.getChildByTag(kBadgeDigitsTag))) {
        digits->setString(std::to_string(count));
    }
}

void sendFriendRequestByName(app::App& app, const std::string& name)
{
    const auto& table = friendsTable(app);
    // The check uses the friend list as last stored by a reply, so nothing is fetched here. A
    // refusal is the number of the tip's entry, and the request is not sent.
    if (auto refusal = addByNameRefusal(name, ownNickNameOf(app), table.playerHoldFriendInfo, friendMaxOf(app))) {
        ui::tip(app, text(app, *refusal));
        return;
    }
    app::send(app, RequestFriendByName{.friendName = name});
}

void gui20_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    // The visit must exist before the requests below go out, because their reply handlers find the
    // badges through it.
    auto& visit = app::startVisit<HubVisit>(scene);
    visit.layer = layer;
    ui::addTopAndDownCCB(app, *layer);
    ui::RunButtonActCallBack(*layer);
    // The menu of the bottom bar is reached through child tags and paused for half a second; if a
    // step of the path is missing, nothing is paused.
    if (auto* menu = dynamic_cast<host::Menu*>(host::childByTags(layer.get(), {ui::kBottomAreaTag, 0, 0, 1}))) {
        ui::MenuDisableSec(*menu, kBarsPause);
    }
    // Pairs each layout name with the visit's field for it. A badge the layout lacks leaves its
    // field empty, and the reply handler then only stores its list.
    for (auto [member, slot] :
         {std::pair{kFriendsBadge, &visit.friendsBadge}, std::pair{kRequestsBadge, &visit.requestsBadge}}) {
        if (auto badge = app::layoutMember<host::Node>(app, *layer, member)) {
            buildBadge(app, *badge);
            *slot = badge;
        }
    }
    if (auto mark = app::layoutMember<host::Node>(app, *layer, kFriendsNewMark)) {
        mark->setVisible(false);
    }
    if (auto holder = app::layoutMember<host::Node>(app, *layer, kHubPopupHolder)) {
        visit.popupHolder = holder;
    } else {
        // Without a holder in the layout the root layer carries the pop-up, so the add button
        // still works.
        visit.popupHolder = layer;
    }
    // Sent last, when the badges are built and hidden and ready for the counts.
    app::send(app, GetFriendsForBadge{});
    app::send(app, GetRequestsForBadge{});
}

void inviteCodeInit(app::App& app, host::Scene& scene)
{
    // The screen's own init is named nowhere; with the shared bars its back button leads to the hub.
    if (auto layer = app::rootLayerOf(scene)) {
        ui::addTopAndDownCCB(app, *layer);
    }
}

void gui20Module(app::App& app)
{
    // Both the reply handlers and the checks before a send read the friends table, so it is made
    // first.
    ensureFriendsTable(app);
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kHubSlot);
    // The handlers keep a plain pointer to the app, which must therefore outlive them.
    app::App* a = &app;
    fuc.on<GetFriendsForBadge>([a](const FriendListReply& r) { onFriendsForBadge(*a, r); });
    fuc.on<GetRequestsForBadge>([a](const RequestListReply& r) { onRequestsForBadge(*a, r); });
    fuc.on<GetFriendList>([a](const FriendListReply& r) { onFriendList(*a, r); });
    fuc.on<GetRequestList>([a](const RequestListReply& r) { onRequestList(*a, r); });
    // The reply's content is not read; its arrival is enough to show the tip and close the pop-up.
    fuc.on<RequestFriendByName>([a](const data::Unread&) { onRequestSent(*a); });
    ui::setHandler(app, "TTmenuhomepageSelector20_06", [a](host::Node& sender) {
        confirmPress(*a, sender);
        app::send(*a, GetFriendList{});
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_07", [a](host::Node& sender) {
        confirmPress(*a, sender);
        app::send(*a, GetRequestList{});
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_02", [a](host::Node& sender) {
        confirmPress(*a, sender);
        openAddPopup(*a);
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_05", [a](host::Node& sender) {
        confirmPress(*a, sender);
        auto* visit = hubVisit(*a);
        auto field = visit ? std::dynamic_pointer_cast<host::CursorTextField>(visit->nameField.lock()) : nullptr;
        // With no hub or no open field the name is empty, which ends in the enter-name tip instead
        // of a request.
        sendFriendRequestByName(*a, field ? field->getString() : std::string());
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_005", [a](host::Node& sender) {
        ui::playInterfaceSound(*a, ui::kCancelSound);
        ui::pressBounce(asItem(sender));
        closeAddPopup(*a);
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_03", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        // The check screen's key has no layout, so asking to switch to it would do nothing: its
        // module loads and the hub stays.
        after(*a, kNavigationDelay, [a] { a->modules().exec(std::string(kFriendsCheckModule)); });
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_04", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        after(*a, kNavigationDelay, [a] {
            // The module runs before the screen is opened, both in the one delayed step.
            a->modules().exec(std::string(kInvitationModule));
            app::openScreen(*a, std::string(kInviteCodeScene));
        });
    });
}

} // namespace social
