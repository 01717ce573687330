/*
 * Answers the "Mission" requests from one JSON document per role, kept under "campaign" in the
 * role's progress and seeded from a fixture on first use. Most handlers are plain functions on
 * that document, and withProgress wraps them into registered handlers that find, seed and pass it.
 * A handler checks its parameters and limits first and changes balances last, so an error answer
 * leaves gold, stamina and challenges as they were. Results of fights come in by another way:
 * recordStageWin and recordEliteWin edit the same document, but only once it exists.
 */
#include "devserver/mission_ops.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "devserver/context.h"
#include "devserver/json_util.h"
#include "devserver/envelope.h"
#include "devserver/equip_ops.h"
#include "devserver/seeded_progress.h"
#include "devserver/seeded_section.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/mission_progress.json";
constexpr const char* kActivityListFixture = "game/Mission.getActivityInfo.json";
// The cap is on challenges still held, granted and bought together, and is tested before a
// purchase: with 4 held one more can be bought, with 5 it is refused.
constexpr int kMaxHeld = 5;
constexpr int kStageLocked = 9001;
constexpr int kTooFewStars = 9004;
constexpr int kNoStamina = 2001;
constexpr int kNoGold = 2007;
// Charged for each run of a sweep that no sweep ticket covers.
constexpr long long kGoldPerSweep = 2;

// The last two digits number the stage and the rest is its group, so this is stage 01 of group
// 2001.
constexpr long long kFirstStage = 200101;

// A fresh role's campaign: the seed's tables (costs, chests, the elite pool) with nothing played,
// the first stage of chapter 1 the newest (the role's level 1 is its own figure).
void startFresh(json& s)
{
    s["missionInfo"] = kFirstStage;
    s["stars"] = json::object();
    s["claimed"] = json::object();
    for (auto& e : s["essence"]) {
        e["star"] = 0;
        e["challengeNum"] = 0;
        e["firstFlag"] = false;
    }
    // Marks the document as already reset. Without it withProgress would wipe a fresh role's stars
    // and claims again on each request.
    s["freshCampaign"] = true;
}

// Runs `body` over the role's campaign state, seeded on first use (a fresh role's started afresh).
template <class F>
GameHandler withProgress(F body)
{
    // The body is captured by value because the handler is kept in the registry long after
    // withProgress has returned.
    return [body](const GameRequest& req, ServerContext& ctx) -> json {
        const auto role = ctx.state.role(req.session.userId); // read before the progress is locked
        const bool fresh = role && role->fresh;
        // The lambda runs on the role's own section, so what a body writes into s is the role's
        // state and needs no separate save step in the handlers.
        auto answer = inSeededSection(ctx, req.session.userId, "campaign", kSeed, [&](json& s) {
            if (fresh && !s.value("freshCampaign", false)) {
                startFresh(s);
            }
            return body(req, s);
        });
        // An empty answer means the body did not run for want of a seed, which is different from a
        // refusal, since a refusal is itself an envelope.
        if (!answer) {
            return errorEnvelope(codes::kSystemError, std::string("the campaign seed ") + kSeed + " cannot be read");
        }
        return *answer;
    };
}

// Integer division drops the stage number: 200103 / 100 is 2001, so the stage belongs to group
// 2001.
bool inGroup(long long code, long long group)
{
    return code / 100 == group;
}

// Turns the stars object, keyed by stage code as text, into the list form of the answers. The
// document is const here, so "stars" must already exist, and stoll throws on a key that is not a
// number; only stage codes may be stored as keys.
json stageRecordsOf(const json& s, long long group)
{
    json list = json::array();
    for (const auto& [code, stars] : s["stars"].items()) {
        const long long c = std::stoll(code);
        if (inGroup(c, group)) {
            list.push_back({{"missionCode", c}, {"state", stars}});
        }
    }
    return list;
}

// A stage without a record counts as 0 stars, which is how callers tell that it was not won yet.
long long starsOf(const json& s, long long code)
{
    return s["stars"].value(std::to_string(code), 0LL);
}

// Returns a pointer into the document, so writes through it change the role's state; it must not
// be kept once the essence array grows or is replaced. Null means the code is no elite stage,
// which sweep uses to tell the two kinds apart.
json* essenceOf(json& s, long long code)
{
    for (auto& e : s["essence"]) {
        if (whole(e, "code") == code) {
            return &e;
        }
    }
    return nullptr;
}

