// The arena's rules over plain records: the opponents' order and the power figures, the rank
// bonus's target rank and cells, and the fight records' time-ago texts and rank movements.

#include <gtest/gtest.h>

#include "screens/arena/arena_rules.h"
#include "screens/arena/arena_screen.h"
#include "screens/combat/arena_battle.h"

namespace arena {
namespace {

// Seat and position are separate inputs: a given seat becomes the card's place in line-up "a", and
// an empty one leaves rankMap without an entry. So card(7, 0, 0, 0, std::nullopt, 3) is code 7 at
// position 3 with no seat.
ArenaCard card(long long code, double hp, double attack, double speed, std::optional<long long> seat,
               std::optional<long long> position = std::nullopt)
{
    ArenaCard c;
    c.cardCode = code;
    c.hp = hp;
    c.attack = attack;
    c.speed = speed;
    if (seat) {
        c.rankMap["a"] = *seat;
    }
    c.position = position;
    return c;
}

// Cards whose power is 175, 150 and 90.
std::vector<ArenaCard> threeCards()
{
    // Seats 1, 2 and 4 are taken and seat 3 stays empty, which sets the player's power apart from
    // the ranking's. The three powers add up to 415.
    return {card(1, 100, 20, 30, 1), card(2, 0, 149, 0, 2), card(3, 0, 89, 0, 4)};
}

TEST(ArenaFighters, OpponentsStandByRankAndThePlayersEntryIsApart)
{
    // The entries stand unsorted. Status 2 marks the player's own, which must come out as myData
    // with index 120 and stay out of enemyData; the remaining 57, 12 and 30 must come back as 12,
    // 30, 57.
    std::vector<ArenaEntry> info(4);
    info[0].index = 57;
    info[1].index = 12;
    info[1].npcFlag = true;
    info[1].npcCardList = threeCards();
    // One card here against three in npcCardList, so the size check below tells which of the two
    // lists was read.
    info[1].cardList = {card(9, 1, 1, 1, 1)};
    info[2].status = 2;
    info[2].index = 120;
    info[2].cardList = threeCards();
    info[3].index = 30;
    const auto read = readFighters(info);
    ASSERT_TRUE(read.myData);
    EXPECT_EQ(read.myData->index, 120);
    EXPECT_EQ(read.myData->rank.size(), 3u);
    ASSERT_EQ(read.enemyData.size(), 3u);
    EXPECT_EQ(read.enemyData[0].index, 12);
    EXPECT_EQ(read.enemyData[1].index, 30);
    EXPECT_EQ(read.enemyData[2].index, 57);
    // A computer-made opponent fights with its npcCardList, and its power is their sum.
    EXPECT_TRUE(read.enemyData[0].npcFlag);
    EXPECT_EQ(read.enemyData[0].rank.size(), 3u);
    EXPECT_EQ(read.enemyData[0].ballet, 415);
}

TEST(ArenaFighters, ThePlayersPowerCountsAnEmptySeatAsOneAndRankingHasNoSuchTerm)
{
    // The store gets the same three cards as threeCards(), so the two sums differ just by the
    // empty seat 3: 175 + 150 + 90 + 1 = 416 for the player, 415 for the ranking entry.
    data::Win01bData store;
    const double figures[][3] = {{100, 20, 30}, {0, 149, 0}, {0, 89, 0}};
    const long long seats[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        data::LineupCard c;
        c.id = i + 1;
        c.hp = figures[i][0];
        c.attack = figures[i][1];
        c.speed = figures[i][2];
        c.rankMap["a"] = seats[i];
        store.playerHoldFateCardInfo["a"][c.id] = c;
    }
    EXPECT_EQ(playerBallet(store), 416);
    ArenaEntry entry;
    entry.cardList = threeCards();
    EXPECT_EQ(calTeamBallet(entry), 415);
    EXPECT_EQ(playerBallet(data::Win01bData{}), 4); // four empty seats
}

TEST(ArenaFighters, LeaderIsTheFirstComputerCardOrThePlayersSeatOne)
{
    // List order and positions disagree: code 7 comes first at position 3, code 8 second at
    // position 1. With the computer flag set, the first in the list wins, whatever its position.
    const std::vector<ArenaCard> npc = {card(7, 0, 0, 0, std::nullopt, 3), card(8, 0, 0, 0, std::nullopt, 1)};
    ASSERT_NE(leaderOf(npc, true), nullptr);
    EXPECT_EQ(leaderOf(npc, true)->cardCode, 7);
    const std::vector<ArenaCard> player = {card(5, 0, 0, 0, 2), card(6, 0, 0, 0, 1)};
    EXPECT_EQ(leaderOf(player, false)->cardCode, 6);
    // With nobody in seat 1 there is no fallback to another card: the result is null, and a caller
    // has to check it.
    EXPECT_EQ(leaderOf({card(5, 0, 0, 0, 2)}, false), nullptr);
    // The ranking row's head: seat 1 by position for a computer-made entry, the last when several.
    ArenaEntry entry;
    entry.npcFlag = true;
    // Codes 8 and 9 share position 1, and the later one wins. leaderOf would pick code 7 from this
    // same list, so the two functions are not interchangeable.
    entry.npcCardList = {card(7, 0, 0, 0, std::nullopt, 3), card(8, 0, 0, 0, std::nullopt, 1),
                         card(9, 0, 0, 0, std::nullopt, 1)};
    EXPECT_EQ(rankingLeaderOf(entry)->cardCode, 9);
}

TEST(ArenaRankBonus, TargetRankIsFourFifthsRoundedDownToTen)
{
    // 137 * 4 / 5 is 109.6, cut to 100; 24 gives 19.2, cut to 10; 12 and 2 fall below ten and give
    // 0. Rank 1 has no target at all, which is a different answer from 0.
    const std::pair<long long, std::optional<long long>> cases[] = {{100, 80}, {137, 100},        {24, 10},     {12, 0},
                                                                    {2, 0},    {1, std::nullopt}, {10000, 8000}};
    for (const auto& [rank, target] : cases) {
        EXPECT_EQ(targetRank(rank), target) << rank;
    }
}

TEST(ArenaRankBonus, PanelOpensOnlyForARankUpTo10000)
{
    // -1 is the index of an unranked player, so a test for the upper limit alone would let it in.
    EXPECT_FALSE(rankBonusOpen(-1));
    EXPECT_FALSE(rankBonusOpen(10001));
    EXPECT_TRUE(rankBonusOpen(10000));
    EXPECT_TRUE(rankBonusOpen(1));
}

TEST(ArenaRankBonus, CellsTakeTheAmountsAboveZeroInOrder)
{
    // The zero amount gives no cell, so type 1 moves up to the first one. The keys are numbers as
    // text, and the cells carry them as integers.
    auto cells = claimableCells({{"12", 0}, {"1", 350}});
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].type, 1);
    EXPECT_EQ(bonusCountText(cells[0].amount), "x350");
    cells = claimableCells({{"12", 120000}});
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].type, 12);
    EXPECT_EQ(bonusCountText(cells[0].amount), "x12w");
    EXPECT_TRUE(claimableCells({}).empty());
    EXPECT_EQ(claimableCells({{"1", 5}, {"12", 7}}).front().type, 12) << "honour first";
    // The first argument belongs to type 2 and the second to type 1. An amount of 0 drops its
    // cell; when both are paid, type 2 comes first.
    const auto daily = dailyCells(0, 2000);
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(daily[0].type, 1);
    EXPECT_EQ(dailyCells(50, 7200).front().type, 2);
}

