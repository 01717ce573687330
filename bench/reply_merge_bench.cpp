// A large player-info reply (500 cards, 200 items, 150 equipment, 100 gems, the five line-ups)
// parsed and merged into the player store with updateDataCache. The reference, timed in the same
// iterations, is the bare JSON parse of the same bytes; `ratio` is parse plus merge over the parse
// alone (the goal: at most 1.5).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "data/player_store.h"
#include "data/win01b_data.h"
#include "host/util/json_parse.h"

namespace {

using nlohmann::json;

// These sizes both build the reply and check the store after each merge, so a change here carries
// through to both.
constexpr int kCards = 500;
constexpr int kItems = 200;
constexpr int kEquips = 150;
constexpr int kStones = 100;

// Every value follows from the id, so the reply is the same in every run. Card 7, for example, has
// cardCode 4004008, lvl 8, exp 119 (7 * 17), hp 807, attack 157 and soulLvl 2, and is locked
// because 7 divides its id.
json card(int id)
{
    json equipMap = json::object();
    // Every third card wears equipment under the letter "a": card 3 gets the ids 9003 and 9503.
    if (id % 3 == 0) {
        equipMap["a"] = {{"a", 9000 + id}, {"b", 9500 + id}};
    }
    // An empty map is written as an empty array, not as an empty object, so the merge meets both
    // forms of equipMap and rankMap. Cards 1 to 8 have a rankMap object such as {"a": 3}; from
    // card 9 on it is [].
    return {{"id", id},
            {"cardCode", 4004001 + id % 40},
            {"lvl", 1 + id % 60},
            {"exp", id * 17 % 900},
            {"hp", 800 + id % 300},
            {"attack", 150 + id % 90},
            {"speed", 100.5 + id % 7},
            {"soulLvl", id % 5},
            {"IsLocked", id % 7 == 0 ? 1 : 0},
            {"hsingFlag", id <= 4},
            {"fateFlag", id > 4 && id <= 8},
            {"equipMap", equipMap.empty() ? json::array() : equipMap},
            {"rankMap", id <= 8 ? json{{"a", id}} : json::array()}};
}

// The reply as the game server writes it.
std::string largeReply()
{
    json result;
    result["playerInfo"] = {{"userId", 10001},
                            {"userId_Str", "10001"},
                            {"platformUserId", "50000"},
                            {"nickName", "测试玩家"},
                            {"gender", 1},
                            {"level", 52},
                            {"exp", 3400},
                            {"vipLevel", 5},
                            {"guideStep", 15},
                            {"money", 5200000},
                            {"gold", 3800},
                            {"soul", 1200},
                            {"power", 48},
                            {"powerMax", 120},
                            {"spirit", 10},
                            {"spiritMax", 10},
                            {"cardsLimit", 600},
                            {"bagsLimit", 300},
                            {"equipLimit", 200},
                            {"fateLimit", 40},
                            {"inviteCode", "DEV001"},
                            {"invitedCode", ""}};
    json cards = json::array();
    for (int id = 1; id <= kCards; ++id) {
        cards.push_back(card(id));
    }
    result["playerHoldCardInfo"] = cards;
    json lineups = json::object();
    json placements = json::array();
    // The same eight cards stand in every line-up, and each also gets a flat placement entry, so
    // five letters give 40 placements.
    for (const char* letter : data::kLineupLetters) {
        json lineup = json::array();
        for (int id = 1; id <= 8; ++id) {
            // The line-up's card is a separate object with an added position, a field the entries
            // of playerHoldCardInfo do not have.
            json c = card(id);
            c["position"] = id;
            lineup.push_back(c);
            placements.push_back({{"hid", id}, {"rank", letter}, {"position", id}});
        }
        lineups[letter] = lineup;
    }
    // One line-up object is sent under both keys, so the reply carries these cards twice more.
    result["playerHoldFateCardInfo"] = lineups;
    result["playerHoldEquipCardInfo"] = lineups;
    result["playerHoldCardHsingInfo"] = placements;
    json items = json::array();
    for (int id = 1; id <= kItems; ++id) {
        items.push_back({{"id", id}, {"itemCode", 100 + id}, {"num", 1 + id % 30}});
    }
    result["playerHoldItemInfo"] = items;
    json equips = json::array();
    // Every fourth piece is worn: piece 8 has id 9008, cardId 2, position 1 and rank "a". The
    // others carry 0, 0 and an empty rank.
    for (int id = 1; id <= kEquips; ++id) {
        equips.push_back({{"id", 9000 + id},
                          {"code", 300100 + id % 60},
                          {"level", id % 20},
                          {"type", 1 + id % 6},
                          {"cardId", id % 4 == 0 ? id / 4 : 0},
                          {"position", id % 4 == 0 ? 1 + id % 4 : 0},
                          {"rank", id % 4 == 0 ? "a" : ""}});
    }
    result["playerHoldEquipInfo"] = equips;
    json stones = json::array();
    // Gem ids start at 20001, clear of the equipment ids 9001 to 9150.
    for (int id = 1; id <= kStones; ++id) {
        stones.push_back({{"id", 20000 + id},
                          {"code", 500100 + id % 30},
                          {"position", id % 5},
                          {"equipType", id % 7},
                          {"stonePosition", id % 3},
                          {"num", 1 + id % 4}});
    }
    result["playerHoldStoneInfo"] = stones;
    // The double braces make objects out of name and value pairs. dump() without an indent writes
    // no extra white space, so the parse times cover compact JSON.
    return json{{"errorCode", 0}, {"result", result}}.dump();
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReplyMerge(benchmark::State& state)
{
    // Built once, outside the timing; both parses of every iteration read these same bytes.
    const std::string reply = largeReply();
    data::Win01bData store = data::Win01bData::firstDeclaration();
    data::EquipsDataInDb equips;
    double referenceSeconds = 0;
    double mergeSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            // The inner block destroys `parsed` before the clock is read, so freeing the tree
            // counts in the reference just as it does in the merge below.
            json parsed;
            if (auto e = host::parseJsonLimited(reply, parsed)) {
                state.SkipWithError(e->c_str());
                return;
            }
            benchmark::DoNotOptimize(parsed);
        }
        referenceSeconds += secondsSince(start);

        // Every reply after the first replaces what the store holds: so does each iteration.
        start = std::chrono::steady_clock::now();
        {
            // The text is parsed again by the same call as in the reference, so what the second
            // time adds over the first is the cost of the merge.
            json parsed;
            if (auto e = host::parseJsonLimited(reply, parsed)) {
                state.SkipWithError(e->c_str());
                return;
            }
            if (auto e = data::updateDataCache(store, equips, parsed["result"])) {
                state.SkipWithError(e->c_str());
                return;
            }
        }
        const double seconds = secondsSince(start);
        mergeSeconds += seconds;
        state.SetIterationTime(seconds);
        // Checked after the clock has been read, so it costs no measured time. Exact sizes also
        // catch a merge that appends: the second iteration would then leave 1000 cards instead of
        // 500.
        if (store.playerHoldCardInfo.size() != kCards || store.playerHoldItemInfo.size() != kItems ||
            equips.list.size() != kEquips || store.playerHoldStoneInfo.size() != kStones) {
            state.SkipWithError("the reply did not merge");
            return;
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["reply_kb"] = static_cast<double>(reply.size()) / 1024.0;
    state.counters["parse_us"] = referenceSeconds / iterations * 1e6;
    // A value of 1 would mean a merge that costs nothing; 2.0 s of parsing against 2.6 s of
    // parsing and merging gives 1.3.
    state.counters["ratio"] = mergeSeconds / referenceSeconds;
}
BENCHMARK(BM_ReplyMerge)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The reply path's depth-checked parse of a list of 20,000 small records against the library's
// unchecked parse of the same bytes (`ratio`; the goal: at most 1.5). A parse that looks back over
// the list at each record's end grows with the square of the list.
void BM_ReplyLongListParse(benchmark::State& state)
{
    // The ids run from 0 to 19999. The records are tiny, so the work done at each record's end
    // weighs heavily against the parsing of its content.
    json list = json::array();
    for (int i = 0; i < 20000; ++i) {
        list.push_back({{"id", i}, {"num", 1}});
    }
    // The list sits in result.rankInfo. The extra braces around that pair matter: without them it
    // would become an array of two elements, not an object.
    const std::string reply = json{{"errorCode", 0}, {"result", {{"rankInfo", list}}}}.dump();
    double checkedSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        // Three clock readings bound two spans back to back: t0 to t1 is the library's parse, t1
        // to t2 the checked one. Both trees live to the end of the iteration, so freeing them
        // falls in neither span.
        auto t0 = std::chrono::steady_clock::now();
        // Without further arguments json::parse throws on malformed text, while the checked parse
        // hands back its error as a value, which ends the benchmark below.
        json bare = json::parse(reply);
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bare);
        json parsed;
        if (auto e = host::parseJsonLimited(reply, parsed)) {
            state.SkipWithError(e->c_str());
            return;
        }
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(parsed);
        referenceSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double seconds = std::chrono::duration<double>(t2 - t1).count();
        checkedSeconds += seconds;
        // Only the checked parse is reported as the iteration's time; the bare one goes into
        // parse_us and the ratio.
        state.SetIterationTime(seconds);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["parse_us"] = referenceSeconds / iterations * 1e6;
    state.counters["ratio"] = checkedSeconds / referenceSeconds;
}
BENCHMARK(BM_ReplyLongListParse)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
