// The game server's friend requests (controller Friend) over the role's own friends, pending
// requests and cap, seeded from game/friend_state.json: the two lists, a request by nickname or by
// user id, accepting or refusing pending requests, and deleting a friend, each with its refusals.

#include <algorithm>
#include <sstream>

#include "devserver/envelope.h"
#include "devserver/game_server.h"
#include "devserver/json_util.h"
#include "devserver/seeded_section.h"

namespace devserver {
namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/friend_state.json";
// The game's own codes where it has one (the client's error texts), then the dev server's.
constexpr int kListFull = 3001;
constexpr int kAlreadyFriends = 3002; // the campaign's friend offer goes on without a tip
constexpr int kAlreadySent = 3004;
constexpr int kOwnName = 3005;
constexpr int kNoSuchPlayer = 3006;
constexpr int kNotPending = 3007;
constexpr int kNotAFriend = 3008;

// A refusal with the player's text in `result` and the reason in `message`.
json refuse(int code, const std::string& text, const std::string& reason)
{
    return {{"errorCode", code}, {"result", text}, {"message", reason}};
}

// Reads a comma-separated string of ids: "12,15" gives 12 and 15, and so does "12,15," because
// getline yields no empty part after a last comma. A missing key, a value that is no string, an
// empty string or one part that wholeValue rejects gives nullopt, so a caller never gets half a
// list.
std::optional<std::vector<std::int64_t>> idList(const json& params, const char* key)
{
    auto it = params.find(key);
    if (it == params.end() || !it->is_string()) {
        return std::nullopt;
    }
    std::vector<std::int64_t> ids;
    std::stringstream in(it->get<std::string>());
    std::string part;
    while (std::getline(in, part, ',')) {
        auto id = wholeValue(json(part));
        if (!id) {
            return std::nullopt;
        }
        ids.push_back(*id);
    }
    if (ids.empty()) {
        return std::nullopt;
    }
    return ids;
}

// The pointer goes into `list` itself and holds only until that array gains or loses an element. A
// record without friendId reads as 0, so a lookup of 0 can match it.
json* recordOf(json& list, std::int64_t id)
{
    for (auto& r : list) {
        if (r.value("friendId", std::int64_t{0}) == id) {
            return &r;
        }
    }
    return nullptr;
}

// Takes out the first match only and returns at once, since erase invalidates the iterator the
// loop would advance. An id that is not there changes nothing.
void removeId(json& list, std::int64_t id)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->value("friendId", std::int64_t{0}) == id) {
            list.erase(it);
            return;
        }
    }
}

json lists(const json& s)
{
    return okEnvelope({{"playerHoldFriendInfo", s["friends"]}, {"playerFriendRequestInfo", s["requests"]}});
}

// Wraps one of the bodies below as a GameHandler that holds its own copy of `body`. The body gets
// the role's section by reference, so it edits `s` in place; a user id without a role gets an
// empty ownName.
template <class F>
GameHandler withFriends(F body)
{
    return [body](const GameRequest& req, ServerContext& ctx) -> json {
        const auto role = ctx.state.role(req.session.userId);
        const std::string ownName = role ? role->nickName : std::string();
        auto answer = inSeededSection(ctx, req.session.userId, "friends", kSeed,
                                      [&](json& s) { return body(req, s, ownName, ctx); });
        if (!answer) {
            return errorEnvelope(codes::kSystemError, std::string("the friend seed ") + kSeed + " cannot be read");
        }
        return *answer;
    };
}

json friendList(const GameRequest&, json& s, const std::string&, ServerContext&)
{
    return okEnvelope({{"playerHoldFriendInfo", s["friends"]}});
}

json requestList(const GameRequest&, json& s, const std::string&, ServerContext&)
{
    return okEnvelope({{"playerFriendRequestInfo", s["requests"]}});
}

