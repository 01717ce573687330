#include "devserver/mission_ops.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "devserver/context.h"
#include "devserver/envelope.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/mission_progress.json";
constexpr const char* kActivityPoolsFixture = "game/Mission.buyChapNum.json";
constexpr int kMaxHeld = 5;

struct Progress {
    json state; // the seed's fields, changed by the requests
};

class MissionBook {
public:
    // The player's progress, seeded on first sight; null when the seed cannot be read.
    json* of(std::int64_t userId, ServerContext& ctx)
    {
        auto it = players_.find(userId);
        if (it != players_.end()) {
            return &it->second.state;
        }
        auto seed = ctx.fixtures.document(kSeed);
        if (!seed || !seed.value().is_object()) {
            return nullptr;
        }
        auto& made = players_[userId];
        made.state = seed.value();
        return &made.state;
    }
    std::mutex mutex;

private:
    std::map<std::int64_t, Progress> players_;
};

json errorWith(int code, const std::string& text)
{
    return errorEnvelope(code, text);
}

long long number(const json& params, const char* key)
{
    auto it = params.find(key);
    if (it == params.end()) {
        return -1;
    }
    if (it->is_number()) {
        return it->get<long long>();
    }
    if (it->is_string()) {
        try {
            return std::stoll(it->get<std::string>());
        } catch (const std::exception&) {
            return -1;
        }
    }
    return -1;
}

json claimedView(const json& s)
{
    json out = json::object();
    for (const auto& [group, ids] : s["claimed"].items()) {
        json list = json::array();
        for (const auto& id : ids) {
            list.push_back({{"bonusCode", id}});
        }
        out[group] = list;
    }
    return out;
}

json essenceList(const json& s)
{
    json list = json::array();
    for (const auto& e : s["essence"]) {
        json copy = e;
        copy.erase("powerCost");
        list.push_back(copy);
    }
    return list;
}

json poolView(const json& s)
{
    return json{{"2", s["elitePool"]}};
}

long long available(const json& s)
{
    return s["elitePool"].value("sysNum", 0LL) + s["elitePool"].value("buyedAllNum", 0LL);
}

template <class F>
GameHandler withProgress(std::shared_ptr<MissionBook> book, F body)
{
    return [book, body](const GameRequest& req, ServerContext& ctx) -> json {
        std::lock_guard lock(book->mutex);
        json* progress = book->of(req.session.userId, ctx);
        if (progress == nullptr) {
            return errorWith(101, "the mission seed " + std::string(kSeed) + " cannot be read");
        }
        return body(req, *progress);
    };
}

json getInfo(const GameRequest&, json& s)
{
    return okEnvelope({{"missionInfo", s["missionInfo"]}, {"missionSweepNum", s["missionSweepNum"]}});
}

json getInfoByGc(const GameRequest& req, json& s)
{
    const long long group = number(req.params, "groupCode");
    if (group < 0) {
        return errorWith(1001, "groupCode is missing");
    }
    json list = json::array();
    for (const auto& [code, stars] : s["stars"].items()) {
        if (code.rfind(std::to_string(group), 0) == 0) {
            list.push_back({{"code", std::stoll(code)}, {"state", stars}});
        }
    }
    return okEnvelope({{"missionSpInfo", list}});
}

json starBonusInfo(const GameRequest&, json& s)
{
    return okEnvelope({{"missionStarBonusInfo", claimedView(s)}});
}

json starBonus(const GameRequest& req, json& s)
{
    const long long id = number(req.params, "configId");
    auto row = s["starBonus"].find(std::to_string(id));
    if (row == s["starBonus"].end()) {
        return errorWith(1001, "no star reward " + std::to_string(id));
    }
    const std::string group = std::to_string((*row)["groupCode"].get<long long>());
    long long stars = 0;
    for (const auto& [code, n] : s["stars"].items()) {
        if (code.rfind(group, 0) == 0) {
            stars += n.get<long long>();
        }
    }
    if (stars < (*row)["needStar"].get<long long>()) {
        return errorWith(3101, "not enough stars");
    }
    auto& claimed = s["claimed"][group];
    if (!claimed.is_array()) {
        claimed = json::array();
    }
    for (const auto& c : claimed) {
        if (c.get<long long>() == id) {
            return errorWith(3102, "already claimed");
        }
    }
    claimed.push_back(id);
    json packs = json::array();
    for (const auto& entry : s["packs"][std::to_string((*row)["packCode"].get<long long>())]) {
        packs.push_back({{"id", entry}});
    }
    return okEnvelope({{"missionStarBonusInfo", claimedView(s)}, {"playerPackBonusInfo", packs}});
}

json getEssenceInfo(const GameRequest&, json& s)
{
    return okEnvelope({{"missionSweepNum", s["missionSweepNum"]},
                       {"missionChapNum", poolView(s)},
                       {"missionEssenceInfo", essenceList(s)}});
}

