#include "app/reply_router.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "app/application.h"
#include "app/error_hook.h"
#include "app/error_texts.h"
#include "app/http_request.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/scene_tables.h"
#include "app/server_time.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/translate.h"
#include "data/win01b_data_utils.h"
#include "host/engine/json_util.h"

namespace app {

using nlohmann::json;

namespace {

constexpr int kLoginReplyCodes[] = {1005, 1007, 1009, 2001, 3001};
constexpr long long kCodesGivenTheError[] = {1001, 1002, 1006, 23100};
constexpr long long kPlatformTextCodes[] = {2001, 3001};
constexpr int kChannelLoginCode = 1007;

template <class T, std::size_t N, class V>
bool oneOf(const T (&list)[N], V value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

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
    if (const auto cut = message.find("; last read"); cut != std::string::npos) {
        message.erase(cut);
    }
    return message;
}

std::optional<int> replyCode(const std::string& codeText)
{
    auto n = digitsToNumber(codeText);
    if (!n || *n > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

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
    if (mini == result->end() || !info) {
        return false;
    }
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

std::optional<std::string> wrongPasswordText(App& app)
{
    return app.state<data::TranslateTable>().text("connection", 11);
}

void call(App& app, const ReplyHandler& handler, const json& argument, const std::string& codeText)
{
    if (!underErrorHook(app, [&] { handler(argument); })) {
        app.debug().echo("reply " + codeText + ": its handler failed");
    }
}

void takeAreaList(App& app, const json& envelope)
{
    auto& store = app.state<Win01bData>();
    auto it = envelope.find("serverInfo");
    if (it == envelope.end() || it->is_null()) {
        store.serverInfo.clear();
        return;
    }
    auto list = data::areaListFromJson(*it);
    if (!list) {
        app.debug().echo("reply: the area list was not read: " + list.error());
        return;
    }
    store.serverInfo = std::move(list).value();
}

// The channel login's platform account goes to the protected store only.
void takeChannelAccount(App& app, const json& envelope)
{
    auto it = envelope.find("platform");
    if (it == envelope.end() || !it->is_object()) {
        app.debug().echo("reply 1007: no platform account in the reply");
        return;
    }
    auto& secrets = app.secrets();
    const std::pair<std::string_view, const char*> fields[] = {
        {data::kAccountNameKey, "username"}, {data::kPasswordKey, "userid"}, {data::kAccessTokenKey, "accessToken"}};
    for (const auto& [key, field] : fields) {
        auto value = it->find(field);
        std::optional<std::string> text = value != it->end() ? idText(*value) : std::nullopt;
        if (!text) {
            app.debug().echo("reply 1007: the platform account lacks " + std::string(field));
            continue;
        }
        if (auto refused = secrets.set(key, *text)) {
            app.debug().echo("reply 1007: " + std::string(field) + " not kept: " + *refused);
        }
    }
    if (auto failed = secrets.flush()) {
        app.debug().echo("reply 1007: the protected store was not written: " + *failed);
    }
}

void onSuccess(App& app, int code, const json& envelope, const ReplyHandler& handler, const std::string& codeText)
{
    if (oneOf(kLoginReplyCodes, code)) {
        takeAreaList(app, envelope);
    }
    auto serverTime = envelope.find("serverTime");
    takeReplyTime(app, serverTime != envelope.end() ? &*serverTime : nullptr);
    if (code == kChannelLoginCode && app.native().channel().PType() > 1) {
        takeChannelAccount(app, envelope);
    }
    app.state<ReplyRouterState>().YDconnect = false;
    call(app, handler, envelope.value("result", json()), codeText);
}

void onError(App& app, int code, int slot, long long error, const json& envelope, const ReplyHandler& handler,
             const std::string& codeText)
{
    const json result = envelope.value("result", json());
    const auto& texts = app.state<ErrorDara>();
    if (oneOf(kCodesGivenTheError, code)) {
        tip(app, texts.text(error));
        call(app, handler, json(error), codeText);
    } else if (oneOf(kPlatformTextCodes, code)) {
        if (error == kErrorWrongPassword) {
            tip(app, wrongPasswordText(app));
        } else if (!result.is_null()) {
            tip(app, idText(result));
        }
    } else if (code == kFriendAfterBattleCode && error == kErrorAlreadyFriends) {
        SwitchOptions options;
        options.init = app.state<ReplyRouterState>().overSceneInit;
        switchScene(app, "overScene", std::move(options));
    } else if (error == kErrorWrongPassword) {
        tip(app, wrongPasswordText(app));
    } else {
        tip(app, texts.text(error));
    }

    auto& router = app.state<ReplyRouterState>();
    if (router.YDconnect) {
        router.YDconnect = false;
        if (auto tutorial = app.state<SceneFuc>().get(slot, kTutorialFailureHandler)) {
            call(app, tutorial, result, codeText);
        }
    }
    if (error == kErrorServerNotOpen) {
        sendPlatformRequest(app, "area", Form{{"op", "openTip"}}, kAreaNoticeCode);
    }
}

} // namespace

void onHandleHttpRequest(App& app, const std::string& text, const std::string& codeText)
{
    const std::optional<int> code = replyCode(codeText);
    closeReconnectPanel(app, code);

    auto parsed = host::parseJson(text);
    if (auto* e = std::get_if<host::JsonError>(&parsed)) {
        errorHook(app, "reply " + codeText + " is not JSON: " + parseFailure(e->message));
        return;
    }
    const json& envelope = std::get<json>(parsed);
    if (!envelope.is_object() || !envelope.contains("errorCode")) {
        app.debug().echo("reply " + codeText + ": no errorCode; ignored");
        return;
    }
    if (forAnotherPlayer(app, envelope)) {
        app.debug().echo("reply " + codeText + ": for another player; dropped");
        return;
    }
    if (codeText.size() < 4 || !code) {
        app.debug().echo("reply " + codeText + ": not a screen's request code; dropped");
        return;
    }
    const int slot = *code / 1000;
    const int handlerNumber = *code % 1000;
    const auto key = sceneKeyOfSlot(slot);
    if (!key || !app.state<SceneTable>().has(std::string(*key))) {
        app.debug().echo("reply " + codeText + ": slot " + std::to_string(slot) + " has no built screen; dropped");
        return;
    }
    ReplyHandler handler = app.state<SceneFuc>().get(slot, handlerNumber);
    if (!handler) {
        app.debug().echo("reply " + codeText + ": no handler; dropped");
        return;
    }
    if (codeText == std::to_string(kAreaNoticeCode)) {
        call(app, handler, envelope, codeText);
        return;
    }
    const auto errorNumber = data::numberOf(envelope.at("errorCode"));
    if (!errorNumber || std::trunc(*errorNumber) != *errorNumber || std::fabs(*errorNumber) > 1e15) {
        app.debug().echo("reply " + codeText + ": errorCode is not a number; ignored");
        return;
    }
    const auto error = static_cast<long long>(*errorNumber);
    if (error == 0) {
        onSuccess(app, *code, envelope, handler, codeText);
    } else {
        onError(app, *code, slot, error, envelope, handler, codeText);
    }
}

void connectionModule(App& app)
{
    app.state<ReplyRouterState>();
    app.state<ServerClock>();
}

} // namespace app
