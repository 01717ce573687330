#include "devserver/fight_ops.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>
#include <random>
#include <utility>

#include "devserver/context.h"
#include "devserver/envelope.h"
#include "devserver/json_util.h"
#include "devserver/kept_files.h"
#include "devserver/mission_ops.h"
#include "devserver/player_ops.h"
#include "devserver/role_figures.h"
#include "devserver/role_level.h"

namespace devserver {
namespace {

using nlohmann::json;

// The maker of fight keys. The open fights are the role's (its progress's "openFights": the key's
// hash by mission), so that a result posted again after a restart still finds its fight.
struct MissionFights {
    std::mutex mutex;
    std::mt19937_64 random{std::random_device{}()};

    std::string newKey()
    {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string key;
        for (int i = 0; i < 16; ++i) {
            key += kDigits[random() % 16];
        }
        return key;
    }
};

// A mission code as the client writes it: a bare number or a quoted one.
std::optional<long long> missionCodeOf(const json& params)
{
    auto it = params.find("missionCode");
    if (it == params.end()) {
        return std::nullopt;
    }
    if (it->is_number_integer()) {
        return it->get<long long>();
    }
    if (it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        long long value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
            return value;
        }
    }
    return std::nullopt;
}

// The role's player record (a fresh role's own: its level and tutorial step; a seeded role's the
// fixture's), with the role's figures.
json playerRecord(ServerContext& ctx, std::int64_t userId)
{
    json player = json::object();
    if (const auto role = ctx.state.role(userId); role && role->fresh) {
        json env = freshPlayerInfo(ctx, *role);
        if (envelopeCode(env) == codes::kOk && env["result"].is_object()) {
            player = env["result"].value("playerInfo", json::object());
        }
    } else if (auto fixture = ctx.fixtures.envelope("game/Player.getInfo.json")) {
        const json& env = fixture.value();
        if (env.contains("result") && env["result"].is_object() && env["result"].contains("playerInfo")) {
            player = env["result"]["playerInfo"];
        }
    }
    json result{{"playerInfo", std::move(player)}};
    reportRoleFigures(ctx.state.progress(userId), result);
    return std::move(result["playerInfo"]);
}

// The entry's fixture, as the game server answers a request no code handles; else a bare answer.
json fixtureAnswer(const GameRequest& req, ServerContext& ctx)
{
    const std::string file = "game/" + req.c + "." + req.m + ".json";
    if (ctx.fixtures.exists(file)) {
        if (auto fixture = ctx.fixtures.envelope(file)) {
            return fixture.value();
        }
    }
    return okEnvelope(json::object());
}

json refuse(int code, const std::string& text)
{
    return refusalEnvelope({code, text});
}

constexpr const char* kOpenFights = "openFights";

constexpr const char* kFightExp = "fightExp";

// The fight opens under its key, with the exp its drops hold (paid at its win).
void openFight(ServerContext& ctx, std::int64_t userId, long long code, const std::string& key, long long drops)
{
    ctx.state.editProgress(userId, [&](json& p) {
        if (!p[kOpenFights].is_object()) {
            p[kOpenFights] = json::object();
        }
        p[kOpenFights][std::to_string(code)] = hashKey(key);
        if (!p[kFightExp].is_object()) {
            p[kFightExp] = json::object();
        }
        p[kFightExp][std::to_string(code)] = drops;
    });
}

// Whether the role has an open fight of the mission; with `key`, only one opened under that key,
// which it then closes.
bool takeFight(ServerContext& ctx, std::int64_t userId, long long code, const std::string* key)
{
    bool found = false;
    ctx.state.editProgress(userId, [&](json& p) {
        const auto open = p.find(kOpenFights);
        if (open == p.end() || !open->is_object()) {
            return;
        }
        const auto fight = open->find(std::to_string(code));
        if (fight == open->end() || !fight->is_string()) {
            return;
        }
        found = key == nullptr || fight->get<std::string>() == hashKey(*key);
        if (found && key != nullptr) {
            open->erase(fight);
        }
    });
    return found;
}

constexpr int kExpDrop = 8;

// The exp (type 8) of the drops an entry's answer hands out, wave by wave.
long long dropExp(const json& result)
{
    long long exp = 0;
    for (const char* field : {"missionBonusInfo", "missionActivityBonusInfo", "missionEssenceBonusInfo"}) {
        const auto waves = result.find(field);
        if (waves == result.end() || !waves->is_object()) {
            continue;
        }
        for (const auto& [wave, drops] : waves->items()) {
            for (const auto& d : drops.is_array() ? drops : json::array()) {
                if (d.is_object() && whole(d, "type") == kExpDrop) {
                    exp += std::max(0LL, whole(d, "num"));
                }
            }
        }
    }
    return exp;
}

// What the stage pays besides its drops: `totalExpBonus` of its Mission row (the activity and
// elite tables carry no exp).
long long stageExp(ServerContext& ctx, long long code, bool campaign)
{
    const data::Record* row = campaign ? ctx.gameTables().find("Mission", static_cast<double>(code)) : nullptr;
    return row != nullptr ? std::max(0LL, static_cast<long long>(row->numberOr("totalExpBonus", 0))) : 0;
}

// The won fight's exp goes to the role: the stage's and its drops' (kept when the fight opened).
void payFightExp(ServerContext& ctx, std::int64_t userId, long long code, long long stage)
{
    const data::Repository& tables = ctx.gameTables();
    ctx.state.editProgress(userId, [&](json& doc) {
        long long drops = 0;
        if (auto open = doc.find(kFightExp); open != doc.end() && open->is_object()) {
            if (auto it = open->find(std::to_string(code)); it != open->end() && it->is_number_integer()) {
                drops = it->get<long long>();
                open->erase(it);
            }
        }
        const RoleLevel now = gainRoleExp(tables, {whole(doc, "level"), whole(doc, "exp")}, stage + drops);
        doc["level"] = now.level;
        doc["exp"] = now.exp;
    });
}

} // namespace

