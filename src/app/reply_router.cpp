/*
 * Takes a reply's text and request code and brings it to the handler registered for that code.
 * onHandleHttpRequest parses and filters the reply, then splits on errorCode into onSuccess and
 * onError. Both decode through prepare and run handlers through deliver. On the success road
 * everything is decoded before the area list, server time or tutorial flag is touched, so a
 * mismatched reply leaves these alone. ReplyRouterState is shared by the roads: it holds the
 * tutorial flag and the failure watchers.
 */
#include "app/reply_router.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "app/application.h"
#include "app/back_to_loading_scene.h"
#include "app/error_hook.h"
#include "app/error_texts.h"
#include "app/http_request.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/server_time.h"
#include "data/settings_keys.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/translate.h"
#include "host/engine/json_util.h"
#include "host/native/channel_bridge.h"
#include "host/native/native_services.h"
#include "host/store/protected_store.h"

namespace app {

using nlohmann::json;

namespace {

// Only replies with these codes have their envelope's serverInfo read as an area list; in other
// replies the field is ignored.
constexpr int kLoginReplyCodes[] = {1005, 1007, 1009, 2001, 3001};
// For these codes the error tip is the reply's own result text, not the ErrorDara entry, unless
// the error is the wrong password one.
constexpr long long kPlatformTextCodes[] = {2001, 3001};
constexpr int kChannelLoginCode = 1007;

template <class T, std::size_t N, class V>
bool oneOf(const T (&list)[N], V value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// The digit check comes first because from_chars would take a leading minus. "1012" gives 1012;
// "", "-5", "12a" and a number too large for long long give nothing.
std::optional<long long> digitsToNumber(std::string_view text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The parser's reason without the piece of reply text it quotes ("last read: '...'"): a reply may
// hold the login key or a token, and the reason goes to the log.
std::string parseFailure(std::string message)
{
    // A message without this marker is kept whole.
    if (const auto cut = message.find("; last read"); cut != std::string::npos) {
        message.erase(cut);
    }
    return message;
}

std::optional<int> replyCode(const std::string& codeText)
{
    auto n = digitsToNumber(codeText);
    // The range check must precede the cast: a larger value would not survive the narrowing to int
    // and could come out as another request's code.
    if (!n || *n > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

// Gives an id as text whether the server wrote it as text or as a number. Booleans, null, arrays
// and objects give nothing, which callers treat like a missing field.
std::optional<std::string> idText(const json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number_integer()) {
        return value.dump(); // every digit: ids may be longer than a double holds
    }
    if (value.is_number()) {
        return data::formatNumber(value.get<double>());
    }
    return std::nullopt;
}

// The reply names another player: its playerMiniInfo's userId differs from the player's own.
bool forAnotherPlayer(App& app, const json& envelope)
{
    auto result = envelope.find("result");
    if (result == envelope.end() || !result->is_object()) {
        return false;
    }
    auto mini = result->find("playerMiniInfo");
    const auto& info = app.state<Win01bData>().playerInfo;
    // Without a playerMiniInfo, or before the player's own info is in the store, there is nothing
    // to compare, so the reply passes.
    if (mini == result->end() || !info) {
        return false;
    }
    // Stays empty when playerMiniInfo is no object or has no readable userId. Empty differs from
    // any known id, so such a reply counts as another player's.
    std::optional<std::string> theirs;
    if (mini->is_object()) {
        if (auto id = mini->find("userId"); id != mini->end()) {
            theirs = idText(*id);
        }
    }
    return theirs != info->userId_Str;
}

void tip(App& app, const std::optional<std::string>& text)
{
    if (text) {
        showTips(app, nullptr, text);
    }
}

void tellWatcher(App& app, int code, long long error)
{
    auto& router = app.state<ReplyRouterState>();
    // An empty function stored under the code counts as no watcher, since calling it would throw.
    if (auto watcher = router.failureWatchers.find(code); watcher != router.failureWatchers.end() && watcher->second) {
        auto watch = watcher->second; // it may replace itself
        watch(error);
    }
}

// A reply that cannot be read is a failed request to the player in every build: the request
// error's text, and the code's failure watcher is told.
void unreadable(App& app, std::optional<int> code)
{
    tip(app, app.state<ErrorDara>().text(kErrorReplyNotReadable));
    if (code) {
        tellWatcher(app, *code, kErrorReplyNotReadable);
    }
}

// The wrong password text comes from the translate table, not from ErrorDara as the other error
// texts do.
std::optional<std::string> wrongPasswordText(App& app)
{
    return app.state<data::TranslateTable>().text("connection", 11);
}

// Decodes the reply for its handler before anything changes. Nothing when it does not decode: the
// error hook is told the code and the field (not the value, which may be a secret).
std::optional<Delivery> prepare(App& app, const ReplyDecoder& decoder, const IncomingReply& in,
                                const std::string& codeText)
{
    // A decoder can fail in two ways, by returning an error or by throwing. Both end up here as
    // one text, so they are reported alike.
    std::optional<std::string> failure;
    Delivery delivery;
    try {
        auto decoded = decoder(in);
        if (decoded) {
            delivery = std::move(decoded).value();
        } else {
            failure = decoded.error();
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (failure) {
        // Keeps only what stands before the value: "a, got b" becomes "a".
        if (const auto cut = failure->find(", got "); cut != std::string::npos) {
            failure->erase(cut);
        }
        errorHook(app, "reply " + codeText + " does not match its record: " + *failure);
        unreadable(app, in.code);
        return std::nullopt;
    }
    // A returned Delivery may still have an empty call, when the handler does not take this kind
    // of reply. Callers must test call, or leave that to deliver.
    return delivery;
}

void deliver(App& app, const Delivery& delivery, const std::string& codeText)
{
    if (!delivery.call) {
        app.debug().echo("reply " + codeText + ": its handler takes no such reply");
        return;
    }
    // A failed handler is only noted here. What the router or the handler changed before the
    // failure stays changed.
    if (!underErrorHook(app, delivery.call)) {
        app.debug().echo("reply " + codeText + ": its handler failed");
    }
}

// The area list of a login reply, read before anything changes: nothing to take when absent, the
// empty list when null.
std::optional<std::string> readAreaList(const json& envelope, std::optional<std::vector<data::AreaRecord>>& out)
{
    auto it = envelope.find("serverInfo");
    // Here out stays unset, which onSuccess takes as "keep the stored list". A null serverInfo
    // sets out to an empty list instead, and that replaces the stored one.
    if (it == envelope.end()) {
        return std::nullopt;
    }
    auto list = data::listFromJson<data::AreaRecord>(*it, "serverInfo");
    if (!list) {
        return list.error();
    }
    out = std::move(list).value();
    return std::nullopt;
}

// The channel login's platform account goes to the protected store only.
void takeChannelAccount(App& app, const json& envelope)
{
    auto it = envelope.find("platform");
    if (it == envelope.end() || !it->is_object()) {
        warning(app, "reply 1007: no platform account in the reply");
        return;
    }
    auto& secrets = app.secrets();
    const std::pair<std::string_view, const char*> fields[] = {
        {data::kAccountName.key, "username"}, {data::kPassword.key, "userid"}, {data::kAccessToken.key, "accessToken"}};
    // Each field stands alone: one that is missing or refused is logged by name, without its
    // value, and the rest are still stored.
    for (const auto& [key, field] : fields) {
        auto value = it->find(field);
        std::optional<std::string> text = value != it->end() ? idText(*value) : std::nullopt;
        if (!text) {
            warning(app, "reply 1007: the platform account lacks " + std::string(field));
            continue;
        }
        if (auto refused = secrets.set(key, *text)) {
            warning(app, "reply 1007: " + std::string(field) + " not kept: " + *refused);
        }
    }
    // One flush after the loop covers all the fields set above.
    if (auto failed = secrets.flush()) {
        warning(app, "reply 1007: the protected store was not written: " + *failed);
    }
}

void onSuccess(App& app, int code, const json& envelope, const ReplyDecoder& decoder, const std::string& codeText)
{
    // A missing result becomes JSON null, so the decoder always has a value to look at. This copy
    // must outlive the decoding, because IncomingReply holds only a pointer to it.
    const json result = envelope.value("result", json());
    auto delivery = prepare(app, decoder, {IncomingReply::Kind::Success, code, &result, 0}, codeText);
    if (!delivery) {
        return;
    }
    std::optional<std::vector<data::AreaRecord>> areas;
    // The area list is checked before anything is stored. When it is malformed the whole reply is
    // given up: the decoded result is not delivered and the server time is not taken.
    if (oneOf(kLoginReplyCodes, code)) {
        if (auto failed = readAreaList(envelope, areas)) {
            errorHook(app, "reply " + codeText + ": the area list does not match its record: " + *failed);
            return;
        }
    }
    if (areas) {
        app.state<Win01bData>().serverInfo = std::move(*areas);
    }
    auto serverTime = envelope.find("serverTime");
    // A null pointer stands for a reply without serverTime.
    takeReplyTime(app, serverTime != envelope.end() ? &*serverTime : nullptr);
    if (code == kChannelLoginCode && app.native().channel().PType() > 1) {
        takeChannelAccount(app, envelope);
    }
    // Cleared before the handler runs, so a handler that sets the flag for its next request does
    // not lose it.
    app.state<ReplyRouterState>().YDconnect = false;
    deliver(app, *delivery, codeText);
}

void onError(App& app, int code, int slot, long long error, const json& envelope, const ReplyDecoder& decoder,
             const std::string& codeText)
{
    const json result = envelope.value("result", json());
    const auto& texts = app.state<ErrorDara>();
    // A handler that takes failures says so by its signature: it gets them, after the tip.
    const auto failure = prepare(app, decoder, {IncomingReply::Kind::Failure, code, &result, error}, codeText);
    // Picks one source for the tip. With no failure call to make, code 2001 with error 23 shows
    // the wrong password text, with error 40 and result "x" it shows "x", and with error 40 and no
    // result it shows nothing. Code 28003 with error 40 shows the ErrorDara text for 40.
    if (failure && failure->call) {
        if (failure->tip) {
            tip(app, texts.text(error));
        }
        deliver(app, *failure, codeText);
    } else if (oneOf(kPlatformTextCodes, code)) {
        if (error == kErrorWrongPassword) {
            tip(app, wrongPasswordText(app));
        } else if (!result.is_null()) {
            tip(app, idText(result));
        }
    } else if (error == kErrorWrongPassword) {
        tip(app, wrongPasswordText(app));
    } else {
        tip(app, texts.text(error));
    }

    // Runs after the tip and the failure handler, whether or not the handler took the failure.
    tellWatcher(app, code, error);
    auto& router = app.state<ReplyRouterState>();
    if (router.YDconnect) {
        // Cleared before the tutorial handler is called, so one marked request leads to at most
        // one call, and the handler may set the flag again for a retry.
        router.YDconnect = false;
        // The lookup keeps the failed request's slot and changes only the handler number: a failed
        // 28003 looks for handler 51 of slot 28. A slot without one skips this step.
        if (const auto* tutorial = app.state<SceneFuc>().get({slot, kTutorialFailureHandler})) {
            IncomingReply in{IncomingReply::Kind::Failure, code, &result, error};
            if (auto delivery = prepare(app, *tutorial, in, codeText); delivery && delivery->call) {
                deliver(app, *delivery, codeText);
            }
        }
    }
    // A reply with the code text "1012" leaves the router before the error road, so error 25
    // inside an area notice cannot set off another notice request.
    if (error == kErrorServerNotOpen) {
        send(app, AreaNotice{});
    }
    // A dead session answers every request so: only a new role login helps. The login screen's
    // own requests are answered on it.
    if (error == kErrorSessionExpired && slot != kLoginSlot) {
        app.debug().echo("reply " + codeText + ": the session has expired: back to the login screen");
        BackToLoadingScene(app);
    }
}

} // namespace

void onHandleHttpRequest(App& app, const std::string& text, const std::string& codeText)
{
    const std::optional<int> code = replyCode(codeText);
    // Done before any check, so a reply that is unreadable or dropped further down has still been
    // reported to the reconnect panel. The code may be empty here.
    closeReconnectPanel(app, code);

    auto parsed = host::parseJson(text);
    if (auto* e = std::get_if<host::JsonError>(&parsed)) {
        errorHook(app, "reply " + codeText + " is not JSON: " + parseFailure(e->message));
        unreadable(app, code);
        return;
    }
    const json& envelope = std::get<json>(parsed);
    // A reply without errorCode is only logged: no tip is shown and no watcher is told, unlike an
    // errorCode that is present but no number.
    if (!envelope.is_object() || !envelope.contains("errorCode")) {
        warning(app, "reply " + codeText + ": no errorCode; ignored");
        return;
    }
    if (forAnotherPlayer(app, envelope)) {
        app.debug().echo("reply " + codeText + ": for another player; dropped");
        return;
    }
    // Fewer than four digits cannot name a slot from 1 up: 999 / 1000 is 0. Code text that is no
    // number, or is beyond int, also stops here.
    if (codeText.size() < 4 || !code) {
        app.debug().echo("reply " + codeText + ": not a screen's request code; dropped");
        return;
    }
    // 28003 splits into slot 28 and handler 3.
    const int slot = *code / 1000;
    const int handlerNumber = *code % 1000;
    const auto key = sceneKeyOfSlot(slot);
    // A reply is let through when its slot's scene is in the scene table, or when SceneFuc says
    // this code is reachable without a scene.
    if ((!key || !app.state<SceneTable>().has(std::string(*key))) &&
        !app.state<SceneFuc>().reachesWithoutScene(*code)) {
        app.debug().echo("reply " + codeText + ": slot " + std::to_string(slot) + " has no built screen; dropped");
        return;
    }
    const ReplyDecoder* found = app.state<SceneFuc>().get({slot, handlerNumber});
    if (found == nullptr) {
        app.debug().echo("reply " + codeText + ": no handler; dropped");
        return;
    }
    // A handler may replace itself while it runs: the router works on its own copy.
    const ReplyDecoder decoder = *found;
    // Must come before errorCode is examined, because this handler wants the whole envelope even
    // on an error. A notice that decodes therefore takes no server time, shows no error tip and
    // leaves YDconnect as it was.
    if (codeText == std::to_string(kAreaNoticeCode)) {
        if (auto delivery = prepare(app, decoder, {IncomingReply::Kind::Envelope, *code, &envelope, 0}, codeText)) {
            deliver(app, *delivery, codeText);
        }
        return;
    }
    const auto errorNumber = data::numberOf(envelope.at("errorCode"));
    // Refuses fractions (5.5 truncates to 5) and NaN, which never equals itself. Up to 1e15 a
    // double holds whole numbers exactly, so the cast to long long below loses nothing.
    if (!errorNumber || std::trunc(*errorNumber) != *errorNumber || std::fabs(*errorNumber) > 1e15) {
        warning(app, "reply " + codeText + ": errorCode is not a number; ignored");
        unreadable(app, code);
        return;
    }
    const auto error = static_cast<long long>(*errorNumber);
    // Any value other than 0 is an error, negative ones included.
    if (error == 0) {
        onSuccess(app, *code, envelope, decoder, codeText);
    } else {
        onError(app, *code, slot, error, envelope, decoder, codeText);
    }
}

// The reply functions above fetch ReplyRouterState from the app, so this has to run before the
// first reply arrives.
void connectionModule(App& app)
{
    app.makeState<ReplyRouterState>();
    app.makeState<ServerClock>();
}

} // namespace app
