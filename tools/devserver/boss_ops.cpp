/*
 * Plays the world boss for one role at a time, from a saved state that lasts for one fight. Each
 * request goes through bossHandler, which first calls enterCurrentFight so that the body sees the
 * boss of the fight the clock stands at. attack lowers the boss's health, adds to the player's
 * damage and starts a cooldown that clearCd can buy off. refresh turns the same figures into a
 * ranking, and status reports the daily windows. A fight is over once the health is gone or the
 * end request has marked it, and ended() is the one test for both.
 */
#include "devserver/boss_ops.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "devserver/clock_option.h"
#include "devserver/context.h"
#include "devserver/envelope.h"
#include "devserver/seeded_progress.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/boss_progress.json";
constexpr int kCooling = 5701;
constexpr int kBossEnded = 5702;
constexpr int kNoGold = 2007;
constexpr long long kCooldownSeconds = 31;
constexpr long long kClearPrice = 10;

// A missing key, a value that is not a number or a state that is not an object reads as 0, so the
// code below can use fields that have not been written yet.
long long whole(const json& object, const char* key)
{
    return object.is_object() && object.contains(key) && object[key].is_number() ? object[key].get<long long>() : 0;
}

long long nowSeconds(const ServerContext& ctx)
{
    return ctx.nowMs() / 1000;
}

// `cdUntil` is the second at which the next attack is allowed. With 1031 stored and the clock at
// 1010 this gives 21; a past or missing time gives 0, never a negative wait.
long long cooldownLeft(const json& s, const ServerContext& ctx)
{
    return std::max(0LL, whole(s, "cdUntil") - nowSeconds(ctx));
}

// A state without any `hp` counts as ended too, since a missing number reads as 0.
bool ended(const json& s)
{
    return whole(s, "hp") <= 0 || s.value("ended", false);
}

// Works in whole hundredths of a percent and rounds down: 1234567 of 8000000 is 1543 hundredths,
// written "15.43%". The last two digits are written one by one so that 5 hundredths come out as
// "0.05%". A full health of 0 gives "0.00%" instead of a division by zero.
std::string percentOf(long long hurt, long long full)
{
    const long long hundredths = full > 0 ? hurt * 10000 / full : 0;
    return std::to_string(hundredths / 100) + "." + std::to_string(hundredths / 10 % 10) +
           std::to_string(hundredths % 10) + "%";
}

// The windows of the boss types, in seconds of the local day: the midday boss from 12:15:00 to
// 12:30:01, the evening boss from 21:00:00 to 21:15:01.
struct BossWindow {
    long long type;
    long long opens;
    // The first second after the window: 45001 for the midday boss, so 12:30:00 still belongs to
    // the fight.
    long long closes;
};
// The windows must stay in order of time, because currentOccurrence takes the first one that has
// not closed.
constexpr BossWindow kWindows[] = {{1, 12 * 3600 + 15 * 60, 12 * 3600 + 30 * 60 + 1},
                                   {2, 21 * 3600, 21 * 3600 + 15 * 60 + 1}};

constexpr long long kDaySeconds = 24 * 3600;

// The boss of a type: the first `WorldBoss` row of that `bossType`.
const data::Record* bossOfType(const data::Repository& tables, long long type)
{
    // The pointer leads into the game table. A null answer makes currentOccurrence and status
    // leave the type out.
    const data::Table* bosses = tables.table("WorldBoss");
    if (bosses == nullptr) {
        return nullptr;
    }
    for (const data::Record& row : bosses->records()) {
        if (static_cast<long long>(row.numberOr("bossType", 0)) == type) {
            return &row;
        }
    }
    return nullptr;
}

// A boss's full health: `bossBlood`, a number or a number written as text ("+8000000").
long long bloodOf(const data::Record& boss)
{
    if (const auto number = boss.optionalNumber("bossBlood")) {
        return static_cast<long long>(*number);
    }
    const std::string text = boss.textOr("bossBlood", "");
    const char* start = text.c_str();
    char* end = nullptr;
    // strtoll accepts the leading plus sign. The whole text has to be a number: an empty text or
    // "80x" gives 0, and enterCurrentFight then keeps the seed's health.
    const long long blood = std::strtoll(start, &end, 10);
    return end != start && *end == '\0' ? blood : 0;
}

// One fight of a boss: the local day it falls on (its midnight, in seconds) and the boss type.
struct Occurrence {
    long long day = 0;
    long long type = 0;
    // One number per day and type: midnight of day 20000 with type 2 gives 200002. Types have to
    // stay below 10 or the keys of neighbouring days would meet. A real fight never gives 0, which
    // is what a state without a fight reads as.
    long long key() const { return day / kDaySeconds * 10 + type; }
};