// By "friendName" (the hub, the campaign's offer) or by "friendId" (the invitation page). A name
// outside the listed players is a player of another server: the request is kept by its name.
json request(const GameRequest& req, json& s, const std::string& ownName, ServerContext&)
{
    json target;
    if (auto name = req.params.find("friendName"); name != req.params.end() && name->is_string()) {
        const auto text = name->get<std::string>();
        if (text.empty()) {
            return refuse(codes::kBadParams, "请输入玩家名称", "empty friendName");
        }
        // An empty ownName cannot match, as empty text was refused just above.
        if (text == ownName) {
            return refuse(kOwnName, "不能添加自己为好友", "own nickname");
        }
        // Starts as a bare name and is replaced by the full record of a listed player; if several
        // share the name, the last one wins.
        target = {{"friendName", text}};
        for (const auto& p : s["players"]) {
            if (p.value("friendName", "") == text) {
                target = p;
            }
        }
    } else if (auto it = req.params.find("friendId"); it != req.params.end()) {
        const auto id = wholeValue(*it);
        if (!id) {
            return refuse(codes::kBadParams, "参数错误", "friendId is no whole number");
        }
        if (id == req.session.userId) {
            return refuse(kOwnName, "不能添加自己为好友", "own id");
        }
        const json* player = recordOf(s["players"], *id);
        if (player == nullptr) {
            return refuse(kNoSuchPlayer, "该玩家不存在", "no such player");
        }
        target = *player;
    } else {
        return refuse(codes::kBadParams, "参数错误", "neither friendName nor friendId");
    }
    // A target kept by name alone has no friendId and reads as 0, which skips the friends check
    // instead of matching a record without an id.
    const auto id = target.value("friendId", std::int64_t{0});
    if (id != 0 && recordOf(s["friends"], id) != nullptr) {
        return refuse(kAlreadyFriends, "对方已经是你的好友", "already friends");
    }
    // With a friendMax of 50, 49 friends pass and 50 are refused. A missing friendMax counts as 0,
    // so the list is then full from the start.
    if (static_cast<std::int64_t>(s["friends"].size()) >= s.value("friendMax", std::int64_t{0})) {
        return refuse(kListFull, "好友数量已达上限", "friend list full");
    }
    auto& sent = s["sent"];
    if (!sent.is_array()) {
        sent = json::array();
    }
    // Requests are remembered by name even when made by friendId, so asking by id and then by the
    // same player's name is caught as a repeat.
    const json key = target.value("friendName", "");
    if (std::find(sent.begin(), sent.end(), key) != sent.end()) {
        return refuse(kAlreadySent, "好友申请已发送", "request already sent");
    }
    sent.push_back(key);
    return okEnvelope({{"playerMiniInfo", {{"friendPoint", s.value("friendPoint", 30)}}}});
}

// type 1 accepts while the cap has room (the rest stay pending), type 2 refuses.
json processRequest(const GameRequest& req, json& s, const std::string&, ServerContext&)
{
    const auto ids = idList(req.params, "friendIdList");
    // `params` is const here, where operator[] must not be used on a missing key, so contains
    // comes first.
    const auto type = req.params.contains("type") ? wholeValue(req.params["type"]) : std::nullopt;
    if (!ids || !type || (*type != 1 && *type != 2)) {
        return refuse(codes::kBadParams, "参数错误", "friendIdList or type");
    }
    // The ids are checked before the first change, so one that is no longer pending refuses the
    // whole request and leaves both lists as they were.
    for (auto id : *ids) {
        if (recordOf(s["requests"], id) == nullptr) {
            return refuse(kNotPending, "该好友请求已不存在", "no pending request " + std::to_string(id));
        }
    }
    const auto cap = s.value("friendMax", std::int64_t{0});
    // Only a list that is full from the start is an error. With a cap of 50, 49 friends and the
    // ids 3 and 4, 3 is accepted, the loop stops at 4, and the reply is a success that still lists
    // 4 as pending.
    if (*type == 1 && static_cast<std::int64_t>(s["friends"].size()) >= cap) {
        return refuse(kListFull, "好友数量已达上限", "friend list full");
    }
    for (auto id : *ids) {
        if (*type == 1) {
            if (static_cast<std::int64_t>(s["friends"].size()) >= cap) {
                break;
            }
            // The record is copied before removeId takes it out of the requests; afterwards
            // recordOf would have nothing to point at.
            s["friends"].push_back(*recordOf(s["requests"], id));
        }
        removeId(s["requests"], id);
    }
    return lists(s);
}

json remove(const GameRequest& req, json& s, const std::string&, ServerContext&)
{
    const auto id = req.params.contains("friendId") ? wholeValue(req.params["friendId"]) : std::nullopt;
    if (!id) {
        return refuse(codes::kBadParams, "参数错误", "friendId is no whole number");
    }
    if (recordOf(s["friends"], *id) == nullptr) {
        return refuse(kNotAFriend, "对方不是你的好友", "not a friend");
    }
    removeId(s["friends"], *id);
    return okEnvelope({{"playerHoldFriendInfo", s["friends"]}});
}

} // namespace

// GameServer::answer looks these up by the form's c and m. The body for "delete" is named remove
// because delete is a C++ keyword.
void registerFriendOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Friend", "friendList", withFriends(friendList));
    handlers.onGame("Friend", "requestList", withFriends(requestList));
    handlers.onGame("Friend", "request", withFriends(request));
    handlers.onGame("Friend", "processRequest", withFriends(processRequest));
    handlers.onGame("Friend", "delete", withFriends(remove));
}

} // namespace devserver