// The elite list: the states the world map's elite page reads and the rows the stage list shows.
json essenceList(const json& s)
{
    return s.value("essence", json::array());
}

// The key "2" is the same pool type that buyChapNum takes for the elite pool.
json poolView(const json& s)
{
    return json{{"2", s["elitePool"]}};
}

// Granted and bought challenges count alike: sysNum 1 and buyedAllNum 2 allow 3 more entries.
long long available(const json& s)
{
    return whole(s["elitePool"], "sysNum") + whole(s["elitePool"], "buyedAllNum");
}

// Uses up the granted challenges before the bought ones. Callers must have seen available(s) above
// 0, or the bought count would drop below zero.
void spendEliteChallenge(json& s)
{
    auto& pool = s["elitePool"];
    if (whole(pool, "sysNum") > 0) {
        pool["sysNum"] = whole(pool, "sysNum") - 1;
    } else {
        pool["buyedAllNum"] = whole(pool, "buyedAllNum") - 1;
    }
}

json playerMini(const json& s)
{
    return {{"power", whole(s, "power")},
            {"gold", whole(s, "gold")},
            {"exp", whole(s, "exp")},
            {"level", s.value("level", 1LL)}};
}

// The state keeps bare ids and the answer wraps each of them: {"2001": [5]} becomes {"2001":
// [{"bonusCode": 5}]}.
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

json badParams(const std::string& text)
{
    return errorEnvelope(codes::kBadParams, text);
}

json getInfo(const GameRequest&, json& s)
{
    return okEnvelope({{"missionInfo", s["missionInfo"]}, {"missionSweepNum", s["missionSweepNum"]}});
}

json getInfoByGc(const GameRequest& req, json& s)
{
    auto group = wholeParam(req.params, "groupCode");
    if (!group) {
        return badParams("groupCode: a whole number is needed");
    }
    return okEnvelope({{"missionSpInfo", stageRecordsOf(s, *group)}});
}

json starBonusInfo(const GameRequest&, json& s)
{
    return okEnvelope({{"missionStarBonusInfo", claimedView(s)}});
}