long long dayStart(const ServerContext& ctx)
{
    return nowSeconds(ctx) - localSecondsOfDay(ctx.nowMs());
}

// The fight the clock stands at: the window open now, else the next one to open (tomorrow's
// first after the last of today). Types without a boss in the table have no window.
std::optional<Occurrence> currentOccurrence(const ServerContext& ctx)
{
    const data::Repository& tables = ctx.gameTables();
    const long long now = localSecondsOfDay(ctx.nowMs());
    // Remembers the earliest type that has a boss, for the case that today's windows have all
    // closed.
    const BossWindow* first = nullptr;
    for (const BossWindow& w : kWindows) {
        if (bossOfType(tables, w.type) == nullptr) {
            continue;
        }
        if (first == nullptr) {
            first = &w;
        }
        // Opening times are not checked, so a coming fight is chosen ahead: at 13:00 this is
        // already the evening boss, with its health full before 21:00.
        if (now < w.closes) {
            return Occurrence{dayStart(ctx), w.type};
        }
    }
    if (first == nullptr) {
        return std::nullopt;
    }
    // At 22:00 both windows are over, so the fight is the first one of the next day.
    return Occurrence{dayStart(ctx) + kDaySeconds, first->type};
}

// A role's boss belongs to one fight: when the clock has moved on to another, the boss of that
// fight's type comes back at full health, its fight state as the seed starts it.
void enterCurrentFight(ServerContext& ctx, json& s)
{
    const auto current = currentOccurrence(ctx);
    // Within the same fight nothing is touched; otherwise each request would bring the boss back
    // to full health.
    if (!current || whole(s, "fight") == current->key()) {
        return;
    }
    const data::Record* boss = bossOfType(ctx.gameTables(), current->type);
    auto seed = ctx.fixtures.document(kSeed);
    if (boss == nullptr || !seed || !seed.value().is_object()) {
        return;
    }
    // Values from the seed replace the role's, while keys that the seed does not name are kept.
    for (const auto& [key, value] : seed.value().items()) {
        if (key != "note") {
            s[key] = value;
        }
    }
    // end, attack and buyAddup set these during a fight. They would outlive the copy above, and a
    // left-over `ended` would close the new fight at once.
    for (const char* left : {"ended", "killerName", "maxUserName"}) {
        s.erase(left);
    }
    s["bossId"] = static_cast<long long>(boss->numberOr("ID", 0));
    // This follows the seed copy so that the table's health wins; without a usable figure the
    // seed's health stays.
    if (const long long blood = bloodOf(*boss); blood > 0) {
        s["fullHp"] = blood;
        s["hp"] = blood;
    }
    // The mark is written last. The early returns above skip it, so the next request tries again.
    s["fight"] = current->key();
}

json index(const GameRequest&, ServerContext& ctx, json& s)
{
    return okEnvelope({{"bossId", whole(s, "bossId")},
                       {"bossAttackCd", cooldownLeft(s, ctx)},
                       {"bossSpecialCard", s.value("specialCards", json::array())}});
}

// Puts the player among the seeded others, sorts by damage and reports the top ten with the
// player's own place. The ranking is a copy, so none of it is saved.
json refresh(const GameRequest&, ServerContext& ctx, json& s)
{
    const long long full = whole(s, "fullHp");
    json rank = s.value("others", json::array());
    const long long mine = whole(s, "myHurt");
    rank.push_back({{"playerName", s.value("myName", "")}, {"hurt", mine}});
    // The stable sort keeps equal entries in order, and the player was added last, so the player
    // stands behind others with the same damage.
    std::stable_sort(rank.begin(), rank.end(),
                     [](const json& a, const json& b) { return a.value("hurt", 0LL) > b.value("hurt", 0LL); });
    json rows = json::array();
    long long myRank = 0;
    for (std::size_t i = 0; i < rank.size() && i < 10; ++i) {
        const long long hurt = rank[i].value("hurt", 0LL);
        rows.push_back({{"no", static_cast<long long>(i + 1)},
                        {"playerName", rank[i].value("playerName", "")},
                        {"hurtPercent", percentOf(hurt, full)}});
    }
    // This loop covers the whole ranking, not just the ten rows sent, so a player in place 14 is
    // still told 14.
    for (std::size_t i = 0; i < rank.size(); ++i) {
        if (rank[i].value("playerName", "") == s.value("myName", "")) {
            myRank = static_cast<long long>(i + 1);
        }
    }
    json record = {{"bossEnd", ended(s)},
                   // The health goes out as text, as the live server writes it.
                   {"bossHp", std::to_string(std::max(0LL, whole(s, "hp")))},
                   {"lastHurts", s.value("lastHurts", json::array())},
                   {"rank", rows},
                   {"myRankNo", myRank},
                   {"myHurtPercent", percentOf(mine, full)},
                   {"myAddupId", whole(s, "myAddupId")},
                   {"allAddupId", whole(s, "allAddupId")}};
    // The name exists once the shared boost has been bought in this fight, so the key is left out
    // until then.
    if (s.contains("maxUserName")) {
        record["maxUserName"] = s["maxUserName"];
    }
    return okEnvelope({{"bossRefresh", record}, {"bossAttackCd", cooldownLeft(s, ctx)}});
}