TEST(ArenaRankBonus, CountsAbove100000AreTenThousands)
{
    // The limit itself is still written in full: 100000 stays as it is, and from 100001 on the
    // count is divided by 10000 and cut, so 129999 gives 12 and not 13.
    EXPECT_EQ(bonusCountText(100001), "x10w");
    EXPECT_EQ(bonusCountText(100000), "x100000");
    EXPECT_EQ(bonusCountText(129999), "x12w");
}

TEST(ArenaRecords, TimeAgoBoundaries)
{
    constexpr long long now = 1'767'000'000;
    // Commit times are in milliseconds while now is in seconds, hence the factor 1000 on the way
    // in.
    const auto ago = [](long long minutes) { return static_cast<double>(now - minutes * 60) * 1000; };
    // Each unit is cut, not rounded: 61 minutes is one hour, 23 * 60 + 59 = 1439 minutes is still
    // 23 hours, and 1440 is the first to count as a day.
    const std::pair<long long, const char*> cases[] = {{59, "59分钟前"},           {61, "1小时前"},
                                                       {23 * 60 + 59, "23小时前"}, {1440, "1天前"},
                                                       {3 * 1440, "3天前"},        {0, "0分钟前"}};
    for (const auto& [minutes, text] : cases) {
        EXPECT_EQ(timeAgo(now, ago(minutes)), text) << minutes;
    }
}

FightRecord record(double commitTime, long long rank)
{
    FightRecord r;
    r.commitTime = commitTime;
    r.rank = rank;
    return r;
}