void registerFightOperations(HandlerRegistry& handlers)
{
    auto fights = std::make_shared<MissionFights>();
    // The entry's own answer (records, bonus lists) comes from the mission operations; the key is ours.
    auto enterOver = [fights](std::optional<GameHandler> entry) {
        return [fights, entry](const GameRequest& req, ServerContext& ctx) {
            auto code = missionCodeOf(req.params);
            if (!code) {
                return errorEnvelope(codes::kBadParams, "params: missionCode missing or not a number");
            }
            json answer = entry ? (*entry)(req, ctx) : fixtureAnswer(req, ctx);
            if (envelopeCode(answer) != codes::kOk || !answer["result"].is_object()) {
                return answer; // refused: no fight opens
            }
            std::string key;
            {
                std::lock_guard lock(fights->mutex);
                key = fights->newKey();
            }
            openFight(ctx, req.session.userId, *code, key, dropExp(answer["result"]));
            answer["result"]["missionFightKey"] = key;
            return answer;
        };
    };
    auto finish = [fights](const GameRequest& req, ServerContext& ctx) {
        auto code = missionCodeOf(req.params);
        if (!code) {
            return errorEnvelope(codes::kBadParams, "params: missionCode missing or not a number");
        }
        for (const char* field : {"friendId", "costTime", "rank", "missionFightKey"}) {
            if (!req.params.contains(field)) {
                return errorEnvelope(codes::kBadParams, std::string("params: ") + field + " missing");
            }
        }
        const bool activity = req.m == "finishActivity";
        if (activity == req.params.contains("star")) {
            return errorEnvelope(codes::kBadParams,
                                 activity ? "params: an activity result has no star" : "params: star missing");
        }
        const json& sent = req.params["missionFightKey"];
        if (!sent.is_string() || !takeFight(ctx, req.session.userId, *code, &sent.get_ref<const std::string&>())) {
            return refuse(kFightKeyRefused, "no open fight of mission " + std::to_string(*code) + " with that key");
        }
        const bool campaign = !activity && req.m == "finish";
        payFightExp(ctx, req.session.userId, *code, stageExp(ctx, *code, campaign));
        // A campaign win answers the newest open stage, which the map and the links read as the
        // campaign's progress.
        // An elite win answers the role's elite list and an activity win the activity stages,
        // which their screens rebuild from.
        const long long stars = wholeParam(req.params, "star").value_or(1);
        json progress;
        if (campaign) {
            const long long newest = recordStageWin(ctx, req.session.userId, *code, stars);
            progress = newest != 0 ? newest : *code;
        } else if (activity) {
            auto stages = activityStages(ctx);
            if (!stages) {
                return errorEnvelope(codes::kSystemError, stages.error());
            }
            progress = std::move(stages.value());
        } else {
            progress = recordEliteWin(ctx, req.session.userId, *code, stars);
        }
        json player = playerRecord(ctx, req.session.userId);
        const std::string family = activity ? "Activity" : campaign ? "" : "Essence";
        json result{{"playerInfo", player},
                    {"mission" + family + "Info", std::move(progress)},
                    {"mission" + family + "EndBonusInfo", json::array({{{"type", 1}, {"code", 1}, {"num", 100}}})}};
        return okEnvelope(std::move(result));
    };
    auto revive = [fights](const GameRequest& req, ServerContext& ctx) {
        auto code = missionCodeOf(req.params);
        if (!code) {
            return errorEnvelope(codes::kBadParams, "params: missionCode missing or not a number");
        }
        if (!takeFight(ctx, req.session.userId, *code, nullptr)) {
            return refuse(kFightKeyRefused, "no open fight of mission " + std::to_string(*code));
        }
        bool paid = false;
        ctx.state.editProgress(req.session.userId, [&](json& doc) {
            paid = whole(doc, "gold") >= kRevivePrice;
            if (paid) {
                doc["gold"] = whole(doc, "gold") - kRevivePrice;
            }
        });
        if (!paid) {
            return refuse(kNotEnoughGold, "not enough gold to revive");
        }
        return okEnvelope(json{{"playerInfo", playerRecord(ctx, req.session.userId)}});
    };
    for (const char* m : {"enter", "enterActivity", "enterEssence"}) {
        handlers.onGame("Mission", m, enterOver(handlers.game("Mission", m)));
    }
    for (const char* m : {"finish", "finishActivity", "finishEssence"}) {
        handlers.onGame("Mission", m, finish);
    }
    handlers.onGame("Mission", "revive", revive);
}

} // namespace devserver
