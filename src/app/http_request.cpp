/*
 * Sends form requests, keeps a record of those awaiting a reply, and lets the player retry when a
 * reply is late. sendRequest posts, records the request, arms a timer and puts up a mask that
 * blocks touches. handleHttpReply receives the replies and takesReply matches them by request id,
 * so that one answer is handled once. A failed or missing reply leaves the record for the
 * reconnect panel, which posts it again or returns to login. In HttpRequestState, `pending` and
 * `order` must change together: a code is in one exactly when it is in the other.
 */
#include "app/http_request.h"

#include <algorithm>
#include <functional>

#include "app/application.h"
#include "app/back_to_loading_scene.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/reply_router.h"
#include "app/session.h"
#include "host/engine/actions.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/net/http_client.h"
#include "host/native/native_services.h"
#include "host/engine/director.h"

namespace app {

namespace {

host::ScenePtr runningScene(App& app)
{
    return app.director().runningScene();
}

// Does nothing for a code without a timer, so callers need not check first.
void cancelExpiry(App& app, int code)
{
    auto& st = app.state<HttpRequestState>();
    if (auto it = st.expiry.find(code); it != st.expiry.end()) {
        app.director().scheduler().unschedule(it->second);
        st.expiry.erase(it);
    }
}

void armExpiry(App& app, int code);

// A record's own deadline: bring the panel up while the record waits, or drop the record when
// there is no screen to ask on.
void onExpiry(App& app, int code)
{
    auto& st = app.state<HttpRequestState>();
    // The timer runs once and has just fired, so its id is dropped without unscheduling.
    st.expiry.erase(code);
    if (st.pending.count(code) == 0) {
        return;
    }
    host::ScenePtr scene = runningScene(app);
    if (!scene) {
        app.debug().echo("httpPost: no reply for " + std::to_string(code) + " and no screen to ask on: dropped");
        // Without this the code would stay pending, and sendRequest would drop every new request
        // for it.
        getReponse(app, code);
        return;
    }
    auto panel = scene->getChildByTag(kReconnectPanelTag);
    if (!panel || !panel->isVisible()) {
        app.debug().echo("httpPost: no reply for " + std::to_string(code) + ": reconnect panel");
        showReconnectPanel(app);
    }
    // The record still waits, so the next deadline is set; a panel that is hidden or gone by then
    // is brought up again.
    armExpiry(app, code);
}

void armExpiry(App& app, int code)
{
    // Writing a new id over a live timer would leave the old one running with no way to cancel it,
    // so each code has one timer at most.
    cancelExpiry(app, code);
    App* a = &app;
    app.state<HttpRequestState>().expiry[code] =
        app.director().scheduler().scheduleOnce([a, code](double) { onExpiry(*a, code); }, kReplyWaitSeconds);
}

std::shared_ptr<host::Layer> swallowingLayer()
{
    auto layer = host::Layer::create();
    layer->enableTouch(kRequestTouchPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    return layer;
}

void postAgain(App& app)
{
    if (auto scene = runningScene(app)) {
        scene->removeChildByTag(kReconnectPanelTag);
    }
    auto& st = app.state<HttpRequestState>();
    // The codes and each record are copied, so a change to the tables while posting cannot
    // invalidate the loop; a code whose record has gone is skipped.
    const std::vector<int> codes = st.order;
    for (int code : codes) {
        auto it = st.pending.find(code);
        if (it == st.pending.end()) {
            continue;
        }
        const PendingRequest record = it->second;
        // The same request id goes out again, so a reply to either attempt satisfies the record
        // and the other is dropped as a repeat.
        onPost(app, record.urlStr, record.requestStr, record.postNum, record.bPost, record.requestId);
        connectionMask(app);
        armExpiry(app, code);
    }
}

void backToLogin(App& app)
{
    // Records and timers go before the scene changes, so none of them can bring the panel up on
    // the loading scene.
    clearPendingRequests(app);
    app.native().channel().PLogout();
    BackToLoadingScene(app);
}

// The panel's menu (child 1 of the layout root's first child) and its two buttons.
std::optional<std::string> bindPanel(App& app, host::Node& layoutRoot)
{
    const auto& children = layoutRoot.getChildren();
    if (children.empty()) {
        return "the layout root has no children";
    }
    auto menu = std::dynamic_pointer_cast<host::Menu>(children.front()->getChildByTag(1));
    if (!menu) {
        return "no menu with tag 1 under the root's first child";
    }
    menu->setTouchPriority(kReconnectMenuPriority);
    App* a = &app;
    const std::pair<int, std::function<void(App&)>> buttons[] = {{kPostAgainButtonTag, postAgain},
                                                                 {kBackToLoginButtonTag, backToLogin}};
    for (const auto& [tag, action] : buttons) {
        auto item = std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(tag));
        if (!item) {
            return "no button with tag " + std::to_string(tag) + " in the menu";
        }
        // The callback needs its own copy of the function, since `buttons` ends with this call.
        auto act = action;
        item->setCallback([a, act](host::MenuItem&) { act(*a); });
    }
    return std::nullopt;
}

// Hands one attempt to the native client and counts it under way.
void postAttempt(App& app, const std::string& url, const FormBody& body, int code, std::optional<bool> bPost,
                 const std::string& requestId, bool silent)
{
    // A new id gets a fresh entry; another post under the same id adds to its count, and
    // handleHttpReply lowers it with each reply.
    auto& attempts = app.state<HttpRequestState>().underWay[requestId];
    attempts.code = code;
    attempts.count += 1;
    // Once set, the mark outlasts a later post that is not silent, because the reply to the
    // earlier silent attempt is still wanted.
    attempts.silent = attempts.silent || silent;
    // Only the host and the masked body go into the trace; the plain text goes to the client
    // alone.
    app.debug().echo("httpPost " + std::to_string(code) + " to " + host::net::urlHostForLog(url) + ": " +
                     body.masked() + (bPost.value_or(false) ? " (post)" : "") + " id " + requestId);
    app.http().submit(host::net::HttpRequest{
        url, body.text(), std::to_string(code), /*isPost=*/true, {{host::net::kRequestIdHeader, requestId}}});
}

} // namespace

// Posts only: the record, timer and mask are left to the caller, as postAgain does.
void onPost(App& app, const std::string& url, const FormBody& body, int code, std::optional<bool> bPost,
            const std::string& requestId)
{
    postAttempt(app, url, body, code, bPost, requestId, false);
}

void sendRequest(App& app, const std::string& url, const FormBody& body, int code, std::optional<bool> bPost,
                 bool silent, const std::string& requestId)
{
    auto& st = app.state<HttpRequestState>();
    // There is one record per code: while it waits, a further call for that code, silent or not,
    // sends nothing.
    if (st.pending.count(code) != 0) {
        app.debug().echo("httpPost: " + std::to_string(code) + " is pending; dropped");
        return;
    }
    std::string id = requestId.empty() ? host::net::makeRequestId() : requestId;
    // A request posted again on purpose under its earlier id may be answered anew.
    std::erase(st.answered, id);
    // The post must come before `id` is moved into a record below.
    postAttempt(app, url, body, code, bPost, id, silent);
    if (silent) {
        // A silent request gets no timer, no mask and no place in `order`. The latest one for each
        // code is kept so that showReconnectPanelFor can make it pending.
        st.lastSilent.insert_or_assign(code, PendingRequest{url, body, code, bPost, std::move(id)});
        return;
    }
    st.order.push_back(code);
    st.pending.emplace(code, PendingRequest{url, body, code, bPost, std::move(id)});
    armExpiry(app, code);
    connectionMask(app);
}

void sendGameRequest(App& app, const GameCall& call, int code, bool silent, std::optional<bool> bPost,
                     const std::string& requestId)
{
    // The session is read now and the finished body is what the record stores, so a repeat sends
    // the same text even if the player key has changed since.
    const auto& session = app.state<Session>();
    sendRequest(app, gameUrl(session.otherSeverIp), buildGameBody(call, session.playerKey), code, bPost, silent,
                requestId);
}

void sendPlatformRequest(App& app, std::string_view path, const Form& form, int code, bool trailingQuestionMark,
                         std::optional<bool> bPost, bool silent, const std::string& requestId)
{
    const auto& session = app.state<Session>();
    sendRequest(app, platformUrl(session.PlatformSeverIp, path, trailingQuestionMark), form.body(), code, bPost, silent,
                requestId);
}

void getReponse(App& app, int code)
{
    auto& st = app.state<HttpRequestState>();
    // The timer is cancelled even when no record is found, so a finished code cannot raise the
    // panel later.
    cancelExpiry(app, code);
    if (st.pending.erase(code) == 0) {
        return;
    }
    if (auto it = std::find(st.order.begin(), st.order.end(), code); it != st.order.end()) {
        st.order.erase(it);
    }
}

host::NodePtr connectionMask(App& app, bool noTimeout)
{
    host::ScenePtr scene = runningScene(app);
    if (!scene) {
        app.debug().echo("connectionMask: no running scene");
        return nullptr;
    }
    // A scene has one mask at most. Null here means that no new one was made, and the timeout of
    // the existing mask keeps running.
    if (scene->getChildByTag(kConnectionMaskTag)) {
        return nullptr;
    }
    auto mask = swallowingLayer();
    std::shared_ptr<host::LayoutAnimationManager> animation;
    if (auto inst = buildLayout(app, kConnectionMaskLayout)) {
        inst->root->setPosition(160, 240);
        mask->addChild(inst->root);
        animation = inst->animationManager;
    } else {
        warning(app, "connectionMask: the layout \"loading\" did not build; the mask has no picture");
    }
    scene->addChild(mask, kConnectionMaskZOrder, kConnectionMaskTag);
    if (animation) {
        animation->runAnimationsForSequenceNamed(kMaskTimeline);
    }
    if (!noTimeout) {
        App* a = &app;
        // The mask removes itself only after the panel has been requested, so touches stay blocked
        // during the change.
        mask->runAction(host::Sequence::create({host::DelayTime::create(kReplyWaitSeconds),
                                                host::CallFunc::create([a] { showReconnectPanel(*a); }),
                                                host::RemoveSelf::create()}));
    }
    return mask;
}

void delConnectionMask(App& app, host::Node* node)
{
    // Pending requests share the mask: with codes 5 and 7 waiting, ending 5 leaves it up and only
    // after 7 has ended can it be removed.
    if (!app.state<HttpRequestState>().order.empty()) {
        return;
    }
    // Declared outside the branch to keep the scene alive while `node` points at it.
    host::ScenePtr scene;
    if (node == nullptr) {
        scene = runningScene(app);
        node = scene.get();
    }
    if (node != nullptr) {
        node->removeChildByTag(kConnectionMaskTag);
    }
}

void showReconnectPanel(App& app)
{
    host::ScenePtr scene = runningScene(app);
    if (!scene) {
        app.debug().echo("showReconnectPanel: no running scene");
        return;
    }
    // An existing panel is reused and made visible; its buttons are bound again on each call.
    host::NodePtr panel = scene->getChildByTag(kReconnectPanelTag);
    if (!panel) {
        auto inst = buildLayout(app, kReconnectLayout);
        if (!inst) {
            errorHook(app, "showReconnectPanel: the layout \"Gui_reconnect\" did not build");
            return;
        }
        auto layer = swallowingLayer();
        layer->addChild(inst->root, 0, kReconnectLayoutTag);
        scene->addChild(layer, kReconnectPanelZOrder, kReconnectPanelTag);
        panel = layer;
    }
    panel->setVisible(true);
    host::NodePtr root = panel->getChildByTag(kReconnectLayoutTag);
    auto problem = root ? bindPanel(app, *root) : std::optional<std::string>("the panel has no layout");
    if (problem) {
        errorHook(app, "showReconnectPanel: \"Gui_reconnect\": " + *problem);
    }
}

void showReconnectPanelFor(App& app, int code)
{
    auto& st = app.state<HttpRequestState>();
    // A silent request has no pending record, so posting again would find nothing to send. Its
    // last copy therefore becomes a pending one, timer included, before the panel appears.
    if (st.pending.count(code) == 0) {
        if (auto last = st.lastSilent.find(code); last != st.lastSilent.end()) {
            std::erase(st.answered, last->second.requestId); // a reply that did not do may come anew
            st.order.push_back(code);
            st.pending.emplace(code, last->second);
            st.lastSilent.erase(last);
            armExpiry(app, code);
        }
    }
    showReconnectPanel(app);
}

void closeReconnectPanel(App& app, std::optional<int> code)
{
    if (auto scene = runningScene(app)) {
        scene->removeChildByTag(kReconnectPanelTag);
    }
    if (code) {
        // The record must go first, because delConnectionMask keeps the mask while `order` holds
        // any code.
        getReponse(app, *code);
    }
    delConnectionMask(app);
}

void sendPost() {}

void clearPendingRequests(App& app)
{
    auto& st = app.state<HttpRequestState>();
    for (const auto& [code, id] : st.expiry) {
        // Unscheduled while the ids are still known; clearing the map alone would leave the timers
        // running.
        app.director().scheduler().unschedule(id);
    }
    st.expiry.clear();
    st.pending.clear();
    st.order.clear();
    st.lastSilent.clear();
    // The silent requests still under way belong to what is being left: their replies are late.
    for (auto& [id, attempts] : st.underWay) {
        // The entry itself stays, so replies still to come are counted off; with neither mark nor
        // pending record, takesReply drops them.
        attempts.silent = false;
    }
}

namespace {

// Whether a completed reply is the one its request waits for: the reply of a pending record's
// attempt or of a silent request, the first for its id. Anything else is a late or repeated reply.
bool takesReply(App& app, const host::net::HttpReply& reply, bool silent)
{
    auto& st = app.state<HttpRequestState>();
    const std::string& id = reply.requestId;
    if (std::find(st.answered.begin(), st.answered.end(), id) != st.answered.end()) {
        app.debug().echo("httpPost: reply " + reply.requestCode + " (id " + id + ") came again: dropped");
        return false;
    }
    // Both id and code must match, so a code sent anew under another id does not accept the reply
    // to its earlier request.
    const bool pending = !id.empty() && std::any_of(st.pending.begin(), st.pending.end(), [&](const auto& entry) {
        return entry.second.requestId == id && std::to_string(entry.first) == reply.requestCode;
    });
    if (!pending && !silent) {
        app.debug().echo("httpPost: reply " + reply.requestCode + " (id " + id +
                         ") for a request no longer pending: dropped");
        return false;
    }
    st.answered.push_back(id);
    // Only a limited number of ids is remembered, and the oldest is forgotten first.
    if (st.answered.size() > kAnsweredIdsKept) {
        st.answered.pop_front();
    }
    return true;
}

} // namespace

void handleHttpReply(App& app, const host::net::HttpReply& reply)
{
    auto& st = app.state<HttpRequestState>();
    bool silent = false;
    if (auto it = st.underWay.find(reply.requestId); it != st.underWay.end()) {
        // The mark is copied before the entry may be erased. Failed replies are counted off too,
        // since each ends one attempt.
        silent = it->second.silent;
        if (--it->second.count <= 0) {
            st.underWay.erase(it);
        }
    }
    // A failure does not mark the id as answered or end the wait: a pending record stays until its
    // deadline brings up the panel, and another attempt under the same id can still be accepted.
    if (!reply.ok()) {
        warning(app, "httpPost: request " + reply.requestCode +
                         " failed: " + host::net::httpOutcomeName(reply.outcome) + " (" + reply.error + ")");
        return;
    }
    if (!takesReply(app, reply, silent)) {
        return;
    }
    // Taking a reply does not remove the pending record; that happens through getReponse.
    underErrorHook(app, [&] { onHandleHttpRequest(app, reply.text, reply.requestCode); });
}

void httpPostModule(App& app)
{
    // Running the module again starts from empty tables with no timers left over.
    clearPendingRequests(app);
    App* a = &app;
    app.http().setReplyHandler([a](host::net::HttpReply reply) { handleHttpReply(*a, reply); });
}

} // namespace app