TEST(ArenaRecords, RankMovementComparesWithTheNextOlderRecord)
{
    // Given oldest first: 80, 50, 50 (newest).
    const auto sorted = sortedRecords({record(1, 80), record(2, 50), record(3, 50)});
    EXPECT_EQ(sorted[0].commitTime, 3);
    EXPECT_EQ(rankChange(sorted, 0), 0);
    EXPECT_EQ(rankChange(sorted, 1), -30);
    EXPECT_EQ(rankChange(sorted, 2), -80) << "the oldest against 0";
    const auto fell = sortedRecords({record(1, 70), record(2, 90)});
    EXPECT_EQ(rankChange(fell, 0), 20);
}

TEST(ArenaRecords, TheTenthRowComparesWithTheEleventhOfFifteen)
{
    // Record i has time 1000 - i and rank 100 + 10 * i, so after sorting, row 9 holds 190 and row
    // 10 holds 200. Cutting the list to ten before comparing would lose the 200 and turn the tenth
    // row's change into -190.
    std::vector<FightRecord> records;
    for (int i = 0; i < 15; ++i) {
        records.push_back(record(1000.0 - i, 100 + 10 * i)); // newest has the best rank
    }
    // Two records trade places so that the input is no longer in time order and the sort has work
    // to do.
    std::swap(records[3], records[12]);
    const auto sorted = sortedRecords(records);
    ASSERT_EQ(sorted.size(), 15u);
    EXPECT_EQ(sorted[9].rank, 190);
    EXPECT_EQ(rankChange(sorted, 9), -10) << "190 after 200";
}

TEST(ArenaPurchase, OnlyAWholeNumberGoesOutAsTheRowId)
{
    // Tells apart two outcomes that would both look like nothing: a reply that does not read fails
    // the EXPECT, while a reply that reads with an odd offer gives nullopt without a failure.
    const auto offered = [](const nlohmann::json& v) {
        auto reply = data::fromJson<ChapNumInfoReply>(nlohmann::json{{"arenaChapNumInfo", v}});
        EXPECT_TRUE(reply) << v << ": an odd offer is no offer, not an unreadable reply";
        return reply ? reply->arenaChapNumInfo.value : std::nullopt;
    };
    EXPECT_EQ(offered(nlohmann::json(1)), 1);
    EXPECT_EQ(offered(nlohmann::json(2.0)), 2);
    EXPECT_EQ(offered(nlohmann::json(2.5)), std::nullopt);
    EXPECT_EQ(offered(nlohmann::json("3")), 3) << "numeric text";
    EXPECT_EQ(offered(nlohmann::json("3.5")), std::nullopt);
    // 2^64 - 1 is a whole number but does not fit a signed 64-bit id; it must not wrap round to
    // -1. The same range rule turns 1e300 away.
    EXPECT_EQ(offered(nlohmann::json(18446744073709551615ULL)), std::nullopt);
    EXPECT_EQ(offered(nlohmann::json("1}&m=other")), std::nullopt);
    EXPECT_EQ(offered(nlohmann::json()), std::nullopt);
    EXPECT_EQ(offered(nlohmann::json(1e300)), std::nullopt);
    EXPECT_EQ(offered(nlohmann::json::array({1})), std::nullopt);
}

// The battle's result reply reads its entries with the arena's own record: a whole number in
// another form is the same rank, and a text where a number belongs makes the reply unreadable
// (it threw out of the result screen's init before).
TEST(ArenaFinishReply, TheOwnRankReadsAsTheArenaScreenReadsIt)
{
    // Two kinds of miss are kept apart: -1 is a reply that reads but has no entry with status 2,
    // and nullopt is a reply that does not read.
    struct Case {
        const char* arenaInfo;
        std::optional<long long> rank; // nothing: the reply does not read
    };
    const Case cases[] = {
        {R"([{"status": 0, "index": 3}, {"status": 2, "index": 7}])", 7},
        {R"([{"status": 2, "index": 7.0}])", 7},
        {R"([{"status": "2", "index": "7"}])", 7},
        {R"([{"status": 0, "index": 3}])", -1},
        {R"([])", -1},
        {R"([{"status": "p"}])", std::nullopt},
        {R"([{"status": 2, "index": 7.5}])", std::nullopt},
        {R"({"status": 2})", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto reply = nlohmann::json::parse(std::string(R"({"result": {"arenaInfo": )") + c.arenaInfo + "}}");
        const auto read = app::ArenaFinishReply::fromJsonValue(reply.at("result"), "result");
        // The ASSERT ends the test on a mismatch, so value() below is reached just for a reply
        // that did read.
        ASSERT_EQ(read.ok(), c.rank.has_value()) << c.arenaInfo;
        if (c.rank) {
            EXPECT_EQ(app::ownRankOf(read.value().fields.arenaInfo), *c.rank) << c.arenaInfo;
        }
    }
}

} // namespace
} // namespace arena