// Plays three rounds with the seeded cards and applies the total in one go. The letter in `r` is
// checked but does not change the result.
json attack(const GameRequest& req, ServerContext& ctx, json& s)
{
    static const char* kLetters[] = {"a", "b", "c", "d", "e"};
    const auto r = req.params.find("r");
    // The order of these tests matters: get_ref throws on a value that is not a string.
    const bool letter = r != req.params.end() && r->is_string() &&
                        std::any_of(std::begin(kLetters), std::end(kLetters),
                                    [&](const char* l) { return r->get_ref<const std::string&>() == l; });
    if (!letter) {
        return errorEnvelope(codes::kBadParams, "attack needs r from a to e");
    }
    if (ended(s)) {
        return errorEnvelope(kBossEnded, "the boss has ended");
    }
    if (cooldownLeft(s, ctx) > 0) {
        return errorEnvelope(kCooling, "the attack is cooling down");
    }
    const json cards = s.value("cards", json::array()); // [{id, hurt, taken}]
    json rounds = json::array();
    long long total = 0;
    for (int round = 1; round <= 3; ++round) {
        json hurts = json::array();
        for (const auto& card : cards) {
            // Damage grows with the round: a card with hurt 100 deals 100, 200 and 300, so 600 in
            // one attack.
            const long long hurt = card.value("hurt", 0LL) * round;
            hurts.push_back(hurt);
            total += hurt;
        }
        json entry = {{"round", round}, {"hurtList", hurts}};
        const long long first = cards.empty() ? 0 : cards[0].value("id", 0LL);
        // The boss strikes back differently in each round: it hits the first card, then misses,
        // then hits all the cards. Without cards the id and damage are 0.
        if (round == 1) {
            entry["miss"] = false;
            entry["cardId"] = first;
            entry["cardHurt"] = cards.empty() ? 0 : cards[0].value("taken", 0LL);
        } else if (round == 2) {
            entry["miss"] = true;
            entry["cardId"] = first;
            entry["cardHurt"] = 0;
        } else {
            json list = json::array();
            for (const auto& card : cards) {
                list.push_back({{"cardId", card.value("id", 0LL)}, {"cardHurt", card.value("taken", 0LL)}});
            }
            entry["list"] = list;
        }
        rounds.push_back(entry);
    }
    // The health may fall below 0 here; ended() accepts that and refresh shows it as 0.
    s["hp"] = whole(s, "hp") - total;
    s["myHurt"] = whole(s, "myHurt") + total;
    json last = s.value("lastHurts", json::array());
    last.push_back(total);
    s["lastHurts"] = last;
    s["cdUntil"] = nowSeconds(ctx) + kCooldownSeconds;
    // The same 100 is reported as the award below, so the two figures have to change together.
    s["money"] = whole(s, "money") + 100;
    // The fight was still open at the top of the function, so if it has ended now, this attack was
    // the last blow.
    if (ended(s)) {
        s["killerName"] = s.value("myName", "");
    }
    return okEnvelope({{"bossAttackResult", rounds},
                       {"bossAttackAward", {{"money", 100}, {"bonus", s.value("attackBonus", json::array())}}}});
}