json* essenceOf(json& s, long long code)
{
    for (auto& e : s["essence"]) {
        if (e.value("code", 0LL) == code) {
            return &e;
        }
    }
    return nullptr;
}

json enterEssence(const GameRequest& req, json& s)
{
    const long long code = number(req.params, "missionCode");
    json* e = essenceOf(s, code);
    if (e == nullptr) {
        return errorWith(3201, "elite mission locked");
    }
    if (available(s) <= 0) {
        return errorWith(3202, "no elite challenge left");
    }
    if ((*e)["challengeNum"].get<long long>() >= (*e)["challengeLimit"].get<long long>()) {
        return errorWith(3203, "mission limit reached");
    }
    if (s["power"].get<long long>() < e->value("powerCost", 0LL)) {
        return errorWith(3204, "not enough stamina");
    }
    auto& pool = s["elitePool"];
    if (pool["sysNum"].get<long long>() > 0) {
        pool["sysNum"] = pool["sysNum"].get<long long>() - 1;
    } else {
        pool["buyedAllNum"] = pool["buyedAllNum"].get<long long>() - 1;
    }
    return okEnvelope({{"missionEssenceBonusInfo", s["waveDrops"]},
                       {"missionFightKey", "devfight-" + std::to_string(code)},
                       {"missionFriendCardInfo", s["supportCards"]}});
}

json sweepEssence(const GameRequest& req, json& s)
{
    const long long code = number(req.params, "missionCode");
    json* e = essenceOf(s, code);
    if (e == nullptr || (*e)["star"].get<long long>() < 3) {
        return errorWith(3205, "three stars needed to sweep");
    }
    if (available(s) <= 0) {
        return errorWith(3202, "no elite challenge left");
    }
    auto& pool = s["elitePool"];
    if (pool["sysNum"].get<long long>() > 0) {
        pool["sysNum"] = pool["sysNum"].get<long long>() - 1;
    } else {
        pool["buyedAllNum"] = pool["buyedAllNum"].get<long long>() - 1;
    }
    if (s["missionSweepNum"].get<long long>() > 0) {
        s["missionSweepNum"] = s["missionSweepNum"].get<long long>() - 1;
    }
    return okEnvelope({{"missionEssenceInfo", essenceList(s)},
                       {"missionEssenceBonusInfo", s["waveDrops"]},
                       {"missionEssenceEndBonusInfo", json::array({{{"type", 1}, {"code", 0}, {"num", 200}}})},
                       {"missionSweepNum", s["missionSweepNum"]}});
}

json buyChapNum(const GameRequest&, json& s)
{
    auto& pool = s["elitePool"];
    const auto today = pool["buyedTodayNum"].get<long long>();
    const auto& ladder = s["eliteLadder"];
    if (available(s) >= kMaxHeld) {
        return errorWith(3301, "challenges full");
    }
    if (today >= static_cast<long long>(ladder.size())) {
        return errorWith(3302, "no purchase left today");
    }
    const auto price = ladder[static_cast<std::size_t>(today)].get<long long>();
    if (s["gold"].get<long long>() < price) {
        return errorWith(3303, "not enough gold");
    }
    s["gold"] = s["gold"].get<long long>() - price;
    pool["buyedTodayNum"] = today + 1;
    pool["buyedAllNum"] = pool["buyedAllNum"].get<long long>() + 1;
    return okEnvelope({{"missionChapNum", poolView(s)}, {"playerMiniInfo", {{"gold", s["gold"]}}}});
}

} // namespace

void registerMissionOperations(HandlerRegistry& handlers)
{
    auto book = std::make_shared<MissionBook>();
    handlers.onGame("Mission", "getInfo", withProgress(book, getInfo));
    handlers.onGame("Mission", "getInfoByGc", withProgress(book, getInfoByGc));
    handlers.onGame("Mission", "starBonusInfo", withProgress(book, starBonusInfo));
    handlers.onGame("Mission", "starBonus", withProgress(book, starBonus));
    handlers.onGame("Mission", "getEssenceInfo", withProgress(book, getEssenceInfo));
    handlers.onGame("Mission", "enterEssence", withProgress(book, enterEssence));
    handlers.onGame("Mission", "sweepEssence", withProgress(book, sweepEssence));
    // The elite pool (type 2) is kept per player; the activity pools answer from their fixture.
    handlers.onGame("Mission", "buyChapNum",
                    [elite = withProgress(book, buyChapNum)](const GameRequest& req, ServerContext& ctx) -> json {
                        if (number(req.params, "type") == 2) {
                            return elite(req, ctx);
                        }
                        auto doc = ctx.fixtures.document(kActivityPoolsFixture);
                        if (!doc) {
                            return errorWith(101,
                                             "the fixture " + std::string(kActivityPoolsFixture) + " cannot be read");
                        }
                        return doc.value();
                    });
}

} // namespace devserver