// Pays out a star reward once. The stars of all recorded stages in the reward's group are added
// up, so stages with 3, 2 and 3 stars reach a needStar of 8.
json starBonus(const GameRequest& req, json& s)
{
    // A missing configId becomes -1 and then fails the row lookup like any unknown id, so it needs
    // no check of its own.
    const long long id = wholeParam(req.params, "configId").value_or(-1);
    auto row = s["starBonus"].find(std::to_string(id));
    if (row == s["starBonus"].end()) {
        return errorEnvelope(codes::kBadParams, "no star reward " + std::to_string(id));
    }
    const long long group = whole(*row, "groupCode");
    long long stars = 0;
    for (const auto& r : stageRecordsOf(s, group)) {
        stars += whole(r, "state");
    }
    if (stars < whole(*row, "needStar")) {
        return errorEnvelope(3101, "not enough stars");
    }
    // Indexing creates the group's entry as null on the first claim; it has to become an array
    // before ids can be searched and appended.
    auto& claimed = s["claimed"][std::to_string(group)];
    if (!claimed.is_array()) {
        claimed = json::array();
    }
    for (const auto& c : claimed) {
        if (c.get<long long>() == id) {
            return errorEnvelope(3102, "already claimed");
        }
    }
    claimed.push_back(id);
    json packs = json::array();
    // A pack code without an entry gives null here, over which the loop runs zero times, so the
    // claim is still answered, with an empty pack list.
    for (const auto& entry : s["packs"][std::to_string(whole(*row, "packCode"))]) {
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

json getEssenceInfoByGc(const GameRequest& req, json& s)
{
    auto group = wholeParam(req.params, "groupCode");
    if (!group) {
        return badParams("groupCode: a whole number is needed");
    }
    json list = json::array();
    for (const auto& e : s["essence"]) {
        // Elite stages stay in the array even when unplayed, so those with 0 stars are filtered
        // out; normal stages need no such test because they have no record before a win.
        if (inGroup(whole(e, "code"), *group) && whole(e, "star") > 0) {
            list.push_back({{"missionCode", whole(e, "code")}, {"state", whole(e, "star")}});
        }
    }
    return okEnvelope({{"missionEssenceSpInfo", list}, {"missionChapNum", poolView(s)}});
}

// The entry's own answer; fight_ops.h adds the fight key over it.
json entryAnswer(const json& s, const char* bonusField)
{
    return okEnvelope({{bonusField, s.value("waveDrops", json::object())},
                       {"missionFriendCardInfo", s.value("supportCards", json::array())}});
}

// The newest stage itself may be entered, later ones may not: with missionInfo 200105, stage
// 200105 passes and 200106 is refused. Entering changes nothing in the campaign; progress moves in
// recordStageWin.
json enter(const GameRequest& req, json& s)
{
    auto code = wholeParam(req.params, "missionCode");
    if (!code) {
        return badParams("missionCode: a whole number is needed");
    }
    if (*code > whole(s, "missionInfo")) {
        return errorEnvelope(kStageLocked, "mission " + std::to_string(*code) + " is not open");
    }
    return entryAnswer(s, "missionBonusInfo");
}

// The first check that fails decides the error code, and the pool is charged only after all of
// them have passed.
json enterEssence(const GameRequest& req, json& s)
{
    auto code = wholeParam(req.params, "missionCode");
    if (!code) {
        return badParams("missionCode: a whole number is needed");
    }
    json* e = essenceOf(s, *code);
    if (e == nullptr) {
        return errorEnvelope(3201, "elite mission locked");
    }
    if (available(s) <= 0) {
        return errorEnvelope(3202, "no elite challenge left");
    }
    if (whole(*e, "challengeNum") >= whole(*e, "challengeLimit")) {
        return errorEnvelope(3203, "mission limit reached");
    }
    if (whole(s, "power") < whole(*e, "powerCost")) {
        return errorEnvelope(3204, "not enough stamina");
    }
    spendEliteChallenge(s);
    return entryAnswer(s, "missionEssenceBonusInfo");
}

json sweepEssence(const GameRequest& req, json& s)
{
    auto code = wholeParam(req.params, "missionCode");
    // A missing code, an unknown elite stage and one with fewer than three stars all end in the
    // same refusal.
    json* e = code ? essenceOf(s, *code) : nullptr;
    if (e == nullptr || whole(*e, "star") < 3) {
        return errorEnvelope(3205, "three stars needed to sweep");
    }
    if (available(s) <= 0) {
        return errorEnvelope(3202, "no elite challenge left");
    }
    spendEliteChallenge(s);
    // The guard keeps the ticket count from going below zero.
    if (whole(s, "missionSweepNum") > 0) {
        s["missionSweepNum"] = whole(s, "missionSweepNum") - 1;
    }
    return okEnvelope({{"missionEssenceInfo", essenceList(s)},
                       {"missionEssenceBonusInfo", s["waveDrops"]},
                       {"missionEssenceEndBonusInfo", json::array({{{"type", 1}, {"code", 0}, {"num", 200}}})},
                       {"missionSweepNum", s["missionSweepNum"]}});
}

// The stage list's sweep, once or ten times, of a normal or an elite stage.
json sweep(const GameRequest& req, json& s)
{
    auto code = wholeParam(req.params, "missionCode");
    auto ten = wholeParam(req.params, "tenFlag");
    auto friendId = wholeParam(req.params, "friendId");
    if (!code || !ten || (*ten != 0 && *ten != 1) || !friendId) {
        return badParams("sweep needs missionCode, friendId and tenFlag 0 or 1");
    }
    const long long times = *ten == 1 ? 10 : 1;
    const json* elite = essenceOf(s, *code);
    // A normal stage must be older than the newest one, stricter than in enter: with missionInfo
    // 200105 the last stage that can be swept is 200104. Elite stages are not on that line and are
    // judged by their stars alone.
    if (elite == nullptr && *code >= whole(s, "missionInfo")) {
        return errorEnvelope(kStageLocked, "mission not cleared");
    }
    if ((elite != nullptr ? whole(*elite, "star") : starsOf(s, *code)) < 3) {
        return errorEnvelope(kTooFewStars, "three stars needed");
    }
    // Stamina is charged for all runs at once, so a stage costing 6 takes 60 for ten. A normal
    // stage without an entry in the cost table costs nothing.
    const long long cost =
        (elite != nullptr ? whole(*elite, "powerCost") : s["powerCost"].value(std::to_string(*code), 0LL)) * times;
    if (whole(s, "power") < cost) {
        return errorEnvelope(kNoStamina, "stamina");
    }
    // Tickets pay first and gold covers the remainder. Ten runs with 4 tickets cost 2 * (10 - 4) =
    // 12 gold and leave 0 tickets; one run with 4 tickets costs no gold and leaves 3.
    const long long tickets = std::max<long long>(whole(s, "missionSweepNum"), 0);
    const long long gold = kGoldPerSweep * std::max<long long>(times - tickets, 0);
    if (whole(s, "gold") < gold) {
        return errorEnvelope(kNoGold, "gold");
    }
    s["missionSweepNum"] = tickets - std::min(times, tickets);
    s["gold"] = whole(s, "gold") - gold;
    s["power"] = whole(s, "power") - cost;
    s["exp"] = whole(s, "exp") + 50 * times;
    // The rewards grow with the number of runs; the type 8 entry shows the same 50 per run that
    // was just added to exp, so the two must be changed together.
    json end = json::array(
        {{{"type", 1}, {"code", 0}, {"num", 100 * times}}, {{"type", 8}, {"code", 0}, {"num", 50 * times}}});
    json result = {{"missionInfo", s["missionInfo"]},
                   {"missionSweepNum", s["missionSweepNum"]},
                   {"playerMiniInfo", playerMini(s)}};
    // The client gets the drops under different field names for elite and normal stages, so both
    // names must follow the same test.
    result[elite != nullptr ? "missionEssenceBonusInfo" : "missionBonusInfo"] = s.value("waveDrops", json::object());
    result[elite != nullptr ? "missionEssenceEndBonusInfo" : "missionEndBonusInfo"] = std::move(end);
    return okEnvelope(std::move(result));
}

// The server-side fight of the instant path: the player's figures after it.
json fight(const GameRequest& req, json& s)
{
    if (!wholeParam(req.params, "missionCode")) {
        return badParams("missionCode: a whole number is needed");
    }
    return okEnvelope({{"playerMiniInfo", playerMini(s)}});
}

json buyChapNum(const GameRequest&, json& s)
{
    auto& pool = s["elitePool"];
    // The number bought today is also the index of the next price. With a ladder of 10 and 20, the
    // first purchase costs 10, the second 20, and a third is refused because index 2 equals the
    // size.
    const auto today = whole(pool, "buyedTodayNum");
    const auto& ladder = s["eliteLadder"];
    if (available(s) >= kMaxHeld) {
        return errorEnvelope(3301, "challenges full");
    }
    if (today >= static_cast<long long>(ladder.size())) {
        return errorEnvelope(3302, "no purchase left today");
    }
    const auto price = ladder[static_cast<std::size_t>(today)].get<long long>();
    if (whole(s, "gold") < price) {
        return errorEnvelope(3303, "not enough gold");
    }
    s["gold"] = whole(s, "gold") - price;
    pool["buyedTodayNum"] = today + 1;
    pool["buyedAllNum"] = whole(pool, "buyedAllNum") + 1;
    return okEnvelope({{"missionChapNum", poolView(s)}, {"playerMiniInfo", {{"gold", s["gold"]}}}});
}

// The purchase ladder of an activity pool (3 to 6): the `Playervip_right` rows of that type, each
// `num` times, in `sort` order; a step is {gold, vipLimit}.
std::vector<std::pair<long long, long long>> activityLadder(ServerContext& ctx, long long pool)
{
    // The tuple's field order is the sort order: first sort, then the row id to settle ties. A row
    // of num 2 at 10 gold followed by a row of num 1 at 20 gold gives the steps 10, 10, 20.
    std::vector<std::tuple<long long, long long, long long, long long>> rows; // sort, id, gold, vip
    for (const auto& [id, content] : readTable(ctx, "config_player_vip_right.dat")) {
        const auto& row = content; // a lambda may not capture a structured binding
        const auto field = [&row](const char* name) {
            const auto it = row.find(name);
            return it == row.end() ? 0LL : static_cast<long long>(it->second);
        };
        if (field("type") == pool) {
            for (long long n = 0; n < field("num"); ++n) {
                rows.emplace_back(field("sort"), id, field("gold"), field("vipLimit"));
            }
        }
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::pair<long long, long long>> ladder;
    for (const auto& [sort, id, gold, vip] : rows) {
        ladder.emplace_back(gold, vip);
    }
    return ladder;
}

// The activity pools of the role, seeded from the activity list's fixture (a pool it leaves out
// starts empty).
json& activityPools(ServerContext& ctx, json& s)
{
    // The fixture is read only until the role has pools of its own; after that the stored counters
    // win, so purchases are not overwritten.
    if (!s.contains("activityPools")) {
        json pools = json::object();
        if (auto doc = ctx.fixtures.document(kActivityListFixture); doc && doc->contains("result")) {
            pools = (*doc)["result"].value("missionChapNum", json::object());
        }
        for (const char* key : {"3", "4", "5", "6"}) {
            json& pool = pools[key];
            for (const char* f : {"sysNum", "buyedAllNum", "buyedTodayNum"}) {
                // Writes all three counters into each pool, so that later reads and the answers
                // find them even where the fixture has none.
                pool[f] = whole(pool, f);
            }
        }
        s["activityPools"] = std::move(pools);
    }
    return s["activityPools"];
}

// `buyChapNum` of an activity pool: one challenge for the price of the day's next ladder step.
json buyActivityChapNum(const GameRequest& req, ServerContext& ctx, json& s, long long key)
{
    json& pool = activityPools(ctx, s)[std::to_string(key)];
    const auto ladder = activityLadder(ctx, key);
    const long long today = whole(pool, "buyedTodayNum");
    if (whole(pool, "sysNum") + whole(pool, "buyedAllNum") >= kMaxHeld) {
        return errorEnvelope(3301, "challenges full");
    }
    if (today >= static_cast<long long>(ladder.size())) {
        return errorEnvelope(3302, "no purchase left today");
    }
    // The VIP level is tested before the gold, so a role lacking both hears of the level.
    const auto [price, vip] = ladder[static_cast<std::size_t>(today)];
    if (whole(s, "vipLevel") < vip) {
        return errorEnvelope(3304, "VIP level too low for this purchase");
    }
    if (whole(s, "gold") < price) {
        return errorEnvelope(3303, "not enough gold");
    }
    (void)req;
    s["gold"] = whole(s, "gold") - price;
    pool["buyedTodayNum"] = today + 1;
    pool["buyedAllNum"] = whole(pool, "buyedAllNum") + 1;
    // Only the pool that was bought for is sent back, under its type as key.
    return okEnvelope({{"missionChapNum", {{std::to_string(key), pool}}}, {"playerMiniInfo", {{"gold", s["gold"]}}}});
}

} // namespace

// Stores a won stage and returns the role's newest open stage afterwards, or 0 when the role has
// no campaign section yet.
long long recordStageWin(ServerContext& ctx, std::int64_t userId, long long code, long long stars)
{
    long long newest = 0;
    const data::Repository& tables = ctx.gameTables();
    auto opens = [&](long long c) { return tables.find("Mission", static_cast<double>(c)) != nullptr; };
    // The next stage is the following number if the Mission table has it, otherwise stage 01 of
    // the next group: after 200101 comes 200102, or 200201 if 200102 does not exist. 0 means there
    // is nothing further to open.
    const long long next = opens(code + 1)                     ? code + 1
                           : opens((code / 100 + 1) * 100 + 1) ? (code / 100 + 1) * 100 + 1
                                                               : 0;
    ctx.state.editProgress(userId, [&](json& doc) {
        const auto campaign = doc.find("campaign");
        if (campaign == doc.end() || !campaign->is_object()) {
            return; // no stage was entered
        }
        json& s = *campaign;
        if (!s["stars"].is_object()) {
            s["stars"] = json::object();
        }
        // Keeps the best result. A win counts as at least 1 and at most 3 stars, and a replay with
        // 1 star leaves an earlier 3 in place.
        s["stars"][std::to_string(code)] = std::max(starsOf(s, code), std::clamp(stars, 1LL, 3LL));
        s["wins"] = s.value("wins", 0LL) + 1; // the goals that count stages passed count replays too
        // Only a win on the newest stage moves the campaign on; replaying an older one must not
        // set missionInfo back.
        if (next != 0 && code == whole(s, "missionInfo")) {
            s["missionInfo"] = next;
        }
        newest = whole(s, "missionInfo");
    });
    return newest;
}

// Raises an elite stage's stars under the same best-of rule and returns the whole elite list. An
// unknown code changes nothing but still gets the list; without a campaign section the list is
// empty.
json recordEliteWin(ServerContext& ctx, std::int64_t userId, long long code, long long stars)
{
    json list = json::array();
    ctx.state.editProgress(userId, [&](json& doc) {
        const auto campaign = doc.find("campaign");
        if (campaign == doc.end() || !campaign->is_object()) {
            return;
        }
        if (json* e = essenceOf(*campaign, code)) {
            (*e)["star"] = std::max(whole(*e, "star"), std::clamp(stars, 1LL, 3LL));
        }
        list = essenceList(*campaign);
    });
    return list;
}

// Fails only when the fixture cannot be loaded; a fixture without a result object or a stage list
// gives an empty array.
Result<json> activityStages(ServerContext& ctx)
{
    auto doc = ctx.fixtures.envelope(kActivityListFixture);
    if (!doc) {
        return Failure{doc.error()};
    }
    const auto result = doc->find("result");
    if (result == doc->end() || !result->is_object()) {
        return json::array();
    }
    const auto list = result->find("missionActivityInfo");
    return list != result->end() && list->is_array() ? *list : json::array();
}

void registerMissionOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Mission", "getInfo", withProgress(getInfo));
    handlers.onGame("Mission", "getInfoByGc", withProgress(getInfoByGc));
    handlers.onGame("Mission", "starBonusInfo", withProgress(starBonusInfo));
    handlers.onGame("Mission", "starBonus", withProgress(starBonus));
    handlers.onGame("Mission", "getEssenceInfo", withProgress(getEssenceInfo));
    handlers.onGame("Mission", "getEssenceInfoByGc", withProgress(getEssenceInfoByGc));
    // enterActivity answers from its fixture (game/Mission.enterActivity.json).
    handlers.onGame("Mission", "enter", withProgress(enter));
    handlers.onGame("Mission", "enterEssence", withProgress(enterEssence));
    handlers.onGame("Mission", "sweepEssence", withProgress(sweepEssence));
    handlers.onGame("Mission", "sweep", withProgress(sweep));
    handlers.onGame("Mission", "fight", withProgress(fight));
    // The elite pool (type 2) and the activity pools (3 to 6) are kept per role.
    handlers.onGame("Mission", "buyChapNum",
                    [elite = withProgress(buyChapNum)](const GameRequest& req, ServerContext& ctx) -> json {
                        const auto type = wholeParam(req.params, "type");
                        // An empty optional never equals 2, so a missing type falls through to the
                        // refusal below.
                        if (type == 2) {
                            return elite(req, ctx);
                        }
                        if (!type || *type < 3 || *type > 6) {
                            return badParams("type: a pool of 2 to 6 is needed");
                        }
                        // This handler is built for each request because it needs the pool type
                        // and the context, which withProgress does not pass on. Capturing ctx by
                        // reference is fine as the handler is called at once and then dropped.
                        return withProgress([&ctx, key = *type](const GameRequest& r, json& s) {
                            return buyActivityChapNum(r, ctx, s, key);
                        })(req, ctx);
                    });
    // The activity list from its fixture, with the role's pools once it bought any.
    handlers.onGame("Mission", "getActivityInfo", [](const GameRequest& req, ServerContext& ctx) -> json {
        auto doc = ctx.fixtures.envelope(kActivityListFixture);
        if (!doc) {
            return errorEnvelope(codes::kSystemError, doc.error());
        }
        json env = std::move(doc.value());
        // Reads the progress without seeding it, so merely listing the activities creates no
        // campaign; such a role sees the fixture's own pools.
        const json campaign = ctx.state.progress(req.session.userId).value("campaign", json::object());
        if (env["result"].is_object() && campaign.contains("activityPools")) {
            env["result"]["missionChapNum"] = campaign["activityPools"];
        }
        return env;
    });
}

} // namespace devserver