json buyAddup(const GameRequest& req, ServerContext&, json& s)
{
    const auto type = wholeParam(req.params, "type");
    if (!type || (*type != 1 && *type != 2)) {
        return errorEnvelope(codes::kBadParams, "buyAddup needs type 1 or 2");
    }
    // The two boosts share one run of levels and one price list: the player's own goes from 1 to
    // 11, the shared one from 12 to 22.
    const char* key = *type == 1 ? "myAddupId" : "allAddupId";
    const long long top = *type == 1 ? 11 : 22;
    // A boost that was never bought reads as 0 and is raised to its first level. The first
    // purchase of type 1 thus pays the price of level 1 and stores 2.
    const long long level = std::max(whole(s, key), *type == 1 ? 1LL : 12LL);
    const json prices = s.value("prices", json::object());
    const long long price = prices.value(std::to_string(level), 0LL);
    // A boost at its top level or too little gold is answered as a normal reply with `success`
    // false, not as an error envelope.
    if (level >= top || whole(s, "gold") < price) {
        return okEnvelope(
            {{"bossBuyAddupResult",
              {{"success", false}, {"myAddupId", whole(s, "myAddupId")}, {"allAddupId", whole(s, "allAddupId")}}}});
    }
    s["gold"] = whole(s, "gold") - price;
    s[key] = level + 1;
    // The boost that was not bought is also shown at its first level at least, though the state is
    // not changed for it.
    json result = {{"success", true},
                   {"myAddupId", std::max(1LL, whole(s, "myAddupId"))},
                   {"allAddupId", std::max(12LL, whole(s, "allAddupId"))}};
    if (*type == 2) {
        s["maxUserName"] = s.value("myName", "");
        result["maxUserName"] = s["maxUserName"];
    }
    return okEnvelope({{"bossBuyAddupResult", result}});
}

json clearCd(const GameRequest&, ServerContext&, json& s)
{
    if (whole(s, "gold") < kClearPrice) {
        return errorEnvelope(kNoGold, "gold");
    }
    s["gold"] = whole(s, "gold") - kClearPrice;
    // Any time in the past would end the wait; 0 makes cooldownLeft give 0 from now on.
    s["cdUntil"] = 0;
    return okEnvelope(json::object());
}

json allAddUp(const GameRequest&, ServerContext&, json& s)
{
    // Until someone has bought the shared boost in this fight, the player's own name is given.
    return okEnvelope({{"bossAllAddup", s.value("maxUserName", s.value("myName", ""))}});
}

json end(const GameRequest&, ServerContext&, json& s)
{
    // Closes the fight even with health left: attack refuses from now on and status shows the
    // window as over. The mark holds until enterCurrentFight removes it for the next fight.
    s["ended"] = true;
    return okEnvelope({{"bossEndResult",
                        {{"myTotalHurt", whole(s, "myHurt")},
                         {"myRank", 1},
                         {"killerName", s.value("killerName", "")},
                         {"money", 500},
                         {"bonus", s.value("endBonus", json::array())}}}});
}

// `Boss.status`: each boss type's window by the server's clock: 0 before it today, 2 inside it
// (the fight is open), 1 after it or once today's boss of that type has ended.
json status(const GameRequest& req, ServerContext& ctx, json& s)
{
    if (!req.params.empty()) {
        return errorEnvelope(codes::kBadParams, "Boss.status takes no parameters");
    }
    const long long now = localSecondsOfDay(ctx.nowMs());
    json list = json::array();
    for (const BossWindow& w : kWindows) {
        if (bossOfType(ctx.gameTables(), w.type) == nullptr) {
            continue;
        }
        // The saved fight must be today's fight of this very type, or an ended midday boss would
        // also close the evening window.
        const bool over = whole(s, "fight") == Occurrence{dayStart(ctx), w.type}.key() && ended(s);
        // The opening is tested first. At 12:20 the midday boss gives 2, or 1 if it has been
        // beaten, while the evening boss gives 0.
        const long long state = now < w.opens ? 0 : now < w.closes && !over ? 2 : 1;
        list.push_back({{"type", w.type}, {"status", state}});
    }
    return okEnvelope({{"bossStatus", list}});
}

// A boss handler over the role's boss of the fight the clock stands at.
GameHandler bossHandler(SeededBody body)
{
    // The state has to be moved to the current fight before the body reads it, or a request in the
    // evening would still meet the midday boss.
    return withSeededProgress("boss", kSeed, [body](const GameRequest& req, ServerContext& ctx, json& s) {
        enterCurrentFight(ctx, s);
        return body(req, ctx, s);
    });
}

} // namespace

// All requests share the progress named "boss". A new one should be wrapped in bossHandler as
// well, so that it never works on a fight that has passed.
void registerBossOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Boss", "status", bossHandler(status));
    handlers.onGame("Boss", "index", bossHandler(index));
    handlers.onGame("Boss", "refresh", bossHandler(refresh));
    handlers.onGame("Boss", "attack", bossHandler(attack));
    handlers.onGame("Boss", "buyAddup", bossHandler(buyAddup));
    handlers.onGame("Boss", "clearCd", bossHandler(clearCd));
    handlers.onGame("Boss", "allAddUp", bossHandler(allAddUp));
    handlers.onGame("Boss", "end", bossHandler(end));
}

} // namespace devserver
