// The game server's task, mail and ranking requests (controllers Task, Message, Rank) over the
// role's own state, seeded from game/info_state.json: task states that change on a claim, mails
// that read, pay out and go, boards of several sizes (the tower board empty) and a rival's
// line-up, each with its refusals.

#include <algorithm>

#include "devserver/envelope.h"
#include "devserver/game_server.h"
#include "devserver/json_util.h"
#include "devserver/pack_rewards.h"
#include "devserver/seeded_section.h"

namespace devserver {
namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/info_state.json";
constexpr int kNoSuchTask = 2801;
constexpr int kTaskNotDone = 2802;
constexpr int kNoSuchMail = 1401;
constexpr int kGiftWaits = 1402;
constexpr int kNothingToClaim = 1403;
constexpr int kNoSuchPlayer = 5801;

// On a refusal `result` is a text, not an object, so a caller has to check the code before it
// writes fields into `result`, as paidClaim does.
json refuse(int code, const std::string& text, const std::string& reason)
{
    return {{"errorCode", code}, {"result", text}, {"message", reason}};
}

// Takes a bare whole number or a string of digits, so 12 and "12" both give 12. A missing key and
// an unusable value such as 1.5 or "-1" look the same to the caller: no value.
std::optional<std::int64_t> param(const GameRequest& req, const char* key)
{
    auto it = req.params.find(key);
    return it == req.params.end() ? std::nullopt : wholeValue(*it);
}

// Turns a body that needs just the request and the role's info section into a handler. The body
// gets the section by reference and changes it in place; a section that cannot be had becomes a
// system error, and the body's own refusals pass through as they are.
template <class F>
GameHandler withInfo(F body)
{
    return [body](const GameRequest& req, ServerContext& ctx) -> json {
        auto answer = inSeededSection(ctx, req.session.userId, "info", kSeed, [&](json& s) { return body(req, s); });
        if (!answer) {
            return errorEnvelope(codes::kSystemError, std::string("the info seed ") + kSeed + " cannot be read");
        }
        return *answer;
    };
}

// The first row whose `key` equals `value`, or null; a row without the key counts as 0. The
// pointer leads into the list itself, so it is good for changing the row but must not be used
// after the list grows or loses a row.
json* byKey(json& list, const char* key, std::int64_t value)
{
    for (auto& r : list) {
        if (r.value(key, std::int64_t{0}) == value) {
            return &r;
        }
    }
    return nullptr;
}

// --- tasks ---------------------------------------------------------------------------------------

// A claim takes a finished task's state on; a growth task of the chain hands on to its next one.
json claim(const GameRequest& req, json& s, const char* list, const char* field)
{
    const auto code = param(req, "code");
    if (!code) {
        return refuse(codes::kBadParams, "参数错误", "code is no whole number");
    }
    json& tasks = s[list];
    json* task = byKey(tasks, "taskCode", *code);
    if (task == nullptr) {
        return refuse(kNoSuchTask, "任务不存在", "no task " + std::to_string(*code));
    }
    // State 1 is finished and unclaimed. A claim moves it to 2, so claiming the same task again
    // ends here too and pays nothing twice.
    if (task->value("state", 0) != 1) {
        return refuse(kTaskNotDone, "任务尚未完成", "task state is not 1");
    }
    (*task)["state"] = 2;
    if (task->contains("next")) {
        // Copied out before the erase, since `next` lives inside the row that is about to go;
        // `task` must not be used after that. The successor joins at the end of the list with the
        // state it was stored with.
        json next = (*task)["next"];
        tasks.erase(std::find(tasks.begin(), tasks.end(), *task));
        tasks.push_back(std::move(next));
    }
    return okEnvelope({{field, tasks},
                       {"playerPackBonusInfo", s.value("packs", json::array())},
                       {"playerMiniInfo", {{"gold", s["gold"]}}}});
}

// A claim pays its task row's reward (`bonusType`, `bonusCode`, `bonusNum`; growth tasks in
// `Task`, daily ones in `TaskDaily`) into the role, its equipment among the role's pieces.
GameHandler paidClaim(const char* list, const char* field, const char* table)
{
    // The handler keeps the three bare pointers, so the arguments must outlive it; the string
    // literals passed at registration do.
    return [list, field, table](const GameRequest& req, ServerContext& ctx) -> json {
        const auto role = ctx.state.role(req.session.userId); // read before the progress is locked
        // Declared outside the section's callback because it is filled inside and read again after
        // the section has returned.
        PaidPack paid;
        auto answer = inSeededSectionOf(ctx, req.session.userId, "info", kSeed, [&](json& s, json& doc) {
            json reply = claim(req, s, list, field);
            const auto code = param(req, "code");
            // The code is read from the request again because a chained task has already left the
            // list by now. A refused claim looks up no row; an accepted one without a row in the
            // table keeps the reply that claim() built, with nothing paid.
            const data::Record* row = envelopeCode(reply) == codes::kOk && code
                                          ? ctx.gameTables().find(table, static_cast<double>(*code))
                                          : nullptr;
            if (row != nullptr) {
                payReward(ctx, role, s, doc, static_cast<long long>(row->numberOr("bonusType", 0)),
                          static_cast<long long>(row->numberOr("bonusCode", 0)),
                          static_cast<long long>(row->numberOr("bonusNum", 0)), paid);
                reportPaidPack(ctx, paid, doc, reply["result"]);
                // claim() copied the packs and the gold into its reply before the reward was paid,
                // so both are written again from the section; otherwise the client would see the
                // balance from before the payment.
                reply["result"]["playerPackBonusInfo"] = s.value("packs", json::array());
                reply["result"]["playerMiniInfo"] = {{"money", s["money"]}, {"gold", s["gold"]}};
            }
            return reply;
        });
        if (!answer) {
            return errorEnvelope(codes::kSystemError, std::string("the info seed ") + kSeed + " cannot be read");
        }
        // Equipment is added once the section has returned, from what `paid` collected. The check
        // matters because a refusal's `result` is a text that cannot take fields.
        if (envelopeCode(*answer) == codes::kOk) {
            addPackEquipment(ctx, req.session.userId, paid, (*answer)["result"]);
        }
        return *answer;
    };
}

// --- mails ---------------------------------------------------------------------------------------

json* mailOf(json& s, std::int64_t id)
{
    return byKey(s["mails"], "id", id);
}

json readMail(const GameRequest& req, json& s)
{
    const auto id = param(req, "mailIdList");
    if (!id) {
        return refuse(codes::kBadParams, "参数错误", "mailIdList is not one id");
    }
    json* mail = mailOf(s, *id);
    if (mail == nullptr) {
        return refuse(kNoSuchMail, "邮件不存在", "no mail " + std::to_string(*id));
    }
    // Mail states run 0 unread, 1 read, 2 gift claimed. Only an unread mail moves on: setting 1 on
    // every read would turn a claimed mail back to 1, and getMailGift would pay it a second time.
    if (mail->value("mailState", 0) == 0) {
        (*mail)["mailState"] = 1;
    }
    return okEnvelope(json::object());
}

json deleteMail(const GameRequest& req, json& s)
{
    const auto id = param(req, "mailIdList");
    if (!id) {
        return refuse(codes::kBadParams, "参数错误", "mailIdList is not one id");
    }
    json* mail = mailOf(s, *id);
    if (mail == nullptr) {
        return refuse(kNoSuchMail, "邮件不存在", "no mail " + std::to_string(*id));
    }
    // Type 2 is a mail with a gift, which has to reach state 2 before it can go, read or not. A
    // mail without a type counts as 1 and can be deleted in any state.
    if (mail->value("mailType", 1) == 2 && mail->value("mailState", 0) != 2) {
        return refuse(kGiftWaits, "请先领取附件再删除邮件", "unclaimed gift");
    }
    auto& mails = s["mails"];
    // The erase needs an iterator where mailOf gave a pointer, so the row is found again by
    // equality. `mail` is not valid afterwards.
    mails.erase(std::find(mails.begin(), mails.end(), *mail));
    return okEnvelope({{"msgMailInfo", mails}});
}

json getMailGift(const GameRequest& req, json& s)
{
    auto it = req.params.find("mailId");
    // The id travels bare: a quoted one is another client's.
    if (it == req.params.end() || !it->is_number_integer()) {
        return refuse(codes::kBadParams, "参数错误", "mailId is no bare whole number");
    }
    json* mail = mailOf(s, it->get<std::int64_t>());
    if (mail == nullptr) {
        return refuse(kNoSuchMail, "邮件不存在", "no such mail");
    }
    // Reading first is not required: a gift mail in state 0 goes straight to 2.
    if (mail->value("mailType", 1) != 2 || mail->value("mailState", 0) == 2) {
        return refuse(kNothingToClaim, "没有可领取的附件", "no gift waits");
    }
    (*mail)["mailState"] = 2;
    // The currencies are paid out (a card or an item attached is not: the seed's player has no store).
    json mini = json::object();
    for (const char* currency : {"gold", "money", "friendPoint"}) {
        // The reply carries the new totals, not the amounts paid: 100 gold and a mail with 50 give
        // 150 in both the section and `mini`. A currency missing on either side counts as 0.
        s[currency] = s.value(currency, 0) + mail->value(currency, 0);
        mini[currency] = s[currency];
    }
    return okEnvelope({{"msgMailInfo", s["mails"]}, {"playerMiniInfo", mini}});
}

// --- boards --------------------------------------------------------------------------------------

json boardEntries(const json& s, std::int64_t index)
{
    // Indexing a const json needs the key to exist, so callers check that the index is 1 to 3
    // before they come here.
    const auto& board = s["boards"][std::to_string(index)];
    const auto size = board.value("size", 0);
    json entries = json::array();
    for (int i = 1; i <= size; ++i) {
        // Rows are worked out from the rank alone, so a player listed by rankInfo is found again
        // with the same figures by targetInfo. Rank 3 gives userId 20003, lvl 79, fc 89589, tower
        // 197, vipLvl 4 and npcFlag true.
        entries.push_back({{"userId", 20000 + i},
                           {"nickName", "玩家" + std::to_string(i)},
                           {"lvl", 80 - i / 2},
                           {"fc", 90000 - i * 137},
                           {"tower", 200 - i},
                           {"rank", i},
                           {"vipLvl", (i * 7) % 17},
                           {"npcFlag", i % 3 == 0}});
    }
    return entries;
}

json rankInfo(const GameRequest& req, json& s)
{
    const auto index = param(req, "index");
    if (!index || *index < 1 || *index > 3) {
        return refuse(codes::kBadParams, "参数错误", "index is 1, 2 or 3");
    }
    const auto& board = s["boards"][std::to_string(*index)];
    return okEnvelope({{"rankInfo", boardEntries(s, *index)}, {"rankUserInfo", {{"rank", board.value("own", 0)}}}});
}

json targetInfo(const GameRequest& req, json& s)
{
    const auto target = param(req, "targetId");
    const auto npc = param(req, "npcFlag");
    const auto index = param(req, "index");
    // param() accepts a bare number as well, so the raw value is looked up once more to insist on
    // a string.
    auto quoted = req.params.find("targetId");
    if (!target || quoted == req.params.end() || !quoted->is_string() || !npc || (*npc != 0 && *npc != 1) || !index ||
        *index < 1 || *index > 3) {
        return refuse(codes::kBadParams, "参数错误", "targetId in quotes, npcFlag 0 or 1, index 1 to 3");
    }
    const auto entries = boardEntries(s, *index);
    // Points into the local `entries`, which therefore has to live until the reply is built. On a
    // board of size 2 the ids end at 20002, so 20003 leaves this null and is refused.
    const json* entry = nullptr;
    for (const auto& e : entries) {
        if (e["userId"] == *target) {
            entry = &e;
        }
    }
    if (entry == nullptr) {
        return refuse(kNoSuchPlayer, "该玩家不存在", "not on board " + std::to_string(*index));
    }
    // The name and `fc` come from the board row, while the line-up is the section's one
    // `rivalCards` list, the same for whichever target was asked for.
    return okEnvelope({{"rankTargetInfo",
                        {{"nickName", (*entry)["nickName"]}, {"fc", (*entry)["fc"]}, {"cardList", s["rivalCards"]}}}});
}

} // namespace

void registerInfoOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Task", "getGrowInfo", withInfo([](const GameRequest&, json& s) {
                        return okEnvelope({{"taskGrowInfo", s["grow"]}});
                    }));
    handlers.onGame("Task", "getDailyInfo", withInfo([](const GameRequest&, json& s) {
                        return okEnvelope({{"taskDailyInfo", s["daily"]}});
                    }));
    // The claims use paidClaim instead of withInfo because paying needs the context, the role and
    // the whole document. Their field names match those of the two list requests, so the client
    // gets the changed list in the shape it already reads.
    handlers.onGame("Task", "getGrowBonus", paidClaim("grow", "taskGrowInfo", "Task"));
    handlers.onGame("Task", "getDailyBonus", paidClaim("daily", "taskDailyInfo", "TaskDaily"));
    handlers.onGame("Message", "getMailInfo", withInfo([](const GameRequest&, json& s) {
                        return okEnvelope({{"msgMailInfo", s["mails"]}});
                    }));
    handlers.onGame("Message", "readMail", withInfo(readMail));
    handlers.onGame("Message", "deleteMail", withInfo(deleteMail));
    handlers.onGame("Message", "getMailGift", withInfo(getMailGift));
    handlers.onGame("Rank", "getInfo", withInfo(rankInfo));
    handlers.onGame("Rank", "getTargetInfo", withInfo(targetInfo));
}

} // namespace devserver
